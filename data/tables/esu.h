// ESU: the entity and branch pairs of the entity branch services, rebuilt from ESV when the
// list of pairs of a self-assessment run opens.
#pragma once

#include "runtime/table.h"

class EsuTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;
    rt::CString<21> SUCURSAL;
    // Fields added later go here, after the ones above (and the same order in esu.cpp).
    const rt::Key* ESULLAVE = nullptr;   // EMP_SS, SUCURSAL
    const rt::Key* ESULLAVE1 = nullptr;  // SUCURSAL, EMP_SS
    EsuTable();
};
extern thread_local EsuTable ESU;
