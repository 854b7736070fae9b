// Routines of the legal-and-accounting library that come with later work.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DEMLA {
// The outside ledgers' exporters of the native batch by name ("SRCEXPGP10A", "SRCEXPAX" ...):
// the result text, message "|" state (their own issues build them).
std::string outside_exporter(std::string_view name);
}  // namespace DEMLA
