// A fixture that starts from the demo company gets its database copied from the company's
// template at once: its first use_demo_company leaves the test where a copy made then would
// (the same summary, the same rows, the same record buffers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/schema.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

std::vector<rt::RecordSnapshot> record_buffers() {
    std::vector<rt::RecordSnapshot> out;
    for (rt::Table* t : data::all_tables()) out.push_back(t->snapshot());
    return out;
}

std::string rows_of_the_company() {
    return testkit::query_value("SELECT COUNT(*) FROM EMP") + " " +
           testkit::query_value("SELECT COUNT(*) FROM PCR") + " " +
           testkit::query_value("SELECT COUNT(*) FROM CPR");
}

class StartsFromTheCompany : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(testkit::use_demo_company(first_)) << rt::driver_message();
        buffers_ = record_buffers();
        rows_ = rows_of_the_company();
    }
    demo::Summary first_;
    std::vector<rt::RecordSnapshot> buffers_;
    std::string rows_;
};

TEST_F(StartsFromTheCompany, AsACopyMadeByUseDemoCompanyWouldLeaveIt) {
    EXPECT_GT(first_.employees, 0);
    EXPECT_NE(rows_, "0 0 0");
    demo::Summary again;
    ASSERT_TRUE(testkit::use_demo_company(again)) << rt::driver_message();  // copied now
    EXPECT_EQ(again.employees, first_.employees);
    EXPECT_EQ(again.yearly_values, first_.yearly_values);
    EXPECT_EQ(again.system_years, first_.system_years);
    EXPECT_EQ(again.periods, first_.periods);
    EXPECT_EQ(again.existing, first_.existing);
    EXPECT_EQ(rows_of_the_company(), rows_);
    EXPECT_TRUE(record_buffers() == buffers_);
}

}  // namespace
