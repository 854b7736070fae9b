// TRF: the payment terms of each company: the days to the due date and the spacing of
// the instalments.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class TrfTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<17> TRANSACCION;    // term code
    std::int32_t PLAZO = 0;         // days from the invoice to its due date
    std::int32_t PERIODICIDAD = 0;  // days between instalments
    // Fields added later go here, after the ones above (and the same order in trf.cpp).
    const rt::Key* TRFLLAVE = nullptr;  // COMPANIA, TRANSACCION
    TrfTable();
};
extern thread_local TrfTable TRF;
