// The posting of a month's deferred items: the invoice's items, each its own line, in one
// voucher under the invoice's key in the month of the run block, when the month's deferred
// items not yet posted balance; all of it undone on any failure.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/posting.h"
#include "data/context/deferred_run.h"
#include "data/schema.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/ipf.h"
#include "data/tables/pro.h"
#include "data/tables/vcf.h"
#include "posting_kit.h"
#include "runtime/sql.h"

namespace {

// Seeds one invoice, F1, and one deferred charge, D1, runs CONT_DFRI on them and compares the
// stored rows as text. Two sets of rows drive a run: those deferred() writes decide whether the
// month may be posted, and those items() writes become the voucher's lines. post() sets the two
// keys and makes the call; voucher(), lines() and marks() then read back what it left.
// everything() joins those three with the balances and the drawn numbers, so that a refused run
// can be held against the state before it. The tests share the database, the table buffers and
// GLO, so a loop over cases has to put back what a case changed.
struct PostingDeferredItemsTestItem {
    const char* account;
    const char* side;
    double value;
    const char* cost_centre = "100";
    const char* detail = "";
};

// The defaults give December 2026, the month the seeded rows fall in. An empty month still makes a
// block, which is a different input from leaving the block out; the refused runs try both.
std::string block(const char* mode, const char* year = "2026", const char* month = "12") {
    GinGroup g;
    g.TIPO = mode;
    g.ANO = year;
    g.MES = month;
    return g.block();
}

class DeferredItemsTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero"}) company_index(index);
        // The third argument decides what a line of the account carries. Ccosto lets 513030 keep
        // its cost centre, shown as [|100]; Tercero lets 220505 keep the third party, shown as
        // [900000066|]; 170520 has neither and shows [|]. The shorter code in the second argument
        // is the parent that the balance checks read, as 5130 for 513030.
        account("513030", {"513030", "5130"}, {"Ccosto"});
        account("170520", {"170520", "1705"});
        account("220505", {"220505", "2205"}, {"Tercero"});
        // Both types start at 0, so the first number drawn from either is 000001.
        voucher_type("DF", 0);
        voucher_type("CP", 0);
        // The class has to match the VCF row below: that row's CBTE_DFR is where the type DF of a
        // new voucher comes from. With another class the run is refused, as one of the refused
        // cases shows.
        GLO.CLASE_NOM = "D";
        ASSERT_TRUE(demo::upsert(VCF, VCF.VCFLLAVE, [] {
            VCF.CLASE = "D";
            VCF.CBTE_DFR = "DF";
        }));
        // A line shows the NIT, 900000066, and not the key T66 by which the invoice names its
        // supplier.
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T66";
            PRO.NIT = "900000066";
        }));
        // These names become the detail of a line whose item has none of its own.
        for (const auto& [account, name] : {std::pair{"513030", "Amortización de seguros"},
                                            std::pair{"170520", "Seguros pagados por anticipado"},
                                            std::pair{"220505", "Proveedores"}}) {
            ASSERT_TRUE(demo::upsert(IPF, IPF.IPFLLAVE, [&] {
                IPF.COMPANIA = "PRINCIPAL";
                IPF.IMPUTACION = account;
                IPF.DESCRIPCION = name;
            }));
        }
        ASSERT_TRUE(demo::upsert(DFR, DFR.DFRLLAVE, [] {
            DFR.CNSDFR = "D1";
            DFR.COMPANIA = "PRINCIPAL";
        }));
        ASSERT_TRUE(demo::upsert(FCT, FCT.FCTLLAVE0, [] {
            FCT.CNSFCT = "F1";
            FCT.COMPANIA = "PRINCIPAL";
            FCT.N_FACTURA = "FV-1";
            FCT.CLASE = "C";
            FCT.IDTERCERO = "T66";
            FCT.F_FACTURA = rt::make_date(12, 1, 2026);
            FCT.VR_FACTURA = 100;
        }));
        // The starting point of the tests: 100 against 100 both in the deferred items and in the
        // invoice's items. A case replaces just the set it is about.
        deferred({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
    }
    // The deferred items of the month, none posted.
    static void deferred(const std::vector<PostingDeferredItemsTestItem>& given,
                         rt::Date date = rt::make_date(12, 31, 2026)) {
        // The table is emptied first, so the month holds exactly the rows given and nothing from
        // an earlier case. ASSERT_TRUE needs a function that returns void, which is why these
        // helpers return nothing.
        ASSERT_TRUE(testkit::query("DELETE FROM DFRI").empty());
        std::int16_t n = 0;
        for (const PostingDeferredItemsTestItem& i : given) {
            ASSERT_TRUE(demo::upsert(DFRI, DFRI.DFRILLAVE, [&] {
                DFRI.CNSDFR = "D1";
                DFRI.CNSDFRP = "D1-01";
                // Counting up from 1 keeps two entries of the same account and side apart.
                DFRI.N_CUOTA = ++n;
                DFRI.CPTODFR = i.account;
                DFRI.DB_CR = i.side;
                DFRI.VR_TOTAL = i.value;
                // This date places the row in a month. The default is the last day of December;
                // another test uses the first day, so both ends of the month are covered.
                DFRI.F_CONTAB = date;
            }));
        }
    }
    // Rows are written without MCPCNS, as items not yet in a voucher. A caller that needs them
    // tied to the earlier voucher has to set it afterwards.
    static void items(const std::vector<PostingDeferredItemsTestItem>& given) {
        ASSERT_TRUE(testkit::query("DELETE FROM FCTI").empty());
        std::int16_t n = 0;
        for (const PostingDeferredItemsTestItem& i : given) {
            ASSERT_TRUE(demo::upsert(FCTI, FCTI.FCTILLAVE, [&] {
                FCTI.CNSFCT = "F1";
                FCTI.N_CUOTA = ++n;
                FCTI.IMPUTACION = i.account;
                FCTI.DB_CR = i.side;
                FCTI.VR_TOTAL = i.value;
                FCTI.CCOSTO = i.cost_centre;
                FCTI.DETALLE = i.detail;
            }));
        }
    }
    // Both buffers are cleared and given just their keys, so the invoice number, the supplier and
    // the rest must come from the stored rows and not from what an earlier call left behind.
    // Without a value in given, CONT_DFRI is called with no argument at all; an empty charge
    // leaves DFR without a key.
    static void post(std::optional<std::string> given, const std::string& charge = "D1") {
        DFR.clear();
        DFR.CNSDFR = charge;
        FCT.clear();
        FCT.CNSFCT = "F1";
        if (given) {
            CONT_DFRI(*given);
        } else {
            CONT_DFRI();
        }
    }
    // Read by the invoice's key, so a voucher stored under another key would give an empty text.
    // In "DF 000001 202612 100.0/100.0 2 COMPROMISOS" the 2 is the number of lines.
    static std::string voucher() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE FROM MCP WHERE MCPCNS = 'F1'",
            "{} {} {}{} {}/{} {} {}");
    }
    // Sorting by account, side and value makes the text independent of the order in which the
    // lines were written: 170520 comes before 513030, CR before DB, 40 before 60. The brackets
    // hold third party and cost centre, and stay in the text when both are empty.
    static std::string lines() {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, COMPROBANTE, DOCUMENTO, ANO, MES, IDTERCERO, CCOSTO, "
            "DETALLE FROM MCH WHERE MCPCNS = 'F1' ORDER BY CUENTA, TIPO, VALOR",
            "{} {} {} {}{} {}{} [{}|{}] {}", "; ");
    }
    static std::string marks() {
        return testkit::query_joined(
            "SELECT EST_CONTAB, COMPROBANTEI, DOCUMENTOI, ANOCNT, MESCNT FROM FCT WHERE CNSFCT = "
            "'F1'",
            "{}:{}-{} {}{}");
    }
    // Takes in the balances and the drawn numbers as well as the voucher, so a run that failed
    // after moving a balance or drawing a number would still show a difference. The deferred items
    // and the invoice's items are not part of it.
    static std::string everything() {
        return voucher() + " | " + lines() + " | " + marks() + " | " +
               testkit::query_joined(
                   "SELECT CUENTA, ANO, MES, DEBITOS, CREDITOS FROM SAC ORDER BY "
                   "CUENTA",
                   "{}:{}{}:{}/{}", ",") +
               " | " + testkit::query_joined("SELECT CONSECUTIVO FROM CBTN", "{}", ",");
    }
    // Counts over the whole test and not since the last run, so a test that expects 0 after
    // several runs is checking all of them together.
    long boxes(const std::string& text) const {
        long n = 0;
        for (const auto& e : ui_->events) n += e.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(DeferredItemsTest, TheMonthsItemsBecomeOneVoucherInTheBlocksMonth) {
    post(block("N"));
    EXPECT_EQ(voucher(), "DF 000001 202612 100.0/100.0 2 COMPROMISOS")
        << testing::PrintToString(trace());
    EXPECT_EQ(lines(),
              "170520 CR 100.0 DF000001 202612 [|] Seguros pagados por anticipado; "
              "513030 DB 100.0 DF000001 202612 [|100] Amortización de seguros");
    EXPECT_EQ(marks(), "C:DF-000001 202612");
    // Both items must now point to the voucher, whose key is the invoice's own.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FCTI WHERE MCPCNS = 'F1'"), "2");
    EXPECT_EQ(testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '5130' "
                                    "AND ANO = '2026' AND MES = '12'",
                                    "{}/{}"),
              "100.0/0.0");
    // The deferred items are left as they were.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM DFRI WHERE MCPCNS = ''"), "2");
    EXPECT_EQ(boxes("Proceso Realizado"), 0);
}

