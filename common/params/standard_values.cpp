// The values the standard parameters file (reference/standard/VSV.csv, compiled into the
// program) gives the parameters of its own: the one default of a parameter that more than one
// stage reads.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/params.h"
#include "runtime/text.h"
#include "setup/reference/files.h"

namespace {

// The fields of one line of a file separated by ';'.
std::vector<std::string> fields_of(std::string_view line) {
    std::vector<std::string> out;
    for (;;) {
        const std::size_t semi = line.find(';');
        out.push_back(rt::trim(line.substr(0, semi)));
        if (semi == std::string_view::npos) return out;
        line = line.substr(semi + 1);
    }
}

// The DATO of each row without relation or argument, by its key upper-cased.
const std::map<std::string, std::string>& standard_values() {
    static const std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> out;
        for (const reference::File& f : reference::standard_files()) {
            if (std::string_view(f.type) != "VSV") continue;
            std::string_view text = f.text;
            std::vector<std::string> header;
            while (!text.empty()) {
                const std::size_t end = text.find('\n');
                std::string_view line = text.substr(0, end);
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                if (line.empty() || line.front() == '#') continue;
                std::vector<std::string> r = fields_of(line);
                if (header.empty()) {
                    header = std::move(r);
                    continue;
                }
                std::map<std::string, std::string> row;
                for (std::size_t i = 0; i < header.size() && i < r.size(); ++i)
                    row[header[i]] = r[i];
                // A row of a relation and argument is another parameter than the key's own.
                const auto own = [](const std::string& v) {
                    return v.empty() || rt::upper(v) == "NO";
                };
                if (!own(row["RELACION"]) || !own(row["ARGUMENTO"])) continue;
                out.emplace(rt::upper(row["IDVARIABLE"]), row["DATO"]);
            }
        }
        return out;
    }();
    return values;
}

}  // namespace

const std::string& standard_parameter_value(std::string_view key) {
    static const std::string none;
    const auto& values = standard_values();
    const auto it = values.find(rt::upper(rt::clip(key)));
    return it == values.end() ? none : it->second;
}
