// HAB: the skills.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class HabTable : public rt::Table {
  public:
    rt::CString<5> HABILIDAD;
    rt::CString<101> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in hab.cpp).
    const rt::Key* HABLLAVE = nullptr;  // HABILIDAD
    HabTable();
};
extern thread_local HabTable HAB;
