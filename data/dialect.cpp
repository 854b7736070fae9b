/*
 * Turns the engine named in the process-wide GLO settings into the pieces of SQL that differ
 * between databases. set_engine writes the engine's name and its concatenation operator together,
 * and every builder asks engine() again on each call, so a change of setting shows in the next
 * statement built, not in text already made. The three first_rows functions belong together: a
 * caller puts each result in its own place in the statement, and those that do not apply to the
 * engine are empty. attach_database makes reachable on the connection the database that
 * table_in_database writes as a prefix, and both accept only a plain identifier because the name
 * goes into the SQL unquoted.
 */
#include "data/dialect.h"

#include <sqlite3.h>

#include <filesystem>

#include "data/globals.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace data {

Engine engine() {
    // Asked before statements: the setting read in place, its case folded only if needed.
    const std::string_view m = rt::clip_view(GLO.MOTOR.str());
    if (rt::upper_equals(m, "SQLITE")) return Engine::Sqlite;
    if (rt::upper_equals(m, "POSTGRESQL")) return Engine::Postgres;
    if (rt::upper_equals(m, "INFORMIX")) return Engine::Informix;
    if (rt::upper_equals(m, "ORACLE")) return Engine::Oracle;
    return Engine::SqlServer;
}

// The names written here must stay the ones engine() tests for. "MSSQL" is the exception: engine()
// has no test for it and reaches SqlServer by falling through, as it does for a blank setting.
void set_engine(Engine e) {
    switch (e) {
        case Engine::Sqlite:
            GLO.MOTOR = "SQLITE";
            GLO.DRIVERPEGAR = "||";
            break;
        case Engine::Postgres:
            GLO.MOTOR = "POSTGRESQL";
            GLO.DRIVERPEGAR = "||";
            break;
        case Engine::Informix:
            GLO.MOTOR = "INFORMIX";
            GLO.DRIVERPEGAR = "||";
            break;
        case Engine::Oracle:
            GLO.MOTOR = "ORACLE";
            GLO.DRIVERPEGAR = "||";
            break;
        case Engine::SqlServer:
            GLO.MOTOR = "MSSQL";
            GLO.DRIVERPEGAR = "+";
            break;
    }
}

void set_engine_of(const rt::Connection& c) {
    set_engine(c.postgres() ? Engine::Postgres : Engine::Sqlite);
}

std::string concat_operator() {
    // A value already in GLO.DRIVERPEGAR wins over the engine; the operator is derived only when
    // that setting is blank.
    std::string op = rt::clip(GLO.DRIVERPEGAR.str());
    if (!op.empty()) return op;
    return engine() == Engine::SqlServer ? "+" : "||";
}

bool concat_needs_both_characters() {
    Engine e = engine();
    return e == Engine::Oracle || e == Engine::Sqlite || e == Engine::Postgres;
}

// The trailing space lets the result stand directly before the column list. With n = 1, SQL Server
// gets "TOP 1 " here and nothing from the other two functions, while SQLite gets nothing here and
// " LIMIT 1" at the end.
std::string first_rows_select(long n) {
    switch (engine()) {
        case Engine::SqlServer:
            return "TOP " + std::to_string(n) + " ";
        case Engine::Informix:
            return "FIRST " + std::to_string(n) + " ";
        default:
            return {};
    }
}

std::string first_rows_where(long n) {
    return engine() == Engine::Oracle ? "ROWNUM = " + std::to_string(n) : std::string();
}

std::string first_rows_suffix(long n) {
    const Engine e = engine();
    return e == Engine::Sqlite || e == Engine::Postgres ? " LIMIT " + std::to_string(n)
                                                        : std::string();
}

std::string update_with_join(std::string_view table, std::string_view assignments,
                             std::string_view joined, std::string_view alias, std::string_view on) {
    const std::string t(table), set(assignments), j(joined), a(alias), cond(on);
    const Engine e = engine();
    // On these two engines the updated table must not be repeated after FROM: it would count as a
    // second, independent copy of the table, and the condition would no longer tie the joined rows
    // to the row being updated. The arguments are pasted in as they are, so quoting is up to the
    // caller.
    if (e == Engine::Sqlite || e == Engine::Postgres)
        return "UPDATE " + t + " SET " + set + " FROM " + j + " " + a + " WHERE " + cond;
    return "UPDATE " + t + " SET " + set + " FROM " + t + " INNER JOIN " + j + " " + a + " ON " +
           cond;
}

}  // namespace data

