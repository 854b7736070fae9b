// The averaging steps of the average salary on a monthly payroll (240 hours a month, 8 a
// day, 30 days a period): the average by salary changes with raises inside the window,
// the vacations inside the window, the legal minimum, and the sums added to the basic
// salary with their control, February days and the settlement lines of an employee hired
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/tests/average_kit.h"
#include "data/globals.h"
#include "data/tables/ecs.h"
#include "data/tables/emp.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/mgl.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using salary_average::Promsal;

using average_kit::kConcept;
constexpr const char* kAverageStepsTestEmployee = average_kit::kEmployee;
using average_kit::kGrouping;

std::string day_number_average_steps_test(rt::Date d) {
    return std::to_string(d.day_number());
}

class AverageStepsTest : public average_kit::AverageTest {
  protected:
    static void salary(rt::Date from, double amount) {
        demo::SalaryRow r;
        r.employee = kAverageStepsTestEmployee;
        r.from = from;
        r.salary = amount;
        ASSERT_TRUE(demo::put_salary(r)) << rt::driver_message();
    }
};

// A call whose entry has run with the payroll type's hours, for the steps that read the
// salary of the period.
Promsal with_salary(Promsal p, double salary) {
    p.SLRBSCPRD = salary;
    p.hslfactor = 1;
    return p;
}

// ---- The average by salary changes ----------------------------------------------------------

// 1,000,000 a month since January, raised to 1,100,000 on 1 May and to 1,300,000 on 1 June;
// each salary weighs the days it was in force inside the window ending on 30 June.
TEST_F(AverageStepsTest, TwoRaisesInsideTheWindowWeighTheirDays) {
    salary(make_date(1, 1, 2026), 1000000);
    salary(make_date(5, 1, 2026), 1100000);
    salary(make_date(6, 1, 2026), 1300000);
    struct Case {
        const char* what;
        const char* calendar;
        std::int32_t days;
        const char* window_variable;
        rt::Date seniority;
        rt::Date end;
        double expected;
    };
    const rt::Date june30 = make_date(6, 30, 2026), old = make_date(3, 15, 2020);
    const Case cases[] = {
        // 2 April to 30 April (29 days), May (31), June (30).
        {"calendar", "K", 90, "", old, june30, (29 * 1.0e6 + 31 * 1.1e6 + 30 * 1.3e6) / 90},
        // 1 April to 1 May, to 1 June, to 1 July: 30 commercial days each.
        {"commercial", "C", 90, "", old, june30, (30 * 1.0e6 + 30 * 1.1e6 + 30 * 1.3e6) / 90},
        // Hired on 16 April: the window starts there (15 + 31 + 30 days).
        {"hired inside", "K", 90, "", make_date(4, 16, 2026), june30,
         (15 * 1.0e6 + 31 * 1.1e6 + 30 * 1.3e6) / 76},
        // "Prs:DiasHSLChg" 30: the window opens on the day of the last raise.
        {"change on the first day", "K", 90, "30", old, june30, 1.3e6},
        // No change inside a window of April: the salary in force.
        {"no change", "K", 30, "", old, make_date(4, 30, 2026), 1.0e6},
    };
    for (const Case& c : cases) {
        variable("Prs:DiasHSLChg", c.window_variable);
        EMP.F_ANTIGUEDAD = c.seniority;
        PrsGroup prs;
        prs.TIPCLD = c.calendar;
        prs.DIASLRPRM = c.days;
        Promsal p = entered(prs);
        p.FFinChgSlr = c.end;
        p.SOLO_CAMBIOS = 1;
        p.PROMHSLCHG();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 1e-6) << c.what;
    }
}

// Run twice in one call (the salary-change check, then the average), the second run
// weighs its own days only.
TEST_F(AverageStepsTest, ASecondRunInTheSameCallStartsItsTotalsAgain) {
    salary(make_date(1, 1, 2026), 1000000);
    salary(make_date(5, 1, 2026), 1100000);
    PrsGroup prs;
    prs.TIPCLD = "C";
    prs.DIASLRPRM = 90;
    Promsal p = entered(prs);
    p.FFinChgSlr = make_date(6, 30, 2026);
    p.PROMHSLCHG();
    const double first = p.SAL_PRO_LIQ;
    p.PROMHSLCHG();
    EXPECT_NEAR(first, (30 * 1.0e6 + 60 * 1.1e6) / 90, 1e-6);
    EXPECT_NEAR(p.SAL_PRO_LIQ, first, 1e-6);
    EXPECT_EQ(p.dias_hsl_chg, 90);
}

TEST_F(AverageStepsTest, AnUnreadSalaryHistoryIsACountedFailureAndLeavesTheAverage) {
    salary(make_date(1, 1, 2026), 1000000);
    PrsGroup prs;
    prs.DIASLRPRM = 90;
    Promsal p = entered(prs);
    ASSERT_TRUE(db().exec("DROP TABLE HSL"));
    p.FFinChgSlr = make_date(6, 30, 2026);
    p.SAL_PRO_LIQ = 777;
    p.PROMHSLCHG();
    EXPECT_EQ(p.SAL_PRO_LIQ, 777);
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_GE(messages(), 1);
    EXPECT_TRUE(traced(" ERROR HSL "));
}

// ---- Vacations inside the averaging window ------------------------------------------------

