// The general ledger's exporter sending the native batch: the balance check by voucher
// code, the batch with its journal entries and lines, the journal numbers, the payables
// vouchers with their control numbers and distributions, the batch totals, a failure in
// the middle by version, and two exports into one ledger at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/queues_ledger.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/ofi.h"
#include "data/tables/puc.h"
#include "legal/ledgers/balance.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tests/gp_fixture.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/outside.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using gp::Version;

// ---- The balance check ---------------------------------------------------------------------

TEST(LedgerBalance, EachVoucherCodeOnItsOwnWhateverTheOrder) {
    using ledgers::BalanceRow;
    // One table row: the postings given to the check and the full text expected for the first code
    // that does not balance.
    struct Case {
        const char* what;
        std::vector<BalanceRow> rows;
        const char* failure;  // null: balanced
    };
    // Differences are judged at hundredths: 0.004 passes, 0.006 does not. The message prints whole
    // amounts, so that second case reads 100 against 100 with a difference of 0 and is still an
    // error. The difference is debits less credits, hence 1,500,000 - 2,750,000 = -1,250,000. The
    // two cases with codes A and B hold the same amounts in different orders and must name A both
    // times.
    const Case cases[] = {
        {"no voucher", {}, nullptr},
        {"a difference below half a hundredth",
         {{"NOM", 100.004, true}, {"NOM", 100.0, false}},
         nullptr},
        {"a difference of a hundredth",
         {{"NOM", 100.006, true}, {"NOM", 100.0, false}},
         "ERROR EN COMPROBANTE NOM TOTAL DEBITOS 100, TOTAL CREDITOS 100, DIFERENCIA 0"},
        {"an unbalanced code before a balanced one",
         {{"A", 100, true}, {"A", 90, false}, {"B", 50, true}, {"B", 50, false}},
         "ERROR EN COMPROBANTE A TOTAL DEBITOS 100, TOTAL CREDITOS 90, DIFERENCIA 10"},
        {"the balanced code read last",
         {{"B", 50, false}, {"A", 90, false}, {"B", 50, true}, {"A", 100, true}},
         "ERROR EN COMPROBANTE A TOTAL DEBITOS 100, TOTAL CREDITOS 90, DIFERENCIA 10"},
        {"a credit larger than the debit, amounts with thousands",
         {{"LIQ", 1500000, true}, {"LIQ", 2750000, false}},
         "ERROR EN COMPROBANTE LIQ TOTAL DEBITOS 1,500,000, TOTAL CREDITOS 2,750,000, "
         "DIFERENCIA -1,250,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bad = ledgers::first_unbalanced(c.rows);
        if (c.failure == nullptr) {
            EXPECT_FALSE(bad.has_value());
        } else {
            // Has to stop the test here, because the next line dereferences the optional.
            ASSERT_TRUE(bad.has_value());
            EXPECT_EQ(ledgers::unbalanced_text(*bad), c.failure);
        }
    }
}

// ---- The fixture: a native batch of vouchers and payables --------------------------------

struct GpJournalLine {
    // "DB" counts as a debit and any other text as a credit when voucher() sums its lines. The
    // account defaults to the expense account for both sides, so {"CR", 90} alone credits 510506.
    const char* side;
    double value;
    const char* account = "510506";
    const char* third = "900100001";
    const char* centre = "";
};

// Adds to the ledger fixture the month and batch the exporter is asked to send, and helpers that
// write vouchers belonging to that batch. The texts set in SetUp and those written by voucher()
// have to agree, or the run finds nothing to send.
class GpJournal : public GpExport {
  protected:
    void SetUp() override {
        // The base goes first: it sets LOTE1 and LOTE2 to values of its own, which the lines below
        // replace.
        GpExport::SetUp();
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.LOTE1 = "NOM202403";
        TOSK::MOD.LOTE2 = "CXP202403";
        TOSK::MOD.TABLA_LOTE = "MCN";
        TOSK::MOD.CNSTABLA = "MCN202403";
        // Program, table and table key run together: "demla:ExpMCN" + "MCN" + "MCN202403".
        // voucher() writes the same text in MCP.DETALLE, and that is what ties a voucher to this
        // batch.
        TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202403";
        TOSK::MOD.IDENT_LOTE = "PRINCIPAL202403";
        TOSK::MOD.LLAVE_CBTE = "NOM";
        // An empty closing date leaves each entry its voucher's date; tests that want one date for
        // all entries set it after SetUp.
        TOSK::MOD.F_CIERRECT = rt::Date{};
    }
    void TearDown() override {
        // These globals are not reset by the base class, so they are emptied here before the next
        // test can see them.
        TOSK::MOD.TABLA_LOTE = "";
        TOSK::MOD.CNSTABLA = "";
        TOSK::MOD.DETALLE_LOTE = "";
        TOSK::MOD.IDENT_LOTE = "";
        TOSK::MOD.LLAVE_CBTE = "";
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        TOSK::MOD.F_CIERRECT = rt::Date{};
        GpExport::TearDown();
    }
    // One voucher of the batch with its lines (another batch's when `detail` is given).
    void voucher(const std::string& key, const std::string& code,
                 const std::vector<GpJournalLine>& lines,
                 rt::Date date = rt::make_date(3, 31, 2024), const std::string& detail = {}) {
        // Writes the lines to MCH and then the header to MCP with the totals of those lines.
        // Nothing checks that they balance, which lets tests write unbalanced or one-sided
        // vouchers.
        rt::OpenedHere mcp(MCP), mch(MCH);
        double debits = 0, credits = 0;
        int n = 0;
        for (const GpJournalLine& l : lines) {
            (std::string(l.side) == "DB" ? debits : credits) += l.value;
            MCH.clear();
            MCH.COMPANIA = "01";
            MCH.ANO = "2024";
            MCH.MES = "03";
            MCH.MCPCNS = key;
            MCH.COMPROBANTE = code;
            // The entry number joins the voucher's key and the line's position, so the second line
            // of "V1" is "V1-2".
            MCH.NROASIENTO = key + "-" + std::to_string(++n);
            MCH.FECHACTABLE = date;
            MCH.CUENTA = l.account;
            MCH.IDTERCERO = l.third;
            MCH.DETALLE = "Linea " + std::to_string(n);
            MCH.VALOR = l.value;
            // The same quantity on each line; with the hours switch on it becomes the line's
            // description in the ledger, where a test looks for '8'.
            MCH.CANTIDAD = 8;
            MCH.TIPO = l.side;
            MCH.CCOSTO = l.centre;
            MCH.PROGRAMA = "demla:ExpMCN";
            MCH.TABLA = "MCN";
            // With another batch's detail the lines change their table key as well, so neither
            // header nor lines belong to the batch being sent.
            MCH.CNSTABLA = detail.empty() ? "MCN202403" : "OTRO";
            ASSERT_TRUE(MCH.add()) << rt::driver_message();
        }
        MCP.clear();
        MCP.COMPANIA = "01";
        MCP.MCPCNS = key;
        MCP.COMPROBANTE = code;
        MCP.ANO = "2024";
        MCP.MES = "03";
        MCP.FECHACTABLE = date;
        // The control totals repeat the sums of the lines, so a header never disagrees with its
        // own lines, even when debits and credits differ.
        MCP.TOTALDEBITO = debits;
        MCP.TOTALCREDITO = credits;
        MCP.DEBITOSCTL = debits;
        MCP.CREDITOSCTL = credits;
        MCP.LOTE = "Nomina";
        MCP.DETALLE = detail.empty() ? "demla:ExpMCNMCNMCN202403" : detail;
        // The key of the job title in OFI, used as the entry's reference when Tosk:mcpxemp is on.
        MCP.REFERENCIA2 = "OF1";
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
    }
    // The three accounts' indexes as the synchronisation leaves them (the account as a
    // number), for the runs of versions that do not synchronise.
    void indexes() { ASSERT_TRUE(db().exec("UPDATE PUC SET CNSPUC_GP = CUENTA")); }
    // Another, empty ledger for the next case of a table.
    void fresh_ledger() {
        // Same order as TearDown, then a new pair under the next serial number. The new pair has
        // no tables, so make_ledger has to follow; the test's own database, with its vouchers and
        // parameters, is left as it was.
        for (gp::GpTable* t : gp::all_gp_tables()) t->close();
        rt::close_outside_connections();
        ledger_.drop();
        ledger_.make(dir_, std::to_string(serial_++));
    }
    // The entries' references and dates, in their numbers' order.
    std::string entries() {
        // Joins reference and date by blanks. The reference is clipped, so a blank one leaves just
        // the blank before the date: two such entries read " 30.03.2024  30.03.2024".
        std::string all;
        rt::OpenedHere gl(gp::GL10000);
        if (!gp::GL10000.send_sql("SELECT * FROM GL10000 ORDER BY JRNENTRY")) return "?";
        while (gp::GL10000.next()) {
            all += std::string(all.empty() ? "" : " ") + gp::GL10000.REFRENCE.clip() + " " +
                   rt::format_date(gp::GL10000.TRXDATE.date, "@D6.");
        }
        return all;
    }
    // The whole trace as one text, streamed after an expectation so that a failed run shows what
    // the exporter said.
    std::string traced() const {
        std::string all;
        for (const std::string& l : trace()) all += l + "\n";
        return all;
    }
    std::string rows(const std::string& table) {
        return ledger_value("SELECT COUNT(*) FROM dbo." + table);
    }
    // The whole run of a version (the returning versions' text is read like the others').
    std::string run(Version v) {
        // The outcome is read from the record the exporter keeps of its last run, so it has to be
        // taken before another run replaces it.
        gp::run_exporter(v);
        return gp::last_gp_outcome().message;
    }
};

// ---- The balance check in the run ------------------------------------------------------------

TEST_F(GpJournal, AnUnbalancedCodeWritesNothingAndTheStatementIsTracedByVersion) {
    // Two versions over one test database: the vouchers and accounts of the first round would be
    // sent again in the second, so the tables are emptied at the top of each.
    for (Version v : {Version::V18, Version::V8}) {
        SCOPED_TRACE(gp::profile(v).name);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        ASSERT_TRUE(db().exec("DELETE FROM PUC WHERE CUENTA = '999999'"));
        make_ledger(v);
        // A is out by 10 and B balances. The run must stop as a whole: B's voucher may not reach
        // the ledger either.
        voucher("V1", "A", {{"DB", 100}, {"CR", 90}});
        voucher("V2", "B", {{"DB", 50}, {"CR", 50}});
        // The trace grows through the whole test, so the counts below start from its present
        // length and see this round only.
        const std::size_t from = trace().size();
        EXPECT_EQ(run(v), "Proceso Terminado con Errores");
        EXPECT_EQ(trace_count("ERROR EN COMPROBANTE A TOTAL DEBITOS 100, TOTAL CREDITOS 90, "
                              "DIFERENCIA 10",
                              from),
                  1);
        // Version 18 traces the statement that read the vouchers, version 8 does not.
        EXPECT_EQ(trace_count("  Para  SELECT MCH.COMPROBANTE", from), v == Version::V8 ? 0 : 1);
        // Neither a batch nor an entry: the check comes out before anything of the batch is kept
        // in the ledger.
        EXPECT_EQ(rows("SY00500"), "0");
        EXPECT_EQ(rows("GL10000"), "0");
        fresh_ledger();
    }
}

// Three vouchers of one code, of which just V1 qualifies: V2 carries another batch's detail and V3
// has no credit.
TEST_F(GpJournal, OnlyTheBatchsOwnVouchersWithBothTotalsAreSent) {
    make_ledger();
    voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
    // Another export of the month (the own ledger's) and a voucher without credits.
    voucher("V2", "NOM", {{"DB", 70}, {"CR", 70, "250505"}}, rt::make_date(3, 31, 2024),
            "demla:ExpMCNOTRO");
    // Its 30 would leave NOM at 130 against 100 if the balance check counted it, so the run ending
    // well shows that V3 is left out of the check as well as of the export.
    voucher("V3", "NOM", {{"DB", 30}});
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10000"), "1");
    EXPECT_EQ(ledger_value("SELECT REFRENCE FROM dbo.GL10000"), "V1");
    // The two lines of V1; a line of V2 or V3 would raise the count.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001"), "2");
}

// An empty batch is not an error: the run ends well and leaves no batch header without entries.
TEST_F(GpJournal, NoVoucherWritesNoBatchAndEndsWell) {
    make_ledger();
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(rows("SY00500"), "0");
    EXPECT_EQ(rows("GL10000"), "0");
    EXPECT_EQ(rows("PM10000"), "0");
}

// ---- The journal entries by version ---------------------------------------------------------

TEST_F(GpJournal, OneVoucherAsOneEntryWithItsLinesByVersion) {
    // One voucher of three lines sent by seven versions. The expected texts differ in the sequence
    // number of the header, those of the lines, and the rows of IF10001.
    struct Case {
        Version v;
        long step;          // "tosk:secuenciamch"
        const char* lines;  // SQNCLINE of the lines
        const char* header;
        const char* if10001;
    };
    // The header takes the step as its sequence number. The lines count up by it in version 9
    // (250, 500, 750), while 10A keeps 500 between its lines although its step is 100.
    const Case cases[] = {
        {Version::V18, 500, "500 1000 1500", "500", "3"},
        {Version::V10A, 100, "500 1000 1500", "100", "3"},
        {Version::V10R2, 500, "500 1000 1500", "500", "3"},
        {Version::V10, 500, "500 1000 1500", "500", "3"},
        {Version::V8, 500, "500 1000 1500", "500", "0"},
        {Version::V9, 250, "250 500 750", "250", "0"},
        {Version::V13, 500, "500 1000 1500", "500", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gp::profile(c.v).name);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        // Parameters outlive a round in VSV; emptying it makes each version start from its own
        // defaults before the step is set.
        ASSERT_TRUE(db().exec("DELETE FROM VSV"));
        make_ledger(c.v);
        // Gives each account in PUC its own number as ledger index, which is why the lines below
        // are expected under 510506, 250505 and 110505.
        indexes();
        set_param("tosk:secuenciamch", std::to_string(c.step));
        voucher("V1", "NOM",
                {{"DB", 100}, {"CR", 60, "250505", "1010000001"}, {"CR", 40, "110505"}});
        EXPECT_EQ(run(c.v), "Proceso Terminado Satisfactoriamente") << traced();
        // Journal number 1 of a new ledger, then the sequence number, batch, source, period, year,
        // document source, currency and currency index, all joined by blanks into one comparison.
        EXPECT_EQ(ledger_value("SELECT JRNENTRY || ' ' || CAST(SQNCLINE AS INTEGER) || ' ' || "
                               "BACHNUMB || ' ' || BCHSOURC || ' ' || PERIODID || ' ' || OPENYEAR "
                               "|| ' ' || SOURCDOC || ' ' || CURNCYID || ' ' || CURRNIDX FROM "
                               "dbo.GL10000"),
                  std::string("1 ") + c.header + " NOM202403 GL_Normal 3 2024 NOMINA COP 1008");
        // The lines' numbers, sides and indexes.
        {
            std::vector<std::string> numbers;
            // Cuts "500 1000 1500" at its blanks. The last number has no blank after it, so its
            // end is set to the length of the text, and that also ends the loop.
            for (std::size_t at = 0, next = 0; at < std::string(c.lines).size(); at = next + 1) {
                const std::string s = c.lines;
                next = s.find(' ', at);
                if (next == std::string::npos) next = s.size();
                numbers.push_back(s.substr(at, next - at));
            }
            // Reads as sequence:debit/credit@index, so the first line in most versions is
            // "500:100/0@510506". Each line fills one side and leaves the other at 0.
            EXPECT_EQ(testkit::query_joined(
                          "SELECT CAST(SQNCLINE AS INTEGER), CAST(DEBITAMT AS INTEGER), "
                          "CAST(CRDTAMNT AS INTEGER), ACTINDX FROM dbo.GL10001 ORDER BY SQNCLINE",
                          "{}:{}/{}@{}", " ", *rt::outside_connection(ledger_.company, {})),
                      numbers[0] + ":100/0@510506 " + numbers[1] + ":0/60@250505 " + numbers[2] +
                          ":0/40@110505");
        }
        // The stand-in of a version without the table has none.
        if (std::string(c.if10001) == "3") {
            // One row for each of the three lines. The table is queried only where the case
            // expects it, because elsewhere the statement itself would fail.
            EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.IF10001 WHERE TERCTYPE = 2 AND "
                                   "JRNENTRY = 1 AND YEAR1 = 2024"),
                      "3");
        }
        // One transaction and a total of 100: the batch counts the debit side of the entry, not
        // debits plus credits. The control figures repeat the real ones.
        EXPECT_EQ(ledger_value("SELECT BCHSOURC || ' ' || SERIES || ' ' || BCHCOMNT || ' ' || "
                               "NUMOFTRX || ' ' || CNTRLTRX || ' ' || CAST(BCHTOTAL AS INTEGER) "
                               "|| ' ' || CAST(CNTRLTOT AS INTEGER) FROM dbo.SY00500"),
                  "GL_Normal 2 Nomina de 2024-03 1 1 100 100");
        // Entry 1 is taken, so the ledger's next number has moved to 2.
        EXPECT_EQ(ledger_value("SELECT NJRNLENT FROM dbo.GL40000"), "2");
        fresh_ledger();
    }
}

