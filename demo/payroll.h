// What the payroll run needs of the demo company.
#pragma once

namespace demo {

// Elena Castro (E005), hired on 21 December 2026, has not had her first payroll: the run of
// 1-15 December passes her over, the run of 16-31 December computes her.
bool make_payroll_demo();

}  // namespace demo
