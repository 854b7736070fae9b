// SQL Server's words on SQLite: the text collation of the database's default (case-
// insensitive, accent-sensitive, trailing blanks ignored, Spanish order), the SQL Server
// functions the statements use, and the rewriting of the few constructs no function can
// stand in for.
#include "runtime/sqlserver.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace rt {

namespace {

// ---- The text collation ---------------------------------------------------------------
//
// Spanish order from ICU at the secondary strength: accents count and case does not, so
// "É" equals "é" and differs from "e"; accented letters sort with their letter
// ("Álvarez" among the A's) and "ñ" is a letter of its own after "n". Trailing blanks do
// not count, as in every comparison of text.

UCollator* open_collator() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("es", &status);
    if (U_FAILURE(status) || !c) return nullptr;
    ucol_setStrength(c, UCOL_SECONDARY);
    // Composed and decomposed forms of an accented letter are the same letter.
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status)) {
        ucol_close(c);
        return nullptr;
    }
    return c;
}

// One collator for the process: ICU collators compare from many threads at once.
const UCollator* collator() {
    static UCollator* const c = open_collator();
    return c;
}

std::string_view clip_blanks(const char* p, int n) {
    std::string_view s(p, static_cast<std::size_t>(n < 0 ? 0 : n));
    // Texts are stored clipped: most end in a character that is neither a blank nor a NUL,
    // and are compared as they are without reading them for blanks.
    if (s.empty() || (s.back() != ' ' && s.back() != '\0')) return s;
    return clip_view(s);
}

int compare_bytes(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int collated_order(std::string_view a, std::string_view b);

int collate_text(void*, int na, const void* a, int nb, const void* b) {
    // Texts the same byte for byte are equal whatever they hold: an index's search compares
    // mostly those (a month's lines share their voucher, year and month).
    if (na == nb && (na <= 0 || std::memcmp(a, b, static_cast<std::size_t>(na)) == 0)) return 0;
    return collated_order(clip_blanks(static_cast<const char*>(a), na),
                          clip_blanks(static_cast<const char*>(b), nb));
}

// Next code point of s at i, folded to upper case (ASCII without a table look-up).
inline UChar32 next_folded(const uint8_t* s, int32_t& i, int32_t n) {
    uint8_t b = s[i];
    if (b < 0x80) {
        ++i;
        return (b >= 'a' && b <= 'z') ? b - 32 : b;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) return 0xFFFD;
    return u_toupper(c);
}

std::u32string folded_u32(std::string_view s) {
    std::u32string out;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) out.push_back(static_cast<char32_t>(next_folded(p, i, n)));
    return out;
}

// Two characters in the collation's order.
int collate_chars(char32_t a, char32_t b) {
    if (a == b) return 0;
    UChar ua[2], ub[2];
    int32_t la = 0, lb = 0;
    U16_APPEND_UNSAFE(ua, la, static_cast<UChar32>(a));
    U16_APPEND_UNSAFE(ub, lb, static_cast<UChar32>(b));
    const UCollator* c = collator();
    if (!c) return a < b ? -1 : 1;
    UCollationResult r = ucol_strcoll(c, ua, la, ub, lb);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// ---- LIKE -----------------------------------------------------------------------------
//
// % any run, _ one character, [abc], [a-c] and [^abc] sets (ranges in the collation's
// order, so [A-Z] holds É and Ñ), an optional escape character; letters compare as the
// collation does. The pattern is read into tokens that each match one character, apart
// from %, and matched by walking the value once per % (never exponential).

struct LikeToken {
    enum Kind { Any, One, Set, Literal } kind = Literal;
    char32_t c = 0;
    bool negate = false;
    std::u32string singles;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t s) const {
        switch (kind) {
            case One:
                return true;
            case Literal:
                return s == c;
            case Set: {
                bool hit = singles.find(s) != std::u32string::npos;
                for (const auto& [lo, hi] : ranges) {
                    if (hit) break;
                    hit = collate_chars(lo, s) <= 0 && collate_chars(s, hi) <= 0;
                }
                return hit != negate;
            }
            case Any:
                return false;
        }
        return false;
    }
};

std::vector<LikeToken> like_tokens(const std::u32string& p, char32_t esc) {
    std::vector<LikeToken> out;
    // Where the next "]" after each place is, found in one pass from the end: looking it up
    // for every "[" would cost the pattern's length squared.
    std::vector<std::size_t> next_close(p.size() + 1, std::u32string::npos);
    for (std::size_t k = p.size(); k-- > 0;) next_close[k] = p[k] == U']' ? k : next_close[k + 1];
    for (std::size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        LikeToken t;
        if (esc && c == esc && i + 1 < p.size()) {
            t.c = p[++i];
        } else if (c == U'%') {
            if (!out.empty() && out.back().kind == LikeToken::Any) continue;
            t.kind = LikeToken::Any;
        } else if (c == U'_') {
            t.kind = LikeToken::One;
        } else if (c == U'[' && next_close[i + 1] != std::u32string::npos) {
            const std::size_t close = next_close[i + 1];
            t.kind = LikeToken::Set;
            std::size_t k = i + 1;
            if (k < close && p[k] == U'^') {
                t.negate = true;
                ++k;
            }
            for (; k < close; ++k) {
                if (k + 2 < close && p[k + 1] == U'-') {
                    t.ranges.emplace_back(p[k], p[k + 2]);
                    k += 2;
                } else {
                    t.singles.push_back(p[k]);
                }
            }
            i = close;
        } else {
            t.c = c;
        }
        out.push_back(std::move(t));
    }
    return out;
}

bool like_match(const std::vector<LikeToken>& p, const std::u32string& s) {
    std::size_t pi = 0, si = 0;
    std::size_t star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == LikeToken::Any) {
            star = pi++;
            mark = si;
        } else if (pi < p.size() && p[pi].matches(s[si])) {
            ++pi;
            ++si;
        } else if (star != std::string::npos) {
            // The last % takes one more character; what came before it is settled.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeToken::Any) ++pi;
    return pi == p.size();
}

// ---- Helpers for the registered functions --------------------------------------------

std::string arg_text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

// The longest text or blob the connection takes (SQLite's length limit).
std::size_t length_limit(sqlite3_context* ctx) {
    const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    return limit > 0 ? static_cast<std::size_t>(limit) : 0;
}

void result_text(sqlite3_context* ctx, const std::string& s) {
    if (s.size() > length_limit(ctx)) return sqlite3_result_error_toobig(ctx);
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void result_error(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_error(ctx, s.data(), static_cast<int>(s.size()));
}

bool any_null(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    }
    return false;
}

bool is_numeric_value(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

constexpr long long kHundredthsPerDay = 8640000;

// A moment as hundredths of a second since the runtime's day 0.
long long moment(Date d, Time t) {
    return static_cast<long long>(d.day_number()) * kHundredthsPerDay +
           (t > no_time ? t.clock_number() - 1 : 0);
}

// The date-time text of a moment, in the database's one form (no time at midnight).
std::string moment_text(long long m) {
    if (m <= 0) return {};
    const auto d = Date::from_day_number(static_cast<std::int32_t>(m / kHundredthsPerDay));
    const auto t = Time::from_clock_number(static_cast<std::int32_t>(m % kHundredthsPerDay + 1));
    if (year_of(d) == 0) return {};
    return sql_datetime_text(d, t);
}

// A text that is a date as the database writes dates: "yyyymmdd", "yyyy-mm-dd" or
// "yyyy/mm/dd", optionally with a time. A day number or another number is not.
bool date_text(std::string_view text, Date& d, Time& t) {
    std::string_view s = clip_view(text);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.size() < 8) return false;
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) {
            return false;
        }
    }
    bool digits8 = true;
    for (std::size_t i = 4; i < 8; ++i) {
        digits8 = digits8 && std::isdigit(static_cast<unsigned char>(s[i]));
    }
    if (!digits8 && s[4] != '-' && s[4] != '/') return false;
    if (digits8 && s.size() > 8 && s[8] != ' ' && s[8] != 'T') return false;
    d = date_from_sql_text(s);
    t = time_from_sql_text(s);
    return static_cast<bool>(d);
}

// A date argument: a stored date text, a date-time text, or a day number.
bool arg_datetime(sqlite3_value* v, Date& d, Time& t) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    if (is_numeric_value(v)) {
        long long n = sqlite3_value_int64(v);
        if (n >= 18010101 && n <= 99991231) {
            d = make_date(static_cast<long>(n / 100 % 100), static_cast<long>(n % 100),
                          static_cast<long>(n / 10000));
        } else {
            d = Date::from_day_number(static_cast<std::int32_t>(n));
        }
        t = no_time;
        return d && year_of(d) != 0;
    }
    std::string s = arg_text(v);
    d = date_from_sql_text(s);
    t = time_from_sql_text(s);
    return static_cast<bool>(d);
}

void result_datetime(sqlite3_context* ctx, Date d, Time t) {
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    result_text(ctx, sql_datetime_text(d, t));
}

// ---- Dates ----------------------------------------------------------------------------

enum class Part {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond,
    Unknown
};

Part date_part(std::string p) {
    p = upper(trim(p));
    if (p == "YEAR" || p == "YY" || p == "YYYY") return Part::Year;
    if (p == "QUARTER" || p == "QQ" || p == "Q") return Part::Quarter;
    if (p == "MONTH" || p == "MM" || p == "M") return Part::Month;
    if (p == "DAYOFYEAR" || p == "DY" || p == "Y") return Part::DayOfYear;
    if (p == "DAY" || p == "DD" || p == "D") return Part::Day;
    if (p == "WEEK" || p == "WK" || p == "WW") return Part::Week;
    if (p == "WEEKDAY" || p == "DW" || p == "W") return Part::Weekday;
    if (p == "HOUR" || p == "HH") return Part::Hour;
    if (p == "MINUTE" || p == "MI" || p == "N") return Part::Minute;
    if (p == "SECOND" || p == "SS" || p == "S") return Part::Second;
    if (p == "MILLISECOND" || p == "MS") return Part::Millisecond;
    return Part::Unknown;
}

// Hundredths of a second in one unit of a part of the time of day.
long long time_unit(Part p) {
    switch (p) {
        case Part::Hour:
            return 360000;
        case Part::Minute:
            return 6000;
        case Part::Second:
            return 100;
        default:
            return 1;
    }
}

void unknown_part(sqlite3_context* ctx, const char* function, sqlite3_value* part) {
    result_error(ctx, std::string(function) + ": unknown date part " + arg_text(part));
}

void fn_len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<long long>(char_count(clip_view(arg_text(argv[0])))));
}

void fn_upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    result_text(ctx, upper(arg_text(argv[0])));
}

void fn_lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    result_text(ctx, lower(arg_text(argv[0])));
}

// A pattern read into tokens, kept by the statement while the pattern is the same text: a
// constant pattern is read once for all the rows of a statement, not once a row.
struct KeptPattern {
    std::string text;
    char32_t esc = 0;
    std::vector<LikeToken> tokens;
    // The pattern without its trailing blanks, when it has some.
    bool clipped = false;
    std::vector<LikeToken> clipped_tokens;
};

void fn_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (argc == 3) {
        std::u32string e = folded_u32(arg_text(argv[2]));
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string_view text(raw ? raw : "",
                                raw ? static_cast<std::size_t>(sqlite3_value_bytes(argv[0])) : 0);
    auto* kept = static_cast<KeptPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<KeptPattern> made;
    if (!kept || kept->esc != esc || kept->text != text) {
        made = std::make_unique<KeptPattern>();
        made->text.assign(text);
        made->esc = esc;
        std::u32string pattern = folded_u32(text);
        made->tokens = like_tokens(pattern, esc);
        std::size_t n = pattern.size();
        while (n > 0 && pattern[n - 1] == U' ') --n;
        if (n != pattern.size()) {
            pattern.resize(n);
            made->clipped = true;
            made->clipped_tokens = like_tokens(pattern, esc);
        }
        kept = made.get();
    }
    // Trailing blanks of the value do not count, as in every comparison of text.
    std::u32string value = folded_u32(clip_view(arg_text(argv[1])));
    bool m = like_match(kept->tokens, value);
    // A pattern with trailing blanks matches the value with them ignored too.
    if (!m && kept->clipped) m = like_match(kept->clipped_tokens, value);
    sqlite3_result_int(ctx, m ? 1 : 0);
    // Handed to the statement last: it may free the pattern at once.
    if (made) {
        sqlite3_set_auxdata(ctx, 0, made.release(),
                            [](void* p) { delete static_cast<KeptPattern*>(p); });
    }
}

void fn_getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    result_text(ctx, sql_datetime_text(today(), clock_now()));
}

void fn_year(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d;
    Time t;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, year_of(d));
}
void fn_month(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d;
    Time t;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, month_of(d));
}
void fn_day(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d;
    Time t;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, day_of(d));
}

// The date moved by n months, keeping the day or taking the month's last day when it has
// fewer, as SQL Server does.
Date add_months(Date d, long long n) {
    long long m = month_of(d) - 1 + n;
    long long y = year_of(d) + (m >= 0 ? m / 12 : -((11 - m) / 12));
    m = (m % 12 + 12) % 12 + 1;
    if (y < 1801 || y > 9999) return no_date;
    const long day = std::min(day_of(d), days_in_month(static_cast<long>(m), static_cast<long>(y)));
    return make_date(static_cast<long>(m), day, static_cast<long>(y));
}

