// The vacation days valued at the variable salary of the payroll period in which the
// vacation was paid: the employee's vacations that overlap the month (first leave, last
// return and payment period), the variable salary and its hours of that period (the current
// movement, or the accumulated history of an earlier period), the value of the days, and the
// vacation figures handed to the vacation-return cap.
#include <string>

#include "common/basis.h"
#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/run_findings.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace contribution {

namespace {

std::string up_lq67s_vacation_base(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_vacation_base(double v) {
    return rt::num_text(v);
}

std::string date_lq67s_vacation_base(double day_number) {
    return rt::format_date(rt::Date::from_day_number(static_cast<std::int32_t>(day_number)), "D6.");
}

TabCEntry& entry_lq67s_vacation_base() {
    return GLO.TAB_C.buffer;
}

// Reads a period of the payroll into CPR's buffer; cleared when there is none.
void read_period(std::string_view type, std::string_view payroll_class, std::string_view year,
                 std::string_view month, std::string_view period) {
    // Clearing first keeps fields of the period read before out of this one.
    CPR.clear();
    CPR.TIPO_NOM = type;
    CPR.CLASE_NOM = payroll_class;
    CPR.ANO = year;
    CPR.MES = month;
    CPR.PERIODO = period;
    // A failed read would otherwise leave the key parts just written, and the buffer would look
    // like a loaded period.
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
}

}  // namespace

// Prepares what BASE_VAC needs: the leave and return dates and the payment period in LOC. The rows
// come by year and sequence, not by date, so the earliest leave is found by comparison, while the
// return and the payment period are those of the last overlapping row.
void Lq67s::TOMARVACMESA() {
    if (debugging())
        debug(" --Inicia TomarVacMesA TBC:Concepto " + entry_lq67s_vacation_base().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_vacation_base(GLO.W_VAC));
    // Several vacations in the period: the run's dates.
    if (GLO.W_VAC == 9) {
        FchSalVac = GLO.F_SAL_R.day_number();
        FchRegVac = GLO.F_REG_R.day_number();
        return;
    }
    // A start above ordinary day numbers lets the first overlapping record set the earliest leave.
    double earliest = 999999;
    // If no record overlaps the month, both dates stay 0.
    FchSalVac = 0;
    FchRegVac = 0;
    rt::OpenedHere vac(VAC);
    LOC.FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY VAC.ANO,VAC.CNS";
    if (!VAC.send_sql(LOC.FILTRADO)) {
        // A failed query must not pass for an employee without vacations, so the employee's
        // contribution is reported as not liquidated.
        RUVAK::stop_named(
            "el aporte no se liquidó: no se pudieron leer sus vacaciones: " + rt::error_text(),
            rt::error_text() + " " + rt::driver_message());
        return;
    }
    while (VAC.next()) {
        // Only taken vacations that overlap the month.
        const std::string state = VAC.ESTADO.clip();
        // The state is compared as text, so a blank or "0" falls below "1" and is passed over. For
        // a month from the 1st to the 30th, a return on the 1st is outside, since the return day
        // is no longer vacation, while a leave on the 30th is inside.
        if (state < "1" || VAC.F_REG_R <= GLO.F_I || VAC.F_SAL_R > GLO.F_F) continue;
        if (earliest >= VAC.F_SAL_R.day_number()) {
            FchSalVac = VAC.F_SAL_R.day_number();
            earliest = FchSalVac;
        }
        FchRegVac = VAC.F_REG_R.day_number();
        LOC.ANOPRDVAC = VAC.ANOP.str();
        LOC.MESPRDVAC = VAC.MESP.str();
        LOC.PRDPRDVAC = VAC.PRDP.str();
    }
    if (debugging())
        debug(" FECHAS DE SALIDA " + date_lq67s_vacation_base(FchSalVac) + " REGRESO " +
              date_lq67s_vacation_base(FchRegVac) + " PERIODO DE PAGO " + LOC.ANOPRDVAC.clip() +
              LOC.MESPRDVAC.clip() + LOC.PRDPRDVAC.clip());
}

// Values the vacation days in three steps: find the period in which the vacation was paid, take
// that period's variable salary and hours, and let BASE_VAC_CALCULE turn them into VVac. It relies
// on the payment period left in LOC by TOMARVACMESA and on w_Dias being set. CPR's buffer is
// borrowed on the way and reloaded with the current period at the end.
void Lq67s::BASE_VAC() {
    if (debugging())
        debug(" --Inicia BASE_VAC TBC:Concepto " + entry_lq67s_vacation_base().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_vacation_base(GLO.W_VAC) + " VVac$ " + num_lq67s_vacation_base(VVac) +
              " w_Dias$ " + num_lq67s_vacation_base(w_Dias));
    // Zeroed before the early return, so a concept without grouping does not keep the previous
    // salary and hours.
    LOC.SALVARIABLE = 0;
    LOC.SALHRSVARIA = 0;
    TBC.AGRUP_CPT_BH =
        VARCPTGEN(entry_lq67s_vacation_base().CONCEPTO.str(), "Ag", "Ag", "Agrup_Cpt_BH");
    const std::string paid_in = LOC.ANOPRDVAC.clip() + LOC.MESPRDVAC.clip() + LOC.PRDPRDVAC.clip();
    // Without a grouping or a payment period there is nothing to value; VVac keeps its value and
    // CPR has not been touched yet.
    if (TBC.AGRUP_CPT_BH.blank() || paid_in.empty()) return;
    const std::string grouping = TBC.AGRUP_CPT_BH.clip();
    rt::OpenedHere cpr(CPR);
    read_period(EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), LOC.ANOPRDVAC.str(), LOC.MESPRDVAC.str(),
                LOC.PRDPRDVAC.str());
    // The dates are copied out because they delimit the history read below and do not depend on
    // CPR's buffer afterwards.
    LOC.FINICPR = CPR.F_INI.day_number();
    LOC.FFINCPR = CPR.F_FIN.day_number();
    const std::string found = CPR.ANO.clip() + CPR.MES.clip() + CPR.PERIODO.clip();
    if (debugging())
        debug(" PERIODO " + found + " PERIODO DE PAGO " + paid_in + " NOMINA " +
              CPR.TIPO_NOM.clip() + CPR.CLASE_NOM.clip() + " NOMINA DEL EMPLEADO " +
              EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip() + " LOC:FINICPR " +
              date_lq67s_vacation_base(LOC.FINICPR) + " LOC:FFINCPR " +
              date_lq67s_vacation_base(LOC.FFINCPR));
    if (found != GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()) {
        // Paid in an earlier period: its accumulated history.
        const rt::Date from = rt::Date::from_day_number(static_cast<std::int32_t>(LOC.FINICPR));
        const rt::Date to = rt::Date::from_day_number(LOC.FFINCPR);
        // The last argument selects the result: 0 for the amount, 1 for the hours. Both calls must
        // use the same grouping and dates, or the day value would mix two periods.
        LOC.SALVARIABLE = O_SALPROLQ(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), from, to, 0);
        LOC.SALHRSVARIA = O_SALPROLQ(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), from, to, 1);
        if (debugging())
            debug(" POR O_SALPROLQ LOC:SalVariable " + num_lq67s_vacation_base(LOC.SALVARIABLE) +
                  " LOC:SalHRSVaria " + num_lq67s_vacation_base(LOC.SALHRSVARIA) +
                  " TBC:Agrup_CPT_BH " + grouping + " LOC:FINICPR " +
                  date_lq67s_vacation_base(LOC.FINICPR) + " LOC:FFINCPR " +
                  date_lq67s_vacation_base(LOC.FFINCPR));
    } else {
        // The current period is still in movement, so both figures come from there, with the same
        // 0 for amount and 1 for hours.
        LOC.SALVARIABLE = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        LOC.SALHRSVARIA = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        if (debugging())
            debug(" POR O_BaseLQ LOC:SalVariable " + num_lq67s_vacation_base(LOC.SALVARIABLE) +
                  " LOC:SalHRSVaria " + num_lq67s_vacation_base(LOC.SALHRSVARIA) +
                  " TBC:Agrup_CPT_BH " + grouping);
    }
    // A negative total counts as none, and BASE_VAC_CALCULE then returns without changing VVac.
    if (LOC.SALVARIABLE <= 0) LOC.SALVARIABLE = 0;
    if (LOC.SALHRSVARIA <= 0) LOC.SALHRSVARIA = 0;
    BASE_VAC_CALCULE();
    // The rest of the run finds the current period in CPR's buffer.
    read_period(GLO.TIPO_NOM.str(), GLO.CLASE_NOM.str(), GLO.ANO.str(), GLO.MES.str(),
                GLO.PRD.str());
}

