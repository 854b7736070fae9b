// Recording a concept's result: the rounding codes, the movement writer, the recording
// step with its zero, negative, in-kind and novelty rules, the grouping control and the
// minimum net with its red balance.
#include "common/movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/cptv.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/tnm.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Two trace checks below spell out E100 inside their expected text instead of using this constant,
// so a new value here must be carried into those strings too.
constexpr const char* kMovementTestEmployee = "E100";

// ---- The rounding codes -------------------------------------------------------------------

struct CodeCase {
    // The code and the round-down flag are plain inputs. The value and the hours go in by
    // reference and come back rewritten, while the remainder is the return value of the call.
    const char* code;
    const char* round_down;
    double value, hours;
    double want_value, want_hours, want_remainder;
};

class RoundingCodesTest : public testkit::DbTest {};

TEST_F(RoundingCodesTest, EveryCodeOnItsEdges) {
    // Halves go away from zero under the blank code (-1234.5 gives -1235) but downwards under "E"
    // (2.5 gives 2, -2.5 gives -3). "A" lifts to the next hundred with a small tolerance: 1200.005
    // stays at 1200, 1200.02 becomes 1300, and -250 rises to -200. "8" lifts 10 hours to 16 and
    // scales the value by the same factor, 100 * 16 / 10 = 160; with 0 hours there is no scaling.
    // "P" returns the cents it cuts, except for a negative value, where the remainder is 0.
    const CodeCase cases[] = {
        {"", "", 1234.5, 0, 1235, 0, 0},
        {"", "", -1234.5, 0, -1235, 0, 0},
        {"S", "", 10.49, 0, 10, 0, 0},
        {"E", "", 2.5, 0, 2, 0, 0},
        {"E", "", 2.51, 0, 3, 0, 0},
        {"E", "", -2.5, 0, -3, 0, 0},
        {"D", "", 1234, 0, 1230, 0, 0},
        {"d", "", 1235, 0, 1240, 0, 0},  // lower case as upper case
        {"C", "", 1250, 0, 1300, 0, 0},
        {"A", "", 1200.005, 0, 1200, 0, 0},
        {"A", "", 1200.02, 0, 1300, 0, 0},
        {"A", "", -250, 0, -200, 0, 0},
        {"M", "", 1499, 0, 1000, 0, 0},
        {"M", "", 1500, 0, 2000, 0, 0},
        {"M", "", 400, 0, 0, 0, 0},
        {"M", "N", 400, 0, 400, 0, 0},
        {"M", "N", 400.37, 0, 400.37, 0, 0},
        {"M", "N", 501, 0, 1000, 0, 0},
        {"T", "", 10.006, 0, 10.01, 0, 0},
        {"T", "", 10.005, 0, 10.01, 0, 0},
        {"4", "", 1.23456, 0, 1.2346, 0, 0},
        {"P", "", 1234.567, 0, 1234, 0, 0.57},
        {"P", "", -3.45, 0, -3, 0, 0},
        {"+", "", 10.001, 0, 10, 0, 0},
        {"+", "", 10.01, 0, 11, 0, 0},
        {"+", "", 10, 0, 10, 0, 0},
        {"+", "", -3.456, 0, -3.46, 0, 0},
        {"8", "", 100, 10, 160, 16, 0},
        {"8", "", 100.4, 16, 100, 16, 0},
        {"8", "", 100.4, 0, 100, 0, 0},
        {"R", "", 10.006, 5, 10.006, 5, 0},   // any other code
        {"DD", "", 1234.4, 0, 1234.4, 0, 0},  // two characters: any other code
    };
    for (const CodeCase& c : cases) {
        // The call overwrites both arguments, so it works on copies and the label below can still
        // show the original input.
        double v = c.value;
        double h = c.hours;
        const double remainder = round_by_code(c.code, c.round_down, v, h);
        // The label names the case, because a failed EXPECT does not stop the loop and the line
        // number alone would not tell which entry broke.
        const std::string what = std::string("code '") + c.code + "' value " +
                                 rt::num_text(c.value) + " hours " + rt::num_text(c.hours);
        EXPECT_DOUBLE_EQ(v, c.want_value) << what;
        EXPECT_DOUBLE_EQ(h, c.want_hours) << what;
        EXPECT_DOUBLE_EQ(remainder, c.want_remainder) << what;
    }
}

