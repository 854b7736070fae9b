// CCO: the cost centres, by code, with the equivalent code a movement row may take as its
// group.
#pragma once

#include "runtime/table.h"

class CcoTable : public rt::Table {
  public:
    rt::CString<21> CCOSTO;
    rt::CString<61> DESCRIPCION;
    rt::CString<21> CCO_EQV;       // equivalent structure code a movement row may take as its group
    double SUB_TPORTE = 0;         // the cost centre's health rate in a settlement, per thousand
    rt::CString<31> COD_CONTABLE;  // the account of the cost centre
    rt::CString<21> GRUPO;
    // Fields added later go here, after the ones above (and the same order in cco.cpp).
    const rt::Key* CCOLLAVE = nullptr;  // CCOSTO
    CcoTable();
};
extern thread_local CcoTable CCO;
