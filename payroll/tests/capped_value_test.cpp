// The percentage, minimum and capped value on the demo company's people: each rule alone,
// several on one concept (the adding and the assigning caps), the minimum, the employee
// grouping and the period condition.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/structure.h"
#include "payroll/policies.h"
#include "payroll/policies/fixed/lq011.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

// Every variable a case may set, so that each case starts from blank ones.
const char* const kCappedValueTestNames[] = {
    "VlrDef",        "TpDia",      "AgrupDia",       "TpPorcSal",   "PorcSal",    "AgrupBase",
    "TopeDia",       "MnjTope",    "VlrTope",        "VlrFijo",     "NroMinimo",  "CtlMinimo",
    "VlrMinimo",     "AgrComPag",  "PorcMin",        "MinimoLegal", "CptAhorro",  "AgrEmp",
    "MnjAgr",        "AgrDato",    "EmpPrimLiq",     "N_Con_Per",   "Debug",      "DiasLab",
    "Vlrdia",        "BuscaMes",   "DiasVac",        "Suma31",      "TipCld",     "DiasLabTab",
    "TABLAIMP",      "DivMLV",     "GrbDiasLab",     "DisparaCPT",  "AgrDispara", "MnjHrsDispara",
    "VlrHrsDispara", "N_Var_Trab", "DiasDivDispara", "TpDispara",   "LeeCcosto",  "DistCcosto",
    "VlrSub"};

class CappedValueTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9920";
        c.description = "Porcentaje con tope";
        c.pay_policy = "LQ011";
        ASSERT_TRUE(demo::put_concept(c));
        run_kit::put_grouping_entry("BV11", "0001");
    }
    void settings(const Settings& s) {
        for (const char* name : kCappedValueTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9920", name, it == s.end() ? "" : it->second);
        }
    }
    // The employee in the first fortnight at 10,000 an hour: 2,100,000 a month, 1,050,000
    // a fortnight; 80 hours of basic salary recorded so far.
    void ready(const char* employee = "E001", double hourly = 10'000, const char* prd = "1") {
        period(prd);
        O_PRDACT();
        prepare(employee, "9920");
        TBC.REDONDEO = "T";  // lines to the cent
        GLO.W_SALH_ACT = hourly;
        testkit::record_line("0001", 700'000, 80);
    }
    double recorded() const { return testkit::recorded_value("9920"); }
    double recorded_hours() const {
        double h = -1;
        for (const QmlqEntry& e : GLO.QMLQ.entries())
            if (e.CONCEPTO.clip() == "9920") h = e.HORAS;
        return h;
    }
    double pay(const Settings& s, const char* employee = "E001", double hourly = 10'000) {
        settings(s);
        ready(employee, hourly);
        LQ011();
        return recorded();
    }
};

