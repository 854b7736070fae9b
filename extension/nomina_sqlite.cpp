// The loadable SQLite extension: on the connection that loads it, the text collation
// NOMINA the tables are declared with, the case folding of UPPER, LOWER and LIKE, and the
// SQL Server functions, registered by the very function nomina registers them with.
//
//   sqlite3 shell:  .load build/lib/nomina_sqlite
//   Python:         con.enable_load_extension(True); con.load_extension("build/lib/nomina_sqlite")
#include <sqlite3ext.h>

#include "runtime/sqlserver.h"

SQLITE_EXTENSION_INIT1

namespace {

bool same_sqlite_library(const sqlite3_api_routines* api);

int load(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    if (!same_sqlite_library(api)) {
        *error = sqlite3_mprintf(
            "nomina_sqlite: this program uses its own copy of SQLite, not the system's "
            "library (%s); load the extension in a program linked with the system's SQLite",
            sqlite3_libversion());
        return SQLITE_ERROR;
    }
    if (!rt::register_sqlserver_functions(db)) {
        *error = sqlite3_mprintf("nomina_sqlite: %s", sqlite3_errmsg(db));
        return SQLITE_ERROR;
    }
    // Stays loaded when the connection closes: the runtime library behind it keeps
    // process-wide state that is not meant to be unloaded and loaded again.
    return SQLITE_OK_LOAD_PERMANENTLY;
}

}  // namespace

// The entry points SQLite looks for: the generic one, and the one named after the file.
extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return load(db, error, api);
}

extern "C" __attribute__((visibility("default"))) int sqlite3_nominasqlite_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return load(db, error, api);
}

namespace {

// The registration calls the SQLite library nomina is linked with, not the loading
// program's table of routines. A program that carries its own copy of SQLite hands over
// connections of that copy, which this library must not touch: such a program is told so,
// instead of having its memory corrupted. The name below is the linked routine itself, not
// the program's, hence the macro of the extension header is undone here, at the end.
#undef sqlite3_create_collation
bool same_sqlite_library(const sqlite3_api_routines* api) {
    return api->create_collation == &::sqlite3_create_collation;
}

}  // namespace
