// The SQL constructs that differ between database engines, each decided in one place
// from GLO.MOTOR, so that a statement is right on the engine in use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Connection;
}

namespace data {

enum class Engine { SqlServer, Informix, Oracle, Sqlite, Postgres };

// The engine named by GLO.MOTOR ("SQLITE", "POSTGRESQL", "INFORMIX", "ORACLE"; anything
// else is SQL Server's dialect).
Engine engine();
// Sets GLO.MOTOR and GLO.DRIVERPEGAR for an engine.
void set_engine(Engine e);
// Sets the engine of the database the connection is open on (SQLite or PostgreSQL).
void set_engine_of(const rt::Connection& c);

// The text concatenation operator of the engine ("+" or "||").
std::string concat_operator();
// The operator is written with both its characters when the list of an expression is
// turned into a concatenation (engines whose operator is "||").
bool concat_needs_both_characters();
// First-row forms: what goes after SELECT ("TOP 1 ", "FIRST 1 "), what goes into the
// WHERE clause ("ROWNUM = 1"), and what goes at the end (" LIMIT 1").
std::string first_rows_select(long n);
std::string first_rows_where(long n);
std::string first_rows_suffix(long n);
// The literal of a blank text: "' '", and "''" on PostgreSQL. Texts are stored clipped, so
// a blank field holds ''. SQL Server (and the collation on SQLite) ignore trailing blanks
// when they compare texts; PostgreSQL counts them, and ' ' there matches no blank field.
std::string blank_text_literal();
// An UPDATE of `table` from a join with `joined` (a table or a parenthesised selection)
// under `alias`: every row of `table` for which `on` holds gets `assignments` ("IBC =
// X.IBC", columns of `table` unqualified). SQL Server's "UPDATE t SET ... FROM t INNER JOIN
// ... ON ..."; "UPDATE t SET ... FROM ... WHERE ..." on SQLite and PostgreSQL.
std::string update_with_join(std::string_view table, std::string_view assignments,
                             std::string_view joined, std::string_view alias, std::string_view on);

}  // namespace data

namespace data {
// A table or column name as a quoted identifier of the engine (a name from outside can
// then never change the statement); with `owner`, the table of that owner on engines that
// have owners ("dbo" on SQL Server).
std::string quoted_identifier(std::string_view name, std::string_view owner = {});
// A text as a literal of every engine, kept as it is (no clipping), every quote doubled.
std::string quoted_text(std::string_view text);
// Whether the engine has a switch for explicit values in an identity column (SQL Server's
// identity insert); where it has none, an identity column takes explicit values as it is.
bool has_identity_insert_switch();
}  // namespace data

namespace data {
// A name the statements may take as the name of another database: letters, digits and "_",
// not beginning with a digit.
bool is_plain_identifier(std::string_view name);
// `table` in the database `database`: "db..TABLE" on SQL Server, "db.TABLE" on SQLite (an
// attached database) and on PostgreSQL (a schema of the server). A blank `database` gives
// the table itself; a `database` that is not a plain identifier gives nothing.
std::optional<std::string> table_in_database(std::string_view database, std::string_view table);
// Makes `database` readable as table_in_database names it on the connection: on SQLite the
// file "<database>.db" beside the open database, attached under that name (once; never
// inside a transaction); on PostgreSQL a schema of that name that exists. False, with the
// error state set, for a name that is not a plain identifier, a missing file or schema.
bool attach_database(rt::Connection& c, std::string_view database);
}  // namespace data
