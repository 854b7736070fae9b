// Opening a file (the trace, a generated file) with the program associated with it, as
// every module's process windows do at the end of a run.
#pragma once

#include <cstdint>
#include <string_view>

namespace BRAM {
// The name, clipped, goes to the shell cut to 255 characters; a shell error the table of
// codes lists shows its message and the whole name in a box without title; an unlisted code
// shows nothing. The caller is not told the outcome.
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);
}  // namespace BRAM
