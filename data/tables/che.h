// CHE: the savings classes, each with the concept that gives a saving of the class back to
// the employee. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CheTable : public rt::Table {
  public:
    std::int32_t CNSCHE = 0;
    rt::CString<5> CLASE_AHE;
    rt::CString<41> DESCRIPCION;
    rt::CString<5> CPTO_DEV;  // concept that gives the savings back
    rt::CString<5> CONCEPTO;  // concept that deducts the deposit
    // Fields added later go here, after the ones above (and the same order in che.cpp).
    const rt::Key* CHELLAVE0 = nullptr;  // CNSCHE
    const rt::Key* CHELLAVE = nullptr;   // CLASE_AHE
    CheTable();
};
extern thread_local CheTable CHE;
