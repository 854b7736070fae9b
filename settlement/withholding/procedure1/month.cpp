// The bases of the settlement month: the settings of the concept, the tax unit of the
// retirement year, the settlement's place in its month, the income by kind and the
// deductions in their fixed order, down to the taxable base in pesos.
#include <cmath>
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

namespace {
std::string setting_procedure1_month(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
// A setting whose missing definition is reported as the concept variables report it.
std::string reported(std::string_view name, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", name, 1), width);
}
double number_procedure1_month(std::string_view name) {
    return settlement::variable_number(name);
}
// When this holds, both callers step the date back one day: PROCESONORMAL before choosing the year
// of the tax unit, month_income before counting the days paid. A stored 1 January 2024 then gives
// 31 December 2023, and so the unit of 2023.
bool retirement_day_included() {
    return up(VLD.F_RET_INCL.str()) == "S";
}
}  // namespace

// The last argument 0 asks O_SALPRO for amounts; in_month passes 1 there when it wants hours.
double Ldf74::accumulated(std::string_view grouping, rt::Date from, rt::Date to) const {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    0);
}

// Adds what this settlement pays for the grouping to what the earlier periods of the month paid,
// the latter only when wIndMns is 1. PRDMESACT and the choice of VRB.F_FINACU in month_income must
// come first, since they fix that mark and the range of dates. With 800,000 in the settlement and
// 1,200,000 accumulated the result is 2,000,000. A blank grouping gives 0 without a search.
double Ldf74::in_month(std::string_view grouping, bool hours) {
    if (rt::clip(grouping).empty()) return 0;
    BASELQD(TBC.CONCEPTO.str(), grouping);
    // BASELQD leaves its totals in the shared module record, so they are read straight after the
    // call.
    const LdvGroup& ldv = ZELOT::MOD.LDV;
    double v = hours ? ldv.HRSLQD : ldv.VLRLQD;
    if (wIndMns == 1) {
        v += O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                      GLO.F_I, VRB.F_FINACU, hours ? 1 : 0);
    }
    return v;
}

