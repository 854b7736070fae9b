// The vacation-bonus policy: the bonus days owed at the end of the employment by one of the
// concept's day rules (service time, seniority and income tables, the vacation days the
// vacation concept settled, hours, fixed fractions), net of the days already paid, times
// a payment factor and in proportion to the year when asked, valued at the concept's
// average daily salary.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/benefits/absence_days.h"
#include "settlement/benefits/vacation_bonus/ldf16.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace vacation_bonus {

namespace {

std::string num_vacation_bonus(double v) {
    return rt::num_text(v);
}
std::string up_vacation_bonus(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number_setting(std::string_view name, double scale = 1) {
    return settlement::variable_number(name, scale);
}
// The setting holds a day number. A blank one reads as 0, which AUSENCIAS takes as no date through
// its day_number() > 0 test.
rt::Date date_setting(std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(number_setting(name)));
}
// The days from a to b in months of 30 days, both days of month at most the 30th.
double capped_360(rt::Date a, rt::Date b) {
    // commercial_days_between takes the later date first, so the arguments are swapped here and
    // callers pass the earlier date as a.
    return static_cast<double>(commercial_days_between(b, a, true));
}

}  // namespace

bool Ldf16::debugging() const {
    return TBD.DEBUG != 0;
}

void Ldf16::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// The trace line goes straight to trace_line and not through debug(), so a zero divisor is
// reported even with "Ldf:Debug" off. The 0 returned then flows into the days and the value.
double Ldf16::divided(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LDF16 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
    return 0;
}

// NORMAL takes the absences out of Dias_T_V before it calls this, so the years are net of them:
// 900 net days over 360 give 2.5.
double Ldf16::years() const {
    return divided(Dias_T_V, DiaAno, "dias por ano");
}

// Not yet net of the days paid: 2.5 years at 15 days a year are 37.5. Callers set N_Per from it
// and then call VER_VAC for the days to subtract.
double Ldf16::earned_days() const {
    return years() * TBD.DIAS_VAC;
}

void Ldf16::run() {
    TBD = Grptbd{};
    // Read ahead of the other settings, because the reset above cleared the switch and the trace
    // lines of the steps below depend on it.
    TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(number_setting("Ldf:Debug")));
    w_Valor = LQD.VALOR;
    w_Horas = LQD.HORAS;
    LIQUIDA();
    // This is how a stop in NORMAL works: it returns with w_Valor still not positive, and no line
    // is written.
    if (MANUAL == 1 || !(w_Valor > 0)) return;
    // The hours come from the final days, after the payment factor and the proportion: 15 days at
    // 8 hours are 120.
    if (up_vacation_bonus(TBD.GRBHRS.str()) == "S") w_Horas = Dias_Porc * TNM.HRS_DIA;
    // The day average made a monthly base.
    LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
    // The value was worked out at the daily average, so the base is made monthly only now: 100 a
    // day over 8 hours, times 240 hours a month, goes out as 3000.
    GRABARLQD(TBC.CONCEPTO.str(), Dias_Porc, w_Horas, w_Valor, LDV.SAL_PRO_CPT);
    // Leaves the days for a later concept: rule "R" with "ESP" in this setting adds DIASPRIMV to
    // the days already paid. The "ESP2" concept has to be settled first for that to count, and it
    // gets here only when its line was written.
    if (up_vacation_bonus(TBD.SOLOPRDCOM.str()) == "ESP2") {
        ZELOT::MOD.DIASPRIMV = Dias_Porc;
        if (debugging()) debug(" POR ESPECIAL2 GLO:DIASPRIMV " + num_vacation_bonus(Dias_Porc));
    }
}

