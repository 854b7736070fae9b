// SSV: the system parameters of the utility library, one row per key, created with its
// description, type and default on first read.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class SsvTable : public rt::Table {
  public:
    std::int32_t CNSSSV = 0;
    rt::CString<51> IDVARIABLE;  // the key
    rt::CString<255> DESCRIPCION;
    rt::CString<13> TP_VARIABLE;  // "Alfanumerica" or "Numerica"
    rt::CString<255> DATO;        // the value
    // Fields added later go here, after the ones above (and the same order in ssv.cpp).
    const rt::Key* SSVLLAVE0 = nullptr;  // CNSSSV
    const rt::Key* SSVLLAVE = nullptr;   // IDVARIABLE
    SsvTable();
};
extern thread_local SsvTable SSV;
