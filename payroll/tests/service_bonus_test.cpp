// The service bonus of a semester or a year on the demo company's people: the window and
// its worked days, and the monthly value with its caps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"

namespace {

rt::Date day_tests_service_bonus_test(long y, long m, long d) {
    return rt::make_date(m, d, y);
}

class ServiceBonusTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9920";
        c.description = "Prima de servicios";
        c.pay_policy = "LQ092";
        ASSERT_TRUE(demo::put_concept(c));
        // The second semester, window end the month's last day; "TpPrima" "V" pays the
        // bonus days earned, and with as many bonus days as window days that is the count
        // of worked days.
        variable("MnjFechasInf", "Semestre");
        variable("F_FinSem", "99");
        variable("Dias_Sem", "180");
        variable("Dias_Pag", "180");
        variable("TipCld", "N");
        variable("TpPrima", "V");
        variable("Grabdia", "S");
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9920", name, value);
    }
    // The employee in December's second fortnight, hired on `seniority`.
    void ready(const char* employee, rt::Date seniority, const char* month = "12") {
        period("2");
        prepare(employee, "9920");
        GLO.MES = month;
        EMP.F_ANTIGUEDAD = seniority;
        EMP.F_INGRESO = seniority;
        EMP.ESTADO = "";
        EMP.F_VCMT_CONTR = rt::Date{};
        EMP.DIAS_PRUEBA = 0;
    }
    double recorded(const char* concept_code = "9920") const {
        return testkit::recorded_value(concept_code);
    }
    static void earlier_employment(const char* employee, rt::Date from, rt::Date to) {
        ASSERT_TRUE(demo::put_earlier_employment({employee, from, to})) << rt::driver_message();
    }
    // What the employee accumulated under a concept in a fortnight of 2026.
    static void accumulation(const char* concept_code, double value, double hours, long month,
                             long period, double hours_per_day = 0) {
        demo::AccumulationRow a;
        a.employee = EMP.EMPLEADO.clip();
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = rt::format_number(static_cast<double>(month), "@N02");
        a.period = rt::num_text(static_cast<double>(period));
        a.value = value;
        a.hours = hours;
        a.hours_per_day = hours_per_day;
        a.start_date = rt::make_date(month, period == 1 ? 1 : 16, 2026);
        a.end_date =
            period == 1 ? rt::make_date(month, 15, 2026) : rt::make_date(month + 1, 0, 2026);
        ASSERT_TRUE(demo::put_dated_accumulation(a, a.end_date)) << rt::driver_message();
    }
};

