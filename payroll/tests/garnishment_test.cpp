// The garnishment policy on a demo employee with 2,000,000 of earnings in the base grouping
// (80 hours): each non-garnishable rule and each kind of value, the caps over all
// garnishments, the order's maximum and balance, several garnishments in one call and the
// novelties refused for want of an order of the employee.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/structure.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

// The variables a case may set ("Ag"/"Ag" ones apart), so each case starts from blank ones.
const char* const kGarnishmentTestNames[] = {
    "MnjNoEmb",   "SalariosTope", "NSalTope",  "Vlr_2",        "TopeNoEmb",  "Vlr_3",
    "TiempoTope", "AgrupTiempo",  "NoEmbProp", "Pm1Ps1",       "PorcExcEmb", "PorcExcEmb2",
    "Vlr_1",      "Basico",       "CptoDev",   "Agrup_Cpt_DA", "N_Var_Sys",  "Debug"};
const char* const kAggregates[] = {"Agrup_Cpt_BA", "PerAnt",       "AgrupVariable",
                                   "PorcVariable", "Agrup_Cpt_BH", "Agrup_Cpt_AC"};

class GarnishmentTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        for (const char* code : {"9926", "9927", "9928"}) {
            demo::ConceptRow c;
            c.code = code;
            c.description = "Embargo judicial";
            c.pay_policy = "LQ027";
            c.kind = std::string(code) == "9928" ? "1" : "2";
            ASSERT_TRUE(demo::put_concept(c));
        }
        run_kit::put_grouping_entry("BE27", "0001");
        run_kit::put_grouping_entry("BH27", "9926");
        exec("DELETE FROM EBE");
        order(7, "E001", "D");
        order(8, "E001", "F");
        order(9, "E001", "F");
        order(11, "E002", "D");
        RUVAK::MOD.QALIAS.free();
    }
    void order(int number, const char* employee, const char* form, double maximum = 0,
               double paid = 0) {
        exec(
            "INSERT INTO EBE (CNSEBE, EMPLEADO, EMBARGO, FORMA_D, AGR_DVG, SLD_MXM, PAG_ACM) "
            "VALUES (" +
            std::to_string(number) + ", '" + employee + "', 'J" + std::to_string(number) + "', '" +
            form + "', '', " + std::to_string(maximum) + ", " + std::to_string(paid) + ")");
    }
    void settings(const Settings& s) {
        for (const char* name : kGarnishmentTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9927", name, it == s.end() ? "" : it->second);
        }
        for (const char* name : kAggregates) {
            auto it = s.find(name);
            run_kit::put_variable("9927", name, it == s.end() ? "" : it->second, "AG");
        }
    }
    // E001 in the first fortnight with the base grouping's earnings and the novelties.
    void ready(const std::vector<std::pair<std::string, double>>& novelties,
               double earlier_garnishments = 0) {
        period(prd_);
        O_PRDACT();
        prepare("E001", "9927");
        GLO.TAB_C.buffer.REDONDEO = "T";
        line("0001", 80, 2'000'000);
        GLO.W_T_DEV = 2'000'000;  // the earnings the deductions fit in
        if (earlier_garnishments > 0) line("9926", 0, earlier_garnishments);
        for (const auto& [number, value] : novelties) {
            TabNEntry& n = GLO.TAB_N.buffer;
            n = TabNEntry{};
            n.CONCEPTO = "9927";
            n.VALOR = value;
            n.N_PRESTAMO = number;
            GLO.TAB_N.add();
        }
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    const char* prd_ = "1";
    static void line(const char* code, double hours, double value) {
        testkit::record_line(code, value, hours);
    }
    static std::vector<double> recorded(const char* code = "9927") {
        std::vector<double> v;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == code) v.push_back(e.VALOR);
        return v;
    }
    std::vector<double> pay(const Settings& s,
                            const std::vector<std::pair<std::string, double>>& novelties,
                            double earlier_garnishments = 0) {
        settings(s);
        ready(novelties, earlier_garnishments);
        LQ027();
        return recorded();
    }
};

using Values = std::vector<double>;

