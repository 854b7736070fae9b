// nomina on a PostgreSQL server (NOMINA_TEST_PG names it; skipped otherwise): the demo
// fortnight gives what it gives on an SQLite file, two payroll processes over disjoint
// ranges of the same period, at once, give the rows of one run over everybody, and an
// employee whose transaction is undone by a deadlock is computed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The trace of a server database goes to the current folder unless told otherwise: to a
// temporary one here.
Outcome nomina_server_payroll_test(const std::string& args) {
    static const testkit::TempDir traces;
    return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + traces.file("trace.txt") +
                                " " + args);
}

class ServerPayroll : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testkit::server_database().empty()) GTEST_SKIP() << "NOMINA_TEST_PG names no server";
    }
    void TearDown() override {
        for (const auto& [schema, conninfo] : made_) {
            if (rt::process_connection().open(conninfo)) testkit::drop_test_database(schema);
        }
    }
    // A new, empty database on the server (a schema of its own): the --db argument.
    std::string server_db() {
        std::string schema;
        const std::string conninfo = testkit::open_test_database("", schema);
        EXPECT_FALSE(conninfo.empty()) << rt::driver_message();
        rt::process_connection().close();
        made_.push_back({schema, conninfo});
        return testkit::shell_word(conninfo);
    }
    static Outcome payroll(const std::string& db, const std::string& extra = {}) {
        return nomina_server_payroll_test("payroll --db " + db +
                                          " --ano 2026 --mes 12 --periodo 1 " + extra);
    }
    // Every row the period's run wrote, without the row ids the database gives (their
    // order depends on who wrote first), in one order.
    static std::vector<std::string> results(const std::string& conninfo) {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo)) << rt::driver_message();
        std::vector<std::string> out;
        for (const char* sql :
             {"SELECT EMPLEADO, CONCEPTO, F_LIQ, HORAS, VALOR, BASE, CCOSTO, CANTIDAD, SALDO_P, "
              "N_PRESTAMO, FECHA_INICIO, FECHA_FINAL, DIAS, PORCENTAJE FROM MLQ WHERE ANO = "
              "'2026' AND MES = '12' AND PERIODO = '1'",
              "SELECT EMPLEADO, MENSAJE FROM MGL"}) {
            for (const testkit::Row& r : testkit::query(sql, c)) {
                std::string line;
                for (const testkit::Cell& cell : r) line += cell.str() + "|";
                out.push_back(line);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::pair<std::string, std::string>> made_;
};

TEST_F(ServerPayroll, TheDemoFortnightPaysWhatItPaysOnSqlite) {
    testkit::TempDir dir;
    const std::string file = dir.file("n.db");
    const std::string server = server_db();
    for (const std::string& db : {file, server}) {
        Outcome demo = nomina_server_payroll_test("demo --db " + db);
        ASSERT_EQ(demo.status, 0) << demo.out;
    }
    Outcome on_file = payroll(file, "--json 2>/dev/null");
    Outcome on_server = payroll(server, "--json 2>/dev/null");
    ASSERT_EQ(on_file.status, 0) << on_file.out;
    ASSERT_EQ(on_server.status, 0) << on_server.out;
    // Earnings, deductions and net pay of every employee and the totals, to the peso.
    EXPECT_NE(on_file.out.find("\"neto\": "), std::string::npos) << on_file.out;
    EXPECT_EQ(on_server.out, on_file.out);
}

TEST_F(ServerPayroll, TwoProcessesOverDisjointRangesWriteWhatOneRunOverAllWrites) {
    const std::string whole = server_db();
    const std::string split = server_db();
    for (const std::string& db : {whole, split}) {
        Outcome demo = nomina_server_payroll_test("demo --db " + db + " --employees 60");
        ASSERT_EQ(demo.status, 0) << demo.out;
    }
    Outcome one = payroll(whole);
    ASSERT_EQ(one.status, 0) << one.out;
    // The demo's employees are in cost centres 100 and 200: the two ranges cover them all.
    Outcome first, second;
    std::thread a([&] { first = payroll(split, "--clasificacion Ccosto --from 000 --to 199"); });
    std::thread b([&] { second = payroll(split, "--clasificacion Ccosto --from 200 --to 999"); });
    a.join();
    b.join();
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;

    const std::vector<std::string> expected = results(made_[0].second);
    EXPECT_GT(expected.size(), 60u);
    EXPECT_EQ(results(made_[1].second), expected);
    // The consecutive numbers handed out while both ran stay unique, and none is lost.
    rt::Connection c;
    ASSERT_TRUE(c.open(made_[1].second));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) - COUNT(DISTINCT CNSMLQ) FROM MLQ", c), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM EMP WHERE CCOSTO NOT BETWEEN '000' AND "
                                   "'199' AND CCOSTO NOT BETWEEN '200' AND '999'",
                                   c),
              "0");
}

