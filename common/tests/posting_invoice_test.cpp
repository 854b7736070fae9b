// The posting of an invoice: its checks, one voucher under the invoice's key with the items
// merged by account, period, withholding and indices, the header's totals as its lines, the
// marks, and all of it undone on any failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/posting.h"
#include "data/schema.h"
#include "data/tables/cftp.h"
#include "data/tables/cigd.h"
#include "data/tables/cpc.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/queue.h"
#include "runtime/sql.h"

namespace {

// One FCTI row in short form, filled by position: {"513525", "DB", 1000} is a debit of 1000 on
// cost centre 100 with no withholding, note or order. A fourth value of "" takes the cost centre
// away, and giving a note or an order means spelling out everything before it, as in {"236525",
// "CR", 40, "", "", 0, "R", "O1"}. The order of the fields therefore matters: a new one in the
// middle would shift the values in the existing lists.
struct PostingInvoiceTestItem {
    const char* account;
    const char* side;
    double value;
    const char* cost_centre = "100";
    const char* withholding = "";
    double rate = 0;
    const char* note = "";
    const char* order = "";
};

// Tests write an invoice and its items, call post() and compare the tables as text. The rows of
// SetUp let a plain posting succeed: class C maps to voucher type CP, both voucher types start at
// number 0, December 2026 is open and November is closed. A test that wants a refusal disturbs
// that ground.
class InvoiceTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero"}) company_index(index);
        // The index decides which detail a line carries. 220505 takes the third party and shows as
        // [900000066|], 513525 takes the cost centre and shows as [|100], and 236525, without an
        // index, shows as [|].
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("513525", {"513525", "5135"}, {"Ccosto"});
        account("236525", {"236525"});
        account("170520", {"170520"});
        // Twenty characters long, while the items meant for it name an account of 21. Their lines
        // are expected under these first 20, so this is the account that has to be in the plan.
        account("51352512345678901234", {"5135"}, {"Ccosto"});
        voucher_type("CP", 0);
        voucher_type("CS", 0);
        period("2026", "12", 0);
        period("2026", "11", 1);
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "C";
            VCF.CBTE_FCT = "CP";
        }));
        // Invoices name the third party as T66, but the lines carry its NIT, so expected strings
        // hold 900000066.
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T66";
            PRO.NIT = "900000066";
        }));
    }
    // `closed` is 0 for an open month and 1 for a closed one, in which a posting is refused.
    static void period(const char* year, const char* month, std::int16_t closed) {
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = year;
            CPC.MES = month;
            CPC.CERRADO = closed;
        }));
    }
    // Invoices made here all belong to third party T66, so two keys of class C with the same
    // number count as a supplier's number used twice. The posting period comes from ANO and MES
    // and not from the date: with month "11" the date stays 1 December, yet the refusal names
    // 202611.
    static void invoice(const std::string& key = "F1", const std::string& number = "FV-1",
                        double value = 1000, const std::string& month = "12",
                        const std::string& klass = "C") {
        ASSERT_TRUE(demo::upsert(FCT, FCT.FCTLLAVE0, [&] {
            FCT.CNSFCT = key;
            FCT.COMPANIA = "PRINCIPAL";
            FCT.N_FACTURA = number;
            FCT.CLASE = klass;
            FCT.IDTERCERO = "T66";
            FCT.F_FACTURA = rt::make_date(12, 1, 2026);
            FCT.ANO = "2026";
            FCT.MES = month;
            FCT.TIPO = "SEG";
            FCT.VR_FACTURA = value;
        }));
    }
    // Replaces the invoice's whole set of items, so a test can call it again with fewer items or
    // other amounts and no earlier item is posted along with them.
    static void items(const std::vector<PostingInvoiceTestItem>& given,
                      const std::string& key = "F1") {
        ASSERT_TRUE(testkit::query("DELETE FROM FCTI WHERE CNSFCT = '" + key + "'").empty());
        std::int16_t n = 0;
        for (const PostingInvoiceTestItem& i : given) {
            ASSERT_TRUE(demo::upsert(FCTI, FCTI.FCTILLAVE, [&] {
                FCTI.CNSFCT = key;
                // Numbered from 1 in the order given. The CIGH row with N_CUOTA 2 in the payment
                // order test counts on this to meet the second item.
                FCTI.N_CUOTA = ++n;
                FCTI.IMPUTACION = i.account;
                FCTI.DB_CR = i.side;
                FCTI.VR_TOTAL = i.value;
                FCTI.CCOSTO = i.cost_centre;
                FCTI.CPTORETEN = i.withholding;
                FCTI.TASA = i.rate;
                FCTI.N_NOTA = i.note;
                FCTI.CNSCIG = i.order;
            }));
        }
    }
    // Leaves just the key in the FCT buffer, so the posting has to read the invoice from the table
    // and not from what invoice() left behind. The outcome comes back in the group: ERROR is 0
    // when posted and 1 when refused, and COMPROBANTE and DOCUMENTO hold the type and number
    // given. After the mode, the arguments are IND_GLOBAL, POL_CONTABLE and CONT_TIPO, in that
    // order.
    DtoInvoiceGroup post(const std::string& mode = "N", std::uint8_t global = 0,
                         std::uint8_t policy = 0, std::uint8_t by_type = 0,
                         const std::string& key = "F1") {
        FCT.clear();
        FCT.CNSFCT = key;
        DtoInvoiceGroup g;
        g.TIPO = mode;
        g.IND_GLOBAL = global;
        g.POL_CONTABLE = policy;
        g.CONT_TIPO = by_type;
        CONT_FCT(g, handed);
        return g;
    }
    // The voucher is found by the invoice's own key, since the two share it. Without a voucher the
    // text is empty, which is what the refusal tests look for.
    static std::string voucher(const std::string& key = "F1") {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE, REFERENCIA1 FROM MCP WHERE MCPCNS = '" +
                key + "'",
            "{} {} {}{} {}/{} {} {} {}");
    }
    // Sorted by account, side and falling value, so the text does not depend on the order of
    // insertion. The brackets hold third party and cost centre.
    static std::string lines(const std::string& key = "F1") {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, COMPROBANTE, DOCUMENTO, IDTERCERO, CCOSTO FROM MCH WHERE "
            "MCPCNS = '" +
                key + "' ORDER BY CUENTA, TIPO, VALOR DESC",
            "{} {} {} {}{} [{}|{}]", "; ");
    }
    // Gives "C:CP-000001 202612" after a posting and ":- " for an invoice with no marks at all.
    static std::string marks(const std::string& key = "F1") {
        return testkit::query_joined(
            "SELECT EST_CONTAB, COMPROBANTEI, DOCUMENTOI, ANOCNT, MESCNT FROM FCT WHERE CNSFCT = "
            "'" +
                key + "'",
            "{}:{}-{} {}{}");
    }
    // Balances of December 2026 alone. It can also be asked for accounts that no line names: 2205
    // and 5135 move through the roll-ups of 220505 and 513525.
    static std::string moved(const std::string& account) {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    // A snapshot to prove that a refused posting changed nothing. It covers the voucher, lines and
    // marks of F1, but the balances and drawn numbers of all accounts and types. The invoice's
    // value is not in it, so a test may change VR_FACTURA between two snapshots.
    static std::string everything() {
        return voucher() + " | " + lines() + " | " + marks() + " | " +
               testkit::query_joined("SELECT CUENTA, DEBITOS, CREDITOS FROM SAC ORDER BY CUENTA",
                                     "{}:{}/{}", ",") +
               " | " + testkit::query_joined("SELECT CONSECUTIVO FROM CBTN", "{}", ",");
    }
    // Receives the lines of a successful posting, already numbered; a refused one leaves it empty.
    rt::Queue<MchRecord> handed;
};

