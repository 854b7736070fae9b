// The service bonus policy: the part of the semester's bonus earned at the end of the
// employment. Whether the semester applies, the dates of the bonus period, the daily
// salary (average, fixed value or value by division), caps and an additional daily
// payment, the days worked (by dates, twelfths, hours worked or fixed, with earlier
// contracts), then days paid = days worked x bonus days / days of the semester, less what
// was already paid, with the re-settlement and the devolution of an overpayment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_service_bonus(double v) {
    return rt::num_text(v);
}
std::string up_service_bonus(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string setting_service_bonus(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number(std::string_view text) {
    return rt::to_number(text);
}
// The days from a to b in months of 30 days, the end day at most the 30th.
double end_capped(rt::Date a, rt::Date b) {
    // The end date goes first into commercial_days_between. An end on the 31st loses a day, so
    // that it counts like the 30th; NORMAL_ and the minimum-days test add DIA31_ separately when
    // that day has to count.
    return static_cast<double>(commercial_days_between(b, a, false) - (rt::day_of(b) > 30 ? 1 : 0));
}
rt::Date date_of(double v) {
    // Date settings hold a day number. The policy tests day_number() above 0 to see whether a date
    // was given, and reads 99 in F_INIACU and F_ULPAG as a marker that CALCULE_F_INISEM replaces.
    return rt::Date::from_day_number(settlement::to_long(v));
}

// The concept's settings of the service bonus, each from its concept variable.
struct ServiceBonusGrptbd {
    rt::String<4> NPAG;
    rt::String<1> TIPCLD, TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    std::int32_t DIAS_SAL_PRO = 0;
    rt::Date F_INIACU, F_ULPAG;
    std::int32_t DIAS_SEMESTRE = 0, DIAS_MINIMOS = 0;
    rt::String<4> TIPO_PAG;
    double DIAS_PAG = 0;
    std::uint8_t DEBUG = 0;
    rt::String<4> AGRUPRESTAR;
    rt::String<10> VERSEMESTRE;
    rt::String<1> NOAGRUPRES, PAGADIC;
    rt::String<4> AGRUP_CPT_AD;
    rt::Date F_INIPAGAD;
    std::int32_t DIASPAGAD = 0;
    rt::String<1> APLIAUADI, AUPROMEDIO;
    rt::Date FECHACORT;
    rt::CString<5> VEREMR;
    rt::String<4> CPTO_DEV;
    rt::CString<5> CTLFFIN;
    rt::String<1> TIPCLDPROM;
    rt::CString<5> INDIA31, TPTOPE;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::String<4> CALDIAST, AGRUPHRSTTL;
    double DIVHRSTTL = 0;
    rt::Date F_INIREL, F_FINREL;
    rt::CString<5> CLASESAL, AGRUPHRSCES;
    double VLRFIJO = 0;
    rt::CString<5> MNJFF_FPAGOS, MNJF_CORTE, MESES_COMPLETOS;
    rt::String<2> INCDIA;
    rt::String<1> REDONDEARDIAS, SUMDIAFEBRERO;
    rt::String<15> MNJFECHASINF;
    rt::String<4> CTROLDIASPR;
    double DIASFIJO = 0;
    rt::String<4> GRABDIA, REVMINANT, EMRDOCTO_IDENT, TPPRIMA, PAGARRELIQ;
};

// State of one settlement of the concept. The steps pass their results through these members, so
// their order in PROCESONORMAL matters: dates, then absences, salary, caps, days and payment.
struct Ldf04 {
    ServiceBonusGrptbd TBD;
    double W_VALOR = 0, W_HORAS = 0;
    std::int32_t MANUAL = 0;
    double DIAS_PRIMA = 0, DIAS_PORC = 0;
    std::int32_t DIASEM = 0;
    // The retirement date that the steps work with. PROCESONORMAL can replace it with another date
    // of LQE, so date logic has to read this member and not the table field.
    rt::Date LQE_F_RETIRO, F_ANTIGUEDAD;
    rt::String<4> CONCEPTO_O;
    double DIAAUS = 0, VALORBA = 0, VALORAD = 0;
    rt::Date FCHINIAU;
    std::int32_t LOC_DIASEM = 0;
    // Working values, named as the trace lines print them.
    rt::Date f_ctlf_inisem, F_Prim, FchFnl;
    long start_month = 0;
    // nf is 1 when the period was made to start at the hire date. restaporVld is 1 when FchFnl was
    // moved back a day, a day that PROCESONORMAL later adds to DIAS_PRIMA. sumdiafebrero holds the
    // days that complete February to 30.
    std::int32_t nf = 0, restaporVld = 0, sumdiafebrero = 0;
    double DIA31_ = 0, period_absences = 0, average_absences = 0, w_vlr = 0, VlrTop = 0;
    double wVlrRst = 0, HrsTrab = 0, DiaMulR = 0;
    bool applies = true;
    // A reference to the shared module group: SAL_PRO_CPT is read here after SALARIO, and what
    // this policy writes into it stays visible outside.
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool debugging() const { return TBD.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    bool retirement_day_worked() const { return up_service_bonus(VLD.F_RET_INCL.str()) == "S"; }
    // A zero divisor gives 0 and a trace line, written even when debugging is off, so that a
    // missing rate yields no amount instead of an infinite one.
    double divided(double n, double d, std::string_view what) const {
        if (d != 0) return n / d;
        trace_line("LDF04 division por cero (" + std::string(what) + ") Empleado " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
        return 0;
    }
    double rounded_days(double days) const;
    // Takes the dates as from and to, and swaps them for commercial_days_between, which wants the
    // end first.
    std::int32_t commercial(rt::Date a, rt::Date b) const {
        return commercial_days_between(b, a, false);
    }

    void run();
    void LIQUIDA();
    void PAGO_PRIM();
    void RELIQUIDA();
    void PROCESONORMAL();
    void VERSEMESTRE();
    void FECHACORTE();
    void CALCULE_F_INISEM();
    void DIA31();
    void AUSENCIAS();
    void CALDIAST();
    void NORMAL_();
    void MANEJOFEBRERO(rt::Date end);
    void PORDOCEAVAS();
    void PORHRSTRAB();
    void VEREMR_();
    void VERTOPE();
    void TOPEVALOR();
    void PAGOADICIONAL();
};

// The setting's code selects the rounding step passed to round_to. A blank or unknown code returns
// the days unrounded.
double Ldf04::rounded_days(double x) const {
    const std::string code = up_service_bonus(TBD.REDONDEARDIAS.str());
    if (code == "U") return rt::round_to(x, 1);
    if (code == "D") return rt::round_to(x, 10);
    if (code == "C") return rt::round_to(x, 100);
    if (code == "M") return rt::round_to(x, 1000);
    if (code == "T") return rt::round_to(x, 0.01);
    if (code == "4") return rt::round_to(x, 0.0001);
    // The tiny subtraction puts a value lying exactly on a rounding boundary just below it.
    if (code == "A") return rt::round_to(x - 0.00000001, 100);
    return x;
}

void Ldf04::run() {
    // Settings are cleared first, so that a value read only on some branches cannot remain from an
    // earlier run.
    TBD = ServiceBonusGrptbd{};
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    // Kept because RELIQUIDA may switch TBC.CONCEPTO to the devolution concept. The row is written
    // under that concept, and the original code is put back at the end of the run.
    CONCEPTO_O = TBC.CONCEPTO.str();
    TBD.DEBUG = static_cast<std::uint8_t>(
        settlement::to_long(number(setting_service_bonus("Ldf:Debug", 20))));
    LIQUIDA();
    // An entered amount is left as it is, and a result of zero or less writes no row. That is why
    // RELIQUIDA must turn an overpayment positive.
    if (MANUAL != 1 && W_VALOR > 0) {
        // W_VALOR is final here; the branches set only the salary and days shown beside it. A
        // daily salary of 40 with 8 hours a day and 240 hours a month is shown as 40 / 8 x 240 =
        // 1200.
        const std::string cls = up_service_bonus(TBD.CLASESAL.str());
        if (cls == "U") {
            // The variable holds hundredths, so 15 means 0.15, which is also the default. A value
            // of 300 is shown as a salary of 300 / 0.15 = 2000 with 0.15 days, whose product is
            // again 300.
            double factor =
                rt::round_to(number(setting_service_bonus("Prs:factorDia", 20)) / 100, 1e-12);
            if (factor <= 0) factor = 0.15;
            LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, factor, "factor del dia");
            DIAS_PORC = factor;
        } else if (cls == "TS") {
            LDV.SAL_PRO_CPT = TBD.VLRFIJO;
        } else if (cls != "A" && cls != "F" && cls != "FD") {
            // The daily salary becomes the monthly one the line shows.
            LDV.SAL_PRO_CPT =
                divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
            // DIASEM is still 0 when PAGO_PRIM was not reached, for example when only the
            // subtraction ran; the days are then 0 and there is no division by zero.
            DIAS_PORC = DIASEM != 0 ? rounded_days(DIAS_PRIMA * TBD.DIAS_PAG / DIASEM) : 0;
        }
        // With Grabdia set to S the hours column carries the days themselves. Otherwise days are
        // converted to hours, and W_HORAS stays 0 when the hours per day or the factor is zero.
        if (rt::clip(TBD.GRABDIA.str()) == "S") {
            W_HORAS = DIAS_PORC;
        } else if (TNM.HRS_DIA * LDV.FCTJOR > 0) {
            W_HORAS = DIAS_PORC * TNM.HRS_DIA * LDV.FCTJOR;
        }
        GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
    TBC.CONCEPTO = CONCEPTO_O.str();
}

// Reads the settings and sends the concept either to the direct salary classes or to the full
// calculation. The result is left in W_VALOR and DIAS_PORC for run.
void Ldf04::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting_service_bonus("Ldf:Npag", 4);
    if (rt::clip(TBD.NPAG.str()) == "S") {
        if (debugging())
            debug(" No liquidado el concepto " + TBC.CONCEPTO.clip() +
                  " Variable Ldf:NPag Para empleado " + EMP.EMPLEADO.clip());
        return;
    }
    // A value already on the line, or a mark in MANUAL_, takes precedence: MANUAL stops run from
    // writing over it.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    ServiceBonusGrptbd& t = TBD;
    t.DIAS_SAL_PRO = settlement::to_long(number(setting_service_bonus("Ldf:Dias_Sal_Pro", 20)));
    t.TIPCLD = setting_service_bonus("Ldf:TipCld", 1);
    // C means months of 30 days and J plain calendar days. This default has to come before the one
    // of TIPCLDPROM, which copies it.
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.TIPAU = setting_service_bonus("Ldf:TipAu", 1);
    t.FI_AU = date_of(number(setting_service_bonus("Ldf:Fi_Au", 20)));
    t.FF_AU = date_of(number(setting_service_bonus("Ldf:Ff_Au", 20)));
    t.F_INIACU = date_of(number(setting_service_bonus("Ldf:F_IniAcu", 20)));
    t.F_ULPAG = date_of(number(setting_service_bonus("Ldf:F_UlPag", 20)));
    t.AGRUP_CPT_AU = settlement::grouped_variable("Ldf:Agrup_Cpt_AU", 4);
    t.AGRUPRESTAR = settlement::grouped_variable("Ldf:AgrupRestar", 4);
    t.DIAS_MINIMOS = settlement::to_long(number(setting_service_bonus("Ldf:Dias_Minimos", 20)));
    t.DIAS_SEMESTRE = settlement::to_long(number(setting_service_bonus("Ldf:Dias_Semestre", 20)));
    t.TIPO_PAG = setting_service_bonus("Ldf:Tipo_Pag", 4);
    // The variable holds hundredths of a day: 1500 means 15 bonus days.
    t.DIAS_PAG = rt::round_to(number(setting_service_bonus("ldf:Dias_Pag", 20)) / 100, 1e-12);
    t.VERSEMESTRE = setting_service_bonus("Ldf:VerSemestre", 10);
    t.NOAGRUPRES = settlement::grouped_variable("Ldf:NoAgrupRes", 1);
    t.PAGADIC = settlement::grouped_variable("Ldf:PagAdic", 1);
    t.AGRUP_CPT_AD = settlement::grouped_variable("Ldf:Agrup_Cpt_AD", 4);
    t.F_INIPAGAD = date_of(number(settlement::grouped_variable("Ldf:F_IniPagAd", 20)));
    t.AUPROMEDIO = setting_service_bonus("Ldf:AUPromedio", 1);
    t.INCDIA = setting_service_bonus("Ldf:IncDia", 2);
    t.FECHACORT = date_of(number(setting_service_bonus("Ldf:FechaCort", 20)));
    t.VEREMR = setting_service_bonus("Ldf:VerEMR", 4);
    t.CPTO_DEV = setting_service_bonus("Ldf:CPTO_DEV", 4);
    t.CTLFFIN = setting_service_bonus("Ldf:CtlFfin", 4);
    t.TIPCLDPROM = setting_service_bonus("Ldf:TipCldProm", 1);
    t.INDIA31 = setting_service_bonus("Ldf:InDia31", 4);
    t.CALDIAST = setting_service_bonus("Ldf:caldiasT", 4);
    t.CLASESAL = setting_service_bonus("Ldf:ClaseSal", 4);
    t.VLRFIJO = number(setting_service_bonus("Ldf:VlrFijo", 20));
    t.REDONDEARDIAS = setting_service_bonus("Ldf:RedondearDias", 1);
    t.GRABDIA = setting_service_bonus("Grabdia", 4);
    t.REVMINANT = setting_service_bonus("Ldf:RevMinAnt", 4);
    t.TPPRIMA = setting_service_bonus("Ldf:TpPrima", 4);
    // F keeps the exact dates of the period; other values make PROCESONORMAL work with whole
    // months.
    if (t.TIPO_PAG.blank()) t.TIPO_PAG = "F";
    if (t.TIPCLDPROM.blank()) t.TIPCLDPROM = t.TIPCLD.str();
    t.MNJFF_FPAGOS = setting_service_bonus("Ldf:MnjfF_FPagos", 4);
    LQE_F_RETIRO = LQE.F_RETIRO;
    DIAS_PRIMA = 0;
    const std::string cls = up_service_bonus(t.CLASESAL.str());
    // Classes U and A take the average itself as the value, without bonus period, caps or
    // subtraction of earlier payments. DIAS_PRIMA stays 0 for them.
    if (cls == "U" || cls == "A") {
        SALARIO(t.TIPCLDPROM.str(), LQE_F_RETIRO, t.DIAS_SAL_PRO, 0, t.DEBUG);
        W_VALOR = LDV.SAL_PRO_CPT;
        if (cls == "A") {
            t.AGRUPHRSCES = settlement::grouped_variable("Ldf:AgrupHrsCES", 4);
            if (!t.AGRUPHRSCES.blank()) {
                BASELQD(TBC.CONCEPTO.str(), t.AGRUPHRSCES.str());
                // Class A prorates the salary by the days that BASELQD leaves in LDV.DIASLQD for
                // the group: with 15 days, half of the salary is paid.
                W_VALOR = LDV.SAL_PRO_CPT * LDV.DIASLQD / 30;
            }
        }
    } else {
        PROCESONORMAL();
    }
    // The worksheet row of the average, stamped with the days of the bonus period.
    settlement::stamp_average_row("P", DIAS_PRIMA, TBD.DEBUG);
}

// Turns the days worked into days paid and then into money. With 90 days worked, 15 bonus days and
// a semester of 180, it pays 90 x 15 / 180 = 7.5 days; at a daily salary of 40 that is 300.
void Ldf04::PAGO_PRIM() {
    DIASEM = TBD.DIAS_SEMESTRE > 0 ? TBD.DIAS_SEMESTRE : 180;
    // Days calculated elsewhere replace the ones worked out here, including their adjustments for
    // absences and earlier contracts.
    if (up_service_bonus(setting_service_bonus("Prs:CalculaDias", 4)) == "S")
        DIAS_PRIMA = GLO.W_DIASCALCTT;
    // For a fixed value, one bonus day makes the formula a plain proration: 90 days of 180 pay
    // half of VLRFIJO.
    if (up_service_bonus(TBD.CLASESAL.str()) == "F") TBD.DIAS_PAG = 1;
    DIAS_PORC = rounded_days(DIAS_PRIMA * TBD.DIAS_PAG / DIASEM);
    W_VALOR = DIAS_PORC * LDV.SAL_PRO_CPT;
    // Type P limits the final value and not the daily salary. VlrTop comes from TOPEVALOR, so
    // VERTOPE must have run before.
    if (up_service_bonus(TBD.TPTOPE.str()) == "P" && VlrTop < W_VALOR) W_VALOR = VlrTop;
    if (up_service_bonus(TBC.REDONDEO.str()) == "U") {
        W_VALOR = rt::round_to(W_VALOR, 1);
        if (W_VALOR <= 0.99) W_VALOR = 0;
    }
    if (debugging())
        debug(" Dias de Prima " + num_service_bonus(DIAS_PRIMA) + " Dias pagados " +
              num_service_bonus(DIAS_PORC) + " Valor " + num_service_bonus(W_VALOR) + " Salario " +
              num_service_bonus(LDV.SAL_PRO_CPT));
    // Comes last because it subtracts earlier payments from the finished W_VALOR and may change
    // the concept it is written under.
    RELIQUIDA();
}

// Takes what was already paid off W_VALOR. It also runs without PAGO_PRIM when the minimum days
// are not reached: W_VALOR is then 0, and an earlier payment of 300 leaves -300, which becomes a
// devolution of 300 if CPTO_DEV is set.
void Ldf04::RELIQUIDA() {
    if (TBD.AGRUPRESTAR.blank()) return;
    TBD.F_INIREL = date_of(number(setting_service_bonus("Ldf:F_IniRel", 20)));
    TBD.F_FINREL = date_of(number(setting_service_bonus("Ldf:F_finRel", 20)));
    TBD.PAGARRELIQ = setting_service_bonus("Ldf:PagarReliq", 4);
    // Without dates of their own, the earlier payments are searched in the bonus period, so F_Prim
    // and FchFnl must already be set.
    const rt::Date from = TBD.F_INIREL.day_number() > 0 ? TBD.F_INIREL : F_Prim;
    const rt::Date to = TBD.F_FINREL.day_number() > 0 ? TBD.F_FINREL : FchFnl;
    wVlrRst = 0;
    if (up_service_bonus(TBD.NOAGRUPRES.str()) == "S") return;
    // The closing 0 asks for the amounts of the group; PORHRSTRAB passes 1 there to get its hours.
    wVlrRst = O_SALPRO(TBD.AGRUPRESTAR.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), from, to, 0);
    if (debugging())
        debug(" Valor ya pagado " + num_service_bonus(wVlrRst) + " del " + trace_date(from) +
              " al " + trace_date(to));
    // With N, any earlier payment in the period cancels the new one completely; no difference is
    // paid or claimed back.
    if (rt::clip(TBD.PAGARRELIQ.str()) == "N" && wVlrRst > 0) {
        W_VALOR = 0;
        return;
    }
    // For a line marked as re-settlement, O_VALORRELIQ decides the value, and the rounding and the
    // devolution below are skipped.
    if (rt::clip(LQE.INDRELIQ.str()) == "1") {
        W_VALOR = O_VALORRELIQ(wVlrRst, W_VALOR, TBD.DEBUG);
        return;
    }
    W_VALOR = W_VALOR - wVlrRst;
    if (up_service_bonus(TBC.REDONDEO.str()) == "U") {
        W_VALOR = rt::round_to(W_VALOR, 1);
        // The absolute value is tested so that a negative difference too small to matter also
        // becomes 0 and does not start a devolution.
        if (std::fabs(W_VALOR) <= 0.99) W_VALOR = 0;
    }
    // Without a devolution concept the value stays negative and run writes nothing.
    if (W_VALOR < 0 && !TBD.CPTO_DEV.blank()) {
        // An overpayment is returned under the devolution concept, positive.
        W_VALOR = -W_VALOR;
        TBC.TIPO = "2";
        TBC.CONCEPTO = TBD.CPTO_DEV.str();
        if (debugging())
            debug(" Valor POR DEVOLUCION " + num_service_bonus(W_VALOR) +
                  " Por el Concepto Ldf:CPTO_DEV " + TBD.CPTO_DEV.clip() +
                  " Generado en el concepto " + CONCEPTO_O.clip());
    }
}

// The full calculation of the bonus. Its early returns leave W_VALOR without a positive amount,
// and so no row is written. The dates must be final before AUSENCIAS, and the salary known before
// the caps.
void Ldf04::PROCESONORMAL() {
    ServiceBonusGrptbd& t = TBD;
    const std::string which = up_service_bonus(t.MNJFF_FPAGOS.str());
    if (which == "S") {
        LQE_F_RETIRO = LQE.F_RET_ANT;
    } else if (which == "A") {
        LQE_F_RETIRO = LQE.FCH_RETAUTO.date;
    }
    applies = true;
    VERSEMESTRE();
    FECHACORTE();
    if (!applies) {
        if (debugging())
            debug(" No liquidado por No corresponde al Semestre o fecha de corte " +
                  t.VERSEMESTRE.clip() + " " + trace_date(t.FECHACORT));
        return;
    }
    if (t.DIAS_PAG <= 0) {
        if (debugging()) debug(" Dias a pagar en variable = ldf:Dias_Pag ,Sin Valor o Dato ");
        return;
    }
    t.MNJFECHASINF = setting_service_bonus("Ldf:MnjFechasInf", 15);
    if (!t.MNJFECHASINF.blank()) {
        // When VLD.F_RET_INCL is S, the day before the retirement date decides the semester: a
        // date of 1 July is tested as 30 June and gives the semester that starts in January, not
        // in July.
        f_ctlf_inisem = retirement_day_worked() ? LQE_F_RETIRO - 1 : LQE_F_RETIRO;
        const std::string dates = up_service_bonus(t.MNJFECHASINF.str());
        if (dates == "SEMESTRE") {
            start_month = rt::month_of(f_ctlf_inisem) <= 6 ? 1 : 7;
            CALCULE_F_INISEM();
        } else if (dates == "ANUAL") {
            start_month = 1;
            CALCULE_F_INISEM();
        }
    }
    LOC_DIASEM = 0;
    t.CTROLDIASPR = setting_service_bonus("Ldf:CtrolDiasPr", 4);
    F_ANTIGUEDAD = EMP.F_ANTIGUEDAD;
    // With this control on, the trial days are left out by moving the hire date used below.
    // EMP.F_ANTIGUEDAD itself is not changed.
    if (rt::clip(t.CTROLDIASPR.str()) == "S" && EMP.DIAS_PRUEBA > 0)
        F_ANTIGUEDAD = O_FCHCOMERCIAL(EMP.F_ANTIGUEDAD, EMP.DIAS_PRUEBA, "+");
    // Accumulation cannot start before the hire date. The days from there to retirement are kept
    // in LOC_DIASEM, which replaces the length of the average further down.
    if (t.F_INIACU.day_number() > 0) {
        if (t.F_INIACU < F_ANTIGUEDAD) t.F_INIACU = F_ANTIGUEDAD;
        if (rt::clip(t.TIPCLD.str()) == "C") {
            LOC_DIASEM = commercial(t.F_INIACU, LQE_F_RETIRO);
            // DIA31 tests LOC_DIASEM against 180, so it has to run after the line above and before
            // its result is added.
            DIA31();
            LOC_DIASEM = settlement::to_long(LOC_DIASEM + DIA31_);
        } else {
            LOC_DIASEM = LQE_F_RETIRO - t.F_INIACU;
        }
    }
    const bool commercial_average = rt::clip(t.TIPCLDPROM.str()) == "C";
    // Without a setting the average covers about half a year: 180 days in months of 30, otherwise
    // 184 for a retirement after June and 182 before.
    if (t.DIAS_SAL_PRO < 1) {
        t.DIAS_SAL_PRO = commercial_average ? 180 : rt::month_of(LQE_F_RETIRO) > 6 ? 184 : 182;
    }
    if (LOC_DIASEM > 0) {
        if (t.F_INIACU < F_ANTIGUEDAD) t.F_INIACU = F_ANTIGUEDAD;
        t.DIAS_SAL_PRO = commercial_average
                             ? settlement::to_long(commercial(t.F_INIACU, LQE_F_RETIRO) + DIA31_)
                             : LQE_F_RETIRO - t.F_INIACU;
    }
    // Without a date of last payment, the period starts DIAS_SAL_PRO days before retirement,
    // counted back in months of 30 days when TIPCLD is C.
    if (t.F_ULPAG.day_number() < 1) {
        F_Prim = LQE_F_RETIRO - t.DIAS_SAL_PRO;
        if (rt::clip(t.TIPCLD.str()) == "C") {
            const rt::Date d = retirement_day_worked() ? LQE_F_RETIRO - 1 : LQE_F_RETIRO;
            F_Prim = O_FCHCOMERCIAL(d, t.DIAS_SAL_PRO, "-");
        }
    } else {
        F_Prim = t.F_ULPAG;
    }
    nf = 0;
    // The two tests differ only when the hire date equals F_Prim: with S, nf becomes 1 in that
    // case too. The start date is the same either way, but nf also controls the whole-month rule
    // below.
    if (up_service_bonus(t.CTLFFIN.str()) == "S" ? !(F_ANTIGUEDAD < F_Prim)
                                                 : F_Prim < F_ANTIGUEDAD) {
        F_Prim = F_ANTIGUEDAD;
        nf = 1;
    }
    FchFnl = LQE_F_RETIRO;
    if (rt::clip(t.TIPO_PAG.str()) != "F") {
        // Whole months: a hire after the 1st counts from the next month, a retirement
        // before the month's last day up to the month's first.
        if (nf == 1 && rt::day_of(F_ANTIGUEDAD) > 1) {
            const long m = rt::month_of(F_ANTIGUEDAD), y = rt::year_of(F_ANTIGUEDAD);
            // A hire on 15 March starts on 1 April, and one on 15 December on 1 January of the
            // following year.
            F_Prim = m == 12 ? rt::make_date(1, 1, y + 1) : rt::make_date(m + 1, 1, y);
        }
        if (rt::day_of(LQE_F_RETIRO) < O_LASTDAY(LQE_F_RETIRO))
            FchFnl = rt::make_date(rt::month_of(LQE_F_RETIRO), 1, rt::year_of(LQE_F_RETIRO));
    }
    // Needs F_Prim and FchFnl, and must come before SALARIO, which receives the absences for its
    // average.
    AUSENCIAS();
    const std::string av = up_service_bonus(t.AUPROMEDIO.str());
    // A uses the absences of the bonus period and N none; otherwise those between FI_AU and FF_AU
    // are used.
    average_absences = av == "A" ? period_absences : av == "N" ? 0 : DIAAUS;
    const std::string cls = up_service_bonus(t.CLASESAL.str());
    if (cls == "F") {
        LDV.SAL_PRO_CPT = t.VLRFIJO;
    } else if (cls == "TS") {
        SALARIO(t.TIPCLDPROM.str(), FchFnl, t.DIAS_SAL_PRO, average_absences, t.DEBUG);
        // Class TS pays a fixed value, but its average is kept in w_vlr for the limit of type PR.
        // VERTOPE then puts VLRFIJO in place of the average if the limit did not reduce it to 0.
        w_vlr = LDV.SAL_PRO_CPT;
    } else if (up_service_bonus(t.TPPRIMA.str()) == "FD") {
        // A fixed value per division.
        t.VLRFIJO = number(setting_service_bonus("VlrFijo" + EMP.DIVISION.clip(), 20));
        LDV.SAL_PRO_CPT = t.VLRFIJO;
    } else {
        SALARIO(t.TIPCLDPROM.str(), FchFnl, t.DIAS_SAL_PRO, average_absences, t.DEBUG);
    }
    if (LDV.SAL_PRO_CPT <= 0) {
        if (debugging()) debug(" No liqudado por Salario LDV:Sal_Pro_Cpt en zero ");
        return;
    }
    restaporVld = 0;
    const std::string ctl = up_service_bonus(t.CTLFFIN.str());
    // The period then ends the day before the retirement date, and one day is added back after
    // CALDIAST. In calendar days the two cancel out; in months of 30 the shift decides whether the
    // end falls on a 31st or on the last day of February.
    if (ctl != "S" && (ctl != "P" || nf == 0) && retirement_day_worked()) {
        FchFnl = LQE_F_RETIRO - 1;
        restaporVld = 1;
    }
    if (t.PAGADIC.str() == "S") {
        PAGOADICIONAL();
        // Added before VERTOPE, so a limit that sets the salary to 0 also removes the additional
        // value.
        LDV.SAL_PRO_CPT += VALORAD;
        if (debugging())
            debug(" Salario Promedio incluido valor adicional " +
                  num_service_bonus(LDV.SAL_PRO_CPT));
    }
    VERTOPE();
    CALDIAST();
    // The second half: the days adjusted, then payment or only the subtraction.
    if (DIAS_PRIMA <= 0) {
        trace_line("----ATENCION DIAS DE PRIMA NEGATIVOS  Dias de Prima " +
                   num_service_bonus(DIAS_PRIMA) + " Revise Fechas de las variables");
    }
    if (restaporVld == 1) DIAS_PRIMA += 1;
    // CM discards the days just calculated and takes the length of the average. Earlier contracts
    // and absences are still applied to it below.
    if (up_service_bonus(t.INCDIA.str()) == "CM") {
        DIAS_PRIMA = t.DIAS_SAL_PRO;
        if (debugging())
            debug(" 1.1-. Dias de Prima " + num_service_bonus(DIAS_PRIMA) +
                  " IGALES A Dias_Sal_Pro " + num_service_bonus(t.DIAS_SAL_PRO));
    }
    DiaMulR = 0;
    if (rt::clip(t.VEREMR.str()) == "S") VEREMR_();
    // A negative total from the earlier contracts is ignored, so they can only add days.
    if (DiaMulR <= 0) DiaMulR = 0;
    DIAS_PRIMA += DiaMulR;
    // The method HV has already left out the months with absences; subtracting the days here would
    // count them twice.
    const double absences = up_service_bonus(t.CALDIAST.str()) == "HV" ? 0 : period_absences;
    DIAS_PRIMA -= absences;
    if (debugging())
        debug(" 3-.Dias de Prima " + num_service_bonus(DIAS_PRIMA) +
              " despues de Restar Ausencias " + num_service_bonus(absences));
    t.MESES_COMPLETOS = setting_service_bonus("Ldf:Meses_completos", 4);
    if (up_service_bonus(t.MESES_COMPLETOS.str()) == "S") {
        // Only complete months count: 95 days become 3 months, or 90 days. With less than one
        // month the method ends with neither payment nor subtraction.
        const double months = std::trunc(DIAS_PRIMA / 30);
        if (months <= 0) return;
        DIAS_PRIMA = months * 30;
    }
    double minimum_days = DIAS_PRIMA;
    // The minimum is normally compared with the days of the bonus. With S it is compared with the
    // whole time since EMP.F_ANTIGUEDAD, so a long-serving employee passes even with a short bonus
    // period.
    if (rt::clip(t.REVMINANT.str()) == "S") {
        if (rt::clip(t.TIPCLD.str()) == "J") {
            minimum_days = FchFnl - EMP.F_ANTIGUEDAD;
        } else {
            // Repeated here because the methods by hours and by fixed days may not have set
            // sumdiafebrero.
            MANEJOFEBRERO(FchFnl);
            minimum_days = end_capped(EMP.F_ANTIGUEDAD, FchFnl) + sumdiafebrero + DIA31_;
        }
    }
    // Below the minimum no bonus is earned, but amounts already paid can still be claimed back.
    if (t.DIAS_MINIMOS > minimum_days) {
        RELIQUIDA();
    } else {
        PAGO_PRIM();
    }
}

void Ldf04::VERSEMESTRE() {
    const std::string all = TBD.VERSEMESTRE.str();
    // The setting holds two months of two characters, the first and the last that apply: 0106
    // accepts retirements from January to June. If both are blank there is no restriction.
    const std::string pm1 = rt::clip(all.substr(0, 2)), pm2 = rt::clip(all.substr(2, 2));
    if ((pm1 + pm2).empty()) return;
    applies = false;
    const double month = static_cast<double>(rt::month_of(LQE_F_RETIRO));
    if (debugging())
        debug(" Inicio VerSemestre Mes de Retiro " + num_service_bonus(month) + " loc:pm1 " + pm1 +
              " loc:pm2 " + pm2);
    if (month < number(pm1) || month > number(pm2)) return;
    applies = true;
}

void Ldf04::FECHACORTE() {
    if (TBD.FECHACORT.day_number() <= 0) return;
    applies = false;
    TBD.MNJF_CORTE = settlement::grouped_variable("Ldf:MnjF_Corte", 4);
    // With M, retirements up to the cut-off date apply; otherwise those from that date on. The
    // date itself is accepted in both cases.
    if (up_service_bonus(TBD.MNJF_CORTE.str()) == "M") {
        if (TBD.FECHACORT < LQE_F_RETIRO) return;
    } else if (LQE_F_RETIRO < TBD.FECHACORT) {
        return;
    }
    applies = true;
    if (debugging())
        debug(" Fecha de Retiro " + trace_date(LQE_F_RETIRO) + " Fecha de Corte " +
              trace_date(TBD.FECHACORT));
}

void Ldf04::CALCULE_F_INISEM() {
    const rt::Date start = rt::make_date(start_month, 1, rt::year_of(f_ctlf_inisem));
    // Has to happen before PROCESONORMAL uses these dates, since 99 is above 0 and would be taken
    // for a real day number.
    if (TBD.F_INIACU.day_number() == 99) TBD.F_INIACU = start;
    if (TBD.F_ULPAG.day_number() == 99) TBD.F_ULPAG = start;
    if (debugging())
        debug("FIN calcule_f_inisem Ldf:F_IniAcu " + trace_date(TBD.F_INIACU) + " Tbd:F_UlPag " +
              trace_date(TBD.F_ULPAG) + " f_ctlf_inisem$ " + trace_date(f_ctlf_inisem) +
              " loc:LQE_F_Retiro " + trace_date(LQE_F_RETIRO));
}

void Ldf04::DIA31() {
    DIA31_ = 0;
    if (up_service_bonus(TBD.INDIA31.str()) != "S") return;
    const rt::Date tested = retirement_day_worked() ? LQE_F_RETIRO - 1 : LQE_F_RETIRO;
    // Months of 30 days do not count a 31st, so it is added here, but only while the accumulated
    // days are under 180, so that it does not lengthen a full semester.
    if (rt::day_of(tested) == 31 && LOC_DIASEM < 180) DIA31_ = 1;
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Tbd:InDia31 " + TBD.INDIA31.str() +
              " F_retiro " + trace_date(tested) + " DIA31$ " + num_service_bonus(DIA31_));
}

// Counts absences twice: DIAAUS between FI_AU and FF_AU, and period_absences within the bonus
// period. When FI_AU and FF_AU are not given they take the limits of the bonus period, and both
// counts cover the same dates.
void Ldf04::AUSENCIAS() {
    DIAAUS = 0;
    if (up_service_bonus(TBD.CALDIAST.str()) == "HV") return;
    period_absences = 0;
    if (!rt::clip(TBD.TIPAU.str()).empty()) {
        FCHINIAU = F_Prim < F_ANTIGUEDAD ? F_ANTIGUEDAD : F_Prim;
        if (TBD.FI_AU.day_number() <= 0) TBD.FI_AU = FCHINIAU;
        if (TBD.FI_AU < F_ANTIGUEDAD) TBD.FI_AU = F_ANTIGUEDAD;
        if (TBD.FF_AU.day_number() <= 0) TBD.FF_AU = FchFnl;
        DIAAUS = O_REVAPE(TBD.TIPAU.str(), TBD.FI_AU, TBD.FF_AU, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging()) debug(" Dias de Ausencia Totales " + num_service_bonus(DIAAUS));
        period_absences =
            O_REVAPE(TBD.TIPAU.str(), FCHINIAU, FchFnl, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Ultimo Ano " + num_service_bonus(period_absences));
    }
    // Shared with PAGOADICIONAL, which takes one of the two off its own days.
    ZELOT::MOD.AUSEUA = period_absences;
    ZELOT::MOD.AUSETTL = DIAAUS;
}

// Selects how DIAS_PRIMA is found: HT by hours worked, HV by months without absences, F by a fixed
// number in hundredths (9000 means 90 days), and otherwise by dates.
void Ldf04::CALDIAST() {
    const std::string method = up_service_bonus(TBD.CALDIAST.str());
    if (method == "HT") {
        PORHRSTRAB();
    } else if (method == "HV") {
        PORDOCEAVAS();
    } else if (method == "F") {
        TBD.DIASFIJO = rt::round_to(number(setting_service_bonus("Ldf:DiasFijo", 20)) / 100, 1e-12);
        DIAS_PRIMA = TBD.DIASFIJO;
    } else {
        NORMAL_();
    }
}

void Ldf04::NORMAL_() {
    if (rt::clip(TBD.TIPCLD.str()) == "J") {
        DIAS_PRIMA = FchFnl - F_Prim;
        return;
    }
    MANEJOFEBRERO(FchFnl);
    DIAS_PRIMA = end_capped(F_Prim, FchFnl) + sumdiafebrero;
    DIAS_PRIMA += DIA31_;
}

void Ldf04::MANEJOFEBRERO(rt::Date end) {
    sumdiafebrero = 0;
    TBD.SUMDIAFEBRERO = setting_service_bonus("Ldf:sumdiafebrero", 1);
    if (up_service_bonus(TBD.SUMDIAFEBRERO.str()) == "N") return;
    rt::Date examined = end;
    // Looks at the day before retirement, unless PROCESONORMAL has already moved the end back;
    // otherwise it would be moved twice.
    if (retirement_day_worked() && restaporVld == 0) examined = examined - 1;
    if (rt::month_of(examined) != 2 || up_service_bonus(TBD.TIPCLD.str()) != "C") return;
    const std::int32_t DayF = O_LASTDAY(examined);
    // Only an end on the last day of February is completed to 30: it adds 2 days in a common year
    // and 1 in a leap year.
    if (rt::make_date(2, DayF, rt::year_of(examined)) == examined) sumdiafebrero = 30 - DayF;
}

// Counts the whole months without any absence of the group, at 30 days each. With 125 days by
// dates, 4 months are examined; if one has an absence, 3 remain and DIAS_PRIMA is 90. Without a
// group the days by dates stand.
void Ldf04::PORDOCEAVAS() {
    if (TBD.TIPAU.blank()) TBD.TIPAU = "M";
    NORMAL_();
    if (TBD.AGRUP_CPT_AU.blank()) return;
    const double months = std::trunc(DIAS_PRIMA / 30);
    rt::Date first = F_Prim;
    const auto next_month = [](rt::Date d) {
        const long m = rt::month_of(d), y = rt::year_of(d);
        return m == 12 ? rt::make_date(1, 1, y + 1) : rt::make_date(m + 1, 1, y);
    };
    // A start in the middle of a month moves to the 1st of the next, so that the loop examines
    // calendar months from their first day.
    if (rt::day_of(first) != 1) first = next_month(first);
    std::int32_t free_months = 0;
    for (int i = 1; i <= months; ++i) {
        // The month is examined up to the 30th at most, in keeping with months of 30 days.
        const rt::Date last = rt::make_date(
            rt::month_of(first), std::min<std::int32_t>(O_LASTDAY(first), 30), rt::year_of(first));
        const double absent =
            O_REVAPE(TBD.TIPAU.str(), first, last, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        first = next_month(first);
        if (absent <= 0) ++free_months;
    }
    DIAS_PRIMA = free_months * 30.0;
    if (debugging())
        debug(" Dias_Prima$ " + num_service_bonus(DIAS_PRIMA) + " NROMESES# " +
              num_service_bonus(free_months));
}

// Divides the hours of the group by the hours of a day: 720 hours at 8 a day are 90 days. If this
// gives no days, the count by dates is used.
void Ldf04::PORHRSTRAB() {
    TBD.AGRUPHRSTTL = settlement::grouped_variable("Ldf:AgrupHrsTTL", 4);
    if (TBD.AGRUPHRSTTL.blank()) return;
    TBD.DIVHRSTTL =
        rt::round_to(number(settlement::grouped_variable("Ldf:DivHrsTTL", 20)) / 100, 1e-12);
    // DivHrsTTL comes in hundredths, so 800 means 8. When it is missing, the payroll type's hours
    // per day are used.
    if (TBD.DIVHRSTTL <= 0) TBD.DIVHRSTTL = TNM.HRS_DIA;
    HrsTrab = O_SALPRO(TBD.AGRUPHRSTTL.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), F_Prim, FchFnl, 1);
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUPHRSTTL.str());
    // Adds the hours of the current settlement, left in LDV by BASELQD, to those that O_SALPRO
    // found for the period.
    HrsTrab += LDV.HRSLQD;
    // No hours per day (no payroll type) count no days rather than infinitely many.
    DIAS_PRIMA = divided(HrsTrab, TBD.DIVHRSTTL, "horas por dia");
    if (DIAS_PRIMA <= 0) NORMAL_();
}

// Adds to DiaMulR the days of earlier contracts since F_INIACU. Searching by identity document
// also finds contracts held under another employee code.
void Ldf04::VEREMR_() {
    TBD.EMRDOCTO_IDENT = setting_service_bonus("Ldf:EMRDocto_ident", 4);
    const std::string FILTRADO =
        rt::clip(TBD.EMRDOCTO_IDENT.str()) == "S"
            ? "SELECT * FROM EMR  WHERE  EMR.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT.str()) +
                  " ORDER BY EMR.F_ANTIGUEDAD"
            : "SELECT * FROM EMR  WHERE  EMR.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                  " ORDER BY EMR.F_ANTIGUEDAD";
    rt::OpenedHere emr(EMR);
    if (!EMR.send_sql(FILTRADO)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (EMR.next()) {
        // Stopping at the first later contract is correct only because the query sorts by
        // F_ANTIGUEDAD.
        if (!(EMR.F_ANTIGUEDAD < F_ANTIGUEDAD)) break;  // the current contract or a later one
        if (EMR.F_RETIRO < TBD.F_INIACU) continue;
        // A contract that began before F_INIACU counts only from that date; one that ended before
        // it was skipped above.
        const rt::Date from = TBD.F_INIACU < EMR.F_ANTIGUEDAD ? EMR.F_ANTIGUEDAD : TBD.F_INIACU;
        double days = rt::clip(TBD.TIPCLD.str()) == "C" ? commercial(from, EMR.F_RETIRO)
                                                        : EMR.F_RETIRO - from;
        if (retirement_day_worked()) days += 1;
        DiaMulR += days;
        if (debugging())
            debug(" Dias Multiples Retiros " + num_service_bonus(DiaMulR) + " EMR:F_Retiro " +
                  trace_date(EMR.F_RETIRO) + " LOC:FECHAMRET " + trace_date(from));
    }
    if (rt::error_code() != rt::kNoRecordAvailable)
        rt::stop(rt::error_text() + " " + rt::driver_message());
}

// Types M and MY compare the monthly salary, hourly rate x hours per month, with the limit. For
// type P only VlrTop is worked out here, and PAGO_PRIM applies it to the value.
void Ldf04::VERTOPE() {
    TBD.TPTOPE = setting_service_bonus("Ldf:Tptope", 4);
    const std::string type = up_service_bonus(TBD.TPTOPE.str());
    if (type == "M" || type == "MY") {
        w_vlr = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        TOPEVALOR();
    } else if (type == "P" || type == "PR") {
        TOPEVALOR();
    }
    // Comes after the limit and tests the salary, so a bonus refused by the limit is not revived
    // by the fixed value.
    if (up_service_bonus(TBD.CLASESAL.str()) == "TS" && LDV.SAL_PRO_CPT > 0)
        LDV.SAL_PRO_CPT = TBD.VLRFIJO;
}

void Ldf04::TOPEVALOR() {
    VlrTop = 0;
    TBD.SALARIOSTOPE = setting_service_bonus("Ldf:SalariosTope", 20);
    if (TBD.SALARIOSTOPE.blank()) return;
    TBD.NSALTOPE = number(setting_service_bonus("Ldf:NSalTope", 20));
    // The limit is a number of minimum salaries, 2 by default. For SALFIJO this same number is the
    // amount itself.
    if (TBD.NSALTOPE <= 0) TBD.NSALTOPE = 2;
    const std::string kind = up_service_bonus(TBD.SALARIOSTOPE.str());
    if (kind == "CONVENCIONAL") {
        VlrTop = VSY.SAL_MIN_CONV * TBD.NSALTOPE;
    } else if (kind == "LEGAL") {
        VlrTop = VSY.SAL_MIN_LEGA * TBD.NSALTOPE;
    } else if (kind == "SALFIJO") {
        VlrTop = TBD.NSALTOPE;
    } else {
        VlrTop = VSY.SAL_MIN_EMPR * TBD.NSALTOPE;
    }
    const std::string type = up_service_bonus(TBD.TPTOPE.str());
    // M is a floor, MY and PR are ceilings, and a salary equal to the limit passes. With a minimum
    // of 1000 and 2 times, the limit is 2000: a salary of 1800 is set to 0 under M and kept under
    // MY. A zero salary makes the bonus 0.
    if (type == "M" && VlrTop > w_vlr) LDV.SAL_PRO_CPT = 0;
    if ((type == "MY" || type == "PR") && w_vlr > VlrTop) LDV.SAL_PRO_CPT = 0;
    if (debugging())
        debug(" --Tope Minimo por SalariosTope  " + kind + " Valor " + num_service_bonus(VlrTop) +
              " Numero de veces " + num_service_bonus(TBD.NSALTOPE) + " w_vlr$ " +
              num_service_bonus(w_vlr));
}

// Spreads the amounts of an additional group over days to get a daily value. A base of 3600 over
// 180 days adds 20 a day; if 30 days of absence are taken off, it is 3600 / 150 = 24.
void Ldf04::PAGOADICIONAL() {
    VALORAD = 0;
    if (TBD.AGRUP_CPT_AD.blank()) return;
    if (TBD.F_INIPAGAD.day_number() > 0) {
        TBD.APLIAUADI = settlement::grouped_variable("Ldf:ApliAuAdi", 1);
        TBD.DIASPAGAD = up_service_bonus(TBD.TIPCLD.str()) != "J"
                            ? commercial(TBD.F_INIPAGAD, LQE_F_RETIRO)
                            : LQE_F_RETIRO - TBD.F_INIPAGAD;
    }
    // Without a start date for the additional payment, or with one that gives no days, the length
    // of the average is used.
    if (TBD.DIASPAGAD <= 0) TBD.DIASPAGAD = TBD.DIAS_SAL_PRO;
    if (debugging()) debug(" Dias Para el Pago Adicional " + num_service_bonus(TBD.DIASPAGAD));
    const std::string absences = up_service_bonus(TBD.APLIAUADI.str());
    double days = TBD.DIASPAGAD;
    // A takes off the absences of the bonus period and T those between FI_AU and FF_AU, both left
    // by AUSENCIAS, which must therefore have run earlier.
    if (absences == "A") days -= ZELOT::MOD.AUSEUA;
    if (absences == "T") days -= ZELOT::MOD.AUSETTL;
    TBD.DIASPAGAD = settlement::to_long(days);
    if (debugging())
        debug(" Dias Para el Pago Adicional - Ausencias " + num_service_bonus(TBD.DIASPAGAD));
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_AD.str());
    VALORBA = LDV.VLRLQD;
    // No days of the additional payment add nothing to the daily salary.
    VALORAD = TBD.DIASPAGAD != 0 ? VALORBA / TBD.DIASPAGAD : 0;
    if (debugging())
        debug(" Base Pago Adicional " + num_service_bonus(VALORBA) + " Dias Para el Pago Adic " +
              num_service_bonus(TBD.DIASPAGAD) + " Valor Adicional " + num_service_bonus(VALORAD));
}

}  // namespace

void LDF04() {
    // A new object for each call, so no working value passes from one concept to the next; results
    // leave through GRABARLQD and the shared groups.
    Ldf04 policy;
    policy.run();
}
