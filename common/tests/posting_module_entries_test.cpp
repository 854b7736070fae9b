// The posting of an entry another module hands over into its document's voucher: the header
// made once, entries merged by account, indices and side, the structure and third party by
// the kind, the header's totals over its lines, the balances of the voucher's own period,
// unique identifiers, a refusal that writes nothing, and two connections on one voucher.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/posting.h"
#include "common/posting/documents/module_entries.h"
#include "data/context/module_entries.h"
#include "data/tables/bct.h"
#include "data/tables/cftp.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cpc.h"
#include "data/tables/facj.h"
#include "data/tables/faij.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/mvm.h"
#include "data/tables/ocpi.h"
#include "data/tables/pro.h"
#include "data/tables/rmr.h"
#include "posting_kit.h"
#include "runtime/queue.h"

namespace {

class ModuleEntryTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero"}) company_index(index);
        account("143505", {"143505", "1435"}, {"Ccosto", "Tercero"});
        account("613505", {"613505", "6135"});
        ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "T1";
            PRO.NIT = "800000001";
        }));
        for (const char* code : {"900123", "900124"}) {
            ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [&] {
                PRO.IDTERCERO = code;
                PRO.NIT = std::string("N") + code;
            }));
        }
        MVM.clear();
        MVM.CNSMVM = 7;
        MVM.TRANS = "EN";
        MVM.DOCTO = "E-7";
        MVM.IDTERCERO = "T1";
        MVM.CCOSTO = "100";
    }
    // Hands the entry over and posts it into voucher IN `number` of the month.
    std::int32_t post(const char* account, const char* side, double value, const char* kind = "MVM",
                      const char* number = "000001", const char* month = "12",
                      const char* entry_kind = "") {
        QcuedEntry& e = data::module_entries().buffer;
        e = QcuedEntry{};
        e.CUENTA = account;
        e.TIPO = side;
        e.VALOR = value;
        e.CLASE = entry_kind;
        return OASIENTOSCON(kind, "IN", number, rt::make_date(12, 15, 2026), "2026", month, 0,
                            std::nullopt, handed);
    }
    static std::string lines() {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, CCOSTO, IDTERCERO FROM MCH ORDER BY CUENTA, TIPO, VALOR",
            "{} {} {} [{}|{}]", "; ");
    }
    static std::string header() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, TOTALCREDITO, NROASIENTOS, "
            "LOTE, REFERENCIA1 FROM MCP ORDER BY DOCUMENTO",
            "{} {} {}{} {}/{} {} {} {}", "; ");
    }
    // The header's totals against its lines: debits, credits and count each the same.
    static void header_is_its_lines() {
        EXPECT_EQ(testkit::query_value(
                      "SELECT COUNT(*) FROM MCP P WHERE P.TOTALDEBITO <> (SELECT "
                      "COALESCE(SUM(VALOR), 0) FROM MCH H WHERE H.MCPCNS = P.MCPCNS AND H.TIPO = "
                      "'DB') OR P.TOTALCREDITO <> (SELECT COALESCE(SUM(VALOR), 0) FROM MCH H "
                      "WHERE H.MCPCNS = P.MCPCNS AND H.TIPO <> 'DB') OR P.NROASIENTOS <> (SELECT "
                      "COUNT(*) FROM MCH H WHERE H.MCPCNS = P.MCPCNS)"),
                  "0");
    }
    static std::string moved(const std::string& account, const char* month = "12") {
        return testkit::query_joined("SELECT DEBITOS, CREDITOS FROM SAC WHERE CUENTA = '" +
                                         account + "' AND ANO = '2026' AND MES = '" + month + "'",
                                     "{}/{}", ",");
    }
    rt::Queue<MchRecord> handed;
};

