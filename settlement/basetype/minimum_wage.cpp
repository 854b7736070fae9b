// The base-type policy's bases for the month's top-up to the minimum wage, the average of a
// grouping over the days before the retirement month paid for the days not yet paid, the
// flexible part of a salary, and a grouping's value per settled hour times the hours to pay.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_minimum_wage(double v) {
    return rt::num_text(v);
}
std::string day(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// A kind of 0 returns the value paid between the two dates, and 1 the hours.
double payroll_minimum_wage(std::string_view grouping, rt::Date from, rt::Date to,
                            std::uint8_t kind) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    kind);
}

}  // namespace

// Overwrites the shared period globals and does not restore them, so a caller that reads GLO dates
// afterwards works on the retirement's period.
void BUSCAR_PERIODO(Ldf90& p) {
    if (p.debugging()) p.debug(" ANTES GLO:F_I " + day(GLO.F_I) + " GLO:F_F " + day(GLO.F_F));
    O_PERIODOS(LQE.F_RETIRO, p.TBD.DEBUG, 2);
    // O_PRDACT takes no arguments, so the employee's payroll type and class must be in GLO before
    // it runs.
    GLO.TIPO_NOM = EMP.TIPO_NOM.str();
    GLO.CLASE_NOM = EMP.CLASE_NOM.str();
    O_PRDACT();
    if (p.debugging())
        p.debug(" PERIODO " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " Fecha Inicio Mes " +
                day(GLO.F_I) + " Fecha Final  Mes " + day(GLO.F_F) + " Fecha Inicial Periodo " +
                day(GLO.F_INICIAL) + " F FINAL DEL PERIODO " + day(GLO.F_FINAL));
}

