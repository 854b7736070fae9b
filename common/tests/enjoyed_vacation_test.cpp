// The days of a vacation in time that fall in a period: the vacations acted on, from the real
// leave to the day before the real return, read once within one employee's computation.
#include "common/enjoyed_vacation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace enjoyed_vacation_test {

using rt::make_date;

class EnjoyedVacation : public testkit::DbTest {
  protected:
    void add(const char* employee, const char* state, rt::Date leave, rt::Date back) {
        rt::OpenedHere v(VAC);
        VAC.clear();
        VAC.EMPLEADO = employee;
        VAC.ANO = 2026;
        VAC.CNS = ++count;
        VAC.ESTADO = state;
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    static std::string text(const std::vector<std::pair<rt::Date, rt::Date>>& ranges) {
        std::string out;
        for (const auto& [first, last] : ranges)
            out +=
                (out.empty() ? "" : " ") + rt::sql_date_text(first) + "/" + rt::sql_date_text(last);
        return out;
    }
    std::int16_t count = 0;
};

// The periods of December 2026 against one employee's vacations: two acted on (the second
// running into January), one not acted on, one without its return, and another employee's;
// the same answers read for each period alone and inside one computation that asks them all.
TEST_F(EnjoyedVacation, TheDaysOfEachPeriodAloneAndWithinOneComputation) {
    add("V1", "1", make_date(12, 1, 2026), make_date(12, 8, 2026));
    add("V1", "3", make_date(12, 20, 2026), make_date(1, 5, 2027));
    add("V1", " ", make_date(12, 10, 2026), make_date(12, 12, 2026));
    add("V1", "2", make_date(12, 14, 2026), rt::Date{});
    add("V2", "1", make_date(12, 9, 2026), make_date(12, 19, 2026));
    struct Case {
        rt::Date from, to;
        const char* days;
    };
    const Case cases[] = {
        {make_date(12, 1, 2026), make_date(12, 15, 2026), "20261201/20261207"},
        {make_date(12, 16, 2026), make_date(12, 31, 2026), "20261220/20261231"},
        {make_date(12, 5, 2026), make_date(12, 5, 2026), "20261205/20261205"},
        // The return day is a working day; the leave after the period is not in it.
        {make_date(12, 8, 2026), make_date(12, 19, 2026), ""},
        {make_date(11, 1, 2026), make_date(11, 30, 2026), ""},
        {make_date(12, 1, 2026), make_date(12, 31, 2026), "20261201/20261207 20261220/20261231"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(enjoyed_vacation_ranges("V1", c.from, c.to)), c.days)
            << rt::sql_date_text(c.from) << " alone";
    }
    rt::KeptEmployeeReads computation;
    // Another employee asked first in the same computation answers his own days.
    EXPECT_EQ(text(enjoyed_vacation_ranges("V2", make_date(12, 1, 2026), make_date(12, 31, 2026))),
              "20261209/20261218");
    for (const Case& c : cases) {
        EXPECT_EQ(text(enjoyed_vacation_ranges("V1", c.from, c.to)), c.days)
            << rt::sql_date_text(c.from) << " within the computation";
    }
}

// Within one computation the vacations are read once: a vacation recorded meanwhile counts
// from the next computation on.
TEST_F(EnjoyedVacation, AComputationKeepsWhatItReadAndTheNextReadsAgain) {
    add("V1", "1", make_date(12, 1, 2026), make_date(12, 3, 2026));
    const rt::Date from = make_date(12, 1, 2026), to = make_date(12, 15, 2026);
    {
        rt::KeptEmployeeReads computation;
        EXPECT_EQ(text(enjoyed_vacation_ranges("V1", from, to)), "20261201/20261202");
        add("V1", "1", make_date(12, 10, 2026), make_date(12, 12, 2026));
        EXPECT_EQ(text(enjoyed_vacation_ranges("V1", from, to)), "20261201/20261202");
    }
    rt::KeptEmployeeReads next;
    EXPECT_EQ(text(enjoyed_vacation_ranges("V1", from, to)), "20261201/20261202 20261210/20261211");
}

}  // namespace enjoyed_vacation_test
