// The keyword registry of the policy field engine: for each column a policy field can take,
// the word it starts from and its routines in order, each with its keyword and how the
// keyword is matched; and the common rule every keyword routine runs through.
#pragma once

#include <string_view>
#include <vector>

#include "legal/export/expmcn.h"

namespace DEMLA::policy {

using Routine = void (ExportRun::*)();

enum class Match {
    Format,        // a format routine of the engine: always runs, traces on its own
    Always,        // no keyword: the routine runs on every field of its column
    Contains,      // the keyword anywhere in the clipped, upper-cased description
    ContainsCase,  // the keyword anywhere in the clipped description, case as written
    Description,   // the whole description, case ignored
    ValA,          // the whole PLX:VAL_A, case ignored
    ValAContains,  // the keyword anywhere in PLX:VAL_A, case ignored
    FieldName,     // the routine chooses by the output field's name
    WordNotBlank,  // no keyword: runs only when the word is not blank
};

struct KeywordRoutine {
    const char* label;    // the routine's name, as its traces spell it
    const char* keyword;  // empty for Format, Always, FieldName and WordNotBlank
    Match match;
    Routine run;
};

struct ColumnBranch {
    const char* column;
    const char* other_column;  // a second name of the same branch, or null
    Routine start;             // puts the word the routines start from
    std::vector<KeywordRoutine> routines;
};

// The branches in the order the column names are compared (the first equal one wins).
const std::vector<ColumnBranch>& registry();
// The branch of a clipped, upper-cased column name; null when none.
const ColumnBranch* branch_of(std::string_view column);
// True when the routine's keyword holds for the current field.
bool holds(const ExportRun& r, const KeywordRoutine& k);
// The common rule: entry trace, the keyword test, the routine's decision, exit trace.
void apply(ExportRun& r, const KeywordRoutine& k);
// The clipped, upper-cased description of the current field holds the keyword.
bool has(const ExportRun& r, std::string_view keyword);

}  // namespace DEMLA::policy
