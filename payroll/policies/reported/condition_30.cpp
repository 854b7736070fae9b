// An aid with a period condition around a vacation in 30-day months ("ProporCom" "M"): the
// reported value is a month's, paid W / 30 per day counted, plain days instead of whole
// fortnights; without a vacation in a paying period the count starts at the return from
// the employee's latest vacation.
#include <string>

#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace reported_values {

// Settles the line through two members the routines share: GLO.W_VLR_LIQ, rescaled in place, and
// SALIRPORVAC. Here SALIRPORVAC becomes 1 just on branches that leave the value untouched, 2 where
// a rule has decided it.
void Lq003::PROPORCION_30() {
    F_REG_R = GLO.F_REG_R;
    // When the day before the return is a 31st, the local date steps back one day, so a vacation
    // through the 31st compares as ending on the 30th: return 1 August gives 31 July here, and
    // F_REG_R - 1 is 30 July. The routines use this copy to compare with F_F, but count days from
    // GLO.F_REG_R.
    if (rt::day_of(GLO.F_REG_R - 1) == 31) F_REG_R = GLO.F_REG_R - 1;
    CONDVAC = 0;
    const bool paying = O_CONPER(static_cast<std::uint8_t>(COND_PER)) != 0;
    if (debugging())
        debug(" **INICIA PROPORCION_30 LOC:F_Reg_R " + trace_date(F_REG_R) + " GLO:F_F " +
              trace_date(GLO.F_F) + " o_ConPer(AXT:COND_PER) " + num(paying));
    if (paying) {
        if (GLO.W_VAC > 0) {
            // Any condition other than 1 takes the second rule here, while outside a paying period
            // any condition other than 2 takes the first.
            if (COND_PER == 1) {
                CONCOND_1_VAC();
            } else {
                CONCOND_2_VAC();
            }
        } else {
            CONCOND_SINVAC();
        }
    } else {
        if (debugging())
            debug(" RestVac " + TBC.RESTVAC.str() + " GLO:W_VAC " + num(GLO.W_VAC) +
                  " glo:F_Reg_R " + trace_date(GLO.F_REG_R) + " GLO:F_F " + trace_date(GLO.F_F) +
                  " AXT:COND_PER " + num(COND_PER));
        // Without "IP" in RESTVAC nothing is paid or cut for the vacation; the association review
        // below still runs.
        if (!up_is(TBC.RESTVAC.str(), "IP")) {
            SALIRPORVAC = 1;
        } else if (COND_PER == 2) {
            SINCOND_2();
        } else {
            SINCOND_1();
        }
        prime_association();
    }
    if (debugging())
        debug(" GLO:w_Vac " + num(GLO.W_VAC) + " AXT:COND_PER " + num(COND_PER) + " SALIRPORVAC# " +
              num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
}

void Lq003::CONCOND_1_VAC() {
    // A reference, so each assignment to W changes the global line value at once.
    double& W = GLO.W_VLR_LIQ;
    if (debugging())
        debug(" INICIA CONCOND_1_VAC CON CONDICIONADOR 1 EN VACACIONES GLO:W_VAC " +
              num(GLO.W_VAC) + " GLO:F_REG_R " + trace_date(GLO.F_REG_R) + " GLO:w_vlr_liq " +
              num(W));
    if (GLO.W_VAC == 1 || GLO.W_VAC == 3) {
        // A return after the period's end pays zero and leaves SALIRPORVAC as it was.
        if (GLO.F_REG_R > GLO.F_FINAL) {
            W = 0;
            return;
        }
        // From the return to the month's end.
        F_INI_CAL = GLO.F_REG_R;
        F_FIN_CAL = GLO.F_F;
        BUSCARDIASLAB();
        W = W / 30 * LOC_DIASLAB;
        SALIRPORVAC = 2;
        return;
    }
    // The count runs past F_F up to the eve of the return, so it can exceed 30: 1 July to 15
    // August is 45 commercial days, and 300000 becomes 450000. A vacation ending by F_F keeps the
    // whole value.
    if (F_REG_R - 1 > GLO.F_F) {
        F_INI_CAL = GLO.F_I;
        F_FIN_CAL = GLO.F_REG_R - 1;
        BUSCARDIASLAB();
        W = W / 30 * LOC_DIASLAB;
    }
    SALIRPORVAC = 2;
    if (debugging())
        debug(" FIN CONCOND_1_VAC CON CONDICIONADOR 1 EN VACACIONES SALIRPORVAC# " +
              num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(W));
}

void Lq003::CONCOND_2_VAC() {
    double& W = GLO.W_VLR_LIQ;
    if (debugging())
        debug(" INICIA CONCOND_2_VAC CON CONDICIONADOR 2 EN VACACIONES GLO:W_VAC " +
              num(GLO.W_VAC) + " GLO:F_REG_R " + trace_date(GLO.F_REG_R) + " GLO:w_vlr_liq " +
              num(W));
    const std::uint8_t state = GLO.W_VAC;
    if (state == 3) {
        // State 3 is prorated just when the return falls within the period; otherwise W and
        // SALIRPORVAC stay as they are.
        if (F_REG_R - 1 < GLO.F_F) {
            SALIRPORVAC = 2;
            if (up_is(TBC.TIPCLD.str(), "C")) {
                F_FIN_CAL = GLO.F_F;
                FEBRERO();
                // commercial_days leaves February at its real length, so sumdiasfEB is added
                // separately; FEBRERO has to run first.
                LOC_DIASLAB = commercial_days(GLO.F_REG_R, GLO.F_F) + sumdiasfEB;
            } else {
                // Both ends count, hence the + 1: the 16th to the 31st gives 16 days.
                LOC_DIASLAB = static_cast<std::int32_t>(GLO.F_F - GLO.F_REG_R + 1);
            }
            // A count of zero or less leaves the value whole rather than clearing it.
            if (LOC_DIASLAB > 0) W = W / 30 * LOC_DIASLAB;
        }
    } else if (state == 9) {
        // walk_ranges does the payment itself, dividing W by the 30 passed here, so no proration
        // follows.
        walk_ranges(1, true, 30);
    } else if (state == 2) {
        if (F_REG_R - 1 > GLO.F_F) {
            F_INI_CAL = GLO.F_I;
            F_FIN_CAL = GLO.F_REG_R - 1;
            BUSCARDIASLAB();
            W = W / 30 * LOC_DIASLAB;
        }
        SALIRPORVAC = 2;
    } else if (state == 1) {
        SALIRPORVAC = 1;
    }
    if (debugging())
        debug(" FIN CONCOND_2_VAC CON CONDICIONADOR 2 EN VACACIONES SALIRPORVAC# " +
              num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(W));
}

// Pays the whole value unless a vacation return, a joining date or a contract end narrows the
// range; CONTINUAPROPOR records that one did.
void Lq003::CONCOND_SINVAC() {
    SALIRPORVAC = 2;
    CONTINUAPROPOR = 0;
    F_INI_CAL = GLO.F_I;
    F_FIN_CAL = GLO.F_FINAL;
    // Runs after F_INI_CAL is set because it compares the return with that start and may move it
    // forward.
    REVISA_QVAC2();
    if (EMP.F_ANTIGUEDAD > GLO.F_INICIAL) {
        F_INI_CAL = EMP.F_ANTIGUEDAD;
        CONTINUAPROPOR = 1;
    }
    // Both period limits are included; a blank or outside date leaves the range ending at F_FINAL.
    if (EMP.F_VCMT_CONTR != rt::Date{} && EMP.F_VCMT_CONTR >= GLO.F_INICIAL &&
        EMP.F_VCMT_CONTR <= GLO.F_FINAL) {
        F_FIN_CAL = EMP.F_VCMT_CONTR;
        CONTINUAPROPOR = 1;
    }
    if (debugging())
        debug(" EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) + " EMP:F_VCMT_CONTR " +
              trace_date(EMP.F_VCMT_CONTR) + " LOC:F_INI_CAL " + trace_date(F_INI_CAL) +
              " LOC:F_FIN_CAL " + trace_date(F_FIN_CAL) + " CONTINUAPROPOR# " +
              num(CONTINUAPROPOR));
    if (CONTINUAPROPOR != 1) return;
    BUSCARDIASLAB();
    // Joining on the 11th of a 30-day month leaves 20 days: 300000 / 30 * 20 = 200000.
    GLO.W_VLR_LIQ = GLO.W_VLR_LIQ / 30 * LOC_DIASLAB;
}

void Lq003::REVISA_QVAC2() {
    const rt::Queue<Qvac2Entry>& q = RUVAK::MOD.QVAC2;
    if (debugging())
        debug(" INICIA REVISA_QVAC2 GLO:W_VAC " + num(GLO.W_VAC) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ) + " RECORDS(QVAC2) " + num(static_cast<double>(q.records())));
    if (q.records() == 0) return;
    // The employee being computed, not whoever the last vacation row read belongs to.
    const std::string employee = EMP.EMPLEADO.clip();
    for (const Qvac2Entry& e : q.entries()) {
        if (e.EMPLEADO_.clip() != employee) continue;
        if (debugging())
            debug(" ANTES QVAC2:F_REG_R_ " + trace_date(e.F_REG_R_) + " LOC:F_INI_CAL " +
                  trace_date(F_INI_CAL));
        // The start only moves forward; an earlier return changes nothing.
        if (e.F_REG_R_ > F_INI_CAL) {
            F_INI_CAL = e.F_REG_R_;
            CONTINUAPROPOR = 1;
        }
        if (debugging())
            debug(" DESPUES QVAC2:F_REG_R_ " + trace_date(e.F_REG_R_) + " LOC:F_INI_CAL " +
                  trace_date(F_INI_CAL) + " CONTINUAPROPOR# " + num(CONTINUAPROPOR));
        // The employee's first row decides, whether or not it moved the start, so the result
        // depends on the queue's order.
        return;
    }
    if (debugging())
        debug(" NO ENCONTRO REGISTRO EN QVAC2 RECORDS(QVAC2) " +
              num(static_cast<double>(q.records())));
}

