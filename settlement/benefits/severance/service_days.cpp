// The days severance is paid on: the start of the severance period and of the salary
// average, the service days (months of 30 days, calendar days or hours worked), the 31st,
// the absences taken off, a construction worker's days and the days of pay per year.
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/seniority.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/benefits/severance/ldf01.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace severance {

namespace {
std::string num(double v) {
    return rt::num_text(v);
}
// Setting codes compared through this match whatever their case or padding.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
}  // namespace

// Works in two passes. The first picks the window of the salary average and lets CAL_DIAS turn it
// into TBD.DIAS_SAL_PRO; the second sets F_Ini again for the service period and counts Dias_T_T.
// AUSENCIAS, the search for earlier payments and SALARIO read what is left here, so this runs
// before them. A window code other than U, F or D keeps the days of the setting.
void Ldf01::CALCULARFECHAINI() {
    if (debugging()) debug("INICIO calcularfechaini  LDF:MnjDiaSalpro " + TBD.MNJDIASALPRO.str());
    const std::string window = up(TBD.MNJDIASALPRO.str());
    if (window == "U") {
        F_Ini = TBD.FULTCONS + 1;
        CAL_DIAS();
    } else if (window == "F") {
        // The average may start on its own date while service still runs from the last
        // consolidation. CAL_DIAS therefore has to run while F_Ini holds the average's start, and
        // F_Ini is moved back to the day after the consolidation afterwards.
        if (TBD.F_INIACU.day_number() <= 0) TBD.F_INIACU = TBD.FULTCONS + 1;
        F_Ini = TBD.F_INIACU;
        CAL_DIAS();
        F_Ini = TBD.FULTCONS + 1;
    } else if (window == "D") {
        // Counts the configured days back from the retirement. CAL_DIAS then recounts from the
        // resulting start, so an employee whose seniority is shorter than the window gets an
        // average over the days really served.
        F_Ini = LQEF_RETIRO - TBD.DIAS_SAL_PRO;
        if (up(TBD.TIPCLD.str()) == "C")
            F_Ini = O_FCHCOMERCIAL(LQEF_RETIRO, TBD.DIAS_SAL_PRO, "-") - 1;
        if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
        CAL_DIAS();
    }
    // A frozen seniority date.
    if (EMP.F_ANTIGUEDAD < TBD.F_CONGL) EMP.F_ANTIGUEDAD = TBD.F_CONGL;
    // The seniority date was raised to the frozen date after the average's window was set, so the
    // freeze affects the service counts below but not that window. run() puts the employee's own
    // date back at the end.
    TBD.MNJDIAS_T = setting("Ldf:MnjDiaS_T", 20);
    if (up(TBD.MNJDIAS_T.str()) == "SALPRO") {
        Dias_T_T = TBD.DIAS_SAL_PRO;
        if (debugging())
            debug(" Diastrabajado para Empleado " + EMP.EMPLEADO.clip() + " Dias_T_T$ " +
                  num(Dias_T_T) + " iguales Ldf:Dias_Sal_Pro " + num(TBD.DIAS_SAL_PRO));
    } else if (EMPLEY50 == 1) {
        // Under annual consolidation service starts again the day after the last consolidation, or
        // at the seniority date for someone who joined later.
        F_Ini = TBD.FULTCONS + 1;
        if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
        CALDIAST();
        // The service days stay within the average's days unless asked otherwise.
        if (TBD.CLDPROM.str() == TBD.TIPCLD.str() && up(TBD.CALDIAST.str()) != "HT" &&
            up(TBD.MNJDIASALPRO.str()) != "F" && rt::clip(TBD.RESPDIAST.str()) != "S" &&
            Dias_T_T > TBD.DIAS_SAL_PRO) {
            // The cap needs both counts in the same calendar, or the comparison would mix units.
            // With 300 average days, 330 service days become 300; hours worked ("HT"), window "F"
            // or an "S" in RESPDIAST leave the 330.
            Dias_T_T = TBD.DIAS_SAL_PRO;
        }
    } else {
        // Retroactive regime: the whole seniority counts, and no 31st is added because CALDIAST is
        // not used.
        F_Ini = EMP.F_ANTIGUEDAD;
        Dias_T_T = days_between(F_Ini, LQEF_RETIRO);
    }
    // The full seniority is kept apart from Dias_T_T under both regimes, since PORTABLANTG splits
    // it into years and a remainder.
    Diastotales = days_between(EMP.F_ANTIGUEDAD, LQEF_RETIRO);
    if (debugging())
        debug(" fin calcularfechaini Empleado " + EMP.EMPLEADO.clip() + " Fecha Antiguedad " +
              trace_date(EMP.F_ANTIGUEDAD) + " Dias_T_T$ " + num(Dias_T_T) + " Fecha Inicial " +
              trace_date(F_Ini) + " Fecha Retiro " + trace_date(LQEF_RETIRO) + " Tbd:FultCons " +
              trace_date(TBD.FULTCONS) + " Tbd:caldiasT " + TBD.CALDIAST.str() + " Diastotales$ " +
              num(Diastotales));
}

// Replaces TBD.DIAS_SAL_PRO with the days from F_Ini to the retirement, in the average's own
// calendar (CLDPROM), which may differ from the service calendar (TIPCLD). F_Ini is first raised
// to the seniority date and stays raised for the caller.
void Ldf01::CAL_DIAS() {
    if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
    if (debugging())
        debug(" INICIA CAL_DIAS lDF:CldProm " + TBD.CLDPROM.str() + " " + trace_date(LQEF_RETIRO) +
              " " + trace_date(F_Ini));
    if (up(TBD.CLDPROM.str()) == "J") {
        TBD.DIAS_SAL_PRO = LQEF_RETIRO - F_Ini;
    } else {
        // DIA31 tests the count just stored here, so it has to come after it. DIA31_ also stays
        // set for CALDIAST and the interest days, which add the same day to their own counts.
        TBD.DIAS_SAL_PRO = commercial_days_between(LQEF_RETIRO, F_Ini, false);
        DIA31();
        TBD.DIAS_SAL_PRO += settlement::to_long(DIA31_);
    }
    if (debugging())
        debug(" FIN CAL_DIAS Empleado " + EMP.EMPLEADO.clip() + " Dias por Ano " + num(TBD.DIAINT) +
              " Tipo Calendario " + TBD.TIPCLD.str() + " Dias Promedio " + num(TBD.DIAS_SAL_PRO) +
              " lqeF_Retiro$ " + trace_date(lqeF_Retiro) + " Fecha inicial Acu " +
              trace_date(F_Ini) + " loc:lqeF_retiro " + trace_date(LQEF_RETIRO) +
              " fecha ultimo consol " + trace_date(TBD.FULTCONS) + " DIA31$ " + num(DIA31_));
}

// Yields one extra day when the last day counted is a 31st, which months of 30 days would lose. A
// period already at 360 days or more gets none, so the extra day cannot lengthen a full commercial
// year.
void Ldf01::DIA31() {
    DIA31_ = 0;
    if (up(TBD.INDIA31.str()) != "S") return;
    rt::Date d = LQEF_RETIRO;
    // With a retirement on 1 February and F_RET_INCL at "S", the day tested is 31 January and
    // DIA31_ becomes 1.
    if (retirement_day_worked()) d = d - 1;
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Tbd:InDia31 " + TBD.INDIA31.str() +
              " loc:lqeF_retiro " + trace_date(d) + " Tbd:Dias_Sal_Pro " + num(TBD.DIAS_SAL_PRO));
    if (rt::day_of(d) == 31 && TBD.DIAS_SAL_PRO < 360) {
        DIA31_ = 1;
        if (debugging())
            debug(" DAY(loc:lqeF_retiro) " + num(static_cast<double>(rt::day_of(d))) + " DIA31$ " +
                  num(1));
    }
}

