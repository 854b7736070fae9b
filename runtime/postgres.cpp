// The statements of both engines, and the driver on a PostgreSQL server (libpq): the connection,
// statements prepared on the server under a name and run with their parameters as texts, and the
// guard that keeps a failed statement inside a transaction from spoiling the rest of it.
#include "runtime/postgres.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/run_ahead.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"

namespace rt {

// ---- Texts ------------------------------------------------------------------------------

bool is_server_database(std::string_view path) {
    if (path.rfind("postgresql://", 0) == 0 || path.rfind("postgres://", 0) == 0) return true;
    // A libpq connection string: keyword=value words ("host=/run dbname=nomina").
    std::size_t i = 0;
    while (i < path.size() && std::isspace(static_cast<unsigned char>(path[i]))) ++i;
    std::size_t k = i;
    while (k < path.size() && (std::isalnum(static_cast<unsigned char>(path[k])) || path[k] == '_'))
        ++k;
    if (k == i || k >= path.size()) return false;
    const std::string word(path.substr(i, k - i));
    while (k < path.size() && path[k] == ' ') ++k;
    if (k >= path.size() || path[k] != '=') return false;
    // Only libpq's own words: "datos=2026.db" is a file.
    for (const char* w :
         {"host", "hostaddr", "port", "dbname", "user", "password", "passfile", "service",
          "options", "sslmode", "application_name", "connect_timeout", "target_session_attrs"}) {
        if (word == w) return true;
    }
    return false;
}

namespace {

// Skips a quoted text, a quoted name or a comment that starts at i; i is left after it.
bool skip_quoted(std::string_view s, std::size_t& i) {
    const std::size_t n = s.size();
    char c = s[i];
    if (c == '\'' || c == '"') {
        ++i;
        while (i < n) {
            if (s[i] == c) {
                if (i + 1 < n && s[i + 1] == c) {
                    i += 2;
                    continue;
                }
                ++i;
                return true;
            }
            ++i;
        }
        return true;
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        while (i < n && s[i] != '\n') ++i;
        return true;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
        std::size_t e = s.find("*/", i + 2);
        i = e == std::string_view::npos ? n : e + 2;
        return true;
    }
    return false;
}

}  // namespace

std::size_t first_statement_end(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        if (skip_quoted(sql, i)) continue;
        if (sql[i] == ';') return i + 1;
        ++i;
    }
    return sql.size();
}

std::size_t exact_number_text(double v, char* buf, std::size_t size) {
    // A whole number below 1e15 is its integer's digits in fixed notation (every integer
    // there is a double of its own); printed as the integer, at a fraction of the cost.
    // -0 keeps its sign through the general path.
    if (v > -1e15 && v < 1e15 && v != 0 && v == static_cast<double>(static_cast<long long>(v))) {
        auto w = std::to_chars(buf, buf + size, static_cast<long long>(v));
        if (w.ec == std::errc()) return static_cast<std::size_t>(w.ptr - buf);
    }
    auto r = std::to_chars(buf, buf + size, v, std::chars_format::fixed);
    if (r.ec != std::errc()) r = std::to_chars(buf, buf + size, v);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buf) : 0;
}

bool starts_with_word(std::string_view sql, std::initializer_list<const char*> words) {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string w;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
        ++i;
    }
    for (const char* k : words) {
        if (w == k) return true;
    }
    return false;
}

std::string postgres_parameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        std::size_t b = i;
        if (skip_quoted(sql, i)) {
            out.append(sql.substr(b, i - b));
            continue;
        }
        if (sql[i] == '?' && i + 1 < sql.size() &&
            std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            out += '$';
        } else {
            out += sql[i];
        }
        ++i;
    }
    return out;
}

// ---- Connection -------------------------------------------------------------------------

namespace {

void ignore_notice(void*, const char*) {}

// The rows a command's answer says it inserted, changed or deleted (none for a read).
long long rows_written_by(PGresult* r) {
    if (!r) return 0;
    const char* status = PQcmdStatus(r);
    if (!status) return 0;
    for (const char* verb : {"INSERT ", "UPDATE ", "DELETE ", "MERGE ", "COPY "}) {
        if (std::strncmp(status, verb, std::strlen(verb)) != 0) continue;
        const char* tuples = PQcmdTuples(r);
        return tuples && *tuples ? std::atoll(tuples) : 0;
    }
    return 0;
}

// A plain SELECT: it reads rows and locks none (a savepoint waiting for a write can wait
// past it).
bool reads_only(const std::string& sql) {
    if (!starts_with_word(sql, {"SELECT"})) return false;
    std::string upper_text(sql);
    for (char& ch : upper_text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const char* locking : {" FOR UPDATE", " FOR SHARE", " FOR NO KEY", " FOR KEY SHARE",
                                "PG_ADVISORY", "NEXTVAL", "SETVAL", " INTO "}) {
        if (upper_text.find(locking) != std::string::npos) return false;
    }
    return true;
}

}  // namespace

namespace {

// A run held ahead (see hold_next_run): the server's name of its statement, its values and
// what to tell.
struct HeldRun {
    std::string name;
    std::vector<std::string> values;
    std::vector<char> null;
    std::function<void(bool)> done;
    bool must_change = false;  // a run that changed no row is told as failed
};

// A held run that must change a row and changed none: told as failed, as a put or remove
// that finds no row (what came after it ran all the same).
bool changed_nothing(const HeldRun& run, PGresult* r) {
    if (!run.must_change || !r) return false;
    const char* tuples = PQcmdTuples(r);
    return !tuples || !*tuples || std::atoll(tuples) == 0;
}
void tell_held(HeldRun& run, bool unchanged) {
    if (unchanged) set_error(kRecordNotFound);
    run.done(!unchanged);
}

// Queues a held run in a pipeline.
bool send_held_run(PGconn* c, const HeldRun& run) {
    const char* on_stack[64];
    std::vector<const char*> on_heap;
    const char** params = on_stack;
    if (run.values.size() > std::size(on_stack)) {
        on_heap.resize(run.values.size());
        params = on_heap.data();
    }
    for (std::size_t i = 0; i < run.values.size(); ++i)
        params[i] = run.null[i] ? nullptr : run.values[i].c_str();
    return PQsendQueryPrepared(c, run.name.c_str(), static_cast<int>(run.values.size()), params,
                               nullptr, nullptr, 0) == 1;
}

// The runs a connection holds, and how one of them goes alone (made by the statement that
// holds the first, which reaches the connection's guard).
struct HeldRuns {
    const Connection* connection = nullptr;
    std::vector<HeldRun> runs;
    std::function<bool(HeldRun&)> alone;
};
thread_local std::vector<HeldRuns> t_held;
thread_local std::function<void(bool)> t_hold;
thread_local bool t_hold_must_change = false;
thread_local bool t_hold_asked = false;
thread_local bool t_hold_taken = false;

HeldRuns* held_runs_of(const Connection* c) {
    for (HeldRuns& h : t_held)
        if (h.connection == c) return &h;
    return nullptr;
}

bool holds_runs(const Connection* c) {
    const HeldRuns* h = t_held.empty() ? nullptr : held_runs_of(c);
    return h && !h->runs.empty();
}

// The connection's held runs, each alone in its turn, told as it is answered.
void send_held_alone(const Connection* c) {
    HeldRuns* h = held_runs_of(c);
    if (!h || h->runs.empty()) return;
    std::vector<HeldRun> runs;
    runs.swap(h->runs);
    const std::function<bool(HeldRun&)> alone = h->alone;
    for (HeldRun& run : runs) {
        const bool ok = alone(run);
        run.done(ok);
    }
}

}  // namespace

