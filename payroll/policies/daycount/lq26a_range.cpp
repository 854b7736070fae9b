// The day-count allowance's range: the days it is due for by the concept's ordinary-day
// type ("TpOrdinario"), cut at a fixed-term contract's expiry; and the range's cuts by the
// vacation state ("DiasVac"), the February completion of a commercial calendar and day 31.
#include <string>

#include "common/daytypes.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_range(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_range(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_range(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
// Either the payroll's calendar or the concept's own TipCld is enough to make the month
// commercial.
bool commercial(const Lq26aParams& tbc) {
    return NOM.CALENDARIO.str() == "C" || tbc.TIPCLD.str() == "C";
}

}  // namespace

// Counts the days due into wTtlDia over f_ini to f_fin, which must be set beforehand. "TP" and the
// default kind add to wTtlDia instead of assigning it, so it has to start at 0.
void Lq26a::HALLARORD() {
    TBC_.TPORDINARIO = concept_value(var("TpOrdinario"));
    const std::string kind = up_lq26a_range(TBC_.TPORDINARIO.str());
    if (EMP.F_VCMT_CONTR && EMP.F_VCMT_CONTR <= GLO.F_FINAL) {
        CTLVCMTCTR = LEERVSV("liq:CtlVcmtCtr", 0, "Control de Vencimiento de Contratos",
                             "Alfanumerica", "N");
        const std::string cut = up_lq26a_range(CTLVCMTCTR);
        if (debugging())
            debug(" LQ26A HALLARORD liq:CtlVcmtCtr " + cut + " vencimiento " +
                  trace_date(EMP.F_VCMT_CONTR));
        // Runs before the first-payment mark is read below: setting it to "1" makes "P" and "D"
        // count real days. With DIAS_P 15, a range from 1 June and expiry on 10 June, the result
        // is 10 days instead of 15.
        if (cut == "A" || cut == "S") {
            f_fin = EMP.F_VCMT_CONTR;
            IND_P_LIQ = "1";
        }
    }
    const bool first = rt::clip(IND_P_LIQ.str()) == "1";
    if (debugging())
        debug(" LQ26A HALLARORD TpOrdinario " + kind + " ausencias " + num_lq26a_range(wDiaAus) +
              " primera " + IND_P_LIQ.str() + " " + trace_date(f_ini) + " " + trace_date(f_fin));
    if (kind == "P" || kind == "D") {
        wTtlDia = TNM.DIAS_P;
        if (first) wTtlDia = static_cast<double>(f_fin - f_ini + 1);
    } else if (kind == "V") {
        VERVAR();
        // A first payment also covers the days between the hire and the period: hired on 5 March
        // with a period from 16 March, 11 days are added.
        if (first && EMP.F_ANTIGUEDAD < GLO.F_INICIAL)
            wTtlDia += static_cast<double>(GLO.F_INICIAL - EMP.F_ANTIGUEDAD);
    } else if (kind == "MC") {
        // The month is a flat 30 days here, and the days before the hire go apart into wDiaIng:
        // F_I 1 March and a hire on 11 March give 10. They are not taken off wTtlDia at this
        // point.
        wTtlDia = 30;
        if (GLO.F_I < EMP.F_ANTIGUEDAD)
            wDiaIng = static_cast<std::int32_t>(EMP.F_ANTIGUEDAD - GLO.F_I);
    } else if (kind == "L") {
        // Both ends count, and February is completed to 30: 1 to 28 February gives 28 days plus a
        // sumdia of 2.
        wTtlDia = static_cast<double>(f_fin - f_ini + 1);
        MNJFEBRERO();
        wTtlDia += sumdia;
    } else if (kind == "TP") {
        // Each character of TiposDeDias is one day type, and the range is walked once per type.
        // With "AB", 10 days of A and 3 of B give 13; a letter written twice would count its days
        // twice.
        for (const char c : rt::clip(TBC_.TIPOSDEDIAS.str())) {
            if (c == ' ') continue;
            PTIPDIA = std::string(1, c);
            wTtlV = 0;
            for (wFchIni = f_ini; wFchIni <= f_fin; ++wFchIni) {
                if (rt::clip(O_TOMTIP(wFchIni)) == PTIPDIA.str()) wTtlV += 1;
            }
            wTtlDia += wTtlV;
            if (debugging())
                debug(" LQ26A HALLARORD tipo " + PTIPDIA.str() + " dias " + num_lq26a_range(wTtlV) +
                      " total " + num_lq26a_range(wTtlDia));
        }
        PTIPDIA = "";
        MNJFEBRERO();
        wTtlDia += sumdia;
    } else {
        DIASNORMALES();
    }
    if (debugging()) debug(" LQ26A HALLARORD dias " + num_lq26a_range(wTtlDia));
}

// Adds the days whose type equals VSY.CLASE_DIA. February is not completed here, unlike in "L" and
// "TP".
void Lq26a::DIASNORMALES() {
    const std::string ordinary = rt::clip(VSY.CLASE_DIA.str());
    for (wFchIni = f_ini; wFchIni <= f_fin; ++wFchIni) {
        if (rt::clip(O_TOMTIP(wFchIni)) == ordinary) wTtlDia += 1;
    }
}