// The window's end by the date mode and calendar, the moves of its start by the seniority,
// the trial days and the contract, and the rules on the worked days.
TEST_F(ServiceBonusTest, TheWorkedDaysOfTheWindow) {
    EXPECT_EQ(find_policy("lq092"), &LQ092);
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> settings;
        rt::Date seniority;
        const char* month;
        double days;  // -1: nothing posted
    };
    const Case cases[] = {
        // Hired on 1 December: the count from the seniority to the window's end.
        {"December semester, calendar days: the 31st ends it",
         {},
         day_tests_service_bonus_test(2026, 12, 1),
         "12",
         31},
        {"December semester, commercial days: the 30th",
         {{"TipCld", "C"}},
         day_tests_service_bonus_test(2026, 12, 1),
         "12",
         30},
        {"June semester run in April", {}, day_tests_service_bonus_test(2026, 6, 1), "04", 30},
        {"June semester, commercial",
         {{"TipCld", "C"}},
         day_tests_service_bonus_test(2026, 6, 1),
         "04",
         30},
        {"the year, ending on the 31st",
         {{"MnjFechasInf", "Anual"}, {"F_FinSem", "31"}, {"Dias_Sem", "360"}, {"Dias_Pag", "360"}},
         day_tests_service_bonus_test(2026, 3, 1),
         "12",
         306},
        {"the window not moved by the seniority",
         {{"RespetaAntg", "N"}},
         day_tests_service_bonus_test(2026, 12, 1),
         "12",
         180},
        {"hired before the window: all of it",
         {},
         day_tests_service_bonus_test(2020, 1, 1),
         "12",
         180},
        // The trial's 60 commercial days from 1 September end on 30 October.
        {"trial days not counted",
         {{"RespetaAntg", "D"}, {"CtrolDiasPr", "S"}, {"TipCld", "C"}},
         day_tests_service_bonus_test(2026, 9, 1),
         "12",
         61},
        {"trial days counted without CtrolDiasPr",
         {{"RespetaAntg", "D"}, {"TipCld", "C"}},
         day_tests_service_bonus_test(2026, 9, 1),
         "12",
         120},
        // 4 July to 15 November.
        {"a contract expiring inside the window",
         {{"VcmtoCtr", "S"}},
         day_tests_service_bonus_test(2020, 1, 1),
         "12",
         135},
        {"minimum days reached",
         {{"Dias_Minimos", "31"}},
         day_tests_service_bonus_test(2026, 12, 1),
         "12",
         31},
        {"minimum days missed",
         {{"Dias_Minimos", "32"}},
         day_tests_service_bonus_test(2026, 12, 1),
         "12",
         -1},
        // 17 October to 31 December is 76 days: two whole months.
        {"complete months",
         {{"Meses_completos", "S"}},
         day_tests_service_bonus_test(2026, 10, 17),
         "12",
         60},
        {"less than a month",
         {{"Meses_completos", "S"}},
         day_tests_service_bonus_test(2026, 12, 10),
         "12",
         -1},
        {"the days given instead of the window's",
         {{"PagDias_Acu", "90"}},
         day_tests_service_bonus_test(2020, 1, 1),
         "12",
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& [name, value] : c.settings) variable(name, value);
        ready("E001", c.seniority, c.month);
        if (std::string(c.situation).find("contract") != std::string::npos)
            EMP.F_VCMT_CONTR = day_tests_service_bonus_test(2026, 11, 15);
        if (std::string(c.situation).find("trial") != std::string::npos) EMP.DIAS_PRUEBA = 60;
        LQ092();
        EXPECT_NEAR(recorded(), c.days, 1e-9);
        for (const auto& [name, value] : c.settings) variable(name, "");
        variable("MnjFechasInf", "Semestre");
        variable("F_FinSem", "99");
        variable("Dias_Sem", "180");
        variable("Dias_Pag", "180");
        variable("TipCld", "N");
    }
}

// A retired employee counts only his earlier employments inside the window, without the
// last day of each; "VerificaRet" asks for one spanning the cut-off date.
TEST_F(ServiceBonusTest, ARetiredEmployeeCountsHisEarlierEmployments) {
    earlier_employment("E001", day_tests_service_bonus_test(2026, 3, 1),
                       day_tests_service_bonus_test(2026, 8, 31));  // 4 July to 31 August
    earlier_employment("E001", day_tests_service_bonus_test(2026, 10, 1),
                       day_tests_service_bonus_test(2026, 10, 16));  // 15 days
    auto run_retired = [&]() {
        ready("E001", day_tests_service_bonus_test(2026, 11, 1));
        EMP.ESTADO = "R";
        LQ092();
        return recorded();
    };
    EXPECT_EQ(run_retired(), -1);
    variable("VerEMR", "S");
    // The payroll class's commercial calendar: July 4 to August 31 is 57 days, the 31st
    // counted as it is.
    EXPECT_NEAR(run_retired(), 57 + 15, 1e-9);
    variable("Ldf:TipCldEMR", "N");
    EXPECT_NEAR(run_retired(), 58 + 15, 1e-9);
    variable("VerificaRet", "S");
    variable("FechaTopRet",
             std::to_string(day_tests_service_bonus_test(2026, 10, 20).day_number()).c_str());
    EXPECT_EQ(run_retired(), -1);
    variable("FechaTopRet",
             std::to_string(day_tests_service_bonus_test(2026, 10, 10).day_number()).c_str());
    EXPECT_NEAR(run_retired(), 73, 1e-9);
}

