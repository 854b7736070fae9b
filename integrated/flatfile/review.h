// A written PILA file read back through the records' descriptions: each line's type and
// length, the fields of each detail, and the checks an operator makes before taking it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace TOSK4 {

struct PilaReviewLine {
    long number = 0;  // from 1
    std::string type;
    std::size_t length = 0;
    std::map<std::string, std::string> fields;  // a detail's fields by name, clipped
};

struct PilaReview {
    bool opened = false;
    bool pensioners = false;            // the pensioners' file (else the active contributors')
    std::vector<PilaReviewLine> lines;  // every line (not kept when handed out one by one)
    long line_count = 0;                // the lines read
    std::map<std::string, std::string> header;  // the header's fields by name, clipped
    std::vector<std::string> problems;          // each names the line and the field, in Spanish
    long employees = 0;                         // the details' count by the header's rule
    double payroll = 0;                         // the details' total by the header's rule
    bool payroll_summed = true;  // false: a detail's base is not a number, the total unknown
};

// Reads the file (ISO-8859-1, each record ending in CR LF) against its record layout: the
// header first, each record's length and line end, each field against its type, the
// operators' rules on the details and the header's counts. A file that cannot be opened
// gives `opened` false and one problem. Control bytes in what it hands back are escaped.
PilaReview review_pila_file(const std::string& path);
// The same, each line handed to `each` as it is read and not kept: the file is read a record
// at a time, so a file of any size takes the memory of one line and what is kept per
// document.
PilaReview review_pila_file(const std::string& path,
                            const std::function<void(const PilaReviewLine&)>& each);

// A number field of the file as its record layout writes it: digits only, as many as the
// field holds (leading zeros), read by the program's one amount reader. False, with the value
// 0, for anything else (a blank, a sign, a letter, a grouping mark): the field's check then
// fails naming its line, and nothing adds or compares the field as a zero.
bool read_pila_number(std::string_view field, double& value);
// A rate field ("0.16000"): digits, one point, digits; false for anything else.
bool read_pila_rate(std::string_view field, double& value);

// The text with its control bytes (and a backslash) written as \xNN, fit for a terminal.
std::string shown_bytes(std::string_view s);

}  // namespace TOSK4
