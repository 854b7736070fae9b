// Commercial date arithmetic and the seniority tables: counting commercial days, the bracket
// of a seniority, the seniority tests of the final settlement and vacation days by seniority.
#include "demo/seniority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// ---- Commercial dates ------------------------------------------------------------------

class CommercialDates : public testkit::DbTest {};

TEST_F(CommercialDates, CountsAcrossFebruaryOfCommonAndLeapYears) {
    struct Case {
        rt::Date date;
        int days;
        const char* direction;
        rt::Date expected;
    } cases[] = {
        // A common year: February is filled up by 2 on its last day.
        {make_date(1, 1, 2023), 30, "+", make_date(1, 30, 2023)},
        {make_date(1, 1, 2023), 31, "+", make_date(2, 1, 2023)},  // the 31st is not counted
        {make_date(2, 1, 2023), 30, "+", make_date(2, 28, 2023)},
        {make_date(2, 15, 2023), 20, "+", make_date(3, 4, 2023)},
        {make_date(2, 28, 2023), 3, "+", make_date(2, 28, 2023)},
        {make_date(2, 28, 2023), 4, "+", make_date(3, 1, 2023)},
        {make_date(3, 5, 2023), 10, "-", make_date(2, 26, 2023)},
        {make_date(2, 28, 2023), 28, "-", make_date(2, 1, 2023)},
        {make_date(2, 28, 2023), 29, "-", make_date(2, 1, 2023)},
        {make_date(2, 28, 2023), 30, "-", make_date(2, 1, 2023)},
        {make_date(2, 28, 2023), 10, "-", make_date(2, 21, 2023)},
        {make_date(2, 15, 2023), 20, "-", make_date(1, 26, 2023)},  // its February not filled
        {make_date(3, 31, 2023), 1, "+", make_date(4, 1, 2023)},
        // A leap year: the filler is 1.
        {make_date(2, 1, 2024), 30, "+", make_date(2, 29, 2024)},
        {make_date(2, 15, 2024), 20, "+", make_date(3, 4, 2024)},
        {make_date(2, 29, 2024), 2, "+", make_date(2, 29, 2024)},
        {make_date(2, 29, 2024), 3, "+", make_date(3, 1, 2024)},
        {make_date(3, 5, 2024), 10, "-", make_date(2, 26, 2024)},
        {make_date(2, 29, 2024), 29, "-", make_date(2, 1, 2024)},
        {make_date(2, 29, 2024), 30, "-", make_date(2, 1, 2024)},
        {make_date(2, 29, 2024), 10, "-", make_date(2, 21, 2024)},
        {make_date(2, 15, 2024), 20, "-", make_date(1, 26, 2024)},
        // More than a year: every February visited is filled once.
        {make_date(3, 5, 2023), 400, "-", make_date(1, 26, 2022)},
        {make_date(3, 5, 2024), 400, "-", make_date(1, 26, 2023)},
        {make_date(1, 1, 2023), 420, "+", make_date(2, 29, 2024)},
        // Starting inside February backwards leaves that one alone, not the year before's.
        {make_date(2, 15, 2024), 400, "-", make_date(1, 6, 2023)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace_date(O_FCHCOMERCIAL(c.date, c.days, c.direction)), trace_date(c.expected))
            << trace_date(c.date) << " " << c.days << " '" << c.direction << "'";
    }
}

TEST_F(CommercialDates, DirectionThe31stAndCountsOfNothing) {
    struct Case {
        rt::Date date;
        int days;
        const char* direction;
        rt::Date expected;
    } cases[] = {
        // Forwards from a 31st: the first day counted is the 1st after it.
        {make_date(1, 31, 2023), 1, "+", make_date(2, 1, 2023)},
        {make_date(1, 31, 2023), 2, "+", make_date(2, 2, 2023)},
        // Backwards from a 31st: the 31st is not counted either.
        {make_date(3, 31, 2023), 1, "-", make_date(3, 30, 2023)},
        // Any other direction counts forwards from the day after the date.
        {make_date(1, 15, 2023), 1, "", make_date(1, 16, 2023)},
        {make_date(1, 15, 2023), 2, " ", make_date(1, 17, 2023)},
        {make_date(1, 30, 2023), 1, "x", make_date(2, 1, 2023)},
        {make_date(12, 30, 2023), 2, "*", make_date(1, 2, 2024)},
        // Nothing to count: the date itself, a 31st too.
        {make_date(3, 31, 2023), 0, "+", make_date(3, 31, 2023)},
        {make_date(3, 31, 2023), -5, "-", make_date(3, 31, 2023)},
        {make_date(3, 31, 2023), 0, "", make_date(3, 31, 2023)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace_date(O_FCHCOMERCIAL(c.date, c.days, c.direction)), trace_date(c.expected))
            << trace_date(c.date) << " " << c.days << " '" << c.direction << "'";
    }
}

