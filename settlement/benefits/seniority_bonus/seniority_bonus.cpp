// The seniority bonus policy: the bonus for years of service (in one mode for an age
// reached) paid at the end of the employment: in proportion to the days worked since the
// start of its period, by the seniority table at this year's anniversary, by the table
// scaled by a percentage of fulfilment, by the table when the anniversary falls in the
// payroll period of the retirement and the payroll has not paid it, or as a table amount
// when the employee reaches a row's age in the retirement month.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/benefits/absence_days.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_seniority_bonus(double v) {
    return rt::num_text(v);
}
// Trims and upper-cases a setting so that comparisons such as "S" or "TA" ignore case and padding;
// a blank setting becomes an empty string.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number_setting(std::string_view name, double scale = 1) {
    return settlement::variable_number(name, scale);
}
// The concept variable holds the date as a day number, so it is read as a number, cut to a whole
// one and turned into a date.
rt::Date date_setting(std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(number_setting(name)));
}
// The date with the month and day of `d` in `year`; 29 February carries to 1 March in a
// year that has none, as the runtime builds dates.
rt::Date anniversary(rt::Date d, long year) {
    return rt::make_date(rt::month_of(d), rt::day_of(d), year);
}
rt::Date first_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

// The concept's settings of the seniority bonus, each from its concept variable.
struct Grptbd {
    rt::String<1> TIPCLD, NPAG;
    rt::String<4> TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU;
    rt::Date FECHA;
    std::int32_t DIAS_SAL_PRO = 0;
    double DIAS_PAG = 0, VLR_PAG = 0;
    std::int32_t DIAS_MINIMOS = 0;
    std::uint8_t DEBUG = 0;
    rt::String<4> TABLAANTG, PAGFECHCUMPL;
    rt::Date FECHCUMPL;
    rt::String<4> TIPPRIM;
    rt::String<20> PAGFECHULPAG;
    rt::String<4> TIPO_SAL, TIPPORC;
    rt::String<20> AGRUPPAGA;
    rt::String<4> PORFINGRESO, TIPDIAS;
    rt::Date F_INICUMP;
    std::int32_t DIASCUMP = 0;
    rt::String<19> TIPO_CTL;
    rt::String<1> REVFCHCUMPLE;
    rt::String<20> AGRUPCPTANT;
};

