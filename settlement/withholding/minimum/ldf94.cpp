// The variant's frame (the procedure asked before the outside calculator, procedure "2"
// without a percentage not stopped, the rounding code "T" kept, the refund's code left in
// the concept row), its bases by the ordinary or the minimum mode, and the minimum table.
#include "settlement/withholding/minimum/ldf94.h"

#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "data/tables/tim.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"

namespace settlement_withholding {

namespace {
// The clamp comes before the narrowing, so a setting of 40000 becomes 32767 and does not wrap to a
// negative number.
std::int16_t small_number(std::string_view name) {
    return static_cast<std::int16_t>(
        std::clamp<long long>(rt::to_whole(settlement::variable_number(name)), -32768, 32767));
}
// Negative numbers become 0 and those above 255 become 255; a bare cast to a byte would turn 257
// into 1 and ask for another variable.
double worker_variable(std::int16_t number) {
    return LEERVRBTRB(static_cast<std::uint8_t>(std::clamp<int>(number, 0, 255)));
}
}  // namespace

Ldf94::Ldf94() {
    rules.policy = "LDF94";
    rules.whole_hours = true;
    rules.working_time_factor = false;
    rules.month_hours_default = false;
    rules.bonuses_by_taxed_share = false;
    rules.month_end_by_periods = false;
    rules.later_years = false;
    rules.auxiliary_lines = false;
}

// RETMINIMA is read in PROCESONORMAL, so the answer counts only from there on. A value other than
// an exact "S" means the ordinary mode.
bool Ldf94::minimum() const {
    return TBD94.RETMINIMA.clip() == "S";
}

void Ldf94::run() {
    TBD.DEBUG = settlement::debug_on() ? 1 : 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    W_BAS_LIQ = 0;
    W_VALOR = LQD.VALOR;
    // LIQUIDA may overwrite the employee's procedure for a re-settlement, so it is saved here and
    // put back at the end. The manual exit comes before that change and needs no restoring.
    EMPPROCEDIMTO = EMP.PROCEDIMTO.str();
    LIQUIDA();
    if (MANUAL != 1) {
        // Zero and negative results are not recorded. The concept code is read only now because
        // PAGOSANTERIRORES may have replaced it with the refund's.
        if (W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, 0, W_VALOR, W_BAS_LIQ);
        EMP.PROCEDIMTO = EMPPROCEDIMTO.str();
    }
}

void Ldf94::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = settlement::variable("Ldf:Npag", 4);
    if (up(TBD.NPAG.str()) == "S") {
        if (debugging()) debug("No va a liquidar el concepto " + concept_code());
        return;
    }
    // An amount already present, or a manual mark, is left as it stands: MANUAL tells run()
    // neither to record nor to restore anything.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    TOMARPRF();
    TBD94.SIEMPPROC1 = settlement::variable("Ldf:SiempProc1", 4);
    wHrsPgd = 0;
    wIndMns = 0;
    if (debugging()) debug("Procedimiento " + EMP.PROCEDIMTO.clip());
    // A re-settlement by procedure "1" whatever the employee's, before anything is asked.
    if (TBD94.SIEMPPROC1.clip() == "S" && LQE.INDRELIQ.clip() == "1") {
        EMP.PROCEDIMTO = "1";
        if (debugging())
            debug("Nuevo Procedimiento " + EMP.PROCEDIMTO.clip() + " LQE:INDRELIQ " +
                  LQE.INDRELIQ.str());
    }
    TBD.CALCULAPROCD = settlement::variable("Ldf:CalculaProcd", 5);
    TBD.DIASLAB = settlement::variable("Ldf:diaslab", 5);
    if (up(TBD.CALCULAPROCD.str()) == "S" && !PLORT()) return;
    // Procedure "2" goes on without a percentage (it then adds nothing).
    if (EMP.PROCEDIMTO.clip().empty()) return;

