// The configurable restriction policy's options on leaving for vacation inside the period:
// the value prorated over the vacation days after the period ("D"), the days between the
// period end and the leave ("DHS"), the days from the return to the end of its month
// ("DMS"), and the payroll periods the vacation covers after the period ("P", "PC", "PCPR",
// "T") or a multiple of the value ("V").
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params_kept.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace general_restriction {

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::setting;
using restriction::setting_number;

std::string num(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Reads the step's MOD.W_VAC, not GLO.W_VAC: RCALL's walk over the ranges sets MOD.W_VAC to 9 and
// keeps it, while GLO.W_VAC takes each range's own value during the calls.
bool several_ranges() {
    return RUVAK::MOD.W_VAC == 9;
}
// The first vacation day after the period: the leave, or the day after the period end.
rt::Date first_day_after_period() {
    return GLO.F_SAL_R <= GLO.F_FINAL ? GLO.F_FINAL + 1 : GLO.F_SAL_R;
}
// n counts from 1 to 10 and is not checked here, so a caller has to rule out 0 and values above 10
// first.
const rt::CString<3>& condition_field(std::uint8_t n) {
    const rt::CString<3>* fields[] = {
        &CPR.CON_PER_01, &CPR.CON_PER_02, &CPR.CON_PER_03, &CPR.CON_PER_04, &CPR.CON_PER_05,
        &CPR.CON_PER_06, &CPR.CON_PER_07, &CPR.CON_PER_08, &CPR.CON_PER_09, &CPR.CON_PER_10};
    return *fields[n - 1];
}

// A period as the period count of option P reads it.
struct CountedPeriod {
    bool ordinary = false;         // TIPOPERIODO blank
    std::uint16_t conditions = 0;  // bit n-1: CON_PER_n is not blank
    rt::Date F_INI{}, F_FIN{};
};

// Copies what the count needs out of the CPR buffer, because the next fetch overwrites it. A row
// with only CON_PER_01 and CON_PER_03 filled gets conditions 1 + 4 = 5.
CountedPeriod counted_period() {
    CountedPeriod p;
    p.ordinary = rt::clip(CPR.TIPOPERIODO.str()).empty();
    for (std::uint8_t n = 1; n <= 10; ++n) {
        if (!condition_field(n).blank()) p.conditions |= static_cast<std::uint16_t>(1u << (n - 1));
    }
    p.F_INI = CPR.F_INI;
    p.F_FIN = CPR.F_FIN;
    return p;
}

// The periods each statement of the count gave during the run: no run changes a period
// row (the run's own period is kept the same way). Kept per thread while the run keeps its
// named parameters, by statement and engine; forgotten when the next run begins.
struct KeptPeriodLists {
    unsigned generation = 0;
    std::map<std::string, std::vector<CountedPeriod>> lists;
};

// The lists kept in the current run (null outside a run that keeps its reads).
KeptPeriodLists* kept_period_lists() {
    const unsigned generation = params::kept_reads_generation();
    if (generation == 0) return nullptr;
    thread_local KeptPeriodLists kept;
    // A new generation means another run has begun, so the lists are dropped before use. Pointers
    // into them must not be held from one run to the next.
    if (kept.generation != generation) {
        kept.lists.clear();
        kept.generation = generation;
    }
    return &kept;
}

}  // namespace

// ---- By days ----

void Rtgen::DIAS_PROPOR() {
    GLO.W_VLR_PRO = 0;
    DIASREST = 0;
    // Enprd decides at the end how the prorated part joins the value: 0 adds it, 1 puts it in
    // place of the computed value, 2 discards it and leaves the computed value alone.
    Enprd = 0;
    const bool vacation_period = up(RUVAK::MOD.TIPOPERIODO.str()) == "V";
    const bool verify = up(RUVAK::MOD.VERIFICAVAC.str()) == "S";
    if (GLO.F_REG_R > GLO.F_FINAL) {
        if (vacation_period && verify) Enprd = 2;
        RT.PAGAPROP = setting("Rt:Pagaprop", 4);
        // "P" asks for the prorated part even in a vacation period under verification, so it takes
        // back the 2 set just above.
        if (up(RT.PAGAPROP) == "P") Enprd = 0;
    } else if (verify) {
        if (!vacation_period) return;  // paid as computed
        Enprd = 1;
    } else {
        if (!vacation_period || rt::clip(RT.LIQVACPAR) == "S") return;
        Enprd = 1;
    }
    RT.TPFECHA = up(setting("Rt:TpFecha", 4));
    const std::string& from = RT.TPFECHA;
    // CONDICIONADOR matters to the date range only for "VC" and "V1". Both also pass through the
    // branch that sets FchFin, so the later comparison of FchFin with GLO.F_F never reads a
    // leftover date.
    const bool to_condition_end = (from == "VC" || from == "V1") && CONDICIONADOR != 0;
    if (from == "MS") {
        FchIni = GLO.F_F + 1;
        if (GLO.F_SAL_R > GLO.F_F) {
            // A leave after the month: from the leave, not from no date at all.
            FchIni = GLO.F_SAL_R;
            trace_line(" RTGEN Rt:TpFecha MS con salida " + trace_date(GLO.F_SAL_R) +
                       " despues del mes " + trace_date(GLO.F_F) + ": se prorratea desde la " +
                       "salida, concepto " + restriction::concept_code());
        }
    } else if (from == "V" || from == "M" || from == "VC" || from == "V1") {
        FchIni = from == "M" ? GLO.F_I : GLO.F_INICIAL;
        // The return day is a working day, so the last vacation day is the one before it.
        FchFin = GLO.F_REG_R - 1;
        // These options recompute the value from the start date, so the result replaces the
        // computed value whatever Enprd was chosen above.
        Enprd = 1;
        if (to_condition_end) {
            long month = rt::month_of(GLO.F_F) + 1, year = rt::year_of(GLO.F_F);
            if (month == 13) {
                month = 1;
                ++year;
            }
            const rt::Date next_month = rt::make_date(month, 1, year);
            // A return up to the 16th of the next month cuts the range at GLO.F_F. With F_F on 30
            // June, a return on 16 July ends the range on 30 June, but one on 17 July leaves it
            // ending on 16 July.
            if (GLO.F_F < GLO.F_REG_R && GLO.F_REG_R <= next_month + 15) FchFin = GLO.F_F;
            // With condition 1, a return on or before GLO.F_F stretches the range forward to
            // GLO.F_F instead of cutting it.
            if (GLO.F_F >= GLO.F_REG_R && CONDICIONADOR == 1) FchFin = GLO.F_F;
        }
    } else {
        FchIni = GLO.F_SAL_R;
        // Starts the count right after the period, so the days between the period end and a later
        // leave are paid too.
        if (up(GLO.BAS_PEN_V.str()) != "S" && up(RT.PAGSLRNPEN) == "S" &&
            GLO.F_FINAL + 1 < GLO.F_SAL_R) {
            FchIni = GLO.F_FINAL + 1;
        }
        if (GLO.F_SAL_R <= GLO.F_FINAL) FchIni = GLO.F_FINAL + 1;
        // Has to come last: when the result replaces the computed value, the count starts at the
        // beginning of the period and overrides the starts chosen above.
        if (Enprd == 1) FchIni = GLO.F_INICIAL;
    }
    const bool ends_at_condition = to_condition_end && FchFin == GLO.F_F;
    // Read only while blank, so a value already in RT.QUITADIA31 wins over the concept variable.
    if (rt::clip(RT.QUITADIA31).empty()) RT.QUITADIA31 = setting("Rt:QuitaDia31", 3);
    const std::string day31 = up(RT.QUITADIA31);
    const bool commercial = rt::clip(NOM.CALENDARIO.str()) == "C";
    // Blank works like "S": only a range that starts on a 31st is touched, by moving it to the
    // 1st. A 31st in the middle of the range still counts.
    if (day31.empty() || day31 == "S") {
        if (rt::day_of(FchIni) == 31 && commercial) FchIni = FchIni + 1;
    } else if (day31 == "T" && commercial) {
        // GLOF_REG_R is the first day not looked at. From 20 July to a return on 3 September the
        // loop finds 31 July and 31 August, so DIASREST becomes 2 and two days of hours come off
        // below.
        GLOF_REG_R = ends_at_condition && from == "VC" ? FchFin + 1 : GLO.F_REG_R;
        for (rt::Date d = FchIni; d < GLOF_REG_R; ++d) {
            if (rt::day_of(d) > 30) ++DIASREST;
        }
    }
    FEBRERO();
    const double day = TNM.HRS_DIA;
    if (several_ranges()) {
        GLO.W_HRS = 0;
        // RCALL fills this vector once, on the first range, and the calls share it. Blanking a
        // counted day is what keeps overlapping ranges from paying it twice.
        for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) {
            if (!d.FECHA || d.FECHA < FchIni || d.FECHA > GLO.F_REG_R - 1) continue;
            GLO.W_HRS += day;
            if (RUVAK::MOD.RT_DEBUG == 2) {
                if (debugging()) debug(" DIAS_PROPOR dia " + trace_date(d.FECHA));
            }
            d.FECHA = rt::Date{};  // a later range does not count it again
        }
    } else {
        // `back` is the first day not paid, so the subtraction needs no + 1: from 1 July to a
        // return on 11 July gives 10 days, or 80 hours at 8 hours a day.
        rt::Date back = GLO.F_REG_R;
        if (ends_at_condition) back = FchFin + 1;
        // For a concept paid through an association the range stops at the association's end date.
        // The + 1 keeps that date itself among the paid days.
        if (up(GLO.TAB_C.buffer.POL_PERIOD.str()) == "LQ012" && rt::clip(LIQFECHAS) == "S" &&
            !rt::clip(ASE.CONCEPTO.str()).empty() && ASE.FECHA_FIN_DATE < back) {
            back = ASE.FECHA_FIN_DATE + 1;
        }
        GLO.W_HRS = static_cast<double>(back - FchIni) * day;
    }
    GLO.W_HRS += DiasFeb * day;
    if (DIASREST != 0) GLO.W_HRS -= DIASREST * day;
    CONDICIONADOR_();
    PRESTAMO_();
    // Each range is valued from the amount RCALL saved before the first call, not from what the
    // previous range left in GLO.W_VLR_LIQ.
    if (several_ranges()) GLO.W_VLR_LIQ = RUVAK::MOD.RCAL_W_VLR_LIQ;
    VALOR_NETO();
    // RCALL sums the entries of the calls, so the computed value may enter only with the first
    // range. With a value of 100 and parts of 40 and 30, the calls leave 140 and 30, which sum to
    // 170 and not 270.
    if (several_ranges() && RUVAK::MOD.REGQVAC > 1) GLO.W_VLR_LIQ = 0;
    if (Enprd == 2) GLO.W_VLR_PRO = 0;
    if (Enprd == 1) {
        GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    } else {
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
    if (debugging())
        debug(" DIAS_PROPOR Rt:TpFecha " + from + " desde " + trace_date(FchIni) + " hasta " +
              trace_date(FchFin) + " Enprd " + num(Enprd) + " febrero " + num(DiasFeb) +
              " dias 31 " + num(DIASREST) + " horas " + num(GLO.W_HRS) + " valor " +
              num(GLO.W_VLR_LIQ));
}

void Rtgen::DIASHABILESSGTES() {
    GLO.W_VLR_PRO = 0;
    if (!(GLO.F_SAL_R > GLO.F_FINAL && GLO.F_REG_R > GLO.F_FINAL)) return;
    // Counts the days strictly between the two dates: a period ending 30 June and a leave on 5
    // July give 4 days, 1 to 4 July. A leave on 1 July gives 0.
    double days = static_cast<double>(GLO.F_SAL_R - GLO.F_FINAL - 1);
    if (days <= 0) days = 0;
    GLO.W_HRS = days;
    GLO.W_VLR = days * RUVAK::MOD.MDLVLRDIA;
    GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR, 1);
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    if (debugging())
        debug(" DIASHABILESSGTES dias " + num(days) + " valor dia " + num(RUVAK::MOD.MDLVLRDIA) +
              " valor " + num(GLO.W_VLR_PRO));
}

