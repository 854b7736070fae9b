#pragma once
// `nomina` run with the arguments an office would type, for the host's tests.
#include <string>

#include "testkit/testkit.h"

inline testkit::CommandResult nomina(const std::string& args) {
    return testkit::run_command(std::string(NOMINA_BIN) + " " + args);
}