    PROCESONORMAL();
    if (!(TBD.VLR_2 > 0)) TBD.VLR_2 = 100;
    // No calculation follows when the year has no UVT value or when the minimum mode was asked for
    // and qualifies() refused it.
    if (computes == 0) {
        if (minimum()) {
            if (debugging())
                debug(" Para RETENCION MINIMA Revise Datos DEL DECLARANTE EMP:EMPLEADO " +
                      EMP.EMPLEADO.clip());
        }
        return;
    }
    PROCEDIMIENTOS();
    // Set here for both modes, so the base is kept even when the minimum table found no range and
    // CONVERTIRAUVTMIN returned early.
    GLO.MLQBASE = w_Base_V;
    // The rounding touches the month's full withholding, before the earlier payments come off, so
    // the difference itself is not rounded again.
    if (up(TBC.REDONDEO.str()) != "T") W_VALOR = rt::round_to(W_VALOR, 1);
    PAGOSANTERIRORES();
}

void Ldf94::PAGOSANTERIRORES() {
    wVlrMesR = 0;
    if (debugging())
        debug(" PagosAnterirores wIndMns# " + rt::num_text(wIndMns) + " PRF:Cpt_Rft " +
              PRF_.CPT_RFT.clip());
    // LIQUIDA clears wIndMns before the bases are built. While it is still 0, no earlier
    // withholding is subtracted.
    if (wIndMns == 0) return;
    // Without the grouping only a trace line is left; wVlrMesR stays 0 and the full amount stands.
    if (PRF_.CPT_RFT.blank()) {
        trace_line("Falta Agrupacion de Ref.Fuente en variable PRF:Cpt_Rft ");
    } else {
        wVlrMesR = accumulated(PRF_.CPT_RFT.str(), GLO.F_I, VRB.F_FINACU);
        if (debugging())
            debug(" Valor Rfte de Periodo Anteriores PRF:Cpt_Rft " + rt::num_text(wVlrMesR));
    }
    if (debugging())
        debug(" Valor " + rt::num_text(W_VALOR) + " wVlrMesR$ " + rt::num_text(wVlrMesR) +
              " wVlrPrd$ 0");
    // A re-settlement subtracts the month's earlier withholding whole, too.
    W_VALOR -= wVlrMesR;
    if (debugging()) debug(" Valor Liquidado " + rt::num_text(W_VALOR));
    // What the month withheld in excess goes back on the refund concept, which stays in the
    // concept row after the call.
    if (W_VALOR < 0 && !TBD.CAMPO_2.blank()) {
        // Example: 300,000 due against 500,000 already withheld gives -200,000, which becomes
        // 200,000 under the CAMPO_2 concept. With CAMPO_2 blank the amount stays negative and
        // run() records nothing.
        W_VALOR = -W_VALOR;
        TBC.CONCEPTO = TBD.CAMPO_2.clip();
    }
}

