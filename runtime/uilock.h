// The one process-wide UI lock. A thread holds it while it runs library code (the
// process-wide context and queues carry no lock of their own), and lets it go while it
// waits: for an event of its window, for the answer to a message, and at each pass of the
// event loop, so that another window's thread can run in the meantime.
#pragma once

#include <mutex>

namespace rt {

// Takes the lock for the calling thread (again: counted, released at the last release).
void ui_lock();
void ui_unlock();
// True when the calling thread holds the lock.
bool ui_lock_held();

// Holds the lock for a scope.
class UiLockHolder {
  public:
    UiLockHolder() { ui_lock(); }
    ~UiLockHolder() { ui_unlock(); }
    UiLockHolder(const UiLockHolder&) = delete;
    UiLockHolder& operator=(const UiLockHolder&) = delete;
};

// Lets the lock go for a scope (a wait) when the thread holds it, and takes it back
// with the same depth at the end.
class UiLockReleased {
  public:
    UiLockReleased();
    ~UiLockReleased();
    UiLockReleased(const UiLockReleased&) = delete;
    UiLockReleased& operator=(const UiLockReleased&) = delete;

  private:
    int depth_;
};

// `m` taken with the UI lock let go while waiting for it: the thread that holds `m` may be
// waiting for the UI lock itself.
std::unique_lock<std::mutex> lock_letting_ui_go(std::mutex& m);

}  // namespace rt
