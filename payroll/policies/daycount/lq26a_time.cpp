// The day-count allowance's payment by time: the period value in proportion to the hours
// worked against the hours a full period stands for (or by the hours or worked days of a
// window before the period), the rounding of an hour base to whole days, the control base,
// and the vacation days of one day type with their February completion.
#include <cmath>
#include <functional>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/commercial_dates.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_time(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_time(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_time(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
// The grouping's hours over the payroll periods of the employee between the dates.
double hours_between(std::string_view grouping, rt::Date from, rt::Date to) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    1);
}
// The grouping's hours in the current period.
double period_hours(std::string_view grouping) {
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
}

}  // namespace

// With CTL_MIN filled in, MINIMO_ decides first, and a W_LQ of 0 after it ends the payment before
// any hours are read here.
void Lq26a::TIEMPO() {
    if (!TBC_.CTL_MIN.blank()) {
        MINIMO_();
        if (W_LQ == 0) return;
    }
    CTL_TIEMPO();
}

// Builds w_Base_H, the hours to pay for, by the kind in BASE_MES. The kinds PA, PAD and PAA work
// out W_LQ from a window of their own and return, so they skip the rounding, the 31st and the
// control base, which the others get in common_tail.
void Lq26a::CTL_TIEMPO() {
    if (TBC_.AGRUP_CPT_BH.blank()) {
        W_LQ = 0;
        return;
    }
    const std::string grouping = TBC_.AGRUP_CPT_BH.clip();
    TBC_.TIEMPOTOPE = concept_number(var("TiempoTope"));
    TBC_.PROPORFACT = concept_value(var("ProporFact"));
    TBC_.CTROLDIA31 = concept_value(var("CtrolDia31"));
    const bool factored = up_is_lq26a_time(TBC_.PROPORFACT.str(), "S");
    if (TBC_.TIEMPOTOPE > 0) {
        TBC_.TIEMPOCTL = TBC_.TIEMPOTOPE;
        if (factored) TBC_.TIEMPOCTL *= Fact;
    }
    w_Base_H = period_hours(grouping);
    w_Base_AH = w_Base_H;
    // A cut-off date inside the month: only the current period's hours.
    if (TBC_.FCORTE > 0 && GLO.F_I.day_number() <= TBC_.FCORTE &&
        TBC_.FCORTE <= GLO.F_F.day_number()) {
        TBC_.BASE_MES = "N";
        w_finmes = 0;
        TBC_.RESPPRIMLIQ = "S";
    }
    // Read after the cut-off test, which may just have set BASE_MES to N. N matches no branch
    // below, so no hours from other periods are accumulated.
    const std::string kind = up_lq26a_time(TBC_.BASE_MES.str());
    if (kind == "S") {
        if (GLO.F_I < GLO.F_INICIAL) {
            w_Acu_H = hours_between(grouping, GLO.F_I, GLO.F_INICIAL);
            w_Base_H += w_Acu_H;
        }
    } else if (kind == "T") {
        w_Acu_H = hours_between(grouping, GLO.F_I, GLO.F_F);
        w_Base_H += w_Acu_H;
    } else if (kind == "TL") {
        TBC_.AGRUPLICENCIAS = concept_value(var("AgrupLicencias"));
        const std::string leave = TBC_.AGRUPLICENCIAS.clip();
        double leave_hours = period_hours(leave);
        if (GLO.F_I < GLO.F_INICIAL) leave_hours += hours_between(leave, GLO.F_I, GLO.F_INICIAL);
        // TL starts from the control hours instead of the hours worked: 240 less 16 hours of leave
        // gives 224.
        w_Base_H = TBC_.TIEMPOCTL - leave_hours;
        if (debugging())
            debug(" LQ26A CTL_TIEMPO TL tiempo " + num_lq26a_time(TBC_.TIEMPOCTL) + " licencias " +
                  num_lq26a_time(leave_hours));
        if (w_Base_H <= 0) return;
    } else if (kind == "PA") {
        hours_window();
        return;
    } else if (kind == "PAD" || kind == "PAA") {
        days_window(kind);
        return;
    } else if (kind == "SN") {
        TBC_.AGRUPLICENCIAS = concept_value(var("AgrupLicencias"));
        if (!TBC_.AGRUPLICENCIAS.blank()) {
            w_Base_H += O_BASENV(TBC_.AGRUPLICENCIAS.clip(), EMP.EMPLEADO.str(), 1);
        }
        w_Base_AH = w_Base_H;
    }
    // A day of a parental flexible leave is a day the worker goes to work: the allowance
    // pays it whole though the basic pays only the half worked.
    w_Base_H += parental_hours(GLO.F_INICIAL, GLO.F_FINAL);
    // The range stops the day before F_INICIAL because the call above has already counted from
    // F_INICIAL on.
    if (kind == "S" && GLO.F_I < GLO.F_INICIAL)
        w_Base_H += parental_hours(GLO.F_I, GLO.F_INICIAL - 1);
    if (debugging())
        debug(" LQ26A CTL_TIEMPO Base_mes " + kind + " horas periodo " + num_lq26a_time(w_Base_AH) +
              " acumuladas " + num_lq26a_time(w_Acu_H) + " base " + num_lq26a_time(w_Base_H) +
              " tiempo control " + num_lq26a_time(TBC_.TIEMPOCTL));
    common_tail(factored);
}

