// The run lock: overlapping employees of one scope are refused with the holder named,
// disjoint employees or another scope go side by side, and a holder gone without a word
// (its process or session ended) keeps nobody out. On both engines.
#include "data/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "runtime/errors.h"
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
    EXPECT_NE(text.find(", proceso " + std::to_string(getpid()) + ", iniciada 20"),
              std::string::npos)
        << text;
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
