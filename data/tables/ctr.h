// CTR: the occupational-risk classes (work centres) and the contribution rate of each.
#pragma once

#include "runtime/table.h"

class CtrTable : public rt::Table {
  public:
    rt::CString<11> CODIGO_CT;
    rt::CString<61> DESCRIPCION;
    double APORTE = 0;  // contribution rate, %
    // Fields added later go here, after the ones above (and the same order in ctr.cpp).
    const rt::Key* CTRLLAVE = nullptr;  // CODIGO_CT
    CtrTable();
};
extern thread_local CtrTable CTR;
