// A test program for the tests of the label engine, never registered itself: tests that
// reach the test database's engine in each way the kit hears, a test that chooses the engine
// and does none of them, one that runs a command on a file of its own, and one that asks for
// the server before any database is chosen (half of a test on both engines).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "runtime/engine_reach.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

TEST(ReachesAFile, RunsACommandOnItsOwnFile) {
    testkit::TempDir dir;
    const std::string file = dir.file("own.db");
    EXPECT_EQ(testkit::run_command("test -n '" + file + "'").status, 0);
}

class ChoosesTheEngineOnly : public testkit::DbTest {};

TEST_F(ChoosesTheEngineOnly, AndReadsThroughItsConnection) {
    EXPECT_EQ(testkit::query_value("SELECT 7", db()), "7");
}

class ReachesTheEngine : public testkit::DbTest {};

TEST_F(ReachesTheEngine, AsksForTheServer) {
    (void)testkit::server_database();
}

TEST_F(ReachesTheEngine, OnAThreadOfItsOwn) {
    bool opened = false;
    std::thread([&] {
        rt::Connection c;
        opened = c.open(db_path_);
    }).join();
    EXPECT_TRUE(opened);
}

TEST_F(ReachesTheEngine, RunsACommandOnIt) {
    EXPECT_EQ(testkit::run_command("test -n '" + db_path_ + "'").status, 0);
}

// What a run's lock tells the kit as it is taken (data::RunLock).
TEST_F(ReachesTheEngine, TakesARunLock) {
    rt::note_engine_reach(rt::EngineReach::RunLock);
}

TEST(AsksForTheServer, BeforeChoosingAnEngine) {
    if (testkit::server_database().empty()) GTEST_SKIP() << "no server";
}

}  // namespace
