// The error manager object that file managers report through: it counts and remembers what
// was reported and routes it to the UI port as a stop.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace rt {

class ErrorManager {
  public:
    // A failure of a file manager (a table that cannot be opened, a failed fetch). The stop
    // counts it as a failure; an "end" answer throws Halt after the report is recorded.
    // Any thread may report: the tables of every thread report through the host's one.
    void report(std::string_view what);
    long reports() const;
    std::string last() const;

  private:
    mutable std::mutex mutex_;
    long reports_ = 0;
    std::string last_;
};

}  // namespace rt
