// The benefit share of an integral salary: on the base grouping's value, on the salary part
// alone, on the grouping's hours at the hourly salary or at the benefit part of one hour;
// the hours it is posted with; the employees it leaves out; a factor of 100 on the salary
// part.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kIntegralSalaryTestEmployee = "E100";
constexpr const char* kShare = "0150";   // the benefit share of the integral salary
constexpr const char* kSalary = "0001";  // the integral salary itself, in the base grouping

class IntegralSalaryTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kIntegralSalaryTestEmployee, "Integral", "150");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        run_kit::put_grouping_entry("BINT", kSalary);
        variable("Agrup_Cpt_AC", "BINT");
        variable("Pm1Ps2", "V");
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kShare, name, value, "No");
    }

    // The employee (integral salary, no factor of his own), the first fortnight of December
    // 2026 and the concept as the concept loop leaves them, with the integral salary's line
    // of the period already recorded: 7,000,000 for 120 hours.
    static void reset(double monthly_salary = 7000000) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        EMP.clear();
        EMP.EMPLEADO = kIntegralSalaryTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.REL_LABORAL = "INT";
        EMP.FACT_PREST = 0;
        testkit::set_december_fortnight(1, 8, 240);
        GLO.W_VAC = 0;
        GLO.W_T_DEV = 20'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.HORAS_BAS = 110;
        GLO.HORAS_DFS = 10;
        GLO.W_SALH_ACT = monthly_salary / 240;
        GLO.HSLFCT = 1;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kShare;
        TBC.POL_PERIOD = "LQ056";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.REL_SALIN = "INT";
        VSY.PORC_SAL_INT = 30;
        testkit::record_line(kSalary, 7000000, 120);
    }
    struct Line {
        bool found = false;
        double value = 0, hours = 0;
    };
    static Line recorded() {
        Line l;
        for (long i = 1; i <= GLO.QMLQ.records(); ++i) {
            GLO.QMLQ.get(i);
            if (GLO.QMLQ.buffer.CONCEPTO.clip() == kShare)
                l = {true, GLO.QMLQ.buffer.VALOR, GLO.QMLQ.buffer.HORAS};
        }
        return l;
    }
};

TEST_F(IntegralSalaryTest, TheShareOfTheBaseByKindOfBaseAndHours) {
    struct Case {
        const char* what;
        const char* tipcal;
        const char* pm1ps1;
        const char* pm1ps3;
        const char* tpfact;
        double own_factor;
        double monthly;
        double value, hours;
    };
    const Case cases[] = {
        // 7,000,000 x 30 %, with the basic and holiday hours.
        {"value", "", "", "", "", 0, 7000000, 2100000, 120},
        // The base is the salary part: 7,000,000 / 0.70 x 30 %.
        {"salary part", "", "I", "", "", 0, 7000000, 3000000, 120},
        // The employee's own 25 % wins over the system's 30 %.
        {"own factor", "", "", "B", "", 25, 7000000, 1750000, 110},
        // 120 hours at 29,166.67 an hour, 30 %; the basic hours times 30 %.
        {"hours", "H", "", "f", "", 0, 7000000, 1050000, 33},
        {"hours, all of them", "H", "", "T", "", 0, 7000000, 1050000, 36},
        {"hours of the grouping", "", "", "A", "", 0, 7000000, 2100000, 120},
        {"no hours", "", "", "X", "", 0, 7000000, 2100000, 0},
        // A monthly 13,000,000 with factor 30 divided ("D"): salary part 10,000,000, benefit
        // part 3,000,000 a month, 12,500 an hour, for the grouping's 120 hours.
        {"benefit part per hour, divided", "F", "", "", "D", 0, 13000000, 1500000, 120},
        // Taken off ("S" or blank): 13,000,000 x 30 % = 3,900,000 a month, 16,250 an hour.
        {"benefit part per hour", "F", "", "", "", 0, 13000000, 1950000, 120},
        // Any other kind leaves no salary part: the whole hourly salary.
        {"benefit part, other kind", "F", "", "", "Z", 0, 13000000, 6500000, 120},
    };
    for (const Case& c : cases) {
        variable("TipCal", c.tipcal);
        variable("Pm1Ps1", c.pm1ps1);
        variable("Pm1Ps3", c.pm1ps3);
        variable("TpFACT_PRES", c.tpfact);
        reset(c.monthly);
        EMP.FACT_PREST = c.own_factor;
        LQ056();
        const Line l = recorded();
        ASSERT_TRUE(l.found) << c.what;
        EXPECT_NEAR(l.value, c.value, 0.01) << c.what;
        EXPECT_NEAR(l.hours, c.hours, 1e-9) << c.what;
    }
}

TEST_F(IntegralSalaryTest, NothingForOtherEmployeesOrWithoutAFactorOrABase) {
    reset();
    EMP.REL_LABORAL = "ORD";  // another labour relation, even with "Pm1Ps2" "V"
    LQ056();
    EXPECT_FALSE(recorded().found);

    variable("Pm1Ps2", "v");  // "V" is exact
    reset();
    LQ056();
    EXPECT_FALSE(recorded().found);
    reset();
    EMP.FACT_PREST = 25;  // a factor of his own is enough
    LQ056();
    EXPECT_NEAR(recorded().value, 1750000, 0.01);

    variable("Pm1Ps2", "V");
    reset();
    GLO.QMLQ.free();  // the grouping has no value in the period
    LQ056();
    EXPECT_FALSE(recorded().found);
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
}

// A factor of 100 on the salary part leaves no salary part to divide by: nothing is posted,
// and the trace says why.
TEST_F(IntegralSalaryTest, AFactorOf100OnTheSalaryPartPostsNothing) {
    variable("Pm1Ps1", "I");
    reset();
    EMP.FACT_PREST = 100;
    LQ056();
    EXPECT_FALSE(recorded().found);
    const bool traced = trace_has("LQ056 división por cero");
    EXPECT_TRUE(traced);
}

}  // namespace
