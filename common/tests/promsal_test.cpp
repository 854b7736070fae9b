// The average salary's frame: the payroll type without hours, the kinds of salary and how
// their amounts combine (the cap of "T" included), the excess, the rounding, the class of
// the result with its day factor and the guarded divisions, on a year of fixed salary, of
// variable salary and of a raise inside the window.
#include "common/average/promsal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/average.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using salary_average::Promsal;

constexpr const char* kPromsalTestConcept = "0300";  // a vacation concept paid on the average

class PromsalTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kPromsalTestConcept;
        TBC.POL_PERIOD = "LQ058";
        ASSERT_TRUE(demo::put_payroll_type({"01", "Quincenal", 240, 8, 15}))
            << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = "E100";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(3, 15, 2020);
    }
    void TearDown() override {
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kPromsalTestConcept, "No", "No", name, value}))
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
    bool traced(const std::string& text) const { return trace_has(text); }
};

TEST_F(PromsalTest, PayrollTypeWithoutHoursGivesZeroAndOneTraceLine) {
    EMP.TIPO_NOM = "99";
    PrsGroup prs;
    prs.TIPO_SAL = "B";
    prs.VLR_EXCESO = 100000;  // nothing after the entry runs: no excess either
    EXPECT_EQ(O_PROMSAL(prs), 0);
    EXPECT_TRUE(traced("Tipo de Nomina no encontrada 99 Revise Empleado E100"));
}

// What the kind of salary makes of the amounts its steps left: the average (PRO), the
// monthly basic salary (BAS), the cap, and for "X" the monthly amount with its additions
// and the bare basic salary.
TEST_F(PromsalTest, EachKindCombinesTheAverageTheBasicSalaryAndTheCap) {
    struct Case {
        const char* kind;
        double pro, bas, cap, salpro, salbasmes;
        double expected;
    };
    const Case cases[] = {
        {"B", 2400000, 2400000, 0, 0, 0, 2400000},
        {"P", 2550000, 2000000, 0, 0, 0, 2550000},
        {"M", 2200000, 2400000, 0, 0, 0, 2400000},  // the basic salary is greater
        {"M", 2550000, 2000000, 0, 0, 0, 2550000},
        {"U", 500000, 2000000, 0, 0, 0, 2500000},
        {"A", 2200000, 2400000, 0, 0, 0, 4600000},
        {"C", 2200000, 2400000, 0, 0, 0, 2400000},
        {"C", 2550000, 2000000, 0, 0, 0, 2550000},
        {"T", 3000000, 2000000, 0, 0, 0, 3000000},  // no cap configured: the average stays
        {"T", 3000000, 2000000, 2500000, 0, 0, 2500000},
        {"T", 3000000, 2000000, 3000000, 0, 0, 3000000},
        {"T", 3000000, 2000000, 3500000, 0, 0, 3000000},
        {"T", 1800000, 2000000, 1000000, 0, 0, 1800000},  // below the basic salary: no cap
        {"X", 0, 0, 2600000, 2300000, 2000000, 2300000},
        {"X", 0, 0, 2600000, 1900000, 2000000, 2000000},
        {"X", 0, 0, 2600000, 2900000, 2000000, 2600000},
        {"X", 0, 0, 1500000, 2900000, 2000000, 2900000},  // a cap under the basic: none
        {"Z", 2550000, 2000000, 0, 0, 0, 2000000},        // unknown kind: the basic salary
    };
    for (const Case& c : cases) {
        Promsal p;
        p.PRS.TIPO_SAL = c.kind;
        p.SAL_PRO_LIQ = c.pro;
        p.SAL_BAS_MES = c.bas;
        p.TOPESAL = c.cap;
        p.SALPRO = c.salpro;
        p.SalBasMesX = c.salbasmes;
        p.COMBINAR();
        EXPECT_DOUBLE_EQ(p.SAL_PRO_LIQ, c.expected)
            << c.kind << " PRO " << c.pro << " BAS " << c.bas << " cap " << c.cap;
    }
}

