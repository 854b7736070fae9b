// The movement writer's paths beyond its one row: a concept spread over the shares of a
// distribution template or, as a health deduction, over the cost centres of the salary;
// over the structures of the employee's novelties, the pending novelty and observation a row takes
// from them, the outstanding balance of a loan, saving or aid line, the split of an hour-lecture
// salary over its subjects, and the devolution of days paid before a vacation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/movement.h"
#include "common/movement/switches.h"
#include "common/movement/writer.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "data/tables/cmp.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/salary.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// The helpers store and look up their data under this employee. The last test compares a loop
// variable with this pointer itself, not with its text, so the list there has to name this same
// constant.
constexpr const char* kMovementPathsTestEmployee = "E100";
// SetUp puts this concept in TBC, and it is also the default of variable() and of Novelty. A test
// that writes under another code has to change TBC.CONCEPTO and pass the code to both helpers, or
// its switches and novelties will belong to a concept that the line does not read.
constexpr const char* kMovementPathsTestConcept = "0100";

// A movement row copied out of MLQ, so that a test can compare several rows after the table has
// moved on. rows() fills it by position: a field added or moved here must be added or moved in
// that brace list too, and two neighbouring strings swapped by mistake would still compile.
struct Row {
    std::string concept_code;
    double hours = 0;
    double value = 0;
    std::string cost_centre;
    std::string department;
    std::string loan;
    std::string pending_number;
    std::string observation;
    double balance = 0;
};

// What a test says about a novelty, written by position in the case tables: hours, value, cost
// centre, department, operation, concept. {6, 0, "CCA"} is thus six hours without a value, and {0,
// 600, "CCA"} a value without hours.
struct Novelty {
    double hours = 0;
    double value = 0;
    const char* cost_centre = "";
    const char* department = "";
    // The groups take a novelty whose operation is blank and pass over one with "2", which is
    // pending.
    const char* operation = "";
    const char* concept_code = kMovementPathsTestConcept;
};

// Sets up one employee, one payroll type and one concept, and drives the writer through its global
// inputs. A test stores switches and novelties, calls write(), and reads the result back from MLQ
// with rows(). Rows pile up in MLQ until a test deletes them, so a test with several cases clears
// the table before each one. The later fixtures add their own tables to this one and keep its
// employee and concept.
class MovementPathsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // The base opens the test first, then the globals are cleared, because the values set
        // below are only part of what the writer reads: a total, a loan number or a vacation state
        // left in GLO by an earlier test would change the rows.
        reset();
        EMP.clear();
        EMP.EMPLEADO = kMovementPathsTestEmployee;
        EMP.APELLIDO = "Pérez";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        // The same centre as GLO.W_CCOSTO in reset(). A row on "CC00" therefore means that no
        // distribution moved it; a test that must tell the employee's centre from the line's gives
        // the two different values.
        EMP.CCOSTO = "CC00";
        EMP.DPTO = "VENTAS";
        EMP.IND_P_LIQ = "1";
        // make_date takes month, day, year: this is 10 January 2021.
        EMP.F_ANTIGUEDAD = make_date(1, 10, 2021);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        // 8 hours over the 15 days below are 120 hours in the period, the divisor that the load
        // factor of the hour-lecture test works with.
        TNM.HRS_DIA = 8;
        TNM.DIAS_P = 15;
        VSY.clear();
        // TBC is filled field by field and not cleared, so a test that sets another of its fields,
        // such as FACTOR, has to put it back itself.
        TBC.CONCEPTO = kMovementPathsTestConcept;
        TBC.TIPO = "1";
        TBC.REDONDEO = "";
        ASSERT_TRUE(demo::put_concept({kMovementPathsTestConcept, "Horas reportadas", "1"}))
            << rt::driver_message();
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    // Empties what the writer keeps between lines: the rows and novelties held in memory, the
    // amounts of the line, its loan number, agreement and vacation state, and the factor and dates
    // of the salary. It runs on both sides of a test, so that a test neither inherits these values
    // nor hands them on. A new global that the writer reads belongs here as well.
    static void reset() {
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.N_NVN = 0;
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_NVP_EST = "";
        GLO.TBW = "";
        // Not blank like its neighbours: this is the centre of the line, where undistributed rows
        // and remainders are expected to land.
        GLO.W_CCOSTO = "CC00";
        GLO.IND_CONVENIO = "0";
        GLO.CONVENIO = "";
        GLO.TIPOOC = 0;
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::Date{};
        GLO.F_REG_R = rt::Date{};
        GLO.HSLFCT = 0;
    }
    // Sets one switch of a concept. A second call with the same name replaces the value, which the
    // case loops rely on, and a blank value turns a switch off again. The ASSERT leaves only this
    // helper when it fails, not the test that called it, so the test goes on after the failure is
    // recorded.
    static void variable(const std::string& name, const std::string& value,
                         const std::string& concept_code = kMovementPathsTestConcept) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    // Stores a novelty of the test's employee, paid on 10 December 2026. The department goes in by
    // a second statement, after the row exists.
    void novelty(const Novelty& n) {
        demo::NoveltyRow r;
        r.employee = kMovementPathsTestEmployee;
        r.concept_code = n.concept_code;
        r.hours = n.hours;
        r.value = n.value;
        r.operation = n.operation;
        r.cost_centre = n.cost_centre;
        r.paid_on = make_date(12, 10, 2026);
        ASSERT_TRUE(demo::put_novelty(r)) << rt::driver_message();
        if (*n.department != 0) {
            // Finds the row just stored as the one with the highest CNSNVN, so this has to follow
            // put_novelty directly, with no other novelty stored in between.
            const std::string sql = std::string("UPDATE NVN SET DPTO = '") + n.department +
                                    "' WHERE CNSNVN = (SELECT MAX(CNSNVN) FROM NVN)";
            ASSERT_TRUE(db().exec(sql)) << rt::driver_message();
        }
    }
    // Writes one line as the payroll run would: the amounts go in through GLO, and the concept,
    // the employee and the loan number are whatever TBC, EMP and GLO.TBW hold at that moment.
    // Nothing is returned; the result is in MLQ.
    static void write(double value, double hours = 0) {
        GLO.W_VLR_LIQ = value;
        GLO.W_HRS_LIQ = hours;
        O_GRABMVTO();
    }
    // Reads the whole of MLQ, whatever the concept or employee. The positions that the tests index
    // are those of the MLQLLAVE0 key, so a change to that key can reorder the expected rows.
    static std::vector<Row> rows() {
        std::vector<Row> out;
        rt::OpenedHere mlq(MLQ);
        // EXPECT and not ASSERT, because an ASSERT needs a function that returns void; if this
        // fails, the tests notice it by the number of rows.
        EXPECT_TRUE(MLQ.set(MLQ.MLQLLAVE0));
        while (MLQ.next()) {
            out.push_back({MLQ.CONCEPTO.str(), MLQ.HORAS, MLQ.VALOR, MLQ.CCOSTO.str(),
                           MLQ.DPTO.str(), MLQ.N_PRESTAMO.str(), MLQ.NUMERONVP.str(),
                           MLQ.CPTCONVENIO.str(), MLQ.SALDO_P});
        }
        return out;
    }
    static double total(const std::vector<Row>& r) {
        double sum = 0;
        for (const Row& x : r) sum += x.value;
        return sum;
    }
};