void Rtgen::DIASMESSGTES() {
    GLO.W_VLR_PRO = 0;
    if (!(GLO.F_REG_R > GLO.F_FINAL)) return;
    std::int32_t last = O_LASTDAY(GLO.F_REG_R);
    // Months of 31 days are taken as 30, while February keeps its own last day. A return on 20
    // July counts 20 to 30 July, 11 days with both ends included; a return on the 31st gives 0
    // hours.
    if (last == 31) last = 30;
    const rt::Date end = rt::make_date(rt::month_of(GLO.F_REG_R), last, rt::year_of(GLO.F_REG_R));
    GLO.W_HRS = static_cast<double>(end - GLO.F_REG_R + 1) * TNM.HRS_DIA;
    // A concept valued without hours has no hourly rate: 0, with a trace line.
    const double rate = restriction::quotient(GLO.W_VLR_LIQ, GLO.W_HRS_LIQ, "RTGEN DIASMESSGTES");
    // The rate was taken from the value and hours before either grows, so the extra hours are paid
    // at the concept's own hourly value. The hours are then added to GLO.W_HRS_LIQ to keep both in
    // step.
    GLO.W_VLR = GLO.W_HRS * rate;
    GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR, 1);
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    GLO.W_HRS_LIQ += GLO.W_HRS;
    if (debugging())
        debug(" DIASMESSGTES hasta " + trace_date(end) + " horas " + num(GLO.W_HRS) +
              " valor hora " + num(rate) + " valor " + num(GLO.W_VLR_PRO));
}

