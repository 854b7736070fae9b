// The salary in force of the average salary and what is built on it, on a monthly payroll
// (240 hours a month, 8 a day, 30 days a period): the salary row chosen by the final date
// and its switches, the salary brought back to 100 %, the employee variable added, the
// basic salary over the salary-change window, the average by each kind and the adjustment
// to the minimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/tests/average_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mgl.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/currency.h"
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

constexpr const char* kAverageKindsTestEmployee = average_kit::kEmployee;
using average_kit::kGrouping;

class AverageKindsTest : public average_kit::AverageTest {
  protected:
    void SetUp() override {
        average_kit::AverageTest::SetUp();
        ASSERT_TRUE(demo::put_payroll_type({"02", "Quincenal", 240, 8, 15}))
            << rt::driver_message();
    }
    // A salary row of the employee (replaced when its date is there); the last one put is
    // the row in force of the employee's record.
    static void salary(rt::Date from, double amount, const char* type = "N", double percent = 0) {
        demo::SalaryRow r;
        r.employee = kAverageKindsTestEmployee;
        r.from = from;
        r.salary = amount;
        r.salary_type = type;
        r.percent = percent;
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_salary(r, &id)) << rt::driver_message();
        EMP.CNSHSL = id;
        EMP.F_ULT_SALAR = from;
    }
    // A call whose entry and salary in force have run.
    static Promsal with_salary_in_force(const PrsGroup& prs) {
        Promsal p = entered(prs);
        p.HallarUltSlr();
        return p;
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

// A payroll type without days in its period cannot scale the row's salary to a month:
// the monthly salary is 0 and a line says why, never an infinite amount.
TEST_F(AverageKindsTest, APayrollTypeWithoutDaysGivesNoMonthlySalaryAndSaysSo) {
    ASSERT_TRUE(demo::put_payroll_type({"03", "Sin dias", 240, 8, 0})) << rt::driver_message();
    EMP.TIPO_NOM = "03";
    salary(make_date(1, 1, 2026), 1000000);
    PrsGroup prs;
    prs.F_FIN = make_date(9, 30, 2026);
    prs.TIPO_SAL = "P";
    Promsal p = with_salary_in_force(prs);
    EXPECT_EQ(p.SAL_PRO_LIQ, 0);
    EXPECT_TRUE(
        traced("O_PROMSAL división por cero: TNM:DIAS_P x TNM:HRS_DIA en cero, "
               "Empleado E100 Concepto 0300"));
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

// A salary of 1,000 USD a period paid in COP, in a payroll period of November. By default
// the rates are the period's; when "Prs:RespetaFchMnd" says otherwise, those of the final
// date's year up to the final date (from the hiring when it is later), and the period's
// dates are given back.
TEST_F(AverageKindsTest, ASalaryInAnotherCurrencyIsConvertedAtThePeriodsOrTheYearsRates) {
    for (const auto& [d, r] :
         {std::pair{make_date(3, 15, 2026), 3800.0}, std::pair{make_date(9, 10, 2026), 3950.0},
          std::pair{make_date(11, 5, 2026), 4100.0}})
        ASSERT_TRUE(demo::put_exchange_rate({"USD", d, "COP", r})) << rt::driver_message();
    struct Case {
        const char* what;
        const char* keep_dates;  // "Prs:RespetaFchMnd"
        rt::Date seniority;
        double converted;
    };
    const Case cases[] = {
        {"the period's rate", "", make_date(3, 15, 2020), 4100000},
        {"the period's rate, asked", "S", make_date(3, 15, 2020), 4100000},
        {"the year's rates", "N", make_date(3, 15, 2020), (3800000 + 3950000) / 2.0},
        {"the year's rates from the hiring", "N", make_date(4, 1, 2026), 3950000},
    };
    for (const Case& c : cases) {
        variable("Prs:RespetaFchMnd", c.keep_dates);
        EMP.F_ANTIGUEDAD = c.seniority;
        PrsGroup prs;
        prs.F_FIN = make_date(9, 30, 2026);
        Promsal p = entered(prs);
        GLO.F_INICIAL = make_date(11, 1, 2026);
        GLO.F_FINAL = make_date(11, 30, 2026);
        GLO.NOMTIPOTASA = "P";
        NOM.clear();
        NOM.MND_PATRON = "COP";
        HSL.clear();
        HSL.EMPLEADO = kAverageKindsTestEmployee;
        HSL.SALARIO = 1000;
        HSL.OTRAMND = 1;
        HSL.MONEDA = "USD";
        HSL.POLITICA = "LQH01";
        p.MONEDA_SALARIO();
        EXPECT_NEAR(p.SALARIO, c.converted, 1e-6) << c.what;
        EXPECT_EQ(p.MONEDA_CONVERTIDA, 1) << c.what;
        EXPECT_EQ(GLO.F_INICIAL, make_date(11, 1, 2026)) << c.what;
        EXPECT_EQ(GLO.F_FINAL, make_date(11, 30, 2026)) << c.what;
    }
    // A salary in the payroll's own currency is the salary of the row.
    PrsGroup prs;
    prs.F_FIN = make_date(9, 30, 2026);
    Promsal p = entered(prs);
    HSL.clear();
    HSL.SALARIO = 1000;
    p.SLRBSCPRD = 1500;
    p.MONEDA_SALARIO();
    EXPECT_EQ(p.SALARIO, 1500);
    EXPECT_EQ(p.MONEDA_CONVERTIDA, 0);
}

// ---- The basic salary over the salary-change window ----------------------------------------

// An average ending on 30 June 2026 over 360 days with a salary-change window of 90 days:
// the salary of 1,000,000 since 2020 became 1,200,000 on the day of the case. A change
// inside the window replaces the basic salary by the salaries averaged over 90 days
// ("Prs:DiasHSLChg"), weighted by their days; a change before it leaves the basic salary.
class SalaryChangeWindowTest : public AverageKindsTest {
  protected:
    void SetUp() override {
        AverageKindsTest::SetUp();
        variable("Prs:DiasHSLChg", "90");
    }
    static PrsGroup window(std::int32_t change_days = 90) {
        PrsGroup prs;
        prs.TIPO_SAL = "B";
        prs.TIPO_PROM = "H";
        prs.F_FIN = make_date(6, 30, 2026);
        prs.DIASCHGSAL = change_days;
        prs.DIASLRPRM = 360;
        prs.TIPCLD = "K";
        return prs;
    }
    // The salaries of the 90 days up to 30 June, the raise on `change`.
    static double weighted(rt::Date change, rt::Date from = make_date(4, 2, 2026)) {
        const double before = change - from, after = make_date(7, 1, 2026) - change;
        return (before * 1000000 + after * 1200000) / (before + after);
    }
};

TEST_F(SalaryChangeWindowTest, AChangeInsideTheWindowAveragesTheSalariesInForce) {
    struct Case {
        const char* what;
        rt::Date change;
        std::int32_t change_days;
        rt::Date seniority;
        const char* seniority_test;  // "Prs:VerAntgTpChgSlr"
        const char* rule;            // "Prs:TpChgSlr"
        const char* hsl_window;      // "Prs:DiasHSLChg"
        double monthly;
        bool changed;
        rt::Date limit;
    };
    const rt::Date may15 = make_date(5, 15, 2026), old = make_date(3, 15, 2020),
                   apr1 = make_date(4, 1, 2026), may1 = make_date(5, 1, 2026);
    // The salaries are averaged from 6 July 2025 to 30 June 2026 (360 days, both ends);
    // 360 days before 30 June is 5 July, where the window of a longer change limit opens.
    const rt::Date jul6 = make_date(7, 6, 2025), jul5 = make_date(7, 5, 2025),
                   jan1 = make_date(1, 1, 2026);
    auto year_weighted = [&](rt::Date change) {
        const double before = change - jul6, after = make_date(7, 1, 2026) - change;
        return (before * 1000000 + after * 1200000) / 360;
    };
    const Case cases[] = {
        {"a change on 15 May", may15, 90, old, "", "", "90", weighted(may15), true, apr1},
        {"a change on 15 February", make_date(2, 15, 2026), 90, old, "", "", "90", 1200000, false,
         apr1},
        {"no window", may15, 0, old, "", "", "90", 1200000, false, rt::no_date},
        // Hired on 1 May, inside the window: the seniority test keeps the basic salary;
        // without it the window starts on the hiring date.
        {"hired inside", may15, 90, may1, "", "", "90", 1200000, false, apr1},
        {"hired inside, no seniority test", may15, 90, may1, "N", "", "90", weighted(may15, may1),
         true, apr1},
        // The fiscal year: a window of 365 days starts on 1 January.
        {"fiscal year, change on 10 January", make_date(1, 10, 2026), 365, old, "", "A", "",
         year_weighted(make_date(1, 10, 2026)), true, jan1},
        {"fiscal year, change on 10 December", make_date(12, 10, 2025), 365, old, "", "A", "",
         1200000, false, jan1},
        {"no fiscal year, change on 10 December", make_date(12, 10, 2025), 365, old, "", "", "",
         year_weighted(make_date(12, 10, 2025)), true, jul5},
    };
    for (const Case& c : cases) {
        salary(make_date(1, 1, 2020), 1000000);
        salary(c.change, 1200000);
        variable("Prs:VerAntgTpChgSlr", c.seniority_test);
        variable("Prs:TpChgSlr", c.rule);
        variable("Prs:DiasHSLChg", c.hsl_window);
        EMP.F_ANTIGUEDAD = c.seniority;
        Promsal p = with_salary_in_force(window(c.change_days));
        p.BASICO_CHG_SLR();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.monthly, 1e-6) << c.what;
        EXPECT_EQ(p.HSL_LEIDO, c.changed ? 1 : 0) << c.what;
        EXPECT_EQ(p.FCHLIMSLR, c.limit) << c.what;
        ASSERT_TRUE(db().exec("DELETE FROM HSL"));
    }
}

// A flexible salary's window starts 30 days after its own date unless "Prs:ChgSalFlexible"
// says otherwise: with no rule it never gets the average.
TEST_F(SalaryChangeWindowTest, AFlexibleSalaryHasItsOwnWindow) {
    struct Case {
        const char* rule;
        bool changed;
        rt::Date limit;
    };
    const Case cases[] = {
        {"", false, make_date(6, 14, 2026)},  // 15 May + 30 days
        {"P", true, make_date(4, 1, 2026)},   // the final date less the window
        {"S", true, make_date(1, 1, 2026)},   // the final date's 1 January
        {"07", true, make_date(1, 1, 2026)},  // the row's own reason code
        {"99", true, make_date(4, 1, 2026)},  // another reason code, a flexible row
    };
    for (const Case& c : cases) {
        salary(make_date(1, 1, 2020), 1000000);
        demo::SalaryRow r;
        r.employee = kAverageKindsTestEmployee;
        r.from = make_date(5, 15, 2026);
        r.salary = 1200000;
        r.salary_type = "F";
        r.percent = 100;
        r.reason = "07";
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_salary(r, &id)) << rt::driver_message();
        EMP.CNSHSL = id;
        EMP.F_ULT_SALAR = r.from;
        variable("Prs:ChgSalFlexible", c.rule);
        Promsal p = with_salary_in_force(window());
        p.BASICO_CHG_SLR();
        EXPECT_EQ(p.HSL_LEIDO, c.changed ? 1 : 0) << "'" << c.rule << "'";
        EXPECT_EQ(p.FCHLIMSLR, c.limit) << "'" << c.rule << "'";
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.changed ? weighted(r.from) : 1200000, 1e-6) << c.rule;
        ASSERT_TRUE(db().exec("DELETE FROM HSL"));
    }
}

