// The error manager object that file managers report through: it counts and remembers what
// was reported and routes it to the UI port as a stop.
#pragma once

#include <string>
#include <string_view>

namespace rt {

class ErrorManager {
  public:
    // A failure of a file manager (a table that cannot be opened, a failed fetch). The stop
    // counts it as a failure; an "end" answer throws Halt after the report is recorded.
    void report(std::string_view what);
    long reports() const { return reports_; }
    const std::string& last() const { return last_; }

  private:
    long reports_ = 0;
    std::string last_;
};

}  // namespace rt
