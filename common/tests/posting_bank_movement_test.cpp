// The posting of a bank movement: one voucher line per detail line (merged by account,
// structure and third party), the bank's third party on the bank line, the disbursement
// number, the movement marked, the refusals that write nothing, and two postings at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "data/schema.h"
#include "data/tables/bct.h"
#include "data/tables/cpc.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/pro.h"
#include "data/tables/vbc.h"
#include "posting_kit.h"
#include "runtime/sql.h"

namespace {

// One detail of a movement as the tests write it. Leaving out the last value gives an empty third
// party, as the bank line of M1 does, so the posting has to supply that one itself.
struct DetailLine {
    const char* account;
    const char* side;
    double value;
    const char* third = "";
};

// The tests talk to the posting through the global table records (MBC, MBCD, BCT and so on) and
// read the outcome back with SQL, so an expectation is about what reached the database and not
// about what a record buffer still holds.
class BankMovementPostingTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        GLO.FCIERRE = rt::make_date(12, 31, 2026);
        company_index("Tercero");
        account("250501", {"250501", "2505"}, {"Tercero"});
        account("11100501", {"11100501", "1110"}, {"Tercero"});
        // This must come after account(), because an UPDATE on a row that does not exist yet
        // changes nothing and reports no error.
        ASSERT_TRUE(
            testkit::query("UPDATE CUE SET IND_APLICA = '8' WHERE CUENTA = '11100501'").empty());
        voucher_type("CB", 0);
        period("2026", "12", 0);
        ASSERT_TRUE(demo::upsert(VBC, VBC.VBCLLAVE, [] {
            VBC.COMPANIA = "PRINCIPAL";
            VBC.COMPROBANTE = "CB";
        }));
        // Bank 07, branch 001 and account C07 are the same three values movement() writes, which
        // is how a movement finds its ledger account 11100501 and its third party B99.
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "C07";
            BCT.COD_CONTABLE = "11100501";
            BCT.TERCERO = "B99";
        }));
        for (const char* form : {"CHQ", "TRF"}) {
            // The copy into a std::string makes the comparison with "CHQ" below compare text; on
            // the bare const char* it would compare addresses.
            const std::string f = form;
            ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [&] {
                FPF.FORMAPAGO = f;
                FPF.DESCRIPCION = "Pago " + f;
                FPF.EGRESOBCO = f == "CHQ" ? "C" : "T";
            }));
        }
        // Identifier and NIT differ on purpose in the data: vouchers are expected to show 1001 and
        // 900000099, so a line that merely copied E1 or B99 would fail.
        for (const auto& [id, nit] : {std::pair{"E1", "1001"}, std::pair{"B99", "900000099"}}) {
            ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [&] {
                PRO.IDTERCERO = id;
                PRO.NIT = nit;
                PRO.RAZON_SOCIAL = std::string("Tercero ") + id;
            }));
        }
        // The default movement balances at 1000 + 500 = 1500 against 1500. Its first two details
        // share account and third party, so three details should give two voucher lines.
        movement(
            "M1",
            {{"250501", "DB", 1000, "E1"}, {"250501", "DB", 500, "E1"}, {"11100501", "CR", 1500}});
    }
    // Writes the period whether or not it exists, with closed 0 for open and 1 for closed. The
    // refusal test relies on this both to close December and to bring it back.
    static void period(const char* year, const char* month, std::int16_t closed) {
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = year;
            CPC.MES = month;
            CPC.CERRADO = closed;
        }));
    }
    // Writes a movement and replaces its details. An ASSERT that fails in here leaves this helper
    // but not the test that called it.
    static void movement(const std::string& key, const std::vector<DetailLine>& lines,
                         const std::string& form = "CHQ", const std::string& month = "12",
                         rt::Date date = rt::make_date(12, 15, 2026)) {
        // The old details go first because the upserts below overwrite just the items they are
        // given: after the three lines of M1, a two-line version would otherwise keep item 0003
        // and change the totals.
        ASSERT_TRUE(testkit::query("DELETE FROM MBCD WHERE CNSMBC = '" + key + "'").empty());
        ASSERT_TRUE(demo::upsert(MBC, MBC.MBCLLAVE0, [&] {
            MBC.CNSMBC = key;
            MBC.COMPANIA = "PRINCIPAL";
            MBC.ANO = "2026";
            MBC.MES = month;
            MBC.BANCO = "07";
            MBC.SUCURSAL = "001";
            MBC.CTA_BCO = "C07";
            MBC.N_CHEQUE = "00000057";
            MBC.BENEFICIARIO = "E1";
            MBC.FECHA = date;
            MBC.DB_CR = "CR";
            MBC.FORMAPAGO = form;
        }));
        int item = 0;
        for (const DetailLine& l : lines) {
            ASSERT_TRUE(demo::upsert(MBCD, MBCD.MBCDLLAVE, [&] {
                MBCD.CNSMBC = key;
                // Items are numbered 0001, 0002 and so on in the order given. The zeros keep the
                // text order equal to the numeric one, which the ORDER BY ITEM queries depend on.
                MBCD.ITEM = zero_filled(++item, 4);
                MBCD.CONCEPTO = l.account;
                MBCD.DB_CR = l.side;
                MBCD.VALOR = l.value;
                MBCD.IDTERCERO = l.third;
            }));
        }
    }
    // Only the key is set on a cleared record, so the posting must read the movement from the
    // database and cannot lean on values movement() left in the buffer. The result is 0 when
    // posted and 1 when refused.
    static std::uint8_t post(const std::string& key, const std::string& mode = "1") {
        MBC.clear();
        MBC.CNSMBC = key;
        return CONT_MBC(mode);
    }
    // Sorting by TIPO descending puts DB before CR, then by account, so the expected text does not
    // depend on the order of insertion. Year and month are printed together, as 202612.
    static std::string voucher_lines(const std::string& key = "M1") {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, CUENTA, IDTERCERO, TIPO, VALOR, "
            "REFERENCIA1 FROM MCH WHERE MCPCNS = '" +
                key + "' ORDER BY TIPO DESC, CUENTA",
            "{} {} {}{} {} {} {} {} {}", "; ");
    }
    // For a movement that was not posted all six columns are empty and just the four separating
    // blanks remain, which is the text the refusal test compares with.
    static std::string marks(const std::string& key = "M1") {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, N_CBTE, MCPCNS, ANOCNT, "
            "MESCNT FROM MBC WHERE CNSMBC = '" +
                key + "'",
            "{} {} {} {} {}{}", ";");
    }
    // Debits and credits of one account for December 2026, as "1500.0/0.0". A posting counted
    // twice would show here as 3000.0.
    static std::string moved(const std::string& account) {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    static std::string count(const std::string& table) {
        return testkit::query_value("SELECT COUNT(*) FROM " + table);
    }
};

