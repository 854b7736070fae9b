// The PSL ledger's exporter: the rows of each voucher in CO_MOVIMENTRA, the connection text
// from the two INI files, the keys per payroll type and class, the failures by where they
// happen (a failed run leaves the table as it was), the connection's password in no trace
// line, and a failed run beside a good one in two processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "legal/ledgers/psl/exporter.h"
#include "legal/ledgers/psl/standin.h"
#include "legal/ledgers/psl/table.h"
#include "legal/tests/gp_fixture.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/ini.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

struct PslLine {
    const char* side;
    double value;
    const char* account = "510506";
    const char* location = "";
    const char* centre = "100";
    const char* third = "1010000001";
};

// The native batch the exporter sends, of the period 2024-03.
void psl_batch_globals() {
    // Year, month, table, key and batch detail repeat what voucher() writes into MCH and MCP.
    // Change them together, or the batch asked for is no longer the batch stored.
    TOSK::MOD.ANO_A = "2024";
    TOSK::MOD.MES_M = "03";
    TOSK::MOD.TABLA_LOTE = "MCN";
    TOSK::MOD.CNSTABLA = "MCN202403";
    TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202403";
    // This description comes back in MENORIGEN of each exported row, which is how the two-process
    // test tells one run's rows from the other's.
    TOSK::MOD.DESC_EXP = "Nomina de marzo";
}

class PslExport : public GpExport {
  protected:
    void SetUp() override {
        GpExport::SetUp();
        psl_batch_globals();
        // Type 01 and class 02 form the ending 0102 of the keys kept per payroll, such as CIA0102
        // in WEP.INI and Tosk:CompaniaPSL0102 among the stored parameters.
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "02";
    }
    void TearDown() override {
        // The table object and TOSK::MOD are globals that outlive the fixture. They are closed and
        // blanked here so that the next test in the process does not start with this one's batch.
        psl::CO_MOVIMENTRA.close();
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        TOSK::MOD.TABLA_LOTE = "";
        TOSK::MOD.CNSTABLA = "";
        TOSK::MOD.DETALLE_LOTE = "";
        TOSK::MOD.DESC_EXP = "";
        GpExport::TearDown();
    }
    // The stand-in PSL ledger, named in WEP.INI [PSL] COMPANIA.
    void make_psl(bool name_it = true) {
        const psl::PslStandinReport r = psl::build_psl_standin(ledger_.company);
        ASSERT_TRUE(r.ok) << r.why;
        // Without the entry the ledger exists but WEP.INI does not lead to it, which lets a test
        // supply the connection text by another way.
        if (!name_it) return;
        rt::IniFile wep;
        wep.init("WEP.INI");
        ASSERT_TRUE(wep.update("PSL", "COMPANIA", ledger_.company));
    }
    // A statement on the ledger's own database, where the table has its bare name.
    bool psl_exec(const std::string& sql) {
        // Opens a connection of its own for each call, apart from the exporter's. The result is
        // false both when the ledger does not open and when the statement fails.
        rt::Connection c;
        return c.open(ledger_.company) && c.exec(sql);
    }
    std::string psl_value(const std::string& sql) {
        rt::Connection c;
        // A ledger that does not open gives "?", which no expected count or value equals, so the
        // comparison fails instead of passing on an empty text.
        if (!c.open(ledger_.company)) return "?";
        return testkit::query_value(sql, c);
    }
    // The table's rows in the order written, the columns given joined by "|", one per line.
    std::string psl_rows(const std::string& columns, const std::string& where = "1 = 1") {
        rt::Connection c;
        if (!c.open(ledger_.company)) return "?";
        std::string all;
        // The order comes from voucher number, source and line number, not from insertion, so
        // voucher 2 is listed before 12345678 even when it was added later. The statement is
        // borrowed from the connection and handed back with release() after the last row.
        rt::PreparedStatement* ps =
            c.acquire("SELECT " + columns + " FROM CO_MOVIMENTRA WHERE " + where +
                      " ORDER BY MENCOMPROBANTE, MENFUENTE, MENSECULINE");
        if (ps == nullptr) return "?";
        while (ps->st.step() == rt::kStepRow) {
            std::string row;
            for (int i = 0; i < ps->st.column_count(); ++i) {
                // Empty columns keep their bar. A header row that reads "2|0|NOM|CALI|||0"
                // therefore has neither operation nor account, and its amount is 0.
                row += std::string(i == 0 ? "" : "|") + std::string(ps->st.column_text(i));
            }
            all += row + "\n";
        }
        c.release(ps);
        return all;
    }
    // One voucher of the batch with its lines.
    void voucher(const std::string& key, const std::string& document,
                 const std::vector<PslLine>& lines, rt::Date date = rt::make_date(3, 5, 2024),
                 const std::string& code = "NOM") {
        // Writes one MCH row per line first and the MCP header last, because the header's totals
        // are summed in the loop. Nothing here demands that they agree: lines of DB 100 and CR 90
        // make a voucher that is 10 apart, which the balance test relies on.
        rt::OpenedHere mcp(MCP), mch(MCH);
        double debits = 0, credits = 0;
        int n = 0;
        // A line counts as a debit when its side is exactly "DB"; any other text is added to the
        // credits.
        for (const PslLine& l : lines) {
            (std::string(l.side) == "DB" ? debits : credits) += l.value;
            MCH.clear();
            // The entry number is the voucher's key with a counter from one, so MCP-1 has the
            // lines MCP-1-1, MCP-1-2 and so on. MCPCNS, set below to the bare key, is what ties
            // the lines to their header.
            MCH.NROASIENTO = key + "-" + std::to_string(++n);
            MCH.COMPANIA = "01";
            MCH.ANO = "2024";
            MCH.MES = "03";
            MCH.MCPCNS = key;
            MCH.COMPROBANTE = code;
            MCH.DOCUMENTO = document;
            MCH.FECHACTABLE = date;
            MCH.CUENTA = l.account;
            MCH.IDTERCERO = l.third;
            MCH.CCOSTO = l.centre;
            MCH.UBICACION = l.location;
            MCH.VALOR = l.value;
            MCH.TIPO = l.side;
            MCH.PROGRAMA = "demla:ExpMCN";
            MCH.TABLA = "MCN";
            MCH.CNSTABLA = "MCN202403";
            // A failed assertion leaves this helper but not the test that called it: the header is
            // then not written and the test goes on with an incomplete voucher.
            ASSERT_TRUE(MCH.add()) << rt::driver_message();
        }
        MCP.clear();
        MCP.COMPANIA = "01";
        MCP.MCPCNS = key;
        MCP.COMPROBANTE = code;
        MCP.DOCUMENTO = document;
        MCP.ANO = "2024";
        MCP.MES = "03";
        MCP.FECHACTABLE = date;
        MCP.TOTALDEBITO = debits;
        MCP.TOTALCREDITO = credits;
        MCP.LOTE = "Nomina";
        MCP.DETALLE = "demla:ExpMCNMCNMCN202403";
        MCP.REFERENCIA2 = "Marzo";
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
    }
    // The exporter takes no arguments. Its answer is the message for the user and the word Ok or
    // Error, parted by a bar.
    std::string run() { return SRCEXPPSL(); }
};

