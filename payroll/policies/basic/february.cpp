// February and day 31 in a commercial calendar: every month counts 30 days, so a February
// of 28 or 29 days is completed with 2 or 1 days where the employee starts, the contract
// or the period ends, or a vacation leaves or returns around its last day; a 31st is never
// counted, except one day for a return on the 31st on request. And the full-period pay.
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {

bool commercial(const Lq001& p) {
    return up(p.CALENDARIO.str()) == "C";
}

// Several vacation ranges walked one by one: only the first gets the completion.
bool later_vacation_range(const Lq001& p) {
    return RUVAK::MOD.W_VAC == 9 && p.GLOQVAC_POS > 1;
}

}  // namespace

void Lq001::REVFEB() {
    REVFEBias = 0;
    sumHORAS = 0;
    SIGUEFEB = 1;
    if (later_vacation_range(*this)) SIGUEFEB = 0;
    const std::string rule = up(TBC.VERFEB_FANTG.str());
    if (debugging())
        debug("   INICIA REVFEB LOC:W_VAC " + rt::num_text(RUVAK::MOD.W_VAC) + " GLOQVAC# " +
              rt::num_text(GLOQVAC_POS) + "   siguefeb# " + rt::num_text(SIGUEFEB) +
              " VerFeb_fantg " + TBC.VERFEB_FANTG.str() + " EMP:F_ANTIGUEDAD " +
              trace_date(EMP.F_ANTIGUEDAD) + " GLO:F_FINAL " + trace_date(GLO.F_FINAL));
    if (SIGUEFEB == 0) return;
    if (rule == "N" || rule.empty()) return;
    f_final_feb = rule == "F" ? GLO.F_FINAL : EMP.F_ANTIGUEDAD;
    Mes = static_cast<std::int32_t>(rt::month_of(f_final_feb));
    if (debugging())
        debug("   Mes# " + rt::num_text(Mes) + " LOC:Calendario " + CALENDARIO.str() +
              " revisafebporf_antg# " + rt::num_text(revisafebporf_antg));
    if (Mes != 2 || !commercial(*this)) return;
    FechaFeb = february_last_day(f_final_feb);
    DayF = static_cast<std::int32_t>(rt::day_of(FechaFeb));
    if (debugging())
        debug(" ---En REVFEB  DayF$ " + rt::num_text(DayF) + " FechaFeb$ " + trace_date(FechaFeb) +
              " f_final_feb$ " + trace_date(f_final_feb));
    if (FechaFeb < f_final_feb) return;
    // An employee already paid before, in a period that starts after February.
    if (EMP.IND_P_LIQ.clip() == "1" && GLO.F_INICIAL > FechaFeb) return;
    // The date rule.
    switch (revisafebporf_antg) {
        case 2:
            // Only an employee who starts on February's last day.
            if (EMP.F_ANTIGUEDAD != FechaFeb) return;
            break;
        case 3:
            if (EMP.F_ANTIGUEDAD > FechaFeb || GLO.F_FINAL < FechaFeb || GLO.F_INICIAL > FechaFeb)
                return;
            break;
        default:
            if (EMP.F_ANTIGUEDAD > FechaFeb || GLO.F_FINAL < FechaFeb) return;
            break;
    }
    REVFEBias = february_completion_days(FechaFeb);
    sumHORAS = REVFEBias * HRSDIA;
    if (sumHORAS < 0) sumHORAS = 0;
    if (debugging())
        debug("--DESPUES DE REVFEB sumHORAS$ " + rt::num_text(sumHORAS) + " HrsDia$ " +
              rt::num_text(HRSDIA) + " REVFEBias$ " + rt::num_text(REVFEBias));
}

void Lq001::PAGPRDCOM() {
    if (up(TBC.PAGPRDCOMP.str()) != "S") return;
    GLO.W_HRS = TNM.DIAS_P * HRSDIA;
    if (debugging())
        debug(" PAGPRDCOM - NUEVA HORAS PARA PRD COMPLETO GLO:w_hrs " + rt::num_text(GLO.W_HRS) +
              " HORAS DIA " + rt::num_text(HRSDIA));
}

void Lq001::MANEJOFEB() {
    DIASFEB = 0;
    SIGUEFEB = 1;
    if (later_vacation_range(*this)) {
        SIGUEFEB = 0;
        return;
    }
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_INICIAL));
    if (Mes != 2) return;
    read_param(TBC.MANEJOFEB, "manejofeb");
    if (up(TBC.MANEJOFEB.str()) == "N" || !commercial(*this)) return;
    // The period ends on February's last day.
    FechaFeb = february_last_day(GLO.F_INICIAL);
    DayF = static_cast<std::int32_t>(rt::day_of(FechaFeb));
    if (FechaFeb == GLO.F_FINAL) DIASFEB = february_completion_days(FechaFeb);
    if (debugging())
        debug(" MANEJOFEB DIASFEB# " + rt::num_text(DIASFEB) + " FechaFeb$ " +
              trace_date(FechaFeb) + " GLO:F_Final " + trace_date(GLO.F_FINAL));
}