// Entries into one voucher: the first makes the header and its line, the next of the same
// account, indices and side adds to it, one of the other side nets it (turning its side
// when it is larger); an account without index types merges whatever its structure.
TEST_F(ModuleEntryTest, EntriesMergeIntoTheLineOfTheirAccountAndIndices) {
    struct Step {
        const char* account;
        const char* side;
        double value;
        const char* cost_centre;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* lines;
        const char* header;
    };
    const Case cases[] = {
        {"a first entry",
         {{"143505", "DB", 100, "100"}},
         "143505 DB 100.0 [100|800000001]",
         "IN 000001 202612 100.0/0.0 1 INVENTARIOS EN"},
        {"a second of the same account, indices and side",
         {{"143505", "DB", 100, "100"}, {"143505", "DB", 50, "100"}},
         "143505 DB 150.0 [100|800000001]",
         "IN 000001 202612 150.0/0.0 1 INVENTARIOS EN"},
        {"30 CR on 100 DB",
         {{"143505", "DB", 100, "100"}, {"143505", "CR", 30, "100"}},
         "143505 DB 70.0 [100|800000001]",
         "IN 000001 202612 70.0/0.0 1 INVENTARIOS EN"},
        {"130 CR on 100 DB",
         {{"143505", "DB", 100, "100"}, {"143505", "CR", 130, "100"}},
         "143505 CR 30.0 [100|800000001]",
         "IN 000001 202612 0.0/30.0 1 INVENTARIOS EN"},
        {"another cost centre: another line",
         {{"143505", "DB", 100, "100"}, {"143505", "DB", 40, "200"}},
         "143505 DB 40.0 [200|800000001]; 143505 DB 100.0 [100|800000001]",
         "IN 000001 202612 140.0/0.0 2 INVENTARIOS EN"},
        {"an account without index types",
         {{"613505", "CR", 100, "100"}, {"613505", "CR", 40, "200"}},
         "613505 CR 140.0 [|]",
         "IN 000001 202612 0.0/140.0 1 INVENTARIOS EN"},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        testkit::query("DELETE FROM SAC");
        for (const Step& s : c.steps) {
            MVM.CCOSTO = s.cost_centre;
            ASSERT_EQ(post(s.account, s.side, s.value), 0) << c.what;
        }
        EXPECT_EQ(lines(), c.lines) << c.what;
        EXPECT_EQ(header(), c.header) << c.what;
        header_is_its_lines();
        ASSERT_EQ(handed.records(), 1) << c.what;
    }
    // The balances follow the line: 100 DB then 130 CR leaves 30 on the credit side.
    EXPECT_EQ(moved("613505"), "0.0/140.0");
    EXPECT_EQ(moved("6135"), "0.0/140.0");
}

