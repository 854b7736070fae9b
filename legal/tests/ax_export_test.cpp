// The AX ledger's exporter on a stand-in ledger of the test's own (an SQLite file, or a
// database of the test server with its schema qelta): the settings and their keys, the
// connection texts, the number sequences and their pictures, the journal headers and lines,
// the balance check, the failures and the taking back of a failed run, the differences of
// SRCEXPAXBACK, and two exports drawing numbers from one ledger at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "legal/ledgers/ax/exporter.h"
#include "legal/ledgers/ax/standin.h"
#include "legal/ledgers/ax/tables.h"
#include "legal/tests/gp_fixture.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

// One line of a native voucher.
struct AxLine {
    // "DB" or "CR". Values are given as positive amounts, and the side decides which amount column
    // they go to.
    const char* side;
    double value;
    const char* account = "510506";
    // A line with product "3" goes to the ledger as account type 3, with the project as its
    // account number and the account as its project category. Without a product it goes as type 0
    // with the plain account.
    const char* product = "";
    const char* project = "";
    const char* section = "";
    const char* centre = "100";
};

// Fixture of the exporter tests: a native database with the vouchers to send, and a second
// database standing for the ledger. The exporter takes its batch from TOSK::MOD and its connection
// from WEP.INI in the current folder, so both are prepared here and undone in TearDown.
class AxExport : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // Remembered before the change of folder. The INI files are opened by bare name, so the
        // test's own folder must be the current one.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        set_web_host(true);
        GLO.CIAUSR = "01";
        GLO.COMPANIA = "";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.TREG = 0;
        TOSK::MOD.VSVPORNOM = "";
        TOSK::MOD.COMPROBANTE = "";
        // Year, month, table and key name the batch to send. voucher() writes the same values into
        // its rows; if they differed, the run would find nothing.
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.TABLA_LOTE = "MCN";
        TOSK::MOD.CNSTABLA = "MCN202403";
        // Program, table and key joined: "demla:ExpMCN", "MCN" and "MCN202403". The headers of the
        // batch carry this same text in DETALLE.
        TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202403";
        // The counter gives each test of this process a ledger name of its own.
        ledger_.make(dir_, "ax" + std::to_string(serial_++));
    }
    void TearDown() override {
        // Tables first, then connections, then the ledger itself: a PostgreSQL database cannot be
        // dropped while a session is connected to it.
        for (ax::AxTable* t : ax::all_ax_tables()) t->close();
        rt::close_outside_connections();
        TOSK::MOD.TABLA_LOTE = "";
        TOSK::MOD.CNSTABLA = "";
        TOSK::MOD.DETALLE_LOTE = "";
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        ledger_.drop();
        std::filesystem::current_path(previous_);
        DbTest::TearDown();
    }
    // True when the tests run on the database server, false when the ledger is an SQLite file.
    bool server() const { return !testkit::server_database().empty(); }
    const std::string& ledger() const { return ledger_.company; }

    // The stand-in ledger named in WEP.INI [AX] COMPANIA.
    void make_ledger() {
        // Called by the tests and not by SetUp, because the connection tests need to start without
        // a ledger or without its setting.
        const ax::AxStandinReport r = ax::build_ax_standin(ledger());
        ASSERT_TRUE(r.ok) << r.why;
        rt::IniFile wep;
        wep.init("WEP.INI");
        ASSERT_TRUE(wep.update("AX", "COMPANIA", ledger()));
    }
    // Gives the tests their own view of the ledger, with QELTA as its schema name; the helpers
    // below all check it for null.
    rt::Connection* ledger_connection() { return rt::outside_connection(ledger(), {}, "QELTA"); }
    bool ledger_exec(const std::string& sql) {
        rt::Connection* c = ledger_connection();
        return c != nullptr && c->exec(sql);
    }
    std::string ledger_value(const std::string& sql) {
        rt::Connection* c = ledger_connection();
        // Without a connection the answer is "?", so the comparison fails with a readable value
        // and no null pointer is followed.
        return c ? testkit::query_value(sql, *c) : "?";
    }
    std::string ledger_rows(const std::string& sql, const std::string& format,
                            const std::string& separator = " ") {
        rt::Connection* c = ledger_connection();
        return c ? testkit::query_joined(sql, format, separator, *c) : "?";
    }
    // A sequence row of company "kv", replacing one of the same id.
    void sequence(const std::string& id, long next, long highest,
                  const std::string& format = "######") {
        // The delete makes the helper usable several times in one test: the same id can be given
        // new limits between runs.
        ASSERT_TRUE(ledger_exec("DELETE FROM QELTA.NUMBERSEQUENCETABLE WHERE NUMBERSEQUENCE = " +
                                rt::sql_text_literal(id)));
        ASSERT_TRUE(ledger_exec(
            "INSERT INTO QELTA.NUMBERSEQUENCETABLE (DATAAREAID, NUMBERSEQUENCE, NEXTREC, HIGHEST, "
            "FORMAT) VALUES ('kv', " +
            rt::sql_text_literal(id) + ", " + std::to_string(next) + ", " +
            std::to_string(highest) + ", " + rt::sql_text_literal(format) + ")"));
    }
    std::string next_of(const std::string& id) {
        return ledger_value(
            "SELECT NEXTREC FROM QELTA.NUMBERSEQUENCETABLE WHERE NUMBERSEQUENCE = " +
            rt::sql_text_literal(id));
    }
    // The number comes through ledger_value, so without a connection std::stol throws on the "?"
    // and the test fails there.
    long count(const char* table) {
        return std::stol(ledger_value(std::string("SELECT COUNT(*) FROM QELTA.") + table));
    }
    void set_param(const std::string& key, const std::string& value) {
        // Reading the setting first is what provides its row. An UPDATE that matches no row still
        // succeeds, and the value would be lost without any sign.
        LEERVSV(key);
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = " + rt::sql_text_literal(value) +
                              " WHERE IDVARIABLE = " + rt::sql_text_literal(key)));
    }
    // One voucher of the export's native batch with its lines.
    void voucher(const std::string& key, const std::string& code, const std::vector<AxLine>& lines,
                 const std::string& reference = "") {
        // Writes the lines into MCH and then their header into MCP, summing the totals from the
        // lines by side. The lines need not balance; the balance tests use that.
        rt::OpenedHere mcp(MCP), mch(MCH);
        double debits = 0, credits = 0;
        int n = 0;
        for (const AxLine& l : lines) {
            (std::string(l.side) == "DB" ? debits : credits) += l.value;
            MCH.clear();
            MCH.COMPANIA = "01";
            MCH.ANO = "2024";
            MCH.MES = "03";
            MCH.MCPCNS = key;
            MCH.COMPROBANTE = code;
            // Line numbers start at 1 within each voucher: the second line of V1 is "V1-2".
            MCH.NROASIENTO = key + "-" + std::to_string(++n);
            MCH.FECHACTABLE = rt::make_date(3, 31, 2024);
            MCH.CUENTA = l.account;
            MCH.IDTERCERO = "900100001";
            MCH.DETALLE = "Linea " + std::to_string(n);
            MCH.VALOR = l.value;
            MCH.TIPO = l.side;
            MCH.CCOSTO = l.centre;
            MCH.PRODUCTO = l.product;
            MCH.PROYECTO = l.project;
            MCH.SECCION = l.section;
            MCH.DIVISION = "D1";
            MCH.DPTO = "DP";
            MCH.NIVEL = "N1";
            // Program, table and key tie each line to the batch set up in SetUp.
            MCH.PROGRAMA = "demla:ExpMCN";
            MCH.TABLA = "MCN";
            MCH.CNSTABLA = "MCN202403";
            ASSERT_TRUE(MCH.add()) << rt::driver_message();
        }
        MCP.clear();
        MCP.COMPANIA = "01";
        MCP.MCPCNS = key;
        MCP.COMPROBANTE = code;
        MCP.ANO = "2024";
        MCP.MES = "03";
        MCP.FECHACTABLE = rt::make_date(3, 31, 2024);
        // A voucher without lines still gets equal totals other than zero, so its header does not
        // look empty or unbalanced.
        MCP.TOTALDEBITO = lines.empty() ? 1 : debits;
        MCP.TOTALCREDITO = lines.empty() ? 1 : credits;
        MCP.REFERENCIA1 = reference;
        MCP.LOTE = "Nomina";
        MCP.DETALLE = "demla:ExpMCNMCNMCN202403";
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
    }
    void balanced(const std::string& key, const std::string& code = "NOM") {
        // The smallest voucher that passes the balance check: 1000 on each side, on two accounts.
        voucher(key, code, {{"DB", 1000}, {"CR", 1000, "250505"}});
    }
    // Both "kv" sequences and the ledger's tables are as they were before the run.
    void expect_nothing_written(const char* next_journal, const char* next_voucher) {
        // The callers pass the numbers the sequences started with. Rows gone but a sequence moved
        // on, or the reverse, would both fail here.
        EXPECT_EQ(count("KOVRAXLEDGERJOURNALTABLE"), 0);
        EXPECT_EQ(count("KOVRAXLEDGERJOURNALTRANS"), 0);
        EXPECT_EQ(next_of("Cont_4"), next_journal);
        EXPECT_EQ(next_of("NOMINA"), next_voucher);
    }

    // A process running SRCEXPAX on this test's database and folder; its result file.
    std::thread start(const std::string& name, testkit::CommandResult& result) {
        char self[4096] = {};
        // Finds the test program's own file so that it can be started again. readlink does not end
        // the text with a zero, so the length it returns is used; a failure gives an empty name.
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::string command = "NOMINA_AX_CHILD_DB=" + testkit::shell_word(db_path_) +
                                    " NOMINA_AX_CHILD_FOLDER=" + testkit::shell_word(dir_.path()) +
                                    " NOMINA_AX_CHILD_GO=" + testkit::shell_word(dir_.file("go")) +
                                    " NOMINA_AX_CHILD_OUT=" + testkit::shell_word(dir_.file(name)) +
                                    " " + exe + " --gtest_filter=AxChild.ExportsWhenAsked";
        // The command is copied into the thread but the result is held by reference, so the caller
        // has to keep it alive until the thread is joined.
        return std::thread([command, &result] { result = testkit::run_command(command); });
    }

    LedgerDatabases ledger_;
    std::filesystem::path previous_;
    // Shared by all tests of the class, as each test gets a new fixture object.
    static inline int serial_ = 0;
};

