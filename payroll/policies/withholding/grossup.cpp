// The withholding the employer pays for the employee: the allowance is itself income, so
// the computation runs again with it added until the withholding stops growing (at most 30
// passes); the withholding and the allowance are then recorded once. And the assumed
// withholding: the withholding recorded once more under a concept of its own.
#include <string>

#include "common/basis.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

using policy::read_param;

namespace {

constexpr int kMostPasses = 30;

// A pass's withholding to the peso, so that the passes stop once it no longer grows.
double to_peso(double v) {
    return rt::round_to(v, 1);
}

}  // namespace

void Lq074::VALIDA_GROSSUP() {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.clip();
    EMV.VARIABLE_ = "LQ:APLICA_GROSSUP";
    if (!EMV.get(EMV.EMVLLAVE)) {
        TBC.APLICAGROSSUP = "";
        if (debugging())
            debug(" ~~ERROR VALIDA_GROSSUP BUSCA VARIABLE EMV LQ:APLICA_GROSSUP EMP:EMPLEADO " +
                  EMP.EMPLEADO.clip());
        return;
    }
    TBC.APLICAGROSSUP = up(EMV.DATO.str());
}

bool Lq074::grossup_applies() {
    VALIDA_GROSSUP();
    if (TBC.APLICAGROSSUP.clip() != "S") return false;
    read_param(TBC.CPTAUXILIO, "CptAuxilio");
    read_param(TBC.AGRUPCPTAUXILIO, "AgrupCptAuxilio");
    if (TBC.CPTAUXILIO.clip().empty() || TBC.AGRUPCPTAUXILIO.clip().empty()) return false;
    wVlrAuxilio = O_BASELQ(TBC.AGRUPCPTAUXILIO.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (debugging())
        debug(" --GROSSUP Inicio Grossup TBC:CptAuxilio " + TBC.CPTAUXILIO.clip() +
              " wVlrAuxilio$ " + rt::num_text(wVlrAuxilio));
    return wVlrAuxilio > 0;
}

void Lq074::GROSSUP() {
    if (second()) return grossup_once();
    if (grossup_on == 0) return;
    VlrRftIni = GLO.W_VLR_LIQ;
    LOC.GROSSUP = to_peso(VlrRftIni);
    GLO.W_VLR_LIQ = 0;
    grossup_passes = 0;
    // Each pass is the whole computation again with the allowance added as income.
    for (int pass = 1;; ++pass) {
        wHrsPgd = 0;
        wHrsMes = month_hours_start;
        LIMPIAR_MEFT();
        CONTINUA_PROCESONORMAL();
        grossup_passes = pass;
        VlrRftNew = to_peso(GLO.W_VLR_LIQ);
        VlrCtl = VlrRftNew - LOC.GROSSUP;
        if (debugging())
            debug("   LOC:GROSSUP " + rt::num_text(LOC.GROSSUP) + " ---VlrRftNew$ " +
                  rt::num_text(VlrRftNew) + " ---wVlrAuxilio$ " + rt::num_text(wVlrAuxilio) +
                  " VlrCtl$ " + rt::num_text(VlrCtl));
        if (VlrCtl <= 0 || pass >= kMostPasses) break;
        LOC.GROSSUP = VlrRftNew;
        GLO.W_VLR_LIQ = 0;
    }
    GLO.MLQBASE = w_Base_V;
    const double base_kept = GLO.MLQBASE, rate_kept = GLO.MLQPRO_BASE;
    if (GLO.W_VLR_LIQ <= 0) return;
    // The allowance under its own concept, then the withholding's entry back.
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    GLO.W_VLR_LIQ = 0;
    VALIDACPT();
    CPTGROSSUP();
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
    GLO.MLQBASE = base_kept;
    GLO.MLQPRO_BASE = rate_kept;
    GLO.W_VLR_LIQ = VlrRftNew;
    SIGUEPROCESONOR();
}

void Lq074::grossup_once() {
    read_param(TBC.CPTAUXILIO, "CptAuxilio");
    read_param(TBC.AGRUPCPTAUXILIO, "AgrupCptAuxilio");
    if (TBC.CPTAUXILIO.blank() || TBC.AGRUPCPTAUXILIO.blank()) return;
    wVlrAuxilio = O_BASELQ(TBC.AGRUPCPTAUXILIO.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (debugging())
        debug("Inicio Grossup TBC:CptAuxilio " + TBC.CPTAUXILIO.clip() + " wVlrAuxilio$ " +
              rt::num_text(wVlrAuxilio));
    if (wVlrAuxilio <= 0) return;
    // The recorded base with the allowance paid and the withholding itself as income. The
    // recorded base is net of the exempt income: that is put back, and the exempt share of
    // the whole taken off once, its cap read and prorated afresh (the one the computation
    // left is already the period's).
    VlrRftIni = GLO.W_VLR_LIQ;
    GLO.W_VLR_LIQ = 0;
    w_Base_V = GLO.MLQBASE + SlrExc + wVlrAuxilio + VlrRftIni;
    MANTOPEMAXEXC();
    VlrRftNew = 0;
    const std::string procedure = EMP.PROCEDIMTO.clip();
    if (procedure == "1") {
        wBaseT = w_Base_V;
        TABLAPROCE1();
        if (w_TImp > 0) {
            VlrRftNew = GLO.W_VLR_LIQ;
            // The rate as a percentage, as the table routine records it.
            GLO.MLQPRO_BASE = LOC.RFTE_ACT;
        }
    } else if (procedure == "2") {
        VlrRftNew = w_Base_V * EMP.PORC_RFTE / 100;
        GLO.MLQPRO_BASE = EMP.PORC_RFTE;
    }
    LOC.GROSSUP = VlrRftNew - VlrRftIni;
    GLO.MLQBASE = w_Base_V;
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    GLO.W_VLR_LIQ = VlrRftNew;
    if (debugging())
        debug("Grossup TBC:Concepto " + entry.CONCEPTO.clip() + " " + entry.TIPO.clip() + " " +
              rt::num_text(GLO.W_VLR_LIQ) + " " + rt::num_text(GLO.MLQBASE));
    if (GLO.W_VLR_LIQ <= 0) return;
    O_MVTLIQ();
    GLO.W_VLR_LIQ = 0;
    CPTGROSSUP();
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
    GLO.W_VLR_LIQ = 0;
}

void Lq074::CPTGROSSUP() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    entry.TIPO = "1";
    entry.CONCEPTO = TBC.CPTAUXILIO.clip();
    GLO.W_VLR_LIQ = LOC.GROSSUP;
    if (GLO.W_VLR_LIQ <= 0) return;
    if (second()) {
        O_MVTLIQ();
        return;
    }
    REDONDEO();
    O_MVTLIQ();
    entry.REDONDEO = TBC.REDONDEOORG.clip();
}

void Lq074::RFTEASUMIDA() {
    read_param(TBC.CPTRTFASUM, "CptRtfAsum");
    if (TBC.CPTRTFASUM.blank()) return;
    read_param(TBC.AGRUPRTFASUM, "AgrupRtfAsum");
    if (debugging())
        debug(" --RfteAsumida CptRtfAsum " + TBC.CPTRTFASUM.clip() + "   AgrupRtfAsum  " +
              TBC.AGRUPRTFASUM.clip());
    if (TBC.AGRUPRTFASUM.blank()) return;
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    entry.TIPO = "1";
    entry.CONCEPTO = TBC.CPTRTFASUM.clip();
    if (second()) {
        O_MVTLIQ();
    } else {
        REDONDEO();
        O_MVTLIQ();
        entry.REDONDEO = TBC.REDONDEOORG.clip();
    }
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
}

}  // namespace withholding
