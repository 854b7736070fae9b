#include "host/reference/reference.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/import/import.h"

namespace reference {

bool load_all(const std::string& user, std::vector<Loaded>& loaded) {
    // The country before its departments, these before their municipalities and these
    // before the funds that name them; the rest in any order.
    return load({"DCT", "PAIS", "DEP", "CIU", "BCO", "ESS", "CCF", "TNM", "TCOT", "RLG"}, user,
                loaded);
}

bool load(const std::vector<const char*>& types, const std::string& user,
          std::vector<Loaded>& loaded) {
    bool all = true;
    for (const char* type : types) {
        for (const File& f : files()) {
            if (std::string_view(f.type) != type) continue;
            Loaded l;
            l.type = type;
            std::string_view text = f.text;
            // The source lines go before the header.
            while (!text.empty() && text.front() == '#') {
                const std::size_t end = text.find('\n');
                std::string_view line =
                    text.substr(1, end == std::string_view::npos ? text.size() - 1 : end - 1);
                while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                if (l.source.empty()) l.source = std::string(line);
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            }
            const import::Layout* layout = import::layout(type);
            if (!layout) {
                l.fault = "no hay importación de " + l.type;
            } else {
                // Its name without the explanation after a colon or in brackets.
                const std::string_view d = layout->description;
                l.description = std::string(d.substr(0, std::min(d.find(':'), d.find(" ("))));
                const import::Result r =
                    import::import_text(*layout, text, true, user, false, true);
                l.rows = r.rows;
                l.added = r.added;
                if (!r.faults.empty()) {
                    l.fault = r.faults.front().text();
                } else if (r.refused || !r.storage_error.empty()) {
                    l.fault =
                        r.storage_error.empty() ? "otra importación escribía" : r.storage_error;
                }
            }
            all = all && l.fault.empty();
            loaded.push_back(std::move(l));
        }
    }
    return all;
}

}  // namespace reference
