// The provision posting's vacation and salary work: the consolidated vacation balance each
// direct credit line of a consolidated concept leaves in ECSE for the closing to pay from;
// the vacation days of the period (commercial count) and their line at the basic salary;
// the lines of an employee who joined or left in the period without movement; the daily
// salary of the weekly control.
#include <algorithm>
#include <string>

#include "common/conceptvars.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/ecse.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::commercial;
using prv::up;
namespace {

// Both ends count as inside: with a range from the 1st to the 30th, the 1st and the 30th pass and
// the 31st does not.
bool within_dates(rt::Date d, rt::Date from, rt::Date to) {
    return !(d < from) && !(to < d);
}

// The period row of the employee's payroll for the period globals into CPR's buffer
// (cleared when missing).
bool employee_period() {
    // The key joins the employee's own payroll type and class to the year, month and period of
    // GLO. A hit replaces the dates in CPR, so what a caller computes after this call uses the row
    // found here, not the one it tested before.
    CPR.clear();
    CPR.TIPO_NOM = EMP.TIPO_NOM.clip();
    CPR.CLASE_NOM = EMP.CLASE_NOM.clip();
    CPR.ANO = GLO.ANO.clip();
    CPR.MES = GLO.MES.clip();
    CPR.PERIODO = GLO.PRD.clip();
    if (CPR.get(CPR.CPRLLAVE)) return true;
    CPR.clear();
    rt::clear_error();
    return false;
}

}  // namespace

// A zero divisor is answered with 0 and a trace line, so a payroll type without its days or hours
// gives a zero amount instead of an infinite one that would spread through the later products. The
// trace is written whatever DEBUG says, and it names the employee held in EMP's buffer.
double PrvCcoSm::divided(const char* routine, double n, double d) const {
    if (d != 0) return n / d;
    trace_line(std::string(" ") + routine + ": divisor 0, cociente 0 empleado " +
               EMP.EMPLEADO.clip() + " concepto " + VSY.CPTO_BAS.clip());
    return 0;
}

// Can be null: AJUSTE_VAC, for one, sets current_emp just around each adjustment and clears it
// afterwards. Callers test the pointer before they read REGISTROSMLQ through it.
PrvCcoSm::EmpEntry* PrvCcoSm::employee_entry() {
    return current_emp;
}

// Brings HRS_DIA, DIAS_P and HORS_POR_MES for the salary formulas. When the type is not found the
// buffer is cleared, so the figures of a type read earlier cannot be applied to this employee.
void PrvCcoSm::BUSCAR_TNM() {
    rt::OpenedHere t(TNM);
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.clip();
    if (!TNM.get(TNM.TNMLLAVE)) {
        TNM.clear();
        rt::clear_error();
    }
}

// Counts the days first and leaves vervaca at 0 when there are none. With days, vervaca is 1 even
// if no line follows: option value "D" stops right after the count, and a nonzero answer from
// O_CNSHSL stops before any amount is worked out.
void PrvCcoSm::VERVACA() {
    vervaca = 0;
    DIASVAC = 0;
    CARGAR_VAC();
    if (DIASVAC == 0) return;
    vervaca = 1;
    if (up(opt("Tosk:PRVVerVaca")) == "D") return;
    BUSCAR_TNM();
    fuente = "EMP";
    rt::OpenedHere h(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) return;
    const double hours = O_FACTOR(EMP.JORNADA.clip());
    // A salary of 3,000,000 over 8 hours and 30 days gives 12,500 an hour; 10 vacation days of 8
    // hours, with a JORNADA factor of 1, then give 1,000,000.
    const double hourly = divided("VERVACA", HSL.SALARIO, TNM.HRS_DIA * TNM.DIAS_P);
    const double value = DIASVAC * hourly * TNM.HRS_DIA * hours;
    AGREGAR_BASICO("VAC" + EMP.EMPLEADO.clip(), TNM.HORS_POR_MES, value);
    VALORVACA = value;
}

