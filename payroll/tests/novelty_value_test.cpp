// The reported novelty value on a demo employee: the novelties of the concept taken as
// reported or valued by hours, by the concept's value, by a fixed amount per unit over the
// month or by a contribution table, posted once or one row per novelty by the policy's own
// writer; the exempt or taxable split, the additional concepts and the company aid.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class NoveltyValueTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9920";
        c.description = "Novedad valorizada";
        c.pay_policy = "LQ014";
        ASSERT_TRUE(demo::put_concept(c));
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9920", name, value);
    }
    // E001 in the second fortnight at 10,000 an hour.
    void ready() {
        period("2");
        prepare("E001", "9920");
        GLO.W_SALH_ACT = 10'000;
        // The month's span of payroll periods.
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = GLO.F_FINAL;
        WEP.FECHA = make_date(12, 18, 2026);
    }
    // A novelty of the employee, in the order the run loads them.
    static void novelty(const char* concept_code, double hours, double value, rt::Date date,
                        const char* cost_centre = "100", const char* shift = "") {
        TabNEntry n;
        n.CONCEPTO = concept_code;
        n.HORAS = hours;
        n.VALOR = value;
        n.F_NOVEDAD = date;
        n.CCOSTO = cost_centre;
        n.TURNO = shift;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // The result-queue entries of the concept, "value/hours" each.
    static std::string results(const char* concept_code = "9920") {
        std::string out;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (e.CONCEPTO.clip() != concept_code) continue;
            if (!out.empty()) out += " ";
            out += rt::num_text(e.VALOR) + "/" + rt::num_text(e.HORAS);
        }
        return out;
    }
    // The movement rows of the concept: value, hours, date and cost centre.
    static std::string rows(const char* concept_code = "9920") {
        return testkit::query_joined(
            "SELECT VALOR, HORAS, F_LIQ, CCOSTO FROM MLQ WHERE EMPLEADO = 'E001' AND "
            "CONCEPTO = '" +
                std::string(concept_code) + "' ORDER BY F_LIQ",
            "{}/{}/{}/{}");
    }
    void bracket(const char* table_class, double from, double to, double employee,
                 double employer) {
        exec(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02) "
            "VALUES ('" +
            std::string(table_class) + "', " + std::to_string(from) + ", " + std::to_string(to) +
            ", " + std::to_string(employee) + ", " + std::to_string(employer) + ")");
    }
};

// Without a novelty of the concept nothing is posted, whatever the variables say.
TEST_F(NoveltyValueTest, WithoutANoveltyOfTheConceptNothingIsPosted) {
    EXPECT_EQ(find_policy("lq014"), &LQ014);
    variable("TpValor", "F");
    variable("ValorFijo", "150000");
    ready();
    LQ014();
    novelty("0001", 8, 0, make_date(12, 17, 2026));
    LQ014();
    EXPECT_EQ(results(), "");
    EXPECT_EQ(rows(), "");
}

// Hours at the concept's rate: added up and posted once, or one row per novelty dated by it
// in its cost centre ("H"); the process's working date is its own again afterwards.
TEST_F(NoveltyValueTest, HoursAtTheConceptsRateOnceOrOneRowPerNovelty) {
    variable("TpValor", "H");
    const auto three = [] {
        GLO.TAB_C.buffer.VALOR = 10;
        novelty("9920", 2, 0, make_date(12, 20, 2026), "200");
        novelty("0001", 8, 0, make_date(12, 21, 2026));
        novelty("9920", 3, 0, make_date(12, 16, 2026), "300");
        novelty("9920", 5, 0, make_date(12, 24, 2026), "100");
    };
    // The normal mode sums the novelties next to the first one: the novelty of another
    // concept ends the sum.
    ready();
    three();
    LQ014();
    EXPECT_EQ(results(), "20/2");
    // With the entries of one concept together, one posting of 100 with 10 hours.
    ready();
    GLO.TAB_C.buffer.VALOR = 10;
    novelty("9920", 2, 0, make_date(12, 20, 2026), "200");
    novelty("9920", 3, 0, make_date(12, 16, 2026), "300");
    novelty("9920", 5, 0, make_date(12, 24, 2026), "100");
    LQ014();
    EXPECT_EQ(results(), "100/10");

    variable("LiqIndiv", "H");
    ready();
    three();
    LQ014();
    EXPECT_EQ(results(), "20/2 30/3 50/5");
    EXPECT_EQ(rows(), "30.0/3.0/20261216/300 20.0/2.0/20261220/200 50.0/5.0/20261224/100");
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 100);
    EXPECT_EQ(WEP.FECHA, make_date(12, 18, 2026));
    // The concept's value per novelty ("L"), each row by itself.
    variable("TpValor", "L");
    ready();
    three();
    LQ014();
    EXPECT_EQ(results(), "10/2 10/3 10/5");
}

