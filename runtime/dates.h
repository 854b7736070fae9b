// The runtime's day and time numbers and their pictures.
//
// A date is the number of days since 28 December 1800, a Sunday: date % 7 == 0 is a
// Sunday, 4 is 1 January 1801, and 0 is "no date". A time is hundredths of a second since
// midnight plus 1 (1 is midnight, 8640000 is 23:59:59.99), and 0 is "no time".
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace rt {

// A date of the runtime: a type of its own, so that no integer becomes a date and no date
// an integer without saying so. It holds the day number (days since 28 December 1800, a
// Sunday); the default value is "no date". Arithmetic is what a payroll needs: a date plus
// or minus a number of days, the days between two dates, and comparisons; the weekday is
// weekday_of(d). The arithmetic is plain day-number arithmetic, as the runtime's: adding
// days to no date gives a day number near 1800, so callers test for no date first.
class Date {
  public:
    constexpr Date() = default;  // no date
    // The date of a day number, and the day number of a date: the only ways across.
    static constexpr Date from_day_number(std::int32_t n) {
        Date d;
        d.n_ = n;
        return d;
    }
    constexpr std::int32_t day_number() const { return n_; }
    // True for a date, false for no date.
    constexpr explicit operator bool() const { return n_ != 0; }

    template <std::integral I>
    constexpr Date& operator+=(I days) {
        n_ = static_cast<std::int32_t>(n_ + static_cast<long long>(days));
        return *this;
    }
    template <std::integral I>
    constexpr Date& operator-=(I days) {
        n_ = static_cast<std::int32_t>(n_ - static_cast<long long>(days));
        return *this;
    }
    constexpr Date& operator++() { return *this += 1; }
    constexpr Date& operator--() { return *this -= 1; }
    constexpr Date operator++(int) {
        Date old = *this;
        ++*this;
        return old;
    }
    constexpr Date operator--(int) {
        Date old = *this;
        --*this;
        return old;
    }
    template <std::integral I>
    friend constexpr Date operator+(Date d, I days) {
        return d += days;
    }
    template <std::integral I>
    friend constexpr Date operator+(I days, Date d) {
        return d += days;
    }
    template <std::integral I>
    friend constexpr Date operator-(Date d, I days) {
        return d -= days;
    }
    // Days from b to a (negative when a is earlier).
    friend constexpr std::int32_t operator-(Date a, Date b) { return a.n_ - b.n_; }
    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date, Date) = default;

  private:
    std::int32_t n_ = 0;
};
inline constexpr Date no_date{};

// A time of the runtime, a type of its own for the same reason: hundredths of a second
// since midnight plus 1 (1 is midnight, 8640000 is 23:59:59.99); the default is "no time".
// A time plus or minus hundredths of a second, and the hundredths between two times.
class Time {
  public:
    constexpr Time() = default;  // no time
    static constexpr Time from_clock_number(std::int32_t n) {
        Time t;
        t.n_ = n;
        return t;
    }
    constexpr std::int32_t clock_number() const { return n_; }
    constexpr explicit operator bool() const { return n_ != 0; }

    template <std::integral I>
    constexpr Time& operator+=(I hundredths) {
        n_ = static_cast<std::int32_t>(n_ + static_cast<long long>(hundredths));
        return *this;
    }
    template <std::integral I>
    constexpr Time& operator-=(I hundredths) {
        n_ = static_cast<std::int32_t>(n_ - static_cast<long long>(hundredths));
        return *this;
    }
    template <std::integral I>
    friend constexpr Time operator+(Time t, I hundredths) {
        return t += hundredths;
    }
    template <std::integral I>
    friend constexpr Time operator-(Time t, I hundredths) {
        return t -= hundredths;
    }
    // Hundredths of a second from b to a.
    friend constexpr std::int32_t operator-(Time a, Time b) { return a.n_ - b.n_; }
    friend constexpr bool operator==(Time, Time) = default;
    friend constexpr auto operator<=>(Time, Time) = default;

  private:
    std::int32_t n_ = 0;
};
inline constexpr Time no_time{};

// For messages and test reports: a date in its stored form "yyyymmdd" with its day number,
// a time as "hh:mm:ss.hh"; "no date" and "no time" for none.
std::ostream& operator<<(std::ostream& os, Date d);
std::ostream& operator<<(std::ostream& os, Time t);

// The date of a month, day and year. Months and days outside their range carry over,
// negative ones too: month 13 of 2025 is January 2026, day 0 is the last day of the month
// before, day 32 of January is 1 February, month 0 is December of the year before. A
// result (after carrying) before 1801 or after 9999 gives 0.
Date make_date(long month, long day, long year);
// Parts of a date; a value that is not a date of 28 Dec 1800 .. 31 Dec 9999 gives 0.
long day_of(Date d);           // 1..31; 0 for no date
long month_of(Date d);         // 1..12; 0 for no date
long year_of(Date d);          // e.g. 2026; 0 for no date
long weekday_of(Date d);       // 0 Sunday .. 6 Saturday (d % 7); 0 for no date
bool is_leap_year(long year);  // Gregorian: 1900 is not, 2000 is
// Months outside 1..12 carry over as in make_date (month 14 of 2023 is February 2024).
long days_in_month(long month, long year);
Date today();  // local time, unless the host set the day the process runs as
// Makes today() answer `d` for the rest of the process (a run dated by the office); no
// date goes back to the clock.
void set_today(Date d);
Time clock_now();  // local time, to the hundredth
// Parts outside their range carry over (minute 75 is 1:15); a total outside the day
// (negative, or 24:00:00 and after) gives 0.
Time make_time(long hours, long minutes, long seconds, long hundredths = 0);
long hours_of(Time t);  // 0 for no time as for midnight
long minutes_of(Time t);
long seconds_of(Time t);

