// Start-up and shut-down of the final-settlement library, and its own data. Its own error
// manager and INI manager ("ZELOT.INI") are built when it is loaded and live until it is
// unloaded; the host's objects are only referenced.
#include "common/library_startup.h"
#include "settlement/zelot.h"

ZelotModule ZELOT::MOD;

namespace {

bram::LibraryStartup& startup() {
    static bram::LibraryStartup s("ZELOT.INI");
    return s;
}

// Built at load, as the library's start-up expects.
[[maybe_unused]] const bool loaded = (startup(), true);

}  // namespace

namespace ZELOT {

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    startup().init(errors, ini);
}

void KILL() {
    if (!startup().kill()) return;
    MOD.QDOMINGO.free();
    MOD.QESE.free();
    MOD.QSIND.free();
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

}  // namespace ZELOT
