// The scaled hours of exported lines: the period's hours shared among the employee's flagged
// lines of the voucher, with the holidays, the hire and retirement dates and the vacations.
#include "legal/export/hours.h"

#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

rt::Date dec(long day) {
    // The arguments of rt::make_date run month, day, year, so dec(8) is 8 December 2026, inside
    // the period that SetUp leaves in CPC.
    return rt::make_date(12, day, 2026);
}

// Every test starts from one employee, E1, and the period 1 to 31 December 2026. The helpers add
// rows through the global table records, each opening its table just for the call, and the
// calculation is then asked for its result over those rows. Since the records are shared, each
// helper clears its record before filling it, so no field survives from an earlier row.
class Hours : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        testkit::query(
            "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES "
            "('0001', 'No', 'No', 'Exp:EnviarHoras', 'C')");
        {
            rt::OpenedHere vsy(VSY);
            VSY.clear();
            VSY.ANO = "2026";
            VSY.CPTO_BAS = "0001";
            ASSERT_TRUE(VSY.add()) << rt::driver_message();
        }
        {
            rt::OpenedHere tnm(TNM);
            TNM.clear();
            TNM.TIPO_NOM = "01";
            TNM.HRS_DIA = 8;
            ASSERT_TRUE(TNM.add()) << rt::driver_message();
        }
        employee(rt::make_date(1, 1, 2020));
        // The period is only set in the CPC record in memory; no row is added, so a test that
        // clears CPC loses its dates.
        CPC.clear();
        CPC.COMPANIA = "01";
        CPC.ANO = "2026";
        CPC.MES = "12";
        CPC.FECHAINI = dec(1);
        CPC.FECHAFIN = dec(31);
    }
    void employee(rt::Date hired, const char* state = "", rt::Date retired = {},
                  rt::Date seniority = {}) {
        // SetUp has already added E1, so a test that calls this again replaces the employee
        // instead of adding a second row for the same key.
        testkit::query("DELETE FROM EMP");
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E1";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_INGRESO = hired;
        // An empty date counts as false: without an explicit seniority date, the hire date stands
        // for both.
        EMP.F_ANTIGUEDAD = seniority ? seniority : hired;
        EMP.ESTADO = state;
        EMP.F_RETIRO = retired;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    void line(double hours, const char* month = "12", const char* side = "DB") {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.EMPLEADO = "E1";
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.COMPROBANTE = "NOM";
        MCN.ANO = "2026";
        MCN.MES = month;
        MCN.TIPO = side;
        MCN.CONCEPTO = "0001";
        MCN.HORAS = hours;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void holiday(rt::Date d) {
        rt::OpenedHere dnh(DNH);
        DNH.clear();
        DNH.CLASE = "01";
        DNH.F_NOHABIL = d;
        DNH.CLASE_DIA = "F";
        DNH.IND_FEST = "S";
        ASSERT_TRUE(DNH.add()) << rt::driver_message();
    }
    void vacation(rt::Date leave, rt::Date back, const char* state = "1") {
        rt::OpenedHere vac(VAC);
        VAC.clear();
        VAC.EMPLEADO = "E1";
        VAC.ANO = 2026;
        VAC.CNS = 1;
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        VAC.ESTADO = state;
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    // The scaled hours of a line of the employee with `hours`.
    double scaled(double hours) {
        // The record is filled but never added, so asking for a result does not change the flagged
        // total. That total comes from the rows stored by line(), and the same hours can be asked
        // for repeatedly.
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.EMPLEADO = "E1";
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.COMPROBANTE = "NOM";
        MCN.HORAS = hours;
        return CALCFACTORHORASEXP(MCN, hours);
    }
};

TEST_F(Hours, FlaggedLinesShareThePeriodsHoursWithItsHolidays) {
    line(100);
    line(60);
    line(40, "12", "CR");  // credits do not count
    const double base100 = scaled(100), base60 = scaled(60);
    // Each share is rounded to 0.01, so their sum can be off by up to 0.01; rounding to a whole
    // number removes that. With a period of 240 hours, the shares would be 150 and 90. Had the
    // credit's 40 hours counted, the total would be 200 and not 160.
    const double period = rt::round_to(base100 + base60, 1);  // the period's hours
    EXPECT_GT(period, 0);
    EXPECT_EQ(base100, rt::round_to(period * 100 / 160, 0.01));
    // What the caller sees afterwards: the period's dates and the basic-salary concept.
    EXPECT_EQ(GLO.F_INICIAL, dec(1));
    EXPECT_EQ(GLO.F_FINAL, dec(31));
    EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0001");
    // The holidays the calendar takes off the working days come back as days of 8 hours.
    holiday(dec(8));
    // Both dates are weekdays, a Tuesday and a Friday, so 16 hours leave the working time and the
    // same 16 return.
    holiday(dec(25));
    EXPECT_EQ(scaled(100), base100);
    EXPECT_EQ(scaled(60), base60);
    // A line of 0 hours: 0.
    EXPECT_EQ(scaled(0), 0);
}

// The vacation runs from the leave date up to, but not including, the return date, while a holiday
// on the seniority date itself still counts.
TEST_F(Hours, HolidaysInsideVacationsAndBeforeSeniorityDoNotCount) {
    struct Case {
        const char* what;
        rt::Date holiday;
        rt::Date leave, back;
        const char* state;
        rt::Date seniority;
        int counted;
    } cases[] = {
        {"an ordinary holiday", dec(8), {}, {}, "1", {}, 1},
        {"on the leave date, inside the vacation", dec(14), dec(14), dec(21), "1", {}, 0},
        {"on the return date", dec(21), dec(14), dec(21), "1", {}, 1},
        {"in a vacation of blank state", dec(16), dec(14), dec(21), "", {}, 1},
        {"before the seniority date", dec(8), {}, {}, "1", dec(10), 0},
        {"on the seniority date", dec(10), {}, {}, "1", dec(10), 1},
    };
    for (const Case& c : cases) {
        // Each case holds a single holiday and at most one vacation, so the expected count can
        // only be 0 or 1.
        testkit::query("DELETE FROM DNH");
        testkit::query("DELETE FROM VAC");
        employee(rt::make_date(1, 1, 2020), "", {},
                 c.seniority ? c.seniority : rt::make_date(1, 1, 2020));
        if (c.leave) vacation(c.leave, c.back, c.state);
        holiday(c.holiday);
        // The function called below receives a class and two dates but no employee, so EMP is
        // opened and positioned on E1 first.
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E1";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EXPECT_EQ(CALCDIASFESTIVOSPORNOMINA("01", dec(1), dec(31)), c.counted) << c.what;
        // Another calendar class has none.
        EXPECT_EQ(CALCDIASFESTIVOSPORNOMINA("02", dec(1), dec(31)), 0) << c.what;
    }
}

TEST_F(Hours, HireAndRetirementDatesBoundThePeriod) {
    line(100);
    // With a single flagged line the share is 100/100, so this is the whole period's hours and the
    // yardstick for every case.
    const double whole = scaled(100);
    struct Case {
        const char* what;
        rt::Date hired;
        const char* state;
        rt::Date retired;
        // Adds 10 flagged hours in November. With them, a hire on 21 November gives the same
        // result as an old hire; without them, it gives more. A hire on 1 November adds nothing
        // either way.
        bool previous_month_hours;
        int compared;  // -1 less than the whole period, 0 the same, 1 more
    } cases[] = {
        {"retired inside the period", rt::make_date(1, 1, 2020), "R", dec(15), false, -1},
        {"hired inside the period", dec(10), "", {}, false, -1},
        {"hired 10 days before, nothing flagged the month before",
         rt::make_date(11, 21, 2026),
         "",
         {},
         false,
         1},
        {"hired 10 days before, hours flagged the month before",
         rt::make_date(11, 21, 2026),
         "",
         {},
         true,
         0},
        {"hired on the period's first day", dec(1), "", {}, false, 0},
        {"hired 30 days before", rt::make_date(11, 1, 2026), "", {}, false, 0},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        line(100);
        // The November hours must stay out of December's total: a share of 100/110 would fall
        // below the whole.
        if (c.previous_month_hours) line(10, "11");
        employee(c.hired, c.state, c.retired);
        const double got = scaled(100);
        if (c.compared < 0) {
            EXPECT_LT(got, whole) << c.what;
        } else if (c.compared == 0) {
            EXPECT_EQ(got, whole) << c.what;
        } else {
            EXPECT_GT(got, whole) << c.what;
        }
    }
}

TEST_F(Hours, TheFlaggedTotalIsTakenAsAWholeNumber) {
    // 0.6 and 0.6 hours are a total of 1: each line takes 0.6 of the period's hours.
    line(100);
    const double period = scaled(100);
    // The 100-hour line has to go first, or it would stay in the total of the two small ones.
    testkit::query("DELETE FROM MCN");
    line(0.6);
    line(0.6);
    EXPECT_EQ(scaled(0.6), rt::round_to(period * 0.6, 0.01));
    // 100.5 and 60 hours: a total of 160, so the two lines take more than the period's hours.
    testkit::query("DELETE FROM MCN");
    // The sum of 160.5 tells cutting off from rounding up, which would give 161.
    line(100.5);
    line(60);
    // The shares add up to 160.5/160 of the period, an excess of 0.5/160. The tolerance covers two
    // roundings of up to 0.005 each, with a little to spare.
    EXPECT_NEAR(scaled(100.5) + scaled(60) - period, period * 0.5 / 160, 0.011);
    // Flagged hours under one: nothing to share.
    testkit::query("DELETE FROM MCN");
    line(0.4);
    // The total of 0.4 becomes 0, which cannot serve as a divisor, so the result expected is 0.
    EXPECT_EQ(scaled(0.4), 0);
}

}  // namespace
