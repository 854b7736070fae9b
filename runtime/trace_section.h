// A run's own section of the trace file: the trace is the office's audit trail, so a run
// that starts a window's process heads its lines instead of emptying the file.
#pragma once

#include <string_view>

namespace rt {

// Writes a heading line with the process, the user and the time ("==== tosk4:wingenMUA_17:
// usuario marta, 31/12/2026 09:15:02 ===="); every earlier line is kept.
void begin_trace_section(std::string_view process, std::string_view user);

}  // namespace rt
