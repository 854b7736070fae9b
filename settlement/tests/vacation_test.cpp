// The vacations owed in the final settlement: Hugo Mejía (E008, from 23 March 2021 to 11
// December 2026, 2,700,000 a month, four service years enjoyed) called straight on his
// demo header with the settings, dates and records of each case.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The demo's settings of the vacation concept.
const Settings kTestsVacationTestDemo = {
    {"Ldf:DiaVac", "15"}, {"Ldf:RedondeoDias", "N"}, {"Ldf:Tipo_Sal", "B"}};

Settings with_tests_vacation_test(Settings s, const Settings& more) {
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

class VacationTest : public settlement_kit::PolicyCallTest {
  protected:
    void put_settings(const Settings& settings) {
        remove_settings("0410");
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '0410' AND VARIABLE_ LIKE 'Prs:%'"));
        for (const auto& [name, value] : settings) put_variable("0410", name, value);
    }
    // The header's lines: concept, days, value.
    std::string recorded() const {
        return testkit::query_joined("SELECT CONCEPTO, DIAS_PORC, VALOR FROM LQD WHERE CNS_LQE = " +
                                         std::to_string(header) + " ORDER BY CNS",
                                     "{} {} {}");
    }
    // Calls the policy for the vacation concept on a retirement date, after `setup` moved
    // the buffers as the case needs.
    std::string settle(const Settings& settings, rt::Date retired,
                       const std::function<void()>& setup = {}) {
        put_settings(settings);
        remove_lines();
        dates(make_date(11, 30, 2026), retired);
        position("0410");
        if (setup) setup();
        LDF03();
        return recorded();
    }
    void put_enjoyed(std::int32_t id, rt::Date leave, double days, const char* state = "3") {
        demo::VacationRow v;
        v.id = id;
        v.employee = "E008";
        v.year = static_cast<std::int32_t>(rt::year_of(leave));
        v.leave = leave;
        v.back = leave + 21;
        v.days = days;
        v.taken = days;
        v.state = state;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
};

const rt::Date kTestsVacationTestRetired = make_date(12, 11, 2026);
// The hiring date as a date setting holds it: its day number.
const std::string kHired = rt::num_text(make_date(3, 23, 2021).day_number());

TEST_F(VacationTest, TheDaysOwedByServiceAndTheDaysAlreadyEnjoyed) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        rt::Date retired;
        std::string expected;  // "concept days value" of each line
    } cases[] = {
        // 2,059 days (the retirement day counted) are 5.7194 years: 85.7917 days less the
        // 60 enjoyed, at 90,000 a day.
        {"the demo, days not rounded",
         kTestsVacationTestDemo,
         {},
         kTestsVacationTestRetired,
         "0410 25.7916666666667 2321250.0"},
        {"two decimals",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:RedondeoDias", ""}}),
         {},
         kTestsVacationTestRetired,
         "0410 25.79 2321100.0"},
        // The line shows four decimals; its value is of two.
        {"four decimals",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:RedondeoDias", "Y"}}),
         {},
         kTestsVacationTestRetired,
         "0410 25.7917 2321100.0"},
        // The fraction 0.7194 of the sixth year is under 1 - 0.25: five years are paid.
        {"fractions from three quarters",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:Tipo_Pag", "F"}, {"Ldf:Fraccion", "0.25"}}),
         {},
         kTestsVacationTestRetired,
         "0410 15.0 1350000.0"},
        // 2,059 / 365 x 15 = 84.6164 less 60.
        {"days per year",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:DiasAno", "365"}}),
         {},
         kTestsVacationTestRetired,
         "0410 24.6164383561644 2215479.0"},
        // 22 days a year of service.
        {"days a year",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:DiaVac", "22"}}),
         {},
         kTestsVacationTestRetired,
         "0410 65.8277777777778 5924500.0"},
        // No days in the settings: 15 for a vacation class that is not in the table.
        {"the class's days", with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:DiaVac", ""}}),
         [] {
             VSY.MNJ_VACAC = "E";
             EMP.CLASE_VAC = "ZZ";
         },
         kTestsVacationTestRetired, "0410 25.7916666666667 2321250.0"},
        {"below the minimum of service",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:Dias_Minimos", "2060"}}),
         {},
         kTestsVacationTestRetired,
         ""},
        // A construction worker's own minimum.
        {"a construction worker's minimum",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"ldf:N_Var_Cons", "1"}, {"ldf:Dias_Min_Cons", "2100"}}),
         [] { EMP.VAR_TRA_01 = 1; }, kTestsVacationTestRetired, ""},
        // Calendar days: 2,090 days / 365 x 15 = 85.8904 less 60.
        {"calendar days",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TipCld", "J"}}),
         {},
         kTestsVacationTestRetired,
         "0410 25.8904109589041 2330137.0"},
        // Retired on 28 February without the retirement day: 1,775 days and the 2 that
        // complete February, 74.0417 days less 60.
        {"February",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TipCld", "C"}}),
         {},
         make_date(2, 28, 2026),
         "0410 14.0416666666667 1263750.0"},
        // The retirement day counted, as the demo counts it: retired on Friday 27 February
        // 2026, the service ends that day, 1,775 days and no February fill, 73.9583 days less
        // 60; retired on the last day of February the month is whole as it is counted (1,778
        // days); retired on 28 February 2024, a leap year's day before the last, 1,056 days and
        // no fill: at 30 days a year, 88 days less 60.
        {"27 February, the day counted",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TipCld", "C"}}),
         {},
         make_date(2, 27, 2026),
         "0410 13.9583333333333 1256250.0"},
        {"28 February, the day counted",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TipCld", "C"}}),
         {},
         make_date(2, 28, 2026),
         "0410 14.0833333333333 1267500.0"},
        {"28 February of a leap year, the day counted",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:TipCld", "C"}, {"Ldf:DiaVac", "30"}}),
         {},
         make_date(2, 28, 2024),
         "0410 28.0 2520000.0"},
        // Retired on 31 July, the retirement day counted: 1,928 days and the 31st.
        {"day 31",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:InDia31", "S"}}),
         {},
         make_date(7, 31, 2026),
         "0410 20.375 1833750.0"},
        // The 30 days of June 2026 are in the last 360 days; the 10 of 2024 are not:
        // 2,029 days give 84.5417 days less 60.
        {"absences of the settlement's window",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:TipAu", "M"}, {"Ldf:APlicaAU", "A"}}),
         {},
         kTestsVacationTestRetired,
         "0410 24.5416666666667 2208750.0"},
        // From the hiring date both absences count: 2,019 days give 84.125 less 60.
        {"absences from a date",
         with_tests_vacation_test(
             kTestsVacationTestDemo,
             {{"Ldf:TipAu", "M"}, {"Ldf:APlicaAU", "T"}, {"Ldf:Fi_Au", kHired}}),
         {},
         kTestsVacationTestRetired,
         "0410 24.125 2171250.0"},
    };
    // Unpaid leave in June 2026 and in June 2024, counted from the absences themselves.
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2026-008", make_date(6, 1, 2026), 30 * 7}))
        << rt::driver_message();
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2024-008", make_date(6, 3, 2024), 10 * 7}))
        << rt::driver_message();
    put_variable("0410", "RestaNoAcum", "S");
    put_variable("0410", "RestaTodasAus", "S");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string retirement_day = VLD.F_RET_INCL.str();
        if (std::string(c.what) == "February") VLD.F_RET_INCL = "";
        EXPECT_EQ(settle(c.settings, c.retired, c.setup), c.expected);
        VLD.F_RET_INCL = retirement_day;
        VSY.MNJ_VACAC = "";
    }
    // Put on the header instead, the absences of the whole service are discounted time and
    // the days owed keep them.
    EXPECT_EQ(settle(with_tests_vacation_test(
                         kTestsVacationTestDemo,
                         {{"Ldf:TipAu", "M"}, {"Ldf:APlicaAUCtr", "T"}, {"Ldf:Fi_Au", kHired}}),
                     kTestsVacationTestRetired),
              "0410 25.7916666666667 2321250.0");
    EXPECT_EQ(LQE.TIEMP_DSCTO, 40);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(VacationTest, TheSeniorityTableAndTheVacationRecords) {
    ASSERT_TRUE(demo::put_seniority_bracket({"VA", 0, 200, 6}));
    const auto hired = [](rt::Date d) { return [d] { EMP.F_ANTIGUEDAD = d; }; };
    // Under a year of service the days come from the bracket of the service days; from
    // the first year, from the programmed days of the records (75) less those enjoyed (60).
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo,
                                              {{"Ldf:TpDiasVac", "D"}, {"Ldf:TablaAntg", "VA"}}),
                     kTestsVacationTestRetired, hired(make_date(6, 1, 2026))),
              "0410 6.0 540000.0");
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo,
                                              {{"Ldf:TpDiasVac", "D"}, {"Ldf:TablaAntg", "VA"}}),
                     kTestsVacationTestRetired, hired(make_date(3, 1, 2026))),
              "");
    EXPECT_TRUE(traced(" Dias de Antiguedad No Ubicados en Tabla VA DiasVacT$ 281"));
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TpDiasVac", "T"}}),
                     kTestsVacationTestRetired),
              "");
    EXPECT_TRUE(traced(" Empleado E008 tabla de Antiguedad No definida"));
    // The records' programmed days (60) are all enjoyed: nothing is owed.
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo,
                                              {{"Ldf:TpDiasVac", "D"}, {"Ldf:TablaAntg", "VA"}}),
                     kTestsVacationTestRetired),
              "");
    put_enjoyed(720, make_date(4, 6, 2026), 15, "1");
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo,
                                              {{"Ldf:TpDiasVac", "D"}, {"Ldf:TablaAntg", "VA"}}),
                     kTestsVacationTestRetired),
              "0410 15.0 1350000.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(VacationTest, TheEquivalentCalendarDaysSkipTheNonWorkingDays) {
    // 25.7917 days from Saturday 12 December: the Sundays of 13, 20 and 27 December and the
    // holiday of 25 December lengthen the window.
    const std::string got =
        settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"ldf:DiasVacEq", "S"}}),
               kTestsVacationTestRetired, [] { VSY.MNJ_VACAC = "C"; });
    VSY.MNJ_VACAC = "";
    EXPECT_EQ(got, "0410 29.7916666666667 2681250.0");
}

