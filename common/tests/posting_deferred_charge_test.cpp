// The posting of a deferred charge's instalment: one voucher of its items under the year,
// month and instalment, the charge's accumulated amortisation advanced once however often
// the instalment is posted, and all of it undone on any failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/posting.h"
#include "data/schema.h"
#include "data/tables/cpd.h"
#include "data/tables/cutp.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/dfrp.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/queue.h"
#include "runtime/sql.h"

namespace {

// One item of an instalment. The cost centre defaults to 100, which suits the expense account;
// credits to 170520 usually pass an empty one, since that account has no indices.
struct Item {
    const char* account;
    const char* side;
    double value;
    const char* cost_centre = "100";
};

// Expectations are compared as joined text read from the tables. The lines the posting hands back
// to its caller arrive separately, in the queue member at the end of the class.
class DeferredChargeTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        company_index("Ccosto");
        // The expense account is kept by cost centre and the prepaid account has no index at all.
        // The merging test rests on this difference.
        account("513030", {"513030", "5130"}, {"Ccosto"});
        account("170520", {"170520", "1705"});
        // Adds a description to the account created above. It is the text expected as the detail
        // of the 513030 lines; 170520 is given none, hence the double blank in its expected lines.
        ASSERT_TRUE(demo::upsert(CUE, CUE.CUELLAVE, [] {
            CUE.COMPANIA = "PRINCIPAL";
            CUE.CUENTA = "513030";
            CUE.DESCRIPCION = "Seguros";
        }));
        voucher_type("DF", 0);
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "D";
            VCF.CBTE_DFR = "DF";
        }));
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T66";
            PRO.NIT = "900000066";
        }));
        // The charge starts at 5000 and not at zero, so a posting that overwrote the accumulated
        // amount instead of adding to it would show 100.0 where 5100.0 is expected.
        ASSERT_TRUE(demo::upsert(DFR, DFR.DFRLLAVE, [] {
            DFR.CNSDFR = "D1";
            DFR.COMPANIA = "PRINCIPAL";
            DFR.CONVENIO = "CV1";
            DFR.CPTCONVENIO = "SEGUROS";
            DFR.ACUM_DIFER = 5000;  // earlier instalments
        }));
        instalment();
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
    }
    // The amount given here is what the charge advances by, while the voucher is built from the
    // items. The two are independent: the first merging case posts a voucher of 60 for an
    // instalment of 100.
    static void instalment(double value = 100, const std::string& key = "D1-01") {
        ASSERT_TRUE(demo::upsert(DFRP, DFRP.DFRPLLAVE, [&] {
            DFRP.CNSDFR = "D1";
            DFRP.CNSDFRP = key;
            DFRP.COMPANIA = "PRINCIPAL";
            DFRP.IDTERCERO = "T66";
            DFRP.N_DOCUMENTO = "FV-1";
            DFRP.F_CONTAB = rt::make_date(12, 31, 2026);
            DFRP.VR_CUOTA = value;
            DFRP.ANO = "2026";
            DFRP.MES = "12";
            DFRP.MNJ_CONVENIO = "S";
        }));
    }
    // Replaces the items of one instalment; an empty list leaves it with none. The new rows carry
    // no voucher marks, so a test that compares marks after calling this has to write them back.
    static void items(const std::vector<Item>& given, const std::string& key = "D1-01") {
        ASSERT_TRUE(testkit::query("DELETE FROM DFRI WHERE CNSDFRP = '" + key + "'").empty());
        std::int16_t n = 0;
        for (const Item& i : given) {
            ASSERT_TRUE(demo::upsert(DFRI, DFRI.DFRILLAVE, [&] {
                DFRI.CNSDFR = "D1";
                DFRI.CNSDFRP = key;
                DFRI.N_CUOTA = ++n;
                DFRI.CPTODFR = i.account;
                DFRI.DB_CR = i.side;
                DFRI.VR_TOTAL = i.value;
                DFRI.CCOSTO = i.cost_centre;
            }));
        }
    }
    // Starts from a cleared record holding just the key, so the posting must load the instalment
    // itself. The group goes in with the mode, the flag for running inside a caller's unit and the
    // flag for the accounting policy, and comes out with the error flag, the voucher type and the
    // number.
    DtoDeferredGroup post(const std::string& mode = "N", std::uint8_t global = 0,
                          std::uint8_t policy = 0, const std::string& key = "D1-01") {
        DFRP.clear();
        DFRP.CNSDFRP = key;
        DtoDeferredGroup g;
        g.TIPO = mode;
        g.IND_GLOBAL = global;
        g.POL_CONTABLE = policy;
        CONT_DFRP(g, handed);
        return g;
    }
    // The voucher's key is year, month and instalment run together, 2026 + 12 + D1-01. The marks
    // on the charge, the instalment and the items hold D1-01 alone, so the two keys cannot be
    // swapped in a query.
    static std::string voucher(const std::string& key = "202612D1-01") {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE, REFERENCIA1, CONVENIO, IND_CONVENIO, OBSERVACION FROM MCP WHERE MCPCNS = '" +
                key + "'",
            "{} {} {}{} {}/{} {} {} {} {}/{} {}");
    }
    // Sorted by account, which puts the credit to 170520 ahead of the debit to 513030. The
    // brackets hold third party and cost centre, so an empty value stays visible as [|].
    static std::string lines(const std::string& key = "202612D1-01") {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, COMPROBANTE, DOCUMENTO, IDTERCERO, CCOSTO, DETALLE, "
            "CNSTABLA FROM MCH WHERE MCPCNS = '" +
                key + "' ORDER BY CUENTA, TIPO",
            "{} {} {} {}{} [{}|{}] {} {}", "; ");
    }
    // Before any posting the three marks are empty and the text is three blanks followed by
    // 5000.0.
    static std::string charge() {
        return testkit::query_joined(
            "SELECT EST_CONTAB, MCPCNS, COMPROBANTE, ACUM_DIFER FROM DFR WHERE CNSDFR = 'D1'",
            "{} {} {} {}");
    }
    // The instalment's marks and accumulated amount stand before the bar, and after it one group
    // for each item, in item order.
    static std::string marks(const std::string& key = "D1-01") {
        return testkit::query_joined(
                   "SELECT EST_CONTAB, MCPCNS, COMPROBANTE, DOCUMENTO, ACUM_DIFER FROM DFRP "
                   "WHERE CNSDFRP = '" +
                       key + "'",
                   "{} {} {}{} {}") +
               " | " +
               testkit::query_joined(
                   "SELECT MCPCNS, COMPROBANTE, DOCUMENTO FROM DFRI WHERE "
                   "CNSDFRP = '" +
                       key + "' ORDER BY N_CUOTA",
                   "{} {}{}", ",");
    }
    static std::string moved(const std::string& account) {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    // One text over voucher headers, lines, marks, balances and consecutives. Taken before and
    // after a failed posting, it turns "nothing changed" into a single comparison, and a failure
    // prints which part moved.
    static std::string everything() {
        return testkit::query_joined("SELECT MCPCNS, COMPROBANTE, DOCUMENTO FROM MCP", "{}:{}{}",
                                     ",") +
               " | " + lines() + " | " + charge() + " | " + marks() + " | " +
               testkit::query_joined("SELECT CUENTA, DEBITOS, CREDITOS FROM SAC ORDER BY CUENTA",
                                     "{}:{}/{}", ",") +
               " | " + testkit::query_joined("SELECT CONSECUTIVO FROM CBTN", "{}", ",");
    }
    // Counts the messages whose text matches exactly, so a longer message that merely contains the
    // text does not count.
    long boxes(const std::string& text) const {
        long n = 0;
        for (const auto& e : ui_->events) n += e.text == text ? 1 : 0;
        return n;
    }
    // The queue outlives a single call to post(). After a refusal it must be empty even when an
    // earlier posting had left two lines in it.
    rt::Queue<MchRecord> handed;
};

