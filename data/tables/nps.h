// NPS: the novelty codes each service takes, with the column of the code in the
// administrators' files (0: none).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NpsTable : public rt::Table {
  public:
    rt::CString<3> SERVICIO;
    rt::CString<4> COD_NOVEDAD;
    std::int16_t COLUMNA = 0;
    // Fields added later go here, after the ones above (and the same order in nps.cpp).
    const rt::Key* NPSLLAVE = nullptr;  // SERVICIO, COD_NOVEDAD
    NpsTable();
};
extern thread_local NpsTable NPS;
