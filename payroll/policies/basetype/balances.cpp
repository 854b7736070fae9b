// Grouping-balance base types: the base is what the employee is due under the concept's
// grouping (AC) against what was already paid or deducted under a second grouping
// ("CptoPago", CP), in the current payroll, the month or the previous month. None sets
// hours.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// The grouping's reported novelties of the employee for the period: value (0) or
// quantity (1).
double novelties(const std::string& grouping, std::uint8_t quantity) {
    return O_BASENV(grouping, employee(), quantity);
}

// What is due less what was paid, never below 0.
double balance(double due, double paid) {
    return due > paid ? due - paid : 0;
}

}  // namespace

// F_FIN is set first because F_INI is derived from it. With F_I in March 2024 the range is 1 to 29
// February 2024.
void Lq090::previous_month() {
    F_FIN = first_of_month(GLO.F_I) - 1;
    F_INI = first_of_month(F_FIN);
}

// The base is the amount accumulated under CptoPago between the two dates of the concept, not a
// difference. Both dates need a day number of at least 1, otherwise the branch does not apply.
bool Lq090::TP_AF() {
    read_param(TBC.CPTOPAGO, "CptoPago");
    read_param(TBC.F_INIACU, "F_IniAcu");
    read_param(TBC.F_FINACU, "F_FinAcu");
    if (TBC.CPTOPAGO.blank() || TBC.F_INIACU.day_number() < 1 || TBC.F_FINACU.day_number() < 1)
        return false;
    // The current grouping only gates the branch.
    if (payroll_base(TBC.AGRUP_CPT_AC.str(), 0) <= 0) return false;
    const double paid = accumulated(TBC.CPTOPAGO.clip(), TBC.F_INIACU, TBC.F_FINACU, 0);
    if (debugging())
        debug(" AF CptoPago " + TBC.CPTOPAGO.clip() + " desde " + trace_date(TBC.F_INIACU) +
              " hasta " + trace_date(TBC.F_FINACU) + " acumulado " + num(paid));
    if (paid <= 0) return false;
    W_VLR = paid;
    return true;
}

// Sets the reported novelty against what was paid in the previous month. A novelty already covered
// gives 0 and still returns true.
bool Lq090::TP_MAN() {
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    previous_month();
    W_VLR = novelties(TBC.AGRUP_CPT_AC.str(), 0);
    const double paid = accumulated(TBC.CPTOPAGO.clip(), F_INI, F_FIN, 0);
    if (debugging())
        debug(" MAN novedad " + num(W_VLR) + " pagado " + num(paid) + " del " + trace_date(F_INI) +
              " al " + trace_date(F_FIN));
    W_VLR = balance(W_VLR, paid);
    return true;
}

// Applies only when the novelty exceeds a full month's salary; an equal amount is refused. The
// salary here is the hourly one times the month's hours, without the working-time factor.
bool Lq090::TP_APA() {
    W_VLR = novelties(TBC.AGRUP_CPT_AC.str(), 0);
    if (W_VLR <= 0) return false;
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    SLRMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (W_VLR <= SLRMES) {
        W_VLR = 0;
        return false;
    }
    read_param(TBC.TP_FECHA, "Tp_Fecha");
    if (up_is(TBC.TP_FECHA.str(), "A")) {
        F_INI = GLO.F_I;
        F_FIN = GLO.F_F;
    } else {
        // The last period's days of the previous month.
        F_FIN = first_of_month(GLO.F_I) - 1;
        // The range counts both ends, hence the + 1: with 15 period days and F_I in March 2023 it
        // runs from 14 to 28 February.
        F_INI = F_FIN - static_cast<std::int32_t>(TNM.DIAS_P) + 1;
    }
    const double paid = accumulated(TBC.CPTOPAGO.clip(), F_INI, F_FIN, 0);
    if (debugging())
        debug(" APA novedad " + num(W_VLR) + " salario mes " + num(SLRMES) + " pagado " +
              num(paid));
    W_VLR = balance(W_VLR, paid);
    return true;
}

// The same grouping is read twice, as reported and as settled in this payroll. The result keeps
// its sign, so a deduction larger than the report gives a negative base.
bool Lq090::TP_NL() {
    const double reported = novelties(TBC.AGRUP_CPT_AC.str(), 0);
    const double deducted = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    W_VLR = reported - deducted;
    if (debugging()) debug(" NL novedad " + num(reported) + " descontado " + num(deducted));
    return true;
}

