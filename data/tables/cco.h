// CCO: the cost centres, by code.
#pragma once

#include "runtime/table.h"

class CcoTable : public rt::Table {
  public:
    rt::CString<21> CCOSTO;
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in cco.cpp).
    const rt::Key* CCOLLAVE = nullptr;  // CCOSTO
    CcoTable();
};
extern thread_local CcoTable CCO;