class VacationWindowTest : public AverageStepsTest {
  protected:
    void SetUp() override {
        AverageStepsTest::SetUp();
        // January to March: 3,000,000 over 720 hours, 4,166.67 an hour.
        for (long m = 1; m <= 3; ++m) earned("0100", m, 1000000, 240);
        variable("Prs:AgrupVac", kGrouping);
        variable("Prs:FiniVac", day_number_average_steps_test(make_date(1, 1, 2026)));
        variable("Prs:FfinVac", day_number_average_steps_test(make_date(3, 31, 2026)));
        variable("Prs:FiniBVac", day_number_average_steps_test(make_date(3, 1, 2026)));
        variable("Prs:FfinBVac", day_number_average_steps_test(make_date(3, 31, 2026)));
    }
    // Vacation `id` (replaced when it is there), of the vacation year 2024 + id: the
    // vacations are read in that order.
    static void vacation(std::int32_t id, rt::Date leave, rt::Date back, const char* state,
                         rt::Date second_leave = rt::no_date) {
        demo::VacationRow v;
        v.id = id;
        v.employee = kAverageStepsTestEmployee;
        v.year = 2024 + id;
        v.sequence = 1;
        v.leave = leave;
        v.back = back;
        v.state = state;
        v.second_leave = second_leave;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
};

// Mode "D": the hours from the later of the leave and the window's start to the return, at
// the grouping's value per hour of the value window.
TEST_F(VacationWindowTest, HoursOfAVacationInsideTheWindowAreValuedAtTheHourOfTheGrouping) {
    variable("Prs:TpVac", "D");
    struct Case {
        const char* what;
        rt::Date leave, back;
        const char* state;
        rt::Date second_leave;
        const char* acu_hrs_dias;
        double hours;
    };
    const Case cases[] = {
        {"inside", make_date(3, 10, 2026), make_date(3, 20, 2026), "3", {}, "", 40},
        {"not closed", make_date(3, 10, 2026), make_date(3, 20, 2026), "2", {}, "", 0},
        {"left before the window", make_date(2, 20, 2026), make_date(3, 20, 2026), "3", {}, "", 0},
        {"second leave inside", make_date(2, 20, 2026), make_date(3, 20, 2026), "3",
         make_date(3, 2, 2026), "S", 40},
        {"back on the start", make_date(3, 10, 2026), make_date(3, 15, 2026), "3", {}, "", 0},
    };
    for (const Case& c : cases) {
        vacation(1, c.leave, c.back, c.state, c.second_leave);
        variable("Prs:AcuHrsDias", c.acu_hrs_dias);
        Promsal p = entered(PrsGroup{});
        p.FCHINI = make_date(3, 15, 2026);
        p.VerVaca();
        EXPECT_DOUBLE_EQ(p.HrsVaca, c.hours) << c.what;
        EXPECT_NEAR(p.VlrVaca, 3000000.0 / 720 * c.hours, 1e-6) << c.what;
    }
    // Two vacations: the later one's hours and value remain.
    vacation(1, make_date(3, 10, 2026), make_date(3, 20, 2026), "3");
    vacation(2, make_date(3, 23, 2026), make_date(3, 26, 2026), "3");
    Promsal p = entered(PrsGroup{});
    p.FCHINI = make_date(3, 15, 2026);
    p.VerVaca();
    EXPECT_DOUBLE_EQ(p.HrsVaca, 24);
}

TEST_F(VacationWindowTest, AGroupingWithoutHoursKeepsTheValueAndSaysSo) {
    variable("Prs:TpVac", "D");
    variable("Prs:FiniVacH",
             day_number_average_steps_test(make_date(6, 1, 2026)));  // no hours there
    variable("Prs:FfinVacH", day_number_average_steps_test(make_date(6, 30, 2026)));
    vacation(1, make_date(3, 10, 2026), make_date(3, 20, 2026), "3");
    Promsal p = entered(PrsGroup{});
    p.FCHINI = make_date(3, 15, 2026);
    p.VerVaca();
    EXPECT_DOUBLE_EQ(p.VlrVaca, 3000000.0 * 40);
    EXPECT_TRUE(
        traced(" Revise las horas de las Vacaciones Prs:FiniVac 01.01.2026 Prs:FfinVac "
               "31.03.2026 Prs:AgrupVac VARI"));
}

// Mode "P": a vacation not yet closed that returns after the projection's end.
TEST_F(VacationWindowTest, AVacationReturningAfterTheProjectionEndStopsIt) {
    variable("Prs:TpVac", "p");
    struct Case {
        rt::Date back;
        const char* state;
        const char* expected;
    };
    const rt::Date end = make_date(3, 31, 2026);
    const Case cases[] = {{end + 1, "2", "X"}, {end, "2", ""}, {end + 1, "3", ""}};
    for (const Case& c : cases) {
        vacation(1, make_date(3, 20, 2026), c.back, c.state);
        Promsal p = entered(PrsGroup{});
        p.F_FIN_w = end;
        p.VerVaca();
        EXPECT_EQ(std::string(p.ESTADOVAC.clip()), c.expected) << c.state;
    }
}

// Mode "S": the vacation value of the first window (hours after its end), of the second
// window and of the months between, each made a monthly base over the average's days.
TEST_F(VacationWindowTest, ASplitYearProratesEachWindowAndTheMonthsBetween) {
    variable("Prs:TpVac", "S");
    // Leave window January; value window March; the months between: February only.
    variable("Prs:FiniVac", day_number_average_steps_test(make_date(3, 1, 2026)));
    variable("Prs:FiniBVac", day_number_average_steps_test(make_date(1, 1, 2026)));
    variable("Prs:FfinBVac", day_number_average_steps_test(make_date(1, 25, 2026)));
    // Back on 30 January: 5 days after the first window, 40 hours.
    vacation(1, make_date(1, 20, 2026), make_date(1, 30, 2026), "2");
    // Inside the second window, back within it: 3 days, 24 hours.
    vacation(2, make_date(3, 10, 2026), make_date(3, 13, 2026), "2");
    Promsal p = entered(PrsGroup{});
    p.DIATTLPRM = 360;
    p.SAL_PRO_LIQ = 100;
    p.VerVaca();
    const double hour = 1000000.0 / 240;  // each window's value per hour
    const double month = 30.0 / 360;      // 240 hours a month over 8 a day
    EXPECT_NEAR(p.BaseVacaJun, hour * 40 * month, 1e-6);
    EXPECT_NEAR(p.BaseVacaDbre, hour * 24 * month, 1e-6);
    EXPECT_EQ(p.finivacotrprd, make_date(2, 1, 2026));
    EXPECT_EQ(p.fFinvacotrprd, make_date(3, 2, 2026));       // 30 February
    EXPECT_NEAR(p.BaseVacaOtrPrd, 2000000.0 * month, 1e-6);  // February and March
    EXPECT_NEAR(p.SAL_PRO_LIQ, 100 + p.BaseVacaJun + p.BaseVacaDbre + p.BaseVacaOtrPrd, 1e-6);
}

// ---- The legal minimum ---------------------------------------------------------------------

TEST_F(AverageStepsTest, TheLegalMinimumComesFromTheYearWhenTheBufferHasNone) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "SALARIOS", 1750905, 1750905, 1750905));
    struct Case {
        const char* what;
        double in_buffer;
        rt::Date end;
        bool found;
        double minimum, buffer_after;
    };
    const Case cases[] = {
        {"in the buffer", 1423500, make_date(6, 30, 2026), true, 1423500, 1423500},
        {"from the year", 0, make_date(6, 30, 2026), true, 1750905, 1750905},
        // No legal minimum for 2027: nothing to raise to, and the shared buffer keeps its
        // 0 rather than a -1 that later caps would multiply.
        {"missing", 0, make_date(1, 31, 2027), false, 0, 0},
    };
    for (const Case& c : cases) {
        VSY.SAL_MIN_LEGA = c.in_buffer;
        PrsGroup prs;
        prs.F_FIN = c.end;
        Promsal p = entered(prs);
        EXPECT_EQ(p.MINIMO_LEGAL(), c.found) << c.what;
        EXPECT_EQ(p.MINIMO, c.minimum) << c.what;
        EXPECT_EQ(VSY.SAL_MIN_LEGA, c.buffer_after) << c.what;
    }
    EXPECT_TRUE(
        traced(" O_PROMSAL Salario minimo legal no encontrado para el año 2027 "
               "Empleado E100 Concepto 0300"));
}

