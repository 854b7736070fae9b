// The employer's stored procedures called the same way on both engines: the call read from
// its EXEC or CALL text (anything else refused, so no part of an argument runs), the
// procedures of the database's PROCEDIMIENTO table on SQLite and the server's own on
// PostgreSQL, the procedures of the process, and the words of one engine sent as the other's.
#include "data/procedures.h"

#include <gtest/gtest.h>

#include <optional>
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

// Two procedures of the database: PONER adds a row; DOBLE adds one, then breaks the
// table's key, so that its call fails after its first statement has written.
void make_two_procedures(rt::Connection& c) {
    testkit::query("CREATE TABLE LIBRO_T (A VARCHAR(40) PRIMARY KEY, B NUMERIC(30,4))");
    if (c.postgres()) {
        ASSERT_TRUE(
            c.exec("CREATE OR REPLACE PROCEDURE PONER(p1 TEXT, p2 NUMERIC) LANGUAGE SQL "
                   "AS $body$ INSERT INTO LIBRO_T (A, B) VALUES (p1, p2) $body$"))
            << rt::driver_message();
        ASSERT_TRUE(
            c.exec("CREATE OR REPLACE PROCEDURE DOBLE(p1 TEXT) LANGUAGE SQL AS $body$ "
                   "INSERT INTO LIBRO_T (A, B) VALUES (p1, 1); INSERT INTO LIBRO_T (A, "
                   "B) VALUES ('a', 2) $body$"))
            << rt::driver_message();
        for (const char* name : {"VARIOS", "VARIOS_FALLA", "VARIOS_AVISO"}) {
            ASSERT_TRUE(c.exec(std::string("CREATE OR REPLACE PROCEDURE ") + name +
                               "(p1 TEXT) LANGUAGE SQL AS $body$ INSERT INTO LIBRO_T (A, B) "
                               "VALUES (p1, 3), ('a', 3) $body$"))
                << rt::driver_message();
        }
        return;
    }
    // One statement each, failing at its second row: as it is, with a conflict clause that
    // keeps the rows before the failure, and into a table whose trigger may fail it so.
    testkit::query(
        "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('VARIOS', 1, 'INSERT "
        "INTO LIBRO_T (A, B) VALUES (?1, 3), (''a'', 3)')");
    testkit::query(
        "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('VARIOS_FALLA', 1, "
        "'INSERT OR FAIL INTO LIBRO_T (A, B) VALUES (?1, 3), (''a'', 3)')");
    testkit::query("CREATE TABLE LIBRO_AVISO (A VARCHAR(40))");
    testkit::query(
        "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('VARIOS_AVISO', 1, "
        "'INSERT INTO LIBRO_AVISO (A) VALUES (?1), (''a'')')");
    testkit::query(
        "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('PONER', 2, 'INSERT "
        "INTO LIBRO_T (A, B) VALUES (?1, ?2)')");
    testkit::query(
        "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('DOBLE', 1, 'INSERT "
        "INTO LIBRO_T (A, B) VALUES (?1, 1); INSERT INTO LIBRO_T (A, B) VALUES (''a'', 2)')");
}

