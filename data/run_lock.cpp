#include "data/run_lock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/lock_words.h"
#include "runtime/database_writer.h"
#include "runtime/engine_reach.h"
#include "runtime/errors.h"
#include "runtime/hold_point.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"

namespace data {

namespace {

// A bound value: a whole number or a text.
struct Value {
    bool number = false;
    long long n = 0;
    std::string text;
    Value(long long v) : number(true), n(v) {}    // NOLINT(google-explicit-constructor)
    Value(std::string v) : text(std::move(v)) {}  // NOLINT(google-explicit-constructor)
};

// Runs one statement with its values bound as ?1, ?2, ...; each row to `row`. False with
// the engine's message in `why`.
bool run(rt::Connection& c, const std::string& sql, const std::vector<Value>& values,
         std::string& why, const std::function<void(const rt::Statement&)>& row = {}) {
    rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(sql, c.postgres()));
    if (!ps) {
        why = c.error_message();
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (values[i].number)
            ps->st.bind_int(at, values[i].n);
        else
            ps->st.bind_text(at, values[i].text);
    }
    int rc;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        if (row) row(ps->st);
    }
    const bool ok = rc == rt::kStepDone;
    if (!ok) why = c.error_message();
    c.release(ps);
    return ok;
}

std::string now_text() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::string host_name() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return "?";
    return buf;
}

// The advisory lock's first key on a server: the database's schema, so that the holders
// of two company databases on one server never meet.
constexpr const char* kPgKey = "hashtext(current_schema() || '/BLQ')";
// The same for the two sides of a month's self-assessment records.
constexpr const char* kPgMonthKey = "hashtext(current_schema() || '/AMA')";
// On SQLite the sides of the months lie far past every holder's number in the lock file.
constexpr off_t kMonthBytes = static_cast<off_t>(1) << 40;
// How many times a side of the month held by a run that cannot be named (ended meanwhile, its
// registration gone) is counted again, 10 ms apart, before the run is refused unnamed.
constexpr int kMonthLooks = 20;

// On a server, each holder with 1 where its lock is taken and 0 where it is not, the server's
// lock table read once: the holders take turns where it is asked, and a question for each
// holder made every run that came later wait for all of them.
std::string server_holders_alive() {
    return std::string(
               "SELECT B.CNSBLQ, CASE WHEN B.CNSBLQ IN (SELECT L.objid::bigint FROM "
               "pg_locks L WHERE L.locktype = 'advisory' AND L.granted AND L.database = "
               "(SELECT oid FROM pg_database WHERE datname = current_database()) AND "
               "L.objsubid = 2 AND L.classid = ((") +
           kPgKey + ")::bigint & 4294967295)::oid) THEN 1 ELSE 0 END FROM BLQ B";
}

}  // namespace

std::string since_words(const std::string& started) {
    static const std::regex stamp("^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2})");
    std::smatch m;
    if (!std::regex_search(started, m, stamp))
        return started.empty() ? std::string() : "desde " + started;
    return "desde las " + m[4].str() + ":" + m[5].str() + " del " + m[3].str() + "/" + m[2].str() +
           "/" + m[1].str();
}

std::string holder_text(const RunLockHolder& h) {
    return "usuario " + h.user + ", equipo " + h.host + ", " + since_words(h.started) +
           (h.asking ? ", su ventana a la espera de que " + h.user + " responda una pregunta"
                     : std::string());
}

std::string payroll_scope(const std::string& type, const std::string& payroll_class,
                          const std::string& year, const std::string& month,
                          const std::string& period) {
    return type + "/" + payroll_class + " " + year + "-" + month + "-" + period;
}

std::string reading_scope(const std::string& scope) {
    return scope + kReadingSuffix;
}

std::string read_scope(const std::string& scope) {
    const std::string suffix = kReadingSuffix;
    if (scope.size() > suffix.size() &&
        scope.compare(scope.size() - suffix.size(), suffix.size(), suffix) == 0)
        return scope.substr(0, scope.size() - suffix.size());
    return scope;
}

RunLock::~RunLock() {
    release();
}