// One calculation of the bonus for the current concept. `run` drives it: `LIQUIDA` reads the
// settings, counts the days and picks a payment mode, and the mode leaves its amount in W_VALOR.
// The modes hand results to each other through these fields and through the global buffers (TAG
// for the table row, LDV for the salary), so the calls depend on their order.
struct Ldf17 {
    Grptbd TBD;
    double W_VALOR = 0, W_HORAS = 0, DIAS_PORC = 0;
    std::int32_t MANUAL = 0;
    rt::Date FCHINIAU;
    // The total of absence days, taken off the days worked in `LIQUIDA`. DiaAus differs from it in
    // case alone and holds the applied absences, which go to `SALARIO` and to the fulfilment
    // percentage.
    double DIAAUS = 0;
    // Working values, named as the trace lines print them.
    double SlrLiq = 0, DiaAus = 0, DiaLab = 0, Porc = 0, Salario = 0, valorAcu = 0;
    // enFechasPeriodo is a flag kept as a number: 1 while the anniversary fits the payroll period,
    // 0 once `VALIDA_FECHA_CUMPLE` rules it out.
    double enFechasPeriodo = 0, diasump = 0, Dias_T_T = 0, AnoCum = 0, diasAuUlta = 0;
    // LQEF_Retiro changes meaning along the way: the stored retirement date in `LIQUIDA` and
    // `by_age`, but in `ANTIGUEDAD_` the date up to which seniority is measured, which may be an
    // anniversary.
    rt::Date FchIni, LQEF_Retiro, FchInia, F_cumpl, FbsqAntg, F_Fin, fchIniAcu, fchFinAcu;
    rt::Date F_TABLA;
    // w_TAnt is the result of the latest table lookup; zero or less means that no row applies and
    // TAG must not be used for the amount.
    std::int32_t DiaAno = 0, w_TAnt = 0;
    // A reference to the shared group, not a copy: what is written to LDV here stays visible after
    // the policy ends.
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool debugging() const { return TBD.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    // A zero divisor gives 0 instead of stopping the settlement. The trace line goes straight to
    // `trace_line`, so it is written even with Ldf:Debug off.
    double divided(double n, double d, std::string_view what) const {
        if (d != 0) return n / d;
        trace_line("LDF17 division por cero (" + std::string(what) + ") Empleado " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
        return 0;
    }
    // Only an upper-case "J" selects real calendar days and the 365-day year; other values count
    // by the commercial 360-day year.
    bool calendar_days() const { return rt::clip(TBD.TIPCLD.str()) == "J"; }
    // The retirement date as stored: a day before the buffer's when the day is worked.
    rt::Date stored_retirement() const {
        // With the flag at "S", a buffer date of 1 July stands for a stored 30 June. The shift can
        // change the month and even the year, which matters to the callers that take either from
        // this date.
        return up(VLD.F_RET_INCL.str()) == "S" ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
    }
    // Days from one date to the other under the concept's calendar. Mind the arguments:
    // `commercial_days_between` is given the later date first, the reverse of this method.
    double span(rt::Date from, rt::Date to) const {
        return calendar_days() ? static_cast<double>(to - from)
                               : commercial_days_between(to, from, false);
    }

    void run();
    void LIQUIDA();
    void AUSENCIAS();
    void by_age();
    void FECHA_CUMP();
    void by_fulfilment();
    void in_the_period();
    void VERPORCE();
    void AGRUPACION_PAG();
    void ANTIGUEDAD_();
    void VALIDA_FECHA_CUMPLE();
};

// Settings are reset first, then `LIQUIDA` works out the amount, and a line is written just when
// the result is positive and was not entered by hand. A mode that finds nothing to pay can
// therefore simply return without touching W_VALOR.
void Ldf17::run() {
    TBD = Grptbd{};
    TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(number_setting("Ldf:Debug")));
    // Starting from the amount already on the line lets `LIQUIDA` recognise a value that was there
    // before the calculation.
    W_VALOR = LQD.VALOR;
    if (debugging())
        debug(" ANTES DE DO LIQUIDA LDV:Sal_Pro_Cpt " + num_seniority_bonus(LDV.SAL_PRO_CPT));
    LIQUIDA();
    if (debugging())
        debug(" DESPUES DE DO LIQUIDA LDV:Sal_Pro_Cpt " + num_seniority_bonus(LDV.SAL_PRO_CPT));
    if (MANUAL == 1 || !(W_VALOR > 0)) return;
    // The daily salary becomes a monthly one.
    LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
    // The salary written is the monthly one: a daily 80 with 8 hours per day and 240 per month
    // becomes 80 / 8 * 240 = 2400. The conversion has to wait until `LIQUIDA` is done, because the
    // modes multiply table days by the daily figure.
    GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
}

// Order matters here: the calendar type is settled before anything counts days, the absences
// before the salary that uses them, and the start date before the days worked. The payment mode
// comes last because it needs all of these.
void Ldf17::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting("Ldf:Npag", 1);
    if (TBD.NPAG.str() == "S") return;
    // An amount already present, or a non-blank manual mark, wins over the calculation; MANUAL
    // tells `run` to leave the line as it is.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    Grptbd& t = TBD;
    t.TIPAU = setting("Ldf:TipAu", 4);
    t.FI_AU = date_setting("Ldf:FI_Au");
    t.FF_AU = date_setting("Ldf:Ff_Au");
    t.AGRUP_CPT_AU = setting("Ldf:Agrup_Cpt_Au", 4);
    t.APLICAAU = setting("Ldf:APlicaAu", 1);
    t.TIPCLD = setting("Ldf:TipCld", 1);
    // Without a setting of its own the concept follows the payroll's calendar. This must precede
    // the first `calendar_days()` call below.
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.FECHA = date_setting("Ldf:Fecha");
    t.DIAS_SAL_PRO = settlement::to_long(number_setting("Ldf:Dias_Sal_Pro"));
    t.DIAS_MINIMOS = settlement::to_long(number_setting("Ldf:Dias_Min"));
    t.DIAS_PAG = number_setting("Ldf:Dias_Pag", 100);
    t.VLR_PAG = number_setting("Ldf:Vlr_Pag", 100);
    t.TABLAANTG = setting("Ldf:TablaAntg", 4);
    t.PAGFECHCUMPL = setting("Ldf:PagFechCumpl", 4);
    t.TIPPRIM = setting("Ldf:TipPrim", 4);
    t.PAGFECHULPAG = setting("Ldf:PagFechUlPag", 20);
    // The class stays for the concepts that follow.
    if (!t.TABLAANTG.blank()) GLO.CLASE_ANTG = t.TABLAANTG.str();
    // A missing or non-positive number of salary days means one full year of the chosen calendar.
    // It also sets how far back `AUSENCIAS` looks, so it is fixed before that call.
    if (t.DIAS_SAL_PRO < 1) t.DIAS_SAL_PRO = calendar_days() ? 365 : 360;
    AUSENCIAS();
    t.TIPO_SAL = settlement::grouped_variable("Ldf:Tipo_SaL", 4);
    // With "N" or "H" the salary is not worked out here, and SlrLiq later takes whatever
    // LDV.SAL_PRO_CPT holds at that point.
    const std::string salary = up(t.TIPO_SAL.str());
    if (salary != "N" && salary != "H")
        SALARIO(t.TIPCLD.str(), LQE.F_RETIRO, t.DIAS_SAL_PRO, DiaAus, t.DEBUG);
    if (debugging())
        debug(" Dias A Pagar " + num_seniority_bonus(t.DIAS_PAG) + " Ldf:PagFechUlPag " +
              t.PAGFECHULPAG.clip() + " Ldf:Tipo_SaL " + t.TIPO_SAL.clip() + " SlrLiq$ " +
              num_seniority_bonus(SlrLiq));
    FchIni = t.FECHA;
    // Picks the start of the period being paid: "S" takes the seniority anniversary in the
    // retirement year, "A" the last anniversary reached, and anything else keeps the date from
    // Ldf:Fecha.
    const std::string start = up(t.PAGFECHULPAG.str());
    if (start == "S") {
        FchIni = anniversary(EMP.F_ANTIGUEDAD, rt::year_of(LQE.F_RETIRO));
    } else if (start == "A") {
        LQEF_Retiro = stored_retirement();
        FchIni = anniversary(EMP.F_ANTIGUEDAD, rt::year_of(LQEF_Retiro));
        if (debugging())
            debug(" FchIni$ " + trace_date(FchIni) + " Fecha Retiro " + trace_date(LQE.F_RETIRO) +
                  " Fecha Antiguedad " + trace_date(EMP.F_ANTIGUEDAD) + " tbd:TipCld " +
                  t.TIPCLD.str());
        // This year's anniversary has not been reached, so the period began a year earlier:
        // seniority from 10 May 2015 and retirement on 20 March 2024 give 10 May 2024 first, then
        // 10 May 2023.
        if (LQE.F_RETIRO < FchIni) {
            if (!calendar_days()) {
                // The day before this year's anniversary ends a year already paid.
                FchInia = FchIni - 1;
                // Commercial months end on day 30: an anniversary on 1 June gives 31 May, which
                // becomes 30 May before the comparison.
                if (rt::day_of(FchInia) > 30)
                    FchInia = rt::make_date(rt::month_of(FchInia), 30, rt::year_of(FchInia));
                if (debugging())
                    debug(" FchIni$ " + trace_date(FchIni) + " FchInia$ " + trace_date(FchInia) +
                          " LQEF_Retiro$ " + trace_date(LQEF_Retiro));
                // Retiring on 9 May with an anniversary on 10 May completes the year, so there is
                // no open period to pay and W_VALOR stays without a positive amount.
                if (FchInia == LQEF_Retiro) return;
            }
            FchIni = anniversary(EMP.F_ANTIGUEDAD, rt::year_of(LQEF_Retiro) - 1);
        }
    }
    if (debugging())
        debug(" FchIni$ FINAL  " + trace_date(FchIni) + " Fecha Retiro " +
              trace_date(LQE.F_RETIRO) + " Fecha Antiguedad " + trace_date(EMP.F_ANTIGUEDAD));
    // An Ldf:Fecha older than the employment would count days before the service began, so the
    // start is raised to the seniority date.
    if (FchIni < EMP.F_ANTIGUEDAD) FchIni = EMP.F_ANTIGUEDAD;
    DiaLab = span(FchIni, LQE.F_RETIRO);
    DiaAno = calendar_days() ? 365 : 360;
    if (debugging())
        debug(" Dias A Pagar " + num_seniority_bonus(t.DIAS_PAG) + " DIAS LABORADOS " +
              num_seniority_bonus(DiaLab) + " LDF:TipCld " + t.TIPCLD.str() + " Ldf:PagFechUlPag " +
              t.PAGFECHULPAG.clip() + " LQE:F_Retiro " + trace_date(LQE.F_RETIRO) + " FchIni$ " +
              trace_date(FchIni) + " Loc:DiaAus " + num_seniority_bonus(DIAAUS));
    // From here DiaLab is net of absences; both the minimum below and the proportional amounts use
    // the net figure.
    DiaLab -= DIAAUS;
    if (debugging())
        debug(" DIAS LABORADOS " + num_seniority_bonus(DiaLab) + " Ldf:Dias_Minimos " +
              num_seniority_bonus(t.DIAS_MINIMOS));
    // The minimum applies to every payment mode, since it comes before the choice. Exactly the
    // minimum is enough: with 90 required, 90 net days go on and 89 stop here.
    if (t.DIAS_MINIMOS > DiaLab) return;
    // Read after `SALARIO` and before the modes, which treat it as the salary of one day.
    SlrLiq = LDV.SAL_PRO_CPT;
    if (debugging())
        debug(" DIAS A PAGAR " + num_seniority_bonus(t.DIAS_PAG) + " DiaAno# " +
              num_seniority_bonus(DiaAno) + " DiaLab$ " + num_seniority_bonus(DiaLab) +
              " SlrLiq$ " + num_seniority_bonus(SlrLiq) + " tbd:Vlr_Pag " +
              num_seniority_bonus(t.VLR_PAG));
    // The four letters lead to the table modes. A blank or unknown value falls through to payment
    // in proportion to the days worked, by days if Ldf:Dias_Pag is positive and otherwise by the
    // fixed amount.
    const std::string mode = up(t.PAGFECHCUMPL.str());
    if (mode == "C") {
        by_age();
    } else if (mode == "S") {
        FECHA_CUMP();
    } else if (mode == "T") {
        by_fulfilment();
    } else if (mode == "L") {
        in_the_period();
    } else if (t.DIAS_PAG > 0) {
        // With 30 days per year, a 360-day year and 180 days worked, 30 / 360 * 180 gives 15 days;
        // at a daily salary of 100 the value is 1500. DIAS_PAG is a double, so the division keeps
        // its fraction.
        DIAS_PORC = t.DIAS_PAG / DiaAno * DiaLab;
        Salario = SlrLiq;
        W_VALOR = t.DIAS_PAG / DiaAno * DiaLab * SlrLiq;
    } else {
        // No days worked: no days, and a value of 0 writes no line.
        DIAS_PORC = DiaLab != 0 ? DiaAno / DiaLab : 0;
        // The fixed yearly amount takes the place of the salary: 1200 over 360 days with 180
        // worked pays 600.
        Salario = t.VLR_PAG;
        W_VALOR = t.VLR_PAG / DiaAno * DiaLab;
    }
    if (debugging())
        debug(" w_Valor " + num_seniority_bonus(W_VALOR) + " Dias_Porc$ " +
              num_seniority_bonus(DIAS_PORC) + " Salario$ " + num_seniority_bonus(Salario));
}