bool Connection::open_postgres(const std::string& conninfo) {
    const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {conninfo.c_str(), "UTF8", "nomina", nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        std::string why = c ? clip(PQerrorMessage(c)) : "out of memory";
        if (c) PQfinish(c);
        set_error(kFileNotFound, why);
        return false;
    }
    PQsetNoticeProcessor(c, ignore_notice, nullptr);
    pg_ = c;
    pg_error_.clear();
    // Dates and numbers as the system reads them, whatever the server's defaults.
    if (!pg_ok(pg_exec_raw("SET client_min_messages TO warning; SET datestyle TO ISO, YMD; "
                           "SET extra_float_digits TO 1"))) {
        std::string why = pg_error_;
        close_postgres();
        set_error(kFileNotFound, why);
        return false;
    }
    return true;
}

void Connection::close_postgres() {
    // Runs held for a transaction that ends with the connection: never sent.
    std::erase_if(t_held, [this](const HeldRuns& h) { return h.connection == this; });
    if (pg_) PQfinish(pg_);
    pg_ = nullptr;
    pg_error_.clear();
    pg_constraint_ = false;
    pg_changes_ = 0;
    pg_added_known_ = false;
    pg_relations_.clear();
    pg_unclosed_.clear();
    pg_begin_waiting_ = false;
    pg_close_guard();
    pg_release_.clear();
}

namespace {
thread_local std::function<void()> t_before_statement;
thread_local bool t_in_before_statement = false;
thread_local std::string_view t_statement_ahead;
}  // namespace

std::string_view statement_ahead() {
    return t_statement_ahead;
}

void set_before_statement(std::function<void()> hook) {
    t_before_statement = std::move(hook);
}

void run_before_statement(std::string_view statement) {
    if (!t_before_statement || t_in_before_statement) return;
    // A copy: the call may end the hook it runs.
    const std::function<void()> hook = t_before_statement;
    struct Inside {
        explicit Inside(std::string_view s) {
            t_in_before_statement = true;
            t_statement_ahead = s;
        }
        ~Inside() {
            t_in_before_statement = false;
            t_statement_ahead = {};
        }
    } inside(statement);
    hook();
}

void hold_next_run(std::function<void(bool ok)> done, bool must_change) {
    t_hold = std::move(done);
    t_hold_must_change = must_change;
    t_hold_asked = true;
    t_hold_taken = false;
}

bool hold_taken() {
    return t_hold_taken;
}

bool end_hold() {
    const bool taken = t_hold_taken;
    t_hold = nullptr;
    t_hold_must_change = false;
    t_hold_asked = false;
    t_hold_taken = false;
    return taken;
}

void send_held_runs(Connection& c) {
    send_held_alone(&c);
}

PGresult* Connection::pg_exec_raw(const char* sql) {
    // What is held goes first, alone: a text sent as it is shares no pipeline.
    if (holds_runs(this)) send_held_alone(this);
    ++round_trips_;
    // A release that waits goes first in the same text.
    if (!pg_release_.empty()) {
        const std::string text = pg_release_ + "; " + sql;
        pg_release_.clear();
        if (PQsendQuery(pg_, text.c_str()) != 1) return nullptr;
    } else if (PQsendQuery(pg_, sql) != 1) {
        return nullptr;
    }
    // The answer is waited for with the UI lock let go: it may wait for a lock that another
    // window of the desk releases only once it has the UI lock again. As PQexec answers: the
    // last result, or the first that failed.
    PGresult* last = nullptr;
    UiLockReleased waiting;
    while (PGresult* r = PQgetResult(pg_)) {
        if (last && PQresultStatus(last) == PGRES_FATAL_ERROR) {
            PQclear(r);
            continue;
        }
        PQclear(last);
        last = r;
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) break;
    }
    return last;
}

namespace {

bool succeeded(const PGresult* r) {
    ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// A pipeline's answers in their order: the few of a statement stay on the stack.
class Answers {
  public:
    void push_back(PGresult* r) {
        if (n_ < kLocal) {
            local_[n_] = r;
        } else {
            more_.push_back(r);
        }
        ++n_;
    }
    std::size_t size() const { return n_ - first_; }
    PGresult* operator[](std::size_t k) const {
        k += first_;
        return k < kLocal ? local_[k] : more_[k - kLocal];
    }
    // The first k answers are no longer counted (their results were cleared).
    void drop_front(std::size_t k) { first_ += std::min(k, size()); }

  private:
    static constexpr std::size_t kLocal = 8;
    PGresult* local_[kLocal];
    std::vector<PGresult*> more_;
    std::size_t n_ = 0;
    std::size_t first_ = 0;
};

// A pipeline's answers after its sync: each command's result in `got`, the sync's cleared.
// Each result is followed by a null, and the sync's result ends them; two nulls in a row: the
// server is gone.
void read_pipeline(PGconn* pg, Answers& got) {
    // Waited for with the UI lock let go, as pg_exec_raw waits.
    UiLockReleased waiting;
    bool gap = false;
    for (;;) {
        PGresult* r = PQgetResult(pg);
        if (!r) {
            if (gap) break;
            gap = true;
            continue;
        }
        gap = false;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        got.push_back(r);
    }
}

// The rows a guard may keep to add again after its rollback (see Connection::pg_replay_).
constexpr std::size_t kReplayRows = 64;

// Leaves the transaction failed, so that its commit undoes it: rows it had written could not
// be written again.
constexpr const char* kReplayLost =
    "DO $$BEGIN RAISE EXCEPTION 'lines of the transaction could not be written again'; END$$";

// Queues one statement without parameters in a pipeline.
bool send_statement(PGconn* c, const char* sql) {
    return PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

}  // namespace

void Connection::pg_note_failure(const PGresult* r) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    pg_error_ = primary ? primary : clip(PQerrorMessage(pg_));
    pg_constraint_ = state && std::strncmp(state, "23", 2) == 0;
    // A deadlock or a serialisation failure.
    if (state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0))
        conflicted_ = true;
    // Rows another run's transaction holds past the lock's wait: said as a database another
    // process writes in, the server's own words to the trace.
    if (state && std::strcmp(state, "55P03") == 0) {
        append_trace_line(" " + pg_error_);
        pg_error_ = kBusyDatabaseWords;
    }
    // A lost connection answers nothing, or with no state of its own.
    if (is_postgres_storage_error(state) || PQstatus(pg_) == CONNECTION_BAD)
        note_storage_failure(pg_error_.empty() ? "se perdió la conexión con el servidor"
                                               : pg_error_);
}

bool Connection::pg_ok(PGresult* r) {
    const bool ok = succeeded(r);
    if (!ok) pg_note_failure(r);
    PQclear(r);
    return ok;
}

bool Connection::pg_in_transaction() const {
    PGTransactionStatusType t = PQtransactionStatus(pg_);
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}

bool Connection::pg_transaction_failed() const {
    return PQtransactionStatus(pg_) == PQTRANS_INERROR;
}