// Adds to DIASVAC without zeroing it, so the caller must set it to 0 first, as VERVACA does.
// Several vacations that touch the same period add up.
void PrvCcoSm::CARGAR_VAC() {
    const rt::Date start = CPR.F_INI, end = CPR.F_FIN;
    const std::string sql =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
        " VAC.ESTADO   >= " + FNSQLFMT("1") + " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere v(VAC);
    VAC.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (VAC.next()) {
        // F_REG_R is the first day back, so a return on the period's first day leaves no vacation
        // day in it and the row is skipped. A departure on the period's last day still passes.
        if (!(start < VAC.F_REG_R) || end < VAC.F_SAL_R) continue;
        // Months of 30 days: a period ending on the 31st ends on the 30th.
        CPRF_FINVAC = commercial(end);
        FINIVAC = VAC.F_SAL_R < start ? start : VAC.F_SAL_R;
        FFINVAC = VAC.F_REG_R;
        // FFINVAC is an exclusive end, so the cut goes to the day after the last commercial day.
        // For a period closing on 30 March, a departure on the 20th and a return on 5 April,
        // FFINVAC becomes 31 March and the count is 11 days, the 20th to the 30th.
        if (CPRF_FINVAC < FFINVAC) FFINVAC = CPRF_FINVAC + 1;
        // The return day is a working day.
        DIASVAC += static_cast<double>(FFINVAC - FINIVAC);
        // Must follow the cut above, because FEBRERO decides from the FFINVAC of this row. DIASFEB
        // is set afresh on each call, so nothing carries over from the row before.
        FEBRERO();
        DIASVAC += DIASFEB;
    }
    // The loop also ends if reading a row fails, so the error is looked at once more before it is
    // cleared.
    ERROR_SQL(sql);
    rt::clear_error();
}

// Fills February up to 30 days: 2 more when it has 28 days, 1 more when it has 29, none in other
// months. The month is that of CPC.FECHAINI, not of the vacation. A departure on 16 February of a
// 28-day month with FFINVAC on 1 March counts 13 days, and the 2 added make 15.
void PrvCcoSm::FEBRERO() {
    DIASFEB = 0;
    if (rt::month_of(CPC.FECHAINI) != 2) return;
    // The last day of February, the day before the first of March.
    const rt::Date last = rt::make_date(3, 1, rt::year_of(CPC.FECHAINI)) - 1;
    if (!(FFINVAC < last)) DIASFEB = static_cast<double>(30 - rt::day_of(last));
}

// Adds a basic salary line for an employee who joined inside the period and has no movement. It
// answers to option value "S"; value "M" belongs to CTROL_ING, which keeps its result on the entry
// and adds no line.
void PrvCcoSm::INGBASICO() {
    if (up(opt("Tosk:PRVIngBasico")) != "S") return;
    if (GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() != EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip())
        return;
    // Runs before the ESTADO test, so QLMLQM is refreshed for this employee even when the method
    // stops right after.
    CARGARMLQ_();
    if (!EMP.ESTADO.clip().empty()) return;
    const EmpEntry* e = employee_entry();
    // Movement in the month or lines already counted on the entry mean the days have been paid,
    // and a second line would double them. A joining date on the first or last day of the period
    // still qualifies.
    if (!QLMLQM.empty() || EMP.F_ANTIGUEDAD < CPR.F_INI || CPR.F_FIN < EMP.F_ANTIGUEDAD ||
        (e && e->REGISTROSMLQ > 0))
        return;
    rt::OpenedHere c(CPR);
    CALCULARBASICO = employee_period() ? 1 : 0;
    // A period row with its TIPOPERIODO filled is not an ordinary one, so it gets no line for the
    // joiner.
    if (!CPR.TIPOPERIODO.clip().empty()) CALCULARBASICO = 0;
    if (CALCULARBASICO != 1) return;
    // Both ends count: joining on the 11th of a period that ends on the 30th gives 20 days.
    // CALCULAR_BASICO_ING reads DIASLAB, so it has to be set before that call.
    DIASLAB = static_cast<double>(CPR.F_FIN - EMP.F_ANTIGUEDAD + 1);
    if (CALCULAR_BASICO_ING()) AGREGAR_BASICO("ING" + EMP.EMPLEADO.clip(), HORASLAB, SalarioIng);
}

