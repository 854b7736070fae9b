// Numbers written into fixed-width records of flat files: whole amounts zero-filled, rates
// with a point and a fixed number of decimals, document numbers as their digits, periods
// as year-month; and the texts with a decimal comma that such files' tables list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A whole amount, rounded to units, zero-filled to `width` digits ("N02" ... "N013"). No
// text for a negative amount or one with more digits than the width: the caller decides
// what the field then holds.
std::optional<std::string> zero_filled(double v, std::size_t width);
// The whole part of an amount (fraction dropped), zero-filled as zero_filled.
std::optional<std::string> truncated_zero_filled(double v, std::size_t width);
// The last `width` digits of the rounded amount, zero-filled ("N010" and "N013" of the
// totals records): a larger amount keeps its low digits; a negative one writes its size.
std::string last_digits(double v, std::size_t width);
// A rate with a point and `decimals` decimals in `width` characters, right-aligned, blanks
// in front ("N7.5", "N9.7") or zeros in front ("N07.5"). No text for a negative rate or
// one that does not fit.
std::optional<std::string> rate_text(double v, std::size_t width, int decimals,
                                     bool zeros_in_front = false);
// A document number as its digits without leading zeros ("N_16"): letters and separators
// are dropped, "0012345" gives "12345", a document of zeros "0", one without digits "".
// Kept as text, so sixteen digits stay exact.
std::string document_digits(std::string_view text);
// A period "AAAAMM" as "AAAA-MM" ("P####-##P").
std::string period_text(std::string_view yyyymm);
// A tabled rate text read as a number, a comma being the decimal point ("0,522" is 0.522).
double decimal_text(std::string_view text);
// A rate equal to a tabled text: both the same to seven decimals (5.22 / 1000 matches
// "0.00522").
bool rate_matches(double rate, std::string_view text);

}  // namespace rt
