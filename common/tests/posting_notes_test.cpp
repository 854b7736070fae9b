// The posting of a financial note: one voucher under the note's key, merged lines, the
// numbering and the marks on the note, all of it undone on any failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/posting.h"
#include "data/tables/cpc.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/queue.h"

namespace {

// Each test writes one note, N1, with note() and line(), runs CONT_NDC on it through post(), and
// compares the rows read back by SQL with literal strings. The set-up supplies what a posting
// needs: accounts, voucher type, open period, class parameters and third party. Table buffers such
// as NDC and NDCH are globals shared by the helpers and the posting, so post() reloads the note
// before each run.
class NoteTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero", "Area"}) company_index(index);
        // The second list names the accounts whose balances move, so a posting to 513525 also
        // shows under 5135. The third names the columns a voucher line keeps: the third party for
        // 220505, the cost centre for 513525, none for 110505.
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("513525", {"513525", "5135"}, {"Ccosto"});
        account("110505", {"110505"});
        voucher_type("NC", 0);
        period("2026", "12", 0);
        // Class P takes its voucher type from this row, which lets a note with a blank COMPROBANTE
        // post in mode N. Class C has no such row, and a refusal case relies on that.
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "P";
            VCF.CBTE_NDC = "NC";
        }));
        // Voucher lines show the NIT, so T55 on a note line is expected as 900000055 in lines().
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T55";
            PRO.NIT = "900000055";
        }));
    }
    // On failure ASSERT_TRUE leaves only this helper; the calling test goes on with the failure
    // recorded.
    static void period(const char* year, const char* month, std::int16_t closed) {
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = year;
            CPC.MES = month;
            CPC.CERRADO = closed;
        }));
    }
    // Writing N1 again with the defaults blanks its type and number, so the next post draws a new
    // number instead of keeping the old one.
    static void note(const std::string& klass = "P", rt::Date date = rt::make_date(12, 20, 2026),
                     const std::string& type = "", const std::string& number = "") {
        ASSERT_TRUE(demo::upsert(NDC, NDC.NDCLLAVE, [&] {
            NDC.NDCCNS = "N1";
            NDC.COMPANIA = "PRINCIPAL";
            NDC.CLASE = klass;
            NDC.N_NOTA = "NC-1";
            NDC.IDTERCERO = "T55";
            NDC.FECHA = date;
            NDC.COMPROBANTE = type;
            NDC.DOCUMENTO = number;
        }));
    }
    // A line number used twice rewrites that line, which is how tests change amounts between two
    // posts. The defaults fill third party, cost centre and area even for accounts that do not
    // keep them, so the blanks in lines() show the posting dropped them.
    static void line(std::int16_t n, const std::string& account, const std::string& side,
                     double value, const std::string& third = "T55",
                     const std::string& cost_centre = "100", const std::string& area = "A1") {
        ASSERT_TRUE(demo::upsert(NDCH, NDCH.NDCHLLAVE, [&] {
            NDCH.NDCCNS = "N1";
            NDCH.N_CUOTA = n;
            NDCH.IMPUTACION = account;
            NDCH.DB_CR = side;
            NDCH.VALOR = value;
            NDCH.IDTERCERO = third;
            NDCH.CCOSTO = cost_centre;
            NDCH.AREA = area;
        }));
    }
    // Posts the note in the buffer; `lines` gets what the posting hands back.
    DtoNoteGroup post(const std::string& mode = "N") {
        // The clear drops what the helpers left in the buffer; the get then brings in the type and
        // number stored by any earlier posting.
        NDC.clear();
        NDC.NDCCNS = "N1";
        // EXPECT is needed here because a gtest ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(NDC.get(NDC.NDCLLAVE));
        DtoNoteGroup g;
        g.TIPO = mode;
        CONT_NDC(g, handed);
        return g;
    }
    static std::string voucher() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE FROM MCP WHERE MCPCNS = 'N1'",
            "{} {} {}{} {}/{} {} {}");
    }
    // Sorting by account and side keeps the expected text independent of the order in which the
    // lines were written.
    static std::string lines() {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, DOCUMENTO, IDTERCERO, CCOSTO, AREA FROM MCH WHERE "
            "MCPCNS = 'N1' ORDER BY CUENTA, TIPO",
            "{} {} {} {} [{}|{}|{}]", "; ");
    }
    // A note never posted gives ":- ", the bare separators of the format.
    static std::string marks() {
        return testkit::query_joined(
            "SELECT EST_CONTAB, COMPROBANTE, DOCUMENTO, ANOCNT, MESCNT FROM NDC WHERE NDCCNS = "
            "'N1'",
            "{}:{}-{} {}{}");
    }
    // Separate balance rows for one account would appear joined by a comma, so an expected value
    // without one also proves there is a single row.
    static std::string moved(const std::string& account) {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    rt::Queue<MchRecord> handed;
};

