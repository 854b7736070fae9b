/*
 * Turns numbers into fixed-width text and reads decimal text back. Whole amounts are rounded or
 * truncated first, then whole_digits lays them out as a long zero-filled string whose rightmost
 * characters are cut to the width; fill refuses an amount that does not fit, while last_digits
 * drops its high digits. Rates and periods go through format_number pictures instead. No state is
 * kept between calls.
 */
#include "runtime/fixed_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace rt {

namespace {

// The digits of a whole non-negative number already rounded or truncated.
std::string whole_digits(double whole) {
    // Below 10^15 a whole double is its integer exactly: its digits, zero-filled.
    if (whole >= 0 && whole < 1e15 && whole == std::trunc(whole)) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(whole));
        const auto n = static_cast<std::size_t>(res.ptr - buf);
        // Below 10^15 n is at most 15, so 30 - n cannot wrap around.
        return std::string(30 - n, '0').append(buf, n);
    }
    return format_number(whole, "@N030");
}

std::optional<std::string> fill(double whole, std::size_t width) {
    if (!std::isfinite(whole) || whole < 0) return std::nullopt;
    std::string all = whole_digits(whole);
    const std::size_t first = all.find_first_not_of('0');
    // Only digits from the first nonzero one count: 1234 uses four, so width 6 gives "001234" and
    // width 3 gives no text. Zero uses none.
    const std::size_t used = first == std::string::npos ? 0 : all.size() - first;
    if (used > width) return std::nullopt;
    return all.substr(all.size() - width);
}

}  // namespace

std::optional<std::string> zero_filled(double v, std::size_t width) {
    return fill(round_to(v, 1), width);
}

std::optional<std::string> truncated_zero_filled(double v, std::size_t width) {
    return fill(truncate(v), width);
}

std::string last_digits(double v, std::size_t width) {
    if (!std::isfinite(v)) return std::string(width, '0');
    // The sign goes after rounding, so -1234 in width 3 gives "234".
    const std::string all = whole_digits(std::fabs(round_to(v, 1)));
    return width <= all.size() ? all.substr(all.size() - width)
                               : std::string(width - all.size(), '0') + all;
}

std::optional<std::string> rate_text(double v, std::size_t width, int decimals,
                                     bool zeros_in_front) {
    if (!std::isfinite(v) || v < 0 || decimals < 0) return std::nullopt;
    const std::string picture = std::string("@N") + (zeros_in_front ? "0" : "") +
                                std::to_string(width) + "." + std::to_string(decimals);
    std::string text = format_number(v, picture);
    // A text longer or shorter than the field would shift whatever follows it in the record.
    if (text.size() != width || text.find('#') != std::string::npos) return std::nullopt;
    // The picture groups thousands; a rate written in its width never has them.
    if (text.find(',') != std::string::npos) return std::nullopt;
    return text;
}

std::string document_digits(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c < '0' || c > '9') continue;
        // A lone zero gives way to the next digit, so "0012" ends as "12" and "000" as "0".
        if (out == "0") out.clear();
        out += c;
    }
    return out;
}

std::string period_text(std::string_view yyyymm) {
    const std::string p = clip(yyyymm);
    return std::string(first_chars(format_number(to_number(p), "@P####-##P"), 7));
}

double decimal_text(std::string_view text) {
    std::string t(text);
    for (char& c : t) {
        if (c == ',') c = '.';
    }
    return to_number(t);
}

bool rate_matches(double rate, std::string_view text) {
    return same_decimal(rate, decimal_text(text), 7);
}

}  // namespace rt
