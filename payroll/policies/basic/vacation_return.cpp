// The basic salary after a return from vacation inside the period: the days from the
// return to the period end (and, with the basic salary pending, the days before the
// leave), unless the switches leave a return inside the period to the vacation concepts.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {
bool pending_basic_vacation_return() {
    return up(GLO.BAS_PEN_V.str()) == "S";
}
}  // namespace

// Hours are added to GLO.W_HRS and it is never cleared here, so what it already holds is kept.
// VAC_SUS has to run before LIQUIDAR_REGRESO, which picks its first day by SUSP.
void Lq001::REGRESO() {
    VAR_SYS();
    VAC_SUS();
    // The basic salary pending: the days before a leave inside the period.
    if (pending_basic_vacation_return() && GLO.F_INICIAL < GLO.F_SAL_R &&
        GLO.F_SAL_R <= GLO.F_FINAL) {
        if (RUVAK::MOD.W_VAC == 9) {
            VEFC_INI = GLO_F_REG_C > rt::Date{} ? GLO_F_REG_C : GLO.F_INICIAL;
            VEFC_FIN = GLO.F_SAL_R;
            CONTAR_VFEC();
        } else {
            const std::int32_t days = days_before(*this, GLO.F_INICIAL, GLO.F_SAL_R);
            if (up(CALENDARIO.str()) == "C") DIAS_T_P = days;
            GLO.W_HRS += days * HRSDIA;
        }
    }
    // The days after the return.
    if (RUVAK::MOD.W_VAC == 9) {
        const rt::Date previous = GLO_F_REG_C;
        // GLO_F_REG_C replaces F_REG_R as the start when it is on or before the period start and
        // before the leave, or when it falls inside the period. For a period of 1 to 30 June, 12
        // June starts the count there, while 3 July falls through to F_REG_R.
        if ((previous <= GLO.F_INICIAL && previous < GLO.F_SAL_R) ||
            (GLO.F_INICIAL <= previous && previous <= GLO.F_FINAL)) {
            VEFC_INI = previous;
        } else {
            VEFC_INI = GLO.F_REG_R;
        }
        // A blank date can pass the first test above, so an empty start becomes the period start
        // here.
        if (!(VEFC_INI > rt::Date{})) VEFC_INI = GLO.F_INICIAL;
        VEFC_FIN = GLO.F_FINAL;
        CONTAR_VFEC();
    } else {
        LIQUIDAR_REGRESO();
    }
    if (debugging())
        debug("Regreso  Horas por Vacaciones  " + rt::num_text(GLO.W_HRS) + " " +
              trace_date(GLO.F_FINAL) + " " + trace_date(GLO.F_REG_R) + " " +
              trace_date(GLO.W_F_CAMBIO));
}

void Lq001::VAC_SUS() {
    SUSP = 0;
    FILTRADO =
        "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    const bool ok = VAC.send_sql(FILTRADO);
    ERROR_SQL(ok);
    if (!ok) return;
    // The keys are collected first because the keyed reads below reuse the same VAC record the
    // query steps through.
    std::vector<std::int32_t> ids;
    while (VAC.next()) ids.push_back(VAC.CNSVAC);
    for (std::int32_t id : ids) {
        VAC.clear();
        VAC.CNSVAC = id;
        if (!VAC.get(VAC.VACLLAVE0)) continue;
        // Keeps vacations that reach into the period: for 1 to 30 June, a return on 1 June is
        // skipped, while a leave on 30 June with a return in July counts.
        if (VAC.F_REG_R <= GLO.F_INICIAL || VAC.F_SAL_R > GLO.F_FINAL) continue;
        if (VAC.IND_SUSP.clip() == "1") SUSP = 1;
    }
}