TEST_F(InvoiceTest, AnInvoiceBecomesOneVoucherAndIsMarked) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    const DtoInvoiceGroup g = post();
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "CP 000001");
    EXPECT_EQ(voucher(), "CP 000001 202612 1000.0/1000.0 2 COMPROMISOS FV-1");
    EXPECT_EQ(lines(), "220505 CR 1000.0 CP000001 [900000066|]; 513525 DB 1000.0 CP000001 [|100]");
    EXPECT_EQ(marks(), "C:CP-000001 202612");
    // The items are marked as well as the header: both carry the key of the voucher they went
    // into.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FCTI WHERE MCPCNS = 'F1'"), "2");
    EXPECT_EQ(moved("2205"), "0.0/1000.0");
    EXPECT_EQ(moved("5135"), "1000.0/0.0");
    ASSERT_EQ(handed.records(), 2);
    EXPECT_EQ(handed.entries()[0].TIPO.clip(), "DB");  // debits first
    EXPECT_EQ(handed.entries()[0].DOCUMENTO.clip(), "000001");
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT REFERENCIA1 FROM MCH"), "FV-1");
}

// Merging nets the sides: 1300 DB and 300 CR on 513525 leave one line of 1000 DB, and the header
// says 1000 and not 1300 because it adds up lines, not items. The last two cases differ just in
// the note. With "R" the 40 on order O1 is in neither lines nor totals. Without it the 40 is a
// third line and the header reads 1000.0/1040.0, which is accepted because the balance check
// leaves that item out.
TEST_F(InvoiceTest, ItemsMergeByAccountPeriodWithholdingAndIndices) {
    struct Case {
        const char* name;
        std::vector<PostingInvoiceTestItem> given;
        const char* voucher;
        const char* lines;
    } cases[] = {
        {"two debits of one kind make one line",
         {{"513525", "DB", 600}, {"513525", "DB", 400}, {"220505", "CR", 1000, ""}},
         "CP 000001 202612 1000.0/1000.0 2 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 513525 DB 1000.0 CP000001 [|100]"},
        {"a debit and a credit of one kind make one line on the larger side",
         {{"513525", "DB", 1300},
          {"513525", "CR", 300},
          {"220505", "CR", 1300, ""},
          {"220505", "DB", 300, ""}},
         "CP 000001 202612 1000.0/1000.0 2 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 513525 DB 1000.0 CP000001 [|100]"},
        {"another cost centre, withholding or rate stands apart",
         {{"513525", "DB", 500},
          {"513525", "DB", 300, "200"},
          {"513525", "DB", 200, "100", "SERV", 4},
          {"220505", "CR", 1000, ""}},
         "CP 000001 202612 1000.0/1000.0 4 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 513525 DB 500.0 CP000001 [|100]; 513525 DB "
         "300.0 CP000001 [|200]; 513525 DB 200.0 CP000001 [|100]"},
        {"an account of more than 20 characters never merges",
         {{"513525123456789012345", "DB", 600},
          {"513525123456789012345", "DB", 400},
          {"220505", "CR", 1000, ""}},
         "CP 000001 202612 1000.0/1000.0 3 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 51352512345678901234 DB 600.0 CP000001 [|100]; "
         "51352512345678901234 DB 400.0 CP000001 [|100]"},
        {"an item of a payment order's withholding is no line and no total",
         {{"513525", "DB", 1000},
          {"220505", "CR", 1000, ""},
          {"236525", "CR", 40, "", "", 0, "R", "O1"}},
         "CP 000001 202612 1000.0/1000.0 2 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 513525 DB 1000.0 CP000001 [|100]"},
        {"an item on a payment order is a line, outside the balance; the header as its lines",
         {{"513525", "DB", 1000},
          {"220505", "CR", 1000, ""},
          {"236525", "CR", 40, "", "", 0, "", "O1"}},
         "CP 000001 202612 1000.0/1040.0 3 COMPROMISOS FV-1",
         "220505 CR 1000.0 CP000001 [900000066|]; 236525 CR 40.0 CP000001 [|]; 513525 DB 1000.0 "
         "CP000001 [|100]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the vouchers, drawn numbers and balances of the case
        // before have to go; otherwise the balances would add up from case to case.
        for (const char* table : {"MCH", "MCP", "CBTN", "SAC"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + table).empty());
        }
        // Puts the type's last number back to 0. Emptying CBTN does not touch CBT, and each case
        // expects number 000001.
        voucher_type("CP", 0);
        invoice();
        items(c.given);
        EXPECT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
        EXPECT_EQ(voucher(), c.voucher);
        EXPECT_EQ(lines(), c.lines);
    }
}