// ---- The profile, the pictures and the numbers ---------------------------------------------

TEST(AxProfile, TheTwoProceduresDifferOnlyByTheirRow) {
    // One exporter serves both procedures, and what differs between them is read from a profile.
    // This test pins each difference.
    const ax::AxProfile& main = ax::ax_profile(ax::AxProcedure::Main);
    const ax::AxProfile& back = ax::ax_profile(ax::AxProcedure::Back);
    EXPECT_STREQ(main.procedure, "SRCEXPAX");
    EXPECT_STREQ(back.procedure, "SRCEXPAXBACK");
    EXPECT_FALSE(main.writes_back_options);
    EXPECT_TRUE(back.writes_back_options);
    EXPECT_STREQ(main.sequence_read,
                 " SELECT * FROM QELTA.NUMBERSEQUENCETABLE  WHERE DATAAREAID = ");
    EXPECT_STREQ(back.sequence_read, " SELECT * FROM NUMBERSEQUENCETABLE   WHERE DATAAREAID = ");
    // The text for reading the sequence again is kept apart from the first one: the owner is in
    // lower case and there is one blank more.
    EXPECT_STREQ(main.sequence_reread,
                 " SELECT * FROM qelta.NUMBERSEQUENCETABLE   WHERE DATAAREAID = ");
    EXPECT_STREQ(back.sequence_reread, " SELECT * FROM NUMBERSEQUENCETABLE   WHERE DATAAREAID = ");
    EXPECT_TRUE(main.debug_markers);
    EXPECT_FALSE(back.debug_markers);
    EXPECT_FALSE(main.draws_for_empty_sequence);
    EXPECT_TRUE(back.draws_for_empty_sequence);
    EXPECT_FALSE(main.goes_on_after_failed_voucher);
    EXPECT_TRUE(back.goes_on_after_failed_voucher);
}