// Loads the settings into the shared records and ends by fixing the procedure the rest of the
// computation follows. With all false, the voluntary pension, Icetex, earlier results and
// recording settings keep the values they had.
void Ldf74::read_settings(bool all) {
    LOC.PORCMAXSAL = 1;
    // The share left after the deduction percentage: a PRC_DED of 25 gives 0.75, and zero leaves
    // the whole amount. PROCEDIMIENTO_NORMAL applies it to the legal bonuses.
    if (PRF.PRC_DED > 0) LOC.PORCMAXSAL = 1 - PRF.PRC_DED / 100;

    TBD.CAMPO_2 = setting_procedure1_month("ldf:Campo_2", 4);
    TBD.PM1PS1 = setting_procedure1_month("ldf:Pm1Ps1", 1);
    TBD.PM1PS2 = setting_procedure1_month("ldf:Pm1Ps2", 1);
    TBD.PM1PS3 = setting_procedure1_month("ldf:Pm1Ps3", 1);
    TBD.PM1PS4 = setting_procedure1_month("ldf:Pm1Ps4", 1);
    TBD.VLR_2 = number_procedure1_month("ldf:Vlr_2");
    TBD.MAXDEVIV = setting_procedure1_month("ldf:MaxDeViv", 1);
    PRF_.GRV_BAS = setting_procedure1_month("ldf:Grv_Bas", 4);
    PRF_.GRV_ORD = reported("ldf:Grv_Ord", 4);
    PRF_.GRV_SBR = setting_procedure1_month("ldf:Grv_Sbr", 4);
    PRF_.GRV_LEG = setting_procedure1_month("ldf:Grv_Leg", 4);
    TBD.MNJSOBDIF = setting_procedure1_month("MnjSobDif", 4);
    if (all) TBD.APLICARESANT = setting_procedure1_month("AplicaResAnt", 4);
    // Under procedure "2" the second pair of groupings takes the place of the first, so in_month
    // later needs to look only at GRV_SBR and GRV_LEG.
    if (up(TBD.MNJSOBDIF.str()) == "S" && EMP.PROCEDIMTO.clip() == "2") {
        PRF_.GRV_SBR2 = setting_procedure1_month("ldf:Grv_Sbr2", 4);
        PRF_.GRV_LEG2 = setting_procedure1_month("ldf:Grv_Leg2", 4);
        PRF_.GRV_SBR = PRF_.GRV_SBR2.str();
        PRF_.GRV_LEG = PRF_.GRV_LEG2.str();
    }
    PRF_.GRV_EXT = setting_procedure1_month("ldf:Grv_Ext", 4);
    PRF_.DED_TOP = setting_procedure1_month("ldf:Ded_Top", 4);
    PRF_.DED_STP = setting_procedure1_month("ldf:Ded_STp", 4);
    PRF_.CPT_RFT = reported("ldf:Cpt_Rft", 4);
    TBD.TPPRCOBL = setting_procedure1_month("ldf:TpprcObl", 4);
    TBD.APTOPOBL = setting_procedure1_month("ldf:ApTopObl", 4);
    TBD.TOPOBLPR = setting_procedure1_month("ldf:TopOblPr", 1);
    TBD.BASEMLEG = setting_procedure1_month("ldf:BasemLeg", 4);
    TBD.PAGAMES = setting_procedure1_month("ldf:PagaMes", 4);
    TBD.RETESP = setting_procedure1_month("ldf:RetEsp", 4);
    TBD.DIVISOR = number_procedure1_month("ldf:Divisor");
    TBD.AGRUP_CPT_SL = setting_procedure1_month("Ldf:Agrup_Cpt_Sl", 4);
    PRF_.VARIBSLDOBL = setting_procedure1_month("Prf:VaribSldObl", 35);
    TBD.CTROLTIKET = setting_procedure1_month("Ldf:CtrolTiket", 4);
    TBD.FACT_PRES = setting_procedure1_month("Ldf:FACT_PRES", 4);
    TBD.MNJHRSPAG = setting_procedure1_month("Ldf:MnjHrsPag", 4);
    LOC.VRB_DEP = static_cast<std::int16_t>(rt::to_whole(number_procedure1_month("PRF:Vrb_Dep")));
    TBD.TOPDED = number_procedure1_month("Ldf:TopDed");
    TBD.VLRUVT = number_procedure1_month("Ldf:VlrUVT");
    TBD.TIPDED = setting_procedure1_month("TipDed", 5);
    TBD.SIEMPRPROC1 = setting_procedure1_month("Ldf:SiemprProc1", 4);
    TBD.VARALMES = setting_procedure1_month("Ldf:VarAlMes", 4);
    PRF_.GRV_SBR2 = setting_procedure1_month("Ldf:Grv_Sbr2", 4);
    PRF_.GRV_LEG2 = setting_procedure1_month("Ldf:Grv_Leg2", 4);
    PRF_.GRV_ORD2 = reported("Grv_Ord2", 4);
    // This reading replaces the one made above without the prefix, and the test further down goes
    // by it. Groupings already replaced by the first test stay replaced even if this value is not
    // "S".
    TBD.MNJSOBDIF = setting_procedure1_month("Ldf:MnjSobDif", 4);
    if (all) {
        PRF_.DED_APV = reported("Ldf:Ded_APV", 4);
        PRF_.PRC_APV = rt::to_number(reported("Ldf:Prc_APV", 20));
        TBD.TOPDEDAPV = number_procedure1_month("Ldf:TopDedAPV");
        TBD.MNJAPVOBL = setting_procedure1_month("Ldf:MnjAPVObl", 4);
        TBD.APLICARESANT = setting_procedure1_month("AplicaResAnt", 4);
        TBD.DEPRESANT = setting_procedure1_month("DepResAnt", 4);
        TBD.DEPAPLITOPF = setting_procedure1_month("DepApliTopF", 4);
        PRF_.VRB_ICETEX =
            static_cast<std::int16_t>(rt::to_whole(number_procedure1_month("PRF:Vrb_Icetex")));
        TBD.GRAB_EXENTO = setting_procedure1_month("Grab_Exento", 4);
        TBD.GRAB_DEDF = setting_procedure1_month("Grab_DedF", 4);
        TBD.AGRUP_CPT_DEDAPV = setting_procedure1_month("Agrup_Cpt_DedAPV", 4);
        TBD.GRAB_DEDAPV = setting_procedure1_month("Grab_DedAPV", 4);
        // Blank counts as "S", which makes PROCESONORMAL subtract the voluntary contributions
        // before the variable deductions are worked out.
        if (TBD.MNJAPVOBL.blank()) TBD.MNJAPVOBL = "S";
        // A missing or zero percentage becomes 25, so on an income of 8,000,000 the voluntary
        // contributions are limited to 2,000,000.
        if (!(PRF_.PRC_APV > 0)) PRF_.PRC_APV = 25;
    }
    if (up(TBD.MNJSOBDIF.str()) == "S" && EMP.PROCEDIMTO.clip() == "2") {
        PRF_.GRV_SBR = PRF_.GRV_SBR2.str();
        PRF_.GRV_LEG = PRF_.GRV_LEG2.str();
        // Unlike the overtime and legal groupings, the ordinary one is replaced only when its
        // second setting has a value; otherwise the ordinary income would lose its grouping.
        if (!PRF_.GRV_ORD2.blank()) PRF_.GRV_ORD = PRF_.GRV_ORD2.str();
    }
    // Changes the employee record itself, so the steps that follow and the worksheet row see
    // procedure "1". It comes after the replacements above, which therefore still go by the
    // employee's original procedure.
    if (TBD.SIEMPRPROC1.clip() == "S" && LQE.INDRELIQ.clip() == "1") EMP.PROCEDIMTO = "1";
}

