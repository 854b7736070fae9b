// What the driver sends to a PostgreSQL server in place of SQL Server's words, and the
// functions the schema makes there with SQL Server's meaning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The statement as sent to the engine: on SQLite as adapt_statement gives it; on
// PostgreSQL the same reading of SQL Server's words, but + and - stay operators (the schema
// gives texts operators of their own), ISNULL is COALESCE, CONVERT and CAST are calls of
// the conversion the type names (NOMINA_TO_INT, NOMINA_TO_NUMBER, NOMINA_TO_TEXT,
// NOMINA_TO_DATETIME), and LIKE is a call of NOMINA_LIKE.
std::string adapt_statement(std::string_view sql, bool postgres);

// Whether a column of a table (both named in capitals) never holds NULL on the server. The
// schema's declarations give it once for the process; without it every column may, and
// every item of an ORDER BY sent to the server says where its NULLs go.
using NeverNullColumn = bool (*)(std::string_view table, std::string_view column);
void set_never_null_column(NeverNullColumn never_null);

// The SQL Server functions and operators the statements use, as definitions a PostgreSQL
// database runs once (each one replaces what it defines); the same list of names as the
// functions registered on SQLite.
std::vector<std::string> postgres_function_definitions();

// A number as the shortest text that reads back as the same double: fixed notation where it
// fits `size` (a whole number stays a whole number, as a whole-number parameter wants it),
// scientific otherwise. Writes no terminator; gives the length (0: no room).
std::size_t exact_number_text(double v, char* buf, std::size_t size);

}  // namespace rt
