// The thread's error state after every file and SQL step, the process-wide count of
// reported failures, and the halt that ends a run.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace rt {

// Error codes the runtime sets. 0 is success.
enum ErrorCode : int {
    kNoError = 0,
    kFileNotFound = 2,  // a file, library or procedure that should exist does not
    kAccessDenied = 5,
    kInvalidFileName = 45,
    kRecordNotFound = 35,     // a keyed fetch found no row
    kNoRecordAvailable = 33,  // a read loop is past its last row, or nothing to read
    kDuplicateKey = 40,       // an add or update would repeat a unique key
    kFileNotOpen = 37,
    kBadStatement = 90,     // the database refused a statement (text in the driver message)
    kFileSystemError = 91,  // a file of the file system could not be read or written
};

struct ErrorState {
    int code = 0;
    std::string text;            // empty after a successful step
    std::string driver_message;  // the database's or the file system's own words
};

// The calling thread's error state.
const ErrorState& error_state();
int error_code();
const std::string& error_text();
const std::string& driver_message();
void set_error(int code, std::string_view driver_message = {});
void set_error(int code, std::string_view text, std::string_view driver_message);
void clear_error();
// How many times the calling thread's error state was set or cleared since the thread began:
// work that did not move it left the state as it found it.
std::uint64_t error_state_writes();
// The runtime's words for an error code.
std::string error_text_for(int code);

// Every failure the system reports (each stop, each failure traced in a web form) is
// counted, so that a run with failures never looks like a success. On a thread of a run
// (RunFailures) the count is that run's own: another run at once never moves it.
long failure_count();
void count_failure();
void reset_failure_count();
// Back to a count taken earlier (work that is undone and done again counts once).
void restore_failure_count(long count);

// The failures of one run counted apart, while it lasts, from those of other runs of the
// process: each failure counted on the calling thread, or on a thread it starts meanwhile,
// counts in the run (and in the run around it, if any) and in the process's count.
class RunFailures {
  public:
    RunFailures();
    ~RunFailures();
    RunFailures(const RunFailures&) = delete;
    RunFailures& operator=(const RunFailures&) = delete;
    struct Tally;

  private:
    std::shared_ptr<Tally> outer_;
};
// The calling thread's run, for a thread that it starts to count in (null: none).
std::shared_ptr<RunFailures::Tally> current_run_failures();
void adopt_run_failures(std::shared_ptr<RunFailures::Tally> run);

// What a run keeps of its own while it lasts (the counts and lines its window reports): one
// value of each type for the outermost run of the calling thread, made by `make` at its first
// use and shared by the runs inside it and the threads they start. Null outside a run.
std::shared_ptr<void> run_value(std::type_index type, std::shared_ptr<void> (*make)());
// The run's own T, or `process_wide` when the calling thread is in no run.
template <class T>
T& run_value_or(T& process_wide) {
    std::shared_ptr<void> v =
        run_value(typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); });
    // The run holds the value while it lasts: the reference outlives this pointer.
    return v ? *static_cast<T*>(v.get()) : process_wide;
}

// Thrown by a stop whose answer is "end": the host's top level catches it.
class Halt : public std::runtime_error {
  public:
    explicit Halt(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace rt
