#include "runtime/sql.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sqlserver.h"
#include "runtime/text.h"

namespace rt {

namespace {

Connection* g_process_connection = nullptr;
std::atomic<unsigned long long> g_next_serial{1};
thread_local Connection* t_connection = nullptr;

}  // namespace

// ---- Connection -----------------------------------------------------------------------

Connection::~Connection() {
    close();
}

bool Connection::open(const std::string& path) {
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        set_error(kFileNotFound, db ? sqlite3_errmsg(db) : "cannot open database");
        if (db) sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 10000);
    if (!register_sqlserver_functions(db)) {
        set_error(kBadStatement, sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    serial_ = g_next_serial++;
    path_ = path;
    // A file that is not a database shows here, at the first read.
    if (!exec("PRAGMA foreign_keys = OFF") || !exec("SELECT count(*) FROM sqlite_master")) {
        std::string why = driver_message();
        close();
        set_error(kFileNotFound, why);
        return false;
    }
    if (path != ":memory:") exec("PRAGMA journal_mode = WAL");
    if (!keep_collation_current(db_)) {
        close();
        return false;  // the error state says why
    }
    clear_error();
    return true;
}

void Connection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    serial_ = 0;
    path_.clear();
    known_tables_.clear();
}

bool Connection::exec(std::string_view sql) {
    if (!db_) {
        set_error(kFileNotOpen, "no database is open");
        return false;
    }
    ++statements_;
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        set_error((rc & 0xff) == SQLITE_CONSTRAINT ? kDuplicateKey : kBadStatement, msg);
        return false;
    }
    clear_error();
    return true;
}

bool Connection::begin() {
    return exec("BEGIN IMMEDIATE");
}
bool Connection::commit() {
    return exec("COMMIT");
}
bool Connection::rollback() {
    return exec("ROLLBACK");
}

long long Connection::last_insert_id() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

long long Connection::changes() const {
    return db_ ? sqlite3_changes64(db_) : 0;
}

bool Connection::table_exists(std::string_view name) {
    std::string key = upper(name);
    if (known_tables_.count(key)) return true;
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                           "upper(name) = ?1",
                           -1, &st, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (found) known_tables_.insert(key);
    return found;
}

Connection& process_connection() {
    // Lives for the whole process; never destroyed, so that late thread exits find it.
    if (!g_process_connection) g_process_connection = new Connection();
    return *g_process_connection;
}

Connection& thread_connection() {
    return t_connection ? *t_connection : process_connection();
}

void use_connection(Connection* c) {
    t_connection = c;
}

std::string sql_date_text(Date date) {
    if (!date) return {};
    return format_date(date, "@D12");
}

std::string sql_datetime_text(Date date, Time time) {
    if (!date) return {};
    // Midnight is the date alone, so that a date-time compares with a date as SQL Server
    // compares them: '20250228' is the moment '20250228 00:00:00'.
    const std::string t = time > no_time ? format_time(time, "@T4") : "00:00:00";
    const std::string d = format_date(date, "@D12");
    return t == "00:00:00" ? d : d + " " + t;
}

}  // namespace rt