TEST_F(VacationTest, TheValuationAndTheOtherConceptOfEachPaymentType) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string expected;
    } cases[] = {
        // An integral salary's benefit factor of 30 % raises the average.
        {"integral salary", with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:Pm2Ps3", "I"}}),
         [] {
             EMP.REL_LABORAL = VSY.REL_SALIN.str();
             EMP.FACT_PREST = 30;
         },
         "0410 25.7916666666667 3017625.0"},
        {"the days of the settings",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Prs:CalculaDias", "P"}}),
         {},
         "0410 15.0 1350000.0"},
        // Twelve days of a record to be enjoyed go to the other concept.
        {"payment type S",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:OtrCpt1", "0073"}, {"Ldf:PagTipo1", "S"}}),
         {},
         "0073 12.0 1080000.0 0410 13.7916666666667 1241250.0"},
        {"no payment type",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:OtrCpt1", "0073"}}),
         {},
         ""},
        // The days owed in working days, their equivalent calendar days on the other
        // concept.
        {"payment type E",
         with_tests_vacation_test(
             kTestsVacationTestDemo,
             {{"Ldf:OtrCpt1", "0073"}, {"Ldf:PagTipo1", "E"}, {"ldf:DiasVacEq", "S"}}),
         [] { VSY.MNJ_VACAC = "C"; }, "0073 4.0 360000.0 0410 25.7916666666667 2321250.0"},
        // The twelve days of the record being enjoyed come off; without day types to
        // count, no line of their own.
        {"payment type D",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:OtrCpt1", "0073"}, {"Ldf:PagTipo1", "D"}}),
         [] { VSY.MNJ_VACAC = "C"; }, "0410 13.7916666666667 1241250.0"},
        // The last-payment variant pays the six extra days programmed and not taken.
        {"the extra days of the records",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:TipoVac", "E"}}),
         {},
         "0410 6.0 540000.0"},
        // Its recount of the days has no days per year to divide by: nothing is paid.
        {"the extra days recounted",
         with_tests_vacation_test(kTestsVacationTestDemo,
                                  {{"Ldf:TipoVac", "E"}, {"Prs:CalculaDias", "S"}}),
         {},
         ""},
    };
    put_enjoyed(720, make_date(4, 6, 2026), 12, "1");
    // A record of six extra vacation days, none taken.
    put_enjoyed(730, make_date(9, 1, 2026), 6);
    ASSERT_TRUE(db().exec("UPDATE VAC SET INDIAD = 'S', DIAS_T = 0 WHERE CNSVAC = 730"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, kTestsVacationTestRetired, c.setup), c.expected);
        VSY.MNJ_VACAC = "";
    }
    // The worksheet row of the average is stamped with the kind and the days owed at four
    // decimals; the value is of two.
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:RedondeoDias", "Y"}}),
                     kTestsVacationTestRetired),
              "0410 25.7917 2321100.0");
    EXPECT_EQ(testkit::query_joined("SELECT TIPO_RET, CONCEPTO, TERCERO, SLD_CCF FROM MEFT WHERE "
                                    "EMPLEADO = 'E008' AND TIPO = 'PROM'",
                                    "{} {} {} {}"),
              "DEFINITIVA 0410 V 25.7917");
    EXPECT_TRUE(traced("LDF03 division por cero (dias por ano) Empleado E008 Concepto 0410"));
    EXPECT_EQ(rt::failure_count(), 0);
}

