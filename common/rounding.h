// Rounding of amounts for documents and contribution returns, and conversion of an amount
// from one currency to another with the exchange rates of MNDC.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

// The value rounded upward: type "1" to the next whole unit (a fraction below 0.0001 is
// dropped), type "2" to the next hundred (at most 0.0099 above the lower hundred is
// dropped); negative values are cut toward zero. Any other type (compared as text,
// trailing blanks ignored, case significant) returns the value unchanged. The flag is
// not read: the named parameters "Bram:O_RedondeoDebug" and "Bram:O_RedondeoDebugE"
// decide the trace.
double O_REDONDEO(double value, std::string_view type, std::uint8_t flag = 0);

// The value converted from the origin to the destination currency and rounded by the
// rounding code (blank or "U" units, "D" tens, "C" hundreds, "M" thousands, "T"
// hundredths, any other none). The rate rule: blank or "F" the rate dated on the current
// period's rate date (CPR.FECHATASA), "J" the rate of exactly `date`, "D" the rate
// nearest to `date` (the earlier one on a tie), "P" the average of the rates dated from
// `range_start` to `range_end`. A blank currency, or no rate for the rule, returns the
// value unchanged (the latter with a trace line). A non-zero `trace` writes debug lines
// for the rules "P", blank and "F". The rows read stay in MNDC's and CPR's buffers.
double O_MULTIPLEMND(std::string_view rule, double value, std::string_view origin,
                     std::string_view destination, rt::Date date = {}, rt::Date range_start = {},
                     rt::Date range_end = {}, std::string_view rounding = {},
                     std::uint8_t trace = 0);
