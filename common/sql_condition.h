// A condition over a table's own columns, written by a person in a policy's rule, rebuilt
// as SQL only from what such a condition may hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/table.h"

// The condition `rule` over the columns of `table` (named alone or after the table's name and
// a dot), rebuilt with every literal through FNSQLFMT: comparisons (=, <>, <, <=, >, >=),
// LIKE, IN (...), BETWEEN ... AND ..., IS [NOT] NULL, quoted texts and numbers, AND, OR, NOT
// and parentheses. Anything else (a ";", a comment, a sub-query, a function, an unknown
// column) gives no condition, with the reason in `why`.
std::optional<std::string> table_condition(const rt::Table& table, std::string_view rule,
                                           std::string* why = nullptr);
