// The last adjustments of a slice's contribution: the earlier rate taken off the vacation
// value of a vacation begun before the cut-off of the rate change (only its days of earlier
// payment periods when the employee has several vacation records), and the share of the
// contribution the employer assumes, posted under its own concept.
#include <algorithm>
#include <string>
#include <vector>

#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_adjustments(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_adjustments(double v) {
    return rt::num_text(v);
}

// Returns a reference, so an assignment through it changes the shared buffer itself. ASUMEPORC
// relies on this to swap the concept and put it back.
TabCEntry& entry_lq67s_adjustments() {
    return GLO.TAB_C.buffer;
}

// The cut-off of the earlier contribution rate on vacations: 30 March 2020 in the commercial
// calendar, 31 March 2020 otherwise.
rt::Date earlier_rate_cut_off(bool commercial_calendar) {
    return rt::make_date(3, commercial_calendar ? 30 : 31, 2020);
}

// Key that tells two vacation records' payment periods apart. It is empty only when all three
// parts are blank, and MESTRI_FRACCION skips such records.
std::string payment_period(const LocqvacEntry& e) {
    return e.ANOP.clip() + e.MESP.clip() + e.PRDP.clip();
}

}  // namespace

// Works out the employer's share from the contribution in GLO.W_VLR_LIQ and posts it by lending
// the shared entry and amount to O_MVTLIQ_. The contribution itself is not reduced: amount,
// concept and type are put back afterwards. w_Vlr is a member, so its earlier value is lost once
// the share is computed.
void Lq67s::ASUMEPORC() {
    read_param(TBC.VAREMPPORC, "VarEmpPorc");
    if (debugging()) debug(" AsumePorc VarEmpPorc " + TBC.VAREMPPORC.clip());
    const long long variable_number = rt::to_whole(rt::to_number(TBC.VAREMPPORC.str()));
    if (variable_number <= 0) return;
    read_param(TBC.CPTPORC, "CptPorc");
    read_param(TBC.TIPOPORC, "TipoPorc");
    if (debugging())
        debug(" AsumePorc VarEmpPorc " + TBC.VAREMPPORC.clip() + " CptPorc " + TBC.CPTPORC.clip() +
              " GLO:w_vlr_liq " + num_lq67s_adjustments(GLO.W_VLR_LIQ) + " TipoPorc " +
              TBC.TIPOPORC.clip());
    if (TBC.CPTPORC.blank()) return;
    // The variable number is narrowed to eight bits, where 300 would wrap to 44 and read another
    // variable. Anything above 255 is therefore passed as 0.
    TBC.EMPPORC =
        LEERVRBTRB(static_cast<std::uint8_t>(variable_number > 255 ? 0 : variable_number));
    if (debugging())
        debug(" AsumePorc VarEmpPorc " + TBC.VAREMPPORC.clip() + " EmpPorc " +
              num_lq67s_adjustments(TBC.EMPPORC));
    if (TBC.EMPPORC <= 0) return;
    w_Vlr = GLO.W_VLR_LIQ;
    if (w_Vlr <= 0) return;
    // At most the whole rate applied.
    if (TBC.EMPPORC > GLO.MLQPRO_BASE) TBC.EMPPORC = GLO.MLQPRO_BASE;
    // The share is proportional to the rates: with a contribution of 40000, a base rate of 4 and
    // an employer rate of 1, w_Vlr becomes 10000. The cap above keeps it from exceeding the
    // contribution.
    w_Vlr = w_Vlr * ratio(TBC.EMPPORC, GLO.MLQPRO_BASE, "porcentaje aplicado");
    if (debugging())
        debug(" AsumePorc w_vlr$ " + num_lq67s_adjustments(w_Vlr) + " EmpPorc " +
              num_lq67s_adjustments(TBC.EMPPORC) + " GLO:MLQPRO_BASE " +
              num_lq67s_adjustments(GLO.MLQPRO_BASE));
    if (w_Vlr <= 0) return;
    // Concept, type and amount must be saved before the assignments below overwrite them, since
    // the restore after the posting has no other source.
    LOC.CONCEPTOO = entry_lq67s_adjustments().CONCEPTO.str();
    LOC.TBCTIPO = entry_lq67s_adjustments().TIPO.str();
    const double contribution = GLO.W_VLR_LIQ;
    GLO.W_VLR_LIQ = w_Vlr;
    entry_lq67s_adjustments().TIPO = rt::sub(TBC.TIPOPORC.str(), 1, 1);
    entry_lq67s_adjustments().CONCEPTO = TBC.CPTPORC.clip();
    if (debugging())
        debug(" AsumePorc Liquida GLO:w_vlr_liq " + num_lq67s_adjustments(GLO.W_VLR_LIQ) +
              " CONCEPTO " + entry_lq67s_adjustments().CONCEPTO.clip() + " TBC:TIPO " +
              entry_lq67s_adjustments().TIPO.clip());
    if (GLO.W_VLR_LIQ > 0) O_MVTLIQ_();
    // Code that runs after this method must find the original concept, type and full contribution
    // again, not the employer's.
    entry_lq67s_adjustments().CONCEPTO = LOC.CONCEPTOO.str();
    GLO.W_VLR_LIQ = contribution;
    entry_lq67s_adjustments().TIPO = LOC.TBCTIPO.str();
    if (debugging())
        debug(" AsumePorc Recompone liquidacion GLO:w_vlr_liq " +
              num_lq67s_adjustments(GLO.W_VLR_LIQ) + " CONCEPTO " +
              entry_lq67s_adjustments().CONCEPTO.clip() + " TBC:TIPO " +
              entry_lq67s_adjustments().TIPO.clip());
}

