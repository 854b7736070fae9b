#include "runtime/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

double from_text(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string shortest(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

struct RoundCase {
    double value;
    double step;
    double expected;
};

void expect_rounds(const std::vector<RoundCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("round_to(" + shortest(c.value) + ", " + shortest(c.step) + ")");
        const double got = rt::round_to(c.value, c.step);
        // Exactly the double nearest to the decimal result, not merely close to it.
        EXPECT_EQ(got, c.expected) << shortest(got);
    }
}

TEST(RoundTo, HalvesOfTheDecimalFormGoAwayFromZero) {
    expect_rounds({
        {10.005, 0.01, 10.01},  // 10.00499999... in binary
        {0.875, 0.01, 0.88},
        {1.005, 0.01, 1.01},
        {2.675, 0.01, 2.68},
        {1.15, 0.1, 1.2},
        {-1.15, 0.1, -1.2},
        {0.005, 0.01, 0.01},
        {-0.005, 0.01, -0.01},
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {3.5, 1, 4},  // not to even
        {0.5, 1, 1},
        {-0.5, 1, -1},
        {1234567.5, 1, 1234568},
        {-1234567.5, 1, -1234568},
        {0.1 + 0.2, 0.1, 0.3},
        {0.1 + 0.2, 0.01, 0.3},
        {1.0049999, 0.01, 1.0},
        {1.2345, 0.001, 1.235},
        {8.325, 0.01, 8.33},
    });
}

TEST(RoundTo, StepsThatAreNotPowersOfTen) {
    expect_rounds({
        {149, 100, 100},
        {150, 100, 200},
        {-150, 100, -200},
        {-149.99, 100, -100},
        {123456.78, 100, 123500},
        {123449.99, 100, 123400},
        {1499, 1000, 1000},
        {1500, 1000, 2000},
        {1234.5, 50, 1250},
        {1224.99, 50, 1200},
        {1225, 50, 1250},
        {-1225, 50, -1250},
        {0.3, 0.5, 0.5},
        {0.2, 0.5, 0},
        {0.25, 0.5, 0.5},
        {1.75, 0.5, 2},
        {-1.75, 0.5, -2},
        {0.125, 0.25, 0.25},
        {0.124, 0.25, 0},
        {7.5, 2.5, 7.5},
        {8.75, 2.5, 10},
        {10, 3, 9},
        {10.5, 3, 12},
        {1, 0.3, 0.9},
        {0.45, 0.3, 0.6},
    });
}

TEST(RoundTo, LargeAndSmallMagnitudes) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    expect_rounds({
        {123456789012.345, 0.01, 123456789012.35},
        {4503599627370495.5, 1, 4503599627370496},  // 2^52 - 0.5
        {9007199254740991, 1, 9007199254740991},
        {9007199254740991, 10, 9007199254740990},
        {1e22, 0.5, 1e22},
        {1e300, 0.01, 1e300},
        {-1e300, 0.01, -1e300},
        {1e300, 1e299, 1e300},
        {1.5e300, 1e300, 2e300},
        {max, 1, max},
        // Rounding up would leave the double range: the multiple below it is kept.
        {max, 1e308, 1e308},
        {-max, 1e308, -1e308},
        {1e-7, 0.01, 0},
        {4e-20, 1e-19, 0},
        {5e-20, 1e-19, 1e-19},
        {1e-300, 1, 0},
        {0.5, 1e300, 0},
        {tiny, tiny, tiny},
        {3 * tiny, 2 * tiny, 4 * tiny},
        {987654321.987654, 1e-6, 987654321.987654},
    });
}

TEST(RoundTo, EveryHalfCentOfAThousandUnitsRoundsUp) {
    // Texts such as "12.345" are mostly not exact in binary, half of them just below.
    for (int units = 0; units < 1000; ++units) {
        for (int cents = 0; cents < 100; ++cents) {
            const std::string base =
                std::to_string(units) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
            const double v = from_text(base + "5");
            const int up = units * 100 + cents + 1;
            const std::string up_text = std::to_string(up / 100) + "." +
                                        (up % 100 < 10 ? "0" : "") + std::to_string(up % 100);
            const double expected = from_text(up_text);
            if (rt::round_to(v, 0.01) != expected || rt::round_to(-v, 0.01) != -expected) {
                FAIL() << base << "5 did not round to " << up_text;
            }
            // Just below the half stays down.
            if (rt::round_to(from_text(base + "4999"), 0.01) != from_text(base)) {
                FAIL() << base << "4999 did not round to " << base;
            }
        }
    }
}

