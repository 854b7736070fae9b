// SPEV: the scale of values of a selection stage.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class SpevTable : public rt::Table {
  public:
    rt::CString<21> LIMITE;  // the stage (SPE)
    rt::CString<3> COD_VALOR;
    rt::CString<101> DESCRIPCION;
    double VALOR = 0;
    rt::CString<21> UNIDAD;
    // Fields added later go here, after the ones above (and the same order in spev.cpp).
    const rt::Key* SPEVLLAVE = nullptr;  // LIMITE, COD_VALOR
    SpevTable();
};
extern thread_local SpevTable SPEV;
