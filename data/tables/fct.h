// FCT: the invoices (commitments) of the company, as far as the treasury reads them.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FctTable : public rt::Table {
  public:
    rt::CString<41> CNSFCT;
    rt::CString<4> MONEDA;
    // Fields added later go here, after the ones above (and the same order in fct.cpp).
    const rt::Key* FCTLLAVE0 = nullptr;  // CNSFCT
    FctTable();
};
extern thread_local FctTable FCT;
