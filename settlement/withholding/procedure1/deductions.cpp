// The deductions of the settlement month and their caps: the mandatory contributions
// without a cap, health, pension and voluntary pension within their maxima and caps in
// tax value units, the worker variables (housing, prepaid health, dependants), the exempt
// income, and the overall cap with the maximum voluntary contribution; the auxiliary lines
// they record on other concepts.
#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

namespace {
std::string setting_procedure1_deductions(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number_procedure1_deductions(std::string_view name) {
    return settlement::variable_number(name);
}
// A yearly cap: "A", and "TA" under the rules of the later years.
bool annual_kind(std::string_view kind, bool later_years = true) {
    const std::string k = rt::clip(kind);
    return k == "A" || (later_years && k == "TA");
}
}  // namespace

// With a seniority date of 15 March 2023 and a period ending in July 2023 the window opens on 15
// March; with one of 2019 it opens on 1 January 2023.
rt::Date Ldf74::year_start() const {
    rt::Date start = rt::make_date(1, 1, rt::year_of(GLO.F_FINAL));
    if (EMP.F_ANTIGUEDAD > start) start = EMP.F_ANTIGUEDAD;
    return start;
}

// The years are compared as text, which orders four-digit years correctly; a blank year sorts
// before "2022" and so takes the earlier rules. The setting "S" forces those rules in a later year
// too.
bool Ldf74::earlier_rules() const {
    return GLO.ANO.clip() <= std::string("2022") || TBD.APLICARESANT.clip() == "S";
}

const WithholdingLaw& Ldf74::law() {
    if (law_read) return law_;
    // Marked before the lookup, so a lookup that fails is not repeated and its missing figure is
    // traced and counted a single time per call of the policy.
    law_read = true;
    // The retirement date held in the locals wins; the settlement row's own date serves when that
    // one is empty.
    const rt::Date day = LOC.LQEF_RETIRO ? LOC.LQEF_RETIRO : LQE.F_RETIRO;
    std::string missing;
    if (withholding_law(day, law_, missing)) return law_;
    // A database made before these figures were dated data: the settlement says so and counts it.
    trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + EMP.EMPLEADO.clip() +
               " concepto " + concept_code() + ": la retención no encuentra el valor de ley " +
               missing +
               " (tabla RLG) y lo toma como 0; `nomina init` agrega a la base de datos los "
               "valores de ley fechados que le faltan");
    rt::count_failure();
    return law_;
}

// Records one auxiliary line by lending it the global concept row. The callers pass a positive
// amount, with type "2" for what is deducted and "1" for what is paid back; an amount of 0 or less
// records nothing. The row is saved in single fields of VRB and LOC, so a call made inside another
// would lose the outer concept.
void Ldf74::record_on(std::string_view target, std::string_view type, double amount,
                      bool with_rounding) {
    // The concept row and the line's value become the target's for the one line.
    VRB.TBCTIPO = TBC.TIPO.str();
    VRB.TBCCONCEPTO = TBC.CONCEPTO.str();
    LOC.GLOW_VLR_LIQ = GLO.W_VLR_LIQ;
    const std::string code = rt::clip(target);
    TBC.TIPO = type;
    TBC.CONCEPTO = code;
    GLO.W_VLR_LIQ = amount;
    if (GLO.W_VLR_LIQ > 0) {
        const std::string rounding = TBC.REDONDEO.str();
        // With rounding, the target concept's own rounding setting rules the line; without it, the
        // rounding of the concept being settled stays in force.
        if (with_rounding) {
            TBD.REDONDEOORG = rounding;
            TBC.REDONDEO = rt::fit_at_most(VARCPTGEN(code, "No", "No", "REDONDEO"), 8);
        }
        DIAS_PORC = 0;
        GRABARLQD(code, 0, 0, GLO.W_VLR_LIQ, ZELOT::MOD.LDV.SAL_PRO_CPT);
        if (debugging())
            debug(" GrabarLQD CONCEPTO " + code + " GLO:w_vlr_liq " + rt::num_text(GLO.W_VLR_LIQ));
        if (with_rounding) TBC.REDONDEO = rounding;
    }
    // The row and the value go back even when nothing was recorded, because the steps that follow
    // read them as the concept being settled.
    TBC.TIPO = VRB.TBCTIPO.str();
    TBC.CONCEPTO = VRB.TBCCONCEPTO.str();
    GLO.W_VLR_LIQ = LOC.GLOW_VLR_LIQ;
}

