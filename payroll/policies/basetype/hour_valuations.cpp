// Hour and novelty valuations: hours reported or paid in the period turned into a value at
// a fixed price per hour, at an average price taken from other groupings, or at the hourly
// salary after a proration. G is the concept's base grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/params.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// The employee's code occurs in the list (case-insensitive, clipped texts).
bool listed(std::string_view code, std::string_view list) {
    return up(list).find(up(code)) != std::string::npos;
}

}  // namespace

// Prices the reported hours at a fixed amount, with a guaranteed minimum of hours, then prorates
// by the days worked. With HrsFijo 100, VlrFijo 50 and 80 hours the full amount is 5,000, and 12
// days worked out of 15 bring it to 4,000. W_HRS keeps the 80 reported hours.
bool Lq090::TP_AUXC() {
    W_HRS = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    read_param(TBC.HRSFIJO, "HrsFijo");
    read_param(TBC.VLRFIJO, "VlrFijo");
    if (TBC.HRSFIJO <= 0 || TBC.VLRFIJO <= 0) return false;
    // Never fewer hours than "HrsFijo".
    VLRFIJO = (W_HRS <= TBC.HRSFIJO ? TBC.HRSFIJO : W_HRS) * TBC.VLRFIJO;
    read_param(TBC.DIASLAB, "DiasLab");
    double days_off = 0;
    // Without day types days_off stays 0, and the full amount is paid.
    if (!TBC.DIASLAB.blank()) {
        const double worked =
            O_DIASLBNET(GLO.F_INICIAL, GLO.F_FINAL, TBC.DIASLAB.clip(), TBC.DEBUG);
        days_off = TNM.DIAS_P - worked;
        // More days worked than the period has count as none off, so the proration cannot raise
        // the amount above the full one.
        if (days_off <= 0) days_off = 0;
    }
    // Prorated by the days worked of the period.
    const double worked_days = TNM.DIAS_P - days_off;
    VLRFIJO = divide(VLRFIJO * worked_days, TNM.DIAS_P, "AUXC");
    if (VLRFIJO <= 0) VLRFIJO = 0;
    W_VLR = VLRFIJO;
    if (debugging())
        debug(" Horas " + num(W_HRS) + " HrsFijo " + num(TBC.HRSFIJO) + " VlrFijo " +
              num(TBC.VLRFIJO) + " Dias Laborados " + num(worked_days) + " Valor " + num(W_VLR));
    return true;
}

// The concept's VlrFijo is a price per hour. Without the SinNVN flag, a grouping with no hours
// gives a base of zero and still returns true.
bool Lq090::TP_NV() {
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    read_param(TBC.VLRFIJO, "VlrFijo");
    read_param(TBC.SINNVN, "SinNVN");
    if (TBC.VLRFIJO <= 0) return false;
    // Paid once without a novelty.
    if (TBC.SINNVN.clip() == "S") W_HRS = 1;
    VLRFIJO = W_HRS * TBC.VLRFIJO;
    W_VLR = VLRFIJO;
    if (debugging())
        debug(" Horas " + num(W_HRS) + " VlrFijo " + num(TBC.VLRFIJO) + " Valor " + num(W_VLR));
    return true;
}