// Counts the absences of the window used for the average salary and stores them for the later
// steps. It needs DIAS_SAL_PRO and TIPCLD already completed by `LIQUIDA`.
void Ldf17::AUSENCIAS() {
    Grptbd& t = TBD;
    if (debugging()) debug(" ausencias Ldf:TipAu " + t.TIPAU.str());
    // The average's window, never before the seniority date.
    FCHINIAU = LQE.F_RETIRO - t.DIAS_SAL_PRO;
    // A commercial calendar steps back in 30-day months, so the plain subtraction above is
    // replaced; other calendar types keep it.
    if (rt::clip(t.TIPCLD.str()) == "C")
        FCHINIAU = O_FCHCOMERCIAL(LQE.F_RETIRO, t.DIAS_SAL_PRO, "-");
    if (FCHINIAU < EMP.F_ANTIGUEDAD) FCHINIAU = EMP.F_ANTIGUEDAD;
    const settlement::AbsenceDays d = settlement::absence_days(
        t.TIPAU.str(), FCHINIAU, t.FI_AU, t.FF_AU, t.AGRUP_CPT_AU.str(), t.APLICAAU.str(), t.DEBUG);
    // The counts serve different purposes: the total reduces the days worked, while the applied
    // one goes into the salary and the fulfilment percentage.
    DIAAUS = d.total;
    diasAuUlta = d.last_window;
    DiaAus = d.applied;
}

