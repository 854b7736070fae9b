// POCI: the composition of an article: the components it is made of and their quantities.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class PociTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<17> ARTICULO;
    rt::CString<2> TIPO;
    rt::CString<2> SUBPRODUCTO;
    rt::CString<20> ARTICULOP;
    double CANTIDAD = 0;
    rt::CString<21> UNIDAD;
    double VALOR = 0;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* POCILLAVE = nullptr;  // COMPANIA, BODEGA, ARTICULO, TIPO, ARTICULOP
    PociTable();
};
extern thread_local PociTable POCI;
