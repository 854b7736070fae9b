#include "runtime/error_manager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"

namespace {

class ErrorManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_ = std::make_shared<rt::ScriptedUi>();
        rt::set_ui(ui_);
    }
    void TearDown() override { rt::set_ui(nullptr); }
    std::shared_ptr<rt::ScriptedUi> ui_;
};

TEST_F(ErrorManagerTest, ReportCountsRemembersAndStopsOnce) {
    rt::ErrorManager errors;
    EXPECT_EQ(errors.reports(), 0);
    const long failures = rt::failure_count();
    errors.report("No se puede abrir EMPLEADOS");
    errors.report("Fallo al leer NOVEDADES");
    EXPECT_EQ(errors.reports(), 2);
    EXPECT_EQ(errors.last(), "Fallo al leer NOVEDADES");
    EXPECT_EQ(rt::failure_count() - failures, 2) << "each report is one failure";
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 2);
    EXPECT_EQ(ui_->events[0].text, "No se puede abrir EMPLEADOS");
    EXPECT_EQ(ui_->events[1].text, "Fallo al leer NOVEDADES");
}

TEST_F(ErrorManagerTest, EndingAtTheStopStillRecordsTheReport) {
    ui_->stop_answer = rt::StopAnswer::End;
    rt::ErrorManager errors;
    EXPECT_THROW(errors.report("No se puede abrir EMPLEADOS"), rt::Halt);
    EXPECT_EQ(errors.reports(), 1);
    EXPECT_EQ(errors.last(), "No se puede abrir EMPLEADOS");
}

// Two runs at once on two threads, one failing and one not: each counts its own failures,
// a thread a run starts counts in it, and the process counts them all.
TEST(RunFailures, TwoRunsAtOnceCountEachItsOwn) {
    const long process_before = rt::failure_count();
    std::mutex m;
    std::condition_variable cv;
    int begun = 0, counted = 0;
    auto meet = [&](int& step) {
        std::unique_lock lock(m);
        ++step;
        cv.notify_all();
        cv.wait(lock, [&] { return step >= 2; });
    };
    long failing = -1, clean = -1, nested = -1;
    std::thread a([&] {
        rt::RunFailures run;
        meet(begun);
        rt::count_failure();
        // A thread the run starts counts in it.
        const int helper =
            rt::START([](const std::vector<std::string>&) { rt::count_failure(); }, 1000);
        {
            rt::UiLockHolder held;
            rt::wait_thread(helper);
        }
        {
            // A run inside it counts in both.
            rt::RunFailures inner;
            rt::count_failure();
            nested = rt::failure_count();
        }
        meet(counted);
        failing = rt::failure_count();
    });
    std::thread b([&] {
        rt::RunFailures run;
        const long before = rt::failure_count();
        meet(begun);
        meet(counted);
        clean = rt::failure_count() - before;
    });
    a.join();
    b.join();
    EXPECT_EQ(failing, 3);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(clean, 0);
    EXPECT_EQ(rt::failure_count() - process_before, 3);

    // Undone and done again in a run: back to the run's earlier count, the process's too.
    std::thread c([&] {
        rt::RunFailures run;
        const long kept = rt::failure_count();
        rt::count_failure();
        rt::count_failure();
        rt::restore_failure_count(kept);
        rt::count_failure();
        failing = rt::failure_count();
    });
    c.join();
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(rt::failure_count() - process_before, 4);
}

// What two runs at once keep of their own: each its own value, shared by a thread it starts
// and a run inside it; outside any run, the process's one value.
TEST(RunFailures, TwoRunsAtOnceKeepEachItsOwnValues) {
    struct Lines {
        long written = 0;
    };
    static Lines process_wide;
    process_wide.written = 7;
    std::mutex m;
    std::condition_variable cv;
    int begun = 0, wrote = 0;
    auto meet = [&](int& step) {
        std::unique_lock lock(m);
        ++step;
        cv.notify_all();
        cv.wait(lock, [&] { return step >= 2; });
    };
    long a_read = -1, b_read = -1;
    auto run = [&](long n, long& read) {
        rt::RunFailures own;
        meet(begun);
        // Half written here, half by a thread the run starts, one more by a run inside it.
        for (long i = 0; i < n; ++i) ++rt::run_value_or(process_wide).written;
        const int helper = rt::START(
            [n](const std::vector<std::string>&) {
                for (long i = 0; i < n; ++i) ++rt::run_value_or(process_wide).written;
            },
            1000);
        {
            rt::UiLockHolder held;
            rt::wait_thread(helper);
        }
        {
            rt::RunFailures inner;
            ++rt::run_value_or(process_wide).written;
        }
        meet(wrote);
        read = rt::run_value_or(process_wide).written;
    };
    std::thread a([&] { run(3, a_read); });
    std::thread b([&] { run(5, b_read); });
    a.join();
    b.join();
    EXPECT_EQ(a_read, 7);
    EXPECT_EQ(b_read, 11);
    EXPECT_EQ(rt::run_value_or(process_wide).written, 7);
    EXPECT_EQ(&rt::run_value_or(process_wide), &process_wide);
}

// The run that listens hears each failure counted with a name: the name given, or the
// innermost one in place where the failure is counted without (a stop, a report of a table);
// a failure with neither is counted alone. The count is the same either way, and the listener
// before it listens again after.
std::vector<std::string>* heard = nullptr;
TEST_F(ErrorManagerTest, TheRunThatListensHearsEachCountedFailuresName) {
    std::vector<std::string> names;
    heard = &names;
    const long failures = rt::failure_count();
    {
        const rt::ListeningToFailures listening(
            [](std::string_view why) { heard->push_back(std::string(why)); });
        rt::count_failure("no se pudo guardar el parámetro X");
        rt::count_failure();
        {
            const rt::FailureNamed outer("no se pudieron leer las ausencias");
            rt::ErrorManager errors;
            errors.report("No se pudo leer APE: disco lleno");
            {
                const rt::FailureNamed inner("no se pudo leer el salario");
                rt::stop("stop");
                rt::count_failure("su propio nombre");
            }
            rt::count_failure();
        }
        rt::count_failure();
    }
    rt::count_failure("nadie escucha");
    EXPECT_EQ(rt::failure_count() - failures, 8);
    EXPECT_EQ(names, (std::vector<std::string>{"no se pudo guardar el parámetro X",
                                               "no se pudieron leer las ausencias",
                                               "no se pudo leer el salario", "su propio nombre",
                                               "no se pudieron leer las ausencias"}));
    heard = nullptr;
}

// A failure's cause: the runtime's words and the database's own, without the name of the
// statement the runtime adds; nothing without an error.
TEST(FailureCause, TheRuntimesWordsAndTheDatabasesWithoutTheStatementsName) {
    rt::clear_error();
    EXPECT_EQ(rt::failure_cause(), "");
    rt::set_error(rt::kBadStatement, "error de la base de datos",
                  "la base no admite la línea (ADD MLQ)");
    EXPECT_EQ(rt::failure_cause(), ": error de la base de datos (la base no admite la línea)");
    rt::set_error(rt::kBadStatement, "error de la base de datos", "falta el valor (del día)");
    EXPECT_EQ(rt::failure_cause(), ": error de la base de datos (falta el valor (del día))");
    rt::clear_error();
}

}  // namespace