// Covers the second rounding, applied to the row as it is written. It runs as a plain TEST,
// without the database fixture.
TEST(RowRoundingTest, ValueByCodeAndHoursByMode) {
    struct RowCase {
        const char* code;
        const char* round_down;
        const char* hours_mode;
        double value, hours, want_value, want_hours;
    };
    // Under "P" the row keeps 10.57, since cutting the cents and collecting them belongs to the
    // recording step. The hours follow their own mode, independent of the code: "S" gives two
    // decimals (7.996 becomes 8), "5D" gives five, and blank leaves them alone.
    const RowCase cases[] = {
        {"A", "", "", 1250, 0, 1200, 0},
        {"A", "", "", 1251, 0, 1300, 0},
        {"T", "", "", 10.006, 0, 10.01, 0},
        {"R", "", "", 10.006, 0, 10.006, 0},
        {"", "", "", 10.5, 0, 11, 0},
        {"P", "", "", 10.57, 0, 10.57, 0},
        {"M", "", "", 400, 0, 0, 0},
        // The recording step left 400 alone under "RendonAbajo" "N": the row keeps it.
        {"M", "N", "", 400, 0, 400, 0},
        {"M", "N", "", 501, 0, 1000, 0},
        {"", "", "S", 100, 7.996, 100, 8},
        {"", "", "5D", 100, 7.1234567, 100, 7.12346},
        {"", "", "", 100, 7.996, 100, 7.996},
    };
    for (const RowCase& c : cases) {
        double v = c.value;
        double h = c.hours;
        round_movement_row(c.code, c.round_down, c.hours_mode, v, h);
        const std::string what = std::string("code '") + c.code + "' mode '" + c.hours_mode +
                                 "' value " + rt::num_text(c.value);
        EXPECT_DOUBLE_EQ(v, c.want_value) << what;
        EXPECT_DOUBLE_EQ(h, c.want_hours) << what;
    }
}

// ---- The fixture of the writer and the recording step ------------------------------------

struct MovementTestRow {
    // The fields are plain copies of one MLQ row, so a test can keep them after the table is
    // closed or read again.
    std::string concept_code;
    double hours = 0;
    double value = 0;
    // "1" marks a pending row, "2" an earning in kind, and blank an ordinary row that was paid or
    // taken.
    std::string state;
    std::string cost_centre;
    std::string loan;
    // The type of the concept at the moment of writing: "1" for an earning, "2" for a deduction.
    std::string kind;
};

// The routines under test take their input from global buffers and leave their results there, so
// this fixture puts those globals into a known state around each test and offers short calls that
// load them.
class MovementTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // The reset comes before the assignments, so that nothing set up below is cleared again.
        reset_run();
        EMP.clear();
        EMP.EMPLEADO = kMovementTestEmployee;
        EMP.APELLIDO = "Pérez";
        EMP.NOMBRE = "Ana";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        // Deliberately different from the CC01 that reset_run gives the concept, so a test can
        // tell which of the two cost centres reached the row.
        EMP.CCOSTO = "CC00";
        EMP.DPTO = "VENTAS";
        EMP.SUBGRUPO = "SG1";
        EMP.IND_P_LIQ = "1";
        EMP.F_ANTIGUEDAD = make_date(1, 10, 2021);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.HORS_POR_MES = 210;
        use_concept("0001", "1");
    }
    void TearDown() override {
        // The reset is repeated on the way out because the globals outlive the fixture and would
        // otherwise carry queues and totals into whichever test runs next.
        reset_run();
        testkit::DbTest::TearDown();
    }
    // A test that starts to use another GLO field should have it added here, or its value can leak
    // into later tests.
    static void reset_run() {
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        // The working buffer is reset next to the stored entries, since the writer leaves results
        // in it, such as the solidarity percentage that one test reads back.
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.N_NVN = 0;
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_NVP_EST = "";
        GLO.TBW = "";
        GLO.W_CCOSTO = "CC01";
        GLO.W_T_DEV = 0;
        GLO.W_DSCTO_MIN = 0;
        GLO.PE = "";
        GLO.W_VLR_PRO = 0;
        GLO.W_VLR_PEN = 0;
        GLO.W_DEVENGA = 0;
        GLO.QCUED.buffer = RemainderEntry{};
        GLO.QPOCI.buffer = RemainderEntry{};
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::Date{};
        GLO.F_REG_R = rt::Date{};
        GLO.BAS_PEN_V = "";
        GLO.CONVENIO = "";
        GLO.IND_CONVENIO = "0";
        GLO.MODULO = "";
        GLO.TIPOOC = 0;
        EMPZ.clear();
    }
    // Sets just the code, the type and the rounding. Other fields of TBC, such as DSCT_PEND and
    // MOD_PREST, keep their last value, which is why tests set those after this call.
    static void use_concept(const char* code, const char* kind, const char* rounding = "") {
        TBC.CONCEPTO = code;
        TBC.TIPO = kind;
        TBC.REDONDEO = rounding;
    }
    // Stores one variable for one concept. A failing ASSERT in a helper leaves the helper but not
    // the calling test, so the test runs on with the failure already noted.
    static void variable(const std::string& concept_code, const std::string& name,
                         const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Runs the whole recording step: its rounding, its rules for zero, negative and in-kind
    // values, the minimum net and then the writer. Hours are overwritten on each call, so none
    // carry over from the previous one.
    static void record(double value, double hours = 0) {
        GLO.W_VLR_LIQ = value;
        GLO.W_HRS_LIQ = hours;
        O_MVTLIQ();
    }
    // Calls the writer directly, past the rules of the recording step. A zero or negative value
    // therefore reaches the writer's own checks.
    static void write(double value, double hours = 0) {
        GLO.W_VLR_LIQ = value;
        GLO.W_HRS_LIQ = hours;
        O_GRABMVTO();
    }
    // Reads the table afresh on each call. The tests index the result in the order of recording,
    // not by concept code: the loan test expects 0500 between 1001 and 1002.
    static std::vector<MovementTestRow> rows() {
        std::vector<MovementTestRow> out;
        rt::OpenedHere mlq(MLQ);
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a vector.
        EXPECT_TRUE(MLQ.set(MLQ.MLQLLAVE0));
        while (MLQ.next()) {
            // The state is clipped, so a blank one compares equal to "".
            out.push_back({MLQ.CONCEPTO.str(), MLQ.HORAS, MLQ.VALOR, MLQ.ESTADO.clip(),
                           MLQ.CCOSTO.str(), MLQ.N_PRESTAMO.str(), MLQ.TIPO_C.str()});
        }
        return out;
    }
    // Refuses every movement row of the concept, as a database with a broken row would.
    void refuse_rows_of(const char* concept_code) {
        // The condition limits the refusal to inserts for this concept code; rows of other
        // concepts still go in.
        ASSERT_TRUE(testkit::refuse_writes("MLQ", "INSERT", "refused",
                                           std::string("NEW.CONCEPTO = '") + concept_code + "'"));
    }
    bool traced(const std::string& piece) const { return trace_has(piece); }
};

