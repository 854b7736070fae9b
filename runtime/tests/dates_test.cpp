/*
 * Checks dates, times of day, their text pictures, database texts, number pictures and the Spanish
 * wording of months. Dates and times are wrapped counts: day 4 is 1 Jan 1801, clock number 1 is
 * midnight, and each type has a value for "none" that sorts below the valid ones. Tables of cases
 * pin fixed answers, while the long sweeps set functions against each other (making a date against
 * taking it apart, writing against reading) and stop at the first mismatch. Making a date carries
 * excess months and days over; reading one from text refuses them. The day given to set_today
 * lasts beyond the call, so the test that sets it also puts it back.
 */
#include "runtime/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/period_words.h"
#include "runtime/sql.h"

namespace {

using rt::Date;
using rt::Time;

// Wraps the number without a range check, so the tests can also build values such as day(-1) or
// last_date + 1 and see how the functions treat them.
constexpr Date day(std::int32_t n) {
    return Date::from_day_number(n);
}
// Counts hundredths of a second from midnight, starting at 1: clock(1) is 00:00:00.00 and
// clock(8640000) is 23:59:59.99. As with day(), numbers outside that range can be wrapped too.
constexpr Time clock(std::int32_t n) {
    return Time::from_clock_number(n);
}

// The sweeps below run while d <= last_date; the step past it still gives a number that fits and
// compares greater, which is what ends them.
constexpr Date last_date = day(2994626);  // 31 Dec 9999
constexpr Date ides_2026 = day(82257);    // 15 Mar 2026, a Sunday

// The fields go year, month, day, while make_date takes month, day, year; keep the two orders
// apart when adding cases.
struct Ymd {
    long year, month, day;
};

// A date outside the range comes back as {0, 0, 0}, because each part function answers 0 for it.
// Different invalid dates therefore look the same here.
Ymd ymd(Date d) {
    return {rt::year_of(d), rt::month_of(d), rt::day_of(d)};
}

// ---- The date and time types -----------------------------------------------------------

// No integer becomes a date, and no date an integer, without saying so: a date field cannot
// take a count by mistake, nor a day number land in a statement as a number.
template <class A, class B>
concept Comparable = requires(A a, B b) {
    // An expression that does not compile makes the concept false instead of breaking the build,
    // which is what lets the assertions below state that an operator is absent.
    a == b;
};
template <class A, class B>
concept Addable = requires(A a, B b) {
    a + b;
};
static_assert(!std::is_convertible_v<int, Date> && !std::is_convertible_v<Date, int>);
static_assert(!std::is_convertible_v<long, Date> && !std::is_convertible_v<Date, long>);
// Convertibility covers implicit conversions alone. This line also rules out the explicit Date(5)
// and the assignment d = 5, so a number has to go through from_day_number.
static_assert(!std::is_constructible_v<Date, int> && !std::is_assignable_v<Date&, int>);
static_assert(!std::is_convertible_v<Date, double> && !std::is_convertible_v<Date, Time>);
static_assert(!std::is_convertible_v<int, Time> && !std::is_convertible_v<Time, int>);
static_assert(!Comparable<Date, int> && !Comparable<Time, int> && !Comparable<Date, Time>);
// The double case matters because an operator taking a plain int would accept 1.5 through the
// language's own conversion and lose the fraction unnoticed.
static_assert(!Addable<Date, Date> && !Addable<Date, double> && !Addable<Date, Time>);
static_assert(Addable<Date, int> && Addable<long, Date> && Addable<Time, int>);
// The tables below rely on this: an expected value written {} is no date or no time. Being a
// static_assert, it also requires both comparisons to work at compile time.
static_assert(Date{} == rt::no_date && Time{} == rt::no_time);

// Adding a count to a date gives a date, and subtracting two dates gives a signed count of days.
// The first and last day are not both counted by the subtraction: 15 March less 1 March is 14,
// hence the + 1 to get 15.
TEST(DateType, ThePayrollsArithmetic) {
    const Date feb28 = rt::make_date(2, 28, 2026);
    EXPECT_EQ(feb28 + 1, rt::make_date(3, 1, 2026));
    EXPECT_EQ(1 + feb28, rt::make_date(3, 1, 2026));
    EXPECT_EQ(feb28 - 28, rt::make_date(1, 31, 2026));
    EXPECT_EQ(rt::make_date(3, 15, 2026) - rt::make_date(3, 1, 2026) + 1, 15);  // days paid
    EXPECT_EQ(rt::make_date(1, 1, 2026) - rt::make_date(12, 31, 2026), -364);
    Date d = feb28;
    d += 2;
    EXPECT_EQ(d, rt::make_date(3, 2, 2026));
    // The long operand checks that the compound operators take that type as well as int.
    d -= 2L;
    EXPECT_EQ(d, feb28);
    // The prefix form answers the new value and the postfix form on the next line the old one: d
    // reads 1 March both times, though it ends at 28 February.
    EXPECT_EQ(++d, rt::make_date(3, 1, 2026));
    EXPECT_EQ(d--, rt::make_date(3, 1, 2026));
    EXPECT_EQ(d, feb28);
    EXPECT_TRUE(feb28 < feb28 + 1 && feb28 + 1 > feb28 && feb28 <= feb28);
    // The weekday through its function: 28 February 2026 is a Saturday.
    EXPECT_EQ(rt::weekday_of(feb28), 6);
    EXPECT_EQ(rt::weekday_of(feb28 + 1), 0);
    // No date is a value of its own, below every date; the day number is asked for.
    EXPECT_FALSE(rt::no_date);
    EXPECT_TRUE(feb28);
    EXPECT_LT(rt::no_date, rt::make_date(1, 1, 1801));
    // Fifteen less than 82257, the number of 15 March, as 28 February is fifteen days earlier.
    EXPECT_EQ(feb28.day_number(), 82242);
    EXPECT_EQ(Date::from_day_number(82242), feb28);
    // Times: hundredths apart, and no time below midnight.
    const Time noon = rt::make_time(12, 0, 0);
    // One second is 100 units, and the minute added on the next line is 6000.
    EXPECT_EQ(noon - rt::make_time(11, 59, 59), 100);
    EXPECT_EQ(noon + 6000, rt::make_time(12, 1, 0));
    EXPECT_LT(rt::no_time, rt::make_time(0, 0, 0));
    // Midnight is 1 and not 0, which leaves room below it for no_time; code that turns a clock
    // number into elapsed hundredths has to subtract 1.
    EXPECT_EQ(rt::make_time(0, 0, 0).clock_number(), 1);
}

TEST(DateType, ShownInItsStoredForm) {
    std::ostringstream out;
    out << rt::make_date(3, 15, 2026) << "|" << rt::no_date << "|" << rt::make_time(9, 5, 7, 3)
        << "|" << rt::no_time;
    EXPECT_EQ(out.str(), "20260315 (day 82257)|no date|09:05:07.03|no time");
}

// ---- Day numbers -----------------------------------------------------------------------

TEST(DayNumbers, EpochAndKnownDays) {
    // Day 4 is the first that make_date gives; days 1 to 3 are 29 to 31 December 1800.
    EXPECT_EQ(rt::make_date(1, 1, 1801), day(4));
    EXPECT_EQ(rt::make_date(3, 15, 2026), ides_2026);
    EXPECT_EQ(rt::make_date(9, 5, 2009), day(76222));
    EXPECT_EQ(rt::make_date(12, 31, 9999), last_date);

    // The days before 1 Jan 1801 are still calendar days, only make_date refuses them.
    EXPECT_EQ(rt::day_of(day(1)), 29);
    EXPECT_EQ(rt::month_of(day(1)), 12);
    EXPECT_EQ(rt::year_of(day(1)), 1800);
    // The weekday is the day number modulo 7 with Sunday as 0: 4 % 7 is 4, a Thursday, and 82257 %
    // 7 is 0, a Sunday.
    EXPECT_EQ(rt::weekday_of(day(4)), 4);  // 1 Jan 1801 was a Thursday

    EXPECT_EQ(rt::weekday_of(ides_2026), 0);
    EXPECT_EQ(ides_2026.day_number() % 7, 0);
    EXPECT_EQ(rt::weekday_of(rt::make_date(12, 15, 2026)), 2);  // a Tuesday
    EXPECT_EQ(rt::weekday_of(rt::make_date(7, 20, 1810)), 5);   // a Friday
}

TEST(DayNumbers, OutsideTheRangeIsNoDate) {
    // One day before the first date make_date accepts, and the next line is one day after the
    // last; both edges of the range are pinned.
    EXPECT_EQ(rt::make_date(12, 31, 1800), rt::no_date);
    EXPECT_EQ(rt::make_date(1, 1, 10000), rt::no_date);
    EXPECT_EQ(rt::make_date(1, 1, 0), rt::no_date);
    EXPECT_EQ(rt::make_date(1, 1, -2026), rt::no_date);
    for (Date d : {rt::no_date, day(-1), day(-100000), last_date + 1,
                   day(std::numeric_limits<std::int32_t>::max()),
                   day(std::numeric_limits<std::int32_t>::min())}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(rt::day_of(d), 0);
        EXPECT_EQ(rt::month_of(d), 0);
        EXPECT_EQ(rt::year_of(d), 0);
        // 0 is also the answer for a Sunday, so a caller has to test the date itself before
        // trusting the weekday.
        EXPECT_EQ(rt::weekday_of(d), 0);
        EXPECT_EQ(rt::format_date(d, "@D6"), "");
        EXPECT_EQ(rt::format_date(d, "@D12B"), "");
    }
}

// Walks the whole calendar, nearly three million days, checking three things at each step: the
// date follows the one before, make_date turns its parts back into the same number, and the
// weekday moves on by one.
TEST(DayNumbers, EveryDayOfTheRangeRoundTripsAndFollowsTheDayBefore) {
    Ymd prev = ymd(day(4));
    ASSERT_EQ(prev.year, 1801);
    for (Date d = day(5); d <= last_date; ++d) {
        const Ymd cur = ymd(d);
        const bool next_day =
            cur.year == prev.year && cur.month == prev.month && cur.day == prev.day + 1;
        // A month may end only on the day days_in_month gives: 28 February 2026 to 1 March passes,
        // while a jump from 27 February would not. December to January is the one step that also
        // changes the year.
        const bool next_month = cur.day == 1 &&
                                prev.day == rt::days_in_month(prev.month, prev.year) &&
                                ((cur.month == prev.month + 1 && cur.year == prev.year) ||
                                 (cur.month == 1 && prev.month == 12 && cur.year == prev.year + 1));
        // One plain condition rather than an expectation for each part: FAIL leaves the test at
        // the first bad day, so a mistake in the calendar does not print millions of messages.
        if (!(next_day || next_month) || rt::make_date(cur.month, cur.day, cur.year) != d ||
            rt::weekday_of(d) != (rt::weekday_of(d - 1) + 1) % 7) {
            FAIL() << "day " << d << " is " << cur.year << "-" << cur.month << "-" << cur.day;
        }
        prev = cur;
    }
    // Shows that the sweep really reached the last year and did not end early.
    EXPECT_EQ(prev.year, 9999);
}

// The date a statement splices is the "@D12" picture's text of it, from the first day there is
// to the last, and nothing for no date or a day outside the range.
TEST(DayNumbers, TheStatementsDateIsThePicturesText) {
    for (Date d :
         {rt::no_date, day(-1), last_date + 1, day(std::numeric_limits<std::int32_t>::max())}) {
        EXPECT_EQ(rt::sql_date_text(d), "") << d;
    }
    // Day 1 has a text although make_date refuses the year 1800: the writer's lower limit is the
    // first day number, not 1 Jan 1801.
    EXPECT_EQ(rt::sql_date_text(day(1)), "18001229");
    EXPECT_EQ(rt::sql_date_text(last_date), "99991231");
    EXPECT_EQ(rt::sql_date_text(rt::make_date(2, 29, 2028)), "20280229");
    EXPECT_EQ(rt::sql_datetime_text(rt::make_date(3, 1, 2026), rt::make_time(7, 5, 0)),
              "20260301 07:05:00");
    // At midnight the time is left out altogether and the date stands alone; 07:05 above is
    // written in full, with its seconds.
    EXPECT_EQ(rt::sql_datetime_text(rt::make_date(3, 1, 2026), rt::make_time(0, 0, 0)), "20260301");
    // Every day of the payrolls' centuries, and one in each thirteen of the rest.
    for (Date d = day(1); d <= last_date; ++d) {
        const long year = rt::year_of(d);
        // Up to 2200 each day is compared, then those whose number divides by 13. The last date
        // leaves a remainder of 11, so it would be skipped without its own condition.
        if (year > 2200 && d.day_number() % 13 != 0 && d != last_date) continue;
        if (rt::sql_date_text(d) != rt::format_date(d, "@D12"))
            FAIL() << "day " << d.day_number() << ": " << rt::sql_date_text(d);
    }
}

// Month 0 is December of the year before and day 0 the last day of the month before, and the
// counting goes on from there in both directions. The range is checked on the date that results,
// so month 13 of 1800 is accepted as January 1801.
TEST(DayNumbers, OutOfRangeMonthsAndDaysCarryOver) {
    struct Case {
        long month, day, year;
        Ymd expected;
    };
    // Each row gives month, day and year, then the expected date as year, month, day; {0, 0, 0}
    // stands for no date. For example, months 0, -12 and -13 of 2026 are December 2025, December
    // 2024 and November 2024, and month 1201 of 1926 is 1200 months, or 100 years, after its
    // January.
    const std::vector<Case> cases = {
        {13, 1, 2025, {2026, 1, 1}},
        {25, 1, 2024, {2026, 1, 1}},
        {0, 1, 2026, {2025, 12, 1}},
        {-1, 1, 2026, {2025, 11, 1}},
        {-12, 1, 2026, {2024, 12, 1}},
        {-13, 10, 2026, {2024, 11, 10}},
        {3, 0, 2026, {2026, 2, 28}},
        {3, 0, 2024, {2024, 2, 29}},
        {1, 0, 2026, {2025, 12, 31}},
        {1, -1, 2026, {2025, 12, 30}},
        {3, -365, 2026, {2025, 2, 28}},  // 1 Mar 2026 less 366 days
        {1, 32, 2026, {2026, 2, 1}},
        {2, 29, 2025, {2025, 3, 1}},
        {2, 30, 2024, {2024, 3, 1}},
        {1, 366, 2024, {2024, 12, 31}},
        {1, 367, 2024, {2025, 1, 1}},
        {13, 0, 2025, {2025, 12, 31}},
        {0, 0, 2026, {2025, 11, 30}},
        {1201, 1, 1926, {2026, 1, 1}},
        {1, 1000000, 1801, {4538, 11, 27}},
        // Carrying can bring a year from outside the range into it.
        {1, 1, 1800, {0, 0, 0}},
        {13, 1, 1800, {1801, 1, 1}},
        {-11, 1, 10000, {9999, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" +
                     std::to_string(c.year));
        const Date d = rt::make_date(c.month, c.day, c.year);
        if (c.expected.year == 0) {
            // Compared with no_date itself, since the parts of any date outside the range are
            // zeros too and would not show that this exact value came back.
            EXPECT_EQ(d, rt::no_date);
            continue;
        }
        const Ymd got = ymd(d);
        EXPECT_EQ(got.year, c.expected.year);
        EXPECT_EQ(got.month, c.expected.month);
        EXPECT_EQ(got.day, c.expected.day);
    }
    // A month of its own year and the same month written as one of the year before or
    // after (the carrying way) give one date, days outside the month included.
    for (long year = 1801; year <= 9999; year += 97) {
        for (long month = 1; month <= 12; ++month) {
            // In 1801 the negative days fall before the first date; there the three ways of
            // writing the month must agree on no date as well.
            for (long day = -400; day <= 400; day += 7) {
                const Date d = rt::make_date(month, day, year);
                // January 2026 is tried as month 13 of 2025 and as month -23 of 2028, so carrying
                // is exercised both forwards and backwards.
                if (d != rt::make_date(month + 12, day, year - 1) ||
                    d != rt::make_date(month - 24, day, year + 2)) {
                    FAIL() << month << "/" << day << "/" << year;
                }
            }
        }
    }
}

// Adding to or multiplying arguments of this size would overflow a signed long, which is undefined
// behaviour. make_date therefore has to bound them before it calculates, and this test is most
// telling in a build that traps overflow.
TEST(DayNumbers, ExtremeArgumentsGiveNoDateWithoutOverflow) {
    EXPECT_EQ(rt::make_date(LONG_MAX, 1, 2026), rt::no_date);
    EXPECT_EQ(rt::make_date(LONG_MIN, 1, 2026), rt::no_date);
    EXPECT_EQ(rt::make_date(1, LONG_MAX, 2026), rt::no_date);
    EXPECT_EQ(rt::make_date(1, LONG_MIN, 2026), rt::no_date);
    EXPECT_EQ(rt::make_date(LONG_MIN, LONG_MIN, LONG_MIN), rt::no_date);
    EXPECT_EQ(rt::make_date(LONG_MAX, LONG_MAX, LONG_MAX), rt::no_date);
    // LONG_MAX leaves 7 when divided by 12, so the carried month is a July, with 31 days in
    // whatever year it lands.
    EXPECT_EQ(rt::days_in_month(LONG_MAX, LONG_MAX), 31);  // some valid month length
}

// Checks the rule through four functions at once. Century years are the interesting rows: 1900 and
// 2100 are common years, 2000 and 2400 are leap years because they divide by 400.
TEST(LeapYears, GregorianRule) {
    const std::vector<std::pair<long, bool>> years = {
        {1801, false}, {1804, true},  {1900, false}, {2000, true}, {2023, false},
        {2024, true},  {2026, false}, {2100, false}, {2400, true}, {9996, true}};
    for (const auto& [year, leap] : years) {
        SCOPED_TRACE(year);
        EXPECT_EQ(rt::is_leap_year(year), leap);
        EXPECT_EQ(rt::days_in_month(2, year), leap ? 29 : 28);
        const Date feb29 = rt::make_date(2, 29, year);
        // In a common year make_date carries 29 February into 1 March, so the day is 1 and the
        // month 3.
        EXPECT_EQ(rt::day_of(feb29), leap ? 29 : 1);
        EXPECT_EQ(rt::month_of(feb29), leap ? 2 : 3);
        // Reading is stricter than making: the same 29 February as text gives no date in a common
        // year. The cast turns the date into a yes or no that can be compared with leap.
        EXPECT_EQ(static_cast<bool>(rt::parse_date("29/02/" + std::to_string(year), "@D6")), leap);
    }
    EXPECT_EQ(rt::make_date(2, 29, 2000), day(72746));
    EXPECT_EQ(rt::make_date(2, 29, 1900), day(36222));  // that is, 1 March 1900
}

TEST(LeapYears, DaysInMonth) {
    const long lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2026 is a common year, so February is 28 here; the calls below reach the 29 days of 2024
    // through months carried from 2023 and 2025.
    for (long m = 1; m <= 12; ++m) EXPECT_EQ(rt::days_in_month(m, 2026), lengths[m - 1]) << m;
    EXPECT_EQ(rt::days_in_month(14, 2023), 29);   // February 2024
    EXPECT_EQ(rt::days_in_month(0, 2026), 31);    // December 2025
    EXPECT_EQ(rt::days_in_month(-10, 2025), 29);  // February 2024
}

TEST(Clock, TheDayAProcessRunsAsCanBeSet) {
    rt::set_today(rt::make_date(5, 4, 2031));
    EXPECT_EQ(rt::today(), rt::make_date(5, 4, 2031));
    // Needed for the tests that run later in the same process: TodayAndNowAreLocalTime compares
    // today() with the system's date and would otherwise see 2031.
    rt::set_today(rt::Date{});  // back to the clock
    EXPECT_NE(rt::today(), rt::make_date(5, 4, 2031));
}

TEST(Clock, TodayAndNowAreLocalTime) {
    auto local_date = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        // The C library counts months from 0 and years from 1900, hence the two additions.
        return rt::make_date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    };
    // The clock the time of day is read from: time() may still give the second before for a
    // few milliseconds after the system clock has passed into the next one.
    auto local_second = [] {
        const std::time_t now =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        localtime_r(&now, &tm);
        return rt::make_time(tm.tm_hour, tm.tm_min, tm.tm_sec);
    };
    // The date is read before and after the call, because midnight may pass in between; either
    // reading is then a correct answer.
    const Date before = local_date();
    const Date d = rt::today();
    const Date after = local_date();
    EXPECT_TRUE(d == before || d == after) << d;

    const Time t0 = local_second();
    const Time t = rt::clock_now();
    const Time t1 = local_second();
    ASSERT_NE(t, rt::no_time);
    // If midnight passes between the two readings, t0 is late in the day and t1 early in the next,
    // and the bounds would mean nothing.
    if (t0 <= t1) {  // not across midnight
        EXPECT_GE(t, t0);
        // t1 has lost its hundredths, so t may lie later within the same second: with t1 at
        // 10:00:05.00, a t of 10:00:05.80 is right. The limit is therefore one whole second, 100
        // units, above it.
        EXPECT_LT(t, t1 + 100);
    }
}

// ---- Times -----------------------------------------------------------------------------

TEST(TimeNumbers, MakeAndParts) {
    EXPECT_EQ(rt::make_time(0, 0, 0), clock(1));
    EXPECT_EQ(rt::make_time(0, 0, 0, 1), clock(2));
    EXPECT_EQ(rt::make_time(23, 59, 59, 99), clock(8640000));
    // The formula in units: 360000 to the hour and 6000 to the minute, plus 1 because midnight is
    // 1, gives 3780001.
    EXPECT_EQ(rt::make_time(10, 30, 0), clock(10 * 360000 + 30 * 6000 + 1));
    // Carrying within the day.
    EXPECT_EQ(rt::make_time(1, 75, 0), rt::make_time(2, 15, 0));
    // Parts may be negative or too large as long as the total stays within the day: 10 hours less
    // 30 minutes is 9:30.
    EXPECT_EQ(rt::make_time(10, -30, 0), rt::make_time(9, 30, 0));
    EXPECT_EQ(rt::make_time(0, 0, 3600), rt::make_time(1, 0, 0));
    // Outside the day.
    EXPECT_EQ(rt::make_time(24, 0, 0), rt::no_time);
    // One hundredth before midnight is refused; a time does not wrap round to the day before, nor
    // does 24:00 become 00:00.
    EXPECT_EQ(rt::make_time(0, 0, 0, -1), rt::no_time);
    EXPECT_EQ(rt::make_time(LONG_MAX, LONG_MAX, LONG_MAX, LONG_MAX), rt::no_time);
    EXPECT_EQ(rt::make_time(LONG_MIN, 0, 0), rt::no_time);

    const Time t = rt::make_time(14, 5, 9, 45);
    EXPECT_EQ(rt::hours_of(t), 14);
    EXPECT_EQ(rt::minutes_of(t), 5);
    EXPECT_EQ(rt::seconds_of(t), 9);
    const Time last = rt::make_time(23, 59, 59, 99);
    EXPECT_EQ(rt::hours_of(last), 23);
    EXPECT_EQ(rt::minutes_of(last), 59);
    EXPECT_EQ(rt::seconds_of(last), 59);
    // Midnight also has 0 for its three parts, so the parts cannot tell it from no time. The empty
    // text from format_time can.
    for (Time bad : {rt::no_time, clock(-1), clock(8640001)}) {
        EXPECT_EQ(rt::hours_of(bad), 0);
        EXPECT_EQ(rt::minutes_of(bad), 0);
        EXPECT_EQ(rt::seconds_of(bad), 0);
        EXPECT_EQ(rt::format_time(bad, "@T4"), "");
    }
}

// ---- Date pictures ---------------------------------------------------------------------

TEST(DatePictures, Format) {
    // The two dates complement each other. 5 September shows where a single-digit day gets its
    // zero and where it does not ("@D18" writes "5 de"), while 15 March 2026 tells apart pictures
    // such as "@D13" and "@D15", which both write "09/09" for September 2009.
    const Date ides = ides_2026;
    const Date sept = rt::make_date(9, 5, 2009);
    struct Case {
        const char* picture;
        const char* ides;
        const char* sept;
    };
    const std::vector<Case> cases = {
        {"@D1", "03/15/26", "09/05/09"},
        {"@D2", "03/15/2026", "09/05/2009"},
        {"@D3", "Mar 15,2026", "Sep 05,2009"},
        {"@D4", "March 15, 2026", "September 05, 2009"},
        {"@D5", "15/03/26", "05/09/09"},
        {"@D6", "15/03/2026", "05/09/2009"},
        {"@D7", "15 Mar 26", "05 Sep 09"},
        {"@D8", "15 Mar 2026", "05 Sep 2009"},
        {"@D9", "26/03/15", "09/09/05"},
        {"@D10", "2026/03/15", "2009/09/05"},
        {"@D11", "260315", "090905"},
        {"@D12", "20260315", "20090905"},
        {"@D13", "03/26", "09/09"},
        {"@D14", "03/2026", "09/2009"},
        {"@D15", "26/03", "09/09"},
        {"@D16", "2026/03", "2009/09"},
        {"@D17", "15/03/2026", "05/09/2009"},
        {"@D18", "15 de marzo de 2026", "5 de septiembre de 2009"},
        // "." replaces the "/" and nothing else; "B" changes nothing for a date.
        {"@D6.", "15.03.2026", "05.09.2009"},
        {"@D10.", "2026.03.15", "2009.09.05"},
        {"@D14.", "03.2026", "09.2009"},
        {"@D3.", "Mar 15,2026", "Sep 05,2009"},
        {"@D12.", "20260315", "20090905"},
        {"@D6B", "15/03/2026", "05/09/2009"},
        {"@D6.B", "15.03.2026", "05.09.2009"},
        {"@d6b", "15/03/2026", "05/09/2009"},
        {"", "20260315", "20090905"},  // the default picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(rt::format_date(ides, c.picture), c.ides);
        EXPECT_EQ(rt::format_date(sept, c.picture), c.sept);
    }
}

// A picture must match as a whole: a missing "@", a number outside 1 to 18 or a stray letter at
// the end makes it unknown. An unknown picture gives an empty text or no date, not the default
// picture and not an exception.
TEST(DatePictures, UnknownPicturesWriteAndReadNothing) {
    for (const char* picture : {"@D0", "@D19", "@D", "@T6", "D6", "@D6x", "@D6/", "@D123", "6"}) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(rt::format_date(ides_2026, picture), "");
        EXPECT_EQ(rt::parse_date("15/03/2026", picture), rt::no_date);
    }
}