// Digits fill the # signs from right to left, missing digits become zeros and other characters
// stay where they are: 5 in "A#B#" gives "A0B5". Digits left over are put in front and not cut, so
// 123 in "##" is still 123.
TEST(AxPicture, TheSequencesPictureWalkedFromTheRight) {
    struct Case {
        long number;
        const char* picture;
        const char* shown;
    } table[] = {
        {42, "######", "000042"},     {1, "######", "000001"}, {1234567, "######", "1234567"},
        {42, "NOM-####", "NOM-0042"}, {42, "", "42"},          {123, "##", "123"},
        {5, "A#B#", "A0B5"},          {99, "Ñ###", "Ñ099"},
    };
    for (const Case& c : table) {
        const std::string digits = std::to_string(c.number);
        // The number is handed over as the exporter does it, right-justified in 20 columns; the
        // blanks in front must not be taken for digits.
        const std::string text = std::string(20 - digits.size(), ' ') + digits;
        const std::string shown = ax::apply_picture(text, c.picture);
        EXPECT_EQ(rt::trim(shown), c.shown) << c.number << " " << c.picture;
    }
    // The way back from shown text to number. Blanks and a prefix are passed over, and a text
    // without digits gives 0, so "ERROR" and "0" cannot be told apart by the result.
    const std::pair<const char*, long> numbers[] = {
        {"              000042", 42}, {"ERROR", 0}, {"", 0}, {"NOM-0042", 42}, {"0", 0}};
    for (const auto& [text, n] : numbers) EXPECT_EQ(ax::number_of(text), n) << text;
}

TEST_F(AxExport, EachSequenceRowHandsOutItsNextNumber) {
    make_ledger();
    struct Case {
        const char* what;
        // `highest` itself is not handed out: with next 999 and highest 1000 the number 999 is
        // drawn and NEXTREC becomes 1000, and the next draw is refused. A refusal leaves NEXTREC
        // as it was.
        long next, highest;
        const char* format;
        const char* drawn;  // trimmed
        const char* after;  // NEXTREC afterwards
        const char* line;   // a trace line of the case
    } cases[] = {
        {"a number below the ceiling", 42, 1000, "######", "000042", "43", "NUEVA SECUENCIA"},
        {"one below the ceiling", 999, 1000, "######", "000999", "1000", "NUEVA SECUENCIA"},
        {"at the ceiling", 1000, 1000, "######", "ERROR", "1000", " supero Tope Maximo"},
        {"more digits than the picture", 1234567, 9999999, "######", "1234567", "1234568",
         "NUEVA SECUENCIA"},
        {"no sequence defined", 0, 1000, "######", "ERROR", "0", " no tiene definida secuencia"},
    };
    set_param("Demla:ExpMCN", "1");
    // Set by hand because this test calls CrearLote directly, without the step of a run that finds
    // the connection.
    TOSK::MOD.CONDYN = ledger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sequence("Cont_4", c.next, c.highest, c.format);
        // The trace grows through the whole test; counting from this position looks at the lines
        // of this case alone.
        const std::size_t from = trace().size();
        ax::ExportadorAX e(ax::AxProcedure::Main);
        e.LeerVariables();
        // CrearLote works on the table as already open, so it is opened here for the length of the
        // case.
        rt::OpenedHere open(ax::NUMBERSEQUENCETABLE);
        EXPECT_EQ(rt::trim(e.CrearLote("Cont_4", "kv", true)), c.drawn);
        EXPECT_EQ(next_of("Cont_4"), c.after);
        EXPECT_GT(trace_count(c.line, from), 0);
        EXPECT_EQ(trace_count("LOC:ERROR ", from), 1);
        EXPECT_EQ(trace_count("FILTRADO NUMBERSEQUENCETABLE  SELECT * FROM "
                              "QELTA.NUMBERSEQUENCETABLE  WHERE DATAAREAID = 'kv' AND  "
                              "NUMBERSEQUENCE = 'Cont_4' GLO:CONDYN ",
                              from),
                  1);
    }
    // The refusal names the sequence and the company in their widths.
    EXPECT_TRUE(trace_has(" Secuencia Cont_4" + std::string(9, ' ') + " para la compañia kv" +
                          std::string(3, ' ') + " no tiene definida secuencia"));
    // A sequence the ledger does not have.
    ax::ExportadorAX e(ax::AxProcedure::Main);
    rt::OpenedHere open(ax::NUMBERSEQUENCETABLE);
    const std::size_t from = trace().size();
    // A missing row gives the same "ERROR" as a refused one; only the trace tells the two apart.
    EXPECT_EQ(e.CrearLote("NINGUNA", "kv", false), "ERROR");
    EXPECT_EQ(trace_count(" ERROR TABLA NUMBERSEQUENCETABLE  SELECT * FROM", from), 1);
}

// ---- A run -------------------------------------------------------------------------------

