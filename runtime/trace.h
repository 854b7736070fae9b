// The trace file: a text file of lines, one per event, each line the 1500-character
// record of the trace table (blank-padded, longer text cut). Appending never fails the
// caller: a line that cannot be written is lost.
#pragma once

#include <string>
#include <string_view>

namespace rt {

constexpr std::size_t kTraceLineWidth = 1500;

// Where the trace file lives (process-wide); empty sends lines nowhere.
void set_trace_path(std::string path);
const std::string& trace_path();
void append_trace_line(std::string_view text);
// Empties the trace file (interactive process windows do it at their start).
void empty_trace_file();

}  // namespace rt
