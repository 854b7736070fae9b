// The bases of a concept grouping over other sources and ranges than the current
// period's movement: settlement lines, the period's novelties, the periods of an
// agreement, the movement per period, the older accumulation average and the movement
// between two dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/empz.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/vld.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Default employee of the rows the helpers write and of the calls under test. Some expected trace
// texts spell out E300, and others the concept 0700, as literals, so a new value here means
// changing those strings too.
constexpr const char* kMovementBasesTestEmployee = "E300";
constexpr const char* kMovementBasesTestConcept = "0700";  // the concept being computed

// Shared ground of the cases. The routines under test take much of their input from process-wide
// buffers and queues (GLO, TBC, EMP, EMPV, EMPZ, LQE), so a case sets the database rows and these
// globals together. The helpers write rows through the demo functions. The derived fixtures add
// the rows and the call wrapper of one source of movement.
class MovementBasesTest : public testkit::DbTest {
  protected:
    // The base class goes first because the groupings below are rows written to its database. A
    // case that adds rows under BASE changes the sums expected from it.
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset_run();
        // The grouping of every case: a "+" concept at 100 and a "-" one at 50.
        grouping("BASE", "A001", "+", 100);
        // The negative concept at half its value makes a sign or a percentage left out visible:
        // 200 of B001 takes 100 off a base, not 200 and not nothing.
        grouping("BASE", "B001", "-", 50);
        // A concept that belongs to another grouping. Rows of X999 check that a base of BASE
        // leaves out what its grouping does not name.
        grouping("OTRA", "X999", "+", 100);
    }
    // The globals outlive the test object, so they are emptied again here; otherwise a queue or an
    // agreement set by one case would reach whatever runs next in the process.
    void TearDown() override {
        reset_run();
        testkit::DbTest::TearDown();
    }
    // Frees the run's queues, then clears the agreement, the work concept and the table buffers.
    // With the queues empty the routines read the tables, which is the state the uncached passes
    // start from. The employee's payroll is put back to 01 / 01, the one most helpers write under.
    static void reset_run() {
        GLO.QCAD.free();
        GLO.QCPR.free();
        GLO.QMLQ.free();
        GLO.QCVR.free();
        GLO.QPTOI.free();
        GLO.QPTOI.buffer = QptoiEntry{};
        GLO.TAB_C.buffer = TabCEntry{};
        // Must be the same concept that variable() stores its rows under, or the switches the
        // cases set would belong to a different concept from the one being computed. The warnings
        // name this concept as well.
        TBC.CONCEPTO = kMovementBasesTestConcept;
        GLO.CONVENIO = "";
        GLO.IND_CONVENIO = "";
        GLO.W_CONCEPTO = "";
        EMPZ.clear();
        EMPV.clear();
        LQE.clear();
        LQD.clear();
        VLD.clear();
        EMP.clear();
        EMP.EMPLEADO = kMovementBasesTestEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
    }
    // An ASSERT inside a helper leaves only the helper: the failure is recorded, but the calling
    // test goes on to its next line. This holds for the other row helpers too.
    static void grouping(const char* code, const char* concept_code, const char* sign,
                         double percent) {
        ASSERT_TRUE(demo::put_grouping({code, concept_code, "", sign, percent}))
            << rt::driver_message();
    }
    // Cases call this again with the same name to turn a switch on and back off, so they count on
    // a second put replacing the value. Switching off is storing an empty value, not deleting the
    // row.
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(
            demo::put_concept_variable({kMovementBasesTestConcept, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    // A parameter is not tied to the concept being computed, unlike variable(). Repeated calls
    // with one key are expected to leave the last value in force.
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // The defaults give a closed period (state "1") of payroll 01; an empty state makes it an open
    // one. The payroll code is used for both type and class, so the two cannot differ in rows
    // written here.
    static void period(const char* year, const char* month, const char* prd, rt::Date first,
                       rt::Date last, const char* state = "1", const char* kind = "",
                       const char* payroll = "01") {
        demo::PeriodRow p;
        p.payroll_type = payroll;
        p.payroll_class = payroll;
        p.year = year;
        p.month = month;
        p.period = prd;
        p.first_day = first;
        p.last_day = last;
        p.state = state;
        p.kind = kind;
        p.accounting_month = month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    // A movement row; the loan and the area are written into the row afterwards.
    struct Mov {
        // Cases fill this struct by position, so the order of the fields is part of every call. A
        // new field belongs at the end with a default; one put in the middle would shift the
        // values of the existing lists, often without a compile error since most fields are
        // strings.
        const char* concept_code;
        double value;
        double hours = 0;
        const char* year = "2026";
        const char* month = "03";
        const char* prd = "1";
        const char* state = "";
        const char* loan = "";
        const char* area = "";
        const char* employee = kMovementBasesTestEmployee;
        const char* payroll = "01";
        const char* agreement = "";
    };
    // Writes the row in two steps: put_movement for the common fields, then, when a loan or an
    // area is given, a second pass that reads the same row back and updates it.
    static void movement(const Mov& m) {
        demo::MovementRow r;
        r.employee = m.employee;
        r.concept_code = m.concept_code;
        r.value = m.value;
        r.hours = m.hours;
        r.year = m.year;
        r.month = m.month;
        r.period = m.prd;
        r.state = m.state;
        r.payroll_type = m.payroll;
        r.payroll_class = m.payroll;
        r.agreement = m.agreement;
        ASSERT_TRUE(demo::put_movement(r)) << rt::driver_message();
        if (rt::clip(m.loan).empty() && rt::clip(m.area).empty()) return;
        // The number of the row just written is still in the buffer. It has to be saved before the
        // clear below, which would lose it.
        const std::int32_t id = MLQ.CNSMLQ;
        ASSERT_TRUE(MLQ.open());
        MLQ.clear();
        MLQ.CNSMLQ = id;
        // The whole row is read by its key before two fields are changed, so that the put writes
        // the other columns back with their values and not with the cleared ones.
        ASSERT_TRUE(MLQ.get(MLQ.MLQLLAVE0));
        MLQ.N_PRESTAMO = m.loan;
        MLQ.AREA = m.area;
        ASSERT_TRUE(MLQ.put()) << rt::driver_message();
        MLQ.close();
    }
    // Returns the matching lines and not just whether there are any, because the trace grows
    // during a test: cases count before and after a call and compare the difference.
    std::vector<std::string> lines_with(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : trace()) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    bool traced(const std::string& part) const { return trace_has(part); }
    // The run's caches of groupings and periods, loaded as the run loads them.
    static void load_caches() {
        O_CARGARCAD();
        O_CARGARCPR();
    }
    // The same, with the groupings and periods then gone from the tables, so that only the
    // caches can give the answer.
    void load_caches_alone() {
        // Loading has to come before the deletes, or there would be nothing to load. The two
        // tables stay empty for the rest of the test, which is why the loops over {false, true}
        // run the cached pass last and what follows them works from the caches.
        load_caches();
        ASSERT_TRUE(db().exec("DELETE FROM CAD"));
        ASSERT_TRUE(db().exec("DELETE FROM CPR"));
    }
};

// ---- Settlement lines ----------------------------------------------------------------------

class SettlementBaseTest : public MovementBasesTest {
  protected:
    // Retirement date that base() asks for. Lines and headers get it unless a case passes another
    // date to place a settlement outside the selection.
    const rt::Date kRetired = make_date(3, 20, 2026);
    // Returns the number the new header was given, for line() to hang its rows on. EXPECT is used
    // because ASSERT needs a function returning void; after a failure the id may still be 0. An
    // empty date counts as false and gives way to kRetired.
    std::int32_t header(rt::Date retired = {}) {
        std::int32_t id = 0;
        EXPECT_TRUE(
            demo::put_settlement_header({kMovementBasesTestEmployee, retired ? retired : kRetired,
                                         retired ? retired : kRetired, "2", "2026031"},
                                        id));
        return id;
    }
    // Hours are derived as value / 100, so one amount serves two checks: 500 gives 5 hours. Days
    // are given apart so that a mix-up of hours and days shows.
    void line(std::int32_t header_id, const char* concept_code, double value, double days = 0,
              const char* state = "", rt::Date retired = {}) {
        demo::SettlementLineRow l;
        l.header = header_id;
        l.employee = kMovementBasesTestEmployee;
        l.retired = retired ? retired : kRetired;
        l.concept_code = concept_code;
        l.value = value;
        l.hours = value / 100;
        l.days = days;
        l.state = state;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // Kind 0 asks for the value, 1 for the hours and 2 for the days. The concept is written out
    // here and is the same as kMovementBasesTestConcept.
    double base(std::uint8_t kind, const char* grouping = "BASE") {
        return O_BASELD(kMovementBasesTestEmployee, kRetired, grouping, "0700", kind);
    }
};

TEST_F(SettlementBaseTest, LinesOfTheDateWithSignsPercentagesAndStatus) {
    const std::int32_t first = header();
    line(first, "A001", 500, 10);
    line(first, "A001", 300, 5);
    line(first, "B001", 200, 4);                                // - 50 %: -100
    line(first, "X999", 900, 9);                                // outside the grouping
    line(first, "A001", 1000, 30, "", make_date(6, 30, 2025));  // another retirement date
    line(first, "A001", 400, 8, "2");                           // paid in kind
    // Value, hours and days are summed together; the kind picks one.
    EXPECT_DOUBLE_EQ(base(0), 700);
    // Hours 5 + 3 less half of 2 make 7; days 10 + 5 less half of 4 make 13. The sign and the
    // percentage thus apply to the three totals alike.
    EXPECT_DOUBLE_EQ(base(1), 7);
    EXPECT_DOUBLE_EQ(base(2), 13);
    EXPECT_DOUBLE_EQ(base(7), 7) << "any kind but 0 and 2 is the hours";
    variable("Ldf:TomaEspecie", "s");
    EXPECT_DOUBLE_EQ(base(0), 1100) << "the lines in kind with the switch";

    // With a header loaded only its lines are read; without, every settlement of the
    // employee, and the date alone selects.
    const std::int32_t second = header();
    // With the in-kind switch still on, the first settlement gives 1100. The header in LQE narrows
    // the answer to this line's 50, and with LQE.CNS back at 0 both settlements add up to 1150.
    line(second, "A001", 50);
    LQE.CNS = second;
    EXPECT_DOUBLE_EQ(base(0), 50);
    LQE.CNS = 0;
    EXPECT_DOUBLE_EQ(base(0), 1150);

    // The grouping comes from CAD whatever the run's cache holds.
    GLO.QCAD.buffer.AGRUPACION = "BASE";
    // The queue now says that BASE is X999 at 100 %. Read from there, the base would take the 900
    // of the X999 line; an unchanged 1150 shows that the table was used.
    GLO.QCAD.buffer.CONCEPTO = "X999";
    GLO.QCAD.buffer.SIGNO = "+";
    GLO.QCAD.buffer.PORCENT = 100;
    GLO.QCAD.add();
    EXPECT_DOUBLE_EQ(base(0), 1150);
    EXPECT_EQ(rt::failure_count(), 0);
}

// A line marked as a reliquidation counts by its difference from the earlier figures: 1200 - 1000
// gives 200 and 12 - 10 gives 2 hours. Its 30 days do not count at all.
TEST_F(SettlementBaseTest, AReliquidationLineAddsWhatItChangesUnlessEnteredByHand) {
    const std::int32_t original = header(make_date(1, 31, 2026));
    const std::int32_t again = header();
    demo::SettlementLineRow l;
    l.header = again;
    l.employee = kMovementBasesTestEmployee;
    l.retired = kRetired;
    l.concept_code = "A001";
    l.value = 1200;
    l.hours = 12;
    l.days = 30;
    l.reliquidation = "1";
    l.reliquidated = original;
    l.value_before = 1000;
    l.hours_before = 10;
    ASSERT_TRUE(demo::put_settlement_line(l));
    EXPECT_DOUBLE_EQ(base(0), 200);
    EXPECT_DOUBLE_EQ(base(1), 2);
    EXPECT_DOUBLE_EQ(base(2), 0) << "no days";

    // The same struct is written again with the reliquidation mark and the earlier figures still
    // in it, so the manual mark has to win over them. The whole 1200 at - 50 % gives -600, where
    // the difference alone would have given -100; the days count again, 30 at - 50 %.
    l.manual = "1";
    l.concept_code = "B001";
    ASSERT_TRUE(demo::put_settlement_line(l));
    // The manual one at its whole value, at - 50 %.
    EXPECT_DOUBLE_EQ(base(0), 200 - 600);
    EXPECT_DOUBLE_EQ(base(2), -15);
}

// Pins down what the call leaves in the shared buffers, since calling code may go on reading them:
// one field is restored, while the settings and the last line read stay loaded.
TEST_F(SettlementBaseTest, TheCallersBuffersAndAGroupingWithoutConcepts) {
    const std::int32_t id = header();
    line(id, "A001", 500);
    ASSERT_TRUE(demo::put_settlement_settings("S"));
    // Emptied after the settings row is written, so that the "S" found in VLD afterwards can only
    // have been read by the call itself.
    VLD.clear();
    // Set after line() has written its row, which uses the same table. The mark stands for a line
    // the caller has in hand when it asks for the base.
    LQD.MANUAL_ = "M";
    EXPECT_DOUBLE_EQ(base(0), 500);
    EXPECT_EQ(LQD.MANUAL_, "M") << "the manual mark of the caller's line is put back";
    EXPECT_EQ(VLD.F_RET_INCL, "S") << "the settings row stays in the buffer";
    EXPECT_EQ(LQD.CONCEPTO, "A001") << "the last line read stays";

    EXPECT_DOUBLE_EQ(base(0, "NADA"), 0);
    EXPECT_TRUE(traced("En O_baseld Agrupacion NADA del 0700 Sin Conceptos - Revise"));
    // The table must also be left closed when the grouping has no concepts, a path with no lines
    // to sum.
    EXPECT_FALSE(LQD.is_open());
}

// ---- Novelties of the period ---------------------------------------------------------------

class NoveltyBaseTest : public MovementBasesTest {
  protected:
    // Hours follow the value at one hundredth here too. The operation is the novelty's status:
    // blank and "2" can enter the base, while "5" and "7" stay out.
    static void novelty(const char* concept_code, double value, const char* operation,
                        const char* agreement = "", std::int32_t contract = 0) {
        demo::NoveltyRow n;
        n.employee = kMovementBasesTestEmployee;
        n.concept_code = concept_code;
        n.value = value;
        n.hours = value / 100;
        n.operation = operation;
        n.agreement = agreement;
        n.agreement_contract = contract;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
};

// Blank and pending rows give 1000 + 300 - 200 = 1100, and 10 + 3 - 2 = 11 hours. With the pending
// one left out they give 800 and 8.
TEST_F(NoveltyBaseTest, BlankAndPendingNoveltiesWithSignsPercentagesAndTheirSwitches) {
    novelty("A001", 1000, "");
    novelty("A001", 300, "2");
    novelty("A001", 700, "5");  // kept out of the run
    novelty("A001", 900, "7");
    novelty("B001", 400, "");
    novelty("X999", 500, "");
    // Another period's novelty.
    demo::NoveltyRow other;
    // Amounts for the rows that must stay out are large on purpose: this one would add 5000 and
    // the neighbour's would take 3500 off, so a lost filter on period or employee cannot be
    // mistaken for a rounding matter.
    other.employee = kMovementBasesTestEmployee;
    other.concept_code = "A001";
    other.value = 5000;
    other.period = "2";
    ASSERT_TRUE(demo::put_novelty(other));
    // Another employee's novelty of a concept of the grouping.
    demo::NoveltyRow neighbour;
    neighbour.employee = "OTRO";
    neighbour.concept_code = "B001";
    neighbour.value = 7000;
    ASSERT_TRUE(demo::put_novelty(neighbour));

    struct Case {
        const char* without_pending;  // "NvnSinNVP"
        double value, hours;
    } cases[] = {
        {"", 1000 + 300 - 200, 11},
        {"s", 1100, 11},  // only the upper-case letter leaves the pending ones out
        {"S", 1000 - 200, 8},
    };
    // The variable is rewritten on each turn, so the order of the cases does not matter. Value and
    // hours are asked for separately because one call returns one figure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.without_pending);
        variable("NvnSinNVP", c.without_pending);
        EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 0), c.value);
        EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 1), c.hours);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// The lower-case code has to find both its sign and its percentage. If it matched nothing, the
// base would be 1000 and not 800.
TEST_F(NoveltyBaseTest, ANoveltysConceptCodeMatchesTheGroupingsWhateverItsCase) {
    novelty("A001", 1000, "");
    novelty("b001", 400, "");  // - 50 %: -200
    EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 0), 800);
    EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 1), 8);
}