void Lq001::SIEMPREFEB() {
    // DIASFEB keeps what the last February step of the concept left when nothing here
    // sets it.
    DIASFEBS = 0;
    SIGUEFEB = 1;
    const bool pending = up(GLO.BAS_PEN_V.str()) == "S";
    const bool vacation_period = RUVAK::MOD.TIPOPERIODO.str() == "V";
    if (later_vacation_range(*this)) SIGUEFEB = 0;
    if (RUVAK::MOD.W_VAC == 2) {
        const bool leave_inside = GLO.F_INICIAL <= GLO.F_SAL_R && GLO.F_SAL_R <= GLO.F_FINAL;
        if (!pending && !vacation_period && leave_inside && GLO.F_REG_R > GLO.F_FINAL) {
            SIGUEFEB = 0;
        }
        if ((pending || vacation_period) && GLO_F_FINALO >= GLO.F_REG_R) SIGUEFEB = 0;
    }
    // The period as found ends on February's last day.
    if (SIGUEFEB == 1 && TBC.SIEMPFEB.clip() == "S") {
        FechaFeb = february_last_day(GLO_F_FINALO);
        DayF = static_cast<std::int32_t>(rt::day_of(FechaFeb));
        if (commercial(*this) && FechaFeb && FechaFeb == GLO_F_FINALO) {
            DIASFEB = february_completion_days(FechaFeb);
        }
    }
    if (debugging())
        debug(" SIEMPREFEB siguefeb# " + rt::num_text(SIGUEFEB) + " DIASFEB# " +
              rt::num_text(DIASFEB));
}

void Lq001::MANEJOFEBRERO_PORVAC() {
    sumHORAS = 0;
    DIASFEB = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_INICIAL));
    if (Mes != 2) return;
    read_param(TBC.PAGADIASFEB, "PagaDiasFeb");
    const std::string rule = up(TBC.PAGADIASFEB.str());
    if (rule.empty() || rule == "N" || !commercial(*this)) return;
    FechaFeb = february_last_day(GLO.F_INICIAL);
    DayF = static_cast<std::int32_t>(rt::day_of(FechaFeb));
    // "P" pays the completion when February's last day falls in the vacation; any other
    // value when that day is worked.
    const bool in_vacation_before_return = GLO.F_SAL_R <= FechaFeb && FechaFeb < GLO.F_REG_R;
    const bool in_vacation = GLO.F_SAL_R <= FechaFeb && FechaFeb <= GLO.F_REG_R;
    if (rule == "P") {
        if (!in_vacation_before_return) return;
    } else if (in_vacation) {
        return;
    }
    // February's last day is in the period.
    if (FechaFeb < GLO.F_INICIAL || FechaFeb > GLO.F_FINAL) return;
    // A leave after the period: only a last day in the vacation pays.
    if (SALIODESPUES == 1 && !in_vacation) return;
    sumHORAS = february_completion_days(FechaFeb) * TNM.HRS_DIA;
    if (debugging())
        debug(" MANEJOFEBRERO_PORVAC PagaDiasFeb " + TBC.PAGADIASFEB.str() + " sumHORAS$ " +
              rt::num_text(sumHORAS));
}

void Lq001::MNJFEBVAC() {
    DIASFEBVAC = 0;
    Mes = static_cast<std::int32_t>(rt::month_of(GLO.F_INICIAL));
    if (Mes != 2) return;
    read_param(TBC.MNJFEBVAC, "MnjFebVac");
    if (up(TBC.MNJFEBVAC.str()) != "S" || !commercial(*this)) return;
    FechaFeb = february_last_day(GLO.F_INICIAL);
    DayF = static_cast<std::int32_t>(rt::day_of(FechaFeb));
    // The day counted is February's last.
    if (FechaFeb.day_number() == FEBVAC) DIASFEBVAC = february_completion_days(FechaFeb);
}

void Lq001::VEDIA31() {
    // No return day counted, a return and a period end on a 31st.
    if (DIAS_T_P > 0 || rt::day_of(GLO.F_REG_R) != 31 || rt::day_of(GLO.F_FINAL) != 31) return;
    // One day, in place of the hours gathered so far.
    read_param(TBC.ADIDIA31, "AdiDia31");
    if (up(TBC.ADIDIA31.str()) == "S") GLO.W_HRS = HRSDIA;
    if (debugging())
        debug(" VEDIA31 AdiDia31 " + TBC.ADIDIA31.str() + " GLO:w_hrs " + rt::num_text(GLO.W_HRS));
}

}  // namespace basic_salary
