// The service bonus of a semester or a year: a monthly value (the average salary, a fixed
// value, minimum wages ...) times the bonus days of the window, prorated by the days worked
// in the window against the window's days; posted through the restriction step.
#include "payroll/policies/bonus/lq092.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace service_bonus {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
// Clips the field and upper-cases it, so that modes and flags compare equal however they were
// typed; " anual" or "Anual " aside, callers can rely on upper-case literals alone in their
// comparisons.
template <class T>
std::string up(const T& field) {
    return rt::upper(rt::clip_view(field.str()));
}
// Whether the field, clipped and upper-cased, is `value` (compared without making the text).
template <class T>
bool up_is(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
long year_now() {
    return static_cast<long>(rt::to_whole(rt::to_number(GLO.ANO.str())));
}
long month_now() {
    return static_cast<long>(rt::to_whole(rt::to_number(GLO.MES.str())));
}
// A date of the run's year; a month below 1 stays in January of that year, so that the
// derived dates never leave the year of the window.
std::int32_t year_date(long month, long day) {
    return rt::make_date(std::max(1L, month), day, year_now()).day_number();
}
// Days from `from` to `to` both included, in 30-day months; the end day counts as at most 30.
double commercial_count(rt::Date to, rt::Date from) {
    return static_cast<double>(commercial_days_between(to, from, false) -
                               (rt::day_of(to) > 30 ? 1 : 0) + 1);
}
std::int32_t whole(double v) {
    return static_cast<std::int32_t>(rt::to_whole(v));
}

// One set of answers per thread. The pointer below is taken from it and owns nothing.
thread_local ConceptSwitches asked_variables(kVariables);
// The concept's answers kept, found once for the call (null: none kept): the concept
// variables are loaded once for the run, never inside the policy's call.
thread_local const ConceptSwitches::Concept* kept_variables = nullptr;
// The value of forgotten() when the pointer was taken. A different value later means that the
// answers were dropped in between, so the pointer must not be followed any more.
thread_local unsigned long long kept_variables_at = 0;

// Must run before the first variable of the call is read. Otherwise variable_value would be
// working from the pointer of the preceding call, and would have to fall back to the full lookup
// whenever the concept differs.
void keep_variables() {
    kept_variables = asked_variables.kept(GLO.TAB_C.buffer.CONCEPTO.str());
    kept_variables_at = asked_variables.forgotten();
}

}  // namespace

// Answers from the kept concept when it can and otherwise asks asked_variables. The result is a
// reference into that store, so a caller that needs the text for longer should copy it.
const std::string& variable_value(std::size_t which) {
    const std::string_view concept_code = GLO.TAB_C.buffer.CONCEPTO.str();
    // The order of the tests matters: the count is compared before the pointer is followed,
    // because a pointer from before a forgetting may lead nowhere. The code is compared too, since
    // the current concept can change while the pointer stays the same.
    if (kept_variables && asked_variables.forgotten() == kept_variables_at &&
        kept_variables->settled[which] && kept_variables->code == concept_code) {
        return kept_variables->values[which];
    }
    return asked_variables.value(concept_code, which);
}

rt::Date Lq092::date_of(double day_number) {
    return rt::Date::from_day_number(whole(day_number));
}

// Runs one concept from start to posting. The amount and quantity start from zero, take the values
// already given (W_VLR_P, W_HRS_P), then either the reported ones or the calculated ones, and are
// posted if the amount is above zero.
void Lq092::body() {
    keep_variables();
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    W_REP = O_NOVREP(TBC.CONCEPTO.str());
    // The calculation adds to this amount and does not replace it: with W_VLR_P at 500 and a
    // calculated bonus of 1000, the amount reaches 1500. The cap "P" and the percentage then apply
    // to that sum.
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    // Kept before LIQUIDAR, which may put another concept and type in TBC for the posting.
    CPTORIG = rt::clip(TBC.CONCEPTO.str());
    TIPOORIG = rt::clip(TBC.TIPO.str());
    // A positive W_REP leaves the calculation out. The result of LIQUIDAR is not looked at: after
    // an early false the amount is still whatever was there before, so a positive W_VLR_P is
    // posted even when the bonus itself is not calculated.
    if (W_REP < 1) LIQUIDAR();
    if (debugging()) debug(" GLO:w_Vlr_Liq " + num(GLO.W_VLR_LIQ));
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    // The dispatcher finds the entry as it was, whatever concept the posting went under.
    TBC.CONCEPTO = CPTORIG;
    TBC.TIPO = TIPOORIG;
}