void Lq001::LIQUIDAR_REGRESO() {
    // Whether the return is paid here.
    PAGARREG = 1;
    const std::string verify = up(RUVAK::MOD.VERIFICAVAC.str());
    const bool no_period_kind = RUVAK::MOD.TIPOPERIODO.blank();
    // Payment can be withheld only when the leave and the return both fall inside the period and
    // VERIFICAVAC is blank or "N"; otherwise PAGARREG stays 1.
    if (GLO.F_INICIAL <= GLO.F_SAL_R && GLO.F_SAL_R <= GLO.F_FINAL && GLO.F_REG_R <= GLO.F_FINAL &&
        (verify.empty() || verify == "N")) {
        if (TBC.LIQVACPAR.clip() != "S") {
            if (no_period_kind && up(TBC.PAGACOMPLETO.str()).empty() &&
                TBC.CTROLREG.clip() == "S") {
                PAGARREG = 0;
            }
        } else if (no_period_kind) {
            diasvac = GLO.F_REG_R - GLO.F_SAL_R;
            if (up(TBC.PAGACOMPLETO.str()) == "S") PAGARREG = 0;
        }
    }
    if (PAGARREG == 0) return;
    read_param(TBC.REVISADIASLABREG, "RevisaDiasLabReg");
    if (TBC.LIQVACPAR.clip() == "S" && no_period_kind) {
        const std::string check = up(TBC.REVISADIASLABREG.str());
        // Every value except blank and "N" clears W_HRS_BAS, although REVISA_NOV acts on "S"
        // alone.
        if (check != "N" && !check.empty()) GLO.W_HRS_BAS = 0;
    }
    if (up(CALENDARIO.str()) != "C") {
        // Calendar days.
        GLO.W_HRS += (GLO.F_FINAL - GLO.F_REG_R + 1) * HRSDIA;
        FINI = GLO.F_REG_R;
        FFIN = GLO.F_FINAL;
        REVISA_NOV();
        return;
    }
    // Commercial days, each checked as a working day.
    DIAS_T_P = 0;
    // With SUSP at 1 the count starts at the leave, so the days of absence are included.
    FCTLINI = SUSP == 1 ? GLO.F_SAL_R : GLO.F_REG_R;
    for (rt::Date d = FCTLINI; d <= GLO.F_FINAL; ++d) {
        // Day 31 does not count: a return on 29 May in a period ending on 31 May gives 2 days.
        if (rt::day_of(d) > 30) continue;
        DIAS_T_P += 1;
        FINI = d;
        FFIN = d;
        REVISA_NOV();
    }
    GLO.W_HRS += DIAS_T_P * HRSDIA;
    MANEJOFEBRERO_PORVAC();
    GLO.W_HRS += sumHORAS;
    VEDIA31();
}

void Lq001::REVISA_NOV() {
    if (up(TBC.REVISADIASLABREG.str()) != "S") return;
    read_param(TBC.DIASLABREG, "DiasLabReg");
    if (TBC.DIASLABREG.blank()) TBC.DIASLABREG = "NDT";
    HrsLab = O_DIASLBNET(FINI, FFIN, TBC.DIASLABREG.str(), TBC.DEBUG);
    // The commercial loop adds each day before calling here, so a day with a zero result nets to
    // nothing.
    if (HrsLab == 0) DIAS_T_P = DIAS_T_P - 1;
}

void Lq001::SALIOENPRD_REGRESOANTES() {
    const std::string verify = up(RUVAK::MOD.VERIFICAVAC.str());
    const std::string complete = up(TBC.PAGACOMPLETO.str());
    const std::string kind = RUVAK::MOD.TIPOPERIODO.str();
    const bool no_kind = rt::clip(kind).empty();
    bool go_on = false;
    // Without LIQVACPAR "S", only PAGACOMPLETO "N" together with a filled TIPOPERIODO stops the
    // payment; with it, a filled TIPOPERIODO needs PAGACOMPLETO "S". A VERIFICAVAC other than
    // blank, "N", "I" or "S" leaves go_on false.
    if (verify.empty() || verify == "N") {
        if (TBC.LIQVACPAR.clip() != "S") {
            go_on = complete != "N" || no_kind;
        } else {
            go_on = no_kind || complete == "S";
        }
    } else if (verify == "I") {
        go_on = no_kind;
    } else if (verify == "S") {
        go_on = no_kind || complete == "S";
    }
    if (go_on) CALCULAFINALPERIODO();
}

void Lq001::CALCULAFINALPERIODO() {
    read_param(TBC.SUMDIAFPRD, "SumdiaFPrd");
    if (RUVAK::MOD.W_VAC == 9) {
        VEFC_INI = GLO.F_REG_R;
        VEFC_FIN = GLO.F_FINAL;
        CONTAR_VFEC();
        return;
    }
    if (up(CALENDARIO.str()) == "C") {
        DIAS_T_P = commercial_dates(GLO.F_REG_R, GLO.F_FINAL);
        GLO.W_HRS += DIAS_T_P * HRSDIA;
        // Takes off the DIASFEB days that POR_PAGAVCA adds when it runs earlier in SALIOENPERIODO.
        if (DIASFEB > 0) GLO.W_HRS -= DIASFEB * HRSDIA;
        return;
    }
    const std::int32_t days = GLO.F_FINAL - GLO.F_REG_R;
    // From a return on 20 June to a period end of 30 June this pays 10 days, or 11 when SUMDIAFPRD
    // is "S".
    GLO.W_HRS += (up(TBC.SUMDIAFPRD.str()) == "S" ? days + 1 : days) * HRSDIA;
}

}  // namespace basic_salary