// ---- The sums added to the basic salary ------------------------------------------------------

class BasicSumsTest : public AverageStepsTest {
  protected:
    void SetUp() override {
        AverageStepsTest::SetUp();
        // February to June: 120,000 a month of commissions over 48 hours.
        for (long m = 2; m <= 6; ++m) earned("0150", m, 120000, 48);
    }
    static PrsGroup window(std::int32_t days, const char* calendar = "K") {
        PrsGroup prs;
        prs.AGRUP_CPT_BSV = kGrouping;
        prs.DIASBSV = days;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.TIPCLD = calendar;
        return prs;
    }
};

TEST_F(BasicSumsTest, TheGroupingsSumBecomesAMonthByItsDaysOrItsHours) {
    struct Case {
        const char* what;
        PrsGroup prs;
        const char* hours_grouping;
        const char* control_days;
        rt::Date seniority;
        double added;
        std::int32_t divisor_days;
    };
    PrsGroup blank = window(180);
    blank.AGRUP_CPT_BSV = "";
    PrsGroup no_days = window(0);
    PrsGroup twelve = window(12);
    const rt::Date old = make_date(3, 15, 2020);
    const Case cases[] = {
        // 600,000 over 180 days at 8 hours a day: 6 months.
        {"by days", window(180), "", "", old, 100000, 180},
        // 240 hours of the hours grouping: 1 month, whatever the days.
        {"by hours", window(180), kGrouping, "", old, 600000 / (240.0 / 240), 180},
        {"blank grouping", blank, "", "", old, 0, 0},
        {"no window", no_days, "", "", old, 0, 0},
        // Hired on 1 April: April to June, 360,000 over 91 days.
        {"hired inside", window(180), "", "", make_date(4, 1, 2026), 360000 / (91 * 8 / 240.0), 91},
        // 12 days raised to 30 by "Prs:CtrolBSV": June's 120,000 over one month.
        {"controlled divisor", twelve, "", "S", old, 120000, 30},
    };
    for (const Case& c : cases) {
        variable("Prs:Agrup_Cpt_BsVH", c.hours_grouping);
        variable("Prs:CtrolBSV", c.control_days);
        EMP.F_ANTIGUEDAD = c.seniority;
        Promsal p = entered(c.prs);
        p.SAL_PRO_LIQ = 1000000;
        p.sumabasAgr();
        EXPECT_NEAR(p.SAL_PRO_LIQ - 1000000, c.added, 1e-6) << c.what;
        EXPECT_EQ(p.DIAS_BSV, c.divisor_days) << c.what;
    }
}

TEST_F(BasicSumsTest, TheWindowDefaultsToTheAverageDaysAndLeavesTheWorksheetPieces) {
    variable("Prs:SumaBas_P", "s");
    PrsGroup prs = window(0);
    prs.DIASLRPRM = 180;
    Promsal p = entered(prs);
    p.sumabasAgr();
    EXPECT_EQ(p.PRS.DIASBSV, 180);
    EXPECT_NEAR(p.SAL_PRO_LIQ, 100000, 1e-6);
    EXPECT_NEAR(p.w_divisorbsv, 6, 1e-9);
    EXPECT_EQ(p.AGRUP_BSV.clip(), kGrouping);
    EXPECT_EQ(p.BASE_BSV, 600000);
    EXPECT_EQ(p.f_ini_bsv, make_date(1, 2, 2026));
    EXPECT_EQ(p.f_fin_bsv, make_date(6, 30, 2026));
}

