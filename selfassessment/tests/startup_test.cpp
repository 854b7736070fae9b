// Start-up and shut-down of the self-assessment module: once each, the linked libraries in
// one order for both, the host's objects in place of the module's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

class QirnaStartup : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        QIRNA::reset_for_tests();
    }
    void TearDown() override {
        QIRNA::reset_for_tests();
        testkit::DbTest::TearDown();
    }
};

using Calls = std::vector<std::string>;

const Calls kInit = {"QIRNO:INIT",   "GUNT:INIT",  "BRAM:INIT", "FAREN:INIT",
                     "LOBIRSA:INIT", "PASKE:INIT", "SOVE:INIT", "XOBE0:INIT"};
const Calls kKill = {"QIRNO:KILL",   "GUNT:KILL",  "BRAM:KILL", "FAREN:KILL",
                     "LOBIRSA:KILL", "PASKE:KILL", "SOVE:KILL", "XOBE0:KILL"};

Calls joined(const Calls& a, const Calls& b) {
    Calls out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST_F(QirnaStartup, TheChainInItsOrderOnceWithTheHostsObjects) {
    rt::ErrorManager host_errors;
    rt::IniFile host_ini;
    QIRNA::INIT(&host_errors, nullptr);
    EXPECT_EQ(QIRNA::chained_calls(), kInit);
    EXPECT_EQ(&QIRNA::errors_in_use(), &host_errors);
    EXPECT_EQ(&QIRNA::ini_in_use(), &QIRNA::own_ini());
    EXPECT_EQ(QIRNA::own_ini().path(), "QIRNA.INI");
    EXPECT_EQ(GUNT::init_errors(), &host_errors);
    EXPECT_EQ(GUNT::init_ini(), nullptr);  // passed on exactly as received
    for (rt::Table* t : data::all_tables()) EXPECT_EQ(t->errors(), &host_errors) << t->name();
    // A second start-up with other objects changes nothing and chains nothing.
    QIRNA::INIT(&host_errors, &host_ini);
    EXPECT_EQ(QIRNA::chained_calls(), kInit);
    EXPECT_EQ(&QIRNA::ini_in_use(), &QIRNA::own_ini());

    QIRNA::KILL();
    QIRNA::KILL();
    EXPECT_EQ(QIRNA::chained_calls(), joined(kInit, kKill));
    // Shut down after a start-up, the module is not started again.
    QIRNA::INIT(nullptr, nullptr);
    EXPECT_EQ(QIRNA::chained_calls().size(), 16u);
}

TEST_F(QirnaStartup, AShutDownBeforeAnyStartUpRunsInFullAndTheStartUpStillRuns) {
    QIRNA::KILL();
    EXPECT_EQ(QIRNA::chained_calls(), kKill);
    QIRNA::INIT(nullptr, nullptr);
    EXPECT_EQ(QIRNA::chained_calls(), joined(kKill, kInit));
    EXPECT_EQ(&QIRNA::errors_in_use(), &QIRNA::own_errors());
    EXPECT_EQ(&QIRNA::ini_in_use(), &QIRNA::own_ini());
    EXPECT_EQ(GUNT::init_errors(), nullptr);
}

}  // namespace
