// Accumulated bases of a concept grouping: what the employee has earned so far in the
// grouping's concepts, each weighted by its percentage and added or subtracted by its sign.
#pragma once

#include <cstdint>
#include <string_view>

// The grouping's base for the employee in the current payroll period: the value (hours 0)
// or the hours (hours non-zero) of the period's movement, taken from GLO.QMLQ while it
// has entries and no agreement is being computed, from MLQ otherwise (rows of status "1"
// and "5" left out); with `novelties` non-zero the period's novelties of operation "5"
// are added too. The grouping's concepts come from GLO.QCAD when it has any entry, from
// CAD otherwise. Sets GLO.NVNHORAS (0 for a value, the unrounded hours for hours) and may
// empty GLO.CONVENIO.
double O_BASELQ(std::string_view grouping, std::string_view employee, std::uint8_t hours,
                std::uint8_t novelties);
