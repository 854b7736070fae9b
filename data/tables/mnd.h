// MND: the currencies a posting can be converted to, by code.
#pragma once

#include "runtime/table.h"

class MndTable : public rt::Table {
  public:
    rt::CString<4> MONEDA;
    rt::CString<61> DESCRIPCION;
    // Fields added later go here, after the ones above (and the same order in mnd.cpp).
    const rt::Key* MNDLLAVE = nullptr;  // MONEDA
    MndTable();
};
extern thread_local MndTable MND;
