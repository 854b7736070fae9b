// The payroll's movement rows go together on a server: a row the database refuses undoes the
// work of its own employee only, who is then computed again row by row, and the run ends as
// it ends on SQLite, where each row goes alone.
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
    // The fortnight's movement rows of the employee, each after a "|", without the row ids.
    std::string rows(const std::string& employee) {
        return joined(
            "SELECT '|' || CONCEPTO, CAST(VALOR AS INTEGER), CAST(HORAS * 100 AS INTEGER), "
            "CAST(BASE AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = '01' AND PERIODO = '1' "
            "AND EMPLEADO = '" +
                employee + "' ORDER BY CONCEPTO, VALOR",
            "{} {} {} {}");
    }
    std::string messages() {
        return joined("SELECT EMPLEADO, MENSAJE FROM MGL ORDER BY EMPLEADO, MENSAJE", "{} {}");
    }
    std::string trace() {
        std::string all;
        for (const std::string& line : testkit::read_lines(dir_.file("t.txt"))) all += line + "\n";
        return all;
    }
    // Refuses the employee's movement rows of the concept, as a database with a broken row
    // would.
    void refuse(const std::string& employee, const std::string& concept_code) {
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::refuse_writes(
            "MLQ", "INSERT", "rechazado",
            "NEW.EMPLEADO = '" + employee + "' AND NEW.CONCEPTO = '" + concept_code + "'"));
        rt::process_connection().close();
    }
    void allow() {
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::allow_writes("MLQ"));
        rt::process_connection().close();
    }
    // The same run on an SQLite file of the test's folder, where each row goes alone as it
    // always went: the employee's rows there.
    std::string refused_alone(const std::string& employee, const std::string& concept_code) {
        const std::string conninfo = conninfo_, db = db_;
        conninfo_ = db_ = dir_.file("solo-" + concept_code + ".db");
        make_office_from_files();
        EXPECT_EQ(payroll().status, 0);
        refuse(employee, concept_code);
        payroll();
        const std::string alone = rows(employee);
        conninfo_ = conninfo;
        db_ = db;
        return alone;
    }
};

TEST_P(MovementRowsTogether, ARefusedRowUndoesItsEmployeeOnlyAndHeIsComputedAgainRowByRow) {
    make_office_from_files();
    ASSERT_EQ(payroll().status, 0);
    const std::string before[] = {rows("T01"), rows("T02"), rows("T03")};
    ASSERT_EQ(messages(), "");
    // The last of T03's concepts (his rows are in the order of their codes).
    const std::string last = before[2].substr(before[2].rfind('|') + 1, 4);
    struct Case {
        const char* employee;
        std::string concept_code;
    };
    // The salary, refused among the first of the employee's rows: what he is paid after it
    // rests on it (his running net, the bases of the other concepts); and a row among the
    // last, held behind all the others.
    const Case cases[] = {{"T02", "0001"}, {"T03", last}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " " + c.concept_code);
        const std::string concept_row = "|" + c.concept_code + " ";
        ASSERT_NE(rows(c.employee).find(concept_row), std::string::npos);
        refuse(c.employee, c.concept_code);
        const testkit::CommandResult run = payroll();
        EXPECT_NE(run.status, 0) << run.out;  // a failure of the run
        for (const char* other : {"T01", "T02", "T03"}) {
            if (std::string(other) != c.employee) {
                EXPECT_EQ(rows(other), before[other[2] - '1']);
            }
        }
        const std::string refused = rows(c.employee);
        EXPECT_EQ(refused.find(concept_row), std::string::npos) << refused;
        EXPECT_NE(refused, "");  // his other rows are kept, as when each goes alone
        // Told once: the attempt undone leaves no message behind.
        EXPECT_EQ(messages(),
                  std::string(c.employee) + " No se grabó MLQ del concepto " + c.concept_code);
        if (GetParam()) {
            // The rows went together, the refusal undid the employee and he was done again.
            EXPECT_NE(trace().find(std::string("EMPLEADO ") + c.employee +
                                   " deshecha por una fila del movimiento rechazada"),
                      std::string::npos);
            EXPECT_EQ(refused, refused_alone(c.employee, c.concept_code));
        }
        allow();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementRowsTogether, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace movement_rows_together_test
