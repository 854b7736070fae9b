// Writes a caller holds back to send them together: a hook that sends them before the
// thread's next statement, one that holds the thread's trace lines behind them, so that the
// database and the trace see them in the order they were made, and rows of a table added by
// one statement.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "runtime/table.h"

namespace rt {

// On a server: called before the next statement this thread's connection is asked for (a
// preparation, a run, a text sent, a begin, commit or rollback; never for what the call
// itself sends). An empty function ends it; nothing is called on SQLite.
void set_before_statement(std::function<void()> hook);
// Runs the hook (the driver calls it on a server).
void run_before_statement();

// Given each trace line of the thread before it is written (never the lines the call itself
// writes): true when it takes the line, to write it later behind what it holds. An empty
// function ends it.
void set_before_trace_line(std::function<bool(std::string_view)> hook);

// On a server, rows of the table (snapshots of its buffer, each with an identity of 0)
// added by one statement in one round trip, numbered in their order: `numbers` gets the
// number each was given. False when any of them could not be added: then none was (the
// caller adds them one by one to learn which and why). The buffer is left as it was.
// False at once on SQLite, for a table without an identity, a row with its own number, or
// more than 7,000 values in all (the client library's limit).
// For a table whose reads are not kept during the run (they are not forgotten here).
bool add_rows_together(Table& table, const std::vector<RecordSnapshot>& rows,
                       std::vector<long long>& numbers);

// The same for a table without an identity: its rows, as they are, added by one statement in
// one round trip. False when any of them could not be added (then none was), at once on
// SQLite or for a table with an identity. The buffer is left as it was.
bool add_unnumbered_rows_together(Table& table, const std::vector<RecordSnapshot>& rows);

}  // namespace rt
