// The driver on a PostgreSQL server: what only a server shows (a failed statement inside a
// transaction, the server's own message, several connections adding rows at once). Run
// when NOMINA_TEST_PG names a server; skipped otherwise. Everything else the driver does
// is tested by the same tests on both engines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/emp.h"
#include "data/tables/mch.h"
#include "data/tables/muar.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/postgres.h"
#include "runtime/run_ahead.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

// A number bound to a server's statement goes as text: the shortest that reads back as the
// same double, whole numbers without a point or an exponent (a whole-number parameter takes
// them), an exponent only where the fixed form does not fit.
TEST(ServerDatabase, ANumberGoesAsTheShortestTextOfTheSameDouble) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {5, "5"},
        {-1250000, "-1250000"},
        // Whole numbers on both sides of where they are printed as integers.
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1000000000000000"},
        {-1e15 - 2, "-1000000000000002"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {76880.695, "76880.695"},
        {1e17, "100000000000000000"},
        {123456789012345678.0, "123456789012345680"},
        {1e-7, "0.0000001"},
        {1e300, "1e+300"},
        {-2.5e-300, "-2.5e-300"},
    };
    for (const auto& [v, text] : cases) {
        char buf[64];
        const std::string got(buf, rt::exact_number_text(v, buf, sizeof buf));
        EXPECT_EQ(got, text);
        EXPECT_EQ(std::strtod(got.c_str(), nullptr), v) << got;
    }
    char small[4];
    EXPECT_EQ(rt::exact_number_text(123456.5, small, sizeof small), 0u);
    EXPECT_EQ(rt::exact_number_text(123456, small, sizeof small), 0u);
}

TEST(ServerDatabase, TheDatabaseArgumentNamesTheEngine) {
    struct Case {
        const char* argument;
        bool server;
    };
    const Case cases[] = {
        {"nomina.db", false},
        {"/var/lib/nomina/empresa.db", false},
        {":memory:", false},
        {"datos=2026.db", false},  // a file name with "=" in it is still a file
        {"postgresql://nomina@localhost/empresa", true},
        {"postgres:///empresa", true},
        {"host=/run/postgresql dbname=empresa", true},
        {"dbname = empresa", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::is_server_database(c.argument), c.server) << c.argument;
    }
}

TEST(ServerDatabase, StatementTextsForTheServer) {
    EXPECT_EQ(rt::postgres_parameters("SELECT ?1, '?2', \"?3\" FROM T WHERE A = ?12 -- ?4"),
              "SELECT $1, '?2', \"?3\" FROM T WHERE A = $12 -- ?4");
    EXPECT_EQ(rt::first_statement_end("SELECT ';' ; DELETE FROM T"), 12u);
    EXPECT_EQ(rt::first_statement_end("SELECT 1 /* ; */"), 16u);
}

// NULL sorts first in an ascending order and last in a descending one, as on SQL Server and
// SQLite: every ORDER BY item sent to the server says so, unless it says where its NULLs go.
TEST(ServerDatabase, OrderedStatementsPutNullsWhereSqlServerDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT A FROM T ORDER BY F_INICIO", "SELECT A FROM T ORDER BY F_INICIO NULLS FIRST"},
        {"SELECT A FROM T ORDER BY F DESC, G, H ASC LIMIT 1",
         "SELECT A FROM T ORDER BY F DESC NULLS LAST, G NULLS FIRST, H ASC NULLS FIRST LIMIT 1"},
        {"SELECT * FROM (SELECT A FROM T ORDER BY COALESCE(F, G) DESC) X ORDER BY A NULLS LAST",
         "SELECT * FROM (SELECT A FROM T ORDER BY COALESCE(F, G) DESC NULLS LAST) X ORDER BY A "
         "NULLS LAST"},
        {"SELECT 'ORDER BY X' FROM T WHERE A = 1", "SELECT 'ORDER BY X' FROM T WHERE A = 1"},
        {"SELECT A FROM T ORDER BY A; DELETE FROM T",
         "SELECT A FROM T ORDER BY A NULLS FIRST; DELETE FROM T"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql, true), sent) << sql;
}

// A column of a statement's one table that is never NULL (a declared table's text or number)
// is ordered as it is, the order its index gives; a date, an expression, an output's name
// that may stand for something else, a join, a union or a table not declared keep the NULLs'
// place.
TEST(ServerDatabase, AColumnNeverNullIsOrderedAsItsIndexGivesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Select * from CVR ORDER BY CVR.CONCEPTO,CVR.VARIABLE_",
         "Select * from CVR ORDER BY "
         "CVR.CONCEPTO,CVR.VARIABLE_"},
        {"SELECT EMPLEADO, APELLIDO FROM emp WHERE ESTADO = 'A' ORDER BY empleado DESC",
         "SELECT EMPLEADO, APELLIDO FROM emp WHERE ESTADO = 'A' ORDER BY empleado DESC"},
        {"SELECT * FROM APE ORDER BY APE.F_INI, APE.EMPLEADO ASC LIMIT 3",
         "SELECT * FROM APE ORDER BY APE.F_INI NULLS FIRST, APE.EMPLEADO ASC LIMIT 3"},
        {"SELECT MAX(F_INI) EMPLEADO FROM APE GROUP BY APE.AUSENCIA ORDER BY EMPLEADO",
         "SELECT MAX(F_INI) EMPLEADO FROM APE GROUP BY APE.AUSENCIA ORDER BY EMPLEADO NULLS "
         "FIRST"},
        {"SELECT EMP.EMPLEADO FROM EMP LEFT JOIN APE ON APE.EMPLEADO = EMP.EMPLEADO ORDER BY "
         "APE.EMPLEADO",
         "SELECT EMP.EMPLEADO FROM EMP LEFT JOIN APE ON APE.EMPLEADO = EMP.EMPLEADO ORDER BY "
         "APE.EMPLEADO NULLS FIRST"},
        {"SELECT * FROM EMP, APE ORDER BY EMP.EMPLEADO",
         "SELECT * FROM EMP, APE ORDER BY EMP.EMPLEADO NULLS FIRST"},
        {"SELECT EMPLEADO FROM EMP UNION SELECT EMPLEADO FROM APE ORDER BY EMPLEADO",
         "SELECT EMPLEADO FROM EMP UNION SELECT EMPLEADO FROM APE ORDER BY EMPLEADO NULLS FIRST"},
        {"SELECT * FROM EMP ORDER BY UPPER(EMP.EMPLEADO), X.EMPLEADO",
         "SELECT * FROM EMP ORDER BY UPPER(EMP.EMPLEADO) NULLS FIRST, X.EMPLEADO NULLS FIRST"},
        {"SELECT * FROM (SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO) X ORDER BY EMPLEADO",
         "SELECT * FROM (SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO NULLS FIRST) X ORDER BY "
         "EMPLEADO NULLS FIRST"},
        {"SELECT EMPLEADO FROM NO_SUCH_TABLE ORDER BY EMPLEADO",
         "SELECT EMPLEADO FROM NO_SUCH_TABLE ORDER BY EMPLEADO NULLS FIRST"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql, true), sent) << sql;
}

// What the server has no words for is sent as the schema's functions: LIKE with its operands
// and escape, and CONVERT and CAST by the kind of value their type gives.
TEST(ServerDatabase, LikeAndConversionsAreSentAsTheSchemasFunctions) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM T WHERE X LIKE '%' + Y + '%' AND Z = 1",
         "SELECT * FROM T WHERE NOMINA_LIKE(X, '%' + Y + '%') AND Z = 1"},
        {"SELECT 1 FROM T WHERE A.B NOT LIKE 'a!_[0-9]%' ESCAPE '!' OR (C || 'x') LIKE D",
         "SELECT 1 FROM T WHERE NOT NOMINA_LIKE(A.B, 'a!_[0-9]%', '!') OR NOMINA_LIKE((C || "
         "'x'), D)"},
        {"SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D LIKE 'x%')",
         "SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE NOMINA_LIKE(D, 'x%'))"},
        {"SELECT CONVERT(INT, X), CAST(Y AS numeric(18,2)), CONVERT(bit, 1)",
         "SELECT NOMINA_TO_INT('INT', X), NOMINA_TO_NUMBER('numeric(18,2)', Y), "
         "NOMINA_TO_INT('bit', 1)"},
        {"SELECT CONVERT(FLOAT, X), CONVERT(DATETIME, Y, 103), CAST(Z AS DATE)",
         "SELECT NOMINA_TO_NUMBER('FLOAT', X), NOMINA_TO_DATETIME('DATETIME', Y, 103), "
         "NOMINA_TO_DATETIME('DATE', Z)"},
        // A type no conversion gives goes to the one of texts, which refuses it.
        {"SELECT CONVERT(VARCHAR(10), X, 112), CONVERT(VARCHAR(x), Y), CAST(Z AS TIME)",
         "SELECT NOMINA_TO_TEXT('VARCHAR(10)', X, 112), NOMINA_TO_TEXT('VARCHAR(x)', Y), "
         "NOMINA_TO_TEXT('TIME', Z)"},
        // The accumulation cache's stamps: an expression the server inlines.
        {"SELECT CONVERT(VARCHAR,ACU.FECHA_INICIO,20), CONVERT(varchar, F(A, ','), 20) FROM ACU",
         "SELECT NOMINA_TEXT_STYLE20(ACU.FECHA_INICIO), NOMINA_TEXT_STYLE20(F(A, ',')) FROM ACU"},
        {"SELECT CONVERT(VARCHAR(19), X, 20), CONVERT(VARCHAR, X, 120)",
         "SELECT NOMINA_TO_TEXT('VARCHAR(19)', X, 20), NOMINA_TO_TEXT('VARCHAR', X, 120)"},
        // Days added to a date: an expression the server inlines; other parts as they are.
        {"SELECT 1 FROM APE WHERE DATEADD(dd,CEILING(APE.HORAS/TNM.HRS_DIA) - 1,APE.F_INI) >= "
         "'20261201' AND DATEADD(Day, 2, F(A, ',')) < DATEADD(mm, 1, B)",
         "SELECT 1 FROM APE WHERE NOMINA_DATEADD_DAYS(CEILING(APE.HORAS/TNM.HRS_DIA) - 1, "
         "APE.F_INI) >= '20261201' AND NOMINA_DATEADD_DAYS(2, F(A, ',')) < DATEADD('mm', 1, B)"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql, true), sent) << sql;
}