TEST_F(BasicSumsTest, AControlGroupingWithoutMovementAddsNothing) {
    variable("Prs:AgrupBsVCtl", "CTRL");
    variable("Prs:DiasBsVCtl", "60");
    ASSERT_TRUE(demo::put_grouping({"CTRL", "0160", "Control", "+", 100}));
    Promsal p = entered(window(180));
    p.sumabasAgr();
    EXPECT_EQ(p.SAL_PRO_LIQ, 0);
    EXPECT_EQ(p.AGRUP_BSV.clip(), "");
    earned("0160", 6, 5000, 2, "CTRL");
    Promsal moved = entered(window(180));
    moved.sumabasAgr();
    EXPECT_NEAR(moved.SAL_PRO_LIQ, 100000, 1e-6);
}

TEST_F(BasicSumsTest, AMonthEndingOnTheLastDayOfFebruaryCountsThirtyDays) {
    struct Case {
        rt::Date end;
        const char* calendar;
        const char* switch_value;
        std::int32_t days;
    };
    const Case cases[] = {
        {make_date(2, 28, 2023), "C", "", 2}, {make_date(2, 29, 2024), "C", "", 1},
        {make_date(2, 28, 2024), "C", "", 0}, {make_date(2, 28, 2023), "K", "", 0},
        {make_date(3, 31, 2023), "C", "", 0}, {make_date(2, 28, 2023), "C", "n", 0},
    };
    for (const Case& c : cases) {
        variable("Prs:sumdiafebrero", c.switch_value);
        PrsGroup prs;
        prs.TIPCLD = c.calendar;
        Promsal p = entered(prs);
        p.FCHFNL = c.end;
        p.SUMDIAFEBRERO();
        EXPECT_EQ(p.sumdiafebrerol, c.days) << trace_date(c.end) << " " << c.calendar;
    }
}

// An employee hired again on 10 March after a settlement of 5 March: what the settlement
// paid of the grouping comes off the window's sum, with the grouping's sign and share.
TEST_F(BasicSumsTest, SettlementLinesOfAnEmployeeHiredAgainComeOffTheSum) {
    variable("Prs:RevLQE", "S");
    EMP.F_ANTIGUEDAD = make_date(3, 10, 2026);
    ASSERT_TRUE(demo::put_grouping({kGrouping, "0900", "Liquidado", "-", 50}));
    ASSERT_TRUE(demo::put_grouping({kGrouping, "0910", "Liquidado", "+", 100}));
    auto settle = [](rt::Date retired, const char* state, const char* concept_code, double v) {
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_settlement_header(
            {kAverageStepsTestEmployee, retired, retired, state, ""}, id));
        demo::SettlementLineRow l;
        l.header = id;
        l.employee = kAverageStepsTestEmployee;
        l.retired = retired;
        l.concept_code = concept_code;
        l.value = v;
        ASSERT_TRUE(demo::put_settlement_line(l));
    };
    settle(make_date(3, 5, 2026), "2", "0900", 500000);  // -250,000: raises the sum
    settle(make_date(3, 5, 2026), "2", "0910", 100000);
    settle(make_date(3, 6, 2026), "1", "0910", 900000);  // not settled: ignored
    settle(make_date(1, 5, 2026), "2", "0910", 900000);  // before the period of the hiring
    Promsal p = entered(window(180));
    p.sumabasAgr();
    EXPECT_EQ(p.FiNI_LQE, make_date(3, 1, 2026));
    EXPECT_DOUBLE_EQ(p.VALORLQD, -150000);
    // March to June, 480,000, plus the 150,000 the settlement took off.
    EXPECT_DOUBLE_EQ(p.BASE_BSV, 630000);
    // Settled values above the window's sum leave it at 0.
    settle(make_date(3, 5, 2026), "2", "0910", 5000000);
    Promsal q = entered(window(180));
    q.sumabasAgr();
    EXPECT_EQ(q.BASE_BSV, 0);
}

TEST_F(BasicSumsTest, UnreadSettlementLinesAreACountedFailure) {
    variable("Prs:RevLQE", "S");
    EMP.F_ANTIGUEDAD = make_date(3, 10, 2026);
    ASSERT_TRUE(db().exec("DROP TABLE LQD"));
    Promsal p = entered(window(180));
    p.sumabasAgr();
    EXPECT_EQ(p.BASE_BSV, 480000);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(traced(" ERROR LEER WDUM LQE "));
}

// ---- The variable salary from accumulations and its projection ---------------------------

TEST_F(AverageStepsTest, TheVariableSalaryIsTheWindowsSumOverItsDaysMadeAMonth) {
    for (long m = 1; m <= 6; ++m) earned("0150", m, 1000000, 160, kGrouping);
    struct Case {
        const char* what;
        const char* hours_grouping;
        const char* divisor;
        std::int32_t days;
        rt::Date seniority;
        double monthly;
        double divisor_days;
    };
    const rt::Date old = make_date(3, 15, 2020);
    const Case cases[] = {
        // 2 January to 30 June, 6,000,000: 33,333.33 a day, 1,000,000 a month.
        {"by days", "", "", 180, old, 1000000, 180},
        // 960 hours worked: 120 days whatever the window's length.
        {"by hours", kGrouping, "", 180, old, 6000000.0 / 120 * 30, 120},
        // A fixed divisor of 30 days.
        {"fixed divisor", "", "30", 180, old, 6000000.0, 180},
        // Hired on 1 April: the window starts there, 91 days for April to June.
        {"hired inside", "", "", 180, make_date(4, 1, 2026), 3000000.0 / 91 * 30, 91},
    };
    for (const Case& c : cases) {
        variable("Prs:DivisorACU", c.divisor);
        EMP.F_ANTIGUEDAD = c.seniority;
        PrsGroup prs;
        prs.AGRUP_CPT_BA = kGrouping;
        prs.AGRUP_CPT_BH = c.hours_grouping;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.DIASLRPRM = c.days;
        prs.TIPCLD = "K";
        Promsal p = entered(prs);
        p.SALARIO_VARIABLE_ACU();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.monthly, 1e-6) << c.what;
        EXPECT_NEAR(p.DIATTLPRM, c.divisor_days, 1e-9) << c.what;
    }
}

