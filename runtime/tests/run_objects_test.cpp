#include "runtime/run_objects.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/threads.h"
#include "runtime/uilock.h"

namespace {

// A process-wide object as the libraries keep them: a period and the lines of a run.
struct Posting {
    std::string period;
    std::vector<std::string> lines;
};
Posting g_posting;
const rt::KeptPerRun kept_posting(g_posting);

// Turns taken in a fixed order by threads that wait with the UI lock let go.
struct Turns {
    std::mutex m;
    std::condition_variable cv;
    int now = 0;
    void wait_for(int turn) {
        rt::UiLockReleased waiting;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return now >= turn; });
    }
    void pass() {
        std::lock_guard lock(m);
        ++now;
        cv.notify_all();
    }
};

// Two runs at once on one object, taking turns on the UI lock as two windows do: each keeps
// its own period and lines, a reference into its lines holds across the other's turn, a
// thread it starts works on its own, and a run that begins meanwhile starts from what the
// host set, never from another run's. Outside any run the object stays as the host set it.
TEST(RunObjects, RunsTakingTurnsKeepEachTheirOwnObjects) {
    {
        rt::UiLockHolder held;
        g_posting = Posting{"base", {}};
    }
    Turns t;
    std::string a_period, b_period, b_first, c_first;
    std::vector<std::string> a_lines, b_lines, a_helper;
    std::string a_held;
    std::thread a([&] {
        rt::UiLockHolder held;
        rt::RunFailures run;
        g_posting.period = "2026-12-1";
        g_posting.lines.reserve(8);
        g_posting.lines.push_back("a1");
        const std::string& first = g_posting.lines.front();
        t.pass();  // 1: b begins
        t.wait_for(2);
        g_posting.lines.push_back("a2");
        // A thread of the run sees the run's own.
        const int helper = rt::START(
            [&](const std::vector<std::string>&) {
                a_helper = g_posting.lines;
                g_posting.lines.push_back("a3");
            },
            1000);
        rt::wait_thread(helper);
        t.pass();  // 3: c begins
        t.wait_for(4);
        a_held = first;
        a_period = g_posting.period;
        a_lines = g_posting.lines;
        t.pass();  // 5
    });
    std::thread b([&] {
        t.wait_for(1);
        rt::UiLockHolder held;
        rt::RunFailures run;
        b_first = g_posting.period;
        g_posting.period = "2026-12-2";
        g_posting.lines.assign({"b1", "b2", "b3", "b4"});
        t.pass();  // 2
        t.wait_for(5);
        b_period = g_posting.period;
        b_lines = g_posting.lines;
    });
    std::thread c([&] {
        t.wait_for(3);
        rt::UiLockHolder held;
        rt::RunFailures run;
        c_first = g_posting.period + " " + std::to_string(g_posting.lines.size());
        g_posting.period = "otro";
        g_posting.lines.clear();
        t.pass();  // 4
    });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(a_period, "2026-12-1");
    EXPECT_EQ(a_lines, (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(a_held, "a1");
    EXPECT_EQ(a_helper, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(b_first, "base");
    EXPECT_EQ(b_period, "2026-12-2");
    EXPECT_EQ(b_lines, (std::vector<std::string>{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(c_first, "base 0");
    rt::UiLockHolder held;
    EXPECT_EQ(g_posting.period, "base");
    EXPECT_TRUE(g_posting.lines.empty());
}

}  // namespace
