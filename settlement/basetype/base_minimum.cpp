// The base-type policy's adjustments of a positive base before its operation: the base
// made a value per hour of an hour grouping of the settlement's lines, and the minimum of
// the base, as a threshold to exceed or as a top-up prorated by the hours paid in the
// retirement month.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_base_minimum(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
rt::Date first_of_month(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

// The minimum reduced in proportion to the hours paid in the retirement month.
void PROYECTETOPEMIN(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUPHRSPAG = p.setting("Ldf:AgrupHrsPag", 4);
    t.CALDIAS = p.setting("Ldf:CalDias", 4);
    if (rt::clip(t.AGRUPHRSPAG.str()).empty()) return;
    const double factor = O_FACTOR(EMP.JORNADA.str());
    BASELQD(TBC.CONCEPTO.str(), t.AGRUPHRSPAG.str());
    double w_HrsPagdas = p.LDV.HRSLQD;
    if (p.debugging())
        p.debug("HORAS DEFINTIVIAS PAGADAS w_HrsPagdas$ " + num_base_minimum(w_HrsPagdas));
    const bool worked = up(VLD.F_RET_INCL.str()) == "S";
    const rt::Date retired = worked ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
    const rt::Date start = first_of_month(retired);
    const rt::Date end =
        rt::make_date(rt::month_of(retired), O_LASTDAY(start), rt::year_of(retired));
    w_HrsPagdas += O_SALPRO(t.AGRUPHRSPAG.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                            EMP.CLASE_NOM.str(), start, end, 1);
    const double month_hours = TNM.HORS_POR_MES * factor;
    if (up(t.CALDIAS.str()) == "S") {
        // From the calendar: the days of the month up to the stored retirement date.
        w_HrsPagdas = (retired - first_of_month(LQE.F_RETIRO) + 1) * TNM.HRS_DIA;
    }
    if (w_HrsPagdas > 0 && w_HrsPagdas < month_hours)
        t.TOPEMIN = t.TOPEMIN / month_hours * w_HrsPagdas;
}

}  // namespace

void VERAGRPHORAS(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUPHRS = p.setting("ldf:AgrupHrs", 4);
    if (rt::clip(t.AGRUPHRS.str()).empty()) return;
    BASELQD(TBC.CONCEPTO.str(), t.AGRUPHRS.str());
    const double w_Base_h = p.LDV.HRSLQD;
    if (p.debugging())
        p.debug("tbd:AgrupHrs " + t.AGRUPHRS.str() + " w_Base_h$ " + num_base_minimum(w_Base_h));
    // A grouping without hours leaves no base.
    p.w_vlr = w_Base_h > 0 ? p.w_vlr / w_Base_h : 0;
}

void TOPEMIN(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TPTOPE = p.setting("Ldf:TpTope", 4);
    t.TOPEMIN = p.number_setting("Ldf:TopeMin");
    if (!(t.TOPEMIN > 0)) return;
    if (p.debugging())
        p.debug(" ldf:TopeMin " + num_base_minimum(t.TOPEMIN) + " Tbd:TpTope " + t.TPTOPE.str() +
                " w_vlr$ " + num_base_minimum(p.w_vlr));
    if (up(t.TPTOPE.str()) != "M") {
        // A threshold: the base must exceed it.
        if (t.TOPEMIN >= p.w_vlr) p.w_vlr = 0;
        return;
    }
    if (t.TOPEMIN <= p.w_vlr) {
        p.w_vlr = 0;
        return;
    }
    PROYECTETOPEMIN(p);
    p.w_vlr = t.TOPEMIN - p.w_vlr;
    if (p.debugging()) p.debug("w_vlr$ " + num_base_minimum(p.w_vlr));
}

}  // namespace basetype
