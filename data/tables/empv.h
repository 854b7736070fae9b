// EMPV: the employee's contracts under a collective agreement, with the payroll type and
// class the agreement's periods are computed in. The run leaves the contract being
// computed in this thread's buffer.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EmpvTable : public rt::Table {
  public:
    std::int32_t CNSEMPV = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<21> CONVENIO;  // the agreement
    rt::CString<5> TIPO_NOM;   // payroll type of the contract
    rt::CString<5> CLASE_NOM;  // payroll class of the contract
    // Fields added later go here, after the ones above (and the same order in empv.cpp).
    rt::Date F_ANTIGUEDAD;                // start of the contract
    rt::Date F_RETIRO;                    // its end (no date: open)
    const rt::Key* EMPVLLAVE0 = nullptr;  // CNSEMPV
    const rt::Key* EMPVLLAVE = nullptr;   // EMPLEADO, CONVENIO (not unique)
    EmpvTable();
};
extern thread_local EmpvTable EMPV;
