// Salary measures several policies share: the year's minimum wage a cap names, and the
// monthly salary of an integral-salary employee without its benefits factor.
#pragma once

#include <string_view>

namespace policy {

// The minimum wage of the year's values in VSY's buffer that a cap names ("Convencional",
// "Legal" or "Empresa", clipped, in any case); 0 for another text.
double named_minimum_wage(std::string_view name);

// The monthly salary of the employee in EMP's buffer as an integral salary's benefits factor
// rule leaves it: for the integral-salary labour relation, "S" takes the factor (the
// employee's, or the system's) off it and "D" divides it by one plus the factor; any other
// rule, another relation or no factor leave it as it is.
double integral_month_salary(double monthly, std::string_view rule);

}  // namespace policy
