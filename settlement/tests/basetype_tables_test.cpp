// The base-type policy's bases from a bracket table on Hugo Mejía's (E008) demo header,
// each routine called on the policy's state: a bracket found and not found, the salary
// reduced for an integral salary, the settlement's or the reported hours, the hours of a
// manual line and the line's hours by "Ldf:LiqHrs".
#include <string>
#include <tuple>
#include <utility>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/policies.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

// Checks the base routines by calling each one directly: run writes the settings, the hourly
// salary and a new Ldf90, calls the routine and returns the value, hours and error it left, which
// check compares with the expected ones. The last test goes through LDF90 instead, so that the
// settings choose the routine and the outcome is read from the settlement's lines. GLO, VSY and
// EMP are shared state, so values are written after prepare and before the call.
struct Result {
    double value = 0, hours = 0;
    int error = 0;
};

class BaseTypeTablesTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Sin horas"}));
        ASSERT_TRUE(demo::put_grouping({"RH", "0992", "Horas informadas"}));
        ASSERT_TRUE(demo::put_concept({"0992", "Horas", "1", "", ""}));
        GLO.QCAD.free();
        load_buffers();
        // By salary: 1,000 up to 2,000,000, 3,000 above; by hours: 150 % from 10 hours.
        for (const auto& [cls, low, high, value] :
             {std::tuple{"VT", 0.0, 2000000.0, 1000.0}, std::tuple{"VT", 2000000.01, 5e6, 3000.0},
              std::tuple{"VH", 10.0, 100.0, 150.0}, std::tuple{"VA", 0.0, 1e12, 50.0}}) {
            demo::TaxBracketRow t;
            t.table_class = cls;
            t.lower = low;
            t.upper = high;
            t.values = {value, 0, 0, 0};
            ASSERT_TRUE(demo::put_tax_bracket(t)) << rt::driver_message();
        }
    }
    // The routine on the pending salary's line (1,000,000 and 77 hours), a monthly salary
    // of 2,100,000 (10,000 an hour, 210 hours a month) and 16 working hours of the period.
    Result run(void (*routine)(basetype::Ldf90&), const Settings& settings, double hourly = 10000,
               double manual_hours = 0) {
        prepare(settings);
        // Written after prepare, so that this salary is the one in force when the routine runs. At
        // 210 hours a month 5,000 gives 1,050,000 and 100,000 gives 21,000,000, above both VT
        // brackets.
        GLO.W_SALH_ACT = hourly;
        if (!relation_.empty()) {
            EMP.REL_LABORAL = relation_;
            VSY.PORC_SAL_INT = 30;
        }
        basetype::Ldf90 p;
        // A direct call skips LDF90, so the grouping is put in its field by hand instead of
        // through "Ldf:Agrup_Cpt_AC".
        p.TBD.AGRUP_CPT_AC = "GL";
        p.HORASLAB = 16;
        p.W_HORAS = manual_hours;
        routine(p);
        return {p.w_vlr, p.w_Hrs, p.ERROR};
    }
    void check(const char* what, const Result& got, const Result& want) {
        SCOPED_TRACE(what);
        EXPECT_EQ(got.error, want.error);
        // When an error is expected, the value and hours are not compared, so the zeros in those
        // cases are only fillers.
        if (want.error != 0) return;
        EXPECT_NEAR(got.value, want.value, 0.005);
        EXPECT_NEAR(got.hours, want.hours, 0.005);
    }

    std::string relation_;  // the employee's labour relation, with 30 % for an integral one
};

