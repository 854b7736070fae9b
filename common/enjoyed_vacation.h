// The days an employee spends on a vacation in time: a day on one is paid by the vacation,
// never again by an incapacity, nor taken off the basic salary a second time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/dates.h"

// The parts of [from, to] the employee spends on a vacation in time (a vacation record in
// state 1, 2 or 3 with its real leave and return: from the leave to the day before the
// return), in order of leave.
std::vector<std::pair<rt::Date, rt::Date>> enjoyed_vacation_ranges(std::string_view employee,
                                                                   rt::Date from, rt::Date to);
// Whether the day falls in one of the ranges.
bool on_enjoyed_vacation(const std::vector<std::pair<rt::Date, rt::Date>>& ranges, rt::Date day);

// What a payroll period paid for each calendar day of the vacations it paid the employee: its
// enjoyed-vacation lines (policy LQ034) over the calendar days, leave to return, of the vacation
// records marked paid in it; 0 when the period paid none. False when a read failed.
bool vacation_day_pay(std::string_view employee, const std::string& year, const std::string& month,
                      const std::string& period, double& per_day);
