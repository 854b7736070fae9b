// SQL Server's words on SQLite: the text collation of the database's default (case-
// insensitive, accent-sensitive, trailing blanks ignored), the SQL Server functions the
// statements use, and the rewriting of the few constructs no function can stand in for.
#include "runtime/sqlserver.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>
#include <cstring>
#include <string>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace rt {

namespace {

// ---- Text comparison as the database's default collation does it -------------------

std::string_view clip_blanks(const char* p, int n) {
    std::string_view s(p, static_cast<std::size_t>(n < 0 ? 0 : n));
    return clip_view(s);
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

int compare_folded(std::string_view a, std::string_view b) {
    const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
    const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
    int32_t ia = 0, ib = 0;
    const auto na = static_cast<int32_t>(a.size());
    const auto nb = static_cast<int32_t>(b.size());
    while (ia < na && ib < nb) {
        UChar32 ca = next_folded(pa, ia, na);
        UChar32 cb = next_folded(pb, ib, nb);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (ia < na) return 1;
    if (ib < nb) return -1;
    return 0;
}

int collate_text(void*, int na, const void* a, int nb, const void* b) {
    return compare_folded(clip_blanks(static_cast<const char*>(a), na),
                          clip_blanks(static_cast<const char*>(b), nb));
}

// ---- Helpers for the registered functions --------------------------------------------

std::string arg_text(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

void result_text(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool any_null(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    }
    return false;
}

// A date argument: a stored date text, a date-time text, or a day number.
bool arg_datetime(sqlite3_value* v, Date& d, Time& t) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
        long long n = sqlite3_value_int64(v);
        if (n >= 18010101 && n <= 99991231) {
            d = make_date(static_cast<long>(n / 100 % 100), static_cast<long>(n % 100),
                          static_cast<long>(n / 10000));
        } else {
            d = static_cast<Date>(n);
        }
        t = 0;
        return d != 0;
    }
    std::string s = arg_text(v);
    d = date_from_sql_text(s);
    t = time_from_sql_text(s);
    return d != 0;
}

void result_datetime(sqlite3_context* ctx, Date d, Time t, bool with_time) {
    if (d == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    result_text(ctx, with_time ? sql_datetime_text(d, t) : sql_date_text(d));
}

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
    if (p == "WEEKDAY" || p == "DW") return Part::Weekday;
    if (p == "HOUR" || p == "HH") return Part::Hour;
    if (p == "MINUTE" || p == "MI" || p == "N") return Part::Minute;
    if (p == "SECOND" || p == "SS" || p == "S") return Part::Second;
    return Part::Unknown;
}

constexpr long long kHundredthsPerDay = 8640000;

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

// LIKE with the collation's idea of equal letters: % any run, _ one character, [abc],
// [a-c] and [^abc] sets; an optional escape character.
bool like_match(const std::u32string& p, std::size_t pi, const std::u32string& s, std::size_t si,
                char32_t esc) {
    while (pi < p.size()) {
        char32_t c = p[pi];
        if (esc && c == esc && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1]) return false;
            pi += 2;
            ++si;
            continue;
        }
        if (c == U'%') {
            while (pi < p.size() && p[pi] == U'%') ++pi;
            if (pi == p.size()) return true;
            for (std::size_t k = si; k <= s.size(); ++k) {
                if (like_match(p, pi, s, k, esc)) return true;
            }
            return false;
        }
        if (si >= s.size()) return false;
        if (c == U'_') {
            ++pi;
            ++si;
            continue;
        }
        if (c == U'[') {
            std::size_t close = p.find(U']', pi + 1);
            if (close != std::u32string::npos) {
                bool negate = pi + 1 < close && p[pi + 1] == U'^';
                bool hit = false;
                for (std::size_t k = pi + 1 + (negate ? 1 : 0); k < close; ++k) {
                    if (k + 2 < close && p[k + 1] == U'-') {
                        if (s[si] >= p[k] && s[si] <= p[k + 2]) hit = true;
                        k += 2;
                    } else if (s[si] == p[k]) {
                        hit = true;
                    }
                }
                if (hit == negate) return false;
                pi = close + 1;
                ++si;
                continue;
            }
        }
        if (s[si] != c) return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

std::u32string folded_u32(std::string_view s) {
    std::u32string out;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) out.push_back(static_cast<char32_t>(next_folded(p, i, n)));
    return out;
}

void fn_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    std::u32string pattern = folded_u32(arg_text(argv[0]));
    // Trailing blanks of the value do not count, as in every comparison of text.
    std::u32string value = folded_u32(clip_view(arg_text(argv[1])));
    char32_t esc = 0;
    if (argc == 3) {
        std::u32string e = folded_u32(arg_text(argv[2]));
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    bool m = like_match(pattern, 0, value, 0, esc);
    if (!m) {
        // A pattern with trailing blanks matches the value with them ignored too.
        std::u32string clipped = pattern;
        while (!clipped.empty() && clipped.back() == U' ') clipped.pop_back();
        if (clipped.size() != pattern.size()) m = like_match(clipped, 0, value, 0, esc);
    }
    sqlite3_result_int(ctx, m ? 1 : 0);
}

void fn_getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    result_text(ctx, sql_datetime_text(today(), clock_now()));
}

