// The run lock: overlapping employees of one scope are refused with the holder named,
// disjoint employees or another scope go side by side, and a holder gone without a word
// (its process or session ended) keeps nobody out. On both engines.
#include "data/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = data::RunLock::Outcome;

class RunLockTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        for (const char* row : {"('E1', '100', '01', '01')", "('E2', '100', '01', '01')",
                                "('E3', '200', '01', '01')", "('E4', '200', '01', '01')"}) {
            ASSERT_TRUE(db().exec(
                std::string("INSERT INTO EMP (EMPLEADO, CCOSTO, TIPO_NOM, CLASE_NOM) VALUES ") +
                row))
                << rt::driver_message();
        }
        ASSERT_TRUE(other_.open(db_path_)) << rt::driver_message();
        ASSERT_TRUE(third_.open(db_path_)) << rt::driver_message();
    }
    void TearDown() override {
        other_.close();
        third_.close();
        testkit::DbTest::TearDown();
    }
    long rows(const char* table) {
        return std::stol(testkit::query_value(std::string("SELECT COUNT(*) FROM ") + table));
    }
    rt::Connection other_, third_;
};

TEST_F(RunLockTest, OverlappingEmployeesOfOneScopeAreRefusedWithTheHolderNamed) {
    const std::string period = "01/01 2026-12-1";
    data::RunLock first, second, third;
    ASSERT_EQ(first.take(db(), "O_lqd", period, "ana", "EMP.CCOSTO = '100'"), Outcome::Taken)
        << first.why();
    // Disjoint employees of the same period: side by side.
    ASSERT_EQ(second.take(other_, "O_lqd", period, "luis", "EMP.CCOSTO = '200'"), Outcome::Taken)
        << second.why();
    // Everybody: refused, the first holder named, and nothing of it left behind.
    EXPECT_EQ(third.take(third_, "O_lqd", period, "eva", "1 = 1"), Outcome::Held);
    EXPECT_EQ(third.holder().user, "ana");
    EXPECT_EQ(third.holder().process, "O_lqd");
    EXPECT_EQ(third.holder().pid, static_cast<long>(getpid()));
    EXPECT_EQ(third.holder().shared, 2);
    EXPECT_FALSE(third.holder().started.empty());
    const std::string text = data::holder_text(third.holder());
    EXPECT_NE(text.find("usuario ana, equipo "), std::string::npos) << text;
    // Its start in the office's words; its process's number is the trace's, not the text's.
    EXPECT_NE(text.find(", desde las "), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(getpid())), std::string::npos) << text;
    EXPECT_EQ(rows("BLQ"), 2);
    EXPECT_EQ(rows("BLQE"), 4);
    // The same employees in another period: no overlap.
    data::RunLock other_period;
    EXPECT_EQ(other_period.take(third_, "O_lqd", "01/01 2026-12-2", "eva", "1 = 1"),
              Outcome::Taken);
    other_period.release();
    // The first ends: the second still holds two of them.
    first.release();
    EXPECT_EQ(third.take(third_, "O_lqd", period, "eva", "1 = 1"), Outcome::Held);
    EXPECT_EQ(third.holder().user, "luis");
    second.release();
    EXPECT_EQ(third.take(third_, "O_lqd", period, "eva", "1 = 1"), Outcome::Taken);
    third.release();
    EXPECT_EQ(rows("BLQ"), 0);
    EXPECT_EQ(rows("BLQE"), 0);
}

TEST_F(RunLockTest, AHolderWhoseProcessEndedKeepsNobodyOut) {
    const std::string period = "01/01 2026-12-1";
    {
        data::RunLock gone;
        ASSERT_EQ(gone.take(other_, "O_lqd", period, "ana", "1 = 1"), Outcome::Taken);
        // Its connection ends without a word, as a killed process's does: the rows stay,
        // the lock goes with the session (on SQLite, with the lock file's closing).
        other_.close();
    }
    EXPECT_EQ(rows("BLQ"), 1);
    // A row nobody holds a lock for, as a process killed between two steps would leave.
    ASSERT_TRUE(
        db().exec("INSERT INTO BLQ (PROCESO, ALCANCE, USUARIO, EQUIPO, PID, INICIO) "
                  "VALUES ('O_lqd', '01/01 2026-12-1', 'luis', 'x', 1, '')"));
    data::RunLock next;
    ASSERT_EQ(next.take(db(), "O_lqd", period, "eva", "1 = 1"), Outcome::Taken) << next.why();
    EXPECT_EQ(rows("BLQ"), 1);
    EXPECT_EQ(rows("BLQE"), 4);
}

}  // namespace

