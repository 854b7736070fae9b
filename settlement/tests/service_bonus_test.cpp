// The service bonus of the semester in the final settlement: Hugo Mejía (E008, retired 11
// December 2026, 2,700,000 a month with the transport subsidy of 249,095, the first
// semester's bonus paid in June) called straight on his demo header with the settings,
// dates and rows of each case.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "demo/absences.h"
#include "demo/average.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The demo's settings of the bonus concept.
const Settings kDemo = {{"ldf:Dias_Pag", "1500"},    {"Ldf:MnjFechasInf", "Semestre"},
                        {"Ldf:F_UlPag", "99"},       {"Ldf:F_IniAcu", "99"},
                        {"Ldf:AgrupRestar", "PRPA"}, {"Ldf:Tipo_Sal", "B"},
                        {"Ldf:VlrSub", "1"}};

Settings with_tests_service_bonus_test(Settings s, const Settings& more) {
    for (const auto& m : more) {
        bool replaced = false;
        for (auto& e : s) {
            if (e.first == m.first) {
                e.second = m.second;
                replaced = true;
            }
        }
        if (!replaced) s.push_back(m);
    }
    return s;
}

const rt::Date kRetired = make_date(12, 11, 2026);

class ServiceBonusTest : public settlement_kit::PolicyCallTest {
  protected:
    void put_settings(const Settings& settings) {
        remove_settings("0430");
        for (const auto& [name, value] : settings) put_variable("0430", name, value);
    }
    // The header's lines: concept, days, value.
    std::string recorded() const {
        return testkit::query_joined("SELECT CONCEPTO, DIAS_PORC, VALOR FROM LQD WHERE CNS_LQE = " +
                                         std::to_string(header) + " ORDER BY CNS",
                                     "{} {} {}");
    }
    std::string settle(const Settings& settings, const std::function<void()>& setup = {},
                       rt::Date retired = kRetired) {
        put_settings(settings);
        remove_lines();
        dates(make_date(11, 30, 2026), retired);
        position("0430");
        if (setup) setup();
        LDF04();
        return recorded();
    }
    // A bonus the payroll paid in a fortnight of 2026.
    static void paid(long month, double value) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "0430";
        a.year = "2026";
        a.month = month < 10 ? "0" + std::to_string(month) : std::to_string(month);
        a.period = "2";
        a.hours_per_day = 7;
        a.start_date = make_date(month, 16, 2026);
        a.end_date = make_date(month + 1, 0, 2026);
        a.quantity = 15;
        a.value = value;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
};

