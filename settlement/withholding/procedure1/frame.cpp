// The frame of the settlement's withholding by procedure: whether the concept is computed
// at all, the outside calculator, the order of the steps, the month's earlier withholding,
// a re-settlement, the concept that receives the result and the line it records.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/movement.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/withholding/procedure1/ldf74.h"

namespace settlement_withholding {

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}

bool Ldf74::debugging() const {
    return TBD.DEBUG != 0;
}

// Callers that build long texts test debugging() first, so that the text is not put together for
// nothing.
void Ldf74::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Ldf74::concept_code() const {
    return TBC.CONCEPTO.clip();
}

double Ldf74::ratio(double dividend, double divisor, std::string_view what) const {
    if (divisor != 0) return dividend / divisor;
    trace_line(std::string(rules.policy) + " division por cero (" + std::string(what) +
               ") Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return 0;
}

// Runs LIQUIDA and then records the result on whatever concept the global row names by then, which
// may be the refund concept or that of "Ldf:CptoProc1". The concept row and the employee's
// procedure are therefore put back only after the line is recorded.
void Ldf74::run() {
    TBD.DEBUG = settlement::debug_on() ? 1 : 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    W_BAS_LIQ = 0;
    // Starts from the value already on the line, which is how LIQUIDA recognises a line that has
    // one.
    W_VALOR = LQD.VALOR;
    EMPPROCEDIMTO = EMP.PROCEDIMTO.str();
    entry_type = TBC.TIPO.str();
    entry_code = TBC.CONCEPTO.str();
    LIQUIDA();
    if (MANUAL != 1) {
        // Zero and negative results leave no line.
        if (W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, 0, W_VALOR, W_BAS_LIQ);
        EMP.PROCEDIMTO = EMPPROCEDIMTO.str();
        TBC.TIPO = entry_type.str();
        TBC.CONCEPTO = entry_code.str();
    }
}

// Computes the withholding of the whole month, takes off what the month already withheld and
// chooses the concept that receives the rest. The early returns leave before the worksheet row is
// made.
void Ldf74::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = settlement::variable("Ldf:Npag", 4);
    if (up(TBD.NPAG.str()) == "S") {
        if (debugging()) debug("No va a liquidar el concepto " + concept_code());
        return;
    }
    // A line that already has a value or a manual mark is kept; MANUAL tells run() to record
    // nothing over it.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    TOMARPRF();
    wHrsPgd = 0;
    wIndMns = 0;
    if (debugging()) debug("Procedimiento " + EMP.PROCEDIMTO.clip());
    TBD.CALCULAPROCD = settlement::variable("Ldf:CalculaProcd", 4);
    TBD.DIASLAB = settlement::variable("Ldf:diaslab", 5);
    TBD.MEFTDESCTOTAL = settlement::variable("Ldf:MeftDescTotal", 4);
    Fact = O_FACTOR(EMP.JORNADA.str());
    // When the outside calculator is asked for and its library is not found, the calculation stops
    // here with no withholding.
    if (up(TBD.CALCULAPROCD.str()) == "S" && !PLORT()) return;

    const std::string procedure = EMP.PROCEDIMTO.clip();
    if (procedure.empty()) return;
    // Procedure "2" has nothing to apply without the employee's own percentage.
    if (procedure == "2" && !(EMP.PORC_RFTE > 0)) return;

    // The bases come first, since PROCEDIMIENTOS works out the tax from them.
    PROCESONORMAL();
    if (!(TBD.VLR_2 > 0)) TBD.VLR_2 = 100;
    PROCEDIMIENTOS();

    GLO.MLQBASE = w_Base_V;
    LOC.BASEGRVP = GLO.MLQBASE;
    LOC.PORC = GLO.MLQPRO_BASE;
    LOC.VLRUVT = TBD.VLRUVT;
    W_VALOR = rt::round_to(W_VALOR, 1);
    VRB.TBCTIPO = TBC.TIPO.str();
    VRB.TBCCONCEPTO = TBC.CONCEPTO.str();

    PAGOSANTERIRORES();
    // Called while W_VALOR is still the month's full withholding, so the change of concept does
    // not depend on how much was withheld earlier.
    CPTOPROC1();
    LOC.PAGOANT = wVlrMesR;
    if (debugging())
        debug(" 3.0-.Despues de PagosAnterirores w_Valor " + rt::num_text(W_VALOR) +
              " wVlrMesR$  " + rt::num_text(wVlrMesR) + " Ldf:MeftDescTotal " +
              TBD.MEFTDESCTOTAL.clip());
    // With "S" the worksheet shows the withholding before the earlier payments come off, otherwise
    // what remains after them. For 500,000 computed and 300,000 already withheld, the line is
    // 200,000 and RETENCION is 500,000 with "S" or 200,000 without.
    if (TBD.MEFTDESCTOTAL.clip() == "S") LOC.RETENCION = W_VALOR;

    // The withholding already recorded in the month comes off.
    if (rt::to_number(LQE.INDRELIQ.str()) != 1) {
        W_VALOR -= wVlrMesR;
    } else {
        if (debugging())
            debug(" 3.1-.ANTES DE o_ValorReliq " + rt::num_text(W_VALOR) + " wVlrMesR$  " +
                  rt::num_text(wVlrMesR) + " LOC:RETENCION " + rt::num_text(LOC.RETENCION));
        W_VALOR = O_VALORRELIQ(wVlrMesR, W_VALOR, TBD.DEBUG);
    }
    // Kept with its sign, before a refund is turned positive.
    LOC.DESFINAL = W_VALOR;
    if (debugging())
        debug(" 3.2-. Valor Liquidado " + rt::num_text(W_VALOR) + " Tbd:Campo_2 " +
              TBD.CAMPO_2.clip() + " Tbc:concepto " + concept_code() + " Ldf:MeftDescTotal " +
              TBD.MEFTDESCTOTAL.clip());
    // What the month withheld in excess goes back, as a positive value of its own concept.
    if (W_VALOR < 0 && !TBD.CAMPO_2.blank()) {
        W_VALOR = -W_VALOR;
        TBC.CONCEPTO = TBD.CAMPO_2.clip();
    }
    if (TBD.MEFTDESCTOTAL.clip() != "S") LOC.RETENCION = W_VALOR;
    if (debugging())
        debug(" 3.3-. Valor Liquidado " + rt::num_text(W_VALOR) + " LOC:RETENCION " +
              rt::num_text(LOC.RETENCION) + " Ldf:MeftDescTotal " + TBD.MEFTDESCTOTAL.clip());
    // Comes last because the worksheet row takes its figures from LOC, which the steps above fill.
    // It is made even when the result is 0.
    CREAR_MEFT();
}