TEST_F(NoteTest, ANoteBecomesOneVoucherAndIsMarked) {
    note();
    line(1, "220505", "DB", 100000);
    line(2, "513525", "CR", 100000, "");
    const DtoNoteGroup g = post();
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "NC 000001");
    EXPECT_EQ(voucher(), "NC 000001 202612 100000.0/100000.0 2 NOTAS");
    // The payable keeps its third party, the expense its cost centre; neither the area.
    EXPECT_EQ(lines(),
              "220505 DB 100000.0 000001 [900000055||]; 513525 CR 100000.0 000001 [|100|]");
    EXPECT_EQ(marks(), "C:NC-000001 202612");
    // Both note lines must carry the key of the voucher, not only the note itself.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM NDCH WHERE MCPCNS = 'N1'"), "2");
    EXPECT_EQ(moved("220505"), "100000.0/0.0");
    EXPECT_EQ(moved("5135"), "0.0/100000.0");
    // The lines handed back as written: the number drawn afterwards is not on them.
    ASSERT_EQ(handed.records(), 2);
    EXPECT_EQ(handed.entries()[0].DOCUMENTO.clip(), "");
}

// Voucher totals and line count come from the note lines before merging, while MCH holds the net.
// In the first case debits are 300 + 200 = 500 over 3 lines, yet 513525 is stored once as 500 -
// 300 = 200 CR. Areas A1 and A2 do not keep its lines apart, since the account has no area. Equal
// sides leave a DB line of 0 rather than no line.
TEST_F(NoteTest, LinesMergeByAccountStructureAndWithholding) {
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, const char*, double, const char*>> given;
        const char* voucher;
        const char* lines;
    } cases[] = {
        {"300 DB and 500 CR net to 200 CR",
         {{"513525", "DB", 300, "A1"}, {"513525", "CR", 500, "A2"}, {"110505", "DB", 200, "A1"}},
         "NC 000001 202612 500.0/500.0 3 NOTAS",
         "110505 DB 200.0 000001 [||]; 513525 CR 200.0 000001 [|100|]"},
        {"300 and 300 leave a line of 0",
         {{"513525", "DB", 300, "A1"}, {"513525", "CR", 300, "A1"}},
         "NC 000001 202612 300.0/300.0 2 NOTAS",
         "513525 DB 0.0 000001 [|100|]"},
        {"a line of 0 among four lines",
         {{"513525", "DB", 100, "A1"},
          {"513525", "CR", 100, "A1"},
          {"110505", "DB", 50, "A1"},
          {"220505", "CR", 50, "A1"}},
         "NC 000001 202612 150.0/150.0 4 NOTAS",
         "110505 DB 50.0 000001 [||]; 220505 CR 50.0 000001 [900000055||]; 513525 DB 0.0 000001 "
         "[|100|]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines left from a longer case would be posted with the next one. Emptying CBTN and
        // setting the type back to 0 makes every case start at 000001.
        ASSERT_TRUE(testkit::query("DELETE FROM NDCH").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MCH").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MCP").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM CBTN").empty());
        voucher_type("NC", 0);
        note();
        std::int16_t n = 0;
        for (const auto& [account, side, value, area] : c.given) {
            // Counting n up gives each line its own key, so two lines on one account stay separate
            // until the posting merges them.
            line(++n, account, side, value, "T55", "100", area);
        }
        EXPECT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
        EXPECT_EQ(voucher(), c.voucher);
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(NoteTest, APostedNoteKeepsItsTypeAndNumber) {
    note();
    line(1, "220505", "DB", 100);
    line(2, "513525", "CR", 100, "");
    ASSERT_EQ(post().ERROR, 0);
    // Posted before as NC 000045: the old voucher and its balances give way to the new one.
    ASSERT_TRUE(testkit::query("UPDATE NDC SET DOCUMENTO = '000045'").empty());
    line(1, "220505", "DB", 300);
    line(2, "513525", "CR", 300, "");
    const DtoNoteGroup g = post();
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.DOCUMENTO.clip(), "000045");
    EXPECT_EQ(voucher(), "NC 000045 202612 300.0/300.0 2 NOTAS");
    EXPECT_EQ(last_number("NC"), "1");  // nothing drawn
    // 300 and not 400: the 100 of the first posting was taken off before the new amount went in.
    EXPECT_EQ(moved("220505"), "300.0/0.0");
    // Two records after two posts show that the queue is refilled, not appended to. This time the
    // lines carry the number, because it was known before they were written.
    ASSERT_EQ(handed.records(), 2);
    EXPECT_EQ(handed.entries()[1].DOCUMENTO.clip(), "000045");
}

TEST_F(NoteTest, ARefusedNoteWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* mode;
        const char* trace;
    } cases[] = {
        {"all lines debit",
         [] {
             note();
             line(1, "220505", "DB", 1234.5);
         },
         "N",
         "DOCUMENTO DESCUADRADO PARA COMPROMISO NC-1 VALOR DEBITO 1,234.50 VALOR CREDITO 0.00"},
        {"no voucher type outside mode N",
         [] {
             // The lines balance, so the blank type is what stops this note: mode M does not take
             // NC from the class row.
             note();
             line(1, "220505", "DB", 10);
             line(2, "513525", "CR", 10);
         },
         "M",
         "COMPROBANTE  NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES , DE LA NOTA NC-1, "
         "DEL TERCERO T55"},
        {"a receivable class without parameters",
         [] {
             note("C");
             line(1, "220505", "DB", 10);
             line(2, "513525", "CR", 10);
         },
         "N", "PARAMETROS DE COMPROMISOS POR COBRAR NO ENCONTRADOS"},
        {"a closed period",
         [] {
             // November gets its own closed row; the December period of the set-up stays open for
             // the other cases.
             period("2026", "11", 1);
             note("P", rt::make_date(11, 20, 2026));
             line(1, "220505", "DB", 10);
             line(2, "513525", "CR", 10);
         },
         "N", "Periodo contable 202611 cerrado - Revise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the note lines are cleared. The counts below cover whole tables, so a row left
        // behind by any earlier case would show as well.
        ASSERT_TRUE(testkit::query("DELETE FROM NDCH").empty());
        c.arrange();
        const DtoNoteGroup g = post(c.mode);
        EXPECT_EQ(g.ERROR, 1);
        EXPECT_TRUE(trace_has(c.trace)) << testing::PrintToString(trace());
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC"), "0");
        EXPECT_EQ(marks(), ":- ");
        EXPECT_EQ(handed.records(), 0);
    }
    // No number stays recorded as drawn after any of the refusals.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN"), "0");
}

TEST_F(NoteTest, ARefusedLineGivesBackTheEarlierVoucher) {
    note();
    line(1, "220505", "DB", 100);
    line(2, "513525", "CR", 100, "");
    ASSERT_EQ(post().ERROR, 0);
    const std::string before = voucher() + " | " + lines() + " | " + moved("220505");
    // The refusal covers 513525 alone, so the removal of the old voucher and the writes for 220505
    // can go through and then have to be undone.
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "rechazada", "NEW.CUENTA = '513525'"));
    line(1, "220505", "DB", 700);
    line(2, "513525", "CR", 700, "");
    EXPECT_EQ(post().ERROR, 1);
    EXPECT_TRUE(trace_has("ERROR AL CREAR MOVIMIENTO CONTABLE, PARA NOTA NC-1 DEL TERCERO T55"));
    // The amounts must be those of the first posting, 100, with nothing of the 700 left.
    EXPECT_EQ(voucher() + " | " + lines() + " | " + moved("220505"), before);
    EXPECT_EQ(marks(), "C:NC-000001 202612");
}

TEST_F(NoteTest, ABlankKeyAndAMonthlyNumbering) {
    DtoNoteGroup g;
    g.TIPO = "N";
    // The 7 and the queued entry are markers: with a blank note key CONT_NDC must return without
    // resetting either. post() is not used, as it would set the key.
    g.ERROR = 7;
    handed.buffer.CUENTA = "KEPT";
    handed.add();
    NDC.clear();
    CONT_NDC(g, handed);
    EXPECT_EQ(g.ERROR, 7);
    EXPECT_EQ(handed.records(), 1);

    // The final S makes the type monthly, so the number is recorded under year and month, 201405,
    // instead of the year alone.
    voucher_type("NC", 0, 1, "", "", "S");
    period("2014", "05", 0);
    note("P", rt::make_date(5, 9, 2014));
    line(1, "220505", "DB", 10);
    line(2, "513525", "CR", 10, "");
    ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(numbers("NC", "201405"), "1");
}

}  // namespace
