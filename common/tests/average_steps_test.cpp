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
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/mgl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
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

constexpr const char* kEmployee = "E100";
constexpr const char* kConcept = "0300";  // a vacation concept paid on the average
constexpr const char* kGrouping = "VARI";

std::string day_number(rt::Date d) {
    return std::to_string(d.day_number());
}

class AverageStepsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ058";
        ASSERT_TRUE(demo::put_payroll_type({"01", "Mensual", 240, 8, 30})) << rt::driver_message();
        LQE.clear();
        VSY.clear();
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(3, 15, 2020);
        for (long m = 1; m <= 12; ++m) month(2026, m);
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    static void reset() {
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QCAD.free();
        GLO.QCPR.free();
    }
    static void month(long year, long m) {
        demo::PeriodRow p;
        p.year = rt::num_text(year);
        p.month = rt::format_number(static_cast<double>(m), "@N02");
        p.period = "1";
        p.first_day = make_date(m, 1, year);
        p.last_day = make_date(m + 1, 0, year);
        p.state = "1";
        p.accounting_month = p.month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kConcept, "No", "No", name, value}))
            << rt::driver_message();
    }
    static void salary(rt::Date from, double amount) {
        demo::SalaryRow r;
        r.employee = kEmployee;
        r.from = from;
        r.salary = amount;
        ASSERT_TRUE(demo::put_salary(r)) << rt::driver_message();
    }
    // The month's accumulation of a concept of the grouping.
    static void earned(const char* concept_code, long m, double value, double hours,
                       const char* grouping = kGrouping, const char* sign = "+",
                       double percent = 100) {
        ASSERT_TRUE(demo::put_grouping({grouping, concept_code, "Promedio", sign, percent}))
            << rt::driver_message();
        demo::AccumulationRow r;
        r.employee = kEmployee;
        r.concept_code = concept_code;
        r.year = "2026";
        r.month = rt::format_number(static_cast<double>(m), "@N02");
        r.period = "1";
        r.value = value;
        r.hours = hours;
        ASSERT_TRUE(demo::put_dated_accumulation(r, make_date(m + 1, 0, 2026)))
            << rt::driver_message();
    }
    // A call whose entry has run: the payroll type's hours, the switches and the factors.
    static Promsal entered(const PrsGroup& prs) {
        Promsal p;
        p.PRS = prs;
        p.INICIAR_VARIABLES();
        EXPECT_TRUE(p.ENTRADA());
        return p;
    }
    bool traced(const std::string& text) const {
        const std::vector<std::string> lines = trace();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    static long messages() {
        MGL.open();
        long n = 0;
        if (MGL.send_sql(std::string("SELECT * FROM MGL WHERE MGL.EMPLEADO = '") + kEmployee +
                         "'")) {
            while (MGL.next()) ++n;
        }
        MGL.close();
        return n;
    }
};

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
        variable("Prs:FiniVac", day_number(make_date(1, 1, 2026)));
        variable("Prs:FfinVac", day_number(make_date(3, 31, 2026)));
        variable("Prs:FiniBVac", day_number(make_date(3, 1, 2026)));
        variable("Prs:FfinBVac", day_number(make_date(3, 31, 2026)));
    }
    // Vacation `id` (replaced when it is there), of the vacation year 2024 + id: the
    // vacations are read in that order.
    static void vacation(std::int32_t id, rt::Date leave, rt::Date back, const char* state,
                         rt::Date second_leave = rt::no_date) {
        demo::VacationRow v;
        v.id = id;
        v.employee = kEmployee;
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
    variable("Prs:FiniVacH", day_number(make_date(6, 1, 2026)));  // no hours there
    variable("Prs:FfinVacH", day_number(make_date(6, 30, 2026)));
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
    variable("Prs:FiniVac", day_number(make_date(3, 1, 2026)));
    variable("Prs:FiniBVac", day_number(make_date(1, 1, 2026)));
    variable("Prs:FfinBVac", day_number(make_date(1, 25, 2026)));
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
        ASSERT_TRUE(demo::put_settlement_header({kEmployee, retired, retired, state, ""}, id));
        demo::SettlementLineRow l;
        l.header = id;
        l.employee = kEmployee;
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

}  // namespace
