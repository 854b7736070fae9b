// A computed concept's share for the employee's association membership: a percentage of
// the value in GLO.W_VLR_LIQ is posted under another concept and the rest is left there for
// the caller to post. Exported under two names with C linkage; nothing in the system calls
// it.
#include <cstdint>
#include <string>

#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace share_split {

namespace {

struct GrpTbc {
    std::uint8_t DEBUG = 0;  // stays 0: the split writes no trace
    rt::String<4> LIQUIDATABESP;
    rt::String<20> ASOCIACIONESP;
    rt::String<4> CPTASOCESP;
    rt::String<4> CPTPAGO;
};

struct OGrbTabEsp {
    GrpTbc TBC_;
    rt::String<4> CPTORIG;
    double SAVED_HRS = 0;
    double SAVED_VLR = 0;

    void PROCESO() {
        policy::read_param(TBC_.LIQUIDATABESP, "LiquidaTabEsp");
        SAVED_HRS = GLO.W_HRS_LIQ;
        SAVED_VLR = GLO.W_VLR_LIQ;
        // Only an upper-case "S" splits.
        if (TBC_.LIQUIDATABESP.clip() != "S") return;
        policy::read_param(TBC_.ASOCIACIONESP, "AsociacionEsp");
        policy::read_param(TBC_.CPTASOCESP, "CptAsocEsp");
        policy::read_param(TBC_.CPTPAGO, "CptPago");
        if (TBC_.ASOCIACIONESP.blank() || TBC_.CPTASOCESP.blank() || TBC_.CPTPAGO.blank()) return;
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.clip();
        ASE.CONCEPTO = TBC_.CPTASOCESP.clip();
        // The association field keeps the code's first four characters.
        ASE.ASOCIACION = TBC_.ASOCIACIONESP.clip();
        if (!ASE.get(ASE.ASELLAVE)) {
            ASE.clear();
            return;
        }
        if (ASE.PORCENT <= 0) return;
        SAVED_HRS = GLO.W_HRS_LIQ;
        SAVED_VLR = GLO.W_VLR_LIQ;
        CPTORIG = TBC.CONCEPTO.str();
        GLO.W_VLR_LIQ = ASE.PORCENT / 100 * GLO.W_VLR_LIQ;
        TBC.CONCEPTO = TBC_.CPTPAGO.str();
        O_MVTLIQ();
        // The rest, never below 0, is left for the caller.
        GLO.W_VLR_LIQ = SAVED_VLR - GLO.W_VLR_LIQ;
        if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
        TBC.CONCEPTO = CPTORIG.str();
    }
};

}  // namespace

}  // namespace share_split

// The arguments take no part: the split works on the work values and the current entry.
extern "C" double O_GRBTABESP(double /*HRSLIQ*/, double /*VALORLIQ*/, std::uint8_t /*DEBUG*/) {
    share_split::OGrbTabEsp call;
    call.PROCESO();
    return TNM.HRS_DIA;
}

extern "C" double O_NETOAPEC(double HRSLIQ, double VALORLIQ, std::uint8_t DEBUG) {
    return O_GRBTABESP(HRSLIQ, VALORLIQ, DEBUG);
}
