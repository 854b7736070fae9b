// The service bonus's closing steps: the bonus days from the seniority or a tax table, the
// consolidated balances added to the average, the final worked days with their absence
// controls, the reliquidation against earlier payments and the split with a special
// association.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/ecs.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "payroll/policies/bonus/lq092.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace service_bonus {

namespace {

std::string num_lq092_closing(double v) {
    return rt::num_text(v);
}
// Makes switch values comparable: trailing blanks go and lower case counts as upper.
template <class T>
std::string up_lq092_closing(const T& field) {
    return rt::upper(rt::clip(field.str()));
}

}  // namespace

// Runs only when "BusCarTag" reads "T" and then takes over DIAS_PAG, dropping any days read
// before. The zero is set before the early return below, so that path cannot leave the earlier
// days in place.
void Lq092::BUSCARTAG() {
    if (up_lq092_closing(TBC_.BUSCARTAG) != "T") return;
    TBC_.DIAS_PAG = 0;
    read_var(TBC_.DIAS_ANTG, var("Dias_antg"));
    // Zero, blank or negative "Dias_antg" falls back to 360 before the search receives it.
    if (TBC_.DIAS_ANTG <= 0) TBC_.DIAS_ANTG = 360;
    read_var(TBC_.TABLAANTG, var("TablaAntg"));
    // The concept's own table replaces the class held in GLO; without one, the class already there
    // is used. The replacement stays in GLO after this routine ends.
    if (!TBC_.TABLAANTG.blank()) GLO.CLASE_ANTG = TBC_.TABLAANTG.str();
    // A blank class leaves no bonus days.
    if (GLO.CLASE_ANTG.blank()) return;
    // The result goes to the debug line only; the days come from whatever row TAG holds after the
    // search.
    const std::uint8_t found =
        O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD, static_cast<std::int32_t>(TBC_.DIAS_ANTG));
    // Beyond the class's last row the search leaves that row: its days are taken.
    TBC_.DIAS_PAG = TAG.VAR_ANTG_01;
    if (debugging())
        debug(" despues de O_TBANTG w_TAnt# " + num_lq092_closing(found) + " " +
              GLO.CLASE_ANTG.str() + " " + num_lq092_closing(TBC_.DIAS_PAG));
}

// Works in two passes: the grouping's concepts are queued first, then one balance per queued
// concept is read from ECS for this employee and date. It adds to PROMMES, so the average must
// already be there. Without a date or a grouping the average stays as it was.
void Lq092::CONSOLIDACION() {
    read_var(TBC_.FCONSOLIDADO, var("Fconsolidado"));
    if (TBC_.FCONSOLIDADO <= 0) return;
    read_var(TBC_.AGRUPCONSOLIDADO, var("Agrupconsolidado"));
    if (TBC_.AGRUPCONSOLIDADO.blank()) return;
    QCONS.free();
    std::string statement;
    for_each_grouping_concept(
        rt::upper(rt::clip(TBC_.AGRUPCONSOLIDADO.str())),
        [&](std::string_view concept_code, std::string_view, double) {
            QCONS.buffer.CPT = rt::upper(rt::clip(concept_code));
            QCONS.add();
        },
        statement);
    if (QCONS.records() == 0) return;
    double consolidated = 0;
    rt::OpenedHere ecs(ECS);
    for (long i = 1; i <= QCONS.records(); ++i) {
        QCONS.get(i);
        // The record is cleared on each turn so that nothing of the previous concept's row is
        // mixed into the new key. A concept without a balance on that exact date adds nothing.
        ECS.clear();
        ECS.EMPLEADO = EMP.EMPLEADO.str();
        ECS.F_CONS = date_of(TBC_.FCONSOLIDADO);
        ECS.CONCEPTO = QCONS.buffer.CPT.str();
        if (ECS.get(ECS.ECSLLAVE)) consolidated += ECS.VLRSLDACT;
    }
    if (consolidated <= 0) return;
    // Brings the balance to a daily share. A total of 720000 adds 720000 / 360 = 2000 under "C",
    // and 720000 / 365, about 1972.60, under any other value.
    const double days = RUVAK::MOD.LOCGRPPRS.TIPCLD.str() == "C" ? 360 : 365;
    PROMMES += consolidated / days;
    if (debugging())
        debug(" Salario Promedio Con Consolidado " + num_lq092_closing(PROMMES) + " Consolidado " +
              num_lq092_closing(consolidated));
}

