// The base-type policy's bases from the payroll's accumulations and the settlement's lines
// on Hugo Mejía's (E008) demo header: a concept of its own (0991, grouping "GN") with 100
// in October's second fortnight and 200 in November's; the settlement's lines are the
// pending salary's line of 1,000,000 (grouping "GL").
#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/vld.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

// Runs the base-type routines on known payroll rows and compares the base left in w_vlr and the
// ERROR flag. GN has payroll rows but no settlement line, while GL has the line of 1,000,000 that
// prepare adds, so an expected amount shows which source a routine read. prepare has to run before
// the routine, because it rewrites the settings and lines and positions the buffers.
class BaseTypeAccumulatedTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Otro concepto"}));
        GLO.QCAD.free();
        for (const auto& [month, period, value] :
             {std::tuple{"10", "2", 100.0}, std::tuple{"11", "2", 200.0}}) {
            demo::AccumulationRow a;
            a.employee = "E008";
            a.concept_code = "0991";
            a.year = "2026";
            a.month = month;
            a.period = period;
            a.value = value;
            a.hours_per_day = 7;
            // Period 2 starts on the 16th and ends on day 0 of the following month, which stands
            // for the last day of this one: m = 10 gives 16 to 31 October.
            const long m = std::stol(month);
            a.start_date = make_date(m, period[0] == '1' ? 1 : 16, 2026);
            a.end_date = period[0] == '1' ? make_date(m, 15, 2026) : make_date(m + 1, 0, 2026);
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
    }
    // Cases are filled by position: one that changes a late field such as seniority must write out
    // those before it, and a new field belongs at the end.
    struct Case {
        const char* what;
        Settings settings;
        double value;   // the base left
        int error = 0;  // the concept ends without a line
        // 20 November, not prepare's default of 11 December, so November is the retirement month
        // unless a case says otherwise.
        rt::Date retired = make_date(11, 20, 2026);
        const char* day_worked = "N";
        rt::Date seniority = make_date(1, 1, 2020);
    };
    // The day-worked flag and the seniority date go straight into the buffers for each case, so
    // none inherits them from the case before. When an error is expected, the case's value is not
    // compared.
    void check(void (*routine)(basetype::Ldf90&), const Case& c) {
        SCOPED_TRACE(c.what);
        prepare(c.settings, c.retired);
        VLD.F_RET_INCL = c.day_worked;
        EMP.F_ANTIGUEDAD = c.seniority;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GN";
        routine(p);
        EXPECT_EQ(p.ERROR, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
        }
    }
};

// GN has no settlement line, so 200 is November's payroll row alone. The last two cases share the
// date of 1 November and differ only in the flag: N keeps November's 200, S moves the base to
// October's 100.
TEST_F(BaseTypeAccumulatedTest, TheLinesAndTheRetirementMonth) {
    const Case cases[] = {
        {"November's payroll", {}, 200},
        {"the retirement day not worked, on 1 November", {}, 200, 0, make_date(11, 1, 2026)},
        {"the retirement day worked: October", {}, 100, 0, make_date(11, 1, 2026), "S"},
    };
    for (const Case& c : cases) check(basetype::TPBASELA, c);
}

// The factor counts in millionths: 500000 turns 100 + 200 into 150. A second grouping joins the
// base before the factor, (300 + 1,000,000) × 0.5 = 500,150, while payments come off after it, 300
// × 0.5 - 300 = -150, and the base may go negative. Seniority from 1 November drops October's row.
TEST_F(BaseTypeAccumulatedTest, ThePayrollSinceTheSeniorityDateTimesAFactor) {
    const Case cases[] = {
        {"a half", {{"Ldf:Factor", "500000"}}, 150},
        {"a scaled factor", {{"Ldf:Factor", "83333"}}, 300 * 0.083333},
        {"with a second grouping's lines",
         {{"Ldf:Factor", "500000"}, {"Ldf:Agrup_Cpt_DE", "GL"}},
         (300 + 1000000) * 0.5},
        {"less the payments", {{"Ldf:Factor", "500000"}, {"Ldf:CptoPago", "GN"}}, -150},
        {"since November",
         {{"Ldf:Factor", "1000000"}},
         200,
         0,
         make_date(11, 20, 2026),
         "N",
         make_date(11, 1, 2026)},
    };
    for (const Case& c : cases) check(basetype::TPBASEVP, c);
    // This value lives outside the local Ldf90 and is what the last case left, so the case since
    // November has to stay last; the first one has a base of 300.
    EXPECT_NEAR(ZELOT::MOD.LDV.SAL_PRO_CPT, 200, 0.0001) << "the base before the factor";
}

