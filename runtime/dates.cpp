#include "runtime/dates.h"

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/numbers.h"

namespace rt {

namespace {

using i128 = __int128;

// ---- Calendar arithmetic ---------------------------------------------------------------
// Days from 1 January 1970 to a date of the proleptic Gregorian calendar. The year is
// wide so that make_date can carry any long month or day without overflowing; a year
// well inside the range of a long long gives the same days in that type.
template <class Int>
constexpr Int days_from_civil(Int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const Int era = (year >= 0 ? year : year - 399) / 400;
    const Int year_of_era = year - era * 400;
    const int march_month = (month + 9) % 12;  // March is 0, so the leap day comes last
    const Int day_of_year = (153 * march_month + 2) / 5 + day - 1;
    const Int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

struct Civil {
    long year = 0;
    int month = 0;
    int day = 0;
};

constexpr Civil civil_from_days(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long day_of_era = z - era * 146097;
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long march_month = (5 * day_of_year + 2) / 153;
    Civil c;
    c.day = static_cast<int>(day_of_year - (153 * march_month + 2) / 5 + 1);
    c.month = static_cast<int>(march_month < 10 ? march_month + 3 : march_month - 9);
    c.year = static_cast<long>(year_of_era + era * 400 + (c.month <= 2 ? 1 : 0));
    return c;
}

constexpr i128 epoch_from_1970 = days_from_civil<i128>(1800, 12, 28);
// Day numbers of the first date make_date gives and of the last date there is.
constexpr std::int32_t first_made_date =
    static_cast<std::int32_t>(days_from_civil<i128>(1801, 1, 1) - epoch_from_1970);
constexpr std::int32_t last_date =
    static_cast<std::int32_t>(days_from_civil<i128>(9999, 12, 31) - epoch_from_1970);
static_assert(first_made_date == 4);

constexpr std::int32_t last_time = 24 * 60 * 60 * 100;  // hundredths in a day; 23:59:59.99

bool valid_date(Date d) {
    return d.day_number() > 0 && d.day_number() <= last_date;
}
bool valid_time(Time t) {
    return t.clock_number() > 0 && t.clock_number() <= last_time;
}

Civil civil_of(Date d) {
    return civil_from_days(static_cast<long long>(d.day_number() + epoch_from_1970));
}

i128 floor_div(i128 a, i128 b) {
    i128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

template <class Int>
bool leap(Int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

template <class Int>
int month_length(int month, Int year) {
    static constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : lengths[static_cast<std::size_t>(month - 1)];
}

// A month of its year (1 to 12) in a year and with a day far from the ends of a long
// long: the days need no carry and no wide arithmetic.
bool plain_month(long month, long year, long day) {
    constexpr long kFar = 1000000000L;
    return month >= 1 && month <= 12 && year >= 0 && year <= kFar && day >= -kFar && day <= kFar;
}

// Month 13 of a year is January of the next, month 0 December of the one before.
void carry_month(long month, long year, i128& out_year, int& out_month) {
    const i128 months = static_cast<i128>(year) * 12 + (static_cast<i128>(month) - 1);
    out_year = floor_div(months, 12);
    out_month = static_cast<int>(months - out_year * 12) + 1;
}

// ---- Small text helpers ----------------------------------------------------------------
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

void append_two_digits(std::string& out, long n) {
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

void append_four_digits(std::string& out, long n) {
    append_two_digits(out, n / 100);
    append_two_digits(out, n % 100);
}

// A run of digits starting at `pos`. A fixed-width field takes exactly `min_len` digits
// even when more follow (the next field of "yyyymmdd" starts there); otherwise the whole
// run is taken and its length must be one of the lengths allowed.
bool read_digits(std::string_view s, std::size_t& pos, std::size_t min_len, std::size_t max_len,
                 bool fixed, long& value) {
    std::size_t end = pos;
    while (end < s.size() && is_digit(s[end]) && (!fixed || end - pos < min_len)) ++end;
    const std::size_t len = end - pos;
    if (len < min_len || len > max_len) return false;
    value = 0;
    for (std::size_t i = pos; i < end; ++i) value = value * 10 + (s[i] - '0');
    pos = end;
    return true;
}

std::string_view read_word(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && is_alpha(s[pos])) ++pos;
    return s.substr(start, pos - start);
}

std::size_t skip_blanks(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    return pos - start;
}

// ---- Month names -----------------------------------------------------------------------
constexpr std::array<std::string_view, 12> english_months{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> spanish_months{
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

// The month of a full name or its first three letters, in any case; 0 when none.
long month_of_name(std::string_view word, const std::array<std::string_view, 12>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (equal_ignoring_case(word, names[i]) ||
            equal_ignoring_case(word, names[i].substr(0, 3))) {
            return static_cast<long>(i) + 1;
        }
    }
    return 0;
}

long month_of_spanish_name(std::string_view word) {
    // The short spelling of September is common in writing here.
    if (equal_ignoring_case(word, "setiembre")) return 9;
    return month_of_name(word, spanish_months);
}

// ---- Date pictures ---------------------------------------------------------------------
// Each picture as a template: D day (2 digits), J day (unpadded), M month (2 digits),
// N English month abbreviation, F English month name, S Spanish month name, y year of two
// digits, Y year of four; "/" is the separator, anything else is written as it stands.
// clang-format off
constexpr std::array<std::string_view, 19> date_templates{
    "",
    "M/D/y",   "M/D/Y",  "N D,Y", "F D, Y",  // @D1 .. @D4
    "D/M/y",   "D/M/Y",  "D N y", "D N Y",   // @D5 .. @D8
    "y/M/D",   "Y/M/D",  "yMD",   "YMD",     // @D9 .. @D12
    "M/y",     "M/Y",    "y/M",   "Y/M",     // @D13 .. @D16
    "D/M/Y",   "J de S de Y",                // @D17, @D18
};
// clang-format on

constexpr int default_date_picture = 12;

struct Picture {
    int number = 0;
    char separator = 0;  // 0: the picture's own
};

// "@D6", "@D6.", "@D12B", "@T4." ...; an empty picture is the system default for dates.
std::optional<Picture> parse_picture(std::string_view picture, char letter, int count) {
    picture = trim_blanks(picture);
    if (picture.empty() && letter == 'd') return Picture{default_date_picture, 0};
    if (picture.size() < 3 || picture[0] != '@' || lower_ascii(picture[1]) != letter) {
        return std::nullopt;
    }
    std::size_t pos = 2;
    long number = 0;
    if (!read_digits(picture, pos, 1, 2, false, number) || number < 1 || number > count) {
        return std::nullopt;
    }
    Picture p{static_cast<int>(number), 0};
    for (; pos < picture.size(); ++pos) {
        const char c = picture[pos];
        if (c == '.') {
            p.separator = '.';
        } else if (lower_ascii(c) != 'b') {
            // "B" only asks for no date to be blank, which is how it is always shown.
            return std::nullopt;
        }
    }
    return p;
}

long two_digit_year(long yy) {
    return yy <= 50 ? 2000 + yy : 1900 + yy;
}

bool separator_char(char c) {
    return c == '/' || c == '.' || c == '-';
}

// ---- Time pictures ---------------------------------------------------------------------
// H hours, M minutes, S seconds (2 digits each), X "AM" or "PM" with hours 1..12; ":" is
// the separator.
// clang-format off
constexpr std::array<std::string_view, 9> time_templates{
    "",
    "H:M", "HM",  "H:MX",   "H:M:S",  // @T1 .. @T4
    "HMS", "H:M:SX", "H:M", "H:M:S",  // @T5 .. @T8
};
// clang-format on

// ---- Database texts --------------------------------------------------------------------
struct Stamp {
    Date date;
    Time time;
};

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff" (any number of fraction digits, cut to hundredths).
std::optional<Time> parse_sql_time(std::string_view s) {
    std::size_t pos = 0;
    long h = 0, m = 0, sec = 0, hundredths = 0;
    if (!read_digits(s, pos, 1, 2, false, h) || pos >= s.size() || s[pos++] != ':') {
        return std::nullopt;
    }
    if (!read_digits(s, pos, 2, 2, false, m)) return std::nullopt;
    if (pos < s.size()) {
        if (s[pos++] != ':' || !read_digits(s, pos, 2, 2, false, sec)) return std::nullopt;
        if (pos < s.size()) {
            if (s[pos++] != '.' || pos >= s.size()) return std::nullopt;
            // Cut, not rounded: 23:59:59.999 must stay in its day.
            for (int place = 0; place < 2; ++place) {
                const bool digit = pos < s.size() && is_digit(s[pos]);
                hundredths = hundredths * 10 + (digit ? s[pos++] - '0' : 0);
            }
            while (pos < s.size() && is_digit(s[pos])) ++pos;
            if (pos != s.size()) return std::nullopt;
        }
    }
    if (h > 23 || m > 59 || sec > 59) return std::nullopt;
    return make_time(h, m, sec, hundredths);
}

std::optional<Date> checked_date(long year, long month, long day) {
    // A month of 1 to 12 is its own year's: its length needs no carry.
    if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > month_length(static_cast<int>(month), year)) {
        return std::nullopt;
    }
    return make_date(month, day, year);
}

std::optional<Stamp> parse_sql_stamp(std::string_view text) {
    const std::string_view s = trim_blanks(text);
    std::size_t digits = 0;
    while (digits < s.size() && is_digit(s[digits])) ++digits;
    if (digits == 0) return std::nullopt;

    if (digits == s.size() && digits < 8) {  // a day number
        long n = 0;
        std::size_t pos = 0;
        read_digits(s, pos, 1, 7, false, n);
        if (n > last_date) return std::nullopt;
        return Stamp{Date::from_day_number(static_cast<std::int32_t>(n)), no_time};
    }
    if (digits < s.size() && s[digits] == ':') {  // a time alone
        const auto t = parse_sql_time(s);
        if (!t) return std::nullopt;
        return Stamp{no_date, *t};
    }

    long year = 0, month = 0, day = 0;
    std::size_t pos = 0;
    if (digits == 8) {
        // yyyymmdd: the eight digits read in place, as the fixed-width reads take them.
        const auto digit = [&](std::size_t i) { return static_cast<long>(s[i] - '0'); };
        year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
        month = digit(4) * 10 + digit(5);
        day = digit(6) * 10 + digit(7);
        pos = 8;
    } else if (digits == 4 && (s[4] == '-' || s[4] == '/')) {
        const char sep = s[4];
        read_digits(s, pos, 4, 4, true, year);
        ++pos;
        if (!read_digits(s, pos, 1, 2, false, month) || pos >= s.size() || s[pos++] != sep ||
            !read_digits(s, pos, 1, 2, false, day)) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    const auto date = checked_date(year, month, day);
    if (!date) return std::nullopt;
    if (pos == s.size()) return Stamp{*date, no_time};
    if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
    ++pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    const auto time = parse_sql_time(s.substr(pos));
    if (!time) return std::nullopt;
    return Stamp{*date, *time};
}

// ---- Number pictures -------------------------------------------------------------------
struct NumberPicture {
    int width = 0;
    int decimals = 0;
    bool zero_fill = false;
    bool blank_fill = false;  // leading blanks and no grouping
    bool blank_zero = false;
    bool dollar = false;  // "$" before the number
    bool minus = false;   // "-": the sign of a negative value is shown
};

constexpr long max_number_width = 255;
constexpr long max_number_decimals = 15;

std::optional<NumberPicture> parse_number_picture(std::string_view picture) {
    picture = trim_blanks(picture);
    if (picture.size() < 3 || picture[0] != '@' || lower_ascii(picture[1]) != 'n') {
        return std::nullopt;
    }
    NumberPicture p;
    std::size_t pos = 2;
    if (pos < picture.size() && picture[pos] == '$') {
        p.dollar = true;
        ++pos;
    }
    // A "-" asks for the sign, which a negative value always gets.
    if (pos < picture.size() && picture[pos] == '-') {
        p.minus = true;
        ++pos;
    }
    if (pos < picture.size() && picture[pos] == '0') {
        p.zero_fill = true;
        ++pos;
    } else if (pos < picture.size() && picture[pos] == '_') {
        p.blank_fill = true;
        ++pos;
    }
    long width = 0;
    if (!read_digits(picture, pos, 1, 3, false, width) || width < 1 || width > max_number_width) {
        return std::nullopt;
    }
    p.width = static_cast<int>(width);
    if (pos < picture.size() && picture[pos] == '.') {
        ++pos;
        long decimals = 0;
        if (pos < picture.size() && is_digit(picture[pos])) {
            if (!read_digits(picture, pos, 1, 2, false, decimals) ||
                decimals > max_number_decimals) {
                return std::nullopt;
            }
        }
        p.decimals = static_cast<int>(decimals);
    }
    if (pos < picture.size() && lower_ascii(picture[pos]) == 'b') {
        p.blank_zero = true;
        ++pos;
    }
    if (pos != picture.size()) return std::nullopt;
    return p;
}

std::string group_thousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

// ---- Dates -----------------------------------------------------------------------------
Date make_date(long month, long day, long year) {
    if (plain_month(month, year, day)) {
        const long long d = days_from_civil<long long>(year, static_cast<int>(month), 1) +
                            (static_cast<long long>(day) - 1) -
                            static_cast<long long>(epoch_from_1970);
        if (d < first_made_date || d > last_date) return no_date;
        return Date::from_day_number(static_cast<std::int32_t>(d));
    }
    i128 y = 0;
    int m = 0;
    carry_month(month, year, y, m);
    const i128 d = days_from_civil(y, m, 1) + (static_cast<i128>(day) - 1) - epoch_from_1970;
    if (d < first_made_date || d > last_date) return no_date;
    return Date::from_day_number(static_cast<std::int32_t>(d));
}

long day_of(Date d) {
    return valid_date(d) ? civil_of(d).day : 0;
}
long month_of(Date d) {
    return valid_date(d) ? civil_of(d).month : 0;
}
long year_of(Date d) {
    return valid_date(d) ? civil_of(d).year : 0;
}
long weekday_of(Date d) {
    return valid_date(d) ? d.day_number() % 7 : 0;
}

bool is_leap_year(long year) {
    return leap(year);
}

long days_in_month(long month, long year) {
    i128 y = 0;
    int m = 0;
    carry_month(month, year, y, m);
    return month_length(m, y);
}

namespace {
std::atomic<std::int32_t> set_day{0};
}  // namespace

void set_today(Date d) {
    set_day.store(d.day_number());
}

Date today() {
    if (const std::int32_t d = set_day.load()) return Date::from_day_number(d);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return no_date;
    return make_date(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900L);
}

Time clock_now() {
    const auto now = std::chrono::system_clock::now();
    const auto since_epoch = now.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds).count() / 10;
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    // The local reading of the last second asked for is kept: a run asks for the time many
    // times a second, and each local reading takes the zone's lock and tables.
    thread_local std::time_t kept_second = -1;
    thread_local Time kept_time = no_time;
    if (whole != kept_second) {
        std::tm local{};
        if (localtime_r(&whole, &local) == nullptr) return no_time;
        // A leap second is shown as the last second of its minute.
        const long sec = local.tm_sec > 59 ? 59 : local.tm_sec;
        kept_time = make_time(local.tm_hour, local.tm_min, sec, 0);
        kept_second = whole;
    }
    return kept_time ? kept_time + static_cast<long>(hundredths) : no_time;
}

// ---- Times -----------------------------------------------------------------------------
Time make_time(long hours, long minutes, long seconds, long hundredths) {
    const i128 total =
        ((static_cast<i128>(hours) * 60 + minutes) * 60 + seconds) * 100 + hundredths;
    if (total < 0 || total >= last_time) return no_time;
    return Time::from_clock_number(static_cast<std::int32_t>(total + 1));
}

long hours_of(Time t) {
    return valid_time(t) ? (t.clock_number() - 1) / 360000 : 0;
}
long minutes_of(Time t) {
    return valid_time(t) ? (t.clock_number() - 1) / 6000 % 60 : 0;
}
long seconds_of(Time t) {
    return valid_time(t) ? (t.clock_number() - 1) / 100 % 60 : 0;
}

// ---- Date pictures ---------------------------------------------------------------------
std::string format_date(Date d, std::string_view picture) {
    const auto p = parse_picture(picture, 'd', 18);
    if (!p || !valid_date(d)) return {};
    const Civil c = civil_of(d);
    std::string out;
    for (const char code : date_templates[static_cast<std::size_t>(p->number)]) {
        switch (code) {
            case 'D':
                append_two_digits(out, c.day);
                break;
            case 'J':
                out += std::to_string(c.day);
                break;
            case 'M':
                append_two_digits(out, c.month);
                break;
            case 'N':
                out += english_months[c.month - 1].substr(0, 3);
                break;
            case 'F':
                out += english_months[c.month - 1];
                break;
            case 'S':
                out += spanish_months[c.month - 1];
                break;
            case 'y':
                append_two_digits(out, c.year % 100);
                break;
            case 'Y':
                append_four_digits(out, c.year);
                break;
            case '/':
                out += p->separator ? p->separator : '/';
                break;
            default:
                out += code;
                break;
        }
    }
    return out;
}

Date parse_date(std::string_view text, std::string_view picture) {
    const auto p = parse_picture(picture, 'd', 18);
    if (!p) return no_date;
    const std::string_view s = trim_blanks(text);
    if (s.empty()) return no_date;
    const std::string_view tmpl = date_templates[static_cast<std::size_t>(p->number)];
    // Without separators the fields can only be told apart by their widths.
    const bool fixed = tmpl.find_first_of("/ ") == std::string_view::npos;
    long day = 1, month = 0, year = 0;
    char separator_seen = 0;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < tmpl.size(); ++k) {
        const char code = tmpl[k];
        bool ok = true;
        switch (code) {
            case 'D':
            case 'J':
                ok = read_digits(s, pos, fixed ? 2 : 1, 2, fixed, day);
                break;
            case 'M':
                ok = read_digits(s, pos, fixed ? 2 : 1, 2, fixed, month);
                break;
            case 'N':
            case 'F':
                ok = (month = month_of_name(read_word(s, pos), english_months)) != 0;
                break;
            case 'S':
                ok = (month = month_of_spanish_name(read_word(s, pos))) != 0;
                break;
            case 'y':
            case 'Y': {
                const std::size_t start = pos;
                const std::size_t width = code == 'y' ? 2 : 4;
                ok = fixed ? read_digits(s, pos, width, width, true, year)
                           : read_digits(s, pos, 2, 4, false, year) && pos - start != 3;
                if (ok && pos - start == 2) year = two_digit_year(year);
                break;
            }
            case '/':
                ok = pos < s.size() && separator_char(s[pos]) &&
                     (separator_seen == 0 || separator_seen == s[pos]);
                if (ok) separator_seen = s[pos++];
                break;
            case ',':
                skip_blanks(s, pos);
                ok = pos < s.size() && s[pos++] == ',';
                skip_blanks(s, pos);
                break;
            case ' ': {
                // After a comma the blanks are optional and already skipped.
                const bool after_comma = k > 0 && tmpl[k - 1] == ',';
                ok = skip_blanks(s, pos) > 0 || after_comma;
                break;
            }
            default:
                ok = pos < s.size() && lower_ascii(s[pos++]) == code;
                break;
        }
        if (!ok) return no_date;
    }
    if (pos != s.size()) return no_date;
    return checked_date(year, month, day).value_or(no_date);
}

std::ostream& operator<<(std::ostream& os, Date d) {
    if (!d) return os << "no date";
    const std::string text = format_date(d, "@D12");
    if (text.empty()) return os << "day " << d.day_number();
    return os << text << " (day " << d.day_number() << ")";
}

std::ostream& operator<<(std::ostream& os, Time t) {
    if (!t) return os << "no time";
    const std::string text = format_time(t, "@T4");
    if (text.empty()) return os << "time " << t.clock_number();
    std::string h = std::to_string((t.clock_number() - 1) % 100);
    if (h.size() < 2) h.insert(0, "0");
    return os << text << "." << h;
}

// ---- Time pictures ---------------------------------------------------------------------
std::string format_time(Time t, std::string_view picture) {
    const auto p = parse_picture(picture, 't', 8);
    if (!p || !valid_time(t)) return {};
    const long h = hours_of(t);
    const std::string_view tmpl = time_templates[static_cast<std::size_t>(p->number)];
    const bool twelve_hour = tmpl.find('X') != std::string_view::npos;
    std::string out;
    for (const char code : tmpl) {
        switch (code) {
            case 'H':
                append_two_digits(out, twelve_hour ? (h % 12 == 0 ? 12 : h % 12) : h);
                break;
            case 'M':
                append_two_digits(out, minutes_of(t));
                break;
            case 'S':
                append_two_digits(out, seconds_of(t));
                break;
            case 'X':
                out += h < 12 ? "AM" : "PM";
                break;
            case ':':
                out += p->separator ? p->separator : ':';
                break;
            default:
                out += code;
                break;
        }
    }
    return out;
}

Time parse_time(std::string_view text, std::string_view picture) {
    const auto p = parse_picture(picture, 't', 8);
    if (!p) return no_time;
    const std::string_view s = trim_blanks(text);
    if (s.empty()) return no_time;
    const std::string_view tmpl = time_templates[static_cast<std::size_t>(p->number)];
    const bool fixed = tmpl.find(':') == std::string_view::npos;
    long h = 0, m = 0, sec = 0;
    bool twelve_hour = false, pm = false;
    std::size_t pos = 0;
    for (const char code : tmpl) {
        bool ok = true;
        switch (code) {
            case 'H':
                ok = read_digits(s, pos, fixed ? 2 : 1, 2, fixed, h);
                break;
            case 'M':
                ok = read_digits(s, pos, 2, 2, fixed, m);
                break;
            case 'S':
                ok = read_digits(s, pos, 2, 2, fixed, sec);
                break;
            case ':':
                ok = pos < s.size() && (s[pos] == ':' || s[pos] == '.');
                ++pos;
                break;
            case 'X': {
                skip_blanks(s, pos);
                const std::string_view word = read_word(s, pos);
                twelve_hour = true;
                pm = equal_ignoring_case(word, "PM");
                ok = pm || equal_ignoring_case(word, "AM");
                break;
            }
            default:
                ok = pos < s.size() && s[pos++] == code;
                break;
        }
        if (!ok) return no_time;
    }
    if (pos != s.size() || m > 59 || sec > 59) return no_time;
    if (twelve_hour) {
        if (h < 1 || h > 12) return no_time;
        h = h % 12 + (pm ? 12 : 0);
    } else if (h > 23) {
        return no_time;
    }
    return make_time(h, m, sec);
}

// ---- Database texts --------------------------------------------------------------------
Date date_from_sql_text(std::string_view text) {
    const auto stamp = parse_sql_stamp(text);
    return stamp ? stamp->date : no_date;
}

Time time_from_sql_text(std::string_view text) {
    const auto stamp = parse_sql_stamp(text);
    return stamp ? stamp->time : no_time;
}

// ---- Number pictures -------------------------------------------------------------------
std::string format_pattern(std::string_view digits, std::string_view picture) {
    picture = trim_blanks(picture);
    if (picture.size() < 4 || picture[0] != '@' || lower_ascii(picture[1]) != 'p' ||
        lower_ascii(picture.back()) != 'p') {
        return {};
    }
    const std::string_view mask = picture.substr(2, picture.size() - 3);
    std::string only;
    for (char c : digits) {
        if (c >= '0' && c <= '9') only += c;
    }
    // The digits fill the mask's digit places from the right; a digit the mask has no room
    // for stands before it, so no digit is lost.
    std::string out(mask);
    std::size_t next = only.size();
    for (std::size_t i = mask.size(); i-- > 0;) {
        const char m = mask[i];
        if (m != '#' && m != '<') continue;
        if (next > 0) {
            out[i] = only[--next];
        } else {
            out[i] = m == '#' ? '0' : ' ';
        }
    }
    // A leading zero of a "<" place is a blank.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '#') break;
        if (mask[i] == '<') {
            if (out[i] != '0') break;
            out[i] = ' ';
        }
    }
    return only.substr(0, next) + out;
}

std::string format_number(double v, std::string_view picture) {
    return format_number(v, picture, PictureForm::Runtime);
}

std::string format_number(double v, std::string_view picture, PictureForm form) {
    // A policy picture may come without its "@": it is given one, on the stack when short.
    std::string marked;
    char on_stack[64];
    if (form == PictureForm::Policy) {
        const std::string_view t = trim_blanks(picture);
        if (!t.empty() && t[0] != '@') {
            if (t.size() < sizeof on_stack) {
                on_stack[0] = '@';
                std::memcpy(on_stack + 1, t.data(), t.size());
                picture = std::string_view(on_stack, t.size() + 1);
            } else {
                marked = "@" + std::string(t);
                picture = marked;
            }
        }
    }
    {
        const std::string_view t = trim_blanks(picture);
        if (t.size() >= 2 && t[0] == '@' && lower_ascii(t[1]) == 'p') {
            if (!std::isfinite(v)) return {};
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(std::trunc(v)),
                                           std::chars_format::fixed, 0);
            if (res.ec != std::errc{}) return {};
            return format_pattern(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)),
                                  t);
        }
    }
    auto p = parse_number_picture(picture);
    if (!p) return {};
    if (form == PictureForm::Policy) {
        // No grouping in any policy picture; without "-" the sign is not shown.
        if (!p->zero_fill) p->blank_fill = true;
        if (!p->minus && v < 0) v = -v;
    }
    const auto width = static_cast<std::size_t>(p->width);
    const auto overflow = [width] { return std::string(width, '#'); };
    if (!std::isfinite(v)) return overflow();

