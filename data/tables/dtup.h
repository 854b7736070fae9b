// DTUP: the structure hierarchy: a value of one structure dimension (the parent) implies
// a value of another (the child), for each company.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DtupTable : public rt::Table {
  public:
    std::int32_t CNSDTUP = 0;
    rt::CString<21> COMPANIA;
    rt::CString<21> INDICEPAPA;  // the parent dimension
    rt::CString<21> CODIGOPAPA;  // its value
    rt::CString<21> INDICEHIJO;  // the child dimension
    rt::CString<21> CODIGOHIJO;  // the value it takes
    // Fields added later go here, after the ones above (and the same order in dtup.cpp).
    const rt::Key* DTUPLLAVE0 = nullptr;  // CNSDTUP
    const rt::Key* DTUPLLAVE = nullptr;   // COMPANIA, INDICEPAPA, CODIGOPAPA, INDICEHIJO
    DtupTable();
};
extern thread_local DtupTable DTUP;
