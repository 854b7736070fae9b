#include "data/dialect.h"

#include "data/globals.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace data {

Engine engine() {
    std::string m = rt::upper(rt::clip(GLO.MOTOR.str()));
    if (m == "SQLITE") return Engine::Sqlite;
    if (m == "POSTGRESQL") return Engine::Postgres;
    if (m == "INFORMIX") return Engine::Informix;
    if (m == "ORACLE") return Engine::Oracle;
    return Engine::SqlServer;
}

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
    std::string op = rt::clip(GLO.DRIVERPEGAR.str());
    if (!op.empty()) return op;
    return engine() == Engine::SqlServer ? "+" : "||";
}

bool concat_needs_both_characters() {
    Engine e = engine();
    return e == Engine::Oracle || e == Engine::Sqlite || e == Engine::Postgres;
}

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
