// The numbered variables of the period, the employee and the year, the grouping condition
// of the current concept, and the library call that explains a failed load.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// The functions under test read their input from global buffers such as CPR, EMP and VSY, so each
// test sets those up itself and an earlier test's values must not survive into it.
class VariablesTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0001";
        EMP.clear();
        VSY.clear();
    }
    void TearDown() override {
        GLO.TAB_C.buffer = TabCEntry{};
        EMP.clear();
        VSY.clear();
        testkit::DbTest::TearDown();
    }
    // The first fortnight of December 2026 with its conditions and variables.
    static void december_period(double variable_3, const char* condition_2) {
        demo::PeriodRow p;
        p.year = "2026";
        p.month = "12";
        p.period = "1";
        p.first_day = make_date(12, 1, 2026);
        p.last_day = make_date(12, 15, 2026);
        // The array counts from zero while the readers count from one: conditions[1] is what
        // LEERCNDPRD(2) returns.
        p.conditions[1] = condition_2;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        // The variables go in by a second step: the row just written is fetched into CPR, changed
        // there and put back. The fetch takes no key, so the period written above has to be the
        // one the globals name as current.
        rt::OpenedHere cpr(CPR);
        ASSERT_TRUE(fetch_current_period());
        CPR.VAR_PER_03 = variable_3;
        CPR.VAR_PER_10 = 10;
        ASSERT_TRUE(CPR.put()) << rt::driver_message();
        // Emptied so that what a test later finds in CPR was read by the call it checks, not left
        // over from here.
        CPR.clear();
    }
};

// ---- Period, worker and system variables ----------------------------------------------------

TEST_F(VariablesTest, PeriodVariablesAndConditionsByNumber) {
    december_period(1234.9, "S");
    EXPECT_EQ(LEERVRBPRD(3), 1234);  // the fraction is cut
    EXPECT_EQ(LEERVRBPRD(10), 10);
    EXPECT_EQ(LEERVRBPRD(1), 0);
    EXPECT_EQ(CPR.PERIODO.clip(), "1") << "the period read stays in the buffer";
    // A condition comes back two characters wide: "S" is padded to "S ", and one never set gives
    // two blanks. That keeps it distinct from "0 ", the answer when there is no such condition or
    // no period.
    EXPECT_EQ(LEERCNDPRD(2), "S ");
    EXPECT_EQ(LEERCNDPRD(1), "  ");
    // Valid numbers run from 1 to 10, so 0 and 11 lie just outside and 255 is the largest the type
    // holds. CPR is emptied on each pass, so a year still blank afterwards shows that neither call
    // fetched the row.
    for (std::uint8_t n : {std::uint8_t{0}, std::uint8_t{11}, std::uint8_t{255}}) {
        CPR.clear();
        EXPECT_EQ(LEERVRBPRD(n), 0) << int(n);
        EXPECT_EQ(LEERCNDPRD(n), "0 ") << int(n);
        EXPECT_TRUE(CPR.ANO.blank()) << "no period is read for n " << int(n);
    }
}

TEST_F(VariablesTest, AMissingPeriodGivesZeroAndTheConditionZero) {
    december_period(55, "S");
    // The first fortnight's row still holds 55 and "S", so a lookup that ignored GLO.PRD would
    // return those instead.
    GLO.PRD = "2";  // the second fortnight was never made
    EXPECT_EQ(LEERVRBPRD(3), 0);
    EXPECT_EQ(LEERCNDPRD(2), "0 ");
    EXPECT_FALSE(CPR.is_open()) << "the table opened for the call is closed again";
}

TEST_F(VariablesTest, NegativeAndLargePeriodVariablesKeepTheirWholeNumber) {
    // The cut goes toward zero: -2.7 gives -2, where rounding down would give -3.
    december_period(-2.7, "");
    EXPECT_EQ(LEERVRBPRD(3), -2);
    december_period(123456789, "");
    // A 32-bit float would turn this value into 123456792.
    EXPECT_EQ(LEERVRBPRD(3), 123456789) << "no digit is lost beyond seven";
}

TEST_F(VariablesTest, WorkerAndSystemVariablesFromTheLoadedBuffers) {
    EMP.VAR_TRA_01 = 1.5;
    EMP.VAR_TRA_10 = 7;
    EXPECT_DOUBLE_EQ(LEERVRBTRB(1), 1.5) << "worker variables are not cut";
    EXPECT_DOUBLE_EQ(LEERVRBTRB(10), 7);
    EXPECT_DOUBLE_EQ(LEERVRBTRB(11), 0);
    EXPECT_DOUBLE_EQ(LEERVRBTRB(0), 0);
    VSY.VAR_SYS_01 = 99.99;
    VSY.VAR_SYS_06 = 6;
    // 99.99 loses its fraction here, unlike the 1.5 of the worker variable above. System variables
    // end at 6, so 7 already gives zero.
    EXPECT_EQ(LEERVRBSYS(1), 99);
    EXPECT_EQ(LEERVRBSYS(6), 6);
    EXPECT_EQ(LEERVRBSYS(7), 0);
    EXPECT_EQ(LEERVRBSYS(0), 0);
}

// ---- The grouping condition of the concept ----------------------------------------------------