// The dates are passed as day numbers in text. The start of the window moves up to a later
// seniority date: from day 1 with seniority on 1 November only the 200 counts, halved to 100,
// where both rows would give 150. Either date missing sets ERROR.
TEST_F(BaseTypeAccumulatedTest, ThePayrollBetweenTwoDates) {
    const auto day = [](rt::Date d) { return std::to_string(d.day_number()); };
    const std::string nov1 = day(make_date(11, 1, 2026)), dec31 = day(make_date(12, 31, 2026));
    const Case cases[] = {
        {"November",
         {{"Ldf:F_IniAcu", nov1}, {"Ldf:F_FinAcu", dec31}, {"Ldf:Factor", "1000000"}},
         200},
        {"a window from before the hire date starts at the seniority date",
         {{"Ldf:F_IniAcu", "1"}, {"Ldf:F_FinAcu", dec31}, {"Ldf:Factor", "500000"}},
         100,
         0,
         make_date(11, 20, 2026),
         "N",
         make_date(11, 1, 2026)},
        {"from the start",
         {{"Ldf:F_IniAcu", "1"}, {"Ldf:F_FinAcu", dec31}, {"Ldf:Factor", "1000000"}},
         300},
        {"no end date", {{"Ldf:F_IniAcu", nov1}, {"Ldf:Factor", "1000000"}}, 0, 1},
        {"no start date", {{"Ldf:F_FinAcu", dec31}, {"Ldf:Factor", "1000000"}}, 0, 1},
    };
    for (const Case& c : cases) check(basetype::TPBASEDP, c);
}

// 300000000 hundredths are 3,000,000, less 2,700,000 leaves 300,000; the settlement's own line of
// 1,000,000 is not deducted although it has the same grouping. A difference of exactly 0 is a
// valid base, while a missing fixed value is an error.
TEST_F(BaseTypeAccumulatedTest, AFixedValueLessThePeriodsPayroll) {
    struct VfCase {
        const char* what;
        const char* fixed;  // hundredths
        double value;
        int error;
    } cases[] = {
        // November paid 2,700,000 of the pending salary's concept.
        {"the difference", "300000000", 300000, 0},
        {"nothing left to pay", "270000000", 0, 0},
        {"no fixed value", "", 0, 1},
    };
    for (const VfCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare({{"Ldf:ValorFijo", c.fixed}});
        GLO.F_I = make_date(11, 1, 2026);
        GLO.F_F = make_date(11, 30, 2026);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GL";
        basetype::TPBASEVF(p);
        EXPECT_EQ(p.ERROR, c.error);
        EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
    }
}

