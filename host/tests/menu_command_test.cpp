// nomina menu legal on the demo database: the tree as the menu builds it for the user, the
// option asked for marked, and a user without the menu's right refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs two commands of the nomina program, the legal menu and the external library runner, on a
// demo database made in each test's temporary folder, and judges them by exit status and printed
// text. Rights and PLT rows are put in place through the program's own commands before the runs
// that are to succeed. The expected statuses separate a finished run (0), a missing right or
// accounting month (1) and a menu or library name that is not accepted (2).
TEST(MenuCommand, TheLegalTreeAsTheUserSeesIt) {
    testkit::TempDir dir;
    const std::string db = dir.file("m.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    // The database option goes first, so the arguments may begin with another option, such as
    // --user, ahead of the command's name.
    auto nomina = [&](const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db + " " + args);
    };
    // A clerk without the menu's right (the demo's own users hold every right).
    const Outcome refused = nomina("--user luis menu legal");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Toskm:TreeApp"), std::string::npos);
    ASSERT_EQ(nomina("rights --grant Toskm:TreeApp").status, 0);
    const Outcome shown = nomina("menu legal --proceso Demla:WicContMLQ");
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("Informes Legales: 58 opciones"), std::string::npos) << shown.out;
    // The process asked for as Demla:WicContMLQ is printed in capitals, and the closing < is its
    // mark.
    EXPECT_NE(shown.out.find("    3 de Nómina Periódica [DEMLA:WICCONTMLQ] <"), std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.out.find("3 Novedades ["), std::string::npos) << shown.out;
    EXPECT_EQ(nomina("menu otro").status, 2);
}

}  // namespace

namespace {

// nomina run-library: the library named as the launcher takes it, from the library folder.
TEST(RunLibraryCommand, TheLinesTheLibraryWroteArePrinted) {
    testkit::TempDir dir;
    const std::string db = dir.file("r.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    auto nomina = [&](const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db + " --library-folder " +
                                    NOMINA_RUNNER_DIR + " " + args);
    };
    ::setenv("NOMINA_RUNNER_TRACE", (db + ".trace.txt").c_str(), 1);
    for (const char* key : {"Demla:WinEjecDLL", "bafu:winSlcDLL"})
        ASSERT_EQ(nomina(std::string("rights --grant ") + key).status, 0);
    // The double quotes keep the statement one argument for the shell, leaving the single quotes
    // to SQL.
    ASSERT_EQ(nomina("sql --write \"INSERT INTO PLT (POLITICA) VALUES ('TRAZA')\"").status, 0);
    ASSERT_EQ(nomina("sql --write \"INSERT INTO PLT (POLITICA) VALUES ('NADA')\"").status, 0);
    // Begins with a space because it is appended directly to the library's name.
    const std::string period =
        " --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1 --ano-contable 2026 "
        "--mes-contable 12";
    const Outcome wrote = nomina("run-library TRAZA" + period);
    ASSERT_EQ(wrote.status, 0) << wrote.out;
    EXPECT_NE(wrote.out.find("  TRAZA: el proceso externo escribio una linea"), std::string::npos)
        << wrote.out;
    const Outcome nothing = nomina("run-library NADA" + period);
    // A library that writes no line is still a successful run; the message is what tells the two
    // apart.
    ASSERT_EQ(nothing.status, 0) << nothing.out;
    EXPECT_NE(nothing.out.find("El proceso no escribió en la traza"), std::string::npos)
        << nothing.out;
    // A calendar that lacks the accounting month: said, a failure.
    const Outcome month = nomina(
        "run-library NADA --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1 "
        "--ano-contable 2031 --mes-contable 12");
    // The message joins the accounting year and month, 2031 and 12, into 203112.
    EXPECT_EQ(month.status, 1) << month.out;
    EXPECT_NE(month.out.find("CALENDARIO CONTABLE NO UBICADO 203112 COMPANIA"), std::string::npos)
        << month.out;
    // One name would step out of the library folder, and the other was given no PLT row here. Both
    // end with 2, unlike the missing month's 1.
    for (const char* bad : {"../x", "FALTA"}) {
        const Outcome refused = nomina(std::string("run-library ") + bad + period);
        EXPECT_EQ(refused.status, 2) << bad << "\n" << refused.out;
        EXPECT_NE(refused.out.find("proceso externo rechazado"), std::string::npos) << refused.out;
    }
}

}  // namespace
