// EHA: the skills of a person, required and covered.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class EhaTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;
    rt::CString<5> HABILIDAD;  // skill (HAB)
    double REQUERIDA = 0;
    double CUBIERTA = 0;
    // Fields added later go here, after the ones above (and the same order in eha.cpp).
    const rt::Key* EHALLAVE = nullptr;  // DOCTO_IDENT, HABILIDAD
    EhaTable();
};
extern thread_local EhaTable EHA;