// Here a novelty already covered returns false, whereas TP_MAN and TP_APA return true with 0.
bool Lq090::TP_DA() {
    W_VLR = novelties(TBC.AGRUP_CPT_AC.str(), 0);
    if (W_VLR <= 0) return false;
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    const double paid = payroll_base(TBC.CPTOPAGO.clip(), 0);
    if (debugging()) debug(" DA novedad " + num(W_VLR) + " pagado " + num(paid));
    if (W_VLR <= paid) {
        W_VLR = 0;
        return false;
    }
    W_VLR -= paid;
    return true;
}

// Both sides come from the current payroll. Once the concept's grouping has a positive base and
// CptoPago is named, the result is true, even when the remainder is cut to 0.
bool Lq090::TP_NE() {
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (W_VLR <= 0) return false;
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    W_VLR -= payroll_base(TBC.CPTOPAGO.clip(), 0);
    if (W_VLR <= 0) W_VLR = 0;
    return true;
}

// Tops the month up to a fixed value with two implied decimals: 5000000 means 50000, and with
// 20000 already accumulated the base is 30000.
bool Lq090::TP_VF() {
    TBC.VALORFIJO = policy::number("ValorFijo") / 100;
    if (TBC.VALORFIJO <= 0) return false;
    const double month = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_I, GLO.F_F, 0);
    if (debugging())
        debug(" VF valor fijo " + num(TBC.VALORFIJO) + " acumulado del mes " + num(month));
    W_VLR = balance(TBC.VALORFIJO, month);
    return true;
}

// Here the fixed value is a price per reported unit: 3 units at 1000 with 500 already discounted
// leave 2500.
bool Lq090::TP_VFN() {
    TBC.VALORFIJO = policy::number("ValorFijo") / 100;
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.VALORFIJO <= 0 || TBC.CPTOPAGO.blank()) return false;
    const double quantity = novelties(TBC.AGRUP_CPT_AC.str(), 1);
    const double discounted = payroll_base(TBC.CPTOPAGO.clip(), 0);
    W_VLR = balance(quantity * TBC.VALORFIJO, discounted);
    if (debugging()) debug(" VFN cantidad " + num(quantity) + " descontado " + num(discounted));
    return true;
}

// A reported 5 on a CptoPago base of 200000 gives 10000.
bool Lq090::TP_PD() {
    // The reported value is a percentage.
    const double percentage = novelties(TBC.AGRUP_CPT_AC.str(), 0);
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    const double base = payroll_base(TBC.CPTOPAGO.clip(), 0);
    if (base <= 0) return false;
    W_VLR = base * percentage / 100;
    return true;
}

// Turns the sign, so a net of -5000 is posted as 5000. Concept and type are written straight into
// the shared entry without the blank test of change_concept. A net of 0 or more keeps its own
// concept.
bool Lq090::TP_NET() {
    W_VLR = GLO.W_T_DEV;
    if (W_VLR < 0) {
        // A negative net is paid under the other concept.
        read_param(TBC.OTROCPT, "OtroCpt");
        read_param(TBC.TIPOCPT, "TipoCpt");
        W_VLR = -W_VLR;
        GLO.TAB_C.buffer.CONCEPTO = TBC.OTROCPT.str();
        GLO.TAB_C.buffer.TIPO = TBC.TIPOCPT.str();
    }
    return true;
}

// Brings the month up to 8 % of the legal minimum wage for the days worked in it, less what
// CptoPago already deducted. A minimum wage of 1200000 gives 96000 for 30 days and 48000 for 15.
// The base is whatever part of that the earnings do not reach.
bool Lq090::TP_SEG() {
    const double earned = GLO.W_T_DEV + accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_I, GLO.F_F, 0);
    double days = static_cast<double>(GLO.F_F - GLO.F_I + 1);
    // Someone whose seniority starts within the month counts from that date, both ends included:
    // from the 16th to the 30th is 15 days.
    if (EMP.F_ANTIGUEDAD >= GLO.F_I && EMP.F_ANTIGUEDAD <= GLO.F_F)
        days = static_cast<double>(GLO.F_F - EMP.F_ANTIGUEDAD + 1);
    if (days <= 0) days = TNM.DIAS_P;
    double minimum = VSY.SAL_MIN_LEGA / 30 * days * 0.08;
    read_param(TBC.CPTOPAGO, "CptoPago");
    const double deducted = accumulated(TBC.CPTOPAGO.clip(), GLO.F_I, GLO.F_F, 0);
    if (deducted > 0) minimum -= deducted;
    if (debugging())
        debug(" SEG devengado " + num(earned) + " dias " + num(days) + " minimo " + num(minimum) +
              " descontado " + num(deducted));
    W_VLR = balance(minimum, earned);
    return true;
}

}  // namespace base_type
