// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include "common/average/promsal.h"

// ---- Steps of the average salary ----
namespace salary_average {

// Will find the salary in force and leave the monthly basic salary, with its additions, in
// SAL_PRO_LIQ.
void Promsal::HallarUltSlr() {}
// Will make the basic salary the time-weighted average of a salary change in the window.
void Promsal::BASICO_CHG_SLR() {}
// Will build the average of PRS.TIPO_PROM in SAL_PRO_LIQ.
void Promsal::HACER_PROMEDIO() {}
// Will raise SAL_PRO_LIQ to the minimum of "AjusMin".
void Promsal::AJUSTE_MINIMO() {}
// Will put the hour-lecture salary of the employee's subjects in SLRBSCPRD.
void Promsal::ASIGNATURA() {}
// Will add (or make) the flexible salary of the employee's fixed concepts in SLRBSCPRD.
void Promsal::FLEXIBLE() {}
// Will convert SALARIO of a salary row in another currency, setting MONEDA_CONVERTIDA.
void Promsal::MONEDA_SALARIO() {}
// Will load the salary in force into SLRBSCPRD, FCHULTSLR and hslfactor.
void Promsal::ULTIMO_SALARIO() {}
// Will bring a reduced salary in SAL_PRO_LIQ back to 100 % by "Prs:Salario100".
void Promsal::SALARIO_AL_100() {}

}  // namespace salary_average
