// The vacation bonus days of type "D" paid as hours at an hourly basis: the hourly salary in
// force ("Promedio" "S"), or a basis raised to the salary of posts held as a replacement or
// rebuilt from averages of groupings over the previous periods, an employee variable and a
// twelfth share; the hours from the bonus days, optionally prorated by the vacation days
// taken, less the hours of a control grouping already paid in the vacation's year.
#include <string>

#include "common/average.h"
#include "common/employee.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ofi.h"
#include "data/tables/osa.h"
#include "data/tables/ree.h"
#include "data/tables/tnm.h"
#include "payroll/policies/bonus/lq006.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_bonus {

using policy::num;
using policy::up;

// Both branches start from what LIQUIDAR has just set: w_Sal_Hr as the hourly salary times wFct,
// and wDivVac at 1. Called without those, SALPROM would pay nothing and IGUAL would value the
// hours at a basis of 0.
void Lq006::TIPO_PROM() {
    if (debugging()) debug(" TIPO_PROM Promedio " + TBC_.PROMEDIO.str());
    if (up(TBC_.PROMEDIO) == "S") {
        SALPROM();
    } else {
        IGUAL();
    }
}

// Adds to the amount without setting GLO.W_HRS_LIQ, which stays at the 0 LIQUIDAR gave it. With an
// hourly salary of 1,000, 8 hours a day and 15 bonus days it adds 1,000 * 8 * 1 * 15 = 120,000.
void Lq006::SALPROM() {
    GLO.W_VLR_LIQ += w_Sal_Hr * TNM.HRS_DIA * wDivVac * TBC_.DIAS_PRIMA;
}

// F_Ini and F_Fin must be set first, so IGUAL calls this only after it has fixed the window. An
// hours argument of 0 returns the value of the grouping, 1 its hours.
double Lq006::over_window(const std::string& grouping, std::uint8_t hours) const {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), F_Ini,
                    F_Fin, hours);
}

