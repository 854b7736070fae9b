// Rates as an office writes them.
#include <gtest/gtest.h>

#include <string>

#include "common/money.h"
#include "host/output.h"

namespace {

TEST(Percent, RatesAsAnOfficeWritesThem) {
    const struct {
        double fraction;
        const char* text;
    } cases[] = {
        {0.16, "16 %"},         {0.00522, "0,522 %"}, {0.04, "4 %"}, {0.125, "12,5 %"},
        {0.0123456, "1,235 %"}, {0, "0 %"},           {1, "100 %"},  {-0.02, "-2 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::percent(c.fraction), c.text) << c.fraction;
}

// Rates kept per thousand (the contribution settings and records) with all their decimals.
TEST(Percent, RatesKeptPerThousand) {
    const struct {
        double per_thousand;
        const char* text;
    } cases[] = {
        {160, "16 %"},      {5.22, "0,522 %"}, {5.225, "0,5225 %"}, {125, "12,5 %"},
        {10.44, "1,044 %"}, {0, "0 %"},        {-5, "-0,5 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amounts::per_thousand_percent(c.per_thousand), c.text) << c.per_thousand;
}

}  // namespace
