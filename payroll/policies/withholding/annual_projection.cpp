// The withholding by annual projection: the body, the admission, the days paid so far in
// the tax year (earlier employments of the year included) and the income of the year,
// projected over the days still to come; the tax is annual_projection_tax.cpp's.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/alias_bases.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq74p.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

using policy::read_param;

std::string Lq74p::mode() const {
    return policy::up(TBC_.TIPCALC);
}

bool Lq74p::commercial() const {
    return policy::up(TBC_.TIPCLD) == "C";
}

bool Lq74p::debugging() const {
    return TBC_.DEBUG != 0;
}

void Lq74p::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// Clears the amounts, obtains a value and posts it only if positive. A reported novelty takes the
// place of the whole calculation, while W_VLR_P and its hours are added in both cases.
void Lq74p::run() {
    GLO.W_VLR_LIQ = 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    read_param(TBC_.DEBUG, "Debug");
    if (O_NOVREP(GLO.TAB_C.buffer.CONCEPTO.str()) > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    } else {
        LIQUIDAR();
    }
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        GLO.W_HRS_LIQ += GLO.W_HRS_P;
    }
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
}

// Every type but "E" is for employees of the annual-projection procedure only.
bool Lq74p::procedure_admits() const {
    return mode() == "E" || EMP.PROCEDIMTO.clip() == "3";
}

// The tax year's first day starts the sums of the type "M" and counts the days paid of the
// types that project, whose days to come run to its last day ("E" and "C" sum the month
// and count neither). Without them the counts would run from day 0, so the concept is
// left uncomputed and the office told.
bool Lq74p::year_dates_present() {
    const std::string m = mode();
    if (m == "C" || m == "E") return true;
    // Type "M" can do without the last day because CALCULO_DIAS replaces FFINANO with the period's
    // date.
    const bool last_needed = m != "M";
    if (TBC_.FINIANO && (TBC_.FFINANO || !last_needed)) return true;
    const std::string concept_code = GLO.TAB_C.buffer.CONCEPTO.clip();
    trace_line(" LQ74P Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code +
               " sin FIniAno o FFinAno: no liquidado");
    RUVAK::report_run_failure(
        "la retención no se liquidó: el concepto no tiene las fechas del año gravable "
        "(variables FIniAno y FFinAno)");
    O_CREAMG("Cpto " + concept_code + " sin FIniAno o FFinAno");
    return false;
}

