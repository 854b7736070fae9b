// What the employee declares for the withholding in the numbered worker variables (housing
// interest, prepaid health, dependants, student-loan interest, research investment), each
// prorated, capped in tax value units and turned into the amount of the period; and the
// compulsory health the withholding takes off, from a grouping of the payroll or from an
// employee variable, prorated and projected to a month.
#include "common/variables.h"

#include <algorithm>
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

using policy::read_param;

namespace {

// The worker variable of that number; numbers outside 1 to 10 hold nothing.
double worker_variable(std::int32_t number) {
    // The range is checked before the cast: 257 narrowed to std::uint8_t would read variable 1.
    if (number < 1 || number > 10) return 0;
    return LEERVRBTRB(static_cast<std::uint8_t>(number));
}

// Years up to 2022, or either switch, keep the earlier dependants rule.
bool earlier_dependants_rule(const Lq074Params& tbc) {
    // The years are compared as text, which follows their order while they have four digits; a
    // blank year sorts before "2022" and so takes the earlier rule.
    return !(GLO.ANO.clip() > "2022") || tbc.APLICARESANT.clip() == "S" ||
           tbc.DEPRESANT.clip() == "S";
}

}  // namespace

// Runs TOMARVRBTRB for each kind that has a variable number, with ViVienda telling it the kind and
// NroVariable the variable to read. Each amount comes back in LOC.DEDVARRIABLES, which holds the
// total of the kinds at the end. When the variables are switched off, that field keeps what it
// held.
void Lq074::VARTRABAJADOR() {
    if (TBC.SINVARIABLES.clip() == "S") return;
    wDedDep = 0;
    wDedIcetesx = 0;
    // Each kind computed, recorded under its own concept (not in the second policy) and kept.
    auto kind = [&](std::int32_t k, std::int32_t number) {
        if (number > 0) {
            ViVienda = k;
            NroVariable = number;
            TOMARVRBTRB();
            if (!second()) GRABAR_ACU_VAR();
        }
        const double amount = LOC.DEDVARRIABLES;
        // Zeroed after each kind because TOMARVRBTRB adds to it; otherwise the housing amount
        // would be counted again within the prepaid health.
        LOC.DEDVARRIABLES = 0;
        return amount;
    };
    const double housing = kind(1, PRF.N_VAR_TRAB);
    const double prepaid = kind(2, PRF.VRB_SLD);
    wDedDep = kind(3, GRPPRF.VRB_DEP);
    // The second policy knows housing, prepaid health and dependants only.
    if (second()) {
        LOC.DEDVARRIABLES = wDedDep + housing + prepaid;
        if (debugging())
            debug(" VARTRABAJADOR Vivienda " + rt::num_text(housing) + " Salud " +
                  rt::num_text(prepaid) + " Dependientes " + rt::num_text(wDedDep) + " Total " +
                  rt::num_text(LOC.DEDVARRIABLES));
        if (TBC.RESUMENCPT != 0) {
            summary(" Vivienda ", housing, rt::num_text(PRF.N_VAR_TRAB));
            summary(" Salud ", prepaid, rt::num_text(PRF.VRB_SLD));
            summary(" Dependientes ", wDedDep, rt::num_text(GRPPRF.VRB_DEP));
        }
        return;
    }
    wDedIcetesx = kind(4, GRPPRF.VRB_ICETEX);
    LOC.DEDVARRIABLES = wDedDep + housing + prepaid + wDedIcetesx;
    LOC.VAR_VIVF = housing;
    LOC.VAR_PREF = prepaid;
    LOC.VAR_DEPF = wDedDep;
    LOC.VAR_ICETEX = wDedIcetesx;
    // The research amount is the one VARINVEST computes; it is only noted here and is not part of
    // the total above.
    LOC.VAR_INVEST = wDedInvestig;
    if (debugging())
        debug(" VARTRABAJADOR Vivienda " + rt::num_text(housing) + " Salud " +
              rt::num_text(prepaid) + " Dependientes " + rt::num_text(wDedDep) + " Icetex " +
              rt::num_text(wDedIcetesx) + " Total " + rt::num_text(LOC.DEDVARRIABLES));
    if (TBC.RESUMENCPT != 0) {
        auto line = [&](const char* label, double amount, std::int32_t number) {
            QRRU.buffer.NOMBRE = EMP.EMPLEADO.clip() + "," + EMP.APELLIDO.clip() + " " +
                                 EMP.NOMBRE.clip() + "," + label + "," + rt::num_text(amount) +
                                 "," + rt::num_text(number);
            QRRU.add();
        };
        line(" Vivienda ", housing, PRF.N_VAR_TRAB);
        line(" Salud ", prepaid, PRF.VRB_SLD);
        line(" Dependientes ", wDedDep, GRPPRF.VRB_DEP);
        line(" Icetex ", wDedIcetesx, GRPPRF.VRB_ICETEX);
    }
}

