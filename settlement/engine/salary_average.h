// What the settlement's average salary last handed the salary average, for the tests and
// the trace.
#pragma once

#include "common/average.h"

namespace settlement {
// The group of the last call of SALARIO that reached the salary average (blank at load).
const PrsGroup& last_average_group();
}  // namespace settlement
