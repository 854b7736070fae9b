// nomina post provisions and contributions on the demo database, on the engine of the test
// database: the month's run and its final message, bad input refused before anything is
// read, and a run of the same kind and month held elsewhere refused at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PostProvisions : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string schema;
        db_ = testkit::open_test_database(dir_.file("n.db"), schema);
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        rt::process_connection().close();
        schema_ = schema;
        ASSERT_EQ(nomina("demo").status, 0);
        ASSERT_EQ(nomina("--user ana rights --grant Demla:PrvCCO_SM").status, 0);
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome post(const std::string& order, const std::string& extra = {}) {
        return nomina("--user ana post " + order + " --ano-contable 2026 --mes-contable 12 " +
                      extra);
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(PostProvisions, TheMonthRunsBothFortnightsAndSaysNothingWasGenerated) {
    for (const char* order : {"provisions", "contributions"}) {
        const Outcome o = post(order);
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_TRUE(has(o.out, "Proceso de Provisiones No generado Revise")) << o.out;
    }
}

TEST_F(PostProvisions, BadInputIsRefusedWithNothingWritten) {
    const std::vector<std::string> cases = {
        "--user ana post provisions --ano-contable 2026 --mes-contable 00",
        "--user ana post provisions --ano-contable 2026 --mes-contable 12 "
        "--comprobante-filtro NOEXISTE",
        "--user ana post provisions --ano-contable 2026 --mes-contable 12 "
        "--clasificacion Color --from A --to B",
        "--user eva post provisions --ano-contable 2026 --mes-contable 12",
    };
    for (const std::string& c : cases) {
        const Outcome o = nomina(c);
        EXPECT_NE(o.status, 0) << c << "\n" << o.out;
        EXPECT_TRUE(has(o.out, "nomina: ")) << c << "\n" << o.out;
    }
}

TEST_F(PostProvisions, ARunOfTheSameKindAndMonthHeldElsewhereRefusesAtOnce) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    data::RunLock other;
    ASSERT_EQ(
        other.take_units(c, "Demla:PrvCCO_SM", "Contabilización de Provisiones PRINCIPAL 2026-12",
                         "luis", "SELECT 'PRINCIPAL' AS UNIDAD"),
        data::RunLock::Outcome::Taken)
        << other.why();
    const Outcome o = post("provisions");
    EXPECT_EQ(o.status, 4) << o.out;
    EXPECT_TRUE(has(o.out, "usuario luis")) << o.out;
    // The contributions of the month are another scope.
    EXPECT_EQ(post("contributions").status, 1);
}

}  // namespace