TEST_F(AxExport, AVoucherBecomesAJournalHeaderWithALinePerVoucherLine) {
    make_ledger();
    sequence("Cont_4", 42, 1000);
    // 300.123456 and 700 against 1000.123456: the voucher balances. Its lines cover a project line
    // with and one without the section "NOMI", and a plain account line.
    voucher("V1", "NOM",
            {{"DB", 300.123456, "510506", "3", "P01", "NOMI", "100"},
             {"DB", 700, "510506", "", "", "NOMINA", "200"},
             {"CR", 1000.123456, "250505", "3", "P02"}},
            "REF1");
    // No lines, but totals that agree, so it passes the balance check and is sent as a header
    // alone.
    voucher("V2", "NOM", {});
    const std::string result = SRCEXPAX();
    EXPECT_EQ(result, "Proceso Terminado Satisfactoriamente|Ok");
    const ax::AxOutcome& o = ax::last_ax_outcome();
    EXPECT_TRUE(o.began);
    EXPECT_TRUE(o.committed);
    EXPECT_EQ(GLO.TREG, 100);
    EXPECT_EQ(TOSK::MOD.FILE.str(), "Enviando a Contabilidad...");
    // Each voucher draws its journal number first and its voucher number second, and the voucher
    // without lines draws both as well.
    EXPECT_EQ(o.drawn, (std::vector<std::string>{"Cont_4 000042", "NOMINA 000001", "Cont_4 000043",
                                                 "NOMINA 000002"}));
    // The voucher without lines keeps its header.
    EXPECT_EQ(
        ledger_rows("SELECT JOURNALNUM, NAME, VOUCHERSERIES, JOURNALTYPE, JOURNALNAME, "
                    "CURRENCYCODE, EXCHRATE, DATAAREAID, RECID FROM "
                    "QELTA.KOVRAXLEDGERJOURNALTABLE ORDER BY RECID",
                    "{}|{}|{}|{}|{}|{}|{}|{}|{}"),
        "000042|NOMREF1|NOMINA|0|NOM|COP|100.0|kv|42 000043|NOM|NOMINA|0|NOM|COP|100.0|kv|43");
    // Only the date part is compared, since the two kinds of database write the time differently.
    EXPECT_EQ(ledger_value("SELECT POSTEDDATE FROM QELTA.KOVRAXLEDGERJOURNALTABLE WHERE RECID = 42")
                  .substr(0, 8),
              "20240331");
    EXPECT_EQ(
        ledger_rows("SELECT JOURNALNUM, LINENUM, ACCOUNTTYPE, ACCOUNTNUM, COMPANY, DATAAREAID, "
                    "AMOUNTCURDEBIT, AMOUNTCURCREDIT, DIMENSION, DIMENSION2_, DIMENSION3_, "
                    "DIMENSION4_, DIMENSION5_, POSTINGPROFILE, VOUCHER, PAYMMODE, DOCUMENTNUM, "
                    "PROJQTY, COSTPRICE, PROJCATEGORYID, PROJLINEPROPERTYID, PROJSALESCURRENCYID, "
                    "RECID, TXT FROM QELTA.KOVRAXLEDGERJOURNALTRANS ORDER BY RECID",
                    "{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}",
                    "\n"),
        "000042|2.0|3|P01|kv|kv|300.12346|0.0|D1|DP|900100001|100|P01|NOMINA|000001|N1|REF1|1.0|"
        "300.12346|510506|NINGUNO|COP|1|Linea 1\n"
        "000042|2.0|0|510506|kv|kv|700.0|0.0|D1|DP|900100001|200|||000001|N1|REF1|0.0|0.0||||2|"
        "Linea 2\n"
        "000042|2.0|3|P02|kv|kv|0.0|1000.12346|D1|DP|900100001|100|P02||000001|N1|REF1|-1.0|"
        "-1000.12346|250505|NINGUNO|COP|3|Linea 3");
    // Both sequences moved by two, one step for each voucher sent: 42 to 44 and 1 to 3.
    EXPECT_EQ(next_of("Cont_4"), "44");
    EXPECT_EQ(next_of("NOMINA"), "3");
    // Three lines in total; the second voucher has none to create.
    EXPECT_EQ(trace_count("Crear Datos en Tabla KOVRAXLEDGERJOURNALTRANS secuendet "), 3);
    EXPECT_TRUE(trace_has("LOC:F_CIERRECT 31.03.2024"));
    EXPECT_EQ(o.rows.at("QELTA.KOVRAXLEDGERJOURNALTRANS"), std::make_pair(0L, 3L));

    // The same batch sent again: a second journal with the next numbers.
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_EQ(
        ledger_rows("SELECT JOURNALNUM FROM QELTA.KOVRAXLEDGERJOURNALTABLE ORDER BY RECID", "{}"),
        "000042 000043 000044 000045");
    EXPECT_EQ(count("KOVRAXLEDGERJOURNALTRANS"), 6);
}

TEST_F(AxExport, OneSequenceForJournalAndVoucherGivesTwoNumbersPerVoucher) {
    make_ledger();
    // The voucher numbers now come from the journals' sequence, and the two draws must follow one
    // another without sharing a number.
    set_param("Tosk:SecCAsienAX", "Cont_4");
    balanced("V1");
    balanced("V2");
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado Satisfactoriamente|Ok");
    // Line RECIDs start again at 1 in each journal, so RECID = 1 picks one line per journal. The
    // first voucher takes 1 and 2, the second 3 and 4, and NEXTREC ends at 5.
    EXPECT_EQ(ledger_rows("SELECT H.JOURNALNUM, L.VOUCHER FROM QELTA.KOVRAXLEDGERJOURNALTABLE H "
                          "JOIN QELTA.KOVRAXLEDGERJOURNALTRANS L ON L.JOURNALNUM = H.JOURNALNUM "
                          "WHERE L.RECID = 1 ORDER BY H.RECID",
                          "{}/{}"),
              "000001/000002 000003/000004");
    EXPECT_EQ(next_of("Cont_4"), "5");
    EXPECT_EQ(next_of("NOMINA"), "1");
}

TEST_F(AxExport, APeriodWithoutVouchersCommitsAndDrawsNothing) {
    make_ledger();
    voucher("OTRO", "NOM", {{"DB", 5}, {"CR", 5}});
    // The header no longer carries the batch's text, so the run selects no voucher although the
    // period has one.
    ASSERT_TRUE(db().exec("UPDATE MCP SET DETALLE = 'otro lote'"));
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_TRUE(ax::last_ax_outcome().committed);
    EXPECT_TRUE(ax::last_ax_outcome().drawn.empty());
    expect_nothing_written("1", "1");
}

// ---- The settings and the connection -------------------------------------------------------

TEST_F(AxExport, TheSplitSwitchChoosesTheKeysEndings) {
    make_ledger();
    // With the switch at "N" the code becomes the ending of the two sequence keys, while the other
    // three keys have none. The other value shown uses type and class, 01 and 01, as the ending of
    // all five.
    TOSK::MOD.COMPROBANTE = "NOM";
    struct Case {
        const char* vsv;
        std::vector<const char*> keys;
    } cases[] = {
        {"N",
         {"TOSK:SECCONTAXNOM", "TOSK:SECCASIENAXNOM", "TOSK:SECPROVAX", "TOSK:COMPANIAAX",
          "TOSK:CODMONEDAAX"}},
        {"X",
         {"TOSK:SECCONTAX0101", "TOSK:SECCASIENAX0101", "TOSK:SECPROVAX0101", "TOSK:COMPANIAAX0101",
          "TOSK:CODMONEDAAX0101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vsv);
        set_param("Tosk:VsvPorNom", c.vsv);
        ax::ExportadorAX e(ax::AxProcedure::Main);
        e.LeerVariables();
        for (const char* key : c.keys) {
            // Reading a setting that does not exist creates its row, once. The comparison is in
            // upper case because the stored keys are in mixed case.
            EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV WHERE UPPER(IDVARIABLE) = " +
                                           rt::sql_text_literal(key)),
                      "1")
                << key;
        }
        // The defaults a new setting starts with, the same for either ending.
        EXPECT_EQ(e.journal_sequence, "Cont_4");
        EXPECT_EQ(e.company, "kv");
        EXPECT_EQ(e.currency, "COP");
    }
    // Values longer than their field are cut; the debug switch falls back to its AX key.
    set_param("Tosk:CompaniaAX0101", "ABCDEFG");
    set_param("Demla:ExpMCNAX", "1");
    // The switch still has "X" from the last case, so the company is read from the key ending in
    // 0101. Its field holds five characters, and "ABCDEFG" arrives as "ABCDE".
    ax::ExportadorAX e(ax::AxProcedure::Main);
    e.LeerVariables();
    EXPECT_EQ(e.company, "ABCDE");
    EXPECT_TRUE(e.debug);
    EXPECT_EQ(testkit::query_value(
                  "SELECT DESCRIPCION FROM VSV WHERE IDVARIABLE = 'Tosk:SecCAsienAXNOM'"),
              "Secuencia de Asiento AX");
}

