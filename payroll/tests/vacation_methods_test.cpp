// The vacation policy's valuation methods: last year's average (the hourly average of the
// grouping, the rule that combines it with the current hourly salary, the raise of an
// integral salary), the salary in force, the average-salary service and the look-up of the
// previous contribution base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/salary.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/ruvak.h"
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
    // The trace lines that are exactly `line` (trailing blanks apart).
    long lines_equal(const std::string& line) const {
        const std::vector<std::string> all = trace();
        return static_cast<long>(std::count(all.begin(), all.end(), rt::clip(line)));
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

// A salary history that cannot be read values no money entry at a salary of 0: the
// statement is traced, the run counts a failure and the entry records nothing; read again,
// the same entry is valued.
TEST_F(VacationMethodsTest, AnUnreadableSalaryHistoryValuesNoMoneyEntry) {
    run_kit::put_variable(TBC.CONCEPTO.str(), "BasicoCaus", "S");
    auto money_entry = [] {
        Lq034 p;
        p.pagvac = 2;
        p.QVAC.buffer.PAGVAC = 2;
        p.QVAC.buffer.DIAS_DIN = 5;
        p.QVAC.buffer.F_SAL_P = rt::make_date(12, 14, 2026);
        GLO.W_VLR_LIQ = 0;
        p.LIQUIDAR_();
        return p.sql_failures;
    };
    exec("ALTER TABLE HSL RENAME TO HSL_APARTE");
    const long before = rt::failure_count();
    EXPECT_EQ(money_entry(), 1u);
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_TRUE(trace_has(" ERROR EN CONCEPTO " + TBC.CONCEPTO.str() + " O_PROMSAL HSL "));
    exec("ALTER TABLE HSL_APARTE RENAME TO HSL");
    EXPECT_EQ(money_entry(), 0u);
    EXPECT_GT(GLO.W_VLR_LIQ, 0);
    EXPECT_EQ(rt::failure_count(), before + 1);
}

// "Promedio" "A" values nothing: the entry records 0, the run counts a failure and leaves a
// run message naming the concept, while last year's average values the same entry.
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
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = '" + EMP.EMPLEADO.clip() +
              "' AND MENSAJE = 'Vacaciones " + TBC.CONCEPTO.clip() + ": Promedio A sin valor'"),
        1);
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

// The average group the service receives: the concept's settings with the defaults the
// method gives them (the days of the sums onto the basic salary and the extralegal divisor
// from "Vlr_1", the extralegal end at the average date), the planned leave as the end of
// an hourly salary's average, and the extras dropped by "RevExtPrd" after the month.
TEST_F(VacationMethodsTest, TheAverageGroupIsFilledFromTheConceptsSettings) {
    const rt::Date average_date = rt::make_date(11, 30, 2026);
    const rt::Date planned = rt::make_date(12, 14, 2026);
    struct Case {
        const char* what;
        const char* salary_kind;
        const char* drop_extras;
        rt::Date month_end;
        rt::Date end;
        std::int32_t extra_end;
        double extra_divisor;
    } cases[] = {
        {"basico", "", "", {}, average_date, average_date.day_number(), 360},
        {"por hora", "h", "", {}, planned, average_date.day_number(), 360},
        {"RevExtPrd antes del mes", "", "S", rt::make_date(12, 31, 2026), average_date,
         average_date.day_number(), 360},
        {"RevExtPrd despues del mes", "", "s", average_date, average_date, 0, 0},
    };
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "RevExtPrd", c.drop_extras);
        Lq034 p;
        p.TBC.TIPO_SAL = c.salary_kind;
        p.TBC.VLR_1 = 360;
        p.TBC.AGRUP_CPT_AC = "VBA1";
        p.TBC.AGRUP_CPT_AH = "VBH1";
        p.TBC.AGRUP_CPT_BSV = "VBS1";
        p.TBC.EXT_AGRUP = "VEX1";
        p.TBC.EXT_DIV = 400;
        p.TBC.CALENDARIO = "C";
        p.TBC.CLASESAL = "Mensual";
        p.FechaProm = average_date;
        p.FchFnl = c.month_end;
        p.FECHASALARIO = rt::make_date(12, 1, 2026);
        p.QVAC.buffer.F_SAL_P = planned;
        p.OPROMSAL();
        const PrsGroup& prs = RUVAK::MOD.LOCGRPPRS;
        EXPECT_EQ(prs.CPTPAG.str(), TBC.CONCEPTO.str()) << c.what;
        EXPECT_EQ(prs.AGRUP_CPT_BA.str(), "VBA1") << c.what;
        EXPECT_EQ(prs.AGRUP_CPT_BH.str(), "VBH1") << c.what;
        EXPECT_EQ(prs.F_FIN, c.end) << c.what;
        EXPECT_EQ(prs.DIASLRPRM, 360) << c.what;
        EXPECT_EQ(prs.DIASBSV, 360) << c.what;
        EXPECT_EQ(prs.CLASESAL.str(), "M") << c.what;
        EXPECT_EQ(prs.EXTF_FIN.day_number(), c.extra_end) << c.what;
        EXPECT_DOUBLE_EQ(prs.EXT_DIV, c.extra_divisor) << c.what;
        EXPECT_EQ(prs.EXT_AGRUP.blank(), c.extra_divisor == 0) << c.what;
        EXPECT_EQ(prs.FECHASALARIO, rt::make_date(12, 1, 2026)) << c.what;
        EXPECT_DOUBLE_EQ(prs.DIASAUSE, 0) << c.what;
    }
}

