// Hours and bases the contribution engine takes from the payroll movement: the alias
// employees' share of a grouping (in the period and accumulated since the month's first
// period), the vacation days and value of the month by the concept's vacation variant, the
// base grouping and the subsistence fund of the month's earlier periods, a grouping's value
// or hours for the monthly bases, and the months of the vacation base.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/tnm.h"
#include "payroll/policies/alias_bases.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

// Clipping and upper-casing first makes the flag tests ignore padding and letter case, so "s "
// counts as "S".
std::string up_lq67s_movement(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_movement(double v) {
    return rt::num_text(v);
}

std::string concept_code() {
    return GLO.TAB_C.buffer.CONCEPTO.clip();
}

// The grouping's value (kind 0) or hours (kind 1) in the current period.
double period_movement(std::string_view grouping, std::uint8_t kind) {
    // Employee and adjustment flag come from the global records, so EMP must already stand on the
    // employee being settled. Aliases are not in this figure; BASELQALIAS brings their share.
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), kind, GLO.WSUMAJU);
}

// The grouping's value or hours over the month's earlier periods.
double earlier_periods(std::string_view grouping, std::uint8_t kind) {
    // The range is F_I to F_F whatever the current period is. Deciding whether earlier periods
    // exist at all is left to the caller. Alias amounts come separately from SALPROALIAS.
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    GLO.F_F, kind);
}

}  // namespace

// Whether the alias bases are added: there are aliases, "BaseAlias" says so and the
// employee is not an alias himself.
static bool alias_bases_apply(Lq67s& p) {
    // With no alias in the queue the parameter is not even read, so TBC.BASEALIAS keeps what it
    // held.
    if (RUVAK::MOD.QALIAS.records() == 0) return false;
    read_param(p.TBC.BASEALIAS, "BaseAlias");
    if (p.debugging())
        p.debug(" Tbc:BaseAlias " + p.TBC.BASEALIAS.clip() + " Emp:IdEmpleadoor " +
                EMP.IDEMPLEADOOR.clip());
    // Anything other than "S", a blank included, leaves the aliases out.
    if (up_lq67s_movement(p.TBC.BASEALIAS.str()) != "S") {
        if (p.debugging())
            p.debug(" No Base de Alias Por Blanco/N no base " + p.TBC.BASEALIAS.clip() +
                    " Tbc:BaseAlias");
        return false;
    }
    // A filled IDEMPLEADOOR marks the employee as an alias himself, and he gets no share of the
    // other aliases' bases.
    if (!EMP.IDEMPLEADOOR.blank()) {
        if (p.debugging())
            p.debug(" No Base de Alias Por que es un alias " + EMP.IDEMPLEADOOR.clip());
        return false;
    }
    return true;
}

// Works through shared fields: the caller puts the grouping in LOC.AGRBASEALIAS and the kind in
// LOC.TIPOALIAS (0 value, 1 hours), then reads WBaseLqAlias. Both inputs must be set before each
// call, because other methods overwrite them.
void Lq67s::BASELQALIAS() {
    if (debugging())
        debug(" --Inicia BaseLqAlias TBC:Concepto " + concept_code() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_movement(GLO.W_VAC));
    // Zeroed before the test, so a caller can add the share unconditionally and gets 0 when the
    // aliases do not apply.
    WBaseLqAlias = 0;
    if (!alias_bases_apply(*this)) return;
    if (debugging())
        debug(" ALIAS " + num_lq67s_movement(static_cast<double>(RUVAK::MOD.QALIAS.records())));
    WBaseLqAlias = policy::alias_period_base(LOC.AGRBASEALIAS.str(), LOC.TIPOALIAS);
}

// The accumulated counterpart of BASELQALIAS, with the same two LOC inputs but its own result,
// WSalproAlias, so both shares can be held at once. It does not check that earlier periods exist;
// callers that care test this first.
void Lq67s::SALPROALIAS() {
    if (debugging())
        debug(" --Inicia SalproAlias TBC:Concepto " + concept_code() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_movement(GLO.W_VAC));
    WSalproAlias = 0;
    if (debugging())
        debug(" SalproAlias Records(QALIAS) " +
              num_lq67s_movement(static_cast<double>(RUVAK::MOD.QALIAS.records())));
    if (!alias_bases_apply(*this)) return;
    WSalproAlias = policy::alias_accumulated_base(LOC.AGRBASEALIAS.str(), LOC.TIPOALIAS);
    if (debugging())
        debug(" WSalproAlias$ " + num_lq67s_movement(WSalproAlias) + " loc:AgrBaseAlias " +
              LOC.AGRBASEALIAS.clip() + " DEL " + rt::format_date(GLO.F_I, "d6.") + " AL " +
              rt::format_date(GLO.F_INICIAL, "d6.") + " LOC:TIPOAlias " +
              num_lq67s_movement(LOC.TIPOALIAS));
}

