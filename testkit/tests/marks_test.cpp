// The marks of the tests that never choose the engine (NO_ENGINE of gtest_discover_tests):
// the kit fails a marked test that chooses it, in either pass, and the registration labels
// the marked tests and the batches of them alone for the server pass to leave out. The label
// engine (ENGINE): the kit fails a test that reaches the engine without it, naming the test
// and what to add, and the registration gives it to the tests and batches the server pass runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Output {
    int status = -1;
    std::string out;
};

Output run(const std::string& command) {
    Output o;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return o;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
    const int st = pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return o;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Marks, AMarkedTestThatChoosesTheEngineFails) {
    // A server no test reaches: the mark's check comes before any connection.
    const std::string server = "NOMINA_TEST_PG='host=/nonexistent/nomina-marks dbname=none' ";
    struct Case {
        std::string env;
        int status;
        std::vector<std::string> holds;
    };
    const Case cases[] = {
        // The SQLite pass: a marked test on a file passes; one through DbTest fails.
        {"NOMINA_TEST_NO_ENGINE='OpensAFile.*:ChoosesTheEngine.*'",
         1,
         {"[       OK ] OpensAFile.ByItsPath", "[       OK ] OpensAFile.AndReadsItBack",
          "ChoosesTheEngine.ThroughDbTest chooses the engine of the test database",
          "[  FAILED  ] ChoosesTheEngine.ThroughDbTest"}},
        // With a server named, as the server pass runs, the mark fails it all the same.
        {server + "NOMINA_TEST_NO_ENGINE='ChoosesTheEngine.ThroughDbTest'",
         1,
         {"ChoosesTheEngine.ThroughDbTest chooses the engine of the test database"}},
        // A suite's setting up that chooses the engine fails its marked test.
        {"NOMINA_TEST_NO_ENGINE='Shares?Database.Reads'",
         1,
         {"SharesADatabase.Reads chooses the engine of the test database"}},
        // Unmarked, every test passes; marks on the files' tests alone hold.
        {"", 0, {"[  PASSED  ] 4 tests"}},
        {"NOMINA_TEST_NO_ENGINE='OpensAFile.*'", 0, {"[  PASSED  ] 4 tests"}},
    };
    for (const Case& c : cases) {
        const Output o = run("env -u NOMINA_TEST_PG -u NOMINA_TEST_NO_ENGINE " + c.env +
                             " " NOMINA_MARK_SAMPLE_BIN);
        EXPECT_EQ(o.status, c.status) << c.env << "\n" << o.out;
        for (const std::string& part : c.holds)
            EXPECT_TRUE(has(o.out, part)) << c.env << "\n" << o.out;
    }
}

