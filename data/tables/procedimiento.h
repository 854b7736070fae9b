// PROCEDIMIENTO: the stored procedures of the employer's database where the engine has none
// of its own (SQLite): each one's name, number of arguments and statements.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ProcedimientoTable : public rt::Table {
  public:
    rt::CString<65> NOMBRE;
    std::int16_t PARAMETROS = 0;  // the number of arguments, ?1 to ?n in the body
    rt::CString<8001> CUERPO;     // SQL statements separated by ";"
    // Fields added later go here, after the ones above (and the same order in procedimiento.cpp).
    const rt::Key* PROCEDIMIENTOLLAVE = nullptr;  // NOMBRE
    ProcedimientoTable();
};
extern thread_local ProcedimientoTable PROCEDIMIENTO;
