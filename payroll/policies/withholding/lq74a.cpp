// The second monthly withholding policy: the leaner twin of the first, on the same routine
// families through their second-policy variant. Its body takes a reported value as it
// stands, admits the employee (procedure, alias, period condition), runs its one normal
// process, prorates by the hours worked, rounds to pesos and nets what the month already
// withheld. Its own mode is the minimum withholding ("RetMinima" "S"): the declarant's base,
// projected to a whole month, looked up in the concept's own table class.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

using policy::read_param;

namespace {

// The number of a worker variable.
void read_number(std::int16_t& field, std::string_view key) {
    field = static_cast<std::int16_t>(rt::to_whole(policy::number(key)));
}

}  // namespace

void Lq074::run_lq74a() {
    variant = Variant::lq74a;
    GLO.W_VLR_LIQ = 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    TBC.CONCEPTOORG = concept_code();
    read_param(TBC.DEBUG, "Debug");
    QRRU.free();
    read_param(TBC.RESUMENCPT, "ResumenCpt");
    if (debugging()) debug("---ENTRO A LIQUIDAR LQ74A PARA EMPLEADO " + EMP.EMPLEADO.clip());
    summary_title_and_reported();
    // The table class: the run's when the parameters name none.
    if (PRF.CLASE_TIMP.blank() && !RUVAK::MOD.PRFCLASE_TIMP.blank()) {
        PRF.CLASE_TIMP = rt::fit_at_most(RUVAK::MOD.PRFCLASE_TIMP.str(), 2);
        if (debugging()) debug("NUEVO PRF:Clase_TImp " + PRF.CLASE_TIMP.clip());
    }
    LOC.CLASE_TIMP = PRF.CLASE_TIMP.str();
    if (w_rep < 1) LIQUIDAR_LQ74A();
    // The minimum withholding's switch to the concept's own table is undone.
    PRF.CLASE_TIMP = LOC.CLASE_TIMP.clip();
    post_pending_and_result();
    if (debugging()) debug(" ---FINALIZA LQ74A PARA EMPLEADO " + EMP.EMPLEADO.clip());
}

void Lq074::LIQUIDAR_LQ74A() {
    read_param(TBC.RETMINIMA, "RetMinima");
    read_param(TBC.CTROLMINIMA, "CtrolMinima");
    read_param(TBC.PROYECTARRET, "ProyectarRet");
    GRPPRF.CPT_RFT = rt::clip(VARCPTGEN(concept_code(), "No", "No", "Cpt_Rft", 1));
    read_param(TBC.MNJANTICIPOS, "MnjAnticipos");
    GRPPRF.CPT_RFTANT = rt::clip(VARCPTGEN(concept_code(), "No", "No", "Cpt_RftAnt", 1));
    read_param(TBC.CAMPO_2, "Campo_2");
    wHrsPgd = 0;
    wIndMns = 0;
    const std::string procedure = EMP.PROCEDIMTO.clip();
    const bool minimum = TBC.RETMINIMA.clip() == "S";
    const std::string no_rate = "Empleado de Procedimiento 2 sin porcentaje " + procedure +
                                " EMP:Porc_Rfte " + rt::num_text(EMP.PORC_RFTE);
    if (!minimum) {
        if (procedure.empty()) {
            if (debugging())
                debug("Empleado sin Procedimiento " + procedure + " EMP:Porc_Rfte " +
                      rt::num_text(EMP.PORC_RFTE) + " - Revise ");
            return;
        }
        // Procedure 2 without a percentage: only what the month already withheld is looked
        // at (an excess becomes a refund).
        if (procedure == "2" && EMP.PORC_RFTE <= 0) {
            if (debugging()) debug(no_rate);
            PAGOS_ANTER();
            return;
        }
    } else if (TBC.CTROLMINIMA.clip() == "S" && procedure == "2" && EMP.PORC_RFTE <= 0) {
        if (debugging()) debug(no_rate);
        return;
    }
    if (!admitted_as_alias_and_by_condition()) return;
    PROCESONORMAL_LQ74A();
    // The minimum mode did not apply.
    if (minimum && w_Base_V == 0) return;
    // Prorated by the hours worked.
    const std::string basic = up(TBC.BASEBASICO.str());
    if ((basic == "S" || basic == "M" || basic == "F" || basic == "MC") && LOC.HRSTRAB > 0)
        GLO.W_VLR_LIQ = ratio(GLO.W_VLR_LIQ, TNM.HORS_POR_MES, "horas por mes") * LOC.HRSTRAB;
    if (!up_is(GLO.TAB_C.buffer.REDONDEO.str(), "T"))
        GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
    BUSCARPAGOSANT();
}

