// The files the office uploads or opens, written as a payroll office needs them: the run
// removes the partial files its killed runs left beside the file (by their name and dead
// process), never a live run's, and writes through a temporary of its own, so that a link
// planted under the file's name is replaced, never followed. On the engine of the test
// database, with December's real stages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// This host's name as the temporaries' names carry it.
std::string temporary_host() {
    char buf[256] = {};
    gethostname(buf, sizeof buf - 1);
    std::string out;
    for (const char* c = buf; *c; ++c)
        out += ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))
                   ? *c
                   : '_';
    return out.empty() ? "equipo" : out;
}

class TemporaryFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(
            dir_.file("month.db"), schema_, NOMINA_BIN,
            {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2", "self-assessment --ano 2026 --mes 12",
             "integrated-return --ano 2026 --mes 12"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args + " 2>&1");
    }

    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(TemporaryFiles, APilaRunRemovesWhatKilledRunsLeftAndNeverFollowsALink) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), host = temporary_host();
    const std::string file = dir_.file("pila-202612.txt");
    // A partial file of a killed run of an earlier build, one of this build's, and one of a
    // run that lives (the first process's).
    const std::vector<std::string> killed = {
        "pila-202612.txt." + dead + ".parcial",
        ".pila-202612.txt." + host + "-" + dead + ".abcdefgh.parcial"};
    const std::string live = ".pila-202612.txt." + host + "-1.abcdefgh.parcial";
    for (const std::string& n : killed) std::ofstream(dir_.file(n)) << "01 a medias\r\n";
    std::ofstream(dir_.file(live)) << "01 de otra corrida\r\n";
    std::ofstream(dir_.file("ajeno.txt")) << "ajeno\n";
    std::filesystem::create_symlink(dir_.file("ajeno.txt"), file);

    Outcome r = nomina(
        "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt "
        "--carpeta " +
        dir_.path());
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& n : killed) EXPECT_FALSE(std::filesystem::exists(dir_.file(n))) << n;
    EXPECT_TRUE(std::filesystem::exists(dir_.file(live)));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(testkit::read_file(dir_.file("ajeno.txt")), "ajeno\n");
    EXPECT_EQ(testkit::read_file(file).rfind("01", 0), 0u);
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 022, 0u);
    // Nothing of its own is left beside the file.
    long partial = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        partial += e.path().filename().string().find(".parcial") != std::string::npos;
    EXPECT_EQ(partial, 1);
}

}  // namespace
