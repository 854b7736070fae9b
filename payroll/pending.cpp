// Routines of the payroll run whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>

#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/run/run.h"

namespace payroll_run {

// Will load the open ordinary periods from the month before the run's into QCPR1.
void Run::CARGARCPRESP() {}
// Will list in MENSAJE the modules whose input batch for the period has not arrived.
void Run::VERIFICA_ENVIOS() {}
// Will load every Sunday of the period and the 60 days before it into QDOMINGO.
void Run::CARGADIASDOMINGOS() {}
// Will save the employee's structure fields before the structure segments.
void Run::ESTRUCT() {}
// Will load the employee's structure changes of the period; true when there are any.
bool Run::REVISADTRV_() {
    return false;
}
// Will compute each structure segment of the period through VALIEMP_.
void Run::structure_segments() {}
// Will compute the alias periods of the employee's other codes.
void Run::ALIAS_() {}
// Will distribute the employee's recorded lines by salary history.
void Run::DISTRIBUIRHSL_() {}
// Will answer the restriction of incapacitated employees ("1": not computed).
std::string Run::restricted_as_incapacitated() {
    return "0";
}
// Will load the employee's social-security affiliations.
void Run::MATRICULAESE() {}
// Will take the minimum net from the employee's accumulations.
void Run::BUSCAR_ACU() {}
// Will load the employee's benefit template.
void Run::CARGAPLANTILLABEN() {}
// Will decide whether the novelty row belongs to the period; until then every row does.
void Run::CONTROLFECHA() {
    PASAR = 1;
}
// Will look for the row's line in the employee's final settlement; until then every row of
// the settlement's batch counts as settled.
void Run::VALIDALQD() {
    LIQUIDADO = 1;
}
// Will take the absence, incapacity, vacation and contract days out of the row's hours.
void Run::RESTAR_() {}
// Will apply the daily and period caps on reported overtime.
void Run::REVISA_TOPE() {}
// Will check the contract's expiry (SALIRVEN 1: the employee is not computed).
void Run::MANEJOVCMTOCTR() {}
// Will apply the retirement control to the period.
void Run::CTROLRET_() {}
// Will put the employee's union, as the concept lists it, in EMP.SECCION.
void Run::EMVSINDICATO() {}
// Will check and adjust the basic pay's rounding and its distribution over the minimum.
void Run::CONTROL_AJUSTEBASICO() {}

}  // namespace payroll_run

// Will restrict the concept by its configured option for each vacation state; adds no
// entry, so the step records nothing for the concept.
void RTGEN() {}
// Will restrict a loan instalment around the vacation with its interest and capital; adds no
// entry, so the step records nothing for the concept.
void RTPNI() {}

// ---- The basic-salary policy ----
namespace basic_salary {

// Will decide from the vacation code whether the concept is paid at all (SALIRPORVAC#);
// meanwhile it reads "VacPar", which the vacation cases use.
void Lq001::VERVACACIONES() {
    TBC.VACPAR = policy::variable("VacPar");
}
// Will value the concept's reported novelties (or hand them to the hours policy).
void Lq001::VALORESREPORTADOS() {}
// Will subtract absences and incapacities day by day by day type.
void Lq001::RESTAR_() {}
// Will pay the novelty hours of "Agrup_Exced" apart and the computed hours above them.
void Lq001::REVISA_EXCEDENTE() {}
// Will adjust the month's basic salary to the full month's salary within a tolerance.
void Lq001::AJUSTE_BASICO() {}
// Will list the rest days lost through absences (QDIASD) and their hours.
void Lq001::PIERDEDIAS() {}
// Will compute the February completion hours of a commercial calendar (sumHORAS$).
void Lq001::REVFEB() {
    sumHORAS = 0;
    REVFEBias = 0;
}
// Will pay the complete period with "PagPrdComp".
void Lq001::PAGPRDCOM() {}
// Will discount the benefits factor from the value with "DescFact_Prest".
void Lq001::FACTOR_PREST() {}
// Will split the value over the legal minimum under "CptoRMin" with "PagarSMin".
void Lq001::PAGARSMIN() {}
// Will pay in proportion by structure change or by table with "PropDTRV".
void Lq001::PROPORCIONAL() {}
// Will give the completion days of a period that ends on February's last day.
void Lq001::MANEJOFEB() {
    DIASFEB = 0;
}
// Will give the February completion days when the days before a leave are paid.
void Lq001::SIEMPREFEB() {}
// Will give the February completion hours around a vacation (sumHORAS$).
void Lq001::MANEJOFEBRERO_PORVAC() {
    sumHORAS = 0;
    DIASFEB = 0;
}
// Will give the February completion days of one counted return day.
void Lq001::MNJFEBVAC() {
    DIASFEBVAC = 0;
}
// Will pay one day for a return on a 31st with "AdiDia31".
void Lq001::VEDIA31() {}
// Will give the February completion hours of a partial vacation (sumHORAS$).
void Lq001::REVFEBRERO_PORVAC() {
    sumHORAS = 0;
    DIASFEB = 0;
}

}  // namespace basic_salary

// ---- The hour-valued novelty policy ----
namespace hour_novelty {

// Will cap the group line in minimum wages, in hours or by a percentage table ("MNJTOPE").
void Lq002::TOPE_() {}
// Will hold the line for reliquidation ("Reliquida"); until then nothing is recorded.
void Lq002::RELIQUIDA() {}
// Will post the reliquidation difference spread over the held lines.
void Lq002::REV_RELIQU() {}
// Will post the flexible-salary lines of the group's hours ("AplicaFlexible").
void Lq002::FLEXIBLE() {}
// Will reduce the novelty's hours and value by the employee's absences ("Pm1Ps2" "R").
void Lq002::BUSCARAUSPRD(double&, double&) {}
// Will credit the line's hours against the employee's pending compensated-leave hours.
void Lq002::LICENCIA_REM_COMP() {}
// Will split the line at the legal minimum wage under "CptoRMin" ("PagarSMin").
void Lq002::PAGARSMIN() {}
// Will scale the line to the days worked in the period ("Proporcional", "PropDTRV").
void Lq002::PROPORCIONAL() {}

}  // namespace hour_novelty

