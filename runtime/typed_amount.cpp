#include "runtime/typed_amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "runtime/numbers.h"
#include "runtime/text.h"

namespace rt {

namespace {

// Blanks a spreadsheet or a page may put around an amount: space, tab, the non-breaking
// space and the narrow one.
std::string_view without_blanks(std::string_view s) {
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
            s.remove_prefix(1);
        } else if (s.size() >= 2 && s.substr(0, 2) == "\xC2\xA0") {
            s.remove_prefix(2);
        } else if (s.size() >= 3 && s.substr(0, 3) == "\xE2\x80\xAF") {
            s.remove_prefix(3);
        } else if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
        } else if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") {
            s.remove_suffix(2);
        } else if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE2\x80\xAF") {
            s.remove_suffix(3);
        } else {
            return s;
        }
    }
}

bool digits_only(std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
}

// "1.423.500": groups of three after a first of one to three digits, no leading zero.
bool dot_grouped(std::string_view whole) {
    const std::size_t first = whole.find('.');
    if (first == std::string_view::npos || first == 0 || first > 3 || whole[0] == '0') return false;
    if (!digits_only(whole.substr(0, first))) return false;
    for (std::size_t at = first; at < whole.size(); at += 4) {
        if (whole[at] != '.' || at + 4 > whole.size() || !digits_only(whole.substr(at + 1, 3)))
            return false;
    }
    return true;
}

// The amount as the office reads it in a message: "$ 1.423.500", "$ 1.423.500,50".
std::string shown(double v) {
    const double cents_total = round_to(std::fabs(v) * 100, 1);
    const auto whole = static_cast<long long>(cents_total / 100);
    const auto cents = static_cast<long long>(cents_total - static_cast<double>(whole) * 100);
    std::string digits = std::to_string(whole);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ".");
    std::string out = std::string(v < 0 ? "-" : "") + "$ " + digits;
    if (cents != 0) out += "," + std::string(cents < 10 ? "0" : "") + std::to_string(cents);
    return out;
}

}  // namespace

bool read_amount(std::string_view text, const AmountRule& rule, double& value, std::string& why) {
    const std::string typed(without_blanks(text));
    const bool pesos = std::string_view(rule.noun) == "un valor en pesos";
    auto refuse = [&](const std::string& reason) {
        why = reason;
        return false;
    };
    auto not_one = [&] {
        std::string how =
            pesos ? "se escribe como 1.423.500 o $ 1.423.500" : "se escribe en cifras";
        if (rule.decimals > 0)
            how += pesos ? ", con los centavos tras la coma" : ", con los decimales tras la coma";
        if (!rule.negative) how += ", sin signo";
        return refuse("'" + typed + "' no es " + rule.noun + " (" + how + ")");
    };
    std::string_view s = typed;
    bool minus = false, dollar = false;
    // A sign and a dollar sign in either order, blanks after the dollar sign.
    for (int i = 0; i < 2 && !s.empty(); ++i) {
        if (s.front() == '-' && !minus) {
            minus = true;
            s.remove_prefix(1);
        } else if (s.front() == '$' && !dollar) {
            dollar = true;
            s = without_blanks(s.substr(1));
        }
    }
    if (s.empty()) return not_one();
    // The whole part and the decimals: a comma marks decimals always; a point does when the
    // number is not grouped by points.
    std::string_view whole = s, fraction;
    bool has_fraction = false;
    if (const std::size_t comma = s.find(','); comma != std::string_view::npos) {
        whole = s.substr(0, comma);
        fraction = s.substr(comma + 1);
        has_fraction = true;
    }
    std::string plain_whole;
    const std::size_t points =
        static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '.'));
    const bool grouped_form = dot_grouped(whole);
    // One point with three digits after it is a grouping or a decimal mark by the rule.
    const bool grouped =
        grouped_form && (dollar || has_fraction || points > 1 || rule.decimals < 3);
    if (grouped) {
        for (char c : whole)
            if (c != '.') plain_whole += c;
    } else if (points == 1 && !has_fraction) {
        const std::size_t point = whole.find('.');
        fraction = whole.substr(point + 1);
        plain_whole = std::string(whole.substr(0, point));
        has_fraction = true;
    } else if (points == 0) {
        plain_whole = std::string(whole);
    } else {
        return not_one();
    }
    if (!digits_only(plain_whole) || (has_fraction && !digits_only(fraction))) return not_one();
    const std::size_t significant = plain_whole.find_first_not_of('0');
    if (significant != std::string::npos && plain_whole.size() - significant > 15)
        return refuse("'" + typed + "' tiene demasiadas cifras para " + rule.noun);
    const std::size_t last = fraction.find_last_not_of('0');
    const std::size_t places = last == std::string_view::npos ? 0 : last + 1;
    if (places > static_cast<std::size_t>(rule.decimals)) {
        if (rule.decimals == 0)
            return refuse("'" + typed + "' " +
                          (pesos ? std::string("no es un valor en pesos enteros (sin centavos)")
                                 : "no es " + std::string(rule.noun) + " entero (sin decimales)"));
        return refuse("'" + typed + "' " +
                      (pesos ? std::string("tiene fracciones de centavo") : "tiene más decimales") +
                      " (a lo sumo " + std::to_string(rule.decimals) + " decimales)");
    }
    const std::string number =
        plain_whole + "." +
        (places == 0 ? std::string("0") : std::string(fraction.substr(0, places)));
    double v = 0;
    const auto r =
        std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != number.data() + number.size() || !std::isfinite(v))
        return not_one();
    if (minus && v != 0 && !rule.negative) return not_one();
    if (minus) v = -v;
    if (v == 0) {
        if (!rule.zero)
            return refuse(rule.negative ? "el valor no puede ser cero"
                                        : "el valor debe ser mayor que cero");
        v = 0;  // never a negative zero
    }
    if (rule.bound > 0 && std::fabs(v) >= rule.bound) {
        if (pesos)
            return refuse(shown(v) + " no es un valor posible (debe ser menor que " +
                          shown(rule.bound) + ")");
        return refuse("'" + typed + "' no es " + rule.noun + " posible (debe ser menor que " +
                      num_text(rule.bound) + ")");
    }
    value = v;
    return true;
}

AmountRule amount_rule_of_picture(std::string_view picture) {
    AmountRule rule;
    rule.zero = true;
    rule.noun = "un número";
    if (picture.size() < 2 || picture[0] != '@' || (picture[1] != 'N' && picture[1] != 'n'))
        return rule;
    const std::string_view p = picture.substr(2);
    rule.negative = p.find('-') != std::string_view::npos;
    if (p.find('$') != std::string_view::npos) rule.noun = "un valor en pesos";
    if (const std::size_t point = p.find('.'); point != std::string_view::npos) {
        int d = 0;
        for (std::size_t i = point + 1; i < p.size() && p[i] >= '0' && p[i] <= '9'; ++i)
            d = d * 10 + (p[i] - '0');
        rule.decimals = d > 15 ? 15 : d;
    }
    return rule;
}

}  // namespace rt
