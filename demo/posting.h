// The demo company's posting of the payroll from its files: the chart of accounts, the
// concept-to-account rules with the cost-centre substitution of the expense accounts, and
// the posting's and exports' parameters.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_posting_demo();

}  // namespace demo
