// The day-count allowance's payment by days: the range counted (the period, or a month
// chosen by "CtlDiasMes"), its days by day type, less absences, incapacities, vacations,
// days before hire and lost Sundays, at the value of one day of the allowance.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up_daycount_days(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
template <class T>
bool up_is_daycount_days(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
// Day 30 of the date's month when the date is a 31st.
rt::Date cut_to_30(rt::Date d) {
    return rt::day_of(d) > 30 ? d - 1 : d;
}
bool is_first_payment(const rt::CString<2>& flag) {
    return rt::clip(flag.str()) == "1";
}

}  // namespace

// Both callers run MANEJOFEBRERO first, since sumdia is added to the count. 1 to 31 January with
// sumdia 0 gives 31 days, or 30 when TipCld is "C", because the end is cut to the 30th for the
// count; f_fin itself does not change.
void Lq26a::commercial_total() {
    wTtlDia = static_cast<double>(f_fin - f_ini + 1 + sumdia);
    if (TBC_.TIPCLD.str() == "C") {
        wTtlDia = static_cast<double>(commercial_days_between(cut_to_30(f_fin), f_ini, false) + 1 +
                                      sumdia);
    }
}

// Chooses the range and the divisor by mode and leaves the payment to CALCULALQ. A blank or "N"
// mode goes through PROCENORMALDIAS, which calls CALCULALQ itself; the other known modes meet at
// RESTBAS below. With CTL_MIN filled, MINIMO_ runs first and a W_LQ of 0 ends the work.
void Lq26a::DIAS_() {
    if (!TBC_.CTL_MIN.blank()) {
        MINIMO_();
        if (W_LQ == 0) return;
    }
    // These are members that feed the sums in CALCULALQ, so leftovers of an earlier call would
    // change the payment.
    wTtlDia = wDiaAus = wDiaInc = wDiaVac = 0;
    DOMREST = 0;
    sumdia = 0;
    TBC_.TIPOSDEDIAS = concept_value(var("TiposdeDias"));
    if (TBC_.TIPOSDEDIAS.blank()) TBC_.TIPOSDEDIAS = VSY.CLASE_DIA.str();
    TBC_.DIASVAC = concept_value(var("DiasVac"));
    f_ini = GLO.F_INICIAL;
    f_fin = GLO.F_FINAL;
    TBC_.CTLDIASMES = concept_value(var("CtlDiasMes"));
    const std::string mode = up_daycount_days(TBC_.CTLDIASMES);
    if (debugging())
        debug(" LQ26A DIAS_ CtlDiasMes " + mode + " TiposdeDias " + TBC_.TIPOSDEDIAS.clip() +
              " pago " + PAGA.str());
    if (mode.empty() || mode == "N") {
        PROCENORMALDIAS();
        return;
    }
    // Hours of a month over hours of a day: 240 / 8 = 30.
    const double month_days = policy::quotient(TNMHORS_POR_MES, TNM.HRS_DIA, "LQ26A DIAS_");
    if (mode == "S" || mode == "M") {
        DIVISORDIAS = month_days;
        if (!up_is_daycount_days(TBC_.BASE_MES, "Q")) {
            const std::string first = up_daycount_days(TBC_.BUSCAPRILIQ);
            const bool first_rule = first == "AMC" || first == "CP" || first == "MC";
            // True when just one of the two holds: a first payment without these rules, or a later
            // payment with one of them. For a first payment this start lasts only through VERVAC,
            // as it is replaced afterwards.
            if (is_first_payment(IND_P_LIQ) != first_rule) f_ini = GLO.F_I;
            f_fin = GLO.F_F;
            if (EMP.F_VCMT_CONTR && EMP.F_VCMT_CONTR < GLO.F_F) f_fin = EMP.F_VCMT_CONTR;
        } else {
            // "Q" keeps the payroll period's dates, so the divisor is taken from the period too.
            DIVISORDIAS = TNM.DIAS_P;
        }
        VERVAC();
        if (!is_first_payment(IND_P_LIQ)) {
            if (up_is_daycount_days(TBC_.BUSCAPRILIQ, "MC") && f_ini < EMP.F_ANTIGUEDAD)
                f_ini = EMP.F_ANTIGUEDAD;
        } else {
            f_ini = EMP.F_ANTIGUEDAD;
            if (rt::clip(INDDIASPEND.str()) == "1") {
                f_ini = F_INICIAL;
                f_fin = F_FINAL;
            }
        }
        MANEJOFEBRERO();
        commercial_total();
        // commercial_total cuts only its own copy of the end, so the date is cut here too, then
        // moved on by sumdia, before RESTBAS runs.
        if (TBC_.TIPCLD.str() == "C") f_fin = cut_to_30(f_fin);
        if (sumdia > 0) f_fin += sumdia;
    } else if (mode == "MN") {
        TBC_.DIVISOR = concept_value(var("Divisor"));
        DIVISORDIAS = month_days;
        f_ini = GLO.F_I;
        f_fin = GLO.F_F;
        // With a divisor of 1 the subsidy value is taken as the value of one day.
        if (up_is_daycount_days(TBC_.DIVISOR, "U")) DIVISORDIAS = 1;
        HALLARORD();
    } else if (mode == "MA" || mode == "MAC") {
        TBC_.DIVISOR = concept_value(var("Divisor"));
        DIVISORDIAS = month_days;
        const long year = rt::to_whole(rt::to_number(GLO.ANO.str()));
        const long month = rt::to_whole(rt::to_number(GLO.MES.str()));
        // "MA" ends the day before F_I, "MAC" the day before the first of GLO.MES. For March 2023
        // the latter gives 28 February; for January it gives 31 December, which is why the start
        // below takes month and year from f_fin.
        f_fin = mode == "MA" ? GLO.F_I - 1 : rt::make_date(month, 1, year) - 1;
        if (up_is_daycount_days(NOM.CALENDARIO, "C")) f_fin = cut_to_30(f_fin);
        f_ini = rt::make_date(rt::month_of(f_fin), 1, rt::year_of(f_fin));
        if (f_ini < EMP.F_ANTIGUEDAD) f_ini = EMP.F_ANTIGUEDAD;
        MANEJOFEBRERO();
        commercial_total();
        if (up_is_daycount_days(TBC_.DIVISOR, "U")) DIVISORDIAS = 1;
    } else {
        return;  // not a way of counting: the value stays as the policy had it
    }
    if (debugging())
        debug(" LQ26A DIAS_ " + trace_date(f_ini) + " " + trace_date(f_fin) + " dias " +
              num(wTtlDia) + " febrero " + num(sumdia) + " divisor " + num(DIVISORDIAS));
    RESTBAS();
    CALCULALQ();
}

