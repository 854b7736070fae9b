// The employee's value that a concept-variable row's relation code points at, shared by
// the lookups of the concept variables and of the agreement variables.
#pragma once

#include <string>
#include <string_view>

#include "runtime/table.h"

namespace conceptvars {

// Which table of relation codes applies: the concept variables', or the agreement
// variables' (which read a few attributes differently and lack some codes).
enum class Relations { Concept, Agreement };

// The value the row's argument is compared with, at most 20 characters: an attribute of
// the employee in this thread's EMP buffer (or of the settlement header), or the row's
// own argument for the codes that always match. `code` is the row's relation, clipped and
// upper-cased.
std::string related_value(Relations table, std::string_view code, std::string_view argument);

// True when the code's value is an attribute of the employee (or of the settlement header);
// false for the codes whose value never changes ("NO", "AG", and the codes that compare the
// row with itself).
bool reads_employee(Relations table, std::string_view code);

// The row's argument and the employee's value, both clipped and upper-cased, are equal.
bool argument_matches(std::string_view argument, std::string_view value);

}  // namespace conceptvars