// The four amounts use different digits, so the sum tells which rows were taken: 1000 is the row
// of agreement C1 under contract 7, and 1234 is all four.
TEST_F(NoveltyBaseTest, TheAgreementAndItsContractRestrictTheNovelties) {
    novelty("A001", 1000, "", "C1", 7);
    novelty("A001", 200, "", "C1", 8);
    novelty("A001", 30, "", "C2", 7);
    novelty("A001", 4, "");
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "C1";
    // The contract number comes from the buffer of EMPZ and not from an argument. Contract 8 of
    // the same agreement and contract 7 of another one are both kept out.
    EMPZ.CNSEMPZ = 7;
    EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 0), 1000);
    variable("NvnSinCnv", "s");
    EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 0), 1234);

    // Outside payroll by agreements the agreement left over is forgotten.
    variable("NvnSinCnv", "");
    // The switch was blanked just before, so the 1234 now comes from the indicator alone. The call
    // also empties GLO.CONVENIO, a side effect that code running after it can see.
    GLO.IND_CONVENIO = "0";
    EXPECT_DOUBLE_EQ(O_BASENV("BASE", kMovementBasesTestEmployee, 0), 1234);
    EXPECT_TRUE(GLO.CONVENIO.blank());
}

TEST_F(NoveltyBaseTest, AGroupingWithoutConceptsFromTheTableWhateverTheCache) {
    novelty("X999", 500, "");
    // The cache holds the concept under "BASE", the table does not.
    GLO.QCAD.buffer.AGRUPACION = "NADA";
    // The grouping NADA exists in the queue and nowhere in the table. Taken from the queue it
    // would give the 500 of the novelty; the 0 and the warning show that the table decides.
    GLO.QCAD.buffer.CONCEPTO = "X999";
    GLO.QCAD.buffer.SIGNO = "+";
    GLO.QCAD.buffer.PORCENT = 100;
    GLO.QCAD.add();
    EXPECT_DOUBLE_EQ(O_BASENV("NADA", kMovementBasesTestEmployee, 0), 0);
    EXPECT_TRUE(
        traced(" Para el concepto 0700 Agrupación para O_baseNV NADA sin conceptos - Revise"));
}