// Three runs over the same two vouchers, each into a ledger of its own, with the switches changed
// in between. The parameters set for one run stay in force for the next unless they are set again.
TEST_F(GpJournal, TheHeaderTakesItsDateReferenceAndDescriptionsByTheSwitches) {
    make_ledger();
    rt::OpenedHere ofi(OFI);
    OFI.clear();
    OFI.OFICIO = "OF1";
    OFI.DESCRIPCION = "Analista de nomina";
    // The job title is found through MCP.REFERENCIA2, which voucher() sets to OF1, the key written
    // here.
    ASSERT_TRUE(OFI.add());
    voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505", "SINPRO"}});
    voucher("V2", "NOM", {{"DB", 10}, {"CR", 10, "250505"}}, rt::make_date(3, 15, 2024));
    // With this switch on, the lines are described by their quantity instead of their detail: all
    // four read '8'.
    set_param("Tosk:grabarhorasgp", "S");
    set_param("Tosk:mcpxemp", "S");
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    // Without a closing date each entry keeps its voucher's date.
    EXPECT_EQ(entries(), "Analista de nomina 31.03.2024 Analista de nomina 15.03.2024");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001 WHERE DSCRIPTN = '8'"), "4");
    // A third party the ledger's company does not know has a blank name.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001 WHERE ORMSTRID = 'SINPRO' AND "
                           "ORMSTRNM = ''"),
              "1");

    // With a closing date every entry takes it; the detail as reference; a job title the
    // table lacks gives a blank reference.
    fresh_ledger();
    make_ledger();
    // Points both vouchers at a job title that OFI lacks. The entries are still written and the
    // run ends well; just the reference is blank, and the trace names the missing key.
    ASSERT_TRUE(db().exec("UPDATE MCP SET REFERENCIA2 = 'NOHAY'"));
    set_param("Tosk:grabarhorasgp", "N");
    TOSK::MOD.F_CIERRECT = rt::make_date(3, 30, 2024);
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10000 WHERE REFRENCE = ''"), "2");
    EXPECT_TRUE(trace_has("Cargo NOHAY No Encontrado en OFI"));
    // One closing date for both entries, although their vouchers are dated the 31st and the 15th.
    // The leading and doubled blanks are the empty references.
    EXPECT_EQ(entries(), " 30.03.2024  30.03.2024");
    // With the hours switch off, the lines go back to their own detail; each of the two vouchers
    // has one 'Linea 1'.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001 WHERE DSCRIPTN = 'Linea 1'"), "2");
    fresh_ledger();
    make_ledger();
    set_param("Tosk:mcpxemp", "N");
    // The job title switch is off now, so the batch's detail becomes the reference of both
    // entries.
    set_param("Tosk:Gl_Refrence", "S");
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10000 WHERE REFRENCE = "
                           "'demla:ExpMCNMCNMCN202403'"),
              "2");
}

// ---- The journal numbers ------------------------------------------------------------------

