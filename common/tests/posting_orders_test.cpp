// The posting of payment orders and receipts: the voucher of the payables, notes and
// withholdings against the paying bank account, the cheque and disbursement numbers, the
// marks on the orders, and two postings on one bank account at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/treasury.h"
#include "data/schema.h"
#include "data/tables/bct.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cign.h"
#include "data/tables/cigt.h"
#include "data/tables/cpb.h"
#include "data/tables/cpc.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/pro.h"
#include "data/tables/sbc.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/queue.h"
#include "runtime/sql.h"

namespace {

// The fixture builds one bank account, two voucher types and the order O1, and leaves further
// orders to the tests. post() fills the buffers and the queue that CONT_CIG reads; header(),
// lines(), marks(), counter() and moved() turn the result into text. Numbers start from known
// values, so the expected texts can name them in full.
class OrderPostingTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        GLO.FCIERRE = rt::make_date(12, 31, 2026);
        for (const char* index : {"Ccosto", "Tercero"}) company_index(index);
        // The index lists decide what a voucher line keeps: 220505 and 236525 take the third
        // party, 513525 the cost centre, while the bank account shows empty brackets in lines().
        // 529595 asks for nothing.
        account("11100501", {"11100501", "1110"});
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("236525", {"236525", "2365"}, {"Tercero"});
        account("513525", {"513525"}, {"Ccosto"});
        account("529595", {"529595"});
        voucher_type("CE", 0);
        voucher_type("CP", 0);
        period("2026", "12", 0);
        for (const char* klass : {"P", "C"}) {
            // Both classes name CP here, while the bank account below names CE. Payments are
            // expected under CE and receipts under CP, so the type on a voucher tells which of the
            // two sources it came from.
            ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [&] {
                VCF.CLASE = klass;
                VCF.CBTE_FCT = "CP";
            }));
        }
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "C07";
            BCT.COD_CONTABLE = "11100501";
            BCT.COMPROBANTE = "CE";
            // Each counter holds the next number to give out, not the last one given: a cheque
            // takes 57 and leaves 58, a transfer takes 500 and leaves 501. The number is written
            // with eight digits, 00000057.
            BCT.CONSECUTIVO = 57;
            BCT.CONSECUTIVOT = 500;
        }));
        ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [] {
            CPB.CPTBCO = "11100501";
            CPB.IND_APLICA = "4";
        }));
        for (const char* form : {"CHQ", "TRF"}) {
            const std::string f = form;
            ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [&] {
                FPF.FORMAPAGO = f;
                FPF.DESCRIPCION = "Pago " + f;
                // C stands for a cheque and T for a transfer. group() passes the kind separately,
                // and the transfer case relies on it: its orders carry the form CHQ and still draw
                // a transfer number.
                FPF.EGRESOBCO = f == "CHQ" ? "C" : "T";
            }));
        }
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T55";
            PRO.NIT = "900000055";
            PRO.RAZON_SOCIAL = "Proveedor";
        }));
        // The amounts fit together: a payable of 1000 less a withholding of 100 leaves the 900
        // that the bank pays, which is also the order's value.
        order("O1");
        payable("O1", "220505", 1000);
        withholding("O1", "236525", 100);
    }
    static void period(const char* year, const char* month, std::int16_t closed) {
        // The key is company, year and month, so a second call with 1 closes the month that SetUp
        // opened.
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = year;
            CPC.MES = month;
            CPC.CERRADO = closed;
        }));
    }
    static void order(const std::string& number, const std::string& klass = "P",
                      const std::string& payment = "", double value = 900) {
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.COMPANIA = "PRINCIPAL";
            CIG.CNSCIG = number;
            CIG.CLASE = klass;
            CIG.N_ORDEN = "OP-" + number;
            CIG.FECHA = rt::make_date(12, 18, 2026);
            CIG.IDTERCERO = "T55";
            CIG.CNSCIGT = payment;
            CIG.VALOR = value;
        }));
        // The item's invoice number, FV- and the order number, is what payable and withholding
        // lines show as REFERENCIA2, while the bank line shows the cheque there. The global
        // payment, when there is one, goes on both order and item.
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [&] {
            CIGD.CNSCIG = number;
            CIGD.CNSFCT = "F-" + number;
            CIGD.N_FACTURA = "FV-" + number;
            CIGD.FORMAPAGO = "CHQ";
            CIGD.VALOR = value;
            CIGD.BANCO = "07";
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "C07";
            CIGD.CNSCIGT = payment;
        }));
    }
    static void order_line(const std::string& number, const std::string& columns,
                           const std::string& values) {
        // The line copies the global payment from the order, so order() must come first. `columns`
        // and `values` are joined into the statement as they are: they have to match in number and
        // order, and the caller puts the quotes around texts.
        const std::string payment =
            testkit::query_value("SELECT CNSCIGT FROM CIG WHERE CNSCIG = '" + number + "'");
        ASSERT_TRUE(testkit::query("INSERT INTO CIGH (CNSCIG, CNSFCT, N_FACTURA, CNSCIGT, " +
                                   columns + ") VALUES ('" + number + "', 'F-" + number +
                                   "', 'FV-" + number + "', '" + payment + "', " + values + ")")
                        .empty());
    }
    static void payable(const std::string& number, const std::string& account, double value,
                        const std::string& side = "CR") {
        // CXP_CXC '1' marks the line as a payable. Its side is the one on which the debt was
        // recorded, and the voucher cancels it on the other: a CR payable of 1000 is posted as DB
        // 1000.
        order_line(number, "IMPUTACION, VALOR, DB_CR, CXP_CXC",
                   "'" + account + "', " + rt::num_text(value) + ", '" + side + "', '1'");
    }
    static void withholding(const std::string& number, const std::string& account, double value) {
        // A withholding gives its side in NTZ instead of DB_CR and is posted on that same side,
        // CR. Its base of 1000 at a rate of 10 agrees with the 100 that SetUp passes as value.
        order_line(
            number, "IMPUTACION, VALOR, NTZ, IND_RET, CXP_CXC, BASE, TASA, CPTORETEN",
            "'" + account + "', " + rt::num_text(value) + ", 'CR', '1', ' ', 1000, 10, 'SERV'");
    }
    static void parameter(const std::string& key, const std::string& value) {
        // The parameter is read first so that its row exists; on a table without that row the
        // UPDATE would change nothing and the test would run with the default.
        LEERVSV(key, 0, "prueba", "Alfanumerica", "N");
        ASSERT_TRUE(
            testkit::query("UPDATE VSV SET DATO = '" + value + "' WHERE IDVARIABLE = '" + key + "'")
                .empty());
    }
    // The order's item and payment form into their buffers, as the caller leaves them.
    static void load(const std::string& number) {
        CIG.clear();
        CIG.CNSCIG = number;
        ASSERT_TRUE(CIG.get(CIG.CIGLLAVE0));
        // The item is looked up by order number alone and the first row is taken, enough here
        // because order() makes one item per order. It has to be read before the payment form,
        // whose key comes from it.
        CIGD.clear();
        ASSERT_TRUE(CIGD.send_sql("SELECT * FROM CIGD WHERE CIGD.CNSCIG = '" + number + "'"));
        ASSERT_TRUE(CIGD.next());
        FPF.clear();
        FPF.FORMAPAGO = CIGD.FORMAPAGO.clip();
        ASSERT_TRUE(FPF.get(FPF.FPFLLAVE));
    }
    static DtoPostingGroup group(const std::string& kind = "C") {
        // The cheque and disbursement numbers are left blank, because the posting fills them in. A
        // test that posts twice takes a new group, so the numbers returned the second time come
        // from the tables and not from the first call.
        DtoPostingGroup g;
        g.GEN_EGRESO = 1;
        g.EGRESO_BCO = 1;
        g.BANCO = "07";
        g.SUCURSAL = "001";
        g.CTA_BCO = "C07";
        g.EGRESOBCO = kind;
        return g;
    }
    std::uint8_t post(const std::vector<std::string>& numbers, DtoPostingGroup& g) {
        // The buffers hold the last order of the list, as after a caller's loop, while the queue
        // holds them all in the order given. `numbers` must not be empty, since back() has no
        // meaning on an empty vector.
        load(numbers.back());
        rt::Queue<OrderEntry> orders;
        for (const std::string& n : numbers) {
            orders.buffer.CNSCIG = n;
            orders.add();
        }
        return CONT_CIG(orders, handed, g);
    }
    static std::string lines(const std::string& key = "O1") {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, IDTERCERO, COMPROBANTE, DOCUMENTO, REFERENCIA1, "
            "REFERENCIA2, TABLA FROM MCH WHERE MCPCNS = '" +
                key + "' ORDER BY TIPO DESC, CUENTA, VALOR",
            "{} {} {} [{}] {}-{} {}/{} {}", "; ");
    }
    static std::string header(const std::string& key = "O1") {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, REFERENCIA1, "
            "REFERENCIA2 FROM MCP WHERE MCPCNS = '" +
                key + "'",
            "{}-{} {}/{} {} {}/{}", "; ");
    }
    static std::string marks(const std::string& number = "O1") {
        // For O1 paid by cheque this reads "C CE-000001 00000001 2 00000057 O1": order state,
        // voucher, disbursement, item state, cheque and voucher key. Item state 2 belongs to a
        // payment, 1 to a receipt.
        return testkit::query_joined(
            "SELECT CIG.EST_CONTAB, CIG.COMPROBANTE, CIG.DOCUMENTO, CIG.N_CBTE, CIGD.ESTADO, "
            "CIGD.N_CHEQUE, CIGD.MCPCNS FROM CIG, CIGD WHERE CIG.CNSCIG = CIGD.CNSCIG AND "
            "CIG.CNSCIG = '" +
                number + "'",
            "{} {}-{} {} {} {} {}");
    }
    static std::string counter() {
        return testkit::query_value("SELECT CONSECUTIVO FROM BCT WHERE BANCO = '07'");
    }
    static std::string moved(const std::string& account) {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    // The lines that CONT_CIG hands back. The queue lives as long as the fixture, so a second
    // posting finds the first one's lines in it and must replace them: after a refusal it is
    // expected to be empty.
    rt::Queue<QmchEntry> handed;
};

