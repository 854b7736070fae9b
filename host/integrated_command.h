// nomina integrated-return: the generation of the integrated return's lines of a period.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host {

struct IntegratedOptions {
    std::string planilla = "I";         // planilla type of the calendar row
    std::vector<std::string> branches;  // none: every branch of the period's rows
    std::string employee;               // the re-generation of one employee
    std::string classification, from, to;
    bool json = false;  // the lines as JSON on the output, the rest on stderr
};

// Generates the lines of the period in GLO.ANO and GLO.MES for the calendar row of the
// planilla type, as the web host asks the generation window: every option checked before
// anything is read or written (2 when one is refused), the run lock held on the period,
// the calendar and the selection's employees (4 when another run holds them), then the
// progress, the run's trace lines, the lines deleted and written and each line of the
// selection. 0 when the run ended without failures, 1 otherwise, 5 on a storage error.
int run_integrated_return(const IntegratedOptions& o, std::ostream& out, std::ostream& err);

}  // namespace host
