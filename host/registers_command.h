// The global changes of the self-assessment registers as commands: each runs its window
// under the batch driver with the entries its options give and "Aceptar" pressed.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/output.h"
#include "runtime/window.h"

namespace host {

struct RegisterRun {
    const char* key;                     // the window's procedure key (its right)
    const char* title;                   // what the summary calls the change
    bool needs_period = false;           // the open calendar "I" of GLO.ANO/GLO.MES in CAT's buffer
    std::function<std::string()> check;  // the window's checks, before anything runs
    std::vector<rt::Act> acts;           // the entries, then "Aceptar"
    std::function<void()> window;
};

// 0 when the change was made; 1 for a refused right or a failed change (nothing written);
// 2 for bad input (nothing read or written).
int run_register_change(Output& output, const RegisterRun& run);

// Runs `window` under a batch scripted driver playing `acts` in the window `key`, then puts
// the batch interface back; the driver's log holds what the window said.
std::shared_ptr<rt::ScriptedDriver> run_window_in_batch(const char* key, std::vector<rt::Act> acts,
                                                        const std::function<void()>& window);
// The same with a script for each window the run opens, by procedure key.
using WindowScripts = std::vector<std::pair<std::string, std::vector<rt::Act>>>;
std::shared_ptr<rt::ScriptedDriver> run_window_in_batch(const WindowScripts& scripts,
                                                        const std::function<void()>& window);

// The messages and the unanswered windows of such a run, a line each.
void print_window_messages(const rt::ScriptedDriver& driver, std::ostream& out);

// The form the windows' entries take a date in.
std::string entry_date(const std::string& iso, std::string& why);

}  // namespace host