// ---- Movement between two dates ------------------------------------------------------------

class DatesBaseTest : public MovementBasesTest {
  protected:
    // The parent goes first because it resets the run and writes the groupings. February and April
    // stand on either side of March so that a range inside March has neighbours to leave out.
    void SetUp() override {
        MovementBasesTest::SetUp();
        // Monthly periods, closed.
        period("2026", "02", "1", make_date(2, 1, 2026), make_date(2, 28, 2026));
        period("2026", "03", "1", make_date(3, 1, 2026), make_date(3, 31, 2026));
        period("2026", "04", "1", make_date(4, 1, 2026), make_date(4, 30, 2026));
    }
    // Fixes the grouping, the employee and payroll 01 / 01, leaving the range and the options to
    // the case. No loan at all means no filter by loan, which is why the argument is an optional
    // and not an empty text.
    static double base(rt::Date from, rt::Date to, std::uint8_t kind = 0,
                       std::uint8_t no_message = 0,
                       std::optional<std::string_view> loan = std::nullopt) {
        return O_BASEMLQF("BASE", kMovementBasesTestEmployee, "01", "01", from, to, kind,
                          no_message, 0, 0, loan);
    }
    const rt::Date kMar1 = make_date(3, 1, 2026), kMar15 = make_date(3, 15, 2026);
};

