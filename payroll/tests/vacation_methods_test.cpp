// The vacation policy's valuation of an entry paid in time by last year's average: the
// hourly average of the grouping, the rule that combines it with the current hourly salary,
// and the raise of an integral salary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/salary.h"
#include "payroll/policies/vacation/lq034.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

using vacation_pay::Lq034;

class VacationMethodsTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        GLO.W_SALH_ACT = 5000;
    }
};

// The grouping's hourly average: by "Divisor", by the grouping's hours (a day's value over
// the hours per day) or by the days of the averaging year; nothing for a value of 0.
TEST_F(VacationMethodsTest, TheHourlyAverageComesFromTheDivisorTheHoursOrTheYear) {
    struct Case {
        const char* what;
        double value, hours, divisor, year_days, per_hour;
    } cases[] = {
        {"horas del grupo", 3'600'000, 2'880, 0, 360, 1'250},
        {"divisor", 3'600'000, 2'880, 1'000, 360, 3'600},
        {"dias del ano", 3'600'000, 0, 0, 360, 1'250},
        {"sin horas ni ano", 3'600'000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.w_Vlr = c.value;
        p.w_Hrs = c.hours;
        p.TBC.DIVISOR = c.divisor;
        p.TBC.VLR_1 = c.year_days;
        p.VERIFICA_VALOR();
        EXPECT_DOUBLE_EQ(p.w_Sal_Hr, c.per_hour) << c.what;
    }
}

// 120 hours at 5,000 an hour and an average of 1,250 (the worked example: 750,000 with the
// rule blank); "a" in lower case is not the higher-of rule.
TEST_F(VacationMethodsTest, EachRuleCombinesTheHourlySalaryAndTheAverage) {
    struct Case {
        const char* ps1;
        const char* ps2;
        double average, extra, per_hour;
    } cases[] = {
        {"", "", 1'250, 0, 6'250},    {"", "S", 1'250, 100, 5'100},
        {"", "L", 1'250, 100, 1'350}, {"", "F", 1'250, 0, 14.0 / 12 * 5'000},
        {"A", "", 1'250, 0, 5'000},   {"A", "", 7'000, 10, 7'010},
        {"a", "", 1'250, 0, 6'250},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.PM1PS1 = c.ps1;
        p.TBC.PM1PS2 = c.ps2;
        p.w_Sal_Hr = c.average;
        p.wVlrAgn = c.extra;
        p.Fact = 1;
        GLO.W_HRS_LIQ = 120;
        GLO.W_VLR_LIQ = 1'000;  // what earlier steps left for the entry
        p.LIQUIDE_CAL_PROM();
        const std::string what = std::string(c.ps1) + "/" + c.ps2;
        EXPECT_DOUBLE_EQ(p.wsalh, c.per_hour) << what;
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 1'000 + 120 * c.per_hour) << what;
        EXPECT_DOUBLE_EQ(p.LOC_W_VLR, 120 * c.per_hour) << what;
        EXPECT_DOUBLE_EQ(GLO.MLQSALPRO, c.per_hour * 240) << what;
    }
}

// An integral salary with "Fact_Pres" "S" is raised by the year's percentage, or by the
// employee's own when positive; without "Fact_Pres" exactly "S" it is not.
TEST_F(VacationMethodsTest, AnIntegralSalaryIsRaisedByItsBenefitFactor) {
    EMP.REL_LABORAL = VSY.REL_SALIN.str();
    VSY.PORC_SAL_INT = 30;
    struct Case {
        const char* fact_pres;
        double own, per_hour;
    } cases[] = {{"S", 0, 6'500}, {"S", 25, 6'250}, {"s", 0, 5'000}, {"", 25, 5'000}};
    for (const Case& c : cases) {
        EMP.FACT_PREST = c.own;
        Lq034 p;
        p.TBC.FACT_PRES = c.fact_pres;
        p.TBC.PM1PS2 = "S";
        GLO.W_HRS_LIQ = 1;
        p.LIQUIDE_CAL_PROM();
        EXPECT_DOUBLE_EQ(p.wsalh, c.per_hour) << c.fact_pres << " " << c.own;
    }
}

// Outside the concept's grouping the extra hourly amount is 1.5/12 of the hourly salary;
// without groupings the average stays 0 and the window is the year before the leave.
TEST_F(VacationMethodsTest, AnEmployeeOutsideTheGroupingGetsTheExtraHourlyAmount) {
    Lq034 p;
    p.TBC.VLR_1 = 360;
    p.QVAC.buffer.F_SAL_R = rt::make_date(12, 14, 2026);
    p.wOtrTip = 1;
    p.CALCULA_PROM_VACACIONES();
    EXPECT_DOUBLE_EQ(p.wVlrAgn, 5'000 * 1.5 / 12);
    EXPECT_DOUBLE_EQ(p.w_Sal_Hr, 0);
    EXPECT_EQ(p.F_FIN, rt::make_date(12, 14, 2026));
    EXPECT_EQ(p.F_INI, std::max(rt::make_date(12, 14, 2026) - 360, EMP.F_ANTIGUEDAD));
}

// A money entry: with "BasicoCaus" "S" the basic salary of the raise in force at the planned
// leave date (not at the period), over the payroll type's hours; without it the current
// hourly salary (no grouping: no average).
TEST_F(VacationMethodsTest, AMoneyEntryIsValuedAtTheSalaryInForceAtThePlannedLeave) {
    TNM.DIAS_P = 15;
    demo::SalaryRow raise;
    raise.employee = "E007";
    raise.from = rt::make_date(1, 1, 2027);
    raise.salary = 1'600'000;
    ASSERT_TRUE(demo::put_salary(raise));
    struct Case {
        const char* basic;
        rt::Date planned;
        double monthly;
    } cases[] = {
        {"S", rt::make_date(12, 14, 2026), 2'800'000},
        {"S", rt::make_date(1, 4, 2027), 3'200'000},
        {"", rt::make_date(1, 4, 2027), 5'000 * 240},
    };
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "BasicoCaus", c.basic);
        Lq034 p;
        p.QVAC.buffer.F_SAL_P = c.planned;
        GLO.W_HRS_LIQ = 56;
        GLO.W_VLR_LIQ = 0;
        p.DINERO();
        const std::string what = std::string(c.basic) + " " + rt::num_text(c.monthly);
        EXPECT_DOUBLE_EQ(GLO.MLQSALPRO, c.monthly) << what;
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.monthly / 240 * 56, 1e-6) << what;
        EXPECT_EQ(p.sql_failures, 0u) << what;
    }
}

// "Promedio" "A" values nothing: the entry records 0 and the run counts a failure, while
// last year's average values the same entry.
TEST_F(VacationMethodsTest, ThePreviousBaseMethodIsRefusedVisibly) {
    run_kit::put_variable(TBC.CONCEPTO.str(), "Promedio", "A");
    Lq034 p;
    p.pagvac = 1;
    p.QVAC.buffer.F_SAL_R = rt::make_date(12, 14, 2026);
    GLO.W_HRS_LIQ = 56;
    GLO.W_VLR_LIQ = 0;
    const long before = rt::failure_count();
    p.SALARIO_();
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_EQ(rt::failure_count(), before + 1);
    run_kit::put_variable(TBC.CONCEPTO.str(), "Promedio", "");
    Lq034 q;
    q.pagvac = 1;
    q.QVAC.buffer.F_SAL_R = rt::make_date(12, 14, 2026);
    q.SALARIO_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 56 * 5'000);
    EXPECT_EQ(rt::failure_count(), before + 1);
}

// The average service's answer valued: by the days to pay ("PagaDiasT" "S" or "E"), per
// hour, per day over a fixed 8 hours ("SalRd" "R"), or per month.
TEST_F(VacationMethodsTest, TheAverageIsValuedByItsClassAndTheDaysToPay) {
    struct Case {
        const char* what;
        const char* days_taken;
        double days_to_pay;
        const char* kind;
        const char* daily;
        double average, value, recorded, hours_to_pay;
    } cases[] = {
        {"15 dias de 15", "S", 15, "", "", 2'400'000, 1'200'000, 2'400'000, 120},
        {"7.5 dias de 15", "S", 7.5, "", "", 2'400'000, 600'000, 2'400'000, 60},
        {"E", "E", 7.5, "", "", 2'400'000, 600'000, 2'400'000, 120},
        {"por hora", "", 0, "H", "", 10'000, 1'200'000, 2'400'000, 0},
        {"por dia", "", 0, "", "R", 80'000, 1'200'000, 10'000, 0},
        {"por mes", "", 0, "", "", 2'400'000, 1'200'000, 2'400'000, 0},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.PAGADIAST = c.days_taken;
        p.TBC.DIASPAGAR = c.days_to_pay;
        p.TBC.CLASESAL = c.kind;
        p.TBC.SALRD = c.daily;
        p.QVAC.buffer.DIAS_P = 15;
        p.PROMMES = c.average;
        GLO.W_HRS_LIQ = 120;
        GLO.W_VLR_LIQ = 0;
        p.LIQUIDE_PROMSAL();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.value) << c.what;
        EXPECT_DOUBLE_EQ(p.LOC_W_VLR, c.value) << c.what;
        EXPECT_DOUBLE_EQ(GLO.MLQSALPRO, c.recorded) << c.what;
        EXPECT_DOUBLE_EQ(p.W_HORAS_PAGAR, c.hours_to_pay) << c.what;
    }
}

}  // namespace
