// Hour, advance, cap and percentage base types: hours at the hourly rate of a monthly
// grouping, the advances still to be discounted, the value paid times the days paid, the
// payments above a cap in tax value units, a percentage kept in an employee variable and a
// fixed monthly value prorated by hours.
#include <string>

#include "common/basis.h"
#include "common/params.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

// Computes W_VLR, and for some types W_HRS, from grouping totals that payroll_base and accumulated
// return as values (last argument 0) or hours (1). LIQUIDAR has already loaded the base grouping,
// divisor and percentage into TBC, and common_end applies them when a routine returns true.
// Returning true with a zero W_VLR still adds nothing, because common_end stops there before
// adding hours. Where a payroll-type divisor is zero, divide is called just for its trace line and
// the routine returns false.
bool Lq090::TP_NLC() {
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (TBC.AGRUP_CPT_BH.blank()) return false;
    W_VLR = 0;
    const double monthly = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    W_HRS = payroll_base(TBC.AGRUP_CPT_BH.str(), 1);
    // This second source is asked only when the current payroll gives exactly zero hours; a
    // negative total is kept and stopped by the check below.
    if (W_HRS == 0) W_HRS = O_BASENV(TBC.AGRUP_CPT_BH.str(), employee(), 1);
    read_param(TBC.PAGOMES, "PagoMes");
    // Hours accumulated between F_I and F_F join the current ones, so both are paid at the same
    // hourly rate.
    if (TBC.PAGOMES.clip() == "S")
        W_HRS += accumulated(TBC.AGRUP_CPT_BH.str(), GLO.F_I, GLO.F_F, 1);
    if (debugging())
        debug(" NLC valor mes " + num(monthly) + " horas " + num(W_HRS) + " PagoMes " +
              TBC.PAGOMES.str());
    if (monthly <= 0 || W_HRS <= 0) return false;
    if (TNM.HORS_POR_MES == 0) {
        divide(monthly, 0, "NLC");
        return false;
    }
    // With a monthly value of 2400, 240 hours per month and 12 hours, the rate is 10 and the base
    // 120.
    W_VLR = W_HRS * (monthly / TNM.HORS_POR_MES);
    return true;
}

// Pays the smaller of the current payment and the advances still pending. A blank advances
// grouping or a payment of zero or less ends it with false.
bool Lq090::TP_CANT() {
    W_VLR = 0;
    if (TBC.AGRUP_CPT_AC.blank()) return false;
    read_param(TBC.AGRUP_CPT_AN, "Agrup_Cpt_AN");
    read_param(TBC.AGRUP_CPT_DED, "Agrup_Cpt_DED");
    if (TBC.AGRUP_CPT_AN.blank()) return false;
    const double payment = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (payment <= 0) return false;
    read_param(TBC.F_INIACU, "F_IniAcu");
    // Without a start date the accumulation runs from 1 January of the payroll year.
    if (TBC.F_INIACU.day_number() < 1)
        TBC.F_INIACU = rt::make_date(1, 1, rt::to_long(GLO.ANO.clip()));
    const double current = payroll_base(TBC.AGRUP_CPT_AN.str(), 0);
    const double earlier = accumulated(TBC.AGRUP_CPT_AN.str(), TBC.F_INIACU, GLO.F_F, 0);
    // The deduction grouping is optional; when blank, nothing counts as discounted yet.
    const double discounted = TBC.AGRUP_CPT_DED.blank()
                                  ? 0
                                  : accumulated(TBC.AGRUP_CPT_DED.str(), TBC.F_INIACU, GLO.F_F, 0);
    const double pending = earlier + current - discounted;
    if (debugging())
        debug(" CANT pago " + num(payment) + " anticipos " + num(current) + " anteriores " +
              num(earlier) + " descontados " + num(discounted) + " pendiente " + num(pending));
    // Earlier 300, current 200 and discounted 150 leave 350 pending: a payment of 250 gives 250, a
    // payment of 500 gives 350. With nothing pending W_VLR stays 0.
    if (pending > 0) W_VLR = pending <= payment ? pending : payment;
    return true;
}