// ---- Novelty groups ------------------------------------------------------------------------

TEST_F(MovementPathsTest, NoveltyGroupsByWayOfValuing) {
    struct Expected {
        double value, hours;
        const char* cost_centre;
    };
    struct Case {
        const char* rspta;
        double value, hours;
        std::vector<Novelty> novelties;
        std::vector<Expected> want;
    };
    // In the third case 1000 over 10 hours is a rate of 100, so 6 and 4 hours give 600 and 400. In
    // the fourth the novelties' 3 and 1 hours are weights out of 4: the first group takes 3/4 of
    // the value and of the hours, 600 and 6, and the second the remaining 200 and 2.
    const Case cases[] = {
        // The second group gets only what the first left.
        {"S", 1000, 0, {{0, 600, "CCA"}, {0, 500, "CCB"}}, {{600, 0, "CCA"}, {400, 0, "CCB"}}},
        // What the groups leave is a rest row where the employee stands.
        {"C",
         1000,
         0,
         {{0, 300, "CCA"}, {0, 200, "CCB"}},
         {{300, 0, "CCA"}, {200, 0, "CCB"}, {500, 0, "CC00"}}},
        // By hours at the concept's rate.
        {"", 1000, 10, {{6, 0, "CCA"}, {4, 0, "CCB"}}, {{600, 6, "CCA"}, {400, 4, "CCB"}}},
        // By the novelties' own hours as weights.
        {"E", 800, 8, {{3, 0, "CCA"}, {1, 0, "CCB"}}, {{600, 6, "CCA"}, {200, 2, "CCB"}}},
    };
    for (const Case& c : cases) {
        // Novelties of the former case would join the groups of this one, and its rows would be
        // counted among the new ones, so both tables are emptied.
        ASSERT_TRUE(db().exec("DELETE FROM NVN"));
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        variable("LiqDistrib", "S");
        variable("Liq:RsptaVlr", c.rspta);
        for (const Novelty& n : c.novelties) novelty(n);
        write(c.value, c.hours);
        const auto r = rows();
        // Stops the test before the loop below indexes past the end of the shorter list.
        ASSERT_EQ(r.size(), c.want.size()) << "Liq:RsptaVlr '" << c.rspta << "'";
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_DOUBLE_EQ(r[i].value, c.want[i].value) << c.rspta << " row " << i;
            EXPECT_DOUBLE_EQ(r[i].hours, c.want[i].hours) << c.rspta << " row " << i;
            EXPECT_EQ(r[i].cost_centre, c.want[i].cost_centre) << c.rspta << " row " << i;
        }
        // Holds for all four ways here, because each case's novelties or its rest row cover the
        // whole value. It is not a rule of way "S" in general: novelties worth less than the line
        // leave the difference unwritten, as the next test shows.
        EXPECT_DOUBLE_EQ(total(r), c.value) << c.rspta;
    }
}

// Novelties are joined by cost centre and department: 100 and 150 in CCA/PLANTA make one row of
// 250, and the 50 without a structure go to the employee's CC00/VENTAS. The pending 70 and the 80
// of concept 0200 count nowhere. Of the 1000, only 300 are written, since way "S" adds no rest
// row.
TEST_F(MovementPathsTest, OneGroupPerStructureAndBlankItemsKeepTheEmployees) {
    variable("LiqDistrib", "S");
    variable("Liq:RsptaVlr", "S");
    novelty({0, 100, "CCA", "PLANTA"});
    novelty({0, 150, "CCA", "PLANTA"});       // same structure: the same group
    novelty({0, 50});                         // no structure of its own
    novelty({0, 70, "CCB", "", "2"});         // pending: not a reported novelty
    novelty({0, 80, "CCB", "", "", "0200"});  // another concept
    // The groups' structures pass through the employee's buffer while the rows are written, so the
    // test compares the whole record and not just the cost centre and department.
    const rt::RecordSnapshot before = EMP.snapshot();
    write(1000);
    EXPECT_EQ(EMP.snapshot(), before);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 50);
    EXPECT_EQ(r[0].cost_centre, "CC00");
    EXPECT_EQ(r[0].department, "VENTAS");
    EXPECT_DOUBLE_EQ(r[1].value, 250);
    EXPECT_EQ(r[1].cost_centre, "CCA");
    EXPECT_EQ(r[1].department, "PLANTA");
}

// "Liq:DisCCosto" "S" keeps the novelties of the concept's own cost centre and loan.
TEST_F(MovementPathsTest, OnlyTheNoveltiesOfTheLinesCostCentre) {
    variable("LiqDistrib", "S");
    variable("Liq:RsptaVlr", "S");
    variable("Liq:DisCCosto", "S");
    novelty({0, 600, "CCA"});
    novelty({0, 300, "CCB"});
    // The centre compared with the novelties is that of the line, not the employee's, which stays
    // "CC00". The 600 in CCA remain, the 300 in CCB drop out, and the other 400 of the value are
    // not written.
    GLO.W_CCOSTO = "CCA";
    write(1000);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].value, 600);
    EXPECT_EQ(r[0].cost_centre, "CCA");
}

// Two ways to end with a single row although "LiqDistrib" is "S": there is nothing to group, or
// "LIQ:DistribNVN" is "N". MLQ is not emptied between the writes, so the two rows are one from
// each.
TEST_F(MovementPathsTest, WithoutGroupsTheConceptIsOneRow) {
    variable("LiqDistrib", "S");
    write(1000);  // no novelties at all
    // Stored before the second write, so that this time there is a novelty to group and the switch
    // alone keeps the line in one row.
    novelty({0, 600, "CCA"});
    variable("LIQ:DistribNVN", "N");
    write(700);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 1000);
    EXPECT_EQ(r[0].cost_centre, "CC00");
    EXPECT_DOUBLE_EQ(r[1].value, 700);
    EXPECT_EQ(r[1].cost_centre, "CC00");
}

