// The SQL driver on SQLite: one connection to one database file. The statements the
// libraries write are SQL Server's; the functions of it that SQLite lacks are registered
// on every connection with SQL Server's meaning, text compares as SQL Server's default
// collation does (case-insensitive, accent-sensitive, trailing blanks ignored), and the
// few constructs that need it are rewritten before they are sent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "runtime/dates.h"
#include "runtime/sqlserver.h"

struct sqlite3;

namespace rt {

// The collation every text column is declared with.
constexpr const char* kTextCollation = "NOMINA";

class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when missing) the database file; ":memory:" for a private database.
    // False on failure, with the thread's error state set.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // Different for every opening of any connection of the process: what was prepared on
    // one opening is never used on another.
    unsigned long long serial() const { return serial_; }

    // Runs statements that return no rows; false on failure with the error state set.
    bool exec(std::string_view sql);
    bool begin();  // an immediate transaction: the write lock is taken at once
    bool commit();
    bool rollback();
    // Id of the last row this connection added (never another connection's).
    long long last_insert_id() const;
    // Rows changed by the last statement of this connection.
    long long changes() const;
    // True when the table exists in the database (remembered once seen).
    bool table_exists(std::string_view name);
    void forget_tables() { known_tables_.clear(); }
    // Counts statements sent, for tests and benchmarks.
    long long statements_sent() const { return statements_; }
    void count_statement() { ++statements_; }

  private:
    sqlite3* db_ = nullptr;
    unsigned long long serial_ = 0;
    std::string path_;
    std::unordered_set<std::string> known_tables_;
    long long statements_ = 0;
};

// The process's database connection (opened by the host), and the one the calling
// thread uses: the process's unless the thread chose another one.
Connection& process_connection();
Connection& thread_connection();
// Makes the calling thread use `c` (null: back to the process's connection).
void use_connection(Connection* c);

// A date written the way the database stores it: "yyyymmdd" (dates), and
// "yyyymmdd hh:mm:ss" (date-times; a date-time at midnight is the date alone), so that
// the system's own date literals in the "@D12" picture compare with stored dates and
// date-times as SQL Server compares them. Every date the driver or the SQL Server
// functions write takes this one form.
// No date gives "".
std::string sql_date_text(Date date);
std::string sql_datetime_text(Date date, Time time);

}  // namespace rt
