// The contribution base declared in the self-assessment and the employee's contribution
// rate of one service.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kDocument = "1010000003";

// Calls O_IBCAMA with the employee, payroll type and settings placed directly in the global
// buffers. Only the declared months, variables and parameters are written to the database.
class DeclaredBaseTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // Concept variables kept from an earlier test would hide the ones this test writes.
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0110";
        EMP.clear();
        EMP.EMPLEADO = "E003";
        EMP.DOCTO_IDENT = kDocument;
        EMP.F_ANTIGUEDAD = make_date(3, 15, 2019);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HORS_POR_MES = 240;
        TNM.HRS_DIA = 8;
        VSY.clear();
        // The settings are stored under this concept, 9000, and not under 0110, the one being
        // computed. The two codes differ, so a lookup under the wrong concept would miss them.
        VSY.CPTO_BAS = "9000";
        ESE.clear();
        // No declared fund is negative, so a value of 0 or more afterwards proves that O_IBCAMA
        // wrote the field, even when the result is 0.
        GLO.AMAFONDO_SOLI = -1;
    }
    // The buffers are global and would pass this employee on to the next test.
    void TearDown() override {
        EMP.clear();
        TNM.clear();
        VSY.clear();
        ESE.clear();
        testkit::DbTest::TearDown();
    }
    // Writes one declared month. The defaults match the entity, branch and employee that base()
    // asks for, so a test names them only when the row must differ. The fund comes before them in
    // the arguments because more tests vary it.
    static void month(const char* year, const char* m, double base, std::int32_t days,
                      double fund = 0, const char* entity = "EPS001",
                      const char* branch = "PRINCIPAL", const char* employee = "E003") {
        ASSERT_TRUE(demo::put_declared_month(
            {year, m, entity, branch, "SA", employee, kDocument, days, base, fund}))
            << rt::driver_message();
    }
    // Writes a variable of the basic concept 9000. A second call with the same name replaces the
    // value, which lets one test go through several settings.
    static void setting(const char* variable, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({"9000", "NO", "NO", variable, value}))
            << rt::driver_message();
    }
    // Keeps the document, entity, branch and service fixed, so a test varies only the dates, the
    // salary type, the unit and the variable-salary arguments. The 0 leaves the debug trace off.
    static double base(rt::Date start, rt::Date end, const char* salary_type, const char* unit,
                       const char* mode = "", rt::Date novelty = {}) {
        return O_IBCAMA(kDocument, "EPS001", "PRINCIPAL", "SA", start, end, salary_type, unit, 0,
                        mode, novelty);
    }
};

TEST_F(DeclaredBaseTest, OneMonthPerHourPerDayAndPerThirtyDays) {
    // A single day is enough to ask for a month: start and end are both November 20, and the whole
    // November row counts.
    const rt::Date d = make_date(11, 20, 2026);
    struct Case {
        double base;
        std::int32_t days;
        const char* salary_type;
        const char* unit;
        double expected;
        const char* why;
    };
    const Case cases[] = {
        {480, 30, "", "H", 2, "480 / 240 hours"},
        {480, 15, "", "", 960, "480 / 15 days x 30"},
        {480, 15, "", "H", 4, "960 / 240"},
        {480, 15, "", "d", 32, "960 / 240 x 8 hours a day"},
        {480, 30, "M", "H", 480, "a monthly salary of 30 days keeps its base as declared"},
        {480, 29, "m", "H", 480.0 / 29 * 30 / 240, "29 days are averaged and converted"},
        {480, 0, "", "", 480, "no days: the base as it is"},
    };
    // Every pass writes the same month again. The fund stays at 10 instead of growing by 10 a
    // pass, which shows that the row is replaced and not added. The fund is also the same for
    // every salary type and unit, as it is not converted.
    for (const auto& c : cases) {
        month("2026", "11", c.base, c.days, 10);
        GLO.AMAFONDO_SOLI = -1;
        EXPECT_DOUBLE_EQ(base(d, d, c.salary_type, c.unit), c.expected) << c.why;
        EXPECT_DOUBLE_EQ(GLO.AMAFONDO_SOLI, 10) << c.why;
    }
    EXPECT_EQ(AMA.MES.str(), "11") << "the last row read stays in the buffer";
    EXPECT_FALSE(AMA.is_open());
}

