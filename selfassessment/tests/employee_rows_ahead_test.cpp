// The rows of a pass's employees read a block at a time: the block's fetches answered
// without a statement each, the next block read as the pass comes to it, the employees
// outside it read one by one as before.
#include "common/employee_rows_ahead.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace employee_rows_ahead_test {

class EmployeeRowsAhead : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(EMP.open());
        ASSERT_TRUE(ESE.open());
        ASSERT_TRUE(WDUM.open());
        for (const char* code : {"E001", "E002", "E003", "E004", "E005"}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            EMP.NOMBRE = std::string("Nombre ") + code;
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
            // Health for everyone, pension for all but E004.
            for (const char* service : {"EPS", "AFP"}) {
                if (std::string(code) == "E004" && std::string(service) == "AFP") continue;
                ESE.clear();
                ESE.EMPLEADO = code;
                ESE.SERVICIO = service;
                ESE.EMP_SS = std::string(service) + "-1";
                ASSERT_TRUE(ESE.add()) << rt::driver_message();
            }
        }
    }
    void TearDown() override {
        EMP.close();
        ESE.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    static std::string name(const std::string& code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        return EMP.get(EMP.EMPLLAVE) ? EMP.NOMBRE.clip() : std::string("-");
    }
    static std::string entity(const std::string& code, const std::string& service) {
        ESE.clear();
        ESE.EMPLEADO = code;
        ESE.SERVICIO = service;
        return ESE.get(ESE.ESELLAVE2) ? ESE.EMP_SS.clip() : std::string("-");
    }
};

TEST_F(EmployeeRowsAhead, EachBlockIsReadOnceAsThePassComesToIt) {
    rt::Connection& c = rt::thread_connection();
    // The pass's order, an employee twice and a blank among them: blocks of two places.
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}, {ESE, *ESE.ESELLAVE2}},
                                           {"E002", "E001", "E001", "", "E004", "E009"}, 2);
    EXPECT_EQ(ahead.block_number(), 0u);
    long long sent = c.statements_sent();
    ahead.before(0);
    EXPECT_EQ(c.statements_sent(), sent + 2);  // one statement a table
    EXPECT_EQ(ahead.block_number(), 1u);
    EXPECT_EQ(ahead.block(), (std::set<std::string>{"E001", "E002"}));
    // Its first and last in the pass's order, not the codes' own.
    EXPECT_EQ(ahead.block_first(), "E002");
    EXPECT_EQ(ahead.block_last(), "E001");
    // What is changed after the block was read is not seen in it: the rows come from the
    // block, not the database.
    ASSERT_TRUE(WDUM.send_sql("UPDATE EMP SET NOMBRE = 'Otro'"));
    sent = c.statements_sent();
    EXPECT_EQ(name("E001"), "Nombre E001");
    EXPECT_EQ(name("E002"), "Nombre E002");
    EXPECT_EQ(entity("E001", "AFP"), "AFP-1");
    EXPECT_EQ(entity("E002", "EPS"), "EPS-1");
    ahead.before(1);  // inside the block: nothing read
    EXPECT_EQ(c.statements_sent(), sent);
    // Outside the block, and a key the block's rows lack, from the database.
    EXPECT_EQ(name("E003"), "Otro");
    EXPECT_EQ(entity("E001", "ARL"), "-");
    EXPECT_EQ(rt::error_code(), rt::kRecordNotFound);
    EXPECT_EQ(c.statements_sent(), sent + 2);

    // The next block: the one before is forgotten.
    ahead.before(2);
    EXPECT_EQ(ahead.block_number(), 2u);
    EXPECT_EQ(ahead.block(), (std::set<std::string>{"E001"}));  // the blank left out
    EXPECT_EQ(ahead.block_first() + "/" + ahead.block_last(), "E001/E001");
    ahead.before(4);
    EXPECT_EQ(ahead.block(), (std::set<std::string>{"E004", "E009"}));
    sent = c.statements_sent();
    EXPECT_EQ(name("E004"), "Otro");
    EXPECT_EQ(entity("E004", "EPS"), "EPS-1");
    EXPECT_EQ(c.statements_sent(), sent);
    // An employee of the block without a row, and a service he is not affiliated to.
    EXPECT_EQ(name("E009"), "-");
    EXPECT_EQ(entity("E004", "AFP"), "-");
    EXPECT_EQ(name("E002"), "Otro");
    EXPECT_EQ(c.statements_sent(), sent + 3);
    // Past the codes nothing more is read.
    sent = c.statements_sent();
    ahead.before(6);
    EXPECT_EQ(c.statements_sent(), sent);
}

}  // namespace employee_rows_ahead_test
