// The adjustment posting on the demo company with adjustments and rules of its own: the side
// and sign rules of both passes, the adjustments passed over, the rule sources, the
// adjustment's own account and second concept, the earlier posting replaced in one
// transaction, a refused line, and the calendars.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/aje.h"
#include "data/tables/ccu.h"
#include "data/tables/emp.h"
#include "data/tables/tje.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/adjustments/contaje.h"
#include "legal/posting/summary.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace {

class AdjustmentPosting : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        // Only this test's adjustments and rules.
        testkit::query("DELETE FROM AJE");
        testkit::query("DELETE FROM CCU WHERE TP_FTE = 'A' OR CONCEPTO IN ('0040', '0072')");
        type("02", "S", "S");
        type("03", "N", "N");
    }
    void type(const char* code, const char* posted, const char* bank) {
        rt::OpenedHere tje(TJE);
        TJE.clear();
        TJE.CODIGO = code;
        TJE.CONTABILIZA = posted;
        TJE.BANCO = bank;
        ASSERT_TRUE(TJE.add()) << rt::driver_message();
    }
    void rule(const char* concept_code, const char* account, const char* side,
              const char* source = "A", const char* kind = "N", const char* centre = "No",
              const char* level = "CCOSTO") {
        rt::OpenedHere ccu(CCU);
        CCU.clear();
        CCU.CONCEPTO = concept_code;
        CCU.CUENTA = account;
        CCU.TIPO = side;
        CCU.IND_TERCERO = "E";
        CCU.COMPROBANTE = "AJU";
        CCU.TP_FTE = source;
        CCU.IDF_PRV = kind;
        CCU.IND_CCO = centre;
        CCU.ESTRUCTURA = level;
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    void adjustment(const char* employee, const char* concept_code, double value, double hours = 0,
                    const char* kind = "01", const char* second = "", const char* own = "",
                    const char* period = "1") {
        rt::OpenedHere aje(AJE);
        AJE.clear();
        AJE.EMPLEADO = employee;
        AJE.CONCEPTO = concept_code;
        AJE.ANO = "2026";
        AJE.MES = "11";
        AJE.PERIODO = "2";
        AJE.ANO_ACT = "2026";
        AJE.MES_ACT = "12";
        AJE.PERIODO_ACT = period;
        AJE.VALOR = value;
        AJE.HORAS = hours;
        AJE.CCOSTO = "200";
        AJE.TIPO_AJUSTE = kind;
        AJE.CPTO_PD = second;
        AJE.CUENTA = own;
        ASSERT_TRUE(AJE.add()) << rt::driver_message();
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    const DEMLA::AdjustmentPosting& post(bool payroll_rules = false, const char* month = "12",
                                         const char* type = "01", const char* klass = "01") {
        DEMLA::WICCONTAJE(DEMLA::adjustment_request(type, klass, "2026", "12", "1", payroll_rules,
                                                    "2026", month));
        return DEMLA::last_adjustment_posting();
    }
    std::string lines(const std::string& where = "1 = 1") {
        return testkit::query_joined(
            "SELECT EMPLEADO, CONCEPTO, COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER), "
            "CAST(HORAS AS INTEGER), CCOSTO FROM MCN WHERE " +
                where + " ORDER BY EMPLEADO, CONCEPTO, COD_CONTABLE, TIPO, VALOR",
            "{} {} {} {} {} {} {}", "\n");
    }
};

// Each pass's side and sign: the adjustment's own concept by the adjustment rules (pass 0)
// or, with "Usar Parametrizacion de Nomina Normal ?", by the payroll's (pass 1).
TEST_F(AdjustmentPosting, TheSideFollowsThePassAndTheSign) {
    rule("0040", "510545", "D");
    rule("0040", "250505", "C");
    rule("0040", "510595", "D", "L");
    rule("0040", "237045", "C", "L");
    adjustment("E001", "0040", 10000);
    adjustment("E002", "0040", -3000);
    struct Case {
        bool payroll_rules;
        const char* expected;
    };
    const Case cases[] = {
        // Pass 0: the rule's side, and the other side for a negative value.
        {false,
         "E001 0040 250505 CR 10000 0 \nE001 0040 510545 DB 10000 0 \n"
         "E002 0040 250505 DB 3000 0 \nE002 0040 510545 CR 3000 0 "},
        // Pass 1: the side opposite to the rule's, whatever the sign.
        {true,
         "E001 0040 237045 DB 10000 0 \nE001 0040 510595 CR 10000 0 \n"
         "E002 0040 237045 DB 3000 0 \nE002 0040 510595 CR 3000 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payroll_rules);
        const auto& run = post(c.payroll_rules);
        EXPECT_EQ(run.status, "OK Procesado");
        EXPECT_EQ(run.written, 4);
        EXPECT_EQ(lines(), c.expected);
    }
    EXPECT_EQ(testkit::query_joined("SELECT DISTINCT DOCTO_REF, TIPO_PPR, COMPROBANTE, DIA, "
                                    "F_TRANS, ANO_N, MES_N, PERIODO_N, DOCUMENTO FROM MCN",
                                    "{} {} {} {} {} {}{}{} {}"),
              "AJTE0101 A AJU 31 20261231 2026121 0101");
    EXPECT_EQ(rt::failure_count(), 0);
}

// What is posted and what is passed over, without a message.
TEST_F(AdjustmentPosting, AdjustmentsThatCannotBePostedArePassedOver) {
    rule("0040", "510545", "D");
    rule("0040", "250505", "C");
    rule("0040", "519999", "D", "A", "S");  // a rule of another kind never gives a line
    rule("0072", "510595", "D", "L");       // a payroll rule only
    testkit::query("UPDATE EMP SET ESTADO = 'R' WHERE EMPLEADO = 'E005'");
    testkit::query("UPDATE EMP SET TIPO_NOM = '02' WHERE EMPLEADO = 'E006'");
    adjustment("E001", "0040", 0, 8);                       // value 0 with hours: posted
    adjustment("E002", "0040", 0, 0);                       // nothing to post
    adjustment("E005", "0040", 100);                        // not active
    adjustment("E006", "0040", 100);                        // of another payroll
    adjustment("E007", "0040", 100, 0, "09");               // no such type
    adjustment("E009", "0040", 100, 0, "03");               // its type is not posted
    adjustment("E010", "0072", 100);                        // only payroll rules, check box off
    adjustment("E010", "0040", 100, 0, "01", "", "", "2");  // another payroll period
    const auto& run = post();
    EXPECT_EQ(run.written, 2);
    EXPECT_EQ(lines(), "E001 0040 250505 CR 0 8 \nE001 0040 510545 DB 0 8 ");
    EXPECT_EQ(rt::failure_count(), 0);
}

// The cost centre a rule names, the adjustment's own account, and the second concept.
TEST_F(AdjustmentPosting, OwnAccountSecondConceptAndCostCentre) {
    rule("0040", "510545", "D", "A", "N", "Movimiento");
    rule("0040", "250505", "C", "A", "N", "Empleado");
    rule("0072", "510595", "D", "A", "N", "Particular");
    rule("0072", "250505", "C");
    testkit::query("UPDATE CCU SET CCOSTO = '300' WHERE CONCEPTO = '0072' AND TP_FTE = 'A'");
    adjustment("E001", "0040", 500, 0, "01", "0072");
    adjustment("E002", "0040", 700, 0, "01", "", "133015");
    post(true);  // the check box changes only the own concept's pass: no "L" rule of 0040
    EXPECT_EQ(lines(), "");
    post();
    EXPECT_EQ(lines(),
              "E001 0040 250505 CR 500 0 100\n"  // the employee's cost centre
              "E001 0040 510545 DB 500 0 200\n"  // the adjustment's
              "E001 0072 250505 CR 500 0 \n"     // the second concept, pass 0
              "E001 0072 510595 DB 500 0 300\n"  // the rule's own
              "E002 0040 133015 CR 700 0 200\n"  // its own account on both lines
              "E002 0040 133015 DB 700 0 200");
    // The second concept's lines name it; the structure level takes the cost centre.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CONCEPTO = '0072'"), "2");
    EXPECT_EQ(rt::failure_count(), 0);
}

// A second run replaces the lines of its payroll and accounting period in one transaction;
// another accounting period keeps its own; the reference is cut to 8 characters.
TEST_F(AdjustmentPosting, ARerunReplacesItsOwnLinesOnly) {
    rule("0040", "510545", "D");
    rule("0040", "250505", "C");
    adjustment("E001", "0040", 1000);
    EXPECT_EQ(post().written, 2);
    EXPECT_EQ(post(false, "11").written, 2);
    const auto& again = post();
    EXPECT_EQ(again.deleted, 2);
    EXPECT_EQ(again.written, 2);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE MES = '12'"), "2");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE MES = '11'"), "2");
    // A line the database refuses: traced and counted, not counted as written.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "fila rechazada", "NEW.TIPO = 'CR'"));
    const auto& refused = post();
    EXPECT_EQ(refused.written, 1);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_TRUE(trace_has(" ERROR ADD MCN "));
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    // A deletion the database refuses undoes the run: the earlier lines stay whole.
    rt::reset_failure_count();
    ASSERT_TRUE(testkit::refuse_writes("MCN", "DELETE", "borrado rechazado"));
    const auto& undone = post();
    EXPECT_EQ(undone.status, "No Procesado");
    EXPECT_EQ(undone.written, 0);
    EXPECT_GE(undone.failures, 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE MES = '12' AND DOCTO_REF = "
                                   "'AJTE0101'"),
              "1");
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    // A payroll type and class of 6 characters together: "AJTE" and the first four.
    testkit::query(
        "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO) VALUES ('011', "
        "'012', '2026', '12', '1')");
    testkit::query("UPDATE EMP SET TIPO_NOM = '011', CLASE_NOM = '012' WHERE EMPLEADO = 'E001'");
    const auto& cut = post(false, "12", "011", "012");
    EXPECT_EQ(cut.docto_ref, "AJTE0110");
    EXPECT_EQ(cut.written, 2);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJTE0110'"), "2");
}