// Date pictures "@D1" .. "@D18", optionally followed by "." and/or "B" ("@D6.", "@D12B").
// "." writes "." instead of "/" ("@D6." gives 15.03.2026); "B" asks for no date to be
// blank, which it always is. An empty picture is the default, @D12.
//   @D1 mm/dd/yy  @D2 mm/dd/yyyy  @D3 mmm dd,yyyy  @D4 mmmmmmmmm dd, yyyy
//   @D5 dd/mm/yy  @D6 dd/mm/yyyy  @D7 dd mmm yy    @D8 dd mmm yyyy
//   @D9 yy/mm/dd  @D10 yyyy/mm/dd @D11 yymmdd      @D12 yyyymmdd
//   @D13 mm/yy    @D14 mm/yyyy    @D15 yy/mm       @D16 yyyy/mm
//   @D17 dd/mm/yyyy (the short form of this system's locale) @D18 d de mmmm de yyyy
// Days, months and years are zero-padded, except the day of @D18. Month names are English
// in @D3 ("Mar"), @D4 ("March"), @D7, @D8, and Spanish in lower case in @D18 ("marzo").
// format_date of no date, or with an unknown picture, is blank.
std::string format_date(Date d, std::string_view picture);
// Reads a text written in the picture; 0 when it is not a valid date (31/02 is not
// carried over). Blanks around the text are ignored. Reading is lenient where nothing is
// ambiguous: month names in any case, full or in three letters; in the pictures with
// separators, days and months of one digit, any of "/", "." or "-" as the separator (the
// same one throughout), and years of two or four digits. Two-digit years read back as
// 1951..2050. Pictures @D13..@D16 read as the first day of the month.
Date parse_date(std::string_view text, std::string_view picture);

// Time pictures "@T1" .. "@T8": @T1 hh:mm, @T2 hhmm, @T3 hh:mmXM, @T4 hh:mm:ss,
// @T5 hhmmss, @T6 hh:mm:ssXM, @T7 and @T8 as @T1 and @T4 (locale forms). XM is AM or PM,
// with hours 12, 01 .. 11 ("12:05AM" is five past midnight). A trailing "." writes "."
// instead of ":" and "B" is accepted as for dates. No time formats as blank. Reading
// ignores surrounding blanks, takes ":" or "." as the separator, hours of one digit where
// there is a separator, and "am"/"pm" in any case, with or without a blank before it.
std::string format_time(Time t, std::string_view picture);
Time parse_time(std::string_view text, std::string_view picture);

// A date written by the database in any of the forms it may hand back ("20260315",
// "2026-03-15", "2026/03/15", optionally followed by " " or "T" and a time such as
// "10:30:00" or "10:30:00.12"), or a day number (a pure integer of fewer than 8 digits);
// 0 otherwise, including a date followed by an invalid time.
Date date_from_sql_text(std::string_view text);
// Time part of a database date-time text ("... 14:35:59", "...T14:35:59.120"), or a time
// alone ("14:35"); fractions of a second are cut to hundredths. 0 if none.
Time time_from_sql_text(std::string_view text);

// Number pictures "@N[-][0|_]w[.d][b]": w is the total width (1..255), d the decimals
// (0..15); "0" after "@N" (or after the "-") fills the width with leading zeros, after
// the sign, and writes no grouping; "_" there fills it with leading blanks and writes no
// grouping either ("@N_4" of 2026 is "2026", "@N_2" of 9 is " 9"); otherwise thousands
// are grouped with ",", and the text is right-justified in w. When the grouped text does
// not fit in w it is written without the commas ("@N4" of 2026 is "2026"); a value that
// still needs more than w characters is shown as w "#", as are NaN and infinities. "b"
// shows a value that rounds to zero as blank. A negative value is written with a leading
// "-" (even without the "-" of the picture, which changes nothing). The value is rounded
// to d decimals, halves away from zero, as round_to does. An unknown picture gives "".
// "$" after "@N" writes a dollar sign before the digits ("@N$15", "@N$-15", "@N$15.2":
// "$1,234,570.00"). A pattern picture "@P...P" writes the whole part's digits into a mask: "#" a
// digit, "<" a digit or a blank for a leading zero, any other character itself ("@P#.###.###P" of
// 1234567 is "1.234.567").
std::string format_number(double v, std::string_view picture);
// The pictures of the export policies' fields differ in three ways, which Policy asks for:
// the "@" may be left out ("N-017.4", "N_20.2", "P<###.###P"), no picture groups
// thousands, and a picture without "-" writes the absolute value of a negative number.
enum class PictureForm { Runtime, Policy };
std::string format_number(double v, std::string_view picture, PictureForm form);
// The digits of a text (any other character left out) written into a pattern picture.
std::string format_pattern(std::string_view digits, std::string_view picture);

}  // namespace rt
