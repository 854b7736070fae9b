// PUCR: per account of the chart, the rules by module and voucher that give the third party
// of its lines.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PucrTable : public rt::Table {
  public:
    std::int32_t CNSPUCR = 0;
    rt::CString<31> CUENTA;
    rt::CString<21> INDMODULO;    // "CXP", "CXC", "CONTABILIDAD" ...
    rt::CString<21> COMPROBANTE;  // a voucher, or a pattern with "%"
    rt::CString<2> IND_TERCERO;   // "N" none, "E" the employee, blank stops, other: NIT
    rt::CString<21> NIT;
    rt::CString<31> IMPUTACION;  // the payables' imputation (blank: the account)
    rt::CString<3> TP_IMPT;      // its imputation type
    // Fields added later go here, after the ones above (and the same order in pucr.cpp).
    const rt::Key* PUCRLLAVE0 = nullptr;  // CNSPUCR
    const rt::Key* PUCRLLAVE = nullptr;   // CUENTA, INDMODULO (not unique)
    PucrTable();
};
extern thread_local PucrTable PUCR;
