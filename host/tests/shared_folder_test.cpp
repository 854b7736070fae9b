// An office's folder shared by its group: the database and the trace the first user makes in
// it take the folder's group with the group's write bit, so that another user of the group
// works on them; outside such a folder they keep the user's own modes. And the messages a
// command shows on the terminal carry a file's control characters escaped, never raw.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/testkit.h"

// Its helpers named apart: the tests of a program build in one unit.
namespace shared_folder {
namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct stat status_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(SharedFolder, TheFirstUsersDatabaseAndTraceAreTheGroupsToWriteToo) {
    const struct passwd* other = getpwnam("nobody");
    if (geteuid() != 0 || other == nullptr || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root, the user nobody and setpriv to run as another user";
    testkit::TempDir dir;
    // The office's folder, its group the other user's, set-group-id; and a plain one.
    const std::string office = dir.file("oficina"), plain = dir.file("propia");
    std::filesystem::create_directory(office);
    std::filesystem::create_directory(plain);
    ASSERT_EQ(::chown(office.c_str(), 0, other->pw_gid), 0);
    ASSERT_EQ(::chmod(office.c_str(), 02770), 0);
    ::chmod(dir.path().c_str(), 0755);
    for (const std::string& folder : {office, plain}) {
        const testkit::CommandResult made =
            testkit::run_command(std::string(NOMINA_BIN) + " init --db " + folder + "/e.db 2>&1");
        ASSERT_EQ(made.status, 0) << made.out;
    }
    for (const char* name : {"/e.db", "/e.db.trace.txt"}) {
        SCOPED_TRACE(name);
        const struct stat shared = status_of(office + name);
        EXPECT_EQ(shared.st_gid, other->pw_gid);
        EXPECT_TRUE(shared.st_mode & S_IWGRP);
        EXPECT_TRUE(shared.st_mode & S_IRGRP);
        EXPECT_FALSE(status_of(plain + name).st_mode & S_IWGRP);
    }
    // The other user of the group runs his commands on them: the trace takes his lines.
    const testkit::CommandResult his =
        testkit::run_command("setpriv --reuid=" + std::to_string(other->pw_uid) +
                             " --regid=" + std::to_string(other->pw_gid) + " --clear-groups " +
                             NOMINA_BIN + " rights --db " + office + "/e.db 2>&1");
    EXPECT_EQ(his.status, 0) << his.out;
    EXPECT_TRUE(has(testkit::read_file(office + "/e.db.trace.txt"), "nomina rights --db"));
}

// A numeric cell refused with its text: NUL, ESC, CR, DEL and a C1 control come out escaped,
// so that a file cannot write over the terminal's lines or command it.
TEST(TerminalMessages, AFilesControlCharactersAreShownEscaped) {
    testkit::TempDir dir;
    const std::string db = dir.file("e.db");
    ASSERT_EQ(testkit::run_command(std::string(NOMINA_BIN) + " init --db " + db).status, 0);
    const std::string file = dir.file("empleados.csv");
    {
        std::ofstream out(file, std::ios::binary);
        out << "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;N_HRS_P\n"
            << "X1;Ana;Ruiz;88849;01;01;2027-01-01;1" << std::string("\0", 1) << "\x1b[2J\r9\x7f"
            << "\xc2\x9b"
            << "5\n";
    }
    const testkit::CommandResult r = testkit::run_command(std::string(NOMINA_BIN) + " import EMP " +
                                                          file + " --db " + db + " 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "'1\\x00\\x1B[2J\\x0D9\\x7F\\u009B5' no es un número")) << r.out;
    for (const char raw : {'\0', '\x1b', '\r', '\x7f'})
        EXPECT_EQ(r.out.find(raw), std::string::npos) << static_cast<int>(raw);
    EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos);
}

}  // namespace
}  // namespace shared_folder
