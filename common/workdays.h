// Net working days: the days of a range the employee actually worked.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The net working days of the employee in EMP's buffer from `from` to `to`: the days of
// the range less the non-working days of the employee's calendar, less the days on
// vacation, incapacity or absence the indicator asks for. Indicator codes, anywhere in
// the text, any case: "T" all three, "V" vacations, "I" incapacities, "A" absences, "ND"
// calendar days are not subtracted, "SH" (with "ND") only working days are examined, "P"
// a seniority date inside the range does not shorten the count. The current concept's
// variables tune Saturdays, the 31st and February. Overwrites TNM.HRS_DIA with the
// employee's hours per day and recomputes the vacation state.
double O_DIASLBNET(rt::Date from, rt::Date to, std::string_view indicator, std::uint8_t trace);

// The dates of the current period (GLO.F_INICIAL to its end) whose calendar entry has the
// day type ("F" holidays, "D" Sundays), less the employee's vacation days.
std::int32_t O_DIA_FD(std::string_view day_type);