// `arrange` runs after a sound invoice F1 of 1000 has been written and spoils it in one way. Each
// case names texts the trace must hold, so a refusal for some other reason does not pass. The
// trailing numbers are POL_CONTABLE and CONT_TIPO, which is why the last case has to write a 0
// before its 1.
TEST_F(InvoiceTest, ARefusedInvoiceWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<const char*> traced;
        std::uint8_t policy = 0;
        std::uint8_t by_type = 0;
    } cases[] = {
        {"unbalanced",
         [] {
             // One cent is enough to refuse: 1000 against 999.99.
             items({{"513525", "DB", 1000}, {"220505", "CR", 999.99, ""}});
         },
         {"DOCUMENTO DESCUADRADO PARA COMPROMISO FV-1", "VALOR DEBITO  1,000.00",
          "VALOR CREDITO 999.99"}},
        {"items of zero, even when a zero invoice may be posted",
         [] {
             // Turns the switch on to show that it does not reach the items: the invoice still has
             // its value of 1000, and the total of 0 on its items is refused all the same.
             ASSERT_TRUE(testkit::query("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = "
                                        "'FCT:ContCero'")
                             .empty());
             items({{"513525", "DB", 0}, {"220505", "CR", 0, ""}});
         },
         {"DOCUMENTO EN CERO PARA COMPROMISO FV-1", "VALOR DEBITO  0.00"}},
        {"an invoice of value 0",
         [] {
             // The items balance at 10, which leaves the header's value of 0 as the ground for
             // refusal.
             invoice("F1", "FV-1", 0);
             items({{"513525", "DB", 10}, {"220505", "CR", 10, ""}});
         },
         {"ERROR FACTURA VALOR ES CERO PARA CONSECUTIVO F1"}},
        {"a supplier's number used twice",
         [] {
             // F1 is still the invoice posted; F2 is there to share its number.
             invoice("F2", "FV-1");
             items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
         },
         {"NRO DE FACTURA FV-1 CON MAS DE UN REGISTRO F1"}},
        {"a closed period",
         [] {
             invoice("F1", "FV-1", 1000, "11");
             items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
         },
         {"Periodo contable 202611 cerrado - Revise"}},
        {"an account outside the plan",
         [] {
             // No CUE row exists for 999999. Both sides are equal, so the account is what gets
             // refused.
             items({{"999999", "DB", 1000}, {"220505", "CR", 1000, ""}});
         },
         {"CUENTA 999999 NO EXISTENTE EN PLAN DE CUENTA"}},
        {"an accounting policy that gives the item no account",
         [] {
             items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
         },
         {"CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE CONTABILIZACION  DE "
          "IMPUTACION 513525, DE LA FACTURA FV-1, DEL TERCERO T66"},
         1},
        {"a commitment type that is not there",
         [] {
             // The fixture writes no CFTP row, so with CONT_TIPO 1 the type SEG is looked up in
             // vain. The same items post when CONT_TIPO is 0.
             items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
         },
         {"TIPO DE COMPROMISO SEG, NO ENCONTRADO DE LA FACTURA FV-1, DEL TERCERO T66"},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, F2 above all: while it stayed, FV-1 would be a
        // repeated number in the cases that follow.
        ASSERT_TRUE(testkit::query("DELETE FROM FCT").empty());
        invoice();
        c.arrange();
        const DtoInvoiceGroup g = post("N", 0, c.policy, c.by_type);
        EXPECT_EQ(g.ERROR, 1);
        for (const char* text : c.traced) {
            EXPECT_TRUE(trace_has(text)) << text << "\n" << testing::PrintToString(trace());
        }
        // No voucher, no lines, an unmarked invoice, no balances and no number drawn: a refusal
        // does not use up a number either.
        EXPECT_EQ(everything(), " |  | :-  |  | ");
        EXPECT_EQ(handed.records(), 0);
        // Switched back after each case, because the invoice of value 0 comes right after the case
        // that turns the switch on and must find it off.
        ASSERT_TRUE(
            testkit::query("UPDATE VSV SET DATO = 'N' WHERE IDVARIABLE = 'FCT:ContCero'").empty());
    }
}

