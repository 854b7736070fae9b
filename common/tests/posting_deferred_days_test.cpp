// The months of a deferred charge's amortisation: commercial and real calendars, a start
// inside a month, the last month cut at the end date.
#include <gtest/gtest.h>

#include <string>

#include "common/posting.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace {

std::string text(rt::Date d) {
    return std::to_string(rt::day_of(d)) + "/" + std::to_string(rt::month_of(d));
}

TEST(DeferredDays, TheMonthsOfACharge) {
    struct Case {
        const char* calendar;
        rt::Date start, end;
        int instalments;
        const char* months;  // date:days of each month
        int total, amortiza;
        const char* last;
    } cases[] = {
        {"C", rt::make_date(1, 15, 2014), rt::make_date(4, 14, 2014), 3,
         "15/1:16 28/2:30 30/3:30 14/4:14", 90, 4, "14/4"},
        {"", rt::make_date(3, 1, 2014), rt::make_date(4, 20, 2014), 2, "1/3:31 30/4:20", 51, 2,
         "30/4"},
        {"C", rt::make_date(1, 31, 2014), rt::make_date(3, 30, 2014), 2, "31/1:0 28/2:30 30/3:30",
         60, 3, "30/3"},
        // Without an end date the last month counts to its own date.
        {"", rt::make_date(11, 1, 2014), rt::Date{}, 3, "1/11:30 31/12:31 31/1:31", 92, 3, "31/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        rt::Queue<QdiasDfrEntry> q;
        q.buffer.TIPO_CAL = c.calendar;
        q.buffer.F_INICIAL = c.start;
        q.buffer.F_FINAL = c.end;
        q.buffer.AMORTIZA = c.instalments;
        q.add();
        DIAS_DFR(q);
        std::string months;
        for (const QdiasDfrEntry& row : q.entries()) {
            if (!months.empty()) months += " ";
            months += text(row.FECHA) + ":" + std::to_string(row.NDIAS);
            EXPECT_EQ(row.TOTAL_DIAS, c.total);
            EXPECT_EQ(row.AMORTIZA, c.amortiza);
            EXPECT_EQ(text(row.F_FINAL), c.last);
            EXPECT_EQ(row.F_INICIAL, c.start);
            EXPECT_EQ(row.TIPO_CAL.clip(), c.calendar);
        }
        EXPECT_EQ(months, c.months);
    }
    rt::Queue<QdiasDfrEntry> empty;
    DIAS_DFR(empty);
    EXPECT_EQ(empty.records(), 0);
}

}  // namespace
