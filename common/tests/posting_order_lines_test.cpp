// The posting of a payment order's own lines: one voucher line per order line, the bank's
// third party on bank lines, the voucher number and the order's consecutive, the marks on
// the order and its items, all of it undone on any failure.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/posting.h"
#include "common/posting/orders/order_lines.h"
#include "data/schema.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cpc.h"
#include "data/tables/cue.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace {

// The fixture keeps one order, O1, with one item, F1, and lets each test vary the order and its
// lines. post() hands over just the order's key; voucher(), lines(), marks() and moved() then read
// the tables back as text, so a test compares whole rows at once and a stray extra row shows up in
// the string. An ASSERT_ that fails inside one of these helpers leaves that helper, not the test
// that called it.
class OrderLinesTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero"}) company_index(index);
        // The payable is registered with two codes, its own and 2205, and the tests read its
        // balance under 2205. Both accounts ask for a third party and neither for a cost centre,
        // so the voucher lines come out with an empty cost centre although line() stores 100 on
        // the order line.
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("111005", {"111005"}, {"Tercero"});
        bank_kind("PRINCIPAL", "8");
        voucher_type("CE", 0);
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = "2026";
            CPC.MES = "12";
            CPC.CERRADO = 0;
        }));
        // The parameters of class P name the voucher type CE. Class C gets no row here, and the
        // refusal test relies on that.
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "P";
            VCF.CBTE_FCT = "CE";
        }));
        // T1 is the order's third party and B1 the bank's. Voucher lines show the NIT instead of
        // the id, so the two NITs must differ for a test to tell whose party landed on a bank
        // line.
        for (auto [id, nit] : {std::pair{"T1", "900000001"}, std::pair{"B1", "900000099"}}) {
            ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [&] {
                PRO.IDTERCERO = id;
                PRO.NIT = nit;
            }));
        }
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "0700123456";
            BCT.TERCERO = "B1";
        }));
        // The item has the same bank, branch and account as the BCT row above, which links the
        // order to B1. Its cheque, CH123, comes back as REFERENCIA2 on the voucher lines.
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [] {
            CIGD.CNSCIG = "O1";
            CIGD.CNSFCT = "F1";
            CIGD.BANCO = "07";
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "0700123456";
            CIGD.N_CHEQUE = "CH123";
        }));
        order();
    }
    // The kind of account 111005 in the company's chart.
    static void bank_kind(const char* company, const char* kind) {
        // The kind belongs to a company's chart, so a test can make 111005 a bank account in one
        // company and leave it ordinary in another.
        ASSERT_TRUE(demo::upsert(CUE, CUE.CUELLAVE, [&] {
            CUE.COMPANIA = company;
            CUE.CUENTA = "111005";
            CUE.IND_APLICA = kind;
        }));
    }
    static void order(double value = 500, double paid = 500, const char* klass = "P",
                      const char* own = "") {
        // Called again, it writes the same row O1 with the defaults, which is how a loop puts back
        // the value, class or consecutive that the previous case changed. The posting marks are
        // not among the fields set here.
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.CNSCIG = "O1";
            CIG.COMPANIA = "PRINCIPAL";
            CIG.CLASE = klass;
            CIG.N_ORDEN = "OP-1";
            CIG.IDTERCERO = "T1";
            CIG.FECHA = rt::make_date(12, 20, 2026);
            CIG.VALOR = value;
            CIG.VALOR_PAGADO = paid;
            CIG.N_CBTE = own;
        }));
    }
    static void line(std::int16_t n, const char* account, const char* side, double value,
                     const char* detail = "") {
        // Lines of one item share their key: a line is told by its instalment.
        ASSERT_TRUE(
            testkit::query("DELETE FROM CIGH WHERE N_CUOTA = " + std::to_string(n)).empty());
        rt::OpenedHere cigh(CIGH);
        CIGH.clear();
        {
            CIGH.CNSCIG = "O1";
            CIGH.CNSFCT = "F1";
            CIGH.N_CUOTA = n;
            CIGH.IMPUTACION = account;
            CIGH.DB_CR = side;
            CIGH.VALOR = value;
            // T1 goes on the bank line as well, so a bank line that shows 900000099 in the voucher
            // took it from the bank account and not from the order line.
            CIGH.IDTERCERO = "T1";
            CIGH.CCOSTO = "100";
            CIGH.DETALLE = detail;
        }
        ASSERT_TRUE(CIGH.add()) << rt::driver_message();
    }
    static std::uint8_t post(std::optional<std::string_view> mode = "N", const char* key = "O1") {
        // The buffer is emptied first so that it holds nothing but the key: CONT_CIGH has to fetch
        // the order by itself. An empty optional stands for a call without a mode, which is not
        // the same as the default "N".
        CIG.clear();
        CIG.CNSCIG = key;
        return CONT_CIGH(mode);
    }
    static std::string voucher() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, REFERENCIA1, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE FROM MCP WHERE MCPCNS = 'O1'",
            "{} {} {} {}/{} {} {}");
    }
    static std::string lines() {
        // TIPO DESC puts DB before CR, then account and amount settle the order, so the text does
        // not depend on how the rows were inserted. The brackets hold third party and cost centre:
        // [900000001|] has a party and no cost centre.
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, DOCUMENTO, IDTERCERO, CCOSTO, REFERENCIA1, REFERENCIA2, "
            "DETALLE, TABLA, ANO_CAUS, MES_CAUS FROM MCH WHERE MCPCNS = 'O1' ORDER BY TIPO "
            "DESC, CUENTA, VALOR",
            "{} {} {} {} [{}|{}] {}/{} {} {} {}{}", "; ");
    }
    static std::string marks() {
        // An order never posted gives ":-   | :", all its fields blank; a posted one gives
        // "C:CE-000001 202612 00000001 | 1:O1". The part after the bar is the item, whose MCPCNS
        // holds the key of the voucher.
        return testkit::query_joined(
                   "SELECT EST_CONTAB, COMPROBANTE, DOCUMENTO, ANOCNT, MESCNT, N_CBTE FROM CIG "
                   "WHERE "
                   "CNSCIG = 'O1'",
                   "{}:{}-{} {}{} {}") +
               " | " +
               testkit::query_joined("SELECT ESTADO, MCPCNS FROM CIGD WHERE CNSCIG = 'O1'",
                                     "{}:{}");
    }
    static std::string moved(const std::string& account) {
        // Several balance rows would come out separated by commas, so a match with a single pair
        // also shows that there is one row for the account and month.
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '12'",
                                     "{}/{}", ",");
    }
    long boxes(const std::string& text) const {
        long n = 0;
        for (const auto& e : ui_->events) n += e.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(OrderLinesTest, EachOrderLineBecomesAVoucherLine) {
    // Two lines on one account and structure stay two; the bank line takes the bank's party.
    line(1, "220505", "DB", 300, "anticipo");
    line(2, "220505", "DB", 200);
    line(3, "111005", "CR", 500);
    ASSERT_EQ(post(), 0) << testing::PrintToString(trace());
    EXPECT_EQ(voucher(), "CE 000001 00000001 500.0/500.0 3 COMPROMISOS");
    const std::string written = lines();
    // The 200 line sorts ahead of the 300 one and has no detail, so the text cut before " CIG "
    // ends in the blank that stands ahead of the empty detail.
    EXPECT_EQ(written.substr(0, written.find(" CIG ")),
              "220505 DB 200.0 000001 [900000001|] 00000001/CH123 ");
    EXPECT_NE(written.find("220505 DB 300.0 000001 [900000001|] 00000001/CH123 anticipo CIG "
                           "202612"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("111005 CR 500.0 000001 [900000099|] 00000001/CH123"), std::string::npos)
        << written;
    EXPECT_EQ(marks(), "C:CE-000001 202612 00000001 | 1:O1");
    EXPECT_EQ(moved("2205"), "500.0/0.0");
    EXPECT_EQ(moved("111005"), "0.0/500.0");
    EXPECT_EQ(boxes("Proceso Realizado"), 0);  // mode "N" on an order never posted

    // Posted again (mode "M"): the voucher replaced under its type, number and consecutive,
    // nothing drawn, the balances moved once; the box once.
    line(1, "220505", "DB", 100);
    // Instalment 2 is left at 200, so the debits come to 100 + 200 = 300 against the new credit of
    // 300, still on three lines. The balance must go from 500 to 300; adding the new voucher
    // without taking out the old one would give 800.
    line(3, "111005", "CR", 300);
    ASSERT_EQ(post("M"), 0) << testing::PrintToString(trace());
    EXPECT_EQ(voucher(), "CE 000001 00000001 300.0/300.0 3 COMPROMISOS");
    EXPECT_EQ(last_number("CE"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM GCSS"), "1");
    EXPECT_EQ(moved("2205"), "300.0/0.0");
    EXPECT_EQ(moved("111005"), "0.0/300.0");
    EXPECT_EQ(boxes("Proceso Realizado"), 1);
}

TEST_F(OrderLinesTest, ARefusedOrderWritesNothing) {
    // Each case takes a good order and arrange() spoils one thing in it. With all lines at 0 the
    // two sides still agree, so that order has to be refused for its zero total and not for a
    // difference. The lambdas return nothing because ASSERT_ can be used only in functions
    // returning void.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string_view> mode;
        std::vector<const char*> trace;
    } cases[] = {
        {"value and value paid differ",
         [] { order(1000, 900); },
         "N",
         {"ERROR VALOR DE LA ORDEN 1,000.00 DIFERENTE AL VALOR PAGADO 900.00"}},
        {"nothing paid",
         [] { order(0, 0); },
         "N",
         {"ERROR VALOR PAGADO MENOR Ó IGUAL A CERO 0.00"}},
        {"lines of 500 and 400",
         [] {
             ASSERT_TRUE(testkit::query("UPDATE CIGH SET VALOR = 400 WHERE N_CUOTA = 3").empty());
         },
         "N",
         {"DOCUMENTO DESCUADRADO PARA ORDEN OP-1", "VALOR DEBITO  500.00", "VALOR CREDITO 400.00"}},
        {"lines of 0",
         [] { ASSERT_TRUE(testkit::query("UPDATE CIGH SET VALOR = 0").empty()); },
         "N",
         {"DOCUMENTO EN CERO PARA ORDEN OP-1", "VALOR DEBITO  0.00"}},
        {"a class without parameters",
         [] { order(500, 500, "C"); },
         "N",
         {"PARAMETROS DE COMPROMISOS NO ENCONTRADOS"}},
        {"no voucher type outside mode N",
         [] {},
         std::nullopt,
         {"COMPROBANTE  NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES , DE LA ORDEN OP-1, "
          "DEL TERCERO T1"}},
        {"no consecutive for the order",
         [] { ASSERT_TRUE(testkit::refuse_writes("GCSS", "INSERT", "rechazada")); },
         "N",
         {"CONSECUTIVO PARA ORDEN OP-1 NO GENERADO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal on GCSS must be lifted before a case builds its data. order() and line()
        // then write the same rows again, so no case inherits another's amounts or class.
        ASSERT_TRUE(testkit::allow_writes("GCSS"));
        order();
        line(1, "220505", "DB", 500);
        line(3, "111005", "CR", 500);
        c.arrange();
        ui_->events.clear();
        EXPECT_EQ(post(c.mode), 1);
        for (const char* text : c.trace) {
            EXPECT_TRUE(trace_has(text)) << text << testing::PrintToString(trace());
        }
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC"), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN"), "0");
        // A refused posting must not use up a voucher number: CE stays at 0, so the next good
        // posting takes 000001.
        EXPECT_EQ(last_number("CE"), "0");
        EXPECT_EQ(marks(), ":-   | :");
        EXPECT_EQ(boxes("Proceso Realizado"), 0);
    }
    // A blank order number: nothing, no box.
    const std::size_t before = trace().size();
    // Mode "M" is the one that announces a finished posting, so it shows that a blank key ends
    // before that point, and with 0 instead of the 1 of a refusal.
    EXPECT_EQ(post("M", ""), 0);
    EXPECT_EQ(trace().size(), before);
    EXPECT_EQ(boxes("Proceso Realizado"), 0);
}

TEST_F(OrderLinesTest, AFailedRepostingKeepsTheEarlierVoucher) {
    line(1, "220505", "DB", 500);
    line(3, "111005", "CR", 500);
    ASSERT_EQ(post("N"), 0) << testing::PrintToString(trace());
    const std::string before = voucher() + " | " + lines() + " | " + marks() + " | " +
                               moved("2205") + " | " + moved("111005");
    // The condition refuses rows on 111005 alone, so the voucher's other rows are free to be
    // written before the failure. The new amounts of 700 differ from the 500 already posted, so
    // anything left of the failed voucher would change the snapshot.
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "rechazada", "NEW.CUENTA = '111005'"));
    line(1, "220505", "DB", 700);
    line(3, "111005", "CR", 700);
    ui_->events.clear();
    EXPECT_EQ(post("M"), 1);
    EXPECT_TRUE(
        trace_has("ERROR AL CREAR MOVIMIENTO CONTABLE, PARA ORDEN OP-1 DEL TERCERO T1 (MCH)"))
        << testing::PrintToString(trace());
    EXPECT_EQ(voucher() + " | " + lines() + " | " + marks() + " | " + moved("2205") + " | " +
                  moved("111005"),
              before);
    EXPECT_EQ(boxes("Proceso Realizado"), 0);  // an order posted before, its reposting refused
}

TEST_F(OrderLinesTest, TheBanksThirdPartyAndTheOrdersOwnConsecutive) {
    struct Case {
        const char* name;
        const char* kinds_company;  // the company whose chart makes 111005 a bank account
        const char* own;            // the order's consecutive before the posting
        const char* bank_third;
        const char* reference;
    } cases[] = {
        {"a bank account of the company", "PRINCIPAL", "", "900000099", "00000001"},
        {"a bank account of another company only", "OTRA", "", "900000001", "00000001"},
        {"an order with its consecutive", "PRINCIPAL", "CE-77", "900000099", "CE-77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CUE is emptied too, or the kind 8 that SetUp gave PRINCIPAL would still make 111005 its
        // bank account in the second case. The consecutives start afresh because two cases expect
        // 00000001. Accounts, kind and voucher type are then made again before posting.
        for (const char* table : {"MCP", "MCH", "SAC", "CBTN", "GCSS", "GCSP", "CUE"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + table).empty());
        }
        account("220505");
        account("111005");
        bank_kind(c.kinds_company, "8");
        voucher_type("CE", 0);
        order(500, 500, "P", c.own);
        line(1, "220505", "DB", 500);
        line(3, "111005", "CR", 500);
        ASSERT_EQ(post(), 0) << testing::PrintToString(trace());
        EXPECT_EQ(testkit::query_value("SELECT IDTERCERO FROM MCH WHERE CUENTA = '111005'"),
                  c.bank_third);
        // DISTINCT spreads the check over all the voucher lines: one with another reference would
        // lengthen the text. Lines, header and order must agree, so an order that arrives with
        // CE-77 shows CE-77 in all three places.
        EXPECT_EQ(testkit::query_joined("SELECT DISTINCT REFERENCIA1 FROM MCH", "{}") + " " +
                      testkit::query_value("SELECT REFERENCIA1 FROM MCP") + " " +
                      testkit::query_value("SELECT N_CBTE FROM CIG"),
                  std::string(c.reference) + " " + c.reference + " " + c.reference);
    }
}

}  // namespace

