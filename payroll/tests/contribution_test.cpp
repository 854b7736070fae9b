// The contributions by table: the base of the period and of the month, the integral-salary
// share, the cap, the refund of what earlier periods took too much, and the rounding and
// floor of the table in minimum wages.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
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

constexpr const char* kContributionTestEmployee = "E100";
constexpr const char* kHealth = "3001";               // the employee's health contribution
constexpr const char* kRefund = "3099";               // the refund of a contribution taken too high
constexpr double kContributionTestMinimum = 1750905;  // the 2026 minimum wage

class ContributionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kContributionTestEmployee, "Aportes", "100");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        ASSERT_TRUE(demo::put_grouping_member(kContributionTestEmployee, "SS", "S"))
            << rt::driver_message();
        grouping("IBC", "0001");
        grouping("DSAL", kHealth);
        // The rate table in pesos, and one in minimum wages; the rate is kept as a hundred
        // times the percentage (the concept's divisor is 100 unless it says otherwise).
        ASSERT_TRUE(demo::put_tax_bracket({"SA", 0, 1e12, {400, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"SM", 0, 1e6, {400, 0, 0, 0}, {}}));
        variable("Agrup_Cpt_BA", "IBC");
        variable("Agrup_Cpt_AC", "DSAL");
        variable("Vlr_1", "30");
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        testkit::DbTest::TearDown();
    }

    static void grouping(const char* code, const char* concept_code) {
        run_kit::put_grouping_entry(code, concept_code);
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kHealth, name, value);
    }

    // The employee, the period (first or second fortnight of December 2026) and the concept
    // as the concept loop leaves them.
    void reset(int fortnight = 1, const char* table = "SA") {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        EMP.clear();
        EMP.EMPLEADO = kContributionTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight(fortnight, 7.333333, 220);
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kHealth;
        TBC.POL_PERIOD = "LQ067";
        TBC.AGRUP_TRAB = "SS";
        TBC.DATO = "S";
        TBC.TABLA = table;
        TBC.REDONDEO = "T";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = kContributionTestMinimum;
        VSY.REL_SALIN = "INT";
        // The month's earlier periods are found in the run's period cache.
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    long count(const std::string& sql) { return std::stol("0" + testkit::query_value(sql)); }
    // A line of the period already recorded for the employee (the base the policy reads).
    static void line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    // What the month's first fortnight accumulated, for the second period.
    void first_fortnight(const char* concept_code, double value) {
        ASSERT_TRUE(testkit::put_first_fortnight(kContributionTestEmployee, concept_code, value));
        // The month's earlier periods count once they are closed.
        ASSERT_TRUE(testkit::close_first_fortnight());
    }
    // The value of the last line recorded under a concept; -1 when none was.
    static double recorded(const char* concept_code) {
        return testkit::recorded_value(concept_code);
    }
};

TEST_F(ContributionTest, TableRateOnThePeriodBase) {
    line("0001", kContributionTestMinimum / 2);
    LQ067();
    EXPECT_DOUBLE_EQ(recorded(kHealth), 35018.1);  // 875,452.50 x 4 %
}

TEST_F(ContributionTest, NoAffiliationNoContribution) {
    reset();
    TBC.DATO = "N";  // the employee's grouping row carries another datum
    line("0001", kContributionTestMinimum / 2);
    LQ067();
    EXPECT_DOUBLE_EQ(recorded(kHealth), -1);
    reset();
    TBC.AGRUP_TRAB = "OTRO";  // no row at all
    line("0001", kContributionTestMinimum / 2);
    LQ067();
    EXPECT_DOUBLE_EQ(recorded(kHealth), -1);
}

TEST_F(ContributionTest, SecondFortnightSettlesTheMonth) {
    // The first fortnight took 30,000 on 875,452.50; the second earns 1,000,000: the
    // month's base is 1,875,452.50, its 4 % is 75,018.10, less what was taken.
    first_fortnight("0001", kContributionTestMinimum / 2);
    first_fortnight(kHealth, 30000);
    reset(2);
    line("0001", 1'000'000);
    LQ067();
    EXPECT_NEAR(recorded(kHealth), 45018.1, 0.005);
}

TEST_F(ContributionTest, ARefundGoesToItsOwnConceptOrToAMessage) {
    // The first fortnight took more than the whole month owes.
    first_fortnight("0001", 2'000'000);
    first_fortnight(kHealth, 100'000);
    reset(2);
    line("0001", 100'000);
    LQ067();  // no refund concept: a run message, nothing recorded
    EXPECT_DOUBLE_EQ(recorded(kHealth), -1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM MGL WHERE MENSAJE LIKE 'Devolucion Seguridad Social-16000%'"),
        1);

    variable("Campo_2", kRefund);
    reset(2);
    line("0001", 100'000);
    LQ067();  // 4 % of 2,100,000 is 84,000: 16,000 comes back as an earning
    EXPECT_DOUBLE_EQ(recorded(kRefund), 16000);
    EXPECT_EQ(TBC.TIPO.str(), "1");
}

TEST_F(ContributionTest, IntegralSalaryAndTheCap) {
    reset();
    EMP.REL_LABORAL = "INT";
    line("0001", 12'500'000);
    LQ067();  // 70 % of 12,500,000 is 8,750,000; 4 % of it
    EXPECT_NEAR(recorded(kHealth), 350000, 0.005);

    // A cap of 25 minimum wages a month, as an amount in system variable 1, prorated to
    // the fortnight's days and hours: 43,772,625 x (15 x 7.333333 / 220).
    variable("n_var_sys", "1");
    reset();
    VSY.VAR_SYS_01 = 43'772'625;
    line("0001", 30'000'000);
    LQ067();
    const double cap = 15 * 7.333333 * (43'772'625.0 / 220);
    EXPECT_NEAR(recorded(kHealth), cap * 0.04, 0.01);
}

TEST_F(ContributionTest, BandsInMinimumWagesRoundToWholePesos) {
    // LQ081: the band is found on the base in minimum wages; the value is rounded to
    // units: 4 % of 875,460 is 35,018.40, recorded as 35,018.
    variable("Agrup_Cpt_BA", "IBC");
    reset(1, "SM");
    TBC.POL_PERIOD = "LQ081";
    line("0001", 875'460);
    LQ081();
    EXPECT_DOUBLE_EQ(recorded(kHealth), 35018);

    // A base of half a minimum wage under the floor "M": the search base is one minimum
    // wage, the liquidation base the minimum prorated to the month's hours so far.
    variable("Pm1Ps2", "M");
    reset(1, "SM");
    TBC.POL_PERIOD = "LQ081";
    line("0001", 400'000);
    LQ081();
    const double floor_base = static_cast<double>(
        static_cast<long long>(kContributionTestMinimum / 220 *
                               static_cast<double>(static_cast<long long>(15 * 7.333333))));
    EXPECT_DOUBLE_EQ(recorded(kHealth), rt::round_to(floor_base * 0.04, 1));
}

TEST_F(ContributionTest, HoursGroupingRequiredForHoursMode) {
    variable("Pm1Ps4", "H");
    reset(1, "SM");
    line("0001", 875'460);
    LQ081();
    EXPECT_DOUBLE_EQ(recorded(kHealth), -1);
    EXPECT_TRUE(trace_has("Se requiere agrupacion de horas en BLH"));
}

}  // namespace
