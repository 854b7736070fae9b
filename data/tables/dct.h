// DCT: the classes of identity document, with the code the PILA files give each.
#pragma once

#include "runtime/table.h"

class DctTable : public rt::Table {
  public:
    rt::CString<7> CLASE_DOCTO;   // class code, as EMP and DEE hold it
    rt::CString<61> DESCRIPCION;  // description
    rt::CString<21> COD_PILA;     // document type in the PILA files ("CC", "CE", "TI" ...)
    // Fields added later go here, after the ones above (and the same order in dct.cpp).
    const rt::Key* DCTLLAVE = nullptr;  // CLASE_DOCTO
    DctTable();
};
extern thread_local DctTable DCT;
