// The additions to the month's contribution base beside the salary: the base without cap
// (kept apart from the salary cap), the other base chosen by "AdicSal", and the excess of the
// non-salary payments over their share of the remuneration, with the meal tickets above
// their cap and the non-salary base of an integral salary.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/conceptvars.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

namespace {

std::string up_lq67s_other_bases(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_other_bases(double v) {
    return rt::num_text(v);
}

std::string date_lq67s_other_bases(rt::Date d) {
    return rt::format_date(d, "D6.");
}

// Returns a reference, so BASENOSALAR's assignment to FACTOR changes the current TAB_C entry in
// its buffer.
TabCEntry& entry_lq67s_other_bases() {
    return GLO.TAB_C.buffer;
}

// A concept variable read with relation and argument "Ag".
std::string grouped_variable(std::string_view name) {
    return VARCPTGEN(entry_lq67s_other_bases().CONCEPTO.str(), "Ag", "Ag", name);
}

bool integral_salary_lq67s_other_bases() {
    // The employee has an integral salary when his labour relation equals the one set up in VSY.
    // The reductions by Vlr_1 in this group of methods hang on this test.
    return rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str());
}

}  // namespace

// The grouping's amount in the employee's current period and his aliases' current periods.
static double current_amount(Lq67s& p, std::string_view grouping) {
    // BASELQALIAS takes its grouping and kind from LOC, so both are set just before the call.
    // Whatever a caller had in these two fields is overwritten.
    p.LOC.AGRBASEALIAS = std::string(grouping);
    p.LOC.TIPOALIAS = 0;
    p.BASELQALIAS();
    // WBaseLqAlias is already 0 when the aliases do not apply, so the sum then equals the
    // employee's own amount.
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU) + p.WBaseLqAlias;
}

// Whether the month's earlier periods count: the month began before this period, or
// "BuscaMes" asks for them.
static bool month_has_earlier(const Lq67s& p) {
    // BuscaMes is clipped but not upper-cased, so only a capital "S" asks for the earlier periods.
    return GLO.F_I < GLO.F_INICIAL || p.TBC.BUSCAMES.clip() == "S";
}

// The grouping's amount over the month's earlier periods (up to the month's end, or to the
// period's start), the aliases' included; 0 when they do not count.
static double earlier_amount(Lq67s& p, std::string_view grouping, rt::Date until) {
    // This exit does not run SALPROALIAS, so WSalproAlias keeps the figure of an earlier call. Use
    // the returned amount, not that field.
    if (!month_has_earlier(p)) return 0;
    if (p.debugging()) p.debug("      Buscar Mes ");
    p.LOC.AGRBASEALIAS = std::string(grouping);
    p.LOC.TIPOALIAS = 0;
    p.SALPROALIAS();
    // The limit passed in applies to the employee's own amount only. SALPROALIAS receives no date
    // from here and settles the aliases' range by itself.
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    until, 0) +
           p.WSalproAlias;
}

