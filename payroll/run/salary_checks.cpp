// The salary picture of the employee beyond the row in force: a salary priced from its
// teaching load, a salary kept in another currency, and, when the salary changed inside
// the period, the working-time factor, template and type of the row before the change.
#include <string>

#include "common/bram.h"
#include "common/currency.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {
// Works out salary facts that the row in force does not give. CTROL_JORN and CTROL_SALANT both
// call BUSCAHSLANT, which leaves the last HSL row before the salary change in the _ANT members,
// and publish their results through RUVAK::MOD and GLO. That search moves the shared HSL buffer,
// while MONEDA and ASIGNATURAS work on whatever row HSL holds when they are called.
std::string up_salary_checks(std::string_view s) {
    return rt::upper(rt::clip(s));
}
}  // namespace

// The results are cleared first, so a failed query or an employee with no earlier row leaves them
// blank. JORNADA_ANT is not among them: CTROL_JORN zeroes it before calling.
void Run::BUSCAHSLANT() {
    HSLTPSALARIO_ANT = "";
    HSLCNSEMD_ANT = "";
    HSLCNSEMPB_ANT = "";
    HSLF_AUMENTO_ANT = rt::Date{};
    FILTRADOOTRO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                   " ORDER BY  HSL.F_AUMENTO ";
    bool ok = HSL.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    // The rows before the last salary change; the one that took effect with it stops.
    while (HSL.next()) {
        // Each pass overwrites the one before, so the row nearest the change remains: with rows of
        // January, April and July and a change in July, April's values are kept.
        if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
        JORNADA_ANT = HSL.N_HRS_P;
        HSLTPSALARIO_ANT = HSL.TPSALARIO.str();
        HSLCNSEMD_ANT = HSL.CNSEMD.str();
        HSLCNSEMPB_ANT = HSL.CNSEMPB.str();
        HSLF_AUMENTO_ANT = HSL.F_AUMENTO;
    }
    // Running out of rows is the normal end of the loop; other codes are reported.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false);
    }
}

void Run::CTROL_JORN() {
    RUVAK::MOD.FACTOR_ANT = 1.0;
    JORNADA_ANT = 0;
    if (up_salary_checks(CTLJORN) != "S" || !(GLO.W_F_CAMBIO > rt::Date{})) return;
    BUSCAHSLANT();
    // With no earlier row the factor stays at the neutral 1.0 set above.
    if (rt::clip(HSLCNSEMD_ANT).empty() && JORNADA_ANT <= 0) return;
    // ASIGNATURAS picks its grouping by this field, so after this line it sees the earlier type.
    GLO.HSLTPSALARIO = rt::clip(HSLTPSALARIO_ANT);
    if (up_salary_checks(HSLTPSALARIO_ANT) == "H") GLO.HSLCNMED = HSLCNSEMD_ANT;
    HSLFCT_ANT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    if (period_hours == 0) {
        trace_line(" CTROL_JORN EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " +
                   TBC.CONCEPTO.clip() + " sin horas por periodo: GLO:FACTOR_ANT 0");
    }
    // For 120 earlier hours against 8 a day for 30 days, 120 / 240 gives 0.5, which HSLFCT_ANT
    // then scales.
    RUVAK::MOD.FACTOR_ANT = rt::safe_divide(JORNADA_ANT, period_hours) * HSLFCT_ANT;
    if (debugging())
        debug(" GLO:FACTOR_ANT " + rt::num_text(RUVAK::MOD.FACTOR_ANT) + " LOC:HSLFCT " +
              rt::num_text(HSLFCT_ANT));
}

void Run::CTROL_SALANT() {
    RUVAK::MOD.HSLCNSEMPBA = "";
    RUVAK::MOD.HSLTPSALARIOA = "";
    if (!(GLO.W_F_CAMBIO > rt::Date{})) return;
    BUSCAHSLANT();
    RUVAK::MOD.HSLCNSEMPBA = HSLCNSEMPB_ANT;
    RUVAK::MOD.HSLTPSALARIOA = HSLTPSALARIO_ANT;
    RUVAK::MOD.HSLF_AUMENTOA = HSLF_AUMENTO_ANT;
    if (debugging())
        debug(" FIN CTROL_SALANT GLO:HSLCNSEMPBA " + RUVAK::MOD.HSLCNSEMPBA.str() +
              " GLO:HSLTPSALARIOA " + RUVAK::MOD.HSLTPSALARIOA.str() + " GLO:HSLF_AUMENTOA " +
              trace_date(RUVAK::MOD.HSLF_AUMENTOA));
}

void Run::MONEDA() {
    RUVAK::MOD.OTRAMND = 0;
    if (HSL.OTRAMND == 0 || HSL.POLITICA.blank()) return;
    RUVAK::MOD.OTRAMND = 1;
    GLO.MONEDA = HSL.MONEDA.str();
    // A positive result is only traced: OTRAMND stays 1.
    if (BRAM::POLSALARIOMND() > 0) {
        trace_line("Para empleado " + EMP.EMPLEADO.clip() +
                   " Salario por otra moneda CON INCOVENIENTES revise el debug ");
    }
}

void Run::ASIGNATURAS() {
    const std::string tp = up_salary_checks(GLO.HSLTPSALARIO.str());
    std::string grouping;
    if (tp == "D") grouping = PRS_AGRUPEMPMD;
    if (tp == "M") grouping = PRS_AGRUPEMPMM;
    // Types other than D and M, or a blank grouping, leave HSL.SALARIO as it was.
    if (rt::clip(grouping).empty()) return;
    HSL.SALARIO =
        TNM.DIAS_P * TNM.HRS_DIA *
        O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), rt::clip(grouping));
    if (debugging())
        debug(" En Asiganturas HSL:Salario " + rt::num_text(HSL.SALARIO) + " HSL:CNSEMD " +
              HSL.CNSEMD.str() + " HSL:TPSALARIO " + HSL.TPSALARIO.str() + " AGRUPACION " +
              rt::clip(grouping));
}

}  // namespace payroll_run