// Pays the minimum wage for the month's hours less what was earned and less the top-ups already
// paid. Earnings and hours each add the current settlement lines to the payroll of the month. The
// result goes to w_vlr, and a negative one can turn into a refund under another concept.
void AJUSTAR_MINIMO_PELOX(Ldf90& p) {
    Grptbc& t = p.TBD;
    // Must come first: the payroll sums below take their dates from the globals it sets.
    BUSCAR_PERIODO(p);
    const double value_now = p.lines(t.AGRUP_CPT_AC.str());
    const double value_before = payroll_minimum_wage(t.AGRUP_CPT_AC.str(), GLO.F_I, GLO.F_F, 0);
    const double hours_now = p.lines(t.AGRUP_CPT_BH.str(), true);
    const double hours_before = payroll_minimum_wage(t.AGRUP_CPT_BH.str(), GLO.F_I, GLO.F_F, 1);
    const double value = value_now + value_before;
    const double hours = hours_now + hours_before;
    if (p.debugging())
        p.debug(" Base Actual " + num_minimum_wage(value_now) + " Base Acumulado " +
                num_minimum_wage(value_before) + " Horas Actual " + num_minimum_wage(hours_now) +
                " Horas Acumulado " + num_minimum_wage(hours_before) + " Valor total " +
                num_minimum_wage(value) + " Horas total " + num_minimum_wage(hours));
    // Without hours per month the minimum for the hours is unknown: not settled.
    if (TNM.HORS_POR_MES == 0) {
        // The quotient is not used; the call is made for the trace line that divided writes on a
        // zero divisor.
        p.divided(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES, "AJUSTAR_MINIMO_PELOX horas por mes");
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    // The minimum follows the hours: 1,200,000 over 240 hours a month, for 120 hours, is 600,000.
    // Earnings of 500,000 then leave a top-up of 100,000.
    const double MINIMO = rt::round_to(VSY.SAL_MIN_LEGA / TNM.HORS_POR_MES * hours, 1);
    p.w_vlr = MINIMO - value;
    // Cut at 0 before earlier top-ups are subtracted, so earnings above the minimum do not enlarge
    // a refund. With a minimum of 600,000, earnings of 650,000 and 30,000 already topped up, the
    // refund is 30,000, not 80,000.
    if (p.w_vlr <= 0) p.w_vlr = 0;
    double minimum_paid = 0;
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (!rt::clip(t.CPTOPAGO.str()).empty()) {
        const double paid_now = p.lines(t.CPTOPAGO.str());
        const double paid_before =
            payroll_minimum_wage(t.CPTOPAGO.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
        minimum_paid = paid_now + paid_before;
        if (p.debugging())
            p.debug(" Minimo Pagado Actual " + num_minimum_wage(paid_now) + " Minimo Pagado Ant " +
                    num_minimum_wage(paid_before) + " Minimo Pagado total " +
                    num_minimum_wage(minimum_paid));
    }
    if (p.debugging())
        p.debug(" Minimo Calculado " + num_minimum_wage(MINIMO) + " w_MinPago$ " +
                num_minimum_wage(minimum_paid));
    p.w_vlr -= minimum_paid;
    if (p.w_vlr <= 0) {
        // Top-ups paid above the new minimum come back under the refund concept.
        t.CPTDEV = p.setting("ldf:CptDev", 4);
        // Without a refund concept the value stays at 0 or below and the original concept is kept.
        // ERROR is not set on either path.
        if (!t.CPTDEV.blank()) {
            TBC.CONCEPTO = rt::clip(t.CPTDEV.str());
            // The type is swapped between "1" and "2" and the value made positive, so the
            // direction is carried by the type. TBC keeps the new concept and type after the
            // return.
            TBC.TIPO = TBC.TIPO.str() == "1" ? "2" : "1";
            p.w_vlr = p.w_vlr * -1.0;
        }
        if (p.debugging()) p.debug(" FINAL Ldf:CptDev " + t.CPTDEV.str());
    }
    if (p.debugging()) p.debug(" Valor a liquidar " + num_minimum_wage(p.w_vlr));
}

// Pays a daily average for the days still unpaid: the value of AGRUP_CPT_AC in a window ending
// before the final month, divided by the days it stands for. TIPCLD must already be loaded, since
// it chooses how days are counted. An early exit leaves w_vlr as it was.
void OSALPRODIAS(Ldf90& p) {
    Grptbc& t = p.TBD;
    p.w_Hrs = 0;
    t.DIASPROM = settlement::to_long(p.number_setting("Ldf:DiasProm"));
    // A missing, zero or negative setting falls back to 180 days.
    if (t.DIASPROM < 1) t.DIASPROM = 180;
    t.TPDIASRET = p.setting("Ldf:TPDiasRet", 5);
    const std::string calendar = rt::clip(t.TIPCLD.str());
    rt::Date F_FINPAGO = LQE.F_RETIRO;
    // Done before the month is taken from this date: a retirement on 1 July becomes 30 June, so
    // June is the month to pay and the average ends in May.
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") F_FINPAGO = F_FINPAGO - 1;
    rt::Date F_ULT_P = rt::make_date(rt::month_of(F_FINPAGO), 1, rt::year_of(F_FINPAGO));
    // "U" starts on the day after the last payroll payment instead of the first of the month.
    // Either start is then moved up to the seniority date if it falls earlier.
    if (rt::upper(rt::clip(t.TPDIASRET.str())) == "U") F_ULT_P = LQE.F_ULP + 1;
    if (F_ULT_P < EMP.F_ANTIGUEDAD) F_ULT_P = EMP.F_ANTIGUEDAD;
    if (p.debugging())
        p.debug(" Inicia OsalProDias EMPLEADO " + EMP.EMPLEADO.clip() + " Dias Retiro " +
                day(F_ULT_P) + " " + day(F_FINPAGO));
    // The days not yet paid; out of calendar days a 31st is not counted.
    std::int32_t to_pay = 0;
    if (calendar != "J") {
        for (rt::Date d = F_ULT_P; d <= F_FINPAGO; d = d + 1) {
            // From the 16th to the 31st this counts 15 days, where calendar "J" counts 16.
            // February gets its real days, with nothing added to reach 30.
            if (rt::day_of(d) < 31) ++to_pay;
        }
    } else {
        to_pay = F_FINPAGO - F_ULT_P + 1;
    }
    if (to_pay <= 0) {
        p.not_settled = 1;
        return;
    }
    rt::Date previous_end = rt::make_date(rt::month_of(F_FINPAGO), 1, rt::year_of(F_FINPAGO)) - 1;
    // Under calendar "C" a month ends on the 30th, so the window and the worked days must not end
    // on a 31st.
    if (rt::day_of(previous_end) == 31 && calendar == "C") previous_end = previous_end - 1;
    if (p.debugging()) p.debug(" F_ini_DIAST$ " + day(previous_end));
    if (previous_end < EMP.F_ANTIGUEDAD) {
        trace_line(" EMPLEADO NO LIQUIDADO EMP:F_Antiguedad " + day(EMP.F_ANTIGUEDAD) +
                   " MAYOR F_ini_DIAST$ " + day(previous_end) + " tbd:TipCld " + t.TIPCLD.str());
        return;
    }
    // Both ends count, hence the added day in each branch.
    const std::int32_t worked =
        calendar != "J" ? commercial_days_between(previous_end, EMP.F_ANTIGUEDAD, false) + 1
                        : previous_end - EMP.F_ANTIGUEDAD + 1;
    if (p.debugging()) p.debug(" Dias Trabajados " + num_minimum_wage(worked));
    if (worked <= 0) {
        p.not_settled = 1;
        return;
    }
    // Service shorter than the averaging period is divided by its own days: 90 days worked against
    // 180 divides by 90, so the average is not diluted by days before the employee joined.
    const std::int32_t divisor = worked < t.DIASPROM ? worked : t.DIASPROM;
    const rt::Date window_end = previous_end;
    // The window keeps its full DIASPROM length even for short service; only the divisor is
    // shortened.
    const rt::Date window_start =
        calendar == "C" ? O_FCHCOMERCIAL(window_end, t.DIASPROM, "-") : window_end - t.DIASPROM;
    const double window_value =
        payroll_minimum_wage(t.AGRUP_CPT_AC.str(), window_start, window_end, 0);
    if (p.debugging())
        p.debug(" F_finACU$ " + day(window_end) + "OsalProDias  W_vlracu$ " +
                num_minimum_wage(window_value));
    if (!(window_value > 0)) {
        p.not_settled = 1;
        return;
    }
    // A window value of 9,000,000 with a divisor of 180 is 50,000 a day, so 15 unpaid days give
    // 750,000. The daily average and the day count are kept beside the value in SAL_PRO_CPT and
    // DIAS_PORC.
    p.w_vlr = window_value * to_pay / divisor;
    p.LDV.SAL_PRO_CPT = window_value / divisor;
    p.DIAS_PORC = to_pay;
    if (p.debugging())
        p.debug(" Fin w_vlr$ " + num_minimum_wage(p.w_vlr) + " dividido Divisor$ " +
                num_minimum_wage(divisor) + " LDV:Sal_Pro_Cpt " +
                num_minimum_wage(p.LDV.SAL_PRO_CPT));
}

// The settled lines are taken as what remains of the salary once the flexible percentage is
// removed, so the whole is rebuilt first and the percentage applied to that.
void TPBASE_FLEX(Ldf90& p) {
    if (GLO.HSLPORCDESAL <= 0) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = p.lines(p.TBD.AGRUP_CPT_AC.str());
    // A salary all flexible has no settled part to gross up: not settled.
    const double settled_share = 1.0 - GLO.HSLPORCDESAL / 100.0;
    // At 100 percent the share is 0. The divided call leaves the trace line, and the concept ends
    // through ERROR.
    if (settled_share == 0) {
        p.divided(p.w_vlr, settled_share, "TPBASE_FLEX porcentaje flexible");
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    // With 20 percent flexible and 800,000 settled, the whole is 800,000 / 0.8 = 1,000,000 and the
    // flexible part 200,000.
    const double whole = p.w_vlr / settled_share;
    p.w_vlr = GLO.HSLPORCDESAL / 100.0 * whole;
    if (p.debugging())
        p.debug(" VALOR AL 100 " + num_minimum_wage(whole) + " VALOR FLEXIBLE " +
                num_minimum_wage(p.w_vlr));
}

// Needs three groupings: AC for the value, BH for the hours that earned it and AH for the hours to
// pay. ERROR is set if one is blank or its total is not positive.
void TPBASE_INCE(Ldf90& p) {
    Grptbc& t = p.TBD;
    if (t.AGRUP_CPT_AC.blank()) {
        p.ERROR = 1;
        return;
    }
    t.AGRUP_CPT_BH = p.setting("Ldf:Agrup_Cpt_BH", 4);
    t.AGRUP_CPT_AH = p.setting("Ldf:Agrup_Cpt_AH", 4);
    if (t.AGRUP_CPT_BH.blank() || t.AGRUP_CPT_AH.blank()) {
        p.ERROR = 1;
        return;
    }
    const double value = p.lines(t.AGRUP_CPT_AC.str());
    // Each total is looked up only when the one before it is positive; otherwise it stays 0 and
    // the test below ends the concept.
    const double hours = value > 0 ? p.lines(t.AGRUP_CPT_BH.str(), true) : 0;
    const double to_pay = hours > 0 ? p.lines(t.AGRUP_CPT_AH.str(), true) : 0;
    if (!(value > 0) || !(hours > 0) || !(to_pay > 0)) {
        p.ERROR = 1;
        return;
    }
    // The rate comes from the settled hours, not from the hours per month: 1,000,000 over 200
    // hours is 5,000, and 24 hours to pay give 120,000.
    p.w_vlr = value / hours * to_pay;
}

}  // namespace basetype