TEST_F(GpJournal, TheJournalNumberSkipsEveryTakenOne) {
    // stored is the next number the ledger offers; open and history are numbers already used in
    // GL10000 and GL20000.
    struct Case {
        const char* what;
        Version v;
        int stored;
        std::vector<int> open, history;
        const char* entry;  // the entry written ("" none)
        int next;           // GL40000 after the run
    };
    // The search starts at the stored number and goes up past those taken in either table. With
    // 100 stored, 100 and 101 open and 102 in history, the entry is 103 and the ledger then offers
    // 104. A stored 0 is refused, not counted up from, and stays 0.
    const Case cases[] = {
        {"a number in the history", Version::V18, 120, {}, {120}, "121", 122},
        {"open and history", Version::V18, 100, {100, 101}, {102}, "103", 104},
        {"a stored 0 in 18", Version::V18, 0, {}, {}, "", 0},
        {"a stored 0 in 10A", Version::V10A, 0, {}, {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        make_ledger(c.v);
        ASSERT_TRUE(ledger_exec("UPDATE dbo.GL40000 SET NJRNLENT = " + std::to_string(c.stored)));
        for (int n : c.open) {
            // Entered under a batch of another name, so that the later query by NOM202403 finds
            // just the entry this run wrote.
            ASSERT_TRUE(
                ledger_exec("INSERT INTO dbo.GL10000 (BACHNUMB, JRNENTRY) VALUES ('VIEJO', " +
                            std::to_string(n) + ")"));
        }
        for (int n : c.history) {
            ASSERT_TRUE(ledger_exec("INSERT INTO dbo.GL20000 (JRNENTRY) VALUES (" +
                                    std::to_string(n) + ")"));
        }
        voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
        const std::size_t from = trace().size();
        const bool written = std::string(c.entry) != "";
        EXPECT_EQ(run(c.v), written ? "Proceso Terminado Satisfactoriamente"
                                    : "Proceso Terminado con Errores");
        EXPECT_EQ(ledger_value("SELECT NJRNLENT FROM dbo.GL40000"), std::to_string(c.next));
        if (written) {
            // A single value is enough: the round has one voucher, so the batch has one entry.
            EXPECT_EQ(ledger_value("SELECT JRNENTRY FROM dbo.GL10000 WHERE BACHNUMB = 'NOM202403'"),
                      c.entry);
        } else {
            // The failure is traced once at each level it passes on its way up: the number, then
            // the entry, then the vouchers as a whole.
            EXPECT_EQ(trace_count("En Metodo CnsFinanciero(), consecutivo = 0", from), 1);
            EXPECT_EQ(trace_count("En Metodo CrearMCP() = False", from), 1);
            EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False", from), 1);
            EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001"), "0");
            // 18 undoes its batch; 10A keeps the batch it made, with no entry under it.
            EXPECT_EQ(rows("SY00500"), c.v == Version::V18 ? "0" : "1");
        }
        fresh_ledger();
    }
}

// ---- Failed steps write nothing under a stale key ------------------------------------------

TEST_F(GpJournal, AnExistingBatchOfTheSameSourceIsRefusedAndNoVoucherFollows) {
    // One version with a run transaction and one without: in both the batch is refused before any
    // voucher is written, so the result is the same.
    for (Version v : {Version::V18, Version::V10A}) {
        SCOPED_TRACE(gp::profile(v).name);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        make_ledger(v);
        voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
        // The batch is put in the ledger beforehand under the source and number this run would
        // use.
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.SY00500 (BCHSOURC, BACHNUMB) VALUES "
                        "('GL_Normal', 'NOM202403')"));
        const std::size_t from = trace().size();
        EXPECT_EQ(run(v), "Proceso Terminado con Errores");
        EXPECT_EQ(trace_count("Lote NOM202403 Ya esxiste", from), 1);
        EXPECT_EQ(trace_count(" ERROR TABLA SY00500 SELECT * FROM SY00500", from), 1);
        EXPECT_EQ(trace_count("En Metodo CrearLote() = False", from), 1);
        EXPECT_EQ(rows("GL10000"), "0");
        EXPECT_EQ(rows("GL10001"), "0");
        // The one row is the batch entered above; the refused run adds none and changes none.
        EXPECT_EQ(rows("SY00500"), "1");
        // The same number of the other source is no clash.
        ASSERT_TRUE(ledger_exec("UPDATE dbo.SY00500 SET BCHSOURC = 'PM_Trxent'"));
        // The table objects are closed so that the second run opens them anew instead of going on
        // from the state of the failed one.
        for (gp::GpTable* t : gp::all_gp_tables()) t->close();
        EXPECT_EQ(run(v), "Proceso Terminado Satisfactoriamente");
        EXPECT_EQ(rows("GL10000"), "1");
        // The payables batch that was there and the journal batch just made, both under one
        // number.
        EXPECT_EQ(rows("SY00500"), "2");
        fresh_ledger();
    }
}

TEST_F(GpJournal, ALineWithoutItsAccountsIndexIsNotWritten) {
    // split is the value of Tosk:VsvPorNom and chooses where a line's index comes from: with "N"
    // the account's row in PUC, with "S" the ledger's account master. The messages differ
    // accordingly.
    struct Case {
        const char* what;
        Version v;
        const char* split;
        std::vector<const char*> traces;
        const char* lines;  // lines the ledger keeps
    };
    // The voucher's first line is good and its second is not. Version 18 undoes the first with the
    // rest, so no line is left; 10A has no transaction and keeps that one line.
    const Case cases[] = {
        {"missing from PUC",
         Version::V18,
         "N",
         {"Cuenta No encontrada en PUC 999999", "Indice de Cuenta No Definido en PUC 999999"},
         "0"},
        {"missing from PUC, no transaction",
         Version::V10A,
         "N",
         {"Cuenta No encontrada en PUC 999999", "Indice de Cuenta No Definido en PUC 999999"},
         "1"},
        {"missing from the account master",
         Version::V10A,
         "S",
         {"Indice de la Cuenta 999999 No encontrado en la base de datos",
          "Indice de Cuenta No Encontrado 999999"},
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        make_ledger(c.v);
        // Sets the index of the accounts PUC has. 999999 has no row there, so this gives it none.
        indexes();
        set_param("Tosk:VsvPorNom", c.split);
        TOSK::MOD.VSVPORNOM = "X";  // split, one connection
        voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "999999"}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(c.v), "Proceso Terminado con Errores");
        // Two messages for one missing account: the lookup reports it first, then the step that
        // needed the index.
        for (const char* t : c.traces) EXPECT_EQ(trace_count(t, from), 1) << t;
        EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False", from), 1);
        EXPECT_EQ(rows("GL10001"), c.lines);
        // A lookup that fails must not lead to a line stored under index 0.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10001 WHERE ACTINDX = 0"), "0");
        fresh_ledger();
    }
    // Put back as the base fixture left it, since the context is a global.
    TOSK::MOD.VSVPORNOM = "";
}

// Two runs with the project check on. The first has lines without a project, which are not
// checked; the second names a project the ledger holds in another state.
TEST_F(GpJournal, VersionThirteensProjectCheck) {
    make_ledger(Version::V13);
    indexes();
    set_param("TOSK:CtrolProy", "S");
    // P1 and P2 differ in PASTAT. The second run shows what '3' does: the exporter reports the
    // project as closed.
    ASSERT_TRUE(ledger_exec("INSERT INTO dbo.PA01201 (PAPROJNUMBER, PASTAT) VALUES ('P1', '1')"));
    ASSERT_TRUE(ledger_exec("INSERT INTO dbo.PA01201 (PAPROJNUMBER, PASTAT) VALUES ('P2', '3')"));
    voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
    EXPECT_EQ(run(Version::V13), "Proceso Terminado Satisfactoriamente");  // blank projects
    fresh_ledger();
    make_ledger(Version::V13);
    // The new ledger starts without projects, so P2 is entered again. The parameter and the
    // voucher are in the test's own database and need no repeating.
    ASSERT_TRUE(ledger_exec("INSERT INTO dbo.PA01201 (PAPROJNUMBER, PASTAT) VALUES ('P2', '3')"));
    // Just the credit line names the project; one such line is enough to fail the whole voucher.
    ASSERT_TRUE(db().exec("UPDATE MCH SET PROYECTO = 'P2' WHERE TIPO = 'CR'"));
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V13), "Proceso Terminado con Errores");
    EXPECT_EQ(trace_count(" ERROR PROYECTO P2 ESTA CERRADO REVISE", from), 1);
    EXPECT_EQ(trace_count("Error Validando proyecto P2", from), 1);
    EXPECT_EQ(trace_count("Error En Metodo Procesarmcp() = False", from), 1);
    // The voucher named in the error leaves no entry behind, although its debit line had nothing
    // wrong with it.
    EXPECT_EQ(rows("GL10000"), "0");
}

// With Tosk:actlote at "0" the batch header is not brought up to date after the entries.
TEST_F(GpJournal, WithoutBatchTotalsTheBatchKeepsItsOpeningValues) {
    make_ledger();
    set_param("Tosk:actlote", "0");
    voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
    voucher("V2", "NOM", {{"DB", 7}, {"CR", 7, "250505"}});
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    // Two entries are written, but the count stays at 1, the control figures at 0 and the total at
    // 200. None of these follows the two vouchers, whose debits add up to 107.
    EXPECT_EQ(ledger_value("SELECT NUMOFTRX || ' ' || CNTRLTRX || ' ' || CAST(CNTRLTOT AS "
                           "INTEGER) || ' ' || CAST(BCHTOTAL AS INTEGER) FROM dbo.SY00500"),
              "1 0 0 200");
    EXPECT_EQ(rows("GL10000"), "2");
}

// Three runs over the same voucher and one ledger: the first is sent, the second is refused for
// its batch number, and the third goes through under new numbers.
TEST_F(GpJournal, TheSameNativeBatchTwiceIsRefusedAndNewNumbersMakeASecondBatch) {
    make_ledger();
    voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V18), "Proceso Terminado con Errores");
    EXPECT_EQ(trace_count("Lote NOM202403 Ya esxiste", from), 1);
    // The refused run leaves the entry of the first one alone and adds none.
    EXPECT_EQ(rows("GL10000"), "1");
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    // Nothing marks the voucher itself as sent: under new batch numbers the same voucher is
    // exported again.
    TOSK::MOD.LOTE1 = "NOM202403B";
    TOSK::MOD.LOTE2 = "CXP202403B";
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente");
    // The new entry takes the number after the first run's 1; the refused run in between used
    // none.
    EXPECT_EQ(ledger_value("SELECT JRNENTRY FROM dbo.GL10000 WHERE BACHNUMB = 'NOM202403B'"), "2");
    EXPECT_EQ(rows("SY00500"), "2");
}

// ---- The payables ------------------------------------------------------------------------

