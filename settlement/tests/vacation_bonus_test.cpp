// The vacation bonus in the final settlement: Hugo Mejía (E008, from 23 March 2021 to 11
// December 2026, the retirement day worked: 2,059 commercial days, 90,000 a day, 60
// vacation days enjoyed) called straight on his demo header, under a concept of the
// tests' own, with the settings of each case.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/lqd.h"
#include "demo/absences.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "settlement/engine/salary_average.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"
#include "settlement/zelot.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings with_tests_vacation_bonus_test(Settings s, const Settings& more) {
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

// 15 vacation days a year, on the basic salary.
const Settings kTestsVacationBonusTestBase = {{"Ldf:Dias_Vac", "1500"}, {"Ldf:Tipo_Sal", "B"}};

class VacationBonusTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"0985", "Prima de vacaciones", "1", "", "LDF16"}));
        ASSERT_TRUE(demo::put_concept({"0986", "Prima de vacaciones especial", "1", "", "LDF16"}));
        // Seniority table "PV": 10 days under five years, 20 from five to ten.
        for (const auto& b : {demo::SeniorityBracketRow{"PV", 0, 4.9999, 10},
                              demo::SeniorityBracketRow{"PV", 5, 9.9999, 20}}) {
            ASSERT_TRUE(demo::put_seniority_bracket(b)) << rt::driver_message();
        }
        // Income table "PT": 12 bonus days from 20 to 30 days owed.
        demo::TaxBracketRow t;
        t.table_class = "PT";
        t.lower = 20;
        t.upper = 30;
        t.values = {12, 0, 0, 0};
        ASSERT_TRUE(demo::put_tax_bracket(t)) << rt::driver_message();
        load_buffers();
    }
    void put_settings(const std::string& concept_code, const Settings& settings) {
        remove_settings(concept_code);
        for (const auto& [name, value] : settings) put_variable(concept_code, name, value);
    }
    // The header's lines: concept, days, hours, value and base.
    std::string recorded() const {
        const std::string v = testkit::query_joined(
            "SELECT CONCEPTO, DIAS_PORC, HORAS, VALOR, SAL_PRO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {} {} {}");
        return v.empty() ? "none" : v;
    }
    void call(const std::string& concept_code, const std::function<void()>& setup = {}) {
        dates(make_date(11, 30, 2026), make_date(12, 11, 2026));
        position(concept_code);
        GLO.DIAS_VAC = 0;
        GLO.DIAS_VR = 0;
        if (setup) setup();
        LDF16();
    }
    std::string settle(const Settings& settings, const std::function<void()>& setup = {}) {
        put_settings("0985", settings);
        remove_lines();
        ZELOT::MOD.DIASPRIMV = 0;
        call("0985", setup);
        return recorded();
    }
    void no_vacation_history() {
        ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE EMPLEADO = 'E008'"));
    }
};