// Leaves the month's total in Deduc and the part from earlier periods in DeducA. BASELQD hands its
// result over in the shared LDV.VLRLQD, so it is read before another call can replace it. A blank
// grouping leaves both at 0.
void Ldf74::CALCULADEDUSINTOPE() {
    Deduc = 0;
    DeducA = 0;
    if (PRF_.DED_STP.blank()) return;
    BASELQD(TBC.CONCEPTO.str(), PRF_.DED_STP.str());
    Deduc = ZELOT::MOD.LDV.VLRLQD;
    if (wIndMns == 1) {
        DeducA = accumulated(PRF_.DED_STP.str(), GLO.F_I, VRB.F_FINACU);
        Deduc += DeducA;
    }
}

// Same pattern as CALCULADEDUSINTOPE: wDedSalACt ends as the month's total, earlier periods
// included, while wDedSalAnt keeps the earlier part apart. Adding the two again would count that
// part twice.
void Ldf74::DED_SALUD() {
    wDedSalACt = 0;
    wDedSalAnt = 0;
    if (up(TBD.AGRUP_CPT_SL.str()).empty()) return;
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_SL.str());
    wDedSalACt = ZELOT::MOD.LDV.VLRLQD;
    if (wIndMns == 1) wDedSalAnt = accumulated(TBD.AGRUP_CPT_SL.str(), GLO.F_I, VRB.F_FINACU);
    wDedSalACt += wDedSalAnt;
}

// Takes the health deduction from a user variable of the employee, not from recorded lines. An
// employee without that variable gets 0 and a trace line, and the calculation goes on.
void Ldf74::VAR_SALUD() {
    wDedSal = 0;
    if (PRF_.VARIBSLDOBL.blank()) return;
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.clip();
    EMV.VARIABLE_ = PRF_.VARIBSLDOBL.clip();
    if (!EMV.get(EMV.EMVLLAVE)) {
        trace_line(" EMPLEADO " + EMP.EMPLEADO.clip() +
                   " SIN VARIABLE DE USUARIO PARA SALUD REVISE ");
        return;
    }
    wDedSal = rt::to_number(EMV.DATO.str());
    // Under "K" the figure is a monthly one and is cut to the hours paid: 200,000 with 240 hours a
    // month and 120 paid gives 100,000.
    if (wDedSal > 0 && TBD.PM1PS4.str() == "K")
        wDedSal = ratio(wDedSal, TNM.HORS_POR_MES, "horas por mes") * wHrsPgd;
}

// Scales LOC.TOPE in place, so the caller loads it before the call and reads it back after.
// Settings other than "S" and "PR" leave the full monthly cap.
void Ldf74::PROYECTA_TOPE() {
    const std::string by_month = up(TBD.VARALMES.str());
    if (by_month != "S" && by_month != "PR") return;
    // Hours above a full month do not raise the cap. With 240 hours a month, a cap of 3,000,000
    // becomes 1,500,000 for 120 hours paid and stays 3,000,000 for 300.
    wHrsVar = std::min(wHrsPgd, TNM.HORS_POR_MES);
    LOC.TOPE = ratio(LOC.TOPE, TNM.HORS_POR_MES, "horas por mes") * wHrsVar;
}

// What the year has already used of the yearly cap. A blank grouping leaves 0, so the whole cap
// remains available.
void Ldf74::ACUMULA_DEDUC() {
    wDedTopAcum = 0;
    if (TBD.AGRUP_CPT_DED.blank()) return;
    VRB.FINI = year_start();
    wDedTopAcum = accumulated(TBD.AGRUP_CPT_DED.str(), VRB.FINI, VRB.F_FINACU);
}

