// The vacation premium on the demo company's people: when it is due, the fraction of the
// premium by the divisor, the salary basis, the amount by premium type with its addition and
// minimum, the antiquity-table premium and the special association's share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/seniority.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "testkit/movement.h"

namespace {

rt::Date day_vacation_premium_test(long y, long m, long d) {
    return rt::make_date(m, d, y);
}

using VacationPremiumTestSettings = std::vector<std::pair<const char*, const char*>>;
using Adjust = std::function<void()>;

// E007 earns 2,800,000 a month: 13,333.33 an hour, 93,333.33 a day of 7 hours.
constexpr double kVacationPremiumTestMonth = 2800000.0;
constexpr double kVacationPremiumTestHour = kVacationPremiumTestMonth / 210;

class VacationPremiumTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        for (const char* code : {"9940", "9942"}) {
            demo::ConceptRow c;
            c.code = code;
            c.description = "Prima de vacaciones";
            c.pay_policy = std::string(code) == "9940" ? "LQ035" : "";
            ASSERT_TRUE(demo::put_concept(c));
        }
        settle(base());
    }
    // 15 premium days of a 15-day vacation, by days at the salary in force.
    static VacationPremiumTestSettings base() {
        return {{"Dias_Prima", "15"}, {"Dias_Vac", "15"}, {"Tp_Prima", "D"}, {"SinPromedio", "S"}};
    }
    // The case's variables blanked and the base ones put back, for the next case.
    void unsettle(const VacationPremiumTestSettings& settings) {
        for (const auto& s : settings) variable(s.first, "");
        settle(base());
    }
    void variable(const char* name, const std::string& value) {
        run_kit::put_variable("9940", name, value);
    }
    void settle(const VacationPremiumTestSettings& settings) {
        for (const auto& [name, value] : settings) variable(name, value);
    }
    // E007 in the first fortnight of December, with a vacation of 15 days settled in the run.
    void ready(const char* employee = "E007") {
        period("1");
        prepare(employee, "9940");
        GLO.CLASE_ANTG = "";
        GLO.W_PRIMA_V = 1;
        GLO.DIAS_VR = 15;
        GLO.DIAS_DIN = 0;
        GLO.IND_DINERO = "";
        GLO.DIAS_VAC = 0;
        GLO.PRIM_VAC = 0;
        GLO.TP_PRIM = "";
        GLO.F_SAL_R = day_vacation_premium_test(2026, 12, 14);
        GLO.F_REG_R = day_vacation_premium_test(2026, 12, 22);
        RUVAK::MOD.VACESP = 0;
        RUVAK::MOD.VACPCOM = 0;
        RUVAK::MOD.NVACTOM = 0;
        RUVAK::MOD.VACEXTCUMP = 0;
        RUVAK::MOD.DIASVACEXT = 0;
        RUVAK::MOD.CNSVACEXT = 0;
        RUVAK::MOD.INDDINERO = "";
    }
    static double recorded(const char* code = "9940") { return testkit::recorded_value(code); }
    double premium() {
        LQ035();
        return recorded();
    }
    // What the employee accumulated under a concept in a fortnight of 2026.
    static void accumulation(const char* concept_code, double value, long month) {
        demo::AccumulationRow a;
        a.employee = EMP.EMPLEADO.clip();
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = rt::format_number(static_cast<double>(month), "@N02");
        a.period = "1";
        a.value = value;
        a.start_date = rt::make_date(month, 1, 2026);
        a.end_date = rt::make_date(month, 15, 2026);
        ASSERT_TRUE(demo::put_dated_accumulation(a, a.end_date)) << rt::driver_message();
    }
    // A reported premium of 100 with the vacation's 15 days as its hours.
    static void reported_premium() {
        TabNEntry n;
        n.CONCEPTO = "9940";
        n.VALOR = 100;
        n.HORAS = 15;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = 1;
    }
    struct Case {
        const char* situation;
        VacationPremiumTestSettings settings;
        Adjust adjust;
        double expected;  // -1: nothing posted
    };
    void run_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.situation);
            settle(c.settings);
            ready();
            if (c.adjust) c.adjust();
            EXPECT_NEAR(premium(), c.expected, 0.5);
            unsettle(c.settings);
        }
    }
};

const double kPremium = kVacationPremiumTestHour * 7 * 15;  // 15 days: 1,400,000