void Ldf94::PROCESONORMAL() {
    // Each early return below leaves this at 0, which LIQUIDA takes as the sign to stop. A new
    // exit placed after it is set to 1 would let the calculation go on with unfinished bases.
    computes = 0;
    read_settings(false);
    TBD94.RETMINIMA = settlement::variable("RetMinima", 5);
    TBD94.MANEJDECLAR = settlement::variable("ManejDeclar", 5);
    TBD94.TOPEINGR = settlement::variable_number("TopeIngr");

    // The tax unit of the retirement date as presented.
    const auto year = rt::year_of(LQE.F_RETIRO);
    TBD.VLRUVT = rt::to_number(LEERESSO_P(std::to_string(year), "UVT"));
    if (!(TBD.VLRUVT > 0)) {
        trace_line("Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQE:F_RETIRO) " +
                   std::to_string(year));
        TBD.VLRUVT = 0;
        return;
    }
    if (!(TBD94.TOPEINGR > 0)) TBD94.TOPEINGR = 403;
    // The income limit is set in UVT and compared in money, rounded to thousands: 403 units of
    // 45,010 are 18,139,030, which becomes 18,139,000.
    TBD94.TOPEINGR = rt::round_to(TBD94.TOPEINGR * TBD.VLRUVT, 1000);

    if (!minimum()) {
        computes = 1;
        if (debugging())
            debug(
                " -------------------RETENCION EN LA FUENTE NORMAL------------------------------");
        if (debugging())
            debug(" TABLA " + PRF.CLASE_TIMP.clip() + " TBC:TABLA " + TBC.TABLA.clip());
    } else {
        if (debugging())
            debug(
                " -------------------RETENCION EN LA FUENTE MINIMA------------------------------");
        if (!qualifies()) return;
        computes = 1;
        // The minimum mode takes its table from the concept row. CONVERTIRAUVTMIN looks it up
        // through PRF.CLASE_TIMP, so this has to be set first.
        PRF.CLASE_TIMP = TBC.TABLA.str();
        if (debugging())
            debug(" TABLA " + PRF.CLASE_TIMP.clip() + " TBC:TABLA " + TBC.TABLA.clip());
    }

    month_income();

    // The cap is measured on the month's income before deductions, so it must be taken before
    // wBseGrv is reduced: at 30 percent, 10,000,000 allows 3,000,000. Without a percentage the
    // whole income is the cap.
    const double pension_max = (PRF.PRC_OBL > 0 ? PRF.PRC_OBL / 100 : 1) * wBseGrv;
    const std::string caps_by = TBD.TOPOBLPR.str();
    // TOPOBLPR "1" keeps the grouping for procedure "1" only, "2" for the other procedures only;
    // other values keep it for both.
    if (caps_by == "1" && EMP.PROCEDIMTO.clip() != "1") PRF_.DED_TOP = "";
    if (caps_by == "2" && EMP.PROCEDIMTO.clip() == "1") PRF_.DED_TOP = "";
    wDedTop = in_month(PRF_.DED_TOP.str());

    if (minimum()) {
        // The income less the mandatory contributions, nothing else.
        wBseGrv -= wDedTop;
        w_Base_V = wBseGrv;
        w_Base_T = wBseGrv;
        if (debugging())
            debug(" Base - Deducciones " + rt::num_text(wBseGrv) + " BASE PROYECTADA " +
                  rt::num_text(w_Base_T) + " wDedTop$ " + rt::num_text(wDedTop));
        return;
    }
    if (wDedTop > pension_max) wDedTop = pension_max;
    TOPEDEDUCCIONES();
    DED_SALUD();
    VAR_SALUD();
    // wDedSalACt stands in only when wDedSal came out at zero or less; the two are never added
    // together.
    if (wDedSalACt > 0 && !(wDedSal > 0)) wDedSal = wDedSalACt;
    wDedExn = 0;
    wVarVivienda = 0;
    wVarPrepagada = 0;
    wVarDepend = 0;
    VARIABLES();
    wBseGrv = wBseGrv - wDedTop - wVarVivienda - wVarPrepagada - wDedSal - wVarDepend;
    w_Base_V = wBseGrv;
    w_Base_T = wBseGrv;
    // The exempt salary comes off the base whole, after the projected base was set.
    MANTOPEMAXEXC();
    PROYECTA_BGRV();
}

bool Ldf94::qualifies() {
    const std::string how = TBD94.MANEJDECLAR.clip();
    // Each setting holds the number of a worker variable. Where that number is not positive, the
    // variable is not read and its field keeps the value it had.
    const auto fetch = [this](bool category) {
        VRB_ING = small_number("PRF:Vrb_Ing");
        VRB_DEC = small_number("PRF:Vrb_dec");
        if (VRB_ING > 0) TBD94.VARINGRESOS = worker_variable(VRB_ING);
        if (VRB_DEC > 0) TBD94.VARDECLAR = worker_variable(VRB_DEC);
        if (category) {
            VRB_EMP = small_number("PRF:Vrb_Emp");
            if (VRB_EMP > 0) TBD94.VARCATEMP = worker_variable(VRB_EMP);
        }
    };
    // "S" refuses procedure "1" and demands a declaring mark and the income limit. "E" demands the
    // mark and a category, without testing procedure or income. With other values the minimum mode
    // applies untested.
    if (how == "S") {
        if (debugging()) debug(" EMP:Procedimto " + EMP.PROCEDIMTO.clip());
        if (EMP.PROCEDIMTO.clip() == "1") return false;
        fetch(false);
        if (TBD94.VARDECLAR == 0) return false;
        // An income exactly at the limit qualifies.
        if (TBD94.TOPEINGR > TBD94.VARINGRESOS) return false;
    } else if (how == "E") {
        if (debugging()) debug(" INICIA DECLARANTE TIPO E EMP:Procedimto " + EMP.PROCEDIMTO.clip());
        fetch(true);
        if (TBD94.VARDECLAR == 0 || TBD94.VARCATEMP == 0) return false;
        if (debugging()) debug(" liquidar retencion minima");
    }
    return true;
}