// ---- The movement writer -----------------------------------------------------------------

TEST_F(MovementTest, WriterRoundsEachRowAndCopiesItIntoTheResultQueue) {
    use_concept("0001", "1", "A");
    variable("0001", "RedondeoHrsMLQ", "S");
    write(1250, 7.996);
    write(1251, 7.996);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 1200);
    EXPECT_DOUBLE_EQ(r[1].value, 1300);
    EXPECT_DOUBLE_EQ(r[0].hours, 8);
    EXPECT_EQ(r[0].cost_centre, "CC01");  // the concept's cost centre, not the employee's
    EXPECT_EQ(r[0].kind, "1");
    ASSERT_EQ(GLO.QMLQ.records(), 2);
    // The queue entry must hold the rounded 1300 and 8 hours, not the 1251 and 7.996 that were
    // passed in, so that it agrees with the table row.
    EXPECT_DOUBLE_EQ(GLO.QMLQ.entries()[1].VALOR, 1300);
    EXPECT_DOUBLE_EQ(GLO.QMLQ.entries()[1].HORAS, 8);
    rt::OpenedHere mlq(MLQ);
    EXPECT_EQ(MLQ.DPTO.str(), "VENTAS");
    EXPECT_EQ(MLQ.SUBGRUPO.str(), "SG1");
    EXPECT_EQ(MLQ.EMPLEADO.str(), kMovementTestEmployee);
    // make_date takes month, day, year: this is December 15, 2026. Neither this date nor the user
    // below is set by the fixture in this document's tests.
    EXPECT_EQ(MLQ.F_LIQ.date, make_date(12, 15, 2026));
    EXPECT_EQ(MLQ.USUARIO.str(), "PRUEBAS");
    EXPECT_DOUBLE_EQ(MLQ.HRS_DIA, 7);
}

TEST_F(MovementTest, WriterLeavesTheEmployeeBufferAsItFoundIt) {
    // A blank value counts as not set, so the row takes the concept's CC01 just as it would
    // without the variable.
    variable("0001", "NvnSinCnv", "");
    // The snapshot covers the whole record, so a change to any employee field during the write
    // would show, not just one to the cost centre.
    const rt::RecordSnapshot before = EMP.snapshot();
    write(1000);
    EXPECT_EQ(EMP.snapshot(), before);
    EXPECT_EQ(EMP.CCOSTO.str(), "CC00");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].cost_centre, "CC01");
}