// Repeated numbers pass in two situations: for class P, and for class C once FCT:ValidarNro is
// 'N'. F3 is refused first with the switch untouched, so its later success is due to the switch.
TEST_F(InvoiceTest, OtherClassesAndTheSwitchLeaveTheNumberUnchecked) {
    invoice("F1", "FV-1", 1000, "12", "P");
    invoice("F2", "FV-1", 1000, "12", "P");
    // Class P needs its own row to arrive at a voucher type, as SetUp provides one for class C
    // alone.
    ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
        VCF.CLASE = "P";
        VCF.CBTE_FCT = "CP";
    }));
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    EXPECT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    invoice("F3", "FV-9");
    invoice("F4", "FV-9");
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}}, "F3");
    ASSERT_TRUE(post("N", 0, 0, 0, "F3").ERROR == 1);
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = 'N' WHERE IDVARIABLE = 'FCT:ValidarNro'").empty());
    EXPECT_EQ(post("N", 0, 0, 0, "F3").ERROR, 0) << testing::PrintToString(trace());
    // 000002 and not 000003: F1 took the first number, and the refused attempt on F3 took none.
    EXPECT_EQ(voucher("F3"), "CP 000002 202612 1000.0/1000.0 2 COMPROMISOS FV-9");
}

TEST_F(InvoiceTest, ARepostingKeepsItsTypeAndNumber) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    ASSERT_EQ(post().ERROR, 0);
    // Posted again with other amounts: the old voucher and its balances give way.
    items({{"513525", "DB", 3000}, {"220505", "CR", 3000, ""}});
    ASSERT_TRUE(testkit::query("UPDATE FCT SET VR_FACTURA = 3000").empty());
    const DtoInvoiceGroup g = post("M");
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.COMPROBANTE.clip() + " " + g.DOCUMENTO.clip(), "CP 000001");
    EXPECT_EQ(voucher(), "CP 000001 202612 3000.0/3000.0 2 COMPROMISOS FV-1");
    // 3000 and not 4000: the 1000 of the first posting comes off the balance as the new amount
    // goes on.
    EXPECT_EQ(moved("5135"), "3000.0/0.0");
    // The voucher was made again under 000001, so the type's last number has not moved.
    EXPECT_EQ(last_number("CP"), "1");

    // Inside a larger run the earlier voucher is not taken back: this one is refused and
    // the earlier stays whole.
    const std::string before = everything();
    items({{"513525", "DB", 5000}, {"220505", "CR", 5000, ""}});
    // What refuses this one is IND_GLOBAL 1. With 0, a second posting in mode N goes through and
    // replaces the voucher, as the debug test does.
    EXPECT_EQ(post("N", 1).ERROR, 1);
    EXPECT_EQ(everything(), before);
}