void Connection::end_guard(bool ok) {
    // The failure's message stays the one recorded, whatever the savepoint's end says.
    const std::string saved = pg_error_;
    const bool saved_constraint = pg_constraint_;
    if (ok || pg_replay_.empty()) {
        PQclear(pg_exec_raw(ok ? "RELEASE SAVEPOINT nomina_guard"
                               : "ROLLBACK TO SAVEPOINT nomina_guard; "
                                 "RELEASE SAVEPOINT nomina_guard"));
    } else {
        replay_after_rollback();
    }
    pg_replay_.clear();
    pg_replay_due_ = false;
    pg_error_ = saved;
    pg_constraint_ = saved_constraint;
}

void Connection::replay_after_rollback() {
    // The rollback undoes the rows added under the guard with the command that failed: they
    // go in again as they were, numbers and all, in the rollback's round trip. Should one
    // fail (the server could not write what it wrote a moment ago), the transaction is left
    // failed: its commit undoes it all rather than keep it without those rows.
    ++round_trips_;
    bool ok = PQenterPipelineMode(pg_) == 1;
    if (!ok) {
        PQclear(pg_exec_raw("ROLLBACK TO SAVEPOINT nomina_guard"));
        PQclear(pg_exec_raw(kReplayLost));
        return;
    }
    ok = send_statement(pg_, "ROLLBACK TO SAVEPOINT nomina_guard");
    std::vector<const char*> params;
    const std::string* kept = nullptr;
    for (const PgReplay& r : pg_replay_) {
        // An empty text: the row before's (see Statement::keep_for_replay).
        if (!r.text.empty() || !kept) kept = &r.text;
        const std::string text = postgres_parameters(*kept);
        params.resize(r.values.size());
        for (std::size_t i = 0; i < r.values.size(); ++i)
            params[i] = r.null[i] ? nullptr : r.values[i].c_str();
        ok = ok && PQsendQueryParams(pg_, text.c_str(), static_cast<int>(params.size()), nullptr,
                                     params.data(), nullptr, nullptr, 0) == 1;
    }
    ok = ok && send_statement(pg_, "RELEASE SAVEPOINT nomina_guard");
    std::size_t answered = 0;
    Answers got;
    if (PQpipelineSync(pg_) == 1) {
        read_pipeline(pg_, got);
    } else {
        ok = false;
    }
    PQexitPipelineMode(pg_);
    for (std::size_t k = 0; k < got.size(); ++k) {
        const ExecStatusType status = PQresultStatus(got[k]);
        PQclear(got[k]);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            ++answered;
        } else {
            ok = false;
        }
    }
    if ((!ok || answered != pg_replay_.size() + 2) && pg_in_transaction() &&
        !pg_transaction_failed()) {
        PQclear(pg_exec_raw(kReplayLost));
    }
}

