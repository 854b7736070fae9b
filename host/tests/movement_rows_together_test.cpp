// The payroll's movement rows go together on a server: a row the database refuses undoes
// the work of its own employee only, who is then computed again row by row, and the run
// ends as it ends on SQLite, where each row goes alone.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/office_company.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace movement_rows_together_test {

class MovementRowsTogether : public OfficeCompanyTest {
  protected:
    MovementRowsTogether() : OfficeCompanyTest("empresa.db") {}
    testkit::CommandResult payroll() {
        return nomina("payroll --anio 2027 --mes 1 --periodo 1");
    }
    // The fortnight's movement of each employee, without the row ids, in one order.
    std::string movement(const char* employee) {
        return joined("SELECT CONCEPTO, CAST(VALOR AS INTEGER), CAST(HORAS * 100 AS INTEGER), "
                      "CAST(BASE AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = '01' AND "
                      "PERIODO = '1' AND EMPLEADO = '" +
                          std::string(employee) + "' ORDER BY CONCEPTO, VALOR",
                      "{} {} {} {}");
    }
    std::string messages() {
        return joined("SELECT EMPLEADO, MENSAJE FROM MGL ORDER BY EMPLEADO, MENSAJE", "{} {}");
    }
    // Refuses the employee's movement rows of the concept, as a database with a broken row
    // would.
    void refuse(const std::string& employee, const std::string& concept_code) {
        ASSERT_TRUE(rt::process_connection().open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(testkit::refuse_writes("MLQ", "INSERT", "rechazado",
                                           "NEW.EMPLEADO = '" + employee +
                                               "' AND NEW.CONCEPTO = '" + concept_code + "'"));
        rt::process_connection().close();
    }

    // The run of the test on an SQLite file of the test's folder instead, where each row goes
    // alone as it always went: what `refused` gives the employee there.
    std::string refused_alone(const char* employee, const char* concept_code) {
        const std::string conninfo = conninfo_, db = db_;
        conninfo_ = db_ = dir_.file("fila.db");
        make_office_from_files();
        EXPECT_EQ(payroll().status, 0);
        refuse(employee, concept_code);
        payroll();
        const std::string rows = movement(employee);
        conninfo_ = conninfo;
        db_ = db;
        return rows;
    }
};

TEST_P(MovementRowsTogether, ARefusedRowUndoesItsEmployeeOnlyAndHeIsComputedAgainRowByRow) {
    make_office_from_files();
    ASSERT_EQ(payroll().status, 0);
    const std::string first = movement("T01"), second = movement("T02"),
                      third = movement("T03");
    ASSERT_NE(second.find("0001 "), std::string::npos) << second;
    ASSERT_EQ(messages(), "");

    // The salary, refused in the middle of the employee's rows: what he is paid after it
    // rests on it (his running net, the bases of the other concepts).
    refuse("T02", "0001");
    const testkit::CommandResult run = payroll();
    EXPECT_NE(run.status, 0) << run.out;  // a failure of the run
    EXPECT_EQ(movement("T01"), first);
    EXPECT_EQ(movement("T03"), third);
    const std::string refused = movement("T02");
    EXPECT_EQ(refused.find("0001 "), std::string::npos) << refused;
    EXPECT_NE(refused, "");  // his other rows are kept, as when each goes alone
    if (GetParam()) {
        // The rows went together, the refusal undid the employee and he was done again.
        std::string trace;
        for (const std::string& line : testkit::read_lines(dir_.file("t.txt"))) trace += line;
        EXPECT_NE(trace.find("EMPLEADO T02 deshecha por una fila del movimiento rechazada"),
                  std::string::npos);
        EXPECT_EQ(refused, refused_alone("T02", "0001"));
    }
    // Told once: the attempt undone leaves no message behind.
    EXPECT_EQ(messages(), "T02 No se grabó MLQ del concepto 0001");
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementRowsTogether, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace movement_rows_together_test
