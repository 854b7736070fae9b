// The demo company's export policies of the accounting movement: "CSV" and "FIJO", one
// line per voucher, day, employee, account and side.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_export_demo();

}  // namespace demo