TEST_F(VacationPremiumTest, WhenThePremiumIsDue) {
    EXPECT_EQ(find_policy("lq035"), &LQ035);
    const auto no_vacation = [] { GLO.W_PRIMA_V = 0; };
    const auto december_2025 = [] {
        GLO.ANO = "2025";
        GLO.F_INICIAL = day_vacation_premium_test(2025, 12, 1);
        GLO.F_FINAL = day_vacation_premium_test(2025, 12, 15);
        EMP.F_ANTIGUEDAD = day_vacation_premium_test(2019, 12, 10);
        GLO.W_PRIMA_V = 0;
    };
    run_cases({
        {"with the vacation", {}, nullptr, kPremium},
        {"no vacation in the run", {}, no_vacation, -1},
        {"not paid", {{"Npag", "S"}}, nullptr, -1},
        {"salary above the cap", {{"TopeSalarial", "2000000"}}, nullptr, -1},
        {"seniority after the control date",
         {{"CtrolFAntig",
           rt::num_text(day_vacation_premium_test(2020, 1, 1).day_number()).c_str()}},
         nullptr,
         -1},
        {"on the return inside the period",
         {{"PagReg", "R"}},
         [] {
             GLO.W_PRIMA_V = 0;
             GLO.F_REG_R = day_vacation_premium_test(2026, 12, 10);
         },
         kPremium},
        {"on the return after the period", {{"PagReg", "R"}}, nullptr, -1},
        {"on the anniversary in the period",
         {{"PagCump", "C"}},
         [] {
             GLO.W_PRIMA_V = 0;
             EMP.F_ANTIGUEDAD = day_vacation_premium_test(2019, 12, 10);
         },
         kPremium},
        {"the anniversary after the period",
         {{"PagCump", "C"}},
         [] { EMP.F_ANTIGUEDAD = day_vacation_premium_test(2019, 12, 20); },
         -1},
        // The period's year, not the machine's, gives the anniversary.
        {"the anniversary in a period of an earlier year",
         {{"PagCump", "C"}},
         december_2025,
         kPremium},
        // 29 February falls on the 28th in 2026.
        {"a 29 February seniority in a common year",
         {{"PagCump", "C"}},
         [] {
             GLO.F_INICIAL = day_vacation_premium_test(2026, 2, 16);
             GLO.F_FINAL = day_vacation_premium_test(2026, 2, 28);
             EMP.F_ANTIGUEDAD = day_vacation_premium_test(2020, 2, 29);
         },
         kPremium},
        {"with the vacation, enough days worked",
         {{"PagCump", "D"}, {"Dias_Minimos", "360"}},
         nullptr,
         kPremium},
        {"with the vacation, too few days worked",
         {{"PagCump", "D"}, {"Dias_Minimos", "100000"}},
         nullptr,
         -1},
        {"days worked without a vacation, whatever else",
         {{"PagCump", "D"}, {"PagDin", "D"}, {"CtrolAno", "A"}},
         [] {
             GLO.W_PRIMA_V = 0;
             GLO.IND_DINERO = "1";
             RUVAK::MOD.VACESP = 15;
         },
         -1},
        {"a vacation paid in money",
         {{"PagDin", "D"}},
         [] {
             GLO.W_PRIMA_V = 0;
             GLO.IND_DINERO = "1";
         },
         kPremium},
        {"the vacation policy's days with a year control",
         {{"CtrolAno", "X"}},
         [] {
             GLO.W_PRIMA_V = 0;
             RUVAK::MOD.VACESP = 15;
         },
         kPremium},
        // "DiasVacMin" is entered times 100: 1600 is 16 days.
        {"fewer vacation days than the minimum", {{"DiasVacMin", "1600"}}, nullptr, -1},
        {"the minimum forced away",
         {{"DiasVacMin", "1600"}, {"ForzarVac", "S"}},
         nullptr,
         kPremium},
        {"no premium days", {{"Dias_Prima", "0"}}, nullptr, -1},
        {"the payroll class's premium days",
         {{"Dias_Prima", "0"}},
         [] { GLO.PRIM_VAC = 15; },
         kPremium},
        {"no premium type", {{"Tp_Prima", ""}}, nullptr, -1},
        {"the payroll class's premium type",
         {{"Tp_Prima", ""}},
         [] { GLO.TP_PRIM = "D"; },
         kPremium},
        {"the anniversary the vacation policy reported, with its days",
         {{"PagCump", "CF"}, {"Dias_Prima", "0"}},
         [] {
             GLO.W_PRIMA_V = 0;
             RUVAK::MOD.VACEXTCUMP = 1;
             RUVAK::MOD.DIASVACEXT = 5;
             RUVAK::MOD.CNSVACEXT = 700;
         },
         kVacationPremiumTestHour * 7 * 5},
        {"no anniversary reported", {{"PagCump", "CF"}}, nullptr, -1},
        {"the days of an employee variable",
         {{"Dias_Prima", "0"}, {"TipoDiasprima", "EMV"}},
         [] { ASSERT_TRUE(demo::put_employee_variable("E007", "1010000007", "DiasPrima", "30")); },
         kPremium * 2},
    });
}

