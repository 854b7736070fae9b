// ITT: the educational institutions.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class IttTable : public rt::Table {
  public:
    rt::CString<21> INSTITUCION;
    rt::CString<255> NOMBRE;
    rt::CString<61> CIUDAD;
    // Fields added later go here, after the ones above (and the same order in itt.cpp).
    const rt::Key* ITTLLAVE = nullptr;  // INSTITUCION
    IttTable();
};
extern thread_local IttTable ITT;