// Reads one variable, prorates and caps it by the rules of its kind, and adds the result to
// LOC.DEDVARRIABLES. Kinds 1 and 4 share a branch, 2 is prepaid health, 5 has no cap, and what
// remains is treated as dependants. A value not above 0 returns early and adds nothing.
void Lq074::TOMARVRBTRB() {
    Wvar = worker_variable(NroVariable);
    if (ViVienda == 2) {
        read_param(TBC.TIPVARSAL, "TipVarSal");
        // The compulsory health goes in with the prepaid health, under its cap.
        if (TBC.TIPVARSAL.clip() == "I" && WSALUD > 0) {
            // WSALUD is filled by SALUD_PRD or VAR_EMV, so the health has to be worked out before
            // this kind. The health deduction is set aside in health_in_prepaid and zeroed, or the
            // same health would be deducted both on its own and within the prepaid amount.
            Wvar += WSALUD;
            health_in_prepaid = wDedSal;
            wDedSal = 0;
        }
    }
    // The worksheet shows the housing and prepaid health as declared.
    if (ViVienda == 1) LOC.VAR_VIVI = Wvar;
    if (ViVienda == 2) LOC.VAR_PREI = Wvar;
    if (debugging())
        debug(" TOMARVRBTRB clase " + rt::num_text(ViVienda) + " variable " +
              rt::num_text(NroVariable) + " valor " + rt::num_text(Wvar));
    if (Wvar <= 0) return;
    LOC.TOPEVAR = 0;
    const std::string rule = up(TBC.VARALMES.str());
    auto prorated_value = [&](double value) {
        LOC.TOPE = value;
        PROYECTA_VALOR();
        return LOC.TOPE;
    };
    auto prorated_cap = [&](double cap, bool also_by_hours) {
        LOC.TOPE = cap;
        PROYECTA_TOPE();
        if (also_by_hours) PROYECTA_TOPE_DEP();
        prorated_by_period = false;
        return LOC.TOPE;
    };
    // A cap not above 0 leaves nothing; a value above it is the cap.
    // The second policy leaves a value under a cap not above 0 as it is.
    auto apply_cap = [&](double cap, bool marks) {
        if (cap <= 0) {
            if (!second()) Wvar = 0;
        } else if (Wvar > cap) {
            Wvar = cap;
            if (marks) LOC.TOPEVAR = 1;
        }
    };
    const bool by_hours_too = second() || (rule != "MC" && rule != "PM" && rule != "MP");
    if (second() && ViVienda != 1 && ViVienda != 2) ViVienda = 3;
    if (ViVienda == 1 || ViVienda == 4) {
        Wvar = prorated_value(Wvar);
        double top = 0;
        read_param(ViVienda == 1 ? TBC.TOPVIVIENDA : TBC.TOPICETEX,
                   ViVienda == 1 ? "TopVivienda" : "TopIcetex");
        top = ViVienda == 1 ? TBC.TOPVIVIENDA : TBC.TOPICETEX;
        if (top <= 0) top = ViVienda == 1 ? law().housing_month : law().icetex_month;
        const double cap = prorated_cap(top * TBC.VLRUVT, false);
        if (debugging())
            debug("   Tope " + rt::num_text(top) + " UVT " + rt::num_text(cap) + " valor " +
                  rt::num_text(Wvar));
        apply_cap(cap, false);
    } else if (ViVienda == 2) {
        Wvar = prorated_value(Wvar);
        read_param(TBC.TOPSALUD, "TopSalud");
        const double top = TBC.TOPSALUD > 0 ? TBC.TOPSALUD : law().prepaid_health_month;
        const double cap = prorated_cap(top * TBC.VLRUVT, by_hours_too);
        if (debugging())
            debug("   Tope " + rt::num_text(top) + " UVT " + rt::num_text(cap) + " valor " +
                  rt::num_text(Wvar));
        apply_cap(cap, true);
    } else if (ViVienda == 5) {
        Wvar = prorated_value(Wvar);
    } else {
        read_param(TBC.TOPDEPEND, "TopDepend");
        // Held as a fraction: a "PorcDep" of 10 becomes 0.1. That is why the legal share is
        // divided by 100 below and why 1.0 means the whole of the income.
        TBC.PORCDEP = policy::number("PorcDep") / 100;
        read_param(TBC.TIPVALORDEP, "TipValorDep");
        read_param(TBC.TOPDEPANUAL, "TopDepAnual");
        double cap = 0;
        if (second() || earlier_dependants_rule(TBC)) {
            // The variable only says there are dependants: a share of gross income.
            if (TBC.TOPDEPEND <= 0) TBC.TOPDEPEND = law().dependants_until_2022;
            if (TBC.PORCDEP <= 0) TBC.PORCDEP = law().dependants_share_until_2022 / 100;
            // With gross income of 6,000,000 and a share of 0.1 the deduction is 600,000 before
            // its cap, whatever number the variable holds. With "V" the variable is itself the
            // amount and is kept.
            if (TBC.TIPVALORDEP.clip() != "V") Wvar = LOC.ING_BRUT * TBC.PORCDEP;
            cap = TBC.TOPDEPEND * TBC.VLRUVT;
        } else {
            // The variable is the number of dependants, each worth the cap in units.
            if (TBC.TOPDEPEND <= 0)
                TBC.TOPDEPEND = TBC.TOPDEPANUAL.clip() == "S" ? law().dependant_each / 12
                                                              : law().dependant_each;
            if (TBC.PORCDEP <= 0) TBC.PORCDEP = 1.0;
            Wvar = std::min(Wvar, law().dependants_most);
            // A cap of exactly 32 units is granted once and not for each dependant: 3 dependants
            // count as 1, which gives 32 units instead of 96.
            if (TBC.TOPDEPEND == 32 && Wvar > 0) Wvar = 1;
            Wvar = Wvar * TBC.TOPDEPEND * TBC.VLRUVT;
            // With the whole income as share, the value serves as its own cap, so only the
            // proration of the cap below can lower it. With a smaller share the cap is that part
            // of gross income.
            cap = TBC.PORCDEP == 1.0 ? Wvar : LOC.ING_BRUT * TBC.PORCDEP;
        }
        LOC.VAR_DEPI = Wvar;
        // The hours paid stand at most for a month while the cap is prorated.
        const double paid = wHrsPgd;
        if (rule != "MP" && !second()) wHrsPgd = std::min(wHrsPgd, TNM.HORS_POR_MES);
        LOC.TOPE = cap;
        PROYECTA_TOPE();
        // Put back before PROYECTA_TOPE_DEP and variable_of_period, so that only PROYECTA_TOPE
        // works with the limited hours.
        wHrsPgd = paid;
        if (by_hours_too) PROYECTA_TOPE_DEP();
        prorated_by_period = false;
        cap = LOC.TOPE;
        if (debugging())
            debug("   Dependientes " + rt::num_text(LOC.VAR_DEPI) + " tope " + rt::num_text(cap));
        LOC.TOPEVAR = 0;
        apply_cap(cap, true);
        if (TBC.TIPVALORDEP.clip() != "V") {
            // Assigned, not added, and returned without variable_of_period: the value has already
            // been held against a prorated cap. Only an amount declared with "V" goes on to the
            // common ending.
            LOC.DEDVARRIABLES = Wvar;
            return;
        }
    }
    // A value replaced by its cap is not prorated again, since the cap already was. Housing and
    // student-loan interest never set the mark, so they pass through variable_of_period even when
    // capped.
    LOC.DEDVARRIABLES += LOC.TOPEVAR == 1 ? Wvar : variable_of_period(Wvar);
    if (debugging()) debug("   TOMARVRBTRB valor del periodo " + rt::num_text(LOC.DEDVARRIABLES));
}

