// The lock a run takes on what it computes, for its whole length: a scope (for a payroll
// run its type, class, year, month and period) and the employees of its range. A second
// run of the same scope whose employees overlap is refused at once and told who holds
// them; runs over disjoint employees go side by side.
//
// Who holds what is written in BLQ and BLQE; what makes a row count is a lock that dies
// with its process: on SQLite a byte-range lock of the holder's number in a lock file
// beside the database (an open-file-description lock, released when the file is closed
// or the process ends), on PostgreSQL a session advisory lock of the holder's number
// (released when the session ends). A row whose lock is free was left by a process that
// is gone, and the next run that looks deletes it.
#pragma once

#include <set>
#include <string>

namespace rt {
class Connection;
}

namespace data {

// The run that holds employees another run asked for.
struct RunLockHolder {
    std::string process;  // its process ("O_lqd")
    std::string user;
    std::string host;
    long pid = 0;
    std::string started;  // "yyyy-mm-dd hh:mm:ss"
    long shared = 0;      // employees both runs would compute
};

// "usuario ana, equipo srv1, proceso 1234, iniciada 2026-12-17 21:03:05"
std::string holder_text(const RunLockHolder& h);

class RunLock {
  public:
    enum class Outcome { Taken, Held, Failed };
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the lock of `process` on `scope` for the employees that `employees` (a
    // condition over EMP, without WHERE) selects, on the connection the run writes with.
    // Held: another live run holds some of them (holder() says who) and nothing was taken.
    // Failed: the lock could not be taken (why() says why). A private database in memory
    // has no other process to keep out: Taken, with nothing written.
    Outcome take(rt::Connection& c, const std::string& process, const std::string& scope,
                 const std::string& user, const std::string& employees);
    // The same for the units (employees, or what else a run computes, in at most 20
    // characters) that the statement `units` selects as its one text column UNIDAD.
    Outcome take_units(rt::Connection& c, const std::string& process, const std::string& scope,
                       const std::string& user, const std::string& units);
    // True when the lock taken holds the unit (every unit on a private database in memory).
    bool covers(const std::string& unit) const;
    const RunLockHolder& holder() const { return holder_; }
    const std::string& why() const { return why_; }
    bool held() const { return id_ != 0 || memory_; }
    // Deletes the rows and frees the lock (also done when the object ends).
    void release();

  private:
    bool lock_own(long id);
    bool alive(long id);
    void unlock_own();
    rt::Connection* c_ = nullptr;
    unsigned long long serial_ = 0;  // the connection's opening the lock was taken on
    long id_ = 0;
    int fd_ = -1;  // SQLite: the lock file
    bool memory_ = false;
    RunLockHolder holder_;
    std::string why_;
    std::set<std::string> units_;  // what the lock holds, clipped
};

}  // namespace data