// The calendars: each missing one ends the run with its message traced and counted; the
// trace switch traces and never narrows the run.
TEST_F(AdjustmentPosting, CalendarsAndTheTraceSwitch) {
    rule("0040", "510545", "D");
    adjustment("E001", "0040", 1000);
    adjustment("E002", "0040", 2000);
    struct Case {
        const char* period;
        const char* month;
        const char* message;
    };
    const Case cases[] = {
        {"7", "12", "CALENDARIO de proceso NO UBICADO"},
        {"1", "13", "CALENDARIO contable NO UBICADO"},
    };
    for (const Case& c : cases) {
        rt::reset_failure_count();
        DEMLA::WICCONTAJE(
            DEMLA::adjustment_request("01", "01", "2026", "12", c.period, false, "2026", c.month));
        const auto& run = DEMLA::last_adjustment_posting();
        EXPECT_FALSE(run.ran) << c.message;
        EXPECT_EQ(run.failures, 1) << c.message;
        EXPECT_TRUE(trace_has(c.message)) << c.message;
    }
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
    rt::reset_failure_count();
    parameter("demla:WicContAJE", "1");
    parameter("demla:WicContAJEEMP", "E002");
    EXPECT_EQ(post().written, 2);
    EXPECT_TRUE(trace_has("PAR_SUST, CUENTA 510545 CONCEPTO 0040 CCOSTO  loc:UsaNom 0"));
    EXPECT_EQ(trace_count("CONCEPTO 0040 aje:cpto_pd"), 1);  // E002's alone
    EXPECT_TRUE(
        trace_has("loc:Debug Tosk:WicContMUA 1 loc:Debugemp "
                  "Tosk:WicContMUAEMP E002"));
    EXPECT_EQ(rt::failure_count(), 0);
}