// Takes the first source that applies: a positive Diastll, then the period variable N_VAR_PER, and
// DIAS_P when the total is still zero or less.
void Lq26a::VERVAR() {
    TBC_.DIASTLL = concept_number(var("Diastll"));
    if (TBC_.DIASTLL > 0) {
        wTtlDia = TBC_.DIASTLL;
    } else if (TBC_.N_VAR_PER != 0) {
        wTtlDia = LEERVRBPRD(TBC_.N_VAR_PER);
    }
    if (wTtlDia <= 0) wTtlDia = TNM.DIAS_P;
}

// Moves f_ini or f_fin to keep leave days out, or with "VA" to reach up to the leave. Other
// DiasVac codes leave the range alone.
void Lq26a::VERVAC() {
    const std::string cut = up_lq26a_range(TBC_.DIASVAC.str());
    const rt::Date leave = GLO.F_SAL_R, back = GLO.F_REG_R;
    if (cut == "S") {
        // The leave day itself is excluded: range 1 to 15 and leave on the 10th end on the 9th. A
        // leave on the first day puts f_fin before f_ini, and the day loops then count nothing.
        if (GLO.W_VAC == 2 && f_fin >= leave) f_fin = leave - 1;
        if (GLO.W_VAC == 3) f_ini = back;
    } else if (cut == "VE") {
        if (GLO.W_VAC == 2 && f_fin >= leave && RUVAK::MOD.TIPOPERIODO.str() == "V")
            f_fin = leave - 1;
        if (GLO.W_VAC == 3) f_ini = back;
    } else if (cut == "VA") {
        // The range reaches up to the day before a leave after it.
        if (GLO.W_VAC == 2 && f_fin < leave) f_fin = leave - 1;
        // In state 1 the start moves to the return date unless BAS_PEN_V is "S".
        if (GLO.W_VAC == 1 && GLO.BAS_PEN_V.str() != "S") f_ini = back;
        if (GLO.W_VAC == 3) f_ini = back;
    } else {
        return;
    }
    if (debugging())
        debug(" LQ26A VERVAC " + cut + " estado " + num_lq26a_range(GLO.W_VAC) + " " +
              trace_date(f_ini) + " " + trace_date(f_fin));
}

// Leaves in sumdia the days that bring February to 30, judged by the month of GLO.F_FINAL. It is
// reset first, so HALLARORD can add it without checking the month.
void Lq26a::MNJFEBRERO() {
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_FINAL));
    TBC_.MNJFEBRERO = concept_value(var("MNJFEBRERO"));
    if (up_is_lq26a_range(TBC_.MNJFEBRERO.str(), "N")) return;
    if (Mes != 2 || !commercial(TBC_)) return;
    DayF = O_LASTDAY(GLO.F_FINAL);
    FechaFeb = rt::make_date(2, DayF, rt::year_of(GLO.F_FINAL));
    // The range must reach the end of February. If the contract's expiry cut f_fin to the 20th,
    // nothing is added.
    if (FechaFeb > f_fin) return;
    sumdia = 30 - DayF;
    if (debugging()) debug(" LQ26A MNJFEBRERO febrero " + num_lq26a_range(sumdia));
}

// Works like MNJFEBRERO, but takes the month from f_fin and does not consult the "MNJFEBRERO"
// parameter.
void Lq26a::MANEJOFEBRERO() {
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(f_fin));
    if (Mes != 2 || !commercial(TBC_)) return;
    DayF = O_LASTDAY(f_fin);
    const std::string base = up_lq26a_range(TBC_.BASE_MES.str());
    // These bases accept the 28th as month end even in a leap year. For f_fin on 28 February of
    // such a year they give a sumdia of 2; other bases look for the 29th, find it beyond f_fin and
    // give 0.
    if (base == "Q" || base == "N") {
        DayF = static_cast<std::int32_t>(rt::day_of(f_fin));
        if (DayF != 28 && DayF != 29) return;
    }
    FechaFeb = rt::make_date(2, DayF, rt::year_of(f_fin));
    if (FechaFeb > f_fin) return;
    sumdia = 30 - DayF;
    if (debugging()) debug(" LQ26A MANEJOFEBRERO febrero " + num_lq26a_range(sumdia));
}

// Extends f_fin in a 31-day month whose period ends on the 30th; a period ending on the 31st needs
// no change. It assigns f_fin outright, replacing a cut made earlier by VERVAC or the contract's
// expiry, so the order of these calls matters.
void Lq26a::VERIFICADIA_31() {
    DIA31 = O_LASTDAY(GLO.F_FINAL);
    if (DIA31 != 31) return;
    FECHA31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
    DiaFfin = static_cast<double>(rt::day_of(GLO.F_FINAL));
    // The period that ends on the 30th also pays the 31st.
    if (DiaFfin == 30) {
        f_fin = FECHA31;
        if (debugging()) debug(" NuevA FECHA FINAL , SUMANDO DIA 31 " + trace_date(f_fin));
    }
}

}  // namespace daycount_allowance
