// ESV: the contribution settings of each entity branch and service: the service's total
// contribution and the share of it that one side pays, both in thousandths.
#pragma once

#include "runtime/table.h"

class EsvTable : public rt::Table {
  public:
    rt::CString<7> EMP_SS;
    rt::CString<21> SUCURSAL;
    rt::CString<3> SERVICIO;
    double APORTE = 0;        // total contribution, in thousandths
    double APORTE_TR = 0;     // share of the total, in thousandths
    double TOPEMAXAPORT = 0;  // cap of the contribution base, in minimum wages
    rt::CString<21> CODIGO;   // the entity branch's code in the integrated return
    // Fields added later go here, after the ones above (and the same order in esv.cpp).
    // The accounts the PILA posting takes for the branch's service: employer, worker and
    // solidarity fund, each with its side ("Debito"/"Credito") and contra account.
    rt::CString<31> CTA_EMP;
    rt::CString<11> NATURA_EMP;
    rt::CString<31> CTA_TRAB;
    rt::CString<11> NATURA_TRAB;
    rt::CString<31> CTA_FONDO;
    rt::CString<11> NATURA_FONDO;
    rt::CString<31> CTA_CRZ_EMP;
    rt::CString<31> CTA_CRZ_TRAB;
    rt::CString<31> CTA_CRZ_FONDO;
    rt::CString<5> BANCO_G;  // the branch's paying bank, its branch and account
    rt::CString<21> SUCURSAL_G;
    rt::CString<21> CTA_BCO_G;
    const rt::Key* ESVLLAVE = nullptr;   // EMP_SS, SUCURSAL, SERVICIO
    const rt::Key* ESVLLAVE1 = nullptr;  // SERVICIO, EMP_SS, SUCURSAL
    const rt::Key* ESVLLAVE2 = nullptr;  // SUCURSAL, EMP_SS, SERVICIO
    EsvTable();
};
extern thread_local EsvTable ESV;
