// CPR: the payroll period calendar, one row per payroll type, class, year, month and
// period, with the period's days, state, kind, ten conditions and ten variables.
#pragma once

#include "runtime/table.h"

class CprTable : public rt::Table {
  public:
    rt::CString<5> TIPO_NOM;   // payroll type (TNM)
    rt::CString<5> CLASE_NOM;  // payroll class (CNM, NOM)
    rt::String<4> ANO;         // four digits
    rt::String<2> MES;         // two digits
    rt::String<2> PERIODO;     // period of the month; its text order is the period order
    rt::CString<31> DESCRIPCION;
    rt::CString<151> MENSAJE;
    rt::Date F_INI;              // first day of the period
    rt::Date F_FIN;              // last day of the period
    rt::String<2> MES_CONTABLE;  // accounting month of the period
    rt::DateTime F_CIERRE;       // closing date and time
    rt::Date& F_CIERRE_DATE = F_CIERRE.date;
    rt::Time& F_CIERRE_TIME = F_CIERRE.time;
    // Period conditions: a condition is set when its text is not blank.
    rt::CString<3> CON_PER_01, CON_PER_02, CON_PER_03, CON_PER_04, CON_PER_05, CON_PER_06,
        CON_PER_07, CON_PER_08, CON_PER_09, CON_PER_10;
    // Period variables.
    double VAR_PER_01 = 0, VAR_PER_02 = 0, VAR_PER_03 = 0, VAR_PER_04 = 0, VAR_PER_05 = 0,
           VAR_PER_06 = 0, VAR_PER_07 = 0, VAR_PER_08 = 0, VAR_PER_09 = 0, VAR_PER_10 = 0;
    rt::CString<2> ESTADO;       // blank: open; "1": closed
    rt::CString<2> TIPOPERIODO;  // blank or "N": normal; "F": special; other letters: the run's
    rt::CString<2> TIPOLIQ;
    rt::Date FECHATASA;
    rt::Date FCH_INI_TUR;
    rt::Date FCH_FIN_TUR;
    double D_P = 0;
    double D_N = 0;
    rt::CString<2> ESTADO_TUR;
    rt::CString<2> DIVIDEMESCTBLE;
    rt::CString<21> CDGCIA;
    rt::CString<2> IND_UNIFICA;
    rt::CString<5> ANO_UNIF;
    rt::CString<3> MES_UNIF;
    rt::CString<3> PERIODO_UNIF;
    // Fields added later go here, before the surrogate id (and the same order in cpr.cpp).
    // The surrogate id comes last: statements that name the calendar's columns from the
    // payroll type on land them by position from the first field of the record.
    std::int32_t CNSCPR = 0;
    const rt::Key* CPRLLAVE0 = nullptr;  // CNSCPR
    const rt::Key* CPRLLAVE = nullptr;   // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO
    CprTable();
    // Condition field n (1 to 10); null for any other n.
    rt::CString<3>* condition(long n);
    const rt::CString<3>* condition(long n) const;
};
extern thread_local CprTable CPR;