void fn_dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Part part = date_part(arg_text(argv[0]));
    if (part == Part::Unknown) return unknown_part(ctx, "DATEADD", argv[0]);
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Date d;
    Time t;
    if (!arg_datetime(argv[2], d, t)) return sqlite3_result_null(ctx);
    // SQL Server cuts a number of units that is not whole. No unit moves a date of the
    // range by more than 10^15 of them; beyond that (or where the sums below would run
    // over) the result is outside the dates.
    const double units = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? to_number(arg_text(argv[1]))
                                                                    : sqlite3_value_double(argv[1]);
    constexpr double kMostUnits = 1e15;
    if (!(std::fabs(units) <= kMostUnits))
        return result_error(ctx, "DATEADD: the result is outside the dates");
    long long n = 0;
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        n = sqlite3_value_int64(argv[1]);
    } else {
        n = static_cast<long long>(to_whole(units));
    }
    long long m = moment(d, t);
    // m plus n times `unit`, false when it runs over.
    auto moved = [&m](long long count, long long unit) {
        long long delta = 0;
        return !__builtin_mul_overflow(count, unit, &delta) &&
               !__builtin_add_overflow(m, delta, &m);
    };
    if (part == Part::Year || part == Part::Quarter || part == Part::Month) {
        // More months than the date range holds move any date out of it.
        if (std::llabs(n) > 12 * 10000)
            return result_error(ctx, "DATEADD: the result is outside the dates");
    }
    bool in_range = true;
    switch (part) {
        case Part::Year:
            d = add_months(d, 12 * n);
            m = !d ? 0 : moment(d, t);
            break;
        case Part::Quarter:
            d = add_months(d, 3 * n);
            m = !d ? 0 : moment(d, t);
            break;
        case Part::Month:
            d = add_months(d, n);
            m = !d ? 0 : moment(d, t);
            break;
        case Part::Day:
        case Part::DayOfYear:
        case Part::Weekday:
            in_range = moved(n, kHundredthsPerDay);
            break;
        case Part::Week:
            in_range = moved(n, 7 * kHundredthsPerDay);
            break;
        case Part::Millisecond:
            in_range = moved(n / 10, 1);  // the time holds hundredths
            break;
        default:
            in_range = moved(n, time_unit(part));
            break;
    }
    if (!in_range) return result_error(ctx, "DATEADD: the result is outside the dates");
    const std::string out = moment_text(m);
    if (out.empty()) return result_error(ctx, "DATEADD: the result is outside the dates");
    result_text(ctx, out);
}

void fn_datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Part part = date_part(arg_text(argv[0]));
    if (part == Part::Unknown) return unknown_part(ctx, "DATEDIFF", argv[0]);
    Date a, b;
    Time ta, tb;
    if (!arg_datetime(argv[1], a, ta) || !arg_datetime(argv[2], b, tb)) {
        return sqlite3_result_null(ctx);
    }
    // The number of boundaries of the part crossed between the two moments.
    long long r = 0;
    switch (part) {
        case Part::Year:
            r = year_of(b) - year_of(a);
            break;
        case Part::Quarter:
            r = (year_of(b) * 4 + (month_of(b) - 1) / 3) - (year_of(a) * 4 + (month_of(a) - 1) / 3);
            break;
        case Part::Month:
            r = (year_of(b) * 12 + month_of(b)) - (year_of(a) * 12 + month_of(a));
            break;
        case Part::Day:
        case Part::DayOfYear:
        case Part::Weekday:
            r = b - a;
            break;
        case Part::Week:  // Sundays crossed
            r = (b - b.day_number() % 7 - (a - a.day_number() % 7)) / 7;
            break;
        case Part::Millisecond:
            r = (moment(b, tb) - moment(a, ta)) * 10;
            break;
        default:
            r = moment(b, tb) / time_unit(part) - moment(a, ta) / time_unit(part);
            break;
    }
    sqlite3_result_int64(ctx, r);
}

void fn_datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Part part = date_part(arg_text(argv[0]));
    if (part == Part::Unknown) return unknown_part(ctx, "DATEPART", argv[0]);
    Date d;
    Time t;
    if (!arg_datetime(argv[1], d, t)) return sqlite3_result_null(ctx);
    const long long h = t > no_time ? t.clock_number() - 1 : 0;
    const Date jan1 = make_date(1, 1, year_of(d));
    long long r = 0;
    switch (part) {
        case Part::Year:
            r = year_of(d);
            break;
        case Part::Quarter:
            r = (month_of(d) - 1) / 3 + 1;
            break;
        case Part::Month:
            r = month_of(d);
            break;
        case Part::DayOfYear:
            r = d - jan1 + 1;
            break;
        case Part::Day:
            r = day_of(d);
            break;
        case Part::Week:  // week 1 holds 1 January; weeks start on Sunday
            r = (d - (jan1 - weekday_of(jan1))) / 7 + 1;
            break;
        case Part::Weekday:  // Sunday is 1
            r = weekday_of(d) + 1;
            break;
        case Part::Hour:
            r = h / 360000;
            break;
        case Part::Minute:
            r = h / 6000 % 60;
            break;
        case Part::Second:
            r = h / 100 % 60;
            break;
        case Part::Millisecond:
            r = h % 100 * 10;
            break;
        case Part::Unknown:
            break;
    }
    sqlite3_result_int64(ctx, r);
}

// ---- CONVERT and CAST -------------------------------------------------------------------

const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string pad2(long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}
std::string pad4(long n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// The date styles of CONVERT, with SQL Server's output for a date-time: the style number
// (the century form is the number plus 100) and how it writes the moment. False for a
// style SQL Server does not have.
bool format_style(long style, Date d, Time t, std::string& out) {
    const long day = day_of(d), month = month_of(d), year = year_of(d);
    const long long h = t > no_time ? t.clock_number() - 1 : 0;
    const long hour = static_cast<long>(h / 360000), minute = static_cast<long>(h / 6000 % 60);
    const long second = static_cast<long>(h / 100 % 60);
    const std::string millis = std::to_string(h % 100 * 10 + 1000).substr(1);
    const bool century = style >= 100 || style == 0 || style == 9 || style == 13 || style == 20 ||
                         style == 21 || style == 23 || style == 25;
    const std::string y = century ? pad4(year) : pad2(year % 100);
    const std::string mon = kMonthAbbrev[month - 1];
    const std::string hms = pad2(hour) + ":" + pad2(minute) + ":" + pad2(second);
    const long hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const std::string ampm = hour < 12 ? "AM" : "PM";
    auto spaced = [](long n) { return (n < 10 ? " " : "") + std::to_string(n); };
    switch (style < 100 ? style : style - 100) {
        case 0:  // mon dd yyyy hh:miAM
            if (style != 0 && style != 100) return false;
            out = mon + " " + spaced(day) + " " + y + " " + spaced(hour12) + ":" + pad2(minute) +
                  ampm;
            return true;
        case 1:
            out = pad2(month) + "/" + pad2(day) + "/" + y;
            return true;
        case 2:
            out = y + "." + pad2(month) + "." + pad2(day);
            return true;
        case 3:
            out = pad2(day) + "/" + pad2(month) + "/" + y;
            return true;
        case 4:
            out = pad2(day) + "." + pad2(month) + "." + y;
            return true;
        case 5:
            out = pad2(day) + "-" + pad2(month) + "-" + y;
            return true;
        case 6:
            out = pad2(day) + " " + mon + " " + y;
            return true;
        case 7:
            out = mon + " " + pad2(day) + ", " + y;
            return true;
        case 8:
            out = hms;
            return true;
        case 9:  // mon dd yyyy hh:mi:ss:mmmAM
            if (style != 9 && style != 109) return false;
            out = mon + " " + spaced(day) + " " + y + " " + spaced(hour12) + ":" + pad2(minute) +
                  ":" + pad2(second) + ":" + millis + ampm;
            return true;
        case 10:
            out = pad2(month) + "-" + pad2(day) + "-" + y;
            return true;
        case 11:
            out = y + "/" + pad2(month) + "/" + pad2(day);
            return true;
        case 12:
            out = y + pad2(month) + pad2(day);
            return true;
        case 13:  // dd mon yyyy hh:mi:ss:mmm
            if (style != 13 && style != 113) return false;
            out = pad2(day) + " " + mon + " " + y + " " + hms + ":" + millis;
            return true;
        case 14:
            if (style != 14 && style != 114) return false;
            out = hms + ":" + millis;
            return true;
        case 20:  // yyyy-mm-dd hh:mi:ss (ODBC canonical)
            out = y + "-" + pad2(month) + "-" + pad2(day) + " " + hms;
            return style == 20 || style == 120;
        case 21:  // yyyy-mm-dd hh:mi:ss.mmm
            out = y + "-" + pad2(month) + "-" + pad2(day) + " " + hms + "." + millis;
            return style == 21 || style == 121;
        case 22:
            if (style != 22) return false;
            out = pad2(month) + "/" + pad2(day) + "/" + pad2(year % 100) + " " + spaced(hour12) +
                  ":" + pad2(minute) + ":" + pad2(second) + " " + ampm;
            return true;
        case 23:
            if (style != 23) return false;
            out = pad4(year) + "-" + pad2(month) + "-" + pad2(day);
            return true;
        case 24:
            if (style != 24) return false;
            out = hms;
            return true;
        case 25:
            if (style != 25) return false;
            out = pad4(year) + "-" + pad2(month) + "-" + pad2(day) + " " + hms + "." + millis;
            return true;
        case 26:
        case 27:  // yyyy-mm-ddThh:mi:ss[.mmm] (ISO 8601)
            if (style != 126 && style != 127) return false;
            out = pad4(year) + "-" + pad2(month) + "-" + pad2(day) + "T" + hms +
                  (h % 100 != 0 ? "." + millis : "");
            return true;
        default:
            return false;
    }
}

// The order of day, month and year in a numeric date style, for reading a text in it.
enum class Order { Mdy, Dmy, Ymd, Any };

std::optional<Order> style_order(long style) {
    switch (style < 100 ? style : style - 100) {
        case 1:
        case 10:
        case 22:
            return Order::Mdy;
        case 3:
        case 4:
        case 5:
            return Order::Dmy;
        case 2:
        case 11:
        case 12:
            return Order::Ymd;
        default: {
            std::string ignored;
            if (!format_style(style, make_date(1, 1, 2000), no_time, ignored)) return std::nullopt;
            return Order::Any;
        }
    }
}

// A text read as a date-time in a style: the numeric styles by their order of day, month
// and year (years of two digits are 1950-2049); the others, and no style, as the
// database's own forms or any of the runtime's date pictures. False when it is not one.
bool read_datetime(std::string_view text, long style, Date& d, Time& t) {
    const std::string s = trim(text);
    d = no_date;
    t = no_time;
    const auto order = style_order(style);
    if (order && *order != Order::Any) {
        std::vector<long> n;
        std::vector<std::size_t> width;
        std::size_t i = 0;
        while (i < s.size() && n.size() < 3) {
            std::size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j == i) return false;
            if (n.empty() && *order == Order::Ymd && (j - i == 8 || j - i == 6)) {
                // yyyymmdd or yymmdd without separators
                const std::size_t yw = j - i - 4;
                n = {std::stol(s.substr(i, yw)), std::stol(s.substr(i + yw, 2)),
                     std::stol(s.substr(i + yw + 2, 2))};
                width = {yw, 2, 2};
                i = j;
                break;
            }
            if (j - i > 4) return false;
            n.push_back(std::stol(s.substr(i, j - i)));
            width.push_back(j - i);
            i = j;
            if (n.size() < 3) {
                if (i >= s.size() || (s[i] != '/' && s[i] != '.' && s[i] != '-')) return false;
                ++i;
            }
        }
        if (n.size() != 3) return false;
        long y = 0, m = 0, day = 0;
        std::size_t year_width = 4;
        if (*order == Order::Mdy) {
            m = n[0], day = n[1], y = n[2], year_width = width[2];
        } else if (*order == Order::Dmy) {
            day = n[0], m = n[1], y = n[2], year_width = width[2];
        } else {
            y = n[0], m = n[1], day = n[2], year_width = width[0];
        }
        if (year_width <= 2) y += y < 50 ? 2000 : 1900;
        if (m < 1 || m > 12 || day < 1 || day > days_in_month(m, y)) return false;
        d = make_date(m, day, y);
        if (i < s.size()) {
            t = time_from_sql_text(trim(s.substr(i)));
            if (!t) return false;
        }
        return static_cast<bool>(d);
    }
    if (!order && style != 0) return false;
    d = date_from_sql_text(s);
    t = time_from_sql_text(s);
    if (d && !(s.size() < 8 && s.find_first_not_of("0123456789") == std::string::npos)) {
        return true;
    }
    for (const char* picture : {"@D3", "@D8", "@D4", "@D12"}) {
        d = parse_date(s, picture);
        if (d) return true;
    }
    return false;
}

// A target type of CONVERT or CAST: its name and the numbers in its parentheses.
struct TargetType {
    std::string name;
    std::string text;  // as written, for messages
    long length = -1;  // the first number; -1 when not given
    long scale = -1;   // the second number
    bool max = false;  // VARCHAR(MAX)
};

