// The value-by-days, per-novelty, hours and replacement valuation policies on the demo
// company's Bernardo Ruiz (E002) in the first fortnight of December 2026 (15 days of 7
// hours, 3,200,000 a month: 15,238.10 an hour).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;
using WorktimePoliciesTestSettings = std::vector<std::pair<const char*, const char*>>;

const double kWorktimePoliciesTestHourly = 3200000.0 / 2 / 105;

class WorktimePoliciesTest : public BaseTypeTest {
  public:
    void period_variable(double days) {
        exec("UPDATE CPR SET VAR_PER_01 = " + rt::num_text(days) + " WHERE " + kDecemberFirst);
    }
    void condition(const char* value) {
        exec("UPDATE CPR SET CON_PER_03 = '" + std::string(value) + "' WHERE " + kDecemberFirst);
    }

  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        exec(
            "INSERT INTO OGR (OFICIO, AGRUPACION, DATO) VALUES ('E002', 'MOV', 'S'), "
            "('E005', 'MOV', 'S')");
    }
    void settings(const WorktimePoliciesTestSettings& s) {
        for (const char* v :
             {"Pm1Ps1",  "TpOrdinario",  "N_Var_Per",    "TiposdeDias", "ResVacTipDias",
              "Npag",    "N_Con_Per",    "RestVac",      "TipoAjuste",  "AgrupAjuste",
              "TipoSal", "AgrupBasico",  "PorNovedad",   "LiqIndv",     "ValoriceBAS",
              "CptBAS",  "PagVacDinero", "PagPriDinero", "Divisor",     "Campo_1",
              "TpBase",  "Agrup_Cpt_AC"})
            variable(v, "");
        for (const auto& [v, value] : s) variable(v, value);
    }
    // The concept entry: its value, factor and worker grouping.
    static void entry(double value, double factor = 1, const char* grouping = "MOV") {
        TBC.VALOR = value;
        TBC.FACTOR = factor;
        TBC.AGRUP_TRAB = grouping;
        TBC.DATO = "S";
    }
    // A novelty of the concept with its payroll date and percentage.
    static void dated(double hours, double value, const char* cost_centre, rt::Date date,
                      double percent = 0, const char* loan = "") {
        novelty(kConcept, hours, value, cost_centre);
        TabNEntry& n = GLO.TAB_N.entry(GLO.TAB_N.pointer());
        n.F_P_LIQ = date;
        n.FECHA_INICIO_DATE = date;
        n.FECHA_FINAL_DATE = date;
        n.PORCENTAJE = percent;
        n.N_PRESTAMO = loan;
    }
};

