// ART: the articles of a warehouse: group, control indicator, price and last transaction.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class ArtTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<17> ARTICULO;
    rt::CString<61> DESCRIPCION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<5> UND;
    rt::CString<2> INDCONTROL;
    double PORCENTAJE1 = 0;
    rt::CString<11> PORCENTAJE2;
    double PRECIO = 0;
    rt::Date F_ULTTRANS{};
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* ARTLLAVE = nullptr;  // COMPANIA, BODEGA, ARTICULO
    ArtTable();
};
extern thread_local ArtTable ART;