TEST_F(MovementTest, CostCentreOfTheEmployeeUnderNvnSinCnv) {
    variable("0001", "NvnSinCnv", "S");
    write(1000);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].cost_centre, "CC00");
}

TEST_F(MovementTest, PaymentInKindZKeepsItsHoursAndRecordsNoValue) {
    // "Z" drops the 5000 but still writes the row, because the 8 hours have to be kept.
    variable("0001", "Especie", "Z");
    write(5000, 8);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].value, 0);
    EXPECT_DOUBLE_EQ(rows()[0].hours, 8);
}

TEST_F(MovementTest, OnlyRowsThatCountInBasesReachTheResultQueue) {
    for (const char* state : {"1", "2", ""}) {
        GLO.W_NVP_EST = state;
        write(100);
    }
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].state, "1");
    EXPECT_EQ(r[1].state, "2");
    EXPECT_EQ(r[2].state, "");
    EXPECT_EQ(GLO.QMLQ.records(), 2);  // the pending row stays out
}

TEST_F(MovementTest, WhenTheWriterWritesNothing) {
    // A zero result is a row of 0 that enters the result queue.
    write(0);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(GLO.QMLQ.records(), 1);
    // "LiqVlrCero" "N" drops zero and negative results; "LiqDistrib" "L" or "T" drops all.
    variable("0001", "LiqVlrCero", "N");
    write(-10);
    write(0);
    // Variables are stored per concept, so moving to a new code leaves "LiqVlrCero" behind and
    // tests "LiqDistrib" on its own.
    use_concept("0002", "1");
    variable("0002", "LiqDistrib", "L");
    write(100);
    use_concept("0003", "1");
    variable("0003", "LiqDistrib", "T");
    write(100);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(MovementTest, SolidarityFundSharesAlwaysAddUpToTheRow) {
    TBC.CODIGO_FACES = "fondosp";
    write(1000);
    write(1001);
    rt::OpenedHere mlq(MLQ);
    ASSERT_TRUE(MLQ.set(MLQ.MLQLLAVE0));
    ASSERT_TRUE(MLQ.next());
    EXPECT_DOUBLE_EQ(MLQ.PORC_F_SOLIDARIDAD, 0.5);
    EXPECT_DOUBLE_EQ(MLQ.PORC_F_SUBSISTENCIA, 0.5);
    EXPECT_DOUBLE_EQ(MLQ.VALOR_F_SOLIDARIDAD, 500);
    EXPECT_DOUBLE_EQ(MLQ.VALOR_F_SUBSISTENCIA, 500);
    ASSERT_TRUE(MLQ.next());
    // Half of 1001 is 500.5. One share becomes 501 and the other 500, which adds up to 1001;
    // rounding both halves up would give 1002.
    EXPECT_DOUBLE_EQ(MLQ.VALOR_F_SOLIDARIDAD, 501);
    EXPECT_DOUBLE_EQ(MLQ.VALOR_F_SUBSISTENCIA, 500);
    EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.PORC_F_SOLIDARIDAD, 0.5);
}

TEST_F(MovementTest, AgreementModeTakesTheAgreementAndItsContract) {
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CV1";
    EMPZ.CNSEMPZ = 42;
    ASSERT_TRUE(demo::upsert(CPTV, CPTV.CPTVLLAVE, [] {
        CPTV.CONCEPTO = "0001";
        CPTV.CONVENIO = "CV1";
    }));
    write(100);
    // A missing row in CPTV is a normal outcome: the concept's agreement stays blank, the movement
    // is still written and the failure count remains 0.
    use_concept("0002", "1");  // no row of the agreement for this one
    write(100);
    rt::OpenedHere mlq(MLQ);
    ASSERT_TRUE(MLQ.set(MLQ.MLQLLAVE0));
    ASSERT_TRUE(MLQ.next());
    EXPECT_EQ(MLQ.CONVENIO.str(), "CV1");
    EXPECT_EQ(MLQ.CPTCONVENIO.str(), "CV1");
    EXPECT_EQ(MLQ.CNSEMPZ, 42);
    ASSERT_TRUE(MLQ.next());
    EXPECT_EQ(MLQ.CPTCONVENIO.str(), "");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(MovementTest, AFailedLookUpOfTheWriterIsACountedFailure) {
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CV1";
    // With the table gone the query itself fails, which unlike a row that is not found must be
    // counted and traced.
    ASSERT_TRUE(db().exec("DROP TABLE CPTV"));
    write(100);
    EXPECT_EQ(rows().size(), 1u);  // the row is still written, without the agreement concept
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(traced(" PARA EL EMPLEADO E100 CONCEPTO "));
}

TEST_F(MovementTest, ARefusedRowIsAFailureAMessageAndNoEntry) {
    refuse_rows_of("0001");
    // A non-zero net makes a wrong update visible: paying the refused 400 would show 1400, and
    // taking the refused 300 would show 700.
    GLO.W_T_DEV = 1000;
    record(400);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(GLO.QMLQ.records(), 0);
    EXPECT_TRUE(traced(" ERROR() "));
    EXPECT_GE(rt::failure_count(), 1);
    // The earning was not paid: the running net is as before.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1000);
    rt::OpenedHere mgl(MGL);
    ASSERT_TRUE(MGL.set(MGL.LLAVE1));
    ASSERT_TRUE(MGL.next());
    EXPECT_EQ(MGL.EMPLEADO.str(), kMovementTestEmployee);
    EXPECT_EQ(MGL.MENSAJE.str(), "No se grabó MLQ del concepto 0001");
    // A refused deduction is not taken from the running net either.
    use_concept("0001", "2");
    record(300);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1000);
}