// With CONT_TIPO 1 the type comes from the CFTP row for class C and SEG, and not from the VCF row,
// which still says CP. Both start at 0, so CS gives its own 000001.
TEST_F(InvoiceTest, TheCommitmentTypeGivesTheVoucherType) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    ASSERT_TRUE(demo::upsert(CFTP, CFTP.CFTPLLAVE, [] {
        CFTP.CLASE = "C";
        CFTP.TIPO = "SEG";
        CFTP.COMPROBANTE = "CS";
    }));
    const DtoInvoiceGroup g = post("X", 0, 0, 1);
    EXPECT_EQ(g.ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(voucher(), "CS 000001 202612 1000.0/1000.0 2 COMPROMISOS FV-1");
    EXPECT_EQ(lines(), "220505 CR 1000.0 CS000001 [900000066|]; 513525 DB 1000.0 CS000001 [|100]");
    EXPECT_EQ(marks(), "C:CS-000001 202612");
}

TEST_F(InvoiceTest, ARefusedLineOrMarkGivesBackTheEarlierVoucher) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    ASSERT_EQ(post().ERROR, 0);
    const std::string before = everything();
    items({{"513525", "DB", 7000}, {"220505", "CR", 7000, ""}});
    ASSERT_TRUE(testkit::query("UPDATE FCT SET VR_FACTURA = 7000").empty());
    // The trigger stops the 220505 line alone, so the failure falls on a line and not on the
    // header. A successful posting would have replaced the earlier voucher, so an equal snapshot
    // means that its lines, marks and balances are all back.
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "rechazada", "NEW.CUENTA = '220505'"));
    EXPECT_EQ(post().ERROR, 1);
    EXPECT_TRUE(trace_has("ERROR AL CREAR MOVIMIENTO CONTABLE, PARA FACTURA FV-1 DEL TERCERO T66"))
        << testing::PrintToString(trace());
    EXPECT_EQ(everything(), before);
    // A blank key changes nothing and reports the failure.
    FCT.clear();
    DtoInvoiceGroup g;
    g.TIPO = "N";
    CONT_FCT(g, handed);
    EXPECT_EQ(g.ERROR, 1);
    EXPECT_EQ(everything(), before);
}

