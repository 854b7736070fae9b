// The factor on a chosen base, on the demo company's Ana Gómez (E001) at 10,000 an hour
// (2,100,000 a month, 1,050,000 a fortnight): each operation, the minimum base, the taxable
// and exempt split posted once, the base by cost centre and its failed statement, the
// association membership and the pending value added to the computed one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;
// Lines posted: concept code and value.
using Lines = std::map<std::string, double>;

const char* const kFactorBaseTestNames[] = {
    "Factor",      "Operacion",  "Tipbase",     "AgrupBase",     "TopeMin",   "TipoTope",
    "VerGrabable", "CptExcento", "CptGrabable", "NSalTope",      "NSalTope2", "SalariosTope",
    "MnjAgrupEmp", "AgrupEmp",   "Asociacion",  "CptAsociacion", "BaseCCO",   "AgrupBaseACU",
    "N_Con_Per",   "RestVac",    "Npag",        "Debug"};

class FactorBaseTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        for (const char* code : {"9960", "9961", "9962", "9963"}) {
            demo::ConceptRow c;
            c.code = code;
            c.description = std::string("Factor ") + code;
            c.pay_policy = std::string(code) == "9960" ? "LQ085" : "";
            ASSERT_TRUE(demo::put_concept(c));
        }
        run_kit::put_grouping_entry("FB1", "9963");
    }
    void ready(const Settings& s, double hourly = 10'000) {
        for (const char* name : kFactorBaseTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9960", name, it == s.end() ? "" : it->second);
        }
        period("1");
        O_PRDACT();
        prepare("E001", "9960");
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = hourly;
        GLO.HSLFCT = 1;
    }
    static void result_line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    // A pending novelty of the concept.
    static void pending(double value) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = "9960";
        n.VALOR = value;
        n.OPERACION = "2";
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    static Lines lines() {
        Lines out;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            const std::string code = e.CONCEPTO.clip();
            if (code != "9963") out[code] += e.VALOR;
        }
        return out;
    }
    Lines pay(const Settings& s, double hourly = 10'000) {
        ready(s, hourly);
        LQ085();
        return lines();
    }
};