void Connection::guarded(const std::function<bool()>& send, PGresult** results, int commands,
                         bool writes, bool ends_guard, bool replayable) {
    std::fill(results, results + commands, nullptr);
    // A begin that waits for the transaction's first statement goes first, in the same
    // round trip; counted as the one statement begin() counts.
    const bool begins = pg_begin_waiting_;
    const bool inside = begins || pg_in_transaction();
    // Runs held ahead of these commands go in their round trip, each in a savepoint of its
    // own; where something else must come first (a begin, savepoints waiting for a write, a
    // failed transaction) each goes alone before them.
    std::vector<HeldRun> ahead;
    if (holds_runs(this)) {
        if (begins || !inside || !pending_savepoints_.empty() || pg_transaction_failed()) {
            send_held_alone(this);
            guarded(send, results, commands, writes, ends_guard, replayable);
            return;
        }
        ahead.swap(held_runs_of(this)->runs);
    }
    if (PQenterPipelineMode(pg_) != 1) {
        pg_note_failure(nullptr);
        if (!ahead.empty()) {
            held_runs_of(this)->runs.swap(ahead);
            send_held_alone(this);
        }
        if (begins) {
            pg_begin_waiting_ = false;
            pg_begin_failure();
            guarded(send, results, commands, writes, ends_guard, replayable);
        }
        return;
    }
    if (begins) {
        pg_begin_waiting_ = false;
        ++statements_;
        ++prepared_;
    }
    // The savepoints that wait for the transaction's first write go first, in the same
    // round trip.
    std::vector<std::string> waiting;
    if (inside && writes) waiting.swap(pending_savepoints_);
    statements_ += static_cast<long long>(waiting.size());
    // A guard left open by reads still undoes exactly these commands: nothing was written
    // since it was taken. The savepoints that wait for a write come after the guard's end.
    // Rows added under it undo nothing more either: they are added again after its rollback
    // (a few at most: past them the guard ends and a new one is taken).
    const bool open = pg_guard_open_ && inside && !begins;
    const bool reusable =
        open && !pg_transaction_failed() && waiting.empty() && pg_replay_.size() < kReplayRows;
    const bool reuse = reusable && ahead.empty();
    // The first run held goes in the open guard (its rows undone and added again, as the
    // guard's commands', should the run fail), the others in savepoints of their own.
    const bool ahead_in_guard = reusable && !ahead.empty();
    const bool release_first = open && !reuse && !ahead_in_guard;
    pg_guard_open_ = false;
    pg_replay_due_ = false;
    if (!reuse && !ahead_in_guard) pg_replay_.clear();
    // A row that can be added again leaves the guard open for the next commands.
    const bool keeps_guard = replayable && writes && commands == 1 && !ends_guard;
    // Savepoint, commands and release go out together and are answered together: one round
    // trip instead of one for each. After a failure the server skips the rest up to the sync
    // (the release too), and the transaction waits for the rollback to the savepoint. Reads
    // leave the savepoint open for the next commands, which saves its release and the next
    // savepoint; a write ends it.
    Answers got;
    // A command that could not be queued has no result: it counts as failed.
    bool queued = !begins || (send_statement(pg_, "BEGIN") &&
                              send_statement(pg_, "SET LOCAL lock_timeout = 10000"));
    // A release that waits goes before everything else (no begin waits inside a transaction).
    const bool releases = !pg_release_.empty();
    if (releases) {
        queued = queued && send_statement(pg_, pg_release_.c_str());
        pg_release_.clear();
    }
    if (release_first) queued = queued && send_statement(pg_, "RELEASE SAVEPOINT nomina_guard");
    for (std::size_t j = 0; j < ahead.size(); ++j) {
        if (j == 0 && ahead_in_guard) {
            queued = queued && send_held_run(pg_, ahead[j]) &&
                     send_statement(pg_, "RELEASE SAVEPOINT nomina_guard");
        } else {
            queued = queued && send_statement(pg_, "SAVEPOINT nomina_ahead") &&
                     send_held_run(pg_, ahead[j]) &&
                     send_statement(pg_, "RELEASE SAVEPOINT nomina_ahead");
        }
    }
    for (const std::string& name : waiting)
        queued = queued && send_statement(pg_, ("SAVEPOINT " + name).c_str());
    if (queued && (!inside || reuse || send_statement(pg_, "SAVEPOINT nomina_guard")) && send() &&
        inside && ((writes && !keeps_guard) || ends_guard))
        send_statement(pg_, "RELEASE SAVEPOINT nomina_guard");
    ++round_trips_;
    if (PQpipelineSync(pg_) == 1) read_pipeline(pg_, got);
    PQexitPipelineMode(pg_);
    const std::size_t began = begins ? 2 : 0;
    for (std::size_t k = 0; k < began; ++k) {
        if (k < got.size() && succeeded(got[k])) continue;
        // The begin failed as begin() fails: reported so, and the commands run again
        // outside a transaction, as they would after it.
        pg_note_failure(k < got.size() ? got[k] : nullptr);
        for (std::size_t j = 0; j < got.size(); ++j) PQclear(got[j]);
        pending_savepoints_.swap(waiting);
        pg_begin_failure();
        guarded(send, results, commands, writes, ends_guard, replayable);
        return;
    }
    for (std::size_t k = 0; k < began; ++k) PQclear(got[k]);
    got.drop_front(began);
    if (!ahead.empty()) {
        // The guard's release, then a savepoint, the run and its release for each run held;
        // the first one in the open guard: the run and the guard's release.
        const std::size_t before = (releases ? 1 : 0) + (release_first ? 1 : 0);
        const std::size_t skew = ahead_in_guard ? 1 : 0;
        const auto start = [&](std::size_t j) { return before + 3 * j - (j > 0 ? skew : 0); };
        const std::size_t answers = before + 3 * ahead.size() - skew;
        std::size_t failed = ahead.size();
        bool undo = false;  // the run failed inside its savepoint
        for (std::size_t k = 0; failed == ahead.size() && k < before; ++k) {
            if (k < got.size() && succeeded(got[k])) continue;
            pg_note_failure(k < got.size() ? got[k] : nullptr);
            failed = 0;
        }
        for (std::size_t j = 0; failed == ahead.size() && j < ahead.size(); ++j) {
            const std::size_t k = start(j);
            for (std::size_t i = k; i < start(j + 1); ++i) {
                if (i < got.size() && succeeded(got[i])) continue;
                const bool skipped =
                    i < got.size() && PQresultStatus(got[i]) == PGRES_PIPELINE_ABORTED;
                pg_note_failure(i < got.size() && !skipped ? got[i] : nullptr);
                failed = j;
                undo = i > k || (j == 0 && ahead_in_guard);
                break;
            }
        }
        // Which of those that ran changed no row they must have changed.
        std::vector<bool> unchanged(ahead.size(), false);
        for (std::size_t j = 0; j < ahead.size() && j < failed; ++j) {
            const std::size_t at = start(j) + (j == 0 && ahead_in_guard ? 0 : 1);
            if (at < got.size()) unchanged[j] = changed_nothing(ahead[j], got[at]);
        }
        for (std::size_t k = 0; k < got.size(); ++k) {
            if (failed == ahead.size() && k >= answers) break;
            PQclear(got[k]);
        }
        pg_added_known_ = false;
        if (failed < ahead.size()) {
            // Nothing after the failure ran. The failed run is undone alone; the runs before
            // it stand, those after it and the commands go again.
            if (undo && failed == 0 && ahead_in_guard) {
                end_guard(false);
            } else if (undo) {
                const std::string saved = pg_error_;
                const bool saved_constraint = pg_constraint_;
                PQclear(pg_exec_raw(
                    "ROLLBACK TO SAVEPOINT nomina_ahead; RELEASE SAVEPOINT nomina_ahead"));
                pg_error_ = saved;
                pg_constraint_ = saved_constraint;
            }
            if (ahead_in_guard) pg_replay_.clear();  // released, or undone by end_guard
            for (std::size_t j = 0; j < failed; ++j) tell_held(ahead[j], unchanged[j]);
            set_error(pg_constraint_ ? kDuplicateKey : kBadStatement, pg_error_);
            ahead[failed].done(false);
            std::vector<HeldRun>& left = held_runs_of(this)->runs;
            left.insert(left.begin(), std::make_move_iterator(ahead.begin() + failed + 1),
                        std::make_move_iterator(ahead.end()));
            guarded(send, results, commands, writes, ends_guard, replayable);
            return;
        }
        if (ahead_in_guard) pg_replay_.clear();  // the guard released with the first run
        for (std::size_t j = 0; j < ahead.size(); ++j) tell_held(ahead[j], unchanged[j]);
        got.drop_front(answers);
    }
    const std::size_t first = (ahead.empty() ? (releases ? 1 : 0) + (release_first ? 1 : 0) : 0) +
                              waiting.size() + (inside && !reuse ? 1 : 0);
    for (std::size_t k = 0; k < first; ++k) {
        if (k < got.size() && succeeded(got[k])) continue;
        // No savepoint (the transaction had failed already): nothing ran, nothing to undo;
        // the savepoint's failure is the first command's.
        pg_note_failure(k < got.size() ? got[k] : nullptr);
        for (std::size_t j = 0; j < got.size(); ++j) {
            if (j == k) {
                results[0] = got[j];
            } else {
                PQclear(got[j]);
            }
        }
        return;
    }
    for (std::size_t k = 0; k < first; ++k) PQclear(got[k]);
    bool ok = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(commands); ++i) {
        PGresult* r = first + i < got.size() ? got[first + i] : nullptr;
        if (r && PQresultStatus(r) == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
            r = nullptr;
        }
        if (ok && !succeeded(r)) {
            ok = false;
            pg_note_failure(r);
        }
        results[i] = r;
    }
    for (std::size_t k = first + static_cast<std::size_t>(commands); k < got.size(); ++k) {
        PQclear(got[k]);  // the release's answer, or what the server skipped
    }
    if (inside && !ok) end_guard(false);
    if (inside && ok && ((!writes && !ends_guard) || keeps_guard)) {
        pg_guard_open_ = true;
        pg_replay_due_ = keeps_guard;
    } else {
        pg_replay_.clear();  // released with the commands, or undone and released
    }
}

PGresult* Connection::guarded(const std::function<bool()>& send, bool writes, bool replayable) {
    PGresult* r = nullptr;
    guarded(send, &r, 1, writes, false, replayable);
    return r;
}

PGresult* Connection::guarded_script(const char* sql) {
    // What is held goes first, each alone, before the guard is looked at.
    if (holds_runs(this)) send_held_alone(this);
    // A text of several statements cannot share a pipeline: a waiting begin goes alone.
    take_waiting_begin();
    const bool inside = pg_in_transaction();
    if (inside) {
        std::vector<std::string> waiting;
        waiting.swap(pending_savepoints_);
        // A guard left open by reads undoes the text alone when nothing waits to come
        // before it; the text may write, so the guard ends with it.
        const bool reuse = pg_guard_open_ && waiting.empty() && !pg_transaction_failed();
        if (pg_guard_open_ && !reuse) PQclear(pg_exec_raw("RELEASE SAVEPOINT nomina_guard"));
        pg_guard_open_ = false;
        pg_replay_due_ = false;
        if (!reuse) pg_replay_.clear();
        for (const std::string& name : waiting) {
            ++statements_;
            PGresult* savepoint = pg_exec_raw(("SAVEPOINT " + name).c_str());
            if (!succeeded(savepoint)) {
                pg_note_failure(savepoint);
                return savepoint;
            }
            PQclear(savepoint);
        }
        if (!reuse) {
            PGresult* savepoint = pg_exec_raw("SAVEPOINT nomina_guard");
            if (!succeeded(savepoint)) {
                pg_note_failure(savepoint);
                return savepoint;
            }
            PQclear(savepoint);
        }
    }
    PGresult* r = pg_exec_raw(sql);
    const bool ok = succeeded(r);
    if (!ok) pg_note_failure(r);
    if (inside) end_guard(ok);
    return r;
}