// ---- CONT_CIG ------------------------------------------------------------------------------

TEST_F(OrderPostingTest, AnOrderPaidByChequeCancelsItsPayable) {
    DtoPostingGroup g = group();
    ASSERT_EQ(post({"O1"}, g), 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.N_CHEQUE.clip(), "00000057");
    EXPECT_EQ(g.N_CBTE.clip(), "00000001");
    EXPECT_EQ(counter(), "58");
    EXPECT_EQ(header(), "CE-000001 1000.0/1000.0 3 00000001/00000057");
    EXPECT_EQ(lines(),
              "220505 DB 1000.0 [900000055] CE-000001 00000001/FV-O1 CIG; "
              "11100501 CR 900.0 [] CE-000001 00000001/00000057 CIG; "
              "236525 CR 100.0 [900000055] CE-000001 00000001/FV-O1 CIG");
    EXPECT_EQ(marks(), "C CE-000001 00000001 2 00000057 O1");
    // The bank line is what the other lines leave open: 1000 of debit less 100 of credit gives a
    // credit of 900.
    EXPECT_EQ(moved("11100501"), "0.0/900.0");
    EXPECT_EQ(handed.records(), 3);
    EXPECT_EQ(handed.entries()[0].TIPO.clip(), "DB");  // debits first

    // Posted again: the same type, number and cheque; the old lines out of the balances.
    DtoPostingGroup again = group();
    // Nothing in `again` says which cheque was used, so 00000057 has to come from what the first
    // posting stored. The counter stays at 58 and the bank balance at 900; counting the voucher
    // twice would show 1800.
    ASSERT_EQ(post({"O1"}, again), 0) << testing::PrintToString(trace());
    EXPECT_EQ(again.N_CHEQUE.clip(), "00000057");
    EXPECT_EQ(counter(), "58");
    EXPECT_EQ(header(), "CE-000001 1000.0/1000.0 3 00000001/00000057");
    EXPECT_EQ(moved("11100501"), "0.0/900.0");
    EXPECT_EQ(last_number("CE"), "1");
}