namespace {

// On a server, the connection plans with nested loops as it does by default.
void expect_nested_loops_on(rt::Connection& c) {
    if (!c.postgres()) return;
    rt::PreparedStatement* ps = c.acquire("SHOW enable_nestloop");
    ASSERT_NE(ps, nullptr) << rt::driver_message();
    ASSERT_EQ(ps->st.step(), rt::kStepRow);
    EXPECT_EQ(std::string(ps->st.column_text(0)), "on");
    c.release(ps);
}

// A company of several hundred employees: a holder of every scope over some of them, then one
// of the same scope, still keeps a run of one scope out, with the employees they share
// counted, and the run goes once they end. On a server the run's connection plans as before
// once the lock is taken.
TEST_F(RunLockTest, ALargeCompanysRunMeetsAHolderOfEveryScope) {
    ASSERT_TRUE(
        db().exec("WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 FROM N WHERE "
                  "K < 700) INSERT INTO EMP (EMPLEADO, CCOSTO, TIPO_NOM, CLASE_NOM) "
                  "SELECT 'L' || K, CASE WHEN K <= 600 THEN '300' ELSE '400' END, '01', "
                  "'01' FROM N"))
        << rt::driver_message();
    data::RunLock every, run;
    ASSERT_EQ(every.take(db(), "Ldfnw", data::kAnyScope, "ana", "EMP.CCOSTO = '300'"),
              Outcome::Taken)
        << every.why();
    EXPECT_EQ(run.take(other_, "O_lqd", "01/01 2026-12-1", "luis", "EMP.EMPLEADO LIKE 'L%'"),
              Outcome::Held);
    EXPECT_EQ(run.holder().user, "ana");
    EXPECT_EQ(run.holder().shared, 600);
    every.release();
    data::RunLock same;
    ASSERT_EQ(same.take(third_, "O_lqd", "01/01 2026-12-1", "eva", "EMP.CCOSTO = '400'"),
              Outcome::Taken)
        << same.why();
    EXPECT_EQ(run.take(other_, "O_lqd", "01/01 2026-12-1", "luis", "EMP.EMPLEADO LIKE 'L%'"),
              Outcome::Held);
    EXPECT_EQ(run.holder().user, "eva");
    EXPECT_EQ(run.holder().shared, 100);
    same.release();
    EXPECT_EQ(run.take(other_, "O_lqd", "01/01 2026-12-1", "luis", "EMP.EMPLEADO LIKE 'L%'"),
              Outcome::Taken)
        << run.why();
    EXPECT_EQ(rows("BLQE"), 700);
    EXPECT_EQ(run.units(), 700u);
    expect_nested_loops_on(other_);
}

// Taken inside a transaction of the caller's: while it goes on the connection plans as it did
// before the lock (on a server the lock's own question sets nested loops aside), and once it
// is committed the lock keeps an overlapping run out.
TEST_F(RunLockTest, ALockTakenInsideACallersTransactionLeavesItsPlansAsTheyWere) {
    const std::string period = "01/01 2026-12-1";
    data::RunLock run, later;
    {
        rt::Transaction t(other_);
        ASSERT_TRUE(t.active()) << rt::driver_message();
        ASSERT_EQ(run.take(other_, "O_lqd", period, "luis", "EMP.CCOSTO = '100'"), Outcome::Taken)
            << run.why();
        expect_nested_loops_on(other_);
        ASSERT_TRUE(t.commit()) << rt::driver_message();
    }
    EXPECT_EQ(later.take(third_, "O_lqd", period, "eva", "1 = 1"), Outcome::Held);
    EXPECT_EQ(later.holder().user, "luis");
    EXPECT_EQ(later.holder().shared, 2);
    run.release();
    EXPECT_EQ(later.take(third_, "O_lqd", period, "eva", "1 = 1"), Outcome::Taken) << later.why();
}

// Units other than employees: what a statement selects, each once, and the lock says
// which it holds.
TEST_F(RunLockTest, UnitsAStatementSelectsAreHeldEachOnce) {
    const std::string scope = "Liquidación definitiva";
    data::RunLock first, second;
    ASSERT_EQ(first.take_units(db(), "Ldfnw", scope, "ana",
                               "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE EMP.CCOSTO = '100' "
                               "UNION ALL SELECT 'E1' AS UNIDAD FROM EMP"),
              Outcome::Taken)
        << first.why();
    EXPECT_EQ(rows("BLQE"), 2);
    EXPECT_TRUE(first.covers("E1"));
    EXPECT_TRUE(first.covers("E2  "));
    EXPECT_FALSE(first.covers("E3"));
    // A payroll's scope is another: its employees do not meet the settlement's.
    data::RunLock payroll;
    EXPECT_EQ(payroll.take(other_, "O_lqd", "01/01 2026-12-1", "luis", "1 = 1"), Outcome::Taken);
    EXPECT_EQ(second.take_units(third_, "Ldfnw", scope, "eva",
                                "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE EMP.EMPLEADO = 'E2'"),
              Outcome::Held);
    EXPECT_EQ(second.holder().shared, 1);
    EXPECT_FALSE(second.covers("E2"));
}

}  // namespace

