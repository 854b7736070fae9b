#include "host/option_checks.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstddef>
#include <system_error>

#include "host/output.h"
#include "runtime/text.h"

namespace host {

std::string empty_option_given(const CLI::App& app) {
    for (const CLI::Option* opt : app.get_options()) {
        // Flags take no value.
        if (opt->count() == 0 || opt->get_type_size_max() == 0) continue;
        for (const std::string& value : opt->results()) {
            // An option kept out of the help has no name of its own there: its long one.
            if (value.empty())
                return opt->get_name().empty() && !opt->get_lnames().empty()
                           ? "--" + opt->get_lnames().front()
                           : opt->get_name();
        }
    }
    for (const CLI::App* sub : app.get_subcommands()) {
        std::string name = empty_option_given(*sub);
        if (!name.empty()) return name;
    }
    return {};
}

bool read_amount_option(const std::string& option, const std::string& text, const AmountRule& rule,
                        double& value, std::string& why) {
    const std::string t = rt::trim(text);
    const std::size_t mark = t.find_first_of(".,");
    const std::string whole = t.substr(0, mark);
    const std::string fraction = mark == std::string::npos ? std::string() : t.substr(mark + 1);
    auto digits = [](const std::string& d) {
        return d.find_first_not_of("0123456789") == std::string::npos;
    };
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (mark != std::string::npos && fraction.empty())) {
        why = option + ": '" + text +
              "' no es un valor en pesos (un número sin separador de miles, no negativo)";
        return false;
    }
    // Past fifteen digits a double no longer keeps every peso.
    if (whole.find_first_not_of('0') != std::string::npos &&
        whole.size() - whole.find_first_not_of('0') > 15) {
        why = option + ": '" + text + "' tiene demasiadas cifras para un valor en pesos";
        return false;
    }
    const std::size_t places = fraction.find_last_not_of('0') == std::string::npos
                                   ? 0
                                   : fraction.find_last_not_of('0') + 1;
    if (places > static_cast<std::size_t>(rule.decimals)) {
        why = option + ": '" + text + "' " +
              (rule.decimals == 0 ? std::string("no es un valor en pesos enteros (sin centavos)")
                                  : "tiene fracciones de centavo (a lo sumo " +
                                        std::to_string(rule.decimals) + " decimales)");
        return false;
    }
    const std::string plain = whole + "." + (fraction.empty() ? "0" : fraction);
    double v = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) {
        why = option + ": '" + text + "' no es un valor en pesos";
        return false;
    }
    if (v == 0 && !rule.zero) {
        why = option + ": el valor debe ser mayor que cero";
        return false;
    }
    if (rule.bound > 0 && v >= rule.bound) {
        why = option + ": " + money(v, NumberFormat::Colombian) +
              " no es un valor posible (debe ser menor que " +
              money(rule.bound, NumberFormat::Colombian) + ")";
        return false;
    }
    value = v;
    return true;
}

}  // namespace host
