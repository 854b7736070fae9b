// A point where a process that a test started stops until the test lets it go, so that a
// test of two processes at once sees the second while the first holds what it holds,
// whatever the machine's speed. Armed only by the process's environment, read once:
//   NOMINA_TEST_HOLD     the gate: a file the test made; while it exists the process waits
//                        (at most a minute), and beside it "<gate>.held" says it waits
//   NOMINA_TEST_HOLD_AT  the text of the trace line (or of a named point below) to stop at;
//                        several texts apart by "|": the first line holding any of them
//   NOMINA_TEST_HOLD_INSIDE=1  stop at that line itself, whatever the process holds; else
//                        at the line when the thread's connection holds no write lock, or
//                        at the first transaction end or trace line after it where it holds
//                        none (a trigger's call of
//                        NOMINA_TEST_HOLD_POINT always stops inside its write)
// A process without NOMINA_TEST_HOLD never stops.
#pragma once

#include <string_view>

struct sqlite3;

namespace rt {

// A point passed: a trace line being written, or a named point of the program (a run's lock
// just taken: "BLOQUEO <process>").
void pass_hold_point(std::string_view text);
// The thread's connection ended a transaction (committed or undone).
void pass_transaction_end();
// On an armed process only: the SQL function NOMINA_TEST_HOLD_POINT(text), which a test's
// trigger calls to stop the writing process inside its write when the text names the hold.
bool register_hold_function(sqlite3* db);

}  // namespace rt
