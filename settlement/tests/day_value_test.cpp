// The day-value policy's rule chain in Hugo Mejía's (E008) final settlement: the fixed
// instalment, the net days at a value per day, the day value of the salary's bracket, and
// the switches that compute nothing.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/incometax.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

class DayValueTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        // Paid up to 30 November, retired on 10 December, the retirement day counting.
        dates(make_date(11, 30, 2026), make_date(12, 10, 2026));
        demo::TaxBracketRow low{"DV", 0, 2, {20000, 0, 0, 0}, {}};
        demo::TaxBracketRow high{"DV", 2.0001, 100, {30000, 0, 0, 0}, {}};
        ASSERT_TRUE(demo::put_tax_bracket(low)) << rt::driver_message();
        ASSERT_TRUE(demo::put_tax_bracket(high)) << rt::driver_message();
    }
    void settle(const Settings& settings, double hand_value = 0) {
        remove_settings("0486");
        for (const auto& [name, value] : settings) put_variable("0486", name, value);
        position("1200");
        GLO.TAB_C.buffer.CONCEPTO = "0486";
        GLO.TAB_C.buffer.TIPO = "1";
        GLO.W_SALH_ACT = 5000;
        TNM.HORS_POR_MES = 240;
        VSY.SAL_MIN_LEGA = 1000000;
        LQE.CES_PAGAR = 500000;  // the base of the line, unless the rest days replace it
        LQD.VALOR = hand_value;
        LDF92();
    }
};

TEST_F(DayValueTest, EachConfiguredRuleReplacesTheValueBeforeIt) {
    struct Case {
        const char* what;
        Settings settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a fixed instalment", {{"Ldf:Cuota", "500000"}}, "0486 0.0 500000.0"},
        // 1 to 10 December less Sunday the 6th and the holiday of the 8th: 8 days at 1,000.
        {"the net days at a value per day",
         {{"Ldf:Cuota", "500000"}, {"Ldf:DiasLab", "T"}, {"Ldf:Vlrdia", "100000"}},
         "0486 0.0 8000.0"},
        {"no value per day keeps the instalment",
         {{"Ldf:Cuota", "500000"}, {"Ldf:DiasLab", "T"}},
         "0486 0.0 500000.0"},
        // 1,200,000 a month is 1.2 minimum wages: the low bracket, 20,000 a day.
        {"the bracket of the salary in minimum wages",
         {{"Ldf:DiasLabTab", "T"}, {"Ldf:TablaIMP", "DV"}, {"Ldf:DivMLV", "S"}},
         "0486 0.0 160000.0"},
        {"the net days as hours",
         {{"Ldf:DiasLabTab", "T"},
          {"Ldf:TablaIMP", "DV"},
          {"Ldf:DivMLV", "S"},
          {"Ldf:GrbDiasLab", "S"}},
         "0486 8.0 160000.0"},
        {"a salary outside every bracket cancels the earlier rules",
         {{"Ldf:Cuota", "500000"}, {"Ldf:DiasLabTab", "T"}, {"Ldf:TablaIMP", "DV"}},
         ""},
        {"nothing to compute", {{"Ldf:Cuota", "500000"}, {"Ldf:Npag", "s"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        settle(c.settings);
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, HORAS, VALOR FROM LQD WHERE CNS_LQE = " +
                                            std::to_string(header),
                                        "{} {} {}"),
                  c.expected);
    }
    // A hand-entered line stands.
    remove_lines();
    settle({{"Ldf:Cuota", "500000"}}, 7000);
    EXPECT_EQ(lines(), "");
}

TEST_F(DayValueTest, TheSurchargeAndTheWeekendRestDays) {
    // Title 10, training 20 at 50 %, experience 0; rest days marked by worker variable 3.
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET VAR_TRA_01 = 10, VAR_TRA_02 = 20, VAR_TRA_03 = 1 "
                  "WHERE EMPLEADO = 'E008'"));
    const Settings surcharge = {{"Ldf:Cuota", "500000"},
                                {"Ldf:TipVar", "m"},
                                {"Ldf:titulo", "1"},
                                {"Ldf:Capacitacion", "2"},
                                {"Ldf:PorcCapacitacion", "50"},
                                {"Ldf:FormaPago", "S"}};
    const auto with = [](Settings s, const std::string& name, const std::string& value) {
        s.emplace_back(name, value);
        return s;
    };
    const Settings rest = {
        {"Ldf:Cuota", "500000"}, {"Ldf:DescansoRec", "S"}, {"Ldf:NroVarEmp", "3"}};
    struct Case {
        const char* what;
        rt::Date retired;
        Settings settings;
        std::string expected;
    };
    // 11 December 2026 is a Friday; the retirement day counts, so the header says the 12th.
    const rt::Date friday = make_date(12, 11, 2026), saturday = make_date(12, 12, 2026),
                   sunday = make_date(12, 13, 2026);
    const std::vector<Case> cases = {
        // A rate of 20 % of the hourly 5,000 on one hour.
        {"the surcharge", friday, surcharge, "0486 0.0 501000.0 500000.0"},
        {"another kind of surcharge", friday, with(surcharge, "Ldf:TipVar", "X"),
         "0486 0.0 500000.0 500000.0"},
        {"no surcharge unless paid",
         friday,
         {{"Ldf:Cuota", "500000"}, {"Ldf:TipVar", "M"}, {"Ldf:titulo", "1"}},
         "0486 0.0 500000.0 500000.0"},
        // Two days of E008's 7 hours at 5,000; the monthly salary is the line's base.
        {"two rest days for a Friday", friday, rest, "0486 14.0 70000.0 1200000.0"},
        {"one for a Saturday", saturday, rest, "0486 7.0 35000.0 1200000.0"},
        {"as many as set for a Saturday", saturday, with(rest, "Ldf:DiaXSab", "3"),
         "0486 21.0 105000.0 1200000.0"},
        {"none for a Sunday", sunday, rest, "0486 0.0 500000.0 500000.0"},
        {"none for an employee not marked", friday, with(rest, "Ldf:NroVarEmp", "1"),
         "0486 0.0 500000.0 500000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dates(make_date(11, 30, 2026), c.retired);
        remove_lines();
        settle(c.settings);
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, HORAS, VALOR, SAL_PRO FROM LQD WHERE "
                                        "CNS_LQE = " +
                                            std::to_string(header),
                                        "{} {} {} {}"),
                  c.expected);
    }
}

}  // namespace
