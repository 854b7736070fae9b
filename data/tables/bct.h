// BCT: the company's bank accounts, with the tariff a worker value can be taken from.
#pragma once

#include "runtime/table.h"

class BctTable : public rt::Table {
  public:
    rt::CString<21> BANCO;
    rt::CString<21> SUCURSAL;  // branch
    rt::CString<21> CTA_BCO;   // account
    double TARIFA = 0;         // tariff of the account
    // Fields added later go here, after the ones above (and the same order in bct.cpp).
    rt::CString<21> TERCERO;            // the bank's third party
    rt::CString<31> COD_CONTABLE;       // ledger account of the bank account
    const rt::Key* BCTLLAVE = nullptr;  // BANCO, SUCURSAL, CTA_BCO
    BctTable();
};
extern thread_local BctTable BCT;