TEST(RoundTo, EdgeInputs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Steps that cannot round leave the value alone.
    EXPECT_EQ(rt::round_to(1.2345, 0), 1.2345);
    EXPECT_EQ(rt::round_to(1.2345, -0.01), 1.2345);
    EXPECT_EQ(rt::round_to(1.2345, nan), 1.2345);
    EXPECT_EQ(rt::round_to(1.2345, inf), 1.2345);
    EXPECT_EQ(rt::round_to(inf, 0.01), inf);
    EXPECT_EQ(rt::round_to(-inf, 1), -inf);
    EXPECT_TRUE(std::isnan(rt::round_to(nan, 1)));
    // A zero result is +0, so it never prints as "-0".
    EXPECT_FALSE(std::signbit(rt::round_to(-0.004, 0.01)));
    EXPECT_FALSE(std::signbit(rt::round_to(-0.0, 0.01)));
    EXPECT_FALSE(std::signbit(rt::round_to(-1e-300, 1)));
    // Already a multiple: unchanged, however the double is written.
    for (double v : {0.1, 0.7, 1.1, 2.3, 1e15 + 0.25, 123.45}) {
        EXPECT_EQ(rt::round_to(v, 0.01), v) << shortest(v);
    }
}

TEST(Truncate, CutsTowardZero) {
    const std::vector<std::pair<double, double>> cases = {
        {2.7, 2}, {-2.7, -2}, {2.0, 2}, {0.999999, 0}, {-1e20, -1e20}, {1234567.89, 1234567}};
    for (const auto& [v, expected] : cases) EXPECT_EQ(rt::truncate(v), expected) << v;
    EXPECT_FALSE(std::signbit(rt::truncate(-0.5)));
    EXPECT_TRUE(std::isnan(rt::truncate(std::numeric_limits<double>::quiet_NaN())));
}

TEST(SameDecimal, ComparesRoundedDecimals) {
    EXPECT_NE(10 * 0.522, 5.22);  // the reason for same_decimal
    EXPECT_TRUE(rt::same_decimal(10 * 0.522, 5.22));
    EXPECT_TRUE(rt::same_decimal(0.1 + 0.2, 0.3));
    EXPECT_TRUE(rt::same_decimal(0.0, -0.0));
    EXPECT_FALSE(rt::same_decimal(0.000001, 0.000002));
    EXPECT_TRUE(rt::same_decimal(0.0000001, 0.0000002));
    EXPECT_TRUE(rt::same_decimal(5.221, 5.22, 2));
    EXPECT_FALSE(rt::same_decimal(5.221, 5.22, 3));
    EXPECT_FALSE(rt::same_decimal(5.225, 5.22, 2));  // the half goes up
    EXPECT_TRUE(rt::same_decimal(2.4, 2, 0));
    EXPECT_TRUE(rt::same_decimal(2.5, 3, 0));
    EXPECT_TRUE(rt::same_decimal(149, 100, -2));
    EXPECT_FALSE(rt::same_decimal(150, 100, -2));
    EXPECT_TRUE(rt::same_decimal(-0.1 - 0.2, -0.3));
    EXPECT_FALSE(rt::same_decimal(0.3, -0.3));
    // Places beyond the double range: everything is 0 to the left, exact to the right.
    EXPECT_TRUE(rt::same_decimal(1e300, 3, std::numeric_limits<int>::min()));
    EXPECT_FALSE(rt::same_decimal(1.0, std::nextafter(1.0, 2.0), std::numeric_limits<int>::max()));
    EXPECT_FALSE(rt::same_decimal(std::nan(""), std::nan(""), 2));
}

TEST(SafeDivide, ZeroDivisorGivesZero) {
    EXPECT_EQ(rt::safe_divide(10, 4), 2.5);
    EXPECT_EQ(rt::safe_divide(10, 0), 0.0);
    EXPECT_EQ(rt::safe_divide(0, 0), 0.0);
}

}  // namespace
