// The base-type policy on the demo company: the base each type takes from the demo's
// movement, novelties and accumulations, the operation and minimum of the common end, the
// posting branches, and the days of a structure index that changed inside the period.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/structure.h"
#include "payroll/policies.h"
#include "payroll/policies/basetype/lq090.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

// The base type chosen by "TpBase": a built type, the default base of a blank one, and a
// code that names no base type.
TEST_F(BaseTypeTest, DispatchByBaseType) {
    struct Case {
        const char* base_type;
        bool october;  // the default base reads the fortnight's accumulations
        double value;  // -1: nothing recorded
        double hours;
        const char* trace;  // a line that must be in the trace, or empty
    } cases[] = {
        // The grouping over the fixture's lines of the fortnight: 5 % of it.
        {"L", false, cents(kBase * 0.05), 0, ""},
        {"l", false, cents(kBase * 0.05), 0, ""},
        // Value and hours of the grouping: 105 + 4 hours.
        {"A", false, cents(kBase * 0.05), 109, ""},
        // The novelty hours of the grouping (the demo's 4 overtime hours) at the hourly
        // salary, hours added.
        {"NH1", false, cents(4 * 3200000.0 / 210 * 0.05), 4, ""},
        // Blank: what the grouping accumulated in the period, here the second fortnight of
        // October (the same basic salary and four hours of overtime).
        {"", true, cents(kBase * 0.05), 0, ""},
        {"XYZ", false, -1, 0, "LQ090 Tipo de base XYZ no existe Empleado E002 Concepto 7090"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base_type);
        variable("TpBase", c.base_type);
        reset("E002", c.october);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
        if (c.value >= 0) {
            EXPECT_DOUBLE_EQ(rt::to_number(value_of("SELECT HORAS FROM MLQ WHERE CONCEPTO = '" +
                                                    std::string(kConcept) + "'")),
                             c.hours);
        }
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
    }
}

// A concept computed right after another of the policy (the same thread's procedure object
// lent again) gives the line it gives alone: 5 % of the grouping, 83,809.52 of the
// fortnight's 1,676,190.48 and no hours, whatever the concept before read, loaded or posted.
TEST_F(BaseTypeTest, AConceptAfterAnotherGivesTheLineItGivesAlone) {
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> before;  // the other concept's settings
    } cases[] = {
        {"reported hours valued at the computed lines",
         {{"VlrInformado", "A"}, {"AgrupNovedades", "N090"}, {"AgrupDisORD", "B090"}}},
        {"the days of a listed structure index",
         {{"RevDTRV", "S"}, {"INDICE", "CCOSTO"}, {"INDDATO1", "100"}}},
        {"base A", {{"TpBase", "A"}}},
        {"floor", {{"Porcentaje", "9"}, {"Divisor", "1"}, {"TopeMin", "9000000"}, {"TpTope", "M"}}},
        {"no pay", {{"Npag", "S"}}},
        {"novelty hours at the hourly salary", {{"TpBase", "NH1"}}},
    };
    grouping("N090", kOther);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM CVR WHERE CONCEPTO = '" + std::string(kOther) + "'");
        run_kit::put_variable(kOther, "Agrup_Cpt_AC", "B090");
        run_kit::put_variable(kOther, "TpBase", "L");
        for (const auto& [name, value] : c.before) run_kit::put_variable(kOther, name, value);
        reset();
        novelty(kOther, 6, 0, "100");
        TBC.CONCEPTO = kOther;
        LQ090();
        // The concept under test, as the loop leaves its entry. The fixture's lines are in
        // the table only: the grouping is read from there again.
        GLO.QMLQ.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ090";
        TBC.REDONDEO = "T";
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), 83809.52, 0.001);
        EXPECT_EQ(
            value_of("SELECT HORAS FROM MLQ WHERE CONCEPTO = '" + std::string(kConcept) + "'"),
            "0.0");
    }
}

