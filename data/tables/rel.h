// REL: the kinds of labour relation (EMP.REL_LABORAL).
#pragma once

#include "runtime/table.h"

class RelTable : public rt::Table {
  public:
    rt::CString<21> REL_LABORAL;
    rt::CString<61> DESCRIPCION;
    const rt::Key* RELLLAVE = nullptr;  // REL_LABORAL
    RelTable();
};
extern thread_local RelTable REL;