// Adds the base without cap to the liquidation base, the total base and the salary base. Because
// LOC.BASESAL grows, a later BASENOSALAR counts this amount as part of the remuneration.
void Lq67s::BASESINTOPE() {
    if (debugging())
        debug(" --Inicia BASESINTOPE TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_other_bases(GLO.W_VAC));
    // Both fields are cleared before the grouping is looked up, so a concept without one does not
    // show the amounts of the previous concept.
    w_Base_STope = 0;
    w_Base_STopeAnt = 0;
    TBC.AGRUP_CPT_ST = grouped_variable("Agrup_Cpt_ST");
    if (debugging()) debug(" Tbc:Agrup_Cpt_ST " + TBC.AGRUP_CPT_ST.clip());
    if (TBC.AGRUP_CPT_ST.blank()) return;
    const std::string grouping = TBC.AGRUP_CPT_ST.clip();
    w_Base_STope = current_amount(*this, grouping);
    if (debugging())
        debug(" Agrup_Cpt_ST " + grouping + " w_Base_STope$ " +
              num_lq67s_other_bases(w_Base_STope) + " WBaseLqAlias$ " +
              num_lq67s_other_bases(WBaseLqAlias));
    // The earlier part keeps its own field while the total goes into w_Base_STope: 400000 now and
    // 600000 before give 1000000, of which 600000 stays visible as earlier.
    w_Base_STopeAnt = earlier_amount(*this, grouping, GLO.F_F);
    w_Base_STope += w_Base_STopeAnt;
    if (debugging())
        debug("   BASE w_Base_STope$ de Agrup_Cpt_ST " + num_lq67s_other_bases(w_Base_STope) +
              " BASE ANTERIOR " + num_lq67s_other_bases(w_Base_STopeAnt));
    // Tested on the sum of both parts, so a negative current period can be offset by earlier ones.
    // At zero or below no base is changed.
    if (w_Base_STope <= 0) {
        if (debugging())
            debug(" No liquidado por no Existe Valor sin tope de la base Tbc:Agrup_Cpt_ST " +
                  grouping + " WBaseLqAlias$ " + num_lq67s_other_bases(WBaseLqAlias));
        return;
    }
    if (debugging())
        debug("    Base Tbc:Agrup_Cpt_ST " + num_lq67s_other_bases(w_Base_STope) +
              " base a liquidar " + num_lq67s_other_bases(w_Bas_Liq) + " STal100 " +
              TBC.STAL100.clip());
    // An integral salary counts only for what remains after Vlr_1 percent: with Vlr_1 at 30,
    // 1000000 becomes 700000. STal100 "S" keeps the full amount.
    if (integral_salary_lq67s_other_bases() && TBC.STAL100.clip() != "S") {
        w_Base_STope *= 1 - TBC.VLR_1 / 100;
        if (debugging())
            debug("   w_Base_STope$ Por Salario Integral " + num_lq67s_other_bases(w_Base_STope));
    }
    w_Bas_Liq += w_Base_STope;
    w_Base_T += w_Base_STope;
    LOC.BASESAL += w_Base_STope;
    // Assigned, not added: it holds this step's amount alone, after any integral reduction,
    // whereas the three fields above accumulate.
    LOC.LEY1393 = w_Base_STope;
    if (debugging())
        debug("    Nueva base a liquidar w_Bas_Liq$ " + num_lq67s_other_bases(w_Bas_Liq) +
              " base sin tope w_Base_STope$ " + num_lq67s_other_bases(w_Base_STope) +
              " LOC:BASESAL " + num_lq67s_other_bases(LOC.BASESAL) + " LOC:LEY1393 " +
              num_lq67s_other_bases(LOC.LEY1393));
}

// Reduces LOC.OTRABASE in place, so every call takes the percentage off again. With Vlr_1 at 30,
// 1000 becomes 700 after one call.
void Lq67s::APLICAFACTOR_OTRABASE() {
    if (debugging())
        debug(" aplicafactor_otrabase AdicSal " + TBC.ADICSAL.clip() + " EMP:Rel_Laboral " +
              EMP.REL_LABORAL.clip() + " VSY:Rel_Salin " + VSY.REL_SALIN.clip() + " LOC:OTRABASE " +
              num_lq67s_other_bases(LOC.OTRABASE));
    // "SF" keeps the full amount even for an integral salary. For any other kind the reduction
    // depends on the labour relation.
    if (up_lq67s_other_bases(TBC.ADICSAL.str()) == "SF" || !integral_salary_lq67s_other_bases())
        return;
    LOC.OTRABASE *= 1 - TBC.VLR_1 / 100;
    if (debugging())
        debug(" Otra Base por Salario Integral LOC:OTRABASE " +
              num_lq67s_other_bases(LOC.OTRABASE));
}

// Finds the other base, reduces it and also adds it to both bases itself. A caller that adds
// LOC.OTRABASE again therefore counts it a second time.
void Lq67s::BUSCAR_OTRABASE() {
    if (debugging())
        debug(" --Inicia BUSCAR_OTRABASE TBC:Concepto " +
              entry_lq67s_other_bases().CONCEPTO.clip());
    const std::string grouping = TBC.AGRUPOTRABASE.clip();
    OtraBaseAct = current_amount(*this, grouping);
    if (debugging())
        debug(" AgrupOtraBase " + grouping + " Otra  Base actual " +
              num_lq67s_other_bases(OtraBaseAct) + " WBaseLqAlias$ " +
              num_lq67s_other_bases(WBaseLqAlias));
    OtraBaseAnt = earlier_amount(*this, grouping, GLO.F_F);
    // Replaces whatever LOC.OTRABASE held, including an amount the caller computed beforehand.
    // OtraBaseAct and OtraBaseAnt keep the two parts before the reduction.
    LOC.OTRABASE = OtraBaseAct + OtraBaseAnt;
    if (debugging())
        debug(" OTRA BASE FINAL " + num_lq67s_other_bases(LOC.OTRABASE) + " WSalproAlias$ " +
              num_lq67s_other_bases(WSalproAlias));
    // Must come before the additions below, otherwise the bases would take the unreduced amount.
    APLICAFACTOR_OTRABASE();
    w_Bas_Liq += LOC.OTRABASE;
    w_Base_T += LOC.OTRABASE;
    if (debugging())
        debug(" Nueva base a liquidar " + num_lq67s_other_bases(w_Bas_Liq) + " Otra base " +
              num_lq67s_other_bases(LOC.OTRABASE));
}

void Lq67s::OTRABASE() {
    if (debugging())
        debug(" --Inicia OTRABASE TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip());
    // Cleared first, so an AdicSal that matches no kind leaves an other base of 0.
    LOC.OTRABASE = 0;
    TBC.ADICSAL = grouped_variable("AdicSal");
    TBC.AGRUPOTRABASE = grouped_variable("AgrupOtraBase");
    if (debugging())
        debug("              Otra Base AdicSal " + TBC.ADICSAL.clip() + " AgrupOtraBase " +
              TBC.AGRUPOTRABASE.clip());
    // Upper-cased for the comparison, so the kind may be written in small letters; a blank matches
    // none of them.
    const std::string kind = up_lq67s_other_bases(TBC.ADICSAL.str());
    if (kind == "RSV") {
        // The employee's own current period only, added once.
        LOC.OTRABASE = O_BASELQ(TBC.AGRUPOTRABASE.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        // This kind does not pass through BUSCAR_OTRABASE, so the integral reduction has to be
        // applied here. Neither earlier periods nor aliases enter the amount.
        APLICAFACTOR_OTRABASE();
        w_Bas_Liq += LOC.OTRABASE;
        w_Base_T += LOC.OTRABASE;
        if (debugging())
            debug(" FIN RSV AgrupOtraBase " + TBC.AGRUPOTRABASE.clip() + " LOC:OTRABASE " +
                  num_lq67s_other_bases(LOC.OTRABASE) + " w_Bas_Liq$ " +
                  num_lq67s_other_bases(w_Bas_Liq) + " w_Base_T$ " +
                  num_lq67s_other_bases(w_Base_T));
    } else if (kind == "CF") {
        // Kept by the cap revision: added once (a second addition would double it).
        BUSCAR_OTRABASE();
    } else if (kind == "SF") {
        // Added twice; the cap revision takes one of them out again.
        BUSCAR_OTRABASE();
        // The second addition. An other base of 1000 raises each base by 2000, while LOC.OTRABASE
        // still says 1000, which is the amount there is to take out again.
        w_Bas_Liq += LOC.OTRABASE;
        w_Base_T += LOC.OTRABASE;
    } else if (kind == "S") {
        // The month's salary from the hourly one: 5000 an hour, 240 hours and Fact 0.5 give
        // 600000. Fact must already have been set for the employee.
        LOC.OTRABASE = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
        if (debugging())
            debug("              Otra Base  " + num_lq67s_other_bases(LOC.OTRABASE) +
                  " GLO:w_Salh_Act " + num_lq67s_other_bases(GLO.W_SALH_ACT) +
                  " TNM:HORS_POR_MES " + num_lq67s_other_bases(TNM.HORS_POR_MES));
        // Without a grouping the month's salary stays in LOC.OTRABASE and this method adds nothing
        // to the bases.
        if (TBC.AGRUPOTRABASE.blank()) return;
        BUSCAR_OTRABASE();
        APLICAFACTOR_OTRABASE();
        w_Bas_Liq += LOC.OTRABASE;
        w_Base_T += LOC.OTRABASE;
    } else {
        // Unknown or blank kinds leave the bases untouched.
        return;
    }
    if (debugging())
        debug(" Nueva base a liquidar " + num_lq67s_other_bases(w_Bas_Liq) + " Otra base " +
              num_lq67s_other_bases(LOC.OTRABASE));
}

// Leaves in basetik only the tickets above their cap. BASENOSALAR calls it after reading
// Agrup_Cpt_TIK, since the grouping is taken from TBC and not looked up here.
void Lq67s::TIKETS() {
    if (debugging())
        debug(" --Inicia TIKETS TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip());
    basetik = 0;
    basetikant = 0;
    if (TBC.AGRUP_CPT_TIK.blank()) return;
    const std::string grouping = TBC.AGRUP_CPT_TIK.clip();
    basetik = current_amount(*this, grouping);
    if (debugging())
        debug(" Agrup_Cpt_TIK " + grouping + " basetik$ " + num_lq67s_other_bases(basetik) +
              " WBaseLqAlias$ " + num_lq67s_other_bases(WBaseLqAlias));
    // Uses the current period's start as the limit, where the other groupings here use F_F.
    basetikant = earlier_amount(*this, grouping, GLO.F_INICIAL);
    basetik += basetikant;
    if (debugging())
        debug(" BASE Agrup_Cpt_TIK " + num_lq67s_other_bases(basetik) + " BASE ANTERIOR " +
              num_lq67s_other_bases(basetikant));
    // A negative sum is turned into 0, so that tickets cannot lower the non-salary base they are
    // later added to.
    if (basetik <= 0) {
        basetik = 0;
        return;
    }
    TBC.TOPETIK = rt::to_number(grouped_variable("TopeTik"));
    if (debugging())
        debug(" BASE TIKET " + num_lq67s_other_bases(basetik) + " TOPE TIKET " +
              num_lq67s_other_bases(TBC.TOPETIK));
    // A cap of zero or less means there is none, and the whole ticket amount counts.
    if (TBC.TOPETIK <= 0) return;
    basetik -= TBC.TOPETIK;
    // Tickets within the cap add nothing. With a cap of 200000, 300000 leaves 100000, and 150000
    // gives -50000, which becomes 0.
    if (basetik <= 0) basetik = 0;
    if (debugging()) debug(" BASE TIKET - TOPE " + num_lq67s_other_bases(basetik));
}

// Gets the integral salary's non-salary base from a grouping. BASE_NSALINT falls back on it when
// TipBaseInt is neither "H" nor "D".
void Lq67s::AGRUPA_INT() {
    if (debugging())
        debug(" --Inicia AGRUPA_INT TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip());
    TBC.AGRUP_CPT_NS_INT = grouped_variable("Agrup_Cpt_NS_INT");
    if (TBC.AGRUP_CPT_NS_INT.blank()) return;
    const std::string grouping = TBC.AGRUP_CPT_NS_INT.clip();
    w_Base_NSalInt = current_amount(*this, grouping);
    if (debugging())
        debug("    Agrup_Cpt_NS_INT " + grouping + " w_Base_NSalInt$ " +
              num_lq67s_other_bases(w_Base_NSalInt) + " GLO:F_I " +
              date_lq67s_other_bases(GLO.F_I) + " GLO:F_Inicial " +
              date_lq67s_other_bases(GLO.F_INICIAL));
    w_Base_NSalIntAnt = earlier_amount(*this, grouping, GLO.F_F);
    // The current amount becomes the total here, and w_Base_NSalIntAnt keeps the earlier part
    // separately.
    w_Base_NSalInt += w_Base_NSalIntAnt;
    if (debugging())
        debug("      BASE FINAL FAgrup_Cpt_NS_INT " + num_lq67s_other_bases(w_Base_NSalInt) +
              " BASE ANTERIOR " + num_lq67s_other_bases(w_Base_NSalIntAnt));
}

// Sets w_Base_NSalInt in one of three ways chosen by TipBaseInt. "H" and "D" take Vlr_1 percent of
// a salary, the very part that the factor 1 - Vlr_1 / 100 removes elsewhere.
void Lq67s::BASE_NSALINT() {
    if (debugging())
        debug(" --Inicia BASE_NSALINT TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip());
    TBC.TIPBASEINT = up_lq67s_other_bases(grouped_variable("TipBaseInt"));
    const std::string kind = TBC.TIPBASEINT.str();
    if (debugging())
        debug(" Tbc:TipBaseInt " + kind + " GLO:w_Salh_Act " +
              num_lq67s_other_bases(GLO.W_SALH_ACT) + " TNM:HORS_POR_MES " +
              num_lq67s_other_bases(TNM.HORS_POR_MES) + " LOC:BASESALO " +
              num_lq67s_other_bases(LOC.BASESALO) + " TNM:HRS_DIA " +
              num_lq67s_other_bases(TNM.HRS_DIA));
    if (kind == "H") {
        // Changes the object's Fact, not a local one, so later calculations that use Fact see the
        // factor of this employee's working day.
        Fact = O_FACTOR(EMP.JORNADA.str());
        // With 10000 an hour, 30 days, 8 hours a day and Fact 1 the month is 2400000; Vlr_1 at 30
        // then gives a base of 720000. wDiaMes must be set beforehand.
        LOC.SALARIOMES = GLO.W_SALH_ACT * wDiaMes * TNM.HRS_DIA * Fact;
        w_Base_NSalInt = TBC.VLR_1 / 100 * LOC.SALARIOMES;
        if (debugging())
            debug("    LOC:SALARIOMES " + num_lq67s_other_bases(LOC.SALARIOMES) + " wDiaMes$ " +
                  num_lq67s_other_bases(wDiaMes) + " Fact$ " + num_lq67s_other_bases(Fact) +
                  " TBC:Vlr_1 " + num_lq67s_other_bases(TBC.VLR_1));
    } else if (kind == "D") {
        // Uses BASESALO, the copy BASENOSALAR makes before it alters LOC.BASESAL. From BASESAL
        // itself the percentage would also fall on the non-salary payments added there. With Vlr_1
        // at 30, 1000000 gives 300000.
        w_Base_NSalInt = TBC.VLR_1 / 100 * LOC.BASESALO;
    } else {
        AGRUPA_INT();
    }
    if (debugging())
        debug("    w_Base_NSalInt$ " + num_lq67s_other_bases(w_Base_NSalInt) + " TBC:Vlr_1 " +
              num_lq67s_other_bases(TBC.VLR_1));
}

// Gathers the non-salary payments and tickets, measures them against the PorcNS share and adds the
// result to the bases. TipProcNS chooses the procedure and NSSinFacPres how an integral salary is
// treated. Since LOC.BASESAL is an input, the salary side must be complete before this runs.
void Lq67s::BASENOSALAR() {
    if (debugging())
        debug(" --Inicia BASENOSALAR TBC:Concepto " + entry_lq67s_other_bases().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_other_bases(GLO.W_VAC));
    basetik = 0;
    TBC.AGRUP_CPT_TIK = grouped_variable("Agrup_Cpt_TIK");
    TBC.TOPETIK = rt::to_number(grouped_variable("TopeTik"));
    TBC.AGRUP_CPT_NS = grouped_variable("Agrup_Cpt_NS");
    // A share in hundredths of a percent ("4000" is 40 %).
    TBC.PORCNS = rt::to_number(grouped_variable("PorcNS")) / 10000;
    TBC.TIPPROCNS = grouped_variable("TipProcNS");
    TBC.NSSINFACPRES = grouped_variable("NSSinFacPres");
    // A blank procedure becomes "N", which takes the excess branch and leaves the salary unreduced
    // there.
    if (TBC.TIPPROCNS.blank()) TBC.TIPPROCNS = "N";
    // A missing, zero or negative share falls back to 40 %, so the limit cannot vanish for lack of
    // a setting.
    if (TBC.PORCNS <= 0) TBC.PORCNS = 0.4;
    // Copied only after the default is in place. Neither of these two codes is upper-cased, so the
    // comparisons below need capital letters.
    const std::string procedure = TBC.TIPPROCNS.clip();
    const std::string integral_mode = TBC.NSSINFACPRES.clip();
    if (debugging())
        debug(" --Inicia BASENOSALAR Agrup_Cpt_NS " + TBC.AGRUP_CPT_NS.clip() + " PorcNS " +
              num_lq67s_other_bases(TBC.PORCNS) + " LOC:BASESAL " +
              num_lq67s_other_bases(LOC.BASESAL) + " TipProcNS " + procedure + " BuscaMes " +
              TBC.BUSCAMES.clip() + " w_base_t$ " + num_lq67s_other_bases(w_Base_T));
    // Without this grouping the method ends before the tickets are looked at, and no base changes.
    if (TBC.AGRUP_CPT_NS.blank()) return;
    const std::string grouping = TBC.AGRUP_CPT_NS.clip();
    w_Base_NSal = current_amount(*this, grouping);
    if (debugging())
        debug("      Agrup_Cpt_NS " + grouping + " w_Base_NSal$ " +
              num_lq67s_other_bases(w_Base_NSal) + " GLO:F_I " + date_lq67s_other_bases(GLO.F_I) +
              " GLO:F_Inicial " + date_lq67s_other_bases(GLO.F_INICIAL) + " WBaseLqAlias$ " +
              num_lq67s_other_bases(WBaseLqAlias));
    w_Base_NSalAnt = earlier_amount(*this, grouping, GLO.F_F);
    if (debugging())
        debug("      BASE Tbc:Agrup_Cpt_NS " + num_lq67s_other_bases(w_Base_NSal) +
              " BASE ANTERIOR " + num_lq67s_other_bases(w_Base_NSalAnt));
    // Has to run before the sum below, which takes the tickets above the cap from basetik.
    TIKETS();
    LOC.BASENSAL = w_Base_NSal + w_Base_NSalAnt + basetik;
    // Saves the salary base before it is reduced, raised or replaced below; BASE_NSALINT reads
    // this copy for kind "D".
    LOC.BASESALO = LOC.BASESAL;
    if (debugging())
        debug("      LOC:BASENSAL FINAL despues de sumar anterior " +
              num_lq67s_other_bases(LOC.BASENSAL) + " LOC:BASESAL " +
              num_lq67s_other_bases(LOC.BASESAL) + " TipProcNS " + procedure + " NSSinFacPres " +
              integral_mode + " BASE TIKET " + num_lq67s_other_bases(basetik) + " LOC:BASESALO " +
              num_lq67s_other_bases(LOC.BASESALO));
    const bool integral = integral_salary_lq67s_other_bases();
    // The part of an integral salary that counts: Vlr_1 at 30 gives 0.7.
    const double share = 1 - TBC.VLR_1 / 100;
    if (procedure == "P") {
        // A fixed share of the non-salary payments counts.
        LOC.BASESAL = LOC.BASENSAL;
        // Here the share is the amount that counts, not an allowance: 1000000 of non-salary
        // payments at 0.4 give 400000, however large the salary is.
        LOC.TOPENSAL = LOC.BASENSAL * TBC.PORCNS;
        LOC.BASENSALF = LOC.TOPENSAL;
        if (debugging())
            debug("      BASE TOTAL NO SALARIAL " + num_lq67s_other_bases(LOC.BASENSAL) +
                  " % NO SALARIAL " + num_lq67s_other_bases(TBC.PORCNS) + " TOPE NO SALARIAL " +
                  num_lq67s_other_bases(LOC.TOPENSAL));
    } else {
        if (procedure == "S") {
            // Procedure "S" brings the integral salary down to its counting part before the
            // remuneration is formed, which also lowers the limit.
            if (integral) LOC.BASESAL *= share;
        } else if (integral && integral_mode == "T") {
            // Goes the opposite way: a salary base already reduced is brought back to the full
            // salary, so 700000 over 0.7 gives 1000000 and the limit rises.
            LOC.BASESAL = ratio(LOC.BASESAL, share, "factor integral");
        }
        // What exceeds the share of the whole remuneration.
        LOC.BASESAL += LOC.BASENSAL;
        // From here LOC.BASESAL is the whole remuneration, not the salary. A salary of 3000000
        // plus 2500000 of non-salary payments makes 5500000, and at 0.4 the limit is 2200000.
        LOC.TOPENSAL = LOC.BASESAL * TBC.PORCNS;
        if (debugging())
            debug("      BASE TOTAL DEVENGADOS " + num_lq67s_other_bases(LOC.BASESAL) +
                  " + LOC:BASENSAL " + num_lq67s_other_bases(LOC.BASENSAL) + " PorcNS " +
                  num_lq67s_other_bases(TBC.PORCNS) + " LOC:TOPENSAL " +
                  num_lq67s_other_bases(LOC.TOPENSAL));
        // Comes after the limit is fixed, so the extra base enlarges the excess in full without
        // raising the limit. In the example above, 500000 more here turns an excess of 300000 into
        // 800000.
        if (integral && integral_mode == "I") {
            BASE_NSALINT();
            if (w_Base_NSalInt > 0) LOC.BASENSAL += w_Base_NSalInt;
            if (debugging())
                debug("      LOC:BASENSAL NUEVA " + num_lq67s_other_bases(LOC.BASENSAL) +
                      " w_Base_NSalInt$ " + num_lq67s_other_bases(w_Base_NSalInt));
        }
        // Continuing the example without the extra base, 2500000 - 2200000 leaves 300000 above the
        // limit.
        LOC.BASENSALF = LOC.BASENSAL - LOC.TOPENSAL;
    }
    // Payments below the limit give a negative difference, which must not reduce the contribution
    // base. With 1000000 beside a salary of 3000000, the limit is 1600000 and the result is 0.
    if (LOC.BASENSALF <= 0) LOC.BASENSALF = 0;
    if (debugging())
        debug("      BASE NO SALARIAL FINAL " + num_lq67s_other_bases(LOC.BASENSALF) +
              " BASE NO SALARIAL TOTAL " + num_lq67s_other_bases(LOC.BASENSAL) +
              " TOPE NO SALARIAL " + num_lq67s_other_bases(LOC.TOPENSAL));
    // Applies under every procedure, "P" included. Modes "S" and "I" keep the amount whole; for
    // the others, 300000 at a factor of 0.7 becomes 210000.
    if (integral && integral_mode != "S" && integral_mode != "I") {
        LOC.BASENSALF *= share;
        if (debugging())
            debug("      BASE NO SALARIAL " + num_lq67s_other_bases(LOC.BASENSALF) +
                  " POR factor integral " + num_lq67s_other_bases(share));
    }
    w_Bas_Liq += LOC.BASENSALF;
    w_Base_T += LOC.BASENSALF;
    // The final amount is also left in the concept's entry, as 0 when nothing exceeds the limit.
    entry_lq67s_other_bases().FACTOR = LOC.BASENSALF;
    if (debugging())
        debug("  FIN BASENOSALAR NUEVA BASE A LIQUIDAR " + num_lq67s_other_bases(w_Bas_Liq) +
              " BASE NO SALARIAL " + num_lq67s_other_bases(LOC.BASENSALF) + " TBC:FACTOR " +
              num_lq67s_other_bases(entry_lq67s_other_bases().FACTOR));
}

}  // namespace contribution