TEST_F(GarnishmentTest, EachNonGarnishableRuleAndEachValue) {
    EXPECT_EQ(find_policy("LQ027"), &LQ027);
    period("1");
    const double minimum = VSY.SAL_MIN_LEGA;
    ASSERT_GT(minimum, 0);
    ASSERT_LT(minimum, 2'000'000);
    const Settings pct = {{"Agrup_Cpt_BA", "BE27"}, {"PorcExcEmb", "20"}};
    auto with = [](Settings s, const Settings& more) {
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    struct Case {
        const char* rule;
        Settings settings;
        std::string number;
        double reported;
        Values paid;
    };
    const Case cases[] = {
        {"fixed instalment", {{"Agrup_Cpt_BA", "BE27"}}, "9", 50'000, {50'000}},
        {"percentage, nothing excluded", pct, "7", 1, {400'000}},
        {"the reported value as the percentage", {{"Agrup_Cpt_BA", "BE27"}}, "7", 20, {400'000}},
        {"one legal minimum wage",
         with(pct, {{"MnjNoEmb", "S"}, {"SalariosTope", "Legal"}, {"NSalTope", "0"}}),
         "7",
         1,
         {(2'000'000 - minimum) * 0.2}},
        {"two legal minimum wages above the base",
         with(pct, {{"MnjNoEmb", "S"}, {"SalariosTope", "LEGAL"}, {"NSalTope", "2"}}),
         "7",
         1,
         {}},
        {"an unknown minimum wage",
         with(pct, {{"MnjNoEmb", "S"}, {"SalariosTope", "Legales"}}),
         "7",
         1,
         {400'000}},
        {"an amount", with(pct, {{"Vlr_2", "500000"}}), "7", 1, {300'000}},
        {"an amount by time worked",
         with(pct, {{"Vlr_2", "500000"},
                    {"AgrupTiempo", "BE27"},
                    {"NoEmbProp", "S"},
                    {"TiempoTope", "160"}}),
         "7",
         1,
         {(2'000'000 - 250'000) * 0.2}},
        {"time worked above the full period",
         with(pct, {{"Vlr_2", "500000"},
                    {"AgrupTiempo", "BE27"},
                    {"NoEmbProp", "S"},
                    {"TiempoTope", "40"}}),
         "7",
         1,
         {300'000}},
        {"time worked, P above the full period",
         with(pct, {{"Vlr_2", "500000"},
                    {"AgrupTiempo", "BE27"},
                    {"NoEmbProp", "P"},
                    {"TiempoTope", "40"}}),
         "7",
         1,
         {0.2 * (2'000'000 - 1'000'000)}},
        // Two brackets, every amount entered as 100 times its value.
        {"two brackets",
         {{"Agrup_Cpt_BA", "BE27"},
          {"MnjNoEmb", "CR"},
          {"Vlr_2", "30000000"},
          {"TopeNoEmb", "50000000"},
          {"PorcExcEmb", "1250"},
          {"PorcExcEmb2", "2500"},
          {"Vlr_3", "8750000"}},
         "7",
         1,
         {(2'000'000 - 300'000 - 500'000) * 0.25 + 87'500}},
        // 250 hundredths of a percent of the variable base.
        {"fixed plus variable",
         {{"Pm1Ps1", "V"}, {"AgrupVariable", "BE27"}, {"PorcVariable", "250"}},
         "9",
         100'000,
         {150'000}},
        {"a percentage with its base below the amount",
         with(pct, {{"Vlr_2", "3000000"}}),
         "7",
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Values got = pay(c.settings, {{c.number, c.reported}});
        ASSERT_EQ(got.size(), c.paid.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.paid[i], 0.01);
    }
}

TEST_F(GarnishmentTest, APayrollTypeWithoutHoursExcludesNothingByTime) {
    settings({{"Agrup_Cpt_BA", "BE27"},
              {"PorcExcEmb", "20"},
              {"Vlr_2", "500000"},
              {"AgrupTiempo", "BE27"},
              {"NoEmbProp", "P"}});
    ready({{"7", 1}});
    TNM.DIAS_P = 0;        // the full period's hours default to 0
    TNM.HORS_POR_MES = 0;  // and the month's
    LQ027();
    EXPECT_EQ(recorded(), (Values{400'000}));
    EXPECT_TRUE(trace_has("VERPROPOR divisor 0"));
}

TEST_F(GarnishmentTest, CapsBalanceAndSeveralGarnishments) {
    const Settings pct = {{"Agrup_Cpt_BA", "BE27"}, {"PorcExcEmb", "15"}};
    // Half the salary base over all garnishments: 800,000 posted, this one 300,000.
    Settings capped = pct;
    capped["Vlr_1"] = "50";
    capped["Agrup_Cpt_BH"] = "BH27";
    EXPECT_EQ(pay(capped, {{"7", 1}}, 800'000), (Values{200'000}));
    // Posted above the maximum already: negative, nothing posted.
    EXPECT_EQ(pay(capped, {{"7", 1}}, 1'200'000), (Values{}));
    // The order's maximum per period and its balance.
    exec("UPDATE EBE SET SLD_MXM = 250000 WHERE CNSEBE = 7");
    EXPECT_EQ(pay(pct, {{"7", 1}}), (Values{250'000}));
    exec("UPDATE EBE SET SLD_MXM = 1000000, PAG_ACM = 900000 WHERE CNSEBE = 7");
    EXPECT_EQ(pay(pct, {{"7", 1}}), (Values{100'000}));
    exec("UPDATE EBE SET SLD_MXM = 0, PAG_ACM = 0 WHERE CNSEBE = 7");
    // Numbers 8, 8, 9: two lines, the 8's values summed; 9, 8, 9: three lines.
    const Settings fixed = {{"Agrup_Cpt_BA", "BE27"}};
    EXPECT_EQ(pay(fixed, {{"8", 100}, {"8", 50}, {"9", 30}}), (Values{150, 30}));
    EXPECT_EQ(pay(fixed, {{"9", 10}, {"8", 20}, {"9", 30}}), (Values{10, 20, 30}));
}

TEST_F(GarnishmentTest, NoveltiesWithoutAnOrderOfTheEmployeeAreNotDeducted) {
    const Settings fixed = {{"Agrup_Cpt_BA", "BE27"}};
    // No row for 99; 11 is another employee's percentage order.
    EXPECT_EQ(pay(fixed, {{"99", 70'000}}), (Values{}));
    EXPECT_TRUE(trace_has("No Existe  TBN:N_Prestamo 99 TBN:Concepto 9927"));
    EXPECT_EQ(pay(fixed, {{"11", 70'000}}), (Values{}));
    EXPECT_TRUE(trace_has("No corresponde al EMPLEADO E002 TBN:N_Prestamo 11"));
    // Each refused novelty leaves the employee a run message naming it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE IN "
                    "('Embargo 99 sin orden: no descontado', 'Embargo 11 sin orden: no "
                    "descontado')"),
              2);
    // Among others of the call, only the refused one is left out.
    EXPECT_EQ(pay(fixed, {{"9", 10}, {"99", 20}, {"9", 30}}), (Values{10, 30}));
}

TEST_F(GarnishmentTest, TheMonthsDeductionsTurnedIntoARefund) {
    // 500,000 of garnishments deducted in the month's first fortnight.
    demo::AccumulationRow a;
    a.employee = "E001";
    a.concept_code = "9926";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = 500'000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    prd_ = "2";
    Settings s = {{"Agrup_Cpt_BA", "BE27"}, {"Agrup_Cpt_DA", "BH27"}, {"CptoDev", "9928"}};
    // 200,000 less 500,000: 300,000 refunded; the next garnishment of the call is still
    // computed under its own concept (700,000 less 500,000).
    EXPECT_EQ(pay(s, {{"9", 200'000}, {"8", 700'000}}), (Values{200'000}));
    EXPECT_EQ(recorded("9928"), (Values{300'000}));
    EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "9927");
    // Without a refund concept the excess is only zeroed.
    s["CptoDev"] = "";
    EXPECT_EQ(pay(s, {{"9", 200'000}, {"8", 700'000}}), (Values{200'000}));
    EXPECT_EQ(recorded("9928"), (Values{}));
    exec("UPDATE CPR SET ESTADO = '' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
}

TEST_F(GarnishmentTest, AnAliasEmployeesEarningsJoinTheBase) {
    // E002 is the same person under another payroll class, with 1,000,000 of earnings in
    // the overlapping period; E001's own line is in the movement already.
    settings({{"Agrup_Cpt_BA", "BE27"}, {"PorcExcEmb", "20"}});
    ready({{"7", 1}}, 55'000);
    for (const auto& [employee, payroll_class, value] :
         {std::tuple{"E001", "01", 2'000'000.0}, std::tuple{"E002", "02", 1'000'000.0}}) {
        demo::MovementRow m;
        m.employee = employee;
        m.concept_code = "0001";
        m.hours = 80;
        m.value = value;
        m.payroll_class = payroll_class;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    QaliasEntry& e = RUVAK::MOD.QALIAS.buffer;
    e = QaliasEntry{};
    e.EMPLEADO = "E002";
    e.TIPO = "01";
    e.CLASE = "02";
    e.ANO = "2026";
    e.MES = "12";
    e.PERIODO = "1";
    e.F_INICIAL = GLO.F_INICIAL;
    e.LIQUIDA = 1;
    RUVAK::MOD.QALIAS.add();
    LQ027();
    RUVAK::MOD.QALIAS.free();
    // 20 % of 3,000,000.
    EXPECT_EQ(recorded(), (Values{600'000}));
    // The period globals as they were; the movement cache rebuilt from the recorded lines
    // of the employee (the line only cached before is gone, the alias's never came in).
    EXPECT_EQ(GLO.TIPO_NOM.clip(), "01");
    EXPECT_EQ(GLO.CLASE_NOM.clip(), "01");
    EXPECT_EQ(GLO.ANO.clip(), "2026");
    EXPECT_EQ(GLO.MES.clip(), "12");
    EXPECT_EQ(GLO.PRD.clip(), "1");
    EXPECT_EQ(recorded("0001"), (Values{2'000'000}));
    EXPECT_EQ(recorded("9926"), (Values{}));
}

}  // namespace
