// The withholding of the month's base: procedure "1" by the income-tax table in tax value
// units (projected to a month as the concept says, the part above the table's top at its
// own percentage, the legal bonuses apart at their own rate, or the special withholding on
// the annual base), procedure "2" by the employee's percentage; any other code adds nothing.
#include <string>

#include "common/incometax.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"

namespace settlement_withholding {

// Expects the bases and hours that PROCESONORMAL left in the object.
void Ldf74::PROCEDIMIENTOS() {
    if (debugging())
        debug(" Inicia Procedimientos " + EMP.PROCEDIMTO.clip() + " w_Base_V$ " +
              rt::num_text(w_Base_V) + " w_Base_T$ " + rt::num_text(w_Base_T) + " wHrsMes$  " +
              rt::num_text(wHrsMes) + " wHrsTtl$ " + rt::num_text(wHrsTtl) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd) + " Ldf:ProyBase " + TBD.PROYBASE.clip() +
              " TNM:Hors_Por_Mes " + rt::num_text(TNM.HORS_POR_MES));
    PROCEDIMIENTO_NORMAL();
}

// Adds to W_VALOR and never clears it, so the caller's starting amount counts. Procedure "1" looks
// up the rate with a base projected to the month but applies it to the real base in w_Base_V, so a
// short period pays the rate of its monthly level.
void Ldf74::PROCEDIMIENTO_NORMAL() {
    const std::string procedure = EMP.PROCEDIMTO.clip();
    if (procedure == "2") {
        // A percentage of 8.5 on 4,000,000 adds 340,000 and stores 0.085 as the base rate. At zero
        // or below nothing is added and the stored rate is left as it was.
        if (EMP.PORC_RFTE > 0) {
            W_VALOR += w_Base_V * EMP.PORC_RFTE / 100;
            GLO.MLQPRO_BASE = EMP.PORC_RFTE / 100;
            if (debugging())
                debug(" % empleado " + rt::num_text(W_VALOR) + " EMP:Porc_Rfte " +
                      rt::num_text(EMP.PORC_RFTE));
        }
        return;
    }
    if (procedure != "1") return;

    // Only the starting value: the projections below recompute wBaseT from w_Base_V and so replace
    // the projected base when they apply.
    wBaseT = TBD.PROYBASE.clip() == "S" ? w_Base_T : w_Base_V;
    if (debugging())
        debug(" Base " + rt::num_text(w_Base_V) + " Base Proyectada " + rt::num_text(w_Base_T));
    // The base looked up, projected to a month by hours.
    const auto to_month = [this] {
        if (rules.month_hours_default && !(wHrsMes > 0)) wHrsMes = TNM.HORS_POR_MES;
        // Pay per hour covered, times the hours of a full month: 1,500,000 over 120 hours becomes
        // 3,000,000 for 240.
        wBaseT = ratio(w_Base_V, wHrsMes, "horas del mes") * TNM.HORS_POR_MES;
    };
    // Here the target is the hours of the settlement's period rather than those of the month, and
    // this choice wins over the tests by place in the month.
    if (TBD.PM1PS3.str() == "T") {
        if (rules.month_hours_default && !(wHrsMes > 0)) wHrsMes = wHrsTtl;
        wBaseT = ratio(w_Base_V, wHrsMes, "horas del mes") * wHrsTtl;
    } else if (wFinMes == 0) {
        if (TBD.PM1PS1.str() == "P" && TNM.DIAS_P < 30) to_month();
    } else if (TBD.PM1PS3.str() == "C") {
        to_month();
    }
    if (debugging())
        debug(std::string(rules.month_hours_default ? " " : " 2. ") + "Proyeccion Base Total " +
              rt::num_text(wBaseT) + " Horas Mes " + rt::num_text(wHrsMes) + " Horas Totales " +
              rt::num_text(wHrsTtl));
    const bool bonuses_in_base = up(TBD.BASEMLEG.str()) == "S";
    // Comes after the projection, so the bonuses enter wBaseT only if MNEJAHORASPAGADAS recomputes
    // it. Clearing wVlrPrm further down keeps them from being taxed again apart.
    if (bonuses_in_base) w_Base_V += wVlrPrm;
    MNEJAHORASPAGADAS();

    // The part above the table's top, at its own percentage (a year without a top has none).
    if (VSY.VR_TOPE_RFTE > 0 && wBaseT > VSY.VR_TOPE_RFTE) {
        // Brings the monthly excess back to the hours covered: 2,000,000 over the top, with 120 of
        // 240 hours, gives 1,000,000. That part is taken off w_Base_V so that the table's rate
        // does not tax it too.
        const double excess =
            ratio(wBaseT - VSY.VR_TOPE_RFTE, TNM.HORS_POR_MES, "horas por mes") * wHrsMes;
        W_VALOR += excess * VSY.PORC_EXC_RFT / 100;
        wBaseT = VSY.VR_TOPE_RFTE;
        w_Base_V -= excess;
        if (debugging())
            debug(" Manejo del Exceso de Tabla " + rt::num_text(excess) + " Liquidado " +
                  rt::num_text(W_VALOR));
    }
    TBD.TIPOIMP = settlement::variable("Ldf:TipoImp", 4);

    wBaseconvertir = wBaseT;
    CONVERTIRAUVT();
    // CONVERTIRAUVT sets this to 0 to say that the special withholding does not apply. Leaving
    // here keeps what the excess already added and skips the bonuses.
    if (!(wBaseconvertir > 0)) return;
    const bool special = up(TBD.RETESP.str()) == "S";
    if (table_found) {
        const double by_table =
            special ? VRB.RFTE_ACT
                    : ratio(w_Base_V * VRB.RFTE_ACT / 100, TBD.VLR_2, "divisor de la tarifa");
        W_VALOR += by_table;
    }
    // Turns the annual tax back into one period's share, 1,200,000 over 12 being 100,000. The
    // divisor is reliable only after CONVERTIRAUVT, which replaces a missing one with 12.
    if (special) W_VALOR = ratio(W_VALOR, TBD.DIVISOR, "divisor");
    if (bonuses_in_base) wVlrPrm = 0;
    // Stored before the bonuses are looked up, because that second conversion overwrites the
    // marginal rate.
    GLO.MLQPRO_BASE = TIM_marginal;
    const bool by_share = rules.bonuses_by_taxed_share;
    if (debugging())
        debug(" % tabal " + rt::num_text(VRB.RFTE_ACT) + " Ldf:TipoImp " + TBD.TIPOIMP.clip() +
              (by_share ? " Ldf:Vlr_2 " + rt::num_text(TBD.VLR_2) : std::string()) + " Liquidado " +
              rt::num_text(W_VALOR));

    // The legal bonuses apart, at the effective rate of their own taxed share (of the whole
    // bonus in the variant).
    if (wVlrPrm > 0) {
        if (by_share) {
            if (debugging())
                debug(" wVlrPrm$ " + rt::num_text(wVlrPrm) + " Loc:PorcMaxSal " +
                      rt::num_text(LOC.PORCMAXSAL));
            // With a share of 0.75, a bonus of 2,000,000 is looked up and taxed as 1,500,000. The
            // field itself changes, so later readers see the reduced bonus.
            wVlrPrm = wVlrPrm * LOC.PORCMAXSAL;
        }
        wBaseconvertir = wVlrPrm;
        CONVERTIRAUVT();
        if (table_found) {
            W_VALOR += ratio(wVlrPrm * VRB.RFTE_ACT / 100, TBD.VLR_2, "divisor de la tarifa");
        }
        if (by_share) {
            if (debugging())
                debug(" Nueva base prima wVlrPrm$ " + rt::num_text(wVlrPrm) + " Base de Legales" +
                      rt::num_text(wBaseconvertir) + " Liquidado " + rt::num_text(W_VALOR));
        }
    }
}

