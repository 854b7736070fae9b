// The salary in force of the average salary and what is built on it, on a monthly payroll
// (240 hours a month, 8 a day, 30 days a period): the salary row chosen by the final date
// and its switches, the salary brought back to 100 %, the employee variable added, the
// basic salary over the salary-change window, the average by each kind and the adjustment
// to the minimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mgl.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using salary_average::Promsal;

constexpr const char* kEmployee = "E100";
constexpr const char* kConcept = "0300";  // a vacation concept paid on the average
constexpr const char* kGrouping = "VARI";

[[maybe_unused]] std::string day_number(rt::Date d) {
    return std::to_string(d.day_number());
}

class AverageKindsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ058";
        ASSERT_TRUE(demo::put_payroll_type({"01", "Mensual", 240, 8, 30})) << rt::driver_message();
        ASSERT_TRUE(demo::put_payroll_type({"02", "Quincenal", 240, 8, 15}))
            << rt::driver_message();
        VSY.clear();
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(3, 15, 2020);
        for (long m = 1; m <= 12; ++m) month(2026, m);
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    static void reset() {
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QCAD.free();
        GLO.QCPR.free();
        GLO.QMLQ.free();
    }
    static void month(long year, long m) {
        demo::PeriodRow p;
        p.year = rt::num_text(year);
        p.month = rt::format_number(static_cast<double>(m), "@N02");
        p.period = "1";
        p.first_day = make_date(m, 1, year);
        p.last_day = make_date(m + 1, 0, year);
        p.state = "1";
        p.accounting_month = p.month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kConcept, "No", "No", name, value}))
            << rt::driver_message();
    }
    // A salary row of the employee (replaced when its date is there); the last one put is
    // the row in force of the employee's record.
    static void salary(rt::Date from, double amount, const char* type = "N", double percent = 0) {
        demo::SalaryRow r;
        r.employee = kEmployee;
        r.from = from;
        r.salary = amount;
        r.salary_type = type;
        r.percent = percent;
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_salary(r, &id)) << rt::driver_message();
        EMP.CNSHSL = id;
        EMP.F_ULT_SALAR = from;
    }
    // The month's accumulation of a concept of the averaged grouping.
    static void earned(const char* concept_code, long m, double value) {
        ASSERT_TRUE(demo::put_grouping({kGrouping, concept_code, "Promedio", "+", 100}))
            << rt::driver_message();
        demo::AccumulationRow r;
        r.employee = kEmployee;
        r.concept_code = concept_code;
        r.year = "2026";
        r.month = rt::format_number(static_cast<double>(m), "@N02");
        r.period = "1";
        r.value = value;
        ASSERT_TRUE(demo::put_dated_accumulation(r, make_date(m + 1, 0, 2026)))
            << rt::driver_message();
    }
    // A call whose entry has run: the payroll type's hours, the switches and the factors.
    static Promsal entered(const PrsGroup& prs) {
        Promsal p;
        p.PRS = prs;
        p.INICIAR_VARIABLES();
        EXPECT_TRUE(p.ENTRADA());
        return p;
    }
    // A call whose entry and salary in force have run.
    static Promsal with_salary_in_force(const PrsGroup& prs) {
        Promsal p = entered(prs);
        p.HallarUltSlr();
        return p;
    }
    bool traced(const std::string& text) const {
        const std::vector<std::string> lines = trace();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    static long messages() {
        MGL.open();
        long n = 0;
        if (MGL.send_sql(std::string("SELECT * FROM MGL WHERE MGL.EMPLEADO = '") + kEmployee +
                         "'")) {
            while (MGL.next()) ++n;
        }
        MGL.close();
        return n;
    }
};

// ---- The salary in force ---------------------------------------------------------------------

