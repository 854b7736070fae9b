// The rows a payroll run writes, to the last column, for the demo company and a generated
// one: the movement (MLQ) and the parameters the run records (VSV) equal the rows kept in
// host/tests/golden/, which were written by the run before its speed-ups. On an SQLite file
// and, when NOMINA_TEST_PG names a server, on the server too; and two and four processes
// over disjoint ranges write the movement one run over everybody writes.
//
// NOMINA_WRITE_GOLDEN=1 rewrites the kept rows from the SQLite run (for a change that is
// meant to move the figures: the diff of the files shows what moved).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

Outcome nomina_movement_equality_test(const std::string& args) {
    static const testkit::TempDir traces;
    return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + traces.file("trace.txt") +
                                " " + args);
}

// Every row of the table, without its row id (the database gives it, in the order the
// writers came), each row one line of its cells, the lines sorted.
std::vector<std::string> rows_of(rt::Connection& c, const std::string& table) {
    std::vector<std::string> out;
    for (const testkit::Row& r : testkit::query("SELECT * FROM " + table, c)) {
        std::string line = table;
        // The id is the table's first column.
        for (std::size_t i = 1; i < r.size(); ++i) line += "|" + r[i].str();
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The movement, and with `parameters` the named parameters too.
std::vector<std::string> written(const std::string& db, bool parameters = true) {
    rt::Connection c;
    EXPECT_TRUE(c.open(db)) << rt::driver_message();
    std::vector<std::string> out = rows_of(c, "MLQ");
    if (!parameters) return out;
    std::vector<std::string> vsv = rows_of(c, "VSV");
    out.insert(out.end(), vsv.begin(), vsv.end());
    return out;
}

// The rows only one side holds, "-" for the first and "+" for the second; "" when equal.
std::string difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> only_a, only_b;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only_a));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(only_b));
    std::string out;
    for (const std::string& r : only_a) out += "- " + r + "\n";
    for (const std::string& r : only_b) out += "+ " + r + "\n";
    return out;
}

std::string golden_path(const std::string& name) {
    return std::string(NOMINA_GOLDEN_DIR) + "/" + name;
}

void expect_golden(const std::vector<std::string>& rows, const std::string& name) {
    const char* write = std::getenv("NOMINA_WRITE_GOLDEN");
    if (write && std::string(write) == "1" && testkit::server_database().empty()) {
        std::ofstream f(golden_path(name));
        for (const std::string& r : rows) f << r << "\n";
        return;
    }
    const std::vector<std::string> kept = testkit::read_lines(golden_path(name));
    ASSERT_FALSE(kept.empty()) << golden_path(name);
    EXPECT_EQ(difference(rows, kept), "") << name;
}

class MovementEquality : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const auto& [schema, conninfo] : made_) {
            if (rt::process_connection().open(conninfo)) testkit::drop_test_database(schema);
        }
    }
    // A new database: a file here, or a schema of its own on the test server.
    std::string new_db(const std::string& name) {
        if (testkit::server_database().empty()) return dir_.file(name);
        std::string schema;
        const std::string conninfo = testkit::open_test_database("", schema);
        EXPECT_FALSE(conninfo.empty()) << rt::driver_message();
        rt::process_connection().close();
        made_.push_back({schema, conninfo});
        return conninfo;
    }
    static Outcome make(const std::string& db, long employees) {
        return nomina_movement_equality_test(
            "demo --db " + testkit::shell_word(db) +
            (employees > 0 ? " --employees " + std::to_string(employees) : ""));
    }
    static Outcome payroll(const std::string& db, const std::string& extra = {}) {
        // The rows carry the user who ran the payroll: one name whoever runs the tests.
        return nomina_movement_equality_test("--user NOMINA payroll --db " +
                                             testkit::shell_word(db) +
                                             " --ano 2026 --mes 12 --periodo 1 " + extra + " 2>&1");
    }
    testkit::TempDir dir_;
    std::vector<std::pair<std::string, std::string>> made_;
};

TEST_F(MovementEquality, TheDemoAndAGeneratedCompanyWriteTheKeptRows) {
    for (const auto& [employees, name] : std::vector<std::pair<long, std::string>>{
             {0, "movement-demo.txt"}, {60, "movement-generated-60.txt"}}) {
        const std::string db = new_db("m" + std::to_string(employees) + ".db");
        Outcome made = make(db, employees);
        ASSERT_EQ(made.status, 0) << made.out;
        Outcome run = payroll(db);
        ASSERT_EQ(run.status, 0) << run.out;
        expect_golden(written(db), name);
    }
}

TEST_F(MovementEquality, TwoAndFourProcessesOverDisjointRangesWriteWhatOneRunWrites) {
    const std::string whole = new_db("whole.db");
    ASSERT_EQ(make(whole, 60).status, 0);
    Outcome one = payroll(whole);
    ASSERT_EQ(one.status, 0) << one.out;
    // The movement only: processes that create the same named parameter at once are kept
    // to one row by the parameters' own unique key, not by the run.
    const std::vector<std::string> expected = written(whole, false);
    ASSERT_GT(expected.size(), 60u);
    // The generated employees are in cost centres 100 and 200, and in four trades.
    const std::vector<std::vector<std::string>> splits = {
        {"--clasificacion Ccosto --from 000 --to 199",
         "--clasificacion Ccosto --from 200 --to 999"},
        {"--clasificacion Oficio --from ANA --to ANA", "--clasificacion Oficio --from AUX --to AUX",
         "--clasificacion Oficio --from GER --to GER",
         "--clasificacion Oficio --from VEN --to VEN"}};
    for (const std::vector<std::string>& ranges : splits) {
        const std::string split = new_db("split" + std::to_string(ranges.size()) + ".db");
        ASSERT_EQ(make(split, 60).status, 0);
        std::vector<Outcome> outcomes(ranges.size());
        std::vector<std::thread> runs;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            runs.emplace_back([&, i] { outcomes[i] = payroll(split, ranges[i]); });
        }
        for (std::thread& t : runs) t.join();
        for (const Outcome& o : outcomes) ASSERT_EQ(o.status, 0) << o.out;
        EXPECT_EQ(difference(written(split, false), expected), "") << ranges.size() << " processes";
        rt::Connection c;
        ASSERT_TRUE(c.open(split));
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) - COUNT(DISTINCT CNSMLQ) FROM MLQ", c),
                  "0");
    }
}

}  // namespace
