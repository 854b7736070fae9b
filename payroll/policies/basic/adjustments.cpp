// The adjustments a basic-salary value goes through just before it is posted: the benefit
// share of an integral salary is taken out; the value is split into the legal minimum
// wage, posted under the basic concept, and the rest, posted under another concept; and
// the value is made proportional to a structure stretch of the period, or to a percentage
// of the monthly salary by salary bracket, floored at the minimum wage.
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

void Lq001::FACTOR_PREST() {
    if (TBC.DESCFACT_PREST.clip() != "S") return;
    Fact_Prest = VSY.PORC_SAL_INT;
    if (EMP.FACT_PREST > 0) Fact_Prest = EMP.FACT_PREST;
    // The hours stay.
    GLO.W_VLR_LIQ = (1 - Fact_Prest / 100) * GLO.W_VLR_LIQ;
    if (debugging())
        debug(" FACTOR_PREST Fact_Prest$ " + rt::num_text(Fact_Prest) + " glo:W_VLR_LIQ " +
              rt::num_text(GLO.W_VLR_LIQ));
}

void Lq001::PAGARSMIN() {
    GRABAR = 1;
    if (up(TBC.PAGARSMIN.str()) != "S" || !(VSY.SAL_MIN_LEGA > 0) || TBC.CPTORMIN.blank()) return;
    // A payroll type without hours per month gives no minimum for the hours: the value is
    // posted whole rather than split against a minimum of 0.
    if (TNM.HORS_POR_MES == 0) {
        trace_line("LQ001 PAGARSMIN TNM:HORS_POR_MES 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " Concepto " + concept_code() + ": sin division al minimo");
        return;
    }
    // The minimum wage for the hours.
    MINIMO = rt::round_to(VSY.SAL_MIN_LEGA / TNM.HORS_POR_MES * GLO.W_HRS_LIQ, 1);
    GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
    if (debugging())
        debug(" tbc:PagarSMin " + TBC.PAGARSMIN.str() + " VSY:SAL_MIN_LEGA " +
              rt::num_text(VSY.SAL_MIN_LEGA) + " tbc:CptoRMin " + TBC.CPTORMIN.str() +
              " LOC:MINIMO " + rt::num_text(MINIMO) + " glo:W_VLR_LIQ " +
              rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ));
    // Not above the minimum: posted whole by the caller.
    if (MINIMO >= GLO.W_VLR_LIQ) return;
    GRABAR = 0;
    RETOSAL = GLO.W_VLR_LIQ - MINIMO;
    GLO.W_VLR_LIQ = MINIMO;
    if (debugging()) debug(" LOC:RETOSAL " + rt::num_text(RETOSAL));
    if (GLO.W_VLR_LIQ <= 0) return;
    // The minimum under the basic concept, with the hours.
    if (GLO.F_FINAL != GLO_F_FINALO) GLO.F_FINAL = GLO_F_FINALO;
    O_MVTLIQ();
    // 8, 9. The rest under the other concept, without hours; the entry names the basic
    // concept again at once.
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTORMIN.str();
    GLO.W_VLR_LIQ = RETOSAL;
    GLO.W_HRS_LIQ = 0;
    if (GLO.W_VLR_LIQ > 0) O_MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
}

void Lq001::PROPORCIONAL() {
    const std::string rule = up(TBC.PROPDTRV.str());
    if (rule == "S") {
        PROPOR_DTRV();
    } else if (rule == "L") {
        PROPOR_PRUVIK();
    }
}

void Lq001::PROPOR_DTRV() {
    if (RUVAK::MOD.INDDTRV == 0) return;
    // The days of the current stretch.
    LOC_DIASLAB = GLO.F_FINAL - GLO.F_INICIAL + 1;
    if (LOC_DIASLAB <= 0) LOC_DIASLAB = 1;
    if (TNM.DIAS_P <= 0) TNM.DIAS_P = 1;
    VALORPROP = GLO.W_VLR_LIQ / TNM.DIAS_P * LOC_DIASLAB;
    HORASPROP = GLO.W_HRS_LIQ / TNM.DIAS_P * LOC_DIASLAB;
    GLO.W_VLR_LIQ = VALORPROP;
    GLO.W_HRS_LIQ = HORASPROP;
    if (debugging())
        debug(" PROPOR_DTRV LOC:DIASLAB " + rt::num_text(LOC_DIASLAB) + " glo:W_VLR_LIQ " +
              rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ));
}

void Lq001::PROPOR_PRUVIK() {
    read_param(TBC.TABLAPORC, "TablaPorc");
    read_param(TBC.AJUSTMIN, "AjustMin");
    if (debugging())
        debug(" Inicia PROPOR_PRUVIK AjustMin " + TBC.AJUSTMIN.str() + " Tbc:TablaPorc " +
              TBC.TABLAPORC.str());
    if (TBC.TABLAPORC.blank()) return;
    // The monthly salary.
    SalMes = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
    wBaseT = SalMes;
    // Its bracket's percentage; none found: 0.
    w_TImp = O_TABIMP(TBC.TABLAPORC.str(), wBaseT);
    wBaseT = w_TImp != 0 ? TIM.VAR_IMP_01 / 100 : 0;
    SalMesProp = SalMes * wBaseT;
    AJUSTMIN();
    xw_SalH_Act = divide(SalMesProp, TNM.HORS_POR_MES * GLO.HSLFCT,
                         "PROPOR_PRUVIK TNM:HORS_POR_MES x GLO:HSLFCT");
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * xw_SalH_Act;
    if (debugging())
        debug(" PROPOR_PRUVIK SalMes$ " + rt::num_text(SalMes) + " wBaseT$ " +
              rt::num_text(wBaseT) + " SalMesProp$ " + rt::num_text(SalMesProp) + " xw_SalH_Act$ " +
              rt::num_text(xw_SalH_Act) + " glo:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
}

void Lq001::AJUSTMIN() {
    if (TBC.AJUSTMIN.clip() != "S") return;
    // A year without a minimum wage reads -1 and is not applied.
    SalMin = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SALARIOS"));
    if (SalMin > 0 && SalMin > SalMesProp) {
        SalMesProp = SalMin;
        if (debugging())
            debug(" AJUSTE AL SalMesProp$ " + rt::num_text(SalMesProp) + " CON SalMin$ " +
                  rt::num_text(SalMin));
    }
}

}  // namespace basic_salary