TEST_F(ServiceBonusTest, WhetherTheSemesterAppliesAndTheDaysOfThePeriod) {
    const auto hired = [](rt::Date d, std::int16_t trial = 0) {
        return [d, trial] {
            EMP.F_ANTIGUEDAD = d;
            EMP.DIAS_PRUEBA = trial;
        };
    };
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string expected;  // "concept days value"
        rt::Date retired = kRetired;
    } cases[] = {
        // 1 July to 11 December, the retirement day counted: 161 days x 15 / 180 = 13.4167
        // days at 2,949,095 / 30; June's bonus is outside the semester.
        {"the demo", kDemo, {}, "0430 13.4166666666667 1318901.0"},
        {"first semester only",
         with_tests_service_bonus_test(kDemo, {{"Ldf:VerSemestre", "0106"}}),
         {},
         ""},
        {"second semester",
         with_tests_service_bonus_test(kDemo, {{"Ldf:VerSemestre", "0712"}}),
         {},
         "0430 13.4166666666667 1318901.0"},
        // Retired before the cut date: no bonus, unless the cut date is a maximum.
        {"before the cut date",
         with_tests_service_bonus_test(
             kDemo, {{"Ldf:FechaCort", std::to_string(make_date(12, 15, 2026).day_number())}}),
         {},
         ""},
        {"a maximum cut date",
         with_tests_service_bonus_test(
             kDemo, {{"Ldf:FechaCort", std::to_string(make_date(12, 15, 2026).day_number())},
                     {"Ldf:MnjF_Corte", "M"}}),
         {},
         "0430 13.4166666666667 1318901.0"},
        {"no bonus days", with_tests_service_bonus_test(kDemo, {{"ldf:Dias_Pag", ""}}), {}, ""},
        {"days of the semester",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Dias_Semestre", "360"}}),
         {},
         "0430 6.70833333333333 659450.0"},
        {"days rounded",
         with_tests_service_bonus_test(kDemo, {{"Ldf:RedondearDias", "U"}}),
         {},
         "0430 13.0 1277941.0"},
        // Calendar days: 1 July to 11 December is 163 days, and the retirement day.
        {"calendar days",
         with_tests_service_bonus_test(kDemo, {{"Ldf:TipCld", "J"}}),
         {},
         "0430 13.6666666666667 1343477.0"},
        // Fixed days (9000 hundredths) and the retirement day.
        {"fixed days",
         with_tests_service_bonus_test(kDemo, {{"Ldf:caldiasT", "F"}, {"Ldf:DiasFijo", "9000"}}),
         {},
         "0430 7.58333333333333 745466.0"},
        // Five whole months of the 161 days.
        {"whole months",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Meses_completos", "S"}}),
         {},
         "0430 12.5 1228790.0"},
        {"below the minimum",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Dias_Minimos", "170"}}),
         {},
         ""},
        // The minimum against the days from the hiring date instead.
        {"the minimum over the whole service",
         with_tests_service_bonus_test(kDemo,
                                       {{"Ldf:Dias_Minimos", "170"}, {"Ldf:RevMinAnt", "S"}}),
         {},
         "0430 13.4166666666667 1318901.0"},
        // 1 January to 28 February, February filled up to 30, and the retirement day: 60 days.
        {"February", kDemo, {}, "0430 5.0 491516.0", make_date(2, 28, 2026)},
        // Retired on 31 July: 29 commercial days from the 1st, the 31st and the retirement day.
        {"day 31",
         with_tests_service_bonus_test(kDemo, {{"Ldf:InDia31", "S"}}),
         {},
         "0430 2.58333333333333 253950.0",
         make_date(7, 31, 2026)},
        {"day 31 not counted", kDemo, {}, "0430 2.5 245758.0", make_date(7, 31, 2026)},
        {"the retirement day not counted", kDemo,
         [] {
             VLD.F_RET_INCL = "";
             LQE.F_RETIRO = kRetired;
             LQE.F_RET_ANT = kRetired;
         },
         "0430 13.3333333333333 1310709.0"},
        // The twelfths without an absence grouping keep the count by dates.
        {"twelfths",
         with_tests_service_bonus_test(kDemo, {{"Ldf:caldiasT", "HV"}}),
         {},
         "0430 13.4166666666667 1318901.0"},
        // October has an absence of the grouping: four whole months free of absences, July to
        // November but October, and the retirement day.
        {"twelfths with absences",
         with_tests_service_bonus_test(kDemo,
                                       {{"Ldf:caldiasT", "HV"}, {"Ldf:Agrup_Cpt_AU", "AUPR"}}),
         {},
         "0430 10.0833333333333 991224.0"},
        // By dates the three days of the absence come off the 161.
        {"absences of the period",
         with_tests_service_bonus_test(kDemo, {{"Ldf:TipAu", "M"}, {"Ldf:Agrup_Cpt_AU", "AUPR"}}),
         {},
         "0430 13.1666666666667 1294325.0"},
        // Hired on 15 August: 117 days to 11 December.
        {"hired in the semester", kDemo, hired(make_date(8, 15, 2026)), "0430 9.75 958456.0"},
        // By whole months the period starts on the first of the month after the hiring; the
        // retirement day counted keeps the end on the retirement date: 101 days.
        {"whole months from the month after the hiring",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Tipo_Pag", "M"}}),
         hired(make_date(8, 15, 2026)), "0430 8.41666666666667 827385.0"},
        // 60 trial days from 15 August, on the 30-day calendar, move the start to their last
        // day, 14 October: 58 days.
        {"the trial days", with_tests_service_bonus_test(kDemo, {{"Ldf:CtrolDiasPr", "S"}}),
         hired(make_date(8, 15, 2026), 60), "0430 4.83333333333333 475132.0"},
        {"trial days not controlled", kDemo, hired(make_date(8, 15, 2026), 60),
         "0430 9.75 958456.0"},
    };
    // Three days of leave in October under an absence type of the grouping AUPR, counted from
    // the absences themselves.
    ASSERT_TRUE(
        demo::put_absence_type({"LN3", "Licencia de prueba", "N", "S", "S", 7, 7, "0002", "", ""}));
    ASSERT_TRUE(demo::put_grouping({"AUPR", "0002", "Ausencias de la prima"}));
    ASSERT_TRUE(demo::put_absence({"E008", "LN3", "AUS-2026-010", make_date(10, 5, 2026), 3 * 7}))
        << rt::driver_message();
    GLO.QCAD.free();
    put_variable("0430", "RestaNoAcum", "S");
    put_variable("0430", "RestaTodasAus", "S");
    const std::string retirement_day = VLD.F_RET_INCL.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, c.setup, c.retired), c.expected);
        VLD.F_RET_INCL = retirement_day;
    }
    // The worksheet row of the average is stamped with the kind and the days of the period.
    EXPECT_EQ(settle(kDemo), "0430 13.4166666666667 1318901.0");
    EXPECT_EQ(testkit::query_joined("SELECT TIPO_RET, CONCEPTO, TERCERO, SLD_CCF FROM MEFT WHERE "
                                    "EMPLEADO = 'E008' AND TIPO = 'PROM'",
                                    "{} {} {} {}"),
              "DEFINITIVA 0430 P 161.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ServiceBonusTest, AnEarlierContractOfTheSameEmployeeAddsItsDays) {
    // Hired again on 1 August after a contract of March: 131 days of this one and the 30 of
    // March with its retirement day.
    ASSERT_TRUE(
        demo::put_earlier_employment({"E008", make_date(3, 1, 2026), make_date(3, 31, 2026)}));
    const std::string got =
        settle(with_tests_service_bonus_test(kDemo, {{"Ldf:F_IniAcu", ""}, {"Ldf:VerEMR", "S"}}),
               [] { EMP.F_ANTIGUEDAD = make_date(8, 1, 2026); });
    EXPECT_EQ(got, "0430 13.5 1327093.0");
}

