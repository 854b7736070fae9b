// The days an employee spends on a vacation in time: a day on one is paid by the vacation,
// never again by an incapacity, nor taken off the basic salary a second time.
#pragma once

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
