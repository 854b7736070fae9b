#include "common/money.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "common/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace amounts {

double cents(double amount) {
    return rt::round_to(amount, 0.01);
}

namespace {

std::optional<NumberFormat>& chosen_format() {
    static std::optional<NumberFormat> format;
    return format;
}

// The digits of a whole number with a separator every three (after a minus sign).
std::string grouped(long long whole, char separator) {
    std::string digits = std::to_string(whole);
    const int first = whole < 0 ? 1 : 0;
    for (int at = static_cast<int>(digits.size()) - 3; at > first; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, separator);
    return digits;
}

}  // namespace

std::string money(double amount, NumberFormat format) {
    const double rounded = cents(amount);
    const long long all_cents = std::llround(std::fabs(rounded) * 100.0);
    const long long whole = all_cents / 100, fraction = all_cents % 100;
    const bool negative = all_cents != 0 && rounded < 0;
    auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (format == NumberFormat::Plain)
        return (negative ? "-" : "") + grouped(whole, ',') + "." + two(fraction);
    return std::string(negative ? "-$ " : "$ ") + grouped(whole, '.') +
           (fraction != 0 ? "," + two(fraction) : std::string());
}

NumberFormat number_format() {
    if (!chosen_format()) {
        const std::string value = rt::trim(LEERVSV(
            "Nomina:FormatoNumeros", 0,
            "Formato de los valores impresos: 1.234.567,89 (como se escriben en Colombia) o "
            "1,234,567.89",
            "Alfanumerica", "1.234.567,89"));
        chosen_format() =
            value.rfind("1,234", 0) == 0 ? NumberFormat::Plain : NumberFormat::Colombian;
    }
    return *chosen_format();
}

void set_number_format(NumberFormat format) {
    chosen_format() = format;
}

std::string percent(double fraction, int decimals) {
    decimals = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals,
                  rt::round_to(fraction * 100, std::pow(10.0, -decimals)));
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    if (const std::size_t dot = out.find('.'); dot != std::string::npos) out[dot] = ',';
    if (out == "-0") out = "0";
    return out + " %";
}

std::string per_thousand_percent(double per_thousand) {
    return percent(per_thousand / 1000, 4);
}

std::string count(long long n, NumberFormat format) {
    return grouped(n, format == NumberFormat::Plain ? ',' : '.');
}

std::string count(long long n) {
    return count(n, number_format());
}

std::string money(double amount, std::size_t width) {
    std::string text = money(amount, number_format());
    const std::size_t columns = rt::char_count(text);
    if (columns < width) text.insert(0, width - columns, ' ');
    return text;
}

}  // namespace amounts