// An "IGUAL" template of three shares over novelties whose hours would give each share
// more than the whole: every share takes only what the earlier ones left, so the concept
// is recorded once whatever the template's shape.
TEST_F(MovementPathsTest, EqualTemplateNeverRecordsMoreThanTheValue) {
    variable("LiqDistrib", "S");
    novelty({8, 0, "CCA"});
    novelty({4, 0, "CCB"});
    novelty({6, 0, "CCA", "", "", "0300"});
    novelty({2, 0, "CCB", "", "", "0400"});
    struct Case {
        movement::TemplateChoice choice;
        std::vector<double> want;
    };
    // In both cases the first share takes the full 1000. The shares after it find nothing left and
    // add no row, not even one of zero, which is why a single row is expected from two or three
    // shares.
    const Case cases[] = {
        // By structure: all three shares select the same two novelties.
        {{"ESTRUCTURA", "CCOSTO", "CCA", "IGUAL", {"X1", "X2", "X3"}}, {1000}},
        // By concept: each share weighs the novelties of its own concept.
        {{"CONCEPTO", "CCOSTO", kMovementPathsTestConcept, "IGUAL", {"0300", "0400"}}, {1000}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        GLO.W_VLR_LIQ = 1000;
        GLO.W_HRS_LIQ = 0;
        movement::GrabMvto w;
        w.ENTRADA();
        w.CARGAR_ESTRUCTURA();
        w.load_totals();
        {
            // MLQ is held open for the distribution, and the block ends before rows() opens the
            // table for itself.
            rt::OpenedHere mlq(MLQ);
            movement::distribute_over_novelties(w, c.choice);
        }
        // Also done by hand here: the shares may have changed the employee's structure in the
        // buffer, and the second case has to start from his own.
        w.EMP_COPIA.put_back();
        const auto r = rows();
        ASSERT_EQ(r.size(), c.want.size()) << c.choice.kind;
        EXPECT_DOUBLE_EQ(r[0].value, 1000) << c.choice.kind;
        EXPECT_DOUBLE_EQ(total(r), 1000) << c.choice.kind;
    }
}

// ---- What a row takes from the novelties --------------------------------------------------

TEST_F(MovementPathsTest, PendingNoveltyAndObservation) {
    // The novelty below counts as pending for this line because its ENVIO holds this same mark and
    // its N_PRESTAMO is the number put in GLO.TBW.
    VSY.ENVIO_PEN = "PEN";
    ASSERT_TRUE(demo::upsert(NVN, NVN.NVNLLAVE0, [] {
        NVN.TIPO_NOM = "01";
        NVN.CLASE_NOM = "01";
        NVN.ANO = "2026";
        NVN.MES = "12";
        NVN.PERIODO = "1";
        NVN.EMPLEADO = kMovementPathsTestEmployee;
        NVN.CONCEPTO = kMovementPathsTestConcept;
        NVN.OPERACION = "2";
        NVN.ENVIO = "PEN";
        NVN.N_PRESTAMO = "PEN-0007";
        NVN.NUMERONVP = "000000000123";
        NVN.VALOR = 250;
        NVN.CPTCONVENIO = "Cuota pendiente de noviembre";
    })) << rt::driver_message();
    // The parameter that lets a row carry the novelty's text; the expectations on the observation
    // depend on it.
    demo::ParameterRow observation;
    observation.key = "Nivra:Observacion";
    observation.value = "S";
    ASSERT_TRUE(demo::put_parameter(observation)) << rt::driver_message();
    GLO.TBW = "PEN-0007";
    write(250);
    GLO.TBW = "";
    write(300);  // no loan number and no novelty of its value
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    // The two numbers change places on the way: the novelty's NUMERONVP becomes the row's loan
    // number, and the number the line came with, PEN-0007, ends up in the row's NUMERONVP.
    EXPECT_EQ(r[0].loan, "000000000123");
    EXPECT_EQ(r[0].pending_number, "PEN-0007");
    EXPECT_EQ(r[0].observation, "Cuota pendiente de noviembre");
    EXPECT_EQ(r[1].loan, "");
    EXPECT_EQ(r[1].pending_number, "");
    EXPECT_EQ(r[1].observation, "");
}

// The switches a line reads, each in its reader's form, asked for two concepts in turn: a
// concept never reads the other's answer, whatever was shaped last.
TEST_F(MovementPathsTest, LineSwitchesInTheirReadersForm) {
    using movement::LineSwitch;
    ASSERT_TRUE(demo::put_concept({"0101", "Otro concepto", "1"})) << rt::driver_message();
    variable("Especie", "zeta");
    variable("Liq:RsptaVlr", "abcdefghijklmnop");
    variable("tch:Saldo", "ahorro  ");
    variable("Debug", "1");
    variable("Especie", "b", "0101");
    struct Case {
        const char* concept_code;
        LineSwitch which;
        const char* expected;
    };
    // The second turn asks again when answers for both concepts may already be held, so an answer
    // kept under the wrong concept would show up here.
    for (int turn = 0; turn < 2; ++turn) {
        for (const Case& c : {Case{kMovementPathsTestConcept, LineSwitch::Especie, "Z"},
                              Case{"0101", LineSwitch::Especie, "B"},
                              Case{kMovementPathsTestConcept, LineSwitch::RsptaVlr, "ABCDEFGHIJKL"},
                              Case{"0101", LineSwitch::RsptaVlr, ""},
                              Case{kMovementPathsTestConcept, LineSwitch::Saldo, "AHORRO"},
                              Case{kMovementPathsTestConcept, LineSwitch::Debug, "1"},
                              Case{"0101", LineSwitch::Debug, ""}}) {
            EXPECT_EQ(movement::line_switch(c.concept_code, c.which), c.expected)
                << c.concept_code << " " << static_cast<int>(c.which) << " turn " << turn;
        }
    }
}

// ---- Balances --------------------------------------------------------------------------------

class LineBalanceTest : public MovementPathsTest {
  protected:
    // Changes the stored concept directly, so the new marks are seen when the writer next reads
    // them from the table.
    void concept_flags(const char* loan, const char* saving) {
        ASSERT_TRUE(db().exec(std::string("UPDATE CPT SET MOD_PREST = '") + loan +
                              "', MOD_AHORRO = '" + saving + "' WHERE CONCEPTO = '" +
                              kMovementPathsTestConcept + "'"));
    }
    // Stores a loan of class LIB. Its balance is the total less what was paid, and it counts only
    // with an approval date: the empty date in the test below gives 0 although 900 are owed.
    static void loan(const char* number, double total, double paid, rt::Date approved) {
        MSP.clear();
        rt::OpenedHere msp(MSP);
        MSP.N_PRESTAMO = number;
        MSP.EMPLEADO = kMovementPathsTestEmployee;
        MSP.CLASE_PRE = "LIB";
        MSP.MONTO_T = total;
        MSP.ACUM_PAG = paid;
        MSP.F_APROBADO = approved;
        ASSERT_TRUE(MSP.add()) << rt::driver_message();
    }
    // Writes a line with this number and takes the balance of the last row in key order. Earlier
    // rows stay in MLQ, so this relies on the new row coming last, and on the write having added
    // one.
    static double balance_of(const char* number) {
        GLO.TBW = number;
        write(100);
        return rows().back().balance;
    }
};

// The loan, the saving and the aids share the number 000000000555, so the balance itself tells
// which table was read: 1200 − 400 = 800 for the loan, 350 for the saving, 500 − 200 = 300 for the
// aid.
TEST_F(LineBalanceTest, LoanSavingAndAid) {
    // Ties loan class LIB to the concept, which is how the line's concept and the loan's class are
    // matched.
    ASSERT_TRUE(demo::upsert(CMP, CMP.CMPLLAVE, [] {
        CMP.CLASE_PRE = "LIB";
        CMP.CPTO_K = kMovementPathsTestConcept;
    }));
    loan("000000000555", 1200, 400, make_date(11, 3, 2026));
    loan("000000000556", 900, 0, rt::Date{});  // not approved yet
    ASSERT_TRUE(demo::upsert(AHE, AHE.AHELLAVE, [] {
        AHE.EMPLEADO = kMovementPathsTestEmployee;
        AHE.N_AHORRO = "000000000555";
        AHE.CPTO = kMovementPathsTestConcept;
        AHE.ACUMULADO = 350;
    }));
    // Two aids of the line; the one that starts after the period does not count yet.
    struct Aid {
        const char* kind;
        rt::Date start;
        double amount;
    };
    // The second aid would bring 900 − 200 = 700 if it counted. Its start on 20 December falls
    // after the end of the period, so it must not appear in the expected 300.
    for (const Aid& aid :
         {Aid{"EDU", make_date(12, 1, 2026), 500}, Aid{"VIV", make_date(12, 20, 2026), 900}}) {
        ASSERT_TRUE(demo::upsert(AXT, AXT.AXTLLAVE, [&] {
            AXT.AUXILIO = aid.kind;
            AXT.CONCEPTO = kMovementPathsTestConcept;
        }));
        ASSERT_TRUE(demo::upsert(AXE, AXE.AXELLAVE, [&] {
            AXE.EMPLEADO = kMovementPathsTestEmployee;
            AXE.N_AUXILIO = "000000000555";
            AXE.AUXILIO = aid.kind;
            AXE.F_INI = aid.start;
            AXE.MONTO = aid.amount;
            AXE.ACUMULADO = 200;
        }));
    }

    concept_flags("S", "N");
    EXPECT_DOUBLE_EQ(balance_of("000000000555"), 800);
    EXPECT_DOUBLE_EQ(balance_of("000000000556"), 0);
    // Every row of the loan's line carries the balance; the instalment is not taken off.
    EXPECT_DOUBLE_EQ(balance_of("000000000555"), 800);
    concept_flags("S", "S");  // both flags: the saving
    EXPECT_DOUBLE_EQ(balance_of("000000000555"), 350);
    // Both marks are still "S" at this point: the switch goes before them, and its lower-case
    // letter is accepted. A letter that names no kind, such as the "Z" below, gives 0 and does not
    // fall back to the loan or the saving.
    variable("tch:Saldo", "a");  // the aid that started by the end of the period
    EXPECT_DOUBLE_EQ(balance_of("000000000555"), 300);
    variable("tch:Saldo", "Z");
    EXPECT_DOUBLE_EQ(balance_of("000000000555"), 0);
}

// A run keeps each concept's loan and saving marks for its length: the lines of two concepts
// in turn keep their own kinds, and the next run reads the marks again.
TEST_F(LineBalanceTest, EachConceptsMarksKeptForOneRunOnly) {
    ASSERT_TRUE(demo::upsert(CMP, CMP.CMPLLAVE, [] {
        CMP.CLASE_PRE = "LIB";
        CMP.CPTO_K = kMovementPathsTestConcept;
    }));
    loan("000000000555", 1200, 400, make_date(11, 3, 2026));
    ASSERT_TRUE(demo::put_concept({"0101", "Otro descuento", "1"})) << rt::driver_message();
    // Reads the balance from MLQ's buffer, which still holds the row just written, so there is no
    // need to walk the table. Both concepts use the same loan number; only their marks make the
    // balances differ.
    const auto line_of = [](const char* concept_code) {
        TBC.CONCEPTO = concept_code;
        GLO.TBW = "000000000555";
        write(100);
        return MLQ.SALDO_P;
    };
    concept_flags("S", "N");
    {
        // The run lasts as long as this object. Alternating the concepts makes the second turn use
        // the marks kept in the first.
        params::KeptParameters run;
        for (int turn = 0; turn < 2; ++turn) {
            EXPECT_DOUBLE_EQ(line_of(kMovementPathsTestConcept), 800) << turn;
            EXPECT_DOUBLE_EQ(line_of("0101"), 0) << turn;
        }
    }
    concept_flags("N", "N");
    {
        // A new object, hence a new run: it has to see the marks changed just above and not the
        // loan mark kept by the run before.
        params::KeptParameters run;
        EXPECT_DOUBLE_EQ(line_of(kMovementPathsTestConcept), 0);
    }
    concept_flags("S", "N");
    // Outside any run nothing is kept, and the restored mark is read at once.
    EXPECT_DOUBLE_EQ(line_of(kMovementPathsTestConcept), 800);
}

// ---- Hour-lecture loads --------------------------------------------------------------------

TEST_F(MovementPathsTest, HourLectureSalarySplitOverItsSubjects) {
    variable("LiqDistrib", "C");
    demo::SalaryRow s;
    s.employee = kMovementPathsTestEmployee;
    s.from = make_date(1, 1, 2026);
    s.salary = 1000;
    s.salary_type = "H";
    s.teaching_load = "CARGA1";
    ASSERT_TRUE(demo::put_salary(s)) << rt::driver_message();
    {
        rt::OpenedHere emp(EMP);
        // The order matters: the employee has to be stored before he can be pointed at the salary
        // in force, and he is read again afterwards so that the buffer used by write() carries
        // what the helper stored.
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        ASSERT_TRUE(demo::point_at_salary_in_force(kMovementPathsTestEmployee))
            << rt::driver_message();
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    struct Subject {
        const char* code;
        double weight;
        const char* cost_centre;
    };
    // Replaces all the subjects of the load. CNSEMPH repeats the salary's teaching_load; under any
    // other code they would not belong to this salary.
    auto load = [this](const std::vector<Subject>& subjects) {
        ASSERT_TRUE(db().exec("DELETE FROM EMPM"));
        for (const Subject& x : subjects) {
            ASSERT_TRUE(demo::upsert(EMPM, EMPM.EMPMLLAVE, [&] {
                EMPM.EMPLEADO = kMovementPathsTestEmployee;
                EMPM.CNSEMPH = "CARGA1";
                EMPM.ASIGNATRURA = x.code;
                EMPM.VALOR = x.weight;
                EMPM.FACTOR = 1;
                EMPM.CCOSTO = x.cost_centre;
            })) << rt::driver_message();
        }
    };
    struct Case {
        std::vector<Subject> subjects;
        std::vector<double> want;
        std::vector<std::string> cost_centres;
    };
    // Weights of 300, 200 and 500 add up to 1000 and come back unchanged. Three equal weights give
    // 333 each after rounding, and the last subject takes the 334 that are left, so the rows still
    // add up to the value. When the weights add up to 0 there is no proportion to apply, and the
    // line stays in one row on its own centre.
    const Case cases[] = {
        {{{"S1", 300, "CCM"}, {"S2", 200, "CCF"}, {"S3", 500, "CCQ"}},
         {300, 200, 500},
         {"CCM", "CCF", "CCQ"}},
        {{{"S1", 1, "CCM"}, {"S2", 1, "CCF"}, {"S3", 1, "CCQ"}},
         {333, 333, 334},
         {"CCM", "CCF", "CCQ"}},
        {{{"S1", 0, "CCM"}}, {1000}, {"CC00"}},  // loads that weigh nothing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        load(c.subjects);
        write(1000);
        const auto r = rows();
        ASSERT_EQ(r.size(), c.want.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_DOUBLE_EQ(r[i].value, c.want[i]) << "row " << i;
            EXPECT_EQ(r[i].cost_centre, c.cost_centres[i]) << "row " << i;
        }
    }
    // The load factor rescales the hours: loads of 60 and 60 with factor 1 over 8 × 15
    // hours give 1; a salary factor of 2 halves the hours. Factors that sum to nothing
    // leave the hours as they are, with a trace line instead of a division by zero.
    variable("FactHrsCat", "S");
    // Not put back in this test; reset() clears it at the end.
    GLO.HSLFCT = 2;
    for (double factor : {1.0, 0.0}) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        load({{"S1", 60, "CCM"}, {"S2", 60, "CCF"}});
        ASSERT_TRUE(db().exec("UPDATE EMPM SET FACTOR = " + rt::num_text(factor)));
        write(1000, 10);
        const auto r = rows();
        ASSERT_EQ(r.size(), 2u);
        // Two equal loads share the 10 hours as 5 and 5. With factor 1 the load gives (60 + 60) /
        // 120 = 1, and the salary factor of 2 turns 5 into 2.5. With factor 0 the 5 hours stay.
        // The money is split the same way in both passes.
        const double hours = factor > 0 ? 2.5 : 5;
        EXPECT_DOUBLE_EQ(r[0].hours, hours) << "factor " << factor;
        EXPECT_DOUBLE_EQ(r[1].hours, hours) << "factor " << factor;
        EXPECT_DOUBLE_EQ(r[0].value + r[1].value, 1000) << "factor " << factor;
    }
    const bool traced = trace_has("division por cero");
    EXPECT_TRUE(traced);
    variable("FactHrsCat", "");

    // Another salary type: one row, whatever the loads.
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    // "LiqDistrib" is still "C" and the new loads have weight, so the salary type alone is what
    // keeps this line in one row.
    ASSERT_TRUE(db().exec("UPDATE HSL SET TPSALARIO = 'N'"));
    load({{"S1", 300, "CCM"}, {"S2", 700, "CCF"}});
    write(1000);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].cost_centre, "CC00");
}

