#include "runtime/sql.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/database_writer.h"
#include "runtime/dates.h"
#include "runtime/engine_reach.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/hold_point.h"
#include "runtime/opens.h"
#include "runtime/sqlserver.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/uilock.h"

namespace rt {

namespace {

std::atomic<unsigned long long> g_next_serial{1};
std::atomic<unsigned long long> g_opens_asked{0};
thread_local Connection* t_connection = nullptr;

// What other threads need to know of the process's connection to open their own.
struct ProcessDatabase {
    std::mutex mutex;
    std::string path;
    unsigned long long serial = 0;
    std::thread::id opener;
};
ProcessDatabase& process_database() {
    static ProcessDatabase* d = new ProcessDatabase();  // outlives late thread exits
    return *d;
}

// A thread's own connection to the process's database, and the opening it follows.
struct ThreadOwn {
    Connection connection;
    unsigned long long follows = 0;
};
thread_local std::unique_ptr<ThreadOwn> t_own;

// The process's connection's serial, readable without the lock (0: none open), and the
// calling thread's last answer of thread_connection() with the serial it was given for.
std::atomic<unsigned long long> g_process_serial{0};
thread_local Connection* t_last_answer = nullptr;
thread_local unsigned long long t_last_serial = 0;

}  // namespace

bool only_blanks(const char* p) {
    if (!p) return true;
    while (*p) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* e = std::strstr(p + 2, "*/");
            if (!e) return true;
            p = e + 2;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// How many prepared statements a connection keeps before it drops the idle ones.
constexpr std::size_t kStatementCacheSize = 512;

// A database another connection is writing is tried again every quarter of a millisecond
// (more often at first) for about ten seconds. SQLite's own timeout sleeps up to 100 ms at a
// time: a writer waiting for another's transaction of a millisecond would sleep a hundred.
// The UI lock is let go meanwhile: the writer may be another window of the desk, which ends
// its transaction only once it has the lock again. A run that writes in one transaction from
// start to end is waited for about a second only (a short run of a window ends within it),
// asked about every twentieth of a second from then on; a thread it already stopped in the
// last ten seconds stops at once.
int wait_for_busy_database(void* db, int tries) {
    constexpr int kShortTries = 40;       // 20 microseconds each
    constexpr int kTries = 40000;         // then 250 microseconds each: about 10 seconds
    constexpr int kWholeRunTries = 4000;  // about a second
    constexpr int kAskEvery = 200;
    if (tries >= kTries) return 0;
    thread_local std::chrono::steady_clock::time_point stopped_last{};
    const bool stopped_lately =
        stopped_last != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - stopped_last < std::chrono::seconds(10);
    if ((tries == 0 && stopped_lately) || (tries >= kWholeRunTries && tries % kAskEvery == 0)) {
        const char* file = sqlite3_db_filename(static_cast<sqlite3*>(db), "main");
        if (file && *file && whole_run_writer_elsewhere(file)) {
            stopped_last = std::chrono::steady_clock::now();
            return 0;
        }
    }
    UiLockReleased waiting;
    std::this_thread::sleep_for(std::chrono::microseconds(tries < kShortTries ? 20 : 250));
    return 1;
}

}  // namespace

void wait_when_busy(sqlite3* db) {
    sqlite3_busy_handler(db, wait_for_busy_database, db);
}

// ---- Connection -----------------------------------------------------------------------

Connection::~Connection() {
    close();
}

unsigned long long database_opens_asked() {
    return g_opens_asked.load(std::memory_order_relaxed);
}

bool Connection::open(const std::string& path) {
    g_opens_asked.fetch_add(1, std::memory_order_relaxed);
    note_engine_reach(EngineReach::Connection);
    close();
    if (is_server_database(path)) {
        if (!open_postgres(path)) return false;
        serial_ = g_next_serial++;
        path_ = path;
        alive_ = std::make_shared<int>(0);
        if (this == &process_connection()) {
            ProcessDatabase& d = process_database();
            std::lock_guard lock(d.mutex);
            d.path = path;
            d.serial = serial_;
            d.opener = std::this_thread::get_id();
            g_process_serial.store(serial_, std::memory_order_release);
        }
        clear_error();
        return true;
    }
    sqlite3* db = nullptr;
    // Each thread has a connection of its own to a file (thread_connection): SQLite's own
    // mutex on every call would guard against nothing. A private in-memory database is
    // the one every thread shares, and keeps it.
    const int threading = path == ":memory:" ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | threading, nullptr);
    if (rc != SQLITE_OK) {
        set_error(kFileNotFound, db ? sqlite3_errmsg(db) : "cannot open database");
        if (db) sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    wait_when_busy(db);
    if (!disable_unsafe_functions(db) || !register_sqlserver_functions(db) ||
        !register_hold_function(db)) {
        set_error(kBadStatement, sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    serial_ = g_next_serial++;
    path_ = path;
    alive_ = std::make_shared<int>(0);
    // A file that is not a database shows here, at the first read.
    if (!exec("PRAGMA foreign_keys = OFF") || !exec("SELECT count(*) FROM sqlite_master")) {
        std::string why = driver_message();
        close();
        set_error(kFileNotFound, why);
        return false;
    }
    if (path != ":memory:") {
        // Readers never wait for the writer nor the writer for readers; a commit is
        // durable at the next checkpoint, which a power cut can cost but never corrupt.
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        // A page cache of up to 64 MiB (SQLite's default is 2 MB): a month's posting of a
        // large company adds its lines to indexes far larger than 2 MB, and read them back
        // from the system a page at a time. Only the pages read take memory.
        exec("PRAGMA cache_size = -65536");
    }
    if (!keep_collation_current(db_)) {
        close();
        return false;  // the error state says why
    }
    if (this == &process_connection()) {
        ProcessDatabase& d = process_database();
        std::lock_guard lock(d.mutex);
        d.path = path;
        d.serial = serial_;
        d.opener = std::this_thread::get_id();
        g_process_serial.store(serial_, std::memory_order_release);
    }
    clear_error();
    return true;
}

void Connection::drop_statements() {
    ++statements_generation_;
    for (auto& [text, p] : statements_cache_) p->st.finalize();
    statements_cache_.clear();
    for (auto& p : extra_) p->st.finalize();
    extra_.clear();
}

void Connection::drop_idle_statements() {
    ++statements_generation_;
    for (auto i = statements_cache_.begin(); i != statements_cache_.end();) {
        if (i->second->in_use) {
            ++i;
        } else {
            i->second->st.finalize();
            i = statements_cache_.erase(i);
        }
    }
}

void Connection::forget_tables() {
    known_tables_.clear();
    known_names_.clear();
    ++tables_forgotten_;
    drop_idle_statements();
}

void Connection::close() {
    // A server's session ends first: its prepared statements and cursors go with it, not
    // one round trip each.
    close_postgres();
    drop_statements();
    alive_.reset();
    if (db_) sqlite3_close_v2(db_);
    if (serial_ && this == &process_connection()) {
        ProcessDatabase& d = process_database();
        std::lock_guard lock(d.mutex);
        d.path.clear();
        d.serial = 0;
        g_process_serial.store(0, std::memory_order_release);
    }
    db_ = nullptr;
    serial_ = 0;
    path_.clear();
    forget_tables();
}

PreparedStatement* Connection::acquire(const std::string& sql, bool* empty) {
    if (empty) *empty = false;
    if (!is_open()) {
        set_error(kFileNotOpen, "no database is open");
        return nullptr;
    }
    if (pg_) run_before_statement(sql);
    if (statement_log_) statement_log_->insert(sql);
    auto it = statements_cache_.find(sql);
    if (it != statements_cache_.end() && !it->second->in_use) {
        it->second->in_use = true;
        return it->second.get();
    }
    ++prepared_;
    auto p = std::make_unique<PreparedStatement>();
    if (pg_) {
        if (!prepare_postgres(sql, p->st, empty)) return nullptr;
        p->several = !only_blanks(sql.c_str() + first_statement_end(sql));
    } else {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK) {
            if (is_sqlite_storage_error(rc)) note_storage_failure(sqlite3_errmsg(db_));
            set_error((rc & 0xff) == SQLITE_CONSTRAINT ? kDuplicateKey : kBadStatement,
                      error_message());
            return nullptr;
        }
        if (!st) {
            if (empty) *empty = true;
            return nullptr;
        }
        p->st.st_ = st;
        p->st.conn_ = this;
        p->several = !only_blanks(tail);
    }
    p->in_use = true;
    PreparedStatement* out = p.get();
    if (it != statements_cache_.end()) {
        // The same text read twice at once (two tables, or a table inside its own loop).
        p->cached = false;
        extra_.push_back(std::move(p));
        return out;
    }
    if (statements_cache_.size() >= kStatementCacheSize) drop_idle_statements();
    statements_cache_.emplace(sql, std::move(p));
    return out;
}

void Connection::release(PreparedStatement* p) {
    if (!p) return;
    p->st.reset();
    p->in_use = false;
    if (p->cached) return;
    for (auto i = extra_.begin(); i != extra_.end(); ++i) {
        if (i->get() == p) {
            p->st.finalize();
            extra_.erase(i);
            return;
        }
    }
}

bool Connection::in_transaction() const {
    if (pg_) return pg_begin_waiting_ || pg_in_transaction();
    return begin_pending_ || (db_ && sqlite3_get_autocommit(db_) == 0);
}

bool Connection::begin_at_first_write() {
    if (pg_) {
        if (in_transaction()) return begin();  // refused as begin() refuses it
        // Sent with the first statement (see guarded()): what begin() does at once when it
        // succeeds is done now, what it does when it fails is done then.
        pg_begin_waiting_ = true;
        ++pg_begin_serial_;
        conflicted_ = false;
        const auto now = std::chrono::steady_clock::now();
        timing_transaction_ = timing_lock_ = true;
        transaction_started_ = lock_taken_ = now;
        clear_error();
        return true;
    }
    if (!is_open()) {
        set_error(kFileNotOpen, "no database is open");
        return false;
    }
    if (in_transaction()) {
        set_error(kBadStatement, "cannot start a transaction within a transaction");
        return false;
    }
    begin_pending_ = true;
    timing_transaction_ = true;
    transaction_started_ = std::chrono::steady_clock::now();
    clear_error();
    return true;
}

bool Connection::begin_if_pending() {
    if (!begin_pending_) return take_pending_savepoints();
    begin_pending_ = false;
    const bool timing = timing_transaction_;
    const auto started = transaction_started_;
    // The savepoints come after the begin.
    std::vector<std::string> waiting;
    waiting.swap(pending_savepoints_);
    const bool begun = begin();
    pending_savepoints_.swap(waiting);
    if (!begun) {
        // Still the caller's transaction: its writes fail, its commit says so.
        timing_transaction_ = timing;
        transaction_started_ = started;
        begin_pending_ = true;
        return false;
    }
    timing_transaction_ = timing;
    transaction_started_ = started;
    return take_pending_savepoints();
}

bool Connection::take_pending_savepoints() {
    if (pending_savepoints_.empty()) return true;
    std::vector<std::string> names;
    names.swap(pending_savepoints_);
    for (const std::string& name : names) {
        if (!exec("SAVEPOINT " + name)) return false;
    }
    return true;
}

bool Connection::savepoint_at_first_write(const std::string& name) {
    if (!in_transaction()) return false;
    if (pg_ && pg_transaction_failed()) return false;
    pending_savepoints_.push_back(name);
    return true;
}

bool Connection::savepoint_pending(std::string_view name) const {
    return std::find(pending_savepoints_.begin(), pending_savepoints_.end(), name) !=
           pending_savepoints_.end();
}

void Connection::drop_pending_savepoint(std::string_view name) {
    auto it = std::find(pending_savepoints_.begin(), pending_savepoints_.end(), name);
    pending_savepoints_.erase(it, pending_savepoints_.end());
}

bool Connection::release_savepoint(const std::string& name) {
    const std::string text = "RELEASE " + name;
    if (!pg_) return exec(text);
    // Rows held for a later statement go before the release, as they would before its text.
    run_before_statement(text);
    if (!pg_in_transaction() || pg_transaction_failed()) return exec(text);
    ++statements_;
    ++prepared_;
    // The release ends the savepoints taken after this one (a guard left open by reads) and
    // those still waiting.
    pending_savepoints_.clear();
    pg_close_guard();
    pg_release_ = text;
    clear_error();
    return true;
}

void Connection::before_text(std::string_view sql) {
    if (starts_with_word(sql, {"ROLLBACK"})) ++undo_serial_;
    if (!pending_savepoints_.empty() &&
        starts_with_word(sql, {"RELEASE", "ROLLBACK", "COMMIT", "END"})) {
        pending_savepoints_.clear();
    }
}

void Connection::end_timing() {
    const auto now = std::chrono::steady_clock::now();
    if (timing_transaction_) {
        transaction_seconds_ += std::chrono::duration<double>(now - transaction_started_).count();
    }
    if (timing_lock_) {
        write_lock_seconds_ += std::chrono::duration<double>(now - lock_taken_).count();
    }
    timing_transaction_ = timing_lock_ = false;
}

bool Connection::exec(std::string_view sql) {
    if (!is_open()) {
        set_error(kFileNotOpen, "no database is open");
        return false;
    }
    ++statements_;
    ++prepared_;  // each text exec runs is compiled there
    before_text(sql);
    if (pg_) return exec_postgres(sql);
    // A text run here may write: a waiting begin and savepoints go first.
    if (write_pending() && !begin_if_pending()) return false;
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = (rc & 0xff) == SQLITE_BUSY ? busy_database_words(db_)
                          : err                      ? std::string(err)
                                                     : std::string(sqlite3_errmsg(db_));
        sqlite3_free(err);
        if (is_sqlite_storage_error(rc)) note_storage_failure(msg);
        set_error((rc & 0xff) == SQLITE_CONSTRAINT ? kDuplicateKey : kBadStatement, msg);
        return false;
    }
    clear_error();
    return true;
}

bool Connection::begin() {
    if (!pg_) {
        if (begin_pending_) {
            set_error(kBadStatement, "cannot start a transaction within a transaction");
            return false;
        }
        if (!exec("BEGIN IMMEDIATE")) return false;
        const auto now = std::chrono::steady_clock::now();
        timing_transaction_ = timing_lock_ = true;
        transaction_started_ = lock_taken_ = now;
        return true;
    }
    if (pg_) run_before_statement();
    // SQLite's immediate transaction takes the database's write lock at once. A server has
    // no such lock: transactions over different rows write side by side, and what must not
    // be done twice at once is kept apart by the rows it locks (a consecutive number by its
    // counter's row, a named parameter by its unique index) and by the run's own lock.
    // The server only warns of a BEGIN inside a transaction and goes on in the one already
    // open, so the caller's COMMIT would end a transaction it never began: refuse it, as
    // SQLite does, and the caller works inside the one it is in.
    if (pg_begin_waiting_ || pg_in_transaction()) {
        pg_error_ = "cannot start a transaction within a transaction";
        set_error(kBadStatement, pg_error_);
        return false;
    }
    // A row lock is waited for as long as SQLite waits for a busy database. The begin and
    // its setting go in one round trip, counted as the one statement sent.
    ++statements_;
    ++prepared_;
    conflicted_ = false;
    pg_close_guard();
    if (pg_ok(pg_exec_raw("BEGIN; SET LOCAL lock_timeout = 10000"))) {
        const auto now = std::chrono::steady_clock::now();
        timing_transaction_ = timing_lock_ = true;
        transaction_started_ = lock_taken_ = now;
        clear_error();
        return true;
    }
    const std::string why = pg_error_;
    if (pg_in_transaction()) exec("ROLLBACK");
    pg_error_ = why;
    set_error(kBadStatement, why);
    return false;
}

bool Connection::take_waiting_begin() {
    if (!pg_begin_waiting_) return true;
    pg_begin_waiting_ = false;
    ++statements_;
    ++prepared_;
    pg_close_guard();
    if (pg_ok(pg_exec_raw("BEGIN; SET LOCAL lock_timeout = 10000"))) return true;
    pg_begin_failure();
    return false;
}

void Connection::pg_begin_failure() {
    const std::string why = pg_error_;
    if (pg_in_transaction()) exec("ROLLBACK");
    pg_error_ = why;
    set_error(kBadStatement, why);
    pg_failed_begin_ = pg_begin_serial_;
    // Savepoints asked for after it have nothing to wait for: no transaction began.
    pending_savepoints_.clear();
    timing_transaction_ = timing_lock_ = false;
}
bool Connection::lock_in_transaction(std::string_view name) {
    if (!in_transaction()) {
        set_error(kBadStatement, "a lock for the transaction needs a transaction");
        return false;
    }
    if (!pg_) return begin_if_pending();
    PreparedStatement* p =
        acquire("SELECT pg_advisory_xact_lock(7261054, hashtext(current_schema() || ?1))");
    if (!p) return false;
    p->st.bind_text(1, name);
    ++statements_;
    const int rc = p->st.step();
    release(p);
    if (rc != kStepRow) {
        set_error(kBadStatement, pg_error_);
        return false;
    }
    clear_error();
    return true;
}

namespace {
// NOMINA_TEST_KILL_AFTER_COMMIT=N kills the process right after its Nth commit: the harness
// that checks what a command killed at each of its commits leaves in the database.
void killed_after_commit_for_tests() {
    static const long at = [] {
        const char* n = std::getenv("NOMINA_TEST_KILL_AFTER_COMMIT");
        return n && *n ? std::strtol(n, nullptr, 10) : 0L;
    }();
    static std::atomic<long> commits{0};
    if (at > 0 && ++commits == at) std::raise(SIGKILL);
}
}  // namespace

bool Connection::commit() {
    if (pg_) run_before_statement();
    pending_savepoints_.clear();
    if (begin_pending_ || pg_begin_waiting_) {
        pg_begin_waiting_ = false;
        // Nothing was written: there is nothing to commit.
        begin_pending_ = false;
        end_timing();
        clear_error();
        pass_transaction_end();
        return true;
    }
    const bool ok = exec("COMMIT");
    if (ok || !in_transaction()) end_timing();
    if (ok) {
        ++commits_;
        killed_after_commit_for_tests();
    }
    if (!in_transaction()) pass_transaction_end();
    return ok;
}
bool Connection::rollback() {
    if (pg_) run_before_statement();
    pending_savepoints_.clear();
    ++undo_serial_;
    if (begin_pending_ || pg_begin_waiting_) {
        pg_begin_waiting_ = false;
        begin_pending_ = false;
        end_timing();
        clear_error();
        pass_transaction_end();
        return true;
    }
    const bool ok = exec("ROLLBACK");
    end_timing();
    if (!in_transaction()) pass_transaction_end();
    return ok;
}

long long Connection::last_insert_id() const {
    if (pg_) return pg_last_insert_id();
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

long long Connection::changes() const {
    if (pg_) return pg_changes_;
    return db_ ? sqlite3_changes64(db_) : 0;
}

long long Connection::rows_written() const {
    if (pg_) return pg_written_;
    return db_ ? sqlite3_total_changes64(db_) : 0;
}

std::string Connection::error_message() const {
    if (pg_) return pg_error_;
    if (!db_) return "no database is open";
    // Another writer holds the database: who, in words, rather than the engine's.
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY) return busy_database_words(db_);
    return sqlite3_errmsg(db_);
}

int Connection::run_once(std::string_view sql) {
    if (!is_open()) return kStepError;
    ++statements_;
    if (pg_) {
        if (exec_postgres(sql)) return kStepDone;
        return pg_constraint_ ? kStepConstraint : kStepError;
    }
    before_text(sql);
    if (write_pending() && !begin_if_pending()) return SQLITE_BUSY;
    std::string text(sql);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (is_sqlite_storage_error(rc)) note_storage_failure(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return rc;
}

bool Connection::table_exists(std::string_view name) {
    if (known_names_.find(name) != known_names_.end()) return true;
    std::string key = upper(name);
    if (known_tables_.count(key)) {
        known_names_.emplace(name);
        return true;
    }
    if (pg_) {
        bool found = pg_table_exists(key);
        if (found) {
            known_tables_.insert(key);
            known_names_.emplace(name);
        }
        return found;
    }
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    ++prepared_;
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                           "upper(name) = ?1",
                           -1, &st, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (found) {
        known_tables_.insert(key);
        known_names_.emplace(name);
    }
    return found;
}

void Connection::remember_tables(const std::vector<std::string>& names) {
    for (const std::string& name : names) known_tables_.insert(upper(name));
}

Connection& process_connection() {
    // Lives for the whole process; never destroyed, so that late thread exits find it.
    static Connection* c = new Connection();
    return *c;
}

Connection& thread_connection() {
    if (t_connection) return *t_connection;
    // The answer of the last call while the process's database is the same opening: no
    // lock on the way (the run asks for its connection thousands of times an employee).
    if (t_last_answer && t_last_serial == g_process_serial.load(std::memory_order_acquire) &&
        t_last_answer->is_open()) {
        return *t_last_answer;
    }
    t_last_answer = nullptr;
    std::string path;
    unsigned long long serial = 0;
    {
        ProcessDatabase& d = process_database();
        std::lock_guard lock(d.mutex);
        if (d.serial == 0) return process_connection();
        if (d.opener == std::this_thread::get_id() || d.path == ":memory:") {
            t_last_answer = &process_connection();
            t_last_serial = d.serial;
            return process_connection();
        }
        path = d.path;
        serial = d.serial;
    }
    if (!t_own) t_own = std::make_unique<ThreadOwn>();
    if (t_own->follows != serial || !t_own->connection.is_open()) {
        // The process's database was opened again (maybe another file): follow it.
        t_own->follows = serial;
        if (!t_own->connection.open(path)) t_own->follows = 0;
    }
    if (t_own->follows == serial) {
        t_last_answer = &t_own->connection;
        t_last_serial = serial;
    }
    return t_own->connection;
}

void use_connection(Connection* c) {
    t_connection = c;
}

// ---- Transactions ---------------------------------------------------------------------

Transaction::Transaction(Connection& c, Begin when) : c_(c) {
    // A server's begin that waits goes before a transaction inside it: the inner one is a
    // savepoint only when the outer one began.
    c_.take_waiting_begin();
    if (!c_.in_transaction()) {
        if (when == Begin::AtFirstWrite ? c_.begin_at_first_write() : c_.begin()) {
            mode_ = Mode::Own;
            if (c_.postgres() && when == Begin::AtFirstWrite) begun_ = c_.begin_serial();
        }
        return;
    }
    static std::atomic<unsigned long> next{1};
    savepoint_ = "NOMINA_T" + std::to_string(next++);
    if (when == Begin::AtFirstWrite && c_.savepoint_at_first_write(savepoint_)) {
        mode_ = Mode::Savepoint;
        return;
    }
    if (c_.exec("SAVEPOINT " + savepoint_)) mode_ = Mode::Savepoint;
}

Transaction::~Transaction() {
    rollback();
}

bool Transaction::commit() {
    if (begin_failed()) mode_ = Mode::None;  // nothing began: nothing to end
    bool ok = false;
    if (mode_ == Mode::Own) ok = c_.commit();
    if (mode_ == Mode::Savepoint) {
        if (c_.savepoint_pending(savepoint_)) {
            c_.drop_pending_savepoint(savepoint_);
            ok = true;
        } else {
            ok = c_.release_savepoint(savepoint_);
        }
    }
    if (ok) mode_ = Mode::None;
    return ok;
}

void Transaction::rollback() {
    if (begin_failed()) mode_ = Mode::None;
    if (mode_ == Mode::Own) c_.rollback();
    if (mode_ == Mode::Savepoint) {
        if (c_.savepoint_pending(savepoint_)) {
            c_.drop_pending_savepoint(savepoint_);
        } else {
            c_.exec("ROLLBACK TO " + savepoint_);
            c_.exec("RELEASE " + savepoint_);
        }
    }
    mode_ = Mode::None;
}

bool in_transaction(const std::function<bool()>& writes) {
    Transaction t;
    if (!t.active()) return false;
    if (!writes()) {
        // The writes' own error stays the thread's error state.
        ErrorState why = error_state();
        t.rollback();
        set_error(why.code, why.text, why.driver_message);
        return false;
    }
    return t.commit();
}

CommitGroup::CommitGroup(Connection& c, int units, int hold_ms)
    : c_(c), units_(units < 1 ? 1 : units), hold_ms_(hold_ms) {}

CommitGroup::~CommitGroup() {
    // What the units wrote is kept however the group ends, as their own commits kept it.
    if (tx_ && !tx_->commit()) tx_->rollback();
}

void CommitGroup::before_unit() {
    if (tx_) return;
    if (c_.in_transaction()) return;  // the caller's transaction holds the units
    held_ = 0;
    tx_ = std::make_unique<Transaction>(c_, Transaction::Begin::AtFirstWrite);
    if (!tx_->active()) {
        // No group: each unit's Transaction is then its own.
        tx_.reset();
        return;
    }
    opened_ = std::chrono::steady_clock::now();
}

bool CommitGroup::after_unit() {
    if (!tx_) return true;
    ++held_;
    const auto held_for = std::chrono::steady_clock::now() - opened_;
    if (held_ < units_ && held_for < std::chrono::milliseconds(hold_ms_)) return true;
    return commit();
}

bool CommitGroup::commit() {
    if (!tx_) {
        held_ = 0;
        return true;
    }
    const bool ok = tx_->commit();
    if (!ok) tx_->rollback();
    tx_.reset();
    if (ok) held_ = 0;
    return ok;
}

// ---- Statement texts ------------------------------------------------------------------

namespace {

// A byte's class as the C locale the program keeps reads it: 1 a blank (isspace), 2 a
// character of a word (isalnum, "_", any byte of a character outside ASCII).
constexpr auto kByteClass = [] {
    std::array<unsigned char, 256> c{};
    for (const char b : std::string_view(" \t\n\v\f\r")) c[static_cast<unsigned char>(b)] = 1;
    for (int b = '0'; b <= '9'; ++b) c[b] = 2;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] = c[b - 'A' + 'a'] = 2;
    c['_'] = 2;
    for (int b = 0x80; b < 256; ++b) c[b] = 2;
    return c;
}();

bool ident_char(char ch) {
    return kByteClass[static_cast<unsigned char>(ch)] == 2;
}

bool blank_char(char ch) {
    return kByteClass[static_cast<unsigned char>(ch)] == 1;
}

// Whether `w` is `upper_word` (upper case) in any case: the C locale folds a to z only.
bool same_word(std::string_view w, std::string_view upper_word) {
    if (w.size() != upper_word.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const char c = w[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper_word[i])
            return false;
    }
    return true;
}

// `n` in decimal digits at the end of `text`.
void append_number(std::string& text, std::size_t n) {
    char digits[20];
    std::size_t k = sizeof digits;
    do {
        digits[--k] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    text.append(digits + k, sizeof digits - k);
}

// Keywords after which a string literal is a value (and can be a parameter). After any
// other word (an alias without AS, N'...' and the like) it stays in the text.
bool value_keyword(std::string_view w) {
    static constexpr std::string_view words[] = {
        "AND",    "OR",       "NOT",    "LIKE",  "BETWEEN", "THEN", "ELSE", "WHEN", "IS",
        "SELECT", "DISTINCT", "ESCAPE", "WHERE", "HAVING",  "CASE", "ON",   "GLOB", "ALL"};
    for (std::string_view k : words) {
        if (same_word(w, k)) return true;
    }
    return false;
}
}  // namespace

NormalizedStatement normalize_statement(std::string_view sql) {
    NormalizedStatement out;
    normalize_statement(sql, out);
    return out;
}

void normalize_statement(std::string_view sql, NormalizedStatement& out) {
    out.text.clear();
    out.literals.clear();
    // Only statements that read or change rows take parameters (DDL and PRAGMA do not); any
    // other text is kept as it is.
    std::size_t b = 0;
    while (b < sql.size() && blank_char(sql[b])) ++b;
    std::size_t fe = b;
    while (fe < sql.size() && ident_char(sql[fe])) ++fe;
    const std::string_view first = sql.substr(b, fe - b);
    const bool dml = same_word(first, "SELECT") || same_word(first, "INSERT") ||
                     same_word(first, "UPDATE") || same_word(first, "DELETE") ||
                     same_word(first, "WITH") || same_word(first, "REPLACE") ||
                     same_word(first, "VALUES");
    if (!dml) {
        out.text.assign(sql);
        return;
    }
    // The text is the statement's own but for the literals taken out: the spans between
    // them are copied whole.
    std::size_t copied = 0;
    std::string_view prev_word;  // the last word before the literal
    char prev_sig = 0;           // the last significant character
    std::size_t i = 0;
    const std::size_t n = sql.size();
    bool parameters_clash = false;
    while (i < n) {
        char ch = sql[i];
        if (blank_char(ch)) {
            ++i;
            continue;
        }
        if (ch == '-' && i + 1 < n && sql[i + 1] == '-') {
            std::size_t e = sql.find('\n', i);
            i = e == std::string_view::npos ? n : e;
            continue;
        }
        if (ch == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
            continue;
        }
        if (ch == '\'') {
            std::size_t j = i + 1;
            bool doubled = false;
            while (j < n) {
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        doubled = true;
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            std::size_t end = j < n ? j + 1 : n;
            bool after_value_place = prev_sig == 0 || prev_sig == '=' || prev_sig == '<' ||
                                     prev_sig == '>' || prev_sig == '!' || prev_sig == ',' ||
                                     prev_sig == '(' || prev_sig == '+' || prev_sig == '-' ||
                                     prev_sig == '*' || prev_sig == '/' || prev_sig == '%' ||
                                     prev_sig == '|' || prev_sig == '&';
            if (prev_sig == 'w') after_value_place = value_keyword(prev_word);
            bool glued = i > 0 && ident_char(sql[i - 1]);  // N'...', X'...'
            if (j < n && after_value_place && !glued) {
                const std::string_view inside = sql.substr(i + 1, j - i - 1);
                if (out.text.capacity() < sql.size() + 8) out.text.reserve(sql.size() + 8);
                out.text.append(sql.substr(copied, i - copied));
                if (out.literals.capacity() == 0) out.literals.reserve(8);
                std::string& value = out.literals.emplace_back();
                if (!doubled) {
                    value.assign(inside);
                } else {
                    value.reserve(inside.size());
                    for (std::size_t k = 0; k < inside.size(); ++k) {
                        value += inside[k];
                        if (inside[k] == '\'') ++k;  // '' is one quote
                    }
                }
                out.text += '?';
                append_number(out.text, out.literals.size());
                // A word glued to the closing quote ("'5'ORDER BY") stays a word of its own.
                if (end < n && ident_char(sql[end])) out.text += ' ';
                copied = end;
            }
            prev_sig = '\'';
            i = end;
            continue;
        }
        if (ch == '"' || ch == '[' || ch == '`') {
            char close = ch == '[' ? ']' : ch;
            std::size_t e = sql.find(close, i + 1);
            i = e == std::string_view::npos ? n : e + 1;
            prev_sig = 'w';
            prev_word = {};
            continue;
        }
        if (ident_char(ch)) {
            std::size_t e = i;
            while (e < n && ident_char(sql[e])) ++e;
            prev_word = sql.substr(i, e - i);
            prev_sig = 'w';
            i = e;
            continue;
        }
        if (ch == '?' || ch == ':' || ch == '@' || ch == '$') parameters_clash = true;
        prev_sig = ch;
        ++i;
    }
    if (parameters_clash || out.literals.empty()) {
        // No literal taken out, or the text has parameters of its own: its literals stay
        // where they are.
        out.literals.clear();
        out.text.assign(sql);
        return;
    }
    out.text.append(sql.substr(copied));
}

std::string sql_date_text(Date date) {
    // The "@D12" picture's digits written directly: a statement splices dates by the
    // thousand, and the picture's general reading costs several times the digits.
    const long year = year_of(date);
    if (year == 0) return {};
    const long month = month_of(date), day = day_of(date);
    char digits[8];
    const long parts[4] = {year / 100, year % 100, month, day};
    for (int k = 0; k < 4; ++k) {
        digits[2 * k] = static_cast<char>('0' + parts[k] / 10 % 10);
        digits[2 * k + 1] = static_cast<char>('0' + parts[k] % 10);
    }
    return std::string(digits, sizeof digits);
}

std::string sql_datetime_text(Date date, Time time) {
    if (!date) return {};
    // Midnight is the date alone, so that a date-time compares with a date as SQL Server
    // compares them: '20250228' is the moment '20250228 00:00:00'.
    const std::string t = time > no_time ? format_time(time, "@T4") : "00:00:00";
    const std::string d = sql_date_text(date);
    return t == "00:00:00" ? d : d + " " + t;
}

std::string sql_text_literal(std::string_view text) {
    return "'" + replace_all(text, "'", "''") + "'";
}

}  // namespace rt