void Lq003::SINCOND_1() {
    double& W = GLO.W_VLR_LIQ;
    if (debugging())
        debug(" INICIA SINCOND_1 POR CONDICIONADOR 1 GLO:W_VAC " + num(GLO.W_VAC) +
              " AXT:COND_PER " + num(COND_PER) + " GLO:w_vlr_liq " + num(W));
    if ((GLO.W_VAC == 9 || GLO.W_VAC == 2) && COND_PER == 1 && GLO.F_REG_R > GLO.F_F) {
        F_INI_CAL = GLO.F_I;
        F_FIN_CAL = GLO.F_REG_R - 1;
        BUSCARDIASLAB();
        // Only days beyond the first 30 are paid: 1 July to 10 August is 40 commercial days, so 10
        // remain and 300000 pays 100000. With 30 or fewer the value is zero.
        DIASLABAD = LOC_DIASLAB - 30;
        W = DIASLABAD <= 0 ? 0 : W / 30 * DIASLABAD;
        SALIRPORVAC = 2;
    } else {
        SALIRPORVAC = 1;
    }
    if (debugging())
        debug(" FIN SINCOND_1 SALIRPORVAC# " + num(SALIRPORVAC) + " GLO:w_vlr_liq " + num(W));
}

void Lq003::SINCOND_2() {
    if (debugging())
        debug(" INICIA SINCOND_2 POR CONDICIONADOR 2 GLO:W_VAC " + num(GLO.W_VAC) +
              " AXT:COND_PER " + num(COND_PER) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
    if (GLO.W_VAC == 2) {
        REV_VAC_SAL_COND2_30();
    } else if (GLO.W_VAC == 9) {
        // Unlike the paying-period walk, this uses mode 2 and does not ask for the count to be
        // reset.
        walk_ranges(2, false, 30);
    } else {
        SALIRPORVAC = 1;
    }
    if (debugging())
        debug(" FIN SINCOND_2 SALIRPORVAC# " + num(SALIRPORVAC) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ));
}

void Lq003::REV_VAC_SAL_COND2_30() {
    F_INI_CAL = GLO.F_I;
    F_FIN_CAL = GLO.F_REG_R - 1;
    BUSCARDIASLAB();
    SALIRPORVAC = 2;
    // Fifteen days is a threshold, not a deduction: 15 days pay nothing, while 16 pay all 16, so
    // 300000 gives 160000.
    GLO.W_VLR_LIQ = LOC_DIASLAB <= 15 ? 0 : GLO.W_VLR_LIQ / 30 * LOC_DIASLAB;
    if (debugging())
        debug(" FIN REV_VAC_SAL_COND2_30 DIASLAB# " + num(LOC_DIASLAB) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ));
}

}  // namespace reported_values