TEST_F(VacationBonusTest, TheDayRules) {
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> setup;
        std::string expected;
    };
    const auto rule = [](const char* r, Settings more = {}) {
        return with_tests_vacation_bonus_test(
            with_tests_vacation_bonus_test(kTestsVacationBonusTestBase, {{"Ldf:DiasVac", r}}),
            more);
    };
    const Case cases[] = {
        // Five years between the years of hiring and retirement: 75 days less the 60 paid.
        {"periods completed",
         rule("P", {{"Ldf:Dias_Pag", "100"}}),
         {},
         "0985 15.0 0.0 1350000.0 2700000.0"},
        // 2,059 / 360 x 15 = 85.7917 less 60, at 15 bonus days for 15 vacation days.
        {"the proportional rule",
         rule("R", {{"Ldf:Dias_Pag", "1500"}, {"Ldf:RedondeoDias", "S"}}),
         {},
         "0985 25.79 0.0 2321100.0 2700000.0"},
        {"four decimals",
         rule("R", {{"Ldf:Dias_Pag", "1500"}, {"Ldf:RedondeoDias", "Y"}}),
         {},
         "0985 25.7917 0.0 2321253.0 2700000.0"},
        // 25.7917 days owed are one whole period of 15.
        {"whole periods owed",
         rule("PC", {{"Ldf:Dias_Pag", "1500"}}),
         {},
         "0985 1.0 0.0 90000.0 2700000.0"},
        {"the vacation days settled", rule("S"), [] { GLO.DIAS_VAC = 25.79; },
         "0985 25.79 0.0 2321100.0 2700000.0"},
        {"no vacation days settled", rule("S"), {}, "none"},
        {"whole years of the days settled", rule("V"), [] { GLO.DIAS_VAC = 31; },
         "0985 2.0 0.0 180000.0 2700000.0"},
        // 31 days first counted are two whole years, or 2.0667, at 7.5 bonus days a year.
        {"hours, whole years", rule("H", {{"Ldf:Dias_Pag", "750"}}), [] { GLO.DIAS_VR = 31; },
         "0985 15.0 0.0 1350000.0 2700000.0"},
        {"hours, the fraction", rule("HR", {{"Ldf:Dias_Pag", "750"}}), [] { GLO.DIAS_VR = 31; },
         "0985 15.5 0.0 1395000.0 2700000.0"},
        {"hours, nothing counted", rule("HR", {{"Ldf:Dias_Pag", "750"}}), {}, "none"},
        // 5.7 years are in the bracket of 20 days.
        {"the seniority table",
         rule("TA", {{"Ldf:Tabla", "PV"}}),
         {},
         "0985 20.0 0.0 1800000.0 2700000.0"},
        {"no seniority table", rule("TA"), {}, "none"},
        // 20 % of the 240 hours of a month in days of 8 hours.
        {"the table's share of a month",
         rule("BD", {{"Ldf:Tabla", "PV"}}),
         {},
         "0985 6.0 0.0 540000.0 2700000.0"},
        // 2,090 calendar days are 87.0833 days earned, 27.0833 owed, 20 % of them per 15.
        {"the table's share of the days owed",
         rule("AC", {{"Ldf:Tabla", "PV"}, {"Ldf:RedondeoDias", "S"}}),
         {},
         "0985 0.36 0.0 32400.0 2700000.0"},
        // 25.7917 days owed are in the income table's bracket of 12 days.
        {"the income table",
         rule("TV", {{"Ldf:tbl_antg", "PT"}}),
         {},
         "0985 12.0 0.0 1080000.0 2700000.0"},
        {"the class's bonus days", rule("VP", {{"Ldf:RedondeoDias", "S"}}),
         [] { CNM.PRIM_VAC = 15; }, "0985 25.79 0.0 2321100.0 2700000.0"},
        // The bracket that holds the years gives the days; the first bracket must pay.
        {"the table of years",
         rule("T", {{"Ldf:Tabla", "PV"}}),
         {},
         "0985 20.0 0.0 1800000.0 2700000.0"},
        {"the first bracket's days",
         rule("TFS", {{"Ldf:Tabla", "PV"}}),
         {},
         "0985 10.0 0.0 900000.0 2700000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, c.setup), c.expected);
    }
    CNM.PRIM_VAC = 0;
}