double Lq26a::parental_hours(rt::Date from, rt::Date to) const {
    if (to < from) return 0;
    return O_RSTINC_PARENTAL(EMP.EMPLEADO.str(), from, to) * TNM.HRS_DIA * Fact;
}

// Pays VLR_SUB by the hours of the window over BaseHoras. With periods of 15 days of 8 hours
// BaseHoras is 120, so 60 hours pay half of VLR_SUB; unit D divides by the 8 hours of one day and
// unit M by TNMHORS_POR_MES.
void Lq26a::hours_window() {
    TBC_.DIASANTES = concept_number(var("DiasAntes"));
    TBC_.TPVLRAUX = concept_value(var("TpVlrAux"));
    TBC_.TOPEMAX = concept_number(var("TopeMax"));
    if (TBC_.DIASANTES <= 0) TBC_.DIASANTES = TNM.DIAS_P;
    window_before_period();
    w_Base_H = hours_between(TBC_.AGRUP_CPT_BH.clip(), finiacu, FFINACU);
    if (TBC_.TOPEMAX > 0 && w_Base_H > TBC_.TOPEMAX) w_Base_H = TBC_.TOPEMAX;
    const std::string unit = up_lq26a_time(TBC_.TPVLRAUX.str());
    BaseHoras = TNM.DIAS_P * TNM.HRS_DIA;
    if (unit == "D") BaseHoras = TNM.HRS_DIA;
    if (unit == "M") BaseHoras = TNMHORS_POR_MES;
    W_LQ = policy::quotient(TBC_.VLR_SUB * w_Base_H, BaseHoras, "LQ26A CTL_TIEMPO BaseHoras");
    if (debugging())
        debug(" LQ26A CTL_TIEMPO PA " + trace_date(finiacu) + " " + trace_date(FFINACU) +
              " horas " + num_lq26a_time(w_Base_H) + " BaseHoras " + num_lq26a_time(BaseHoras) +
              " valor " + num_lq26a_time(W_LQ));
}

// Pays by worked days. PAD looks at the window before the period; PAA at the period itself, or at
// F_I to F_F when F_I comes earlier than the period.
void Lq26a::days_window(const std::string& kind) {
    TBC_.DIASANTES = concept_number(var("DiasAntes"));
    TBC_.TPVLRAUX = concept_value(var("TpVlrAux"));
    if (TBC_.DIASANTES <= 0) TBC_.DIASANTES = TNM.DIAS_P;
    if (kind == "PAD") {
        window_before_period();
    } else {
        finiacu = GLO.F_INICIAL;
        FFINACU = GLO.F_FINAL;
        if (GLO.F_I < GLO.F_INICIAL) {
            finiacu = GLO.F_I;
            FFINACU = GLO.F_F;
        }
    }
    TBC_.DIASLAB = concept_value(var("DiasLab"));
    if (TBC_.DIASLAB.blank()) TBC_.DIASLAB = "T";
    Diahablab = O_DIASLBNET(finiacu, FFINACU, TBC_.DIASLAB.clip(), TBC_.DEBUG);
    if (Diahablab <= 0) Diahablab = 0;
    const std::string unit = up_lq26a_time(TBC_.TPVLRAUX.str());
    // Without a unit each day pays the whole VLR_SUB. P spreads it over DIAS_P, and M over the
    // month in days, for example 240 hours over 8 give 30.
    BaseHoras = 1;
    if (unit == "P") BaseHoras = TNM.DIAS_P;
    if (unit == "M") {
        BaseHoras = policy::quotient(TNMHORS_POR_MES, TNM.HRS_DIA, "LQ26A CTL_TIEMPO TNM:HRS_DIA");
    }
    W_LQ = policy::quotient(TBC_.VLR_SUB, BaseHoras, "LQ26A CTL_TIEMPO BaseHoras") * Diahablab;
    if (debugging())
        debug(" LQ26A CTL_TIEMPO " + kind + " " + trace_date(finiacu) + " " + trace_date(FFINACU) +
              " dias " + num_lq26a_time(Diahablab) + " BaseHoras " + num_lq26a_time(BaseHoras) +
              " valor " + num_lq26a_time(W_LQ));
}