TEST_F(InvoiceTest, AnInteractivePostingCarriesTheInvoiceToItsUnpaidOrders) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    // The order starts with an old invoice number, and its CIGH row for N_CUOTA 2 with account
    // 999999 on the debit side. After the posting both follow the invoice: FV-1, and 220505 CR
    // from the second item.
    ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [] {
        CIGD.CNSCIG = "O1";
        CIGD.CNSFCT = "F1";
        CIGD.N_FACTURA = "VIEJO";
    }));
    ASSERT_TRUE(testkit::query("INSERT INTO CIGH (CNSCIG, CNSFCT, N_CUOTA, IMPUTACION, DB_CR, "
                               "ESTADO, VALOR) VALUES ('O1', 'F1', 2, '999999', 'DB', '', 1000)")
                    .empty());
    // This mark is there before the posting, so the undone state below reads ":CP-" and not ":-".
    ASSERT_TRUE(testkit::query("UPDATE FCT SET COMPROBANTEI = 'CP'").empty());
    // The order refuses the new number: the posting is undone with it.
    ASSERT_TRUE(testkit::refuse_writes("CIGD", "UPDATE", "rechazada"));
    EXPECT_EQ(post("M").ERROR, 1);
    EXPECT_TRUE(trace_has("ERROR AL ACTUALIZAR FACTURA FV-1 MODIFICADA EN ORDEN DE PAGO"))
        << testing::PrintToString(trace());
    EXPECT_EQ(everything(), " |  | :CP-  |  | ");
    ASSERT_TRUE(testkit::allow_writes("CIGD"));
    // The same call with the obstacle gone. It draws 000001, so the failed attempt used up no
    // number.
    EXPECT_EQ(post("M").ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(marks(), "C:CP-000001 202612");
    EXPECT_EQ(testkit::query_value("SELECT N_FACTURA FROM CIGD"), "FV-1");
    EXPECT_EQ(testkit::query_value("SELECT IMPUTACION || DB_CR FROM CIGH"), "220505CR");
}

