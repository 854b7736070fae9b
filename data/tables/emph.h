// EMPH: the contracts paid by the hour (a teaching load), whose lines are EMPM's.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class EmphTable : public rt::Table {
  public:
    rt::CString<13> CNSEMPH;  // contract number
    rt::CString<21> EMPLEADO;
    rt::CString<101> DESCRIPCION;
    rt::Date F_INI;
    rt::Date F_FIN;
    rt::CString<2> ESTADO;
    // Fields added later go here, after the ones above (and the same order in emph.cpp).
    const rt::Key* EMPHLLAVE = nullptr;  // EMPLEADO, CNSEMPH
    EmphTable();
};
extern thread_local EmphTable EMPH;
