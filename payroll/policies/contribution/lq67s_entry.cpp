// The month's base and days adjusted for the employee's entry and for a partial month: the
// part of the base that pays the days before the month set apart for an employee hired in
// the last period before it, whether the employee entered during the month, the salary of the
// days missing to a whole month, a partial month projected to a whole one, the days of the
// base from the movement's hours, and the days February lacks to 30 in a commercial calendar.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/incometax.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_entry(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_entry(double v) {
    return rt::num_text(v);
}

std::string date_lq67s_entry(rt::Date d) {
    return rt::format_date(d, "D6.");
}

// Returns a reference to the table's buffer, not a copy, so what is read through it is the concept
// entry loaded at that moment.
TabCEntry& entry_lq67s_entry() {
    return GLO.TAB_C.buffer;
}

// Selects how days are counted in days_between and how the window's end is found in CTLINGRESO.
bool commercial_calendar() {
    return NOM.CALENDARIO.str() == "C";
}

// The days from one date to another, both included: in 30-day months in a commercial
// calendar, calendar days otherwise.
double days_between(rt::Date from, rt::Date to) {
    // Both ends count, hence the + 1: from the 21st to the 31st of May is 31 - 21 + 1 = 11 days.
    // Without it a single day would count as 0.
    if (!commercial_calendar()) return to - from + 1;
    // The later date goes first here, the reverse of this function's own parameter order. The + 1
    // includes both ends, as in the calendar branch.
    return static_cast<double>(commercial_days_between(to, from, false) + 1);
}

// "Blank or N" switches off.
bool off(std::string_view value) {
    // Clipping and raising to capitals first makes spaces count as blank and "n" count as "N".
    // Anything else, such as "S", leaves the setting on.
    const std::string v = up_lq67s_entry(value);
    return v.empty() || v == "N";
}

}  // namespace

