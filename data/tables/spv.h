// SPV: a candidate's result in one stage of a selection process.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class SpvTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;
    rt::CString<21> CNSPSL;
    rt::CString<21> ETAPA;     // stage (SPE)
    rt::CString<3> COD_VALOR;  // value obtained (SPEV)
    double PUNTAJE = 0;        // score
    rt::CString<31> EVALUADOR;
    rt::Date F_SELECCION;
    // Fields added later go here, after the ones above (and the same order in spv.cpp).
    const rt::Key* SPVLLAVE = nullptr;  // DOCTO_IDENT, CNSPSL
    SpvTable();
};
extern thread_local SpvTable SPV;
