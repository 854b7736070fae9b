// The payroll's movement and tax worksheet rows go together on a server, both tables' at once:
// a row the database refuses undoes the work of its own employee only, who is then computed
// again row by row, and the run ends as it ends on SQLite, where each row goes alone.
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
        const std::string of =
            " WHERE ANO = '2027' AND MES = '01' AND PERIODO = '1' AND EMPLEADO = '" + employee +
            "'";
        return joined(
                   "SELECT '|' || CONCEPTO, CAST(VALOR AS INTEGER), CAST(HORAS * 100 AS "
                   "INTEGER), CAST(BASE AS INTEGER) FROM MLQ" +
                       of + " ORDER BY CONCEPTO, VALOR",
                   "{} {} {} {}") +
               " / " +
               joined("SELECT CONCEPTO, TIPO_RET, CAST(VALOR AS INTEGER) FROM MEFT" + of +
                          " ORDER BY CONCEPTO, TIPO_RET, VALOR",
                      "{} {} {}");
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
    void allow(const std::string& table) {
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::allow_writes(table));
        rt::process_connection().close();
    }
    // The same run on an SQLite file of the test's folder, where each row goes alone as it
    // always went: the employee's rows there.
    std::string refused_alone(const std::string& table, const std::string& when,
                              const std::string& employee) {
        const std::string conninfo = conninfo_, db = db_;
        conninfo_ = db_ = dir_.file("solo-" + std::to_string(++alone_) + ".db");
        make_office_from_files();
        EXPECT_EQ(payroll().status, 0);
        refuse(table, when);
        payroll();
        const std::string alone = rows(employee);
        conninfo_ = conninfo;
        db_ = db;
        return alone;
    }
    int alone_ = 0;
};

TEST_P(MovementRowsTogether, ARefusedRowUndoesItsEmployeeOnlyAndHeIsComputedAgainRowByRow) {
    make_office_from_files();
    ASSERT_EQ(payroll().status, 0);
    const std::string before[] = {rows("T01"), rows("T02"), rows("T03")};
    ASSERT_EQ(messages(), "");
    // The last of T03's concepts (his movement rows are in the order of their codes).
    const std::string movement = before[2].substr(0, before[2].find(" / "));
    const std::string last = movement.substr(movement.rfind('|') + 1, 4);
    // T03's first worksheet row's concept: the worksheet's rows alternate with the movement's.
    const std::string worksheet = before[2].substr(before[2].find(" / ") + 3);
    ASSERT_FALSE(worksheet.empty()) << before[2];
    const std::string sheet_concept = worksheet.substr(0, worksheet.find(' '));
    struct Case {
        std::string table, employee, concept_code;
        std::string message;  // the run's message of it (MGL), or none
        std::string traced;   // the trace's line of it
    };
    // The salary, refused among the first of the employee's rows: what he is paid after it
    // rests on it (his running net, the bases of the other concepts); a row among the last,
    // held behind all the others; and a worksheet row, held with the movement's, whose
    // refusal is told in the trace only.
    const Case cases[] = {
        {"MLQ", "T02", "0001", "T02 No se grabó MLQ del concepto 0001", "ERRORFILE() MLQ"},
        {"MLQ", "T03", last, "T03 No se grabó MLQ del concepto " + last, "ERRORFILE() MLQ"},
        {"MEFT", "T03", sheet_concept, "", "MEFT EMPLEADO T03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " " + c.employee + " " + c.concept_code);
        // The refused rows' own: a movement row "|concept " or a worksheet row "concept ".
        const auto has = [&](const std::string& r) {
            const std::size_t apart = r.find(" / ");
            if (c.table == "MLQ") return r.find("|" + c.concept_code + " ") < apart;
            return r.find(" / " + c.concept_code + " ") != std::string::npos ||
                   r.find("|" + c.concept_code + " ", apart) != std::string::npos;
        };
        ASSERT_TRUE(has(rows(c.employee))) << rows(c.employee);
        const std::string when =
            "NEW.EMPLEADO = '" + c.employee + "' AND NEW.CONCEPTO = '" + c.concept_code + "'";
        refuse(c.table, when);
        const testkit::CommandResult run = payroll();
        EXPECT_NE(run.status, 0) << run.out;  // a failure of the run
        for (const char* other : {"T01", "T02", "T03"}) {
            if (std::string(other) != c.employee) {
                EXPECT_EQ(rows(other), before[other[2] - '1']) << other;
            }
        }
        const std::string refused = rows(c.employee);
        EXPECT_FALSE(has(refused)) << refused;
        EXPECT_GT(refused.find(" / "), 0u) << refused;  // his other rows are kept
        // Told once: the attempt undone leaves no message behind.
        EXPECT_EQ(messages(), c.message);
        EXPECT_NE(trace().find(c.traced), std::string::npos);
        if (GetParam()) {
            // The rows went together, the refusal undid the employee and he was done again.
            EXPECT_NE(trace().find("EMPLEADO " + c.employee +
                                   " deshecha por una fila del movimiento rechazada"),
                      std::string::npos);
            EXPECT_EQ(refused, refused_alone(c.table, when, c.employee));
        }
        allow(c.table);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementRowsTogether, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace movement_rows_together_test