// The range ends on 15 March but the period is the whole month, and its movement counts in full,
// without a share by days: 1000 - 100 + 600 = 1500. Both passes must give the same figures.
TEST_F(DatesBaseTest, TheMovementOfThePeriodsOverlappingTheRangeFromCacheAndTable) {
    movement({"A001", 1000, 8});
    movement({"B001", 200, 4});
    movement({"X999", 5000, 1});
    movement({"A001", 7000, 1, "2026", "02"});  // February: outside the range
    movement({"A001", 9000, 1, "2026", "04"});  // April too
    movement({"A001", 3000, 1, "2026", "03", "1", "", "", "", kMovementBasesTestEmployee,
              "02"});                                           // payroll 02
    movement({"A001", 600, 6, "2026", "03", "1", "", "P-17"});  // a loan's line
    // Payroll 02 needs a March period of its own. It is written before the loop, so the caches
    // loaded in the second pass hold it as well.
    period("2026", "03", "1", kMar1, make_date(3, 31, 2026), "1", "", "02");
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "from the run's caches" : "from the tables");
        if (cached) load_caches_alone();
        EXPECT_DOUBLE_EQ(base(kMar1, kMar15), 1000 - 100 + 600);
        EXPECT_DOUBLE_EQ(base(kMar1, kMar15, 1), 8 - 2 + 6);
        EXPECT_DOUBLE_EQ(base(kMar1, kMar15, 0, 0, "P-17"), 600) << "only the loan's lines";
        variable("o_BaseMlqFSinNom", "s");
        EXPECT_DOUBLE_EQ(base(kMar1, kMar15), 1500 + 3000) << "every payroll";
        // Blanked at the end of the turn so that the cached pass starts with the payroll filter in
        // force again.
        variable("o_BaseMlqFSinNom", "");
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// Each period carries a different power of ten, so a total names the periods taken: 11 is the two
// that touch the range at its ends, 100 the special one, 1000 the open one and 1111 all of them.
// Payroll 03 is used to stay clear of the monthly periods of payroll 01 from SetUp.
TEST_F(DatesBaseTest, WhichPeriodsTouchingOrBeforeTheRangeAreTaken) {
    // Fortnights of payroll 03 around March: one ends on the range's first day, one
    // begins on its last day; a special one began before the range; one still open.
    const char* p = "03";
    period("2026", "02", "2", make_date(2, 16, 2026), kMar1, "1", "", p);
    period("2026", "03", "2", kMar15, make_date(3, 31, 2026), "1", "", p);
    period("2026", "03", "5", make_date(2, 25, 2026), make_date(3, 5, 2026), "1", "F", p);
    period("2026", "03", "1", make_date(3, 2, 2026), make_date(3, 14, 2026), "", "", p);
    for (const auto& [month, prd, value] :
         {std::tuple{"02", "2", 1.0}, std::tuple{"03", "2", 10.0}, std::tuple{"03", "5", 100.0},
          std::tuple{"03", "1", 1000.0}}) {
        movement({"A001", value, 0, "2026", month, prd, "", "", "", kMovementBasesTestEmployee, p});
    }
    struct Case {
        const char* filter;    // "o_BaseMlqFFilCPR"
        const char* revisit;   // "o_BaseMlqFRevTodPrd"
        const char* open_too;  // "o_BaseMlqFAbierto"
        double value;
    } cases[] = {
        {"N", "", "", 0},     {"S", "", "", 1 + 10}, {"N", "S", "", 100},
        {"N", "", "S", 1000}, {"S", "S", "S", 1111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + c.revisit + c.open_too);
        // The filter is a general parameter while the other two switches are variables of the
        // concept. All three are written for each case, so none is inherited from the case before.
        parameter("o_BaseMlqFFilCPR", c.filter);
        variable("o_BaseMlqFRevTodPrd", c.revisit);
        variable("o_BaseMlqFAbierto", c.open_too);
        // Called directly and not through base(), which is fixed to payroll 01. The last argument
        // silences the warning, since the first case finds no period.
        EXPECT_DOUBLE_EQ(O_BASEMLQF("BASE", kMovementBasesTestEmployee, p, p, kMar1, kMar15, 0, 1),
                         c.value);
    }
}

