// The configurable restriction policy's options on return from vacation inside the period
// (state 3), for a period the vacation began in (state 4) and for a leave and return inside
// the period (state 5): the days worked paid, the concept paid or not by the fraction of the
// period, or what a grouping already paid taken off.
#include <string>

#include "common/basis.h"
#include "common/conceptvars.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace general_restriction {

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::quotient;
using restriction::setting;
using restriction::setting_number;

std::string num_returning(double v) {
    return rt::num_text(v);
}
// Option texts are trimmed and upper-cased before a comparison, so "s" and "S" choose the same
// case.
std::string up_returning(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// The days of the period worked before the leave (0 for a leave on or before its start).
double days_before_the_leave() {
    // The day of leave itself is not counted: with a period from the 1st and a leave on the 11th
    // this gives 10. The comparison keeps a leave in an earlier period from giving negative days.
    return GLO.F_SAL_R > GLO.F_INICIAL ? static_cast<double>(GLO.F_SAL_R - GLO.F_INICIAL) : 0;
}
// The days from the return to the period end, the return day included.
double days_after_the_return() {
    // A return on the 21st in a period ending on the 30th gives 10 days; a return on the day after
    // the end gives 0.
    return static_cast<double>(GLO.F_FINAL - GLO.F_REG_R + 1);
}
// The 31sts from `from` to `to`, both included.
std::int32_t thirty_firsts(rt::Date from, rt::Date to) {
    std::int32_t n = 0;
    // When `from` is later than `to` the loop does not run and the count is 0.
    for (rt::Date d = from; d <= to; ++d) {
        if (rt::day_of(d) > 30) ++n;
    }
    return n;
}
double whole_part(double v) {
    return static_cast<double>(rt::to_whole(v));
}

}  // namespace

void Rtgen::VERREGRESOCOMPLETO() {
    // The hours are built up with += below and GLO outlives this object, so hours left by an
    // earlier calculation must be cleared first.
    GLO.W_HRS = 0;
    CUOTACOMPLETA = 0;
    if (up_returning(GLO.BAS_PEN_V.str()) == "S") {
        // With BAS_PEN_V at "S" the days worked before the leave are paid too, and the whole-value
        // case is not considered: RT.PM5 stays blank, so the "QX" exit further down cannot apply.
        GLO.W_HRS = days_before_the_leave() * TNM.HRS_DIA;
    } else {
        // State 3 itself reads only "Rt:Pm3", so the option of state 5 has to be fetched here
        // before it is tested.
        RT.PM5 = setting("Rt:Pm5", 6);
        // A vacation that began before the period pays the whole value under "RA" and "QX".
        const std::string pm5 = up_returning(RT.PM5);
        if ((pm5 == "RA" || pm5 == "QX") && GLO.F_SAL_R < GLO.F_INICIAL) CUOTACOMPLETA = 1;
    }
    // The calendar type is settled before MANEJOFEBREROR, and that call must come before the hours
    // are added because they include its SUMDIAFEBRERO.
    if (up_returning(NOM.CALENDARIO.str()) == "C") RT.TIPCLD = "C";
    MANEJOFEBREROR();
    if (CUOTACOMPLETA == 0) {
        // Return on the 21st of a 28-day February: 8 days, and with a SUMDIAFEBRERO of 2 they
        // become 10, or 80 hours at 8 hours a day.
        GLO.W_HRS += (days_after_the_return() + SUMDIAFEBRERO) * TNM.HRS_DIA;
        // For state 3, run() has already loaded the named parameter into this field; the setting
        // is consulted only when that was blank.
        if (rt::clip(RT.QUITADIA31).empty()) RT.QUITADIA31 = setting("Rt:QuitaDia31R", 3);
        if (up_returning(RT.QUITADIA31) == "S") {
            // Return on the 21st in a period ending on the 31st: 11 days were added above, one
            // 31st is found, and 10 days remain paid.
            DIASREST = thirty_firsts(GLO.F_REG_R, GLO.F_FINAL);
            GLO.W_HRS -= DIASREST * TNM.HRS_DIA;
        }
    }
    if (debugging())
        debug(" VERREGRESOCOMPLETO Salida " + trace_date(GLO.F_SAL_R) + " Regreso " +
              trace_date(GLO.F_REG_R) + " Rt:Pm5 " + RT.PM5 + " Cuota completa " +
              num_returning(CUOTACOMPLETA) + " Febrero " + num_returning(SUMDIAFEBRERO) +
              " Dias 31 " + num_returning(DIASREST) + " Horas " + num_returning(GLO.W_HRS));
    // Under "QX" the first of several ranges leaves the whole value to the others.
    if (up_returning(RT.PM5) == "QX" && RUVAK::MOD.W_VAC == 9 && RUVAK::MOD.REGQVAC == 1 &&
        CUOTACOMPLETA == 1) {
        // The function leaves before VALOR_NETO, so W_VLR_LIQ keeps its value; run() still queues
        // an entry, marked 0.
        VERNOV = 0;
        return;
    }
    // VALOR_NETO turns W_HRS into W_VLR_PRO, which then replaces the computed value instead of
    // being added to it.
    VALOR_NETO();
    GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
}

