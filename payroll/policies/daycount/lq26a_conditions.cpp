// The day-count allowance's conditions: a failed period condition still paid in the
// vacation situations "RestVac" names, the first payment of a new employee ("BuscaPriLiq"),
// the payment by full month with the start month prorated, and reported hours valued at
// the year's transport subsidy.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/daycount/lq26a.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_conditions(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_conditions(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_conditions(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
// A first-payment mark that is blank or whose number is 0.
bool reads_as_zero(std::string_view mark) {
    return rt::clip(mark).empty() || rt::to_number(mark) == 0;
}
// Both ends belong to the range, so a hire on the first or the last day counts as inside.
bool between(rt::Date d, rt::Date from, rt::Date to) {
    return from <= d && d <= to;
}

}  // namespace

// Runs when SWCOND is 2; otherwise EXIT stays 0. EXIT 1 stops the payment when RestVac names a
// vacation situation but GLO.W_VAC is 0, and that case returns before apply_vacation_rule.
void Lq26a::VERCONDICIONADOR() {
    EXIT = 0;
    if (SWCOND != 2) return;
    const std::string rule = up_lq26a_conditions(RESTVAC);
    if (debugging())
        debug(" LQ26A VERCONDICIONADOR RestVac " + rule + " GLO:W_VAC " +
              num_lq26a_conditions(GLO.W_VAC));
    if (!rule.empty() && rule != "N" && GLO.W_VAC == 0) {
        EXIT = 1;
        return;
    }
    // Blank or "N", one range, or every range of several.
    apply_vacation_rule();
    if (debugging()) debug(" LQ26A FIN VERCONDICIONADOR exit " + num_lq26a_conditions(EXIT));
}

// Tests the present vacation state against RestVac and leaves the answer in SALIRPORVAC, with a
// copy in RANGE_FLAG: 0 lets the range through, 1 rejects it. A code outside the list, blank and
// "N" included, rejects nothing because allowed starts as true.
void Lq26a::VERVACACIONES() {
    SALIRPORVAC = 0;
    const std::string rule = up_lq26a_conditions(RESTVAC);
    const bool vacation_period = rt::clip(RUVAK::MOD.TIPOPERIODO.str()) == "V";
    const bool leaves = GLO.W_VAC == 2;
    // The return must fall after F_F; a return on F_F itself does not satisfy "IR", "IV" or "R".
    const bool back_after = GLO.F_REG_R > GLO.F_F;
    bool allowed = true;
    if (rule == "I") {
        allowed = leaves;
    } else if (rule == "E") {
        allowed = GLO.W_VAC == 1;
    } else if (rule == "VA") {
        allowed = leaves && vacation_period;
    } else if (rule == "IR") {
        // "IR" and "R" split what "IV" accepts by the period type. With W_VAC 2, a return after
        // F_F and period type "V", "IR" gives SALIRPORVAC 1 while "R" and "IV" give 0.
        allowed = leaves && back_after && !vacation_period;
    } else if (rule == "IV") {
        allowed = leaves && back_after;
    } else if (rule == "R") {
        allowed = leaves && back_after && vacation_period;
    }
    if (!allowed) SALIRPORVAC = 1;
    RANGE_FLAG = SALIRPORVAC;
    if (debugging())
        debug(" LQ26A VERVACACIONES " + rule + " W_VAC " + num_lq26a_conditions(GLO.W_VAC) +
              " SALIRPORVAC " + num_lq26a_conditions(SALIRPORVAC));
}

// Decides whether this is a first payment and leaves "1" or "0" in IND_P_LIQ, which MES_COMPLETO
// and HALLARORD read later. Both marks are reset first, so a result from an earlier employee
// cannot carry over.
void Lq26a::BUSCAPRILIQ() {
    IND_P_LIQ = "0";
    INDDIASPEND = "0";
    const std::string rule = up_lq26a_conditions(TBC_.BUSCAPRILIQ.str());
    const rt::Date hired = EMP.F_ANTIGUEDAD;
    const bool mark_zero = reads_as_zero(EMP.IND_P_LIQ.str());
    // The window opens DIAS_P days before the period. With DIAS_P 15 and a period from 16 to 31
    // March, hires from 1 to 31 March are inside.
    const bool in_fortnight =
        between(hired, GLO.F_INICIAL - static_cast<long>(TNM.DIAS_P), GLO.F_FINAL);
    bool first = false;
    if (rule == "S") {
        first = mark_zero && hired <= GLO.F_FINAL;
    } else if (rule == "CP") {
        first = SWCOND == 1 && in_fortnight;
    } else if (rule == "MC") {
        first = SWCOND == 1 && between(hired, GLO.F_I, GLO.F_F);
    } else if (rule == "AMC") {
        // With SWCOND 2, a hire before F_I that is not yet marked "1" has pending days. The range
        // written below goes to this class's own F_INICIAL and F_FINAL; the period dates in GLO
        // stay as they are.
        if (SWCOND == 2 && EMP.IND_P_LIQ.str() != "1" && hired < GLO.F_I) {
            // The days of the hire month are still to be paid.
            first = true;
            INDDIASPEND = "1";
            F_INICIAL = hired;
            const long month = rt::month_of(hired), year = rt::year_of(hired);
            long last = rt::days_in_month(month, year);
            // A commercial calendar drops day 31. A hire on 20 January gives 20 to 30 January with
            // TipCld "C" and 20 to 31 January otherwise; February keeps its 28 or 29 days.
            if (up_is_lq26a_conditions(TBC_.TIPCLD.str(), "C") && last == 31) last = 30;
            F_FINAL = rt::make_date(month, last, year);
        } else if (SWCOND == 1 && in_fortnight) {
            first = true;
        }
    } else if (rule != "N") {
        // Blank and unlisted rules rely on the employee's mark alone, with no look at the hire
        // date. "N" skips this and leaves "0".
        first = mark_zero;
    }
    if (first) IND_P_LIQ = "1";
    if (debugging())
        debug(" LQ26A BUSCAPRILIQ " + rule + " Primera liquidacion " + IND_P_LIQ.str() +
              " Dias pendientes " + INDDIASPEND.str() + " Antigüedad " + trace_date(hired));
}