// An employee hired on 1 April averaged over 180 days before the end of June, with 30
// days still to come projected at the salary of the period ("Prs:TipSalProy" "B"): the
// accumulated 3,600,000 of 91 days and 1,200,000 for the 30 projected days make one
// average of 121 days.
TEST_F(AverageStepsTest, TheProjectionCompletesTheAverageOfAnEmployeeHiredInsideTheWindow) {
    for (long m = 4; m <= 6; ++m) earned("0150", m, 1200000, 0, kGrouping);
    variable("Prs:TipSalProy", "B");
    EMP.F_ANTIGUEDAD = make_date(4, 1, 2026);
    PrsGroup prs;
    prs.AGRUP_CPT_BA = kGrouping;
    prs.F_FIN = make_date(6, 30, 2026);
    prs.DIASLRPRM = 180;
    prs.TIPCLD = "K";
    prs.TIPDMENOS = "P";
    prs.TIPPROY = "D";
    prs.DIASPRY = 30;
    Promsal p = with_salary(entered(prs), 1200000);
    p.SALARIO_VARIABLE_ACU();
    EXPECT_NEAR(p.VlrAcuPry, 3600000, 1e-6);
    EXPECT_NEAR(p.DiasPry, 121, 1e-9);
    EXPECT_NEAR(p.SAL_PRO_LIQ, (3600000.0 + 1200000) / 121 * 30, 1e-6);
    // Without the projection the same employee averages the 91 days alone.
    prs.TIPDMENOS = "";
    Promsal q = with_salary(entered(prs), 1200000);
    q.SALARIO_VARIABLE_ACU();
    EXPECT_NEAR(q.SAL_PRO_LIQ, 3600000.0 / 91 * 30, 1e-6);
}

TEST_F(AverageStepsTest, EachCombinationOfTheProjectionByDays) {
    struct Case {
        const char* combination;
        const char* divisor_days;
        double expected;
        double days_after;
    };
    // 9,000,000 accumulated over 150 days (60,000 a day, 1,800,000 a month), 30 days
    // projected at 1,800,000 a month.
    const Case cases[] = {
        {"B", "", 1800000, 150},
        {"A", "", 1800000, 150},
        {"D", "", 1800000 + 1800000.0 / 150 / 8 * 240, 150},
        {"P", "", 1800000, 150},  // only prepares the projected value
        // The projected month (no subsidy given) over the projected days, made a month.
        {"T", "", 1800000 + 1800000, 150},
        {"", "", 1800000 + 1800000, 150},
        // 1,800,000 for 30 days over 150 + 30 days: 60,000 a day, still 1,800,000.
        {"X", "30", 1800000, 180},
        {"X", "", (9000000.0 + 1800000) / 150 * 30, 150},  // the divisor stays 150 days
    };
    for (const Case& c : cases) {
        variable("Prs:TipSalProy", c.combination);
        variable("Prs:DiasDivPry", c.divisor_days);
        PrsGroup prs;
        prs.DIASPRY = 30;
        prs.TIPCLD = "K";
        Promsal p = with_salary(entered(prs), 1800000);
        p.FCHFNL = make_date(6, 30, 2026);
        p.VlrAcuPry = 9000000;
        p.DIATTLPRM = 150;
        p.VLRACU = 1800000;
        p.SAL_PRO_LIQ = 1800000;
        p.Proyecta_DIAS();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 1e-6) << c.combination << c.divisor_days;
        EXPECT_NEAR(p.DIATTLPRM, c.days_after, 1e-9) << c.combination;
    }
}

TEST_F(AverageStepsTest, AVacationStillOpenAfterTheProjectionEndProjectsNothing) {
    variable("Prs:TpVac", "P");
    demo::VacationRow v;
    v.id = 1;
    v.employee = kAverageStepsTestEmployee;
    v.year = 2026;
    v.leave = make_date(6, 20, 2026);
    v.back = make_date(7, 6, 2026);
    v.state = "1";
    ASSERT_TRUE(demo::put_vacation(v));
    PrsGroup prs;
    prs.DIASPRY = 30;
    Promsal p = with_salary(entered(prs), 1800000);
    p.FCHFNL = make_date(6, 30, 2026);
    p.SAL_PRO_LIQ = 1000;
    p.Proyecta_DIAS();
    EXPECT_EQ(p.SAL_PRO_LIQ, 1000);
    EXPECT_EQ(std::string(p.ESTADOVAC.clip()), "X");
}

// Projected by the accumulations of June of an employee hired on 16 June: 15 days.
TEST_F(AverageStepsTest, TheProjectionByAccumulationsCountsFromTheHiring) {
    earned("0150", 6, 600000, 0, kGrouping);
    EMP.F_ANTIGUEDAD = make_date(6, 16, 2026);
    PrsGroup prs;
    prs.AGRUP_CPT_PRY = kGrouping;
    prs.DIASPRY = 30;
    prs.TIPCLD = "K";
    Promsal p = entered(prs);
    p.FCHFNL = make_date(6, 30, 2026);
    p.Proyecta_ACU();
    EXPECT_NEAR(p.DiasDiv, 15, 1e-9);
    EXPECT_NEAR(p.BasePry, 40000, 1e-6);
    EXPECT_NEAR(p.VLRACU, 1200000, 1e-6);
    EXPECT_NEAR(p.SAL_PRO_LIQ, 40000, 1e-6);
}

// ---- The transport subsidy and the caps ------------------------------------------------------

