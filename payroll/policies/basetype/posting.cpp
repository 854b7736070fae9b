// The end of a base-type concept: a grouping may be subtracted from the result, the
// restriction step decides what is paid around a vacation, and "VlrInformado" says what the
// result becomes: posted unchanged, only informed, taken as a rate over hours, distributed
// over the concepts of a grouping, posted under another concept, replaced by the valuation
// of reported hour novelties, split between two concepts, or posted under the employee's
// association concept.
#include <string>
#include <vector>

#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cad.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// A concept of a grouping with its share, read before anything is posted (posting reads
// the groupings again on the same thread).
struct GroupingShare {
    std::string concept_code;
    // Out of 100: DISTRIBUYE divides by 100 when it applies the share.
    double percent = 0;
};

// The grouping's concepts; false when the statement failed (the thread's error is set).
bool grouping_shares(const std::string& statement, std::vector<GroupingShare>& out) {
    rt::OpenedHere cad(CAD);
    // A grouping without concepts is not a failure: the result is true and the list stays empty,
    // so callers simply have nothing to loop over.
    if (!CAD.send_sql(statement)) return false;
    while (CAD.next()) out.push_back({CAD.CONCEPTO.clip(), CAD.PORCENT});
    return true;
}

}  // namespace

// Lowers the result by the value of another grouping and stops at zero. With a result of 300,000,
// a grouping of 120,000 leaves 180,000 and one of 400,000 leaves 0.
void Lq090::RESTAR() {
    RESTA = 0;
    read_param(TBC.AGRRESTAR, "AgrRestar");
    if (TBC.AGRRESTAR.blank()) return;
    RESTA = O_BASELQ(TBC.AGRRESTAR.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (debugging())
        debug(" Valor Restar  " + num(RESTA) + " Tbc:AgrRestar " + TBC.AGRRESTAR.str());
    // A negative grouping value is ignored, as subtracting it would raise the result.
    if (RESTA <= 0) return;
    GLO.W_VLR_LIQ -= RESTA;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
}

// Each mode works on GLO.W_VLR_LIQ and the current entry, and the common end then posts whatever
// value is left there. A mode that has done its own posting must therefore leave zero or return
// before that end, otherwise the amount would be posted twice.
void Lq090::MVTLIQ() {
    if (debugging())
        debug(" MvtLiq ANTES de Rcall glo:w_Vac " + num(GLO.W_VAC) + " TBC:Pol_Restric " +
              GLO.TAB_C.buffer.POL_RESTRIC.str() + " glo:w_Vlr_Liq " + num(GLO.W_VLR_LIQ));
    const bool allowed = policy::restriction_lets_through();
    if (GLO.W_VAC != 0 && !GLO.TAB_C.buffer.POL_RESTRIC.blank()) {
        if (debugging())
            debug(" Glo:String " + GLO.STRING.str() + " glo:w_Vlr_Liq " + num(GLO.W_VLR_LIQ));
    }
    if (!allowed) return;
    if (debugging()) debug(" VlrInformado despues de Rcall " + TBC.VLRINFORMADO.str());
    const std::string informed = up(TBC.VLRINFORMADO.str());
    if (informed == "S") {
        INFORMADO();
    } else if (informed == "C") {
        CALCULADO();
    } else if (informed == "D") {
        DISTRIBUIR();
    } else if (informed == "O") {
        OTRO_CONCEPTO();
    } else if (informed == "A") {
        // This mode posts one line for each novelty it values, so the common posting is skipped.
        AGRUPACION_();
        return;
    } else if (informed == "F") {
        DIVIDIR();
    } else if (informed == "DA") {
        // True means the value is already posted under a concept of the association. On false the
        // common posting below still runs.
        if (DISTRIBUIRASE()) return;
    } else {
        if (debugging())
            debug(" valor a Liquidar " + num(GLO.W_VLR_LIQ) + " porcentaje " + num(TBC.PORCENTAJE) +
                  " Tbc:TpBase " + TBC.TPBASE.str() + " Tbc:operacion " + TBC.OPERACION.str());
    }
    if (debugging())
        debug(" IR A Liquidar " + num(GLO.W_VLR_LIQ) + " EMP:CCOSTO " + EMP.CCOSTO.str());
    // Zero is not posted in either case. A negative result such as -50,000 is posted when PROCNEG
    // is "S" and dropped otherwise.
    if (up_is(TBC.PROCNEG.str(), "S")) {
        if (GLO.W_VLR_LIQ != 0) O_MVTLIQ();
    } else if (GLO.W_VLR_LIQ > 0) {
        O_MVTLIQ();
    }
}

// Moves the result to GLO.VALOR_A and zeroes the amount to pay, which keeps the end of MVTLIQ from
// posting it.
void Lq090::INFORMADO() {
    GLO.VALOR_A = GLO.W_VLR_LIQ;
    GLO.W_VLR_LIQ = 0;
    if (debugging())
        debug(" valor a Liquidar " + num(GLO.VALOR_A) + " Informado " + TBC.VLRINFORMADO.str() +
              " Valor a Informar " + num(GLO.VALOR_A));
}

// Treats the result as a rate and multiplies it by hours, in the way TpFactor selects. With "M",
// 2,400,000 over 240 monthly hours gives 100,000 for 10 hours. A return for a missing setting
// leaves GLO.W_VLR_LIQ as it came, and MVTLIQ then handles it like an ordinary result.
void Lq090::CALCULADO() {
    W_VLR_LIQ = 0;
    // Kept apart because GLO.W_VLR_LIQ is overwritten below, and DISTRIBUYE needs the rate as it
    // was before the hours were applied.
    W_VLR_ORG = GLO.W_VLR_LIQ;
    read_param(TBC.AGRUPPAGA, "AgrupPaga");
    if (debugging()) debug("AgrupPaga " + TBC.AGRUPPAGA.str());
    if (TBC.AGRUPPAGA.blank()) return;
    read_param(TBC.TPFACTOR, "TpFactor");
    if (debugging()) debug("TpFactor " + TBC.TPFACTOR.str());
    if (TBC.TPFACTOR.blank()) return;
    W_HRSPAG = O_BASELQ(TBC.AGRUPPAGA.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    const std::string factor = up(TBC.TPFACTOR.str());
    if (factor == "T") {
        // The rate of the bracket that holds the value, per hour.
        read_param(TBC.TABLAIMPTO, "TablaImpto");
        if (TBC.TABLAIMPTO.blank()) return;
        if (!O_TABIMP(TBC.TABLAIMPTO.str(), W_VLR_ORG)) return;
        if (TBC.VLR_2 <= 0) TBC.VLR_2 = 100;
        // The bracket's figure is divided by VLR_2, 100 by default, so 20 hours at 1500 give 300.
        W_VLR_LIQ = W_HRSPAG * TIM.VAR_IMP_01 / TBC.VLR_2;
        GLO.W_HRS_LIQ = W_HRSPAG;
    } else if (factor == "M") {
        // A monthly value paid for the hours.
        W_VLR_LIQ = divide(GLO.W_VLR_LIQ, TNM.HORS_POR_MES, "CALCULADO") * W_HRSPAG;
    } else if (factor == "S") {
        // One day's hours replace the hours of the grouping, and the value is divided by the
        // HrsDiv setting. With 960,000, a divisor of 240 and 8 hours, the result is 32,000.
        W_HRSPAG = TNM.HRS_DIA;
        TBC.HRSDIV = policy::number("HrsDiv") / 100;
        if (TBC.HRSDIV <= 0) return;
        W_VLR_LIQ = GLO.W_VLR_LIQ / TBC.HRSDIV * W_HRSPAG;
    } else if (factor == "L" || factor == "H") {
        // "L" and "H" share the division by the hours of a second grouping. They differ in the
        // multiplier: "L" keeps the hours of AgrupPaga, and "H" takes the hours of one day.
        if (factor == "H") W_HRSPAG = TNM.HRS_DIA;
        read_param(TBC.AGRUPPAGADIV, "AgrupPagaDiv");
        if (debugging()) debug("AgrupPagaDiv " + TBC.AGRUPPAGADIV.str());
        if (TBC.AGRUPPAGADIV.blank()) return;
        W_HRSPAGDIV = O_BASELQ(TBC.AGRUPPAGADIV.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        // Protects the division below. With 800,000, 160 dividing hours and 20 paid hours, the
        // result is 100,000.
        if (W_HRSPAGDIV <= 0) return;
        W_VLR_LIQ = GLO.W_VLR_LIQ / W_HRSPAGDIV * W_HRSPAG;
        if (debugging())
            debug(" W_VLr_Liq$  " + num(W_VLR_LIQ) + " Tnm:HORS_POR_MES " + num(TNM.HORS_POR_MES) +
                  " glo:w_VLr_Liq " + num(GLO.W_VLR_LIQ) + " w_HrsPagDiv$ " + num(W_HRSPAGDIV) +
                  " w_HrsPag$ " + num(W_HRSPAG));
    } else {
        // Any other factor takes the result as an hourly rate already, so 5,000 for 8 hours gives
        // 40,000.
        W_VLR_LIQ = GLO.W_VLR_LIQ * W_HRSPAG;
    }
    GLO.W_VLR_LIQ = W_VLR_LIQ;
    if (GLO.W_VLR_LIQ <= 0) return;
    // The concept's own line goes first, because DISTRIBUYE replaces the concept in the current
    // entry.
    O_MVTLIQ();
    DISTRIBUYE();
    // The amounts are already posted, so zero keeps MVTLIQ from posting the last one again.
    GLO.W_VLR_LIQ = 0;
}

// Posts a percentage of W_VLR_ORG times W_HRSPAG under each concept of AgrupDistribuir, so the
// caller must set both members first. The entry is left on the last concept handled, which is why
// DISTRIBUIR saves and restores it.
void Lq090::DISTRIBUYE() {
    read_param(TBC.AGRUPDISTRIBUIR, "AgrupDistribuir");
    if (TBC.AGRUPDISTRIBUIR.blank()) return;
    if (debugging()) debug("Tbc:AgrupDistribuir " + TBC.AGRUPDISTRIBUIR.str());
    FILTRADO = "Select * From CAD  Where  CAD.Agrupacion = " + FNSQLFMT(TBC.AGRUPDISTRIBUIR.str());
    std::vector<GroupingShare> shares;
    if (!grouping_shares(FILTRADO, shares)) {
        coded_stop(" ");
        return;
    }
    const bool monthly = up_is(TBC.TPFACTOR.str(), "M");
    for (const GroupingShare& share : shares) {
        GLO.TAB_C.buffer.CONCEPTO = share.concept_code;
        if (monthly) {
            W_VLR_LIQ =
                divide(W_VLR_ORG, TNM.HORS_POR_MES, "DISTRIBUYE") * W_HRSPAG * share.percent / 100;
        } else {
            // Each share starts from W_VLR_ORG and not from GLO.W_VLR_LIQ, which changes on every
            // pass. With 1,000,000, one hour and shares of 60 and 40, the lines are 600,000 and
            // 400,000.
            W_VLR_LIQ = W_VLR_ORG * W_HRSPAG * share.percent / 100;
        }
        GLO.W_VLR_LIQ = W_VLR_LIQ;
        if (debugging())
            debug(" W_VLr_Liq$  " + num(W_VLR_LIQ) + " Tnm:HORS_POR_MES " + num(TNM.HORS_POR_MES) +
                  " glo:w_VLr_Liq " + num(GLO.W_VLR_LIQ) + " Por el Concepto " +
                  share.concept_code);
        if (GLO.W_VLR_LIQ > 0) O_MVTLIQ();
    }
}

// Spreads the result over a grouping through DISTRIBUYE, then puts the original concept, type and
// value back so that MVTLIQ can post the concept's own line as well.
void Lq090::DISTRIBUIR() {
    // With a single hour, the product in DISTRIBUYE leaves the amount itself.
    W_HRSPAG = 1;
    W_VLR_LIQ = 0;
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    TIPO = GLO.TAB_C.buffer.TIPO.str();
    GUARDA_VLR = GLO.W_VLR_LIQ;
    W_VLR_ORG = GLO.W_VLR_LIQ;
    TBC.FACTORINV = policy::number("FactorInv") / 100;
    read_param(TBC.NPAGCPTO, "NPagCptO");
    if (TBC.FACTORINV <= 0) TBC.FACTORINV = 1;
    // The divisor is the parameter over 100, so 200 gives 2 and a result of 1,000,000 is
    // distributed as 500,000. The concept's own line keeps the undivided value.
    W_VLR_ORG = W_VLR_ORG / TBC.FACTORINV;
    if (debugging())
        debug(" Factor Inverso " + num(TBC.FACTORINV) + " w_VLr_org$ " + num(W_VLR_ORG) +
              " por factor ");
    DISTRIBUYE();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
    GLO.TAB_C.buffer.TIPO = TIPO.str();
    GLO.W_VLR_LIQ = GUARDA_VLR;
    // With "S" the distributed lines stand alone and the original concept gets no line from
    // MVTLIQ.
    if (rt::upper(TBC.NPAGCPTO.str()) == "S") GLO.W_VLR_LIQ = 0;
    if (debugging())
        debug(" glo:w_VLr_Liq " + num(GLO.W_VLR_LIQ) + " Por el Concepto " + concept_code());
}

// Changes the concept and type of the current entry and leaves the value alone. The posting itself
// is done at the end of MVTLIQ.
void Lq090::OTRO_CONCEPTO() {
    read_param(TBC.OTROCPT, "OtroCpt");
    read_param(TBC.TIPOCPT, "TipoCpt");
    GLO.TAB_C.buffer.TIPO = TBC.TIPOCPT.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC.OTROCPT.str();
    if (debugging())
        debug(" TBC:OtroCpt " + TBC.OTROCPT.str() + " TBC:TipoCpt " + TBC.TIPOCPT.str() +
              " TBC:Tipo " + GLO.TAB_C.buffer.TIPO.str() + " TBC:Concepto " + concept_code());
}

// ---- "A": the reported hour novelties of a grouping valued at the hours computed ----------

void Lq090::AGRUPACION_() {
    // The computed result is dropped, since this mode pays the reported novelties instead. The
    // hours come from QNOV and their worth from the lines already posted in QAGR. Both queues are
    // members, so they are emptied first to keep lines of an earlier call out.
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    QNOV.free();
    QAGR.free();
    read_param(TBC.AGRUPNOVEDADES, "AgrupNovedades");
    read_param(TBC.AGRUPDISHEXT, "AgrupDisHEXT");
    read_param(TBC.AGRUPDISORD, "AgrupDisORD");
    if (TBC.AGRUPNOVEDADES.blank() || TBC.AGRUPDISHEXT.blank()) return;
    if (debugging())
        debug(" Tbc:AgrupNovedades " + TBC.AGRUPNOVEDADES.str() + " Tbc:AgrupDisHEXT " +
              TBC.AGRUPDISHEXT.str() + " Tbc:AgrupDisORD " + TBC.AGRUPDISORD.str());
    CARGA_QNOV();
    if (debugging()) debug(" RECORDS(QNOV) " + rt::num_text(QNOV.records()));
    if (QNOV.records() == 0) return;
    AGRUPA = TBC.AGRUPDISHEXT.str();
    // "E" and "O" also set the order of use: the sort below is by this letter, and "E" comes
    // before "O".
    TIPOPROC = "E";
    CARGA_QAGR();
    AGRUPA = TBC.AGRUPDISORD.str();
    TIPOPROC = "O";
    CARGA_QAGR();
    if (debugging()) debug(" RECORDS(QAGR) " + rt::num_text(QAGR.records()));
    if (QAGR.records() == 0) {
        if (debugging()) debug(" NO EXISTEN CONCEPTOS DE HORAS EXTRAS U ORDINARIO LIQUIDADOS");
        return;
    }
    // Overtime lines give their hours first.
    QAGR.sort([](const QagrEntry& a, const QagrEntry& b) { return a.TIPO.str() < b.TIPO.str(); });
    for (long i = 1; i <= QNOV.records(); ++i) {
        QNOV.get(i);
        if (!(QNOV.buffer.HRS_TOT > QNOV.buffer.HRS_ASIG)) continue;
        REVISA_MLQ();
        // REVISA_MLQ changes the buffer, so the assigned hours and value must be written back to
        // the queue. A novelty that found no hours to draw on keeps no value and is not posted.
        QNOV.put();
        if (QNOV.buffer.VALOR <= 0) continue;
        GLO.TAB_C.buffer.CONCEPTO = QNOV.buffer.CONCEPTO.str();
        // Fixed positions: 12 characters of loan, 3 of instalment and 4 of associated concept.
        // CARGA_NOV cuts the same layout at 1, 13 and 16, so the widths must change together.
        GLO.TBW = rt::fit_fixed(QNOV.buffer.N_PRESTAMO.str(), 12) +
                  rt::fit_fixed(QNOV.buffer.CUOTA_P.str(), 3) +
                  rt::fit_fixed(QNOV.buffer.CPTO_ASOC.str(), 4);
        GLO.W_CCOSTO = QNOV.buffer.CCOSTO.clip();
        GLO.W_VLR_LIQ = QNOV.buffer.VALOR;
        // The line carries all the reported hours, even when the posted lines ran out and the
        // value covers fewer of them.
        GLO.W_HRS_LIQ = QNOV.buffer.HRS_TOT;
        if (debugging())
            debug(" VA A GRABAR EL CONCEPTO " + QNOV.buffer.CONCEPTO.str() + " valor " +
                  num(GLO.W_VLR_LIQ) + " horas " + num(GLO.W_HRS_LIQ) + " ccosto " +
                  GLO.W_CCOSTO.str());
        O_MVTLIQ();
    }
}

void Lq090::CARGA_QNOV() {
    FILTRADO = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(TBC.AGRUPNOVEDADES.str());
    std::vector<GroupingShare> concepts;
    if (!grouping_shares(FILTRADO, concepts)) {
        short_stop();
        return;
    }
    for (const GroupingShare& c : concepts) {
        // VERIFICA_CPT takes its concept from this member.
        CONCEPTO = c.concept_code;
        VERIFICA_CPT();
    }
}

// Finds the concept's first novelty in TAB_N and queues it with the entries right after it that
// match in loan, instalment and cost centre. The scan ends at the first difference, so it relies
// on matching entries being next to each other.
void Lq090::VERIFICA_CPT() {
    const std::string wanted = CONCEPTO.clip();
    TabNQueue& q = GLO.TAB_N;
    if (!q.get_first([&](const TabNEntry& e) { return e.CONCEPTO.clip() == wanted; })) return;
    // The novelties of the first loan, instalment and cost centre of the concept.
    const std::string loan = rt::clip(rt::fit_at_most(q.buffer.N_PRESTAMO.str(), 12));
    const std::string instalment = rt::clip(rt::fit_at_most(q.buffer.CUOTA_P.str(), 3));
    const std::string cost_centre = q.buffer.CCOSTO.clip();
    // Set once before the loop, as CARGA_NOV reads the loan, instalment, associated concept and
    // cost centre from these two globals for every entry of the run.
    GLO.TBW = rt::fit_fixed(loan, 12) + rt::fit_fixed(instalment, 3) +
              rt::fit_fixed(q.buffer.CPTO_ASOC.str(), 4);
    GLO.W_CCOSTO = cost_centre;
    for (long pos = q.pointer(); pos <= GLO.N_NVN && q.get(pos); ++pos) {
        const TabNEntry& n = q.buffer;
        if (n.CONCEPTO.clip() != wanted) break;
        if (rt::clip(rt::fit_at_most(n.N_PRESTAMO.str(), 12)) != loan ||
            rt::clip(rt::fit_at_most(n.CUOTA_P.str(), 3)) != instalment ||
            n.CCOSTO.clip() != cost_centre)
            break;
        CARGA_NOV();
    }
}

void Lq090::CARGA_NOV() {
    const TabNEntry& n = GLO.TAB_N.buffer;
    // A fresh entry keeps the assigned hours and the value of the previous novelty from being
    // carried into this one.
    QNOV.buffer = QnovEntry{};
    QNOV.buffer.CONCEPTO = n.CONCEPTO.str();
    QNOV.buffer.N_PRESTAMO = rt::sub(GLO.TBW.str(), 1, 12);
    QNOV.buffer.CUOTA_P = rt::sub(GLO.TBW.str(), 13, 3);
    QNOV.buffer.CPTO_ASOC = rt::sub(GLO.TBW.str(), 16, 4);
    QNOV.buffer.CCOSTO = GLO.W_CCOSTO.str();
    QNOV.buffer.HRS_TOT = n.HORAS;
    QNOV.add();
}

// Runs once for each grouping. AGRUPA says which one to read, and TIPOPROC is the letter that
// MOVIMIENTO puts on every line it adds, so both must be set before the call.
void Lq090::CARGA_QAGR() {
    FILTRADO = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(AGRUPA.str());
    std::vector<GroupingShare> concepts;
    if (!grouping_shares(FILTRADO, concepts)) {
        short_stop();
        return;
    }
    for (const GroupingShare& c : concepts) {
        CONCEPTO = c.concept_code;
        MOVIMIENTO();
    }
}

// Collects the employee's MLQ lines for one concept in the current period. They are the source of
// the hourly values, so those concepts must have been posted before this mode runs.
void Lq090::MOVIMIENTO() {
    FILTRADO = "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
               " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
               " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
               " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
               " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
               " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               " MLQ.CONCEPTO = " + FNSQLFMT(CONCEPTO.str());
    rt::OpenedHere mlq(MLQ);
    if (!MLQ.send_sql(FILTRADO)) {
        short_stop();
        return;
    }
    while (MLQ.next()) {
        QAGR.buffer = QagrEntry{};
        QAGR.buffer.TIPO = TIPOPROC.str();
        QAGR.buffer.CONCEPTO = MLQ.CONCEPTO.str();
        // Both start from the same hours. HRS_LIQ stays fixed as the divisor for the hourly value,
        // while HRS_PEN goes down as novelties use the line.
        QAGR.buffer.HRS_LIQ = MLQ.HORAS;
        QAGR.buffer.HRS_PEN = MLQ.HORAS;
        QAGR.buffer.VALOR = MLQ.VALOR;
        QAGR.add();
        if (debugging())
            debug(" AGREGANDO CONCEPTO " + MLQ.CONCEPTO.str() + " horas " + num(MLQ.HORAS) +
                  " valor " + num(MLQ.VALOR));
    }
}

// Covers a novelty's hours from the posted lines in queue order, each at its own hourly value. For
// 10 hours, an overtime line of 6 hours worth 90,000 is used up, and the other 4 come from a line
// of 40 hours worth 400,000 at 10,000 each. The value is 130,000 and that second line keeps 36
// hours pending.
void Lq090::REVISA_MLQ() {
    QnovEntry& n = QNOV.buffer;
    for (long j = 1; j <= QAGR.records(); ++j) {
        QAGR.get(j);
        QagrEntry& line = QAGR.buffer;
        if (line.HRS_PEN <= 0) continue;
        HORAS_REV = n.HRS_TOT - n.HRS_ASIG;
        if (HORAS_REV <= 0) break;
        // A line with pending hours always has hours of its own to divide by.
        if (HORAS_REV < line.HRS_PEN) {
            n.VALOR += line.VALOR / line.HRS_LIQ * HORAS_REV;
            n.HRS_ASIG += HORAS_REV;
            line.HRS_PEN -= HORAS_REV;
        } else {
            n.VALOR += line.VALOR / line.HRS_LIQ * line.HRS_PEN;
            n.HRS_ASIG += line.HRS_PEN;
            line.HRS_PEN = 0;
        }
        // The reduced pending hours are stored so that the next novelty cannot use the same hours
        // again.
        QAGR.put();
    }
}

// ---- "F": a split between the concept and another concept ---------------------------------

void Lq090::DIVIDIR() {
    // Posts the first part here and leaves the second in GLO.W_VLR_LIQ under the other concept for
    // MVTLIQ to post. Unless Distribuir is "S", and Factor and OtroCpt are given, the whole value
    // stays with the original concept.
    read_param(TBC.DISTRIBUIR, "Distribuir");
    if (debugging()) debug(" Distribuir " + TBC.DISTRIBUIR.str() + " VALOR " + num(GLO.W_VLR_LIQ));
    if (!up_is(TBC.DISTRIBUIR.str(), "S")) return;
    // The setting is divided by 100 here and again where it is applied, so 6000 gives 60 and then
    // 60 percent. A value of 1,000,000 splits into 600,000 and 400,000.
    GLO.TAB_C.buffer.FACTOR = policy::number("Factor") / 100;
    read_param(TBC.OTROCPT, "OtroCpt");
    if (debugging())
        debug(" OtroCpt " + TBC.OTROCPT.str() + " Factor " + num(GLO.TAB_C.buffer.FACTOR) +
              " VALOR " + num(GLO.W_VLR_LIQ));
    if (GLO.TAB_C.buffer.FACTOR > 0 && !TBC.OTROCPT.blank()) {
        const double value = GLO.W_VLR_LIQ;
        const double first = rt::round_to(value * GLO.TAB_C.buffer.FACTOR / 100, 1);
        // Taken by subtraction, so the rounding of the first part is made up in the second and the
        // two add up to the value.
        double second = value - first;
        if (debugging())
            debug(" Valor1 " + num(first) + " Valor2 " + num(second) + " VALOR " + num(value));
        GLO.W_VLR_LIQ = first;
        // This must run while the entry still holds the original concept, which is replaced a few
        // lines below.
        O_MVTLIQ();
        // A factor above 100 makes the first part larger than the value. The second part is then
        // zero, and MVTLIQ posts nothing more.
        if (second <= 0) second = 0;
        GLO.W_VLR_LIQ = second;
        GLO.TAB_C.buffer.CONCEPTO = TBC.OTROCPT.str();
    }
    if (debugging())
        debug(" Liquidar valor " + num(GLO.W_VLR_LIQ) + " TBC:Tipo " + GLO.TAB_C.buffer.TIPO.str() +
              " TBC:Concepto " + concept_code());
}

// ---- "DA": the value under the employee's association concept -----------------------------

bool Lq090::DISTRIBUIRASE() {
    // Looks for the first concept of the employee's association that exists in CPT with type 1 and
    // posts the whole value there. False means nothing was posted, and MVTLIQ goes on to its own
    // posting.
    TabCEntry& entry = GLO.TAB_C.buffer;
    // An association already in the entry is used as it is, and one that is looked up is stored
    // there.
    if (entry.ASOCIACION.blank())
        entry.ASOCIACION = rt::clip(VARCPTGEN(concept_code(), "No", "No", "Asociacion", 1));
    if (debugging())
        debug("Asociacion " + entry.ASOCIACION.str() + " Valor liquidado " + num(GLO.W_VLR_LIQ) +
              " Concepto " + concept_code());
    if (entry.ASOCIACION.blank()) return false;
    ASE_GRABO = 0;
    FILTRADO = " SELECT * FROM ASE  WHERE  ASE.ASOCIACION = " + FNSQLFMT(entry.ASOCIACION.str()) +
               " AND " + " ASE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY ASE.CONCEPTO ";
    // The names are read in full before any posting, so the ASE cursor is no longer needed when
    // O_MVTLIQ runs.
    std::vector<std::string> members;
    {
        rt::OpenedHere ase(ASE);
        if (!ASE.send_sql(FILTRADO)) {
            trace_line(" ERROR EN CONCEPTO " + concept_code() + " O_PROMSAL ASE " +
                       rt::num_text(rt::error_code()) + " " + rt::driver_message() + " " +
                       FILTRADO);
            return false;
        }
        while (ASE.next()) members.push_back(ASE.CONCEPTO.clip());
    }
    rt::OpenedHere cpt(CPT);
    for (const std::string& member : members) {
        if (debugging())
            debug(" Concepto Asociacion " + member + " Asociacion " + entry.ASOCIACION.str() +
                  " Valor liquidado " + num(GLO.W_VLR_LIQ));
        CPT.clear();
        CPT.CONCEPTO = member;
        if (!CPT.get(CPT.CPTLLAVE)) continue;
        if (rt::to_number(CPT.TIPO.str()) != 1) continue;
        // Set before the value is tested. With a negative value nothing is posted here, the entry
        // ends on the last matching concept, and MVTLIQ uses that concept if PROCNEG is "S".
        entry.CONCEPTO = member;
        if (GLO.W_VLR_LIQ <= 0) continue;
        if (debugging()) debug(" Liquidar por el Concepto " + member);
        ASE_GRABO = 1;
        O_MVTLIQ();
        // One posting is enough: going on would pay the full value again under the next matching
        // concept.
        break;
    }
    return ASE_GRABO == 1;
}

}  // namespace base_type
