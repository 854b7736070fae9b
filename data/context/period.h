// The payroll period the host sets before a run, and the period ranges the period
// services answer.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/text.h"

struct PeriodContext {
    rt::CString<5> TIPO_NOM;   // payroll type
    rt::CString<5> CLASE_NOM;  // payroll class
    rt::CString<5> ANO;        // year of the period
    rt::CString<3> MES;        // month
    rt::CString<3> PRD;        // period of the month
    rt::Date F_INICIAL;
    rt::Date F_FINAL;
    rt::CString<3> MES_CONTABLE;  // accounting month of the period, two characters
    rt::Date F_CIERRE;            // closing date of the current period
    rt::Date F_I;                 // first day of the period range last answered
    rt::Date F_F;                 // last day of that range
    std::uint8_t PRDACT = 0;      // periods counted in that range
    std::uint8_t PRDMES = 0;      // periods of the current month
};