// Works in a fixed order: the replacement basis, the averages, the proration, the control hours
// and last the amount. Each step changes w_Sal_Hr, wDivVac or the hours that the next one reads.
void Lq006::IGUAL() {
    policy::read_param(TBC_.VLR_1, "Vlr_1");
    policy::read_param(TBC_.PM1PS4, "Pm1Ps4");
    // Must come before the averages: BUSCARCRS overwrites w_Sal_Hr, so running it later would
    // discard the average found below.
    if (up(TBC_.PM1PS4) == "R") BUSCARCRS();
    policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    policy::read_param(TBC_.AGRUP_CPT_AH, "Agrup_Cpt_AH");
    policy::read_param(TBC_.PM2PS1, "Pm2Ps1");
    if (debugging())
        debug(" IGUAL Pm2Ps1 " + TBC_.PM2PS1.str() + " Vlr_1 " + num(TBC_.VLR_1) + " Pm1Ps4 " +
              TBC_.PM1PS4.str() + " Agrup_Cpt_AC " + TBC_.AGRUP_CPT_AC.str() + " Agrup_Cpt_AH " +
              TBC_.AGRUP_CPT_AH.str());
    // The window of previous periods.
    const auto period_days = static_cast<std::int32_t>(rt::to_whole(TNM.DIAS_P));
    // The window ends one period before the run's final date, so the current period stays out of
    // the average. With periods of 15 days and Vlr_1 at 12 it closes 15 days before GLO.F_FINAL
    // and opens 180 days before that.
    F_Fin = GLO.F_FINAL - period_days;
    F_Ini = F_Fin - static_cast<std::int32_t>(TBC_.VLR_1 * period_days);
    if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
    if (debugging())
        debug(" Ventana " + trace_date(F_Ini) + " " + trace_date(F_Fin) + " GLO:F_FINAL " +
              trace_date(GLO.F_FINAL) + " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) +
              " TNM:DIAS_P " + num(TNM.DIAS_P) + " Vlr_1 " + num(TBC_.VLR_1));
    const std::string ac = rt::clip(TBC_.AGRUP_CPT_AC.str());
    const std::string ah = rt::clip(TBC_.AGRUP_CPT_AH.str());
    const std::string mode = TBC_.PM2PS1.str();
    // The mode is compared as typed, without the upper-casing used for the other letters here: a
    // lower-case "b" does not enter this branch. A mode that is not "B", "S" or "A" reaches the
    // last branch, provided Agrup_Cpt_AC is not blank.
    if (mode == "B") {
        VlrExt = over_window(ac, 0);
        // Without value in the first grouping the second one is not consulted and the basis stays.
        // Example with wFct 1: values of 300,000 and 1,700,000 over 200 hours give 10,000 an hour,
        // which replaces a basis of 9,000 but not one of 11,000.
        if (VlrExt > 0) {
            VlrExt += over_window(ah, 0);
            HrsOrd += over_window(ah, 1);
            if (HrsOrd > 0) {
                SlrPrm = wFct * VlrExt / HrsOrd;
                // The average never lowers the basis.
                if (SlrPrm > w_Sal_Hr) w_Sal_Hr = SlrPrm;
            }
        }
        if (debugging())
            debug(" Modo B SlrPrm$ " + num(SlrPrm) + " VlrExt$ " + num(VlrExt) + " HrsOrd$ " +
                  num(HrsOrd) + " wFct$ " + num(wFct) + " w_Sal_Hr$ " + num(w_Sal_Hr));
    } else if (!ac.empty()) {
        if (mode == "S") {
            w_Vlr = over_window(ac, 0);
            policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
            w_Hrs = over_window(rt::clip(TBC_.AGRUP_CPT_BH.str()), 1);
            // Without hours the average counts as 0 instead of dividing by zero.
            VlrPrm = w_Hrs > 0 ? w_Vlr / w_Hrs : 0;
            // Has to run before the twelfth share, which includes VlrRep.
            TOMARVRBTRB();
            HraPrm = (w_Sal_Hr + VlrRep) / 12;
            // The twelfth is taken on basis and employee variable only, not on the average. With a
            // basis of 1,000, VlrRep 200 and VlrPrm 50, HraPrm is 1,200 / 12 = 100 and the new
            // basis 1,350.
            w_Sal_Hr = w_Sal_Hr + VlrPrm + HraPrm + VlrRep;
            if (debugging())
                debug(" Modo S HraPrm$ " + num(HraPrm) + " w_Sal_Hr$ " + num(w_Sal_Hr) +
                      " VlrRep$ " + num(VlrRep) + " VlrPrm$ " + num(VlrPrm));
        } else if (mode == "A") {
            w_Vlr = over_window(ac, 0);
            w_Hrs = over_window(ah, 1);
            if (w_Hrs <= 0) {
                // The valuation ends here: nothing is added and the hours stay 0.
                show_notice(TBC_.AGRUP_CPT_AH.str() + " No contiene Horas", "", rt::Icon::None);
                return;
            }
            // Replaces the basis outright, so unlike mode "B" this average can also lower it.
            w_Sal_Hr = w_Vlr / w_Hrs;
        } else {
            w_Vlr = over_window(ac, 0);
            // Vlr_1 is part of the divisor below. When it is missing only a notice is shown, and
            // the valuation goes on with the basis found so far.
            if (TBC_.VLR_1 <= 0) {
                show_notice("Falta el Numero de Periodos en VALOR_1", "", rt::Icon::None);
            } else {
                // Divides by the nominal hours of the window, not by hours actually paid: 480,000
                // over 4 periods of 15 days at 8 hours is 480,000 / 480 = 1,000.
                w_Sal_Hr =
                    policy::quotient(w_Vlr, TNM.HRS_DIA * TNM.DIAS_P * TBC_.VLR_1, "LQ006 IGUAL");
            }
        }
    }
    policy::read_param(TBC_.PM1PS3, "Pm1Ps3");
    dias_prima = TBC_.DIAS_PRIMA;
    if (up(TBC_.PM1PS3) == "P") {
        // The bonus days prorated by the vacation days taken.
        const double taken = rt::clip(GLO.IND_DINERO.str()) == "1" ? GLO.DIAS_DIN : GLO.DIAS_VR;
        // The bonus days move into wDivVac here, so dias_prima drops to 1 to keep them from being
        // multiplied twice. For 15 bonus days, 10 days taken and Dias_Vac 15, wDivVac is 10 and
        // the hours below are 1 * 10 * 8 = 80, against 120 without proration.
        wDivVac = policy::quotient(TBC_.DIAS_PRIMA * taken, TBC_.DIAS_VAC, "LQ006 IGUAL Dias_Vac");
        dias_prima = 1;
    }
    if (debugging())
        debug(" Pm1Ps3 " + TBC_.PM1PS3.str() + " wDivVac$ " + num(wDivVac) + " GLO:DIAS_DIN " +
              num(GLO.DIAS_DIN) + " GLO:DIAS_VR " + num(GLO.DIAS_VR) + " Dias " +
              num(TBC_.DIAS_PRIMA) + " Dias_Vac " + num(TBC_.DIAS_VAC));
    policy::read_param(TBC_.VLR_2, "Vlr_2");
    // A fixed amount on top, paid even when the control hours later bring the hours down to 0.
    if (TBC_.VLR_2 > 0) GLO.W_VLR_LIQ += TBC_.VLR_2;
    GLO.W_HRS_LIQ = dias_prima * wDivVac * TNM.HRS_DIA;
    CTL_HOSRAS();
    // Control hours are deducted down to 0, never below: 80 hours with 30 already paid leave 50,
    // and with 80 or more already paid leave none.
    if (hRS_ctl < GLO.W_HRS_LIQ) {
        GLO.W_HRS_LIQ -= hRS_ctl;
    } else {
        GLO.W_HRS_LIQ = 0;
    }
    GLO.W_VLR_LIQ += GLO.W_HRS_LIQ * w_Sal_Hr;
    if (debugging())
        debug(" IGUAL Valor " + num(GLO.W_VLR_LIQ) + " Horas " + num(GLO.W_HRS_LIQ) + " hRS_ctl$ " +
              num(hRS_ctl));
}