TEST_F(CommercialDates, ACountThatRunsOffTheCalendarEndsThere) {
    // Day 1 is 29 December 1800, the first day there is; counting on would never end.
    EXPECT_EQ(O_FCHCOMERCIAL(make_date(1, 2, 1801), 10, "-"), rt::Date::from_day_number(1));
    EXPECT_EQ(O_FCHCOMERCIAL(rt::no_date, 5, "-"), rt::no_date);
    const rt::Date last = make_date(12, 31, 9999);
    EXPECT_EQ(O_FCHCOMERCIAL(last - 1, 5, "+"), last - 1);
}

// The count walked day by day: the reference the count is held to. With `ends` given, it
// also receives, for every count up to n, the day a count of that many would end on (a
// longer walk passes through every shorter one, except for the count of a February's last
// day backwards to its 1st, which depends on n).
rt::Date walked_count(rt::Date date, long n, const std::string& sign,
                      std::vector<rt::Date>* ends = nullptr) {
    const bool back = sign == "-";
    rt::Date r = date;
    rt::Date k = sign == "+" ? date - 1 : (back ? date + 1 : date);
    long f = rt::month_of(date);
    if (f == 2 && rt::day_of(date) == rt::days_in_month(2, rt::year_of(date))) f = 0;
    long i = 0, year = 0;
    bool filled = false;
    const rt::Date last_date = make_date(12, 31, 9999);
    if (ends) ends->assign(1, date);
    while (i < n) {
        k += back ? -1 : 1;
        if (k < rt::no_date || k > last_date) break;
        if (rt::year_of(k) != year) {
            year = rt::year_of(k);
            filled = false;
        }
        const long day = rt::day_of(k);
        if (day == 31 || day == 0) continue;
        ++i;
        if (rt::month_of(k) == 2) {
            if (f == 2 && back) {
                filled = true;
                f = 0;
            }
            const long last = rt::days_in_month(2, rt::year_of(k));
            if (!filled && day == last) {
                long filler = 30 - last;
                if (back && f == 0 && n >= last && n <= 30) filler = n - last;
                i += filler;
                filled = true;
            }
        }
        r = k;
        if (ends) {
            while (static_cast<long>(ends->size()) <= std::min(i, n)) ends->push_back(r);
        }
    }
    return r;
}

TEST_F(CommercialDates, EveryCountOfTwoWholeYearsEndsWhereTheDayByDayCountEnds) {
    // Every first day of 2027 and of the leap 2028, every count reaching any day of both
    // years (and on into the next), each direction.
    constexpr long kLongest = 760;
    std::vector<std::string> wrong;
    long compared = 0;
    std::vector<rt::Date> ends;
    for (rt::Date d = make_date(1, 1, 2027); d <= make_date(12, 31, 2028); ++d) {
        for (const std::string sign : {"+", "-", ""}) {
            walked_count(d, kLongest, sign, &ends);
            ASSERT_EQ(static_cast<long>(ends.size()), kLongest + 1);
            const bool february_end =
                rt::month_of(d) == 2 && rt::day_of(d) == rt::days_in_month(2, rt::year_of(d));
            for (long n = 0; n <= kLongest; ++n) {
                const rt::Date expected =
                    sign == "-" && february_end && n >= rt::day_of(d) && n <= 30
                        ? walked_count(d, n, sign)
                        : ends[static_cast<std::size_t>(n)];
                const rt::Date got = O_FCHCOMERCIAL(d, static_cast<std::int32_t>(n), sign);
                ++compared;
                if (got != expected && wrong.size() < 20) {
                    wrong.push_back(trace_date(d) + " " + std::to_string(n) + " '" + sign + "': " +
                                    trace_date(got) + " instead of " + trace_date(expected));
                }
            }
        }
    }
    EXPECT_EQ(compared, 731L * 3 * (kLongest + 1));
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);

    // Counts of many years, whole years at once, and directions as callers write them.
    struct Case {
        rt::Date date;
        long days;
        const char* sign;
    } cases[] = {
        {make_date(2, 29, 2028), 3600, "-"},   {make_date(2, 29, 2028), 3601, "+"},
        {make_date(12, 31, 2027), 36000, "-"}, {make_date(1, 1, 2027), 36001, "+"},
        {make_date(3, 31, 2027), 1081, " "},   {make_date(2, 28, 2027), 28, " - "},
        {make_date(1, 31, 2000), 2920, "+ "},  {make_date(2, 28, 2100), 30, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(trace_date(c.date) + " " + std::to_string(c.days) + " '" + c.sign + "'");
        EXPECT_EQ(O_FCHCOMERCIAL(c.date, static_cast<std::int32_t>(c.days), c.sign),
                  walked_count(c.date, c.days, rt::clip(c.sign)));
    }
}

