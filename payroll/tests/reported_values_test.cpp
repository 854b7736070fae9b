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
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/loans.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "payroll/tests/run_kit.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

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
            GLO.QMLQ.buffer = QmlqEntry{};
            GLO.QMLQ.buffer.CONCEPTO = "0001";
            GLO.QMLQ.buffer.VALOR = c.basic;
            GLO.QMLQ.add();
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
        GLO.QMLQ.buffer = QmlqEntry{};
        GLO.QMLQ.buffer.CONCEPTO = "0001";
        GLO.QMLQ.buffer.VALOR = 2000000;
        GLO.QMLQ.buffer.HORAS = c.basic_hours;
        GLO.QMLQ.add();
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
        QmlqEntry earlier;
        earlier.CONCEPTO = "0001";
        earlier.VALOR = 500000;
        GLO.QMLQ.buffer = earlier;
        GLO.QMLQ.add();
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
