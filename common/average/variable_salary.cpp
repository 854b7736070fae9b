// The variable salary from accumulated values: what the employee earned in a grouping over
// a window of days ending on the average's date, divided by the days (or by the hours of
// work turned into days) and made a month; with the settlement or period movement added,
// the vacations of the window, the absences, a fixed divisor, the projection, the basic
// salary when nothing was accumulated and the extralegal part.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

// Computes an average monthly salary by dividing an accumulated amount by a number of days and
// scaling the daily figure to a month. The window FCHINI to FCHFNL and its day count DIATTLPRM are
// settled first, because the accumulations, the absences and VerVaca all work from them. Hours,
// when there are any, then replace the day count as divisor. The result goes to SAL_PRO_LIQ, after
// which projection, basic salary and extralegal steps may run, in that order. Fields of PRS such
// as DIASMENOS and DIASLRPRM are changed on the way, so later steps see the adjusted figures.
std::string up_variable_salary(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_variable_salary(double v) {
    return rt::num_text(v);
}

}  // namespace

void Promsal::SALARIO_VARIABLE_ACU() {
    const std::string employee = EMP.EMPLEADO.str(), type = EMP.TIPO_NOM.str(),
                      klass = EMP.CLASE_NOM.str();
    const bool commercial = rt::clip(PRS.TIPCLD.str()) == "C";
    const std::string acu_hrs_dias = up_variable_salary(ACUHRSDIAS);
    // A settlement takes precedence over a period, so at most one of the two movements is ever
    // added.
    const bool settlement = !rt::clip(TBC.POL_DEF.str()).empty();
    const bool period = !settlement && !rt::clip(TBC.POL_PERIOD.str()).empty();
    // Cleared before the early returns, so that a missing grouping, final date or day count leaves
    // no accumulated figures from an earlier run.
    VLRACU = 0;
    HRSACU = 0;
    if (rt::clip(PRS.AGRUP_CPT_BA.str()).empty()) {
        if (debugging()) debug(" Agrupacion Agrup_Cpt_BA No existe ");
        return;
    }
    const std::string grouping = rt::clip(PRS.AGRUP_CPT_BA.str());
    if (PRS.F_FIN.day_number() < 1) return;
    FCHFNL = PRS.F_FIN;
    // Days taken off the end.
    const std::string menos = up_variable_salary(PRS.TIPDMENOS.str());
    if (menos == "I" || menos == "P") {
        if (PRS.DIASMENOS > 0) {
            FCHFNL = commercial ? O_FCHCOMERCIAL(PRS.F_FIN, PRS.DIASMENOS, "-")
                                : PRS.F_FIN - PRS.DIASMENOS;
            // The days are now in FCHFNL, and clearing the field keeps them from being taken off
            // twice. Type "F" keeps its days for the hire-date step below; other types drop them.
            PRS.DIASMENOS = 0;
        }
    } else if (menos != "F") {
        PRS.DIASMENOS = 0;
    }
    // 5-6. The window.
    if (PRS.DIASLRPRM < 1) return;
    // Both ends count, hence the 1: 30 days ending on 30 June start on 1 June.
    FCHINI = FCHFNL - PRS.DIASLRPRM + 1;
    DIATTLPRM = PRS.DIASLRPRM;
    if (commercial) {
        SUMDIAFEBRERO();
        DIATTLPRM += sumdiafebrerol;
        // The window grows with the February correction only up to 360 days: with a correction of
        // 2, 180 becomes 182, while 360 stays 360 although DIATTLPRM reaches 362. The smaller of
        // the two is taken later when days are the divisor.
        if (DIATTLPRM <= 360) PRS.DIASLRPRM = static_cast<std::int32_t>(std::trunc(DIATTLPRM));
        FCHINI = O_FCHCOMERCIAL(FCHFNL, PRS.DIASLRPRM, "-");
    }
    if (debugging())
        debug(" INICIANDO SALARIO VARIABLE ACUMULADOS Sal_pro_P FECHA FINAL " + trace_date(FCHFNL) +
              " FECHA INICIAL " + trace_date(FCHINI) + " DIAS " + num_variable_salary(DIATTLPRM));
    const double fecha_ini_acu = number(var("Prs:FechaIniACU"));
    // A start date given by parameter replaces the computed one, but the hire-date check that
    // follows can still move it forward.
    if (fecha_ini_acu > 0)
        FCHINI = rt::Date::from_day_number(static_cast<std::int32_t>(fecha_ini_acu));
    // An employee hired inside the window.
    if (FCHINI < EMP.F_ANTIGUEDAD) {
        FCHINI = EMP.F_ANTIGUEDAD;
        // Both ends count here too: on the calendar, 16 May to 30 June is 46 days.
        DIATTLPRM = commercial ? commercial_days_between(FCHFNL, FCHINI, false) + 1 + sumdiafebrerol
                               : FCHFNL - FCHINI + 1;
        // An average ending in February that has no correction yet gets one here if the window was
        // shortened; the member then returns to 0 so that it is not added again.
        if (rt::month_of(PRS.F_FIN) == 2 && sumdiafebrerol == 0) {
            if (PRS.DIASLRPRM > DIATTLPRM) {
                contar_dias_febrero();
                DIATTLPRM += sumdiafebrerol;
            }
            sumdiafebrerol = 0;
        }
        // For type "F" the days of the final month leave the divisor while the dates stay as they
        // are: with FCHFNL on 30 June, 46 days become 16.
        if (menos == "F" && PRS.DIASLRPRM >= DIATTLPRM && PRS.DIASMENOS > 0)
            DIATTLPRM -= FCHFNL - rt::make_date(rt::month_of(FCHFNL), 1, rt::year_of(FCHFNL)) + 1;
    }
    // The worksheet row's pieces.
    PROMEDIO_ACU = "PROMEDIO ACUMULADOS";
    AGRUP_ACU = grouping;
    f_ini_acu = FCHINI;
    f_fin_acu = FCHFNL;
    // 10-11. The accumulated value, with the settlement or the period's movement.
    VLRACU = O_SALPRO(grouping, employee, type, klass, FCHINI, FCHFNL, 0);
    VlrAcu = VLRACU;
    // Kept before any movement is added, so the detail shows the accumulated part alone.
    vlr_acu_detalle = VLRACU;
    VlrAcu_Def = 0;
    VlrAcu_Per = 0;
    if (acu_hrs_dias == "D") {
        if (period) VlrAcu_Per = O_BASELQ(grouping, employee, 0, 0);
        if (settlement) VlrAcu_Def = O_BASELD(employee, PRS.F_FIN, grouping, PRS.CPTPAG.str(), 0);
        VLRACU = VlrAcu_Def + VlrAcu_Per + VLRACU;
    }
    const std::string tip_sal_proy =
        up_variable_salary(rt::first_chars(variable(var("Prs:TipSalProy")), 1));
    // One monthly basic salary joins the sum before the division, so it is averaged over the days
    // like the rest.
    if (tip_sal_proy == "B") VLRACU += SAL_BAS_MES;
    // Absences off the days.
    const std::string aplica = up_variable_salary(APLICAAUDIV.str());
    // "C", "N" and a blank leave absences in the count. The reduced count serves as divisor only
    // when no hours replace it below.
    if (aplica != "C" && aplica != "N" && !aplica.empty() && PRS.DIASAUSE > 0)
        DIATTLPRM = std::max(0.0, DIATTLPRM - PRS.DIASAUSE);
    // 14-15. Hours.
    if (!rt::clip(PRS.AGRUP_CPT_BH.str()).empty()) {
        const std::string hours_grouping = rt::clip(PRS.AGRUP_CPT_BH.str());
        AcuHoras = 0;
        // With "S" the grouping holds hours to take away from the window's total, so that total is
        // worked out first: 180 days at 8 hours make 1,440.
        if (acu_hrs_dias == "S") {
            AcuHoras = commercial
                           ? (commercial_days_between(FCHFNL, FCHINI, false) + 1 + sumdiafebrero) *
                                 TNM.HRS_DIA
                           : (FCHFNL - FCHINI + 1) * TNM.HRS_DIA;
        }
        HRSACU = O_SALPRO(hours_grouping, employee, type, klass, FCHINI, FCHFNL, 1);
        AGRUP_HRS_ACU = hours_grouping;
        hrs_acu_detalle = HRSACU;
        HrsAcu_Def = 0;
        HrsAcu_Per = 0;
        if (acu_hrs_dias == "D") {
            Hrsacu = HRSACU;
            if (period) HrsAcu_Per = O_BASELQ(hours_grouping, employee, 1, 0);
            if (settlement)
                HrsAcu_Def = O_BASELD(employee, PRS.F_FIN, hours_grouping, PRS.CPTPAG.str(), 1);
            HRSACU = HrsAcu_Def + HrsAcu_Per + HRSACU;
        }
    }
    // Vacations of the window, unless the settlement's hours are taken.
    HrsVaca = 0;
    VlrVaca = 0;
    if (acu_hrs_dias != "D") {
        // State filter for the vacation query, set again on each run because VerVaca can change
        // it. The call must come before DIATTLPRM is rebuilt from hours, since mode "S" divides by
        // it.
        ESTADOVAC = "2";
        VerVaca();
    }
    // Keeps the divisor as it was before the minimum of 30 is applied.
    DiasDivOr = DiasDiv;
    if (up_variable_salary(CTROLBSV) == "S" && DiasDiv < 30) DiasDiv = 30;
    // With "S" the accumulated hours are subtracted from the window's total, so vacation hours
    // added to them would shrink the divisor. The vacation amount is still added.
    if (acu_hrs_dias == "S" || acu_hrs_dias == "D") HrsVaca = 0;
    HRSACU += HrsVaca;
    VLRACU += VlrVaca;
    // Continuing the example, 1,440 less 40 accumulated hours leaves 1,400, which makes 175 days
    // at 8 hours.
    if (acu_hrs_dias == "S") HRSACU = AcuHoras - HRSACU;
    // The divisor in days.
    if (HRSACU > 0) {
        DIATTLPRM = divide(HRSACU, TNM.HRS_DIA, "horas por dia");
    } else {
        // Without hours the days decide, held to the window's length; dias_calculados, when asked
        // for, replaces that figure altogether.
        DIATTLPRM = std::min<double>(DIATTLPRM, PRS.DIASLRPRM);
        if (up_variable_salary(CALCULADIAS) == "S") DIATTLPRM = dias_calculados();
    }
    // Keeps a short stretch from inflating the average: 600,000 earned in 10 days is divided by
    // 30, giving 20,000 a day and not 60,000.
    if (up_variable_salary(CTROLBSV) == "S" && DIATTLPRM < 30) DIATTLPRM = 30;
    // The daily average.
    VlrAcuPry = VLRACU;
    divisorACU = DIATTLPRM;
    const double fixed = number(var("Prs:DivisorACU"));
    // A fixed divisor overrides everything above it, the minimum of 30 included, but leaves
    // DIATTLPRM as counted.
    if (fixed > 0) divisorACU = fixed;
    VLRACU = divisorACU <= 0 ? 0 : VLRACU / divisorACU;
    // Only this copy loses its decimals; the monthly figure is made from the full daily average.
    promedio_dia = static_cast<std::int32_t>(std::trunc(VLRACU));
    // 22-23. The month.
    if (up_variable_salary(PRS.CLASESAL.str()) == "A")
        VLRACU = VLRACU * factorDia;
    else
        VLRACU = divide(VLRACU, TNM.HRS_DIA, "horas por dia") * TNMHORS_POR_MES;
    REVISAFACTOR = rt::first_chars(variable(var("Prs:RevisaFactor")), 4);
    if (up_variable_salary(REVISAFACTOR) == "S") VLRACU = VLRACU * FCTJOR;
    SAL_PRO_LIQ = VLRACU;
    // Brings a part-time figure up to full time, 1,000,000 at a factor of 0.5 becoming 2,000,000.
    // VLRACU keeps the undivided amount.
    if (tip_sal_proy == "R") SAL_PRO_LIQ = divide(SAL_PRO_LIQ, FCTJOR, "factor de jornada");
    if (debugging())
        debug(" Sal_pro_P Loc:VlrAcu " + num_variable_salary(VlrAcuPry) + " divisor " +
              num_variable_salary(divisorACU) + " Loc:HrsAcu " + num_variable_salary(HRSACU) +
              " HrsVaca$ " + num_variable_salary(HrsVaca) + " VlrVaca$ " +
              num_variable_salary(VlrVaca) + " Loc:Sal_Pro_Liq " +
              num_variable_salary(SAL_PRO_LIQ));
    if (DEBUGRPT != 0)
        report(" PROMEDIO ACUMULADOS AGRUPACION : " + grouping + " DEL : " + trace_date(FCHINI) +
               " AL : " + trace_date(FCHFNL) + " VALOR : " + num_variable_salary(VlrAcuPry) +
               " DIAS : " + num_variable_salary(divisorACU) +
               " PROMEDIO : " + num_variable_salary(SAL_PRO_LIQ));
    // Projection.
    if (menos == "P") {
        const std::string proy = up_variable_salary(PRS.TIPPROY.str());
        if (proy == "D")
            Proyecta_DIAS();
        else if (proy == "A")
            Proyecta_ACU();
        else if (proy == "O")
            Proyecta_CPT();
    }
    // The basic salary when nothing was accumulated.
    const std::string no_asuma =
        up_variable_salary(rt::first_chars(variable(var("Prs:NoAsumaBas")), 4));
    const std::string tipo_sal = up_variable_salary(PRS.TIPO_SAL.str());
    // The parameter works in opposite directions: "P" takes this step unless it is "S", "B" only
    // when it is "S".
    if ((tipo_sal == "P" && no_asuma != "S") || (tipo_sal == "B" && no_asuma == "S"))
        VERSALEMPLEADO();
    // The extralegal part, then the sums onto the basic salary.
    if (rt::clip(PRS.EXT_APLIC.str()) == "P" && acu_hrs_dias != "D") {
        EXTRALEGALES();
        // "Prs:SumaBas_P" has an effect only when the extralegal part has been worked out.
        if (up_variable_salary(variable(var("Prs:SumaBas_P"))) == "S") sumabasAgr();
    }
}

}  // namespace salary_average