TEST_F(AverageStepsTest, TheTransportSubsidyIsLostAboveItsCapInMinimumWages) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    struct Case {
        const char* what;
        double received, compared;
        const char* factor;
        const char* kind;
        const char* wages;
        std::uint8_t system_variable;
        double subsidy;
    };
    const Case cases[] = {
        {"at the cap", 140000, 2600000, "", "I", "200", 0, 200000},
        {"rounded to the cap", 140000, 2600000.4, "", "I", "200", 0, 200000},
        {"above the cap", 140000, 2600001, "", "I", "200", 0, 0},
        {"half", 140000, 1000000, "50", "I", "200", 0, 100000},
        {"system variable", 140000, 2600001, "", "", "", 1, 0},
        {"no cap", 140000, 9000000, "", "", "", 0, 200000},
        {"none given", 0, 1000000, "", "I", "200", 0, 0},
    };
    for (const Case& c : cases) {
        variable("Prs:FactorSUB", c.factor);
        variable("Prs:Tp_salMin", c.kind);
        variable("Prs:N_salarios_Min", c.wages);
        PrsGroup prs;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.VLRSUB = c.received;
        prs.VAR_TOPSUB = c.system_variable;
        Promsal p = entered(prs);
        VSY.SAL_MIN_LEGA = 1300000;
        VSY.VAR_SYS_01 = 2;
        p.SAL_PRO_LIQ = c.compared;
        p.ComparaSubtope();
        EXPECT_EQ(p.PRS.VLRSUB, c.subsidy) << c.what;
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.compared + c.subsidy, 1e-6) << c.what;
    }
    // No legal subsidy for the year: the line says so and the subsidy stays as given.
    PrsGroup prs;
    prs.F_FIN = make_date(6, 30, 2027);
    prs.VLRSUB = 140000;
    Promsal p = entered(prs);
    p.TOPESUBISIO();
    EXPECT_EQ(p.PRS.VLRSUB, 140000);
    EXPECT_TRUE(traced(
        "Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO YEAR(PRS:F_FIN) 2027"));
}

TEST_F(AverageStepsTest, AnAverageAboveTheCapInMinimumWagesBecomesZero) {
    variable("Prs:MnjTopSal", "S");
    variable("Prs:TopSal", "4");
    const double cases[][2] = {{5300000, 0}, {5200000, 5200000}};
    for (const auto& c : cases) {
        Promsal p = entered(PrsGroup{});
        VSY.SAL_MIN_LEGA = 1300000;
        p.SAL_PRO_LIQ = c[0];
        p.TOPE_MAX();
        EXPECT_EQ(p.TOPESAL, 5200000);
        EXPECT_EQ(p.SAL_PRO_LIQ, c[1]);
    }
}

TEST_F(AverageStepsTest, TheBasicSalaryIsProjectedConceptByConcept) {
    ASSERT_TRUE(demo::put_grouping({"PRYC", "0410", "Proyectado", "+", 100}));
    ASSERT_TRUE(demo::put_grouping({"PRYC", "0420", "Proyectado", "+", 100}));
    ASSERT_TRUE(demo::put_concept_variable({"0410", "No", "No", "Pry:DiasPry", "15"}));
    ASSERT_TRUE(demo::put_concept_variable({"0410", "No", "No", "Pry:diaspryDiv", "30"}));
    ASSERT_TRUE(demo::put_concept_variable(
        {"0410", "No", "No", "Pry:FinSem", day_number_average_steps_test(make_date(6, 29, 2026))}));
    // The second concept's date is before the hiring: nothing.
    ASSERT_TRUE(demo::put_concept_variable({"0420", "No", "No", "Pry:DiasPry", "15"}));
    ASSERT_TRUE(demo::put_concept_variable({"0420", "No", "No", "Pry:diaspryDiv", "30"}));
    ASSERT_TRUE(demo::put_concept_variable(
        {"0420", "No", "No", "Pry:FinSem", day_number_average_steps_test(make_date(4, 1, 2026))}));
    EMP.F_ANTIGUEDAD = make_date(5, 1, 2026);
    PrsGroup prs;
    prs.AGRUP_CPT_PRY = "PRYC";
    prs.TIPCLD = "C";
    Promsal p = with_salary(entered(prs), 1200000);
    p.Proyecta_CPT();
    // 1 May to 29 June: 59 commercial days at 40,000, half of them.
    EXPECT_NEAR(p.SAL_PRO_LIQ, 1200000.0 / 30 * 59 * 15 / 30, 1e-6);
}

// ---- The worksheet row -----------------------------------------------------------------------

// The variable average and the sums onto the basic salary of one call, rounded as the
// procedure leaves it, and its row: the pieces give the figure back.
TEST_F(AverageStepsTest, TheWorksheetRowOfAnAverageGivesItsFigureBack) {
    for (long m = 1; m <= 6; ++m) earned("0150", m, 1000000, 0, kGrouping);
    for (long m = 4; m <= 6; ++m) earned("0160", m, 90000, 0, "BSVG");
    EMP.APELLIDO = "Pérez";
    PrsGroup prs;
    prs.AGRUP_CPT_BA = kGrouping;
    prs.AGRUP_CPT_BSV = "BSVG";
    prs.DIASBSV = 90;
    prs.F_FIN = make_date(6, 30, 2026);
    prs.DIASLRPRM = 180;
    prs.TIPCLD = "K";
    prs.VLRSUB = 0;
    Promsal p = entered(prs);
    p.SALARIO_VARIABLE_ACU();
    p.sumabasAgr();
    p.SALPRO = rt::round_to(p.SAL_PRO_LIQ, 1);
    p.PROMEDIOFIN = p.SALPRO;
    p.TIPO_SALARIO = "PROMEDIO";
    p.CREAR_MEFT();
    p.CREAR_MEFT();  // a second average of the concept in the run updates the row
    rt::OpenedHere open(MEFT);
    ASSERT_TRUE(MEFT.send_sql("SELECT * FROM MEFT WHERE MEFT.TIPO = 'PROM'"));
    ASSERT_TRUE(MEFT.next());
    EXPECT_FALSE(MEFT.next());
    EXPECT_EQ(MEFT.TIPO_RET.clip(), "PERIODICA");
    EXPECT_EQ(MEFT.EMPLEADO.clip(), kAverageStepsTestEmployee);
    EXPECT_EQ(MEFT.CONCEPTO.clip(), kConcept);
    EXPECT_EQ(MEFT.APELLIDO.clip(), "Pérez");
    EXPECT_EQ(MEFT.ANO.clip(), "2026");
    EXPECT_EQ(MEFT.AGRUP_ORD.clip(), kGrouping);
    EXPECT_EQ(MEFT.BASE_ORD, 6000000);
    EXPECT_EQ(MEFT.BASE_BON, 33333);
    EXPECT_EQ(MEFT.AGRUP_HRS.clip(), "BSVG");
    EXPECT_EQ(MEFT.BASE_HRS, 270000);
    EXPECT_EQ(MEFT.BASE_LEG, 90);
    EXPECT_EQ(MEFT.F_LIQ, make_date(4, 2, 2026));
    EXPECT_EQ(MEFT.FINGRVAC, make_date(6, 30, 2026));
    EXPECT_EQ(MEFT.CONVENIO.clip(), "PROMEDIO");
    EXPECT_EQ(MEFT.CPTCONVENIO.clip(), "PROMEDIO A");
    // 6,000,000 over 180 days a month, plus 270,000 over 3 months.
    EXPECT_EQ(MEFT.DEDUCCION, 1090000);
    EXPECT_NEAR(MEFT.BASE_ORD / 180 * 30 + MEFT.BASE_HRS / (MEFT.BASE_LEG * 8 / 240),
                MEFT.DEDUCCION, 0.5);
}