// Pays a table amount when the employee reaches a row's age between the first of the retirement
// month and the retirement date. The birth date takes the place that the seniority date has in the
// other modes.
void Ldf17::by_age() {
    F_cumpl = EMP.F_NACE;
    LQEF_Retiro = stored_retirement();
    // The month is that of the stored date: a buffer date of 1 July flagged as worked searches 1
    // to 30 June, not July.
    FbsqAntg = first_of_month(LQEF_Retiro);
    F_Fin = LQEF_Retiro;
    TBD.TIPO_CTL = settlement::grouped_variable("Ldf:Tipo_ctl", 19);
    if (debugging())
        debug(" Por fecha nacimiento " + TBD.PAGFECHCUMPL.clip() + " EMP:F_nace " +
              trace_date(EMP.F_NACE) + " LQEF_Retiro$ " + trace_date(LQEF_Retiro));
    if (debugging())
        debug(" Años Cumplimiento F_cumpl$ " + trace_date(F_cumpl) + " Ldf:TablaAntg " +
              TBD.TABLAANTG.clip() + " ldf:Tipo_ctl: " + TBD.TIPO_CTL.clip() +
              " Buscar del FbsqAntg$ " + trace_date(FbsqAntg) + " al F_Fin$: " + trace_date(F_Fin));
    // The lookup goes by dates, with zero passed for the years. A positive result means a row was
    // found and its value can be read from TAG.
    w_TAnt =
        settlement::to_long(O_TBTAG(TBD.TABLAANTG.str(), TBD.TIPO_CTL.str(), LQEF_Retiro, F_cumpl,
                                    F_cumpl, FbsqAntg, F_Fin, "0", 0, 0.0, TBD.DEBUG));
    if (debugging())
        debug(" despues de O_TBTag w_TAnt# " + num_seniority_bonus(w_TAnt) + " TAG:VAR_ANTG_01 " +
              num_seniority_bonus(TAG.VAR_ANTG_01));
    if (w_TAnt <= 0) {
        if (debugging())
            debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() +
                  " por No encontrado en Tabla antiguedad Politica LDF17 ");
        return;
    }
    // The row holds an amount of money in this mode, so it is not multiplied by the salary.
    W_VALOR = TAG.VAR_ANTG_01;
    if (debugging())
        debug(" Variable Tabla " + num_seniority_bonus(TAG.VAR_ANTG_01) + " w_Valor " +
              num_seniority_bonus(W_VALOR));
}