// Reads the concept's variables step by step and returns false as soon as a condition is not met,
// before adding anything to the amount. The steps share their results through members and TBC_, so
// their order is part of the calculation: window, worked days, monthly value, final days, then
// amount, cap and percentage.
bool Lq092::LIQUIDAR() {
    // Read first, so that the traces of the steps that follow obey this concept's own switch.
    read_var(TBC_.DEBUG, var("Debug"));
    DEBUG = TBC_.DEBUG;
    read_var(TBC_.NPAG, var("Npag"));
    if (up_is(TBC_.NPAG, "S")) {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.str());
        return false;
    }
    read_var(TBC_.N_CON_PER, var("N_Con_Per"));
    read_var(TBC_.RESTVAC, var("RestVac"));
    read_var(TBC_.GRABDIA, var("Grabdia"));
    read_var(TBC_.GRABOTRCPT, var("GrabOtrCpt"));
    read_var(TBC_.TIPOOTRCPT, var("TipoOtrCpt"));
    // The period's condition is read whether or not the line is written (it fetches the period).
    const double condition = O_CONPER(TBC_.N_CON_PER);
    if (debugging())
        debug(" N_Con_Per " + num(TBC_.N_CON_PER) + " RestVac " + TBC_.RESTVAC.str() + " Grabdia " +
              TBC_.GRABDIA.str() + " GrabOtrCpt " + TBC_.GRABOTRCPT.str() + " TipoOtrCpt " +
              TBC_.TIPOOTRCPT.str() + " O_CONPER " + num(condition));
    N_CON_PER = TBC_.N_CON_PER;
    RESTVAC = TBC_.RESTVAC.str();
    VERCONDICIONADOR();
    if (EXIT == 1) {
        if (debugging()) debug("No Liquidado por Condicionador " + num(TBC_.N_CON_PER));
        return false;
    }
    // The working time's factor on every path: the hours posted depend on it.
    Fact = O_FACTOR(EMP.JORNADA.str());
    read_var(TBC_.TOPESALARIAL, var("TopeSalarial"));
    // Needs Fact, which has just been set: the salary compared with the limit is scaled by it.
    TOPE_SALARIAL();
    if (SALARY_LIMIT_FLAG == 0) return false;
    read_var(TBC_.DIAS_SEM, var("Dias_Sem"));
    read_var(TBC_.CALDIAST, var("caldiasT"));
    if (TBC_.DIAS_SEM <= 0) {
        if (debugging()) debug(" Dias Semestre  en variable = Dias_Sem ,Sin Valor o Dato ");
        return false;
    }
    read_var(TBC_.DIAS_PAG, var("Dias_Pag"));
    read_var(TBC_.DIVDIAS, var("DivDias"));
    read_var(TBC_.BUSCARTAG, var("BusCarTag"));
    // Comes between the reading of Dias_Pag and its check, so the check sees the value as it
    // stands after this step.
    BUSCARTAG();
    if (TBC_.DIAS_PAG <= 0) {
        if (debugging()) debug(" Dias a pagar en variable = Dias_Pag ,Sin Valor o Dato ");
        return false;
    }
    // A missing or negative divisor counts as 1, which also keeps the division below from dividing
    // by zero. With 30 days and a divisor of 2, DIAS_PAG becomes 15.
    if (TBC_.DIVDIAS <= 0) TBC_.DIVDIAS = 1;
    if (debugging()) debug(" Dias a pagar " + num(TBC_.DIAS_PAG) + " DivDias " + num(TBC_.DIVDIAS));
    TBC_.DIAS_PAG = TBC_.DIAS_PAG / TBC_.DIVDIAS;
    if (debugging()) debug(" Dias a pagar divididos " + num(TBC_.DIAS_PAG));
    read_var(TBC_.F_FINSEM, var("F_FinSem"));
    // This also guards CALCULE_F_FINSEM, which takes the value as a day of the month and so never
    // starts from zero or less.
    if (TBC_.F_FINSEM <= 0) {
        if (debugging())
            debug(" Fecha Final del Semestre en variable = F_FinSem ,Sin Valor o Dato ");
        return false;
    }
    const double vlrfijo_before = TBC_.VLRFIJO;
    if (!window_and_days()) return false;
    // Can be tested only now, because VlrFijo is read inside window_and_days.
    if (up_is(TBC_.TPPRIMA, "VF") && TBC_.VLRFIJO <= 0) {
        if (debugging()) debug(" Tipo Prima por Valor Fijo Valor " + num(vlrfijo_before));
        return false;
    }
    if (!worked_days_and_limits()) return false;
    monthly_value();
    final_days();
    // The value and its quantity: the bonus days earned over the window's days.
    const double earned = TBC_.DIAS_PAG * DiasDiv / TBC_.DIAS_SEM;
    GLO.W_VLR_LIQ = PROMMES * earned + GLO.W_VLR_LIQ;
    // "S" posts the quantity in days, anything else in hours: 7.5 days at 8 hours a day and a
    // factor of 1 are 60 hours.
    if (rt::clip(TBC_.GRABDIA.str()) == "S")
        GLO.W_HRS_LIQ += earned;
    else
        GLO.W_HRS_LIQ += earned * TNM.HRS_DIA * Fact;
    if (debugging())
        debug(
            " Valor liquidado = Promedio * Dias a Pagar * Dias trabajados / dias semestre  "
            "Promedio = " +
            num(PROMMES) + " Dias a Pagar " + num(TBC_.DIAS_PAG) + " Dias trabajados " +
            num(DiasDiv) + " Dias semestre " + num(TBC_.DIAS_SEM));
    if (debugging())
        debug(" Valor " + num(GLO.W_VLR_LIQ) + " Horas " + num(GLO.W_HRS_LIQ) + " Grabdia " +
              TBC_.GRABDIA.str() + " Reliquida " + TBC_.RELIQUIDA.str() + " Fi_RlqP " +
              trace_date(date_of(TBC_.FI_RLQP)) + " Ff_RlqP " + trace_date(date_of(TBC_.FF_RLQP)) +
              " Tptope " + TBC_.TPTOPE.str());
    // The cap "P": the value never goes above the cap amount.
    if (up_is(TBC_.TPTOPE, "P") && VlrTop <= GLO.W_VLR_LIQ) GLO.W_VLR_LIQ = VlrTop;
    // Comes after the cap, so the percentage is taken of the capped amount: 1200 capped at 1000
    // with 50 percent gives 500, not 600.
    PORC();
    // Changes the concept only once the variables above have been read under the original one. A
    // blank type becomes "1"; body puts both fields back after the posting.
    if (!TBC_.GRABOTRCPT.blank()) {
        TBC.CONCEPTO = rt::clip(TBC_.GRABOTRCPT.str());
        TBC.TIPO = TBC_.TIPOOTRCPT.blank() ? std::string("1") : rt::clip(TBC_.TIPOOTRCPT.str());
    }
    if (TBC_.RELIQUIDA.str() == "R") return RELIQUIDACION();
    return true;
}

