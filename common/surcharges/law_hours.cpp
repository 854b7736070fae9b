// The law's hours of the month by date, as the standard configuration's file of the law's
// dated values (RLG) holds them: the maximum an office's own rows may not go above.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/surcharges.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "setup/reference/files.h"

namespace surcharges {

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

// The HORAS_MES rows of the compiled RLG file, earliest first.
const std::vector<std::pair<rt::Date, double>>& law_hours() {
    static const std::vector<std::pair<rt::Date, double>> rows = [] {
        std::vector<std::pair<rt::Date, double>> out;
        for (const reference::File& f : reference::standard_files()) {
            if (std::string_view(f.type) != "RLG") continue;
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
                const auto at = [&](const char* name) {
                    const auto it = std::find(header.begin(), header.end(), name);
                    const std::size_t i = static_cast<std::size_t>(it - header.begin());
                    return i < r.size() ? r[i] : std::string();
                };
                const std::string from = at("F_DESDE");
                if (rt::upper(at("CLAVE")) != "HORAS_MES" || from.size() != 10) continue;
                out.emplace_back(
                    rt::make_date(std::stoi(from.substr(5, 2)), std::stoi(from.substr(8, 2)),
                                  std::stoi(from.substr(0, 4))),
                    rt::to_number(at("VALOR")));
            }
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }();
    return rows;
}

}  // namespace

bool law_month_hours(rt::Date day, double& hours) {
    hours = 0;
    bool found = false;
    for (const auto& [from, value] : law_hours()) {
        if (from > day) break;
        hours = value;
        found = true;
    }
    return found && hours > 0;
}

}  // namespace surcharges