// Most statements hold nothing the server must have rewritten and go as written (with the
// NULLs' place); a statement with a LIKE in any case, or a compared text that ends in
// blanks, is still rewritten, however the rest of it reads.
TEST(ServerDatabase, OnlyWhatTheServerNeedsRewrittenIsRewritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM EMP WHERE EMP.EMPLEADO = 'E001' AND EMP.ESTADO <> 'R'",
         "SELECT * FROM EMP WHERE EMP.EMPLEADO = 'E001' AND EMP.ESTADO <> 'R'"},
        {"SELECT * FROM APE WHERE APE.EMPLEADO = 'E001' ORDER BY APE.F_INI",
         "SELECT * FROM APE WHERE APE.EMPLEADO = 'E001' ORDER BY APE.F_INI NULLS FIRST"},
        {"SELECT * FROM EMP WHERE EMP.EMPLEADO = 'E001   ' AND EMP.NOMBRE = 'it''s '",
         "SELECT * FROM EMP WHERE EMP.EMPLEADO = 'E001' AND EMP.NOMBRE = 'it''s'"},
        {"SELECT * FROM EMP WHERE EMP.NOMBRE = 'a''''b   '",
         "SELECT * FROM EMP WHERE EMP.NOMBRE = 'a''''b'"},
        {"SELECT * FROM EMP WHERE EMP.NOMBRE like 'A%' AND EMP.EMPLEADO = 'E1'",
         "SELECT * FROM EMP WHERE NOMINA_LIKE(EMP.NOMBRE, 'A%') AND EMP.EMPLEADO = 'E1'"},
        {"SELECT \"X\" FROM EMP WHERE EMP.EMPLEADO = 'E1 '",
         "SELECT \"X\" FROM EMP WHERE EMP.EMPLEADO = 'E1'"},
        // What a literal holds is its own: a "-" or a word the adapter rewrites changes nothing.
        {"SELECT * FROM MSP WHERE MSP.N_PRESTAMO = 'P-1' AND MSP.ID = 'LIQ:CTLFNVN' AND A = 'CAST'",
         "SELECT * FROM MSP WHERE MSP.N_PRESTAMO = 'P-1' AND MSP.ID = 'LIQ:CTLFNVN' AND A = "
         "'CAST'"},
    };
    for (const auto& [sql, sent] : cases) EXPECT_EQ(rt::adapt_statement(sql, true), sent) << sql;
}

class ServerTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        if (testkit::server_database().empty()) GTEST_SKIP() << "NOMINA_TEST_PG names no server";
        testkit::DbTest::SetUp();
        ASSERT_TRUE(db().postgres());
        ASSERT_TRUE(EMP.open());
        ASSERT_TRUE(WDUM.open());
    }
    void TearDown() override {
        if (testkit::server_database().empty()) return;
        EMP.close();
        WDUM.close();
        testkit::DbTest::TearDown();
    }
    bool add_employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = "Prueba";
        bool ok = EMP.add();
        EXPECT_TRUE(ok || rt::error_code() == rt::kDuplicateKey) << rt::driver_message();
        return ok;
    }
    // Cursors open on this connection.
    long cursors_open() {
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM pg_cursors WHERE is_holdable"));
        EXPECT_TRUE(WDUM.next());
        return rt::to_long(WDUM.C1.str());
    }
    long count(const std::string& where = "1 = 1") {
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM EMP WHERE " + where));
        EXPECT_TRUE(WDUM.next());
        return rt::to_long(WDUM.C1.str());
    }
};

TEST_F(ServerTest, TheEngineIsNamedInTheContext) {
    EXPECT_EQ(data::engine(), data::Engine::Postgres);
    EXPECT_EQ(GLO.MOTOR.clip(), "POSTGRESQL");
    EXPECT_EQ(data::concat_operator(), "||");
    EXPECT_EQ(data::first_rows_suffix(1), " LIMIT 1");
    EXPECT_EQ(data::quoted_identifier("EMP"), "\"emp\"");
}

// The schema makes every function of the list the SQLite connection registers, under its own
// name or under the names the driver sends it as.
TEST_F(ServerTest, TheSchemaMakesEveryFunctionOfTheList) {
    const std::vector<std::string> names = rt::server_function_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "NOMINA_LIKE"), names.end());
    for (const std::string& name : names) {
        ASSERT_TRUE(
            WDUM.send_sql("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                          "p.pronamespace WHERE n.nspname = current_schema() AND "
                          "p.proname = lower('" +
                          name + "')"))
            << rt::driver_message();
        ASSERT_TRUE(WDUM.next());
        EXPECT_NE(WDUM.C1.clip(), "0") << name;
    }
}

// A start finds the functions as this build makes them by the database's mark and does not
// make them again; a mark of another build, or none, makes them again.
TEST_F(ServerTest, TheFunctionsAreMadeAgainOnlyWhenTheMarkIsNotThisBuilds) {
    auto length_of_abc = [&] {
        EXPECT_TRUE(WDUM.send_sql("SELECT LEN('abc  ')")) << rt::driver_message();
        EXPECT_TRUE(WDUM.next());
        return WDUM.C1.clip();
    };
    const std::string changed =
        "CREATE OR REPLACE FUNCTION len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT 99 $$";
    ASSERT_EQ(length_of_abc(), "3");
    ASSERT_TRUE(db().exec(changed)) << rt::driver_message();
    ASSERT_TRUE(data::upgrade_schema(db()).ok) << rt::driver_message();
    EXPECT_EQ(length_of_abc(), "99");  // left as it was: the mark is this build's
    for (const char* mark :
         {"UPDATE NOMINA_FUNCTIONS SET MARK = 'otra'", "DELETE FROM NOMINA_FUNCTIONS"}) {
        ASSERT_TRUE(db().exec(changed)) << rt::driver_message();
        ASSERT_TRUE(db().exec(mark)) << rt::driver_message();
        ASSERT_TRUE(data::upgrade_schema(db()).ok) << rt::driver_message();
        EXPECT_EQ(length_of_abc(), "3") << mark;
    }
}

// A schema as this build makes it is found so without a change; a declared table, column or
// index gone since is made again, and said, by the next upgrade.
TEST_F(ServerTest, AnUpToDateSchemaIsLeftAsItIsAndWhatWentMissingIsMadeAgain) {
    EMP.close();
    WDUM.close();
    const data::SchemaUpgrade same = data::upgrade_schema(db());
    ASSERT_TRUE(same.ok) << rt::driver_message();
    EXPECT_TRUE(same.changes.empty()) << ::testing::PrintToString(same.changes);
    EXPECT_EQ(same.version_before, data::schema_version());
    EXPECT_FALSE(same.created);
    const struct {
        const char* removal;
        const char* said;
    } cases[] = {
        {"DROP INDEX meft_meftempleado", "index MEFT_MEFTEMPLEADO made"},
        {"ALTER TABLE msp DROP COLUMN per_i", "column MSP.PER_I added"},
        {"DROP TABLE obr", "table OBR made"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec(c.removal)) << c.removal << rt::driver_message();
        const data::SchemaUpgrade up = data::upgrade_schema(db());
        ASSERT_TRUE(up.ok) << c.removal << rt::driver_message();
        EXPECT_EQ(up.changes, std::vector<std::string>{c.said}) << c.removal;
        const data::SchemaUpgrade again = data::upgrade_schema(db());
        EXPECT_TRUE(again.ok && again.changes.empty()) << c.removal;
    }
    ASSERT_TRUE(EMP.open());
    ASSERT_TRUE(WDUM.open());
}

