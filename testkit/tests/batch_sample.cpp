// A test program for the batch runner's tests, never registered itself: one test of each
// ending the runner meets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int tests_run = 0;

}  // namespace

TEST(Sample, Passes) {
    ++tests_run;
    SUCCEED();
}

TEST(Sample, Fails) {
    ++tests_run;
    ADD_FAILURE() << "this test always fails";
}

TEST(Sample, FailsAfterAnotherInItsProcess) {
    EXPECT_EQ(tests_run++, 0) << "state left by an earlier test";
}

TEST(Sample, Skips) {
    GTEST_SKIP() << "nothing to check here";
}

TEST(Sample, Crashes) {
    ++tests_run;
    std::abort();
}

TEST(Sample, RunsPastItsLimit) {
    ++tests_run;
    sleep(30);
}

TEST(Sample, PassesLast) {
    ++tests_run;
    SUCCEED();
}

// Memory lost at exit: the leak check fails the program after this test passed.
int* volatile lost_memory = nullptr;
TEST(Leaky, LosesMemory) {
    lost_memory = new int[8];
    lost_memory = nullptr;
    SUCCEED();
}