TEST_F(DeferredItemsTest, ModesAndItems) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string run;
        const char* voucher;
        const char* lines;
        // Rows expected in CBTN after the run, one for each number drawn; 0 means the voucher
        // reused a number.
        long numbers_drawn;
    } cases[] = {
        {"two items of one account are two lines",
         [] {
             // The two debits of 60 and 40 match the 100 of the deferred items, yet stay separate:
             // the voucher counts 3 lines and still totals 100.0/100.0.
             items({{"513030", "DB", 60}, {"513030", "DB", 40}, {"170520", "CR", 100, ""}});
         },
         block("N"), "DF 000001 202612 100.0/100.0 3 COMPROMISOS",
         "170520 CR 100.0 DF000001 202612 [|] Seguros pagados por anticipado; "
         "513030 DB 40.0 DF000001 202612 [|100] Amortización de seguros; "
         "513030 DB 60.0 DF000001 202612 [|100] Amortización de seguros",
         1},
        {"a debit and a credit of one account stay apart",
         [] {
             // Both sets change here, so the month balances on 513030 alone, with 100 on each
             // side. Netting the account would leave nothing to post; two lines are expected.
             deferred({{"513030", "DB", 100}, {"513030", "CR", 100}});
             items({{"513030", "DB", 100}, {"513030", "CR", 100}});
         },
         block("N"), "DF 000001 202612 100.0/100.0 2 COMPROMISOS",
         "513030 CR 100.0 DF000001 202612 [|100] Amortización de seguros; "
         "513030 DB 100.0 DF000001 202612 [|100] Amortización de seguros",
         1},
        {"an item's own detail describes its line",
         [] {
             items({{"513030", "DB", 100, "100", "Póliza 2026"}, {"170520", "CR", 100, ""}});
         },
         block("N"), "DF 000001 202612 100.0/100.0 2 COMPROMISOS",
         "170520 CR 100.0 DF000001 202612 [|] Seguros pagados por anticipado; "
         "513030 DB 100.0 DF000001 202612 [|100] Póliza 2026",
         1},
        {"an account without index types carries no index and no third party",
         [] {
             // The deferred items keep 513030 and 170520 while the invoice's items use 170520 and
             // 220505, so the accounts of the lines can only come from the invoice's items. Both
             // items carry cost centre 100, and neither line shows it, since neither account has
             // the Ccosto index.
             items({{"170520", "DB", 100}, {"220505", "CR", 100, "100"}});
         },
         block("N"), "DF 000001 202612 100.0/100.0 2 COMPROMISOS",
         "170520 DB 100.0 DF000001 202612 [|] Seguros pagados por anticipado; 220505 CR 100.0 "
         "DF000001 202612 [900000066|] Proveedores",
         1},
        {"outside N an earlier voucher keeps its type and number: none drawn",
         [] {
             // The type CP set on the invoice wins over the DF of the class parameters, and 000007
             // is kept although the counter of CP stands at 0. The next case leaves the number
             // empty, and then 000001 is drawn.
             ASSERT_TRUE(testkit::query("UPDATE FCT SET COMPROBANTEI = 'CP', DOCUMENTOI = '000007'")
                             .empty());
         },
         block("M"), "CP 000007 202612 100.0/100.0 2 COMPROMISOS",
         "170520 CR 100.0 CP000007 202612 [|] Seguros pagados por anticipado; "
         "513030 DB 100.0 CP000007 202612 [|100] Amortización de seguros",
         0},
        {"outside N without an earlier number the type's next is drawn",
         [] { ASSERT_TRUE(testkit::query("UPDATE FCT SET COMPROBANTEI = 'CP'").empty()); },
         block("M"), "CP 000001 202612 100.0/100.0 2 COMPROMISOS",
         "170520 CR 100.0 CP000001 202612 [|] Seguros pagados por anticipado; "
         "513030 DB 100.0 CP000001 202612 [|100] Amortización de seguros",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings every case back to an invoice never posted. Without this a second run in mode N
        // would meet the voucher of the case before it, and the counters would go on to 000002.
        for (const char* statement :
             {"DELETE FROM MCH", "DELETE FROM MCP", "DELETE FROM SAC", "DELETE FROM CBTN",
              "UPDATE CBT SET NUMERO = 0",
              "UPDATE FCT SET COMPROBANTEI = '', DOCUMENTOI = '', EST_CONTAB = ''"}) {
            ASSERT_TRUE(testkit::query(statement).empty()) << statement;
        }
        deferred({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        // Has to follow the two default sets, which would otherwise overwrite what the case
        // arranges.
        c.arrange();
        post(c.run);
        EXPECT_EQ(voucher(), c.voucher) << testing::PrintToString(trace());
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN"),
                  std::to_string(c.numbers_drawn));
    }
}

// Posted again in mode "M", the earlier voucher is taken back and written again under its
// number, the balances moved once, and the box shown.
TEST_F(DeferredItemsTest, ModeMReplacesTheEarlierVoucher) {
    post(block("N"));
    ASSERT_EQ(voucher(), "DF 000001 202612 100.0/100.0 2 COMPROMISOS");
    post(block("M"));
    EXPECT_EQ(voucher(), "DF 000001 202612 100.0/100.0 2 COMPROMISOS")
        << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "2");
    // Still 1 after two runs: the second voucher took over the number of the first.
    EXPECT_EQ(last_number("DF"), "1");
    // A debit of 100.0 and not 200.0 shows that the first voucher's amount was taken out of the
    // balance before the second one's went in.
    EXPECT_EQ(testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '5130' "
                                    "AND ANO = '2026' AND MES = '12'",
                                    "{}/{}"),
              "100.0/0.0");
    EXPECT_EQ(boxes("Proceso Realizado"), 1);
}

