// The base-type policy's bases from what the payroll accumulated and the settlement's own
// lines: the retirement month's payroll added to the lines, the payroll since the seniority
// date (or between two dates) times a factor, less what was already paid.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}

double payroll(std::string_view grouping, rt::Date from, rt::Date to) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    0);
}

double lines(const Ldf90& p, std::string_view grouping) {
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return p.LDV.VLRLQD;
}

rt::Date date_setting(const Ldf90& p, std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(p.number_setting(name)));
}

}  // namespace

void TPBASELA(Ldf90& p) {
    p.w_vlr = lines(p, p.TBD.AGRUP_CPT_AC.str());
    p.debug(" Valor en Liquidacion " + num(p.w_vlr));
    // The month of the last day worked.
    rt::Date retired = LQE.F_RETIRO;
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") retired = retired - 1;
    const rt::Date start = rt::make_date(rt::month_of(retired), 1, rt::year_of(retired));
    const rt::Date end =
        rt::make_date(rt::month_of(retired), O_LASTDAY(start), rt::year_of(retired));
    const double month = payroll(p.TBD.AGRUP_CPT_AC.str(), start, end);
    p.w_vlr += month;
    p.debug(" Mas Valor en Acumulados " + num(month) + " del " + rt::format_date(start, "@D6") +
            " al " + rt::format_date(end, "@D6"));
}

void TPBASEVP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    t.AGRUP_CPT_DE = p.setting("Ldf:Agrup_Cpt_DE", 4);
    t.FACTORD = p.number_setting("Ldf:Factor") / 1000000;
    const double accumulated = payroll(t.AGRUP_CPT_AC.str(), EMP.F_ANTIGUEDAD, LQE.F_RETIRO);
    const double settled = lines(p, t.AGRUP_CPT_AC.str());
    const double other = t.AGRUP_CPT_DE.blank() ? 0 : lines(p, t.AGRUP_CPT_DE.str());
    const double payments = payroll(t.CPTOPAGO.str(), EMP.F_ANTIGUEDAD, LQE.F_RETIRO);
    p.LDV.SAL_PRO_CPT = accumulated + settled + other;
    p.w_vlr = (accumulated + settled + other) * t.FACTORD - payments;
    p.debug(" W_VLR$ " + num(p.w_vlr) + " tbc:factor " + num(t.FACTORD) + " VALOR ACUMULADOS " +
            num(accumulated) + " BASE DEFINITIVAS " + num(settled) + " OTRAS DEFINTIVAS " +
            num(other) + " PAGOS " + num(payments));
}

void TPBASEDP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.F_INIACU = date_setting(p, "Ldf:F_IniAcu");
    t.F_FINACU = date_setting(p, "Ldf:F_FinAcu");
    if (t.F_INIACU.day_number() <= 0 || t.F_FINACU.day_number() <= 0) {
        p.ERROR = 1;
        return;
    }
    if (EMP.F_ANTIGUEDAD > t.F_INIACU) t.F_INIACU = EMP.F_ANTIGUEDAD;
    if (LQE.F_RETIRO < t.F_FINACU) t.F_FINACU = LQE.F_RETIRO;
    t.FACTORD = p.number_setting("Ldf:Factor") / 1000000;
    const double accumulated = payroll(t.AGRUP_CPT_AC.str(), t.F_INIACU, t.F_FINACU);
    const double settled = lines(p, t.AGRUP_CPT_AC.str());
    p.LDV.SAL_PRO_CPT = accumulated + settled;
    p.w_vlr = (accumulated + settled) * t.FACTORD;
}

}  // namespace basetype