// Searches the whole month of the payroll in GLO, not just the current period, so movement in an
// earlier period of the same month also keeps INGBASICO from adding its line.
void PrvCcoSm::CARGARMLQ_() {
    QLMLQM.clear();
    const std::string sql =
        "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
        " MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip());
    rt::OpenedHere m(MLQ);
    MLQ.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (MLQ.next()) {
        if (!accepted_row()) continue;
        const std::string code = MLQ.CONCEPTO.clip();
        // Keeps the codes sorted. A repeated concept is inserted again after its equals, so the
        // list has one element for each accepted row.
        QLMLQM.insert(std::upper_bound(QLMLQM.begin(), QLMLQM.end(), code), code);
    }
    ERROR_SQL(sql);
    rt::clear_error();
}

// Pays a leaver without movement the basic salary of the days worked. Mode "A" takes the days from
// AMA and looks at neither the leaving date nor the period; modes "S", "T", "I" and "B" count them
// from the dates. Any other value does nothing.
void PrvCcoSm::RETBASICO() {
    const EmpEntry* e = employee_entry();
    if (!QLMLQL.empty() || (e && e->REGISTROSMLQ > 0)) return;
    const std::string mode = up(opt("Tosk:PRVRetBasico"));
    if (mode == "A") {
        BUSCA_AMA();
        if (!(ENCONAMA > 0 && DIASAMAR > 0)) return;
        DIASLAB = static_cast<double>(DIASAMAR);
        if (CALCULAR_BASICO_ING())
            AGREGAR_BASICO("ING" + EMP.EMPLEADO.clip(), HORASLAB, SalarioIng);
        // Records the new line on the entry, so a later check of REGISTROSMLQ, such as the one in
        // INGBASICO, sees that this employee already has one.
        if (EmpEntry* q = employee_entry())
            q->REGISTROSMLQ = static_cast<std::int32_t>(QLMLQL.size());
        return;
    }
    if (mode != "S" && mode != "T" && mode != "I" && mode != "B") return;
    if (EMP.F_RETIRO < CPR.F_INI || CPR.F_FIN < EMP.F_RETIRO) return;
    const rt::Date leaving = commercial(EMP.F_RETIRO);
    // The leaving date has to be inside the period twice: as stored, and after commercial() has
    // fitted it to months of 30 days.
    if (!within_dates(leaving, CPR.F_INI, CPR.F_FIN)) return;
    rt::OpenedHere c(CPR);
    CALCULARBASICO = employee_period() ? 1 : 0;
    // Mode "S" needs a row with TIPOPERIODO filled and TIPOLIQ "D"; the other three modes need
    // both fields blank. A row that mixes the two, such as a blank TIPOPERIODO with TIPOLIQ "D",
    // serves no mode.
    const bool special = !CPR.TIPOPERIODO.clip().empty() && CPR.TIPOLIQ.clip() == "D";
    const bool ordinary = CPR.TIPOPERIODO.clip().empty() && CPR.TIPOLIQ.clip().empty();
    if (mode == "S" ? !special : !ordinary) CALCULARBASICO = 0;
    if (CALCULARBASICO != 1) return;
    // VERIFICA_AGR_RET can set this flag but never lowers it, so a 1 left from the employee before
    // would let this one through.
    continua = 0;
    VERIFICA_AGR_RET();
    if (continua != 1) return;
    // Counts from the later of the period's start and the joining date. In a period starting on
    // the 1st, someone who joined on the 5th and left on the 12th gets 8 days, both ends included.
    const rt::Date from = CPR.F_INI < EMP.F_ANTIGUEDAD ? EMP.F_ANTIGUEDAD : CPR.F_INI;
    DIASLAB = static_cast<double>(EMP.F_RETIRO - from + 1);
    if (CALCULAR_BASICO_ING()) AGREGAR_BASICO("ING" + EMP.EMPLEADO.clip(), HORASLAB, SalarioIng);
}