// A connection whose start found the schema as this build makes it names a result's columns
// from what that check read of the catalogue: no question to the server at a table's first
// sight. A column another connection adds later is asked for at its first sight.
TEST_F(ServerTest, AStartsCatalogueReadNamesAResultsColumns) {
    auto named = [](rt::Connection& c, const std::string& sql, long long& trips) {
        std::vector<std::string> names;
        const long long before = c.round_trips();
        rt::PreparedStatement* p = c.acquire(sql);
        if (!p) return names;
        p->st.step();
        for (int i = 0; i < p->st.column_count(); ++i) {
            const char* table = p->st.column_table(i);
            const char* column = p->st.column_origin(i);
            names.push_back(std::string(table ? table : "?") + "." + (column ? column : "?"));
        }
        c.release(p);
        trips = c.round_trips() - before;
        return names;
    };
    rt::Connection checked, unchecked;
    ASSERT_TRUE(checked.open(db().path())) << rt::driver_message();
    ASSERT_TRUE(unchecked.open(db().path())) << rt::driver_message();
    ASSERT_TRUE(data::upgrade_schema(checked).ok) << rt::driver_message();
    long long checked_trips = 0, unchecked_trips = 0;
    const std::vector<std::string> names = named(checked, "SELECT * FROM CAD", checked_trips);
    EXPECT_EQ(named(unchecked, "SELECT * FROM CAD", unchecked_trips), names);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "cad.agrupacion");
    EXPECT_EQ(unchecked_trips, checked_trips + 1);
    ASSERT_TRUE(db().exec("ALTER TABLE CAD ADD COLUMN EXTRA TEXT")) << rt::driver_message();
    long long trips = 0;
    EXPECT_EQ(named(checked, "SELECT EXTRA FROM CAD", trips),
              std::vector<std::string>{"cad.extra"});
    EXPECT_EQ(trips, checked_trips + 1);
    checked.close();
    unchecked.close();
}

// A connection's close ends its session, which drops the statements it prepared: no round
// trip for each of them. Statements dropped while the session goes on are dropped on the
// server, and the same connection opened again prepares its texts anew.
TEST_F(ServerTest, AClosedSessionTakesItsStatementsWithItAndAnOpenOneDropsThemOnTheServer) {
    const auto value = [](rt::Connection& c, const std::string& sql) {
        rt::PreparedStatement* p = c.acquire(sql);
        if (!p) return std::string("(not prepared)");
        std::string got = p->st.step() == rt::kStepRow ? std::string(p->st.column_text(0)) : "";
        c.release(p);
        return got;
    };
    const std::string prepared = "SELECT COUNT(*) FROM pg_prepared_statements";
    rt::Connection c;
    ASSERT_TRUE(c.open(db_path_)) << rt::driver_message();
    for (const char* sql : {"SELECT 1", "SELECT 2", "SELECT 3"}) EXPECT_EQ(value(c, sql), sql + 7);
    const std::string before = value(c, prepared);
    c.forget_tables();
    EXPECT_EQ(std::atoll(value(c, prepared).c_str()), 1) << "before the drop: " << before;
    EXPECT_EQ(value(c, "SELECT 2"), "2");
    const long long trips = c.round_trips();
    c.close();
    EXPECT_EQ(c.round_trips(), trips);
    ASSERT_TRUE(c.open(db_path_)) << rt::driver_message();
    EXPECT_EQ(value(c, "SELECT 2"), "2");
    EXPECT_EQ(value(c, prepared), "2");
    c.close();
}

TEST_F(ServerTest, DaysAddedToADateAreTheFunctionsDays) {
    // Whole, cut and negative days, month and year ends, a leap day, a time, no value and a
    // text that is no date: the inlined days give what the function gives for the same part
    // by another name (which the adapter leaves to the function).
    ASSERT_TRUE(WDUM.send_sql(
        "SELECT COUNT(*), SUM(CASE WHEN NOMINA_DATEADD_DAYS(n, d) IS NOT DISTINCT FROM "
        "DATEADD('dayofyear', n, d) THEN 1 ELSE 0 END) FROM (VALUES (3.0, '20261230'), "
        "(-1, '20260301'), (1.7, '20240228'), (-1.7, '20240301'), (1, '20240229 10:00:00'), "
        "(NULL, '20240229'), (1, NULL), (1, 'abc'), (0, '20260131'), (365, '20231231'), "
        "(-30, '20260130'), (2, '20260229')) AS v(n, d)"))
        << rt::driver_message();
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "12");
    EXPECT_EQ(WDUM.C2.clip(), "12");
}

TEST_F(ServerTest, AFailedStatementInsideATransactionLeavesTheRestOfIt) {
    rt::Transaction t;
    ASSERT_TRUE(t.active());
    ASSERT_TRUE(add_employee("E001"));
    // The server's own message reaches the error state.
    EXPECT_FALSE(WDUM.send_sql("SELECT NO_SUCH_COLUMN FROM EMP"));
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_NE(rt::driver_message().find("no_such_column"), std::string::npos)
        << rt::driver_message();
    EXPECT_FALSE(add_employee("E001"));
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey) << rt::driver_message();
    // What came before the failures is still there, and what comes after goes on.
    ASSERT_TRUE(add_employee("E002")) << rt::driver_message();
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    EXPECT_EQ(count(), 2);
}

TEST_F(ServerTest, AFailedTextOfSeveralStatementsUndoesAllOfIt) {
    rt::Transaction t;
    ASSERT_TRUE(t.active());
    EXPECT_FALSE(
        db().exec("INSERT INTO EMP (EMPLEADO) VALUES ('E001'); "
                  "INSERT INTO EMP (EMPLEADO) VALUES ('E001')"));
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    EXPECT_NE(rt::driver_message().find("duplicate key"), std::string::npos)
        << rt::driver_message();
    ASSERT_TRUE(add_employee("E002")) << rt::driver_message();
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    EXPECT_EQ(count(), 1);
}

// A statement inside a transaction goes to the server in one request with the savepoint
// that keeps its failure from spoiling the transaction, and its release (a read leaves the
// savepoint open for what follows); a failure takes one more, the rollback to the savepoint.
TEST_F(ServerTest, AStatementInsideATransactionIsOneRequest) {
    rt::Transaction t;
    ASSERT_TRUE(add_employee("E001"));
    struct Case {
        const char* what;
        std::function<bool()> run;
        bool ok;
        long long requests;
    };
    const Case cases[] = {
        {"a statement",
         [&] { return db().exec("UPDATE EMP SET APELLIDO = 'Otro' WHERE EMPLEADO = 'E001'"); },
         true, 1},
        {"a failed statement",
         [&] { return db().exec("INSERT INTO EMP (EMPLEADO) VALUES ('E001')"); }, false, 2},
        {"a text of several statements: savepoint, text and release",
         [&] { return db().exec("UPDATE EMP SET NOMBRE = 'C'; UPDATE EMP SET NOMBRE = 'D'"); },
         true, 3},
        {"a new text prepared, then run",
         [&] {
             rt::PreparedStatement* p = db().acquire("SELECT APELLIDO FROM EMP WHERE CNSEMP = ?1");
             if (!p) return false;
             p->st.bind_int(1, EMP.CNSEMP);
             const bool row = p->st.step() == rt::kStepRow;
             db().release(p);
             return row;
         },
         true, 2},
        {"the same after a read: text and release, in the savepoint the read left open",
         [&] { return db().exec("UPDATE EMP SET NOMBRE = 'A'; UPDATE EMP SET NOMBRE = 'B'"); },
         true, 2},
    };
    for (const Case& c : cases) {
        const long long before = db().round_trips();
        EXPECT_EQ(c.run(), c.ok) << c.what << ": " << rt::driver_message();
        EXPECT_EQ(db().round_trips() - before, c.requests) << c.what;
    }
    ASSERT_TRUE(t.commit()) << rt::driver_message();
}

