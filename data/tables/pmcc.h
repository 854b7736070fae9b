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
    rt::CString<13> N_PRESTAMO;  // the loan
    rt::CString<21> EMPLEADO;
    rt::Date FECHA{};            // date of the receipt
    rt::CString<21> NROINTERNO;  // internal number
    rt::CString<13> NRO_RECIBO;  // number printed on the receipt
    rt::CString<2> TIPODOCTO;    // document type
    rt::CString<2> PDC;
    rt::CString<2> SDC;
    rt::CString<4> ID_MONEDA;  // currency
    double VALOR = 0;          // value to pay
    rt::CString<31> USUARIO;
    const rt::Key* PMCCLLAVE = nullptr;  // CNSPMCC
    PmccTable();
};
extern thread_local PmccTable PMCC;
