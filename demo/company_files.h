// The demo company's own rows kept as CSV files in the office's import layouts
// (docs/demo-company/), compiled into the program and loaded by the same import an office
// uses, over the standard configuration init loads.
#pragma once

#include <string>
#include <vector>

#include "setup/reference/files.h"

namespace demo {

// The files of docs/demo-company/, by import type.
const std::vector<reference::File>& company_files();

// The demo's files of these types, in this order, each checked whole and written over the
// rows it names (the demo's own settings of standard rows take the file's values). False
// with the thread's error state set when one does not load; `faults` says which and why.
// With `whole_kinds` each file is the whole of its kinds: the demo's own posting rules take
// the place of every standard rule of their vouchers and sources.
bool load_company_files(const std::vector<const char*>& types, std::vector<std::string>& faults,
                        bool whole_kinds = false);

}  // namespace demo
