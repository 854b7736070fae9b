// The trace a command writes when none is named: beside a database file, and for a server's
// database (no file to put it beside) one file per system user in the current folder, so that
// a trace another user of the same database made, which only he may write, never stops
// anyone's command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/rights_admin.h"
#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class SharedTrace : public OfficeCompanyTest {
  protected:
    SharedTrace() : OfficeCompanyTest("empresa.db") {}
};

TEST_P(SharedTrace, EachUserOfAServerDatabaseWritesATraceOfHisOwn) {
    ASSERT_EQ(nomina("init").status, 0);
    const std::string folder = dir_.file("oficina");
    std::filesystem::create_directory(folder);
    // The traces other users made there, which this one may not write.
    for (const char* other : {"nomina.trace.txt", "nomina.marta.trace.txt"}) {
        const std::string path = folder + "/" + other;
        std::ofstream(path) << "de otro usuario\n";
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    }
    const Outcome r =
        testkit::run_command("cd " + testkit::shell_word(folder) + " && " + NOMINA_BIN +
                             " export motivos-retiro --db " + db_ + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string own = GetParam() ? folder + "/nomina." + host::system_user() + ".trace.txt"
                                       : conninfo_ + ".trace.txt";
    EXPECT_NE(r.out.find("(traza: " + (GetParam() ? own.substr(folder.size() + 1) : own) + ")"),
              std::string::npos)
        << r.out;
    EXPECT_NE(testkit::read_file(own).find("export motivos-retiro"), std::string::npos);
    // The others' traces are as they were.
    EXPECT_EQ(testkit::read_file(folder + "/nomina.trace.txt"), "de otro usuario\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedTrace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