// Posted: the two lines of one account and third party merged, the bank line with the
// bank's third party, the disbursement number in the movement, its lines and the voucher;
// posted again under the same type, numbers and balances.
TEST_F(BankMovementPostingTest, PostsMergesMarksAndPostsAgainTheSame) {
    ASSERT_EQ(post("M1"), 0) << testing::PrintToString(trace());
    // The disbursement number is read back instead of written into the expectation, since it is
    // drawn during the posting. The query needs no WHERE because M1 is the one movement in the
    // table.
    const std::string disbursement = testkit::query_value("SELECT N_CBTE FROM MBC");
    ASSERT_FALSE(disbursement.empty());
    const std::string number = testkit::query_value("SELECT DOCUMENTO FROM MBC");
    EXPECT_EQ(voucher_lines(), "CB " + number + " 202612 250501 1001 DB 1500.0 " + disbursement +
                                   "; CB " + number + " 202612 11100501 900000099 CR 1500.0 " +
                                   disbursement);
    EXPECT_EQ(marks(), "CB " + number + " " + disbursement + " M1 202612");
    // The details now carry 1001 and 900000099 where the fixture wrote E1 and nothing, so the
    // second posting below starts from third parties that were already rewritten.
    EXPECT_EQ(
        testkit::query_joined("SELECT DOCUMENTO, MCPCNS, IDTERCERO FROM MBCD ORDER BY ITEM",
                              "{} {} {}", ";"),
        disbursement + " M1 1001;" + disbursement + " M1 1001;" + disbursement + " M1 900000099");
    EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, DOCUMENTO, TOTALDEBITO, TOTALCREDITO, "
                                    "REFERENCIA1, LOTE FROM MCP",
                                    "{} {} {} {} {} {}", ";"),
              "CB " + number + " 1500.0 1500.0 " + disbursement + " BANCOS");
    EXPECT_EQ(moved("250501"), "1500.0/0.0");
    EXPECT_EQ(moved("11100501"), "0.0/1500.0");

    // The second run must take the first voucher back before writing its own: otherwise the
    // balances would reach 3000.0, and a newly drawn number would move last_number from 1 to 2.
    ASSERT_EQ(post("M1"), 0) << testing::PrintToString(trace());
    EXPECT_EQ(marks(), "CB " + number + " " + disbursement + " M1 202612");
    EXPECT_EQ(count("MCP"), "1");
    EXPECT_EQ(count("MCH"), "2");
    EXPECT_EQ(moved("250501"), "1500.0/0.0");
    EXPECT_EQ(moved("11100501"), "0.0/1500.0");
    EXPECT_EQ(last_number("CB"), "1");
    EXPECT_EQ(rt::failure_count(), 0);
}