// Turns a value into the period's share by "VarAlMes", and by the projection settings when that
// rule matches no row. With 240 hours in the month and 120 paid, "S" makes 150,000 of 300,000; 300
// paid hours count as 240, so the value is never exceeded. The order of the tests matters, as the
// first match returns.
double Lq074::variable_of_period(double value) {
    const double h = TNM.HORS_POR_MES;
    const std::string rule = up(TBC.VARALMES.str());
    const char* what = "horas por mes";
    if (rule == "S" || rule == "MC") {
        wHrsVar = std::min(wHrsPgd, h);
        return ratio(value, h, what) * wHrsVar;
    }
    if (rule == "C") return ratio(value, h, what) * wHrsMes;
    if (rule == "M" || rule == "PC" || rule == "PR") return value;
    if ((rule == "MP" || rule == "PM" || rule == "P2") && !second()) return value;
    if (rule == "P") return EMP.PROCEDIMTO.clip() == "1" ? value : ratio(value, h, what) * wHrsPgd;
    // "X" gives nothing.
    if (rule == "X") return 0;
    if (up_is(TBC.VACENBASE.str(), "S") || TBC.PM1PS4.clip() == "K")
        return ratio(value, h, what) * wHrsPgd;
    if (TBC.PM1PS3.clip() == "T") return ratio(value, h, what) * (wHrsTtl + LOC.DIAVAC);
    if (wFinMes != 0 && TBC.PM1PS3.clip() != "C") return value;
    if (LOC.DIAVAC != 0) return ratio(value, h, what) * wHrsPgd;
    return ratio(value, h, what) * wHrsMes;
}

