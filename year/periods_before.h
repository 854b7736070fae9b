// The periods of a payroll's calendar that a former system paid, closed without a run of this
// one: every open period before the first this system pays, so that the history of those
// months comes in (`import historia`) and the month's later periods count them.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace year {

// What a closing of the periods before the system's first payroll did.
struct ClosedBefore {
    long periods = 0;          // periods closed
    rt::Date from{}, to{};     // the first day of the first closed and the last of the last
    rt::Date first_payroll{};  // the first day of the period named as the system's first
};

enum class ClosingBefore { Closed, NoneOpen, Refused, Held, Failed };

// Closes, in one transaction, every open period of the calendar of payroll `type`/`cls` that
// ends before the period `year`-`month`-`period` (the first the system pays) begins: each
// marked closed (state "1") with no accumulation and no closing date, since no closing of the
// system ran in it. Under one lock over the payroll's employees, which a run or a closing of
// any of its periods holding some of them keeps out (Held, `why` naming who). Refused, with
// nothing written and `why` in the office's words, when the named period is not in the
// calendar or when the system paid a period before it (a run's movement, or a closing's
// accumulations). NoneOpen when every period before it is closed already (also for the
// second of two closings at once). Failed on a storage error (`why`).
ClosingBefore close_periods_before(std::string_view type, std::string_view cls,
                                   std::string_view year, std::string_view month,
                                   std::string_view period, const std::string& user,
                                   ClosedBefore& done, std::string& why);
// The same with the payroll held already by the caller: by that lock, or by a transaction of
// its own whose employees no other process sees yet (the demo's, as it makes its company).
ClosingBefore close_periods_before_held(std::string_view type, std::string_view cls,
                                        std::string_view year, std::string_view month,
                                        std::string_view period, ClosedBefore& done,
                                        std::string& why);

}  // namespace year
