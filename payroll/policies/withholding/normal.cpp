// The normal withholding process: the month's hours and periods, the gross income by class,
// the deductions and exempt income with their caps, the procedure that turns the net base
// into a withholding, then the proration by hours worked, the rounding to pesos and the
// netting of what the month already withheld. The gross-up runs the second and third
// routines again, so every value they accumulate starts at zero where they start it.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

using basic_salary::read_param;

namespace {

// A variable whose absence the concept is told of (when the company asks for it).
template <std::size_t N>
void read_reported_withholding_normal(rt::String<N>& field, std::string_view key) {
    field = rt::clip(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key, 1));
}
void read_reported_withholding_normal(double& field, std::string_view key) {
    field = rt::to_number(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "No", "No", key, 1));
}
// The number of a worker variable.
void read_number_withholding_normal(std::int16_t& field, std::string_view key) {
    field = static_cast<std::int16_t>(rt::to_whole(policy::number(key)));
}

}  // namespace

void Lq074::read_process_variables() {
    read_param(TBC.VACENBASE, "VacenBase");
    read_param(TBC.CPTVAC, "CptVac");
    read_param(TBC.INDVAC, "IndVac");
    read_param(TBC.PM1PS1, "Pm1Ps1");
    read_param(TBC.PM1PS2, "Pm1Ps2");
    read_param(TBC.PM1PS3, "Pm1Ps3");
    read_param(TBC.PM1PS4, "Pm1Ps4");
    read_param(TBC.VLR_2, "Vlr_2");
    read_param(GRPPRF.GRV_BAS, "Grv_Bas");
    read_reported_withholding_normal(GRPPRF.GRV_ORD, "Grv_Ord");
    read_param(GRPPRF.GRV_SBR, "Grv_Sbr");
    read_param(GRPPRF.GRV_EXT, "Grv_Ext");
    read_param(GRPPRF.GRV_LEG, "Grv_Leg");
    read_param(GRPPRF.DED_TOP, "Ded_Top");
    read_param(GRPPRF.DED_STP, "Ded_STp");
    read_param(TBC.TPPRCOBL, "TpprcObl");
    read_param(TBC.APTOPOBL, "ApTopObl");
    read_param(TBC.TOPOBLPR, "TopOblPr");
    read_param(TBC.BUSCAMES, "BuscaMes");
    read_param(TBC.MNJTOPEXC, "MnjTopExc");
    read_param(TBC.BASLIMAPOR, "BasLimApor");
    read_param(TBC.BASEBASICO, "BaseBasico");
    read_param(TBC.PROYBASTAB, "ProyBasTab");
    read_param(TBC.HRSPAGIGMES, "HrsPagIgMes");
    read_param(TBC.CTROLTIKET, "CtrolTiket");
    read_param(TBC.VARALMES, "VarAlMes");
    read_param(TBC.FACT_PRES, "Fact_Pres");
    read_param(TBC.PROYMES, "ProyMes");
    read_param(TBC.PROYRET, "ProyRet");
    read_param(GRPPRF.GRV_SBR2, "Grv_Sbr2");
    read_param(TBC.MNJSOBDIF, "MnjSobDif");
    read_param(TBC.AGRUP_CPT_SL, "Agrup_Cpt_Sl");
    read_param(GRPPRF.GRV_LEG2, "Grv_Leg2");
    read_param(GRPPRF.VARIBSLDOBL, "Prf:VaribSldObl");
    read_param(TBC.MNJPM1PS3, "MnjPm1Ps3");
    read_param(TBC.AGRUP_CPT_SAL, "Agrup_Cpt_Sal");
    read_param(TBC.SINVARIABLES, "Sinvariables");
    read_number_withholding_normal(GRPPRF.VRB_DEP, "PRF:Vrb_Dep");
    read_param(TBC.TOPDED, "TopDed");
    read_param(TBC.TIPDED, "TipDed");
    read_param(TBC.AGRUP_CPT_DED, "Agrup_Cpt_Ded");
    read_param(TBC.GRAB_DED, "Grab_Ded");
    read_param(GRPPRF.DED_TOP2, "Ded_Top2");
    read_reported_withholding_normal(GRPPRF.GRV_ORD2, "Grv_Ord2");
    read_reported_withholding_normal(TBC.BUSHRSBAS, "BusHrsBas");
    // hours_of_the_month tests this under procedure 2 alone, so the other procedures do without
    // the read.
    if (EMP.PROCEDIMTO.clip() == "2") read_param(TBC.FINMESP2, "FinMesP2");
}