TEST_F(PromsalTest, EachKindStoresItsWorksheetLabel) {
    struct Case {
        const char* kind;
        const char* label;
    };
    const Case cases[] = {{"", "BASICO"},
                          {"B", "BASICO"},
                          {"P", "PROMEDIO"},
                          {"M", "PROMEDIO MAXIMO"},
                          {"U", "UNION"},
                          {"S", ""},
                          {"C", "COMPARACIÓN"},
                          {"V", "VARIABLE"},
                          {"A", "AMBOS"},
                          {"H", "PANAMA"},
                          {"T", "COMPARACION TOPE"},
                          {"X", "COMPARACION"},
                          {"I", "IBC MES ANTERIOR"},
                          {"Z", "BASICO"}};
    for (const Case& c : cases) {
        Promsal p;
        p.PRS.TIPO_SAL = c.kind;
        p.TIPO_DE_SALARIO();
        EXPECT_EQ(p.TIPO_SALARIO.clip(), c.label) << "kind '" << c.kind << "'";
        // The second label: the basic salary's, or the average's when the kind averages
        // (its kind of average is blank here: the accumulated values).
        const std::string kind = c.kind;
        const bool basic = kind.empty() || kind == "B";
        const bool averages = kind == "P" || kind == "M" || kind == "U" || kind == "S" ||
                              kind == "C" || kind == "A" || kind == "T";
        EXPECT_EQ(p.PROMEDIO.clip(), basic      ? "PROMEDIO DE SALARIOS"
                                     : averages ? "PROMEDIO ACUMULADOS"
                                                : "")
            << c.kind;
    }
    Promsal s;
    s.PRS.TIPO_SAL = "S";
    s.TIPO_DE_SALARIO();
    EXPECT_EQ(s.PROMMASSUB, "S");  // the average then adds the transport subsidy
}

// "Y": the average, except in December, where the basic salary is paid unless the salary
// changed since 1 October for an employee who was there before that date.
TEST_F(PromsalTest, KindYIsTheAverageOrInDecemberTheBasicSalary) {
    struct Case {
        rt::Date end, seniority, last_change;
        const char* kind;
        const char* average;
        std::int32_t change_days;
    };
    const Case cases[] = {
        {make_date(12, 15, 2026), make_date(3, 15, 2026), make_date(11, 1, 2026), "P", "P", 0},
        {make_date(12, 15, 2026), make_date(3, 15, 2026), make_date(3, 15, 2026), "B", "H", 90},
        {make_date(12, 15, 2026), make_date(10, 15, 2026), make_date(11, 1, 2026), "B", "H", 90},
        {make_date(6, 30, 2026), make_date(3, 15, 2026), make_date(3, 15, 2026), "P", "P", 90},
    };
    for (const Case& c : cases) {
        Promsal p;
        p.PRS.TIPO_SAL = "Y";
        p.PRS.F_FIN = c.end;
        p.PRS.DIASCHGSAL = 90;
        EMP.F_ANTIGUEDAD = c.seniority;
        p.FCHULTSLR = c.last_change;
        p.TIPO_Y();
        EXPECT_EQ(p.PRS.TIPO_SAL.clip(), c.kind)
            << trace_date(c.end) << " " << trace_date(c.last_change);
        EXPECT_EQ(p.PRS.TIPO_PROM.clip(), c.average);
        EXPECT_EQ(p.PRS.DIASCHGSAL, c.change_days);
    }
    Promsal december;
    december.PRS.TIPO_SAL = "Y";
    december.PRS.F_FIN = make_date(12, 15, 2026);
    december.TIPO_Y();
    EXPECT_EQ(december.FCHLIMSLR, make_date(10, 1, 2026));
}

TEST_F(PromsalTest, TheReportLinesAreWrittenWhenTheReportIsAskedOnly) {
    // The combination, the excess and the end of a call, without "DebugRpt" and then with it.
    const char* lines[] = {" SALARIO PROMEDIO POR BASICO :", " SALARIO PROMEDIO * EXCESO ",
                           " SALARIO PROMEDIO + EXCESO ", " SALARIO PROMEDIO FINAL : ",
                           " P - PERÍODO, SI ES BLANCO - MENSUAL) : "};
    for (const double asked : {0.0, 1.0}) {
        Promsal p{};
        p.DEBUGRPT = asked;
        p.PRS.TIPO_SAL = "B";
        p.SAL_PRO_LIQ = 2400000;
        p.COMBINAR();
        p.PRS.POR_EXCESO = 1.3;
        p.PRS.VLR_EXCESO = 50000;
        p.EXCESO();
        p.FINAL();
        for (const char* line : lines) EXPECT_EQ(traced(line), asked != 0) << line << " " << asked;
    }
    EXPECT_TRUE(traced(" SALARIO PROMEDIO * EXCESO 3120000 PORCENTAJE EXCESO 1.3"));
}

