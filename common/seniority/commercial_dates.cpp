// Commercial date arithmetic: counting commercial days from a date, and the difference of
// two dates in commercial days.
#include "common/commercial_dates.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace {

// The count is traced day by day for its own process only.
bool count_traced() {
    return rt::clip(rt::upper(WEP.PROCESO.str())) == rt::upper("Nubra:O_FechaComercial");
}

struct FchComercial {
    rt::Date FECHA;     // the first day counted
    long N = 0;         // commercial days to count
    std::string SIGNO;  // direction, clipped
    rt::Date R;         // the last day counted
    rt::Date K;         // the day under the cursor
    long F = 0;         // reference month; 0 once its February needs no special care
    long I = 0;         // days counted
    long ANO = 0;       // year last seen
    bool SWIC = false;  // February of the current year already filled up
    bool debug = false;

    bool backwards() const { return SIGNO == "-"; }

    rt::Date run() {
        debug = count_traced();
        R = FECHA;
        // The first step lands on the date itself for "+" and "-", and on the day after it
        // for any other direction, which counts from the day after the date.
        K = SIGNO == "+" ? FECHA - 1 : (backwards() ? FECHA + 1 : FECHA);
        F = rt::month_of(FECHA);
        if (F == 2 && rt::day_of(FECHA) == rt::days_in_month(2, rt::year_of(FECHA))) F = 0;
        if (debug) {
            trace_line("");
            trace_line("Incio fecha comercial Prs:Fecha " + trace_date(FECHA) + " Prs:DiaSlrPrm " +
                       rt::num_text(N) + " prs:signo " + SIGNO);
            trace_line(" Antes del Loop Prs:Fecha " + trace_date(FECHA) + " loc:ctl " +
                       trace_date(K) + " MesRef$ " + rt::num_text(F) + " Prs:DiaSlrPrm " +
                       rt::num_text(N));
        }
        // A count that runs off either end of the calendar stops there, with the last day
        // it could count: beyond it every day would read as "not a day" and the count
        // would never end.
        static const rt::Date last_date = rt::make_date(12, 31, 9999);
        while (I < N) {
            K += backwards() ? -1 : 1;
            if (K < rt::no_date || K > last_date) break;
            if (rt::year_of(K) != ANO) {
                ANO = rt::year_of(K);
                SWIC = false;
            }
            const long day = rt::day_of(K);
            if (day == 31 || day == 0) continue;
            ++I;
            if (debug) {
                trace_line("i# " + rt::num_text(I) + " loc:ctl " + trace_date(K) + " loc:fecha " +
                           trace_date(R) + " prs:signo " + SIGNO);
            }
            if (rt::month_of(K) == 2) FEBRERO();
            R = K;
        }
        if (debug) trace_line("FIN loc:fecha " + trace_date(R) + " i " + rt::num_text(I));
        return R;
    }

    // February counts as 30 days once per calendar year: its last day brings the days it
    // lacks. A backward count that starts inside February, before its last day, has not
    // crossed that last day and is not filled up.
    void FEBRERO() {
        if (F == 2 && backwards()) {
            SWIC = true;
            F = 0;
        }
        const long last = rt::days_in_month(2, rt::year_of(K));
        if (SWIC || rt::day_of(K) != last) return;
        long filler = 30 - last;
        // A backward count of between the last day and 30 days that starts on the last day
        // of February ends on the 1st: the filler makes up exactly what is missing.
        if (backwards() && F == 0 && N >= last && N <= 30) filler = N - last;
        const long before = I;
        I += filler;
        SWIC = true;
        if (debug) {
            trace_line("suma ndias$ " + rt::num_text(filler) + " io# " + rt::num_text(before) +
                       " i# " + rt::num_text(I) + " loc:ctl " + trace_date(K) + " MesRef$ " +
                       rt::num_text(F) + " swic# " + rt::num_text(SWIC ? 1 : 0) + " DiaRst$ " +
                       rt::num_text(1));
        }
    }
};

// The years the count is worked out month by month; nearer the ends of the calendar, where
// the day-by-day count stops, it walks.
constexpr long kFirstCountedYear = 1802;
constexpr long kLastCountedYear = 9998;

