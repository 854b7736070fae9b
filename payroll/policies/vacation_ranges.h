// The employee's several vacation ranges of a period (vacation state 9), walked by the
// policies whose vacation restriction must fit at least one of them.
#pragma once

#include "data/globals.h"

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

}  // namespace policy
