// Savings contributions reported as novelties and their additional contribution: one line
// per novelty with its cost centre, the additional percentage from the instalment, from a
// table or from what the table left of the maximum, projected to a month, and delivered as a
// line of another concept or as an employee variable; on the demo company's Ana Gómez.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "common/periods.h"
#include "data/globals.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace {

using Settings = std::map<std::string, std::string>;

const char* const kTestsSavingsTestNames[] = {
    "N_Con_Per", "RestVac",      "Debug",     "CptAdic",   "PrcMax",
    "PorOtrMnd", "TipCalcAbono", "TipAbono",  "TablaImp",  "CalAporteAdc",
    "AbonoCalc", "Operacion",    "GenCalcAd", "FactorCal", "TipoVarAbono"};

// The savings concepts (9940 and 9942 deduct, 9941 is the additional contribution), E001's
// accounts AH-1 and AH-2 with instalments of 3 % and 5 % (in hundredths) and E002's AH-3 of
// 5 %, and the bracket table of method "T": 1.5 % for an instalment of 0 to 4 %. With
// `with_policy` the concepts name LQ094 (a run takes the policy from its queue instead).
void put_savings_fixture(bool with_policy) {
    for (const auto& [code, kind] :
         {std::pair{"9940", "2"}, std::pair{"9942", "2"}, std::pair{"9941", "1"}}) {
        demo::ConceptRow c;
        c.code = code;
        c.kind = kind;
        c.description = std::string("Ahorro ") + code;
        if (with_policy && std::string(code) != "9941") c.pay_policy = "LQ094";
        ASSERT_TRUE(demo::put_concept(c));
    }
    ASSERT_TRUE(rt::process_connection().exec(
        "INSERT INTO AHE (EMPLEADO, N_AHORRO, CPTO, VR_CUOTA) VALUES ('E001', 'AH-1', '9940', "
        "300), ('E001', 'AH-2', '9942', 500), ('E002', 'AH-3', '9942', 500)"))
        << rt::driver_message();
    demo::TaxBracketRow b;
    b.table_class = "AH";
    b.upper = 4;
    b.values = {150, 0, 0, 0};
    ASSERT_TRUE(demo::put_tax_bracket(b)) << rt::driver_message();
}

class SavingsTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(put_savings_fixture(true));
        RUVAK::MOD.PRCRESTAN = 0;
        RUVAK::MOD.OTRAMND = 0;
    }
    void settings(const char* concept_code, const Settings& s) {
        for (const char* name : kTestsSavingsTestNames) {
            auto it = s.find(name);
            run_kit::put_variable(concept_code, name, it == s.end() ? "" : it->second);
        }
    }
    // The first fortnight at 10,000 an hour: 105 hours in the period.
    void ready(const char* concept_code) {
        period("1");
        O_PRDACT();
        prepare("E001", concept_code);
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = 10'000;
        // Earnings enough for every deduction.
        GLO.W_T_DEV = 10'000'000;
    }
    static void novelty(const char* concept_code, double value, const char* cost_centre,
                        const char* saving) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = concept_code;
        n.VALOR = value;
        n.CCOSTO = cost_centre;
        n.N_PRESTAMO = saving;
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // The period's movement rows of a concept: cost centre, savings number, kind and value.
    static std::string rows(const char* concept_code) {
        rt::OpenedHere mlq(MLQ);
        std::string out;
        EXPECT_TRUE(MLQ.send_sql(
            "SELECT * FROM MLQ WHERE EMPLEADO = 'E001' AND ANO = '2026' AND MES = '12' AND "
            "PERIODO = '1' AND CONCEPTO = '" +
            std::string(concept_code) + "' ORDER BY CNSMLQ"));
        while (MLQ.next()) {
            if (!out.empty()) out += ";";
            out += MLQ.CCOSTO.clip() + " " + MLQ.N_PRESTAMO.clip() + " " + MLQ.TIPO_C.clip() + " " +
                   rt::num_text(rt::round_to(MLQ.VALOR, 1));
        }
        return out;
    }
};