// The third party and description by the document's kind: not in PRO (blank), a payment
// order paid through a company account whose third party holds "%E" (the code before it)
// or not (whole), a cash sale of an article not in ART.
TEST_F(ModuleEntryTest, TheThirdPartyAndDescriptionByTheKind) {
    MVM.IDTERCERO = "NADIE";
    ASSERT_EQ(post("143505", "DB", 10), 0);
    EXPECT_EQ(lines(), "143505 DB 10.0 [100|]");

    for (const auto& [text, expected] :
         {std::pair<const char*, const char*>{"900123%E77", "N900123"}, {"900124", "N900124"}}) {
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [&] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "0700123456";
            BCT.TERCERO = text;
        }));
        CIG.clear();
        CIG.CNSCIG = "CIG1";
        CIG.IDTERCERO = "T1";
        CIG.N_CBTE = "42";
        CIGD.clear();
        CIGD.BANCO = "07";
        CIGD.SUCURSAL = "001";
        CIGD.CTA_BCO = "0700123456";
        FPF.clear();
        FPF.TIPO_PAGO = "M";
        FPF.DESCRIPCION = "Transferencia";
        FCTI.clear();
        FCTI.CCOSTO = "300";
        ASSERT_EQ(post("143505", "CR", 10, "CIGH", "000001", "12", "BCT"), 0) << text;
        EXPECT_EQ(lines(), std::string("143505 CR 10.0 [300|") + expected + "]") << text;
        EXPECT_EQ(testkit::query_value("SELECT LOTE || ' ' || REFERENCIA1 FROM MCP"),
                  "COMPROBANTES 000042");
    }
    // Another entry kind of a payment order keeps the beneficiary.
    testkit::query("DELETE FROM MCH");
    testkit::query("DELETE FROM MCP");
    ASSERT_EQ(post("143505", "CR", 10, "CIGH", "000001", "12", "IPF"), 0);
    EXPECT_EQ(lines(), "143505 CR 10.0 [300|800000001]");

    testkit::query("DELETE FROM MCH");
    testkit::query("DELETE FROM MCP");
    FACJ.clear();
    FACJ.NUMERO = "V-9";
    FAIJ.clear();
    FAIJ.CNSFAIJ = 3;
    FAIJ.N_LINEA = 2;
    FAIJ.TIPO = "A";
    FAIJ.ARTICULO = "tornillo";
    ASSERT_EQ(post("613505", "CR", 25, "FAIJ"), 0);
    EXPECT_EQ(testkit::query_value("SELECT DETALLE || ' ' || REFERENCIA1 || ' ' || TABLA || ' ' || "
                                   "PROGRAMA FROM MCH"),
              "VENTA ARTICULO TORNILLO V-9 FAIJ Ranu2:RptContableFAI");
}

// The voucher and its balances both in the arguments' period, whatever the globals held;
// every header and line its own identifier, even when made one after another.
TEST_F(ModuleEntryTest, TheVouchersPeriodAndItsIdentifiers) {
    GLO.ANO = "2026";
    GLO.MES = "11";
    ASSERT_EQ(post("143505", "DB", 100), 0);
    EXPECT_EQ(moved("143505"), "100.0/0.0");
    EXPECT_EQ(moved("143505", "11"), "");
    EXPECT_EQ(GLO.MES.clip(), "12");

    for (int i = 2; i <= 21; ++i) {
        char number[12];  // room for any int
        std::snprintf(number, sizeof number, "%06d", i);
        ASSERT_EQ(post("143505", "DB", 1, "MVM", number), 0);
    }
    EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT MCPCNS) FROM MCP"), "21");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT NROASIENTO) FROM MCH"), "21");
}

// A refused line writes nothing: no header, no line, no balance; the trace says why.
TEST_F(ModuleEntryTest, ARefusedLineWritesNothing) {
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "sin movimiento"));
    const std::size_t from = trace().size();
    EXPECT_EQ(post("143505", "DB", 100), -1);
    EXPECT_EQ(trace_count("ERROR AL CREAR MOVIMIENTO (MCH)", from), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
    EXPECT_EQ(moved("143505"), "");
    EXPECT_EQ(handed.records(), 0);
}

// Two connections post an entry each into one voucher at once: one header, the two merged
// into one line, the balances moved by both.
TEST_F(ModuleEntryTest, TwoConnectionsPostIntoOneVoucherAtOnce) {
    std::int32_t results[2] = {9, 9};
    auto run = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        MVM.clear();
        MVM.TRANS = "EN";
        MVM.IDTERCERO = "T1";
        MVM.CCOSTO = "100";
        rt::Queue<MchRecord> mine;
        QcuedEntry& e = data::module_entries().buffer;
        e = QcuedEntry{};
        e.CUENTA = "143505";
        e.TIPO = "DB";
        e.VALOR = 100;
        results[who] = OASIENTOSCON("MVM", "IN", "000001", rt::make_date(12, 15, 2026), "2026",
                                    "12", 0, std::nullopt, mine);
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
    EXPECT_EQ(header(), "IN 000001 202612 200.0/0.0 1 INVENTARIOS EN");
    EXPECT_EQ(lines(), "143505 DB 200.0 [100|800000001]");
    EXPECT_EQ(moved("143505"), "200.0/0.0");
}