// ---- The recording step --------------------------------------------------------------------

TEST_F(MovementTest, NegativeEarningWithAndWithoutNegativeHandling) {
    GLO.W_T_DEV = 1000;
    record(-50);
    EXPECT_TRUE(rows().empty());
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1000);
    parameter("Liq:ProcNeg", "S");
    record(-50);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].value, -50);
    // The negative earning is added with its sign: 1000 - 50 = 950.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 950);
}

TEST_F(MovementTest, NegativeHandlingFromTheConceptWhenTheParameterIsBlank) {
    // No "Liq:ProcNeg" parameter is stored here, so the concept's own variable decides.
    variable("0001", "ProcNeg", "S");
    record(-50);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(MovementTest, ZeroValuesByKind) {
    record(0, 8);  // an earning of 0 with hours is recorded
    use_concept("1001", "2");
    record(0, 8);  // a deduction of 0 is dropped
    use_concept("0002", "1");
    variable("0002", "NoPagVlrCero", "S");
    record(0, 8);
    use_concept("0003", "1");
    // The blank code rounds 0.4 to 0 before the zero rule is applied, so the result counts as zero
    // although the input was not.
    record(0.4, 0);  // rounds to 0 with no hours: nothing at all
    use_concept("0004", "3");
    record(100);  // type "3" is never recorded
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].concept_code, "0001");
    EXPECT_DOUBLE_EQ(r[0].hours, 8);
}

TEST_F(MovementTest, ValuesInKindAndExemptEarnings) {
    variable("0001", "Especie", "B");
    record(100);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 0);
    use_concept("0002", "1");
    variable("0002", "Especie", "S");  // on an earning: an ordinary earning
    record(100);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 100);
    use_concept("0003", "1");
    // An exempt earning is still written as a row, the third of the four, but the net stays at
    // 100.
    variable("0003", "Excento", "S");
    record(100);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 100);
    use_concept("1001", "2");
    variable("1001", "Especie", "S");  // on a deduction: pending
    record(30);
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].state, "2");
    EXPECT_EQ(r[1].state, "");
    EXPECT_EQ(r[3].state, "1");
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 100);  // a deduction in kind does not move the net
}

TEST_F(MovementTest, CutCentsOfCodePGoToTheRemainderOfTheirKind) {
    use_concept("0001", "1", "P");
    record(1234.567);
    use_concept("1001", "2", "P");
    record(10.25);
    EXPECT_DOUBLE_EQ(rows()[0].value, 1234);
    // The cents cut from the earning, 1234.567 less 1234 to two decimals, go to QCUED. Those of
    // the deduction, 10.25 less 10, go to QPOCI, so the two kinds do not mix.
    EXPECT_DOUBLE_EQ(GLO.QCUED.buffer.REDONDEO, 0.57);
    EXPECT_DOUBLE_EQ(GLO.QPOCI.buffer.REDONDEO, 0.25);
}

TEST_F(MovementTest, RoundingDownExceptionHoldsThroughTheWriter) {
    use_concept("0001", "1", "M");
    // Both the recording step and the writer round, so both have to honour the exception; if the
    // writer ignored it, the 400 that the first rounding kept would end as 0.
    variable("0001", "RendonAbajo", "N");
    record(400);
    record(1400);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 400);
    EXPECT_DOUBLE_EQ(r[1].value, 1000);
}

