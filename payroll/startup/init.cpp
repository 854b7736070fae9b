// Start-up and shut-down of the payroll library. Its own error manager and INI manager
// ("RUVAK.INI") are built when it is loaded and live until it is unloaded; the host's
// objects are only referenced.
#include "common/library_startup.h"
#include "payroll/ruvak.h"

namespace {

bram::LibraryStartup& startup() {
    static bram::LibraryStartup s("RUVAK.INI");
    return s;
}

// Built at load, as the library's start-up expects.
[[maybe_unused]] const bool loaded = (startup(), true);

}  // namespace

namespace RUVAK {

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    startup().init(errors, ini);
}

void KILL() {
    if (!startup().kill()) return;
    // The run's caches live until the library shuts down.
    MOD.QCADA.free();
    MOD.QLREM.free();
    MOD.QVAC2.free();
    MOD.QAXE.free();
    MOD.QAXT.free();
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

}  // namespace RUVAK
