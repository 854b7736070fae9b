// The accumulated base of a concept grouping in the current payroll period.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/fortnight.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kBasisTestEmployee = "E100";
constexpr const char* kBasisTestConcept = "0900";  // the concept being computed

class BasisTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset_run();
        put_groupings();
    }
    // The grouping every case uses: a "+" and a "-" concept at different percentages, a
    // blank sign and a small share; and another grouping.
    static void put_groupings() {
        grouping("BASE", "A001", "+", 100);
        grouping("BASE", "B001", "-", 50);
        grouping("BASE", "C001", "", 25);
        grouping("BASE", "D001", "+", 10);
        grouping("OTRA", "X999", "+", 100);
    }
    void TearDown() override {
        reset_run();
        testkit::DbTest::TearDown();
    }
    static void reset_run() {
        GLO.QCAD.free();
        GLO.QMLQ.free();
        GLO.QCVR.free();
        GLO.QPTOI.free();
        GLO.QPTOI.buffer = QptoiEntry{};
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kBasisTestConcept;
        GLO.CONVENIO = "";
        GLO.IND_CONVENIO = "0";
        GLO.NVNHORAS = 0;
        EMPZ.clear();
        TNM.clear();
    }

    static void grouping(const char* code, const char* concept_code, const char* sign,
                         double percent) {
        demo::GroupingRow g;
        g.grouping = code;
        g.concept_code = concept_code;
        g.sign = sign;
        g.percent = percent;
        ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
    }
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kBasisTestConcept, "NO", "NO", name, value}))
            << rt::driver_message();
    }

    struct Line {
        const char* concept_code;
        double value;
        double hours = 0;
        const char* state = "";
        const char* agreement = "";
        std::int32_t contract = 0;
    };
    static void movement(const Line& l, const char* employee = kBasisTestEmployee) {
        demo::MovementRow m;
        m.employee = employee;
        m.concept_code = l.concept_code;
        m.value = l.value;
        m.hours = l.hours;
        m.state = l.state;
        m.agreement = l.agreement;
        m.agreement_contract = l.contract;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    static void novelty(const char* concept_code, double value, double hours, const char* operation,
                        const char* agreement = "", std::int32_t contract = 0) {
        demo::NoveltyRow n;
        n.employee = kBasisTestEmployee;
        n.concept_code = concept_code;
        n.value = value;
        n.hours = hours;
        n.operation = operation;
        n.agreement = agreement;
        n.agreement_contract = contract;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    static void queued(const char* concept_code, double value, double hours = 0) {
        testkit::record_line(concept_code, value, hours);
    }
    std::size_t count_lines(const std::string& text) const {
        auto lines = trace();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }
    bool traced(const std::string& text) const { return count_lines(text) > 0; }
};

// ---- The sum: concepts, signs, percentages and statuses, from cache and from the tables ----

TEST_F(BasisTest, SameBaseFromTheRunCachesAndFromTheTables) {
    struct Novelty {
        const char* concept_code;
        double value;
        double hours;
        const char* operation;
    };
    struct Case {
        const char* what;
        std::vector<Line> rows;
        std::vector<Novelty> novelties;
        double value, hours;    // novelties not asked for
        double with_novelties;  // the value with the period's novelties "5"
    } cases[] = {
        {"a + concept at 100 and a - concept at 50",
         {{"A001", 1000, 8}, {"B001", 300, 4}},
         {},
         850,
         6,
         850},
        {"a concept outside the grouping adds nothing, two rows of one concept both add",
         {{"A001", 1000, 8}, {"A001", 200, 2}, {"X999", 500, 5}},
         {},
         1200,
         10,
         1200},
        {"a blank sign subtracts, a small share stays decimal",
         {{"C001", 400, 4}, {"D001", 1234.5, 1}},
         {},
         -100 + 123.45,
         -1 + 0.1,
         23.45},
        {"statuses 1 and 5 are left out, blank and 2 are taken",
         {{"A001", 1000, 8}, {"A001", 700, 7, "1"}, {"A001", 900, 9, "5"}, {"A001", 50, 1, "2"}},
         {},
         1050,
         9,
         1050},
        {"concept codes match clipped and upper-cased", {{"a001", 100, 1}}, {}, 100, 1, 100},
        {"only novelties of operation 5 are added, and only when asked for",
         {{"A001", 1000, 8}},
         {{"A001", 100, 1, "5"}, {"A001", 50, 1, ""}, {"A001", 60, 1, "2"}, {"B001", 40, 2, "5"}},
         1000,
         8,
         1080},
        {"no movement at all", {}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM MLQ; DELETE FROM NVN"));
        for (const Line& l : c.rows) movement(l);
        for (const Novelty& n : c.novelties) novelty(n.concept_code, n.value, n.hours, n.operation);

        // Tables: the caches are empty.
        reset_run();
        EXPECT_NEAR(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), c.value, 1e-9);
        EXPECT_EQ(GLO.NVNHORAS, 0);
        EXPECT_NEAR(O_BASELQ("BASE", kBasisTestEmployee, 1, 0), c.hours, 1e-9);
        EXPECT_NEAR(GLO.NVNHORAS, c.hours, 1e-9);
        EXPECT_NEAR(O_BASELQ("base ", kBasisTestEmployee, 0, 1), c.with_novelties, 1e-9);

        // Caches: the groupings as the run loads them, and the results as the movement
        // writer copies them (rows of status blank or "2"). The tables' groupings and
        // movement are removed so that only the caches can give the answer.
        O_CARGARCAD();
        for (const Line& l : c.rows) {
            const std::string state = rt::clip(l.state);
            if (state.empty() || state == "2") queued(l.concept_code, l.value, l.hours);
        }
        ASSERT_TRUE(db().exec("DELETE FROM CAD; DELETE FROM MLQ"));
        EXPECT_NEAR(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), c.value, 1e-9);
        EXPECT_NEAR(O_BASELQ("BASE", kBasisTestEmployee, 1, 0), c.hours, 1e-9);
        EXPECT_NEAR(O_BASELQ("base ", kBasisTestEmployee, 0, 1), c.with_novelties, 1e-9);

        // The groupings again for the next case.
        reset_run();
        put_groupings();
    }
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(BasisTest, QueueRouteTakesEveryEntryOfTheQueueAsTheEmployeesResults) {
    // No period, employee or status filter applies to the run's own results.
    queued("A001", 10, 1);
    queued("A001", 20, 2);
    queued("B001", 10, 4);
    movement({"A001", 5000, 50});  // the table is not read while the queue has entries
    EXPECT_EQ(O_BASELQ("BASE", "OTRO", 0, 0), 25);
    EXPECT_EQ(O_BASELQ("BASE", "OTRO", 1, 0), 1);
    EXPECT_EQ(GLO.QMLQ.records(), 3);  // read, never changed
}

// ---- Agreements ------------------------------------------------------------------------

TEST_F(BasisTest, AnAgreementSendsTheBaseToTheTableRestrictedToItsContract) {
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CONV1";
    EMPZ.CNSEMPZ = 7;
    queued("A001", 99999);  // filled, and still not taken while an agreement is computed
    movement({"A001", 1000, 0, "", "CONV1", 7});
    movement({"A001", 200, 0, "", "CONV1", 8});
    movement({"A001", 30, 0, "", "CONV2", 7});
    movement({"A001", 4});
    // The novelties follow the agreement but not the contract, whatever "NvnSinCnv" says.
    novelty("A001", 10, 0, "5", "CONV1", 99);
    novelty("A001", 20, 0, "5", "CONV2", 7);
    struct Case {
        const char* nvn_sin_cnv;
        std::uint8_t novelties;
        double value;
    } cases[] = {{"", 0, 1000}, {"s", 0, 1234}, {"N", 0, 1000}, {"", 1, 1010}, {"S", 1, 1244}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("NvnSinCnv '") + c.nvn_sin_cnv + "' novelties " +
                     std::to_string(c.novelties));
        variable("NvnSinCnv", c.nvn_sin_cnv);
        EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, c.novelties), c.value);
        EXPECT_EQ(GLO.CONVENIO.str(), "CONV1");
    }
}

