// INC: the incapacity types (share paid, concept, and whether the days are parental
// flexible leave, which count one half each).
#pragma once

#include "runtime/table.h"

class IncTable : public rt::Table {
  public:
    rt::CString<3> INCAPC;
    rt::CString<31> DESCRIPCION;
    double PORCENT = 0;  // share of the salary paid
    rt::CString<5> CONCEPTO;
    rt::CString<2> PARENTAL_FLEX;  // "1": parental flexible leave, each day counts 0.5
    // Fields added later go here, after the ones above (and the same order in inc.cpp).
    rt::CString<2> ORIGEN;              // "R": occupational risk; otherwise a common illness
    const rt::Key* INCLLAVE = nullptr;  // INCAPC
    IncTable();
};
extern thread_local IncTable INC;
