// The work-risk administrator the self-assessment's parameters name (PSS.ARP), or, where they
// name none (a company brought in by its import files), the one its branch is affiliated to.
#pragma once

#include <string>

namespace QIRNA {

// PSS.ARP of the parameters in PSS's buffer when it is not blank; else SUC.ARP of `branch`, or
// of the first branch that names one when `branch` is blank or names none; blank when no
// branch does. The buffers of PSS and SUC are left as they were.
std::string risk_administrator(const std::string& branch = {});

}  // namespace QIRNA
