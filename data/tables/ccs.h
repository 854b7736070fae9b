// CCS: the payment rows of the current account with each administrator: one per
// self-assessment period, entity, branch and service, with its invoiced, liquidated and
// payable totals and the data of its payment.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"

class CcsTable : public rt::Table {
  public:
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<7> EMP_SS;     // the administrator (ESS)
    rt::CString<21> SUCURSAL;  // the employer's branch at that administrator
    rt::CString<3> SERVICIO;   // the service (SER)
    double VLR_FACT = 0;       // invoiced total
    double VLR_LIQ = 0;        // liquidated total
    double VLR_PAG = 0;        // total to pay
    rt::CString<7> CAJA;       // entity or cash office that pays
    rt::CString<2> FORM_PAGO;  // "C" cheque, "E" cash, "T" card
    rt::Date F_PAGO;           // date of the payment
    // Fields added later go here, after the ones above (and the same order in ccs.cpp).
    const rt::Key* CCSLLAVE1 = nullptr;  // ANO, MES, EMP_SS, SUCURSAL, SERVICIO
    CcsTable();
};
extern thread_local CcsTable CCS;
