// EMPP: the payments of an hourly contract's lines.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class EmppTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<13> CNSEMPH;
    rt::CString<21> ASIGNATURA;
    std::int32_t CNSEMPP = 0;  // number of the payment
    double VALOR = 0;
    rt::Date F_PAGO;
    // Fields added later go here, after the ones above (and the same order in empp.cpp).
    const rt::Key* EMPPLLAVE = nullptr;  // EMPLEADO, CNSEMPH, ASIGNATURA, CNSEMPP
    EmppTable();
};
extern thread_local EmppTable EMPP;
