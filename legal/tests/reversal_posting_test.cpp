// The reversal and redistribution posting on the demo company with posted lines, rules and
// templates of its own: the split over the shares, the lines left whole when their shares do
// not add up to them, each period's month's templates, the earlier run replaced in one
// transaction, the question, a refused line, and the web checks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpr.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/mcn.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/posting/kernel.h"
#include "legal/reversal/contrev.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace {

// Posts payroll lines, reverses them and spreads them over cost centres, then compares the
// resulting MCN lines as text. A test writes account rules with rule(), an employee's shares with
// templ() and the lines to spread with posted(), puts periods in GLO.QCN with queue(), and calls
// run(). The outcome is read from last_reversal_posting() and, through lines(), from the final
// voucher. Tables, queue and last outcome are shared by the whole process, so the order of these
// steps counts and a queued period stays for later runs in the same test.
struct ShareRow {
    const char* code;
    double percent;
};

class ReversalPosting : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        // The company starts without distribution templates, so the shares in play are those a
        // test writes with templ().
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
    }
    // The defaults fit what posted() writes: concept 0001 and voucher INI. The side is D for
    // debits or C for credits; with another letter, such as X, the rule takes both.
    void rule(const char* account, const char* side, const char* centre = "Movimiento",
              const char* concept_code = "0001") {
        rt::OpenedHere ccu(CCU);
        CCU.clear();
        CCU.CONCEPTO = concept_code;
        CCU.CUENTA = account;
        CCU.TIPO = side;
        CCU.IND_TERCERO = "E";
        CCU.COMPROBANTE = "INI";
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = "N";
        CCU.IND_CCO = centre;
        CCU.ESTRUCTURA = "CCOSTO";
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    void templ(const char* employee, const std::vector<ShareRow>& shares, const char* year = "",
               const char* month = "") {
        rt::OpenedHere dnom(DNOM), dnox(DNOX);
        // The id joins a template to its shares. It is employee, year and month run together,
        // E001202611 for November, or plain E001 when no period is given.
        const std::string id = std::string(employee) + year + month;
        DNOM.clear();
        DNOM.CNSDNOM = id;
        DNOM.TIPO = "MultipleEstEmp";
        DNOM.CODIGO = employee;
        DNOM.ANO = year;
        DNOM.MES = month;
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const ShareRow& s : shares) {
            DNOX.clear();
            DNOX.CNSDNOM = id;
            DNOX.CODIGODIST = s.code;
            DNOX.PORCENTAJE = s.percent;
            DNOX.CCOSTO = s.code;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
    void posted(const char* employee, const char* account, const char* side, double value,
                const char* month = "12", const char* period = "1", const char* voucher = "INI") {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = demo::kDemoCompany;
        MCN.COMPROBANTE = voucher;
        MCN.COD_CONTABLE = account;
        MCN.TIPO = side;
        MCN.VALOR = value;
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.ANO_N = "2026";
        // The payroll period varies with the arguments while the accounting month stays 2026-12,
        // the one run() asks for. That allows lines of several payroll periods to be posted in the
        // same month.
        MCN.MES_N = month;
        MCN.PERIODO_N = period;
        MCN.ANO = "2026";
        MCN.MES = "12";
        // This reference marks a line as posted by the test. lines() leaves out the rows that
        // carry it, so it must not be changed in one place alone.
        MCN.DOCTO_REF = "0101";
        MCN.DOCUMENTO = "0101";
        MCN.EMPLEADO = employee;
        MCN.CONCEPTO = "0001";
        MCN.CCOSTO = "100";
        MCN.TIPO_PPR = "N";
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void queue(const std::vector<std::pair<const char*, const char*>>& periods) {
        GLO.QCN.free();
        rt::OpenedHere cpr(CPR);
        for (const auto& [month, period] : periods) {
            CPR.clear();
            CPR.TIPO_NOM = "01";
            CPR.CLASE_NOM = "01";
            CPR.ANO = "2026";
            CPR.MES = month;
            CPR.PERIODO = period;
            // The period has to exist in the company's calendar. add_period_from_calendar() takes
            // no arguments and works from the CPR record read here, so the read must come first.
            ASSERT_TRUE(CPR.get(CPR.CPRLLAVE)) << month << period;
            posting::add_period_from_calendar();
        }
    }
    const DEMLA::ReversalPosting& run(const char* final_voucher = "FIN",
                                      const char* voucher = "INI") {
        // The reference returned stands for the latest run, so a test reads what it needs before
        // it runs the posting again.
        DEMLA::WICCONTREV_DIS_MLQ(DEMLA::reversal_request("2026", "12", voucher, final_voucher));
        return DEMLA::last_reversal_posting();
    }
    // The lines of a voucher in the order written: mark, account, side, value, cost centre,
    // rate.
    std::string lines(const char* voucher = "FIN") {
        rt::OpenedHere mcn(MCN);
        std::string out;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(MCN.send_sql(std::string("SELECT * FROM MCN WHERE COMPROBANTE = '") + voucher +
                                 "' AND DOCTO_REF <> '0101' ORDER BY CNSMCN"));
        while (MCN.next()) {
            // The first three letters of DOCUMENTO are the mark, so Rev_0101 is shown as Rev. The
            // rate is 0 on a reversal and the share's percentage on a distributed line.
            out += (out.empty() ? "" : "\n") + MCN.DOCUMENTO.clip().substr(0, 3) + " " +
                   MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " + rt::num_text(MCN.VALOR) +
                   " " + MCN.CCOSTO.clip() + " " + rt::num_text(MCN.TASA);
        }
        rt::clear_error();
        return out;
    }
};

// The split of one posted line over its employee's shares; a line whose shares do not add up
// to it is left whole, with one trace line, and counted.
TEST_F(ReversalPosting, ThePostedLineGoesToTheSharesOrIsLeftWhole) {
    struct Case {
        const char* name;
        std::vector<ShareRow> shares;
        const char* side;
        double value;
        std::vector<std::pair<const char*, const char*>> rules;  // account, side
        const char* expected;
        const char* why;  // the reason traced; empty: written
    };
    // Each share but the last is its percentage rounded to a whole amount, and the last takes what
    // remains. Thirds of 100 give 33, 33 and 34; 1000.5 at 60 and 40 gives 600 and 400.5. The last
    // percentage does not set the amount: 30 and 20 of 1000 give 300 and 700, and 120 and 10 give
    // 1200 and -200. A share of 0 before the last writes no line, but as the last one it leaves
    // the posted line whole.
    const Case cases[] = {
        {"a debit at 60 and 40",
         {{"100", 60}, {"200", 40}},
         "DB",
         1000,
         {{"510506", "D"}},
         "Rev 510506 CR 1000 100 0\nDis 510506 DB 600 100 60\nDis 510506 DB 400 200 40",
         ""},
        {"a credit",
         {{"100", 60}, {"200", 40}},
         "CR",
         1000,
         {{"510506", "C"}},
         "Rev 510506 DB 1000 100 0\nDis 510506 CR 600 100 60\nDis 510506 CR 400 200 40",
         ""},
        {"thirds",
         {{"100", 33.33}, {"200", 33.33}, {"300", 33.34}},
         "DB",
         100,
         {{"510506", "D"}},
         "Rev 510506 CR 100 100 0\nDis 510506 DB 33 100 33.33\nDis 510506 DB 33 200 33.33\n"
         "Dis 510506 DB 34 300 33.34",
         ""},
        {"a share of 0 before the last",
         {{"100", 50}, {"200", 0}, {"300", 50}},
         "DB",
         1000,
         {{"510506", "X"}},  // a rule of neither side takes both
         "Rev 510506 CR 1000 100 0\nDis 510506 DB 500 100 50\nDis 510506 DB 500 300 50",
         ""},
        {"above 100",
         {{"100", 120}, {"200", 10}},
         "DB",
         1000,
         {{"510506", "D"}},
         "Rev 510506 CR 1000 100 0\nDis 510506 DB 1200 100 120\nDis 510506 DB -200 200 10",
         ""},
        {"below 100",
         {{"100", 30}, {"200", 20}},
         "DB",
         1000,
         {{"510506", "D"}},
         "Rev 510506 CR 1000 100 0\nDis 510506 DB 300 100 30\nDis 510506 DB 700 200 20",
         ""},
        {"cents: the remainder keeps them",
         {{"100", 60}, {"200", 40}},
         "DB",
         1000.5,
         {{"510506", "D"}},
         "Rev 510506 CR 1000.5 100 0\nDis 510506 DB 600 100 60\nDis 510506 DB 400.5 200 40",
         ""},
        {"two rules of one side",
         {{"100", 60}, {"200", 40}},
         "DB",
         1000,
         {{"510506", "D"}, {"510595", "D"}},
         "",
         "2 reglas de su concepto y naturaleza"},
        {"no rule of its side",
         {{"100", 60}, {"200", 40}},
         "CR",
         1000,
         {{"510506", "D"}},
         "",
         "ninguna regla de su concepto y naturaleza"},
        {"a last share of 0",
         {{"100", 60}, {"200", 0}},
         "DB",
         1000,
         {{"510506", "D"}},
         "",
         "su ultima participacion es de 0 %"},
        {"a template without shares",
         {},
         "DB",
         1000,
         {{"510506", "D"}},
         "",
         "el empleado no tiene participaciones en su plantilla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
        // Rules pile up from case to case unless removed, and a second rule for the same side
        // would by itself leave the line whole. Only those of voucher INI go.
        testkit::query("DELETE FROM CCU WHERE COMPROBANTE = 'INI'");
        for (const auto& [account, side] : c.rules) rule(account, side);
        templ("E001", c.shares);
        templ("E002", {{"900", 100}});  // a share in the period: the run reads its lines
        posted("E001", "510506", c.side, c.value);
        queue({{"12", "1"}});
        rt::reset_failure_count();
        const auto& r = run();
        ASSERT_EQ(r.periods.size(), 1u);
        // The period ends well even when its line was left whole; the skipped line shows in the
        // failure count and in unposted.
        EXPECT_EQ(r.periods[0].status, "OK Procesado");
        EXPECT_EQ(lines(), c.expected);
        // An empty reason stands for a case whose lines are written.
        if (*c.why) {
            EXPECT_EQ(rt::failure_count(), 1);
            ASSERT_EQ(r.unposted.size(), 1u);
            EXPECT_NE(r.unposted[0].find(c.why), std::string::npos) << r.unposted[0];
            EXPECT_NE(r.unposted[0].find("del empleado E001"), std::string::npos);
        } else {
            EXPECT_EQ(rt::failure_count(), 0);
            EXPECT_EQ(r.reversed[0], 1);
        }
    }
    // The marks of the last written case's lines: the reversal's in both fields, the
    // shares' in DOCUMENTO.
    testkit::query("DELETE FROM MCN");
    posted("E001", "510506", "DB", 1000);
    testkit::query("DELETE FROM CCU WHERE COMPROBANTE = 'INI'");
    rule("510506", "D");
    testkit::query("DELETE FROM DNOX");
    // The template E001 written by the last case is still in DNOM, so a single share under its id
    // is enough. At 100 percent it takes the whole amount.
    testkit::query(
        "INSERT INTO DNOX (CNSDNOM, CODIGODIST, PORCENTAJE, CCOSTO) VALUES ('E001', "
        "'100', 100, '100')");
    // No new queue is needed, since the period queued by the last case is still in GLO.QCN.
    run();
    EXPECT_EQ(testkit::query_joined("SELECT DOCUMENTO, DOCTO_REF, TIPO FROM MCN WHERE "
                                    "COMPROBANTE = 'FIN' ORDER BY CNSMCN",
                                    "{} {} {}", ", "),
              "Rev_0101 Rev_0101 CR, Dis_0101 Rev_0101 DB");
}

// Each period takes the templates of its own month; a rerun leaves one set, and an earlier
// run into another final voucher stays.
TEST_F(ReversalPosting, EachPeriodItsMonthsTemplatesAndARerunLeavesOneSet) {
    rule("510506", "D");
    // November sends everything to centre 300 and December splits between 100 and 200, so a line
    // spread with the wrong month's template shows at once in its centre.
    templ("E001", {{"300", 100}}, "2026", "11");
    templ("E001", {{"100", 50}, {"200", 50}}, "2026", "12");
    posted("E001", "510506", "DB", 1000, "11", "2");
    posted("E001", "510506", "DB", 2000, "12", "1");
    queue({{"11", "2"}, {"12", "1"}});
    const auto& first = run();
    ASSERT_EQ(first.periods.size(), 2u);
    EXPECT_EQ(lines(),
              "Rev 510506 CR 1000 100 0\nDis 510506 DB 1000 300 100\n"
              "Rev 510506 CR 2000 100 0\nDis 510506 DB 1000 100 50\nDis 510506 DB 1000 200 50");
    run("OTRO");
    const auto& again = run();
    // The third run removes what the first wrote in FIN: a reversal and one share for November, a
    // reversal and two shares for December. The run into OTRO in between has not touched them.
    EXPECT_EQ(again.periods[0].deleted, 2);
    EXPECT_EQ(again.periods[1].deleted, 3);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'FIN'"), "5");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'OTRO'"), "5");
    EXPECT_EQ(rt::failure_count(), 0);

    // The initial voucher as the final one: the earlier run is deleted before the posted
    // lines are read, so the second run reads only the posting's.
    testkit::query("DELETE FROM MCN WHERE COMPROBANTE <> 'INI'");
    run("INI");
    run("INI");
    // Seven lines are the two posted ones and the five of a single run. Had the second run read
    // the first one's lines as posted, there would be more.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'INI'"), "7");
    EXPECT_EQ(rt::failure_count(), 0);
}

// Outside the web host a declined deletion leaves the period whole and "No Procesado"; a
// refused share undoes its line's reversal and shares, and the others are written.
TEST_F(ReversalPosting, ADeclinedDeletionAndARefusedShare) {
    rule("510506", "D");
    templ("E001", {{"100", 50}, {"200", 50}});
    templ("E002", {{"100", 50}, {"300", 50}});
    posted("E001", "510506", "DB", 1000);
    posted("E002", "510506", "DB", 3000);
    queue({{"12", "1"}});
    // Refuses the second share of E002, when the reversal and the first share of that line have
    // already been written. The refusal must therefore undo written rows and not just skip one.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "fila rechazada", "NEW.CCOSTO = '300'"));
    const auto& refused = run();
    // The counts leave out what was undone: one reversal and two shares, all of E001.
    EXPECT_EQ(refused.reversed[0], 1);
    EXPECT_EQ(refused.shares[0], 2);
    EXPECT_EQ(lines(),
              "Rev 510506 CR 1000 100 0\nDis 510506 DB 500 100 50\nDis 510506 DB 500 200 50");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has("ERROR() "));
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    set_web_host(false);
    // Off the web host the posting asks before it deletes the earlier run, and this is the answer
    // it gets.
    ui_->question_answers = {false};
    DEMLA::post_reversal_request(DEMLA::reversal_request("2026", "12", "INI", "FIN"), {}, false);
    const auto& declined = DEMLA::last_reversal_posting();
    ASSERT_EQ(declined.periods.size(), 1u);
    EXPECT_EQ(declined.periods[0].status, "No Procesado");
    // The three lines are those the earlier run wrote for E001, neither deleted nor written twice.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'FIN'"), "3");
}

