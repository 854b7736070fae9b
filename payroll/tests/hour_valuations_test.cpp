// The hour and novelty valuations: hours at a fixed price with its minimum and proration,
// restricted by union relation, location and trade; an average hourly value of other
// groupings; hours prorated to a number per period; and a payroll type without days or
// hours per period, which values nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/movement.h"
#include "payroll/policies.h"
#include "runtime/errors.h"

namespace {

using namespace base_type_kit;

class HourValuationsTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("X78", "7831");
        grouping("Y78", "7832");
        grouping("Z78", "7833");
        plain_result();
    }
    void TearDown() override {
        exec("UPDATE TNM SET DIAS_P = 15, HRS_DIA = 7 WHERE TIPO_NOM = '01'");
        exec("DELETE FROM NVN WHERE CONCEPTO LIKE '78%'");
        BaseTypeTest::TearDown();
    }
    static void set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name :
             {"HrsFijo",  "VlrFijo",       "DiasLab",       "SinNVN",       "MnjVlrOfiUbc",
              "Tipo_Sal", "RestRelSin",    "RestUbicacion", "RestOficio",   "Tope",
              "HrsLiq",   "Agrup_PromHrs", "Agrup_PromVlr", "Agrup_Cpt_BH", "Agrup_Cpt_AH",
              "HrsProp",  "FACTOR",        "AgrupHrsDed",   "AgrupHrsPag",  "AgrupVlrPag"})
            variable(name, "");
        for (const auto& [name, value] : variables) variable(name, value);
    }
    static void reported(const char* concept_code, double hours) {
        demo::NoveltyRow n;
        n.employee = "E002";
        n.concept_code = concept_code;
        n.hours = hours;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    double hours_recorded() {
        return rt::to_number(value_of("SELECT SUM(HORAS) FROM MLQ WHERE CONCEPTO = '7090'"));
    }
};

