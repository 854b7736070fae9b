// The average-salary, severance, flexible-salary and contribution-base-difference bases:
// the concept's hours at the average hourly salary recorded once, the severance split
// into its taxable part and the exempt part posted apart, the flexible part of a payment,
// and the contribution base on the normal salary against the flexible one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "common/average.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/incometax.h"
#include "payroll/policies.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;

class AverageBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("X78", "7831");
        grouping("Y78", "7832");
        grouping("Z78", "7833");
        plain_result();
    }
    void TearDown() override {
        exec("UPDATE ESSO SET SERVICIO = 'UVT' WHERE SERVICIO = 'UVTX'");
        GLO.HSLTPSALARIO = "";
        GLO.HSLPORCDESAL = 100;
        BaseTypeTest::TearDown();
    }
    static void set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : {"CptoPago", "CptoNoGrav", "TABLAIMP", "AplicFactJor", "CptoPago",
                                 "Agrup_Cpt_NS", "PorcNS", "TopeMax", "Vlr_1", "RespetarNVN"})
            variable(name, "");
        for (const auto& [name, value] : variables) variable(name, value);
    }
    // The employee's monthly average as the severance reads it.
    static double monthly_average() {
        PrsGroup prs;
        prs.CPTPAG = kConcept;
        prs.AGRUP_CPT_BA = "X78";
        prs.F_FIN = rt::make_date(11, 30, 2026);
        prs.TIPCLD = "C";
        return O_PROMSAL(prs);
    }
};

// The average hourly salary times the 16 hours the concept carries, recorded once.
TEST_F(AverageBasesTest, AverageHourlySalaryForTheConceptsHours) {
    variable("TpBase", "SALP");
    variable("Agrup_Cpt_AC", "X78");
    set({{"RespetarNVN", "L"}});
    reset();
    PrsGroup prs;
    prs.CPTPAG = kConcept;
    prs.AGRUP_CPT_BA = "X78";
    prs.AGRUP_CPT_PRY = "0";
    prs.CLASESAL = "H";
    prs.EXT_APLIC = "B";
    prs.TIPCLD = rt::first_chars(NOM.CALENDARIO.str(), 1);
    const double hourly = O_PROMSAL(prs);
    ASSERT_GT(hourly, 0);
    // The hours come from the concept's reported novelty, taken over as computed ("L").
    reset();
    novelty(kConcept, 16, 0, "200");
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(hourly * 16), 0.001);
    EXPECT_DOUBLE_EQ(rt::to_number(value_of("SELECT HORAS FROM MLQ WHERE CONCEPTO = '7090'")), 16);
}

// The severance of 1,000,000 by the table's taxable percentage of the row that holds the
// monthly average in tax value units; the exempt part under "CptoNoGrav".
TEST_F(AverageBasesTest, SeveranceSplitByTheTable) {
    variable("TpBase", "CES");
    variable("Agrup_Cpt_AC", "X78");
    struct Case {
        const char* name;
        double taxable_percent;  // of the table's row; -1: no row
        bool uvt;                // the year has its tax value unit
        double taxable, exempt;  // -1: nothing recorded
    } cases[] = {
        {"20 %", 20, true, 200000, 800000},
        {"0 %: todo exento", 0, true, -1, 1000000},
        {"100 %: todo gravado", 100, true, 1000000, -1},
        {"sin fila en la tabla", -1, true, -1, -1},
        {"sin UVT del año", 20, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set({{"CptoPago", "Y78"}, {"CptoNoGrav", kOther}, {"TABLAIMP", "K7"}});
        exec("DELETE FROM TIM WHERE CLASE_TIMP = 'K7'");
        if (c.taxable_percent >= 0) {
            ASSERT_TRUE(demo::put_tax_bracket({"K7", 0, 1e9, {c.taxable_percent, 0, 0, 0}, {}}));
        }
        exec(c.uvt ? "UPDATE ESSO SET SERVICIO = 'UVT' WHERE SERVICIO = 'UVTX'"
                   : "UPDATE ESSO SET SERVICIO = 'UVTX' WHERE ANO = '2026' AND SERVICIO = 'UVT'");
        reset();
        line("7832", 1000000);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.taxable, 0.001);
        EXPECT_NEAR(recorded(kOther), c.exempt, 0.001);
        // The exempt line leaves the entry as it was.
        EXPECT_EQ(TBC.CONCEPTO.str(), kConcept);
    }
}