void PrvCcoSm::VERIFICA_AGR_RET() {
    if (!up(opt("Tosk:PRVAgrRet")).empty()) continua = 1;
}

// Takes the contributed days of the month chosen in TOSK::MOD, not of GLO's period. IDEMPLEADOOR,
// when filled, replaces the identity document unless the alias option is "S". ENCONAMA stays 0 on
// a failed query or an empty result, and only the first row is used.
void PrvCcoSm::BUSCA_AMA() {
    ENCONAMA = 0;
    DIASAMAR = 0;
    std::string document = EMP.DOCTO_IDENT.clip();
    if (!EMP.IDEMPLEADOOR.clip().empty() && up(opt("Autol:SinAlias")) != "S")
        document = EMP.IDEMPLEADOOR.clip();
    // Year and month are compared as one joined text, so the statement needs the engine's own
    // joining operator; "||" serves when GLO has none.
    const std::string cat = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
    const std::string sql = "SELECT * FROM AMA WHERE  AMA.ANO " + cat + " AMA.MES  = " +
                            FNSQLFMT(TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip()) + " AND " +
                            " AMA.DOCTO_IDENT = " + FNSQLFMT(document);
    rt::OpenedHere a(AMA);
    AMA.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    if (!AMA.next()) {
        ERROR_SQL(sql);
        rt::clear_error();
        return;
    }
    rt::clear_error();
    DIASAMAR = AMA.DIAS_COT;
    ENCONAMA = 1;
}

// Expects DIASLAB from the caller and leaves its results in SalarioIng and HORASLAB. On false both
// keep their earlier values, so they must not be read. With a salary of 3,000,000, 30 days, 8
// hours, factors of 1 and 12 days worked, the daily salary is 100,000, the amount 1,200,000 and
// the hours 96.
bool PrvCcoSm::CALCULAR_BASICO_ING() {
    BUSCAR_TNM();
    const double hours = O_FACTOR(EMP.JORNADA.clip());
    fuente = "EMP";
    rt::OpenedHere h(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) return false;
    const double factor = O_FCTHSL(HSL.EMPLEADO.clip(), HSL.CNSEMD.clip(), HSL.TPSALARIO.clip());
    const double daily = divided("CALCULAR_BASICO_ING", HSL.SALARIO, TNM.DIAS_P) * hours * factor;
    SalarioIng = daily * DIASLAB;
    HORASLAB = DIASLAB * TNM.HRS_DIA * hours * factor;
    return true;
}