TEST_F(VacationBonusTest, FractionsMinimumFactorProportionAndHours) {
    no_vacation_history();
    // No rule: 2,059 / 360 = 5.7194 years at 15 days a year, none paid.
    const Settings years = with_tests_vacation_bonus_test(
        kTestsVacationBonusTestBase, {{"Ldf:TipCld", "C"}, {"Ldf:Dias_Pag", "1500"}});
    const Settings periods = with_tests_vacation_bonus_test(
        kTestsVacationBonusTestBase, {{"Ldf:DiasVac", "P"}, {"Ldf:Dias_Pag", "100"}});
    struct Case {
        const char* what;
        Settings settings;
        std::string expected;
    } cases[] = {
        {"years of service", years, "0985 85.7916666666667 0.0 7721250.0 2700000.0"},
        // 0.7194 of a year is under 1 - 0.25 and is dropped; over 1 - 0.30 it stays.
        {"a fraction under the threshold",
         with_tests_vacation_bonus_test(years, {{"Ldf:Tipo_pag", "F"}, {"Ldf:Fraccion", "25"}}),
         "0985 75.0 0.0 6750000.0 2700000.0"},
        {"a fraction over the threshold",
         with_tests_vacation_bonus_test(years, {{"Ldf:Tipo_pag", "F"}, {"Ldf:Fraccion", "30"}}),
         "0985 85.7916666666667 0.0 7721250.0 2700000.0"},
        // Five periods of 15 days, none paid.
        {"at the minimum of service",
         with_tests_vacation_bonus_test(periods, {{"Ldf:dias_minimos", "2059"}}), "none"},
        {"above the minimum of service",
         with_tests_vacation_bonus_test(periods, {{"Ldf:Dias_Minimos", "2058"}}),
         "0985 75.0 0.0 6750000.0 2700000.0"},
        {"half paid", with_tests_vacation_bonus_test(periods, {{"Ldf:FactPago", "50"}}),
         "0985 37.5 0.0 3375000.0 2700000.0"},
        {"no factor", with_tests_vacation_bonus_test(periods, {{"Ldf:FactPago", "0"}}),
         "0985 75.0 0.0 6750000.0 2700000.0"},
        // A year of twice the service halves the days.
        {"in proportion to the year",
         with_tests_vacation_bonus_test(periods, {{"Ldf:PagProp", "S"}, {"Ldf:DiasAno", "4118"}}),
         "0985 37.5 0.0 3375000.0 2700000.0"},
        // Days of 7 hours.
        {"the hours written",
         with_tests_vacation_bonus_test(periods, {{"Ldf:GrbHrs", "S"}, {"Ldf:FactPago", "10"}}),
         "0985 7.5 52.5 675000.0 2700000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings), c.expected);
    }
}

// Absences of the whole service come off the service days and are left for the average.
TEST_F(VacationBonusTest, AbsencesComeOffTheService) {
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2026-008", make_date(6, 1, 2026), 30 * 7}))
        << rt::driver_message();
    const std::string line = settle(
        with_tests_vacation_bonus_test(kTestsVacationBonusTestBase, {{"Ldf:DiasVac", "R"},
                                                                     {"Ldf:Dias_Pag", "1500"},
                                                                     {"Ldf:TipAu", "M"},
                                                                     {"Ldf:APlicaAu", "T"},
                                                                     {"RestaNoAcum", "S"},
                                                                     {"RestaTodasAus", "S"}}));
    // June's 30 days: (2,059 - 30) / 360 x 15 = 84.5417 days less the 60 paid.
    EXPECT_EQ(ZELOT::MOD.AUSETTL, 30);
    EXPECT_EQ(ZELOT::MOD.AUSEUA, 30) << "inside the average's window too";
    EXPECT_EQ(line, "0985 24.5416666666667 0.0 2208750.0 2700000.0");
}

TEST_F(VacationBonusTest, ASecondConceptCountsTheFirstsDays) {
    // The first pays 15 days and leaves them; the second, proportional, counts them paid
    // beside the 60 vacation days: 85.7917 - 75 = 10.7917 days.
    put_settings("0985",
                 with_tests_vacation_bonus_test(
                     kTestsVacationBonusTestBase,
                     {{"Ldf:DiasVac", "P"}, {"Ldf:Dias_Pag", "100"}, {"Ldf:Soloprdcom", "esp2"}}));
    put_settings("0986", with_tests_vacation_bonus_test(kTestsVacationBonusTestBase,
                                                        {{"Ldf:DiasVac", "R"},
                                                         {"Ldf:Dias_Pag", "1500"},
                                                         {"Ldf:Soloprdcom", "ESP"},
                                                         {"Ldf:RedondeoDias", "S"}}));
    remove_lines();
    ZELOT::MOD.DIASPRIMV = 0;
    call("0985");
    EXPECT_EQ(ZELOT::MOD.DIASPRIMV, 15);
    call("0986");
    EXPECT_EQ(recorded(), "0985 15.0 0.0 1350000.0 2700000.0 0986 10.79 0.0 971100.0 2700000.0");
}

TEST_F(VacationBonusTest, AHandEnteredLineStands) {
    const Settings periods = with_tests_vacation_bonus_test(
        kTestsVacationBonusTestBase, {{"Ldf:DiasVac", "P"}, {"Ldf:Dias_Pag", "100"}});
    put_settings("0985", periods);
    remove_lines();
    demo::SettlementLineRow l;
    l.header = header;
    l.employee = "E008";
    l.retired = make_date(12, 11, 2026);
    l.concept_code = "0985";
    l.value = 500000;
    l.manual = "S";
    ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    const std::string entered = recorded();
    const auto load_line = [] {
        rt::OpenedHere lqd(LQD);
        LQD.clear();
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0985'"));
        ASSERT_TRUE(LQD.next());
    };
    call("0985", load_line);
    EXPECT_EQ(recorded(), entered);
    // Not to be paid: the line's own value is written again, with no days, and the salary
    // the loop left (the monthly one) taken for a day's: 2,700,000 / 7 x 210.
    put_variable("0985", "Ldf:Npag", "S");
    call("0985", load_line);
    EXPECT_EQ(recorded(), "0985 0.0 0.0 500000.0 81000000.0");
}

// Record by record: pending days (programmed less taken) of E008's own records, at 90,000
// a day.
TEST_F(VacationBonusTest, TheBonusRecordByRecord) {
    const auto record = [&](std::int32_t id, std::int32_t year, rt::Date programmed, double days,
                            double taken) {
        demo::VacationRow v;
        v.id = id;
        v.employee = "E008";
        v.year = year;
        v.sequence = 9;
        v.leave = programmed;
        v.days = days;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
        ASSERT_TRUE(db().exec("UPDATE VAC SET DIAS_P = " + std::to_string(days) + ", DIAS_T = " +
                              std::to_string(taken) + " WHERE CNSVAC = " + std::to_string(id)));
    };
    // 10 and 12 days pending.
    record(9801, 2025, make_date(3, 1, 2026), 15, 5);
    record(9802, 2026, make_date(11, 1, 2026), 12, 0);
    ASSERT_TRUE(demo::put_seniority_bracket({"PX", 0, 99, 50, "P"}));
    ASSERT_TRUE(demo::put_seniority_bracket({"PD", 0, 99, 15, "D"}));
    const Settings e =
        with_tests_vacation_bonus_test(kTestsVacationBonusTestBase, {{"Ldf:ProcesVAC", "E"}});
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(e, {{"Ldf:Tp_Prim", "D"}})),
              "0985 22.0 0.0 1980000.0 2700000.0");
    EXPECT_EQ(
        settle(with_tests_vacation_bonus_test(e, {{"Ldf:Tp_Prim", "D"}, {"Ldf:Topesaldo", "10"}})),
        "0985 12.0 0.0 1080000.0 2700000.0")
        << "a record within the balance limit is skipped";
    EXPECT_EQ(
        settle(with_tests_vacation_bonus_test(e, {{"Ldf:Tp_Prim", "V"}, {"Ldf:Prim_Vac", "7"}})),
        "0985 22.0 0.0 1260000.0 2700000.0")
        << "7 day salaries a record";
    // Each record's average ends on the retirement date, or with "Ldf:SLrPrima" "A" on the
    // record's own programmed date (1 March for the first, 1 November for the second).
    settle(with_tests_vacation_bonus_test(e, {{"Ldf:Tp_Prim", "D"}}));
    EXPECT_EQ(settlement::last_average_group().F_FIN, make_date(12, 11, 2026));
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(
                  e, {{"Ldf:Tp_Prim", "D"}, {"Ldf:SLrPrima", "a"}, {"Ldf:Debug", "1"}})),
              "0985 22.0 0.0 1980000.0 2700000.0");
    EXPECT_EQ(settlement::last_average_group().F_FIN, make_date(11, 1, 2026));
    EXPECT_TRUE(traced("Prs:F_Fin " + trace_date(make_date(3, 1, 2026))));
    // Half the day salary times the 15 days of a period, each record.
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(e, {{"Ldf:tbl_antg", "PX"}})),
              "0985 22.0 0.0 1350000.0 2700000.0")
        << "the seniority table's percentage";
    // Only a record programmed after the retirement left pending: its stretch runs from
    // the last record's date, 1 November, to 11 December: 40 days of the year's 360.
    ASSERT_TRUE(db().exec("UPDATE VAC SET DIAS_T = DIAS_P WHERE CNSVAC IN (9801, 9802)"));
    record(9803, 2026, make_date(12, 20, 2026), 15, 0);
    const Settings table = with_tests_vacation_bonus_test(e, {{"Ldf:tbl_antg", "PD"}});
    EXPECT_EQ(settle(table), "none") << "the period in progress without \"Ldf:Porcion\"";
    const Settings part = with_tests_vacation_bonus_test(table, {{"Ldf:Porcion", "S"}});
    EXPECT_EQ(settle(part), "0985 1.66666666666667 0.0 150000.0 2700000.0") << "in proportion";
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(part, {{"Ldf:IncDiaFIni", "S"}})),
              "0985 1.70833333333333 0.0 153750.0 2700000.0")
        << "the first day counted";
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(part, {{"Ldf:dias_minimos", "41"}})), "none")
        << "a stretch shorter than the minimum";
    // A record of the following year counts only with advances.
    ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE CNSVAC = 9803"));
    record(9804, 2027, make_date(1, 10, 2027), 15, 0);
    EXPECT_EQ(settle(part), "none") << "next year's record without advances";
    EXPECT_EQ(settle(with_tests_vacation_bonus_test(part, {{"Ldf:Anticipos", "S"}})),
              "0985 1.66666666666667 0.0 150000.0 2700000.0");
}

}  // namespace
