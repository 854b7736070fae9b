// LIB: the instalment plan of a loan, one row per loan and instalment, with the concept
// whose value pays the instalment and what has been paid of it. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class LibTable : public rt::Table {
  public:
    std::int32_t CNSLIB = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<13> N_PRESTAMO;
    rt::CString<4> CUOTA_P;    // instalment number, as text
    rt::CString<5> CPTO_ASOC;  // concept whose value pays the instalment
    double VALOR = 0;          // amount of the instalment
    double ACUM_PAG = 0;       // paid of it so far
    rt::CString<2> VAL_POR;    // "P": the instalment is a percentage of that concept
    double PORCENT = 0;        // the percentage
    // Fields added later go here, after the ones above (and the same order in lib.cpp).
    const rt::Key* LIBLLAVE0 = nullptr;  // CNSLIB
    const rt::Key* LIBLLAVE = nullptr;   // EMPLEADO, N_PRESTAMO, CUOTA_P
    LibTable();
};
extern thread_local LibTable LIB;