// Fills Dias_T_T from hours or from dates, then adds the 31st found earlier. F_Ini must already
// hold the start of the service period, as both ways read it.
void Ldf01::CALDIAST() {
    if (debugging())
        debug(" iNICIO caldiasT Tbd:caldiasT " + TBD.CALDIAST.str() + " LDV:Dias_P_C" +
              num(LDV.DIAS_P_C) + " Tbd:FultCons " + trace_date(TBD.FULTCONS) + " Dias_T_T$ " +
              num(Dias_T_T));
    if (up(TBD.CALDIAST.str()) == "HT") {
        LDV.CALCTIEMP_SERV = 1;
        PORHRSTRAB();
    } else {
        NORMAL_();
    }
    Dias_T_T += DIA31_;
    if (debugging())
        debug(" FIN caldiasT Tbd:caldiasT " + TBD.CALDIAST.str() + " Dias_T_T$ " + num(Dias_T_T));
}

void Ldf01::NORMAL_() {
    Dias_T_T = days_between(F_Ini, LQEF_RETIRO);
    if (debugging())
        debug(" Por Normal_ Ldf:TipCld " + TBD.TIPCLD.str() + " Dias_T_T$ " + num(Dias_T_T) +
              " loc:lqeF_retiro " + trace_date(LQEF_RETIRO) + " F_Ini$ " + trace_date(F_Ini) +
              " LDV:Dias_P_C " + num(LDV.DIAS_P_C));
}

