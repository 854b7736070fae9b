// FACJ: the cash-fund records (petty cash refunds) that gather invoices, with their total.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class FacjTable : public rt::Table {
  public:
    std::int32_t CNSFACJ = 0;
    rt::CString<21> COMPANIA;
    rt::Date FECHA{};
    double VR_TOTAL = 0;  // the sum of its invoices
    // Fields added later go here, after the ones above (and the same order in facj.cpp).
    rt::CString<17> NUMERO;              // the sale's number
    const rt::Key* FACJLLAVE = nullptr;  // CNSFACJ
    FacjTable();
};
extern thread_local FacjTable FACJ;