// Leaves in w_Base_V the base to be taxed and in w_Base_T the one projected, both read later by
// PROCEDIMIENTO_NORMAL. The order matters: caps are taken on the gross income, then the deductions
// are subtracted, then the exempt part and the overall limit are applied.
void Ldf74::PROCESONORMAL() {
    read_settings(true);

    // The tax unit of the year the employee retired in: the stored retirement date.
    LOC.LQEF_RETIRO = LQE.F_RETIRO;
    if (retirement_day_included()) LOC.LQEF_RETIRO = LOC.LQEF_RETIRO - 1;
    // Overrides the unit that read_settings took from the concept. It must precede month_income,
    // because TICKET turns its ceilings into pesos with it.
    TBD.VLRUVT = rt::to_number(LEERESSO_P(std::to_string(rt::year_of(LOC.LQEF_RETIRO)), "UVT"));
    // Without a tax unit the method stops here, before any income or deduction of the month is
    // computed.
    if (!(TBD.VLRUVT > 0)) {
        trace_line(" Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQEF_Retiro) " +
                   std::to_string(rt::year_of(LQE.F_RETIRO)) + " LQEF_Retiro " +
                   rt::format_date(LOC.LQEF_RETIRO, "@D6."));
        TBD.VLRUVT = 0;
        return;
    }
    month_income();

    // Deductions without a cap and health.
    CALCULADEDUSINTOPE();
    LOC.DED_STOP = Deduc;
    DED_SALUD();
    VAR_SALUD();
    // The second health figure stands in only when DED_SALUD left no positive amount.
    if (wDedSalACt > 0 && !(wDedSal > 0)) wDedSal = wDedSalACt;
    LOC.DED_SALUD = wDedSal;

    // The maxima of the mandatory contributions, as shares of the income.
    const double pension_max = (PRF.PRC_OBL > 0 ? PRF.PRC_OBL / 100 : 1) * wBseGrv;
    const double apv_max = PRF_.PRC_APV / 100 * wBseGrv;
    const std::string caps_by = TBD.TOPOBLPR.str();
    // A setting of "1" keeps the capped deductions for procedure "1" only, and "2" keeps them for
    // the others. Emptying the grouping is enough, because in_month answers 0 for a blank one.
    if (caps_by == "1" && EMP.PROCEDIMTO.clip() != "1") PRF_.DED_TOP = "";
    if (caps_by == "2" && EMP.PROCEDIMTO.clip() == "1") PRF_.DED_TOP = "";
    wDedTop = in_month(PRF_.DED_TOP.str());
    wDedTopAPV = in_month(PRF_.DED_APV.str());
    // The amounts are stored before the limits cut them, so the worksheet can show what was
    // contributed beside what was accepted.
    LOC.DED_APV = wDedTopAPV;
    LOC.DED_CTOP = wDedTop;
    if (wDedTop > pension_max) wDedTop = pension_max;
    if (wDedTopAPV > apv_max) wDedTopAPV = apv_max;
    TOPEDEDUCCIONES();
    TOPEDEDUCCIONESAPV();

    wBseGrv = wBseGrv - Deduc - wDedSal;
    // Taken off here, the contributions are already out of w_Base_Vorg, from which the final base
    // is rebuilt.
    if (TBD.MNJAPVOBL.clip() == "S") wBseGrv -= wDedTopAPV;

    // Cleared before VARIABLES because the sum after it reads these fields whether or not it gives
    // each one a value.
    wDedExn = 0;
    wVarVivienda = 0;
    wVarPrepagada = 0;
    wVarDepend = 0;
    Wvar = 0;
    VARIABLES();
    VRB.DEDVARRIABLES = wVarVivienda + wVarPrepagada + wVarDepend;
    LOC.VAR_VIVF = wVarVivienda;
    LOC.VAR_PREF = wVarPrepagada;
    LOC.VAR_DEPF = wVarDepend;

    // Keeps the base before the deductions that share the overall limit, so that the final base
    // can be rebuilt once TOPE_DEDUCC has settled their total.
    w_Base_Vorg = wBseGrv;
    wBseGrv = wBseGrv - wDedTop - VRB.DEDVARRIABLES;
    if (TBD.MNJAPVOBL.clip() != "S") wBseGrv -= wDedTopAPV;
    w_Base_V = wBseGrv;

    MANTOPEMAXEXC();

    VRB.TOTALDEDUC = VRB.DEDVARRIABLES + wDedTop + SlrExc;
    LOC.EXENTOF = SlrExc;
    LOC.TOTALDED = VRB.TOTALDEDUC;
    TOPE_DEDUCC();
    LOC.DEDUCFIN = VRB.TOTALDEDUC;

    // Rebuilt from the saved base rather than from wBseGrv, so a total cut by TOPE_DEDUCC counts.
    // With 6,000,000 saved and deductions of 2,100,000 cut to 2,000,000, the base is 4,000,000.
    w_Base_V = w_Base_Vorg - VRB.TOTALDEDUC;
    LOC.BASEGRV1 = w_Base_V;
    w_Base_T = wBseGrv;
    PROYECTA_BGRV();
}