// Settles the hours of the month, the closing flag and the end of the earlier-periods range:
// defaults first, then PRDMESACT, which may replace them, then the vacation.
void Lq074::hours_of_the_month() {
    const std::string procedure = EMP.PROCEDIMTO.clip();
    // Periods that close the month.
    if (procedure == "1" || GLO.W_VAC == 2 || conper > 0) FinMesact = 1;
    if (procedure == "2" && up_is(TBC.FINMESP2.str(), "S")) FinMesact = 1;
    wFinMes = 0;
    wHrsTtl = hours(TNM.DIAS_P * TNM.HRS_DIA);
    wHrsMes = wHrsTtl;
    // Default end of the earlier-periods range. It has to be set before PRDMESACT, which moves it
    // to GLO.F_F when BUSCAMES is "S".
    LOC.FFINACU = GLO.F_INICIAL;
    const std::string months_periods = up(TBC.PM1PS2.str());
    if (months_periods == "A" || months_periods == "U" || months_periods == "T") {
        if (FinMesact == 1) PRDMESACT();
        if (up_is(TBC.MNJPM1PS3.str(), "S") && GLO.F_F != GLO.F_FINAL) TBC.PM1PS3 = "C";
    }
    if (up_is(TBC.BUSCAMES.str(), "S")) PRDMESACT();
    BUSCARVACMES();
}

// Returns the share as a fraction and, on the way, sets LOC.BASEGRV to the base that share applies
// to. A percentage of 16 gives 0.16; zero or less leaves 1, the whole base.
double Lq074::pension_cap_share() {
    double share = 1;
    if (TBC.TPPRCOBL.clip() == "S") {
        if (PRF.PRC_DED > 0) share = PRF.PRC_DED / 100;
    } else if (PRF.PRC_OBL > 0) {
        share = PRF.PRC_OBL / 100;
    }
    // The base the share is taken of.
    const std::string limit_base = up(TBC.BASLIMAPOR.str());
    if (limit_base == "O")
        LOC.BASEGRV = w_Base_V;
    else if (limit_base == "D")
        LOC.BASEGRV = w_Base_V + wVlrSbr;
    else if (limit_base == "N")
        LOC.BASEGRV = w_Base_V + wVlrExtralegales;
    else
        LOC.BASEGRV = wBseGrv;
    return share;
}

