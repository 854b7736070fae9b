// The hour-valued and tax-table base types, and the minimum-value base types by worked
// days, on Bernardo Ruiz (E002) in the first fortnight of December 2026: 3,200,000 a month,
// 210 hours a month, 7 a day, 15 days; his grouping holds 1,676,190.48 for 109 hours. One
// table per family: a paying case and each ending condition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "demo/movement.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

constexpr double kHourly = 3200000.0 / 210;

class HourMinimumBasesTest : public BaseTypeTest {
  public:
    void close_december_first() { close_first_fortnight(); }

  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"7096", "Prueba 7096", "1", "LQ090"}));
        grouping("N090", "7094");
        grouping("CP90", "7093");
        plain_result();
        // A one-row table: 1,500 for any salary.
        exec(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
            "('T9', 0, 999999999, 1500)");
    }
    // A novelty of the reported grouping's concept in the employee's period.
    static void reported(double quantity, double value) {
        demo::NoveltyRow n;
        n.employee = "E002";
        n.concept_code = "7094";
        n.quantity = quantity;
        n.hours = quantity;
        n.value = value;
        n.period = GLO.PRD.clip();
        n.date = GLO.F_INICIAL;
        n.paid_on = GLO.F_INICIAL;
        n.cost_centre = "100";
        ASSERT_TRUE(demo::put_novelty(n));
    }
    double hours_of(const char* concept_code) {
        return rt::to_number(value_of("SELECT SUM(HORAS) FROM MLQ WHERE CONCEPTO = '" +
                                      std::string(concept_code) + "'"));
    }
    struct Case {
        const char* name;
        const char* base_type;
        std::vector<std::pair<const char*, const char*>> settings;
        std::function<void(HourMinimumBasesTest&)> setup;
        double value;  // -1: nothing recorded
        double hours = 0;
        const char* trace = "";
    };
    void run_cases(const std::vector<Case>& cases) {
        const char* variables[] = {
            "Agrup_Cpt_AC", "TABLAIMP", "CptoPago",    "LiqHrs",   "TipAcu",  "FACTOR",
            "RedondeoB",    "TipDias",  "TiposdeDias", "ValorMin", "DiasLab", "OtroCpt",
            "TipoCpt",      "OtroCpt2", "TipoCpt2",    "OtroCpt3", "TipoCpt3"};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const char* v : variables) variable(v, "");
            variable("Agrup_Cpt_AC", "N090");
            variable("TpBase", c.base_type);
            for (const auto& [v, value] : c.settings) variable(v, value);
            reset();
            exec("DELETE FROM ACU WHERE CONCEPTO IN ('7093', '7094')");
            exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
            exec("DELETE FROM MLQ WHERE CONCEPTO = '7096'");
            c.setup(*this);
            LQ090();
            EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
            if (c.value >= 0) {
                EXPECT_NEAR(hours_of(kConcept), c.hours, 0.0001);
            }
            if (*c.trace) {
                EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
            }
        }
    }
};

TEST_F(HourMinimumBasesTest, HourValuedAndTaxTableBases) {
    const auto none = [](HourMinimumBasesTest&) {};
    run_cases({
        // VT: the table's 1,500 with the grouping's value as the hours.
        {"VT", "VT", {{"Agrup_Cpt_AC", "B090"}, {"TABLAIMP", "T9"}}, none, 1500, kBase},
        {"VT sin valor de la agrupacion", "VT", {{"TABLAIMP", "T9"}}, none, -1},
        {"VT sin fila de tabla", "VT", {{"Agrup_Cpt_AC", "B090"}, {"TABLAIMP", "T8"}}, none, -1},
        // SPT: the table's value times the 3 units reported; "LiqHrs" "S" moves them to the
        // entry, "s" keeps them as hours.
        {"SPT",
         "SPT",
         {{"TABLAIMP", "T9"}, {"CptoPago", "CP90"}},
         [](HourMinimumBasesTest&) { reported(3, 0); },
         4500,
         3},
        {"SPT LiqHrs S",
         "SPT",
         {{"TABLAIMP", "T9"}, {"CptoPago", "CP90"}, {"LiqHrs", "S"}},
         [](HourMinimumBasesTest&) { reported(3, 0); },
         4500,
         0},
        {"SPT LiqHrs s",
         "SPT",
         {{"TABLAIMP", "T9"}, {"CptoPago", "CP90"}, {"LiqHrs", "s"}},
         [](HourMinimumBasesTest&) { reported(3, 0); },
         4500,
         3},
        {"SPT sin CptoPago",
         "SPT",
         {{"TABLAIMP", "T9"}},
         [](HourMinimumBasesTest&) { reported(3, 0); },
         -1},
        // HS: the month's 20 accumulated hours at the hourly salary times the factor.
        {"HS del mes",
         "HS",
         {{"TipAcu", "M"}},
         [](HourMinimumBasesTest& t) {
             accumulation("7094", 0, 20, 12, 1);
             t.close_december_first();
             second_fortnight();
             GLO.TAB_C.buffer.FACTOR = 1;
         },
         cents(20 * kHourly),
         20},
        // HB: the grouping's 109 hours at the hourly salary, no flexible part.
        {"HB", "HB", {{"Agrup_Cpt_AC", "B090"}}, none, cents(109 * kHourly), 109},
        {"HB sin horas", "HB", {}, none, -1},
        // PP: 2 hours x 3,200,000 / 240 = 26,666.67, to the unit, the thousand or not.
        {"PP", "PP", {{"FACTOR", "24000"}}, [](HourMinimumBasesTest&) { reported(2, 0); }, 26667},
        {"PP M",
         "PP",
         {{"FACTOR", "24000"}, {"RedondeoB", "m"}},
         [](HourMinimumBasesTest&) { reported(2, 0); },
         27000},
        {"PP T",
         "PP",
         {{"FACTOR", "24000"}, {"RedondeoB", "T"}},
         [](HourMinimumBasesTest&) { reported(2, 0); },
         cents(2 * 3200000.0 / 240)},
        {"PP sin divisor", "PP", {}, [](HourMinimumBasesTest&) { reported(2, 0); }, -1},
        // AJH: no window start, nothing paid, and the trace says so.
        {"AJH",
         "AJH",
         {{"Agrup_Cpt_AC", "B090"}},
         none,
         -1,
         0,
         "LQ090 AJH sin fecha inicial de la ventana EMP:EMPLEADO E002 Concepto 7090: no se "
         "liquida"},
        // COM: 12 ordinary days of the fortnight (the 8th is a holiday, the 6th and 13th
        // Sundays) at 7 hours: 84 business hours of 105; the 109 paid hours earn
        // 109 x 21 / 84 rest hours.
        {"COM",
         "COM",
         {{"Agrup_Cpt_AC", "B090"}, {"TipDias", "P"}, {"TiposdeDias", "H"}, {"FACTOR", "700"}},
         none,
         cents(109.0 * 21 / 84 * kHourly),
         109.0 * 21 / 84},
        {"COM sin dias habiles",
         "COM",
         {{"Agrup_Cpt_AC", "B090"}, {"TipDias", "P"}, {"FACTOR", "700"}},
         none,
         -1,
         0,
         "LQ090 COM horas habiles 0 EMP:EMPLEADO E002 Concepto 7090: sin base"},
    });
}

