// Storage errors: the database could not keep what was written or give back what it holds
// (a full disk, an I/O error, a damaged file or index, a lost server connection). Unlike a
// statement the database refuses, nothing that follows can be trusted to land: the driver
// notes the first one for the process, and a run that sees it stops.
#pragma once

#include <string>

namespace rt {

class Connection;

// True once a storage error was seen on any connection of the process (until cleared).
bool storage_failed();
// The engine's words of the first storage error.
std::string storage_failure();
void clear_storage_failure();
// Notes a storage error (the driver calls it; the first one's words are kept).
void note_storage_failure(const std::string& words);
// True for an SQLite result code that is a storage error.
bool is_sqlite_storage_error(int rc);
// True for a PostgreSQL SQLSTATE that is one (the server's disk, its files, its memory,
// the connection).
bool is_postgres_storage_error(const char* sqlstate);

// The file an SQLite connection keeps its database in: "" for a database that is no file
// (a private one in memory, a temporary one) and on a server.
std::string database_file(const Connection& c);

}  // namespace rt
