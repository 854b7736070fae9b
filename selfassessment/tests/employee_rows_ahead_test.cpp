// The rows of a pass's employees read a block at a time: the block's fetches answered
// without a statement each, the next block read as the pass comes to it, the employees
// outside it read one by one as before.
#include "common/employee_rows_ahead.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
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
                affiliate(code, service, std::string(service) + "-1");
            }
        }
    }
    void TearDown() override {
        EMP.close();
        ESE.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    // The employee affiliated to the service's entity.
    static void affiliate(const std::string& code, const std::string& service,
                          const std::string& entity) {
        ESE.clear();
        ESE.EMPLEADO = code;
        ESE.SERVICIO = service;
        ESE.EMP_SS = entity;
        ASSERT_TRUE(ESE.add()) << rt::driver_message();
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

// The statement of one employee's affiliations as a reader sends it, services in order.
std::string affiliations(std::string_view employee) {
    return "SELECT * FROM ESE WHERE ESE.EMPLEADO = '" + std::string(employee) +
           "' AND ESE.SERVICIO <> 'AR' ORDER BY ESE.SERVICIO DESC";
}

// Each row of a read as "employee service entity", in the order it gave them, and whether it
// sent a statement.
std::string rows_of(const std::string& sql, bool* sent = nullptr) {
    rt::Connection& c = rt::thread_connection();
    const long long before = c.statements_sent();
    std::string out;
    EXPECT_TRUE(ESE.send_sql(sql)) << rt::driver_message();
    while (ESE.next())
        out += ESE.EMPLEADO.clip() + " " + ESE.SERVICIO.clip() + " " + ESE.EMP_SS.clip() + "|";
    EXPECT_EQ(rt::error_code(), rt::kNoRecordAvailable);
    if (sent) *sent = c.statements_sent() != before;
    return out;
}

TEST(EmployeeBlockRead, IsTheEmployeesReadOverTheBlockOrderedByHimFirstOrNothing) {
    const auto block = [](std::string_view read) {
        return employee_rows::block_read(read, "ESE", "ESE.EMPLEADO", "'E001'", "'E001','E002'");
    };
    struct Case {
        const char* read;
        const char* block;  // empty: not of the shape
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM ESE WHERE ESE.EMPLEADO = 'E001' ORDER BY ESE.SERVICIO",
         "SELECT * FROM ESE WHERE ESE.EMPLEADO IN ('E001','E002') ORDER BY "
         "ESE.EMPLEADO,ESE.SERVICIO"},
        {"SELECT * FROM ESE  WHERE ESE.SERVICIO = 'EPS' AND ESE.EMPLEADO = 'E001'",
         "SELECT * FROM ESE  WHERE ESE.SERVICIO = 'EPS' AND ESE.EMPLEADO IN ('E001','E002') "
         "ORDER BY ESE.EMPLEADO"},
        {"SELECT ESE.SERVICIO FROM ESE WHERE ESE.EMPLEADO = 'E001'", ""},
        {"SELECT * FROM ESEX WHERE ESE.EMPLEADO = 'E001'", ""},
        {"SELECT * FROM ESE WHERE ESE.EMPLEADO = 'E001' OR ESE.EMP_SS = 'E001'", ""},
        {"SELECT * FROM ESE WHERE ESE.EMPLEADO = 'E0011'", ""},
        {"SELECT * FROM ESE WHERE ESE.EMPLEADO = 'E001' LIMIT 1", ""},
        {"SELECT * FROM ESE WHERE ESE.EMPLEADO IN (SELECT EMPLEADO FROM EMP) AND "
         "ESE.EMPLEADO = 'E001'",
         ""},
        {"SELECT * FROM ESE INNER JOIN EMP ON EMP.EMPLEADO = ESE.EMPLEADO WHERE ESE.EMPLEADO "
         "= 'E001'",
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(block(c.read), c.block) << c.read;
}

// The statement reads of the block's employees answered from one read of them all, each
// employee's rows as his own read gives them; an employee without rows reads none; the next
// block is read when the pass comes to it; a change through the table forgets the block.
TEST_F(EmployeeRowsAhead, EachEmployeesStatementIsAnsweredFromTheBlocksOneRead) {
    rt::Connection& c = rt::thread_connection();
    affiliate("E001", "ARL", "ARL-1");
    std::vector<std::string> codes = {"E001", "E002", "E004", "E009", "E003"};
    std::vector<std::string> expected;
    for (const std::string& code : codes) expected.push_back(rows_of(affiliations(code)));
    EXPECT_EQ(expected[0], "E001 EP EPS-1|E001 AF AFP-1|");
    EXPECT_EQ(expected[2], "E004 EP EPS-1|");
    EXPECT_EQ(expected[3], "");
    employee_rows::EmployeeRowsAhead ahead({}, codes, 4, {{ESE, "EMPLEADO", &affiliations}});
    long long sent = c.statements_sent();
    ahead.before(0);
    EXPECT_EQ(c.statements_sent(), sent + 1);
    for (std::size_t i = 0; i < 4; ++i) {
        bool to_database = true;
        EXPECT_EQ(rows_of(affiliations(codes[i]), &to_database), expected[i]) << codes[i];
        EXPECT_FALSE(to_database) << codes[i];
    }
    // The same read written with other spacing.
    bool to_database = true;
    std::string spaced = affiliations("E002");
    spaced.replace(spaced.find(" WHERE "), 7, "  WHERE  ");
    EXPECT_EQ(rows_of(spaced, &to_database), expected[1]);
    EXPECT_FALSE(to_database);
    // Outside the block, from the database.
    EXPECT_EQ(rows_of(affiliations("E003"), &to_database), expected[4]);
    EXPECT_TRUE(to_database);
    ahead.before(4);
    EXPECT_EQ(rows_of(affiliations("E003"), &to_database), expected[4]);
    EXPECT_FALSE(to_database);
    // A row added through the table is seen: what it kept is forgotten.
    ahead.at(0);
    affiliate("E002", "CCF", "CCF-1");
    EXPECT_EQ(rows_of(affiliations("E002"), &to_database),
              "E002 EP EPS-1|E002 CC CCF-1|E002 AF AFP-1|");
    EXPECT_TRUE(to_database);
}

// A row whose employee the database matched though written otherwise (a code in small
// letters) leaves the block unkept: each read goes to the database.
TEST_F(EmployeeRowsAhead, ABlockWithARowOfACodeWrittenOtherwiseIsLeftToTheDatabase) {
    rt::Connection& c = rt::thread_connection();
    affiliate("e002", "CCF", "CCF-1");
    const std::vector<std::string> codes = {"E001", "E002"};
    const std::string expected = rows_of(affiliations("E002"));
    employee_rows::EmployeeRowsAhead ahead({}, codes, 4, {{ESE, "EMPLEADO", &affiliations}});
    const long long sent = c.statements_sent();
    ahead.before(0);
    EXPECT_EQ(c.statements_sent(), sent + 1);
    EXPECT_EQ(expected, "E002 EP EPS-1|e002 CC CCF-1|E002 AF AFP-1|");
    bool to_database = false;
    EXPECT_EQ(rows_of(affiliations("E002"), &to_database), expected);
    EXPECT_TRUE(to_database);
    EXPECT_EQ(rows_of(affiliations("E001"), &to_database), "E001 EP EPS-1|E001 AF AFP-1|");
    EXPECT_TRUE(to_database);
}

}  // namespace employee_rows_ahead_test