// ---- The rows ----------------------------------------------------------------------------

TEST_F(PslExport, EachVoucherAsAHeaderAndItsLinesNumberedFromOne) {
    make_psl();
    // The eleven-digit document arrives as voucher 12345678, its first eight digits, while 000002
    // arrives as the number 2. The third line has no location, so its MENDIVISION is empty though
    // the header shows BOGOTA.
    voucher("MCP-1", "12345678901",
            {{"DB", 1234.567, "510506", "BOGOTA"},
             {"CR", 1000, "250505", "MEDELLIN", "", "900100001"},
             {"CR", 234.567, "237005", "", "200"}});
    voucher("MCP-2", "000002", {{"DB", 50, "510506", "CALI"}, {"CR", 50, "250505", "PASTO"}},
            rt::make_date(3, 31, 2024));
    EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_EQ(psl_rows("CAST(MENCOMPROBANTE AS INTEGER), MENSECULINE, MENFUENTE, MENDIVISION, "
                       "MENOPERACION, MENCUENTA, CAST(ROUND(MENVALOMONELOCA * 100) AS INTEGER), "
                       "MENFECHCONT, MENFECHTRAN, MENCODIELEM1, MENCODIELEM3"),
              // The second voucher's number sorts first; each header carries its own first
              // line's division, whatever the voucher before it held.
              "2|0|NOM|CALI|||0|31/03/2024|31/03/2024||\n"
              "2|1|NOM|CALI|1|510506|5000|31/03/2024|31/03/2024|100|1010000001\n"
              "2|2|NOM|PASTO|2|250505|5000|31/03/2024|31/03/2024|100|1010000001\n"
              "12345678|0|NOM|BOGOTA|||0|05/03/2024|05/03/2024||\n"
              "12345678|1|NOM|BOGOTA|1|510506|123457|05/03/2024|05/03/2024|100|1010000001\n"
              "12345678|2|NOM|MEDELLIN|2|250505|100000|05/03/2024|05/03/2024||900100001\n"
              "12345678|3|NOM||2|237005|23457|05/03/2024|05/03/2024|200|1010000001\n");
    // What both rows carry, and what only the lines do.
    EXPECT_EQ(psl_rows("MENLOTE, MENPERIODO, MENANO, MENCOMPANIA, MENORIGEN, MENTIPOMONE, "
                       "MENAJUSINFL, MENCODIMONEEXTR, MENCOMENTARIO, MENPREFIJO",
                       "MENCOMPROBANTE = 2"),
              "0|3|2024|01|Nomina de marzo|L|N|||\n"
              "0|3|2024|01|Nomina de marzo|L|N|COP|Marzo|0\n"
              "0|3|2024|01|Nomina de marzo|L|N|COP|Marzo|0\n");
    {
        // The dates PSL does not get: 1 January 1900 on the lines, none on the header.
        rt::OpenedHere table(psl::CO_MOVIMENTRA);
        // Read through the table object and not as text, so that the header's missing dates can be
        // compared with an empty DateTime. Ordering by MENSECULINE makes the loop's counter the
        // line number, with the header at 0.
        ASSERT_TRUE(psl::CO_MOVIMENTRA.send_sql(
            "SELECT * FROM CO_MOVIMENTRA WHERE MENCOMPROBANTE = 2 ORDER BY MENSECULINE"));
        const rt::DateTime base{rt::make_date(1, 1, 1900), rt::Time{}};
        for (int line = 0; line <= 2; ++line) {
            ASSERT_TRUE(psl::CO_MOVIMENTRA.next());
            const rt::DateTime expected = line == 0 ? rt::DateTime{} : base;
            EXPECT_EQ(psl::CO_MOVIMENTRA.MENFECHVENC, expected) << line;
            EXPECT_EQ(psl::CO_MOVIMENTRA.MENFECHINICDIFE, expected) << line;
            EXPECT_EQ(psl::CO_MOVIMENTRA.MENGEMELE5LIBRAUXI, expected) << line;
        }
    }
    const psl::PslOutcome& o = psl::last_psl_outcome();
    EXPECT_EQ(o.rows_before, 0);
    // Seven rows are two headers with three and two lines.
    EXPECT_EQ(o.rows_after, 7);
    EXPECT_TRUE(o.committed);
    // GLO.TREG stands at 100 after a good run; the failing runs below are expected to leave it at
    // 0.
    EXPECT_EQ(GLO.TREG, 100);
    EXPECT_TRUE(trace_has("MCP:DOCUMENTO 12345678901 CO_MOVIMENTRA:mencomprobante 12345678"));
    EXPECT_TRUE(trace_has(" --IR A COMPROBANTE 12345678 FTE NOM    LOTE 0 DIVISION BOGOTA"));
    EXPECT_TRUE(trace_has("Crear Datos en Tabla CO_MOVIMENTRA ENCABEZADO secuendet 0"));
    EXPECT_TRUE(trace_has("Crear Datos en Tabla CO_MOVIMENTRA secuendet 3"));
    // Run again, the same rows are written again: PSL keeps no batch.
    EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "14");
}

