// The document templates compiled into the program.
#pragma once

#include <string>

namespace host {

// The labour certificate `nomina certificate` prints without a template of the office's own.
std::string labour_certificate_template();

}  // namespace host