// Builds a movement line in memory from the employee's own organisational fields. Nothing is added
// to the MLQ table here: the buffer only gives the snapshot its shape, and the line lives in
// QLMLQL.
void PrvCcoSm::AGREGAR_BASICO(const std::string& number, double hours, double value) {
    rt::OpenedHere m(MLQ);
    MLQ.clear();
    MLQ.CONCEPTO = VSY.CPTO_BAS.clip();
    MLQ.HORAS = hours;
    MLQ.VALOR = value;
    MLQ.CCOSTO = EMP.CCOSTO.clip();
    MLQ.DPTO = EMP.DPTO.clip();
    MLQ.AREA = EMP.AREA.clip();
    MLQ.GRUPO = EMP.GRUPO.clip();
    MLQ.SUBGRUPO = EMP.SUBGRUPO.clip();
    MLQ.UBICACION = EMP.UBICACION.clip();
    MLQ.NIVEL = EMP.NIVEL.clip();
    MLQ.SECCION = EMP.SECCION.clip();
    MLQ.SUC_CIA = EMP.SUC_CIA.clip();
    MLQ.DIVISION = EMP.DIVISION.clip();
    MLQ.SUBDIVISION = EMP.SUBDIVISION.clip();
    MLQ.CLASE_EMP = EMP.CLASE_EMP.clip();
    MLQ.REL_LABORAL = EMP.REL_LABORAL.clip();
    MLQ.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    MLQ.TP_CONTR = EMP.TP_CONTR.clip();
    MLQ.CDG_CCF = EMP.CDG_CCF.clip();
    MLQ.PROYECTO = EMP.PROYECTO.clip();
    MovLine line;
    // Taken after the last field is set, since the snapshot carries whatever the buffer holds at
    // this moment.
    line.MLQ = MLQ.snapshot();
    line.CONCEPTO = MLQ.CONCEPTO.clip();
    line.CCOSTO = MLQ.CCOSTO.clip();
    line.DPTO = MLQ.DPTO.clip();
    line.UBICACION = MLQ.UBICACION.clip();
    line.VALOR = value;
    line.HORAS = hours;
    line.NROINTERNO = number;
    QLMLQL.push_back(std::move(line));
    dbg(" AGREGAR_BASICO " + EMP.EMPLEADO.clip() + " " + number + " " + rt::num_text(hours) + " " +
        rt::num_text(value));
}

// Leaves in HSL's buffer the salary in force on CPC.FECHAINI. It does not open HSL itself;
// CARGAR_QEMPB does so before calling. The history is walked only if the last raise came after
// that date.
void PrvCcoSm::SALAR_ANT() {
    if (CPC.FECHAINI < EMP.F_ULT_SALAR) {
        FchUltSlr = rt::Date{};
        std::int32_t kept = 0;
        const std::string sql =
            " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
            " ORDER BY  HSL.F_AUMENTO ";
        HSL.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        bool any = false;
        while (HSL.next()) {
            any = true;
            // The order by F_AUMENTO lets the walk stop at the last raise. For a start of 1 March
            // and raises on 1 January, 10 March and 5 April, January is kept, March is passed over
            // and April ends the loop.
            if (!(HSL.F_AUMENTO < EMP.F_ULT_SALAR)) break;
            if (CPC.FECHAINI < HSL.F_AUMENTO) continue;
            FchUltSlr = HSL.F_AUMENTO;
            kept = HSL.CNSHSL;
        }
        rt::clear_error();
        if (!any) HSL.clear();
        if (kept == 0) return;
        // The buffer has moved past the wanted row by now, so that row is read again by the number
        // kept from it.
        HSL.clear();
        HSL.CNSHSL = kept;
        if (!HSL.get(HSL.HSLLLAVE0)) {
            rt::clear_error();
            trace_line("NO PROCESADO - " + EMP.EMPLEADO.clip() + "EMP:F_ULT_SALAR " +
                       trace_date(FchUltSlr) + " sin salario definido ");
            HSL.clear();
        }
        return;
    }
    HSL.clear();
    if (O_CNSHSL() != 0) HSL.clear();
}

// Works out each employee's daily salary once: a code already in QEMPB returns at once, which is
// what keeps the list free of repeats.
void PrvCcoSm::CARGAR_QEMPB() {
    if (up(opt("Tosk:PRVCtrolSem")) != "M") return;
    const std::string code = EMP.EMPLEADO.clip();
    if (daily_salary(code)) return;
    BUSCAR_TNM();
    rt::OpenedHere h(HSL);
    SALAR_ANT();
    const double hours = O_FACTOR(EMP.JORNADA.clip());
    const double factor = O_FCTHSL(HSL.EMPLEADO.clip(), HSL.CNSEMD.clip(), HSL.TPSALARIO.clip());
    EmpbEntry b;
    b.EMPLEADO = code;
    // The daily salary to the peso.
    b.SALARIOD = rt::round_to(divided("CARGAR_QEMPB", HSL.SALARIO, TNM.DIAS_P) * hours * factor, 1);
    auto at = std::upper_bound(
        QEMPB.begin(), QEMPB.end(), b,
        [](const EmpbEntry& x, const EmpbEntry& y) { return x.EMPLEADO < y.EMPLEADO; });
    // The insertion must keep the order by EMPLEADO, because daily_salary finds its entry by
    // binary search.
    QEMPB.insert(at, b);
}

