#include "runtime/threads.h"

#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/errors.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"

namespace rt {

namespace {

struct Started {
    std::thread thread;
    long stack = 0;
};

struct ThreadsRegistry {
    std::mutex mutex;
    int last = 1;
    std::map<int, Started> threads;
};

ThreadsRegistry& registry_threads() {
    static auto* r = new ThreadsRegistry;
    return *r;
}

thread_local int t_number = 1;

std::mutex g_wrapper_mutex;
StartWrapper g_wrapper;

}  // namespace

void set_start_wrapper(StartWrapper wrapper) {
    std::lock_guard lock(g_wrapper_mutex);
    g_wrapper = std::move(wrapper);
}

int START(StartProcedure procedure, long stack, std::vector<std::string> arguments,
          const std::string& name) {
    if (!procedure) return 0;
    StartWrapper wrap;
    {
        std::lock_guard lock(g_wrapper_mutex);
        wrap = g_wrapper;
    }
    if (wrap) procedure = wrap(std::move(procedure), name);
    if (!procedure) return 0;
    auto& r = registry_threads();
    std::lock_guard lock(r.mutex);
    const int n = r.last + 1;
    try {
        // A thread a run starts counts its failures in that run.
        std::thread t([n, procedure = std::move(procedure), arguments = std::move(arguments),
                       run = current_run_failures()]() mutable {
            t_number = n;
            adopt_run_failures(std::move(run));
            UiLockHolder held;
            try {
                procedure(arguments);
            } catch (const Halt& h) {
                append_trace_line(" Hilo " + std::to_string(n) + " terminado: " + h.what());
            } catch (const std::exception& e) {
                count_failure();
                append_trace_line(" Hilo " + std::to_string(n) + " falló: " + e.what());
            }
        });
        r.threads[n] = Started{std::move(t), stack};
    } catch (const std::system_error&) {
        return 0;
    }
    r.last = n;
    return n;
}

int thread_number() {
    return t_number;
}

long thread_stack_asked(int n) {
    auto& r = registry_threads();
    std::lock_guard lock(r.mutex);
    auto it = r.threads.find(n);
    return it == r.threads.end() ? 0 : it->second.stack;
}

void wait_thread(int n) {
    std::thread t;
    {
        auto& r = registry_threads();
        std::lock_guard lock(r.mutex);
        auto it = r.threads.find(n);
        if (it == r.threads.end() || !it->second.thread.joinable()) return;
        t = std::move(it->second.thread);
    }
    UiLockReleased waiting;
    t.join();
}

void wait_all_threads() {
    std::vector<int> numbers;
    {
        auto& r = registry_threads();
        std::lock_guard lock(r.mutex);
        for (auto& [n, s] : r.threads) numbers.push_back(n);
    }
    for (int n : numbers) wait_thread(n);
}

}  // namespace rt
