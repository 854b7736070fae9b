// The salary and minimum-wage top-ups and the monthly floor: the salary owed less what was
// paid, the minimum wage for the days since the seniority date with its devolution, and
// the greatest of the basic salary, the previous month's average and the minimum wage with
// the transport subsidy under its cap.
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
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

constexpr double kTopUpsTestMinimum = 1750905;  // the legal minimum wage of 2026
constexpr double kTransport = 249095;           // the transport subsidy of 2026
constexpr double kTopUpsTestHourly = 3200000.0 / 210;

class TopUpsTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("X78", "7831");
        grouping("Y78", "7832");
        grouping("P78", "7803");
        grouping("B01", "0001");
        plain_result();
    }
    void TearDown() override {
        exec("UPDATE ESSO SET SERVICIO = 'SUBTRANSP' WHERE SERVICIO = 'SUBTRANSPX'");
        BaseTypeTest::TearDown();
    }
    static void set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : {"Agrup_Cpt_BH", "FinMes", "CptoPago", "CptDev", "Factor",
                                 "PagarSub", "Agrup_Cpt_Pag", "N_Var_Sys", "N_Pag_sub"})
            variable(name, "");
        for (const auto& [name, value] : variables) variable(name, value);
    }
};

TEST_F(TopUpsTest, SalaryAndMinimumWageTopUps) {
    struct Case {
        const char* name;
        const char* base_type;
        const char* grouping;
        std::vector<std::pair<const char*, const char*>> variables;
        std::function<void()> prepare;
        const char* concept_code;
        double value;  // -1: nothing recorded
    } cases[] = {
        // The month's salary of 3,200,000 less the fortnight's grouping.
        {"AJB", "AJB", "B090", {}, [] {}, kConcept, cents(3200000 - kBase)},
        // Paid more than the monthly salary: nothing.
        {"AJB sobrepagado",
         "AJB",
         "B090",
         {},
         [] { GLO.W_SALH_ACT = 1000000.0 / 210; },
         kConcept,
         -1},
        // The hourly salary for the 109 hours of B090, less the 500,000 of X78.
        {"AJS",
         "AJS",
         "X78",
         {{"Agrup_Cpt_BH", "B090"}},
         [] { line("7831", 500000); },
         kConcept,
         cents(109 * kTopUpsTestHourly - 500000)},
        {"AJS sin horas",
         "AJS",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}},
         [] { line("7831", 500000); },
         kConcept,
         -1},
        // No hours paid, seniority from the 10th of a month of 31 days: 21 days of seven
        // hours at the minimum wage, 1,225,633.50 rounded to the peso, less 500,000.
        {"AJM antigüedad mes de 31",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}},
         [] {
             line("7831", 500000);
             EMP.F_ANTIGUEDAD = make_date(12, 10, 2026);
         },
         kConcept,
         725634},
        // The same in November, a month of 30 days: 21 days too.
        {"AJM antigüedad mes de 30",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}},
         [] {
             GLO.MES = "11";
             GLO.PRD = "2";
             GLO.F_I = make_date(11, 1, 2026);
             GLO.F_F = make_date(11, 30, 2026);
             GLO.F_INICIAL = make_date(11, 16, 2026);
             GLO.F_FINAL = make_date(11, 30, 2026);
             line("7831", 500000, 0, "11", "2");
             EMP.F_ANTIGUEDAD = make_date(11, 10, 2026);
         },
         kConcept,
         725634},
        // Hired before the month: 30 days, the whole minimum wage less what was paid.
        {"AJM mes completo",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}},
         [] { line("7831", 500000); },
         kConcept,
         kTopUpsTestMinimum - 500000},
        // "FinMes" in the month's first fortnight: nothing.
        {"AJM FinMes",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}, {"FinMes", "S"}},
         [] { line("7831", 500000); },
         kConcept,
         -1},
        // A contract that expires inside the month: nothing.
        {"AJM contrato vence",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}},
         [] {
             line("7831", 500000);
             EMP.F_VCMT_CONTR = make_date(12, 20, 2026);
         },
         kConcept,
         -1},
        // The month's top-up already paid exceeds what is due: the difference goes back
        // under "CptDev" with the opposite type, or nothing without it.
        {"AJM devolución",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}, {"CptoPago", "P78"}, {"CptDev", kOther}},
         [] {
             line("7831", 500000);
             line("7803", 1300000);
         },
         kOther,
         1300000 - (kTopUpsTestMinimum - 500000)},
        {"AJM sin CptDev",
         "AJM",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}, {"CptoPago", "P78"}},
         [] {
             line("7831", 500000);
             line("7803", 1300000);
         },
         kConcept,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", c.grouping);
        set(c.variables);
        reset();
        c.prepare();
        LQ090();
        EXPECT_NEAR(recorded(c.concept_code), c.value, 0.001);
        if (c.concept_code == kOther) {
            EXPECT_EQ(value_of("SELECT TIPO_C FROM MLQ WHERE CONCEPTO = '7091'"), "2");
        }
    }
}