// Gives null for an employee not loaded yet. The pointer leads into QEMPB itself, so it must not
// be held across CARGAR_QEMPB, which inserts into that list.
const PrvCcoSm::EmpbEntry* PrvCcoSm::daily_salary(const std::string& employee) const {
    // The list is in employee order, each employee once.
    auto at = std::lower_bound(
        QEMPB.begin(), QEMPB.end(), employee,
        [](const EmpbEntry& x, const std::string& code) { return x.EMPLEADO < code; });
    return at != QEMPB.end() && at->EMPLEADO == employee ? &*at : nullptr;
}

void PrvCcoSm::CTROL_ING(EmpEntry& e) {
    // The entry check of mode "M": its results are kept on the employee's entry only.
    e.CTROLING = e.HORASING = e.SALARIO = 0;
    CALCULARBASICO = 0;
    if (!EMP.ESTADO.clip().empty() || up(opt("Tosk:PRVIngBasico")) != "M") return;
    if (GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() != EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip() ||
        !QLMLQM.empty())
        return;
    const rt::Date joined = commercial(EMP.F_ANTIGUEDAD);
    if (!within_dates(joined, CPCF_INI, CPCF_FIN)) return;
    CALCULARBASICO = 1;
    // Uses the joining date already fitted by commercial(): joining on the 16th with CPCF_FIN on
    // the 30th gives 15 days.
    DIASLAB = static_cast<double>(CPCF_FIN - joined + 1);
    if (!CALCULAR_BASICO_ING()) return;
    e.CTROLING = 1;
    e.HORASING = static_cast<std::int32_t>(rt::to_whole(HORASLAB));
    e.SALARIO = static_cast<std::int32_t>(rt::to_whole(SalarioIng));
}

void PrvCcoSm::CTROL_RETIRADOS() {
    // A leaver of an earlier period: the special bases are rebuilt before every use.
    if (up(opt("Tosk:PRVCtrolRet")) != "S") return;
    // The bare F_RETIRO test keeps a blank leaving date from being compared as if it were an early
    // one.
    if (EMP.ESTADO.clip() == "R" && EMP.F_RETIRO && EMP.F_RETIRO < CPR.F_INI) QMLQE.clear();
}

