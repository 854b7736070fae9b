// Rounding and truncation as the runtime does them, and comparison of rates as decimals.
#pragma once

namespace rt {

// v rounded to a multiple of `step` (0.01, 1, 100, 0.5 ...), halves away from zero, done
// in decimal on the shortest decimal forms of v and step: 10.005 to 0.01 is 10.01, 0.875
// is 0.88, -2.5 to 1 is -3. The result is the double nearest to the exact decimal
// multiple, and a zero result is +0. A step of 0 or less, or not finite, returns v
// unchanged, as does a v that is not finite. A result beyond the double range is the
// multiple toward zero.
double round_to(double v, double step);
// The whole-number part of v, cut toward zero (-2.7 gives -2, -0.5 gives +0).
double truncate(double v);
// v and w are the same decimal number to `decimals` places (ten times 0.522 equals 5.22).
bool same_decimal(double v, double w, int decimals = 6);
// A quotient that is 0 when the divisor is 0 (the caller traces that case).
inline double safe_divide(double n, double d) {
    return d == 0 ? 0.0 : n / d;
}

}  // namespace rt
