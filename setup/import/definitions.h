// The configuration tables an office changes as files whose layout is the table's own
// declaration: every field but the identity, in the table's order, each row found by one of
// the table's declared keys, checked whole as any import is (each field's kind and width,
// the line of each fault).
#pragma once

#include <vector>

#include "setup/import/import.h"

namespace import {

// Their layouts, after the ones written by hand.
std::vector<Layout> definition_layouts();

}  // namespace import
