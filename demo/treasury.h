// The demo company's treasury: its bank account and the bank's third party, the bank
// concept, the account's balance of November 2026, the payment forms by transfer and by
// cheque, and the employees' bank accounts.
#pragma once

namespace demo {

// Into the thread's database; rows already there are written again with the same values.
bool make_treasury_demo();

}  // namespace demo
