/*
 * Builds CSV lines: csv_row hands each value to csv_cell, which guards it first and only then adds
 * double quotes, so the guard ends up inside them. unguarded_text_cell undoes the guard alone; the
 * double quotes must already be parsed away.
 */
#include "runtime/csv_text.h"

namespace rt {

namespace {

// A text a spreadsheet would read as a formula once its leading single quotes are left out.
bool formula_after_quotes(std::string_view text) {
    const std::size_t at = text.find_first_not_of('\'');
    return at != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(text[at]) != std::string_view::npos;
}

// "-1500", "-1500.5", "-1500,5": a negative number written plainly, which a spreadsheet reads
// as the number.
bool plain_negative_number(std::string_view text) {
    if (text.size() < 2 || text[0] != '-') return false;
    bool digit = false, mark = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if ((c == '.' || c == ',') && !mark && digit && i + 1 < text.size()) {
            // One mark at most, between digits: "-1.500,5" has two, so it counts as text and is
            // guarded.
            mark = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

std::string guarded_text_cell(std::string_view text) {
    if (!formula_after_quotes(text) || plain_negative_number(text)) return std::string(text);
    return "'" + std::string(text);
}

std::string unguarded_text_cell(std::string_view text) {
    // "'=A1" is written as "''=A1", so dropping one quote restores it; "'abc" was never guarded
    // and keeps its quote.
    if (!text.empty() && text[0] == '\'' && formula_after_quotes(text))
        return std::string(text.substr(1));
    return std::string(text);
}

std::string csv_cell(std::string_view value, char separator) {
    const std::string v = guarded_text_cell(value);
    if (v.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos) return v;
    std::string out = "\"";
    for (const char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_row(const std::vector<std::string>& values, char separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An empty list and a single empty value both give an empty line.
        if (i > 0) out += separator;
        out += csv_cell(values[i], separator);
    }
    return out;
}

}  // namespace rt