void Ldf74::ACUMULA_DEDUCAPV() {
    wDedTopAcumAPV = 0;
    if (TBD.AGRUP_CPT_DEDAPV.blank()) return;
    VRB.FINI = year_start();
    wDedTopAcumAPV = accumulated(TBD.AGRUP_CPT_DEDAPV.str(), VRB.FINI, VRB.F_FINACU);
}

// Unlike the two accumulations above, this one reads its own grouping setting first.
void Ldf74::ACUMULA_DEDUCF() {
    wDedTopAcumF = 0;
    TBD.AGRUP_CPT_DEDF = setting_procedure1_deductions("Agrup_Cpt_DedF", 4);
    if (TBD.AGRUP_CPT_DEDF.blank()) return;
    VRB.FINI = year_start();
    wDedTopAcumF = accumulated(TBD.AGRUP_CPT_DEDF.str(), VRB.FINI, VRB.F_FINACU);
}

// Limits wDedTop. A yearly cap loses what the year already used, while any other kind is prorated
// by hours. With a yearly cap of 1,000 units at 50,000 each, the limit is 50,000,000; if
// 45,000,000 is already used, 5,000,000 remains and a deduction of 8,000,000 is cut to that.
void Ldf74::TOPEDEDUCCIONES() {
    const std::string kind = TBD.TIPDED.clip();
    const bool annual = annual_kind(kind, rules.later_years);
    if (!(TBD.TOPDED > 0)) {
        if (annual) {
            TBD.TOPDED = law().deductions_year;
        } else if (kind == "P" && rules.later_years) {
            TBD.TOPDED = law().deductions_year / 12;
        } else {
            TBD.TOPDED = law().deductions_month;
        }
    }
    // From here the field holds money, not tax value units. A second call without reading the
    // setting again would multiply by the unit value twice.
    TBD.TOPDED = TBD.TOPDED * TBD.VLRUVT;
    if (annual) {
        ACUMULA_DEDUC();
        // The floor of 0 matters when the year has already used more than the cap: a negative cap
        // would turn the deduction into an addition to the base.
        if (wDedTopAcum > 0) TBD.TOPDED = std::max(0.0, TBD.TOPDED - wDedTopAcum);
    } else {
        LOC.TOPE = TBD.TOPDED;
        PROYECTA_TOPE();
        TBD.TOPDED = LOC.TOPE;
    }
    LOC.TOP_REXE = TBD.TOPDED;
    if (TBD.TOPDED < wDedTop) wDedTop = TBD.TOPDED;
    LOC.DED_TOPEF = wDedTop;
    // The line keeps the rounding of the concept being settled, since rounding is passed as false.
    if (!TBD.GRAB_DED.blank()) record_on(TBD.GRAB_DED.str(), "2", wDedTop, false);
}

// Limits wDedTopAPV the way TOPEDEDUCCIONES limits wDedTop, but kind "C" is yearly here as well,
// "TA" counts whatever the policy's rules, and no line is recorded. The setting is likewise turned
// from units into money in place.
void Ldf74::TOPEDEDUCCIONESAPV() {
    const std::string kind = TBD.TIPDED.clip();
    const bool annual = annual_kind(kind) || kind == "C";
    // Voluntary pension and AFC together (arts. 126-1 and 126-4 ET), as the payroll caps them.
    if (!(TBD.TOPDEDAPV > 0))
        TBD.TOPDEDAPV = annual ? law().voluntary_year : law().voluntary_year / 12;
    TBD.TOPDEDAPV = TBD.TOPDEDAPV * TBD.VLRUVT;
    if (annual) {
        ACUMULA_DEDUCAPV();
        if (wDedTopAcumAPV > 0) TBD.TOPDEDAPV = std::max(0.0, TBD.TOPDEDAPV - wDedTopAcumAPV);
    } else {
        LOC.TOPE = TBD.TOPDEDAPV;
        PROYECTA_TOPE();
        TBD.TOPDEDAPV = LOC.TOPE;
    }
    LOC.TOP_DEDAPV = TBD.TOPDEDAPV;
    if (TBD.TOPDEDAPV < wDedTopAPV) wDedTopAPV = TBD.TOPDEDAPV;
    LOC.DEDAPVF = wDedTopAPV;
}