// Prepares variables, defaults and hours once, then hands over to CONTINUA_PROCESONORMAL, which
// works on them and can be run again without this part.
void Lq074::PROCESONORMAL() {
    w_Base_V = 0;
    LOC.TOTALDEDUC = 0;
    LOC.PORCMAXSAL = 1;
    // The fraction left after the deduction percentage: 40 gives 0.6, and no percentage leaves 1.
    if (PRF.PRC_DED > 0) LOC.PORCMAXSAL = 1 * (1 - PRF.PRC_DED / 100);
    read_process_variables();
    read_reported_withholding_normal(TBC.OTRABASPROC1, "OtraBasProc1");
    read_reported_withholding_normal(TBC.AGRUPOTRABAS, "AGrupOtraBas");
    read_reported_withholding_normal(TBC.RENTAEXC, "RentaExc");
    read_reported_withholding_normal(TBC.PROYDEDCTOP, "ProyDedCTop");
    read_reported_withholding_normal(TBC.REVMEFT, "RevMeft");
    read_reported_withholding_normal(GRPPRF.DED_APV, "Ded_APV");
    read_reported_withholding_normal(GRPPRF.PRC_APV, "Prc_APV");
    read_param(TBC.TOPDEDAPV, "TopDedAPV");
    read_param(TBC.MNJAPVOBL, "MnjAPVObl");
    read_number_withholding_normal(GRPPRF.VRB_ICETEX, "PRF:Vrb_Icetex");
    read_param(TBC.GRAB_EXENTO, "Grab_Exento");
    read_param(TBC.GRAB_DEDF, "Grab_DedF");
    read_param(TBC.AGRUP_CPT_DEDAPV, "Agrup_Cpt_DedAPV");
    read_param(TBC.GRAB_DEDAPV, "Grab_DedAPV");
    read_number_withholding_normal(GRPPRF.VRB_INVEST, "PRF:Vrb_Invest");
    read_param(TBC.GRAB_DEVDEDF, "Grab_DevDedF");
    read_param(TBC.TIPO_DEVDEDF, "Tipo_DevDedF");
    read_param(TBC.AGRUP_CPT_APORT, "Agrup_Cpt_Aport");
    read_param(TBC.GRAB_DEVEXEN, "Grab_DevExen");
    read_param(TBC.REVISARDEVTOP, "RevisarDevTop");
    // Blank counts as "S": wDedTopAPV then comes off the base in CONTINUA_PROCESONORMAL before the
    // worker variables are applied.
    if (TBC.MNJAPVOBL.blank()) TBC.MNJAPVOBL = "S";
    // Has to come before law().voluntary_share is used as the default below.
    read_law();
    // Voluntary pension and AFC are exempt up to the law's share of the income.
    if (GRPPRF.PRC_APV <= 0) GRPPRF.PRC_APV = law().voluntary_share;
    if (TBC.TIPDED.blank()) TBC.TIPDED = "M";
    if (TBC.MNJTOPEXC.blank()) TBC.MNJTOPEXC = "S";
    // The tax value unit of the year, whatever a variable said.
    TBC.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT"));
    if (TBC.VLRUVT <= 0) {
        trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.clip());
        // Without a unit value no hours, base or withholding are worked out.
        return;
    }
    LOC.DIAVAC = 0;
    // hours_of_the_month can raise this flag but never clears it, so it starts at zero here.
    FinMesact = 0;
    Fact = O_FACTOR(EMP.JORNADA.str());
    if (debugging())
        debug(" -------------------RETENCION EN LA FUENTE NORMAL------------------------------");
    if (debugging())
        debug(" Procedimiento " + EMP.PROCEDIMTO.clip() + " Grv_Ord " + GRPPRF.GRV_ORD.clip() +
              " Grv_Bas " + GRPPRF.GRV_BAS.clip() + " Pm1Ps1 " + TBC.PM1PS1.clip() + " Pm1Ps2 " +
              TBC.PM1PS2.clip() + " Pm1Ps3 " + TBC.PM1PS3.clip() + " ProyMes " +
              TBC.PROYMES.clip() + " ProyectarRet " + TBC.PROYECTARRET.clip() + " VlrUVT " +
              rt::num_text(TBC.VLRUVT) + " Factor " + rt::num_text(Fact));
    // Procedure 2 may have groupings of its own.
    if (up_is(TBC.MNJSOBDIF.str(), "S") && EMP.PROCEDIMTO.clip() == "2") {
        // These two are replaced even by blanks; the ordinary grouping keeps its value when the
        // second one is blank, since CALCULAORDINARIO yields no income without a grouping.
        GRPPRF.GRV_SBR = GRPPRF.GRV_SBR2.str();
        GRPPRF.GRV_LEG = GRPPRF.GRV_LEG2.str();
        if (!GRPPRF.GRV_ORD2.blank()) GRPPRF.GRV_ORD = GRPPRF.GRV_ORD2.str();
    }
    hours_of_the_month();
    // Keeps the month's hours as they stand now: CONTINUA_PROCESONORMAL may replace wHrsMes with
    // the hours paid.
    month_hours_start = wHrsMes;
    CONTINUA_PROCESONORMAL();
}

