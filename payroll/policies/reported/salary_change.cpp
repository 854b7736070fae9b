// The line prorated to the part of the period the employee worked when he joined in it,
// a commercial February completed to 30 days, the value recomputed from the hourly salaries
// before and after a salary change inside the period, and the employee's structure stamped
// on the novelty; or the line's hours valued at a percentage of the monthly salary taken
// from a table by salary bracket, floored at the legal minimum.
#include <string>

#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

void Lq003::PROPORCIONAL() {
    if (up_is(EMP.ESTADO.str(), "R")) return;
    const std::string mode = up(TBC.PROPORCIONAL.str());
    if (debugging())
        debug(" EN PROPORCIONAL PropDTRV " + TBC.PROPDTRV.str() + " GLO:INDDTRV " +
              num(RUVAK::MOD.INDDTRV) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " +
              num(GLO.W_HRS_LIQ) + " Proporcional " + TBC.PROPORCIONAL.str() + " VerAusPrd " +
              TBC.VERAUSPRD.str());
    if (mode == "L") {
        PROPOR_PRUVIK();
        return;
    }
    const bool proportional = mode == "S";
    if (!proportional && !(up_is(TBC.PROPDTRV.str(), "S") && RUVAK::MOD.INDDTRV != 0)) return;
    // The absence step of the period already takes off the days before the hire.
    const bool before_hire_counted =
        up_is(TBC.PM1PS1.str(), "R") && proportional && up_is(TBC.VERAUSPRD.str(), "C");
    F_INI = GLO.F_INICIAL;
    if (!before_hire_counted && EMP.F_ANTIGUEDAD > F_INI) F_INI = EMP.F_ANTIGUEDAD;
    const std::int32_t february = MANEJOFEBRERO();
    LOC_DIASLAB = GLO.F_FINAL - F_INI + 1 + february;
    if (LOC_DIASLAB <= 0) LOC_DIASLAB = 1;
    if (TNM.DIAS_P <= 0) TNM.DIAS_P = 1;
    if (debugging())
        debug("     LOC:DIASLAB " + num(LOC_DIASLAB) + " LOC:F_INI " + trace_date(F_INI) +
              " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) + " GLO:F_INICIAL " +
              trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " + trace_date(GLO.F_FINAL) +
              " TNM:DIAS_P " + num(TNM.DIAS_P) + " DIASFEB# " + num(february));
    // A full 16-day fortnight of a 15-day payroll type is 16/15 of the line.
    VALORPROP = GLO.W_VLR_LIQ / TNM.DIAS_P * LOC_DIASLAB;
    HORASPROP = GLO.W_HRS_LIQ / TNM.DIAS_P * LOC_DIASLAB;
    read_param(TBC.CTRFCAMBIO, "CtrFCambio");
    if (debugging())
        debug("    LOC:VALORPROP " + num(VALORPROP) + " LOC:HORASPROP " + num(HORASPROP) +
              " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " LOC:DIASLAB " + num(LOC_DIASLAB) +
              " CtrFCambio " + TBC.CTRFCAMBIO.str());
    if (proportional) CONTROLF_CAMBIO();
    GLO.W_VLR_LIQ = VALORPROP;
    GLO.W_HRS_LIQ = HORASPROP;
    TabNEntry& n = GLO.TAB_N.buffer;
    n.AREA = EMP.AREA.str();
    n.DPTO = EMP.DPTO.str();
    n.SUBGRUPO = EMP.SUBGRUPO.str();
    if (proportional) {
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.W_CCOSTO = EMP.CCOSTO.str();
    }
}

std::int32_t Lq003::MANEJOFEBRERO() {
    if (rt::month_of(GLO.F_INICIAL) != 2) return 0;
    read_param(TBC.PAGADIASFEB, "PagaDiasFeb");
    const std::string pays = up(TBC.PAGADIASFEB.str());
    if (pays.empty() || pays == "N" || !up_is(TBC.TIPCLD.str(), "C")) return 0;
    // A period that ends on February's last day counts the days up to the 30th.
    const rt::Date last_day = february_last_day(GLO.F_INICIAL);
    const std::int32_t extra = last_day == GLO.F_FINAL ? february_completion_days(last_day) : 0;
    if (debugging()) debug("--fin manejofeb  SUMAR DIASFEB# " + num(extra));
    return extra;
}