TEST_F(PslExport, APeriodWithoutVouchersEndsWellAndWritesNothing) {
    make_psl();
    EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "0");
    // A batch without vouchers is a success and not an error: the transaction is still committed,
    // with no rows in it.
    EXPECT_TRUE(psl::last_psl_outcome().committed);
}

// ---- The connection and the keys ---------------------------------------------------------

TEST_F(PslExport, TheConnectionFromEitherFileOrNone) {
    make_psl(false);
    // The blocks below share this voucher and one ledger, so their order matters. The first export
    // leaves 3 rows, a header and two lines, the cancelled one adds none, and the last brings the
    // count to 6.
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    // The company's code is the name of the section in WEPEMPR.INI where PSL_COMPANIA is looked
    // up.
    GLO.COMPANIA = "01";
    {
        SCOPED_TRACE("the company's entry when WEP.INI has none");
        rt::IniFile companies;
        companies.init("WEPEMPR.INI");
        ASSERT_TRUE(companies.update("01", "PSL_COMPANIA", ledger_.company));
        EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
        EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "3");
        EXPECT_EQ(TOSK::MOD.CONGP.str(), TOSK::MOD.CONDYN.str());
        // The options are written back for the next run.
        rt::IniFile wep;
        wep.init("WEP.INI");
        EXPECT_EQ(wep.fetch("PSL", "OPCIONES"), "/TRUSTEDCONNECTION = TRUE");
    }
    {
        SCOPED_TRACE("neither entry");
        rt::IniFile companies;
        companies.init("WEPEMPR.INI");
        // An entry that is present but empty counts as no entry. WEP.INI still has no COMPANIA at
        // this point, so neither file gives a connection.
        ASSERT_TRUE(companies.update("01", "PSL_COMPANIA", ""));
        // Set to something other than 0, so that the 0 expected afterwards must come from the run
        // itself.
        GLO.TREG = 20;
        // The trace keeps growing through the whole test. Its length now lets the counts below
        // skip what the earlier, successful run wrote.
        const std::size_t from = trace().size();
        EXPECT_EQ(run(),
                  "Errores al Obtener String de Conexion a BD de PSL. Se Cancela "
                  "Exportacion|Error");
        EXPECT_EQ(GLO.TREG, 0);
        EXPECT_EQ(TOSK::MOD.FILE.str(), "Proceso Terminado con Errores!!");
        EXPECT_EQ(trace_count(" VA Set_Conexion", from), 1);
        EXPECT_EQ(trace_count(" Set_Conexion GLO:CONDYN ", from), 1);
        // The run is cancelled before it tries to open any table.
        EXPECT_EQ(trace_count(" VA AbrirTablas", from), 0);
    }
    {
        SCOPED_TRACE("per payroll type and class");
        TOSK::MOD.VSVPORNOM = "S";
        set_param("Tosk:VsvPorNom", "S");
        rt::IniFile wep;
        wep.init("WEP.INI");
        // COMPANIA is given a wrong database on purpose. The rows can reach the ledger only if the
        // entry with the ending, CIA0102, is the one that is read.
        ASSERT_TRUE(wep.update("PSL", "COMPANIA", "no-es-esta.db"));
        ASSERT_TRUE(wep.update("PSL", "CIA0102", ledger_.company));
        EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
        EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "6");
    }
}

