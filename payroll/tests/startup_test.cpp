// Start-up and shut-down of the payroll library: once each, chaining the common library and
// the data layer in one order for both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "testkit/testkit.h"

namespace {

class StartupTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        RUVAK::reset_for_tests();
    }
    void TearDown() override {
        RUVAK::reset_for_tests();
        testkit::DbTest::TearDown();
    }
};

using Calls = std::vector<std::string>;

TEST_F(StartupTest, InitChainsOnceWithTheHostsObjectsAndKillKeepsTheSameOrder) {
    rt::ErrorManager host_errors;
    rt::IniFile host_ini;
    RUVAK::INIT(&host_errors, &host_ini);
    EXPECT_EQ(RUVAK::chained_calls(), (Calls{"BRAM:INIT", "GUNT:INIT"}));
    EXPECT_EQ(&RUVAK::errors_in_use(), &host_errors);
    EXPECT_EQ(&RUVAK::ini_in_use(), &host_ini);
    // The common library and the data layer received the same objects.
    EXPECT_EQ(&BRAM::errors_in_use(), &host_errors);
    EXPECT_EQ(GUNT::init_errors(), &host_errors);
    EXPECT_EQ(GUNT::init_ini(), &host_ini);
    for (rt::Table* t : data::all_tables()) EXPECT_EQ(t->errors(), &host_errors) << t->name();

    // A second start-up, with other objects, changes nothing and chains nothing.
    rt::ErrorManager other_errors;
    rt::IniFile other_ini;
    RUVAK::INIT(&other_errors, &other_ini);
    EXPECT_EQ(RUVAK::chained_calls(), (Calls{"BRAM:INIT", "GUNT:INIT"}));
    EXPECT_EQ(&RUVAK::errors_in_use(), &host_errors);
    // The data layer was called by the common library's start-up and then by this one's.
    EXPECT_EQ(GUNT::init_calls(), 2);

    RUVAK::KILL();
    RUVAK::KILL();
    EXPECT_EQ(RUVAK::chained_calls(), (Calls{"BRAM:INIT", "GUNT:INIT", "BRAM:KILL", "GUNT:KILL"}));
    EXPECT_EQ(GUNT::kill_calls(), 2);
    // Shut down, the library is not started again in the same process.
    RUVAK::INIT(&host_errors, &host_ini);
    EXPECT_EQ(RUVAK::chained_calls().size(), 4u);
}

TEST_F(StartupTest, NullObjectsKeepTheLibrarysOwnAndStillChain) {
    RUVAK::INIT(nullptr, nullptr);
    EXPECT_EQ(&RUVAK::errors_in_use(), &RUVAK::own_errors());
    EXPECT_EQ(&RUVAK::ini_in_use(), &RUVAK::own_ini());
    EXPECT_EQ(RUVAK::own_ini().path(), "RUVAK.INI");
    EXPECT_EQ(RUVAK::chained_calls(), (Calls{"BRAM:INIT", "GUNT:INIT"}));
    EXPECT_EQ(GUNT::init_calls(), 2);
    EXPECT_EQ(GUNT::init_errors(), nullptr);
    EXPECT_EQ(GUNT::init_ini(), nullptr);
    EXPECT_EQ(&BRAM::errors_in_use(), &BRAM::own_errors());
}

TEST_F(StartupTest, KillBeforeAnyInitStillShutsTheChainDownOnce) {
    RUVAK::KILL();
    RUVAK::KILL();
    EXPECT_EQ(RUVAK::chained_calls(), (Calls{"BRAM:KILL", "GUNT:KILL"}));
    EXPECT_EQ(GUNT::kill_calls(), 2);
    EXPECT_EQ(GUNT::init_calls(), 0);
}

}  // namespace
