// The process window over a driver view: rows taken, skipped, the thermometer, and Cancel.
#include "runtime/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ser.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

// Runs a process window over ten SER rows and checks what it counts, takes and reports. The
// window's SELECT brings the rows in key order, and both overrides read the current one from the
// SER buffer: the first skips S3, the second notes the code of a row taken. A scripted driver
// stands in for the screen, keeping the thermometer's values and cancelling on demand.
struct ProcessTestServices : rt::ProcessWindow {
    std::vector<std::string> taken_codes;
    ProcessTestServices()
        : rt::ProcessWindow("Test:Proceso", "Proceso", SER, "SELECT * FROM SER ORDER BY SERVICIO",
                            10) {}
    rt::RecordAction ValidateRecord() override {
        return SER.SERVICIO.clip() == "S3" ? rt::RecordAction::Skip : rt::RecordAction::Take;
    }
    bool TakeRecord() override {
        taken_codes.push_back(SER.SERVICIO.clip());
        return true;
    }
};

struct Process : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        SER.open();
        for (int i = 0; i < 10; ++i) {
            // Empties the buffer so that no field of the previous row carries into the next.
            SER.clear();
            SER.SERVICIO = "S" + std::to_string(i);
            ASSERT_TRUE(SER.add());
        }
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(Process, EveryRowIsValidatedAndTheThermometerReachesTheEnd) {
    ProcessTestServices p;
    EXPECT_EQ(p.Run(), rt::kRequestCompleted);
    EXPECT_EQ(p.records(), 10);
    // S3 counts as a record read but not as taken, hence 10 against 9.
    EXPECT_EQ(p.taken(), 9);
    EXPECT_EQ(p.taken_codes.front(), "S0");
    const auto v = d->progress_values("Test:Proceso");
    // Stops the test here if there are fewer than two values, because v[1] is read below.
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[0], 0);  // as the window opens
    EXPECT_EQ(v[1], 10);
    EXPECT_EQ(v.back(), 100);
    EXPECT_EQ(p.percent_text, "100%");
}

TEST_F(Process, CancelAfterThreeRecordsIsNotCompleted) {
    d->cancel_after("Test:Proceso", 3);
    ProcessTestServices p;
    EXPECT_EQ(p.Run(), rt::kRequestCancelled);
    EXPECT_TRUE(p.cancelled());
    EXPECT_EQ(p.records(), 3);
    // The cancel comes before S3 is reached, so nothing was skipped and the codes match the three
    // records.
    EXPECT_EQ(p.taken_codes, (std::vector<std::string>{"S0", "S1", "S2"}));
}

TEST_F(Process, AViewTheDatabaseRefusesEndsCancelled) {
    struct Broken : rt::ProcessWindow {
        Broken() : rt::ProcessWindow("Test:Roto", "Roto", SER, "SELECT * FROM NO_EXISTE") {}
        bool TakeRecord() override { return true; }
    } p;
    EXPECT_EQ(p.Run(), rt::kRequestCancelled);
    EXPECT_EQ(p.records(), 0);
}

}  // namespace