TEST_F(ServiceBonusTest, TheSalaryClassesCapsAndTheAdditionalPayment) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string expected;
    } cases[] = {
        {"a fixed value per division",
         with_tests_service_bonus_test(kDemo, {{"Ldf:TpPrima", "FD"}}),
         [] { put_variable("0430", "VlrFijo" + EMP.DIVISION.clip(), "50000"); },
         "0430 13.4166666666667 670833.0"},
        {"a fixed daily value",
         with_tests_service_bonus_test(kDemo, {{"Ldf:ClaseSal", "TS"}, {"Ldf:VlrFijo", "40000"}}),
         {},
         "0430 13.4166666666667 536667.0"},
        // The average itself is the value (15 % of 2,949,095 over a window of no days), on
        // the factor of 15 % as days.
        {"class U",
         with_tests_service_bonus_test(kDemo, {{"Ldf:ClaseSal", "U"}}),
         {},
         "0430 0.15 442364.0"},
        // 2,700,000 a month is under two minimum wages of 1,750,905: no bonus under a
        // minimum, the bonus under a maximum.
        {"a minimum in minimum wages",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Tptope", "M"}, {"Ldf:SalariosTope", "Legal"}}),
         [] { GLO.W_SALH_ACT = 2700000.0 / 210; }, ""},
        {"a maximum in minimum wages",
         with_tests_service_bonus_test(kDemo,
                                       {{"Ldf:Tptope", "MY"}, {"Ldf:SalariosTope", "Legal"}}),
         [] { GLO.W_SALH_ACT = 2700000.0 / 210; }, "0430 13.4166666666667 1318901.0"},
        {"a cap on the value",
         with_tests_service_bonus_test(
             kDemo,
             {{"Ldf:Tptope", "P"}, {"Ldf:SalariosTope", "SalFijo"}, {"Ldf:NSalTope", "500000"}}),
         {},
         "0430 13.4166666666667 500000.0"},
        {"a cap without its kind",
         with_tests_service_bonus_test(kDemo, {{"Ldf:Tptope", "P"}}),
         {},
         ""},
        // A settlement line of 161,000 over the 161 days of the average adds 1,000 a day.
        {"the additional payment",
         with_tests_service_bonus_test(kDemo, {{"Ldf:PagAdic", "S"}, {"Ldf:Agrup_Cpt_AD", "ADIC"}}),
         [this] {
             demo::SettlementLineRow l;
             l.header = header;
             l.employee = "E008";
             l.retired = kRetired;
             l.concept_code = "0073";
             l.value = 161000;
             ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
             LQD.clear();
         },
         "0073 0.0 161000.0 0430 13.4166666666667 1332317.0"},
        // The days the average counts instead: the basic salary's 1,054.95 hours from 1 July
        // at 7 a day are 150.7071 days (the retirement day is not added).
        {"the days counted by the average",
         with_tests_service_bonus_test(
             kDemo, {{"Prs:CalculaDias", "S"},
                     {"Prs:CalculaDiasAgr", "BASI"},
                     {"Prs:CalculaDiaAnoF", "F"},
                     {"Prs:CalculaDiaFecha", std::to_string(make_date(7, 1, 2026).day_number())}}),
         {},
         "0430 12.5589285714286 1234582.0"},
    };
    ASSERT_TRUE(demo::put_grouping({"ADIC", "0073", "Pago adicional de prima"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, c.setup), c.expected);
        GLO.W_SALH_ACT = 0;
    }
}

