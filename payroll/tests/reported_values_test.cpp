// The reported-values policy on the demo company: novelties as the run loads them for an
// employee, lines recorded in the payroll movement, the net-pay limit that holds part of a
// line back, a loan instalment against the loan's balance, values taken from an associated
// concept, and a failed statement that undoes the concept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/loans.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/ruvak.h"
#include "payroll/tests/run_kit.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "testkit/movement.h"

namespace {

class ReportedValuesTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        for (rt::Table* t : std::initializer_list<rt::Table*>{&EMP, &CPR, &TNM, &NOM, &VSY}) {
            opened_.push_back(std::make_unique<rt::OpenedHere>(*t));
        }
        RUVAK::MOD.TIPOPERIODO = "";
        RUVAK::MOD.INDRET = 0;
        RUVAK::MOD.CNSLQE = 0;
        RUVAK::MOD.SINN_CON_PER = 1;
        RUVAK::MOD.QGMLQ.free();
        GLO.ENC_INC180 = 0;
        ASSERT_TRUE(fetch_current_period());
        TNM.clear();
        TNM.TIPO_NOM = "01";
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "01";
        ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        VSY.clear();
        VSY.ANO = "2026";
        ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
        exec("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'");
        exec("DELETE FROM NVN WHERE ANO = '2026' AND MES = '12'");
    }
    void TearDown() override {
        opened_.clear();
        RunTest::TearDown();
    }

    static void put_concept_row(const char* code, const char* kind, const char* loan_module = "N") {
        demo::ConceptRow c{code, std::string("Concepto ") + code, kind, "LQ003", ""};
        c.loan_module = loan_module;
        ASSERT_TRUE(demo::put_concept(c)) << rt::driver_message();
    }
    void variable(const char* concept_code, const char* name, const char* value) {
        demo::ConceptVariableRow v{concept_code, "NO", "NO", name, value};
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
        GLO.QCVR.free();
    }

    // The employee as the route leaves him for the concept loop, with the concept as the
    // current entry and no novelty yet.
    void prepare(const char* employee, const char* code, const char* kind,
                 const char* loan_module = "N") {
        EMP.clear();
        EMP.EMPLEADO = employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.W_VAC = 0;
        GLO.GLOQVAC.free();
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.W_T_DEV = 0;
        GLO.W_DSCTO_MIN = 0;
        GLO.PE = "";
        GLO.VALOR_A = 0;
        GLO.W_SALH_ACT = 10000;
        TabCEntry e;
        e.TIPO = kind;
        e.CONCEPTO = code;
        e.DESCRIPCION = std::string("Concepto ") + code;
        e.POL_PERIOD = "LQ003";
        e.MOD_PREST = loan_module;
        GLO.TAB_C.buffer = e;
        next_concept();
    }
    // What the concept loop clears before each concept.
    static void next_concept() {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_ASO = 0;
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        GLO.TBW = "";
        GLO.W_CCOSTO = EMP.CCOSTO.str();
    }
    // A novelty of the period in the employee's queue, in concept order.
    static void novelty(const char* code, double value, double hours = 0, const char* loan = "",
                        const char* instalment = "", const char* operation = "",
                        const char* associated = "") {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = code;
        n.VALOR = value;
        n.HORAS = hours;
        n.N_PRESTAMO = loan;
        n.CUOTA_P = instalment;
        n.OPERACION = operation;
        n.CPTO_ASOC = associated;
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // The concept's rows of the period: "value/base" each, in the order written.
    std::string lines(const std::string& code) {
        return testkit::query_joined("SELECT VALOR, BASE FROM MLQ WHERE EMPLEADO = '" +
                                         EMP.EMPLEADO.clip() + "' AND CONCEPTO = '" + code +
                                         "' AND PERIODO = '" + GLO.PRD.clip() + "' ORDER BY CNSMLQ",
                                     "{}/{}");
    }
    static std::string held_back() {
        std::string out;
        for (const QgmlqEntry& h : RUVAK::MOD.QGMLQ.entries()) {
            if (!out.empty()) out += " ";
            out += h.CONCEPTO.str() + ":" + h.TIPO.str() + ":" + rt::num_text(h.VALOR);
        }
        return out;
    }

    std::vector<std::unique_ptr<rt::OpenedHere>> opened_;
};