TEST_F(DeclaredBaseTest, SeveralMonthsAreAveragedOverTheirDays) {
    month("2026", "08", 1000000, 30, 0);
    month("2026", "09", 1200000, 30, 12000);
    month("2026", "10", 600000, 15, 6000);
    month("2026", "11", 9999999, 30, 99);  // after the range
    // September to November counts two months (11 - 9): September and October.
    const double got = base(make_date(9, 1, 2026), make_date(11, 30, 2026), "", "");
    // The bases are summed first and then divided by the summed days: 1,800,000 / 45 x 30 =
    // 1,200,000. Averaging the two monthly bases would give 900,000, because October has only 15
    // days.
    EXPECT_DOUBLE_EQ(got, (1200000.0 + 600000.0) / 45 * 30);
    // The funds are added up and not averaged: 12,000 + 6,000.
    EXPECT_DOUBLE_EQ(GLO.AMAFONDO_SOLI, 18000);
}

// The only row lies before the range. The fund must be set to 0 as well, replacing the -1 from
// SetUp.
TEST_F(DeclaredBaseTest, NoMonthInTheRangeGivesZero) {
    month("2026", "10", 480, 30, 10);
    EXPECT_DOUBLE_EQ(base(make_date(11, 1, 2026), make_date(11, 30, 2026), "", "H"), 0);
    EXPECT_DOUBLE_EQ(GLO.AMAFONDO_SOLI, 0);
}

TEST_F(DeclaredBaseTest, TheSeniorityDateMovesTheStartByMonthOnly) {
    // The seniority date falls after the day asked for but in the same month, so the start does
    // not leave November and the base is still 480 / 240 = 2.
    EMP.F_ANTIGUEDAD = make_date(11, 25, 2026);
    month("2026", "11", 480, 30);
    const rt::Date d = make_date(11, 20, 2026);
    EXPECT_DOUBLE_EQ(base(d, d, "", "H"), 2) << "the seniority date's month still counts";
    EMP.F_ANTIGUEDAD = make_date(12, 1, 2026);
    EXPECT_DOUBLE_EQ(base(d, d, "", "H"), 0) << "a start moved past the end's month";
}

// Both entities declare November for the same document and service, so the result tells which rows
// were read: 480 for the first, 960 for the second.
TEST_F(DeclaredBaseTest, ByServiceOnlyTheFirstRowOfTheMonthAcrossEntities) {
    month("2026", "11", 480, 30, 0, "EPS001");
    month("2026", "11", 960, 30, 0, "EPS002", "OTRA");
    const rt::Date d = make_date(11, 20, 2026);
    EXPECT_DOUBLE_EQ(base(d, d, "", ""), 480) << "only the caller's entity and branch";
    setting("Ama:IbcSoloSrv", "T");
    EXPECT_DOUBLE_EQ(base(d, d, "", ""), 480) << "one month asked for: the first row";
    // With "S" the first month found ends the count even over a longer range.
    month("2026", "10", 600, 30, 0, "EPS002", "OTRA");
    setting("Ama:IbcSoloSrv", "S");
    EXPECT_DOUBLE_EQ(base(make_date(10, 1, 2026), make_date(11, 30, 2026), "", ""), 600);
    setting("Ama:IbcSoloSrv", "T");
    // October gives 600 and November only its first row, 480, so the result is 1,080 / 60 x 30 =
    // 540. Counting the 960 of the second entity too would give 680.
    EXPECT_DOUBLE_EQ(base(make_date(10, 1, 2026), make_date(12, 31, 2026), "", ""),
                     (600.0 + 480.0) / 60 * 30);
}

// Both rows carry the same document under different employee codes. Without the setting they are
// averaged, 1,440 / 60 x 30 = 720; with it only the row of E003 is left.
TEST_F(DeclaredBaseTest, TheEmployeeCodeCountsWhenAsked) {
    month("2026", "11", 480, 30, 0, "EPS001", "PRINCIPAL", "E003");
    month("2026", "10", 960, 30, 0, "EPS001", "PRINCIPAL", "E003B");  // an earlier contract
    const rt::Date from = make_date(10, 1, 2026), to = make_date(12, 31, 2026);
    EXPECT_DOUBLE_EQ(base(from, to, "", ""), 720);
    setting("Ama:MnjIBCEmpleado", "S");
    EXPECT_DOUBLE_EQ(base(from, to, "", ""), 480);
}