class GpPayables : public GpJournal {
  protected:
    // Builds the ledger of version 18 at once, with one vendor. A test for another version has to
    // replace that ledger and then enter the vendor again.
    void SetUp() override {
        GpJournal::SetUp();
        make_ledger();
        vendor("900100001");
        // The exporter's context holds the two database names directly as well, so they have to be
        // set again in a test that replaces the ledger.
        TOSK::MOD.CONGP = ledger_.company;
        TOSK::MOD.CONDYN = ledger_.system;
    }
    void vendor(const std::string& id) {
        // Address, payment terms and tax schedule are given values because the voucher copies
        // them: they come back as "PRINCIPAL", "30 DIAS" and "IVA" in PM10000.
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.PM00200 (VENDORID, VENDNAME, VADDCDPR, PYMTRMID, "
                        "TAXSCHID) VALUES ('" +
                        id +
                        "', 'Proveedor', 'PRINCIPAL', "
                        "'30 DIAS', 'IVA')"));
    }
    std::string distributions() {
        // Each distribution reads sequence:type:debit/credit@index:vendor, so
        // "16384:6:50/0@250505:900100001" is a debit of 50.
        return testkit::query_joined(
            "SELECT DSTSQNUM, DISTTYPE, CAST(DEBITAMT AS INTEGER), CAST(CRDTAMNT AS INTEGER), "
            "DSTINDX, VENDORID FROM dbo.PM10100 ORDER BY DSTSQNUM",
            "{}:{}:{}/{}@{}:{}", " ", *rt::outside_connection(ledger_.company, {}));
    }
};

TEST_F(GpPayables, TheControlNumberFollowsTheHighestOfItsPrefix) {
    // registered holds control numbers already in PM00400; next holds what consecutive calls must
    // return from there.
    struct Case {
        const char* what;
        const char* prefix;
        long length;
        std::vector<const char*> registered;
        std::vector<const char*> next;  // the numbers of consecutive calls
    };
    // The highest counter of the same prefix is raised by one: after PM...41 comes 42, whatever
    // CXP or XX hold. Without a length the number is the prefix, ten zeros and the counter, so 42
    // gives 12 digits where 1 gave 11. With length 15 the zeros fill what is left: 15 less 3 for
    // "CXP" makes 12 digits.
    const Case cases[] = {
        {"no earlier number", "PM", 0, {}, {"PM00000000001", "PM00000000002"}},
        // Ten zeros and the counter: the number grows by a digit once it is above 9.
        {"after 41, other prefixes ignored",
         "PM",
         0,
         {"PM00000000041", "CXP00000000099", "XX00000000500"},
         {"PM000000000042"}},
        {"the text after the prefix read as a number",
         "CXP",
         0,
         {"CXP00000000009"},
         {"CXP000000000010"}},
        {"a fixed length", "CXP", 15, {"CXP000000000041"}, {"CXP000000000042"}},
        {"no prefix", "", 0, {}, {"00000000001", "00000000002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ledger is the same for all the cases, so the numbers registered by one would raise
        // those of the next.
        ASSERT_TRUE(ledger_exec("DELETE FROM dbo.PM00400"));
        for (const char* n : c.registered) {
            ASSERT_TRUE(ledger_exec("INSERT INTO dbo.PM00400 (CNTRLNUM) VALUES ('" +
                                    std::string(n) + "')"));
        }
        // Takes the exporter through its opening steps by hand to reach the numbering without a
        // run. Parameters are read first, then the connection is set, then the tables are opened.
        gp::ExportadorGP x(Version::V18);
        x.LeerVariables();
        ASSERT_TRUE(x.Set_Conexion());
        ASSERT_TRUE(x.AbrirTablas());
        // Written over the values read by LeerVariables, so these two lines have to come after
        // that call.
        x.V["Tosk:PMPrefijo"] = c.prefix;
        x.V["Tosk:LEN_Cntrlnum"] = std::to_string(c.length);
        // Fills the current payable in memory without storing it; ConsecCXP takes the vendor for
        // the row it registers from there.
        FCT.clear();
        FCT.IDTERCERO = "900100001";
        FCT.N_FACTURA = "F-1";
        FCT.F_FACTURA = rt::make_date(3, 20, 2024);
        FCT.F_VENCE = rt::make_date(4, 20, 2024);
        // Each call also registers its number in PM00400. That is why the second call goes one
        // further and does not return the same number.
        for (const char* n : c.next) EXPECT_EQ(x.ConsecCXP(), n);
        // Counts just the rows the calls made: those entered beforehand have a control number and
        // nothing else.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.PM00400 WHERE DOCTYPE = 1 AND DCSTATUS = "
                               "1 AND BCHSOURC = 'PM_Trxent' AND VENDORID = '900100001'"),
                  std::to_string(c.next.size()));
        x.CerrarTablas();
    }
}

// One payable through the whole run: its voucher, its three distributions, its registered number
// and its batch.
TEST_F(GpPayables, OnePayableAsOneVoucherWithItsDistributions) {
    // The kind of document is given in small letters with a blank at its end and must still be
    // recognised: the voucher below has document type 5.
    payable("P1", "900100001", {{"DB", 50}, {"CR", 30}, {"CR", 20, "10"}}, "notacredito ");
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente") << traced();
    // Sequence numbers go up by 16384 for each instalment. A debit without a kind gets type 6 and
    // a credit without one type 2; the kind "10" is taken over as type 10.
    EXPECT_EQ(distributions(),
              "16384:6:50/0@250505:900100001 32768:2:0/30@250505:900100001 "
              "49152:10:0/20@250505:900100001");
    // The amount 50 is the credit side, 30 + 20. No prefix is set, so the voucher number is digits
    // alone, and it stands in both number columns.
    EXPECT_EQ(ledger_value("SELECT VCHNUMWK || ' ' || VCHRNMBR || ' ' || DOCTYPE || ' ' || "
                           "DOCNUMBR || ' ' || CAST(PRCHAMNT AS INTEGER) || ' ' || VADDCDPR || ' "
                           "' || PYMTRMID || ' ' || TAXSCHID || ' ' || PCHSCHID || ' ' || "
                           "TRXDSCRN || ' ' || BACHNUMB || ' ' || BCHSOURC FROM dbo.PM10000"),
              "00000000001 00000000001 5 F-P1 50 PRINCIPAL 30 DIAS IVA COMPRAS CXP202403 "
              "CXP202403 PM_Trxent");
    // The registered number has document type 1, although the voucher it belongs to has type 5.
    EXPECT_EQ(ledger_value("SELECT DOCTYPE FROM dbo.PM00400"), "1");
    // Without a closing date the voucher is dated by its invoice.
    {
        // Read through the table's own class, so that the date is compared as a date and not as
        // the text a database returns.
        rt::OpenedHere pm(gp::PM10000);
        ASSERT_TRUE(gp::PM10000.send_sql("SELECT * FROM PM10000"));
        ASSERT_TRUE(gp::PM10000.next());
        EXPECT_EQ(gp::PM10000.DOCDATE.date, rt::make_date(3, 20, 2024));
    }
    // Series 4 and source PM_Trxent set the payables batch apart from a journal batch, which has
    // series 2 and GL_Normal.
    EXPECT_EQ(ledger_value("SELECT BCHSOURC || ' ' || SERIES || ' ' || NUMOFTRX || ' ' || "
                           "CNTRLTRX || ' ' || CAST(BCHTOTAL AS INTEGER) FROM dbo.SY00500"),
              "PM_Trxent 4 1 1 50");
}

// The vendor is looked up before anything is written. 10A has no transaction that could undo a
// row, so three empty tables show that even the control number is not taken.
TEST_F(GpPayables, AVendorTheLedgerLacksGetsNoVoucher) {
    payable("P1", "NOESTA", {{"DB", 50}, {"CR", 50}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V10A), "Proceso Terminado con Errores");
    EXPECT_EQ(trace_count("Tercero NOESTA No Encontrado en GP Tabla PM00200", from), 1);
    EXPECT_EQ(rows("PM10000"), "0");
    EXPECT_EQ(rows("PM10100"), "0");
    EXPECT_EQ(rows("PM00400"), "0");
}

// Four instalments become three distributions: the first two agree in account, kind and third
// party and are added together.
TEST_F(GpPayables, VersionTenAMergesInstalmentsOfOneDistribution) {
    const std::string long_account = "2505050000000000000000000";  // 25 characters
    PUC.clear();
    // The long account gets a row in PUC with an index of its own, so its distributions can be
    // told from those of 250505.
    PUC.CUENTA = long_account;
    PUC.NOMCUENTA = "Cuenta larga";
    PUC.CNSPUC_GP = "250599";  // an index the ledger's account master cannot split
    ASSERT_TRUE(PUC.add());
    // Replaces the version 18 ledger built by SetUp with one of 10A; the vendor went with the old
    // ledger and is entered again.
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    rt::close_outside_connections();
    ledger_.drop();
    ledger_.make(dir_, std::to_string(serial_++));
    make_ledger(Version::V10A);
    vendor("900100001");
    // Two debits of kind 6 (10 and 15), then a credit of kind 5 and one without a kind, both on
    // the long account. The credits differ in kind, so they stay apart.
    payable("P1", "900100001",
            {{"DB", 10, "6"},
             {"DB", 15, "6"},
             {"CR", 5, "5", "2505050000000000000000000"},
             {"CR", 20, "", "2505050000000000000000000"}});
    EXPECT_EQ(run(Version::V10A), "Proceso Terminado Satisfactoriamente") << traced();
    const std::string index = "250599";
    // 10 + 15 gives 25 under the first number. The sequence is the instalment's position times
    // 16384, so the merged second one leaves a gap: 3 x 16384 = 49152 and 4 x 16384 = 65536. The
    // credit of kind 5 is stored as type 7.
    EXPECT_EQ(distributions(), "16384:6:25/0@250505:900100001 49152:7:0/5@" + index +
                                   ":900100001 65536:2:0/20@" + index + ":900100001");
    // The voucher's amount is 5 + 20 = 25, the two credits, and the second figure is the credit of
    // kind 5.
    EXPECT_EQ(ledger_value("SELECT CAST(PRCHAMNT AS INTEGER) || ' ' || CAST(TRDISAMT AS INTEGER) "
                           "FROM dbo.PM10000"),
              "25 5");
    // The imputation totals keep an account of more than 20 characters whole.
    QtotQueue& q = qtot_queue();
    // One record for each account, in the order the instalments met them; the queue counts its
    // records from 1.
    ASSERT_EQ(q.records(), 2);
    ASSERT_TRUE(q.get(1));
    EXPECT_EQ(q.buffer.IMPUTACION.clip(), "250505");
    EXPECT_EQ(q.buffer.VALOR, 25);
    ASSERT_TRUE(q.get(2));
    EXPECT_EQ(q.buffer.IMPUTACION.clip(), long_account);
    // The number of instalments added to this record, here the two credits on the long account.
    EXPECT_EQ(q.buffer.NRO_REG, 2);
}

