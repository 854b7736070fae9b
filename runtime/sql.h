// The SQL driver: one connection to one database, an SQLite file or a PostgreSQL server.
// The statements the libraries write are SQL Server's; the functions of it that an engine
// lacks are registered on every SQLite connection (and made in a PostgreSQL database by
// its schema) with SQL Server's meaning, text compares as SQL Server's default collation
// does (case-insensitive, accent-sensitive, trailing blanks ignored), and the few
// constructs that need it are rewritten before they are sent.
#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/dates.h"
#include "runtime/sqlserver.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace rt {

class Connection;

// What a step of a statement gives (SQLite's own codes, so that both engines read alike):
// a row, the end of the rows, or a failure (kStepConstraint when it broke a key or a
// constraint; the connection's error_message() says what).
constexpr int kStepError = 1;
constexpr int kStepConstraint = 19;
constexpr int kStepRow = 100;
constexpr int kStepDone = 101;
// The kind of a result cell.
constexpr int kCellInteger = 1;
constexpr int kCellReal = 2;
constexpr int kCellText = 3;
constexpr int kCellNull = 5;

// One statement of a connection, of either engine: its parameters (?1, ?2, ... in the
// text, numbered from 1) are bound, it is stepped row by row, and each row's cells are
// read by column. On PostgreSQL the statement is prepared on the server under a name, runs
// at its first step, and gives its rows from the result.
class Statement {
  public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // A value bound again as the parameter holds it from the run before goes no further
    // than the comparison here (see Bound).
    void bind_null(int index) {
        if (Bound* b = kept_slot(index); b && b->kind == Bound::Null) {
            b->set = true;
            return;
        }
        bind_null_now(index);
    }
    void bind_int(int index, long long v) {
        if (Bound* b = kept_slot(index); b && b->kind == Bound::Int && b->i == v) {
            b->set = true;
            return;
        }
        bind_int_now(index, v);
    }
    void bind_double(int index, double v) {
        long long bits = 0;  // the same bits: -0 and 0 differ, a NaN is its own
        std::memcpy(&bits, &v, sizeof bits);
        if (Bound* b = kept_slot(index); b && b->kind == Bound::Real && b->i == bits) {
            b->set = true;
            return;
        }
        bind_double_now(index, v);
    }
    // `stable`: the text outlives the step (the caller resets the statement before it
    // changes), so SQLite need not copy it.
    void bind_text(int index, std::string_view v, bool stable = false) {
        if (Bound* b = kept_slot(index);
            b && v.data() && b->kind == Bound::Text && std::string_view(b->text) == v) {
            b->set = true;
            return;
        }
        bind_text_now(index, v, stable);
    }
    // A text of a row to write: bound as bind_text binds it when it is UTF-8; false, the
    // parameter left as it was, when it is not. A text the parameter holds already from a
    // bind of this kind is not read for UTF-8 again.
    bool bind_utf8_text(int index, std::string_view v) {
        if (Bound* b = kept_slot(index);
            b && v.data() && b->kind == Bound::Text && b->utf8 && std::string_view(b->text) == v) {
            b->set = true;
            return true;
        }
        return bind_utf8_text_now(index, v);
    }
    int step();
    int column_count() const;
    int column_type(int col) const;
    long long column_int(int col) const;
    double column_double(int col) const;
    std::string_view column_text(int col) const;
    const char* column_name(int col) const;
    // The table and column a result column comes from (null when unknown).
    const char* column_table(int col) const;
    const char* column_origin(int col) const;
    // On a server, a plain read's rows come in chunks as the steps take them (a cursor
    // that outlives the transaction's end), not all at once; SQLite steps row by row anyway.
    void stream_rows(bool on) { stream_ = on; }
    // On a server, the next run adds one row that the text `all_columns` (every column, the
    // identity at `identity` among them; -1 for none) could add again as it was, with the
    // number the run gives it: a failure after it inside the transaction is then undone
    // alone without a savepoint of the row's own. Only for the next run.
    void replayable_add(const std::string* all_columns, int identity, bool identity_given);
    // Ready to run again, its bindings cleared.
    void reset();
    void finalize();
    sqlite3_stmt* sqlite() const { return st_; }

