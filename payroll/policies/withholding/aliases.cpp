// The groupings the withholding sums over the person's other employee codes (aliases) in
// the period and in the month's earlier periods, the grouping of the whole month for the
// employee and the aliases, and the vacation paid in money of the period.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/alias_bases.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "runtime/text.h"

namespace withholding {

namespace {

// "LiqBaseAlias" "N" turns the alias sums off; so does an employee without aliases.
bool alias_sums_apply(const Lq074Params& tbc) {
    return tbc.LIQBASEALIAS.clip() != "N" && RUVAK::MOD.QALIAS.records() > 0;
}

}  // namespace

void Lq074::BASELQALIAS() {
    WBaseLqAlias = 0;
    if (!alias_sums_apply(TBC)) return;
    WBaseLqAlias = policy::alias_period_base(LOC.AGRBASEALIAS.str(), LOC.TIPOALIAS);
    if (debugging())
        debug(" BASELQALIAS " + LOC.AGRBASEALIAS.clip() + " tipo " + rt::num_text(LOC.TIPOALIAS) +
              " WBaseLqAlias$ " + rt::num_text(WBaseLqAlias));
}

void Lq074::SALPROALIAS() {
    WSalproAlias = 0;
    if (!alias_sums_apply(TBC)) return;
    WSalproAlias =
        policy::alias_accumulated_base(LOC.AGRBASEALIAS.str(), LOC.TIPOALIAS, LOC.FFINACU);
    if (debugging())
        debug(" SALPROALIAS " + LOC.AGRBASEALIAS.clip() + " tipo " + rt::num_text(LOC.TIPOALIAS) +
              " al " + rt::format_date(LOC.FFINACU, "d6.") + " WSalproAlias$ " +
              rt::num_text(WSalproAlias));
}

double Lq074::BASE_AGR() {
    if (LOC.AGRUPA.blank()) return 0;
    double earlier = 0;
    return grouping_of_month(LOC.AGRUPA.clip(), earlier);
}

void Lq074::VERVAC_DIN() {
    wVlrVacDin = 0;
    policy::read_param(TBC.AGRUP_VACDIN, "Agrup_VacDin");
    if (TBC.AGRUP_VACDIN.clip().empty()) return;
    wVlrVacDin = O_BASELQ(TBC.AGRUP_VACDIN.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (debugging())
        debug(" VERVAC_DIN " + TBC.AGRUP_VACDIN.clip() + " wVlrVacDin$ " +
              rt::num_text(wVlrVacDin));
}

}  // namespace withholding
