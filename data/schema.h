// The tables of the database: every declared table registers itself here, so that the
// schema is made from the declarations and every table can be reached by its name; and the
// upgrade that brings a database made by an older declaration to the one of this build.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sql.h"
#include "runtime/table.h"

namespace data {

using TableAccessor = rt::Table& (*)();

// Called once per table declaration (at load); returns true so it can initialise a static.
bool register_table(TableAccessor accessor);
// This thread's instance of every declared table, in declaration order.
std::vector<rt::Table*> all_tables();
// This thread's table of that name (any case), or null.
rt::Table* table_by_name(std::string_view name);

// ---- Versions and migrations ------------------------------------------------------------
// The database records its schema version in the table NOMINA_SCHEMA, one row per upgrade
// (the version, when, and what was changed); a database without it was made before versions
// were recorded (version 0). The declarations bring most changes by themselves (see
// upgrade_schema); a change they cannot express (a column renamed, a value moved between
// tables) is a migration step: a function registered with the version it brings the
// database to, run once, in version order, on a database whose version is below it, before
// the declarations are applied (so the old columns are still there).
constexpr const char* kSchemaTable = "NOMINA_SCHEMA";

using MigrationStep = bool (*)(rt::Connection& c);
// Registers a step (at load, beside the declaration it belongs to); returns true so it can
// initialise a static. The step runs inside the upgrade's transaction; false (with the
// thread's error state set) undoes the whole upgrade.
bool register_migration(int version, std::string description, MigrationStep step);
// Removes the step registered for the version (tests only).
void unregister_migration(int version);
// The version this build's declarations and steps make: 1, or the highest step's.
int schema_version();
// The version the database records: 0 when it records none, -1 when it cannot be read.
int stored_schema_version(rt::Connection& c);

struct SchemaUpgrade {
    bool ok = false;
    int version_before = 0;  // what the database recorded (0: none)
    int version_after = 0;
    bool created = false;              // the database had none of the tables: all were made
    std::vector<std::string> changes;  // what was changed, one line each
    // Rows that repeat the values of a unique key the database did not have yet: the key
    // with its columns, then one line per row ("  <row>: COLUMN='value', ..."). When there
    // are any, nothing was changed.
    std::vector<std::string> duplicates;
};

// Brings the database to this build's declarations, in one transaction, keeping every row:
// - a missing table is made, with the indexes of its keys;
// - a table whose stored columns differ from its declaration (a column missing, in another
//   place, or of another type, collation, default or constraint; the identity missing or not
//   the table's own key) is made again in declaration order and its rows copied across: a
//   missing column takes its default, an identity the table did not have takes each row's
//   own row number, stored columns the declaration no longer has are kept after the declared
//   ones, and the identity counter never goes back; row numbers are kept, so rows keep their
//   order; indexes and triggers made by hand are made again;
// - an index whose definition differs from its declared key is made again, and one of the
//   table's own ("<TABLE>_<KEY>") that no key declares any more is dropped;
// - a unique key over rows that repeat its values is not made: every such row is listed in
//   `duplicates`, the upgrade is undone (the database is left as it was) and the thread's
//   error state is kDuplicateKey with the list.
// A database whose recorded version is above schema_version() is refused (made by a newer
// build), unchanged. On failure the thread's error state says why.
// `made` runs inside the transaction that makes the schema of a database that had none,
// before its commit: what it writes is there whenever the schema is (false undoes both).
SchemaUpgrade upgrade_schema(rt::Connection& c, const std::function<bool()>& made = {});
// upgrade_schema, true when it succeeded.
bool ensure_schema(rt::Connection& c);
// The statement that makes the text collation in a server database's schema (the one on
// the search path) when it is missing. The server makes collations one at a time for the
// whole database, each held to its transaction's end.
std::string pg_collation_statement();
// What a server database (the schema first on its search path) needs before tables of
// declarations can be made there, outside this system's own schema: the text type, the
// collation and the SQL Server functions. False, with the error state set, on failure.
bool prepare_server_database(rt::Connection& c);
// The columns an existing table of the database has (upper case), in their stored order.
std::vector<std::string> existing_columns(rt::Connection& c, std::string_view table);

}  // namespace data
