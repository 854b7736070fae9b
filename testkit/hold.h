// Two processes at once, without hoping for the machine's speed: the first process is held
// at a point the test names until the test lets it go, and the test runs the second while it
// is held. The held process is a `nomina` command (or any program of the build) started with
// the words of env() before it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Connection;
}

namespace testkit {

class Hold {
  public:
    // A hold in `folder` for the process that writes the trace line holding `text` (or
    // passes the named point, "BLOQUEO <process>" once its run's lock is taken). It stops
    // there when it holds no database write lock, or else right after the transaction that
    // holds one ends; `at_the_line`: at the line itself, whatever it holds (to kill it there).
    Hold(const std::string& folder, std::string text, bool at_the_line = false);
    // Lets the process go, if it still waits.
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // The words that put the hold on a command line: "env NOMINA_TEST_HOLD=... ".
    std::string env() const;
    // The same put in this process's environment: for a child forked to run the program.
    void put_in_environment() const;
    // Holds instead the process that writes a row of `table` (`write`: INSERT, UPDATE or
    // DELETE; `when`: a condition on NEW or OLD, which may read other rows), inside that write, by
    // a trigger made on the test's connection (rt::process_connection(), open on `database`, what
    // the connection was opened with). On SQLite the process must carry env(); on a server the
    // trigger waits for a lock this hold keeps on a connection of its own, for as long as a
    // transaction waits for a lock (ten seconds): long enough to kill or cut the process,
    // not to run another beside it. False when the trigger or the lock could not be made.
    bool in_writes(const std::string& database, std::string_view table, std::string_view write,
                   std::string_view when = "");
    // Waits until the process stops at the point: false, with a failure of the test saying
    // what it waited for, when a minute passes first.
    bool wait_held();
    // Lets the process go on.
    void release();
    // Holds again, at the same point, the next process that carries env() (a process stops
    // once): the gate made anew.
    void rearm();

  private:
    std::string gate_;
    std::string text_;
    bool at_the_line_;
    int key_ = 0;                             // the server lock's number
    std::unique_ptr<rt::Connection> server_;  // holding it
};

}  // namespace testkit