  private:
    friend class Connection;
    Connection* conn_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    // PostgreSQL: the server's name of the statement, its parameters as texts, the names
    // of its result columns, and the result of its run with the row read last.
    std::string name_;
    std::vector<std::string> values_;
    std::vector<char> null_;
    std::vector<std::string> names_;
    // The table (its number in the server's catalogue, 0 for none) and the column number
    // each result column comes from.
    std::vector<unsigned> origin_tables_;
    std::vector<int> origin_columns_;
    pg_result* result_ = nullptr;
    int row_ = -1;
    bool ran_ = false;
    bool may_add_rows_ = false;  // neither a SELECT, an UPDATE nor a DELETE
    bool writes_ = true;         // not a plain SELECT (one that locks rows counts as writing)
    // What replayable_add() said, for the next run only.
    const std::string* replay_text_ = nullptr;
    int replay_identity_ = -1;
    bool replay_identity_given_ = false;
    // Streamed reads: the statement's text (a plain SELECT's only), the server's cursor while
    // rows are left in it, and whether the last chunk filled up (more may follow).
    std::string text_;
    std::string sql_;  // the text as the caller gave it, for the hook before each run
    std::string cursor_;
    bool stream_ = false;
    bool chunk_full_ = false;
    bool fetch_chunk();
    void close_cursor();
    // Records the row this run added for the guard's replay (see Connection::pg_replay_).
    void keep_for_replay(const std::string& all_columns, int status);
    // SQLite: what each parameter holds. reset() keeps the values bound, so a value bound
    // again as it is costs no call into the engine; a parameter a run leaves unbound is
    // set to NULL at the run's first step, as a binding cleared at the reset would be.
    struct Bound {
        enum Kind : unsigned char { Null, Int, Real, Text, Unknown };
        Kind kind = Null;
        bool set = false;   // bound since the last reset
        bool utf8 = false;  // `text` was read and found UTF-8
        long long i = 0;    // Int; Real: the double's bits
        std::string text;   // Text: the engine reads it from here (bound without a copy)
    };
    std::unique_ptr<Bound[]> bound_;  // one per parameter, made at the first bind
    int bound_count_ = -1;            // parameters of st_ (-1: not counted yet)
    bool fresh_ = true;               // not stepped since the last reset
    // PostgreSQL: the parameters whose text in values_ is known to be UTF-8.
    std::vector<char> utf8_;
    Bound* bound_slot(int index);
    // The parameter's record when it has one already (SQLite, after the first bind).
    Bound* kept_slot(int index) {
        return index >= 1 && index <= bound_count_ ? &bound_[index - 1] : nullptr;
    }
    void null_unbound();
    void bind_null_now(int index);
    void bind_int_now(int index, long long v);
    void bind_double_now(int index, double v);
    void bind_text_now(int index, std::string_view v, bool stable);
    bool bind_utf8_text_now(int index, std::string_view v);
};

// A statement prepared on a connection and kept there for its text: the next statement
// of the same text (literals apart, see normalize_statement) is bound and stepped without
// preparing it again. A table leases it for the length of one read.
struct PreparedStatement {
    Statement st;
    bool in_use = false;
    bool cached = true;    // false: a second lease of a text in use, finalized on release
    bool several = false;  // the text goes on with another statement after this one
    // The landing of its result columns, worked out once for the table it last served.
    const void* landing_for = nullptr;
    std::vector<int> landing;
    std::string landing_error;
    bool landing_lossy = false;  // the value would change kind (text in a number, ...)
    bool landing_whole = false;  // every field of the table, each from its own column
    bool landing_noted = false;
    // SQLite: how many times the engine had compiled the statement again (a table's columns
    // changed) when its landing was worked out.
    int landing_compiled = 0;
};

// A statement text with its string literals taken out as parameters, so that a statement
// rebuilt with new values each time is prepared once.
struct NormalizedStatement {
    std::string text;
    std::vector<std::string> literals;  // bound as ?1, ?2, ... in order
};
NormalizedStatement normalize_statement(std::string_view sql);
// The same into `out`, whose room (the text's, the list's) is reused.
void normalize_statement(std::string_view sql, NormalizedStatement& out);
// True when the text holds nothing but blanks, ";" and comments.
bool only_blanks(const char* text);

// The collation every text column is declared with.
constexpr const char* kTextCollation = "NOMINA";

