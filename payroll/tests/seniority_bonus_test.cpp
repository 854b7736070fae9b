// The seniority bonus on the demo company's people: the concept's gates, the bonus by the
// bracket's formula, and the anniversary dates moved by the payment mode, the latest absence
// and earlier employments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/seniority.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"

namespace {

rt::Date day_tests_seniority_bonus_test(long y, long m, long d) {
    return rt::make_date(m, d, y);
}

using TestsSeniorityBonusTestSettings = std::vector<std::pair<const char*, const char*>>;

class SeniorityBonusTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9930";
        c.description = "Prima de antigüedad";
        c.pay_policy = "LQ007";
        ASSERT_TRUE(demo::put_concept(c));
        settle(base());
    }
    // The demo's table "PA": 5 % from five years, 10 % from ten; the hourly salary in force
    // over the hours of a fortnight (7 x 15).
    static TestsSeniorityBonusTestSettings base() {
        return {{"TablaAntg", "PA"}, {"Tipo_ctl", "A"}, {"Tipo_Sal", "H"}};
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9930", name, value);
    }
    void settle(const TestsSeniorityBonusTestSettings& settings) {
        for (const auto& [name, value] : settings) variable(name, value);
    }
    // The case's variables blanked and the base ones put back, for the next case.
    void unsettle(const TestsSeniorityBonusTestSettings& settings) {
        for (const auto& s : settings) variable(s.first, "");
        settle(base());
    }
    // The employee in a December fortnight as the route leaves him.
    void ready(const char* employee, const char* prd = "1") {
        period(prd);
        prepare(employee, "9930");
        // The dispatcher's table class of the payroll class: none in the demo.
        GLO.CLASE_ANTG = "";
    }
    double recorded() const { return testkit::recorded_value("9930"); }
    // The bonus the policy posts; -1 when it posts nothing.
    double bonus() {
        LQ007();
        return recorded();
    }
};