// Converts hours worked into days: the hours O_SALPRO gives from F_Ini to the retirement, plus
// those of LDV.HRSLQD, over the hours of a day. Without a grouping code it leaves Dias_T_T as it
// was, which is 0 from LIQUIDAR.
void Ldf01::PORHRSTRAB() {
    TBD.AGRUPHRSTTL = settlement::grouped_variable("Ldf:AgrupHrsTTL", 4);
    if (TBD.AGRUPHRSTTL.blank()) return;
    // The setting holds hundredths of an hour, so 800 means 8 hours a day. Zero or less falls back
    // to the hours of the payroll type.
    TBD.DIVHRSTTL =
        rt::round_to(number_of(settlement::grouped_variable("Ldf:DivHrsTTL", 20)) / 100, 1e-12);
    if (TBD.DIVHRSTTL <= 0) TBD.DIVHRSTTL = TNM.HRS_DIA;
    HrsTrab = O_SALPRO(TBD.AGRUPHRSTTL.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), F_Ini, LQEF_RETIRO, 1);
    if (debugging())
        debug(" ACU HrsTrab$ " + num(HrsTrab) + " Tbd:AgrupHrsTTL " + TBD.AGRUPHRSTTL.clip() +
              " F_Ini$ " + trace_date(F_Ini) + " loc:lqeF_retiro " + trace_date(LQEF_RETIRO));
    // LDV.HRSLQD is read after BASELQD has run for the same grouping; the order of these two lines
    // matters.
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUPHRSTTL.str());
    HrsTrab += LDV.HRSLQD;
    if (debugging())
        debug(" LQE HrsTrab$ " + num(HrsTrab) + " LDV:HrsLQD " + num(LDV.HRSLQD) + " " +
              TBD.AGRUPHRSTTL.clip() + " " + trace_date(F_Ini) + " " + trace_date(LQEF_RETIRO));
    if (debugging()) debug(" ANTES Dias_T_T$ " + num(Dias_T_T));
    // Hours per day of 0 (no payroll type) count no days rather than infinitely many.
    Dias_T_T = divided(HrsTrab, TBD.DIVHRSTTL, "horas por dia");
    if (debugging())
        debug(" DESPUES Dias_T_T$ " + num(Dias_T_T) + " Tbd:Dias_Sal_Pro " + num(TBD.DIAS_SAL_PRO));
    // 1840 hours at 8 a day give 230 days. When no hours are found the dates decide instead, and
    // LDV.TIEMP_SERV is then not written.
    if (Dias_T_T <= 0) {
        NORMAL_();
    } else {
        LDV.TIEMP_SERV = Dias_T_T;
        if (debugging()) debug(" Ldv:Tiemp_serv " + num(LDV.TIEMP_SERV));
    }
}