// Fixes the window (f_ini to F_FIN), the end of the accumulation and the first count of days,
// DiasDiv, and loads the variables that the later steps use. Returns false when the employments
// cannot be read or a retired employee misses the limit date.
bool Lq092::window_and_days() {
    read_var(TBC_.TIPCLD, var("TipCld"));
    // Without its own calendar the concept follows the payroll's. This must be settled before
    // CALCULE_F_FINSEM, which chooses the last day of the month by it.
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    read_var(TBC_.MNJFECHASINF, var("MnjFechasInf"));
    const std::string mode = up(TBC_.MNJFECHASINF);
    const bool semester_modes = mode == "SEMESTRE" || mode == "ANUAL";
    if (mode == "SEMESTRE") {
        // A run in March closes its window in June, one in September closes it in December.
        MONTHF_FINSEM = month_now() >= 1 && month_now() <= 6 ? 6 : 12;
        CALCULE_F_FINSEM();
    } else if (mode == "ANUAL") {
        MONTHF_FINSEM = 12;
        CALCULE_F_FINSEM();
    }
    // Taken after the semester modes have turned F_FINSEM from a day of the month into a day
    // number. In other modes the variable is already used as a day number.
    const rt::Date window_end = date_of(TBC_.F_FINSEM);
    // The accumulation's end: the window's, or a day of a month some months back.
    read_var(TBC_.F_FINACU, var("F_FinAcu"));
    if (TBC_.F_FINACU < 1 || TBC_.F_FINACU == 99) {
        TBC_.F_FINACU = TBC_.F_FINSEM;
    } else if (semester_modes) {
        read_var(TBC_.CALCMESFINACU, var("CalcMesFinACU"));
        // Here F_FINACU goes in as a day of the month and comes out as a day number. With a window
        // ending in June, one month back and day 31, it becomes May 31; seven months back would
        // give month -1, which year_date holds at January.
        TBC_.F_FINACU = year_date(rt::month_of(window_end) - TBC_.CALCMESFINACU, TBC_.F_FINACU);
    }
    read_var(TBC_.EXTF_FIN, var("ExtF_fin"));
    read_var(TBC_.FI_AU, var("Fi_Au"));
    read_var(TBC_.FF_AU, var("Ff_Au"));
    read_var(TBC_.FI_RLQP, var("Fi_RlqP"));
    read_var(TBC_.FF_RLQP, var("Ff_RlqP"));
    if (semester_modes) {
        // 99 stands for a date derived from the window's end.
        const long end_month = rt::month_of(window_end);
        if (TBC_.EXTF_FIN == 99) TBC_.EXTF_FIN = TBC_.F_FINSEM;
        if (TBC_.FF_AU == 99) TBC_.FF_AU = TBC_.F_FINSEM;
        if (TBC_.FF_RLQP == 99) TBC_.FF_RLQP = TBC_.F_FINSEM;
        if (TBC_.FI_RLQP == 99) TBC_.FI_RLQP = year_date(end_month, 1);
        // Five months before the end month opens the semester: June gives January 1 and December
        // gives July 1. The annual mode also ends in December, so there 99 means July 1 as well.
        if (TBC_.FI_AU == 99) TBC_.FI_AU = year_date(end_month - 5, 1);
    }
    if (debugging())
        debug(" MnjFechasInf " + TBC_.MNJFECHASINF.str() + " F_FinSem " + trace_date(window_end) +
              " F_FinAcu " + trace_date(date_of(TBC_.F_FINACU)) + " ExtF_fin " +
              trace_date(date_of(TBC_.EXTF_FIN)) + " Fi_Au " + trace_date(date_of(TBC_.FI_AU)) +
              " Ff_Au " + trace_date(date_of(TBC_.FF_AU)) + " Fi_RlqP " +
              trace_date(date_of(TBC_.FI_RLQP)) + " Ff_RlqP " + trace_date(date_of(TBC_.FF_RLQP)));
    // The rest of the group the steps and the average use.
    read_var(TBC_.AGRUP_CPT_AC, var("Agrup_Cpt_AC"));
    read_var(TBC_.AGRUP_CPT_AH, var("Agrup_Cpt_AH"));
    read_var(TBC_.CPTO_RLQ, var("CPto_RLq"));
    read_var(TBC_.AGRUP_CPT_RLQP, var("Agrup_Cpt_RlqP"));
    read_var(TBC_.TIPAU, var("TipAu"));
    read_var(TBC_.AGRUP_CPT_AU, var("Agrup_Cpt_AU"));
    read_var(TBC_.DIAS_CHG_SAL, var("Dias_Chg_Sal"));
    read_var(TBC_.DIAS_MINIMOS, var("Dias_Minimos"));
    read_var(TBC_.TIPO_SAL, var("Tipo_Sal"));
    read_var(TBC_.RELIQUIDA, var("Reliquida"));
    read_var(TBC_.DIASMENOS, var("DiasMenos"));
    read_var(TBC_.TIPDMENOS, var("TipDMenos"));
    // The variable holds ten-thousandths, so 2500 becomes 0.25. Factor_Bsv below is scaled the
    // same way.
    TBC_.POR_EXCESO = var_number(var("Por_Exceso")) / 10000;
    read_var(TBC_.VAR_TOPSUB, var("Var_TopSub"));
    read_var(TBC_.VLRSUB, var("VlrSub"));
    read_var(TBC_.AGRUP_CPT_BSV, var("Agrup_Cpt_BsV"));
    read_var(TBC_.DIASBSV, var("DiasBsV"));
    TBC_.FACTOR_BSV = var_number(var("Factor_Bsv")) / 10000;
    read_var(TBC_.TIPPROY, var("tipProy"));
    read_var(TBC_.DIASPRY, var("DiasPry"));
    read_var(TBC_.AGRUP_CPT_PRY, var("Agrup_Cpt_Pry"));
    read_var(TBC_.EXT_AGRUP, var("Ext_Agrup"));
    read_var(TBC_.EXT_APLIC, var("Ext_APlic"));
    read_var(TBC_.EXT_DIAS, var("Ext_dias"));
    read_var(TBC_.EXT_FTE, var("Ext_Fte"));
    read_var(TBC_.EXT_DIV, var("Ext_Div"));
    read_var(TBC_.DIAS_ACU, var("Dias_Acu"));
    read_var(TBC_.TIPO_PROM, var("Tipo_prom"));
    read_var(TBC_.VCMTOCTR, var("VcmtoCtr"));
    read_var(TBC_.TPPRIMA, var("TpPrima"));
    read_var(TBC_.PAGDIAS_ACU, var("PagDias_Acu"));
    read_var(TBC_.VLR_EXCESO, var("Vlr_Exceso"));
    read_var(TBC_.REVEXT_DIV, var("REVEXT_DIV"));
    read_var(TBC_.FCTLCONTR, var("FctlContr"));
    read_var(TBC_.FECHABSV, var("FechaBsv"));
    read_var(TBC_.TIPCLDPROM, var("TipCldProm"));
    read_var(TBC_.VEREMR, var("VerEMR"));
    read_var(TBC_.FECHATOPRET, var("FechaTopRet"));
    read_var(TBC_.VERIFICARET, var("VerificaRet"));
    read_var(TBC_.VLRFIJO, var("VlrFijo"));
    read_var(TBC_.F_INICTROL, var("F_INICTROL"));
    read_var(TBC_.FECHA_CORTE, var("Fecha_Corte"));
    read_var(TBC_.FECHA_CORTE2, var("Fecha_Corte2"));
    read_var(TBC_.NROSALMIN, var("NroSalMin"));
    // Without its own number of days the average is taken over as many days as the window has.
    if (TBC_.DIAS_ACU < 1) TBC_.DIAS_ACU = TBC_.DIAS_SEM;
    if (TBC_.TIPCLDPROM.blank()) TBC_.TIPCLDPROM = TBC_.TIPCLD.str();
    // The whole window, then the moves.
    F_FIN = TBC_.F_FINSEM;
    f_ini = TBC_.F_FINSEM - TBC_.DIAS_SEM;
    DiasDiv = TBC_.DIAS_SEM;
    // This quantity holds only while the window stays unmoved: once calcDias is 1, DiasDiv is
    // counted again from the dates.
    if (TBC_.PAGDIAS_ACU > 0) DiasDiv = TBC_.PAGDIAS_ACU;
    const bool commercial = TBC_.TIPCLD.str() == "C";
    if (commercial) f_ini = O_FCHCOMERCIAL(window_end, TBC_.DIAS_SEM, "-").day_number();
    // Placed here on purpose: it needs f_ini, and it must see the start of the whole window,
    // before the control date or the seniority date moves it forward. It also sets CUMPLEFTOPE,
    // which the check on retired employees reads.
    if (!VEREMR_()) return false;
    if (TBC_.F_INICTROL > 0 && TBC_.F_INICTROL > f_ini) f_ini = TBC_.F_INICTROL;
    if (up_is(TBC_.VERIFICARET, "S") && EMP.ESTADO.str() == "R" && CUMPLEFTOPE == 0) {
        if (debugging()) debug(" No liquidado por estar Retirado y no cumplir fecha tope ");
        return false;
    }
    if (DiaMulR <= 0) DiaMulR = 0;
    // Becomes 1 when a rule below fixes a new start or end. It then has the days counted again
    // here, and the day fields of the average limited in worked_days_and_limits.
    calcDias = 0;
    read_var(TBC_.RESPETAANTG, var("RespetaAntg"));
    const std::string seniority_rule = up(TBC_.RESPETAANTG);
    const double seniority = EMP.F_ANTIGUEDAD.day_number();
    if (seniority_rule == "N") {
        // The window stays whole.
    } else if (seniority_rule == "R") {
        // Under "R" a start before the seniority date moves up to it, and the end goes to day 30
        // of June or December: an end in May becomes June 30.
        if (f_ini < seniority) {
            f_ini = seniority;
            calcDias = 1;
            const rt::Date end = date_of(F_FIN);
            F_FIN =
                rt::make_date(rt::month_of(end) <= 6 ? 6 : 12, 30, rt::year_of(end)).day_number();
        }
    } else if (seniority_rule == "S") {
        f_ini = seniority;
        calcDias = 1;
    } else if (seniority_rule == "I") {
        f_ini = EMP.F_INGRESO.day_number();
        calcDias = 1;
    } else if (seniority_rule == "D") {
        read_var(TBC_.CTROLDIASPR, var("CtrolDiasPr"));
        F_ANTIGUEDAD = EMP.F_ANTIGUEDAD.day_number();
        // The trial days are not counted.
        if (rt::clip(TBC_.CTROLDIASPR.str()) == "S" && EMP.DIAS_PRUEBA > 0)
            F_ANTIGUEDAD = O_FCHCOMERCIAL(EMP.F_ANTIGUEDAD, EMP.DIAS_PRUEBA, "+").day_number();
        if (f_ini < F_ANTIGUEDAD) {
            f_ini = F_ANTIGUEDAD;
            calcDias = 1;
        }
    } else if (f_ini < seniority) {
        f_ini = seniority;
        calcDias = 1;
    }
    // Runs before F_FINACU is copied and the days are counted, because it may bring both F_FIN and
    // the accumulation's end to the contract's end.
    CONTROLACONTRATO();
    F_FINACU = TBC_.F_FINACU;
    // Both ends count. From March 1 to June 30 is 120 days in 30-day months and 122 by the
    // calendar. DIAS_ACU is measured from EMP.F_ANTIGUEDAD whichever rule moved f_ini, and with
    // REVEXT_DIV "A" it runs to the accumulation's end instead of the window's.
    if (calcDias == 1) {
        const bool to_accumulation = up_is(TBC_.REVEXT_DIV, "A");
        const double acu_end = to_accumulation ? F_FINACU : F_FIN;
        if (commercial) {
            DiasDiv = commercial_count(date_of(F_FIN), date_of(f_ini));
            TBC_.DIAS_ACU = whole(commercial_count(date_of(acu_end), EMP.F_ANTIGUEDAD));
        } else {
            DiasDiv = F_FIN - f_ini + 1;
            TBC_.DIAS_ACU = whole(acu_end - seniority + 1);
        }
    }
    return true;
}