// Three outcomes: no table leaves everything alone, a found row replaces the days and neutralises
// the factors (except under "S"), and a missing row is only traced, with the values kept.
void Lq092::TABLAIMPTOS() {
    read_var(TBC_.TABLAIMP, var("TABLAIMP"));
    if (TBC_.TABLAIMP.blank()) return;
    read_var(TBC_.TPTABLAIMP, var("TPTABLAIMP"));
    const std::string entry = up_lq092_closing(TBC_.TPTABLAIMP);
    // With "S" or "T" the search uses the amount VlrEntraTab already holds. Otherwise it is built
    // here: 5000 per hour and 240 hours give 1200000.
    if (entry != "S" && entry != "T") VlrEntraTab = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (O_TABIMP(rt::clip(TBC_.TABLAIMP.str()), VlrEntraTab) != 0) {
        // Under "S" a found row changes neither the days nor the average nor the proration.
        if (entry == "S") return;
        // The table's figure is the value, not prorated.
        TBC_.DIAS_PAG = TIM.VAR_IMP_01;
        PROMMES = 1;
        // DiasDiv and DIAS_SEM are set to 1 together, so the proportion between them is 1 / 1.
        DiasDiv = 1;
        TBC_.DIAS_SEM = 1;
        if (debugging())
            debug("Tabla de Impuestos " + TBC_.TABLAIMP.str() + " " +
                  num_lq092_closing(TIM.VAR_IMP_01) + "Para TPTABLAIMP " + TBC_.TPTABLAIMP.str() +
                  " salario " + num_lq092_closing(VlrEntraTab));
        return;
    }
    trace_line("No liquidado por Valor de Tabla de Impuestos " + rt::clip(TBC_.TABLAIMP.str()) +
               " no encontrado Para TPTABLAIMP " + TBC_.TPTABLAIMP.str() + " salario " +
               num_lq092_closing(VlrEntraTab));
}

// Each step may overwrite the DiasDiv left by the one before, so their order decides which rule
// wins: the average's days, then "caldiasT", then the absence controls, then the days table.
// CALDIAST, DiaSinAus and wDiaAus are not read or counted here and must be set by earlier steps.
void Lq092::final_days() {
    // The days the average counted, only when this computation called it.
    if (rt::upper(variable_value(var("Prs:CalculaDias"))) == "S") {
        if (average_called)
            DiasDiv = GLO.W_DIASCALCTT;
        else {
            if (debugging())
                debug(" Prs:CalculaDias sin promedio: se mantienen los dias " +
                      num_lq092_closing(DiasDiv));
        }
    }
    read_var(TBC_.AGRUPHRSTTL, var("AgrupHrsTTL"));
    if (debugging())
        debug(" caldiasT " + TBC_.CALDIAST.str() + " AgrupHrsTTL " + TBC_.AGRUPHRSTTL.str());
    const std::string rule = up_lq092_closing(TBC_.CALDIAST);
    if (rule == "C") {
        // Goes back to the days before absences, which undoes their deduction.
        DiasDiv = DiaSinAus;
    } else if (rule == "S" || rule == "T") {
        CALCULA_DIASDIV();
    } else if (rule == "F") {
        // "DiasFijo" is written in hundredths of a day: 1550 means 15.5 days.
        TBC_.DIASFIJO = var_number(var("DiasFijo")) / 100;
        DiasDiv = TBC_.DIASFIJO;
        if (debugging())
            debug(" caldiasT " + TBC_.CALDIAST.str() + " tbc:DiasFijo " +
                  num_lq092_closing(TBC_.DIASFIJO));
    }
    // Any absence counted cancels the bonus.
    read_var(TBC_.CONTROLAUS, var("ControlAus"));
    if (debugging())
        debug(" ControlAus " + TBC_.CONTROLAUS.str() + " Ausencias " + num_lq092_closing(wDiaAus));
    // Placed after the "caldiasT" rules so that it overrides them too: 30 fixed days with a single
    // absence day end as 0.
    if (rt::clip(TBC_.CONTROLAUS.str()) == "S" && wDiaAus > 0) DiasDiv = 0;
    if (debugging()) debug(" ControlAus DiasDiv$ " + num_lq092_closing(DiasDiv));
    CONTROLAUSACU();
    // Last, because the table is searched with the count the absence controls leave, zero
    // included.
    DIAS_TABLA();
}