// Splits w_Base_T in proportion to days when the hire date falls in the period just before the
// month: wbaseant gets the share before the month and w_Base_T keeps the rest. For a hire date
// outside that window, or with the setting off, the base stays whole.
void Lq67s::CTLINGRESO() {
    if (debugging())
        debug(" --Inicia CtlIngreso TBC:Concepto " + entry_lq67s_entry().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_entry(GLO.W_VAC));
    // The window: the last payroll period before the month.
    rt::Date window_end = GLO.F_I - 1;
    // A commercial calendar takes the window's end from the commercial date routine instead of the
    // plain day before F_I, in line with the 30-day counting of days_between.
    if (commercial_calendar()) window_end = O_FCHCOMERCIAL(GLO.F_I, 2, "-");
    const rt::Date window_start =
        window_end - static_cast<std::int32_t>(rt::to_whole(TNM.DIAS_P) - 1);
    // The window is kept as day numbers in the members before the first return, so both are
    // refreshed even for an employee the control does not touch.
    FfinCtling = window_end.day_number();
    FiniCtling = window_start.day_number();
    if (debugging())
        debug(" Control de Ingreso CtlIngreso " + TBC.CTLINGRESO.clip() + " glo:f_i " +
              date_lq67s_entry(GLO.F_I) + " EMP:F_Antiguedad " +
              date_lq67s_entry(EMP.F_ANTIGUEDAD) + " FiniCtling$ " +
              date_lq67s_entry(window_start) + " FfinCtling$ " + date_lq67s_entry(window_end) +
              " glo:F_final " + date_lq67s_entry(GLO.F_FINAL));
    // Both edges belong to the window. With F_I on 1 June, a calendar count and 15 period days, it
    // runs from 17 to 31 May, so hires on either of those days go on and one on 16 May stops here.
    if (EMP.F_ANTIGUEDAD < window_start || EMP.F_ANTIGUEDAD > window_end) return;
    read_param(TBC.CTLINGRESO, "CtlIngreso");
    if (debugging())
        debug("Control de Ingreso CtlIngreso " + TBC.CTLINGRESO.clip() + " w_Base_T$ " +
              num_lq67s_entry(w_Base_T));
    // The setting is read after the date test, so it is looked up just for employees hired inside
    // the window.
    if (off(TBC.CTLINGRESO.str())) return;
    // Both counts start at the hire date, so the first is a part of the second. Hired on 21 May
    // with the month ending on 30 June, a calendar count gives 11 days before the month and 41 in
    // total.
    DiasIngAnt = days_between(EMP.F_ANTIGUEDAD, window_end);
    DiasTotales = days_between(EMP.F_ANTIGUEDAD, GLO.F_FINAL);
    if (debugging())
        debug("Control de Ingreso  DiasIngAnt$ " + num_lq67s_entry(DiasIngAnt) + " DiasTotales$ " +
              num_lq67s_entry(DiasTotales) + " w_Base_T$ " + num_lq67s_entry(w_Base_T));
    // Keeps the divisor above zero and makes sure at least one day is left for the month. Without
    // the second test the month's share could become zero or negative.
    if (DiasTotales <= 0 || !(DiasTotales > DiasIngAnt)) return;
    // The days before the month leave the month's base.
    wbaseant = w_Base_T * DiasIngAnt / DiasTotales;
    // wbaseant must be worked out before this line, since both shares start from the undivided
    // base. With 11 of 41 days and a base of 4,100,000, wbaseant is 1,100,000 and w_Base_T becomes
    // 3,000,000.
    w_Base_T = w_Base_T * (DiasTotales - DiasIngAnt) / DiasTotales;
    read_param(TBC.VERIBASEFND, "VeriBaseFnd");
    if (debugging())
        debug(" Control de Ingreso DiasTotales$ " + num_lq67s_entry(DiasTotales) + " w_Base_T$ " +
              num_lq67s_entry(w_Base_T) + " DiasIngAnt$ " + num_lq67s_entry(DiasIngAnt) +
              " wbaseant$ " + num_lq67s_entry(wbaseant) + " VeriBaseFnd " + TBC.VERIBASEFND.clip());
    // The split above stands even when this second setting is off; what is skipped is the table
    // lookup and the possible change of w_Bas_Liq.
    if (off(TBC.VERIBASEFND.str())) return;
    basetabla = wbaseant;
    // The lookup value is expressed in legal minimum wages when that wage is positive. Otherwise
    // it stays an amount, which also avoids a division by zero.
    if (VSY.SAL_MIN_LEGA > 0) basetabla = basetabla / VSY.SAL_MIN_LEGA;
    w_TImp = O_TABIMP(entry_lq67s_entry().TABLA.str(), basetabla);
    if (debugging())
        debug(" DESPUES DE o_TabImp  w_TImp# " + num_lq67s_entry(w_TImp) + " basetabla$ " +
              num_lq67s_entry(basetabla) + " wbaseant$ " + num_lq67s_entry(wbaseant));
    // The part set apart has no row of its own in the table: the reduced base is liquidated.
    if (w_TImp == 0) {
        // Only a lookup result of 0 replaces the liquidation base. With any other row number
        // w_Bas_Liq keeps the value it had on entry.
        w_Bas_Liq = w_Base_T;
        if (debugging())
            debug(" Control de Ingreso Nueva Base Liquidacion " + num_lq67s_entry(w_Bas_Liq) +
                  " Base total " + num_lq67s_entry(w_Base_T));
    }
}

// Leaves its answer in CTOLIN: 1 when the hire date lies from F_I to F_F and the setting is on, 0
// otherwise.
void Lq67s::CONTROL_ING() {
    // Cleared before the setting is read, so a return with the control off cannot leave the 1 of
    // an earlier employee or concept.
    CTOLIN = 0;
    read_param(TBC.CONTROLING, "ControlIng");
    if (debugging())
        debug(" --Inicia CONTROL_ING TBC:Concepto " + entry_lq67s_entry().CONCEPTO.clip() +
              " ControlIng " + TBC.CONTROLING.clip());
    if (off(TBC.CONTROLING.str())) return;
    // Both limits are included, so someone hired on the very first day, F_I, also counts as having
    // entered during the month.
    if (GLO.F_I <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= GLO.F_F) CTOLIN = 1;
    if (debugging())
        debug(" --FIN CONTROL_ING ControlIng " + TBC.CONTROLING.clip() + " CTOLIN# " +
              num_lq67s_entry(CTOLIN));
}

