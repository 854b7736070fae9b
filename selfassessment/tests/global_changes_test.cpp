// The month of the entry novelty of a work-risk change, written in the form of the month it
// follows.
#include "selfassessment/registers/global_changes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NextMonth, KeepsTheFormOfTheMonthItFollows) {
    const struct {
        const char *year, *month, *next_year, *next_month;
    } cases[] = {
        {"2026", "12", "2027", "01"}, {"2026", "3", "2026", "4"},   {"2026", " 3", "2026", " 4"},
        {"2026", "03", "2026", "04"}, {"2026", " 9", "2026", "10"}, {"2026", "9", "2026", "10"},
        {"2026", "11", "2026", "12"},
    };
    for (const auto& c : cases) {
        std::string year = c.year, month = c.month;
        BENO2::next_month(year, month);
        EXPECT_EQ(year, c.next_year) << "\"" << c.month << "\"";
        EXPECT_EQ(month, c.next_month) << "\"" << c.month << "\"";
    }
}

}  // namespace
