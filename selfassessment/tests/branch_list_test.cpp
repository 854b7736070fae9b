// The pair list rebuilt by two users at once, each on a connection of its own: one row per
// pair at the end, no failure.
#include "selfassessment/media/branch_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "data/globals.h"
#include "data/schema.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

struct BranchList : testkit::DbTest {};

TEST_F(BranchList, TwoRebuildsAtOnceLeaveOneRowPerPair) {
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS1', 'B01', 'SA'), "
                  "('EPS1', 'B01', 'PE'), ('AFP1', 'B01', 'PE'), ('AFP1', 'B02', 'PE'), ('ARL1', "
                  "'B02', 'RP')"));
    std::atomic<long> failed{0};
    auto rebuild = [&] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        for (int n = 0; n < 10; ++n)
            if (QIRNA::rebuild_branch_list(false) != 4) ++failed;
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    std::thread first(rebuild), second(rebuild);
    first.join();
    second.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(testkit::query_joined("SELECT EMP_SS, SUCURSAL FROM ESU ORDER BY 1, 2", "{}/{}", " "),
              "AFP1/B01 AFP1/B02 ARL1/B02 EPS1/B01");
}

}  // namespace
