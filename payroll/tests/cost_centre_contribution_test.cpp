// The contribution split by cost centre: who is admitted, the cost centres the novelties of
// the base grouping name, each one's base from its own movement lines and the table it
// uses, and the hand-over to the engine on the contribution base when none is named.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kCostCentreContributionTestEmployee = "E310";
constexpr const char* kCostCentreContributionTestPension =
    "1401";  // the employer's pension contribution

class CostCentreContributionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kCostCentreContributionTestEmployee, "Centros", "310");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        // 12 % kept as a hundred times the percentage; "PB" 10 %.
        ASSERT_TRUE(demo::put_tax_bracket({"PN", 0, 1e12, {1200, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"PB", 0, 1e12, {1000, 0, 0, 0}, {}}));
        variable("Agrup_Cpt_BA", "IBCC");
        variable("EssEpr", "AF");
        variable("EssSrv", "PE");
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        RUVAK::MOD.QESE.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kCostCentreContributionTestPension, name, value);
    }
    // The employee, the first fortnight of December 2026 and the concept as the loop leaves
    // them: enrolled in "PE" with "AF", the grouping "IBCC" of the salary "0001" at 100 %
    // and the overtime "0010" at 100 %, less the deduction "0090".
    void reset() {
        GLO.QMLQ.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.QCAD.free();
        qcad("0001", "+");
        qcad("0010", "+");
        qcad("0090", "-");
        qcad("0001", "+", 50, "OTRA");
        RUVAK::MOD.QESE.free();
        enrolment("AF", "PE");
        EMP.clear();
        EMP.EMPLEADO = kCostCentreContributionTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.CCOSTO = "200";
        testkit::set_december_fortnight(1, 8, 240);
        GLO.W_VAC = 0;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_P = 0;
        GLO.W_CCOSTO = "200";
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kCostCentreContributionTestPension;
        TBC.POL_PERIOD = "LQ67C";
        TBC.TABLA = "PN";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = 1750905;
        GLO.QCPR.free();
        O_CARGARCPR();
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    }
    static void qcad(const char* concept_code, const char* sign, double percent = 100,
                     const char* grouping = "IBCC") {
        GLO.QCAD.buffer = QcadEntry{};
        GLO.QCAD.buffer.AGRUPACION = grouping;
        GLO.QCAD.buffer.CONCEPTO = concept_code;
        GLO.QCAD.buffer.SIGNO = sign;
        GLO.QCAD.buffer.PORCENT = percent;
        GLO.QCAD.add();
    }
    static void enrolment(const char* entity, const char* service) {
        QeseEntry e{};
        e.EMP_SS = entity;
        e.SERVICIO = service;
        RUVAK::MOD.QESE.buffer = e;
        RUVAK::MOD.QESE.add();
    }
    // A novelty admitted by the run.
    static void novelty(const char* concept_code, const char* centre, const char* operation = "") {
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.TAB_N.buffer.CONCEPTO = concept_code;
        GLO.TAB_N.buffer.CCOSTO = centre;
        GLO.TAB_N.buffer.OPERACION = operation;
        GLO.TAB_N.add();
        GLO.N_NVN = static_cast<decltype(GLO.N_NVN)>(GLO.TAB_N.records());
    }
    // A line of the period already recorded for the employee.
    static void line(const char* concept_code, double value, const char* centre,
                     const char* state = "") {
        demo::MovementRow m;
        m.employee = kCostCentreContributionTestEmployee;
        m.concept_code = concept_code;
        m.value = value;
        m.cost_centre = centre;
        m.state = state;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    // The contribution recorded for a cost centre ("-1" when none).
    static double recorded(const char* centre) {
        const std::string v = testkit::query_value(
            std::string("SELECT VALOR FROM MLQ WHERE CONCEPTO = '") +
            kCostCentreContributionTestPension + "' AND CCOSTO = '" + centre + "'");
        return v.empty() ? -1 : std::stod(v);
    }
    static long lines() {
        return std::stol("0" + testkit::query_value(std::string("SELECT COUNT(*) FROM MLQ WHERE "
                                                                "CONCEPTO = '") +
                                                    kCostCentreContributionTestPension + "'"));
    }
    // Salary charged to 200 and overtime to 100, both named by novelties.
    void two_centres() {
        line("0001", 1'000'000, "200");
        line("0010", 500'000, "100");
        line("0090", 100'000, "200");
        novelty("0001", "200");
        novelty("0010", "100");
    }
};

// Each cost centre's base is its own lines of the grouping, signs and shares applied.
TEST_F(CostCentreContributionTest, TwoCostCentresWithTheirShares) {
    two_centres();
    line("0001", 300'000, "100", "1");  // pending and kept out of the base
    line("0010", 200'000, "100", "5");
    LQ67C();
    EXPECT_DOUBLE_EQ(recorded("200"), 108000);  // (1,000,000 - 100,000) x 12 %
    EXPECT_DOUBLE_EQ(recorded("100"), 60000);   // 500,000 x 12 %
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(TBC.TABLA.clip(), "PN");
}

// Who gets no line at all, one situation at a time.
TEST_F(CostCentreContributionTest, WhoIsNotComputed) {
    struct Case {
        const char* what;
        const char* name;
        const char* value;
        const char* entity;  // the enrolment's entity ("" none at all)
        long expected;
    };
    const Case cases[] = {
        {"admitted", "Debug", "", "AF", 2},
        {"switched off", "Npag", "S", "AF", 0},
        {"no service", "EssSrv", "", "AF", 0},
        {"no enrolment", "Debug", "", "", 0},
        {"another entity", "Debug", "", "XX", 0},
        {"another entity, any will do", "TpPlt", "U", "XX", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        variable(c.name, c.value);
        RUVAK::MOD.QESE.free();
        if (*c.entity) enrolment(c.entity, "PE");
        two_centres();
        LQ67C();
        EXPECT_EQ(lines(), c.expected);
        variable(c.name, c.name == std::string("EssSrv") ? "PE" : "");
    }
}

// A cost centre's own table holds for that cost centre only; a base not above zero gets
// no line; a zero divisor reads as a rate in percent.
TEST_F(CostCentreContributionTest, TheTableOfEachCostCentre) {
    ASSERT_TRUE(demo::put_concept_variable(
        {kCostCentreContributionTestPension, "CCOSTO", "200", "TABLASS", "PB"}))
        << rt::driver_message();
    variable("Vlr_2", "0");
    two_centres();
    line("0090", 600'000, "300");
    novelty("0090", "300");
    LQ67C();
    EXPECT_DOUBLE_EQ(recorded("200"), 90000);  // 900,000 x 10 %, computed first
    EXPECT_DOUBLE_EQ(recorded("100"), 60000);  // the concept's own table again
    EXPECT_DOUBLE_EQ(recorded("300"), -1);     // a negative base
    EXPECT_EQ(TBC.TABLA.clip(), "PN");
}

// Without a cost centre named by a novelty of the grouping the engine computes the concept,
// one line in the employee's own cost centre; a novelty with an operation names none.
TEST_F(CostCentreContributionTest, NoCostCentreGoesToTheEngine) {
    VSY.REL_SALIN = "INT";  // not an integral salary
    line("0001", 1'000'000, "200");
    novelty("0001", "200", "5");
    novelty("0050", "100");
    LQ67C();
    EXPECT_DOUBLE_EQ(recorded("200"), 120000);  // 1,000,000 x 12 %, by the engine
    EXPECT_DOUBLE_EQ(recorded("100"), -1);
    EXPECT_EQ(lines(), 1);
}

// Reported novelties of the concept are posted as reported.
TEST_F(CostCentreContributionTest, AReportedValue) {
    two_centres();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.TAB_N.buffer.CONCEPTO = kCostCentreContributionTestPension;
    GLO.TAB_N.buffer.VALOR = 77'000;
    GLO.TAB_N.add();
    GLO.TAB_N.sort(tabn_concept_less);
    GLO.N_NVN = static_cast<decltype(GLO.N_NVN)>(GLO.TAB_N.records());
    LQ67C();
    EXPECT_EQ(lines(), 1);
    EXPECT_DOUBLE_EQ(
        std::stod("0" + testkit::query_value(
                            std::string("SELECT SUM(VALOR) FROM MLQ WHERE CONCEPTO = '") +
                            kCostCentreContributionTestPension + "'")),
        77'000);
}

}  // namespace
