// The search of a concept's variable among its rule rows, and what one search read of the
// employee, by which the kept answers tell whether it holds for him as he stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace conceptvars {

// A concept variable found from the cache. The rows looked at read the employee's
// attributes in `reads` (relation code and the value it gave) and, when the concept and
// variable have rows of relation "EM", the rows of `employee`: with the same values the
// search finds the same row, for this employee or the next.
struct KeptMatch {
    bool per_employee = false;
    std::string employee;
    std::vector<std::pair<std::string, std::string>> reads;
    std::string result;
    long rows = 0;  // rows of the concept and variable looked at
};

// Distinct sets of attributes kept for one concept and variable; a new one beyond them
// replaces the oldest.
constexpr std::size_t kMatchesPerPair = 8;

// The value of the concept's variable for the employee in EMP's buffer, searched in the
// cache when it is loaded and in the table otherwise, warning of a variable without rows
// when `warn` is given. With `kept`, a search in the cache appends what it read and found
// there (unless a grouping row made it depend on the database).
std::string search(std::string_view concept_code, std::string_view variable, std::uint8_t warn,
                   std::vector<KeptMatch>* kept);

// The match of `list` made for the same attributes of the employee as he stands, or null.
const KeptMatch* find_kept(const std::vector<KeptMatch>& list);

// The warning of a search that looked at no row, when the parameter activates it.
void warn_missing(std::string_view concept_code, std::string_view variable);

}  // namespace conceptvars
