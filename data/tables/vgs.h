// VGS: the variables of a variable group, defined once per use with their description,
// type and default.
#pragma once

#include "runtime/table.h"

class VgsTable : public rt::Table {
  public:
    rt::CString<21> IDVARIABLE;   // the variable
    rt::CString<21> USO;          // the use the variable belongs to
    rt::CString<46> DESCRIPCION;  // description
    rt::CString<13> TIPO;         // type
    rt::CString<61> DEFECTO;      // default value
    // Fields added later go here, after the ones above (and the same order in vgs.cpp).
    const rt::Key* VGSIDVARIABLE = nullptr;  // USO, IDVARIABLE
    VgsTable();
};
extern thread_local VgsTable VGS;
