// The base-type policy's bases from a legal table or an employee variable on Hugo Mejía's
// (E008) demo header retired on 11 December: a value reported under 0993 (grouping
// "RV"), payments of 0991 (grouping "GN") in November, the pending salary's line of
// 1,000,000 (grouping "GL"), a monthly salary of 2,100,000 (10,000 an hour, 210 hours).
#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/seniority.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/tests/basetype_call.h"

namespace {

using rt::make_date;
using settlement_kit::Settings;

// Checks the routines that turn a table bracket or an employee variable into a base. Each Case
// goes through check, which reports the value under 0993, prepares the settings, puts the salary,
// minimum wage and seniority class in shared state and calls the routine on a new Ldf90. Tests
// change minimum_wage_ or seniority_class_ between cases, and the next check picks the change up.
class BaseTypeVariablesTest : public settlement_kit::BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"GN", "0991", "Pagos"}));
        ASSERT_TRUE(demo::put_grouping({"RV", "0993", "Valor informado"}));
        ASSERT_TRUE(demo::put_concept({"0993", "Valor informado", "1", "", ""}));
        GLO.QCAD.free();
        load_buffers();
        // Brackets: a percentage by minimum wages, a value by a stratum, a first table
        // naming the second (and one naming none), a value by children, a factor by a
        // reported value in hundredths of a percent.
        for (const auto& [cls, low, high, value, name] :
             {std::tuple{"IC", 0.0, 2.0, 10.0, ""}, std::tuple{"IC", 2.01, 20.0, 5.0, ""},
              std::tuple{"EM", 0.0, 5.0, 77000.0, ""}, std::tuple{"T1", 0.0, 5.0, 0.0, "T2"},
              std::tuple{"TB", 0.0, 5.0, 0.0, ""}, std::tuple{"T2", 0.0, 1.0, 100.0, ""},
              std::tuple{"T2", 1.01, 10.0, 250.0, ""},
              std::tuple{"SV", 0.0, 10000.0, 9000.0, ""}}) {
            demo::TaxBracketRow t;
            t.table_class = cls;
            t.lower = low;
            t.upper = high;
            t.values = {value, 0, 0, 0};
            t.names = {name, "", "", ""};
            ASSERT_TRUE(demo::put_tax_bracket(t)) << rt::driver_message();
        }
        // Seniority: 150 % for any seniority in "TT", none under 50 years in "TN".
        ASSERT_TRUE(demo::put_seniority_bracket({"TT", 0, 100, 150}));
        ASSERT_TRUE(demo::put_seniority_bracket({"TN", 50, 60, 200}));
        // The payment falls in the month before the retirement of 11 December, which the
        // adjustment of last month's payments needs to find its 850,000.
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "0991";
        a.year = "2026";
        a.month = "11";
        a.period = "2";
        a.value = 850000;
        a.hours_per_day = 7;
        a.start_date = make_date(11, 16, 2026);
        a.end_date = make_date(11, 30, 2026);
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        // CERO exists with a value of 0, which the routines flag as an error, while a name that is
        // not stored leaves a base of 0 with no error.
        for (const auto& [name, value] : {std::pair{"ESTRATO", "3000"}, std::pair{"HIJOS", "2000"},
                                          std::pair{"FACT", "0.5"}, std::pair{"CERO", "0"}}) {
            ASSERT_TRUE(demo::put_employee_variable("E008", "", name, value));
        }
    }
    // The value reported under 0993 in the period, 0 for none.
    void report(double value) {
        demo::NoveltyRow n;
        // One id serves every call, so that a case's value takes the place of the one before; the
        // cases with nothing reported depend on that.
        n.id = 9501;
        n.employee = "E008";
        n.concept_code = "0993";
        n.value = value;
        n.date = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    // Cases are filled by position, so the order of the fields matters. The base is compared only
    // when no error is expected; otherwise value is a filler.
    struct Case {
        const char* what;
        Settings settings;
        double value;   // the base left
        int error = 0;  // the concept ends without a line
        double reported = 1000000;
        const char* grouping = "RV";
    };
    void check(void (*routine)(basetype::Ldf90&), const Case& c) {
        SCOPED_TRACE(c.what);
        report(c.reported);
        prepare(c.settings);
        GLO.W_SALH_ACT = 10000;
        VSY.SAL_MIN_LEGA = minimum_wage_;
        // Written for every case, so that a class an earlier case took from "Ldf:TablaAntg" does
        // not carry over into one that expects none.
        GLO.CLASE_ANTG = seniority_class_;
        basetype::Ldf90 p;
        p.TBD.AGRUP_CPT_AC = c.grouping;
        routine(p);
        EXPECT_EQ(p.ERROR, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(p.w_vlr, c.value, 0.0001);
        }
    }

    double minimum_wage_ = 1400000;
    const char* seniority_class_ = "";
};

