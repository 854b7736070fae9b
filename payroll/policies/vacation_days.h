// The vacation days of the employee in EMP's buffer inside a range of dates, as the
// proportion rules of the reported-value and association policies count them for a 31st:
// the days of each vacation row of a given day type, a 31st out under the commercial
// calendar, with a February completion per row.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace vacation_days {

// Adds to `days` the vacation days from `from` to `to` of the employee's VAC rows (rows of
// blank state left out) whose O_TOMTIP type equals `day_type`, a 31st not counted when
// `commercial`; after each row `per_row` (VAC's buffer holding it) gives the days to add for
// it. `trace` receives each row's line. False when VAC refused `statement` (nothing added).
bool count(rt::Date from, rt::Date to, std::string_view day_type, bool commercial,
           const std::function<double()>& per_row,
           const std::function<void(const std::string&)>& trace, double& days,
           std::string& statement);

// The February completion of the vacation row in VAC's buffer: 30 less February's last day
// when the period starts in February, `rule` is neither blank nor "N", the payroll class's
// calendar is commercial and the vacation covers February's last day; otherwise 0.
double february_completion(std::string_view rule);

}  // namespace vacation_days