void Lq074::VARINVEST() {
    wDedInvestig = 0;
    if (GRPPRF.VRB_INVEST <= 0) return;
    // Cleared so that only this kind is counted. The field is shared with VARTRABAJADOR and still
    // holds the research amount on return, so a total kept there is lost.
    LOC.DEDVARRIABLES = 0;
    NroVariable = GRPPRF.VRB_INVEST;
    ViVienda = 5;
    TOMARVRBTRB();
    wDedInvestig = LOC.DEDVARRIABLES;
}

// ---- Health ----------------------------------------------------------------------------

void Lq074::DED_SALUD() {
    LOC.AGRUPA = TBC.AGRUP_CPT_SL.str();
    wDedSal = BASE_AGR();
    read_param(TBC.AGRUP_CPT_SAL, "Agrup_Cpt_Sal");
    if (debugging())
        debug(" DED_SALUD Agrup_Cpt_Sl " + TBC.AGRUP_CPT_SL.clip() + " wDedSal$ " +
              rt::num_text(wDedSal));
}

// Picks the source of the health: the payroll grouping for procedure 1 when "DedSalProc" is "S",
// otherwise the employee variable. Without a variable name neither is tried and wDedSal keeps its
// value, even where the grouping would have been used.
void Lq074::VAR_SALUD() {
    if (GRPPRF.VARIBSLDOBL.clip().empty()) return;
    read_param(TBC.DEDSALPROC, "DedSalProc");
    if (up_is(TBC.DEDSALPROC.str(), "S") && EMP.PROCEDIMTO.clip() == "1")
        SALUD_PRD();
    else
        VAR_EMV();
}

void Lq074::SALUD_PRD() {
    read_param(TBC.AGRUP_CPT_SAL, "Agrup_Cpt_Sal");
    if (TBC.AGRUP_CPT_SAL.blank()) return;
    wDedSal = 0;
    LOC.AGRUPA = TBC.AGRUP_CPT_SAL.str();
    wDedSal = BASE_AGR();
    WSALUD = wDedSal;
    if (debugging())
        debug(" SALUD_PRD Agrup_Cpt_Sal " + TBC.AGRUP_CPT_SAL.clip() + " wDedSal$ " +
              rt::num_text(wDedSal));
}

