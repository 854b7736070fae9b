// VCO: the purchasing settings of a company: the transaction type its purchase invoices take.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class VcoTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<17> TRANSACCION;
    rt::CString<17> FORMAPAGO;
    // Fields added later go here, after the ones above (and the same order in vco.cpp).
    const rt::Key* VCOLLAVE = nullptr;  // COMPANIA
    VcoTable();
};
extern thread_local VcoTable VCO;