// Where the period, the disbursement number and the voucher type come from.
TEST_F(BankMovementPostingTest, PeriodDisbursementAndVoucherType) {
    // Dated in December with MES 11: posted in the date's period.
    movement("M2", {{"250501", "DB", 10}, {"11100501", "CR", 10}}, "CHQ", "11");
    // The fixture opens December alone. Posting by the movement's own MES would look for period
    // 202611, which does not exist, and be refused.
    ASSERT_EQ(post("M2", "2"), 0) << testing::PrintToString(trace());
    // DISTINCT leaves one row per period, so a single 202612 proves that no line went to another
    // month.
    EXPECT_EQ(
        testkit::query_joined("SELECT DISTINCT ANO, MES FROM MCH WHERE MCPCNS = 'M2'", "{}{}", ";"),
        "202612");
    // By cheque in mode 2 the disbursement number is the cheque's; a transfer takes the
    // consecutive.
    EXPECT_EQ(testkit::query_value("SELECT N_CBTE FROM MBC WHERE CNSMBC = 'M2'"), "00000057");
    movement("M3", {{"250501", "DB", 10}, {"11100501", "CR", 10}}, "TRF");
    ASSERT_EQ(post("M3", "2"), 0) << testing::PrintToString(trace());
    const std::string transfer = testkit::query_value("SELECT N_CBTE FROM MBC WHERE CNSMBC = 'M3'");
    // M3 holds the same cheque number as M2, because movement() writes it for each form of
    // payment; the difference in result therefore comes from the form.
    EXPECT_NE(transfer, "00000057");
    EXPECT_FALSE(transfer.empty());

    // Another movement without "MCH:Cbte_Bancario": the parameters' type and a warning line.
    movement("M4", {{"250501", "DB", 10}, {"11100501", "CR", 10}});
    // The flag is set directly in the table because movement() has no argument for it; post()
    // clears the record, so the posting can learn of it just from the row.
    ASSERT_TRUE(testkit::query("UPDATE MBC SET OTRO_MOV = 1 WHERE CNSMBC = 'M4'").empty());
    ASSERT_EQ(post("M4"), 0) << testing::PrintToString(trace());
    EXPECT_TRUE(
        trace_has("NO DEFINICIO COMPROBANTE VARIABLE MCH:Cbte_Bancario ASIGNA GENERICO CB"));
    EXPECT_EQ(testkit::query_value("SELECT COMPROBANTE FROM MBC WHERE CNSMBC = 'M4'"), "CB");
    EXPECT_EQ(testkit::query_value("SELECT ESTADO FROM MBC WHERE CNSMBC = 'M4'"), "");
}