// Measures absences over two periods: DIAAUS from FI_AU to FF_AU, and diasAuUlta over the last
// DIASAUS days before the retirement. DiaAus is the one taken off the service days, chosen by
// APLICAAU. Needs F_Ini and DIAS_SAL_PRO from CALCULARFECHAINI. With no absence type set all three
// stay 0.
void Ldf01::AUSENCIAS() {
    DIAAUS = 0;
    DiaAus = 0;
    diasAuUlta = 0;
    if (!rt::clip(TBD.TIPAU.str()).empty()) {
        // The recent period is as long as the salary average unless the concept sets its own
        // length.
        DIASAUS = TBD.DIAS_SAL_PRO;
        if (TBD.DIASAUS > 0) DIASAUS = TBD.DIASAUS;
        FFINAUS = LQE.F_RETIRO;
        if (retirement_day_worked()) FFINAUS = FFINAUS - 1;
        // The + 1 makes both ends count: ending on day 1000 with 360 days, the period starts on
        // day 641. The commercial calendar replaces this start with its own.
        FCHINIAU = FFINAUS - DIASAUS + 1;
        if (up(TBD.TIPCLD.str()) == "C") FCHINIAU = O_FCHCOMERCIAL(FFINAUS, DIASAUS, "-");
        if (FCHINIAU < EMP.F_ANTIGUEDAD) {
            if (debugging())
                debug(" Fecha Ini " + trace_date(FCHINIAU) + " menos DIAS calcular AUSENCIAs " +
                      num(DIASAUS) + " Fecha por Antiguedad " + trace_date(EMP.F_ANTIGUEDAD) +
                      " Fecha Fin " + trace_date(FFINAUS));
            FCHINIAU = EMP.F_ANTIGUEDAD;
        }
        // Dates left unset default to the service period; a start before the seniority date is
        // moved up to it, so absences of an earlier employment are not taken off.
        if (TBD.FI_AU.day_number() <= 0) TBD.FI_AU = F_Ini;
        if (TBD.FI_AU < EMP.F_ANTIGUEDAD) TBD.FI_AU = EMP.F_ANTIGUEDAD;
        if (TBD.FF_AU.day_number() <= 0) TBD.FF_AU = FFINAUS;
        DIAAUS = O_REVAPE(TBD.TIPAU.str(), TBD.FI_AU, TBD.FF_AU, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Totales " + num(DIAAUS) + " Del " + trace_date(TBD.FI_AU) +
                  " al " + trace_date(TBD.FF_AU) + " LDF:Agrup_Cpt_Au " + TBD.AGRUP_CPT_AU.clip());
        diasAuUlta =
            O_REVAPE(TBD.TIPAU.str(), FCHINIAU, FFINAUS, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Ultimo Ano " + num(diasAuUlta) + " Del " +
                  trace_date(FCHINIAU) + " al " + trace_date(FFINAUS) + " LDF:Agrup_Cpt_Au " +
                  TBD.AGRUP_CPT_AU.clip());
        // Any other code leaves DiaAus at 0: the absences are measured and published but not
        // discounted.
        const std::string which = up(TBD.APLICAAU.str());
        if (which == "A") {
            DiaAus = diasAuUlta;
        } else if (which == "T") {
            DiaAus = DIAAUS;
        }
        if (debugging())
            debug(" Tbd:APlicaAU " + TBD.APLICAAU.str() + " DiaAus$ " + num(DiaAus) +
                  " diasAuUlta$ " + num(diasAuUlta) + " Loc:DiaAus " + num(DIAAUS));
    }
    // Written even when no absence type is set, so zeros replace whatever an earlier concept or
    // employee left in the shared module.
    ZELOT::MOD.AUSEUA = diasAuUlta;
    ZELOT::MOD.AUSETTL = DIAAUS;
}

// Gives a construction worker other days of pay by overwriting TBD.DIAS_PAG. It must run after the
// absences are taken off Dias_T_T and before DIASAPAGAR copies DIAS_PAG. Each missing or
// non-positive setting ends it with DIAS_PAG unchanged.
void Ldf01::CONSTRUCCION_() {
    TBD.N_VAR_CONS =
        static_cast<std::uint8_t>(settlement::to_long(number_of(setting("ldf:N_Var_Cons", 20))));
    if (TBD.N_VAR_CONS == 0) return;
    const double construction = LEERVRBTRB(TBD.N_VAR_CONS);
    if (construction <= 0) return;
    TBD.DIAS_MIN_CONS = settlement::to_long(number_of(setting("ldf:Dias_Min_Cons", 20)));
    if (debugging())
        debug(" Tbd:Dias_Minimos " + num(TBD.DIAS_MINIMOS) + " Tbd:Dias_Min_Cons " +
              num(TBD.DIAS_MIN_CONS));
    if (TBD.DIAS_MIN_CONS <= 0) return;
    // Whole days, unlike Ldf:Dias_Pag, which is held in hundredths.
    TBD.DIAS_PAG_CONS = settlement::to_long(number_of(setting("ldf:Dias_Pag_Cons", 20)));
    if (TBD.DIAS_PAG_CONS <= 0) return;
    const std::string line =
        " No Variable de Construccion " + num(TBD.N_VAR_CONS) + " Variable de Construccion " +
        num(construction) + " Dias Minimos de Construccion " + num(TBD.DIAS_MINIMOS) +
        " Dias PAGO de Construccion " + num(TBD.DIAS_PAG_CONS) + " Dias_T_T$ " + num(Dias_T_T);
    if (debugging()) debug(line);
    // With a minimum of 30 and 38 days of pay, 90 service days give 38; 29 service days keep the
    // ordinary figure.
    if (Dias_T_T >= TBD.DIAS_MIN_CONS) {
        TBD.DIAS_PAG = TBD.DIAS_PAG_CONS;
        if (debugging()) debug(line + " Tbd:DIas_Pag " + num(TBD.DIAS_PAG));
    }
}

