// Routines of the legal-and-accounting library that come with later work.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TOSKM {
// An option of the menu whose window comes with later work: nothing opens.
void pending_option(std::string_view procedure, const std::vector<std::string>& arguments);
}  // namespace TOSKM

namespace DEMLA {
// The outside ledgers' exporters of the native batch by name ("SRCEXPGP10A", "SRCEXPAX" ...):
// the result text, message "|" state (their own issues build them).
std::string outside_exporter(std::string_view name);
}  // namespace DEMLA
