// The module's start-up and shut-down: the chain of its 21 libraries, in one order, each
// given the host's arguments as received; each runs once, independently of the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/ui.h"

namespace {

const std::vector<std::string> kOrder = {"FAREN", "PASKE", "LOBIRSA", "BRAM",  "KRIP",  "XOBE0",
                                         "XOBEC", "QIRNO", "KEVU",    "TOSK2", "TOSK1", "TOSKR",
                                         "TOSK0", "TOSKA", "HOBRA",   "GUNT",  "DUNO",  "PEKA",
                                         "TOSK5", "XOBE2", "TOSKC"};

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

// The shell's answers: a listed error shows its message and the whole name; an unlisted
// code, or success, shows nothing; the shell is given at most 255 characters.
TEST(LegalStartup, OpeningAFileShowsTheShellsErrorByItsCode) {
    auto ui = std::make_shared<rt::ScriptedUi>();
    rt::set_ui(ui);
    const std::string name(300, 'a');
    const struct {
        long code;
        const char* message;
    } cases[] = {{2, "File not found"},
                 {5, "Sharing violation"},
                 {11, "Invalid program file.  Non Windows or corrupt .exe file"},
                 {31, "No program associated with this file"},
                 {26, nullptr},
                 {32, nullptr},
                 {33, nullptr}};
    for (const auto& c : cases) {
        rt::reset_desktop_records();
        ui->events.clear();
        rt::set_shell_answer(c.code);
        TOSK::O_ABRIRARCHIVO(7, name + "   ");
        ASSERT_EQ(rt::opened_files().size(), 1u);
        EXPECT_EQ(rt::opened_files()[0], name.substr(0, 255)) << c.code;
        if (c.message) {
            ASSERT_EQ(ui->events.size(), 1u) << c.code;
            EXPECT_EQ(ui->events[0].text, std::string(c.message) + "\r\n" + name);
            EXPECT_EQ(ui->events[0].caption, "");
        } else {
            EXPECT_TRUE(ui->events.empty()) << c.code;
        }
    }
    rt::reset_desktop_records();
    rt::set_ui(nullptr);
}

}  // namespace
