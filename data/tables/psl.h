// PSL: the selection processes: the position, the dates and what the candidates must meet.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class PslTable : public rt::Table {
  public:
    rt::CString<21> CNSPSL;  // process number
    rt::Date F_SELECCION;
    rt::CString<31> SELECCIONADOR;
    rt::Date F_I;                   // start
    rt::Date F_F;                   // end
    rt::CString<2> IND_SEXO;        // sex required: N, M or F
    std::int32_t EDAD_I = 0;        // ages from
    std::int32_t EDAD_F = 0;        // to
    rt::CString<2> IND_ESTADO;      // marital status required: N, C or S
    rt::CString<21> CARGO;          // position
    std::int16_t IND_EMPLEADO = 0;  // not 0: for employees
    rt::CString<21> MOTIVO;
    rt::CString<4097> OBSERVACION;
    rt::CString<4097> JUSTIFICACION;
    // Fields added later go here, after the ones above (and the same order in psl.cpp).
    const rt::Key* PSLLLAVE = nullptr;  // CNSPSL
    PslTable();
};
extern thread_local PslTable PSL;
