// Calendar answers about the current payroll period: the periods of the month, the
// closed periods before it, its conditions, month ends and the last closed period.
#include "demo/periods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Each test starts from reset globals, stores its rows through demo::put_period and its siblings,
// picks the current period by its key in GLO, and then reads the answers back from GLO or from the
// return value. Tests that do not call current() rely on what the base SetUp leaves: the trace
// expectations show December 2026 with 15.12.2026 as Glo:F_Final.
class PeriodsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // Freed here and again in TearDown, so that entries one test leaves in it cannot change
        // the answers of the next.
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        // Must be the same code that concept_variable() writes its rows under, or the variables a
        // test stores would belong to another concept.
        TBC.CONCEPTO = "0001";
        GLO.F_I = GLO.F_F = rt::no_date;
        GLO.PRDACT = GLO.PRDMES = 0;
    }
    void TearDown() override {
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }

    // The fortnights of a month: 1-15 and 16-end, in the state given for each.
    static void fortnights(long year, long month, const char* state1, const char* state2,
                           const char* type = "01") {
        for (long p = 1; p <= 2; ++p) {
            demo::PeriodRow r;
            r.payroll_type = type;
            r.year = rt::num_text(year);
            // Two digits with a leading zero: month 1 is stored as "01", the form in which
            // current("2027", "01", ...) asks for it.
            r.month = rt::format_number(static_cast<double>(month), "@N02");
            r.period = rt::num_text(p);
            r.first_day = make_date(month, p == 1 ? 1 : 16, year);
            // Day 0 of the next month is the last day of this one, which spares a table of month
            // lengths. For December this asks for month 13, and the tests count on 31 December of
            // the same year.
            r.last_day = p == 1 ? make_date(month, 15, year) : make_date(month + 1, 0, year);
            r.state = p == 1 ? state1 : state2;
            r.accounting_month = r.month;
            // A failed ASSERT leaves only this helper: the failure is recorded, but the calling
            // test goes on.
            ASSERT_TRUE(demo::put_period(r)) << rt::driver_message();
        }
    }
    // Sets the key only. GLO.F_FINAL stays as it was, so a test whose count depends on that date
    // has to set it too.
    static void current(const char* year, const char* month, const char* period) {
        GLO.ANO = year;
        GLO.MES = month;
        GLO.PRD = period;
    }
    // The kind selector test calls this several times with one key and expects the latest value to
    // be the one in force.
    static void parameter(const std::string& key, const std::string& value,
                          const char* type = "Alfanumerica") {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.type = type;
        p.description = "Buscar periodos actual por nomina";
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void concept_variable(const std::string& variable, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", variable, value}))
            << rt::driver_message();
    }
};

// ---- Month ends ---------------------------------------------------------------------------

