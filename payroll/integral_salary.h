// The integral salaries below the least the law allows that the last payroll run computed:
// each a counted failure naming the employee, for the host's summary.
#pragma once

#include <string>
#include <vector>

namespace RUVAK {

struct IntegralShortfall {
    std::string employee;
    double salary = 0;        // the monthly salary in force
    double floor = 0;         // thirteen minimum wages of the run's year
    double minimum_wage = 0;  // the year's legal minimum wage
};
// Those of the last run, in the order found.
const std::vector<IntegralShortfall>& integral_shortfalls();
// The employee in EMP's buffer, paid `monthly_salary` a month: when his labour relation is
// the year's integral one (VSY) and the salary is below thirteen minimum wages, a counted
// failure with a trace line, once per employee and run.
void check_integral_floor(double monthly_salary);
// Forgets the last run's (a run starts).
void clear_integral_shortfalls();

}  // namespace RUVAK
