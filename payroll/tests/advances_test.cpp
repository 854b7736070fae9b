// Commissions, labour pay net of the month's advances with its guaranteed minimum, and the
// general advance deducted once a month, on the demo company's Ana Gómez (E001).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/periods.h"
#include "data/globals.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

const char* const kNames[] = {"TipoCPT",   "RespetarNVN",    "N_Con_Per",      "RestVac",
                              "Npag",      "Debug",          "AgrDispara",     "AgrBase",
                              "AgrComPag", "CtlMinimo",      "VlrMinimo",      "CalculaHRS",
                              "DiasLab",   "AgrupAnticipos", "AgrupDAnticipos"};

class AdvancesTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9930";
        c.description = "Anticipos y comisiones";
        c.pay_policy = "LQ093";
        ASSERT_TRUE(demo::put_concept(c));
        // ADV: the advances paid (9931); DAD: the advance deductions (9932); the commission's
        // trigger (9933), base (9934) and accumulated commission (9935).
        for (const auto& [grouping, code] :
             {std::pair{"ADV", "9931"}, std::pair{"DAD", "9932"}, std::pair{"TRG", "9933"},
              std::pair{"BAS", "9934"}, std::pair{"COM", "9935"}})
            run_kit::put_grouping_entry(grouping, code);
    }
    void settings(const Settings& s) {
        for (const char* name : kNames) {
            auto it = s.find(name);
            run_kit::put_variable("9930", name, it == s.end() ? "" : it->second);
        }
    }
    // An accumulation of E001 in a period of 2026, which is then closed.
    void accumulate(const char* concept_code, const char* month, const char* prd, double value,
                    double hours = 0) {
        run_kit::put_accumulation("E001", concept_code, month, prd, value, hours);
        exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '" + std::string(month) +
             "' AND PERIODO = '" + prd + "'");
        GLO.QCPR.free();
    }
    void ready(const char* prd) {
        period(prd);
        O_PRDACT();
        prepare("E001", "9930");
        TBC.REDONDEO = "T";
        GLO.W_T_DEV = 10'000'000;  // earnings enough for a deduction
    }
    static void reported(double value, double hours = 0) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = "9930";
        n.VALOR = value;
        n.HORAS = hours;
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    static void result_line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    // The concept's line: value and hours; value -1 when nothing was posted.
    static std::pair<double, double> line() {
        std::pair<double, double> r{-1, -1};
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == "9930") r = {e.VALOR, e.HORAS};
        return r;
    }
};

TEST_F(AdvancesTest, LabourPayNetOfTheMonthsAdvancesWithItsMinimum) {
    EXPECT_EQ(find_policy("LQ093"), &LQ093);
    // 400,000 advanced in 105 hours of the first fortnight.
    accumulate("9931", "12", "1", 400'000, 105);
    const Settings labour = {{"TipoCPT", "A"}, {"RespetarNVN", "N"}, {"AgrupAnticipos", "ADV"}};
    auto with = [](Settings s, const Settings& more) {
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    struct Case {
        const char* what;
        const char* prd;
        Settings settings;
        double reported, reported_hours;
        double value, hours;
    };
    const Case cases[] = {
        // The month's first fortnight has nothing earlier to take off.
        {"first fortnight", "1", with(labour, {{"CalculaHRS", "N"}}), 900'000, 0, 900'000, -1},
        {"second fortnight", "2", with(labour, {{"CalculaHRS", "N"}}), 900'000, 0, 500'000, -1},
        // Reported hours: the minimum (2,100,000 a month of 210 hours) is prorated by the
        // hours of the month so far, 210: what it adds to is 500,000 + 400,000.
        {"the minimum on reported hours", "2",
         with(labour, {{"CtlMinimo", "VAR"}, {"VlrMinimo", "210000000"}}), 900'000, 105, 1'700'000,
         105},
        // Without hours the minimum is prorated to nothing.
        {"the minimum without hours", "2",
         with(labour, {{"CtlMinimo", "VAR"}, {"VlrMinimo", "210000000"}, {"CalculaHRS", "N"}}),
         900'000, 0, 500'000, -1},
        {"advances above the reported pay", "2", with(labour, {{"CalculaHRS", "N"}}), 300'000, 0,
         -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings(c.settings);
        ready(c.prd);
        reported(c.reported, c.reported_hours);
        LQ093();
        const auto [value, hours] = line();
        EXPECT_NEAR(value, c.value, 0.005);
        if (c.hours >= 0) {
            EXPECT_NEAR(hours, c.hours, 0.005);
        }
    }
}

TEST_F(AdvancesTest, TheGeneralAdvanceIsDeductedOnceInTheMonthsOtherFortnight) {
    accumulate("9931", "12", "1", 400'000);
    // Condition 4 marks the first fortnight: the deduction is taken where it is not marked.
    const Settings general = {{"TipoCPT", "P"}, {"N_Con_Per", "4"}, {"AgrupAnticipos", "ADV"}};
    settings(general);
    ready("2");
    LQ093();
    EXPECT_NEAR(line().first, 400'000, 0.005);
    ready("1");
    LQ093();
    EXPECT_EQ(line().first, -1) << "the marked fortnight takes nothing";
    // Without a period condition the deduction is never taken.
    settings({{"TipoCPT", "P"}, {"AgrupAnticipos", "ADV"}});
    ready("2");
    LQ093();
    EXPECT_EQ(line().first, -1);
    // A deduction already taken in the month.
    accumulate("9932", "12", "1", 150'000);
    Settings taken = general;
    taken["AgrupDAnticipos"] = "DAD";
    taken["Debug"] = "1";
    settings(taken);
    ready("2");
    LQ093();
    EXPECT_EQ(line().first, -1);
    EXPECT_TRUE(trace_has("ANTICIPO YA DESCONTADO"));
}

TEST_F(AdvancesTest, ACommissionIsTheSmallerOfItsBaseAndWhatWasAccumulated) {
    accumulate("9935", "11", "2", 250'000);
    const Settings commission = {{"AgrDispara", "TRG"}, {"AgrBase", "BAS"}, {"AgrComPag", "COM"}};
    settings(commission);
    ready("1");
    result_line("9933", 1);
    result_line("9934", 300'000);
    LQ093();
    EXPECT_NEAR(line().first, 250'000, 0.005);
    ready("1");
    result_line("9933", 1);
    result_line("9934", 200'000);
    LQ093();
    EXPECT_NEAR(line().first, 200'000, 0.005);
    // No trigger in the period: nothing.
    ready("1");
    result_line("9934", 300'000);
    LQ093();
    EXPECT_EQ(line().first, -1);
}

TEST_F(AdvancesTest, AReportedNoveltyIsPostedAsReportedEvenBelowZero) {
    set_parameter("Liq:ProcNeg", "S");  // the movement records negative earnings
    settings({{"AgrDispara", "TRG"}, {"AgrBase", "BAS"}, {"AgrComPag", "COM"}});
    ready("1");
    reported(-50'000);
    LQ093();
    EXPECT_NEAR(line().first, -50'000, 0.005);
    // "RespetarNVN" "N": the commission is computed instead (no trigger: nothing).
    settings({{"AgrDispara", "TRG"}, {"RespetarNVN", "N"}});
    ready("1");
    reported(80'000);
    LQ093();
    EXPECT_EQ(line().first, -1);
}

}  // namespace