// Holds VRB.TOTALDEDUC to the lower of a share of w_Base_Vorg and a cap in tax value units. With a
// base of 10,000,000, a share of 40 and a cap worth 5,000,000, the limit is 4,000,000, so
// deductions of 4,600,000 are cut to 4,000,000.
void Ldf74::TOPE_DEDUCC() {
    TBD.PROCDED = number_procedure1_deductions("ProcDed");
    if (!(TBD.PROCDED > 0)) TBD.PROCDED = law().global_share;
    // A share of 100 switches the whole step off, including the maximum contribution and the
    // recorded line.
    if (TBD.PROCDED == 100) return;
    TOPDED = w_Base_Vorg * TBD.PROCDED / 100;
    TBD.TOPDEDF = number_procedure1_deductions("TopDedF");
    const std::string kind = TBD.TIPDED.clip();
    if (!(TBD.TOPDEDF > 0)) {
        const double annual = earlier_rules() ? law().global_year_until_2022 : law().global_year;
        TBD.TOPDEDF = annual_kind(kind) ? annual : annual / 12;
    }
    TBD.TOPDEDF = TBD.TOPDEDF * TBD.VLRUVT;
    if (annual_kind(kind)) {
        ACUMULA_DEDUCF();
        if (wDedTopAcumF > 0) TBD.TOPDEDF = std::max(0.0, TBD.TOPDEDF - wDedTopAcumF);
    }
    if (TBD.TOPDEDF < TOPDED) TOPDED = TBD.TOPDEDF;
    LOC.TOPE_DEF = TOPDED;
    if (TOPDED < VRB.TOTALDEDUC) VRB.TOTALDEDUC = TOPDED;
    // Runs after the total is trimmed, because it works from the room left between TOPDED and that
    // total.
    MAXIMOAPORTE();
    if (!TBD.GRAB_DEDF.blank()) record_on(TBD.GRAB_DEDF.str(), "2", VRB.TOTALDEDUC);
}

// Turns the room left under the overall cap into a contribution and records only its difference
// from what was recorded before. With TOPDED 4,000,000, deductions of 3,400,000 and a taxed share
// of 0.75, 600,000 becomes 800,000. If 500,000 is already recorded, 300,000 more is deducted; if
// 900,000 is, 100,000 goes back.
void Ldf74::MAXIMOAPORTE() {
    TBD.CPTOMAXAPORTE = setting_procedure1_deductions("CptoMaxAporte", 4);
    TBD.CPTDEVMAX = setting_procedure1_deductions("CptDevMax", 4);
    if (TBD.CPTOMAXAPORTE.blank()) return;
    VRB.MAXIMOAPORT = std::max(0.0, TOPDED - VRB.TOTALDEDUC);
    VRB.MAXIMOAPORT =
        rt::round_to(ratio(VRB.MAXIMOAPORT, LOC.PORCMAXSAL, "parte gravada de la renta"), 1);
    PAGOSMAX();
    wMaxAporteNeto = VRB.MAXIMOAPORT - wMaxAporteAcum;
    if (wMaxAporteNeto < 0) {
        const double back = -wMaxAporteNeto;
        if (TBD.CPTDEVMAX.blank()) {
            if (debugging())
                debug(
                    "   No existe concepto para liquidar devolucion de Maximo aporte Valor a "
                    "devolver " +
                    rt::num_text(back));
        } else {
            record_on(TBD.CPTDEVMAX.str(), "1", back);
        }
    } else if (wMaxAporteNeto > 0) {
        record_on(TBD.CPTOMAXAPORTE.str(), "2", wMaxAporteNeto);
    }
}

// The sum does not depend on wIndMns, unlike the other sums that start at GLO.F_I and end at
// VRB.F_FINACU. A blank grouping leaves 0, so the full contribution counts as new.
void Ldf74::PAGOSMAX() {
    wMaxAporteAcum = 0;
    TBD.AGRUP_CPT_MAX = setting_procedure1_deductions("Agrup_Cpt_Max", 4);
    if (!TBD.AGRUP_CPT_MAX.blank())
        wMaxAporteAcum = accumulated(TBD.AGRUP_CPT_MAX.str(), GLO.F_I, VRB.F_FINACU);
}

