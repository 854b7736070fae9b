// The hours of an exported line, scaled to the hours the employee could work in the
// accounting period (the CPC row in its buffer).
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

class McnTable;

// The scaled hours of the line (a record laid out as MCN, not changed); 0 for a line of 0
// hours, a missing payroll type or no flagged hours in the period.
double CALCFACTORHORASEXP(const McnTable& line, double hours, std::uint8_t trace = 0);
// The holidays of the calendar class between the two dates (both included) on or after the
// seniority date of the employee in EMP's buffer and outside his vacations.
std::int32_t CALCDIASFESTIVOSPORNOMINA(std::string_view klass, rt::Date from, rt::Date to,
                                       std::uint8_t trace = 0);