bool Connection::exec_postgres(std::string_view sql) {
    run_before_statement(sql);
    std::string text(sql);
    PGresult* r;
    // Transaction control is never guarded: a guard's release would end its savepoints.
    if (starts_with_word(text,
                         {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "START"})) {
        // What is held goes before it, each alone.
        if (holds_runs(this)) send_held_alone(this);
        // Transaction control comes after a begin that waits, alone as begin() sends it (a
        // failed one leaves the text to run outside a transaction, as after begin()).
        take_waiting_begin();
        if (starts_with_word(text, {"ROLLBACK"})) ++undo_serial_;
        // A savepoint taken now comes after those that wait for a write.
        if (starts_with_word(text, {"SAVEPOINT"}) && !take_pending_savepoints()) return false;
        // A guard left open by reads ends before a savepoint of the caller, in the same
        // round trip; the other controls end it themselves (it is the newest savepoint).
        if (pg_guard_open_ && starts_with_word(text, {"SAVEPOINT"}))
            text = "RELEASE SAVEPOINT nomina_guard; " + text;
        pg_close_guard();
        r = pg_exec_raw(text.c_str());
        if (!pg_unclosed_.empty() && !pg_in_transaction()) {
            // Cursors a failed transaction kept from closing; one already gone fails alone.
            for (const std::string& close : pg_unclosed_) PQclear(pg_exec_raw(close.c_str()));
            pg_unclosed_.clear();
        }
        if (r && PQresultStatus(r) == PGRES_COMMAND_OK && starts_with_word(text, {"COMMIT"}) &&
            std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0) {
            // A transaction that had failed is rolled back by its COMMIT: no success.
            ++undo_serial_;
            PQclear(r);
            pg_error_ = "the transaction failed and was rolled back";
            pg_constraint_ = false;
            set_error(kBadStatement, pg_error_);
            return false;
        }
    } else {
        // A table or column renamed or dropped is looked up again.
        if (starts_with_word(text, {"ALTER", "DROP"})) pg_relations_.clear();
        pg_added_known_ = false;
        if ((pg_begin_waiting_ || pg_in_transaction()) &&
            only_blanks(text.c_str() + first_statement_end(text))) {
            r = guarded([&] { return send_statement(pg_, text.c_str()); });
        } else {
            // Several statements in one text go as one simple query (a pipeline takes one
            // statement a command), and so does everything outside a transaction.
            r = guarded_script(text.c_str());
        }
    }
    const char* tuples = r ? PQcmdTuples(r) : "";
    pg_changes_ = tuples && *tuples ? std::atoll(tuples) : 0;
    pg_written_ += rows_written_by(r);
    if (!pg_ok(r)) {
        set_error(pg_constraint_ ? kDuplicateKey : kBadStatement, pg_error_);
        return false;
    }
    clear_error();
    return true;
}

long long Connection::pg_last_insert_id() const {
    if (pg_added_known_) return pg_added_id_;
    auto* self = const_cast<Connection*>(this);
    run_before_statement();
    // The sequence's last number of this session: the row of a statement sent as text (a
    // trigger's row would take it too). No row added on this connection yet is no failure:
    // 0, as on SQLite.
    PGresult* r = self->guarded([&] { return send_statement(pg_, "SELECT lastval()"); }, false);
    long long id = 0;
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        id = std::atoll(PQgetvalue(r, 0, 0));
    PQclear(r);
    return id;
}

bool Connection::pg_table_exists(const std::string& name) {
    run_before_statement();
    const char* values[] = {name.c_str()};
    PGresult* r = guarded(
        [&] {
            return PQsendQueryParams(pg_, "SELECT to_regclass(lower($1)) IS NOT NULL", 1, nullptr,
                                     values, nullptr, nullptr, 0) == 1;
        },
        false);
    bool found = r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
                 PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    return found;
}

void Connection::know_server_column(unsigned table, std::string_view table_name, int column,
                                    std::string_view column_name) {
    if (!pg_) return;
    PgRelation& rel = pg_relations_[table];
    if (rel.name.empty()) rel.name = table_name;
    rel.columns.emplace(column, column_name);
}

const char* Connection::pg_origin_name(unsigned table, int column) {
    auto it = pg_relations_.find(table);
    if (it == pg_relations_.end() || (column > 0 && !it->second.columns.count(column))) {
        // The table's name and every column it has now (a column added since is read on
        // its first sight); the names already given stay where they are.
        const std::string oid = std::to_string(table);
        const char* values[] = {oid.c_str()};
        PGresult* r = guarded(
            [&] {
                return PQsendQueryParams(
                           pg_,
                           "SELECT c.relname, a.attnum, a.attname FROM pg_class c JOIN "
                           "pg_attribute a ON a.attrelid = c.oid WHERE c.oid = $1::oid "
                           "AND a.attnum > 0 AND NOT a.attisdropped",
                           1, nullptr, values, nullptr, nullptr, 0) == 1;
            },
            false);
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) == 0) {
            PQclear(r);
            return nullptr;
        }
        PgRelation& rel = pg_relations_[table];
        if (rel.name.empty()) rel.name = PQgetvalue(r, 0, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            rel.columns.emplace(std::atoi(PQgetvalue(r, i, 1)), PQgetvalue(r, i, 2));
        PQclear(r);
        it = pg_relations_.find(table);
    }
    if (column <= 0) return it->second.name.c_str();
    auto c = it->second.columns.find(column);
    return c == it->second.columns.end() ? nullptr : c->second.c_str();
}

