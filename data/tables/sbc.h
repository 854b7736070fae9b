// SBC: the monthly balances of the company's bank accounts: opening balance, money in and
// money out, plain and reconciled.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class SbcTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    double SALDO = 0;         // opening balance
    double SALDO_INICIA = 0;  // opening balance, reconciled
    double INGRESOS_OK = 0;   // money in, reconciled
    double EGRESOS_OK = 0;    // money out, reconciled
    double INGRESOS = 0;      // money in
    double EGRESOS = 0;       // money out
    // Fields added later go here, after the ones above (and the same order in sbc.cpp).
    const rt::Key* SBCLLAVE = nullptr;  // COMPANIA, ANO, MES, BANCO, SUCURSAL, CTA_BCO
    SbcTable();
};
extern thread_local SbcTable SBC;
