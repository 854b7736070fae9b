// Start-up and shut-down of the final-settlement library, and its own data. Its own error
// manager and INI manager ("ZELOT.INI") are built when it is loaded and live until it is
// unloaded; the host's objects are only referenced.
#include "common/library_startup.h"
#include "runtime/run_objects.h"
#include "settlement/zelot.h"

ZelotModule ZELOT::MOD;
const rt::KeptPerRun kept_zelot_mod(ZELOT::MOD);

namespace ZELOT {

BRAM_LIBRARY_STARTUP("ZELOT.INI")

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    startup().init(errors, ini);
}

void KILL() {
    if (!startup().kill()) return;
    MOD.QDOMINGO.free();
    MOD.QESE.free();
    MOD.QSIND.free();
}

}  // namespace ZELOT
