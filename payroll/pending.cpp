// Routines of the payroll run whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>

#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/daycount/lq26a.h"
#include "payroll/policies/daycount/lq29n.h"
#include "payroll/policies/fixed/lq010.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/run/run.h"

namespace payroll_run {

// Will answer the restriction of incapacitated employees ("1": not computed).
std::string Run::restricted_as_incapacitated() {
    return "0";
}

}  // namespace payroll_run

// Will restrict a loan instalment around the vacation with its interest and capital; adds no
// entry, so the step records nothing for the concept.
void RTPNI() {}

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

// Will count the additional days that fall due in the period for the premium policy.
void Lq034::REV_ANT() {}
// Will decide the premium of a part payment and count it for the premium policy.
void Lq034::VAC_PAR() {}
// Will count the special days of a record not paid in parts ("CtrolAno", "MnjFebVacEsp").
void Lq034::special_days() {}
// Will set the February days of the entry under the commercial calendar (sumdia 0 until then).
void Lq034::FEBRERO() {
    sumdia = 0;
}
// Will take off or keep the hours of the entry's day types and set the day-31 mode.
void Lq034::VERTIPODIA() {}
// Will take the entry's salary from the average-salary service (adds nothing until then).
void Lq034::OPROMSAL() {}
// Will value the entry at the previous month's contribution base (adds nothing until then).
void Lq034::BUSCARIBCAMA_ANTERIOR() {}
// Will pay the other concept configured to go with the vacation.
void Lq034::PAGOTROCPTCONS() {}
// Will value the reported vacation novelties and record the pending ones.
void Lq034::NOVEDADES() {}
// Will refund the employee's vacation savings with their interest.
void Lq034::AHORROVACA() {}

}  // namespace vacation_pay

