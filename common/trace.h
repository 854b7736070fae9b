// Trace lines, notices and the ways a failed file or SQL step is reported.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/ui.h"

// ---- Trace lines, notices and the failure forms -------------------------------------------
// Appends one line to the trace file.
void trace_line(std::string_view text);
// A date as the trace lines show it: day.month.year, the year in four digits ("@D6.").
std::string trace_date(rt::Date d);
// True when the host is the unattended web deployment: its process name, clipped and
// upper-cased, is "VORN.EXE".
bool is_web_host();
// A message box with an OK button outside the web host ("|" starts a line); under the web
// host the trace line `web_text` instead (the box's text when `web_text` is empty).
void show_notice(std::string_view text, std::string_view caption, rt::Icon icon,
                 std::string_view web_text = {});
// A stop that only shows values while debugging: under the web host a trace line;
// elsewhere a stop the person continues to go on. It reports no failure, so it is not
// counted; ending there still ends the program.
void debug_stop(std::string_view text);

// The ways a failed file or SQL step is reported; each reads the thread's error state.
// "statement" is the SQL text, clipped of trailing blanks where it is shown.
// Copies the statement to the clipboard and stops with text, driver message, statement;
// `separator` stands between error text and driver message (" " unless a caller names
// another).
void full_sql_stop(std::string_view statement, std::string_view separator = " ");
// Outside the web host a stop with text, driver message and statement; under it one
// trace line " error ..." and the caller goes on.
void web_aware_sql_failure(std::string_view statement);
// A trace line " ERROR ... ERROR_SQL ...", then outside the web host the clipboard and a
// stop; under it the caller goes on after the trace line.
void traced_sql_stop(std::string_view statement);
// Stops with the error code, the tag and the driver message.
void coded_stop(std::string_view tag = " ");
// Copies the statement to the clipboard; stops with code, tag, driver message, statement.
void coded_stop_with_statement(std::string_view tag, std::string_view statement);
// Stops with the error text and the driver message.
void short_stop();
// Stops with the caller's own words (built around the error text).
void write_stop(std::string_view words);
