// The absence days a benefit policy counts: those of its whole window and those of the
// salary average's window, and the ones its setting applies to the service.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

namespace settlement {

struct AbsenceDays {
    double total = 0;        // the whole window's
    double last_window = 0;  // the salary average's window's
    double applied = 0;      // "A": the last window's, "T": the whole's, else none
};

// With an absence kind: the whole window runs from `from` (0: `window_start`; never before
// the seniority date) to `to` (0: the retirement date in LQE's buffer), both set as used,
// and the average's window from `window_start` to the retirement date. Without a kind, no
// absences. The days of both windows are left for the salary average (MOD.AUSETTL and
// MOD.AUSEUA) either way.
AbsenceDays absence_days(std::string_view kind, rt::Date window_start, rt::Date& from, rt::Date& to,
                         std::string_view grouping, std::string_view applied, std::uint8_t debug);

}  // namespace settlement