TEST_F(SavingsTest, EachNoveltyPostsItsContributionAndItsAdditionalOne) {
    EXPECT_EQ(find_policy("LQ094"), &LQ094);
    // 3 % of instalment divided by 2 ("FactorCal" blank): 1.5 % of 1,050,000 on each.
    settings("9940", {{"CalAporteAdc", "S"},
                      {"AbonoCalc", "S"},
                      {"PrcMax", "4"},
                      {"GenCalcAd", "LQ"},
                      {"CptAdic", "9941"}});
    ready("9940");
    novelty("9940", 50'000, "100", "AH-1");
    novelty("9940", 70'000, "200", "AH-1");
    LQ094();
    EXPECT_EQ(rows("9940"), "100 AH-1 2 50000;200 AH-1 2 70000");
    // The additional lines take their own concept's kind (an earning here), not the deduction's.
    EXPECT_EQ(rows("9941"), "100 AH-1 1 15750;200 AH-1 1 15750");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "9940");
    EXPECT_EQ(TBC.TIPO.clip(), "2");
}

TEST_F(SavingsTest, TheTableLeavesARemainderThatALaterConceptOfTheEmployeeUses) {
    // Method "T": the table gives 1.5 % for the 3 % instalment, 2 % left of the maximum 4 %.
    settings("9940", {{"TipCalcAbono", "T"},
                      {"TablaImp", "AH"},
                      {"PrcMax", "4"},
                      {"GenCalcAd", "LQ"},
                      {"CptAdic", "9941"}});
    ready("9940");
    novelty("9940", 50'000, "100", "AH-1");
    LQ094();
    EXPECT_EQ(RUVAK::MOD.PRCRESTAN, 2);
    EXPECT_EQ(rows("9941"), "100 AH-1 1 15750");
    // Method "R": 5 % of instalment ("FactorCal" 100, divided by 1) is kept to the 2 % left.
    const Settings r = {{"TipCalcAbono", "R"}, {"PrcMax", "4"},     {"Operacion", "D"},
                        {"FactorCal", "100"},  {"GenCalcAd", "LQ"}, {"CptAdic", "9941"}};
    settings("9942", r);
    ready("9942");
    novelty("9942", 40'000, "100", "AH-2");
    LQ094();
    EXPECT_EQ(rows("9942"), "100 AH-2 2 40000");
    EXPECT_EQ(rows("9941"), "100 AH-2 1 21000");
    // Nothing left from a method "T" (the next employee's start): no additional line.
    RUVAK::MOD.PRCRESTAN = 0;
    ready("9942");
    novelty("9942", 40'000, "100", "AH-2");
    LQ094();
    EXPECT_EQ(rows("9941"), "");
}

TEST_F(SavingsTest, AMonthlyContributionAndTheEmployeeVariable) {
    struct Case {
        const char* what;
        Settings settings;
        double value;
        const char* line;      // the concept's own rows
        const char* variable;  // EMV.DATO of the variable ("" none)
    };
    // 105 hours of the period projected to 210 a month.
    const Case cases[] = {
        {"projected to a month", {{"TipAbono", "M"}}, 100'000, "100 AH-1 2 200000", ""},
        {"a variable of type N",
         {{"CalAporteAdc", "S"},
          {"AbonoCalc", "S"},
          {"PrcMax", "4"},
          {"GenCalcAd", "VE"},
          {"CptAdic", "9941"},
          {"TipoVarAbono", "N"}},
         50'000,
         "100 AH-1 2 50000",
         "        15,750"},
        {"a variable of type A",
         {{"CalAporteAdc", "S"},
          {"AbonoCalc", "S"},
          {"PrcMax", "4"},
          {"GenCalcAd", "VE"},
          {"CptAdic", "9941"}},
         50'000,
         "100 AH-1 2 50000",
         "15750"},
        {"computed, not delivered",
         {{"CalAporteAdc", "S"}, {"AbonoCalc", "S"}, {"PrcMax", "4"}, {"CptAdic", "9941"}},
         50'000,
         "100 AH-1 2 50000",
         ""},
        {"a contribution of 0", {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM EMV");
        settings("9940", c.settings);
        ready("9940");
        novelty("9940", c.value, "100", "AH-1");
        LQ094();
        EXPECT_EQ(rows("9940"), c.line);
        EXPECT_EQ(rows("9941"), "");
        EXPECT_EQ(testkit::query_value("SELECT DATO FROM EMV WHERE EMPLEADO = 'E001' AND "
                                       "VARIABLE_ = '994099412026121'"),
                  c.variable);
    }
    EXPECT_EQ(testkit::query_value("SELECT TP_VARIABLE || ' ' || DESCRIPCION FROM VEP WHERE "
                                   "VARIABLE_ = '994099412026121'"),
              "Numerica Adicional del concepto 9940");
}

TEST_F(SavingsTest, InAnotherCurrencyTheNoveltyIsAShareOfTheSalary) {
    // 500 hundredths of a percent, 5 %, of the period's 105 hours at 10,000.
    settings("9940", {{"PorOtrMnd", "S"}});
    ready("9940");
    novelty("9940", 500, "100", "AH-1");
    RUVAK::MOD.OTRAMND = 1;
    LQ094();
    RUVAK::MOD.OTRAMND = 0;
    EXPECT_EQ(rows("9940"), "100 AH-1 2 52500");
    // Paid in pesos the value is the contribution itself.
    ready("9940");
    novelty("9940", 500, "100", "AH-1");
    LQ094();
    EXPECT_EQ(rows("9940"), "100 AH-1 2 500");
}

TEST_F(SavingsTest, AVariableThatCannotBeWrittenIsACountedFailureWithAMessage) {
    settings("9940", {{"CalAporteAdc", "S"},
                      {"AbonoCalc", "S"},
                      {"PrcMax", "4"},
                      {"GenCalcAd", "VE"},
                      {"CptAdic", "9941"}});
    ready("9940");
    novelty("9940", 50'000, "100", "AH-1");
    exec("DROP TABLE EMV");
    const long before = rt::failure_count();
    LQ094();
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_EQ(rows("9940"), "100 AH-1 2 50000");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE "
                                   "LIKE 'Aporte adicional 9940%'"),
              "1");
}

}  // namespace

namespace {

// The whole run: what one employee's table method left of the maximum is not the next
// employee's.
class SavingsRunTest : public run_kit::RunTest {};

TEST_F(SavingsRunTest, TheRemainderOfTheMaximumIsNotCarriedToTheNextEmployee) {
    ASSERT_NO_FATAL_FAILURE(put_savings_fixture(false));
    const std::map<std::string, Settings> settings = {
        {"9940", {{"TipCalcAbono", "T"}, {"TablaImp", "AH"}, {"PrcMax", "4"}}},
        {"9942",
         {{"TipCalcAbono", "R"},
          {"PrcMax", "4"},
          {"FactorCal", "100"},
          {"GenCalcAd", "LQ"},
          {"CptAdic", "9941"}}}};
    for (const auto& [code, s] : settings)
        for (const auto& [name, value] : s) run_kit::put_variable(code, name, value);
    // Ana Gómez (computed before Bernardo Ruiz, in name order) has both savings; he has
    // the second only.
    for (const auto& [employee, concept_code, saving] :
         {std::tuple{"E001", "9940", "AH-1"}, std::tuple{"E001", "9942", "AH-2"},
          std::tuple{"E002", "9942", "AH-3"}}) {
        demo::NoveltyRow n;
        n.employee = employee;
        n.concept_code = concept_code;
        n.value = 40'000;
        n.cost_centre = "100";
        n.loan = saving;
        n.date = rt::make_date(12, 15, 2026);
        n.paid_on = n.date;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    queue_concept("9940", "LQ094");
    queue_concept("9942", "LQ094");
    RUVAK::MOD.PRCRESTAN = 0;
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    const std::string lines =
        "SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1' AND ";
    EXPECT_EQ(count(lines + "CONCEPTO = '9942'"), 2) << "both contributions are posted";
    // Hers takes the 2 % her table left; his finds nothing left.
    EXPECT_EQ(count(lines + "CONCEPTO = '9941' AND EMPLEADO = 'E001' AND N_PRESTAMO = 'AH-2'"), 1);
    EXPECT_EQ(count(lines + "CONCEPTO = '9941' AND EMPLEADO = 'E002'"), 0);
}

}  // namespace
