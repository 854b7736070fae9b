// The demo company's accounting of financial documents from its files: voucher types, the
// numbering of documents, accounting months, posting vouchers, the plan of accounts with its
// sums and structures, and the bank account's balance of November 2026.
#pragma once

namespace demo {

// Into the thread's database; rows already there are written again with the same values.
bool make_accounting_demo();

}  // namespace demo
