// The common library's start-up and shut-down.
#pragma once

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace BRAM {
// Once per process: takes the host's error and INI managers where given (a null keeps
// the library's own), binds the error manager to this thread's table managers and starts
// the data layer with the two arguments as received.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
// Once per process, independent of INIT: ends the library's use of the data layer.
void KILL();

// The objects in use and the library's own (for the libraries that chain, and tests).
rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();
// Puts the once-only flags and the objects in use back as at load (tests only).
void reset_for_tests();
}  // namespace BRAM