void Lq003::CONTROLF_CAMBIO() {
    if (TBC.CTRFCAMBIO.clip() != "S") return;
    const rt::Date before = GLO.F_INICIAL - 1;
    O_CHGSAL(before, GLO.F_FINAL);
    if (debugging())
        debug(" Fecha Cambio GLO:w_F_Cambio " + trace_date(GLO.W_F_CAMBIO) + " entre fcambio$ " +
              trace_date(before) + " Y GLO:F_Final " + trace_date(GLO.F_FINAL) +
              " GLO:w_SalH_Ant " + num(GLO.W_SALH_ANT) + " GLO:W_SALH_ACT " + num(GLO.W_SALH_ACT));
    if (GLO.W_F_CAMBIO <= rt::Date{}) return;
    const std::int32_t days_before = GLO.W_F_CAMBIO - F_INI;
    if (days_before <= 0) return;
    // The days before the change at the earlier hourly salary, the rest at the new one.
    const double hours_before = days_before * TNM.HRS_DIA;
    const std::int32_t days_after = LOC_DIASLAB - days_before;
    const double hours_after = days_after * TNM.HRS_DIA;
    const double value_before = hours_before * GLO.W_SALH_ANT;
    const double value_after = hours_after * GLO.W_SALH_ACT;
    VALORPROP = value_before + value_after;
    HORASPROP = hours_before + hours_after;
    if (debugging())
        debug(" en ControlF_cambio DIAS ANTERIORES Fecha Cambio Salario " +
              trace_date(GLO.W_F_CAMBIO) + " w_DA$ " + num(days_before) + " w_DD$ " +
              num(days_after) + " w_valor_antes$ " + num(value_before) + " w_valor_despues$ " +
              num(value_after));
}

void Lq003::PROPOR_PRUVIK() {
    read_param(TBC.AJUSTMIN, "AjustMin");
    read_param(TBC.TABLAPORC, "TablaPorc");
    if (debugging())
        debug(" Inicia PROPOR_PRUVIK AjustMin " + TBC.AJUSTMIN.str() + " Tbc:TablaPorc " +
              TBC.TABLAPORC.str());
    if (TBC.TABLAPORC.blank()) return;
    const double month_salary = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    double percentage = 0;
    // The bracket row stays in TIM's buffer while the table is open here.
    rt::OpenedHere tim(TIM);
    const std::uint8_t found = O_TABIMP(TBC.TABLAPORC.clip(), month_salary);
    if (found > 0) percentage = TIM.VAR_IMP_01 / 100;
    SalMesProp = month_salary * percentage;
    if (debugging())
        debug(" 1-. TablaPorc " + TBC.TABLAPORC.str() + " w_TImp# " + num(found) + " wBaseT$ " +
              num(percentage) + " SalMes$ " + num(month_salary) + " TIM:Var_Imp_01 " +
              num(TIM.VAR_IMP_01) + " SalMesProp$ " + num(SalMesProp));
    AJUSTMIN();
    const double hourly =
        policy::quotient(SalMesProp, TNM.HORS_POR_MES * GLO.HSLFCT, "LQ003 PROPOR_PRUVIK");
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * hourly;
    if (debugging())
        debug(" 2-. Despues de AjustMin SalMesProp$ " + num(SalMesProp) + " xw_SalH_Act$ " +
              num(hourly) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " +
              num(GLO.W_HRS_LIQ));
}

void Lq003::AJUSTMIN() {
    if (TBC.AJUSTMIN.clip() != "S") return;
    const double minimum = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SALARIOS", 1));
    if (debugging())
        debug(" SalMin$ " + num(minimum) + " SalMesProp$ " + num(SalMesProp) + " GLO:ANO " +
              GLO.ANO.str());
    if (minimum > 0 && SalMesProp < minimum) {
        SalMesProp = minimum;
        if (debugging())
            debug(" AJUSTE AL SalMesProp$ " + num(SalMesProp) + " CON SalMin$ " + num(minimum));
    }
}

}  // namespace reported_values