TEST_F(CappedValueTest, EachRuleAlone) {
    EXPECT_EQ(find_policy("LQ011"), &LQ011);
    const Settings b10 = {{"TpPorcSal", "B"}, {"PorcSal", "1000"}};
    auto with = [](Settings s, const Settings& more) {
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    struct Case {
        const char* rule;
        Settings settings;
        double paid;  // -1: nothing posted
    };
    const Case cases[] = {
        {"nothing configured", {}, -1},
        // 10 % ("1000" hundredths of a percent) of each base.
        {"monthly salary", b10, 210'000},
        {"period salary", {{"TpPorcSal", "P"}, {"PorcSal", "1000"}}, 105'000},
        {"grouping hours at the hourly salary",
         {{"TpPorcSal", "V"}, {"PorcSal", "1000"}, {"AgrupBase", "BV11"}},
         80'000},
        {"grouping value",
         {{"TpPorcSal", "A"}, {"PorcSal", "1000"}, {"AgrupBase", "BV11"}},
         70'000},
        {"a base type without its grouping", {{"TpPorcSal", "A"}, {"PorcSal", "1000"}}, -1},
        {"an unknown base type", {{"TpPorcSal", "Q"}, {"PorcSal", "1000"}}, -1},
        // "MENOR" tops the base up to the cap (3,000,000, entered in hundredths).
        {"MENOR", with(b10, {{"MnjTope", "MENOR"}, {"TopeDia", "300000000"}}), 900'000},
        {"MENOR below the base", with(b10, {{"MnjTope", "MENOR"}, {"TopeDia", "100000000"}}), -1},
        // "TOPE": the percentage capped; without a cap the base whole.
        {"TOPE", with(b10, {{"MnjTope", "TOPE"}, {"VlrTope", "150000"}}), 150'000},
        {"TOPE above the percentage", with(b10, {{"MnjTope", "TOPE"}, {"VlrTope", "500000"}}),
         210'000},
        {"TOPE without a cap", with(b10, {{"MnjTope", "TOPE"}}), 2'100'000},
        // "TOPESAL": up to two minimum wages (3,501,810) the fixed value (thousandths), else
        // the base; above them nothing.
        {"TOPESAL",
         with(b10, {{"MnjTope", "TOPESAL"},
                    {"CtlMinimo", "VSY"},
                    {"NroMinimo", "2"},
                    {"TpPorcSal", "F"},
                    {"VlrFijo", "50000000"}}),
         50'000},
        {"TOPESAL without a fixed value",
         with(b10, {{"MnjTope", "TOPESAL"}, {"CtlMinimo", "VSY"}, {"NroMinimo", "2"}}), 2'100'000},
        // Holidays of the fortnight (Tuesday 8): the grouping's 700,000 over the 14 other days.
        {"days of a day type", {{"TpDia", "F"}, {"AgrupDia", "BV11"}}, 50'000},
        // Half the minimum wage entered in hundredths; an employee paid before ("1" in
        // EMP.IND_P_LIQ) only with "EmpPrimLiq" "NP".
        {"share of the minimum wage",
         {{"PorcMin", "50"}, {"MinimoLegal", "175090500"}, {"EmpPrimLiq", "NP"}},
         875'452.5},
        {"share of the minimum wage without NP",
         {{"PorcMin", "50"}, {"MinimoLegal", "175090500"}},
         -1},
        {"share of the minimum wage without amount", {{"PorcMin", "50"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(pay(c.settings), c.paid, 0.005);
    }
    // Above two minimum wages "TOPESAL" pays nothing.
    EXPECT_EQ(pay(with(b10, {{"MnjTope", "TOPESAL"}, {"CtlMinimo", "VSY"}, {"NroMinimo", "2"}}),
                  "E001", 20'000),
              -1);
}

TEST_F(CappedValueTest, TheDefaultValueOfTheConcept) {
    settings({{"VlrDef", "S"}});
    ready();
    TBC.VALOR = 50'000;
    LQ011();
    EXPECT_DOUBLE_EQ(recorded(), 50'000);
    EXPECT_DOUBLE_EQ(TBC.FACTOR, 100);  // in the entry's buffer
    // A time: days at the hourly salary.
    ready();
    TBC.TIEMPO = 2;
    LQ011();
    EXPECT_DOUBLE_EQ(recorded(), 140'000);
    // Nothing to value.
    ready();
    LQ011();
    EXPECT_EQ(recorded(), -1);
}

// Several rules add up, except the assigning caps, which replace what came before them.
TEST_F(CappedValueTest, SeveralRulesOnOneConcept) {
    struct Case {
        const char* rules;
        Settings settings;
        double paid;
    };
    const Case cases[] = {
        {"default value and percentage",
         {{"VlrDef", "S"}, {"TpPorcSal", "B"}, {"PorcSal", "1000"}},
         260'000},
        {"default value, percentage and minimum-wage share",
         {{"VlrDef", "S"},
          {"TpPorcSal", "B"},
          {"PorcSal", "1000"},
          {"PorcMin", "10"},
          {"MinimoLegal", "175090500"},
          {"EmpPrimLiq", "NP"}},
         435'090.5},
        {"default value and TOPE",
         {{"VlrDef", "S"},
          {"TpPorcSal", "B"},
          {"PorcSal", "1000"},
          {"MnjTope", "TOPE"},
          {"VlrTope", "150000"}},
         150'000},
        {"default value and MENOR",
         {{"VlrDef", "S"},
          {"TpPorcSal", "B"},
          {"PorcSal", "1000"},
          {"MnjTope", "MENOR"},
          {"TopeDia", "300000000"}},
         950'000},
        // "MAYOR" with the base under its cap leaves what the other rules gave.
        {"default value and MAYOR under the cap",
         {{"VlrDef", "S"},
          {"TpPorcSal", "B"},
          {"PorcSal", "1000"},
          {"MnjTope", "MAYOR"},
          {"TopeDia", "300000000"},
          {"AgrComPag", "BV11"}},
         50'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        settings(c.settings);
        ready();
        TBC.VALOR = 50'000;
        LQ011();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
}

// The minimum: the legal minimum wage of the year, or the concept's own.
TEST_F(CappedValueTest, TheBaseIsRaisedToTheMinimum) {
    const Settings base = {{"TpPorcSal", "B"}, {"PorcSal", "1000"}};
    auto with = [&base](const Settings& more) {
        Settings s = base;
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    // 5,000 an hour is 1,050,000 a month, below the 1,750,905 of 2026.
    EXPECT_NEAR(pay(base, "E001", 5'000), 105'000, 0.005);
    EXPECT_NEAR(pay(with({{"CtlMinimo", "VSY"}}), "E001", 5'000), 175'090.5, 0.005);
    EXPECT_NEAR(pay(with({{"CtlMinimo", "vsy"}}), "E001", 5'000), 175'090.5, 0.005);
    EXPECT_NEAR(pay(with({{"CtlMinimo", "VAR"}, {"VlrMinimo", "2000000"}}), "E001", 5'000), 200'000,
                0.005);
    // Above the minimum the base stays.
    EXPECT_NEAR(pay(with({{"CtlMinimo", "VSY"}}), "E001", 10'000), 210'000, 0.005);
}

// "AgrEmp": with "MnjAgr" "E" the listed employees are left out; with any other mode only
// they are paid. The concept's own worker grouping must carry its datum.
TEST_F(CappedValueTest, WhoIsPaid) {
    ASSERT_TRUE(demo::put_grouping_member("E001", "PRUEBA", "S", "Grupo de la prueba"));
    const Settings rule = {
        {"TpPorcSal", "B"}, {"PorcSal", "1000"}, {"AgrEmp", "PRUEBA"}, {"AgrDato", "S"}};
    for (const char* mode : {"E", "e", "I", ""}) {
        SCOPED_TRACE(mode);
        Settings s = rule;
        s["MnjAgr"] = mode;
        const bool excluding = std::string(mode) == "E" || std::string(mode) == "e";
        EXPECT_EQ(pay(s, "E001") > 0, !excluding);
        EXPECT_EQ(pay(s, "E003") > 0, excluding);
    }
    settings({{"TpPorcSal", "B"}, {"PorcSal", "1000"}});
    for (const char* employee : {"E002", "E001"}) {
        ready(employee);
        TBC.AGRUP_TRAB = "SINDICATO";
        TBC.DATO = "SINTRADEMO";
        LQ011();
        EXPECT_EQ(recorded() > 0, std::string(employee) == "E002") << employee;
    }
}

// Savings of the concept "CptAhorro" keep the minimum-wage share from being paid.
TEST_F(CappedValueTest, SavingsStopTheMinimumWageShare) {
    const Settings share = {{"PorcMin", "50"},
                            {"MinimoLegal", "175090500"},
                            {"CptAhorro", "1300"},
                            {"EmpPrimLiq", "NP"}};
    EXPECT_NEAR(pay(share), 875'452.5, 0.005);
    exec(
        "INSERT INTO AHE (EMPLEADO, N_AHORRO, CPTO, ACUMULADO) VALUES ('E001', 'AH1', '1300', "
        "120000)");
    EXPECT_EQ(pay(share), -1);
    EXPECT_NEAR(pay(share, "E002"), 875'452.5, 0.005);
}

TEST_F(CappedValueTest, TheConditionAndReportedNovelties) {
    settings({{"TpPorcSal", "B"}, {"PorcSal", "1000"}, {"N_Con_Per", "3"}, {"Debug", "1"}});
    ready();
    LQ011();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has(" No Liquidado por Condicionador N_Con_Per 3"));
    // A reported value replaces every rule.
    settings({{"TpPorcSal", "B"}, {"PorcSal", "1000"}});
    ready();
    TabNEntry n;
    n.CONCEPTO = "9920";
    n.VALOR = 5'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    LQ011();
    EXPECT_DOUBLE_EQ(recorded(), 5'000);
}

// The net worked days times "Vlrdia" (5,000,000 hundredths: 50,000 a day) in the second
// fortnight of December, counting every calendar day ("ND"): the commercial calendar ends
// the month on the 30th, "Suma31" asks for the 31st and the recount takes the 30th again.
TEST_F(CappedValueTest, NetWorkedDaysTimesAValuePerDay) {
    struct Case {
        const char* calendar;  // "TipCld"
        const char* sum31;     // "Suma31"
        const char* month;     // "BuscaMes"
        double paid;
    };
    const Case cases[] = {
        {"C", "", "", 15 * 50'000},
        {"C", "S", "", 15 * 50'000},
        {"J", "", "", 16 * 50'000},
        {"J", "S", "", 16 * 50'000},
        // The month, 1 to 30 December commercially.
        {"C", "", "S", 30 * 50'000},
        // "P": no 30-day end in the first count; the recount on the 31st still takes it.
        {"C", "", "P", 15 * 50'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TipCld ") + c.calendar + " Suma31 '" + c.sum31 + "' BuscaMes '" +
                     c.month + "'");
        settings({{"DiasLab", "ND"},
                  {"Vlrdia", "5000000"},
                  {"TipCld", c.calendar},
                  {"Suma31", c.sum31},
                  {"BuscaMes", c.month}});
        ready("E001", 10'000, "2");
        LQ011();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
    // The first fortnight with the employee's own days ("T"): 15 less the holiday and two
    // Sundays, 12.
    EXPECT_NEAR(pay({{"DiasLab", "T"}, {"Vlrdia", "5000000"}}), 12 * 50'000, 0.005);
    EXPECT_EQ(pay({{"DiasLab", "T"}}), -1);
}

// "DiasVac" "S": a leave on the 21st ends the range on the 20th; "Suma31" brings it back to
// the month's end. A return inside the period starts it on the return.
TEST_F(CappedValueTest, TheNetDaysFollowTheVacation) {
    demo::VacationRow v;
    v.employee = "E001";
    v.year = 2026;
    v.leave = rt::make_date(12, 21, 2026);
    v.back = rt::make_date(1, 12, 2027);
    v.days = 15;
    ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    struct Case {
        const char* calendar;
        const char* sum31;
        double days;
    };
    const Case cases[] = {
        {"C", "", 5},
        {"J", "", 5},
        {"C", "S", 15},
        {"J", "S", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TipCld ") + c.calendar + " Suma31 '" + c.sum31 + "'");
        settings({{"DiasLab", "ND"},
                  {"Vlrdia", "5000000"},
                  {"DiasVac", "S"},
                  {"TipCld", c.calendar},
                  {"Suma31", c.sum31}});
        ready("E001", 10'000, "2");
        ASSERT_EQ(GLO.W_VAC, 2);
        RUVAK::MOD.TIPOPERIODO = "V";
        LQ011();
        EXPECT_NEAR(recorded(), c.days * 50'000, 0.005);
    }
    RUVAK::MOD.TIPOPERIODO = "";
    // Gloria Rojas back on the 22nd from a vacation already paid: 22 to 30 December
    // commercially.
    exec("UPDATE VAC SET ESTADO = '2' WHERE EMPLEADO = 'E007'");
    settings({{"DiasLab", "ND"}, {"Vlrdia", "5000000"}, {"DiasVac", "S"}, {"TipCld", "C"}});
    ready("E007", 10'000, "2");
    ASSERT_EQ(GLO.W_VAC, 3);
    LQ011();
    EXPECT_NEAR(recorded(), 9 * 50'000, 0.005);
    // On vacation the whole period: nothing, not even the earlier rules' value.
    GLO.W_VAC = 1;
    capped_value::Lq011 call;
    GLO.W_VLR_LIQ = 10'000;
    call.TBC_.DIASVAC = "S";
    call.VER_VAC();
    EXPECT_TRUE(call.ended);
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    // Over several ranges, one of them the whole period: the state is 9 again.
    GLO.W_VAC = 9;
    GLO.GLOQVAC.free();
    for (const int state : {3, 1, 2}) {
        GloqvacEntry e;
        e.W_VAC = static_cast<std::uint8_t>(state);
        GLO.GLOQVAC.buffer = e;
        GLO.GLOQVAC.add();
    }
    capped_value::Lq011 ranges;
    ranges.TBC_.DIASVAC = "S";
    ranges.VER_VAC();
    EXPECT_TRUE(ranges.ended);
    EXPECT_EQ(GLO.W_VAC, 9);
    GLO.GLOQVAC.free();
    GLO.W_VAC = 0;
}

// February's days to 30 in the commercial calendar, when the range holds its last day.
TEST_F(CappedValueTest, FebruarysExtraDays) {
    struct Case {
        const char* calendar;
        rt::Date from, to;
        std::int32_t extra;
    };
    const Case cases[] = {
        {"C", rt::make_date(2, 16, 2026), rt::make_date(2, 28, 2026), 2},
        {"c", rt::make_date(2, 16, 2028), rt::make_date(2, 29, 2028), 1},
        {"C", rt::make_date(2, 1, 2026), rt::make_date(2, 15, 2026), 0},
        {"J", rt::make_date(2, 16, 2026), rt::make_date(2, 28, 2026), 0},
        {"C", rt::make_date(3, 1, 2026), rt::make_date(3, 15, 2026), 0},
    };
    for (const Case& c : cases) {
        capped_value::Lq011 call;
        call.TBC_.TIPCLD = c.calendar;
        call.F_INI = c.from;
        call.F_FIN = c.to;
        call.FEB_EXTRA = 9;
        call.MANEJOFEBRERO();
        EXPECT_EQ(call.FEB_EXTRA, c.extra) << c.calendar << " " << c.to.day_number();
    }
}

// The table's value per day by the month salary (2,100,000), in pesos or in legal minimum
// wages, times the first fortnight's 12 net days.
TEST_F(CappedValueTest, TheTablesValuePerDay) {
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('A1', 0, 2500000, 3000), ('A1', 2500001, 99999999, 1000), "
        "('A2', 0, 1.1, 4000), ('A2', 1.1001, 2, 2000)");
    struct Case {
        const char* table;
        const char* in_wages;  // "DivMLV"
        const char* hours;     // "GrbDiasLab"
        double paid, posted_hours;
    };
    const Case cases[] = {
        {"A1", "", "", 36'000, 0},
        {"A1", "", "S", 36'000, 12},
        // 2,100,000 / 1,750,905 = 1.2 minimum wages.
        {"A2", "S", "", 24'000, 0},
        {"X9", "", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " DivMLV '" + c.in_wages + "' GrbDiasLab '" + c.hours +
                     "'");
        EXPECT_NEAR(pay({{"DiasLabTab", "T"},
                         {"TABLAIMP", c.table},
                         {"DivMLV", c.in_wages},
                         {"GrbDiasLab", c.hours}}),
                    c.paid, 0.005);
        if (c.posted_hours >= 0) {
            EXPECT_NEAR(recorded_hours(), c.posted_hours, 1e-9);
        }
    }
    // Without a legal minimum wage the lookup in minimum wages is skipped, with a trace line.
    settings({{"DiasLabTab", "T"}, {"TABLAIMP", "A2"}, {"DivMLV", "S"}});
    ready();
    VSY.SAL_MIN_LEGA = 0;
    LQ011();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has("sin salario mínimo legal"));
}

// The concept triggered by the grouping's novelties of the period, one line per cost centre:
// two of 8 hours and 100,000 in cost centre 100, one of 4 hours and 50,000 in 200, and one
// kept out of the run (operation "5") that is never taken.
TEST_F(CappedValueTest, TriggeredLinesPerCostCentre) {
    ASSERT_TRUE(demo::put_concept({"9921", "Novedad que dispara", "1", "", ""}));
    run_kit::put_grouping_entry("DS11", "9921");
    struct Row {
        double hours, value;
        const char* cost_centre;
        const char* operation;
    };
    for (const Row& r : {Row{8, 100'000, "100", ""}, Row{8, 100'000, "100", ""},
                         Row{4, 50'000, "200", ""}, Row{40, 900'000, "200", "5"}}) {
        demo::NoveltyRow n;
        n.employee = "E001";
        n.concept_code = "9921";
        n.hours = r.hours;
        n.value = r.value;
        n.cost_centre = r.cost_centre;
        n.operation = r.operation;
        n.date = rt::make_date(12, 7, 2026);
        n.paid_on = n.date;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    for (const auto& [code, city] : {std::pair{"100", ""}, std::pair{"200", "E"}}) {
        demo::StructureCodeRow row;
        row.index = "Ccosto";
        row.code = code;
        row.city = city;
        // The demo keeps its cost centres per company.
        row.company = demo::kDemoCompany;
        ASSERT_TRUE(demo::put_structure_code(row)) << rt::driver_message();
    }
    const Settings base = {{"DisparaCPT", "s"},
                           {"AgrDispara", "DS11"},
                           {"VlrHrsDispara", "3"},
                           {"DiasDivDispara", "30"},
                           {"LeeCcosto", "N"}};
    auto with = [&](const Settings& more) {
        Settings s = base;
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    };
    struct Case {
        const char* situation;
        Settings settings;
        const char* lines;  // cost centre and value of each line, in cost-centre order
    };
    const Case cases[] = {
        // By value: 200,000 / 30 x 3 and 50,000 / 30 x 3.
        {"by value", base, "100:20000 200:5000 "},
        // By hours at 2,100,000: 16 / 210 and 4 / 210 of it.
        {"by hours", with({{"TpDispara", "F"}, {"VlrHrsDispara", "2100000"}}),
         "100:160000 200:40000 "},
        {"under the employee's cost centre", with({{"DistCcosto", "N"}}), "100:25000 "},
        // Only cost centre 200 has the city indicator "E".
        {"by the city indicator", with({{"LeeCcosto", ""}}), "200:5000 "},
        {"from the movement, none yet", with({{"DisparaCPT", "Q"}}), ""},
        {"off", with({{"DisparaCPT", "N"}}), ""},
        {"no divisor", with({{"DiasDivDispara", ""}}), ""},
        // Worker variable 11 does not exist: its rate is 0.
        {"a worker variable out of range", with({{"MnjHrsDispara", "Q"}, {"N_Var_Trab", "11"}}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE CONCEPTO = '9920'");
        settings(c.settings);
        ready();
        GLO.CIAUSR = demo::kDemoCompany;  // the user's company, whose cost centres are read
        LQ011();
        std::string lines;
        rt::OpenedHere mlq(MLQ);
        ASSERT_TRUE(MLQ.send_sql("SELECT * FROM MLQ WHERE CONCEPTO = '9920' ORDER BY CCOSTO"));
        while (MLQ.next()) lines += MLQ.CCOSTO.clip() + ":" + rt::num_text(MLQ.VALOR) + " ";
        EXPECT_EQ(lines, c.lines);
    }
}

// The movement of the grouping already computed in the period, with a subsidy shared by
// the rows' values; a grouping base of 0 shares nothing.
TEST_F(CappedValueTest, TriggeredLinesFromTheMovement) {
    run_kit::put_grouping_entry("DS12", "0001");
    settings({{"DisparaCPT", "Q"},
              {"AgrDispara", "DS12"},
              {"VlrHrsDispara", "1"},
              {"DiasDivDispara", "1"},
              {"LeeCcosto", "N"},
              {"VlrSub", "210000"}});
    ready();
    // A computed basic-salary line of the period in the database, 105 hours and 1,050,000.
    exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "VALOR, CCOSTO, ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E001', '0001', 105, "
        "1050000, '100', '1')");
    // The grouping base in the period's results is the fortnight's 700,000 (of ready()): the
    // share 210,000 x 1,050,000 / 700,000 = 315,000, over 210 hours times 105: 157,500.
    LQ011();
    EXPECT_NEAR(recorded(), 1'050'000 + 157'500, 0.005);
    // Without results of the grouping the base is 0: no subsidy.
    settings({{"DisparaCPT", "Q"},
              {"AgrDispara", "DS12"},
              {"VlrHrsDispara", "1"},
              {"DiasDivDispara", "1"},
              {"LeeCcosto", "N"},
              {"VlrSub", "210000"}});
    period("1");
    O_PRDACT();
    prepare("E001", "9920");
    TBC.REDONDEO = "T";
    GLO.W_SALH_ACT = 10'000;
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '0001'");
    exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "VALOR, CCOSTO, ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E001', '0001', 105, "
        "1050000, '100', '1')");
    LQ011();
    EXPECT_NEAR(recorded(), 1'050'000, 0.005);
}

}  // namespace
