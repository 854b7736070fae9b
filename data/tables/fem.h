// FEM: the funds an employee belongs to (one row per employee and fund).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FemTable : public rt::Table {
  public:
    std::int32_t CNSFEM = 0;  // surrogate id
    rt::CString<21> EMPLEADO;
    rt::CString<3> FONDO;  // the fund (FNC)
    // Fields added later go here, after the ones above (and the same order in fem.cpp).
    const rt::Key* FEMLLAVE0 = nullptr;  // CNSFEM
    const rt::Key* FEMLLAVE = nullptr;   // EMPLEADO, FONDO
    FemTable();
};
extern thread_local FemTable FEM;
