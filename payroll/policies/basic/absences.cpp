// Absences and incapacities subtracted from the basic salary day type by day type: the
// ordinary day, the Saturday class, holidays and Sundays each get a pass over the period,
// whole absence days at the hours of a working day (or of the employee's schedule),
// partial days at their hours, the absence novelties of a grouping, the incapacity days,
// and the days a commercial February owes an absence running to its end. With a salary
// change inside the period the hours are kept apart before and from the change.
#include "common/absences.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/enjoyed_vacation.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/hcp.h"
#include "data/tables/nom.h"
#include "data/tables/ntu.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {

bool has_salary_change() {
    return GLO.W_F_CAMBIO > rt::Date{};
}

// The incapacity days of [from, to] of the day type that fall on none of the vacation's days:
// those the vacation pays are not taken off again.
double incapacity_days_off_vacation(const std::string& employee, rt::Date from, rt::Date to,
                                    const std::string& day_type,
                                    const std::vector<std::pair<rt::Date, rt::Date>>& vacation) {
    if (to < from) return 0;
    double days = O_RSTINC(employee, from, to, day_type);
    for (const auto& [first, last] : vacation) {
        const rt::Date a = first > from ? first : from;
        const rt::Date b = last < to ? last : to;
        if (a <= b) days -= O_RSTINC(employee, a, b, day_type);
    }
    return days > 0 ? days : 0;
}

}  // namespace

void Lq001::RESTAR_() {
    // The ordinary day, then the February complement of the absences. A year without its
    // ordinary day type (a database older than the type) counts every day in this pass.
    wTipDia = VSY.CLASE_DIA.str();
    const bool every_day_counted = VSY.CLASE_DIA.blank();
    REST_AUSINC();
    REST_FEB();
    if (sumdiaFebAu > 0) {
        GLO.W_HRS_BAS += sumdiaFebAu * HRSDIA;
        sumdiaFebAu = 0;
    }
    // The Saturday class.
    if (!TBC.PM1PS3.blank()) {
        wTipDia = TBC.PM1PS3.str();
        REST_AUSINC();
    }
    // Holidays, unless they are subtracted whole.
    if (TBC.PM1PS1.str() != "F" && !TBC.PM1PS4.blank()) {
        wTipDia = TBC.PM1PS4.str();
        REST_AUSINC();
    }
    // Sundays, unless they are subtracted whole.
    if (TBC.PM2PS1.str() != "D" && !TBC.PM2PS4.blank()) {
        wTipDia = TBC.PM2PS4.str();
        REST_AUSINC();
    }
    // Absences on Sundays and holidays are subtracted when nothing names their classes, once:
    // a pass that counted every day already took them.
    if (!every_day_counted && TBC.PM2PS1.blank() && TBC.PM2PS4.blank()) {
        wTipDia = "D";
        REST_AUSINC();
    }
    if (!every_day_counted && TBC.PM1PS1.blank() && TBC.PM1PS4.blank()) {
        wTipDia = "F";
        REST_AUSINC();
    }
    AJUSTE_HORAS();
}

void Lq001::REST_AUSINC() {
    wDiaAus = 0;
    BSCAUS();
    if (has_salary_change()) {
        HRSBASANT += DIAAUSANT * HrsDiaAus + HRSAUSANT;
        HRSBASACT += DIAAUSACT * HrsDiaAus + HRSAUSACT;
        const std::string employee = EMP.EMPLEADO.str();
        const rt::Date last = last_counted_day();
        const auto vacation = enjoyed_vacation_ranges(employee, GLO.F_INICIAL, last);
        DIAINCANT = incapacity_days_off_vacation(employee, GLO.F_INICIAL, GLO.W_F_CAMBIO - 1,
                                                 wTipDia.str(), vacation);
        DIAINCACT =
            incapacity_days_off_vacation(employee, GLO.W_F_CAMBIO, last, wTipDia.str(), vacation);
        HRSINCANT = DIAINCANT * HRSDIA;
        HRSINCACT = DIAINCACT * HRSDIA;
        HRSBASANT += HRSINCANT;
        HRSBASACT += HRSINCACT;
        // An assignment: the two accumulators hold every pass so far.
        GLO.W_HRS_BAS = HRSBASANT + HRSBASACT;
    } else {
        GLO.W_HRS_BAS += wDiaAus * HrsDiaAus + WHRSAUS;
        wDiaInc = 0;
        CONTROLA_INCPACIDAD();
        w_HrsInc = wDiaInc * HRSDIA;
        GLO.W_HRS_BAS += w_HrsInc;
    }
    if (debugging())
        debug(" REST_AUSINC wTipDia " + wTipDia.clip() + " wDiaAus$ " + rt::num_text(wDiaAus) +
              " WHRSAUS " + rt::num_text(WHRSAUS) + " HrsDiaAus$ " + rt::num_text(HrsDiaAus) +
              " wDiaInc$ " + rt::num_text(wDiaInc) + " HRSBASANT " + rt::num_text(HRSBASANT) +
              " HRSBASACT " + rt::num_text(HRSBASACT) + " GLO:W_HRS_BAS " +
              rt::num_text(GLO.W_HRS_BAS));
}