void Ldf94::PROCEDIMIENTOS() {
    if (debugging())
        debug(" Inicia Procedimientos " + EMP.PROCEDIMTO.clip() + " w_Base_V$ " +
              rt::num_text(w_Base_V) + " w_Base_T$ " + rt::num_text(w_Base_T) + " wHrsMes#  " +
              rt::num_text(wHrsMes) + " wHrsTtl# " + rt::num_text(wHrsTtl) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd));
    if (!minimum()) {
        PROCEDIMIENTO_NORMAL();
        return;
    }
    wBaseT = w_Base_V;
    if (debugging()) debug(" Base " + rt::num_text(w_Base_V) + " wBaseT$ " + rt::num_text(wBaseT));
    wBaseconvertir = wBaseT;
    CONVERTIRAUVTMIN();
}

void Ldf94::CONVERTIRAUVTMIN() {
    if (!(wBaseconvertir > 0)) return;
    // Cleared before the lookup, so that a base without a range does not leave the rates of an
    // earlier calculation in VRB.
    VRB.TASAMARG = 0;
    VRB.DSCTOUVT = 0;
    VRB.ADICCUVT = 0;
    VRB.RFTE_ACT = 0;
    // The table is searched in UVT, not in money: 60,000,000 with a unit of 50,000 is looked up as
    // 1,200.
    wBaseT = ratio(wBaseconvertir, TBD.VLRUVT, "valor de la UVT");
    if (debugging())
        debug(" INICIA CONVERTIR A UVTS Tbd:VlrUVT " + rt::num_text(TBD.VLRUVT) +
              " wBaseconvertir$ " + rt::num_text(wBaseconvertir) + " wBaseT$ " +
              rt::num_text(wBaseT));
    table_found = O_TABIMP(PRF.CLASE_TIMP.str(), wBaseT);
    if (debugging())
        debug(" 1-. Base de Tabla " + rt::num_text(wBaseT) + " w_TImp# " +
              rt::num_text(table_found));
    if (!(table_found > 0)) return;
    VRB.TASAMARG = TIM.VAR_IMP_01 / 100;
    VRB.ADICCUVT = TIM.VAR_IMP_02;
    VRB.DSCTOUVT = TIM.VAR_IMP_03 / 100;
    // A fixed tax for the range, or a percentage of the base less a discount, in UVT.
    if (TIM.VAR_IMP_01 > 0) {
        Impuesto = VRB.TASAMARG;
    } else {
        Impuesto = VRB.ADICCUVT / 100 * wBaseT - VRB.DSCTOUVT;
    }
    if (debugging())
        debug(" 2-.Base de Tabla Tasa Marginal  " + rt::num_text(VRB.TASAMARG) +
              " TIM:Var_Imp_01 " + rt::num_text(TIM.VAR_IMP_01) + " Impuesto$ " +
              rt::num_text(Impuesto));
    VRB.RFTE_ACT = Impuesto * TBD.VLRUVT;
    VALORRTF = VRB.RFTE_ACT;
    w_vlr_liqUVT = VRB.RFTE_ACT;
    if (debugging())
        debug(" 3-.Base de Tabla Minima LOC:VALORRTF " + rt::num_text(VALORRTF) +
              " w_vlr_liqUVT$ " + rt::num_text(w_vlr_liqUVT));
    GLO.MLQBASE = w_Base_V;
    // The effective rate is kept as a whole percentage, since the fraction is rounded to
    // hundredths before the multiplication: 9,450,000 on 60,000,000 is 0.1575, stored as 16. It is
    // informative here; the amount does not depend on it.
    GLO.MLQPRO_BASE =
        rt::round_to(ratio(w_vlr_liqUVT, w_Base_V, "base de la retencion minima"), 0.01) * 100;
    W_VALOR += w_vlr_liqUVT;
    if (debugging()) debug(" 4-.Base de Tabla w_VALOR " + rt::num_text(W_VALOR));
}

}  // namespace settlement_withholding

void LDF94() {
    // A new object for each call keeps bases and flags from passing between concepts. What run()
    // leaves in GLO and the concept row outlives it.
    settlement_withholding::Ldf94 policy;
    policy.run();
}
