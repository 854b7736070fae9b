// Start-up and shut-down of the accounting lookup library. Its own error manager and INI
// manager ("TOSKa.INI") are built when it is loaded and live until it is unloaded; the
// host's objects are only referenced. The libraries it stands on start in the order GUNT,
// BRAM, KRIP, and shut down in that same order.
#include "common/library_startup.h"
#include "common/startup.h"
#include "lookup/toska.h"
#include "runtime/callbyname.h"

namespace {

bram::LibraryStartup& startup() {
    static bram::LibraryStartup s("TOSKa.INI", {"GUNT", "BRAM", "KRIP"});
    return s;
}

// Built at load, as the library's start-up expects; the procedures without arguments are
// found by name.
[[maybe_unused]] const bool loaded =
    (startup(), rt::register_procedure("TOSKA:KILL", &TOSKA::KILL),
     rt::register_procedure("BAFU:WINSLCDLL", &BAFU::WINSLCDLL), true);

}  // namespace

namespace TOSKA {

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    startup().init(errors, ini);
}

void KILL() {
    startup().kill();
}

rt::ErrorManager& errors_in_use() {
    return startup().errors_in_use();
}
rt::IniFile& ini_in_use() {
    return startup().ini_in_use();
}
rt::ErrorManager& own_errors() {
    return startup().own_errors();
}
rt::IniFile& own_ini() {
    return startup().own_ini();
}
const std::vector<std::string>& chained_calls() {
    return startup().chained_calls();
}

void reset_for_tests() {
    startup().reset_for_tests();
}

}  // namespace TOSKA