// "AplicFactJor": the average is taken to a full working time with the employee's factor;
// a zero factor gives nothing and a trace line.
TEST_F(AverageBasesTest, SeveranceAverageOfAFullWorkingTime) {
    variable("TpBase", "CES");
    variable("Agrup_Cpt_AC", "X78");
    set({{"CptoPago", "Y78"}, {"CptoNoGrav", kOther}, {"TABLAIMP", "K7"}, {"AplicFactJor", "s"}});
    exec("DELETE FROM TIM WHERE CLASE_TIMP = 'K7'");
    // Taxable 50 % up to 100 tax value units, whole above them.
    ASSERT_TRUE(demo::put_tax_bracket({"K7", 0, 100, {50, 0, 0, 0}, {}}));
    ASSERT_TRUE(demo::put_tax_bracket({"K7", 100.0001, 1e9, {100, 0, 0, 0}, {}}));
    reset();
    line("7832", 1000000);
    GLO.HSLFCT = 0.5;  // half time: the average of a full time is twice it
    const double average = monthly_average();
    LQ090();
    const double uvt = 52374;
    const double expected_taxable = average / 0.5 / uvt > 100 ? 1000000 : 500000;
    EXPECT_NEAR(recorded(kConcept), expected_taxable, 0.001);
    reset();
    line("7832", 1000000);
    GLO.HSLFCT = 0;
    LQ090();
    EXPECT_TRUE(trace_line_is("LQ090 CES division por cero Empleado E002 Concepto 7090"));
    // An average of 0 falls in the first row: half taxable.
    EXPECT_NEAR(recorded(kConcept), 500000, 0.001);
}

// The flexible part of 700,000 paid at 30 %; 100 % divides by nothing; a salary record
// that is neither flexible nor integral has no flexible part.
TEST_F(AverageBasesTest, FlexiblePartOfAPayment) {
    variable("TpBase", "FLEX");
    variable("Agrup_Cpt_AC", "X78");
    struct Case {
        const char* type;
        double share;
        double value;
    } cases[] = {{"F", 30, 300000}, {"I", 30, 300000}, {"F", 100, -1}, {"", 30, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.share));
        reset();
        line("7831", 700000);
        GLO.HSLTPSALARIO = c.type;
        GLO.HSLPORCDESAL = c.share;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
    }
    EXPECT_TRUE(trace_line_is("LQ090 FLEX division por cero Empleado E002 Concepto 7090"));
}

// The contribution base on the normal salary (10,000,000) less that on the flexible one
// (9,000,000), each with the non-salary pay (8,000,000) above 40 % of its total.
TEST_F(AverageBasesTest, ContributionBaseDifference) {
    variable("TpBase", "DIF");
    variable("Agrup_Cpt_AC", "X78");
    struct Case {
        const char* name;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> variables;
        double non_salary;
        double value;
    } cases[] = {
        // 10,800,000 against 10,200,000.
        {"con no salarial", "E002", {}, 8000000, 600000},
        {"sin no salarial", "E002", {}, 0, 1000000},
        // Both above the cap: nothing.
        {"tope", "E002", {{"TopeMax", "5000000"}}, 8000000, -1},
        // Integral salary, "Vlr_1" blank: 70 % of every base; 7,560,000 against 7,140,000.
        {"salario integral", "E004", {}, 8000000, 420000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.variables);
        variable("CptoPago", "Y78");
        variable("Agrup_Cpt_NS", "Z78");
        reset(c.employee);
        line("7831", 10000000);
        line("7832", 9000000);
        if (c.non_salary > 0) line("7833", c.non_salary);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.01);
    }
}

}  // namespace