// Twice for two causation years whose days both reach the minimum with this vacation.
TEST_F(VacationPremiumTest, OncePerCausationYear) {
    struct Case {
        const char* situation;
        double taken_2026;  // days already taken of the 2026 causation year
        double expected;
    };
    const Case cases[] = {
        {"both years reach the minimum", 0, kPremium * 2},
        {"the second year had reached it before", 6, kPremium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (int i = 0; i < 2; ++i) {
            demo::VacationRow v;
            v.id = 990 + i;
            v.employee = "E001";
            v.year = 2025 + i;
            v.leave = day_vacation_premium_test(2026, 12, 2 + i);
            v.back = day_vacation_premium_test(2026, 12, 9);
            v.days = 6;
            v.taken = i == 1 ? c.taken_2026 : 0;
            ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
        }
        settle({{"ForzarVac", "C"}, {"DiasVacMin", "600"}});
        ready("E001");
        GLO.F_SAL_R = day_vacation_premium_test(2026, 12, 1);
        GLO.F_REG_R = day_vacation_premium_test(2026, 12, 10);
        // E001 earns the minimum wage: 1,750,905 a month.
        EXPECT_NEAR(premium(), c.expected / kVacationPremiumTestMonth * 1750905, 0.5);
    }
}

// A value of 1,000,000 a premium ("VU") shows the fraction each divisor gives.
TEST_F(VacationPremiumTest, TheFractionByDivisor) {
    const VacationPremiumTestSettings vu = {{"Tp_Prima", "VU"}, {"Vlr_Prim", "1000000"}};
    auto with = [&](VacationPremiumTestSettings more) {
        VacationPremiumTestSettings s = vu;
        s.insert(s.end(), more.begin(), more.end());
        return s;
    };
    run_cases({
        {"no divisor: one premium", vu, nullptr, 1000000},
        {"the vacation days over the premium days", with({{"Divisor", "P"}}),
         [] { GLO.DIAS_VR = 7.5; }, 500000},
        {"the days in money", with({{"Divisor", "P"}}),
         [] {
             GLO.IND_DINERO = "1";
             GLO.DIAS_DIN = 5;
         },
         1000000.0 / 3},
        // 15 days of which 20 in money: no day enjoyed in time, nothing paid.
        {"only the days enjoyed in time", with({{"Divisor", "P"}, {"PagSolDis", "S"}}),
         [] {
             GLO.IND_DINERO = "1";
             GLO.DIAS_DIN = 20;
         },
         -1},
        {"the vacation days over a full vacation", with({{"Divisor", "PV"}}),
         [] { GLO.DIAS_VR = 5; }, 1000000.0 / 3},
        {"hired before the averaging year", with({{"Divisor", "AN"}}), nullptr, 1000000},
        {"hired 90 days before the period's end", with({{"Divisor", "AN"}, {"TipCld", "N"}}),
         [] { EMP.F_ANTIGUEDAD = day_vacation_premium_test(2026, 9, 17); }, 1000000.0 * 90 / 365},
        {"the vacations taken", with({{"Divisor", "NP"}}), [] { RUVAK::MOD.NVACTOM = 2; }, 2000000},
        {"the vacation policy's days", with({{"Divisor", "ESP"}}), [] { RUVAK::MOD.VACESP = 30; },
         2000000},
        {"a count of records: none", with({{"Divisor", "ESP2"}}), nullptr, -1},
        {"a count of records: any", with({{"Divisor", "ESP2"}}), [] { RUVAK::MOD.VACPCOM = 0.2; },
         1000000},
        {"days and records: no days", with({{"Divisor", "ESP3"}}), [] { RUVAK::MOD.NVACTOM = 1; },
         -1},
        {"the anniversary's days still to enjoy", with({{"Divisor", "FC"}}),
         [] {
             RUVAK::MOD.VACEXTCUMP = 1;
             RUVAK::MOD.DIASVACEXT = 5;
         },
         1000000.0 / 3},
        {"no vacation days of a full period", with({{"Dias_Vac", "0"}}), nullptr, -1},
        {"the payroll class's days of a full period", with({{"Dias_Vac", "0"}}),
         [] { GLO.DIAS_VAC = 15; }, 1000000},
        {"a blank grouping of vacation hours", with({{"Divisor", "PH"}}), nullptr, -1},
        // The demo's pending vacation of 14 to 21 December, taken before its causation year
        // ends: its seven working days (Sunday 20 is not one) over the 15 premium days.
        {"the days enjoyed before the anniversary", with({{"Divisor", "FCAU"}}), nullptr,
         1000000.0 * 7 / 15},
        // The minimum scales with the fraction under "PV", not under "P".
        {"a minimum scaled by the fraction",
         {{"Tp_Prima", "VU"}, {"Vlr_Prim", "2400"}, {"Divisor", "PV"}, {"TopeMin", "3000"}},
         [] { GLO.DIAS_VR = 7.5; },
         1500},
        {"a whole minimum",
         {{"Tp_Prima", "VU"}, {"Vlr_Prim", "2400"}, {"Divisor", "P"}, {"TopeMin", "3000"}},
         [] { GLO.DIAS_VR = 7.5; },
         3000},
    });
}

// One month's basis a premium ("MP") shows the salary basis.
TEST_F(VacationPremiumTest, TheSalaryBasis) {
    // E007 held a supervisor's post of 4,200,000 for the 30 days of November.
    ready();
    const std::string union_relation = EMP.REL_SINDICAL.str();
    exec(
        "INSERT INTO REE (EMPLEADO, F_INI, F_FIN, SAL_MES, OFICIO_R) VALUES ('E007', "
        "'20261101', '20261130', 0, 'SUPERV')");
    exec("INSERT INTO OSA (OFICIO, DATOINDICE, SAL_MES, INDICEOSA) VALUES ('SUPERV', " +
         FNSQLFMT(union_relation) + ", 4200000, 'Rel_Sindical')");
    const auto replacement = [&](const char* minimum_days) {
        return [this, minimum_days, union_relation] {
            variable("Rel_Sindical", union_relation);
            variable("Dias_Minimos", minimum_days);
        };
    };
    run_cases({
        {"the salary in force", {{"Tp_Prima", "MP"}}, nullptr, kVacationPremiumTestMonth},
        {"two fifths of the minimum wage",
         {{"Tp_Prima", "MP"}, {"SinPromedio", "F"}},
         nullptr,
         1750905 * 0.4},
        {"half the minimum wage",
         {{"Tp_Prima", "MP"}, {"SinPromedio", "F"}, {"FactorMin", "50"}},
         nullptr,
         1750905 * 0.5},
        {"a fixed daily value",
         {{"Tp_Prima", "MP"}, {"SinPromedio", "VF"}, {"VlrFijo", "50000"}},
         nullptr,
         1500000},
        {"no basis", {{"Tp_Prima", "MP"}, {"SinPromedio", "VF"}}, nullptr, -1},
        {"fourteen twelfths",
         {{"Tp_Prima", "MP"}, {"TipoPromedio", "F"}},
         nullptr,
         kVacationPremiumTestMonth * 14 / 12},
        {"an employee variable added",
         {{"Tp_Prima", "MP"}, {"N_Var_Trab", "1"}},
         [] {
             ASSERT_TRUE(demo::put_employee_variable("E007", "1010000007", "N_Var_Trab", "210000"));
         },
         kVacationPremiumTestMonth + 210000},
        {"the average of the basic salary",
         {{"Tp_Prima", "MP"}, {"SinPromedio", "N"}, {"Tipo_Sal", "B"}},
         nullptr,
         kVacationPremiumTestMonth},
        {"a better-paid replacement",
         {{"Tp_Prima", "MP"}, {"SalReemp", "R"}},
         replacement("15"),
         4200000},
        {"too few replacement days",
         {{"Tp_Prima", "MP"}, {"SalReemp", "R"}},
         replacement("31"),
         kVacationPremiumTestMonth},
    });
}

// The amount by premium type over a reported premium of 100: "MP" replaces it, the others
// add to it.
TEST_F(VacationPremiumTest, TheAmountByPremiumType) {
    const auto reported = [] { reported_premium(); };
    const std::string in_2026 = rt::num_text(day_vacation_premium_test(2026, 3, 1).day_number());
    const std::string in_2025 = rt::num_text(day_vacation_premium_test(2025, 3, 1).day_number());
    const std::string in_2024 = rt::num_text(day_vacation_premium_test(2024, 3, 1).day_number());
    run_cases({
        {"a month replaces the value",
         {{"Tp_Prima", "MP"}, {"Savo:CptoPrimVac", "S"}},
         reported,
         kVacationPremiumTestMonth},
        {"days add to it", {{"Savo:CptoPrimVac", "S"}}, reported, 100 + kPremium},
        {"days at a payment factor",
         {{"Savo:CptoPrimVac", "S"}, {"FactPago", "50"}},
         reported,
         100 + kPremium / 2},
        {"a reported value without days is left as reported", {}, reported, 100},
        // Half a period's salary: 50 % of 15 days of 7 hours.
        {"a percentage of a period",
         {{"Tp_Prima", "P"}, {"Dias_Prima", "50"}},
         nullptr,
         kVacationPremiumTestHour * 7 * 15 * 0.5},
        {"a value", {{"Tp_Prima", "V"}}, nullptr, 15},
        {"the agreement's first year",
         {{"Tp_Prima", "VC"},
          {"FechaConv", in_2026.c_str()},
          {"VLR1", "300000"},
          {"VLR2", "330000"}},
         nullptr,
         300000},
        {"the agreement's second year",
         {{"Tp_Prima", "VC"},
          {"FechaConv", in_2025.c_str()},
          {"VLR1", "300000"},
          {"VLR2", "330000"}},
         nullptr,
         330000},
        {"after the agreement, the addition and the minimum still apply",
         {{"Tp_Prima", "VC"},
          {"FechaConv", in_2024.c_str()},
          {"VLR1", "300000"},
          {"VLR2", "330000"},
          {"VlrAdic", "500000"},
          {"TopeMin", "4000"}},
         nullptr,
         5000},
        {"no value a premium ends without the minimum",
         {{"Tp_Prima", "VU"}, {"TopeMin", "3000"}},
         nullptr,
         -1},
        // 10 % of 1,000: 100 under the association's concept, 900 under the premium's.
        {"the special association's share",
         {{"Tp_Prima", "VU"},
          {"Vlr_Prim", "1000"},
          {"LiquidaTabEsp", "S"},
          {"AsociacionEsp", "FON"},
          {"CptAsocEsp", "9941"},
          {"CptPago", "9942"}},
         [] { ASSERT_TRUE(demo::put_membership("E007", "FON", "9941", 10, 0)); },
         900},
        {"an association not found leaves the premium whole",
         {{"Tp_Prima", "VU"},
          {"Vlr_Prim", "1000"},
          {"LiquidaTabEsp", "S"},
          {"AsociacionEsp", "OTR"},
          {"CptAsocEsp", "9941"},
          {"CptPago", "9942"}},
         nullptr,
         1000},
    });
    settle({{"Tp_Prima", "VU"},
            {"Vlr_Prim", "1000"},
            {"LiquidaTabEsp", "S"},
            {"AsociacionEsp", "FON"},
            {"CptAsocEsp", "9941"},
            {"CptPago", "9942"}});
    ASSERT_TRUE(demo::put_membership("E007", "FON", "9941", 10, 0));
    ready();
    EXPECT_NEAR(premium(), 900, 0.5);
    EXPECT_NEAR(recorded("9942"), 100, 0.5);
    EXPECT_EQ(TBC.CONCEPTO.str(), "9940");
}

// The antiquity table's premium: one amount per pending vacation by the seniority at the
// start of its causation year, and nothing for one whose seniority no bracket holds.
TEST_F(VacationPremiumTest, TheAntiquityTablePremium) {
    ASSERT_TRUE(demo::put_seniority_bracket({"TV", 3, 4.5, 100, "V"}));
    ASSERT_TRUE(demo::put_seniority_bracket({"TV", 4.5, 99, 200, "V"}));
    // E001, hired 1 February 2022: four and five years on 1 March 2026 and 2027; one year
    // on 1 March 2023, which no bracket holds.
    const rt::Date starts[] = {day_vacation_premium_test(2026, 3, 1),
                               day_vacation_premium_test(2027, 3, 1),
                               day_vacation_premium_test(2023, 3, 1)};
    for (int i = 0; i < 3; ++i) {
        demo::VacationRow v;
        v.id = 980 + i;
        v.employee = "E001";
        v.year = 2026 + i;
        v.leave = starts[i];
        v.back = starts[i] + 20;
        v.days = 15;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
    settle({{"Tp_Prima", "T"}, {"Tbl_antg", "TV"}, {"TpDiasTabla", "CVA"}});
    ready("E001");
    EXPECT_NEAR(premium(), 300, 0.5);
    // The seniority at the period's end (four years and ten months): the upper bracket.
    settle({{"TpDiasTabla", "PER"}});
    ready("E001");
    EXPECT_NEAR(premium(), 200, 0.5);
    // "TAGTp_Prim" makes the bracket count in days at the hourly salary.
    settle({{"TAGTp_Prim", "D"}});
    ready("E001");
    EXPECT_NEAR(premium(), 1750905.0 / 210 * 7 * 200, 0.5);
    // "VAC" pays no table premium and clears the value of type "V".
    settle({{"Tp_Prima", "V"}, {"Dias_Prima", "100"}, {"TpDiasTabla", "VAC"}, {"TAGTp_Prim", ""}});
    ready("E001");
    EXPECT_EQ(premium(), -1);
    EXPECT_TRUE(GLO.CLASE_ANTG.blank());
}

// A salary record that cannot be read is a counted failure with a run message; no premium
// is paid at a stale salary.
TEST_F(VacationPremiumTest, ASalaryRecordThatCannotBeReadPaysNothing) {
    variable("BasicoCaus", "S");
    ready();
    exec("ALTER TABLE HSL RENAME TO HSL_APARTE");
    const long failures = rt::failure_count();
    EXPECT_EQ(premium(), -1);
    EXPECT_EQ(rt::failure_count(), failures + 1);
    EXPECT_TRUE(trace_has(" ERROR EN CONCEPTO 9940 O_PROMSAL HSL "));
    exec("ALTER TABLE HSL_APARTE RENAME TO HSL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E007'"), 1);
    // Read again, the salary in force at the leave date.
    rt::reset_failure_count();
    ready();
    EXPECT_NEAR(premium(), kPremium, 0.5);
}

// One premium a payroll year: the grouping's amount of the year read as hours of premium
// days; the year's premium already paid pays nothing, a part of it leaves one day.
TEST_F(VacationPremiumTest, OnePremiumAPayrollYear) {
    run_kit::put_grouping_entry("PRIV", "9940");
    struct Case {
        const char* situation;
        double accumulated;  // value of the grouping in June
        double expected;
    };
    const Case cases[] = {
        {"nothing paid in the year", 0, kPremium},
        {"the year's 15 days paid (105 hours' worth)", 105, -1},
        {"one day paid: one day more", 7, kVacationPremiumTestHour * 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        settle({{"CtrolAno", "A"}, {"AgrupPagHrs", "PRIV"}});
        ready();
        if (c.accumulated > 0) accumulation("9940", c.accumulated, 6);
        EXPECT_NEAR(premium(), c.expected, 0.5);
    }
}

// The share of the year not lost to absences: 36 days of unpaid leave in a commercial year
// of 360 days leave nine tenths of the premium.
TEST_F(VacationPremiumTest, TheAbsenceFactor) {
    demo::AbsenceTypeRow t;
    t.code = "LN";
    t.description = "Licencia no remunerada de prueba";
    t.payment_form = "N";
    t.concept_code = "9944";
    ASSERT_TRUE(demo::put_absence_type(t));
    demo::AbsenceRow a;
    a.employee = "E007";
    a.type = "LN";
    a.number = "PRIMA1";
    a.first_day = day_vacation_premium_test(2026, 3, 2);
    a.hours = 36 * 7;
    ASSERT_TRUE(demo::put_absence(a)) << rt::driver_message();
    settle({{"TipAu", "M"}, {"APlicaAu", "A"}, {"RestaTodasAus", "S"}, {"TipCld", "C"}});
    ready();
    GLO.F_CIERRE = GLO.F_FINAL;
    // Without "MnjAusencias" the absences do not reduce the premium.
    EXPECT_NEAR(premium(), kPremium, 0.5);
    variable("MnjAusencias", "P");
    ready();
    GLO.F_CIERRE = GLO.F_FINAL;
    EXPECT_NEAR(premium(), kPremium * 0.9, 0.5);
}

// The premium from a table: by the salary in minimum wages ("RS", a value per premium), or
// by the monthly basis ("I", days or a value).
TEST_F(VacationPremiumTest, ThePremiumFromATable) {
    demo::TaxBracketRow by_wages;
    by_wages.table_class = "P1";
    by_wages.lower = 1;
    by_wages.upper = 2;
    by_wages.values = {500000, 0, 0, 0};
    ASSERT_TRUE(demo::put_tax_bracket(by_wages)) << rt::driver_message();
    demo::TaxBracketRow by_basis;
    by_basis.table_class = "P2";
    by_basis.lower = 2000000;
    by_basis.upper = 3000000;
    by_basis.values = {20, 0, 0, 0};
    ASSERT_TRUE(demo::put_tax_bracket(by_basis)) << rt::driver_message();
    run_cases({
        // 2,800,000 is 1.6 minimum wages.
        {"by minimum wages", {{"Tp_Prima", "RS"}, {"TABLAIMP", "P1"}}, nullptr, 500000},
        {"by minimum wages, no row", {{"Tp_Prima", "RS"}, {"TABLAIMP", "P2"}}, nullptr, -1},
        {"by the basis, in days",
         {{"Tp_Prima", "I"}, {"TABLA_IMP", "P2"}},
         nullptr,
         kVacationPremiumTestHour * 7 * 20},
        {"by the basis, a value",
         {{"Tp_Prima", "I"}, {"TABLA_IMP", "P2"}, {"VlrFijo", "S"}},
         nullptr,
         20},
        // No row: the addition still applies.
        {"by the basis, no row",
         {{"Tp_Prima", "I"}, {"TABLA_IMP", "P1"}, {"VlrAdic", "10000"}},
         nullptr,
         100},
    });
}

// The savings refund ("AH"): the grouping's amount in the period and the contributions of the
// 365 days before the leave date, without a closed vacation; from the last return with one.
TEST_F(VacationPremiumTest, TheSavingsRefund) {
    run_kit::put_grouping_entry("DEVP", "9945");
    run_kit::put_grouping_entry("DEVA", "9946");
    settle({{"Tp_Prima", "AH"}, {"AgrupDev", "DEVP"}, {"AgrupDevPag", "DEVA"}});
    ready("E001");
    GLO.F_SAL_R = day_vacation_premium_test(2026, 12, 14);
    accumulation("9946", 30000, 3);
    accumulation("9946", 20000, 11);
    testkit::record_line("9945", 50000);
    EXPECT_NEAR(premium(), 100000, 0.5);
    // A vacation closed on 4 May: only November's contribution is refunded.
    demo::VacationRow closed;
    closed.id = 970;
    closed.employee = "E001";
    closed.year = 2025;
    closed.leave = day_vacation_premium_test(2026, 4, 20);
    closed.back = day_vacation_premium_test(2026, 5, 4);
    closed.days = 10;
    closed.state = "3";
    ASSERT_TRUE(demo::put_vacation(closed)) << rt::driver_message();
    ready("E001");
    GLO.F_SAL_R = day_vacation_premium_test(2026, 12, 14);
    testkit::record_line("9945", 50000);
    EXPECT_NEAR(premium(), 70000, 0.5);
}

// The premium's hours are posted only with "ReportaHrs" "S": 15 days of 7 hours.
TEST_F(VacationPremiumTest, TheHoursArePostedOnlyWhenAskedFor) {
    const auto hours = [] {
        double h = -1;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == "9940") h = e.HORAS;
        return h;
    };
    ready();
    LQ035();
    EXPECT_DOUBLE_EQ(hours(), 0);
    variable("ReportaHrs", "S");
    ready();
    LQ035();
    EXPECT_NEAR(hours(), 105, 1e-9);
}

}  // namespace
