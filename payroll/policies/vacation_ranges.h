// The employee's several vacation ranges of a period (vacation state 9), walked by the
// policies whose vacation restriction must fit at least one of them.
#pragma once

#include <string_view>

#include "common/absences.h"
#include "data/globals.h"
#include "runtime/dates.h"

namespace policy {

// Puts each range of GLO.GLOQVAC in turn into GLO.F_SAL_R, GLO.F_REG_R and GLO.W_VAC and
// counts the ranges `fits()` accepts. GLO.W_VAC comes back afterwards; the dates keep the
// last range's.
template <typename Fits>
long count_fitting_vacation_ranges(Fits fits) {
    const auto kept = GLO.W_VAC;
    long fitting = 0;
    for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        if (fits()) ++fitting;
    }
    GLO.W_VAC = kept;
    return fitting;
}

// The vacation days from `from` to `to` on days of the day type: added over every range
// when the employee has several (state 9), else from the vacation state left in GLO.
inline double vacation_days(std::string_view employee, rt::Date from, rt::Date to,
                            std::string_view day_type) {
    if (GLO.W_VAC != 9) return O_RSTVAC(employee, from, to, day_type);
    double days = 0;
    count_fitting_vacation_ranges([&] {
        days += O_RSTVAC(employee, from, to, day_type);
        return false;
    });
    return days;
}

}  // namespace policy