// Salaries of 1,000,000 from January, 1,100,000 from July and 1,200,000 from December, the
// last raise on 1 December, an average ending on 30 September.
TEST_F(AverageKindsTest, TheSalaryRowInForceIsChosenByTheFinalDateAndTheSwitches) {
    salary(make_date(1, 1, 2026), 1000000);
    salary(make_date(7, 1, 2026), 1100000);
    salary(make_date(12, 1, 2026), 1200000);
    struct Case {
        const char* what;
        const char* take_last;    // "Prs:TomarUltSal"
        const char* review_last;  // "Prs:RevUltSal"
        const char* own_date;     // "Prs:MnjFechaSal"
        rt::Date salary_date;     // PRS.FECHASALARIO
        const char* payroll_type;
        double monthly;
        rt::Date in_force;
    };
    const rt::Date jan = make_date(1, 1, 2026), jul = make_date(7, 1, 2026),
                   dec = make_date(12, 1, 2026);
    const Case cases[] = {
        {"by the final date", "", "", "", rt::no_date, "01", 1100000, jul},
        {"every row when the last raise is later", "", "s", "", rt::no_date, "01", 1200000, dec},
        {"the walk stops at the last raise", "S", "", "", rt::no_date, "01", 1100000, jul},
        {"rows up to the salary date", "", "", "S", make_date(3, 31, 2026), "01", 1000000, jan},
        {"the salary date switch without a date", "", "", "S", rt::no_date, "01", 1100000, jul},
        // The row holds the salary of a fortnight: its month is twice that.
        {"a fortnightly payroll", "", "", "", rt::no_date, "02", 2200000, jul},
    };
    for (const Case& c : cases) {
        variable("Prs:TomarUltSal", c.take_last);
        variable("Prs:RevUltSal", c.review_last);
        variable("Prs:MnjFechaSal", c.own_date);
        EMP.TIPO_NOM = c.payroll_type;
        PrsGroup prs;
        prs.F_FIN = make_date(9, 30, 2026);
        prs.FECHASALARIO = c.salary_date;
        prs.TIPO_SAL = "P";
        Promsal p = with_salary_in_force(prs);
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.monthly, 1e-6) << c.what;
        EXPECT_NEAR(p.SalBasMesX, c.monthly, 1e-6) << c.what;
        EXPECT_EQ(p.FCHULTSLR, c.in_force) << c.what;
    }
}

// "Prs:TomarUltSal" with no row before the last raise (the only row is the raise itself):
// the employee's own pointer gives the row in force.
TEST_F(AverageKindsTest, WithNoRowBeforeTheLastRaiseTheEmployeesOwnRowIsTaken) {
    salary(make_date(7, 1, 2026), 1100000);
    variable("Prs:TomarUltSal", "S");
    PrsGroup prs;
    prs.F_FIN = make_date(9, 30, 2026);
    prs.TIPO_SAL = "P";
    Promsal p = with_salary_in_force(prs);
    EXPECT_NEAR(p.SAL_PRO_LIQ, 1100000, 1e-6);
    EXPECT_EQ(p.BUSCAHSL, 0);
    EXPECT_EQ(p.FCHULTSLR, make_date(7, 1, 2026));
}

// "Prs:TipoFlex" "SF" for an employee whose row is not flexible: the salary of the row in
// force becomes 0, and the row of the last raise is taken instead.
TEST_F(AverageKindsTest, OnlyFlexibleSalariesCountTheRowOfTheLastRaiseIsTakenInstead) {
    salary(make_date(1, 1, 2026), 1000000);
    salary(make_date(7, 1, 2026), 1100000);
    salary(make_date(12, 1, 2026), 1200000);
    variable("Prs:TipoFlex", "SF");
    PrsGroup prs;
    prs.F_FIN = make_date(9, 30, 2026);
    prs.TIPO_SAL = "P";
    Promsal p = with_salary_in_force(prs);
    EXPECT_NEAR(p.SAL_PRO_LIQ, 1200000, 1e-6);
    EXPECT_EQ(p.FCHULTSLR, make_date(12, 1, 2026));
}

