// The seniority bonus in the final settlement: Hugo Mejía's (E008) demo header under a
// concept of the tests' own, with the seniority and birth dates, the retirement day (not
// worked) and the settings of each case, at a daily salary of 100 (7 hours a day, 210 a
// month: a monthly base of 3,000).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "demo/absences.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"
#include "settlement/zelot.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings with_tests_seniority_bonus_test(Settings s, const Settings& more) {
    s.insert(s.end(), more.begin(), more.end());
    return s;
}
std::string day_number_tests_seniority_bonus_test(rt::Date d) {
    return std::to_string(d.day_number());
}

// No average: the salary the case gives.
const Settings kBase = {{"Ldf:Tipo_SaL", "N"}, {"Ldf:TipCld", "C"}};

class SeniorityBonusTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"0987", "Prima de antigüedad", "1", "", "LDF17"}));
        ASSERT_TRUE(demo::put_grouping({"PB", "0987", "Prima de antigüedad pagada"}));
        GLO.QCAD.free();
        // "PB": the first row's days as the case sets them, 15 days from five to ten years.
        first_row(1);
        ASSERT_TRUE(demo::put_seniority_bracket({"PB", 5, 9.9999, 15}));
        // "PE": an amount at the age of 60.
        ASSERT_TRUE(demo::put_seniority_bracket({"PE", 55, 60, 500000}));
        load_buffers();
    }
    void first_row(double days) {
        ASSERT_TRUE(demo::put_seniority_bracket({"PB", 0, 4.9999, days}));
    }
    std::string recorded() const {
        const std::string v = testkit::query_joined(
            "SELECT CONCEPTO, DIAS_PORC, HORAS, VALOR, SAL_PRO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {} {} {}");
        return v.empty() ? "none" : v;
    }
    // Calls the policy with the seniority date, the retirement date (its day not worked)
    // and the settings, after `setup` moved the buffers as the case needs.
    std::string settle(const Settings& settings, rt::Date seniority, rt::Date retired,
                       const std::function<void()>& setup = {}) {
        remove_settings("0987");
        for (const auto& [name, value] : settings) put_variable("0987", name, value);
        remove_lines();
        VLD.F_RET_INCL = "N";
        dates(retired - 10, retired);
        position("0987");
        EMP.F_ANTIGUEDAD = seniority;
        EMP.F_INGRESO = seniority;
        LDV().SAL_PRO_CPT = 100;
        GLO.CLASE_ANTG = "";
        if (setup) setup();
        LDF17();
        return recorded();
    }
    static LdvGroup& LDV() { return ZELOT::MOD.LDV; }
};

