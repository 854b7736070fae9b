// The Sunday, holiday and piece-work policy's frame on a demo employee: the reported
// novelties as the result (by cost centre or one by one), the subtraction after computing,
// the proportional pay, the lost rest hours and the policy's own movement writer. The
// modes that collect rest days come later; here the result is what the novelties give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/policies/rounding.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class SundayRestTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"0060", "Descanso dominical", "1", "LQ030", ""}));
        ASSERT_TRUE(demo::put_concept({"0061", "Descanso perdido", "1", "", ""}));
        ASSERT_TRUE(demo::put_concept({"0062", "Horas no pagadas", "1", "", ""}));
        period("1");
        prepare("E001", "0060");
        GLO.HSLFCT = 1;
        GLO.W_SALH_ACT = 10000;
        GLO.W_SALH_ANT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("0060", name, value);
    }
    // A novelty of the concept as the run loads it.
    void novelty(const char* concept_code, double hours, double value, const char* cost_centre,
                 rt::Date paid_on = make_date(12, 10, 2026)) {
        TabNEntry n;
        n.CONCEPTO = concept_code;
        n.HORAS = hours;
        n.VALOR = value;
        n.CCOSTO = cost_centre;
        n.F_P_LIQ = paid_on;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // A line already recorded for the employee in this run, read back as a base.
    void recorded(const char* concept_code, double hours, double value) {
        testkit::record_line(concept_code, value, hours);
    }
    // The concept's lines: cost centre, hours and value, one per line.
    std::string lines(const char* concept_code = "0060") {
        return testkit::query_joined(
            "SELECT CCOSTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '" +
                std::string(concept_code) + "' AND PERIODO = '1' ORDER BY CNSMLQ",
            "{}/{}/{}");
    }
};

TEST_F(SundayRestTest, TheDispatchTableAnswersTheSundayPolicyCode) {
    EXPECT_EQ(find_policy("lq030"), &LQ030);
}