// A streamed read takes its rows from the server a chunk at a time, and leaves no cursor
// behind: read to its end, left half-way, or ended while a spoiled transaction waits for its
// rollback.
TEST_F(ServerTest, AStreamedReadComesInChunksAndLeavesNoCursor) {
    {
        rt::Transaction t;
        for (int i = 0; i < 2500; ++i) add_employee(("S" + std::to_string(10000 + i)).c_str());
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    // Its first chunk with the statement's first run (after its preparation), then a trip for
    // each further chunk: three for 2,500 rows, and the cursor's close.
    long long trips = db().round_trips();
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    EXPECT_EQ(db().round_trips() - trips, 2);
    int rows = 0;
    while (EMP.next()) ++rows;
    EXPECT_EQ(rows, 2500);
    EXPECT_EQ(db().round_trips() - trips, 5);
    EXPECT_EQ(cursors_open(), 0);
    // A read that finds nothing, one left half-way, and the rows a plain read takes at once.
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP WHERE EMPLEADO = 'NADIE'"));
    EXPECT_FALSE(EMP.next());
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(EMP.next());
    EMP.close();
    EXPECT_EQ(cursors_open(), 0);
    ASSERT_TRUE(EMP.open());
    trips = db().round_trips();
    ASSERT_TRUE(EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO"));
    EXPECT_EQ(db().round_trips() - trips, 1);
    // Left half-way inside a transaction the server spoiled: closed after its rollback.
    ASSERT_TRUE(EMP.send_sql_streaming("SELECT * FROM EMP ORDER BY EMPLEADO"));
    ASSERT_TRUE(EMP.next());
    {
        rt::Transaction t;
        EXPECT_FALSE(db().exec("RELEASE SAVEPOINT NO_SUCH_SAVEPOINT"));
        EMP.close();
    }
    EXPECT_EQ(cursors_open(), 0);
    ASSERT_TRUE(EMP.open());
}

// A failed savepoint command spoils the transaction on the server (transaction control is
// sent as it is): what follows fails with the server's own message, and so does the commit.
TEST_F(ServerTest, AfterASpoiledTransactionEachStatementSaysWhy) {
    rt::Transaction t;
    ASSERT_TRUE(t.active());
    EXPECT_FALSE(db().exec("RELEASE SAVEPOINT NO_SUCH_SAVEPOINT"));
    EXPECT_NE(rt::driver_message().find("no_such_savepoint"), std::string::npos)
        << rt::driver_message();
    const char* aborted =
        "current transaction is aborted, commands ignored until end of transaction block";
    EXPECT_FALSE(db().exec("UPDATE EMP SET NOMBRE = 'A'"));
    EXPECT_EQ(rt::driver_message(), aborted);
    EXPECT_FALSE(WDUM.send_sql("SELECT COUNT(*) FROM EMP"));
    EXPECT_EQ(rt::driver_message(), aborted);
    EXPECT_FALSE(t.commit());
    EXPECT_EQ(rt::driver_message(), "the transaction failed and was rolled back");
}

TEST_F(ServerTest, SavepointsUndoOnlyTheirOwnWrites) {
    rt::Transaction outer;
    ASSERT_TRUE(add_employee("E001"));
    {
        rt::Transaction inner;
        ASSERT_TRUE(inner.active());
        ASSERT_TRUE(add_employee("E002"));
    }  // undone
    {
        rt::Transaction inner;
        ASSERT_TRUE(add_employee("E003"));
        ASSERT_TRUE(inner.commit());
    }
    ASSERT_TRUE(outer.commit()) << rt::driver_message();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("EMPLEADO = 'e003'"), 1);  // text compares without case
}

// A unit's release waits for the next text and goes in its round trip: a unit kept costs
// no request of its own, a unit after it that fails still undoes only itself, and a commit
// right after a release ends both in one request.
TEST_F(ServerTest, ASavepointsReleaseGoesWithTheNextStatement) {
    using Begin = rt::Transaction::Begin;
    rt::Transaction outer;
    ASSERT_TRUE(add_employee("E001"));
    EXPECT_EQ(count(), 1);  // its text prepared: each count after is one request
    long long before = 0;
    {
        rt::Transaction kept(db(), Begin::AtFirstWrite);
        ASSERT_TRUE(add_employee("E002"));
        before = db().round_trips();
        ASSERT_TRUE(kept.commit()) << rt::driver_message();
    }
    EXPECT_EQ(db().round_trips(), before);
    {
        rt::Transaction undone(db(), Begin::AtFirstWrite);
        ASSERT_TRUE(add_employee("E003"));
        EXPECT_FALSE(add_employee("E001"));
        undone.rollback();
    }
    {
        rt::Transaction inner(db(), Begin::AtFirstWrite);
        ASSERT_TRUE(add_employee("E004"));
        {
            rt::Transaction innermost(db(), Begin::AtFirstWrite);
            ASSERT_TRUE(add_employee("E005"));
            ASSERT_TRUE(innermost.commit());
        }
        ASSERT_TRUE(inner.commit());
    }
    before = db().round_trips();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(db().round_trips() - before, 1);
    {
        rt::Transaction last(db(), Begin::AtFirstWrite);
        ASSERT_TRUE(add_employee("E006"));
        ASSERT_TRUE(last.commit());
    }
    before = db().round_trips();
    ASSERT_TRUE(outer.commit()) << rt::driver_message();
    EXPECT_EQ(db().round_trips() - before, 1);
    EXPECT_FALSE(db().in_transaction());
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(count("EMPLEADO = 'E003'"), 0);
}

// Reads in a row share one savepoint, left open until a write or a savepoint of the caller:
// a failure still undoes only the failed statement, whatever was read, written or kept
// before it.
TEST_F(ServerTest, ReadsInARowShareOneSavepointAndAFailureStillUndoesOnlyItself) {
    rt::Transaction t;
    ASSERT_TRUE(add_employee("E001"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count("EMPLEADO = 'E001'"), 1);
    EXPECT_EQ(count("EMPLEADO = 'E002'"), 0);
    // A failed read after reads: the write before them stays.
    EXPECT_FALSE(WDUM.send_sql("SELECT NO_SUCH_COLUMN FROM EMP"));
    EXPECT_EQ(count(), 1) << rt::driver_message();
    // A write after reads, then one that fails: the first stays.
    ASSERT_TRUE(add_employee("E002")) << rt::driver_message();
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(add_employee("E002"));
    EXPECT_EQ(rt::error_code(), rt::kDuplicateKey);
    EXPECT_EQ(count(), 2);
    // The caller's savepoints after reads, taken at once and at the first write, undo only
    // what was written inside them.
    {
        rt::Transaction inner;
        ASSERT_TRUE(inner.active());
        EXPECT_EQ(count(), 2);
        ASSERT_TRUE(add_employee("E003"));
        EXPECT_EQ(count(), 3);
    }
    EXPECT_EQ(count(), 2);
    {
        rt::Transaction inner(db(), rt::Transaction::Begin::AtFirstWrite);
        EXPECT_EQ(count(), 2);
        ASSERT_TRUE(add_employee("E004"));
        EXPECT_FALSE(WDUM.send_sql("SELECT NO_SUCH_COLUMN FROM EMP"));
        EXPECT_EQ(count(), 3);
    }
    EXPECT_EQ(count(), 2);
    {
        rt::Transaction inner(db(), rt::Transaction::Begin::AtFirstWrite);
        EXPECT_EQ(count(), 2);
        ASSERT_TRUE(add_employee("E005"));
        ASSERT_TRUE(inner.commit()) << rt::driver_message();
    }
    EXPECT_EQ(count(), 3);
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("EMPLEADO IN ('E001', 'E002', 'E005')"), 3);
}

// Writes held ahead go with the next statement in its round trip, each in a savepoint of its
// own: the statement sees them, and a held write that fails is undone alone (those before it
// stand, those after it and the statement go again), each told in its order before the
// statement answers. A commit sends what is held first; outside a transaction nothing is held.
TEST_F(ServerTest, WritesHeldAheadGoWithTheNextStatementAndAFailureUndoesOnlyItself) {
    std::vector<std::string> told;
    const std::string insert = "INSERT INTO EMP (EMPLEADO, APELLIDO) VALUES (?1, 'Prueba')";
    db().release(db().acquire(insert));  // prepared before the round trips are counted
    // Holds the employee's insert; false when the hold was not taken (the insert ran).
    const auto hold_add = [&](const std::string& code) {
        rt::PreparedStatement* p = db().acquire(insert);
        if (!p) return false;
        p->st.bind_text(1, code);
        rt::hold_next_run([&told, code](bool ok) {
            told.push_back(code +
                           (ok ? " ok"
                            : rt::error_code() == rt::kDuplicateKey &&
                                    rt::driver_message().find("duplicate key") != std::string::npos
                                ? " repetido"
                                : " " + rt::driver_message()));
        });
        const int rc = p->st.step();
        db().release(p);
        return rt::end_hold() && rc == rt::kStepDone;
    };
    using Told = std::vector<std::string>;
    {
        rt::Transaction t;
        ASSERT_TRUE(add_employee("E001"));
        EXPECT_EQ(count(), 1);  // the read prepared
        long long before = db().round_trips();
        ASSERT_TRUE(hold_add("E002"));
        ASSERT_TRUE(hold_add("E001"));
        ASSERT_TRUE(hold_add("E003"));
        EXPECT_EQ(db().round_trips(), before);
        EXPECT_TRUE(told.empty());
        // Sent with the read; the repeated one undone alone, then the rest and the read again.
        EXPECT_EQ(count(), 3) << rt::driver_message();
        EXPECT_EQ(told, (Told{"E002 ok", "E001 repetido", "E003 ok"}));
        EXPECT_EQ(db().round_trips() - before, 3);
        EXPECT_EQ(count("EMPLEADO IN ('E001', 'E002', 'E003')"), 3);
        // None failing: one round trip for them all and the read.
        told.clear();
        before = db().round_trips();
        ASSERT_TRUE(hold_add("E004"));
        ASSERT_TRUE(hold_add("E005"));
        EXPECT_EQ(count(), 5);
        EXPECT_EQ(db().round_trips() - before, 1);
        EXPECT_EQ(told, (Told{"E004 ok", "E005 ok"}));
        // The last one held and failing: the read after it still answers.
        told.clear();
        ASSERT_TRUE(hold_add("E005"));
        EXPECT_EQ(count(), 5) << rt::driver_message();
        EXPECT_EQ(told, (Told{"E005 repetido"}));
        // Failing in the guard a read left open, under which a row was just added: the row
        // stays.
        told.clear();
        ASSERT_TRUE(add_employee("E009"));
        ASSERT_TRUE(hold_add("E009"));
        EXPECT_EQ(count(), 6) << rt::driver_message();
        EXPECT_EQ(told, (Told{"E009 repetido"}));
        // A commit sends what is held before it.
        told.clear();
        ASSERT_TRUE(hold_add("E006"));
        ASSERT_TRUE(t.commit()) << rt::driver_message();
        EXPECT_EQ(told, (Told{"E006 ok"}));
    }
    EXPECT_EQ(count(), 7);
    // Outside a transaction the write runs at once, never held.
    told.clear();
    EXPECT_FALSE(hold_add("E007"));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(count(), 8);
    // A held write the transaction's rollback ends is sent and undone with it.
    {
        rt::Transaction t;
        EXPECT_EQ(count(), 8);
        ASSERT_TRUE(hold_add("E008"));
        t.rollback();
        EXPECT_EQ(told, (Told{"E008 ok"}));
    }
    EXPECT_EQ(count(), 8);
    // A unit's release that waits goes first, with the runs held after it, in the read's round
    // trip: the unit's row stays, a failing run is undone alone, the others stand.
    {
        rt::Transaction t;
        EXPECT_EQ(count(), 8);
        {
            rt::Transaction unit;
            ASSERT_TRUE(add_employee("E010"));
            ASSERT_TRUE(unit.commit()) << rt::driver_message();
        }
        told.clear();
        ASSERT_TRUE(hold_add("E011"));
        ASSERT_TRUE(hold_add("E010"));
        ASSERT_TRUE(hold_add("E012"));
        EXPECT_EQ(count(), 11) << rt::driver_message();
        EXPECT_EQ(told, (Told{"E011 ok", "E010 repetido", "E012 ok"}));
        // None failing after a release: the release, the runs and the read in one round trip.
        {
            rt::Transaction unit;
            ASSERT_TRUE(add_employee("E013"));
            ASSERT_TRUE(unit.commit()) << rt::driver_message();
        }
        told.clear();
        const long long before = db().round_trips();
        ASSERT_TRUE(hold_add("E014"));
        EXPECT_EQ(count(), 13) << rt::driver_message();
        EXPECT_EQ(db().round_trips() - before, 1);
        EXPECT_EQ(told, (Told{"E014 ok"}));
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    EXPECT_EQ(count(), 13);
}

// A row numbered ahead from its table's sequence needs no answer: its add is held with the
// next statement and the buffer keeps its number meanwhile; added at once it costs one round
// trip, no setval after it, and the server's own numbers go on past the block. A held write
// back that finds no row is told as failed, row not found, as put() tells it.
TEST_F(ServerTest, RowsNumberedAheadGoHeldAndAHeldWriteBackThatFindsNoRowIsTold) {
    std::vector<std::string> told;
    const auto tell = [&told](const std::string& what) {
        return [&told, what](bool ok) {
            told.push_back(what + (ok                                        ? " ok"
                                   : rt::error_code() == rt::kRecordNotFound ? " no encontrado"
                                                                             : " falló"));
        };
    };
    using Told = std::vector<std::string>;
    const std::int32_t first = rt::number_ahead(EMP);
    ASSERT_GT(first, 0) << rt::driver_message();
    const std::int32_t second = rt::number_ahead(EMP);
    EXPECT_EQ(second, first + 1);  // from the same block, no statement
    ASSERT_TRUE(add_employee("E000"));
    EXPECT_EQ(EMP.CNSEMP, first + static_cast<std::int32_t>(rt::kNumbersAhead));
    EXPECT_EQ(count(), 1);
    // The writes' texts prepared before the round trips are counted.
    EMP.APELLIDO = "Otro";
    ASSERT_TRUE(EMP.put());
    EMP.clear();
    EMP.EMPLEADO = "E009";
    EMP.CNSEMP = first + 2000;
    ASSERT_TRUE(EMP.add());
    {
        rt::Transaction t;
        EXPECT_EQ(count(), 2);
        const long long before = db().round_trips();
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.APELLIDO = "Prueba";
        EMP.CNSEMP = first;
        rt::hold_next_run(tell("E001"));
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        EXPECT_TRUE(rt::end_hold());
        EXPECT_EQ(EMP.CNSEMP, first);
        // Written back held: one that finds its row, one that finds none.
        EMP.APELLIDO = "Cambiado";
        rt::hold_next_run(tell("E001 cambiado"), true);
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_TRUE(rt::end_hold());
        EMP.CNSEMP = first + 1000;
        rt::hold_next_run(tell("ninguno"), true);
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        EXPECT_TRUE(rt::end_hold());
        EXPECT_EQ(db().round_trips(), before);
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(told, (Told{"E001 ok", "E001 cambiado ok", "ninguno no encontrado"}));
        EXPECT_EQ(db().round_trips() - before, 1);
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    EXPECT_EQ(count("APELLIDO = 'Cambiado' AND CNSEMP = " + std::to_string(first)), 1);
    // Outside a transaction it goes at once, in one round trip.
    const long long before = db().round_trips();
    EMP.clear();
    EMP.EMPLEADO = "E002";
    EMP.APELLIDO = "Prueba";
    EMP.CNSEMP = second;
    ASSERT_TRUE(EMP.add()) << rt::driver_message();
    EXPECT_EQ(db().round_trips() - before, 1);
    EXPECT_EQ(EMP.CNSEMP, second);
    ASSERT_TRUE(add_employee("E003"));
    EXPECT_EQ(EMP.CNSEMP, first + 2001);
    EXPECT_EQ(count(), 5);
}

// The server only warns of a BEGIN inside a transaction; the driver refuses it as SQLite
// does, so that whoever asked cannot end the caller's transaction with its COMMIT.
TEST_F(ServerTest, ABeginInsideATransactionIsRefusedAndTheTransactionStaysTheCallers) {
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(add_employee("E001"));
    EXPECT_FALSE(db().begin());
    EXPECT_EQ(rt::error_code(), rt::kBadStatement);
    EXPECT_TRUE(db().in_transaction());
    ASSERT_TRUE(db().rollback());
    EXPECT_EQ(count(), 0);
}

// A transaction begun at its first write sends its begin in the round trip of its first
// statement, whatever it is: no request of its own, none at all for a unit that sends
// nothing, and the reads before the first write are inside it as they were.
TEST_F(ServerTest, ABeginAtTheFirstWriteRidesWithTheFirstStatement) {
    using Begin = rt::Transaction::Begin;
    rt::Connection& c = db();
    ASSERT_TRUE(add_employee("E001"));
    EXPECT_EQ(count(), 1);  // the count's text prepared before the figures are taken
    {
        const long long trips = c.round_trips();
        rt::Transaction unit(c, Begin::AtFirstWrite);
        ASSERT_TRUE(unit.active());
        EXPECT_TRUE(c.in_transaction());
        ASSERT_TRUE(unit.commit());
        EXPECT_EQ(c.round_trips() - trips, 0);
        EXPECT_FALSE(c.in_transaction());
    }
    {
        rt::Transaction unit(c, Begin::AtFirstWrite);
        const long long trips = c.round_trips(), sent = c.statements_sent();
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(c.round_trips() - trips, 1);
        EXPECT_EQ(c.statements_sent() - sent, 2);  // the begin counts as begin() counts it
        ASSERT_TRUE(add_employee("E002"));
        EXPECT_EQ(c.round_trips() - trips, 2);
        unit.rollback();
    }
    EXPECT_EQ(count(), 1);
    {
        // A text of several statements and a transaction inside it take the begin first.
        rt::Transaction unit(c, Begin::AtFirstWrite);
        {
            rt::Transaction inner(c, Begin::AtFirstWrite);
            ASSERT_TRUE(inner.active());
            ASSERT_TRUE(add_employee("E003"));
        }  // undone: E003 only
        ASSERT_TRUE(c.exec("UPDATE EMP SET NOMBRE = 'A'; UPDATE EMP SET APELLIDO = 'B'"))
            << rt::driver_message();
        ASSERT_TRUE(unit.commit()) << rt::driver_message();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count("APELLIDO = 'B' AND NOMBRE = 'A'"), 1);
}

// A begin that fails when it is sent with the first statement fails as a begin sent at once
// fails: the transaction is not active, the statement runs outside it and says why it
// failed, and the commit confirms nothing.
TEST_F(ServerTest, ABeginThatFailsWithTheFirstStatementFailsAsABeginAtOnce) {
    using Begin = rt::Transaction::Begin;
    for (Begin when : {Begin::Now, Begin::AtFirstWrite}) {
        SCOPED_TRACE(when == Begin::Now ? "at once" : "at the first statement");
        rt::Connection other;
        ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
        rt::PreparedStatement* p = other.acquire("SELECT pg_backend_pid()");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->st.step(), rt::kStepRow);
        const long long pid = p->st.column_int(0);
        other.release(p);
        ASSERT_TRUE(WDUM.send_sql("SELECT pg_terminate_backend(" + std::to_string(pid) + ")"))
            << rt::driver_message();
        // The server ends the session a moment later: the begin then finds it gone.
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " +
                                      std::to_string(pid)));
            ASSERT_TRUE(WDUM.next());
            if (WDUM.C1.clip() == "0") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        {
            rt::Transaction unit(other, when);
            // A begin that waits has sent nothing yet.
            EXPECT_EQ(unit.active(), when == Begin::AtFirstWrite);
            EXPECT_FALSE(other.exec("UPDATE EMP SET NOMBRE = 'X'"));
            EXPECT_FALSE(unit.active());
            EXPECT_FALSE(other.in_transaction());
            EXPECT_TRUE(rt::storage_failed());
            EXPECT_FALSE(unit.commit());
        }
        rt::clear_storage_failure();
        other.close();
    }
}