// The period salary of 1,600,000 is the default minimum; the fortnight has 12 worked days
// of 15 (the holiday of the 8th, Sundays 6 and 13), December 25 of 31.
TEST_F(HourMinimumBasesTest, MinimumsProratedByWorkedDays) {
    const double fortnight = rt::round_to(1600000.0 / 105 * 84, 1);
    const double month = rt::truncate(1600000.0 / 15 * 31 / 217 * 175);
    const double room_paid = rt::truncate(1600000.0 / 105 * 84) - 300000;
    run_cases({
        // DB: a reported value capped at the minimum for the hours worked.
        {"DB bajo el tope", "DB", {}, [](HourMinimumBasesTest&) { reported(0, 900000); }, 900000},
        {"DB sobre el tope",
         "DB",
         {},
         [](HourMinimumBasesTest&) { reported(0, 1500000); },
         fortnight},
        {"DB ValorMin",
         "DB",
         {{"ValorMin", "150000000"}},
         [](HourMinimumBasesTest&) { reported(0, 1500000); },
         1200000},
        {"DB sin reporte", "DB", {}, [](HourMinimumBasesTest&) {}, -1},
        // AMD: the month's prorated minimum less what was paid.
        {"AMD",
         "AMD",
         {{"CptoPago", "CP90"}},
         [](HourMinimumBasesTest&) { line("7093", 1000000); },
         month - 1000000},
        {"AMD sin CptoPago", "AMD", {}, [](HourMinimumBasesTest&) {}, month},
        {"AMD pagado",
         "AMD",
         {{"CptoPago", "CP90"}},
         [](HourMinimumBasesTest&) { line("7093", 4000000); },
         -1},
    });
    // DBO: a room of 300,000 under the minimum: 304,000 spreads 300,000, 2,000 and 2,000;
    // 250,000 all goes to the first concept.
    struct Spread {
        double reported;
        double first, second, third;
    };
    for (const Spread& s : {Spread{304000, 300000, 2000, 2000}, Spread{250000, 250000, -1, -1}}) {
        SCOPED_TRACE(rt::num_text(s.reported));
        for (const auto& [v, value] :
             std::vector<std::pair<const char*, const char*>>{{"Agrup_Cpt_AC", "N090"},
                                                              {"TpBase", "DBO"},
                                                              {"CptoPago", "CP90"},
                                                              {"OtroCpt", kOther},
                                                              {"TipoCpt", "1"},
                                                              {"OtroCpt2", kThird},
                                                              {"TipoCpt2", "1"},
                                                              {"OtroCpt3", "7096"},
                                                              {"TipoCpt3", "1"}}) {
            variable(v, value);
        }
        reset();
        exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '7096'");
        reported(0, s.reported);
        line("7093", room_paid);
        LQ090();
        EXPECT_NEAR(recorded(kOther), s.first, 0.001);
        EXPECT_NEAR(recorded(kThird), s.second, 0.001);
        EXPECT_NEAR(recorded("7096"), s.third, 0.001);
        EXPECT_NEAR(recorded(kConcept), -1, 0.001);
    }
}

}  // namespace