TEST_F(AxExport, TheConnectionComesFromEitherIniFileOrTheRunEndsAtOnce) {
    struct Case {
        // Entries for WEP.INI, section AX, and for WEPEMPR.INI, in the section of the company in
        // use. WEP.INI comes first, and an empty value there counts as missing. With "S" the plain
        // COMPANIA is not used: the key is CIA0101, and if that is missing the other file answers.
        std::vector<std::pair<std::string, std::string>> wep, empr;
        const char* vsv;
        const char* text;  // null: no connection
    } cases[] = {
        {{{"COMPANIA", "a1"}}, {{"AX_COMPANIA", "e1"}}, "N", "a1"},
        {{{"COMPANIA", ""}}, {{"AX_COMPANIA", "e1"}}, "N", "e1"},
        {{{"COMPANIA", "a1"}, {"CIA0101", "a2"}}, {}, "S", "a2"},
        {{{"COMPANIA", "a1"}}, {{"AX_COMPANIA", "e1"}}, "S", "e1"},
        {{}, {}, "N", nullptr},
    };
    for (const Case& c : cases) {
        // Both files are removed for each case, as a key of the case before would otherwise still
        // answer.
        std::filesystem::remove("WEP.INI");
        std::filesystem::remove("WEPEMPR.INI");
        rt::IniFile wep, empr;
        wep.init("WEP.INI");
        empr.init("WEPEMPR.INI");
        for (const auto& [k, v] : c.wep) wep.update("AX", k, v);
        for (const auto& [k, v] : c.empr) empr.update("01", k, v);
        set_param("Tosk:VsvPorNom", c.vsv);
        // Set against the setting on purpose: LeerVariables has to replace it. If the "S" stayed,
        // the first case would give "e1" and not "a1".
        TOSK::MOD.VSVPORNOM = "S";
        ax::ExportadorAX e(ax::AxProcedure::Main);
        e.LeerVariables();
        EXPECT_EQ(e.Set_Conexion(), c.text != nullptr);
        if (c.text != nullptr) {
            // The text is kept in two places, and both have to name the same ledger.
            EXPECT_EQ(TOSK::MOD.CONDYN.str(), c.text);
            EXPECT_EQ(TOSK::MOD.CONGP.str(), c.text);
        }
    }
    // A value left from earlier work, to show that the failed run puts the progress back to 0. The
    // last case above left both INI files without a connection.
    GLO.TREG = 20;
    EXPECT_EQ(SRCEXPAX(),
              "Errores al Obtener String de Conexion a BD de AXAPTA. Se Cancela Exportacion|Error");
    EXPECT_EQ(GLO.TREG, 0);
    EXPECT_EQ(TOSK::MOD.FILE.str(), "Proceso Terminado con Errores!!");
    EXPECT_GE(ax::last_ax_outcome().refreshes, 20000);
    EXPECT_TRUE(ax::last_ax_outcome().opened.empty());
    // The outcome goes back in the returned text; no message window is shown.
    EXPECT_TRUE(ui_->events.empty());
    // A schema that is not a name never reaches the statements of a connection.
    make_ledger();
    EXPECT_EQ(rt::outside_connection(ledger(), {}, "QELTA AS x; DETACH QELTA"), nullptr);
    EXPECT_NE(rt::outside_connection(ledger(), {}, "QELTA"), nullptr);
}

TEST_F(AxExport, APasswordIsNeverShownAndAMissingTableStopsTheRun) {
    rt::IniFile wep;
    wep.init("WEP.INI");
    // A connection text in the server's form that points to a folder where no server listens, so
    // the opening fails with the password still in the text.
    wep.update("AX", "COMPANIA", "host=/tmp/sin-servidor-ax dbname=ax user=u password=secreta");
    set_param("Demla:ExpMCN", "1");
    EXPECT_EQ(SRCEXPAX(), "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela Exportacion|Error");
    // Every traced line is searched, the driver's own error texts included, not just the line that
    // shows the connection.
    for (const std::string& l : trace()) EXPECT_EQ(l.find("secreta"), std::string::npos) << l;
    EXPECT_TRUE(
        trace_has("    CONEXION AX          host=/tmp/sin-servidor-ax dbname=ax user=u "
                  "password=..."));
    EXPECT_TRUE(trace_has("INICIA AbrirTablas DRIVER /TRUSTEDCONNECTION = TRUE  GLO:CONGP "));
    EXPECT_TRUE(trace_has("ABRIR KOVRAXLEDGERJOURNALTABLE"));
    // The lines' table missing: the header opened, the failure and its report traced.
    make_ledger();
    // The connection itself works this time and the failure comes at the second table, when the
    // header table is already open.
    ASSERT_TRUE(ledger_exec("DROP TABLE QELTA.KOVRAXLEDGERJOURNALTRANS"));
    balanced("V1");
    const std::size_t from = trace().size();
    EXPECT_EQ(SRCEXPAX(), "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela Exportacion|Error");
    // The header table is opened before the lines' table, and the list holds what was opened up to
    // the failure.
    EXPECT_EQ(ax::last_ax_outcome().opened,
              (std::vector<std::string>{"QELTA.KOVRAXLEDGERJOURNALTABLE"}));
    EXPECT_EQ(trace_count("Error abriendo tabla KOVRAXLEDGERJOURNALTRANS ", from), 1);
    EXPECT_EQ(
        trace_count("Error al Procesar Open Files (QELTA.KOVRAXLEDGERJOURNALTRANS) Por | ", from),
        1);
    // The failed opening must also close what it had opened.
    for (ax::AxTable* t : ax::all_ax_tables()) EXPECT_FALSE(t->is_open()) << t->name();
    EXPECT_EQ(next_of("Cont_4"), "1");
    // The options are only read: WEP.INI gains no OPCIONES.
    for (const std::string& l : testkit::read_lines("WEP.INI")) {
        EXPECT_EQ(l.rfind("OPCIONES", 0), std::string::npos) << l;
    }
}