// "Novedad_Ind" records the novelties instead of the computed result: one line each, or
// one per run of novelties of the same cost centre. A novelty without value is valued at
// the hourly salary (8 hours at 10,000) and, by cost centre, added to its group's sum.
TEST_F(SundayRestTest, TheNoveltiesAreRecordedOneByOneOrByCostCentre) {
    struct Run {
        const char* totals;
        bool valueless;
        std::string expected;
    };
    const Run runs[] = {
        {"S", false, "100/6.0/3000.0 200/1.0/500.0"},
        {"", false, "100/4.0/1000.0 100/2.0/2000.0 200/1.0/500.0"},
        // The valueless novelty adds 80,000 to its cost centre's sum.
        {"S", true, "100/14.0/83000.0 200/1.0/500.0"},
        {"", true, "100/4.0/1000.0 100/2.0/2000.0 100/8.0/80000.0 200/1.0/500.0"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(std::string("TotCpt '") + r.totals + "'" + (r.valueless ? " sin valor" : ""));
        variable("Novedad_Ind", "S");
        variable("TotCpt", r.totals);
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0060'");
        prepare("E001", "0060");
        GLO.W_SALH_ACT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
        novelty("0060", 4, 1000, "100");
        novelty("0060", 2, 2000, "100");
        if (r.valueless) novelty("0060", 8, 0, "100");
        novelty("0060", 1, 500, "200");
        novelty("0030", 3, 900, "200");  // another concept's novelty ends the walk
        LQ030();
        EXPECT_EQ(lines(), r.expected);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// A novelty without value dated before a salary change inside the period is valued at the
// salary before it, one dated from the change at the new one.
TEST_F(SundayRestTest, AValuelessNoveltyIsValuedAtTheSalaryOfItsDate) {
    variable("Novedad_Ind", "S");
    GLO.W_F_CAMBIO = make_date(12, 10, 2026);
    GLO.W_SALH_ANT = 9000;
    GLO.W_SALH_ACT = 12000;
    novelty("0060", 8, 0, "100", make_date(12, 9, 2026));
    novelty("0060", 8, 0, "100", make_date(12, 10, 2026));
    LQ030();
    EXPECT_EQ(lines(), "100/8.0/72000.0 100/8.0/96000.0");
}

// Hours reported without value and no special handling: the hours (less those of
// "AgrRestarRep") at the hourly salary, no rest day sought; "Npag" records only what the
// novelties give, and "LiqSolHrs" the hours without value.
TEST_F(SundayRestTest, ReportedHoursWithoutValueArePaidAtTheHourlySalary) {
    struct Case {
        const char* name;
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"", "", "100/6.0/60000.0"},
        {"LiqSolHrs", "S", "100/6.0/0.0"},
        // The result stays what the novelties gave: 8 hours without value, not recorded.
        {"Npag", "S", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.value + "'");
        if (*c.name) variable(c.name, c.value);
        variable("AgrRestarRep", "RREP");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0060'");
        prepare("E001", "0060");
        GLO.W_SALH_ACT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
        run_kit::put_grouping_entry("RREP", "0030");
        recorded("0030", 2, 25000);
        novelty("0060", 8, 0, "100");
        LQ030();
        EXPECT_EQ(lines(), c.expected);
        if (*c.name) variable(c.name, "");
    }
}

// The subtraction after computing: "TipoResta" "T" records nothing for the concept and
// the hours it would have paid under "CptNoPag" with value 0; "P" subtracts the hours and
// values the rest; more to subtract than computed leaves nothing.
TEST_F(SundayRestTest, AGroupingsHoursAreSubtractedAfterComputing) {
    struct Case {
        const char* how;
        double subtracted;
        std::string concept_line;
        std::string unpaid_line;
    };
    const Case cases[] = {
        {"T", 2, "", "100/8.0/0.0"},
        {"P", 2, "100/6.0/60000.0", "100/2.0/0.0"},
        {"P", 10, "", "100/10.0/0.0"},
        {"C", 2, "100/6.0/55000.0", "100/2.0/0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TipoResta ") + c.how + " " + rt::num_text(c.subtracted));
        variable("Agrup_Rsta", "RSTA");
        variable("TipoResta", c.how);
        variable("CptNoPag", "0062");
        exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0060', '0062')");
        prepare("E001", "0060");
        GLO.W_SALH_ACT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
        run_kit::put_grouping_entry("RSTA", "0031");
        recorded("0031", c.subtracted, 25000);
        novelty("0060", 8, 0, "100");
        LQ030();
        EXPECT_EQ(lines(), c.concept_line);
        EXPECT_EQ(lines("0062"), c.unpaid_line);
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0060");
    }
}

// The proration codes of "Proporcional" on the fortnight's rest day (the holiday of 8
// December, 7 hours), the fortnight having 105 hours (7 a day, 15 days); the worked hours
// are in the grouping "PROP".
TEST_F(SundayRestTest, TheRestHoursAreProratedByTheCodeOfProporcional) {
    struct Case {
        const char* code;
        std::vector<std::pair<const char*, const char*>> settings;
        double worked;
        double hours;  // the result's hours
        std::string expected;
    };
    const Case cases[] = {
        {"A", {{"AgrupProp", "PROP"}}, 52.5, 3.5, "100/3.5/35000.0"},
        {"AH", {{"AgrupProp", "PROP"}, {"TipHrs", "M"}}, 52.5, 1.75, "100/1.75/17500.0"},
        {"S", {{"Agrup_Cpt_BH", "PROP"}}, 52.5, 3.5, "100/3.5/35000.0"},
        // No worked hours: no hours, and the value is not recalculated.
        {"BL", {{"AgrupProp", "PROP"}}, 0, 0, "100/0.0/70000.0"},
        {"BD", {{"AgrupProp", "PROP"}}, 4, 7, "100/7.0/110000.0"},
        // 40 worked hours x 8 / 48, not rounded here.
        {"HS",
         {{"AgrupProp", "PROP"}, {"HrsDomSem", "8"}, {"HrsHabSem", "48"}},
         40,
         40.0 * 8 / 48,
         "100/6.66666666666667/66667.0"},
        {"DPA", {{"AgrupProp", "PROP"}, {"AgrupLab", "LAB"}}, 40, 7, "100/7.0/70000.0"},
        {"XYZ", {{"AgrupProp", "PROP"}}, 40, 7, "100/7.0/70000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Proporcional ") + c.code);
        for (const char* name :
             {"AgrupProp", "TipHrs", "Agrup_Cpt_BH", "HrsDomSem", "HrsHabSem", "AgrupLab"}) {
            variable(name, "");
        }
        variable("Proporcional", c.code);
        // The rest days are computed: the holiday of 8 December, 7 hours at 10,000.
        variable("ManejoRep", "N");
        variable("TiposdeDias", "F");
        variable("DiasLab", "TND");
        for (const auto& [name, value] : c.settings) variable(name, value);
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0060'");
        prepare("E001", "0060");
        GLO.W_SALH_ACT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
        run_kit::put_grouping_entry("PROP", "0031");
        run_kit::put_grouping_entry("LAB", "0030");
        if (c.worked > 0) recorded("0031", c.worked, 1);
        novelty("0060", 16, 0, "100");
        LQ030();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours);
        EXPECT_EQ(lines(), c.expected);
    }
}

// A period without hours (a payroll type of 0 days) gives a proportion of 0, with one
// trace line naming the policy, the employee and the concept, never an infinite value.
TEST_F(SundayRestTest, AZeroDivisorGivesNoHoursAndATraceLine) {
    variable("ManejoRep", "N");
    variable("Proporcional", "A");
    variable("AgrupProp", "PROP");
    run_kit::put_grouping_entry("PROP", "0031");
    recorded("0031", 40, 1);
    novelty("0060", 16, 0, "100");
    TNM.DIAS_P = 0;
    LQ030();
    EXPECT_EQ(lines(), "");
    EXPECT_TRUE(trace_has("LQ030 PROPORCIONAL Horasperiodo$ 0 EMP:EMPLEADO E001 Concepto 0060"));
}

