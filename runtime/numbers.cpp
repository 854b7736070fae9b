#include "runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace rt {

namespace {

using u128 = unsigned __int128;

// Largest power of ten kept in a scaled integer: 10^38 < 2^128 / 2, so a sum of two such
// values, or a value plus a 17-digit step, still fits.
constexpr int max_scaled_digits = 38;

// A finite double as decimal digits/10^exponent.
struct Decimal {
    std::uint64_t digits = 0;  // at most 17 digits, no trailing zeros unless 0
    int exponent = 0;
    bool negative = false;
};

// A finite double written in scientific form with `precision` digits after the point
// (-1: the shortest form that reads back as the same double), read back as a Decimal.
Decimal decimal_from_chars(double v, int precision) {
    // A whole number below 2^53 is the only number of its digits or fewer that reads back
    // as itself (its neighbours lie a unit or less away): the shortest form is its digits.
    if (precision < 0 && std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) {
        Decimal d;
        d.digits = static_cast<std::uint64_t>(std::fabs(v));
        d.negative = v < 0 && d.digits != 0;
        while (d.digits != 0 && d.digits % 10 == 0) {
            d.digits /= 10;
            ++d.exponent;
        }
        return d;
    }
    char buf[64];
    auto res =
        precision < 0
            ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    Decimal d;
    const char* p = buf;
    if (p < res.ptr && *p == '-') {
        d.negative = true;
        ++p;
    }
    int fraction_digits = 0;
    bool after_point = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            after_point = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
        if (after_point) ++fraction_digits;
    }
    int exp10 = 0;
    if (p < res.ptr && *p == 'e') {
        ++p;
        if (*p == '+') ++p;
        std::from_chars(p, res.ptr, exp10);
    }
    d.exponent = exp10 - fraction_digits;
    if (d.digits == 0) {
        d.exponent = 0;
        d.negative = false;
    }
    while (d.digits != 0 && d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    return d;
}

// Significant digits a computed amount is trusted to: a double holds 15 to 17, and the
// last one or two carry the binary error of the arithmetic that made it.
constexpr int kTrustedDigits = 15;

// The decimal value of v as the runtime reads it when it rounds or cuts to a multiple of
// 10^step_exponent: the correctly rounded value at 15 significant digits, so that a product
// or a quotient whose decimal result is an exact half (76,880.695 computed as
// 76880.69499999999) is that half. The shortest form is kept where it has at most 15
// digits (it is then the same number, and it is exact for the tiny values that hold
// fewer digits), and where the step is not above the 15th digit (rounding a 16-digit value
// to its own last digits keeps every digit it has).
Decimal decimal_value(double v, int step_exponent) {
    const Decimal shortest = decimal_from_chars(v, -1);
    if (shortest.digits < 1000000000000000ULL) return shortest;  // at most 15 digits
    const Decimal trusted = decimal_from_chars(v, kTrustedDigits - 1);
    // The unit of the 15th digit must lie below the step for the reading to matter.
    int magnitude = 0;  // decimal exponent of the leading digit
    for (std::uint64_t n = shortest.digits; n >= 10; n /= 10) ++magnitude;
    const int unit_exponent = shortest.exponent + magnitude - (kTrustedDigits - 1);
    return unit_exponent < step_exponent ? trusted : shortest;
}

int digit_count(u128 n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

u128 power_of_ten(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The double nearest to digits * 10^exponent; false when it is beyond the double range.
bool decimal_to_double(u128 digits, int exponent, double& out) {
    // The digits, "e" and the exponent, written in place: 39 digits at most, then the
    // exponent's sign and 10 digits at most.
    char buf[64];
    char* const digits_end = buf + 40;
    char* first = digits_end;
    do {
        *--first = static_cast<char>('0' + static_cast<int>(digits % 10));
        digits /= 10;
    } while (digits != 0);
    *digits_end = 'e';
    const auto written = std::to_chars(digits_end + 1, buf + sizeof buf, exponent);
    double value = 0;
    auto res = std::from_chars(first, written.ptr, value);
    if (res.ec != std::errc{} || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Only reached when the quotient of v by step does not fit the scaled integers, that is
// when v is more than about 10^21 steps: the step is then far below the precision of v.
double round_long_double(double v, double step) {
    long double q = std::roundl(static_cast<long double>(v) / static_cast<long double>(step));
    long double r = q * static_cast<long double>(step);
    if (!std::isfinite(static_cast<double>(r))) {
        r = (q - (q > 0 ? 1 : -1)) * static_cast<long double>(step);
    }
    double out = static_cast<double>(r);
    if (!std::isfinite(out)) return v;
    return out == 0 ? 0.0 : out;
}

}  // namespace

namespace {
// The shortest decimal of a step, as read last on this thread: it depends on the step's
// bits alone, and a caller rounds many amounts to one step.
Decimal step_decimal(double step) {
    struct Memo {
        bool used = false;
        std::uint64_t bits = 0;
        Decimal d;
    };
    thread_local Memo memo;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &step, sizeof bits);
    if (!memo.used || memo.bits != bits) {
        memo.d = decimal_from_chars(step, -1);
        memo.bits = bits;
        memo.used = true;
    }
    return memo.d;
}
}  // namespace

double round_to(double v, double step) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(v)) return v;
    const Decimal s = step_decimal(step);
    const Decimal x = decimal_value(v, s.exponent);
    if (x.digits == 0) return 0.0;

    // v / step = (x.digits / s.digits) * 10^shift, done as numerator / denominator.
    const int shift = x.exponent - s.exponent;
    const int num_scale = shift > 0 ? shift : 0;
    const int den_scale = shift < 0 ? -shift : 0;
    if (digit_count(x.digits) + num_scale > max_scaled_digits) return round_long_double(v, step);
    // A denominator this large means v is less than 10^-20 steps: it rounds to zero.
    if (digit_count(s.digits) + den_scale > max_scaled_digits) return 0.0;

    const u128 numerator = static_cast<u128>(x.digits) * power_of_ten(num_scale);
    const u128 denominator = static_cast<u128>(s.digits) * power_of_ten(den_scale);
    u128 quotient = numerator / denominator;
    const u128 remainder = numerator % denominator;
    if (remainder >= denominator - remainder) ++quotient;  // half or more: away from zero
    if (quotient == 0) return 0.0;

    double magnitude = 0;
    if (!decimal_to_double(quotient * s.digits, s.exponent, magnitude)) {
        // Rounding up left the double range: the multiple toward zero is the nearest one.
        if (!decimal_to_double((quotient - 1) * s.digits, s.exponent, magnitude)) return v;
    }
    return x.negative ? -magnitude : magnitude;
}

double truncate(double v) {
    if (!std::isfinite(v)) return v;
    // A whole number below 10^15 reads as itself in 15 digits: it stays as it is.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return v + 0.0;
    const Decimal x = decimal_value(v, 0);
    if (x.digits == 0) return 0.0;
    if (x.exponent >= 0) {
        // Already whole as a decimal (its 15-digit reading may be the whole number next to v).
        double whole = 0;
        if (!decimal_to_double(x.digits, x.exponent, whole)) return std::trunc(v) + 0.0;
        return x.negative ? -whole : whole;
    }
    if (-x.exponent > 19) return 0.0;  // no whole part at all
    const std::uint64_t whole = x.digits / static_cast<std::uint64_t>(power_of_ten(-x.exponent));
    // Adding 0.0 turns the -0.0 of a small negative value into 0.
    const double magnitude = static_cast<double>(whole);
    return (x.negative ? -magnitude : magnitude) + 0.0;
}

long long to_whole(double v) {
    if (std::isnan(v)) return 0;
    const double t = truncate(v);
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (t >= limit) return std::numeric_limits<long long>::max();
    if (t < -limit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
}

bool same_decimal(double v, double w, int decimals) {
    // Beyond +-400 places the step is outside the double range anyway.
    const int places = decimals < -400 ? -400 : (decimals > 400 ? 400 : decimals);
    const std::string text = "1e" + std::to_string(-places);
    double step = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), step);
    if (res.ec != std::errc{} || !(step > 0) || !std::isfinite(step)) {
        // A step too large for a double rounds every finite value to zero; one too small
        // leaves every value as it is.
        if (places < 0 && std::isfinite(v) && std::isfinite(w)) return true;
        return v == w;
    }
    return round_to(v, step) == round_to(w, step);
}

}  // namespace rt