// Novelties as the run loads them for Jorge Niño (E010) in the first fortnight, and the
// lines of the reported concept "1210" they give.
TEST_F(ReportedValuesTest, WhatTheRunLoadsIsWhatTheConceptRecords) {
    put_concept_row("1210", "1");
    put_concept_row("1220", "1");
    struct Case {
        const char* what;
        std::vector<demo::NoveltyRow> novelties;
        std::string rows;  // "hours/value" of the concept's rows
    };
    auto reported = [](const char* code, double value, double hours, const char* period) {
        demo::NoveltyRow n;
        n.employee = "E010";
        n.concept_code = code;
        n.value = value;
        n.hours = hours;
        n.period = period;
        n.date = rt::make_date(12, 10, 2026);
        n.paid_on = n.date;
        return n;
    };
    const std::vector<Case> cases = {
        {"a value", {reported("1210", 150000, 0, "1")}, "0.0/150000.0"},
        {"hours without a value", {reported("1210", 0, 6, "1")}, "6.0/0.0"},
        {"hours with their value", {reported("1210", 48000, 4, "1")}, "4.0/48000.0"},
        {"a novelty of the next fortnight", {reported("1210", 150000, 0, "2")}, ""},
        {"a novelty of another concept beside one of its own",
         {reported("1220", 70000, 0, "1"), reported("1210", 50000, 0, "1")},
         "0.0/50000.0"},
        {"a value of zero", {reported("1210", 0, 0, "1")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM NVN WHERE EMPLEADO = 'E010'");
        for (const demo::NoveltyRow& n : c.novelties) ASSERT_TRUE(demo::put_novelty(n));
        GLO.TAB_C.free();
        run_kit::RunTest::queue_concept("1210", "LQ003");
        GLO.TIPPRC = "R";
        GLO.E_D = "E010";
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
        EXPECT_EQ(testkit::query_joined("SELECT HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E010' AND "
                                        "CONCEPTO = '1210' AND PERIODO = '1' ORDER BY CNSMLQ",
                                        "{}/{}"),
                  c.rows);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '1220'"), 0);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// After a concept that marks an incapacity beyond 180 days, a deduction may not exceed what
// the employee still has to be paid: the part that does not fit is held back for a later
// concept, and a concept under production control holds back its whole line.
TEST_F(ReportedValuesTest, TheNetPayLimitCutsADeductionAndHoldsTheRestBack) {
    put_concept_row("1230", "2");
    variable("1230", "Enc_Inc180", "S");
    variable("1230", "Grb_Inc180", "S");
    put_concept_row("1231", "2");
    variable("1231", "CtrolProduct", "S");
    struct Case {
        double net;
        const char* code;
        std::string recorded;
        std::string held;
    };
    const std::vector<Case> cases = {
        {80000, "1230", "80000.0/0.0", "1230:2:20000"},
        {0, "1230", "", "1230:2:100000"},
        {150000, "1230", "100000.0/0.0", ""},
        {150000, "1231", "", "1231:2:100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " with a net pay of " + rt::num_text(c.net));
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E009'");
        RUVAK::MOD.QGMLQ.free();
        GLO.ENC_INC180 = 0;
        prepare("E009", c.code, "2");
        GLO.W_T_DEV = c.net;
        novelty(c.code, 100000);
        LQ003();
        EXPECT_EQ(lines(c.code), c.recorded);
        EXPECT_EQ(held_back(), c.held);
    }
    EXPECT_EQ(
        RUVAK::MOD.QGMLQ.entries().empty() ? "" : RUVAK::MOD.QGMLQ.entries()[0].EMPLEADO.str(),
        "E009");
}

// A loan instalment never takes more than the loan still owes: the loan's balance before
// the period is the line's base, and what the period already deducted of the loan, and of
// its interest when the concept says so, comes off the balance or the instalment.
TEST_F(ReportedValuesTest, ALoanInstalmentAgainstItsBalance) {
    put_concept_row("1200", "2", "S");
    ASSERT_TRUE(demo::put_loan_class({"LI", "Libre inversión", "1200", "1201"}));
    struct Case {
        const char* what;
        double amount, repaid, instalment;
        double earlier;   // of this loan and concept, already in the period
        double interest;  // of the loan's interest concept, already in the period
        bool rest_interest;
        std::string rows;  // "value/base" of the concept's rows, the earlier one first
    };
    const std::vector<Case> cases = {
        {"an instalment within the balance", 1200000, 200000, 100000, 0, 0, false,
         "100000.0/1000000.0"},
        {"the last instalment cut to the balance", 1200000, 1150000, 100000, 0, 0, false,
         "50000.0/50000.0"},
        {"no balance left", 1200000, 1200000, 100000, 0, 0, false, ""},
        {"repaid beyond the amount", 1200000, 1300000, 100000, 0, 0, false, ""},
        {"part of the balance already deducted in the period", 1000000, 600000, 500000, 100000, 0,
         false, "100000.0/0.0 300000.0/400000.0"},
        {"the interest charged this period comes off the instalment", 1200000, 200000, 120000, 0,
         20000, true, "100000.0/1000000.0"},
        {"interest not asked for", 1200000, 200000, 120000, 0, 20000, false, "120000.0/1000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        variable("1200", "RestInt", c.rest_interest ? "S" : "N");
        demo::LoanRow loan;
        loan.number = "LI-E010-001";
        loan.employee = "E010";
        loan.amount = c.amount;
        loan.repaid = c.repaid;
        loan.instalment = c.instalment;
        loan.instalments = 12;
        loan.approved = rt::make_date(10, 26, 2026);
        ASSERT_TRUE(demo::put_loan(loan));
        auto earlier = [&](const char* code, double value) {
            demo::MovementRow m;
            m.employee = "E010";
            m.concept_code = code;
            m.concept_kind = "2";
            m.value = value;
            ASSERT_TRUE(demo::put_movement(m));
            exec(
                "UPDATE MLQ SET N_PRESTAMO = 'LI-E010-001' WHERE EMPLEADO = 'E010' AND "
                "CONCEPTO = '" +
                std::string(code) + "'");
        };
        if (c.earlier > 0) earlier("1200", c.earlier);
        if (c.interest > 0) earlier("1201", c.interest);
        prepare("E010", "1200", "2", "S");
        GLO.W_T_DEV = 900000;
        novelty("1200", c.instalment, 0, "LI-E010-001", "3");
        LQ003();
        EXPECT_EQ(lines("1200"), c.rows);
    }
    // A loan number no loan answers leaves the instalment as reported.
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
    prepare("E010", "1200", "2", "S");
    GLO.W_T_DEV = 900000;
    novelty("1200", 100000, 0, "NO-EXISTE", "1");
    LQ003();
    EXPECT_EQ(lines("1200"), "100000.0/0.0");
}

// The other balances a line may carry: the loan's insurance, interest only of the kind
// named, a bonus condition on two groupings' net earnings, what is left of an aid, and a
// savings refund only from a plan being given back.
TEST_F(ReportedValuesTest, TheBonusAidAndSavingsControls) {
    put_concept_row("1200", "2", "S");
    ASSERT_TRUE(demo::put_loan_class({"LI", "Libre inversión", "1200", "1201"}));
    demo::LoanRow loan;
    loan.number = "LI-E010-001";
    loan.employee = "E010";
    loan.amount = 1000000;
    loan.repaid = 600000;
    loan.insurance = 50000;
    loan.amortisation = "F";
    loan.approved = rt::make_date(10, 26, 2026);
    ASSERT_TRUE(demo::put_loan(loan));
    set_parameter("CHQ48:AgrupaDev", "BDEV");
    set_parameter("CHQ48:AgrupaDed", "BDED");
    ASSERT_TRUE(demo::put_grouping({"BDEV", "0500", "Devengados con condición"}));
    ASSERT_TRUE(demo::put_grouping({"BDED", "1300", "Deducciones con condición"}));
    GLO.QCAD.free();
    put_concept_row("1270", "1");  // an aid
    variable("1270", "SaldoModulo", "AX");
    exec(
        "INSERT INTO AXE (EMPLEADO, N_AUXILIO, AUXILIO, MONTO, ACUMULADO) VALUES ('E010', "
        "'AX-1', 'EDU', 300000, 250000)");
    put_concept_row("1260", "1");  // the refund of a saving
    variable("1260", "SaldoModulo", "AH");
    put_concept_row("1261", "2");  // a deposit to it
    variable("1261", "SaldoModulo", "AH");
    // The demo's voluntary savings class given back under the test's refund concept.
    exec("DELETE FROM CHE WHERE CLASE_AHE = 'AV'");
    exec(
        "INSERT INTO CHE (CLASE_AHE, DESCRIPCION, CPTO_DEV) VALUES ('AV', 'Ahorro voluntario', "
        "'1260')");
    struct Case {
        const char* what;
        const char* code;
        const char* kind;
        const char* loan_module;
        const char* number;
        double reported;
        std::function<void()> setup;
        std::string rows;
    };
    auto var = [this](const char* code, const char* name, const char* value) {
        return [=, this] { variable(code, name, value); };
    };
    auto movement = [](const char* code, const char* kind, double value) {
        demo::MovementRow m;
        m.employee = "E010";
        m.concept_code = code;
        m.concept_kind = kind;
        m.value = value;
        return demo::put_movement(m);
    };
    auto saving = [this](const char* state) {
        return [=, this] {
            exec("DELETE FROM AHE");
            exec(
                "INSERT INTO AHE (EMPLEADO, N_AHORRO, CPTO, ACUMULADO, ESTADO, CLASE_AHE) "
                "VALUES ('E010', 'AH-1', '1261', 800000, '" +
                std::string(state) + "', 'AV')");
        };
    };
    const std::vector<Case> cases = {
        {"the insurance added to the balance", "1200", "2", "S", "LI-E010-001", 500000,
         var("1200", "CapMasInt", "1"), "450000.0/450000.0"},
        {"interest of another amortisation kind is not taken off", "1200", "2", "S", "LI-E010-001",
         120000,
         [&, this] {
             variable("1200", "CapMasInt", "0");
             variable("1200", "RestInt", "S");
             variable("1200", "RestAmort", "V");
             ASSERT_TRUE(movement("1201", "2", 20000));
             exec("UPDATE MLQ SET N_PRESTAMO = 'LI-E010-001' WHERE CONCEPTO = '1201'");
         },
         "120000.0/400000.0"},
        {"a bonus condition with more deductions than earnings", "1200", "2", "S", "LI-E010-001",
         100000,
         [&, this] {
             variable("1200", "RestInt", "N");
             variable("1200", "SaldoModulo", "PB");
             ASSERT_TRUE(movement("0500", "1", 900000));
             ASSERT_TRUE(movement("1300", "2", 950000));
         },
         ""},
        {"a bonus condition on earnings that cover it", "1200", "2", "S", "LI-E010-001", 100000,
         [&] {
             ASSERT_TRUE(movement("0500", "1", 1000000));
             ASSERT_TRUE(movement("1300", "2", 950000));
         },
         "50000.0/400000.0"},
        {"a bonus condition without earnings: the balance alone", "1200", "2", "S", "LI-E010-001",
         500000, [] {}, "400000.0/400000.0"},
        {"what is left of an aid", "1270", "1", "N", "AX-1", 100000, [] {}, "50000.0/50000.0"},
        {"an aid without its base", "1270", "1", "N", "AX-1", 100000, var("1270", "GrbBase", "N"),
         "50000.0/0.0"},
        {"an aid that does not exist", "1270", "1", "N", "AX-9", 100000, [] {}, "100000.0/0.0"},
        {"a deposit to a saving", "1261", "2", "N", "AH-1", 60000, saving(""), "60000.0/800000.0"},
        {"a refund of a saving not being given back", "1260", "1", "N", "AH-1", 800000, saving(""),
         ""},
        {"a refund of a saving being given back", "1260", "1", "N", "AH-1", 800000, saving("D"),
         "800000.0/800000.0"},
        {"a saving that does not exist", "1261", "2", "N", "AH-9", 60000, [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        c.setup();
        prepare("E010", c.code, c.kind, c.loan_module);
        GLO.W_T_DEV = 2000000;
        novelty(c.code, c.reported, 0, c.number, "1");
        LQ003();
        EXPECT_EQ(lines(c.code), c.rows);
    }
    EXPECT_TRUE(
        trace_line_is(" Tbw:N_Prestamo AH-1 Modulo de AHorros CONCEPTO DE DEVOLUCION "
                      "che:Cpto_dev 1260 GLO:w_vlr_liq 800000 NO LIQUIDADO - REVISE "
                      "ESTADO DE DEVOLUCION"));
    EXPECT_TRUE(
        trace_line_is(" Tbw:N_Prestamo AH-9 Modulo de AHorros no encontrado  "
                      "GLO:w_vlr_liq 60000 NO LIQUIDADO"));
}

// An integral-salary employee's line gives the year's benefits share to its own concept;
// any other employee keeps the whole line.
TEST_F(ReportedValuesTest, TheIntegralSalarySplit) {
    put_concept_row("1250", "1");
    variable("1250", "DistriInteg", "S");
    variable("1250", "Cpto_Prest", "1251");
    for (bool integral : {true, false}) {
        SCOPED_TRACE(integral ? "integral salary" : "ordinary salary");
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E004'");
        prepare("E004", "1250", "1");
        EMP.REL_LABORAL = integral ? "INTEGRAL" : "ORDINARIO";
        VSY.REL_SALIN = "INTEGRAL";
        VSY.PORC_SAL_INT = 30;
        novelty("1250", 1000000);
        LQ003();
        EXPECT_EQ(lines("1251"), integral ? "300000.0/0.0" : "");
        EXPECT_EQ(lines("1250"), integral ? "700000.0/0.0" : "1000000.0/0.0");
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "1250");
    }
}

// Consecutive novelties of one loan, instalment and cost centre make one line when the
// concept gathers them, the pending ones included; otherwise each is a line of its own.
TEST_F(ReportedValuesTest, NoveltiesGatheredIntoLines) {
    put_concept_row("1210", "1");
    for (const char* gathering : {"N", ""}) {
        SCOPED_TRACE(std::string("LiqIndv \"") + gathering + "\"");
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        variable("1210", "LiqIndv", gathering);
        prepare("E001", "1210", "1");
        novelty("1210", 30000);
        novelty("1210", 20000, 0, "", "", "2");
        novelty("1210", 10000);
        LQ003();
        EXPECT_EQ(lines("1210"),
                  *gathering == 'N' ? "60000.0/0.0" : "30000.0/0.0 20000.0/0.0 10000.0/0.0");
    }
}

// How the novelties of a concept become lines, and which lines are posted at all.
TEST_F(ReportedValuesTest, TheRulesOfTheNoveltyLoop) {
    ASSERT_TRUE(demo::put_grouping({"SIPG", "0001", "Paga si hay básico"}));
    GLO.QCAD.free();
    struct Novelty {
        double value;
        const char* loan;
        const char* cost_centre;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables;
        std::vector<Novelty> novelties;
        std::uint8_t vacation;  // the employee's vacation state
        double basic;           // the basic salary already recorded (the paying grouping)
        std::string rows;
    };
    const std::vector<Case> cases = {
        {"a change of cost centre closes the line",
         {{"LiqIndv", "N"}},
         {{30000, "L1", "100"}, {20000, "L1", "200"}},
         0,
         0,
         "30000.0/0.0 20000.0/0.0"},
        {"a change of loan closes the line",
         {{"LiqIndv", "N"}},
         {{30000, "L1", "100"}, {20000, "L2", "100"}},
         0,
         0,
         "30000.0/0.0 20000.0/0.0"},
        {"unless the concept distributes without breaks",
         {{"LiqIndv", "N"}, {"SinRmpto", "S"}, {"LiqDistrib", "S"}},
         {{30000, "L1", "100"}, {20000, "L2", "100"}},
         0,
         0,
         "50000.0/0.0"},
        {"a negative line is not posted", {}, {{-50, "", "100"}}, 0, 0, ""},
        {"a negative line the concept takes",
         {{"ProcNeg", "S"}},
         {{-50, "", "100"}},
         0,
         0,
         "-50.0/0.0"},
        {"a concept not paid", {{"Npag", "S"}}, {{30000, "", "100"}}, 0, 0, ""},
        {"a period condition not met, computed only when leaving on vacation",
         {{"ManejConPer", "R"}, {"N_Con_Per", "3"}, {"RestVac", "I"}},
         {{30000, "", "100"}},
         0,
         0,
         ""},
        {"the same, leaving on vacation in the period",
         {{"ManejConPer", "R"}, {"N_Con_Per", "3"}, {"RestVac", "I"}},
         {{30000, "", "100"}},
         2,
         0,
         "30000.0/0.0"},
        {"condition number 0 always holds",
         {{"ManejConPer", "R"}, {"N_Con_Per", "0"}},
         {{30000, "", "100"}},
         0,
         0,
         "30000.0/0.0"},
        {"no base in the paying grouping",
         {{"Agrup_SiPaga", "SIPG"}},
         {{150, "", "100"}},
         0,
         0,
         ""},
        {"at most the paying grouping's base",
         {{"Agrup_SiPaga", "SIPG"}, {"ProporAlPago", "S"}},
         {{150, "", "100"}},
         0,
         100,
         "100.0/0.0"},
    };
    const char* names[] = {"LiqIndv",      "SinRmpto",    "LiqDistrib", "ProcNeg",
                           "Npag",         "ManejConPer", "N_Con_Per",  "RestVac",
                           "Agrup_SiPaga", "ProporAlPago"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string code = "1280";
        put_concept_row("1280", "1");
        for (const char* name : names) variable("1280", name, "");
        for (const auto& [name, value] : c.variables) variable("1280", name, value);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        prepare("E001", "1280", "1");
        GLO.W_VAC = c.vacation;
        if (c.basic > 0) {
            testkit::record_line("0001", c.basic);
        }
        for (const Novelty& n : c.novelties) {
            novelty("1280", n.value, 0, n.loan, "1");
            GLO.TAB_N.buffer.CCOSTO = n.cost_centre;
            GLO.TAB_N.put();
        }
        LQ003();
        EXPECT_EQ(lines(code), c.rows);
    }
}

// A concept with a surcharge factor gives a novelty without a percentage the surcharge as
// its percentage, which the line carries; a factor below 1 gives none.
TEST_F(ReportedValuesTest, TheSurchargeFactorBecomesTheNoveltysPercentage) {
    put_concept_row("1280", "1");
    struct Case {
        double factor, own;
        double percentage;
    };
    for (const Case& c : std::vector<Case>{{1.25, 0, 25}, {0.8, 0, 0}, {1.25, 10, 10}}) {
        SCOPED_TRACE("factor " + rt::num_text(c.factor) + ", percentage " + rt::num_text(c.own));
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        prepare("E001", "1280", "1");
        GLO.TAB_C.buffer.FACTOR = c.factor;
        novelty("1280", 30000);
        GLO.TAB_N.buffer.PORCENTAJE = c.own;
        GLO.TAB_N.put();
        LQ003();
        EXPECT_EQ(rt::to_number(value_of("SELECT PORCENTAJE FROM MLQ WHERE EMPLEADO = 'E001' "
                                         "AND CONCEPTO = '1280'")),
                  c.percentage);
    }
}

// What the posting does to a line besides its balance: a reported percentage of a
// grouping, hours in proportion to a grouping's hours, the informed value added, a copy
// under another concept, and the hours valued again under another concept.
TEST_F(ReportedValuesTest, WhatThePostingDoesToALine) {
    put_concept_row("1200", "2", "S");
    demo::LoanRow loan;
    loan.number = "LI-E001-001";
    loan.employee = "E001";
    loan.amount = 5000000;
    loan.approved = rt::make_date(10, 26, 2026);
    ASSERT_TRUE(demo::put_loan(loan));
    variable("1200", "AgrupBase", "BASP");
    ASSERT_TRUE(demo::put_grouping({"BASP", "0001", "Base del porcentaje"}));
    ASSERT_TRUE(demo::put_grouping({"HRSP", "0001", "Horas de la proporción"}));
    GLO.QCAD.free();
    put_concept_row("1290", "1");
    struct Case {
        const char* what;
        const char* code;
        std::vector<std::pair<const char*, const char*>> variables;
        double value, hours;
        double basic_hours;  // of the basic salary recorded (its value is 2,000,000)
        std::string rows;    // "concept:value/base" of the employee's rows, in order
    };
    const std::vector<Case> cases = {
        {"a percentage of the grouping", "1200", {}, 15, 0, 105, "1200:300000.0/5000000.0"},
        {"an amount", "1200", {}, 150000, 0, 105, "1200:150000.0/5000000.0"},
        {"hours in proportion: the whole period",
         "1290",
         {{"Rt:SiempreProp", "S"}, {"Rt:Agrup_Cpt_BH", "HRSP"}},
         100000,
         0,
         105,
         "1290:100000.0/0.0"},
        {"hours in proportion: half of it",
         "1290",
         {{"Rt:SiempreProp", "S"}, {"Rt:Agrup_Cpt_BH", "HRSP"}},
         100000,
         0,
         52.5,
         "1290:50000.0/0.0"},
        {"hours in proportion: none",
         "1290",
         {{"Rt:SiempreProp", "S"}, {"Rt:Agrup_Cpt_BH", "HRSP"}},
         100000,
         0,
         0,
         ""},
        {"the informed value added",
         "1290",
         {{"SumInformado", "S"}},
         100000,
         0,
         105,
         "1290:125000.0/0.0"},
        {"a copy under another concept first",
         "1290",
         {{"GrbOtroCpt", "1291"}},
         100000,
         0,
         105,
         "1291:100000.0/0.0 1290:100000.0/0.0"},
        {"hours valued again under another concept",
         "1290",
         {{"ValoriceBAS", "S"}, {"CptBAS", "1292"}},
         0,
         10,
         105,
         "1290:0.0/0.0 1292:50000.0/0.0"},
    };
    const char* names[] = {"Rt:SiempreProp", "Rt:Agrup_Cpt_BH", "SumInformado",
                           "GrbOtroCpt",     "ValoriceBAS",     "CptBAS"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : names) variable("1290", name, "");
        for (const auto& [name, value] : c.variables) variable(c.code, name, value);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        const bool loan_line = std::string(c.code) == "1200";
        prepare("E001", c.code, loan_line ? "2" : "1", loan_line ? "S" : "N");
        GLO.W_T_DEV = 2000000;
        GLO.W_SALH_ACT = 5000;
        GLO.VALOR_A = 25000;
        testkit::record_line("0001", 2000000, c.basic_hours);
        novelty(c.code, c.value, c.hours, loan_line ? "LI-E001-001" : "", "1");
        LQ003();
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, VALOR, BASE FROM MLQ WHERE EMPLEADO = "
                                        "'E001' AND PERIODO = '1' ORDER BY CNSMLQ",
                                        "{}:{}/{}"),
                  c.rows);
    }
}

// A novelty with operation "3" takes its value from an associated concept: what that
// concept recorded in the period less what other concepts already took of it.
TEST_F(ReportedValuesTest, AValueTakenFromAnAssociatedConcept) {
    put_concept_row("1200", "2", "S");  // a loan concept pays the plan's instalment
    put_concept_row("1261", "2");       // a savings concept
    exec("UPDATE CPT SET MOD_AHORRO = 'S' WHERE CONCEPTO = '1261'");
    variable("1261", "AhePorc", "S");
    struct Case {
        const char* what;
        const char* code;
        double reported;
        const char* associated;
        const char* kind;  // of the plan's instalment: "P" a percentage
        double percentage;
        double paid;  // of the instalment
        std::string rows;
    };
    const std::vector<Case> cases = {
        {"an amount above what is available", "1200", 400000, "0500", "", 0, 0, "300000.0/0.0"},
        {"a percentage of what the concept recorded", "1200", 0, "0500", "P", 20, 0,
         "100000.0/0.0"},
        {"an instalment paid in full is passed over", "1200", 0, "0500", "P", 20, 400000, ""},
        {"no associated concept named", "1200", 400000, "", "", 0, 0, ""},
        {"a savings percentage of what is available", "1261", 10, "0500", "", 0, 0, "30000.0/0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        exec("DELETE FROM LIB");
        exec(
            "INSERT INTO LIB (EMPLEADO, N_PRESTAMO, CUOTA_P, CPTO_ASOC, VALOR, ACUM_PAG, "
            "VAL_POR, PORCENT) VALUES ('E010', 'AS-1', '1', '0500', 400000, " +
            rt::num_text(c.paid) + ", '" + std::string(c.kind) + "', " +
            rt::num_text(c.percentage) + ")");
        demo::MovementRow bonus;
        bonus.employee = "E010";
        bonus.concept_code = "0500";
        bonus.value = 500000;
        ASSERT_TRUE(demo::put_movement(bonus));
        demo::MovementRow taken;
        taken.employee = "E010";
        taken.concept_code = "1300";
        taken.concept_kind = "2";
        taken.value = 200000;
        ASSERT_TRUE(demo::put_movement(taken));
        exec("UPDATE MLQ SET CPTO_ASOC = '0500' WHERE CONCEPTO = '1300'");
        const bool loan = std::string(c.code) == "1200";
        prepare("E010", c.code, "2", loan ? "S" : "N");
        GLO.W_T_DEV = 900000;
        novelty(c.code, c.reported, 0, "AS-1", "1", "3", c.associated);
        LQ003();
        EXPECT_EQ(lines(c.code), c.rows);
    }
}

// An employee with a final settlement in process takes the line's base from the
// settlement's line of the concept for his retirement date.
TEST_F(ReportedValuesTest, TheBaseFromTheFinalSettlement) {
    put_concept_row("1250", "1");
    variable("1250", "BusqBase", "S");
    exec(
        "INSERT INTO LQD (EMPLEADO, CONCEPTO, CNS_LQE, F_RETIRO, BASE, POR_BASE) VALUES "
        "('E008', '1250', 7, '20261130', 1111, 11), ('E008', '1250', 7, '20261211', 2700000, "
        "100), ('E008', '1250', 8, '20261211', 3333, 33)");
    for (std::int32_t settlement : {1, 0}) {
        SCOPED_TRACE(settlement ? "with the settlement" : "without it");
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E008'");
        prepare("E008", "1250", "1");
        RUVAK::MOD.INDRET = settlement;
        RUVAK::MOD.CNSLQE = 7;
        novelty("1250", 500000);
        GLO.TAB_N.buffer.BASE = 42;
        GLO.TAB_N.put();
        LQ003();
        EXPECT_EQ(lines("1250"), settlement ? "500000.0/2700000.0" : "500000.0/42.0");
    }
}

// The base from the final settlement: a statement that fails under the web host is a
// counted failure and a run message for the employee, and none of the concept's lines
// stays (here the benefits share of an integral salary, recorded before the failure).
// Interactively it is a stop with the statement on the clipboard.
TEST_F(ReportedValuesTest, AFailedSettlementStatementUndoesTheConcept) {
    put_concept_row("1250", "1");
    variable("1250", "BusqBase", "S");
    variable("1250", "DistriInteg", "S");
    variable("1250", "Cpto_Prest", "1251");
    exec("DROP TABLE LQD");
    for (bool web : {true, false}) {
        SCOPED_TRACE(web ? "web host" : "interactive");
        set_web_host(web);
        rt::reset_failure_count();
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E004'");
        exec("DELETE FROM MGL");
        prepare("E004", "1250", "1");
        EMP.REL_LABORAL = "INTEGRAL";
        VSY.REL_SALIN = "INTEGRAL";
        VSY.PORC_SAL_INT = 30;
        RUVAK::MOD.INDRET = 1;
        RUVAK::MOD.CNSLQE = 7;
        GLO.W_T_DEV = 500000;
        testkit::record_line("0001", 500000);
        novelty("1250", 1000000);
        LQ003();
        EXPECT_EQ(rt::failure_count(), 1);
        if (web) {
            EXPECT_EQ(lines("1250"), "");
            EXPECT_EQ(lines("1251"), "");
            EXPECT_EQ(GLO.QMLQ.records(), 1);
            EXPECT_EQ(GLO.W_T_DEV, 500000);
            EXPECT_EQ(value_of("SELECT EMPLEADO || ': ' || MENSAJE FROM MGL"),
                      "E004: Concepto 1250 no liquidado: falla SQL");
            EXPECT_TRUE(trace_has(" LQD ")) << "the failure's words are in the trace";
            EXPECT_EQ(rt::clipboard(), "");
            EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "1250");
        } else {
            // The operator went on: the lines are recorded without a settlement base.
            EXPECT_EQ(lines("1251"), "300000.0/0.0");
            EXPECT_EQ(lines("1250"), "700000.0/0.0");
            EXPECT_NE(rt::clipboard().find("SELECT * FROM LQD"), std::string::npos);
            ASSERT_FALSE(ui_->events.empty());
            EXPECT_NE(ui_->events.back().text.find(" LQD "), std::string::npos);
        }
    }
}

}  // namespace

// ---- Valuing a novelty: the payment factor, hours at the hourly salary, the absences of
// the valued period and the period's Sundays ----

class ReportedValuationTest : public ReportedValuesTest {
  protected:
    void SetUp() override {
        ReportedValuesTest::SetUp();
        put_concept_row("1210", "1");
        GLO.F_INICIAL = rt::make_date(12, 1, 2026);
        GLO.F_FINAL = rt::make_date(12, 15, 2026);
        GLO.F_I = GLO.F_INICIAL;
        RUVAK::MOD.QDOMINGO.free();
    }
    void TearDown() override {
        RUVAK::MOD.QDOMINGO.free();
        GLO.HSLTPSALARIO = "";
        exec("DELETE FROM CVR WHERE CONCEPTO = '1210'");
        GLO.QCVR.free();
        ReportedValuesTest::TearDown();
    }
    void variables(const std::vector<std::pair<const char*, const char*>>& vars) {
        exec("DELETE FROM CVR WHERE CONCEPTO = '1210'");
        GLO.QCVR.free();
        for (const auto& [name, value] : vars) variable("1210", name, value);
    }
    // A novelty of "1210" reported for the day given.
    static void dated(double value, double hours, rt::Date day) {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = "1210";
        n.VALOR = value;
        n.HORAS = hours;
        n.F_P_LIQ = day;
        n.F_NOVEDAD = day;
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // "hours/value" of the concept's rows of the period, in the order written.
    std::string hours_lines(const std::string& code) {
        return testkit::query_joined("SELECT HORAS, VALOR FROM MLQ WHERE EMPLEADO = '" +
                                         EMP.EMPLEADO.clip() + "' AND CONCEPTO = '" + code +
                                         "' AND PERIODO = '" + GLO.PRD.clip() + "' ORDER BY CNSMLQ",
                                     "{}/{}");
    }
    // Aid AX-E001-01 of Ana, open, of the kind "EDU" paid under the period condition given.
    static void aid_of_kind(std::int32_t condition) {
        RuvakModule& m = RUVAK::MOD;
        m.QAXE.free();
        m.QAXT.free();
        rt::OpenedHere axe(AXE);
        AXE.clear();
        AXE.EMPLEADO = "E001";
        AXE.N_AUXILIO = "AX-E001-01";
        AXE.AUXILIO = "EDU";
        AXE.F_INI = rt::make_date(1, 1, 2026);
        AXE.F_FIN = rt::make_date(12, 31, 2027);
        m.QAXE.buffer = QaxeEntry{};
        m.QAXE.buffer.RECORD = AXE.snapshot();
        m.QAXE.buffer.N_AUXILIO1 = "AX-E001-01";
        m.QAXE.add();
        rt::OpenedHere axt(AXT);
        AXT.clear();
        AXT.AUXILIO = "EDU";
        AXT.COND_PER = condition;
        m.QAXT.buffer = QaxtEntry{};
        m.QAXT.buffer.RECORD = AXT.snapshot();
        m.QAXT.buffer.AUXILIO1 = "EDU";
        m.QAXT.buffer.COND_PER1 = condition;
        m.QAXT.add();
    }
    // The run's window of Sundays: every Sunday from 60 days before the period to its end.
    static void load_sundays() {
        rt::Queue<QdomingoEntry>& q = RUVAK::MOD.QDOMINGO;
        q.free();
        for (rt::Date d = GLO.F_INICIAL - 60; d <= GLO.F_FINAL; ++d) {
            if (rt::weekday_of(d) != 0) continue;
            q.buffer = QdomingoEntry{};
            q.buffer.FI = d - 6;
            q.buffer.FF = d;
            q.buffer.TIPDIA = "D";
            q.buffer.FDOMINGO = d;
            q.add();
        }
    }
};

// The payment factor and its place, and reported hours valued at the hourly salary (10,000).
TEST_F(ReportedValuationTest, ThePaymentFactorAndHoursValuedAtTheHourlySalary) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> vars;
        double value, hours;
        const char* line;  // "hours/value"
    };
    const Case cases[] = {
        {{}, 100000, 8, "8.0/100000.0"},
        {{{"FactorPag", "5000"}}, 100000, 8, "8.0/50000.0"},
        {{{"FactorPag", "5000"}, {"AplFactorPag", "H"}}, 100000, 8, "4.0/100000.0"},
        {{{"FactorPag", "5000"}, {"AplFactorPag", "A"}}, 100000, 8, "4.0/50000.0"},
        {{{"FactorPag", "5000"}, {"AplFactorPag", "X"}}, 100000, 8, "8.0/100000.0"},
        {{{"Valorice", "S"}}, 0, 8, "8.0/80000.0"},
        {{}, 0, 8, "8.0/0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.vars));
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        variables(c.vars);
        prepare("E001", "1210", "1");
        dated(c.value, c.hours, GLO.F_INICIAL);
        LQ003();
        EXPECT_EQ(hours_lines("1210"), c.line);
    }
}

// Jorge Niño's (E010) unpaid leave of 9 and 10 December, 7 hours each, taken off a novelty
// of 30 hours and 300,000 by "VerAusPrd": the novelty's own day, the whole period for a
// monthly salary only, and the plain or guarded reduction.
TEST_F(ReportedValuationTest, AbsencesOfTheValuedPeriodByMode) {
    struct Case {
        const char* mode;
        const char* salary_type;
        const char* negatives;  // "MnjNeg"
        double hours, value;
        int day;
        const char* line;
    };
    const Case cases[] = {
        {"", "M", "", 30, 300000, 9, "23.0/230000.0"},   // the day alone
        {"", "M", "", 30, 300000, 11, "30.0/300000.0"},  // a day without absence
        {"S", "M", "", 30, 300000, 1, "16.0/160000.0"},  // the whole period
        {"S", "", "", 30, 300000, 1, "30.0/300000.0"},   // not a monthly salary
        {"S", "M", "", 10, 100000, 1, ""},               // guarded: nothing left, no line
        {"", "M", "", 0, 70000, 9, ""},  // no hours: a day's value per hour, nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("VerAusPrd \"") + c.mode + "\" day " + std::to_string(c.day));
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        variables({{"Pm1Ps1", "R"},
                   {"TipAus", "A"},
                   {"VerAusPrd", c.mode},
                   {"MnjNeg", c.negatives},
                   {"ProcNeg", "S"}});
        prepare("E010", "1210", "1");
        GLO.HSLTPSALARIO = c.salary_type;
        dated(c.value, c.hours, rt::make_date(12, c.day, 2026));
        LQ003();
        EXPECT_EQ(hours_lines("1210"), c.line);
    }
    // The plain reduction may leave the line negative.
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
    variables(
        {{"Pm1Ps1", "R"}, {"TipAus", "A"}, {"VerAusPrd", "S"}, {"MnjNeg", "S"}, {"ProcNeg", "S"}});
    prepare("E010", "1210", "1");
    GLO.HSLTPSALARIO = "M";
    dated(100000, 10, GLO.F_INICIAL);
    LQ003();
    EXPECT_EQ(hours_lines("1210"), "-4.0/-40000.0");
}

// The Sunday mode: the week of E010's leave (7 to 13 December, one absence: one day) loses
// Sunday 13, posted once under "0035" with a day's 7 hours and taken off each novelty with
// the leave's 14 hours; Sunday 6 is paid one surcharge under "0031" (factor 1.90) although
// two lines are reduced; no Sunday of the weeks before the period is paid.
TEST_F(ReportedValuationTest, TheSundayModeLosesAWeeksSundayAndPaysTheOthersOnce) {
    variables({{"Pm1Ps1", "R"},
               {"TipAus", "A"},
               {"VerAusPrd", "C"},
               {"CptDiaRestar", "0035"},
               {"CptDiaRdom", "0031"},
               {"LiqIndv", "S"}});
    exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
    prepare("E010", "1210", "1");
    load_sundays();
    dated(500000, 50, GLO.F_INICIAL);
    dated(300000, 30, GLO.F_INICIAL);
    LQ003();
    // The period's 14 hours of leave and the lost Sunday's 7 hours off each line.
    EXPECT_EQ(hours_lines("1210"), "29.0/290000.0 9.0/90000.0");
    EXPECT_EQ(hours_lines("0035"), "7.0/0.0");
    // One day's 7 hours at 10,000 x 1.90.
    EXPECT_EQ(hours_lines("0031"), "7.0/133000.0");
    exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0031', '0035')");
}

// Each Sunday is lost or paid in the period that holds it. In the second fortnight (16 to
// 31 December) E010's leave of the first does not lose Sunday 13 again, and Sundays 20 and
// 27 are paid one surcharge each; his leave moved to Tuesday 1 and Wednesday 2 December
// loses Sunday 6, whose week began on Monday 30 November.
TEST_F(ReportedValuationTest, EachSundayIsLostInThePeriodThatHoldsIt) {
    variables({{"Pm1Ps1", "R"},
               {"TipAus", "A"},
               {"VerAusPrd", "C"},
               {"CptDiaRestar", "0035"},
               {"CptDiaRdom", "0031"},
               {"LiqIndv", "S"}});
    struct Case {
        const char* situation;
        int first_day, last_day;
        bool moved;
        const char* novelty;  // "hours/value" of the reduced line
        const char* lost;
        const char* surcharges;
    };
    const Case cases[] = {
        {"the second fortnight", 16, 31, false, "50.0/500000.0", "", "7.0/133000.0 7.0/133000.0"},
        {"a week begun in November", 1, 15, true, "29.0/290000.0", "7.0/0.0", "7.0/133000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        if (c.moved)
            exec("UPDATE APE SET F_INI = '20261201', FINIR = '20261201' WHERE EMPLEADO = 'E010'");
        prepare("E010", "1210", "1");
        GLO.F_INICIAL = rt::make_date(12, c.first_day, 2026);
        GLO.F_FINAL = rt::make_date(12, c.last_day, 2026);
        load_sundays();
        dated(500000, 50, GLO.F_INICIAL);
        LQ003();
        if (c.moved)
            exec("UPDATE APE SET F_INI = '20261209', FINIR = '20261209' WHERE EMPLEADO = 'E010'");
        EXPECT_EQ(hours_lines("1210"), c.novelty);
        EXPECT_EQ(hours_lines("0035"), c.lost);
        EXPECT_EQ(hours_lines("0031"), c.surcharges);
    }
    exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0031', '0035')");
}

// An aid of 300,000 a month valued by days ("AUXILIO" "S", "TipoProp" "M": 10,000 a day)
// in the first fortnight: Inés Vargas's (E009) incapacity of 3 to 5 December, Jorge Niño's
// (E010) leave of 9 and 10 December and Gloria Rojas's (E007) vacation from the 14th, the
// first "DiasTope" days of each at "PorcPag", the days past it unpaid; February completed
// to 30 days and the 31st left out.
TEST_F(ReportedValuationTest, AnAidValuedByDays) {
    struct Case {
        const char* situation;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> vars;
        int first_month, first_day, last_month, last_day;  // the period (2026, January 2027)
        std::uint8_t vacation_state;
        double value;
    };
    const std::vector<std::pair<const char*, const char*>> aid = {{"AUXILIO", "S"},
                                                                  {"TipoProp", "M"}};
    const auto with = [&aid](std::vector<std::pair<const char*, const char*>> more) {
        more.insert(more.begin(), aid.begin(), aid.end());
        return more;
    };
    const Case cases[] = {
        {"not an aid", "E009", {{"DiasTope", "2"}}, 12, 1, 12, 15, 0, 300000},
        {"no special days", "E009", with({}), 12, 1, 12, 15, 0, 150000},
        {"the incapacity not examined", "E009",
         with({{"DiasVerificar", "I"}, {"DiasPagar", "A"}, {"DiasTope", "2"}}), 12, 1, 12, 15, 0,
         150000},
        // 12 days in full, 2 at half, 1 unpaid.
        {"the incapacity, 2 days at 50 %", "E009",
         with({{"DiasVerificar", "I"}, {"DiasPagar", "I"}, {"DiasTope", "2"}, {"PorcPag", "5000"}}),
         12, 1, 12, 15, 0, 130000},
        {"\"DiasTope\" 0: nothing special", "E009",
         with({{"DiasVerificar", "T"}, {"DiasPagar", "T"}, {"PorcPag", "5000"}}), 12, 1, 12, 15, 0,
         150000},
        {"the leave within the limit", "E010",
         with({{"DiasVerificar", "A"}, {"DiasPagar", "A"}, {"DiasTope", "5"}, {"PorcPag", "5000"}}),
         12, 1, 12, 15, 0, 140000},
        {"the leave never paid", "E010",
         with({{"DiasVerificar", "A"},
               {"DiasPagar", "A"},
               {"DiasTope", "5"},
               {"PorcPag", "5000"},
               {"NoPagAus", "S"}}),
         12, 1, 12, 15, 0, 130000},
        // Leaving on the 14th: 13 days worked, the 14th at half, the 15th unpaid.
        {"the vacation leaving in the period", "E007",
         with({{"DiasVerificar", "V"},
               {"DiasPagar", "V"},
               {"DiasTope", "1"},
               {"PorcPag", "5000"},
               {"RevisaVac", "N"}}),
         12, 1, 12, 15, 2, 135000},
        {"on vacation the whole period", "E007", with({{"DiasVerificar", "V"}, {"DiasPagar", "V"}}),
         12, 1, 12, 15, 1, 0},
        {"on vacation, only the worked days (\"LiqReg\")", "E007",
         with({{"DiasVerificar", "V"},
               {"DiasPagar", "V"},
               {"DiasTope", "1"},
               {"PorcPag", "5000"},
               {"RevisaVac", "N"},
               {"LiqReg", "S"}}),
         12, 1, 12, 15, 1, 130000},
        {"February completed", "E009", with({{"PagaDiasFeb", "S"}}), 2, 1, 2, 28, 0, 300000},
        {"February as it is", "E009", with({}), 2, 1, 2, 28, 0, 280000},
        // 16 December to 15 January by the fortnight's 15 days (150,000: 10,000 a day):
        // 31 days, or 30 with the 31st left out.
        {"with the 31st", "E009", {{"AUXILIO", "S"}}, 12, 16, 1, 15, 0, 310000},
        {"without the 31st", "E009", {{"AUXILIO", "S"}, {"Sin31", "S"}}, 12, 16, 1, 15, 0, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE CONCEPTO = '1210'");
        variables(c.vars);
        prepare(c.employee, "1210", "1");
        const long first_year = c.first_month == 2 ? 2027 : 2026;
        const long last_year = c.last_month == 12 ? 2026 : 2027;
        GLO.F_INICIAL = rt::make_date(c.first_month, c.first_day, first_year);
        GLO.F_FINAL = rt::make_date(c.last_month, c.last_day, last_year);
        GLO.F_I = GLO.F_INICIAL;
        GLO.W_VAC = c.vacation_state;
        const bool vacation = std::string(c.employee) == "E007";
        GLO.F_SAL_R = vacation ? rt::make_date(12, 14, 2026) : rt::Date{};
        GLO.F_REG_R = vacation ? rt::make_date(12, 22, 2026) : rt::Date{};
        const double reported = c.first_day == 16 ? 150000 : 300000;
        dated(reported, 0, GLO.F_INICIAL);
        LQ003();
        const std::string expected = c.value > 0 ? rt::num_text(c.value) + ".0/0.0" : "";
        EXPECT_EQ(lines("1210"), expected);
    }
    GLO.W_VAC = 0;
    GLO.F_SAL_R = rt::Date{};
    GLO.F_REG_R = rt::Date{};
}

// A line of 105,000 of Ana (E001) in proportion to her paid basic hours (grouping "HRSP":
// the basic salary's hours) against the period's 105 hours or the month's, with and without
// a cap; the 31st does not count against the cap when she worked it.
TEST_F(ReportedValuationTest, TheProportionByPaidHours) {
    ASSERT_TRUE(demo::put_grouping({"HRSP", "0001", "Horas de la proporción"}));
    GLO.QCAD.free();
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> vars;
        double paid_hours;
        bool second_fortnight;
        const char* retired;
        double value;  // 0: nothing recorded
    };
    const std::vector<std::pair<const char*, const char*>> period = {{"TipoProp", "P"},
                                                                     {"AgrupPaga", "HRSP"}};
    const auto with = [&period](std::vector<std::pair<const char*, const char*>> more) {
        more.insert(more.begin(), period.begin(), period.end());
        return more;
    };
    const Case cases[] = {
        {"no proportion", {{"AgrupPaga", "HRSP"}}, 84, false, "", 105000},
        {"no grouping", {{"TipoProp", "P"}}, 84, false, "", 105000},
        {"84 of the period's 105 hours", with({}), 84, false, "", 84000},
        {"\"TipoProp\" A", {{"TipoProp", "A"}, {"AgrupPaga", "HRSP"}}, 84, false, "", 105000},
        {"the month's hours", {{"TipoProp", "M"}, {"AgrupPaga", "HRSP"}}, 84, false, "", 42000},
        {"capped at 70 hours", with({{"TopeProp", "70"}}), 84, false, "", 70000},
        {"capped at 10 days of 7 hours", with({{"TopeProp", "10"}, {"TopeDias", "S"}}), 84, false,
         "", 70000},
        {"all or nothing: within", with({{"TopeProp", "90"}, {"TipoTope", "NP"}}), 84, false, "",
         105000},
        {"all or nothing: above", with({{"TopeProp", "70"}, {"TipoTope", "NP"}}), 84, false, "", 0},
        {"only the active: retired", with({{"LiqSoloAct", "S"}}), 84, false, "R", 105000},
        {"the 31st counts against the cap", with({{"TopeProp", "100"}}), 105, true, "", 100000},
        {"the 31st worked does not", with({{"TopeProp", "100"}, {"CtrolDia31", "S"}}), 105, true,
         "", 98000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        variables(c.vars);
        prepare("E001", "1210", "1");
        if (c.second_fortnight) {
            GLO.F_INICIAL = rt::make_date(12, 16, 2026);
            GLO.F_FINAL = rt::make_date(12, 31, 2026);
        }
        EMP.ESTADO = c.retired;
        testkit::record_line("0001", 1000000, c.paid_hours);
        dated(105000, 0, GLO.F_INICIAL);
        LQ003();
        EXPECT_EQ(lines("1210"), c.value > 0 ? rt::num_text(c.value) + ".0/0.0" : "");
    }
    EMP.ESTADO = "";
}

// An aid of 150,000 a fortnight (aid AX-E001-01 of a kind paid under period condition 1)
// around Ana's (E001) vacation in the first fortnight, by fortnights of 15 days: the
// period meets the condition or not, the vacation state, a hire inside the period.
TEST_F(ReportedValuationTest, AnAidWithAPeriodConditionAroundAVacation) {
    RuvakModule& m = RUVAK::MOD;
    struct Case {
        const char* situation;
        std::int32_t condition;   // of the aid's kind
        bool paying;              // the period meets condition 1
        const char* restriction;  // "RestVac"
        std::uint8_t state;
        int back_month, back_day;   // the return (2026, January 2027)
        int hired_day;              // 0: hired long before
        double value;               // 0: nothing recorded
        const char* calendar = "";  // "TipCld"; blank: the payroll class's commercial one
    };
    const Case cases[] = {
        {"no condition", 0, false, "", 0, 0, 0, 0, 150000},
        {"paying, no vacation", 1, true, "", 0, 0, 0, 0, 150000},
        {"paying, hired on the 6th: 10 days", 1, true, "", 0, 0, 0, 6, 100000},
        {"paying, back on the 10th: 6 days", 1, true, "", 3, 12, 10, 0, 60000},
        {"paying, back after the period", 1, true, "", 3, 12, 20, 0, 0},
        // 1 December to 19 January: 50 days, 20 beyond the month.
        {"paying, leaving until January", 1, true, "", 2, 1, 20, 0, 300000},
        {"paying, leaving and back in the month", 1, true, "", 2, 12, 28, 0, 150000},
        {"not paying", 1, false, "", 2, 1, 20, 0, 0},
        {"not paying, \"RestVac\" IP: a fortnight of vacation beyond", 1, false, "IP", 2, 1, 20, 0,
         150000},
        // 1 December to 9 January: 39 commercial days, 9 beyond the month; 40 calendar
        // days, 10 beyond.
        {"not paying, \"RestVac\" IP: 9 days beyond", 1, false, "IP", 2, 1, 10, 0, 90000},
        {"not paying, \"RestVac\" IP: 10 calendar days beyond", 1, false, "IP", 2, 1, 10, 0, 100000,
         "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        exec(std::string("UPDATE CPR SET CON_PER_01 = '") + (c.paying ? "S" : "") +
             "' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        variables({{"CONTROLAXE", "S"},
                   {"RevCondic", "S"},
                   {"RestVac", c.restriction},
                   {"TipCld", c.calendar}});
        aid_of_kind(c.condition);
        prepare("E001", "1210", "1");
        GLO.F_F = rt::make_date(12, 31, 2026);
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.state != 0 ? rt::make_date(12, 1, 2026) : rt::Date{};
        GLO.F_REG_R = c.state != 0
                          ? rt::make_date(c.back_month, c.back_day, c.back_month == 1 ? 2027 : 2026)
                          : rt::Date{};
        if (c.hired_day != 0) EMP.F_ANTIGUEDAD = rt::make_date(12, c.hired_day, 2026);
        novelty("1210", 150000, 0, "AX-E001-01");
        LQ003();
        EXPECT_EQ(lines("1210"), c.value > 0 ? rt::num_text(c.value) + ".0/0.0" : "");
        if (!c.paying && c.condition == 1) {
            EXPECT_EQ(ASE.COND_PER, 1);
        }
        EXPECT_EQ(rt::clip(GLO.TAB_C.buffer.POL_PERIOD.str()), "LQ003");
    }
    exec("UPDATE CPR SET CON_PER_01 = '' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    m.QAXE.free();
    m.QAXT.free();
    GLO.W_VAC = 0;
    GLO.F_SAL_R = rt::Date{};
    GLO.F_REG_R = rt::Date{};
}

// The day count the period-condition methods share, in commercial 30-day months (a 31st
// counts as the 30th, February keeps its days) or on the calendar, and the days a count
// ending on February's last day lacks to 30 in a payroll class of the commercial calendar.
TEST_F(ReportedValuationTest, TheDayCountsAcrossA31stAndFebruary) {
    struct Case {
        const char* situation;
        int m1, d1, y1, m2, d2, y2;
        const char* calendar;        // "TipCld"
        const char* class_calendar;  // NOM:CALENDARIO
        std::int32_t days, february;
    };
    const Case cases[] = {
        {"31st to 31st, commercial", 12, 31, 2026, 1, 31, 2027, "C", "C", 31, 0},
        {"31st to 31st, calendar", 12, 31, 2026, 1, 31, 2027, "", "C", 32, 0},
        {"across February, commercial", 1, 16, 2027, 3, 15, 2027, "C", "C", 60, 0},
        {"across February, calendar", 1, 16, 2027, 3, 15, 2027, "", "C", 59, 0},
        {"to February's 28th", 2, 1, 2027, 2, 28, 2027, "C", "C", 28, 2},
        {"to a leap February's 29th", 2, 1, 2028, 2, 29, 2028, "C", "C", 29, 1},
        {"to February's 27th", 2, 1, 2027, 2, 27, 2027, "C", "C", 27, 0},
        {"a class on the calendar", 2, 1, 2027, 2, 28, 2027, "C", "N", 28, 0},
        {"a reversed range", 12, 10, 2026, 12, 1, 2026, "", "C", -8, 0},
    };
    const std::string kept = NOM.CALENDARIO.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        reported_values::Lq003 p;
        p.TBC.TIPCLD = c.calendar;
        NOM.CALENDARIO = c.class_calendar;
        GLO.F_INICIAL = rt::make_date(c.m1, c.d1, c.y1);
        p.F_INI_CAL = GLO.F_INICIAL;
        p.F_FIN_CAL = rt::make_date(c.m2, c.d2, c.y2);
        p.BUSCARDIASLAB();
        p.FEBRERO();
        EXPECT_EQ(p.LOC_DIASLAB, c.days);
        EXPECT_EQ(p.sumdiasfEB, c.february);
    }
    NOM.CALENDARIO = kept;
}

// The same aid as a month's value of 300,000 ("ProporCom" "M": 10,000 a day, commercial
// days), and the count of a paying period without vacation from the return of the
// employee's own latest vacation.
TEST_F(ReportedValuationTest, AnAidWithAPeriodConditionInThirtyDayMonths) {
    RuvakModule& m = RUVAK::MOD;
    struct Case {
        const char* situation;
        std::int32_t condition;
        bool paying;
        const char* restriction;
        std::uint8_t state;
        int back_month, back_day;
        bool latest_return;  // QVAC2 holds Ana's return on 10 December
        double value;
    };
    const Case cases[] = {
        {"paying, back on the 10th: to the month's end", 1, true, "", 3, 12, 10, false, 210000},
        // 1 December to 15 January: 45 commercial days.
        {"paying, leaving until 15 January", 1, true, "", 2, 1, 16, false, 450000},
        {"paying, no vacation", 1, true, "", 0, 0, 0, false, 300000},
        {"paying, no vacation, back from the latest on the 10th", 1, true, "", 0, 0, 0, true,
         60000},
        {"not paying, condition 2, 9 days", 2, false, "IP", 2, 12, 10, false, 0},
        // 1 December to 10 January: 40 days, 10 beyond the month.
        {"not paying, 10 days beyond the month", 1, false, "IP", 2, 1, 11, false, 100000},
        {"not paying", 1, false, "", 2, 1, 11, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        exec(std::string("UPDATE CPR SET CON_PER_01 = '") + (c.paying ? "S" : "") +
             "' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        variables({{"CONTROLAXE", "S"},
                   {"RevCondic", "S"},
                   {"ProporCom", "M"},
                   {"RestVac", c.restriction}});
        aid_of_kind(c.condition);
        m.QVAC2.free();
        if (c.latest_return) {
            // Another employee's later return comes first: Ana's own is the one that counts.
            for (const auto& [employee, day] : {std::pair{"E002", 12}, std::pair{"E001", 10}}) {
                m.QVAC2.buffer = Qvac2Entry{};
                m.QVAC2.buffer.EMPLEADO_ = employee;
                m.QVAC2.buffer.F_REG_R_ = rt::make_date(12, day, 2026);
                m.QVAC2.add();
            }
        }
        prepare("E001", "1210", "1");
        GLO.F_F = rt::make_date(12, 31, 2026);
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.state != 0 ? rt::make_date(12, 1, 2026) : rt::Date{};
        GLO.F_REG_R = c.state != 0
                          ? rt::make_date(c.back_month, c.back_day, c.back_month == 1 ? 2027 : 2026)
                          : rt::Date{};
        novelty("1210", 300000, 0, "AX-E001-01");
        LQ003();
        EXPECT_EQ(lines("1210"), c.value > 0 ? rt::num_text(c.value) + ".0/0.0" : "");
    }
    exec("UPDATE CPR SET CON_PER_01 = '' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    m.QAXE.free();
    m.QAXT.free();
    m.QVAC2.free();
    GLO.W_VAC = 0;
    GLO.F_SAL_R = rt::Date{};
    GLO.F_REG_R = rt::Date{};
}

// The same aid by completed periods ("ProporCom" "S"): a period without vacation is not
// prorated, a return inside the period keeps the fortnight whole, the fortnights beyond
// the month are added.
TEST_F(ReportedValuationTest, AnAidWithAPeriodConditionByCompletedPeriods) {
    RuvakModule& m = RUVAK::MOD;
    struct Case {
        const char* situation;
        std::uint8_t state;
        int back_month, back_day;
        int hired_day;
        double value;
    };
    const Case cases[] = {
        {"hired on the 6th: whole", 0, 0, 0, 6, 150000},
        {"back on the 10th: whole", 3, 12, 10, 0, 150000},
        // 1 December to 19 January: 49 commercial days, 19 beyond the month.
        {"leaving until January", 2, 1, 20, 0, 300000},
        // 1 December to 9 January: 39 days, 9 beyond.
        {"leaving until 9 January", 2, 1, 10, 0, 240000},
    };
    exec("UPDATE CPR SET CON_PER_01 = 'S' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        variables({{"CONTROLAXE", "S"}, {"RevCondic", "S"}, {"ProporCom", "S"}});
        aid_of_kind(1);
        prepare("E001", "1210", "1");
        GLO.F_F = rt::make_date(12, 31, 2026);
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.state != 0 ? rt::make_date(12, 1, 2026) : rt::Date{};
        GLO.F_REG_R = c.state != 0
                          ? rt::make_date(c.back_month, c.back_day, c.back_month == 1 ? 2027 : 2026)
                          : rt::Date{};
        if (c.hired_day != 0) EMP.F_ANTIGUEDAD = rt::make_date(12, c.hired_day, 2026);
        novelty("1210", 150000, 0, "AX-E001-01");
        LQ003();
        EXPECT_EQ(lines("1210"), rt::num_text(c.value) + ".0/0.0");
    }
    exec("UPDATE CPR SET CON_PER_01 = '' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    m.QAXE.free();
    m.QAXT.free();
    GLO.W_VAC = 0;
    GLO.F_SAL_R = rt::Date{};
    GLO.F_REG_R = rt::Date{};
}

// A line of 150,000 and 15 hours of Ana (E001) prorated to the days she worked in the period
// ("Proporcional" "S"), a February completed to 30 days; or its hours valued at the
// bracket's percentage of her monthly salary ("Proporcional" "L") with the legal minimum as
// its floor.
TEST_F(ReportedValuationTest, TheProportionByJoiningDateAndTheBracketPercentage) {
    demo::TaxBracketRow low{"P7", 0, 1000000, {50, 0, 0, 0}, {}};
    demo::TaxBracketRow high{"P7", 1000000.01, 99999999, {75, 0, 0, 0}, {}};
    ASSERT_TRUE(demo::put_tax_bracket(low));
    ASSERT_TRUE(demo::put_tax_bracket(high));
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> vars;
        int first_month, first_day, last_month, last_day;
        int hired_day;
        const char* state;
        double hourly;  // GLO.W_SALH_ACT
        double value;
    };
    const Case cases[] = {
        {"no proportion", {}, 12, 1, 12, 15, 10, "", 10000, 150000},
        {"hired on the 10th: 6 days", {{"Proporcional", "S"}}, 12, 1, 12, 15, 10, "", 10000, 60000},
        {"retired", {{"Proporcional", "S"}}, 12, 1, 12, 15, 10, "R", 10000, 150000},
        {"a 16-day fortnight", {{"Proporcional", "S"}}, 12, 16, 12, 31, 0, "", 10000, 160000},
        {"February completed",
         {{"Proporcional", "S"}, {"PagaDiasFeb", "S"}},
         2,
         1,
         2,
         28,
         0,
         "",
         10000,
         300000},
        {"February as it is", {{"Proporcional", "S"}}, 2, 1, 2, 28, 0, "", 10000, 280000},
        // 10,000 an hour is 2,100,000 a month: 75 % of it, 7,500 an hour, for 15 hours.
        {"the bracket's 75 %",
         {{"Proporcional", "L"}, {"TablaPorc", "P7"}},
         12,
         1,
         12,
         15,
         0,
         "",
         10000,
         112500},
        // 4,000 an hour is 840,000 a month: 50 %, 420,000, below the minimum.
        {"the bracket's 50 %",
         {{"Proporcional", "L"}, {"TablaPorc", "P7"}},
         12,
         1,
         12,
         15,
         0,
         "",
         4000,
         30000},
        {"floored at the minimum",
         {{"Proporcional", "L"}, {"TablaPorc", "P7"}, {"AjustMin", "S"}},
         12,
         1,
         12,
         15,
         0,
         "",
         4000,
         VSY.SAL_MIN_LEGA / 210 * 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        variables(c.vars);
        prepare("E001", "1210", "1");
        GLO.F_INICIAL = rt::make_date(c.first_month, c.first_day, c.first_month == 2 ? 2027 : 2026);
        GLO.F_FINAL = rt::make_date(c.last_month, c.last_day, c.last_month == 2 ? 2027 : 2026);
        if (c.hired_day != 0) EMP.F_ANTIGUEDAD = rt::make_date(12, c.hired_day, 2026);
        EMP.ESTADO = c.state;
        GLO.W_SALH_ACT = c.hourly;
        GLO.HSLFCT = 1;
        dated(150000, 15, GLO.F_INICIAL);
        LQ003();
        EXPECT_NEAR(
            rt::to_number(testkit::query_joined(
                "SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E001' AND CONCEPTO = '1210'", "{}")),
            c.value, 0.5);
    }
    EMP.ESTADO = "";
}

// Felipe Díaz (E006), whose salary goes from 2,000,000 to 2,300,000 on 10 December: with
// "CtrFCambio" the line is recomputed from his hourly salaries, 63 hours before the change
// and 42 after (600,000 + 460,000), whatever was reported.
TEST_F(ReportedValuationTest, ALineRecomputedAtASalaryChange) {
    for (const char* recompute : {"", "S"}) {
        SCOPED_TRACE(std::string("CtrFCambio \"") + recompute + "\"");
        exec("DELETE FROM MLQ WHERE EMPLEADO = 'E006'");
        variables({{"Proporcional", "S"}, {"CtrFCambio", recompute}});
        prepare("E006", "1210", "1");
        // The hourly salary in force, as the run leaves it.
        GLO.W_SALH_ACT = 2300000.0 / 210;
        dated(150000, 105, GLO.F_INICIAL);
        LQ003();
        EXPECT_EQ(hours_lines("1210"), *recompute == 'S' ? "105.0/1060000.0" : "105.0/150000.0");
    }
}