class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when missing) the database file; ":memory:" for a private database;
    // a PostgreSQL server's database for a "postgresql://" URL or a libpq connection
    // string ("host=... dbname=..."). False on failure, with the thread's error state set.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return db_ != nullptr || pg_ != nullptr; }
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // True on a PostgreSQL server.
    bool postgres() const { return pg_ != nullptr; }
    pg_conn* pg_handle() const { return pg_; }
    // The engine's message of the last failure on this connection.
    std::string error_message() const;
    // One statement run to its end on its own (a statement of a script, DDL): the step's
    // code (kStepDone on success).
    int run_once(std::string_view sql);
    // On a server: the name of a table of the catalogue (by its number) and of one of its
    // columns (by its place), as a read of the catalogue on this connection gave them, so
    // that a result's first column from that table asks the server nothing.
    void know_server_column(unsigned table, std::string_view table_name, int column,
                            std::string_view column_name);
    // Different for every opening of any connection of the process: what was prepared on
    // one opening is never used on another.
    unsigned long long serial() const { return serial_; }

    // Runs statements that return no rows (several, separated by ";", run in order);
    // false on failure with the error state set.
    bool exec(std::string_view sql);
    bool begin();  // an immediate transaction: the write lock is taken at once
    // A transaction whose begin (with the write lock) waits for its first statement that
    // writes: the reads before it run each on the latest committed rows and hold no lock,
    // so other writers go on meanwhile. On a server the begin waits for the transaction's
    // first statement of any kind and goes in that statement's round trip (alone, as begin()
    // sends it, before a text of several statements, transaction control or a transaction
    // inside this one); a begin that fails there fails as begin() does, and the statement
    // then runs outside a transaction, as it would after a failed begin().
    bool begin_at_first_write();
    // On a server, each begin_at_first_write() that succeeds has its own number (0 for
    // none); begin_failed() tells that the begin of that number failed when it was sent: the
    // transaction never began (Transaction::active() is then false).
    unsigned long long begin_serial() const { return pg_begin_serial_; }
    bool begin_failed(unsigned long long serial) const {
        return serial != 0 && serial == pg_failed_begin_;
    }
    // On a server: sends now, in its own round trip, the begin that waits for the first
    // statement (no-op when none waits); false when it failed.
    bool take_waiting_begin();
    // Takes now what waits for the transaction's first write: its begin with the lock, then
    // the savepoints asked for at the first write (no-op when nothing waits); false when the
    // begin or a savepoint failed (the error state says why). Every write on SQLite comes
    // through here; on a server the savepoints go in the write's own round trip.
    bool begin_if_pending();
    bool begin_pending() const { return begin_pending_; }
    // Something waits for the first write: the begin or a savepoint.
    bool write_pending() const { return begin_pending_ || !pending_savepoints_.empty(); }
    // Inside a transaction: the savepoint `name` taken at the transaction's next write
    // instead of now, so that a unit of statements that writes nothing sends no savepoint
    // and no release. False when it cannot wait (a server's transaction that failed
    // already): the caller takes it now.
    bool savepoint_at_first_write(const std::string& name);
    // True while the savepoint of that name waits for a write.
    bool savepoint_pending(std::string_view name) const;
    // Ends a savepoint that still waits, with those asked for after it: nothing was written
    // since, so its release and its rollback are the same, and nothing is sent.
    void drop_pending_savepoint(std::string_view name);
    // Releases the savepoint `name`, taken already (false when that failed). On a server
    // whose transaction has not failed the release waits for the next text sent and goes
    // in its round trip, before it: a unit that ends costs no round trip of its own.
    bool release_savepoint(const std::string& name);
    // On a server: a statement of the current transaction was refused because the
    // transaction met another in a deadlock or could not be serialised with it. What the
    // transaction did is not what its code meant to do: it is to be undone whole and done
    // again. Cleared by the next begin.
    bool conflicted() const { return conflicted_; }
    bool commit();
    bool rollback();
    // Inside a transaction: keeps whatever `name` stands for to one transaction at a time
    // until this one ends (a number read and then stored, for example): on SQLite the
    // database's write lock, taken now; on a server a lock of that name in the schema,
    // waited for as long as a row's lock. False when it could not be taken.
    bool lock_in_transaction(std::string_view name);
    // True inside a transaction (begin() or a savepoint not yet ended, or one whose begin
    // waits for its first write).
    bool in_transaction() const;

    // The prepared statement of `sql`, leased until release(); null on failure with the
    // error state set (kBadStatement). `*empty` (when given) tells a text with no
    // statement at all (blanks, a comment), which is no failure.
    PreparedStatement* acquire(const std::string& sql, bool* empty = nullptr);
    void release(PreparedStatement* p);
    // How many prepared statements the connection keeps (for tests).
    std::size_t statements_kept() const { return statements_cache_.size(); }
    // Changes whenever a kept statement is finalized: a lease remembered from acquire() with
    // the same serial() and this number still names a statement the connection keeps.
    unsigned long long statements_generation() const { return statements_generation_; }
    // Changes whenever this connection undoes writes (a rollback of the transaction or to a
    // savepoint): what a caller knew of rows written before it may no longer hold.
    unsigned long long undo_serial() const { return undo_serial_; }
    // Lives as long as this opening: a holder of a lease checks it before releasing.
    std::weak_ptr<int> alive() const { return alive_; }
    // Id of the last row this connection added (never another connection's, nor one a
    // trigger added meanwhile).
    long long last_insert_id() const;
    // On a server: the id the server answered for the row a table just added; it is the
    // connection's last id until another statement that may add rows runs.
    void set_added_id(long long id) {
        pg_added_id_ = id;
        pg_added_known_ = true;
    }
    // Rows changed by the last statement of this connection.
    long long changes() const;
    // Rows its statements inserted, changed or deleted since it opened (kept or undone).
    long long rows_written() const;
    // True when the table exists in the database (remembered once seen).
    bool table_exists(std::string_view name);
    // After tables were made, dropped or changed: what was seen of them is asked again, and
    // the statements kept (those no read holds now) are prepared again at their next use.
    void forget_tables();
    // Changes whenever the tables seen to exist are forgotten: an answer of table_exists
    // remembered with the same serial() and this number still holds.
    unsigned long long tables_forgotten() const { return tables_forgotten_; }
    // Tables just seen to exist by a read of the catalogue (names in any case): table_exists
    // answers them as if it had asked.
    void remember_tables(const std::vector<std::string>& names);
    // Counts statements sent (executed), for tests and benchmarks.
    long long statements_sent() const { return statements_; }
    void count_statement() { ++statements_; }
    // While set, every statement text the connection is asked for is added to the set
    // (tests: the plan the engine takes for each statement of a run); null stops it.
    void set_statement_log(std::unordered_set<std::string>* log) { statement_log_ = log; }
    // Counts statements the database compiled (a text not found among those kept, or a
    // second lease of one in use), for tests and benchmarks.
    long long statements_prepared() const { return prepared_; }
    void count_prepared() { ++prepared_; }
    // Counts the answers waited for from a PostgreSQL server (one for each request sent,
    // however many statements it holds), for tests and benchmarks; 0 on SQLite.
    long long round_trips() const { return round_trips_; }
    // Counts the commits sent to the database (a transaction that wrote nothing sends
    // none), for tests and benchmarks.
    long long commits_sent() const { return commits_; }
    // Seconds spent inside transactions begun by begin() or begin_at_first_write(), and
    // of those the seconds the write lock was held (from the begin that took it to the
    // commit or rollback), for benchmarks.
    double transaction_seconds() const { return transaction_seconds_; }
    double write_lock_seconds() const { return write_lock_seconds_; }

  private:
    friend class Statement;
    void drop_statements();
    // Finalizes the kept statements that no lease holds.
    void drop_idle_statements();
    bool open_postgres(const std::string& conninfo);
    bool prepare_postgres(const std::string& sql, Statement& st, bool* empty);
    // Runs the commands `send` queues (each gives one result) so that their failure inside
    // a transaction undoes only what they did (on PostgreSQL a failed statement would
    // otherwise spoil the whole transaction), in one round trip with the savepoint that
    // does it; records the first failure's message. `results` gets each command's result,
    // null for one not run (after a failure, or with no answer from the server).
    // `writes` false: the commands write nothing (reads, a prepare), and the savepoints that
    // wait for a write keep waiting.
    // `ends_guard`: the guard ends with the commands even when they only read (a cursor
    // they open then outlives a rollback of the next command's guard).
    // `replayable`: the one command adds a row that its Statement records for replay (see
    // pg_replay_): the guard stays open after it.
    void guarded(const std::function<bool()>& send, pg_result** results, int commands,
                 bool writes = true, bool ends_guard = false, bool replayable = false);
    pg_result* guarded(const std::function<bool()>& send, bool writes = true,
                       bool replayable = false);  // one command
    // The same for a text sent as it is (it may hold several statements, which cannot share
    // a round trip with the savepoint): savepoint, text and release one after the other.
    pg_result* guarded_script(const char* sql);
    void end_guard(bool ok);
    // Rolls back to the guard, adds pg_replay_'s rows again and releases it.
    void replay_after_rollback();
    pg_result* pg_exec_raw(const char* sql);
    bool pg_ok(pg_result* r);
    void pg_note_failure(const pg_result* r);
    void close_postgres();
    bool exec_postgres(std::string_view sql);
    bool pg_in_transaction() const;
    bool pg_transaction_failed() const;  // a failed statement spoilt it: only its end runs
    // The waiting begin failed when it was sent: reported as begin() reports it.
    void pg_begin_failure();
    long long pg_last_insert_id() const;
    bool pg_table_exists(const std::string& name);
    // The name of a table of the server's catalogue, or of one of its columns (null: none),
    // looked up once per table on this connection.
    const char* pg_origin_name(unsigned table, int column);
    sqlite3* db_ = nullptr;
    pg_conn* pg_ = nullptr;
    std::string pg_error_;
    bool pg_constraint_ = false;
    long long pg_changes_ = 0;
    long long pg_written_ = 0;
    long long pg_added_id_ = 0;
    bool pg_added_known_ = false;
    unsigned long long pg_next_name_ = 0;
    // A server's begin_at_first_write() waiting for the first statement, its number and the
    // number of the last one whose begin failed when sent.
    bool pg_begin_waiting_ = false;
    // The guard's savepoint left open by reads inside the transaction: nothing was written
    // since it was taken, so the next commands are guarded by it.
    bool pg_guard_open_ = false;
    // The rows added under the open guard since it was taken (each by a replayable add, see
    // Statement::replayable_add): after a rollback to the guard they are added again as
    // they were, so that the guard undoes only the command that failed. A few at most: the
    // next write past them ends the guard and takes a new one.
    struct PgReplay {
        std::string text;  // with ?N marks
        std::vector<std::string> values;
        std::vector<char> null;
    };
    std::vector<PgReplay> pg_replay_;
    bool pg_replay_due_ = false;  // the last command's row is to be recorded (guard kept open)
    void pg_close_guard() {
        pg_guard_open_ = false;
        pg_replay_.clear();
        pg_replay_due_ = false;
    }
    unsigned long long pg_begin_serial_ = 0;
    unsigned long long pg_failed_begin_ = 0;
    struct PgRelation {
        std::string name;
        std::unordered_map<int, std::string> columns;
    };
    std::unordered_map<unsigned, PgRelation> pg_relations_;
    std::vector<std::string> pg_unclosed_;  // CLOSE statements left for the transaction's end
    std::shared_ptr<int> alive_;
    std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> statements_cache_;
    std::vector<std::unique_ptr<PreparedStatement>> extra_;  // second leases of a text
    unsigned long long statements_generation_ = 0;
    unsigned long long undo_serial_ = 0;
    unsigned long long serial_ = 0;
    std::string path_;
    std::unordered_set<std::string> known_tables_;
    // The names, as asked, whose upper-cased form is in known_tables_: a name asked again is
    // answered without folding it. Cleared with known_tables_, and only then.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> known_names_;
    unsigned long long tables_forgotten_ = 0;
    long long statements_ = 0;
    std::unordered_set<std::string>* statement_log_ = nullptr;
    long long prepared_ = 0;
    long long round_trips_ = 0;
    long long commits_ = 0;
    bool begin_pending_ = false;
    // Savepoints waiting for the first write, outermost first (each after every savepoint
    // already taken).
    std::vector<std::string> pending_savepoints_;
    // On a server: the release of a savepoint ended since the last text sent ("RELEASE
    // name"; empty: none), to go before the next text in its round trip. Of two, the
    // later is of the older savepoint and ends the other with it.
    std::string pg_release_;
    // A write is about to run: takes the savepoints that wait for it (on SQLite one
    // statement each; a server's writes send them in their own round trip instead).
    bool take_pending_savepoints();
    // A text that ends a savepoint or the transaction ends the savepoints still waiting
    // (they come after any savepoint taken).
    void before_text(std::string_view sql);
    bool conflicted_ = false;
    double transaction_seconds_ = 0, write_lock_seconds_ = 0;
    std::chrono::steady_clock::time_point transaction_started_, lock_taken_;
    bool timing_transaction_ = false, timing_lock_ = false;
    void end_timing();
};