TEST_F(DeferredChargeTest, AnInstalmentBecomesOneVoucherAndAdvancesItsCharge) {
    const DtoDeferredGroup g = post();
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "DF 000001");
    // The figures after the totals are the number of items and the batch name; FV-1 is the
    // instalment's document, CV1 comes from the charge and S from the instalment.
    EXPECT_EQ(voucher(), "DF 000001 202612 100.0/100.0 2 DIFERIDOS FV-1 CV1/S D1-01");
    EXPECT_EQ(lines(),
              "170520 CR 100.0 DF000001 [|]  D1-01; "
              "513030 DB 100.0 DF000001 [|100] Seguros D1-01");
    // 5000 of earlier instalments plus this one of 100 gives 5100.
    EXPECT_EQ(charge(), "C D1-01 DF 5100.0");
    EXPECT_EQ(marks(), "C D1-01 DF000001 100.0 | D1-01 DF000001,D1-01 DF000001");
    // The balance is read on 5130, the parent given to account(), which shows that a line on
    // 513030 also moves the level above it.
    EXPECT_EQ(moved("5130"), "100.0/0.0");
    EXPECT_EQ(moved("1705"), "0.0/100.0");
    // DISTINCT over the joined columns must give one value, so both lines carry the same origin. A
    // NULL in any of the three would make the whole text NULL.
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT PROGRAMA || TABLA || N_PRESTAMO FROM MCH"),
              "Qiso:RptPreDFRcDFRP202612");
    // The count is an ASSERT because the entries are indexed just below. Here the debit comes
    // first, unlike in lines(), which sorts by account.
    ASSERT_EQ(handed.records(), 2);
    EXPECT_EQ(handed.entries()[0].TIPO.clip(), "DB");  // debits first
    EXPECT_EQ(handed.entries()[0].DOCUMENTO.clip(), "000001");
}

