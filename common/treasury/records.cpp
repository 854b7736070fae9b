// The treasury's movement numbers and period texts.
#include "common/treasury/records.h"

#include "data/globals.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace treasury {

std::string month_text(long month) {
    std::string s = rt::num_text(month);
    // One digit gets a leading zero, so 7 gives "07"; 12 stays as it is.
    return s.size() < 2 ? "0" + s : s;
}

std::string dated_clock_number(long clock_offset) {
    const rt::Date today = rt::today();
    // The offset is added to the clock number alone, so a large one never carries into the date
    // digits before it.
    return rt::num_text(static_cast<long>(rt::year_of(today))) + month_text(rt::month_of(today)) +
           month_text(rt::day_of(today)) +
           rt::num_text(static_cast<long long>(rt::clock_now().clock_number()) + clock_offset);
}

std::string new_movement_number(long clock_offset) {
    return GLO.CIAUSR.clip() + GLO.IDSEDE.clip() + dated_clock_number(clock_offset);
}

void step_month(std::string& year, std::string& month, int step) {
    long y = rt::to_long(year), m = rt::to_long(month) + step;
    // Loops rather than a single correction, because a step may span several years: "2026"/"03"
    // with step -15 starts at month -12, passes 0 and ends as "2024"/"12".
    while (m < 1) {
        m += 12;
        --y;
    }
    while (m > 12) {
        m -= 12;
        ++y;
    }
    // Both texts are overwritten in place, the month padded again to two digits.
    year = rt::num_text(y);
    month = month_text(m);
}

}  // namespace treasury