// Projects the base to a full month in w_Base_T and leaves w_Base_V as it was: 1,000,000 earned in
// 120 of 240 hours becomes 2,000,000.
void Ldf74::PROYECTA_BGRV() {
    TBD.PROYBASE = setting_procedure1_deductions("Ldf:ProyBase", 4);
    if (EMP.PROCEDIMTO.clip() != "1" || TBD.PROYBASE.clip() != "S") return;
    // Hours not above 0 become a full month, and the change stays in the member for the steps that
    // follow.
    if (!(wHrsPgd > 0)) wHrsPgd = TNM.HORS_POR_MES;
    w_Base_T = ratio(w_Base_V, wHrsPgd, "horas pagadas") * TNM.HORS_POR_MES;
}

// Sets the ceiling of the exempt income and then applies it. A blank switch counts as "S"; any
// other value leaves the base without this exemption.
void Ldf74::MANTOPEMAXEXC() {
    TBD.MNJTOPEXC = setting_procedure1_deductions("Ldf:MnjTopExc", 1);
    if (TBD.MNJTOPEXC.blank()) TBD.MNJTOPEXC = "S";
    if (up(TBD.MNJTOPEXC.str()) != "S") return;
    TBD.TOPEEXC = number_procedure1_deductions("Ldf:TopeExc");
    const std::string kind = TBD.TIPDED.clip();
    // The variant of the earlier years has one ceiling and no yearly accumulation.
    const bool annual = rules.later_years && (kind == "TA" || kind == "E");
    if (!(TBD.TOPEEXC > 0)) {
        if (!rules.later_years || earlier_rules()) {
            TBD.TOPEEXC = law().exempt_until_2022;
        } else {
            TBD.TOPEEXC = annual ? law().exempt_year : law().exempt_year / 12;
        }
    }
    TBD.TOPEEXC = TBD.TOPEEXC * TBD.VLRUVT;
    wDedTopExcAcu = 0;
    if (annual) {
        ACUMULA_EXCENTO();
        if (wDedTopExcAcu > 0) TBD.TOPEEXC = std::max(0.0, TBD.TOPEEXC - wDedTopExcAcu);
    }
    SALARIOEXCENTO();
}

void Ldf74::ACUMULA_EXCENTO() {
    wDedTopExcAcu = 0;
    TBD.AGRUP_CPT_EXC = setting_procedure1_deductions("Agrup_Cpt_Exc", 4);
    if (TBD.AGRUP_CPT_EXC.blank()) return;
    VRB.FINI = year_start();
    wDedTopExcAcu = accumulated(TBD.AGRUP_CPT_EXC.str(), VRB.FINI, VRB.F_FINACU);
}

// Takes the exempt part out of w_Base_V in place, so a second call would exempt income twice. With
// a taxed share of 0.75 and a base of 4,000,000, the exempt part is 1,000,000; a ceiling of
// 900,000 leaves a base of 3,100,000. BASE1 and EXENTOI keep the figures from before the ceiling.
void Ldf74::SALARIOEXCENTO() {
    LOC.BASE1 = w_Base_V;
    SlrExc = (1 - LOC.PORCMAXSAL) * w_Base_V;
    LOC.EXENTOI = SlrExc;
    if (TBD.TOPEEXC < SlrExc) SlrExc = TBD.TOPEEXC;
    w_Base_V -= SlrExc;
    if (!TBD.GRAB_EXENTO.blank()) record_on(TBD.GRAB_EXENTO.str(), "2", SlrExc);
}

void Ldf74::VARIABLES() {
    const auto kind = [this](std::int32_t k, std::int32_t variable_number) {
        ViVienda = k;
        wVrbTrb = variable_number;
        TOMARVRBTRB();
        if (rules.auxiliary_lines) GRABAR_ACU_VAR();
    };
    wDedExn = 0;
    if (PRF.N_VAR_TRAB > 0) kind(1, PRF.N_VAR_TRAB);
    wVarVivienda = wDedExn;
    // TOMARVRBTRB can add to wDedExn, so without this reset the housing amount would also count as
    // prepaid health.
    wDedExn = 0;
    if (PRF.VRB_SLD > 0) kind(2, PRF.VRB_SLD);
    wVarPrepagada = wDedExn;
    wDedExn = 0;
    if (LOC.VRB_DEP > 0) kind(3, LOC.VRB_DEP);
    wVarDepend = wDedExn;
    // The student-loan interest and the investment are taken but reduce no base.
    if (PRF_.VRB_ICETEX > 0) kind(4, PRF_.VRB_ICETEX);
    if (PRF_.VRB_INVEST > 0) kind(5, PRF_.VRB_INVEST);
}