std::optional<TargetType> target_type(std::string_view written) {
    TargetType t;
    t.text = trim(written);
    std::string u = upper(t.text);
    const std::size_t open = u.find('(');
    t.name = trim(u.substr(0, open));
    if (t.name == "DOUBLE PRECISION") t.name = "FLOAT";
    if (t.name == "CHARACTER VARYING") t.name = "VARCHAR";
    if (open != std::string::npos) {
        const std::size_t close = u.find(')', open);
        if (close == std::string::npos) return std::nullopt;
        std::string inside = u.substr(open + 1, close - open - 1);
        const std::size_t comma = inside.find(',');
        std::string first = trim(inside.substr(0, comma));
        if (first == "MAX") {
            t.max = true;
        } else if (!is_number(first)) {
            return std::nullopt;
        } else {
            t.length = static_cast<long>(to_long(first));
        }
        if (comma != std::string::npos) {
            std::string second = trim(inside.substr(comma + 1));
            if (!is_number(second)) return std::nullopt;
            t.scale = static_cast<long>(to_long(second));
        }
    }
    return t;
}

bool is_one_of(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (s == n) return true;
    }
    return false;
}

// A text as SQL Server reads it for an integer: blanks around it, an optional sign and
// digits; a blank text is 0.
std::optional<long long> integer_text(std::string_view text) {
    std::string s = trim(text);
    if (s.empty()) return 0;
    std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    }
    if (s.size() - i > 18) return std::nullopt;
    return std::stoll(s);
}

// A text as SQL Server reads it for an exact number: an optional sign, digits and one
// decimal point, blanks around it.
bool decimal_text_sqlserver(std::string_view text) {
    std::string s = trim(text);
    std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::string value_for_message(sqlite3_value* v) {
    return fit_at_most(arg_text(v), 60);
}

void convert_error(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t) {
    const char* from = sqlite3_value_type(v) == SQLITE_TEXT ? "varchar" : "numeric";
    result_error(ctx, std::string("Conversion failed when converting the ") + from + " value '" +
                          value_for_message(v) + "' to data type " + lower(t.name) + ".");
}

void overflow_error(sqlite3_context* ctx, const TargetType& t) {
    result_error(ctx,
                 "Arithmetic overflow error converting expression to data type " + lower(t.text));
}

void convert_to_integer(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t) {
    long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (t.name == "BIGINT") {
        lo = std::numeric_limits<long long>::min();
        hi = std::numeric_limits<long long>::max();
    } else if (t.name == "SMALLINT") {
        lo = -32768, hi = 32767;
    } else if (t.name == "TINYINT") {
        lo = 0, hi = 255;
    }
    long long n = 0;
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) {
        n = sqlite3_value_int64(v);
    } else if (type == SQLITE_FLOAT) {
        const double x = sqlite3_value_double(v);
        const double whole = truncate(x);
        if (!(whole >= static_cast<double>(lo) && whole <= static_cast<double>(hi))) {
            return overflow_error(ctx, t);
        }
        n = to_whole(x);
    } else {
        const auto parsed = integer_text(arg_text(v));
        if (!parsed) return convert_error(ctx, v, t);
        n = *parsed;
    }
    if (t.name == "BIT") return sqlite3_result_int(ctx, n != 0 ? 1 : 0);
    if (n < lo || n > hi) return overflow_error(ctx, t);
    sqlite3_result_int64(ctx, n);
}

void convert_to_exact(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t) {
    long precision = 18, scale = 0;
    if (t.name == "MONEY") {
        precision = 19, scale = 4;
    } else if (t.name == "SMALLMONEY") {
        precision = 10, scale = 4;
    } else {
        if (t.length >= 0) precision = t.length;
        if (t.scale >= 0) scale = t.scale;
        if (precision < 1 || precision > 38 || scale > precision) {
            return result_error(ctx, "CONVERT: invalid type " + t.text);
        }
    }
    double x = 0;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const std::string s = arg_text(v);
        if (!decimal_text_sqlserver(s)) {
            return result_error(ctx, "Error converting data type varchar to " + lower(t.name) +
                                         ": '" + value_for_message(v) + "'");
        }
        x = to_number(s);
    } else {
        x = sqlite3_value_double(v);
    }
    const double step = std::pow(10.0, static_cast<double>(-scale));
    const double r = scale == 0 ? round_to(x, 1) : round_to(x, step);
    if (std::fabs(r) >= std::pow(10.0, static_cast<double>(precision - scale))) {
        return overflow_error(ctx, t);
    }
    if (scale == 0 && std::fabs(r) < 9e15) return sqlite3_result_int64(ctx, to_whole(r));
    sqlite3_result_double(ctx, r);
}

void convert_to_float(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t) {
    double x = 0;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const std::string s = trim(arg_text(v));
        if (!s.empty() && !is_number(s)) {
            return result_error(
                ctx, "Error converting data type varchar to float: '" + value_for_message(v) + "'");
        }
        x = to_number(s);
    } else {
        x = sqlite3_value_double(v);
    }
    // REAL, and FLOAT of up to 24 bits of mantissa, hold single precision.
    if (t.name == "REAL" || (t.name == "FLOAT" && t.length >= 1 && t.length <= 24)) {
        x = static_cast<double>(static_cast<float>(x));
    }
    sqlite3_result_double(ctx, x);
}

void convert_to_datetime(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t, long style) {
    Date d;
    Time time;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const std::string s = arg_text(v);
        if (trim(s).empty()) return sqlite3_result_null(ctx);  // blank is no date here
        if (!read_datetime(s, style, d, time)) {
            return result_error(ctx,
                                "Conversion failed when converting date and/or time from "
                                "character string: '" +
                                    value_for_message(v) + "'");
        }
    } else if (!arg_datetime(v, d, time)) {
        return sqlite3_result_null(ctx);
    }
    if (t.name == "DATE") return result_text(ctx, sql_date_text(d));
    if (t.name == "SMALLDATETIME" && time > no_time) {
        // To the nearest minute, 30 seconds up.
        long long m = moment(d, time);
        m = (m + 3000) / 6000 * 6000;
        return result_text(ctx, moment_text(m));
    }
    result_datetime(ctx, d, time);
}

void convert_to_text(sqlite3_context* ctx, sqlite3_value* v, const TargetType& t, long style,
                     bool has_style) {
    std::string out;
    const int type = sqlite3_value_type(v);
    Date d;
    Time time;
    if (type == SQLITE_TEXT && has_style && date_text(arg_text(v), d, time)) {
        // A stored date or date-time written in the style.
        format_style(style, d, time, out);
    } else if (type == SQLITE_INTEGER) {
        out = num_text(static_cast<long long>(sqlite3_value_int64(v)));
    } else if (type == SQLITE_FLOAT) {
        out = num_text(sqlite3_value_double(v));
    } else {
        out = arg_text(v);
    }
    const bool fixed = t.name == "CHAR" || t.name == "NCHAR";
    if (t.max || t.name == "TEXT" || t.name == "NTEXT") return result_text(ctx, out);
    // Without a length CONVERT and CAST give 30 characters.
    const auto width = static_cast<std::size_t>(t.length >= 0 ? t.length : 30);
    if (t.length == 0) return result_error(ctx, "CONVERT: invalid type " + t.text);
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && char_count(out) > width) {
        // A number that does not fit is "*", never a cut number.
        return result_text(ctx, "*");
    }
    result_text(ctx, fixed ? fit_fixed(out, width) : fit_at_most(out, width));
}

// The kind of value a target type of CONVERT or CAST gives.
enum class Kind { Integer, Exact, Float, DateTime, Text, Unknown };

Kind conversion_kind(const std::string& n) {
    if (is_one_of(n, {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"}))
        return Kind::Integer;
    if (is_one_of(n, {"NUMERIC", "DECIMAL", "DEC", "MONEY", "SMALLMONEY"})) return Kind::Exact;
    if (is_one_of(n, {"FLOAT", "REAL"})) return Kind::Float;
    if (is_one_of(n, {"DATETIME", "DATE", "SMALLDATETIME", "DATETIME2"})) return Kind::DateTime;
    if (is_one_of(n, {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "SYSNAME"})) {
        return Kind::Text;
    }
    return Kind::Unknown;
}

// CONVERT(type, value [, style]); CAST(value AS type) is sent as CONVERT(type, value).
void fn_convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto t = target_type(arg_text(argv[0]));
    if (!t) return result_error(ctx, "CONVERT: invalid type " + arg_text(argv[0]));
    long style = 0;
    const bool has_style = argc >= 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    if (has_style) {
        const auto parsed = integer_text(arg_text(argv[2]));
        if (!parsed) return result_error(ctx, "CONVERT: invalid style " + arg_text(argv[2]));
        style = static_cast<long>(*parsed);
        std::string ignored;
        if (!format_style(style, make_date(1, 1, 2000), no_time, ignored)) {
            return result_error(ctx, "CONVERT: unknown style " + std::to_string(style));
        }
    }
    const Kind kind = conversion_kind(t->name);
    if (kind == Kind::Unknown) return result_error(ctx, "CONVERT: unknown type " + t->text);
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    switch (kind) {
        case Kind::Integer:
            return convert_to_integer(ctx, argv[1], *t);
        case Kind::Exact:
            return convert_to_exact(ctx, argv[1], *t);
        case Kind::Float:
            return convert_to_float(ctx, argv[1], *t);
        case Kind::DateTime:
            return convert_to_datetime(ctx, argv[1], *t, style);
        case Kind::Text:
            return convert_to_text(ctx, argv[1], *t, style, has_style);
        case Kind::Unknown:
            break;
    }
}

// ---- The additive operators -------------------------------------------------------------
//
// SQL Server's + adds numbers, joins texts, and adds days to a date-time; its - subtracts
// numbers and days. SQLite's + turns texts into numbers ('a' + 'b' is 0) and knows no
// dates, so every binary + and - of a statement is sent as one of these two functions,
// which decide by the types of the values as SQL Server does by the types of the columns:
// two texts join; a stored date (or date-time) and a number move the date by that many
// days; a text and a number add as numbers, the text read as one (an error when it is
// not, as on the server); NULL gives NULL.

// A value read as a number for arithmetic with a number; false when the text is none.
bool arithmetic_number(sqlite3_value* v, bool as_integer, long long& i, double& x) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        i = sqlite3_value_int64(v);
        x = static_cast<double>(i);
        return true;
    }
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        x = sqlite3_value_double(v);
        return true;
    }
    const std::string s = arg_text(v);
    if (as_integer) {
        const auto n = integer_text(s);
        if (!n) return false;
        i = *n;
        x = static_cast<double>(i);
        return true;
    }
    if (!trim(s).empty() && !is_number(s)) return false;
    x = to_number(s);
    return true;
}

void numeric_result(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool subtract) {
    const bool integers =
        sqlite3_value_type(a) != SQLITE_FLOAT && sqlite3_value_type(b) != SQLITE_FLOAT;
    long long ia = 0, ib = 0;
    double xa = 0, xb = 0;
    const bool ok_a = arithmetic_number(a, integers, ia, xa);
    const bool ok_b = arithmetic_number(b, integers, ib, xb);
    if (!ok_a || !ok_b) {
        sqlite3_value* bad = ok_a ? b : a;
        return result_error(ctx, "Conversion failed when converting the varchar value '" +
                                     value_for_message(bad) + "' to a number.");
    }
    if (integers) {
        long long r = 0;
        const bool overflow =
            subtract ? __builtin_sub_overflow(ia, ib, &r) : __builtin_add_overflow(ia, ib, &r);
        if (!overflow) return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, subtract ? xa - xb : xa + xb);
}

// A date or date-time moved by a number of days (fractions of a day move the time).
void date_plus_days(sqlite3_context* ctx, Date d, Time t, sqlite3_value* days, bool subtract) {
    const double n = sqlite3_value_double(days);
    // More days than the date range holds (or no number at all) move any date out of it.
    if (!(std::fabs(n) <= 1e7))
        return result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.");
    const auto delta =
        static_cast<long long>(std::llround(n * static_cast<double>(kHundredthsPerDay)));
    const std::string out = moment_text(moment(d, t) + (subtract ? -delta : delta));
    if (out.empty())
        return result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.");
    result_text(ctx, out);
}

void fn_add(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (any_null(2, argv)) return sqlite3_result_null(ctx);
    const bool text_a = !is_numeric_value(argv[0]), text_b = !is_numeric_value(argv[1]);
    if (text_a && text_b) {
        const auto size = static_cast<std::size_t>(sqlite3_value_bytes(argv[0])) +
                          static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
        if (size > length_limit(ctx)) return sqlite3_result_error_toobig(ctx);
        return result_text(ctx, arg_text(argv[0]) + arg_text(argv[1]));
    }
    Date d;
    Time t;
    if (text_a && date_text(arg_text(argv[0]), d, t))
        return date_plus_days(ctx, d, t, argv[1], false);
    if (text_b && date_text(arg_text(argv[1]), d, t))
        return date_plus_days(ctx, d, t, argv[0], false);
    numeric_result(ctx, argv[0], argv[1], false);
}

