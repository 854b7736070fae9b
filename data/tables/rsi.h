// RSI: the kinds of union relation (EMP.REL_SINDICAL).
#pragma once

#include "runtime/table.h"

class RsiTable : public rt::Table {
  public:
    rt::CString<21> REL_SINDICAL;
    rt::CString<61> DESCRIPCION;
    const rt::Key* RSILLAVE = nullptr;  // REL_SINDICAL
    RsiTable();
};
extern thread_local RsiTable RSI;