TEST(DatePictures, EveryPictureReadsBackWhatItWrites) {
    const std::vector<std::string> suffixes = {"", ".", "B", ".B"};
    // Two-digit years only read back within 1951..2050; the others over the whole range.
    const Date first_2y = rt::make_date(1, 1, 1951);
    const Date last_2y = rt::make_date(12, 31, 2050);
    for (int n = 1; n <= 18; ++n) {
        // These pictures keep the last two digits of the year. Outside 1951 to 2050 they would
        // read back in another century, so their sweep stays within those hundred years.
        const bool two_digit_year =
            n == 1 || n == 5 || n == 7 || n == 9 || n == 11 || n == 13 || n == 15;
        const bool month_only = n >= 13 && n <= 16;
        const Date from = two_digit_year ? first_2y : day(4);
        const Date to = two_digit_year ? last_2y : last_date;
        // The strides keep both sweeps near three thousand dates for each picture: about 36,500
        // days in steps of 13, or almost three million in steps of 997.
        const int stride = two_digit_year ? 13 : 997;
        for (const auto& suffix : suffixes) {
            const std::string picture = "@D" + std::to_string(n) + suffix;
            for (Date d = from; d <= to; d += stride) {
                const std::string text = rt::format_date(d, picture);
                // A picture without a day reads back as the first of its month: 15 March is day
                // 82257, and 82257 - 15 + 1 is 82243, 1 March.
                const Date expected = month_only ? d - rt::day_of(d) + 1 : d;
                if (rt::parse_date(text, picture) != expected) {
                    FAIL() << picture << " wrote \"" << text << "\" for day " << d;
                }
            }
        }
    }
}