// The value reported under RP is a percentage: 1,000,000 × 10 / 100 = 100,000. GN ends in an error
// although it has payroll rows, because the percentage applies to settlement lines.
TEST_F(BaseTypeAccumulatedTest, AReportedPercentageOfAPaymentGrouping) {
    ASSERT_TRUE(demo::put_grouping({"RP", "0992", "Porcentaje informado"}));
    ASSERT_TRUE(demo::put_concept({"0992", "Porcentaje", "1", "", ""}));
    GLO.QCAD.free();
    demo::NoveltyRow n;
    n.id = 9201;
    n.employee = "E008";
    n.concept_code = "0992";
    n.value = 10;
    n.date = make_date(12, 10, 2026);
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    struct PdCase {
        const char* what;
        Settings settings;
        double value;
        int error;
    } cases[] = {
        {"10 % of the pending salary's line", {{"Ldf:CptoPago", "GL"}}, 100000, 0},
        {"a payment grouping without lines", {{"Ldf:CptoPago", "GN"}}, 0, 1},
        {"no payment grouping", {}, 0, 1},
    };
    for (const PdCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.settings);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "RP";
        basetype::TPBASEPD(p);
        EXPECT_EQ(p.ERROR, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
        }
    }
    // The reported value above the monthly salary less the previous fortnight's payroll
    // (16 to 30 November: 1,350,000 of the pending salary's concept).
    const auto above = [&](double reported, double hourly, const Settings& settings) {
        // Storing under the same id on each call replaces the second reported value instead of
        // adding another.
        n.id = 9202;
        n.value = reported;
        EXPECT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        prepare(settings);
        // At 210 hours a month, 10,000 an hour is a salary of 2,100,000 and 1,000 an hour one of
        // 210,000.
        GLO.W_SALH_ACT = hourly;
        GLO.F_I = make_date(12, 1, 2026);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "RP";
        basetype::TPBASEAPA(p);
        return std::to_string(p.ERROR) + " " + rt::num_text(p.w_vlr);
    };
    // The first novelty's 10 stays reported with the second one.
    EXPECT_EQ(above(2999990, 10000, {{"Ldf:CptoPago", "GL"}}), "0 1650000");
    // 2,999,990 + 10 exceeds the salary of 2,100,000, so with a payment grouping the base is
    // 3,000,000 - 1,350,000 = 1,650,000. Without one ERROR is set and the total reported stays in
    // w_vlr.
    EXPECT_EQ(above(2999990, 10000, {}), "1 3000000") << "no payment grouping";
    EXPECT_EQ(above(2099990, 10000, {{"Ldf:CptoPago", "GL"}}), "1 0") << "at the salary";
    // 1,000,010 less 1,350,000 would be negative: the base stops at 0 and ERROR stays 0.
    EXPECT_EQ(above(1000000, 1000, {{"Ldf:CptoPago", "GL"}}), "0 0") << "all paid before";
}

TEST_F(BaseTypeAccumulatedTest, AReportedValueLessTheRetirementMonthsPayments) {
    ASSERT_TRUE(demo::put_grouping({"RM", "0992", "Valor informado"}));
    ASSERT_TRUE(demo::put_concept({"0992", "Valor informado", "1", "", ""}));
    GLO.QCAD.free();
    // 800 reported in December's second fortnight; 300 paid in its first.
    demo::NoveltyRow n;
    n.id = 9211;
    n.employee = "E008";
    n.concept_code = "0992";
    n.value = 800;
    n.date = make_date(12, 18, 2026);
    n.period = "2";
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    const auto paid = [](double value) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "0991";
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.value = value;
        a.hours_per_day = 7;
        a.start_date = make_date(12, 1, 2026);
        a.end_date = make_date(12, 15, 2026);
        EXPECT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    };
    // A fortnight of December, open or closed, with its third condition.
    const auto period = [](const char* fortnight, const char* state, const char* condition) {
        demo::PeriodRow r;
        r.year = "2026";
        r.month = "12";
        r.period = fortnight;
        const bool first = *fortnight == '1';
        r.first_day = make_date(12, first ? 1 : 16, 2026);
        r.last_day = make_date(12, first ? 15 : 31, 2026);
        r.state = state;
        // The array counts from zero and Ldf:N_Con_Per from one, so index 2 is the condition that
        // the setting 3 selects.
        r.conditions[2] = condition;
        EXPECT_TRUE(demo::put_period(r)) << rt::driver_message();
    };
    // The payroll counts closed periods only.
    period("1", "1", "");
    // prepare looks up the period of the retirement date, 20 December, so a change to the second
    // fortnight's row must be stored before this runs.
    const auto man = [&](const Settings& settings) {
        prepare(settings, make_date(12, 20, 2026));
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "RM";
        basetype::TPBASEMAN(p);
        return std::to_string(p.ERROR) + " " + rt::num_text(p.w_vlr);
    };
    const Settings settings = {{"Ldf:CptoPago", "GN"}, {"Ldf:N_Con_Per", "3"}};
    paid(300);
    period("2", "", "");
    EXPECT_EQ(man(settings), "0 500") << "less the retirement month's payments";
    period("2", "", "S");
    // 800 - 300 - 200 = 300: November's row joins the deduction, October's 100 does not.
    EXPECT_EQ(man(settings), "0 300") << "an open period with its condition: November's too";
    period("2", "1", "S");
    EXPECT_EQ(man(settings), "0 500") << "a closed period: the retirement month only";
    EXPECT_EQ(man({{"Ldf:CptoPago", "GN"}}), "1 0") << "no condition number";
    EXPECT_EQ(man({{"Ldf:N_Con_Per", "3"}}), "1 0") << "no payment grouping";
    paid(900);
    EXPECT_EQ(man(settings), "0 0") << "all paid";
}