TEST_F(DeferredItemsTest, ARefusedRunWritesNothing) {
    // A voucher is posted first so that there is something to lose: mode M takes the earlier one
    // back, and a failure after that must leave it in place, with its balances and number.
    post(block("N"));
    const std::string before = everything();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Without a value, the run is made with no block.
        std::optional<std::string> run;
        // Each text must appear in the trace at least once. An empty list is stricter: the run
        // must then add nothing to the trace.
        std::vector<std::string> texts;
        std::string charge = "D1";
    } cases[] = {
        {"no charge in the buffer: nothing at all", [] {}, block("M"), {}, ""},
        {"an omitted block",
         [] {},
         std::nullopt,
         {"PERIODO NO INDICADO PARA CONTABILIZAR DIFERIDOS DE LA FACTURA F1"}},
        {"a block without its month",
         [] {},
         block("M", "2026", ""),
         {"PERIODO NO INDICADO PARA CONTABILIZAR DIFERIDOS DE LA FACTURA F1"}},
        {"the month's deferred items unbalanced",
         [] {
             // The sides differ by 0.01, and that is enough to refuse the month. The invoice's
             // items still balance at this point, so the refusal comes from the deferred items.
             deferred({{"513030", "DB", 1000}, {"170520", "CR", 999.99}});
         },
         block("M"),
         {"DOCUMENTO DESCUADRADO PARA COMPROMISO FV-1", "VALOR DEBITO  1,000.00",
          "VALOR CREDITO 999.99"}},
        {"no deferred items in the month",
         [] {},
         block("M", "2026", "11"),
         {"DOCUMENTO EN CERO PARA COMPROMISO FV-1"}},
        {"deferred items already posted",
         [] { ASSERT_TRUE(testkit::query("UPDATE DFRI SET MCPCNS = 'D1-01'").empty()); },
         block("M"),
         {"DOCUMENTO EN CERO PARA COMPROMISO FV-1"}},
        {"mode N finds the earlier voucher in its way",
         [] {},
         block("N"),
         {"ERROR AL DOCUMENTO PARA COMPROBANTE DF DEL TERCERO T66 (MCP)"}},
        {"no parameters of the payroll class",
         [] { GLO.CLASE_NOM = "X"; },
         block("N"),
         {"PARAMETROS DE COMPROMISOS NO ENCONTRADOS"}},
        {"one line refused among good ones",
         [] {
             // Only the line of 60 is refused, while those of 40 and 100 are acceptable. Whatever
             // the run had already written or taken back has to be undone with it.
             items({{"513030", "DB", 60}, {"513030", "DB", 40}, {"170520", "CR", 100, ""}});
             ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "lleno", "NEW.VALOR = 60"));
         },
         block("M"),
         {"ERROR AL CREAR MOVIMIENTO CONTABLE, PARA FACTURA FV-1 DEL TERCERO T66 (MCH)"}},
        {"the index list refused",
         [] { ASSERT_TRUE(testkit::query("DROP TABLE TRC").empty()); },
         block("M"),
         {"ERROR EN SENTENCIA SQL SELECT * FROM TRC"}},
    };
    // The last case drops TRC and the loop does not create it again, so a case that needs the
    // index list has to stand before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks where this case's messages begin, so that the same text from an earlier case is
        // not counted.
        const std::size_t from = trace().size();
        c.arrange();
        post(c.run, c.charge);
        for (const std::string& text : c.texts) {
            EXPECT_GE(trace_count(text, from), 1) << text << "\n"
                                                  << testing::PrintToString(trace());
        }
        if (c.texts.empty()) {
            EXPECT_EQ(trace().size(), from);
        }
        EXPECT_EQ(boxes("Proceso Realizado"), 0);
        // From here to the comparison the case's changes are put back for the next one. None of
        // these steps touches a table that everything() reads, so they cannot hide something the
        // refused run left behind.
        GLO.CLASE_NOM = "D";
        ASSERT_TRUE(testkit::allow_writes("MCH"));
        deferred({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        items({{"513030", "DB", 100}, {"170520", "CR", 100, ""}});
        // items() has just written the rows anew without their voucher; this ties them to F1
        // again, as the first posting had left them.
        ASSERT_TRUE(testkit::query("UPDATE FCTI SET MCPCNS = 'F1'").empty());
        EXPECT_EQ(everything(), before);
    }
}