TEST_F(ServiceBonusTest, WhatWasAlreadyPaidInTheSemester) {
    paid(10, 500000);
    EXPECT_EQ(settle(kDemo), "0430 13.4166666666667 818901.0");
    EXPECT_EQ(settle(with_tests_service_bonus_test(kDemo, {{"Ldf:PagarReliq", "N"}})), "");
    // More than the bonus: returned under the devolution concept, or nothing.
    paid(11, 1500000);
    EXPECT_EQ(settle(with_tests_service_bonus_test(kDemo, {{"Ldf:CPTO_DEV", "0421"}})),
              "0421 13.4166666666667 681099.0");
    EXPECT_EQ(TBC.TIPO.str(), "2");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "0430") << "the entry's concept is restored";
    EXPECT_EQ(settle(kDemo), "");
    // Under the minimum of days only the subtraction is left.
    EXPECT_EQ(settle(with_tests_service_bonus_test(
                  kDemo, {{"Ldf:Dias_Minimos", "170"}, {"Ldf:CPTO_DEV", "0421"}})),
              "0421 0.0 2000000.0");
}

TEST_F(ServiceBonusTest, AReSettlementPaysTheDifference) {
    // The payroll paid 500,000 of the semester and the settlement re-settled 300,000 of it:
    // 200,000 is still to subtract.
    paid(10, 500000);
    const std::int32_t earlier = add_header("E008", make_date(11, 30, 2026), "2");
    demo::SettlementLineRow l;
    l.header = earlier;
    l.employee = "E008";
    l.retired = make_date(11, 30, 2026);
    l.concept_code = "0430";
    l.value = 300000;
    ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    EXPECT_EQ(settle(kDemo,
                     [earlier] {
                         LQE.INDRELIQ = "1";
                         LQE.CNS_RELIQ = earlier;
                         LQD.clear();
                     }),
              "0430 13.4166666666667 1118901.0");
}

TEST_F(ServiceBonusTest, AHandEnteredLineAndNoPayment) {
    EXPECT_EQ(settle(kDemo, [] { LQD.VALOR = 700000; }), "");
    EXPECT_EQ(settle(with_tests_service_bonus_test(kDemo, {{"Ldf:Npag", "S"}})), "");
}

TEST_F(ServiceBonusTest, TheDaysFromTheHoursWorked) {
    // The basic salary's hours accumulated from 1 July (109.95 in the first fortnight of
    // July, 105 in each of the nine after it) at 7 hours a day, and the retirement day:
    // 151.7071 days.
    EXPECT_EQ(settle(with_tests_service_bonus_test(
                  kDemo, {{"Ldf:caldiasT", "HT"}, {"Ldf:AgrupHrsTTL", "BASI"}})),
              "0430 12.6422619047619 1242774.0");
}

}  // namespace
