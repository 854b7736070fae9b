// The employee's salary picture before the concepts: the row before the period's salary
// change (its working-time factor, template and type), a salary kept in another currency
// and the teaching-load salary left as recorded without its grouping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/salary.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"

namespace {

using rt::make_date;

// Each test builds its own payroll_run::Run over report_ and calls single steps on it instead of
// O_LQD, so whatever a step reads from the shared globals (EMP, HSL, TNM, GLO, RUVAK::MOD) has to
// be set by the fixture or the test beforehand.
class SalaryChecksTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        emp_ = std::make_unique<rt::OpenedHere>(EMP);
        hsl_ = std::make_unique<rt::OpenedHere>(HSL);
        // A payroll of 30 days of 8 hours for the factor's arithmetic.
        TNM.HRS_DIA = 8;
        // 30 days of 8 hours make 240 hours, so T01's earlier row of 96 hours gives the factor 96
        // / 240 = 0.4 expected below.
        TNM.DIAS_P = 30;
        demo::EmployeeRow e{"T01", "Prueba", "Uno", "T01", make_date(1, 1, 2020)};
        ASSERT_TRUE(demo::put_employee(e, "01"));
        // T01's history: a part-time row of 96 hours, then the full-time row in force
        // from the 10th of the period.
        salary("T01", make_date(1, 1, 2025), 96, "N", "PLB-1");
        salary("T01", make_date(12, 10, 2026), 0, "N", "PLB-2");
        ASSERT_TRUE(demo::point_at_salary_in_force("T01"));
        // EMP must hold T01's record when a step runs: the message traced by MONEDA names the
        // employee.
        EMP.clear();
        EMP.EMPLEADO = "T01";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    void TearDown() override {
        // Both tables are released before the base fixture tears down, and the change date is
        // cleared because GLO outlives the test.
        hsl_.reset();
        emp_.reset();
        GLO.W_F_CAMBIO = rt::Date{};
        run_kit::RunTest::TearDown();
    }
    void salary(const char* employee, rt::Date from, double part_time, const char* type,
                const char* fixed) {
        demo::SalaryRow s;
        s.employee = employee;
        s.from = from;
        s.salary = 1500000;
        s.part_time_hours = part_time;
        s.salary_type = type;
        s.fixed_concepts = fixed;
        ASSERT_TRUE(demo::put_salary(s));
    }
    std::unique_ptr<rt::OpenedHere> emp_, hsl_;
    RUVAK::RunReport report_;
};

TEST_F(SalaryChecksTest, TheRowBeforeTheChangeGivesTheFactorTemplateAndType) {
    struct Case {
        const char* situation;
        const char* ctl_jorn;
        rt::Date change;
        double factor;
        const char* template_before;
    };
    // The working-days control decides only the factor: under "N" it stays 1.0, yet the earlier
    // row's template PLB-1 is still taken. Without a change date there is no earlier row to take,
    // so the template ends empty.
    const Case cases[] = {
        {"a change in the period, working days controlled", "S", make_date(12, 10, 2026), 0.4,
         "PLB-1"},
        {"a change, working days not controlled", "N", make_date(12, 10, 2026), 1.0, "PLB-1"},
        {"no change in the period", "S", rt::Date{}, 1.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        payroll_run::Run run(report_);
        run.CTLJORN = c.ctl_jorn;
        GLO.W_F_CAMBIO = c.change;
        // A leftover value shows that the case without a change empties the template and does not
        // merely leave it alone.
        RUVAK::MOD.HSLCNSEMPBA = "stale";
        // CTROL_JORN goes first; FACTOR_ANT is already settled after it alone, as the next test
        // checks.
        run.CTROL_JORN();
        run.CTROL_SALANT();
        EXPECT_DOUBLE_EQ(RUVAK::MOD.FACTOR_ANT, c.factor);
        EXPECT_EQ(RUVAK::MOD.HSLCNSEMPBA.str(), c.template_before);
        if (c.change > rt::Date{}) {
            EXPECT_EQ(RUVAK::MOD.HSLTPSALARIOA.str(), "N");
            EXPECT_EQ(RUVAK::MOD.HSLF_AUMENTOA, make_date(1, 1, 2025));
        }
    }
}

TEST_F(SalaryChecksTest, WithoutAnEarlierRowTheFactorStaysOne) {
    // Only the 2025 row goes; the one of 10 December stays, so there is a change date with nothing
    // before it.
    exec("DELETE FROM HSL WHERE EMPLEADO = 'T01' AND F_AUMENTO < '20261201'");
    payroll_run::Run run(report_);
    run.CTLJORN = "S";
    GLO.W_F_CAMBIO = make_date(12, 10, 2026);
    run.CTROL_JORN();
    EXPECT_DOUBLE_EQ(RUVAK::MOD.FACTOR_ANT, 1.0);
    EXPECT_EQ(run.JORNADA_ANT, 0);
    EXPECT_TRUE(run.HSLTPSALARIO_ANT.empty());
    EXPECT_TRUE(run.HSLCNSEMPB_ANT.empty());
}

TEST_F(SalaryChecksTest, ASalaryInAnotherCurrencyWithAnUnknownPolicyIsTracedAndKept) {
    payroll_run::Run run(report_);
    HSL.clear();
    HSL.SALARIO = 2000;
    HSL.OTRAMND = 0;
    HSL.POLITICA = "XX001";
    run.MONEDA();
    // With the row's own mark at 0 the unknown policy does not matter; the second call, with the
    // mark at 1, reaches it.
    EXPECT_EQ(RUVAK::MOD.OTRAMND, 0);
    HSL.OTRAMND = 1;
    HSL.MONEDA = "USD";
    run.MONEDA();
    EXPECT_EQ(RUVAK::MOD.OTRAMND, 1);
    EXPECT_EQ(GLO.MONEDA.clip(), "USD");
    EXPECT_TRUE(trace_line_is(
        "Para empleado T01 Salario por otra moneda CON INCOVENIENTES revise el debug"));
    // The mark is global and would otherwise carry over into later tests.
    RUVAK::MOD.OTRAMND = 0;
}

TEST_F(SalaryChecksTest, ATeachingSalaryWithoutItsGroupingStaysAsRecorded) {
    payroll_run::Run run(report_);
    HSL.clear();
    HSL.SALARIO = 1234;
    for (const char* type : {"M", "D"}) {
        SCOPED_TRACE(type);
        GLO.HSLTPSALARIO = type;
        run.ASIGNATURAS();
        EXPECT_DOUBLE_EQ(HSL.SALARIO, 1234);
    }
}

}  // namespace
