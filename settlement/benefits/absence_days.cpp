// The absence days of a benefit policy's windows.
#include "settlement/benefits/absence_days.h"

#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace settlement {

// Counts absences through two O_REVAPE queries, one over the adjusted window and one over the
// average's, then chooses which count applies to the service. EMP and LQE must already hold the
// employee and the settlement, since they supply the limits.
AbsenceDays absence_days(std::string_view kind, rt::Date window_start, rt::Date& from, rt::Date& to,
                         std::string_view grouping, std::string_view applied, std::uint8_t debug) {
    AbsenceDays d;
    if (!rt::clip(kind).empty()) {
        if (from.day_number() <= 0) from = window_start;
        // Comes after the default, so a window_start earlier than the seniority date is raised
        // too.
        if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
        if (to.day_number() <= 0) to = LQE.F_RETIRO;
        d.total = O_REVAPE(kind, from, to, grouping, debug);
        d.last_window = O_REVAPE(kind, window_start, LQE.F_RETIRO, grouping, debug);
        const std::string which = rt::upper(rt::clip(applied));
        if (which == "A") {
            d.applied = d.last_window;
        } else if (which == "T") {
            d.applied = d.total;
        }
        if (debug != 0) {
            trace_line(" Dias de Ausencia Totales " + rt::num_text(d.total) +
                       " Dias de Ausencia Ultimo Ano " + rt::num_text(d.last_window) +
                       " Dias de Ausencia DiaAus$ " + rt::num_text(d.applied));
        }
    }
    // Outside the condition on purpose: without a kind, the zeros replace days left by an earlier
    // concept.
    ZELOT::MOD.AUSEUA = d.last_window;
    ZELOT::MOD.AUSETTL = d.total;
    return d;
}

}  // namespace settlement
