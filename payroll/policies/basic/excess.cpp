// Basic salary in two pieces: the hours reported as novelties of a grouping are valued by
// the hour-valued policy like any hour novelty, and only the basic hours above them are
// paid as basic salary, with the basic value less what the grouping already holds.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/rounding.h"
#include "runtime/text.h"

namespace basic_salary {

void Lq001::REVISA_EXCEDENTE() {
    const std::string rule = up(TBC.CALEXCEDENTE.str());
    if ((rule != "S" && rule != "H") || TBC.AGRUP_EXCED.blank()) return;
    // The reported hours of the grouping.
    const std::string employee = EMP.EMPLEADO.str();
    HRS_LIQ = O_BASENV(TBC.AGRUP_EXCED.str(), employee, 1);
    if (!(HRS_LIQ > 0)) return;
    HRS_TOT = GLO.W_HRS_LIQ;
    VLR_TOT = GLO.W_VLR_LIQ;
    HORASEXC = GLO.W_HRS_LIQ - HRS_LIQ;
    if (debugging())
        debug(" ---------------LIQUIDAR ECEDENTE HORAS " + rt::num_text(HRS_LIQ) + " Basico " +
              rt::num_text(HRS_TOT) + " " + rt::num_text(VLR_TOT) + " Excedente " +
              rt::num_text(HORASEXC));
    // The hour-valued policy pays the reported hours, at the factor 1.
    const std::string own_policy = GLO.TAB_C.buffer.POL_PERIOD.str();
    GLO.TAB_C.buffer.FACTOR = 1.0;
    GLO.TAB_C.buffer.POL_PERIOD = "LQ002";
    LQ002();
    GLO.TAB_C.buffer.POL_PERIOD = own_policy;
    // Nothing above the reported hours: only they are paid.
    if (HORASEXC <= 0) end();
    VALORLIQ = O_BASELQ(TBC.AGRUP_EXCED.str(), employee, 0, GLO.WSUMAJU);
    GLO.W_HRS_LIQ = HORASEXC;
    GLO.W_VLR_LIQ = VLR_TOT - VALORLIQ;
    if (debugging())
        debug(" Base Liquidado " + rt::num_text(VALORLIQ) + " glo:W_VLR_LIQ " +
              rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ));
    // The excess is recorded here and the concept ends; a value not above 0 goes on.
    if (GLO.W_VLR_LIQ > 0) {
        GLO.W_CCOSTO = EMP.CCOSTO.str();
        O_GRABMVTO();
        end();
    }
}

void Lq001::O_GRABMVTO() {
    // A blank code leaves the value unrounded.
    GLO.W_VLR_LIQ =
        policy::round_by_writer_code(GLO.TAB_C.buffer.REDONDEO.str(), GLO.W_VLR_LIQ, false);
    GLO.W_T_DEV += GLO.W_VLR_LIQ;
    if (GLO.F_FINAL != GLO_F_FINALO) GLO.F_FINAL = GLO_F_FINALO;
    ::O_GRABMVTO();
}

}  // namespace basic_salary