// The hours of the rest days lost in the weekly control under "Grab_Cpt", without the
// restriction step, of the type "TipoCptDedDom" says (anything but "2" is "1"), valued with
// "GrabaValorDedDom" "S"; the concept's code, type and result are given back. A deduction
// of no value is not recorded (the recording step's rule for deductions).
TEST_F(SundayRestTest, TheLostRestHoursAreRecordedUnderTheirOwnConcept) {
    struct Case {
        const char* kind;
        const char* valued;
        std::string expected;
    };
    const Case cases[] = {
        {"", "", "8.0/0.0/1"},
        {"X", "", "8.0/0.0/1"},
        {"2", "S", "8.0/80000.0/2"},
        {"2", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TipoCptDedDom '") + c.kind + "' GrabaValorDedDom '" + c.valued +
                     "'");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0061'");
        sunday_rest::Lq030 p;
        p.HRSNOLIQ = 8;
        p.SALHORA = 10000;
        p.TBC.GRAB_CPT = "0061";
        p.TBC.TIPOCPTDEDDOM = c.kind;
        p.TBC.GRABAVALORDEDDOM = c.valued;
        GLO.W_VLR_LIQ = 123;
        GLO.W_HRS_LIQ = 4;
        GLO.W_T_DEV = 1000000;  // earnings enough for a deduction
        p.GRABARCPT();
        EXPECT_EQ(testkit::query_joined("SELECT HORAS, VALOR, TIPO_C FROM MLQ WHERE EMPLEADO = "
                                        "'E001' AND CONCEPTO = '0061'",
                                        "{}/{}/{}"),
                  c.expected);
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0060");
        EXPECT_EQ(GLO.TAB_C.buffer.TIPO.clip(), "1");
        EXPECT_EQ(GLO.W_VLR_LIQ, 123);
        EXPECT_EQ(GLO.W_HRS_LIQ, 4);
    }
}

// The rounding of the policies' own writers: the Sunday writer rounds a blank code to the
// unit, the basic salary's leaves it as it is.
TEST_F(SundayRestTest, TheWritersRoundByTheConceptsCode) {
    struct Case {
        const char* code;
        double value;
        double sunday;
        double basic;
    };
    const Case cases[] = {
        {"", 1234.5, 1235, 1234.5},       {"s", 1234.5, 1235, 1235},
        {"D", 1234.5, 1230, 1230},        {"C", 1250, 1300, 1300},
        {"M", 1499.99, 1000, 1000},       {"T", 10.005, 10.01, 10.01},
        {"P", 99.996, 100, 100},          {"P", 99.994, 99, 99},
        {"+", 100.004, 100, 100},         {"+", 100.01, 101, 101},
        {"X", 1234.56, 1234.56, 1234.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "' " + rt::num_text(c.value));
        EXPECT_DOUBLE_EQ(policy::round_by_writer_code(c.code, c.value, true), c.sunday);
        EXPECT_DOUBLE_EQ(policy::round_by_writer_code(c.code, c.value, false), c.basic);
    }
}

// The writer adds one row for the labour line, at its date and cost centre, counts it in
// the employee's earnings and in the result queue once written; a row the database refuses
// is a counted failure with a run message, and its value is not counted.
TEST_F(SundayRestTest, TheOwnWriterCountsAWrittenRowOnlyOnceItIsWritten) {
    sunday_rest::Lq030 p;
    p.QLAB.buffer.FECHA = make_date(12, 6, 2026).day_number();
    p.QLAB.buffer.CCOSTO = "300";
    GLO.W_VLR_LIQ = 1234.5;
    GLO.W_HRS_LIQ = 7;
    GLO.W_T_DEV = 0;
    p.O_GRABMVTO();
    EXPECT_EQ(testkit::query_joined("SELECT CCOSTO, HORAS, VALOR, F_LIQ FROM MLQ WHERE "
                                    "EMPLEADO = 'E001' AND CONCEPTO = '0060'",
                                    "{}/{}/{}/{}"),
              "300/7.0/1235.0/20261206");
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1235);
    ASSERT_EQ(GLO.QMLQ.records(), 1);
    EXPECT_DOUBLE_EQ(GLO.QMLQ.entry(1).VALOR, 1235);

    ASSERT_TRUE(testkit::refuse_writes("MLQ", "INSERT", "rechazado"));
    GLO.W_VLR_LIQ = 500;
    p.O_GRABMVTO();
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1235);
    EXPECT_EQ(GLO.QMLQ.records(), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE "
                    "'No se grabó MLQ del concepto 0060%'"),
              1);
}

}  // namespace
