// LNV: the letter each administrator and service prints for a self-assessment novelty code
// when the reports show the novelties as letters.
#pragma once

#include "runtime/table.h"

class LnvTable : public rt::Table {
  public:
    rt::CString<3> SERVICIO;
    rt::CString<4> COD_NOVEDAD;
    rt::CString<7> EMP_SS;
    rt::CString<2> LETRA;  // its first character is the letter
    // Fields added later go here, after the ones above (and the same order in lnv.cpp).
    const rt::Key* LNVLLAVE = nullptr;  // SERVICIO, COD_NOVEDAD, EMP_SS
    LnvTable();
};
extern thread_local LnvTable LNV;