namespace data {

std::string quoted_identifier(std::string_view name, std::string_view owner) {
    const std::string n = rt::clip(name);
    if (engine() == Engine::SqlServer) {
        // Only the closing bracket can end the name early, so it alone is doubled: A]B becomes
        // [A]]B].
        const std::string q = "[" + rt::replace_all(n, "]", "]]") + "]";
        return owner.empty() ? q : "[" + rt::replace_all(rt::clip(owner), "]", "]]") + "]." + q;
    }
    // PostgreSQL keeps unquoted names in lower case: the quoted name must be too.
    const std::string stored = engine() == Engine::Postgres ? rt::lower(n) : n;
    return "\"" + rt::replace_all(stored, "\"", "\"\"") + "\"";
}

std::string quoted_text(std::string_view text) {
    return rt::sql_text_literal(text);
}

bool has_identity_insert_switch() {
    return engine() == Engine::SqlServer;
}

std::string blank_text_literal() {
    return engine() == Engine::Postgres ? "''" : "' '";
}

}  // namespace data

namespace data {

bool is_plain_identifier(std::string_view name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
    for (char ch : name) {
        // The ranges are spelled out so that the locale plays no part: the bytes of an accented
        // letter are refused. NOM_2 passes; 2NOM and A.B do not.
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (!letter && !(ch >= '0' && ch <= '9') && ch != '_') return false;
    }
    return true;
}

std::optional<std::string> table_in_database(std::string_view database, std::string_view table) {
    const std::string db = rt::clip(database), t = rt::clip(table);
    if (db.empty()) return t;
    if (!is_plain_identifier(db)) return std::nullopt;
    // Only the database name was checked; the table name is taken as given. The two dots leave the
    // owner out, so SQL Server uses the default one: HIST and EMP give HIST..EMP there and
    // HIST.EMP elsewhere.
    return db + (engine() == Engine::SqlServer ? ".." : ".") + t;
}

bool attach_database(rt::Connection& c, std::string_view database) {
    const std::string db = rt::clip(database);
    if (!is_plain_identifier(db)) {
        rt::set_error(rt::kInvalidFileName, "not a database name: " + db);
        return false;
    }
    if (!c.is_open()) {
        rt::set_error(rt::kFileNotOpen, "no database is open");
        return false;
    }
    if (c.postgres()) {
        // A schema of the server: it must exist (unquoted names are kept in lower case).
        rt::PreparedStatement* p = nullptr;
        const std::string sql = "SELECT 1 FROM information_schema.schemata WHERE schema_name = " +
                                rt::sql_text_literal(rt::lower(db));
        if ((p = c.acquire(sql)) == nullptr) return false;
        // The result is kept so that the statement can be released before it is judged, whichever
        // way the test goes.
        const int rc = p->st.step();
        c.release(p);
        if (rc != rt::kStepRow) {
            rt::set_error(rt::kFileNotFound, "no schema " + db + " on the server");
            return false;
        }
        // Success also clears the error state, so that an error left by an earlier call is not
        // taken for this one's.
        rt::clear_error();
        return true;
    }
    // SQLite answers null when no database is attached under the name. Attaching the same name
    // twice would fail, so a repeated call ends here.
    if (sqlite3_db_filename(c.handle(), db.c_str()) != nullptr) {
        rt::clear_error();
        return true;  // attached already
    }
    // A database in memory has no file name; the current folder then stands in for the folder of
    // the main file.
    const char* main_file = sqlite3_db_filename(c.handle(), "main");
    std::filesystem::path folder = main_file && *main_file
                                       ? std::filesystem::path(main_file).parent_path()
                                       : std::filesystem::current_path();
    const std::string file = (folder / (db + ".db")).string();
    std::error_code ec;
    // ATTACH would create a missing file as a new empty database, so its existence is tested
    // first. The error_code form keeps a file system failure from throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        rt::set_error(rt::kFileNotFound, "no database file " + file);
        return false;
    }
    return c.exec("ATTACH DATABASE " + rt::sql_text_literal(file) + " AS " + db);
}

}  // namespace data