// A flag kept in GLO.BOTON decides whether the warning is written. Blank, it is filled from the
// parameter; already set, the parameter is not consulted: "X" warns although the parameter says 1,
// and "1" is quiet although it says 0.
TEST_F(DatesBaseTest, NoPeriodWarnsCallAfterCallUnlessQuiet) {
    const std::string warning =
        " Para Empleado E300 Periodos no encontrados  Revise calendarios "
        "DEL 01.01.2025 AL 15.01.2025 en el concepto 0700";
    const rt::Date from = make_date(1, 1, 2025), to = make_date(1, 15, 2025);
    struct Case {
        const char* flag;       // character 199 of GLO.BOTON before the first call
        const char* parameter;  // "o_BaseMlqFMensaje"
        std::size_t warnings;   // over two calls
    } cases[] = {
        {" ", "0", 2},  // a switch of 0 warns from the second call on too
        {" ", "", 2},  {" ", "1", 0}, {"X", "1", 2}, {"1", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + c.parameter);
        parameter("o_BaseMlqFMensaje", c.parameter);
        // Positions in BOTON count from 1, so 198 blanks put the flag at position 199. Two calls
        // follow because the first may set the flag that the second then finds.
        GLO.BOTON = std::string(198, ' ') + c.flag;
        const std::size_t before = lines_with(warning).size();
        EXPECT_EQ(base(from, to), 0);
        EXPECT_EQ(base(from, to), 0);
        EXPECT_EQ(lines_with(warning).size() - before, c.warnings);
    }
    GLO.BOTON = "";
    // With this parameter the warning would appear, so the silence that follows is due to the
    // argument alone.
    parameter("o_BaseMlqFMensaje", "0");
    const std::size_t before = lines_with(warning).size();
    EXPECT_EQ(base(from, to, 0, 1), 0);
    EXPECT_EQ(lines_with(warning).size(), before) << "the no-message argument";

    // The switch is shared with the salary average: the one read first decides.
    GLO.BOTON = "";
    // The parameter of O_BASEMLQF still says 0, which would warn. O_SALPRO runs first and leaves
    // its own "1" in the shared flag, so the later call to base() is quiet.
    parameter("O_salproMensaje", "1");
    EMP.TIPO_NOM = "01";
    O_SALPRO("BASE", kMovementBasesTestEmployee, "01", "01", from, to, 0);
    EXPECT_EQ(GLO.BOTON.at(199), "1");
    EXPECT_EQ(base(from, to), 0);
    EXPECT_EQ(lines_with(warning).size(), before);
}

// Once the queue of groupings has records it is taken as complete: BASE is still in the table, yet
// the result is 0 with a warning, not 1000.
TEST_F(DatesBaseTest, ACacheOfOtherGroupingsOnlyGivesNoConcepts) {
    movement({"A001", 1000});
    O_CARGARCAD();
    GLO.QCAD.free();
    GLO.QCAD.buffer.AGRUPACION = "OTRA";
    GLO.QCAD.buffer.CONCEPTO = "X999";
    GLO.QCAD.add();
    EXPECT_EQ(base(kMar1, kMar15), 0);
    EXPECT_TRUE(
        traced(" En o_BaseMlqF Para Empleado E300 Agrupacion BASE sin conceptos - Revise "
               "en el concepto 0700"));
}

// ---- Movement per period, and the older accumulation average --------------------------------