// Works from the posting line in MCN's buffer, so it has to run while that line is still there.
// Concepts take part one by one, through their variable "ECSE:Distribuir".
void PrvCcoSm::GRABA_ECSE() {
    if (up(opt("Tosk:MLQDistrbCPT")) != "S") return;
    const std::string concept_code = MCN.CONCEPTO.clip();
    if (rt::clip(VARCPTGEN(concept_code, "No", "No", "ECSE:Distribuir")) != "S") return;
    // Only the credit side is consolidated.
    if (MCN.TIPO.str() == "DB") return;
    const double factor = rt::to_number(VARCPTGEN(concept_code, "No", "No", "ECSE:Factor")) / 100;
    double month_hours = rt::to_number(VARCPTGEN(concept_code, "No", "No", "ECSE:BaseMes"));
    std::string balance_concept = rt::clip(VARCPTGEN(concept_code, "No", "No", "ECSE:Concepto"));
    // Replaces a missing or negative month base, which also keeps the division below away from
    // zero.
    if (!(month_hours > 0)) month_hours = 240;
    if (balance_concept.empty()) balance_concept = concept_code;
    if (!(factor > 0)) return;
    const double hours = current_base ? current_base->HORAS : 0;
    // With 120 base hours, an "ECSE:Factor" of 50 (0.5 after the division by 100), a month of 240
    // hours and Fact 1, the balance is 0.25 periods. Without a current base the hours are 0 and
    // the record still goes in with its amount.
    const double periods = hours * factor / month_hours * Fact;
    rt::OpenedHere e(ECSE);
    ECSE.clear();
    ECSE.EMPLEADO = MCN.EMPLEADO.clip();
    ECSE.ANO = MCN.ANO.clip();
    ECSE.MES = MCN.MES.clip();
    ECSE.CONCEPTO = balance_concept;
    ECSE.F_CONS = CPR.F_FIN;
    ECSE.INDICE = "CCOSTO";
    ECSE.DATOINDICE = MCN.CCOSTO.clip();
    ECSE.PRDAPRACT = periods;
    ECSE.VLRAPRACT = MCN.VALOR;
    ECSE.DPTO = MCN.DPTO.clip();
    ECSE.CCOSTO = MCN.CCOSTO.clip();
    ECSE.SECCION = MCN.SECCION.clip();
    ECSE.AREA = MCN.AREA.clip();
    ECSE.NIVEL = MCN.NIVEL.clip();
    ECSE.UBICACION = MCN.UBICACION.clip();
    ECSE.GRUPO = MCN.GRUPO.clip();
    ECSE.SUBGRUPO = MCN.SUBGRUPO.clip();
    ECSE.PROYECTO = MCN.PROYECTO.clip();
    ECSE.CDG_CCF = MCN.CDG_CCF.clip();
    ECSE.DIVISION = MCN.DIVISION.clip();
    ECSE.SUBDIVISION = MCN.SUBDIVISION.clip();
    ECSE.REL_LABORAL = MCN.REL_LABORAL.clip();
    ECSE.REL_SINDICAL = MCN.REL_SINDICAL.clip();
    ECSE.TIPO_NOM = MCN.TIPO_NOM.clip();
    ECSE.CLASE_NOM = MCN.CLASE_NOM.clip();
    ECSE.PRODUCTO = MCN.PRODUCTO.clip();
    ECSE.OFICIO = MCN.OFICIO.clip();
    ECSE.CLASE_EMP = MCN.CLASE_EMP.clip();
    ECSE.SUCURSAL = MCN.SUCURSAL.clip();
    ECSE.PRD = MCN.PERIODO_N.clip();
    dbg(" GRABA_ECSE " + ECSE.EMPLEADO.clip() + " " + balance_concept + " " +
        rt::num_text(periods) + " " + rt::num_text(ECSE.VLRAPRACT));
    if (ECSE.add()) {
        out->balances++;
        return;
    }
    // A balance refused undoes the run, as its line would be.
    trace_line(" Error al grabar ECSE " + ECSE.EMPLEADO.clip() + " " + balance_concept + " " +
               rt::error_text() + " " + rt::driver_message());
    out->failures++;
    rt::count_failure();
    // The posting loops, such as those of AJUSTE_VAC and special_rules, look at this flag after
    // each step and stop.
    write_failed = true;
}

// A pass of its own over QEMP, for the entries whose VERVACA is already 1. Each employee's data is
// brought back by restore_entry, and a failure there ends the whole pass.
void PrvCcoSm::AJUSTE_VAC() {
    vacation_adjusted = 0;
    const std::string debug_employee = rt::clip(DEBUGEMP);
    for (EmpEntry& e : QEMP) {
        if (e.VERVACA != 1) continue;
        if (!restore_entry(e)) return;
        if (!debug_employee.empty()) DEBUG = debug_employee == EMP.EMPLEADO.clip() ? 1 : 0;
        ++vacation_adjusted;
        // Progress as a whole percentage of all employees, not just those with vacation: the third
        // one adjusted out of 12 entries shows 25.
        GLO.TREG = static_cast<std::int32_t>(
            rt::to_whole(divided("AJUSTE_VAC", static_cast<double>(vacation_adjusted),
                                 static_cast<double>(QEMP.size())) *
                         100));
        GLO.DESCRIP = " Ajuste VAC " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        TOSK::MOD.NMBTRB = "";
        vervaca = e.VERVACA;
        dbg(" ANTES DE AJUSTEPORVACA EMP:EMPLEADO " + EMP.EMPLEADO.clip() + " " +
            std::to_string(vervaca) + " " + rt::num_text(e.VALVACA));
        current_emp = &e;
        AJUSTEPORVACA(e);
        current_emp = nullptr;
        if (write_failed) return;
    }
}