// Reads the variables, then runs steps that feed one another through members: days paid, days to
// come, income, projection, other income, deductions and tax. PROYECTA needs the first three, so
// it cannot move ahead of them. Each early return leaves the value at the zero set by run().
void Lq74p::LIQUIDAR() {
    read_param(TBC_.TIPCALC, "TipCalc");
    debug("ENTRO A LIQUIDAR LQ74p PARA EMPLEADO " + EMP.EMPLEADO.clip() + " Procedimiento " +
          EMP.PROCEDIMTO.clip() + " Alias " + EMP.IDEMPLEADOOR.clip() + " TipCalc " + mode());
    if (!procedure_admits()) return;
    if (!EMP.IDEMPLEADOOR.blank()) {
        read_param(TBC_.PAGALIAS, "PagAlias");
        // An alias is computed only when PagAlias is "S" or the current QALIAS row has state "R".
        if (policy::up(TBC_.PAGALIAS) != "S" && RUVAK::MOD.QALIAS.buffer.ESTADOO.clip() != "R")
            return;
    }
    read_param(TBC_.N_CON_PER, "N_Con_Per");
    read_param(TBC_.TIPOIMP, "TipoImp");
    read_param(TBC_.TIPCLD, "TipCld");
    // Has to be settled before any day count, since commercial() reads it and chooses between
    // 30-day months and real days.
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    // No vacation rule: a false period condition always leaves the concept uncomputed.
    if (!O_CONPER(TBC_.N_CON_PER)) {
        if (debugging()) debug("No Liquidado por Condicionador " + rt::num_text(TBC_.N_CON_PER));
        return;
    }
    read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    read_param(TBC_.AGRUP_CPT_RT, "Agrup_Cpt_RT");
    read_param(TBC_.FINIANO, "FIniAno");
    read_param(TBC_.FFINANO, "FFinAno");
    read_param(TBC_.DIASPRD, "DiasPRd");
    read_param(TBC_.NROMESES, "NroMeses");
    read_param(TBC_.DIVMESES, "DivMeses");
    read_param(TBC_.SUMDIASPAGA, "SumDiasPaga");
    read_param(TBC_.MNJRFTEXIII, "MnjRftexiii");
    read_param(TBC_.DIVRFTEXIII, "DivRftexiii");
    if (policy::up(TBC_.MNJRFTEXIII) == "S" && TBC_.DIVRFTEXIII <= 0) TBC_.DIVRFTEXIII = 3;
    // This is the divisor that turns days into periods in projection(), so a missing or zero value
    // takes the payroll type's days.
    if (TBC_.DIASPRD < 1) TBC_.DIASPRD = static_cast<std::int32_t>(rt::to_whole(TNM.DIAS_P));
    if (debugging())
        debug(" Agrup_Cpt_AC " + TBC_.AGRUP_CPT_AC.clip() + " Agrup_Cpt_BA " +
              TBC_.AGRUP_CPT_BA.clip() + " Agrup_Cpt_RT " + TBC_.AGRUP_CPT_RT.clip() + " TipoImp " +
              TBC_.TIPOIMP.clip() + " TipCld " + TBC_.TIPCLD.clip() + " FIniAno " +
              trace_date(TBC_.FINIANO) + " FFinAno " + trace_date(TBC_.FFINANO) + " DiasPRd " +
              rt::num_text(TBC_.DIASPRD) + " NroMeses " + rt::num_text(TBC_.NROMESES) +
              " DivMeses " + TBC_.DIVMESES.clip() + " SumDiasPaga " +
              rt::num_text(TBC_.SUMDIASPAGA) + " MnjRftexiii " + TBC_.MNJRFTEXIII.clip() +
              " DivRftexiii " + rt::num_text(TBC_.DIVRFTEXIII));
    if (!year_dates_present()) return;

    // Starting bounds for the sums; projection() narrows them to the current dates for "E" and
    // "C".
    TBC_.FINIACU = TBC_.FINIANO;
    TBC_.FFINACU = TBC_.FFINANO;
    CALCULO_DIAS();
    projection();
    DEVENGADO();
    PROYECTA();
    OTROS();
    const std::string m = mode();
    // For "M" the projection is the income times NROMESES, so it already contains the income and
    // adding it again would count it twice. "C" takes the income alone, and the other types add
    // all three parts.
    if (m == "M")
        total_income = other_income + projected;
    else if (m == "C")
        total_income = income;
    else
        total_income = income + other_income + projected;
    if (debugging()) debug(" Ingreso total " + rt::num_text(total_income));
    UTILIDADES_();
    DEDUCCIONES();
    // Type "C" is taxed on its total income, with neither deductions nor profit sharing taken off.
    taxable_base = m == "C" ? total_income : total_income - deductions - UTILIDADES;
    if (debugging())
        debug(" Base gravable " + rt::num_text(taxable_base) + " Deducciones " +
              rt::num_text(deductions) + " Utilidades " + rt::num_text(UTILIDADES));
    PAGOS();
    RETENCION();
    RETENCIONMES();
}

// Counts both ends: 1 to 10 March is 10 days. Under the commercial calendar an end on the 31st
// loses one day, so that it does not lengthen a 30-day month. The helper takes the later date
// first.
std::int32_t Lq74p::days_between(rt::Date from, rt::Date to) const {
    if (!commercial()) return (to - from) + 1;
    return commercial_days_between(to, from, false) - (rt::day_of(to) > 30 ? 1 : 0) + 1;
}

// A period ending on 28 or 29 February counts the whole commercial month.
std::int32_t Lq74p::MANEJOFEBRERO() const {
    // An end on the 28th adds 2 days and one on the 29th adds 1.
    const long day = rt::day_of(GLO.F_FINAL);
    if (rt::month_of(GLO.F_FINAL) == 2 && commercial() && (day == 28 || day == 29))
        return static_cast<std::int32_t>(30 - day);
    return 0;
}