// Forwards from `first`, the first day counted: a month weighs 30 (its 31st nothing, the
// last day of February what completes the month), whole years 360.
std::optional<rt::Date> counted_forwards(rt::Date first, long n) {
    long y = rt::year_of(first), m = rt::month_of(first), d = rt::day_of(first);
    if (y < kFirstCountedYear || y > kLastCountedYear) return std::nullopt;
    long left = n;
    for (;;) {
        if (m == 1 && d == 1 && left > 360) {
            const long years = (left - 1) / 360;
            y += years;
            left -= years * 360;
            if (y > kLastCountedYear) return std::nullopt;
        }
        if (m == 2) {
            const long last = rt::days_in_month(2, y);
            if (left <= last - d) return rt::make_date(2, d + left - 1, y);
            if (left <= 31 - d) return rt::make_date(2, last, y);
            left -= 31 - d;
        } else {
            const long top = std::min(rt::days_in_month(m, y), 30L);
            if (d <= top) {
                if (left <= top - d + 1) return rt::make_date(m, d + left - 1, y);
                left -= top - d + 1;
            }
        }
        d = 1;
        if (++m > 12) {
            m = 1;
            if (++y > kLastCountedYear) return std::nullopt;
        }
    }
}

// Backwards from `date`, counted first. Its February's last day, when the count starts on
// it and is of between that day and 30 days, weighs what brings the count to the 1st.
std::optional<rt::Date> counted_backwards(rt::Date date, long n) {
    long y = rt::year_of(date), m = rt::month_of(date), d = rt::day_of(date);
    if (y < kFirstCountedYear || y > kLastCountedYear) return std::nullopt;
    const bool to_the_first = m == 2 && d == rt::days_in_month(2, y) && n >= d && n <= 30;
    bool first_month = true;
    long left = n;
    for (;;) {
        if (m == 12 && d == 31 && left > 360) {
            const long years = (left - 1) / 360;
            y -= years;
            left -= years * 360;
            if (y < kFirstCountedYear) return std::nullopt;
        }
        if (m == 2) {
            const long last = rt::days_in_month(2, y);
            long below = d;  // the days from d down to the 1st, one each
            if (d == last) {
                const long weight = 1 + (first_month && to_the_first ? n - last : 30 - last);
                if (left <= weight) return rt::make_date(2, last, y);
                left -= weight;
                below = last - 1;
            }
            if (left <= below) return rt::make_date(2, below - left + 1, y);
            left -= below;
        } else {
            const long top = std::min(d, 30L);
            if (left <= top) return rt::make_date(m, top - left + 1, y);
            left -= top;
        }
        first_month = false;
        if (--m < 1) {
            m = 12;
            if (--y < kFirstCountedYear) return std::nullopt;
        }
        d = rt::days_in_month(m, y);
    }
}

}  // namespace

rt::Date O_FCHCOMERCIAL(rt::Date date, std::int32_t days, std::string_view direction) {
    FchComercial p;
    p.FECHA = date;
    p.N = days;
    p.SIGNO = rt::clip(direction);
    // The process that traces the count walks it day by day, one trace line a day.
    if (!count_traced()) {
        if (days <= 0) return date;
        const std::optional<rt::Date> counted =
            p.backwards() ? counted_backwards(date, days)
                          : counted_forwards(p.SIGNO == "+" ? date : date + 1, days);
        if (counted) return *counted;
    }
    return p.run();
}

std::int32_t commercial_days_between(rt::Date later, rt::Date earlier, bool cap_days_at_30) {
    long day_later = rt::day_of(later);
    long day_earlier = rt::day_of(earlier);
    if (cap_days_at_30) {
        day_later = std::min(day_later, 30L);
        day_earlier = std::min(day_earlier, 30L);
    }
    return static_cast<std::int32_t>((rt::year_of(later) - rt::year_of(earlier)) * 360 +
                                     (rt::month_of(later) - rt::month_of(earlier)) * 30 +
                                     day_later - day_earlier);
}

std::int32_t commercial_days_to_month_end(rt::Date from, rt::Date to) {
    return static_cast<std::int32_t>((rt::year_of(to) - rt::year_of(from)) * 360 +
                                     (rt::month_of(to) - rt::month_of(from)) * 30 + 31 -
                                     rt::day_of(from));
}

std::int32_t commercial_dates_in(rt::Date from, rt::Date to) {
    std::int32_t n = 0;
    for (rt::Date d = from; d <= to; ++d) {
        if (rt::day_of(d) <= 30) ++n;
    }
    return n;
}

rt::Date february_last_day(rt::Date date) {
    if (rt::month_of(date) != 2) return rt::Date{};
    return rt::make_date(3, 0, rt::year_of(date));
}

std::int32_t february_completion_days(rt::Date last_day) {
    if (!last_day) return 0;
    return 30 - static_cast<std::int32_t>(rt::day_of(last_day));
}

rt::Date anniversary_in_year(rt::Date date, long year) {
    if (!date) return rt::Date{};
    long day = rt::day_of(date);
    const long month = rt::month_of(date);
    day = std::min(day, rt::days_in_month(month, year));
    return rt::make_date(month, day, year);
}