TEST_F(OrderPostingTest, ReceiptsGlobalPaymentsAndTransfers) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> orders;
        const char* kind;
        const char* key;
        const char* header;
        const char* lines;
        const char* cheque;
        const char* state;
    } cases[] = {
        {"a cash receipt: no cheque, items 1, the disbursement of its class",
         [] {
             // The order's value stays at its default of 900 while its one line is 500. The
             // expected bank line is 500, so it follows the lines and not the value of the order.
             // The payable is recorded as DB, which turns both sides round: bank DB, payable CR.
             order("R1", "C");
             payable("R1", "220505", 500, "DB");
         },
         {"R1"},
         "C",
         "R1",
         "CP-000001 500.0/500.0 2 00000001/",
         "11100501 DB 500.0 [] CP-000001 00000001/ CIG; "
         "220505 CR 500.0 [900000055] CP-000001 00000001/FV-R1 CIG",
         "",
         "1"},
        {"two orders of one global payment: one voucher under the payment",
         [] {
             // The payment's own row has to exist, since the posting writes the voucher type,
             // number and disbursement on it. A1 and A2 carry G1, so 300 and 200 keep a debit line
             // each and share one bank credit of 500.
             ASSERT_TRUE(demo::upsert(CIGT, CIGT.CIGTLLAVE0, [] { CIGT.CNSCIGT = "G1"; }));
             order("A1", "P", "G1");
             payable("A1", "220505", 300);
             order("A2", "P", "G1");
             payable("A2", "220505", 200);
         },
         {"A1", "A2"},
         "T",
         "G1",
         "CE-000001 500.0/500.0 3 00000001/00000500",
         "220505 DB 200.0 [900000055] CE-000001 00000001/FV-A2 CIGT; "
         "220505 DB 300.0 [900000055] CE-000001 00000001/FV-A1 CIGT; "
         "11100501 CR 500.0 [] CE-000001 00000001/00000500 CIGT",
         "00000500",
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        DtoPostingGroup g = group(c.kind);
        ASSERT_EQ(post(c.orders, g), 0) << testing::PrintToString(trace());
        // Vouchers of the earlier case stay in the tables; reading by key, R1 or G1, keeps them
        // out of the comparison.
        EXPECT_EQ(header(c.key), c.header);
        EXPECT_EQ(lines(c.key), c.lines);
        EXPECT_EQ(g.N_CHEQUE.clip(), c.cheque);
        for (const std::string& o : c.orders) {
            EXPECT_EQ(testkit::query_value("SELECT ESTADO FROM CIGD WHERE CNSCIG = '" + o + "'"),
                      c.state);
        }
        // Voucher numbers start again at 000001 for each case. The disbursement numbers are not
        // reset, and both cases still expect 00000001, because receipts and payments count theirs
        // separately by class.
        ASSERT_TRUE(testkit::query("DELETE FROM CBTN").empty());
        voucher_type("CE", 0);
        voucher_type("CP", 0);
    }
    EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, DOCUMENTO, N_CBTE FROM CIGT", "{}-{} {}"),
              "CE-000001 00000001");
    EXPECT_EQ(testkit::query_value("SELECT CONSECUTIVOT FROM BCT"), "501");
}