TEST_F(MovementTest, RecordingThroughReportedNovelties) {
    variable("0001", "Ldf:PasaDistribCpt", "S");
    auto novelty = [](double value, double hours, const char* cc, const char* dpto,
                      const char* operation) {
        TabNEntry& n = GLO.TAB_N.buffer;
        // Starts from an empty entry, so no field of the previous novelty carries over into this
        // one.
        n = TabNEntry{};
        n.CONCEPTO = "0001";
        n.VALOR = value;
        n.HORAS = hours;
        n.OPERACION = operation;
        n.CCOSTO = cc;
        n.DPTO = dpto;
        GLO.TAB_N.add_sorted(tabn_concept_less);
    };
    novelty(100, 0, "CC10", "PLANTA", "7");
    novelty(0, 8, "CC20", "BODEGA", "7");
    novelty(999, 0, "CC30", "OTRO", "");  // not operation "7"
    GLO.N_NVN = 3;
    const rt::RecordSnapshot before = EMP.snapshot();
    // A zero in a novelty leaves the current figure in place. The first one brings value 100 and
    // no hours, so it is written with 100 and the 4 hours of the result. The second brings 8 hours
    // and no value, so it keeps the 100 left by the first, not the 555 passed in.
    record(555, 4);
    EXPECT_EQ(EMP.snapshot(), before);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 100);
    EXPECT_DOUBLE_EQ(r[0].hours, 4);
    EXPECT_EQ(r[0].cost_centre, "CC10");
    EXPECT_DOUBLE_EQ(r[1].value, 100);
    EXPECT_DOUBLE_EQ(r[1].hours, 8);
    EXPECT_EQ(r[1].cost_centre, "CC20");
    // Without a novelty of operation "7" the result itself is written.
    use_concept("0002", "1");
    variable("0002", "Ldf:PasaDistribCpt", "S");
    record(555);
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_DOUBLE_EQ(rows()[2].value, 555);
}

// The grouping control of a deduction acts only in vacation state 4: base 1000, 700 let
// through already, a deduction of 500.
TEST_F(MovementTest, GroupingControlIOnlyInVacationState4) {
    demo::GroupingRow g;
    g.grouping = "SEMC";
    g.concept_code = "0001";
    g.sign = "+";
    g.percent = 100;
    ASSERT_TRUE(demo::put_grouping(g));
    variable("1001", "AGR_CPTO_SEMCAJA", "SEMC");
    variable("1001", "TIP_OPE_SEMCAJA", "I");
    // Supplies the base of the control: 100 percent of 1000. It adds no row to MLQ, as the count
    // of 1 after the first deduction shows.
    testkit::record_line("0001", 1000);
    GLO.W_T_DEV = 5000;
    use_concept("1001", "2");

    // No vacation: the deduction is taken whole.
    GLO.W_VLR_PRO = 700;
    record(500);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].value, 500);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 700);

    // Leaving inside the period, back after it, with the class flag "S": state 4.
    GLO.BAS_PEN_V = "S";
    demo::VacationRow v;
    v.employee = kMovementTestEmployee;
    v.year = 2026;
    v.leave = make_date(12, 10, 2026);
    v.back = make_date(12, 20, 2026);
    v.days = 8;
    v.state = "2";
    ASSERT_TRUE(demo::put_vacation(v));
    GLO.W_VAC = 4;
    record(500);
    ASSERT_EQ(rows().size(), 2u);
    // The control has 1000 - 700 = 300 left, so 300 of the 500 are taken and the running total
    // reaches 1000. The next deduction finds no room and writes no row.
    EXPECT_DOUBLE_EQ(rows()[1].value, 300);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 1000);
    record(500);  // nothing left under the control
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(GLO.W_VAC, 4);
}

// ---- The minimum net -----------------------------------------------------------------------

class MinimumNetTest : public MovementTest {
  protected:
    void SetUp() override {
        // Must come first, since it clears TNM and sets the running net to 0, which would undo the
        // values below.
        MovementTest::SetUp();
        parameter("Liq:DescMin", "P");
        parameter("Liq:GtzadoVar0101", "P");
        TNM.DSCTO_MIN = 50;
        GLO.W_T_DEV = 1000;  // the period's earnings
        use_concept("1001", "2");
        TBC.DSCT_PEND = "S";
    }
    // The loan 000000000123 of the employee, of the class "PR" paid out by concept 0500.
    static void put_loan() {
        ASSERT_TRUE(demo::upsert(MSP, MSP.MSPLLAVE, [] {
            MSP.N_PRESTAMO = "000000000123";
            MSP.EMPLEADO = kMovementTestEmployee;
            MSP.CLASE_PRE = "PR";
            MSP.DESCRIPCION = "Préstamo de vivienda";
            MSP.PLAZO = 12;
            MSP.VALOR = 1200000;
        }));
        ASSERT_TRUE(demo::upsert(CMP, CMP.CMPLLAVE, [] {
            CMP.CLASE_PRE = "PR";
            CMP.CPTO_PAG = "0500";
        }));
    }
};

