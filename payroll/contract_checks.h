// The contract guard's breaches of the last payroll run, for the host's summary: each
// computed employee's finished lines read again against his contract (guard/), each breach a
// counted failure naming the employee, the concept, the figure and the rule.
#pragma once

#include <vector>

#include "guard/contract_guard.h"

namespace RUVAK {

// Those of the last run, in the order found.
const std::vector<contract_guard::Breach>& contract_breaches();
// Notes a breach of the employee in progress: kept for the summary, traced and counted.
void note_contract_breach(const contract_guard::Breach& b);

}  // namespace RUVAK