TEST_F(BasisTest, AgreementIsDroppedOnlyOutsideAgreementPayrollWithoutAnOutsideCode) {
    movement({"A001", 1000, 0, "", "CONV1", 7});
    struct Case {
        const char* ind_convenio;
        const char* outside_code;
        const char* agreement_after;
        double value;  // 5 from the run's queue, 1000 from the agreement's movement
    } cases[] = {
        {"0", "", "", 5},          {"", "", "", 5},          {" 0 ", " ", "", 5},
        {"0", "X", "CONV1", 1000}, {"1", "", "CONV1", 1000}, {"2", "", "CONV1", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("IND_CONVENIO '") + c.ind_convenio + "' QPTOI '" + c.outside_code +
                     "'");
        GLO.QMLQ.free();
        queued("A001", 5);
        GLO.IND_CONVENIO = c.ind_convenio;
        GLO.QPTOI.buffer.CODIGO = c.outside_code;
        GLO.CONVENIO = "CONV1";
        EMPZ.CNSEMPZ = 7;
        EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), c.value);
        EXPECT_EQ(GLO.CONVENIO.str(), c.agreement_after);
    }
}

// ---- The grouping's concepts -------------------------------------------------------------

TEST_F(BasisTest, GroupingWithoutConceptsGivesZeroAndOneTraceLine) {
    movement({"A001", 1000, 8});
    const std::string line =
        "En O_baselq Agrupación NADA sin conceptos - Revise para el concepto 0900";

    // From the table: no row of the grouping.
    EXPECT_EQ(O_BASELQ("NADA  ", kBasisTestEmployee, 0, 1), 0);
    EXPECT_EQ(count_lines(line), 1u);

    // From the cache: it holds other groupings only, and then the table is not asked even
    // when it has the grouping.
    O_CARGARCAD();
    grouping("NADA", "A001", "+", 100);
    EXPECT_EQ(O_BASELQ("NADA", kBasisTestEmployee, 1, 0), 0);
    EXPECT_EQ(GLO.NVNHORAS, 0);
    EXPECT_EQ(count_lines(line), 2u);
    EXPECT_EQ(ui_->events.size(), 0u);
}

