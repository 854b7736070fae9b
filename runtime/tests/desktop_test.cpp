/*
 * Exercises the process-wide desktop records: the clipboard text, the count of event passes and
 * the list of files asked to be opened. Each test drives the rt calls and reads the result back
 * through the matching getter. Because the records outlive a test, the fixture resets them before
 * and after each one, so the exact counts and empty starting values hold in whatever order the
 * tests run.
 */
#include "runtime/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::reset_desktop_records(); }
    void TearDown() override { rt::reset_desktop_records(); }
};

TEST_F(DesktopTest, ClipboardHoldsTheLastTextSet) {
    EXPECT_EQ(rt::clipboard(), "");
    rt::set_clipboard("Desprendible de pago – José Núñez");
    EXPECT_EQ(rt::clipboard(), "Desprendible de pago – José Núñez");
    // The explicit length of 8 keeps the embedded null and the four letters after it; built from
    // the bare literal, the string would stop at "con" and the check would no longer cover nulls.
    rt::set_clipboard(std::string("con\0nulo", 8));
    EXPECT_EQ(rt::clipboard(), std::string("con\0nulo", 8));
    rt::set_clipboard("");
    EXPECT_EQ(rt::clipboard(), "");
}

TEST_F(DesktopTest, EventPassesAreCountedFromEveryThread) {
    EXPECT_EQ(rt::event_passes(), 0);
    rt::yield_events();
    EXPECT_EQ(rt::event_passes(), 1);
    constexpr int kThreads = 4;
    constexpr int kPasses = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kPasses; ++i) rt::yield_events();
        });
    }
    for (auto& th : threads) th.join();
    // The leading 1 is the pass made before the threads started, so the total is 1 + 4 * 5000 =
    // 20001; a single lost increment fails the test.
    EXPECT_EQ(rt::event_passes(), 1 + kThreads * kPasses);
}

TEST_F(DesktopTest, OpeningAFileIsRecordedInOrderAndNeverRun) {
    namespace fs = std::filesystem;
    // A script that would leave a mark if anything ran it.
    const fs::path dir = fs::path(::testing::TempDir());
    const fs::path mark = dir / ("desktop_test_mark_" + std::to_string(::getpid()));
    const fs::path script = dir / ("desktop_test_script_" + std::to_string(::getpid()) + ".sh");
    {
        // The inner scope closes the stream, so the script is fully written before it is made
        // executable and handed over.
        std::ofstream out(script);
        out << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);

    rt::open_with_associated_program("/srv/nomina/reportes/planilla.pdf");
    rt::open_with_associated_program(script.string());
    // Repeats the first path to show that duplicates are kept as separate entries rather than
    // merged.
    rt::open_with_associated_program("/srv/nomina/reportes/planilla.pdf");
    EXPECT_EQ(rt::opened_files(),
              (std::vector<std::string>{"/srv/nomina/reportes/planilla.pdf", script.string(),
                                        "/srv/nomina/reportes/planilla.pdf"}));
    ::usleep(100 * 1000);
    EXPECT_FALSE(fs::exists(mark));
    fs::remove(script);
    fs::remove(mark);
}

TEST_F(DesktopTest, ResetForgetsEverything) {
    rt::set_clipboard("texto");
    rt::yield_events();
    rt::open_with_associated_program("a.xlsx");
    rt::reset_desktop_records();
    EXPECT_EQ(rt::clipboard(), "");
    EXPECT_EQ(rt::event_passes(), 0);
    EXPECT_TRUE(rt::opened_files().empty());
}

TEST_F(DesktopTest, ConcurrentUseKeepsWholeRecords) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Indexed by thread number, so it needs at least kThreads entries; the differing lengths make
    // a torn or mixed value match none of them.
    const std::vector<std::string> texts = {"uno", std::string(300, 'x'), "tres tres tres",
                                            std::string(1000, 'y')};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &texts] {
            for (int i = 0; i < kEach; ++i) {
                rt::set_clipboard(texts[t]);
                const std::string seen = rt::clipboard();
                // Another thread may have set the clipboard in between, so any whole entry is
                // accepted, not just texts[t].
                EXPECT_NE(std::find(texts.begin(), texts.end(), seen), texts.end());
                rt::open_with_associated_program(texts[t]);
            }
        });
    }
    for (auto& th : threads) th.join();
    const auto opened = rt::opened_files();
    ASSERT_EQ(opened.size(), static_cast<size_t>(kThreads * kEach));
    for (const auto& f : opened) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), f), texts.end());
    }
}

}  // namespace
