// The demo company's accounting of financial documents: voucher types, consecutives,
// accounting periods, posting parameters, the plan of accounts with its roll-ups and index
// rules, and the bank account's balance of November 2026.
#pragma once

namespace demo {

// Into the thread's database; rows already there are written again with the same values.
bool make_accounting_demo();

}  // namespace demo