void Lq26a::PROCENORMALDIAS() {
    TBC_.MNJDIASLAB = concept_value(var("MnjDiasLab"));
    wDiaIng = 0;
    TBC_.DIASNETOS = concept_value(var("DiasNetos"));
    if (!TBC_.BASE_MES.blank()) {
        f_ini = GLO.F_I;
        f_fin = GLO.F_F;
    }
    // A range from the 1st and a hire on the 11th give 10 days, which join the absences further
    // down.
    if (f_ini < EMP.F_ANTIGUEDAD) wDiaIng = EMP.F_ANTIGUEDAD - f_ini;  // hired inside the range
    if (is_first_payment(IND_P_LIQ) && EMP.F_ANTIGUEDAD < f_ini) f_ini = EMP.F_ANTIGUEDAD;
    // Keeps the start of the range, because f_ini may change before HALLARORD runs and is restored
    // for it.
    f_INI_O = f_ini;
    VERVAC();
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    // A hire on a 31st serves that day, the last of the commercial range.
    if (TBC_.TIPCLD.str() == "C" && wDiaIng > 0 && rt::day_of(EMP.F_ANTIGUEDAD) == 31 &&
        EMP.F_ANTIGUEDAD <= f_fin)
        wDiaIng -= 1;
    TBC_.PAGADIA31 = concept_value(var("PagaDia31"));
    if (!up_is_daycount_days(TBC_.PAGADIA31, "S")) {
        if (TBC_.TIPCLD.str() == "C") f_fin = cut_to_30(f_fin);  // day 31 is not paid
    } else {
        VERIFICADIA_31();
    }
    wDiaVac = whrsAus = wDiaInc = 0;
    if (rt::clip(TBC_.MNJDIASLAB.str()) != "S") {
        NOVEDAD_NOR();
    } else {
        TBC_.DIASLAB = concept_value(var("DiasLab"));
        if (TBC_.DIASLAB.blank()) TBC_.DIASLAB = "NDT";
        if (up_daycount_days(TBC_.DIASLAB).find('P') != std::string::npos) wDiaIng = 0;
        BUSDIASLAB();
    }
    // The cut start only narrowed the search for novelties.
    f_ini = f_INI_O;
    HALLARORD();
    // Has to follow the branches above, since BUSDIASLAB assigns wDiaAus and would lose the
    // addition.
    wDiaAus += wDiaIng;
    // The divisor is set by rising priority: the days of the range, DivisorDIAS when positive,
    // then TNM.DIAS_P with MnjDiaTNM "S". With the first, a range without losses pays the whole
    // subsidy: 150,000 over 15 days is 10,000 a day, and 3 lost days leave 120,000.
    DIVISORDIAS = wTtlDia;
    TBC_.DIVISORDIAS = concept_number(var("DivisorDIAS"));
    if (TBC_.DIVISORDIAS > 0) DIVISORDIAS = TBC_.DIVISORDIAS;
    TBC_.MNJDIATNM = concept_value(var("MnjDiaTNM"));
    if (up_is_daycount_days(TBC_.MNJDIATNM, "S")) DIVISORDIAS = TNM.DIAS_P;
    if (up_is_daycount_days(TBC_.VERDOMINGO, "A")) {
        POR_AGRUPACION();
        // POR_AGRUPACION leaves hours; from here on HORSdom is in days, which then reduce the
        // absences.
        HORSdom = policy::quotient(HORSdom, HRSDIA, "LQ26A PROCENORMALDIAS");
        wDiaAus -= HORSdom;
    }
    if (debugging())
        debug(" LQ26A PROCENORMALDIAS " + trace_date(f_ini) + " " + trace_date(f_fin) + " dias " +
              num(wTtlDia) + " antes de ingreso " + num(wDiaIng) + " ausencias " + num(wDiaAus) +
              " divisor " + num(DIVISORDIAS));
    CALCULALQ();
}