// "FCT:DebugConta" not 0 writes the index list of each item and the validation of each line.
TEST_F(InvoiceTest, TheDebugParameterTracesIndicesAndValidation) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    EXPECT_EQ(trace_count("ValidarQMCH"), 0);
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = '1' WHERE IDVARIABLE = 'FCT:DebugConta'").empty());
    // Remembers where the trace stands, so the counts below leave out what the first posting
    // wrote.
    const std::size_t from = trace().size();
    ASSERT_EQ(post().ERROR, 0) << testing::PrintToString(trace());
    // One index list for each item's account.
    EXPECT_EQ(trace_count(" VERrefCTL reffct# 0", from), 2);
    // Each text has to come exactly once, so a validation run twice or a line checked twice would
    // fail here.
    for (const char* text :
         {" FILTRADO DEL CUI SELECT * FROM CUI  WHERE  CUI.COMPANIA = 'PRINCIPAL' AND  "
          "CUI.CUENTA = '513525' ORDER BY CUI.INDICE",
          "----------------ValidarQMCH---------------------", " RECORDS(QMCH) 2",
          " GLO:CIAUSR PRINCIPAL QMCH:Cuenta 513525 LOC:INDICES %CCOSTO QMCH:UBICACION",
          "CUENTA 513525 INDICES %CCOSTO VALOR 1000 ERRORR# 0 CONTINUA# 1",
          "CUENTA 220505 INDICES %TERCERO VALOR 1000 ERRORR# 0 CONTINUA# 1"}) {
        EXPECT_EQ(trace_count(text, from), 1) << text << "\n" << testing::PrintToString(trace());
    }
    // A line the validation refuses says so in its own line.
    account("513526", {"5135"}, {"Ccosto"});
    // The blank cost centre is what gets refused: 513526 has the index Ccosto, and the sides are
    // equal.
    items({{"513526", "DB", 1000, ""}, {"220505", "CR", 1000, ""}});
    const std::size_t refused = trace().size();
    EXPECT_EQ(post().ERROR, 1);
    EXPECT_EQ(
        trace_count("CUENTA 513526 INDICES %CCOSTO VALOR 1000 ERRORR# 1 CONTINUA# 1", refused), 1)
        << testing::PrintToString(trace());
}

TEST_F(InvoiceTest, TwoPostingsOfOneInvoiceAtOnceLeaveOneVoucher) {
    invoice();
    items({{"513525", "DB", 1000}, {"220505", "CR", 1000, ""}});
    // 9 is a result the posting does not give, so a thread that stops early, for example because
    // its connection did not open, shows up in the checks.
    std::uint8_t results[2] = {9, 9};
    auto run = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        // A queue for each thread, as `handed` belongs to the fixture and both would write to it.
        rt::Queue<MchRecord> mine;
        FCT.clear();
        FCT.CNSFCT = "F1";
        DtoInvoiceGroup g;
        g.TIPO = "N";
        CONT_FCT(g, mine);
        results[who] = g.ERROR;
        // Tables are closed while their connection still exists: `c` ends with this lambda, and
        // the pointer to it is dropped just before that.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        // Both threads are joined before the results and the tables are read.
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
    }
    // Both succeed, because the one that comes second finds the invoice posted and replaces its
    // voucher. Hence one voucher of 2 lines, balances of 1000 and not 2000, and a last number of
    // 1.
    EXPECT_EQ(results[0], 0) << testing::PrintToString(trace());
    EXPECT_EQ(results[1], 0) << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE MCPCNS = 'F1'"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'F1'"), "2");
    EXPECT_EQ(moved("5135"), "1000.0/0.0");
    EXPECT_EQ(moved("2205"), "0.0/1000.0");
    EXPECT_EQ(last_number("CP"), "1");
}

}  // namespace