TEST_F(GpPayables, VersionTenR2NumbersTheCombinationsMet) {
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    rt::close_outside_connections();
    ledger_.drop();
    ledger_.make(dir_, std::to_string(serial_++));
    make_ledger(Version::V10R2);
    vendor("900100001");
    // Turns on the trace lines counted below; the numbers given to the combinations are checked
    // there.
    set_param("Demla:ExpMCN_GP", "1");
    // The combination is third party, account and type. The third instalment repeats the first;
    // the credit is new by its third party and its type.
    payable("P1", "900100001",
            {{"DB", 10, "", "250505", "A"},
             {"DB", 15, "", "250505", "B"},
             {"DB", 5, "", "250505", "A"},
             {"CR", 30}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V10R2), "Proceso Terminado Satisfactoriamente") << traced();
    // A repeated combination takes the number of the latest new one: 1, 2, 2.
    EXPECT_EQ(trace_count("VALIDACTA TERCERO A CUENTA 250505 TIPO 6 CNSPM10100 1", from), 1);
    EXPECT_EQ(trace_count("VALIDACTA TERCERO B CUENTA 250505 TIPO 6 CNSPM10100 2", from), 1);
    EXPECT_EQ(trace_count("VALIDACTA TERCERO A CUENTA 250505 TIPO 6 CNSPM10100 2", from), 1);
    EXPECT_EQ(trace_count("VALIDACTA TERCERO 900100001 CUENTA 250505 TIPO 2 CNSPM10100 3", from),
              1);
}

// ---- A failure in the middle, by version ---------------------------------------------------

TEST_F(GpJournal, APayablesFailureAfterTheEntriesUndoesThemWhereTheVersionHasATransaction) {
    // The same failure in eight versions. Whether the profile has a transaction decides each
    // expected value below, so a version changed in that respect changes its expectations here
    // too.
    for (Version v : {Version::V18, Version::V8, Version::V10, Version::V10B, Version::V13,
                      Version::V9, Version::V10A, Version::V10R2}) {
        const gp::Profile& prof = gp::profile(v);
        SCOPED_TRACE(prof.name);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        ASSERT_TRUE(db().exec("DELETE FROM FCT"));
        ASSERT_TRUE(db().exec("DELETE FROM FCTI"));
        make_ledger(v);
        indexes();
        voucher("V1", "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
        // The vendor is not in the ledger, and payables come after the journal entries, so the run
        // fails when the entry is already written.
        payable("P1", "NOESTA", {{"DB", 50}, {"CR", 50}});
        EXPECT_EQ(run(v), "Proceso Terminado con Errores") << traced();
        EXPECT_EQ(rows("GL10000"), prof.transaction ? "0" : "1");
        EXPECT_EQ(rows("GL10001"), prof.transaction ? "0" : "2");
        // The journal number goes back with the transaction: 1 again as in a new ledger. Without
        // one, entry 1 remains and the next number is 2.
        EXPECT_EQ(ledger_value("SELECT NJRNLENT FROM dbo.GL40000"), prof.transaction ? "1" : "2");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.SY00500 WHERE BCHSOURC = 'GL_Normal'"),
                  prof.transaction ? "0" : "1");
        // No payables voucher in either kind of version, as the missing vendor stops it before it
        // is written.
        EXPECT_EQ(rows("PM10000"), "0");
        fresh_ledger();
    }
}

// The payables counterpart of the missing account in a journal line, in a version that has no
// transaction to hide a bad row.
TEST_F(GpPayables, AnInstalmentWithoutItsAccountsIndexIsNotWritten) {
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    rt::close_outside_connections();
    ledger_.drop();
    ledger_.make(dir_, std::to_string(serial_++));
    make_ledger(Version::V10A);
    vendor("900100001");
    // The first instalment has the unknown account, the second a good one.
    payable("P1", "900100001", {{"DB", 50, "", "999999"}, {"CR", 50}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V10A), "Proceso Terminado con Errores");
    EXPECT_EQ(trace_count("Cuenta No encontrada en PUC 999999", from), 1);
    EXPECT_EQ(trace_count("En Metodo Procesarfct() = False", from), 1);
    // Counts just distributions under index 0, so it holds whether or not the good instalment was
    // written.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.PM10100 WHERE DSTINDX = 0"), "0");
}

// ---- Two exports into one ledger at once ----------------------------------------------------

class GpJournalProcesses : public GpJournal {};

// Each process sends the same native batch under ledger batches of its own: in 18 the
// second waits for the first's commit or, past the second of lock wait, writes nothing; in
// 10A, without a transaction, both write and their numbers never meet.
TEST_F(GpJournalProcesses, TwoExportsNeverTakeOneNumber) {
    // The two versions stand for the two ways of keeping numbers apart: one transaction around the
    // run in 18, none in 10A.
    for (const char* version : {"18", "10A"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        ASSERT_TRUE(db().exec("DELETE FROM FCT"));
        ASSERT_TRUE(db().exec("DELETE FROM FCTI"));
        Version v = Version::V18;
        gp::version_named(version, v);
        make_ledger(v);
        // This fixture derives from GpJournal and so has no vendor of its own; the payables need
        // this one.
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.PM00200 (VENDORID, VENDNAME) VALUES "
                        "('900100001', 'Proveedor')"));
        // Sixty entries and ten payables for each process. These are the counts expected of a
        // finished export further down.
        for (int i = 0; i < 60; ++i) {
            voucher("V" + std::to_string(100 + i), "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
        }
        for (int i = 0; i < 10; ++i) {
            payable("P" + std::to_string(100 + i), "900100001", {{"DB", 50, "6"}, {"CR", 50}});
        }
        // The file of the previous version's round would let the new processes go before both are
        // ready.
        std::filesystem::remove(dir_.file("go"));
        testkit::CommandResult a, b;
        // The last argument gives each process its own ledger batches, found below as NOMA and
        // CXPA, NOMB and CXPB. Both read the same vouchers and write to the same ledger.
        std::thread ta = start("a.txt", a, version, "A"), tb = start("b.txt", b, version, "B");
        // Time for both processes to start up. The file written next lets them go together, so
        // that their runs overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(dir_.file("go")) << "go";
        // Both joins come before any reading: the threads fill a and b, and the result files are
        // complete only when the processes have ended.
        ta.join();
        tb.join();
        const bool transaction = gp::profile(v).transaction;
        bool both = true;
        for (const char* name : {"a.txt", "b.txt"}) {
            const std::string r = result_of(name);
            // rfind at position 0 tests the beginning of the text; what follows the bar is left
            // for the failure message.
            const bool done = r.rfind("Proceso Terminado Satisfactoriamente|", 0) == 0;
            both = both && done;
            // Past the second of lock wait a run ends with errors; never as anything else.
            if (!done) {
                EXPECT_EQ(r.rfind("Proceso Terminado con Errores|", 0), 0u) << r;
            }
            const std::string batch = std::string(name) == "a.txt" ? "A" : "B";
            // Whole, or (where the version has a transaction) nothing of each export.
            if (done || transaction) {
                // A run that failed without a transaction may have left any part of its batch, so
                // nothing is expected of it here.
                EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.GL10000 WHERE BACHNUMB = 'NOM" +
                                       batch + "'"),
                          done ? "60" : "0");
                EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.PM10000 WHERE BACHNUMB = 'CXP" +
                                       batch + "'"),
                          done ? "10" : "0");
            }
        }
        // All rows less the distinct numbers is the count of repeats. It is taken over both
        // batches, since the two processes draw from one series.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) - COUNT(DISTINCT JRNENTRY) FROM dbo.GL10000"), "0");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) - COUNT(DISTINCT CNTRLNUM) FROM dbo.PM00400"), "0");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) - COUNT(DISTINCT VCHNUMWK) FROM dbo.PM10000"), "0");
        if (both) {
            // Also rules out gaps. Numbers start at 1, so after 2 x 60 entries the next is 121,
            // and 121 - 1 - 120 = 0. It is checked only if both finished, as a failed run may have
            // used up numbers.
            EXPECT_EQ(ledger_value("SELECT NJRNLENT - 1 - COUNT(*) FROM dbo.GL40000, dbo.GL10000 "
                                   "GROUP BY NJRNLENT"),
                      "0");
        }
        fresh_ledger();
    }
}

// ---- The multidimensional-analysis rows ----------------------------------------------------

