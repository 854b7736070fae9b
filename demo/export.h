// The demo company's export policies of the accounting movement: "CSV" and "FIJO", one
// line per voucher, day, employee, account and side.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_export_demo();
// Without `people` the standard configuration's part: the policies CSV and FIJO alone, with
// the CSV's blanks cut; with it the demo's other policies, its ledger and its settings.
bool make_export_rows(bool people);

}  // namespace demo