bool Lq090::TP_NVF() {
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (W_HRS <= 0) return false;
    read_param(TBC.VLRFIJO, "VlrFijo");
    // Turned to upper case here, so a small s in the concept's variable also passes the exact test
    // below.
    TBC.MNJVLROFIUBC = up(policy::variable("MnjVlrOfiUbc"));
    if (TBC.MNJVLROFIUBC.clip() == "S") {
        // The value of the employee's location and trade, when one is set.
        const double by_place = rt::to_number(LEERVSV(
            "Vlrfijo:" + EMP.UBICACION.clip() + "-" + EMP.OFICIO.clip(), 0,
            "dato numerico cvr VlrFijo por indice oficio + ubicacion pol lq090", "Numerica", "0"));
        // The price by location and trade replaces the concept's own only when it is positive;
        // otherwise VlrFijo stays as the fallback. That is why VlrFijo is tested after this step.
        if (by_place > 0) TBC.VLRFIJO = by_place;
    }
    if (TBC.VLRFIJO <= 0) return false;
    read_param(TBC.TIPO_SAL, "Tipo_Sal");
    read_param(TBC.RESTRELSIN, "RestRelSin");
    read_param(TBC.RESTUBICACION, "RestUbicacion");
    read_param(TBC.RESTOFICIO, "RestOficio");
    // For locations and trades the concept's parameter only switches the restriction on, and the
    // codes come from these system variables. RestRelSin differs: the parameter is itself the
    // list.
    TBC.UBICACIONESREST =
        LEERVSV("CVR:RestUbicacion", 0,
                "Codigos ubicaciones para cvr RestUbicacion separados por ,", "Alfanumerica", "");
    TBC.OFICIOSREST =
        LEERVSV("CVR:RestOficio", 0, "Codigos oficios para cvr RestOficio separados por ,",
                "Alfanumerica", "");
    // Only the listed union relations, locations and trades.
    if (!TBC.RESTRELSIN.blank() && !listed(EMP.REL_SINDICAL.clip(), TBC.RESTRELSIN.clip()))
        return false;
    // A blank parameter means no restriction. The filters add up, so an employee has to pass all
    // those that are switched on.
    if (!TBC.RESTUBICACION.blank() && !listed(EMP.UBICACION.clip(), TBC.UBICACIONESREST.clip()))
        return false;
    if (!TBC.RESTOFICIO.blank() && !listed(EMP.OFICIO.clip(), TBC.OFICIOSREST.clip())) return false;
    if (TBC.TIPO_SAL.clip() != "P") {
        VLRFIJO = W_HRS * TBC.VLRFIJO;
    } else {
        // A price per period turned into a price per hour.
        const double hours_of_period = TNM.HRS_DIA * TNM.DIAS_P;
        // A period without hours has no price per hour, so the method ends without a base instead
        // of using the quotient.
        if (hours_of_period == 0) {
            divide(TBC.VLRFIJO, hours_of_period, "NVF");
            return false;
        }
        // A price of 240,000 for a period of 15 days of 8 hours is 2,000 an hour, so 10 hours give
        // 20,000.
        VLRFIJO = TBC.VLRFIJO / hours_of_period * W_HRS;
    }
    W_VLR = VLRFIJO;
    if (debugging())
        debug(" Horas " + num(W_HRS) + " VlrFijo " + num(TBC.VLRFIJO) + " Tipo_Sal " +
              TBC.TIPO_SAL.str() + " Valor " + num(W_VLR));
    return true;
}

// Pays a fixed number of hours at an average price once enough hours were paid. The paid hours
// only open the door: they do not enter the amount.
bool Lq090::TP_COML() {
    const double paid_hours = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (paid_hours <= 0) return false;
    read_param(TBC.TOPE, "Tope");
    // Defaults for a missing or non-positive parameter: more than 4 hours must be paid, and 8
    // hours are then valued.
    if (TBC.TOPE <= 0) TBC.TOPE = 4;
    read_param(TBC.HRSLIQ, "HrsLiq");
    if (TBC.HRSLIQ <= 0) TBC.HRSLIQ = 8;
    // The limit itself does not qualify: with 4, exactly 4 hours give nothing.
    if (paid_hours <= TBC.TOPE) return false;
    // CPTOPAGO and CPTOPAGOANT serve here as holders for the groupings of the average's hours and
    // value.
    read_param(TBC.CPTOPAGO, "Agrup_PromHrs");
    read_param(TBC.CPTOPAGOANT, "Agrup_PromVlr");
    if (TBC.CPTOPAGO.blank() || TBC.CPTOPAGOANT.blank() || TBC.AGRUP_CPT_AC.blank()) return false;
    const double average_hours = payroll_base(TBC.CPTOPAGO.clip(), 1);
    const double average_value = payroll_base(TBC.CPTOPAGOANT.str(), 0);
    if (debugging())
        debug(" Horas Pagadas " + num(paid_hours) + " Horas Promedio " + num(average_hours) +
              " Valor Promedio " + num(average_value));
    if (average_hours <= 0 || average_value <= 0) return false;
    // An average value of 800,000 over 80 hours is 10,000 an hour, so the default 8 hours give
    // 80,000.
    W_VLR = average_value / average_hours * TBC.HRSLIQ;
    if (W_VLR <= 0) return false;
    W_HRS = TBC.HRSLIQ;
    return true;
}