void Lq74p::CALCULO_DIAS() {
    const std::string m = mode();
    if (m == "M") {
        // LIQUIDAR copied the original FFINANO to FFINACU before this overwrites it. DIASPAG is 1
        // so that the division in PROYECTA leaves the income whole.
        TBC_.FFINANO = GLO.F_F;
        DIASPAG = 1;
        return;
    }
    if (m == "C") {
        DIASPAG = TBC_.DIASPRD;
        // With no days to come, PROYECTA gives zero.
        DIASPRY = 0;
        return;
    }
    const std::int32_t february = commercial() ? MANEJOFEBRERO() : 0;
    // Both ends count: 1 January to 30 June 2023 is 181 real days.
    DIASPAG = days_between(TBC_.FINIANO, GLO.F_FINAL) + february;
    if (TBC_.SUMDIASPAGA > 0) DIASPAG += static_cast<std::int32_t>(rt::to_whole(TBC_.SUMDIASPAGA));
    // Hired during the tax year: the earlier employments of the year and the current one.
    if (TBC_.FINIANO < EMP.F_ANTIGUEDAD) {
        // Replaces the count from the start of the tax year instead of adding to it; otherwise the
        // days before hiring would count as paid.
        DIASPAG = VERIFICAREMR() +
                  days_between(std::max(TBC_.FINIANO, EMP.F_ANTIGUEDAD), GLO.F_FINAL) + february;
    }
    if (debugging())
        debug(" Dias pagados " + rt::num_text(DIASPAG) + " del " + trace_date(TBC_.FINIANO) +
              " al " + trace_date(GLO.F_FINAL));
}

// Adds the days of the earlier employments that fall between the start of the tax year and the end
// of the period. Without rows, or when the query is refused, the result is 0.
std::int32_t Lq74p::VERIFICAREMR() const {
    std::int32_t days = 0;
    rt::OpenedHere emr(EMR);
    const std::string statement =
        "SELECT * FROM EMR  WHERE  EMR.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO) +
        " ORDER BY EMR.F_RETIRO";
    if (!EMR.send_sql(statement)) {
        short_stop();
        return days;
    }
    long rows = 0;
    while (EMR.next()) {
        if (!is_web_host() && ++rows % 100 == 0) rt::yield_events();
        // Leaves out employments that do not touch the window, so that the clipping below cannot
        // produce a start after the end. One from 1 November 2022 to 31 January 2023, in a year
        // starting 1 January 2023, counts January only.
        if (EMR.F_RETIRO < TBC_.FINIANO || EMR.F_ANTIGUEDAD > GLO.F_FINAL) continue;
        const rt::Date from = std::max(TBC_.FINIANO, EMR.F_ANTIGUEDAD);
        const rt::Date to = std::min(GLO.F_FINAL, EMR.F_RETIRO);
        days += days_between(from, to);
        if (debugging())
            debug(" Empleo anterior del " + trace_date(from) + " al " + trace_date(to));
    }
    // A read that fails midway ends the loop just as the last row does, so it is checked apart.
    if (policy::read_failed()) short_stop();
    return days;
}

// The days still to come in the tax year and the periods they make.
void Lq74p::projection() {
    const std::string m = mode();
    if (m == "M") {
        // For "M" this holds a number of months, not days; PROYECTA multiplies the income by it.
        DIASPRY = TBC_.NROMESES;
        periods_left = TBC_.NROMESES;
        TBC_.FINIACU = TBC_.FINIANO;
        return;
    }
    if (m == "E" || m == "C") {
        // These types sum from the start of the current period instead of the start of the year.
        TBC_.FINIACU = GLO.F_I;
        TBC_.FFINACU = GLO.F_FINAL;
        return;
    }
    if (TBC_.NROMESES == 0) TBC_.NROMESES = 13;
    if (TBC_.DIVMESES.blank()) TBC_.DIVMESES = "S";
    const rt::Date next = GLO.F_FINAL + 1;
    // Both forms leave out the period's last day, already in DIASPAG. From 30 November to 31
    // December there are 31 real days to come.
    DIASPRY = commercial() ? days_between(next, TBC_.FFINANO) : TBC_.FFINANO - GLO.F_FINAL;
    DIASTOT = DIASPAG + DIASPRY;
    // Fractions are kept: 45 days to come in periods of 30 are 1.5 periods.
    periods_left = policy::quotient(DIASPRY, TBC_.DIASPRD, "LQ74P");
    periods_of_year = policy::quotient(DIASTOT, TBC_.DIASPRD, "LQ74P");
    if (debugging())
        debug(" Dias proyectados " + rt::num_text(DIASPRY) + " Dias total " +
              rt::num_text(DIASTOT) + " Periodos faltantes " + rt::num_text(periods_left) +
              " Periodos total " + rt::num_text(periods_of_year));
}