// ---- The balance check and the failures ------------------------------------------------------

TEST_F(AxExport, TheTotalsOfEachCodeAreComparedToTheCent) {
    // Debits and credits are summed for each voucher code and rounded to cents before they are
    // compared, and one code that does not balance stops the run before anything is drawn.
    make_ledger();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<AxLine>>> vouchers;  // code, lines
        const char* failure;                                                // null: balanced
    } cases[] = {
        {"10.004 against 10.001", {{"NOM", {{"DB", 10.004}, {"CR", 10.001}}}}, nullptr},
        {"10.004 against 10.006",
         {{"NOM", {{"DB", 10.004}, {"CR", 10.006}}}},
         "ERROR EN COMPROBANTE NOM TOTAL DEBITOS 10, TOTAL CREDITOS 10, DIFERENCIA 0"},
        {"an unbalanced code before a balanced one",
         {{"A", {{"DB", 100}, {"CR", 90}}}, {"B", {{"DB", 50}, {"CR", 50}}}},
         "ERROR EN COMPROBANTE A TOTAL DEBITOS 100, TOTAL CREDITOS 90, DIFERENCIA 10"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check sums all lines of the period, so the vouchers of the case before would enter
        // into the totals of this one.
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        ASSERT_TRUE(ledger_exec("DELETE FROM QELTA.KOVRAXLEDGERJOURNALTABLE"));
        ASSERT_TRUE(ledger_exec("DELETE FROM QELTA.KOVRAXLEDGERJOURNALTRANS"));
        for (const auto& [code, lines] : c.vouchers) {
            // The serial goes on over the cases, so no two vouchers share a key.
            voucher("K" + std::to_string(++serial), code, lines);
        }
        const std::size_t from = trace().size();
        // Read for each case, because a case that balances moves the sequence on.
        const std::string next = next_of("Cont_4");
        const std::string result = SRCEXPAX();
        if (c.failure == nullptr) {
            EXPECT_EQ(result, "Proceso Terminado Satisfactoriamente|Ok");
        } else {
            EXPECT_EQ(result, "Proceso Terminado con Errores|Error");
            EXPECT_EQ(trace_count(c.failure, from), 1);
            EXPECT_EQ(trace_count("  Para  SELECT MCH.COMPROBANTE,SUM(MCH.VALOR),MCH.TIPO FROM "
                                  "MCH (Nolock) WHERE  MCH.COMPANIA = '01'",
                                  from),
                      1);
            EXPECT_EQ(count("KOVRAXLEDGERJOURNALTABLE"), 0);
            EXPECT_EQ(next_of("Cont_4"), next);
        }
    }
}

// A balance statement the database rejects: its cause is traced, nothing is sent.
TEST_F(AxExport, ARejectedBalanceStatementIsTracedWithItsCause) {
    make_ledger();
    balanced("V1");
    // With the table renamed, the SELECT of the balance check fails in the database itself. The
    // name is put back before the expectations, so that a failing one leaves the table in place.
    ASSERT_TRUE(db().exec("ALTER TABLE MCH RENAME TO MCH_APARTE"));
    const std::size_t from = trace().size();
    const std::string result = SRCEXPAX();
    ASSERT_TRUE(db().exec("ALTER TABLE MCH_APARTE RENAME TO MCH"));
    EXPECT_EQ(result, "Proceso Terminado con Errores|Error");
    EXPECT_EQ(trace_count("Error al Procesar ProcesarContabilidad Por | Error en Sentencia SQL  "
                          "SELECT MCH.COMPROBANTE,SUM(MCH.VALOR),MCH.TIPO FROM MCH (Nolock)",
                          from),
              1);
    expect_nothing_written("1", "1");
}