TEST_F(BaseTypeVariablesTest, ATablePercentageOfTheSalaryInMinimumWages) {
    ASSERT_EQ(TNM.HORS_POR_MES, 210);
    const Settings table = {{"Ldf:TABLAIMP", "IC"}};
    // 2,100,000 is 1.5 minimum wages of 1,400,000: 10 %.
    check(basetype::TPBASE_TIC, {"1.5 minimum wages", table, 210000, 0, 0, "GL"});
    // GN's payment is an accumulated one of November and does not count as a line of the
    // settlement.
    check(basetype::TPBASE_TIC, {"no lines of the grouping", table, 0, 1, 0, "GN"});
    check(basetype::TPBASE_TIC, {"no table", {}, 0, 1, 0, "GL"});
    minimum_wage_ = 700000;
    // 2,100,000 / 700,000 = 3, in the bracket from 2.01 to 20, and 5 % of 2,100,000 is 105,000.
    check(basetype::TPBASE_TIC, {"3 minimum wages: 5 %", table, 105000, 0, 0, "GL"});
    minimum_wage_ = 100000;
    check(basetype::TPBASE_TIC, {"21 minimum wages: no bracket", table, 0, 1, 0, "GL"});
    minimum_wage_ = 0;
    // The salary is measured in minimum wages, so a wage of 0 leaves nothing to divide by; the
    // case expects an error and a trace.
    check(basetype::TPBASE_TIC, {"no minimum wage of the year", table, 0, 1, 0, "GL"});
    EXPECT_TRUE(traced("TPBASE_TIC salario minimo) Empleado E008 Concepto 0990"));
}

TEST_F(BaseTypeVariablesTest, TheTableValueOfEmployeeVariables) {
    // 3,000 / 1,000 = 3 lies in EM's bracket from 0 to 5, worth 77,000; without the factor the
    // 3,000 itself is looked up and misses.
    const Case timp[] = {
        {"a stratum of 3",
         {{"Ldf:VarEMV", "ESTRATO"}, {"Ldf:TABLAIMP", "EM"}, {"Ldf:FACTOR", "1000"}},
         77000},
        {"no divisor: 3,000 has no bracket",
         {{"Ldf:VarEMV", "ESTRATO"}, {"Ldf:TABLAIMP", "EM"}},
         0,
         1},
        {"no such variable: no base, nothing flagged",
         {{"Ldf:VarEMV", "OTRA"}, {"Ldf:TABLAIMP", "EM"}},
         0},
        {"a variable of 0", {{"Ldf:VarEMV", "CERO"}, {"Ldf:TABLAIMP", "EM"}}, 0, 1},
        {"no table", {{"Ldf:VarEMV", "ESTRATO"}}, 0, 1},
    };
    for (const Case& c : timp) check(basetype::TPBASE_TIMP, c);
    // The factor divides both variables: 3 finds the T1 bracket that names T2, and 2 falls there
    // between 1.01 and 10, which gives 250.
    const Settings two = {
        {"Ldf:VarEMV", "ESTRATO"}, {"Ldf:VarEMV2", "HIJOS"}, {"Ldf:FACTOR", "1000"}};
    const auto with = [&](Settings s, const char* table) {
        s.emplace_back("Ldf:TABLAIMP", table);
        return s;
    };
    // The case whose second variable is not stored has no factor either, so 3,000 would miss T1;
    // expecting no error means the missing variable is noticed first.
    const Case tim2[] = {
        {"the second table named by the first: 2 children", with(two, "T1"), 250},
        {"a first bracket naming no table", with(two, "TB"), 0, 1},
        {"no first bracket", with(two, "T2"), 0, 1},
        {"no second variable: nothing flagged",
         {{"Ldf:VarEMV", "ESTRATO"}, {"Ldf:VarEMV2", "OTRA"}, {"Ldf:TABLAIMP", "T1"}},
         0},
        {"no second variable named", {{"Ldf:VarEMV", "ESTRATO"}, {"Ldf:TABLAIMP", "T1"}}, 0, 1},
    };
    for (const Case& c : tim2) check(basetype::TPBASE_TIM2, c);
}