// Turns the counted days into the days that earn the bonus: days from hours, earlier employments,
// absences, then the conditions and limits. It finishes by fitting the day fields that
// monthly_value hands to the average. False means that nothing is to be calculated.
bool Lq092::worked_days_and_limits() {
    // A retired employee counts only the earlier employments.
    if (EMP.ESTADO.str() == "R") DiasDiv = 0;
    // Runs after the zero for retired employees and replaces DiasDiv when it finds hours, so under
    // DiasProp "A" the days of a retired employee can still come from the hours in the window.
    CALCULDIAPROP();
    if (debugging())
        debug(" Dias Semestre " + num(DiasDiv) + " DIAS MULT RETIROS " + num(DiaMulR) +
              " DIAS TOTALES  " + num(DiasDiv + DiaMulR) + " " + trace_date(date_of(f_ini)) + " " +
              trace_date(date_of(F_FIN)));
    DiasDiv += DiaMulR;
    wDiaAus = 0;
    const std::string absence_kind = up(TBC_.TIPAU);
    if (!absence_kind.empty() && absence_kind != "N")
        wDiaAus = O_REVAPE(TBC_.TIPAU.str(), date_of(TBC_.FI_AU), date_of(TBC_.FF_AU),
                           rt::clip(TBC_.AGRUP_CPT_AU.str()), TBC_.DEBUG);
    // The days before absences are kept apart, because some modes of the average divide by them.
    // With 120 days and 10 of absence, DiaSinAus is 120 and DiasDiv is 110.
    DiaSinAus = DiasDiv;
    DiasDiv = std::max(0.0, DiasDiv - wDiaAus);
    // The pension cut-off: paid only when pensioned by the cut-off date, or by the second
    // one earning no more than the minimum wages given.
    SEGUIRPAG = 1;
    // When pensioned after the first date, both parts of the second test must hold. With two
    // minimum wages of 1000 the bound is 2000: a monthly salary of 1900 or exactly 2000 is paid,
    // one of 2100 is not.
    if (TBC_.FECHA_CORTE > 0 && TBC_.FECHA_CORTE < EMP.F_JUBILADO.day_number()) {
        SEGUIRPAG = 0;
        if (TBC_.FECHA_CORTE2 > 0 && TBC_.NROSALMIN > 0) {
            SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
            SALMIN = TBC_.NROSALMIN * VSY.SAL_MIN_LEGA;
            if (TBC_.FECHA_CORTE2 >= EMP.F_JUBILADO.day_number() && SALMIN >= SALARIOMES)
                SEGUIRPAG = 1;
        }
        if (SEGUIRPAG == 0) {
            if (debugging())
                debug(" No cumple Anguedad EMP:F_JUBILADO " + trace_date(EMP.F_JUBILADO) +
                      " con la fecha de corte" + trace_date(date_of(TBC_.FECHA_CORTE)));
            if (debugging()) debug(" SEGUIRPAG# " + num(SEGUIRPAG));
            return false;
        }
    }
    // Compares the days net of absences, and before the limit to the window. Exactly the minimum
    // is enough.
    if (TBC_.DIAS_MINIMOS >= 1 && DiasDiv < TBC_.DIAS_MINIMOS) {
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " No Liquidado por dias minimos " +
                  num(TBC_.DIAS_MINIMOS) + " Dias calculados " + num(DiasDiv));
        return false;
    }
    const std::string seniority_rule = up(TBC_.RESPETAANTG);
    // Adding earlier employments can take the days past the window: 200 days in a window of 180
    // count as 180, which keeps the proration at one whole bonus.
    if (seniority_rule != "S" && seniority_rule != "I")
        DiasDiv = std::min(DiasDiv, static_cast<double>(TBC_.DIAS_SEM));
    read_var(TBC_.MESES_COMPLETOS, var("Meses_completos"));
    // Brings DiasDiv to a multiple of 30. It comes before the day fields below, so those taken
    // from DiasDiv follow the months too, while DiaSinAus keeps its own count.
    if (up_is(TBC_.MESES_COMPLETOS, "S")) {
        Meses_completos = static_cast<double>(rt::to_whole(DiasDiv / 30));
        if (Meses_completos <= 0) {
            if (debugging()) debug("   3.x-.Dias de Prima en cero, no se calcula ");
            return false;
        }
        DiasDiv = Meses_completos * 30;
    }
    // The average's day fields follow the worked days.
    const std::string r = up(TBC_.REVEXT_DIV);
    const std::string t = up(TBC_.TIPAU);
    // Raises DIASBSV to the given days and never lowers it; the limits for a moved window come
    // afterwards.
    auto widen_base = [&](double d) {
        if (d > TBC_.DIASBSV) TBC_.DIASBSV = whole(d);
    };
    if (r == "S" || r == "F" || (r == "SN" && t != "SN")) {
        // With absences of kind "SN" the modes "S" and "F" use the days before absences; the other
        // combinations that get here use the net days.
        const double d = (r != "SN" && t == "SN") ? DiaSinAus : DiasDiv;
        TBC_.EXT_DIV = std::min(TBC_.EXT_DIV, d);
        widen_base(d);
    } else if (r == "SN") {
        TBC_.EXT_DIV = DiaSinAus;
        TBC_.DIASBSV = whole(DiaSinAus);
        if (debugging()) debug(" POR SN DiasBsV " + num(TBC_.DIASBSV));
    } else if (r == "A") {
        TBC_.EXT_DIV = TBC_.DIAS_ACU;
        TBC_.DIASBSV = TBC_.DIAS_ACU;
    }
    // In a moved window the average may not divide by more days than were worked: fields of 180
    // with 110 days worked come down to 110. Mode "SN" keeps its days before absences.
    if (calcDias == 1) {
        if (r != "SN") {
            TBC_.DIASBSV =
                whole(std::min(static_cast<double>(TBC_.DIASBSV), r == "F" ? DiaSinAus : DiasDiv));
            TBC_.DIAS_ACU = whole(std::min(static_cast<double>(TBC_.DIAS_ACU), DiasDiv));
            TBC_.DIASBSV = whole(std::min(static_cast<double>(TBC_.DIASBSV), DiasDiv));
            TBC_.EXT_DIV = std::min(TBC_.EXT_DIV, DiasDiv);
        } else {
            if (debugging()) debug(" Se mantienen los dias DiasBsV " + num(TBC_.DIASBSV));
        }
    }
    // These two come last, so that a field still empty, or brought to zero by the limits above,
    // takes DIAS_ACU in its final form.
    if (TBC_.EXT_DIV <= 0) TBC_.EXT_DIV = TBC_.DIAS_ACU;
    if (TBC_.DIASBSV < 1) TBC_.DIASBSV = TBC_.DIAS_ACU;
    return true;
}

