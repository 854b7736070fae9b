#include "runtime/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/fixed_numbers.h"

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
        {-9007199254740991, 100, -9007199254741000},  // whole numbers on both sides of 2^53
        {9007199254740992, 1000, 9007199254741000},
        {-9007199254740990, 7, -9007199254740988},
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

TEST(Truncate, CutsTheDecimalValueTowardZero) {
    const std::vector<std::pair<double, double>> cases = {
        {2.7, 2},
        {-2.7, -2},
        {2.0, 2},
        {0.999999, 0},
        {-1e20, -1e20},
        {1234567.89, 1234567},
        // Computed values whose decimal result is whole, held just below it by the double.
        {4.35 * 100, 435},
        {-4.35 * 100, -435},
        {0.7 * 10 * 10, 70},
        {1.1 * 3 * 10, 33},
        {8.2 * 1000, 8200},
        {2046447.0 / 30 * 30, 2046447},
        {12345678901234.99, 12345678901235},  // 16 digits: read at 15
        // Values that really are below the whole number stay below it.
        {434.9999999, 434},
        {0.99999999999999, 0},
        {4503599627370495.5, 4503599627370495},  // every digit kept beyond 15
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(rt::truncate(v), expected) << shortest(v);
    EXPECT_FALSE(std::signbit(rt::truncate(-0.5)));
    EXPECT_TRUE(std::isnan(rt::truncate(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(rt::truncate(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());

    EXPECT_EQ(rt::to_whole(-2.7), -2);
    EXPECT_EQ(rt::to_whole(4.35 * 100), 435);
    EXPECT_EQ(rt::to_whole(std::nan("")), 0);
    EXPECT_EQ(rt::to_whole(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(rt::to_whole(-1e300), std::numeric_limits<long long>::min());
}

// Rounding of computed payroll amounts, checked against the same amounts worked out in
// exact integer arithmetic: salary x rate to the cent, and prorations of a monthly salary
// by days and by hours to the peso and to the cent.
class PayrollRounding : public ::testing::Test {
  protected:
    // n / d rounded to a whole number, halves away from zero (n, d >= 0).
    static long long exact_round(long long n, long long d) { return (2 * n + d) / (2 * d); }
    // Deterministic pseudo-random numbers in [lo, hi].
    long long draw(long long lo, long long hi) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + static_cast<long long>((state_ >> 11) %
                                           static_cast<unsigned long long>(hi - lo + 1));
    }
    std::uint64_t state_ = 20261215;
    static constexpr int kSamples = 100000;
};

TEST_F(PayrollRounding, NamedCases) {
    expect_rounds({
        {6150455.60 * 1.25 / 100, 0.01, 76880.70},
        {6150455.60 * 0.0125, 0.01, 76880.70},
        {2046447.0 / 30 * 25, 1, 1705373},
        {2046447.0 * 25 / 30, 1, 1705373},
        {1750905.0 / 30 * 15, 1, 875453},  // 875,452.5
        {1750905.0 * 0.04, 1, 70036},
        {2800000.0 / 240 * 4 * 1.25, 1, 58333},
        {-6150455.60 * 0.0125, 0.01, -76880.70},
        {1160000.0 * 0.522 / 100, 0.01, 6055.2},
        {3200000.0 * 0.00522, 100, 16700},  // 16,704 to the hundred
    });
}

TEST_F(PayrollRounding, SalaryTimesRateToTheCent) {
    int mismatches = 0;
    for (int i = 0; i < kSamples && mismatches < 5; ++i) {
        const long long cents = draw(100000, 5000000000LL);  // 1,000.00 to 50,000,000.00
        const long long milli_pct = draw(1, 20000);          // 0.001 % to 20.000 %
        const double salary = static_cast<double>(cents) / 100;
        const double pct = static_cast<double>(milli_pct) / 1000;
        // cents x milli_pct is in units of 10^-7 pesos; to the cent divide by 10^5.
        const long long want = exact_round(cents * milli_pct, 100000);
        const double expected = static_cast<double>(want) / 100;
        for (double computed : {salary * pct / 100, salary * (pct / 100), pct / 100 * salary}) {
            if (rt::round_to(computed, 0.01) != expected) {
                ++mismatches;
                ADD_FAILURE() << shortest(salary) << " x " << shortest(pct) << " % gave "
                              << shortest(rt::round_to(computed, 0.01)) << ", not "
                              << shortest(expected);
            }
        }
    }
}

TEST_F(PayrollRounding, ProrationsByDaysAndHours) {
    int mismatches = 0;
    auto check = [&](double computed, double step, double expected, const std::string& what) {
        if (rt::round_to(computed, step) != expected && mismatches++ < 5) {
            ADD_FAILURE() << what << " gave " << shortest(rt::round_to(computed, step)) << ", not "
                          << shortest(expected);
        }
    };
    for (int i = 0; i < kSamples; ++i) {
        const long long pesos = draw(1000000, 60000000);
        const long long days = draw(1, 30);
        const double salary = static_cast<double>(pesos);
        const std::string what = std::to_string(pesos) + " for " + std::to_string(days);
        const double by_days = static_cast<double>(exact_round(pesos * days, 30));
        check(salary / 30 * static_cast<double>(days), 1, by_days, what + " days");
        check(salary * static_cast<double>(days) / 30, 1, by_days, what + " days");
        // To the cent: pesos x days / 30 in hundredths.
        const double by_days_cents = static_cast<double>(exact_round(pesos * days * 100, 30)) / 100;
        check(salary / 30 * static_cast<double>(days), 0.01, by_days_cents, what + " days");
        // Hours with two decimals at the hourly salary of 240 hours a month.
        const long long centi_hours = draw(1, 24000);
        const double hours = static_cast<double>(centi_hours) / 100;
        const double by_hours = static_cast<double>(exact_round(pesos * centi_hours, 24000));
        check(salary / 240 * hours, 1, by_hours, what + " hours " + shortest(hours));
    }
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

// Numbers of fixed-width flat-file records.
TEST(FixedNumbers, WholeAmountsZeroFilledAndWhatDoesNotFit) {
    struct Case {
        double v;
        std::size_t width;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {0, 2, "00"},
        {30, 2, "30"},
        {1750905, 9, "001750905"},
        {1750904.5, 9, "001750905"},  // halves away from zero
        {999999999.4, 9, "999999999"},
        {999999999.5, 9, std::nullopt},  // rounds to ten digits
        {1234567890, 10, "1234567890"},
        {1234567890123, 13, "1234567890123"},
        {-1, 9, std::nullopt},
        {-0.4, 9, "000000000"},  // rounds to zero
        {100, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " in " + std::to_string(c.width));
        EXPECT_EQ(rt::zero_filled(c.v, c.width), c.want);
    }
    // The salary drops its fraction instead of rounding it.
    EXPECT_EQ(rt::truncated_zero_filled(1750905.99, 9), "001750905");
    EXPECT_EQ(rt::truncated_zero_filled(-5, 9), std::nullopt);
    // The totals keep the last digits of a larger amount.
    EXPECT_EQ(rt::last_digits(12345678901.4, 10), "2345678901");
    EXPECT_EQ(rt::last_digits(42, 13), "0000000000042");
    EXPECT_EQ(rt::last_digits(-42, 5), "00042");
}

TEST(FixedNumbers, RatesWithTheirDecimalsBlanksOrZerosInFront) {
    EXPECT_EQ(rt::rate_text(0.04, 7, 5), "0.04000");
    EXPECT_EQ(rt::rate_text(0, 7, 5), "0.00000");
    EXPECT_EQ(rt::rate_text(0.125, 7, 5), "0.12500");
    EXPECT_EQ(rt::rate_text(0.00522, 9, 7), "0.0052200");
    EXPECT_EQ(rt::rate_text(0, 9, 7), "0.0000000");
    EXPECT_EQ(rt::rate_text(0.000005, 7, 5), "0.00001");  // rounded at the fifth decimal
    EXPECT_EQ(rt::rate_text(12.5, 7, 5), std::nullopt);   // eight characters
    EXPECT_EQ(rt::rate_text(-0.04, 7, 5), std::nullopt);
    // Blanks in front of a short number, zeros with "N07.5".
    EXPECT_EQ(rt::rate_text(0.04, 8, 5), " 0.04000");
    EXPECT_EQ(rt::rate_text(0.04, 8, 5, true), "00.04000");
}

TEST(FixedNumbers, DocumentsPeriodsAndTabledRates) {
    EXPECT_EQ(rt::document_digits("0012345"), "12345");
    EXPECT_EQ(rt::document_digits("1.010-000.001"), "1010000001");
    EXPECT_EQ(rt::document_digits("AB0012"), "12");
    EXPECT_EQ(rt::document_digits("0000"), "0");
    EXPECT_EQ(rt::document_digits(""), "");
    EXPECT_EQ(rt::document_digits("1234567890123456"), "1234567890123456");  // no double
    EXPECT_EQ(rt::period_text("202612"), "2026-12");
    EXPECT_EQ(rt::period_text("202701"), "2027-01");
    EXPECT_DOUBLE_EQ(rt::decimal_text("0,522"), 0.522);
    EXPECT_DOUBLE_EQ(rt::decimal_text("0.26"), 0.26);
    EXPECT_TRUE(rt::rate_matches(5.22 / 1000, "0.00522"));
    EXPECT_TRUE(rt::rate_matches(0.00522, "0,00522"));
    EXPECT_TRUE(rt::rate_matches(0.26, "0,26"));
    EXPECT_FALSE(rt::rate_matches(0.0052201, "0.00522"));
    EXPECT_FALSE(rt::rate_matches(3.0, "4350"));
}
