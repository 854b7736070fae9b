// The run locks of a process that writes, taken in one place for its command and for its
// window: the locks are asked as a list (a scope and the units of it each), all held or none,
// and a refusal names the run that holds what was asked, as the command says it. A thread
// that holds a scope already (a command that took its locks before it drives its window on
// the same thread) is not refused by itself: the scope is not asked twice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/run_lock.h"
#include "runtime/database_writer.h"
#include "runtime/sql.h"

namespace data {

// One lock of a writing run: its scope and the statement whose one text column UNIDAD
// names the units it holds there (employees, the company, a branch).
struct LockAsk {
    std::string scope;
    std::string units;
    // "yyyy-mm" for the payroll of a month: the ask stands for the units under each payroll
    // period of that month in the calendar, as the payroll runs hold them.
    std::string payroll_month;
};
// The company as the one unit of the scope.
LockAsk company_units(const std::string& scope, const std::string& company);
// The employees a condition over EMP (without WHERE) selects.
LockAsk employee_units(const std::string& scope, const std::string& employees);
// One named unit (a branch, a voucher).
LockAsk one_unit(const std::string& scope, const std::string& unit);
// The employees a condition over EMP selects under every payroll period of `year`-`month`
// (month of two digits): a run that reads the month's payroll lines holds them, so that it is
// refused beside a payroll of the month still computing them, and such a payroll beside it.
LockAsk month_payroll_units(const std::string& year, const std::string& month,
                            const std::string& employees = " EMP.EMPLEADO <> ''");

class WriterLocks {
  public:
    using Outcome = RunLock::Outcome;
    WriterLocks() = default;
    ~WriterLocks();
    WriterLocks(const WriterLocks&) = delete;
    WriterLocks& operator=(const WriterLocks&) = delete;

    // Takes the locks of `asks` for `process`, in order, on the calling thread's connection
    // as WEP.USUARIO. Taken: every one is held (by these locks, or by others of the thread).
    // Held: another live run holds units of one: nothing is kept; holder() and scope() say who
    // and which. Failed: why() says why, nothing is kept.
    Outcome take(const std::string& process, const std::vector<LockAsk>& asks);
    const RunLockHolder& holder() const { return holder_; }
    const std::string& scope() const { return scope_; }
    const std::string& why() const { return why_; }
    // True after a take another live run refused (Held), false after one that failed (also
    // when a run that writes in one transaction holds the database: why() names it).
    bool refused_by_holder() const { return held_; }
    // A refusal as the office reads it, in words (data/lock_words.h): "la nómina de enero de
    // 2027, 1.ª quincena, la tiene marta en la liquidación de nómina desde las 10:42 del
    // 01/01/2027; espere a que termine"; a failure to take: "no se pudo tomar el bloqueo de
    // SCOPE: WHY".
    std::string refusal() const;
    // Frees what these locks took (also done when the object ends).
    void release();

  private:
    std::vector<std::unique_ptr<RunLock>> locks_;
    std::vector<std::string> scopes_;  // the thread's scopes these locks hold
    RunLockHolder holder_;
    std::string scope_, why_;
    bool held_ = false;
    bool database_held_ = false;
};

// A run's writes in one transaction from its start to its end (a window's run that its Cancel
// undoes whole). On SQLite it holds the database's write lock all the while; before it begins,
// the run is registered as the database's writer under `scope` (its own lock's scope, the
// month it writes in it), committed, and holds the writer byte of the lock file, so that every
// other writer that meets the database busy is told at once who holds it. On a server, or
// inside a transaction already open, it is just the transaction.
class WholeRunTransaction {
  public:
    WholeRunTransaction() = default;
    ~WholeRunTransaction();
    WholeRunTransaction(const WholeRunTransaction&) = delete;
    WholeRunTransaction& operator=(const WholeRunTransaction&) = delete;

    // False when it could not begin: why() says why (who holds the database, in words),
    // and nothing is held.
    bool begin(const std::string& process, const std::string& scope,
               rt::Connection& c = rt::thread_connection());
    bool active() const { return t_ && t_->active(); }
    bool commit();
    void rollback();
    const std::string& why() const { return why_; }

  private:
    void let_go();
    RunLock registration_;
    std::optional<rt::ThreadWholeRunWriter> writing_;
    std::optional<rt::Transaction> t_;
    bool byte_ = false;
    std::string why_;
};

// Who holds the SQLite database `database_file` in one transaction, from the run locks'
// records: "la base de datos está ocupada: la tiene marta en la autoliquidación de enero de
// 2027 desde las 10:42 del 01/01/2027; espere a que termine"; empty when no live run does.
std::string database_holder_words(const std::string& database_file);

// The month's self-assessment records held for a reader `process` (the integrated return, the
// PILA file, the reports, the closing), of `calendar` (or of every calendar when 0): never
// while a self-assessment of the month rewrites them, never after one that did not end.
// `what` names the reader's work for the office ("el archivo PILA"). 0 when held; otherwise
// the status a command exits with, the reason in `why`: 4 while a self-assessment of the month
// runs (named), 1 when one did not end, 5 when the lock or the marks cannot be read.
int hold_month_records(MonthRecordsLock& lock, const std::string& process, const std::string& what,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why);

// The process of a run lock's holder in the office's words ("liquidación de nómina" for
// O_lqd); empty for a process it does not know.
std::string process_words(const std::string& process);

}  // namespace data
