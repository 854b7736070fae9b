// VSV: named parameters, one row per key and qualification (relation, argument).
#pragma once

#include "runtime/table.h"

class VsvTable : public rt::Table {
  public:
    std::int32_t CNSVSV = 0;
    rt::String<50> IDVARIABLE;
    rt::String<2> RELACION;
    rt::String<20> ARGUMENTO;
    rt::String<254> DESCRIPCION;
    rt::String<12> TP_VARIABLE;
    rt::String<254> DATO;
    std::int16_t VIGENCIA = 0;  // not 0: the value comes from VSVV for the current year
    rt::String<254> PROCESO;
    rt::String<254> DATO_DF;
    std::int32_t PRIORIDAD = 0;
    const rt::Key* VSVLLAVE0 = nullptr;  // CNSVSV
    const rt::Key* VSVLLAVE1 = nullptr;  // IDVARIABLE, RELACION, ARGUMENTO (unique)
    VsvTable();
};
extern thread_local VsvTable VSV;