// A line the server refuses is a failure the shared libraries' writer counts: named on the
// screen with the employee and the concept, in the office's words and the server's own, once.
TEST_F(ServerPayroll, ALineTheServerRefusesIsNamedOnTheScreen) {
    const std::string db = server_db();
    ASSERT_EQ(nomina_server_payroll_test("demo --db " + db).status, 0);
    {
        rt::Connection admin;
        ASSERT_TRUE(admin.open(made_.back().second)) << rt::driver_message();
        ASSERT_TRUE(
            admin.exec("CREATE FUNCTION refuse_line() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF NEW.empleado = 'E001' AND NEW.concepto = '0020' THEN "
                       "RAISE EXCEPTION 'la base no admite la línea'; END IF; RETURN NEW; END $$; "
                       "CREATE TRIGGER refuse_line BEFORE INSERT ON mlq FOR EACH ROW EXECUTE "
                       "FUNCTION refuse_line()"))
            << rt::driver_message();
    }
    const Outcome run = payroll(db);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Fallas reportadas: 1 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  otras fallas de la liquidación: 1\n"), std::string::npos) << run.out;
    const std::string named =
        "nomina: empleado E001, concepto 0020, 01/12/2026: no se grabó la línea del concepto "
        "0020 de $ 124.548: error de la base de datos (la base no admite la línea)\n";
    const std::size_t at = run.out.find(named);
    EXPECT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(named, at + 1), std::string::npos) << run.out;
}

TEST_F(ServerPayroll, AnEmployeeUndoneByADeadlockIsComputedAgain) {
    struct Case {
        int deadlocks;  // attempts of E003 whose movement lines meet a forced deadlock
        bool computed;  // E003 computed in the end
    } cases[] = {{2, true}, {3, false}};
    const std::string calm = server_db();
    ASSERT_EQ(nomina_server_payroll_test("demo --db " + calm).status, 0);
    ASSERT_EQ(payroll(calm).status, 0);
    const std::vector<std::string> expected = results(made_[0].second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deadlocks);
        const std::string db = server_db();
        ASSERT_EQ(nomina_server_payroll_test("demo --db " + db).status, 0);
        {
            rt::Connection admin;
            ASSERT_TRUE(admin.open(made_.back().second)) << rt::driver_message();
            // Sequences are not undone with the transaction: one holds the transaction of the
            // last attempt seen, the other counts the attempts. Every line of E003 in a
            // counted attempt fails, however many of them the attempt writes after the first.
            ASSERT_TRUE(admin.exec(
                "CREATE SEQUENCE last_attempt MINVALUE 0 START 0; "
                "SELECT setval('last_attempt', 0, true); "
                "CREATE SEQUENCE forced_deadlocks MINVALUE 0 START 0; "
                "SELECT setval('forced_deadlocks', 0, true); "
                "CREATE FUNCTION force_deadlock() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.empleado = 'E003' THEN "
                "IF (SELECT last_value FROM last_attempt) <> txid_current() THEN "
                "PERFORM setval('last_attempt', txid_current()); "
                "PERFORM setval('forced_deadlocks', (SELECT last_value FROM forced_deadlocks) + "
                "1); "
                "END IF; "
                "IF (SELECT last_value FROM forced_deadlocks) <= " +
                std::to_string(c.deadlocks) +
                " THEN RAISE EXCEPTION 'forced deadlock' USING ERRCODE = '40P01'; END IF; "
                "END IF; RETURN NEW; END $$; "
                "CREATE TRIGGER force_deadlock BEFORE INSERT ON mlq FOR EACH ROW EXECUTE "
                "FUNCTION force_deadlock()"))
                << rt::driver_message();
        }
        Outcome run = payroll(db);
        std::vector<std::string> got = results(made_.back().second);
        if (c.computed) {
            // The attempts undone leave nothing behind, not even a failure.
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(got, expected);
        } else {
            EXPECT_NE(run.status, 0) << run.out;
            EXPECT_NE(run.out.find("E003"), std::string::npos) << run.out;
            std::vector<std::string> others;
            for (const std::string& line : expected)
                if (line.rfind("E003|", 0) != 0) others.push_back(line);
            EXPECT_EQ(got, others);
        }
    }
}

}  // namespace
