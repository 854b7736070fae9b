// Start-up and shut-down of the integrated-return module: once each, the thirteen linked
// libraries in one order for both, the linked modules that exist started in their place.
#include "integrated/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gunt.h"
#include "data/schema.h"
#include "lookup/toska.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

// The modules keep their start-up state for the whole process and run INIT and KILL once each, so
// without these resets a test would inherit the calls of the one before it. The tests then compare
// the log of chained calls with the expected list.
class Tosk4Startup : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GUNT::reset_for_tests();
        TOSK4::reset_for_tests();
        QIRNA::reset_for_tests();
        TOSKA::reset_for_tests();
    }
    void TearDown() override {
        TOSK4::reset_for_tests();
        QIRNA::reset_for_tests();
        TOSKA::reset_for_tests();
        testkit::DbTest::TearDown();
    }
};

using Calls = std::vector<std::string>;
// The order is part of what is tested: shut-down follows this same order and not the reverse.
const char* const kChain[] = {"GUNT",  "FAREN", "PASKE", "LOBIRSA", "BRAM",  "KRIP", "XOBE0",
                              "TOSKA", "QIRNO", "TIRPO", "QIRNA",   "HOBRA", "XOBEC"};

// For ":INIT" the list begins "GUNT:INIT", "FAREN:INIT" and has one entry per library.
Calls calls(const char* suffix) {
    Calls out;
    for (const char* l : kChain) out.push_back(std::string(l) + suffix);
    return out;
}

TEST_F(Tosk4Startup, TheChainInItsOrderOnceAndTheLinkedModulesStarted) {
    rt::ErrorManager host_errors, other_errors;
    rt::IniFile other_ini;
    TOSK4::INIT(&host_errors, nullptr);
    EXPECT_EQ(TOSK4::chained_calls(), calls(":INIT"));
    EXPECT_EQ(&TOSK4::errors_in_use(), &host_errors);
    EXPECT_EQ(&TOSK4::ini_in_use(), &TOSK4::own_ini());
    EXPECT_EQ(TOSK4::own_ini().path(), "TOSK4.INI");
    // Start-up must also hand the host's error manager to every table, not just keep it for the
    // module.
    for (rt::Table* t : data::all_tables()) EXPECT_EQ(t->errors(), &host_errors) << t->name();
    // The linked modules got the arguments as received: the null stays null.
    EXPECT_EQ(&QIRNA::errors_in_use(), &host_errors);
    EXPECT_EQ(&QIRNA::ini_in_use(), &QIRNA::own_ini());
    EXPECT_EQ(&TOSKA::errors_in_use(), &host_errors);
    EXPECT_FALSE(QIRNA::chained_calls().empty());
    EXPECT_FALSE(TOSKA::chained_calls().empty());
    // A second start-up with other objects changes nothing.
    TOSK4::INIT(&other_errors, &other_ini);
    // The log still has 13 entries, not 26: the second call neither repeats the chain nor replaces
    // the objects in use.
    EXPECT_EQ(TOSK4::chained_calls(), calls(":INIT"));
    EXPECT_EQ(&TOSK4::errors_in_use(), &host_errors);
    EXPECT_EQ(&TOSK4::ini_in_use(), &TOSK4::own_ini());

    TOSK4::KILL();
    // The repeated shut-down adds nothing, so the log ends with 13 starts followed by 13 stops.
    TOSK4::KILL();
    Calls both = calls(":INIT");
    for (const auto& c : calls(":KILL")) both.push_back(c);
    EXPECT_EQ(TOSK4::chained_calls(), both);  // the shut-down in the start-up's order
}

TEST_F(Tosk4Startup, NullArgumentsKeepTheModulesOwnObjectsAndPassNullsDown) {
    TOSK4::INIT(nullptr, nullptr);
    EXPECT_EQ(&TOSK4::errors_in_use(), &TOSK4::own_errors());
    EXPECT_EQ(&TOSK4::ini_in_use(), &TOSK4::own_ini());
    // The module falls back on its own objects for itself only. The libraries receive the nulls,
    // not those replacements, which lets QIRNA choose its own error manager below.
    EXPECT_EQ(GUNT::init_errors(), nullptr);
    EXPECT_EQ(GUNT::init_ini(), nullptr);
    EXPECT_EQ(&QIRNA::errors_in_use(), &QIRNA::own_errors());
    // With no arguments given, the text comes back unchanged.
    EXPECT_EQ(TOSK4::translate("Exportación"), "Exportación");
}

// Start-up and shut-down are remembered separately: an early KILL runs its whole chain and does
// not block the INIT after it, so the log holds the stops first and then the starts.
TEST_F(Tosk4Startup, AShutDownBeforeAnyStartUpRunsOnceAndTheStartUpStillRuns) {
    TOSK4::KILL();
    EXPECT_EQ(TOSK4::chained_calls(), calls(":KILL"));
    TOSK4::INIT(nullptr, nullptr);
    Calls both = calls(":KILL");
    for (const auto& c : calls(":INIT")) both.push_back(c);
    EXPECT_EQ(TOSK4::chained_calls(), both);
}

}  // namespace
