// The planner's statistics of tables a run has just written in bulk, refreshed on a server
// before the reads that select from them by employee.
#pragma once

#include <string>

#include "runtime/sql.h"

namespace data {

// ANALYZE of `tables` on a PostgreSQL connection, each table with the columns its reads
// select by ("MLQ (EMPLEADO, ANO, MES), NVS (EMPLEADO)": the whole tables cost several
// times more), from a sample of a tenth of the server's usual size (it tells which index
// finds one employee's rows as well, at a quarter of the cost). False on SQLite, or when
// the server refused it (the error cleared: the tables keep the statistics they had).
bool refresh_statistics(rt::Connection& c, const std::string& tables);

// The rows of `table` as the server's statistics know them: its planner's count or, before
// the table's first analysis, the rows its writes left (a company made and computed at once
// has not been analysed yet); -1 on SQLite or when the question failed (the error cleared).
double server_row_estimate(rt::Connection& c, const std::string& table);

// Whether `rows` of `table` are at most half of its rows by server_row_estimate (false on
// SQLite or when the count is not known): so few are sought by their codes in the table's
// index, where for more of them a walk of the table costs less.
bool at_most_half_of(rt::Connection& c, const std::string& table, double rows);

}  // namespace data
