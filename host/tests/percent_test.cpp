// Rates as an office writes them.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
