// The base-type policy's bases from the payroll's accumulations and the settlement's lines
// on Hugo Mejía's (E008) demo header: a concept of its own (0991, grouping "GN") with 100
// in October's second fortnight and 200 in November's; the settlement's lines are the
// pending salary's line of 1,000,000 (grouping "GL").
#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vld.h"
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
            const long m = std::stol(month);
            a.start_date = make_date(m, period[0] == '1' ? 1 : 16, 2026);
            a.end_date = period[0] == '1' ? make_date(m, 15, 2026) : make_date(m + 1, 0, 2026);
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
    }
    struct Case {
        const char* what;
        Settings settings;
        double value;   // the base left
        int error = 0;  // the concept ends without a line
        rt::Date retired = make_date(11, 20, 2026);
        const char* day_worked = "N";
        rt::Date seniority = make_date(1, 1, 2020);
    };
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

TEST_F(BaseTypeAccumulatedTest, TheLinesAndTheRetirementMonth) {
    const Case cases[] = {
        {"November's payroll", {}, 200},
        {"the retirement day not worked, on 1 November", {}, 200, 0, make_date(11, 1, 2026)},
        {"the retirement day worked: October", {}, 100, 0, make_date(11, 1, 2026), "S"},
    };
    for (const Case& c : cases) check(basetype::TPBASELA, c);
}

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
    EXPECT_NEAR(ZELOT::MOD.LDV.SAL_PRO_CPT, 200, 0.0001) << "the base before the factor";
}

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
        n.id = 9202;
        n.value = reported;
        EXPECT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        prepare(settings);
        GLO.W_SALH_ACT = hourly;
        GLO.F_I = make_date(12, 1, 2026);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "RP";
        basetype::TPBASEAPA(p);
        return std::to_string(p.ERROR) + " " + rt::num_text(p.w_vlr);
    };
    // The first novelty's 10 stays reported with the second one.
    EXPECT_EQ(above(2999990, 10000, {{"Ldf:CptoPago", "GL"}}), "0 1650000");
    EXPECT_EQ(above(2999990, 10000, {}), "1 3000000") << "no payment grouping";
    EXPECT_EQ(above(2099990, 10000, {{"Ldf:CptoPago", "GL"}}), "1 0") << "at the salary";
    EXPECT_EQ(above(1000000, 1000, {{"Ldf:CptoPago", "GL"}}), "0 0") << "all paid before";
}

}  // namespace
