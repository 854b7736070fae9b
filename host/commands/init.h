// The database `nomina init` makes, which `nomina demo` starts from on a new file.
#pragma once

#include <string>

#include "host/output.h"

namespace host {

// Colombia's reference data (rows already there are kept as the office left them) and, in a
// database without concepts, the standard configuration with its books, each line of what it
// wrote on the output. 0, or the status of the failure it reported.
int make_standard_database(Output& output);

// Where the database's rows part from the standard configuration's files (those of `folder`,
// a later version's, or the program's own when empty), each on a line of the output; writes
// nothing. 0, or the status of the failure it reported.
int compare_standard_configuration(const std::string& folder, Output& output);

// Whether the database has no concepts yet (a new file); false with the error state when it
// could not be read.
bool without_concepts(bool& none);

}  // namespace host
