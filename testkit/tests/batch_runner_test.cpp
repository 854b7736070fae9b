// The batch runner: each test's result is its own, whatever the others in its process do.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A missing file gives an empty string, so result can read the output of a test that was left out.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Result {
    bool ran = false;
    bool passed = false;
    std::string out;
};

// A test calls run first, then reads the files it left with result; the folder is the test's own.
class BatchRunner : public ::testing::Test {
  protected:
    // Runs the sample's `tests` as one batch with a limit of `seconds` a test.
    int run(const std::string& tests, int seconds = 10, const std::string& env = "") {
        // `env` stands in front of the program as shell assignments, so its quotes are the shell's
        // and its variables hold for this command only.
        const std::string command = env + " " NOMINA_TEST_BATCH_BIN " " + dir_ + "/r " +
                                    std::to_string(seconds) + " " NOMINA_BATCH_SAMPLE_BIN " -- " +
                                    tests + " 2>&1";
        runner_out_.clear();
        FILE* p = popen(command.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) runner_out_.append(buf, n);
        // pclose gives a wait status, not an exit code. A runner ended by a signal gives -1, as a
        // failed popen does, so neither passes for the 0 the tests expect.
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // `k` is the test's place in the list given to run, counted from 1: after "Sample.Passes
    // Sample.Fails", result(2) is Sample.Fails. A failed test has its .out file but no .pass file.
    Result result(int k) const {
        Result r;
        const std::string stem = dir_ + "/r/" + std::to_string(k);
        r.ran = std::filesystem::exists(stem + ".out");
        r.passed = std::filesystem::exists(stem + ".pass");
        r.out = read_file(stem + ".out");
        return r;
    }

    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/nomina-batch-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string dir_;
    std::string runner_out_;
};

TEST_F(BatchRunner, EachTestGetsItsOwnVerdictAndOutput) {
    // The runner ends with 0 although Sample.Fails fails: the verdicts are in the files, not in
    // its exit status.
    EXPECT_EQ(run("Sample.Passes Sample.Fails Sample.Skips Sample.PassesLast"), 0) << runner_out_;
    struct Case {
        int k;
        bool passed;
        const char* holds;
    };
    const Case cases[] = {
        {1, true, "[       OK ] Sample.Passes"},
        {2, false, "this test always fails"},
        {3, true, "[  SKIPPED ] Sample.Skips"},
        {4, true, "[       OK ] Sample.PassesLast"},
    };
    for (const Case& c : cases) {
        const Result r = result(c.k);
        EXPECT_TRUE(r.ran) << c.k;
        EXPECT_EQ(r.passed, c.passed) << c.k << "\n" << r.out;
        EXPECT_NE(r.out.find(c.holds), std::string::npos) << c.k << "\n" << r.out;
    }
    // A test's output holds its own lines, not its neighbours'.
    EXPECT_EQ(result(1).out.find("Sample.Fails"), std::string::npos) << result(1).out;
    // The space matches the result line, where the time follows the name, and keeps
    // Sample.PassesLast from matching.
    EXPECT_EQ(result(2).out.find("Sample.Passes "), std::string::npos) << result(2).out;
}

TEST_F(BatchRunner, AFailureAfterOtherTestsIsJudgedAlone) {
    // Sample.Passes raises the sample's counter to 1, so in a shared process the second test finds
    // 1 where it expects 0; alone it finds 0 and passes. Its output must hold both the first
    // failure and the note on the second run.
    EXPECT_EQ(run("Sample.Passes Sample.FailsAfterAnotherInItsProcess"), 0) << runner_out_;
    const Result r = result(2);
    EXPECT_TRUE(r.passed) << r.out;
    EXPECT_NE(r.out.find("state left by an earlier test"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("alone it passes"), std::string::npos) << r.out;
}

TEST_F(BatchRunner, ACrashOrATimeLimitFailsThatTestAndTheRestRunOn) {
    // The sample sleeps 30 seconds against this limit of 2. Sample.PassesLast comes after both bad
    // endings to show that the batch goes on.
    EXPECT_EQ(run("Sample.Passes Sample.Crashes Sample.RunsPastItsLimit Sample.PassesLast", 2), 0)
        << runner_out_;
    EXPECT_TRUE(result(1).passed);
    const Result crashed = result(2);
    EXPECT_FALSE(crashed.passed);
    EXPECT_NE(crashed.out.find("during this test"), std::string::npos) << crashed.out;
    const Result slow = result(3);
    EXPECT_FALSE(slow.passed);
    EXPECT_NE(slow.out.find("ran past its limit"), std::string::npos) << slow.out;
    EXPECT_TRUE(result(4).passed) << result(4).out;
}

TEST_F(BatchRunner, TestsLeftOutHaveNoResult) {
    struct Case {
        const char* env;
        bool second_runs;
    };
    // Sample.Fails is the second test, so `ran` alone tells whether it was chosen. The cases that
    // leave it out come first: all of them share one results folder, where a 2.out from an earlier
    // case could be taken for theirs.
    const Case cases[] = {
        {"NOMINA_TEST_SKIP='*.Fails'", false},
        // The server pass runs only the tests labelled engine, never those marked as never
        // choosing it; the SQLite pass runs them all.
        {"NOMINA_TEST_ENGINE='Sample.Passes' NOMINA_TEST_ONLY_ENGINE=1", false},
        {"NOMINA_TEST_ENGINE='Sample.*' NOMINA_TEST_NO_ENGINE='Sample.Fails' "
         "NOMINA_TEST_ONLY_ENGINE=1",
         false},
        {"NOMINA_TEST_SKIP='*.Crashes' NOMINA_TEST_ENGINE='Sample.P*:Sample.F?ils' "
         "NOMINA_TEST_ONLY_ENGINE=1",
         true},
        {"NOMINA_TEST_ENGINE='Sample.Passes'", true},
        {"NOMINA_TEST_NO_ENGINE='Sample.Fails'", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run("Sample.Passes Sample.Fails", 10, c.env), 0) << c.env << "\n" << runner_out_;
        EXPECT_TRUE(result(1).passed) << c.env;
        EXPECT_EQ(result(2).ran, c.second_runs) << c.env;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit fails the program after its tests passed: the test that leaks
// fails, found by running each alone.
TEST_F(BatchRunner, TheTestThatLeaksFails) {
    EXPECT_EQ(run("Sample.Passes Leaky.LosesMemory"), 0) << runner_out_;
    EXPECT_TRUE(result(1).passed) << result(1).out;
    const Result leak = result(2);
    EXPECT_FALSE(leak.passed);
    EXPECT_NE(leak.out.find("LeakSanitizer"), std::string::npos) << leak.out;
}
#endif

}  // namespace