TEST_F(MinimumNetTest, ModePKeepsHalfTheEarningsAndRecordsTheRestAsPending) {
    record(300);
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 500);
    EXPECT_EQ(GLO.PE.str(), "X");
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 700);
    use_concept("1002", "2");
    TBC.DSCT_PEND = "S";
    // Of the net of 700, 500 must remain, so 200 fits and the other 200 is the red balance. The
    // pending row is written before the part that is taken, hence the order checked below.
    record(400);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 500);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PEN, 200);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].value, 300);
    EXPECT_EQ(r[1].concept_code, "1002");
    EXPECT_DOUBLE_EQ(r[1].value, 200);
    EXPECT_EQ(r[1].state, "1");
    EXPECT_DOUBLE_EQ(r[2].value, 200);
    EXPECT_EQ(r[2].state, "");
    // The pending mark must be cleared after its row, or the next row written would be recorded as
    // pending too.
    EXPECT_EQ(GLO.W_NVP_EST.str(), "");
}

TEST_F(MinimumNetTest, LegalDeductionLowersTheMinimum) {
    variable("1001", "DeLey", "S");
    record(300);
    // The minimum is first set at 500, half of 1000, and the legal deduction of 300 then comes off
    // it.
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 200);
}

TEST_F(MinimumNetTest, NegativoLetsTheDeductionThroughWhole) {
    parameter("Liq:Negativo0101", "S");
    record(300);
    use_concept("1002", "2");
    record(400);
    // Both deductions are taken in full, 1000 - 300 - 400 = 300, although that ends below the
    // minimum of 500.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 300);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_DOUBLE_EQ(rows()[1].value, 400);
}

TEST_F(MinimumNetTest, WithoutPendingFlagTheRedBalanceIsDropped) {
    record(300);
    use_concept("1002", "2");
    // SetUp has set this flag to "S" and use_concept does not touch it, so it has to be blanked by
    // hand.
    TBC.DSCT_PEND = "";
    record(400);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_DOUBLE_EQ(rows()[1].value, 200);
}

// Earnings already below the minimum: nothing fits, and the red balance is the deduction
// itself, not more.
TEST_F(MinimumNetTest, EarningsBelowTheMinimumMakeTheWholeDeductionPending) {
    GLO.W_T_DEV = 400;
    GLO.W_DSCTO_MIN = 500;
    // "X" marks the minimum as already worked out, so the 500 above stands. Computed afresh from
    // 400 it would be 200, and the deduction of 100 would fit.
    GLO.PE = "X";
    record(100);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PEN, 100);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 400);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].value, 100);
    EXPECT_EQ(r[0].state, "1");
}

TEST_F(MinimumNetTest, FactorOneWhenThePayrollTypeHasNone) {
    // A factor of 0 is read as 1, so the minimum equals the full earnings of 1000 and leaves no
    // room for a deduction.
    TNM.DSCTO_MIN = 0;
    parameter("Liq:GtzadoVar0101", "P");
    record(300);
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 1000);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].state, "1");  // all of it pending, none of it taken
}

