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
    // Fields added later go here, after the ones above (and the same order in apec.cpp).
    const rt::Key* APECLLAVE0 = nullptr;  // CNSAPEC
    ApecTable();
};
extern thread_local ApecTable APEC;
