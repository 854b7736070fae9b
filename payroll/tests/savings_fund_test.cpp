// The vacation-linked savings fund on demo employee E001 (1,750,905 a month, 7-hour days,
// November accumulated): the vacation hours by leave, in money and over several ranges, the
// hourly value raised by the window's variable pay or the benefits factor, February's
// completion, the union filter, and the fund given back with interest by commercial days.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/structure.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using Settings = std::map<std::string, std::string>;

const char* const kSavingsFundTestNames[] = {"Campo_1", "Campo_2", "Vlr_1",  "SinFacPres", "Debug",
                                             "MnjFeb",  "Pm1Ps2",  "Pm1Ps1", "Pm1Ps3"};

class SavingsFundTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        struct Concept {
            const char* code;
            const char* kind;
            double factor;
        };
        for (const Concept& k : {Concept{"9951", "1", 6}, Concept{"9952", "1", 0},
                                 Concept{"9953", "1", 0}, Concept{"9954", "2", 0}}) {
            demo::ConceptRow c;
            c.code = k.code;
            c.description = "Fondo de vacaciones";
            c.kind = k.kind;
            c.factor = k.factor;
            c.pay_policy = std::string(k.code) == "9951" ? "LQ051" : "";
            ASSERT_TRUE(demo::put_concept(c));
        }
        run_kit::put_grouping_entry("AC51", "0001");
        exec("DELETE FROM AHE");
        exec("DELETE FROM CHE");
        exec(
            "INSERT INTO CHE (CLASE_AHE, DESCRIPCION, CPTO_DEV, CONCEPTO) "
            "VALUES ('FV', 'Fondo de vacaciones', '9952', '9954')");
    }
    void deposit(const char* number, const char* klass, double saved, rt::Date on) {
        exec(
            "INSERT INTO AHE (EMPLEADO, N_AHORRO, CPTO, ACUMULADO, CLASE_AHE, F_DEPOSITO) "
            "VALUES ('E001', '" +
            std::string(number) + "', '9954', " + std::to_string(saved) + ", '" + klass + "', '" +
            rt::format_date(on, "@D12") + "')");
    }
    void settings(const Settings& s) {
        for (const char* name : kSavingsFundTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9951", name, it == s.end() ? "" : it->second);
        }
        auto ac = s.find("Agrup_Cpt_AC");
        run_kit::put_variable("9951", "Agrup_Cpt_AC", ac == s.end() ? "" : ac->second, "AG");
        auto rs = s.find("Rel_Sindical");
        ASSERT_TRUE(demo::put_concept_variable(
            {"9951", "RS", "SINTRADEMO", "Rel_Sindical", rs == s.end() ? "" : rs->second}));
        GLO.QCVR.free();
    }
    // E001 in the first fortnight of December, leaving on the 10th and back on the 25th.
    void ready(std::uint8_t state = 2, rt::Date leave = rt::make_date(12, 10, 2026),
               rt::Date back = rt::make_date(12, 25, 2026)) {
        period("1");
        prepare("E001", "9951");
        GLO.TAB_C.buffer.REDONDEO = "";
        GLO.W_VAC = state;
        GLO.F_SAL_R = leave;
        GLO.F_REG_R = back;
        GLO.IND_DINERO = "";
        GLO.DIAS_DIN = 0;
        GLO.W_PRIMA_V = 0;
    }
    static void novelty(const char* code, double value) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = code;
        n.VALOR = value;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    static std::vector<double> recorded(const char* code) {
        std::vector<double> v;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == code) v.push_back(e.VALOR);
        return v;
    }
    static double hours_of(const char* code) {
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == code) return e.HORAS;
        return -1;
    }
    double hourly() const { return GLO.W_SALH_ACT; }
};

using Values = std::vector<double>;