TEST_F(MovementBasesTest, MovementPerPeriodAndConceptOnBothRoutes) {
    // Both concepts count at 100 % here, so the expected value is 1000 - 100 + 1200 = 2100 and the
    // hours are 10 - 1 + 12 = 21.
    grouping("DOS", "A001", "+", 100);
    grouping("DOS", "B001", "-", 100);
    period("2026", "01", "1", make_date(1, 1, 2026), make_date(1, 31, 2026));
    period("2026", "02", "1", make_date(2, 1, 2026), make_date(2, 28, 2026));
    // The range's last day is March's first: March only touches it.
    period("2026", "03", "1", make_date(3, 1, 2026), make_date(3, 31, 2026));
    movement({"A001", 1000, 10, "2026", "01"});
    movement({"A001", 1200, 12, "2026", "02", "1", "1"});  // status "1" counts here
    movement({"B001", 100, 1, "2026", "01"});
    movement({"A001", 5000, 50, "2026", "03"});
    // Ending on 1 March makes the range meet the March period on a single day. That period is left
    // out, so the 5000 does not appear in the sum.
    const rt::Date from = make_date(1, 1, 2026), to = make_date(3, 1, 2026);
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "from the run's caches" : "from the tables");
        if (cached) load_caches_alone();
        EXPECT_DOUBLE_EQ(O_SALPROLQ("DOS", kMovementBasesTestEmployee, "01", "01", from, to, 0),
                         2100);
        EXPECT_DOUBLE_EQ(O_SALPROLQ("DOS", kMovementBasesTestEmployee, "01", "01", from, to, 1),
                         21);
    }
    // Any agreement indicator, "0" included, keeps the rows of the agreement in force: with
    // none, the rows without an agreement.
    movement(
        {"A001", 70, 0, "2026", "01", "1", "", "", "", kMovementBasesTestEmployee, "01", "C9"});
    // The row of agreement C9 is worth 70. With an indicator and no agreement set it is left out;
    // with a blank indicator there is no filter and it joins in, giving 2170.
    GLO.IND_CONVENIO = "0";
    EXPECT_DOUBLE_EQ(O_SALPROLQ("DOS", kMovementBasesTestEmployee, "01", "01", from, to, 0), 2100);
    GLO.IND_CONVENIO = "";
    EXPECT_DOUBLE_EQ(O_SALPROLQ("DOS", kMovementBasesTestEmployee, "01", "01", from, to, 0), 2170);

    // The queue route, when asked for, reads the results whose period text matches.
    QmlqEntry& e = GLO.QMLQ.buffer;
    // The entry is reset first so that no field keeps an older value, and then added twice with
    // different periods. The period text must match that of a selected period, while the concept
    // matches in lower case too.
    e = QmlqEntry{};
    e.CONCEPTO = "a001";
    e.VALOR = 40;
    e.PERIODO = "20262026011";
    GLO.QMLQ.add();
    e.PERIODO = "20262026031";  // March is not selected
    GLO.QMLQ.add();
    // The last argument asks for the queue. The 40 stands alone: the 2170 of the movement table is
    // not added to it.
    EXPECT_DOUBLE_EQ(O_SALPROLQ("DOS", kMovementBasesTestEmployee, "01", "01", from, to, 0, 1), 40);

    EXPECT_DOUBLE_EQ(O_SALPROLQ("NADA", kMovementBasesTestEmployee, "01", "01", from, to, 0), 0);
    EXPECT_TRUE(traced(" En O_salproLQ Para Empleado E300 Agrupacion NADA sin conceptos - Revise"));
    EXPECT_EQ(rt::failure_count(), 0);
}

// The closed periods inside the range set a first and a last bound, and the accumulations between
// the two are summed whatever the state of the periods in the middle. From January to March that
// is 1000 + 2000 + 4000, less half of 400.
TEST_F(MovementBasesTest, TheOlderAverageOverTheAccumulationsBetweenTheClosedPeriods) {
    auto acu = [](const char* concept_code, const char* month, double value) {
        demo::AccumulationRow a;
        a.employee = kMovementBasesTestEmployee;
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = month;
        a.period = "1";
        a.value = value;
        a.hours = value / 100;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    };
    // January and March are closed, February and April open: one open period between the bounds
    // and one after them, which behave differently. The 8000 of April never enters the sum.
    period("2026", "01", "1", make_date(1, 1, 2026), make_date(1, 31, 2026));
    period("2026", "02", "1", make_date(2, 1, 2026), make_date(2, 28, 2026), "");  // open
    period("2026", "03", "1", make_date(3, 1, 2026), make_date(3, 31, 2026));
    period("2026", "04", "1", make_date(4, 1, 2026), make_date(4, 30, 2026), "");  // open
    acu("A001", "01", 1000);
    acu("A001", "02", 2000);
    acu("A001", "03", 4000);
    acu("A001", "04", 8000);
    acu("B001", "03", 400);
    const rt::Date jan1 = make_date(1, 1, 2026);
    // January to March: February is open but lies between the first and the last.
    EXPECT_DOUBLE_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", jan1,
                                    make_date(3, 31, 2026), 0),
                     7000 - 200);
    EXPECT_DOUBLE_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", jan1,
                                    make_date(3, 31, 2026), 1),
                     70 - 2);
    EXPECT_EQ(GLO.W_CONCEPTO, "B001") << "the grouping's last concept";
    // January to April: April is open, March bounds the accumulations.
    EXPECT_DOUBLE_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", jan1,
                                    make_date(4, 30, 2026), 0),
                     6800);

    // No closed period: a notice unless quiet; under the web host a trace line.
    const rt::Date from = make_date(2, 2, 2026), to = make_date(2, 20, 2026);
    // The range falls inside February, whose only period is open, so there are no bounds to work
    // with. The quiet call comes first, while the count of notices is still 0.
    EXPECT_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", from, to, 0, 1), 0);
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 0);
    EXPECT_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", from, to, 0), 0);
    ASSERT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_EQ(ui_->events.back().text,
              " Para Empleado E300Periodos no encontrados - Revise calendarios ");
    // The switch comes after the desktop case, so a count that stays at 1 shows that the second
    // call raised no notice and wrote its message to the trace.
    set_web_host(true);
    EXPECT_EQ(O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", from, to, 0), 0);
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_TRUE(traced(" Para Empleado E300Periodos no encontrados - Revise calendarios"));

    // Its debug stop is a trace line under the web host.
    parameter("O_salproDebug", "1");
    // The trace line names the two bounds as year, month and period: 2026011 for January and
    // 2026031 for March, the last closed period.
    O_SALPROLEGACY("BASE", kMovementBasesTestEmployee, "01", "01", jan1, make_date(3, 31, 2026), 0);
    EXPECT_TRUE(traced(" Periodo Inicial 2026011 Periodo Final 2026031"));
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
    EXPECT_EQ(rt::failure_count(), 0);
}