TEST_F(WorktimePoliciesTest, ValueByDays) {
    struct Case {
        const char* name;
        WorktimePoliciesTestSettings settings;
        std::function<void(WorktimePoliciesTest&)> arrange;
        double value;  // -1: nothing recorded
        const char* trace = "";
    };
    const Case cases[] = {
        // 900 over the 15 days of the period, times the 15 days due.
        {"por agrupacion", {{"TpOrdinario", "P"}}, [](WorktimePoliciesTest&) { entry(900); }, 900},
        {"fuera de la agrupacion",
         {{"TpOrdinario", "P"}},
         [](WorktimePoliciesTest&) { entry(900, 1, "OTRA"); },
         -1},
        {"sin agrupacion",
         {{"TpOrdinario", "P"}},
         [](WorktimePoliciesTest&) { entry(900, 1, ""); },
         -1,
         "Indique agrupacion de empleados 7090 No liquidado"},
        // 30 a day excluding the grouping, one day less.
        {"X fuera de la agrupacion",
         {{"Pm1Ps1", "X"}, {"TpOrdinario", "P"}},
         [](WorktimePoliciesTest&) { entry(30, 1, "OTRA"); },
         30 * 14},
        {"X en la agrupacion",
         {{"Pm1Ps1", "X"}, {"TpOrdinario", "P"}},
         [](WorktimePoliciesTest&) { entry(30); },
         -1},
        // The period variable gives the days; 0 falls back to the period's 15.
        {"dias por variable",
         {{"TpOrdinario", "V"}, {"N_Var_Per", "1"}},
         [](WorktimePoliciesTest& t) {
             entry(900);
             t.period_variable(10);
         },
         900},
        // A period without ordinary days (it ends before it starts): no value per day.
        {"sin dias ordinarios",
         {},
         [](WorktimePoliciesTest&) {
             entry(900);
             GLO.F_FINAL = GLO.F_INICIAL - 1;
         },
         -1,
         "LQ031 PORAGRUPA divisor 0: no pagado EMPLEADO E002 Concepto 7090"},
        // The daily salary times the period variable's days; without it nothing.
        {"salario diario",
         {{"Pm1Ps1", "V"}, {"TipoSal", "B"}, {"N_Var_Per", "1"}},
         [](WorktimePoliciesTest& t) { t.period_variable(10); },
         cents(kWorktimePoliciesTestHourly * 7 * 10)},
        {"salario diario sin variable", {{"Pm1Ps1", "V"}, {"TipoSal", "B"}}, nullptr, -1},
        {"base de agrupacion",
         {{"Pm1Ps1", "V"}, {"AgrupBasico", "B090"}, {"N_Var_Per", "1"}},
         [](WorktimePoliciesTest& t) { t.period_variable(10); },
         cents(kBase / 15 * 10)},
        // The previous month's accumulation: 1 to 30 November.
        {"acumulado del mes anterior",
         {{"Pm1Ps1", "V"}, {"TipoAjuste", "A"}, {"AgrupAjuste", "AJ90"}},
         [](WorktimePoliciesTest&) {
             accumulation("7093", 70000, 0, 11, 1);
             accumulation("7093", 5000, 0, 11, 2);
             accumulation("7093", 900, 0, 12, 1);
         },
         75000},
        {"Npag",
         {{"TpOrdinario", "P"}, {"Npag", "S"}},
         [](WorktimePoliciesTest&) { entry(900); },
         -1},
        // The period condition 3 is blank: "RestVac" decides.
        {"condicion sin RestVac",
         {{"TpOrdinario", "P"}, {"N_Con_Per", "3"}},
         [](WorktimePoliciesTest&) { entry(900); },
         -1},
        {"condicion con RestVac S",
         {{"TpOrdinario", "P"}, {"N_Con_Per", "3"}, {"RestVac", "S"}},
         [](WorktimePoliciesTest&) { entry(900); },
         900},
        {"condicion con RestVac I",
         {{"TpOrdinario", "P"}, {"N_Con_Per", "3"}, {"RestVac", "I"}},
         [](WorktimePoliciesTest&) { entry(900); },
         -1},
        {"condicion cumplida",
         {{"TpOrdinario", "P"}, {"N_Con_Per", "3"}},
         [](WorktimePoliciesTest& t) {
             entry(900);
             t.condition("S");
         },
         900},
        // Reported novelties are paid as reported.
        {"novedad",
         {{"TpOrdinario", "P"}},
         [](WorktimePoliciesTest&) {
             entry(900);
             novelty(kConcept, 0, 5000, "100");
         },
         5000},
    };
    grouping("AJ90", "7093");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.settings);
        reset();
        exec("DELETE FROM ACU WHERE CONCEPTO = '7093'");
        period_variable(0);
        condition("");
        if (c.arrange) c.arrange(*this);
        LQ031();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.006);
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
    }
    // Hired on 21 December: the five days before the hire replace the absences.
    settings({{"TpOrdinario", "P"}});
    reset("E005");
    second_fortnight();
    entry(900);
    LQ031();
    EXPECT_NEAR(recorded(kConcept), 600, 0.001);
}

// Two vacation ranges in the period (state 9): the days off are those of both ranges, by
// the year's day class or by the day types of "ResVacTipDias".
TEST_F(WorktimePoliciesTest, ValueByDaysOverTwoVacationRanges) {
    struct Range {
        std::uint8_t state;
        rt::Date leave, back;
    };
    const Range returning{3, make_date(11, 25, 2026), make_date(12, 3, 2026)};
    const Range leaving{2, make_date(12, 14, 2026), make_date(12, 22, 2026)};
    auto paid = [this](const std::vector<Range>& ranges, const char* types) {
        settings({{"TpOrdinario", "P"}, {"ResVacTipDias", types}});
        reset();
        entry(900);
        GLO.GLOQVAC.free();
        for (const Range& r : ranges) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = r.state;
            GLO.GLOQVAC.buffer.F_SAL_R = r.leave;
            GLO.GLOQVAC.buffer.F_REG_R = r.back;
            GLO.GLOQVAC.add();
        }
        if (ranges.size() == 1) {
            GLO.W_VAC = ranges[0].state;
            GLO.F_SAL_R = ranges[0].leave;
            GLO.F_REG_R = ranges[0].back;
        } else {
            GLO.W_VAC = 9;
        }
        LQ031();
        GLO.GLOQVAC.free();
        const double v = recorded(kConcept);
        return v < 0 ? 0 : v;
    };
    for (const char* types : {"", "H"}) {
        SCOPED_TRACE(std::string("ResVacTipDias ") + types);
        // 60 a day: what each range takes off alone is taken off together.
        const double off_returning = 900 - paid({returning}, types);
        const double off_leaving = 900 - paid({leaving}, types);
        EXPECT_GT(off_returning, 0);
        EXPECT_NEAR(off_leaving, 2 * 60, 0.001);  // Monday 14 and Tuesday 15
        EXPECT_NEAR(paid({returning, leaving}, types), 900 - off_returning - off_leaving, 0.001);
        EXPECT_EQ(GLO.W_VAC, 9);
    }
}