// ---- Devolution ------------------------------------------------------------------------------

TEST_F(MovementPathsTest, DevolutionOfDaysPaidBeforeTheLeave) {
    variable("MnjDevolucion", "S");
    variable("AgrDevolucion", "DEVO");
    variable("CptDevolucion", "0900");
    ASSERT_TRUE(demo::put_concept({"0900", "Devolucion pago anticipado", "2"}))
        << rt::driver_message();
    // Concept 0001 enters the grouping at 100 %, so the 480000 accumulated below are expected back
    // whole.
    ASSERT_TRUE(demo::put_grouping({"DEVO", "0001", "Basico", "+", 100})) << rt::driver_message();
    demo::PeriodRow p;
    p.year = "2026";
    p.month = "11";
    p.period = "1";
    p.first_day = make_date(11, 1, 2026);
    p.last_day = make_date(11, 15, 2026);
    p.state = "1";
    p.accounting_month = "11";
    ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    demo::AccumulationRow a;
    a.employee = kMovementPathsTestEmployee;
    a.concept_code = "0001";
    a.year = "2026";
    a.month = "11";
    a.period = "1";
    a.value = 480000;
    // Dated 15 November, the last day of that period. This is the date the leave is compared with:
    // leaving on the 20th means the payment came first, leaving on the 10th means it did not.
    ASSERT_TRUE(demo::put_dated_accumulation(a, make_date(11, 15, 2026))) << rt::driver_message();
    // Keeps a single vacation in the table, so that a case does not find the leave of the one
    // before. The days come from the two dates: 20 November to 5 December is 15.
    auto vacation = [this](rt::Date leave, rt::Date back, const char* state) {
        ASSERT_TRUE(db().exec("DELETE FROM VAC"));
        demo::VacationRow v;
        v.employee = kMovementPathsTestEmployee;
        v.year = 2026;
        v.sequence = 1;
        v.leave = leave;
        v.back = back;
        v.days = static_cast<double>(back - leave);
        v.state = state;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    };
    struct Case {
        const char* what;
        rt::Date leave, back;
        const char* state;
        bool devolution;
    };
    const Case cases[] = {
        {"left on the 20th of November, back this fortnight", make_date(11, 20, 2026),
         make_date(12, 5, 2026), "2", true},
        {"left on the 10th, before the payment day", make_date(11, 10, 2026),
         make_date(12, 5, 2026), "2", false},
        {"a vacation still to be paid", make_date(12, 10, 2026), make_date(12, 20, 2026), "1",
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        vacation(c.leave, c.back, c.state);
        GLO.W_VAC = 1;  // the run found a vacation state for the employee
        // Set again for every case, because a devolution leaves TBC on concept 0900 of type "2",
        // as the end of the first case asserts; without this the second case would be written as
        // the devolution itself.
        TBC.CONCEPTO = kMovementPathsTestConcept;
        TBC.TIPO = "1";
        write(1000);
        const auto r = rows();
        ASSERT_EQ(r.size(), c.devolution ? 2u : 1u) << c.what;
        if (c.devolution) {
            EXPECT_EQ(r[1].concept_code, "0900") << c.what;
            EXPECT_DOUBLE_EQ(r[1].value, 480000) << c.what;
            EXPECT_EQ(TBC.CONCEPTO.str(), "0900") << c.what;
            EXPECT_EQ(TBC.TIPO.str(), "2") << c.what;
        }
    }
}

// ---- Distribution by structure ------------------------------------------------------------

class DistributionTest : public MovementPathsTest {
  protected:
    struct Share {
        const char* code;
        double percent;
        const char* cost_centre = "";
        const char* department = "";
    };
    // Starts a case afresh. It also removes the written rows and the copy of them held in
    // GLO.QMLQ, which later lines take as a base; the health tests call it for that reason
    // although they store no template.
    void clear_templates() {
        ASSERT_TRUE(db().exec("DELETE FROM DNOM"));
        ASSERT_TRUE(db().exec("DELETE FROM DNOX"));
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        DNOM.clear();
        GLO.QMLQ.free();
    }
    // The shares are tied to their header by the key alone. A share's code is the value it gives
    // to the structure named in the index; its own cost centre and department matter for a
    // template that sets several structures at once.
    static void distribution_template(const char* key, const char* kind, const char* index,
                                      const char* code, const char* way,
                                      const std::vector<Share>& shares) {
        ASSERT_TRUE(demo::upsert(DNOM, DNOM.DNOMLLAVE, [&] {
            DNOM.CNSDNOM = key;
            DNOM.TIPO = kind;
            DNOM.INDICETRC = index;
            DNOM.CODIGO = code;
            DNOM.TPDISTRIBUYE = way;
        })) << rt::driver_message();
        for (const Share& s : shares) {
            ASSERT_TRUE(demo::upsert(DNOX, DNOX.DNOXLLAVE0, [&] {
                DNOX.CNSDNOM = key;
                DNOX.CODIGODIST = s.code;
                DNOX.PORCENTAJE = s.percent;
                DNOX.CCOSTO = s.cost_centre;
                DNOX.DPTO = s.department;
            })) << rt::driver_message();
        }
    }
    // What a row of the concept should hold.
    struct Want {
        const char* cost_centre;
        double value;
        double hours = 0;
        const char* department = "";
    };
    static void expect_rows(const std::vector<Row>& r, const std::vector<Want>& want,
                            const char* what) {
        ASSERT_EQ(r.size(), want.size()) << what;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].cost_centre, want[i].cost_centre) << what << " row " << i;
            EXPECT_DOUBLE_EQ(r[i].value, want[i].value) << what << " row " << i;
            EXPECT_DOUBLE_EQ(r[i].hours, want[i].hours) << what << " row " << i;
            if (*want[i].department != 0) {
                EXPECT_EQ(r[i].department, want[i].department) << what << " row " << i;
            }
        }
    }
    // The general parameter. The concept variable of the same name does it for one concept, and an
    // "X" here overrules that variable, as the end of the first template test shows.
    static void templates_for_every_concept(const char* value) {
        demo::ParameterRow p;
        p.key = "Liq:CnsDNOM";
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
};