// Adds to w_Base_T the salary of the days still missing and raises both day counters by the same
// number, so base and days keep describing the same stretch of time. LOC.BASEREV carries the
// amount into FACTOR_PREST and back.
void Lq67s::PROYECTA_BASICO_FALT() {
    if (debugging()) debug("");
    if (debugging())
        debug("-------INICIA PROYECTA_BASICO_FALT GLO:F_Final " + date_lq67s_entry(GLO.F_FINAL) +
              " GLO:F_F " + date_lq67s_entry(GLO.F_F) + " GLO:F_I " + date_lq67s_entry(GLO.F_I) +
              " GLO:F_INICIAL " + date_lq67s_entry(GLO.F_INICIAL) + " EMP:Ind_P_Liq " +
              EMP.IND_P_LIQ.clip() + " wDiaMes$ " + num_lq67s_entry(wDiaMes));
    // A first payroll in the month's second period projects nothing.
    const std::string first = EMP.IND_P_LIQ.clip();
    // Both conditions are needed: a blank or "0" indicator alone still projects when F_I is not
    // before F_INICIAL.
    if ((first.empty() || first == "0") && GLO.F_I < GLO.F_INICIAL) {
        if (debugging()) debug(" No proyecta por Ingreso en la sgda quincena ");
        return;
    }
    // The days that make up whole 30-day months. With wDiaMes at 40 this is 30, which leaves 10
    // days in the month being projected.
    DIASMESCOM = static_cast<double>(rt::to_whole(wDiaMes / 30)) * 30;
    diasProy = 30;
    // The target is 30 days unless the employee was hired after F_I. With F_F on 30 June and a
    // hire on 11 June it is 30 - 11 + 1 = 20 days.
    if (EMP.F_ANTIGUEDAD > GLO.F_I) diasProy = GLO.F_F - EMP.F_ANTIGUEDAD + 1;
    const rt::Date expiry = EMP.F_VCMT_CONTR;
    if (GLO.F_I <= expiry && expiry <= GLO.F_F) {
        // A contract that ends inside the month caps the target at its last day, that day
        // included: ending on 12 June with F_I on 1 June gives 12. VENCIMIN records that this
        // happened.
        diasProy = expiry - GLO.F_I + 1;
        VENCIMIN = 1;
    }
    if (debugging())
        debug(date_lq67s_entry(EMP.F_ANTIGUEDAD) + " EMP:F_ANTIGUEDAD " +
              date_lq67s_entry(GLO.F_F) + " GLO:F_F " + date_lq67s_entry(expiry) +
              " EMP:F_VCMT_CONTR " + date_lq67s_entry(GLO.F_I) + " GLO:F_I " +
              num_lq67s_entry(diasProy) + " diasProy$ " + num_lq67s_entry(wDiaMes) + " wDiaMes$ " +
              num_lq67s_entry(DIASMESCOM) + " DIASMESCOM$ " + num_lq67s_entry(VENCIMIN) +
              " VENCIMIN# ");
    // Takes off the days already in the base. A target of 20 with wDiaMes at 15 leaves 5 to
    // project; a target of 30 with wDiaMes at 40 takes off just the 10 days beyond the whole month
    // and leaves 20.
    diasProy -= wDiaMes <= 30 ? wDiaMes : wDiaMes - DIASMESCOM;
    if (debugging())
        debug(" Nuevo diasProy$ " + num_lq67s_entry(diasProy) + " wDiaMes$ " +
              num_lq67s_entry(wDiaMes));
    // Nothing is missing when the days paid reach or pass the target, and a negative number here
    // would lower the base.
    if (diasProy <= 0) return;
    // The missing days at the hourly salary.
    w_base_proy = diasProy * TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
    // FACTOR_PREST works on this field in place, so it has to be loaded before the call and read
    // back after it.
    LOC.BASEREV = w_base_proy;
    // Records the projection before FACTOR_PREST, so SALPROY or SALPROYSIG holds the full amount
    // even when the base receives a reduced one. The test must also come before wDiaMes grows
    // below, or 15 days plus 20 projected would land in the other field.
    if (wDiaMes <= 30)
        LOC.SALPROY = w_base_proy;
    else
        LOC.SALPROYSIG = w_base_proy;
    if (debugging())
        debug(" w_base_proy$ " + num_lq67s_entry(w_base_proy) + " diasProy$ " +
              num_lq67s_entry(diasProy) + " GLO:w_Salh_Act " + num_lq67s_entry(GLO.W_SALH_ACT) +
              " fact$ " + num_lq67s_entry(Fact) + " TNM:HRS_DIA " + num_lq67s_entry(TNM.HRS_DIA) +
              " w_Base_T$ " + num_lq67s_entry(w_Base_T) + " wDiaMes$ " + num_lq67s_entry(wDiaMes) +
              " w_Bas_Liq$ " + num_lq67s_entry(w_Bas_Liq));
    FACTOR_PREST();
    w_base_proy = LOC.BASEREV;
    // Adds the amount as FACTOR_PREST left it. Five days of 8 hours at 10,000 an hour with Fact 1
    // give 400,000, or 280,000 once a Vlr_1 of 30 has been taken off.
    w_Base_T += w_base_proy;
    wDiaMes += diasProy;
    wDiaMesReal += diasProy;
    if (debugging())
        debug(" --FIN PROYECTA_BASICO w_Base_T$ " + num_lq67s_entry(w_Base_T) + " wDiaMes$ " +
              num_lq67s_entry(wDiaMes) + " w_Bas_Liq$ " + num_lq67s_entry(w_Bas_Liq) +
              " LOC:SALPROYSIG " + num_lq67s_entry(LOC.SALPROYSIG) + " LOC:SALPROY " +
              num_lq67s_entry(LOC.SALPROY) + " wDiaMesReal$ " + num_lq67s_entry(wDiaMesReal));
}