void Rtgen::FRACCIONR() {
    GLO.W_VLR_PRO = 0;
    // Outside this window, which excludes a return on the first day of the period, VERNOV stays 1
    // and the concept is paid as computed.
    if (!(GLO.F_REG_R > GLO.F_INICIAL && GLO.F_REG_R <= GLO.F_FINAL)) return;
    RT.MNJFRACCION = setting("Rt:MnjFraccion", 20);
    // The setting is a percentage: 50 becomes a threshold of 0.5.
    RT.FRACCION = setting_number("Rt:Fraccion") / 100;
    FchIni = GLO.F_REG_R;
    // The part of a period spent on vacation.
    P = quotient(GLO.F_REG_R - GLO.F_INICIAL, TNM.DIAS_P, "RTGEN FRACCIONR");
    // Only the part beyond whole periods is compared with the threshold. A return on the 16th of a
    // period that began on the 1st gives 15 / 30, so PrdEnt is 0 and PrdDec 0.5.
    PrdEnt = whole_part(P);
    PrdDec = P - PrdEnt;
    const std::string rule = up_returning(RT.MNJFRACCION);
    // The concept is paid while the vacation fraction does not exceed the threshold. At 0.5, 15
    // days of 30 are paid and 16 days (0.533) are not. "FRACCION" and "SUPERIORES" leave VERNOV as
    // it was.
    if (rule != "FRACCION" && rule != "SUPERIORES") VERNOV = RT.FRACCION >= PrdDec ? 1 : 0;
    if (debugging())
        debug(" FRACCIONR P " + num_returning(P) + " fraccion " + num_returning(PrdDec) +
              " Rt:MnjFraccion " + RT.MNJFRACCION + " umbral " + num_returning(RT.FRACCION) +
              " VERNOV " + num_returning(VERNOV));
}