// The process's database connection (opened by the host), and the one the calling
// thread uses: the process's on the thread that opened it; on every other thread a
// connection of that thread's own to the same database file (opened at its first use and
// closed when the thread ends), so that threads never share a transaction, a last id or
// the driver's error text. A private ":memory:" database cannot be shared between
// connections: every thread then uses the process's connection.
Connection& process_connection();
Connection& thread_connection();
// Makes the calling thread use `c` (null: back to the default above).
void use_connection(Connection* c);

// A transaction on the thread's connection for the length of a scope: begun when made
// (a savepoint when a transaction is already open), undone when the scope ends without
// commit(). The payroll run keeps each employee's writes in one: one commit per employee
// instead of one per row, and an employee whose writes failed leaves none behind.
class Transaction {
  public:
    // When the begin takes the database's write lock: at once, or at the first write;
    // inside a transaction, when the savepoint is taken (at the first write: a scope that
    // writes nothing sends neither savepoint nor release).
    enum class Begin { Now, AtFirstWrite };
    explicit Transaction(Connection& c = thread_connection(), Begin when = Begin::Now);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // False when the transaction could not begin (the error state says why), also when its
    // begin waited for the first statement on a server and failed there.
    bool active() const { return mode_ != Mode::None && !begin_failed(); }
    bool commit();
    void rollback();

