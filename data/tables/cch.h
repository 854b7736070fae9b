// CCH: the payment-control lines of the social-security payments: the entity each line pays.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CchTable : public rt::Table {
  public:
    std::int32_t CNSCCH = 0;  // surrogate id
    rt::CString<21> EMPLEADO;
    rt::CString<7> EMP_SS;  // the entity paid (ESS)
    rt::CString<5> ANO;
    rt::CString<3> MES;
    double VALOR = 0;
    // Fields added later go here, after the ones above (and the same order in cch.cpp).
    const rt::Key* CCHLLAVE0 = nullptr;  // CNSCCH
    CchTable();
};
extern thread_local CchTable CCH;