// Pass 1 depends on SWCOND or N_NVN, while pass 2 always runs; wDiaVac is cleared in between, so
// nothing pass 1 put there survives.
void Lq26a::NOVEDAD_NOR() {
    if (SWCOND == 1 || GLO.N_NVN > 0) {
        whrsAus = 0;
        wDiaInc = 0;
        RESTAUSINCVAC(1);
    }
    wDiaVac = 0;
    RESTAUSINCVAC(2);
}

// Absences are what is left of the range after the worked days: 15 days with 13 worked give 2.
// Lost Sundays from BUSDOMPER come on top.
void Lq26a::BUSDIASLAB() {
    DIASTOT = static_cast<double>(f_fin - f_ini + 1);
    Diahablab = O_DIASLBNET(f_ini, f_fin, TBC_.DIASLAB.clip(), TBC_.DEBUG);
    if (Diahablab <= 0) Diahablab = 0;
    wDiaAus = DIASTOT - Diahablab;
    BUSDOMPER();
    if (HRSRESTDOM > 0) wDiaAus += HRSRESTDOM;
    if (debugging())
        debug(" LQ26A BUSDIASLAB dias " + num(DIASTOT) + " laborados " + num(Diahablab) +
              " domingos " + num(HRSRESTDOM));
}

// HRSRESTDOM ends up in days, not hours: 16 hours at 8 a day are 2. It stays 0 unless TumDom is
// "S" and a grouping is given.
void Lq26a::BUSDOMPER() {
    HRSRESTDOM = 0;
    TBC_.TUMDOM = concept_value(var("TumDom"));
    if (rt::clip(TBC_.TUMDOM.str()) != "S") return;
    TBC_.AGRUPDOM = concept_value(var("AgrupdOM"));
    if (TBC_.AGRUPDOM.blank()) return;
    HRSRESTDOM =
        policy::quotient(O_BASELQ(TBC_.AGRUPDOM.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU),
                         TNM.HRS_DIA, "LQ26A BUSDOMPER");
}