namespace {

// The month's self-assessment records: writers (over disjoint employees, as their own run
// locks keep them) side by side, readers side by side, a reader and a writer of one month
// never, each refused naming the other; the marks a writer that did not end leaves.
TEST_F(RunLockTest, TheMonthsRecordsAreReadSideBySideAndNeverWhileWritten) {
    using Side = data::MonthRecordsLock::Side;
    rt::Connection fourth;
    ASSERT_TRUE(fourth.open(db_path_)) << rt::driver_message();
    {
        data::MonthRecordsLock w1, w2, r1, r2, november;
        ASSERT_EQ(w1.take(other_, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
                  Outcome::Taken)
            << w1.why();
        ASSERT_EQ(w2.take(third_, Side::Writer, "Beno2:Liquidar", "2026", "12", "luis"),
                  Outcome::Taken)
            << w2.why();
        EXPECT_EQ(r1.take(db(), Side::Reader, "tosk4:wingenMUA_17", "2026", "12", "eva"),
                  Outcome::Held);
        EXPECT_EQ(r1.holder().process, "Beno2:Liquidar");
        EXPECT_EQ(r1.holder().user, "ana");
        EXPECT_EQ(r1.holder().pid, static_cast<long>(getpid()));
        // Another month is not held.
        ASSERT_EQ(november.take(fourth, Side::Reader, "tosk4:wingenMUA_17", "2026", "11", "eva"),
                  Outcome::Taken)
            << november.why();
        november.release();
        w1.release();
        EXPECT_EQ(r1.take(db(), Side::Reader, "tosk4:wingenMUA_17", "2026", "12", "eva"),
                  Outcome::Held);
        EXPECT_EQ(r1.holder().user, "luis");
        w2.release();
        ASSERT_EQ(r1.take(db(), Side::Reader, "tosk4:wingenMUA_17", "2026", "12", "eva"),
                  Outcome::Taken)
            << r1.why();
        ASSERT_EQ(r2.take(other_, Side::Reader, "tosk4:WinexpMUA_17", "2026", "12", "pia"),
                  Outcome::Taken)
            << r2.why();
        EXPECT_EQ(w1.take(third_, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
                  Outcome::Held);
        EXPECT_EQ(w1.holder().user == "eva" || w1.holder().user == "pia", true) << w1.holder().user;
        EXPECT_EQ(november.take(fourth, Side::Writer, "Beno2:Liquidar", "2026", "11", "ana"),
                  Outcome::Taken);
        november.release();
        r1.release();
        r2.release();
        EXPECT_EQ(rows("BLQ"), 0);
        // A writer marks its employees before it deletes their records and ends without
        // clearing them, as a killed run does (its connection gone).
        ASSERT_EQ(w1.take(third_, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
                  Outcome::Taken)
            << w1.why();
        ASSERT_TRUE(w1.mark_unfinished(5, "EMP.CCOSTO = '100'")) << w1.why();
        third_.close();
    }
    EXPECT_EQ(rows("AMAI"), 2);
    data::MonthRecordsLock reader, writer;
    ASSERT_EQ(reader.take(db(), Side::Reader, "tosk4:wingenMUA_17", "2026", "12", "eva"),
              Outcome::Taken)
        << reader.why();
    EXPECT_EQ(reader.unfinished(5), 2);
    EXPECT_EQ(reader.unfinished(0), 2);
    EXPECT_EQ(reader.unfinished(6), 0);
    reader.release();
    // A whole run of everybody replaces the marks with its own and clears them at its end.
    ASSERT_EQ(writer.take(other_, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
              Outcome::Taken)
        << writer.why();
    ASSERT_TRUE(writer.mark_unfinished(5, "1 = 1")) << writer.why();
    EXPECT_EQ(rows("AMAI"), 4);
    ASSERT_TRUE(writer.clear_unfinished()) << writer.why();
    EXPECT_EQ(rows("AMAI"), 0);
}

}  // namespace

namespace {

// A process may hold several locks on one connection (a run's own and the month's records'):
// each keeps the others out, on a server too, where a session could take its own lock again.
TEST_F(RunLockTest, LocksOfOneConnectionEachKeepOthersOut) {
    const std::string period = "01/01 2026-12-1";
    data::RunLock run, another;
    data::MonthRecordsLock month;
    ASSERT_EQ(run.take(db(), "O_lqd", period, "ana", "EMP.CCOSTO = '100'"), Outcome::Taken)
        << run.why();
    ASSERT_EQ(another.take(db(), "Ldfnw", "Liquidación definitiva", "ana", "1 = 1"), Outcome::Taken)
        << another.why();
    ASSERT_EQ(month.take(db(), data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar", "2026", "12",
                         "ana"),
              Outcome::Taken)
        << month.why();
    data::RunLock refused;
    EXPECT_EQ(refused.take(other_, "O_lqd", period, "eva", "1 = 1"), Outcome::Held);
    EXPECT_EQ(refused.holder().user, "ana");
    EXPECT_EQ(refused.holder().shared, 2);
    EXPECT_EQ(refused.take(other_, "Ldfnw", "Liquidación definitiva", "eva", "1 = 1"),
              Outcome::Held);
    EXPECT_EQ(rows("BLQ"), 3);
}

}  // namespace

namespace {

// Before the next statement of this thread that begins with `naming`, `end` runs (on a server
// only: the hook is the server driver's); `ended` says whether it ran.
void end_before(const std::string& naming, bool& ended, std::function<void()> end) {
    ended = false;
    rt::set_before_statement([naming, end, &ended] {
        if (rt::statement_ahead().rfind(naming, 0) != 0) return;
        rt::set_before_statement(nullptr);
        end();
        ended = true;
    });
}

// A holder that ends while another run looks at it, between seeing what it holds (its
// employees, its side of the month) and reading who it is: the run that looks takes the lock,
// or is refused naming it, never refused by nobody. On a server the holder ends right there,
// before the statement that would name it; on SQLite, where the hook is never called, the
// holder is still there and named.
TEST_F(RunLockTest, AHolderThatEndsWhileAnotherLooksIsNamedOrLetsItIn) {
    using Side = data::MonthRecordsLock::Side;
    const std::string period = "01/01 2026-12-1";
    bool ended = false;
    {
        data::RunLock holder, run;
        ASSERT_EQ(holder.take(other_, "O_lqd", period, "ana", "1 = 1"), Outcome::Taken)
            << holder.why();
        end_before("SELECT PROCESO, USUARIO", ended, [&] { holder.release(); });
        const Outcome got = run.take(third_, "O_lqd", period, "eva", "1 = 1");
        rt::set_before_statement(nullptr);
        if (ended) {
            EXPECT_EQ(got, Outcome::Taken) << run.why() << " " << run.holder().user;
        } else {
            EXPECT_EQ(got, Outcome::Held) << run.why();
            EXPECT_EQ(run.holder().user, "ana");
            EXPECT_EQ(run.holder().process, "O_lqd");
        }
        EXPECT_EQ(ended, db().postgres());
    }
    EXPECT_EQ(rows("BLQ"), 0);
    {
        // A reader of the month while its writer ends.
        data::MonthRecordsLock writer, reader;
        ASSERT_EQ(writer.take(other_, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
                  Outcome::Taken)
            << writer.why();
        end_before("SELECT CNSBLQ, PROCESO, USUARIO", ended, [&] { writer.release(); });
        const Outcome got =
            reader.take(third_, Side::Reader, "tosk4:wingenMUA_17", "2026", "12", "eva");
        rt::set_before_statement(nullptr);
        if (ended) {
            EXPECT_EQ(got, Outcome::Taken) << reader.why() << " " << reader.holder().user;
        } else {
            EXPECT_EQ(got, Outcome::Held) << reader.why();
            EXPECT_EQ(reader.holder().user, "ana");
            EXPECT_EQ(reader.holder().process, "Beno2:Liquidar");
        }
        EXPECT_EQ(ended, db().postgres());
    }
    EXPECT_EQ(rows("BLQ"), 0);
}

}  // namespace
