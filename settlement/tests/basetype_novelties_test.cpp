// The base-type policy's bases from reported novelties and short rules on Hugo Mejía's
// (E008) demo header: 20 hours reported under 0992 (grouping "RH"), a concept of its own
// 0991 (grouping "GN") with 100 in October's second fortnight and 200 in November's, and
// the pending salary's line of 1,000,000 (grouping "GL").
#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

// Each check() runs one base routine directly on its own Ldf90 against shared global buffers, so a
// case has to set every global it depends on; only the last test goes through LDF90() and reads
// the resulting line.
class BaseTypeNoveltiesTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Otro concepto"}));
        ASSERT_TRUE(demo::put_grouping({"RH", "0992", "Horas informadas"}));
        ASSERT_TRUE(demo::put_concept({"0992", "Horas", "1", "", ""}));
        // The buffers are loaded again only after the new groupings and the concept are stored.
        GLO.QCAD.free();
        load_buffers();
        // Both months have two digits, so std::to_string gives the month text without padding.
        for (const auto& [month, value] : {std::tuple{10, 100.0}, std::tuple{11, 200.0}}) {
            demo::AccumulationRow a;
            a.employee = "E008";
            a.concept_code = "0991";
            a.year = "2026";
            a.month = std::to_string(month);
            a.period = "2";
            a.value = value;
            a.hours_per_day = 7;
            a.start_date = make_date(month, 16, 2026);
            // Day 0 of the next month is the last day of this one: 31 October and 30 November.
            a.end_date = make_date(month + 1, 0, 2026);
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
        demo::NoveltyRow n;
        n.id = 9301;
        n.employee = "E008";
        n.concept_code = "0992";
        n.hours = 20;
        // The day before the default last day worked, 11 December.
        n.date = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    // The cases fill this by position, so a new field belongs at the end, with a default; one put
    // in between would shift the values of the longer cases.
    struct Case {
        const char* what;
        Settings settings;
        double value;   // the base left
        int error = 0;  // the concept ends without a line
        const char* grouping = "RH";
        double hourly = 10000;
        double line_0991 = 0;  // a settlement line of 0991, none when 0
        // The last day worked; the header's retirement date is the day after when the
        // retirement day is counted.
        rt::Date retired = make_date(12, 11, 2026);
        const char* day_worked = "S";  // the demo's
    };
    // The order matters: the retirement-day setting goes into both its row and its buffer before
    // prepare() builds the header, the extra line needs that header, and the hourly salary is set
    // last so that the routine sees the case's figure.
    void check(void (*routine)(basetype::Ldf90&), const Case& c) {
        SCOPED_TRACE(c.what);
        // The period search reads the setting from its row.
        ASSERT_TRUE(demo::put_settlement_settings(c.day_worked));
        VLD.F_RET_INCL = c.day_worked;
        prepare(c.settings, c.retired);
        if (c.line_0991 != 0) add_line("0991", c.line_0991, 0, "");
        GLO.W_SALH_ACT = c.hourly;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = c.grouping;
        routine(p);
        EXPECT_EQ(p.ERROR, c.error);
        // A case that ends in error does not compare the base, so its value of 0 is only a filler.
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
        }
    }
};

TEST_F(BaseTypeNoveltiesTest, ReportedHoursAtTheMonthlySalaryOverADivisor) {
    // The divisor below works only with 210 hours a month: FACTOR carries two implied decimals, so
    // 420000 is 4,200, which is 20 x 210 and cancels out.
    ASSERT_EQ(TNM.HORS_POR_MES, 210);
    // 20 hours x 210 x the hourly salary / 4,200: the hourly salary itself.
    const Settings unit = {{"Ldf:FACTOR", "420000"}};
    const Settings thousand = {{"Ldf:FACTOR", "420000"}, {"Ldf:RedondeoB", "M"}};
    const Settings lower = {{"Ldf:FACTOR", "420000"}, {"Ldf:RedondeoB", "m"}};
    // 1,500.4 going up to 2,000 shows that the thousand is taken from the unrounded base: rounded
    // to the unit first it would be 1,500, an exact half, and go down to 1,000. With 240 the base
    // is 20 x 210 x 10,000 / 240 = 175,000.
    const Case cases[] = {
        {"to the unit", unit, 2501, 0, "RH", 2500.6},
        {"an exact half to the unit goes down", unit, 2500, 0, "RH", 2500.5},
        {"to the thousand, up", thousand, 2000, 0, "RH", 1500.4},
        {"to the thousand, a lower-case letter", lower, 1000, 0, "RH", 1499.6},
        {"an exact half of a thousand goes down", thousand, 2000, 0, "RH", 2500},
        {"a divisor of 240", {{"Ldf:FACTOR", "24000"}}, 175000},
        {"no divisor", {}, 0, 1},
        {"no reported hours", unit, 0, 1, "GN"},
    };
    for (const Case& c : cases) check(basetype::TPBASE_PP, c);
}