TEST_F(BaseTypeTablesTest, TheTableAmountPerDayOfTheSettlementHours) {
    ASSERT_GT(TNM.DIAS_P, 0);
    ASSERT_GT(TNM.HRS_DIA, 0);
    // The line's 77 hours at 7 a day are 11 days, so the upper bracket gives 3,000 / DIAS_P x 11;
    // the asserts above keep both divisors over zero.
    const double per_day = 3000 / TNM.DIAS_P;
    check("a bracket found", run(basetype::TPBASET, {{"Ldf:TABLAIMP", "VT"}}),
          {per_day * 77 / TNM.HRS_DIA, 77, 0});
    check("the lower bracket", run(basetype::TPBASET, {{"Ldf:TABLAIMP", "VT"}}, 5000),
          {1000 / TNM.DIAS_P * 77 / TNM.HRS_DIA, 77, 0});
    check("no bracket", run(basetype::TPBASET, {{"Ldf:TABLAIMP", "VT"}}, 100000), {0, 0, 1});
    check("no table", run(basetype::TPBASET, {}), {0, 0, 1});
    // run always sets "GL", so this case builds its own state; salary and table are those that
    // succeed above, which leaves the grouping as the cause of the error.
    prepare({{"Ldf:TABLAIMP", "VT"}});
    GLO.W_SALH_ACT = 10000;
    basetype::Ldf90 p;
    p.TBD.AGRUP_CPT_AC = "GN";
    basetype::TPBASET(p);
    EXPECT_EQ(p.ERROR, 1) << "a grouping without settlement hours";
}

TEST_F(BaseTypeTablesTest, TheTablePercentageOfTheSalaryPerWorkingHour) {
    ASSERT_EQ(TNM.HORS_POR_MES / TNM.HRS_DIA, 30) << "the demo's 7 hours a day, 210 a month";
    const std::string integral = VSY.REL_SALIN.str();
    // run changes the relation only for a non-empty string, so without a code here the integral
    // cases below would prove nothing.
    ASSERT_FALSE(rt::clip(integral).empty());
    // 2,100,000 x 3,000 % / 1 = 63,000,000 a month, 2,100,000 a day, 16 hours.
    check("factor 1", run(basetype::TPBASEPT, {{"Ldf:TablaImp", "VT"}, {"Ldf:FACTOR", "100"}}),
          {2100000.0 * 3000 / 100 / 30 * 16, 0, 0});
    check("factor 2", run(basetype::TPBASEPT, {{"Ldf:TablaImp", "VT"}, {"Ldf:FACTOR", "200"}}),
          {2100000.0 * 3000 / 2 / 100 / 30 * 16, 0, 0});
    check("factor 0: a base of 0", run(basetype::TPBASEPT, {{"Ldf:TablaImp", "VT"}}), {0, 0, 0});
    check("no table", run(basetype::TPBASEPT, {{"Ldf:FACTOR", "100"}}), {0, 0, 1});
    check("no bracket",
          run(basetype::TPBASEPT, {{"Ldf:TablaImp", "VT"}, {"Ldf:FACTOR", "100"}}, 100000),
          {0, 0, 1});
    // The integral salary less 30 %: 1,470,000 falls in the lower bracket.
    relation_ = integral;
    const Settings reduced = {
        {"Ldf:TablaImp", "VT"}, {"Ldf:FACTOR", "100"}, {"Ldf:MnjSalInt", "s"}};
    // 1,470,000 x 1,000 % / 30 x 16 = 7,840,000. The reduction comes before the bracket search,
    // since the full 2,100,000 would take 3,000.
    check("integral, the year's percentage", run(basetype::TPBASEPT, reduced),
          {1470000.0 * 1000 / 100 / 30 * 16, 0, 0});
    EXPECT_NEAR(ZELOT::MOD.LDV.SAL_PRO_CPT, 1470000, 0.005);
    Settings own = reduced;
    // The concept's 10 takes the place of the year's 30 and is not added to it: 2,100,000 less 10
    // % is 1,890,000, still in the lower bracket.
    own.emplace_back("Ldf:SalExc", "10");
    check("integral, the concept's percentage", run(basetype::TPBASEPT, own),
          {1890000.0 * 1000 / 100 / 30 * 16, 0, 0});
    relation_ = "ZZ";
    check("not an integral relation", run(basetype::TPBASEPT, reduced),
          {2100000.0 * 3000 / 100 / 30 * 16, 0, 0});
}