void fn_year(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d = 0;
    Time t = 0;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, year_of(d));
}
void fn_month(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d = 0;
    Time t = 0;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, month_of(d));
}
void fn_day(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d = 0;
    Time t = 0;
    if (!arg_datetime(argv[0], d, t)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, day_of(d));
}

void fn_dateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    Date d = 0;
    Time t = 0;
    if (!arg_datetime(argv[2], d, t)) return sqlite3_result_null(ctx);
    auto n = static_cast<long>(sqlite3_value_int64(argv[1]));
    bool has_time = t > 1;
    long long hund = t > 0 ? t - 1 : 0;
    switch (date_part(arg_text(argv[0]))) {
        case Part::Year: {
            // 29 February of a year moved to a common year is 28 February.
            long y = year_of(d) + n;
            d = make_date(month_of(d), std::min(day_of(d), days_in_month(month_of(d), y)), y);
            break;
        }
        case Part::Quarter:
            n *= 3;
            [[fallthrough]];
        case Part::Month: {
            // SQL Server keeps the day, or the month's last day when it has fewer.
            long m = month_of(d) + n;
            long y = year_of(d) + (m - 1 >= 0 ? (m - 1) / 12 : -((12 - m) / 12));
            m = ((m - 1) % 12 + 12) % 12 + 1;
            long day = std::min(day_of(d), days_in_month(m, y));
            d = make_date(m, day, y);
            break;
        }
        case Part::Day:
        case Part::DayOfYear:
        case Part::Weekday:
            d += static_cast<Date>(n);
            break;
        case Part::Week:
            d += static_cast<Date>(7 * n);
            break;
        case Part::Hour:
        case Part::Minute:
        case Part::Second: {
            long long unit = date_part(arg_text(argv[0])) == Part::Hour     ? 360000
                             : date_part(arg_text(argv[0])) == Part::Minute ? 6000
                                                                            : 100;
            long long total = static_cast<long long>(d) * kHundredthsPerDay + hund + unit * n;
            d = static_cast<Date>(total / kHundredthsPerDay);
            hund = total % kHundredthsPerDay;
            has_time = true;
            break;
        }
        case Part::Unknown:
            sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
            return;
    }
    result_datetime(ctx, d, static_cast<Time>(hund + 1), has_time && hund > 0);
}

void fn_datediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date a = 0, b = 0;
    Time ta = 0, tb = 0;
    if (!arg_datetime(argv[1], a, ta) || !arg_datetime(argv[2], b, tb)) {
        return sqlite3_result_null(ctx);
    }
    long long r = 0;
    switch (date_part(arg_text(argv[0]))) {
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
        case Part::Week:
            r = (b - b % 7 - (a - a % 7)) / 7;
            break;
        case Part::Hour:
        case Part::Minute:
        case Part::Second: {
            Part p = date_part(arg_text(argv[0]));
            long long unit = p == Part::Hour ? 360000 : p == Part::Minute ? 6000 : 100;
            long long xa = static_cast<long long>(a) * kHundredthsPerDay + (ta > 0 ? ta - 1 : 0);
            long long xb = static_cast<long long>(b) * kHundredthsPerDay + (tb > 0 ? tb - 1 : 0);
            r = xb / unit - xa / unit;
            break;
        }
        case Part::Unknown:
            sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1);
            return;
    }
    sqlite3_result_int64(ctx, r);
}

