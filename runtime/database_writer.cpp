#include "runtime/database_writer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"

namespace rt {

namespace {

std::atomic<BusyHolderWords> g_holder_words{nullptr};
thread_local int t_whole_run_writing = 0;
thread_local std::string t_whole_run_file;
thread_local std::vector<std::pair<int, long>> t_run_locks;                 // descriptor, number
thread_local std::vector<std::pair<std::string, long>> t_server_run_locks;  // database, number

// Sets or clears a write lock on one byte of `fd`; false when it could not be set.
bool set_byte(int fd, off_t byte, bool on) {
    struct flock fl {};
    fl.l_type = on ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether another description holds `byte` of the lock file of `database_file`.
bool byte_held(const std::string& database_file, off_t byte) {
    // A file of its own: asking on it never frees the locks of another description.
    const int fd = ::open(lock_file_of(database_file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

const char* const kBusyDatabaseWords =
    "la base de datos está bloqueada: otro proceso está escribiendo en ella; vuelva a intentarlo "
    "cuando termine";

std::string lock_file_of(const std::string& database_file) {
    return database_file + "-bloqueo";
}

bool whole_run_writer_elsewhere(const std::string& database_file) {
    if (database_file.empty() || t_whole_run_writing > 0) return false;
    return byte_held(database_file, kWholeRunWriterByte);
}

bool whole_run_writer_asking(const std::string& database_file) {
    return !database_file.empty() && byte_held(database_file, kWholeRunAskingByte);
}

ThreadWholeRunWriter::ThreadWholeRunWriter(const std::string& database_file) {
    if (++t_whole_run_writing == 1) t_whole_run_file = database_file;
}

ThreadWholeRunWriter::~ThreadWholeRunWriter() {
    if (--t_whole_run_writing == 0) t_whole_run_file.clear();
}

void note_thread_run_lock(int fd, long id) {
    t_run_locks.emplace_back(fd, id);
}

void forget_thread_run_lock(int fd, long id) {
    for (auto it = t_run_locks.begin(); it != t_run_locks.end(); ++it) {
        if (it->first != fd || it->second != id) continue;
        t_run_locks.erase(it);
        return;
    }
}

void note_thread_server_run_lock(const std::string& path, long id) {
    t_server_run_locks.emplace_back(path, id);
}

void forget_thread_server_run_lock(const std::string& path, long id) {
    for (auto it = t_server_run_locks.begin(); it != t_server_run_locks.end(); ++it) {
        if (it->first != path || it->second != id) continue;
        t_server_run_locks.erase(it);
        return;
    }
}

AskingWhileWriting::AskingWhileWriting(bool person) {
    if (!person) return;
    for (const auto& [fd, id] : t_run_locks)
        if (set_byte(fd, run_lock_asking_byte(id), true)) marked_.emplace_back(fd, id);
    // On a server the marks are session locks of a connection the question opens: they go
    // with it when the question has its answer (or the process ends).
    if (!t_server_run_locks.empty()) {
        const ErrorState kept = error_state();  // the run's, which the marks leave alone
        server_ = new Connection;
        bool open = server_->open(t_server_run_locks.front().first);
        for (const auto& [path, id] : t_server_run_locks) {
            if (!open || path != t_server_run_locks.front().first) continue;
            // Tried, never waited for: a question inside another finds its mark set.
            open = server_->exec(std::string("SELECT pg_try_advisory_lock(") + kServerAskingKey +
                                 ", " + std::to_string(id) + ")");
        }
        set_error(kept.code, kept.text, kept.driver_message);
    }
    if (t_whole_run_writing == 0 || t_whole_run_file.empty()) return;
    fd_ = ::open(lock_file_of(t_whole_run_file).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWholeRunAskingByte;
    fl.l_len = 1;
    // Two questions at once (two threads' runs cannot both write): the first's mark stands.
    fcntl(fd_, F_OFD_SETLK, &fl);
}

AskingWhileWriting::~AskingWhileWriting() {
    if (fd_ >= 0) ::close(fd_);  // the description's lock goes with it
    if (server_ != nullptr) {
        const ErrorState kept = error_state();
        delete server_;  // the server's session locks go with its connection
        set_error(kept.code, kept.text, kept.driver_message);
    }
    // A run lock let go while the question was asked took its byte along with its file.
    for (const auto& [fd, id] : marked_)
        for (const auto& held : t_run_locks)
            if (held.first == fd && held.second == id)
                set_byte(fd, run_lock_asking_byte(id), false);
}

bool thread_writes_whole_run() {
    return t_whole_run_writing > 0;
}

void set_busy_holder_words(BusyHolderWords words) {
    g_holder_words.store(words);
}

std::string busy_database_words(const std::string& database_file) {
    const BusyHolderWords words = g_holder_words.load();
    if (words && !database_file.empty()) {
        std::string named = words(database_file);
        if (!named.empty()) return named;
    }
    return kBusyDatabaseWords;
}

std::string busy_database_words(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return busy_database_words(file ? std::string(file) : std::string());
}

std::string busy_database_words() {
    Connection& c = process_connection();
    if (!c.is_open() || c.postgres()) return kBusyDatabaseWords;
    return busy_database_words(c.handle());
}

}  // namespace rt