void fn_subtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (any_null(2, argv)) return sqlite3_result_null(ctx);
    const bool text_a = !is_numeric_value(argv[0]), text_b = !is_numeric_value(argv[1]);
    Date da, db;
    Time ta, tb;
    const bool date_a = text_a && date_text(arg_text(argv[0]), da, ta);
    if (date_a && !text_b) return date_plus_days(ctx, da, ta, argv[1], true);
    if (date_a && date_text(arg_text(argv[1]), db, tb)) {
        // A date-time less a date-time is the date-time that far from 1 January 1900.
        const std::string out =
            moment_text(moment(make_date(1, 1, 1900), no_time) + moment(da, ta) - moment(db, tb));
        if (out.empty()) return sqlite3_result_null(ctx);
        return result_text(ctx, out);
    }
    if (text_a && text_b) {
        return result_error(ctx, "Operand data type varchar is invalid for subtract operator.");
    }
    numeric_result(ctx, argv[0], argv[1], true);
}

// The first place of `needle` in `hay` from `from` on (npos: none), in time linear in both
// (Knuth-Morris-Pratt): a plain search costs their product for a long needle.
std::size_t find_linear(const std::u32string& hay, const std::u32string& needle, std::size_t from) {
    if (from > hay.size() || needle.size() > hay.size() - from) return std::u32string::npos;
    std::vector<std::size_t> border(needle.size(), 0);
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
        while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
        if (needle[i] == needle[k]) ++k;
        border[i] = k;
    }
    for (std::size_t i = from, k = 0; i < hay.size(); ++i) {
        while (k > 0 && hay[i] != needle[k]) k = border[k - 1];
        if (hay[i] == needle[k]) ++k;
        if (k == needle.size()) return i + 1 - k;
    }
    return std::u32string::npos;
}

void fn_charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    std::u32string needle = folded_u32(arg_text(argv[0]));
    std::u32string hay = folded_u32(arg_text(argv[1]));
    long start = argc >= 3 ? static_cast<long>(sqlite3_value_int64(argv[2])) : 1;
    if (start < 1) start = 1;
    if (needle.empty()) return sqlite3_result_int64(ctx, 0);
    const std::size_t p = find_linear(hay, needle, static_cast<std::size_t>(start - 1));
    sqlite3_result_int64(ctx, p == std::u32string::npos ? 0 : static_cast<long long>(p) + 1);
}

void fn_replicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    std::string s = arg_text(argv[0]);
    long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    if (n > 100000) n = 100000;
    // Measured before it is built: a result above the length limit is SQLite's error, never
    // memory running out.
    if (!s.empty() && static_cast<std::size_t>(n) > length_limit(ctx) / s.size())
        return sqlite3_result_error_toobig(ctx);
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i) out += s;
    result_text(ctx, out);
}

void fn_space(sqlite3_context* ctx, int, sqlite3_value** argv) {
    long long n = sqlite3_value_int64(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    result_text(ctx, std::string(static_cast<std::size_t>(std::min<long long>(n, 100000)), ' '));
}

void fn_isnumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int vt = sqlite3_value_type(argv[0]);
    if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
    if (vt == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, is_number(arg_text(argv[0])) ? 1 : 0);
}

struct FunctionDef {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
    // What a PostgreSQL server has for it: nullptr for a function of the same name that the
    // schema makes there, "" for the server's own function (under the column's collation),
    // or the schema's functions the driver sends it as (see adapt_statement).
    const char* on_server;
};

constexpr const char* kConversions =
    "NOMINA_TO_INT NOMINA_TO_NUMBER NOMINA_TO_DATETIME NOMINA_TO_TEXT";

// The SQL Server functions the libraries' statements use, with SQL Server's meaning, on
// both engines. One list, so that what the driver stands in for is seen in one place.
const FunctionDef kFunctions[] = {
    {"LEN", 1, fn_len, true, nullptr},
    {"UPPER", 1, fn_upper, true, ""},
    {"LOWER", 1, fn_lower, true, ""},
    {"LIKE", 2, fn_like, true, "NOMINA_LIKE"},
    {"LIKE", 3, fn_like, true, "NOMINA_LIKE"},
    {"GETDATE", 0, fn_getdate, false, nullptr},
    {"YEAR", 1, fn_year, true, nullptr},
    {"MONTH", 1, fn_month, true, nullptr},
    {"DAY", 1, fn_day, true, nullptr},
    {"DATEADD", 3, fn_dateadd, true, "DATEADD NOMINA_DATEADD_DAYS"},
    {"DATEDIFF", 3, fn_datediff, true, nullptr},
    {"DATEPART", 2, fn_datepart, true, nullptr},
    {"CONVERT", 2, fn_convert, true, kConversions},
    {"CONVERT", 3, fn_convert, true, kConversions},
    {"CHARINDEX", 2, fn_charindex, true, nullptr},
    {"CHARINDEX", 3, fn_charindex, true, nullptr},
    {"REPLICATE", 2, fn_replicate, true, nullptr},
    {"SPACE", 1, fn_space, true, nullptr},
    {"ISNUMERIC", 1, fn_isnumeric, true, nullptr},
    {kAddFunction, 2, fn_add, true, nullptr},  // the server's + and - for texts call them
    {kSubtractFunction, 2, fn_subtract, true, nullptr},
};