TEST_F(BasisTest, FirstListingOfAConceptInTheCacheWins) {
    // The cache may hold a concept twice for a grouping; the list keeps the first one.
    for (const char* sign : {"-", "+"}) {
        QcadEntry& e = GLO.QCAD.buffer;
        e = QcadEntry{};
        e.AGRUPACION = "dupl";
        e.CONCEPTO = "a001";
        e.SIGNO = sign;
        e.PORCENT = 100;
        GLO.QCAD.add();
    }
    movement({"A001", 300});
    EXPECT_EQ(O_BASELQ("DUPL", kBasisTestEmployee, 0, 0), -300);
}

TEST_F(BasisTest, TheCachesGroupingsAreTakenAsTheCacheStandsAtEachCall) {
    movement({"A001", 1000});
    movement({"E001", 40});
    O_CARGARCAD();
    // The same grouping twice, then a concept the cache gains, loses and gets back.
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1000);
    EXPECT_EQ(O_BASELQ("base", kBasisTestEmployee, 0, 0), 1000);
    QcadEntry& e = GLO.QCAD.buffer;
    e = QcadEntry{};
    e.AGRUPACION = "BASE";
    e.CONCEPTO = "E001";
    e.SIGNO = "+";
    e.PORCENT = 50;
    GLO.QCAD.add();
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1020);
    O_CARGARCAD();
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1000);
    grouping("BASE", "E001", "-", 100);
    O_CARGARCAD();
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 960);
    // Another grouping meanwhile keeps its own concepts.
    EXPECT_EQ(O_BASELQ("OTRA", kBasisTestEmployee, 0, 0), 0);
}

// ---- Hours and their day rounding ----------------------------------------------------------

