// The salary average over periods: the accumulated value or hours of a concept grouping
// that one employee earned over the payroll periods between two dates, the base of every
// average the system computes.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The value total (kind 0 or 3) or the hours total (any other kind) of the grouping's
// concepts for the employee in the EMP buffer, over the periods of the payroll type and
// class that fall between `from` and `to`. Kind 3 is the value total without the excess
// review. `quiet` leaves out the line about periods not found; `other_currency` sums the
// accumulations' other-currency columns; `debug` turns the trace on from the start.
// Leaves the employee's hours per day in TNM.HRS_DIA.
double O_SALPRO(std::string_view grouping, std::string_view employee, std::string_view payroll_type,
                std::string_view payroll_class, rt::Date from, rt::Date to, std::uint8_t kind,
                std::uint8_t quiet = 0, std::uint8_t other_currency = 0, std::uint8_t debug = 0);
