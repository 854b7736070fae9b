#pragma once
// `nomina` run with the arguments an office would type, for the host's tests.
#include <string>
#include <vector>

#include "testkit/made.h"
#include "testkit/testkit.h"

inline testkit::CommandResult nomina(const std::string& args) {
    return testkit::run_command(std::string(NOMINA_BIN) + " " + args);
}

// The command lines that make the demo company with December 2026 self-assessed, and after
// them `more`: a template's recipe for made_test_file, made once and copied for each test.
inline std::vector<std::string> self_assessed_demo(const std::vector<std::string>& more = {}) {
    std::vector<std::string> steps = {"demo", "--anio 2026 --mes 12 self-assessment"};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// The refusal of an export of the demo's December that an earlier export already made.
inline constexpr const char* kDemoDecemberAlreadyExported =
    "Esta exportación ya se hizo (Nómina exportada, mes contable diciembre de 2026): extráigala "
    "antes («Extraer») para exportarla de nuevo";
