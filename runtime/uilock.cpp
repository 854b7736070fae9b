#include "runtime/uilock.h"

#include <condition_variable>
#include <mutex>

#include "runtime/run_objects.h"

namespace rt {

namespace {

// Taken in the order asked: a thread that lets it go at a pass of its run and asks again
// waits behind those that asked before, so that a long run's passes give every other window
// (and every page that waits) its turn instead of taking the lock straight back.
class TurnLock {
  public:
    void lock() {
        std::unique_lock hold(m_);
        const unsigned long long mine = next_++;
        turn_.wait(hold, [&] { return serving_ == mine; });
    }
    void unlock() {
        {
            std::lock_guard hold(m_);
            ++serving_;
        }
        turn_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable turn_;
    unsigned long long next_ = 0, serving_ = 0;
};

TurnLock& the_lock() {
    // Never destroyed: a thread still running at exit may let it go.
    static auto* m = new TurnLock;
    return *m;
}
thread_local int t_depth = 0;
}  // namespace

// The thread that takes the lock works on its run's own objects.
void ui_lock() {
    if (t_depth++ == 0) {
        the_lock().lock();
        bring_run_objects();
    }
}

void ui_unlock() {
    if (t_depth == 0) return;
    if (--t_depth == 0) the_lock().unlock();
}

bool ui_lock_held() {
    return t_depth > 0;
}

UiLockReleased::UiLockReleased() : depth_(t_depth) {
    if (depth_ > 0) {
        t_depth = 0;
        the_lock().unlock();
    }
}

UiLockReleased::~UiLockReleased() {
    if (depth_ > 0) {
        the_lock().lock();
        t_depth = depth_;
        bring_run_objects();
    }
}

std::unique_lock<std::mutex> lock_letting_ui_go(std::mutex& m) {
    std::unique_lock hold(m, std::defer_lock);
    UiLockReleased waiting;
    hold.lock();
    return hold;
}

}  // namespace rt
