// The day-count allowance's payment by time, on the demo's telephone allowance (0100) with
// the basic salary's hours as the base: the rounding of the base to whole days, the control
// base of each kind, the value in proportion to the hours, the window kinds, the 31st, and
// the vacation days of one day type with the February completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/daycount/lq26a.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

class DaycountTimeTest : public run_kit::PolicyTest {
  protected:
    // The employee in a fortnight of December at 8 hours a day, 15 days, 240 a month, with
    // `hours` of basic salary recorded and `leave` hours of a leave concept.
    void ready(double hours, double leave = 0, const char* prd = "1",
               const char* employee = "E001") {
        period(prd);
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare(employee, "0100");
        TNM.HRS_DIA = 8;
        TNM.DIAS_P = 15;
        TNM.HORS_POR_MES = 240;
        run_kit::put_grouping_entry("THB1", "0001");
        run_kit::put_grouping_entry("TLI1", "0020");
        line("0001", hours);
        if (leave > 0) line("0020", leave);
    }
    static void line(const char* code, double hours) {
        testkit::record_line(code, hours * 10'000, hours);
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    // The allowance of 60,000 a period by time, the caller's value 7 beforehand.
    static Lq26a& allowance(Lq26a& a, const char* control = "N") {
        a.TBC_.AGRUP_CPT_BH = "THB1";
        a.TBC_.VLR_SUB = 60'000;
        a.TBC_.BUSCAPRILIQ = control;
        a.Fact = 1;
        a.TNMHORS_POR_MES = 240;
        a.W_LQ = 7;
        return a;
    }
};

// "RedondeoBase": "S" to the nearest whole day (a half up), "D" up to whole days once the
// remainder passes 0.02 hours (whole days in hours of the factor without "ProporFact"),
// anything else unchanged.
TEST_F(DaycountTimeTest, TheBaseIsRoundedToWholeDays) {
    ready(0);
    struct Case {
        const char* mode;
        const char* factored;
        double fact, hours, rounded;
    } cases[] = {
        {"D", "", 1, 96.02, 96}, {"D", "", 1, 96.03, 104}, {"d", "", 1, 96, 96},
        {"D", "", 0.5, 20, 12},  {"D", "S", 0.5, 20, 20},  {"S", "", 1, 99, 96},
        {"S", "", 1, 99.99, 96}, {"S", "", 1, 100, 104},   {"S", "", 0.5, 6, 8},
        {"", "", 1, 99, 99},     {"X", "", 1, 96.5, 96.5},
    };
    for (const Case& c : cases) {
        set("RedondeoBase", c.mode);
        Lq26a a;
        a.Fact = c.fact;
        a.TBC_.PROPORFACT = c.factored;
        a.W_BASEREDO = c.hours;
        a.REDONDEOBASE();
        EXPECT_NEAR(a.W_BASEREDO, c.rounded, 1e-9)
            << c.mode << " " << c.factored << " " << c.fact << " " << c.hours;
    }
}

// The control base: with "BuscaPriLiq" "N" the control time or the month's hours (times the
// factor with "ProporFact"); otherwise the control time (times the factor without
// "ProporFact"), capping the base except on a first payment; without a control time the
// period's days (or the period variable's) in hours of the factor.
TEST_F(DaycountTimeTest, TheControlBaseOfEachKind) {
    ready(0);
    struct Case {
        const char* what;
        const char* control;
        double time, fact;
        const char* factored;
        const char* first;
        double base_hours, base, capped;
    } cases[] = {
        {"N sin tiempo", "N", 0, 1, "", "", 250, 240, 250},
        {"N sin tiempo, factor", "N", 0, 0.5, "S", "", 250, 120, 250},
        {"N con tiempo", "N", 200, 0.5, "", "", 250, 200, 250},
        {"tiempo, factor", "", 240, 0.5, "", "", 250, 120, 240},
        {"tiempo", "S", 240, 1, "", "", 250, 240, 240},
        {"tiempo, primera", "S", 240, 1, "", "1", 250, 240, 250},
        {"tiempo, menos horas", "S", 240, 1, "", "", 230, 240, 230},
        {"dias del periodo", "", 0, 0.5, "", "", 250, 60, 250},
    };
    for (const Case& c : cases) {
        Lq26a a;
        a.TBC_.BUSCAPRILIQ = c.control;
        a.TBC_.TIEMPOCTL = c.time;
        a.TBC_.PROPORFACT = c.factored;
        a.Fact = c.fact;
        a.TNMHORS_POR_MES = 240;
        a.IND_P_LIQ = c.first;
        a.w_Base_H = c.base_hours;
        a.CONTROTBCTIEMPO();
        EXPECT_DOUBLE_EQ(a.Base, c.base) << c.what;
        EXPECT_DOUBLE_EQ(a.w_Base_H, c.capped) << c.what;
    }
}

// The value in proportion to the hours: the period value times the base over the control
// base; equal bases pay it whole only with "Tiempoigual" "S" (else the caller's value
// stands); without a base grouping nothing; "RestaTemporal" and "GrbHoras".
TEST_F(DaycountTimeTest, TheValueFollowsTheHoursWorked) {
    struct Case {
        const char* what;
        double hours;
        const char* variable;
        const char* value;
        double paid;
    } cases[] = {
        {"mitad", 120, "", "", 30'000},
        {"iguales", 240, "", "", 7},
        {"RestaTemporal", 120, "RestaTemporal", "20", 25'000},
        {"RestaTemporal de mas", 120, "RestaTemporal", "200", 0},
        {"RedondeoBase D", 116, "RedondeoBase", "D", 30'000},
        {"LimitaHrs_Tnm", 300, "LimitaHrs_Tnm", "S", 7},
        {"LimitaHrs_Tnm minuscula", 300, "LimitaHrs_Tnm", "s", 75'000},
    };
    for (const Case& c : cases) {
        ready(c.hours);
        if (*c.variable) set(c.variable, c.value);
        Lq26a a;
        allowance(a).CTL_TIEMPO();
        EXPECT_DOUBLE_EQ(a.W_LQ, c.paid) << c.what;
        if (*c.variable) set(c.variable, "");
    }
    ready(240);
    Lq26a equal;
    allowance(equal).TBC_.TIEMPOIGUAL = "s";
    equal.CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(equal.W_LQ, 60'000);
    ready(120);
    Lq26a none;
    allowance(none).TBC_.AGRUP_CPT_BH = "";
    none.CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(none.W_LQ, 0);
    Lq26a hours;
    allowance(hours).TBC_.GRBHORAS = "S";
    GLO.W_HRS_LIQ = 5;
    hours.CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 120);
}

// "TL": the control time less the leave hours; none left keeps the caller's value.
// "SN": the leave novelties reported in the period join the base.
TEST_F(DaycountTimeTest, LeaveHoursComeOffTheControlTime) {
    set("TiempoTope", "200");
    set("AgrupLicencias", "TLI1");
    struct Case {
        double leave, paid;
    } cases[] = {{50, 45'000}, {0, 7}, {200, 7}, {250, 7}};
    for (const Case& c : cases) {
        ready(120, c.leave);
        Lq26a a;
        allowance(a, "").TBC_.BASE_MES = "TL";
        a.CTL_TIEMPO();
        EXPECT_DOUBLE_EQ(a.W_LQ, c.paid) << c.leave;
    }
}

// The 31st of a 31-day month is taken out of the base unless it is an absence,
// incapacity or vacation day.
TEST_F(DaycountTimeTest, AnOrdinaryThirtyFirstIsTakenOut) {
    set("CtrolDia31", "S");
    ready(128, 0, "2");
    Lq26a a;
    allowance(a).CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(a.W_LQ, 30'000);
    set("CtrolDia31", "");
    ready(128, 0, "2");
    Lq26a b;
    allowance(b).CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(b.W_LQ, 32'000);
}

// Gloria Rojas's vacation, Monday 14 to Monday 21 December (back on the 22nd): seven
// ordinary days and a Sunday; the 31sts are passed over under the commercial calendar.
TEST_F(DaycountTimeTest, TheVacationDaysOfOneDayType) {
    ready(0, 0, "1", "E007");
    struct Case {
        const char* type;
        rt::Date from, to;
        double days;
    } cases[] = {
        {"H", make_date(12, 1, 2026), make_date(12, 31, 2026), 7},
        {"D", make_date(12, 1, 2026), make_date(12, 31, 2026), 1},
        {"H", make_date(12, 16, 2026), make_date(12, 31, 2026), 5},
        {"H", make_date(12, 22, 2026), make_date(12, 31, 2026), 0},
        {"H", make_date(12, 1, 2026), make_date(12, 15, 2026), 2},
    };
    for (const Case& c : cases) {
        Lq26a a;
        a.PTIPDIA = c.type;
        a.f_ini = c.from;
        a.f_fin = c.to;
        a.VAC_ESP();
        EXPECT_DOUBLE_EQ(a.wDiaVac, c.days) << c.type << " " << rt::num_text(c.days);
    }
}

// A vacation over the end of February in a commercial payroll class counts February as 30
// days, once per pass, only with "RestaDiasVacFeb" set and in a February period.
TEST_F(DaycountTimeTest, AVacationOverTheEndOfFebruaryIsCompleted) {
    ready(0);
    NOM.CALENDARIO = "C";
    struct Case {
        const char* rule;
        rt::Date period;
        std::int32_t days;
    } cases[] = {
        {"S", make_date(2, 1, 2025), 2}, {"N", make_date(2, 1, 2025), 0},
        {"", make_date(2, 1, 2025), 0},  {"S", make_date(3, 1, 2025), 0},
        {"S", make_date(2, 1, 2024), 1},
    };
    for (const Case& c : cases) {
        set("RestaDiasVacFeb", c.rule);
        GLO.F_INICIAL = c.period;
        VAC.F_SAL_R = make_date(2, 20, rt::year_of(c.period));
        VAC.F_REG_R = make_date(3, 5, rt::year_of(c.period));
        Lq26a a;
        a.MANEJOFEBREROVAC();
        EXPECT_EQ(a.sumdiasVAC, c.days) << c.rule << " " << rt::year_of(c.period);
        a.MANEJOFEBREROVAC();  // a second record of the same pass
        EXPECT_EQ(a.sumdiasVAC, 0);
    }
}

// "Ctl_min": the minimum control runs first and a 0 stops the payment by time.
TEST_F(DaycountTimeTest, TheMinimumControlComesBeforeTheTime) {
    struct Case {
        const char* control;
        const char* no_wages;
        double paid;
    } cases[] = {{"S", "", 0}, {"S", "N", 30'000}, {"", "", 30'000}};
    for (const Case& c : cases) {
        ready(120);
        set("Ver_tope_Salarios", c.no_wages);
        Lq26a a;
        allowance(a).TBC_.CTL_MIN = c.control;
        a.W_LQ = 0;
        a.TIEMPO();
        EXPECT_DOUBLE_EQ(a.W_LQ, c.paid) << c.control << " " << c.no_wages;
    }
}

// The window kinds pay outside the common tail: "PA" the hours of the base grouping in
// the window before the period (at most "TopeMax") over the hours of a period, a day or a
// month by "TpVlrAux"; "PAA" the worked days of the period at a value per day, per period
// or per month of days.
TEST_F(DaycountTimeTest, TheWindowKindsPayByHoursOrWorkedDays) {
    ready(0);
    set("TopeMax", "");
    Lq26a hours;
    allowance(hours).TBC_.BASE_MES = "PA";
    hours.CTL_TIEMPO();
    // The second fortnight of November, the last period ended before the first of December.
    EXPECT_EQ(hours.FFINACU, make_date(11, 30, 2026));
    EXPECT_EQ(hours.finiacu, make_date(11, 15, 2026));
    ASSERT_GT(hours.w_Base_H, 50);
    EXPECT_DOUBLE_EQ(hours.W_LQ, 60'000 * hours.w_Base_H / (TNM.DIAS_P * TNM.HRS_DIA));
    set("TopeMax", "50");
    set("TpVlrAux", "D");
    Lq26a capped;
    allowance(capped).TBC_.BASE_MES = "PA";
    capped.CTL_TIEMPO();
    EXPECT_DOUBLE_EQ(capped.w_Base_H, 50);
    EXPECT_DOUBLE_EQ(capped.W_LQ, 60'000 * 50 / TNM.HRS_DIA);

    // 1 to 15 December less its two Sundays and the holiday of the 8th: 12 days; a month of
    // days is the month's hours over the hours of a day (the day count leaves the employee's
    // payroll type, 7 hours a day, in TNM).
    struct Case {
        const char* unit;
        double paid;
    } cases[] = {{"", 60'000 * 12}, {"P", 4'000 * 12}, {"M", 60'000 / (240.0 / 7) * 12}};
    for (const Case& c : cases) {
        ready(0);
        set("TpVlrAux", c.unit);
        Lq26a days;
        allowance(days).TBC_.BASE_MES = "PAA";
        days.CTL_TIEMPO();
        EXPECT_DOUBLE_EQ(days.Diahablab, 12) << c.unit;
        EXPECT_DOUBLE_EQ(days.W_LQ, c.paid) << c.unit;
    }

    // A payroll type without days or hours per day pays nothing and says so once, rather
    // than a value that is not a number.
    struct Zero {
        int days_p, hours_day;
    } zeros[] = {{0, 8}, {15, 0}};
    for (const Zero& z : zeros) {
        ready(0);
        set("TopeMax", "");
        set("TpVlrAux", "");
        TNM.DIAS_P = z.days_p;
        TNM.HRS_DIA = z.hours_day;
        const std::size_t before = trace().size();
        Lq26a zero;
        allowance(zero).TBC_.BASE_MES = "PA";
        zero.CTL_TIEMPO();
        EXPECT_EQ(zero.W_LQ, 0) << z.days_p << " " << z.hours_day;
        long traced = 0;
        const std::vector<std::string> lines = trace();
        for (std::size_t i = before; i < lines.size(); ++i) {
            if (lines[i].find("LQ26A CTL_TIEMPO") != std::string::npos &&
                lines[i].find("divisor 0") != std::string::npos &&
                lines[i].find("E001") != std::string::npos &&
                lines[i].find("0100") != std::string::npos)
                ++traced;
        }
        EXPECT_EQ(traced, 1) << z.days_p << " " << z.hours_day;
    }
}

}  // namespace