TEST_F(PslExport, TheKeysWithTheirEndingUnlessTheSwitchIsN) {
    make_psl();
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    struct Case {
        const char* stored;  // "Tosk:VsvPorNom"
        const char* window;  // "Separar Por Nomina?"
        const char* company_key;
        const char* currency_key;
    };
    // Only N turns the ending off, so a stored X counts as yes. The window's answer goes before
    // the stored one: stored S with window N reads the plain keys, while an empty window leaves
    // the decision to the stored value.
    const Case cases[] = {
        {"N", "", "Tosk:CompaniaPSL", "Tosk:CodMonedaPSL"},
        {"X", "", "Tosk:CompaniaPSL0102", "Tosk:CodMonedaPSL0102"},
        {"S", "N", "Tosk:CompaniaPSL", "Tosk:CodMonedaPSL"},
        {"S", "", "Tosk:CompaniaPSL0102", "Tosk:CodMonedaPSL0102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.window);
        // The pattern matches both keys, with or without their ending. The pair set by the
        // previous case has to go, or it would add to the count of two checked at the end of the
        // pass.
        ASSERT_TRUE(db().exec("DELETE FROM VSV WHERE IDVARIABLE LIKE 'Tosk:C%PSL%'"));
        ASSERT_TRUE(psl_exec("DELETE FROM CO_MOVIMENTRA"));
        set_param("Tosk:VsvPorNom", c.stored);
        TOSK::MOD.VSVPORNOM = c.window;
        // The vouchers carry company 01, so a 07 in the ledger can only have come from this
        // parameter.
        set_param(c.company_key, "07");
        set_param(c.currency_key, "USDX");
        EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
        // The values of the keys read, cut to their widths, and no other key made.
        EXPECT_EQ(psl_value("SELECT MAX(MENCOMPANIA) FROM CO_MOVIMENTRA"), "07");
        // The header row has no currency. MAX passes over its empty value and returns the one on
        // the lines.
        EXPECT_EQ(psl_value("SELECT MAX(MENCODIMONEEXTR) FROM CO_MOVIMENTRA"), "USD");
        // Two means just the pair set above. A run that looked for the other form of a key and
        // stored it would raise the count.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE LIKE "
                                       "'Tosk:C%PSL%'",
                                       db()),
                  "2");
    }
}