void Lq074::VAR_EMV() {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.clip();
    EMV.VARIABLE_ = GRPPRF.VARIBSLDOBL.clip();
    // An employee without the variable is only reported in the trace; wDedSal and WSALUD keep what
    // they held.
    if (!EMV.get(EMV.EMVLLAVE)) {
        trace_line(std::string(second() ? " EMPLEADO " : " --VAR_EMV EMPLEADO ") +
                   EMP.EMPLEADO.clip() + " SIN VARIABLE DE USUARIO PARA SALUD REVISE ERROR() " +
                   rt::error_text() + " " + rt::num_text(rt::error_code()));
        return;
    }
    wDedSal = rt::to_number(EMV.DATO.str());
    // WSALUD keeps the amount as declared, while wDedSal is prorated below. TOMARVRBTRB adds the
    // declared one to the prepaid health.
    WSALUD = wDedSal;
    if (wDedSal <= 0) return;
    const double s = wDedSal;
    const double h = TNM.HORS_POR_MES;
    const char* what = "horas por mes";
    std::string rule = up(TBC.VARALMES.str());
    const std::string procedure = EMP.PROCEDIMTO.clip();
    // The second policy has no rows of their own for "P2", "MP" and "PM": the last one.
    if (second() && (rule == "P2" || rule == "MP" || rule == "PM")) rule = "";
    // These rules do not match variable_of_period row by row: "PR" and "P2" are prorated by the
    // paid hours here, while there they return the first policy's value whole.
    if (rule == "S" || rule == "PR" || rule == "MC" || rule == "P2") {
        wHrsVar = std::min(wHrsPgd, h);
        wDedSal = ratio(s, h, what) * wHrsVar;
    } else if (rule == "C") {
        wDedSal = ratio(s, h, what) * wHrsMes;
    } else if (rule == "M") {
        wDedSal = s;
    } else if (rule == "X") {
        // Unlike in variable_of_period, "X" keeps the whole value as soon as there are paid hours.
        wDedSal = wHrsPgd == 0 ? 0 : s;
    } else if (rule == "P") {
        wDedSal = procedure == "1" ? s : ratio(s, h, what) * wHrsPgd;
    } else if (rule == "PC") {
        LOC.TOPE = s;
        PROYECTA_TOPE();
        prorated_by_period = false;
        wDedSal = LOC.TOPE;
    } else if (rule == "MP" || rule == "PM") {
        if (procedure == "1" || procedure == "2") {
            // Without paid hours the month's hours stand in, which leaves the value whole. The
            // paid hours are not limited to the month here: 300 of 240 give 1.25 times the value.
            wHrsVar = wHrsPgd > 0 ? wHrsPgd : h;
            wDedSal = ratio(s, h, what) * wHrsVar;
        }
    } else {
        const std::string vacation = up(TBC.VACENBASE.str());
        if (vacation == "S")
            wDedSal = ratio(s, h, what) * wHrsPgd;
        else if (vacation == "P")
            wDedSal = ratio(s, h, what) * (GLO.W_VAC == 2 || GLO.W_VAC == 3 ? HrsPagadas : wHrsPgd);
        else if (TBC.PM1PS4.clip() == "K")
            wDedSal = ratio(s, h, what) * wHrsPgd;
        else if (TBC.PM1PS3.clip() == "T")
            wDedSal = ratio(s, h, what) * (wHrsTtl + LOC.DIAVAC);
        else if (wFinMes != 0 && TBC.PM1PS3.clip() != "C")
            wDedSal = s;
        else if (LOC.DIAVAC != 0)
            wDedSal = ratio(s, h, what) * wHrsPgd;
        else
            wDedSal = ratio(s, h, what) * wHrsMes;
    }
    if (debugging())
        debug(" VAR_EMV " + GRPPRF.VARIBSLDOBL.clip() + " valor " + rt::num_text(s) + " wDedSal$ " +
              rt::num_text(wDedSal));
}

// Raises the period's health to a whole month, for the modes and periods that ask for it. "MP" and
// "PM" need procedure 1, "P1" also a period that does not end the month, and "MT" only such a
// period. Health of 40,000 over 120 hours becomes 80,000 with a month of 240 hours and a Fact of
// 1; with other modes wDedSal is unchanged.
void Lq074::PROYECTA_SALUD() {
    const std::string p = up(TBC.PROYECTARRET.str());
    const bool first = EMP.PROCEDIMTO.clip() == "1";
    bool go = false;
    if (p == "MP" || p == "PM")
        go = first;
    else if (p == "P1")
        go = first && wFinMes == 0;
    else
        go = wFinMes == 0;
    if (!go) return;
    if (p == "MT" || p == "MP" || p == "P1" || p == "PM")
        wDedSal = ratio(wDedSal, wHrsMes, "horas del mes") * (TNM.HORS_POR_MES * Fact);
}

}  // namespace withholding