// Every function runs through here: what it throws (memory running out for a huge text)
// is the statement's error, never an abort of the program that loaded the functions.
void guarded_function(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* f = static_cast<const FunctionDef*>(sqlite3_user_data(ctx));
    try {
        f->fn(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::length_error&) {
        sqlite3_result_error_toobig(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- The collation's version in the database --------------------------------------------

bool exec_plain(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string stored_collation_version(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, "SELECT VERSION FROM NOMINA_COLLATION WHERE NAME = 'NOMINA'", -1,
                           &st, nullptr) != SQLITE_OK) {
        return out;  // no such table yet: a new database, or one of an older build
    }
    if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

std::vector<std::string> server_function_names() {
    std::vector<std::string> out;
    for (const auto& f : kFunctions) {
        std::istringstream names(f.on_server ? f.on_server : f.name);
        for (std::string n; names >> n;) {
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
        }
    }
    return out;
}

namespace {
// A character's place among digits and ASCII letters in the collation: each has a primary
// weight of its own and the same secondary one, digits before letters, a letter's case
// only tertiary (so not counted at this strength). 0: any other byte.
constexpr std::array<std::uint8_t, 256> kSimpleWeights = [] {
    std::array<std::uint8_t, 256> w{};
    for (int d = 0; d < 10; ++d) w['0' + d] = static_cast<std::uint8_t>(1 + d);
    for (int l = 0; l < 26; ++l) {
        w['A' + l] = static_cast<std::uint8_t>(11 + l);
        w['a' + l] = static_cast<std::uint8_t>(11 + l);
    }
    return w;
}();

// The collation's answer without the collator where both texts are only digits and ASCII
// letters (most codes and keys): the first character whose weight differs decides, and a
// text that is the start of the other goes first. Texts the same byte for byte are equal
// whatever they hold. Anything else: nullopt, for the collator to answer.
std::optional<int> simple_order(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    int order = 0;
    for (; i < n; ++i) {
        const std::uint8_t wa = kSimpleWeights[static_cast<unsigned char>(a[i])];
        const std::uint8_t wb = kSimpleWeights[static_cast<unsigned char>(b[i])];
        if (!wa || !wb) return std::nullopt;
        if (wa != wb) {
            order = wa < wb ? -1 : 1;
            break;
        }
    }
    // The decision stands only if the rest of both texts is simple too.
    for (std::size_t k = i; k < a.size(); ++k)
        if (!kSimpleWeights[static_cast<unsigned char>(a[k])]) return std::nullopt;
    for (std::size_t k = i; k < b.size(); ++k)
        if (!kSimpleWeights[static_cast<unsigned char>(b[k])]) return std::nullopt;
    if (order) return order;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The collation's order of two texts, as compare_collated gives it: here for the
// connection's collation to call without going through the exported function.
int collated_order(std::string_view a, std::string_view b) {
    if (const std::optional<int> simple = simple_order(a, b)) return *simple;
    const UCollator* c = collator();
    if (!c) return compare_bytes(a, b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollUTF8(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return compare_bytes(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}
}  // namespace

int compare_collated(std::string_view a, std::string_view b) {
    return collated_order(a, b);
}

std::string collation_version() {
    const UCollator* c = collator();
    if (!c) return {};
    UVersionInfo icu, rules;
    u_getVersion(icu);
    ucol_getVersion(c, rules);
    char a[U_MAX_VERSION_STRING_LENGTH], b[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(icu, a);
    u_versionToString(rules, b);
    return std::string("ICU ") + a + " es " + b;
}

bool keep_collation_current(sqlite3* db) {
    const std::string version = collation_version();
    if (version.empty()) {
        set_error(kBadStatement, "the Spanish text collator is not available");
        return false;
    }
    if (stored_collation_version(db) == version) return true;
    // Indexes on text were ordered by another collator (or by another build's order):
    // rebuild them all before anything reads through them, then record this one.
    if (!exec_plain(db, "BEGIN IMMEDIATE")) return false;
    bool ok = exec_plain(db,
                         "CREATE TABLE IF NOT EXISTS NOMINA_COLLATION (NAME TEXT PRIMARY KEY, "
                         "VERSION TEXT NOT NULL)");
    if (ok && stored_collation_version(db) != version) {
        sqlite3_stmt* st = nullptr;
        ok = exec_plain(db, "REINDEX NOMINA") &&
             sqlite3_prepare_v2(db,
                                "INSERT OR REPLACE INTO NOMINA_COLLATION (NAME, VERSION) VALUES "
                                "('NOMINA', ?1)",
                                -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(st, 1, version.data(), static_cast<int>(version.size()),
                              SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    if (ok && exec_plain(db, "COMMIT")) return true;
    const std::string why = sqlite3_errmsg(db);
    exec_plain(db, "ROLLBACK");
    set_error(kBadStatement, "the text indexes could not be rebuilt for " + version + ": " + why);
    return false;
}

bool disable_unsafe_functions(sqlite3* db) {
    int now = 1;
    return sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &now) == SQLITE_OK &&
           now == 0;
}

bool register_sqlserver_functions(sqlite3* db) {
    if (!collator()) return false;
    if (sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, collate_text) !=
        SQLITE_OK) {
        return false;
    }
    for (const auto& f : kFunctions) {
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function(db, f.name, f.args, flags, const_cast<FunctionDef*>(&f),
                                    guarded_function, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// ---- Statement adaptation -------------------------------------------------------------
//
// The statement is read as tokens and rebuilt with the few changes SQLite needs: the first
// argument of DATEADD, DATEDIFF, DATEPART and CONVERT (a bare date part or type) becomes
// a text; CAST(value AS type) becomes CONVERT('type', value); ISNULL(a, b) becomes
// IFNULL(a, b) (ISNULL is an operator in SQLite); and every binary + and - becomes a call
// of the additive functions above, so that texts join and dates move by days. Everything
// else (spacing and comments included) is sent as written.

namespace {

struct SqlserverToken {
    enum Kind { Space, Text, Number, Word, Open, Close, Comma, Op, Other } kind;
    std::string_view text;
};

// The letters and digits are ASCII ones (the program keeps the C locale, where isalnum
// holds those and no other byte): tested in place, without a call for each byte.
constexpr bool ident_char_sqlserver(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' ||
           c == '$' || c == '#' || c == '@' || u >= 0x80;
}

// Whether upper(text) is `word` (a word in capitals), without making the copy when the text
// is ASCII; other texts go through upper(), whose folding can turn them into ASCII.
bool upper_is(std::string_view text, std::string_view word) {
    bool ascii = true;
    for (const char ch : text) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (!ascii) return upper(text) == word;
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if ((ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch) != word[i])
            return false;
    }
    return true;
}

std::vector<SqlserverToken> tokenize(std::string_view sql) {
    std::vector<SqlserverToken> out;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    auto push = [&](SqlserverToken::Kind k, std::size_t end) {
        out.push_back({k, sql.substr(i, end - i)});
        i = end;
    };
    while (i < n) {
        const char c = sql[i];
        std::size_t j = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < n && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
            push(SqlserverToken::Space, j);
        } else if (c == '-' && j < n && sql[j] == '-') {  // a comment to the end of the line
            while (j < n && sql[j] != '\n') ++j;
            push(SqlserverToken::Space, j);
        } else if (c == '/' && j < n && sql[j] == '*') {
            const std::size_t e = sql.find("*/", j + 1);
            push(SqlserverToken::Space, e == std::string_view::npos ? n : e + 2);
        } else if (c == '\'' || ((c == 'N' || c == 'n') && j < n && sql[j] == '\'')) {
            if (c != '\'') ++j;
            while (j < n) {
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(SqlserverToken::Text, std::min(j + 1, n));
        } else if (c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            while (j < n && sql[j] != close) ++j;
            std::size_t e = std::min(j + 1, n);
            while (e < n && sql[e] == '.') {  // [T].[C], "T".C
                std::size_t k = e + 1;
                while (k < n && (ident_char_sqlserver(sql[k]) || sql[k] == '*')) ++k;
                e = k;
            }
            push(SqlserverToken::Word, e);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && j < n && std::isdigit(static_cast<unsigned char>(sql[j])))) {
            while (j < n &&
                   (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '.' ||
                    ((sql[j] == '+' || sql[j] == '-') && (sql[j - 1] == 'e' || sql[j - 1] == 'E') &&
                     std::isdigit(static_cast<unsigned char>(sql[i]))))) {
                ++j;
            }
            push(SqlserverToken::Number, j);
        } else if (ident_char_sqlserver(c) || c == '?' || c == ':') {
            while (j < n && (ident_char_sqlserver(sql[j]) || sql[j] == '.' ||
                             (sql[j] == '*' && sql[j - 1] == '.'))) {
                ++j;
            }
            push(SqlserverToken::Word, j);
        } else if (c == '(') {
            push(SqlserverToken::Open, j);
        } else if (c == ')') {
            push(SqlserverToken::Close, j);
        } else if (c == ',') {
            push(SqlserverToken::Comma, j);
        } else if (c == '|' && j < n && sql[j] == '|') {
            push(SqlserverToken::Op, j + 1);
        } else if ((c == '<' || c == '>') && j < n && sql[j] == c) {
            push(SqlserverToken::Op, j + 1);
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '&' ||
                   c == '|' || c == '^' || c == '~') {
            push(SqlserverToken::Op, j);
        } else {
            // Comparisons and anything else end an arithmetic expression.
            while (j < n && (sql[j] == '=' || sql[j] == '>' || sql[j] == '<') &&
                   (c == '<' || c == '>' || c == '!' || c == '=')) {
                ++j;
            }
            push(SqlserverToken::Other, j);
        }
    }
    return out;
}

// Words that are never an operand: they end an arithmetic expression.
bool reserved_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "SELECT",    "FROM",       "WHERE",  "AND",       "OR",      "NOT",    "IS",
        "IN",        "LIKE",       "GLOB",   "BETWEEN",   "ESCAPE",  "AS",     "ON",
        "USING",     "JOIN",       "INNER",  "OUTER",     "CROSS",   "FULL",   "NATURAL",
        "GROUP",     "ORDER",      "BY",     "HAVING",    "UNION",   "ALL",    "EXCEPT",
        "INTERSECT", "DISTINCT",   "TOP",    "LIMIT",     "OFFSET",  "WHEN",   "THEN",
        "ELSE",      "END",        "SET",    "VALUES",    "INTO",    "INSERT", "UPDATE",
        "DELETE",    "CREATE",     "TABLE",  "INDEX",     "DROP",    "ALTER",  "ASC",
        "DESC",      "COLLATE",    "EXISTS", "DEFAULT",   "PRIMARY", "KEY",    "UNIQUE",
        "CHECK",     "REFERENCES", "WITH",   "RETURNING", "CASE",    "ISNULL", "NOTNULL",
        "OVER"};
    // The words are ASCII: a word with any other character is none of them.
    if (w.size() > 10) return false;
    char u[11];
    for (std::size_t i = 0; i < w.size(); ++i) {
        const char ch = w[i];
        u[i] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
    const std::string_view word(u, w.size());
    for (const std::string_view k : kWords) {
        if (word == k) return true;
    }
    return false;
}

// A quoted text that is a date as the database writes dates, with or without a time, in
// the database's one form of that moment; any other text as it is. A time with fractions
// of a second has no such form and stays as written.
std::string moment_literal(const std::string& quoted) {
    if (quoted.size() < 3 || quoted.back() != '\'') return quoted;
    const std::string_view inner(quoted.data() + 1, quoted.size() - 2);
    if (inner.find('\'') != std::string_view::npos) return quoted;
    Date d;
    Time t;
    if (!date_text(inner, d, t) || year_of(d) == 0) return quoted;
    if (t > no_time && (t.clock_number() - 1) % 100 != 0) return quoted;
    return "'" + sql_datetime_text(d, t) + "'";
}

// A statement's literal taken out of its text (see statement_shape) is written in its place
// as a placeholder: a quote, kPlaceholderMark, the literal's number, kPlaceholderMark and a
// quote. The mark is a byte no statement holds outside a literal.
constexpr char kPlaceholderMark = '\x01';

// The number of the placeholder `text` is ('\x01' number '\x01'), or npos.
std::size_t placeholder_index(std::string_view text) {
    if (text.size() < 5 || text[0] != '\'' || text[1] != kPlaceholderMark ||
        text[text.size() - 2] != kPlaceholderMark || text.back() != '\'')
        return std::string::npos;
    std::size_t k = 0;
    for (std::size_t i = 2; i + 2 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::string::npos;
        k = k * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return k;
}

class Adapter {
  public:
    Adapter(std::string_view sql, bool postgres) : tokens_(tokenize(sql)), postgres_(postgres) {}
    // Reads the statement's literals as placeholders, noting in `moments` those in the place
    // of a compared moment.
    void note_moments(std::vector<std::size_t>* moments) { moments_ = moments; }
    std::string run() {
        std::size_t i = 0;
        std::string out = level(i, Stop::End);
        // A stray ")" at the top: keep it and go on.
        while (i < tokens_.size()) {
            out += tokens_[i++].text;
            out += level(i, Stop::End);
        }
        return out;
    }

  private:
    enum class Stop { End, Close, EndWord };
    struct Item {
        enum Kind { Operand, Operator, Boundary } kind;
        std::string space;  // what came before it (blanks, comments)
        std::string text;   // as it is sent
    };

    std::vector<SqlserverToken> tokens_;
    // PostgreSQL: + and - stay operators (the schema gives text its own), ISNULL is
    // COALESCE, and CAST is the server's own.
    bool postgres_ = false;
    // Where the statement's literals stand for placeholders (see statement_shape): the
    // placeholders in the place of a compared moment, which are left as they are and noted
    // here, to be written as the moment their literal holds when it is put back.
    std::vector<std::size_t>* moments_ = nullptr;

    bool at_word(std::size_t i, const char* w) const {
        return i < tokens_.size() && tokens_[i].kind == SqlserverToken::Word &&
               upper_is(tokens_[i].text, w);
    }
    std::size_t skip_space(std::size_t i) const {
        while (i < tokens_.size() && tokens_[i].kind == SqlserverToken::Space) ++i;
        return i;
    }

    // The tokens from i up to the stop (a ")" at this depth, the END of a CASE, or the end),
    // rebuilt; i is left on the stop.
    std::string level(std::size_t& i, Stop stop) {
        std::vector<Item> items;
        std::string space;
        while (i < tokens_.size()) {
            const SqlserverToken& t = tokens_[i];
            if (t.kind == SqlserverToken::Space) {
                space += t.text;
                ++i;
                continue;
            }
            if (t.kind == SqlserverToken::Close && stop != Stop::End) break;
            if (stop == Stop::EndWord && at_word(i, "END")) break;
            Item item{Item::Operand, std::move(space), {}};
            space.clear();
            switch (t.kind) {
                case SqlserverToken::Text:
                    // N'...' is SQL Server's national text; every text is Unicode here.
                    item.text = t.text.front() == '\'' ? t.text : t.text.substr(1);
                    ++i;
                    break;
                case SqlserverToken::Number:
                    item.text = postgres_ ? postgres_number(t.text) : std::string(t.text);
                    ++i;
                    break;
                case SqlserverToken::Op:
                    item.kind = Item::Operator;
                    item.text = t.text;
                    ++i;
                    break;
                case SqlserverToken::Open:
                    ++i;
                    item.text = "(" + level(i, Stop::Close);
                    item.text += close(i);
                    break;
                case SqlserverToken::Word:
                    item.text = word(i);
                    if (item.text.empty()) {  // a reserved word
                        item.kind = Item::Boundary;
                        item.text = tokens_[i++].text;
                    }
                    break;
                default:
                    item.kind = Item::Boundary;
                    item.text = t.text;
                    ++i;
                    break;
            }
            items.push_back(std::move(item));
        }
        compared_moments(items);
        if (postgres_) return postgres_items(items) + space;
        return join(items) + space;
    }

    static bool comparison(const Item& item) {
        if (item.kind != Item::Boundary) return false;
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"}) {
            if (item.text == op) return true;
        }
        return false;
    }

    // A text compared with a date-time value is compared as the moment it writes, as SQL
    // Server converts it: each text operand of a comparison or a BETWEEN that is a date,
    // with or without a time, is sent in the one form the database keeps moments in (the
    // date alone at midnight), so that '20250228 00:00:00' equals '20250228'.
    void compared_moments(std::vector<Item>& items) const {
        bool in_between = false;     // after a BETWEEN, before its AND
        bool bound_follows = false;  // the item after a BETWEEN or its AND is a bound
        for (std::size_t k = 0; k < items.size(); ++k) {
            Item& item = items[k];
            const bool bound = bound_follows;
            bound_follows = false;
            if (item.kind == Item::Boundary) {
                if (upper_is(item.text, "BETWEEN")) {
                    in_between = bound_follows = true;
                } else if (in_between && upper_is(item.text, "AND")) {
                    in_between = false;
                    bound_follows = true;
                }
                continue;
            }
            if (item.kind != Item::Operand || item.text.empty() || item.text.front() != '\'') {
                continue;
            }
            const std::size_t held = moments_ ? placeholder_index(item.text) : std::string::npos;
            if (held == std::string::npos && item.text.size() < 10) continue;
            const Item* before = k > 0 ? &items[k - 1] : nullptr;
            const Item* after = k + 1 < items.size() ? &items[k + 1] : nullptr;
            const bool tested = after && (comparison(*after) || (after->kind == Item::Boundary &&
                                                                 upper_is(after->text, "BETWEEN")));
            if (bound || tested || (before && comparison(*before))) {
                if (held != std::string::npos) {
                    moments_->push_back(held);
                } else {
                    item.text = moment_literal(item.text);
                }
            }
        }
    }

    std::string close(std::size_t& i) {
        if (i < tokens_.size() && tokens_[i].kind == SqlserverToken::Close) {
            ++i;
            return ")";
        }
        return {};
    }

    // An operand that starts with a word: a column, NULL, a CASE expression or a call.
    // Empty for a reserved word, which the caller keeps as a boundary.
    std::string word(std::size_t& i) {
        const std::string name(tokens_[i].text);
        const std::string u = upper(name);
        if (u == "CASE") {
            ++i;
            std::string inner = level(i, Stop::EndWord);
            std::string end;
            if (at_word(i, "END")) end = tokens_[i++].text;
            return name + inner + end;
        }
        const std::size_t open = skip_space(i + 1);
        const bool call = open < tokens_.size() && tokens_[open].kind == SqlserverToken::Open;
        if (u == "NULL" || (!call && !reserved_word(u))) {
            ++i;
            return name;
        }
        if (!call || (reserved_word(u) && u != "ISNULL")) return {};
        std::string between;
        for (std::size_t k = i + 1; k < open; ++k) between += tokens_[k].text;
        i = open + 1;
        if (u == "CAST") {
            std::string call = cast(i);
            return postgres_ ? postgres_conversion(call) : call;
        }
        const bool quoted_first =
            u == "DATEADD" || u == "DATEDIFF" || u == "DATEPART" || u == "CONVERT";
        std::string args = quoted_first ? bare_first_argument(i) : std::string();
        args += level(i, Stop::Close);
        args += close(i);
        if (u == "ISNULL") return (postgres_ ? "COALESCE" : "IFNULL") + between + "(" + args;
        if (u == "CONVERT" && postgres_) return postgres_conversion("CONVERT(" + args);
        if (u == "DATEADD" && postgres_) return postgres_dateadd(name + between + "(" + args);
        return name + between + "(" + args;
    }

    // The first argument of the call at i when it is bare words (a date part, a type such
    // as VARCHAR(10) or NUMERIC(18,2)), as a text up to its comma; empty otherwise.
    std::string bare_first_argument(std::size_t& i) {
        std::size_t k = i;
        std::string lead;
        while (k < tokens_.size() && tokens_[k].kind == SqlserverToken::Space)
            lead += tokens_[k++].text;
        std::string arg;
        int depth = 0;
        for (; k < tokens_.size(); ++k) {
            const SqlserverToken& t = tokens_[k];
            if (depth == 0 && (t.kind == SqlserverToken::Comma || t.kind == SqlserverToken::Close))
                break;
            if (t.kind == SqlserverToken::Open) ++depth;
            if (t.kind == SqlserverToken::Close) --depth;
            const bool bare = t.kind == SqlserverToken::Word || t.kind == SqlserverToken::Number ||
                              t.kind == SqlserverToken::Space || t.kind == SqlserverToken::Open ||
                              t.kind == SqlserverToken::Close ||
                              (depth > 0 && t.kind == SqlserverToken::Comma);
            if (!bare || (t.kind == SqlserverToken::Word && t.text.front() == '?')) return {};
            arg += t.text;
        }
        if (k >= tokens_.size() || tokens_[k].kind != SqlserverToken::Comma || trim(arg).empty())
            return {};
        i = k;
        return lead + "'" + trim(arg) + "'";
    }

    // CAST(value AS type) at i (just after its "("), sent as CONVERT('type', value).
    std::string cast(std::size_t& i) {
        // The last AS at this depth separates the value from the type.
        std::size_t as = std::string::npos, k = i;
        int depth = 0;
        for (; k < tokens_.size(); ++k) {
            const SqlserverToken& t = tokens_[k];
            if (t.kind == SqlserverToken::Open) ++depth;
            if (t.kind == SqlserverToken::Close) {
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0 && t.kind == SqlserverToken::Word && upper_is(t.text, "AS")) as = k;
        }
        if (as == std::string::npos || k >= tokens_.size()) {
            // Not a CAST this adapter reads: sent as written.
            std::string as_written = "CAST(" + level(i, Stop::Close);
            return as_written + close(i);
        }
        std::string type;
        for (std::size_t t = as + 1; t < k; ++t) type += tokens_[t].text;
        std::vector<SqlserverToken> value(tokens_.begin() + static_cast<std::ptrdiff_t>(i),
                                          tokens_.begin() + static_cast<std::ptrdiff_t>(as));
        std::string value_sql;
        {
            Adapter inner(std::move(value), postgres_);
            inner.moments_ = moments_;
            value_sql = inner.run();
        }
        i = k + 1;
        return "CONVERT('" + trim(type) + "', " + trim(value_sql) + ")";
    }

    static bool text_literal(const Item& it) {
        return it.kind == Item::Operand && it.text.size() >= 2 && it.text.front() == '\'' &&
               it.text.back() == '\'';
    }

    static bool boundary(const Item& it, const char* word) {
        return it.kind == Item::Boundary && upper_is(it.text, word);
    }

    // Every LIKE of one depth as a call of the schema's NOMINA_LIKE (the server's LIKE has
    // no sets, counts case and trailing blanks, and reads a backslash as an escape): the
    // operands are the runs of operands and operators on either side, up to the words and
    // comparisons around them, which bind less than LIKE on the server too.
    static std::vector<Item> postgres_likes(const std::vector<Item>& items) {
        std::vector<Item> out;
        std::size_t k = 0;
        auto run_end = [&](std::size_t j) {
            while (j < items.size() && items[j].kind != Item::Boundary) ++j;
            return j;
        };
        auto text_of = [&](std::size_t b, std::size_t e) {
            std::string t;
            for (std::size_t j = b; j < e; ++j)
                t += (j == b ? std::string() : items[j].space) + items[j].text;
            return t;
        };
        for (; k < items.size(); ++k) {
            if (!boundary(items[k], "LIKE")) {
                out.push_back(items[k]);
                continue;
            }
            const bool negated = !out.empty() && boundary(out.back(), "NOT");
            std::size_t left = out.size() - (negated ? 1 : 0);
            std::size_t start = left;
            while (start > 0 && out[start - 1].kind != Item::Boundary) --start;
            const std::size_t right_end = run_end(k + 1);
            if (start == left || right_end == k + 1) {  // not a LIKE this reads: as written
                out.push_back(items[k]);
                continue;
            }
            std::string call = "NOMINA_LIKE(";
            for (std::size_t j = start; j < left; ++j)
                call += (j == start ? std::string() : out[j].space) + out[j].text;
            call += ", " + text_of(k + 1, right_end);
            std::size_t next = right_end;
            if (next < items.size() && boundary(items[next], "ESCAPE") &&
                run_end(next + 1) > next + 1) {
                call += ", " + text_of(next + 1, run_end(next + 1));
                next = run_end(next + 1);
            }
            Item like{Item::Operand, out[start].space, (negated ? "NOT " : "") + call + ")"};
            out.resize(start);
            out.push_back(std::move(like));
            k = next - 1;
        }
        return out;
    }

    // The items of one depth as PostgreSQL takes them: LIKE as NOMINA_LIKE, and a text
    // compared with = and the other comparisons without its trailing blanks (they never count
    // in a comparison of texts, and the server would count them).
    static std::string postgres_items(const std::vector<Item>& all) {
        const std::vector<Item> items = postgres_likes(all);
        std::vector<std::string> out;
        for (const Item& it : items) out.push_back(it.space + it.text);
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Item& it = items[k];
            const bool comparison =
                it.kind == Item::Boundary &&
                (it.text == "=" || it.text == "<>" || it.text == "!=" || it.text == "<" ||
                 it.text == ">" || it.text == "<=" || it.text == ">=");
            if (comparison && k + 1 < items.size() && text_literal(items[k + 1])) {
                const std::string& t = items[k + 1].text;
                std::size_t e = t.size() - 1;
                while (e > 1 && t[e - 1] == ' ') --e;
                out[k + 1] = items[k + 1].space + t.substr(0, e) + "'";
            }
        }
        std::string joined;
        for (const std::string& o : out) joined += o;
        return joined;
    }

    // The arguments after the first of the call `call` (from `from`, just after the first
    // argument, to the call's closing parenthesis), split at the commas outside quotes and
    // parentheses.
    static std::vector<std::string> top_level_arguments(const std::string& call, std::size_t from) {
        std::vector<std::string> out;
        int depth = 0;
        std::size_t i = call.find(',', from);
        if (i == std::string::npos) return out;
        std::string current;
        for (++i; i < call.size(); ++i) {
            const char ch = call[i];
            if (ch == '\'' || ch == '"') {
                const std::size_t end = call.find(ch, i + 1);
                if (end == std::string::npos) return {};
                current += call.substr(i, end - i + 1);
                i = end;
                continue;
            }
            if (ch == '(') ++depth;
            if (ch == ')') {
                if (depth == 0) {
                    out.push_back(current);
                    return i + 1 == call.size() ? out : std::vector<std::string>{};
                }
                --depth;
            }
            if (ch == ',' && depth == 0) {
                out.push_back(current);
                current.clear();
                continue;
            }
            current += ch;
        }
        return {};
    }

    // DATEADD of days ('dd', 'd' or 'day') as one expression the server inlines for a plain
    // stored date, instead of a call of the function for each row (the absence count moves
    // every absence's first day); any other call as it is.
    // SQL Server's binary literal (0x00000000) set into a column: PostgreSQL before 16 has
    // no hexadecimal number, so it goes as its decimal value; SQLite reads it as written.
    static std::string postgres_number(std::string_view text) {
        if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
            text.size() > 18) {
            return std::string(text);
        }
        unsigned long long v = 0;
        for (std::size_t k = 2; k < text.size(); ++k) {
            const int d = std::isdigit(static_cast<unsigned char>(text[k])) ? text[k] - '0'
                          : (std::tolower(static_cast<unsigned char>(text[k])) >= 'a' &&
                             std::tolower(static_cast<unsigned char>(text[k])) <= 'f')
                              ? std::tolower(static_cast<unsigned char>(text[k])) - 'a' + 10
                              : -1;
            if (d < 0) return std::string(text);
            v = v * 16 + static_cast<unsigned long long>(d);
        }
        return std::to_string(v);
    }
    static std::string postgres_dateadd(const std::string& call) {
        const std::size_t q = call.find('\'');
        const std::size_t e = q == std::string::npos ? q : call.find('\'', q + 1);
        if (e == std::string::npos || !only_blanks_between(call, call.find('(') + 1, q))
            return call;
        const std::string part = lower(trim(call.substr(q + 1, e - q - 1)));
        if (part != "dd" && part != "d" && part != "day") return call;
        const std::vector<std::string> args = top_level_arguments(call, e + 1);
        if (args.size() != 2 || !only_blanks_between(call, e + 1, call.find(',', e + 1)))
            return call;
        return "NOMINA_DATEADD_DAYS(" + trim(args[0]) + ", " + trim(args[1]) + ")";
    }

    static bool only_blanks_between(const std::string& s, std::size_t from, std::size_t to) {
        if (to == std::string::npos || from > to) return false;
        for (std::size_t i = from; i < to; ++i) {
            if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') return false;
        }
        return true;
    }

    // CONVERT('type', value[, style]) as the server's call of the conversion the type names
    // (each with the one result type PostgreSQL needs to know before it runs).
    static std::string postgres_conversion(const std::string& call) {
        const std::size_t q = call.find('\'');
        const std::size_t e = q == std::string::npos ? q : call.find('\'', q + 1);
        if (e == std::string::npos) return call;
        // CONVERT(VARCHAR, value, 20), the style of the accumulation cache's stamps: an
        // expression the server inlines instead of a call of the conversion for each row.
        if (upper(trim(call.substr(q + 1, e - q - 1))) == "VARCHAR") {
            const std::vector<std::string> args = top_level_arguments(call, e + 1);
            if (args.size() == 2 && trim(args[1]) == "20")
                return "NOMINA_TEXT_STYLE20(" + trim(args[0]) + ")";
        }
        // A type no conversion gives goes to the one of texts, which refuses it as SQLite does.
        const auto type = target_type(call.substr(q + 1, e - q - 1));
        const char* fn = "NOMINA_TO_TEXT";
        switch (type ? conversion_kind(type->name) : Kind::Unknown) {
            case Kind::Integer:
                fn = "NOMINA_TO_INT";
                break;
            case Kind::Exact:
            case Kind::Float:
                fn = "NOMINA_TO_NUMBER";
                break;
            case Kind::DateTime:
                fn = "NOMINA_TO_DATETIME";
                break;
            default:
                break;
        }
        return fn + call.substr(call.find('('));
    }

    Adapter(std::vector<SqlserverToken> tokens, bool postgres)
        : tokens_(std::move(tokens)), postgres_(postgres) {}

    // The items of one depth, with every arithmetic expression that has a binary + or -
    // written as calls of the additive functions.
    static std::string join(const std::vector<Item>& items) {
        std::string out;
        std::size_t k = 0;
        while (k < items.size()) {
            const std::size_t end = expression_end(items, k);
            if (end == k) {
                out += items[k].space;
                out += items[k].text;
                ++k;
                continue;
            }
            out += fold(items, k, end);
            k = end;
        }
        return out;
    }

    static bool is_op(const Item& it, char c) {
        return it.kind == Item::Operator && it.text.size() == 1 && it.text[0] == c;
    }

    // The end of the arithmetic expression that starts at k: operands joined by operators,
    // with signs before operands. k when none starts there.
    static std::size_t expression_end(const std::vector<Item>& items, std::size_t k) {
        bool want_operand = true;
        std::size_t end = k, j = k;
        for (; j < items.size(); ++j) {
            const Item& it = items[j];
            if (want_operand) {
                if (it.kind == Item::Operand) {
                    want_operand = false;
                    end = j + 1;
                } else if (!(is_op(it, '+') || is_op(it, '-') || is_op(it, '~'))) {
                    break;
                }
            } else if (it.kind == Item::Operator) {
                want_operand = true;
            } else {
                break;
            }
        }
        return end;
    }

    static std::string fold(const std::vector<Item>& items, std::size_t b, std::size_t e) {
        // Terms between the binary + and - of this expression; bitwise operators (below +
        // in SQLite, beside it in SQL Server) leave the expression as written.
        std::vector<std::string> terms(1);
        std::vector<char> ops;
        bool after_operand = false, plain = false;
        for (std::size_t j = b; j < e; ++j) {
            const Item& it = items[j];
            if (it.kind == Item::Operator && (it.text == "&" || it.text == "|" || it.text == "^" ||
                                              it.text == "<<" || it.text == ">>")) {
                plain = true;
            }
            if (after_operand && (is_op(it, '+') || is_op(it, '-'))) {
                ops.push_back(it.text[0]);
                terms.emplace_back();
                after_operand = false;
                continue;
            }
            terms.back() += (terms.back().empty() ? std::string() : it.space) + it.text;
            after_operand = it.kind == Item::Operand;
        }
        std::string out = items[b].space;
        if (plain || ops.empty()) {
            for (std::size_t j = b; j < e; ++j)
                out += (j == b ? "" : items[j].space) + items[j].text;
            return out;
        }
        std::string acc = terms[0];
        for (std::size_t t = 0; t < ops.size(); ++t) {
            acc = std::string(ops[t] == '+' ? kAddFunction : kSubtractFunction) + "(" + acc + ", " +
                  terms[t + 1] + ")";
        }
        return out + acc;
    }
};

}  // namespace

namespace {

// A byte in capitals: a to z and nothing else, as toupper folds in the C locale the program
// keeps.
char ascii_upper_sqlserver(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The word `w` (in capitals) at `i` of `sql`, in any case.
bool word_at(std::string_view sql, std::size_t i, std::string_view w) {
    if (i > sql.size() || sql.size() - i < w.size()) return false;
    for (std::size_t k = 0; k < w.size(); ++k) {
        if (ascii_upper_sqlserver(sql[i + k]) != w[k]) return false;
    }
    return true;
}

// Whether `w` (in capitals) stands anywhere in `sql`, in any case, read in place.
bool holds_word(std::string_view sql, std::string_view w) {
    for (std::size_t i = 0; i + w.size() <= sql.size(); ++i) {
        if (word_at(sql, i, w)) return true;
    }
    return false;
}

// Whether the text from the quote at `q` is one a comparison sends as a moment: a date and a
// time ('yyyymmdd hh:...'), or a date with separators ('yyyy/mm/dd', 'yyyy-mm-dd'), with or
// without a time.
bool moment_like_text(std::string_view sql, std::size_t q) {
    std::size_t k = q + 1;
    while (k < sql.size() && k < q + 9 && std::isdigit(static_cast<unsigned char>(sql[k]))) ++k;
    if (k == q + 9 && k < sql.size() && (sql[k] == ' ' || sql[k] == 'T')) return true;
    return k == q + 5 && k < sql.size() && (sql[k] == '/' || sql[k] == '-');
}

// Whether one of the words the adapter rewrites starts at `i` (a letter N, C, I or D), in any
// case: N', CAST, CONVERT, ISNULL, DATEADD, DATEDIFF, DATEPART.
bool rewritten_word_at(std::string_view sql, std::size_t i) {
    switch (ascii_upper_sqlserver(sql[i])) {
        case 'N':
            return i + 1 < sql.size() && sql[i + 1] == '\'';
        case 'C':
            return word_at(sql, i, "CAST") || word_at(sql, i, "CONVERT");
        case 'I':
            return word_at(sql, i, "ISNULL");
        default:  // 'D'
            return word_at(sql, i, "DATE") &&
                   (word_at(sql, i + 4, "ADD") || word_at(sql, i + 4, "DIFF") ||
                    word_at(sql, i + 4, "PART"));
    }
}

// Whether the statement holds anything the adapter changes, read anywhere in it: a "+" or
// "-", a national text (N'...'), or one of the words it rewrites, in any case (inside literals
// too, which only errs on the side of adapting), or a text of a date the adapter writes as a
// moment. The answer for texts with quoted names or block comments, whose literals the quick
// reading below does not follow.
bool needs_adapting_anywhere(std::string_view sql) {
    // One pass for a "+" or "-" and for the words in any case, read in place (the program
    // keeps the C locale: toupper folds a to z and nothing else). A byte's class: 1 for
    // "+" and "-", 2 for the first letter of a word.
    static constexpr auto kClass = [] {
        std::array<unsigned char, 256> c{};
        c['+'] = c['-'] = 1;
        for (const char l : std::string_view("NCIDncid")) c[static_cast<unsigned char>(l)] = 2;
        return c;
    }();
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const unsigned char kind = kClass[static_cast<unsigned char>(sql[i])];
        if (kind == 0) continue;
        if (kind == 1) return true;
        if (rewritten_word_at(sql, i)) return true;
    }
    // A text of a date and a time or a date with separators, at any quote.
    for (std::size_t q = sql.find('\''); q != std::string_view::npos; q = sql.find('\'', q + 1)) {
        if (moment_like_text(sql, q)) return true;
    }
    return false;
}

// The end of the literal whose quote is at `q` (the position of its closing quote, '' being a
// quote inside it), as the adapter's tokens read it; npos when it is not closed.
std::size_t literal_end(std::string_view sql, std::size_t q) {
    for (std::size_t j = q + 1;;) {
        j = sql.find('\'', j);
        if (j == std::string_view::npos) return j;
        if (j + 1 < sql.size() && sql[j + 1] == '\'') {
            j += 2;
            continue;
        }
        return j;
    }
}

// Whether the statement holds anything the adapter changes: a "+" or "-", a national text
// (N'...'), or one of the words it rewrites, in any case, outside the literals (the adapter
// keeps what is inside them as written), or a literal of a date it writes as a moment. Most
// statements hold none, and are then sent exactly as written without being read as tokens.
// One pass; a text with a quoted name, a block comment or a literal left open is read as a
// whole instead. A word is looked at where it starts only: the adapter's tokens never start
// a word after a letter, a digit or another character of a word.
bool needs_adapting(std::string_view sql) {
    // A byte's class: 1 for "+" and "-", 2 for a character of a word (as the adapter's tokens
    // read words), 3 for a quote, 4 for what could open a quoted name or a comment.
    static constexpr auto kClass = [] {
        std::array<unsigned char, 256> c{};
        for (int b = 0; b < 256; ++b) {
            if (ident_char_sqlserver(static_cast<char>(b))) c[b] = 2;
        }
        c['+'] = c['-'] = 1;
        c['\''] = 3;
        c['"'] = c['['] = c['`'] = c['/'] = 4;
        return c;
    }();
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        switch (kClass[static_cast<unsigned char>(sql[i])]) {
            case 0:
                ++i;
                break;
            case 1:
                return true;
            case 2: {
                const char u = ascii_upper_sqlserver(sql[i]);
                if ((u == 'N' || u == 'C' || u == 'I' || u == 'D') && rewritten_word_at(sql, i))
                    return true;
                do ++i;
                while (i < n && kClass[static_cast<unsigned char>(sql[i])] == 2);
                break;
            }
            case 3: {
                if (moment_like_text(sql, i)) return true;
                const std::size_t e = literal_end(sql, i);
                if (e == std::string_view::npos) return needs_adapting_anywhere(sql);
                i = e + 1;
                break;
            }
            default:
                if (sql[i] == '/' && !(i + 1 < n && sql[i + 1] == '*')) {
                    ++i;
                    break;
                }
                return needs_adapting_anywhere(sql);
        }
    }
    return false;
}

std::atomic<NeverNullColumn> g_never_null{nullptr};

bool order_word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
           (static_cast<unsigned char>(c) & 0x80);
}

// The one table a statement (in capitals) reads, where its top level is "SELECT <list> FROM
// <table>" followed by nothing or by WHERE, GROUP, HAVING, ORDER or LIMIT: no join, no second
// table, no union, no second statement. `plain` where the list is "*" or columns named alone
// (no alias, no expression), so that a name of its ORDER BY is the table's column and not an
// output's. An empty name otherwise.
struct SoleTable {
    std::string name;
    bool plain = false;
};
SoleTable sole_table(const std::string& up) {
    std::vector<std::string> tokens;  // the top level's words and signs
    const std::size_t n = up.size();
    int depth = 0;
    for (std::size_t i = 0; i < n;) {
        const char c = up[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            if (c != '\'') return {};  // a quoted name: not read here
            const std::size_t e = literal_end(up, i);
            if (e == std::string::npos) return {};
            if (depth == 0) tokens.emplace_back("'");
            i = e + 1;
        } else if (c == '-' && i + 1 < n && up[i + 1] == '-') {
            const std::size_t e = up.find('\n', i);
            i = e == std::string::npos ? n : e;
        } else if (c == '/' && i + 1 < n && up[i + 1] == '*') {
            const std::size_t e = up.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (order_word_char(c)) {
            std::size_t j = i;
            while (j < n && order_word_char(up[j])) ++j;
            if (depth == 0) tokens.emplace_back(up, i, j - i);
            i = j;
        } else {
            if (c == ')' && --depth < 0) return {};
            if (depth == 0 && !std::isspace(static_cast<unsigned char>(c)))
                tokens.emplace_back(1, c);
            if (c == '(') ++depth;
            ++i;
        }
    }
    if (tokens.empty() || tokens[0] != "SELECT") return {};
    std::size_t from = 1;
    while (from < tokens.size() && tokens[from] != "FROM") ++from;
    if (from + 1 >= tokens.size()) return {};
    const std::string& table = tokens[from + 1];
    if (!order_word_char(table[0]) || table.find('.') != std::string::npos) return {};
    if (from + 2 < tokens.size()) {
        const std::string& after = tokens[from + 2];
        if (after != "WHERE" && after != "GROUP" && after != "HAVING" && after != "ORDER" &&
            after != "LIMIT")
            return {};
    }
    for (const std::string& t : tokens) {
        if (t == "UNION" || t == "INTERSECT" || t == "EXCEPT" || t == ";" || t == "JOIN") return {};
    }
    SoleTable sole{table, false};
    if (from == 2 && tokens[1] == "*") {
        sole.plain = true;
    } else {
        // Names and commas in turn, a name first and last.
        sole.plain = from > 1 && from % 2 == 0;
        for (std::size_t k = 1; k < from && sole.plain; ++k) {
            const std::string& t = tokens[k];
            sole.plain = k % 2 == 1
                             ? order_word_char(t[0]) && t != "DISTINCT" && t != "TOP" &&
                                   t != "ALL" && !std::isdigit(static_cast<unsigned char>(t[0]))
                             : t == ",";
        }
    }
    return sole;
}

// Whether an item of the top level's ORDER BY (as written, in capitals) is a column of the
// statement's sole table that never holds NULL: a name alone, or with the table's name before
// it, and ASC or DESC after it or not.
bool never_null_item(std::string_view item, const SoleTable& sole, NeverNullColumn never_null) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    std::size_t end = 0;
    while (end < item.size() && order_word_char(item[end])) ++end;
    std::string_view name = item.substr(0, end), rest = item.substr(end);
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    if (name.empty() || !(rest.empty() || rest == "ASC" || rest == "DESC")) return false;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        if (!sole.plain) return false;
    } else {
        if (name.substr(0, dot) != sole.name) return false;
        name.remove_prefix(dot + 1);
    }
    return !name.empty() && never_null(sole.name, name);
}

}  // namespace

void set_never_null_column(NeverNullColumn never_null) {
    g_never_null.store(never_null);
}

namespace {

// SQL Server (and SQLite) sort NULL before every value in an ascending order and after
// them in a descending one; PostgreSQL does the opposite. On PostgreSQL every item of every
// ORDER BY that does not say where its NULLs go gets SQL Server's place: NULLS FIRST, or
// NULLS LAST after DESC (dates without a day are NULL, and the libraries read "the earliest"
// as the first row). A column of a statement's sole table that never holds NULL is left as
// it is: the same order, and the one the table's index gives.
std::string nulls_as_sql_server(std::string text) {
    // Most statements have no ORDER in any case: they go as they are, unread further.
    if (!holds_word(text, "ORDER")) return text;
    std::string up = text;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const NeverNullColumn never_null = g_never_null.load();
    const SoleTable sole = never_null ? sole_table(up) : SoleTable{};
    struct Level {
        bool ordering = false;  // inside the list of an ORDER BY of this level
        bool has_nulls = false;
        bool desc = false;
        std::size_t item_end = std::string::npos;    // where the item's last token ends in `out`
        std::size_t item_start = std::string::npos;  // where the item begins in `out`
    };
    std::vector<Level> levels(1);
    std::string out;
    out.reserve(text.size() + 32);
    std::string previous_word;
    // `up` and `out` hold the same text up to the items' marks, which are inserted as they
    // close: the item as written is read from `out`, in capitals.
    auto close_item = [&](Level& l) {
        if (!l.ordering || l.item_end == std::string::npos) return;
        bool keep = false;
        if (!l.has_nulls && !sole.name.empty() && &l == &levels.front() &&
            l.item_start != std::string::npos && l.item_start <= l.item_end) {
            std::string item = out.substr(l.item_start, l.item_end - l.item_start);
            for (char& ch : item)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            keep = never_null_item(item, sole, never_null);
        }
        if (!l.has_nulls && !keep) out.insert(l.item_end, l.desc ? " NULLS LAST" : " NULLS FIRST");
        l.has_nulls = l.desc = false;
        l.item_end = std::string::npos;
    };
    auto is_word_char = order_word_char;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        Level& l = levels.back();
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out.append(text, i, j - i);
            if (l.ordering) l.item_end = out.size();
            previous_word.clear();
            i = j;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            std::size_t j = text.find('\n', i);
            j = j == std::string::npos ? n : j;
            out.append(text, i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t j = text.find("*/", i + 2);
            j = j == std::string::npos ? n : j + 2;
            out.append(text, i, j - i);
            i = j;
        } else if (is_word_char(c)) {
            std::size_t j = i;
            while (j < n && is_word_char(text[j])) ++j;
            const std::string word = up.substr(i, j - i);
            if (l.ordering &&
                (word == "LIMIT" || word == "OFFSET" || word == "FETCH" || word == "FOR" ||
                 word == "UNION" || word == "EXCEPT" || word == "INTERSECT" || word == "ROWS" ||
                 word == "RANGE" || word == "GROUPS")) {
                close_item(l);
                l.ordering = false;
            }
            out.append(text, i, j - i);
            if (l.ordering) {
                if (word == "NULLS") l.has_nulls = true;
                l.desc = word == "DESC";
                l.item_end = out.size();
            }
            if (word == "BY" && previous_word == "ORDER") {
                l.ordering = true;
                l.has_nulls = l.desc = false;
                l.item_end = std::string::npos;
                l.item_start = out.size();
            }
            previous_word = word;
            i = j;
        } else {
            if (c == ',' || c == ';') close_item(l);
            if (c == ';') l.ordering = false;
            if (c == '(') {
                out += c;
                levels.emplace_back();
            } else if (c == ')') {
                close_item(levels.back());
                if (levels.size() > 1) levels.pop_back();
                out += c;
                Level& outer = levels.back();
                if (outer.ordering) {
                    outer.item_end = out.size();
                    outer.desc = false;
                }
            } else {
                out += c;
                if (c == ',' && l.ordering) l.item_start = out.size();
                if (l.ordering && !std::isspace(static_cast<unsigned char>(c)) && c != ',' &&
                    c != ';') {
                    l.item_end = out.size();
                    l.desc = false;
                }
            }
            if (!std::isspace(static_cast<unsigned char>(c))) previous_word.clear();
            i += 1;
        }
    }
    close_item(levels.back());
    return out;
}

}  // namespace

namespace {

// SQL Server's delete with a join, "DELETE target FROM t1 [alias], t2 ... WHERE cond", as
// the other engines take it: "DELETE FROM target [AS alias] WHERE EXISTS (SELECT 1 FROM
// <the other tables> WHERE cond)", the rows of the target that a select with the same join
// and conditions finds (a list of the target alone: "DELETE FROM target WHERE cond").
// `from` is where the list begins. Empty when the statement is not of that plain form (a
// JOIN, a parenthesis or a quote in the list, or the target not in it).
std::string delete_with_join(std::string_view sql, const std::string& target, std::size_t from) {
    auto is_word = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    };
    // The list runs to the first WHERE outside parentheses and quotes.
    std::size_t where = std::string_view::npos;
    for (std::size_t i = from; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[' || c == '(') return {};
        if ((c == 'W' || c == 'w') && (i == 0 || !is_word(sql[i - 1])) && i + 5 <= sql.size()) {
            std::string w;
            for (std::size_t k = i; k < i + 5; ++k)
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[k])));
            if (w == "WHERE" && (i + 5 == sql.size() || !is_word(sql[i + 5]))) {
                where = i;
                break;
            }
        }
    }
    const std::string_view list =
        sql.substr(from, where == std::string_view::npos ? std::string_view::npos : where - from);
    const std::string condition =
        where == std::string_view::npos ? std::string() : std::string(sql.substr(where + 5));
    // Each item: a table and its optional alias.
    struct Item {
        std::string table, alias;
    };
    std::vector<Item> items;
    std::size_t i = 0;
    while (i <= list.size()) {
        const std::size_t comma = list.find(',', i);
        const std::string_view piece =
            list.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
        std::vector<std::string> words;
        std::string w;
        for (char c : piece) {
            if (is_word(c)) {
                w += c;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                if (!w.empty()) words.push_back(std::move(w)), w.clear();
            } else {
                return {};
            }
        }
        if (!w.empty()) words.push_back(std::move(w));
        if (words.size() == 3) {
            std::string as = words[1];
            for (char& c : as) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (as != "AS") return {};
            words.erase(words.begin() + 1);
        }
        if (words.empty() || words.size() > 2) return {};
        for (const std::string& x : words) {
            std::string u = x;
            for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u == "JOIN" || u == "INNER" || u == "LEFT" || u == "ON") return {};
        }
        items.push_back({words[0], words.size() == 2 ? words[1] : std::string()});
        if (comma == std::string_view::npos) break;
        i = comma + 1;
    }
    auto same = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (std::toupper(static_cast<unsigned char>(a[k])) !=
                std::toupper(static_cast<unsigned char>(b[k])))
                return false;
        }
        return true;
    };
    // The target is named by its table or its alias.
    std::size_t at = items.size();
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (same(items[k].alias.empty() ? items[k].table : items[k].alias, target) ||
            (items[k].alias.empty() && same(items[k].table, target))) {
            at = k;
            break;
        }
    }
    if (at == items.size()) return {};
    std::string out = "DELETE FROM " + items[at].table;
    if (!items[at].alias.empty()) out += " AS " + items[at].alias;
    std::string others;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k == at) continue;
        if (!others.empty()) others += ", ";
        others += items[k].table;
        if (!items[k].alias.empty()) others += " " + items[k].alias;
    }
    if (others.empty()) return condition.empty() ? out : out + " WHERE" + condition;
    out += " WHERE EXISTS (SELECT 1 FROM " + others;
    if (!condition.empty()) out += " WHERE" + condition;
    return out + ")";
}

