// The law's hours of the month by date, as the standard configuration's file of the law's
// dated values (RLG) holds them: the maximum an office's own rows may not go above.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/standard_rows.h"
#include "common/surcharges.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace surcharges {

namespace {

// The HORAS_MES rows of the compiled RLG file, earliest first.
const std::vector<std::pair<rt::Date, double>>& law_hours() {
    static const std::vector<std::pair<rt::Date, double>> rows = [] {
        std::vector<std::pair<rt::Date, double>> out;
        for (const std::vector<std::string>& r :
             standard_rows::columns_of("RLG", {"CLAVE", "F_DESDE", "VALOR"})) {
            const std::string& from = r[1];
            if (rt::upper(r[0]) != "HORAS_MES" || from.size() != 10) continue;
            out.emplace_back(
                rt::make_date(std::stoi(from.substr(5, 2)), std::stoi(from.substr(8, 2)),
                              std::stoi(from.substr(0, 4))),
                rt::to_number(r[2]));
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
