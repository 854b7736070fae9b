// Whether the employee's vacation keeps the basic salary from being paid in the period:
// a whole period on vacation is paid only for February's missing days, reported
// novelties or the run's "pay during vacation" switch; a leave or a return is paid unless
// the vacation was already paid through the grouping "AgrVac", which then also stops the
// restriction step for the employee's later concepts.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

// Gives its answer in SALIRPORVAC: 1 means the basic salary is not paid. The flag is not cleared
// on entry; only February's days under code 2 put it back to 0, so the other paths that pay leave
// it as it was.
void Lq001::VERVACACIONES() {
    read_param(TBC.VACPAR, "VacPar");
    if (debugging())
        debug(" VERVACACIONES GLO:W_VAC " + rt::num_text(GLO.W_VAC) + " GLO:F_Sal_R " +
              trace_date(GLO.F_SAL_R) + " GLO:F_Reg_R " + trace_date(GLO.F_REG_R) +
              " GLO:F_Inicial " + trace_date(GLO.F_INICIAL) + " GLO:F_Final " +
              trace_date(GLO.F_FINAL) + " GLO:CPagPerVAC " + RUVAK::MOD.CPAGPERVAC.str() +
              " GLO:VerificaVac " + RUVAK::MOD.VERIFICAVAC.str() + " GLO:TIPOPERIODO " +
              RUVAK::MOD.TIPOPERIODO.str());
    // This reads RESPNOVREPR and serves code 1; code 2 asks RESPNOVREP instead. Both also need a
    // W_REP above zero.
    const bool reported_paid = TBC.RESPNOVREPR.clip() == "S" && W_REP > 0;
    const std::string verify = up(RUVAK::MOD.VERIFICAVAC.str());
    switch (GLO.W_VAC) {
        case 1:
            // The whole period on vacation.
            sumHORAS = 0;
            // sumHORAS is cleared first because REVFEBRERO_PORVAC runs only with both switches on;
            // otherwise hours from an earlier check would let the concept through.
            if (TBC.VACPAR.clip() == "S" && GLO.BAS_PEN_V.clip() == "S") REVFEBRERO_PORVAC();
            if (debugging()) debug(" 1. sumHORAS$ " + rt::num_text(sumHORAS));
            if (sumHORAS > 0) return;
            if (reported_paid || up(RUVAK::MOD.CPAGPERVAC.str()) == "S") return;
            SALIRPORVAC = 1;
            return;
        case 4:
            if (GLO.F_SAL_R <= GLO.F_INICIAL && GLO.F_REG_R > GLO.F_FINAL) {
                REVFEBRERO_PORVAC();
                // With a single range the concept goes on even without February hours; it stops
                // only when there are several.
                if (sumHORAS <= 0 && GLO.GLOQVAC.records() > 1) SALIRPORVAC = 1;
            }
            return;
        case 2:
            // A leave on the first day of the period is not a leave during it: it goes on to the
            // test of the return date below.
            if (GLO.F_SAL_R > GLO.F_INICIAL) {
                // Leaves during the period.
                if (TBC.ANTPERVAC.clip() != "S" && GLO.F_SAL_R > GLO.F_FINAL &&
                    RUVAK::MOD.TIPOPERIODO.clip() == "V") {
                    SALIRPORVAC = 1;
                }
                read_param(TBC.VALIDAAGRVAC, "ValidaAgrVac");
                if (up(TBC.VALIDAAGRVAC.str()) == "S") {
                    // The check takes its window from XFINI and XFFIN, so they must be set before
                    // the call. If the flag was raised just above, the call returns at once.
                    XFINI = GLO.F_I;
                    XFFIN = GLO.F_F;
                    VALIDAR_BAS_VAC();
                }
                return;
            }
            // Back by the period's end, so there are days to pay and the flag is left alone.
            if (GLO.F_REG_R <= GLO.F_FINAL) return;
            // On vacation from before the period until after it.
            if (verify == "S") O_GRABMVTO();
            if (!(W_REP > 0 && up(TBC.RESPNOVREP.str()) == "S")) SALIRPORVAC = 1;
            sumHORAS = 0;
            if (TBC.VACPAR.clip() == "S") REVFEBRERO_PORVAC();
            if (debugging()) debug(" 2. sumHORAS$ " + rt::num_text(sumHORAS));
            // February's days prevail over the stop just set.
            if (sumHORAS > 0) SALIRPORVAC = 0;
            return;
        // ValidaAgrVac decides first: "S" checks the grouping only when the return falls after the
        // period's end. With a value other than "S" or "D" the tests run in order and the first
        // that holds wins; "Salio por 1" stops the concept, while 2, 4 and 5 let it go on.
        case 3: {
            read_param(TBC.VALIDAAGRVAC, "ValidaAgrVac");
            const std::string validate = up(TBC.VALIDAAGRVAC.str());
            if (validate == "S") {
                if (GLO.F_REG_R > GLO.F_FINAL) {
                    XFINI = GLO.F_I;
                    XFFIN = GLO.F_F;
                    VALIDAR_BAS_VAC();
                }
            } else if (validate == "D") {
                VALIDAR_BAS_VAC();
            } else if (GLO.F_REG_R > GLO.F_FINAL) {
                SALIRPORVAC = 1;
                trace_line("Salio por 1");
            } else if (GLO.BAS_PEN_V.clip() == "S") {
                trace_line("Salio por 2");
            } else if (verify != "S" && verify != "I") {
                trace_line("Salio por 4");
            } else if (verify == "S" && up(TBC.PAGACOMPLETO.str()) != "S") {
                trace_line("Salio por 5");
            } else {
                // Reached with VerificaVac at "I", or at "S" together with PAGACOMPLETO "S": the
                // payment is looked for in the period's own dates.
                XFINI = GLO.F_INICIAL;
                XFFIN = GLO.F_FINAL;
                VALIDAR_BAS_VAC();
            }
            return;
        }
        default:
            return;
    }
}

