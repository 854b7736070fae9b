// The database `nomina init` makes, which `nomina demo` starts from on a new file.
#pragma once

#include "host/output.h"

namespace host {

// Colombia's reference data (rows already there are kept as the office left them) and, in a
// database without concepts, the standard configuration with its books, each line of what it
// wrote on the output. 0, or the status of the failure it reported.
int make_standard_database(Output& output);

// Whether the database has no concepts yet (a new file); false with the error state when it
// could not be read.
bool without_concepts(bool& none);

}  // namespace host