// Payment type "D": the records enjoyed ("1") or in progress ("2") come off the days owed,
// and the days of their windows are paid by day type ("H" ordinary, "D" Sundays, "F"
// holidays) on two concepts of their own.
TEST_F(VacationTest, TheEnjoyedDaysByDayType) {
    ASSERT_TRUE(demo::put_concept({"0981", "Vacaciones disfrutadas hábiles", "1", "", ""}));
    ASSERT_TRUE(demo::put_concept({"0982", "Vacaciones disfrutadas no hábiles", "1", "", ""}));
    const Settings by_type =
        with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:OtrCpt1", "0073"},
                                                          {"Ldf:PagTipo1", "D"},
                                                          {"Ldf:TipoDiaHab", "H"},
                                                          {"Ldf:TipoDiaNoHab", "DF"},
                                                          {"Ldf:Cpto_DH", "0981"},
                                                          {"Ldf:Cpto_DNH", "0982"}});
    const auto from_december = [] {
        VSY.MNJ_VACAC = "C";
        GLO.F_INICIAL = make_date(12, 1, 2026);
    };
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> records;
        std::string expected;
    } cases[] = {
        // 6 to 26 April: 18 working days and 3 Sundays; the record's 12 days come off.
        {"a record enjoyed", by_type, [&] { put_enjoyed(720, make_date(4, 6, 2026), 12, "1"); },
         "0981 18.0 1620000.0 0982 3.0 270000.0 0410 13.7916666666667 1241250.0"},
        // 11 to 31 March: the holiday of the 23rd and three Sundays.
        {"day 31 counted", by_type, [&] { put_enjoyed(721, make_date(3, 11, 2026), 15, "1"); },
         "0981 17.0 1530000.0 0982 4.0 360000.0 0410 10.7916666666667 971250.0"},
        {"day 31 left out", with_tests_vacation_test(by_type, {{"VAC:DIA31", "1"}}),
         [&] { put_enjoyed(721, make_date(3, 11, 2026), 15, "1"); },
         "0981 16.0 1440000.0 0982 4.0 360000.0 0410 10.7916666666667 971250.0"},
        {"day 31 of its own concept's type",
         with_tests_vacation_test(
             by_type, {{"VAC:DIA31", "2"}, {"Ldf:CptDia31", "0073"}, {"Ldf:TpDia31", "H"}}),
         [&] { put_enjoyed(721, make_date(3, 11, 2026), 15, "1"); },
         "0981 16.0 1440000.0 0982 4.0 360000.0 0410 10.7916666666667 971250.0"},
        // In progress from 17 November to 7 December: its 15 days are among those already
        // paid, and from the period's first day its six working days come off as well.
        {"a record in progress", by_type,
         [&] { put_enjoyed(722, make_date(11, 17, 2026), 15, "2"); },
         "0981 6.0 540000.0 0982 1.0 90000.0 0410 4.79166666666666 431250.0"},
        // Back on 22 November: only its days already paid come off.
        {"in progress, back before the period", by_type,
         [&] { put_enjoyed(722, make_date(11, 1, 2026), 15, "2"); },
         "0410 10.7916666666667 971250.0"},
        // Never more than the days owed come off.
        {"more days than owed", by_type, [&] { put_enjoyed(720, make_date(4, 6, 2026), 30, "1"); },
         "0981 18.0 1620000.0 0982 3.0 270000.0"},
        {"no working-day types",
         with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:OtrCpt1", "0073"},
                                                           {"Ldf:PagTipo1", "D"},
                                                           {"Ldf:TipoDiaNoHab", "DF"},
                                                           {"Ldf:Cpto_DH", "0981"},
                                                           {"Ldf:Cpto_DNH", "0982"}}),
         [&] { put_enjoyed(720, make_date(4, 6, 2026), 12, "1"); },
         "0982 3.0 270000.0 0410 13.7916666666667 1241250.0"},
        // The working-days concept's own salary, a fixed 100,000 a day, values both lines;
        // the concept's own line keeps its 90,000.
        {"the average recomputed", with_tests_vacation_test(by_type, {{"Ldf:Recal_Prom", "S"}}),
         [&] {
             put_enjoyed(720, make_date(4, 6, 2026), 12, "1");
             put_variable("0981", "Ldf:Tipo_Sal", "F");
             put_variable("0981", "Ldf:VlrFijo", "100000");
         },
         "0981 18.0 1800000.0 0982 3.0 300000.0 0410 13.7916666666667 1241250.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE EMPLEADO = 'E008' AND ESTADO <> '3'"));
        c.records();
        EXPECT_EQ(settle(c.settings, kTestsVacationTestRetired, from_december), c.expected);
        VSY.MNJ_VACAC = "";
    }
    // Without the vacation calendar's handling no day is counted, and the office is told.
    ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE EMPLEADO = 'E008' AND ESTADO <> '3'"));
    put_enjoyed(720, make_date(4, 6, 2026), 12, "1");
    EXPECT_EQ(settle(by_type, kTestsVacationTestRetired), "0410 13.7916666666667 1241250.0");
    EXPECT_TRUE(traced("Manejo de Vacaciones NO indicada E008"));
}