// Loads the settings, fixes the service days and the days of a year, then hands over to one of the
// two ways of working. Both leave their result in Dias_Porc and w_Valor for run().
void Ldf16::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting("Ldf:Npag", 1);
    // The line in the buffer is written again as it stands, with no days.
    if (TBD.NPAG.str() == "S") return;
    // A line entered by hand, or one that already has a value, wins over the calculation. MANUAL
    // makes run() leave without writing.
    if (w_Valor > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    Grptbd& t = TBD;
    t.TIPAU = setting("Ldf:TipAu", 4);
    t.FI_AU = date_setting("Ldf:FI_Au");
    t.FF_AU = date_setting("Ldf:Ff_Au");
    t.AGRUP_CPT_AU = setting("Ldf:Agrup_Cpt_Au", 4);
    t.APLICAAU = setting("Ldf:APlicaAu", 1);
    t.FCHPRGAFECTADA = setting("Ldf:FchPrgAfectada", 1);
    t.TIPCLD = setting("Ldf:TipCld", 1);
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.DIAS_SAL_PRO = settlement::to_long(number_setting("Ldf:Dias_sal_pro"));
    // The average's window defaults to one year in the calendar chosen just above, so the calendar
    // must be settled first.
    if (t.DIAS_SAL_PRO < 1) t.DIAS_SAL_PRO = rt::clip(t.TIPCLD.str()) == "J" ? 365 : 360;
    // Read under both spellings, the second one in force.
    t.DIAS_MINIMOS = settlement::to_long(number_setting("Ldf:Dias_Minimos"));
    t.TIPO_PAG = setting("Ldf:Tipo_pag", 4);
    t.FRACCION = number_setting("Ldf:Fraccion", 100);
    t.DIASVAC = setting("Ldf:DiasVac", 4);
    t.PROCESVAC = setting("Ldf:ProcesVAC", 5);
    t.DIASANO = settlement::to_long(number_setting("Ldf:DiasAno"));
    // Has no default: when blank it is 0, and the rules that multiply by it come out at no days.
    t.DIAS_PAG = number_setting("Ldf:Dias_Pag", 100);
    t.ANTICIPOS = setting("Ldf:Anticipos", 1);
    t.PORCION = setting("Ldf:Porcion", 1);
    t.DIAS_MINIMOS = settlement::to_long(number_setting("Ldf:dias_minimos"));
    t.TOPESALDO = settlement::to_long(number_setting("Ldf:Topesaldo"));
    t.SLRPRIMA = setting("Ldf:SLrPrima", 1);
    t.TP_PRIM = setting("Ldf:Tp_Prim", 4);
    t.TBL_ANTG = setting("Ldf:tbl_antg", 4);
    t.DIAS_ANTG = number_setting("Ldf:Dias_antg");
    t.PRIM_VAC = number_setting("Ldf:Prim_Vac");
    t.TABLA = setting("Ldf:Tabla", 2);
    t.PAGPROP = setting("Ldf:PagProp", 4);
    t.AUPROMEDIO = setting("Ldf:AUPromedio", 1);
    t.REDONDEODIAS = setting("Ldf:RedondeoDias", 4);
    t.SOLOPRDCOM = setting("Ldf:Soloprdcom", 4);
    t.FACTPAGO = number_setting("Ldf:FactPago", 100);
    // Read in hundredths, so "150" pays one and a half times the days. Blank, zero or negative
    // becomes 1, which leaves them unchanged.
    if (t.FACTPAGO <= 0) t.FACTPAGO = 1;
    t.GRBHRS = setting("Ldf:GrbHrs", 4);
    t.DIAS_VAC = number_setting("Ldf:Dias_Vac", 100);
    if (t.DIAS_VAC <= 0) t.DIAS_VAC = CNM.DIAS_VAC;
    // Calendar "J" counts actual days over 365, the others months of 30 days over 360. The
    // retirement date already stands one day later when VLD.F_RET_INCL is "S", so the difference
    // then includes the last day.
    if (rt::clip(t.TIPCLD.str()) == "J") {
        Dias_T_V = LQE.F_RETIRO - EMP.F_ANTIGUEDAD;
        DiaAno = 365;
    } else {
        Dias_T_V = commercial_days_between(LQE.F_RETIRO, EMP.F_ANTIGUEDAD, false);
        DiaAno = 360;
    }
    // Replaces the divisor alone; the service days keep the count of their calendar.
    if (t.DIASANO > 0) DiaAno = t.DIASANO;
    // Must come before either way of working: DIAVACR moves its dates by these absence figures,
    // and NORMAL takes them from the service time and the average.
    AUSENCIAS();
    const rt::Date seniority = EMP.F_ANTIGUEDAD;
    if (up_vacation_bonus(t.PROCESVAC.str()) == "E") {
        DIAVACR(*this);
    } else {
        NORMAL();
    }
    EMP.F_ANTIGUEDAD = seniority;
}

