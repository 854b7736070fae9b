// docs/standard-configuration.md written from the files: its table of concepts (each
// concept's class, policies, state, groupings and posting rules) from the standard files of
// concepts, variables, groupings and posting rules, the hand-written column of what each pays
// kept from the document as it stands; the tables of the surcharges, the incapacity, absence
// and contract types, the retirement reasons, the services and risk classes from their
// standard files, and those of the payroll types and identity documents from the reference
// lists. The prose around them is the document's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The concepts' rows as the document writes them, in the order of their codes, the column of
// what each pays left blank.
std::vector<std::vector<std::string>> concept_table();

// The rows of the table of every standard file, in the order init loads them: the file, its
// import, its rows, what it governs (left blank: the document's) and its source.
std::vector<std::vector<std::string>> standard_file_table();

// The document with those tables written again from the files, each concept's «Qué paga y
// sobre qué base» as the document had it (blank for a concept it lacked). Empty, with `why`,
// when the document lacks one of the tables.
std::string document_from_files(std::string_view document, std::string& why);

}  // namespace reference
