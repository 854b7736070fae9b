// Start-up and shut-down of the legal-and-accounting module. Its own error manager and INI
// manager ("TOSK.INI") are built at load and live until it is unloaded; the host's objects
// are only referenced. The 21 libraries it stands on start and stop in one order.
#include <string>
#include <vector>

#include "common/startup.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "legal/frame/outside.h"
#include "legal/frame/record.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"

namespace TOSK {
// INIT and KILL each take effect once: a flag in the single Module object turns later calls into
// no-ops, and only reset_for_tests lowers the flags. Both walk kChain, calling BRAM, TOSKA and
// GUNT directly and handing the other names to tosk_frame. The log of calls and the managers in
// use live in that same object, which the accessors at the end read.
ModuleState MOD;
const rt::KeptPerRun kept_mod(MOD);
}  // namespace TOSK

namespace {

constexpr const char* kChain[] = {"FAREN", "PASKE", "LOBIRSA", "BRAM",  "KRIP",  "XOBE0", "XOBEC",
                                  "QIRNO", "KEVU",  "TOSK2",   "TOSK1", "TOSKR", "TOSK0", "TOSKA",
                                  "HOBRA", "GUNT",  "DUNO",    "PEKA",  "TOSK5", "XOBE2", "TOSKC"};

struct Module {
    // The pointers below start on these two objects, so there is a usable manager even when the
    // host passes null to INIT.
    rt::ErrorManager own_errors;
    rt::IniFile own_ini;
    rt::ErrorManager* errors = &own_errors;
    rt::IniFile* ini = &own_ini;
    bool init_called = false;
    bool kill_called = false;
    std::vector<TOSK::ChainedCall> calls;
    Module() { own_ini.init("TOSK.INI", 0, 0); }
};

Module& module() {
    static Module m;
    return m;
}

// Calling module() from a static's initialiser builds the object at load; otherwise it would wait
// for the first caller, and TOSK.INI with it.
[[maybe_unused]] const bool loaded = (module(), true);

}  // namespace

namespace tosk_frame {
void record_call(std::string name, const rt::ErrorManager* errors, const rt::IniFile* ini) {
    module().calls.push_back({std::move(name), errors, ini});
}
}  // namespace tosk_frame

namespace TOSK {

// The host's pointers replace the module's own one by one, so a null leaves that one in place. The
// libraries get the arguments as received, null included, not the manager chosen here.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    Module& m = module();
    if (m.init_called) return;
    m.init_called = true;
    if (errors) m.errors = errors;
    if (ini) m.ini = ini;
    for (rt::Table* t : data::all_tables()) t->set_errors(m.errors);
    // The tables have their error manager before the first library starts.
    for (const char* library : kChain) {
        const std::string name = library;
        if (name == "BRAM") {
            tosk_frame::record_call("BRAM:INIT", errors, ini);
            BRAM::INIT(errors, ini);
        } else if (name == "TOSKA") {
            tosk_frame::record_call("TOSKA:INIT", errors, ini);
            TOSKA::INIT(errors, ini);
        } else if (name == "GUNT") {
            tosk_frame::record_call("GUNT:INIT", errors, ini);
            GUNT::INIT(errors, ini);
        } else {
            tosk_frame::outside_init(name, errors, ini);
        }
    }
}

// Runs whether or not INIT did, and leaves init_called raised, so a later INIT returns at once.
// The managers in use stay as they were.
void KILL() {
    Module& m = module();
    if (m.kill_called) return;
    m.kill_called = true;
    for (const char* library : kChain) {
        const std::string name = library;
        if (name == "BRAM") {
            tosk_frame::record_call("BRAM:KILL", nullptr, nullptr);
            BRAM::KILL();
        } else if (name == "TOSKA") {
            tosk_frame::record_call("TOSKA:KILL", nullptr, nullptr);
            TOSKA::KILL();
        } else if (name == "GUNT") {
            tosk_frame::record_call("GUNT:KILL", nullptr, nullptr);
            GUNT::KILL();
        } else {
            tosk_frame::outside_kill(name);
        }
    }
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
const std::vector<ChainedCall>& chained_calls() {
    return module().calls;
}

void reset_for_tests() {
    Module& m = module();
    m.init_called = m.kill_called = false;
    m.errors = &m.own_errors;
    m.ini = &m.own_ini;
    m.calls.clear();
    TOSKA::reset_for_tests();
    BRAM::reset_for_tests();
}

}  // namespace TOSK
