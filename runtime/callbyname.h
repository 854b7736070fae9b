// Calling a procedure of a library by name: the procedures this system exports are
// registered by name; other libraries are loaded from "<folder>/<name>.so".
#pragma once

#include <string>
#include <string_view>

namespace rt {

using Procedure = void (*)();

// Registers an exported procedure under its name (compared upper-cased).
void register_procedure(std::string_view name, Procedure p);
Procedure find_procedure(std::string_view name);

// Calls the procedure `name` of the library file `path` (loaded once, kept loaded).
// Returns 0 when it ran, kFileNotFound (2) when the file or the procedure is missing
// (the thread's error state then holds the loader's words).
int call_library_procedure(std::string_view path, std::string_view name);
// Calls a registered procedure by name; kFileNotFound when none is registered.
int call_registered(std::string_view name);

}  // namespace rt