// The monthly floor: the previous month (November, 3,200,000 for 210 hours of basic
// salary) against the basic salary and the minimum wage plus the transport subsidy.
TEST_F(TopUpsTest, MonthlyFloorWithTheTransportSubsidyUnderItsCap) {
    struct Case {
        const char* name;
        const char* grouping;
        const char* hours_grouping;
        std::vector<std::pair<const char*, const char*>> variables;
        double basic;  // the monthly basic salary
        double value;
        const char* trace;
    } cases[] = {
        // The basic salary is the greatest; no subsidy paid.
        {"salario básico", "B01", "B01", {{"PagarSub", "N"}}, 3200000, 3200000, ""},
        // Basic and previous month below the minimum: the minimum plus the subsidy.
        {"mínimo", "X78", "B01", {}, 1000000, kTopUpsTestMinimum + kTransport, ""},
        // The previous month's average, whole with "Factor" blank or 10000, half with 5000.
        {"promedio anterior", "B01", "B01", {{"PagarSub", "N"}}, 1000000, 3200000, ""},
        {"Factor 10000",
         "B01",
         "B01",
         {{"PagarSub", "N"}, {"Factor", "10000"}},
         1000000,
         3200000,
         ""},
        {"Factor 5000",
         "B01",
         "B01",
         {{"PagarSub", "N"}, {"Factor", "5000"}},
         1000000,
         kTopUpsTestMinimum,
         ""},
        // The subsidy joins the basic salary under a cap of two minimum wages.
        {"tope en salarios mínimos",
         "X78",
         "B01",
         {{"N_Var_Sys", "2"}},
         3200000,
         3200000 + kTransport,
         ""},
        // A previous month with a value and no hours: its average is nothing, with a trace
        // line; the floor is still the greatest of the rest.
        {"mes anterior sin horas",
         "B01",
         "Y78",
         {{"PagarSub", "N"}},
         1000000,
         kTopUpsTestMinimum,
         "LQ090 SPC division por cero Empleado E002 Concepto 7090"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", "SPC");
        variable("Agrup_Cpt_AC", c.grouping);
        set(c.variables);
        variable("Agrup_Cpt_BH", c.hours_grouping);
        variable("Agrup_Cpt_Pag", "B090");
        reset();
        VSY.VAR_SYS_02 = 2;
        GLO.W_SALH_ACT = c.basic / 210;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.01);
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
    }
    // The year without a transport subsidy, to be paid: nothing, and the trace says so.
    exec("UPDATE ESSO SET SERVICIO = 'SUBTRANSPX' WHERE ANO = '2026' AND SERVICIO = 'SUBTRANSP'");
    set({});
    variable("Agrup_Cpt_BH", "B01");
    variable("Agrup_Cpt_Pag", "B090");
    reset();
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);
    EXPECT_TRUE(
        trace_line_is(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO 2026"));
    // Not to be paid: the floor is computed without it.
    variable("PagarSub", "N");
    reset();
    LQ090();
    EXPECT_NEAR(recorded(kConcept), 3200000, 0.01);
}

}  // namespace