TEST_F(ServerTest, EachConnectionKnowsItsOwnLastIdentity) {
    // Threads add rows at once, each on its own connection to the same database: every id
    // is given once, and each thread's last id is the row it added itself.
    constexpr int kThreads = 4, kRows = 25;
    std::vector<std::vector<long long>> ids(kThreads);
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            EXPECT_TRUE(EMP.open());
            for (int r = 0; r < kRows; ++r) {
                EMP.clear();
                EMP.EMPLEADO = "T" + std::to_string(t) + "_" + std::to_string(r);
                if (!EMP.add()) continue;
                ids[static_cast<std::size_t>(t)].push_back(EMP.CNSEMP);
                if (rt::thread_connection().last_insert_id() != EMP.CNSEMP)
                    ++mismatches[static_cast<std::size_t>(t)];
            }
            EMP.close();
        });
    }
    for (auto& th : threads) th.join();
    std::set<long long> all;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(ids[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kRows));
        EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0);
        all.insert(ids[static_cast<std::size_t>(t)].begin(),
                   ids[static_cast<std::size_t>(t)].end());
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kRows));
    EXPECT_EQ(count(), kThreads * kRows);
}

TEST_F(ServerTest, AnIdGivenByHandIsNeverGivenAgain) {
    EMP.clear();
    EMP.CNSEMP = 500;
    EMP.EMPLEADO = "E500";
    ASSERT_TRUE(EMP.add()) << rt::driver_message();
    ASSERT_TRUE(add_employee("E501")) << rt::driver_message();
    EXPECT_EQ(EMP.CNSEMP, 501);
}

