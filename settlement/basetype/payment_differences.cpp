// The base-type policy's bases from what is still owed: a fixed value less what the payroll
// paid in the period, a reported value above the monthly salary less the previous period's
// payments, and a reported percentage of a payment grouping's settlement lines.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}

}  // namespace

void TPBASEVF(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VALORFIJO = p.number_setting("Ldf:ValorFijo") / 100;
    if (!(t.VALORFIJO > 0)) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = O_SALPRO(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    p.debug(" Valor Fijo " + num(t.VALORFIJO) + " Base Anterior " + num(p.w_vlr));
    // What the period paid comes off the fixed value; nothing when it paid as much.
    p.w_vlr = t.VALORFIJO > p.w_vlr ? t.VALORFIJO - p.w_vlr : 0;
}

void TPBASEAPA(Ldf90& p) {
    Grptbc& t = p.TBD;
    p.w_vlr = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(t.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    // Nothing is owed above the monthly salary.
    if (GLO.W_SALH_ACT * TNM.HORS_POR_MES >= p.w_vlr) {
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    // The period before the month of the period range.
    const rt::Date end = rt::make_date(rt::month_of(GLO.F_I), 1, rt::year_of(GLO.F_I)) - 1;
    const rt::Date start = end - static_cast<std::int32_t>(TNM.DIAS_P) + 1;
    const double payments = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), start, end, 0);
    p.debug(" Base actual " + num(p.w_vlr) + " Periodo Anterior " + num(payments));
    p.w_vlr = payments >= p.w_vlr ? 0 : p.w_vlr - payments;
}

void TPBASEPD(Ldf90& p) {
    Grptbc& t = p.TBD;
    const double percentage = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(t.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    BASELQD(TBC.CONCEPTO.str(), t.CPTOPAGO.str());
    const double W_VLRB = p.LDV.VLRLQD;
    if (!(W_VLRB > 0)) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = W_VLRB * percentage / 100;
    p.debug(" Valor a liquidar " + num(p.w_vlr) + " Porcentaje " + num(percentage) + " W_VLRB$ " +
            num(W_VLRB));
}

}  // namespace basetype