// Projects by the hours really paid instead of those of the period: 1,000,000 for 80 hours gives
// 3,000,000 for 240. The test for positive hours also guards the division, and equal hours leave
// the earlier projection alone.
void Ldf74::MNEJAHORASPAGADAS() {
    if (debugging())
        debug(" MnejaHoraspagadas w_Base_V$ " + rt::num_text(w_Base_V) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd) + " TNM:Hors_Por_Mes " + rt::num_text(TNM.HORS_POR_MES));
    if (up(TBD.MNJHRSPAG.str()) == "S" && wHrsPgd > 0 && wHrsMes != wHrsPgd)
        wBaseT = w_Base_V / wHrsPgd * TNM.HORS_POR_MES;
}

// Takes pesos in wBaseconvertir and leaves the rate, the marginal rate and table_found for the
// caller. It reuses wBaseT for the table's own measure, so the base in pesos is gone from there
// afterwards. The results are cleared first, so a failed search cannot leave the rate of an
// earlier one.
void Ldf74::CONVERTIRAUVT() {
    VRB.TASAMARG = 0;
    VRB.DSCTOUVT = 0;
    VRB.ADICCUVT = 0;
    VRB.RFTE_ACT = 0;
    TIM_marginal = 0;
    table_found = 0;
    const bool special = up(TBD.RETESP.str()) == "S";
    if (!special) {
        // A base of 5,000,000 with a unit of 50,000 is looked up as 100 units.
        wBaseT = ratio(wBaseconvertir, TBD.VLRUVT, "valor de la UVT");
    } else {
        if (!(TBD.DIVISOR > 0)) TBD.DIVISOR = 12;
        wBaseT = wBaseconvertir * TBD.DIVISOR;
        TBD.TOPRETESP = settlement::variable_number("Ldf:TopRetEsp");
        if (!(TBD.TOPRETESP > 0)) TBD.TOPRETESP = 50000;
        if (debugging())
            debug(" wBaseconvertir$  " + rt::num_text(wBaseconvertir) + " Ldf:TopRetEsp  " +
                  rt::num_text(TBD.TOPRETESP) + " Tbd:Divisor " + rt::num_text(TBD.DIVISOR));
        // An annual base equal to the ceiling is still free of withholding; the zero tells the
        // caller to stop.
        if (TBD.TOPRETESP >= wBaseT) {
            wBaseconvertir = 0;
            return;
        }
    }
    if (debugging())
        debug(" Base de Tabla " + rt::num_text(wBaseT) + " Ldf:VlrUVT " + rt::num_text(TBD.VLRUVT) +
              " Ldf:RetEsp " + TBD.RETESP.clip());
    const TableTax t = table_tax(PRF.CLASE_TIMP.str(), wBaseT);
    table_found = t.found;
    if (!t.found) return;
    TIM_marginal = t.marginal;
    VRB.TASAMARG = t.marginal;
    VRB.DSCTOUVT = t.subtracted;
    VRB.ADICCUVT = t.added;
    Impuesto = t.tax;
    // The same field carries an amount in the special case and a percentage otherwise, so its
    // readers must make the same distinction.
    VRB.RFTE_ACT = special ? t.tax : t.rate;
    if (debugging())
        debug(" Tasa Marginal  " + rt::num_text(VRB.TASAMARG) + " Descuento UVT  " +
              rt::num_text(VRB.DSCTOUVT) + " Adicion UVT " + rt::num_text(VRB.ADICCUVT) +
              " Impuesto$ " + rt::num_text(Impuesto) + " Tarifa " + rt::num_text(VRB.RFTE_ACT) +
              " wBaseT$  " + rt::num_text(wBaseT) + " LOC:Rfte_Act  " + rt::num_text(VRB.RFTE_ACT));
}

}  // namespace settlement_withholding
