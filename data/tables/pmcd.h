// PMCD: the lines of the loan ledger's receipts: what each concept of a loan was due
// (debit) and paid (credit) on a receipt. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PmcdTable : public rt::Table {
  public:
    std::int32_t CNSPMCD = 0;
    rt::CString<13> N_PRESTAMO;  // loan number
    rt::CString<5> CONCEPTO;
    rt::CString<2> TPCUOTA;   // instalment type: "N" an ordinary instalment
    rt::CString<22> CNSPMCC;  // the receipt (PMCC)
    double DEBITO = 0;        // due
    double CREDITO = 0;       // paid
    // Fields added later go here, after the ones above (and the same order in pmcd.cpp).
    rt::CString<4> MONEDA;                // currency of the line
    double TASA = 0;                      // rate of the line
    const rt::Key* PMCDLLAVE0 = nullptr;  // CNSPMCD
    const rt::Key* PMCDLLAVE = nullptr;   // N_PRESTAMO, CONCEPTO, CNSPMCC
    PmcdTable();
};
extern thread_local PmcdTable PMCD;
