// BCT: the company's bank accounts: their accounting account and third party, the voucher
// type of their disbursements, the next cheque and transfer numbers and the tariff a worker
// value can be taken from.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class BctTable : public rt::Table {
  public:
    rt::CString<21> BANCO;
    rt::CString<21> SUCURSAL;  // branch
    rt::CString<21> CTA_BCO;   // account
    rt::CString<21> TERCERO;   // third party of the bank
    rt::CString<31> PROPIETARIO;
    rt::Date F_APERTURA{};  // opening date
    rt::CString<3> TIPO_CUENTA;
    rt::CString<31> COD_CONTABLE;  // accounting account of the bank account
    rt::CString<2> INDSERIE;
    rt::CString<13> SERIE;          // cheque series
    std::int32_t CONSECUTIVO = 0;   // next cheque number
    std::int32_t CONSECUTIVOT = 0;  // next transfer number
    rt::CString<61> ARCHCONCILIA;   // reconciliation file
    rt::CString<21> COMPROBANTE;    // voucher type of the account's disbursements
    double TARIFA = 0;              // tariff of the account
    rt::CString<31> CONTA_CT;       // counter account
    rt::CString<21> TERCERO_CT;     // third party of the counter account
    rt::Date FCH_MODIF_DATE{};      // last change
    rt::Time FCH_MODIF_TIME{};
    rt::CString<31> USR_MDF;  // user of the last change
    // Fields added later go here, after the ones above (and the same order in bct.cpp).
    const rt::Key* BCTLLAVE = nullptr;  // BANCO, SUCURSAL, CTA_BCO
    BctTable();
};
extern thread_local BctTable BCT;
