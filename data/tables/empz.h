// EMPZ: the employee's agreement contracts. The run leaves the contract being computed in
// this thread's buffer; CNSEMPZ above 0 means the employee works under an agreement.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EmpzTable : public rt::Table {
  public:
    std::int32_t CNSEMPZ = 0;  // contract number
    rt::CString<21> EMPLEADO;
    rt::CString<21> CONVENIO;  // agreement of the contract
    // Fields added later go here, after the ones above (and the same order in empz.cpp).
    const rt::Key* EMPZLLAVE0 = nullptr;  // CNSEMPZ
    EmpzTable();
};
extern thread_local EmpzTable EMPZ;