// ---- Failures ----------------------------------------------------------------------------

TEST_F(PslExport, AFailedLineLeavesTheTableAsItWasAndTheOtherVouchersAreTried) {
    make_psl();
    // A row the ledger holds already, and a rule of its own that refuses the second
    // voucher's second line.
    ASSERT_TRUE(
        psl_exec("INSERT INTO CO_MOVIMENTRA (MENCOMPROBANTE, MENFUENTE, MENSECULINE, MENCUENTA) "
                 "VALUES (2, 'NOM', 2, 'ANTERIOR')"));
    ASSERT_TRUE(
        psl_exec("CREATE UNIQUE INDEX psl_prueba_unica ON CO_MOVIMENTRA "
                 "(MENCOMPROBANTE, MENFUENTE, MENSECULINE)"));
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    voucher("MCP-2", "000002", {{"DB", 20, "510506"}, {"CR", 20, "250505"}});
    voucher("MCP-3", "000003", {{"DB", 30, "510506"}, {"CR", 30, "250505"}});
    // The failure counter runs on from earlier work, so the test looks at the difference.
    const long failures = rt::failure_count();
    EXPECT_EQ(run(), "Proceso Terminado con Errores|Error");
    // Not even the first voucher stays, although it was written without error: the whole batch is
    // one transaction, and the row from before the run is all that is left.
    EXPECT_EQ(psl_rows("CAST(MENCOMPROBANTE AS INTEGER), MENSECULINE, MENCUENTA"),
              "2|2|ANTERIOR\n");
    EXPECT_TRUE(trace_has("Error al Crear Datos en Tabla CO_MOVIMENTRA "));
    // One failed line is reported on its way up, once where the lines are created and once where
    // the voucher is processed. A count of one also shows that the other two vouchers did not
    // fail.
    EXPECT_EQ(trace_count("En Metodo CrearMCH() = False"), 1);
    EXPECT_EQ(trace_count("En Metodo Procesarmcp() = False"), 1);
    // The third voucher was tried after the second failed.
    EXPECT_TRUE(trace_has("MCP:DOCUMENTO 000003 CO_MOVIMENTRA:mencomprobante 3"));
    const psl::PslOutcome& o = psl::last_psl_outcome();
    EXPECT_TRUE(o.rolled_back);
    EXPECT_FALSE(o.committed);
    EXPECT_EQ(o.rows_before, 1);
    EXPECT_EQ(o.rows_after, 1);
    EXPECT_GE(rt::failure_count() - failures, 3);
    EXPECT_EQ(GLO.TREG, 0);
}