// ---- Payroll by agreements over a date range ------------------------------------------------

class AgreementBaseTest : public MovementBasesTest {
  protected:
    // The agreement is set after the parent's SetUp, whose reset blanks GLO.CONVENIO,
    // GLO.IND_CONVENIO and EMPV. Two years of fortnights are written so that a range can cross the
    // turn of the year.
    void SetUp() override {
        MovementBasesTest::SetUp();
        ASSERT_TRUE(demo::put_fortnights(2025));
        ASSERT_TRUE(demo::put_fortnights(2026));
        EMPV.TIPO_NOM = "01";
        EMPV.CLASE_NOM = "01";
        GLO.CONVENIO = "CONV01";
        GLO.IND_CONVENIO = "1";
        ASSERT_TRUE(demo::put_agreement_contract({kMovementBasesTestEmployee, "CONV01"}));
    }
    // Works on a copy and overrides the agreement, so a Mov given with another agreement still
    // ends up under CONV01. Rows that must lie outside it go through movement().
    static void agreement_movement(const Mov& m) {
        Mov with = m;
        with.agreement = "CONV01";
        movement(with);
    }
    // A line of concept A001 of the employee's settlement `id`.
    static void settlement_line(std::int32_t id, rt::Date retired, double value,
                                const char* area = "", const char* state = "") {
        demo::SettlementLineRow l;
        l.header = id;
        l.employee = kMovementBasesTestEmployee;
        l.retired = retired;
        l.concept_code = "A001";
        l.value = value;
        l.area = area;
        l.state = state;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // Passing no employee asks for everyone under the agreement, which is different from leaving
    // the argument out: the default is the employee of the tests. Payroll is not an argument here;
    // SetUp loads it into EMPV.
    static double base(rt::Date from, rt::Date to, std::uint8_t kind = 0,
                       std::optional<std::string_view> employee = kMovementBasesTestEmployee) {
        return O_BASEMLQCNV("", "BASE", from, to, kind, employee);
    }
    const rt::Date kMar1 = make_date(3, 1, 2026), kMar31 = make_date(3, 31, 2026);
};

// The digits name the periods again: 1 and 10 are the March fortnights, 100 the period across the
// month end, 1000 the second fortnight of February. Form N takes what overlaps the range, form M
// goes by the day a period ends, and form P ignores the dates.
TEST_F(AgreementBaseTest, ThePeriodsEachFormSelects) {
    // A period of 25 February to 10 March beside the fortnights.
    period("2026", "02", "3", make_date(2, 25, 2026), make_date(3, 10, 2026));
    agreement_movement({"A001", 1, 0, "2026", "03", "1"});
    agreement_movement({"A001", 10, 0, "2026", "03", "2"});
    agreement_movement({"A001", 100, 0, "2026", "02", "3"});
    agreement_movement({"A001", 1000, 0, "2026", "02", "2"});
    // The only movement of that period, and a negative one: 20000 at - 50 % gives the -10000 that
    // tells form P apart from the others.
    agreement_movement({"B001", 20000, 0, "2026", "12", "1"});
    struct Case {
        const char* form;
        rt::Date from, to;
        double value;
    } cases[] = {
        {"N", kMar1, kMar31, 111},  // both fortnights and the one that overlaps
        {"N", make_date(3, 5, 2026), make_date(3, 5, 2026),
         101},                                      // one day: the periods holding it
        {"M", make_date(3, 15, 2026), kMar31, 10},  // a period ending on the 15th is not taken
        {"M", make_date(3, 14, 2026), kMar31, 11},
        {"P", kMar1, kMar31, -10000},  // the current period, whatever the dates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        parameter("LCV:TIPOLIQ", c.form);
        EXPECT_DOUBLE_EQ(base(c.from, c.to), c.value);
    }
    // The form comes from the agreement's variable of the base concept when it has one.
    ASSERT_TRUE(demo::put_agreement_variable("CONV01", {"0001", "NO", "NO", "LCV:TIPOLIQ", "P"}));
    parameter("LCV:TIPOLIQ", "N");
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), -10000);
    EXPECT_EQ(rt::failure_count(), 0);
}

