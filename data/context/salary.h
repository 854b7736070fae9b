// The run's salary of the employee being computed. The run sets SALARIO, TASA, MONEDA,
// NOMTIPOTASA, HSLFCT, W_SALA_ACT and W_SALH_ACT, and a change of salary inside the period
// moves the ones before the change into the *_ANT fields and W_F_CAMBIO.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/text.h"

struct SalaryContext {
    double SALARIO = 0;          // salary of the row in force, in the payroll's currency
    double TASA = 1;             // exchange rate the salary was converted with
    rt::CString<4> MONEDA;       // currency of the salary
    rt::CString<2> NOMTIPOTASA;  // rate type of the payroll ("P", "U", "F")
    double W_SALA_ACT = 0;       // salary of one period in force during the period
    double W_SALH_ACT = 0;       // hourly salary in force during the period
    double HSLFCT = 0;           // working-time factor of the row in force
    double W_SALH_ANT = 0;       // hourly salary before a change inside the period; 0: none
    double HSLFCTANT = 0;        // working-time factor before that change; 0: none
    rt::Date W_F_CAMBIO;         // date of a change inside the period; none: no change
    double CARGAINI = 0;         // capped share of a teaching load (traces of the movement)
};