// Every version with analysis rows, on two entries whose first lines share their line
// number, account and centre: a row each (the entry named), the group cut to its 15
// characters, a credit adding as a debit does, the line without a centre with none; 13
// only traces the line.
TEST_F(GpJournal, EachEntrysLinesWithACostCentreAddToTheirOwnAnalysisRows) {
    const Version versions[] = {Version::V18, Version::V10, Version::V10B, Version::V13};
    for (const Version v : versions) {
        const gp::Profile& p = gp::profile(v);
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        // The trace key differs by version; emptying the parameters keeps the previous version's
        // switch from staying on.
        ASSERT_TRUE(db().exec("DELETE FROM VSV"));
        // Comes at the start of the round, so the early continue for version 13 needs no clearing
        // up of its own.
        fresh_ledger();
        make_ledger(v);
        indexes();
        set_param("tosk:secuenciamch", "500");
        // Eighteen characters, to be stored as the first fifteen: "GRUPO-DE-18-CAR". The trace
        // still shows the whole text.
        set_param("Tosk:GP_GROUPID", "GRUPO-DE-18-CARACT");
        set_param(p.trace_key, "1");
        voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
        // Its first line agrees with that of V1 in line number, account and centre but is a
        // credit. If the entry were not part of the search, its 70 would be added to the 100 of
        // V1.
        voucher(
            "V2", "NOM",
            {{"CR", 70, "510506", "900100001", "100"}, {"DB", 70, "110505", "900100001", "200"}});
        const std::size_t from = trace().size();
        // The failure count runs on through the program, so it is compared with its value before
        // the run.
        const long failures = rt::failure_count();
        EXPECT_EQ(run(v), "Proceso Terminado Satisfactoriamente") << traced();
        EXPECT_EQ(rt::failure_count(), failures) << traced();
        // One trace line from each voucher, as both post to 510506 with centre 100.
        EXPECT_EQ(trace_count("CUENTA MCH 510506 CNS GP 510506 CENTRO DE COSTO 100 "
                              "Tosk:GP_GROUPID GRUPO-DE-18-CARACT",
                              from),
                  2);
        EXPECT_EQ(trace_count("CUENTA MCH 250505 CNS GP 250505 CENTRO DE COSTO  ", from), 1);
        // 10B's line of blanks before each line's.
        {
            const std::vector<std::string> lines = trace();
            long blank_before = 0;
            // Starts one past the first new line, so that the line before it always exists and
            // belongs to this run.
            for (std::size_t i = from + 1; i < lines.size(); ++i) {
                if (lines[i].rfind("CUENTA MCH ", 0) == 0 && rt::clip(lines[i - 1]).empty())
                    ++blank_before;
            }
            // Four lines in the two vouchers, hence four blank ones in 10B and none in the other
            // versions.
            EXPECT_EQ(blank_before, p.dta_payables ? 4 : 0);
        }
        rt::Connection& c = *rt::outside_connection(ledger_.company, {});
        // Version 13 writes no analysis row, so the comparisons after this block would not hold
        // for it.
        if (p.dta_trace_only) {
            EXPECT_EQ(rows("DTA10100"), "0");
            EXPECT_EQ(rows("DTA10200"), "0");
            EXPECT_EQ(trace_count("CREANDO DTA", from), 0);
            continue;
        }
        // Three rows for four lines, since the credit of V1 has no centre. The credit of V2 is
        // stored as a positive 70, just like its debit, and the second line of V2 has line number
        // 1000.
        EXPECT_EQ(testkit::query_joined(
                      "SELECT JRNENTRY, ACTINDX, SEQNUMBR, DTASERIES, DTAREF, GROUPID, "
                      "CAST(GROUPAMT AS INTEGER), PSTGSTUS, TRXDATE FROM dbo.DTA10100 ORDER BY "
                      "JRNENTRY, SEQNUMBR",
                      "{}:{}:{}:{}:{}:{}:{}:{}:{}", " ", c),
                  "1:510506:500:2:000000N:GRUPO-DE-18-CAR:100:1:19000101 "
                  "2:510506:500:2:000000N:GRUPO-DE-18-CAR:70:1:19000101 "
                  "2:110505:1000:2:000000N:GRUPO-DE-18-CAR:70:1:19000101");
        // The code is the cost centre itself, and the rows match the group rows one for one in
        // entry, line number and amount.
        EXPECT_EQ(testkit::query_joined("SELECT JRNENTRY, SEQNUMBR, CODEID, "
                                        "CAST(CODEAMT AS INTEGER), TRXDATE FROM dbo.DTA10200 "
                                        "ORDER BY JRNENTRY, SEQNUMBR",
                                        "{}:{}:{}:{}:{}", " ", c),
                  "1:500:100:100:19000101 2:500:100:70:19000101 2:1000:200:70:19000101");
        EXPECT_EQ(trace_count(" CREANDO DTA10100 CNS CUENTA 510506 SECUENCIA 500 VALOR 70 "
                              "GL10000:JRNENTRY 2",
                              from),
                  1);
    }
}

// The line's own steps called twice for one entry, line number, account and centre: the
// second finds the row (its group cut as stored) and adds to it; a failed insert or update
// is traced and counted, and the next step still runs.
TEST_F(GpJournal, ALinesAnalysisRowsGrowAndTheirFailuresAreCounted) {
    make_ledger(Version::V10);
    // ProcesarDTA is called directly, without a run around it, so the steps that read the
    // parameters and open the connection and tables are made here.
    gp::ExportadorGP x(Version::V10);
    x.LeerVariables();
    ASSERT_TRUE(x.Set_Conexion());
    ASSERT_TRUE(x.AbrirTablas());
    x.V["Tosk:GP_GROUPID"] = "GRUPO-DE-18-CARACT";
    // The method takes the entry from GL10000, the line from MCH and the index from PUC, all as
    // current records in memory. None of them needs to be stored.
    gp::GL10000.JRNENTRY = 7;
    MCH.clear();
    MCH.CUENTA = "510506";
    MCH.CCOSTO = "100";
    PUC.CNSPUC_GP = "510506";
    // Two calls that agree in all but the amount: 100 + 50 has to end as 150 in one row of each
    // table.
    for (const double value : {100.0, 50.0}) {
        MCH.VALOR = value;
        x.ProcesarDTA(1500);
    }
    rt::Connection& c = *rt::outside_connection(ledger_.company, {});
    EXPECT_EQ(testkit::query_joined("SELECT JRNENTRY, GROUPID, CAST(GROUPAMT AS INTEGER) FROM "
                                    "dbo.DTA10100",
                                    "{}:{}:{}", " ", c),
              "7:GRUPO-DE-18-CAR:150");
    EXPECT_EQ(testkit::query_joined("SELECT CODEID, CAST(CODEAMT AS INTEGER) FROM dbo.DTA10200",
                                    "{}:{}", " ", c),
              "100:150");
    // A group row the ledger refuses (a unique index of its own over the line number): the
    // line of another entry is counted as a failure and its code row is still written.
    ASSERT_TRUE(ledger_unique_index("DTA10100_LINEA", "DTA10100", "SEQNUMBR"));
    // A new entry with the old line number: the search finds no row, and the insert then meets the
    // index on the line number.
    gp::GL10000.JRNENTRY = 8;
    const std::size_t from = trace().size();
    long failures = rt::failure_count();
    x.ProcesarDTA(1500);
    // One failure only: the group row is refused and the code row goes in.
    EXPECT_EQ(rt::failure_count(), failures + 1);
    EXPECT_EQ(trace_count(" ERROR ADICIONANDO DTA10100  ", from), 1);
    EXPECT_EQ(rows("DTA10100"), "1");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.DTA10200 WHERE JRNENTRY = 8"), "1");
    // A lookup the ledger cannot answer is counted too, and then no row is found.
    ASSERT_TRUE(ledger_exec("DROP TABLE dbo.DTA10200"));
    failures = rt::failure_count();
    // A line number not used before, so the unique index lets the group row in and the two
    // failures come from the code table alone.
    x.ProcesarDTA(2000);
    EXPECT_EQ(rt::failure_count(), failures + 2);
    EXPECT_EQ(trace_count("Error En Sentencia SQL VALIDA_DTA10200 = SELECT * FROM DTA10200", from),
              1);
    EXPECT_EQ(trace_count(" ERROR ADICIONANDO DTA10200  ", from), 1);
    x.CerrarTablas();
}

// An analysis row the ledger refuses in a whole run: counted, and the entries, their lines
// and the outcome are written as without it.
TEST_F(GpJournal, ARefusedAnalysisRowIsCountedAndTheExportStillWritten) {
    make_ledger(Version::V18);
    // Each voucher has a centre on its first line, and those lines have the same number, so the
    // group row of the second entry is refused.
    ASSERT_TRUE(ledger_unique_index("DTA10100_LINEA", "DTA10100", "SEQNUMBR"));
    for (const char* key : {"V1", "V2"}) {
        voucher(key, "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
    }
    const std::size_t from = trace().size();
    const long failures = rt::failure_count();
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente") << traced();
    // The refused row raises the count of failures but does not turn the run into one with errors,
    // and its transaction is still committed.
    EXPECT_EQ(rt::failure_count(), failures + 1);
    EXPECT_EQ(trace_count(" ERROR ADICIONANDO DTA10100  ", from), 1);
    EXPECT_EQ(rows("GL10000"), "2");
    EXPECT_EQ(rows("GL10001"), "4");
    // One group row but two code rows: the code row is written even where the group row was
    // refused.
    EXPECT_EQ(rows("DTA10100"), "1");
    EXPECT_EQ(rows("DTA10200"), "2");
}

// 10B's payables distributions: rows of series 4 under the voucher, whose reference is the
// voucher in 20 positions and "0"; entry 0 although a journal entry was written before;
// none for a distribution without a centre, and those of a distribution whose own row
// failed are still written.
TEST_F(GpPayables, TenBsDistributionsGetAnalysisRowsUnderTheirVoucher) {
    // SetUp built a ledger of version 18, so it is replaced. The vendor and the two database names
    // in the context belong to the old one and are set again.
    fresh_ledger();
    make_ledger(Version::V10B);
    vendor("900100001");
    TOSK::MOD.CONGP = ledger_.company;
    TOSK::MOD.CONDYN = ledger_.system;
    set_param("Tosk:PMPrefijo", "PM");
    set_param("Demla:ExpMCN", "1");
    // Written before the payables, so the current journal entry is 1 when the distributions are
    // made; their rows must still say 0.
    voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
    // The third instalment has no centre and must get no analysis row.
    payable("P1", "900100001",
            {{"DB", 50, "6", "510506", "900100001", "200"},
             {"CR", 30, "", "250505", "900100001", "100"},
             {"CR", 20, "", "250505"}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V10B), "Proceso Terminado Satisfactoriamente") << traced();
    rt::Connection& c = *rt::outside_connection(ledger_.company, {});
    // The voucher has 13 characters, so seven blanks fill it up to 20 and the "0" stands in
    // position 21. The brackets make the blanks visible. The date is the invoice's, 20 March.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT DTASERIES, '[' || DTAREF || ']', DOCNUMBR, ACTINDX, SEQNUMBR, "
                  "JRNENTRY, CAST(GROUPAMT AS INTEGER), TRXDATE FROM dbo.DTA10100 WHERE "
                  "DTASERIES = 4 ORDER BY SEQNUMBR",
                  "{}:{}:{}:{}:{}:{}:{}:{}", " ", c),
              "4:[PM00000000001       0]:PM00000000001:510506:16384:0:50:20240320 "
              "4:[PM00000000001       0]:PM00000000001:250505:32768:0:30:20240320");
    EXPECT_EQ(testkit::query_joined("SELECT SEQNUMBR, CODEID, POSTDESC, JRNENTRY, "
                                    "CAST(CODEAMT AS INTEGER) FROM dbo.DTA10200 WHERE "
                                    "DTASERIES = 4 ORDER BY SEQNUMBR",
                                    "{}:{}:{}:{}:{}", " ", c),
              "16384:200:CXP202403:0:50 32768:100:CXP202403:0:30");
    // The journal line's rows are its entry's, beside them.
    EXPECT_EQ(ledger_value("SELECT JRNENTRY || ':' || SEQNUMBR FROM dbo.DTA10100 WHERE "
                           "DTASERIES = 2"),
              "1:500");
    // Traced once for each distribution with a centre, so twice.
    EXPECT_EQ(trace_count(" PM10000:VCHNUMWK PM00000000001 LOC:DTAREF PM00000000001       0 "
                          "LOC:DTAREF[21] 0",
                          from),
              2);
    EXPECT_EQ(trace_count("CUENTA FCTI 250505 CNS GP 250505 CENTRO DE COSTO  ", from), 1);

    // A distribution row the ledger refuses: its analysis rows are still written (and
    // undone with the run).
    for (const char* table : {"MCP", "MCH", "FCT", "FCTI"}) {
        // The second half uses the same payable key and must not send the voucher again, so all
        // four tables are emptied.
        ASSERT_TRUE(db().exec(std::string("DELETE FROM ") + table));
    }
    payable("P1", "900100001",
            {{"DB", 50, "6", "510506", "900100001", "200"},
             {"CR", 30, "", "250505", "900100001", "100"},
             {"CR", 20, "", "250505", "900100001", "100"}});
    fresh_ledger();
    make_ledger(Version::V10B);
    vendor("900100001");
    TOSK::MOD.CONGP = ledger_.company;
    TOSK::MOD.CONDYN = ledger_.system;
    // The second and third instalments share account 250505, so the ledger refuses the
    // distribution of the third, with sequence 3 x 16384 = 49152.
    ASSERT_TRUE(ledger_unique_index("PM10100_CUENTA", "PM10100", "DSTINDX"));
    const std::size_t again = trace().size();
    EXPECT_EQ(run(Version::V10B), "Proceso Terminado con Errores") << traced();
    const std::vector<std::string> lines = trace();
    // The length of the trace stands for "not found"; the two checks below the loop rely on that.
    std::size_t refused = lines.size(), written = lines.size();
    for (std::size_t i = again; i < lines.size(); ++i) {
        if (refused == lines.size() &&
            lines[i].find("Error al Procesar CrearFCTI") != std::string::npos)
            refused = i;
        if (lines[i].find(" CREANDO DTA10100 CNS CUENTA 250505 SECUENCIA 49152") !=
            std::string::npos)
            written = i;
    }
    EXPECT_LT(refused, lines.size()) << traced();
    EXPECT_LT(written, lines.size()) << traced();
    // The order is the point: the analysis row is written after its distribution was refused. The
    // ledger cannot show this, because the failed run is undone.
    EXPECT_LT(refused, written);
}

