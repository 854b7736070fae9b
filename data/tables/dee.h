// DEE: the dependants of an employee.
#pragma once

#include "runtime/table.h"

class DeeTable : public rt::Table {
  public:
    rt::CString<21> EMPLEADO;
    rt::CString<21> DOCTO_IDENT;
    rt::CString<61> APELLIDO;
    rt::CString<61> NOMBRE;
    rt::CString<2> SEXO;
    rt::CString<7> CLASE_DOCTO;
    rt::Date F_NACE;
    rt::CString<4> GRUPO_RH;
    rt::CString<5> PARENTESCO;  // kind of relationship (RFM)
    rt::CString<5> GRP_FML;     // family group
    rt::CString<2> RCB_SBF;     // receives the family subsidy
    // Fields added later go here, after the ones above (and the same order in dee.cpp).
    double VLR_UPC = 0;  // additional capitation (UPC) the employee pays for the dependant
    const rt::Key* DEELLAVE = nullptr;  // EMPLEADO, DOCTO_IDENT
    DeeTable();
};
extern thread_local DeeTable DEE;