// ---- By periods ----

std::int32_t Rtgen::count_vacation_days() {
    // Both callers wait for the last range, so GLO.F_REG_R is that range's return and one pass
    // covers the days of the earlier ranges as well. The return date itself counts if the vector
    // marks it "V".
    std::int32_t days = 0;
    for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) {
        if (!d.FECHA || d.VACACIONES.str() != "V") continue;
        if (d.FECHA < GLO.F_FINAL + 1 || d.FECHA > GLO.F_REG_R) continue;
        ++days;
        if (RUVAK::MOD.RT_DEBUG == 2) {
            if (debugging()) debug(" RTGEN dia de vacaciones " + trace_date(d.FECHA));
        }
        d.FECHA = rt::Date{};
    }
    return days;
}

// Settles what happens to PrdDec, the part of a period left over. With a threshold of 0.5,
// "FRACCION" keeps 0.4 as it is; "SUPERIORES" drops 0.4 but keeps 0.6 as 0.6; the last branch
// turns 0.6 into 1 and 0.4 into 0. At exactly 0.5, "SUPERIORES" keeps it and the last branch drops
// it.
void Rtgen::fraction_rule(bool by_days) {
    const std::string rule = up(RT.MNJFRACCION);
    if (rule == "FRACCION") return;
    if (rule == "SUPERIORES") {
        if (RT.FRACCION > PrdDec) PrdDec = 0;
    } else if (rule == "DIAS" && by_days) {
        // "DIAS" compares the threshold with DiasRes, the days left in the period of the return,
        // and not with the decimal part. Without by_days the rule falls to the last branch,
        // because only PERIODOS has DiasRes worked out.
        if (!(RT.FRACCION > DiasRes)) {
            PrdDec = 0;
        } else if (GLO.F_REG_R <= F_FINALPRD) {
            PrdDec = 1;
        }
    } else {
        // A fraction above the threshold counts as a whole period.
        PrdDec = RT.FRACCION < PrdDec ? 1 : 0;
    }
}