// Outside the web host an earlier posting is deleted only when the user agrees.
TEST_F(AdjustmentPosting, TheQuestionOutsideTheWebHost) {
    rule("0040", "510545", "D");
    adjustment("E001", "0040", 1000);
    post();
    set_web_host(false);
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    ui_->question_answers = {false};
    DEMLA::post_adjustments(false);
    const auto& declined = DEMLA::last_adjustment_posting();
    EXPECT_EQ(declined.status, "No Procesado");
    EXPECT_EQ(declined.written, 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "1");
    ui_->question_answers = {true};
    DEMLA::post_adjustments(false);
    EXPECT_EQ(DEMLA::last_adjustment_posting().deleted, 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "1");
}

// A period with no adjustment: nothing to do, said and no failure, in or out of the web
// host; an earlier posting deleted with nothing in its place is a failure, told in red.
TEST_F(AdjustmentPosting, NothingToPostIsNoFailureAnEarlierPostingLeftEmptyIs) {
    rule("0040", "510545", "D");
    struct Case {
        bool earlier;  // a posting of the period made before, its adjustment then deleted
        bool web;
        long deleted, failures;
        const char* said;  // the summary's line that tells it
    };
    const Case cases[] = {
        {false, true, 0, 0, "Nada que hacer: el periodo no tiene ajustes que contabilizar"},
        {false, false, 0, 0, "Nada que hacer: el periodo no tiene ajustes que contabilizar"},
        {true, true, 1, 1, "no se escribió ninguna línea en su lugar"},
        {true, false, 1, 1, "no se escribió ninguna línea en su lugar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.earlier ? "anterior" : "nada") + (c.web ? " web" : " ventana"));
        testkit::query("DELETE FROM MCN");
        if (c.earlier) {
            adjustment("E001", "0040", 1000);
            ASSERT_EQ(post().written, 1);
            testkit::query("DELETE FROM AJE");
        }
        rt::reset_failure_count();
        ui_->events.clear();
        set_web_host(c.web);
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        ui_->question_answers = {true};
        if (c.web)
            post();
        else
            DEMLA::post_adjustments(false);
        set_web_host(true);
        const auto& run = DEMLA::last_adjustment_posting();
        EXPECT_EQ(run.status, "OK Procesado");
        EXPECT_EQ(run.deleted, c.deleted);
        EXPECT_EQ(run.written, 0);
        EXPECT_EQ(run.failures, c.failures);
        EXPECT_EQ(DEMLA::adjustment_posting_nothing(run).empty(), c.earlier);
        std::string summary;
        for (const std::string& l :
             DEMLA::adjustment_posting_summary(run, "01", "01", "2026", "12", "1", "2026", "12"))
            summary += l + "\n";
        EXPECT_NE(summary.find(c.said), std::string::npos) << summary;
        EXPECT_NE(summary.find("periodo 01/01 de diciembre de 2026, 1.ª quincena, en el periodo "
                               "contable 2026/12"),
                  std::string::npos)
            << summary;
        // Told in red only when it failed, and never under the web host.
        long red = 0;
        for (const rt::UiEvent& e : ui_->events)
            if (e.kind == rt::UiEvent::Notice && e.icon == rt::Icon::Hand) ++red;
        EXPECT_EQ(red, c.earlier && !c.web ? 1 : 0);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
    }
}

}  // namespace