void Lq67s::RUTINA_MESTRI() {
    // The parameter is divided by 10000 to give a fraction: 400 becomes 0.04.
    TBC.PORCENTANT = policy::number("PorcentAnt") / 10000;
    if (TBC.PORCENTANT <= 0 || VVac <= 0) return;
    // w_Dias is the divisor of the daily value below, so without days nothing is adjusted.
    if (w_Dias <= 0) {
        trace_line(" Error rutina_Mestri vvac$ " + num_lq67s_adjustments(VVac) + " SIN W_DIAS$ ");
        return;
    }
    const rt::Date cut_off =
        earlier_rate_cut_off(up_lq67s_adjustments(NOM.CALENDARIO.str()) == "C");
    // Kept in a member because MESTRI_FRACCION cuts the records at this same day.
    fctl_cor = cut_off.day_number();
    // Only a vacation begun before the cut-off and before the period.
    if (!(LOC.F_SAL_R > 0 && LOC.F_SAL_R < fctl_cor && LOC.F_SAL_R < GLO.F_I.day_number())) return;
    // Must be taken from the whole vacation value, before VVac is narrowed: 300000 over 15 days
    // gives 20000 a day.
    W_vvac_DIA = VVac / w_Dias;
    if (debugging())
        debug(" iNICIA rutina_Mestri PorcentAnt " + num_lq67s_adjustments(TBC.PORCENTANT) +
              " vvac$ " + num_lq67s_adjustments(VVac) + " GLO:w_vlr_liq " +
              num_lq67s_adjustments(GLO.W_VLR_LIQ) + " Valor Dia W_vvac_DIA$ " +
              num_lq67s_adjustments(W_vvac_DIA) + " W_DIAS$ " + num_lq67s_adjustments(w_Dias) +
              " loc:F_Sal_R " + num_lq67s_adjustments(LOC.F_SAL_R));
    if (LOCQVAC.records() > 1) {
        MESTRI_FRACCION();
        // When no record qualified, VVac stays whole and the rate applies to all of it. Otherwise
        // 5 counted days at 20000 leave 100000, and a rate of 0.04 takes off 4000.
        if (PRD_DIF == 1) {
            VVac = W_DIASdIF * W_vvac_DIA;
            if (debugging())
                debug(" Recompone vvac$ " + num_lq67s_adjustments(VVac) + " W_DIASdIF$ " +
                      num_lq67s_adjustments(W_DIASdIF) + " W_vvac_DIA$ " +
                      num_lq67s_adjustments(W_vvac_DIA));
        }
    }
    MESTRI_NORMAL();
}