// Pays the table's days for the years completed at the anniversary in the retirement year. The
// years are measured to that anniversary and not to the retirement, so they come out the same
// whichever of the two falls first.
void Ldf17::FECHA_CUMP() {
    TBD.FECHCUMPL = anniversary(EMP.F_ANTIGUEDAD, rt::year_of(LQE.F_RETIRO));
    TBD.TIPPRIM = setting("Ldf:TipPrim", 4);
    if (debugging())
        debug(" Fecha de Cumplimiento " + trace_date(TBD.FECHCUMPL) + " GLO:Clase_AntG " +
              GLO.CLASE_ANTG.str() + " Fecha de RETIRO " + trace_date(LQE.F_RETIRO));
    // The class may come from an earlier concept, because `LIQUIDA` replaces it only when
    // Ldf:TablaAntg is filled. With no class there is no table to search.
    if (up(GLO.CLASE_ANTG.str()).empty()) return;
    Dias_T_T = span(EMP.F_ANTIGUEDAD, TBD.FECHCUMPL);
    // A commercial span of 1800 days gives 1800 / 360 = 5 years. The calendar divisor of 365.25
    // spreads the leap days: 10 May 2019 to 10 May 2024 is 1827 days, just over 5.
    AnoCum = Dias_T_T / (calendar_days() ? 365.25 : 360);
    if (debugging())
        debug(" tbd:TipPrim " + TBD.TIPPRIM.clip() + " Dias_T_T$ " + num_seniority_bonus(Dias_T_T) +
              " AnoCum$ " + num_seniority_bonus(AnoCum));
    // Only "TA" pays in this mode; other values leave W_VALOR as it was, and so no line is
    // written.
    if (up(TBD.TIPPRIM.str()) != "TA") return;
    // Here the row is searched by the number of years, with the dates left empty, the opposite of
    // the call in `by_age`.
    w_TAnt = settlement::to_long(
        O_TBTAG(GLO.CLASE_ANTG.str(), "I", {}, {}, {}, {}, {}, "0", 0, AnoCum, TBD.DEBUG));
    if (debugging())
        debug(" Tabla " + GLO.CLASE_ANTG.str() + " Variable " + num_seniority_bonus(w_TAnt));
    if (w_TAnt <= 0) {
        if (debugging())
            debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() +
                  " por No encontrado en Tabla LDF17 ");
        return;
    }
    // The row holds days of salary: 15 days at 100 a day pay 1500, and the same 15 is reported as
    // DIAS_PORC.
    W_VALOR = TAG.VAR_ANTG_01 * SlrLiq;
    if (debugging())
        debug(" Variable Tabla " + num_seniority_bonus(TAG.VAR_ANTG_01) + " Salario Dia " +
              num_seniority_bonus(SlrLiq) + " w_Valor " + num_seniority_bonus(W_VALOR));
    DIAS_PORC = TAG.VAR_ANTG_01;
}