TEST_F(CommercialDates, TracesTheCountOnlyForItsOwnProcess) {
    O_FCHCOMERCIAL(make_date(2, 28, 2023), 4, "+");
    EXPECT_TRUE(trace().empty());

    WEP.PROCESO = "NUBRA:o_fechacomercial";
    EXPECT_EQ(O_FCHCOMERCIAL(make_date(2, 28, 2023), 4, "+"), make_date(3, 1, 2023));
    const std::vector<std::string> expected = {
        "",
        "Incio fecha comercial Prs:Fecha 28.02.2023 Prs:DiaSlrPrm 4 prs:signo +",
        " Antes del Loop Prs:Fecha 28.02.2023 loc:ctl 27.02.2023 MesRef$ 0 Prs:DiaSlrPrm 4",
        "i# 1 loc:ctl 28.02.2023 loc:fecha 28.02.2023 prs:signo +",
        "suma ndias$ 2 io# 1 i# 3 loc:ctl 28.02.2023 MesRef$ 0 swic# 1 DiaRst$ 1",
        "i# 4 loc:ctl 01.03.2023 loc:fecha 28.02.2023 prs:signo +",
        "FIN loc:fecha 01.03.2023 i 4",
    };
    EXPECT_EQ(trace(), expected);
}

TEST(CommercialDatesDifference, YearsMonthsAndDaysWithAndWithoutTheCap) {
    struct Case {
        rt::Date later, earlier;
        bool cap;
        int expected;
    } cases[] = {
        {make_date(3, 31, 2024), make_date(3, 1, 2020), true, 1469},
        {make_date(3, 31, 2024), make_date(3, 1, 2020), false, 1470},
        {make_date(4, 30, 2024), make_date(1, 31, 2024), true, 90},
        {make_date(4, 30, 2024), make_date(1, 31, 2024), false, 89},
        {make_date(3, 1, 2023), make_date(2, 28, 2023), true, 3},
        {make_date(1, 31, 2021), make_date(3, 15, 2020), false, 316},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commercial_days_between(c.later, c.earlier, c.cap), c.expected)
            << trace_date(c.later) << " " << trace_date(c.earlier) << " " << c.cap;
    }
}