// Leaves its result in different fields by path. With FactPresD25M "A" it gives the vacation's
// total value in VVac and no days; otherwise it gives days in w_Dias, and variant "HV" also puts a
// value per day in VVac. A reader of VVac must know which path ran.
void Lq67s::TOMAHRSMLQ() {
    const std::string grouping = TBC.AGRUP_CPT_VC.clip();
    if (debugging())
        debug(" --Inicia TomahrsMlq TBC:Concepto " + concept_code() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_movement(GLO.W_VAC) +
              " Agrup_Cpt_VC " + grouping);
    // Without a grouping nothing is computed, and the day, hour and value fields keep what they
    // held.
    if (grouping.empty()) return;
    const std::string variant = up_lq67s_movement(TBC.INDVAC.str());
    // The previous period started before the current one.
    std::int32_t earlier = GLO.F_I < GLO.F_INICIAL ? 1 : 0;
    const auto days_of = [&](double hours) {
        // Hours become days through the employee's own working day. With HRS_DIA 8 and Fact 1, 40
        // hours are 5 days; with Fact 0.5 the day is 4 hours and the same 40 hours are 10 days.
        return ratio(hours, TNM.HRS_DIA * Fact, "horas del dia por factor");
    };
    // This test comes before the variants and returns, so "AMA_M", "HP", "HC", "HM" and "HV" have
    // no effect under "A". The aliases' share is not added on this path.
    if (up_lq67s_movement(TBC.FACTPRESD25M.str()) == "A") {
        // The vacation's value instead of its hours.
        w_Dias = 0;
        VVac = period_movement(grouping, 0);
        wVLRVac = 0;
        if (debugging())
            debug(" POR FactPresD25M = A VVac$ " + num_lq67s_movement(VVac) + " Tbc:IndVac " +
                  TBC.INDVAC.clip() + " GLO:W_VAC " + num_lq67s_movement(GLO.W_VAC));
        // Variant "H" with W_VAC at 1 reads the accumulated value even in the month's first
        // period, where F_I equals F_INICIAL and the date test alone gives 0.
        if (variant == "H" && GLO.W_VAC == 1) earlier = 1;
        if (earlier == 1) {
            wVLRVac = earlier_periods(grouping, 0);
            if (debugging())
                debug("     wVLRVac$ de Vacaciones ANTES " + num_lq67s_movement(wVLRVac));
        }
        // wVLRVac is 0 when no earlier period was read, so the sum holds in both cases: 300000 now
        // and 200000 before give 500000.
        VVac += wVLRVac;
        if (debugging())
            debug("        VVac$ Total " + num_lq67s_movement(VVac) +
                  " wVLRVac$ de Vacaciones ANTES " + num_lq67s_movement(wVLRVac));
        return;
    }
    // This variant takes only the employee's own hours and returns before the alias step below.
    if (variant == "AMA_M") {
        wHrsVac_ACU = 0;
        wHrsVac = period_movement(grouping, 1);
        if (debugging())
            debug(" POR IndVac = AMA_M wHrsVac$ " + num_lq67s_movement(wHrsVac) + " IndVac " +
                  TBC.INDVAC.clip());
        if (earlier == 1) {
            wHrsVac_ACU = earlier_periods(grouping, 1);
            if (debugging()) debug("    wHrsVac_ACU$ " + num_lq67s_movement(wHrsVac_ACU));
        }
        wHrsVac += wHrsVac_ACU;
        // Added to w_Dias, not assigned, so days already held there count as well. With 8 hours a
        // day, 16 hours now and 24 before add 5 days to the earlier content.
        if (wHrsVac > 0) w_Dias += days_of(wHrsVac);
        if (debugging())
            debug("        wHrsVac$ Total " + num_lq67s_movement(wHrsVac) + " w_Dias$ " +
                  num_lq67s_movement(w_Dias));
        return;
    }
    // The month's hours, the aliases' included.
    LOC.AGRBASEALIAS = grouping;
    // Kind 1 asks for hours, matching the kind passed to period_movement below; a different code
    // would mix money with hours in wHrsVac.
    LOC.TIPOALIAS = 1;
    BASELQALIAS();
    wHrsVac = period_movement(grouping, 1) + WBaseLqAlias;
    // Assigned here, unlike in "AMA_M", so the current period's days replace earlier content
    // before the variants below adjust them.
    if (wHrsVac > 0) w_Dias = days_of(wHrsVac);
    if (debugging())
        debug("  EN TomahrsMlq Dias de Vacaciones " + num_lq67s_movement(w_Dias) + " Tbc:IndVac " +
              TBC.INDVAC.clip() + " WBaseLqAlias$ " + num_lq67s_movement(WBaseLqAlias));
    // The hours of the month's earlier periods, the aliases' included.
    const auto earlier_hours = [&] {
        LOC.AGRBASEALIAS = grouping;
        LOC.TIPOALIAS = 1;
        // Must run before the sum is formed, since it fills WSalproAlias for this grouping. The
        // LOC inputs are set again so the lambda does not depend on what ran before it.
        SALPROALIAS();
        return earlier_periods(grouping, 1) + WSalproAlias;
    };
    // These two variants count the whole month. At 8 hours a day, 16 hours now and 24 before give
    // 2 + 3 = 5 days. Afterwards wHrsVac holds the earlier hours alone, not the total.
    if (variant == "HP" || variant == "HC") {
        if (earlier == 1) {
            wHrsVac = earlier_hours();
            if (wHrsVac > 0) w_Dias += days_of(wHrsVac);
        }
        if (debugging())
            debug("Dias de Vacaciones Por Tipo HP " + num_lq67s_movement(w_Dias) +
                  " WSalproAlias$ " + num_lq67s_movement(WSalproAlias));
    } else if (variant == "HM") {
        // A vacation counted before, or lying wholly inside the period, adds no day.
        if (earlier == 1) {
            wHrsVac = earlier_hours();
            if (wHrsVac > 0) w_Dias = 0;
        }
        // Both limits are inclusive: a vacation starting on the period's first day and ending on
        // its last lies inside and loses its days. What keeps its days is one that crosses a limit
        // of the period and has no hours in earlier periods.
        if (GLO.F_SAL_R >= GLO.F_INICIAL && GLO.F_REG_R <= GLO.F_FINAL) w_Dias = 0;
        if (debugging())
            debug("Dias de Vacaciones Por Tipo IndVac HM/H " + num_lq67s_movement(w_Dias));
    } else if (variant == "HV" && w_Dias > 0) {
        // The value per day of the month's vacation, for an enrolled employee.
        rt::OpenedHere ese(ESE);
        // Cleared before the key fields are filled, so nothing of a previously read record remains
        // in the buffer.
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.str();
        ESE.SERVICIO = RUVAK::MOD.QESE.buffer.SERVICIO.clip();
        // If no record is found, w_Dias stays as computed above, and VVac and wVlrVacMlq are not
        // touched.
        if (!ESE.get(ESE.ESELLAVE2)) return;
        wVlrVacMlq = period_movement(grouping, 0);
        // The w_Dias > 0 condition of this branch keeps the divisor from being zero. A value of
        // 500000 over 5 days gives 100000 per day.
        VVac = wVlrVacMlq / w_Dias;
        if (debugging())
            debug(" Por HV Antes de recomponerdias w_Dias$ " + num_lq67s_movement(w_Dias) +
                  " VVac$ " + num_lq67s_movement(VVac) + " wVlrVacMlq$ " +
                  num_lq67s_movement(wVlrVacMlq));
        // Called after the division, so the value per day rests on the days as they were before
        // this step.
        RECOMPONERDIAS();
        if (debugging())
            debug("        Despues de recomponerdias Por HV w_Dias$ " + num_lq67s_movement(w_Dias) +
                  " w_diasvac$ " + num_lq67s_movement(w_diasvac) + " VVac$ " +
                  num_lq67s_movement(VVac) + " wVlrVacMlq$ " + num_lq67s_movement(wVlrVacMlq));
    }
}

