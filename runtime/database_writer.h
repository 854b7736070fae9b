// On SQLite a run whose writes are one transaction from its start to its end (a window's
// run that its Cancel undoes whole) holds the database's write lock all that while: every
// other writer waits for it. Such a run first registers who it is in the run locks' records
// (committed, readable while it runs), then holds a byte of the lock file beside the
// database for its length. A writer that meets the database busy while another holds that
// byte stops waiting at once, and the failure names the holder in words rather than the
// engine's "database is locked".
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace rt {

class Connection;

// The lock file beside a database file, where the run locks hold their bytes.
std::string lock_file_of(const std::string& database_file);

// The byte of the lock file a run writing in one transaction holds; far past every run
// lock's number and every month's side.
constexpr off_t kWholeRunWriterByte = static_cast<off_t>(1) << 41;

// The byte such a run holds besides while its window waits on a question to the person.
constexpr off_t kWholeRunAskingByte = kWholeRunWriterByte + 1;

// The byte of the lock file the run lock of number `id` holds besides while its thread waits
// on a question to the person, past every other byte.
constexpr off_t run_lock_asking_byte(long id) {
    return (static_cast<off_t>(1) << 42) + static_cast<off_t>(id);
}
// A run lock the calling thread holds on SQLite (the descriptor of its lock file and its
// number): the thread's questions mark it, so that a run it refuses is told so.
void note_thread_run_lock(int fd, long id);
void forget_thread_run_lock(int fd, long id);
// The advisory lock's first key that marks a run lock's holder on a server while its thread
// waits on a question to the person (the second is the run lock's number); held on a
// connection of the question's own, so that the run's own connection is never touched.
constexpr const char* kServerAskingKey = "hashtext(current_schema() || '/BLQ pregunta')";
// A run lock the calling thread holds on the server database `path` (its number): the
// thread's questions mark it so.
void note_thread_server_run_lock(const std::string& path, long id);
void forget_thread_server_run_lock(const std::string& path, long id);

// True when some run other than the calling thread's holds the byte of `database_file`.
bool whole_run_writer_elsewhere(const std::string& database_file);
// True when such a run waits on the person's answer to a question.
bool whole_run_writer_asking(const std::string& database_file);

// While the calling thread writes a run in one transaction on `database_file`: its own
// waits are not cut short by its own byte, and its questions are marked.
class ThreadWholeRunWriter {
  public:
    explicit ThreadWholeRunWriter(const std::string& database_file);
    ~ThreadWholeRunWriter();
    ThreadWholeRunWriter(const ThreadWholeRunWriter&) = delete;
    ThreadWholeRunWriter& operator=(const ThreadWholeRunWriter&) = delete;
};
bool thread_writes_whole_run();

// Around a question the calling thread puts to the person: when it writes a run in one
// transaction, the asking byte is held, so that whoever meets the database held is told the
// run waits on an answer; so is the asking byte of each run lock the thread holds (on a
// server, its asking lock). Nothing is marked for a message no person answers (`person`
// false: a batch run's trace line).
class AskingWhileWriting {
  public:
    explicit AskingWhileWriting(bool person = true);
    ~AskingWhileWriting();
    AskingWhileWriting(const AskingWhileWriting&) = delete;
    AskingWhileWriting& operator=(const AskingWhileWriting&) = delete;

  private:
    int fd_ = -1;
    std::vector<std::pair<int, long>> marked_;  // the run locks' bytes set here
    Connection* server_ = nullptr;              // the question's own, on a server
};

// What a writer that found `database_file` busy is told: the holder in words when the run
// locks' records know one ("la base de datos la tiene ..."), else that another process is
// writing and to try again. The run locks give the words (set_busy_holder_words).
std::string busy_database_words(const std::string& database_file);
// The same for the database of `db` (an SQLite connection).
std::string busy_database_words(sqlite3* db);
// The same for the process's database, when it has one.
std::string busy_database_words();
// The plain sentence, when no holder is known.
extern const char* const kBusyDatabaseWords;

// A connection of SQLite opened elsewhere waits for a busy database as the runtime's do:
// about ten seconds, none while a run that writes in one transaction holds it.
void wait_when_busy(sqlite3* db);

// Who holds the database in words, or empty when no live run does; set by the run locks.
using BusyHolderWords = std::string (*)(const std::string& database_file);
void set_busy_holder_words(BusyHolderWords words);

}  // namespace rt