TEST_F(BasisTest, HoursAreRoundedToHundredthsOfAWorkingDayOnRequest) {
    struct Case {
        double hours_per_day;
        const char* ajust;
        double hours;
        double result;
        bool division_line;
    } cases[] = {
        {8, "S", 7, 7.04, false},  // 0.875 days is 0.88
        {8, "", 7, 7, false},       {8, "N", 7, 7, false},
        {7, "s", 7.5, 7.49, false},  // 1.0714 days is 1.07
        {8, "S", -7, -7.04, false},  // a negative base rounds away from zero too
        {0, "S", 7, 0, true},        // no working day to count in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("AjustHrsLQ '") + c.ajust + "' hours per day " +
                     std::to_string(c.hours_per_day) + " hours " + std::to_string(c.hours));
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        movement({"A001", 1000, c.hours});
        variable("AjustHrsLQ", c.ajust);
        TNM.HRS_DIA = c.hours_per_day;
        const std::size_t lines_before = trace().size();
        EXPECT_DOUBLE_EQ(O_BASELQ("BASE", kBasisTestEmployee, 1, 0), c.result);
        EXPECT_DOUBLE_EQ(GLO.NVNHORAS, c.hours);  // before the rounding
        const auto lines = trace();
        if (c.division_line) {
            ASSERT_EQ(lines.size(), lines_before + 1);
            EXPECT_EQ(lines.back(),
                      "O_BASELQ División por cero: TNM:HRS_DIA es 0, días = 0 - Empleado E100 "
                      "Concepto 0900");
        } else {
            EXPECT_EQ(lines.size(), lines_before);
        }
        // A value call leaves no hours behind.
        EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1000);
        EXPECT_EQ(GLO.NVNHORAS, 0);
    }
}

// ---- Failures, literals and the tables left open --------------------------------------------

TEST_F(BasisTest, FailedStatementStopsWithItsCodeAndTheCallGoesOn) {
    movement({"A001", 1000});
    novelty("A001", 100, 0, "5");
    struct Case {
        const char* table;
        const char* column;
        double value;  // what the call still sums after the stop
        bool empty_list;
    } cases[] = {{"CAD", "AGRUPACION", 0, true},
                 {"MLQ", "EMPLEADO", 100, false},  // the novelties still add
                 {"NVN", "OPERACION", 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string rename =
            std::string("ALTER TABLE ") + c.table + " RENAME COLUMN " + c.column + " TO ";
        ASSERT_TRUE(db().exec(rename + "X_"));
        ui_->events.clear();
        const std::size_t lines_before = trace().size();
        EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 1), c.value);
        ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
        const std::string& text = ui_->events[0].text;
        EXPECT_EQ(text.rfind(std::to_string(rt::kBadStatement) + " ", 0), 0u) << text;
        EXPECT_TRUE(testkit::names(text, std::string(c.table) + "." + c.column))
            << "the driver's message: " << text;
        // An empty list is still only the grouping's trace line, not a second failure.
        EXPECT_EQ(trace().size(), lines_before + (c.empty_list ? 1 : 0));
        ASSERT_TRUE(
            db().exec(std::string("ALTER TABLE ") + c.table + " RENAME COLUMN X_ TO " + c.column));
    }
    EXPECT_EQ(rt::failure_count(), 3);
}

TEST_F(BasisTest, OutsideTextReachesTheStatementsOnlyAsLiterals) {
    movement({"A001", 1000});
    movement({"A001", 1}, "E100' OR '1'='1");
    GLO.IND_CONVENIO = "1";
    EXPECT_EQ(O_BASELQ("BASE", "E100' OR '1'='1", 0, 1), 1);
    EXPECT_EQ(O_BASELQ("BASE' OR 'x'='x", kBasisTestEmployee, 0, 0), 0);
    GLO.CONVENIO = "X' OR 'a'='a";
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 1), 0);
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(BasisTest, ClosesOnlyWhatItOpenedAndLeavesTheLastRowsInTheBuffers) {
    movement({"A001", 1000});
    movement({"B001", 300});
    novelty("A001", 100, 0, "5");
    ASSERT_TRUE(MLQ.open());
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 1), 950);
    EXPECT_TRUE(MLQ.is_open());
    EXPECT_FALSE(CAD.is_open());
    EXPECT_FALSE(NVN.is_open());
    EXPECT_EQ(MLQ.CONCEPTO.str(), "B001");
    EXPECT_EQ(MLQ.VALOR, 300);
    EXPECT_EQ(NVN.VALOR, 100);
    EXPECT_EQ(CAD.CONCEPTO.str(), "D001");  // the last concept of the grouping
    MLQ.close();

    // The queue route leaves the movement table as it was.
    queued("A001", 1);
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1);
    EXPECT_FALSE(MLQ.is_open());
}

