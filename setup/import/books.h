// The company's books by import: its accounting months open or closed, its closing date, the
// numbering of its documents, the vouchers its bank movements and its documents post under,
// its own chart of accounts with the sums each account moves, and the balances it starts with.
#pragma once

#include <string>
#include <vector>

#include "setup/import/import.h"

namespace import {

// Their layouts, after the others.
std::vector<Layout> books_layouts();

// Why a code is not an account of the chart (digits, the first one its class, 1 to 9), or
// empty when it is one.
std::string account_code_fault(const std::string& code);

}  // namespace import
