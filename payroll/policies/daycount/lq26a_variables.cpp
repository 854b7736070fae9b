// The day-count allowance's concept variables through one list of concept-variable switches.
#include "payroll/policies/daycount/lq26a_variables.h"

#include <cstddef>
#include <string>

#include "common/conceptvars.h"
#include "data/globals.h"
#include "runtime/text.h"

namespace daycount_allowance {

const std::string& concept_value(std::size_t which) {
    thread_local ConceptSwitches asked(kVariables);
    return asked.value(GLO.TAB_C.buffer.CONCEPTO.str(), which);
}

double concept_number(std::size_t which) {
    return rt::to_number(concept_value(which));
}

}  // namespace daycount_allowance