TEST_F(BaseTypeTest, BaseTypeCodesAreTheNinetyInOneTable) {
    EXPECT_NE(base_type::find_base_type("L"), nullptr);
    EXPECT_NE(base_type::find_base_type("p180 "), nullptr);
    EXPECT_EQ(base_type::find_base_type("L "), base_type::find_base_type("l"));
    EXPECT_EQ(base_type::find_base_type(" L"), nullptr);  // leading blanks count
    EXPECT_EQ(base_type::find_base_type("XYZ"), nullptr);
    EXPECT_EQ(base_type::find_base_type(""), nullptr);
}

// The common end: the percentage (already divided by the divisor), the operation, the
// minimum as a threshold or a floor.
TEST_F(BaseTypeTest, OperationAndMinimum) {
    struct Case {
        const char* operation;
        const char* percent;
        const char* divisor;
        const char* minimum;
        const char* minimum_kind;
        double value;
    } cases[] = {
        {"*", "10", "", "", "", cents(kBase * 0.1)},           // 10 / 100 = 0.1 times the base
        {"%", "10", "", "", "", cents(kBase * 0.001)},         // 0.1 %
        {"", "10", "", "", "", kBase},                         // blank: the whole base
        {"/", "200", "", "", "", cents(kBase / 2)},            // divided by 2
        {"*", "5", "1", "", "", cents(kBase * 5)},             // divisor 1
        {"*", "0", "", "", "", kBase},                         // no percentage: 1
        {"F", "", "", "", "", -1},                             // times nothing reported: 0
        {"", "", "", "1676190.48", "", -1},                    // a base equal to the threshold
        {"", "", "", "1676190.47", "", kBase},                 // above it: the whole base
        {"", "", "", "2000000", "M", cents(2000000 - kBase)},  // the floor's top-up
        {"", "", "", "1000000", "M", -1},                      // above the floor: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.percent + " " + c.minimum);
        variable("Operacion", c.operation);
        variable("Porcentaje", c.percent);
        variable("Divisor", c.divisor);
        variable("TopeMin", c.minimum);
        variable("TpTope", c.minimum_kind);
        reset();
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
    }
}

// A floor prorated by the working days of a payroll type without hours per month: the
// division has no meaning, so the base type posts nothing and says so.
TEST_F(BaseTypeTest, AFloorProratedOverAMonthWithoutHoursPostsNothing) {
    variable("Operacion", "");
    variable("TopeMin", "2000000");
    variable("TpTope", "M");
    variable("DiasLab", "T");
    exec("UPDATE TNM SET HORS_POR_MES = 0 WHERE TIPO_NOM = '01'");
    reset();
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    EXPECT_TRUE(trace_line_is("LQ090 DIASPROYECT division por cero Empleado E002 Concepto 7090"));
}

// The gates before the base: the no-pay flag on an exact "S", the employee's grouping.
TEST_F(BaseTypeTest, GatesKeepTheConceptFromBeingComputed) {
    variable("Npag", "S");
    reset();
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    variable("Npag", "s");
    reset();
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(kBase * 0.05), 0.001);

    variable("Npag", "");
    variable("MnjAgrupEmp", "S");
    ASSERT_TRUE(demo::put_concept_variable({kConcept, "EM", "E001", "AgrupEmp", "G1"}));
    reset("E002");
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);  // no rule gives E002 a grouping
    reset("E001");
    GLO.W_SALH_ACT = 1750905.0 / 2 / 105;
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(1750905.0 / 2 * 0.05), 0.001);  // basic only
}

// Reported novelties of the concept: ignored (the base is computed), standing in for the
// computation ("S"), or the whole result with no hours ("V").
TEST_F(BaseTypeTest, ReportedNoveltiesOfTheConcept) {
    struct Case {
        const char* respect;
        double value;
    } cases[] = {
        {"", cents(kBase * 0.05)},
        {"S", 50000},
        {"L", cents(50000 + kBase * 0.05)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.respect);
        variable("RespetarNVN", c.respect);
        reset();
        novelty(kConcept, 0, 50000, "200");
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
    }
    variable("RespetarNVN", "V");
    reset();
    novelty(kConcept, 0, 50000, "200");
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);  // no reported hours: nothing at all
}