// ---- Trace ------------------------------------------------------------------------------------

TEST_F(BasisTest, DebugTraceShowsTheStatementEveryRowAndTheResult) {
    movement({"A001", 1000, 8});
    movement({"B001", 300, 4, "1"});
    GLO.IND_CONVENIO = "1";
    GLO.CONVENIO = "CONV1";
    EMPZ.CNSEMPZ = 7;
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 0);
    EXPECT_TRUE(trace().empty()) << "no debug switch, no line";

    variable("All:Debug", "1");
    movement({"A001", 1000, 8, "", "CONV1", 7});
    movement({"B001", 300, 4, "1", "CONV1", 7});
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1000);
    const std::vector<std::string> expected = {
        "",
        "INICIA O_baselq PARA LA AGRUPACION BASE Records(glo:qcad) & 0",
        "INICIA Creaqcad Records(glo:qcad) 0",
        " Entrar cadcola Records(glo:qcad) 0",
        "--Records(qcadl) 4 RECORDS(GLO:QMLQ) 0",
        "RECORDS(GLO:QMLQ) 0",
        "--REV_MLQ GLO:CONVENIO CONV1 Tbc:Concepto 0900 GLO:CONVENIO CONV1 EMPZ:CNSEMPZ 7",
        "--GLO:CONVENIO CONV1 Tbc:Concepto 0900 NvnSinCnv  GLO:CONVENIO CONV1 EMPZ:CNSEMPZ 7",
        "--FILTRADO Select MLQ.CNSMLQ FROM MLQ WHERE MLQ.TIPO_NOM = '01' AND MLQ.CLASE_NOM = "
        "'01' AND MLQ.ANO = '2026' AND MLQ.MES = '12' AND MLQ.PERIODO = '1' AND MLQ.EMPLEADO = "
        "'E100' AND  MLQ.CONVENIO = 'CONV1' AND  MLQ.CNSEMPZ  = '7'",
        "antes de CAD_ CONCEPTO A001 loc:valor 1000 loc:horas 8 MLQ:ESTADO",
        "   --CONCEPTO A001 PORCENTAJE 100 SIGNO + loc:valor 1000 w_Base_V$ 1000 w_Base_H$ 8",
        "antes de CAD_ CONCEPTO B001 loc:valor 300 loc:horas 4 MLQ:ESTADO 1",
        "fin O_baselq PARA LA AGRUPACION BASE w_Base_V$ & 1000",
        "",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(BasisTest, DebugTraceTellsWhenNoRowMatchedAndHowTheHoursWereAdjusted) {
    variable("All:Debug", "1");
    variable("AjustHrsLQ", "S");
    TNM.HRS_DIA = 8;
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 1, 0), 0);
    EXPECT_TRUE(traced(
        " No existe MLQ para este filtro Select MLQ.CNSMLQ FROM MLQ WHERE MLQ.TIPO_NOM = '01' "
        "AND MLQ.CLASE_NOM = '01' AND MLQ.ANO = '2026' AND MLQ.MES = '12' AND MLQ.PERIODO = "
        "'1' AND MLQ.EMPLEADO = 'E100'"));

    movement({"A001", 1000, 7});
    EXPECT_DOUBLE_EQ(O_BASELQ("BASE", kBasisTestEmployee, 1, 0), 7.04);
    EXPECT_TRUE(
        traced("fin O_baselq PARA LA AGRUPACION BASE w_Base_H$ & 7 GLO:NVNHORAS 7 "
               "AjustHrsLQ S"));
    EXPECT_TRUE(
        traced("DESPUES DE AJUSTAR O_baselq PARA LA AGRUPACION BASE w_Base_H$ & 7.04 "
               "DIAS w_Base_d$ 0.875"));
    EXPECT_TRUE(traced("--ORIGINAL w_Base_Hlq$ 7 w_Base_dR$ 0.88 TNM:Hrs_Dia 8 GLO:NVNHORAS 7"));
}

