// The contribution at the rate of the month's projected base: the days still to come at the
// hourly salary choose the rate, the base without them is charged, capped by a system
// variable and net of the month's earlier charges; a devolution goes to another concept or
// to a run message.
#include <gtest/gtest.h>

#include <string>

#include "common/caches.h"
#include "data/context/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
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

using rt::make_date;

constexpr const char* kMonthProjectionContributionTestConcept = "3005";  // the contribution
constexpr const char* kMonthProjectionContributionTestRefund = "3095";   // where a devolution goes

class MonthProjectionTest : public testkit::DbTest {
  protected:
    std::string employee = "E200";

    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        run_kit::put_grouping_entry("BASV", "0001");
        run_kit::put_grouping_entry("BASH", "0001");
        run_kit::put_grouping_entry("CARG", kMonthProjectionContributionTestConcept);
        // 4 % up to a projected month of 3,000,000, 5 % above it (rates in hundredths).
        ASSERT_TRUE(demo::put_tax_bracket({"PM", 0, 3'000'000, {400, 0, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"PM", 3'000'000.01, 1e12, {500, 0, 0, 0}, {}}));
        variable("AgrupBasV", "BASV");
        variable("AgrupBasH", "BASH");
        variable("Agrup_Cpt_AC", "CARG");
        variable("IndVac", "N");
        make_employee(employee);
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.GLOQVAC.free();
        testkit::DbTest::TearDown();
    }
    void make_employee(const std::string& code, const char* document = "200") {
        employee = code;
        run_kit::put_test_employee(code.c_str(), "Proyectado", document);
        ASSERT_TRUE(demo::put_grouping_member(code, "SS", "S")) << rt::driver_message();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kMonthProjectionContributionTestConcept, name, value);
    }

    // The first or second fortnight of December 2026, an hourly salary of 10,000 and 8
    // hours a day, as the concept loop leaves them.
    void reset(int fortnight = 1, double hourly = 10'000) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        EMP.clear();
        EMP.EMPLEADO = employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight(fortnight, 8, 240);
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_SALH_ACT = hourly;
        GLO.W_T_DEV = 10'000'000;  // earnings enough for any deduction
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kMonthProjectionContributionTestConcept;
        TBC.POL_PERIOD = "LQ67T";
        TBC.AGRUP_TRAB = "SS";
        TBC.DATO = "S";
        TBC.TABLA = "PM";
        TBC.REDONDEO = "";
        NOM.clear();
        VSY.clear();
        VSY.ANO = "2026";
        VSY.REL_SALIN = "INT";
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    // The period's basic line: its value and hours.
    static void line(double value, double hours) { testkit::record_line("0001", value, hours); }
    // What the month's closed first fortnight accumulated.
    void first_fortnight(const char* concept_code, double value, double hours = 0) {
        run_kit::put_accumulation(employee.c_str(), concept_code, "12", "1", value, hours);
        ASSERT_TRUE(testkit::close_first_fortnight());
    }
    static double recorded(const char* concept_code) {
        return testkit::recorded_value(concept_code);
    }
    long count(const std::string& sql) { return std::stol("0" + testkit::query_value(sql)); }
};

