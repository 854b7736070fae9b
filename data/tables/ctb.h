// CTB: the contract types, with the mark of a fixed-term contract.
#pragma once

#include "runtime/table.h"

class CtbTable : public rt::Table {
  public:
    rt::CString<21> TP_CONTR;  // contract type code (EMP.TP_CONTR)
    rt::String<60> DESCRIPCION;
    rt::CString<2> FIJO;  // "S": a fixed-term contract
    // Fields added later go here, after the ones above (and the same order in ctb.cpp).
    // "S": a contract for a task or work, whose expected end is the employee's
    // F_VCMT_CONTR (its indemnity, the time the task had left, never under 15 days).
    rt::CString<2> OBRA;
    const rt::Key* CTBLLAVE = nullptr;  // TP_CONTR
    CtbTable();
};
extern thread_local CtbTable CTB;
