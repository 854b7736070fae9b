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

#include <cstddef>
#include <cstdint>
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
    std::string scope;    // the scope it holds them under
    bool asking = false;  // its run waits on its person's answer to a question (SQLite)
};

// "usuario ana, equipo srv1, proceso 1234, iniciada 2026-12-17 21:03:05"
std::string holder_text(const RunLockHolder& h);

// The scope of a payroll run of one period: "01/01 2026-12-1".
std::string payroll_scope(const std::string& type, const std::string& payroll_class,
                          const std::string& year, const std::string& month,
                          const std::string& period);
// A scope held for reading what the runs of `scope` write (a payroll's lines): readers of one
// scope go side by side, and none beside a run of the scope itself, which holds it plain.
constexpr const char* kReadingSuffix = " (lectura)";
std::string reading_scope(const std::string& scope);
// The scope a reading scope reads; the scope itself when it is not one.
std::string read_scope(const std::string& scope);

// The scope of the final settlements.
constexpr const char* kSettlementScope = "Liquidación definitiva";
// The process an import of period data holds the scopes of the runs that read it under.
constexpr const char* kImportProcess = "Importar";
// A holder under this scope holds its units in every scope (an import of the employees'
// data every run reads); two such holders do not keep each other out.
constexpr const char* kAnyScope = "*";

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
    // The units the lock taken holds (none on a private database in memory).
    std::size_t units() const { return units_.size(); }
    const RunLockHolder& holder() const { return holder_; }
    const std::string& why() const { return why_; }
    bool held() const { return id_ != 0 || memory_; }
    // Deletes the rows and frees the lock (also done when the object ends).
    void release();
    // While the lock is held: the first other live holder registered under `scope`, in
    // `found`; false when there is none.
    bool other_holder(const std::string& scope, RunLockHolder& found);
    // While the lock is held: the connection and, on SQLite, the lock file it was taken on.
    rt::Connection* connection() const { return c_; }
    int lock_file() const { return fd_; }
    bool private_database() const { return memory_; }

    // Deletes the rows of holders whose process is gone, as the next take would: a killed
    // run's rows do not wait for the next run. False, with `why`, on a storage error.
    static bool clean_dead(rt::Connection& c, std::string& why);

  private:
    bool drop_dead_holders();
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

// The self-assessment's records of a month, between two kinds of runs: the self-assessment
// writes them (several runs at once over disjoint employees, as their own run locks allow),
// the readers (the integrated return, the PILA file, the reports, the closing) read them side
// by side; a reader and a writer of one month never run together. Each side registers as a
// holder (BLQ, without employees) so that the other side can name it, then holds its side
// of the month by a lock that dies with its process, as RunLock does.
class MonthRecordsLock {
  public:
    enum class Side { Reader, Writer };
    using Outcome = RunLock::Outcome;
    MonthRecordsLock() = default;
    ~MonthRecordsLock();
    MonthRecordsLock(const MonthRecordsLock&) = delete;
    MonthRecordsLock& operator=(const MonthRecordsLock&) = delete;

    // Held: a run of the other side holds the month (holder() says who; its process is blank
    // when it ended meanwhile) and nothing was taken. Failed: why() says why.
    Outcome take(rt::Connection& c, Side side, const std::string& process, const std::string& year,
                 const std::string& month, const std::string& user);
    const RunLockHolder& holder() const { return holder_; }
    const std::string& why() const { return why_; }
    void release();

    // A writer, before it deletes the records of the employees `employees` (a condition over
    // EMP, without WHERE) of calendar `calendar`: marks them unfinished under this run, in
    // place of an earlier run's marks. False with why() on a storage error.
    bool mark_unfinished(std::int32_t calendar, const std::string& employees);
    // A writer whose run ended whole: its marks go.
    bool clear_unfinished();
    // A reader: how many employees of the month (of `calendar`, or of any when 0) a run left
    // unfinished; -1 with why() when it cannot be read.
    long unfinished(std::int32_t calendar);

  private:
    bool side_lock(long key, bool take);
    long others_on(long key);
    RunLock registration_;
    Side side_ = Side::Reader;
    std::string year_, month_;
    long own_key_ = 0;
    bool locked_ = false;
    std::string run_;  // the text of this run in its marks
    RunLockHolder holder_;
    std::string why_;
};

}  // namespace data
