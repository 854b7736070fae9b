#include "demo/seniority.h"

#include <vector>

#include "data/tables/tag.h"
#include "demo/rows.h"

namespace demo {

bool put_seniority_bracket(const SeniorityBracketRow& b) {
    return upsert(TAG, TAG.TAGLLAVE, [&] {
        TAG.CLASE_ANTG = b.table_class;
        TAG.LIMITE_INF = b.lower;
        TAG.LIMITE_SUP = b.upper;
        TAG.VAR_ANTG_01 = b.value;
        TAG.TP_PRIM = b.bonus_type;
    });
}

bool make_seniority_demo() {
    const std::vector<SeniorityBracketRow> brackets = {
        // Vacation days by years of service: 15 working days a year, earned in proportion
        // during the first year and whole from then on.
        {"VA", 0, 1, 15},
        {"VA", 1, 99, 15},
        // Seniority bonus, a percentage of the monthly salary at each five years of service.
        {"PA", 0, 5, 0, "P"},
        {"PA", 5, 10, 5, "P"},
        {"PA", 10, 15, 10, "P"},
        {"PA", 15, 99, 15, "P"},
        // Dismissal indemnity days by years of service: the first year's days in the range
        // of the first year, each further year's in the next; "IS" for the salaries above ten
        // minimum wages.
        {"ID", 0, 1, 30},
        {"ID", 1, 99, 20},
        {"IS", 0, 1, 20},
        {"IS", 1, 99, 15},
    };
    for (const auto& b : brackets) {
        if (!put_seniority_bracket(b)) return false;
    }
    return true;
}

}  // namespace demo