// Sets finiacu and FFINACU for the kinds that look back, so DIASANTES must be settled before the
// call. From an end on the 30th, 10 days give a start on the 20th; under a TIPCLD of C the start
// from O_FCHCOMERCIAL takes its place.
void Lq26a::window_before_period() {
    FFINACU = O_PRDULT(GLO.F_INICIAL);
    const auto days = static_cast<std::int32_t>(rt::to_whole(TBC_.DIASANTES));
    finiacu = FFINACU - days;
    if (TBC_.TIPCLD.str() == "C") finiacu = O_FCHCOMERCIAL(FFINACU, days, "-");
}

// The order matters: added days, Fact, the monthly cap, the 31st and absences all change w_Base_H
// before it is rounded, and only the rounded hours are set against Base.
void Lq26a::common_tail(bool factored) {
    const double day = TNM.HRS_DIA * Fact;
    w_Base_H += TNM.HRS_DIA * sumdia * Fact;
    if (!factored) w_Base_H = policy::quotient(w_Base_H, Fact, "LQ26A CTL_TIEMPO Fact");
    // The cap to HORS_POR_MES gives way when TIEMPOCTL is larger than it: with both at 240, 248
    // hours become 240, but with a TIEMPOCTL of 250 they stay 248.
    TBC_.LIMITAHRS_TNM = concept_value(var("LimitaHrs_Tnm"));
    if (rt::clip(TBC_.LIMITAHRS_TNM.str()) == "S" && w_Base_H > TNM.HORS_POR_MES &&
        TNM.HORS_POR_MES >= TBC_.TIEMPOCTL) {
        w_Base_H = TNM.HORS_POR_MES;
    }
    if (up_is_lq26a_time(TBC_.CTROLDIA31.str(), "S")) {
        DIA31 = O_LASTDAY(GLO.F_FINAL);
        if (DIA31 == 31) {
            FECHA31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
            if (GLO.F_INICIAL <= FECHA31 && FECHA31 <= GLO.F_FINAL) {
                // VAC_ESP adds to wDiaVac and reads its range from f_ini and f_fin, so the first
                // must be 0 and the others set to the 31st before it runs.
                wDiaVac = whrsAus = wDiaInc = 0;
                whrsAus = O_RSTAUS(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ", " ", " ");
                wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), FECHA31, FECHA31, " ");
                wDiaAus = policy::quotient(whrsAus, day, "LQ26A CTL_TIEMPO Fact");
                // Absence of less than a full day does not count, so a 31st missed for 4 of 8
                // hours is still taken as ordinary.
                if (wDiaAus < 1) wDiaAus = 0;
                f_ini = f_fin = FECHA31;
                VAC_ESP();
                // An ordinary 31st is not paid.
                if (wDiaAus + wDiaInc + wDiaVac <= 0) w_Base_H -= day;
                if (debugging())
                    debug(" LQ26A CTL_TIEMPO dia 31 ausencias " + num_lq26a_time(wDiaAus) +
                          " incapacidades " + num_lq26a_time(wDiaInc) + " vacaciones " +
                          num_lq26a_time(wDiaVac));
            }
        }
    }
    TBC_.RESTAAPE = concept_value(var("RestaApe"));
    wHorasAusencia = 0;
    if (up_is_lq26a_time(TBC_.RESTAAPE.str(), "S")) {
        wHorasAusencia = policy::quotient(
            O_RSTAUS(EMP.EMPLEADO.str(), GLO.F_INICIAL, GLO.F_FINAL, " ", " ", " "), Fact,
            "LQ26A CTL_TIEMPO Fact");
    }
    w_Base_H -= wHorasAusencia;
    W_BASEREDO = w_Base_H;
    REDONDEOBASE();
    w_Base_H = W_BASEREDO;
    CONTROTBCTIEMPO();
    // CONTROTBCTIEMPO sets Base and may also lower w_Base_H, hence the comparison comes after it.
    // Hours that differ from Base are paid in proportion, 120 of 240 giving half of VLR_SUB. Equal
    // hours keep the W_LQ already there, unless TIEMPOIGUAL is S and sets the whole VLR_SUB.
    if (Base != w_Base_H) {
        TBC_.RESTATEMPORAL = concept_number(var("RestaTemporal"));
        w_Base_H -= TBC_.RESTATEMPORAL;
        if (w_Base_H <= 0) w_Base_H = 0;
        if (Base <= 0) {
            if (debugging())
                debug(" LQ26A CTL_TIEMPO base de control " + num_lq26a_time(Base) + ": sin valor");
            return;
        }
        W_LQ = TBC_.VLR_SUB * w_Base_H / Base;
    } else if (up_is_lq26a_time(TBC_.TIEMPOIGUAL.str(), "S")) {
        W_LQ = TBC_.VLR_SUB;
    }
    if (up_is_lq26a_time(TBC_.GRBHORAS.str(), "S")) GLO.W_HRS_LIQ = w_Base_H;
    if (debugging())
        debug(" LQ26A CTL_TIEMPO ausencias " + num_lq26a_time(wHorasAusencia) + " base " +
              num_lq26a_time(w_Base_H) + " control " + num_lq26a_time(Base) + " valor " +
              num_lq26a_time(W_LQ));
}

