// A concept reported as a rate: the reported value times the employee's accumulated hours of
// a concept grouping, optionally divided by a unit, plus the pending value; posted directly,
// without the restriction step, and only when the concept has reported novelties.
#include <cstdint>

#include "common/basis.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/text.h"

namespace reported_rate {

namespace {

using policy::num;

struct GrpTbc {
    double VLR_1 = 0;
    rt::String<4> AGRUP_CPT_BH;
};

struct Lq022 : policy::Frame {
    Lq022() : policy::Frame("LQ022") {}

    GrpTbc TBC_;
    double W_HRS = 0;  // the grouping's hours

    void body() {
        W_REP = O_NOVREP(TBC.CONCEPTO.str());
        // Without a reported novelty nothing is posted, not even a pending value.
        if (W_REP == 0) return;
        policy::read_param(TBC_.VLR_1, "Vlr_1");
        policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_CPT_BH");
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        W_HRS = O_BASELQ(TBC_.AGRUP_CPT_BH.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        GLO.W_VLR_LIQ = GLO.W_VLR * W_HRS;
        // The unit divides only when positive.
        if (TBC_.VLR_1 > 0) GLO.W_VLR_LIQ = GLO.W_VLR * W_HRS / TBC_.VLR_1;
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        if (debugging())
            debug(" LQ022 Valor reportado " + num(GLO.W_VLR) + " Horas " + num(W_HRS) + " Vlr_1 " +
                  num(TBC_.VLR_1) + " Valor " + num(GLO.W_VLR_LIQ));
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    }
};

}  // namespace

}  // namespace reported_rate

void LQ022() {
    reported_rate::Lq022 call;
    call.body();
}