TEST_F(MonthProjectionTest, TheProjectedMonthChoosesTheRateOfTheUnprojectedBase) {
    struct Case {
        const char* what;
        double base, hours;
        rt::Date seniority;
        const char* days_of_month;
        double expected;
    };
    // 15 days worked of 31: 16 days to come at 80,000 a day make 1,280,000 more.
    const Case cases[] = {
        {"projected above the band", 2'000'000, 120, {}, "", 100'000},  // 3,280,000: 5 %
        {"projected within the band", 1'500'000, 120, {}, "", 60'000},  // 2,780,000: 4 %
        // Hired on the 11th: 21 days in the month, 6 to come (480,000).
        {"hired in the month", 2'000'000, 120, make_date(12, 11, 2026), "", 80'000},
        // A month of 40 days fixed on the concept: 25 days to come (2,000,000).
        {"days of the month fixed", 1'500'000, 120, {}, "40", 75'000},
        // Worked more days than the month has: nothing projected.
        {"no days to come", 2'900'000, 320, {}, "", 116'000},
    };
    for (const Case& c : cases) {
        variable("DiasMes", c.days_of_month);
        if (c.seniority) {
            ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '" +
                                  rt::format_date(c.seniority, "@D12") + "' WHERE EMPLEADO = '" +
                                  employee + "'"));
        }
        reset();
        line(c.base, c.hours);
        LQ67T();
        EXPECT_NEAR(recorded(kMonthProjectionContributionTestConcept), c.expected, 0.005) << c.what;
        if (c.seniority) {
            ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '20200201' WHERE EMPLEADO = '" +
                                  employee + "'"));
        }
    }
}

TEST_F(MonthProjectionTest, TheMaximumHoldsTheBaseOnlyWhenTheUnprojectedBaseExceedsIt) {
    // A maximum of 3,100,000 a month in system variable 1: 100,000 a day. At 15,000 an hour
    // the 16 days to come are worth 1,920,000; without them the maximum is 1,500,000.
    variable("N_Var_Sys", "1");
    struct Case {
        double base;
        double expected;
    };
    const Case cases[] = {
        {1'000'000, 40'000},  // 2,920,000 projected: under the maximum, 4 %
        {1'400'000, 70'000},  // 3,320,000 projected, but 1,400,000 fits: 5 % of it
        {3'000'000, 60'000},  // both above: 1,500,000 at the 4 % of its own band
    };
    for (const Case& c : cases) {
        reset(1, 15'000);
        VSY.VAR_SYS_01 = 3'100'000;
        line(c.base, 120);
        LQ67T();
        EXPECT_NEAR(recorded(kMonthProjectionContributionTestConcept), c.expected, 0.005) << c.base;
    }
}

TEST_F(MonthProjectionTest, TheSecondFortnightChargesTheMonthLessTheFirst) {
    first_fortnight("0001", 1'500'000, 120);
    first_fortnight(kMonthProjectionContributionTestConcept, 60'000);
    reset(2);
    line(1'600'000, 128);  // the month: 3,100,000 over 31 days, nothing to come
    LQ67T();
    EXPECT_NEAR(recorded(kMonthProjectionContributionTestConcept), 155'000 - 60'000, 0.005);
}

TEST_F(MonthProjectionTest, ADevolutionGoesToItsConceptOrToAMessage) {
    first_fortnight("0001", 1'500'000, 120);
    first_fortnight(kMonthProjectionContributionTestConcept, 200'000);
    reset(2);
    line(100'000, 8);  // the month's 4 % of 1,600,000 is 64,000: 136,000 too much
    LQ67T();
    EXPECT_EQ(recorded(kMonthProjectionContributionTestConcept), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE MENSAJE LIKE "
                    "'Devolucion Seguridad Social     -136,000%'"),
              1);

    variable("Campo_2", kMonthProjectionContributionTestRefund);
    reset(2);
    line(100'000, 8);
    LQ67T();
    EXPECT_NEAR(recorded(kMonthProjectionContributionTestRefund), 136'000, 0.005);
    EXPECT_EQ(TBC.TIPO.str(), "1");

    // No band for the base: without "VerDevol" nothing is computed; with it the factor is
    // 0 and all of the month's earlier charge comes back.
    reset(2);
    TBC.TABLA = "ZZ";
    line(100'000, 8);
    LQ67T();
    EXPECT_EQ(recorded(kMonthProjectionContributionTestRefund), -1);
    variable("VerDevol", "S");
    reset(2);
    TBC.TABLA = "ZZ";
    line(100'000, 8);
    LQ67T();
    EXPECT_NEAR(recorded(kMonthProjectionContributionTestRefund), 200'000, 0.005);
}

TEST_F(MonthProjectionTest, APeriodConditionThatFailsLeavesTheVacationRuleToDecide) {
    // Condition 3 is blank on every demo fortnight.
    variable("N_Con_Per", "3");
    struct Case {
        const char* rule;
        std::uint8_t vacation_state;
        bool computed;
    };
    const Case cases[] = {
        {"", 0, false}, {"N", 1, false}, {"I", 1, true}, {"I", 2, false}, {"X", 0, true},
    };
    for (const Case& c : cases) {
        variable("RestVac", c.rule);
        reset();
        GLO.W_VAC = c.vacation_state;
        line(1'500'000, 120);
        LQ67T();
        EXPECT_EQ(recorded(kMonthProjectionContributionTestConcept) > 0, c.computed)
            << c.rule << " " << int(c.vacation_state);
    }
    // Several vacations: one that covers the period is enough.
    variable("RestVac", "I");
    reset();
    GLO.W_VAC = 9;
    GLO.GLOQVAC.free();
    for (const std::uint8_t state : {std::uint8_t{2}, std::uint8_t{1}}) {
        GLO.GLOQVAC.buffer = {};
        GLO.GLOQVAC.buffer.W_VAC = state;
        GLO.GLOQVAC.add();
    }
    line(1'500'000, 120);
    LQ67T();
    EXPECT_NEAR(recorded(kMonthProjectionContributionTestConcept), 60'000, 0.005);
}

TEST_F(MonthProjectionTest, TheEnrolmentAndTheVacationRecordsAreReadForACodeWithAQuote) {
    make_employee("E'7", "207");
    ASSERT_TRUE(demo::put_affiliation({"E'7", "207", "EP", "PRINCIPAL", "SA"}))
        << rt::driver_message();
    // Ten vacation days from the 21st to the 30th: 6 days to come instead of 16.
    demo::VacationRow v;
    v.employee = "E'7";
    v.year = 2026;
    v.leave = make_date(12, 21, 2026);
    v.back = make_date(12, 31, 2026);
    v.days = 10;
    v.state = "2";
    ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    variable("EssEpr", "EP");
    variable("EssSrv", "SA");
    variable("IndVac", "P");
    reset();
    // 1,500,000 + 10 vacation days at 80,000 + 6 days to come: 2,780,000, at 4 %; the
    // charge is on the base with the vacation value, 2,300,000.
    line(1'500'000, 120);
    LQ67T();
    EXPECT_NEAR(recorded(kMonthProjectionContributionTestConcept), 92'000, 0.005);

    // Another entity than the enrolment's: not computed.
    variable("EssEpr", "OT");
    reset();
    line(1'500'000, 120);
    LQ67T();
    EXPECT_EQ(recorded(kMonthProjectionContributionTestConcept), -1);
}

}  // namespace