namespace {

constexpr Oid kTextType = 25;
// The first number the server gives a type made in a database (below it: built in).
constexpr Oid kFirstMadeType = 16384;

// An INSERT whose values are the parameters alone ("VALUES ($1,$2,...)", or several rows
// of them "($1,$2),($3,$4)", then at most a RETURNING): each parameter only assigns its
// column.
bool inserts_parameters_only(const std::string& text) {
    if (!starts_with_word(text, {"INSERT"})) return false;
    std::string upper_text(text);
    for (char& ch : upper_text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::size_t values = upper_text.find(" VALUES (");
    if (values == std::string::npos) return false;
    std::size_t i = values + 9;
    for (;;) {
        for (; i < text.size() && text[i] != ')'; ++i) {
            const char ch = text[i];
            if (ch != '$' && ch != ',' && ch != ' ' &&
                !std::isdigit(static_cast<unsigned char>(ch)))
                return false;
        }
        if (i + 2 < text.size() && text[i + 1] == ',' && text[i + 2] == '(') {
            i += 3;  // the next row's values
            continue;
        }
        break;
    }
    if (i >= text.size()) return false;
    std::size_t rest = i + 1;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    return rest == text.size() || text[rest] == ';' ||
           upper_text.compare(rest, 10, "RETURNING ") == 0;
}

// The types made in the database (the text type of the schema's columns) that take a text
// as it is on assignment, read once for each opening of a connection.
struct TextLikeTypes {
    unsigned long long serial = 0;
    std::vector<Oid> oids;
};
thread_local TextLikeTypes t_text_like;

const char* const kTextLikeTypes =
    "SELECT casttarget FROM pg_cast WHERE castsource = 25 AND castmethod = 'b' AND "
    "castcontext IN ('a', 'i') AND casttarget >= 16384";

}  // namespace

bool Connection::prepare_postgres(const std::string& sql, Statement& st, bool* empty) {
    if (only_blanks(sql.c_str())) {
        if (empty) *empty = true;
        return false;
    }
    st.conn_ = this;
    st.sql_ = sql;
    st.name_ = "nomina_s" + std::to_string(++pg_next_name_);
    st.may_add_rows_ = !starts_with_word(sql, {"SELECT", "UPDATE", "DELETE"});
    st.writes_ = !reads_only(sql);
    const std::string text = postgres_parameters(sql.substr(0, first_statement_end(sql)));
    // A plain read may be streamed through a cursor declared on its text.
    st.text_ = st.writes_ ? std::string() : text;
    // An insert of parameters alone may take its texts as texts (see below): the types that
    // allow it are read with its first preparation on this opening.
    const bool retype = st.writes_ && inserts_parameters_only(text);
    const bool ask_types = retype && t_text_like.serial != serial_;
    // Prepared and described in one round trip.
    PGresult* r[3];
    guarded(
        [&] {
            return PQsendPrepare(pg_, st.name_.c_str(), text.c_str(), 0, nullptr) == 1 &&
                   PQsendDescribePrepared(pg_, st.name_.c_str()) == 1 &&
                   (!ask_types || send_statement(pg_, kTextLikeTypes));
        },
        r, ask_types ? 3 : 2, false);
    if (ask_types) {
        if (r[2] && PQresultStatus(r[2]) == PGRES_TUPLES_OK) {
            t_text_like.serial = serial_;
            t_text_like.oids.clear();
            for (int i = 0; i < PQntuples(r[2]); ++i)
                t_text_like.oids.push_back(
                    static_cast<Oid>(std::strtoul(PQgetvalue(r[2], i, 0), nullptr, 10)));
        }
        PQclear(r[2]);
    }
    PGresult* d = r[1];
    if (!pg_ok(r[0])) {
        PQclear(d);
        st.name_.clear();
        set_error(pg_constraint_ ? kDuplicateKey : kBadStatement, pg_error_);
        return false;
    }
    if (!d || PQresultStatus(d) != PGRES_COMMAND_OK) {
        pg_ok(d);
        set_error(kBadStatement, pg_error_);
        return false;
    }
    const int params = PQnparams(d);
    if (retype && t_text_like.serial == serial_) {
        // The server reads a parameter of a type made in the database (the schema's text
        // type) through that type's input function, looked up again for every value it
        // binds; a parameter declared a text is read by the built-in one, and its column
        // takes it as it is. Prepared again so, in one more round trip, the first preparation
        // dropped with it; should the server refuse it, the statement stays as first prepared.
        std::vector<Oid> types(static_cast<std::size_t>(params));
        bool any = false;
        for (int i = 0; i < params; ++i) {
            Oid type = PQparamtype(d, i);
            if (type >= kFirstMadeType &&
                std::find(t_text_like.oids.begin(), t_text_like.oids.end(), type) !=
                    t_text_like.oids.end()) {
                type = kTextType;
                any = true;
            }
            types[static_cast<std::size_t>(i)] = type;
        }
        if (any) {
            const std::string name = "nomina_s" + std::to_string(++pg_next_name_);
            const std::string drop = "DEALLOCATE " + st.name_;
            const std::string saved = pg_error_;
            const bool saved_constraint = pg_constraint_;
            PGresult* typed[2];
            guarded(
                [&] {
                    return PQsendPrepare(pg_, name.c_str(), text.c_str(), params, types.data()) ==
                               1 &&
                           send_statement(pg_, drop.c_str());
                },
                typed, 2, false);
            if (succeeded(typed[0])) st.name_ = name;
            PQclear(typed[0]);
            PQclear(typed[1]);
            pg_error_ = saved;
            pg_constraint_ = saved_constraint;
        }
    }
    st.values_.assign(static_cast<std::size_t>(params), std::string());
    st.null_.assign(static_cast<std::size_t>(params), 1);
    st.utf8_.assign(static_cast<std::size_t>(params), 1);  // every text empty
    st.names_.clear();
    st.origin_tables_.clear();
    st.origin_columns_.clear();
    for (int i = 0; i < PQnfields(d); ++i) {
        st.names_.emplace_back(PQfname(d, i));
        st.origin_tables_.push_back(PQftable(d, i));
        st.origin_columns_.push_back(PQftablecol(d, i));
    }
    PQclear(d);
    return true;
}

// ---- Statement ----------------------------------------------------------------------------

namespace {

// The rows a streamed read holds at a time.
constexpr int kChunkRows = 1000;

// Type numbers of the server's built-in types the cells are read by.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

bool whole_text(const char* t) {
    if (*t == '-') ++t;
    if (!*t) return false;
    for (; *t; ++t) {
        if (!std::isdigit(static_cast<unsigned char>(*t))) return false;
    }
    return true;
}

}  // namespace

Statement::~Statement() {
    finalize();
}

void Statement::finalize() {
    close_cursor();
    if (st_) {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }
    if (result_) PQclear(result_);
    result_ = nullptr;
    if (!name_.empty() && conn_ && conn_->pg_ && !conn_->in_transaction()) {
        PQclear(conn_->pg_exec_raw(("DEALLOCATE " + name_).c_str()));
    }
    name_.clear();
    conn_ = nullptr;
    replay_text_ = nullptr;
    bound_.reset();
    bound_count_ = -1;
    fresh_ = true;
}

// Inlined into each bind: it runs for every value of every write.
[[gnu::always_inline]] inline Statement::Bound* Statement::bound_slot(int index) {
    if (bound_count_ < 0) [[unlikely]] {
        bound_count_ = sqlite3_bind_parameter_count(st_);
        // Made once and never moved: the engine reads the bound texts where they lie.
        if (bound_count_ > 0) bound_ = std::make_unique<Bound[]>(bound_count_);
    }
    return index >= 1 && index <= bound_count_ ? &bound_[index - 1] : nullptr;
}

void Statement::null_unbound() {
    fresh_ = false;
    for (int i = 0; i < bound_count_; ++i) {
        Bound& b = bound_[i];
        if (b.set || b.kind == Bound::Null) continue;
        b.kind = sqlite3_bind_null(st_, i + 1) == SQLITE_OK ? Bound::Null : Bound::Unknown;
    }
}

void Statement::reset() {
    stream_ = false;  // each read asks for it again
    if (st_) {
        // The values stay bound (see Bound); the next run binds what it binds over them.
        sqlite3_reset(st_);
        for (int i = 0; i < bound_count_; ++i) bound_[i].set = false;
        fresh_ = true;
        return;
    }
    close_cursor();
    if (result_) PQclear(result_);
    result_ = nullptr;
    ran_ = false;
    row_ = -1;
    std::fill(null_.begin(), null_.end(), 1);
}

void Statement::bind_null_now(int index) {
    if (st_) {
        Bound* b = bound_slot(index);
        if (!b) {
            sqlite3_bind_null(st_, index);
            return;
        }
        b->set = true;
        if (b->kind == Bound::Null) return;
        b->kind = sqlite3_bind_null(st_, index) == SQLITE_OK ? Bound::Null : Bound::Unknown;
        return;
    }
    auto i = static_cast<std::size_t>(index - 1);
    if (i < null_.size()) null_[i] = 1;
}

void Statement::bind_int_now(int index, long long v) {
    if (st_) {
        Bound* b = bound_slot(index);
        if (!b) {
            sqlite3_bind_int64(st_, index, v);
            return;
        }
        b->set = true;
        if (b->kind == Bound::Int && b->i == v) return;
        b->kind = sqlite3_bind_int64(st_, index, v) == SQLITE_OK ? Bound::Int : Bound::Unknown;
        b->i = v;
        return;
    }
    auto i = static_cast<std::size_t>(index - 1);
    if (i >= values_.size()) return;
    values_[i] = std::to_string(v);
    null_[i] = 0;
    utf8_[i] = 1;  // digits
}

void Statement::bind_double_now(int index, double v) {
    if (st_) {
        Bound* b = bound_slot(index);
        if (!b) {
            sqlite3_bind_double(st_, index, v);
            return;
        }
        b->set = true;
        long long bits = 0;  // the same bits: -0 and 0 differ, a NaN is its own
        std::memcpy(&bits, &v, sizeof bits);
        if (b->kind == Bound::Real && b->i == bits) return;
        b->kind = sqlite3_bind_double(st_, index, v) == SQLITE_OK ? Bound::Real : Bound::Unknown;
        b->i = bits;
        return;
    }
    auto i = static_cast<std::size_t>(index - 1);
    if (i >= values_.size()) return;
    // The shortest text of the same double (a server reads either back as it; this one
    // costs a tenth of a formatted print).
    char buf[64];
    values_[i].assign(buf, exact_number_text(v, buf, sizeof buf));
    null_[i] = 0;
    utf8_[i] = 1;  // digits and signs
}

void Statement::bind_text_now(int index, std::string_view v, bool stable) {
    if (st_) {
        Bound* b = bound_slot(index);
        // A view of no text at all binds NULL, as the engine reads a null pointer.
        if (!b || !v.data()) {
            const int rc = sqlite3_bind_text(st_, index, v.data(), static_cast<int>(v.size()),
                                             stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
            if (b) {
                b->set = true;
                b->kind = rc == SQLITE_OK && !v.data() ? Bound::Null : Bound::Unknown;
            }
            return;
        }
        b->set = true;
        if (b->kind == Bound::Text && std::string_view(b->text) == v) return;
        b->text.assign(v.data(), v.size());
        b->utf8 = false;
        b->kind = sqlite3_bind_text(st_, index, b->text.data(), static_cast<int>(v.size()),
                                    SQLITE_STATIC) == SQLITE_OK
                      ? Bound::Text
                      : Bound::Unknown;
        return;
    }
    auto i = static_cast<std::size_t>(index - 1);
    if (i >= values_.size()) return;
    if (values_[i] != v) {
        values_[i].assign(v.data(), v.size());
        utf8_[i] = 0;
    }
    null_[i] = 0;
}

bool Statement::bind_utf8_text_now(int index, std::string_view v) {
    if (st_) {
        Bound* b = bound_slot(index);
        if (!b || !v.data()) {
            // No record to keep it in (or no text at all): read and bound as it comes.
            if (!is_utf8(v)) return false;
            bind_text_now(index, v, false);
            return true;
        }
        const bool same = b->kind == Bound::Text && std::string_view(b->text) == v;
        if (!(same && b->utf8) && !is_utf8(v)) return false;
        b->set = true;
        b->utf8 = true;
        if (same) return true;
        b->text.assign(v.data(), v.size());
        b->kind = sqlite3_bind_text(st_, index, b->text.data(), static_cast<int>(v.size()),
                                    SQLITE_STATIC) == SQLITE_OK
                      ? Bound::Text
                      : Bound::Unknown;
        return true;
    }
    auto i = static_cast<std::size_t>(index - 1);
    if (i >= values_.size()) return is_utf8(v);
    if (values_[i] != v) {
        if (!is_utf8(v)) return false;
        values_[i].assign(v.data(), v.size());
    } else if (!utf8_[i]) {
        if (!is_utf8(v)) return false;
    }
    utf8_[i] = 1;
    null_[i] = 0;
    return true;
}

void Statement::replayable_add(const std::string* all_columns, int identity, bool identity_given) {
    replay_text_ = all_columns;
    replay_identity_ = identity;
    replay_identity_given_ = identity_given;
}

int Statement::step() {
    // What replayable_add() said holds for this run only.
    const std::string* replay = replay_text_;
    replay_text_ = nullptr;
    if (st_) {
        if (fresh_) null_unbound();
        // The first step of a statement that writes takes a waiting begin's lock first.
        if (conn_ && conn_->write_pending() && !sqlite3_stmt_busy(st_) &&
            !sqlite3_stmt_readonly(st_) && !conn_->begin_if_pending()) {
            return SQLITE_BUSY;
        }
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && is_sqlite_storage_error(rc))
            note_storage_failure(sqlite3_errmsg(sqlite3_db_handle(st_)));
        return rc;
    }
    if (!conn_ || !conn_->pg_) return kStepError;
    if (!ran_) {
        run_before_statement(sql_);
        ran_ = true;
        row_ = -1;
        Connection& c = *conn_;
        if (t_hold_asked && !t_hold_taken && writes_ && !stream_ && !replay &&
            !c.pg_begin_waiting_ && c.pg_in_transaction() && !c.pg_transaction_failed()) {
            // Held ahead of the connection's next command (see hold_next_run), its values
            // kept: answered now as a run that gave no rows.
            HeldRuns* h = held_runs_of(&c);
            if (!h) h = &t_held.emplace_back();
            h->connection = &c;
            if (!h->alone) {
                h->alone = [&c](HeldRun& run) {
                    PGresult* r = c.guarded([&] { return send_held_run(c.pg_, run); });
                    const bool ok = succeeded(r);
                    const bool unchanged = ok && changed_nothing(run, r);
                    PQclear(r);
                    c.pg_added_known_ = false;
                    if (!ok)
                        set_error(c.pg_constraint_ ? kDuplicateKey : kBadStatement, c.pg_error_);
                    if (unchanged) set_error(kRecordNotFound);
                    return ok && !unchanged;
                };
            }
            h->runs.push_back({name_, values_, null_, std::move(t_hold), t_hold_must_change});
            t_hold = nullptr;
            t_hold_taken = true;
            c.pg_changes_ = 0;
            return kStepDone;
        }
        // The values' addresses on the stack; only a statement of many parameters takes
        // them from the heap.
        const std::size_t count = values_.size();
        const char* on_stack[64];
        std::vector<const char*> on_heap;
        const char** params = on_stack;
        if (count > std::size(on_stack)) {
            on_heap.resize(count);
            params = on_heap.data();
        }
        for (std::size_t i = 0; i < count; ++i) params[i] = null_[i] ? nullptr : values_[i].c_str();
        if (stream_ && !text_.empty()) {
            // Declared and its first chunk fetched in one round trip. The cursor's guard
            // ends with it: a later command's failure cannot undo the cursor.
            cursor_ = "nomina_c" + std::to_string(++conn_->pg_next_name_);
            const std::string declare =
                "DECLARE " + cursor_ + " NO SCROLL CURSOR WITH HOLD FOR " + text_;
            const std::string fetch =
                "FETCH FORWARD " + std::to_string(kChunkRows) + " FROM " + cursor_;
            PGresult* r[2];
            conn_->guarded(
                [&] {
                    return PQsendQueryParams(conn_->pg_, declare.c_str(), static_cast<int>(count),
                                             nullptr, params, nullptr, nullptr, 0) == 1 &&
                           send_statement(conn_->pg_, fetch.c_str());
                },
                r, 2, false, true);
            const bool declared = succeeded(r[0]);
            PQclear(r[0]);
            result_ = r[1];
            if (!declared || !succeeded(result_)) {
                // Nothing of the cursor is left: its declaration was undone with the failure.
                cursor_.clear();
                PQclear(result_);
                result_ = nullptr;
                return conn_->pg_constraint_ ? kStepConstraint : kStepError;
            }
            chunk_full_ = PQntuples(result_) == kChunkRows;
            if (!chunk_full_) close_cursor();
            if (!result_) return kStepDone;
            ++row_;
            return row_ < PQntuples(result_) ? kStepRow : kStepDone;
        }
        result_ = conn_->guarded(
            [&] {
                return PQsendQueryPrepared(conn_->pg_, name_.c_str(), static_cast<int>(count),
                                           params, nullptr, nullptr, 0) == 1;
            },
            writes_, replay != nullptr);
        ExecStatusType s = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
            PQclear(result_);
            result_ = nullptr;
            return conn_->pg_constraint_ ? kStepConstraint : kStepError;
        }
        if (conn_->pg_replay_due_) keep_for_replay(*replay, s);
        const char* tuples = PQcmdTuples(result_);
        conn_->pg_changes_ = tuples && *tuples ? std::atoll(tuples) : 0;
        conn_->pg_written_ += rows_written_by(result_);
        if (may_add_rows_) conn_->pg_added_known_ = false;
    }
    if (!result_) return kStepDone;
    ++row_;
    while (row_ >= PQntuples(result_) && chunk_full_) {
        if (!fetch_chunk()) return kStepError;
    }
    return row_ < PQntuples(result_) ? kStepRow : kStepDone;
}