// The shares of a template by cost centre: each share is rounded as a row, the last one
// takes what the others left (shares short of 100 % are completed by a copy of the last).
TEST_F(DistributionTest, TemplateSharesWithTheRemainderOnTheLastLine) {
    templates_for_every_concept("S");
    struct Case {
        const char* what;
        std::vector<Share> shares;
        double value, hours;
        const char* rounding;
        const char* way;
        std::vector<Want> want;
    };
    // 60 % of 1001 is 600.6, written as 601, and the last share takes 400, not its own 400.4. With
    // rounding "T" the cents stay. In the third case 400.2 becomes 400 and the 600.5 left over is
    // rounded to 601, so the rows add up to 1001 for a value of 1000.5. The 50/30/30 template has
    // only 20 % left for its third share.
    const Case cases[] = {
        {"60/40 of an odd value",
         {{"CCA", 60}, {"CCB", 40}},
         1001,
         10,
         "",
         "DISTRIBUIR",
         {{"CCA", 601, 6}, {"CCB", 400, 4}}},
        {"60/40 in cents",
         {{"CCA", 60}, {"CCB", 40}},
         1001,
         0,
         "T",
         "DISTRIBUIR",
         {{"CCA", 600.6, 0}, {"CCB", 400.4, 0}}},
        {"40/60 of 1000.5: the last share is rounded by the row",
         {{"CCA", 40}, {"CCB", 60}},
         1000.5,
         0,
         "",
         "",
         {{"CCA", 400, 0}, {"CCB", 601, 0}}},
        {"50/30/30: cut at 100 %",
         {{"CCA", 50}, {"CCB", 30}, {"CCC", 30}},
         1000,
         0,
         "",
         "",
         {{"CCA", 500, 0}, {"CCB", 300, 0}, {"CCC", 200, 0}}},
        {"50/30: completed by the last share",
         {{"CCA", 50}, {"CCB", 30}},
         1000,
         0,
         "",
         "",
         {{"CCA", 500, 0}, {"CCB", 300, 0}, {"CCB", 200, 0}}},
        {"a share of 0 % is left out",
         {{"CCA", 0}, {"CCB", 100}},
         1000,
         0,
         "",
         "",
         {{"CCB", 1000, 0}}},
        {"IGUAL: one row", {{"CCA", 60}, {"CCB", 40}}, 1000, 0, "", "igual", {{"CC00", 1000, 0}}},
    };
    for (const Case& c : cases) {
        clear_templates();
        distribution_template("T1", "CambioEstructura", "Ccosto", "", c.way, c.shares);
        TBC.REDONDEO = c.rounding;
        write(c.value, c.hours);
        expect_rows(rows(), c.want, c.what);
        // Every share is a row later concepts take as a base.
        EXPECT_EQ(GLO.QMLQ.records(), static_cast<long>(c.want.size())) << c.what;
    }
    // "Liq:CnsDNOM" other than blank, "N" or "S": no template is ever used.
    clear_templates();
    distribution_template("T1", "CambioEstructura", "Ccosto", "", "", {{"CCA", 60}, {"CCB", 40}});
    TBC.REDONDEO = "";
    templates_for_every_concept("X");
    // The concept asks for templates with its own variable, and the general "X" still prevails.
    variable("Liq:CnsDNOM", "S");
    write(1000);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].cost_centre, "CC00");
}

