// The base-type policy's top-up to the minimum wage, average over the days before the
// retirement month, flexible salary and value per settled hour, on Hugo Mejía's (E008) demo
// header: the pending salary's line of 1,000,000 and 77 hours (grouping "GL"), payroll rows
// of 900,000 of 0991 (grouping "GN") in October's and November's second fortnights.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

// Checks four routines that work out a base by proportion: a daily average, a top-up to the
// minimum wage, a flexible share and an amount per hour. The payroll rows of GN feed the average;
// the others work on the settlement lines that prepare and add_line store. Inputs held in shared
// buffers are written after prepare and before the call, and TearDown puts back the flexible
// percentage.
class BaseTypeMinimumWageTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Pagos"}));
        ASSERT_TRUE(demo::put_grouping({"GM", "0993", "Ajustes pagados"}));
        ASSERT_TRUE(demo::put_grouping({"RH", "0992", "Horas a pagar"}));
        for (const char* code : {"0992", "0993", "0994"}) {
            ASSERT_TRUE(demo::put_concept({code, "Otro", "1", "", ""}));
        }
        GLO.QCAD.free();
        load_buffers();
        for (const int month : {10, 11}) {
            demo::AccumulationRow a;
            a.employee = "E008";
            a.concept_code = "0991";
            a.year = "2026";
            a.month = std::to_string(month);
            a.period = "2";
            a.value = 900000;
            a.hours_per_day = 7;
            a.start_date = make_date(month, 16, 2026);
            // Day 0 of the next month stands for the last day of this one: 31 October and 30
            // November.
            a.end_date = make_date(month + 1, 0, 2026);
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
        ASSERT_EQ(TNM.HORS_POR_MES, 210);
    }
    void TearDown() override {
        GLO.HSLPORCDESAL = flexible_;
        BaseTypeTest::TearDown();
    }

    // Read when the fixture is built, before the test changes the shared percentage, so TearDown
    // can restore it.
    double flexible_ = GLO.HSLPORCDESAL;
};