// SQL Server's "DELETE table WHERE ...", which leaves out FROM, as the other engines
// need it: "DELETE FROM table WHERE ...". Any other statement is returned as it is.
std::string delete_with_from(std::string_view sql) {
    auto upper_word_at = [&](std::size_t i) {
        std::string w;
        while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) ||
                                  sql[i] == '_' || sql[i] == '.')) {
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
            ++i;
        }
        return w;
    };
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i == sql.size() || (sql[i] != 'D' && sql[i] != 'd')) return std::string(sql);
    if (upper_word_at(i) != "DELETE") return std::string(sql);
    const std::size_t after = i + 6;
    std::size_t j = after;
    while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
    if (j == after) return std::string(sql);
    const std::string next = upper_word_at(j);
    if (next.empty() || next == "FROM") return std::string(sql);
    std::size_t k = j + next.size();
    while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
    if (k < sql.size() && upper_word_at(k) == "FROM") {
        std::string joined = delete_with_join(sql, next, k + 4);
        if (!joined.empty()) return joined;
    }
    return std::string(sql.substr(0, after)) + " FROM" + std::string(sql.substr(after));
}

}  // namespace

namespace {

#ifndef NDEBUG
// What a debug build proves of a statement before it is sent: that the shortcut on SQLite or
// on the server sends it as the adapter would, or that its shape's adapted text with its
// literals put back is the adapter's text.
enum class Proof { Sqlite, Server, Shape };

// Whether the thread already proved this for the text (the adapter gives one text the same
// answer every time); records it as proven from here on, as the caller proves it now. A test
// sends the same statements many times over.
bool shortcut_proven(std::string_view sql, Proof proof) {
    thread_local std::unordered_set<std::string> proven[3];
    std::unordered_set<std::string>& seen = proven[static_cast<int>(proof)];
    if (seen.count(std::string(sql)) > 0) return true;
    if (seen.size() >= 100000) seen.clear();
    seen.emplace(sql);
    return false;
}
#endif

// Whether the statement holds anything the adapter changes for the server: what it changes
// for SQLite, a LIKE (in any case, anywhere), or a text literal that ends in a blank (sent
// without its trailing blanks where it is compared). Quoted names, brackets and block
// comments could hide where a literal ends: such a statement is adapted.
bool needs_adapting_on_server(std::string_view sql) {
    if (needs_adapting(sql)) return true;
    if (sql.find_first_of("\"[") != std::string_view::npos ||
        sql.find("/*") != std::string_view::npos)
        return true;
    if (holds_word(sql, "LIKE")) return true;
    // A binary literal (0x00000000) is read by the adapter.
    for (std::size_t x = sql.find("0x"); x != std::string_view::npos; x = sql.find("0x", x + 2)) {
        if (x == 0 || !ident_char_sqlserver(sql[x - 1])) return true;
    }
    // Each literal from its quote to the quote that closes it ('' is a quote inside it).
    for (std::size_t q = sql.find('\''); q != std::string_view::npos;) {
        std::size_t e = q + 1;
        for (;;) {
            e = sql.find('\'', e);
            if (e == std::string_view::npos) return true;  // unclosed: the adapter reads it
            if (e + 1 < sql.size() && sql[e + 1] == '\'') {
                e += 2;
                continue;
            }
            break;
        }
        if (e > q + 1 && sql[e - 1] == ' ') return true;
        q = sql.find('\'', e + 1);
    }
    return false;
}

// A statement's shape: its text with each literal (from its quote to the quote that closes
// it) replaced by a numbered placeholder, and the literals taken out, in order. Statements
// rebuilt with new values for every employee share one shape, which the adapter reads once.
// False for a text whose literals this reading could take otherwise than the adapter's
// tokens: a comment, a quoted name, a literal left open, or the placeholders' mark outside a
// literal.
bool statement_shape(std::string_view sql, std::string& shape,
                     std::vector<std::string_view>& literals) {
    shape.clear();
    literals.clear();
    shape.reserve(sql.size());
    std::size_t copied = 0;
    const std::size_t n = sql.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = sql[i];
        if (c == '"' || c == '[' || c == '`' || c == kPlaceholderMark) return false;
        if ((c == '-' || c == '/') && i + 1 < n && sql[i + 1] == (c == '-' ? '-' : '*'))
            return false;
        if (c != '\'') continue;
        const std::size_t e = literal_end(sql, i);
        if (e == std::string_view::npos) return false;
        shape.append(sql, copied, i - copied);
        shape += '\'';
        shape += kPlaceholderMark;
        shape += std::to_string(literals.size());
        shape += kPlaceholderMark;
        shape += '\'';
        literals.push_back(sql.substr(i, e + 1 - i));
        copied = e + 1;
        i = e;
    }
    shape.append(sql, copied, n - copied);
    return true;
}