// `VERPORCE` leaves the factor in Porc and `ANTIGUEDAD_` the row in TAG; the amount needs both, so
// neither call can be dropped or moved below it.
void Ldf17::by_fulfilment() {
    VERPORCE();
    ANTIGUEDAD_();
    if (w_TAnt <= 0) return;
    if (debugging())
        debug(" Porc$ " + num_seniority_bonus(Porc) + " TAG:Var_AntG_01 " +
              num_seniority_bonus(TAG.VAR_ANTG_01) + " SlrLiq$ " + num_seniority_bonus(SlrLiq));
    // A row of 30 days with Porc at 50 gives 30 / 100 * 50 = 15 days, and 1500 at a daily salary
    // of 100. Porc has no upper limit here, so 120 would give 36 days.
    DIAS_PORC = TAG.VAR_ANTG_01 / 100 * Porc;
    Salario = SlrLiq;
    W_VALOR = TAG.VAR_ANTG_01 / 100 * (SlrLiq * Porc);
    if (debugging())
        debug(" Dias_Porc$ " + num_seniority_bonus(DIAS_PORC) + " w_Valor " +
              num_seniority_bonus(W_VALOR) + " Porc$ " + num_seniority_bonus(Porc) +
              " TAG:Var_AntG_01 " + num_seniority_bonus(TAG.VAR_ANTG_01) + " SlrLiq$ " +
              num_seniority_bonus(SlrLiq));
}

// Pays the table's days when the payroll would have paid them in the retirement's period but has
// not. The checks run in turn: a grouping to search, an anniversary inside the period, nothing
// accumulated yet, and a table row.
void Ldf17::in_the_period() {
    valorAcu = 0;
    enFechasPeriodo = 1;
    // The search for earlier payments covers the whole calendar month, even for a fortnightly
    // payroll, so a payment in either fortnight blocks this one.
    fchIniAcu = first_of_month(LQE.F_RETIRO);
    fchFinAcu = rt::make_date(rt::month_of(LQE.F_RETIRO), O_LASTDAY(LQE.F_RETIRO),
                              rt::year_of(LQE.F_RETIRO));
    TBD.AGRUPCPTANT = up(setting("ldf:AgrupCptAnt", 20));
    if (debugging())
        debug(" ENTRA POR  ldf:PagFechCumpl " + TBD.PAGFECHCUMPL.clip() + " TNM:Hors_Por_Mes " +
              num_seniority_bonus(TNM.HORS_POR_MES) + " SlrLiq$ " + num_seniority_bonus(SlrLiq) +
              " fchIniAcu$ " + trace_date(fchIniAcu) + " fchFinAcu$ " + trace_date(fchFinAcu) +
              " ldf:AgrupCptAnt " + TBD.AGRUPCPTANT.clip() + " valorAcu$ " +
              num_seniority_bonus(valorAcu) + " enFechasPeriodo$ " +
              num_seniority_bonus(enFechasPeriodo));
    // Without the grouping there is no way to tell whether the payroll already paid the bonus, so
    // nothing is paid rather than risk paying twice.
    if (TBD.AGRUPCPTANT.blank()) {
        if (debugging())
            debug(" No liquidado por no configuracion agrupacion ldf:AgrupCptAnt exit. ");
        return;
    }
    VALIDA_FECHA_CUMPLE();
    if (enFechasPeriodo != 1) {
        if (debugging()) debug(" No liquidado fuera de rango fechas del periodo ");
        return;
    }
    // A positive total for the grouping in that month means the bonus has been paid already.
    valorAcu = O_SALPRO(TBD.AGRUPCPTANT.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                        EMP.CLASE_NOM.str(), fchIniAcu, fchFinAcu, 0);
    if (valorAcu > 0) {
        if (debugging())
            debug(" No liquidado por validacion de acumulados concepto " + TBC.CONCEPTO.clip() +
                  " fchIniAcu$ " + trace_date(fchIniAcu) + " fchFinAcu$ " + trace_date(fchFinAcu) +
                  " ldf:AgrupCptAnt " + TBD.AGRUPCPTANT.clip() + " valorAcu$ " +
                  num_seniority_bonus(valorAcu));
        return;
    }
    ANTIGUEDAD_();
    if (w_TAnt <= 0) return;
    Salario = SlrLiq;
    W_VALOR = SlrLiq * TAG.VAR_ANTG_01;
    if (debugging())
        debug(" TERMINA POR  ldf:PagFechCumpl " + TBD.PAGFECHCUMPL.clip() + " Salario$ " +
              num_seniority_bonus(Salario) + " TAG:VAR_ANTG_01 " +
              num_seniority_bonus(TAG.VAR_ANTG_01) + " w_Valor " + num_seniority_bonus(W_VALOR) +
              " valorAcu$ " + num_seniority_bonus(valorAcu));
}