// Needs the settings and the calendar already loaded by LIQUIDA. An explicit "Ldf:FI_Au" replaces
// the computed start of the window, and the seniority date limits whichever start was chosen.
void Ldf16::AUSENCIAS() {
    Grptbd& t = TBD;
    if (debugging()) debug(" Inicia Ausencias Ldf:TipAu " + t.TIPAU.str());
    // The average's window, or the setting's start, never before the seniority date.
    FCHINIAU = LQE.F_RETIRO - t.DIAS_SAL_PRO;
    if (rt::clip(t.TIPCLD.str()) == "C")
        FCHINIAU = O_FCHCOMERCIAL(LQE.F_RETIRO, t.DIAS_SAL_PRO, "-");
    if (t.FI_AU.day_number() > 0) FCHINIAU = t.FI_AU;
    if (FCHINIAU < EMP.F_ANTIGUEDAD) FCHINIAU = EMP.F_ANTIGUEDAD;
    const settlement::AbsenceDays d = settlement::absence_days(
        t.TIPAU.str(), FCHINIAU, t.FI_AU, t.FF_AU, t.AGRUP_CPT_AU.str(), t.APLICAAU.str(), t.DEBUG);
    // The total and the last window's days are alternatives for the average and for moving the
    // programmed dates; the applied days are what NORMAL takes off the service time.
    DIAAUS = d.total;
    diasAuUlta = d.last_window;
    DiaAus = d.applied;
}

// N_Per must be set first. When nothing was earned the lookup is skipped and D_V is 0, so no
// figure from an earlier call stays behind.
void Ldf16::VER_VAC() {
    D_V = N_Per > 0 ? VEAULTPAG() : 0;
}

// With "S" 12.34567 days become 12.35, with "Y" 12.3457; other settings leave them alone. The
// payment factor and the proportion come later and are not rounded again.
void Ldf16::REDONDEODIAS() {
    const std::string rounding = up_vacation_bonus(TBD.REDONDEODIAS.str());
    if (rounding == "S") {
        Dias_Porc = rt::round_to(Dias_Porc, 0.01);
    } else if (rounding == "Y") {
        Dias_Porc = rt::round_to(Dias_Porc, 0.0001);
    }
}

void Ldf16::POR_H_HR() {
    Dias_Porc = DiasvH * TBD.DIAS_PAG;
}

