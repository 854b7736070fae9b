// AHE: the employees' savings, one row per saving, with what has been saved so far. Kept
// outside the system.
#pragma once

#include "runtime/table.h"

class AheTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<13> N_AHORRO;  // saving number, the line's loan number on its rows
    rt::CString<5> CPTO;       // concept that deducts the saving
    double ACUMULADO = 0;      // saved so far
    rt::CString<2> ESTADO;     // "D": being given back to the employee
    rt::CString<5> CLASE_AHE;  // savings class (CHE)
    rt::Date F_DEPOSITO{};     // date of the first deposit
    double VR_CUOTA = 0;       // instalment deposited each period
    // Fields added later go here, after the ones above (and the same order in ahe.cpp).
    const rt::Key* AHELLAVE = nullptr;    // EMPLEADO, N_AHORRO, CPTO
    const rt::Key* AHELLAVE_N = nullptr;  // N_AHORRO
    AheTable();
};
extern thread_local AheTable AHE;
