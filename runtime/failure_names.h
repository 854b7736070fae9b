// What each counted failure is, in the office's words, for the run that tells its failures on
// the screen: the counting itself tells the run that listens, so that no failure a library
// counts while the run lasts is left to the trace file alone.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Hears the name of each failure counted while it is in place.
using FailureListener = void (*)(std::string_view why);

// The calling run listens (its own, or the process's outside a run) while this lasts; the
// listener before it listens again after.
class ListeningToFailures {
  public:
    explicit ListeningToFailures(FailureListener listener);
    ~ListeningToFailures();
    ListeningToFailures(const ListeningToFailures&) = delete;
    ListeningToFailures& operator=(const ListeningToFailures&) = delete;

  private:
    FailureListener outer_;
};

// A failure counted (as count_failure()) and named by `why` to the listener, if any.
void count_failure(std::string_view why);
// The calling thread's error as a failure's name ends: ": " and the runtime's words, with the
// database's own in parentheses; nothing when no error is set.
std::string failure_cause();

// What a failure counted on the calling thread while this lasts is, where the one who counts
// it names nothing (a stop, a read that fails beneath): the innermost one names it.
class FailureNamed {
  public:
    explicit FailureNamed(std::string why);
    ~FailureNamed();
    FailureNamed(const FailureNamed&) = delete;
    FailureNamed& operator=(const FailureNamed&) = delete;

  private:
    std::string why_;
    const FailureNamed* outer_;
    friend const std::string* failure_name();
};
// The innermost name in place on the calling thread (null: none).
const std::string* failure_name();

}  // namespace rt