void Lq67s::BUSCARBASE_ANT() {
    if (debugging())
        debug(" --Inicia buscarbase_ant TBC:Concepto " + concept_code() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_movement(GLO.W_VAC));
    // The earlier periods are read without comparing F_I with F_INICIAL, so the choice to use this
    // base belongs to the caller. w_Vlr is replaced, not accumulated.
    w_Vlr = earlier_periods(TBC.AGRUP_CPT_BA.str(), 0);
    LOC.AGRBASEALIAS = TBC.AGRUP_CPT_BA.str();
    // Reset to 0 for money, because TOMAHRSMLQ leaves 1 (hours) in this shared field.
    LOC.TIPOALIAS = 0;
    SALPROALIAS();
    w_Vlr += WSalproAlias;
    if (debugging())
        debug(" Por busca mes Base Anterior " + num_lq67s_movement(w_Vlr) + " WSalproAlias$ " +
              num_lq67s_movement(WSalproAlias) + " Agrup_CPT_BA " + TBC.AGRUP_CPT_BA.clip() +
              " GLO:F_I " + rt::format_date(GLO.F_I, "d6.") + " GLO:F_F " +
              rt::format_date(GLO.F_F, "d6."));
}

void Lq67s::VERPAGOSANTSUBS() {
    if (debugging())
        debug(" --Inicia verpagosantsubs TBC:Concepto " + concept_code() + " LOC:CONCEPTOO " +
              LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_movement(GLO.W_VAC));
    // Set first so that every early return below reports a subsistence fund of 0.
    ValorSubsAnt = 0;
    // Needs both the fund flag "S" and a subsistence concept; only then is the grouping looked up.
    if (up_lq67s_movement(TBC.INDFONDO.str()) != "S" || TBC.CPTSUBST.blank()) return;
    TBC.AGRUPSUBS = VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "Ag", "Ag", "AgrupSubs");
    if (TBC.AGRUPSUBS.blank()) return;
    // Only the employee's own earlier periods are taken; the aliases are not asked for.
    ValorSubsAnt = earlier_periods(TBC.AGRUPSUBS.str(), 0);
}

