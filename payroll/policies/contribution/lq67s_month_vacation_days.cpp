// The vacation of the month by the concept's "IndVac": the employee's vacation records that
// overlap the period, the vacation days inside it by calendar or commercial counting and
// their value (the hourly salary, the average of the vacation grouping or the variable
// salary of the period they were paid in), the vacation paid in the month, and for the
// self-assessment ways the vacation vector, its days and the base of the month before.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/contribution/lq67s_text.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace contribution {

using lq67s_text::as_date;
using lq67s_text::date;
using lq67s_text::num;
using lq67s_text::up;

namespace {

// Value or hours of a grouping for the current employee, depending on the second argument: the
// callers pass 0 for the value and 1 for the hours.
double grouping_in_period(std::string_view grouping, std::uint8_t hours) {
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
}

}  // namespace

// Chooses by the concept's mode how the vacation is counted and valued; the result is left in
// w_Dias and VVac. Neither is reset here, so a mode that returns early leaves them as they were.
void Lq67s::BUSCARVACMES() {
    // Blanked so that the VA modes can tell, after their search, whether a period of payment was
    // found.
    LOC.ANOPRDVAC = "";
    LOC.MESPRDVAC = "";
    LOC.PRDPRDVAC = "";
    LOC.F_SAL_R = GLO.F_SAL_R.day_number();
    const std::string mode = up(TBC.INDVAC.str());
    const bool no_grouping = TBC.AGRUP_CPT_VC.blank();
    if (debugging())
        debug(" --Inicia BuscarVacMes TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (debugging())
        debug(" IndVac " + TBC.INDVAC.clip() + " Tbc:Agrup_Cpt_VC " + TBC.AGRUP_CPT_VC.clip());
    // The days of the vacation in the run's dates, and their value.
    const auto standard_count = [&] {
        // The run's dates are a starting point: TOMARVACMES replaces them when it accepts a
        // record, and POR_PER then limits them to the period.
        FchSalVac = GLO.F_SAL_R.day_number();
        FchRegVac = GLO.F_REG_R.day_number();
        TOMARVACMES();
        POR_PER();
    };
    if (mode == "N") return;
    if (mode == "P") {
        // This mode values the days by the average of the grouping, so without one there is
        // nothing to do.
        if (!no_grouping) standard_count();
        return;
    }
    if (mode == "H" || mode == "HC" || mode == "HP" || mode == "HM" || mode == "HV") {
        TOMAHRSMLQ();
        return;
    }
    // These two value the days at the hourly salary and so need no grouping, unlike "P" and the
    // default at the end.
    if (mode == "HB" || mode == "V") {
        standard_count();
        return;
    }
    if (mode == "HA") {
        TOMAHRSBASEMLQ();
        return;
    }
    if (mode == "AMA" || mode == "AMAM" || mode == "AMA_M") {
        BUSCARIBCAMA_ANTERIOR();
        return;
    }
    if (mode == "VA" || mode == "VA1") {
        // The days of the period at the variable salary of the period they were paid in.
        TOMARVACMESA();
        const std::string paid_in =
            LOC.ANOPRDVAC.clip() + LOC.MESPRDVAC.clip() + LOC.PRDPRDVAC.clip();
        // Without a period of payment there is no salary to take, and neither the days nor the
        // value are touched.
        if (paid_in.empty()) return;
        if (debugging())
            debug(" FchSalVac$ " + date(FchSalVac) + " FchRegVac$ " + date(FchRegVac) +
                  " GLO:F_I " + date(GLO.F_I) + " GLO:F_F " + date(GLO.F_F));
        // FchRegVac becomes the last vacation day inside the period. In a period ending on the
        // 30th, a return on the 16th gives the 15th, and a return on the 5th of the next month
        // gives the 30th.
        if (GLO.F_F.day_number() < FchRegVac || FchRegVac <= 0)
            FchRegVac = GLO.F_F.day_number();
        else
            FchRegVac -= 1;  // the last vacation day, not the return
        // A vacation begun before the period counts from its first day.
        if (GLO.F_I.day_number() > FchSalVac) FchSalVac = GLO.F_I.day_number();
        // A last vacation day on the 30th of a 31-day month pays the 31st too.
        if (up(TBC.PAGAVACDIA31.str()) == "S" && rt::day_of(as_date(FchRegVac)) == 30 &&
            O_LASTDAY(as_date(FchRegVac)) == 31) {
            FchRegVac += 1;
            LOC.DIA31 = 1;
        }
        if (mode == "VA1") {
            // Both ends count, since the return was already moved to the last vacation day: from
            // the 5th to the 14th are 10 days.
            w_Dias = FchRegVac - FchSalVac + 1;
            if (debugging())
                debug(" Por VA1 FchSalVac$ " + date(FchSalVac) + " FchRegVac$ " + date(FchRegVac) +
                      " w_Dias$ " + num(w_Dias));
        }
        if (debugging())
            debug(" FchSalVac$ " + date(FchSalVac) + " FchRegVac$ " + date(FchRegVac) +
                  " PERIODO DE PAGO " + paid_in + " tbc:PagaVacDia31 " + TBC.PAGAVACDIA31.clip() +
                  " LOC:DIA31 " + num(LOC.DIA31));
        // Called last because the dates, LOC.DIA31 and, for "VA1", the days must already be
        // settled.
        BASE_VAC();
        return;
    }
    if (mode == "VV") {
        if (no_grouping) return;
        FchSalVac = GLO.F_SAL_R.day_number();
        FchRegVac = GLO.F_REG_R.day_number();
        if (debugging())
            debug("  Por VV GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_I " + date(GLO.F_I) +
                  " GLO:F_Reg_R " + date(GLO.F_REG_R));
        // A leave after the period's first day is counted from the vacation records; one on that
        // day or before goes to the movement below.
        if (GLO.F_I < GLO.F_SAL_R) {
            TOMARVACMES();
            POR_PER();
            if (debugging())
                debug("    Por VV Dias de Vacaciones " + num(w_Dias) + " VVac$ " + num(VVac));
            return;
        }
        // Begun earlier and paid late: the days and value of the period's movement.
        wHrsVac = grouping_in_period(TBC.AGRUP_CPT_VC.str(), 1);
        // Hours into days: 80 hours at 8 a day and a factor of 1 are 10 days. With no hours w_Dias
        // keeps its earlier value, while the value is still read below.
        if (wHrsVac > 0) w_Dias = ratio(wHrsVac, TNM.HRS_DIA * Fact, "horas del dia por factor");
        wVlrVacMlq = grouping_in_period(TBC.AGRUP_CPT_VC.str(), 0);
        VVac = wVlrVacMlq;
        if (debugging())
            debug("    Por VV Atrazadas Dias de Vacaciones " + num(w_Dias) + " VVac$ " + num(VVac));
        return;
    }
    if (!no_grouping) standard_count();
}

// Reads the employee's vacations, keeps those that touch the period in LOCQVAC and leaves the
// dates for POR_PER in FchSalVac and FchRegVac. The leave is the earliest one accepted; the return
// and the period of payment are those of the last record accepted.
void Lq67s::TOMARVACMES() {
    if (debugging())
        debug(" --Inicia TomarVacMes TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC) +
              " loc:F_Sal_R " + date(LOC.F_SAL_R));
    const bool without_state_3 = up(TBC.SALFIJO.str()) == "RSV";
    LOC.INDPER = "";
    // Stands for "no leave found yet"; the check after the loop relies on the same number.
    double earliest = 999999;
    double leave_for_later = 0;
    bool found = false;
    LOCQVAC.free();
    rt::OpenedHere vac(VAC);
    // The order by year and number decides which record is the last one, and so whose return date
    // and period of payment remain.
    LOC.FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY VAC.ANO,VAC.CNS";
    if (!VAC.send_sql(LOC.FILTRADO)) {
        // The failure is reported and the method ends with LOCQVAC empty and the caller's dates
        // still in place.
        RUVAK::stop_named(
            "el aporte no se liquidó: no se pudieron leer sus vacaciones: " + rt::error_text(),
            rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (VAC.next()) {
        if (debugging())
            debug("   1-.CICLO TomarVacMes  VAC:Estado " + VAC.ESTADO.clip() + " vac:empleado " +
                  VAC.EMPLEADO.clip());
        const std::string state = VAC.ESTADO.clip();
        // A text comparison, so a blank state is skipped as well as those below "1".
        if (state < "1") continue;
        // With "RSV" the records in state 3 do not count; if that leaves none, the dates are
        // cleared after the loop.
        if (without_state_3 && state == "3") continue;
        if (debugging())
            debug("   2-.CICLO TomarVacMes VAC:F_Reg_R " + date(VAC.F_REG_R) + " GLO:F_I " +
                  date(GLO.F_I) + " VAC:TIPO_PAG " + VAC.TIPO_PAG.clip() + " VAC:F_Sal_R " +
                  date(VAC.F_SAL_R) + " GLO:F_Sal_R " + date(GLO.F_SAL_R) + " GLO:F_F " +
                  date(GLO.F_F));
        // When the run has a leave date of its own, that date and not the record's is compared
        // with the period's end.
        const bool starts_by_then =
            GLO.F_SAL_R.day_number() > 0 ? GLO.F_F >= GLO.F_SAL_R : GLO.F_F >= VAC.F_SAL_R;
        // A return before the period's first day is out; a return on that very day is still
        // accepted.
        if (!starts_by_then || VAC.F_REG_R < GLO.F_I) continue;
        found = true;
        if (earliest >= VAC.F_SAL_R.day_number()) {
            FchSalVac = VAC.F_SAL_R.day_number();
            earliest = FchSalVac;
        }
        // The leave date handed on in LOC.F_SAL_R: the earliest one, or the first of the return
        // month when the last record is split.
        leave_for_later = earliest;
        FchRegVac = VAC.F_REG_R.day_number();
        LOC.ANOPRDVAC = VAC.ANOP.str();
        LOC.MESPRDVAC = VAC.MESP.str();
        LOC.PRDPRDVAC = VAC.PRDP.str();
        // Marks a vacation tied to a payroll period. POR_PER reads it to choose between the run's
        // own dates and the months around the leave.
        if (!VAC.INDPER.blank() || !(VAC.ANOP.clip() + VAC.MESP.clip() + VAC.PRDP.clip()).empty())
            LOC.INDPER = "1";
        // A vacation paid by month goes in two entries: to the end of the leave month and
        // from the first of the return month.
        const bool split = GLO.F_I < VAC.F_REG_R && up(VAC.TIPO_PAG.str()) == "S";
        // The entry is the queue's buffer itself, so it is emptied before the record is copied in;
        // otherwise fields of the entry before would stay in it.
        LocqvacEntry& e = LOCQVAC.buffer;
        e = LocqvacEntry{};
        static_cast<VacRecord&>(e) = VAC.record();
        if (split) {
            // A leave on 20 June with a return on 11 July gives one entry from 20 to 30 June and
            // another from 1 to 11 July.
            DayF = O_LASTDAY(VAC.F_SAL_R);
            e.F_REG_R = rt::make_date(rt::month_of(VAC.F_SAL_R), static_cast<long>(DayF),
                                      rt::year_of(VAC.F_SAL_R));
        }
        LOCQVAC.add();
        if (split) {
            // Built again from the record, because the first entry had its return date changed.
            e = LocqvacEntry{};
            static_cast<VacRecord&>(e) = VAC.record();
            e.F_SAL_R = rt::make_date(rt::month_of(VAC.F_REG_R), 1, rt::year_of(VAC.F_REG_R));
            leave_for_later = e.F_SAL_R.day_number();
            LOCQVAC.add();
        }
    }
    // A zero return date makes POR_PER stop at its overlap test, so nothing is counted. Without
    // "RSV" the dates set by the caller remain.
    if (without_state_3 && earliest == 999999) {
        FchSalVac = 0;
        FchRegVac = 0;
    }
    if (found) LOC.F_SAL_R = static_cast<std::int32_t>(leave_for_later);
    if (debugging())
        debug(" FIN TomarVacMes FECHAS DE SALIDA " + date(FchSalVac) + " REGRESO " +
              date(FchRegVac) + " loc:F_Sal_R " + date(LOC.F_SAL_R) + " PERIODO DE PAGO " +
              LOC.ANOPRDVAC.clip() + LOC.MESPRDVAC.clip() + LOC.PRDPRDVAC.clip() + " LOC:INDPER " +
              LOC.INDPER.clip() + " salfijo " + TBC.SALFIJO.clip() + " RECORDS(LOCQVAC) " +
              num(static_cast<double>(LOCQVAC.records())));
}

// Counts in w_Dias the vacation days inside the period and has them valued. TOMARVACMES must run
// before, since the dates and LOC.INDPER come from it.
void Lq67s::POR_PER() {
    if (debugging())
        debug(" --Inicia Por_per TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (debugging())
        debug("en Por_per Fecha Salida Vacaciones  " + date(FchSalVac) +
              " Fecha Regreso Vacaciones " + date(FchRegVac) + " Fecha Inicial GLO:F_I " +
              date(GLO.F_I) + " Fecha Final   GLO:F_F " + date(GLO.F_F) + " LOC:INDPER " +
              LOC.INDPER.clip());
    const double f_i = GLO.F_I.day_number();
    const double f_f = GLO.F_F.day_number();
    // Vacation and period do not meet: w_Dias and VVac stay as they were.
    if (f_i > FchRegVac || f_f < FchSalVac) return;
    Finiacu = GLO.F_INICIAL.day_number();
    Ffinacu = GLO.F_FINAL.day_number();
    // A vacation not paid in a payroll period is averaged from the month before its leave.
    if (LOC.INDPER.blank() || GLO.W_VAC == 3) {
        const rt::Date leave = as_date(FchSalVac);
        // The range runs from the first of the month before the leave to the end of the leave
        // month: a leave on 10 January 2024 gives 1 December 2023 to 31 January 2024.
        long m = rt::month_of(leave) - 1;
        long y = rt::year_of(leave);
        if (m == 0) {
            m = 12;
            y -= 1;
        }
        Finiacu = rt::make_date(m, 1, y).day_number();
        Ffinacu =
            rt::make_date(rt::month_of(leave), O_LASTDAY(leave), rt::year_of(leave)).day_number();
    }
    counted_leave = FchSalVac;
    // The return day is not a vacation day. In a period from 1 to 30 June, a leave on 20 May with
    // a return on 11 June is counted from 1 to 10 June, 10 days.
    counted_return = FchRegVac - 1;
    if (f_f < counted_return) counted_return = f_f;
    if (f_i > counted_leave) counted_leave = f_i;
    const std::string calendar = NOM.CALENDARIO.str();
    // Commercial counting applies as soon as either the payroll or the system variable says "C";
    // real days are counted when neither does.
    if (calendar != "C" && VSY.S_SYS_11.str() != "C") {
        w_Dias = counted_return - counted_leave + 1;
    } else {
        const rt::Date a = as_date(counted_leave);
        const rt::Date b = as_date(counted_return);
        // The days between two dates leave one end out, so one is added to match the calendar
        // count above, which includes both.
        w_Dias = static_cast<double>(commercial_days_between(b, a, false) + 1);
    }
    if (debugging())
        debug("    Dias de Vacaciones Por Per " + num(w_Dias) + " Fecha Salida Vacaciones  " +
              date(counted_leave) + " Fecha Regreso Vacaciones " + date(counted_return));
    if (debugging())
        debug("    FECHAS DE ACUMLADOS DEL Finiacu$ " + date(Finiacu) + " AL Ffinacu$ " +
              date(Ffinacu));
    // Emptied before the valuation so that the amounts of a vacation handled earlier do not
    // remain.
    wVLRVac = 0;
    wHrsVac = 0;
    VALORICEDIASVAC();
}

// Gives VVac its value by mode: the hourly salary for "HB" and "V", the average of the grouping
// for the rest. It needs w_Dias from POR_PER and does nothing without days.
void Lq67s::VALORICEDIASVAC() {
    if (debugging())
        debug(" --Inicia ValoriceDiasVac TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (w_Dias <= 0) return;
    const std::string mode = up(TBC.INDVAC.str());
    // For example, 10 days of 8 hours at 10,000 an hour with a factor of 1 are worth 800,000.
    const double at_hourly_salary = GLO.W_SALH_ACT * TNM.HRS_DIA * w_Dias * Fact;
    if (mode == "HB") {
        VVac = at_hourly_salary;
        BASE_VAC();
    } else if (mode == "V") {
        // Ends here, so the adjustment of days by TBC.RSTDIASVAC does not reach this mode.
        VVac = at_hourly_salary;
        return;
    } else if (mode == "AMA" || mode == "AMAM" || mode == "AMA_M") {
        // These modes take only the days from here; CALCULAIBC values them by the contribution
        // base.
        return;
    } else {
        VACACIONALPROM();
    }
    // What follows changes only the days; VVac was worked out before and is not recalculated.
    if (TBC.RSTDIASVAC.clip() != "S") return;
    // The days of the period the vacation does not cover are taken off.
    const double first = GLO.F_INICIAL.day_number();
    const double last = GLO.F_FINAL.day_number();
    if (FchSalVac >= first && FchSalVac <= last) {
        const double off = last - FchSalVac + 1;
        w_Dias -= off;
        if (debugging())
            debug("Dias a restar Por Salida " + num(off) + " Fecha Final  " + date(GLO.F_FINAL) +
                  " Fecha Salida " + date(FchSalVac));
    }
    if (FchRegVac >= first && FchRegVac <= last) {
        const double off = FchRegVac - first;
        w_Dias -= off;
        if (debugging())
            debug("Dias a restar Por Regreso " + num(off) + " Fecha Regreso  " + date(FchRegVac) +
                  " Fecha Inicial  " + date(GLO.F_INICIAL));
    }
    // A leave and a return inside the same period are both subtracted, which can take the count
    // below zero.
    if (w_Dias <= 0) w_Dias = 0;
    if (debugging())
        debug("Dias de Vacaciones " + num(w_Dias) + " Fecha Salida Vacaciones  " +
              date(counted_leave) + " Fecha Regreso Vacaciones " + date(counted_return));
}

// Values the days at the average hour of the grouping: its value divided by its hours, times the
// hours of a day and the days. The period's own movement is tried first and the accumulated values
// after it.
void Lq67s::VACACIONALPROM() {
    if (debugging())
        debug(" --Inicia VacacionAlProm TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    const std::string grouping = TBC.AGRUP_CPT_VC.str();
    const auto alias = [&](std::uint8_t kind) {
        // BASELQALIAS takes its input from these two fields and its result is read from
        // WBaseLqAlias, so each call has to set both again.
        LOC.AGRBASEALIAS = grouping;
        LOC.TIPOALIAS = kind;
        BASELQALIAS();
        return WBaseLqAlias;
    };
    const auto alias_accumulated = [&](std::uint8_t kind) {
        LOC.AGRBASEALIAS = grouping;
        LOC.TIPOALIAS = kind;
        SALPROALIAS();
        return WSalproAlias;
    };
    // Value and hours each add the grouping's own amount and that of its alias, so that the two
    // parts of the average cover the same concepts.
    wVLRVac = grouping_in_period(grouping, 0) + alias(0);
    wHrsVac = grouping_in_period(grouping, 1) + alias(1);
    // Nothing in the period: the accumulated values from the month before the leave.
    if (wVLRVac <= 0 || wHrsVac <= 0) {
        // The range was set by POR_PER: the run's period, or the months around the leave when the
        // vacation was not paid in one.
        const rt::Date from = as_date(Finiacu);
        const rt::Date to = as_date(Ffinacu);
        // Value and hours are replaced together even if only one was missing, so the average does
        // not mix two ranges of dates.
        wVLRVac = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                           from, to, 0) +
                  alias_accumulated(0);
        wHrsVac = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                           from, to, 1) +
                  alias_accumulated(1);
        if (debugging())
            debug(" en VacacionAlProm Valor Acumulado de Vacaciones " + num(wVLRVac) +
                  " Horas Acumulado de Vacaciones " + num(wHrsVac) + " entre Fecha " +
                  date(Finiacu) + " y la Fecha  " + date(Ffinacu));
    }
    // 1,600,000 over 160 hours is 10,000 an hour, and 10 days of 8 hours give 800,000. Without
    // hours there is no division and VVac keeps the value it had.
    if (wHrsVac > 0) VVac = wVLRVac / wHrsVac * TNM.HRS_DIA * w_Dias * Fact;
    if (debugging())
        debug("Valor de Vacaciones " + num(VVac) + " Dias Vacaciones " + num(w_Dias) + " salfijo " +
              TBC.SALFIJO.clip() + " LOC:VlrCmpltoVac " + num(LOC.VLRCMPLTOVAC));
    if (up(TBC.SALFIJO.str()) != "RSV") return;
    // The complement already paid with the vacation is not counted again.
    if (VVac > 0) VVac -= LOC.VLRCMPLTOVAC;
    // With "RSV" only an amount is passed on: the days go to zero, and a value below zero after
    // the complement is taken off becomes zero.
    w_Dias = 0;
    if (VVac <= 0) VVac = 0;
    if (debugging())
        debug("DESPUES DE RSV VVac$ " + num(VVac) + " Dias Vacaciones " + num(w_Dias) +
              " salfijo " + TBC.SALFIJO.clip() + " LOC:VlrCmpltoVac " + num(LOC.VLRCMPLTOVAC));
}

// Counts the vacation paid in the month with TOMARVACMES and POR_PER when the concept asks for it.
// It can also fill the run's own vacation dates, which later steps such as CALCULAIBC read.
void Lq67s::PAGVACMES() {
    if (debugging())
        debug(" --Inicia PagVacMes TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    // Without the "S" mark w_Dias keeps what the movement gave before.
    if (up(TBC.PAGVACMES.str()) != "S") return;
    FchSalVac = GLO.F_SAL_R.day_number();
    FchRegVac = GLO.F_REG_R.day_number();
    if (debugging())
        debug("    En PagVacMes Fecha Salida Vacaciones  " + date(FchSalVac) +
              " Fecha Regreso Vacaciones " + date(FchRegVac) + " GLO:F_Sal_R " + date(GLO.F_SAL_R) +
              " GLO:F_Reg_R " + date(GLO.F_REG_R) + " w_Dias$ " + num(w_Dias));
    TOMARVACMES();
    POR_PER();
    // The run's vacation dates, when it has none, from the vacation found.
    if (GLO.F_SAL_R.day_number() <= 0) GLO.F_SAL_R = as_date(FchSalVac);
    if (GLO.F_REG_R.day_number() <= 0) GLO.F_REG_R = as_date(FchRegVac);
    if (debugging())
        debug("    Fin PagVacMes Fecha Salida Vacaciones  " + date(FchSalVac) +
              " Fecha Regreso Vacaciones " + date(FchRegVac) + " Fecha Inicial " + date(GLO.F_I) +
              " Fecha Final   " + date(GLO.F_F) + " GLO:F_Sal_R " + date(GLO.F_SAL_R) +
              " GLO:F_Reg_R " + date(GLO.F_REG_R) + " w_Dias$ " + num(w_Dias));
}

void Lq67s::CERARVECTOR() {
    if (debugging())
        debug(" --Inicia CERARVECTOR TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    // The vector is shared through RUVAK::MOD, so the days of a vacation treated earlier would
    // otherwise still be there.
    for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) d = GloqvacDay{};
}

// Gets the vacation days, from the day vector or, with "N", from the month's movement. It then
// loads the affiliation and passes to REVISAR_VAC or CALCULAIBC for the value.
void Lq67s::BUSCARIBCAMA_ANTERIOR() {
    const std::string way = up(TBC.BSCVAC_VECT.str());
    const std::string mode = up(TBC.INDVAC.str());
    if (debugging())
        debug(" --Inicia BUSCARIBCAMA_ANTERIOR TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num(GLO.W_VAC));
    if (debugging())
        debug(" Inicio BUSCARIBCAMA_ANTERIOR " + TBC.INDVAC.clip() + " GLO:F_Sal_R " +
              date(GLO.F_SAL_R) + " BscVac_vect " + TBC.BSCVAC_VECT.clip());
    // CREA_IBC takes W_DIASA off the days worked and adds W_BasSalAnt to the base, so amounts of
    // an earlier run through here must not remain.
    w_DiasL = 0;
    W_DIASA = 0;
    W_BasSalAnt = 0;
    W_VlrApeIbcMesA = 0;
    if (way != "N") {
        LOCQVAC.free();
        CERARVECTOR();
        auto& ranges = GLO.GLOQVAC;
        if (debugging())
            debug("     GLO:W_VAC " + num(GLO.W_VAC) + " GLO:F_SAL_R " + date(GLO.F_SAL_R) +
                  " GLO:F_REG_R " + date(GLO.F_REG_R) + " RECORDS(GLOQVAC) " +
                  num(static_cast<double>(ranges.records())));
        // These ways go to MOVER_VAC_VECT even when the run has ranges of its own; the others go
        // there when GLO.W_VAC is 0 or 3.
        const bool from_table = way == "T" || way == "H" || way == "C" || way == "A";
        if (!from_table && GLO.W_VAC != 0 && GLO.W_VAC != 3) {
            // The run's vacation ranges, and the first one's days.
            for (long i = 1; i <= ranges.records(); ++i) {
                if (!ranges.get(i)) continue;
                GLOQVAC_n = static_cast<std::int32_t>(i);
                if (debugging())
                    debug("    iNICIA CREACION DEL VECTOR POR 9 GLO:W_VAC " + num(GLO.W_VAC) +
                          " GLOQVAC# " + num(GLOQVAC_n));
                LOCQVAC.buffer = LocqvacEntry{};
                // Only the vacation record part of the range is copied, into an entry emptied just
                // before.
                static_cast<VacRecord&>(LOCQVAC.buffer) =
                    static_cast<const VacRecord&>(ranges.buffer);
                LOCQVAC.add();
                // All the ranges enter LOCQVAC, but only the first one fills the VAC record and
                // the day vector.
                if (i != 1) continue;
                static_cast<VacRecord&>(VAC) = static_cast<const VacRecord&>(ranges.buffer);
                for (std::size_t k = 0; k < RUVAK::MOD.VECTORFECHA.size(); ++k) {
                    // The index runs over the shared vector, so a range's FECHAS must have at
                    // least as many days.
                    RUVAK::MOD.VECTORFECHA[k] = ranges.buffer.FECHAS[k];
                    if (TBC.DEBUG == 2) {
                        const GloqvacDay& d = ranges.buffer.FECHAS[k];
                        if (debugging())
                            debug("    GLOQVAC:Fecha[VEFC#] " + date(d.FECHA) +
                                  " GLOQVAC:Normal[VEFC#] " + d.NORMAL.clip() +
                                  " GLOQVAC:VACACIONES[VEFC#] " + d.VACACIONES.clip() + " VEFC# " +
                                  num(static_cast<double>(k + 1)) + " WVAC[VEFC#] " +
                                  d.WVAC.clip() + " GLOQVAC:TIPO_PAG " +
                                  ranges.buffer.TIPO_PAG.clip());
                    }
                }
            }
        } else {
            MOVER_VAC_VECT();
        }
        CONTAR_VFEC();
    } else {
        // The days from the month's movement, then the vacation paid in the month.
        TOMAHRSMLQ();
        // Set aside because PAGVACMES can write its own count into w_Dias.
        w_DiasL = w_Dias;
        PAGVACMES();
        w_DiasMES = w_Dias;
        if (mode != "AMAM" && up(TBC.PAGVACMES.str()) != "S" && w_DiasL > 0) w_Dias = w_DiasL;
    }
    if (debugging())
        debug("   --**w_DiasL$ " + num(w_DiasL) + " w_DiasMES$ " + num(w_DiasMES) + " w_Dias$ " +
              num(w_Dias) + " IndVac " + TBC.INDVAC.clip() + " PagVacMes " + TBC.PAGVACMES.clip() +
              " RECORDS(LOCQVAC) " + num(static_cast<double>(LOCQVAC.records())) +
              " RevisaVacInd " + TBC.REVISAVACIND.clip() + " BscVac_vect " +
              TBC.BSCVAC_VECT.clip() + " GLO:FSalRealO " + date(FSALREALO));
    // Without days there is no base to look for, and LOC.SAL_ANT and LOC.DIAS_ANT keep their
    // earlier values.
    if (w_Dias <= 0) return;
    W_DIASVA = 0;
    // The employee's affiliation to the concept's service.
    rt::OpenedHere ese(ESE);
    ESE.clear();
    // The two fields that identify the affiliation are set after the record is cleared, so nothing
    // of another employee enters the search.
    ESE.EMPLEADO = EMP.EMPLEADO.str();
    ESE.SERVICIO = RUVAK::MOD.QESE.buffer.SERVICIO.clip();
    // Without the affiliation nothing is valued: CALCULAIBC reads its branch and its integral
    // salary mark from this record.
    if (!ESE.get(ESE.ESELLAVE2)) return;
    if (way == "C" || way == "A" || TBC.REVISAVACIND.clip() == "S") {
        REVISAR_VAC();
    } else {
        // Set before the call because CALCULAIBC takes its deciding date from FSalReal when
        // TBC.CAMBIAFECHAIBC is "R".
        FSalReal = FSALREALO;
        CALCULAIBC();
    }
    // Left in LOC for later steps; CREA_IBC takes this salary in place of W_BasSalAnt for an
    // integral salary when the two differ and this one is positive.
    LOC.SAL_ANT = W_BasSalAnt;
    LOC.DIAS_ANT = W_DIASA;
}

}  // namespace contribution
