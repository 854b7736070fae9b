// nomina menu legal on the demo database: the tree as the menu builds it for the user, the
// option asked for marked, and a user without the menu's right refused.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

TEST(MenuCommand, TheLegalTreeAsTheUserSeesIt) {
    testkit::TempDir dir;
    const std::string db = dir.file("m.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    auto nomina = [&](const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db + " " + args);
    };
    const Outcome refused = nomina("menu legal");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Toskm:TreeApp"), std::string::npos);
    ASSERT_EQ(nomina("rights --grant Toskm:TreeApp").status, 0);
    const Outcome shown = nomina("menu legal --proceso Demla:WicContMLQ");
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("Informes Legales: 58 opciones"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("    3 de Nómina Períodica [DEMLA:WICCONTMLQ] <"), std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.out.find("3 Novedades ["), std::string::npos) << shown.out;
    EXPECT_EQ(nomina("menu otro").status, 2);
}

}  // namespace