void Lq074::PROCESONORMAL_LQ74A() {
    const bool minimum = TBC.RETMINIMA.clip() == "S";
    const std::string procedure = EMP.PROCEDIMTO.clip();
    w_Base_V = 0;
    LOC.PORCMAXSAL = 1;
    if (PRF.PRC_DED > 0) LOC.PORCMAXSAL = 1 - PRF.PRC_DED / 100;
    // The variables both policies read, then the second's own.
    read_process_variables();
    read_param(TBC.PM1PS5, "Pm1Ps5");
    read_param(TBC.PM1PS6, "Pm1Ps6");
    read_param(TBC.MAXDEVIV, "MaxDeViv");
    read_param(TBC.LIQBASEALIAS, "LiqBaseAlias");
    read_param(TBC.MANEJDECLAR, "ManejDeclar");
    read_param(TBC.TOPEINGR, "TopeIngr");
    if (!minimum && TBC.MNJTOPEXC.blank()) TBC.MNJTOPEXC = "S";
    if (TBC.TOPEINGR <= 0) TBC.TOPEINGR = kLq74aDeclarantIncome;
    if (TBC.TIPDED.blank()) TBC.TIPDED = "M";
    // The tax value unit of the year.
    TBC.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT"));
    if (TBC.VLRUVT <= 0) {
        trace_line("Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.clip());
        return;
    }
    read_law();
    TBC.TOPEINGR = rt::round_to(TBC.TOPEINGR * TBC.VLRUVT, 1000);
    LOC.DIAVAC = 0;
    FinMesact = 0;
    Fact = O_FACTOR(EMP.JORNADA.str());
    if (debugging())
        debug(
            minimum
                ? "-------------------RETENCION EN LA FUENTE MINIMA------------------------------"
                : "-------------------RETENCION EN LA FUENTE NORMAL------------------------------");
    // The minimum withholding is for declarants only, by the concept's own table.
    if (minimum) {
        const std::string declarant = TBC.MANEJDECLAR.clip();
        const auto take = [](std::int16_t number, double& into) {
            if (number > 0) into = LEERVRBTRB(static_cast<std::uint8_t>(number));
        };
        if (declarant == "S") {
            if (procedure == "1") return;
            read_number(GRPPRF.VRB_ING, "PRF:Vrb_Ing");
            read_number(GRPPRF.VRB_DEC, "PRF:Vrb_dec");
            take(GRPPRF.VRB_ING, TBC.VARINGRESOS);
            take(GRPPRF.VRB_DEC, TBC.VARDECLAR);
            if (TBC.VARDECLAR == 0 || TBC.TOPEINGR > TBC.VARINGRESOS) return;
        } else if (declarant == "E") {
            read_number(GRPPRF.VRB_ING, "PRF:Vrb_Ing");
            read_number(GRPPRF.VRB_DEC, "PRF:Vrb_dec");
            read_number(GRPPRF.VRB_EMP, "PRF:Vrb_Emp");
            take(GRPPRF.VRB_ING, TBC.VARINGRESOS);
            take(GRPPRF.VRB_DEC, TBC.VARDECLAR);
            take(GRPPRF.VRB_EMP, TBC.VARCATEMP);
            if (TBC.VARDECLAR == 0 || TBC.VARCATEMP == 0) return;
        }
        PRF.CLASE_TIMP = rt::fit_at_most(GLO.TAB_C.buffer.TABLA.str(), 2);
        if (debugging())
            debug(" RETENCION MINIMA PROCEDIMIENTO " + procedure + " Clase " +
                  PRF.CLASE_TIMP.clip());
    }
    // Procedure 2 may have groupings of its own.
    if (up_is(TBC.MNJSOBDIF.str(), "S") && procedure == "2") {
        GRPPRF.GRV_SBR = GRPPRF.GRV_SBR2.str();
        GRPPRF.GRV_LEG = GRPPRF.GRV_LEG2.str();
        if (!GRPPRF.GRV_ORD2.blank()) GRPPRF.GRV_ORD = GRPPRF.GRV_ORD2.str();
    }
    hours_of_the_month();
    // The ordinary income of the month and the hours that stand for the month.
    w_Base_V = 0;
    CALCULAORDINARIO();
    const std::string hours_rule = up(TBC.HRSPAGIGMES.str());
    if (hours_rule == "E") {
        if (wHrsPgd > 0) wHrsMes = hours(wHrsPgd);
        if (wHrsMes > TNM.HORS_POR_MES) wHrsMes = hours(TNM.HORS_POR_MES);
    }
    project_ordinary_and_tickets();
    // Over-remuneration, extralegal and legal bonuses.
    LOC.ING_BRUT = w_Base_V;
    wVlrSbr = 0;
    CALCULASOBRERE();
    LOC.ING_BRUT += wVlrSbr;
    LOC.VALOR = wVlrSbr;
    PROYECTA();
    wVlrSbr = LOC.VALOR;
    wVlrExtralegales = 0;
    CALCULAEXTRALEGALES();
    LOC.ING_BRUT += wVlrExtralegales;
    wBseGrv = w_Base_V + wVlrSbr;
    PROYECTABASEGRV();
    wVlrPrm = 0;
    PRIMASLEGALES();
    // Procedure 1 withholds its legal bonuses apart; the minimum mode never takes them.
    wBseGrv += wVlrExtralegales;
    if (!minimum && procedure != "1") wBseGrv += wVlrPrm;
    LOC.BASEGRV = wBseGrv;
    if (hours_rule != "N" && wHrsPgd > 0) wHrsMes = hours(wHrsPgd);
    if (TBC.MNJANTICIPOS.clip() == "M") {
        // Advances: ordinary income and extralegal bonuses only.
        w_Base_V += wVlrExtralegales;
    } else {
        // The cap of the mandatory pension deductions (none in the minimum mode).
        wMxmObl = 0;
        if (!minimum) {
            wMxmObl = pension_cap_share();
            wMxmObl *= LOC.BASEGRV;
        }
        // The capped groupings, their projection, their caps; then those without cap.
        capped_groupings();
        Deduc = wDedTop;
        PROYDEDUC();
        PROYECTADEDUC();
        wDedTop = Deduc + wDedTop2;
        if (!minimum) {
            VERAPLIQUETOPE();
            TOPEDEDUCCIONES();
        }
        CALCULADEDUSINTOPE();
        Deduc += wDedTop;
        w_Base_V = w_Base_V + wVlrSbr - Deduc;
        wVlrVacDin = 0;
        VERVAC_DIN();
        w_Base_V += wVlrVacDin;
        wDedSal = 0;
        LOC.DEDVARRIABLES = 0;
        if (!minimum) {
            DED_SALUD();
            VAR_SALUD();
            if (TBC.RESUMENCPT != 0) summary(" Salud ", wDedSal, "");
            VARTRABAJADOR();
        }
        w_Base_V += wVlrExtralegales;
        w_Base_V -= LOC.DEDVARRIABLES;
        w_Base_V -= wDedSal;
        MANTOPEMAXEXC();
    }
    if (TBC.VLR_2 <= 0) TBC.VLR_2 = 1;
    if (w_Base_V <= 0) {
        if (debugging()) debug(" Base Negativa se iguala a cero ");
        w_Base_V = 0;
        return;
    }
    if (!minimum) {
        if (debugging()) debug(" RETENCION NORMAL PROCEDIMIENTO " + procedure);
        if (procedure == "1")
            PORPRCD1();
        else if (procedure == "2")
            PORPRCD2();
    } else {
        // The base projected to a whole month, bonuses and over-remuneration as they are.
        wBaseT = w_Base_V;
        const std::string projection = up(TBC.PROYECTARRET.str());
        if (projection != "N" && projection != "ME" && GLO.F_F != GLO.F_FINAL) {
            const double per_hour =
                ratio(w_Base_V - wVlrExtralegales - wVlrSbr, wHrsMes, "horas del mes");
            wBaseT = TNM.HORS_POR_MES * Fact * per_hour + wVlrExtralegales + wVlrSbr;
        }
        if (debugging()) debug(" Retencion Minina Base " + rt::num_text(wBaseT));
        wBaseconvertir = wBaseT;
        CONVERTIRAUVT();
    }
    if (TBC.RESUMENCPT != 0) {
        summary(" Porcentaje ", GLO.MLQPRO_BASE, "");
        summary(" Base ", GLO.MLQBASE, "");
    }
}

void Lq074::CALCULO_MINIMA() {
    LOC.TASAMARG = TIM.VAR_IMP_01 / 100;
    LOC.ADICCUVT = TIM.VAR_IMP_02;
    LOC.DSCTOUVT = TIM.VAR_IMP_03 / 100;
    // A fixed tax in UVT, or a share of the base less a discount.
    if (TIM.VAR_IMP_01 > 0)
        Impuesto = LOC.TASAMARG;
    else
        Impuesto = wBaseT * (LOC.ADICCUVT / 100) - LOC.DSCTOUVT;
    LOC.RFTE_ACT = Impuesto * TBC.VLRUVT;
    LOC.VALORRTF = LOC.RFTE_ACT;
    w_vlr_liqUVT = LOC.RFTE_ACT;
    GLO.MLQBASE = w_Base_V;
    GLO.MLQPRO_BASE = rt::round_to(ratio(w_vlr_liqUVT, w_Base_V, "base"), 0.01) * 100;
    // Back to the period's hours unless the period ends the month.
    const std::string projection = up(TBC.PROYECTARRET.str());
    bool prorate = false;
    if (projection == "ME")
        prorate = wFinMes == 0;
    else if (projection != "N")
        prorate = GLO.F_F != GLO.F_FINAL;
    if (prorate)
        w_vlr_liqUVT = ratio(w_vlr_liqUVT, TNM.HORS_POR_MES * Fact, "horas por mes") * wHrsMes;
    GLO.W_VLR_LIQ += w_vlr_liqUVT;
    if (debugging())
        debug(" CALCULO_MINIMA Impuesto$ " + rt::num_text(Impuesto) + " LOC:VALORRTF " +
              rt::num_text(LOC.VALORRTF) + " GLO:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
}

}  // namespace withholding

void LQ74A() {
    withholding::Lq074{}.run_lq74a();
}
