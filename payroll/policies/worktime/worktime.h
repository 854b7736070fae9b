// What the worked-time policies (value by days, per-novelty, hours and replacement
// valuation) share.
#pragma once

#include <string>

namespace worktime {

// True when the employee in EMP's buffer has a row of the worker grouping (OGR) whose datum
// is the given one.
bool in_worker_grouping(const std::string& grouping, const std::string& datum);

}  // namespace worktime
