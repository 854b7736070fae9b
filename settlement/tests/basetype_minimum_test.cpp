// The base-type policy's bases against a prorated minimum value or what was already paid,
// on Hugo Mejía's (E008) demo header retired on 11 December: a value reported under 0993
// (grouping "RV"), payments under 0991 (grouping "GN"), the first fortnight of December as
// the period.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

class BaseTypeMinimumTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Pagos"}));
        ASSERT_TRUE(demo::put_grouping({"RV", "0993", "Valor informado"}));
        ASSERT_TRUE(demo::put_concept({"0993", "Valor informado", "1", "", ""}));
        for (const char* code : {"0994", "0995", "0996"}) {
            ASSERT_TRUE(demo::put_concept({code, "Destino", "1", "", ""}));
        }
        GLO.QCAD.free();
        load_buffers();
    }
    // The value reported under 0993 in the period, 0 for none.
    void report(double value) {
        demo::NoveltyRow n;
        n.id = 9401;
        n.employee = "E008";
        n.concept_code = "0993";
        n.value = value;
        n.date = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    struct Case {
        const char* what;
        Settings settings;
        double reported;  // under 0993
        double paid;      // a settlement line of 0991, none when 0
        double value;     // the base left
        double hours = 0;
        int error = 0;  // the concept ends without a line
        double hourly = 10000;
        rt::Date month_end = {};  // the payroll month's last day, when the case sets one
    };
    void check(void (*routine)(basetype::Ldf90&), const Case& c) {
        SCOPED_TRACE(c.what);
        report(c.reported);
        prepare(c.settings);
        if (c.paid != 0) add_line("0991", c.paid, 0, "");
        GLO.W_SALH_ACT = c.hourly;
        if (c.month_end) {
            GLO.F_I = make_date(12, 1, 2026);
            GLO.F_F = c.month_end;
        }
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "RV";
        routine(p);
        EXPECT_EQ(p.ERROR, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
            EXPECT_NEAR(p.w_Hrs, c.hours, 0.0001);
        }
    }
};

TEST_F(BaseTypeMinimumTest, TheReportedValueCappedAtTheProratedMinimum) {
    // 12 of the fortnight's 15 days are working days (two Sundays and the 8th off), 84 of
    // its 105 hours: the minimum is four fifths of the period's.
    ASSERT_EQ(TNM.HRS_DIA, 7);
    const Settings minimum = {{"Ldf:ValorMin", "150000000"}};
    const Case cases[] = {
        {"below the minimum", minimum, 1000000, 0, 1000000, 84},
        {"above the minimum", minimum, 1300000, 0, 1200000, 84},
        {"the minimum rounded to the unit", {{"Ldf:ValorMin", "100075"}}, 5000, 0, 801, 84},
        // 10,000 an hour, 7 hours, 15 days.
        {"no minimum: the period salary", {}, 1300000, 0, 840000, 84},
        {"a day type of its own",
         {{"Ldf:ValorMin", "150000000"}, {"DiasLab", "ND"}},
         1600000,
         0,
         1500000,
         105},
        {"nothing reported", minimum, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) check(basetype::TPBASE_DB, c);
}

TEST_F(BaseTypeMinimumTest, TheMinimumOfTheMonthLessWhatWasPaid) {
    // The payroll month's first ten days: a minimum of 1,500,000 for the fortnight is
    // 1,000,000 for them, 56 of their 70 hours worked.
    const Settings settings = {{"Ldf:ValorMin", "150000000"}, {"Ldf:CptoPago", "GN"}};
    const Case cases[] = {
        {"less the lines paid", settings, 0, 300000, 500000},
        {"nothing paid", settings, 0, 0, 800000},
        {"the minimum truncated", {{"Ldf:ValorMin", "150113"}, {"Ldf:CptoPago", "GN"}}, 0, 0, 800},
        {"all paid", settings, 0, 800000, 0, 0, 1},
        {"no payment grouping: nothing counts as paid",
         {{"Ldf:ValorMin", "150000000"}},
         0,
         300000,
         800000},
    };
    for (Case c : cases) {
        c.month_end = make_date(12, 10, 2026);
        check(basetype::TPBASE_AMD, c);
    }
    Case no_salary{"no minimum and no salary", {{"Ldf:CptoPago", "GN"}}, 0, 0, 0, 0, 1};
    no_salary.hourly = 0;
    check(basetype::TPBASE_AMD, no_salary);
}

TEST_F(BaseTypeMinimumTest, TheReportedValueLessAnotherGroupingsLines) {
    const Settings paid = {{"Ldf:CptoPago", "GN"}};
    const Case cases[] = {
        {"the difference", paid, 1000000, 300000, 700000},
        {"all paid", paid, 1000000, 1000000, 0, 0, 1},
        {"without its paying concept", {}, 1000000, 300000, 0, 0, 1},
        {"nothing reported", paid, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) check(basetype::TPBASE_DA, c);
}

TEST_F(BaseTypeMinimumTest, TheReportedValueSpreadOverThreeConcepts) {
    // A minimum due of 1,200,000 for the fortnight less 800,000 paid leaves 400,000.
    const Settings settings = {{"ldf:TpBase", "DBO"},         {"Ldf:Agrup_Cpt_AC", "RV"},
                               {"Ldf:ValorMin", "150000000"}, {"Ldf:CptoPago", "GN"},
                               {"Ldf:OtroCpt", "0994"},       {"Ldf:TipoCpt", "1"},
                               {"Ldf:OtroCpt2", "0995"},      {"Ldf:TipoCpt2", "1"},
                               {"Ldf:OtroCpt3", "0996"},      {"Ldf:TipoCpt3", "1"}};
    const auto spread = [&](double value, double paid) {
        report(value);
        prepare(settings);
        if (paid != 0) add_line("0991", paid, 0, "");
        LQD.clear();  // no hand-entered line of the concept
        GLO.W_SALH_ACT = 10000;
        LDF90();
        EXPECT_EQ(TBC.CONCEPTO.clip(), "0990") << "the concept's own code is back";
        return computed();
    };
    EXPECT_EQ(spread(1000000, 800000),
              "0991 800000.0 0.0 0994 400000.0 0.0 0995 300000.0 0.0 0996 300000.0 0.0")
        << "each portion once, adding up to the value reported";
    EXPECT_EQ(spread(300000, 800000), "0991 800000.0 0.0 0994 300000.0 0.0")
        << "within what is due: all under the first";
    EXPECT_EQ(spread(1000001, 800000),
              "0991 800000.0 0.0 0994 400000.0 0.0 0995 300001.0 0.0 0996 300000.0 0.0")
        << "an odd rest: the half rounded to the second";
    EXPECT_EQ(spread(1000000, 1300000), "0991 1300000.0 0.0") << "more paid than due";
    EXPECT_EQ(spread(0, 0), "none") << "nothing reported";
}

}  // namespace
