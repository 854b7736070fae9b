// Rounding and truncation as the runtime does them, and comparison of rates as decimals.
#pragma once

namespace rt {

// How the runtime reads a computed double as a decimal, for rounding and for cutting to a
// whole number alike: the correctly rounded decimal value at 15 significant digits. A
// product or quotient whose decimal result is an exact half is then that half, even where
// the double holding it lies just below: 6,150,455.60 x 1.25 % is 76,880.695 (the double
// is 76880.694999...), 2,046,447 / 30 x 25 is 1,705,372.5. A value whose shortest form has
// at most 15 digits is that form, and a step finer than the 15th digit works on every
// digit the double has.

// v rounded to a multiple of `step` (0.01, 1, 100, 0.5 ...), halves away from zero, done
// in decimal on the decimal values of v and step: 10.005 to 0.01 is 10.01, 0.875 is 0.88,
// -2.5 to 1 is -3. The result is the double nearest to the exact decimal multiple, and a
// zero result is +0. A step of 0 or less, or not finite, returns v unchanged, as does a v
// that is not finite. A result beyond the double range is the multiple toward zero.
double round_to(double v, double step);

// Real to whole number, the one rule of the system: the decimal value of v cut toward
// zero (-2.7 gives -2, -0.5 gives +0, 4.35 x 100 gives 435 although the double is
// 434.99999999999994). It is what CONVERT(INT) and CAST AS INT do in statements, what a
// real landing in a LONG, SHORT or BYTE field of a record buffer becomes, and what C++
// code uses wherever a Part takes the whole part of an amount. Rounding to a whole number
// is round_to(v, 1), never a cast.
double truncate(double v);
// truncate(v) as an integer: NaN gives 0, values beyond the range the nearest limit.
long long to_whole(double v);
// v and w are the same decimal number to `decimals` places (ten times 0.522 equals 5.22).
bool same_decimal(double v, double w, int decimals = 6);
// A quotient that is 0 when the divisor is 0 (the caller traces that case).
inline double safe_divide(double n, double d) {
    return d == 0 ? 0.0 : n / d;
}

}  // namespace rt
