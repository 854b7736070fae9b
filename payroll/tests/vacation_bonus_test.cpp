// The vacation bonus on the demo company's people: paid only after a vacation was settled in
// the run and under the concept's eligibility rules; by type "V" (an amount and the
// seniority table), "P" (a percentage of the period's salary) and "D" (hours at an hourly
// basis, simple or rebuilt from the concept's groupings).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/seniority.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"
#include "testkit/period.h"

namespace {

using rt::make_date;
using TestsVacationBonusTestSettings = std::vector<std::pair<const char*, const char*>>;

// E007 earns 2,800,000 a month: a fortnight of 1,400,000, 13,333.33 an hour.
constexpr double kHour = 2'800'000.0 / 210;

class VacationBonusTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9930";
        c.description = "Bonificación de vacaciones";
        c.pay_policy = "LQ006";
        ASSERT_TRUE(demo::put_concept(c));
        // On the vacation's return inside the period.
        variable("Pm1Ps1", "R");
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9930", name, value);
    }
    void settle(const TestsVacationBonusTestSettings& settings) {
        for (const auto& [name, value] : settings) variable(name, value);
    }
    // E007 in the second fortnight, back from her vacation on 22 December, the vacation
    // settled in the run.
    void ready(const char* employee = "E007") {
        period("2");
        prepare(employee, "9930");
        GLO.CLASE_ANTG = "XX";
        GLO.W_PRIMA_V = 1;
        GLO.DIAS_VR = 6;
        GLO.DIAS_DIN = 0;
        GLO.IND_DINERO = "";
        GLO.DIAS_VAC = 15;
        GLO.PRIM_VAC = 0;
        GLO.TP_PRIM = "";
        GLO.W_VAC = 3;
        GLO.F_SAL_R = make_date(12, 14, 2026);
        GLO.F_REG_R = make_date(12, 22, 2026);
    }
    static double recorded() { return testkit::recorded_value("9930"); }
    static double recorded_hours() {
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == "9930") return e.HORAS;
        return -1;
    }
    double bonus() {
        LQ006();
        EXPECT_EQ(GLO.CLASE_ANTG.clip(), "XX");
        return recorded();
    }
    static void novelty(double value, const char* operation) {
        TabNEntry n;
        n.CONCEPTO = "9930";
        n.VALOR = value;
        n.OPERACION = operation;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
};

