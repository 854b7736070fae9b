// The day-count allowance's posting: the restriction step, a substitute concept, the
// inhibition by a grouping's base, the line itself and the other subsidy's line; and the
// refunds, recorded with type "2" under "Cpto_dev".
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_posting(double v) {
    return rt::num_text(v);
}
bool up_is_lq26a_posting(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}

}  // namespace

// Posts the amount now in GLO under another concept by swapping the code around O_MVTLIQ, then
// puts back whatever code was in force, which may itself be a substitute set by MVTLIQ. An empty
// type keeps the current one. Callers must set GLO.W_VLR_LIQ and GLO.W_HRS_LIQ beforehand.
void Lq26a::record_as(std::string_view code, std::string_view type) {
    const std::string own_code = TBC.CONCEPTO.str(), own_type = TBC.TIPO.str();
    TBC.CONCEPTO = rt::clip(code);
    if (!type.empty()) TBC.TIPO = type;
    O_MVTLIQ();
    TBC.CONCEPTO = own_code;
    TBC.TIPO = own_type;
}

// Returns true once the concept's own line is posted, and false when the restriction refuses it or
// no positive value is left. RELIQUIDA_ may replace the value and INHIBIRPAGO may zero it, so the
// value is tested after both.
bool Lq26a::MVTLIQ() {
    if (debugging())
        debug(" LQ26A MVTLIQ Pol_Restric " + TBC.POL_RESTRIC.str() + " Valor " +
              num_lq26a_posting(GLO.W_VLR_LIQ));
    if (!policy::restriction_lets_through()) return false;
    // A value allowed only because the basic salary exceeded the cap goes to "CptOtro".
    CONCEPTO = TBC.CONCEPTO.str();
    // Code and type are saved before the substitution below, so that PutBack restores the
    // concept's own and not "CptOtro".
    TIPOCPT = TBC.TIPO.str();
    if (up_is_lq26a_posting(TBC_.VERSALBAS.str(), "O") && PAGOTRO == 1 && !TBC_.CPTOTRO.blank())
        TBC.CONCEPTO = TBC_.CPTOTRO.clip();
    // The destructor restores the concept on each way out, the early returns and a thrown
    // exception included.
    struct PutBack {
        Lq26a& p;
        ~PutBack() {
            TBC.CONCEPTO = p.CONCEPTO.str();
            TBC.TIPO = p.TIPOCPT.str();
        }
    } put_back{*this};
    RELIQUIDA_();
    INHIBIRPAGO();
    if (GLO.W_VLR_LIQ <= 0) return false;
    // Hours are cleared after INHIBIRPAGO, so a line posted there under "CptNPag" still carries
    // them.
    if (!up_is_lq26a_posting(TBC_.GRBHORAS.str(), "S")) GLO.W_HRS_LIQ = 0;
    O_MVTLIQ();
    if (debugging())
        debug(" LQ26A Registrado " + TBC.CONCEPTO.str() + " Valor " +
              num_lq26a_posting(GLO.W_VLR_LIQ));
    // The other subsidy's line, a share of the value just posted.
    if (!TBC_.CPTOTROSUBSIDIO.blank() && TBC_.OTROSUBSIDIO > 0) {
        const double kept = GLO.W_VLR_LIQ;
        if (TBC_.VLR_SUB == 0) {
            // No value per period: the line would divide by 0, so nothing is paid for it.
            trace_line("LQ26A divisor 0 (Vlr_Sub): otro subsidio no pagado EMPLEADO " +
                       EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str());
        } else {
            // With OTROSUBSIDIO 1000, a posted value of 50000, 15 days and Vlr_Sub 100000 the
            // second line is 7500. GLO.W_VLR_LIQ holds this second amount on return.
            GLO.W_VLR_LIQ = TBC_.OTROSUBSIDIO * kept * TNM.DIAS_P / TBC_.VLR_SUB;
            GLO.W_HRS_LIQ = 0;
            record_as(TBC_.CPTOTROSUBSIDIO.clip(), {});
            if (debugging())
                debug(" LQ26A Otro subsidio " + TBC_.CPTOTROSUBSIDIO.str() + " Valor " +
                      num_lq26a_posting(GLO.W_VLR_LIQ));
        }
    }
    // Still true when the other subsidy's line was skipped, since the main line is already
    // recorded.
    return true;
}