// A row added goes with its texts declared as texts (the server reads them with its built-in
// input, not the schema's text type's), numbers and dates as before: every value reads back as
// written, and the columns still compare as the schema's texts do. A text inserted from a
// read keeps its parameters as the read compares them.
TEST_F(ServerTest, AnAddsTextsGoAsTextsAndReadBackAsWritten) {
    const rt::Date hired = rt::make_date(2, 28, 2026);
    struct Row {
        const char* code;
        const char* surname;
        double hours;
    };
    const Row rows[] = {
        {"T1", "Ñandú Peña", 7.5}, {"T2", "O'Brien", -0.25}, {"T3", "", 0}, {"T4", "MiXto", 1e15}};
    for (const Row& r : rows) {
        EMP.clear();
        EMP.EMPLEADO = r.code;
        EMP.APELLIDO = r.surname;
        EMP.N_HRS_P = r.hours;
        EMP.F_INGRESO = hired;
        EMP.DIAS_PRUEBA = 60;
        ASSERT_TRUE(EMP.add()) << r.code << ": " << rt::driver_message();
    }
    for (const Row& r : rows) {
        ASSERT_TRUE(
            EMP.send_sql(std::string("SELECT * FROM EMP WHERE EMPLEADO = '") + r.code + "'"));
        ASSERT_TRUE(EMP.next()) << r.code;
        EXPECT_EQ(EMP.APELLIDO.clip(), r.surname) << r.code;
        EXPECT_EQ(EMP.N_HRS_P, r.hours) << r.code;
        EXPECT_EQ(EMP.F_INGRESO, hired) << r.code;
        EXPECT_EQ(EMP.DIAS_PRUEBA, 60) << r.code;
    }
    // The schema's compare: case apart, trailing blanks apart, accents kept.
    EXPECT_EQ(count("APELLIDO = 'ñandú peña'"), 1);
    EXPECT_EQ(count("APELLIDO = 'NANDU PENA'"), 0);
    EXPECT_EQ(count("APELLIDO = 'mixto  '"), 1);
    EXPECT_EQ(count("EMPLEADO = 't2'"), 1);
    // The add's statement takes texts; its numbers and dates keep the columns' own types.
    const std::string types = testkit::query_value(
        "SELECT parameter_types::text FROM pg_prepared_statements WHERE statement LIKE "
        "'INSERT INTO EMP %' ORDER BY prepare_time DESC LIMIT 1",
        db());
    EXPECT_NE(types.find("text"), std::string::npos) << types;
    EXPECT_EQ(types.find("citext"), std::string::npos) << types;
    EXPECT_NE(types.find("double precision"), std::string::npos) << types;
    EXPECT_NE(types.find("integer"), std::string::npos) << types;
    // A row made from a read: the read's parameters compare as the column does.
    ASSERT_TRUE(
        WDUM.send_sql("INSERT INTO EMP (EMPLEADO, APELLIDO) SELECT 'T5', APELLIDO "
                      "FROM EMP WHERE APELLIDO = 'mixto' AND EMPLEADO = 't4'"))
        << rt::driver_message();
    EXPECT_EQ(count("EMPLEADO = 'T5' AND APELLIDO = 'MiXto'"), 1);
}

// Rows added together go in one statement and one round trip, numbered in their order, each
// reading back as written; the buffer is left as it was. A row the server refuses leaves
// none of them added and the transaction as it was before the statement (a row added
// alone earlier in it stays); rows that give their own number, and SQLite, are refused
// at once.
TEST_F(ServerTest, RowsAddedTogetherAreNumberedInOrderAndAllOrNone) {
    auto snapshot_of = [](const char* code, const char* surname) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = surname;
        return EMP.snapshot();
    };
    const std::vector<rt::RecordSnapshot> rows = {
        snapshot_of("T1", "Ñandú"), snapshot_of("T2", "O'Brien"), snapshot_of("T3", "")};
    EMP.clear();
    EMP.EMPLEADO = "BUFFER";
    std::vector<long long> numbers;
    ASSERT_TRUE(rt::add_rows_together(EMP, rows, numbers)) << rt::driver_message();
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_EQ(numbers[2], numbers[1] + 1);
    EXPECT_EQ(EMP.EMPLEADO.clip(), "BUFFER");
    EXPECT_EQ(EMP.CNSEMP, 0);
    EXPECT_EQ(db().last_insert_id(), numbers[2]);
    EXPECT_EQ(testkit::query_joined("SELECT CNSEMP, EMPLEADO, APELLIDO FROM EMP ORDER BY CNSEMP",
                                    "{} {} {}", ";"),
              std::to_string(numbers[0]) + " T1 Ñandú;" + std::to_string(numbers[1]) +
                  " T2 O'Brien;" + std::to_string(numbers[2]) + " T3 ");
    // Once prepared, rows as many go in one round trip.
    EMP.EMPLEADO = "BUFFER";
    const long long trips = db().round_trips();
    std::vector<long long> more;
    ASSERT_TRUE(rt::add_rows_together(
        EMP, {snapshot_of("T7", ""), snapshot_of("T8", ""), snapshot_of("T9", "")}, more));
    EXPECT_EQ(db().round_trips() - trips, 1);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_GT(more[0], numbers[2]);
    EXPECT_EQ(count("EMPLEADO IN ('T7', 'T8', 'T9')"), 3);
    ASSERT_TRUE(db().exec("DELETE FROM EMP WHERE EMPLEADO IN ('T7', 'T8', 'T9')"));
    // Their texts go as texts, as a single add's do.
    const std::string types = testkit::query_value(
        "SELECT parameter_types::text FROM pg_prepared_statements WHERE statement LIKE "
        "'INSERT INTO EMP %),(%' ORDER BY prepare_time DESC LIMIT 1",
        db());
    EXPECT_NE(types.find("text"), std::string::npos) << types;
    EXPECT_EQ(types.find("citext"), std::string::npos) << types;

    rt::Transaction t;
    ASSERT_TRUE(add_employee("T4"));
    EXPECT_FALSE(
        rt::add_rows_together(EMP, {snapshot_of("T5", ""), snapshot_of("T1", "")}, numbers));
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(EMP.EMPLEADO.clip(), "T1");  // the buffer as the caller left it
    EXPECT_EQ(count("EMPLEADO IN ('T4', 'T5')"), 1);
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    EXPECT_EQ(count(), 4);

    rt::RecordSnapshot numbered = snapshot_of("T6", "");
    EMP.CNSEMP = 900;
    numbered = EMP.snapshot();
    EXPECT_FALSE(rt::add_rows_together(EMP, {numbered}, numbers));
    EXPECT_EQ(count("EMPLEADO = 'T6'"), 0);
}

