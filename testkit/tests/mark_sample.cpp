// A test program for the tests of the marks, never registered itself: tests that open an
// SQLite file by its path, and tests that choose the engine of the test database (in a test,
// or in their suite's setting up).
#include <gtest/gtest.h>

#include <string>

#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

TEST(OpensAFile, ByItsPath) {
    testkit::TempDir dir;
    rt::Connection c;
    ASSERT_TRUE(c.open(dir.file("file.db")));
    EXPECT_TRUE(c.exec("CREATE TABLE T (A INTEGER)"));
}

TEST(OpensAFile, AndReadsItBack) {
    testkit::TempDir dir;
    rt::Connection c;
    ASSERT_TRUE(c.open(dir.file("file.db")));
    ASSERT_TRUE(c.exec("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (7)"));
    EXPECT_EQ(testkit::query_value("SELECT A FROM T", c), "7");
}

class ChoosesTheEngine : public testkit::DbTest {};

TEST_F(ChoosesTheEngine, ThroughDbTest) {
    EXPECT_TRUE(db().is_open());
}

class SharesADatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testkit::TempDir;
        opened_ = testkit::open_test_database(dir_->file("shared.db"), schema_);
    }
    static void TearDownTestSuite() {
        testkit::drop_test_database(schema_);
        delete dir_;
    }
    static inline testkit::TempDir* dir_ = nullptr;
    static inline std::string opened_, schema_;
};

TEST_F(SharesADatabase, Reads) {
    EXPECT_FALSE(opened_.empty());
}

}  // namespace
