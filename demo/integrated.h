// The demo company's share for the parafiscal contributions of the integrated return:
// the fund, SENA and ICBF percentages with the grouping of their base and the family
// compensation fund of every employee.
#pragma once

namespace demo {

// Into the thread's database, after the self-assessment's share; rows already there are
// rewritten, never added twice.
bool make_integrated_demo();

}  // namespace demo
