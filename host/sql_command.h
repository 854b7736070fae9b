// nomina sql: statements on the database from the command line, with the text collation
// and the SQL Server functions registered as the libraries have them.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace host {

struct SqlOptions {
    std::string db;
    std::optional<std::string> statement;  // none: each statement read from `in`
    bool csv = false;                      // comma-separated values instead of tabs
    bool write = false;                    // allow statements that change the database
};

// Runs the statement (or each statement of `in`, in order, stopping at the first that
// fails) and prints each result as a header line and one line per row. Returns the exit
// status: 0, or 1 when a statement failed or was refused (the reason on `err`).
int run_sql(const SqlOptions& o, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace host
