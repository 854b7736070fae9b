// Start-up and shut-down of the integrated-return module TOSK4: its own error manager, INI
// manager ("TOSK4.INI") and translator, built when it is loaded; the host's objects are only
// referenced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/error_manager.h"
#include "runtime/ini.h"

namespace TOSK4 {

// Once: takes the host's managers where given, attaches the error manager to every table
// and starts GUNT, FAREN, PASKE, LOBIRSA, BRAM, KRIP, XOBE0, TOSKA, QIRNO, TIRPO, QIRNA,
// HOBRA and XOBEC in that order, with the two arguments as received.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
// Once, independent of INIT: shuts the same libraries down in the same order.
void KILL();

rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();
// The libraries started and shut down, in order ("GUNT:INIT", "FAREN:INIT" ...).
const std::vector<std::string>& chained_calls();
// The module's translator: the windows' texts are this system's own, so it gives each back
// as it is.
std::string translate(std::string_view text);
void reset_for_tests();

}  // namespace TOSK4