void Statement::keep_for_replay(const std::string& all_columns, int status) {
    Connection& c = *conn_;
    c.pg_replay_due_ = false;
    const std::size_t count = values_.size();
    // The number the server gave the row, where the text of every column has it.
    const bool numbered = !replay_identity_given_ && replay_identity_ >= 0;
    const auto at = static_cast<std::size_t>(numbered ? replay_identity_ : 0);
    if (numbered && (status != PGRES_TUPLES_OK || PQntuples(result_) != 1 ||
                     PQnfields(result_) < 1 || PQgetisnull(result_, 0, 0) || at > count)) {
        // Not known: the guard ends here, with the row kept.
        PQclear(c.pg_exec_raw("RELEASE SAVEPOINT nomina_guard"));
        c.pg_close_guard();
        return;
    }
    // The rows kept share their text more often than not: it is kept with the first row of
    // it, and an empty text stands for the text of the row before (see replay_after_rollback).
    const std::string* before = nullptr;
    for (auto k = c.pg_replay_.rbegin(); k != c.pg_replay_.rend() && !before; ++k) {
        if (!k->text.empty()) before = &k->text;
    }
    // Compared before the row is added: adding it may move the kept rows.
    const bool same_text = before && *before == all_columns;
    Connection::PgReplay& r = c.pg_replay_.emplace_back();
    if (!same_text) r.text = all_columns;
    r.values.reserve(count + (numbered ? 1 : 0));
    r.null.reserve(count + (numbered ? 1 : 0));
    for (std::size_t i = 0; i <= count; ++i) {
        if (numbered && i == at) {
            r.values.emplace_back(PQgetvalue(result_, 0, 0));
            r.null.push_back(0);
        }
        if (i == count) break;
        if (null_[i]) {
            r.values.emplace_back();
        } else {
            r.values.push_back(values_[i]);
        }
        r.null.push_back(null_[i]);
    }
}

