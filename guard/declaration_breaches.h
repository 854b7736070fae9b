// The contract guard over a month's declaration as the commands and the windows that make,
// write or close it run it: each line of the integrated return held to its employee's
// contract, every breach a failure named on the screen and in the trace.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guard/contract_guard.h"

namespace contract_guard {

// The breaches of the integrated return's lines of the month and calendar in each branch of
// `branches` (none: every branch), of `employee` alone when one is given: each written on
// `err` ("nomina: empleado ...") and in the trace, and counted as a failure. False, with the
// thread's error state set, when the database could not be read.
bool declaration_breaches(const std::string& year, const std::string& month, std::int32_t calendar,
                          const std::vector<std::string>& branches, const std::string& employee,
                          std::ostream& err, std::vector<Breach>& found);

// Why the guard could not be run: the integrated return's lines unread, with the database's
// words of the thread's error.
std::string declaration_unread();

// A window's notice of a refusal: `said`, then each breach on a line of its own.
std::string with_each_breach(const std::string& said, const std::vector<Breach>& found);

// "2 declaraciones pasan el contrato de sus empleados (empleado E008: ...)": how many, and the
// first.
std::string declaration_breaches_text(const std::vector<Breach>& found);

}  // namespace contract_guard