TEST_F(FactorBaseTest, EachOperationOnEachBase) {
    EXPECT_EQ(find_policy("LQ085"), &LQ085);
    struct Case {
        const char* what;
        Settings settings;
        Lines posted;
    };
    const Case cases[] = {
        {"half by percentage",
         {{"Factor", "5000"}, {"Operacion", "%"}, {"Tipbase", "SALARIO"}},
         {{"9960", 1'050'000}}},
        {"one and a half times",
         {{"Factor", "150"}, {"Operacion", "*"}, {"Tipbase", "SALARIO"}},
         {{"9960", 3'150'000}}},
        {"divided by two",
         {{"Factor", "200"}, {"Operacion", "/"}, {"Tipbase", "PERIODO"}},
         {{"9960", 525'000}}},
        {"no operation", {{"Factor", "200"}, {"Tipbase", "SALARIO"}}, {}},
        {"no factor", {{"Operacion", "*"}, {"Tipbase", "SALARIO"}}, {}},
        {"a grouping without its code", {{"Factor", "100"}, {"Operacion", "*"}}, {}},
        {"salary and grouping",
         {{"Factor", "100"}, {"Operacion", "*"}, {"Tipbase", "AMBOS"}, {"AgrupBase", "FB1"}},
         {{"9960", 2'101'000}}},
        // The grouping's 1,000 is not above a minimum of 1,000.
        {"at the minimum",
         {{"Factor", "100"}, {"Operacion", "*"}, {"AgrupBase", "FB1"}, {"TopeMin", "1000"}},
         {}},
        {"above the minimum",
         {{"Factor", "100"}, {"Operacion", "*"}, {"AgrupBase", "FB1"}, {"TopeMin", "999"}},
         {{"9960", 1'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready(c.settings);
        result_line("9963", 1'000);
        LQ085();
        EXPECT_EQ(lines(), c.posted);
    }
}

TEST_F(FactorBaseTest, TheTaxableAndExemptPartsArePostedOnce) {
    // Caps of two and one legal minimum wages (1,750,905 in 2026).
    const Settings split = {
        {"Factor", "100"},    {"Operacion", "*"},     {"Tipbase", "SALARIO"},
        {"VerGrabable", "S"}, {"CptExcento", "9961"}, {"CptGrabable", "9962"},
        {"NSalTope", "2"},    {"NSalTope2", "1"},     {"SalariosTope", "Legal"}};
    ASSERT_NEAR(VSY.SAL_MIN_LEGA, 1'750'905, 0.005);
    // Below two minimum wages: exempt up to one, the rest taxable; the concept itself no line.
    EXPECT_EQ(pay(split), (Lines{{"9961", 1'750'905}, {"9962", 349'095}}));
    // Above them the whole base is taxable, posted under the taxable concept alone.
    EXPECT_EQ(pay(split, 20'000), (Lines{{"9962", 4'200'000}}));
    // A base under the second cap is wholly exempt.
    Settings period = split;
    period["Tipbase"] = "PERIODO";
    EXPECT_EQ(pay(period), (Lines{{"9961", 1'050'000}}));
    // A part without its concept is not posted.
    Settings no_exempt = split;
    no_exempt["CptExcento"] = "";
    EXPECT_EQ(pay(no_exempt), (Lines{{"9962", 349'095}}));
    EXPECT_EQ(TBC.CONCEPTO.clip(), "9960");
}

TEST_F(FactorBaseTest, TheBaseByCostCentreAndItsFailedStatement) {
    // Of the two lines of 9963 only the one in the cost centre the grouping names counts.
    exec("UPDATE CAD SET CAMPO2 = '100' WHERE AGRUPACION = 'FB1'");
    const Settings by_centre = {
        {"Factor", "1000"}, {"Operacion", "%"}, {"AgrupBase", "FB1"}, {"BaseCCO", "S"}};
    ready(by_centre);
    for (const char* row : {"('01', '01', '2026', '12', '1', 'E001', '9963', 500000, '100')",
                            "('01', '01', '2026', '12', '1', 'E001', '9963', 300000, '200')"}) {
        exec(
            "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
            "VALOR, CCOSTO) VALUES " +
            std::string(row));
    }
    LQ085();
    EXPECT_EQ(lines(), (Lines{{"9960", 50'000}}));
    // A statement that fails: a counted failure, a run message, and nothing posted, not
    // even the pending value.
    ready(by_centre);
    pending(10'000);
    exec("ALTER TABLE CAD RENAME TO CAD_OLD");
    const long before = rt::failure_count();
    LQ085();
    exec("ALTER TABLE CAD_OLD RENAME TO CAD");
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_EQ(lines(), Lines{});
    EXPECT_TRUE(trace_has(" ERROR "));
    EXPECT_EQ(value_of("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE "
                       "'Concepto 9960 sin base%'"),
              "1");
}

TEST_F(FactorBaseTest, MembersOfTheAssociationAndThePendingValue) {
    const Settings members = {{"Factor", "1000"},
                              {"Operacion", "%"},
                              {"Tipbase", "PERIODO"},
                              {"MnjAgrupEmp", "A"},
                              {"Asociacion", "ASO1"}};
    EXPECT_EQ(pay(members), Lines{});
    ASSERT_TRUE(demo::put_membership("E001", "ASO1", "9960", 2, 0)) << rt::driver_message();
    EXPECT_EQ(pay(members), (Lines{{"9960", 105'000}}));
    // A pending value is added after the computation.
    ready(members);
    pending(10'000);
    LQ085();
    EXPECT_EQ(lines(), (Lines{{"9960", 115'000}}));
    // The association's cap: "TopeMin" / 100 of the base over the membership's percentage
    // x 100, 10 x 1,050,000 / 200 = 52,500, below the factor's 10 x 1,050,000.
    Settings capped = members;
    capped["Operacion"] = "";
    capped["TopeMin"] = "1000";
    capped["TipoTope"] = "A";
    EXPECT_EQ(pay(capped), (Lines{{"9960", 52'500}}));
    // A membership at 0 %: the cap divides by 0 and nothing is paid.
    exec("UPDATE ASE SET PORCENT = 0 WHERE EMPLEADO = 'E001' AND ASOCIACION = 'ASO1'");
    EXPECT_EQ(pay(capped), Lines{});
    EXPECT_TRUE(trace_has("LQ085 TOPEMIN divisor 0"));
}

TEST_F(FactorBaseTest, TheEmployeeGroupingMustCarryTheConceptsDatum) {
    exec("UPDATE CPT SET AGRUP_TRAB = 'TURNO', DATO = 'NOCHE' WHERE CONCEPTO = '9960'");
    const Settings grouped = {
        {"Factor", "1000"}, {"Operacion", "%"}, {"Tipbase", "PERIODO"}, {"MnjAgrupEmp", "O"}};
    EXPECT_EQ(pay(grouped), Lines{}) << "not in the grouping";
    exec("INSERT INTO OGR (OFICIO, AGRUPACION, DATO) VALUES ('E001', 'TURNO', 'DIA')");
    EXPECT_EQ(pay(grouped), Lines{}) << "another datum";
    exec("UPDATE OGR SET DATO = 'NOCHE' WHERE OFICIO = 'E001' AND AGRUPACION = 'TURNO'");
    EXPECT_EQ(pay(grouped), (Lines{{"9960", 105'000}}));
}

}  // namespace