// The derived dates of the semester modes: the accumulation's end some months back, the
// absences' start five months before the end month; a month before January stays in the
// window's year.
TEST_F(ServiceBonusTest, TheDerivedDatesOfTheSemester) {
    variable("Debug", "1");
    variable("F_FinAcu", "15");
    variable("CalcMesFinACU", "1");
    variable("Fi_Au", "99");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1), "04");
    LQ092();
    EXPECT_TRUE(trace_has(" F_FinSem 30.06.2026 F_FinAcu 15.05.2026"));
    EXPECT_TRUE(trace_has(" Fi_Au 01.01.2026"));
    variable("CalcMesFinACU", "6");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1), "04");
    LQ092();
    EXPECT_TRUE(trace_has(" F_FinAcu 15.01.2026"));
}

// The monthly value by "TpPrima" and its caps, on an employee of the whole window earning
// 10,000 an hour.
TEST_F(ServiceBonusTest, TheMonthlyValueAndItsCaps) {
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    const double month_salary = 10'000 * TNM.HORS_POR_MES;
    const double minimum = VSY.SAL_MIN_LEGA;
    ASSERT_GT(month_salary, 0);
    ASSERT_GT(minimum, 0);
    auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, std::string>> settings;
        double hourly;  // the hourly salary in force
        double paid;    // before the line's rounding; -1: nothing posted
    };
    const std::vector<Case> cases = {
        {"bonus days divided", {{"Dias_Pag", "15"}, {"DivDias", "2"}}, 10'000, 7.5},
        {"salary at the limit", {{"TopeSalarial", text(month_salary)}}, 10'000, 180},
        {"salary just above the limit", {{"TopeSalarial", text(month_salary - 1)}}, 10'000, -1},
        {"a fixed value prorated", {{"TpPrima", "F"}, {"VlrFijo", "600000"}}, 10'000, 600'000},
        {"one and a half minimum wages, whole",
         {{"TpPrima", "SM"}, {"NroSal", "150"}},
         10'000,
         1.5 * minimum},
        {"minimum wages times a factor",
         {{"TpPrima", "SM"}, {"NroSal", "100"}, {"FactorProm", "50"}},
         10'000,
         0.5 * minimum},
        {"a value per division",
         {{"TpPrima", "FD"}, {"Dias_Pag", "1"}, {"VlrFijo02", "360000"}},
         10'000,
         360'000},
        // "P": the days are hundredths, the monthly value 1; "M" pays from two legal
        // minimum wages up, "MY" up to them.
        {"threshold M below it",
         {{"TpPrima", "P"}, {"Dias_Pag", "18000"}, {"Tptope", "M"}, {"SalariosTope", "Legal"}},
         (2 * minimum - 1'000) / TNM.HORS_POR_MES,
         -1},
        {"threshold M above it",
         {{"TpPrima", "P"}, {"Dias_Pag", "18000"}, {"Tptope", "M"}, {"SalariosTope", "Legal"}},
         (2 * minimum + 1'000) / TNM.HORS_POR_MES,
         180},
        {"threshold MY above it",
         {{"TpPrima", "P"}, {"Dias_Pag", "18000"}, {"Tptope", "MY"}, {"SalariosTope", "Legal"}},
         (2 * minimum + 1'000) / TNM.HORS_POR_MES,
         -1},
        {"cap P of a fixed amount",
         {{"TpPrima", "P"},
          {"Dias_Pag", "100000000"},
          {"Tptope", "P"},
          {"SalariosTope", "SalFijo"},
          {"NSalTope", "500000"}},
         10'000,
         500'000},
        {"cap P without a unit: nothing",
         {{"TpPrima", "F"}, {"VlrFijo", "600000"}, {"Tptope", "P"}},
         10'000,
         -1},
        // The level of 900,000 over 30 days lifts a monthly value of 1 to 30,000.
        {"the level as a floor",
         {{"TpPrima", "P"}, {"Dias_Pag", "1500"}, {"TopePrima", "900000"}, {"DiasTope", "30"}},
         10'000,
         450'000},
        {"above the level",
         {{"TpPrima", "P"}, {"Dias_Pag", "1500"}, {"TopePrima", "20"}, {"DiasTope", "30"}},
         10'000,
         15},
        {"a percentage of the value", {{"PorcAplic", "50"}}, 10'000, 90},
        {"not computed", {{"Npag", "S"}}, 10'000, -1},
        {"the fixed value VF missing", {{"TpPrima", "VF"}}, 10'000, -1},
        {"the fixed value VF", {{"TpPrima", "VF"}, {"VlrFijo", "1000"}}, 10'000, 180'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& [name, value] : c.settings) variable(name, value.c_str());
        ready("E001", day_tests_service_bonus_test(2020, 1, 1));
        EMP.DIVISION = "02";
        GLO.W_SALH_ACT = c.hourly;
        LQ092();
        // The line is rounded to the concept's whole pesos.
        EXPECT_NEAR(recorded(), c.paid, 0.5);
        for (const auto& [name, value] : c.settings) variable(name, "");
        variable("TpPrima", "V");
        variable("Dias_Pag", "180");
    }
}

// Without hours per day the level's default days cannot be derived: the level is skipped
// with a trace line, and the monthly value stays its own.
TEST_F(ServiceBonusTest, ALevelWithoutHoursPerDayIsSkipped) {
    variable("TpPrima", "P");
    variable("Dias_Pag", "1500");
    variable("TopePrima", "900000");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    TNM.HRS_DIA = 0;
    LQ092();
    EXPECT_NEAR(recorded(), 15, 1e-9);
    EXPECT_TRUE(trace_has("LQ092 TOPEDIAS horas por dia 0: sin nivel EMPLEADO E001"));
}

// The hours posted follow the working time's factor, and a posting under another concept
// leaves the entry as it was.
TEST_F(ServiceBonusTest, HoursAndThePostingUnderAnotherConcept) {
    variable("Grabdia", "");
    variable("Dias_Pag", "15");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    double hours = -1;
    for (const QmlqEntry& e : GLO.QMLQ.entries())
        if (e.CONCEPTO.clip() == "9920") hours = e.HORAS;
    EXPECT_GT(hours, 0);
    EXPECT_NEAR(hours, 15 * TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.str()), 1e-9);

    variable("GrabOtrCpt", "9921");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    const std::string type = TBC.TIPO.str();
    LQ092();
    EXPECT_EQ(recorded("9920"), -1);
    EXPECT_NEAR(recorded("9921"), 15, 1e-9);
    EXPECT_EQ(TBC.CONCEPTO.clip(), "9920");
    EXPECT_EQ(TBC.TIPO.str(), type);
}

// The average salary: one employee after another gives what each gives alone, whatever the
// first left in the shared parameter group.
TEST_F(ServiceBonusTest, TwoEmployeesInARowGiveWhatEachGivesAlone) {
    variable("TpPrima", "");
    variable("Dias_Pag", "15");
    variable("TipCld", "C");
    auto alone = [&](const char* employee) {
        ready(employee, day_tests_service_bonus_test(2020, 1, 1));
        LQ092();
        return recorded();
    };
    const double first = alone("E003");
    const double second = alone("E001");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    // A field this policy does not set, left by another user of the group.
    RUVAK::MOD.LOCGRPPRS.TIPPOREXC = "FE";
    RUVAK::MOD.LOCGRPPRS.FECHASALARIO = day_tests_service_bonus_test(2025, 1, 31);
    EXPECT_NEAR(alone("E003"), first, 1e-6);
    EXPECT_NEAR(alone("E001"), second, 1e-6);
}

// The final worked days: fixed, from the hours of a grouping in the window (and the
// period), the average's days only when the average ran, accumulated absences against a
// limit, and the bonus days of a table by the worked days.
TEST_F(ServiceBonusTest, TheFinalWorkedDays) {
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    const double hours_a_day = TNM.HRS_DIA;
    ASSERT_GT(hours_a_day, 0);
    run_kit::put_grouping_entry("HP92", "9931");
    run_kit::put_grouping_entry("AU92", "9932");
    accumulation("9931", 0, 120 * hours_a_day, 10, 1);
    accumulation("9932", 0, 17, 9, 2);
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('PD', 100, 180, 15)");
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> settings;
        double paid;  // -1: nothing posted
    };
    const std::vector<Case> cases = {
        {"fixed days", {{"caldiasT", "F"}, {"DiasFijo", "9000"}}, 90},
        {"days from the window's hours", {{"caldiasT", "S"}, {"AgrupHrsTTL", "HP92"}}, 120},
        {"and the period's", {{"caldiasT", "T"}, {"AgrupHrsTTL", "HP92"}}, 130},
        {"no hours: the days stay", {{"caldiasT", "S"}, {"AgrupHrsTTL", "AU93"}}, 180},
        {"the average's days without an average", {{"Prs:CalculaDias", "S"}}, 180},
        {"accumulated absences above the limit",
         {{"ControlausAcu", "S"}, {"Agrup_Cpt_AUS1", "AU92"}, {"TopeAus1", "16"}},
         -1},
        {"accumulated absences at the limit",
         {{"ControlausAcu", "S"}, {"Agrup_Cpt_AUS1", "AU92"}, {"TopeAus1", "17"}},
         180},
        {"the second grouping",
         {{"ControlausAcu", "S"}, {"Agrup_Cpt_AUS2", "AU92"}, {"TopeAus2", "16"}},
         -1},
        // 120 worked days fall in the row of 100 to 180: its 15 days, paid whole.
        {"bonus days by table",
         {{"caldiasT", "F"}, {"DiasFijo", "12000"}, {"Mnj_DiasTbl", "S"}, {"TABLAIMP_DIAS", "PD"}},
         15},
        {"no row for the days",
         {{"caldiasT", "F"}, {"DiasFijo", "9000"}, {"Mnj_DiasTbl", "S"}, {"TABLAIMP_DIAS", "PD"}},
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& [name, value] : c.settings) variable(name, value);
        ready("E001", day_tests_service_bonus_test(2020, 1, 1));
        GLO.W_DIASCALCTT = 77;
        if (std::string(c.situation) == "and the period's") {
            testkit::record_line("9931", 1, 10 * hours_a_day);
        }
        LQ092();
        EXPECT_NEAR(recorded(), c.paid, 1e-6);
        for (const auto& [name, value] : c.settings) variable(name, "");
    }
    EXPECT_TRUE(
        trace_has(" No liquidado por Valor de Tabla de Impuestos PD no encontrado  DiasDiv$ 90"));
}

// The reliquidation against what a grouping already paid from the start of the semester:
// the difference, an overpayment deducted under its own concept above a tolerance, or
// nothing.
TEST_F(ServiceBonusTest, TheReliquidationPaysTheDifferenceOrDeductsTheOverpayment) {
    variable("TpPrima", "F");
    variable("VlrFijo", "1200000");
    variable("Dias_Pag", "1");
    variable("Reliquida", "R");
    variable("Fi_RlqP",
             std::to_string(day_tests_service_bonus_test(2026, 7, 1).day_number()).c_str());
    variable("Ff_RlqP", "99");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    run_kit::put_grouping_entry("RL92", "9941");
    run_kit::put_grouping_entry("RL93", "9942");
    accumulation("9941", 1'000'000, 0, 10, 1);
    accumulation("9942", 1'300'000, 0, 10, 1);
    // Paid before the semester: not counted.
    accumulation("9942", 5'000'000, 0, 6, 2);
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* concept_code;
        double paid;  // -1: nothing posted under the concept
        const char* type;
    };
    const std::vector<Case> cases = {
        {"no earlier payment", {{"Agrup_Cpt_RlqP", "RL99"}}, "9920", 1'200'000, "1"},
        {"the difference", {{"Agrup_Cpt_RlqP", "RL92"}}, "9920", 200'000, "1"},
        {"not paid again", {{"Agrup_Cpt_RlqP", "RL92"}, {"PagarReliq", "N"}}, "9920", -1, ""},
        {"an overpayment deducted",
         {{"Agrup_Cpt_RlqP", "RL93"}, {"CPto_RLq", "9922"}},
         "9922",
         100'000,
         "2"},
        {"an overpayment within the tolerance",
         {{"Agrup_Cpt_RlqP", "RL93"}, {"CPto_RLq", "9922"}, {"TopeVlrRlq", "100000"}},
         "9922",
         -1,
         ""},
        {"an overpayment without its concept", {{"Agrup_Cpt_RlqP", "RL93"}}, "9920", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& [name, value] : c.settings) variable(name, value);
        ready("E001", day_tests_service_bonus_test(2020, 1, 1));
        // The fortnight's earnings so far cover a deduction.
        GLO.W_T_DEV = 5'000'000;
        LQ092();
        const std::string stored =
            value_of("SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '" +
                     std::string(c.concept_code) + "'");
        EXPECT_NEAR(stored.empty() ? -1 : rt::to_number(stored), c.paid, 0.5);
        if (c.paid > 0) {
            EXPECT_EQ(value_of("SELECT TIPO_C FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '" +
                               std::string(c.concept_code) + "'"),
                      c.type);
        }
        if (std::string(c.concept_code) != "9920") {
            EXPECT_EQ(recorded("9920"), -1);
        }
        EXPECT_EQ(TBC.CONCEPTO.clip(), "9920");
        for (const auto& [name, value] : c.settings) variable(name, "");
    }
}

// The association's share under its concept, the rest under the bonus.
TEST_F(ServiceBonusTest, TheAssociationSplit) {
    variable("TpPrima", "F");
    variable("VlrFijo", "1234567");
    variable("Dias_Pag", "1");
    variable("LiquidaTabEsp", "S");
    variable("AsociacionEsp", "SIND");
    variable("CptAsocEsp", "9920");
    variable("CptPago", "9923");
    exec(
        "INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, PORCENT) VALUES "
        "('E001', 'SIND', '9920', 10)");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    EXPECT_NEAR(recorded("9923"), 123'457, 1e-6);
    EXPECT_NEAR(recorded("9920"), 1'111'110, 1e-6);
    // Without the paying concept, or for another employee: one line of the whole value.
    variable("CptPago", "");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    EXPECT_EQ(recorded("9923"), -1);
    EXPECT_NEAR(recorded("9920"), 1'234'567, 1e-6);
    variable("CptPago", "9923");
    ready("E003", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    EXPECT_EQ(recorded("9923"), -1);
    EXPECT_NEAR(recorded("9920"), 1'234'567, 1e-6);
}

// The bonus days from the seniority table: the bracket of the years from the seniority to
// the period's end, the last bracket beyond them, none without a class.
TEST_F(ServiceBonusTest, TheBonusDaysFromTheSeniorityTable) {
    exec(
        "INSERT INTO TAG (CLASE_ANTG, LIMITE_INF, LIMITE_SUP, VAR_ANTG_01) VALUES "
        "('P9', 0, 4.9999, 15), ('P9', 5, 9.9999, 20)");
    variable("BusCarTag", "T");
    variable("TablaAntg", "P9");
    const std::string class_before = GLO.CLASE_ANTG.str();
    struct Case {
        rt::Date seniority;
        double days;
    };
    for (const Case& c : {Case{day_tests_service_bonus_test(2024, 1, 1), 15},
                          Case{day_tests_service_bonus_test(2020, 1, 1), 20},
                          Case{day_tests_service_bonus_test(2010, 1, 1), 20}}) {
        SCOPED_TRACE(trace_date(c.seniority));
        ready("E001", c.seniority);
        variable("RespetaAntg", "N");
        LQ092();
        // "TpPrima" "V" with a window of 180 days wholly worked: the bonus days.
        EXPECT_NEAR(recorded(), c.days, 1e-9);
    }
    EXPECT_EQ(GLO.CLASE_ANTG.str(), "P9");
    variable("TablaAntg", "");
    GLO.CLASE_ANTG = "";
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    EXPECT_EQ(recorded(), -1);
    GLO.CLASE_ANTG = class_before;
}

// The average with the consolidated balance of a grouping added by the day, and the value
// read from a tax table by the grouping's pay in the window, not prorated.
TEST_F(ServiceBonusTest, TheConsolidatedBalanceAndTheValueByTable) {
    variable("TpPrima", "");
    variable("Dias_Pag", "15");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    const double average_only = recorded();
    ASSERT_GT(average_only, 0);
    run_kit::put_grouping_entry("CS92", "9951");
    const rt::Date consolidated_on = day_tests_service_bonus_test(2025, 12, 31);
    exec("INSERT INTO ECS (EMPLEADO, CONCEPTO, F_CONS, VLRSLDACT) VALUES ('E001', '9951', '" +
         rt::format_date(consolidated_on, "@D12") + "', 3650000)");
    variable("Fconsolidado", std::to_string(consolidated_on.day_number()).c_str());
    variable("Agrupconsolidado", "CS92");
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    LQ092();
    // 3,650,000 over 365 calendar days: 10,000 more a day, for 15 bonus days.
    EXPECT_NEAR(recorded(), average_only + 150'000, 1);
    variable("Fconsolidado", "");

    run_kit::put_grouping_entry("TB92", "9961");
    accumulation("9961", 2'000'000, 0, 10, 1);
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('PT', 1000000, 3000000, 450000)");
    variable("TpPrima", "T");
    variable("Agrup_Cpt_AC", "TB92");
    variable("TABLAIMP", "PT");
    variable("TPTABLAIMP", "T");
    // Hired on 1 October: the window from then holds October's pay.
    ready("E001", day_tests_service_bonus_test(2026, 10, 1));
    LQ092();
    EXPECT_NEAR(recorded(), 450'000, 1e-6);
    variable("TABLAIMP", "PX");
    ready("E001", day_tests_service_bonus_test(2026, 10, 1));
    LQ092();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has("No liquidado por Valor de Tabla de Impuestos PX no encontrado "));
}

// The absences of a grouping in the window come off the worked days; "caldiasT" "C" pays
// the days before them, and "ControlAus" cancels the bonus for any of them.
TEST_F(ServiceBonusTest, TheAbsencesOfTheWindow) {
    ready("E001", day_tests_service_bonus_test(2020, 1, 1));
    const double hours_a_day = TNM.HRS_DIA;
    run_kit::put_grouping_entry("AU94", "9971");
    accumulation("9971", 0, 2 * hours_a_day, 10, 1, hours_a_day);
    variable("TipAu", "A");
    variable("Fi_Au", "99");
    variable("Ff_Au", "99");
    variable("Agrup_Cpt_AU", "AU94");
    struct Case {
        const char* situation;
        const char* caldiast;
        const char* control;
        double days;
    };
    const Case cases[] = {
        {"two days off", "", "", 178},
        {"the days before the absences", "C", "", 180},
        {"any absence cancels", "", "S", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("caldiasT", c.caldiast);
        variable("ControlAus", c.control);
        ready("E001", day_tests_service_bonus_test(2020, 1, 1));
        LQ092();
        EXPECT_NEAR(recorded(), c.days, 1e-9);
    }
}

}  // namespace