TEST_F(GpJournal, EachEntryAndLineGetTheirAnalyticRowsInCostCentreMode) {
    // One case with the cost centre's code alone and one that adds the code related to it.
    struct Case {
        const char* only_cost_centre;  // "Tosk:UsarCCoGP"
        const char* result;
        const char* codes;  // AAG10003: distribution, dimension, code, mask
    };
    // Reads distribution:dimension:code:mask. With "N" code 55 of dimension 5 comes first, found
    // through its relation to code 1 of dimension 1, and the cost centre's own code follows.
    const Case cases[] = {
        {"S", "Proceso Terminado Satisfactoriamente", "1:1:1:0"},
        {"N", "Proceso Terminado Satisfactoriamente", "1:5:55:0 1:1:1:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.only_cost_centre);
        fresh_ledger();
        make_ledger();
        // Has to equal the company in TRC, where the row entered below says which dimension holds
        // the cost centres.
        WEP.COMPANIA = "01";
        ASSERT_TRUE(db().exec("DELETE FROM TRC"));
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        ASSERT_TRUE(
            db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES "
                      "('01', 'Ccosto', '1')"));
        set_param("Tosk:MnjCntAnl", "S");
        set_param("Tosk:UsarCCoGP", c.only_cost_centre);
        // The chain the exporter follows: account 510506 is in class 4, class 4 has dimensions 1
        // and 5, and centre '100' is code 1 of dimension 1. Account 250505 is in no class, so the
        // second line gets no code.
        for (const char* sql :
             {"INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (510506, 4)",
              "INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIMDESCR2, AAORDER) VALUES (1, "
              "'CCOSTO', 1), (5, 'AREA', 2)",
              "INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES (4, 1), (4, 5)",
              "INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) VALUES "
              "(1, 1, '100')",
              "INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, AARELTRXDIMID, "
              "AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)",
              "UPDATE AAG00102 SET AAROWID = 41 WHERE AATABLEID = 10000"}) {
            // AAG00102 is in the system database and the others in the company one; the name
            // inside the statement decides which connection is used.
            ASSERT_TRUE(ledger_exec(sql, std::string(sql).find("AAG00102") != std::string::npos))
                << sql;
        }
        voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
        EXPECT_EQ(run(Version::V18), c.result) << traced();
        rt::Connection& cia = *rt::outside_connection(ledger_.company, {});
        // The series held 41, so the header is 42, tied to journal entry 1.
        EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKHDRID, JRNENTRY FROM dbo.AAG10000", "{}:{}",
                                        " ", cia),
                  "42:1");
        // One distribution for each line of the voucher, also for the credit line that has no
        // dimension code.
        EXPECT_EQ(testkit::query_joined(
                      "SELECT AAGLWORKDISTID, ACTINDX, CAST(DEBITAMT AS INTEGER), "
                      "CAST(CRDTAMNT AS INTEGER), AABROWSETYPE, AACOPYSTATUS FROM dbo.AAG10001 "
                      "ORDER BY AAGLWORKDISTID",
                      "{}:{}:{}:{}:{}:{}", " ", cia),
                  "1:510506:100:0:1:8 2:250505:0:100:1:8");
        EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKDISTID, AAGLWORKASSIGNID, "
                                        "AAASSIGNEDPERCENT FROM dbo.AAG10002 ORDER BY 1",
                                        "{}:{}:{}", " ", cia),
                  "1:1:10000 2:1:10000");
        EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKDISTID, AATRXDIMID, AATRXCODEID, "
                                        "AACODEERRORS FROM dbo.AAG10003 ORDER BY DEX_ROW_ID",
                                        "{}:{}:{}:{}", " ", cia),
                  c.codes);
        // The series is kept in the system database and must now hold the number just used, not
        // the next free one.
        rt::Connection& dyn = *rt::outside_connection(ledger_.system, {});
        EXPECT_EQ(testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 10000", dyn),
                  "42");
        WEP.COMPANIA = "";
    }
}

// The modes of a line's dimension codes and the cost-centre mode's failures, through the
// run: the expense line of the voucher in class 4 with the cost centre (1) and a zone (5)
// the voucher's lines do not carry.
TEST_F(GpJournal, TheLinesCodesByModeAndTheCostCentreModesFailures) {
    // Three switches choose the mode; the rest varies the set-up so that each failure has a cause
    // of its own and a trace text to match.
    struct Case {
        const char* what;
        const char* multi;      // "Tosk:UsaMultDimGP"
        const char* only_cc;    // "Tosk:UsarCCoGP"
        const char* order;      // "Tosk:UsaJerarquia"
        const char* dimension;  // the company's "Ccosto" row in TRC (null: none)
        const char* centre;
        const char* class_dims;  // AAG00202
        bool done;
        const char* codes;  // AAG10003 when done: distribution, dimension, code
        const char* says;   // a trace line's text
    };
    // In the first case the class has both dimensions, but the lines have no ZONA value, so the
    // trace says so and just the centre's code is written. In the second, code 55 is found through
    // its relation to the centre. The others leave out one thing each: the TRC row, its dimension,
    // a second dimension in the class, or the centre.
    const Case cases[] = {
        {"account-class mode", "S", "S", "N", "1", "100", "(4, 1), (4, 5)", true, "1:1:1",
         "Indice ZONA No existe en MCH"},
        {"dimension-order mode: the first in order with its related code", "S", "S", "S", "1",
         "100", "(4, 1), (4, 5)", true, "1:5:55 1:1:1", "Indice ZONA No existe en MCH"},
        {"no row for the cost centres in TRC", "N", "S", "N", nullptr, "100", "(4, 1)", false, "",
         "Indice Ccosto no Encontrado en tabla TRC para compañia 01"},
        {"a blank dimension in TRC", "N", "S", "N", "", "100", "(4, 1)", false, "",
         "Dimension para Indice Ccosto no definido en tabla TRC, TRC:AATRXDIMID ="},
        {"every hierarchy row is the cost centre's: no secondary code", "N", "N", "N", "1", "100",
         "(4, 1)", false, "",
         "Validacion Cnt Analitica Por | Dimension de Estructura asociada al Centro de costo 100"},
        {"a blank cost centre", "N", "S", "N", "1", "", "(4, 1)", false, "",
         "Dimension 1 del Centro de costo MCH:CCOSTO "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_ledger();
        make_ledger();
        WEP.COMPANIA = "01";
        for (const char* table : {"TRC", "MCP", "MCH"}) {
            ASSERT_TRUE(db().exec(std::string("DELETE FROM ") + table));
        }
        ASSERT_TRUE(
            db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES ('01', 'ZONA', '5')"));
        // Null leaves the row out, while an empty text writes a row with a blank dimension: two
        // different errors in the exporter.
        if (c.dimension != nullptr) {
            ASSERT_TRUE(
                db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES ('01', "
                          "'Ccosto', '" +
                          std::string(c.dimension) + "')"));
        }
        set_param("Tosk:MnjCntAnl", "S");
        set_param("Tosk:UsaMultDimGP", c.multi);
        set_param("Tosk:UsarCCoGP", c.only_cc);
        set_param("Tosk:UsaJerarquia", c.order);
        // The list holds strings because one statement is put together from the case. All of these
        // tables are in the company database.
        for (const std::string& sql :
             {std::string("INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (510506, 4)"),
              std::string("INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIMDESCR2, AAORDER) VALUES "
                          "(1, 'CCOSTO', 1), (5, 'ZONA', 2)"),
              "INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES " +
                  std::string(c.class_dims),
              std::string("INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) "
                          "VALUES (1, 1, '100'), (5, 55, 'Z1')"),
              std::string("INSERT INTO dbo.AAG00405 (AATRXDIMID, AARELTRXDIMID, AATRXDIMRELTYPE) "
                          "VALUES (1, 5, 4)"),
              std::string("INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, AARELTRXDIMID, "
                          "AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)")}) {
            ASSERT_TRUE(ledger_exec(sql)) << sql;
        }
        // The centre is on the expense line alone; the other account has no class and takes no
        // part in the check.
        voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", c.centre}, {"CR", 100, "250505"}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(Version::V18),
                  c.done ? "Proceso Terminado Satisfactoriamente" : "Proceso Terminado con Errores")
            << traced();
        EXPECT_EQ(trace_count(c.says, from), 1) << traced();
        rt::Connection& cia = *rt::outside_connection(ledger_.company, {});
        // Empty for the failed cases: no code is left in the ledger after a run with errors.
        EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKDISTID, AATRXDIMID, AATRXCODEID FROM "
                                        "dbo.AAG10003 ORDER BY DEX_ROW_ID",
                                        "{}:{}:{}", " ", cia),
                  c.codes);
        WEP.COMPANIA = "";
    }
}