// Two postings of one order at once, each on its own connection: the second waits for the
// first and replaces its voucher, so one voucher stands, the balances moved once and one
// consecutive drawn.
TEST_F(OrderLinesTest, TwoPostingsOfOneOrderAtOnceLeaveOneVoucher) {
    line(1, "220505", "DB", 500);
    line(2, "111005", "CR", 500);
    // 9 is neither the 0 of success nor the 1 of a refusal, so a thread that stops early at its
    // ASSERT_ is not taken for a finished posting. Each thread writes its own element, and both
    // are read after the joins.
    std::uint8_t results[2] = {9, 9};
    auto run = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        results[who] = post();
        // Tables are closed while `c` is still this thread's connection, and the thread lets go of
        // `c` before the lambda ends and destroys it. In another order, tables or thread could be
        // left holding a dead connection.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
    }
    EXPECT_EQ(results[0], 0) << testing::PrintToString(trace());
    EXPECT_EQ(results[1], 0) << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE MCPCNS = 'O1'"), "1");
    // Two lines and not four: the second posting took out the first one's lines before writing its
    // own.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'O1'"), "2");
    EXPECT_EQ(moved("2205"), "500.0/0.0");
    EXPECT_EQ(moved("111005"), "0.0/500.0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM GCSS"), "1");
    EXPECT_EQ(testkit::query_value("SELECT N_CBTE FROM CIG WHERE CNSCIG = 'O1'"), "00000001");
}