TEST_F(BaseTypeTablesTest, TheReportedHours) {
    // This has to run before the novelty is stored. Missing hours are an error for TPBASETH but a
    // plain base of 0 for TPBASETS.
    check("TH without reported hours",
          run(basetype::TPBASETH, {{"Ldf:AgrHrsNVN", "RH"}, {"LDF:TABLAIMP", "VH"}}), {0, 0, 1});
    check("TS without reported hours", run(basetype::TPBASETS, {{"Ldf:TablaImp", "VT"}}),
          {0, 0, 0});
    demo::NoveltyRow n;
    n.id = 9101;
    n.employee = "E008";
    n.concept_code = "0992";
    n.hours = 20;
    n.date = make_date(12, 10, 2026);
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    // 20 hours at 150 %.
    check("TH with 20 hours",
          run(basetype::TPBASETH, {{"Ldf:AgrHrsNVN", "RH"}, {"LDF:TABLAIMP", "VH"}}), {30, 0, 0});
    EXPECT_EQ(GLO.W_HRS_LIQ, 20);
    check("TH without a table", run(basetype::TPBASETH, {{"Ldf:AgrHrsNVN", "RH"}}), {0, 0, 1});
    basetype::Ldf90 p;
    prepare({{"Ldf:TablaImp", "VT"}});
    GLO.W_SALH_ACT = 10000;
    // TPBASETS takes its hours from the base grouping; "RH" holds the reported 0992, so the base
    // is 3,000 x 20 = 60,000.
    p.TBD.AGRUP_CPT_AC = "RH";
    basetype::TPBASETS(p);
    EXPECT_EQ(p.ERROR, 0);
    EXPECT_NEAR(p.w_vlr, 3000.0 * 20, 0.005) << "the amount times the reported hours";
    EXPECT_EQ(p.w_Hrs, 0);
    // SPT over the reported hours of its base grouping, the line's hours by "Ldf:LiqHrs".
    const Settings spt = {{"Ldf:TABLAIMP", "VA"}, {"Ldf:CptoPago", "GN"}};
    Settings with_hours = spt;
    with_hours.emplace_back("Ldf:LiqHrs", "S");
    Settings settlement = with_hours;
    // Each list adds to the one before: "Ldf:LiqHrs" puts the hours on the line, "Ldf:Fte" takes
    // the settlement's 77 as the hours.
    settlement.emplace_back("Ldf:Fte", "D");
    check("SPT, a manual line's hours, no hours on the line",
          run(basetype::TPBASESPT, spt, 10000, 12), {50 * 12, 0, 0});
    check("SPT, a manual line's hours on the line", run(basetype::TPBASESPT, with_hours, 10000, 12),
          {50 * 12, 12, 0});
    check("SPT, the settlement's hours", run(basetype::TPBASESPT, settlement), {50 * 77, 77, 0});
    check("SPT, no payment grouping", run(basetype::TPBASESPT, {{"Ldf:TABLAIMP", "VA"}}),
          {0, 0, 1});
    check("SPT, no table", run(basetype::TPBASESPT, {{"Ldf:CptoPago", "GN"}}), {0, 0, 1});
    // VT is used here because VA would still find a bracket for 21,000,000.
    check("SPT, no bracket",
          run(basetype::TPBASESPT, {{"Ldf:TABLAIMP", "VT"}, {"Ldf:CptoPago", "GN"}}, 100000),
          {0, 0, 1});
}

TEST_F(BaseTypeTablesTest, TheLineOfTheTableAmount) {
    prepare({{"ldf:TpBase", "T"}, {"Ldf:Agrup_Cpt_AC", "GL"}, {"Ldf:TABLAIMP", "VT"}});
    GLO.W_SALH_ACT = 10000;
    LDF90();
    const double value = 3000 / TNM.DIAS_P * 77 / TNM.HRS_DIA;
    // The code and the amount rounded to a whole number are matched; the decimals and hours that
    // follow are left open.
    EXPECT_NE(computed().find("0990 " + std::to_string(static_cast<long>(value + 0.5))),
              std::string::npos)
        << computed();
    prepare({{"ldf:TpBase", "T"}, {"Ldf:Agrup_Cpt_AC", "GN"}, {"Ldf:TABLAIMP", "VT"}});
    LDF90();
    // An error in the routine leaves no line, and the 0990 line of the first call is gone after
    // the second prepare.
    EXPECT_EQ(computed(), "none");
}

}  // namespace