// Adds the current period and the earlier ones, each for the employee and the aliases. The range
// always ends at GLO.F_FINAL, so callers choose only the start.
double Lq74p::year_sum(const rt::String<4>& grouping, rt::Date from) const {
    const std::string g = grouping.clip();
    const double period =
        O_BASELQ(g, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU) + policy::alias_period_base(g, 0);
    const double earlier = O_SALPRO(g, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                                    from, GLO.F_FINAL, 0) +
                           policy::alias_accumulated_base(g, 0, from, GLO.F_FINAL);
    if (debugging())
        debug(" Agrupacion " + g + " del " + trace_date(from) + " al " + trace_date(GLO.F_FINAL) +
              " Periodo " + rt::num_text(period) + " Anterior " + rt::num_text(earlier));
    return period + earlier;
}

void Lq74p::DEVENGADO() {
    // Reads FINIACU, which projection() may have moved, so it must run after it.
    income = TBC_.AGRUP_CPT_AC.blank() ? 0 : year_sum(TBC_.AGRUP_CPT_AC, TBC_.FINIACU);
}

void Lq74p::OTROS() {
    // Joins the total as it is: PROYECTA extends only `income`, so sums placed in this grouping
    // are not projected.
    other_income = TBC_.AGRUP_CPT_BA.blank() ? 0 : year_sum(TBC_.AGRUP_CPT_BA, TBC_.FINIACU);
}

void Lq74p::PROYECTA() {
    projected = 0;
    // Daily average times the days to come: 18,000 in 180 days with 90 left projects 9,000. The
    // tests avoid a division by zero and a negative projection when the period ends after the tax
    // year.
    if (income > 0 && DIASPAG > 0 && DIASPRY > 0) projected = income / DIASPAG * DIASPRY;
    if (debugging())
        debug(" Ingreso " + rt::num_text(income) + " Proyectado " + rt::num_text(projected));
}

void Lq74p::UTILIDADES_() {
    UTILIDADES = 0;
    read_param(TBC_.FINIACUUT, "FIniAcuUt");
    read_param(TBC_.FFINACUUT, "FFinAcuUt");
    read_param(TBC_.AGRUP_CPT_UT, "Agrup_Cpt_UT");
    if (TBC_.AGRUP_CPT_UT.blank()) return;
    // Profit sharing has its own window, separate from the year's, and starts no earlier than the
    // seniority date. If the end falls before that start, the amount stays 0.
    const rt::Date from = std::max(TBC_.FINIACUUT, EMP.F_ANTIGUEDAD);
    const rt::Date to = TBC_.FFINACUUT;
    if (to < from) return;
    const std::string g = TBC_.AGRUP_CPT_UT.clip();
    UTILIDADES =
        O_SALPRO(g, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to, 0) +
        policy::alias_accumulated_base(g, 0, from, to);
}

void Lq74p::MVTLIQ() {
    if (GLO.W_VAC != 0 && !rt::clip(GLO.TAB_C.buffer.POL_RESTRIC.str()).empty()) {
        // GLO.STRING carries the answer of the restriction policy: it goes in as "1", and anything
        // else after RCALL stops the posting. Without the reset, a value left by other code would
        // decide.
        GLO.STRING = "1";
        RCALL();
        if (GLO.STRING.str() != "1") return;
    }
    // Tested again after RCALL, so a value that is no longer positive is not posted.
    if (GLO.W_VLR_LIQ > 0) O_MVTLIQ();
}

}  // namespace withholding

void LQ74P() {
    // A new object for each call, so that days, income and variables held in members do not pass
    // from one employee or concept to the next.
    withholding::Lq74p{}.run();
}