void Ldf74::TOMARVRBTRB() {
    // The reader takes a single byte. Without the clamp a number such as 257 would wrap round to 1
    // and read another variable.
    Wvar = LEERVRBTRB(static_cast<std::uint8_t>(std::clamp(wVrbTrb, 0, 255)));
    if (!(Wvar > 0)) return;
    // Borrows LOC.TOPE as the working field of PROYECTA_TOPE, so whatever it held before is
    // overwritten.
    const auto prorated = [this](double amount) {
        LOC.TOPE = amount;
        PROYECTA_TOPE();
        return LOC.TOPE;
    };
    if (ViVienda == 1 || ViVienda == 2 || ViVienda == 4 || ViVienda == 5) {
        double cap = 0;
        if (ViVienda == 1) {
            // The amount is kept as read, before proration and cap; prepaid health does the same
            // below.
            LOC.VAR_VIVI = Wvar;
            Wvar = prorated(Wvar);
            TBD.TOPVIVIENDA = number_procedure1_deductions("ldf:TopVivienda");
            if (!(TBD.TOPVIVIENDA > 0)) TBD.TOPVIVIENDA = law().housing_month;
            cap = TBD.TOPVIVIENDA;
        } else if (ViVienda == 2) {
            LOC.VAR_PREI = Wvar;
            Wvar = prorated(Wvar);
            TBD.TOPSALUD = number_procedure1_deductions("Ldf:TopSalud");
            if (!(TBD.TOPSALUD > 0)) TBD.TOPSALUD = law().prepaid_health_month;
            cap = TBD.TOPSALUD;
        } else if (ViVienda == 4) {
            TBD.TOPICETEX = number_procedure1_deductions("TopIcetex");
            if (!(TBD.TOPICETEX > 0)) TBD.TOPICETEX = law().icetex_month;
            cap = TBD.TOPICETEX;
        } else {
            TBD.TOPINVEST = number_procedure1_deductions("TopInvest");
            // The investment has no figure of law to fall back on, so without its setting it is
            // left out.
            if (!(TBD.TOPINVEST > 0)) return;
            cap = TBD.TOPINVEST;
        }
        // The cap is prorated by the same hours as the housing and prepaid amounts, so both sides
        // of the comparison cover the same time. A cap of 0 sets no limit.
        cap = prorated(cap * TBD.VLRUVT);
        if (cap > 0 && cap < Wvar) Wvar = cap;
    } else {
        // Dependants: a share of the income under the earlier rule, UVT per dependant later.
        TBD.TOPDEPEND = number_procedure1_deductions("TopDepend");
        TBD.PORCDEP = number_procedure1_deductions("PorcDep") / 100;
        TBD.TIPVALORDEP = setting_procedure1_deductions("TipValorDep", 5);
        if (rules.later_years) TBD.TOPDEPANUAL = setting_procedure1_deductions("TopDepAnual", 4);
        const bool by_value = TBD.TIPVALORDEP.clip() == "V";
        // DEPRESANT "S" keeps the earlier rule for dependants alone, which earlier_rules() does
        // not look at.
        if (!rules.later_years || GLO.ANO.clip() <= std::string("2022") ||
            TBD.APLICARESANT.clip() == "S" || TBD.DEPRESANT.clip() == "S") {
            if (!(TBD.TOPDEPEND > 0)) TBD.TOPDEPEND = law().dependants_until_2022;
            if (!(TBD.PORCDEP > 0)) TBD.PORCDEP = law().dependants_share_until_2022 / 100;
            // Unless the type is "V", the variable only shows that there are dependants and the
            // amount is a share of gross income: 10 percent of 5,000,000 gives 500,000. With "V"
            // the variable is itself the amount.
            if (!by_value) Wvar = LOC.ING_BRUT * TBD.PORCDEP;
            TBD.TOPDEPEND = TBD.TOPDEPEND * TBD.VLRUVT;
        } else {
            if (!(TBD.TOPDEPEND > 0))
                TBD.TOPDEPEND = TBD.TOPDEPANUAL.clip() == "S" ? law().dependant_each / 12
                                                              : law().dependant_each;
            if (!(TBD.PORCDEP > 0)) TBD.PORCDEP = 1;
            // Here the variable is a number of dependants. With a most of 4, 3 units each and a
            // unit of 50,000, six dependants give 4 * 3 * 50,000 = 600,000.
            Wvar = std::min(Wvar, law().dependants_most) * TBD.TOPDEPEND * TBD.VLRUVT;
            // A share of 1 makes the cap equal to the amount, so only the hours can lower it; a
            // smaller share limits it to that part of the gross income.
            TBD.TOPDEPEND = TBD.PORCDEP == 1 ? Wvar : LOC.ING_BRUT * TBD.PORCDEP;
        }
        LOC.VAR_DEPI = Wvar;
        TBD.TOPDEPEND = prorated(TBD.TOPDEPEND);
        if (TBD.TOPDEPEND > 0 && TBD.TOPDEPEND < Wvar) Wvar = TBD.TOPDEPEND;
        // This amount replaces wDedExn and skips the scaling by hours below.
        if (!by_value) {
            wDedExn = Wvar;
            return;
        }
    }
    if (TBD.PM1PS4.str() == "K") {
        wDedExn += ratio(Wvar, TNM.HORS_POR_MES, "horas por mes") * wHrsPgd;
    } else {
        wDedExn += Wvar;
    }
}

