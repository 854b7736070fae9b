// The proportion of a reported line by the hours the employee was paid in the period for a
// grouping ("AgrupPaga") against a full period's or month's hours, with a cap on the paid
// hours or an all-or-nothing cap, and the 31st not counted against the cap when the
// employee was present that day.
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/policies/vacation_days.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

// VERPROP leaves a fraction in two shared fields, wHrsPgd as the multiplier and whrsPro as the
// divisor, and MVTLIQ applies it to the line's value. MVTLIQ sets both to 1 and works out Fact
// first, because the early returns here rely on that neutral ratio to leave the value whole.
// CTROLDIA31 may take the 31st off the paid hours before the cap is tested. It asks VAC_ESP for
// that day's vacation, and the February callback behind that count yields 0 once february_done is
// set.
void Lq003::VERPROP() {
    read_param(TBC.TIPOPROP, "TipoProp");
    read_param(TBC.LIQSOLOACT, "LiqSoloAct");
    if (debugging())
        debug(" VerProp TipoProp " + TBC.TIPOPROP.str() + " LiqSoloAct " + TBC.LIQSOLOACT.str() +
              " EMP:ESTADO " + EMP.ESTADO.str());
    if (up_is(TBC.LIQSOLOACT.str(), "S") && up_is(EMP.ESTADO.str(), "R")) return;
    if (TBC.TIPOPROP.blank()) return;
    read_param(TBC.AGRUPPAGA, "AgrupPaga");
    read_param(TBC.TOPEPROP, "TopeProp");
    read_param(TBC.TOPEDIAS, "TopeDias");
    read_param(TBC.TIPOTOPE, "TipoTope");
    if (debugging())
        debug(" TopeProp " + num(TBC.TOPEPROP) + " TopeDias " + TBC.TOPEDIAS.str() + " TipoTope " +
              TBC.TIPOTOPE.str());
    if (TBC.AGRUPPAGA.blank()) return;
    if (up_is(TBC.TOPEDIAS.str(), "S")) {
        // A cap given in days is turned into hours in place, the unit of wHrsPgd: 15 days at 8
        // hours a day become 120.
        TBC.TOPEPROP *= TNM.HRS_DIA;
        if (debugging())
            debug(" TopeProp " + num(TBC.TOPEPROP) + " TNM:Hrs_Dia " + num(TNM.HRS_DIA));
        if (TBC.TOPEPROP <= 0) return;
    }
    const std::string kind = up(TBC.TIPOPROP.str());
    if (kind == "A") {
        whrsPro = 1;
        wHrsPgd = 1;
        return;
    }
    // With 8 hours a day, 15 days and a factor of 1 the divisor is 120, so 90 paid hours leave
    // 90/120 of the value.
    if (kind == "P") whrsPro = TNM.HRS_DIA * TNM.DIAS_P * Fact;
    if (kind == "M") whrsPro = TNM.HORS_POR_MES * Fact;
    const std::string grouping = TBC.AGRUPPAGA.clip();
    wHrsPgd = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    double earlier = 0;
    if (kind == "M") {
        // The month's earlier periods; the reading leaves its hours per day in TNM.
        const double hours_per_day = TNM.HRS_DIA;
        earlier = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                           GLO.F_I, GLO.F_F, 1);
        // CTROLDIA31 still divides by and subtracts the current period's hours per day, so the
        // saved figure has to be back before it runs.
        TNM.HRS_DIA = hours_per_day;
        if (debugging())
            debug(" wHrsPgd$ " + num(wHrsPgd) + " wHrsPgdAnt$ " + num(earlier) +
                  " AGRUPACION PAGO " + grouping + " DEL " + trace_date(GLO.F_I) + " AL " +
                  trace_date(GLO.F_F));
        wHrsPgd += earlier;
    }
    if (debugging())
        debug(" wHrsPgd$ " + num(wHrsPgd) + " wHrsPgdAnt$ " + num(earlier) + " TopeProp " +
              num(TBC.TOPEPROP) + " whrsPro$ " + num(whrsPro));
    if (TBC.TOPEPROP <= 0) return;
    // This may lower wHrsPgd, so it has to come before both forms of the cap.
    CTROLDIA31();
    if (debugging())
        debug(" wHrsPgd$ " + num(wHrsPgd) + " whrsPro$ " + num(whrsPro) + " TipoTope " +
              TBC.TIPOTOPE.str() + " TopeProp " + num(TBC.TOPEPROP));
    // With a cap of 120, 120 paid hours give 1/1 and the whole value, while 121 give 0 and no
    // value. In the second case whrsPro can keep its hours, since the multiplier is already 0.
    if (up_is(TBC.TIPOTOPE.str(), "NP")) {
        // All or nothing.
        if (wHrsPgd <= TBC.TOPEPROP) {
            wHrsPgd = 1;
            whrsPro = 1;
        } else {
            wHrsPgd = 0;
        }
        if (debugging()) debug(" Por P Nuevos wHrsPgd$ " + num(wHrsPgd));
    } else {
        // With a divisor of 120 and a cap of 100, 110 paid hours count as 100 and the line keeps
        // 100/120 of its value.
        if (wHrsPgd > TBC.TOPEPROP) wHrsPgd = TBC.TOPEPROP;
        if (debugging()) debug(" Else Nuevos wHrsPgd$ " + num(wHrsPgd));
    }
}