void Rtgen::pay_periods_of_p() {
    // One whole period and a half of 15 days at 8 hours give 1.5 * 15 * 8 = 180 hours. The callers
    // then take the amount from GLO.W_VLR_PRO.
    GLO.W_HRS = (PrdEnt + PrdDec) * TNM.DIAS_P * TNM.HRS_DIA;
    VALOR_NETO();
}

void Rtgen::PERIODOS() {
    GLO.W_VLR_PRO = 0;
    const bool back_inside = GLO.F_REG_R <= GLO.F_FINAL;
    if (up(RT.CTROLREGPRD) == "S" && back_inside) {
        // RCALL leaves an entry with VERNOV 0 out of its total, so the concept is not paid by this
        // call.
        VERNOV = 0;
        return;
    }
    if (up(RT.CTROLREGCON) == "S" && back_inside && O_CONPER(CONDICIONADOR) == 0) {
        VERNOV = 0;
        return;
    }
    RT.MNJFRACCION = setting("Rt:MnjFraccion", 20);
    // The variable holds a percentage: 50 becomes 0.5, comparable with the decimal part of P.
    RT.FRACCION = setting_number("Rt:Fraccion") / 100;
    double days = 0;
    if (several_ranges()) {
        // RCALL raises REGQVAC before each call. With three ranges the first two calls leave here
        // unpaid and the third counts the days of all three at once.
        if (RUVAK::MOD.REGQVAC < GLO.GLOQVAC.records()) {
            VERNOV = 0;
            return;
        }
        days = count_vacation_days();
    } else {
        if (back_inside) return;  // paid as computed
        FchIni = first_day_after_period();
        days = static_cast<double>(GLO.F_REG_R - FchIni);
    }
    P = restriction::quotient(days, TNM.DIAS_P, "RTGEN PERIODOS");
    // BUSCARPRDS sets these two only in some cases, so they must be cleared before it runs, or an
    // earlier result would reach fraction_rule and the final choice below.
    DiasRes = 0;
    RepVal = 0;
    // With a condition, the quotient of days is replaced by a count of real payroll periods. P is
    // then whole, and a fraction can come back only through the "DIAS" rule.
    if (CONDICIONADOR != 0) {
        BUSCARPRDS();
        REPOSICIONA_CPR();
    }
    PrdEnt = std::trunc(P);
    PrdDec = P - PrdEnt;
    fraction_rule(true);
    pay_periods_of_p();
    if (RepVal == 1) {
        GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    } else {
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
    if (debugging())
        debug(" PERIODOS dias " + num(days) + " periodos " + num(PrdEnt) + " fraccion " +
              num(PrdDec) + " Rt:MnjFraccion " + RT.MNJFRACCION + " valor " + num(GLO.W_VLR_LIQ));
}

void Rtgen::BUSCARPRDS() {
    NPrd = 0;
    const std::string sql = "SELECT * FROM CPR  WHERE CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                            " AND CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
                            " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (debugging()) debug(" BUSCARPRDS " + sql);
    const bool by_fractions = up(RT.VERFRACCIONES) == "S";
    std::vector<CountedPeriod> fresh;
    const std::vector<CountedPeriod>* periods = &fresh;
    {
        rt::OpenedHere cpr(CPR);
        // The columns up to the last one the loop reads, in the buffer's order (a partial
        // row lands by position): the rest of the buffer is not looked at before
        // REPOSICIONA_CPR clears it and fetches the run's period again.
        const std::string columns =
            "SELECT CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,CPR.DESCRIPCION,"
            "CPR.MENSAJE,CPR.F_INI,CPR.F_FIN,CPR.MES_CONTABLE,CPR.F_CIERRE,CPR.CON_PER_01,"
            "CPR.CON_PER_02,CPR.CON_PER_03,CPR.CON_PER_04,CPR.CON_PER_05,CPR.CON_PER_06,"
            "CPR.CON_PER_07,CPR.CON_PER_08,CPR.CON_PER_09,CPR.CON_PER_10,CPR.VAR_PER_01,"
            "CPR.VAR_PER_02,CPR.VAR_PER_03,CPR.VAR_PER_04,CPR.VAR_PER_05,CPR.VAR_PER_06,"
            "CPR.VAR_PER_07,CPR.VAR_PER_08,CPR.VAR_PER_09,CPR.VAR_PER_10,CPR.ESTADO,"
            "CPR.TIPOPERIODO" +
            sql.substr(std::string_view("SELECT *").size());
        KeptPeriodLists* kept = kept_period_lists();
        // The statement text carries the payroll type and class, so each combination has its own
        // list, and the prefix separates the engines.
        const std::string key = (rt::thread_connection().postgres() ? "P" : "S") + columns;
        auto it = kept ? kept->lists.find(key) : decltype(kept->lists)::iterator{};
        if (kept && it != kept->lists.end()) {
            periods = &it->second;
            rt::set_error(rt::kNoRecordAvailable);  // as the end of the read leaves it
        } else {
            if (!CPR.send_sql(columns)) {
                full_sql_stop(sql);
                return;
            }
            while (CPR.next()) fresh.push_back(counted_period());
            // A read that failed part of the way counts what it gave, and is not kept.
            if (kept && rt::error_code() == rt::kNoRecordAvailable) {
                // The rows are moved into the kept list, which empties `fresh`; `periods` has to
                // point at the stored list from here on.
                periods = &(kept->lists[key] = std::move(fresh));
            }
        }
    }
    for (const CountedPeriod& p : *periods) {
        if (!p.ordinary) continue;
        // A CONDICIONADOR outside 1 to 10 filters nothing by condition.
        if (CONDICIONADOR >= 1 && CONDICIONADOR <= 10 &&
            ((p.conditions >> (CONDICIONADOR - 1)) & 1) == 0)
            continue;
        if (p.F_INI > GLO.F_REG_R || p.F_FIN < GLO.F_INICIAL) continue;
        // Ends up as the end of the last matching period in year, month and period order; the
        // "DIAS" rule compares the return with it.
        F_FINALPRD = p.F_FIN;
        if (p.F_FIN < GLO.F_REG_R) {
            ++NPrd;
        } else if (by_fractions) {
            // Days from the return to the end of its period, both included: a return on 12 July in
            // a period ending on the 15th gives 4.
            DiasRes = p.F_FIN - GLO.F_REG_R + 1;
        }
    }
    if (!by_fractions && NPrd == 0) GLO.W_VLR_LIQ = 0;
    // The overlap test starts at GLO.F_INICIAL, so the current period is among those counted: NPrd
    // 3 leaves P = 2 to add.
    P = NPrd - 1;  // the current period is already paid
    // Must be tested before P is raised to 0. No finished period gives P = -1, and PERIODOS then
    // replaces the computed value instead of adding to it.
    if (by_fractions && P < 0) RepVal = 1;
    if (P <= 0) P = 0;
    if (debugging())
        debug(" BUSCARPRDS periodos " + num(NPrd) + " dias del regreso " + num(DiasRes));
}

// The period searches use the shared CPR buffer and leave another row in it, so this has to follow
// them before the run's own period is read again.
void Rtgen::REPOSICIONA_CPR() {
    rt::OpenedHere cpr(CPR);
    // The run's period, as the run keeps it (cleared when there is none).
    fetch_current_period();
}

void Rtgen::PERIODOS_C() {
    GLO.W_VLR_PRO = 0;
    const bool back_inside = GLO.F_REG_R <= GLO.F_FINAL;
    if (up(RT.CTROLREGPRD) == "S" && back_inside) {
        // Unlike PERIODOS, a return inside the period keeps VERNOV at 1 here, and the value stays
        // as computed.
        VERNOV = 1;
        return;
    }
    if (up(RUVAK::MOD.TIPOPERIODO.str()) != "V" && back_inside) return;
    RT.MNJFRACCION = setting("Rt:MnjFraccion", 20);
    RT.FRACCION = setting_number("Rt:Fraccion") / 100;
    RT.TIPCLD = setting("Rt:TipCld", 1);
    if (rt::clip(RT.TIPCLD).empty()) RT.TIPCLD = NOM.CALENDARIO.str();
    RT.CUENTA31 = setting("Rt:Cuenta31", 1);
    FchIni = GLO.F_FINAL + 1;
    if (!several_ranges()) {
        // P holds days at this point and becomes periods only in SIGUE_PERIDOS_PC. Mind the two
        // similar names: SIGUE_PERIODOS_PC adjusts the days first and then calls SIGUE_PERIDOS_PC.
        P = static_cast<double>(GLO.F_REG_R - FchIni);
        SIGUE_PERIODOS_PC();
        return;
    }
    if (RUVAK::MOD.REGQVAC < GLO.GLOQVAC.records()) {
        VERNOV = 0;
        return;
    }
    // Days taken from the vector go straight to the division, without the adjustments for the 31st
    // and February.
    P = count_vacation_days();
    SIGUE_PERIDOS_PC();
}

void Rtgen::SIGUE_PERIODOS_PC() {
    if (up(RUVAK::MOD.TIPOPERIODO.str()) == "V" && GLO.F_REG_R <= GLO.F_FINAL) {
        FchIni = GLO.F_INICIAL;
        // The vacation inside the period, as a share of a period.
        const double share = restriction::quotient(static_cast<double>(GLO.F_REG_R - FchIni),
                                                   TNM.DIAS_P, "RTGEN SIGUE_PERIODOS_PC");
        const std::string rule = up(RT.MNJFRACCION);
        if (rule == "INFERIORES") {
            // With a threshold of 0.5 and periods of 15 days, 6 days give 0.4 and the concept pays
            // nothing, while 10 days give 0.67 and one full period is added. Rules other than
            // "INFERIORES" leave the value as computed.
            if (!(RT.FRACCION < share)) {
                GLO.W_HRS = 0;
                GLO.W_VLR_LIQ = 0;
                VERNOV = 0;
                return;
            }
            GLO.W_HRS = TNM.DIAS_P * TNM.HRS_DIA;  // one period more
            VALOR_NETO();
            GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
        }
        if (debugging())
            debug(" SIGUE_PERIODOS_PC periodo de vacaciones " + rule + " parte " + num(share) +
                  " valor " + num(GLO.W_VLR_LIQ));
        return;
    }
    if (up(RT.CUENTA31) != "S") {
        // Counts again from zero without the 31sts: from 20 July to a return on 5 August there are
        // 16 days, and P becomes 15.
        P = 0;
        for (rt::Date d = FchIni; d < GLO.F_REG_R; ++d) {
            if (rt::day_of(d) <= 30) P += 1;
        }
    }
    MANEJOFEBRERO();
    if (up(RT.TIPCLD) != "C") P += SUMDIAFEBRERO;
    SIGUE_PERIDOS_PC();
}

void Rtgen::SIGUE_PERIDOS_PC() {
    P = restriction::quotient(P, TNM.DIAS_P, "RTGEN SIGUE_PERIDOS_PC");
    PrdEnt = std::trunc(P);
    PrdDec = P - PrdEnt;
    fraction_rule(false);
    pay_periods_of_p();
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    if (debugging())
        debug(" SIGUE_PERIDOS_PC periodos " + num(PrdEnt) + " fraccion " + num(PrdDec) + " valor " +
              num(GLO.W_VLR_LIQ));
}

void Rtgen::PERIODOS_CPR() {
    RT.DIASMIN = static_cast<std::int32_t>(rt::to_whole(setting_number("Rt:DiasMin")));
    // A missing, zero or negative minimum becomes 2 days.
    if (RT.DIASMIN <= 0) RT.DIASMIN = 2;
    // This is the routine's own F_INICIAL, the day after the period, and not GLO.F_INICIAL; the
    // current period therefore stays out of the count.
    F_INICIAL = GLO.F_FINAL + 1;
    if (GLO.F_REG_R <= GLO.F_FINAL) return;  // paid as computed
    std::int32_t n = 0;
    const std::string sql = "SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                            " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                            " CPR.F_INI  <= " + FNSQLFMT(GLO.F_REG_R) + " AND " +
                            " CPR.F_FIN  >= " + FNSQLFMT(F_INICIAL) + " AND " +
                            " CPR.TIPOPERIODO = " + FNSQLFMT(" ") +
                            " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (debugging()) debug(" PERIODOS_CPR " + sql);
    {
        rt::OpenedHere cpr(CPR);
        if (!CPR.send_sql(sql)) {
            full_sql_stop(sql);
            return;
        }
        while (CPR.next()) {
            if (CPR.F_INI > GLO.F_REG_R || CPR.F_FIN < F_INICIAL) continue;
            // The period of the return is the only one that has to pass the minimum; those that
            // ended before it count outright.
            if (GLO.F_REG_R < CPR.F_INI || GLO.F_REG_R > CPR.F_FIN) {
                ++n;  // a whole period of vacation
            } else if (GLO.F_REG_R - CPR.F_INI > RT.DIASMIN) {
                // The comparison is strict: with a minimum of 2 and a period starting 1 July, a
                // return on the 3rd does not count it and one on the 4th does.
                ++n;
            }
        }
    }
    REPOSICIONA_CPR();
    // Multiplies the value already computed instead of valuing hours: 100 with 2 periods adds 200
    // and leaves 300.
    GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR_LIQ * n, 1);
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    if (debugging())
        debug(" PERIODOS_CPR periodos " + num(n) + " minimo " + num(RT.DIASMIN) + " valor " +
              num(GLO.W_VLR_LIQ));
}