    // The step of the decimals (the doubles nearest to the powers of ten).
    static constexpr double kDecimalSteps[max_number_decimals + 1] = {
        1,    1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
        1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
    const double step = kDecimalSteps[p->decimals];
    // A whole number below 10^15 is its own rounding to any of these steps.
    double r = std::fabs(v) < 1e15 && v == std::trunc(v) ? v + 0.0 : round_to(v, step);
    if (r == 0) {
        if (p->blank_zero) return std::string(width, ' ');
        r = 0;  // no "-0.00"
    }
    const bool negative = r < 0;
    // The rounded value is the double nearest to a decimal of d places, so writing it with
    // d places gives exactly that decimal.
    char buf[512];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, p->decimals);
    if (res.ec != std::errc{}) return overflow();
    const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point);
    char sign_chars[2];
    std::size_t sign_size = 0;
    if (negative) sign_chars[sign_size++] = '-';
    if (p->dollar) sign_chars[sign_size++] = '$';
    const std::string_view sign(sign_chars, sign_size);

    std::string out;
    out.reserve(width);
    if (p->zero_fill) {
        const std::size_t len = sign.size() + digits.size();
        if (len > width) return overflow();
        out.append(sign).append(width - len, '0').append(digits);
        return out;
    }
    const std::string grouped = p->blank_fill ? std::string() : group_thousands(whole);
    const std::string_view body = p->blank_fill ? whole : std::string_view(grouped);
    std::size_t len = sign.size() + body.size() + fraction.size();
    // A width too narrow for the commas still shows the number when the digits fit.
    const bool plain = len > width;
    if (plain) len = sign.size() + digits.size();
    if (len > width) return overflow();
    out.append(width - len, ' ').append(sign);
    if (plain) {
        out.append(digits);
    } else {
        out.append(body).append(fraction);
    }
    return out;
}

}  // namespace rt