// Posts VALVACA through the accounting rules of the basic salary concept. It needs vervaca at 1,
// the option at "S" and an amount above zero.
void PrvCcoSm::AJUSTEPORVACA(const EmpEntry& e) {
    if (vervaca != 1 || up(opt("Tosk:PRVAjusVac")) != "S" || !(e.VALVACA > 0)) return;
    const double base = e.VALVACA;
    std::string sql = "SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(VSY.CPTO_BAS.clip());
    const std::string voucher_switch = up(opt("Demla:CbteCCUPRV"));
    if (voucher_switch == "F" || voucher_switch == "P")
        sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += "  ORDER BY CCU.CUENTA";
    // The rules are copied out first, so CCU is no longer being read when the posting calls below
    // begin, and each rule can be put back in the buffer whole.
    std::vector<rt::RecordSnapshot> rules;
    {
        rt::OpenedHere c(CCU);
        CCU.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (CCU.next()) rules.push_back(CCU.snapshot());
        if (ERROR_SQL(sql)) return;
        rt::clear_error();
    }
    dbg(" INICIA CCU para ajuste EMPLEADO " + EMP.EMPLEADO.clip() + " " + rt::num_text(base));
    for (const rt::RecordSnapshot& r : rules) {
        CCU.restore(r);
        // A line before may have changed the employee's cost centre.
        if (!restore_entry(e)) return;
        Cuenta = CCU.CUENTA.clip();
        if (CCU.TP_FTE.clip() != "A" || GLO.TIPPRV.clip() != "V" || CCU.IDF_PRV.clip() != "S")
            continue;
        PPR.COMPROBANTE = CCU.COMPROBANTE.clip();
        PPR.CUENTA = "";
        fuente = "EMP";
        vlrbase = base;
        CCosto = EMP.CCOSTO.clip();
        const std::string own_centre = EMP.CCOSTO.clip();
        Codigo = VSY.CPTO_BAS.clip();
        // The centre starts as the employee's own. "NO" blanks it, "PARTICULAR" takes the rule's,
        // and an unknown value leaves it as it was.
        const std::string where = up(CCU.IND_CCO.str());
        if (where == "NO") CCosto.clear();
        if (where == "PARTICULAR") CCosto = CCU.CCOSTO.clip();
        if (where == "MOVIMIENTO") CCosto = own_centre;
        dbg("XX sigesustAJUSTE Routine INICIA PAR_SUST EMPLEADO " + EMP.EMPLEADO.clip() + " " +
            rt::clip(Cuenta) + " " + rt::clip(CCosto));
        PAR_SUST();
        dbg("XX sustAJUSTE Routine, DESPUES PAR_SUST EMPLEADO " + EMP.EMPLEADO.clip() + " " +
            rt::clip(Cuenta));
        if (rt::clip(Cuenta).empty()) continue;
        EMP.CCOSTO = rt::clip(CCosto);
        // The suffix is joined after the test for an empty account; joined earlier, it would make
        // a missing account look like a real one.
        Cuenta = rt::clip(Cuenta) + PPR.SUFIJO.clip();
        Tipo = CCU.TIPO.clip();
        // The amount is already the full adjustment, so the percentage is set to 100 over whatever
        // PPR held before.
        PPR.PORC_SU = 100;
        CREA_CPBTE();
        if (write_failed) return;
    }
}

}  // namespace DEMLA
