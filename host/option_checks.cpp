#include "host/option_checks.h"

#include <CLI/CLI.hpp>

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

}  // namespace host