// The direct mode writes each novelty's value, or its hours at the concept's value (the
// hourly salary when there is none) times the concept's factor.
TEST_F(NoveltyValueTest, TheDirectModeWritesEachNoveltyAsReported) {
    variable("LiqIndiv", "S");
    ready();
    GLO.W_SALH_ACT = 5;
    novelty("9920", 4, 0, make_date(12, 17, 2026), "200");
    novelty("9920", 2, 700, make_date(12, 19, 2026), "300");
    LQ014();
    EXPECT_EQ(rows(), "20.0/4.0/20261217/200 700.0/2.0/20261219/300");
    EXPECT_EQ(results(), "20/4 700/2");
    EXPECT_EQ(WEP.FECHA, make_date(12, 18, 2026));
    // The concept's value and factor.
    ready();
    GLO.TAB_C.buffer.VALOR = 100;
    GLO.TAB_C.buffer.FACTOR = 1.5;
    novelty("9920", 4, 0, make_date(12, 17, 2026));
    LQ014();
    EXPECT_EQ(results(), "600/4");
}

// A fixed amount per unit ("ValorFijo" in hundredths) recomputed over the month: what was
// already paid is taken off, never below 0; the amount may depend on a salary cap.
TEST_F(NoveltyValueTest, AFixedAmountPerUnitOverTheMonth) {
    run_kit::put_grouping_entry("PA20", "9920");
    variable("TpValor", "F");
    variable("ValorFijo", "150000");
    variable("Agrup_Cpt_PA", "PA20");
    exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    struct Case {
        const char* situation;
        double earlier_units, earlier_value, units;
        const char* posted;
    };
    const Case cases[] = {
        {"nothing earlier", 0, 0, 3, "4500/3"},
        {"two units and 2,000 earlier", 2, 2'000, 3, "5500/3"},
        {"the month overpaid", 2, 9'000, 3, ""},
        {"a novelty of value 0", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        ready();
        // The first fortnight closed with what it paid of the concept.
        exec("DELETE FROM ACU WHERE EMPLEADO = 'E001' AND CONCEPTO = '9920'");
        if (c.earlier_units > 0) {
            demo::AccumulationRow a;
            a.employee = "E001";
            a.concept_code = "9920";
            a.year = "2026";
            a.month = "12";
            a.period = "1";
            a.value = c.earlier_value;
            a.hours = c.earlier_units;
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
        novelty("9920", 0, c.units, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), c.posted);
    }
    // Below the cap "ValorFijoC", at or above it "ValorFijoB" (the monthly salary is
    // 2,100,000).
    variable("Agrup_Cpt_PA", "");
    variable("MnjTope", "S");
    variable("ValorFijoC", "200000");
    variable("ValorFijoB", "100000");
    for (const auto& [cap, posted] : std::vector<std::pair<const char*, const char*>>{
             {"2100001", "6000/3"}, {"2100000", "3000/3"}}) {
        SCOPED_TRACE(cap);
        variable("VlrTope", cap);
        ready();
        novelty("9920", 0, 3, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), posted);
    }
    // The individual mode writes the row of each novelty.
    variable("MnjTope", "");
    variable("LiqIndiv", "I");
    ready();
    novelty("9920", 0, 2, make_date(12, 17, 2026), "200");
    novelty("9920", 0, 1, make_date(12, 22, 2026), "300");
    LQ014();
    EXPECT_EQ(rows(), "3000.0/2.0/20261217/200 1500.0/1.0/20261222/300");
}

// The contribution table on the monthly salary: the employee's rate of the novelty's value
// is the concept's; against a cap of two legal minimum wages the value goes to the exempt
// concept (the concept posts nothing) or the contributions to the taxable one.
TEST_F(NoveltyValueTest, ContributionsAndTheExemptCap) {
    bracket("T1", 0, 1e12, 0.04, 0.085);
    variable("TablaImp", "T1");
    variable("SalariosTope", "Legal");
    variable("NSalTope", "2");
    variable("CptExcento", "9921");
    variable("CptGrabable", "9922");
    struct Case {
        const char* situation;
        double monthly;  // the hourly salary times 210
        const char* exempt_rule;
        const char *own, *exempt, *taxable;
    };
    const Case cases[] = {
        // Rounded to 1,999 under the cap of 2,000: all of it exempt.
        {"under the cap", 1'999.4, "", "", "40000/0", ""},
        // Rounded to 2,000, at the cap.
        {"at the cap", 1'999.5, "", "40000/0", "", "125000/0"},
        {"no split", 1'999.4, "N", "40000/0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("VerGrabable", c.exempt_rule);
        ready();
        VSY.SAL_MIN_LEGA = 1'000;
        GLO.W_SALH_ACT = c.monthly / 210;
        novelty("9920", 0, 1'000'000, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), c.own);
        EXPECT_EQ(results("9921"), c.exempt);
        EXPECT_EQ(results("9922"), c.taxable);
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "9920");
    }
    // "TpValor" "S" posts only the contribution concepts; "VerVlrAdic" "S" adds both
    // contributions under "CptAdic".
    variable("VerGrabable", "N");
    variable("TpValor", "S");
    variable("VerVlrAdic", "S");
    variable("CptAdic", "9923");
    ready();
    novelty("9920", 0, 1'000'000, make_date(12, 17, 2026));
    LQ014();
    EXPECT_EQ(results(), "");
    EXPECT_EQ(results("9923"), "");
    variable("TpValor", "");
    ready();
    novelty("9920", 0, 1'000'000, make_date(12, 17, 2026));
    LQ014();
    EXPECT_EQ(results(), "40000/0");
    EXPECT_EQ(results("9923"), "125000/0");
}

// The company aid: the table's percentage of the concept's value, looked up by the salary
// in legal minimum wages ("AjustMin" "S": never under one); without a row nothing more.
TEST_F(NoveltyValueTest, TheCompanyAidByTheSalaryInMinimumWages) {
    bracket("AU", 0, 1.0, 10, 0);
    bracket("AU", 1.000001, 99, 5, 0);
    variable("TpValor", "F");
    variable("ValorFijo", "100000");
    variable("VerVlrAdic", "A");
    variable("CptAdic", "9923");
    variable("TablaImp", "AU");
    struct Case {
        const char* situation;
        double monthly;
        const char* adjust;
        const char* table;
        const char* aid;
    };
    const Case cases[] = {
        {"half the minimum wage counted as one", 1'050'000, "S", "AU", "300/3"},
        {"two minimum wages", 4'200'000, "S", "AU", "150/3"},
        {"half the minimum wage as it is", 1'050'000, "", "AU", "300/3"},
        {"no row for the salary", 1'050'000, "S", "ZZ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("AjustMin", c.adjust);
        variable("TablaImp", c.table);
        ready();
        VSY.SAL_MIN_LEGA = 2'100'000;
        GLO.W_SALH_ACT = c.monthly / 210;
        novelty("9920", 0, 3, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), "3000/3");
        EXPECT_EQ(results("9923"), c.aid);
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "9920");
        EXPECT_EQ(GLO.TAB_C.buffer.TIPO.clip(), "1");
    }
}

// The Sunday surcharge by the day type of the novelty's date, and the shift surcharge that
// also gives the employee the shift for his later concepts; both lines carry the hours of
// the concept's own.
TEST_F(NoveltyValueTest, SundayAndShiftSurcharges) {
    variable("TpValor", "H");
    variable("VerVlrAdic", "F");
    variable("TipoDia", "D");
    variable("CptAdicDom", "9924");
    variable("Turno", "N1");
    variable("CptAdicRec", "9925");
    variable("FactorRec", "2500");
    struct Case {
        const char* factor;
        rt::Date date;
        const char* shift;
        const char* sunday;
        const char* night;
    };
    const Case cases[] = {
        // Sunday 20 December 2026.
        {"7500", make_date(12, 20, 2026), "", "150/10", ""},
        {"0", make_date(12, 20, 2026), "", "", ""},
        {"7500", make_date(12, 21, 2026), "n1", "", "50/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        variable("FactorDom", c.factor);
        ready();
        EMP.TURNO = "D1";
        GLO.TAB_C.buffer.VALOR = 20;
        novelty("9920", 10, 0, c.date, "100", c.shift);
        LQ014();
        EXPECT_EQ(results(), "200/10");
        EXPECT_EQ(results("9924"), c.sunday);
        EXPECT_EQ(results("9925"), c.night);
        EXPECT_EQ(EMP.TURNO.clip(), *c.night != 0 ? "N1" : "D1");
    }
}

// The writer's rounding codes, and a row the database refuses: a counted failure with a run
// message, its value not among the earnings.
TEST_F(NoveltyValueTest, TheWritersRoundingAndARefusedRow) {
    variable("LiqIndiv", "S");
    struct Case {
        const char* code;
        double value;
        const char* written;
    };
    const Case cases[] = {
        {"", 1234.5, "1235"},    {"T", 1234.5, "1234.5"}, {"P", 1234.5, "1234"},
        {"+", 1234.5, "1235"},   {"M", 1234.5, "1000"},   {"+", 1234.004, "1234"},
        {"+", 1234.006, "1235"}, {"P", 1234.996, "1235"}, {"E", 1234.5, "1234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.value));
        ready();
        GLO.TAB_C.buffer.REDONDEO = c.code;
        novelty("9920", 0, c.value, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), std::string(c.written) + "/0");
    }
    ready();
    ASSERT_TRUE(testkit::refuse_writes("MLQ", "INSERT", "rechazado"));
    novelty("9920", 0, 500, make_date(12, 17, 2026));
    LQ014();
    EXPECT_EQ(results(), "");
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 0);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE "
                    "'No se grabó MLQ del concepto 9920%'"),
              1);
    EXPECT_TRUE(trace_has(" ERROR() "));
}