// Takes F_FINSEM as a day of the month and leaves it as a day number, so it must run once for each
// reading of the variable. 99 means the end of the month: for December, 30 in the "C" calendar and
// 31 otherwise. MONTHF_FINSEM has to be set by the caller.
void Lq092::CALCULE_F_FINSEM() {
    dayF_FinSem = TBC_.F_FINSEM;
    if (TBC_.F_FINSEM == 99)
        dayF_FinSem =
            TBC_.TIPCLD.str() == "C" ? 30 : O_LASTDAY(rt::make_date(MONTHF_FINSEM, 1, year_now()));
    TBC_.F_FINSEM = rt::make_date(MONTHF_FINSEM, dayF_FinSem, year_now()).day_number();
}

// Adds up in DiaMulR the days of earlier employments that fall in the window, and notes in
// CUMPLEFTOPE whether the limit date falls in an employment read. Returns false only for a
// database error; with VerEMR other than "S" both stay at zero and the result is true.
bool Lq092::VEREMR_() {
    CUMPLEFTOPE = 0;
    DiaMulR = 0;
    if (rt::clip(TBC_.VEREMR.str()) != "S") return true;
    read_var(TBC_.TIPCLDEMR, var("Ldf:TipCldEMR"));
    if (TBC_.TIPCLDEMR.blank()) TBC_.TIPCLDEMR = NOM.CALENDARIO.str();
    read_var(TBC_.EMRDOCTO_IDENT, var("Ldf:EMRDocto_ident"));
    // By identity document: earlier employments under other codes of the same person.
    const std::string statement =
        rt::clip(TBC_.EMRDOCTO_IDENT.str()) == "S"
            ? "SELECT * FROM EMR  WHERE  EMR.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT) +
                  " ORDER BY EMR.F_ANTIGUEDAD"
            : "SELECT * FROM EMR  WHERE  EMR.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                  " ORDER BY EMR.F_ANTIGUEDAD";
    rt::OpenedHere emr(EMR);
    if (!EMR.send_sql(statement)) {
        full_sql_stop(statement);
        return false;
    }
    const bool commercial = TBC_.TIPCLDEMR.str() == "C";
    while (EMR.next()) {
        const std::int32_t from = EMR.F_ANTIGUEDAD.day_number();
        const std::int32_t to = EMR.F_RETIRO.day_number();
        // Tested before the break below, so the row of the current employment can satisfy the
        // limit date as well.
        if (TBC_.FECHATOPRET > 0 && TBC_.FECHATOPRET >= from && TBC_.FECHATOPRET <= to)
            CUMPLEFTOPE = 1;
        // The current employment and later ones are not earlier employments.
        if (EMR.F_ANTIGUEDAD >= EMP.F_ANTIGUEDAD) break;
        if (to < f_ini) continue;
        // Only the part inside the window counts. For a window from January 1 and an employment
        // from December 1 to February 10, the start is January 1 and the calendar count is 40
        // days.
        FECHAMRET = std::max(whole(f_ini), from);
        const rt::Date start = rt::Date::from_day_number(FECHAMRET);
        if (commercial)
            DiaMulR += static_cast<double>(commercial_days_between(EMR.F_RETIRO, start, false));
        else
            DiaMulR += to - FECHAMRET;
        if (debugging())
            debug(" Dias Multiples Retiros " + trace_date(start) + " " + trace_date(EMR.F_RETIRO) +
                  " " + num(DiaMulR));
    }
    // Running out of rows and leaving by the break are both normal ends; any other code is a
    // failed read, and the partial sum must not be used.
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError) {
        full_sql_stop(statement);
        return false;
    }
    if (debugging())
        debug(" Dias Multiples Retiros total " + num(DiaMulR) + " VerEMR " + TBC_.VEREMR.str() +
              " FechaTopRet " + trace_date(date_of(TBC_.FECHATOPRET)) + " CumpleFTope " +
              num(CUMPLEFTOPE));
    return true;
}