  private:
    enum class Mode { None, Own, Savepoint };
    Connection& c_;
    Mode mode_ = Mode::None;
    unsigned long long begun_ = 0;  // begin_serial() of an own transaction on a server
    bool begin_failed() const { return mode_ == Mode::Own && c_.begin_failed(begun_); }
    std::string savepoint_;
};

// Units of work that each keep their writes in a Transaction of their own, committed
// together: inside the group's transaction each unit's Transaction is a savepoint, so that
// a unit that fails undoes its own writes only, and the group sends one commit for several
// units instead of one each. The group commits once it holds `units` units or has held the
// database's write lock for `hold_ms` milliseconds (other writers wait no longer), and
// when it ends. Inside a transaction of the caller's the group does nothing: the units are
// savepoints of that one.
class CommitGroup {
  public:
    explicit CommitGroup(Connection& c = thread_connection(), int units = 64, int hold_ms = 100);
    ~CommitGroup();
    CommitGroup(const CommitGroup&) = delete;
    CommitGroup& operator=(const CommitGroup&) = delete;
    // Before a unit's Transaction: opens the group's transaction when none is open.
    void before_unit();
    // After a unit's Transaction ended: commits the group when it holds enough. False when
    // that commit failed: every unit since the last commit lost its writes.
    bool after_unit();
    // Commits the units held now (true when there were none). False as after_unit().
    bool commit();
    // Units ended since the last commit: what a failed commit lost.
    int held() const { return held_; }

