// PMCC: the loan ledger's instalment receipts, one per loan period; only a receipt in state
// "3" counts. Kept outside the system.
#pragma once

#include "runtime/table.h"

class PmccTable : public rt::Table {
  public:
    rt::CString<22> CNSPMCC;  // the receipt's key, which its lines (PMCD) carry
    rt::CString<6> ANO;       // the loan period it belongs to (PCPR)
    rt::CString<4> MES;
    rt::CString<4> PERIODO;
    rt::CString<2> ESTADO;      // "3": in force
    rt::CString<22> REEMPLAZO;  // not blank: replaced by another receipt, its credits void
    rt::Date F_FUERACICLO{};    // set: issued out of the cycle, its debits void
    // Fields added later go here, after the ones above (and the same order in pmcc.cpp).
    const rt::Key* PMCCLLAVE = nullptr;  // CNSPMCC
    PmccTable();
};
extern thread_local PmccTable PMCC;