// Cuts the window at the end of the contract when that end is not after the control date. With a
// window to June 30, no control date and a contract to May 15, F_FIN becomes May 15, and a later
// accumulation end moves there too. Without a contract end date nothing changes.
void Lq092::CONTROLACONTRATO() {
    if (!up_is(TBC_.VCMTOCTR, "S") || !EMP.F_VCMT_CONTR) return;
    if (TBC_.FCTLCONTR <= 0) TBC_.FCTLCONTR = whole(F_FIN);
    // The contract runs past the control date.
    if (TBC_.FCTLCONTR < EMP.F_VCMT_CONTR.day_number()) return;
    F_FIN = EMP.F_VCMT_CONTR.day_number();
    calcDias = 1;
    if (debugging()) debug(" Nueva fecha  F_FIN$ " + trace_date(EMP.F_VCMT_CONTR));
    if (EMP.F_VCMT_CONTR.day_number() < TBC_.F_FINACU) {
        TBC_.F_FINACU = whole(F_FIN);
        if (debugging()) debug(" Nueva fecha  tbc:F_FinAcu " + trace_date(date_of(TBC_.F_FINACU)));
    }
}

// Replaces the counted days by the hours accumulated in the window over the hours per day: 720
// hours at 8 a day are 90 days. It needs f_ini and F_FIN in their final form. No hours found
// leaves DiasDiv alone.
void Lq092::CALCULDIAPROP() {
    read_var(TBC_.DIASPROP, var("DiasProp"));
    if (!up_is(TBC_.DIASPROP, "A")) return;
    read_var(TBC_.AGRDIASPROP, var("AgrDiasProp"));
    const double hours =
        O_SALPRO(rt::clip(TBC_.AGRDIASPROP.str()), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                 EMP.CLASE_NOM.str(), date_of(f_ini), date_of(F_FIN), 1);
    if (hours <= 0) return;
    // Without hours per day the worked days stay as counted.
    if (TNM.HRS_DIA <= 0) {
        trace_line("LQ092 CALCULDIAPROP horas por dia 0: dias sin cambio EMPLEADO " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str());
        return;
    }
    DiasDiv = hours / TNM.HRS_DIA;
    if (debugging())
        debug("DiasProp " + TBC_.AGRDIASPROP.str() + " Horas " + num(hours) + " Dias " +
              num(DiasDiv) + " " + trace_date(date_of(f_ini)) + " " + trace_date(date_of(F_FIN)));
}