TEST_F(BasisTest, TimingLineOnlyWithItsOwnSwitch) {
    movement({"A001", 1000, 8});
    variable("DebugAll", "1");
    EXPECT_EQ(O_BASELQ("BASE", kBasisTestEmployee, 0, 0), 1000);
    const auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" FIN O_BASELQ HORA INICIAL ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" Agrupación BASE w_Base_V$ 1000 w_Base_H$ 8"), std::string::npos)
        << lines[0];
}

// ---- The demo company --------------------------------------------------------------------------

class BasisDemo : public BasisTest {
  protected:
    void SetUp() override {
        BasisTest::SetUp();
        // The cases' groupings name concepts of their own, which the demo's check of its
        // configuration refuses: they come back once the demo is made.
        testkit::query("DELETE FROM CAD WHERE AGRUPACION IN ('BASE', 'OTRA')");
        demo::Summary s;
        ASSERT_TRUE(demo::make_company(s))
            << rt::driver_message() << (s.failed_checks.empty() ? "" : s.failed_checks[0]);
        put_groupings();
    }
};

TEST_F(BasisDemo, DecemberBasesOfTheDemoEmployeesByHand) {
    // The first fortnight of December 2026 as the payroll run pays it, each line rounded to
    // the peso. Bernardo Ruiz's service-bonus base (its concepts at 100 %): salary 3,200,000
    // / 2 = 1,600,000; transport subsidy 249,095 / 2 = 124,547.50, 124,548; four hours of
    // daytime overtime, 3,200,000 / 210 x 1.25 x 4 = 76,190.48, 76,190; two Sunday hours on
    // the 6th at 190 % (the 90 % surcharge from July 2026), 3,200,000 / 210 x 1.9 x 2 =
    // 57,904.76, 57,905; his commissions of 630,000, and their average of 630,000 / 15 =
    // 42,000 a day for the holiday of the 8th and for the Sundays 6th and 13th.
    const double bonus_base = 1600000 + 124548 + 76190 + 57905 + 630000 + 42000 + 2 * 42000;
    // Hours: the 105 of 15 days of 7 hours on the salary and on the subsidy, the 4 overtime
    // and 2 Sunday hours, and the 7 of the holiday and 14 of the Sundays on commissions.
    const double bonus_hours = 105 + 105 + 4 + 2 + 7 + 14;
    // Ana Gómez, vacation base: half her minimum wage of 1,750,905, 875,452.50, 875,453.
    const double vacation_base = 875453;
    // The company is committed: the run takes the period's lock on its own.
    ASSERT_TRUE(testkit::pay_demo_first_fortnight());

    EXPECT_NEAR(O_BASELQ("PRIM", "E002", 0, 1), bonus_base, 1e-6);
    EXPECT_NEAR(O_BASELQ("PRIM", "E002", 1, 0), bonus_hours, 1e-9);
    EXPECT_NEAR(O_BASELQ("VACA", "E001", 0, 0), vacation_base, 1e-6);

    // The same from the run's caches, loaded as the run loads them.
    O_CARGARCAD();
    ASSERT_TRUE(MLQ.open());
    ASSERT_TRUE(MLQ.send_sql("SELECT * FROM MLQ WHERE MLQ.EMPLEADO = 'E002' ORDER BY MLQ.CNSMLQ"));
    while (MLQ.next()) queued(MLQ.CONCEPTO.str().c_str(), MLQ.VALOR, MLQ.HORAS);
    MLQ.close();
    // His sixteen lines: the seven of the base, the attendance bonus and allowance, the shift
    // allowance, the food tickets, the employer's pension of each cost centre (100 for the
    // overtime, 200 for the rest), health, pension and the garnishment.
    EXPECT_EQ(GLO.QMLQ.records(), 16);
    EXPECT_NEAR(O_BASELQ("PRIM", "E002", 0, 1), bonus_base, 1e-6);
    EXPECT_NEAR(O_BASELQ("PRIM", "E002", 1, 0), bonus_hours, 1e-9);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
