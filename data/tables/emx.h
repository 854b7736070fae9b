// EMX: the other employee codes of one person (its alias employees), each paid by its own
// payroll type and class.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EmxTable : public rt::Table {
  public:
    std::int32_t CNSEMX = 0;
    rt::String<20> EMPLEADO;    // the employee
    rt::String<21> IDEMPLEADO;  // the alias's employee code
    rt::String<2> TIPO_REL;     // "N": the alias's payroll is in RELACION; else its own record's
    rt::String<17> RELACION;    // for "N": characters 1-2 the payroll type, 3-4 the class
    rt::String<1> ESTADO;       // blank: active
    // Fields added later go here, after the ones above (and the same order in emx.cpp).
    const rt::Key* EMXLLAVE0 = nullptr;  // CNSEMX
    const rt::Key* EMXLLAVE = nullptr;   // EMPLEADO, IDEMPLEADO, TIPO_REL
    EmxTable();
};
extern thread_local EmxTable EMX;
