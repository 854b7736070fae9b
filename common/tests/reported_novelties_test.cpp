// The policies' view of reported novelties: one concept's totals split at the salary
// change, and the hours of a grouping's concepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// The last two members have defaults, so a case that lists only five values gets the employee's
// own cost centre and a blank loan.
struct ReportedNoveltiesTestNovelty {
    const char* concept_code;
    double hours, value;
    const char* operation;
    int paid_day;  // of December 2026; 0: no date
    const char* cost_centre = "CC00";
    const char* loan = "";
};

// The procedures read and write process-wide globals and table buffers, so these are reset on both
// sides of a test: after the base set-up, and before the base tear-down.
class ReportedNoveltiesTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    static void reset() {
        GLO.TAB_N.free();
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.N_NVN = 0;
        GLO.W_F_CAMBIO = rt::Date{};
        GLO.TBW = "";
        GLO.W_CCOSTO = "";
        EMP.clear();
        // The default novelty carries the same cost centre as this employee, so W_CCOSTO can only
        // change through a novelty that names another one.
        EMP.EMPLEADO = "E100";
        EMP.CCOSTO = "CC00";
        // The trace line about an empty grouping names this concept, not one of the loaded
        // novelties.
        TBC.CONCEPTO = "0100";
    }
    // Replaces the whole table. Each novelty is built in the buffer and inserted in concept order,
    // so a case may list its novelties in any order of concepts.
    static void load(const std::vector<ReportedNoveltiesTestNovelty>& novelties) {
        GLO.TAB_N.free();
        for (const ReportedNoveltiesTestNovelty& n : novelties) {
            TabNEntry& e = GLO.TAB_N.buffer;
            // The entry starts blank each time; otherwise fields that load does not set, such as
            // CUOTA_P, would carry over from the previous novelty.
            e = TabNEntry{};
            e.CONCEPTO = n.concept_code;
            e.HORAS = n.hours;
            e.VALOR = n.value;
            e.OPERACION = n.operation;
            e.F_P_LIQ = n.paid_day > 0 ? make_date(12, n.paid_day, 2026) : rt::Date{};
            e.CCOSTO = n.cost_centre;
            e.N_PRESTAMO = n.loan;
            GLO.TAB_N.add_sorted(tabn_concept_less);
        }
        // The count has to go with the rows: with N_NVN at 0, O_NOVREP answers 0 even when the
        // table holds matching novelties.
        GLO.N_NVN = static_cast<std::int32_t>(novelties.size());
    }
};

// ---- One concept's totals ---------------------------------------------------------------

TEST_F(ReportedNoveltiesTest, TotalsByOperationAndSalaryChange) {
    // The expected hours dated before the change are basa, those dated on or after it basd; hrs_p
    // and vlr_p are the pending hours and value, which stay out of hrs and vlr.
    struct Case {
        const char* what;
        std::vector<ReportedNoveltiesTestNovelty> novelties;
        int change_day;  // 0: no salary change in the period
        int count;
        double hrs, vlr, basa, basd, hrs_p, vlr_p;
    };
    // In the second case 6 hours on the 10th fall before the 16th and 4 hours on the 20th after
    // it, so the total of 10 splits into 6 and 4, and the values add to 60 + 45 = 105. Without a
    // change date both halves stay 0, even though hours were paid.
    const Case cases[] = {
        {"blank for payment, 2 pending",
         {{"0100", 8, 80, "", 5}, {"0100", 4, 40, "2", 5}},
         0,
         1,
         8,
         80,
         0,
         0,
         4,
         40},
        {"7 and 8 both paid, split at a change on the 16th",
         {{"0100", 6, 60, "7", 10}, {"0100", 4, 45, "8", 20}},
         16,
         2,
         10,
         105,
         6,
         4,
         0,
         0},
        {"paid on the change date itself goes after it",
         {{"0100", 3, 30, "", 16}},
         16,
         1,
         3,
         30,
         0,
         3,
         0,
         0},
        {"other operations add nothing",
         {{"0100", 5, 50, "5", 2}, {"0100", 1, 10, "X", 2}},
         16,
         0,
         0,
         0,
         0,
         0,
         0,
         0},
        {"other concepts are left out",
         {{"0050", 9, 90, "", 1}, {"0100", 2, 20, "", 1}, {"0200", 7, 70, "", 1}},
         0,
         1,
         2,
         20,
         0,
         0,
         0,
         0},
        {"no novelty of the concept", {{"0050", 9, 90, "", 1}}, 16, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        load(c.novelties);
        GLO.W_F_CAMBIO = c.change_day > 0 ? make_date(12, c.change_day, 2026) : rt::Date{};
        // Left-overs of an earlier concept never survive the call.
        GLO.W_HRS = GLO.W_VLR = GLO.W_HRS_BASA = GLO.W_HRS_BASD = GLO.W_HRS_P = GLO.W_VLR_P = 99;
        // The code is passed with a trailing blank and must still match the novelties stored as
        // "0100".
        EXPECT_EQ(O_NOVREP("0100 "), c.count) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_HRS, c.hrs) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_VLR, c.vlr) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_HRS_BASA, c.basa) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_HRS_BASD, c.basd) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_HRS_P, c.hrs_p) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_VLR_P, c.vlr_p) << c.what;
    }
}

