// EBE: the employees' court-ordered garnishments, one row per garnishment, with the concept
// that deducts it, its form, its value and what has been withheld of it.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class EbeTable : public rt::Table {
  public:
    std::int32_t CNSEBE = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> EMBARGO;   // garnishment code
    rt::CString<5> CONCEPTO;  // concept that deducts it
    rt::Date F_INI{};         // start
    double VALOR = 0;         // a fixed value, or a percentage
    // "V" fixed value, "D" percentage of a grouping's base, else of the monthly salary
    rt::CString<2> FORMA_D;
    rt::CString<5> AGR_DVG;  // the garnishment's own base grouping
    double SLD_MXM = 0;      // most to withhold in all; 0: no maximum
    double PAG_ACM = 0;      // withheld so far
    rt::CString<2> ESTADO;   // "A": active
    // Fields added later go here, after the ones above (and the same order in ebe.cpp).
    const rt::Key* EBELLAVE0 = nullptr;  // CNSEBE
    EbeTable();
};
extern thread_local EbeTable EBE;
