// Calling a procedure of a library by name: the procedures this system exports are
// registered by name; other libraries are loaded from "<folder>/<name>.so".
#pragma once

#include <string>
#include <string_view>

namespace rt {

using Procedure = void (*)();

// Registers an exported procedure under its name (compared upper-cased, without the blanks
// around it); registering a name again replaces it, a null procedure removes it.
void register_procedure(std::string_view name, Procedure p);
Procedure find_procedure(std::string_view name);

// Calls the procedure `name` of the library file `path` (loaded once, kept loaded; a relative
// path is a file in the current folder, never one looked for along the system's library
// path). The symbol is looked up as given, then upper-cased.
// Returns 0 when it ran (the thread's error state is cleared before the call), kFileNotFound
// (2) when the file or the procedure is missing (the thread's error state then holds the
// loader's words).
// A procedure that throws is shown as a stop (which counts the failure) and the call still
// returns 0; a Halt thrown by the procedure, or by that stop, goes on to the caller.
int call_library_procedure(std::string_view path, std::string_view name);
// Calls a registered procedure by name, the same way; kFileNotFound when none is registered.
int call_registered(std::string_view name);

}  // namespace rt