// Starts from the full Vlr_Sub and changes it just for a first payment whose start month
// BUSCAPRDANT found unpaid (retiro 1). With Vlr_Sub 3000, DIASMES 30 and a hire on the 21st,
// diasadc is 10 and the start month is worth 1000; adding the full month gives 4000. When NOCON is
// 1 and the hire month is the month being paid, it stays 1000.
void Lq26a::MES_COMPLETO() {
    W_LQ = TBC_.VLR_SUB;
    diasadc = 0;
    retiro = 0;
    if (IND_P_LIQ.str() != "1") return;
    BUSCAPRDANT();
    if (retiro == 0) return;
    const rt::Date hired = EMP.F_ANTIGUEDAD;
    diasadc = TBC_.DIASMES - static_cast<std::int32_t>(rt::day_of(hired)) + 1;
    // A hire on the 31st with DIASMES 30 gives 0 days and keeps the full value. A DIASMES of 0
    // also ends here, before it could become the divisor below.
    if (diasadc <= 0) return;
    // The days of the start month from the seniority day on.
    W_LQ = W_LQ / TBC_.DIASMES * diasadc;
    // As built: without a period condition the start month's days come with a full month.
    if (!(NOCON == 1 && rt::month_of(hired) == rt::to_whole(rt::to_number(GLO.MES.str()))))
        W_LQ += TBC_.VLR_SUB;
    if (debugging())
        debug(" LQ26A MES_COMPLETO Dias " + num_lq26a_conditions(diasadc) + " Dias mes " +
              num_lq26a_conditions(TBC_.DIASMES) + " NOCON " + num_lq26a_conditions(NOCON) +
              " Valor " + num_lq26a_conditions(W_LQ));
}

// Sums what the Agrup_Cpt_AC grouping earned from the first of the month being paid up to the hire
// date, and sets retiro to 1 when that is zero or less. It does not reset retiro, so the caller
// must clear it first, as MES_COMPLETO does.
void Lq26a::BUSCAPRDANT() {
    const long month = rt::to_whole(rt::to_number(GLO.MES.str()));
    const long year = rt::to_whole(rt::to_number(GLO.ANO.str()));
    FINICIAL = rt::make_date(month, 1, year);
    FFINAL = EMP.F_ANTIGUEDAD;
    TBC_.AGRUP_CPT_AC = concept_value(var("Agrup_Cpt_AC"));
    // Without a grouping retiro stays 0, and MES_COMPLETO pays the plain Vlr_Sub.
    if (TBC_.AGRUP_CPT_AC.blank()) return;
    // Nothing earned in the month up to the hire: the start month is prorated.
    const double earned = O_SALPRO(TBC_.AGRUP_CPT_AC.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                   EMP.CLASE_NOM.str(), FINICIAL, FFINAL, 0);
    if (earned <= 0) retiro = 1;
    if (debugging())
        debug(" LQ26A BUSCAPRDANT " + TBC_.AGRUP_CPT_AC.str() + " " + trace_date(FINICIAL) + " - " +
              trace_date(FFINAL) + " Devengado " + num_lq26a_conditions(earned) + " retiro " +
              num_lq26a_conditions(retiro));
}

// Values the hours as their share of the monthly subsidy: 120 hours at 200000 with 240 hours per
// month give 100000. SUBSIDIO_TRANSP stays set, and RELIQUIDA_ and CONTROLAVALORPAGADO compute
// with it later.
void Lq26a::VALORIZA() {
    SUBSIDIO_TRANSP = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SUBTRANSP"));
    // With no subsidy for the year the trace line is the one sign of it: GLO.W_VLR keeps the value
    // it had on entry.
    if (SUBSIDIO_TRANSP <= 0) {
        trace_line(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO " +
                   GLO.ANO.str());
        return;
    }
    GLO.W_VLR = rt::round_to(
        policy::quotient(GLO.W_HRS * SUBSIDIO_TRANSP, TNM.HORS_POR_MES, "LQ26A VALORIZA"), 1);
    if (debugging())
        debug(" LQ26A VALORIZA Horas " + num_lq26a_conditions(GLO.W_HRS) + " Valor " +
              num_lq26a_conditions(GLO.W_VLR));
}

}  // namespace daycount_allowance