// Rows of a table without an identity go together as they are, in one round trip once
// prepared; one the server refuses (a key already there) leaves none of them added and the
// buffer as it was; a table with an identity is refused at once.
TEST_F(ServerTest, RowsWithoutANumberAreAddedTogetherAllOrNone) {
    rt::OpenedHere mch(MCH);
    auto snapshot_of = [](const char* line, const char* detail) {
        MCH.clear();
        MCH.COMPANIA = "01";
        MCH.MCPCNS = "B1";
        MCH.NROASIENTO = line;
        MCH.DETALLE = detail;
        MCH.VALOR = 1.25;
        return MCH.snapshot();
    };
    const std::vector<rt::RecordSnapshot> rows = {
        snapshot_of("1", "Ñandú"), snapshot_of("2", "O'Brien"), snapshot_of("3", "")};
    MCH.clear();
    MCH.DETALLE = "BUFFER";
    ASSERT_TRUE(rt::add_unnumbered_rows_together(MCH, rows)) << rt::driver_message();
    EXPECT_EQ(MCH.DETALLE.clip(), "BUFFER");
    const std::string written = "SELECT NROASIENTO, DETALLE, VALOR FROM MCH ORDER BY NROASIENTO";
    EXPECT_EQ(testkit::query_joined(written, "{} {} {}", ";"),
              "1 Ñandú 1.25;2 O'Brien 1.25;3  1.25");
    const long long trips = db().round_trips();
    ASSERT_TRUE(rt::add_unnumbered_rows_together(
        MCH, {snapshot_of("4", ""), snapshot_of("5", ""), snapshot_of("6", "")}));
    EXPECT_EQ(db().round_trips() - trips, 1);
    ASSERT_TRUE(db().exec("DELETE FROM MCH WHERE NROASIENTO IN ('4', '5', '6')"));

    rt::Transaction t;
    MCH.DETALLE = "BUFFER";
    EXPECT_FALSE(
        rt::add_unnumbered_rows_together(MCH, {snapshot_of("7", ""), snapshot_of("2", "otra")}));
    EXPECT_EQ(MCH.NROASIENTO.clip(), "2");  // the buffer as the caller left it
    ASSERT_TRUE(t.commit()) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined(written, "{} {} {}", ";"),
              "1 Ñandú 1.25;2 O'Brien 1.25;3  1.25");

    // More values than the client library takes in one statement: refused before it is
    // sent, the connection kept.
    std::vector<rt::RecordSnapshot> many;
    for (int i = 0; i < 120; ++i) many.push_back(snapshot_of(std::to_string(100 + i).c_str(), ""));
    EXPECT_FALSE(rt::add_unnumbered_rows_together(MCH, many));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "3");

    EMP.clear();
    EMP.EMPLEADO = "T1";
    EXPECT_FALSE(rt::add_unnumbered_rows_together(EMP, {EMP.snapshot(), EMP.snapshot()}));
    EXPECT_EQ(count(), 0);
}

// What a caller holds back goes before the next statement it asks for: the hook runs once,
// first, not for what it sends itself, and before a commit that would send nothing.
TEST_F(ServerTest, TheHookBeforeAStatementRunsOnceBeforeIt) {
    int calls = 0;
    auto hold_back = [&] {
        ++calls;
        rt::set_before_statement(nullptr);
        EXPECT_TRUE(add_employee("HELD")) << rt::driver_message();
    };
    rt::set_before_statement(hold_back);
    EXPECT_EQ(count("EMPLEADO = 'HELD'"), 1);
    EXPECT_EQ(count("EMPLEADO = 'HELD'"), 1);
    EXPECT_EQ(calls, 1);

    // A transaction whose begin still waits: its commit sends the rows held.
    {
        rt::Transaction t(db(), rt::Transaction::Begin::AtFirstWrite);
        rt::set_before_statement([&] {
            ++calls;
            rt::set_before_statement(nullptr);
            EXPECT_TRUE(add_employee("HELD2")) << rt::driver_message();
        });
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(count("EMPLEADO = 'HELD2'"), 1);
}

// Rows held go together before the thread's next statement (not one let pass) or at the
// kTogether-th, each told in its place among the trace lines held behind them, with its number;
// when one is refused the rows are added one by one, and an `added` that stops drops the rows
// and lines after it.
// A table too wide for HeldRows::kTogether rows in one statement (the client library's
// limit of values) has its held rows go as many a statement as it takes, not one by one.
TEST_F(ServerTest, TheHeldRowsOfAWideTableGoAsManyAStatementAsItTakes) {
    rt::OpenedHere m(MUAR);
    const std::size_t most = rt::most_rows_together(MUAR);
    ASSERT_LT(most, rt::HeldRows::kTogether);
    ASSERT_GT(most, 1u);
    std::size_t added = 0;
    const long long sent = rt::thread_connection().statements_sent();
    {
        rt::HeldRows held(MUAR);
        for (std::size_t i = 0; i <= most; ++i) {
            MUAR.clear();
            MUAR.SECUENCIA_DET = std::to_string(i);
            held.hold(MUAR.snapshot(), [&](bool ok) {
                added += ok ? 1 : 0;
                return ok;
            });
        }
        // The first statement went when it was full; the last row waits.
        EXPECT_EQ(added, most);
    }
    EXPECT_EQ(added, most + 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUAR", db()), std::to_string(most + 1));
    EXPECT_LE(rt::thread_connection().statements_sent() - sent, 3);
}

TEST_F(ServerTest, HeldRowsGoTogetherInTheirPlaceAndStopWhereTold) {
    std::vector<std::string> told;
    bool stop_at_refusal = true;
    rt::HeldRows held(EMP);
    ASSERT_TRUE(held.holds());
    const auto hold = [&](const std::string& code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        held.hold(EMP.snapshot(), [&](bool ok) {
            told.push_back(EMP.EMPLEADO.clip() + (ok ? "" : " refused"));
            rt::append_trace_line("added " + EMP.EMPLEADO.clip() + " " +
                                  (ok ? std::to_string(EMP.CNSEMP) : "refused"));
            return ok || !stop_at_refusal;
        });
    };
    const auto traced = [&](std::size_t from) {
        const std::vector<std::string> lines = trace();
        std::string out;
        for (std::size_t i = from; i < lines.size(); ++i) out += lines[i] + ";";
        return out;
    };
    std::size_t from = trace().size();
    hold("H1");
    rt::append_trace_line("between");
    hold("H2");
    held.let_statements_pass(true);
    EXPECT_EQ(count("EMPLEADO LIKE 'H%'"), 0);
    held.let_statements_pass(false);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(traced(from), "");
    EXPECT_EQ(count("EMPLEADO LIKE 'H%'"), 2);
    const std::string first = testkit::query_value("SELECT MIN(CNSEMP) FROM EMP", db());
    EXPECT_EQ(traced(from), "added H1 " + first + ";between;added H2 " +
                                std::to_string(std::stol(first) + 1) + ";");
    // The buffer still holds the last row: with its number.
    EXPECT_EQ(EMP.EMPLEADO.clip(), "H2");
    EXPECT_EQ(EMP.CNSEMP, std::stol(first) + 1);

    ASSERT_TRUE(testkit::refuse_writes("EMP", "INSERT", "no se escribe", "NEW.EMPLEADO = 'R2'"));
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        stop_at_refusal = stop;
        told.clear();
        from = trace().size();
        hold("R1");
        rt::append_trace_line("line a");
        hold("R2");
        rt::append_trace_line("line b");
        hold("R3");
        held.send();
        std::vector<std::string> expected = {"R1", "R2 refused"};
        if (!stop) expected.push_back("R3");
        EXPECT_EQ(told, expected);
        const std::vector<std::string> lines = trace();
        EXPECT_EQ(lines[from + 1], "line a");
        EXPECT_EQ(lines[from + 2], "added R2 refused");
        EXPECT_EQ(lines.size() - from, stop ? 3u : 5u);
        EXPECT_EQ(count("EMPLEADO IN ('R1', 'R3')"), stop ? 1 : 2);
        ASSERT_TRUE(db().exec("DELETE FROM EMP WHERE EMPLEADO LIKE 'R%'"));
    }
    ASSERT_TRUE(testkit::allow_writes("EMP"));

    // A full group goes at once.
    told.clear();
    for (std::size_t i = 0; i < rt::HeldRows::kTogether; ++i) hold("G" + std::to_string(i));
    EXPECT_EQ(told.size(), rt::HeldRows::kTogether);
    EXPECT_EQ(count("EMPLEADO LIKE 'G%'"), static_cast<long>(rt::HeldRows::kTogether));
}

// Rows held as changes go back in one statement, each told in its place among the trace
// lines; when that statement fails each is written alone, the one refused told so and the
// others standing, and a row gone meanwhile told as not found; a row held again sends what
// waits first.
TEST_F(ServerTest, HeldChangesGoBackTogetherAndEachAloneWhenTheyFail) {
    rt::Connection& c = rt::thread_connection();
    for (const char* code : {"C1", "C2", "C3"}) ASSERT_TRUE(add_employee(code));
    std::map<std::string, std::int32_t> ids;
    for (const char* code : {"C1", "C2", "C3"})
        ids[code] = static_cast<std::int32_t>(std::stol(testkit::query_value(
            std::string("SELECT CNSEMP FROM EMP WHERE EMPLEADO = '") + code + "'", db())));
    std::vector<std::string> told;
    rt::HeldRows held(EMP, rt::HeldRows::Changes{});
    ASSERT_TRUE(held.holds());
    const auto change = [&](const std::string& code, const std::string& name) {
        EMP.clear();
        EMP.CNSEMP = ids[code];
        EMP.EMPLEADO = code;
        EMP.NOMBRE = name;
        held.hold(EMP.snapshot(), [&](bool ok) {
            told.push_back(EMP.EMPLEADO.clip() + (ok ? "" : " refused"));
            rt::append_trace_line("put " + EMP.EMPLEADO.clip() + (ok ? "" : " refused"));
            return true;
        });
    };
    const auto names = [&] {
        return testkit::query_value(
            "SELECT STRING_AGG(EMPLEADO || '=' || NOMBRE, ',' ORDER BY EMPLEADO) FROM EMP WHERE "
            "EMPLEADO LIKE 'C%'",
            db());
    };
    const std::size_t from = trace().size();
    change("C1", "UNO");
    rt::append_trace_line("between");
    change("C2", "DOS");
    change("C3", "TRES");
    const long long before = c.statements_sent();
    held.send();
    EXPECT_EQ(c.statements_sent() - before, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"C1", "C2", "C3"}));
    std::vector<std::string> lines = trace();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end()),
              (std::vector<std::string>{"put C1", "between", "put C2", "put C3"}));
    EXPECT_EQ(names(), "C1=UNO,C2=DOS,C3=TRES");

    // One refused: the others stand, each written alone.
    ASSERT_TRUE(testkit::refuse_writes("EMP", "UPDATE", "no se escribe", "NEW.EMPLEADO = 'C2'"));
    told.clear();
    change("C1", "ONE");
    change("C2", "TWO");
    change("C3", "THREE");
    held.send();
    EXPECT_EQ(told, (std::vector<std::string>{"C1", "C2 refused", "C3"}));
    EXPECT_EQ(names(), "C1=ONE,C2=DOS,C3=THREE");
    ASSERT_TRUE(testkit::allow_writes("EMP"));

    // One gone before its turn: told not found, the others stand.
    told.clear();
    change("C1", "UN");
    change("C3", "TROIS");
    held.let_statements_pass(true);
    ASSERT_TRUE(db().exec("DELETE FROM EMP WHERE EMPLEADO = 'C3'"));
    held.let_statements_pass(false);
    held.send();
    EXPECT_EQ(told, (std::vector<std::string>{"C1", "C3 refused"}));
    EXPECT_EQ(names(), "C1=UN,C2=DOS");

    // The same row twice: the first change goes before the second is held.
    told.clear();
    change("C1", "A");
    change("C1", "B");
    EXPECT_EQ(told, (std::vector<std::string>{"C1"}));
    held.send();
    EXPECT_EQ(told, (std::vector<std::string>{"C1", "C1"}));
    EXPECT_EQ(names(), "C1=B,C2=DOS");
}