// Order matters here: income by class, then the deductions, then caps and exempt income, then the
// procedure. w_Base_V changes meaning on the way, from ordinary income to net taxable base.
void Lq074::CONTINUA_PROCESONORMAL() {
    const std::string procedure = EMP.PROCEDIMTO.clip();
    w_Base_V = 0;
    CALCULAORDINARIO();
    // Taken before the projection, so LOC.INGORG gets the ordinary income as summed, whereas
    // LOC.ING_BRUT below starts from the projected amount.
    LOC.INGORG += w_Base_V;
    // Which hours stand for the month.
    const std::string hours_rule = up(TBC.HRSPAGIGMES.str());
    // wHrsMes is the divisor of the projections, so it must be settled before
    // project_ordinary_and_tickets. With 260 hours paid and a month of 240, "E" divides by 240 and
    // "M" by 260.
    if (hours_rule == "E") {
        if (wHrsPgd > 0) wHrsMes = wHrsPgd;
        if (wHrsMes > TNM.HORS_POR_MES) wHrsMes = TNM.HORS_POR_MES;
    } else if (hours_rule == "M") {
        if (wHrsPgd > 0) wHrsMes = wHrsPgd;
    } else if (hours_rule == "X") {
        // With nothing paid in an "F" period the copy goes the other way: the hours paid take the
        // month's hours.
        if (wHrsPgd == 0 && up_is(RUVAK::MOD.TIPOPERIODO.str(), "F"))
            wHrsPgd = wHrsMes;
        else if (wHrsPgd > 0)
            wHrsMes = wHrsPgd;
    } else if (hours_rule == "P") {
        // With nothing paid in a "V" period a whole month is used, so PROYECTA leaves the amount
        // as it is.
        if (wHrsPgd == 0 && up_is(RUVAK::MOD.TIPOPERIODO.str(), "V"))
            wHrsMes = TNM.HORS_POR_MES;
        else if (wHrsPgd > 0)
            wHrsMes = wHrsPgd;
    }
    project_ordinary_and_tickets();
    LOC.BASE_HRS = wHrsPgd;
    LOC.BASE_ORD = w_Base_V;
    if (TBC.REVMEFT.clip() == "S") LOC.BASE_ORD -= wVlrTicketST;
    LOC.BASE_SBR = 0;
    LOC.BASE_EXT = 0;
    LOC.BASE_LEG = 0;
    LOC.ING_BRUT = w_Base_V;
    // Over-remuneration, with what the gross-up adds.
    wVlrSbr = 0;
    CALCULASOBRERE();
    // Added before PROYECTA, so the gross-up is projected together with the over-remuneration.
    if (LOC.GROSSUP > 0) wVlrSbr += LOC.GROSSUP;
    LOC.INGORG += wVlrSbr;
    LOC.ING_BRUT += wVlrSbr;
    LOC.VALOR = wVlrSbr;
    PROYECTA();
    wVlrSbr = LOC.VALOR;
    LOC.BASE_SBR = wVlrSbr;
    wVlrExtralegales = 0;
    CALCULAEXTRALEGALES();
    LOC.BASE_EXT = wVlrExtralegales;
    LOC.INGORG += wVlrExtralegales;
    LOC.ING_BRUT += wVlrExtralegales;
    wBseGrv = w_Base_V + wVlrSbr;
    PROYECTABASEGRV();
    wVlrPrm = 0;
    PRIMASLEGALES();
    LOC.BASE_LEG = wVlrPrm;
    // Procedure 1 handles its bonuses itself.
    if (procedure != "1") {
        wBseGrv += wVlrExtralegales + wVlrPrm;
        LOC.INGORG += wVlrPrm;
    } else {
        // The legal bonuses stay apart in wVlrPrm for procedure 1, which can go on with them even
        // when the base is zero.
        wBseGrv += wVlrExtralegales;
    }
    LOC.BASEGRV = wBseGrv;
    // Done after the ordinary income and over-remuneration were projected, so those used the hours
    // chosen by the rule above; what follows sees the hours paid unless the rule is "N".
    if (hours_rule != "N" && wHrsPgd > 0) wHrsMes = wHrsPgd;
    // Advances: no deductions.
    const bool advances_only = TBC.MNJANTICIPOS.clip() == "M";
    if (advances_only) {
        w_Base_V += wVlrExtralegales;
    } else {
        // Deduc is the shared working value: computed first, then adjusted in place by the two
        // projection steps.
        CALCULADEDUSINTOPE();
        PROYDEDUC();
        PROYECTADEDUC();
        LOC.DED_STOP = Deduc;
        if (TBC.RESUMENCPT != 0)
            summary(" Deducciones sin Tope (AFP Y FSP) ", Deduc, GRPPRF.DED_STP.clip());
        wDedSal = 0;
        WSALUD = 0;
        // Cleared before the health and worker-variable steps, because it is read after
        // VARTRABAJADOR to put back health already deducted.
        health_in_prepaid = 0;
        DED_SALUD();
        VAR_SALUD();
        PROYECTA_SALUD();
        LOC.DED_SALUD = wDedSal;
        if (TBC.RESUMENCPT != 0) summary(" Salud ", wDedSal, "");
        VARINVEST();
        // The maxima of the capped pension deductions: shares of the base the concept names.
        wMxmOblAPV = GRPPRF.PRC_APV > 0 ? GRPPRF.PRC_APV / 100 : 1;
        wMxmObl = pension_cap_share();
        // pension_cap_share has just set LOC.BASEGRV, so both maxima must be computed after that
        // call. A share of 0.25 on 4,000,000 gives a maximum of 1,000,000.
        wMxmObl *= LOC.BASEGRV;
        wMxmOblAPV = wMxmOblAPV * LOC.BASEGRV;
        // The capped deductions.
        wDedTop = 0;
        wDedTopAPV = 0;
        if (!GRPPRF.DED_APV.blank()) {
            // CALCULADEDUTOPE works from this grouping and type and leaves its total in
            // wDedTopGral, which is copied out at once.
            GRPPRF.DED_AGR = GRPPRF.DED_APV.str();
            TIPODED = 2;
            CALCULADEDUTOPE();
            wDedTopAPV = wDedTopGral;
            LOC.DED_APV = wDedTopAPV;
        }
        capped_groupings();
        wDedTop += wDedTop2;
        // Their projection works on the uncapped total's place.
        if (TBC.PROYDEDCTOP.clip() == "S") {
            // The two projection steps work on Deduc, so the uncapped total is set aside and put
            // back afterwards; without that, the base below would lose the wrong deduction.
            const double kept = Deduc;
            if (wDedTopAPV != 0) {
                Deduc = wDedTopAPV;
                PROYDEDUC();
                PROYECTADEDUC();
                wDedTopAPV = Deduc;
            }
            if (wDedTop > 0) {
                Deduc = wDedTop;
                PROYDEDUC();
                PROYECTADEDUC();
                wDedTop = Deduc;
            }
            Deduc = kept;
        }
        // Recorded before the cap steps that follow; LOC.DEDAPVF is recorded after them.
        LOC.DED_CTOP = wDedTop;
        VERAPLIQUETOPE();
        TOPEDEDUCCIONES();
        TOPEDEDUCCIONESAPV();
        LOC.DEDAPVF = wDedTopAPV;
        w_Base_V = w_Base_V + wVlrSbr + wVlrExtralegales - Deduc - wDedSal - wDedInvestig;
        // Taken off provisionally: the steps down to VARTRABAJADOR run with the base without it,
        // and it is added back for w_Base_Vorg. From 5,000,000 with 500,000 of contributions, the
        // base is 4,500,000 here and 5,000,000 again there.
        if (TBC.MNJAPVOBL.clip() == "S") w_Base_V -= wDedTopAPV;
        wVlrVacDin = 0;
        VERVAC_DIN();
        w_Base_V += wVlrVacDin;
        LOC.DEDVARRIABLES = 0;
        VARTRABAJADOR();
        // Health taken into the prepaid health was already off the base: it comes off once,
        // under the prepaid cap.
        if (health_in_prepaid != 0) {
            w_Base_V += health_in_prepaid;
            LOC.DED_SALUD = wDedSal;
        }
        // The net income before the voluntary contributions: the 40 % of the global cap is
        // taken of it, and the contributions come off it once, inside that cap.
        w_Base_Vorg = w_Base_V;
        if (TBC.MNJAPVOBL.clip() == "S") w_Base_Vorg += wDedTopAPV;
        // Provisional base, in place when the first branch below calls MANTOPEMAXEXC; both
        // branches then start again from w_Base_Vorg.
        w_Base_V = w_Base_Vorg - LOC.DEDVARRIABLES - wDedTop - wDedTopAPV;
        TBC.SOLOPRIMA = "";
        // Global cap and exempt income.
        const std::string dependants = TBC.DEPAPLITOPF.clip();
        // Unless RENTAEXC is "D", the exempt income shares the global cap with the deductions.
        // With w_Base_Vorg at 10,000,000, exempt income of 2,000,000 and deductions of 2,500,000,
        // the total is 4,500,000; if TOPE_DEDUCC lowers it to 4,000,000, the base is 6,000,000.
        if (!up_is(TBC.RENTAEXC.str(), "D")) {
            MANTOPEMAXEXC();
            LOC.TOTALDEDUC = SlrExc + wDedTop + LOC.DEDVARRIABLES;
            if (dependants != "A" && dependants != "SA") LOC.TOTALDEDUC += wDedTopAPV;
            if (dependants == "N" || dependants == "A") LOC.TOTALDEDUC -= wDedDep;
            LOC.EXENTOF = SlrExc;
            // The total before the cap; LOC.DEDUCFIN keeps it after.
            LOC.TOTALDED = LOC.TOTALDEDUC;
            TOPE_DEDUCC();
            LOC.DEDUCFIN = LOC.TOTALDEDUC;
            w_Base_V = w_Base_Vorg - LOC.TOTALDEDUC;
            // Contributions left out of the global cap still come off the base.
            if (dependants == "A" || dependants == "SA") w_Base_V -= wDedTopAPV;
            // With "N", wDedDep left the total before the cap and comes off the base here instead,
            // so the cap does not cut it.
            if (dependants == "N") w_Base_V -= wDedDep;
            LOC.BASEGRV1 = w_Base_V;
        } else {
            LOC.TOTALDEDUC = wDedTopAPV + wDedTop + LOC.DEDVARRIABLES;
            if (dependants == "N") LOC.TOTALDEDUC -= wDedDep;
            LOC.TOTALDED = LOC.TOTALDEDUC;
            TOPE_DEDUCC();
            LOC.DEDUCFIN = LOC.TOTALDEDUC;
            w_Base_V = w_Base_Vorg - LOC.TOTALDEDUC;
            if (dependants == "N") w_Base_V -= wDedDep;
            // In this branch the exempt income comes last, once w_Base_V already carries the
            // capped deductions, so it takes no room in the global cap. LOC.BASEGRV1 is the base
            // net of both.
            MANTOPEMAXEXC();
            LOC.EXENTOF = SlrExc;
            LOC.BASEGRV1 = w_Base_V - SlrExc;
        }
        if (debugging())
            debug(" Base Gravable w_Base_V$ " + rt::num_text(w_Base_V) + " wVlrExtralegales$ " +
                  rt::num_text(wVlrExtralegales));
    }
    if (TBC.VLR_2 <= 0) TBC.VLR_2 = 1;
    // Nothing to tax: procedure 1 goes on only for its bonuses.
    if (w_Base_V <= 0) {
        w_Base_V = 0;
        if (procedure == "1") {
            if (wVlrPrm <= 0) {
                trace_line("   Proceso No continuado  w_Base_V$ " + rt::num_text(w_Base_V) +
                           " wVlrPrm$ " + rt::num_text(wVlrPrm));
                return;
            }
        } else {
            trace_line("   Proceso No continuado  w_Base_V$ " + rt::num_text(w_Base_V));
            return;
        }
    }
    // Any other procedure code computes nothing here; the results below then show what GLO already
    // held.
    if (procedure == "1")
        PORPRCD1();
    else if (procedure == "2")
        PORPRCD2();
    if (debugging())
        debug(" TipoBase " + TBC.TIPOBASE.clip() + " LOC:INGORG " + rt::num_text(LOC.INGORG) +
              " GLO:MLQBASE " + rt::num_text(GLO.MLQBASE));
    // With "I", the income gathered in LOC.INGORG replaces the base the procedure left. It has to
    // happen before LOC.BASEGRVP and the summary take their copies.
    if (TBC.TIPOBASE.clip() == "I") GLO.MLQBASE = LOC.INGORG;
    LOC.BASEGRVP = GLO.MLQBASE;
    LOC.RETENCION = GLO.W_VLR_LIQ;
    LOC.PORC = GLO.MLQPRO_BASE;
    LOC.VLRUVT = TBC.VLRUVT;
    if (TBC.RESUMENCPT != 0) {
        summary(" Porcentaje ", GLO.MLQPRO_BASE, "");
        summary(" Base ", GLO.MLQBASE, "");
    }
    // Runs after LOC.RETENCION is copied, so the computed withholding stays there while the amount
    // to post becomes zero.
    if (TBC.REVDEDUCF.clip() == "S" && SUPERATOPE == 1) GLO.W_VLR_LIQ = 0;
}

// The order is fixed: prorate, round, copy to LOC, then BUSCARPAGOSANT, so the copies hold the
// rounded withholding as it stood before that last call.
void Lq074::SIGUEPROCESONOR() {
    // Prorated by the hours worked.
    const std::string basic = up(TBC.BASEBASICO.str());
    // A withholding of 240,000 for 240 hours with 120 worked gives 120,000. CALCULAORDINARIO
    // blanks BASEBASICO when the variant does not apply, which skips this step.
    if ((basic == "S" || basic == "M" || basic == "F" || basic == "MC") && LOC.HRSTRAB > 0)
        GLO.W_VLR_LIQ = ratio(GLO.W_VLR_LIQ, TNM.HORS_POR_MES, "horas por mes") * LOC.HRSTRAB;
    // Code "T" skips this rounding. It comes after the proration because the division can bring
    // back fractions.
    if (!up_is(GLO.TAB_C.buffer.REDONDEO.str(), "T"))
        GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
    LOC.RETENCION = GLO.W_VLR_LIQ;
    LOC.RETENCT = GLO.W_VLR_LIQ;
    BUSCARPAGOSANT();
}

}  // namespace withholding
