#include "runtime/uilock.h"

#include <mutex>

#include "runtime/run_objects.h"

namespace rt {

namespace {
std::mutex& the_lock() {
    // Never destroyed: a thread still running at exit may let it go.
    static auto* m = new std::mutex;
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