// Refusals: nothing written, the movement unmarked, no number drawn.
TEST_F(BankMovementPostingTest, RefusalsWriteNothing) {
    // One refusal: the details to post, a change made after the movement is written, and the texts
    // that must be in the trace. An empty list of texts leaves the loop without a trace check.
    struct Case {
        const char* name;
        std::vector<DetailLine> lines;
        std::function<void()> arrange;
        std::vector<std::string> trace;
    };
    // The first case is off by a single cent, 1000 against 999.99, so no tolerance of that size
    // may creep into the balance check. The second balances at zero and must be refused all the
    // same.
    const std::vector<Case> cases = {
        {"descuadrado",
         {{"250501", "DB", 1000}, {"11100501", "CR", 999.99}},
         [] {},
         {"DOCUMENTO DESCUADRADO PARA MOVIMIENTO", "VALOR DEBITO  1,000.00",
          "VALOR CREDITO 999.99"}},
        {"en cero",
         {{"250501", "DB", 0}, {"11100501", "CR", 0}},
         [] {},
         {"DOCUMENTO EN CERO PARA MOVIMIENTO", "VALOR DEBITO  0.00", "VALOR CREDITO 0.00"}},
        {"tipo sin registro",
         {{"250501", "DB", 10}, {"11100501", "CR", 10}},
         [] { ASSERT_TRUE(testkit::query("DELETE FROM CBT").empty()); },
         {"COMPROBANTE CONTABLE CB NO DEFINIDO EN REGISTRO DE COMPROBANTES"}},
        {"sin parametros",
         {{"250501", "DB", 10}, {"11100501", "CR", 10}},
         [] { ASSERT_TRUE(testkit::query("DELETE FROM VBC").empty()); },
         {"PARAMETROS DE BANCOS NO ENCONTRADOS"}},
        {"periodo inexistente",
         {{"250501", "DB", 10}, {"11100501", "CR", 10}},
         [] { ASSERT_TRUE(testkit::query("DELETE FROM CPC").empty()); },
         {}},
        {"periodo cerrado",
         {{"250501", "DB", 10}, {"11100501", "CR", 10}},
         [] { period("2026", "12", 1); },
         {"Periodo contable 202612 cerrado - Revise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // M1 is written again before each arrangement, so a case starts from an unposted movement
        // with its own two details.
        movement("M1", c.lines);
        c.arrange();
        EXPECT_EQ(post("M1"), 1);
        for (const std::string& line : c.trace) {
            EXPECT_TRUE(trace_has(line)) << line << testing::PrintToString(trace());
        }
        EXPECT_EQ(count("MCH"), "0");
        EXPECT_EQ(count("MCP"), "0");
        EXPECT_EQ(count("SAC"), "0");
        EXPECT_EQ(marks(), "    ");
        // The fixture puts nothing in GCSS, so a row here would mean that a refused posting had
        // used up a consecutive.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM GCSS"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBCD WHERE DOCUMENTO <> ''"), "0");
        // Back to the fixture for the next case.
        voucher_type("CB", 0);
        // This one call repairs two cases: it recreates the period one of them deleted and reopens
        // the one the other closed.
        period("2026", "12", 0);
        ASSERT_TRUE(demo::upsert(VBC, VBC.VBCLLAVE, [] {
            VBC.COMPANIA = "PRINCIPAL";
            VBC.COMPROBANTE = "CB";
        }));
    }
    // The text for the missing period is looked for after the loop. The trace is kept across the
    // cases, so it is still there although a later case ran after it.
    EXPECT_TRUE(trace_has("Periodo contable No encontrado 202612 COMPANIA PRINCIPAL"));
}

// A re-posting that fails after the earlier voucher was taken back leaves that voucher, its
// balances and its numbers as they were, and says so through the UI port.
TEST_F(BankMovementPostingTest, FailedRepostingKeepsTheEarlierVoucher) {
    ASSERT_EQ(post("M1"), 0) << testing::PrintToString(trace());
    const std::string before = marks();
    const std::string lines = voucher_lines();
    // Item 0003 is the bank line, so the movement now has 1500 in debits against 1499 in credits,
    // and the second posting fails on the balance.
    ASSERT_TRUE(testkit::query("UPDATE MBCD SET VALOR = 1499 WHERE ITEM = '0003'").empty());
    // Emptied so that the last event examined below can only come from the failed posting.
    ui_->events.clear();
    EXPECT_EQ(post("M1"), 1);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(voucher_lines(), lines);
    EXPECT_EQ(count("MCP"), "1");
    EXPECT_EQ(moved("250501"), "1500.0/0.0");
    // ASSERT and not EXPECT, because calling back() on an empty list is undefined behaviour.
    ASSERT_FALSE(ui_->events.empty());
    EXPECT_EQ(ui_->events.back().text, "Proceso Contabilizar registro Bancario no Realizado");
    EXPECT_EQ(ui_->events.back().caption, "Contabilización");
}

// Two postings of one movement at once, each on its own connection: one voucher, one
// disbursement number, the balances moved once.
TEST_F(BankMovementPostingTest, TwoPostingsAtOnce) {
    // These variables are read once on the test's own connection before the threads start, which
    // keeps their first reading out of the contest between the two postings.
    for (const char* key :
         {"MCH:Cbte_Bco", "MCH:N_Cbte_Bco", "Mch:Detalle", "MCH:Cbte_Ajust", "MCH:Cbte_Bancario",
          "MCH:Cbte_AjustCHQ", "OgenGCSS:Debug", "OgenGCSS:ManjSerie"}) {
        LEERVSV(key);
    }
    // Neither 0 nor 1, so a thread that stops at its ASSERT before posting is seen as a failure:
    // the ASSERT leaves just the lambda.
    std::uint8_t results[2] = {9, 9};
    auto run = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        results[who] = post("M1");
        // The order matters: the tables are closed while their connection is still open and
        // selected, then the connection is deselected, and it is destroyed last, when the lambda
        // ends.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        // Each thread writes its own element of results, and the joins come before the main thread
        // reads them, so no lock is needed.
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
    }
    // Both calls succeed because the later one finds the movement posted and posts it again under
    // the same number. Whichever thread comes first, one voucher and 1500.0 remain.
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(count("MCP"), "1");
    EXPECT_EQ(count("MCH"), "2");
    EXPECT_EQ(last_number("CB"), "1");
    EXPECT_EQ(moved("250501"), "1500.0/0.0");
    EXPECT_EQ(moved("11100501"), "0.0/1500.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
