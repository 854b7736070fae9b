// Checks of the command line that hold for every command.
#pragma once

#include <string>

#include "runtime/typed_amount.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace host {

// The name of the first option (or positional value) of the parsed command line that was
// given with an empty value ("--periodo ''"), or "" when none was. An empty value is a
// malformed one: taken for none, it would stand for today's period or the default.
std::string empty_option_given(const CLI::App& app);

// How an amount typed on the command line may be: `decimals` places at most after the
// mark (0: whole pesos), zero allowed or not, below `bound`, a sign or not (the one rule of
// every amount typed anywhere: runtime/typed_amount.h).
using AmountRule = rt::AmountRule;

// Reads the amount typed for `option` as every amount is read (rt::read_amount: "$ 1.423.500",
// "1.423.500", "1423500,50"; no exponent, "inf" or "nan", at most fifteen whole digits, a
// finite number within the rule). False, with `why` naming the option and the reason,
// otherwise.
bool read_amount_option(const std::string& option, const std::string& text, const AmountRule& rule,
                        double& value, std::string& why);

// Declares an option that takes an amount: what is typed is read by the one amount reader
// under `rule` as the command line is parsed, so a value it refuses ends the command with
// exit status 2 before anything is opened, and reaches `value` as a plain number ("1423500",
// "1423500.5"). Its help shows PESOS, or NÚMERO for a rule that is no peso amount.
CLI::Option* amount_option(CLI::App& command, const std::string& name, std::string& value,
                           const AmountRule& rule, const std::string& description);
CLI::Option* amount_option(CLI::App& command, const std::string& name, double& value,
                           const AmountRule& rule, const std::string& description);

}  // namespace host
