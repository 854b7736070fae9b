#include "runtime/storage.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>

#include "runtime/sql.h"

namespace rt {

namespace {
std::mutex g_mutex;
bool g_failed = false;
std::string g_words;
}  // namespace

bool storage_failed() {
    std::lock_guard lock(g_mutex);
    return g_failed;
}

std::string storage_failure() {
    std::lock_guard lock(g_mutex);
    return g_words;
}

void clear_storage_failure() {
    std::lock_guard lock(g_mutex);
    g_failed = false;
    g_words.clear();
}

void note_storage_failure(const std::string& words) {
    std::lock_guard lock(g_mutex);
    if (g_failed) return;
    g_failed = true;
    // A reason is never left empty: the office reads it after "error de almacenamiento: ".
    g_words = words.empty() ? std::string("la base de datos no dio la causa") : words;
}

bool is_sqlite_storage_error(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
            return true;
        default:
            return false;
    }
}

bool is_postgres_storage_error(const char* sqlstate) {
    if (!sqlstate) return false;
    // Insufficient resources (a full disk, memory), system errors (I/O), internal errors
    // (damaged data or index), connection exceptions, and the server shutting down.
    for (const char* cls : {"53", "58", "XX", "08"}) {
        if (std::strncmp(sqlstate, cls, 2) == 0) return true;
    }
    return std::strncmp(sqlstate, "57P", 3) == 0;
}

std::string database_file(const Connection& c) {
    if (!c.handle()) return {};
    const char* file = sqlite3_db_filename(c.handle(), "main");
    return file ? file : "";
}

}  // namespace rt