// The calls of a record in one transaction, with the procedures kept for the run or read
// each time: a failed call undoes what it wrote itself and nothing of the calls around it.
TEST_F(Procedures, AFailedCallUndoesOnlyItsOwnWritesInARunAndInATransaction) {
    make_two_procedures(db());
    struct Case {
        bool run;          // the procedures kept for a run
        bool transaction;  // the calls inside one transaction
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Two statements, the second failing; one statement failing at its second row.
    const char* failing[] = {"DOBLE", "VARIOS", "VARIOS_FALLA", "VARIOS_AVISO"};
    for (const char* procedure : failing) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(procedure) + (c.run ? ", run" : ", no run") +
                         (c.transaction ? ", one transaction" : ", each call alone"));
            testkit::query("DELETE FROM LIBRO_T");
            const bool trigger = !db().postgres() && std::string(procedure) == "VARIOS_AVISO";
            if (!db().postgres()) testkit::query("DELETE FROM LIBRO_AVISO");
            if (trigger) {
                testkit::query(
                    "CREATE TRIGGER LIBRO_AVISO_UNO BEFORE INSERT ON LIBRO_AVISO WHEN NEW.A = "
                    "'a' BEGIN SELECT RAISE(FAIL, 'ya existe'); END");
            }
            std::optional<data::ProcedureRun> run;
            if (c.run) run.emplace();
            std::optional<rt::Transaction> t;
            if (c.transaction) t.emplace(db());
            rt::OpenedHere wdum(WDUM);
            EXPECT_TRUE(WDUM.send_sql("CALL PONER('a', 1)")) << rt::driver_message();
            EXPECT_FALSE(WDUM.send_sql(std::string("CALL ") + procedure + "('b')"));
            EXPECT_NE(rt::driver_message(), "");
            EXPECT_TRUE(WDUM.send_sql("EXEC PONER 'c', 2.5")) << rt::driver_message();
            if (t) {
                EXPECT_TRUE(t->commit()) << rt::driver_message();
            }
            EXPECT_EQ(
                testkit::query_joined("SELECT A, CAST(B * 10 AS INTEGER) FROM LIBRO_T ORDER BY A",
                                      "{} {}", "|"),
                "a 10|c 25");
            if (!db().postgres()) {
                EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_AVISO"), "0");
            }
            if (trigger) testkit::query("DROP TRIGGER LIBRO_AVISO_UNO");
        }
    }
}

// In a run, a call of the same procedure again is neither looked up nor prepared again: the
// same forty calls with their different numbers prepare one statement each outside a run and
// none in it, and on a server each call in a run is one answer waited for.
TEST_F(Procedures, ARunLooksEachProcedureUpOnceAndPreparesItsStatementsOnce) {
    make_two_procedures(db());
    rt::OpenedHere wdum(WDUM);
    long long tenths = 0;
    auto forty_calls = [&](const char* prefix, long long& prepared, long long& trips) {
        ASSERT_TRUE(WDUM.send_sql(std::string("CALL PONER('") + prefix + "0', 0.5)"))
            << rt::driver_message();
        tenths += 5;
        prepared = db().statements_prepared();
        trips = db().round_trips();
        for (int i = 1; i <= 40; ++i) {
            const std::string call = "CALL PONER('" + std::string(prefix) + std::to_string(i) +
                                     "', " + std::to_string(i * 16384) + "." +
                                     std::to_string(i % 7) + ")";
            tenths += i * 163840LL + i % 7;
            ASSERT_TRUE(WDUM.send_sql(call)) << call << ": " << rt::driver_message();
        }
        prepared = db().statements_prepared() - prepared;
        trips = db().round_trips() - trips;
    };
    long long outside = 0, outside_trips = 0, inside = 0, inside_trips = 0;
    forty_calls("x", outside, outside_trips);
    {
        data::ProcedureRun run;
        forty_calls("y", inside, inside_trips);
    }
    EXPECT_EQ(outside - inside, 40);
    if (db().postgres()) {
        EXPECT_EQ(inside_trips, 40);
        EXPECT_GT(outside_trips, 80);
    }
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_T"), "82");
    EXPECT_EQ(testkit::query_value("SELECT CAST(ROUND(SUM(B) * 10) AS BIGINT) FROM LIBRO_T"),
              std::to_string(tenths));
}

// A run's call after the connection let its kept statements go (more texts than it keeps
// were sent meanwhile) prepares the procedure's statement again and writes its row.
TEST_F(Procedures, ARunsCallAfterTheConnectionLetItsStatementsGoStillWrites) {
    make_two_procedures(db());
    rt::OpenedHere wdum(WDUM);
    data::ProcedureRun run;
    ASSERT_TRUE(WDUM.send_sql("CALL PONER('a', 1)")) << rt::driver_message();
    const unsigned long long generation = db().statements_generation();
    for (int i = 0; i < 600 && db().statements_generation() == generation; ++i) {
        ASSERT_TRUE(WDUM.send_sql("SELECT " + std::to_string(i) + " + B FROM LIBRO_T"))
            << rt::driver_message();
    }
    ASSERT_NE(db().statements_generation(), generation);
    ASSERT_TRUE(WDUM.send_sql("CALL PONER('b', 2)")) << rt::driver_message();
    EXPECT_EQ(
        testkit::query_joined("SELECT A, CAST(B AS INTEGER) FROM LIBRO_T ORDER BY A", "{} {}", "|"),
        "a 1|b 2");
}

