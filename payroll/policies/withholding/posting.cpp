// Recording the withholding: the restriction step around a vacation, the gross-up, the
// procedure-1 concept, the rounding code the withholding is recorded with and the assumed
// withholding; the concepts set aside for the end of the call; the choice of the gross-up's
// auxiliary concept; and the rounding of the worksheet's withholding by the same codes the
// recording step understands.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

using basic_salary::read_param;

void Lq074::MVTLIQ() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    // Around a vacation the restriction policy decides first.
    if (GLO.W_VAC != 0 && !entry.POL_RESTRIC.blank()) {
        GLO.STRING = "1";
        RCALL();
        if (GLO.STRING.str() != "1") return;
    }
    // A refund of the month's excess is posted only as the refund: never grossed up nor
    // recorded again as assumed.
    if (refund_moved == 0) GROSSUP();
    if (!second()) CPTOPROC1();
    if (GLO.W_VLR_LIQ <= 0) return;
    if (TBC.RESUMENCPT != 0) summary(" Liquidado ", GLO.W_VLR_LIQ, "");
    // The second policy records with the rounding code the concept has.
    if (second()) {
        O_MVTLIQ();
        if (refund_moved == 0) RFTEASUMIDA();
        return;
    }
    // Recorded with the concept's withholding rounding, then its own code back.
    REDONDEO();
    O_MVTLIQ();
    entry.REDONDEO = TBC.REDONDEOORG.clip();
    if (refund_moved == 0) RFTEASUMIDA();
}

void Lq074::MVTLIQ_QGRAB() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    const std::string kind = entry.TIPO.str();
    const std::string code = entry.CONCEPTO.str();
    const double result = GLO.W_VLR_LIQ;
    if (QGRAB.records() == 0) return;
    for (long i = 1; i <= QGRAB.records(); ++i) {
        if (!QGRAB.get(i)) continue;
        entry.TIPO = QGRAB.buffer.TIPO.clip();
        entry.CONCEPTO = QGRAB.buffer.CONCEPTO.clip();
        GLO.W_VLR_LIQ = QGRAB.buffer.VALOR;
        O_MVTLIQ();
    }
    entry.TIPO = kind;
    entry.CONCEPTO = code;
    GLO.W_VLR_LIQ = result;
}

void Lq074::VALIDACPT() {
    LOC.CONCEPTO = TBC.CPTAUXILIO.clip();
    if (GLO.QCAD.records() == 0 || GLO.QMLQ.records() == 0) return;
    read_param(TBC.REVCPTAUX, "RevCptAux");
    if (TBC.REVCPTAUX.clip() != "S") return;
    TBC.CPTAUXILIO = "";
    QCADL.free();
    CADCOLA_();
    REV_MLQ();
    if (TBC.CPTAUXILIO.blank()) TBC.CPTAUXILIO = LOC.CONCEPTO.str();
}

void Lq074::CADCOLA_() {
    const std::string grouping = up(TBC.AGRUPCPTAUXILIO.str());
    for (const QcadEntry& e : GLO.QCAD.entries()) {
        if (up(e.AGRUPACION.str()) != grouping) continue;
        const std::string code = up(e.CONCEPTO.str());
        if (QCADL.get_first([&](const QcadlEntry& q) { return up(q.CONCEPTO.str()) == code; }))
            continue;
        QCADL.buffer = QcadlEntry{};
        QCADL.buffer.CONCEPTO = code;
        QCADL.buffer.PORCENT = e.PORCENT;
        QCADL.buffer.SIGNO = e.SIGNO.str();
        QCADL.add_sorted([](const QcadlEntry& a, const QcadlEntry& b) {
            return a.CONCEPTO.str() < b.CONCEPTO.str();
        });
    }
}

void Lq074::REV_MLQ() {
    // The employee's recorded results in order, until one belongs to the auxiliary grouping.
    for (const QmlqEntry& line : GLO.QMLQ.entries()) {
        const std::string code = up(line.CONCEPTO.str());
        if (!QCADL.get_first([&](const QcadlEntry& q) { return up(q.CONCEPTO.str()) == code; }))
            continue;
        TBC.CPTAUXILIO = rt::clip(VARCPTGEN(line.CONCEPTO.str(), "No", "No", "CptAuxilio"));
        return;
    }
}

void Lq074::REDONDEO() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    TBC.REDONDEOORG = entry.REDONDEO.str();
    // The concept's own withholding rounding, else the run's default.
    entry.REDONDEO = policy::variable("REDONDEO");
    if (entry.REDONDEO.blank() && !LOC.REDONDEO.blank()) entry.REDONDEO = LOC.REDONDEO.str();
    if (debugging())
        debug(" REDONDEO Redondeo del concepto " + entry.CONCEPTO.clip() + " " +
              entry.REDONDEO.clip() + " LOC:REDONDEO " + LOC.REDONDEO.clip() +
              " Redondeo del concepto " + TBC.REDONDEOORG.clip());
}

void Lq074::REDONDEA_RET() {
    const std::string code = up(GLO.TAB_C.buffer.REDONDEO.str());
    // The codes the worksheet knows; any other leaves the value as it is.
    static const char* const known[] = {"", "S", "N", "U", "D", "C", "M", "T", "P", "+", "8"};
    bool listed = false;
    for (const char* k : known) listed = listed || code == k;
    if (!listed) return;
    if (code == "M") read_param(TBC.RENDONABAJO, "RendonAbajo");
    round_by_code(code, TBC.RENDONABAJO.str(), LOC.RETENCION, GLO.W_HRS_LIQ);
    if (debugging())
        debug("REDONDEA_RET Para el Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " Despues del Redonedo LOC:RETENCION " + rt::num_text(LOC.RETENCION) +
              " glo:w_hrs_liq " + rt::num_text(GLO.W_HRS_LIQ) + " Redondeo " + code);
}

}  // namespace withholding
