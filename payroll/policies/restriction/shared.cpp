// The configurable restriction policy's routines that several options share: hours turned
// into a part of the concept's value, February completed to 30 days, the checks that make a
// concept count as monthly, and the recording of an unpaid deduction as pending.
#include <string>

#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/msp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/policies/restriction/rtgen.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace general_restriction {

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::setting;

std::string num_restriction_shared(double v) {
    return rt::num_text(v);
}
std::string up_restriction_shared(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// The days that complete the February of the date to 30 when the date is its last day.
std::int32_t completion_if_last_day(rt::Date d) {
    // A February date of 28 in a common year gives 2, 29 in a leap year gives 1, and 28 in a leap
    // year gives 0. A month of 31 days would give -1, so both callers test for month 2 first.
    const std::int32_t last = O_LASTDAY(d);
    return rt::day_of(d) == last ? 30 - last : 0;
}

}  // namespace

// Leaves its result in W_VLR_PRO and does not touch W_VLR_LIQ, the period value it starts from.
// Without positive hours it returns early and W_VLR_PRO keeps what it held.
void Rtgen::VALOR_NETO() {
    RT.NETOMES = setting("Rt:NetoMes", 1);
    // A complete instalment takes the whole value whatever the hours, so this test comes before
    // the one on W_HRS.
    if (CUOTACOMPLETA == 1) {
        GLO.W_VLR_PRO = GLO.W_VLR_LIQ;
        if (debugging())
            debug(" VALOR_NETO cuota completa " + num_restriction_shared(GLO.W_VLR_PRO));
        return;
    }
    if (!(GLO.W_HRS > 0)) return;
    const std::string mode = up_restriction_shared(RT.NETOMES);
    const double period_hours = TNM.HRS_DIA * TNM.DIAS_P;
    double divisor = period_hours;
    // With 8 hours a day, 15 days a period and 240 hours a month, 40 hours of a value of 600 give
    // 200 over the period's 120 hours but 100 over the month's 240. Mode "V" chooses the month
    // only while CONDICIONADOR is set, as PRESTAMO_ does for some loans.
    if (mode == "S" || (mode == "V" && CONDICIONADOR != 0)) divisor = TNM.HORS_POR_MES;
    // A payroll type without hours gives 0, with a trace line.
    GLO.W_VLR = GLO.W_HRS * policy::quotient(GLO.W_VLR_LIQ, divisor, "RTGEN VALOR_NETO");
    GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR, 1);
    if (debugging())
        debug(" VALOR_NETO horas " + num_restriction_shared(GLO.W_HRS) + " divisor " +
              num_restriction_shared(divisor) + " Rt:NetoMes " + RT.NETOMES + " valor " +
              num_restriction_shared(GLO.W_VLR_PRO));
}

void Rtgen::FEBRERO() {
    DiasFeb = 0;
    if (rt::month_of(GLO.F_FINAL) != 2 || up_restriction_shared(NOM.CALENDARIO.str()) != "C")
        return;
    const long year = rt::year_of(GLO.F_FINAL);
    const rt::Date last = rt::make_date(2, O_LASTDAY(rt::make_date(2, 1, year)), year);
    // The end of February must lie inside the range and before the return. From 16 February 2023
    // to a return on 5 March it adds 2 days; a return on the 28th itself adds none.
    if (last >= FchIni && last < GLO.F_REG_R)
        DiasFeb = static_cast<std::int32_t>(30 - rt::day_of(last));
    if (debugging()) debug(" FEBRERO dias " + num_restriction_shared(DiasFeb));
}

// Looks at the period's end and needs calendar type "C", where MANEJOFEBRERO looks at the return
// date and needs another type. Both reset SUMDIAFEBRERO, so the last one called decides it, and
// RT.TIPCLD must be loaded beforehand.
void Rtgen::MANEJOFEBREROR() {
    SUMDIAFEBRERO = 0;
    if (rt::month_of(GLO.F_FINAL) != 2 || up_restriction_shared(RT.TIPCLD) != "C") return;
    SUMDIAFEBRERO = completion_if_last_day(GLO.F_FINAL);
    if (debugging()) debug(" MANEJOFEBREROR dias " + num_restriction_shared(SUMDIAFEBRERO));
}

void Rtgen::MANEJOFEBRERO() {
    SUMDIAFEBRERO = 0;
    if (rt::month_of(GLO.F_REG_R) != 2 || up_restriction_shared(RT.TIPCLD) == "C") return;
    SUMDIAFEBRERO = completion_if_last_day(GLO.F_REG_R);
    if (debugging()) debug(" MANEJOFEBRERO dias " + num_restriction_shared(SUMDIAFEBRERO));
}

void Rtgen::CONDICIONADOR_() {
    // O_CONPER is consulted only for a nonzero CONDICIONADOR while Enprd is not yet 1; a result of
    // 0 forces Enprd to 1.
    if (CONDICIONADOR != 0 && Enprd != 1 && O_CONPER(CONDICIONADOR) == 0) Enprd = 1;
    if (debugging())
        debug(" CONDICIONADOR_ " + num_restriction_shared(CONDICIONADOR) + " Enprd " +
              num_restriction_shared(Enprd));
}

// Can only raise CONDICIONADOR to 1; on every other path the earlier value stays. It has to run
// before VALOR_NETO and CONDICIONADOR_ for them to see the change.
void Rtgen::PRESTAMO_() {
    if (up_restriction_shared(GLO.TAB_C.buffer.MOD_PREST.str()) != "S") return;
    RT.REVMSP = setting("Rt:RevMSP", 5);
    const std::string loan = rt::clip(rt::first_chars(GLO.TBW.str(), 12));
    if (rt::clip(RT.REVMSP) != "S" || loan.empty()) return;
    rt::OpenedHere msp(MSP);
    MSP.clear();
    MSP.N_PRESTAMO = loan;
    if (MSP.get(MSP.MSPLLAVE) && MSP.AMORTIZACION == 30) CONDICIONADOR = 1;
    if (debugging())
        debug(" PRESTAMO_ " + loan + " Condicionador " + num_restriction_shared(CONDICIONADOR));
}

// Acts only when both the policy setting and the concept's own DSCT_PEND say "S". W_NVP_EST is set
// before O_GRABMVTO is called and is not put back here afterwards.
void Rtgen::PENDIENTE() {
    if (rt::clip(RT.LIQPEND) != "S" ||
        up_restriction_shared(GLO.TAB_C.buffer.DSCT_PEND.str()) != "S")
        return;
    GLO.W_NVP_EST = "1";
    O_GRABMVTO();
    if (debugging()) debug(" PENDIENTE novedad pendiente " + restriction::concept_code());
}

}  // namespace general_restriction
