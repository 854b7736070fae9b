// The guard's own count of a contract's days: months of 30 days, worked out here from the
// day, month and year alone, so that it never agrees with a concept's count by sharing it.
#include <algorithm>

#include "guard/contract_guard.h"
#include "runtime/dates.h"

namespace contract_guard {

namespace {

bool last_of_february(rt::Date d) {
    const long month = rt::month_of(d), year = rt::year_of(d);
    return month == 2 && rt::day_of(d) == rt::days_in_month(month, year);
}

// The day's place in the 30-day calendar: a range beginning on a 31st begins the next day;
// one ending on a 31st or on February's last day ends on the month's 30th.
long first_place(rt::Date d) {
    const long base = rt::year_of(d) * 360 + (rt::month_of(d) - 1) * 30;
    return base + rt::day_of(d);
}
long last_place(rt::Date d) {
    const long base = rt::year_of(d) * 360 + (rt::month_of(d) - 1) * 30;
    if (rt::day_of(d) == 31 || last_of_february(d)) return base + 30;
    return base + rt::day_of(d);
}

}  // namespace

double commercial_days(rt::Date from, rt::Date to) {
    if (!(from > rt::Date{}) || !(to > rt::Date{}) || to < from) return 0;
    const long days = last_place(to) - first_place(from) + 1;
    // A hire on the 31st works that day: the range has a day, whatever the calendar says.
    return static_cast<double>(std::max(days, 1L));
}

bool contract_inside(rt::Date hired, rt::Date retired, rt::Date first, rt::Date last,
                     rt::Date& from, rt::Date& to) {
    from = first;
    to = last;
    if (hired > from) from = hired;
    // A retirement before the hire is an earlier contract's: this one has not ended.
    if (retired > rt::Date{} && !(retired < hired) && retired < to) to = retired;
    return !(to < from);
}

}  // namespace contract_guard