TEST_F(WorktimePoliciesTest, PerNoveltyLines) {
    struct Case {
        const char* name;
        WorktimePoliciesTestSettings settings;
        bool two_cost_centres;
        const char* lines;  // "value@hours@cost centre" of each line
    };
    const Case cases[] = {
        {"agrupadas", {}, false, "0.0@6.0@100"},
        {"una por novedad", {{"LiqIndv", "S"}}, false, "0.0@1.0@100 0.0@2.0@100 0.0@3.0@100"},
        {"dos centros agrupadas", {}, true, "0.0@3.0@100 0.0@3.0@200"},
        {"dos centros una por novedad",
         {{"LiqIndv", "S"}},
         true,
         "0.0@1.0@100 0.0@2.0@100 0.0@3.0@200"},
        // The novelties' cost centre, as the reported-values count leaves it.
        {"una linea", {{"PorNovedad", "S"}}, true, "0.0@6.0@100"},
        {"Npag en minuscula", {{"Npag", "s"}}, false, "0.0@6.0@100"},
        {"Npag", {{"Npag", "S"}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.settings);
        reset();
        entry(0, 1.5);
        dated(1, 0, "100", make_date(12, 2, 2026));
        dated(2, 0, "100", make_date(12, 3, 2026));
        dated(3, 0, c.two_cost_centres ? "200" : "100", make_date(12, 4, 2026), 25);
        LQ037();
        EXPECT_EQ(lines(kConcept), c.lines);
    }
    // One line per novelty: the factor's surcharge for a novelty without a percentage, and
    // each novelty's own date.
    settings({{"LiqIndv", "S"}});
    reset();
    entry(0, 1.5);
    dated(1, 0, "100", make_date(12, 2, 2026));
    dated(3, 0, "100", make_date(12, 4, 2026), 25);
    LQ037();
    EXPECT_EQ(testkit::query_joined(
                  "SELECT PORCENTAJE FROM MLQ WHERE CONCEPTO = '7090' ORDER BY CNSMLQ", "{}"),
              "50.0 25.0");
    EXPECT_NE(value_of("SELECT MIN(FECHA_INICIO) FROM MLQ WHERE CONCEPTO = '7090'"),
              value_of("SELECT MAX(FECHA_INICIO) FROM MLQ WHERE CONCEPTO = '7090'"));
    // Grouped: the line carries the last novelty's percentage.
    settings({});
    reset();
    entry(0, 1.5);
    dated(1, 0, "100", make_date(12, 2, 2026), 10);
    dated(3, 0, "100", make_date(12, 4, 2026));
    LQ037();
    EXPECT_EQ(value_of("SELECT PORCENTAJE FROM MLQ WHERE CONCEPTO = '7090'"), "50.0");
    // The basic value of the hours under "CptBAS", after each line.
    settings({{"LiqIndv", "S"}, {"ValoriceBAS", "S"}, {"CptBAS", kOther}});
    reset();
    entry(0, 1.5);
    dated(4, 0, "100", make_date(12, 2, 2026));
    dated(2, 0, "100", make_date(12, 3, 2026));
    LQ037();
    EXPECT_EQ(lines(kOther), rt::num_text(cents(4 * kWorktimePoliciesTestHourly)) + "@4.0@100 " +
                                 rt::num_text(cents(2 * kWorktimePoliciesTestHourly)) + "@2.0@100");
    // The restriction step refusing every line: no line and no basic value.
    reset();
    entry(0, 1.5);
    dated(4, 0, "100", make_date(12, 2, 2026));
    GLO.W_VAC = 1;
    TBC.POL_RESTRIC = "RTGEN";
    RUVAK::MOD.N_RCALL = 1;
    LQ037();
    RUVAK::MOD.N_RCALL = 0;
    EXPECT_EQ(lines(kConcept), "");
    EXPECT_EQ(lines(kOther), "");
}

TEST_F(WorktimePoliciesTest, HoursOfTheVacationLeaveOrInMoney) {
    struct Case {
        const char* name;
        WorktimePoliciesTestSettings settings;
        std::function<void()> arrange;
        double value;  // -1: nothing recorded
        double premium = 1;
    };
    auto leave = [] {
        GLO.W_VAC = 2;
        GLO.F_SAL_R = make_date(12, 10, 2026);
        GLO.F_REG_R = make_date(12, 20, 2026);
    };
    auto money = [] {
        GLO.IND_DINERO = "1";
        GLO.DIAS_DIN = 15;
    };
    const Case cases[] = {
        // From the 10th up to the day before the return on the 20th: 10 days of 7 hours.
        {"salida", {}, leave, cents(70 * kWorktimePoliciesTestHourly)},
        {"en dinero", {{"PagVacDinero", "S"}}, money, cents(105 * kWorktimePoliciesTestHourly), 0},
        {"en dinero con prima",
         {{"PagVacDinero", "S"}, {"PagPriDinero", "S"}},
         money,
         cents(105 * kWorktimePoliciesTestHourly)},
        {"en dinero sin PagVacDinero", {}, money, -1},
        {"salario integral",
         {},
         [leave] {
             leave();
             EMP.REL_LABORAL = VSY.REL_SALIN.str();
             EMP.FACT_PREST = 30;
         },
         cents(1.3 * 70 * kWorktimePoliciesTestHourly)},
        // Factor 2 over divisor 4 for the worker grouping; a divisor of 0 is 1.
        {"agrupacion con divisor",
         {{"Divisor", "4"}},
         [leave] {
             leave();
             entry(0, 2);
         },
         cents(70 * kWorktimePoliciesTestHourly / 2)},
        {"agrupacion divisor 0",
         {},
         [leave] {
             leave();
             entry(0, 2);
         },
         cents(70 * kWorktimePoliciesTestHourly * 2)},
        {"agrupacion de otro dato",
         {{"Divisor", "4"}},
         [leave] {
             leave();
             entry(0, 2, "OTRA");
         },
         cents(70 * kWorktimePoliciesTestHourly)},
        {"novedad",
         {},
         [leave] {
             leave();
             novelty(kConcept, 0, 50000, "100");
         },
         50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.settings);
        reset();
        GLO.IND_DINERO = "";
        GLO.DIAS_DIN = 0;
        GLO.W_PRIMA_V = 1;
        entry(0, 1, "");
        if (c.arrange) c.arrange();
        LQ005();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.006);
        if (c.value > 0) {
            EXPECT_EQ(GLO.W_PRIMA_V, c.premium);
        }
    }
    // Two vacation ranges: the leave of one and the money days of the other.
    settings({{"PagVacDinero", "S"}});
    reset();
    entry(0, 1, "");
    GLO.GLOQVAC.free();
    GLO.GLOQVAC.buffer = GloqvacEntry{};
    GLO.GLOQVAC.buffer.W_VAC = 2;
    GLO.GLOQVAC.buffer.F_SAL_R = make_date(12, 10, 2026);
    GLO.GLOQVAC.buffer.F_REG_R = make_date(12, 12, 2026);
    GLO.GLOQVAC.add();
    GLO.GLOQVAC.buffer = GloqvacEntry{};
    GLO.GLOQVAC.buffer.W_VAC = 4;
    GLO.GLOQVAC.buffer.IND_DINERO = "1";
    GLO.GLOQVAC.add();
    GLO.W_VAC = 9;
    GLO.DIAS_DIN = 3;
    LQ005();
    GLO.GLOQVAC.free();
    EXPECT_NEAR(recorded(kConcept), cents((14 + 21) * kWorktimePoliciesTestHourly), 0.006);
    EXPECT_EQ(GLO.W_VAC, 9);
}