// The variable salary is divided by the days its hours represent and multiplied by the vacation
// days. With 600,000 for 240 hours, 8 hours a day and Fact 1, there are 30 days at 20,000 each, so
// 15 vacation days give a VVac of 300,000. Missing salary or hours leave VVac as it was.
void Lq67s::BASE_VAC_CALCULE() {
    if (LOC.SALVARIABLE <= 0 || LOC.SALHRSVARIA <= 0) return;
    DiasTotales = ratio(LOC.SALHRSVARIA, TNM.HRS_DIA, "horas por dia") * Fact;
    // Guards the division below; a zero Fact would also end here.
    if (DiasTotales <= 0) return;
    // Must run before the next line, which adds the sumdia it sets.
    FEBREROVAC();
    // The return day is not a vacation day, so no 1 is added: leave on the 10th and return on the
    // 25th are 15 days.
    w_DiasTotal = FchRegVac - FchSalVac + sumdia;
    if (debugging())
        debug(" BASE_VAC_CALCULE LOC:SalVariable " + num_lq67s_vacation_base(LOC.SALVARIABLE) +
              " LOC:SalHRSVaria " + num_lq67s_vacation_base(LOC.SALHRSVARIA) + " diastotales$ " +
              num_lq67s_vacation_base(DiasTotales) + " Fact$ " + num_lq67s_vacation_base(Fact) +
              " FchRegVac$ " + date_lq67s_vacation_base(FchRegVac) + " FchSalVac$ " +
              date_lq67s_vacation_base(FchSalVac) + " sumdia# " + num_lq67s_vacation_base(sumdia) +
              " w_DiasTotal$ " + num_lq67s_vacation_base(w_DiasTotal));
    // The variable salary of a day, for the vacation days.
    VVac = LOC.SALVARIABLE / DiasTotales * w_Dias;
    // The variable salary and DiasTotales are positive by now, so this catches a zero or negative
    // w_Dias.
    if (VVac <= 0) VVac = 0;
    if (debugging())
        debug(" VVac$ " + num_lq67s_vacation_base(VVac) + " w_Dias$ " +
              num_lq67s_vacation_base(w_Dias));
}