TEST_F(SavingsFundTest, VacationHoursAndTheirHourlyValue) {
    EXPECT_EQ(find_policy("LQ051"), &LQ051);
    ready();
    ASSERT_EQ(TNM.HRS_DIA, 7);
    const double h = hourly();
    ASSERT_NEAR(h, 1'750'905.0 / 210, 0.01);

    // Leaving on the 10th, back on the 25th: 15 days of 7 hours, the return day excluded.
    settings({{"Vlr_1", "30"}});
    ready();
    LQ051();
    ASSERT_EQ(recorded("9951").size(), 1u);
    EXPECT_EQ(recorded("9951"), Values{875'453});  // 875,452.50 rounded
    EXPECT_EQ(hours_of("9951"), 105);
    EXPECT_EQ(GLO.W_PRIMA_V, 1);

    // The window's variable pay: with "Pm1Ps3" "P" the 30 days before the period hold
    // November's two fortnights of basic salary, 1,750,905, over 30 days of 7 hours.
    settings({{"Vlr_1", "30"}, {"Agrup_Cpt_AC", "AC51"}, {"Pm1Ps3", "P"}});
    ready();
    LQ051();
    ASSERT_EQ(recorded("9951").size(), 1u);
    EXPECT_EQ(recorded("9951"), Values{1'750'905});

    // Ending on the leave date, 20 days back reach November's second fortnight only:
    // 875,452.50 over 20 days of 7 hours, 6,253.23 an hour, added to 8,337.64.
    settings({{"Vlr_1", "20"}, {"Agrup_Cpt_AC", "AC51"}});
    ready();
    LQ051();
    EXPECT_EQ(recorded("9951"), Values{1'532'042});

    // No window days: the average divides by zero, so it is 0 with a trace line.
    settings({{"Agrup_Cpt_AC", "AC51"}});
    ready();
    LQ051();
    EXPECT_EQ(recorded("9951"), Values{875'453});
    EXPECT_TRUE(trace_has("LQ051"));
}

TEST_F(SavingsFundTest, IntegralSalaryMoneyRangesFebruaryAndTheUnionFilter) {
    struct Case {
        const char* name;
        Settings settings;
        std::uint8_t state;
        rt::Date leave, back;
        double expected_hours;  // -1: nothing posted
        double expected_value;
    };
    const rt::Date d10 = rt::make_date(12, 10, 2026), d25 = rt::make_date(12, 25, 2026);
    const std::vector<Case> cases = {
        {"no vacation", {{"Vlr_1", "30"}}, 0, {}, {}, -1, 0},
        {"returning, not leaving", {{"Vlr_1", "30"}}, 1, d10, d25, -1, 0},
        {"integral salary, 30 % factor", {{"Vlr_1", "30"}}, 2, d10, d25, 105, 1'138'088},
        {"integral salary without the factor",
         {{"Vlr_1", "30"}, {"SinFacPres", "S"}},
         2,
         d10,
         d25,
         105,
         875'453},
        {"money days", {{"Vlr_1", "30"}, {"Pm1Ps2", "D"}}, 0, {}, {}, 35, 291'818},
        {"union member only, not a member",
         {{"Vlr_1", "30"}, {"Pm1Ps1", "R"}, {"Rel_Sindical", "SINTRADEMO"}},
         2,
         d10,
         d25,
         -1,
         0},
        {"union member only, a member",
         {{"Vlr_1", "30"}, {"Pm1Ps1", "R"}, {"Rel_Sindical", "SINTRADEMO"}},
         2,
         d10,
         d25,
         105,
         875'453},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.settings);
        ready(c.state, c.leave, c.back);
        if (std::string(c.name).rfind("integral", 0) == 0) {
            EMP.REL_LABORAL = VSY.REL_SALIN.str();
            EMP.FACT_PREST = 30;
        }
        if (std::string(c.name) == "money days") {
            GLO.IND_DINERO = "1";
            GLO.DIAS_DIN = 5;
        }
        if (std::string(c.name) == "union member only, a member") EMP.REL_SINDICAL = "SINTRADEMO";
        if (std::string(c.name) == "union member only, not a member") EMP.REL_SINDICAL = "OTRO";
        LQ051();
        if (c.expected_hours < 0) {
            EXPECT_TRUE(recorded("9951").empty());
            EXPECT_EQ(GLO.W_PRIMA_V, 0);
            continue;
        }
        EXPECT_EQ(hours_of("9951"), c.expected_hours);
        EXPECT_EQ(recorded("9951"), Values{c.expected_value});
    }

    // Two ranges (state 9): the hours add up, the state and the money mark come back.
    settings({{"Vlr_1", "30"}});
    ready(9);
    for (auto [leave, back] :
         {std::pair{rt::make_date(12, 2, 2026), rt::make_date(12, 4, 2026)}, std::pair{d10, d25}}) {
        GloqvacEntry& e = GLO.GLOQVAC.buffer;
        e = GloqvacEntry{};
        e.F_SAL_R = leave;
        e.F_REG_R = back;
        e.W_VAC = 2;
        GLO.GLOQVAC.add();
    }
    GLO.IND_DINERO = "1";
    LQ051();
    EXPECT_EQ(hours_of("9951"), (2 + 15) * 7);
    EXPECT_EQ(GLO.W_VAC, 9);
    EXPECT_EQ(GLO.IND_DINERO.clip(), "1");

    // A vacation from 20 February to 10 March in a commercial calendar: February's two
    // missing days are added with "MnjFeb" "S", not without it.
    for (const char* feb : {"S", ""}) {
        SCOPED_TRACE(feb);
        settings({{"Vlr_1", "30"}, {"MnjFeb", feb}});
        ready(2, rt::make_date(2, 20, 2026), rt::make_date(3, 10, 2026));
        GLO.F_FINAL = rt::make_date(2, 28, 2026);
        NOM.CALENDARIO = "C";
        LQ051();
        EXPECT_EQ(hours_of("9951"), (18 + (feb[0] == 'S' ? 2 : 0)) * 7);
    }
}

TEST_F(SavingsFundTest, TheFundGivenBackWithInterest) {
    // Three deposits of 900,000, the first 200 commercial days before 15 December.
    deposit("FV-1", "FV", 300'000, rt::make_date(5, 26, 2026));
    deposit("FV-2", "FV", 300'000, rt::make_date(7, 1, 2026));
    deposit("FV-3", "FV", 300'000, rt::make_date(9, 1, 2026));
    const Settings fund = {{"Vlr_1", "30"}, {"Campo_1", "9954"}, {"Campo_2", "9953"}};
    settings(fund);
    ready();
    LQ051();
    EXPECT_EQ(recorded("9951").size(), 1u);
    EXPECT_EQ(recorded("9952"), Values{900'000});
    ASSERT_EQ(recorded("9953").size(), 1u);
    EXPECT_NEAR(recorded("9953")[0], 30'000, 0.01);
    EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "9953");

    // Without the interest concept only the refund.
    settings({{"Vlr_1", "30"}, {"Campo_1", "9954"}});
    ready();
    LQ051();
    EXPECT_EQ(recorded("9952"), Values{900'000});
    EXPECT_TRUE(recorded("9953").empty());

    // No vacation value, no refund; nor for a value reported for the concept.
    settings(fund);
    ready(0);
    LQ051();
    EXPECT_TRUE(recorded("9952").empty());
    ready();
    novelty("9951", 250'000);
    LQ051();
    EXPECT_EQ(recorded("9951"), Values{250'000});
    EXPECT_TRUE(recorded("9952").empty());

    // A refund reported by hand stops the automatic one and its interest, with a message.
    ready();
    novelty("9952", 100'000);
    LQ051();
    EXPECT_EQ(recorded("9951").size(), 1u);
    EXPECT_TRUE(recorded("9952").empty());
    EXPECT_TRUE(recorded("9953").empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND "
                    "MENSAJE = 'Devolucion del Fondo viene Reportada'"),
              1);

    // A first deposit more than a year before: a whole year of interest.
    deposit("FV-0", "FV", 100'000, rt::make_date(6, 1, 2025));
    ready();
    LQ051();
    EXPECT_EQ(recorded("9952"), Values{1'000'000});
    ASSERT_EQ(recorded("9953").size(), 1u);
    EXPECT_NEAR(recorded("9953")[0], 60'000, 0.01);

    // The last deposit's class has no CHE row: neither refund nor interest.
    deposit("FV-9", "XX", 100'000, rt::make_date(10, 1, 2026));
    ready();
    LQ051();
    EXPECT_EQ(recorded("9951").size(), 1u);
    EXPECT_TRUE(recorded("9952").empty());
    EXPECT_TRUE(recorded("9953").empty());
}

}  // namespace
