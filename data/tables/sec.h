// SEC: the sections of the organisation (EMP.SECCION).
#pragma once

#include "runtime/table.h"

class SecTable : public rt::Table {
  public:
    rt::CString<21> SECCION;
    rt::CString<61> DESCRIPCION;
    const rt::Key* SECLLAVE = nullptr;  // SECCION
    SecTable();
};
extern thread_local SecTable SEC;