// The values a call gives its procedure are those of its literals, in a run as outside one:
// a text stays a text (blanks, quotes, digits), a number is the number written.
TEST_F(Procedures, ARunGivesTheProcedureTheValuesItsLiteralsWould) {
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("CREATE TABLE LIBRO_V (N INTEGER, A TEXT, B NUMERIC(30,4))"));
        ASSERT_TRUE(db().exec(
            "CREATE OR REPLACE PROCEDURE PONER_V(p0 INTEGER, p1 TEXT, p2 NUMERIC) LANGUAGE SQL "
            "AS $body$ INSERT INTO LIBRO_V (N, A, B) VALUES (p0, p1, p2) $body$"))
            << rt::driver_message();
    } else {
        // No type of its own: each value is kept as the call gave it.
        testkit::query("CREATE TABLE LIBRO_V (N INTEGER, A, B)");
        testkit::query(
            "INSERT INTO PROCEDIMIENTO (NOMBRE, PARAMETROS, CUERPO) VALUES ('PONER_V', 3, 'INSERT "
            "INTO LIBRO_V (N, A, B) VALUES (?1, ?2, ?3)')");
    }
    const char* calls[] = {
        "CALL PONER_V(1, '01', 7)",
        "CALL PONER_V(2, ' ', -3.5)",
        "CALL PONER_V(3, 'O''Brien', +12)",
        "CALL PONER_V(4, '', 0.0)",
        "CALL PONER_V(5, '2026-12-31',           1234.0000)",
        "CALL PONER_V(6, '?1', 9000000000)",
    };
    auto stored = [&](bool in_run) {
        testkit::query("DELETE FROM LIBRO_V");
        std::optional<data::ProcedureRun> run;
        if (in_run) run.emplace();
        rt::OpenedHere wdum(WDUM);
        for (const char* call : calls) EXPECT_TRUE(WDUM.send_sql(call)) << call;
        const char* kinds = db().postgres() ? "'-', '-'" : "TYPEOF(A), TYPEOF(B)";
        return testkit::query_joined(std::string("SELECT N, '[' || A || ']', CAST(B * 10 AS "
                                                 "BIGINT), ") +
                                         kinds + " FROM LIBRO_V ORDER BY N",
                                     "{} {} {} {} {}", "|");
    };
    const std::string outside = stored(false);
    EXPECT_EQ(stored(true), outside);
    EXPECT_NE(outside.find("[O'Brien]"), std::string::npos) << outside;
}

TEST_F(Procedures, OneEnginesWordsAreSentAsTheOthers) {
    testkit::query("CREATE TABLE ERR_T (C1 VARCHAR(10), C2 VARCHAR(10))");
    testkit::query("INSERT INTO ERR_T (C1, C2) VALUES ('1', 'a')");
    rt::OpenedHere wdum(WDUM);
    // The hint in any case of its letters, once or more, beside parentheses that are no hint.
    const char* reads[] = {
        "SELECT C1, C2 FROM ERR_T (Nolock) WHERE C1 = '1'",
        "SELECT C1, C2 FROM ERR_T (NOLOCK) WHERE C1 IN ('1')",
        "SELECT C1, C2 FROM ERR_T(nolock) WHERE (C1 = '1') AND C1 IN (SELECT C1 FROM ERR_T "
        "(noLock))",
        "SELECT C1, C2 FROM ERR_T WHERE C1 = ('1')",
    };
    for (const char* sql : reads) {
        ASSERT_TRUE(WDUM.send_sql(sql)) << sql << ": " << rt::driver_message();
        ASSERT_TRUE(WDUM.next()) << sql;
        EXPECT_EQ(WDUM.C2.clip(), "a") << sql;
    }
    ASSERT_TRUE(WDUM.send_sql("TRUNCATE TABLE ERR_T ")) << rt::driver_message();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM ERR_T"), "0");
}

}  // namespace
