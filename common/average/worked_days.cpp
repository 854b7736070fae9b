// The days a final date on the last day of February lacks to a 30-day month, and the worked
// days of a grouping since a start date (the hours paid in it over the hours per day),
// for the divisors of the steps.
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
// Both calculations read settings and record buffers that are already loaded, and leave their
// result in shared state: sumdiafebrero for the February shortfall, GLO.W_DIASCALCTT for the
// worked days. Each clears its result before testing whether it applies, so an early return leaves
// zero and not the figure of a previous run. dias_calculados() computes nothing and reads back the
// stored days, so calculadias() has to run first.
std::string up_worked_days(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <class T>
std::string num_worked_days(T v) {
    return rt::num_text(v);
}
}  // namespace

// Non-zero only when F_FIN is the last day of its February and TIPCLD is C. A period ending on the
// 28th of a common year gives 30 - 28 = 2 and one ending on the 29th gives 1; the 28th of a leap
// year gives 0, because that month has a day left.
void Promsal::MNJFEBPROM() {
    sumdiafebrero = 0;
    const long mes = rt::month_of(PRS.F_FIN);
    if (mes != 2) return;
    const std::string mnjfebprom = rt::fit_at_most(variable(var("Prs:MnjFebProm")), 5);
    // Only N turns the adjustment off; a blank setting leaves it on.
    if (rt::clip(mnjfebprom) == "N") return;
    if (up_worked_days(PRS.TIPCLD.str()) != "C") return;
    const long last_day = O_LASTDAY(PRS.F_FIN);
    const rt::Date feb_end = rt::make_date(2, last_day, rt::year_of(PRS.F_FIN));
    if (PRS.F_FIN == feb_end) sumdiafebrero = static_cast<std::int32_t>(30 - last_day);
    if (debugging())
        debug(" Mes# " + num_worked_days(mes) + " Prs:MnjFebProm " + mnjfebprom + " DayF$ " +
              num_worked_days(last_day) + " datefeb$ " + trace_date(feb_end) + " Prs:F_Fin " +
              trace_date(PRS.F_FIN) + " sumdiafebrero# " + num_worked_days(sumdiafebrero));
}

void Promsal::calculadias() {
    GLO.W_DIASCALCTT = 0;
    if (up_worked_days(CALCULADIAS) != "S") return;
    const std::string grouping = rt::fit_at_most(variable(var("Prs:CalculaDiasAgr")), 20);
    if (debugging()) debug("inicia calculadias Prs:CalculaDiasAgr " + grouping);
    if (rt::clip(grouping).empty()) return;
    const std::string start_kind =
        up_worked_days(rt::fit_at_most(variable(var("Prs:CalculaDiaAnoF")), 4));
    const double start_date = number(var("Prs:CalculaDiaFecha"));
    const double days_back = number(var("Prs:CalculaDiaDias"));
    const long anofiscal = rt::year_of(rt::today());
    // Remains the start when the setting is none of S, F or D.
    rt::Date start = EMP.F_ANTIGUEDAD;
    if (start_kind == "S") {
        start = rt::make_date(1, 1, anofiscal);
    } else if (start_kind == "F") {
        start = rt::Date::from_day_number(static_cast<std::int32_t>(rt::truncate(start_date)));
    } else if (start_kind == "D") {
        const auto back = static_cast<std::int32_t>(rt::truncate(days_back));
        start = up_worked_days(PRS.TIPCLD.str()) == "C" ? O_FCHCOMERCIAL(PRS.F_FIN, back, "-")
                                                        : PRS.F_FIN - back;
    }
    // However the start was chosen, the hours are never asked for from before the seniority date.
    if (start < EMP.F_ANTIGUEDAD) start = EMP.F_ANTIGUEDAD;
    const double hours = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                  EMP.CLASE_NOM.str(), start, PRS.F_FIN, 1);
    double hours_now = 0;
    if (!TBC.POL_PERIOD.blank()) hours_now = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, 0);
    // This assigns and does not add: with both POL_PERIOD and POL_DEF filled, the O_BASELD hours
    // replace the O_BASELQ ones.
    if (!TBC.POL_DEF.blank())
        hours_now = O_BASELD(EMP.EMPLEADO.str(), PRS.F_FIN, grouping, PRS.CPTPAG.str(), 1);
    // With 240 hours from O_SALPRO, 8 current ones and 8 hours a day, the result is 31 days.
    const double days = divide(hours + hours_now, TNM.HRS_DIA, "horas por dia");
    GLO.W_DIASCALCTT = days;
    if (debugging())
        debug("w_HrsCalc$  " + num_worked_days(hours) + " w_HrsCalcHoy$ " +
              num_worked_days(hours_now) + " Prs:CalculaDiasAgr " + rt::clip(grouping) +
              " EMP:F_antiguedad " + trace_date(EMP.F_ANTIGUEDAD) + " Prs:F_Fin " +
              trace_date(PRS.F_FIN) + " CalculadiaFini$ " + trace_date(start) + " w_DiasCalcTt$ " +
              num_worked_days(days) + " Prs:CalculaDiaAnoF " + start_kind + " anofiscal$ " +
              num_worked_days(anofiscal) + " Prs:CalculaDiaFecha " +
              trace_date(rt::Date::from_day_number(static_cast<std::int32_t>(start_date))) +
              " GLO:w_DiasCalcTt " + num_worked_days(GLO.W_DIASCALCTT));
}

double Promsal::dias_calculados() const {
    return GLO.W_DIASCALCTT;
}

}  // namespace salary_average
