// The restriction step and its fixed policies: what part of a concept's value is paid when
// the employee leaves for vacation inside the period, spends the whole period on vacation or
// returns inside it; the step's switches, its walk over several vacation ranges, its hourly
// path, and the value routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kRestrictionTestEmployee = "E200";
constexpr const char* kRestrictionTestConcept = "0040";
constexpr double kRestrictionTestValue = 1'500'000;  // the period value: 100,000 a day of 7 hours

rt::Date dec_restriction_test(long day) {
    return make_date(12, day, 2026);
}

class RestrictionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kRestrictionTestEmployee, "Restricción", "200");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        // The n-times policies pay twice a vacation that goes more than 5 days past the end.
        variable("RT:N_Dias", "5");
        variable("RT:N_Veces", "2");
        EMP.clear();
        EMP.EMPLEADO = kRestrictionTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.F_INICIAL = dec_restriction_test(1);
        GLO.F_FINAL = dec_restriction_test(15);
        GLO.BAS_PEN_V = "";
        GLO.GLOQVAC.free();
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.WSUMAJU = 0;
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.DIAS_P = 15;
        TNM.HORS_POR_MES = 210;
        NOM.clear();
        VSY.clear();
        RUVAK::MOD.N_RCALL = 0;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kRestrictionTestConcept;
        TBC.POL_PERIOD = "LQ026";
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.GLOQVAC.free();
        GLO.QMLQ.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kRestrictionTestConcept, name, value);
    }
    // The step as a policy's posting calls it; the value to record, or -1 when the concept
    // is not recorded.
    static double restricted(const std::string& code, std::uint8_t state, rt::Date leave,
                             rt::Date back) {
        TBC.POL_RESTRIC = code;
        GLO.W_VAC = state;
        GLO.F_SAL_R = leave;
        GLO.F_REG_R = back;
        GLO.W_VLR_LIQ = kRestrictionTestValue;
        GLO.W_VLR_PRO = 0;
        GLO.W_HRS = 0;
        GLO.STRING = "1";
        RCALL();
        EXPECT_EQ(RUVAK::MOD.QRCALL.records(), 0) << code;
        return GLO.STRING.str() == "1" ? GLO.W_VLR_LIQ : -1;
    }
};

// Leaving on Monday 14 December and back on Tuesday 22; on vacation from 20 November to 20
// December; back on 5 December (first half of the fortnight) and on 12 December (second
// half). -1: nothing is recorded.
TEST_F(RestrictionTest, EachFixedPolicyOnLeavingForAWholePeriodAndOnReturn) {
    struct Case {
        const char* code;
        double leaving, whole_period, back_early, back_late;
    };
    const double N = -1;
    const double V = kRestrictionTestValue;
    const double D = 2'300'000;   // 8 vacation days (56 h of 105) paid with the period
    const double T = 2'100'000;   // the 6 vacation days after the period end added
    const double X2 = 3'000'000;  // paid twice: 7 days past the end exceed 5
    const double P11 = 1'100'000, P4 = 400'000;  // the days from the return to the end
    const std::vector<Case> cases = {
        {"RTDNC", D, N, V, V},     {"RTDNN", D, N, N, N},  {"RTDNP", D, N, P11, P4},
        {"RTDSC", D, V, V, V},     {"RTDSN", D, V, N, N},  {"RTDSP", D, V, P11, P4},
        {"RTNNC", V, N, V, V},     {"RTNNN", V, N, N, N},  {"RTNNP", V, N, P11, P4},
        {"RTNSC", V, V, V, V},     {"RTNSN", V, V, N, N},  {"RTNSP", V, V, P11, P4},
        {"RTPNC", V, N, V, N},     {"RTPNN", V, N, V, N},  {"RTPNP", V, N, V, N},
        {"RTPSC", V, V, V, N},     {"RTPSN", V, N, V, N},  {"RTPSP", V, V, V, N},
        {"RTTNP", T, N, P11, P4},  {"RTVNC", X2, N, N, N}, {"RTVNN", V, N, V, N},
        {"RTVNP", X2, N, P11, P4}, {"RTVSC", X2, V, V, V}, {"RTVSN", X2, V, N, N},
        {"RTVSP", X2, V, P11, P4},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(restricted(c.code, 2, dec_restriction_test(14), dec_restriction_test(22)),
                         c.leaving)
            << c.code;
        EXPECT_DOUBLE_EQ(restricted(c.code, 1, make_date(11, 20, 2026), dec_restriction_test(21)),
                         c.whole_period)
            << c.code;
        EXPECT_DOUBLE_EQ(restricted(c.code, 3, make_date(11, 20, 2026), dec_restriction_test(5)),
                         c.back_early)
            << c.code;
        EXPECT_DOUBLE_EQ(restricted(c.code, 3, make_date(11, 20, 2026), dec_restriction_test(12)),
                         c.back_late)
            << c.code;
        // Leaving and returning inside the period, or a vacation paid here that ended before:
        // the value as computed.
        EXPECT_DOUBLE_EQ(restricted(c.code, 5, dec_restriction_test(3), dec_restriction_test(9)), V)
            << c.code;
        EXPECT_DOUBLE_EQ(restricted(c.code, 7, make_date(11, 20, 2026), dec_restriction_test(1)), V)
            << c.code;
    }
}