// The month totals take the deferred items of the block's month alone, on either engine.
TEST_F(DeferredItemsTest, TheMonthTotalsTakeTheBlocksMonth) {
    // December holds 100 against 100. Were the January row below counted too, the debits would be
    // 200 and the run refused, so the voucher itself proves the row was left out.
    deferred({{"513030", "DB", 100}, {"170520", "CR", 100, ""}}, rt::make_date(12, 1, 2026));
    ASSERT_TRUE(demo::upsert(DFRI, DFRI.DFRILLAVE, [] {
        DFRI.CNSDFR = "D1";
        DFRI.CNSDFRP = "D1-02";
        DFRI.N_CUOTA = 1;
        DFRI.CPTODFR = "513030";
        DFRI.DB_CR = "DB";
        DFRI.VR_TOTAL = 100;
        DFRI.F_CONTAB = rt::make_date(1, 31, 2027);  // another month: left out
    }));
    post(block("N"));
    EXPECT_EQ(voucher(), "DF 000001 202612 100.0/100.0 2 COMPROMISOS")
        << testing::PrintToString(trace());
    // January's lone debit is unbalanced.
    const std::size_t from = trace().size();
    // January has a debit of 100 and no credit. The invoice's items are the same balanced pair as
    // before, so it is the month's deferred items that stop this run.
    post(block("M", "2027", "01"));
    EXPECT_EQ(trace_count("DOCUMENTO DESCUADRADO PARA COMPROMISO FV-1", from), 1);
}