// With the average in place of the basic salary, the extralegal payments that went with
// the basic salary go with the average, the sums onto the basic salary take the average's
// days, and "Prs:ChgExtAGR" swaps the extralegal grouping.
TEST_F(SalaryChangeWindowTest, TheAverageTakesTheBasicSalarysExtralegalsAndDays) {
    salary(make_date(1, 1, 2020), 1000000);
    salary(make_date(5, 15, 2026), 1200000);
    variable("Prs:ChgExtAGR", "S");
    variable("Prs:Ext_AgrupOtra", "EXT2 and more");
    PrsGroup prs = window();
    prs.TIPO_PROM = "P";
    prs.EXT_APLIC = "B";
    prs.EXT_AGRUP = "EXT1";
    prs.AGRUP_CPT_BSV = "BSV1";
    prs.DIASBSV = 30;
    Promsal p = with_salary_in_force(prs);
    p.BASICO_CHG_SLR();
    EXPECT_EQ(p.HSL_LEIDO, 1);
    EXPECT_EQ(p.PRS.EXT_APLIC.clip(), "P");
    EXPECT_EQ(p.PRS.DIASBSV, 360);
    EXPECT_EQ(p.PRS.EXT_AGRUP.clip(), "EXT2");
}

// Kind "C" compares the average with the averaged basic salary; through the whole
// procedure, kind "B" pays the salaries averaged over the window.
TEST_F(SalaryChangeWindowTest, TheBasicSalaryOfTheProcedureIsTheAverageOfTheWindow) {
    salary(make_date(1, 1, 2020), 1000000);
    salary(make_date(5, 15, 2026), 1200000);
    PrsGroup prs = window();
    prs.TIPO_SAL = "C";
    Promsal c = with_salary_in_force(prs);
    c.BASICO_CHG_SLR();
    EXPECT_NEAR(c.SAL_BAS_MES, weighted(make_date(5, 15, 2026)), 1e-6);

    EXPECT_NEAR(O_PROMSAL(window()), rt::round_to(weighted(make_date(5, 15, 2026)), 1), 1e-6);
    PrsGroup before = window();
    before.F_FIN = make_date(5, 14, 2026);
    EXPECT_NEAR(O_PROMSAL(before), 1000000, 1e-6);
}

