// The vacation policy's frame: what it does before and after the records are selected and
// valued (its parameter, the reported novelties, the premium rule "F", the hours of the
// posted line and the restriction step on posting).
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/vacation/lq034.h"
#include "run_kit.h"

namespace {

class VacationPolicyTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
    }
    static long lines() { return GLO.QMLQ.records(); }
};

TEST_F(VacationPolicyTest, ReportedNoveltiesAreLeftInTheWorkValuesAndNothingIsPosted) {
    EXPECT_EQ(find_policy("LQ034"), &LQ034);
    TabNEntry n;
    n.CONCEPTO = TBC.CONCEPTO.str();
    n.VALOR = 80'000;
    n.HORAS = 14;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    LQ034();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 80'000);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 14);
    EXPECT_EQ(lines(), 0);
    // The policy registers its parameter of several leaves with its default.
    EXPECT_EQ(value_of("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Savo:VariasSal'"), "N");
}

// With "PagPrimPVac" "F" the premium goes with the record during which the days taken reach
// the limit ("TopeDiasPrim", 7 when not above 0).
TEST_F(VacationPolicyTest, ThePremiumGoesWithTheRecordThatReachesTheLimit) {
    struct Case {
        double taken, days, limit;
        const char* state;
        std::uint8_t premium;
    } cases[] = {
        {5, 4, 7, "1", 1}, {7, 4, 7, "1", 0}, {5, 4, 7, "3", 0},   {5, 4, 7, "", 0},
        {5, 4, 0, "1", 1}, {2, 4, 0, "1", 0}, {10, 5, 15, "2", 1},
    };
    for (const Case& c : cases) {
        vacation_pay::Lq034 p;
        p.TBC.PAGPRIMPVAC = "f";
        p.TBC.TOPEDIASPRIM = c.limit;
        p.QVAC.buffer.DIAS_T = c.taken;
        p.QVAC.buffer.DIAS_VAC = c.days;
        p.QVAC.buffer.ESTADO = c.state;
        p.QVAC.buffer.WPPRIMAV = 3;
        p.premium_rule();
        EXPECT_EQ(p.QVAC.buffer.WPPRIMAV, c.premium)
            << c.taken << " " << c.days << " " << c.limit << " " << c.state;
    }
    vacation_pay::Lq034 other;  // any other rule leaves the flag as the selection set it
    other.QVAC.buffer.WPPRIMAV = 3;
    other.premium_rule();
    EXPECT_EQ(other.QVAC.buffer.WPPRIMAV, 3);
}

// "GrbHrs": "N" no hours, "P" the hours to pay when "DiasPagar" is set, else the entry's.
TEST_F(VacationPolicyTest, AnEntryIsPostedWithTheHoursGrbHrsAsks) {
    struct Case {
        const char* grbhrs;
        double days_to_pay, hours;
    } cases[] = {{"", 0, 42}, {"n", 15, 0}, {"P", 15, 21}, {"P", 0, 0}};
    for (const Case& c : cases) {
        GLO.QMLQ.free();
        vacation_pay::Lq034 p;
        p.TBC.GRBHRS = c.grbhrs;
        p.TBC.DIASPAGAR = c.days_to_pay;
        p.LOC_W_HRS_LIQ = 42;
        p.W_HORAS_PAGAR = 21;
        GLO.W_VLR_LIQ = 600'000;
        GLO.MLQSALPRO = 2'800'000;
        p.GRABA_MVTLIQ();
        ASSERT_EQ(lines(), 1) << c.grbhrs;
        EXPECT_DOUBLE_EQ(GLO.QMLQ.entries()[0].HORAS, c.hours) << c.grbhrs;
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, 2'800'000);
    }
    // Nothing above 0, nothing posted.
    GLO.QMLQ.free();
    vacation_pay::Lq034 p;
    GLO.W_VLR_LIQ = 0;
    p.GRABA_MVTLIQ();
    EXPECT_EQ(lines(), 0);
}

TEST_F(VacationPolicyTest, ALineTheRestrictionStepRejectsIsNotPosted) {
    TBC.POL_RESTRIC = "RTNNN";
    GLO.W_VAC = 1;  // the whole period on vacation: not paid by this policy
    vacation_pay::Lq034 p;
    GLO.W_VLR_LIQ = 600'000;
    p.GRABA_MVTLIQ();
    EXPECT_EQ(lines(), 0);
    GLO.W_VAC = 2;  // leaving inside the period: paid as computed
    GLO.W_VLR_LIQ = 600'000;
    p.GRABA_MVTLIQ();
    EXPECT_EQ(lines(), 1);
}

}  // namespace