// The adapter's text of a shape, with what it takes to put the literals back.
struct AdaptedShape {
    std::string text;                  // the adapter's text of the shape
    std::vector<std::size_t> moments;  // the placeholders in the place of a compared moment
    bool usable = false;  // each placeholder is in the text once (else the adapter reads each)
};

// Whether the adapter's text holds each of the `count` placeholders exactly once.
bool placeholders_once(std::string_view text, std::size_t count) {
    std::vector<char> seen(count, 0);
    std::size_t found = 0;
    for (std::size_t q = text.find(kPlaceholderMark); q != std::string_view::npos;
         q = text.find(kPlaceholderMark, q + 1)) {
        if (q == 0 || text[q - 1] != '\'') continue;
        const std::size_t e = text.find(kPlaceholderMark, q + 1);
        if (e == std::string_view::npos) return false;
        const std::size_t k = placeholder_index(text.substr(q - 1, e + 2 - (q - 1)));
        if (k >= count || seen[k]) return false;
        seen[k] = 1;
        ++found;
        q = e;
    }
    return found == count;
}

// The shape's adapted text with its literals put back: each as written, or as the moment it
// holds where the adapter writes a compared moment (a literal of ten characters or more).
std::string with_literals(const AdaptedShape& shaped,
                          const std::vector<std::string_view>& literals) {
    std::vector<char> moment(literals.size(), 0);
    for (const std::size_t k : shaped.moments) moment[k] = 1;
    const std::string& t = shaped.text;
    std::string out;
    out.reserve(t.size() + 16 * literals.size());
    std::size_t copied = 0;
    for (std::size_t q = t.find(kPlaceholderMark); q != std::string::npos;
         q = t.find(kPlaceholderMark, q + 1)) {
        if (q == 0 || t[q - 1] != '\'') continue;
        const std::size_t e = t.find(kPlaceholderMark, q + 1);
        const std::size_t k = placeholder_index(std::string_view(t).substr(q - 1, e + 2 - (q - 1)));
        out.append(t, copied, q - 1 - copied);
        const std::string_view literal = literals[k];
        if (moment[k] && literal.size() >= 10) {
            out += moment_literal(std::string(literal));
        } else {
            out += literal;
        }
        copied = e + 2;
        q = e + 1;
    }
    out.append(t, copied, std::string::npos);
    return out;
}

