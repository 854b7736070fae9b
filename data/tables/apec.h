// APEC: the compensated-leave hours of the employees per payroll period; the rows of the
// absence "DESC_EXT" are the ones a payroll run writes.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class ApecTable : public rt::Table {
  public:
    std::int32_t CNSAPEC = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<13> N_AUSENCIA;  // absence the hours belong to ("DESC_EXT": from the run)
    double HORAS = 0;
    double HRS_DEB = 0;  // hours owed, given back and reversed: what is pending is
    double HRS_CRE = 0;  // HRS_DEB - HRS_CRE - HRS_REV
    double HRS_REV = 0;
    // The credit row a payroll run writes when a line compensates pending hours.
    std::int32_t CNSAPE = 0;
    rt::CString<13> AUSENCIA;
    rt::CString<5> CPTO_COMP_APL;
    double HRS_ORIG = 0;  // hours of the concept that compensated
    double VALOR_ORIG = 0;
    rt::CString<5> CONCEPTO;
    rt::CString<5> CPTO_REV;
    double VLR_DEB = 0;
    double VLR_CRE = 0;  // value of the compensated part
    rt::CString<21> NROCONTRATO;
    rt::CString<11> CDGCIA;
    rt::DateTime FECHA_MDF;
    rt::CString<31> USUARIO;
    // Fields added later go here, after the ones above (and the same order in apec.cpp).
    const rt::Key* APECLLAVE0 = nullptr;  // CNSAPEC
    ApecTable();
};
extern thread_local ApecTable APEC;
