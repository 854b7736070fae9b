// CPB: the bank concepts; those marked "4" in IND_APLICA move the bank balances.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CpbTable : public rt::Table {
  public:
    rt::CString<31> CPTBCO;  // concept code
    rt::CString<41> DESCRIPCION;
    rt::CString<2> IND_APLICA;  // "4": moves the bank balance
    // Fields added later go here, after the ones above (and the same order in cpb.cpp).
    const rt::Key* CPBLLAVE = nullptr;  // CPTBCO
    CpbTable();
};
extern thread_local CpbTable CPB;
