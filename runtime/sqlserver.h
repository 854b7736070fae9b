// SQL Server's words on SQLite: what every connection gets registered (the text collation,
// the case folding of UPPER, LOWER and LIKE, and the SQL Server functions the statements
// use), and the rewriting of a statement before it is sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace rt {

// Registers the collation and the functions on a connection; false on failure (the
// connection's own error message says why).
bool register_sqlserver_functions(sqlite3* db);

// Turns off what a statement could use to run the program's own code from outside: the
// full-text search's tokenizer function, whose two-argument form installs a tokenizer
// from a pointer (the next read of a full-text table then jumps to it). False on failure.
bool disable_unsafe_functions(sqlite3* db);

// The functions a PostgreSQL database's schema must make for the statements to mean there
// what they mean on SQLite: from the same list as the functions registered above, each under
// its own name or under the names of the functions the driver sends it as.
std::vector<std::string> server_function_names();

// Two texts in the order of the database's text collation: Spanish order, accents
// counting and case not ("É" equals "é", "é" differs from "e", "Álvarez" sorts among the
// A's, "ñ" after "n"). Trailing blanks count here; the collation clips them first.
int compare_collated(std::string_view a, std::string_view b);
// The collator's identity ("ICU 72.1 es 153.112...."): indexes ordered by one collator
// are only valid for the same one.
std::string collation_version();
// Rebuilds every index on text when the database's indexes were built by another
// collator than this one (or by a build that did not record it), and records this one in
// the table NOMINA_COLLATION. False, with the thread's error state set, when that fails.
bool keep_collation_current(sqlite3* db);

// The functions every binary + and - of a statement is sent as (SQL Server's meaning by
// the types of the values: texts join, a date and a number of days give a date).
constexpr const char* kAddFunction = "NOMINA_ADD";
constexpr const char* kSubtractFunction = "NOMINA_SUBTRACT";

// What the driver sends for a statement written in SQL Server's words: the first
// argument of DATEADD, DATEDIFF and DATEPART (a bare date part) and of CONVERT (a type)
// becomes a text, so that the registered functions receive them; CAST(value AS type) is
// sent as CONVERT('type', value); ISNULL (an operator in SQLite) as IFNULL; and every
// binary + and - as a call of kAddFunction or kSubtractFunction.
std::string adapt_statement(std::string_view sql);

}  // namespace rt