TEST_F(AverageStepsTest, TheRowsKindComesFromTheConceptsPolicies) {
    struct Case {
        const char* period;
        const char* settlement;
        const char* consolidation;
        const char* kind;
    };
    const Case cases[] = {{"", "", "", ""},
                          {"LQ058", "", "", "PERIODICA"},
                          {"LQ058", "LD010", "", "DEFINITIVA"},
                          {"", "", "CS001", "CONSOLIDAD"}};
    for (const Case& c : cases) {
        TBC.POL_PERIOD = c.period;
        TBC.POL_DEF = c.settlement;
        TBC.POL_CONSOL = c.consolidation;
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        Promsal p = entered(PrsGroup{});
        p.CREAR_MEFT();
        rt::OpenedHere open(MEFT);
        ASSERT_TRUE(MEFT.send_sql("SELECT * FROM MEFT"));
        const bool row = MEFT.next();
        EXPECT_EQ(row, std::string(c.kind) != "") << c.kind;
        if (row) {
            EXPECT_EQ(MEFT.TIPO_RET.clip(), c.kind);
        }
    }
}

// ---- Other bases -----------------------------------------------------------------------------

TEST_F(AverageStepsTest, AnotherBaseAndTheConsolidatedBalancesJoinTheMonthlyAverage) {
    for (long m = 1; m <= 12; ++m) {
        if (m <= 6) earned("0180", m, 3650000.0 / 6, 0, "OTRB");
    }
    variable("Prs:PagOtraBase", "S");
    variable("Prs:FfinOtraBase", day_number_average_steps_test(make_date(12, 31, 2026)));
    variable("Prs:AgrupOtraBase", "OTRB");
    variable("Prs:DiasOtraBase", "365");
    PrsGroup prs;
    prs.TIPCLD = "K";
    Promsal p = entered(prs);
    p.SALPRO = 1000000;
    p.PAG_OTRA_BASE();
    EXPECT_NEAR(p.SALPRO, 1000000 + 300000, 1e-6);  // 10,000 a day, 30 days
    // Kind "S" without its end date adds nothing and says so.
    variable("Prs:FfinOtraBase", "");
    Promsal q = entered(prs);
    q.PAG_OTRA_BASE();
    EXPECT_EQ(q.SALPRO, 0);
    EXPECT_TRUE(traced(" Prs:FfinOtraBase No existe"));

    // Two of three concepts with balances on the consolidation date.
    const rt::Date on = make_date(12, 31, 2026);
    for (const char* code : {"0500", "0510", "0520"})
        ASSERT_TRUE(demo::put_grouping({"CONS", code, "Consolidado", "+", 100}));
    rt::OpenedHere ecs(ECS);
    for (const char* code : {"0500", "0510"}) {
        ECS.clear();
        ECS.EMPLEADO = kAverageStepsTestEmployee;
        ECS.CONCEPTO = code;
        ECS.F_CONS = on;
        ECS.VLRSLDACT = 360000;
        ASSERT_TRUE(ECS.add()) << rt::driver_message();
    }
    variable("Prs:Fconsolidado", day_number_average_steps_test(on));
    variable("Prs:Agrupconsolidado", "CONS");
    for (const char* calendar : {"K", "C"}) {
        prs.TIPCLD = calendar;
        Promsal c = entered(prs);
        c.CONSOLIDADO_PRS();
        EXPECT_NEAR(c.SALPRO, 720000.0 / (std::string(calendar) == "C" ? 360 : 365) * 30, 1e-6)
            << calendar;
    }
}

TEST_F(AverageStepsTest, TheIncapacityBaseIsTheMonthBeforeOrTheBasicSalary) {
    struct Case {
        rt::Date start, first, last;
    };
    const Case cases[] = {
        {make_date(3, 15, 2024), make_date(2, 1, 2024), make_date(2, 29, 2024)},
        {make_date(1, 10, 2024), make_date(12, 1, 2023), make_date(12, 30, 2023)},
    };
    for (const Case& c : cases) {
        Promsal p;
        p.mes_anterior(c.start);
        EXPECT_EQ(p.FINI_mes, c.first) << trace_date(c.start);
        EXPECT_EQ(p.FFIN_mes, c.last) << trace_date(c.start);
    }
    // No prorogation: the basic monthly salary.
    Promsal p = entered(PrsGroup{});
    p.SAL_BAS_MES = 1500000;
    p.IBC_MES_ANTERIOR();
    EXPECT_EQ(p.SAL_PRO_LIQ, 1500000);
    EXPECT_TRUE(traced(" nO ENCONTRO PRORROGAS EMPLEADO :E100"));
}