// Derives the worked days from the grouping's hours in the bonus window. Without a grouping,
// without hours or without hours per day, DiasDiv keeps its value.
void Lq092::CALCULA_DIASDIV() {
    if (TBC_.AGRUPHRSTTL.blank()) return;
    const std::string grouping = rt::clip(TBC_.AGRUPHRSTTL.str());
    W_HRS = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                     date_of(f_ini), date_of(F_FIN), 1);
    // "T" also counts the hours of the period being paid; "S" stops at the accumulated ones.
    if (up_lq092_closing(TBC_.CALDIAST) == "T") {
        W_H_PRD = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        W_HRS += W_H_PRD;
    }
    if (W_HRS <= 0) return;
    // Without hours per day the worked days stay as counted.
    if (TNM.HRS_DIA <= 0) {
        trace_line("LQ092 CALCULA_DIASDIV horas por dia 0: dias sin cambio EMPLEADO " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.str());
        return;
    }
    // With 1760 accumulated hours, 80 of the current period and 8 hours per day, the result is
    // 1840 / 8 = 230 days.
    DiasDiv = W_HRS / TNM.HRS_DIA;
    if (debugging())
        debug(" fIN calcula_DiasDiv DiasDiv$ " + num_lq092_closing(DiasDiv) + " Horas " +
              num_lq092_closing(W_HRS) + " " + num_lq092_closing(TNM.HRS_DIA) + " " +
              TBC_.CALDIAST.str() + " " + num_lq092_closing(W_H_PRD));
}

// Checks up to two absence groupings, each against its own limit; exceeding either one cancels the
// days. A grouping without a positive limit, or a limit without a grouping, is not checked.
void Lq092::CONTROLAUSACU() {
    wDiaAusAcu = 0;
    read_var(TBC_.CONTROLAUSACU, var("ControlausAcu"));
    if (rt::clip(TBC_.CONTROLAUSACU.str()) != "S") return;
    read_var(TBC_.AGRUP_CPT_AUS1, var("Agrup_Cpt_AUS1"));
    read_var(TBC_.TOPEAUS1, var("TopeAus1"));
    if (!TBC_.AGRUP_CPT_AUS1.blank() && TBC_.TOPEAUS1 > 0)
        BUSCARACU(rt::clip(TBC_.AGRUP_CPT_AUS1.str()), TBC_.TOPEAUS1);
    // Once the days are 0 the second search could change nothing, as BUSCARACU only ever lowers
    // them to 0.
    if (DiasDiv == 0) return;
    read_var(TBC_.AGRUP_CPT_AUS2, var("Agrup_Cpt_AUS2"));
    read_var(TBC_.TOPEAUS2, var("TopeAus2"));
    if (!TBC_.AGRUP_CPT_AUS2.blank() && TBC_.TOPEAUS2 > 0)
        BUSCARACU(rt::clip(TBC_.AGRUP_CPT_AUS2.str()), TBC_.TOPEAUS2);
    if (debugging()) debug(" Fin Controlaus DiasDiv$ " + num_lq092_closing(DiasDiv));
}

void Lq092::BUSCARACU(const std::string& grouping, std::int32_t limit) {
    if (debugging())
        debug(" BUSCARACU LOC:AgrupaAuse " + grouping + " " + num_lq092_closing(limit));
    wDiaAusAcu = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                          date_of(f_ini), date_of(F_FIN), 1);
    if (debugging()) debug(" wDiaAusAcu$ " + num_lq092_closing(wDiaAusAcu));
    // The limit itself is still allowed: with a limit of 10, 10 accumulated days keep DiasDiv and
    // 10.5 set it to 0.
    if (wDiaAusAcu > limit) DiasDiv = 0;
    if (debugging()) debug(" FIN BUSCARACU DiasDiv$ " + num_lq092_closing(DiasDiv));
}