TEST(DatePictures, ReadingIsLenientWhereNotAmbiguous) {
    const Date ides = ides_2026;
    struct Case {
        const char* text;
        const char* picture;
        Date expected;
    };
    // What is accepted beyond the picture's own form: "/", "." or "-" as the separator, two or
    // four digits of year, single-digit days and months, blanks around the text, and month names
    // short or full in either case. Two-digit years turn at 50: "50" is 2050 and "51" is 1951.
    const std::vector<Case> cases = {
        {"5/3/2026", "@D6", rt::make_date(3, 5, 2026)},
        {"15.03.2026", "@D6", ides},
        {"15-03-2026", "@D6", ides},
        {"15/03/2026", "@D6.", ides},
        {"15/03/26", "@D6", ides},
        {"15/03/2026", "@D5", ides},
        {"  20260315  ", "@D12", ides},
        {"3/15/26", "@D1", ides},
        {"15/03/50", "@D5", rt::make_date(3, 15, 2050)},
        {"15/03/51", "@D5", rt::make_date(3, 15, 1951)},
        {"15/03/00", "@D5", rt::make_date(3, 15, 2000)},
        {"mar 15, 2026", "@D3", ides},
        {"MARCH 15,2026", "@D4", ides},
        {"Mar 15 , 2026", "@D3", ides},
        {"15  MARCH 26", "@D7", ides},
        {"15 De Marzo de 2026", "@D18", ides},
        {"15 de mar de 2026", "@D18", ides},
        {"1 de setiembre de 2026", "@D18", rt::make_date(9, 1, 2026)},
        {"3/2026", "@D14", rt::make_date(3, 1, 2026)},
        {"2026-3", "@D16", rt::make_date(3, 1, 2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.picture);
        EXPECT_EQ(rt::parse_date(c.text, c.picture), c.expected);
    }
}

TEST(DatePictures, InvalidTextReadsAsNoDate) {
    struct Case {
        const char* text;
        const char* picture;
    };
    // Rows worth noting: 31/02/2026 is refused although make_date would carry it to 3 March; a
    // year has two or four digits, not three or five; pictures without separators need their exact
    // count of digits; "Marc" is neither the short name nor the full one; and "@D18" takes Spanish
    // names only, so "march" fails.
    const std::vector<Case> cases = {
        {"", "@D6"},
        {"   ", "@D12"},
        {"31/02/2026", "@D6"},  // not carried over when reading
        {"29/02/2025", "@D6"},
        {"29/02/1900", "@D6"},
        {"00/03/2026", "@D6"},
        {"15/00/2026", "@D6"},
        {"15/13/2026", "@D6"},
        {"15/03/1800", "@D6"},
        {"15/03/0000", "@D6"},
        {"15/03/226", "@D6"},
        {"15/03/02026", "@D6"},
        {"115/03/2026", "@D6"},
        {"15/03-2026", "@D6"},  // separators must agree
        {"15 03 2026", "@D6"},
        {"15/03/2026x", "@D6"},
        {"15/03/2026 10:30", "@D6"},
        {"15/03/", "@D6"},
        {"15/03", "@D6"},
        {"-15/03/2026", "@D6"},
        {"2026/13/01", "@D10"},
        {"2026-03-15", "@D12"},
        {"20260230", "@D12"},
        {"2026031", "@D12"},
        {"202603155", "@D12"},
        {"2026031a", "@D12"},
        {"26031", "@D11"},
        {"Foo 15,2026", "@D3"},
        {"Marc 15,2026", "@D3"},
        {"15 Mar2026", "@D8"},
        {"15 de marzo 2026", "@D18"},
        {"15 de march de 2026", "@D18"},
        {"March 15 2026", "@D4"},
        {"13/2026", "@D14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" as " + c.picture);
        EXPECT_EQ(rt::parse_date(c.text, c.picture), rt::no_date);
    }
}

// ---- Time pictures ---------------------------------------------------------------------

TEST(TimePictures, Format) {
    // The three times cover the 12-hour clock: 14:05 becomes 02:05PM, the hour after midnight is
    // written 12 with AM, and the hour after noon 12 with PM. The 45 hundredths must not show in
    // any picture.
    const Time afternoon = rt::make_time(14, 5, 9, 45);
    const Time after_midnight = rt::make_time(0, 7, 0);
    const Time noon = rt::make_time(12, 30, 0);
    struct Case {
        const char* picture;
        const char* afternoon;
        const char* after_midnight;
        const char* noon;
    };
    const std::vector<Case> cases = {
        {"@T1", "14:05", "00:07", "12:30"},
        {"@T2", "1405", "0007", "1230"},
        {"@T3", "02:05PM", "12:07AM", "12:30PM"},
        {"@T4", "14:05:09", "00:07:00", "12:30:00"},
        {"@T5", "140509", "000700", "123000"},
        {"@T6", "02:05:09PM", "12:07:00AM", "12:30:00PM"},
        {"@T7", "14:05", "00:07", "12:30"},
        {"@T8", "14:05:09", "00:07:00", "12:30:00"},
        {"@T4.", "14.05.09", "00.07.00", "12.30.00"},
        {"@T1B", "14:05", "00:07", "12:30"},
        {"@t3", "02:05PM", "12:07AM", "12:30PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(rt::format_time(afternoon, c.picture), c.afternoon);
        EXPECT_EQ(rt::format_time(after_midnight, c.picture), c.after_midnight);
        EXPECT_EQ(rt::format_time(noon, c.picture), c.noon);
    }
    // Hundredths are cut off, not rounded; rounding 23:59:59.99 would run into the next day.
    EXPECT_EQ(rt::format_time(rt::make_time(23, 59, 59, 99), "@T6"), "11:59:59PM");
    EXPECT_EQ(rt::format_time(afternoon, "@T9"), "");
    // Unlike format_date, which treats an empty picture as "@D12", the time writer has no default.
    EXPECT_EQ(rt::format_time(afternoon, ""), "");
}

TEST(TimePictures, EveryPictureReadsBackWhatItWrites) {
    for (int n = 1; n <= 8; ++n) {
        const bool with_seconds = n == 4 || n == 5 || n == 6 || n == 8;
        for (const std::string_view suffix : {"", "."}) {
            const std::string picture = "@T" + std::to_string(n) + std::string(suffix);
            for (long s = 0; s < 24 * 3600; s += with_seconds ? 7 : 60) {
                // The 37 hundredths are there to be lost: the pictures do not write them, so the
                // time read back is expected without them.
                const Time t = rt::make_time(0, 0, s, 37);
                const Time expected = rt::make_time(0, 0, with_seconds ? s : s / 60 * 60);
                const std::string text = rt::format_time(t, picture);
                if (rt::parse_time(text, picture) != expected) {
                    FAIL() << picture << " wrote \"" << text << "\"";
                }
            }
        }
    }
}

TEST(TimePictures, Read) {
    struct Case {
        const char* text;
        const char* picture;
        Time expected;
    };
    const Time half_past_ten = rt::make_time(10, 30, 0);
    // The hour may have one digit but the minutes need two, so "9:05" reads and "1:5" does not.
    // With AM or PM the hour runs from 1 to 12, which refuses "13:00PM" and "00:30AM". A row
    // ending in {} expects no time.
    const std::vector<Case> cases = {
        {"10:30", "@T1", half_past_ten},
        {" 9:05 ", "@T1", rt::make_time(9, 5, 0)},
        {"10.30", "@T1", half_past_ten},
        {"1030", "@T2", half_past_ten},
        {"10:30am", "@T3", half_past_ten},
        {"10:30 PM", "@T3", rt::make_time(22, 30, 0)},
        {"12:00AM", "@T3", rt::make_time(0, 0, 0)},
        {"12:00PM", "@T3", rt::make_time(12, 0, 0)},
        {"00:00", "@T1", clock(1)},
        {"23:59:59", "@T4", rt::make_time(23, 59, 59)},
        // Invalid.
        {"", "@T1", {}},
        {"24:00", "@T1", {}},
        {"12:60", "@T1", {}},
        {"1:5", "@T1", {}},
        {"10:30:00", "@T1", {}},
        {"1030", "@T1", {}},
        {"10:30", "@T2", {}},
        {"103", "@T2", {}},
        {"10305", "@T2", {}},
        {"13:00PM", "@T3", {}},
        {"00:30AM", "@T3", {}},
        {"10:30", "@T3", {}},
        {"10:30XM", "@T3", {}},
        {"10:30:60", "@T4", {}},
        {"10:30", "@T4", {}},
        {"10:30", "@T0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" as " + c.picture);
        EXPECT_EQ(rt::parse_time(c.text, c.picture), c.expected);
    }
}

// ---- Database texts --------------------------------------------------------------------

TEST(SqlText, DatesAndTimes) {
    const Date ides = ides_2026;
    struct Case {
        const char* text;
        Date date;
        Time time;
    };
    // Eight digits are a calendar date and a shorter run of digits is a day number, so "20260315"
    // and "82257" mean the same day. A fraction of a second is cut to hundredths: .5 is 50, and
    // .999 is 99 without rounding into the next day. A time may stand alone, but a fault in either
    // half of a combined text voids both halves.
    const std::vector<Case> cases = {
        {"20260315", ides, {}},
        {"18010101", day(4), {}},
        {"99991231", last_date, {}},
        {"2026-03-15", ides, {}},
        {"2026/03/15", ides, {}},
        {"2026-3-5", rt::make_date(3, 5, 2026), {}},
        {"  2026-03-15  ", ides, {}},
        {"2026-03-15 10:30:00", ides, rt::make_time(10, 30, 0)},
        {"2026-03-15 10:30", ides, rt::make_time(10, 30, 0)},
        {"2026-03-15T10:30:00", ides, rt::make_time(10, 30, 0)},
        {"20260315 10:30:00.12", ides, rt::make_time(10, 30, 0, 12)},
        {"2026-03-15T14:35:59.120", ides, rt::make_time(14, 35, 59, 12)},
        {"2026-03-15 14:35:59.5", ides, rt::make_time(14, 35, 59, 50)},
        {"2026-03-15 23:59:59.999", ides, rt::make_time(23, 59, 59, 99)},
        {"2026-03-15 00:00:00", ides, clock(1)},  // midnight is a time, unlike no time
        {"10:30:00", {}, rt::make_time(10, 30, 0)},
        // Day numbers.
        {"82257", ides, {}},
        {"4", day(4), {}},
        {"0", {}, {}},
        {"2994626", last_date, {}},
        {"2994627", {}, {}},
        {"9999999", {}, {}},
        // Invalid.
        {"", {}, {}},
        {"abc", {}, {}},
        {"-5", {}, {}},
        {"+5", {}, {}},
        {"82257.0", {}, {}},
        {"2026-02-30", {}, {}},
        {"2026-13-01", {}, {}},
        {"20261301", {}, {}},
        {"20260229", {}, {}},
        {"00000000", {}, {}},
        {"18001231", {}, {}},
        {"202603150", {}, {}},
        {"2026-03/15", {}, {}},
        {"2026-03-15-", {}, {}},
        {"2026-03-15T", {}, {}},
        {"2026-03-15X10:30", {}, {}},
        {"2026-03-15 25:00:00", {}, {}},
        {"2026-03-15 10:60:00", {}, {}},
        {"2026-03-15 10:30:00x", {}, {}},
        {"2026-03-15 10:30:00.", {}, {}},
        {"0000-00-00 00:00:00", {}, {}},
        {"1800-12-31", {}, {}},
        {"15/03/2026", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Both readers get each text, so the date reader has to refuse "2026-03-15 25:00:00" for
        // its hour even though the date in it is good.
        EXPECT_EQ(rt::date_from_sql_text(c.text), c.date);
        EXPECT_EQ(rt::time_from_sql_text(c.text), c.time);
    }
}

// ---- Number pictures -------------------------------------------------------------------

TEST(NumberPictures, Format) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* picture;
        const char* expected;
    };
    // The width counts sign, commas and decimals. A leading 0 fills with zeros and "_" with
    // blanks, both without commas; a final "b" leaves zero blank. 1234567 needs 9 places with
    // commas, so "@N8" drops them, and "@N7" fits the digits exactly; a number that still does not
    // fit becomes a row of "#". The "b" looks at the rounded value: 0.004 at two decimals is
    // blank, 0.005 shows as 0.01.
    const std::vector<Case> cases = {
        {5, "@N02", "05"},
        {1234.5, "@N10.2", "  1,234.50"},
        {0, "@N13b", "             "},
        {2026, "@N4", "2026"},
        {-5, "@N-10.2", "     -5.00"},
        {-5, "@N10.2", "     -5.00"},
        {12.5, "@N08.2", "00012.50"},
        {-12.5, "@N08.2", "-0012.50"},
        {-5, "@N03", "-05"},
        {-5, "@N-03", "-05"},
        // Blank fill: leading blanks, no grouping.
        {2026, "@N_4", "2026"},
        {9, "@N_2", " 9"},
        {1234567, "@N_10", "   1234567"},
        {-12.5, "@N-_8.2", "  -12.50"},
        {12345, "@N_4", "####"},
        {1234567, "@N08", "01234567"},
        {0, "@N5", "    0"},
        {0, "@N5.2", " 0.00"},
        {0.5, "@N6.2", "  0.50"},
        {1234567.891, "@N14.2", "  1,234,567.89"},
        {-1234567.891, "@N14.2", " -1,234,567.89"},
        {123, "@N5", "  123"},
        {1000, "@N6", " 1,000"},
        {999999, "@N7", "999,999"},
        {1234567, "@N9", "1,234,567"},
        {1234567, "@N8", " 1234567"},  // no room for the commas
        {1234567, "@N7", "1234567"},
        {-1234567, "@N9", " -1234567"},
        {12345678, "@N7", "#######"},
        {-5, "@N1", "#"},
        {-5, "@N01", "#"},
        {123, "@N05.2", "#####"},
        {1e20, "@N30.2", "100,000,000,000,000,000,000.00"},
        // Rounding to the decimals shown, in decimal, halves away from zero.
        {10.005, "@N6.2", " 10.01"},
        {0.875, "@N4.2", "0.88"},
        {1.005, "@N4.2", "1.01"},
        {2.5, "@N1", "3"},
        {-2.5, "@N2", "-3"},
        {0.5, "@N3", "  1"},
        {-0.5, "@N3", " -1"},
        {999.995, "@N8.2", "1,000.00"},
        {999.995, "@N7.2", "1000.00"},
        {-0.004, "@N6.2", "  0.00"},  // never "-0.00"
        {-0.0, "@N3", "  0"},
        {-0.004, "@N6.2b", "      "},
        {0.004, "@N06.2b", "      "},
        {0.005, "@N6.2b", "  0.01"},
        {5, "@N10.2b", "      5.00"},
        {0.1, "@N20.15", "   0.100000000000000"},
        // Whole numbers, below 10^15 and above, with decimals.
        {3, "@N20.15", "   3.000000000000000"},
        {999999999999999, "@N_19.2", " 999999999999999.00"},
        {-999999999999999, "@N-_21.4", "-999999999999999.0000"},
        {1e15, "@N_19.2", "1000000000000000.00"},
        {12.7, "@N2.", "13"},
        {5, "@n3", "  5"},
        {5, " @N3 ", "  5"},
        {nan, "@N5", "#####"},
        {inf, "@N3", "###"},
        {-inf, "@N03", "###"},
    };
    for (const auto& c : cases) {
        // The value in this trace is only a label; to_string gives six decimals, so it may look
        // different from the number being tested.
        SCOPED_TRACE(std::string(c.picture) + " of " + std::to_string(c.value));
        EXPECT_EQ(rt::format_number(c.value, c.picture), c.expected);
    }
}

TEST(NumberPictures, UnknownPicturesWriteNothing) {
    for (const char* picture :
         {"",         "@N",      "@N0",      "@N00",    "@N-",   "@Nx",    "@N10.2x",
          "@N10.2bb", "@N10..2", "@N10.123", "@N10.16", "@N256", "@N1000", "@D10",
          "N10",      "@N 10",   "@N+10",    "@N_",     "@N0_4", "@N_-4"}) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(rt::format_number(12.5, picture), "");
    }
    // 255 is the widest picture accepted, one below the "@N256" refused above; in the same way 15
    // decimals are accepted and 16 are not.
    EXPECT_EQ(rt::format_number(1, "@N255").size(), 255u);
}

}  // namespace

TEST(NumberPictures, PolicyPicturesHaveNoMarkerNoGroupingAndTheSignOnlyWhenAsked) {
    struct Case {
        double v;
        const char* picture;
        const char* expected;
    } cases[] = {
        {1234.5, "N-017.4", "000000001234.5000"},
        {-1234.5, "N-017.4", "-00000001234.5000"},
        {-7, "N05", "00007"},
        {-7, "n_5", "    7"},
        {1234567, "N_12", "     1234567"},
        {1234567, "@N12", "     1234567"},
        {-15.5, "N-_8.0", "     -16"},
        {-15.5, "N_20.2", "               15.50"},
        {5, "@N03", "005"},
        {1.005, "N05.2", "01.01"},
        {123456, "n_3", "###"},
        {900123456, "P<###.###.###P", " 900.123.456"},
        {90012345, "@P<##.###.###P", " 90.012.345"},
        {0, "N-017.4", "000000000000.0000"},
    };
    // The policy form keeps the width but drops a minus sign the picture does not ask for: -7 with
    // "N05" is "00007", while "N-017.4" gives the sign one of its 17 places. Commas are not added
    // even when the picture has its "@", as "@N12" shows. In the "P" pictures the points come from
    // the picture itself and "<" holds a place that is blank here.
    for (const Case& c : cases) {
        EXPECT_EQ(rt::format_number(c.v, c.picture, rt::PictureForm::Policy), c.expected)
            << c.picture << " " << c.v;
    }
    // The runtime's own pictures keep their marker, grouping and sign.
    EXPECT_EQ(rt::format_number(1234567, "@N12"), "   1,234,567");
    // The same number in the same width differs by form: "-0007" here, "00007" with the policy
    // form. Passing the wrong form would lose the sign without any error.
    EXPECT_EQ(rt::format_number(-7, "@N05"), "-0007");
    EXPECT_EQ(rt::format_number(7, "N05"), "");
}

TEST(PeriodWords, AMonthAndAPeriodAsTheOfficeSaysThem) {
    struct Case {
        const char *year, *month, *period, *words;
    };
    // The arguments are texts, with or without a leading zero or blanks around them. Periods 1 and
    // 2 are worded as halves of the month; another number is written plainly after "periodo".
    const Case cases[] = {
        {"2027", "01", "1", "enero de 2027, 1.ª quincena"},
        {"2026", "12", "2", "diciembre de 2026, 2.ª quincena"},
        {"2027", "2", " 1 ", "febrero de 2027, 1.ª quincena"},
        {"2027", "09", "3", "septiembre de 2027, periodo 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::period_words(c.year, c.month, c.period), c.words);
    EXPECT_EQ(rt::month_words("2027", "01"), "enero de 2027");
    // A month the calendar does not have is written as given, never as another month.
    EXPECT_EQ(rt::month_words("2027", "13"), "13/2027");
    // An empty month takes the same path as month 13: the text is joined to the year as it stands,
    // which leaves the bare slash.
    EXPECT_EQ(rt::month_words("2027", ""), "/2027");
    // A month as the tables keep it: in words when it is one, as it is otherwise.
    EXPECT_EQ(rt::kept_month_words("202612"), "diciembre de 2026");
    // Blanks around the six digits are dropped before the year and month are split: "202701" is
    // 2027 and 01.
    EXPECT_EQ(rt::kept_month_words(" 202701 "), "enero de 2027");
    // Texts that are not six digits come back unchanged, the empty one included. "ABCDEF" has the
    // right length, so the characters must be checked as well as their count.
    for (const char* other : {"", "2026", "2026-12", "20261", "ABCDEF"})
        EXPECT_EQ(rt::kept_month_words(other), other) << other;
}