// The CTest tests the registration writes for the sample, in batches of two, with the
// files' tests marked: the first batch holds them alone.
TEST(Marks, TheRegistrationLabelsTheMarkedTestsAndTheirBatches) {
    char tmpl[] = "/tmp/nomina-marks-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const Output made = run(std::string(NOMINA_CMAKE) +
                            " -D TARGET=mark_sample -D TEST_EXECUTABLE=" NOMINA_MARK_SAMPLE_BIN
                            " -D TEST_WORKING_DIR=" +
                            dir +
                            " -D TEST_DISCOVERY_TIMEOUT=60"
                            " -D 'TEST_PROPERTIES=LABELS;kit;TIMEOUT;60' -D CTEST_FILE=" +
                            dir + "/tests.cmake -D RUNNER=/bin/true -D RESULTS_DIR=" + dir +
                            "/results -D BATCH_SIZE=2 -D BATCH_DEFAULT=1"
                            " -D 'NO_ENGINE=OpensAFile.*' -P " NOMINA_DISCOVER_BATCHES);
    ASSERT_EQ(made.status, 0) << made.out;
    std::ofstream(dir + "/CTestTestfile.cmake") << "include(tests.cmake)\n";
    const auto listed = [&dir](const std::string& labels) {
        return run("NOMINA_TEST_BATCH=1 " + std::string(NOMINA_CTEST) + " --test-dir " + dir +
                   " -N " + labels)
            .out;
    };
    const std::string marked = listed("-L '^noengine$'");
    EXPECT_TRUE(has(marked, "Total Tests: 3")) << marked;
    for (const char* name :
         {"mark_sample_batch_1", "OpensAFile.ByItsPath", "OpensAFile.AndReadsItBack"})
        EXPECT_TRUE(has(marked, name)) << name << "\n" << marked;
    const std::string rest = listed("-LE '^noengine$'");
    EXPECT_TRUE(has(rest, "Total Tests: 3")) << rest;
    for (const char* name :
         {"mark_sample_batch_2", "ChoosesTheEngine.ThroughDbTest", "SharesADatabase.Reads"})
        EXPECT_TRUE(has(rest, name)) << name << "\n" << rest;
    // The program's own label stays on every test, and every one gets the patterns.
    EXPECT_TRUE(has(listed("-L '^kit$'"), "Total Tests: 6"));
    const std::string json = run("NOMINA_TEST_BATCH=1 " + std::string(NOMINA_CTEST) +
                                 " --test-dir " + dir + " --show-only=json-v1")
                                 .out;
    std::size_t with_marks = 0;
    for (std::size_t at = json.find("NOMINA_TEST_NO_ENGINE=OpensAFile.*"); at != std::string::npos;
         at = json.find("NOMINA_TEST_NO_ENGINE=OpensAFile.*", at + 1))
        ++with_marks;
    EXPECT_EQ(with_marks, 6u) << json;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(EngineLabel, ATestThatReachesTheEngineUnlabelledFailsNamingWhatToAdd) {
    const std::string told =
        "it is not labelled engine, and the server pass runs only the "
        "tests labelled engine: add a pattern that matches it to ENGINE";
    struct Case {
        std::string env;
        int status;
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    const Case cases[] = {
        // Unlabelled: each way of reaching the engine fails its test, and says so.
        {"",
         1,
         {"ReachesTheEngine.AsksForTheServer asks for the server itself",
          "ReachesTheEngine.OnAThreadOfItsOwn opens a connection on a thread of its own",
          "ReachesTheEngine.RunsACommandOnIt runs a command on the test database",
          "ReachesTheEngine.TakesARunLock takes a run's lock",
          "AsksForTheServer.BeforeChoosingAnEngine asks for the server itself", told,
          "[       OK ] ReachesAFile.RunsACommandOnItsOwnFile",
          "[       OK ] ChoosesTheEngineOnly.AndReadsThroughItsConnection", "5 FAILED TESTS"},
         {}},
        // Labelled, they pass; a pattern labels only what it matches.
        {"NOMINA_TEST_ENGINE='ReachesTheEngine.*:AsksForTheServer.*'",
         0,
         {"[  PASSED  ] 6 tests", "[  SKIPPED ] AsksForTheServer.BeforeChoosingAnEngine"},
         {told}},
        {"NOMINA_TEST_ENGINE='ReachesTheEngine.A*:*.TakesARunLock'",
         1,
         {"[       OK ] ReachesTheEngine.AsksForTheServer",
          "[       OK ] ReachesTheEngine.TakesARunLock",
          "ReachesTheEngine.RunsACommandOnIt runs a command on the test database",
          "3 FAILED TESTS"},
         {}},
        // A test marked as never choosing the engine is told by the mark's own check.
        {"NOMINA_TEST_NO_ENGINE='ReachesAFile.*' "
         "NOMINA_TEST_ENGINE='ReachesTheEngine.*:AsksForTheServer.*'",
         0,
         {"[  PASSED  ] 6 tests"},
         {told}},
    };
    for (const Case& c : cases) {
        const Output o =
            run("env -u NOMINA_TEST_PG -u NOMINA_TEST_NO_ENGINE -u NOMINA_TEST_ENGINE "
                "-u NOMINA_TEST_ENGINE_REPORT " +
                c.env + " " NOMINA_ENGINE_SAMPLE_BIN);
        EXPECT_EQ(o.status, c.status) << c.env << "\n" << o.out;
        for (const std::string& part : c.holds)
            EXPECT_TRUE(has(o.out, part)) << c.env << ": " << part << "\n" << o.out;
        for (const std::string& part : c.lacks)
            EXPECT_FALSE(has(o.out, part)) << c.env << ": " << part << "\n" << o.out;
    }
}

// With NOMINA_TEST_ENGINE_REPORT naming a file, the tests to label are written there, one a
// line, and pass: how a program's tests are fitted to the rule at once.
TEST(EngineLabel, TheReportListsTheTestsToLabelInsteadOfFailing) {
    char tmpl[] = "/tmp/nomina-engine-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string report = dir + "/report.txt";
    const Output o =
        run("env -u NOMINA_TEST_PG -u NOMINA_TEST_NO_ENGINE -u NOMINA_TEST_ENGINE "
            "NOMINA_TEST_ENGINE_REPORT=" +
            report + " NOMINA_TEST_ENGINE='*.TakesARunLock' " NOMINA_ENGINE_SAMPLE_BIN);
    EXPECT_EQ(o.status, 0) << o.out;
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {
        "nomina_engine_sample ReachesTheEngine.AsksForTheServer: asks for the server itself",
        "nomina_engine_sample ReachesTheEngine.OnAThreadOfItsOwn: opens a connection on a thread "
        "of its own",
        "nomina_engine_sample ReachesTheEngine.RunsACommandOnIt: runs a command on the test "
        "database",
        "nomina_engine_sample AsksForTheServer.BeforeChoosingAnEngine: asks for the server itself",
    };
    EXPECT_EQ(lines, expected) << o.out;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The CTest tests the registration writes for the engine's sample, in batches of two: the
// label engine on the tests ENGINE matches and on each batch holding one, never on a test
// marked as never choosing the engine.
TEST(EngineLabel, TheRegistrationLabelsTheServerPassTestsAndTheirBatches) {
    char tmpl[] = "/tmp/nomina-engine-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const Output made = run(
        std::string(NOMINA_CMAKE) +
        " -D TARGET=engine_sample -D TEST_EXECUTABLE=" NOMINA_ENGINE_SAMPLE_BIN
        " -D TEST_WORKING_DIR=" +
        dir +
        " -D TEST_DISCOVERY_TIMEOUT=60 -D 'TEST_PROPERTIES=LABELS;kit;TIMEOUT;60' -D CTEST_FILE=" +
        dir + "/tests.cmake -D RUNNER=/bin/true -D RESULTS_DIR=" + dir +
        "/results -D BATCH_SIZE=2 -D BATCH_DEFAULT=1 -D 'NO_ENGINE=ReachesAFile.*'"
        " -D 'ENGINE=ReachesTheEngine.*;ReachesAFile.*;*.TakesARunLock' "
        "-P " NOMINA_DISCOVER_BATCHES);
    ASSERT_EQ(made.status, 0) << made.out;
    std::ofstream(dir + "/CTestTestfile.cmake") << "include(tests.cmake)\n";
    const auto listed = [&dir](const std::string& labels) {
        return run("NOMINA_TEST_BATCH=1 " + std::string(NOMINA_CTEST) + " --test-dir " + dir +
                   " -N " + labels)
            .out;
    };
    const std::string engine = listed("-L '^engine$'");
    EXPECT_TRUE(has(engine, "Total Tests: 6")) << engine;
    for (const char* name :
         {"engine_sample_batch_2", "engine_sample_batch_3", "ReachesTheEngine.AsksForTheServer",
          "ReachesTheEngine.OnAThreadOfItsOwn", "ReachesTheEngine.RunsACommandOnIt",
          "ReachesTheEngine.TakesARunLock"})
        EXPECT_TRUE(has(engine, name)) << name << "\n" << engine;
    const std::string rest = listed("-LE '^engine$'");
    EXPECT_TRUE(has(rest, "Total Tests: 5")) << rest;
    for (const char* name : {"engine_sample_batch_1", "ReachesAFile.RunsACommandOnItsOwnFile",
                             "ChoosesTheEngineOnly.AndReadsThroughItsConnection",
                             "engine_sample_batch_4", "AsksForTheServer.BeforeChoosingAnEngine"})
        EXPECT_TRUE(has(rest, name)) << name << "\n" << rest;
    // The marked test, with its batch, unmarked, as the fixture CTest runs it by.
    const std::string marked = listed("-L '^noengine$'");
    EXPECT_TRUE(has(marked, "Total Tests: 2")) << marked;
    EXPECT_TRUE(has(marked, "ReachesAFile.RunsACommandOnItsOwnFile")) << marked;
    EXPECT_TRUE(has(listed("-L '^kit$'"), "Total Tests: 11"));
    const std::string json = run("NOMINA_TEST_BATCH=1 " + std::string(NOMINA_CTEST) +
                                 " --test-dir " + dir + " --show-only=json-v1")
                                 .out;
    std::size_t with_labels = 0;
    const std::string patterns =
        "NOMINA_TEST_ENGINE=ReachesTheEngine.*:ReachesAFile.*:*.TakesARunLock";
    for (std::size_t at = json.find(patterns); at != std::string::npos;
         at = json.find(patterns, at + 1))
        ++with_labels;
    EXPECT_EQ(with_labels, 11u) << json;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
