// The table rate on a monthly base (LQ021) on the demo company's Ana Gómez (E001), second
// fortnight of December 2026, payroll type of 15 days, 7 hours a day and 210 a month: a
// base of 1,050,000 is a monthly value of 2,100,000, the upper bracket of the test table
// (rate 1000; the lower one, below 2,000,000, has 500), each averaging mode, "Vlr_2", an
// integral salary and a system variable's cap.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

class TableRateTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9970";
        c.description = "Tarifa por tabla";
        c.pay_policy = "LQ021";
        c.worker_grouping = "TARIFA";
        c.grouping_datum = "SI";
        c.rate_table = "TR";
        ASSERT_TRUE(demo::put_concept(c));
        for (const auto& [grouping, code] : {std::pair{"TBA", "9971"}, std::pair{"TAC", "9972"},
                                             std::pair{"TAH", "9973"}, std::pair{"TBH", "9974"}})
            run_kit::put_grouping_entry(grouping, code);
        ASSERT_TRUE(demo::put_grouping_member("E001", "TARIFA", "SI"));
        exec(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
            "('TR', 0, 1999999.99, 500), ('TR', 2000000, 999999999, 1000)");
        // November and the first fortnight of December closed.
        exec(
            "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND (MES = '11' OR (MES = '12' AND "
            "PERIODO = '1'))");
    }
    // The concept's line (-1 when nothing was posted) with the period's base of 1,050,000
    // and `hours` base hours.
    double pay(const Settings& s, double hours = 105) {
        for (const char* name :
             {"Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BA",
              "Agrup_Cpt_BH", "N_Var_Sys", "N_Var_Trab", "Vlr_1", "Vlr_2"}) {
            auto it = s.find(name);
            run_kit::put_variable("9970", name, it == s.end() ? "" : it->second);
        }
        period("2");
        prepare("E001", "9970");
        TBC.REDONDEO = "T";
        TBC.TABLA = "TR";
        EMP.REL_LABORAL = relation_;
        VSY.PORC_SAL_INT = 30;
        VSY.VAR_SYS_01 = cap_;
        for (const auto& [code, value, h] :
             {std::tuple{"9971", 1'050'000.0, 0.0}, std::tuple{"9974", 0.0, hours}}) {
            testkit::record_line(code, value, h);
        }
        LQ021();
        return testkit::recorded_value("9970");
    }
    static Settings mode(const char* m, const Settings& more = {}) {
        Settings s = {{"Pm1Ps1", m}, {"Agrup_Cpt_BA", "TBA"}, {"Agrup_Cpt_BH", "TBH"}};
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    }
    std::string relation_ = "01";
    double cap_ = 0;
};

TEST_F(TableRateTest, EachAveragingModeChoosesTheBracket) {
    EXPECT_EQ(find_policy("LQ021"), &LQ021);
    struct Case {
        const char* what;
        Settings s;
        double hours;
        double expected;
    };
    const Case cases[] = {
        {"M: the base brought to a month", mode("M"), 105, 105'000},
        {"M: Vlr_2 1000 divides the rate", mode("M", {{"Vlr_2", "1000"}}), 105, 10'500},
        {"C: the base over its hours", mode("c"), 105, 105'000},
        {"C: twice the hours, the lower bracket", mode("C"), 210, 52'500},
        {"N with Vlr_1 0: the period alone", mode("N"), 105, 105'000},
        // One earlier fortnight without base halves the monthly value.
        {"F: the period and one before", mode("F"), 105, 52'500},
        {"a mode outside the five: a monthly value of 0", mode("X"), 105, 52'500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(pay(c.s, c.hours), c.expected);
    }
    // F with the first fortnight's base: the average reaches the upper bracket.
    run_kit::put_accumulation("E001", "9971", "12", "1", 1'050'000);
    EXPECT_DOUBLE_EQ(pay(mode("F")), 210'000);
}

TEST_F(TableRateTest, ModePTakesThePreviousMonthsHourlyValue) {
    // November: 2,100,000 over 210 hours, 10,000 an hour, 2,100,000 a month: the upper rate
    // 1000 / (100 × 100) of it over the month's periods with a state (the closed first
    // fortnight: 1 of 15 days), times 105 / 7 hours.
    for (const char* prd : {"1", "2"}) {
        run_kit::put_accumulation("E001", "9972", "11", prd, 1'050'000);
        run_kit::put_accumulation("E001", "9973", "11", prd, 0, 105);
    }
    EXPECT_DOUBLE_EQ(pay(mode("P")), -1);
    EXPECT_DOUBLE_EQ(pay(mode("P", {{"Agrup_Cpt_AC", "TAC"}, {"Agrup_Cpt_AH", "TAH"}})), 210'000);
}

TEST_F(TableRateTest, IntegralSalaryCapMembershipAndAMissingMode) {
    // 70 % of the monthly value chooses the lower bracket and 70 % of the base is paid.
    period("2");
    relation_ = VSY.REL_SALIN.clip();
    EXPECT_DOUBLE_EQ(pay(mode("M")), 36'750);
    relation_ = "01";
    // A cap of 1,050,000 on a monthly value of 2,100,000 halves the base (mode C).
    cap_ = 1'050'000;
    EXPECT_DOUBLE_EQ(pay(mode("C", {{"N_Var_Sys", "1"}})), 52'500);
    cap_ = 0;
    // Not a member with the datum: nothing; a blank mode: nothing, and the line says why.
    exec("UPDATE OGR SET DATO = 'NO' WHERE OFICIO = 'E001'");
    EXPECT_DOUBLE_EQ(pay(mode("M")), -1);
    exec("UPDATE OGR SET DATO = 'SI' WHERE OFICIO = 'E001'");
    EXPECT_DOUBLE_EQ(pay(mode("")), -1);
    EXPECT_TRUE(trace_has("Debe indicar P,M,N,C en parametro 1 del concepto 9970"));
}

}  // namespace
