// The demo company's posting of the integrated return: its vouchers, the accounts of the
// entity branches, the concept variables that compare the return with the payroll and the
// rules of the contribution concepts for the self-assessment posting.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_pila_posting_demo();

}  // namespace demo
