// ESSO: yearly legal values by year and key ("SALARIOS", "SUBTRANSP", "UVT" ...).
#pragma once

#include "runtime/table.h"

class EssoTable : public rt::Table {
  public:
    std::int32_t CNS = 0;
    rt::String<4> ANO;
    rt::String<20> SERVICIO;
    double VALOR1 = 0;
    double VALOR2 = 0;
    double VALOR3 = 0;
    rt::String<60> DESCRIPCION;
    const rt::Key* ESSOLLAVE0 = nullptr;  // CNS
    const rt::Key* ESSOLLAVE1 = nullptr;  // ANO, SERVICIO
    EssoTable();
};
extern thread_local EssoTable ESSO;
