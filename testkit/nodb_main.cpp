// The main of a test program labelled nodb, which the server pass leaves out: a test of it
// that asks for a database (opened or not), or skips (as a server's test does without a
// server), fails, so that such a test is moved to a program both passes run.
#include <gtest/gtest.h>

#include "runtime/opens.h"

namespace {

class NoDatabaseGuard : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { opens_ = rt::database_opens_asked(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (rt::database_opens_asked() != opens_) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " opens a database: it belongs in a test program without the "
                             "label nodb, which the server pass runs";
        }
        if (test.result()->Skipped()) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " skips here: a test that waits for something (a server) belongs "
                             "in a test program without the label nodb";
        }
    }

  private:
    unsigned long long opens_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the printer, the guard hears of a test's end before it (the ends go
    // in reverse order): the printed result counts the guard's failure.
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoDatabaseGuard);
    return RUN_ALL_TESTS();
}