// ---- The average by kind -----------------------------------------------------------------

// One employee for every kind of average: 1,000,000 since 2020 raised to 1,200,000 on 15
// May (the salaries over 90 days up to 30 June average 1,104,444.44), 900,000 a month
// accumulated from January to June (900,000 a month over 180 days), a transport subsidy
// of 200,000 for the year, a legal minimum of 1,500,000.
TEST_F(AverageKindsTest, EachKindOfAverageOnOneEmployee) {
    salary(make_date(1, 1, 2020), 1000000);
    salary(make_date(5, 15, 2026), 1200000);
    for (long m = 1; m <= 6; ++m) earned("0150", m, 900000);
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    variable("Prs:DiasHSLChg", "90");
    const double by_salaries = (43 * 1000000.0 + 47 * 1200000.0) / 90;
    struct Case {
        const char* what;
        const char* kind;
        const char* extralegals;
        const char* applied;
        const char* plus_subsidy;  // "Prs:PrommasSub"
        double average;
        const char* label;
    };
    const Case cases[] = {
        // Extralegal extensions without a grouping: nothing at all.
        {"E without grouping", "E", "", "", "S", 0, ""},
        // With a grouping applied elsewhere ("C"): only the subsidy, when asked.
        {"E with grouping", "E", "EXT1", "C", "S", 200000, "PROMEDIO EXTENSIONES"},
        {"E with grouping, no subsidy", "E", "EXT1", "C", "", 0, "PROMEDIO EXTENSIONES"},
        // The salaries are completed like the basic salary, the transport subsidy among
        // the additions; no minimum without an extralegal grouping. With one applied
        // elsewhere "Prs:PrommasSub" would add the subsidy again: it is in already.
        {"H without grouping", "H", "", "", "S", by_salaries + 200000, ""},
        {"H with grouping", "H", "EXT1", "B", "S", by_salaries + 200000, ""},
        // The accumulated values: subsidy, then the minimum.
        {"accumulated", "", "", "", "", 1500000, "PROMEDIO ACUMULADOS"},
        {"accumulated with subsidy", "A", "", "", "S", 1500000, "PROMEDIO ACUMULADOS"},
    };
    for (const Case& c : cases) {
        variable("Prs:PrommasSub", c.plus_subsidy);
        variable("AjusMin", "S");
        PrsGroup prs;
        prs.TIPO_SAL = "P";
        prs.TIPO_PROM = c.kind;
        prs.EXT_AGRUP = c.extralegals;
        prs.EXT_APLIC = c.applied;
        prs.AGRUP_CPT_BA = kGrouping;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.DIASLRPRM = 180;
        prs.TIPCLD = "K";
        prs.VLRSUB = 140000;
        Promsal p = with_salary_in_force(prs);
        VSY.SAL_MIN_LEGA = 1500000;
        p.HACER_PROMEDIO();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.average, 1e-6) << c.what;
        EXPECT_EQ(p.PROMEDIO.clip(), c.label) << c.what;
    }
    // Without the minimum the accumulated average is its own with the subsidy on top.
    variable("AjusMin", "");
    variable("Prs:PrommasSub", "S");
    PrsGroup prs;
    prs.TIPO_SAL = "P";
    prs.AGRUP_CPT_BA = kGrouping;
    prs.F_FIN = make_date(6, 30, 2026);
    prs.DIASLRPRM = 180;
    prs.TIPCLD = "K";
    prs.VLRSUB = 140000;
    Promsal p = with_salary_in_force(prs);
    p.HACER_PROMEDIO();
    EXPECT_NEAR(p.SAL_PRO_LIQ, 900000 + 200000, 1e-6);
}