void fn_datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Date d = 0;
    Time t = 0;
    if (!arg_datetime(argv[1], d, t)) return sqlite3_result_null(ctx);
    long long h = t > 0 ? t - 1 : 0;
    switch (date_part(arg_text(argv[0]))) {
        case Part::Year:
            return sqlite3_result_int64(ctx, year_of(d));
        case Part::Quarter:
            return sqlite3_result_int64(ctx, (month_of(d) - 1) / 3 + 1);
        case Part::Month:
            return sqlite3_result_int64(ctx, month_of(d));
        case Part::DayOfYear:
            return sqlite3_result_int64(ctx, d - make_date(1, 0, year_of(d)));
        case Part::Day:
            return sqlite3_result_int64(ctx, day_of(d));
        case Part::Week:
            return sqlite3_result_int64(
                ctx,
                (d - (make_date(1, 1, year_of(d)) - weekday_of(make_date(1, 1, year_of(d))))) / 7 +
                    1);
        case Part::Weekday:
            return sqlite3_result_int64(ctx, weekday_of(d) + 1);
        case Part::Hour:
            return sqlite3_result_int64(ctx, h / 360000);
        case Part::Minute:
            return sqlite3_result_int64(ctx, h / 6000 % 60);
        case Part::Second:
            return sqlite3_result_int64(ctx, h / 100 % 60);
        case Part::Unknown:
            sqlite3_result_error(ctx, "DATEPART: unknown date part", -1);
    }
}

// CONVERT(type, value [, style]) for the types and styles the statements use.
void fn_convert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string type = upper(trim(arg_text(argv[0])));
    std::string base = type.substr(0, type.find('('));
    base = trim(base);
    long width = -1;
    if (auto p = type.find('('); p != std::string::npos) {
        width =
            static_cast<long>(to_number(type.substr(p + 1, type.find_first_of(",)", p) - p - 1)));
    }
    long style = argc >= 3 ? static_cast<long>(sqlite3_value_int64(argv[2])) : 0;
    if (base == "INT" || base == "BIGINT" || base == "SMALLINT" || base == "TINYINT") {
        double v = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? to_number(arg_text(argv[1]))
                                                              : sqlite3_value_double(argv[1]);
        return sqlite3_result_int64(ctx, static_cast<long long>(v));
    }
    if (base == "NUMERIC" || base == "DECIMAL" || base == "FLOAT" || base == "REAL" ||
        base == "MONEY") {
        double v = sqlite3_value_type(argv[1]) == SQLITE_TEXT ? to_number(arg_text(argv[1]))
                                                              : sqlite3_value_double(argv[1]);
        return sqlite3_result_double(ctx, v);
    }
    if (base == "DATETIME" || base == "DATE" || base == "SMALLDATETIME") {
        Date d = 0;
        Time t = 0;
        if (!arg_datetime(argv[1], d, t)) return sqlite3_result_null(ctx);
        return result_datetime(ctx, d, base == "DATE" ? 0 : t, base != "DATE" && t > 1);
    }
    // Text types.
    std::string out;
    int vt = sqlite3_value_type(argv[1]);
    Date d = 0;
    Time t = 0;
    bool is_date_text = vt == SQLITE_TEXT && style != 0 && arg_datetime(argv[1], d, t);
    if (is_date_text) {
        switch (style) {
            case 112:
                out = format_date(d, "@D12");
                break;
            case 103:
                out = format_date(d, "@D6");
                break;
            case 101:
                out = format_date(d, "@D2");
                break;
            case 111:
                out = format_date(d, "@D10");
                break;
            case 23:
                out = replace_all(format_date(d, "@D10"), "/", "-");
                break;
            case 120:
            case 121:
                out = replace_all(format_date(d, "@D10"), "/", "-") + " " +
                      format_time(t > 0 ? t : 1, "@T4");
                break;
            case 108:
                out = format_time(t > 0 ? t : 1, "@T4");
                break;
            default:
                out = arg_text(argv[1]);
                break;
        }
    } else if (vt == SQLITE_INTEGER) {
        out = num_text(static_cast<long long>(sqlite3_value_int64(argv[1])));
    } else if (vt == SQLITE_FLOAT) {
        out = num_text(sqlite3_value_double(argv[1]));
    } else {
        out = arg_text(argv[1]);
    }
    if (width >= 0) {
        out = (base == "CHAR" || base == "NCHAR")
                  ? fit_fixed(out, static_cast<std::size_t>(width))
                  : fit_at_most(out, static_cast<std::size_t>(width));
    } else if (base == "VARCHAR" || base == "NVARCHAR" || base == "CHAR" || base == "NCHAR") {
        out = fit_at_most(out, 30);  // the server's default length
    }
    result_text(ctx, out);
}