// Starts from 1 + 1000, the rows of the agreement that are neither in kind nor pending. The switch
// for lines in kind adds 10 and stays on for the rest of the test.
TEST_F(AgreementBaseTest, StatusAgreementAndTheAgreementsStructure) {
    parameter("LCV:TIPOLIQ", "N");
    agreement_movement({"A001", 1, 0, "2026", "03", "1", "", "", "10"});
    agreement_movement({"A001", 10, 0, "2026", "03", "1", "2", "", "20"});   // in kind
    agreement_movement({"A001", 100, 0, "2026", "03", "2", "1", "", "10"});  // pending
    agreement_movement({"A001", 1000, 0, "2026", "03", "2", "", "", "30"});
    movement({"A001", 10000, 0, "2026", "03", "2", "", "", "10"});  // no agreement
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 1001);
    parameter("LCV:LIQESP", "S");
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 1011) << "the lines in kind too";

    // Areas 10 and 20 of the agreement, a dimension without a condition between them.
    ASSERT_TRUE(demo::put_agreement_structure({"CONV01", "01", "Area", "10"}));
    ASSERT_TRUE(demo::put_agreement_structure({"CONV01", "02", "Producto", "X"}));
    ASSERT_TRUE(demo::put_agreement_structure({"CONV01", "03", "area", "20"}));
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 11);

    // Settlement lines of the range in either area (not only the last one's).
    std::int32_t id = 0;
    const rt::Date retired = make_date(3, 20, 2026);
    ASSERT_TRUE(demo::put_settlement_header(
        {kMovementBasesTestEmployee, retired, retired, "2", "2026032"}, id));
    for (const auto& [area, value, state] :
         {std::tuple{"10", 5.0, ""}, std::tuple{"20", 50.0, ""}, std::tuple{"30", 500.0, ""},
          std::tuple{"10", 5000.0, "2"}}) {
        settlement_line(id, retired, value, area, state);
    }
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 11 + 55);
    // Turns the settlement part off, which leaves the 11 of the movement alone.
    parameter("BRAM:BaseMlqCNVLQE", "N");
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 11);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(AgreementBaseTest, SettlementsByTheirAccumulationPeriodAndEveryEmployee) {
    parameter("LCV:TIPOLIQ", "N");
    // With this value a settlement is chosen by its accumulation period and not by its retirement
    // date. Both settlements below retire on 30 June, outside the range, and yet the one
    // accumulated in March gives its 7.
    parameter("LCV:RevLQE", "A");
    auto settlement = [](const char* accumulation, double value) {
        std::int32_t id = 0;
        const rt::Date retired = make_date(6, 30, 2026);  // outside the range
        ASSERT_TRUE(demo::put_settlement_header(
            {kMovementBasesTestEmployee, retired, retired, "2", accumulation}, id));
        settlement_line(id, retired, value);
    };
    settlement("2026031", 7);
    settlement("2026061", 70);
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31), 7);

    // Without an employee: the movement of everyone under the agreement, once each.
    ASSERT_TRUE(demo::put_agreement_contract({"E301", "CONV01"}));
    // This employee's contract is under another agreement, so the 100 written for E302 stays out
    // although that row itself carries CONV01.
    ASSERT_TRUE(demo::put_agreement_contract({"E302", "OTRO"}));
    agreement_movement({"A001", 1, 0, "2026", "03", "1"});
    agreement_movement({"A001", 10, 0, "2026", "03", "1", "", "", "", "E301"});
    agreement_movement({"A001", 100, 0, "2026", "03", "1", "", "", "", "E302"});
    // The fixture's employee gives 1 and E301 gives 10. The 7 of the settlement is not in this
    // total.
    EXPECT_DOUBLE_EQ(base(kMar1, kMar31, 0, std::nullopt), 11);
}

// The second December fortnight and the first of January make 1000 + 500. The 70 belongs to the
// fortnight after the range and shows that its end is respected across the year.
TEST_F(AgreementBaseTest, ARangeCrossingAYearAndTheRunsPeriodCacheLeftAlone) {
    parameter("LCV:TIPOLIQ", "N");
    agreement_movement({"A001", 1000, 10, "2025", "12", "2"});
    agreement_movement({"A001", 500, 5, "2026", "01", "1"});
    agreement_movement({"A001", 70, 0, "2026", "01", "2"});
    const rt::Date from = make_date(12, 16, 2025), to = make_date(1, 15, 2026);

    // The run's cache of periods, with those of another payroll.
    ASSERT_TRUE(demo::put_fortnights(2026, "02", "02"));
    load_caches();
    const long cached = GLO.QCPR.records();
    agreement_movement(
        {"A001", 300, 0, "2026", "05", "1", "", "", "", kMovementBasesTestEmployee, "02"});
    agreement_movement(
        {"A001", 30, 0, "2026", "09", "2", "", "", "", kMovementBasesTestEmployee, "02"});
    const rt::Date may1 = make_date(5, 1, 2026), sep30 = make_date(9, 30, 2026);
    // Reference figure, 300 + 30, read through the cached periods of payroll 02 before the calls
    // under test. May and September lie far apart, so a queue cut short would be likely to drop
    // one of them.
    const double before =
        O_SALPROLQ("BASE", kMovementBasesTestEmployee, "02", "02", may1, sep30, 0);
    ASSERT_DOUBLE_EQ(before, 330);

    // Two rounds, because the first could leave behind a queue or a flag that changes the answer
    // of the second.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_DOUBLE_EQ(base(from, to), 1500);
        EXPECT_DOUBLE_EQ(base(from, to, 1), 15);
    }
    // The number of records alone would not reveal periods swapped for others, so two routines
    // that read the queue are run again below and must still give the reference figure.
    EXPECT_EQ(GLO.QCPR.records(), cached);
    EXPECT_EQ(GLO.BOTON.at(201), " ");
    EXPECT_DOUBLE_EQ(O_SALPROLQ("BASE", kMovementBasesTestEmployee, "02", "02", may1, sep30, 0),
                     before);
    EXPECT_DOUBLE_EQ(O_BASEMLQF("BASE", kMovementBasesTestEmployee, "02", "02", may1, sep30, 0),
                     before);

    EXPECT_DOUBLE_EQ(O_BASEMLQCNV("", "NADA", from, to, 0, kMovementBasesTestEmployee), 0);
    EXPECT_TRUE(traced("En O_BASEmlcCNV Agrupación NADA sin conceptos - Revise"));
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