// The grouped base of the fortnight over the fixture's lines, posted and split by the
// movement writer over the two cost centres where the employee reported the concept's
// hours: 6 hours in 100 and 4 in 200 share the 5 % of the base.
TEST_F(BaseTypeTest, GroupedBaseDistributedOverTwoCostCentres) {
    variable("RespetarNVN", "L");  // the reported hours come along; the base is computed
    variable("LiqDistrib", "S");
    reset();
    for (const auto& [hours, cost_centre] : {std::pair{6.0, "100"}, std::pair{4.0, "200"}}) {
        demo::NoveltyRow n;
        n.employee = "E002";
        n.concept_code = kConcept;
        n.hours = hours;
        n.quantity = hours;
        n.cost_centre = cost_centre;
        n.date = make_date(12, 7, 2026);
        n.paid_on = n.date;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        novelty(kConcept, hours, 0, cost_centre);
    }
    LQ090();
    const double total = kBase * 0.05;  // 83,809.524
    EXPECT_EQ(lines(kConcept), rt::num_text(cents(total * 6 / 10)) + "@6.0@100 " +
                                   rt::num_text(cents(total * 4 / 10)) + "@4.0@200");
}

// Posting by "VlrInformado": informed only, under another concept, distributed over the
// concepts of a grouping, split with another concept.
TEST_F(BaseTypeTest, PostingBranches) {
    const double value = cents(kBase * 0.05);  // 83,809.52
    grouping("D090", kOther, 60);
    grouping("D090", kThird, 40);
    variable("OtroCpt", kOther);
    variable("TipoCpt", "2");
    variable("AgrupDistribuir", "D090");

    variable("VlrInformado", "S");
    reset();
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    EXPECT_NEAR(GLO.VALOR_A, kBase * 0.05, 1e-6);

    variable("VlrInformado", "O");
    reset();
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    EXPECT_NEAR(recorded(kOther), value, 0.001);
    EXPECT_EQ(value_of("SELECT TIPO_C FROM MLQ WHERE CONCEPTO = '7091'"), "2");

    variable("VlrInformado", "D");
    reset();
    LQ090();
    EXPECT_NEAR(recorded(kOther), cents(kBase * 0.05 * 0.6), 0.001);
    EXPECT_NEAR(recorded(kThird), cents(kBase * 0.05 * 0.4), 0.001);
    EXPECT_NEAR(recorded(kConcept), value, 0.001);  // and the concept itself
    variable("NPagCptO", "S");
    reset();
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    EXPECT_NEAR(recorded(kOther), cents(kBase * 0.05 * 0.6), 0.001);

    // A "Factor" of 5000 is 50: half under the concept (to the peso), the rest under the
    // other concept.
    variable("VlrInformado", "F");
    variable("Distribuir", "S");
    variable("Factor", "5000");
    reset();
    LQ090();
    const double first = rt::round_to(kBase * 0.05 / 2, 1);
    EXPECT_NEAR(recorded(kConcept), first, 0.001);
    EXPECT_NEAR(recorded(kOther), cents(kBase * 0.05 - first), 0.001);
}

