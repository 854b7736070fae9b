// The contribution from a rate table whose bands are in minimum wages: the grouping's base
// of the period (and, in the period that closes the month, what the month paid before),
// projected by hours for periods shorter than a month, capped at a number of minimum
// wages, floored at the minimum wage when asked, and rounded to whole pesos.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/shared.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

// Computes a concept's value for the employee in EMP and leaves it in GLO.W_VLR_LIQ, which run()
// posts when positive. LIQUIDAR does the work in one pass: settings, hours, the month's earlier
// amounts, projection, cap, floor, band search and rate. Two bases travel together: w_Base_T is
// the monthly figure that finds the band, and w_Bas_Liq the one the rate is charged on. The steps
// change both in turn, so their order matters. The working fields rely on starting at zero in a
// new object.
struct Lq081 {
    // Settings of the concept.
    std::string AGRUP_CPT_AC, AGRUP_CPT_BA, AGRUP_CPT_BH, CAMPO_2, PM1PS1, PM1PS2, PM1PS3, PM1PS4,
        RESTVAC, BUSCAMES;
    std::uint8_t N_CON_PER = 0, N_VAR_SYS = 0, DEBUG = 0;
    std::int32_t VLR_1 = 0, VLR_2 = 0;
    double TOPEMAX = 0;
    // Working values, named as the trace lines name them.
    double w_Base_V = 0, w_Vlr = 0, w_Base_T = 0, w_Bas_Liq = 0, wTopMax = 0, w_Bas_tAB = 0;
    // wHrsMes holds the hours that w_Base_T covers: the period's, or the month's so far once
    // FinMes is 1. It divides in the projection and multiplies when the cap or the minimum wage is
    // prorated.
    long long wHrsMes = 0, SlrMinPrd = 0;
    int FinMes = 0, VrfTop = 0;
    std::uint8_t w_TImp = 0;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }
    // A trace line naming the policy, the employee and the concept, written whatever the
    // debug switch says: the set-up lacks a divisor the computation needs.
    static void missing_divisor(const std::string& what) {
        trace_line(" LQ081 Empleado " + EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip() +
                   " " + what);
    }

    // Reported novelties replace the computation. The result is a net of earlier payments, so it
    // can be negative, and then nothing is posted.
    void run() {
        GLO.W_VLR_LIQ = 0;
        if (policy::take_reported_values() == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    // Accumulated amount of a grouping from the start of the month to the start of this period.
    // The callers pass kind 0 for values and 1 for hours.
    double month_before(const std::string& grouping, std::uint8_t kind) const {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        GLO.F_I, GLO.F_INICIAL, kind);
    }
    // Like month_before, but the range runs to the end of the month and kind is fixed at 0, so it
    // serves values only.
    double whole_month(const std::string& grouping) const {
        return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        GLO.F_I, GLO.F_F, 0);
    }

    // On entry GLO.W_VLR_LIQ is 0 or a pending value, and later steps adjust it rather than assign
    // it. An early return leaves it untouched for run() to post.
    void LIQUIDAR() {
        if (!contribution::affiliated()) return;
        N_CON_PER = contribution::byte("N_Con_Per");
        DEBUG = contribution::byte("Debug");
        RESTVAC = policy::variable("RestVac").substr(0, 1);
        if (!contribution::pay_condition(N_CON_PER, RESTVAC)) {
            trace("No Liquidado por Condicionador " + rt::num_text(N_CON_PER));
            return;
        }
        PM1PS4 = policy::switch_value("Pm1Ps4").substr(0, 1);
        // With "H" the hours come from a grouping instead of the payroll type's days. Without that
        // grouping the concept is not computed, and the message is written even with debug off.
        if (PM1PS4 == "H") {
            AGRUP_CPT_BH = policy::variable("Agrup_Cpt_BH").substr(0, 4);
            if (AGRUP_CPT_BH.empty()) {
                trace_line("Se requiere agrupacion de horas en BLH");
                return;
            }
        }
        AGRUP_CPT_BA = policy::variable("Agrup_Cpt_BA").substr(0, 4);
        w_Base_V = O_BASELQ(AGRUP_CPT_BA, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        trace("Base " + rt::num_text(w_Base_V) + " TBC:Agrup_CPT_BA " + AGRUP_CPT_BA);
        // Leaves before earlier payments are subtracted, so a period without a base of its own
        // settles nothing for the month.
        if (w_Base_V <= 0) return;
        AGRUP_CPT_AC = policy::variable("Agrup_Cpt_AC").substr(0, 4);
        CAMPO_2 = policy::variable("Campo_2").substr(0, 4);
        N_VAR_SYS = contribution::byte("N_Var_Sys");
        PM1PS1 = policy::switch_value("Pm1Ps1").substr(0, 1);
        PM1PS2 = policy::switch_value("Pm1Ps2").substr(0, 1);
        PM1PS3 = policy::switch_value("Pm1Ps3").substr(0, 1);
        VLR_1 = contribution::whole("Vlr_1");
        VLR_2 = contribution::whole("Vlr_2");
        TOPEMAX = policy::number("TopeMax");

        // Hours of this period alone; example without "H": 15 days of 8 hours give 120. The
        // closing period widens them to the month below.
        if (PM1PS4 == "H")
            wHrsMes = rt::to_whole(O_BASELQ(AGRUP_CPT_BH, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU));
        else
            wHrsMes = rt::to_whole(TNM.DIAS_P * TNM.HRS_DIA);
        trace(" PrdAct " + rt::num_text(GLO.PRDACT) + " PrdMes " + rt::num_text(GLO.PRDMES) +
              " F_I " + trace_date(GLO.F_I) + " F_F " + trace_date(GLO.F_F) + " wHrsMes# " +
              rt::num_text(wHrsMes));

        // The period closes the month when it ends on F_F. With "T" in Pm1Ps3, any period after
        // the first is also treated as closing, so each one settles the month so far.
        VrfTop = (GLO.F_F == GLO.F_FINAL || (PM1PS3 == "T" && GLO.PRDACT > 1)) ? 1 : 0;
        if (VrfTop) {
            FinMes = 1;
            // Example: the second period of 15 days at 8 hours gives 15 * 2 * 8 = 240 hours. With
            // "H" the period's hours are kept here, and the earlier ones are added from the
            // grouping below.
            if (PM1PS4 != "H") wHrsMes = rt::to_whole(TNM.DIAS_P * GLO.PRDACT * TNM.HRS_DIA);
        }
        trace(" VrfTop# " + rt::num_text(VrfTop) + " FinMes# " + rt::num_text(FinMes));
        w_Vlr = 0;
        if (FinMes == 1) {
            if (PM1PS4 == "H")
                wHrsMes =
                    rt::to_whole(static_cast<double>(wHrsMes) + month_before(AGRUP_CPT_BH, 1));
            // Base and payments must cover the same stretch: the rate is charged on the whole
            // base, and what was already paid for it is subtracted. Example: 40,000 paid before
            // and 100,000 due for the month leave 60,000.
            w_Vlr = month_before(AGRUP_CPT_BA, 0);
            GLO.W_VLR_LIQ -= month_before(AGRUP_CPT_AC, 0);
            trace(" wHrsMes# " + rt::num_text(wHrsMes) + " w_Vlr$ " + rt::num_text(w_Vlr) +
                  " W_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ));
        } else {
            BUSCAMES = policy::switch_value("BuscaMes");
            // A period that does not close the month stands alone unless BuscaMes is "S"; then
            // base and payments recorded anywhere in the month are brought in.
            if (BUSCAMES == "S") {
                AGRUP_CPT_AC = policy::variable("Agrup_Cpt_AC").substr(0, 4);
                w_Vlr = whole_month(AGRUP_CPT_BA);
                trace("Base Anterior TBC:Agrup_CPT_BA " + rt::num_text(w_Vlr));
                GLO.W_VLR_LIQ -= whole_month(AGRUP_CPT_AC);
                trace("Pagos Anterior TBC:Agrup_CPT_AC " + rt::num_text(GLO.W_VLR_LIQ));
            }
        }

        w_Base_T = w_Base_V + w_Vlr;
        trace(" w_Base_T$ " + rt::num_text(w_Base_T) + " w_Vlr$ " + rt::num_text(w_Vlr) +
              " w_Base_V$ " + rt::num_text(w_Base_V));
        if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
            // With VLR_1 at 30, an integral salary of 10,000,000 counts as 7,000,000.
            w_Base_T = w_Base_T * (1 - VLR_1 / 100.0);
            trace(" salario integral w_Base_T$ " + rt::num_text(w_Base_T) + " Vlr_1 " +
                  rt::num_text(VLR_1));
        }
        // Copied before the projection, so the rate is charged on the real base and not on the
        // projected one.
        w_Bas_Liq = w_Base_T;
        trace(" w_Base_T$ " + rt::num_text(w_Base_T) + " w_Bas_Liq$ " + rt::num_text(w_Bas_Liq) +
              " Pm1Ps1 " + PM1PS1 + " TNM:Dias_P " + rt::num_text(TNM.DIAS_P) + " wHrsMes# " +
              rt::num_text(wHrsMes) + " H_P_Mes " + rt::num_text(TNM.HORS_POR_MES));

        // A payroll type of 30 days or more is already monthly and is not projected, whatever the
        // switch says.
        const bool projects = PM1PS1 == "P" && TNM.DIAS_P < 30;
        if (projects) {
            if (wHrsMes > 0)
                w_Base_T = w_Base_T / static_cast<double>(wHrsMes) * TNM.HORS_POR_MES;
            else
                missing_divisor("sin horas del mes: base sin proyectar");
        }

        if (N_VAR_SYS > 0 && LEERVRBSYS(N_VAR_SYS) > 0) {
            trace(" w_Base_T$ " + rt::num_text(w_Base_T) + " Tope " +
                  rt::num_text(LEERVRBSYS(N_VAR_SYS)));
            wTopMax = LEERVRBSYS(N_VAR_SYS) * VSY.SAL_MIN_LEGA;
            trace(" wTopMax$ " + rt::num_text(wTopMax) + " TBC:N_Var_Sys " +
                  rt::num_text(N_VAR_SYS) + " VSY:Sal_Min_Lega " + rt::num_text(VSY.SAL_MIN_LEGA));
            trace(" Nuevo wTopMax$ " + rt::num_text(wTopMax) + " TopeMax " + rt::num_text(TOPEMAX));
            // TopeMax is an amount, not a number of minimum wages: it replaces the product. It
            // counts only inside this block, when the system variable is positive.
            if (TOPEMAX > 0) wTopMax = TOPEMAX;
            trace(" w_Base_T$ " + rt::num_text(w_Base_T) + " wTopMax$ " + rt::num_text(wTopMax) +
                  " TBC:Pm1Ps1 " + PM1PS1 + " TNM:Dias_P " + rt::num_text(TNM.DIAS_P));
            // Both bases take the cap, but under projection the charged one is scaled back to the
            // hours covered. Example: a cap of 25,000,000, 240 hours per month and 120 covered
            // leave w_Base_T at 25,000,000 and w_Bas_Liq at 12,500,000.
            if (wTopMax < w_Base_T) {
                w_Bas_Liq = wTopMax;
                w_Base_T = wTopMax;
                if (projects && TNM.HORS_POR_MES > 0)
                    w_Bas_Liq = w_Bas_Liq / TNM.HORS_POR_MES * static_cast<double>(wHrsMes);
            }
        }
        trace(" **w_Base_T$ " + rt::num_text(w_Base_T) + " Pm1Ps2 " + PM1PS2 +
              " VSY:Sal_Min_Lega " + rt::num_text(VSY.SAL_MIN_LEGA));

        if (PM1PS2 == "M") {
            // The minimum wage for the hours covered: 1,200,000 over 240 hours gives 600,000 for
            // 120. Without monthly hours it is 0.
            SlrMinPrd = TNM.HORS_POR_MES > 0 ? rt::to_whole(VSY.SAL_MIN_LEGA / TNM.HORS_POR_MES *
                                                            static_cast<double>(wHrsMes))
                                             : 0;
            // Each base has its own floor: the full minimum wage for the band search, the prorated
            // one for the charge. Coming after the cap, the floor prevails over a lower cap.
            if (VSY.SAL_MIN_LEGA > w_Base_T) w_Base_T = VSY.SAL_MIN_LEGA;
            if (static_cast<double>(SlrMinPrd) > w_Bas_Liq)
                w_Bas_Liq = static_cast<double>(SlrMinPrd);
        }

        // The bands are in minimum wages: without the year's minimum no band can be found.
        if (VSY.SAL_MIN_LEGA > 0) {
            // Example: a base of 2,500,000 with a minimum wage of 1,000,000 searches the table
            // with 2.5.
            w_Bas_tAB = w_Base_T / VSY.SAL_MIN_LEGA;
        } else {
            w_Bas_tAB = 0;
            missing_divisor("sin salario minimo del ano: no se busca en la tabla");
        }
        trace(" --w_Base_T$ " + rt::num_text(w_Base_T) + " TBC:Tabla " + TBC.TABLA.str() +
              " SlrMinPrd# " + rt::num_text(SlrMinPrd) + " w_Base_T$ " + rt::num_text(w_Base_T) +
              " w_Bas_tAB$ " + rt::num_text(w_Bas_tAB));
        w_TImp = VSY.SAL_MIN_LEGA > 0 ? O_TABIMP(TBC.TABLA.str(), w_Bas_tAB) : 0;
        trace(" --w_Base_T$ " + rt::num_text(w_Base_T) + " GLO:w_Vlr_Liq " +
              rt::num_text(GLO.W_VLR_LIQ) + " w_TImp# " + rt::num_text(w_TImp) +
              " TIM:Var_Imp_01 " + rt::num_text(TIM.VAR_IMP_01) + " TBC:Vlr_2 " +
              rt::num_text(VLR_2));

        // Without a band the block still runs when earlier payments or a pending value left an
        // amount, so that amount is rounded and reaches the refund step.
        if (GLO.W_VLR_LIQ != 0 || w_TImp > 0) {
            if (VLR_2 <= 0) VLR_2 = 100;
            trace(" --w_TImp# " + rt::num_text(w_TImp) + " GLO:w_Vlr_Liq " +
                  rt::num_text(GLO.W_VLR_LIQ) + " w_Bas_Liq$ " + rt::num_text(w_Bas_Liq) +
                  " TIM:Var_Imp_01 " + rt::num_text(TIM.VAR_IMP_01) + " TBC:Vlr_2 " +
                  rt::num_text(VLR_2));
            // TIM's rate enters the result only when the search reported a band.
            if (w_TImp) {
                GLO.W_VLR_LIQ += TIM.VAR_IMP_01 / VLR_2 * w_Bas_Liq / 100;
                trace(" w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ) + " w_Bas_Liq$ " +
                      rt::num_text(w_Bas_Liq) + " por " +
                      rt::num_text(TIM.VAR_IMP_01 / VLR_2 / 100));
            }
            // Rounded once, after the earlier payments are netted, so the posted figure is whole
            // even if those payments were not.
            GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
            contribution::refund(CAMPO_2);
        }
    }
};

}  // namespace

// The new object puts FinMes, w_Vlr and SlrMinPrd back at 0; LIQUIDAR sets FinMes only to 1 and
// never clears it.
void LQ081() {
    Lq081{}.run();
}
