// nomina close-payroll: closing a payroll period (its movement accumulated, its calendar row
// marked closed) so that the month's later periods count it, and reopening it.
#pragma once

#include <ostream>

namespace host {

struct ClosePayrollOptions {
    bool reopen = false;  // --reabrir: undo the closing of the period
    bool json = false;    // the outcome as JSON on the output, the rest on stderr
};

// Closes (or, with `reopen`, reopens) the payroll period already in the globals (type,
// class, year, month, period) under the run lock of that period, in one transaction. 0 when
// done; 2 for a period the calendar lacks or one already in the state asked for (nothing
// written); 4 when a run of the period holds its lock; 5 for a storage error.
int run_close_payroll(const ClosePayrollOptions& o, std::ostream& out, std::ostream& err);

}  // namespace host