// Under the accounting policy each item's line is on the account its concept's policy gives
// (the company's CUTP row of type DFRI): the insurance concept "SEGVIDA", no account of the
// plan, posts to the expense 513030 and the prepaid insurance to 170520.
TEST_F(DeferredChargeTest, ThePolicyGivesEachItemItsAccount) {
    // The account code of the first item is replaced by a concept that is not in the plan, so the
    // expected 513030 can be reached through the policy tables alone.
    items({{"SEGVIDA", "DB", 100}, {"170520", "CR", 100, ""}});
    // Two steps lead to an account: CPD gives the policy of a concept, and CUTP gives the account
    // of that policy for the type DFRI. SEGVIDA goes to GASTO and on to 513030.
    for (const auto& [concept_code, policy, account] :
         {std::tuple<const char*, const char*, const char*>{"SEGVIDA", "GASTO", "513030"},
          {"170520", "PREPAGO", "170520"}}) {
        ASSERT_TRUE(demo::upsert(CPD, CPD.CPDLLAVE, [&] {
            CPD.COMPANIA = "PRINCIPAL";
            CPD.CPTODFR = concept_code;
            CPD.POLITICA = policy;
        }));
        ASSERT_TRUE(demo::upsert(CUTP, CUTP.CUTPLLAVE, [&] {
            CUTP.COMPANIA = "PRINCIPAL";
            CUTP.POLCONTABLE = policy;
            CUTP.TPASIENTO = "DFRI";
            CUTP.CUENTA = account;
        }));
    }
    const DtoDeferredGroup g = post("N", 0, 1);
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    // The result equals that of the first test, detail and cost centre included, although the item
    // named no account.
    EXPECT_EQ(lines(),
              "170520 CR 100.0 DF000001 [|]  D1-01; "
              "513030 DB 100.0 DF000001 [|100] Seguros D1-01");
    EXPECT_EQ(moved("5130"), "100.0/0.0");
}