// Sets Porc, the factor of `by_fulfilment`: "H" takes it from the liquidated grouping, "D" from
// the days served against the days required, and any other kind from the hours per month.
void Ldf17::VERPORCE() {
    TBD.TIPPORC = setting("Ldf:TipPorc", 4);
    const std::string kind = up(TBD.TIPPORC.str());
    if (kind == "H") {
        AGRUPACION_PAG();
    } else if (kind == "D") {
        TBD.TIPDIAS = setting("Ldf:TipDias", 4);
        TBD.DIASCUMP = settlement::to_long(number_setting("Ldf:DiasCump"));
        const std::string from = up(TBD.TIPDIAS.str());
        // "CFI" counts from the entry date's anniversary in the year before the retirement: entry
        // on 10 May 2018 and retirement in 2024 give 10 May 2023.
        if (from == "CFI") {
            TBD.FECHCUMPL = anniversary(EMP.F_INGRESO, rt::year_of(LQE.F_RETIRO) - 1);
        } else if (from == "F") {
            TBD.F_INICUMP = date_setting("Ldf:F_IniCump");
            TBD.FECHCUMPL = TBD.F_INICUMP;
            // Days before the seniority date do not count towards the fulfilment.
            if (TBD.FECHCUMPL < EMP.F_ANTIGUEDAD) TBD.FECHCUMPL = EMP.F_ANTIGUEDAD;
            if (debugging())
                debug(" --Por F Fin Ldf:F_IniCump " + trace_date(TBD.F_INICUMP) +
                      " Fecha Cumplimiento " + trace_date(TBD.FECHCUMPL) + " Fecha Antiguedad " +
                      trace_date(EMP.F_ANTIGUEDAD));
        }
        if (debugging())
            debug(" --Ldf:TipDias " + TBD.TIPDIAS.clip() + " Ldf:DiasCump " +
                  num_seniority_bonus(TBD.DIASCUMP) + " Ldf:F_IniCump " +
                  trace_date(TBD.F_INICUMP) + " Fecha Cumplimiento " + trace_date(TBD.FECHCUMPL) +
                  " EMP:F_INGRESO " + trace_date(EMP.F_INGRESO) + " DiaAus$ " +
                  num_seniority_bonus(DiaAus));
        diasump = span(TBD.FECHCUMPL, LQE.F_RETIRO);
        // With 200 days elapsed, 20 of absence and 360 required, (200 - 20) * 100 / 360 gives 50.
        // If the required days are zero, `divided` returns 0, and the bonus comes to nothing.
        Porc = divided((diasump - DiaAus) * 100, TBD.DIASCUMP, "dias de cumplimiento");
        if (debugging())
            debug(" --Porc$ " + num_seniority_bonus(Porc) + " Ldf:DiasCump " +
                  num_seniority_bonus(TBD.DIASCUMP) + " diasump$ " + num_seniority_bonus(diasump) +
                  " DiaAus$ " + num_seniority_bonus(DiaAus));
    } else {
        Porc = TNM.HORS_POR_MES;
    }
    if (debugging())
        debug(" --en VERpORCE Porc$ " + num_seniority_bonus(Porc) + " ldf:TipPorc " +
              TBD.TIPPORC.clip());
}

void Ldf17::AGRUPACION_PAG() {
    TBD.AGRUPPAGA = settlement::grouped_variable("Ldf:AgrupPaga", 20);
    // With no grouping Porc keeps its initial 0, which makes the bonus 0 and leaves the line
    // unwritten.
    if (TBD.AGRUPPAGA.blank()) return;
    // `BASELQD` has to run first: Porc is taken from the shared LDV.HRSLQD right after it.
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUPPAGA.str());
    Porc = LDV.HRSLQD;
    if (debugging())
        debug(" EN AGRUPACION_pAG Porc$ " + num_seniority_bonus(Porc) + " de ldf:AgrupPaga " +
              TBD.AGRUPPAGA.clip() + " ldf:TipPorc " + TBD.TIPPORC.clip());
}

