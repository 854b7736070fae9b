// RMR: the purchase receipts: the goods of a purchase order received against the supplier's
// invoice.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class RmrTable : public rt::Table {
  public:
    std::int32_t CNSRMR = 0;  // given by the database on insert
    rt::CString<21> COMPANIA;
    std::int32_t CNSOCP = 0;
    rt::CString<17> N_FACTURA;
    rt::CString<17> REFERENCIA1;
    rt::CString<17> REFERENCIA2;
    rt::Date F_RECIBO{};
    // Fields added later go here, after the ones above (and the same order in rmr.cpp).
    const rt::Key* RMRLLAVE0 = nullptr;  // CNSRMR
    RmrTable();
};
extern thread_local RmrTable RMR;
