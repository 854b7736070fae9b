// The month's electronic payroll documents in a window of the desk: the month and, for a
// single document or a note, the employee; its buttons make, check, send, follow and adjust
// the documents as the command does, and write their printable representation for the
// person; the list shows every document of the month with its state, and under it the
// month's counts and totals.
#pragma once

#include <string>
#include <vector>

namespace electronic {

// Opens the window on the month of the payroll last paid; the lines are what its buttons
// did, in order, with the month's counts and totals as the window closes.
std::vector<std::string> month_window();

}  // namespace electronic