void Lq003::CTROLDIA31() {
    read_param(TBC.CTROLDIA31, "CtrolDia31");
    if (!up_is(TBC.CTROLDIA31.str(), "S")) return;
    const std::int32_t last = O_LASTDAY(GLO.F_FINAL);
    if (debugging())
        debug(" CtrolDia31 " + TBC.CTROLDIA31.str() + " GLO:F_FINAL " + trace_date(GLO.F_FINAL) +
              " DIA31$ " + num(last));
    if (last != 31) return;
    const rt::Date day31 = rt::make_date(rt::month_of(GLO.F_FINAL), 31, rt::year_of(GLO.F_FINAL));
    if (debugging())
        debug(" FECHA31$ " + trace_date(day31) + " GLO:F_INICIAL " + trace_date(GLO.F_INICIAL) +
              " GLO:F_FINAL " + trace_date(GLO.F_FINAL) + " DIA31$ " + num(last));
    // A period from the 1st to the 15th of a 31-day month passes the test above but does not
    // contain the 31st, so it ends here.
    if (day31 < GLO.F_INICIAL || day31 > GLO.F_FINAL) return;
    const std::string employee = EMP.EMPLEADO.str();
    const double absent_hours = O_RSTAUS(employee, day31, day31, " ", " ", " ");
    const double incapacity_days = O_RSTINC(employee, day31, day31, " ");
    double absent_days = policy::quotient(absent_hours, TNM.HRS_DIA * Fact, "LQ003 CTROLDIA31");
    if (debugging())
        debug(" wDiaAus$ " + num(absent_days) + " FECHA31$ " + trace_date(day31) + " whrsAus$ " +
              num(absent_hours) + " Tnm:Hrs_Dia " + num(TNM.HRS_DIA) + " Fact$ " + num(Fact));
    // Four hours of absence in an eight-hour day give 0.5, which drops to 0, so a partly worked
    // 31st counts as present. A full day gives 1 and stays.
    if (absent_days < 1) absent_days = 0;
    double vacation = 0;
    VAC_ESP(day31, day31, vacation);
    // One day of absence, incapacity or vacation is enough to keep the paid hours as they are.
    // With none, 248 hours at 8 a day become 240, and the proportion uses that lower figure as
    // well as the cap.
    const double away = absent_days + incapacity_days + vacation;
    if (debugging())
        debug(" FECHA31$ " + trace_date(day31) + " wDiaAus$ " + num(absent_days) + " wDiaInc$ " +
              num(incapacity_days) + " wDiaVac$ " + num(vacation) +
              " wDiaAus$ + wDiaInc$ + wDiaVac$ " + num(away));
    // Present on the 31st: a day's hours do not count against the cap.
    if (away <= 0) wHrsPgd -= TNM.HRS_DIA * Fact;
}

void Lq003::VAC_ESP(rt::Date from, rt::Date to, double& days) {
    std::string statement;
    const bool read = vacation_days::count(
        from, to, PTIPDIA.str(), up_is(TBC.TIPCLD.str(), "C"),
        [this] { return MANEJOFEBREROVAC(); },
        [this](const std::string& line) {
            if (debugging()) debug(line);
        },
        days, statement);
    // Traced before the outcome is tested, so the statement of a failed count is in the trace too.
    if (debugging()) debug(" FILTRADO VAC " + statement);
    if (!read) sql_failure(" VAC ", statement);
}

double Lq003::MANEJOFEBREROVAC() {
    // Once per call of the policy.
    if (february_done) return 0;
    // Set before the month is tested, so a period that does not start in February uses up the one
    // chance as well.
    february_done = true;
    if (rt::month_of(GLO.F_INICIAL) != 2) return 0;
    read_param(TBC.RESTADIASVACFEB, "RestaDiasVacFeb");
    return vacation_days::february_completion(TBC.RESTADIASVACFEB.str());
}

}  // namespace reported_values