// Looks for a value already paid under AgrVac between XFINI and XFFIN, which the caller sets.
// Without a grouping, or with a total of zero or less, nothing changes.
void Lq001::VALIDAR_BAS_VAC() {
    if (SALIRPORVAC == 1) return;
    read_param(TBC.AGRVAC, "AgrVac");
    if (TBC.AGRVAC.blank()) return;
    if (debugging())
        debug(" IR Validar_bas_vac XFINI$ " + trace_date(XFINI) + " XFFIN$ " + trace_date(XFFIN) +
              " De la agrupacion AgrVac " + TBC.AGRVAC.str());
    // The last argument, 0, asks for the value; AJUSTE_BASICO passes 1 to get hours.
    VLR_VAC = O_SALPRO(TBC.AGRVAC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), XFINI, XFFIN, 0);
    if (debugging()) debug(" VLR_VAC$  " + rt::num_text(VLR_VAC));
    if (VLR_VAC > 0) {
        SALIRPORVAC = 1;
        // The hours are cleared along with the flag, so that none remain for a concept that is not
        // paid.
        GLO.W_HRS = 0;
        RUVAK::MOD.N_RCALL = 1;
    }
}

// Leaves in sumHORAS the hours of the days February lacks to reach 30. It is zeroed first, so each
// early return means no hours.
void Lq001::REVFEBRERO_PORVAC() {
    sumHORAS = 0;
    if (rt::month_of(GLO.F_INICIAL) != 2) return;
    read_param(TBC.REVFEBRERO, "REVfebrero");
    // Only "N" turns the check off; a blank parameter leaves it on.
    if (up(TBC.REVFEBRERO.str()) == "N") return;
    // Only commercial 30-day months owe February's missing days.
    if (up(CALENDARIO.str()) != "C") return;
    const std::int32_t last = O_LASTDAY(GLO.F_INICIAL);
    const rt::Date feb_end = rt::make_date(2, last, rt::year_of(GLO.F_INICIAL));
    if (debugging())
        debug(" FechaFeb$ " + trace_date(feb_end) + " ultimo dia " + rt::num_text(last));
    // The last day of February must lie both in the vacation, return date included, and in the
    // period: a period from the 1st to the 15th gets nothing.
    if (GLO.F_SAL_R <= feb_end && feb_end <= GLO.F_REG_R && GLO.F_INICIAL <= feb_end &&
        feb_end <= GLO.F_FINAL) {
        // At 8 hours a day, a February of 28 days gives (30 - 28) * 8 = 16 hours and one of 29
        // gives 8.
        sumHORAS = (30 - last) * TNM.HRS_DIA;
    }
    if (debugging()) debug(" sumHORAS$ " + rt::num_text(sumHORAS));
}

}  // namespace basic_salary