TEST_F(DeferredItemsTest, TwoRunsAtOnceLeaveOneVoucher) {
    // With a type but no number on the invoice, a run in mode M has to draw one. Whichever run
    // comes second must find the number of the first and reuse it.
    ASSERT_TRUE(testkit::query("UPDATE FCT SET COMPROBANTEI = 'DF'").empty());
    // Each thread opens its own connection to the same database file and sets the two keys itself
    // before the call.
    auto run = [&] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        DFR.clear();
        DFR.CNSDFR = "D1";
        FCT.clear();
        FCT.CNSFCT = "F1";
        CONT_DFRI(block("M"));
        // The tables are closed while the connection is still open, and the connection is then
        // unset, because c is destroyed when the lambda returns.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    {
        std::thread a(run), b(run);
        // Both runs must have ended before the rows are counted.
        a.join();
        b.join();
    }
    // One voucher, two lines, one number and a balance of 100.0 mean that the second run replaced
    // the first one's work; two independent postings would have left four lines or 200.0.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1")
        << testing::PrintToString(trace());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "2");
    EXPECT_EQ(last_number("DF"), "1");
    EXPECT_EQ(testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '5130' "
                                    "AND ANO = '2026' AND MES = '12'",
                                    "{}/{}"),
              "100.0/0.0");
}

}  // namespace