// Withholds the payment when the Agrup_NPag grouping has a positive base in this settlement. The
// zero left in GLO.W_VLR_LIQ is what makes MVTLIQ return false. A blank grouping switches the
// check off.
void Lq26a::INHIBIRPAGO() {
    if (GLO.W_VLR_LIQ <= 0) return;
    TBC_.AGRUP_NPAG = concept_value(var("Agrup_NPag"));
    if (TBC_.AGRUP_NPAG.blank()) return;
    const double base = O_BASELQ(TBC_.AGRUP_NPAG.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (debugging())
        debug(" LQ26A INHIBIRPAGO " + TBC_.AGRUP_NPAG.str() + " Base " + num_lq26a_posting(base));
    if (base <= 0) return;
    TBC_.CPTNPAG = concept_value(var("CptNPag"));
    // Must come before the zeroing below, because record_as posts the amount held in GLO.
    if (!TBC_.CPTNPAG.blank()) record_as(TBC_.CPTNPAG.clip(), {});
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
}

// Expects the refund in GLO.W_VLR_LIQ as a positive amount and leaves 0 there on each path, so the
// concept itself posts nothing afterwards. With a blank Cpto_dev the amount is dropped without a
// line.
void Lq26a::DEVOLUCION() {
    CPTO = TBC.CONCEPTO.str();
    CPTTIPO = TBC.TIPO.str();
    if (TBC_.CPTO_DEV.blank()) {
        GLO.W_VLR_LIQ = 0;
        return;
    }
    if (debugging())
        debug(" LQ26A DEVOLUCION " + TBC_.CPTO_DEV.str() + " Valor " +
              num_lq26a_posting(GLO.W_VLR_LIQ));
    if (GLO.W_VLR_LIQ > 0) record_as(TBC_.CPTO_DEV.clip(), "2");
    GLO.W_VLR_LIQ = 0;
}

// Refunds the whole amount already paid, then ends the call by exception. It acts on Reliquida
// "S", a mode RELIQUIDA_ ignores, so the MVTLIQ call below does not reliquidate the refund.
void Lq26a::REV_DEVOL() {
    if (TBC_.RELIQUIDA.str() != "S") return;
    TBC_.TIPREL = concept_value(var("TipRel"));
    if (!TBC_.AGRUP_REL.blank()) {
        // TipRel "MC" looks at the whole month, any other value at the current period.
        const bool month = up_is_lq26a_posting(TBC_.TIPREL.str(), "MC");
        const rt::Date from = month ? GLO.F_I : GLO.F_INICIAL;
        const rt::Date to = month ? GLO.F_F : GLO.F_FINAL;
        VlrPAg = O_SALPRO(TBC_.AGRUP_REL.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                          EMP.CLASE_NOM.str(), from, to, 0);
        if (debugging())
            debug(" LQ26A REV_DEVOL " + TBC_.AGRUP_REL.str() + " " + trace_date(from) + " - " +
                  trace_date(to) + " Pagado " + num_lq26a_posting(VlrPAg));
    }
    if (VlrPAg <= 0) return;
    // Kept in CPTO and CPTTIPO because MVTLIQ overwrites CONCEPTO and TIPOCPT with the refund's
    // own code and type.
    CPTO = TBC.CONCEPTO.str();
    CPTTIPO = TBC.TIPO.str();
    if (TBC_.CPTO_DEV.blank()) {
        GLO.W_VLR_LIQ = 0;
        return;
    }
    // The amount already paid goes back under the refund concept, and the call ends.
    GLO.W_VLR_LIQ = VlrPAg;
    TBC.TIPO = "2";
    TBC.CONCEPTO = TBC_.CPTO_DEV.clip();
    MVTLIQ();
    GLO.W_VLR_LIQ = 0;
    // The concept has to be restored before the throw, as nothing after it runs.
    TBC.CONCEPTO = CPTO.str();
    TBC.TIPO = CPTTIPO.str();
    throw CallEnded{};
}

}  // namespace daycount_allowance
