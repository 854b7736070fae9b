// AMA: the monthly self-assessment record, one row per employee, month, social-security
// entity, branch and service, with the days contributed and the contribution base declared.
// Written by the self-assessment computation; the common library only reads it.
#pragma once

#include "runtime/table.h"

class AmaTable : public rt::Table {
  public:
    std::int32_t CNSAMA = 0;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<7> EMP_SS;     // social-security entity
    rt::CString<21> SUCURSAL;  // branch
    rt::CString<3> SERVICIO;   // service
    rt::CString<21> EMPLEADO;
    std::int32_t DIAS_COT = 0;  // days contributed
    double IBC = 0;             // contribution base
    double FONDO_SOLI = 0;      // solidarity-fund amount
    rt::CString<21> DOCTO_IDENT;
    // What the integrated return reads besides (the self-assessment run declares the rest).
    rt::CString<13> NOVEDAD;  // twelve one-character novelty positions
    rt::CString<5> CDG_CCF;   // family-compensation fund
    rt::CString<5> ANOS;      // year and month of the health contributions
    rt::CString<3> MESS;
    rt::CString<21> NROCONTRATO;
    std::int32_t CNSCAT = 0;  // the self-assessment calendar row of the month
    // Fields added later go here, after the ones above (and the same order in ama.cpp).
    const rt::Key* AMALLAVE0 = nullptr;  // CNSAMA
    AmaTable();
};
extern thread_local AmaTable AMA;