// The line reference is a fixed-width text: 12 characters of loan, 3 from CUOTA_P, 4 from
// CPTO_ASOC, and a tail of 11 that the call leaves as it was.
TEST_F(ReportedNoveltiesTest, LineReferenceAndCostCentre) {
    load({{"0100", 1, 10, "", 1, "CC00", "000000000777"}, {"0100", 0, 25, "2", 1, "CC77", "P55"}});
    GLO.TAB_N.entry(1).CUOTA_P = "003";
    GLO.TAB_N.entry(1).CPTO_ASOC = "0900";
    GLO.TBW = "000000000001999000011111111111";
    // The answer counts the paid novelty alone, although the pending one also leaves its mark on
    // the loan and the cost centre.
    EXPECT_EQ(O_NOVREP("0100"), 1);
    // The first novelty's references; the pending one's loan replaces the loan only.
    EXPECT_EQ(GLO.TBW.str(), "P55         003090011111111111");
    // A cost centre other than the employee's, even on a novelty that is not paid.
    EXPECT_EQ(GLO.W_CCOSTO.str(), "CC77");
    // The table is left positioned on the last novelty of the concept, here the second.
    EXPECT_EQ(GLO.TAB_N.pointer(), 2);

    // Without novelties of the concept the line reference and cost centre stay.
    EXPECT_EQ(O_NOVREP("0999"), 0);
    EXPECT_EQ(GLO.TBW.str(), "P55         003090011111111111");
    EXPECT_EQ(GLO.W_CCOSTO.str(), "CC77");
    GLO.N_NVN = 0;  // the run says there are none
    EXPECT_EQ(O_NOVREP("0100"), 0);
    EXPECT_DOUBLE_EQ(GLO.W_VLR, 0);
}

// With 256 novelties a one-byte count would wrap to 0. The count holds at 255 while the hours go
// on adding up to 256, so the count is not a reliable number of rows at that limit.
TEST_F(ReportedNoveltiesTest, CountStopsAt255RatherThanWrapping) {
    std::vector<ReportedNoveltiesTestNovelty> many(
        256, ReportedNoveltiesTestNovelty{"0100", 1, 1, "", 1});
    load(many);
    EXPECT_EQ(O_NOVREP("0100"), 255);
    EXPECT_DOUBLE_EQ(GLO.W_HRS, 256);
}

// ---- The hours of a grouping's concepts ----------------------------------------------------

class GroupingNoveltiesTest : public ReportedNoveltiesTest {
  protected:
    void SetUp() override {
        ReportedNoveltiesTest::SetUp();
        // One concept adds its novelties in full and the other subtracts half of its own, so a
        // lost sign or percentage changes the expected totals.
        for (const demo::GroupingRow& g : {demo::GroupingRow{"HEXT", "A001", "A", "+", 100},
                                           demo::GroupingRow{"HEXT", "B001", "B", "-", 50}}) {
            ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
        }
    }
    bool traced(const std::string& piece) const { return trace_has(piece); }
};

// A001 contributes 8 hours and 800 before the change on the 16th; B001 contributes 50% of 4 hours
// and of 400 after it, with a minus sign: -2 and -200.
TEST_F(GroupingNoveltiesTest, SignedPercentagesByKind) {
    load({{"A001", 8, 800, "", 10},
          {"B001", 4, 400, "", 20},
          {"A001", 0, 100, "", 10},    // no hours: never counts
          {"A001", 5, 500, "7", 10},   // not an ordinary novelty
          {"C001", 9, 900, "", 10}});  // not in the grouping
    GLO.W_F_CAMBIO = make_date(12, 16, 2026);
    struct Case {
        std::uint8_t kind;
        double want;
    };
    // Kinds 0 and 1 give the total value and hours, 2 and 3 the part before the change, 4 and 5
    // the part after it. The other two numbers tried, 7 and 255, give the total hours, as kind 1
    // does.
    const Case cases[] = {{0, 800 - 200}, {1, 8 - 2}, {2, 800},   {3, 8},
                          {4, -200},      {5, -2},    {7, 8 - 2}, {255, 6}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(O_RESTBA("HEXT", "E100", c.kind), c.want) << "kind " << int(c.kind);
    }
    // Without a salary change nothing is dated before or after it.
    GLO.W_F_CAMBIO = rt::Date{};
    EXPECT_DOUBLE_EQ(O_RESTBA("HEXT", "", 2), 0);
    EXPECT_DOUBLE_EQ(O_RESTBA("HEXT", "", 4), 0);
    // The undated total does not depend on the change: 8 - 2 = 6 hours, also with a blank
    // employee.
    EXPECT_DOUBLE_EQ(O_RESTBA("HEXT", "", 1), 6);
}

// The answer 0 alone could also mean that the hours cancel out, so the trace line is what tells a
// grouping without concepts apart.
TEST_F(GroupingNoveltiesTest, AGroupingWithoutConceptsIsTracedAndGivesZero) {
    load({{"A001", 8, 800, "", 10}});
    EXPECT_DOUBLE_EQ(O_RESTBA("NADA", "E100", 1), 0);
    EXPECT_TRUE(
        traced("En o_restaba Agrupación NADA Sin Conceptos - Revise Para el concepto 0100"));
    // A quote in the grouping stays inside its literal.
    EXPECT_DOUBLE_EQ(O_RESTBA("H'X", "E100", 1), 0);
    EXPECT_FALSE(traced(" ERROR LEER CAD "));
}

}  // namespace