// "A": the concept's own value is dropped; the reported hours of a grouping are valued at
// the hours already computed, overtime first, and each novelty is posted in its own cost
// centre. Over the fixture's lines: 6 hours take the 4 overtime hours (19,047.62 each) and 2
// ordinary ones (15,238.10); the other novelty's 3 hours are ordinary.
TEST_F(BaseTypeTest, ReportedHoursValuedAtTheComputedLinesInTheirCostCentres) {
    grouping("N090", "7093");
    grouping("N090", "7094");
    grouping("E090", "0030");
    grouping("O090", "0001");
    variable("VlrInformado", "A");
    variable("AgrupNovedades", "N090");
    variable("AgrupDisHEXT", "E090");
    variable("AgrupDisORD", "O090");
    reset();
    novelty("7093", 6, 0, "100");
    novelty("7094", 3, 0, "200");
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    const double ordinary = kBasic / 105;
    EXPECT_EQ(lines("7093"), rt::num_text(cents(kOvertime + 2 * ordinary)) + "@6.0@100");
    EXPECT_EQ(lines("7094"), rt::num_text(cents(3 * ordinary)) + "@3.0@200");
}

// The days of the fortnight on which the employee's cost centre was a listed one, when it
// changed from 100 to 300 on the 10th (the employee record holds the new value).
TEST_F(BaseTypeTest, IndexDaysOfAStructureChangeInsideThePeriod) {
    ASSERT_TRUE(demo::put_structure_change(
        {"E001", "CCOSTO", "100", "300", make_date(11, 1, 2026), make_date(12, 10, 2026)}));
    variable("RevDTRV", "S");
    variable("INDICE", "CCOSTO");
    struct Case {
        const char* list1;
        const char* list2;
        const char* day_types;
        double days;
    } cases[] = {
        {"100", "", "", 9},      // 1 to 9 December, before the change
        {"300", "", "", 6},      // 10 to 15, the current value
        {"100", "300", "", 15},  // both stretches
        {"X100", "", "", 9},     // a value matches as a part of the list
        {"200", "", "", 0},
        // The working days of the stretch 1 to 9 (-1: as the working-day count gives them).
        {"100", "", "T", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list1) + c.list2 + " " + c.day_types);
        variable("INDDATO1", c.list1);
        variable("INDDATO2", c.list2);
        variable("DiasLabR", c.day_types);
        reset("E001");
        EMP.CCOSTO = "300";
        auto p = std::make_unique<base_type::Lq090>();
        p->PROYECTO();
        const double days =
            c.days >= 0 ? c.days
                        : O_DIASLBNET(make_date(12, 1, 2026), make_date(12, 9, 2026), "T", 0);
        EXPECT_DOUBLE_EQ(p->HORASLAB, days);
        if (c.days < 0) {
            EXPECT_LT(days, 9);  // Sunday the 6th is not a working day
        }
    }

    // With "RevDTRV" on, no listed day means no computation.
    variable("INDDATO1", "200");
    variable("DiasLabR", "");
    reset("E001");
    EMP.CCOSTO = "300";
    LQ090();
    EXPECT_DOUBLE_EQ(recorded(kConcept), -1);
    variable("INDDATO1", "100");
    reset("E001");
    EMP.CCOSTO = "300";
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(1750905.0 / 2 * 0.05), 0.001);
}

// "PT" pays a table value per day for the listed days: the monthly salary times the
// table's 100 % over 30 days, for the 9 days in cost centre 100.
TEST_F(BaseTypeTest, TableValuePerDayOfTheListedDays) {
    ASSERT_TRUE(demo::put_structure_change(
        {"E001", "CCOSTO", "100", "300", make_date(11, 1, 2026), make_date(12, 10, 2026)}));
    ASSERT_TRUE(demo::put_tax_bracket({"P9", 0, 1e12, {100, 0, 0, 0}, {}}));
    variable("RevDTRV", "S");
    variable("INDICE", "CCOSTO");
    variable("INDDATO1", "100");
    variable("TpBase", "PT");
    variable("TABLAIMP", "P9");
    variable("FACTOR", "100");
    variable("Operacion", "");
    reset("E001");
    EMP.CCOSTO = "300";
    GLO.W_SALH_ACT = 1750905.0 / 2 / 105;
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(1750905.0 / 30 * 9), 0.001);
}

}  // namespace
