// The values the standard parameters file (reference/standard/VSV.csv, compiled into the
// program) gives the parameters of its own: the one default of a parameter that more than one
// stage reads.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/params.h"
#include "common/standard_rows.h"
#include "runtime/text.h"

namespace {

// The DATO of each row without relation or argument, by its key upper-cased.
const std::map<std::string, std::string>& standard_values() {
    static const std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> out;
        // A row of a relation and argument is another parameter than the key's own.
        const auto own = [](const std::string& v) { return v.empty() || rt::upper(v) == "NO"; };
        for (const std::vector<std::string>& r :
             standard_rows::columns_of("VSV", {"IDVARIABLE", "DATO", "RELACION", "ARGUMENTO"})) {
            if (!own(r[2]) || !own(r[3])) continue;
            out.emplace(rt::upper(r[0]), r[1]);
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