// E007 (2,800,000, 13,333.33 an hour, hired 10 January 2021: five years in December 2026)
// leaves on vacation on 14 December; E004 earns an integral salary.
TEST_F(SeniorityBonusTest, TheGatesOfTheConcept) {
    EXPECT_EQ(find_policy("lq007"), &LQ007);
    const double five_percent = 2800000.0 / 210 * 105 * 0.05;  // 70,000
    struct Case {
        const char* situation;
        TestsSeniorityBonusTestSettings settings;
        const char* employee;
        const char* prd;
        double expected;  // -1: nothing posted; -2: some bonus posted
        std::function<void()> adjust = nullptr;
    };
    // Two vacation ranges in the period: a return (state 3), then a leave (2) or another
    // return.
    const auto two_ranges = [](std::uint8_t second) {
        return [second] {
            GLO.GLOQVAC.free();
            for (std::uint8_t state : {std::uint8_t{3}, second}) {
                GloqvacEntry e;
                e.W_VAC = state;
                GLO.GLOQVAC.buffer = e;
                GLO.GLOQVAC.add();
            }
            GLO.W_VAC = 9;
        };
    };
    const Case cases[] = {
        {"no gate", {}, "E007", "2", five_percent},
        {"vacation control, leaving in the period", {{"CtrolVac", "S"}}, "E007", "1", five_percent},
        {"vacation control, back in the period",
         {{"CtrolVac", "S"}},
         "E007",
         "1",
         -1,
         [] { GLO.W_VAC = 3; }},
        {"vacation control, a return and a leave",
         {{"CtrolVac", "S"}},
         "E007",
         "1",
         five_percent,
         two_ranges(2)},
        {"vacation control, two returns", {{"CtrolVac", "S"}}, "E007", "1", -1, two_ranges(3)},
        {"vacation control, no vacation", {{"CtrolVac", "S"}}, "E001", "1", -1},
        {"not paid", {{"Npag", "S"}}, "E007", "1", -1},
        {"no table", {{"TablaAntg", ""}}, "E007", "1", -1},
        {"salary above the cap", {{"TopeSalarial", "2000000"}}, "E007", "1", -1},
        {"salary within the cap", {{"TopeSalarial", "3000000"}}, "E007", "1", five_percent},
        {"paid with the vacation, leaving", {{"Pm2Ps1", "S"}}, "E007", "1", five_percent},
        {"paid with the vacation, none", {{"Pm2Ps1", "S"}}, "E001", "1", -1},
        {"integral salary left out", {}, "E004", "1", -1},
        {"integral salary only, a non-integral one", {{"Pm2Ps3", "I"}}, "E007", "1", -1},
        {"everybody, the integral one too", {{"Pm2Ps3", "T"}}, "E004", "1", -2},
        {"period condition not met", {{"N_Con_Per", "1"}, {"RestVac", "N"}}, "E007", "1", -1},
        {"a table of fewer years", {{"Tipo_ctl", "A"}, {"DiasAno", "200000"}}, "E007", "1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        ready(c.employee, c.prd);
        if (c.adjust) c.adjust();
        if (c.expected == -2)
            EXPECT_GT(bonus(), 0);
        else
            EXPECT_NEAR(bonus(), c.expected, 0.5);
        unsettle(c.settings);
    }
}

TEST_F(SeniorityBonusTest, TheBonusByTheBracketsFormula) {
    ASSERT_TRUE(demo::put_seniority_bracket({"QQ", 5, 10, 10, "D"}));
    const double hourly = 2800000.0 / 210;
    struct Case {
        const char* situation;
        TestsSeniorityBonusTestSettings settings;
        double expected;
    };
    const Case cases[] = {
        // 10 days of 7 hours at the hourly salary, the factor 100 by default.
        {"days", {{"TablaAntg", "QQ"}}, hourly * 7 * 10},
        {"days at an interest factor of 50",
         {{"TablaAntg", "QQ"}, {"FctInt", "50"}},
         hourly * 7 * 10 / 2},
        {"a value", {{"TablaAntg", "QQ"}, {"Tp_Prim", "V"}}, 10},
        // The percentage of a month's hours, or of the commercial month's.
        {"a percentage of the month", {{"TipPorc", "M"}}, hourly * 210 * 0.05},
        {"a percentage of the month without factor", {{"TipPorc", "C"}}, hourly * 210 * 0.05},
        // 10 January 2021 to 15 December 2026 is more than 180 days: a whole factor.
        {"the seniority factor", {{"TipPorc", "A"}}, hourly * 1 * 0.05},
        {"days times the seniority factor",
         {{"TablaAntg", "QQ"}, {"Tp_Prim", "A"}, {"TipPorc", "A"}},
         hourly * 7 * 10},
        {"the minimum wage's hour", {{"Tipo_Sal", "VSY"}}, 1750905.0 / 210 * 105 * 0.05},
        {"no salary", {{"Tipo_Sal", "N"}}, -1},
        {"an unknown formula", {{"Tp_Prim", "Z"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        ready("E007");
        EXPECT_NEAR(bonus(), c.expected, 0.5);
        unsettle(c.settings);
    }
}

TEST_F(SeniorityBonusTest, SeniorityDaysUnderHalfAYearGiveAShareOfTheFactor) {
    ready("E007");
    // 90 calendar days of service to 15 December: 17 September to 15 December.
    EMP.F_ANTIGUEDAD = day_tests_seniority_bonus_test(2026, 9, 17);
    NOM.CALENDARIO = "";
    ASSERT_TRUE(demo::put_seniority_bracket({"PA", 0, 5, 10, "D"}));
    variable("Tp_Prim", "A");
    variable("TipPorc", "A");
    EXPECT_NEAR(bonus(), 2800000.0 / 210 * 7 * 10 * 0.5, 0.5);
}

// The table's start from a date kept in an employee variable ("PorFIngreso" "V"), in both
// written forms; a text that is no date keeps the hire date. The lookup by years from the
// table date ("BusCarTag" "T") shows which start was taken.
TEST_F(SeniorityBonusTest, TheStartDateFromAnEmployeeVariable) {
    const double five_percent = 2800000.0 / 210 * 105 * 0.05;
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        // Sixteen years: the bracket of 15 %.
        {"15/03/2010", five_percent * 3}, {"2010-03-15", five_percent * 3},
        {"15/03", five_percent},  // the hire date of 2021
        {"31/02/2012", five_percent},     {"", five_percent},
    };
    const TestsSeniorityBonusTestSettings start_settings = {
        {"PorFIngreso", "V"}, {"VariableEMV", "FechaAntig"}, {"BusCarTag", "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settle(start_settings);
        if (*c.text != '\0') {
            ASSERT_TRUE(demo::put_employee_variable("E007", "1010000007", "FechaAntig", c.text));
        }
        ready("E007");
        const rt::Date hired = EMP.F_INGRESO;
        EXPECT_NEAR(bonus(), c.expected, 0.5);
        // The hire date is the employee's again after the call.
        EXPECT_EQ(EMP.F_INGRESO, hired);
        unsettle(start_settings);
    }
}

// The anniversary as the debug trace shows it after the payment mode, the latest absence and
// the earlier employments moved it.
TEST_F(SeniorityBonusTest, TheAnniversaryDatesOfTheLookup) {
    struct Case {
        const char* situation;
        TestsSeniorityBonusTestSettings settings;
        rt::Date seniority;
        bool commercial_class;
        bool february;  // the period is the first fortnight of February 2026
        rt::Date anniversary;
    };
    const Case cases[] = {
        {"no mode",
         {},
         day_tests_seniority_bonus_test(2021, 10, 1),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 10, 1)},
        // The 16th of a 31-day month and 15 days a period: the 31st, then the 1st.
        {"one period later, commercial class",
         {{"PagoQSgte", "S"}},
         day_tests_seniority_bonus_test(2021, 10, 16),
         true,
         false,
         day_tests_seniority_bonus_test(2021, 11, 1)},
        {"one period later, calendar class",
         {{"PagoQSgte", "S"}},
         day_tests_seniority_bonus_test(2021, 10, 16),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 10, 31)},
        {"one period earlier",
         {{"PagoQSgte", "A"}},
         day_tests_seniority_bonus_test(2021, 10, 16),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 10, 1)},
        // A February period end: the 20th plus 15 days is past the 28th.
        {"the fortnight mode in February",
         {{"PagoQSgte", "Q"}},
         day_tests_seniority_bonus_test(2021, 1, 20),
         false,
         true,
         day_tests_seniority_bonus_test(2026, 2, 28)},
        // Outside February the anniversary moves one period and past the 31st.
        {"the fortnight mode in December",
         {{"PagoQSgte", "Q"}},
         day_tests_seniority_bonus_test(2021, 10, 16),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 11, 1)},
        // An earlier employment of 1 March 2018 to 28 February 2019 in commercial days:
        // 358 days and the 2 that complete February, 360.
        {"an earlier employment in commercial days",
         {{"VerEMR", "S"}, {"TipCldEMR", "C"}},
         day_tests_seniority_bonus_test(2021, 10, 1),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 10, 1) - 360},
        // The same in calendar days with the retirement day: 365.
        {"an earlier employment in calendar days",
         {{"VerEMR", "S"}},
         day_tests_seniority_bonus_test(2021, 10, 1),
         false,
         false,
         day_tests_seniority_bonus_test(2021, 10, 1) - 365},
    };
    ASSERT_TRUE(demo::put_earlier_employment({"E007", day_tests_seniority_bonus_test(2018, 3, 1),
                                              day_tests_seniority_bonus_test(2019, 2, 28)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        variable("Debug", "1");
        ready("E007");
        EMP.F_ANTIGUEDAD = c.seniority;
        EMP.F_INGRESO = c.seniority;
        NOM.CALENDARIO = c.commercial_class ? "C" : "";
        if (c.february) {
            GLO.F_INICIAL = day_tests_seniority_bonus_test(2026, 2, 1);
            GLO.F_FINAL = day_tests_seniority_bonus_test(2026, 2, 15);
        }
        LQ007();
        EXPECT_TRUE(trace_has(" F_cumpl " + trace_date(c.anniversary) + " FbsqAntg"))
            << trace_date(c.anniversary);
        unsettle(c.settings);
    }
}

// Where the seniority is searched from: the period's start, the month's first period ("M",
// for a concept with a period condition), or the anniversary a year back ("Pm2Ps2" "C").
TEST_F(SeniorityBonusTest, TheDateTheSeniorityIsSearchedFrom) {
    struct Case {
        const char* situation;
        TestsSeniorityBonusTestSettings settings;
        rt::Date from;
    };
    const Case cases[] = {
        {"the period's start", {}, day_tests_seniority_bonus_test(2026, 12, 16)},
        {"the month's first period",
         {{"PagoQSgte", "M"}, {"N_Con_Per", "1"}},
         day_tests_seniority_bonus_test(2026, 12, 1)},
        {"the month without a period condition",
         {{"PagoQSgte", "M"}},
         day_tests_seniority_bonus_test(2026, 12, 16)},
        {"the anniversary a year back",
         {{"Pm2Ps2", "C"}},
         day_tests_seniority_bonus_test(2025, 1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        variable("Debug", "1");
        ready("E007", "2");
        GLO.F_I = day_tests_seniority_bonus_test(2026, 12, 1);
        LQ007();
        EXPECT_TRUE(trace_has(" FbsqAntg " + trace_date(c.from) + " F_Fin")) << trace_date(c.from);
        unsettle(c.settings);
    }
}

TEST_F(SeniorityBonusTest, AnAnniversaryBeforeTheSeniorityIsNotPaidWhateverTheTrace) {
    variable("PagoQSgte", "Q");
    variable("PorFIngreso", "S");
    ready("E007");
    // The anniversary of the hire (20 March) in 2026 comes before the seniority date.
    EMP.F_INGRESO = day_tests_seniority_bonus_test(2020, 3, 20);
    EMP.F_ANTIGUEDAD = day_tests_seniority_bonus_test(2026, 6, 1);
    EXPECT_EQ(bonus(), -1);
    EXPECT_TRUE(trace_has(" NO PAGAR POR LocF_control$ "));
    EXPECT_TRUE(trace_has(" MENOR QUE EMP:F_ANTIGUEDAD "));
}

// The latest absence of the grouping restarts the anniversary on the day after its end.
TEST_F(SeniorityBonusTest, TheLatestAbsenceMovesTheAnniversary) {
    struct Case {
        double hours;
        rt::Date anniversary;
    };
    // 7 hours a day: 20 hours end on the 12th (2.86 days), 4 hours on the 10th itself.
    const Case cases[] = {{20, day_tests_seniority_bonus_test(2026, 11, 13)},
                          {4, day_tests_seniority_bonus_test(2026, 11, 11)},
                          {14, day_tests_seniority_bonus_test(2026, 11, 12)}};
    demo::AbsenceTypeRow t;
    t.code = "LX";
    t.description = "Licencia de prueba";
    t.payment_form = "N";
    t.concept_code = "9931";
    ASSERT_TRUE(demo::put_absence_type(t));
    run_kit::put_grouping_entry("AULX", "9931");
    variable("AusAfecCump", "S");
    variable("Agrup_Cpt_AU", "AULX");
    variable("Debug", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        demo::AbsenceRow a;
        a.employee = "E007";
        a.type = "LX";
        a.number = "1";
        a.first_day = day_tests_seniority_bonus_test(2026, 11, 10);
        a.hours = c.hours;
        ASSERT_TRUE(demo::put_absence(a));
        ready("E007");
        LQ007();
        EXPECT_TRUE(trace_has(" F_cumpl " + trace_date(c.anniversary) + " FbsqAntg"))
            << trace_date(c.anniversary);
    }
}

// The table switch by seniority date: between the two limits the second table, after the
// second no table at all.
TEST_F(SeniorityBonusTest, TheTableSwitchBySeniorityDate) {
    ASSERT_TRUE(demo::put_seniority_bracket({"QQ", 5, 10, 10, "D"}));
    struct Case {
        const char* limit1;
        const char* limit2;
        double expected;
    };
    const std::string hire = rt::num_text(day_tests_seniority_bonus_test(2021, 1, 10).day_number());
    const std::string before =
        rt::num_text(day_tests_seniority_bonus_test(2020, 1, 1).day_number());
    const std::string after = rt::num_text(day_tests_seniority_bonus_test(2022, 1, 1).day_number());
    const double five_percent = 2800000.0 / 210 * 105 * 0.05;
    const Case cases[] = {
        {"", "", five_percent},
        {before.c_str(), after.c_str(), 2800000.0 / 210 * 7 * 10},
        {before.c_str(), hire.c_str(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit1) + " " + c.limit2);
        variable("BusCarTag", "T");
        variable("FechaLim1", c.limit1);
        variable("FechaLim2", c.limit2);
        variable("TablaAntg1", "QQ");
        ready("E007");
        EXPECT_NEAR(bonus(), c.expected, 0.5);
    }
}

// The policy's own period ("TipCalPrm" "F") steers the lookup; the run's dates and table
// class are back after the call.
TEST_F(SeniorityBonusTest, ItsOwnPeriodAndTheRestoredDates) {
    variable("TipCalPrm", "F");
    variable("F_iniCA",
             rt::num_text(day_tests_seniority_bonus_test(2025, 1, 1).day_number()).c_str());
    variable("F_finCA",
             rt::num_text(day_tests_seniority_bonus_test(2025, 1, 15).day_number()).c_str());
    ready("E007");
    const rt::Date from = GLO.F_INICIAL;
    const rt::Date to = GLO.F_FINAL;
    GLO.CLASE_ANTG = "VA";
    // From 1 to 15 January 2025 the seniority is four years: no bracket of 5 %.
    EXPECT_EQ(bonus(), -1);
    EXPECT_EQ(GLO.F_INICIAL, from);
    EXPECT_EQ(GLO.F_FINAL, to);
    EXPECT_EQ(GLO.CLASE_ANTG.str(), "VA");
    // A reported value is posted as reported, without the table.
    ready("E007");
    TabNEntry n;
    n.CONCEPTO = "9930";
    n.VALOR = 5'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    EXPECT_DOUBLE_EQ(bonus(), 5'000);
}

}  // namespace