TEST_F(OrderPostingTest, NotesOfAnOrderWhenTheyAreCounted) {
    // A credit note on the payable's own account lowers it; one on another account makes
    // its own line with the invoice item's structure.
    auto note = [](const char* account, double value, const char* klass, std::int16_t item) {
        // N_NDCH ties a note to the invoice item of the same number, which matters for the note
        // whose account asks for a cost centre.
        ASSERT_TRUE(testkit::query("INSERT INTO CIGN (CNSCIG, CNSFCT, IMPUTACION, VALOR, DB_CR, "
                                   "CLASENOTA, N_NDCH) VALUES ('O1', 'F-O1', '" +
                                   std::string(account) + "', " + rt::num_text(value) +
                                   ", 'DB', '" + klass + "', " + rt::num_text(item) + ")")
                        .empty());
    };
    note("220505", 50, "C", 1);
    note("513525", 30, "D", 2);
    // N_CUOTA 2 matches the number of the second note, so the note's line on 513525 takes the cost
    // centre 100 from here. That account requires one, and the note itself has none.
    ASSERT_TRUE(demo::upsert(FCTI, FCTI.FCTILLAVE, [] {
        FCTI.CNSFCT = "F-O1";
        FCTI.N_CUOTA = 2;
        FCTI.CCOSTO = "100";
    }));
    DtoPostingGroup ignored = group();
    ASSERT_EQ(post({"O1"}, ignored), 0) << testing::PrintToString(trace());
    // With the parameter at its default the notes are left out and the payable is cancelled for
    // its full 1000.
    EXPECT_EQ(testkit::query_value("SELECT VALOR FROM MCH WHERE CUENTA = '220505'"), "1000.0");

    // Now both notes count. The 50 lowers the payable to 950, the 30 becomes a credit on 513525,
    // and the bank pays 950 - 100 - 30 = 820. The order is being posted again, so type, number and
    // cheque stay as they were.
    parameter("CIG:ContNDCN", "S");
    DtoPostingGroup counted = group();
    ASSERT_EQ(post({"O1"}, counted), 0) << testing::PrintToString(trace());
    EXPECT_EQ(lines(),
              "220505 DB 950.0 [900000055] CE-000001 00000001/FV-O1 CIG; "
              "11100501 CR 820.0 [] CE-000001 00000001/00000057 CIG; "
              "236525 CR 100.0 [900000055] CE-000001 00000001/FV-O1 CIG; "
              "513525 CR 30.0 [] CE-000001 00000001/FV-O1 CIG");
    EXPECT_EQ(testkit::query_value("SELECT CCOSTO FROM MCH WHERE CUENTA = '513525'"), "100");
}

