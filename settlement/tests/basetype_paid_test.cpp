// The base-type policy's bases from the value of the settlement's lines and the hours of
// an hour grouping, and the monthly salary of a special payment, on Hugo Mejía's (E008)
// demo header retired on 11 December: the pending salary's line of 1,000,000 and 77 hours
// (grouping "GL"), 20 hours reported under 0992 (grouping "RH"), payroll rows of 0991
// (grouping "GN"), 10,000 an hour and 210 hours a month.
#include <string>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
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

class BaseTypePaidTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Pagos"}));
        ASSERT_TRUE(demo::put_grouping({"RH", "0992", "Horas informadas"}));
        ASSERT_TRUE(demo::put_concept({"0992", "Horas", "1", "", ""}));
        GLO.QCAD.free();
        load_buffers();
        demo::NoveltyRow n;
        n.id = 9601;
        n.employee = "E008";
        n.concept_code = "0992";
        n.hours = 20;
        n.date = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        ASSERT_EQ(TNM.HORS_POR_MES, 210);
        ASSERT_EQ(TNM.HRS_DIA, 7);
    }
    void payroll(const char* concept_code, int month, int year, double value, double hours) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = std::to_string(year);
        a.month = (month < 10 ? "0" : "") + std::to_string(month);
        a.period = "1";
        a.value = value;
        a.hours = hours;
        a.hours_per_day = 7;
        a.start_date = make_date(month, 1, year);
        a.end_date = make_date(month, 15, year);
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    struct Case {
        const char* what;
        Settings settings;
        double value;   // the base left
        int error = 0;  // the concept ends without a line
        double hourly = 10000;
        const char* year = nullptr;  // GLO.ANO, when the case moves it
        rt::Date period_start = {};  // GLO.F_I and GLO.F_F, when the case moves them
        rt::Date period_end = {};
    };
    double check(void (*routine)(basetype::Ldf90&), const Case& c, const char* grouping = "GL") {
        SCOPED_TRACE(c.what);
        prepare(c.settings);
        GLO.W_SALH_ACT = c.hourly;
        if (c.year != nullptr) GLO.ANO = c.year;
        // The payroll period's range: the first fortnight of December.
        GLO.F_I = c.period_start ? c.period_start : make_date(12, 1, 2026);
        GLO.F_F = c.period_end ? c.period_end : make_date(12, 15, 2026);
        VSY.SAL_MIN_LEGA = minimum_wage_;
        VSY.VAR_SYS_01 = 2;  // the subsidy's cap: two minimum wages
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = grouping;
        routine(p);
        EXPECT_EQ(p.ERROR, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.005);
        }
        return p.w_Hrs;
    }

    double minimum_wage_ = 1750905;  // the demo's for 2026, with a subsidy of 249,095
};

TEST_F(BaseTypePaidTest, ThePaidValueAboveACapInTaxUnits) {
    // The demo's tax value unit of 2026 is 52,374.
    const Case cases[] = {
        {"above 10 units", {{"Ldf:Tope", "1000"}}, 1000000 - 523740},
        {"below 20 units", {{"Ldf:Tope", "2000"}}, 0},
        {"no cap: the whole value", {}, 1000000},
        {"no unit for the year", {{"Ldf:Tope", "1000"}}, 0, 1, 10000, "2031"},
    };
    for (const Case& c : cases) check(basetype::TPBASE_DIFM, c);
    EXPECT_TRUE(traced("Tabla ESSO ValorUVT No encontrado , para el AÑO 2031"));
}

TEST_F(BaseTypePaidTest, ThePaidValueTimesTheDaysPaid) {
    // 77 hours of 7 a day: 11 days.
    check(basetype::TPBASE_IBCM,
          {"the days of the lines' hours", {{"Ldf:Agrup_Cpt_BH", "GL"}}, 11000000});
    check(basetype::TPBASE_IBCM, {"no hours", {{"Ldf:Agrup_Cpt_BH", "GN"}}, 0, 1});
    prepare({{"Ldf:Agrup_Cpt_BH", "GL"}});
    TNM.HRS_DIA = 0;
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "GL";
    basetype::TPBASE_IBCM(p);
    EXPECT_EQ(p.w_vlr, 0) << "no hours per day";
    EXPECT_TRUE(traced("TPBASE_IBCM horas por dia) Empleado E008 Concepto 0990"));
}

TEST_F(BaseTypePaidTest, ThePaidValuePerDayAtARate) {
    const Case cases[] = {
        {"30 days by default", {{"Ldf:TablaInt", "125"}}, 1000000.0 / 30 * 0.0125},
        {"15 days", {{"Ldf:TablaInt", "125"}, {"Ldf:Factor", "1500"}}, 1000000.0 / 15 * 0.0125},
        {"no rate", {{"Ldf:Factor", "1500"}}, 0, 1},
        {"no unit for the year: no base, nothing flagged",
         {{"Ldf:TablaInt", "125"}},
         0,
         0,
         10000,
         "2031"},
    };
    for (const Case& c : cases) check(basetype::TPBASE_BDM, c);
}

