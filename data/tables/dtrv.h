// DTRV: the dated history of an entity's structure values: for one entity and code
// (an employee), the index (structure field) that changed, its old and new value, the
// date of the change and the date the row is valid until.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DtrvTable : public rt::Table {
  public:
    std::int32_t CNSDTRV = 0;
    rt::CString<6> ENTIDAD;         // "EMP" for an employee
    rt::CString<21> CODIGOENTIDAD;  // the employee code
    rt::CString<21> INDICE;         // the structure field
    rt::CString<21> DATOINDICEA;    // its value before the change
    rt::CString<21> DATOINDICE;     // its value from the change
    rt::Date FCAMBIO;               // date of the change
    rt::Date FVIGENCIA;             // the row is valid until this date
    // Fields added later go here, after the ones above (and the same order in dtrv.cpp).
    const rt::Key* DTRVLLAVE0 = nullptr;  // CNSDTRV
    const rt::Key* DTRVLLAVE = nullptr;   // ENTIDAD, CODIGOENTIDAD, INDICE, FCAMBIO (not unique)
    DtrvTable();
};
extern thread_local DtrvTable DTRV;