// Which template a row takes, and which structure its shares set.
TEST_F(DistributionTest, TheTemplateOfTheEmployeeTheConceptOrTheStructure) {
    variable("Liq:CnsDNOM", "S");  // this concept only
    struct Template {
        const char* key;
        const char* kind;
        const char* index;
        const char* code;
        std::vector<Share> shares;
    };
    const Template by_concept{
        "A1", "CONCEPTO", "Ccosto", kMovementPathsTestConcept, {{"CCK", 100}}};
    const Template by_structure{"A2", "Estructura", "CCOSTO", "CC00", {{"CCS", 100}}};
    const Template by_employee{
        "B1", "Empleado", "Depto", kMovementPathsTestEmployee, {{"D1", 50}, {"D2", 50}}};
    // The index is blank, so the codes X1 and X2 are not written anywhere; the rows take the cost
    // centre and department of each share.
    const Template several{"B1",
                           "MultipleEstEmp",
                           "",
                           kMovementPathsTestEmployee,
                           {{"X1", 70, "CCM", "DM1"}, {"X2", 30, "CCN", "DM2"}}};
    const Template other_here{"C1", "Otro", "Ccosto", "CC00", {{"CCO", 100}}};
    const Template other_elsewhere{"C1", "Otro", "Ccosto", "CC99", {{"CCO", 100}}};
    struct Case {
        const char* what;
        std::vector<Template> templates;
        std::vector<Want> want;
    };
    const Case cases[] = {
        {"the employee's template passes over the concept's and the structure's",
         {by_concept, by_structure, by_employee},
         {{"CC00", 500, 0, "D1"}, {"CC00", 500, 0, "D2"}}},
        {"without one, the concept's template comes first",
         {by_concept, by_structure},
         {{"CCK", 1000, 0, "VENTAS"}}},
        {"several structures at once", {several}, {{"CCM", 700, 0, "DM1"}, {"CCN", 300, 0, "DM2"}}},
        {"a template of the row's own cost centre", {other_here}, {{"CCO", 1000, 0}}},
        {"a template of another cost centre", {other_elsewhere}, {{"CC00", 1000, 0}}},
    };
    for (const Case& c : cases) {
        clear_templates();
        for (const Template& t : c.templates) {
            distribution_template(t.key, t.kind, t.index, t.code, "", t.shares);
        }
        write(1000);
        expect_rows(rows(), c.want, c.what);
    }
}