// Sets the flag to 0 when the monthly salary is above the limit; a salary equal to it still
// passes. A limit of zero or less means no limit. An hourly 10 over 240 hours with a factor of 1
// is compared as 2400.
void Lq092::TOPE_SALARIAL() {
    SALARY_LIMIT_FLAG = 1;
    if (TBC_.TOPESALARIAL <= 0) return;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
    if (debugging())
        debug(" Tope Salarial Salario " + num(SALARIOMES) + " Horas mes " + num(TNM.HORS_POR_MES) +
              " Factor " + num(Fact) + " Tope " + num(TBC_.TOPESALARIAL));
    if (SALARIOMES > TBC_.TOPESALARIAL) SALARY_LIMIT_FLAG = 0;
}

// Fills the shared group for the average and then sets PROMMES according to TpPrima. Some kinds
// also rewrite DIAS_PAG, DiasDiv or DIAS_SEM, which LIQUIDAR multiplies and divides afterwards, so
// it must follow worked_days_and_limits and precede the amount.
void Lq092::monthly_value() {
    read_var(TBC_.CLASESAL, var("ClaseSal"));
    if (TBC_.CLASESAL.blank()) TBC_.CLASESAL = "D";
    // The shared group is cleared first: fields this policy does not set carry nothing of
    // an earlier user into the average.
    RUVAK::clear_average_group();
    PrsGroup& prs = RUVAK::MOD.LOCGRPPRS;
    prs.CPTPAG = TBC.CONCEPTO.str();
    prs.TIPO_SAL = TBC_.TIPO_SAL.str();
    prs.AGRUP_CPT_BA = TBC_.AGRUP_CPT_AC.str();
    prs.F_FIN = date_of(TBC_.F_FINACU);
    prs.DIASLRPRM = TBC_.DIAS_ACU;
    prs.AGRUP_CPT_BH = TBC_.AGRUP_CPT_AH.str();
    prs.TIPCLD = TBC_.TIPCLDPROM.str();
    prs.DIASCHGSAL = TBC_.DIAS_CHG_SAL;
    prs.DIASMENOS = TBC_.DIASMENOS;
    prs.TIPDMENOS = TBC_.TIPDMENOS.str();
    prs.VAR_TOPSUB = TBC_.VAR_TOPSUB;
    prs.VLRSUB = TBC_.VLRSUB;
    prs.AGRUP_CPT_BSV = TBC_.AGRUP_CPT_BSV.str();
    prs.DIASBSV = TBC_.DIASBSV;
    prs.FACTOR_BSV = TBC_.FACTOR_BSV;
    prs.TIPPROY = TBC_.TIPPROY.str();
    prs.DIASPRY = TBC_.DIASPRY;
    prs.AGRUP_CPT_PRY = TBC_.AGRUP_CPT_PRY.str();
    prs.POR_EXCESO = TBC_.POR_EXCESO;
    prs.VLR_EXCESO = TBC_.VLR_EXCESO;
    prs.CLASESAL = TBC_.CLASESAL.str();
    prs.EXT_AGRUP = TBC_.EXT_AGRUP.str();
    prs.EXT_APLIC = TBC_.EXT_APLIC.str();
    prs.EXTF_FIN = date_of(TBC_.EXTF_FIN);
    prs.EXT_DIAS = TBC_.EXT_DIAS;
    prs.EXT_FTE = TBC_.EXT_FTE.str();
    prs.EXT_DIV = TBC_.EXT_DIV;
    // Under "SN" the absence days are not passed on to the average, though they have already been
    // taken off DiasDiv.
    prs.DIASAUSE = up_is(TBC_.TIPAU, "SN") ? 0 : wDiaAus;
    prs.DEBUG = TBC_.DEBUG;
    prs.TIPO_PROM = TBC_.TIPO_PROM.str();
    prs.FECHABSV = date_of(TBC_.FECHABSV);
    // Read here because both TOPE and the final cap in LIQUIDAR depend on it.
    read_var(TBC_.TPTOPE, var("Tptope"));
    const std::string kind = up(TBC_.TPPRIMA);
    if (kind == "V") {
        // With a monthly value of 1, DIAS_PAG itself acts as the amount to prorate: 600 for 90
        // days of 180 gives 300.
        PROMMES = 1;
    } else if (kind == "T") {
        VlrEntraTab =
            O_SALPRO(rt::clip(TBC_.AGRUP_CPT_AC.str()), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), date_of(f_ini), date_of(F_FIN), 0);
        if (debugging())
            debug("VlrEntraTab$ " + num(VlrEntraTab) + " Para La agrupacion Agrup_Cpt_AC " +
                  TBC_.AGRUP_CPT_AC.str() + " Entre " + trace_date(date_of(f_ini)) + " y el " +
                  trace_date(date_of(F_FIN)));
        TABLAIMPTOS();
    } else if (kind == "P") {
        PROMMES = 1;
        // DIAS_PAG is a percentage in this kind, so 50 becomes 0.5.
        TBC_.DIAS_PAG = TBC_.DIAS_PAG / 100;
        TOPE();
    } else if (kind == "R" || kind == "F") {
        read_var(TBC_.VLRFIJO, var("VlrFijo"));
        PROMMES = TBC_.VLRFIJO;
        TBC_.DIAS_PAG = 1;
        // "R" pays the whole fixed value, "F" prorates it by the worked days.
        if (kind == "R") {
            DiasDiv = 1;
            TBC_.DIAS_SEM = 1;
        }
    } else if (kind == "VF") {
        // Unlike "F", this kind keeps DIAS_PAG, so the fixed value is multiplied by the bonus days
        // as well as prorated.
        PROMMES = TBC_.VLRFIJO;
    } else if (kind == "TS") {
        PROMMES = O_PROMSAL(prs);
        average_called = true;
        // TOPEVALOR compares W_VLR, so the average has to be there before TOPE; the modes "M" and
        // "MY" put the monthly salary in its place.
        W_VLR = PROMMES;
        TOPE();
        // The fixed value is paid when the average passes the salary thresholds.
        if (PROMMES > 0) PROMMES = TBC_.VLRFIJO;
    } else if (kind == "SM") {
        // Both variables are in hundredths: NroSal 150 is 1.5 minimum wages and FactorProm 50 is
        // 0.5, so a legal minimum of 1000 gives 750. The days set to 1 below keep this value from
        // being prorated.
        TBC_.VLRFIJO = var_number(var("NroSal")) / 100;
        TBC_.FACTORPROM = var_number(var("FactorProm")) / 100;
        PROMMES = TBC_.VLRFIJO * VSY.SAL_MIN_LEGA;
        if (TBC_.FACTORPROM > 0) PROMMES *= TBC_.FACTORPROM;
        TBC_.DIAS_PAG = 1;
        DiasDiv = 1;
        TBC_.DIAS_SEM = 1;
    } else if (kind == "FD") {
        // The variable's name ends in the employee's division: division "10" reads VlrFijo10.
        TBC_.VLRFIJO = policy::number("VlrFijo" + EMP.DIVISION.clip());
        PROMMES = TBC_.VLRFIJO;
    } else {
        PROMMES = O_PROMSAL(prs);
        average_called = true;
        if (debugging()) debug(" Salario Promedio Calculado Despues de O_promsal " + num(PROMMES));
        // The limits are applied to the average as consolidated, and the table step sees the value
        // that the limits leave.
        CONSOLIDACION();
        TOPE();
        TABLAIMPTOS();
    }
    if (debugging())
        debug(" Salario Promedio Calculado Loc:PromMes " + num(PROMMES) + " Dias a Pagar " +
              num(TBC_.DIAS_PAG) + " Dias trabajados " + num(DiasDiv) + " Dias semestre " +
              num(TBC_.DIAS_SEM) + " Dias promedio " + num(prs.DIASLRPRM) + " TpPrima " +
              TBC_.TPPRIMA.str());
}

