// The person's Cancel of the run a window does, as the run's loops ask it.
#pragma once

#include "runtime/window.h"

namespace rt {

// Asked at each row the run writes: once the person cancelled it stays so, and the run undoes
// what it wrote. Never cancelled on a thread without a window (a command).
class RunCancel {
  public:
    bool asked() {
        if (!cancelled_ && process_cancel_asked(++rows_)) cancelled_ = true;
        return cancelled_;
    }
    bool cancelled() const { return cancelled_; }

  private:
    long rows_ = 0;
    bool cancelled_ = false;
};

}  // namespace rt