// "Npag" and the period condition stop the concept; an employee on vacation still gets
// the rows of the individual mode.
TEST_F(NoveltyValueTest, NpagTheConditionAndAVacation) {
    variable("TpValor", "H");
    variable("Npag", "S");
    ready();
    GLO.TAB_C.buffer.VALOR = 10;
    novelty("9920", 2, 0, make_date(12, 20, 2026));
    LQ014();
    EXPECT_EQ(results(), "");
    variable("Npag", "");
    // Condition 9 is blank in December's second fortnight; without "RestVac" not paid.
    variable("N_Con_Per", "9");
    ready();
    GLO.TAB_C.buffer.VALOR = 10;
    novelty("9920", 2, 0, make_date(12, 20, 2026));
    LQ014();
    EXPECT_EQ(results(), "");
    variable("N_Con_Per", "");
    variable("LiqIndiv", "H");
    ready();
    GLO.W_VAC = 1;
    GLO.TAB_C.buffer.POL_RESTRIC = "RT001";
    GLO.TAB_C.buffer.VALOR = 10;
    novelty("9920", 2, 0, make_date(12, 20, 2026));
    LQ014();
    EXPECT_EQ(results(), "20/2");
}

// The monthly salary the tables and caps compare can come from a grouping ("TpBase" "P"
// replaces it, "U" adds to it), and the exempt cap can be measured on a grouping ("TpTope"
// "A"); the individual mode with the table values each novelty and posts once, with the
// contribution of the last one.
TEST_F(NoveltyValueTest, TheSalaryComparedAndTheTableInTheIndividualMode) {
    run_kit::put_grouping_entry("AC20", "0001");
    const auto result_line = [](double value) { testkit::record_line("0001", value); };
    variable("TpValor", "F");
    variable("ValorFijo", "100000");
    variable("MnjTope", "S");
    variable("VlrTope", "2100000");
    variable("ValorFijoC", "200000");
    variable("ValorFijoB", "100000");
    variable("Agrup_Cpt_AC", "AC20");
    struct Case {
        const char* base_rule;
        const char* posted;
    };
    // The monthly salary is 2,100,000 and the grouping's results 3,000.
    const Case cases[] = {{"", "3000/3"}, {"P", "6000/3"}, {"U", "3000/3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base_rule);
        variable("TpBase", c.base_rule);
        ready();
        result_line(3'000);
        novelty("9920", 0, 3, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results(), c.posted);
    }
    for (const char* name : {"TpValor", "ValorFijo", "MnjTope", "VlrTope", "ValorFijoC",
                             "ValorFijoB", "Agrup_Cpt_AC", "TpBase"})
        variable(name, "");

    bracket("T1", 0, 1e12, 0.04, 0.085);
    variable("TablaImp", "T1");
    variable("SalariosTope", "Legal");
    variable("NSalTope", "2");
    variable("CptExcento", "9921");
    variable("CptGrabable", "9922");
    // Under the cap of 2,000 by the monthly salary, at it by the grouping's 5,000.
    for (const auto& [rule, exempt] :
         std::vector<std::pair<const char*, bool>>{{"", true}, {"A", false}}) {
        SCOPED_TRACE(rule);
        variable("TpTope", rule);
        variable("AgrSalario", "AC20");
        ready();
        VSY.SAL_MIN_LEGA = 1'000;
        GLO.W_SALH_ACT = 1'999.4 / 210;
        result_line(5'000);
        novelty("9920", 0, 1'000'000, make_date(12, 17, 2026));
        LQ014();
        EXPECT_EQ(results("9921"), exempt ? "40000/0" : "");
        EXPECT_EQ(results("9922"), exempt ? "" : "125000/0");
    }
    variable("SalariosTope", "");
    variable("LiqIndiv", "I");
    ready();
    novelty("9920", 0, 1'000'000, make_date(12, 17, 2026));
    novelty("9920", 0, 500'000, make_date(12, 22, 2026));
    LQ014();
    EXPECT_EQ(results(), "20000/0");
}

}  // namespace
