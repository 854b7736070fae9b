// Checks of the command line that hold for every command.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace host {

// The name of the first option (or positional value) of the parsed command line that was
// given with an empty value ("--periodo ''"), or "" when none was. An empty value is a
// malformed one: taken for none, it would stand for today's period or the default.
std::string empty_option_given(const CLI::App& app);

// How a peso amount typed on the command line may be: `decimals` places at most after the
// mark (0: whole pesos), zero allowed or not, and below `bound`.
struct AmountRule {
    int decimals = 0;
    bool zero = false;
    double bound = 0;
};

// Reads the amount typed for `option`: digits with at most one decimal mark ('.' or ','),
// no sign, no thousands separator, no exponent, a finite number within the rule. False, with
// `why` naming the option and the reason, otherwise.
bool read_amount_option(const std::string& option, const std::string& text, const AmountRule& rule,
                        double& value, std::string& why);

}  // namespace host
