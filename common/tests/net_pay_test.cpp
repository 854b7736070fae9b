// An employee's net pay of a period from the recorded movement, split between the ordinary
// net and the separate net of a grouping; and the worksheet rows' structure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/meft.h"
#include "data/tables/mlq.h"
#include "data/tables/wdum.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kTestsNetPayTestEmployee = "E500";

// The order of the members matters, since the tests fill them by position and the last three may
// be left off: {"0010", "1", 0, 8} is an earning of value 0 with 8 hours, a blank state and cost
// centre CC01.
struct TestsNetPayTestRow {
    const char* concept_code;
    const char* kind;  // "1" earning, "2" deduction
    double value;
    double hours = 0;
    const char* state = "";
    const char* cost_centre = "CC01";
};

class NetPayTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // GLO outlives a test, so this queue is released before each one instead of being carried
        // over.
        GLO.QCAD.free();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it. The key may
    // already have its row: the cases below write the same two keys over and over.
    static void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.description = key;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Adds to whatever MLQ already holds. No period is set on the row, so it counts in net() only
    // while MovementRow's own defaults agree with the period asked for there.
    static void rows(const std::vector<TestsNetPayTestRow>& rs) {
        for (const TestsNetPayTestRow& r : rs) {
            demo::MovementRow m;
            m.employee = kTestsNetPayTestEmployee;
            m.concept_code = r.concept_code;
            m.concept_kind = r.kind;
            m.value = r.value;
            m.hours = r.hours;
            m.state = r.state;
            m.cost_centre = r.cost_centre;
            ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
        }
    }
    // Kind 0 asks for the ordinary net and 1 for the separate one. A blank level and value ask for
    // the employee's whole movement.
    static double net(int kind, const char* level = "", const char* value = "") {
        return O_CARGARNETO(kTestsNetPayTestEmployee, "01", "01", "2026", "12", "1",
                            static_cast<std::uint8_t>(kind), level, value);
    }
};