// The health deduction over the cost centres of the salary rows already written: cost
// centre A at 40 per thousand, B without a rate of its own (the default, 40).
class HealthDistributionTest : public DistributionTest {
  protected:
    void SetUp() override {
        DistributionTest::SetUp();
        clear_templates();
        // Names the concepts that count as salary: only rows of 0001 enter the base, so a row of
        // 0002 in the same centre adds nothing to it.
        ASSERT_TRUE(demo::put_grouping({"GSAL", "0001", "Basico", "+", 100}))
            << rt::driver_message();
        demo::StructureCodeRow a;
        a.index = "Ccosto";
        a.code = "A";
        a.description = "Centro A";
        a.factor = 40;
        ASSERT_TRUE(demo::put_structure_code(a)) << rt::driver_message();
        TBC.CONCEPTO = "0900";
        TBC.TIPO = "2";
        variable("DistribSalud", "S", "0900");
        variable("AgrDistribSalud", "GSAL", "0900");
    }
    // Puts a row straight into the movement table, as if an earlier line of the run had written
    // it. These rows share the table with the result, which is why the tests read back through
    // health_rows().
    static void salary(const char* cost_centre, double value, const char* concept_code = "0001") {
        demo::MovementRow m;
        m.employee = kMovementPathsTestEmployee;
        m.concept_code = concept_code;
        m.value = value;
        m.hours = 80;
        m.cost_centre = cost_centre;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    // The rows of the health concept.
    static std::vector<Row> health_rows() {
        std::vector<Row> out;
        for (const Row& r : rows()) {
            if (r.concept_code == "0900") out.push_back(r);
        }
        return out;
    }
};

TEST_F(HealthDistributionTest, SharesByCostCentreAndTheRemainder) {
    struct Case {
        const char* what;
        const char* mode;
        bool salary_rows;
        double value;
        std::vector<Want> want;
    };
    // With 61 the shares take 60 and the 1 left over is dropped; with 100 the 40 left over get a
    // row. In mode "Q" B has no rate of its own and receives nothing, and the 21 that remain of
    // the 61 are not written either.
    const Case cases[] = {
        {"shares of 40 and 20; a remainder of 1 is not written",
         "S",
         true,
         61,
         {{"A", 40, 0}, {"B", 20, 0}}},
        {"a remainder above 1 goes to the starting cost centre",
         "S",
         true,
         100,
         {{"A", 40, 0}, {"B", 20, 0}, {"CC00", 40, 0}}},
        {"Q: only centres with a rate, and no remainder", "Q", true, 61, {{"A", 40, 0}}},
        {"no salary rows: the remainder is the whole value", "S", false, 100, {{"CC00", 100, 0}}},
    };
    for (const Case& c : cases) {
        // The salary rows of the former case go too, so they are stored again below; the last case
        // depends on finding none.
        clear_templates();
        if (c.salary_rows) {
            salary("A", 1000);
            salary("B", 500);
        }
        variable("DistribSalud", c.mode, "0900");
        write(c.value);
        expect_rows(health_rows(), c.want, c.what);
    }
}

// A base above the cap (one minimum wage of 750 against 1500 earned) scales every share
// by cap / base, and a capped share is not lowered for an integral salary; below the cap
// it is.
TEST_F(HealthDistributionTest, CappedBaseAndIntegralSalary) {
    VSY.REL_SALIN = "INTEGRAL";
    VSY.PORC_SAL_INT = 30;
    VSY.SAL_MIN_LEGA = 750;
    VSY.VAR_SYS_01 = 1;
    // The employee counts as having an integral salary because this equals VSY.REL_SALIN.
    EMP.REL_LABORAL = "INTEGRAL";
    variable("N_Var_Sys", "1", "0900");
    salary("A", 1000);
    salary("B", 500);
    write(61);
    auto r = health_rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].value, 20);
    EXPECT_DOUBLE_EQ(r[1].value, 10);
    EXPECT_DOUBLE_EQ(r[2].value, 31);  // the remainder, in the starting cost centre
    EXPECT_EQ(r[2].cost_centre, "CC00");

    clear_templates();
    VSY.VAR_SYS_01 = 0;  // no cap: 40 and 20 less 30 %
    salary("A", 1000);
    salary("B", 500);
    // Exactly the sum of the two lowered shares, 28 + 14, so that no remainder row is expected.
    write(42);
    r = health_rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].value, 28);
    EXPECT_DOUBLE_EQ(r[1].value, 14);
}

