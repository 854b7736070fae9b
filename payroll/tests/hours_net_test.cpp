// The hours net of rest days on the demo company's holiday pay on commissions (0102: the
// fortnight's holidays at the commissions' hourly average over the basic salary's hours):
// the holidays net of an absence, the rest-day mode with day 31, reported hours, and the
// controls that pay nothing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "demo/absences.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

class HoursNetTest : public run_kit::PolicyTest {
  protected:
    // The concept for the employee in the fortnight, with the lines the run recorded before
    // it: the basic salary's hours and the period's commissions.
    void ready(const char* employee, const char* month, const char* prd, double commission) {
        period(prd);
        if (std::string(month) != "12") {
            GLO.MES = month;
            ASSERT_TRUE(fetch_current_period());
            GLO.F_INICIAL = CPR.F_INI;
            GLO.F_FINAL = CPR.F_FIN;
        }
        prepare(employee, "0102");
        RUVAK::MOD.FFINTEM = GLO.F_FINAL;
        TBC.REDONDEO = "T";
        GLO.HORAS_DFS = 0;
        for (const auto& [code, hours, value] :
             {std::tuple{"0001", 105.0, 1'600'000.0}, std::tuple{"0101", 0.0, commission}}) {
            testkit::record_line(code, value, hours);
        }
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0102", name, value);
    }
    struct Line {
        double value = -1;
        double hours = 0;
    };
    static Line pay() {
        LQ029();
        Line l;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (e.CONCEPTO.clip() == "0102") l = {e.VALOR, e.HORAS};
        }
        return l;
    }
    static void reported_hours(double hours) {
        TabNEntry n;
        n.CONCEPTO = "0102";
        n.HORAS = hours;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
};

TEST_F(HoursNetTest, TheDispatchTableAnswersThePolicy) {
    EXPECT_EQ(find_policy("lq029"), &LQ029);
}

// Bernardo Ruiz: 630,000 of commissions over 105 hours, 6,000 an hour, for the 7 hours of
// Tuesday 8 December; 735,000 in the second fortnight, 7,000 an hour for Friday 25.
TEST_F(HoursNetTest, TheFortnightsHolidaysAtTheCommissionsHourlyAverage) {
    ready("E002", "12", "1", 630'000);
    Line l = pay();
    EXPECT_DOUBLE_EQ(l.value, 42'000);
    EXPECT_DOUBLE_EQ(l.hours, 7);
    EXPECT_DOUBLE_EQ(GLO.HORAS_DFS, 7);
    ready("E002", "12", "2", 735'000);
    EXPECT_DOUBLE_EQ(pay().value, 49'000);
    // No commission: nothing to pay.
    ready("E002", "12", "1", 0);
    EXPECT_EQ(pay().value, -1);
    // At least the current hourly salary with "Pm2Ps1" "B".
    set("Pm2Ps1", "B");
    ready("E002", "12", "1", 630'000);
    EXPECT_NEAR(pay().value, 7 * GLO.W_SALH_ACT, 0.005);
}

// An absence of a full day on the holiday takes it out.
TEST_F(HoursNetTest, AnAbsenceOnTheHolidayTakesItOut) {
    ASSERT_TRUE(demo::put_absence({"E002", "LNR", "AUS-T-029", make_date(12, 8, 2026), 7}))
        << rt::driver_message();
    ready("E002", "12", "1", 630'000);
    EXPECT_EQ(pay().value, -1);
}

// Rest-day mode over Sundays in 16-31 May 2026: the fortnight's 15 days (16 to 30 May) hold
// Sundays 17 and 24. "Resta31" takes the 31st (a Sunday) out only from reported hours that
// exceed the days taken out: 21 reported hours less 7 pay 14; without reported hours the
// Sundays counted are paid unchanged.
TEST_F(HoursNetTest, TheRestDayModeTakesDay31OutOfReportedHours) {
    set("Pm2Ps2", "D");
    set("Resta31", "s");
    set("Pm2Ps3", "N");
    ready("E002", "05", "2", 525'000);  // 5,000 an hour
    Line l = pay();
    EXPECT_DOUBLE_EQ(l.value, 2 * 7 * 5'000);
    EXPECT_DOUBLE_EQ(l.hours, 14);
    ready("E002", "05", "2", 525'000);
    reported_hours(21);
    l = pay();
    EXPECT_DOUBLE_EQ(l.value, 14 * 5'000);
    EXPECT_DOUBLE_EQ(l.hours, 14);
}

// Rest-day mode over Sundays for Jorge Niño: Sundays 6 and 13, and his unpaid leave of
// Wednesday 9 December (a full day without pay) loses one of them: one day of 7 hours.
TEST_F(HoursNetTest, ADayOfUnpaidLeaveLosesOneSunday) {
    set("Pm2Ps2", "D");
    ready("E010", "12", "1", 630'000);
    Line l = pay();
    EXPECT_DOUBLE_EQ(l.value, 7 * 6'000);
    EXPECT_DOUBLE_EQ(l.hours, 7);
}

// Nothing is paid without reported novelties under "LiqDef" "D", nor to an employee on
// vacation the whole period (not even reported hours).
TEST_F(HoursNetTest, TheControlsThatPayNothing) {
    set("LiqDef", "D");
    ready("E002", "12", "1", 630'000);
    EXPECT_EQ(pay().value, -1);
    set("LiqDef", "");
    set("Pm2Ps3", "S");
    ready("E002", "12", "1", 630'000);
    reported_hours(10);
    GLO.W_VAC = 1;
    EXPECT_EQ(pay().value, -1);
    // The same hours outside a vacation, at the hourly average.
    ready("E002", "12", "1", 630'000);
    reported_hours(10);
    EXPECT_DOUBLE_EQ(pay().value, 60'000);
}

// The absence proration of "Pm2Ps4" "T" divides by the period's working hours: a payroll
// type without hours per day has none, and nothing is paid.
TEST_F(HoursNetTest, TheAbsenceProrationWithoutWorkingHoursPaysNothing) {
    ASSERT_TRUE(demo::put_incapacity(
        {"E002", "EG", "INC-T-029", make_date(12, 6, 2026), make_date(12, 6, 2026)}))
        << rt::driver_message();
    set("Pm2Ps2", "D");
    set("Pm2Ps4", "T");
    set("Agrup_Cpt_AH", "BASI");
    ready("E002", "12", "1", 630'000);
    TNM.HRS_DIA = 0;  // a payroll type without hours
    EXPECT_EQ(pay().value, -1);
    EXPECT_TRUE(trace_has("LQ029 divisor 0 (horas laborables): no pagado EMPLEADO E002"));
    // Without the grouping the rest days are paid unprorated, with the trace line.
    set("Agrup_Cpt_AH", "");
    ready("E002", "12", "1", 630'000);
    EXPECT_GT(pay().value, 0);
    EXPECT_TRUE(trace_has("Falta agrupacion Base Acumulada Horas"));
}

}  // namespace
