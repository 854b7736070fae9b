// The base-type policy's bases from reported novelties and short rules of their own:
// reported hours at the monthly salary over a divisor, a fixed value per reported unit less
// what another grouping pays, the advances of the year to deduct, and an equality
// percentage kept in an employee variable over the grouping's settlement lines.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

// The entry points turn a reported quantity, the settlement's own lines or both into p.w_vlr, with
// their settings read through p and mostly kept in p.TBD. They work on the current EMP row and do
// not call one another. A missing setting or record sets p.ERROR to 1 and returns early, so
// p.w_vlr is meant to be read together with that flag.
std::string num_novelty_values(double v) {
    return rt::num_text(v);
}

}  // namespace

void TPBASE_PP(Ldf90& p) {
    Grptbc& t = p.TBD;
    const double hours = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 1);
    p.w_vlr = hours;
    // Written as a negated test so that a value that is not a number stops here too.
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    const double SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    t.FACTORD = p.number_setting("Ldf:FACTOR", 100);
    t.REDONDEOB = p.setting("Ldf:RedondeoB", 4);
    if (t.FACTORD <= 0) {
        // p.w_vlr still holds hours at this point, so it is cleared to keep them from being read
        // as money.
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    // 12 hours at a monthly salary of 2400000 over a divisor of 240 give 120000.
    p.w_vlr = p.w_vlr * SALARIOMES / t.FACTORD;
    // The small shift makes an exact half go down.
    const double step = rt::upper(rt::clip(t.REDONDEOB.str())) == "M" ? 1000 : 1;
    // With the setting M, 2500 goes down to 2000 and 2501 goes up to 3000; other settings round to
    // whole units.
    p.w_vlr = rt::round_to(p.w_vlr - 0.0000000001, step);
    if (p.debugging())
        p.debug(" Horas " + num_novelty_values(hours) + " Salario Mes " +
                num_novelty_values(SALARIOMES) + " Divisor " + num_novelty_values(t.FACTORD) +
                " Valor " + num_novelty_values(p.w_vlr));
}

void TPBASE_VFN(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VALORFIJO = p.number_setting("Ldf:ValorFijo", 100);
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    t.VERVLRADIC = p.setting("Ldf:VerVlrAdic", 4);
    // The payment grouping is required even for the "A" case below, which does not use it.
    if (rt::clip(t.CPTOPAGO.str()).empty() || t.VALORFIJO <= 0) {
        p.ERROR = 1;
        return;
    }
    const double quantity = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 1);
    const double amount = quantity * t.VALORFIJO;
    // "A" takes the full amount and skips the discount.
    if (rt::upper(rt::clip(t.VERVLRADIC.str())) == "A") {
        p.w_vlr = amount;
        return;
    }
    // What the payment grouping already pays in the settlement comes off.
    const double discounted = p.lines(t.CPTOPAGO.str());
    // 3 units at 50000 make 150000; with 40000 already in the settlement, 110000 remains. A
    // discount as large as the amount gives 0 without an error.
    p.w_vlr = amount > discounted ? amount - discounted : 0;
    if (p.debugging())
        p.debug(" Cantidad " + num_novelty_values(quantity) + " Valor Fijo " +
                num_novelty_values(t.VALORFIJO) + " Valor " + num_novelty_values(amount) +
                " Descontado " + num_novelty_values(discounted));
}

void TPBASE_DAN(Ldf90& p) {
    Grptbc& t = p.TBD;
    if (t.AGRUP_CPT_AC.blank()) {
        p.ERROR = 1;
        return;
    }
    // The last day worked.
    rt::Date F_FMES = LQE.F_RETIRO;
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") F_FMES = F_FMES - 1;
    t.AGRUP_CPT_AN = p.setting("Ldf:Agrup_Cpt_AN", 4);
    if (t.AGRUP_CPT_AN.blank()) {
        p.ERROR = 1;
        return;
    }
    const double bonus_now = p.lines(t.AGRUP_CPT_AC.str());
    // The bonus only decides whether there is anything to deduct from; its amount does not limit
    // the advances summed below.
    if (!(bonus_now > 0)) {
        p.ERROR = 1;
        return;
    }
    t.F_INIACU = rt::Date::from_day_number(settlement::to_long(p.number_setting("Ldf:F_IniAcu")));
    // The setting is a day number. Zero or less starts the window on 1 January of the year of the
    // last day worked, so a retirement on 1 January that steps back a day takes in the whole
    // previous year.
    if (t.F_INIACU.day_number() <= 0) t.F_INIACU = rt::make_date(1, 1, rt::year_of(F_FMES));
    const double advances_now = p.lines(t.AGRUP_CPT_AN.str());
    const double advances_before =
        O_SALPRO(t.AGRUP_CPT_AN.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                 t.F_INIACU, F_FMES, 0);
    // Payroll advances up to F_FMES and those in this settlement are added, as a positive amount.
    p.w_vlr = advances_before + advances_now;
    if (p.debugging())
        p.debug(" Valor Deduccion Anticipos " + num_novelty_values(p.w_vlr) + " Base Prima " +
                num_novelty_values(bonus_now) + " Anticipos Liquidacion " +
                num_novelty_values(advances_now) + " Anticipos Anteriores " +
                num_novelty_values(advances_before));
}

void TPBASE_FI(Ldf90& p) {
    // The setting holds the name of the employee variable, not the percentage itself.
    const std::string PORCIGUAL = p.setting("Liq:PorcIgual", 20);
    if (rt::clip(PORCIGUAL).empty()) {
        p.ERROR = 1;
        return;
    }
    rt::OpenedHere emv(EMV);
    // EMV is a shared row buffer, so it is emptied before the employee and variable name are set
    // for the key lookup.
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = rt::clip(PORCIGUAL);
    if (!EMV.get(EMV.EMVLLAVE)) {
        p.ERROR = 1;
        return;
    }
    // The variable holds millionths: 500000 is a half.
    const double PORCENTAJE = rt::round_to(rt::to_number(EMV.DATO.str()) / 1000000, 1e-12);
    if (p.debugging())
        p.debug(" DATO " + EMV.DATO.str() + " PORCENTAJE IGUALDAD " +
                num_novelty_values(PORCENTAJE));
    // Lines worth 1200000 with a stored 500000 give 600000. A zero result is not flagged as an
    // error.
    p.w_vlr = p.lines(p.TBD.AGRUP_CPT_AC.str()) * PORCENTAJE;
    // The same amount is also kept in the settlement line's SAL_PRO_CPT, so the two must change
    // together.
    p.LDV.SAL_PRO_CPT = p.w_vlr;
}

}  // namespace basetype