// A salary kept at a share of itself is brought back to 100 %; a share that cannot be
// divided by leaves the amount as it is, with a line saying so.
TEST_F(AverageKindsTest, TheSalaryIsBroughtBackTo100PercentAndAShareOfNothingIsLeftAlone) {
    struct Case {
        const char* what;
        const char* rule;  // "Prs:Salario100"
        const char* type;  // the row's salary type
        double percent;    // HSL.PORCDESAL
        const char* factor;
        const char* variable_number;
        double monthly;
        bool guarded;
    };
    const double s = 1400000;
    const Case cases[] = {
        {"flexible at 70 %", "S", "F", 70, "", "", s / 0.7, false},
        {"its flexible part", "FLE", "F", 70, "", "", s / 0.3, false},
        {"a share of 0 %", "S", "F", 0, "", "", s, true},
        {"a flexible part of 0 %", "FLE", "F", 100, "", "", s, true},
        {"a salary that is not flexible", "S", "N", 0, "", "", s, false},
        {"the basic factor 80 of 100", "F", "N", 0, "80", "", s / 0.8, false},
        {"no basic factor", "F", "N", 0, "", "", s, false},
        {"an employee variable", "VE", "N", 0, "", "2", 3000000, false},
        {"an employee variable out of range", "VE", "N", 0, "", "11", s, false},
        {"no rule", "", "F", 70, "", "", s, false},
    };
    EMP.VAR_TRA_02 = 3000000;
    for (const Case& c : cases) {
        salary(make_date(1, 1, 2026), s, c.type, c.percent);
        variable("Prs:Salario100", c.rule);
        variable("Prs:FactBasico", c.factor);
        variable("Prs:NroVarEmp", c.variable_number);
        PrsGroup prs;
        prs.F_FIN = make_date(9, 30, 2026);
        prs.TIPO_SAL = "P";
        Promsal p = with_salary_in_force(prs);
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.monthly, 1e-6) << c.what;
        EXPECT_NEAR(p.SalBasMes, s, 1e-6) << c.what;  // the basic salary itself is kept
    }
    EXPECT_TRUE(
        traced(" O_PROMSAL Prs:Salario100 S sin division por HSL:PORCDESAL = 0 "
               "Empleado E100 Concepto 0300"));
    EXPECT_TRUE(
        traced(" O_PROMSAL Prs:Salario100 FLE sin division por 1 - HSL:PORCDESAL = 0 "
               "Empleado E100 Concepto 0300"));
}

// An employee variable goes on top of the basic salary of the kinds that start from it,
// net of the employee's benefit factor under "FE".
TEST_F(AverageKindsTest, AnEmployeeVariableIsAddedToTheBasicSalary) {
    salary(make_date(1, 1, 2026), 1000000);
    variable("Prs:MnjVar_Trab", "S");
    variable("Prs:N_Var_Trab", "3");
    EMP.VAR_TRA_03 = 260000;
    EMP.FACT_PREST = 30;
    struct Case {
        const char* kind;
        const char* excess;
        double monthly;
    };
    const Case cases[] = {
        {"B", "", 1260000},
        {"Y", "", 1260000},
        {"B", "FE", 1200000},  // 260,000 / 1.30
        {"P", "", 1000000},    // an average does not start from the basic salary
    };
    for (const Case& c : cases) {
        PrsGroup prs;
        prs.F_FIN = make_date(9, 30, 2026);
        prs.TIPO_SAL = c.kind;
        prs.TIPPOREXC = c.excess;
        Promsal p = with_salary_in_force(prs);
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.monthly, 1e-6) << c.kind << " " << c.excess;
    }
}

TEST_F(AverageKindsTest, AnUnreadSalaryHistoryIsACountedFailure) {
    salary(make_date(1, 1, 2026), 1000000);
    PrsGroup prs;
    prs.F_FIN = make_date(9, 30, 2026);
    prs.TIPO_SAL = "P";
    Promsal p = entered(prs);
    ASSERT_TRUE(db().exec("DROP TABLE HSL"));
    p.HallarUltSlr();
    EXPECT_EQ(p.SAL_PRO_LIQ, 0);
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_GE(messages(), 1);
    EXPECT_TRUE(traced(" ERROR EN CONCEPTO 0300 O_PROMSAL HSL "));
}

}  // namespace
