// Start-up and shut-down of the self-assessment module. Its own error manager and INI
// manager ("QIRNA.INI") are built when it is loaded and live until it is unloaded; the
// host's objects are only referenced. The module's run state is left as it stands.
#include "common/library_startup.h"
#include "selfassessment/qirna.h"

namespace {

bram::LibraryStartup& startup() {
    static bram::LibraryStartup s(
        "QIRNA.INI", {"QIRNO", "GUNT", "BRAM", "FAREN", "LOBIRSA", "PASKE", "SOVE", "XOBE0"});
    return s;
}

// Built at load, as the module's start-up expects.
[[maybe_unused]] const bool loaded = (startup(), true);

}  // namespace

namespace QIRNA {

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

}  // namespace QIRNA
