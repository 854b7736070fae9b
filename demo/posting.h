// The demo company's posting of the payroll: the accounting calendar of 2025 and 2026, the
// voucher "NOM", the chart of accounts, the concept-to-account rules with the cost-centre
// substitution of the expense accounts, the entities' NITs and the posting's parameters.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_posting_demo();

}  // namespace demo