// Chooses the limit by Tptope. "M" and "MY" compare the current monthly salary, "P" and "PR" the
// W_VLR already present, and any other value, blank included, goes to the floor by days.
void Lq092::TOPE() {
    const std::string mode = up(TBC_.TPTOPE);
    if (mode == "M" || mode == "MY") {
        W_VLR = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        TOPEVALOR();
    } else if (mode == "P" || mode == "PR") {
        TOPEVALOR();
    } else {
        TOPEDIAS();
    }
}

// Works out the threshold VlrTop and, in the modes that test it, clears PROMMES when the value is
// on the wrong side. A blank SalariosTope leaves PROMMES as it is and VlrTop at zero.
void Lq092::TOPEVALOR() {
    VlrTop = 0;
    read_var(TBC_.SALARIOSTOPE, var("SalariosTope"));
    if (TBC_.SALARIOSTOPE.blank()) return;
    read_var(TBC_.NSALTOPE, var("NSalTope"));
    if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 2;
    const std::string unit = up(TBC_.SALARIOSTOPE);
    // NSalTope is a number of minimum wages, two if not given, except under "SALFIJO", where it is
    // the amount itself. An unknown unit uses SAL_MIN_EMPR.
    if (unit == "CONVENCIONAL")
        VlrTop = VSY.SAL_MIN_CONV * TBC_.NSALTOPE;
    else if (unit == "LEGAL")
        VlrTop = VSY.SAL_MIN_LEGA * TBC_.NSALTOPE;
    else if (unit == "SALFIJO")
        VlrTop = TBC_.NSALTOPE;
    else
        VlrTop = VSY.SAL_MIN_EMPR * TBC_.NSALTOPE;
    if (debugging())
        debug(" --Tope Minimo por SalariosTope " + num(VlrTop) + " " + num(TBC_.NSALTOPE) + " " +
              num(W_VLR));
    const std::string mode = up(TBC_.TPTOPE);
    // "M" pays from the threshold up, "MY" and "PR" up to it; "P" caps the final value.
    if (mode == "M" && VlrTop > W_VLR) PROMMES = 0;
    if ((mode == "MY" || mode == "PR") && VlrTop < W_VLR) PROMMES = 0;
    if (debugging()) debug(" --FIN Tope Minimo por Loc:PromMes " + num(PROMMES));
}

// Raises a low monthly value so that, over DIASTOPE days, it reaches TopePrima. A TopePrima of
// zero or less switches the floor off.
void Lq092::TOPEDIAS() {
    read_var(TBC_.TOPEPRIMA, var("TopePrima"));
    if (TBC_.TOPEPRIMA <= 0) return;
    read_var(TBC_.DIASTOPE, var("DiasTope"));
    if (TBC_.DIASTOPE <= 0) {
        // Without hours per day there are no level days: the level is skipped.
        if (TNM.HRS_DIA <= 0) {
            trace_line("LQ092 TOPEDIAS horas por dia 0: sin nivel EMPLEADO " + EMP.EMPLEADO.clip() +
                       " Concepto " + TBC.CONCEPTO.str());
            return;
        }
        // The days of a month derived from its hours: 240 over 8 a day gives 30.
        TBC_.DIASTOPE = TNM.HORS_POR_MES / TNM.HRS_DIA;
    }
    tope = PROMMES * TBC_.DIASTOPE;
    // The level is a floor: a larger monthly value keeps its own.
    if (tope <= TBC_.TOPEPRIMA) {
        PROMMES = TBC_.TOPEPRIMA / TBC_.DIASTOPE;
        if (debugging()) debug(" Salario Promedio Por Tope " + num(PROMMES));
    }
}

// Applies PorcAplic as a percentage of the whole amount. Zero or less means no percentage and
// leaves the amount as it is, not at zero. The quantity of hours or days is not touched.
void Lq092::PORC() {
    read_var(TBC_.PORCAPLIC, var("PorcAplic"));
    if (debugging()) debug(" PorcAplic " + num(TBC_.PORCAPLIC) + " Valor " + num(GLO.W_VLR_LIQ));
    if (TBC_.PORCAPLIC > 0 && GLO.W_VLR_LIQ > 0)
        GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * TBC_.PORCAPLIC / 100;
    if (debugging()) debug(" PorcAplic Valor " + num(GLO.W_VLR_LIQ));
}

// Posts the amount unless the restriction step holds it back; body does not use the result.
bool Lq092::MVTLIQ() {
    if (!policy::restriction_lets_through()) return false;
    TABLA_ESP();
    // The amount is tested again after TABLA_ESP, so that a zero is not posted.
    if (GLO.W_VLR_LIQ == 0) return false;
    O_MVTLIQ();
    return true;
}

}  // namespace service_bonus

// The entry point of the concept. The object lives for one call, while the kept variables belong
// to the thread and outlast it.
void LQ092() {
    service_bonus::Lq092 call;
    call.body();
}