TEST_F(PeriodsTest, LastDayOfTheMonthOfLeapAndCommonYears) {
    // The century years are the telling ones: 2000 divides by 400 and has 29 days in February,
    // while 1900 and 2100 divide by 100 but not by 400 and have 28. Dates already on the last day,
    // such as 29 February 2024 or 31 December 2026, must give that same day.
    struct Case {
        long month, day, year;
        std::int32_t last;
    } cases[] = {
        {2, 1, 2024, 29},  {2, 15, 2024, 29},  {2, 29, 2024, 29}, {2, 1, 2023, 28},
        {2, 28, 2023, 28}, {2, 10, 2000, 29},  {2, 10, 1900, 28}, {2, 10, 2100, 28},
        {12, 1, 2026, 31}, {12, 31, 2026, 31}, {4, 30, 2026, 30}, {1, 31, 2027, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(O_LASTDAY(make_date(c.month, c.day, c.year)), c.last)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// ---- Periods of the current month --------------------------------------------------------

TEST_F(PeriodsTest, FortnightsCountTheCurrentOneAndSpanTheMonth) {
    // The months on either side are there to be left out: if they were counted, PRDMES would be 6
    // and the span would run from November to January.
    fortnights(2026, 11, "1", "1");
    fortnights(2026, 12, "", "");
    fortnights(2027, 1, "", "");
    // PRDMES counts the month's periods, PRDACT only those begun by F_FINAL. With 15 December the
    // fortnight starting on the 16th is still ahead, giving 1; with 31 December both have begun,
    // giving 2. The span covers the whole month either way.
    struct Case {
        const char* period;
        rt::Date final_day;
        int prdact;
    } cases[] = {
        {"1", make_date(12, 15, 2026), 1},
        {"2", make_date(12, 31, 2026), 2},
    };
    for (const auto& c : cases) {
        current("2026", "12", c.period);
        GLO.F_FINAL = c.final_day;
        O_PRDACT();
        EXPECT_EQ(GLO.PRDMES, 2) << c.period;
        EXPECT_EQ(GLO.PRDACT, c.prdact) << c.period;
        EXPECT_EQ(GLO.F_I, make_date(12, 1, 2026)) << c.period;
        EXPECT_EQ(GLO.F_F, make_date(12, 31, 2026)) << c.period;
    }
    // The test did not open CPR, so the procedure must leave it closed as it found it.
    EXPECT_FALSE(CPR.is_open());
}

TEST_F(PeriodsTest, KindSelectorChoosesWhichPeriodsCount) {
    // December: two normal fortnights, the second marked "N", and a special period.
    fortnights(2026, 12, "", "");
    // fortnights() leaves the kind blank, so the second one is marked through the table itself:
    // clear the buffer, fill the key fields, get the row, change it and put it back.
    ASSERT_TRUE(CPR.open());
    CPR.clear();
    CPR.TIPO_NOM = "01";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = "12";
    CPR.PERIODO = "2";
    ASSERT_TRUE(CPR.get(CPR.CPRLLAVE));
    CPR.TIPOPERIODO = "N";
    ASSERT_TRUE(CPR.put());
    CPR.close();
    demo::PeriodRow special;
    special.year = "2026";
    special.month = "12";
    special.period = "3";
    special.first_day = make_date(12, 20, 2026);
    special.last_day = make_date(12, 20, 2026);
    special.kind = "F";
    ASSERT_TRUE(demo::put_period(special));

    // Selector "N", in either case, counts the blank kind only, so the row marked "N" is left out
    // and the span ends on the 15th. "F" finds the special period alone. "T" and an unknown letter
    // count all three, and the span then ends on 31 December although period 3, last in key order,
    // ends on the 20th: the latest date counts, not the last row.
    struct Case {
        const char* selector;
        int prdmes;
        rt::Date first, last;
    } cases[] = {
        {"N", 1, make_date(12, 1, 2026), make_date(12, 15, 2026)},
        {"n", 1, make_date(12, 1, 2026), make_date(12, 15, 2026)},
        {"F", 1, make_date(12, 20, 2026), make_date(12, 20, 2026)},
        {"T", 3, make_date(12, 1, 2026), make_date(12, 31, 2026)},
        {"X", 3, make_date(12, 1, 2026), make_date(12, 31, 2026)},
    };
    for (const auto& c : cases) {
        parameter("O_PrdAct0101", c.selector);
        O_PRDACT();
        EXPECT_EQ(GLO.PRDMES, c.prdmes) << c.selector;
        EXPECT_EQ(GLO.F_I, c.first) << c.selector;
        EXPECT_EQ(GLO.F_F, c.last) << c.selector;
    }
}

TEST_F(PeriodsTest, MissingCurrentPeriodCountsNothingUnlessTheMonthComesFromTheGlobals) {
    fortnights(2026, 12, "", "");
    current("2026", "12", "7");  // no such period
    // An arbitrary date, so that finding no_date afterwards proves the call cleared both fields
    // and did not merely leave them alone.
    GLO.F_I = GLO.F_F = rt::Date::from_day_number(123);
    O_PRDACT();
    EXPECT_EQ(GLO.PRDMES, 0);
    EXPECT_EQ(GLO.PRDACT, 0);
    EXPECT_EQ(GLO.F_I, rt::no_date);
    EXPECT_EQ(GLO.F_F, rt::no_date);

    // Once the variable says "S", year and month are taken from the globals and the row of period
    // 7 is no longer needed, so December's two fortnights are counted.
    concept_variable("O_PrdActF_Mes", "S");
    O_PRDACT();
    EXPECT_EQ(GLO.PRDMES, 2);
    EXPECT_EQ(GLO.PRDACT, 1);  // only the first fortnight starts before 15 December
    EXPECT_EQ(GLO.F_I, make_date(12, 1, 2026));
    EXPECT_EQ(GLO.F_F, make_date(12, 31, 2026));
}

TEST_F(PeriodsTest, MonthFromTheGlobalsRestrictsTheQueryToThatMonth) {
    fortnights(2026, 11, "1", "1");
    fortnights(2026, 12, "", "");
    concept_variable("O_PrdActF_Mes", "S");
    WEP.PROCESO = "nubra:o_prdact";  // traces at level 1
    current("2026", "11", "2");
    // Moved to the end of November so that both of its fortnights have begun and PRDACT reaches 2.
    GLO.F_FINAL = make_date(11, 30, 2026);
    O_PRDACT();
    EXPECT_EQ(GLO.PRDMES, 2);
    EXPECT_EQ(GLO.PRDACT, 2);
    EXPECT_EQ(GLO.F_F, make_date(11, 30, 2026));
    // The closing line comes last, so the statement is next to last; the size check keeps that
    // index valid. The ANO and MES conditions appear only because the variable is set: without it
    // the statement filters by type and class alone.
    const auto lines = trace();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(
        lines[lines.size() - 2],
        " FILTRADO CPR SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = '01' AND  CPR.CLASE_NOM = "
        "'01' AND  CPR.ANO = '2026' AND  CPR.MES = '11' ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO");
}

TEST_F(PeriodsTest, TraceOfTheFirstLevel) {
    fortnights(2026, 12, "", "");
    // Written in other capitals than in the test above; both spellings must turn the trace on.
    WEP.PROCESO = "Nubra:O_PrdAct";
    O_PRDACT();
    // The whole trace is compared, so an extra line, a missing one or a changed blank fails the
    // test.
    const std::vector<std::string> expected = {
        "",
        "-----Inicia O_PrdAct Ano$ 2026 Mes$ 12 Glo:Ano 2026 Glo:Mes 12 O_PrdActF_Mes",
        " FILTRADO CPR SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = '01' AND  CPR.CLASE_NOM = '01' "
        "ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO",
        " -----FINAL O_PrdAct Glo:F_I 01.12.2026 Glo:F_F 31.12.2026",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(PeriodsTest, SecondLevelTracesEveryRowAndTheFirstLevelOnlyTheFrame) {
    fortnights(2026, 12, "", "");
    // The second level is asked for with a numeric parameter, while the first came from
    // WEP.PROCESO.
    parameter("O_PrdAct:Debug", "2", "Numerica");
    O_PRDACT();
    const auto lines = trace();
    long rows = 0, counted = 0;
    for (const auto& l : lines) {
        // rfind with position 0 looks only at the start of the line, so this is a prefix test, and
        // its true or false adds 1 or 0.
        rows += l.rfind(" PERIODO 2026", 0) == 0;
        counted += l.rfind(" CPR:F_Ini ", 0) == 0;
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(counted, 4);  // two lines for each counted period
    EXPECT_EQ(lines.back(), " -----FINAL O_PrdAct Glo:F_I 01.12.2026 Glo:F_F 31.12.2026");
    // The line of the second fortnight: it starts on the 16th, after the 15th, so PrdAct stays at
    // 1 while PrdMes rises to 2.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " CPR:F_Ini 16.12.2026 Glo:F_Final 15.12.2026 Glo:PrdAct 1 Glo:PrdMes 2"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " FchIniMes$ 01.12.2026 FchFinMes$ 31.12.2026"),
              lines.end());
}

TEST_F(PeriodsTest, NoTraceWithoutDebug) {
    fortnights(2026, 12, "", "");
    O_PRDACT();
    EXPECT_TRUE(trace().empty());
}

// ---- Closed periods of this month and the month before ------------------------------------

TEST_F(PeriodsTest, ClosedPeriodsWalkingBackFromTheCurrentOne) {
    // A closed December of the year before: asking for December 2026 must still give 2, which
    // fails if the year is not compared.
    fortnights(2025, 12, "1", "1");
    fortnights(2026, 11, "1", "");
    fortnights(2026, 12, "1", "1");
    fortnights(2027, 1, "", "");
    fortnights(2026, 12, "1", "1", "02");  // another payroll type is never counted
    fortnights(2026, 11, "1", "1", "02");
    const rt::Date kept = rt::Date::from_day_number(77);
    // Both procedures share one table of cases. O_PERACT counts closed periods of the current
    // month, O_PERANT those of the month before, and from January 2027 that is December 2026.
    struct Case {
        const char* name;
        void (*procedure)();
        const char *year, *month, *period;
        int count;
        rt::Date first, last;  // `kept` when left as they were
    } cases[] = {
        {"current month, second fortnight", O_PERACT, "2026", "12", "2", 2, make_date(12, 1, 2026),
         make_date(12, 31, 2026)},
        // The second fortnight lies ahead of the current key and is not seen.
        {"current month, first fortnight", O_PERACT, "2026", "12", "1", 1, make_date(12, 1, 2026),
         make_date(12, 15, 2026)},
        {"current month all open", O_PERACT, "2027", "01", "2", 0, kept, kept},
        {"month before, skipping the open one", O_PERANT, "2026", "12", "1", 1,
         make_date(11, 1, 2026), make_date(11, 15, 2026)},
        {"January: December of the year before", O_PERANT, "2027", "01", "1", 2,
         make_date(12, 1, 2026), make_date(12, 31, 2026)},
        {"missing current period", O_PERACT, "2026", "12", "9", 0, kept, kept},
        {"missing current period, month before", O_PERANT, "2026", "12", "9", 0, kept, kept},
    };
    for (const auto& c : cases) {
        current(c.year, c.month, c.period);
        // Marker values: the count must be written even when it is 0, but the dates must stay
        // untouched when nothing was counted. O_PRDACT differs here, as it clears them.
        GLO.F_I = GLO.F_F = kept;
        GLO.PRDACT = 99;
        c.procedure();
        EXPECT_EQ(GLO.PRDACT, c.count) << c.name;
        EXPECT_EQ(GLO.F_I, c.first) << c.name;
        EXPECT_EQ(GLO.F_F, c.last) << c.name;
    }
    EXPECT_FALSE(CPR.is_open());
}

// ---- Period conditions --------------------------------------------------------------------

TEST_F(PeriodsTest, PeriodConditions) {
    // conditions[0] is condition 1, so the entries set here answer to n = 1, 3 and 10.
    demo::PeriodRow p;
    p.year = "2026";
    p.month = "12";
    p.period = "1";
    p.first_day = make_date(12, 1, 2026);
    p.last_day = make_date(12, 15, 2026);
    p.conditions[0] = "S";
    p.conditions[2] = "";
    p.conditions[9] = "X";
    ASSERT_TRUE(demo::put_period(p));
    // From 1 to 10 the answer is 1 for any filled condition, "S" or "X" alike, and 0 for a blank
    // one or a missing period. Outside that range it is 1, even when the period does not exist.
    struct Case {
        const char* period;  // "9": no such period
        std::uint8_t n;
        std::uint8_t result;
    } cases[] = {
        {"1", 1, 1},   {"1", 2, 0}, {"1", 3, 0}, {"1", 10, 1}, {"1", 0, 1}, {"1", 11, 1},
        {"1", 255, 1}, {"9", 1, 0}, {"9", 3, 0}, {"9", 10, 0}, {"9", 0, 1}, {"9", 11, 1},
    };
    for (const auto& c : cases) {
        current("2026", "12", c.period);
        // The cast makes n print as a number, since a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(O_CONPER(c.n), c.result) << "period " << c.period << " n " << int(c.n);
    }
}

TEST_F(PeriodsTest, AMissingPeriodDoesNotInheritTheConditionsInTheBuffer) {
    demo::PeriodRow p;
    p.year = "2026";
    p.month = "12";
    p.period = "1";
    p.conditions[2] = "S";
    ASSERT_TRUE(demo::put_period(p));
    ASSERT_TRUE(CPR.open());  // the caller's open table and buffer
    current("2026", "12", "1");
    EXPECT_EQ(O_CONPER(3), 1);
    // Period 2 has no row, while the buffer still holds period 1 with its "S" from the call
    // before. An answer of 1 here would come from that leftover.
    current("2026", "12", "2");
    EXPECT_EQ(O_CONPER(3), 0);
    EXPECT_TRUE(CPR.is_open());  // not closed: the caller opened it
    CPR.close();
}

TEST_F(PeriodsTest, InsideARunThePeriodRowIsReadOnceAndComesBackWhole) {
    fortnights(2026, 12, "1", "");
    ASSERT_TRUE(db().exec("UPDATE CPR SET CON_PER_03 = 'S' WHERE PERIODO = '1'"));
    // Rows are kept while this object lives. It is declared after the UPDATE so that the first
    // read already finds the condition filled.
    params::KeptParameters run;
    // Checks a field of each sort, text, date and condition, plus the error code, since a kept row
    // has to restore all of them.
    auto expect_first = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(CPR.PERIODO.clip(), "1");
        EXPECT_EQ(CPR.ESTADO.clip(), "1");
        EXPECT_TRUE(CPR.TIPOPERIODO.blank());
        EXPECT_EQ(CPR.F_INI, make_date(12, 1, 2026));
        EXPECT_EQ(CPR.F_FIN, make_date(12, 15, 2026));
        EXPECT_EQ(CPR.condition(3)->clip(), "S");
        EXPECT_EQ(rt::error_code(), 0);
    };
    current("2026", "12", "1");
    ASSERT_TRUE(fetch_current_period());
    expect_first("first read");
    // Taken after the first read, so the later comparison counts only what the repeated questions
    // send.
    const long long sent = db().statements_sent();
    // The same words again: the buffer as the read left it, whatever the caller wrote in it.
    CPR.TIPOPERIODO = "F";
    CPR.ESTADO = "";
    CPR.F_INI = make_date(1, 1, 2000);
    *CPR.condition(3) = "";
    // A leftover error is planted because a successful answer must reset the code to 0 even when
    // no statement is sent.
    rt::set_error(rt::kRecordNotFound);
    ASSERT_TRUE(fetch_current_period());
    expect_first("asked again");
    // Another period in between, and a missing one, leave the first one kept.
    current("2026", "12", "2");
    ASSERT_TRUE(fetch_current_period());
    EXPECT_EQ(CPR.PERIODO.clip(), "2");
    EXPECT_TRUE(CPR.condition(3)->blank());
    current("2026", "12", "1");
    ASSERT_TRUE(fetch_current_period());
    expect_first("after another period");
    // Three questions since the count was taken, but period 1 was answered twice from the kept
    // row. The check comes before the missing period is asked for, so it says nothing about what
    // that one costs.
    EXPECT_EQ(db().statements_sent(), sent + 1);  // the second period's one read
    current("2026", "12", "9");
    EXPECT_FALSE(fetch_current_period());
    // A failed fetch leaves a blank buffer, not the row of the previous period.
    EXPECT_TRUE(CPR.PERIODO.blank());
    current("2026", "12", "1");
    ASSERT_TRUE(fetch_current_period());
    expect_first("after a missing period");
    // Forgotten, the row is read again as it now stands.
    ASSERT_TRUE(db().exec("UPDATE CPR SET CON_PER_03 = '' WHERE PERIODO = '1'"));
    // The UPDATE goes straight to the database and does not touch the kept row, so without this
    // call the old "S" would come back.
    params::forget_kept_parameters();
    ASSERT_TRUE(fetch_current_period());
    EXPECT_TRUE(CPR.condition(3)->blank());
}

// ---- Last closed normal period ------------------------------------------------------------

TEST_F(PeriodsTest, LastClosedNormalPeriodOnOrBeforeADate) {
    fortnights(2026, 10, "1", "1");
    fortnights(2026, 11, "1", "");  // the second fortnight of November is open
    fortnights(2026, 12, "1", "1", "02");
    // A closed special period of November and a closed October period marked "N".
    demo::PeriodRow special;
    special.year = "2026";
    special.month = "11";
    special.period = "3";
    special.first_day = special.last_day = make_date(11, 20, 2026);
    special.state = "1";
    special.kind = "F";
    ASSERT_TRUE(demo::put_period(special));
    // Kind "N" is set through the table, as fortnights() leaves it blank. Unlike selector "N" of
    // O_PRDACT, O_PRDULT takes both the blank kind and "N" as normal.
    ASSERT_TRUE(CPR.open());
    CPR.clear();
    CPR.TIPO_NOM = "01";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = "10";
    CPR.PERIODO = "2";
    ASSERT_TRUE(CPR.get(CPR.CPRLLAVE));
    CPR.TIPOPERIODO = "N";
    ASSERT_TRUE(CPR.put());
    CPR.close();

    // The payroll type and class come from the employee's buffer here, which is why the closed
    // December of type 02 must not be found.
    EMP.clear();
    EMP.EMPLEADO = "E001";
    EMP.TIPO_NOM = "01";
    EMP.CLASE_NOM = "01";
    // The result is the last day of the latest closed normal period that ended by the date. For 14
    // November the first fortnight, ending on the 15th, is too late, so it falls back to 31
    // October. For 10 October even the first one ends later, and the date itself is returned.
    struct Case {
        rt::Date date;
        rt::Date result;
    } cases[] = {
        {make_date(12, 20, 2026), make_date(11, 15, 2026)},  // not the open one, nor type 02
        {make_date(11, 25, 2026), make_date(11, 15, 2026)},  // the special period is ignored
        {make_date(11, 14, 2026), make_date(10, 31, 2026)},  // kind "N" counts as normal
        {make_date(10, 31, 2026), make_date(10, 31, 2026)},  // on the date itself
        {make_date(10, 10, 2026), make_date(10, 10, 2026)},  // none: the date itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(O_PRDULT(c.date), c.result) << rt::format_date(c.date, "@D6");
    }
    EXPECT_FALSE(CPR.is_open());
}

TEST_F(PeriodsTest, RefusedStatementStopsWithTheShortForm) {
    // Without its table the engine refuses the statement, which is a different case from finding
    // no row.
    ASSERT_TRUE(db().exec("DROP TABLE CPR"));
    EMP.clear();
    const rt::Date d = make_date(12, 20, 2026);
    // The same value as when no period is found, so only the stop event and the failure count tell
    // the two apart.
    EXPECT_EQ(O_PRDULT(d), d);
    // Asserted, not just expected, because back() on the next line needs at least one event.
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& text = ui_->events.back().text;
    EXPECT_EQ(text.rfind(rt::error_text_for(rt::kBadStatement) + " ", 0), 0u) << text;
    // Each database engine words a missing table differently, so the expected phrase depends on
    // the one the tests run on.
    EXPECT_NE(text.find(testkit::by_engine("no such table", "does not exist")), std::string::npos)
        << text;
    EXPECT_EQ(text.find("SELECT"), std::string::npos) << "the short form shows no statement";
    EXPECT_EQ(rt::failure_count(), 1);
}

// ---- The accounting month global ----------------------------------------------------------

TEST_F(PeriodsTest, AccountingMonthGlobalHoldsBothCharacters) {
    fortnights(2026, 12, "", "");
    ASSERT_TRUE(CPR.open());
    CPR.clear();
    CPR.TIPO_NOM = "01";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = "12";
    CPR.PERIODO = "1";
    ASSERT_TRUE(CPR.get(CPR.CPRLLAVE));
    // Closing the table leaves the record buffer filled, and the month is read from it just below.
    CPR.close();
    // fortnights() stored the two-digit month as accounting month, so a field holding a single
    // character would give "1" here.
    GLO.MES_CONTABLE = CPR.MES_CONTABLE.str();
    EXPECT_EQ(GLO.MES_CONTABLE.str(), "12");
}

}  // namespace