// Reads and rewrites LOC.BASEREV, its only result. It changes the amount on each call that meets
// the conditions, so one amount must pass through it once.
void Lq67s::FACTOR_PREST() {
    if (debugging())
        debug(" INICIA FACTOR_PREST LOC:BASEREV " + num_lq67s_entry(LOC.BASEREV) +
              " EMP:Rel_Laboral " + EMP.REL_LABORAL.clip() + " VSY:Rel_Salin " +
              VSY.REL_SALIN.clip() + " BASENS " + TBC.BASENS.clip() + " TBC:FactPresD25M " +
              TBC.FACTPRESD25M.clip() + " TBC:Vlr_1 " + num_lq67s_entry(TBC.VLR_1));
    // The salary share of an integral salary.
    if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str()) && LOC.BASEREV > 0 &&
        TBC.VLR_1 > 0)
        LOC.BASEREV = LOC.BASEREV * (1 - TBC.VLR_1 / 100);
    if (debugging())
        debug(" w_Base_T$ " + num_lq67s_entry(w_Base_T) + " VVac$ " + num_lq67s_entry(VVac) +
              " Vlr_1 " + num_lq67s_entry(TBC.VLR_1) + " LOC:BASEREV " +
              num_lq67s_entry(LOC.BASEREV));
}

// Replaces w_Base_T with its equivalent for a whole month, by way of an hourly value. Unlike
// PROYECTA_BASICO_FALT it leaves the day counters alone, and it does nothing when F_I is before
// F_INICIAL.
void Lq67s::PROYECTA_HEON() {
    if (GLO.F_I < GLO.F_INICIAL) return;
    if (debugging())
        debug(" 1-.Ini Proyecion TpProyecta " + TBC.TPPROYECTA.clip() + " w_base_proy$ " +
              num_lq67s_entry(w_base_proy) + "  w_Base_T$ " + num_lq67s_entry(w_Base_T) +
              " VVac$ " + num_lq67s_entry(VVac));
    // The base without the vacation value, projected to the payroll type's month.
    w_base_proy =
        ratio(w_Base_T - VVac, wDiaMes * TNM.HRS_DIA, "dias por horas del dia") * TNM.HORS_POR_MES;
    // With a base of 1,200,000, VVac of 200,000, 10 days of 8 hours and 240 hours a month, the
    // projection is 1,000,000 / 80 * 240 = 3,000,000.
    if (debugging())
        debug(" 2-.Proyecion TpProyecta w_base_proy$ " + num_lq67s_entry(w_base_proy) +
              "  wDiaMes$ " + num_lq67s_entry(wDiaMes));
    // VVac is not added back, so from here on w_Base_T holds the projected part alone.
    w_Base_T = w_base_proy;
    if (debugging())
        debug(" 3-.Fin Proyecccin TpProyecta w_base_proy$ " + num_lq67s_entry(w_base_proy) +
              "  w_Base_T$ " + num_lq67s_entry(w_Base_T) + " VVac$ " + num_lq67s_entry(VVac));
}