void Rtgen::PERIODOSR() {
    GLO.W_VLR_PRO = 0;
    if (!(GLO.F_REG_R > GLO.F_INICIAL)) return;
    // CONDICIONADOR was set by run(), from the concept's condition number or from the
    // association's. The check applies only when the return falls inside the period.
    if (up_returning(RT.CTROLREGCON) == "S" && GLO.F_REG_R <= GLO.F_FINAL &&
        O_CONPER(CONDICIONADOR) == 0) {
        VERNOV = 0;
        if (debugging()) debug(" PERIODOSR periodo sin condicion " + num_returning(CONDICIONADOR));
        return;
    }
    RT.MNJFRACCION = setting("Rt:MnjFraccionR", 20);
    RT.FRACCION = setting_number("Rt:FraccionR") / 100;
    RT.TIPCLD = setting("Rt:TipCld", 1);
    // A blank setting falls back to the first letter of the payroll's calendar, so the "C" test
    // below has a value to work with.
    if (rt::clip(RT.TIPCLD).empty()) RT.TIPCLD = rt::first_chars(NOM.CALENDARIO.str(), 1);
    RT.FRACCDIAS = setting("Rt:FraccDias", 1);
    FchIni = GLO.F_REG_R;
    // P starts as days, takes the February days for calendar "C" only, and becomes periods when
    // divided by DIAS_P.
    P = days_after_the_return();
    MANEJOFEBREROR();
    if (up_returning(RT.TIPCLD) == "C") P += SUMDIAFEBRERO;
    P = quotient(P, TNM.DIAS_P, "RTGEN PERIODOSR");
    PrdEnt = whole_part(P);
    // The worked remainder in hours, or in days with "Rt:FraccDias".
    PrdDec = (P - PrdEnt) * TNM.DIAS_P;
    // The threshold is therefore compared with days or hours, not with a share of the period: half
    // of a 30-day period is 15 days, or 120 hours at 8 hours a day.
    if (up_returning(RT.FRACCDIAS) != "S") PrdDec *= TNM.HRS_DIA;
    const std::string rule = up_returning(RT.MNJFRACCION);
    if (rule == "SUPERIORES") {
        // The condition covers the whole && expression: nothing is paid only when there is no
        // whole period and the remainder is below the threshold. With a threshold of 15 days, 14
        // days give 0, while 15 days or one whole period give 1.
        VERNOV = !(PrdEnt > 0) && RT.FRACCION > PrdDec ? 0 : 1;
    } else if (rule != "FRACCION") {
        // Here the comparison runs the other way: the concept is paid when the remainder is at
        // most the threshold, whatever the number of whole periods.
        VERNOV = RT.FRACCION >= PrdDec ? 1 : 0;
    }
    if (debugging())
        debug(" PERIODOSR P " + num_returning(P) + " periodos " + num_returning(PrdEnt) +
              " resto " + num_returning(PrdDec) + " Rt:MnjFraccionR " + RT.MNJFRACCION +
              " umbral " + num_returning(RT.FRACCION) + " VERNOV " + num_returning(VERNOV));
}

// The window of the state 4 options: a return after the period start, a leave inside it.
static bool leave_inside_the_period() {
    // Both ends of the period count for the leave. The return has no upper limit, so it may fall
    // after the period end.
    return GLO.F_REG_R > GLO.F_INICIAL && GLO.F_SAL_R >= GLO.F_INICIAL &&
           GLO.F_SAL_R <= GLO.F_FINAL;
}

void Rtgen::T_TOTALCJ() {
    GLO.W_VLR_PRO = 0;
    if (!leave_inside_the_period()) return;
    FchIni = GLO.F_SAL_R;
    // The day of leave counts as vacation: a leave on the 21st with the end on the 30th deducts 10
    // days, or 80 hours at 8 hours a day.
    GLO.W_HRS = static_cast<double>(GLO.F_FINAL - GLO.F_SAL_R + 1) * TNM.HRS_DIA;
    VALOR_NETO();
    GLO.W_VLR_LIQ -= GLO.W_VLR_PRO;
    // A deduction larger than the value gives 0, not a negative payment: 100 less 120 pays 0.
    if (!(GLO.W_VLR_LIQ > 0)) GLO.W_VLR_LIQ = 0;
    if (debugging())
        debug(" T_TOTALCJ horas " + num_returning(GLO.W_HRS) + " descuento " +
              num_returning(GLO.W_VLR_PRO) + " valor " + num_returning(GLO.W_VLR_LIQ));
}

