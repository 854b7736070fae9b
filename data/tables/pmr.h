// PMR: the budget items a loan application is charged to: its code (the accounting code before
// a dash), its description and its text. Kept outside the system.
#pragma once

#include "runtime/table.h"

class PmrTable : public rt::Table {
  public:
    rt::CString<21> CNSPMR;  // the item's code
    rt::CString<61> DESCRIPCION;
    rt::CString<101> RUBRO;  // the item's text
    // Fields added later go here, after the ones above (and the same order in pmr.cpp).
    const rt::Key* PMRLLAVE = nullptr;  // CNSPMR
    PmrTable();
};
extern thread_local PmrTable PMR;