// Finds Base, the hours that stand for the full value: TIEMPOCTL or the month's hours when
// BUSCAPRILIQ is N, otherwise TIEMPOCTL when above 0, otherwise the days of the period. That last
// case gives 15 * 8 * 0.5 = 60 for a Fact of 0.5.
void Lq26a::CONTROTBCTIEMPO() {
    const bool factored = up_is_lq26a_time(TBC_.PROPORFACT.str(), "S");
    if (up_is_lq26a_time(TBC_.BUSCAPRILIQ.str(), "N")) {
        Base = TBC_.TIEMPOCTL > 0 ? TBC_.TIEMPOCTL : TNMHORS_POR_MES;
        if (factored) Base *= Fact;
    } else if (TBC_.TIEMPOCTL > 0) {
        Base = TBC_.TIEMPOCTL;
        if (!factored) Base *= Fact;
        const bool first_payment = rt::to_whole(rt::to_number(rt::clip(IND_P_LIQ.str()))) == 1;
        // Hours over TIEMPOCTL are cut to it, except on a first payment or in a period that ends
        // on a 31st, where the excess stands.
        if (w_Base_H > TBC_.TIEMPOCTL && !first_payment && rt::day_of(GLO.F_FINAL) != 31) {
            w_Base_H = TBC_.TIEMPOCTL;
        }
    } else {
        Dias_T_P = TNM.DIAS_P;
        if (TBC_.N_VAR_PER > 0) {
            const std::int32_t days = LEERVRBPRD(TBC_.N_VAR_PER);
            if (days > 0) Dias_T_P = days;
        }
        Base = Dias_T_P * TNM.HRS_DIA * Fact;
    }
}