// ---- The monthly withholding policy ----
namespace withholding {

// Will gross the withholding up when the employer assumes it.
void Lq074::GROSSUP() {}
// Will record the withholding the employer assumes under its own concept.
void Lq074::RFTEASUMIDA() {}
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
// ---- The contribution policy on the contribution base ----
namespace contribution {

// Will compute the fund contribution of the base into LOC.W_VLR_LIQ (0 until then).
void Lq67s::FNDCUENTA() {
    LOC.W_VLR_LIQ = 0;
}
// Will switch to the pension law's table ("TablaLey2381") from its first month.
void Lq67s::TABLA_LEY2381() {}
// Will switch to the table "Tbl_Adic" for employees hired on or after "Flimite".
void Lq67s::VERANTIG_() {}
// Will sum the grouping over the employee's alias records in the period (0 until then).
void Lq67s::BASELQALIAS() {
    WBaseLqAlias = 0;
}
// Will sum the grouping over the alias records' earlier periods of the month (0 until then).
void Lq67s::SALPROALIAS() {
    WSalproAlias = 0;
}
// Will add the period's absences at their contribution base to w_Base_V$.
void Lq67s::BASEAUSENTISMO_IBC() {}
// Will take the base grouping of the month's earlier periods into w_Vlr$ (0 until then).
void Lq67s::BUSCARBASE_ANT() {}
// Will take the subsistence fund of the month's earlier periods (0 until then).
void Lq67s::VERPAGOSANTSUBS() {
    ValorSubsAnt = 0;
}
// Will find the vacation value and days of the month and of the next one.
void Lq67s::BUSCARVACMES() {}
// Will keep the month's vacation value and days for the vacation-return cap.
void Lq67s::VERIFICAVACMESSGT() {}
// Will turn the base into the contribution: days, projection, caps, the table's rate and
// the fund shares, combined with what was already charged (GLO.W_VLR_LIQ as it is).
void Lq67s::CONTINUA_2_LIQ() {}

}  // namespace contribution

// ---- The base-type policy ----
namespace base_type {

// Will give "NLC" its base: hours valued at the hourly rate of a monthly grouping.
bool Lq090::TP_NLC() {
    return false;
}
// Will give "CANT" its base: the advances still to be discounted.
bool Lq090::TP_CANT() {
    return false;
}
// Will give "RETR" its base: the retroactive pay of a raise in the period.
bool Lq090::TP_RETR() {
    return false;
}
// Will give "BDM" its base: the two-monthly seniority bonus.
bool Lq090::TP_BDM() {
    return false;
}
// Will give "IBCM" its base: the value paid times the days paid.
bool Lq090::TP_IBCM() {
    return false;
}
// Will give "DIFM" its base: the payments above a cap in tax value units.
bool Lq090::TP_DIFM() {
    return false;
}
// Will give "FOME" its base: the fixed contribution to an association plus twice the novelty value.
bool Lq090::TP_FOME() {
    return false;
}
// Will give "FOMF" its base: a fund contribution capped, posted under another concept after some
// months.
bool Lq090::TP_FOMF() {
    return false;
}
// Will give "ASOC" its base: the association's value, posted under another concept above its caps.
bool Lq090::TP_ASOC() {
    return false;
}
// Will give "FOMM" its base: the grouping, posted under one of two concepts by the employee's
// seniority.
bool Lq090::TP_FOMM() {
    return false;
}
// Will give "FOMR" its base: a fund contribution at the seniority table's percentage of the salary.
bool Lq090::TP_FOMR() {
    return false;
}
// Will give "AJUC" its base: the held lines up to what the grouping paid beyond what it accrued.
bool Lq090::TP_AJUC() {
    return false;
}
// Will give "AUXI" its base: a reported allowance, posted under another concept above its caps.
bool Lq090::TP_AUXI() {
    return false;
}
// Will give "AUX2" its base: an allowance, posted under another concept above its caps.
bool Lq090::TP_AUX2() {
    return false;
}
// Will give "VEMP" its base: the grouping times a percentage kept in an employee variable.
bool Lq090::TP_VEMP() {
    return false;
}
// Will give "VFP" its base: a fixed monthly value prorated by the hours.
bool Lq090::TP_VFP() {
    return false;
}
// Will give "P180" its base: the held lines, after one line with their total.
bool Lq090::TP_P180() {
    return false;
}

}  // namespace base_type

// ---- The fixed monthly value policy ----
namespace fixed_value {

// Will find the concept's line in the employee's benefits template and turn it into the
// period's value (achievement bonus, calculated or indicated benefit); until then the
// template pays nothing: the value starts from 0 and stays there.
void Lq010::PLANTILABENEF() {
    GLO.W_VLR_LIQ = 0;
}

}  // namespace fixed_value

// ---- The configurable restriction policy ----
// Until an option routine is built, its option pays nothing (pay flag 0): only the options
// the driver settles itself pay.
namespace general_restriction {

// Will prorate the value by the vacation days after the period ("D").
void Rtgen::DIAS_PROPOR() {
    VERNOV = 0;
}
// Will add the working days between the period end and the leave date ("DHS").
void Rtgen::DIASHABILESSGTES() {
    VERNOV = 0;
}
// Will add the days from the return date to the end of the return month ("DMS").
void Rtgen::DIASMESSGTES() {
    VERNOV = 0;
}
// Will add the periods of vacation after the period with the fraction rule ("P").
void Rtgen::PERIODOS() {
    VERNOV = 0;
}
// Will add the periods of vacation counted on the payroll calendar ("PC").
void Rtgen::PERIODOS_C() {
    VERNOV = 0;
}
// Will add one value per later normal period the vacation covers ("PCPR").
void Rtgen::PERIODOS_CPR() {
    VERNOV = 0;
}
// Will add the whole periods of vacation after the period, rounded up ("T").
void Rtgen::T_TOTAL() {
    VERNOV = 0;
}
// Will pay the value n times beyond the days limit ("V").
void Rtgen::N_VECES() {
    VERNOV = 0;
}
// Will take the value on leaving from the restriction table ("Tabla").
void Rtgen::TABLA_AVAC() {
    VERNOV = 0;
}
// Will pay the days from the return date to the period end ("P" of states 3 and 5).
void Rtgen::VERREGRESOCOMPLETO() {
    VERNOV = 0;
}
// Will pay or withhold by the fraction of the period on vacation ("F" of state 3).
void Rtgen::FRACCIONR() {
    VERNOV = 0;
}
// Will pay or withhold by the fraction of the period worked after the return ("PC").
void Rtgen::PERIODOSR() {
    VERNOV = 0;
}
// Will take off the part of the days from the leave date to the period end ("T" of state 4).
void Rtgen::T_TOTALCJ() {
    VERNOV = 0;
}
// Will pay or withhold by the fraction of the period after the leave date ("F" of state 4).
void Rtgen::FRACCIONCJ() {
    VERNOV = 0;
}
// Will pay only the part of the days before the leave date ("P" of state 4).
void Rtgen::days_before_leave() {
    VERNOV = 0;
}
// Will take off what the grouping "Rt:AgrPagAnt" already paid in the period ("RA").
void Rtgen::RESTARPAGANT() {
    VERNOV = 0;
}
// Will take the value on return from the restriction table ("Tabla", "TA").
void Rtgen::TABLA_RVAC() {
    VERNOV = 0;
}
// Will find the vacation's payment period ("Rt:BusPrdVac" "S") and settle the call when it
// can (SIGE 0); until then the options decide.
void Rtgen::BUSPRDVAC() {}
// Will make the special payment ("RT:MnjTipo_Pag" "E"); until then it adds no entry, so
// the concept is not recorded.
void Rtgen::PAGO_ESPECIAL() {}

}  // namespace general_restriction

// ---- The proportional hours by day type ----
namespace hours_by_day_type {

// Will count the rest days of the period by day type ("Dia_F", "Dia_D") less the employee's
// absences, incapacities and vacations, and value them; adds nothing until then.
void Lq29n::DOMIC() {}

}  // namespace hours_by_day_type

// ---- The day-count allowance ----
namespace daycount_allowance {

// Will pay by minimum and caps (value, minimum wages or a system variable), with the refund
// of an earlier payment; until then W_LQ stays as it is (0: nothing paid this way).
void Lq26a::MINIMO_() {}
// Will pay by time, over an hours base; until then W_LQ stays as it is.
void Lq26a::TIEMPO() {}
// Will count the days of the range by the ordinary-day type ("TpOrdinario"), cut at the
// contract's expiry; until then every day of the range counts.
void Lq26a::HALLARORD() {
    wTtlDia = f_fin - f_ini + 1;
}
// Will cut the range by the vacation state ("DiasVac").
void Lq26a::VERVAC() {}
// Will complete a February range end to 30 days under the commercial calendar (sumdia 0).
void Lq26a::MANEJOFEBRERO() {
    sumdia = 0;
}
// Will pay day 31 ("PagaDia31" "S").
void Lq26a::VERIFICADIA_31() {}
// Will subtract the absences, incapacities, vacations and lost Sundays of the monthly count.
void Lq26a::RESTBAS() {}
// Will subtract the absences and incapacities (1) or the vacations (2) of the range.
void Lq26a::RESTAUSINCVAC(std::uint8_t) {}
// Will control the time paid against an hours base with its rounding.
void Lq26a::CTL_TIEMPO() {}
// Will take the salary compared with the caps from the chosen average (Promedio stays 0).
void Lq26a::PROMEDIO_() {}
// Will settle an earlier period again, paying the difference or refunding the excess.
void Lq26a::RELIQUIDA_() {}

}  // namespace daycount_allowance