// The average of the salaries with the extralegal payments applied to it ("P"): the
// salaries' own completion takes the subsidy and the extralegal part, and the average by
// kind takes neither a second time.
TEST_F(AverageKindsTest, TheSalariesAverageTakesTheSubsidyAndTheExtralegalsOnce) {
    salary(make_date(1, 1, 2020), 1000000);
    salary(make_date(5, 15, 2026), 1200000);
    for (long m = 1; m <= 6; ++m) earned("0450", m, 120000, 0, "EXT1");
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    variable("Prs:DiasHSLChg", "90");
    variable("Prs:PrommasSub", "S");
    variable("AjusMin", "");
    const double by_salaries = (43 * 1000000.0 + 47 * 1200000.0) / 90;
    PrsGroup prs;
    prs.TIPO_SAL = "P";
    prs.TIPO_PROM = "H";
    prs.EXT_AGRUP = "EXT1";
    prs.EXT_APLIC = "P";
    prs.EXT_FTE = "A";
    prs.EXTF_FIN = make_date(6, 30, 2026);
    prs.EXT_DIAS = 180;
    prs.AGRUP_CPT_BA = kGrouping;
    prs.F_FIN = make_date(6, 30, 2026);
    prs.DIASLRPRM = 180;
    prs.TIPCLD = "K";
    prs.VLRSUB = 140000;
    // The extralegal part alone, from the same entry.
    Promsal alone = with_salary_in_force(prs);
    alone.SAL_PRO_LIQ = 0;
    alone.EXTRALEGALES();
    const double extralegal = alone.SAL_PRO_LIQ;
    ASSERT_GT(extralegal, 0);
    Promsal p = with_salary_in_force(prs);
    VSY.SAL_MIN_LEGA = 1500000;
    p.HACER_PROMEDIO();
    EXPECT_NEAR(p.SAL_PRO_LIQ, by_salaries + 200000 + extralegal, 1e-6);
}

