// The contributions the configuration asks of a computed employee that the last payroll
// run could not work out (no row of the concept's grouping names him, no affiliation to
// its service): each a counted failure, for the host's summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RUVAK {

struct MissingContribution {
    std::string employee;
    std::string concept_code;
    std::string missing;  // what is missing, as the office reads it
};
// Those of the last run, in the order found.
const std::vector<MissingContribution>& missing_contributions();
// Notes of the current employee (EMP) that the concept's contribution was left out for
// want of `missing`: a counted failure with a trace line, once per employee and concept.
void report_missing_contribution(std::string_view concept_code, std::string_view missing);

}  // namespace RUVAK