bool Lq090::TP_IBCM() {
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    // Under "V" INICIA_PROC_LIQ has already placed the hours in W_HRS_LIQ before LIQUIDAR runs, so
    // they are read from there. They only scale the value; W_HRS is not set from them.
    const double hours =
        up_is(TBC.RESPETARNVN.str(), "V") ? GLO.W_HRS_LIQ : payroll_base(TBC.AGRUP_CPT_BH.str(), 1);
    if (debugging()) debug(" IBCM valor " + num(paid) + " horas " + num(hours));
    if (hours <= 0) return false;
    if (TNM.HRS_DIA == 0) {
        divide(hours, 0, "IBCM");
        return false;
    }
    // 48 hours at 8 a day are 6 days, so a paid value of 100 gives 600.
    W_VLR = paid * (hours / TNM.HRS_DIA);
    return true;
}

bool Lq090::TP_DIFM() {
    // Two implied decimals: 250 means a cap of 2.5 units. Zero or less falls back to 3 units.
    TBC.TOPE = policy::number("Tope") / 100;
    if (TBC.TOPE <= 0) TBC.TOPE = 3;
    TBC.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT", 1, 0));
    // Without a unit value the cap would become zero and the whole payment would count as excess,
    // so the routine stops.
    if (TBC.VLRUVT <= 0) {
        trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.str());
        return false;
    }
    // TOPE changes here from units to money: 3 units of 1000 make 3000, and a payment of 3500
    // leaves a base of 500.
    TBC.TOPE = TBC.TOPE * TBC.VLRUVT;
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    W_VLR = paid > TBC.TOPE ? paid - TBC.TOPE : 0;
    if (debugging()) debug(" DIFM pagado " + num(paid) + " tope " + num(TBC.TOPE));
    return true;
}

bool Lq090::TP_VEMP() {
    read_param(TBC.VAREMPPORC, "VarEmpPorc");
    const double number = rt::to_number(TBC.VAREMPPORC.clip());
    if (number == 0) return false;
    TBC.EMPPORC = LEERVRBTRB(static_cast<std::uint8_t>(rt::to_whole(number) & 0xFF));
    // The mask above keeps only the low eight bits, so 257 would read variable 1. Testing the
    // unmasked number discards what was read for anything outside 1 to 10.
    if (number < 1 || number > 10) TBC.EMPPORC = 0;
    if (TBC.EMPPORC <= 0) return false;
    if (TBC.EMPPORC > 100) TBC.EMPPORC = 100;
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (W_VLR <= 0) return false;
    // EMPPORC is in whole percent, limited to 100: 8 percent of 1000 gives 80.
    W_VLR = W_VLR * TBC.EMPPORC / 100;
    if (W_VLR <= 0) W_VLR = 0;
    if (debugging()) debug(" VEMP porcentaje " + num(TBC.EMPPORC) + " valor " + num(W_VLR));
    return true;
}

bool Lq090::TP_VFP() {
    TBC.VALORFIJO = policy::number("ValorFijo") / 100;
    if (TBC.VALORFIJO <= 0) return false;
    // Keeps the full monthly value, before proration, where run() had put zero; it remains set
    // even when no hours are found.
    GLO.MLQBASE = TBC.VALORFIJO;
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (W_HRS <= 0) {
        W_VLR = 0;
        return true;
    }
    const double period_hours = TNM.DIAS_P * TNM.HRS_DIA;
    if (period_hours == 0) {
        divide(TBC.VALORFIJO, 0, "VFP");
        W_HRS = 0;
        return false;
    }
    // A fixed value of 3000 over 30 days of 8 hours is 12.5 an hour, so 120 hours give 1500. W_HRS
    // keeps the 120 for common_end to add.
    W_VLR = TBC.VALORFIJO / period_hours * W_HRS;
    return true;
}

}  // namespace base_type