TEST_F(BaseTypeVariablesTest, TheReportedValueTimesTheSeniorityFactor) {
    // The reported 1,000,000 times TT's 150 % is 1,500,000.
    check(basetype::TPBASE_TAG, {"the class of the settings", {{"Ldf:TablaAntg", "TT"}}, 1500000});
    check(basetype::TPBASE_TAG, {"no class at all", {}, 0, 1});
    check(basetype::TPBASE_TAG,
          {"no seniority bracket: not settled", {{"Ldf:TablaAntg", "TN"}}, 0, 1});
    check(basetype::TPBASE_TAG, {"nothing reported", {{"Ldf:TablaAntg", "TT"}}, 0, 1, 0});
    // Set only now, since the case with no class at all needs none in force; from here
    // GLO.CLASE_ANTG alone supplies it.
    seniority_class_ = "TT";
    check(basetype::TPBASE_TAG, {"the class already in force", {}, 1500000});
}

TEST_F(BaseTypeVariablesTest, TheReportedValueTimesAnEmployeeVariable) {
    const Case cases[] = {
        {"a half", {{"Ldf:VarEMV", "FACT"}}, 500000},
        {"no such variable: nothing flagged", {{"Ldf:VarEMV", "OTRA"}}, 0},
        {"a variable of 0", {{"Ldf:VarEMV", "CERO"}}, 0, 1},
        {"no variable named", {}, 0, 1},
        {"nothing reported", {{"Ldf:VarEMV", "FACT"}}, 0, 1, 0},
    };
    for (const Case& c : cases) check(basetype::TPBASE_EMV, c);
}

TEST_F(BaseTypeVariablesTest, LastMonthsPaymentsAdjustedToATablePercentage) {
    const Settings sv = {{"Ldf:TABLAIMP", "SV"}, {"Ldf:CptoPago", "GN"}, {"Ldf:Tipsalario", "ma"}};
    Settings equal = sv;
    // This replaces the default 85 as the percentage already paid; at 90 it equals the table's, so
    // the base is 0 without an error.
    equal.emplace_back("Ldf:PorcSal", "90");
    // The reported 5,000 selects SV's bracket up to 10,000, whose 9,000 is 90 %; 900,000 less the
    // 850,000 paid leaves 50,000. The cases that lack a setting keep 5,000, so that a missed
    // bracket is not what ends them.
    const Case cases[] = {
        // 850,000 paid at 85 % is 1,000,000 at 100 %; at 90 % 900,000.
        {"from the default 85 % to 90 %", sv, 50000, 0, 5000},
        {"the table's percentage already paid", equal, 0, 0, 5000},
        {"not the previous month", {{"Ldf:TABLAIMP", "SV"}, {"Ldf:CptoPago", "GN"}}, 0, 1, 5000},
        {"no bracket for the value", sv, 0, 1, 20000},
        {"no payment grouping", {{"Ldf:TABLAIMP", "SV"}, {"Ldf:Tipsalario", "MA"}}, 0, 1, 5000},
        {"no table", {{"Ldf:CptoPago", "GN"}, {"Ldf:Tipsalario", "MA"}}, 0, 1, 5000},
    };
    for (const Case& c : cases) check(basetype::TPBASE_SV, c);
}

}  // namespace