TEST(CommercialDatesFebruary, LastDayAndCompletionOfCommonAndLeapYears) {
    struct Case {
        rt::Date date, last_day;
        int completion;
    } cases[] = {
        {make_date(2, 10, 2023), make_date(2, 28, 2023), 2},
        {make_date(2, 28, 2023), make_date(2, 28, 2023), 2},
        {make_date(2, 1, 2024), make_date(2, 29, 2024), 1},
        {make_date(2, 29, 2000), make_date(2, 29, 2000), 1},
        {make_date(2, 5, 2100), make_date(2, 28, 2100), 2},
        {make_date(3, 1, 2024), rt::Date{}, 0},
        {rt::Date{}, rt::Date{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(february_last_day(c.date), c.last_day) << trace_date(c.date);
        EXPECT_EQ(february_completion_days(february_last_day(c.date)), c.completion)
            << trace_date(c.date);
    }
}
TEST(CommercialDatesIn, TheDatesOfAStretchUpToThe30th) {
    struct Case {
        rt::Date from, to;
        int dates;
    } cases[] = {
        {make_date(1, 1, 2026), make_date(1, 31, 2026), 30},
        {make_date(1, 16, 2026), make_date(2, 28, 2026), 43},  // no February completion
        {make_date(12, 31, 2025), make_date(1, 10, 2026), 10},
        {make_date(1, 31, 2026), make_date(1, 31, 2026), 0},
        {make_date(1, 10, 2026), make_date(1, 9, 2026), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commercial_dates_in(c.from, c.to), c.dates) << trace_date(c.from);
    }
}

// ---- Seniority tables --------------------------------------------------------------------

class SeniorityTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0001";
        GLO.CLASE_ANTG = "";
        EMP.clear();
        EMP.EMPLEADO = "E100";
        TAG.clear();
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.CLASE_ANTG = "";
        testkit::DbTest::TearDown();
    }

    static void bracket(const char* table_class, double lower, double upper, double value) {
        ASSERT_TRUE(demo::put_seniority_bracket({table_class, lower, upper, value}))
            << rt::driver_message();
    }
    static void variable(const char* concept_code, const char* name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    // A buffer no lookup would leave, to tell an untouched buffer from a read or cleared one.
    static void mark_buffer() {
        TAG.clear();
        TAG.LIMITE_INF = -7;
    }
};

class SeniorityBrackets : public SeniorityTest {};

TEST_F(SeniorityBrackets, SeniorityInYearsByCalendarAndCommercialTime) {
    struct Case {
        const char* calendar;    // "TAG:TpCld"
        const char* up_to_hire;  // "TAG:Tp_FchAntg"
        rt::Date later, earlier, hired;
        int days_per_year;
        double years;
    } cases[] = {
        // Commercial: both days capped at 30.
        {"C", "", make_date(3, 31, 2024), make_date(3, 1, 2020), rt::no_date, 360, 1469.0 / 360},
        {"c", "", make_date(3, 31, 2024), make_date(3, 1, 2020), rt::no_date, 0, 1469.0 / 360},
        {"C", "", make_date(4, 30, 2024), make_date(1, 31, 2024), rt::no_date, 360, 90.0 / 360},
        // Anything else counts calendar days, 365 a year by default.
        {"", "", make_date(3, 31, 2024), make_date(3, 1, 2020), rt::no_date, 0, 1491.0 / 365},
        {"J", "", make_date(3, 31, 2024), make_date(3, 1, 2020), rt::no_date, 360, 1491.0 / 360},
        {"", "", make_date(3, 1, 2021), make_date(3, 1, 2020), rt::no_date, -4, 365.0 / 365},
        // Measured up to the hire date: the later date gives way.
        {"C", "I", make_date(3, 31, 2024), make_date(3, 1, 2020), make_date(3, 1, 2020), 360, 0},
        {"C", "i", make_date(3, 31, 2024), make_date(3, 1, 2020), make_date(3, 1, 2022), 360, 2},
        {"", "I", make_date(3, 31, 2024), make_date(3, 1, 2021), make_date(3, 1, 2021), 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        variable("0001", "TAG:TpCld", c.calendar);
        variable("0001", "TAG:Tp_FchAntg", c.up_to_hire);
        EMP.F_INGRESO = c.hired;
        // A bracket of exactly the seniority expected, and none other in its class.
        const std::string table_class = "S" + std::to_string(n++);
        bracket(table_class.c_str(), c.years, c.years, 7);
        GLO.CLASE_ANTG = table_class;
        EXPECT_EQ(O_TBANTG(c.later, c.earlier, c.days_per_year), 1);
        EXPECT_EQ(TAG.VAR_ANTG_01, 7);
    }
}

TEST_F(SeniorityBrackets, FirstBracketHoldingItWinsAndAMissLeavesTheLastRowRead) {
    bracket("B1", 1, 5, 20);
    bracket("B1", 0, 1, 10);
    variable("0001", "TAG:TpCld", "C");
    GLO.CLASE_ANTG = "B1";
    // Exactly one year: both brackets hold it; the smaller lower limit is read first.
    EXPECT_EQ(O_TBANTG(make_date(3, 1, 2021), make_date(3, 1, 2020), 360), 1);
    EXPECT_EQ(TAG.LIMITE_INF, 0);
    EXPECT_EQ(TAG.VAR_ANTG_01, 10);
    // Six years: none holds it; the buffer keeps the last bracket read.
    EXPECT_EQ(O_TBANTG(make_date(3, 1, 2026), make_date(3, 1, 2020), 360), 0);
    EXPECT_EQ(TAG.LIMITE_INF, 1);
    EXPECT_EQ(TAG.VAR_ANTG_01, 20);
    // A class without rows: nothing new in the buffer.
    GLO.CLASE_ANTG = "NO";
    mark_buffer();
    EXPECT_EQ(O_TBANTG(make_date(3, 1, 2021), make_date(3, 1, 2020), 360), 0);
    EXPECT_EQ(TAG.LIMITE_INF, -7);
    EXPECT_FALSE(TAG.is_open());
    // A caller's open table stays open.
    ASSERT_TRUE(TAG.open());
    GLO.CLASE_ANTG = "B1";
    EXPECT_EQ(O_TBANTG(make_date(3, 1, 2021), make_date(3, 1, 2020), 360), 1);
    EXPECT_TRUE(TAG.is_open());
    TAG.close();
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
}

TEST_F(SeniorityBrackets, DebugTracesTheCountAndEveryBracket) {
    bracket("B1", 0, 1, 10);
    bracket("B1", 1, 5, 20);
    variable("0001", "TAG:TpCld", "C");
    variable("0001", "Debug", "1");
    GLO.CLASE_ANTG = "B1";
    EXPECT_EQ(O_TBANTG(make_date(3, 31, 2022), make_date(3, 1, 2020), 360), 1);
    const std::vector<std::string> expected = {
        "",
        " Inicia O_tbAntg Ano_Antg 2.0805555555555557 DI_Antg 360 FI_Antg 31.03.2022 FF_Antg "
        "01.03.2020 glo:Clase_Antg B1 TAG:TpCld C TAG:Tp_FchAntg  DIAINI# 30 DIAFIN# 1",
        " FILTRADO TAG SELECT * FROM TAG  WHERE TAG.CLASE_ANTG = 'B1' ORDER BY TAG.LIMITE_INF",
        " Ano_Antg 2.0805555555555557 TAG:Limite_Inf 0 TAG:Limite_Sup 1",
        " Ano_Antg 2.0805555555555557 TAG:Limite_Inf 1 TAG:Limite_Sup 5",
        " Fin O_tbAntg w_TAnt# 1 TAG:VAR_ANTG_01 20",
        "",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(SeniorityBrackets, ARefusedStatementStops) {
    ASSERT_TRUE(db().exec("DROP TABLE TAG"));
    GLO.CLASE_ANTG = "B1";
    EXPECT_EQ(O_TBANTG(make_date(3, 1, 2021), make_date(3, 1, 2020), 360), 0);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_TRUE(testkit::names(ui_->events[0].text, "TAG")) << ui_->events[0].text;
}

// ---- Seniority tests of the final settlement ------------------------------------------------

class SeniorityTests : public SeniorityTest {
  protected:
    void SetUp() override {
        SeniorityTest::SetUp();
        bracket("AN", 0, 1, 100);
        bracket("AN", 1, 5, 200);
        bracket("AN", 5, 10, 300);
        bracket("IN", 0, 10, 15);
        bracket("IN", 10, 20, 20);
        GLO.CLASE_ANTG = "ZZ";
    }
};

TEST_F(SeniorityTests, EachModeFindsItsBracket) {
    const double cleared = 0, untouched = -7;
    struct Case {
        const char* table_class;
        const char* mode;
        rt::Date a, b, s, from, to;
        const char* limit_type;
        double number;
        double result;
        double lower_in_buffer;  // the bracket left in the buffer, by its lower limit
    } cases[] = {
        // Seniority from B to A in years of `number` calendar days.
        {"AN", "A", make_date(3, 1, 2023), make_date(3, 1, 2020), rt::no_date, rt::no_date,
         rt::no_date, "", 365, 1, 1},
        {"ANX", "a", make_date(3, 1, 2023), make_date(3, 1, 2020), rt::no_date, rt::no_date,
         rt::no_date, "", 365.9, 1, 1},
        {"AN", "A", make_date(3, 1, 2035), make_date(3, 1, 2020), rt::no_date, rt::no_date,
         rt::no_date, "", 365, 0, cleared},
        // Only when the anniversary of S in the year of A lies in the window.
        {"AN", "AC", make_date(3, 20, 2023), make_date(3, 15, 2018), make_date(3, 15, 2018),
         make_date(3, 1, 2023), make_date(3, 31, 2023), "", 365, 1, 5},
        {"AN", "AC", make_date(3, 20, 2023), make_date(3, 15, 2018), make_date(3, 15, 2018),
         make_date(4, 1, 2023), make_date(4, 30, 2023), "", 365, 0, untouched},
        {"AN", "AC", make_date(3, 20, 2023), make_date(3, 15, 2008), make_date(3, 15, 2008),
         make_date(3, 1, 2023), make_date(3, 31, 2023), "", 365, 0, cleared},
        // A number that lies in a bracket: the value of the class's first bracket.
        {"IN", "I", rt::no_date, rt::no_date, rt::no_date, rt::no_date, rt::no_date, "", 12, 15,
         10},
        {"IN", "I", rt::no_date, rt::no_date, rt::no_date, rt::no_date, rt::no_date, "", 5, 15, 0},
        {"IN", "I", rt::no_date, rt::no_date, rt::no_date, rt::no_date, rt::no_date, "", 25, 0,
         cleared},
        // Date A taken as a number of days.
        {"AN", "D", rt::Date::from_day_number(3), rt::no_date, rt::no_date, rt::no_date,
         rt::no_date, "", 0, 1, 1},
        {"AN", "D", rt::Date::from_day_number(11), rt::no_date, rt::no_date, rt::no_date,
         rt::no_date, "", 0, 0, cleared},
        // The anniversary of S at a bracket's upper limit (lower with "I") in the window.
        {"AN", "", rt::no_date, rt::no_date, make_date(5, 10, 2015), make_date(5, 1, 2020),
         make_date(5, 31, 2020), "", 0, 1, 1},
        {"AN", "X", rt::no_date, rt::no_date, make_date(5, 10, 2015), make_date(5, 1, 2020),
         make_date(5, 31, 2020), "i", 0, 1, 5},
        {"AN", "", rt::no_date, rt::no_date, make_date(5, 10, 2015), make_date(5, 1, 2021),
         make_date(5, 31, 2021), "", 0, 0, cleared},
        // The month of S is outside the window's months: nothing is read.
        {"AN", "", rt::no_date, rt::no_date, make_date(5, 10, 2015), make_date(6, 1, 2020),
         make_date(6, 30, 2020), "", 0, 0, untouched},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        mark_buffer();
        EXPECT_EQ(O_TBTAG(c.table_class, c.mode, c.a, c.b, c.s, c.from, c.to, c.limit_type, 0,
                          c.number, 0),
                  c.result);
        EXPECT_EQ(TAG.LIMITE_INF, c.lower_in_buffer);
        if (c.lower_in_buffer == cleared && c.result == 0) {
            EXPECT_TRUE(TAG.CLASE_ANTG.blank());
            EXPECT_EQ(TAG.VAR_ANTG_01, 0);
        }
        // The class is the caller's again.
        EXPECT_EQ(GLO.CLASE_ANTG.str(), "ZZ");
        EXPECT_FALSE(TAG.is_open());
    }
    EXPECT_TRUE(trace().empty());
}

TEST_F(SeniorityTests, ModeIKeepsTheBracketThatHoldsTheNumber) {
    EXPECT_EQ(O_TBTAG("IN", "I", rt::no_date, rt::no_date, rt::no_date, rt::no_date, rt::no_date,
                      "", 0, 12, 0),
              15);
    EXPECT_EQ(TAG.LIMITE_INF, 10);
    EXPECT_EQ(TAG.VAR_ANTG_01, 20);
}

TEST_F(SeniorityTests, ModeAJCountsCalendarOrUncappedCommercialDays) {
    struct Case {
        double number;
        double years;
    } cases[] = {
        {360, 1470.0 / 360},  // the 31st counts as a 31st
        {365, 1491.0 / 365},  // calendar days
        {0, 0},               // no year length: no seniority
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string table_class = "J" + std::to_string(n++);
        bracket(table_class.c_str(), c.years, c.years, 7);
        EXPECT_EQ(O_TBTAG(table_class, "AJ", make_date(3, 31, 2024), make_date(3, 1, 2020),
                          rt::no_date, rt::no_date, rt::no_date, "", 0, c.number, 0),
                  1);
        EXPECT_EQ(TAG.VAR_ANTG_01, 7);
    }
    // The division by a year of no days is said once, with the employee and the concept.
    const auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("O_TBTAG"), std::string::npos);
    EXPECT_NE(lines[0].find("E100"), std::string::npos);
    EXPECT_NE(lines[0].find("0001"), std::string::npos);
}

TEST_F(SeniorityTests, TraceShowsValuesInHundredthsExceptByDays) {
    O_TBTAG("AN", "A", make_date(3, 1, 2023), make_date(3, 1, 2020), rt::no_date, rt::no_date,
            rt::no_date, "", 0, 365, 1);
    O_TBTAG("AN", "D", rt::Date::from_day_number(3), rt::no_date, rt::no_date, rt::no_date,
            rt::no_date, "", 0, 0, 1);
    O_TBTAG("IN", "I", rt::no_date, rt::no_date, rt::no_date, rt::no_date, rt::no_date, "", 0, 12,
            1);
    O_TBTAG("AN", "", rt::no_date, rt::no_date, make_date(5, 10, 2015), make_date(5, 1, 2020),
            make_date(5, 31, 2020), "", 0, 0, 1);
    const std::vector<std::string> expected = {
        " Variable Antiguedad 2 DEL 01.03.2020 AL 01.03.2023 DIAS por Año 365 Años de "
        "Antiguedad 3",
        "O_TbTag POR DIAS Variable Antiguedad 200 Dias 3 w_TAnt# 1",
        " FILTRADO TAG SELECT * FROM TAG  WHERE TAG.CLASE_ANTG = 'IN' ORDER BY TAG.LIMITE_INF",
        " Var_Antg$ 15 J# 1 tagdiasAno 12 TAG:Limite_Inf 0 TAG:Limite_Sup 10",
        " Var_Antg$ 15 J# 2 tagdiasAno 12 TAG:Limite_Inf 10 TAG:Limite_Sup 20",
        " w_TAnt# 1 J# 2 Var_Antg$ 15 TAG:VAR_ANTG_01 0.2",
        " AnoMesI 202005 AnoMesF 202005 AnoMesA 202005 Ano$ 2015 Tabla Antiguedad AN",
        " Fecha Ctl 10.05.2016 Fecha Inicial 01.05.2020 Fecha Final 31.05.2020 tagTplimite  "
        "tagTplimite  Ano_C$ 2016",
        " Fecha Ctl 10.05.2020 Fecha Inicial 01.05.2020 Fecha Final 31.05.2020 tagTplimite  "
        "tagTplimite  Ano_C$ 2020",
        " Variable Antiguedad 2",
    };
    EXPECT_EQ(trace(), expected);
}

// ---- Vacation days by seniority ----------------------------------------------------------

class SeniorityVacation : public SeniorityTest {
  protected:
    void SetUp() override {
        SeniorityTest::SetUp();
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        bracket("VV", 0, 1, 15);
        bracket("VV", 1, 50, 15);
        // Brackets in days.
        bracket("VD", 0, 360, 15);
        bracket("VD", 361, 720, 30);
        // A bracket that ends at 0 before the last.
        bracket("VZ", -5, 0, 10);
        bracket("VZ", 0, 5, 15);
        // Calendar days, 360 a year.
        variable("0099", "TAG:TpCld", "J");
        variable("0099", "Savo:Dias_antg", "360");
        variable("0099", "Savo:TablaAntgVac", "VV");
        // Brackets in days, calendar days.
        variable("0097", "TAG:TpCld", "J");
        variable("0097", "Savo:TipoLimite", "h");
        // The caller's own concept counts commercial time: it must not be the one read.
        variable("0001", "TAG:TpCld", "C");
        GLO.CLASE_ANTG = "ZZ";
    }
};

TEST_F(SeniorityVacation, DaysProratedInsideABracketAndWholeInTheLast) {
    const rt::Date hired = make_date(1, 1, 2020);
    struct Case {
        const char* concept_code;
        const char* table;
        rt::Date date;
        double days;
    } cases[] = {
        // Half a year in the bracket 0-1, which is not the last: 0.5 x 15 / 1.
        {"0099", "VV", hired + 180, 7.5},
        // Two and a half years in the last bracket: its days whole.
        {"0099", "VV", hired + 900, 15},
        // No table given: the concept's "Savo:TablaAntgVac".
        {"0099", "  ", hired + 180, 7.5},
        // No calendar named: commercial time (178 days to 29 June 2020), 360 days a year.
        {"0098", "VV", hired + 180, 178.0 / 360 * 15 / 1},
        // Brackets in days: 180 days of the bracket 0-360.
        {"0097", "VD", hired + 180, 180.0 * 15 / 360},
        {"0097", "VD", hired + 540, 540.0 * 30 / 720},
        // Beyond the last bracket, or a bracket that ends at 0: none due.
        {"0099", "VV", hired + 360 * 51, 0},
        {"0099", "VZ", hired, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        EXPECT_DOUBLE_EQ(OVACATAG(c.date, c.concept_code, 0, c.table), c.days);
        // The caller's concept and table are back as they were.
        EXPECT_EQ(TBC.CONCEPTO.str(), "0001");
        EXPECT_EQ(GLO.CLASE_ANTG.str(), "ZZ");
        EXPECT_FALSE(TAG.is_open());
    }
    EXPECT_EQ(ui_->events.size(), 0u);
}

TEST_F(SeniorityVacation, ReportsWhatItCouldNotFindWhateverTheTraceSwitch) {
    const rt::Date hired = make_date(1, 1, 2020);
    EXPECT_EQ(OVACATAG(hired + 360 * 51, "0099", 0, "VV"), 0);
    EXPECT_EQ(OVACATAG(hired, "0099", 0, "VZ"), 0);
    const std::vector<std::string> expected = {
        " EN OVACATAG Atención tabla de Antiguedad Savo:TablaAntgVac VV Para el Empleado E100 "
        "rango no encontrado",
        " EN OVACATAG ERROR Savo:TipoLimite  TAG:Var_AntG_01 10 Ano_Antg$ 0 TAG:LIMITE_SUP 0",
        " 5-. EN OVACATAG  Dias de Vacaciones No Ubicados tabla de Antiguedad "
        "Savo:TablaAntgVac VZ Para el Empleado E100Atención revise",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(SeniorityVacation, NoTableNamedIsShownEvenUnderTheWebHost) {
    for (bool web : {false, true}) {
        SCOPED_TRACE(web);
        set_web_host(web);
        ui_->events.clear();
        EXPECT_EQ(OVACATAG(make_date(6, 1, 2020), "0098", 0), 0);
        ASSERT_EQ(ui_->count(rt::UiEvent::Notice), 1);
        EXPECT_EQ(ui_->events[0].text, "Atención Savo:TablaAntgVac no definida E100");
        EXPECT_EQ(ui_->events[0].caption, "Atención revise Savo:TablaAntgVac ");
        EXPECT_EQ(ui_->events[0].icon, rt::Icon::Exclamation);
        EXPECT_EQ(TBC.CONCEPTO.str(), "0001");
        EXPECT_EQ(GLO.CLASE_ANTG.str(), "ZZ");
    }
    const std::string line = " EN OVACATAG Savo:TablaAntgVac no definida";
    EXPECT_EQ(trace(), (std::vector<std::string>{line, line}));
}

TEST_F(SeniorityVacation, TraceSwitchFollowsTheCount) {
    const rt::Date hired = make_date(1, 1, 2020);
    EXPECT_EQ(OVACATAG(hired + 180, "0099", 1, "VV"), 7.5);
    const std::string before =
        " Savo:TipoLimite  Savo:Dias_antg 360 IN:f_sal_p 29.06.2020 EMP:f_antiguedad 01.01.2020";
    const std::vector<std::string> expected = {
        "------------------ Inicia OVACATAG Savo:TipoLimite   Savo:TablaAntgVac VV in:concepto "
        "0099 In:Debug 1 TAG:TpCld J",
        before,
        "",
        " Antes de O_TbAntg " + before,
        " 4-. EN OVACATAG Savo:TipoLimite   Savo:Dias_antg 360 Ano_Antg$ 0.5 loc:LIMITE_SUP 50 "
        "TAG:LIMITE_SUP 1 TAG:Var_AntG_01 15 w_TAnt# 1 TAG:TpCld J",
        "------------ FIN OVACATAG Savo:TipoLimite   Savo:TablaAntgVac VV in:concepto 0099 "
        "In:Debug 1 loc:dias 7.5",
        "",
    };
    EXPECT_EQ(trace(), expected);
}

// ---- The demo company's tables ------------------------------------------------------------

class SeniorityDemo : public SeniorityTest {};

TEST_F(SeniorityDemo, VacationDaysAndSeniorityBonusOfTheDemoPeople) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();  // made again over itself
    ASSERT_TRUE(TAG.send_sql("SELECT COUNT(*) FROM TAG"));
    ASSERT_TRUE(TAG.next());
    EXPECT_EQ(rt::clip(TAG.field_text("CLASE_ANTG")), "10");

    ASSERT_TRUE(EMP.open());
    auto load = [](const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
    };
    // Hugo, dismissed on 11 December 2026 after more than five years: 15 days whole.
    load("E008");
    EXPECT_DOUBLE_EQ(OVACATAG(make_date(12, 11, 2026), "0001", 0, "VA"), 15);
    // Elena, hired on 21 December 2026: ten days of her first year.
    load("E005");
    EXPECT_DOUBLE_EQ(OVACATAG(make_date(12, 31, 2026), "0001", 0, "VA"), 10.0 / 360 * 15);
    // David, hired on 1 August 2018: eight years of seniority earn the 5 % bracket.
    load("E004");
    EXPECT_EQ(O_TBTAG("PA", "A", make_date(12, 15, 2026), EMP.F_ANTIGUEDAD, rt::no_date,
                      rt::no_date, rt::no_date, "", 0, 365, 0),
              1);
    EXPECT_EQ(TAG.VAR_ANTG_01, 5);
    EXPECT_EQ(TAG.TP_PRIM.str(), "P");
    EMP.close();
}

}  // namespace
