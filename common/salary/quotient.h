// A quotient of the salary procedures whose divisor (hours, days, an hourly salary) can be
// zero on a badly set up payroll type or salary row.
#pragma once

#include <string_view>

namespace salary {

// n / d; when d is 0 the quotient is 0 and one trace line names the procedure, the
// employee, the current concept and what the divisor is, so that no inf or NaN ever
// reaches an amount and the set-up can be found and mended.
double guarded_quotient(double n, double d, std::string_view procedure, std::string_view employee,
                        std::string_view divisor);

}  // namespace salary