TEST_F(BaseTypePaidTest, HoursAtTheHourRateOfTheLines) {
    // The payroll of November's range paid 5 hours of the reported concept.
    payroll("0992", 11, 2026, 50000, 5);
    // 1,000,000 over 210 hours a month.
    const double rate = 1000000.0 / 210;
    EXPECT_NEAR(check(basetype::TPBASE_NLC,
                      {"the settlement's hours", {{"Ldf:Agrup_Cpt_BH", "GL"}}, 77 * rate}),
                77, 0.005);
    EXPECT_NEAR(check(basetype::TPBASE_NLC, {"without settlement hours, the period's novelties",
                                             {{"Ldf:Agrup_Cpt_BH", "RH"}},
                                             20 * rate}),
                20, 0.005);
    check(basetype::TPBASE_NLC, {"no hour grouping", {}, 0, 1});
    check(basetype::TPBASE_NLC, {"no hours", {{"Ldf:Agrup_Cpt_BH", "GN"}}, 0, 1});
    check(basetype::TPBASE_NLC, {"no base", {{"Ldf:Agrup_Cpt_BH", "RH"}}, 0, 1}, "GN");
    Case month{"with the period's payroll hours",
               {{"Ldf:Agrup_Cpt_BH", "RH"}, {"Ldf:PagoMes", "S"}},
               25 * rate};
    month.period_start = make_date(11, 1, 2026);
    month.period_end = make_date(11, 30, 2026);
    EXPECT_NEAR(check(basetype::TPBASE_NLC, month), 25, 0.005);
    prepare({{"Ldf:Agrup_Cpt_BH", "GL"}});
    TNM.HORS_POR_MES = 0;
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "GL";
    basetype::TPBASE_NLC(p);
    EXPECT_EQ(p.w_vlr, 0) << "no hours per month";
    EXPECT_TRUE(traced("TPBASE_NLC horas por mes) Empleado E008 Concepto 0990"));
}

TEST_F(BaseTypePaidTest, TheMonthlySalaryOfASpecialPayment) {
    // November paid 2,400,000 for 240 hours: 2,100,000 a month of 210 hours.
    payroll("0991", 11, 2026, 2400000, 240);
    // December 2025 paid 1,300,000 for 100 hours: 2,730,000 a month.
    payroll("0991", 12, 2025, 1300000, 100);
    const Settings spc = {{"ldf:Agrup_Cpt_BH", "GN"}, {"ldf:Agrup_Cpt_Pag", "GL"}};
    const auto with = [&](Settings more) {
        Settings s = spc;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    const Settings capped = with({{"ldf:N_Var_Sys", "1"}});
    const Case cases[] = {
        {"last month's average equal to the salary", spc, 2100000},
        {"last month's average above the salary", spc, 2100000, 0, 5000},
        {"scaled by the factor", with({{"ldf:Factor", "15000"}}), 3150000, 0, 5000},
        {"under the cap of two minimum wages, with the subsidy", capped, 2349095},
        {"the subsidy not paid", with({{"ldf:N_Var_Sys", "1"}, {"ldf:PagarSub", "N"}}), 2100000},
        {"the subsidy not added", with({{"ldf:N_Var_Sys", "1"}, {"ldf:N_Pag_sub", "S"}}), 2100000},
        {"in January, December's average", spc, 2730000, 0, 5000, nullptr, make_date(1, 1, 2026)},
        {"no subsidy for the year", spc, 0, 1, 10000, "2031"},
        {"no subsidy for the year, none to pay", with({{"ldf:PagarSub", "N"}}), 2100000, 0, 10000,
         "2031"},
        {"no paying lines", {{"ldf:Agrup_Cpt_BH", "GN"}, {"ldf:Agrup_Cpt_Pag", "GN"}}, 0, 1},
        {"no hour grouping", {{"ldf:Agrup_Cpt_Pag", "GL"}}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(check(basetype::TPBASE_SPC, c, "GN"), 0);
    // Nothing paid last month under the reported hours' grouping: the minimum wage and the
    // subsidy, 2,000,000.
    check(basetype::TPBASE_SPC, {"the minimum with the subsidy", spc, 2000000, 0, 5000}, "RH");
    // The cap at the salary and one unit below it.
    minimum_wage_ = 1050000;
    check(basetype::TPBASE_SPC, {"at the cap", capped, 2349095}, "GN");
    minimum_wage_ = 1049999.5;
    check(basetype::TPBASE_SPC, {"one unit above the cap", capped, 2100000}, "GN");
}

}  // namespace
