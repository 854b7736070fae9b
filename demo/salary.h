// The demo company's salary history, with the row builders the tests use too. A history
// row holds the salary of one period of its payroll type: for the fortnightly payroll "01"
// half the monthly salary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

struct SalaryRow {
    std::string employee;
    rt::Date from;      // first day the salary applies
    double salary = 0;  // salary of one period of the payroll type
    std::string payroll_type = "01";
    std::string salary_type = "N";  // "N" normal, "I" integral, "D"/"M"/"H" teaching ...
    std::string reason;             // reason of the change
    double part_time_hours = 0;     // hours of a period under a part-time arrangement
    std::string currency = "COP";
    std::string teaching_load;   // HSL.CNSEMD
    std::string fixed_concepts;  // HSL.CNSEMPB
    double percent = 0;          // HSL.PORCDESAL: the share paid of a flexible salary
};

// Each returns false with the thread's error state set when the row cannot be written.
// Replaces the employee's row of the same date; its number lands in `id` when given.
bool put_salary(const SalaryRow& r, std::int32_t* id = nullptr);
// Points the employee's record at the latest row of the history (EMP.CNSHSL, and its
// date as EMP.F_ULT_SALAR), as the history's maintenance leaves it; EMP.IND_P_LIQ "1".
bool point_at_salary_in_force(std::string_view employee);

// The salary history of every demo employee, and each one's pointer to the row in force,
// into the thread's database (open, with the schema); the caller decides the transaction.
bool make_salary_demo();

}  // namespace demo
