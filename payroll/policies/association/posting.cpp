// The association's posting: the value per day left for the restriction policies, the
// restriction step with the pending novelties left for the posting, the line under another
// concept and type with the hours base as hours, and, for an employee on an incapacity
// beyond 180 days, what the earnings so far cannot cover held back in QGMLQ.
#include <string>

#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

bool Lq012::MVTLIQ() {
    CPTOORG = TBC.CONCEPTO.str();
    TIPOORG = TBC.TIPO.str();
    RUVAK::MOD.MDLVLRDIA = VALORDIA;
    const bool pending_here = rt::upper(rt::clip(TBC_.NNVPENCOMP.str())) == "S" && GLO.W_VLR_P > 0;
    if (debugging()) debug(" MVTLIQ antes de restriccion " + num(GLO.W_VLR_LIQ));
    if (GLO.W_VAC != 0 && !rt::clip(TBC.POL_RESTRIC.str()).empty()) {
        GLO.STRING = "1";
        RCALL();
        if (pending_here) {
            // The pending novelties are posted even when the step posts nothing else.
            if (GLO.STRING.str() != "1") {
                GLO.W_VLR_LIQ = 0;
                GLO.W_HRS_LIQ = 0;
                GLO.STRING = "1";
            }
            GLO.W_VLR_LIQ += GLO.W_VLR_P;
            GLO.W_HRS_LIQ += GLO.W_HRS_P;
        }
        if (debugging())
            debug(" MVTLIQ despues de restriccion " + num(GLO.W_VLR_LIQ) + " GLO:STRING " +
                  GLO.STRING.str());
        if (GLO.STRING.str() != "1") return false;
    } else if (pending_here) {
        // Without the restriction step they are posted with the value too.
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        GLO.W_HRS_LIQ += GLO.W_HRS_P;
    }
    if (GLO.W_VLR_LIQ <= 0) return false;
    if (!TBC_.OTROCPT.blank()) TBC.CONCEPTO = TBC_.OTROCPT.clip();
    if (!TBC_.TIPOCPT.blank()) TBC.TIPO = TBC_.TIPOCPT.str();
    if (rt::upper(rt::clip(TBC_.GRBHORAS.str())) == "S") GLO.W_HRS_LIQ += w_Base_H;
    if (debugging())
        debug(" FIN LIQUIDAR Concepto " + TBC.CONCEPTO.str() + " Tipo " + TBC.TIPO.str() +
              " Valor " + num(GLO.W_VLR_LIQ) + " Horas " + num(GLO.W_HRS_LIQ));
    O_MVTLIQ_();
    TBC.CONCEPTO = CPTOORG.str();
    TBC.TIPO = TIPOORG.str();
    return true;
}

void Lq012::O_MVTLIQ_() {
    W_VLR_LIQ_O = GLO.W_VLR_LIQ;
    if (debugging())
        debug(" 1. O_MvtLiq_ GLO:ENC_INC180 " + num(GLO.ENC_INC180) + " Grb_Inc180 " +
              TBC_.GRB_INC180.str() + " RECORDS(QGMLQ) " +
              num(static_cast<double>(RUVAK::MOD.QGMLQ.records())) + " GLO:W_T_DEV " +
              num(GLO.W_T_DEV) + " Valor " + num(GLO.W_VLR_LIQ));
    if (TBC_.GRB_INC180.clip() == "S" && GLO.ENC_INC180 == 1) {
        PENDIENTE = 1;
        if (GLO.W_T_DEV <= 0) {
            W_VLR_LIQ_O = 0;
        } else if (GLO.W_T_DEV < GLO.W_VLR_LIQ) {
            W_VLR_LIQ_O = GLO.W_T_DEV;
            GLO.W_VLR_LIQ -= GLO.W_T_DEV;
        } else {
            PENDIENTE = 0;
        }
        if (PENDIENTE == 1) {
            // The part the earnings do not cover waits in the held lines.
            QgmlqEntry& held = RUVAK::MOD.QGMLQ.buffer;
            held = QgmlqEntry{};
            held.EMPLEADO = EMP.EMPLEADO.clip();
            held.CONCEPTO = TBC.CONCEPTO.clip();
            held.TIPO = TBC.TIPO.clip();
            held.HORAS = GLO.W_HRS_LIQ;
            held.VALOR = GLO.W_VLR_LIQ;
            held.BASE = GLO.MLQBASE;
            RUVAK::MOD.QGMLQ.add();
        }
        if (debugging())
            debug(" 2. O_MvtLiq_ Pendiente " + num(PENDIENTE) + " Valor " + num(W_VLR_LIQ_O) +
                  " Retenido " + num(PENDIENTE == 1 ? GLO.W_VLR_LIQ : 0));
        if (W_VLR_LIQ_O <= 0) return;
        GLO.W_VLR_LIQ = W_VLR_LIQ_O;
    }
    O_MVTLIQ();
}

}  // namespace association