// The same employee through the whole procedure, by kind of salary: the salary in force
// (1,200,000), the basic step (the raise of 15 May lies inside a window of 90 days), the
// average of its kind (the accumulated 900,000, or the salaries' 1,104,444.44) and how the
// kind combines them, rounded to the peso.
TEST_F(AverageKindsTest, EachKindOfSalaryThroughTheWholeProcedure) {
    salary(make_date(1, 1, 2020), 1000000);
    salary(make_date(5, 15, 2026), 1200000);
    for (long m = 1; m <= 6; ++m) earned("0150", m, 900000);
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    variable("Prs:DiasHSLChg", "90");
    const double by_salaries = rt::round_to((43 * 1000000.0 + 47 * 1200000.0) / 90, 1);
    struct Case {
        const char* kind;
        const char* average_kind;
        std::int32_t change_days;
        double result;
    };
    const Case cases[] = {
        {"B", "", 0, 1200000},        // no window: the salary in force
        {"B", "H", 90, by_salaries},  // the raise inside the window: the salaries
        {"B", "", 90, 900000},        // ... or the average the concept asks for
        {"P", "", 90, 900000},        // the accumulated values
        {"Y", "", 90, 900000},        // outside December: the average
        {"M", "", 90, 1200000},       // the greater of both
        {"U", "", 90, 2100000},       // both
        {"A", "", 0, 2100000},        // both, the basic step keeping the basic salary
        {"S", "", 90, 1100000},       // the average and the transport subsidy
        {"C", "H", 90, by_salaries},  // the average compared with the averaged basic
        {"C", "", 0, 1200000},        // ... or with the salary in force
    };
    for (const Case& c : cases) {
        PrsGroup prs;
        prs.TIPO_SAL = c.kind;
        prs.TIPO_PROM = c.average_kind;
        prs.AGRUP_CPT_BA = kGrouping;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.DIASLRPRM = 180;
        prs.DIASCHGSAL = c.change_days;
        prs.TIPCLD = "K";
        // The subsidy is given to the kind that adds it to the average only: the basic
        // salary's additions would take it too.
        prs.VLRSUB = std::string(c.kind) == "S" ? 140000 : 0;
        EXPECT_NEAR(O_PROMSAL(prs), c.result, 1e-6)
            << c.kind << " '" << c.average_kind << "' " << c.change_days;
    }
}