// Sets DIAS_M, the days of pay earned per DIACES days of service. It comes from the seniority
// table with "T"; otherwise from DIAS_PAG or the employee's own variable, with 30 as the default.
void Ldf01::DIASAPAGAR() {
    DIAS_M = TBD.DIAS_PAG;
    if (debugging())
        debug(" inicia DIASAPAGAR ldf:TpDiasPag " + TBD.TPDIASPAG.str() + " DIAS_M$ " +
              num(DIAS_M) + " LQD:MANUAL_ " + LQD.MANUAL_.str());
    if (up(TBD.TPDIASPAG.str()) == "T") {
        PORTABLANTG();
        return;
    }
    PARACONSTRUCCION();
    if (DIAS_M <= 0) DIAS_M = 30;
}

// Takes the days of pay from the employee's variable number N_VAR_TRAB, provided it is positive
// and below the service days: 45 applies to 200 days of service but not to 40.
void Ldf01::PARACONSTRUCCION() {
    if (TBD.N_VAR_TRAB < 1) return;
    const double work_days = LEERVRBTRB(static_cast<std::uint8_t>(TBD.N_VAR_TRAB));
    if (work_days > 0 && work_days < Dias_T_T) DIAS_M = work_days;
}

void Ldf01::PORTABLANTG() {
    // The days of pay are then the whole severance: the service days over themselves.
    TBD.DIACES = settlement::to_long(Dias_T_T);
    if (TBD.DIASANO <= 0) TBD.DIASANO = 360;
    // With 800 days of seniority and a year of 360, years is 2 and rest is 80. If the table gives
    // 30 at 720 days and 5 at 80, DIAS_M is 30 * 2 + 5 = 65.
    const double years = std::floor(Diastotales / TBD.DIASANO);
    const double rest = std::fmod(Diastotales, TBD.DIASANO);
    const std::string table = TBD.TABLA_ANT.clip();
    if (years > 0) {
        const double whole_days = years * TBD.DIASANO;
        // The table is searched by a date key, so the number of days is passed as a date with that
        // day number.
        const double found =
            O_TBTAG(table, "D", rt::Date::from_day_number(settlement::to_long(whole_days)), {}, {},
                    {}, {}, "", 0, 0, TBD.DEBUG);
        if (found == 0) {
            trace_line(" Dias de Antiguedad No Ubicados en Tabla " + table + " NrodiasAntg$ " +
                       num(whole_days));
        }
        DIAS_M = TAG.VAR_ANTG_01 * years;
        if (debugging())
            debug(" Dias de Antiguedad Tabla " + table + " NrodiasAntg$ " + num(whole_days) +
                  " TAG:Var_Antg_01 " + num(TAG.VAR_ANTG_01) + " DIAS_M$ " + num(DIAS_M) +
                  " Ano_Antg$ " + num(years) + " Diastotales$ " + num(Diastotales) + " Residuo$ " +
                  num(rest));
    }
    if (rest > 0) {
        const double found =
            O_TBTAG(table, "D", rt::Date::from_day_number(settlement::to_long(rest)), {}, {}, {},
                    {}, "", 0, 0, TBD.DEBUG);
        // The remainder's figure is added once, not per year, and only if its row was found, since
        // TAG would otherwise still hold the row of the whole years.
        if (found != 0) {
            DIAS_M += TAG.VAR_ANTG_01;
            if (debugging())
                debug(" Dias de Antiguedad Tabla " + table + " NrodiasAntg$ " +
                      num(years * TBD.DIASANO) + " Residuo$ " + num(rest) + " DIAS_M$ " +
                      num(DIAS_M));
        } else {
            trace_line(" Dias de Antiguedad No Ubicados en Tabla " + table + " Residuo$ " +
                       num(rest));
        }
    }
}

}  // namespace severance