TEST_F(OrderPostingTest, AClosedPeriodKeepsTheEarlierVoucher) {
    DtoPostingGroup g = group();
    ASSERT_EQ(post({"O1"}, g), 0);
    const std::string before = header() + " | " + lines() + " | " + moved("11100501");
    // The month is closed after a good posting, so the refusal is met with a voucher in place. The
    // old one must not be removed before the period has been accepted, or it would have to be
    // restored in full.
    period("2026", "12", 1);
    DtoPostingGroup again = group();
    EXPECT_EQ(post({"O1"}, again), 1);
    EXPECT_TRUE(trace_has("Periodo contable 202612 cerrado - Revise"));
    EXPECT_TRUE(trace_has(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE"))
        << testing::PrintToString(trace());
    EXPECT_EQ(header() + " | " + lines() + " | " + moved("11100501"), before);
    // The first posting left three lines in this queue; a refused one must not leave them for the
    // caller to take as its own.
    EXPECT_EQ(handed.records(), 0);
}

// A bank movement made again for a posted order posts the order again through CONT_CIG:
// one voucher, its numbers kept, the balances counted once.
TEST_F(OrderPostingTest, ARegeneratedMovementPostsTheOrderAgain) {
    // The bank's balance row for the month; its EGRESOS, read at the end, shows how often the
    // payment was counted.
    ASSERT_TRUE(demo::upsert(SBC, SBC.SBCLLAVE, [] {
        SBC.COMPANIA = "PRINCIPAL";
        SBC.ANO = "2026";
        SBC.MES = "12";
        SBC.BANCO = "07";
        SBC.SUCURSAL = "001";
        SBC.CTA_BCO = "C07";
        SBC.SALDO = 5000;
    }));
    // CREAR_MBC takes the order from the CIG buffer, so the key is set just before each call; the
    // posting in between has used the same buffer.
    CIG.clear();
    CIG.CNSCIG = "O1";
    ASSERT_EQ(CREAR_MBC("", 0), 0) << testing::PrintToString(trace());
    const std::string movement = testkit::query_value("SELECT CNSMBC FROM MBC");
    DtoPostingGroup g = group();
    // With the movement's key in TABLACNS the posting can write its disbursement and voucher
    // number back on that movement, which is what the check on MBC below reads.
    g.TABLACNS = movement;
    ASSERT_EQ(post({"O1"}, g), 0) << testing::PrintToString(trace());
    const std::string posted = header() + " | " + moved("11100501");
    EXPECT_EQ(testkit::query_joined("SELECT N_CBTE, DOCUMENTO FROM MBC", "{} {}"),
              "00000001 000001");

    CIG.clear();
    CIG.CNSCIG = "O1";
    // The 1 asks for the movement to be made again. All that was posted must look as before: three
    // voucher lines, the counter at 58, and 900 of outgoings where a second count would give 1800.
    ASSERT_EQ(CREAR_MBC("", 1), 0) << testing::PrintToString(trace());
    EXPECT_EQ(header() + " | " + moved("11100501"), posted);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "3");
    EXPECT_EQ(counter(), "58");
    EXPECT_EQ(testkit::query_value("SELECT EGRESOS FROM SBC WHERE MES = '12'"), "900.0");
}

// ---- CONT_CIG_1 ----------------------------------------------------------------------------

class PaymentOrderTest : public OrderPostingTest {
  protected:
    void SetUp() override {
        OrderPostingTest::SetUp();
        // The payment record is made after the base SetUp, when O1 exists. Its key is what
        // post_one() hands over in TABLACNS.
        record = payment_record("O1");
    }
    static std::string payment_record(const std::string& number) {
        CHQT.clear();
        CHQT.CNSCIG = number;
        CHQT.FORMAPAGO = "CHQ";
        CHQT.FUENTE = "CIG";
        CHQT.VALOR = 900;
        // EXPECT_ and not ASSERT_, because the function returns a value and ASSERT_ does not
        // compile there.
        EXPECT_TRUE(CHQT.add()) << rt::driver_message();
        // The highest key among the order's records is the row just added. The value of 900 is the
        // same for any order; tests with other amounts still expect a bank line that follows the
        // order lines.
        return testkit::query_value("SELECT MAX(CNSCHQT) FROM CHQT WHERE CNSCIG = '" + number +
                                    "'");
    }
    std::uint8_t post_one(const std::vector<std::string>& numbers, DtoPostingGroup& g,
                          const std::string& chqt) {
        // An empty list skips the buffers, so the case with an empty queue reaches CONT_CIG_1
        // instead of failing on front(). Here the buffers come from the first order, where post()
        // uses the last.
        if (!numbers.empty()) load(numbers.front());
        rt::Queue<OrderEntry> orders;
        for (const std::string& n : numbers) {
            orders.buffer.CNSCIG = n;
            orders.add();
        }
        g.TABLACNS = chqt;
        return CONT_CIG_1(orders, posted, g);
    }
    static std::string movement(const std::string& number = "O1") {
        // The bank movement is looked up under the order's own number. With no movement the result
        // is just the bar, and a second header or item row would appear in the text.
        return testkit::query_joined(
                   "SELECT CNSMBC, DB_CR, VALOR, ANO, MES, DIA FROM MBC WHERE CNSMBC = '" + number +
                       "'",
                   "{} {} {} {}{}{}") +
               " | " +
               testkit::query_joined(
                   "SELECT ITEM, CONCEPTO, DB_CR, VALOR FROM MBCD WHERE "
                   "CNSMBC = '" +
                       number + "' ORDER BY ITEM",
                   "{} {} {} {}", "; ");
    }
    std::string record;
    rt::Queue<MchRecord> posted;
};

TEST_F(PaymentOrderTest, TheOrderItsNumbersAndItsBankMovement) {
    DtoPostingGroup g = group();
    // No order O2 exists in this test, and the call is still expected to succeed with O1's voucher
    // alone: the first entry of the queue is the one posted.
    ASSERT_EQ(post_one({"O1", "O2"}, g, record), 0) << testing::PrintToString(trace());
    EXPECT_EQ(g.N_CHEQUE.clip(), "00000057");
    EXPECT_EQ(g.N_CBTE.clip(), "00000001");
    EXPECT_EQ(counter(), "58");
    EXPECT_TRUE(trace_has("CIGD:N_CHEQUE =  DTO:EGRESOBCO C"));
    EXPECT_EQ(header(), "CE-000001 1000.0/1000.0 3 00000001/00000057");
    EXPECT_EQ(lines(),
              "220505 DB 1000.0 [900000055] CE-000001 00000001/FV-O1 CIG; "
              "11100501 CR 900.0 [] CE-000001 00000001/00000057 CIG; "
              "236525 CR 100.0 [900000055] CE-000001 00000001/FV-O1 CIG");
    EXPECT_EQ(marks(), "C CE-000001 00000001 2 00000057 O1");
    // Unlike the voucher, the movement works with the net amount: both of its items are 900, with
    // the payable at 900 and not at 1000, and no item for the withholding.
    EXPECT_EQ(posted.records(), 3);
    // The movement under the order's number, dated by the order (no cheque batch).
    EXPECT_EQ(movement(), "O1 CR 900.0 20261218 | 0001 220505 DB 900.0; 0002 11100501 CR 900.0");

    // Again, with the debug lines on: the same numbers, no counter moved, one voucher and one
    // movement.
    parameter("Cont_cig:Debug", "1");
    DtoPostingGroup again = group();
    ASSERT_EQ(post_one({"O1"}, again, record), 0) << testing::PrintToString(trace());
    EXPECT_EQ(again.N_CHEQUE.clip() + " " + again.N_CBTE.clip(), "00000057 00000001");
    EXPECT_EQ(counter(), "58");
    EXPECT_EQ(header(), "CE-000001 1000.0/1000.0 3 00000001/00000057");
    EXPECT_EQ(moved("11100501"), "0.0/900.0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "1");
    EXPECT_TRUE(trace_has("FINALIZA ValidarQMCH  ERRORR# 0 LOC:ERROR 0 CONTINUA# 1"));
    EXPECT_TRUE(trace_has(" INICIA Crear_MCH RECORDS(QMCH) 3 LOC:ERROR 0"));
}

TEST_F(PaymentOrderTest, WhatTheOrderAlreadyCarriesIsKept) {
    // Each case puts one number on the order beforehand. That number must be kept and its counter
    // left alone, while the other is drawn as usual: with EG-77 the cheque is still 57 and the
    // counter moves to 58, with cheque 00009999 the counter stays at 57 and the disbursement is
    // 00000001.
    struct Case {
        const char* name;
        const char* update;
        const char* cheque;
        const char* disbursement;
        const char* counter;
    } cases[] = {
        {"a disbursement number", "UPDATE CIG SET N_CBTE = 'EG-77'", "00000057", "EG-77", "58"},
        {"a cheque on the item", "UPDATE CIGD SET N_CHEQUE = '00009999'", "00009999", "00000001",
         "57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbers of the previous case are blanked and the bank counter set back before the
        // case's own update, which therefore has to come last. The voucher rows are not deleted,
        // so the second case posts over the first one's voucher.
        ASSERT_TRUE(testkit::query("UPDATE CIG SET N_CBTE = ' ', COMPROBANTE = ' ', DOCUMENTO = "
                                   "' '")
                        .empty());
        ASSERT_TRUE(testkit::query("UPDATE CIGD SET N_CHEQUE = ' '").empty());
        ASSERT_TRUE(testkit::query("UPDATE BCT SET CONSECUTIVO = 57").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM GCSS").empty());
        ASSERT_TRUE(testkit::query(c.update).empty());
        DtoPostingGroup g = group();
        ASSERT_EQ(post_one({"O1"}, g, record), 0) << testing::PrintToString(trace());
        EXPECT_EQ(g.N_CHEQUE.clip(), c.cheque);
        EXPECT_EQ(g.N_CBTE.clip(), c.disbursement);
        EXPECT_EQ(counter(), c.counter);
    }
}

TEST_F(PaymentOrderTest, ReceiptsOtherLinesAndLongAccounts) {
    // The shortened account must exist in the chart for the line to be posted. It asks for no
    // index, hence the empty brackets on a payable line that would show the third party on 220505.
    account("22050500000000000000", {"22050500000000000000"});
    struct Case {
        const char* name;
        const char* number;
        std::function<void()> arrange;
        const char* header;
        const char* lines;
        const char* cheque;
        const char* state;
    } cases[] = {
        {"a receipt: no cheque, items 1, the parameters' voucher type", "R1",
         [] {
             order("R1", "C", "", 500);
             payable("R1", "220505", 500, "DB");
         },
         "CP-000001 500.0/500.0 2 00000001/",
         "11100501 DB 500.0 [] CP-000001 00000001/ CIG; "
         "220505 CR 500.0 [900000055] CP-000001 00000001/FV-R1 CIG",
         "", "1"},
        {"a line neither payable nor withholding makes none; a long account is cut", "L1",
         [] {
             order("L1", "P", "", 700);
             payable("L1", "2205050000000000000001234", 700);
             // Both marks are blank, so this 50 is neither a payable nor a withholding. 529595 is
             // in the chart, so it is the marks and not an unknown account that keep it out: the
             // voucher totals 700 on two lines, where counting it would change the bank line.
             order_line("L1", "IMPUTACION, VALOR, DB_CR, CXP_CXC, IND_RET",
                        "'529595', 50, 'DB', ' ', ' '");
         },
         "CE-000001 700.0/700.0 2 00000001/00000057",
         "22050500000000000000 DB 700.0 [] CE-000001 00000001/FV-L1 CIG; "
         "11100501 CR 700.0 [] CE-000001 00000001/00000057 CIG",
         "00000057", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        DtoPostingGroup g = group();
        // The cases need no reset between them: the receipt numbers itself under CP and draws no
        // cheque, so the payment after it still finds CE at 000001 and the cheque at 57.
        ASSERT_EQ(post_one({c.number}, g, payment_record(c.number)), 0)
            << testing::PrintToString(trace());
        EXPECT_EQ(header(c.number), c.header);
        EXPECT_EQ(lines(c.number), c.lines);
        EXPECT_EQ(g.N_CHEQUE.clip(), c.cheque);
        EXPECT_EQ(testkit::query_value("SELECT ESTADO FROM CIGD WHERE CNSCIG = '" +
                                       std::string(c.number) + "'"),
                  c.state);
    }
}

TEST_F(PaymentOrderTest, ARefusedPostingLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> orders;
        const char* trace;
    } cases[] = {
        {"an empty queue", [] {}, {}, "CONT_CIG1 ORDEN NO ENCONTRADA"},
        {"a required cost centre left blank",
         [] { payable("O1", "513525", 0, "DB"); },
         {"O1"},
         "PARA LA CUENTA 513525 NO CARGO EL INDICE CCOSTO - REVISE"},
        {"an unknown payment record",
         [] { ASSERT_TRUE(testkit::query("DELETE FROM CHQT").empty()); },
         {"O1"},
         "CONT_CIG1 REGISTRO CHQT NO ENCONTRADO "},
    };
    // The cases build on one another. The blank cost centre line of the second stays on O1 for the
    // third, and `record` still names the payment record that the third has deleted. The line has
    // an amount of 0, and the cost centre is demanded even so.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The marks and the cheque counter are read after arrange(), so the comparison covers the
        // posting alone. A cheque number drawn before the refusal would show as 58 here.
        const std::string before = marks() + " | " + counter();
        DtoPostingGroup g = group();
        EXPECT_EQ(post_one(c.orders, g, record), 1);
        EXPECT_TRUE(trace_has(c.trace)) << testing::PrintToString(trace());
        EXPECT_EQ(marks() + " | " + counter(), before);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC"), "0");
        EXPECT_EQ(posted.records(), 0);
    }
    // Asked once after the loop, so it shows that the message was written in the course of the
    // cases without saying by which one.
    EXPECT_TRUE(
        trace_has(" CONT_CIG1 NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE"));
}

TEST_F(PaymentOrderTest, AGlobalPaymentIsPostedAgainUnderItsOwnKey) {
    ASSERT_TRUE(demo::upsert(CIGT, CIGT.CIGTLLAVE0, [] { CIGT.CNSCIGT = "G1"; }));
    // Both orders belong to G1 but only A1 gets a line and goes into the queue. The posting finds
    // its voucher key through A1 and then marks every order of the payment, which is why two are
    // expected with EST_CONTAB 'C'.
    order("A1", "P", "G1");
    payable("A1", "220505", 300);
    order("A2", "P", "G1");
    const std::string chqt = payment_record("A1");
    DtoPostingGroup g = group();
    ASSERT_EQ(post_one({"A1"}, g, chqt), 0) << testing::PrintToString(trace());
    EXPECT_EQ(header("G1"), "CE-000001 300.0/300.0 2 00000001/00000057");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CIG WHERE CNSCIGT = 'G1' AND "
                                   "EST_CONTAB = 'C'"),
              "2");
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT TABLA FROM MCH"), "CIGT");
    DtoPostingGroup again = group();
    // The earlier voucher must be looked up under G1 and not under A1. Otherwise its two lines
    // would stay beside the new ones, giving four lines and a balance of 600.
    ASSERT_EQ(post_one({"A1"}, again, chqt), 0) << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'G1'"), "2");
    EXPECT_EQ(moved("2205"), "300.0/0.0");
}

// Two postings drawing cheques from one bank account at once, each on its own connection:
// different numbers, the counter advanced once per cheque, one voucher per order; two
// postings of one order at once leave one voucher and one cheque.
TEST_F(PaymentOrderTest, TwoPostingsAtOnceOnOneBankAccount) {
    order("O2");
    payable("O2", "220505", 400);
    const std::string second = payment_record("O2");
    ASSERT_EQ(counter(), "57");
    LEERVSV("CIG:ContNDCN");  // the parameters made before, as a running office has them
    LEERVSV("Cont_cig:Debug");
    LEERVSV("Crear_Mbc:Debug");
    LEERVSV("CIG:RoundCIG");
    LEERVSV("OgenGCSS:Debug");
    LEERVSV("OgenGCSS:ManjSerie");
    LEERVSV("ControlBCO");
    std::string cheques[2];
    std::uint8_t results[2] = {9, 9};
    auto run = [&](int who, const std::string& number, const std::string& chqt) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        // The buffers are filled inside the thread and after use_connection(), because load()
        // reads the tables through the connection in use.
        load(number);
        rt::Queue<OrderEntry> orders;
        orders.buffer.CNSCIG = number;
        orders.add();
        // The queues and the group are local to the thread. The fixture's `posted` is one object,
        // and two postings writing to it at once would be a data race.
        rt::Queue<MchRecord> mine;
        DtoPostingGroup g = group();
        g.TABLACNS = chqt;
        results[who] = CONT_CIG_1(orders, mine, g);
        cheques[who] = g.N_CHEQUE.clip();
        // Tables are closed before the thread gives up its connection, as `c` is destroyed when
        // the lambda ends.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        std::thread a(run, 0, "O1", record), b(run, 1, "O2", second);
        a.join();
        b.join();
    }
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    // Which thread gets 57 is left open, so either number is accepted for either order. What
    // matters is that they differ and that the counter goes from 57 to 59, one step for each
    // cheque.
    EXPECT_NE(cheques[0], cheques[1]);
    EXPECT_TRUE((cheques[0] == "00000057" || cheques[0] == "00000058")) << cheques[0];
    EXPECT_TRUE((cheques[1] == "00000057" || cheques[1] == "00000058")) << cheques[1];
    EXPECT_EQ(counter(), "59");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT DOCUMENTO) FROM MCP"), "2");

    // The same order twice at once: one voucher, its cheque kept.
    {
        // O1 already has its cheque from the first round, so both threads must return that same
        // number and the counter stays at 59.
        std::thread a(run, 0, "O1", record), b(run, 1, "O1", record);
        a.join();
        b.join();
    }
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(cheques[0], cheques[1]);
    EXPECT_EQ(counter(), "59");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE MCPCNS = 'O1'"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'O1'"), "3");
    // O1 brings 1000 and O2 400. O1 has by now been posted three times, so each reposting must
    // have taken its earlier 1000 out of the balance.
    EXPECT_EQ(moved("220505"), "1400.0/0.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
