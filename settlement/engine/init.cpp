// Start-up and shut-down of the final-settlement library, and its own data. Its own error
// manager and INI manager ("ZELOT.INI") are built when it is loaded and live until it is
// unloaded; the host's objects are only referenced.
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/table.h"
#include "settlement/zelot.h"

ZelotModule ZELOT::MOD;

namespace {

struct Module {
    rt::ErrorManager own_errors;
    rt::IniFile own_ini;
    rt::ErrorManager* errors = nullptr;  // GLOBALERRORS
    rt::IniFile* ini = nullptr;          // INIMGR
    bool INIT_CALLED = false;
    bool KILL_CALLED = false;
    std::vector<std::string> calls;

    Module() {
        own_ini.init("ZELOT.INI", 0, 0);
        errors = &own_errors;
        ini = &own_ini;
    }
};

Module& module() {
    static Module m;
    return m;
}

[[maybe_unused]] const bool loaded = (module(), true);

}  // namespace

namespace ZELOT {

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    Module& m = module();
    if (m.INIT_CALLED) return;
    m.INIT_CALLED = true;
    if (errors) m.errors = errors;
    if (ini) m.ini = ini;
    // Every table the data layer declares, rather than a list of names to keep in step.
    for (rt::Table* t : data::all_tables()) t->set_errors(m.errors);
    m.calls.emplace_back("BRAM:INIT");
    BRAM::INIT(errors, ini);
    m.calls.emplace_back("GUNT:INIT");
    GUNT::INIT(errors, ini);
}

void KILL() {
    Module& m = module();
    if (m.KILL_CALLED) return;
    m.KILL_CALLED = true;
    // The same order as the start-up.
    m.calls.emplace_back("BRAM:KILL");
    BRAM::KILL();
    m.calls.emplace_back("GUNT:KILL");
    GUNT::KILL();
    MOD.QDOMINGO.free();
    MOD.QESE.free();
    MOD.QSIND.free();
}

rt::ErrorManager& errors_in_use() {
    return *module().errors;
}
rt::IniFile& ini_in_use() {
    return *module().ini;
}
rt::ErrorManager& own_errors() {
    return module().own_errors;
}
rt::IniFile& own_ini() {
    return module().own_ini;
}
const std::vector<std::string>& chained_calls() {
    return module().calls;
}

void reset_for_tests() {
    Module& m = module();
    m.INIT_CALLED = m.KILL_CALLED = false;
    m.errors = &m.own_errors;
    m.ini = &m.own_ini;
    m.calls.clear();
    BRAM::reset_for_tests();
}

}  // namespace ZELOT