// ---- The adjustment to the minimum -------------------------------------------------------

// A legal minimum of 1,300,000, a transport subsidy of 200,000 for the year (added when
// "Prs:AjustMin" is "S" and "Prs:PrommasSub" too), a basic salary of 1,200,000.
TEST_F(AverageKindsTest, AnAverageIsRaisedToItsMinimum) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    variable("Prs:PrommasSub", "S");
    struct Case {
        const char* what;
        const char* switch_;  // "AjusMin"
        const char* also;     // "Prs:AjustMin"
        const char* kind;     // "Prs:TipMin"
        const char* value;    // "Prs:vlrMinimo"
        const char* subsidy;  // "Prs:vlrMinimoSub"
        double part_time;
        double average, expected;
    };
    const Case cases[] = {
        {"no switch", "", "", "", "", "", 1, 1100000, 1100000},
        {"below the legal minimum", "S", "", "", "", "", 1, 1100000, 1300000},
        {"above it", "S", "", "", "", "", 1, 1500000, 1500000},
        {"equal to it", "S", "", "", "", "", 1, 1300000, 1300000},
        {"lower-case switch", "s", "", "", "", "", 1, 1100000, 1300000},
        // "Prs:AjustMin" stands in for a blank "AjusMin" and adds the subsidy once raised;
        // an average equal to the minimum counts as below it.
        {"with subsidy, below", "", "S", "", "", "", 1, 1100000, 1500000},
        {"with subsidy, equal", "", "S", "", "", "", 1, 1300000, 1500000},
        {"with subsidy, above", "", "S", "", "", "", 1, 1400000, 1400000},
        {"a value of its own", "S", "", "VAR", "1000000", "", 1, 900000, 1000000},
        {"a value of its own, above", "S", "", "var", "1000000", "", 1, 1100000, 1100000},
        // 1,300,000 for half a working day and 160,000 of subsidy: 810,000.
        {"part-time value and subsidy", "S", "", "VARAX", "1300000", "160000", 0.5, 700000, 810000},
        {"the basic salary", "S", "", "BAS", "", "", 1, 1100000, 1200000},
    };
    for (const Case& c : cases) {
        variable("AjusMin", c.switch_);
        variable("Prs:AjustMin", c.also);
        variable("Prs:TipMin", c.kind);
        variable("Prs:vlrMinimo", c.value);
        variable("Prs:vlrMinimoSub", c.subsidy);
        PrsGroup prs;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.VLRSUB = 140000;
        Promsal p = entered(prs);
        VSY.SAL_MIN_LEGA = 1300000;
        p.FCTJOR = c.part_time;
        p.SalBasMes = 1200000;
        p.SAL_PRO_LIQ = c.average;
        p.AJUSTE_MINIMO();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 1e-6) << c.what;
    }
}