// The adapter's text of a statement for SQLite, by its shape: the shapes of this thread's
// recent statements are kept with their adapted texts (a bounded number; a statement is sent
// on its thread's connection), so that a statement sent again with other values costs one
// reading of its text.
std::string adapted_by_shape(std::string_view sql) {
    thread_local std::unordered_map<std::string, AdaptedShape> shapes;
    thread_local std::string shape;
    thread_local std::vector<std::string_view> literals;
    constexpr std::size_t kKeptShapes = 512;
    if (!statement_shape(sql, shape, literals)) return Adapter(sql, false).run();
    auto it = shapes.find(shape);
    if (it == shapes.end()) {
        if (shapes.size() >= kKeptShapes) shapes.clear();
        AdaptedShape shaped;
        Adapter adapter(shape, false);
        adapter.note_moments(&shaped.moments);
        shaped.text = adapter.run();
        shaped.usable = placeholders_once(shaped.text, literals.size());
        it = shapes.emplace(shape, std::move(shaped)).first;
    }
    if (!it->second.usable) return Adapter(sql, false).run();
    std::string out = with_literals(it->second, literals);
#ifndef NDEBUG
    // Debug builds (the tests') prove the shape's text on every statement they send (each text
    // once per thread).
    if (!shortcut_proven(sql, Proof::Shape)) {
        const std::string direct = Adapter(sql, false).run();
        if (direct != out) {
            std::fprintf(stderr,
                         "nomina: the statement's shape would change it: %.*s\nsent %s\nnot %s\n",
                         static_cast<int>(sql.size()), sql.data(), direct.c_str(), out.c_str());
            std::abort();
        }
    }
#endif
    return out;
}

// The statement for SQLite, once its DELETE has its FROM.
std::string adapt_for_sqlite(std::string full) {
    const std::string_view sql = full;
    if (!needs_adapting(sql)) {
#ifndef NDEBUG
        // Debug builds (the tests') prove the shortcut on every statement they send (each text
        // once per thread).
        if (!shortcut_proven(sql, Proof::Sqlite) && Adapter(sql, false).run() != sql) {
            std::fprintf(stderr, "nomina: the statement shortcut would change: %.*s\n",
                         static_cast<int>(sql.size()), sql.data());
            std::abort();
        }
#endif
        return full;
    }
    return adapted_by_shape(sql);
}

}  // namespace

// delete_with_from gives a statement it has completed back as it is: applied once here.
std::string adapt_statement(std::string_view sql, bool postgres) {
    std::string full = delete_with_from(sql);
    if (postgres) {
        if (!needs_adapting_on_server(full)) {
#ifndef NDEBUG
            // Debug builds (the tests') prove the shortcut on every statement they send (each text
            // once per thread).
            if (!shortcut_proven(full, Proof::Server) && Adapter(full, true).run() != full) {
                std::fprintf(stderr, "nomina: the server statement shortcut would change: %s\n",
                             full.c_str());
                std::abort();
            }
#endif
            return nulls_as_sql_server(std::move(full));
        }
        return nulls_as_sql_server(Adapter(full, true).run());
    }
    return adapt_for_sqlite(std::move(full));
}

std::string adapt_statement(std::string_view given) {
    return adapt_for_sqlite(delete_with_from(given));
}

}  // namespace rt
