// Loads the extension named on the command line into a connection of the SQLite copy
// linked into this program, and prints SQLite's status code and message.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 2;
    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    int rc = sqlite3_load_extension(db, argv[1], nullptr, &error);
    std::printf("%d %s\n", rc, error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return 0;
}
