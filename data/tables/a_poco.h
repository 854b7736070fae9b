// A_POCO: the head of an article's composition: the quantity of the article its components are
// stated for.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class APocoTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<17> ARTICULO;
    rt::CString<2> TIPO;
    double CANTIDAD_BASE = 0;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* POCOLLAVE = nullptr;  // COMPANIA, BODEGA, ARTICULO, TIPO
    APocoTable();
};
extern thread_local APocoTable A_POCO;