// The non-salary part (the concept's factor, 100) is spread in proportion to the
// non-salary rows; its pass over centres without a rate, in mode Q, writes no share of its
// own, and the salary shares already written are then the whole of the concept.
TEST_F(HealthDistributionTest, TheNonSalaryPart) {
    demo::ParameterRow p;
    p.key = "Liq:Aplica_NS";
    p.value = "S";
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    ASSERT_TRUE(demo::put_grouping({"GNS", "0002", "Bonificacion", "+", 100}))
        << rt::driver_message();
    variable("Agrup_Cpt_NS", "GNS", "0900");
    struct Case {
        const char* what;
        const char* mode;
        const char* non_salary_centre;
        std::vector<Want> want;
    };
    const Case cases[] = {
        {"the part in A adds 4 to A's share; the remainder, 17",
         "S",
         "A",
         {{"A", 44}, {"CC00", 17}}},
        {"the part in a centre without a rate under Q: nothing more", "Q", "B", {{"A", 40}}},
    };
    for (const Case& c : cases) {
        clear_templates();
        variable("DistribSalud", c.mode, "0900");
        salary("A", 1000);
        salary(c.non_salary_centre, 500, "0002");
        TBC.FACTOR = 100;
        write(61);
        // Put back here because the fixture does not touch this field, and a factor left in TBC
        // would give later lines a non-salary part.
        TBC.FACTOR = 0;
        expect_rows(health_rows(), c.want, c.what);
    }
}

// ---- The employee's buffer around each line -----------------------------------------------

// Every path that changes the employee's buffer, or calls what may read him, leaves the
// buffer as the line found it: the next line, and the next employee's lines, are written
// from the employee's own structure.
TEST_F(HealthDistributionTest, EveryPathLeavesTheEmployeeAsItFoundHim) {
    struct Case {
        const char* what;
        const char* concept_code;
        const char* kind;
        std::vector<std::pair<const char*, const char*>> variables;
        std::vector<Novelty> novelties;
    };
    const Case cases[] = {
        {"the line's cost centre", "0310", "1", {}, {}},
        {"the novelties' structure",
         "0320",
         "1",
         {{"LiqDistrib", "S"}, {"Liq:RsptaVlr", "S"}},
         {{0, 400, "CCA", "PLANTA", "", "0320"}, {0, 600, "CCB", "BODEGA", "", "0320"}}},
        {"the teaching loads", "0330", "1", {{"LiqDistrib", "C"}}, {}},
        {"the health distribution", "0900", "2", {}, {}},
        {"the devolution's switch", "0340", "1", {{"MnjDevolucion", "S"}}, {}},
    };
    ASSERT_TRUE(demo::put_concept({"0200", "Linea siguiente", "1"})) << rt::driver_message();
    variable("NvnSinCnv", "S", "0200");
    // The next line takes the employee's own cost centre and department.
    auto next_line = [this](const char* what, const char* cost_centre, const char* department) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        TBC.CONCEPTO = "0200";
        TBC.TIPO = "1";
        write(100);
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u) << what;
        EXPECT_EQ(r[0].cost_centre, cost_centre) << what;
        EXPECT_EQ(r[0].department, department) << what;
    };
    salary("A", 1000);
    salary("B", 500);
    for (const Case& c : cases) {
        if (std::string(c.concept_code) != "0900") {
            ASSERT_TRUE(demo::put_concept({c.concept_code, c.what, c.kind}))
                << rt::driver_message();
        }
        for (const auto& [name, value] : c.variables) variable(name, value, c.concept_code);
        for (const Novelty& n : c.novelties) novelty(n);
        for (const char* employee : {kMovementPathsTestEmployee, "E200"}) {
            // Compares pointers, which works because the list holds the constant itself; a
            // separate "E100" literal would not be certain to match.
            const bool first = employee == kMovementPathsTestEmployee;
            // The employee as the loop leaves him; the line's cost centre is another.
            EMP.EMPLEADO = employee;
            // The two employees differ in both fields, so a structure carried over from the first
            // would be visible in the rows of the second.
            EMP.CCOSTO = first ? "CC00" : "CC20";
            EMP.DPTO = first ? "VENTAS" : "COMPRAS";
            GLO.W_CCOSTO = "CCW";
            // Taken after the employee's fields are set and before the line is written, and
            // compared twice: after the line itself and again after the one that follows it.
            const rt::RecordSnapshot before = EMP.snapshot();
            TBC.CONCEPTO = c.concept_code;
            TBC.TIPO = c.kind;
            write(1000);
            EXPECT_EQ(EMP.snapshot(), before) << c.what << ", " << employee;
            next_line(c.what, first ? "CC00" : "CC20", first ? "VENTAS" : "COMPRAS");
            EXPECT_EQ(EMP.snapshot(), before) << c.what << ", " << employee << ", next line";
        }
        EMP.EMPLEADO = kMovementPathsTestEmployee;
    }
}

}  // namespace
