#include "host/reference/reference.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/import/import.h"

namespace reference {

bool load_all(const std::string& user, std::vector<Loaded>& loaded) {
    bool all = true;
    // The country before its departments, these before their municipalities and these before
    // the funds that name them; a file not in this list after them, in name order.
    static constexpr std::string_view first[] = {"DCT", "PAIS", "DEP", "CIU",
                                                 "BCO", "ESS",  "CCF", "TNM"};
    const auto rank = [](std::string_view type) {
        return std::find(std::begin(first), std::end(first), type) - std::begin(first);
    };
    std::vector<const File*> ordered;
    for (const File& f : files()) ordered.push_back(&f);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const File* a, const File* b) { return rank(a->type) < rank(b->type); });
    for (const File* file : ordered) {
        const File& f = *file;
        const std::string type = f.type;
        Loaded l;
        l.type = type;
        // The source line goes before the header; the import passes over it.
        const std::string_view text = f.text;
        if (!text.empty() && text.front() == '#') {
            std::string_view line = text.substr(1, text.find('\n') - 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            l.source = std::string(line);
        }
        const import::Layout* layout = import::layout(type);
        if (!layout) {
            l.fault = "no hay importación de " + l.type;
        } else {
            const import::Result r = import::import_text(*layout, text, true, user, false, true);
            l.rows = r.rows;
            l.added = r.added;
            if (!r.faults.empty()) {
                l.fault = r.faults.front().text();
            } else if (r.refused || !r.storage_error.empty()) {
                l.fault = r.storage_error.empty() ? "otra importación escribía" : r.storage_error;
            }
        }
        all = all && l.fault.empty();
        loaded.push_back(std::move(l));
    }
    return all;
}

}  // namespace reference
