// DPT: the departments of the organisation (EMP.DPTO).
#pragma once

#include "runtime/table.h"

class DptTable : public rt::Table {
  public:
    rt::CString<21> DPTO;
    rt::CString<61> DESCRIPCION;
    const rt::Key* DPTLLAVE = nullptr;  // DPTO
    DptTable();
};
extern thread_local DptTable DPT;