// ValorFijo has two implied decimals too, so 500000 is 5,000 and the base 100,000. Less the 30,000
// line it is 70,000; less the 1,000,000 of "GL" it stops at 0 without an error. "A" keeps the
// 100,000 whole but still needs a payment grouping.
TEST_F(BaseTypeNoveltiesTest, AFixedValuePerReportedUnitLessAnotherGrouping) {
    // 20 units at 5,000.
    const Case cases[] = {
        {"less another grouping's line",
         {{"Ldf:ValorFijo", "500000"}, {"Ldf:CptoPago", "GN"}},
         70000,
         0,
         "RH",
         10000,
         30000},
        {"another grouping paying more", {{"Ldf:ValorFijo", "500000"}, {"Ldf:CptoPago", "GL"}}, 0},
        {"with \"A\" what the other grouping pays does not count",
         {{"Ldf:ValorFijo", "500000"}, {"Ldf:CptoPago", "GL"}, {"Ldf:VerVlrAdic", "a"}},
         100000},
        {"with \"A\" and no payment grouping",
         {{"Ldf:ValorFijo", "500000"}, {"Ldf:VerVlrAdic", "A"}},
         0,
         1},
        {"no fixed value", {{"Ldf:CptoPago", "GN"}}, 0, 1},
    };
    for (const Case& c : cases) check(basetype::TPBASE_VFN, c);
}

// The advances are the payroll rows of "GN" since the start date plus the settlement's own line:
// 100 + 200 + 50 = 350. The bonus base only has to exist: under "GN" it is the line of 50, and the
// 350 is not cut down to it.
TEST_F(BaseTypeNoveltiesTest, TheAdvancesOfTheYearToDeduct) {
    // The settings carry a date as the text of its day number.
    const auto day = [](rt::Date d) { return std::to_string(d.day_number()); };
    const Settings gn = {{"Ldf:Agrup_Cpt_AN", "GN"}};
    const Case cases[] = {
        {"from 1 January of the retirement year", gn, 300, 0, "GL"},
        {"with the settlement's advance", gn, 350, 0, "GL", 10000, 50},
        {"from a date of the settings",
         {{"Ldf:Agrup_Cpt_AN", "GN"}, {"Ldf:F_IniAcu", day(make_date(11, 1, 2026))}},
         200,
         0,
         "GL"},
        {"above the bonus base", gn, 350, 0, "GN", 10000, 50},
        {"retired on 1 January, the day counted: 31 December's year", gn, 300, 0, "GL", 10000, 0,
         make_date(12, 31, 2026)},
        {"retired on 1 January: nothing of the year before", gn, 50, 0, "GL", 10000, 50,
         make_date(1, 1, 2027), "N"},
        {"no bonus base", gn, 0, 1, "RH"},
        {"no advances grouping", {}, 0, 1, "GL"},
        {"no grouping", gn, 0, 1, ""},
    };
    for (const Case& c : cases) check(basetype::TPBASE_DAN, c);
}

TEST_F(BaseTypeNoveltiesTest, TheEqualityPercentageOfAnEmployeeVariable) {
    // The variable has four implied decimals: 250000 is 25 %, and 25 % of the 1,000,000 line
    // happens to give the same figure, 250,000.
    ASSERT_TRUE(demo::put_employee_variable("E008", "", "PORIGUAL", "250000"));
    const Case cases[] = {
        {"a quarter of the lines", {{"Liq:PorcIgual", "PORIGUAL"}}, 250000, 0, "GL"},
        {"without the employee's variable", {{"Liq:PorcIgual", "OTRA"}}, 0, 1, "GL"},
        {"no variable named", {}, 0, 1, "GL"},
    };
    for (const Case& c : cases) check(basetype::TPBASE_FI, c);
    // The loop ends on a failing case, so the good one runs again before the shared line buffer is
    // read.
    check(basetype::TPBASE_FI, cases[0]);
    EXPECT_NEAR(ZELOT::MOD.LDV.SAL_PRO_CPT, 250000, 0.0001) << "the line's base";
}

TEST_F(BaseTypeNoveltiesTest, TheLineOfTheReportedHours) {
    prepare({{"ldf:TpBase", "PP"}, {"Ldf:Agrup_Cpt_AC", "RH"}, {"Ldf:FACTOR", "24000"}});
    GLO.W_SALH_ACT = 10000;
    LDF90();
    // The 20 reported hours count in the base but are not written as the line's hours, which stay
    // at 0.
    EXPECT_EQ(computed(), "0990 175000.0 0.0");
    prepare({{"ldf:TpBase", "PP"}, {"Ldf:Agrup_Cpt_AC", "GN"}, {"Ldf:FACTOR", "24000"}});
    LDF90();
    // "GN" has payroll rows but no reported hours, so the routine's error leaves the concept
    // without a line.
    EXPECT_EQ(computed(), "none");
}

}  // namespace