// Compares wDedExn with what the variable's grouping holds from GLO.F_I to GLO.F_F and records the
// difference. Against 500,000, a recorded 300,000 adds a line of 200,000, and a recorded 600,000
// pays back 100,000. All three settings must be filled in, or nothing is recorded.
void Ldf74::GRABAR_ACU_VAR() {
    // The kind's own amount is what the period still lacks of it.
    if (!(wDedExn > 0)) return;
    VariableAcu = 0;
    struct Keys {
        const char *deduction, *payback, *grouping, *name;
    };
    // The rows follow the numbering of ViVienda from 1 to 4, so a kind added or moved must keep
    // its place in both.
    static const Keys keys[] = {
        {"CptVarVivi", "CptDevVarVivi", "AgrupVarVivi", "Vivienda"},
        {"CptVarSal", "CptDevVarSal", "AgrupVarSal", "Salud"},
        {"CptVarDep", "CptDevVarDep", "AgrupVarDep", "Dependiente"},
        {"CptVarIcetex", "CptDevVarIcetex", "AgrupVarIcetex", "Icetex"},
    };
    if (ViVienda < 1 || ViVienda > 4) return;
    const Keys& k = keys[ViVienda - 1];
    TBD.CPTVARGRB = rt::clip(setting_procedure1_deductions(k.deduction, 4));
    TBD.CPTDEVVARGRB = rt::clip(setting_procedure1_deductions(k.payback, 4));
    TBD.AGRUPVARGRB = rt::clip(setting_procedure1_deductions(k.grouping, 20));
    TBD.NOMVARIABLE = k.name;
    if (TBD.CPTVARGRB.blank() || TBD.CPTDEVVARGRB.blank() || TBD.AGRUPVARGRB.blank()) return;
    VariableAcu = accumulated(TBD.AGRUPVARGRB.str(), GLO.F_I, GLO.F_F);
    wVlrVarGrabar = wDedExn - VariableAcu;
    if (wVlrVarGrabar > 0) {
        record_on(TBD.CPTVARGRB.str(), "2", wVlrVarGrabar);
    } else if (wVlrVarGrabar < 0) {
        record_on(TBD.CPTDEVVARGRB.str(), "1", -wVlrVarGrabar);
    }
}

}  // namespace settlement_withholding