// Sets up everything the twelve-month window needs: the parameter on, SAL_FIJO at 2 and a
// seniority date well before the window. The tests then change one of these at a time.
class VariableSalaryTest : public DeclaredBaseTest {
  protected:
    void SetUp() override {
        DeclaredBaseTest::SetUp();
        demo::ParameterRow p;
        p.key = "Wep:MnjIBCVariable";
        p.value = "S";
        p.description = "Maneja IBC variable Default N, Activo S";
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
        ESE.EMPLEADO = "E003";
        ESE.SAL_FIJO = 2;
        EMP.F_ANTIGUEDAD = make_date(1, 10, 2020);
        // Every month from January 2023 to June 2024, a base of 1000 times the month.
        for (long y : {2023L, 2024L}) {
            for (long m = 1; m <= 12 && !(y == 2024 && m > 6); ++m) {
                // The month is written with two digits, as in "02". The statement orders by year
                // and month, and unpadded text would put "10" before "2".
                month(rt::num_text(y).c_str(), rt::format_number(double(m), "@N02").c_str(),
                      1000.0 * double(m), 30);
            }
        }
    }
};

TEST_F(VariableSalaryTest, TheTwelveMonthsBeforeTheNovelty) {
    const rt::Date novelty = make_date(3, 15, 2024);
    // March 2023 to February 2024: (3+...+12) + (1+2) thousands over 360 days.
    const double expected = (75000.0 + 3000.0) / 360 * 30;
    // 78,000 / 360 x 30 = 6,500, far from the 3,000 of March 2024 alone, so the two ways of
    // counting cannot be confused. The lower-case "v" works like the "V" used elsewhere.
    EXPECT_DOUBLE_EQ(base(novelty, novelty, "", "", "v", novelty), expected);
    EXPECT_EQ(AMA.ANO.str() + AMA.MES.str(), "202402") << "March 2024 is not counted";
    // Without the variable salary the window is not used: the month of the dates.
    ESE.SAL_FIJO = 1;
    EXPECT_DOUBLE_EQ(base(novelty, novelty, "", "", "V", novelty), 3000);
}

TEST_F(VariableSalaryTest, ASeniorityInsideTheWindowShortensIt) {
    // June counts as a whole month although the seniority starts on the 10th. The result is 40,000
    // / 150 x 30 = 8,000; starting from January, the first month stored, would give 5,500.
    EMP.F_ANTIGUEDAD = make_date(6, 10, 2023);
    const rt::Date novelty = make_date(11, 20, 2023);
    // June to October 2023: five months.
    EXPECT_DOUBLE_EQ(base(novelty, novelty, "", "", "V", novelty),
                     (6000.0 + 7000 + 8000 + 9000 + 10000) / 150 * 30);
}

// Same dates and employee as the full window, which gives 6,500. With the parameter at "N" the
// result falls back to the month of the dates, 3,000.
TEST_F(VariableSalaryTest, TheWindowIsOffWhenTheParameterSaysSo) {
    demo::ParameterRow p;
    p.key = "Wep:MnjIBCVariable";
    p.value = "N";
    ASSERT_TRUE(demo::put_parameter(p));
    const rt::Date novelty = make_date(3, 15, 2024);
    EXPECT_DOUBLE_EQ(base(novelty, novelty, "", "", "V", novelty), 3000);
}

// Without hours per month no hourly or daily base can be given: 0, and a trace line
// naming the procedure, the employee and the concept; never an infinite amount.
TEST_F(DeclaredBaseTest, APayrollTypeWithoutHoursGivesZeroAndATraceLine) {
    month("2026", "11", 480, 30);
    TNM.HORS_POR_MES = 0;
    const rt::Date d = make_date(11, 20, 2026);
    // Both units divide by the hours per month, so each must take the guarded path. The trace is
    // read inside the loop because its last line has to belong to the call just made.
    for (const char* unit : {"H", "D"}) {
        EXPECT_DOUBLE_EQ(base(d, d, "", unit), 0) << unit;
        const auto lines = trace();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("O_IBCAMA empleado E003 concepto 0110"), std::string::npos)
            << lines.back();
    }
    EXPECT_DOUBLE_EQ(base(d, d, "", ""), 480) << "per 30 days needs no hours";
    EXPECT_DOUBLE_EQ(base(d, d, "M", "H"), 480) << "nor a monthly base of 30 days";
}