// The instalment rounded to the peso is what the charge gains, once: a second posting takes
// back what the first added before it adds again.
TEST_F(DeferredChargeTest, TheChargeCountsEachInstalmentOnce) {
    // 1234.6 rounds to 1235, so the charge goes from 5000 to 6235, while the voucher and the
    // balances keep the unrounded 1234.6.
    instalment(1234.6);
    items({{"513030", "DB", 1234.6}, {"170520", "CR", 1234.6, ""}});
    // The first run posts and the other two post again. If the earlier amount were not taken back,
    // the second run would show 7470.0.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
        EXPECT_EQ(charge(), "C D1-01 DF 6235.0");
        // The instalment's own row keeps the rounded amount it contributed, apart from the
        // charge's total.
        EXPECT_EQ(testkit::query_value("SELECT ACUM_DIFER FROM DFRP"), "1235.0");
        // Posted again under its voucher: no number drawn.
        EXPECT_EQ(voucher(), "DF 000001 202612 1234.6/1234.6 2 DIFERIDOS FV-1 CV1/S D1-01");
        EXPECT_EQ(last_number("DF"), "1");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
        EXPECT_EQ(moved("5130"), "1234.6/0.0");
        EXPECT_EQ(moved("1705"), "0.0/1234.6");
    }
    // Another instalment of the charge adds its own.
    instalment(100, "D1-02");
    items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}}, "D1-02");
    ASSERT_EQ(post("N", 0, 0, "D1-02").ERROR, 0) << testing::PrintToString(trace());
    // 6235 + 100 = 6335, and the charge's mark now names D1-02, the instalment posted last. The
    // amount of D1-01 stays in the total.
    EXPECT_EQ(charge(), "C D1-02 DF 6335.0");
}