void Lq001::BSCAUS() {
    read_param(TBC.USAHOR, "UsaHor");
    read_param(TBC.NOBUSAPE, "NoBusAPE");
    if (debugging())
        debug(" BSCAUS NoBusAPE " + TBC.NOBUSAPE.str() + " RECORDS(MEM:QLAPE) " +
              rt::num_text(MEM.QLAPE.records()));
    HrsDiaAus = HRSDIA;
    // The hours of an absence day from the employee's schedule of the period.
    if (rt::upper(TBC.USAHOR.str()) == "SI") {
        rt::OpenedHere ntu(NTU);
        rt::OpenedHere hcp(HCP);
        NTU.clear();
        NTU.EMPLEADO = EMP.EMPLEADO.str();
        NTU.ANO = GLO.ANO.str();
        NTU.MES = GLO.MES.str();
        NTU.PERIODO = GLO.PRD.str();
        if (NTU.get(NTU.NTULLAVE)) {
            HCP.clear();
            HCP.HORARIO = NTU.HORARIO.str();
            HCP.CLASE_DIA = VSY.CLASE_DIA.str();
            HCP.CONCEPTO = concept_code();
            if (HCP.get(HCP.HCPLLAVE)) HrsDiaAus = HCP.HORAS * FACT;
        }
    }
    WHRSTMP = 0;
    WHRSAUS = 0;
    HRSAUSANT = 0;
    HRSAUSACT = 0;
    wDiaAus = 0;
    DIAAUSANT = 0;
    DIAAUSACT = 0;
    wFchIni = GLO.F_INICIAL;
    // An employee hired inside the period is counted from the hire date.
    read_param(TBC.APEF_ANTG, "APEF_antg");
    const bool last_day_too = up(TBC.APEF_ANTG.str()) == "S";
    if (GLO.F_INICIAL < EMP.F_ANTIGUEDAD &&
        (EMP.F_ANTIGUEDAD < GLO.F_FINAL || (last_day_too && EMP.F_ANTIGUEDAD == GLO.F_FINAL))) {
        wFchIni = EMP.F_ANTIGUEDAD;
    }
    const std::string employee = EMP.EMPLEADO.str();
    const bool change = has_salary_change();
    // A day of the vacation is the vacation's: an absence on it takes nothing off again.
    const rt::Date last = last_counted_day();
    const auto vacation = enjoyed_vacation_ranges(employee, wFchIni, last);
    LQRSTAUS_EACH_DAY(employee, wFchIni, last, wTipDia.str(), 0, 0, [&](rt::Date d, double hours) {
        WHRSTMP = hours;
        if (WHRSTMP <= 0 || on_enjoyed_vacation(vacation, d)) return;
        if (HrsDiaAus > WHRSTMP) {
            WHRSAUS += WHRSTMP;
            if (change) (GLO.W_F_CAMBIO > d ? HRSAUSANT : HRSAUSACT) += WHRSTMP;
        } else {
            wDiaAus += 1;
            if (change) (GLO.W_F_CAMBIO > d ? DIAAUSANT : DIAAUSACT) += 1;
        }
    });
    BUSCARNVN_();
}

void Lq001::BUSCARNVN_() {
    read_param(TBC.AGR_CPT_AUS, "Agr_Cpt_Aus");
    if (TBC.AGR_CPT_AUS.blank()) return;
    // The novelty window is the whole period, whatever the hire date.
    wFchIni = GLO.F_INICIAL;
    wFchFin = GLO.F_FINAL;
    FILTRADO = "SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(TBC.AGR_CPT_AUS.str()) +
               " ORDER BY CAD.CONCEPTO";
    rt::OpenedHere cad(CAD);
    if (!CAD.send_sql(FILTRADO)) {
        short_stop();
        return;
    }
    while (CAD.next()) {
        const std::string code = rt::clip(CAD.CONCEPTO.str());
        if (!code.empty()) SUMA_NVN(code);
    }
}