void Lq26a::POR_AGRUPACION() {
    HORSdom = 0;
    TBC_.AGRUPDOM = concept_value(var("AgrupDom"));
    if (!TBC_.AGRUPDOM.blank()) {
        HORSdom = O_BASELQ(TBC_.AGRUPDOM.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    }
}

void Lq26a::CALCULALQ() {
    // The divisor may be the range's own day count, which can be 0, so TNM.DIAS_P stands in before
    // the division.
    if (DIVISORDIAS <= 0) {
        DIVISORDIAS = TNM.DIAS_P;
        trace_line(" el loc:divisorDiar esta en cero o negativo Se asumne TNM:Dias_P " +
                   num(TNM.DIAS_P) + " loc:DivisorDias " + num(DIVISORDIAS) + " wTtlDia$ " +
                   num(wTtlDia));
    }
    const double per_day = policy::quotient(TBC_.VLR_SUB, DIVISORDIAS, "LQ26A CALCULALQ");
    VS = per_day;
    // Without a concept of its own the other subsidy is paid inside this one.
    if (TBC_.CPTOTROSUBSIDIO.blank()) {
        VS = policy::quotient(TBC_.OTROSUBSIDIO, DIVISORDIAS, "LQ26A CALCULALQ") + per_day;
    }
    RstDia = wDiaAus + wDiaInc + wDiaVac + DOMREST;
    DiasPagar = wTtlDia - RstDia;
    W_LQ = VS * DiasPagar;
    TBC_.REVLQNEG = concept_value(var("RevLqNeg"));
    if (up_is_daycount_days(TBC_.REVLQNEG, "S") && W_LQ < 0) {
        trace_line(" NEGATIVO w_Lq$ " + num(W_LQ) + " RstDia$ " + num(RstDia) +
                   " Mayores a wTtlDia$ " + num(wTtlDia) + " wDiaIng# " + num(wDiaIng));
        // At 10,000 a day, 15 days less 20 lost come to -50,000; measured against 30 days the same
        // losses leave 10 days and 100,000. The day value is not recalculated, and with another
        // TNM.DIAS_P the result stays negative.
        if (wTtlDia < RstDia) {
            // A fortnight's losses are measured against a month of 30 days.
            if (TNM.DIAS_P == 15) {
                wTtlDia = 30;
                trace_line(" Recomponer NEGATIVO RstDia$ " + num(RstDia) + " Mayores a wTtlDia$ " +
                           num(wTtlDia) + " Para TNM:Dias_P " + num(TNM.DIAS_P) +
                           " Se asumne wTtlDia$ = 30");
            }
            DiasPagar = wTtlDia - RstDia;
            W_LQ = VS * DiasPagar;
            trace_line(" Final NEGATIVO wTtlDia$ " + num(wTtlDia) + " RstDia$ " + num(RstDia) +
                       " DiasPagar$ " + num(DiasPagar) + " Valor a Pagar w_Lq$ " + num(W_LQ));
        }
    }
    // Comes after the negative case so that the hours match the final days: 10 days at 8 hours
    // with Fact 1 are 80 hours.
    W_LH = DiasPagar * TNM.HRS_DIA * Fact;
    wHorasAusencia = RstDia * TNM.HRS_DIA * Fact;
    if (debugging())
        debug(" LQ26A CALCULALQ valor dia " + num(VS) + " dias a pagar " + num(DiasPagar) +
              " valor " + num(W_LQ) + " horas " + num(W_LH));
}

}  // namespace daycount_allowance