TEST_F(PromsalTest, TheExcessIsAFactorUpTo100AndAPercentageAbove) {
    struct Case {
        const char* tipporexc;
        double benefit_factor, por_exceso, vlr_exceso;
        double expected;
    };
    const Case cases[] = {
        {"FE", 30, 0, 0, 2600000},  // the employee's benefit factor: 130 %
        {"fe", 30, 1.3, 0, 2600000},
        {"FE", 0, 1.3, 0, 2600000},  // no factor of the employee: the group's excess
        {"", 30, 1.3, 0, 2600000},
        {"", 0, 100, 0, 200000000},  // 100 is still a factor
        {"", 0, 150, 0, 3000000},
        {"", 0, 0, 50000, 2050000},
        {"", 0, 1.3, 50000, 2650000},  // the amount is added after the factor
        {"", 0, 0, 0, 2000000},
    };
    for (const Case& c : cases) {
        Promsal p;
        p.PRS.TIPPOREXC = c.tipporexc;
        p.PRS.POR_EXCESO = c.por_exceso;
        p.PRS.VLR_EXCESO = c.vlr_exceso;
        EMP.FACT_PREST = c.benefit_factor;
        p.SAL_PRO_LIQ = 2000000;
        p.EXCESO();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 1e-6)
            << c.tipporexc << " " << c.benefit_factor << " " << c.por_exceso;
    }
}

// The monthly amount rounded (or not, by "RedProm") and turned into the class asked, on a
// payroll type of 240 hours a month and 8 a day, 15 days a period.
TEST_F(PromsalTest, TheResultClassConvertsTheRoundedMonthlyAmount) {
    struct Case {
        const char* clase;
        const char* redprom;
        const char* factor_dia;
        double expected;
    };
    const Case cases[] = {
        {"", "", "", 2550000},          {"", "N", "", 2550000.4},
        {"D", "", "", 85000},           {"d", "N", "", 2550000.4 / 30},
        {"D", "F", "", 85000},  // rounded after the conversion
        {"H", "", "", 10625},           {"P", "", "", 1275000},
        {"A", "", "", 85000},                                   // 30 days without "Prs:factorDia"
        {"F", "", "", 2550000 / 23.83}, {"U", "", "", 382500},  // 0.15, not 15
        {"A", "", "2500", 102000},      {"F", "", "3000", 85000},
        {"U", "", "20", 510000},        {"Q", "", "", 2550000},  // an unknown class stays monthly
    };
    for (const Case& c : cases) {
        variable("RedProm", c.redprom);
        variable("Prs:factorDia", c.factor_dia);
        PrsGroup prs;
        prs.CLASESAL = c.clase;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2550000.4;
        p.RESULTADO();
        EXPECT_NEAR(p.SALPRO, c.expected, 1e-6) << "class " << c.clase << " RedProm " << c.redprom;
        EXPECT_NEAR(p.PROMEDIOFIN, std::string(c.redprom) == "" ? 2550000 : 2550000.4, 1e-6);
    }
}

// "Prs:AjustarTNM" makes a daily amount a thirtieth of the month; the hourly and
// per-period amounts keep the payroll type's own hours. A type without hours per month
// gives 0 with a trace line instead of an infinite amount.
TEST_F(PromsalTest, TheAdjustedMonthServesOnlyTheDailyClassAndZeroHoursAreGuarded) {
    ASSERT_TRUE(demo::put_payroll_type({"02", "Siete horas", 210, 7, 15})) << rt::driver_message();
    ASSERT_TRUE(demo::put_payroll_type({"03", "Sin horas", 0, 8, 15})) << rt::driver_message();
    variable("Prs:AjustarTNM", "S");
    struct Case {
        const char* type;
        const char* clase;
        double expected;
    };
    const Case cases[] = {
        {"02", "D", 2550000.0 / 240 * 7},
        {"02", "H", 2550000.0 / 210},
        {"03", "D", 2550000.0 / 240 * 8},
        {"03", "H", 0},
        {"03", "P", 0},
    };
    for (const Case& c : cases) {
        EMP.TIPO_NOM = c.type;
        PrsGroup prs;
        prs.CLASESAL = c.clase;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2550000;
        p.RESULTADO();
        EXPECT_NEAR(p.SALPRO, c.expected, 1e-6) << c.type << " " << c.clase;
    }
    EXPECT_TRUE(
        traced("O_PROMSAL división por cero: horas por mes en cero, Empleado E100 "
               "Concepto 0300"));
}