// Turns the hours of a group of concepts into days and leaves them in w_Dias, which CONTROLMINIMO
// uses both to decide whether to go on and as the days worked.
void Lq67s::TOMAHRSBASEMLQ() {
    if (debugging())
        debug(" --Inicia TomahrsBaseMlq TBC:Concepto " + entry_lq67s_entry().CONCEPTO.clip());
    // Zero is the answer when no grouping is configured or no hours are found, so it must be set
    // before the first return.
    w_Dias = 0;
    TBC.AGRUP_CPT_BH = VARCPTGEN(entry_lq67s_entry().CONCEPTO.str(), "Ag", "Ag", "Agrup_Cpt_BH");
    if (debugging()) debug(" Agrup_Cpt_BH " + TBC.AGRUP_CPT_BH.clip());
    if (TBC.AGRUP_CPT_BH.blank()) return;
    const std::string grouping = TBC.AGRUP_CPT_BH.clip();
    // The grouping and its type go into LOC before BASELQALIAS runs, and WBaseLqAlias is added
    // right after it. Keep the three steps in this order.
    LOC.AGRBASEALIAS = grouping;
    LOC.TIPOALIAS = 1;
    BASELQALIAS();
    HorasBaseBH = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU) + WBaseLqAlias;
    // Rounding with order 0 leaves the days as they are.
    if (HorasBaseBH > 0) w_Dias = ratio(HorasBaseBH, TNM.HRS_DIA, "horas por dia");
    if (debugging())
        debug(" Dias de Base Por Tipo HA " + num_lq67s_entry(w_Dias) + " WBaseLqAlias$ " +
              num_lq67s_entry(WBaseLqAlias));
    if (debugging())
        debug(date_lq67s_entry(GLO.F_I) + " GLO:F_I " + date_lq67s_entry(GLO.F_INICIAL) +
              " GLO:F_Inicial " + date_lq67s_entry(GLO.F_F) + " GLO:F_F " +
              date_lq67s_entry(GLO.F_FINAL) + " GLO:F_FINAL ");
    // The hours of the month's earlier periods, whole days.
    const bool earlier = (GLO.F_I < GLO.F_INICIAL && up_lq67s_entry(TBC.NOBASEANT.str()).empty()) ||
                         TBC.BUSCAMES.str() == "S";
    // Looks back when F_I is before F_INICIAL and NoBaseAnt is blank, or in any case when BuscaMes
    // is "S".
    if (earlier) {
        SALPROALIAS();
        HorasBaseAnt = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1) +
                       WSalproAlias;
        if (debugging())
            debug("Horas Base Anterior TBC:Agrup_CPT_BH " + grouping + " " +
                  num_lq67s_entry(HorasBaseAnt) + " WSalproAlias$ " +
                  num_lq67s_entry(WSalproAlias));
        // Only the earlier hours are rounded to whole days. With 8-hour days, 60 current hours
        // give 7.5 and 58 earlier hours give 7.25, rounded to 7, for 14.5 in all.
        if (HorasBaseAnt > 0)
            w_Dias += rt::round_to(ratio(HorasBaseAnt, TNM.HRS_DIA, "horas por dia"), 1);
    }
    // Scales part-time hours up to calendar presence, after both sums are in: 14.5 days with a
    // Fact of 0.5 become 29.
    w_Dias = ratio(w_Dias, Fact, "factor de jornada");
    if (debugging())
        debug(" Dias Totales de Base Por Tipo HA " + num_lq67s_entry(w_Dias) + " Fact$ " +
              num_lq67s_entry(Fact));
}

// Leaves in sumdia the days that CONTROLMINIMO adds to the days worked, so it has to run before
// that control.
void Lq67s::MANEJOFEBRERO() {
    if (debugging())
        debug(" --Inicia manejofebrero TBC:Concepto " + entry_lq67s_entry().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_entry(GLO.W_VAC));
    // Cleared first, so that a February value does not carry over into a case where the condition
    // below fails.
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_FINAL));
    if (debugging())
        debug(" manejofebrero, GLO:F_FINAL " + date_lq67s_entry(GLO.F_FINAL) + " GLO:F_F " +
              date_lq67s_entry(GLO.F_F) + " Mes# " + num_lq67s_entry(Mes) + " Nom:Calendario " +
              NOM.CALENDARIO.clip());
    // A February that ends the month counts 30 days in a commercial calendar.
    if (GLO.F_FINAL == GLO.F_F && Mes == 2 && up_lq67s_entry(NOM.CALENDARIO.str()) == "C") {
        DayF = O_LASTDAY(GLO.F_FINAL);
        // A last day of 28 gives 2 and one of 29 gives 1.
        sumdia = static_cast<std::int32_t>(30 - DayF);
    }
}

}  // namespace contribution
