// An aid whose type carries a period condition, around the employee's vacation: paid in
// part, paid with the fortnights missed on vacation, or not paid, by fortnights of 15
// days ("ProporCom" blank or "N"); the day counts the three methods share.
#include <string>

#include "common/commercial_dates.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace reported_values {

namespace {}  // namespace

// Counts both ends, hence the + 1: from the 1st to the 15th is 15 days. The arguments are passed
// on in reverse, the later date first.
std::int32_t commercial_days(rt::Date a, rt::Date b) {
    return commercial_days_between(b, a, true) + 1;
}

namespace {

// W by bands of days: the first band that holds `d` gives W's multiple, plus W / 15 for
// each day beyond its `less` days when `less` is not -1.
struct Band {
    std::int32_t upto;  // the band's last day (0: no limit)
    double whole;       // W's multiple at the band's start
    std::int32_t less;  // days taken off before W / 15 x days is added (-1: none added)
};
// With W = 150,000 a day is worth 10,000. Under the bands {15, 1, 0}, {30, 2, -1}, {45, 2, 30},
// {0, 3, -1}, 10 days give 150,000 + 100,000 = 250,000, 20 days give 300,000, 40 days give 300,000
// + 100,000 = 400,000, and 50 days give 450,000.
double by_bands(double w, std::int32_t d, std::initializer_list<Band> bands) {
    for (const Band& b : bands) {
        // The first band that is long enough wins, so bands must be listed by rising limit with
        // the open one (0) last. There is no lower limit: callers test that the days are at least
        // 1 before relying on the first band.
        if (b.upto != 0 && d > b.upto) continue;
        double v = b.whole * w;
        if (b.less >= 0) v += w / 15 * (d - b.less);
        return v;
    }
    // Reached only by a table without an open band; the tables in use here all end with one.
    return w;
}

}  // namespace

