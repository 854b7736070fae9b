// The enjoyed vacations by day type of the vacation policy's payment type "D": the days of
// the employee's vacation records in progress or enjoyed come off the days owed, and the
// working and non-working days of their windows are paid on two concepts of their own.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"

namespace vacation {

// What the vacation policy hands over: its dates, its average's settings and its switch of
// the hours written.
struct EnjoyedSettings {
    rt::Date seniority;   // the start of the vacation count
    rt::Date retirement;  // the end of the settled time
    std::string average_calendar;
    std::int32_t average_days = 0;
    double absence_days = 0;  // absences given to the average
    std::uint8_t debug = 0;
    bool hours = false;  // the lines carry the days' hours
};

// The lines of the enjoyed working and non-working days; `days_owed` loses the days
// enjoyed (never below 0), and `value` and `days` are what the concept's own line then
// pays at the concept's daily salary (LDV.SAL_PRO_CPT, as it was on entry).
void DISFRUTADAS(const EnjoyedSettings& s, double& days_owed, double& value, double& days);

}  // namespace vacation