// Looks up the days to pay by the worked days. A missing row is traced and leaves both DIAS_PAG
// and DiasDiv unchanged.
void Lq092::DIAS_TABLA() {
    read_var(TBC_.MNJ_DIASTBL, var("Mnj_DiasTbl"));
    if (rt::clip(TBC_.MNJ_DIASTBL.str()) != "S") return;
    read_var(TBC_.TABLAIMP_DIAS, var("TABLAIMP_DIAS"));
    if (TBC_.TABLAIMP_DIAS.blank()) return;
    if (O_TABIMP(rt::clip(TBC_.TABLAIMP_DIAS.str()), DiasDiv) != 0) {
        // The table's days are paid whole.
        TBC_.DIAS_PAG = TIM.VAR_IMP_01;
        // The worked days become the full DIAS_SEM, for instance 180 of 180, so the table's days
        // are not reduced a second time for the time worked.
        DiasDiv = TBC_.DIAS_SEM;
        if (debugging())
            debug(" FIN DIAS_TABLA TIM:Var_Imp_01 " + num_lq092_closing(TIM.VAR_IMP_01));
        return;
    }
    trace_line(" No liquidado por Valor de Tabla de Impuestos " +
               rt::clip(TBC_.TABLAIMP_DIAS.str()) + " no encontrado  DiasDiv$ " +
               num_lq092_closing(DiasDiv));
}

// Leaves in GLO.W_VLR_LIQ the part of the new value not yet paid. It rounds first, so the
// difference starts from the rounded value. On a false return GLO.W_VLR_LIQ is 0.
bool Lq092::RELIQUIDACION() {
    read_var(TBC_.PAGARRELIQ, var("PagarReliq"));
    if (rt::clip(TBC.REDONDEO.str()) == "U") GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
    if (debugging())
        debug(" Valor Liquidado GLO:w_Vlr_Liq  " + num_lq092_closing(GLO.W_VLR_LIQ) + " Redondeo " +
              TBC.REDONDEO.str());
    // The value is set aside and GLO cleared, so the exit for "PagarReliq" "N" leaves nothing to
    // pay.
    V_RLQ = GLO.W_VLR_LIQ;
    GLO.W_VLR_LIQ = 0;
    // Payments from before the seniority date are kept out of the comparison. A start of 0 is not
    // moved.
    if (TBC_.FI_RLQP > 0 && TBC_.FI_RLQP < EMP.F_ANTIGUEDAD.day_number())
        TBC_.FI_RLQP = EMP.F_ANTIGUEDAD.day_number();
    // What the grouping already paid in those dates.
    W_VLR = O_SALPRO(rt::clip(TBC_.AGRUP_CPT_RLQP.str()), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), date_of(TBC_.FI_RLQP), date_of(TBC_.FF_RLQP), 0);
    if (debugging()) debug(" Valor Liquidado Anterior  " + num_lq092_closing(W_VLR));
    if (W_VLR <= 0) {
        GLO.W_VLR_LIQ = V_RLQ;
        return true;
    }
    if (debugging())
        debug(" PagarReliq " + TBC_.PAGARRELIQ.str() + " W_VLR$ " + num_lq092_closing(W_VLR) +
              " V_RLQ$ " + num_lq092_closing(V_RLQ));
    // With "N", any positive earlier payment ends the computation, even if the new value is
    // higher.
    if (rt::clip(TBC_.PAGARRELIQ.str()) == "N") return false;
    GLO.W_VLR_LIQ = V_RLQ - W_VLR;
    if (debugging()) debug(" Valor a Pagar Por Reliquidacion " + num_lq092_closing(GLO.W_VLR_LIQ));
    // An overpayment is deducted under its own concept, above the tolerance.
    if (GLO.W_VLR_LIQ < 0 && !TBC_.CPTO_RLQ.blank()) {
        read_var(TBC_.TOPEVLRRLQ, var("TopeVlrRlq"));
        // The sign is turned because the deduction is carried as a positive amount: 900000 now
        // against 1000000 paid gives -100000, held as 100000. Without a concept for it, the
        // negative value stays and the result is still true.
        GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
        // The tolerance includes its own limit: 100000 is dropped at a tolerance of 100000 and
        // deducted at 99999. A tolerance of 0 drops nothing.
        if (TBC_.TOPEVLRRLQ > 0 && TBC_.TOPEVLRRLQ >= GLO.W_VLR_LIQ) {
            if (debugging())
                debug(" Valor ReLiquidado GLO:w_Vlr_Liq  " + num_lq092_closing(GLO.W_VLR_LIQ) +
                      " No pagado por tbc:TopeVlrRlq " + num_lq092_closing(TBC_.TOPEVLRRLQ));
            GLO.W_VLR_LIQ = 0;
            return false;
        }
        // Type and concept change in the shared concept record, so later postings use them until
        // the entry's own are put back.
        TBC.TIPO = "2";
        TBC.CONCEPTO = rt::clip(TBC_.CPTO_RLQ.str());
    }
    return true;
}

