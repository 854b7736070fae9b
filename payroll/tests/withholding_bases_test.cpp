// The withholding bases: the kind of withholding that applies for the month (transitional
// against minimum), what the month already withheld, a change of procedure within the
// month, and the refund lines, none of them under a blank refund concept.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "runtime/errors.h"

namespace {

using namespace base_type_kit;

// The concepts: 7821 computes the transitional withholding and 7823 the minimum one;
// 7811 and 7812 take the transitional one by procedure 1 and 2, 7813 the minimum one;
// refunds go to 7094 (minimum), 7095 (procedure 1) and 7096 (procedure 2 or transitional).
class WithholdingBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        for (const char* code : {"7095", "7096"}) {
            ASSERT_TRUE(demo::put_concept({code, std::string("Prueba ") + code, "2", "LQ090"}));
        }
        grouping("T78", "7821");
        grouping("M78", "7823");
        grouping("W78", "7811");
        grouping("W78", "7812");
        grouping("W78", "7813");
        grouping("PT8", "7811");
        grouping("PM8", "7813");
        plain_result();
    }
    static void set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name :
             {"Agrup_Cpt_Min", "Agrup_Cpt_Tra", "Agrup_Cpt_Pag", "Agrup_Cpt_PagT", "Agrup_Cpt_PagM",
              "Cpt_Min", "Cpt_Tra", "Cpt_Pro1", "Cpt_Pro2", "CptDev", "CptDevMin", "CptDevPr1",
              "CptDevPr2", "CptDevTra"})
            variable(name, "");
        for (const auto& [name, value] : variables) variable(name, value);
    }
    // The second fortnight of December for a deduction concept, the first one closed.
    void month(const char* procedure = "1") {
        reset();
        second_fortnight();
        close_first_fortnight();
        EMP.PROCEDIMTO = procedure;
        TBC.TIPO = "2";
    }
    // A withholding line of the period with its base and percentage.
    void withheld(const char* concept_code, double value, double base = 0, double percent = 0) {
        line(concept_code, value, 0, "12", "2", "2");
        exec("UPDATE MLQ SET BASE = " + std::to_string(base) +
             ", POR_BASE = " + std::to_string(percent) + " WHERE CONCEPTO = '" + concept_code +
             "' AND PERIODO = '2'");
    }
    // Every line the concept posted, "concept type value base percentage" in row order.
    std::string posted() {
        return testkit::query_joined(
            "SELECT CONCEPTO, TIPO_C, VALOR, BASE, POR_BASE FROM MLQ WHERE CONCEPTO LIKE '709%' "
            "OR (CONCEPTO IN ('7811', '7812', '7813') AND PERIODO = '2') ORDER BY CNSMLQ",
            "{} {} {} {} {};", "");
    }
};

// RET: the highest line of the grouping, with its base and percentage.
TEST_F(WithholdingBasesTest, HighestLineOfThePeriod) {
    variable("TpBase", "RET");
    variable("Agrup_Cpt_AC", "T78");
    grouping("T78", "7822");
    month();
    withheld("7821", 100000, 1000000, 10);
    withheld("7822", 50000, 800000, 6.25);
    LQ090();
    EXPECT_EQ(posted(), "7090 2 100000.0 1000000.0 10.0;");
    // No line of the grouping in the period: no value.
    month();
    LQ090();
    EXPECT_EQ(posted(), "");
}