  private:
    Connection& c_;
    int units_, hold_ms_;
    int held_ = 0;
    std::unique_ptr<Transaction> tx_;
    std::chrono::steady_clock::time_point opened_;
};

// Runs `writes` in one Transaction: committed when it returns true, undone otherwise.
// False when the writes, the begin or the commit failed.
bool in_transaction(const std::function<bool()>& writes);

// A date written the way the database stores it: "yyyymmdd" (dates), and
// "yyyymmdd hh:mm:ss" (date-times; a date-time at midnight is the date alone), so that
// the system's own date literals in the "@D12" picture compare with stored dates and
// date-times as SQL Server compares them. Every date the driver or the SQL Server
// functions write takes this one form.
// No date gives "".
std::string sql_date_text(Date date);
std::string sql_datetime_text(Date date, Time time);

// A text as a literal of every engine, kept as it is (no clipping), every quote doubled.
std::string sql_text_literal(std::string_view text);

// True for a database argument that names a PostgreSQL server rather than a file.
bool is_server_database(std::string_view path);
// Where the first statement of a text ends (just after its ";", or the text's end),
// quotes and comments read as SQL reads them.
std::size_t first_statement_end(std::string_view sql);
// True when the text's first word (blanks before it skipped, any case) is one of `words`
// (written in capitals).
bool starts_with_word(std::string_view sql, std::initializer_list<const char*> words);
// The text with SQLite's numbered parameters (?1, ?2, ...) written as PostgreSQL's ($1,
// $2, ...), quotes and comments left as they are.
std::string postgres_parameters(std::string_view sql);

}  // namespace rt
