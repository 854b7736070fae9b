// The day-value policy's rule chain in Hugo Mejía's (E008) final settlement: the fixed
// instalment, the net days at a value per day, the day value of the salary's bracket, and
// the switches that compute nothing.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "demo/structure.h"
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

// The triggered concepts by cost centre: the trigger grouping's amounts of the period's
// novelties (120,000 and 10 hours in VEN, 50,000 and 4 hours in ADM) or of the
// settlement's lines, one line per cost centre at a rate by value (over "Ldf:DiasDivDispara")
// or by hours (over the month's 240); the cost centre set in the header's buffer only, its
// other fields as they were for the concepts after it.
TEST_F(DayValueTest, TheTriggeredConceptsByCostCentre) {
    ASSERT_TRUE(demo::put_grouping({"DISP", "0030", "Conceptos que disparan"}));
    for (const auto& [centre, value, hours] : std::vector<std::tuple<const char*, double, double>>{
             {"VEN", 100000, 8}, {"ADM", 50000, 4}, {"VEN", 20000, 2}}) {
        demo::NoveltyRow n;
        n.employee = "E008";
        n.concept_code = "0030";
        n.value = value;
        n.hours = hours;
        n.cost_centre = centre;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    const Settings trigger = {{"Ldf:DisparaCPT", "S"},
                              {"Ldf:AgrDispara", "DISP"},
                              {"Ldf:VlrHrsDispara", "2"},
                              {"Ldf:DiasDivDispara", "10"},
                              {"Ldf:LeeCcosto", "N"}};
    // Sales is a centre of city indicator "E" for the demo company, administration is not.
    for (const auto& [centre, city] :
         std::vector<std::pair<const char*, const char*>>{{"VEN", "E"}, {"ADM", ""}}) {
        demo::StructureCodeRow r;
        r.index = "Ccosto";
        r.code = centre;
        r.description = centre;
        r.company = demo::kDemoCompany;
        r.city = city;
        ASSERT_TRUE(demo::put_structure_code(r)) << rt::driver_message();
    }
    struct Case {
        const char* what;
        Settings settings;
        bool settled_lines;  // the grouping's amounts as lines of the settlement
        double worker_rate;  // the employee's third worker variable
        std::string expected;
    };
    const auto with = [](Settings s, const Settings& more) {
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    const Settings by_city = {{"Ldf:DisparaCPT", "S"},
                              {"Ldf:AgrDispara", "DISP"},
                              {"Ldf:VlrHrsDispara", "2"},
                              {"Ldf:DiasDivDispara", "10"}};
    const std::vector<Case> cases = {
        {"by value from the novelties", trigger, false, 0, "0486 ADM 10000.0 0486 VEN 24000.0"},
        {"by hours from the novelties",
         with(trigger, {{"Ldf:TpDispara", "f"}, {"Ldf:VlrHrsDispara", "240000"}}), false, 0,
         "0486 ADM 4000.0 0486 VEN 10000.0"},
        {"all under the employee's cost centre", with(trigger, {{"Ldf:DistCcosto", "n"}}), false, 0,
         "0486 {emp} 34000.0"},
        {"no divisor", with(trigger, {{"Ldf:DiasDivDispara", "0"}}), false, 0, ""},
        {"no rate", with(trigger, {{"Ldf:VlrHrsDispara", "0"}}), false, 0, ""},
        {"off", with(trigger, {{"Ldf:DisparaCPT", "N"}}), false, 0, ""},
        // "Q" takes the settlement's lines when "Liq:Aplica_NS" is blank
        {"by value from the settlement's lines", with(trigger, {{"Ldf:DisparaCPT", "Q"}}), true, 0,
         "0030 ADM 50000.0 0030 VEN 100000.0 0486 ADM 10000.0 0486 VEN 20000.0"},
        // each line's share of the subsidy, by its hours, is added to its value
        {"the subsidy's share", with(trigger, {{"Ldf:DisparaCPT", "Q"}, {"Ldf:VlrSub", "240000"}}),
         true, 0, "0030 ADM 50000.0 0030 VEN 100000.0 0486 ADM 10267.0 0486 VEN 21067.0"},
        // only cost centres whose city indicator is "E" are gathered
        {"by the city indicator", by_city, false, 0, "0486 VEN 24000.0"},
        {"the worker's own rate",
         with(trigger, {{"Ldf:MnjHrsDispara", "q"}, {"Ldf:N_Var_Trab", "3"}}), false, 3,
         "0486 ADM 15000.0 0486 VEN 36000.0"},
        {"no worker variable named", with(trigger, {{"Ldf:MnjHrsDispara", "Q"}}), false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        if (c.settled_lines) {
            for (const auto& [centre, value] :
                 std::vector<std::pair<const char*, double>>{{"VEN", 100000}, {"ADM", 50000}}) {
                demo::SettlementLineRow l;
                l.header = header;
                l.employee = "E008";
                l.retired = make_date(12, 10, 2026);
                l.concept_code = "0030";
                l.value = value;
                l.hours = value / 12500;  // 8 and 4
                l.cost_centre = centre;
                ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
            }
        }
        const std::string stored = header_field(header, "CCOSTO");
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        remove_settings("0486");
        for (const auto& [name, value] : c.settings) put_variable("0486", name, value);
        position("1200");
        GLO.TAB_C.buffer.CONCEPTO = "0486";
        GLO.TAB_C.buffer.TIPO = "1";
        TNM.HORS_POR_MES = 240;
        LQE.CES_PAGAR = 500000;
        EMP.VAR_TRA_03 = c.worker_rate;
        GLO.CIAUSR = demo::kDemoCompany;  // the user's company, whose cost centres are read
        const double salary = LQE.SAL_BAS_MES;
        const rt::Date paid_to = LQE.F_RET_ANT, last_paid = LQE.F_ULP, retired = LQE.F_RETIRO;
        std::string expected = c.expected;
        if (const auto at = expected.find("{emp}"); at != std::string::npos)
            expected.replace(at, 5, EMP.CCOSTO.clip());
        LDF92();
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, CCOSTO, VALOR FROM LQD WHERE CNS_LQE = " +
                                            std::to_string(header) + " ORDER BY CONCEPTO, CCOSTO",
                                        "{} {} {}"),
                  expected);
        EXPECT_EQ(LQE.SAL_BAS_MES, salary);
        EXPECT_EQ(LQE.F_RET_ANT, paid_to);
        EXPECT_EQ(LQE.F_ULP, last_paid);
        EXPECT_EQ(LQE.F_RETIRO, retired);
        EXPECT_EQ(header_field(header, "CCOSTO"), stored);
    }
    GLO.CIAUSR = "";
}

}  // namespace
