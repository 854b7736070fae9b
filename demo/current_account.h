// The demo company's current account with its administrators: the payment and deduction
// rows of each service and December's payment rows with their lines, as the outside process
// that brings them leaves them (the self-assessment's contributions, no payment data).
#pragma once

namespace demo {

// Into the thread's database; rows already there are rewritten, never added twice.
bool make_current_account_demo();

}  // namespace demo