void Ldf74::month_income() {
    // The settlement's payroll period and its place in the month.
    VRB.DIAVAC = 0;
    wFinMes = 0;
    GLO.PRDMES = 0;
    // The hours of the settlement's own period, for example 15 days of 8 hours, 120. wHrsMes
    // starts equal and PRDMESACT widens it when earlier periods join.
    wHrsTtl = TNM.DIAS_P * TNM.HRS_DIA;
    if (rules.whole_hours) wHrsTtl = std::trunc(wHrsTtl);
    wHrsMes = wHrsTtl;
    O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG, 2);
    PRDMESACT();
    w_Base_V = 0;

    // The end of the earlier periods' range.
    VRB.F_FINACU = GLO.F_INICIAL;
    // By default the accumulated range ends at the start of this period; "S" and "B" carry it to
    // the period's end, and "M" to the month's end if the rules allow. It has to be settled before
    // the first in_month call, which reads it.
    const std::string pays = up(TBD.PAGAMES.str());
    if (pays == "S" || pays == "B") VRB.F_FINACU = GLO.F_FINAL;
    if (pays == "M" && rules.month_end_by_periods) VRB.F_FINACU = GLO.F_F;

    // Ordinary income and the hours paid.
    if (!PRF_.GRV_ORD.blank()) {
        // Hours come from the GRV_BAS grouping and the amount from GRV_ORD. Unlike in_month, this
        // asks BASELQD even when GRV_BAS is blank.
        BASELQD(TBC.CONCEPTO.str(), PRF_.GRV_BAS.str());
        wHrsPgd = ZELOT::MOD.LDV.HRSLQD;
        if (wIndMns == 1) {
            wHrsPgd += O_SALPRO(PRF_.GRV_BAS.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), GLO.F_I, VRB.F_FINACU, 1);
        }
        w_Base_V = in_month(PRF_.GRV_ORD.str());
    }
    if (rules.working_time_factor) wHrsPgd = ratio(wHrsPgd, Fact, "factor de jornada");
    LOC.BASE_HRS = wHrsPgd;
    LOC.BASE_ORD = w_Base_V;

    // The hours paid from the dates of the last payment and the retirement.
    if (TBD.DIASLAB.clip() == "S") {
        LOC.F_ULT_P = LQE.F_ULP + 1;
        // A count starting on the 31st moves to the first of the next month. After a last payment
        // on 30 March it starts on 1 April; with the final day on 15 April that makes 15 days, or
        // 120 hours at 8 a day.
        if (rt::day_of(LOC.F_ULT_P) == 31) LOC.F_ULT_P = LOC.F_ULT_P + 1;
        if (EMP.F_ANTIGUEDAD > LOC.F_ULT_P) LOC.F_ULT_P = EMP.F_ANTIGUEDAD;
        LOC.F_FINPAGO = LQE.F_RET_ANT;
        if (retirement_day_included()) LOC.F_FINPAGO = LOC.F_FINPAGO - 1;
        wHrsPgd = static_cast<double>(LOC.F_FINPAGO - LOC.F_ULT_P + 1) * TNM.HRS_DIA;
    }

    // Must run between the ordinary income and the sum below, since it takes the untaxed tickets
    // out of w_Base_V.
    TICKET();
    LOC.BONOS_APL = wVlrTicket;

    // The income by kind.
    const double overtime = in_month(PRF_.GRV_SBR.str());
    LOC.BASE_SBR = overtime;
    const double extralegal = in_month(PRF_.GRV_EXT.str());
    LOC.BASE_EXT = extralegal;
    wBseGrv = w_Base_V + overtime + extralegal;
    // Stays in its field for PROCEDIMIENTO_NORMAL. Adding it to the base under procedure "1" as
    // well would tax it twice.
    wVlrPrm = in_month(PRF_.GRV_LEG.str());
    LOC.BASE_LEG = wVlrPrm;
    // Procedure "1" taxes the legal bonuses apart.
    if (EMP.PROCEDIMTO.clip() == "2") wBseGrv += wVlrPrm;

    wVlrVacDin = 0;
    VERVAC_DIN();
    wBseGrv += wVlrVacDin;
    LOC.BASEGRV = wBseGrv;
    LOC.ING_BRUT = wBseGrv;
}