TEST_F(PromsalTest, TheEntryKeepsTheSubsidyOnlyWhenPaidAndDefaultsTheCalendar) {
    PrsGroup prs;
    prs.VLRSUB = 200000;
    prs.DIASAUSE = 2;
    {
        Promsal p = entered(prs);
        EXPECT_EQ(p.PRS.VLRSUB, 200000);  // no subsidy control
        EXPECT_EQ(p.PRS.TIPCLD.clip(), "C");
        EXPECT_EQ(p.VLRSUB_RECIBIDO, 200000);
        EXPECT_EQ(p.DIASAUSE_RECIBIDO, 2);
        EXPECT_EQ(p.FCTJOR, 1);
    }
    variable("Prs:CtrolSub", "s");
    {
        Promsal p = entered(prs);
        EXPECT_EQ(p.PRS.VLRSUB, 0);  // controlled and "Prs:PagSub" not "S"
        EXPECT_EQ(p.VLRSUB_RECIBIDO, 0);
    }
    variable("Prs:PagSub", "S");
    EXPECT_EQ(entered(prs).PRS.VLRSUB, 200000);
    prs.TIPCLD = "K";
    EXPECT_EQ(entered(prs).PRS.TIPCLD.clip(), "K");
}

// A year of salary, as the payroll office computes the vacation base by hand. The amounts
// the steps leave (the salary in force, the time-weighted basic salary of a raise, the
// average of the accumulations) come with those steps; here they are set as the steps
// will leave them, and the frame's part is checked: the kind of salary, the benefit
// factor, the rounding and the daily class.
TEST_F(PromsalTest, AYearOfFixedVariableAndRaisedSalaryGivesTheDailyVacationBase) {
    struct Case {
        const char* what;
        const char* kind;
        double basic;    // monthly basic salary in force
        double average;  // what the kind's steps leave
        const char* tipporexc;
        double benefit_factor;
        double daily;
    };
    const Case cases[] = {
        // Fixed salary of 2,600,000 all year: the average is the salary; a day is a
        // thirtieth: 86,666.67.
        {"fixed", "B", 2600000, 2600000, "", 0, 2600000.0 / 30},
        {"fixed as average", "P", 2600000, 2600000, "", 0, 2600000.0 / 30},
        // Variable salary: 2,000,000 a month plus overtime, 30,600,000 accumulated over
        // 360 days, 2,550,000 a month; greater than the basic salary: 85,000 a day.
        {"variable", "M", 2000000, 30600000.0 / 360 * 30, "", 0, 85000},
        // The same for an integral-salary employee whose benefit factor is 30 %:
        // 2,550,000 x 1.30 = 3,315,000, 110,500 a day.
        {"variable, integral", "M", 2000000, 2550000, "FE", 30, 110500},
        // A raise from 2,000,000 to 2,400,000 on 1 July: six months at each salary give a
        // time-weighted 2,200,000, below the salary in force: 80,000 a day.
        {"raise, compared", "C", 2400000, 2200000, "", 0, 80000},
        // After the raise, 300,000 a month of commissions added to the basic salary of
        // 2,400,000 ("A"): 2,700,000, 90,000 a day.
        {"raise, both", "A", 2400000, 300000, "", 0, 90000},
        // A variable average of 2,333,333.33 (28,000,000 over the year) is rounded to the
        // peso before it becomes a day: 77,777.77 and not 77,777.78.
        {"variable, rounded", "P", 2000000, 28000000.0 / 12, "", 0, 2333333.0 / 30},
    };
    for (const Case& c : cases) {
        EMP.FACT_PREST = c.benefit_factor;
        PrsGroup prs;
        prs.TIPO_SAL = c.kind;
        prs.CLASESAL = "D";
        prs.TIPPOREXC = c.tipporexc;
        Promsal p = entered(prs);
        p.SAL_BAS_MES = c.basic;
        p.SALPRO = c.basic;
        p.SAL_PRO_LIQ = c.average;
        p.COMBINAR();
        p.EXCESO();
        p.RESULTADO();
        EXPECT_NEAR(p.SALPRO, c.daily, 1e-6) << c.what;
    }
}

}  // namespace