TEST_F(MinimumNetTest, RedBalanceBecomesALoanPaidOutAtOnce) {
    put_loan();
    // The last number used is 16, so the new loan takes 17. Its key is the year followed by eight
    // digits: 202600000017.
    ASSERT_TRUE(demo::put_consecutive("TNP", 16));
    record(300);
    use_concept("1002", "2");
    TBC.DSCT_PEND = "S";
    TBC.MOD_PREST = "S";
    variable("1002", "SaldoRojo", "S");
    // The first twelve characters are the number of the existing loan, whose class and description
    // the new loan takes over; the row of the red balance carries just those twelve.
    GLO.TBW = "000000000123001";
    GLO.MODULO = "NOM";
    record(400);

    // Paying out the loan records another concept, 0500, in the middle of this one. The concept,
    // its type, the loan reference and the module must be back afterwards, because the deduction
    // still has to be written.
    EXPECT_EQ(TBC.CONCEPTO.str(), "1002");
    EXPECT_EQ(TBC.TIPO.str(), "2");
    EXPECT_EQ(GLO.TBW.clip(), "000000000123001");
    EXPECT_EQ(GLO.MODULO.str(), "NOM");
    rt::OpenedHere msp(MSP);
    MSP.clear();
    MSP.N_PRESTAMO = "202600000017";
    ASSERT_TRUE(MSP.get(MSP.MSPLLAVE));
    EXPECT_DOUBLE_EQ(MSP.VALOR, 200);
    // The instalment equals the loan value, so the whole red balance of 200 falls due in one
    // payment.
    EXPECT_DOUBLE_EQ(MSP.CUOTA, 200);
    EXPECT_EQ(MSP.CLASE_PRE.str(), "PR");
    EXPECT_EQ(MSP.EMPLEADO.str(), kMovementTestEmployee);
    EXPECT_EQ(MSP.DESCRIPCION.str(), "Préstamo de vivienda");
    EXPECT_EQ(MSP.F_INICIO, make_date(12, 1, 2026));
    EXPECT_EQ(MSP.OBSERVACION.str(), "Saldo Rojo 2026121 O_Mvtliq");
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].concept_code, "0500");  // the disbursement of the new loan
    EXPECT_EQ(r[1].kind, "1");
    EXPECT_EQ(r[1].loan, "202600000017");
    EXPECT_DOUBLE_EQ(r[1].value, 200);
    EXPECT_EQ(r[2].concept_code, "1002");  // the red balance, taken in full
    EXPECT_EQ(r[2].state, "");
    EXPECT_EQ(r[2].loan, "000000000123");
    EXPECT_DOUBLE_EQ(r[2].value, 200);
    EXPECT_DOUBLE_EQ(r[3].value, 200);  // the part that fits
}

TEST_F(MinimumNetTest, ARefusedLoanLeavesTheRedBalancePendingAndIsCounted) {
    put_loan();
    // Set after put_loan, which inserts into MSP itself and would be refused as well.
    ASSERT_TRUE(testkit::refuse_writes("MSP", "INSERT", "refused"));
    TBC.MOD_PREST = "S";
    variable("1001", "SaldoRojo", "S");
    GLO.TBW = "000000000123";
    GLO.MODULO = "NOM";
    GLO.W_T_DEV = 400;
    GLO.W_DSCTO_MIN = 500;
    GLO.PE = "X";
    record(100);
    const auto r = rows();
    // The single row also shows that no disbursement of 0500 was recorded for the loan that could
    // not be stored.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].state, "1");
    EXPECT_EQ(GLO.MODULO.str(), "NOM");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(
        traced(" Error grabando Prestamo para saldo en Rojo del Empleado E100 "
               "msp:n_prestamo 202600000001"));
}

TEST_F(MovementTest, ConceptA995AlwaysTraces) {
    // An ordinary concept runs first as the control: its start must not appear in the trace, so
    // the line for A995 comes from its code and not from a general trace setting.
    record(100);
    use_concept("A995", "1");
    record(100);
    EXPECT_TRUE(traced("INCIA O_mvtliq Para el Concepto A995"));
    EXPECT_FALSE(traced("INCIA O_mvtliq Para el Concepto 0001"));
}

TEST_F(MinimumNetTest, WithoutTheLoanOrItsClassTheRedBalanceStaysPending) {
    use_concept("1002", "2");
    TBC.DSCT_PEND = "S";
    TBC.MOD_PREST = "S";
    variable("1002", "SaldoRojo", "S");
    // No loan is stored in this test, so this number finds nothing, and the whole 100 is left
    // pending despite the flags that ask for a loan.
    GLO.TBW = "999999999999";
    GLO.W_T_DEV = 400;
    GLO.W_DSCTO_MIN = 500;
    GLO.PE = "X";
    record(100);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].state, "1");
}

TEST_F(MinimumNetTest, EarningsRaiseTheMinimumByRestaDev) {
    use_concept("0001", "1");
    variable("0001", "RestaDev", "S");
    record(1001);
    // "S" adds the guaranteed share of the earning: half of 1001 is 500.5, rounded to 501. "T"
    // below adds the full 100, giving 601.
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 501);
    use_concept("0002", "1");
    variable("0002", "RestaDev", "T");
    record(100);
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 601);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 2101);
}

TEST_F(MinimumNetTest, DeductionsInKindSkipTheMinimum) {
    GLO.W_T_DEV = 100;
    variable("1001", "Especie", "B");
    record(300);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 100);
    use_concept("1002", "2");
    variable("1002", "Especie", "Z");  // "Z" passes the minimum net
    // The minimum is half of 100, so exactly 50 is free and the deduction just fits. Unlike "B",
    // it is taken from the net.
    record(50);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 50);
}

}  // namespace