// Takes LOC.AGRUPACION and LOC.TIPOBASE (0 value, anything else hours) and answers in the w_Base
// fields. A caller needing both kinds calls it twice, once per kind.
void Lq67s::BUSCAR_BASE() {
    w_Base_VlrTotG = 0;
    w_Base_HrsTotG = 0;
    if (debugging())
        debug("      BUSCAR_BASE LOC:AGRUPACION " + LOC.AGRUPACION.clip() + " LOC:TIPOBASE " +
              num_lq67s_movement(LOC.TIPOBASE));
    // A blank grouping ends with both totals at 0, while the current and accumulated parts keep
    // their previous figures.
    if (LOC.AGRUPACION.blank()) return;
    const bool hours = LOC.TIPOBASE != 0;
    const std::uint8_t kind = hours ? 1 : 0;
    // Only the figures of the kind asked for change; the others keep what they held.
    (hours ? w_Base_HrsG : w_Base_VlrG) = period_movement(LOC.AGRUPACION.str(), kind);
    if (debugging())
        debug("      Base MLQ LOC:AGRUPACION " + LOC.AGRUPACION.clip() + " w_Base_VlrG$ " +
              num_lq67s_movement(w_Base_VlrG) + " w_Base_HrsG$ " + num_lq67s_movement(w_Base_HrsG) +
              " LOC:TIPOBASE " + num_lq67s_movement(LOC.TIPOBASE));
    if (debugging())
        debug("      GLO:F_I " + rt::format_date(GLO.F_I, "d6.") + " GLO:F_Inicial " +
              rt::format_date(GLO.F_INICIAL, "d6.") + " Tbc:NoBaseAnt " + TBC.NOBASEANT.clip());
    // The comparison includes equality, so the accumulated figure is read in the month's first
    // period too, unlike the strict test in TOMAHRSMLQ. Any text in NoBaseAnt skips the read and
    // leaves the accumulated fields as they are.
    if (GLO.F_INICIAL >= GLO.F_I && TBC.NOBASEANT.blank()) {
        (hours ? w_Base_HrsAcuG : w_Base_VlrAcuG) = earlier_periods(LOC.AGRUPACION.str(), kind);
        if (debugging())
            debug("      Base ACU LOC:AGRUPACION " + LOC.AGRUPACION.clip() + " w_Base_VlrAcuG$ " +
                  num_lq67s_movement(w_Base_VlrAcuG) + " w_Base_HrsAcuG$ " +
                  num_lq67s_movement(w_Base_HrsAcuG) + " LOC:TIPOBASE " +
                  num_lq67s_movement(LOC.TIPOBASE));
    }
    // Both totals are rebuilt from the stored parts whatever kind was asked for. If a value call
    // gives 1000 + 500 and an hours call then gives 80 + 40, the totals end as 1500 and 120.
    w_Base_VlrTotG = w_Base_VlrG + w_Base_VlrAcuG;
    w_Base_HrsTotG = w_Base_HrsG + w_Base_HrsAcuG;
    if (debugging())
        debug("      w_Base_VlrTotG$ " + num_lq67s_movement(w_Base_VlrTotG) + " w_Base_VlrG$ " +
              num_lq67s_movement(w_Base_VlrG) + " w_Base_VlrAcuG$ " +
              num_lq67s_movement(w_Base_VlrAcuG));
    if (debugging())
        debug("      FIN BUSCAR_BASE w_Base_HrsTotG$ " + num_lq67s_movement(w_Base_HrsTotG) +
              " w_Base_HrsG$ " + num_lq67s_movement(w_Base_HrsG) + " w_Base_HrsAcuG$ " +
              num_lq67s_movement(w_Base_HrsAcuG));
}

