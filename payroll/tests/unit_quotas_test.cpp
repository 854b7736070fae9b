// The quotas on a daily base in units of measure and update: the salary or the bags of pay
// make the daily base with the seniority table's integration factor, and the three
// branches are charged at their rates, the in-kind quota only above the units threshold.
#include <gtest/gtest.h>

#include <string>

#include "common/caches.h"
#include "data/context/average.h"
#include "data/context/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/seniority.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kUnitQuotasTestEmployee = "E400";
constexpr const char* kUnitQuotasTestConcept = "3010";

class UnitQuotasTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kUnitQuotasTestEmployee, "Cuotas", "400");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", 100)) << rt::driver_message();
        // Any seniority: an integration factor of 1 (a second table: 1.05).
        ASSERT_TRUE(demo::put_seniority_bracket({"IN", 0, 99, 1}));
        ASSERT_TRUE(demo::put_seniority_bracket({"IX", 0, 99, 1.05}));
        run_kit::put_grouping_entry("BOLA", "0001");
        run_kit::put_grouping_entry("BOLB", "0002");
        run_kit::put_grouping_entry("BOLC", "0003");
        run_kit::put_grouping_entry("PAGO", kUnitQuotasTestConcept);
        variable("TablaAntg", "IN");
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.CLASE_ANTG = "";
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kUnitQuotasTestConcept, name, value);
    }

    // A fortnight of December 2026 with 15 days of the payroll type, a month of 240 hours
    // at 8 a day (30 days) and an hourly salary of 1,000: 240,000 a month.
    void reset(int fortnight = 1) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        EMP.clear();
        EMP.EMPLEADO = kUnitQuotasTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight(fortnight, 8, 240);
        GLO.W_VAC = 0;
        GLO.W_SALH_ACT = 1'000;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.CLASE_ANTG = "";
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kUnitQuotasTestConcept;
        TBC.POL_PERIOD = "LQ67M";
        TBC.REDONDEO = "";
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    static void line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    static double recorded() { return testkit::recorded_value(kUnitQuotasTestConcept); }
};

TEST_F(UnitQuotasTest, TheBranchesOnTheMonthsSalary) {
    // A daily base of 8,000 for 15 days; 3 units of 100 make the in-kind threshold 300.
    // In kind 7,700 x 15 x 0.4 % = 462, medical 450, cash 300, disability 750, old age 1,350.
    struct Case {
        const char* what;
        const char* variable;
        const char* value;
        const char* year;
        double expected;
    };
    const Case cases[] = {
        {"the worker's shares by default", "", "", "2026", 3'312},
        {"old age at 2 %", "PorcentCesanVej", "2000", "2026", 3'312 - 1'350 + 2'400},
        {"old age at 0 takes the default", "PorcentCesanVej", "0", "2026", 3'312},
        // 100 units: a threshold of 10,000 above the base of 8,000; the in-kind quota is 0,
        // never negative.
        {"base below the units threshold", "NroUMAS", "100", "2026", 3'312 - 462},
        // A daily base of 8,400: 486 + 472.50 + 315 + 787.50 + 1,417.50.
        {"integration factor of 1.05", "TablaAntg", "IX", "2026", 3'478.5},
        // No unit value for the year: only disability and old age.
        {"no unit value", "", "", "2027", 750 + 1'350},
    };
    for (const Case& c : cases) {
        if (*c.variable != 0) variable(c.variable, c.value);
        reset();
        GLO.ANO = c.year;
        LQ67M();
        EXPECT_DOUBLE_EQ(recorded(), rt::round_to(c.expected, 1)) << c.what;
        if (std::string(c.year) != "2026") {
            EXPECT_TRUE(trace_has("   Tabla ESSO ValorUVT No encontrado , para el AÑO 2027"));
        }
        if (*c.variable != 0)
            variable(c.variable, std::string(c.variable) == "TablaAntg" ? "IN" : "");
    }
}

TEST_F(UnitQuotasTest, TheBagsCountBAndCOnlyFromAShareOfA) {
    // Bag A 100,000; B below its 10 % does not count, C above it does: 120,000 a month, a
    // daily base of 4,000: 222 + 225 + 150 + 375 + 675.
    variable("Tipo_Calc", "b");
    variable("Agrup_BolsaA", "BOLA");
    variable("Agrup_BolsaB", "BOLB");
    variable("Agrup_BolsaC", "BOLC");
    variable("Agrup_ValorPag", "PAGO");
    reset();
    line("0001", 100'000);
    line("0002", 9'999.99);
    line("0003", 20'000);
    LQ67M();
    EXPECT_DOUBLE_EQ(recorded(), 1'647);

    // The month's second fortnight adds the first's bags and takes off what it paid.
    run_kit::put_accumulation(kUnitQuotasTestEmployee, "0001", "12", "1", 50'000);
    run_kit::put_accumulation(kUnitQuotasTestEmployee, kUnitQuotasTestConcept, "12", "1", 800);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    line("0001", 50'000);
    line("0003", 20'000);
    LQ67M();
    EXPECT_DOUBLE_EQ(recorded(), 1'647 - 800);

    // No bag at all: not computed, and said whatever "Debug" says.
    reset();
    LQ67M();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(
        trace_has("No Liquidado por VALOR DE LA BOLSA DE COTIZACION MENOR QUE CERO "
                  "VlrBolsaCotizacion$ 0"));
}

TEST_F(UnitQuotasTest, WithoutASeniorityTableNothingIsComputed) {
    variable("TablaAntg", "");
    reset();
    LQ67M();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(
        trace_has("No Liquidado por VALOR FactorIntegracion$ MENOR QUE CERO FactorIntegracion$ 0"));

    // The period condition, only when asked (condition 3 is blank).
    variable("TablaAntg", "IN");
    variable("N_Con_Per", "3");
    reset();
    LQ67M();
    EXPECT_GT(recorded(), 0);
    variable("ManejConPer", "s");
    reset();
    LQ67M();
    EXPECT_EQ(recorded(), -1);
}

}  // namespace
