// Start-up and shut-down of the library. The library's own objects are built when it is
// loaded and live until it is unloaded; the host's objects are only referenced.
#include <memory>

#include "common/bram.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"

namespace {

// Stand-ins for the class library's translator and fuzzy matcher: the library builds and
// sets them up as the host expects, and uses them for nothing else.
struct Translator {
    bool ready = false;
    void init() { ready = true; }
    void kill() { ready = false; }
};
struct FuzzyMatcher {
    bool ready = false;
    long option1 = 0, option2 = 0;
    void init() { ready = true; }
    void kill() { ready = false; }
    void set_option(int which, long value) { (which == 1 ? option1 : option2) = value; }
};

struct Module {
    Translator translator;
    FuzzyMatcher fuzzy;
    rt::ErrorManager own_errors;
    rt::IniFile own_ini;
    rt::ErrorManager* errors = nullptr;  // in use
    rt::IniFile* ini = nullptr;          // in use
    bool init_done = false;
    bool kill_done = false;

    Module() {
        own_ini.init("BRAM.INI", 0, 0);
        ini = &own_ini;
        if (!errors) errors = &own_errors;
        translator.init();
        fuzzy.init();
        fuzzy.set_option(1, 1);
        fuzzy.set_option(2, 0);
    }
    ~Module() {
        fuzzy.kill();
        translator.kill();
        own_ini.kill();
        ini = nullptr;
        errors = nullptr;
    }
};

Module& module() {
    static Module m;
    return m;
}

// Built at load, as the library's start-up expects.
[[maybe_unused]] const bool loaded = (module(), true);

}  // namespace

namespace BRAM {

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    Module& m = module();
    if (m.init_done) return;
    m.init_done = true;
    if (errors) m.errors = errors;
    if (ini) m.ini = ini;
    for (rt::Table* t : data::all_tables()) t->set_errors(m.errors);
    rt::set_table_errors(m.errors);  // the tables of every other thread
    GUNT::INIT(errors, ini);
}

void KILL() {
    Module& m = module();
    if (m.kill_done) return;
    m.kill_done = true;
    GUNT::KILL();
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

void reset_for_tests() {
    Module& m = module();
    m.init_done = m.kill_done = false;
    m.errors = &m.own_errors;
    m.ini = &m.own_ini;
    GUNT::reset_for_tests();
}

}  // namespace BRAM