// Held rows let statements that do not name their table go by (a read of another table
// cannot see them), and go before one that does, in any case of its letters, or before one
// whose text the driver does not give (a commit among them).
TEST_F(ServerTest, HeldRowsWaitWhileStatementsOfOtherTablesGoBy) {
    rt::Connection& c = rt::thread_connection();
    rt::HeldRows held(EMP);
    held.let_other_tables_pass(true);
    struct Case {
        const char* statement;  // empty: a transaction begun and committed
        bool sends;
    } cases[] = {
        {"SELECT COUNT(*) FROM MUAR", false},
        {"SELECT COUNT(*) FROM MCH WHERE 1 = 0", false},
        {"select count(*) from emp", true},
        {"SELECT COUNT(*) FROM MUAR WHERE EXISTS (SELECT 1 FROM Emp)", true},
        {"", true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        for (int i = 0; i < 2; ++i) {
            EMP.clear();
            EMP.EMPLEADO = "P" + std::to_string(++n);
            held.hold(EMP.snapshot(), [](bool ok) { return ok; });
        }
        const long long before = c.statements_sent();
        if (*k.statement) {
            ASSERT_TRUE(c.exec(k.statement)) << rt::driver_message();
        } else {
            ASSERT_TRUE(c.begin()) << rt::driver_message();
            ASSERT_TRUE(c.commit()) << rt::driver_message();
        }
        // The statement alone, or the held rows' one statement before it.
        const long long sent = c.statements_sent() - before;
        if (k.sends) {
            EXPECT_GE(sent, 2);
        } else {
            EXPECT_EQ(sent, 1);
        }
        // Whatever waited goes before the count, which names the table.
        EXPECT_EQ(count("EMPLEADO LIKE 'P%'"), n);
    }
}

// Rows of two tables held at once: a statement of a third table leaves both waiting, one that
// names either sends both, each table's rows in one statement, each row told in its place
// among the other table's rows and the trace lines.
TEST_F(ServerTest, HeldRowsOfTwoTablesGoTogetherBeforeAStatementOfEither) {
    rt::Connection& c = rt::thread_connection();
    rt::OpenedHere m(MUAR);
    std::vector<std::string> told;
    rt::HeldRows held(EMP, MUAR);
    held.let_other_tables_pass(true);
    const auto employee = [&](const std::string& code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        held.hold(EMP, EMP.snapshot(), [&](bool ok) {
            told.push_back(EMP.EMPLEADO.clip() + (ok ? "" : " refused"));
            return ok;
        });
    };
    const auto detail = [&](const std::string& sequence) {
        MUAR.clear();
        MUAR.SECUENCIA_DET = sequence;
        held.hold(MUAR, MUAR.snapshot(), [&](bool ok) {
            told.push_back("detail " + MUAR.SECUENCIA_DET.clip() + (ok ? "" : " refused"));
            rt::append_trace_line("added detail " + MUAR.SECUENCIA_DET.clip());
            return ok;
        });
    };
    const std::size_t from = trace().size();
    employee("D1");
    detail("1");
    rt::append_trace_line("between");
    employee("D2");
    detail("2");
    const long long before = c.statements_sent();
    ASSERT_TRUE(c.exec("SELECT COUNT(*) FROM MCH")) << rt::driver_message();
    EXPECT_EQ(c.statements_sent() - before, 1);
    EXPECT_TRUE(told.empty());
    // Named by its detail table only: the employees go too, one insert for each table.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUAR", db()), "2");
    EXPECT_EQ(told, (std::vector<std::string>{"D1", "detail 1", "D2", "detail 2"}));
    EXPECT_EQ(count("EMPLEADO LIKE 'D%'"), 2);
    const std::vector<std::string> lines = trace();
    ASSERT_EQ(lines.size() - from, 3u);
    EXPECT_EQ(lines[from], "added detail 1");
    EXPECT_EQ(lines[from + 1], "between");
    EXPECT_EQ(lines[from + 2], "added detail 2");

    // A refused row of one table: its rows go one by one, the other's together, each told in
    // its place; the stop drops what was held after the refused one.
    ASSERT_TRUE(
        testkit::refuse_writes("MUAR", "INSERT", "no se escribe", "NEW.SECUENCIA_DET = '4'"));
    told.clear();
    detail("3");
    employee("D3");
    detail("4");
    employee("D4");
    held.send();
    EXPECT_EQ(told, (std::vector<std::string>{"detail 3", "D3", "detail 4 refused"}));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUAR", db()), "3");
    ASSERT_TRUE(testkit::allow_writes("MUAR"));
}

TEST(HeldRowsNames, AStatementNamesTheTableInAnyCaseAndInsideALongerWord) {
    const struct {
        const char* statement;
        bool names;
    } cases[] = {
        {"SELECT * FROM MLQ WHERE 1 = 1", true}, {"select * from mlq", true},
        {"SELECT MAX(CNSMLQ) FROM WDUM", true},  // errs towards yes
        {"SELECT * FROM MEFT", false},           {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::names_table(c.statement, "MLQ"), c.names) << c.statement;
}

// A caller that holds the thread's trace lines back writes them later, in their order; its
// own lines go out at once, and a line it declines is written as ever.
TEST(TraceHook, HeldLinesAreWrittenLaterInTheirOrder) {
    testkit::TempDir dir;
    const std::string path = dir.path() + "/t.txt";
    rt::set_trace_path(path);
    std::vector<std::string> held;
    rt::set_before_trace_line([&](std::string_view line) {
        if (line == "free") return false;
        held.emplace_back(line);
        rt::append_trace_line("own");
        return true;
    });
    rt::append_trace_line("first");
    rt::append_trace_line("free");
    rt::append_trace_line("second");
    rt::set_before_trace_line(nullptr);
    for (const std::string& line : held) rt::append_trace_line(line);
    rt::append_trace_line("after");
    rt::set_trace_path("");
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "own\nfree\nown\nfirst\nsecond\nafter\n");
}

// Whether the server has a database of the name, asked through a connection of its own.
bool server_has_database(const std::string& name) {
    rt::Connection c;
    if (!c.open(testkit::server_database())) return false;
    return testkit::query_value("SELECT COUNT(*) FROM pg_database WHERE datname = '" + name + "'",
                                c) == "1";
}

// The kit makes and drops the tests' databases through a session its process keeps from
// test to test: a child the test forks, ending as a program ends (its exit handlers run),
// leaves that session to the parent, which goes on making and dropping databases with it.
TEST(ServerKit, AForkedChildsEndLeavesTheKitsSessionToTheParent) {
    if (testkit::server_database().empty()) GTEST_SKIP() << "NOMINA_TEST_PG names no server";
    testkit::TempDir dir;
    const std::vector<std::string> steps = {testkit::statement_step("SELECT 1")};
    for (int round = 0; round < 2; ++round) {
        std::string name;
        const std::string made = testkit::made_test_database(dir.file("n.db"), name, "", steps);
        ASSERT_FALSE(made.empty()) << "round " << round << ": " << rt::driver_message();
        ASSERT_TRUE(server_has_database(name)) << name;
        testkit::drop_test_database(name);
        EXPECT_FALSE(server_has_database(name)) << name;
        if (round == 0) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) std::exit(0);
            int status = -1;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
}

}  // namespace