TEST_F(DeclaredBaseTest, TheDebugTraceFollowsTheCount) {
    month("2026", "11", 480, 30, 7);
    const rt::Date d = make_date(11, 20, 2026);
    // The 1 turns on the debug trace that base() leaves off.
    O_IBCAMA(kDocument, "EPS001", "PRINCIPAL", "SA", d, d, "", "H", 1);
    const auto lines = trace();
    // Looks for a part of a line, so the checks do not depend on what else the trace puts around
    // it.
    auto has = [&lines](const std::string& part) {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(" INICIA O_IBCAMA empleado E003"));
    // The statement is compared character by character, double spaces included, so a change in how
    // it is put together shows up here even if it selects the same rows.
    EXPECT_TRUE(
        has(" SELECT AMA.CNSAMA FROM AMA  WHERE  AMA.DOCTO_IDENT = '1010000003' AND  "
            "AMA.EMP_SS = 'EPS001' AND  AMA.SUCURSAL = 'PRINCIPAL' AND  AMA.SERVICIO = "
            "'SA'  ORDER BY AMA.ANO,AMA.MES"));
    EXPECT_TRUE(has(" MesesContados$ 1 nroMeses$ 1"));
    // The traced salary is the converted result, 480 / 240, and not the declared base.
    EXPECT_TRUE(has(" 3 w_sal$ 2"));
}

// The run asks for the declared months once per employee and service: each form of the
// statement finds the document's rows by an index, so the cost per employee does not grow
// with the months of the whole company.
TEST_F(DeclaredBaseTest, EachFormOfTheMonthsStatementSearchesAnIndex) {
    if (db().postgres()) GTEST_SKIP() << "the plan asked for is SQLite's";
    // Other documents' months, which a scan would read.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(demo::put_declared_month({"2026", "11", "EPS001", "PRINCIPAL", "SA",
                                              "E9" + std::to_string(i), "20" + std::to_string(i),
                                              30, 480, 0}));
    }
    month("2026", "11", 480, 30);
    const rt::Date d = make_date(11, 20, 2026);
    struct Form {
        const char* variable;
        const char* value;
    };
    // Each setting adds to the ones before: document, entity, branch and service; with the
    // employee; the employee and the service only; the service only.
    const Form forms[] = {{"", ""},
                          {"Ama:MnjIBCEmpleado", "S"},
                          {"Ama:IbcSoloSrv", "S"},
                          {"Ama:MnjIBCEmpleado", "N"}};
    // The settings stay in force from one form to the next, so the order of the table matters. The
    // last form turns the employee off again while the service setting is still on.
    for (const Form& f : forms) {
        if (*f.variable) setting(f.variable, f.value);
        O_IBCAMA(kDocument, "EPS001", "PRINCIPAL", "SA", d, d, "", "", 1);
        std::string statement;
        for (const std::string& l : trace()) {
            // The loop runs through the whole trace and keeps the last match, so a statement
            // traced for an earlier form is not the one checked.
            const std::size_t at = l.find("SELECT AMA.CNSAMA FROM AMA");
            if (at != std::string::npos) statement = l.substr(at);
        }
        ASSERT_FALSE(statement.empty()) << f.variable;
        std::string plan;
        for (const testkit::Row& r : testkit::query("EXPLAIN QUERY PLAN " + statement)) {
            // The last column of SQLite's plan holds the readable step, such as a SEARCH or a SCAN
            // of a table.
            plan += r.back().str() + ";";
        }
        // SEARCH means that SQLite goes to a subset of the rows through an index or key, while
        // SCAN reads the whole table. Both are checked, as a plan can have several steps.
        EXPECT_NE(plan.find("SEARCH AMA USING "), std::string::npos) << statement << "\n" << plan;
        EXPECT_EQ(plan.find("SCAN AMA"), std::string::npos) << statement << "\n" << plan;
    }
}

// ---- Contribution rate ------------------------------------------------------------------------

class RateTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.SERVICIOPE = "PE";
        GLO.SERVICIOSF = "SF";
        GLO.SERVICIORP = "RP";
        ASSERT_TRUE(demo::put_affiliation({"E003", kDocument, "AFP001", "PRINCIPAL", "PE"}));
        ASSERT_TRUE(demo::put_affiliation({"E003", kDocument, "FSP001", "PRINCIPAL", "SF"}));
        ASSERT_TRUE(demo::put_affiliation({"E003", kDocument, "ARL001", "PRINCIPAL", "RP"}));
        // Both figures are in thousandths: 125 is a whole rate of 0.125, and 320 is the employee's
        // share of that rate, 0.125 x 0.320 = 0.04. The rest is 0.085.
        ASSERT_TRUE(demo::put_entity_settings("AFP001", "PRINCIPAL", "PE", 125, 320));
        ASSERT_TRUE(demo::put_entity_settings("FSP001", "PRINCIPAL", "SF", 10, 1000));
        // The risk entity's branch has no settings.
    }
    // The service codes are globals, so they are blanked for the tests that follow.
    void TearDown() override {
        GLO.SERVICIOPE = "";
        GLO.SERVICIOSF = "";
        GLO.SERVICIORP = "";
        testkit::DbTest::TearDown();
    }
    // Stores for one concept which part of the rate it takes: "T" the whole, "E" the employee's
    // share, another value the rest.
    static void part(const char* concept_code, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", "TpAporte", value}));
    }
};

TEST_F(RateTest, TheWholeRateTheEmployeesShareOrTheRest) {
    part("0301", "T");
    part("0302", "e");
    part("0303", "No");
    EXPECT_DOUBLE_EQ(O_PCTJESS(kDocument, "0301", ""), 0.125);
    // The shares come out of floating-point products and differences, hence the small tolerance.
    // The lower-case "e" counts as "E".
    EXPECT_NEAR(O_PCTJESS(kDocument, "0302", ""), 0.04, 1e-15);
    EXPECT_NEAR(O_PCTJESS(kDocument, "0303", ""), 0.085, 1e-15);
    EXPECT_NEAR(O_PCTJESS(kDocument, "0399", ""), 0.085, 1e-15) << "no variable: the rest";
    EXPECT_EQ(ESE.EMP_SS.str(), "AFP001") << "the affiliation stays in the buffer";
    EXPECT_DOUBLE_EQ(ESV.APORTE, 125) << "and the settings";
    EXPECT_FALSE(ESE.is_open());
    EXPECT_FALSE(ESV.is_open());
}

// "S" leads to the SF rate of 10 thousandths and "R" to RP, which has no settings and gives 0.
// Blank or unknown kinds fall back to PE, 0.125.
TEST_F(RateTest, TheKindChoosesTheService) {
    part("0301", "T");
    struct Case {
        const char* kind;
        double rate;
    } cases[] = {{"S", 0.01}, {"s", 0.01},  {"R", 0},      {"r", 0},
                 {"", 0.125}, {"X", 0.125}, {"   ", 0.125}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_PCTJESS(kDocument, "0301", c.kind), c.rate) << "'" << c.kind << "'";
    }
}

// Both failures return the same 0, so only the trace tells a missing affiliation from missing
// settings. The final 1 in each call turns that trace on.
TEST_F(RateTest, NotAffiliatedOrWithoutSettingsGivesZeroAndTracesWhy) {
    part("0301", "T");
    EXPECT_DOUBLE_EQ(O_PCTJESS("1010000099", "0301", "", "", 1), 0);
    EXPECT_EQ(trace().back(), " Empleado 1010000099 No Matriculado en PE");
    EXPECT_DOUBLE_EQ(O_PCTJESS(kDocument, "0301", "R", "", 1), 0);
    EXPECT_EQ(trace().back(),
              " ESV no existe para  Servicio RP ESE:emp_ss ARL001 ESE:sucursal PRINCIPAL");
    EXPECT_DOUBLE_EQ(O_PCTJESS(kDocument, "0301", "", "", 1), 0.125);
    EXPECT_NE(trace().back().find("Tipo de Aporte T Porctje$ 0.125"), std::string::npos)
        << trace().back();
}

TEST_F(RateTest, TheDemoCompanysHealthAndPensionShares) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    // The demo company uses its own code for the pension service, so the one from SetUp is
    // replaced. The blank kind below then leads to it.
    GLO.SERVICIOPE = demo::kPensionService;
    part("0301", "E");
    EXPECT_NEAR(O_PCTJESS("1010000001", "0301", ""), 0.04, 1e-15);
    part("0301", "No");
    // With the employee's 0.04 this makes a whole rate of 0.16. The same concept is used twice, so
    // the second value of its variable must replace the first.
    EXPECT_NEAR(O_PCTJESS("1010000001", "0301", ""), 0.12, 1e-15);
}

}  // namespace
