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

}  // namespace host