// In the first case 100 debit less 40 credit leaves one debit line of 60 on 513030. The voucher
// still reports three, so that figure counts the items and not the merged lines.
TEST_F(DeferredChargeTest, ItemsMergeByConceptAndStructure) {
    struct Case {
        const char* name;
        std::vector<Item> given;
        const char* voucher;
        const char* lines;
    } cases[] = {
        {"a debit and a smaller credit of one concept net on the debit side",
         {{"513030", "DB", 100}, {"513030", "CR", 40}, {"170520", "CR", 60, ""}},
         "DF 000001 202612 60.0/60.0 3 DIFERIDOS FV-1 CV1/S D1-01",
         "170520 CR 60.0 DF000001 [|]  D1-01; "
         "513030 DB 60.0 DF000001 [|100] Seguros D1-01"},
        {"two cost centres stand apart",
         {{"513030", "DB", 70}, {"513030", "DB", 30, "200"}, {"170520", "CR", 100, ""}},
         "DF 000001 202612 100.0/100.0 3 DIFERIDOS FV-1 CV1/S D1-01",
         "170520 CR 100.0 DF000001 [|]  D1-01; "
         "513030 DB 70.0 DF000001 [|100] Seguros D1-01; "
         "513030 DB 30.0 DF000001 [|200] Seguros D1-01"},
        {"an account without indices merges whatever its items carry",
         {{"513030", "DB", 100}, {"170520", "CR", 60, "100"}, {"170520", "CR", 40, "200"}},
         "DF 000001 202612 100.0/100.0 3 DIFERIDOS FV-1 CV1/S D1-01",
         "170520 CR 100.0 DF000001 [|]  D1-01; "
         "513030 DB 100.0 DF000001 [|100] Seguros D1-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so vouchers, consecutives and marks are wiped before each.
        // Balances and the charge's total are left to grow, and for that reason they are not
        // compared here.
        ASSERT_TRUE(testkit::query("DELETE FROM MCH").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MCP").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM CBTN").empty());
        // The number is reset in CBT as well as in CBTN, so that every case can expect 000001.
        ASSERT_TRUE(testkit::query("UPDATE CBT SET NUMERO = 0").empty());
        // Without its state and document the instalment counts as not yet posted; otherwise the
        // case would test a second posting over a voucher that was just deleted.
        ASSERT_TRUE(testkit::query("UPDATE DFRP SET EST_CONTAB = '', DOCUMENTO = ''").empty());
        items(c.given);
        EXPECT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
        EXPECT_EQ(voucher(), c.voucher);
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(DeferredChargeTest, ARefusedPostingWritesNothingAndKeepsTheEarlierOne) {
    // The instalment is posted first, so each refusal below is that of a second posting, the
    // harder case: the earlier voucher must also survive.
    ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    const std::string before = everything();
    // The last three members have defaults, so most cases stop after their texts. A case that
    // needs another key or policy must also spell out the members before it, since the values are
    // given by position.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> texts;
        std::string mode = "N";
        std::uint8_t policy = 0;
        std::string key = "D1-01";
    } cases[] = {
        {"an instalment that does not exist",
         [] {},
         {"ERROR DIFERIDO NO ENCONTRADA PARA CONSECUTIVO NADA"},
         "N",
         0,
         "NADA"},
        {"unbalanced items",
         [] {
             // One cent short, which must be enough to refuse the voucher.
             items({{"513030", "DB", 1000}, {"170520", "CR", 999.99, ""}});
         },
         {"DOCUMENTO DESCUADRADO PARA DIFERIDO FV-1", "VALOR DEBITO  1,000.00",
          "VALOR CREDITO 999.99"}},
        {"no items",
         [] { items({}); },
         {"DOCUMENTO EN CERO PARA DIFERIDO FV-1", "VALOR DEBITO  0.00", "VALOR CREDITO 0.00"}},
        {"no deferred-charge parameters",
         [] { ASSERT_TRUE(testkit::query("DELETE FROM VCF").empty()); },
         {"PARAMETROS DE DIFERIDOS NO ENCONTRADOS"}},
        {"a policy that gives no account: one line per item",
         [] {
             // This gives 513030 the policy POL1 but writes no CUTP row for it, and 170520 gets no
             // policy at all. Hence two messages, the second with a blank where the policy would
             // stand.
             ASSERT_TRUE(demo::upsert(CPD, CPD.CPDLLAVE, [] {
                 CPD.COMPANIA = "PRINCIPAL";
                 CPD.CPTODFR = "513030";
                 CPD.POLITICA = "POL1";
             }));
         },
         {"CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE CONTABILIZACION POL1 DE "
          "IMPUTACION 513030, DE LA FACTURA FV-1, DEL TERCERO T66",
          "CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE CONTABILIZACION  DE "
          "IMPUTACION 170520, DE LA FACTURA FV-1, DEL TERCERO T66"},
         "N",
         1},
        {"the charge refuses its mark",
         [] { ASSERT_TRUE(testkit::refuse_writes("DFR", "UPDATE", "cerrado")); },
         {"ERROR AL ACTUALIZAR DIFERIDO FV-1 SQL"}},
        {"a line refused",
         [] { ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "lleno")); },
         {"ERROR AL CREAR MOVIMIENTO CONTABLE, PARA FACTURA FV-1 DEL TERCERO T66 (MCH)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace keeps the lines of earlier cases, so the count starts at its present length.
        // Without this, "exactly once" could be upset by a text from a previous posting.
        const std::size_t from = trace().size();
        ASSERT_TRUE(testkit::allow_writes("DFR"));
        ASSERT_TRUE(testkit::allow_writes("MCH"));
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        c.arrange();
        // The case's arrangement must be in place before this call, and the refused writes are
        // lifted again after it so that the restoring steps below can work.
        const DtoDeferredGroup g = post(c.mode, 0, c.policy, c.key);
        EXPECT_EQ(g.ERROR, 1);
        for (const std::string& text : c.texts) {
            EXPECT_EQ(trace_count(text, from), 1) << text << "\n"
                                                  << testing::PrintToString(trace());
        }
        // A refused posting hands no lines to its caller, although the successful one at the top
        // had left two in this same queue.
        EXPECT_EQ(handed.records(), 0);
        ASSERT_TRUE(testkit::allow_writes("DFR"));
        ASSERT_TRUE(testkit::allow_writes("MCH"));
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        // Writing the items anew dropped their marks, so those of the first voucher are put back
        // by hand; the snapshot includes them and would differ otherwise.
        ASSERT_TRUE(
            testkit::query("UPDATE DFRI SET MCPCNS = 'D1-01', COMPROBANTE = 'DF', DOCUMENTO = "
                           "'000001'")
                .empty());
        EXPECT_EQ(everything(), before);
        // The policy row and the parameters are put back for the next case, which expects to fail
        // for its own reason and not for one left behind.
        ASSERT_TRUE(testkit::query("DELETE FROM CPD").empty());
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "D";
            VCF.CBTE_DFR = "DF";
        }));
    }
}

