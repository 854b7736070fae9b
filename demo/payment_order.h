// The demo company's payment order to a supplier, the supplier's invoice it pays, and the
// supplier's credit note.
#pragma once

namespace demo {

// Into the thread's database; rows already there are written again with the same values.
bool make_payment_order_demo();

}  // namespace demo
