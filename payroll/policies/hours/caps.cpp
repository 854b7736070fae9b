// The caps of a group line of hour novelties, by the concept's "MNJTOPE": a line worth more
// than a number of minimum wages is not paid ("V"); the hours above an hour cap go to a
// follow-on concept, per concept or under a cap shared by the employee's concepts, or the
// line is not paid when the grouping's accumulated hours do not cover it ("S"); or the
// hours are valued again at a share of the monthly salary from a bracket table, floored
// at the minimum wage ("L").
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/policies/salary_measures.h"
#include "payroll/policies/wage_table.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

void Lq002::TOPE_() {
    const std::string kind = up(TBC.MNJTOPE.str());
    if (kind == "V") {
        CONTROLESALMINIMOS();
    } else if (kind == "S") {
        if (GLO.W_VLR_LIQ <= 0) return;
        if (up(TBC.TPTOPE.str()) == "H") {
            TOPEHRSNPAG();
            return;
        }
        read_param(TBC.TOPE, "TOPE");
        read_param(TBC.CPTOTP, "CPTOTP");
        if (TBC.TOPE > 0) SIGUETOPEHORAS();
    } else if (kind == "L") {
        PROPOR_PRUVIK();
    }
}

void Lq002::CONTROLESALMINIMOS() {
    double cap = 0;
    read_param(TBC.SALARIOSTOPE, "SalariosTope");
    if (TBC.SALARIOSTOPE.blank()) return;
    read_param(TBC.NSALTOPE, "NSalTope");
    if (TBC.NSALTOPE <= 0) TBC.NSALTOPE = 1;
    // (TOPE_SALARIOS)
    cap = policy::named_minimum_wage(TBC.SALARIOSTOPE.str()) * TBC.NSALTOPE;
    if (debugging())
        debug(" Tope en salarios " + TBC.SALARIOSTOPE.str() + " VlrTop$ " + rt::num_text(cap) +
              " glo:W_VLR_LIQ " + rt::num_text(GLO.W_VLR_LIQ));
    // A line worth the cap itself is paid.
    if (cap > 0 && GLO.W_VLR_LIQ > cap) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
    }
}

void Lq002::SIGUETOPEHORAS() {
    if (TBC.CPTOTP.blank()) return;
    // The hours within the cap and above it.
    double rest = 0, within = 0;
    const std::string kind = up(TBC.TPTOPE.str());
    const bool known = kind == "G" || kind == "I" || kind.empty();
    if (kind == "G") {
        RUVAK::MOD.TOPEHRS += GLO.W_HRS_LIQ;
        if (TBC.TOPE >= RUVAK::MOD.TOPEHRS) return;
        rest = std::min(RUVAK::MOD.TOPEHRS - TBC.TOPE, GLO.W_HRS_LIQ);
        within = std::max(GLO.W_HRS_LIQ - rest, 0.0);
    } else if (kind == "I" || kind.empty()) {
        if (TBC.TOPE >= GLO.W_HRS_LIQ) return;
        rest = GLO.W_HRS_LIQ - TBC.TOPE;
        within = TBC.TOPE;
    }
    // A line without hours has no value per hour and no hours above the cap: it is
    // posted whole. (A cap of an unknown kind posts nothing of any line.)
    if (GLO.W_HRS_LIQ == 0 && known) return;
    const double per_hour = GLO.W_HRS_LIQ == 0 ? 0 : GLO.W_VLR_LIQ / GLO.W_HRS_LIQ;
    if (debugging())
        debug(" SigueTopeHoras TPTOPE " + TBC.TPTOPE.str() + " TOPE " + rt::num_text(TBC.TOPE) +
              " LOC:HRS_CPTO " + rt::num_text(within) + " LOC:HRS_REST " + rt::num_text(rest) +
              " LOC:VLRHR " + rt::num_text(per_hour));
    // Within the cap, under the concept.
    GLO.W_HRS_LIQ = within;
    GLO.W_VLR_LIQ = within * per_hour;
    GLO.MLQBASE = per_hour * TNM.HORS_POR_MES * Fact;
    if (wFctPag > 1) GLO.MLQBASE *= wFctPag;
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    // Above it, under the follow-on concept, without the pay factor in the base.
    GLO.W_HRS_LIQ = rest;
    GLO.W_VLR_LIQ = rest * per_hour;
    const std::string own = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTOTP.str();
    GLO.MLQBASE = per_hour * TNM.HORS_POR_MES * Fact;
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = own;
    // Both parts are posted: the caller posts nothing more.
    GLO.W_VLR_LIQ = 0;
}

void Lq002::TOPEHRSNPAG() {
    read_param(TBC.AGRUPTOPEHRS, "AgrupTopeHrs");
    if (TBC.AGRUPTOPEHRS.blank()) return;
    const std::string grouping = TBC.AGRUPTOPEHRS.str();
    // The grouping's hours since the seniority date, and of this period.
    const double earlier = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                    EMP.CLASE_NOM.str(), EMP.F_ANTIGUEDAD, GLO.F_F, 1);
    const double period = O_BASELQ(grouping, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    const double total = earlier + period;
    if (debugging())
        debug(" TopeHrsNPag W_HrsTopeAcu$ " + rt::num_text(earlier) + " W_HrsTopeLQ$ " +
              rt::num_text(period) + " W_HrsTopeT$ " + rt::num_text(total));
    // Not paid when the accumulated hours do not cover the line's.
    if (total < GLO.W_HRS_LIQ) {
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
    }
}

void Lq002::PROPOR_PRUVIK() {
    read_param(TBC.TABLAPORC, "TablaPorc");
    if (wFctPag <= 0) wFctPag = 1;
    if (FACTOR <= 0) FACTOR = 1;
    if (TBC.TABLAPORC.blank()) return;
    // The monthly salary's share by its bracket, floored at the minimum wage.
    const double month_hours = TNM.HORS_POR_MES * GLO.HSLFCT;
    const double monthly = SALH_ACT * month_hours;
    const policy::TableSalary share =
        policy::monthly_salary_by_table(TBC.TABLAPORC.str(), monthly, TBC.AJUSTMIN.clip() == "S");
    const double hourly = divide(share.salary, month_hours, "horas del mes por factor");
    if (debugging())
        debug(" PROPOR_PRUVIK SalMes$ " + rt::num_text(monthly) + " Porcentaje " +
              rt::num_text(share.percentage) + " SalMesProp$ " + rt::num_text(share.salary) +
              " xw_SalH_Act$ " + rt::num_text(hourly));
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * hourly * wFctPag * FACTOR;
}

}  // namespace hour_novelty
