// The months of a deferred charge's amortisation and the days of each.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/posting.h"
#include "runtime/dates.h"
#include "runtime/text.h"

// Replaces the request in the queue's first entry by one row per month of the amortisation, with
// the month's date and day count. A first pass builds the rows and the total; a second fills in
// what depends on all of them. An empty queue is left as it is.
void DIAS_DFR(rt::Queue<QdiasDfrEntry>& days) {
    if (days.records() == 0) return;
    const QdiasDfrEntry first = days.entries()[0];
    const rt::Date start = first.F_INICIAL;
    long year = rt::year_of(start), month = rt::month_of(start);
    const long day = rt::day_of(start);
    long last_day = rt::day_of(first.F_FINAL);
    const std::string calendar = first.TIPO_CAL.clip();
    const bool commercial = calendar == "C";
    // A start inside a month adds a month.
    const long n = first.AMORTIZA + (day > 1 ? 1 : 0);

    std::vector<QdiasDfrEntry> rows;
    long total = 0;
    for (long i = 1; i <= n; ++i) {
        if (month > 12) {
            month = 1;
            ++year;
        }
        // The last day of a month is the day before the next month's first; December passes month
        // 13 and relies on make_date to carry it.
        const long real_days = rt::day_of(rt::make_date(month + 1, 1, year) - 1);
        const long month_days = commercial ? 30 : real_days;
        long date_day = month_days;
        if (i == 1) {
            date_day = day;
        } else if (i == n) {
            date_day = std::min(rt::day_of(rt::make_date(month + 1, day, year) - 1), month_days);
        }
        // A 30-day commercial month still needs a real date, so February falls back to 28 or 29.
        date_day = std::min(date_day, real_days);
        const rt::Date date = rt::make_date(month, date_day, year);
        long count = month_days;
        if (i == 1) {
            count = month_days - std::max(day - 1, 0L);
        } else if (i == n) {
            if (last_day <= 0) last_day = rt::day_of(date);
            count = last_day;
        }
        // Commercial, 16 January, three months, no final day: 15 + 30 + 30 + 15 = 90.
        total += count;
        QdiasDfrEntry row;
        row.TIPO_CAL = calendar;
        row.F_INICIAL = start;
        row.FECHA = date;
        row.NDIAS = static_cast<std::int32_t>(count);
        rows.push_back(row);
        ++month;
    }
    days.free();
    for (QdiasDfrEntry& row : rows) {
        row.F_FINAL = rows.back().FECHA;
        row.AMORTIZA = static_cast<std::int32_t>(n);
        row.TOTAL_DIAS = static_cast<std::int32_t>(total);
        days.buffer = row;
        days.add();
    }
}
