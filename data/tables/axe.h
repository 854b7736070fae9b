// AXE: the aids granted to employees, one row per aid, with its amount and what has been
// given so far. Kept outside the system.
#pragma once

#include "runtime/table.h"

class AxeTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<13> N_AUXILIO;  // aid number, the line's loan number on its rows
    rt::CString<5> AUXILIO;     // kind of aid (AXT)
    rt::Date F_INI{};           // start of the aid
    rt::Date F_FIN{};           // end of the aid (none: open)
    double MONTO = 0;           // amount granted
    double ACUMULADO = 0;       // given so far
    double CUOTA = 0;           // instalment
    // Fields added later go here, after the ones above (and the same order in axe.cpp).
    const rt::Key* AXELLAVE = nullptr;    // EMPLEADO, N_AUXILIO, AUXILIO
    const rt::Key* AXELLAVE_N = nullptr;  // N_AUXILIO
    AxeTable();
};
extern thread_local AxeTable AXE;