// The kind that applies (a tie goes to the minimum), less what the month withheld, as a
// table of cases over the two kinds and the refund.
TEST_F(WithholdingBasesTest, TransitionalAgainstMinimumAndRefunds) {
    struct Case {
        const char* name;
        const char* base_type;
        const char* procedure;
        std::vector<std::pair<const char*, const char*>> variables;
        std::vector<std::pair<const char*, double>> earlier;  // the closed first fortnight
        double transitional, minimum;                         // computed this period
        const char* lines;
        const char* trace;  // a line that must be in the trace, or empty
    } cases[] = {
        // RETA: 180,000 transitional over the month against 90,000, less the 80,000 withheld.
        {"RETA transitoria",
         "RETA",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Tra", "7811"},
          {"Cpt_Min", "7813"}},
         {{"7821", 80000}, {"7811", 80000}},
         100000,
         90000,
         "7811 2 100000.0 0.0 0.0;",
         ""},
        {"RETA empate a la mínima",
         "RETA",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Tra", "7811"},
          {"Cpt_Min", "7813"}},
         {{"7821", 80000}, {"7811", 80000}},
         100000,
         180000,
         "7813 2 100000.0 0.0 0.0;",
         ""},
        // The month withheld 200,000: 20,000 go back under "CptDev", type reversed.
        {"RETA devolución",
         "RETA",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Tra", "7811"},
          {"CptDev", "7096"}},
         {{"7821", 80000}, {"7811", 200000}},
         100000,
         90000,
         "7096 1 20000.0 0.0 0.0;",
         ""},
        {"RETA sin CptDev",
         "RETA",
         "1",
         {{"Agrup_Cpt_Min", "M78"}, {"Agrup_Cpt_Pag", "W78"}, {"Cpt_Tra", "7811"}},
         {{"7821", 80000}, {"7811", 200000}},
         100000,
         90000,
         "",
         ""},
        // RETP, procedure 1 in the first fortnight, 2 now: what procedure 1 withheld goes
        // back and the whole transitional total is taken under procedure 2.
        {"RETP cambio de procedimiento",
         "RETP",
         "2",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Tra", "T78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Min", "7813"},
          {"Cpt_Pro1", "7811"},
          {"Cpt_Pro2", "7812"},
          {"CptDevPr1", "7095"},
          {"CptDevPr2", "7096"}},
         {{"7821", 80000}, {"7811", 80000}},
         100000,
         50000,
         "7095 1 80000.0 0.0 0.0;7812 2 180000.0 0.0 0.0;",
         ""},
        // Same procedure all month: the transitional total less what it withheld.
        {"RETP mismo procedimiento",
         "RETP",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Tra", "T78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Min", "7813"},
          {"Cpt_Pro1", "7811"},
          {"Cpt_Pro2", "7812"},
          {"CptDevPr1", "7095"}},
         {{"7821", 80000}, {"7811", 80000}},
         100000,
         50000,
         "7811 2 100000.0 0.0 0.0;",
         ""},
        // The minimum applies after the month took transitional withholding: that goes back,
        // then the whole minimum total.
        {"RETP pasa a la mínima",
         "RETP",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Tra", "T78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Min", "7813"},
          {"Cpt_Pro1", "7811"},
          {"CptDevPr1", "7095"}},
         {{"7821", 80000}, {"7811", 80000}},
         10000,
         150000,
         "7095 1 80000.0 0.0 0.0;7813 2 150000.0 0.0 0.0;",
         ""},
        // Without the refund concept the refund is not posted under a blank code: the trace
        // says so and the minimum is still taken.
        {"RETP devolución sin concepto",
         "RETP",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_Tra", "T78"},
          {"Agrup_Cpt_Pag", "W78"},
          {"Cpt_Min", "7813"},
          {"Cpt_Pro1", "7811"}},
         {{"7821", 80000}, {"7811", 80000}},
         10000,
         150000,
         "7813 2 150000.0 0.0 0.0;",
         "LQ090 RETP devolucion no grabada: CptDevPr1 en blanco Empleado E002 Concepto 7090 "
         "Valor 80000"},
        // RETF: the transitional kind applies and the month took minimum withholding: that
        // goes back under "CptDevMin", then the transitional total less its payments.
        {"RETF transitoria tras mínima",
         "RETF",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_PagT", "PT8"},
          {"Agrup_Cpt_PagM", "PM8"},
          {"Cpt_Min", "7813"},
          {"Cpt_Tra", "7811"},
          {"CptDevMin", "7094"},
          {"CptDevTra", "7096"}},
         {{"7813", 30000}},
         100000,
         40000,
         "7094 1 30000.0 0.0 0.0;7811 2 100000.0 0.0 0.0;",
         ""},
        {"RETF sin CptDevMin",
         "RETF",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_PagT", "PT8"},
          {"Agrup_Cpt_PagM", "PM8"},
          {"Cpt_Min", "7813"},
          {"Cpt_Tra", "7811"},
          {"CptDevTra", "7096"}},
         {{"7813", 30000}},
         100000,
         40000,
         "7811 2 100000.0 0.0 0.0;",
         "LQ090 RETF devolucion no grabada: CptDevMin en blanco Empleado E002 Concepto 7090 "
         "Valor 30000"},
        // The minimum applies and the month withheld more of it than is due: the excess back.
        {"RETF mínima devolución",
         "RETF",
         "1",
         {{"Agrup_Cpt_Min", "M78"},
          {"Agrup_Cpt_PagT", "PT8"},
          {"Agrup_Cpt_PagM", "PM8"},
          {"Cpt_Min", "7813"},
          {"Cpt_Tra", "7811"},
          {"CptDevMin", "7094"}},
         {{"7823", 10000}, {"7813", 90000}},
         20000,
         60000,
         "7094 1 20000.0 0.0 0.0;",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", "T78");
        set(c.variables);
        month(c.procedure);
        for (const auto& [concept_code, value] : c.earlier) accumulation(concept_code, value);
        withheld("7821", c.transitional);
        withheld("7823", c.minimum);
        LQ090();
        EXPECT_EQ(posted(), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
        // A refund line leaves the current entry's type as it was; only RETA's own line
        // turns into the refund.
        if (std::string(c.name) != "RETA devolución") {
            EXPECT_EQ(TBC.TIPO.str(), "2");
        }
        exec("DELETE FROM MLQ WHERE CONCEPTO IN ('7811', '7812', '7813', '7821', '7823')");
    }
}

}  // namespace
