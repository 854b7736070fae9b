// The employer's stored procedures called the same way on both engines: the call read from
// its EXEC or CALL text (anything else refused, so no part of an argument runs), the
// procedures of the database's PROCEDIMIENTO table on SQLite and the server's own on
// PostgreSQL, the procedures of the process, and the words of one engine sent as the other's.
#include "data/procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "[" + x + "]";
    return s;
}

TEST(ProcedureCall, BothFormsReadTheNameAndEachArgument) {
    struct Case {
        const char* text;
        const char* name;  // "" : refused
        const char* arguments;
    } cases[] = {
        {"CALL SP_R('01','2024','05')", "SP_R", "[01][2024][05]"},
        {"EXEC SP_R'01','2024','05'", "SP_R", "[01][2024][05]"},
        {"exec dbo.SP_R '01' , 2 ,-3.5", "SP_R", "[01][2][-3.5]"},
        {"call sp(' ', , 'O''Brien')", "sp", "[ ][][O'Brien]"},
        {"CALL SP()", "SP", ""},
        {"EXEC SP", "SP", ""},
        {"CALL SP(1);", "SP", "[1]"},
        {"CALL SP('a'); DROP TABLE EMP", "", ""},
        {"EXEC SP 'a' 'b'", "", ""},
        {"EXEC SP 'a', x", "", ""},
        {"CALL SP('a'", "", ""},
        {"EXEC X;DROP", "", ""},
        {"EXEC 1SP", "", ""},
        {"CALL SP('abc)", "", ""},
        {"EXECUTE SP", nullptr, ""},
        {"SELECT 1", nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto call = data::read_procedure_call(c.text, why);
        if (c.name == nullptr) {
            EXPECT_FALSE(call) << c.text;
            EXPECT_EQ(why, "") << c.text;
        } else if (*c.name == '\0') {
            EXPECT_FALSE(call) << c.text;
            EXPECT_EQ(why, std::string("Llamada a procedimiento no válida: ") + c.text);
        } else {
            ASSERT_TRUE(call) << c.text << " " << why;
            EXPECT_EQ(call->name, c.name) << c.text;
            EXPECT_EQ(joined(call->arguments), c.arguments) << c.text;
        }
    }
    EXPECT_TRUE(data::is_procedure_name("SINC_MCP"));
    EXPECT_TRUE(data::is_procedure_name("dbo.SINC_MCP"));
    for (const char* bad : {"X;DROP", "", "1A", "a.b.c", "a b", "a."}) {
        EXPECT_FALSE(data::is_procedure_name(bad)) << bad;
    }
}

class Procedures : public testkit::DbTest {
  protected:
    void TearDown() override {
        data::unregister_procedures();
        DbTest::TearDown();
    }
};

TEST_F(Procedures, ACallReachesItsProcedureWithItsArgumentsAsValues) {
    testkit::query("CREATE TABLE LIBRO_T (A VARCHAR(40), B NUMERIC(10,2))");
    if (db().postgres()) {
        ASSERT_TRUE(db().exec(
            "CREATE OR REPLACE PROCEDURE PONER(p1 TEXT, p2 NUMERIC) LANGUAGE SQL AS $body$ "
            "INSERT INTO LIBRO_T (A, B) VALUES (p1, p2) $body$"))
            << rt::driver_message();
    } else {
        testkit::query(
            "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('PONER', 2, 'INSERT "
            "INTO LIBRO_T (A, B) VALUES (?1, ?2)')");
    }
    rt::OpenedHere wdum(WDUM);
    // A quote in a text stays in the text; the same call in both forms.
    ASSERT_TRUE(WDUM.send_sql("CALL PONER('O''Brien''); DELETE FROM LIBRO_T; --', 12.5)"))
        << rt::driver_message();
    ASSERT_TRUE(WDUM.send_sql("EXEC PONER 'b', 3")) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined("SELECT A, CAST(B * 10 AS INTEGER) FROM LIBRO_T ORDER BY B",
                                    "{} {}", "|"),
              "b 30|O'Brien'); DELETE FROM LIBRO_T; -- 125");
    // A name nobody holds, and a text that is no call.
    EXPECT_FALSE(WDUM.send_sql("CALL NADIE('x')"));
    EXPECT_EQ(rt::driver_message(), "No existe el procedimiento NADIE");
    EXPECT_FALSE(WDUM.send_sql("CALL PONER('x'); DELETE FROM LIBRO_T"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_T"), "2");
}

TEST_F(Procedures, AProcedureOfTheProcessAnswersBeforeTheDatabase) {
    std::vector<std::string> seen;
    data::register_procedure("sinc_mcp", [&](const data::ProcedureCall& c) {
        seen.push_back(c.statement + " " + joined(c.arguments));
        return c.arguments.empty() ? std::string("sin argumentos") : std::string();
    });
    rt::OpenedHere wdum(WDUM);
    EXPECT_TRUE(WDUM.send_sql("CALL SINC_MCP('a', 1)"));
    EXPECT_FALSE(WDUM.send_sql("EXEC SINC_MCP"));
    EXPECT_EQ(rt::driver_message(), "sin argumentos");
    EXPECT_EQ(joined(seen), "[CALL SINC_MCP('a', 1) [a][1]][EXEC SINC_MCP ]");
}

TEST_F(Procedures, OneEnginesWordsAreSentAsTheOthers) {
    testkit::query("CREATE TABLE ERR_T (C1 VARCHAR(10), C2 VARCHAR(10))");
    testkit::query("INSERT INTO ERR_T (C1, C2) VALUES ('1', 'a')");
    rt::OpenedHere wdum(WDUM);
    ASSERT_TRUE(WDUM.send_sql("SELECT C1, C2 FROM ERR_T (Nolock) WHERE C1 = '1'"))
        << rt::driver_message();
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C2.clip(), "a");
    ASSERT_TRUE(WDUM.send_sql("TRUNCATE TABLE ERR_T ")) << rt::driver_message();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM ERR_T"), "0");
}

}  // namespace
