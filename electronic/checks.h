// The checks a document passes before it is sent, every one the annex allows without the
// service: required fields, code lists, totals, dates and the CUNE recomputed. Each failure
// names the employee, the field and the rule.
#pragma once

#include <string>
#include <vector>

#include "electronic/document.h"

namespace electronic {

struct Failure {
    std::string employee, field, rule;
    std::string text() const;  // "empleado T01, campo NIT del empleador: ... (regla ...)"
};

// The document's own faults (its fields, codes, totals and dates).
std::vector<Failure> check_document(const Document& d);

// The kept document against the document the payroll gives now: its CUNE recomputed, its
// totals, and its XML's structure.
struct KeptFigures {
    std::string cune, xml;
    double earned = 0, deducted = 0, total = 0;
};
std::vector<Failure> check_kept(const Document& now, const KeptFigures& kept);

// The XML's structure: the root and its children in the annex's order, the required
// attributes of each, the totals as numbers; empty when it holds.
std::vector<std::string> structure_faults(const std::string& xml);

}  // namespace electronic