// The absence window reported to the service: the year before the average date (by the
// commercial calendar with "Calendario" "C"), not before the seniority date, unless
// "Fi_Au" and "Ff_Au" give it; none for "TipAu" blank or "N".
TEST_F(VacationMethodsTest, TheAbsenceWindowEndsOnTheAverageDate) {
    const rt::Date average_date = rt::make_date(11, 30, 2026);
    struct Case {
        const char* kind;
        const char* calendar;
        double year_days;
        const char* first;
        rt::Date from, to;
    } cases[] = {
        {"", "C", 360, "", {}, {}},
        {"n", "C", 360, "", {}, {}},
        {"M", "J", 365, "", average_date - 364, average_date},
        {"M", "C", 360, "", O_FCHCOMERCIAL(average_date, 360, "-") + 1, average_date},
        {"M", "J", 3650, "", EMP.F_ANTIGUEDAD, average_date},
        {"M", "J", 365, "47000", rt::Date::from_day_number(47000), average_date},
    };
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "TipAu", c.kind);
        run_kit::put_variable(TBC.CONCEPTO.str(), "Fi_Au", c.first);
        Lq034 p;
        p.TBC.CALENDARIO = c.calendar;
        p.TBC.VLR_1 = c.year_days;
        p.FechaProm = average_date;
        p.AUSENCIAS();
        const std::string what = std::string(c.kind) + " " + c.calendar + " " + c.first;
        EXPECT_EQ(rt::Date::from_day_number(p.TBC.FI_AU), c.from) << what;
        EXPECT_EQ(rt::Date::from_day_number(p.TBC.FF_AU), c.to) << what;
        EXPECT_DOUBLE_EQ(p.DiasAusencia, 0) << what;  // the demo employee has no absences
    }
}

// One entry of 56 hours valued by each method: the service's monthly average (the basic
// salary of 2,800,000 for an employee without variable pay), "Promedio" "A" (refused: 0),
// last year's average and the salary in force (both the current hourly salary here).
TEST_F(VacationMethodsTest, TheFourMethodsValueOneEntry) {
    struct Case {
        const char* method;
        std::uint8_t pay;
        double monthly;  // the salary the value is per month of hours of; 0 for none
    } cases[] = {{"S", 1, 2'800'000}, {"A", 1, 0}, {"", 1, 5'000 * 240}, {"", 2, 5'000 * 240}};
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "Promedio", c.method);
        TNM.HORS_POR_MES = 240;
        TNM.HRS_DIA = 8;
        Lq034 p;
        p.pagvac = c.pay;
        p.QVAC.buffer.F_SAL_R = rt::make_date(12, 14, 2026);
        p.QVAC.buffer.F_SAL_P = rt::make_date(12, 14, 2026);
        GLO.W_HRS_LIQ = 56;
        GLO.W_VLR_LIQ = 0;
        p.SALARIO_();
        const std::string what = std::string(c.method) + " " + std::to_string(c.pay);
        // The average service leaves the employee's own payroll type in TNM.
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.monthly / TNM.HORS_POR_MES * 56, 1e-6) << what;
        EXPECT_NEAR(p.LOC_W_VLR, c.monthly / TNM.HORS_POR_MES * 56, 1e-6) << what;
    }
}

// "AplicFactJor" "S" divides the service's average by the working-time and salary factors.
TEST_F(VacationMethodsTest, TheAverageIsBroughtToAFullDayByTheWorkingTimeFactor) {
    Lq034 p;
    p.TBC.VLR_1 = 360;
    p.TBC.APLICFACTJOR = "S";
    p.Fact = 0.5;
    GLO.HSLFCT = 1;
    p.FechaProm = rt::make_date(11, 30, 2026);
    p.OPROMSAL();
    EXPECT_DOUBLE_EQ(p.PROMMES, 2 * 2'800'000);
}

// The previous contribution base: nothing without "Servicio" or an affiliation to it; two
// trace lines when the month before the average date was not declared; none when it was.
TEST_F(VacationMethodsTest, AMissingPreviousBaseIsTraced) {
    const std::string missing =
        " NO SE ENCONTRO EL IBC PARA  empleado E007 Periodo 202611 al 202611 servicio SA";
    const std::string end = " FIN BUSCARIBCAMA_ANTERIOR w_Dias$ 0 w_diasvac$ 0 VVac$ 0";
    RUVAK::MOD.QESE.buffer.EMP_SS = "EPS001";
    RUVAK::MOD.QESE.buffer.SERVICIO = demo::kHealthService;
    struct Case {
        const char* service;
        bool declared, traced;
    } cases[] = {
        {"", false, false}, {"XX", false, false}, {"SA", false, true}, {"SA", true, false}};
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "Servicio", c.service);
        if (c.declared) {
            ASSERT_TRUE(
                demo::put_declared_month({"2026", "11", "EPS001", "PRINCIPAL", demo::kHealthService,
                                          "E007", "1010000007", 30, 2'800'000, 0}));
        }
        const long before_missing = lines_equal(missing), before_end = lines_equal(end);
        Lq034 p;
        p.FechaProm = rt::make_date(12, 13, 2026);
        GLO.W_VLR_LIQ = 1'000;
        p.BUSCARIBCAMA_ANTERIOR();
        const long added = c.traced ? 1 : 0;
        EXPECT_EQ(lines_equal(missing), before_missing + added) << c.service << " " << c.declared;
        EXPECT_EQ(lines_equal(end), before_end + added) << c.service << " " << c.declared;
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 1'000);  // the method values nothing
    }
}

}  // namespace
