// What the imports' checks read from the database by statement, and how they show a date.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace import {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a statement as texts, each clipped; false when the database could not answer.
bool query(const std::string& sql, Rows& rows);
// A text as an SQL literal, clipped.
std::string lit(std::string_view text);
// The rows of a type's files compiled into the program (the standard configuration's and the
// reference lists') with the values of `fields`, read once.
const std::vector<std::vector<std::string>>& standard_keys(const char* type,
                                                           const std::vector<std::string>& fields);
// A date as the files write it ("2027-01-15"), or "(sin fecha)".
std::string shown(rt::Date d);

}  // namespace import