// Works in two stages around the same rule: the first fills N_Per, D_V or a table buffer and may
// stop, the second turns them into days. A rule added to one stage needs its branch in the other,
// or it falls into the final else.
void Ldf16::NORMAL() {
    Grptbd& t = TBD;
    const std::string absences = up_vacation_bonus(t.AUPROMEDIO.str());
    // "A" takes the absences of the last window, "N" none, and anything else, blank included, the
    // total.
    DiasDeausencia = absences == "A" ? diasAuUlta : absences == "N" ? 0 : DIAAUS;
    SALARIO(t.TIPCLD.str(), LQE.F_RETIRO, t.DIAS_SAL_PRO, DiasDeausencia, t.DEBUG);
    const double daily = LDV.SAL_PRO_CPT;
    // Done after the average, which receives its own absence figure, and before the rules, whose
    // years() and earned_days() read the reduced time.
    Dias_T_V -= DiaAus;
    // The minimum itself does not qualify: with 30, a net service of 30 days pays nothing and 31
    // days pay. With no minimum set, a net service of zero or less stops here.
    if (t.DIAS_MINIMOS >= Dias_T_V) return;
    const std::string rule = up_vacation_bonus(t.DIASVAC.str());
    const bool seniority_class = rule == "TA" || rule == "BD" || rule == "AC";
    // First stage: the units the rule counts; a stop ends the policy without a line.
    if (rule == "T" || rule == "TFS") {
        if (t.TABLA.blank()) return;
        // Besides the number returned, the lookup leaves its bracket in TAG's buffer, where the
        // second stage of "T" reads the days.
        w_TAnt = settlement::to_long(
            O_TBTAG(t.TABLA.str(), "I", {}, {}, {}, {}, {}, "0", 0, years(), t.DEBUG));
        if (w_TAnt < 1) return;
        if (rule == "TFS") N_Per = 1;
    } else if (rule == "P") {
        // Counts changes of calendar year, not anniversaries: from December 2019 to January 2021
        // is 2, or 30 days at 15 a year. Within one calendar year the days are earned in
        // proportion instead.
        const long span = rt::year_of(LQE.F_RETIRO) - rt::year_of(EMP.F_ANTIGUEDAD);
        N_Per = span > 0 ? static_cast<double>(span) * t.DIAS_VAC : earned_days();
        VER_VAC();
    } else if (rule == "S" || rule == "V") {
        if (GLO.DIAS_VAC <= 0) return;
    } else if (rule == "H" || rule == "HR") {
        if (GLO.DIAS_VR <= 0) return;
    } else if (rule == "R") {
        // N_Per holds service days here, not years; the second stage divides them by the days of a
        // year.
        N_Per = Dias_T_V;
        VER_VAC();
        if (up_vacation_bonus(t.SOLOPRDCOM.str()) == "ESP") D_V += ZELOT::MOD.DIASPRIMV;
    } else if (seniority_class) {
        if (t.TABLA.blank()) return;
        GLO.CLASE_ANTG = t.TABLA.str();
        w_TAnt = O_TBANTG(LQE.F_RETIRO, EMP.F_ANTIGUEDAD, settlement::to_long(DiaAno));
        if (w_TAnt < 1) return;
        if (rule == "AC") N_Per = divided(LQE.F_RETIRO - EMP.F_ANTIGUEDAD, DiaAno, "dias por ano");
    } else if (rule == "TV") {
        N_Per = earned_days();
        VER_VAC();
        if (t.TBL_ANTG.blank()) return;
        // The bracket is chosen by the days still owed, not by the years, and stays in TIM's
        // buffer for the second stage.
        Dias_tot = N_Per - D_V;
        w_TImp = O_TABIMP(t.TBL_ANTG.str(), Dias_tot);
        if (w_TImp < 1) return;
    } else if (rule == "VP") {
        N_Per = earned_days();
        VER_VAC();
        Dias_tot = N_Per - D_V;
    } else if (rule == "PC") {
        N_Per = earned_days();
        VER_VAC();
        Dias_tot = N_Per - D_V;
        N_Perc = divided(Dias_tot, t.DIAS_VAC, "dias de vacaciones");
        PerEnt = std::trunc(N_Perc);
        PerDec = N_Perc - PerEnt;
        // Drops a started entitlement: 40 days owed at 15 are 2.67 and count as 2. A negative
        // fraction stays, so an overpaid balance remains negative and gives no line.
        if (PerDec > 0) PerDec = 0;
        N_Per = PerEnt + PerDec;
    } else {
        const double days = rt::clip(t.TIPCLD.str()) == "C"
                                ? capped_360(EMP.F_ANTIGUEDAD, LQE.F_RETIRO)
                                : static_cast<double>(LQE.F_RETIRO - EMP.F_ANTIGUEDAD);
        N_Per = divided(days, DiaAno, "dias por ano");
        VER_VAC();
    }
    // A fraction of a year below 1 - "Ldf:Fraccion" is not paid.
    if (up_vacation_bonus(t.TIPO_PAG.str()) == "F" && t.FRACCION > 0) {
        // With "Ldf:Fraccion" at 0.25, 2.6 becomes 2 while 2.8 stays 2.8 and is not rounded up.
        // D_V was read before this and does not change.
        const double whole = std::trunc(N_Per);
        double fraction = N_Per - whole;
        if (fraction < 1 - t.FRACCION) fraction = 0;
        N_Per = whole + fraction;
    }
    // Second stage: the bonus days by the same rule.
    if (rule == "P") {
        Dias_Porc = (N_Per - D_V) * t.DIAS_PAG;
        REDONDEODIAS();
    } else if (rule == "S") {
        Dias_Porc = GLO.DIAS_VAC;
    } else if (rule == "V") {
        // Whole entitlements only: 37 settled days at 15 a year give 2.
        Dias_Porc = std::trunc(divided(GLO.DIAS_VAC, t.DIAS_VAC, "dias de vacaciones"));
    } else if (rule == "H") {
        DiasvH = std::trunc(divided(GLO.DIAS_VR, t.DIAS_VAC, "dias de vacaciones"));
        POR_H_HR();
    } else if (rule == "HR") {
        DiasvH = divided(GLO.DIAS_VR, t.DIAS_VAC, "dias de vacaciones");
        POR_H_HR();
    } else if (rule == "R") {
        // 900 days over 360 at 15 a year earn 37.5; less 15 paid, 22.5 remain. With 20 bonus days
        // per entitlement that is 22.5 * 20 / 15, or 30 days.
        Dias_Porc =
            divided((divided(N_Per, DiaAno, "dias por ano") * t.DIAS_VAC - D_V) * t.DIAS_PAG,
                    t.DIAS_VAC, "dias de vacaciones");
        if (Dias_Porc <= 0) Dias_Porc = 0;
        REDONDEODIAS();
    } else if (rule == "TA" || rule == "BD") {
        N_Per = earned_days();
        VER_VAC();
        // The balance decides whether the bonus is due, not its size: any positive remainder pays
        // the table's full figure. For "BD" that figure is a percentage of the monthly hours, so
        // 50 with 240 hours a month and 8 a day gives 15 days.
        if (N_Per - D_V <= 0) return;
        Dias_Porc = rule == "TA" ? TAG.VAR_ANTG_01
                                 : divided(TAG.VAR_ANTG_01 / 100 * TNM.HORS_POR_MES, TNM.HRS_DIA,
                                           "horas por dia");
    } else if (rule == "TV") {
        Dias_Porc = TIM.VAR_IMP_01;
    } else if (rule == "VP") {
        Dias_Porc = divided((N_Per - D_V) * CNM.PRIM_VAC, t.DIAS_VAC, "dias de vacaciones");
        REDONDEODIAS();
    } else if (rule == "AC") {
        // Turns the years of the first stage into vacation days, after the fraction rule has acted
        // on them, so that D_V can be subtracted in the same unit.
        N_Per = N_Per * t.DIAS_VAC;
        VER_VAC();
        Dias_tot = N_Per - D_V;
        if (Dias_tot <= 0) return;
        Dias_Porc = divided(Dias_tot * TAG.VAR_ANTG_01 / 100, t.DIAS_VAC, "dias de vacaciones");
        REDONDEODIAS();
    } else if (rule == "TFS") {
        Dias_Porc = w_TAnt;
    } else if (rule == "PC") {
        Dias_Porc = divided(N_Per * t.DIAS_PAG, t.DIAS_VAC, "dias de vacaciones");
    } else if (rule == "T") {
        // The days of the bracket that holds the years.
        Dias_Porc = TAG.VAR_ANTG_01;
    } else {
        Dias_Porc = (N_Per - D_V) * t.DIAS_PAG;
    }
    w_Valor = Dias_Porc * daily;
    if (debugging())
        debug(" Despues de Tbd:DiasVAC " + rule + " Dias_Porc$ " + num_vacation_bonus(Dias_Porc) +
              " w_Valor " + num_vacation_bonus(w_Valor));
    Dias_Porc = Dias_Porc * t.FACTPAGO;
    // The value is worked out again from the days after each adjustment, so that the days and the
    // value written agree.
    w_Valor = Dias_Porc * daily;
    if (debugging())
        debug(" Despues de Aplicar Ldf:FactPago " + num_vacation_bonus(t.FACTPAGO) +
              " Dias_Porc$ " + num_vacation_bonus(Dias_Porc) + " w_Valor " +
              num_vacation_bonus(w_Valor));
    // Uses the net service time with no upper limit: 15 days become 7.5 for 180 days over 360, and
    // 30 for 720.
    if (up_vacation_bonus(t.PAGPROP.str()) == "S") {
        Dias_Porc = divided(Dias_T_V * Dias_Porc, DiaAno, "dias por ano");
        w_Valor = Dias_Porc * daily;
        if (debugging())
            debug(" Por Proporcionalidad Dias_Porc$ " + num_vacation_bonus(Dias_Porc) +
                  " w_Valor " + num_vacation_bonus(w_Valor));
    }
}

}  // namespace vacation_bonus

// A new object for each concept, so no working value carries over; what outlasts the call is in
// the shared buffers and ZELOT::MOD.
void LDF16() {
    vacation_bonus::Ldf16 policy;
    policy.run();
}
