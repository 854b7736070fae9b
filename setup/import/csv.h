// The CSV files a company's data comes in by and goes out as: UTF-8, one header row of
// field names, values separated by ";" or "," (whichever the first line shows), a value
// with the separator, a quote or a line end inside quotes, its quotes doubled. Lines before
// the header that begin with "#" (the source of a reference list) are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/csv_text.h"

namespace import {

struct CsvRecord {
    long line = 0;  // the file's line the record starts on (1: the header)
    std::vector<std::string> values;
};

struct CsvFile {
    char separator = ';';
    std::vector<CsvRecord> records;  // the header first; blank lines left out
    // What kept the text from being read (not UTF-8, a quote never closed): the line and
    // the reason; empty when it was read whole.
    long bad_line = 0;
    std::string bad;
};

// Reads the whole text of a file (a leading byte-order mark skipped).
CsvFile read_csv(std::string_view text);

// One record as a line of the file (its line end included), written by the system's one CSV
// writer (runtime/csv_text.h): a text guarded so that no spreadsheet takes it for a formula,
// a value with the separator, a quote or a line end in quotes.
std::string csv_line(const std::vector<std::string>& values, char separator);

// A text cell as read back: the quote the writer put before a text a spreadsheet would take
// for a formula taken off again.
using rt::unguarded_text_cell;

// True when the text is not empty and holds only the digits 0-9.
bool all_digits(std::string_view text);

// The records of a file's text after its header, each with the values of these columns
// (blank for a column the header lacks), in the file's order.
std::vector<std::vector<std::string>> columns_of(std::string_view text,
                                                 const std::vector<std::string>& columns);

}  // namespace import
