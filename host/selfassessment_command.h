// nomina self-assessment: the monthly social-security self-assessment of the period the
// command line names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host {

struct SelfAssessmentOptions {
    std::string form = "I";       // planilla (form) type of the calendar row
    std::string scope = "Todos";  // "Todos", "Sucursal", "Empresa", ..., "Beneficiario"
    std::vector<std::string> entities, branches, services;
    std::string employee;     // the beneficiary
    bool delete_all = false;  // every record of the period deleted first
    bool without_cree = false;
    std::string classification, from, to;
    bool json = false;
};

// The options checked whole before the database is opened: false with the reason in Spanish.
bool check_self_assessment_options(SelfAssessmentOptions& o, std::string& why);

// Runs the self-assessment of the period in GLO.ANO and GLO.MES as the process window sets
// it up: the calendar row and the parameters row loaded, the selection filled from ESV by
// the scope, the employee condition built from the classification, the run under the lock
// of its period and employees. Prints the progress, the records of the run, its messages
// and its counts (with `json`, one document on `out` and the rest on stderr). 0 done, 1 a
// failure counted, 4 refused by another run's lock, 5 a storage error.
int run_self_assessment(const SelfAssessmentOptions& o, std::ostream& out, std::ostream& err);

}  // namespace host