// The web checks, each with its trace line and nothing run after it.
TEST_F(ReversalPosting, TheWebChecks) {
    struct Case {
        bool periods;
        const char *year, *month, *voucher, *final_voucher, *says;
    };
    // Each case lacks exactly one input and has all the others, so the message shows which check
    // refused it.
    const Case cases[] = {
        {false, "2026", "12", "INI", "FIN", " Tabla de Nominas a Contabilizar no existe"},
        {true, "", "12", "INI", "FIN", " Año de contabilizacion no existe"},
        {true, "2026", "", "INI", "FIN", " Mes de contabilizacion no existe"},
        {true, "2026", "12", "", "FIN", " Se requiere el comprobante inicial "},
        {true, "2026", "12", "INI", "", " Se requiere el comprobante final "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        if (c.periods) {
            queue({{"12", "1"}});
        } else {
            // An earlier test or case can leave periods in the queue, so the missing one is made
            // by emptying it.
            GLO.QCN.free();
        }
        DEMLA::WICCONTREV_DIS_MLQ(
            DEMLA::reversal_request(c.year, c.month, c.voucher, c.final_voucher));
        const auto& r = DEMLA::last_reversal_posting();
        EXPECT_FALSE(r.ran);
        // The refusal keeps the message exactly, with its outer spaces, while the trace is
        // searched for the trimmed text.
        EXPECT_EQ(r.refusal, c.says);
        EXPECT_TRUE(trace_has(rt::trim(c.says)));
    }
    EXPECT_TRUE(trace_has("Demla:DebugMLQMCN 0 Demla:DebugRev_DisMLQXemp"));
}

}  // namespace
