// The pension solidarity fund of a slice: its solidarity and subsistence parts on the base
// rounded to thousands (or units), from the percentages of the rate's table row, and the part
// of the contribution above the kept percentage posted under the subsistence concept.
#include <string>

#include "data/globals.h"
#include "data/tables/tim.h"
#include "payroll/policies/contribution/lq67s.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

namespace {

std::string up_lq67s_fund(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_fund(double v) {
    return rt::num_text(v);
}

// Hands out the live buffer entry, so assigning CONCEPTO through it changes the concept that the
// posting below works with.
TabCEntry& entry_lq67s_fund() {
    return GLO.TAB_C.buffer;
}

// Rounds to the step with an exact half going down.
double round_half_down(double v, double step) {
    // The tiny subtraction pushes an exact half under the midpoint: 2,500 at a step of 1,000
    // becomes 2,499.999999 and gives 2,000, while 2,501 still gives 3,000.
    return rt::round_to(v - 0.000001, step);
}

}  // namespace

// Computes the fund and leaves it in LOC for the caller: the rounded base, both parts, both
// percentages and their sum. It posts nothing and does not touch GLO.W_VLR_LIQ.
void Lq67s::FNDCUENTA() {
    if (debugging())
        debug(" **Inicia FNDCUENTA TBC:Concepto " + entry_lq67s_fund().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_fund(GLO.W_VAC) +
              " TIM:Var_Imp_02 " + num_lq67s_fund(TIM.VAR_IMP_02) + " TIM:Var_Imp_03 " +
              num_lq67s_fund(TIM.VAR_IMP_03));
    // Zeroed before the row is checked, so a row without the fund yields 0. The other LOC results
    // are not cleared and keep their former values in that case.
    LOC.W_VLR_LIQ = 0.0;
    // A row without both fund percentages carries no fund.
    if (!(TIM.VAR_IMP_02 > 0 && TIM.VAR_IMP_03 > 0)) return;
    const std::string rounding = up_lq67s_fund(entry_lq67s_fund().REDONDEO.str());
    const bool own_concept = TBC.MNJFNDCUENTA.clip() == "S";
    if (debugging())
        debug(" TIM:Var_Imp_02 " + num_lq67s_fund(TIM.VAR_IMP_02) + " TIM:Var_Imp_03 " +
              num_lq67s_fund(TIM.VAR_IMP_03) + " BASE SIN REDONDEAR " + num_lq67s_fund(w_Bas_Liq) +
              " MnjFndCuenta " + TBC.MNJFNDCUENTA.clip() + " REDONDEO " + rounding +
              " basetabla$ " + num_lq67s_fund(basetabla) + " RedBase " + TBC.REDBASE.clip());
    // The fund base to thousands, or to units.
    const double base_step = (rounding == "U" || TBC.REDBASE.clip() == "N") ? 1 : 1000;
    // The rounded base goes to LOC.BASE and w_Bas_Liq keeps its exact value. A base of 5,000,400
    // gives 5,000,000 at a step of 1,000.
    LOC.BASE = round_half_down(w_Bas_Liq, base_step);
    if (debugging())
        debug(" LOC:BASE " + num_lq67s_fund(LOC.BASE) + " w_Bas_Liq$ " + num_lq67s_fund(w_Bas_Liq) +
              " TBC:REDONDEO " + rounding + " RedBase " + TBC.REDBASE.clip());
    // Vlr_2 is the scale of the table's percentages: a stored 50 with a Vlr_2 of 100 means 0.5
    // percent, which on 5,000,000 gives 25,000.
    const double solidarity = ratio(TIM.VAR_IMP_02, TBC.VLR_2, "Vlr_2");
    const double subsistence = ratio(TIM.VAR_IMP_03, TBC.VLR_2, "Vlr_2");
    // Parts go to hundreds only with rounding "C" and MnjFndCuenta other than "S"; otherwise they
    // go to units.
    const double part_step = (!own_concept && rounding == "C") ? 100 : 1;
    LOC.CTASOLIDARIDAD = round_half_down(LOC.BASE * solidarity / 100.0, part_step);
    LOC.CTASUBSISTENCIA = round_half_down(LOC.BASE * subsistence / 100.0, part_step);
    LOC.PORCSOLIDARIDAD = solidarity;
    LOC.PORSUBSISTENCIA = subsistence;
    // The total is the sum of the rounded parts, so it agrees with them to the unit. At a step of
    // 100, two parts of 25,040 give 25,000 each and 50,000 together, whereas rounding their sum
    // would give 50,100.
    LOC.W_VLR_LIQ = LOC.CTASOLIDARIDAD + LOC.CTASUBSISTENCIA;
    if (debugging())
        debug(" **BASE REDONDEADA " + num_lq67s_fund(LOC.BASE) + " LOC:CTASOLIDARIDAD " +
              num_lq67s_fund(LOC.CTASOLIDARIDAD) + " LOC:CTASUBSISTENCIA " +
              num_lq67s_fund(LOC.CTASUBSISTENCIA) + " VALOR LIQUIDADO " +
              num_lq67s_fund(LOC.W_VLR_LIQ) + " LOC:PORCSOLIDARIDAD " +
              num_lq67s_fund(LOC.PORCSOLIDARIDAD) + " LOC:PORSUBSISTENCIA " +
              num_lq67s_fund(LOC.PORSUBSISTENCIA));
}

// Splits the contribution in GLO.W_VLR_LIQ in two: the part above the kept percentage is posted
// here under CptSubst, and the remainder goes back in GLO.W_VLR_LIQ under the original concept.
void Lq67s::VERSIAPLICASUBSITENCIA() {
    // Starts each call from the original percentage, because the code below turns this field into
    // a fraction. Without the reset a second call would divide it by 100 again.
    TBC.PORCSUBST = LOC.PORCSUBSTORG;
    if (debugging())
        debug(" --Inicia versiaplicasubsitencia TBC:Concepto " +
              entry_lq67s_fund().CONCEPTO.clip() + " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() +
              " GLO:w_Vac " + num_lq67s_fund(GLO.W_VAC) + " IndFondo " + TBC.INDFONDO.clip() +
              " CptSubst " + TBC.CPTSUBST.clip() + " PorcSubst " + num_lq67s_fund(TBC.PORCSUBST) +
              " TIM:Var_Imp_01 " + num_lq67s_fund(TIM.VAR_IMP_01) + " TBC:Vlr_2 " +
              num_lq67s_fund(TBC.VLR_2) + " Loc:PorcSubstOrg " + num_lq67s_fund(LOC.PORCSUBSTORG));
    if (up_lq67s_fund(TBC.INDFONDO.str()) != "S" || TBC.CPTSUBST.blank() || GLO.W_VLR_LIQ <= 0)
        return;
    LOC.CONCEPTO = entry_lq67s_fund().CONCEPTO.str();
    // The percentage the concept keeps: 1 % unless the concept sets it.
    if (TBC.PORCSUBST <= 0) TBC.PORCSUBST = 1.0;
    // Percent becomes a fraction, 1 to 0.01, to match Porcentajeapl, where a stored 200 with a
    // Vlr_2 of 100 gives 0.02.
    TBC.PORCSUBST /= 100;
    Porcentajeapl = TIM.VAR_IMP_01 / TBC.VLR_2 / 100;
    if (debugging())
        debug(" versiaplicasubsitencia Porcentajeapl$ " + num_lq67s_fund(Porcentajeapl) +
              " TBC:PorcSubst " + num_lq67s_fund(TBC.PORCSUBST));
    if (!(TBC.PORCSUBST < Porcentajeapl)) return;
    // The part above the kept percentage, less what the month already posted of it.
    ValorLiqo = GLO.W_VLR_LIQ;
    // With a base of 5,000,000, rates of 0.02 and 0.01 and 20,000 already posted, the part is
    // 50,000 - 20,000 = 30,000.
    double subsistence = w_Bas_Liq * (Porcentajeapl - TBC.PORCSUBST) - ValorSubsAnt;
    GLO.W_VLR_LIQ = subsistence;
    // The amount and the concept are both swapped before the posting call, and both are set again
    // at the end of the routine.
    entry_lq67s_fund().CONCEPTO = TBC.CPTSUBST.clip();
    if (debugging())
        debug("   inicia Subsistencia Valor Liquidado  " + num_lq67s_fund(GLO.W_VLR_LIQ) +
              " Base Liquidacion " + num_lq67s_fund(w_Bas_Liq) + " Porcentaje subsistencia " +
              num_lq67s_fund(TBC.PORCSUBST) + " GLO:w_vlr_liq " + num_lq67s_fund(GLO.W_VLR_LIQ) +
              " TBC:Concepto " + entry_lq67s_fund().CONCEPTO.clip() + " ValorSubsAnt$ " +
              num_lq67s_fund(ValorSubsAnt) + " ValorLiqo$ " + num_lq67s_fund(ValorLiqo));
    if (GLO.W_VLR_LIQ > 0) {
        LOC.VALORLIQ += GLO.W_VLR_LIQ;
        if (debugging())
            debug(" 3. versiaplicasubsitencia Antes de grabar MLQ GLO:w_vlr_liq " +
                  num_lq67s_fund(GLO.W_VLR_LIQ) + " LOC:VALORLIQ " + num_lq67s_fund(LOC.VALORLIQ));
        O_MVTLIQ_();
        // The earlier amount has now been deducted in full, so it is cleared to keep a later slice
        // from deducting it again.
        ValorSubsAnt = 0.0;
    } else {
        // When earlier postings cover the part, nothing is posted and the local amount goes to 0,
        // so the whole contribution returns to the concept. ValorSubsAnt keeps its value here.
        GLO.W_VLR_LIQ = 0.0;
        subsistence = 0.0;
    }
    // Out of a contribution of 100,000 with 30,000 posted, 70,000 remain for the concept, so the
    // two amounts always add up to ValorLiqo.
    GLO.W_VLR_LIQ = ValorLiqo - subsistence;
    entry_lq67s_fund().CONCEPTO = LOC.CONCEPTO.str();
    if (debugging())
        debug("   versiaplicasubsitencia Valor Liquidado Subsistencia " +
              num_lq67s_fund(subsistence) + " Base Liquidacion " + num_lq67s_fund(w_Bas_Liq) +
              " GLO:w_vlr_liq  " + num_lq67s_fund(GLO.W_VLR_LIQ) + " ValorLiqo$ " +
              num_lq67s_fund(ValorLiqo) + " TBC:Concepto " + entry_lq67s_fund().CONCEPTO.clip());
}

}  // namespace contribution
