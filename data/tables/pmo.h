// PMO: the modalities of the loan applications. Kept outside the system.
#pragma once

#include "runtime/table.h"

class PmoTable : public rt::Table {
  public:
    rt::CString<13> CNSPMO;  // the modality's code
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in pmo.cpp).
    const rt::Key* PMOLLAVE = nullptr;  // CNSPMO
    PmoTable();
};
extern thread_local PmoTable PMO;