void Rtgen::FRACCIONCJ() {
    GLO.W_VLR_PRO = 0;
    if (!leave_inside_the_period()) return;
    RT.MNJFRACCION = setting("Rt:MnjFraccion", 20);
    RT.FRACCION = setting_number("Rt:Fraccion") / 100;
    FchIni = GLO.F_SAL_R;
    // One day is added because the day of leave belongs to the vacation, whereas FRACCIONR stops
    // before the day of return. A leave on the 16th with the end on the 30th gives 15 / 30.
    P = quotient(GLO.F_FINAL - GLO.F_SAL_R + 1, TNM.DIAS_P, "RTGEN FRACCIONCJ");
    PrdEnt = whole_part(P);
    PrdDec = P - PrdEnt;
    const std::string rule = up_returning(RT.MNJFRACCION);
    if (rule == "ENTERAS") {
        // An exact number of periods is not paid: 30 days of 30 leave no fraction and give 0,
        // while 15 of 30 give 1.
        VERNOV = PrdDec > 0 ? 1 : 0;
    } else if (rule != "FRACCION" && rule != "SUPERIORES") {
        VERNOV = RT.FRACCION >= PrdDec ? 1 : 0;
    }
    if (debugging())
        debug(" FRACCIONCJ P " + num_returning(P) + " fraccion " + num_returning(PrdDec) +
              " Rt:MnjFraccion " + RT.MNJFRACCION + " umbral " + num_returning(RT.FRACCION) +
              " VERNOV " + num_returning(VERNOV));
}

void Rtgen::days_before_leave() {
    // There is no window test here; a leave on or before the period start gives 0 hours.
    GLO.W_HRS = days_before_the_leave() * TNM.HRS_DIA;
    VALOR_NETO();
    GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    if (debugging())
        debug(" RTGEN estado 4 P horas " + num_returning(GLO.W_HRS) + " valor " +
              num_returning(GLO.W_VLR_LIQ));
}

void Rtgen::days_around_vacation() {
    GLO.W_HRS = 0;
    // With "S", a leave on the 11th and a return on the 21st in a period from the 1st to the 30th
    // pay 10 + 10 days; otherwise only the last 10. Unlike VERREGRESOCOMPLETO, this option takes
    // no 31sts off.
    if (up_returning(GLO.BAS_PEN_V.str()) == "S") GLO.W_HRS = days_before_the_leave() * TNM.HRS_DIA;
    if (up_returning(NOM.CALENDARIO.str()) == "C") RT.TIPCLD = "C";
    MANEJOFEBREROR();
    GLO.W_HRS += (days_after_the_return() + SUMDIAFEBRERO) * TNM.HRS_DIA;
    VALOR_NETO();
    GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    if (debugging())
        debug(" RTGEN estado 5 P horas " + num_returning(GLO.W_HRS) + " valor " +
              num_returning(GLO.W_VLR_LIQ));
}

void Rtgen::RESTARPAGANT() {
    RT.AGRPAGANT = setting("Rt:AgrPagAnt", 3);
    // Without a grouping there is nothing to take off, and the computed value stands.
    if (rt::clip(RT.AGRPAGANT).empty()) return;
    const std::string loan = rt::clip(rt::first_chars(GLO.TBW.str(), 12));
    GLO.W_VLR_PRO = O_BASEMLQF(RT.AGRPAGANT, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_INICIAL, GLO.F_FINAL, 0, 0,
                               RUVAK::MOD.RT_DEBUG, 0, std::string_view(loan));
    // W_VLR_PRO holds the amount the grouping gave for this employee between the period's two
    // dates: a value of 100 with 30 already paid leaves 70.
    GLO.W_VLR_LIQ -= GLO.W_VLR_PRO;
    if (debugging())
        debug(" RESTARPAGANT Rt:AgrPagAnt " + RT.AGRPAGANT + " pagado " +
              num_returning(GLO.W_VLR_PRO) + " valor " + num_returning(GLO.W_VLR_LIQ));
}

}  // namespace general_restriction