TEST_F(NetPayTest, OrdinaryAndSeparateNet) {
    struct Case {
        const char* what;
        std::vector<TestsNetPayTestRow> rows;
        const char* grouping;  // "CH:AGRUP"
        const char* left_out;  // "CH006:CptoComf"
        double ordinary, separate;
    };
    // Traced through the less obvious rows: in the second case 400 + 600 count, the row of 8 hours
    // has no value to add and the deduction of 250 has state "1", so 1000 is left. In the grouping
    // case 1000 - 300 = 700 stays ordinary and 200 - 150 = 50 goes apart. In the last, 300 - 500
    // is below zero, so the concept is dropped whole and the net is 1000, not 800.
    const Case cases[] = {
        {"two earnings and a deduction",
         {{"0001", "1", 600}, {"0002", "1", 400}, {"1000", "2", 300}},
         "",
         "",
         700,
         0},
        {"one concept in several rows, a pending row and a value in hours",
         {{"0001", "1", 400}, {"0001", "1", 600}, {"0010", "1", 0, 8}, {"1000", "2", 250, 0, "1"}},
         "",
         "",
         1000,
         0},
        // The deduction would leave the second net at -100: it goes to the separate net.
        {"a deduction larger than the earnings",
         {{"0001", "1", 700}, {"1000", "2", 800}},
         "",
         "",
         700,
         -800},
        // The earning left out of the second net makes the same deduction too large.
        {"the concept left out of the second net",
         {{"0001", "1", 600}, {"0002", "1", 400}, {"1000", "2", 700}},
         "",
         "0002",
         1000,
         -700},
        {"a concept of the grouping counts only apart",
         {{"0001", "1", 1000}, {"0610", "1", 200}, {"1200", "2", 150}, {"1000", "2", 300}},
         "SEPA",
         "",
         700,
         50},
        {"a concept whose rows sum below zero counts nowhere",
         {{"0001", "1", 1000}, {"0003", "1", 300}, {"0003", "1", -500}},
         "",
         "",
         1000,
         0},
    };
    // These two rows stay for all the cases, but only the case that names SEPA in CH:AGRUP has
    // movement of 0610 and 1200.
    ASSERT_TRUE(demo::put_grouping({"SEPA", "0610", "Aparte", "+", 100}));
    ASSERT_TRUE(demo::put_grouping({"SEPA", "1200", "Aparte", "+", 100}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rows() only adds, so without this the earlier cases' movement would be summed into this
        // one.
        db().exec("DELETE FROM MLQ");
        rows(c.rows);
        // Both parameters are written even when blank, or the previous case's grouping or left out
        // concept would still apply.
        parameter("CH:AGRUP", c.grouping);
        parameter("CH006:CptoComf", c.left_out);
        EXPECT_DOUBLE_EQ(net(0), c.ordinary);
        EXPECT_DOUBLE_EQ(net(1), c.separate);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(NetPayTest, OneStructureUnitOnly) {
    // CC01 holds 1000 and CC02 holds 500 - 200 = 300, so an unfiltered net is 1300 and each
    // expected figure tells which rows were taken.
    rows({{"0001", "1", 1000, 0, "", "CC01"},
          {"0002", "1", 500, 0, "", "CC02"},
          {"1000", "2", 200, 0, "", "CC02"}});
    EXPECT_DOUBLE_EQ(net(0, "Ccosto", "CC01"), 1000);
    EXPECT_DOUBLE_EQ(net(0, "CCOSTO", "CC02"), 300);
    EXPECT_DOUBLE_EQ(net(0, "Empleado", "CC02"), 1300);  // no filter
    EXPECT_DOUBLE_EQ(net(0, "Cualquiera", "CC02"), 1300);
    // A level that does filter, with a value no row has, gives zero and does not fall back to the
    // whole movement.
    EXPECT_DOUBLE_EQ(net(0, "Ccosto", "CC09"), 0);
}

// The structure value comes from outside: a quote in it stays inside the literal, so it
// can only fail to match, never widen the selection or break the statement.
TEST_F(NetPayTest, AQuoteInTheStructureValueIsOnlyAValue) {
    rows({{"0001", "1", 1000, 0, "", "CC01"}, {"0002", "1", 500, 0, "", "O'HARA"}});
    // Were the quote to end the literal, the OR would select both rows and the net would be 1500.
    EXPECT_DOUBLE_EQ(net(0, "Ccosto", "CC09' OR '1' = '1"), 0);
    EXPECT_DOUBLE_EQ(net(0, "Ccosto", "O'HARA"), 500);
    EXPECT_EQ(rt::failure_count(), 0);
    bool statement_traced = false;
    for (const std::string& l : trace()) {
        // Both fragments have to be in the same traced line: the statement's label and the value
        // with its quote doubled.
        if (l.find(" FILTRADO MLQ ") != std::string::npos &&
            l.find("MLQ.CCOSTO = 'O''HARA'") != std::string::npos) {
            statement_traced = true;
        }
    }
    EXPECT_TRUE(statement_traced);
}

TEST_F(NetPayTest, WorksheetRowsLeaveTheLastRowsStructureInTheBuffer) {
    LqmeftQueue q;
    for (const char* centre : {"CC01", "CC02"}) {
        MEFT.clear();
        MEFT.CCOSTO = centre;
        MEFT.DPTO = std::string("D-") + centre;
        MEFT.HORARIO = "H1";
        MEFT.VALOR = 99;  // not a structure field
        q.buffer.RECORD = MEFT.snapshot();
        q.buffer.PARAMETRO = "X";
        q.add();
    }
    // The loop above left CC02 in this very buffer. Cleared, the structure checked below can only
    // have come from the queue, and the zero in VALOR shows that the 99 of the snapshots was not
    // brought along.
    MEFT.clear();
    MEFT.EMPLEADO = kTestsNetPayTestEmployee;
    O_GRABMEFT(q, 1);
    EXPECT_EQ(MEFT.CCOSTO.str(), "CC02");
    EXPECT_EQ(MEFT.DPTO.str(), "D-CC02");
    EXPECT_EQ(MEFT.HORARIO.str(), "H1");
    EXPECT_EQ(MEFT.EMPLEADO.str(), kTestsNetPayTestEmployee);
    EXPECT_DOUBLE_EQ(MEFT.VALOR, 0);
    EXPECT_EQ(q.records(), 2);
    rt::OpenedHere wdum(WDUM);
    ASSERT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM MEFT"));
    ASSERT_TRUE(WDUM.next());
    EXPECT_EQ(WDUM.C1.clip(), "0");  // no row written
    // The buffer ends with the last row's structure, so the trace is what shows that the first row
    // was gone through too.
    const bool written = trace_has(" O_GRABMEFT dpto D-CC01 ccosto CC01");
    EXPECT_TRUE(written);
}

}  // namespace