// Input and result travel through members: the caller sets F_INI_CAL and F_FIN_CAL, and the days,
// both ends included, are left in LOC_DIASLAB. Each call replaces the previous count. By calendar
// days, the 16th to the 31st is 31 - 16 + 1 = 16.
void Lq003::BUSCARDIASLAB() {
    LOC_DIASLAB = up_is(TBC.TIPCLD.str(), "C")
                      ? commercial_days(F_INI_CAL, F_FIN_CAL)
                      : static_cast<std::int32_t>(F_FIN_CAL - F_INI_CAL + 1);
    if (debugging())
        debug(" DIASLAB# " + num(LOC_DIASLAB) + " Tbc:TipCld " + TBC.TIPCLD.str() +
              " LOC:F_INI_CAL " + trace_date(F_INI_CAL) + " LOC:F_FIN_CAL " +
              trace_date(F_FIN_CAL) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
}

// Works on the F_FIN_CAL left by the last count, so that must be set before the call. It leaves 2
// in sumdiasfEB for a February of 28 days, 1 for one of 29, and 0 for a count that ends on any
// other day or under another payroll calendar. The caller adds it to its own days.
void Lq003::FEBRERO() {
    sumdiasfEB = 0;
    if (rt::month_of(F_FIN_CAL) != 2 || !up_is(NOM.CALENDARIO.str(), "C")) return;
    const std::int32_t last = O_LASTDAY(F_FIN_CAL);
    const rt::Date end = rt::make_date(2, last, rt::year_of(GLO.F_INICIAL));
    if (debugging())
        debug("--FEBRERO  DayF$ " + num(last) + " FechaFeb$ " + trace_date(end) +
              " LOC:F_FIN_CAL " + trace_date(F_FIN_CAL));
    // A count ending on February's last day is completed to 30 days.
    if (end == F_FIN_CAL) sumdiasfEB = 30 - last;
}

// Finds the aid behind the line, then the aid's type, then the type's period condition, and hands
// over to one of three methods that change GLO.W_VLR_LIQ. The outcome is also left in SALIRPORVAC:
// 1 where the aid is not to be paid, 2 where the vacation or proration rules have settled the
// amount, 0 where nothing was decided.
void Lq003::REV_COND() {
    SALIRPORVAC = 0;
    if (debugging())
        debug(" REV_COND REVCONDIC " + TBC.REVCONDIC.str() + " Tbw:N_Prestamo " + tbw_loan());
    if (TBC.REVCONDIC.clip() != "S") return;
    RuvakModule& m = RUVAK::MOD;
    // For these lines the loan number of the key carries the number of the aid. When no aid has
    // that number, the amount stays as it was.
    const std::string number = tbw_loan();
    const QaxeEntry* aid = nullptr;
    for (const QaxeEntry& e : m.QAXE.entries()) {
        if (e.N_AUXILIO1.clip() == number) {
            aid = &e;
            break;
        }
    }
    if (aid == nullptr) return;
    // The record is restored into AXE because later steps read from there: AUXILIO for the search
    // of the type just below, F_INI and F_FIN in prime_association.
    AXE.restore(aid->RECORD);
    if (debugging())
        debug(" QAXE:AUXILIO " + AXE.AUXILIO.str() + " QAXE:N_AUXILIO1 " + aid->N_AUXILIO1.str());
    const QaxtEntry* kind = nullptr;
    for (const QaxtEntry& e : m.QAXT.entries()) {
        if (e.AUXILIO1.clip() == AXE.AUXILIO.clip()) {
            kind = &e;
            break;
        }
    }
    if (kind == nullptr) {
        trace_line(" ERROR ABRIENDO QAXT " + rt::error_text() + " - " +
                   rt::num_text(rt::error_code()) + " - " + AXE.AUXILIO.clip());
        return;
    }
    AXT.restore(kind->RECORD);
    // The condition kept in the queue replaces the one in the restored record, so this has to
    // follow the restore, which would otherwise overwrite it. A condition of 0 means the type has
    // none, and the amount is left alone.
    AXT.COND_PER = kind->COND_PER1;
    COND_PER = AXT.COND_PER;
    if (debugging())
        debug(" AXT:COND_PER " + num(AXT.COND_PER) + " QAXT:COND_PER1 " + num(kind->COND_PER1) +
              " QAXT:COND_PER2 " + kind->COND_PER2.str());
    if (COND_PER == 0) return;
    debug(" o_ConPer(AXT:COND_PER) " + num(O_CONPER(static_cast<std::uint8_t>(COND_PER))) +
          " ProporCom " + TBC.PROPORCOM.str());
    // Compared as typed, capitals included. Any value other than "S" or "M", blank among them,
    // goes to PROPORCION.
    const std::string method = TBC.PROPORCOM.clip();
    if (method == "S") {
        PROPORCION_COMP();
    } else if (method == "M") {
        PROPORCION_30();
    } else {
        PROPORCION();
    }
}

void Lq003::PROPORCION() {
    // W is a reference to the line's value, so each assignment below changes the amount to be paid
    // at once.
    double& W = GLO.W_VLR_LIQ;
    F_REG_R = GLO.F_REG_R;
    // A vacation that runs through a 31st is treated as ending on the 30th. For a return on 1
    // September the day before is 31 August, so F_REG_R becomes 31 August, and F_REG_R - 1, which
    // is compared with the month's end, is the 30th. The day counts still use GLO.F_REG_R.
    if (rt::day_of(GLO.F_REG_R - 1) == 31) F_REG_R = GLO.F_REG_R - 1;
    CONDVAC = 0;
    const bool paying = O_CONPER(static_cast<std::uint8_t>(COND_PER)) != 0;
    if (debugging())
        debug(" **INICIA PROPORCION LOC:F_Reg_R " + trace_date(F_REG_R) + " GLO:F_F " +
              trace_date(GLO.F_F) + " o_ConPer(AXT:COND_PER) " + num(paying));
    const std::uint8_t state = GLO.W_VAC;
    // The vacation's days from the month's start to the day before the return, beyond 30.
    const auto beyond_month = [this] {
        F_INI_CAL = GLO.F_I;
        F_FIN_CAL = GLO.F_REG_R - 1;
        BUSCARDIASLAB();
        // A vacation from the 1st of this month that ends on the 10th of the next counts 40
        // commercial days, which leaves 10 beyond the month. Zero or less means that it does not
        // go beyond. The call also overwrites F_INI_CAL, F_FIN_CAL and LOC_DIASLAB.
        DIASLABAD = LOC_DIASLAB - 30;
        return DIASLABAD;
    };
    if (paying && state == 0) {
        // No vacation: a hire or a contract end inside the period prorates the fortnight.
        SALIRPORVAC = 2;
        CONTINUAPROPOR = 0;
        F_INI_CAL = GLO.F_INICIAL;
        F_FIN_CAL = GLO.F_FINAL;
        // A hire on the first day of the period is not later than it, so the fortnight stays
        // whole. Hired on the 6th of a period from the 1st to the 15th, the employee has 10 days,
        // and 150,000 becomes 150,000 / 15 * 10 = 100,000.
        if (EMP.F_ANTIGUEDAD > GLO.F_INICIAL) {
            F_INI_CAL = EMP.F_ANTIGUEDAD;
            CONTINUAPROPOR = 1;
        }
        // An empty contract end means there is none and is excluded explicitly. An end outside the
        // period does not prorate either.
        if (EMP.F_VCMT_CONTR != rt::Date{} && EMP.F_VCMT_CONTR >= GLO.F_INICIAL &&
            EMP.F_VCMT_CONTR <= GLO.F_FINAL) {
            F_FIN_CAL = EMP.F_VCMT_CONTR;
            CONTINUAPROPOR = 1;
        }
        if (debugging())
            debug(" LOC:F_INI_CAL " + trace_date(F_INI_CAL) + " LOC:F_FIN_CAL " +
                  trace_date(F_FIN_CAL) + " CONTINUAPROPOR# " + num(CONTINUAPROPOR));
        if (CONTINUAPROPOR == 1) {
            BUSCARDIASLAB();
            W = W / 15 * LOC_DIASLAB;
        }
    } else if (paying && COND_PER == 1) {
        if (debugging())
            debug(" AXT:COND_PER POR 1 GLO:w_Vac " + num(state) + " glo:F_Reg_R " +
                  trace_date(GLO.F_REG_R) + " GLO:w_vlr_liq " + num(W));
        // Coming back inside the fortnight pays from the day of return to its end: back on the
        // 11th of a period ending on the 15th gives 5 days, a third of the value. A return after
        // the period pays nothing of it.
        if (state == 1 || state == 3) {
            if (GLO.F_REG_R > GLO.F_FINAL) {
                W = 0;
            } else {
                F_INI_CAL = GLO.F_REG_R;
                F_FIN_CAL = GLO.F_FINAL;
                BUSCARDIASLAB();
                W = W / 15 * LOC_DIASLAB;
                SALIRPORVAC = 2;
            }
        } else {
            if (F_REG_R - 1 > GLO.F_F) {
                const std::int32_t d = beyond_month();
                // The present fortnight is paid whole, and the part of the vacation beyond the
                // month is paid in advance on top: its first 15 days by the day, days 16 to 30 as
                // one fortnight more, and the next 15 by the day again. The days that fall in the
                // next month's second half thus add nothing under condition 1.
                if (d >= 1) W = by_bands(W, d, {{15, 1, 0}, {30, 2, -1}, {45, 2, 30}, {0, 3, -1}});
            }
            SALIRPORVAC = 2;
        }
    } else if (paying) {
        if (debugging())
            debug(" CONDICIONADOR 2 GLO:W_VAC " + num(state) + " glo:F_Reg_R " +
                  trace_date(GLO.F_REG_R) + " GLO:F_I " + trace_date(GLO.F_I) + " GLO:w_vlr_liq " +
                  num(W));
        if (state == 3) {
            if (F_REG_R - 1 < GLO.F_F) {
                SALIRPORVAC = 2;
                if (up_is(TBC.TIPCLD.str(), "C")) {
                    // FEBRERO looks at F_FIN_CAL, so the month's end is put there first. Its
                    // completion is added only in the commercial count; the calendar count takes
                    // the days as they are.
                    F_FIN_CAL = GLO.F_F;
                    FEBRERO();
                    LOC_DIASLAB = commercial_days(GLO.F_REG_R, GLO.F_F) + sumdiasfEB;
                } else {
                    LOC_DIASLAB = static_cast<std::int32_t>(GLO.F_F - GLO.F_REG_R + 1);
                }
                if (LOC_DIASLAB > 0) W = W / 15 * LOC_DIASLAB;
            }
        } else if (state == 9) {
            // State 9 has several ranges, and a single return date cannot describe them, so the
            // days are added up range by range and the value is rebuilt from the total.
            walk_ranges(1, true, 15);
        } else if (state == 2) {
            if (F_REG_R - 1 > GLO.F_F) {
                const std::int32_t d = beyond_month();
                // Condition 2 is the mirror of condition 1: the first 15 days beyond the month add
                // nothing and the next 15 add by the day. With W = 150,000, 10 days leave 150,000,
                // 20 days give 150,000 + 5 * 10,000 = 200,000, and 50 days give 300,000 + 5 *
                // 10,000 = 350,000.
                if (d >= 1) W = by_bands(W, d, {{15, 1, -1}, {30, 1, 15}, {45, 2, -1}, {0, 2, 45}});
            }
            SALIRPORVAC = 2;
        } else if (state == 1) {
            SALIRPORVAC = 1;
        }
    } else {
        // Not a paying period.
        if (debugging())
            debug(" RestVac " + TBC.RESTVAC.str() + " GLO:W_VAC " + num(state) + " glo:F_Reg_R " +
                  trace_date(GLO.F_REG_R) + " GLO:F_F " + trace_date(GLO.F_F) + " GLO:F_FINAL " +
                  trace_date(GLO.F_FINAL) + " AXT:COND_PER " + num(COND_PER));
        // Outside the paying period, "IP" is the one RestVac value that can still pay something,
        // namely the fortnights that a vacation running on will cover. With any other value the
        // aid is not paid.
        if (!up_is(TBC.RESTVAC.str(), "IP")) {
            SALIRPORVAC = 1;
        } else if (COND_PER == 2) {
            if (state == 2) {
                REV_VAC_SAL_COND2();
            } else if (state == 9) {
                REV_VAC_ESTADO9_COND2();
            } else {
                SALIRPORVAC = 1;
            }
        } else if ((state == 9 || state == 2) && COND_PER == 1 && GLO.F_REG_R > GLO.F_F) {
            const std::int32_t d = beyond_month();
            // The present fortnight is not a paying one, so the amount starts from nothing instead
            // of from W. With W = 150,000, 10 days beyond the month give 100,000, 20 days give
            // 150,000, 40 days give 150,000 + 100,000 = 250,000, and 50 days give 300,000.
            W = d <= 0 ? 0 : by_bands(W, d, {{15, 0, 0}, {30, 1, -1}, {45, 1, 30}, {0, 2, -1}});
            SALIRPORVAC = 2;
        } else {
            SALIRPORVAC = 1;
        }
        prime_association();
    }
    if (debugging())
        debug(" GLO:w_Vac " + num(GLO.W_VAC) + " AXT:COND_PER " + num(COND_PER) + " SALIRPORVAC# " +
              num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(W) + " LOC:F_Reg_R " +
              trace_date(F_REG_R));
}

void Lq003::prime_association() {
    // The association policy reviews the concept with the aid's condition.
    GLO.TAB_C.buffer.POL_PERIOD = "LQ012";
    // The dates come from the AXE record that REV_COND restored, so this must not be called before
    // it. The changed POL_PERIOD stays in the concept's entry after a normal end; LQ003 puts the
    // old one back only when the concept is undone.
    ASE.COND_PER = static_cast<std::int16_t>(COND_PER);
    ASE.CONCEPTO = concept_code();
    ASE.FECHA_INI_DATE = AXE.F_INI;
    ASE.FECHA_FIN_DATE = AXE.F_FIN;
    if (debugging())
        debug(" Tbc:Pol_Period " + GLO.TAB_C.buffer.POL_PERIOD.str() + " ASE:FECHA_INI_DATE " +
              trace_date(ASE.FECHA_INI_DATE) + " ASE:FECHA_FIN_DATE " +
              trace_date(ASE.FECHA_FIN_DATE) + " ASE:COND_PER " + num(ASE.COND_PER) +
              " ASE:CONCEPTO " + ASE.CONCEPTO.str());
}

// Adds up the days of all the vacation ranges in DIAS_PROPORCION and turns them into value once,
// at the end: with W = 150,000 and a divisor of 15, 12 days give 120,000. No ranges, or no days,
// give 0. A divisor of 30 also selects the count by whole days.
void Lq003::walk_ranges(std::int32_t mode, bool reset_count, double divisor) {
    // The ranges are handed to the walk through the same globals that describe the whole vacation,
    // so the dates and the state are saved here and restored after the loop.
    F_SAL_R_I = GLO.F_SAL_R;
    F_REG_R_I = GLO.F_REG_R;
    const std::uint8_t saved = GLO.W_VAC;
    F_ULT_REG = rt::Date{};
    DIAS_PROPORCION = 0;
    if (reset_count) NROREG = 0;
    if (debugging())
        debug(" ** INICIA GLO:W_VAC CASE 9 LOC:F_SAL_R_I " + trace_date(F_SAL_R_I) +
              " LOC:F_REG_R_I " + trace_date(F_REG_R_I));
    const long ranges = GLO.GLOQVAC.records();
    for (GLOQVAC_I = 1; GLOQVAC_I <= ranges; ++GLOQVAC_I) {
        GLO.GLOQVAC.get(GLOQVAC_I);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        SALIRPORVAC = 0;
        CONDVAC = mode;
        if (divisor == 30) {
            VER_VAC_COND2_30();
        } else {
            VER_VAC_COND2();
        }
        // Each range needs the return date of the one before it, to know where the days between
        // two vacations start. For the first range the date is empty, and the walk replaces it
        // with the start of the period.
        F_ULT_REG = GLO.F_REG_R;
    }
    if (DIAS_PROPORCION < 0) DIAS_PROPORCION = 0;
    GLO.W_VLR_LIQ = GLO.W_VLR_LIQ / divisor * DIAS_PROPORCION;
    SALIRPORVAC = 2;
    GLO.W_VAC = saved;
    GLO.F_SAL_R = F_SAL_R_I;
    GLO.F_REG_R = F_REG_R_I;
    if (debugging())
        debug(" ** FINALIZA GLO:W_VAC CASE 9 LOC:DIAS_PROPORCION " + num(DIAS_PROPORCION) +
              " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " SALIRPORVAC# " + num(SALIRPORVAC));
}

void Lq003::REV_VAC_ESTADO9_COND2() {
    walk_ranges(2, false, 15);
}

void Lq003::REV_VAC_SAL_COND2() {
    double& W = GLO.W_VLR_LIQ;
    F_INI_CAL = GLO.F_I;
    F_FIN_CAL = GLO.F_REG_R - 1;
    BUSCARDIASLAB();
    if (GLO.F_REG_R > GLO.F_F) {
        // Only the days beyond the first 15 of the next month add to the value here: with W =
        // 150,000, 20 days beyond the month give 150,000 + 5 * 10,000 = 200,000, and 15 or fewer
        // leave W as it was.
        DIASLABAD = LOC_DIASLAB - 30;
        SALIRPORVAC = 2;
        const std::int32_t d = DIASLABAD;
        if (d >= 16 && d <= 30) {
            W = W + W / 15 * (d - 15);
        } else if (d >= 31 && d <= 60) {
            W = 2 * W + W / 15 * (d - 45);
        }
        if (debugging())
            debug(" MAYOR MES DIASLAB# " + num(LOC_DIASLAB) + " DIASLABAD# " + num(DIASLABAD) +
                  " GLO:w_vlr_liq " + num(W));
        return;
    }
    // Back within the month, the value covers the vacation days that fall after the 15th. With 20
    // days from the month's start and W = 150,000, that is 5 days, or 50,000. A vacation of 15
    // days or fewer reaches none of them and gives 0.
    W = LOC_DIASLAB > 15 && LOC_DIASLAB <= 30 ? W / 15 * (LOC_DIASLAB - 15) : 0;
    if (debugging()) debug(" MENOR MES DIASLAB# " + num(LOC_DIASLAB) + " GLO:w_vlr_liq " + num(W));
}

void Lq003::VER_VAC_COND2() {
    vacation_walk(false);
}

void Lq003::VER_VAC_COND2_30() {
    vacation_walk(true);
}

// Handles one range and adds its days to DIAS_PROPORCION. It reads the range from GLO, the
// previous return from F_ULT_REG and the mode from CONDVAC, all set by walk_ranges. Part A counts
// days up to the month's end, the later part those beyond it, and one range can contribute to
// both.
void Lq003::vacation_walk(bool whole_days) {
    const char* start = whole_days ? " ****INICIA VER_VAC_COND2_30 GLO:F_SAL_R "
                                   : " ****INICIA VER_VAC_COND2 GLO:F_SAL_R ";
    if (debugging())
        debug(start + trace_date(GLO.F_SAL_R) + " GLO:F_REG_R " + trace_date(GLO.F_REG_R) +
              " GLO:f_inicial " + trace_date(GLO.F_INICIAL) + " GLO:W_VAC " + num(GLO.W_VAC) +
              " CONDVAC# " + num(CONDVAC));
    const std::uint8_t state = GLO.W_VAC;
    if (state == 1 || state == 3) {
        // Back before the month's end: the days from the return.
        if (GLOQVAC_I == GLO.GLOQVAC.records() && GLO.F_REG_R < GLO.F_F) {
            F_INI_CAL = GLO.F_REG_R;
            F_FIN_CAL = GLO.F_F;
            BUSCARDIASLAB();
            DIAS_PROPORCION += LOC_DIASLAB;
        }
        return;
    }
    if (state != 2) return;
    // Part A: the days of the period (or of the month) before the leave's range.
    const bool part_a =
        (F_ULT_REG <= GLO.F_FINAL && CONDVAC == 1) || (F_ULT_REG <= GLO.F_F && CONDVAC == 2);
    if (part_a) {
        // In mode 2 the days wanted are those after F_FINAL up to the month's end. A range that is
        // over by F_FINAL has none of them, so it is passed by.
        if (CONDVAC == 2 && GLO.F_REG_R <= GLO.F_FINAL && GLO.F_FINAL < GLO.F_F) {
            F_ULT_REG = GLO.F_REG_R;
            return;
        }
        if (F_ULT_REG <= rt::Date{}) F_ULT_REG = GLO.F_INICIAL;
        F_INI_CAL = F_ULT_REG;
        if (CONDVAC == 1) {
            F_FIN_CAL = GLO.F_FINAL;
            // The first range has already counted the fortnight up to its end, so it must not be
            // counted again. For a later range the start is moved past the end: with F_FINAL on
            // the 15th the count runs from the 16th to the 15th, which is 15 - 16 + 1 = 0 days.
            if (NROREG > 0) {
                if (GLO.F_REG_R <= GLO.F_FINAL) {
                    ++NROREG;
                    return;
                }
                F_INI_CAL = GLO.F_FINAL + 1;
                if (rt::day_of(F_INI_CAL) == 31) F_INI_CAL += 1;
            }
            ++NROREG;
        } else {
            if (F_INI_CAL <= GLO.F_FINAL) F_INI_CAL = GLO.F_FINAL + 1;
            // With the fortnight ending on the 15th, the month on the 30th and a return on the
            // 21st, the count runs from the 16th to the 20th: 5 days.
            F_FIN_CAL = GLO.F_REG_R <= GLO.F_F ? GLO.F_REG_R - 1 : GLO.F_F;
        }
        BUSCARDIASLAB();
        DIAS_PROPORCION += LOC_DIASLAB;
        FEBRERO();
        DIAS_PROPORCION += sumdiasfEB;
        if (debugging())
            debug(" --LOC:DIAS_PROPORCION " + num(DIAS_PROPORCION) + " LOC:F_ULT_REG " +
                  trace_date(F_ULT_REG) + " DIASLAB# " + num(LOC_DIASLAB) + " sumdiasfEB# " +
                  num(sumdiasfEB));
    }
    // Part B: the fortnights of the vacation beyond the month.
    if (GLO.F_REG_R - 1 > GLO.F_F && F_ULT_REG <= GLO.F_F) {
        // The count starts on the first day of the month after F_F; after December that is 1
        // January of the next year, hence the step in the year.
        const long month = rt::month_of(GLO.F_F) == 12 ? 1 : rt::month_of(GLO.F_F) + 1;
        const long year = rt::year_of(GLO.F_F) + (month == 1 ? 1 : 0);
        F_INI_CAL = rt::make_date(month, 1, year);
        F_FIN_CAL = GLO.F_REG_R - 1;
        BUSCARDIASLAB();
        std::int32_t d = LOC_DIASLAB;
        if (whole_days) {
            // Whole days, nothing trimmed to fortnights.
        } else if (d <= 15) {
            d = 0;
        } else if (d <= 30) {
            // Of 20 days beyond the month, only the 5 after its first fortnight are counted.
            d -= 15;
        } else if (d <= 45) {
            d -= 30;
        } else {
            d -= 45;
        }
        DIAS_PROPORCION += d;
        if (debugging()) debug(" 1.2. BUSCARDIASLAB DIASLAB# " + num(d));
    } else if (GLO.F_REG_R - 1 > GLO.F_F && F_ULT_REG > GLO.F_F) {
        rt::Date last = F_ULT_REG;
        if (rt::day_of(last) == 31) last += 1;
        // Here the previous range already ended beyond the month, so the count starts from that
        // return. By fortnights, a start in the first half of a month moves to the 16th, because
        // those days do not count. That can carry it past the end of the range, which is why the
        // dates are compared before counting.
        F_INI_CAL = !whole_days && rt::day_of(last) <= 15
                        ? rt::make_date(rt::month_of(last), 16, rt::year_of(last))
                        : last;
        F_FIN_CAL = GLO.F_REG_R - 1;
        if (F_INI_CAL <= F_FIN_CAL) {
            BUSCARDIASLAB();
            std::int32_t d = LOC_DIASLAB;
            if (!whole_days && d >= 31 && d <= 45) d -= 15;
            DIAS_PROPORCION += d;
            if (debugging()) debug(" 2.4. LOC:DIAS_PROPORCION " + num(DIAS_PROPORCION));
        }
    }
}

}  // namespace reported_values

namespace reported_values {

// Works like PROPORCION with fewer cases: a hire or contract end does not prorate, there is no
// February completion, and ranges are not walked one by one. It uses the single return date in
// GLO.F_REG_R, also for state 9.
void Lq003::PROPORCION_COMP() {
    double& W = GLO.W_VLR_LIQ;
    F_REG_R = GLO.F_REG_R;
    if (rt::day_of(GLO.F_REG_R - 1) == 31) F_REG_R = GLO.F_REG_R - 1;
    const bool paying = O_CONPER(static_cast<std::uint8_t>(COND_PER)) != 0;
    const std::uint8_t state = GLO.W_VAC;
    const bool past_month = F_REG_R - 1 > GLO.F_F;
    // The vacation's days from the month's start to the day before the return, beyond 30.
    const auto beyond_month = [this] {
        F_INI_CAL = GLO.F_I;
        F_FIN_CAL = GLO.F_REG_R - 1;
        BUSCARDIASLAB();
        DIASLABAD = LOC_DIASLAB - 30;
        return DIASLABAD;
    };
    if (debugging())
        debug(" GLO:w_Vac " + num(state) + " AXT:COND_PER " + num(COND_PER) + " glo:F_Reg_R " +
              trace_date(GLO.F_REG_R) + " GLO:F_I " + trace_date(GLO.F_I) + " GLO:w_vlr_liq " +
              num(W));
    if (paying && state == 0) {
        // Only completed periods: a period without vacation is not prorated.
        SALIRPORVAC = 0;
    } else if (paying && COND_PER == 1) {
        if (past_month) {
            const std::int32_t d = beyond_month();
            // Same bands as in PROPORCION under condition 1, but applied whatever the vacation
            // state: a return inside the fortnight does not reduce the value here. With nothing
            // beyond the month the value stays whole.
            if (d >= 1) W = by_bands(W, d, {{15, 1, 0}, {30, 2, -1}, {45, 2, 30}, {0, 3, -1}});
        }
        SALIRPORVAC = 2;
    } else if (paying) {
        if (state == 3) {
            if (F_REG_R - 1 < GLO.F_F) {
                SALIRPORVAC = 2;
                LOC_DIASLAB = up_is(TBC.TIPCLD.str(), "C")
                                  ? commercial_days(GLO.F_REG_R, GLO.F_F)
                                  : static_cast<std::int32_t>(GLO.F_F - GLO.F_REG_R + 1);
                // A count of 0 or less would wipe out the value or turn it negative, so it is left
                // unchanged.
                if (LOC_DIASLAB > 0) W = W / 15 * LOC_DIASLAB;
            }
        } else if (state == 2) {
            if (past_month) {
                const std::int32_t d = beyond_month();
                if (d >= 1) W = by_bands(W, d, {{15, 1, -1}, {30, 1, 15}, {45, 2, -1}, {0, 2, 45}});
            }
            SALIRPORVAC = 2;
        } else if (state == 1) {
            SALIRPORVAC = 1;
        }
    } else {
        if (debugging())
            debug(" RestVac " + TBC.RESTVAC.str() + " GLO:W_VAC " + num(state) + " glo:F_Reg_R " +
                  trace_date(GLO.F_REG_R) + " GLO:F_F " + trace_date(GLO.F_F) + " AXT:COND_PER " +
                  num(COND_PER));
        // Both states are judged by the same return date: what matters is whether it falls after
        // the month's end.
        const bool away = state == 9 || state == 2;
        if (!up_is(TBC.RESTVAC.str(), "IP")) {
            SALIRPORVAC = 1;
        } else if (COND_PER == 2) {
            if (away && GLO.F_REG_R > GLO.F_F) {
                const std::int32_t d = beyond_month();
                SALIRPORVAC = 2;
                if (d >= 16 && d <= 30) {
                    W = W + W / 15 * (d - 15);
                } else if (d >= 31 && d <= 60) {
                    W = 2 * W + W / 15 * (d - 45);
                }
            } else if (state != 2) {
                SALIRPORVAC = 1;
            }
        } else if (away && COND_PER == 1 && GLO.F_REG_R > GLO.F_F) {
            const std::int32_t d = beyond_month();
            // The same bands as the non-paying case of PROPORCION, starting from nothing. Days
            // that do not go beyond the month give 0.
            W = d <= 0 ? 0 : by_bands(W, d, {{15, 0, 0}, {30, 1, -1}, {45, 1, 30}, {0, 2, -1}});
            SALIRPORVAC = 2;
        } else {
            SALIRPORVAC = 1;
        }
        prime_association();
    }
    if (debugging())
        debug(" GLO:w_Vac " + num(state) + " AXT:COND_PER " + num(COND_PER) + " SALIRPORVAC# " +
              num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(W));
}

}  // namespace reported_values