// Posts the association's percentage under "CptPago" and leaves the rest in GLO.W_VLR_LIQ under
// the original concept. If a setting, the association's row or a positive percentage is lacking,
// the whole value stays undivided.
void Lq092::TABLA_ESP() {
    read_var(TBC_.LIQUIDATABESP, var("LiquidaTabEsp"));
    if (rt::clip(TBC_.LIQUIDATABESP.str()) != "S") return;
    read_var(TBC_.ASOCIACIONESP, var("AsociacionEsp"));
    read_var(TBC_.CPTASOCESP, var("CptAsocEsp"));
    read_var(TBC_.CPTPAGO, var("CptPago"));
    if (debugging())
        debug(" tbc:AsociacionEsp " + TBC_.ASOCIACIONESP.str() + " CptAsocEsp " +
              TBC_.CPTASOCESP.str() + " CptPago " + TBC_.CPTPAGO.str());
    if (TBC_.ASOCIACIONESP.blank() || TBC_.CPTASOCESP.blank() || TBC_.CPTPAGO.blank()) return;
    rt::OpenedHere ase(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    // The key takes just the first four characters of the association, though its variable may
    // hold 20.
    ASE.ASOCIACION = std::string(rt::first_chars(rt::clip(TBC_.ASOCIACIONESP.str()), 4));
    ASE.CONCEPTO = rt::clip(TBC_.CPTASOCESP.str());
    if (!ASE.get(ASE.ASELLAVE)) {
        ASE.clear();
        if (debugging())
            debug(" No Ubicada Asociacion " + TBC_.CPTASOCESP.str() + " " + EMP.EMPLEADO.clip());
        return;
    }
    if (ASE.PORCENT <= 0) return;
    // Both are saved because the share and its concept take their places in GLO and TBC for the
    // posting.
    const double in_hand = GLO.W_VLR_LIQ;
    const std::string concept_code = TBC.CONCEPTO.str();
    // 30 percent of 1000000 posts 300000, and 700000 remains.
    GLO.W_VLR_LIQ = rt::round_to(ASE.PORCENT / 100 * GLO.W_VLR_LIQ, 1);
    if (debugging())
        debug(" GLO:w_vlr_liq " + num_lq092_closing(GLO.W_VLR_LIQ) + " ASE:PORCENT " +
              num_lq092_closing(ASE.PORCENT));
    TBC.CONCEPTO = rt::clip(TBC_.CPTPAGO.str());
    if (debugging()) debug(" ir a Liquidar GLO:w_vlr_liq " + num_lq092_closing(GLO.W_VLR_LIQ));
    O_MVTLIQ();
    // The rest of the value, after the share as the posting rounded it.
    GLO.W_VLR_LIQ = rt::round_to(in_hand - GLO.W_VLR_LIQ, 1);
    // A percentage above 100 would leave a negative rest: 120 percent of 1000 gives -200, held at
    // 0.
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    if (debugging()) debug(" Calcular excedente GLOw_vlr_liq$ " + num_lq092_closing(GLO.W_VLR_LIQ));
    TBC.CONCEPTO = concept_code;
}

}  // namespace service_bonus