// ---- The reported-values policy ----
namespace reported_values {

// Will value the novelty in the queue buffer (payment factor, hours at the hourly salary,
// the period's absences, an aid by days); until then the line takes it as reported.
void Lq003::VALORIZE() {
    w_hrs += GLO.TAB_N.buffer.HORAS;
    w_VLR += GLO.TAB_N.buffer.VALOR;
}
// Will set the proportion by paid hours (whrsPro$, wHrsPgd$) by "TipoProp".
void Lq003::VERPROP() {}
// Will review an aid's period condition (SALIRPORVAC# 1: not paid, 2: paid as computed).
void Lq003::REV_COND() {}
// Will prorate the line at a salary change inside the period.
void Lq003::PROPORCIONAL() {}

}  // namespace reported_values
// ---- The vacation policy ----
namespace vacation_pay {

// Will read the employee's vacation records and fill QVAC with those to pay in the period,
// merged where they follow each other; until then QVAC stays empty and nothing is paid.
void Lq034::VEREXTRAS() {}
// Will value the entry in hours and money (GLO.W_VLR_LIQ, GLO.W_HRS_LIQ).
void Lq034::LIQUIDAR_() {}
// Will pay the other concept configured to go with the vacation.
void Lq034::PAGOTROCPTCONS() {}
// Will value the reported vacation novelties and record the pending ones.
void Lq034::NOVEDADES() {}
// Will refund the employee's vacation savings with their interest.
void Lq034::AHORROVACA() {}

}  // namespace vacation_pay

// ---- The monthly withholding policy ----
namespace withholding {

// Will write the call's withholding worksheet row (MEFT) with every base, deduction,
// exemption and cap, after rounding the withholding by the concept's "REDONDEO".
void Lq074::CREAR_MEFT() {}
// Will clear the worksheet values between two passes of the gross-up.
void Lq074::LIMPIAR_MEFT() {}
// Will net the withholding already paid in the month ("Cpt_Rft", operation "5", advances)
// and record an excess as a refund or a run message.
void Lq074::BUSCARPAGOSANT() {}
// Will gross the withholding up when the employer assumes it.
void Lq074::GROSSUP() {}
// Will record the withholding the employer assumes under its own concept.
void Lq074::RFTEASUMIDA() {}
// Will compute procedure 2 with the employee's fixed percentage.
void Lq074::PORPRCD2() {}
// Will compute the exempt labour income with its cap into SlrExc$ (0 until then).
void Lq074::MANTOPEMAXEXC() {
    SlrExc = 0;
}
// Will hold deductions and exempt income to the global cap (LOC.TOTALDEDUC as it is).
void Lq074::TOPE_DEDUCC() {}
// Will sum the deductions without cap ("Ded_STp") into Deduc$ (0 until then).
void Lq074::CALCULADEDUSINTOPE() {
    Deduc = 0;
}
// Will project the uncapped deductions to a whole month by hours.
void Lq074::PROYDEDUC() {}
// Will project the uncapped deductions by hours and working-time factor.
void Lq074::PROYECTADEDUC() {}
// Will sum the capped grouping PRF:DED_AGR into wDedTopGral$ (0 until then).
void Lq074::CALCULADEDUTOPE() {
    wDedTopGral = 0;
}
// Will decide whether the capped deductions' caps apply.
void Lq074::VERAPLIQUETOPE() {}
// Will cap the capped deductions by share of base and by UVT.
void Lq074::TOPEDEDUCCIONES() {}
// Will cap the APV deductions by share of base and by UVT.
void Lq074::TOPEDEDUCCIONESAPV() {}
// Will take the period's health contribution into wDedSal$.
void Lq074::DED_SALUD() {}
// Will add the declared prepaid health to wDedSal$.
void Lq074::VAR_SALUD() {}
// Will project the health deduction to a whole month.
void Lq074::PROYECTA_SALUD() {}
// Will take the declared research investment into wDedInvestig$.
void Lq074::VARINVEST() {}
// Will add the worker variables' deductions (housing, prepaid health, dependants) to
// LOC.DEDVARRIABLES and wDedDep$.
void Lq074::VARTRABAJADOR() {}
// Will add the vacation paid in money into wVlrVacDin$.
void Lq074::VERVAC_DIN() {}
// Will sum the grouping over the employee's alias records in the period (0 until then).
void Lq074::BASELQALIAS() {
    WBaseLqAlias = 0;
}
// Will sum the grouping over the alias records' earlier periods of the month (0 until
// then).
void Lq074::SALPROALIAS() {
    WSalproAlias = 0;
}
// Will sum the over-remuneration ("Grv_Sbr") into wVlrSbr$.
void Lq074::CALCULASOBRERE() {}
// Will sum the extralegal income ("Grv_Ext") into wVlrExtralegales$.
void Lq074::CALCULAEXTRALEGALES() {}
// Will project the taxable base wBseGrv$ to a whole month.
void Lq074::PROYECTABASEGRV() {}
// Will sum the legal bonuses ("Grv_Leg") into wVlrPrm$.
void Lq074::PRIMASLEGALES() {}
// Will withhold on the legal bonuses with their exempt part.
void Lq074::VERPRIMAS() {}
// Will take the food tickets out of the ordinary income.
void Lq074::TICKET() {}

}  // namespace withholding