// Inside a caller's unit the posting neither commits nor takes the earlier voucher back: the
// caller's run does both, and undoes it on the error flag.
TEST_F(DeferredChargeTest, InsideTheCallersUnitThePostingLeavesTheUnitToTheCaller) {
    // Mode "M" takes the type of an earlier posting.
    ASSERT_TRUE(testkit::query("UPDATE DFRP SET COMPROBANTE = 'DF'").empty());
    {
        // The transaction belongs to the test, which plays the part of the caller. The posting is
        // told so by the global flag, passed as 1.
        rt::Transaction caller;
        ASSERT_TRUE(caller.active());
        const DtoDeferredGroup g = post("M", 1);
        EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
        EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "DF 000001");
        // Read on the same connection before the rollback, so the advance to 5100 is visible
        // although nothing has been committed.
        EXPECT_EQ(charge(), "C D1-01 DF 5100.0");
        caller.rollback();
    }
    // Had the posting committed by itself, the rollback could not have removed the voucher or
    // brought the charge back to 5000.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
    EXPECT_EQ(charge(), "   5000.0");
    // The success message is not shown either, since at this point the caller may still undo the
    // work.
    EXPECT_EQ(boxes("Proceso Realizado"), 0);
    // The type was planted for mode "M" alone. Clearing it lets the ordinary posting below start
    // as in the other tests.
    ASSERT_TRUE(testkit::query("UPDATE DFRP SET COMPROBANTE = ''").empty());

    ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    const std::string before = everything();
    {
        rt::Transaction caller;
        ASSERT_TRUE(caller.active());
        // The earlier voucher is still there: its header stands in the way of the new one.
        const DtoDeferredGroup g = post("N", 1);
        EXPECT_EQ(g.ERROR, 1);
        // The type and number are filled in even though the call failed, so a caller has to judge
        // by the error flag and not by whether a number came back.
        EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "DF 000001");
        // Exactly the two lines of the earlier voucher: none was removed and none of the refused
        // posting was added.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = '202612D1-01'"),
                  "2");
        caller.rollback();
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(DeferredChargeTest, TwoPostingsOfOneInstalmentAtOnceLeaveOneVoucher) {
    // A value the posting does not return in these tests, so a thread that ended before storing
    // its result fails the checks below.
    std::uint8_t results[2] = {9, 9};
    auto run = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        // Each thread has a queue of its own. This is why the lambda repeats the steps of post()
        // instead of calling it: post() fills the fixture's single queue, which the two threads
        // would then share.
        rt::Queue<MchRecord> mine;
        DFRP.clear();
        DFRP.CNSDFRP = "D1-01";
        DtoDeferredGroup g;
        g.TIPO = "N";
        CONT_DFRP(g, mine);
        results[who] = g.ERROR;
        // Tables first, then the selection, and the connection itself at the end of the lambda, so
        // no table is left tied to a connection that is gone.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
    }
    // Both must report success: the thread that comes second posts again over the first one's
    // voucher, and being late is not an error.
    EXPECT_EQ(results[0], 0) << testing::PrintToString(trace());
    EXPECT_EQ(results[1], 0) << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "2");
    EXPECT_EQ(moved("5130"), "100.0/0.0");
    EXPECT_EQ(moved("1705"), "0.0/100.0");
    // 5100 and not 5200: the second posting takes back the 100 of the first before adding its own,
    // even when the two overlap.
    EXPECT_EQ(charge(), "C D1-01 DF 5100.0");
    EXPECT_EQ(last_number("DF"), "1");
}

}  // namespace