TEST_F(HourValuationsTest, FixedPricesAveragesAndProrations) {
    const double hourly = 3200000.0 / 210;
    struct Case {
        const char* name;
        const char* base_type;
        const char* grouping;
        std::vector<std::pair<const char*, const char*>> variables;
        double novelty_hours;  // reported under 7831
        std::vector<std::pair<const char*, std::pair<double, double>>> lines;  // value, hours
        const char* union_relation;
        double value;  // -1: nothing recorded
        double hours;
    } cases[] = {
        // Three reported hours under a minimum of eight at 1,000: eight are paid.
        {"AUXC mínimo", "AUXC", "X78", {{"HrsFijo", "8"}, {"VlrFijo", "1000"}}, 3, {}, "", 8000, 3},
        {"AUXC sobre el mínimo",
         "AUXC",
         "X78",
         {{"HrsFijo", "8"}, {"VlrFijo", "1000"}},
         10,
         {},
         "",
         10000,
         10},
        {"AUXC sin valor", "AUXC", "X78", {{"HrsFijo", "8"}}, 10, {}, "", -1, 0},
        // The paid hours of the grouping (105 + 4) at a fixed value.
        {"NV", "NV", "B090", {{"VlrFijo", "100"}}, 0, {}, "", 10900, 109},
        // Without a novelty the fixed value is paid once.
        {"NV sin novedad", "NV", "X78", {{"VlrFijo", "5000"}, {"SinNVN", "S"}}, 0, {}, "", 5000, 1},
        {"NV sin horas", "NV", "X78", {{"VlrFijo", "5000"}}, 0, {}, "", -1, 0},
        // Union relations 01 and 03: the employee of relation 03 is paid, of 02 not.
        {"NVF relación listada",
         "NVF",
         "B090",
         {{"VlrFijo", "100"}, {"RestRelSin", "01,03"}},
         0,
         {},
         "03",
         10900,
         109},
        {"NVF relación no listada",
         "NVF",
         "B090",
         {{"VlrFijo", "100"}, {"RestRelSin", "01,03"}},
         0,
         {},
         "02",
         -1,
         0},
        // A price per period of 105 hours: 210,000 is 2,000 an hour.
        {"NVF por periodo",
         "NVF",
         "B090",
         {{"VlrFijo", "210000"}, {"Tipo_Sal", "P"}},
         0,
         {},
         "",
         218000,
         109},
        // No value for the location and trade: the key is made with 0 and "VlrFijo" holds.
        {"NVF por ubicación y oficio",
         "NVF",
         "B090",
         {{"VlrFijo", "100"}, {"MnjVlrOfiUbc", "s"}},
         0,
         {},
         "",
         10900,
         109},
        // Four paid hours are not above the default threshold of four.
        {"COML en el tope",
         "COML",
         "X78",
         {{"Agrup_PromHrs", "B090"}, {"Agrup_PromVlr", "B090"}},
         0,
         {{"7831", {0, 4}}},
         "",
         -1,
         0},
        // Six hours: eight hours at the grouping's average hourly value.
        {"COML",
         "COML",
         "X78",
         {{"Agrup_PromHrs", "B090"}, {"Agrup_PromVlr", "B090"}},
         0,
         {{"7831", {0, 6}}},
         "",
         cents(kBase / 109 * 8),
         8},
        // The value of one grouping per hour paid, for the hours of another.
        {"INCE",
         "INCE",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}, {"Agrup_Cpt_AH", "Z78"}},
         0,
         {{"7831", {100000, 0}}, {"7832", {0, 40}}, {"7833", {0, 6}}},
         "",
         15000,
         0},
        {"INCE sin horas a pagar",
         "INCE",
         "X78",
         {{"Agrup_Cpt_BH", "Y78"}, {"Agrup_Cpt_AH", "Z78"}},
         0,
         {{"7831", {100000, 0}}, {"7832", {0, 40}}},
         "",
         -1,
         0},
        // "HrsProp" 240 over "FACTOR" 2: 120 hours a period of 105.
        {"PH",
         "PH",
         "X78",
         {{"HrsProp", "240"}, {"FACTOR", "2"}},
         0,
         {{"7831", {0, 105}}},
         "",
         cents(120 * hourly),
         120},
        // The hours less the reported hours of "AgrupHrsDed".
        {"PH menos novedades",
         "PH",
         "X78",
         {{"HrsProp", "105"}, {"AgrupHrsDed", "X78"}},
         5,
         {{"7831", {0, 105}}},
         "",
         cents(100 * hourly),
         100},
        // The grouping's hours at the average of a value and an hours grouping.
        {"DPR",
         "DPR",
         "X78",
         {{"AgrupHrsPag", "B090"}, {"AgrupVlrPag", "B090"}},
         0,
         {{"7831", {0, 10}}},
         "",
         cents(kBase / 109 * 10),
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", c.grouping);
        set(c.variables);
        reset();
        TBC.FACTOR = 1;
        EMP.REL_SINDICAL = c.union_relation;
        exec("DELETE FROM NVN WHERE CONCEPTO LIKE '78%'");
        if (c.novelty_hours > 0) reported("7831", c.novelty_hours);
        for (const auto& [concept_code, amounts] : c.lines)
            line(concept_code, amounts.first, amounts.second);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
        if (c.value >= 0) {
            EXPECT_DOUBLE_EQ(hours_recorded(), c.hours);
        }
    }
    EXPECT_EQ(value_of("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Vlrfijo:" + EMP.UBICACION.clip() +
                       "-" + EMP.OFICIO.clip() + "'"),
              "0");
}

// A payroll type without days or hours per period values nothing, with one trace line.
TEST_F(HourValuationsTest, APayrollTypeWithoutDaysOrHoursValuesNothing) {
    struct Case {
        const char* base_type;
        const char* grouping;
        std::vector<std::pair<const char*, const char*>> variables;
        const char* trace;
    } cases[] = {
        {"AUXC",
         "X78",
         {{"HrsFijo", "8"}, {"VlrFijo", "1000"}},
         "LQ090 AUXC division por cero Empleado E002 Concepto 7090"},
        {"NVF",
         "B090",
         {{"VlrFijo", "210000"}, {"Tipo_Sal", "P"}},
         "LQ090 NVF division por cero Empleado E002 Concepto 7090"},
        {"PH",
         "B090",
         {{"HrsProp", "240"}},
         "LQ090 PH division por cero Empleado E002 Concepto 7090"},
    };
    exec("UPDATE TNM SET DIAS_P = 0, HRS_DIA = 0 WHERE TIPO_NOM = '01'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base_type);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", c.grouping);
        set(c.variables);
        reset();
        TBC.FACTOR = 1;
        exec("DELETE FROM NVN WHERE CONCEPTO LIKE '78%'");
        reported("7831", 3);
        LQ090();
        EXPECT_EQ(recorded(kConcept), -1);
        EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
    }
}

}  // namespace
