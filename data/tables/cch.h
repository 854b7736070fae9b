// CCH: the detail lines of the current account's payment rows (CCS): each names a payment
// or deduction row of its service (PGD) and carries its invoiced, liquidated and payable
// values, its document and the accounts the self-assessment's posting reads.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class CchTable : public rt::Table {
  public:
    std::int32_t CNSCCH = 0;  // surrogate id
    rt::CString<21> EMPLEADO;
    rt::CString<7> EMP_SS;  // the entity paid (ESS)
    rt::CString<5> ANO;
    rt::CString<3> MES;
    double VALOR = 0;
    rt::CString<21> SUCURSAL;     // the branch of the payment row
    rt::CString<3> SERVICIO;      // the service of the payment row
    rt::CString<6> RENGLON;       // the row of the service in PGD
    double VLR_FACT = 0;          // invoiced value
    double VLR_LIQ = 0;           // liquidated value
    double VLR_PAG = 0;           // payment or balance
    rt::CString<21> DOCUMENTO;    // document number
    rt::CString<31> CTA_CONT;     // account (PUC)
    rt::CString<11> NATURA_CONT;  // side of the account: "Debito" or "Credito"
    rt::CString<31> CTA_CRZ;      // counter-account (PUC)
    // Fields added later go here, after the ones above (and the same order in cch.cpp).
    const rt::Key* CCHLLAVE0 = nullptr;  // CNSCCH
    // ANO, MES, EMP_SS, SUCURSAL, SERVICIO, RENGLON: a payment row's lines in row order
    const rt::Key* CCHLLAVE = nullptr;
    CchTable();
};
extern thread_local CchTable CCH;