// The base is the window's payroll divided by its days, times the days to pay. With 60 days of
// service since 1 October the average is 30,000 a day, 330,000 for 11 days. Counting from the day
// after the last payment, 20 November, adds 10 days to December's 11. A window of 90 days still
// holds both rows, so the average doubles to 20,000. RH has no payroll rows, which sets
// not_settled.
TEST_F(BaseTypeMinimumWageTest, TheAverageOfTheDaysBeforeTheRetirementMonth) {
    struct Case {
        const char* what;
        Settings settings;
        double value;     // the base
        double days;      // the line's days
        int not_settled;  // the flag of its own
        rt::Date retired = make_date(12, 11, 2026);
        const char* calendar = "C";
        rt::Date seniority = make_date(1, 1, 2020);
        const char* grouping = "GN";
    };
    // 1,800,000 over 180 days: 10,000 a day.
    const Case cases[] = {
        {"11 days of December at 180 days' average", {}, 110000, 11, 0},
        {"a shorter service divides by its days",
         {},
         11 * 1800000.0 / 60,
         11,
         0,
         make_date(12, 11, 2026),
         "C",
         make_date(10, 1, 2026)},
        {"retired on the 31st: 30 days", {}, 300000, 30, 0, make_date(12, 31, 2026)},
        {"retired on the 31st in calendar days: 31",
         {},
         310000,
         31,
         0,
         make_date(12, 31, 2026),
         "J"},
        {"from the day after the last payment", {{"Ldf:TPDiasRet", "U"}}, 210000, 21, 0},
        {"90 days' average", {{"Ldf:DiasProm", "90"}}, 11 * 1800000.0 / 90, 11, 0},
        {"nothing paid in the window",
         {},
         0,
         0,
         1,
         make_date(12, 11, 2026),
         "C",
         make_date(1, 1, 2020),
         "RH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.settings, c.retired);
        EMP.F_ANTIGUEDAD = c.seniority;
        LQE.F_ULP = make_date(11, 20, 2026);
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = c.grouping;
        p.TBD.TIPCLD = c.calendar;
        basetype::OSALPRODIAS(p);
        EXPECT_EQ(p.not_settled, c.not_settled);
        EXPECT_NEAR(p.w_vlr, c.value, 0.005);
        EXPECT_EQ(p.DIAS_PORC, c.days);
        // Also keeps the case with 0 days out of the division.
        if (c.not_settled == 0) {
            EXPECT_NEAR(p.LDV.SAL_PRO_CPT, c.value / c.days, 0.005) << "the daily average";
        }
    }
    // Hired after November: no line, and the reason written with the trace switch off.
    prepare({});
    // Hired after the averaged months end: the base is 0 but not_settled stays 0, unlike the case
    // with nothing paid.
    EMP.F_ANTIGUEDAD = make_date(12, 5, 2026);
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "GN";
    p.TBD.TIPCLD = "C";
    basetype::OSALPRODIAS(p);
    EXPECT_EQ(p.not_settled, 0);
    EXPECT_EQ(p.w_vlr, 0);
    EXPECT_TRUE(traced(" EMPLEADO NO LIQUIDADO EMP:F_Antiguedad 05/12/2026"));
}

// GL gives the 77 hours, and the grouping passed in gives the amount already earned. 641,999 -
// 300,000 = 341,999, and a top-up of 100,000 already paid leaves 241,999. With 400,000 paid the
// result is -58,001, turned into a positive 58,001 under 0994 with type 2 when a refund concept is
// set.
TEST_F(BaseTypeMinimumWageTest, TheTopUpToTheMinimumWage) {
    // 1,750,905 for 210 hours: 641,998.5 for the line's 77, rounded to 641,999.
    const auto ajm = [&](const char* grouping, double own, double paid, const Settings& settings) {
        prepare(settings);
        if (own != 0) add_line("0991", own, 0, "");
        if (paid != 0) add_line("0993", paid, 0, "");
        VSY.SAL_MIN_LEGA = 1750905;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = grouping;
        p.TBD.AGRUP_CPT_BH = "GL";
        basetype::AJUSTAR_MINIMO_PELOX(p);
        // The routine can switch the concept and type in the shared buffer, so both belong to the
        // result; prepare positions on 0990 again for the next call.
        return TBC.CONCEPTO.clip() + " " + TBC.TIPO.clip() + " " + rt::num_text(p.w_vlr);
    };
    EXPECT_EQ(ajm("GL", 0, 0, {}), "0990 1 0") << "paid above the minimum";
    EXPECT_EQ(ajm("GN", 300000, 0, {}), "0990 1 341999") << "paid below it";
    const Settings paid = {{"Ldf:CptoPago", "GM"}, {"ldf:CptDev", "0994"}};
    EXPECT_EQ(ajm("GN", 300000, 100000, paid), "0990 1 241999") << "less the top-ups paid";
    EXPECT_EQ(ajm("GN", 300000, 400000, paid), "0994 2 58001")
        << "top-ups above the minimum: a refund with the other type";
    EXPECT_EQ(ajm("GN", 300000, 400000, {{"Ldf:CptoPago", "GM"}}), "0990 1 -58001")
        << "without a refund concept no line";
    prepare({});
    // The monthly hours divide the minimum wage, so zero has to end in ERROR before the division.
    TNM.HORS_POR_MES = 0;
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "GN";
    p.TBD.AGRUP_CPT_BH = "GL";
    basetype::AJUSTAR_MINIMO_PELOX(p);
    EXPECT_EQ(p.ERROR, 1) << "no hours per month";
    EXPECT_EQ(p.w_vlr, 0);
    EXPECT_TRUE(traced("AJUSTAR_MINIMO_PELOX horas por mes) Empleado E008 Concepto 0990"));
}

// With 30 % flexible, the share is 1,000,000 / 0.7 × 0.3, about 428,571; at 100 % that divisor
// would be 0. The hourly routine divides 1,000,000 by the 77 settled hours and multiplies by the
// 14 to pay, about 181,818.
TEST_F(BaseTypeMinimumWageTest, TheFlexiblePartAndTheValuePerSettledHour) {
    const auto flex = [&](double percent) {
        prepare({});
        GLO.HSLPORCDESAL = percent;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GL";
        basetype::TPBASE_FLEX(p);
        return p.ERROR != 0 ? std::string("not settled") : rt::num_text(p.w_vlr);
    };
    EXPECT_EQ(flex(30), rt::num_text(1000000 / 0.7 * 0.3)) << "the lines are the other 70 %";
    EXPECT_EQ(flex(0), "not settled");
    EXPECT_EQ(flex(100), "not settled") << "all flexible";
    EXPECT_TRUE(traced("TPBASE_FLEX porcentaje flexible) Empleado E008 Concepto 0990"));
    const auto ince = [&](const Settings& settings, double hours_to_pay) {
        prepare(settings);
        // The line carries hours and no value, since RH supplies only the hours to pay.
        if (hours_to_pay != 0) add_line("0992", 0, hours_to_pay, "");
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = "GL";
        basetype::TPBASE_INCE(p);
        return p.ERROR != 0 ? std::string("not settled") : rt::num_text(p.w_vlr);
    };
    const Settings hours = {{"Ldf:Agrup_Cpt_BH", "GL"}, {"Ldf:Agrup_Cpt_AH", "RH"}};
    EXPECT_EQ(ince(hours, 14), rt::num_text(1000000.0 / 77 * 14));
    EXPECT_EQ(ince(hours, 0), "not settled") << "no hours to pay";
    EXPECT_EQ(ince({{"Ldf:Agrup_Cpt_BH", "GL"}}, 14), "not settled") << "no grouping to pay";
    // GN has no settlement line here, so there are no hours to divide by.
    EXPECT_EQ(ince({{"Ldf:Agrup_Cpt_BH", "GN"}, {"Ldf:Agrup_Cpt_AH", "RH"}}, 14), "not settled")
        << "no settled hours";
}

}  // namespace