// ---- The month table -------------------------------------------------------------------------

TEST_F(AverageStepsTest, TheMonthTableTakesTheExtralegalPaymentsAndItsBestMonth) {
    ASSERT_TRUE(demo::put_grouping({"EXTR", "0170", "Extralegal", "+", 100}));
    demo::MovementRow m;
    m.employee = kAverageStepsTestEmployee;
    m.concept_code = "0170";
    m.value = 50000;
    ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    variable("Ldf:TomarEXT", "T");
    PrsGroup prs;
    prs.EXT_AGRUP = "EXTR";
    prs.F_FIN = make_date(3, 31, 2026);
    Promsal p = entered(prs);
    p.FCHINI = make_date(1, 1, 2026);
    p.tomarext_();
    p.tomarext_();
    ASSERT_EQ(p.QMESACU.records(), 1u);
    p.QMESACU.get(1);
    EXPECT_EQ(p.QMESACU.buffer.MES, 3);
    EXPECT_EQ(p.QMESACU.buffer.VLR, 100000);
    EXPECT_EQ(p.QMESACU.buffer.DIAS, 31);

    struct Case {
        std::vector<double> months;
        const char* divisor_kind;
        double expected;
    };
    const Case cases[] = {
        {{1000, 3000, 3000}, "", 3000},
        {{1000, 1000}, "", 7000.0 / 70},  // none above the mean: the total over the days
        {{1000, 3000}, "F", 3000},        // a fixed divisor of none: 1
    };
    for (const Case& c : cases) {
        variable("Ldf:UtilizaDivisor", c.divisor_kind);
        Promsal q = entered(PrsGroup{});
        for (std::size_t i = 0; i < c.months.size(); ++i) {
            q.QMESACU.buffer = {static_cast<std::int32_t>(i + 1), c.months[i], 30};
            q.QMESACU.add();
        }
        q.VLRPROMEDIOACU = 7000.0 / 3;
        q.VlrAcut = 7000;
        q.DIATTLPRM = 70;
        q.COMPARAR_MAYOR();
        EXPECT_NEAR(q.SAL_PRO_LIQ, c.expected, 1e-9) << c.months.size() << c.divisor_kind;
    }
}

TEST_F(AverageStepsTest, TheSettlementAverageStartsOnTheLastReturnFromVacation) {
    const char* states[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        demo::VacationRow v;
        v.id = i + 1;
        v.employee = kAverageStepsTestEmployee;
        v.year = 2023 + i;
        v.leave = make_date(1, 20, 2024) + 20 * i;
        v.back = make_date(2, 5, 2024) + 10 * i;  // 5, 15 and 25 February
        v.state = states[i];
        ASSERT_TRUE(demo::put_vacation(v));
    }
    PrsGroup prs;
    prs.TIPCLD = "C";
    Promsal p = entered(prs);
    p.FCHFNL = make_date(6, 30, 2024);
    p.BUSCAR_VAC();
    EXPECT_EQ(p.FCHINI, make_date(2, 25, 2024));
    EXPECT_NEAR(p.DIATTLPRM, 4 * 30 + 30 - 25 + 1, 1e-9);
}

// A prorogation of an incapacity that began on 15 March 2024: the health contribution base
// declared for February 2024 (1,200,000 for 30 days) is the average.
TEST_F(AverageStepsTest, TheIncapacityBaseIsTheHealthBaseOfTheMonthBeforeTheFirstIncapacity) {
    EMP.DOCTO_IDENT = "1010";
    EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
    {
        rt::OpenedHere inc(INC), ine(INE), ser(SER);
        INC.clear();
        INC.INCAPC = "EG";
        ASSERT_TRUE(INC.add()) << rt::driver_message();
        SER.clear();
        SER.SERVICIO = "EPS";
        SER.TIPO = "S";
        ASSERT_TRUE(SER.add()) << rt::driver_message();
        INE.clear();
        INE.EMPLEADO = kAverageStepsTestEmployee;
        INE.N_INCAPC = "1";
        INE.INCAPC = "EG";
        INE.F_INI = make_date(3, 15, 2024);
        INE.FINIR = make_date(3, 15, 2024);
        INE.F_FIN = make_date(4, 13, 2024);
        ASSERT_TRUE(INE.add()) << rt::driver_message();
        INE.clear();
        INE.EMPLEADO = kAverageStepsTestEmployee;
        INE.N_INCAPC = "2";
        INE.INCAPC = "EG";
        INE.TIPO_I = "P";
        INE.F_INI = make_date(4, 14, 2024);
        INE.F_FIN = make_date(5, 13, 2024);
        INE.FECHA_ANT = make_date(3, 15, 2024);
        ASSERT_TRUE(INE.add()) << rt::driver_message();
    }
    ASSERT_TRUE(
        demo::put_affiliation({kAverageStepsTestEmployee, "1010", "EPS01", "PRINCIPAL", "EPS", 1}))
        << rt::driver_message();
    demo::DeclaredMonthRow m;
    m.year = "2024";
    m.month = "02";
    m.entity = "EPS01";
    m.service = "EPS";
    m.employee = kAverageStepsTestEmployee;
    m.document = "1010";
    m.base = 1200000;
    ASSERT_TRUE(demo::put_declared_month(m)) << rt::driver_message();
    Promsal p = entered(PrsGroup{});
    p.SAL_BAS_MES = 1500000;
    p.IBC_MES_ANTERIOR();
    EXPECT_EQ(p.FINI_mes, make_date(2, 1, 2024));
    EXPECT_EQ(p.FFIN_mes, make_date(2, 29, 2024));
    EXPECT_NEAR(p.SAL_PRO_LIQ, 1200000, 1e-6);
}

}  // namespace
