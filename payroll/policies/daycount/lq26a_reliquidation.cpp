// The day-count allowance's reliquidation over the month: the value due for the hours
// worked in the window of the period's month at the yearly subsidy, less what was already
// paid in it; the difference is posted, an excess refunded, and everything refunded when
// the month base is beyond the cap.
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_reliquidation(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_reliquidation(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_reliquidation(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
// Adds up a grouping over the month window F_I to F_F; callers pass 0 for amounts and 1 for hours.
double window_sum_lq26a_reliquidation(std::string_view grouping, std::uint8_t hours) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    GLO.F_F, hours);
}
double cents_lq26a_reliquidation(double v) {
    return std::round(v * 100) / 100;
}

}  // namespace

// Replaces the value in GLO.W_VLR_LIQ with the month's due amount less what was paid, just before
// MVTLIQ posts it. Mode "F" runs each time, "V" when w_finmes is set, and other modes leave the
// value untouched.
void Lq26a::RELIQUIDA_() {
    const std::string mode = up_lq26a_reliquidation(TBC_.RELIQUIDA.str());
    if (mode == "V") {
        if (w_finmes == 0) return;
    } else if (mode != "F") {
        return;
    }
    // Cleared on each run, since VERBASE_TOPE sets it but does not reset it.
    tope_stop = false;
    // An employee hired inside the month may have had a final settlement in it.
    VERLQE = GLO.F_I <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= GLO.F_F ? 1 : 0;
    VlrPAg = window_sum_lq26a_reliquidation(TBC_.AGRUP_REL.clip(), 0);
    if (VERLQE == 1) {
        VALORLQD = HORASLQD = 0;
        F_INILQE = GLO.F_I;
        F_FINLQE = GLO.F_F;
        AGRUPACION_LQE = TBC_.AGRUP_REL.clip();
        BUSCAR_LQE();
        // What the final settlement paid does not count as paid here, and the result is held at 0:
        // 80000 paid less 100000 settled gives 0.
        VlrPAg -= VALORLQD;
        if (VlrPAg <= 0) VlrPAg = 0;
    }
    if (debugging())
        debug(" 2-. LQ26A RELIQUIDA_ pagado " + num_lq26a_reliquidation(VlrPAg) + " " +
              trace_date(GLO.F_I) + " " + trace_date(GLO.F_F));
    T_VlrPAg = VlrPAg + GLO.W_VLR_LIQ;
    // The period's own value is kept before anything replaces it, because the choice at the end
    // needs it.
    w_Vlr_estep = GLO.W_VLR_LIQ;
    if (rt::clip(TBC_.LIQHRSPRD.str()) == "S") GLO.W_HRS_LIQ = w_Base_AH;
    w_Hrs_estep = w_Base_AH;
    // Mode "V" stops when nothing was paid and nothing is due now; "F" goes on, as a month may
    // still owe something.
    if (mode != "F" && T_VlrPAg <= 0) return;
    HORAS_T = 0;
    const std::string hours_grouping = TBC_.AGRUP_CPT_BH.clip();
    W_LIQ_H = O_BASELQ(hours_grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    w_Acu_H = window_sum_lq26a_reliquidation(hours_grouping, 1);
    // The worked halves of parental flexible leave days count whole, as in the period's count.
    W_LIQ_H += parental_hours(GLO.F_INICIAL, GLO.F_FINAL);
    // The earlier stretch ends the day before the period, so parental hours already added to
    // W_LIQ_H are not counted again.
    if (GLO.F_I < GLO.F_INICIAL) w_Acu_H += parental_hours(GLO.F_I, GLO.F_INICIAL - 1);
    if (up_is_lq26a_reliquidation(TBC_.BASE_MES.str(), "SN")) {
        TBC_.AGRUPLICENCIAS = concept_value(var("AgrupLicencias"));
        if (!TBC_.AGRUPLICENCIAS.blank()) {
            W_LIQ_H += O_BASENV(TBC_.AGRUPLICENCIAS.clip(), EMP.EMPLEADO.str(), 1);
            // REDONDEOBASE works on W_BASEREDO, hence the copy in and out. The accumulated hours
            // below are added without this rounding.
            W_BASEREDO = W_LIQ_H;
            REDONDEOBASE();
            W_LIQ_H = W_BASEREDO;
            w_Acu_H += window_sum_lq26a_reliquidation(TBC_.AGRUPLICENCIAS.clip(), 1);
        }
    }
    if (debugging())
        debug(" 3-. LQ26A RELIQUIDA_ horas periodo " + num_lq26a_reliquidation(W_LIQ_H) +
              " acumuladas " + num_lq26a_reliquidation(w_Acu_H));
    const double day = TNM.HRS_DIA * Fact;
    if (up_is_lq26a_reliquidation(TBC_.CTROLDIA31.str(), "S")) {
        DIA31 = O_LASTDAY(GLO.F_FINAL);
        FECHA31 = rt::make_date(rt::month_of(GLO.F_FINAL), DIA31, rt::year_of(GLO.F_FINAL));
        // Applies when the 31st exists and lies inside the current period.
        if (DIA31 == 31 && GLO.F_INICIAL <= FECHA31 && FECHA31 <= GLO.F_FINAL) {
            wDiaVac = 0;
            whrsAus = O_RSTAUS(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ", " ", " ");
            wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ");
            wDiaAus = policy::quotient(whrsAus, day, "LQ26A RELIQUIDA_");
            // An absence shorter than a day counts as none: 4 hours of an 8-hour day give 0.5,
            // which becomes 0, so the 31st is treated as worked.
            if (wDiaAus < 1) wDiaAus = 0;
            // The range is narrowed to the 31st for VAC_ESP, and f_ini and f_fin keep that date
            // after this block.
            f_ini = f_fin = FECHA31;
            VAC_ESP();
            // A worked 31st is not paid.
            if (wDiaAus + wDiaInc + wDiaVac <= 0) w_Acu_H -= day;
        }
    }
    VALORLQD = HORASLQD = 0;
    if (VERLQE == 1) {
        F_INILQE = GLO.F_I;
        F_FINLQE = GLO.F_F;
        AGRUPACION_LQE = hours_grouping;
        BUSCAR_LQE();
        // Hours covered by the final settlement leave the accumulated count, matching what was
        // done to the paid amount.
        w_Acu_H -= HORASLQD;
        if (w_Acu_H <= 0) w_Acu_H = 0;
    }
    const double hours = W_LIQ_H + w_Acu_H;
    if (debugging())
        debug(" 4-. LQ26A RELIQUIDA_ horas " + num_lq26a_reliquidation(hours) + " dia 31 " +
              num_lq26a_reliquidation(wDiaAus + wDiaInc + wDiaVac));
    if (hours <= 0) return;
    // Scales the month base back to a full month when more hours were gathered: a base of 1500000
    // over 300 hours becomes 1200000 at 240. VERBASE_TOPE compares this scaled figure with the
    // cap.
    if (hours > TNMHORS_POR_MES) BASE_MES = BASE_MES / hours * TNMHORS_POR_MES;
    TBC_.TOPEHORASRL = concept_value(var("TopeHorasRL"));
    const std::string limit = up_lq26a_reliquidation(TBC_.TOPEHORASRL.str());
    // For a 15-day payroll at 8 hours the period limit is 120 hours, or 128 when it ends on the
    // 31st. It trims the accumulated hours when TopeHorasRL is "S".
    if (TNM.DIAS_P == 15) {
        TNMHORS_POR_PRD = 15 * TNM.HRS_DIA;
        // As built: a fixed 8 hours for day 31, whatever the hours of the payroll type's day.
        if (rt::day_of(GLO.F_FINAL) == 31) TNMHORS_POR_PRD += 8;
        if (limit == "S" && w_Acu_H > TNMHORS_POR_PRD) w_Acu_H = TNMHORS_POR_PRD;
    }
    HORAS_T = W_LIQ_H + w_Acu_H - wHorasAusencia;
    // "25" discards the count and takes the full month less RstDia days: 240 hours and 2 days of 8
    // hours give 224.
    if (limit == "25") HORAS_T = TNMHORS_POR_MES - RstDia * TNM.HRS_DIA;
    if (limit == "S" && HORAS_T > TNMHORS_POR_MES) HORAS_T = TNMHORS_POR_MES;
    if (debugging())
        debug(" 5-. LQ26A RELIQUIDA_ TopeHorasRL " + limit + " horas periodo " +
              num_lq26a_reliquidation(TNMHORS_POR_PRD) + " horas " +
              num_lq26a_reliquidation(HORAS_T));
    W_BASEREDO = HORAS_T;
    REDONDEOBASE();
    // The hours pass through w_Base_H and are read back after CONTROTBCTIEMPO, so a change made to
    // that field there reaches the amount.
    w_Base_H = W_BASEREDO;
    CONTROTBCTIEMPO();
    HORAS_T = w_Base_H;
    if (debugging())
        debug(" 6-. LQ26A RELIQUIDA_ horas a pagar " + num_lq26a_reliquidation(HORAS_T));
    // Fact goes either into the divisor or into the cap. With a subsidy of 200000, 120 hours, 240
    // per month and Fact 0.5, "S" gives 200000; otherwise the value is 100000 and VLRTOPE is
    // halved, which must happen before VERBASE_TOPE reads it.
    if (up_is_lq26a_reliquidation(TBC_.PROPORFACT.str(), "S")) {
        Valor_apagar =
            policy::quotient(SUBSIDIO_TRANSP * HORAS_T, TNMHORS_POR_MES * Fact, "LQ26A RELIQUIDA_");
    } else {
        Valor_apagar =
            policy::quotient(SUBSIDIO_TRANSP * HORAS_T, TNMHORS_POR_MES, "LQ26A RELIQUIDA_");
        VLRTOPE *= Fact;
    }
    const std::string rounding = up_lq26a_reliquidation(TBC.REDONDEO.str());
    // These codes round to whole units, and the period's value is rounded alongside so both stay
    // comparable. Other codes leave the decimals.
    if (rounding.empty() || rounding == "S" || rounding == "N" || rounding == "U") {
        Valor_apagar = std::round(Valor_apagar);
        w_Vlr_estep = std::round(w_Vlr_estep);
    }
    if (debugging())
        debug(" 7-. LQ26A RELIQUIDA_ valor a pagar " + num_lq26a_reliquidation(Valor_apagar) +
              " subsidio " + num_lq26a_reliquidation(SUBSIDIO_TRANSP));
    // With no hours left the period's value in GLO.W_VLR_LIQ stands as it came.
    if (HORAS_T <= 0) return;
    // The cap goes first, since a refund there must return the full VlrPAg; CONTROLAVALORPAGADO
    // may lower it afterwards, and the difference has to use the lowered figure. Due 100000 and
    // paid 60000 leaves 40000.
    VERBASE_TOPE();
    if (tope_stop) return;
    CONTROLAVALORPAGADO();
    Valor_Aliq = Valor_apagar - VlrPAg;
    if (debugging())
        debug(" 8-. LQ26A RELIQUIDA_ diferencia " + num_lq26a_reliquidation(Valor_Aliq) +
              " pagado " + num_lq26a_reliquidation(VlrPAg));
    if (Valor_Aliq < 0) {
        // More was paid than is due: the excess goes back and the concept posts nothing.
        GLO.W_VLR_LIQ = -Valor_Aliq;
        DEVOLUCION();
    } else if (w_Vlr_estep <= 0) {
        // The period brought no value of its own, so just "F" posts the month's difference; "V"
        // leaves GLO.W_VLR_LIQ alone.
        if (mode == "F") GLO.W_VLR_LIQ = Valor_Aliq;
    } else if (rt::clip(TBC_.RESPPRIMLIQ.str()) != "S") {
        GLO.W_VLR_LIQ = Valor_Aliq;
    } else {
        // RespPrimLiq "S" keeps the period's own value and hours in place of a zero or positive
        // difference.
        GLO.W_VLR_LIQ = w_Vlr_estep;
        GLO.W_HRS_LIQ = w_Hrs_estep;
        trace_line(" Ojo por  RespPrimliq " + TBC_.RESPPRIMLIQ.str() + " w_Vlr_estep$ " +
                   num_lq26a_reliquidation(w_Vlr_estep) + " GLO:W_VLR_LIQ " +
                   num_lq26a_reliquidation(GLO.W_VLR_LIQ) + " w_Hrs_estep$ " +
                   num_lq26a_reliquidation(w_Hrs_estep) + " GLO:w_Hrs_Liq " +
                   num_lq26a_reliquidation(GLO.W_HRS_LIQ));
    }
}

// Compares the month base with the cap and, when it is beyond, cancels the payment and refunds all
// that was paid. "N" turns the check off, and so does a base or cap of zero or less.
void Lq26a::VERBASE_TOPE() {
    TBC_.CTLBASE_TOPE = concept_value(var("CtlBase_tope"));
    if (up_is_lq26a_reliquidation(TBC_.CTLBASE_TOPE.str(), "N")) return;
    if (BASE_MES <= 0 || VLRTOPE <= 0) return;
    TBC_.VERSALBAS = concept_value(var("VerSalBas"));
    // VerSalBas "M" supplies the mode when CtlBase_tope is blank; a filled CtlBase_tope takes
    // precedence.
    if (up_is_lq26a_reliquidation(TBC_.VERSALBAS.str(), "M") && TBC_.CTLBASE_TOPE.blank())
        TBC_.CTLBASE_TOPE = "M";
    // Rounding to cents keeps tiny arithmetic remainders from deciding: a base of 1000.004 against
    // a cap of 1000 compares as equal and is not beyond.
    const double base = cents_lq26a_reliquidation(BASE_MES),
                 cap = cents_lq26a_reliquidation(VLRTOPE);
    // "M" turns the cap into a minimum, so a base below it is refused. Equality passes in both
    // modes.
    const bool beyond =
        up_is_lq26a_reliquidation(TBC_.CTLBASE_TOPE.str(), "M") ? base < cap : base > cap;
    if (debugging())
        debug(" LQ26A VERBASE_TOPE " + TBC_.CTLBASE_TOPE.clip() + " base " +
              num_lq26a_reliquidation(base) + " tope " + num_lq26a_reliquidation(cap) + " pagado " +
              num_lq26a_reliquidation(VlrPAg));
    if (!beyond) return;
    GLO.W_VLR_LIQ = 0;
    if (VlrPAg > 0) {
        GLO.W_VLR_LIQ = VlrPAg;
        DEVOLUCION();
    }
    // Tells RELIQUIDA_ to return; otherwise its difference step would put a value back in
    // GLO.W_VLR_LIQ.
    tope_stop = true;
}

// For an employee marked "1" who was hired in the month before F_I, limits the paid amount to one
// period's value. A lower VlrPAg raises the difference RELIQUIDA_ posts.
void Lq26a::CONTROLAVALORPAGADO() {
    TBC_.CTLVLRPAGADO = concept_value(var("CtlVlrPagado"));
    if (rt::clip(EMP.IND_P_LIQ.str()) != "1" || EMP.F_ANTIGUEDAD >= GLO.F_I ||
        !up_is_lq26a_reliquidation(TBC_.CTLVLRPAGADO.str(), "S"))
        return;
    long month = rt::month_of(GLO.F_I) - 1, year = rt::year_of(GLO.F_I);
    // January steps back to December of the year before.
    if (month == 0) {
        month = 12;
        --year;
    }
    FiniCtling = rt::make_date(month, 1, year);
    long last = O_LASTDAY(FiniCtling);
    // In a commercial calendar the window closes on the 30th, so a hire on the 31st falls outside
    // it and the paid amount is not limited.
    if (TBC_.TIPCLD.str() == "C" && last == 31) last = 30;
    FfinCtling = rt::make_date(month, last, year);
    // With 8 hours, 15 days, a subsidy of 200000 and 240 hours per month this is 100000; a paid
    // amount of 150000 is then cut to that.
    Valor_Prd = policy::quotient(TNM.HRS_DIA * TNM.DIAS_P * SUBSIDIO_TRANSP, TNM.HORS_POR_MES,
                                 "LQ26A CONTROLAVALORPAGADO");
    if (FiniCtling <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= FfinCtling && VlrPAg > Valor_Prd)
        VlrPAg = Valor_Prd;
    if (debugging())
        debug(" LQ26A CONTROLAVALORPAGADO " + trace_date(FiniCtling) + " " +
              trace_date(FfinCtling) + " valor periodo " + num_lq26a_reliquidation(Valor_Prd) +
              " pagado " + num_lq26a_reliquidation(VlrPAg));
}

}  // namespace daycount_allowance
