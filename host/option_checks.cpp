#include "host/option_checks.h"

#include <CLI/CLI.hpp>
#include <string_view>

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
    if (rt::read_amount(text, rule, value, why)) return true;
    why = option + ": " + why;
    return false;
}

namespace {

// What the parser does with a typed amount: read by the rule and left as its plain number.
CLI::Option* read_as_amount(CLI::Option* option, const AmountRule& rule) {
    option->transform(CLI::Validator(
        [rule](std::string& typed) -> std::string {
            double v = 0;
            std::string why;
            if (!rt::read_amount(typed, rule, v, why)) return why;
            typed = rt::num_text(v);
            return {};
        },
        std::string()));
    return option->type_name(std::string_view(rule.noun) == "un valor en pesos" ? "PESOS"
                                                                                : "NÚMERO");
}

}  // namespace

CLI::Option* amount_option(CLI::App& command, const std::string& name, std::string& value,
                           const AmountRule& rule, const std::string& description) {
    return read_as_amount(command.add_option(name, value, description), rule);
}

CLI::Option* amount_option(CLI::App& command, const std::string& name, double& value,
                           const AmountRule& rule, const std::string& description) {
    return read_as_amount(command.add_option(name, value, description), rule);
}

}  // namespace host