void Lq001::SUMA_NVN(const std::string& code) {
    if (wTipDia.blank()) return;
    const bool change = has_salary_change();
    for (const TabNEntry& n : GLO.TAB_N.entries()) {
        if (rt::clip(n.CONCEPTO.str()) != code || !rt::clip(n.OPERACION.str()).empty() ||
            !(n.HORAS > 0)) {
            continue;
        }
        if (n.F_P_LIQ < wFchIni || n.F_P_LIQ > wFchFin) continue;
        if (O_TOMTIP(n.F_P_LIQ).substr(0, 1) != wTipDia.clip()) continue;
        const bool before = n.F_P_LIQ < GLO.W_F_CAMBIO;
        if (HrsDiaAus > n.HORAS) {
            WHRSAUS += n.HORAS;
            if (change) (before ? HRSAUSANT : HRSAUSACT) += n.HORAS;
        } else {
            wDiaAus += 1;
            if (change) (before ? DIAAUSANT : DIAAUSACT) += 1;
        }
    }
}

void Lq001::CONTROLA_INCPACIDAD() {
    rt::Date from = GLO.F_INICIAL;
    if (GLO.F_INICIAL < EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD < GLO.F_FINAL) {
        from = EMP.F_ANTIGUEDAD;
    } else if (GLO.W_VAC == 3 && GLO.F_SAL_R >= GLO.F_INICIAL && GLO.F_SAL_R <= GLO.F_FINAL &&
               GLO.F_REG_R <= GLO.F_FINAL) {
        // Only the incapacities after the return from vacation.
        from = GLO.F_REG_R;
    }
    const std::string employee = EMP.EMPLEADO.str();
    const rt::Date last = last_counted_day();
    wDiaInc = incapacity_days_off_vacation(employee, from, last, wTipDia.str(),
                                           enjoyed_vacation_ranges(employee, from, last));
}

rt::Date Lq001::last_counted_day() const {
    // A commercial month has no 31st: nothing on it is taken off a fortnight of 15 days.
    if (up(CALENDARIO.str()) == "C" && rt::day_of(GLO.F_FINAL) == 31) return GLO.F_FINAL - 1;
    return GLO.F_FINAL;
}

void Lq001::REST_FEB() {
    read_param(TBC.BUSAUSFEB, "BusAusFeb");
    sumdiaFebAu = 0;
    // Once, in the pass of the ordinary day (the year's ordinary day type, "N" by default).
    const bool ordinary_pass =
        wTipDia.clip() == "N" || (!VSY.CLASE_DIA.blank() && wTipDia.clip() == VSY.CLASE_DIA.clip());
    if (TBC.BUSAUSFEB.clip() != "S" || !ordinary_pass || rt::month_of(GLO.F_INICIAL) != 2 ||
        up(NOM.CALENDARIO.str()) != "C") {
        return;
    }
    FACT = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = TNM.HRS_DIA * FACT;
    FILTRADO = "SELECT * FROM APE  WHERE  APE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY APE.F_INI";
    rt::OpenedHere ape(APE);
    rt::OpenedHere apt(APT);
    if (!APE.send_sql(FILTRADO)) {
        short_stop();
        return;
    }
    while (APE.next()) {
        if (APE.F_INI > GLO.F_FINAL) break;
        FACT = O_FACTOR_HSL(EMP.JORNADA.str(), APE.F_INI);
        HRSDIA = TNM.HRS_DIA * FACT;
        // The last day the absence covers, a part of a day counting whole.
        if (HRSDIA > APE.HORAS) {
            wFinAus = APE.F_INI.day_number();
        } else {
            wFinAus = std::ceil(APE.HORAS / HRSDIA + APE.F_INI.day_number() - 1);
        }
        if (wFinAus < GLO.F_FINAL.day_number()) continue;
        APT.clear();
        APT.AUSENCIA = APE.AUSENCIA.str();
        if (!APT.get(APT.APTLLAVE)) continue;
        const std::string subtracts = rt::upper(rt::clip(APT.RESTA_BASICO.str()));
        if (subtracts.empty() || subtracts == "N") continue;
        DayF = O_LASTDAY(GLO.F_FINAL);
        datefeb = rt::make_date(2, DayF, rt::year_of(GLO.F_FINAL));
        if (debugging())
            debug(" REST_FEB DayF$ " + rt::num_text(DayF) + " datefeb$ " + trace_date(datefeb) +
                  " APE:F_INI " + trace_date(APE.F_INI) + " wFinAus$ " + rt::num_text(wFinAus));
        // A period that does not end on the last day of February owes nothing; the day's
        // hours stay those of this absence.
        if (datefeb != GLO.F_FINAL) {
            sumdiaFebAu = 0;
            return;
        }
        sumdiaFebAu = 30 - DayF;
    }
    FACT = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = TNM.HRS_DIA * FACT;
}

}  // namespace basic_salary
