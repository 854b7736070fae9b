// The start-up and shut-down shared by the libraries that chain the common one.
#include "common/library_startup.h"

#include <string>
#include <utility>

#include "common/startup.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "runtime/table.h"

namespace bram {

// The library's own error manager and ini file are in use until init() is given others.
LibraryStartup::LibraryStartup(std::string_view ini_name, std::vector<std::string> chain)
    : chain_(std::move(chain)) {
    own_ini_.init(std::string(ini_name), 0, 0);
    errors_ = &own_errors_;
    ini_ = &own_ini_;
}

// Must come before init() for the library's start-up to run, as init() goes through the linked
// list only once. Either function may be null and is then skipped.
void LibraryStartup::link(std::string_view name, void (*init)(rt::ErrorManager*, rt::IniFile*),
                          void (*kill)()) {
    linked_.push_back({std::string(name), init, kill});
}

// Only the first call has an effect. The chain receives the arguments as given, null included, not
// the objects chosen here.
void LibraryStartup::init(rt::ErrorManager* errors, rt::IniFile* ini) {
    if (init_called_) return;
    init_called_ = true;
    if (errors) errors_ = errors;
    if (ini) ini_ = ini;
    // Every table the data layer declares, rather than a list of names to keep in step.
    for (rt::Table* t : data::all_tables()) t->set_errors(errors_);
    for (const std::string& library : chain_) {
        // The call is recorded even when no library of that name is built in or linked.
        calls_.push_back(library + ":INIT");
        if (library == "BRAM") BRAM::INIT(errors, ini);
        if (library == "GUNT") GUNT::INIT(errors, ini);
        for (const Linked& l : linked_) {
            if (l.name == library && l.init) l.init(errors, ini);
        }
    }
}

// Goes through the chain in the same order as init(), not in reverse. True only for the call that
// did the work.
bool LibraryStartup::kill() {
    if (kill_called_) return false;
    kill_called_ = true;
    for (const std::string& library : chain_) {
        calls_.push_back(library + ":KILL");
        if (library == "BRAM") BRAM::KILL();
        if (library == "GUNT") GUNT::KILL();
        for (const Linked& l : linked_) {
            if (l.name == library && l.kill) l.kill();
        }
    }
    return true;
}

// The chain and the linked libraries are kept, so init() can run again without linking them anew.
void LibraryStartup::reset_for_tests() {
    init_called_ = kill_called_ = false;
    errors_ = &own_errors_;
    ini_ = &own_ini_;
    calls_.clear();
    BRAM::reset_for_tests();
}

}  // namespace bram
