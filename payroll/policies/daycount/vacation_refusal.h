// Whether the hours policies by day type leave the employee out for vacation: on vacation
// the whole period (every range of several), or, when asked, a vacation taken and ended
// inside the period; and the rest days between the period end and the leave.
#pragma once

#include <string>
#include <string_view>

#include "common/daytypes.h"
#include "data/globals.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace daycount_vacation {

// The range in GLO's vacation state covers the whole period up to `last`; with
// `ended_inside` also a leave inside the period whose return is not after `last`.
inline bool range_refused(rt::Date last, bool ended_inside) {
    switch (GLO.W_VAC) {
        case 1:
            return true;
        case 2:
            if (GLO.F_SAL_R == GLO.F_INICIAL && GLO.F_REG_R >= last) return true;
            return ended_inside && GLO.F_SAL_R != GLO.F_INICIAL && GLO.F_INICIAL <= GLO.F_SAL_R &&
                   GLO.F_SAL_R <= last && GLO.F_REG_R <= last;
        case 3:
            return GLO.F_REG_R > last;
        default:
            return false;
    }
}

// The same over every range when the employee has several (GLO.W_VAC 9, put back after).
inline bool refused(rt::Date last, bool ended_inside = false) {
    if (GLO.W_VAC != 9) return range_refused(last, ended_inside);
    long whole = 0;
    const long ranges = GLO.GLOQVAC.records();
    for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
        GLO.F_SAL_R = e.F_SAL_R;
        GLO.F_REG_R = e.F_REG_R;
        GLO.W_VAC = e.W_VAC;
        if (range_refused(last, ended_inside)) ++whole;
    }
    GLO.W_VAC = 9;
    return ranges > 0 && whole == ranges;
}

// The days of `type` after `last` and before the leave for vacation (GLO.F_SAL_R).
inline long days_before_leave(rt::Date last, std::string_view type) {
    const std::string wanted = rt::clip(type);
    if (wanted.empty()) return 0;
    long count = 0;
    for (rt::Date d = last + 1; d < GLO.F_SAL_R; ++d) {
        if (rt::clip(O_TOMTIP(d)) == wanted) ++count;
    }
    return count;
}

}  // namespace daycount_vacation
