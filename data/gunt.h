// Start-up and shut-down of the data layer, chained by every library's own.
#pragma once

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace GUNT {
// Records the host's error and INI managers (either may be null) and binds the error
// manager to this thread's table managers. Runs at most once per process.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
// Closes the tables this thread left open. Runs at most once per process.
void KILL();
// How many times each really ran (tests of the chaining read them).
int init_calls();
int kill_calls();
rt::ErrorManager* init_errors();
rt::IniFile* init_ini();
// Puts the once-only flags and the counts back as at load (tests only).
void reset_for_tests();
}  // namespace GUNT
