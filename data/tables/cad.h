// CAD: concept groupings; each row puts one concept into a grouping with a sign and a
// percentage.
#pragma once

#include "runtime/table.h"

class CadTable : public rt::Table {
  public:
    rt::CString<5> AGRUPACION;
    rt::CString<5> CONCEPTO;
    rt::CString<31> DESCRIPCION;
    rt::CString<2> SIGNO;  // "+" adds; any other sign, blank included, subtracts
    double PORCENT = 0;    // share of the concept's amount, in percent
    rt::CString<21>
        CAMPO2;  // the cost centre whose lines of the concept a base by cost centre takes
    // Fields added later go here, after the ones above (and the same order in cad.cpp).
    const rt::Key* CADLLAVE = nullptr;  // AGRUPACION, CONCEPTO
    CadTable();
};
extern thread_local CadTable CAD;
