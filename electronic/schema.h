// The document held to this system's schema of the annex (electronic/payroll_document.xsd):
// its elements in order and with their occurrences, each attribute's presence and format,
// the code lists. A document that does not validate is neither kept nor sent.
#pragma once

#include <string>
#include <vector>

namespace electronic {

// What the XML breaks of the schema, one text a fault ("línea 1: ..."); empty when it
// validates.
std::vector<std::string> schema_faults(const std::string& xml);

}  // namespace electronic
