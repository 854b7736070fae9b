// ARE: the areas of the organisation an employee works in (EMP.AREA).
#pragma once

#include "runtime/table.h"

class AreTable : public rt::Table {
  public:
    rt::CString<21> AREA;
    rt::CString<61> DESCRIPCION;
    const rt::Key* ARELLAVE = nullptr;  // AREA
    AreTable();
};
extern thread_local AreTable ARE;