// Counts into W_DIASdIF the days belonging to earlier payment periods and sets PRD_DIF when it
// finds some. Needs at least one record, which the caller's check guarantees. The sort leaves
// LOCQVAC ordered by start date.
void Lq67s::MESTRI_FRACCION() {
    PRD_DIF = 0;
    W_DIASdIF = 0.0;
    LOCQVAC.sort(
        [](const LocqvacEntry& a, const LocqvacEntry& b) { return a.F_SAL_R < b.F_SAL_R; });
    const std::vector<LocqvacEntry>& records = LOCQVAC.entries();
    LOC.ANOMESPEDVAC_L = "";
    std::string previous = payment_period(records.front());
    // F_SAL_R_ and F_REG_R_ hold the dates of the record still waiting to be compared with its
    // successor. Days are added only on that comparison, so the last record adds none.
    F_SAL_R_ = records.front().F_SAL_R.day_number();
    F_REG_R_ = records.front().F_REG_R.day_number();
    // The days of each record followed by one of another payment period, cut at the cut-off.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string period = payment_period(records[i]);
        LOCQVAC_n = static_cast<std::int32_t>(i + 1);
        // Skipping here leaves the waiting dates and the previous period untouched, so the next
        // record with a period is compared with them.
        if (period.empty()) continue;
        if (period != previous && F_SAL_R_ <= fctl_cor) {
            F_REG_R_ = std::min(F_REG_R_, fctl_cor);
            PRD_DIF = 1;
            // Both ends count: a record from day 100 to 110 with the cut-off at 104 adds 104 - 100
            // + 1 = 5 days.
            W_DIASdIF += F_REG_R_ - F_SAL_R_ + 1;
        }
        if (debugging())
            debug(" MESTRI_FRACCION LOCQVAC# " + num_lq67s_adjustments(LOCQVAC_n) + " F_SAL_R$ " +
                  num_lq67s_adjustments(F_SAL_R_) + " F_REG_R$ " + num_lq67s_adjustments(F_REG_R_) +
                  " W_DIASdIF$ " + num_lq67s_adjustments(W_DIASdIF) + " PRD_DIF# " +
                  num_lq67s_adjustments(PRD_DIF));
        previous = period;
        F_SAL_R_ = records[i].F_SAL_R.day_number();
        F_REG_R_ = records[i].F_REG_R.day_number();
    }
    LOC.ANOMESPEDVAC_L = previous;
}

// Expects PORCENTANT already as a fraction and VVac already narrowed, so it must run after the
// record count.
void Lq67s::MESTRI_NORMAL() {
    if (debugging())
        debug(" iNICIA rutina_Mestri_normal PorcentAnt " + num_lq67s_adjustments(TBC.PORCENTANT) +
              " vvac$ " + num_lq67s_adjustments(VVac) + " GLO:w_vlr_liq " +
              num_lq67s_adjustments(GLO.W_VLR_LIQ));
    W_vvac = VVac * TBC.PORCENTANT;
    w_vlr_liq = GLO.W_VLR_LIQ - W_vvac;
    GLO.W_VLR_LIQ = w_vlr_liq;
    if (debugging())
        debug(" w_vlr_liq$ " + num_lq67s_adjustments(w_vlr_liq) + " W_vvac$ " +
              num_lq67s_adjustments(W_vvac) + " GLO:F_i " + rt::format_date(GLO.F_I, "d6.") +
              " loc:F_Sal_R " + num_lq67s_adjustments(LOC.F_SAL_R) + " fctl_cor$ " +
              num_lq67s_adjustments(fctl_cor));
    if (debugging())
        debug(" fIN rutina_Mestri_normal GLO:w_vlr_liq " + num_lq67s_adjustments(GLO.W_VLR_LIQ));
}

}  // namespace contribution