// Uses three groupings: one for the value, one for the hours it paid and one for the hours to pay
// now. All three amounts must be positive, which also keeps the divisor from being zero.
bool Lq090::TP_INCE() {
    if (TBC.AGRUP_CPT_AC.blank()) return false;
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.AGRUP_CPT_AH, "Agrup_Cpt_AH");
    if (TBC.AGRUP_CPT_BH.blank() || TBC.AGRUP_CPT_AH.blank()) return false;
    const double value = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (value <= 0) return false;
    const double hours_paid = payroll_base(TBC.AGRUP_CPT_BH.str(), 1);
    if (hours_paid <= 0) return false;
    const double hours_to_pay = payroll_base(TBC.AGRUP_CPT_AH.str(), 1);
    if (hours_to_pay <= 0) return false;
    // A value of 100,000 for 40 hours paid is 2,500 an hour, so 10 hours to pay give 25,000.
    W_VLR = value / hours_paid * hours_to_pay;
    if (debugging())
        debug(" Valor " + num(value) + " Horas Pagadas " + num(hours_paid) + " Horas a Pagar " +
              num(hours_to_pay) + " Base " + num(W_VLR));
    return true;
}

// Returns true whichever way PROP_PH ends; on its early exits W_VLR keeps the value it had on
// entry.
bool Lq090::TP_PH() {
    PROP_PH();
    return true;
}

void Lq090::PROP_PH() {
    read_param(TBC.HRSPROP, "HrsProp");
    // Taken as it stands, without the division by 100 that other base types apply to FACTOR.
    TBC.FACTORD = policy::number("FACTOR");
    // A missing or negative factor becomes 1, which leaves HrsProp unchanged and avoids a division
    // by zero.
    if (TBC.FACTORD <= 0) TBC.FACTORD = 1;
    TBC.HRSPROP = TBC.HRSPROP / TBC.FACTORD;
    if (TBC.HRSPROP <= 0) return;
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    read_param(TBC.AGRUPHRSDED, "AgrupHrsDed");
    // The hours to deduct come from the reported novelties, while the hours they reduce come from
    // this run's grouping.
    W_HRS -= O_BASENV(TBC.AGRUPHRSDED.str(), employee(), 1);
    if (W_HRS <= 0) return;
    // The hours worked prorated to "HrsProp" hours a period.
    const double hours_of_period = TNM.HRS_DIA * TNM.DIAS_P;
    if (hours_of_period == 0) {
        divide(W_HRS, hours_of_period, "PH");
        // Cleared so that hours which were not prorated are not left behind as the result.
        W_HRS = 0;
        return;
    }
    // With HrsProp 90 and a period of 15 days of 8 hours, 60 hours worked become 60 * 90 / 120 =
    // 45 hours paid.
    const double paid_hours = W_HRS * TBC.HRSPROP / hours_of_period;
    W_VLR = paid_hours * GLO.W_SALH_ACT * GLO.TAB_C.buffer.FACTOR;
    W_HRS = paid_hours;
    if (debugging())
        debug(" HrsProp " + num(TBC.HRSPROP) + " Horas Pagadas " + num(paid_hours) + " Valor " +
              num(W_VLR));
}

bool Lq090::TP_DPR() {
    PROP_DPR();
    return true;
}

// Values the grouping's hours at the average price of hours already paid. With 600,000 paid for 60
// hours, 8 hours give 80,000. W_VLR is set only when both hour counts are positive.
void Lq090::PROP_DPR() {
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (W_HRS <= 0) return;
    read_param(TBC.AGRUPHRSPAG, "AgrupHrsPag");
    const double paid_hours = payroll_base(TBC.AGRUPHRSPAG.str(), 1);
    if (paid_hours <= 0) return;
    read_param(TBC.AGRUPVLRPAG, "AgrupVlrPag");
    const double paid_value = payroll_base(TBC.AGRUPVLRPAG.str(), 0);
    W_VLR = paid_value / paid_hours * W_HRS;
    if (debugging())
        debug(" Horas " + num(W_HRS) + " Horas Pagadas " + num(paid_hours) + " Valor Pagado " +
              num(paid_value) + " Base " + num(W_VLR));
}

}  // namespace base_type
