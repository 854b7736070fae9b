// MGL: the messages a payroll run leaves about its employees.
#pragma once

#include "runtime/table.h"

class MglTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;  // employee code
    rt::CString<161> NOMBRE;   // employee name
    rt::CString<41> MENSAJE;
    // Fields added later go here, after the ones above (and the same order in mgl.cpp).
    const rt::Key* LLAVE1 = nullptr;  // EMPLEADO
    MglTable();
};
extern thread_local MglTable MGL;
