// The demo company's posting of the integrated return: its vouchers, the accounts of the
// entity branches, the concept variables that compare the return with the payroll and the
// rules of the contribution concepts for the self-assessment posting.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_pila_posting_demo();
// Without `people` the standard configuration's part: the risk and parafiscal codes, the
// concept variables and groupings that compare the return with the payroll (the vouchers
// and the rules come with the standard books, the branches' accounts with the office's
// ESV file).
bool make_pila_posting_rows(bool people);

}  // namespace demo