// The lines are what remains after the flexible share, so the share is worked back from them:
// 1,000,000 / 0.8 × 0.2 = 250,000. At 100 % that divisor would be 0 and above it negative, so the
// concept ends with ERROR.
TEST_F(BaseTypeAccumulatedTest, TheFlexibleShareByTheAssociationPercentage) {
    const auto fle = [&](double percent, const Settings& settings) {
        EXPECT_TRUE(demo::put_membership("E008", "FLX", "0990", percent, 0));
        prepare(settings);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GL";
        basetype::TPBASEFLE(p);
        return p.ERROR != 0 ? std::string("not settled") : rt::num_text(p.w_vlr);
    };
    const Settings settings = {{"Ldf:Asociacion", "FLX"}, {"Ldf:CptAsociacion", "0990"}};
    // The pending salary's 1,000,000 are the other 80 %.
    EXPECT_EQ(fle(20, settings), "250000");
    EXPECT_EQ(fle(100, settings), "not settled") << "a percentage of 100";
    EXPECT_TRUE(traced("TPBASEFLE porcentaje base) Empleado E008 Concepto 0990"));
    EXPECT_EQ(fle(120, settings), "not settled") << "above 100";
    EXPECT_EQ(fle(20, {{"Ldf:Asociacion", "OTRA"}, {"Ldf:CptAsociacion", "0990"}}), "not settled")
        << "no membership";
    EXPECT_EQ(fle(20, {{"Ldf:Asociacion", "FLX"}}), "not settled") << "no association concept";
}

// Each vacation day inside the month adds 960 / 168 × 7 = 40 to November's 200. Leaving on 10
// November and back on the 25th is 15 days, 800 in all; leaving on 28 October counts from 1
// November, 24 days and 1,160. v.days stays at 15 in both, so the dates decide, not that field.
TEST_F(BaseTypeAccumulatedTest, TheMonthWithTheVacationDaysVariableSalary) {
    // October's second fortnight paid 960 of variable salary for 168 hours: 40 a day of 7
    // hours.
    ASSERT_TRUE(demo::put_grouping({"VB", "0993", "Salario variable"}));
    ASSERT_TRUE(demo::put_concept({"0993", "Variable", "1", "", ""}));
    GLO.QCAD.free();
    demo::AccumulationRow a;
    a.employee = "E008";
    a.concept_code = "0993";
    a.year = "2026";
    a.month = "10";
    a.period = "2";
    a.value = 960;
    a.hours = 168;
    a.hours_per_day = 7;
    a.start_date = make_date(10, 16, 2026);
    a.end_date = make_date(10, 31, 2026);
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    const auto bm = [&](const Settings& settings) {
        prepare(settings, make_date(11, 20, 2026));
        // The second fortnight of November, its month the payroll range.
        GLO.F_INICIAL = make_date(11, 16, 2026);
        GLO.F_I = make_date(11, 1, 2026);
        GLO.F_F = make_date(11, 30, 2026);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GN";
        basetype::TPBASE_BM(p);
        return p.w_vlr;
    };
    const Settings bh = {{"Ldf:Agrup_Cpt_BH", "VB"}};
    EXPECT_EQ(bm(bh), 200) << "November's payroll, no vacation";
    demo::VacationRow v;
    v.id = 9701;
    v.employee = "E008";
    v.year = 2026;
    v.leave = make_date(11, 10, 2026);
    v.back = make_date(11, 25, 2026);
    v.days = 15;
    v.paid_year = "2026";
    v.paid_month = "10";
    v.paid_period = "2";
    ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    EXPECT_EQ(bm(bh), 200 + 40 * 15) << "15 vacation days of the month";
    EXPECT_EQ(CPR.MES.clip(), "11") << "the current period's row back in the buffer";
    EXPECT_EQ(CPR.PERIODO.clip(), "2");
    EXPECT_EQ(bm({}), 200) << "no variable-salary grouping";
    v.leave = make_date(10, 28, 2026);
    ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    EXPECT_EQ(bm(bh), 200 + 40 * 24) << "a vacation begun in October: from 1 November";
}

}  // namespace
