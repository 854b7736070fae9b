// The printable representation of a kept document: its lines as the office reads them (the
// number and kind, the employer and the employee, the period, each group's amount, the
// totals, the CUNE and the state); the QR code is drawn beside them from its QR text.
#pragma once

#include <string>
#include <vector>

#include "electronic/store.h"

namespace electronic {

std::vector<std::string> printable_lines(const Stored& d);

}  // namespace electronic