TEST_F(SeniorityBonusTest, InProportionToTheDaysWorked) {
    const rt::Date hired = make_date(3, 10, 2015);
    const Settings from_new_year = with_tests_seniority_bonus_test(
        kBase, {{"Ldf:Fecha", day_number_tests_seniority_bonus_test(make_date(1, 1, 2026))},
                {"Ldf:Dias_Pag", "1500"}});
    const Settings last_anniversary = with_tests_seniority_bonus_test(
        kBase, {{"Ldf:PagFechUlPag", "A"}, {"Ldf:Dias_Pag", "1500"}});
    struct Case {
        const char* what;
        Settings settings;
        rt::Date retired;
        std::string expected;
    } cases[] = {
        // 180 days of a 360-day year at 15 days a year.
        {"days of pay a year", from_new_year, make_date(7, 1, 2026), "0987 7.5 0.0 750.0 3000.0"},
        // 90 days of a yearly 360,000: the days are the year over the days worked.
        {"a yearly value",
         with_tests_seniority_bonus_test(
             kBase, {{"Ldf:Fecha", day_number_tests_seniority_bonus_test(make_date(1, 1, 2026))},
                     {"Ldf:Vlr_Pag", "36000000"}}),
         make_date(4, 1, 2026), "0987 4.0 0.0 90000.0 3000.0"},
        {"below the minimum of days",
         with_tests_seniority_bonus_test(from_new_year, {{"Ldf:Dias_Min", "181"}}),
         make_date(7, 1, 2026), "none"},
        {"no period, from the seniority date",
         with_tests_seniority_bonus_test(kBase, {{"Ldf:Dias_Pag", "1500"}}), make_date(3, 10, 2016),
         "0987 15.0 0.0 1500.0 3000.0"},
        // From the anniversary of 10 March 2023: 340 days; the line rounds the value.
        {"the last anniversary", last_anniversary, make_date(2, 20, 2024),
         "0987 14.1666666666667 0.0 1417.0 3000.0"},
        {"the day before the anniversary", last_anniversary, make_date(3, 9, 2024), "none"},
        {"the day before the anniversary in calendar days",
         with_tests_seniority_bonus_test(last_anniversary, {{"Ldf:TipCld", "J"}}),
         make_date(3, 9, 2024), "0987 15.0 0.0 1500.0 3000.0"},
        {"from the anniversary after the retirement",
         with_tests_seniority_bonus_test(last_anniversary, {{"Ldf:PagFechUlPag", "S"}}),
         make_date(2, 20, 2024), "none"},
        {"from this year's anniversary",
         with_tests_seniority_bonus_test(last_anniversary, {{"Ldf:PagFechUlPag", "S"}}),
         make_date(9, 10, 2024), "0987 7.5 0.0 750.0 3000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settle(c.settings, hired, c.retired), c.expected);
    }
}

TEST_F(SeniorityBonusTest, TheTableModes) {
    const Settings anniversary = with_tests_seniority_bonus_test(
        kBase, {{"Ldf:PagFechCumpl", "S"}, {"Ldf:TipPrim", "TA"}, {"Ldf:TablaAntg", "PB"}});
    const Settings period = with_tests_seniority_bonus_test(
        kBase, {{"Ldf:PagFechCumpl", "L"}, {"Ldf:TablaAntg", "PB"}, {"ldf:AgrupCptAnt", "PB"}});
    const auto fortnightly = [] { TNM.DIAS_P = 15; };
    struct Case {
        const char* what;
        Settings settings;
        rt::Date seniority, retired;
        double first_row_days;
        std::string expected;
    } cases[] = {
        // Five years at this year's anniversary: the 15 days of their row.
        {"the anniversary", anniversary, make_date(6, 1, 2019), make_date(9, 15, 2024), 1,
         "0987 15.0 0.0 1500.0 3000.0"},
        {"a first row that pays nothing", anniversary, make_date(6, 1, 2019),
         make_date(9, 15, 2024), 0.5, "none"},
        {"another kind of bonus",
         with_tests_seniority_bonus_test(anniversary, {{"Ldf:TipPrim", "DI"}}),
         make_date(6, 1, 2019), make_date(9, 15, 2024), 1, "none"},
        {"no class",
         with_tests_seniority_bonus_test(kBase, {{"Ldf:PagFechCumpl", "S"}, {"Ldf:TipPrim", "TA"}}),
         make_date(6, 1, 2019), make_date(9, 15, 2024), 1, "none"},
        // A fortnightly payroll, a retirement on the 20th: the anniversary must fall from the
        // 16th of the month.
        {"the anniversary in the fortnight", period, make_date(12, 18, 2019),
         make_date(12, 20, 2026), 1, "0987 0.0 0.0 1500.0 3000.0"},
        {"the anniversary in the other fortnight", period, make_date(12, 10, 2019),
         make_date(12, 20, 2026), 1, "none"},
        {"the anniversary in another month", period, make_date(11, 18, 2019),
         make_date(12, 20, 2026), 1, "none"},
        {"no row for the seniority", period, make_date(12, 18, 2011), make_date(12, 20, 2026), 1,
         "none"},
        {"no grouping of what was paid",
         with_tests_seniority_bonus_test(kBase,
                                         {{"Ldf:PagFechCumpl", "L"}, {"Ldf:TablaAntg", "PB"}}),
         make_date(12, 18, 2019), make_date(12, 20, 2026), 1, "none"},
        // 15 % of the month's hours, at the salary.
        {"the fulfilment of a month's hours",
         with_tests_seniority_bonus_test(kBase,
                                         {{"Ldf:PagFechCumpl", "T"}, {"Ldf:TablaAntg", "PB"}}),
         make_date(6, 1, 2019), make_date(9, 15, 2024), 1, "0987 31.5 0.0 3150.0 3000.0"},
        // 180 of 360 days since the fulfilment date are 50 %; no days to fulfil, none.
        {"the fulfilment of days",
         with_tests_seniority_bonus_test(
             kBase,
             {{"Ldf:PagFechCumpl", "T"},
              {"Ldf:TablaAntg", "PB"},
              {"Ldf:TipPorc", "D"},
              {"Ldf:TipDias", "F"},
              {"Ldf:F_IniCump", day_number_tests_seniority_bonus_test(make_date(3, 15, 2024))},
              {"Ldf:DiasCump", "360"}}),
         make_date(6, 1, 2019), make_date(9, 15, 2024), 1, "0987 7.5 0.0 750.0 3000.0"},
        {"no days to fulfil",
         with_tests_seniority_bonus_test(
             kBase,
             {{"Ldf:PagFechCumpl", "T"},
              {"Ldf:TablaAntg", "PB"},
              {"Ldf:TipPorc", "D"},
              {"Ldf:TipDias", "F"},
              {"Ldf:F_IniCump", day_number_tests_seniority_bonus_test(make_date(3, 15, 2024))}}),
         make_date(6, 1, 2019), make_date(9, 15, 2024), 1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_row(c.first_row_days);
        EXPECT_EQ(settle(c.settings, c.seniority, c.retired, fortnightly), c.expected);
    }
    // The anniversary in the fortnight of a retirement on 20 November, and then the payroll
    // of the month (closed) having already paid the bonus.
    first_row(1);
    const rt::Date november = make_date(11, 20, 2026);
    EXPECT_EQ(settle(period, make_date(11, 18, 2019), november, fortnightly),
              "0987 0.0 0.0 1500.0 3000.0");
    demo::AccumulationRow paid;
    paid.employee = "E008";
    paid.concept_code = "0987";
    paid.year = "2026";
    paid.month = "11";
    paid.period = "2";
    paid.value = 1500;
    paid.hours_per_day = 7;
    ASSERT_TRUE(demo::put_accumulation(paid)) << rt::driver_message();
    GLO.QACU.free();
    EXPECT_EQ(settle(period, make_date(11, 18, 2019), november, fortnightly), "none");
}

TEST_F(SeniorityBonusTest, TheAgeReachedInTheRetirementMonth) {
    const Settings age = with_tests_seniority_bonus_test(
        kBase, {{"Ldf:PagFechCumpl", "C"}, {"Ldf:TablaAntg", "PE"}});
    const auto born = [] { EMP.F_NACE = make_date(4, 5, 1964); };
    EXPECT_EQ(settle(age, make_date(6, 1, 2019), make_date(4, 20, 2024), born),
              "0987 0.0 0.0 500000.0 3000.0");
    EXPECT_EQ(settle(age, make_date(6, 1, 2019), make_date(4, 3, 2024), born), "none");
}

// The absences of the whole window come off the days worked.
TEST_F(SeniorityBonusTest, AbsencesComeOffTheDaysWorked) {
    ASSERT_TRUE(demo::put_absence({"E008", "LNR", "AUS-2026-008", make_date(6, 1, 2026), 30 * 7}))
        << rt::driver_message();
    const std::string line = settle(
        with_tests_seniority_bonus_test(
            kBase, {{"Ldf:Fecha", day_number_tests_seniority_bonus_test(make_date(1, 1, 2026))},
                    {"Ldf:Dias_Pag", "1500"},
                    {"Ldf:TipAu", "M"},
                    {"RestaNoAcum", "S"},
                    {"RestaTodasAus", "S"}}),
        make_date(3, 10, 2015), make_date(7, 1, 2026));
    const double absent = ZELOT::MOD.AUSETTL;
    ASSERT_GT(absent, 0);
    const double days = 15.0 / 360 * (180 - absent);
    EXPECT_EQ(line, "0987 " + rt::num_text(days) + " 0.0 " +
                        rt::num_text(rt::round_to(days * 100, 1)) + ".0 3000.0");
}

TEST_F(SeniorityBonusTest, TheLineAndTheClassLeft) {
    const Settings s =
        with_tests_seniority_bonus_test(kBase, {{"Ldf:Dias_Pag", "1500"}, {"Ldf:TablaAntg", "PB"}});
    // The class named stays for the concepts that follow.
    settle(s, make_date(3, 10, 2015), make_date(3, 10, 2016));
    EXPECT_EQ(GLO.CLASE_ANTG.clip(), "PB");
    // A hand-entered line stands; not to be paid, its value is written again, without days.
    demo::SettlementLineRow l;
    l.header = header;
    l.employee = "E008";
    l.retired = make_date(3, 10, 2016);
    l.concept_code = "0987";
    l.value = 2000;
    l.manual = "S";
    const auto entered = [&] {
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        rt::OpenedHere lqd(LQD);
        LQD.clear();
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '0987'"));
        ASSERT_TRUE(LQD.next());
    };
    EXPECT_EQ(settle(s, make_date(3, 10, 2015), make_date(3, 10, 2016), entered),
              "0987 0.0 0.0 2000.0 0.0");
    EXPECT_EQ(settle(with_tests_seniority_bonus_test(s, {{"Ldf:Npag", "S"}}),
                     make_date(3, 10, 2015), make_date(3, 10, 2016), entered),
              "0987 0.0 0.0 2000.0 3000.0");
}

}  // namespace