// The employee and the concept reach the library through globals, not arguments. The path built
// here only serves the trace line.
bool Ldf74::PLORT() {
    GLO.VARIABLEALFA = "L";
    const std::string path = GLO.PATHDLL.clip() + "PLORT.DLL";
    // The library is named bare and looked for in the trusted library folders.
    if (rt::find_library("PLORT").empty()) {
        trace_line("Error de Ejecución del DLL : " + rt::clip(path));
        return false;
    }
    CPT.CONCEPTO = concept_code();
    // The filter is narrowed to this employee for the call and then restored, since code outside
    // this routine shares it.
    const std::string saved = GLO.FILTRADO.str();
    GLO.FILTRADO = " EMP.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str());
    // The other platform's "@F" decoration is no part of a Linux symbol: the procedure is
    // exported as the bare upper-case name.
    rt::call_library_procedure("PLORT", "PLORT");
    GLO.FILTRADO = saved;
    return true;
}

// Reads a single row, the first one returned. On a failed query or an empty table the buffer is
// cleared, so values from an earlier read cannot be used, and the calculation goes on with blank
// parameters.
void Ldf74::TOMARPRF() {
    const std::string statement = "SELECT * FROM PRF";
    rt::OpenedHere prf(PRF);
    if (!PRF.send_sql(statement)) {
        settlement::statement_failed(rt::error_text() + " " + rt::driver_message(), statement);
        PRF.clear();
        return;
    }
    if (!PRF.next()) {
        PRF.clear();
        trace_line("No hay Parámetros de Retención en la Fuente definidos - Continua?");
    }
}

// Sums the withholding from GLO.F_I to VRB.F_FINACU into wVlrMesR. It stays 0 when there are no
// earlier periods or the grouping is blank, and then the full withholding is charged.
void Ldf74::PAGOSANTERIRORES() {
    wVlrMesR = 0;
    if (debugging())
        debug(" PagosAnterirores wIndMns# " + rt::num_text(wIndMns) + " PRF:Cpt_Rft " +
              PRF_.CPT_RFT.clip());
    if (wIndMns == 0) return;
    if (PRF_.CPT_RFT.blank()) {
        trace_line("Falta Agrupacion de Ref.Fuente en variable PRF:Cpt_Rft ");
    } else {
        wVlrMesR = accumulated(PRF_.CPT_RFT.str(), GLO.F_I, VRB.F_FINACU);
        if (debugging())
            debug(" Valor Rfte de Periodo Anteriores PRF:Cpt_Rft " + rt::num_text(wVlrMesR));
    }
    if (debugging())
        debug(" Valor " + rt::num_text(W_VALOR) + " wVlrMesR$ " + rt::num_text(wVlrMesR));
}

// For procedure "1" with a positive withholding, moves the result to the concept of
// "Ldf:CptoProc1" with type "2". It only changes the global row: run() records the line later, and
// a refund can still replace the concept.
void Ldf74::CPTOPROC1() {
    if (debugging())
        debug(" --CptoProc1 EMP:Procedimto  " + EMP.PROCEDIMTO.clip() + " w_Valor " +
              rt::num_text(W_VALOR));
    if (EMP.PROCEDIMTO.clip() != "1") return;
    TBD.CPTOPROC1 = settlement::variable("Ldf:CptoProc1", 4);
    if (TBD.CPTOPROC1.blank() || !(W_VALOR > 0)) return;
    VRB.TBCTIPO = TBC.TIPO.str();
    VRB.TBCCONCEPTO = TBC.CONCEPTO.str();
    TBC.TIPO = "2";
    TBC.CONCEPTO = TBD.CPTOPROC1.clip();
    if (debugging())
        debug("   Grabar Retencion Procedimiento 1 Ldf:CptoProc1 " + TBD.CPTOPROC1.clip() +
              " tipo " + TBC.TIPO.clip() + " w_Valor " + rt::num_text(W_VALOR) + " TBC:Concepto " +
              concept_code());
}

}  // namespace settlement_withholding

void LDF74() {
    settlement_withholding::Ldf74 policy;
    policy.run();
}