void fn_charindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    std::u32string needle = folded_u32(arg_text(argv[0]));
    std::u32string hay = folded_u32(arg_text(argv[1]));
    long start = argc >= 3 ? static_cast<long>(sqlite3_value_int64(argv[2])) : 1;
    if (start < 1) start = 1;
    if (needle.empty()) return sqlite3_result_int64(ctx, 0);
    auto p = hay.find(needle, static_cast<std::size_t>(start - 1));
    sqlite3_result_int64(ctx, p == std::u32string::npos ? 0 : static_cast<long long>(p) + 1);
}

void fn_replicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (any_null(argc, argv)) return sqlite3_result_null(ctx);
    std::string s = arg_text(argv[0]);
    long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_null(ctx);
    if (n > 100000) n = 100000;
    std::string out;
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
};

// The SQL Server functions the libraries' statements use, with SQL Server's meaning.
// One list, so that what the driver stands in for is seen in one place.
const FunctionDef kFunctions[] = {
    {"LEN", 1, fn_len, true},
    {"UPPER", 1, fn_upper, true},
    {"LOWER", 1, fn_lower, true},
    {"LIKE", 2, fn_like, true},
    {"LIKE", 3, fn_like, true},
    {"GETDATE", 0, fn_getdate, false},
    {"YEAR", 1, fn_year, true},
    {"MONTH", 1, fn_month, true},
    {"DAY", 1, fn_day, true},
    {"DATEADD", 3, fn_dateadd, true},
    {"DATEDIFF", 3, fn_datediff, true},
    {"DATEPART", 2, fn_datepart, true},
    {"CONVERT", 2, fn_convert, true},
    {"CONVERT", 3, fn_convert, true},
    {"CHARINDEX", 2, fn_charindex, true},
    {"CHARINDEX", 3, fn_charindex, true},
    {"REPLICATE", 2, fn_replicate, true},
    {"SPACE", 1, fn_space, true},
    {"ISNUMERIC", 1, fn_isnumeric, true},
};

}  // namespace

bool register_sqlserver_functions(sqlite3* db) {
    if (sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, collate_text) !=
        SQLITE_OK) {
        return false;
    }
    for (const auto& f : kFunctions) {
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr) !=
            SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// ---- Statement adaptation -------------------------------------------------------------

std::string adapt_statement(std::string_view sql) {
    static const char* const kQuotedFirst[] = {"DATEADD", "DATEDIFF", "DATEPART", "CONVERT"};
    std::string out;
    out.reserve(sql.size() + 16);
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto is_ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < n) {
        char c = sql[i];
        if (c == '\'') {  // copy a literal as it is
            std::size_t j = i + 1;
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
            j = std::min(j + 1, n);
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        if (is_ident(c) && (i == 0 || !is_ident(sql[i - 1]))) {
            std::size_t j = i;
            while (j < n && is_ident(sql[j])) ++j;
            std::string word = upper(sql.substr(i, j - i));
            std::size_t after = j;
            while (after < n && sql[after] == ' ') ++after;
            if (word == "ISNULL" && after < n && sql[after] == '(') {
                // ISNULL is an operator in SQLite; its function of the same meaning is IFNULL.
                out.append("IFNULL");
                i = j;
                continue;
            }
            out.append(sql.substr(i, j - i));
            i = j;
            bool special = false;
            for (const char* w : kQuotedFirst) special = special || word == w;
            if (!special) continue;
            std::size_t k = i;
            while (k < n && sql[k] == ' ') ++k;
            if (k >= n || sql[k] != '(') continue;
            // The first argument up to the comma at the same depth.
            std::size_t a = k + 1;
            while (a < n && sql[a] == ' ') ++a;
            if (a < n && sql[a] == '\'') continue;  // already a text
            std::size_t e = a;
            int depth = 0;
            while (e < n && !(depth == 0 && sql[e] == ',')) {
                if (sql[e] == '(') ++depth;
                if (sql[e] == ')') {
                    if (depth == 0) break;
                    --depth;
                }
                ++e;
            }
            if (e >= n || sql[e] != ',') continue;
            std::string arg = trim(sql.substr(a, e - a));
            bool bare = !arg.empty();
            for (char ch : arg) {
                bare = bare && (is_ident(ch) || ch == '(' || ch == ')' || ch == ' ' || ch == ',');
            }
            if (!bare) continue;
            out.append(sql.substr(i, a - i));
            out += '\'' + arg + '\'';
            i = e;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace rt
