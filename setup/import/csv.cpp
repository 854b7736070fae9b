/*
 * Splits a CSV text into records, first checking that all of it is UTF-8, then passing over the
 * leading "#" lines and choosing the separator, and last walking it character by character with a
 * flag for being inside quotes. A text that cannot be read is reported in bad and bad_line, not
 * thrown. Records completed before an unclosed quote stay in the result, so a caller has to look
 * at bad and not at whether there are records. Line numbers are counted through all the steps so
 * that they match the file as the office sees it.
 */
#include "setup/import/csv.h"

#include <algorithm>
#include <cstddef>

#include "runtime/csv_text.h"

namespace import {

namespace {

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    // The first byte gives the length: "ñ" is C3 B1, so C3 announces two bytes. C0, C1 and
    // anything from F5 up can begin no valid sequence and give 0. The cast is needed because char
    // may be signed, which would make these comparisons fail.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (c == 0xE0 && c1 < 0xA0) return 0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (c == 0xED && c1 >= 0xA0) return 0;
    if (c == 0xF0 && c1 < 0x90) return 0;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (c == 0xF4 && c1 >= 0x90) return 0;
    return n;
}

// An empty line yields exactly one empty value. A line holding only a separator yields two and is
// kept as a record.
bool blank_record(const CsvRecord& r) {
    return r.values.size() == 1 && r.values[0].empty();
}

}  // namespace

CsvFile read_csv(std::string_view text) {
    CsvFile file;
    // Left in place, the mark would hide a leading "#" or become part of the first field name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    {
        long line = 1;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = utf8_length(text, i);
            if (n == 0) {
                file.bad_line = line;
                file.bad =
                    "el archivo no es texto UTF-8: guárdelo como UTF-8 (en la hoja de "
                    "cálculo, \"Guardar como\" con el tipo \"CSV UTF-8\")";
                return file;
            }
            if (text[i] == '\n') ++line;
            i += n;
        }
    }
    // Lines before the header that begin with "#" name where the file comes from: they are
    // no records, but they count in the lines a fault names.
    long line = 1;
    while (!text.empty() && text.front() == '#') {
        const std::size_t end = text.find('\n');
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line;
    }
    const std::string_view first = text.substr(0, text.find('\n'));
    // A semicolon anywhere in the header wins, even beside commas. A header of one column, with
    // neither, gets the comma.
    file.separator = first.find(';') != std::string_view::npos ? ';' : ',';

    CsvRecord record;
    record.line = line;
    std::string value;
    bool quoted = false, was_quoted = false;
    long quote_line = 0;
    auto end_value = [&] {
        record.values.push_back(std::move(value));
        // A moved-from string has no guaranteed content, so it is cleared before the next value is
        // gathered.
        value.clear();
        was_quoted = false;
    };
    auto end_record = [&] {
        end_value();
        if (!blank_record(record)) file.records.push_back(std::move(record));
        record = CsvRecord{};
        record.line = line;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted value stand for one: "a""b" is read as a"b. The extra
                // step passes over the second.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    value += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line ends inside quotes belong to the value but still count, or the records
                // after it would carry wrong line numbers.
                if (c == '\n') ++line;
                value += c;
            }
            continue;
        }
        // A quote opens a quoted value only at its start; in 5" the quote is plain text.
        if (c == '"' && value.empty() && !was_quoted) {
            quoted = was_quoted = true;
            quote_line = line;
        } else if (c == file.separator) {
            end_value();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // the line end of a CRLF file
        } else if (c == '\n') {
            // Counted before end_record, which stamps the next record with the current line.
            ++line;
            end_record();
        } else {
            value += c;
        }
    }
    if (quoted) {
        // The line where the quote opened is named, since by now the count has run on to the end
        // of the file.
        file.bad_line = quote_line;
        file.bad = "unas comillas abiertas no se cierran";
        return file;
    }
    // Takes in a last line without a line end. After a final line end nothing is pending and no
    // record is added.
    if (!value.empty() || !record.values.empty()) end_record();
    return file;
}

std::string csv_line(const std::vector<std::string>& values, char separator) {
    return rt::csv_row(values, separator) + "\n";
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::vector<std::string>> columns_of(std::string_view text,
                                                 const std::vector<std::string>& columns) {
    std::vector<std::vector<std::string>> rows;
    const CsvFile csv = read_csv(text);
    if (csv.records.empty()) return rows;
    const std::vector<std::string>& header = csv.records.front().values;
    std::vector<std::size_t> at;
    // A column the header lacks gets the position header.size(), which a row no longer than the
    // header does not reach, so the bounds test below gives it a blank. Rows shorter than the
    // header are filled out the same way.
    for (const std::string& c : columns)
        at.push_back(
            static_cast<std::size_t>(std::find(header.begin(), header.end(), c) - header.begin()));
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        std::vector<std::string> row;
        for (std::size_t a : at)
            row.push_back(a < csv.records[i].values.size() ? csv.records[i].values[a] : "");
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace import