// A year without a legal minimum has nothing to raise an average to: it stays, and no
// subsidy is added for a raise that did not happen.
TEST_F(AverageKindsTest, AYearWithoutALegalMinimumSkipsTheFloor) {
    ASSERT_TRUE(demo::put_yearly_value("2027", "SUBTRANSP", 200000));
    variable("Prs:PrommasSub", "S");
    variable("Prs:AjustMin", "S");
    for (const double average : {500000.0, 0.0}) {
        PrsGroup prs;
        prs.F_FIN = make_date(1, 31, 2027);
        prs.VLRSUB = 140000;
        Promsal p = entered(prs);
        VSY.SAL_MIN_LEGA = 0;
        p.SAL_PRO_LIQ = average;
        p.AJUSTE_MINIMO();
        EXPECT_EQ(p.SAL_PRO_LIQ, average);
        EXPECT_EQ(p.MINIMO, 0);
    }
    EXPECT_TRUE(traced(" O_PROMSAL Salario minimo legal no encontrado para el año 2027"));
}

// "BAUX": the minimum is the basic salary over the salary-change window plus the
// subsidy; the average itself is kept while that basic salary is looked for.
TEST_F(SalaryChangeWindowTest, TheMinimumOfTheBasicSalaryAndSubsidyFindsItsBasicSalaryOnce) {
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    variable("AjusMin", "S");
    variable("Prs:TipMin", "BAUX");
    struct Case {
        const char* what;
        rt::Date change;
        const char* basic_adjusts;  // "Prs:AjustMinBas"
        double basic;
    };
    const rt::Date may15 = make_date(5, 15, 2026);
    const Case cases[] = {
        {"no change inside the window", make_date(2, 15, 2026), "", 1200000},
        {"a change inside the window", may15, "", weighted(may15)},
        // The averaged basic salary adjusts itself to the minimum, which would look for
        // the basic salary again: it is looked for once.
        {"a change, the basic salary adjusting itself", may15, "S", weighted(may15)},
    };
    for (const Case& c : cases) {
        salary(make_date(1, 1, 2020), 1000000);
        salary(c.change, 1200000);
        variable("Prs:AjustMinBas", c.basic_adjusts);
        PrsGroup prs = window();
        prs.VLRSUB = 140000;
        Promsal p = with_salary_in_force(prs);
        p.SAL_PRO_LIQ = 1000000;
        p.AJUSTE_MINIMO();
        EXPECT_NEAR(p.SalBasMes, c.basic, 1e-6) << c.what;
        EXPECT_NEAR(p.MINIMO, c.basic + 200000, 1e-6) << c.what;
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.basic + 200000, 1e-6) << c.what;
        ASSERT_TRUE(db().exec("DELETE FROM HSL"));
    }
}

}  // namespace
