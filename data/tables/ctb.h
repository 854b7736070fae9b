// CTB: the contract types, with the mark of a fixed-term contract.
#pragma once

#include "runtime/table.h"

class CtbTable : public rt::Table {
  public:
    rt::CString<21> TP_CONTR;  // contract type code (EMP.TP_CONTR)
    rt::String<60> DESCRIPCION;
    rt::CString<2> FIJO;                // "S": a fixed-term contract
    const rt::Key* CTBLLAVE = nullptr;  // TP_CONTR
    CtbTable();
};
extern thread_local CtbTable CTB;