void Rtgen::T_TOTAL() {
    GLO.W_VLR_PRO = 0;
    if (GLO.F_REG_R <= GLO.F_FINAL) return;
    FchIni = first_day_after_period();
    const double days = static_cast<double>(GLO.F_REG_R - FchIni);
    // With periods of 15 days, 20 days give 1 here and 2 after the remainder is seen, so 240 hours
    // at 8 a day; exactly 30 days stay at 2.
    PrdEnt = std::trunc(restriction::quotient(days, TNM.DIAS_P, "RTGEN T_TOTAL"));
    // A started period counts as whole.
    if (TNM.DIAS_P > 0 && std::fmod(days, TNM.DIAS_P) > 0) PrdEnt += 1;
    GLO.W_HRS = PrdEnt * TNM.DIAS_P * TNM.HRS_DIA;
    VALOR_NETO();
    GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    if (debugging())
        debug(" T_TOTAL dias " + num(days) + " periodos " + num(PrdEnt) + " valor " +
              num(GLO.W_VLR_LIQ));
}

void Rtgen::N_VECES() {
    if (GLO.F_REG_R <= GLO.F_FINAL) return;
    // The return day is included: a period ending 30 June and a return on 11 July give 11.
    D_V = static_cast<double>(GLO.F_REG_R - GLO.F_FINAL);
    if (RT.N_DIAS < D_V) {
        // The value is already there once, so only the other times are added: N_VECES 3 on a value
        // of 100 adds 200. At or below N_DIAS the value stays as it was.
        GLO.W_VLR_PRO = rt::round_to((RT.N_VECES - 1) * GLO.W_VLR_LIQ, 1);
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
    if (debugging())
        debug(" N_VECES dias " + num(D_V) + " RT:N_Dias " + num(RT.N_DIAS) + " RT:N_Veces " +
              num(RT.N_VECES) + " valor " + num(GLO.W_VLR_LIQ));
}

}  // namespace general_restriction