// Type "P": the days are a percentage of the period's salary, posted without hours; the
// gates in front of it.
TEST_F(VacationBonusTest, ThePercentageTypeAndItsGates) {
    EXPECT_EQ(find_policy("lq006"), &LQ006);
    settle({{"Tp_Prima", "P"}, {"Dias_Prima", "15"}});
    ready();
    EXPECT_NEAR(bonus(), 210'000, 0.01);
    EXPECT_EQ(recorded_hours(), 0);
    // The payroll class's type and days win over the concept's.
    ready();
    GLO.TP_PRIM = "P";
    GLO.PRIM_VAC = 10;
    EXPECT_NEAR(bonus(), 140'000, 0.01);

    struct Case {
        const char* situation;
        void (*adjust)();
        TestsVacationBonusTestSettings settings;
        double paid;
    };
    const Case cases[] = {
        {"no vacation settled", [] { GLO.W_PRIMA_V = 0; }, {}, -1},
        {"Npag", [] {}, {{"Npag", "S"}}, -1},
        {"topeMin above the days", [] {}, {{"topeMin", "7"}}, -1},
        {"topeMin at the days", [] {}, {{"topeMin", "6"}}, 210'000},
        {"the return on the period's last day",
         [] { GLO.F_REG_R = make_date(12, 31, 2026); },
         {},
         210'000},
        {"the return after the period", [] { GLO.F_REG_R = make_date(1, 1, 2027); }, {}, -1},
        {"vacation in money",
         [] {
             GLO.F_REG_R = make_date(1, 1, 2027);
             GLO.IND_DINERO = "1";
         },
         {{"Pm1Ps2", "D"}},
         210'000},
        // Without "Pm1Ps1" "R" the settled vacation is enough.
        {"no return rule", [] { GLO.F_REG_R = make_date(1, 1, 2027); }, {{"Pm1Ps1", ""}}, 210'000},
        {"no bonus type", [] {}, {{"Tp_Prima", ""}}, -1},
        {"no bonus days", [] {}, {{"Dias_Prima", ""}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        ready();
        c.adjust();
        EXPECT_NEAR(bonus(), c.paid, 0.5);
        for (const auto& s : c.settings) variable(s.first, "");
        settle({{"Tp_Prima", "P"}, {"Dias_Prima", "15"}, {"Pm1Ps1", "R"}});
    }
    // Several vacation ranges: one returning inside the period is enough, and the state is
    // the same afterwards.
    ready();
    GLO.W_VAC = 9;
    GLO.GLOQVAC.free();
    for (const auto& [leave, back] : std::vector<std::pair<rt::Date, rt::Date>>{
             {make_date(12, 1, 2026), make_date(12, 4, 2026)},
             {make_date(12, 20, 2026), make_date(12, 28, 2026)}}) {
        GloqvacEntry e;
        e.F_SAL_R = leave;
        e.F_REG_R = back;
        e.W_VAC = 3;
        GLO.GLOQVAC.buffer = e;
        GLO.GLOQVAC.add();
    }
    EXPECT_NEAR(bonus(), 210'000, 0.01);
    EXPECT_EQ(GLO.W_VAC, 9);
    GLO.GLOQVAC.free();
}

// A pending value is posted even without a vacation; reported novelties replace the
// computation.
TEST_F(VacationBonusTest, PendingAndReportedValues) {
    settle({{"Tp_Prima", "P"}, {"Dias_Prima", "15"}});
    ready();
    GLO.W_PRIMA_V = 0;
    novelty(5'000, "2");
    EXPECT_DOUBLE_EQ(bonus(), 5'000);
    ready();
    novelty(7'000, "");
    EXPECT_DOUBLE_EQ(bonus(), 7'000);
}

// An integral-salary employee is paid only with "Pm2Ps3" "I".
TEST_F(VacationBonusTest, AnIntegralSalaryOnlyWhenAllowed) {
    settle({{"Tp_Prima", "P"}, {"Dias_Prima", "10"}});
    ready("E004");
    EXPECT_EQ(bonus(), -1);
    variable("Pm2Ps3", "I");
    ready("E004");
    // 10 % of a fortnight of 12,500,000.
    EXPECT_NEAR(bonus(), 1'250'000, 0.01);
}

// Type "V": the days are an amount, with the seniority table's value by its payment
// formula; without a settled vacation record nothing at all is paid.
TEST_F(VacationBonusTest, TheAmountTypeAndTheSeniorityTable) {
    settle({{"Tp_Prima", "V"}, {"Dias_Prima", "50000"}});
    ready();
    EXPECT_NEAR(bonus(), 50'000, 0.01);
    variable("Tbl_antg", "BV");
    struct Case {
        const char* formula;
        double value;
        double paid;
    };
    const Case cases[] = {
        {"V", 20'000, 70'000},
        {"P", 10, 50'000 + 140'000},
        {"D", 2, 50'000 + kHour * 7 * 2},
        {"X", 2, 50'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // E007 has almost six years of service at the end of December.
        demo::SeniorityBracketRow b;
        b.table_class = "BV";
        b.lower = 0;
        b.upper = 99;
        b.value = c.value;
        b.bonus_type = c.formula;
        ASSERT_TRUE(demo::put_seniority_bracket(b));
        ready();
        EXPECT_NEAR(bonus(), c.paid, 0.5);
    }
    // E001 has no vacation record that counts.
    ready("E001");
    EXPECT_EQ(bonus(), -1);
}

// Type "D": the days as hours at the hourly basis (the posting rounds to the peso).
TEST_F(VacationBonusTest, TheHourlyValuations) {
    settle({{"Tp_Prima", "D"}, {"Dias_Prima", "15"}});
    run_kit::put_grouping_entry("BA30", "9999");
    struct Case {
        const char* situation;
        TestsVacationBonusTestSettings settings;
        double paid, hours;
    };
    const Case cases[] = {
        {"the hourly salary", {{"Promedio", "s"}}, kHour * 7 * 15, 0},
        // No grouping values: the basis gains a twelfth.
        {"mode S", {{"Pm2Ps1", "S"}, {"Agrup_Cpt_AC", "BA30"}}, 105 * kHour * 13 / 12, 105},
        // 15 bonus days x 6 taken / 15: six days of hours.
        {"prorated by the days taken",
         {{"Pm2Ps1", "S"}, {"Agrup_Cpt_AC", "BA30"}, {"Pm1Ps3", "P"}, {"Dias_Vac", "15"}},
         42 * kHour * 13 / 12,
         42},
        // The other mode without the number of periods keeps the basis.
        {"no number of periods", {{"Agrup_Cpt_AC", "BA30"}}, 105 * kHour, 105},
        // Mode A without hours: nothing.
        {"mode A without hours",
         {{"Pm2Ps1", "A"}, {"Agrup_Cpt_AC", "BA30"}, {"Agrup_Cpt_AH", "BA30"}},
         -1,
         -1},
        {"an amount added", {{"Vlr_2", "1000"}}, 1'000 + 105 * kHour, 105},
        // The control grouping's hours of the year, none here.
        {"control hours", {{"Agrup_CtlAcu", "BA30"}}, 105 * kHour, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle(c.settings);
        ready();
        EXPECT_NEAR(bonus(), c.paid, 0.5);
        EXPECT_NEAR(recorded_hours(), c.hours, 0.0001);
        for (const auto& s : c.settings) variable(s.first, "");
    }
    EXPECT_TRUE(trace_has("Falta el Numero de Periodos en VALOR_1"));
    EXPECT_TRUE(trace_has("BA30 No contiene Horas"));
    // A prorating divisor of 0 gives no hours, with a line naming the routine.
    settle({{"Pm1Ps3", "P"}});
    ready();
    GLO.DIAS_VAC = 0;
    EXPECT_EQ(bonus(), -1);
    EXPECT_TRUE(trace_has("LQ006 IGUAL Dias_Vac"));
}

// The replacement salary: the highest monthly salary of the posts held before the leave,
// once the replacement days reach the minimum, and never below the hourly salary.
TEST_F(VacationBonusTest, TheReplacementSalaryRaisesTheBasis) {
    settle({{"Tp_Prima", "D"}, {"Dias_Prima", "15"}, {"Pm1Ps4", "R"}});
    exec("INSERT INTO OFI (OFICIO, DESCRIPCION) VALUES ('JEF', 'Jefe de sección')");
    exec("INSERT INTO OSA (OFICIO, DATOINDICE, SAL_MES) VALUES ('JEF', '', 4200000)");
    exec("INSERT INTO OSA (OFICIO, DATOINDICE, SAL_MES) VALUES ('GER', '', 9000000)");
    exec(
        "INSERT INTO REE (EMPLEADO, F_INI, F_FIN, OFICIO_R) VALUES ('E007', '20261101', "
        "'20261110', 'JEF')");
    // A replacement that starts after the leave, and every later one, is ignored.
    exec(
        "INSERT INTO REE (EMPLEADO, F_INI, F_FIN, OFICIO_R) VALUES ('E007', '20261215', "
        "'20261231', 'GER')");
    struct Case {
        const char* situation;
        const char* minimum;
        const char* relation;
        double paid;
    };
    const Case cases[] = {
        // 105 hours at 4,200,000 / 210 = 20,000.
        {"ten days reach the minimum", "10", "", 2'100'000},
        {"under the minimum", "11", "", 105 * kHour},
        {"another union relation", "10", "X", 105 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle({{"Dias_Minimos", c.minimum}, {"Rel_Sindical", c.relation}});
        ready();
        // The setting holds one character: E007's own union relation is left blank here.
        EMP.REL_SINDICAL = "";
        EXPECT_NEAR(bonus(), c.paid, 0.5);
    }
}

// Mode "B": the groupings' average over the previous periods raises the basis, never
// lowers it, and needs a value in "Agrup_Cpt_AC".
TEST_F(VacationBonusTest, TheAverageOfThePreviousPeriodsRaisesTheBasis) {
    settle({{"Tp_Prima", "D"},
            {"Dias_Prima", "15"},
            {"Pm2Ps1", "B"},
            {"Vlr_1", "1"},
            {"Agrup_Cpt_AC", "EX30"},
            {"Agrup_Cpt_AH", "OR30"}});
    run_kit::put_grouping_entry("EX30", "0030");
    run_kit::put_grouping_entry("OR30", "0001");
    exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    const auto first_fortnight = [](const char* concept_code, double value, double hours) {
        ASSERT_TRUE(testkit::put_first_fortnight("E007", concept_code, value, hours));
    };
    // Without extra pay in the window the basis stays, whatever the ordinary hours.
    first_fortnight("0001", 1'000'000, 105);
    ready();
    EXPECT_NEAR(bonus(), 105 * kHour, 0.5);
    // 2,000,000 of extra pay and 1,000,000 of salary over 105 hours: 28,571.43 an hour.
    first_fortnight("0030", 2'000'000, 10);
    ready();
    EXPECT_NEAR(bonus(), 3'000'000, 0.5);
    // A lower average keeps the hourly salary.
    first_fortnight("0030", 100'000, 10);
    ready();
    EXPECT_NEAR(bonus(), 105 * kHour, 0.5);
}

}  // namespace