// An inventory or purchase entry turned into an invoice: made from the receipt's number,
// refused without a number, the entry netted into the item of its imputation or a new item
// after the last, the invoice's total over its items, a refused write leaving nothing.
TEST_F(ModuleEntryTest, EntriesBecomeTheItemsOfAnInvoice) {
    auto entry = [](const char* account, const char* side, double value) {
        QcuedEntry& e = data::module_entries().buffer;
        e = QcuedEntry{};
        e.CUENTA = account;
        e.TIPO = side;
        e.VALOR = value;
    };
    auto invoice = [] {
        return testkit::query_joined(
            "SELECT N_FACTURA, CLASE, IDTERCERO, VR_FACTURA, SALDO, REFERENCIA1 FROM FCT",
            "{} {} {} {}/{} {}", "; ");
    };
    auto items = [] {
        return testkit::query_joined(
            "SELECT N_CUOTA, IMPUTACION, DB_CR, VR_TOTAL, CCOSTO FROM FCTI ORDER BY N_CUOTA",
            "{} {} {} {} [{}]", "; ");
    };
    auto reset = [] {
        testkit::query("DELETE FROM FCTI");
        testkit::query("DELETE FROM FCT");
        FCT.clear();
    };
    RMR.clear();
    RMR.N_FACTURA = "FV-77";
    RMR.REFERENCIA1 = "R1";
    OCPI.clear();
    OCPI.CCOSTO = "100";
    const rt::Date date = rt::make_date(12, 1, 2026);

    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, double>> entries;
        const char* invoice;
        const char* items;
    };
    const Case cases[] = {
        {"DB 100 then CR 30",
         {{"220505", "DB", 100}, {"220505", "CR", 30}},
         "FV-77 P T1 70.0/70.0 R1",
         "1 220505 DB 70.0 [100]"},
        {"CR 30 then DB 100",
         {{"220505", "CR", 30}, {"220505", "DB", 100}},
         "FV-77 P T1 70.0/70.0 R1",
         "1 220505 CR -70.0 [100]"},
        {"a third imputation after two",
         {{"220505", "DB", 100}, {"143505", "DB", 50}, {"240805", "CR", 20}},
         "FV-77 P T1 130.0/130.0 R1",
         "1 220505 DB 100.0 [100]; 2 143505 DB 50.0 [100]; 3 240805 CR 20.0 [100]"},
    };
    for (const Case& c : cases) {
        reset();
        bool first = true;
        for (const auto& [account, side, value] : c.entries) {
            entry(account, side, value);
            EXPECT_EQ(OASIENTOSFIN("OCPI", "p", date, "T1", "001", first ? 1 : 0), 1) << c.what;
            first = false;
        }
        EXPECT_EQ(invoice(), c.invoice) << c.what;
        EXPECT_EQ(items(), c.items) << c.what;
    }

    // Without a number (an inventory entry whose class is not numbered): refused, nothing.
    reset();
    CFTP.clear();
    entry("143505", "DB", 100);
    const std::size_t from = trace().size();
    EXPECT_EQ(OASIENTOSFIN("MVM", "P", date, "T1", "001", 1), 0);
    EXPECT_EQ(trace_count("FACTURA NO CREADA: SIN NUMERO", from), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FCT"), "0");

    // A refused item leaves no invoice either.
    ASSERT_TRUE(testkit::refuse_writes("FCTI", "INSERT", "sin items"));
    EXPECT_EQ(OASIENTOSFIN("OCPI", "P", date, "T1", "001", 1), 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FCT") + "/" +
                  testkit::query_value("SELECT COUNT(*) FROM FCTI"),
              "0/0");
    ASSERT_TRUE(testkit::allow_writes("FCTI"));

    for (const char* table : {"FCTI", "DFRI", ""}) EXPECT_EQ(OVERCUMA(table, "POL", 1000), 0);
}

}  // namespace
