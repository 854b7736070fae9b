// The compiled standard files read by their columns' names.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/standard_rows.h"
#include "runtime/text.h"
#include "setup/reference/files.h"

namespace standard_rows {

namespace {

// The fields of one line of a file separated by ';'.
std::vector<std::string> fields_of(std::string_view line) {
    // Empty fields are kept so that positions stay aligned with the header: "a;;b" gives three
    // fields, and "a;" gives two, the last one empty.
    std::vector<std::string> out;
    for (;;) {
        const std::size_t semi = line.find(';');
        out.push_back(rt::trim(line.substr(0, semi)));
        if (semi == std::string_view::npos) return out;
        line = line.substr(semi + 1);
    }
}

}  // namespace

std::vector<std::vector<std::string>> columns_of(std::string_view type,
                                                 const std::vector<std::string>& columns) {
    std::vector<std::vector<std::string>> rows;
    for (const reference::File& f : reference::standard_files()) {
        if (std::string_view(f.type) != type) continue;
        std::string_view text = f.text;
        // Positions are worked out anew for each file, so files of the same type may order their
        // columns differently.
        std::vector<std::size_t> at;
        bool header = true;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // The rest of the text is advanced before any `continue`, otherwise a skipped line
            // would be read forever. The last line needs no newline.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            // Done before the empty test, so a blank line ending in CR LF is skipped as well.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The source's lines, then the columns' names.
            if (line.empty() || line.front() == '#') continue;
            std::vector<std::string> r = fields_of(line);
            // The first line that is neither empty nor a '#' line is taken as the header and
            // yields no row.
            if (header) {
                header = false;
                for (const std::string& c : columns)
                    at.push_back(
                        static_cast<std::size_t>(std::find(r.begin(), r.end(), c) - r.begin()));
                continue;
            }
            std::vector<std::string> row;
            // A row may be shorter than its header: with header A;B;C, the line "1;2" gives a
            // blank for C.
            for (std::size_t a : at) row.push_back(a < r.size() ? r[a] : std::string());
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace standard_rows
