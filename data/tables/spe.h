// SPE: the stages of the selection processes, with their weight and score range.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class SpeTable : public rt::Table {
  public:
    rt::CString<21> ETAPA;
    rt::CString<61> DESCRIPCION;
    double PONDERADOR = 0;  // weight
    double MAXIMO = 0;
    double MINIMO = 0;
    // Fields added later go here, after the ones above (and the same order in spe.cpp).
    const rt::Key* SPELLAVE = nullptr;  // ETAPA
    SpeTable();
};
extern thread_local SpeTable SPE;
