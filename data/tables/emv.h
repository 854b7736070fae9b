// EMV: employee variables, one named text value per employee and variable name.
#pragma once

#include "runtime/table.h"

class EmvTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<21> VARIABLE_;  // variable name, as the caller passes it (clipped)
    rt::CString<256> DATO;
    rt::CString<21> DOCTO_IDENT;  // identity document of the employee
    // Fields added later go here, after the ones above (and the same order in emv.cpp).
    const rt::Key* EMVLLAVE = nullptr;   // EMPLEADO, VARIABLE_
    const rt::Key* EMVLLAVE2 = nullptr;  // DOCTO_IDENT, VARIABLE_
    EmvTable();
};
extern thread_local EmvTable EMV;
