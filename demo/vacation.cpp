#include "demo/vacation.h"

#include "data/tables/emp.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace demo {

bool make_vacation_demo() {
    // The vacation in time is the standard concept 0140, which selects the records of the
    // period (Gloria Rojas's). The vacation's Sundays paid again at the hourly salary under a
    // concept of their own, counted over the range without changing the vacation's hours; a
    // vacation that returns after the period keeps them as a pending vacation novelty for a later
    // period.
    // Its concept 0141 and the settings of 0140 that pay them are rows of the demo's files
    // (docs/demo-company/CPT.csv, CVR.csv).
    VacationRow v;
    v.id = 700;  // a fixed id, so that the demo can be made again over its own row
    v.employee = "E007";
    v.year = 2026;
    v.sequence = 1;
    v.leave = rt::make_date(12, 14, 2026);
    v.back = rt::make_date(12, 22, 2026);
    // The working days of her leave in a six-day week: Monday 14 to Saturday 19 and Monday
    // 21, the Sunday between them a rest day.
    v.days = 7;
    v.state = "1";  // to be paid
    v.paid_year = "2026";
    v.paid_month = "12";
    v.paid_period = "1";
    if (!put_vacation(v)) return false;
    // Bernardo Ruiz takes five days of vacation in money from Wednesday 16 December; no
    // day is enjoyed.
    VacationRow money;
    money.id = 701;
    money.employee = "E002";
    money.year = 2026;
    money.sequence = 1;
    money.state = "";
    money.money_days = 5;
    money.money_from = rt::make_date(12, 16, 2026);
    money.money_to = rt::make_date(12, 20, 2026);
    if (!put_vacation(money)) return false;
    // Hugo Mejía enjoyed the 15 days of each of his first four service years (to 22 March
    // 2025), each in the April after it; his settlement pays the rest.
    const rt::Date leaves[] = {rt::make_date(4, 4, 2022), rt::make_date(4, 3, 2023),
                               rt::make_date(4, 1, 2024), rt::make_date(3, 31, 2025)};
    for (int i = 0; i < 4; ++i) {
        VacationRow enjoyed;
        enjoyed.id = 702 + i;
        enjoyed.employee = "E008";
        enjoyed.year = static_cast<std::int32_t>(rt::year_of(leaves[i]));
        enjoyed.leave = leaves[i];
        enjoyed.back = leaves[i] + 21;
        enjoyed.days = 15;
        enjoyed.taken = 15;
        enjoyed.state = "3";  // enjoyed and paid
        if (!put_vacation(enjoyed)) return false;
    }
    return true;
}

}  // namespace demo