// Sets in sumdia the days that bring February to the 30 of the commercial calendar: 2 when it has
// 28 days, 1 when it has 29. Other months, other calendars, periods ending before the last day and
// vacations ending before it give 0. It needs FchRegVac already loaded.
void Lq67s::FEBREROVAC() {
    if (debugging())
        debug(" --Inicia FEBREROVAC TBC:Concepto " + entry_lq67s_vacation_base().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_vacation_base(GLO.W_VAC));
    // Reset before the return below, so the adjustment of an earlier call does not reach another
    // month.
    sumdia = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_FINAL));
    if (debugging())
        debug(" FEBREROVAC, GLO:F_FINAL " + date_lq67s_vacation_base(GLO.F_FINAL.day_number()) +
              " GLO:F_F " + date_lq67s_vacation_base(GLO.F_F.day_number()) + " Mes# " +
              num_lq67s_vacation_base(Mes) + " Nom:Calendario " + NOM.CALENDARIO.clip());
    if (up_lq67s_vacation_base(NOM.CALENDARIO.str()) != "C" || Mes != 2) return;
    DayF = O_LASTDAY(GLO.F_FINAL);
    const rt::Date last = rt::make_date(2, static_cast<long>(DayF), rt::year_of(GLO.F_FINAL));
    // The return is compared with this date by "at or after", so a return on February's last day
    // itself also adds the days.
    FEB = last.day_number();
    if (debugging())
        debug(" FEBREROVAC, GLO:F_FINAL " + date_lq67s_vacation_base(GLO.F_FINAL.day_number()) +
              " FEB$ " + date_lq67s_vacation_base(FEB) + " FchRegVac$ " +
              date_lq67s_vacation_base(FchRegVac) + " FEB$ " + date_lq67s_vacation_base(FEB) +
              " DayF$ " + num_lq67s_vacation_base(DayF));
    // A period ending on February's last day, with the return after it.
    if (static_cast<double>(rt::day_of(GLO.F_FINAL)) >= DayF && FchRegVac >= FEB)
        sumdia = static_cast<std::int32_t>(30 - DayF);
}

// Hands the full vacation value and days to the cap through LOC, then may shorten w_Dias for modes
// "S" and "F". In other modes w_Dias stays whole.
void Lq67s::VERIFICAVACMESSGT() {
    if (debugging())
        debug(" --Inicia verificavacmessgt TBC:Concepto " +
              entry_lq67s_vacation_base().CONCEPTO.clip() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_vacation_base(GLO.W_VAC) +
              " W_DIASSIG$ " + num_lq67s_vacation_base(W_DIASSIG));
    // Saved before w_Dias is cut, so LOC keeps the value together with the days it was computed
    // for; VVac is not recalculated for the shorter count.
    LOC.VVAC = VVac;
    LOC.DVAC = w_Dias;
    // Only the days after the period, or none when the vacation ends in it.
    const std::string mode = up_lq67s_vacation_base(TBC.MNJVACMSGTE.str());
    if (mode != "S" && mode != "F") return;
    // Days after the period take precedence. Without them, a return on or before the period's end
    // means no days are left, and a later return keeps w_Dias.
    if (W_DIASSIG > 0)
        w_Dias = W_DIASSIG;
    else if (GLO.F_F >= GLO.F_REG_R)
        w_Dias = 0;
}

}  // namespace contribution
