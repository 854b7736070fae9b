// The cells of every CSV file the system writes for people (an export the import reads back,
// a report sent to a file, a review's list, a statement's rows): one writer, so that no
// spreadsheet takes a text for a formula and no value breaks its line. Files an outside
// ledger reads keep the layout its policy gives them, byte for byte, and are not written here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A text cell guarded so that no spreadsheet takes it for a formula: a text that begins with
// "=", "+", "-", "@", a tab or a carriage return, after any single quotes, gets one single
// quote in front; a number written plainly ("-1500", "-1500.5") is no formula and is left as
// it is. unguarded_text_cell takes that quote off again, and only from such a text, so a file
// read back gives the text written.
std::string guarded_text_cell(std::string_view text);
std::string unguarded_text_cell(std::string_view text);

// One value of a line: guarded, and inside double quotes (its quotes doubled) when it holds
// the separator, a quote or a line end.
std::string csv_cell(std::string_view value, char separator);
// The values of one line, each a csv_cell, between separators; no line end.
std::string csv_row(const std::vector<std::string>& values, char separator);

}  // namespace rt