class ConditionTest : public VariablesTest {
  protected:
    void SetUp() override {
        // Must run first: it clears EMP, which would wipe the employee set below.
        VariablesTest::SetUp();
        EMP.EMPLEADO = "E002";
        EMP.REL_LABORAL = "01";  // labour relations are two characters
        EMP.TURNO = "D1";
        TBC.AGRUP_TRAB = "SINDICATO";
        TBC.DATO = "SINTRADEMO";
    }
    // Stores a variable for concept "0001", the one the base fixture leaves in TBC.CONCEPTO.
    static void variable(const char* relation, const char* argument, const char* name,
                         const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({"0001", relation, argument, name, value}))
            << rt::driver_message();
    }
};

TEST_F(ConditionTest, TheEmployeesGroupingWithTheConceptsValue) {
    // E002 has two values in the same grouping and only one matches, so the answer can't rest on
    // whichever row is read first. No concept variable is stored, which leaves the value alone to
    // decide.
    ASSERT_TRUE(demo::put_grouping_member("E002", "SINDICATO", "OTRO"));
    ASSERT_TRUE(demo::put_grouping_member("E002", "SINDICATO", "SINTRADEMO"));
    ASSERT_TRUE(demo::put_grouping_member("E003", "SINDICATO", "OTRO"));
    EXPECT_EQ(O_CONDIC(), 1) << "any of the employee's values of the grouping";
    EXPECT_EQ(OGR.DATO.clip(), "SINTRADEMO");
    EMP.EMPLEADO = "E003";
    EXPECT_EQ(O_CONDIC(), 0) << "another value of the grouping";
    EMP.EMPLEADO = "E004";
    EXPECT_EQ(O_CONDIC(), 0) << "not in the grouping";
    EXPECT_FALSE(OGR.is_open());
}

TEST_F(ConditionTest, ShiftOrLabourRelationOfTheConceptCountOnlyForAMember) {
    ASSERT_TRUE(demo::put_grouping_member("E002", "SINDICATO", "OTRO"));
    variable("NO", "NO", "TURNO", "D1");
    EXPECT_EQ(O_CONDIC(), 1) << "the shift matches, though the value differs";
    // With shift N1 neither the value nor the shift matches. The shift stays that way for the next
    // check, so the labour relation alone turns the result to 1.
    EMP.TURNO = "N1";
    EXPECT_EQ(O_CONDIC(), 0);
    variable("RL", "01", "REL_LABORAL", "01");
    EXPECT_EQ(O_CONDIC(), 1) << "the labour relation matches";
    EMP.EMPLEADO = "E009";  // same relation and shift, but no grouping row
    EMP.TURNO = "D1";
    EXPECT_EQ(O_CONDIC(), 0);
}

TEST_F(ConditionTest, ABlankGroupingOfTheConceptIsNeverMet) {
    // Both the stored row and the shift would match if a blank grouping were looked up like any
    // other, so the zero can only come from the blank itself.
    ASSERT_TRUE(demo::put_grouping_member("E002", "", "SINTRADEMO"));
    variable("NO", "NO", "TURNO", "D1");
    TBC.AGRUP_TRAB = "";
    TBC.DATO = "SINTRADEMO";
    OGR.clear();
    // A marker that reading a row into OGR would overwrite.
    OGR.OFICIO = "sin leer";
    EXPECT_EQ(O_CONDIC(), 0);
    EXPECT_EQ(OGR.OFICIO.clip(), "sin leer") << "OGR is not read";
}

// ---- Library call ----------------------------------------------------------------------------

TEST_F(VariablesTest, AMissingLibraryIsExplainedAndCounted) {
    // The trailing blanks of the name are gone from the message, and the code returned is also the
    // number that opens the text.
    EXPECT_EQ(O_ERRDLL("NOEXISTE   "), 2);
    ASSERT_EQ(ui_->events.size(), 1u);
    EXPECT_EQ(ui_->events[0].text, "2   Proceso No Encontrado|NOEXISTE");
    EXPECT_EQ(ui_->events[0].caption, "Error de Ejecución");
    EXPECT_EQ(ui_->events[0].icon, rt::Icon::Hand);
    EXPECT_EQ(rt::failure_count(), 1);
}

TEST_F(VariablesTest, ALibraryNamedByAPathIsRefusedInTheLoadersWords) {
    const std::string file = dir_.file("NOEXISTE.so");
    EXPECT_EQ(O_ERRDLL(file), rt::kInvalidFileName);
    ASSERT_EQ(ui_->events.size(), 1u);
    const std::string& text = ui_->events[0].text;
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // text begins with the code and a blank.
    EXPECT_EQ(text.rfind(std::to_string(rt::kInvalidFileName) + " ", 0), 0u) << text;
    EXPECT_NE(text.find("without a folder"), std::string::npos) << text;
    EXPECT_NE(text.find("|" + file), std::string::npos) << text;
    EXPECT_EQ(rt::failure_count(), 1);
}

TEST_F(VariablesTest, UnderTheWebHostAFailedLoadIsATraceLine) {
    set_web_host(true);
    EXPECT_EQ(O_ERRDLL("NOEXISTE"), 2);
    EXPECT_TRUE(ui_->events.empty()) << "no box under the web host";
    const auto lines = trace();
    // Stops the test here when the trace is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "2   Proceso No Encontrado|NOEXISTE");
    EXPECT_EQ(rt::failure_count(), 1);
}

}  // namespace
