// FAF: the invoices a cash-fund record gathers, each with the amount it adds to the fund.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FafTable : public rt::Table {
  public:
    std::int32_t CNSFACJ = 0;  // the cash-fund record
    rt::CString<41> CNSFCT;    // the invoice
    double VALOR = 0;
    // Fields added later go here, after the ones above (and the same order in faf.cpp).
    const rt::Key* FAFLLAVE = nullptr;  // CNSFACJ, CNSFCT
    FafTable();
};
extern thread_local FafTable FAF;
