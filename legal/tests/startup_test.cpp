// The module's start-up and shut-down: the chain of its 21 libraries, in one order, each
// given the host's arguments as received; each runs once, independently of the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legal/tosk.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"

namespace {

const std::vector<std::string> kOrder = {
    "FAREN", "PASKE", "LOBIRSA", "BRAM",  "KRIP", "XOBE0", "XOBEC", "QIRNO", "KEVU",  "TOSK2", "TOSK1",
    "TOSKR", "TOSK0", "TOSKA",   "HOBRA", "GUNT", "DUNO",  "PEKA",  "TOSK5", "XOBE2", "TOSKC"};

std::vector<std::string> names(const std::string& suffix) {
    std::vector<std::string> out;
    for (const std::string& n : kOrder) out.push_back(n + suffix);
    return out;
}

std::vector<std::string> recorded() {
    std::vector<std::string> out;
    for (const TOSK::ChainedCall& c : TOSK::chained_calls()) out.push_back(c.name);
    return out;
}

TEST(LegalStartup, InitChainsTheLibrariesOnceWithTheArgumentsAsReceived) {
    TOSK::reset_for_tests();
    rt::IniFile host_ini;
    TOSK::INIT(nullptr, &host_ini);
    EXPECT_EQ(recorded(), names(":INIT"));
    for (const TOSK::ChainedCall& c : TOSK::chained_calls()) {
        EXPECT_EQ(c.errors, nullptr) << c.name;  // a null manager is passed on as null
        EXPECT_EQ(c.ini, &host_ini) << c.name;
    }
    EXPECT_EQ(&TOSK::errors_in_use(), &TOSK::own_errors());
    EXPECT_EQ(&TOSK::ini_in_use(), &host_ini);

    // A second INIT with other managers changes nothing and chains nothing.
    rt::ErrorManager other;
    TOSK::INIT(&other, nullptr);
    EXPECT_EQ(TOSK::chained_calls().size(), kOrder.size());
    EXPECT_EQ(&TOSK::errors_in_use(), &TOSK::own_errors());

    TOSK::KILL();
    TOSK::KILL();
    std::vector<std::string> both = names(":INIT");
    for (const std::string& n : names(":KILL")) both.push_back(n);
    EXPECT_EQ(recorded(), both);  // the shut-down keeps the start-up's order
    TOSK::reset_for_tests();
}

TEST(LegalStartup, KillBeforeInitRunsTheChainOnceAndInitStillRuns) {
    TOSK::reset_for_tests();
    TOSK::KILL();
    EXPECT_EQ(recorded(), names(":KILL"));
    TOSK::INIT(nullptr, nullptr);
    EXPECT_EQ(TOSK::chained_calls().size(), 2 * kOrder.size());
    TOSK::reset_for_tests();
}

}  // namespace
