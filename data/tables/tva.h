// TVA: the vacation classes, each with its own vacation days, vacation bonus and rule for
// the basic salary of a leaving employee.
#pragma once

#include "runtime/table.h"

class TvaTable : public rt::Table {
  public:
    rt::CString<21> CLASE_VAC;
    rt::CString<31> DESCRIPCION;
    rt::CString<2> BAS_PEN_V;
    double DIAS_VAC = 0;
    double PRIM_VAC = 0;
    rt::CString<2> TP_PRIM;
    // Fields added later go here, after the ones above (and the same order in tva.cpp).
    const rt::Key* TVALLAVE = nullptr;  // CLASE_VAC
    TvaTable();
};
extern thread_local TvaTable TVA;