TEST_F(PslExport, EachFailureByWhereItHappens) {
    make_psl();
    struct Case {
        const char* what;
        // Runs after the tables have been reset and just before the export, so it sees an empty
        // batch and an empty ledger.
        std::function<void()> arrange;
        const char* result;
        // Pieces of trace lines, each expected exactly once in the part of the trace that the
        // case's own run adds.
        std::vector<const char*> traced;
    };
    const Case cases[] = {
        {"the table missing",
         [this] { ASSERT_TRUE(psl_exec("DROP TABLE CO_MOVIMENTRA")); },
         "Errores al Abrir Conexion a BD de PSL. Se Cancela Exportacion|Error",
         {" VA AbrirTablas", " ANTES DE ABRIR TABLAS GP DRIVER /TRUSTEDCONNECTION = TRUE ",
          "Error al Procesar Open Files (CO_MOVIMENTRA) Por | "}},
        {"codes that do not balance",
         [this] {
             // The check is made per voucher code. Code A has debits of 100 against credits of 90,
             // a difference of 10; code B balances, yet it is not exported either, since one code
             // out of balance stops the batch.
             voucher("MCP-1", "000001", {{"DB", 100, "510506"}, {"CR", 90, "250505"}}, {}, "A");
             voucher("MCP-2", "000002", {{"DB", 50, "510506"}, {"CR", 50, "250505"}}, {}, "B");
         },
         "Proceso Terminado con Errores|Error",
         {"ERROR EN COMPROBANTE A TOTAL DEBITOS 100, TOTAL CREDITOS 90, DIFERENCIA 10",
          "  Para  SELECT MCH.COMPROBANTE,SUM(MCH.VALOR),MCH.TIPO FROM MCH (Nolock) WHERE"}},
        {"the balance statement failing",
         [this] { ASSERT_TRUE(db().exec("ALTER TABLE MCH RENAME TO MCH_APARTE")); },
         "Proceso Terminado con Errores|Error",
         {"FILTRADO MCH  SELECT MCH.COMPROBANTE",
          "Error al Procesar ProcesarContabilidad Por | Error en Sentencia SQL  SELECT"}},
        {"a document that is no number",
         [this] {
             // The document cannot become a voucher number, so the failure comes at the header,
             // before any line is created.
             voucher("MCP-1", "NOM-0001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
         },
         "Proceso Terminado con Errores|Error",
         {"Error MCP:DOCUMENTO NOM-0001 no es un numero de comprobante para CO_MOVIMENTRA",
          "En Metodo CrearMCP() = False", "En Metodo Procesarmcp() = False"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the previous case left open on the ledger is closed before the ledger is
        // rebuilt and changed.
        psl::CO_MOVIMENTRA.close();
        rt::close_outside_connections();
        ASSERT_TRUE(db().exec("DELETE FROM MCP"));
        // The query asks for no rows, so it ends in kStepDone only if MCH_APARTE exists; on a
        // missing table it fails. That tells whether the previous case renamed MCH, and the name
        // is put back before MCH is emptied.
        if (db().run_once("SELECT 1 FROM MCH_APARTE WHERE 1 = 0") == rt::kStepDone) {
            ASSERT_TRUE(db().exec("ALTER TABLE MCH_APARTE RENAME TO MCH"));
        }
        ASSERT_TRUE(db().exec("DELETE FROM MCH"));
        // The first case drops the table, so the ledger is built again on each pass and then
        // emptied.
        make_psl();
        ASSERT_TRUE(psl_exec("DELETE FROM CO_MOVIMENTRA"));
        c.arrange();
        const std::size_t from = trace().size();
        EXPECT_EQ(run(), c.result);
        for (const char* line : c.traced) EXPECT_EQ(trace_count(line, from), 1) << line;
        EXPECT_EQ(GLO.TREG, 0);
        // In that case there is no table to count in.
        if (std::string(c.what) != "the table missing") {
            EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "0");
        }
    }
    // In the present order the fourth pass has already put the name back. This keeps MCH in place
    // if the case that renames it is ever moved to the end.
    if (db().run_once("SELECT 1 FROM MCH_APARTE WHERE 1 = 0") == rt::kStepDone) {
        ASSERT_TRUE(db().exec("ALTER TABLE MCH_APARTE RENAME TO MCH"));
    }
}

// On a file another writer holds, the run's transaction cannot begin within its second:
// nothing is written, and the cause is traced.
TEST_F(PslExport, ATransactionThatCannotBeginWritesNothing) {
    if (!testkit::server_database().empty()) GTEST_SKIP() << "a server's begin takes no lock";
    make_psl();
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    rt::Connection holder;
    ASSERT_TRUE(holder.open(ledger_.company));
    // The holder writes nothing; its open transaction alone keeps the exporter from beginning its
    // own.
    ASSERT_TRUE(holder.begin());
    EXPECT_EQ(run(), "Errores al Abrir Conexion a BD de PSL. Se Cancela Exportacion|Error");
    EXPECT_TRUE(trace_has("Error al Procesar Begin Transaction Por | "));
    // The user gets the same message as when the ledger cannot be opened. The trace line and this
    // flag are what tell the two apart.
    EXPECT_FALSE(psl::last_psl_outcome().began);
    EXPECT_EQ(GLO.TREG, 0);
    holder.rollback();
    EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA"), "0");
}

TEST_F(PslExport, TheConnectionsPasswordIsShownInNoTraceLine) {
    rt::IniFile wep;
    wep.init("WEP.INI");
    // A server that does not answer: the text is read, traced and tried.
    ASSERT_TRUE(wep.update("PSL", "COMPANIA",
                           "host=127.0.0.1 port=1 dbname=psl user=nomina password=Secreto99"));
    EXPECT_EQ(run(), "Errores al Abrir Conexion a BD de PSL. Se Cancela Exportacion|Error");
    // Every line is searched, not just those about the connection, because the text could also
    // show up inside an error message.
    for (const std::string& line : trace()) {
        EXPECT_EQ(line.find("Secreto99"), std::string::npos) << line;
    }
    // The connection text is still traced, beginning with its host, so the trace goes on showing
    // which server was tried.
    EXPECT_TRUE(trace_has(" Set_Conexion GLO:CONDYN host=127.0.0.1"));
    EXPECT_TRUE(trace_has(" FIN Set_Conexion GLO:CONDYN host=127.0.0.1"));
    EXPECT_TRUE(trace_has(" ANTES DE ABRIR TABLAS GP DRIVER "));
    EXPECT_EQ(psl::last_psl_outcome().connection.find("Secreto99"), std::string::npos);

    // On the server, a text with a password that connects: every line of the whole run,
    // the header's " OWNER CO_MOVIMENTRA = " among them.
    if (testkit::server_database().empty()) return;
    // The ledger is built but not named, because the entry in WEP.INI has to be the text with the
    // password added.
    make_psl(false);
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    const std::string& text = ledger_.company;
    // The password is added in the form the text already has. Text made of key=value words gets
    // one more word; a URL gets a parameter, opened with "?" or, if it has parameters already,
    // joined with "&".
    const std::string with_password =
        text.find("://") == std::string::npos
            ? text + " password=Secreto99"
            : text + (text.find('?') == std::string::npos ? "?" : "&") + "password=Secreto99";
    ASSERT_TRUE(wep.update("PSL", "COMPANIA", with_password));
    EXPECT_EQ(run(), "Proceso Terminado Satisfactoriamente|Ok");
    EXPECT_TRUE(trace_has(" OWNER CO_MOVIMENTRA = "));
    for (const std::string& line : trace()) {
        EXPECT_EQ(line.find("Secreto99"), std::string::npos) << line;
    }
}

TEST_F(PslExport, ReachedByNameItShowsItsOutcomeAsItsCallerDoes) {
    make_psl();
    voucher("MCP-1", "000001", {{"DB", 10, "510506"}, {"CR", 10, "250505"}});
    // Looked up by name, the exporter is called as a plain procedure and hands no text back here.
    // Its outcome is read from the trace, where message and status are parted by a space and not
    // by a bar.
    const rt::Procedure exported = rt::find_procedure("SRCEXPPSL");
    ASSERT_NE(exported, nullptr);
    exported();
    EXPECT_TRUE(trace_has("Proceso Terminado Satisfactoriamente Ok"));
}

// ---- Two processes -----------------------------------------------------------------------

// Run by the test below in processes of their own: the exporter on the database and in the
// folder the environment names, started when the go file appears, its outcome written to
// the result file.
class PslChild : public testkit::DbTest {};

TEST_F(PslChild, ExportsWhenAsked) {
    const char* database = std::getenv("NOMINA_PSL_CHILD_DB");
    if (database == nullptr) GTEST_SKIP() << "run by the two-process test";
    ASSERT_TRUE(rt::process_connection().open(database)) << rt::driver_message();
    // The child does not build or name a ledger. It finds the one its parent named in WEP.INI, so
    // it has to stand in the parent's folder before it exports.
    std::filesystem::current_path(std::getenv("NOMINA_PSL_CHILD_FOLDER"));
    set_web_host(true);
    GLO.CIAUSR = "01";
    psl_batch_globals();
    // Has to follow psl_batch_globals(), which sets a description of its own.
    TOSK::MOD.DESC_EXP = std::getenv("NOMINA_PSL_CHILD_ORIGIN");
    const std::string go = std::getenv("NOMINA_PSL_CHILD_GO");
    // Waits at most 2000 times 5 ms, about ten seconds, and then exports even if the file has not
    // appeared.
    for (int i = 0; i < 2000 && !std::filesystem::exists(go); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string result = SRCEXPPSL();
    const psl::PslOutcome& o = psl::last_psl_outcome();
    std::ofstream(std::getenv("NOMINA_PSL_CHILD_OUT"))
        << result << "|" << o.lines << "|" << (o.began ? "began" : "not begun");
}

class PslProcesses : public PslExport {
  protected:
    // The thread writes into the caller's result by reference, so that object must outlive the
    // thread and be read only after join(). The command itself is copied into the thread.
    std::thread start_child(const std::string& name, const std::string& origin,
                            testkit::CommandResult& result) {
        char self[4096] = {};
        // Runs the very program that is running now. readlink() adds no closing zero, so the
        // length it returns sets the end of the path; a failure gives an empty path.
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
        // The settings travel as environment variables set in front of the command. Paths are
        // quoted for the shell, while origin goes in as it is and has to be a plain word such as
        // A.
        const std::string command =
            "NOMINA_PSL_CHILD_DB=" + testkit::shell_word(db_path_) +
            " NOMINA_PSL_CHILD_FOLDER=" + testkit::shell_word(dir_.path()) +
            " NOMINA_PSL_CHILD_GO=" + testkit::shell_word(dir_.file("go")) +
            " NOMINA_PSL_CHILD_OUT=" + testkit::shell_word(dir_.file(name)) +
            " NOMINA_PSL_CHILD_ORIGIN=" + origin + " " + exe +
            " --gtest_filter=PslChild.ExportsWhenAsked";
        return std::thread([command, &result] { result = testkit::run_command(command); });
    }
};

// Two exports of one batch at once, each under its own description: the one whose rows the
// ledger refuses half-way takes back every row it wrote, and the other's stay whole.
TEST_F(PslProcesses, AFailedRunBesideAGoodOneTakesBackOnlyItsOwnRows) {
    make_psl();
    // MENORIGEN is part of the index, so A and B may both write the same voucher and line. Without
    // it the two runs would refuse each other's rows.
    ASSERT_TRUE(
        psl_exec("CREATE UNIQUE INDEX psl_prueba_origen ON CO_MOVIMENTRA "
                 "(MENCOMPROBANTE, MENSECULINE, MENORIGEN)"));
    // The ledger holds already what B would write as the 20th voucher's first line.
    ASSERT_TRUE(psl_exec(
        "INSERT INTO CO_MOVIMENTRA (MENCOMPROBANTE, MENSECULINE, MENORIGEN) VALUES (20, 1, 'B')"));
    // Each voucher balances, 10 against 6 and 4 for the first, so no run stops at the balance
    // check. Thirty vouchers of one header and three lines make 120 rows per run. Counting keys
    // from 101 keeps their text order equal to their number order.
    for (int i = 1; i <= 30; ++i) {
        voucher("MCP-" + std::to_string(100 + i), std::to_string(i),
                {{"DB", 10.0 * i, "510506"}, {"CR", 6.0 * i, "250505"}, {"CR", 4.0 * i, "237005"}});
    }
    testkit::CommandResult a, b;
    std::thread ta = start_child("a.txt", "A", a), tb = start_child("b.txt", "B", b);
    // Gives both children time to start and wait. One that is slower finds the file already there
    // and exports at once, so the checks below allow for runs that do not overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(dir_.file("go")) << "go";
    ta.join();
    tb.join();
    const std::string ra = result_of("a.txt"), rb = result_of("b.txt");
    // A child that stopped before writing its outcome leaves no text to read, and its own output
    // is shown instead.
    ASSERT_FALSE(ra.empty()) << a.out;
    ASSERT_FALSE(rb.empty()) << b.out;
    // B fails: at its 20th voucher, or, on a file, past its second of waiting for A.
    EXPECT_EQ(rb.rfind("Proceso Terminado con Errores|Error", 0) == 0 ||
                  rb.rfind("Errores al Abrir Conexion a BD de PSL", 0) == 0,
              true)
        << rb;
    // The one row left under B is the row inserted before the children started.
    EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA WHERE MENORIGEN = 'B'"), "1");
    // A writes its 120 rows whole, unless it too waited past its second for B.
    const bool a_done = ra.rfind("Proceso Terminado Satisfactoriamente|Ok", 0) == 0;
    EXPECT_EQ(psl_value("SELECT COUNT(*) FROM CO_MOVIMENTRA WHERE MENORIGEN = 'A'"),
              a_done ? "120" : "0")
        << ra;
    // The one failure accepted for A is not getting its transaction; any other message fails the
    // test.
    if (!a_done) {
        EXPECT_EQ(ra.rfind("Errores al Abrir Conexion a BD de PSL", 0), 0u) << ra;
    }
}

}  // namespace