TEST_F(WorktimePoliciesTest, ReplacementHours) {
    // A replacement from 1 to 10 December of a post paid 4,200,000 a month (20,000 an hour
    // over 210 hours).
    exec("INSERT INTO REE (EMPLEADO, F_INI, F_FIN, SAL_MES) VALUES ('E002', " +
         rt::num_text(make_date(12, 1, 2026).day_number()) + ", " +
         rt::num_text(make_date(12, 10, 2026).day_number()) + ", 4200000)");
    struct Case {
        const char* name;
        WorktimePoliciesTestSettings settings;
        std::function<void()> arrange;
        double value, adjustment;  // -1: nothing recorded
        double hours = -1;
    };
    const double gap = 20000 - kWorktimePoliciesTestHourly;
    const Case cases[] = {
        // 10 hours inside the replacement: paid at the own salary, the difference apart.
        {"dentro del reemplazo",
         {{"Campo_1", kOther}},
         [] { dated(10, 0, "100", make_date(12, 4, 2026)); },
         cents(10 * kWorktimePoliciesTestHourly),
         cents(10 * gap),
         10},
        {"sin Campo_1",
         {},
         [] { dated(10, 0, "100", make_date(12, 4, 2026)); },
         cents(10 * kWorktimePoliciesTestHourly),
         -1},
        {"fuera del reemplazo",
         {{"Campo_1", kOther}},
         [] { dated(10, 0, "100", make_date(12, 14, 2026)); },
         cents(10 * kWorktimePoliciesTestHourly),
         -1},
        // Factor 1.5 on both.
        {"factor",
         {{"Campo_1", kOther}},
         [] {
             entry(0, 1.5);
             dated(10, 0, "100", make_date(12, 4, 2026));
         },
         cents(15 * kWorktimePoliciesTestHourly),
         cents(15 * gap)},
        // Hours reported with a value keep it.
        {"con valor", {}, [] { dated(5, 40000, "100", make_date(12, 14, 2026)); }, 40000, -1, 5},
        // A salary change on the 10th: the 8th at the previous hourly salary of 12,000.
        {"cambio de salario",
         {},
         [] {
             GLO.W_F_CAMBIO = make_date(12, 10, 2026);
             GLO.W_SALH_ANT = 12000;
             dated(2, 0, "100", make_date(12, 8, 2026));
             dated(3, 0, "100", make_date(12, 12, 2026));
         },
         cents(2 * 12000 + 3 * kWorktimePoliciesTestHourly),
         -1,
         5},
        // A vacation day on the novelty's date takes a day of hours off.
        {"vacaciones el dia",
         {},
         [] {
             GLO.W_VAC = 2;
             GLO.F_SAL_R = make_date(12, 14, 2026);
             GLO.F_REG_R = make_date(12, 30, 2026);
             dated(10, 0, "100", make_date(12, 14, 2026));
         },
         cents(3 * kWorktimePoliciesTestHourly),
         -1,
         3},
        {"sin novedades", {{"Campo_1", kOther}}, [] {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.settings);
        reset();
        GLO.W_F_CAMBIO = rt::no_date;
        GLO.W_SALH_ANT = 0;
        entry(0, 1, "");
        c.arrange();
        LQ072();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.006);
        EXPECT_NEAR(recorded(kOther), c.adjustment, 0.006);
        if (c.hours >= 0) {
            EXPECT_EQ(value_of("SELECT HORAS FROM MLQ WHERE CONCEPTO = '7090'"),
                      rt::num_text(c.hours) + ".0");
        }
    }
    // Jorge Niño's (E010) unpaid leave of Wednesday 9 December, an absence of normal hours
    // (hour type "N"), takes its 7 hours off a novelty of 10 hours that day.
    exec("UPDATE APT SET HORARIO = 'N' WHERE AUSENCIA = 'LN'");
    settings({});
    reset("E010");
    entry(0, 1, "");
    dated(10, 0, "100", make_date(12, 9, 2026));
    LQ072();
    EXPECT_EQ(lines(kConcept), rt::num_text(cents(3 * kWorktimePoliciesTestHourly)) + "@3.0@100");
    // A post paid less than the employee's own salary gives no adjustment.
    exec("UPDATE REE SET SAL_MES = 2100000 WHERE EMPLEADO = 'E002'");
    settings({{"Campo_1", kOther}});
    reset();
    entry(0, 1, "");
    dated(10, 0, "100", make_date(12, 4, 2026));
    LQ072();
    EXPECT_EQ(recorded(kOther), -1);
}

}  // namespace
