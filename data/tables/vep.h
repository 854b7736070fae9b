// VEP: the catalogue of employee variables, one row per variable name.
#pragma once

#include "runtime/table.h"

class VepTable : public rt::Table {
  public:
    rt::CString<21> VARIABLE_;
    rt::CString<13> TP_VARIABLE;  // "Alfanumerica" or "Numerica"
    rt::CString<101> DESCRIPCION;
    rt::CString<21> DLL_LIQ;  // library of the payroll that records the variable
    // Fields added later go here, after the ones above (and the same order in vep.cpp).
    const rt::Key* VEPLLAVE = nullptr;  // VARIABLE_
    VepTable();
};
extern thread_local VepTable VEP;