// N_Var_Trab acts as a switch in the concept: at 0 VlrRep stays 0. Otherwise the employee's
// variable of the same name is read and divided by the hours of a month, so 240,000 over 240 hours
// becomes 1,000 an hour.
void Lq006::TOMARVRBTRB() {
    VlrRep = 0;
    policy::read_param(TBC_.N_VAR_TRAB, "N_Var_Trab");
    if (TBC_.N_VAR_TRAB == 0) return;
    VlrRep = policy::quotient(rt::to_number(O_VAREMP(EMP.EMPLEADO.str(), "N_Var_Trab", 0)),
                              TNM.HORS_POR_MES, "LQ006 TOMARVRBTRB");
}

// Leaves hRS_ctl at 0 when no control grouping is given, so IGUAL then deducts nothing.
void Lq006::CTL_HOSRAS() {
    hRS_ctl = 0;
    policy::read_param(TBC_.AGRUP_CTLACU, "Agrup_CtlAcu");
    if (TBC_.AGRUP_CTLACU.blank()) return;
    // The year is that of the departure, not of the run: a vacation begun in December and settled
    // in January is checked against the hours of the earlier year.
    const long year = rt::year_of(GLO.F_SAL_R);
    const rt::Date from = rt::make_date(1, 1, year);
    const rt::Date to = rt::make_date(12, 31, year);
    hRS_ctl = O_SALPRO(rt::clip(TBC_.AGRUP_CTLACU.str()), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), from, to, 1);
    if (debugging())
        debug(" CTL_HOSRAS " + TBC_.AGRUP_CTLACU.str() + " " + trace_date(from) + " " +
              trace_date(to) + " Horas " + num(hRS_ctl));
}

// Applies only to employees whose REL_SINDICAL matches the concept's; for the others w_Sal_Hr
// keeps the value from LIQUIDAR. For the rest it takes the highest monthly salary among the posts
// held up to the departure, if the days in them reach Dias_Minimos.
void Lq006::BUSCARCRS() {
    policy::read_param(TBC_.REL_SINDICAL, "Rel_Sindical");
    if (!rt::equal_text(TBC_.REL_SINDICAL, EMP.REL_SINDICAL)) return;
    policy::read_param(TBC_.DIAS_MINIMOS, "Dias_Minimos");
    // Starting from the employee's own monthly salary means a lower-paid post cannot reduce the
    // basis.
    double highest = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    double days = 0;
    const rt::Date leave = GLO.F_SAL_R;
    const std::string statement =
        "SELECT * FROM REE  WHERE  REE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY REE.F_INI";
    rt::OpenedHere ree(REE);
    rt::OpenedHere ofi(OFI);
    rt::OpenedHere osa(OSA);
    if (!REE.send_sql(statement)) {
        short_stop();
        return;
    }
    while (REE.next()) {
        // Depends on the ORDER BY F_INI of the statement: once one row starts after the departure,
        // so do the rest.
        if (REE.F_INI > leave) break;
        OFI.clear();
        OSA.clear();
        OFI.OFICIO = REE.OFICIO_R.str();
        // A post not found is cleared, so INDICEOSA is blank and the OSA lookup goes without
        // REL_SINDICAL.
        if (!OFI.get(OFI.OFILLAVE)) OFI.clear();
        OSA.OFICIO = REE.OFICIO_R.str();
        if (up(OFI.INDICEOSA) == "REL_SINDICAL") OSA.DATOINDICE = EMP.REL_SINDICAL.str();
        if (OSA.get(OSA.OSALLAVE) && OSA.SAL_MES > highest) highest = OSA.SAL_MES;
        // Both end days count, so the 1st to the 10th is 10 days. A replacement begun before the
        // departure counts through its F_FIN, and its days count even if OSA has no salary for the
        // post.
        days += REE.F_FIN - REE.F_INI + 1;
    }
    if (policy::read_failed()) {
        short_stop();
        return;
    }
    // The working-time factor no longer applies to the basis.
    if (days >= TBC_.DIAS_MINIMOS) {
        w_Sal_Hr = policy::quotient(highest, TNM.HORS_POR_MES, "LQ006 BUSCARCRS");
        if (GLO.W_SALH_ACT > w_Sal_Hr) w_Sal_Hr = GLO.W_SALH_ACT;
    } else {
        // With too few days the basis still changes: it becomes the current hourly salary without
        // wFct.
        w_Sal_Hr = GLO.W_SALH_ACT;
    }
    if (debugging())
        debug(" BUSCARCRS dias " + num(days) + " salario mayor " + num(highest) + " w_Sal_Hr$ " +
              num(w_Sal_Hr));
}

}  // namespace vacation_bonus
