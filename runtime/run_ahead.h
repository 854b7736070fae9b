// Statements whose answer can wait: on a server, a write held to go in the round trip of the
// connection's next command, ahead of it, so that a run of many small calls pays one round
// trip for each command that needs its answer rather than one for each call.
#pragma once

#include <functional>

namespace rt {

class Connection;

// The next run of a statement on this thread (one that writes, prepared, not streamed) is held
// when its connection is a server's inside a transaction: its values as bound then, it goes
// with the connection's next command in that command's round trip, ahead of it, in a savepoint
// of its own, so that its failure undoes it alone, as when it runs by itself; the statement's
// step answers at once that it ran. `done` is told whether it ran (on a failure the thread's
// error state says why, as a run's failure says it) before that command's answer is read, in
// the order the runs were held, and must send nothing. A begin, commit, rollback, a text of
// several statements and anything else the connection sends sends what is held first.
// Ends with the run that takes it or with end_hold(); a hold not taken tells `done` nothing.
// With `must_change`, a run that changed no row is told as failed, the error state saying
// kRecordNotFound, as a put that finds no row (what went after it ran all the same).
void hold_next_run(std::function<void(bool ok)> done, bool must_change = false);
// Whether a run took the hold asked for (until end_hold()).
bool hold_taken();
// Ends the hold: true when a run took it (its `done` is told later), false when none did (the
// run, if any, ran as usual and its caller knows how).
bool end_hold();

// The runs held on the connection sent now, each alone in its turn and told (nothing on
// SQLite or when none waits).
void send_held_runs(Connection& c);

}  // namespace rt
