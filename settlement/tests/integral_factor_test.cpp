// The prestational part of an integral salary in Hugo Mejía's (E008) final settlement: a
// percentage of a grouping's lines, grossed up or not, the hourly portion by each split,
// the system's factor, and the employees and lines it leaves alone.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/lqd.h"
#include "data/tables/vsy.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

class IntegralFactorTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        dates(make_date(11, 30, 2026), make_date(12, 10, 2026));
        ASSERT_TRUE(demo::put_grouping({"BINT", "0001", "Salario integral"}));
    }
    // The employee on an integral salary with his own factor; a salary line of 7,000,000
    // and 16 hours in the grouping.
    void integral(double own_factor, const std::string& relation = "INT") {
        ASSERT_TRUE(db().exec("UPDATE EMP SET REL_LABORAL = '" + relation + "', FACT_PREST = " +
                              std::to_string(own_factor) + " WHERE EMPLEADO = 'E008'"));
        remove_lines();
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 10, 2026);
        l.concept_code = "0001";
        l.value = 7000000;
        l.hours = 16;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // The factor's concept's line, after the salary line.
    std::string factor_line() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, DIAS_PORC, VALOR, SAL_PRO FROM LQD "
            "WHERE CNS_LQE = " +
                std::to_string(header) + " AND CONCEPTO = '0485'",
            "{} {} {} {}");
    }
    void settle(const Settings& settings, double hand_value = 0) {
        remove_settings("0485");
        for (const auto& [name, value] : settings) put_variable("0485", name, value);
        position("1200");
        GLO.TAB_C.buffer.CONCEPTO = "0485";
        GLO.TAB_C.buffer.TIPO = "1";
        VSY.REL_SALIN = "INT";
        VSY.PORC_SAL_INT = 30;
        GLO.W_SALH_ACT = 50000;
        GLO.HSLFCT = 1;
        TNM.HORS_POR_MES = 240;
        LQD.VALOR = hand_value;
        LDF56();
    }
};

TEST_F(IntegralFactorTest, TheFactorIsPaidOnABaseOrOnTheHours) {
    const Settings base = {{"Ldf:Agrup_Cpt_BA", "BINT"}};
    const Settings hours = {{"Ldf:TipCal", "F"}, {"Ldf:Agrup_Cpt_AC", "BINT"}};
    const auto with = [](Settings s, const std::string& name, const std::string& value) {
        s.emplace_back(name, value);
        return s;
    };
    struct Case {
        const char* what;
        double own_factor;
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a percentage of the base", 30, base, "0485 0.3 2100000.0 7000000.0"},
        {"of the base grossed up", 30, with(base, "Ldf:Pm1Ps1", "I"),
         "0485 0.3 3000000.0 10000000.0"},
        {"no own factor", 0, base, ""},
        {"the system's factor when so set", 0, with(base, "Ldf:Pm1Ps2", "v"),
         "0485 0.3 2100000.0 7000000.0"},
        // 12,000,000 a month: 15,000 of each hour are the benefits' part, 16 hours.
        {"the hourly portion", 30, hours, "0485 0.0 240000.0 0.0"},
        // (12,000,000 less 12,000,000 / 1.3) / 240 x 16, rounded to the peso.
        {"the hourly portion of a salary divided by the factor", 30,
         with(hours, "Ldf:TpFACT_PRES", "d"), "0485 0.0 184615.0 0.0"},
        {"the hourly portion of the factor's share", 30, with(hours, "Ldf:TpFACT_PRES", "I"),
         "0485 0.0 560000.0 0.0"},
        {"an unknown split pays the whole hour", 30, with(hours, "Ldf:TpFACT_PRES", "X"),
         "0485 0.0 800000.0 0.0"},
        {"nothing to pay", 30, with(base, "Ldf:Npag", "S"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        integral(c.own_factor);
        settle(c.settings);
        EXPECT_EQ(factor_line(), c.expected);
    }
}

TEST_F(IntegralFactorTest, AnotherRelationOrAHandEnteredLineRecordNothing) {
    integral(30, "LAB");
    settle({{"Ldf:Agrup_Cpt_BA", "BINT"}});
    EXPECT_EQ(factor_line(), "");
    integral(30);
    settle({{"Ldf:Agrup_Cpt_BA", "BINT"}}, 5000);
    EXPECT_EQ(factor_line(), "");
}

}  // namespace