// The table lookup shared by the fulfilment and in-period modes. It reports through w_TAnt and the
// TAG buffer; with a blank class it returns early and w_TAnt keeps its initial 0, which callers
// read as no row.
void Ldf17::ANTIGUEDAD_() {
    if (up(GLO.CLASE_ANTG.str()).empty()) return;
    TBD.PORFINGRESO = setting("Ldf:PorFIngreso", 4);
    TBD.REVFCHCUMPLE = up(setting("ldf:RevFchCumple", 1));
    F_TABLA = up(TBD.PORFINGRESO.str()) == "S" ? EMP.F_INGRESO : EMP.F_ANTIGUEDAD;
    LQEF_Retiro = LQE.F_RETIRO;
    // With "S" the seniority is measured at the anniversary instead of the retirement: a start of
    // 20 May 2014 and a retirement on 5 May 2024 count as ten years, not nine. The year comes from
    // the stored date, so a buffer date of 1 January flagged as worked uses the previous year's
    // anniversary.
    if (TBD.REVFCHCUMPLE.str() == "S") {
        LQEF_Retiro = anniversary(F_TABLA, rt::year_of(stored_retirement()));
        if (debugging())
            debug(" Fecha Retiro " + trace_date(LQEF_Retiro) + " F_TABLA$ " + trace_date(F_TABLA));
    }
    if (debugging())
        debug(" -- antes de O_TBANTG de GLO:Clase_AntG " + GLO.CLASE_ANTG.str() + " al " +
              trace_date(LQEF_Retiro) + " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) +
              " F_TABLA$ " + trace_date(F_TABLA));
    // DiaAno, set in `LIQUIDA`, gives the length of the year, so this must not be called before
    // it.
    w_TAnt = O_TBANTG(LQEF_Retiro, F_TABLA, DiaAno);
    if (debugging())
        debug(" despues de O_TBANTG w_TAnt# " + num_seniority_bonus(w_TAnt) + " glo:Clase_Antg " +
              GLO.CLASE_ANTG.str());
    // This branch only traces; stopping the payment is left to the callers, which test w_TAnt
    // themselves.
    if (w_TAnt <= 0) {
        if (debugging())
            debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() +
                  " por No encontrado en Tabla LDF17 ");
    }
}

// Clears enFechasPeriodo when the seniority anniversary falls outside the payroll period of the
// retirement. It does not set the flag back to 1, so the caller must do that first.
void Ldf17::VALIDA_FECHA_CUMPLE() {
    // Ranges from 0 to 30: a retirement on the 1st gives 0, which the tests below place in the
    // first fortnight of that same month.
    const long diaRetiro = rt::day_of(LQE.F_RETIRO) - 1;
    const double diasNom = TNM.DIAS_P;
    long limiteInferior = 1;
    long limiteSuperior = 31;
    if (debugging())
        debug(" INICIA VALIDA_FECHA_CUMPLE diaRetiro$ " +
              num_seniority_bonus(static_cast<double>(diaRetiro)) + " diasNom$ " +
              num_seniority_bonus(diasNom) + " limiteInferior$ " +
              num_seniority_bonus(static_cast<double>(limiteInferior)) + " limiteSuperior$ " +
              num_seniority_bonus(static_cast<double>(limiteSuperior)) + " enFechasPeriodo$ " +
              num_seniority_bonus(enFechasPeriodo));
    // A fortnightly payroll: the fortnight of the day before the retirement.
    if (diasNom == 15) {
        // Retirement on the 16th gives 15 and keeps limits 1 to 15; on the 17th it gives 16 and
        // the limits become 16 to 31. Other payrolls keep 1 to 31, so the month alone decides for
        // them.
        if (diaRetiro > 15) limiteInferior = 16;
        if (diaRetiro < 16) limiteSuperior = 15;
    }
    // Months are compared without their years, since an anniversary returns every year; how many
    // years have passed is left to the table lookup.
    if (rt::month_of(EMP.F_ANTIGUEDAD) != rt::month_of(LQE.F_RETIRO)) enFechasPeriodo = 0;
    const long day = rt::day_of(EMP.F_ANTIGUEDAD);
    if (day < limiteInferior || day > limiteSuperior) enFechasPeriodo = 0;
    if (debugging())
        debug(" TERMINA VALIDA_FECHA_CUMPLE diaRetiro$ " +
              num_seniority_bonus(static_cast<double>(diaRetiro)) + " limiteInferior$ " +
              num_seniority_bonus(static_cast<double>(limiteInferior)) + " limiteSuperior$ " +
              num_seniority_bonus(static_cast<double>(limiteSuperior)) + " enFechasPeriodo$ " +
              num_seniority_bonus(enFechasPeriodo));
}

}  // namespace

// A new object for each call starts the working fields from zero, so amounts and lookup results of
// an earlier concept cannot leak in. The global buffers and GLO.CLASE_ANTG do carry over.
void LDF17() {
    Ldf17 policy;
    policy.run();
}