TEST_F(AxExport, AFailedVoucherUndoesTheWholeRun) {
    make_ledger();
    balanced("V1");
    balanced("V2");
    struct Case {
        const char* what;
        // Next number and ceiling of the journal sequence. With 1 and 1 the first draw is refused
        // at once. With 5 and 6 the first voucher takes 5 and the second is refused at 6, so there
        // are rows to undo.
        long journal_next, journal_highest;
        const char* line;
    } cases[] = {
        {"the journal sequence past its ceiling", 1, 1, " supero Tope Maximo"},
        {"the journal sequence without numbers", 0, 100, " no tiene definida secuencia"},
        // The second voucher's journal number is refused: the first's rows go too.
        {"the ceiling reached at the second voucher", 5, 6, "secuencia = ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sequence("Cont_4", c.journal_next, c.journal_highest);
        const std::size_t from = trace().size();
        EXPECT_EQ(SRCEXPAX(), "Proceso Terminado con Errores|Error");
        const ax::AxOutcome& o = ax::last_ax_outcome();
        EXPECT_TRUE(o.rolled_back);
        EXPECT_GT(trace_count(c.line, from), 0);
        // One line, although two vouchers wait: the run stops at the first that fails.
        EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False", from), 1);
        // The sequence stands at its starting value again. For the third case that means the 5
        // already drawn was given back by the rollback.
        expect_nothing_written(std::to_string(c.journal_next).c_str(), "1");
        EXPECT_EQ(GLO.TREG, 0);
    }
    // A voucher number refused is written into VOUCHER and the run fails at its end, after
    // the last journal was taken back.
    sequence("Cont_4", 1, 100);
    // The journal numbers are now available and the voucher numbers are not.
    sequence("NOMINA", 1, 1);
    const std::size_t from = trace().size();
    set_param("Demla:ExpMCN", "1");
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado con Errores|Error");
    // Counted twice: unlike a refused journal number, a refused voucher number does not end the
    // run at the first voucher.
    EXPECT_EQ(trace_count("Secuencia  Asiento no encontrada", from), 2);
    // The taking back concerns the last journal alone; the rows and numbers of the other go with
    // the rollback, as the next check shows.
    EXPECT_EQ(trace_count("Inicia Actualizar Actualizarlote", from), 1);
    expect_nothing_written("1", "1");
}

TEST_F(AxExport, ABeginThatFailsAndASequenceThatDoesNotMoveOnWriteNothing) {
    make_ledger();
    balanced("V1");
    {
        // Another export holds the ledger.
        rt::Connection other;
        // A second connection in this same process plays the other export.
        ASSERT_TRUE(other.open(ledger()));
        ASSERT_TRUE(other.begin());
        if (server()) {
            // On the server an open transaction locks nothing by itself, so the table is locked
            // explicitly.
            ASSERT_TRUE(other.exec("LOCK TABLE qelta.KOVRAXLEDGERJOURNALTABLE IN EXCLUSIVE MODE"));
        }
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(SRCEXPAX(),
                  "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela Exportacion|Error");
        // The exporter may wait for the lock, but it has to give up in a bounded time and report
        // the failure as one of the connection.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_FALSE(ax::last_ax_outcome().began);
        EXPECT_TRUE(trace_has("Error al Procesar Begin Transaction Por | "));
        // Released before the next check and before the second half, which needs to write to the
        // ledger.
        other.rollback();
    }
    expect_nothing_written("1", "1");
    // The update of NEXTREC refused: the number is "ERROR" and nothing stays.
    const std::string refusal =
        server() ? "CREATE FUNCTION qelta.ax_refuse() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                   "BEGIN RAISE EXCEPTION 'secuencia rehusada'; END $body$; "
                   "CREATE TRIGGER ax_refuse BEFORE UPDATE ON qelta.NUMBERSEQUENCETABLE "
                   "FOR EACH ROW EXECUTE FUNCTION qelta.ax_refuse()"
                 : "CREATE TRIGGER QELTA.ax_refuse BEFORE UPDATE ON NUMBERSEQUENCETABLE "
                   "BEGIN SELECT RAISE(ABORT, 'secuencia rehusada'); END";
    ASSERT_TRUE(ledger_exec(refusal)) << rt::driver_message();
    const std::size_t from = trace().size();
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado con Errores|Error");
    EXPECT_EQ(trace_count(" Secuencia Cont_4 para la compañia kv no se pudo actualizar: ", from),
              1);
    EXPECT_EQ(trace_count("Secuencia no encontrada", from), 1);
    // A number whose update failed does not count as drawn, since another export could be given
    // the same one.
    EXPECT_TRUE(ax::last_ax_outcome().drawn.empty());
    expect_nothing_written("1", "1");
}

// The taking back on its own (outside a transaction, where its work shows): the last
// journal's number returned to its sequence and that journal's rows deleted, the others
// kept.
TEST_F(AxExport, TheLastJournalIsTakenBack) {
    make_ledger();
    // The two vouchers draw 5 and 6, which leaves NEXTREC at 7.
    sequence("Cont_4", 5, 100);
    balanced("V1");
    balanced("V2");
    TOSK::MOD.CONDYN = ledger();
    ax::ExportadorAX e(ax::AxProcedure::Main);
    e.LeerVariables();
    // Opening and closing belong to a whole run. The steps are called one by one here, so the test
    // does both itself.
    for (ax::AxTable* t : ax::all_ax_tables()) ASSERT_TRUE(t->open()) << t->name();
    ASSERT_TRUE(e.ProcesarContabilidad(false));
    ASSERT_EQ(next_of("Cont_4"), "7");
    // The journal number is passed in its padded width, as CrearLote returns it. The text "1" is
    // the sign of success.
    EXPECT_EQ(e.Actualizarlote("Cont_4", "kv", "              000006"), "1");
    // From 7 back to 6: the next export is given the number of the deleted journal again.
    EXPECT_EQ(next_of("Cont_4"), "6");
    EXPECT_EQ(ledger_rows("SELECT JOURNALNUM FROM QELTA.KOVRAXLEDGERJOURNALTABLE", "{}"), "000005");
    EXPECT_EQ(ledger_rows("SELECT DISTINCT JOURNALNUM FROM QELTA.KOVRAXLEDGERJOURNALTRANS", "{}"),
              "000005");
    e.CerrarTablas();
}

// ---- SRCEXPAXBACK ------------------------------------------------------------------------

TEST_F(AxExport, TheBackProceduresDifferences) {
    make_ledger();
    balanced("V1");
    set_param("Demla:ExpMCN", "1");
    // The same run: the sequence statement without the owner, none of the markers, the
    // options written back.
    std::size_t from = trace().size();
    EXPECT_EQ(SRCEXPAXBACK(), "Proceso Terminado Satisfactoriamente|Ok");
    // Two reads, one for the journal number and one for the voucher number.
    EXPECT_EQ(trace_count("FILTRADO NUMBERSEQUENCETABLE  SELECT * FROM NUMBERSEQUENCETABLE   "
                          "WHERE DATAAREAID = 'kv'",
                          from),
              2);
    // The debug switch is on, so the absence of these three lines is due to the procedure and not
    // to the setting.
    EXPECT_EQ(trace_count("ABRIR ", from), 0);
    EXPECT_EQ(trace_count("LOC:ERROR ", from), 0);
    EXPECT_EQ(trace_count(" BUSCAR SECUENCIA ", from), 0);
    EXPECT_EQ(ledger_value("SELECT JOURNALNUM FROM QELTA.KOVRAXLEDGERJOURNALTABLE"), "000001");
    bool written = false;
    for (const std::string& l : testkit::read_lines("WEP.INI")) {
        if (l.rfind("OPCIONES", 0) == 0) written = true;
    }
    EXPECT_TRUE(written);
    // It has no caller but is reached by name, its outcome traced as the caller would.
    rt::Procedure by_name = rt::find_procedure("srcexpaxback");
    ASSERT_NE(by_name, nullptr);
    from = trace().size();
    by_name();
    EXPECT_EQ(trace_count("Proceso Terminado Satisfactoriamente Ok", from), 1);
    from = trace().size();
    SRCEXPAX();
    EXPECT_EQ(trace_count(" BUSCAR SECUENCIA Tosk:SecContAX Cont_4", from), 1);
    EXPECT_EQ(trace_count("ABRIR NUMBERSEQUENCETABLE", from), 1);

    // An empty journal sequence: SRCEXPAX draws nothing and its first voucher fails;
    // SRCEXPAXBACK looks for the empty sequence id.
    ASSERT_TRUE(ledger_exec("DELETE FROM QELTA.KOVRAXLEDGERJOURNALTABLE"));
    ASSERT_TRUE(ledger_exec("DELETE FROM QELTA.KOVRAXLEDGERJOURNALTRANS"));
    sequence("Cont_4", 1, 100);
    sequence("NOMINA", 1, 100);
    set_param("Tosk:SecContAX", "");
    from = trace().size();
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado con Errores|Error");
    EXPECT_EQ(trace_count("secuencia =", from), 1);
    // SRCEXPAX does not even ask the ledger for an empty sequence id, so there is no failed read
    // to trace.
    EXPECT_EQ(trace_count(" ERROR TABLA NUMBERSEQUENCETABLE ", from), 0);
    from = trace().size();
    EXPECT_EQ(SRCEXPAXBACK(), "Proceso Terminado con Errores|Error");
    EXPECT_EQ(trace_count(" ERROR TABLA NUMBERSEQUENCETABLE  SELECT * FROM NUMBERSEQUENCETABLE   "
                          "WHERE DATAAREAID = 'kv' AND  NUMBERSEQUENCE = '",
                          from),
              2);  // the draw, then the taking back
    expect_nothing_written("1", "1");

    // A voucher that fails: SRCEXPAX stops at it, SRCEXPAXBACK tries the next one.
    set_param("Tosk:SecContAX", "Cont_4");
    balanced("V2");
    sequence("Cont_4", 1, 2);  // the second voucher past the ceiling
    from = trace().size();
    EXPECT_EQ(SRCEXPAX(), "Proceso Terminado con Errores|Error");
    // The first voucher takes 1 and the second is refused at 2, where the run ends.
    EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False", from), 1);
    balanced("V3");
    from = trace().size();
    EXPECT_EQ(SRCEXPAXBACK(), "Proceso Terminado con Errores|Error");
    // V1 succeeds again, as the rollback gave its number back; V2 and V3 are both tried and both
    // refused.
    EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False", from), 2);
    // However many vouchers failed, the taking back is done once, at the end of the run.
    EXPECT_EQ(trace_count("Inicia Actualizar Actualizarlote", from), 1);
    expect_nothing_written("1", "1");
}

// ---- Two processes -------------------------------------------------------------------------

// Run by the test below in processes of their own: SRCEXPAX on the database and in the
// folder the environment names, started when the go file appears; its result and the
// numbers it drew written to the result file.
class AxChild : public testkit::DbTest {};

TEST_F(AxChild, ExportsWhenAsked) {
    const char* database = std::getenv("NOMINA_AX_CHILD_DB");
    // In an ordinary run of the test program the variable is not set and this test does nothing.
    if (database == nullptr) GTEST_SKIP() << "run by the two-process test";
    // From here the process works on the parent test's database and not on the one its own fixture
    // made.
    ASSERT_TRUE(rt::process_connection().open(database)) << rt::driver_message();
    std::filesystem::current_path(std::getenv("NOMINA_AX_CHILD_FOLDER"));
    set_web_host(true);
    // Has to name the same batch as AxExport::SetUp, because the vouchers were written there by
    // the parent.
    GLO.CIAUSR = "01";
    TOSK::MOD.ANO_A = "2024";
    TOSK::MOD.MES_M = "03";
    TOSK::MOD.TABLA_LOTE = "MCN";
    TOSK::MOD.CNSTABLA = "MCN202403";
    TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202403";
    const std::string go = std::getenv("NOMINA_AX_CHILD_GO");
    // Waits at most 2000 times 5 ms, ten seconds, and then goes on even without the file, so a
    // parent that failed does not leave the process hanging.
    for (int i = 0; i < 2000 && !std::filesystem::exists(go); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string result = SRCEXPAX();
    std::ofstream file(std::getenv("NOMINA_AX_CHILD_OUT"));
    // The result is the first line and each drawn number follows on a line of its own; the parent
    // reads the file by that layout.
    file << result << "\n";
    for (const std::string& n : ax::last_ax_outcome().drawn) file << n << "\n";
}

TEST_F(AxExport, TwoExportsAtOnceNeverHandOutOneNumberTwice) {
    make_ledger();
    for (int i = 0; i < 40; ++i) balanced("V" + std::to_string(100 + i));
    testkit::CommandResult a, b;
    std::thread ta = start("a.txt", a), tb = start("b.txt", b);
    // Gives both processes time to start and reach their waiting loop, so that the go file
    // releases them nearly together. One that comes later finds the file and starts at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(dir_.file("go")) << "go";
    // Both are joined before any file is read: the result files are complete then, and `a` and `b`
    // are no longer written to.
    ta.join();
    tb.join();
    std::set<std::string> drawn;
    long numbers = 0, succeeded = 0;
    for (const char* name : {"a.txt", "b.txt"}) {
        const std::vector<std::string> lines = testkit::read_lines(dir_.file(name));
        ASSERT_FALSE(lines.empty()) << a.out << b.out;
        // The second waits for the first's transaction, or fails whole past its second.
        if (lines[0] == "Proceso Terminado Satisfactoriamente|Ok") {
            ++succeeded;
            // One result line and, for 40 vouchers, 40 journal and 40 voucher numbers.
            EXPECT_EQ(lines.size(), 81u) << lines[0];
            for (std::size_t i = 1; i < lines.size(); ++i) {
                ++numbers;
                // The entries carry the name of their sequence, so "Cont_4 000001" and "NOMINA
                // 000001" are different; an insert that finds its entry present means one number
                // was handed out twice.
                EXPECT_TRUE(drawn.insert(lines[i]).second) << "dos veces: " << lines[i];
            }
        } else {
            EXPECT_EQ(lines[0],
                      "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela "
                      "Exportacion|Error");
        }
    }
    // How many succeed depends on timing. At least one must, and the figures below are all
    // computed from that count.
    EXPECT_GE(succeeded, 1);
    EXPECT_EQ(numbers, 80 * succeeded);
    EXPECT_EQ(count("KOVRAXLEDGERJOURNALTABLE"), 40 * succeeded);
    EXPECT_EQ(ledger_value("SELECT COUNT(DISTINCT JOURNALNUM) FROM QELTA.KOVRAXLEDGERJOURNALTABLE"),
              std::to_string(40 * succeeded));
    // Exactly 40 steps for each successful export: 41 after one, 81 after two. An export that
    // failed may leave no gap in the numbering.
    EXPECT_EQ(next_of("Cont_4"), std::to_string(1 + 40 * succeeded));
    EXPECT_EQ(next_of("NOMINA"), std::to_string(1 + 40 * succeeded));
}

}  // namespace