TEST_F(VacationTest, VacationTakenInAdvanceIsReturnedUnderTheDevolutionConcept) {
    // Two more service years enjoyed: 85.7917 less 90 days.
    put_enjoyed(720, make_date(4, 6, 2026), 15);
    put_enjoyed(721, make_date(9, 7, 2026), 15);
    const Settings advance = with_tests_vacation_test(
        kTestsVacationTestDemo, {{"Ldf:MnjAnticipos", "S"}, {"Ldf:CptoDev", "0412"}});
    EXPECT_EQ(settle(advance, kTestsVacationTestRetired), "0412 -4.20833333333334 378750.0");
    EXPECT_EQ(TBC.TIPO.str(), "2");
    // Without the devolution concept nothing is written.
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:MnjAnticipos", "S"}}),
                     kTestsVacationTestRetired),
              "");
}

TEST_F(VacationTest, AHandEnteredLineNoPaymentAndTheComparedConcept) {
    // A hand-entered value stays: the policy writes nothing of its own.
    EXPECT_EQ(settle(kTestsVacationTestDemo, kTestsVacationTestRetired, [] { LQD.VALOR = 500000; }),
              "");
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:Npag", "S"}}),
                     kTestsVacationTestRetired),
              "");
    // Two lines of the compared concept reduce the value by their total.
    const auto two_lines = [this] {
        for (double v : {300000.0, 200000.0}) {
            demo::SettlementLineRow l;
            l.header = header;
            l.employee = "E008";
            l.retired = kTestsVacationTestRetired;
            l.concept_code = "0073";
            l.value = v;
            ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        }
        LQD.clear();
    };
    const std::string got =
        settle(with_tests_vacation_test(kTestsVacationTestDemo,
                                        {{"Ldf:Compara", "S"}, {"Ldf:CptoOtr", "0073"}}),
               kTestsVacationTestRetired, two_lines);
    EXPECT_NE(got.find("0410 25.7916666666667 1821250.0"), std::string::npos) << got;
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(VacationTest, NoDaysPerYearPayNothingInsteadOfDividingByZero) {
    // Hours worked without their grouping leave no days per year.
    EXPECT_EQ(settle(with_tests_vacation_test(kTestsVacationTestDemo, {{"Ldf:caldiasT", "HT"}}),
                     kTestsVacationTestRetired),
              "");
    EXPECT_TRUE(traced("LDF03 division por cero (dias por ano) Empleado E008 Concepto 0410"));
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
