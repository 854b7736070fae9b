/*
 * Opens and closes the data layer behind two once-only flags. The counters rise before the flags
 * are tested, so they also count the calls that are turned away.
 */
#include "data/gunt.h"

#include "data/schema.h"

namespace GUNT {

namespace {
bool g_init_done = false;
bool g_kill_done = false;
int g_init_calls = 0;
int g_kill_calls = 0;
rt::ErrorManager* g_errors = nullptr;
rt::IniFile* g_ini = nullptr;
}  // namespace

void INIT(rt::ErrorManager* errors, rt::IniFile* ini) {
    ++g_init_calls;
    // The first call decides: managers passed later are ignored, even when the first ones were
    // null.
    if (g_init_done) return;
    g_init_done = true;
    g_errors = errors;
    g_ini = ini;
    if (errors) {
        for (rt::Table* t : data::all_tables()) t->set_errors(errors);
        rt::set_table_errors(errors);  // the tables of every other thread
    }
}

void KILL() {
    ++g_kill_calls;
    // Tables opened after the first KILL are not closed by another call.
    if (g_kill_done) return;
    g_kill_done = true;
    for (rt::Table* t : data::all_tables()) {
        if (t->is_open()) t->close();
    }
}

int init_calls() {
    return g_init_calls;
}
int kill_calls() {
    return g_kill_calls;
}
rt::ErrorManager* init_errors() {
    return g_errors;
}
rt::IniFile* init_ini() {
    return g_ini;
}

void reset_for_tests() {
    g_init_done = g_kill_done = false;
    g_init_calls = g_kill_calls = 0;
    g_errors = nullptr;
    g_ini = nullptr;
}

}  // namespace GUNT