// Decides whether earlier periods of the month are accumulated and whether this period closes the
// month. The income searches and the projection to a month depend on both marks.
void Ldf74::PRDMESACT() {
    GLO.TIPO_NOM = EMP.TIPO_NOM.str();
    GLO.CLASE_NOM = EMP.CLASE_NOM.str();
    if (debugging())
        debug(" Antes de PrdMesAct para el Concepto " + concept_code() + " Periodo " +
              GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip());
    O_PRDACT();
    if (debugging())
        debug(" Despues de PrdMesAct Periodo Actual " + rt::num_text(GLO.PRDACT) +
              " Periodos Mes " + rt::num_text(GLO.PRDMES) + " F_I " +
              rt::format_date(GLO.F_I, "@D6.") + " F_F " + rt::format_date(GLO.F_F, "@D6."));
    // "B" accumulates in any period; the "A" setting does so only if the month began before this
    // period, so a first period has nothing to add.
    if (up(TBD.PAGAMES.str()) == "B") {
        wIndMns = 1;
    } else if (TBD.PM1PS2.str() == "A" && GLO.F_I < GLO.F_INICIAL) {
        wIndMns = 1;
    }
    if (wIndMns == 1) {
        // Covers the periods up to the current one: 15 days, second period, 8 hours a day gives
        // 240.
        wHrsMes = TNM.DIAS_P * GLO.PRDACT * TNM.HRS_DIA;
        if (rules.whole_hours) wHrsMes = std::trunc(wHrsMes);
    }
    // month_income set this mark to 0 beforehand; it becomes 1 only when the month and the period
    // end on the same day.
    if (GLO.F_F == GLO.F_FINAL) wFinMes = 1;
    if (debugging())
        debug(" Final PrdMesAct wFinMes# " + rt::num_text(wFinMes) + " wIndMns# " +
              rt::num_text(wIndMns) + " wHrsMes$ " + rt::num_text(wHrsMes));
}

}  // namespace settlement_withholding
