// The payroll's movement and tax worksheet rows go together on a server: a row the database
// refuses undoes the work of its own employee only, who is then computed again row by row,
// and the run ends as it ends on SQLite, where each row goes alone.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/office_company.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace movement_rows_together_test {

class MovementRowsTogether : public OfficeCompanyTest {
  protected:
    MovementRowsTogether() : OfficeCompanyTest("empresa.db") {}
    testkit::CommandResult payroll() { return nomina("payroll --anio 2027 --mes 1 --periodo 1"); }
    // The fortnight's movement rows of the employee, each after a "|", then " / " and his
    // worksheet rows, without the row ids.
    std::string rows(const std::string& employee) {
        const std::string of = " WHERE ANO = '2027' AND MES = '01' AND PERIODO = '1' AND " +
                               std::string("EMPLEADO = '") + employee + "'";
        const std::string movement = joined(
            "SELECT '|' || CONCEPTO, CAST(VALOR AS INTEGER), CAST(HORAS * 100 AS INTEGER), "
            "CAST(BASE AS INTEGER) FROM MLQ" +
                of + " ORDER BY CONCEPTO, VALOR",
            "{} {} {} {}");
        const std::string worksheet =
            joined("SELECT CONCEPTO, TIPO_RET, CAST(VALOR AS INTEGER) FROM MEFT" + of +
                       " ORDER BY CONCEPTO, TIPO_RET, VALOR",
                   "{} {} {}");
        return movement + " / " + worksheet;
    }
    std::string messages() {
        return joined("SELECT EMPLEADO, MENSAJE FROM MGL ORDER BY EMPLEADO, MENSAJE", "{} {}");
    }
    std::string trace() {
        std::string all;
        for (const std::string& line : testkit::read_lines(dir_.file("t.txt"))) all += line + "\n";
        return all;
    }
    // Refuses the rows of the table the condition holds for, as a database with a broken row
    // would.
    void refuse(const std::string& table, const std::string& when) {
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::refuse_writes(table, "INSERT", "rechazado", when));
        rt::process_connection().close();
    }
    // The same run on an SQLite file of the test's folder, where each row goes alone as it
    // always went: the employee's rows there.
    std::string refused_alone(const std::string& table, const std::string& when,
                              const std::string& employee) {
        const std::string conninfo = conninfo_, db = db_;
        conninfo_ = db_ = dir_.file("solo-" + table + ".db");
        make_office_from_files();
        EXPECT_EQ(payroll().status, 0);
        refuse(table, when);
        payroll();
        const std::string alone = rows(employee);
        conninfo_ = conninfo;
        db_ = db;
        return alone;
    }
};

TEST_P(MovementRowsTogether, ARefusedRowUndoesItsEmployeeOnlyAndHeIsComputedAgainRowByRow) {
    struct Case {
        const char* table;
        const char* employee;
        const char* when;     // the refused rows
        bool worksheet;       // the worksheet's rows refused, else the movement's
        const char* message;  // the run's message of it (MGL), or none
        const char* traced;   // the trace's line of it
    };
    // The salary is refused in the middle of the employee's rows: what he is paid after it
    // rests on it (his running net, the bases of the other concepts). The worksheet's rows
    // go apart from the movement's, and their refusal is told only in the trace.
    const Case cases[] = {
        {"MLQ", "T02", "NEW.EMPLEADO = 'T02' AND NEW.CONCEPTO = '0001'", false,
         "T02 No se grabó MLQ del concepto 0001", "ERRORFILE() MLQ"},
        {"MEFT", "T03", "NEW.EMPLEADO = 'T03'", true, "", "ERROR CREANDO MEFT EMPLEADO T03"},
    };
    make_office_from_files();
    ASSERT_EQ(payroll().status, 0);
    const std::string before[] = {rows("T01"), rows("T02"), rows("T03")};
    ASSERT_EQ(messages(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // What goes missing: the salary's row, or every worksheet row of the employee.
        const auto gone = [&](const std::string& r) {
            const std::size_t apart = r.find(" / ");
            return c.worksheet ? apart + 3 == r.size() : r.find("|0001 ") > apart;
        };
        ASSERT_FALSE(gone(rows(c.employee))) << rows(c.employee);
        refuse(c.table, c.when);
        const testkit::CommandResult run = payroll();
        EXPECT_NE(run.status, 0) << run.out;  // a failure of the run
        for (const char* other : {"T01", "T02", "T03"}) {
            if (std::string(other) == c.employee) continue;
            EXPECT_EQ(rows(other), before[other[2] - '1']) << other;
        }
        const std::string refused = rows(c.employee);
        EXPECT_TRUE(gone(refused)) << refused;
        EXPECT_GT(refused.find(" / "), 0u) << refused;  // his other rows are kept
        // Told once: the attempt undone leaves no message behind.
        EXPECT_EQ(messages(), c.message);
        EXPECT_NE(trace().find(c.traced), std::string::npos);
        if (GetParam()) {
            // The rows went together, the refusal undid the employee and he was done again.
            EXPECT_NE(trace().find(std::string("EMPLEADO ") + c.employee +
                                   " deshecha por una fila del movimiento rechazada"),
                      std::string::npos);
            EXPECT_EQ(refused, refused_alone(c.table, c.when, c.employee));
        }
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::allow_writes(c.table));
        rt::process_connection().close();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementRowsTogether, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace movement_rows_together_test