bool RunLock::lock_own(long id) {
    if (c_->postgres()) {
        bool got = false;
        if (!run(*c_, std::string("SELECT pg_try_advisory_lock(") + kPgKey + ", ?1)", {id}, why_,
                 [&](const rt::Statement& st) { got = st.column_text(0) == "t"; })) {
            return false;
        }
        if (!got) why_ = "el bloqueo " + std::to_string(id) + " ya estaba tomado";
        return got;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(id);
    fl.l_len = 1;
    if (fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        why_ = std::string("no se pudo bloquear el archivo de bloqueos: ") +
               rt::system_error_text(errno);
        return false;
    }
    return true;
}

// True while the process of holder `id` lives (its lock is taken).
bool RunLock::alive(long id) {
    if (c_->postgres()) {
        // Asked of the server's lock table, not by trying the lock: a session that holds it
        // itself (another lock of this process on the same connection) would get it again.
        long held = 1;
        std::string why;
        run(*c_,
            std::string("SELECT COUNT(*) FROM pg_locks L WHERE L.locktype = 'advisory' AND "
                        "L.granted AND L.database = (SELECT oid FROM pg_database WHERE datname = "
                        "current_database()) AND L.objsubid = 2 AND L.classid = ((") +
                kPgKey + ")::bigint & 4294967295)::oid AND L.objid = " + std::to_string(id) +
                "::oid",
            {}, why, [&](const rt::Statement& st) { held = static_cast<long>(st.column_int(0)); });
        return held != 0;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(id);
    fl.l_len = 1;
    // When the lock cannot be asked about, the holder counts as alive: refusing a run is
    // safer than paying twice.
    if (fcntl(fd_, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

void RunLock::unlock_own() {
    if (id_ == 0) return;
    if (fd_ >= 0) rt::forget_thread_run_lock(fd_, id_);
    if (c_->postgres()) {
        rt::forget_thread_server_run_lock(c_->path(), id_);
        std::string why;
        if (c_->is_open() && c_->serial() == serial_)
            run(*c_, std::string("SELECT pg_advisory_unlock(") + kPgKey + ", ?1)", {id_}, why);
    } else if (fd_ >= 0) {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(id_);
        fl.l_len = 1;
        fcntl(fd_, F_OFD_SETLK, &fl);
    }
}

// Holders whose process is gone: their rows go.
bool RunLock::drop_dead_holders() {
    std::vector<long> dead;
    if (c_->postgres()) {
        if (!run(*c_, server_holders_alive(), {}, why_, [&](const rt::Statement& st) {
                if (st.column_int(1) == 0) dead.push_back(static_cast<long>(st.column_int(0)));
            }))
            return false;
        std::sort(dead.begin(), dead.end());
    } else {
        std::vector<long> holders;
        if (!run(*c_, "SELECT CNSBLQ FROM BLQ ORDER BY CNSBLQ", {}, why_,
                 [&](const rt::Statement& st) {
                     holders.push_back(static_cast<long>(st.column_int(0)));
                 }))
            return false;
        for (long h : holders) {
            if (!alive(h)) dead.push_back(h);
        }
    }
    for (long h : dead) {
        if (!run(*c_, "DELETE FROM BLQE WHERE CNSBLQ = ?1", {h}, why_) ||
            !run(*c_, "DELETE FROM BLQ WHERE CNSBLQ = ?1", {h}, why_))
            return false;
    }
    return true;
}

bool RunLock::clean_dead(rt::Connection& c, std::string& why) {
    // Most starts find no holder, or only live ones: then nothing is written, and a command
    // never waits at its start for a run that writes.
    std::vector<long> holders;
    if (!run(c, "SELECT CNSBLQ FROM BLQ ORDER BY CNSBLQ", {}, why, [&](const rt::Statement& st) {
            holders.push_back(static_cast<long>(st.column_int(0)));
        }))
        return false;
    if (holders.empty()) return true;
    RunLock cleaner;
    cleaner.c_ = &c;
    cleaner.serial_ = c.serial();
    if (!c.postgres()) {
        const char* file = c.handle() ? sqlite3_db_filename(c.handle(), "main") : nullptr;
        if (!file || !*file) return true;
        const std::string path = std::string(file) + "-bloqueo";
        cleaner.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (cleaner.fd_ < 0) {
            why = "no se pudo abrir el archivo de bloqueos " + path + ": " +
                  rt::system_error_text(errno);
            return false;
        }
    }
    bool dead = false;
    for (long h : holders) dead = dead || !cleaner.alive(h);
    if (!dead) return true;
    rt::Transaction t(c);
    bool ok = t.active();
    if (ok && c.postgres())
        ok = run(c, std::string("SELECT pg_advisory_xact_lock(") + kPgKey + ", 0)", {}, why);
    ok = ok && cleaner.drop_dead_holders() && t.commit();
    if (!ok && why.empty()) why = cleaner.why_.empty() ? rt::driver_message() : cleaner.why_;
    return ok;
}

RunLock::Outcome RunLock::take(rt::Connection& c, const std::string& process,
                               const std::string& scope, const std::string& user,
                               const std::string& employees) {
    return take_units(c, process, scope, user,
                      "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE " + employees);
}

bool RunLock::covers(const std::string& unit) const {
    return memory_ || units_.count(rt::clip(unit)) != 0;
}

RunLock::Outcome RunLock::take_units(rt::Connection& c, const std::string& process,
                                     const std::string& scope, const std::string& user,
                                     const std::string& units) {
    rt::note_engine_reach(rt::EngineReach::RunLock);
    release();
    c_ = &c;
    serial_ = c.serial();
    holder_ = RunLockHolder{};
    why_.clear();
    auto failed = [&](const std::string& what) {
        if (why_.empty()) why_ = what;
        unlock_own();
        id_ = 0;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return Outcome::Failed;
    };
    if (!c.postgres()) {
        const char* file = c.handle() ? sqlite3_db_filename(c.handle(), "main") : nullptr;
        if (!file || !*file) {
            memory_ = true;
            return Outcome::Taken;
        }
        const std::string path = std::string(file) + "-bloqueo";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0) {
            return failed("no se pudo abrir el archivo de bloqueos " + path + ": " +
                          rt::system_error_text(errno));
        }
    }
    // Every step below inside one write transaction: two runs that start together take
    // turns here, so the second sees the first's employees.
    const bool outer = c.in_transaction();
    rt::Transaction t(c);
    if (!t.active()) {
        // The database held by a run in one transaction: its words say it all.
        const std::string why = rt::driver_message();
        return failed(
            why.rfind(kDatabaseHeld, 0) == 0 ? why : "no se pudo comenzar la transacción: " + why);
    }
    // On a server the holders take turns by a lock of their own (number 0, which no holder
    // has), whatever else the transaction locks. The run's own rows go in before its turn:
    // only what it reads of the others' comes in the turn (the holders then see each other's
    // rows committed: of two that overlap, the later in its turn sees the earlier), and the
    // runs that start together wait on one another for that alone. Its number is the one its
    // insert gives it. On SQLite the transaction holds the database: every step is a turn.
    const bool server = c.postgres();
    auto take_turn = [&] {
        return (!server ||
                run(c, std::string("SELECT pg_advisory_xact_lock(") + kPgKey + ", 0)", {}, why_)) &&
               drop_dead_holders();
    };
    if (!server && !take_turn()) return failed(why_);
    const long pid = static_cast<long>(getpid());
    long id = 0;
    if (!run(c,
             std::string("INSERT INTO BLQ (PROCESO, ALCANCE, USUARIO, EQUIPO, PID, INICIO) VALUES "
                         "(?1, ?2, ?3, ?4, ?5, ?6)") +
                 (server ? " RETURNING CNSBLQ" : ""),
             {process, scope, user, host_name(), static_cast<long long>(pid), now_text()}, why_,
             [&](const rt::Statement& st) { id = static_cast<long>(st.column_int(0)); }))
        return failed(why_);
    if (!server && !run(c, "SELECT MAX(CNSBLQ) FROM BLQ", {}, why_,
                        [&](const rt::Statement& st) { id = static_cast<long>(st.column_int(0)); }))
        return failed(why_);
    if (id == 0) return failed(why_.empty() ? "no se supo el número del bloqueo" : why_);
    if (!lock_own(id)) return failed(why_);
    id_ = id;
    if (!run(c,
             "INSERT INTO BLQE (CNSBLQ, ALCANCE, EMPLEADO) SELECT ?1, ?2, U.UNIDAD FROM (SELECT "
             "DISTINCT D.UNIDAD FROM (" +
                 units + ") D) U",
             {static_cast<long long>(id), scope}, why_))
        return failed(why_);
    // Its own employees, read before its turn: the runs waiting for it wait for less.
    std::set<std::string> own;
    if (!run(c, "SELECT EMPLEADO FROM BLQE WHERE CNSBLQ = ?1", {static_cast<long long>(id)}, why_,
             [&](const rt::Statement& st) { own.insert(rt::clip(st.column_text(0))); }))
        return failed(why_);
    // On a server the overlap below is planned on the holders' statistics, stale in a table
    // every run fills and empties: planned as empty, it walked every row of a holder of every
    // scope (or the dead rows of the last ones) for each employee, seconds at thousands of
    // them, and the holders' rows again for each of a run's 125 employees alone (3.9 ms). The
    // block is hashed and the holders' rows read once (no loop over the block, whatever the
    // statistics): refreshing them in the turn made every run after it wait. Local to the
    // lock's transaction.
    if (server && !run(c, "SET LOCAL enable_nestloop = off", {}, why_)) return failed(why_);
    // The first other live holder of any of these employees in the same scope or, when just
    // one of the two holds every scope, in any. Each statement goes by the key on ALCANCE and
    // EMPLEADO but the one of a holder of every scope, which is short. Imports keep no
    // import out: they take turns by a lock of their own.
    long other = 0, shared = 0;
    const std::string any = rt::sql_text_literal(kAnyScope);
    const std::string others =
        "M.CNSBLQ = ?1 AND B.CNSBLQ <> ?1" +
        (process == kImportProcess
             ? " AND B.CNSBLQ NOT IN (SELECT I.CNSBLQ FROM BLQ I WHERE I.PROCESO = " +
                   rt::sql_text_literal(kImportProcess) + ")"
             : std::string());
    // The scopes that keep this one out: its own, but a reader's the run it reads alone and
    // a writer's its readers too.
    const std::string base = read_scope(scope);
    const std::string against = base != scope
                                    ? "B.ALCANCE = " + rt::sql_text_literal(base)
                                    : "B.ALCANCE IN (" + rt::sql_text_literal(scope) + ", " +
                                          rt::sql_text_literal(reading_scope(scope)) + ")";
    // On SQLite, without statistics, the planner walked the holder's rows first and this run's
    // own block for each (seconds at thousands of employees): CROSS JOIN keeps this run's rows
    // outside and each looked up by the key on ALCANCE and EMPLEADO.
    const std::string join = c.postgres() ? " INNER JOIN " : " CROSS JOIN ";
    const std::string overlap =
        scope == kAnyScope
            ? "SELECT B.CNSBLQ, COUNT(*) FROM BLQE M INNER JOIN BLQE B ON B.EMPLEADO = "
              "M.EMPLEADO AND B.ALCANCE <> " +
                  any + " WHERE " + others + " GROUP BY B.CNSBLQ ORDER BY B.CNSBLQ"
            : "SELECT X.CNSBLQ, COUNT(*) FROM (SELECT B.CNSBLQ FROM BLQE M" + join + "BLQE B ON " +
                  against + " AND B.EMPLEADO = M.EMPLEADO WHERE " + others +
                  " UNION ALL SELECT B.CNSBLQ FROM BLQE M" + join + "BLQE B ON B.ALCANCE = " + any +
                  " AND B.EMPLEADO = M.EMPLEADO WHERE " + others +
                  ") X GROUP BY X.CNSBLQ ORDER BY X.CNSBLQ";
    // On a server what the turn asks is asked once before it too, its answers left: a new
    // connection's first plans of the two questions, its first look at the server's lock
    // table and at the holders' rows, cost then outside the turn, where the runs started
    // together do not wait for them one after another.
    if (server && (!run(c, server_holders_alive(), {}, why_) ||
                   !run(c, overlap, {static_cast<long long>(id)}, why_) || !take_turn()))
        return failed(why_);
    // A holder seen may end before it is named (on a server its rows go without waiting for
    // this turn): looked at again, it is gone, and the next one, if any, is named. No holder
    // comes in meanwhile (they take turns), so the looks end.
    bool named = false;
    while (true) {
        other = shared = 0;
        if (!run(c, overlap, {static_cast<long long>(id)}, why_, [&](const rt::Statement& st) {
                if (other != 0) return;
                other = static_cast<long>(st.column_int(0));
                shared = static_cast<long>(st.column_int(1));
            }))
            return failed(why_);
        if (other == 0) break;
        holder_ = RunLockHolder{};
        if (!run(c,
                 "SELECT PROCESO, USUARIO, EQUIPO, PID, INICIO, ALCANCE FROM BLQ WHERE CNSBLQ = ?1",
                 {static_cast<long long>(other)}, why_, [&](const rt::Statement& st) {
                     named = true;
                     holder_.process = std::string(st.column_text(0));
                     holder_.user = std::string(st.column_text(1));
                     holder_.host = std::string(st.column_text(2));
                     holder_.pid = static_cast<long>(st.column_int(3));
                     holder_.started = std::string(st.column_text(4));
                     holder_.scope = rt::clip(st.column_text(5));
                 }))
            return failed(why_);
        if (named) break;
    }
    // Back as it was for what the transaction holding this one does next; a transaction of
    // its own ends the setting with it.
    if (server && outer && !run(c, "SET LOCAL enable_nestloop = on", {}, why_)) return failed(why_);
    if (other != 0) {
        holder_.shared = shared;
        // Whether its run waits on a question to its person (the run's thread marks it).
        if (fd_ >= 0) {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = rt::run_lock_asking_byte(other);
            fl.l_len = 1;
            holder_.asking = fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
        } else if (c.postgres()) {
            // On a server, the asking lock its question's connection holds.
            long asking = 0;
            std::string why;
            run(c,
                std::string("SELECT COUNT(*) FROM pg_locks L WHERE L.locktype = 'advisory' AND "
                            "L.granted AND L.database = (SELECT oid FROM pg_database WHERE "
                            "datname = current_database()) AND L.objsubid = 2 AND L.classid = "
                            "((") +
                    rt::kServerAskingKey +
                    ")::bigint & 4294967295)::oid AND L.objid = " + std::to_string(other) + "::oid",
                {}, why,
                [&](const rt::Statement& st) { asking = static_cast<long>(st.column_int(0)); });
            holder_.asking = asking != 0;
        }
        t.rollback();
        unlock_own();
        id_ = 0;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return Outcome::Held;
    }
    units_ = std::move(own);
    if (!t.commit()) return failed("no se pudo confirmar el bloqueo: " + rt::driver_message());
    if (fd_ >= 0) rt::note_thread_run_lock(fd_, id_);
    if (c.postgres()) rt::note_thread_server_run_lock(c.path(), id_);
    rt::pass_hold_point("BLOQUEO " + process + " " + scope);
    return Outcome::Taken;
}

void RunLock::release() {
    memory_ = false;
    units_.clear();
    if (id_ != 0 && c_ && c_->is_open() && c_->serial() == serial_) {
        // The rows go first; should that fail (a full disk), the free lock marks them dead.
        rt::Transaction t(*c_);
        std::string why;
        if (t.active() && run(*c_, "DELETE FROM BLQE WHERE CNSBLQ = ?1", {id_}, why) &&
            run(*c_, "DELETE FROM BLQ WHERE CNSBLQ = ?1", {id_}, why)) {
            t.commit();
        }
    }
    unlock_own();
    id_ = 0;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool RunLock::other_holder(const std::string& scope, RunLockHolder& found) {
    if (!c_ || memory_ || id_ == 0) return false;
    std::vector<std::pair<long, RunLockHolder>> rows;
    std::string why;
    run(*c_,
        "SELECT CNSBLQ, PROCESO, USUARIO, EQUIPO, PID, INICIO FROM BLQ WHERE ALCANCE = ?1 AND "
        "CNSBLQ <> ?2 ORDER BY CNSBLQ",
        {scope, static_cast<long long>(id_)}, why, [&](const rt::Statement& st) {
            RunLockHolder h;
            h.process = rt::clip(st.column_text(1));
            h.user = rt::clip(st.column_text(2));
            h.host = rt::clip(st.column_text(3));
            h.pid = static_cast<long>(st.column_int(4));
            h.started = rt::clip(st.column_text(5));
            rows.emplace_back(static_cast<long>(st.column_int(0)), h);
        });
    for (const auto& [id, h] : rows) {
        if (!alive(id)) continue;
        found = h;
        return true;
    }
    return false;
}

MonthRecordsLock::~MonthRecordsLock() {
    release();
}

namespace {

std::string side_scope(MonthRecordsLock::Side side, const std::string& year,
                       const std::string& month) {
    return "AMA " + year + "-" + month +
           (side == MonthRecordsLock::Side::Writer ? " escritura" : " lectura");
}

}  // namespace

// Takes (or frees) this run's share of a side of the month.
bool MonthRecordsLock::side_lock(long key, bool take) {
    rt::Connection& c = *registration_.connection();
    if (c.postgres()) {
        bool got = false;
        const std::string call =
            take ? "pg_try_advisory_lock_shared(" : "pg_advisory_unlock_shared(";
        // The key is a number of this code's own, written as it is.
        if (!run(c, "SELECT " + call + kPgMonthKey + ", " + std::to_string(key) + ")", {}, why_,
                 [&](const rt::Statement& st) { got = st.column_text(0) == "t"; }))
            return false;
        if (take && !got) why_ = "no se pudo tomar el bloqueo del mes";
        return got || !take;
    }
    struct flock fl {};
    fl.l_type = take ? F_RDLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMonthBytes + static_cast<off_t>(key);
    fl.l_len = 1;
    if (fcntl(registration_.lock_file(), F_OFD_SETLK, &fl) != 0) {
        why_ = std::string("no se pudo bloquear el archivo de bloqueos: ") +
               rt::system_error_text(errno);
        return false;
    }
    return true;
}

// How many other runs hold a share of the side `key` (1 for any on SQLite); -1 when it
// cannot be asked, which counts as held.
long MonthRecordsLock::others_on(long key) {
    rt::Connection& c = *registration_.connection();
    if (c.postgres()) {
        long n = -1;
        if (!run(c,
                 std::string("SELECT COUNT(*) FROM pg_locks L WHERE L.locktype = 'advisory' AND "
                             "L.granted AND L.pid <> pg_backend_pid() AND L.database = (SELECT "
                             "oid FROM pg_database WHERE datname = current_database()) AND "
                             "L.objsubid = 2 AND L.classid = ((") +
                     kPgMonthKey +
                     ")::bigint & 4294967295)::oid AND L.objid = " + std::to_string(key) + "::oid",
                 {}, why_,
                 [&](const rt::Statement& st) { n = static_cast<long>(st.column_int(0)); }))
            return -1;
        return n;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMonthBytes + static_cast<off_t>(key);
    fl.l_len = 1;
    if (fcntl(registration_.lock_file(), F_OFD_GETLK, &fl) != 0) {
        why_ = std::string("no se pudo consultar el archivo de bloqueos: ") +
               rt::system_error_text(errno);
        return -1;
    }
    return fl.l_type == F_UNLCK ? 0 : 1;
}

MonthRecordsLock::Outcome MonthRecordsLock::take(rt::Connection& c, Side side,
                                                 const std::string& process,
                                                 const std::string& year, const std::string& month,
                                                 const std::string& user) {
    release();
    side_ = side;
    year_ = year;
    month_ = month;
    holder_ = RunLockHolder{};
    why_.clear();
    // Registered first, and committed, so that whoever meets this run's side finds it.
    if (registration_.take_units(c, process, side_scope(side, year, month), user,
                                 "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE 1 = 0") !=
        Outcome::Taken) {
        why_ = registration_.why();
        return Outcome::Failed;
    }
    static std::atomic<long> runs{0};
    const std::string run_text = "usuario " + user + ", equipo " + host_name() + ", proceso " +
                                 std::to_string(getpid()) + ", iniciada " + now_text() + " #" +
                                 std::to_string(++runs);
    run_ = rt::clip(std::string(rt::first_chars(run_text, 80)));
    if (registration_.private_database()) return Outcome::Taken;
    const long months = std::atol(year.c_str()) * 100 + std::atol(month.c_str());
    own_key_ = months * 2 + (side == Side::Writer ? 1 : 0);
    const long other_key = months * 2 + (side == Side::Writer ? 0 : 1);
    if (!side_lock(own_key_, true)) {
        registration_.release();
        return Outcome::Failed;
    }
    locked_ = true;
    // Both sides take their own first and look at the other's after: two that start together
    // may both be refused, never both let in. A run of the other side may end between being
    // counted and being named: the side is counted again (free now, or held by one named).
    const Side other = side == Side::Writer ? Side::Reader : Side::Writer;
    for (int look = 0;; ++look) {
        const long others = others_on(other_key);
        if (others < 0) {
            release();
            return Outcome::Failed;
        }
        if (others == 0) return Outcome::Taken;
        if (registration_.other_holder(side_scope(other, year, month), holder_) ||
            look == kMonthLooks) {
            release();
            return Outcome::Held;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MonthRecordsLock::release() {
    if (locked_ && registration_.connection() && registration_.connection()->is_open()) {
        std::string kept = why_;
        side_lock(own_key_, false);
        why_ = kept;
    }
    locked_ = false;
    registration_.release();
}

bool MonthRecordsLock::mark_unfinished(std::int32_t calendar, const std::string& employees) {
    rt::Connection* c = registration_.connection();
    if (!c) return false;
    rt::Transaction t(*c);
    if (!t.active()) {
        why_ = "no se pudo comenzar la transacción: " + rt::driver_message();
        return false;
    }
    const std::vector<Value> month{year_, month_, static_cast<long long>(calendar)};
    if (!run(*c,
             "DELETE FROM AMAI WHERE ANO = ?1 AND MES = ?2 AND CNSCAT = ?3 AND EMPLEADO IN "
             "(SELECT EMP.EMPLEADO FROM EMP WHERE " +
                 employees + ")",
             month, why_) ||
        !run(*c,
             "INSERT INTO AMAI (ANO, MES, CNSCAT, EMPLEADO, EJECUCION) SELECT ?1, ?2, ?3, "
             "EMP.EMPLEADO, ?4 FROM EMP WHERE " +
                 employees,
             {year_, month_, static_cast<long long>(calendar), run_}, why_))
        return false;
    if (!t.commit()) {
        why_ = "no se pudo confirmar la marca del mes: " + rt::driver_message();
        return false;
    }
    return true;
}

bool MonthRecordsLock::clear_unfinished() {
    rt::Connection* c = registration_.connection();
    return c && run(*c, "DELETE FROM AMAI WHERE EJECUCION = ?1", {run_}, why_);
}

long MonthRecordsLock::unfinished(std::int32_t calendar) {
    rt::Connection* c = registration_.connection();
    if (!c) return -1;
    long n = -1;
    std::string sql = "SELECT COUNT(*) FROM AMAI WHERE ANO = ?1 AND MES = ?2";
    std::vector<Value> values{year_, month_};
    if (calendar != 0) {
        sql += " AND CNSCAT = ?3";
        values.emplace_back(static_cast<long long>(calendar));
    }
    if (!run(*c, sql, values, why_,
             [&](const rt::Statement& st) { n = static_cast<long>(st.column_int(0)); }))
        return -1;
    return n;
}

}  // namespace data
