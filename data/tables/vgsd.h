// VGSD: the value of each variable of a use for each identifier (one record of that use).
#pragma once

#include "runtime/table.h"

class VgsdTable : public rt::Table {
  public:
    rt::CString<21> USO;            // the use
    rt::CString<21> IDENTIFICADOR;  // the record the value belongs to
    rt::CString<21> IDVARIABLE;     // the variable
    rt::CString<61> DATO;           // the value
    rt::CString<51> COMPLEMENTO;    // complement
    // Fields added later go here, after the ones above (and the same order in vgsd.cpp).
    const rt::Key* VGSDIDENTIFICADOR = nullptr;  // USO, IDENTIFICADOR, IDVARIABLE
    const rt::Key* VGSDIDVARIABLE = nullptr;     // USO, IDVARIABLE, IDENTIFICADOR
    VgsdTable();
};
extern thread_local VgsdTable VGSD;
