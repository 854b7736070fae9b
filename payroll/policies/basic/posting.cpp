// Posting the basic salary: the pending reported values join the computed ones, hours
// above a cap may go to an additional concept at an average rate, and the concept is
// recorded with the monthly salary as its base; then the lost rest days, each under its
// own concept. Every line goes through the same last step (O_MVTLIQ_).
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

void Lq001::FINCPTBAS() {
    GLO.W_VLR_LIQ += GLO.W_VLR_P;
    GLO.W_HRS_LIQ += GLO.W_HRS_P;
    // Nothing to pay.
    if (GLO.W_VLR_LIQ <= 0) {
        trace_line("Basico No Generado por Valor NO Liquidado Para " + EMP.EMPLEADO.str() +
                   " Concepto " + concept_code() + " EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " GLO:W_VLR_P " + rt::num_text(GLO.W_VLR_P));
        return;
    }
    OTROCPT();
    GLO.HORAS_BAS = GLO.W_HRS_LIQ;
    if (GLO.W_HRS_LIQ > 0 || AJUSTEPESO != 0) {
        if (GLO.F_FINAL != GLO_F_FINALO) GLO.F_FINAL = GLO_F_FINALO;
        GLO.MLQBASE = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
        O_MVTLIQ_();
        return;
    }
    trace_line("Basico No Generado por Horas NO Liquidadas Para " + EMP.EMPLEADO.str() +
               " Concepto " + concept_code());
}

void Lq001::OTROCPT() {
    if (TBC.CPTOADIC.blank()) return;
    read_param(TBC.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    if (TBC.AGRUP_CPT_AC.blank()) return;
    HrsAgrAC = O_BASELQ(TBC.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    if (HrsAgrAC <= 0) return;
    read_param(TBC.TOPE, "Tope");
    if (TBC.TOPE <= 0) TBC.TOPE = 4;
    read_param(TBC.HRSLIQ, "HrsLiq");
    if (TBC.HRSLIQ <= 0) TBC.HRSLIQ = 8;
    if (HrsAgrAC <= TBC.TOPE) return;
    read_param(TBC.CPTOPAGO, "Agrup_PromHrs");
    read_param(TBC.CPTOPAGOANT, "Agrup_PromVlr");
    if (TBC.CPTOPAGO.blank() || TBC.CPTOPAGOANT.blank()) return;
    HrsProm = O_BASELQ(TBC.CPTOPAGO.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU) + GLO.W_HRS_LIQ;
    VlrProm = O_BASELQ(TBC.CPTOPAGOANT.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU) + GLO.W_VLR_LIQ;
    if (HrsProm <= 0 || VlrProm <= 0) return;
    Promedio = VlrProm / HrsProm;
    W_vlr = Promedio * TBC.HRSLIQ;
    if (debugging())
        debug(" Valor liquidado " + rt::num_text(GLO.W_VLR_LIQ) + " Horas liquidadas " +
              rt::num_text(GLO.W_HRS_LIQ) + " CptoAdic " + TBC.CPTOADIC.str() + " Agrup_Cpt_AC " +
              TBC.AGRUP_CPT_AC.str() + " Tope " + rt::num_text(TBC.TOPE) + " HrsLiq " +
              rt::num_text(TBC.HRSLIQ) + " Horas Promedio " + rt::num_text(HrsProm) +
              " Valor Promedio " + rt::num_text(VlrProm) + " Promedio " + rt::num_text(Promedio) +
              " Valor a liquidar " + rt::num_text(W_vlr));
    if (W_vlr <= 0) return;
    // The additional concept, recorded directly.
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLOW_VLR_LIQ = GLO.W_VLR_LIQ;
    GLOW_HRS_LIQ = GLO.W_HRS_LIQ;
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTOADIC.str();
    GLO.W_VLR_LIQ = W_vlr;
    GLO.W_HRS_LIQ = TBC.HRSLIQ;
    O_MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
    // The basic concept keeps the rest at its own rate; a basic value without hours has
    // no rate, and then nothing is taken off it.
    if (GLOW_HRS_LIQ == 0) {
        trace_line("LQ001 OTROCPT GLOW_HRS_LIQ 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " Concepto " + concept_code() + ": valor por hora del basico 0");
    }
    W_vlr = rt::safe_divide(GLOW_VLR_LIQ, GLOW_HRS_LIQ) * TBC.HRSLIQ;
    GLO.W_VLR_LIQ = GLOW_VLR_LIQ - W_vlr;
    GLO.W_HRS_LIQ = GLOW_HRS_LIQ - TBC.HRSLIQ;
    if (GLO.W_VLR_LIQ <= 0) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
    }
    if (debugging())
        debug(" Base Pago GLOw_vlr_liq " + rt::num_text(GLOW_VLR_LIQ) + " GLOw_Hrs_liq " +
              rt::num_text(GLOW_HRS_LIQ) + " glo:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ) +
              " GLO:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ));
}

void Lq001::GENERADIASPERDIDOS() {
    if (QDIASD.records() == 0) return;
    const std::string own = GLO.TAB_C.buffer.CONCEPTO.str();
    for (long i = 1; i <= QDIASD.records(); ++i) {
        QDIASD.get(i);
        if (QDIASD.buffer.CPT.blank()) continue;
        GLO.TAB_C.buffer.CONCEPTO = QDIASD.buffer.CPT.str();
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = QDIASD.buffer.HORAS;
        if (GLO.F_FINAL != GLO_F_FINALO) GLO.F_FINAL = GLO_F_FINALO;
        O_MVTLIQ_();
    }
    GLO.TAB_C.buffer.CONCEPTO = own;
    QDIASD.free();
}

void Lq001::O_MVTLIQ_() {
    FACTOR_PREST();
    PAGARSMIN();
    PROPORCIONAL();
    if (GRABAR == 0) return;
    if (GLO.F_FINAL != GLO_F_FINALO) GLO.F_FINAL = GLO_F_FINALO;
    O_MVTLIQ();
}

}  // namespace basic_salary
