// EMPB: the header of an employee's benefits template, one row per employee and template
// number; its lines are EMPC's rows of the same number.
#pragma once

#include "runtime/table.h"

class EmpbTable : public rt::Table {
  public:
    rt::CString<13> CNSEMPB;  // number of the template
    rt::CString<21> EMPLEADO;
    rt::CString<13> PLANTILLAPATRON;  // the company template it was made from
    rt::CString<61> DESCRIPCION;
    rt::Date F_INI{};
    rt::Date F_FIN{};
    rt::CString<2> ESTADO;
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    rt::CString<13> CNSEMPBP;
    // Fields added later go here, after the ones above (and the same order in empb.cpp).
    const rt::Key* EMPBLLAVE = nullptr;  // EMPLEADO, CNSEMPB
    EmpbTable();
};
extern thread_local EmpbTable EMPB;
