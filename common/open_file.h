// Opening a file with the program associated with it.
#pragma once

#include <cstdint>
#include <string_view>

// Opens the file with its associated program (the runtime's recorded stand-in); a file that
// does not exist is told in a box "File not found: " and its name.
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);
