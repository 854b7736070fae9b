/*
 * Passes each noted event to one process-wide callback, run on the noting thread.
 */
#include "runtime/engine_reach.h"

#include <atomic>

namespace rt {

namespace {
std::atomic<EngineReachListener> g_listener{nullptr};
}  // namespace

void set_engine_reach_listener(EngineReachListener listener) {
    g_listener.store(listener, std::memory_order_release);
}

void note_engine_reach(EngineReach what) {
    // Loaded once, so the pointer tested is the pointer called.
    if (const EngineReachListener l = g_listener.load(std::memory_order_acquire)) l(what);
}

}  // namespace rt
