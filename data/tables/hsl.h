// HSL: the salary history, one row per salary change of an employee, dated from the day
// the new salary applies. EMP.CNSHSL points at the row in force.
#pragma once

#include "runtime/table.h"

class HslTable : public rt::Table {
  public:
    std::int32_t CNSHSL = 0;
    rt::CString<21> EMPLEADO;
    rt::Date F_AUMENTO;          // first day on which the row's salary applies
    double SALARIO = 0;          // salary of one period of the row's payroll type
    rt::CString<3> COD_MOTIVO;   // reason of the change
    rt::CString<5> TIPO_NOM;     // payroll type of the row (TNM)
    double N_HRS_P = 0;          // hours of a period under a part-time arrangement; 0: none
    double FACT_PREST = 0;       // benefits factor
    std::int16_t OTRAMND = 0;    // not 0: the salary is agreed in another currency
    rt::CString<4> MONEDA;       // currency of SALARIO
    rt::CString<6> POLITICA;     // conversion policy of a salary in another currency
    rt::CString<2> TPSALARIO;    // salary type: "N", "F", "D", "M", "C", "I", "H" or blank
    rt::CString<13> CNSEMD;      // the employee's teaching load (EMPM.CNSEMPH)
    rt::CString<6> POLITICAEMD;  // policy of the teaching load
    rt::CString<13> CNSEMPB;     // the employee's set of fixed concepts (EMPC.CNSEMPB)
    double PLUS = 0;
    double PORCDESAL = 0;         // salary percentage
    rt::CString<2> SALARIOFIJO;   // fixed-salary mark
    rt::CString<31> USR_MDF;      // user of the last modification
    rt::DateTime FCH_MDF;         // moment of the last modification
    rt::CString<2> TIPOCREA;      // how the row was created
    rt::CString<2> MNJ_TOPE;      // cap handling mark
    double TOPE_SAL = 0;          // salary cap
    rt::CString<5> CPT_TOPE;      // concept of the cap
    rt::CString<21> NROCONTRATO;  // contract number
    double HRS_DIA = 0;           // hours per day of the row
    // The open periods that computed the employee before the row was recorded, to be
    // computed again before they close ("|2027011|", as a retirement marks them).
    rt::CString<41> PER_RELIQUIDAR;
    // Fields added later go here, after the ones above (and the same order in hsl.cpp).
    const rt::Key* HSLLLAVE0 = nullptr;  // CNSHSL
    const rt::Key* HSLLLAVE = nullptr;   // EMPLEADO, F_AUMENTO
    HslTable();
};
extern thread_local HslTable HSL;