// S goes to the nearest whole day, with halves rounded away from zero: at 8 hours a day and a Fact
// of 1, 236 hours are 29.5 days and become 240. D counts a started day as whole, so 233 hours also
// become 240. Any other mode leaves the base as it is.
void Lq26a::REDONDEOBASE() {
    TBC_.REDONDEOBASE = concept_value(var("RedondeoBase"));
    const std::string mode = up_lq26a_time(TBC_.REDONDEOBASE.str());
    const double before = W_BASEREDO;
    if (mode == "S") {
        const double day = TNM.HRS_DIA * Fact;
        W_BASEREDO = std::round(policy::quotient(W_BASEREDO, day, "LQ26A REDONDEOBASE")) * day;
    } else if (mode == "D") {
        FactApl = up_is_lq26a_time(TBC_.PROPORFACT.str(), "S") ? Fact : 1;
        const double day = TNM.HRS_DIA * FactApl;
        // std::fmod by 0 would give a NaN that spreads into the payment, so a day of 0 hours ends
        // with a base of 0 and a trace line even when debugging is off.
        if (day == 0) {
            trace_line(" LQ26A REDONDEOBASE: la jornada es 0, la base queda en 0 empleado " +
                       EMP.EMPLEADO.clip() + " concepto " + TBC.CONCEPTO.str());
            W_BASEREDO = 0;
            return;
        }
        PrdEnt = std::trunc(W_BASEREDO / day);
        double rest = std::fmod(W_BASEREDO, day);
        // Up to 0.02 hours over whole days are dropped.
        if (rest * 100 <= 2 + 1e-9) rest = 0;
        if (rest > 0) PrdEnt += 1;
        W_BASEREDO = PrdEnt * TNM.HRS_DIA * Fact;
    }
    if (debugging())
        debug(" LQ26A REDONDEOBASE " + mode + " " + num_lq26a_time(before) + " -> " +
              num_lq26a_time(W_BASEREDO));
}

// Calls row while VAC holds the record, so the callback reads the dates straight from VAC. Records
// with a blank ESTADO are passed over, and if the query fails full_sql_stop is called and row does
// not run.
void Lq26a::each_vacation_record(const std::function<void()>& row) {
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY VAC.ANO,VAC.CNS";
    if (debugging()) debug(" FILTRADO VAC " + FILTRADO);
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(FILTRADO)) {
        full_sql_stop(FILTRADO);
        return;
    }
    while (VAC.next()) {
        if (!VAC.ESTADO.blank()) row();
    }
}

// Adds to wDiaVac the days of type PTIPDIA that each vacation shares with f_ini to f_fin; it does
// not clear the total first.
void Lq26a::VAC_ESP() {
    each_vacation_record([this] {
        if (VAC.F_REG_R < f_ini || VAC.F_SAL_R > f_fin) return;
        FS_R = VAC.F_SAL_R > f_ini ? VAC.F_SAL_R : f_ini;
        // F_REG_R is the day of return and not a vacation day. Leaving on the 10th and returning
        // on the 20th covers the 10th to the 19th, and a range that ends on the 15th cuts that to
        // six days.
        FR_R = f_fin >= VAC.F_REG_R ? VAC.F_REG_R - 1 : f_fin;
        wTtlV = 0;
        for (rt::Date d = FS_R; d <= FR_R; ++d) {
            if (TBC_.TIPCLD.str() == "C" && rt::day_of(d) > 30) continue;
            if (up_lq26a_time(O_TOMTIP(d)) == up_lq26a_time(PTIPDIA.str())) wTtlV += 1;
        }
        wDiaVac += wTtlV;
        MANEJOFEBREROVAC();
        wDiaVac += sumdiasVAC;
        if (debugging())
            debug(" LQ26A VAC_ESP " + trace_date(VAC.F_SAL_R) + " " + trace_date(VAC.F_REG_R) +
                  " tipo " + PTIPDIA.str() + " dias " + num_lq26a_time(wTtlV) + " febrero " +
                  num_lq26a_time(sumdiasVAC));
    });
}

// ciclosfebrero lets the completion be worked out once: the first record to get here marks it as
// done in whatever month, and later ones get 0. sumdiasVAC is cleared first since VAC_ESP adds it
// after each record.
void Lq26a::MANEJOFEBREROVAC() {
    sumdiasVAC = 0;
    if (ciclosfebrero != 0) return;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_INICIAL));
    ciclosfebrero = 1;
    if (Mes != 2) return;
    TBC_.RESTADIASVACFEB = concept_value(var("RestaDiasVacFeb"));
    if (TBC_.RESTADIASVACFEB.blank() || up_is_lq26a_time(TBC_.RESTADIASVACFEB.str(), "N")) return;
    if (NOM.CALENDARIO.str() != "C") return;
    // DayF is 28 or 29, so the completion adds 2 days or, in a leap year, 1.
    DayF = O_LASTDAY(GLO.F_INICIAL);
    FechaFeb = rt::make_date(2, DayF, rt::year_of(GLO.F_INICIAL));
    // A vacation over the end of February counts February as 30 days.
    if (VAC.F_SAL_R <= FechaFeb && VAC.F_REG_R >= FechaFeb) sumdiasVAC = 30 - DayF;
}

}  // namespace daycount_allowance
