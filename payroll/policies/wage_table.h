// The monthly salary a bracket table of percentages gives: the policies that pay a share of
// the salary by salary bracket (the basic salary and the hour-valued novelties) look it up
// here, floored at the year's minimum wage when the concept asks for it.
#pragma once

#include <string_view>

namespace policy {

struct TableSalary {
    double percentage = 0;  // the bracket's share, as a fraction (0 without a bracket)
    double salary = 0;      // the monthly salary times that share, after the floor
    double minimum = 0;     // the year's minimum wage read for the floor (0: not read)
    bool floored = false;   // the floor replaced the share
};

// The monthly salary times the percentage of its bracket in the table class (the bracket's
// TIM.VAR_IMP_01 / 100); with `floor_at_minimum`, raised to the year's minimum wage
// ("SALARIOS" of GLO.ANO) when that is above it. A year without minimum wage leaves the
// share as it is.
TableSalary monthly_salary_by_table(std::string_view table, double monthly_salary,
                                    bool floor_at_minimum);

}  // namespace policy
