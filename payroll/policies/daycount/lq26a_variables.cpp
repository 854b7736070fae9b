// The day-count allowance's concept variables through one list of concept-variable switches.
#include "payroll/policies/daycount/lq26a_variables.h"

#include <cstddef>
#include <string>
#include <utility>

#include "common/conceptvars.h"
#include "data/globals.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

// One key for each index, in the order of kVariables, so the number var() gives at compile time
// picks the same variable here.
template <std::size_t... I>
ConceptSwitches lq26a_variable_list(std::index_sequence<I...>) {
    return ConceptSwitches({kVariables[I].data()...});
}

}  // namespace

const std::string& concept_value(std::size_t which) {
    // Built on a thread's first call and kept for its later ones; each thread has a list of its
    // own.
    thread_local ConceptSwitches asked =
        lq26a_variable_list(std::make_index_sequence<kVariables.size()>{});
    return asked.value(GLO.TAB_C.buffer.CONCEPTO.str(), which);
}

double concept_number(std::size_t which) {
    return rt::to_number(concept_value(which));
}

}  // namespace daycount_allowance