// Two vouchers, the first dated by the closing date: each entry's header and distributions
// keep the voucher's own date, and each voucher numbers its distributions from 1.
TEST_F(GpJournal, TheAnalyticRowsKeepTheVouchersDateAndNumberEachVouchersLines) {
    make_ledger();
    set_param("Tosk:MnjCntAnl", "S");
    // Later than both vouchers, so a closing date that slipped into the analytic rows would be
    // seen at once.
    TOSK::MOD.F_CIERRECT = rt::make_date(4, 5, 2024);
    voucher("V1", "NOM", {{"DB", 100, "510506"}, {"CR", 60, "250505"}, {"CR", 40, "110505"}},
            rt::make_date(3, 31, 2024));
    voucher("V2", "NOM", {{"DB", 70, "510506"}, {"CR", 70, "250505"}}, rt::make_date(3, 15, 2024));
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente") << traced();
    rt::Connection& cia = *rt::outside_connection(ledger_.company, {});
    // Joins each header with its entry to show both dates side by side: GL10000 has the closing
    // date, 5 April, on both, and the header has 31 or 15 March.
    EXPECT_EQ(testkit::query_joined("SELECT H.AAGLWORKHDRID, H.JRNENTRY, H.GLPOSTDT, G.TRXDATE "
                                    "FROM dbo.AAG10000 H JOIN dbo.GL10000 G ON G.JRNENTRY = "
                                    "H.JRNENTRY ORDER BY H.AAGLWORKHDRID",
                                    "{}:{}:{}:{}", " ", cia),
              "1:1:20240331:20240405 2:2:20240315:20240405");
    // The numbers run 1, 2, 3 under the first header and begin again at 1 under the second, so a
    // distribution is known only together with its header.
    EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKHDRID, AAGLWORKDISTID, AACHANGEDATE FROM "
                                    "dbo.AAG10001 ORDER BY AAGLWORKHDRID, AAGLWORKDISTID",
                                    "{}:{}:{}", " ", cia),
              "1:1:20240331 1:2:20240331 1:3:20240331 2:1:20240315 2:2:20240315");
    EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKHDRID, AAGLWORKDISTID, AAGLWORKASSIGNID FROM "
                                    "dbo.AAG10002 ORDER BY AAGLWORKHDRID, AAGLWORKDISTID",
                                    "{}:{}:{}", " ", cia),
              "1:1:1 1:2:1 1:3:1 2:1:1 2:2:1");
}

// 10A has no run transaction: the series' number is taken under a transaction of its own,
// and with the trace switch at 1 the search is traced with the number it held.
TEST_F(GpJournal, TenATakesTheSeriesNumberUnderItsOwnTransaction) {
    make_ledger(Version::V10A);
    set_param("Tosk:MnjCntAnl", "S");
    // Turns on the trace of the search for the number, whose lines are counted at the end.
    set_param("Demla:ExpMCN", "1");
    // The last argument sends the statement to the system database, where the series is kept.
    ASSERT_TRUE(ledger_exec("UPDATE AAG00102 SET AAROWID = 41 WHERE AATABLEID = 10000", true));
    voucher("V1", "NOM", {{"DB", 100, "510506"}, {"CR", 100, "250505"}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V10A), "Proceso Terminado Satisfactoriamente") << traced();
    EXPECT_EQ(ledger_value("SELECT AAGLWORKHDRID FROM dbo.AAG10000"), "42");
    rt::Connection& dyn = *rt::outside_connection(ledger_.system, {});
    // The new number has to be stored although this version commits no run as a whole.
    EXPECT_EQ(testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 10000", dyn),
              "42");
    // The steps of taking a number: the row is filtered, 41 is read from it, and 42 is returned
    // for series 10000.
    for (const char* line : {" BUSCAR CONSECUTIVO -1", "FILTRADO AAG00102 PARA BUSCAR CONSECUTIVO ",
                             " CONSECUTIVO AAG00102:aaRowID 41", " Serie 10000 CNS 42"}) {
        EXPECT_EQ(trace_count(line, from), 1) << line;
    }
}

// The dimension-order mode: each dimension of the hierarchy in its order, the first one's
// own code after its related one.
TEST_F(GpJournal, TheDimensionOrderModeWritesTheRelatedCodeThenTheFirstsOwn) {
    make_ledger();
    WEP.COMPANIA = "01";
    ASSERT_TRUE(db().exec("DELETE FROM TRC"));
    // The index name is in capitals here and in mixed case in the other tests; the cost centre's
    // dimension is found under both.
    ASSERT_TRUE(
        db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES ('01', 'CCOSTO', '1')"));
    set_param("Tosk:MnjCntAnl", "S");
    set_param("Tosk:UsaMultDimGP", "S");
    set_param("Tosk:UsaJerarquia", "S");
    // Class 4 lists dimension 1 alone. Dimension 5 comes in through the rows that relate it to
    // dimension 1, in AAG00405 for the dimension and AAG00406 for the code.
    for (const char* sql :
         {"INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (510506, 4)",
          "INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIMDESCR2, AAORDER) VALUES (1, 'CCOSTO', "
          "1), (5, 'AREA', 2)",
          "INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES (4, 1)",
          "INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) VALUES (1, 1, "
          "'100')",
          "INSERT INTO dbo.AAG00405 (AATRXDIMID, AARELTRXDIMID, AATRXDIMRELTYPE) VALUES (1, 5, 4)",
          "INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, AARELTRXDIMID, "
          "AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)"}) {
        ASSERT_TRUE(ledger_exec(sql)) << sql;
    }
    voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente") << traced();
    // Ordered by row id, so the text shows the order of writing: the related code 55 first, then
    // the centre's own.
    EXPECT_EQ(testkit::query_joined("SELECT AAGLWORKDISTID, AATRXDIMID, AATRXCODEID FROM "
                                    "dbo.AAG10003 ORDER BY DEX_ROW_ID",
                                    "{}:{}:{}", " ", *rt::outside_connection(ledger_.company, {})),
              "1:5:55 1:1:1");
    WEP.COMPANIA = "";
}

TEST_F(GpJournal, WithoutItsSeriesTheEntryFailsAndTheNumbersStayAsTheyWere) {
    make_ledger();
    set_param("Tosk:MnjCntAnl", "S");
    // The series of another company only: no number for this one.
    ASSERT_TRUE(ledger_exec("UPDATE AAG00102 SET CMPANYID = 9 WHERE AATABLEID = 10000", true));
    // Another series of this company with a number of its own, to show that it is neither used
    // instead nor changed.
    ASSERT_TRUE(ledger_exec("UPDATE AAG00102 SET AAROWID = 5 WHERE AATABLEID = 20000", true));
    voucher("V1", "NOM", {{"DB", 100, "510506", "900100001", "100"}, {"CR", 100, "250505"}});
    EXPECT_EQ(run(Version::V18), "Proceso Terminado con Errores");
    // A series that is not found gives -1, and the failure then passes up to the method that
    // writes the entry's analytics.
    EXPECT_TRUE(trace_has("En Metodo CnsCntAnl(), Consecutivo = -1")) << traced();
    EXPECT_TRUE(trace_has("En Metodo CntAnlmcp() = False")) << traced();
    EXPECT_EQ(rows("AAG10000"), "0");
    EXPECT_EQ(rows("AAG10001"), "0");
    rt::Connection& dyn = *rt::outside_connection(ledger_.system, {});
    // Series 10000 still holds 0 and series 20000 still holds 5: the failed run moved neither.
    EXPECT_EQ(testkit::query_joined("SELECT AATABLEID, CMPANYID, AAROWID FROM AAG00102 ORDER BY 1",
                                    "{}:{}:{}", " ", dyn),
              "10000:9:0 20000:1:5");
}

TEST_F(GpJournalProcesses, TwoExportsWithAnalyticsNeverTakeOneHeaderNumber) {
    ASSERT_TRUE(db().exec("DELETE FROM MCP"));
    ASSERT_TRUE(db().exec("DELETE FROM MCH"));
    make_ledger(Version::V18);
    // Adds the analytic header to what both processes number, so they now compete for a series in
    // the system database as well as for the journal numbers.
    set_param("Tosk:MnjCntAnl", "S");
    // Forty entries of two lines give 40 headers and 80 distributions for each finished export.
    for (int i = 0; i < 40; ++i) {
        voucher("V" + std::to_string(100 + i), "NOM", {{"DB", 100}, {"CR", 100, "250505"}});
    }
    std::filesystem::remove(dir_.file("go"));
    testkit::CommandResult a, b;
    std::thread ta = start("a.txt", a, "18", "A"), tb = start("b.txt", b, "18", "B");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(dir_.file("go")) << "go";
    ta.join();
    tb.join();
    // Counts the finished exports, since either one or both may get through; all the expected
    // totals are multiples of it.
    long done = 0;
    for (const char* name : {"a.txt", "b.txt"}) {
        const std::string r = result_of(name);
        if (r.rfind("Proceso Terminado Satisfactoriamente|", 0) == 0) {
            ++done;
        } else {
            EXPECT_EQ(r.rfind("Proceso Terminado con Errores|", 0), 0u) << r;
        }
    }
    // The two may not block each other so that both fail.
    EXPECT_GE(done, 1);
    // One header per entry written, never one number twice; a rolled-back export leaves no
    // analytic row and the series holds the last number of what was kept.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG10000"), std::to_string(40 * done));
    // Exact equality also rules out rows left by an export that was undone.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG10001"), std::to_string(80 * done));
    EXPECT_EQ(ledger_value("SELECT COUNT(*) - COUNT(DISTINCT AAGLWORKHDRID) FROM dbo.AAG10000"),
              "0");
    // Each header finds its one entry. A header without an entry would lower this count, and two
    // entries with one number would raise it.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG10000 A, dbo.GL10000 G "
                           "WHERE A.JRNENTRY = G.JRNENTRY"),
              std::to_string(40 * done));
    rt::Connection& dyn = *rt::outside_connection(ledger_.system, {});
    // The series of a new ledger starts at 0, so its last number equals the headers kept: 40 or
    // 80, without gaps.
    EXPECT_EQ(testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 10000", dyn),
              std::to_string(40 * done));
}
}  // namespace
