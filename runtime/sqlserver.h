// SQL Server's words on SQLite: what every connection gets registered (the text collation,
// the case folding of UPPER, LOWER and LIKE, and the SQL Server functions the statements
// use), and the rewriting of a statement before it is sent.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace rt {

// Registers the collation and the functions on a connection; false on failure (the
// connection's own error message says why).
bool register_sqlserver_functions(sqlite3* db);

// What the driver sends for a statement written in SQL Server's words: the first
// argument of DATEADD, DATEDIFF and DATEPART (a bare date part) becomes a text, the
// target type of CONVERT becomes a text, so that the registered functions receive them,
// and the function ISNULL (an operator in SQLite) is sent as IFNULL.
std::string adapt_statement(std::string_view sql);

}  // namespace rt