bool Statement::fetch_chunk() {
    run_before_statement();
    const std::string fetch = "FETCH FORWARD " + std::to_string(kChunkRows) + " FROM " + cursor_;
    PQclear(result_);
    result_ = conn_->guarded([&] { return send_statement(conn_->pg_, fetch.c_str()); }, false);
    row_ = 0;
    if (!succeeded(result_)) {
        PQclear(result_);
        result_ = nullptr;
        chunk_full_ = false;
        cursor_.clear();  // gone, or the connection with it
        return false;
    }
    chunk_full_ = PQntuples(result_) == kChunkRows;
    if (!chunk_full_) close_cursor();
    return true;
}

void Statement::close_cursor() {
    chunk_full_ = false;
    if (cursor_.empty()) return;
    std::string sql = "CLOSE " + cursor_;
    cursor_.clear();
    if (!conn_ || !conn_->pg_) return;  // the session's end closed it
    Connection& c = *conn_;
    if (c.pg_transaction_failed()) {
        // Only the transaction's end runs now: closed after it (a cursor of this
        // transaction is gone with its rollback, one of before it is not).
        c.pg_unclosed_.push_back(std::move(sql));
        return;
    }
    // The failure of the read that is being ended stays the one recorded.
    const std::string saved = c.pg_error_;
    const bool saved_constraint = c.pg_constraint_;
    if (c.pg_in_transaction()) {
        PQclear(c.guarded([&] { return send_statement(c.pg_, sql.c_str()); }, false));
    } else {
        PQclear(c.pg_exec_raw(sql.c_str()));
    }
    c.pg_error_ = saved;
    c.pg_constraint_ = saved_constraint;
}

int Statement::column_count() const {
    if (st_) return sqlite3_column_count(st_);
    if (result_) return PQnfields(result_);
    return static_cast<int>(names_.size());
}

int Statement::column_type(int col) const {
    if (st_) return sqlite3_column_type(st_, col);
    if (!result_ || row_ < 0 || PQgetisnull(result_, row_, col)) return kCellNull;
    switch (PQftype(result_, col)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return kCellInteger;
        case kFloat4:
        case kFloat8:
            return kCellReal;
        case kNumeric:
            return whole_text(PQgetvalue(result_, row_, col)) ? kCellInteger : kCellReal;
        default:
            return kCellText;
    }
}

long long Statement::column_int(int col) const {
    if (st_) return sqlite3_column_int64(st_, col);
    if (!result_ || row_ < 0) return 0;
    const char* v = PQgetvalue(result_, row_, col);
    if (PQftype(result_, col) == kBool) return v[0] == 't' ? 1 : 0;
    return std::atoll(v);
}

double Statement::column_double(int col) const {
    if (st_) return sqlite3_column_double(st_, col);
    if (!result_ || row_ < 0) return 0;
    return std::strtod(PQgetvalue(result_, row_, col), nullptr);
}

std::string_view Statement::column_text(int col) const {
    if (st_) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return {t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, col))};
    }
    if (!result_ || row_ < 0) return {};
    return {PQgetvalue(result_, row_, col),
            static_cast<std::size_t>(PQgetlength(result_, row_, col))};
}

const char* Statement::column_name(int col) const {
    if (st_) return sqlite3_column_name(st_, col);
    if (result_) return PQfname(result_, col);
    return col >= 0 && static_cast<std::size_t>(col) < names_.size()
               ? names_[static_cast<std::size_t>(col)].c_str()
               : nullptr;
}

const char* Statement::column_table(int col) const {
    if (st_) return sqlite3_column_table_name(st_, col);
    const auto i = static_cast<std::size_t>(col);
    if (!conn_ || !conn_->pg_ || col < 0 || i >= origin_tables_.size() || !origin_tables_[i])
        return nullptr;
    return conn_->pg_origin_name(origin_tables_[i], 0);
}

const char* Statement::column_origin(int col) const {
    if (st_) return sqlite3_column_origin_name(st_, col);
    const auto i = static_cast<std::size_t>(col);
    if (!conn_ || !conn_->pg_ || col < 0 || i >= origin_tables_.size() || !origin_tables_[i] ||
        origin_columns_[i] <= 0)
        return nullptr;
    return conn_->pg_origin_name(origin_tables_[i], origin_columns_[i]);
}

}  // namespace rt
