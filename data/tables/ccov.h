// CCOV: the organisational structure of a collective agreement: per agreement, rows in
// the order of their code, each naming a structure dimension (INDICE, a dimension of DTR
// such as "Area" or "Ccosto") and the code the employee's line must have in it.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CcovTable : public rt::Table {
  public:
    std::int32_t CNSCCOV = 0;
    rt::CString<21> CONVENIO;    // the agreement
    rt::CString<11> CODIGO;      // order of the rows within the agreement
    rt::CString<21> INDICE;      // structure dimension
    rt::CString<21> DATOINDICE;  // structure code in that dimension
    // Fields added later go here, after the ones above (and the same order in ccov.cpp).
    const rt::Key* CCOVLLAVE0 = nullptr;  // CNSCCOV
    const rt::Key* CCOVLLAVE = nullptr;   // CONVENIO, CODIGO
    CcovTable();
};
extern thread_local CcovTable CCOV;