// State 4 (a vacation started inside the period under the class's pending base) is paid by
// the policies that pay a whole period, and by the others only with the yearly switch "E".
TEST_F(RestrictionTest, AVacationStartedUnderThePendingBaseFollowsTheYearlySwitch) {
    EXPECT_DOUBLE_EQ(restricted("RTDNC", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     -1);
    EXPECT_DOUBLE_EQ(restricted("RTPSN", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     kRestrictionTestValue);
    EXPECT_DOUBLE_EQ(restricted("RTTNP", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     -1);
    VSY.S_SYS_12 = "E";
    EXPECT_DOUBLE_EQ(restricted("RTDNC", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     kRestrictionTestValue);
    // The pending-base rule: a leave in the first half of the period is still not paid.
    GLO.BAS_PEN_V = "S";
    EXPECT_DOUBLE_EQ(restricted("RTVNN", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     kRestrictionTestValue);  // 9/15 rounds to 1
    EXPECT_DOUBLE_EQ(restricted("RTVNN", 4, dec_restriction_test(5), dec_restriction_test(30)),
                     -1);  // 4/15 rounds to 0
    variable("PagaSemaCaja", "s");
    EXPECT_DOUBLE_EQ(restricted("RTTNP", 4, dec_restriction_test(10), dec_restriction_test(30)),
                     kRestrictionTestValue);
}

// Whole periods in advance: the days after the period end up to the return, in periods of
// 15 days rounded; with the pending base the range is moved to the calendar's periods, and a
// return after the last period of the calendar keeps the bounds of the leave's period.
TEST_F(RestrictionTest, WholePeriodsAreAdvancedUpToTheReturn) {
    const rt::Date january_6 = make_date(1, 6, 2027);
    EXPECT_DOUBLE_EQ(restricted("RTPSC", 2, dec_restriction_test(14), january_6),
                     2 * kRestrictionTestValue);  // 21 / 15 -> 1
    EXPECT_DOUBLE_EQ(restricted("RTPSC", 2, dec_restriction_test(14), dec_restriction_test(24)),
                     2 * kRestrictionTestValue);  // 8 / 15 -> 1
    EXPECT_DOUBLE_EQ(restricted("RTPSC", 2, dec_restriction_test(14), dec_restriction_test(23)),
                     kRestrictionTestValue);  // 7 / 15 -> 0
    GLO.BAS_PEN_V = "S";
    EXPECT_DOUBLE_EQ(restricted("RTPSC", 2, dec_restriction_test(14), dec_restriction_test(27)),
                     2 * kRestrictionTestValue);  // to 31 December
    EXPECT_DOUBLE_EQ(restricted("RTPSC", 2, dec_restriction_test(14), january_6),
                     kRestrictionTestValue);
    // RTPSN moves the dates only for a leave after the period end.
    EXPECT_DOUBLE_EQ(restricted("RTPSN", 2, dec_restriction_test(14), january_6),
                     2 * kRestrictionTestValue);
}

TEST_F(RestrictionTest, TheNTimesRuleNeedsMoreDaysThanItsLimitAndATimesValue) {
    EXPECT_DOUBLE_EQ(restricted("RTVSC", 2, dec_restriction_test(14), dec_restriction_test(21)),
                     2 * kRestrictionTestValue);  // 6 days past
    EXPECT_DOUBLE_EQ(restricted("RTVSC", 2, dec_restriction_test(14), dec_restriction_test(20)),
                     kRestrictionTestValue);  // 5 days past
    variable("RT:N_Veces", "0");
    EXPECT_DOUBLE_EQ(restricted("RTVSC", 2, dec_restriction_test(14), dec_restriction_test(21)),
                     -1);
}

TEST_F(RestrictionTest, TheCodeIsComparedUpperCasedAndAnUnknownCodeRecordsNothing) {
    EXPECT_DOUBLE_EQ(restricted("rtdnc", 2, dec_restriction_test(14), dec_restriction_test(22)),
                     2'300'000);
    EXPECT_DOUBLE_EQ(restricted("RTXXX", 2, dec_restriction_test(14), dec_restriction_test(22)),
                     -1);
    EXPECT_TRUE(
        trace_has("Politica de Restricción RTXXX No encontrada  Liquidacion Concepto 0040"));
}

TEST_F(RestrictionTest, AVacationPaidThroughTheBasicSalaryLeavesEveryRestrictedConceptUnpaid) {
    RUVAK::MOD.N_RCALL = 1;
    EXPECT_DOUBLE_EQ(restricted("RTNSC", 3, dec_restriction_test(1), dec_restriction_test(5)), -1);
}

TEST_F(RestrictionTest, ReportedNoveltiesAreRecordedAsThePolicyValuedThem) {
    variable("Rt:RsptNRep", "s");
    EXPECT_DOUBLE_EQ(restricted("RTNNN", 3, dec_restriction_test(1), dec_restriction_test(5)),
                     -1);  // no novelty: restricted
    TabNEntry n;
    n.CONCEPTO = kRestrictionTestConcept;
    n.VALOR = 50'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    EXPECT_DOUBLE_EQ(restricted("RTNNN", 3, dec_restriction_test(1), dec_restriction_test(5)),
                     kRestrictionTestValue);
}

// Two ranges: a return on the 3rd and a leave on the 14th. The policy runs once per range,
// the second call from the value the first left, and the step records the sum.
TEST_F(RestrictionTest, SeveralRangesAreRestrictedOneByOneAndTheirValuesAdded) {
    GloqvacEntry first;
    first.F_SAL_R = make_date(11, 20, 2026);
    first.F_REG_R = dec_restriction_test(3);
    first.W_VAC = 3;
    GloqvacEntry second;
    second.F_SAL_R = dec_restriction_test(14);
    second.F_REG_R = dec_restriction_test(22);
    second.W_VAC = 2;
    GLO.GLOQVAC.buffer = first;
    GLO.GLOQVAC.add();
    GLO.GLOQVAC.buffer = second;
    GLO.GLOQVAC.add();
    EXPECT_DOUBLE_EQ(restricted("RTDSC", 9, dec_restriction_test(1), dec_restriction_test(22)),
                     kRestrictionTestValue + 2'300'000);
    EXPECT_EQ(GLO.W_VAC, 9);
    EXPECT_EQ(RUVAK::MOD.REGQVAC, 2);
    EXPECT_EQ(GLO.F_SAL_R, dec_restriction_test(14));
    EXPECT_EQ(GLO.F_REG_R, dec_restriction_test(22));
}

// With several ranges the compensation variant pays only in the last range's call, and one
// more period when more than half a period of vacation days lies after the period end.
TEST_F(RestrictionTest, TheCompensationVariantPaysOnTheLastRange) {
    GloqvacEntry first;
    first.F_SAL_R = dec_restriction_test(2);
    first.F_REG_R = dec_restriction_test(4);
    first.W_VAC = 2;
    GloqvacEntry second;
    second.F_SAL_R = dec_restriction_test(14);
    second.F_REG_R = make_date(1, 4, 2027);
    second.W_VAC = 2;
    for (long i = 0; i < 30; ++i) {
        first.FECHAS[static_cast<std::size_t>(i)].FECHA = dec_restriction_test(1) + i;
        first.FECHAS[static_cast<std::size_t>(i)].VACACIONES = i >= 13 ? "V" : "";
    }
    GLO.GLOQVAC.buffer = first;
    GLO.GLOQVAC.add();
    GLO.GLOQVAC.buffer = second;
    GLO.GLOQVAC.add();
    // Vacation days 16 to 30 December: 15 of 15 after the end, so one period more.
    EXPECT_DOUBLE_EQ(restricted("RTPNN", 9, dec_restriction_test(2), make_date(1, 4, 2027)),
                     2 * kRestrictionTestValue);
    // The days counted are blanked in the step's copy of the vector.
    EXPECT_FALSE(RUVAK::MOD.VECTORFECHA[20].FECHA);
    EXPECT_TRUE(RUVAK::MOD.VECTORFECHA[2].FECHA);
}

// The hourly path: the value in proportion to the hours a grouping accumulates in the
// period, whatever the vacation state; no hours, or a payroll type without hours in a
// period, records nothing.
TEST_F(RestrictionTest, TheHourlyPathPaysTheGroupingsHours) {
    run_kit::put_grouping_entry("HVAC", "0001");
    variable("Rt:Agrup_Cpt_BH", "HVAC");
    EXPECT_DOUBLE_EQ(restricted("RTNSC", 2, dec_restriction_test(14), dec_restriction_test(22)),
                     -1);
    testkit::record_line("0001", 900'000, 63);
    EXPECT_DOUBLE_EQ(restricted("RTNNN", 1, make_date(11, 20, 2026), dec_restriction_test(21)),
                     900'000);
    TNM.DIAS_P = 0;
    EXPECT_DOUBLE_EQ(restricted("RTNSC", 2, dec_restriction_test(14), dec_restriction_test(22)),
                     -1);
    EXPECT_TRUE(trace_has("RCALL divisor 0: no pagado EMPLEADO E200 Concepto 0040"));
}

TEST_F(RestrictionTest, TheValueRoutines) {
    GLO.W_VLR_LIQ = kRestrictionTestValue;
    GLO.W_VLR = 7;
    GLO.W_VLR_PRO = 8;
    GLO.W_HRS = 0;
    VLR_NETO();  // no hours: nothing changes
    EXPECT_DOUBLE_EQ(GLO.W_VLR, 7);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 8);
    GLO.W_HRS = 10;
    VLR_NETO();
    EXPECT_NEAR(GLO.W_VLR, 142'857.142857, 1e-5);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 142'857);
    // A payroll type without hours per day: the hours are not paid, and the trace says so.
    TNM.HRS_DIA = 0;
    VLR_NETO();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 0);
    EXPECT_TRUE(trace_has("VLR_NETO divisor 0: no pagado EMPLEADO E200 Concepto 0040"));
    TNM.HRS_DIA = 7;
    // A vacation of 23 days (longer than the period) leaving inside it: its days replace the
    // period value.
    GLO.W_VLR_LIQ = kRestrictionTestValue;
    GLO.F_SAL_R = dec_restriction_test(10);
    GLO.F_REG_R = dec_restriction_test(33);
    PROPORC();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 2'300'000);
    // A vacation ending inside the period: unchanged.
    GLO.W_VLR_LIQ = kRestrictionTestValue;
    GLO.F_SAL_R = dec_restriction_test(3);
    GLO.F_REG_R = dec_restriction_test(10);
    PROPORC();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, kRestrictionTestValue);
    // The total after the period with the return on the day after the end: nothing added.
    GLO.F_SAL_R = dec_restriction_test(10);
    GLO.F_REG_R = dec_restriction_test(16);
    TOTAL();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, kRestrictionTestValue);
}

}  // namespace