// Keeps one entry per period in QMES: the first call for a period creates it, and later calls add
// to it. Calling twice with the same LOC figures counts them twice.
void Lq67s::CARGAR_QMES() {
    const std::string period = LOC.PERIODO.str();
    // A successful search also leaves the matching entry in QMES.buffer, which the adding branch
    // below relies on.
    const bool present =
        QMES.get_first([&](const QmesEntry& e) { return e.PERIODO.str() == period; });
    if (!present) {
        // Starts from an empty entry so that no field of the last one read is carried into the new
        // month.
        QMES.buffer = QmesEntry{};
        QMES.buffer.PERIODO = period;
        QMES.buffer.BASE = LOC.BASEQMES;
        QMES.buffer.VLR_AUSE = LOC.VLR_AUSE;
        QMES.buffer.DIA_AUSE = LOC.DIA_AUSE;
        QMES.buffer.VLR_VAC = LOC.VLR_VAC;
        QMES.buffer.DIA_VAC = LOC.DIA_VAC;
        QMES.buffer.VLR_BAS = LOC.VLR_BAS;
        QMES.buffer.DIA_BAS = LOC.DIA_BAS;
        QMES.buffer.SALARIO = LOC.SALARIOMES1;
        // The months stand in period order.
        QMES.add_sorted([](const QmesEntry& a, const QmesEntry& b) {
            // Compared as text, so the order is that of the calendar only while the period's text
            // sorts that way, such as year before month.
            return a.PERIODO.str() < b.PERIODO.str();
        });
    } else {
        // A reference to the buffer, not a copy. The sums reach the table only through the put()
        // at the end.
        QmesEntry& e = QMES.buffer;
        e.BASE += LOC.BASEQMES;
        e.VLR_AUSE += LOC.VLR_AUSE;
        e.DIA_AUSE += LOC.DIA_AUSE;
        e.VLR_VAC += LOC.VLR_VAC;
        e.DIA_VAC += LOC.DIA_VAC;
        e.VLR_BAS += LOC.VLR_BAS;
        e.DIA_BAS += LOC.DIA_BAS;
        // The salary is summed like the other figures: 1000000 and then 500000 for one period
        // leave 1500000, not the last value.
        e.SALARIO += LOC.SALARIOMES1;
        QMES.put();
    }
    if (debugging())
        debug(std::string(present ? " PUT(QMES) QMES:PERIODO " : " ADD(QMES) QMES:PERIODO ") +
              period + " QMES:VLR_AUSE " + num_lq67s_movement(QMES.buffer.VLR_AUSE) +
              " QMES:DIA_AUSE " + num_lq67s_movement(QMES.buffer.DIA_AUSE) + " w_valoresAPEIbc$ " +
              num_lq67s_movement(w_valoresAPEIbc) + " w_Base_HrsTotG$ " +
              num_lq67s_movement(w_Base_HrsTotG) + " (TNM:HRS_DIA * fact$) " +
              num_lq67s_movement(TNM.HRS_DIA * Fact));
}

}  // namespace contribution
