// nomina demo-ledger and nomina export --libro gp on the demo database after December's
// payroll and posting: the stand-in ledger made and named in WEP.INI, the native batch
// exported into it with the chart of accounts brought in line, bad requests refused before
// anything is written, and two exports of the company at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_ledger_export_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class LedgerExport : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN,
                                          {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
                                           "close-payroll --ano 2026 --mes 12 --periodo 1",
                                           "payroll --ano 2026 --mes 12 --periodo 2",
                                           "--user ana rights --grant demla:WicContMLQ",
                                           "--user ana rights --grant Demla:WinPlanoMCN",
                                           "--user ana post --ano-contable 2026 --mes-contable 12"},
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        folder_ = dir_.file("libro");
        ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // nomina run in the ledger's folder, where its WEP.INI is.
    Outcome nomina(const std::string& args) {
        return testkit::run_command("cd " + testkit::shell_word(folder_) + " && " +
                                    std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome ledger(const std::string& version = "18") {
        return nomina("--user ana demo-ledger --libro gp --version-gp " + version +
                      " --base-libro gp-cia.db --base-sistema gp-dyn.db");
    }
    Outcome export_(const std::string& extra = "--libro gp --version-gp 18") {
        return nomina(
            "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
            "--politica NATIV --lote-contable NOM202612 --lote-cxp CXP202612 " +
            extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        if (!c.open(db_)) return "?";
        return testkit::query_value(sql, c);
    }
    std::string ledger_value(const std::string& sql) {
        rt::Connection c;
        if (!c.open(folder_ + "/gp-cia.db")) return "?";
        return testkit::query_value(sql, c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_, folder_;
};

TEST_F(LedgerExport, DemoDecemberIntoTheStandInLedger) {
    const Outcome made = ledger();
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(
        has_ledger_export_test(made.out, "Contabilidad externa por versiones, versión 18 creada"))
        << made.out;
    EXPECT_TRUE(has_ledger_export_test(made.out, "Cuentas: 61")) << made.out;
    EXPECT_EQ(ledger_value("SELECT ACTNUMBR_1 || '|' || ACTNUMBR_2 FROM GL00100 WHERE "
                           "ACTINDX = 510506"),
              "5105|06");
    EXPECT_EQ(ledger_value("SELECT ACTNUMBR_1 || '|' || ACTNUMBR_2 FROM GL00100 WHERE "
                           "ACTINDX = 250505"),
              "2505|05");
    std::ifstream ini(folder_ + "/WEP.INI");
    const std::string text((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_TRUE(has_ledger_export_test(text, "gp-cia.db")) << text;

    // The ledger's line step as the office sets it, in place of the standard 16384.
    ASSERT_EQ(nomina("param tosk:secuenciamch --valor 500").status, 0);
    // With --verbose the export's trace lines (the ledger's own words) follow its summary.
    const Outcome o = export_("--libro gp --version-gp 18 --verbose");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Contabilidad externa por versiones, versión 18"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Conexión de la compañía: gp-cia.db")) << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Cuentas del PUC creadas: 0, actualizadas: 61"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "INICIA CONEXIO GP VER 2018")) << o.out;
    EXPECT_TRUE(
        has_ledger_export_test(o.out, "Resultado: Proceso Terminado Satisfactoriamente (ok)"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Filas de dbo.GL10000: 0 antes, 1 después")) << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Filas de dbo.GL10001: 0 antes, 97 después"))
        << o.out;
    // One batch of one journal entry, the driver's voucher NOM, its lines as they are read.
    EXPECT_EQ(ledger_value("SELECT BCHSOURC || '|' || SERIES || '|' || BCHCOMNT || '|' || "
                           "CHEKBKID || '|' || NUMOFTRX || '|' || CNTRLTRX || '|' || "
                           "CAST(BCHTOTAL AS INTEGER) || '|' || CAST(CNTRLTOT AS INTEGER) FROM "
                           "SY00500 WHERE BACHNUMB = 'NOM202612'"),
              "GL_Normal|2|Nomina de 2026-12|ORVESACT01|1|1|100219033|100219033");
    EXPECT_EQ(ledger_value("SELECT JRNENTRY || '|' || TRXDATE || '|' || SOURCDOC || '|' || "
                           "CURNCYID || '|' || CURRNIDX || '|' || PERIODID || '|' || OPENYEAR "
                           "|| '|' || CAST(SQNCLINE AS INTEGER) FROM GL10000"),
              "1|20261231|NOMINA|COP|1008|12|2026|500");
    EXPECT_EQ(ledger_value("SELECT REFRENCE FROM GL10000"), value("SELECT MCPCNS FROM MCP"));
    EXPECT_EQ(ledger_value("SELECT NJRNLENT FROM GL40000"), "2");
    EXPECT_EQ(ledger_value("SELECT CAST(SUM(DEBITAMT) AS INTEGER) || '|' || "
                           "CAST(SUM(CRDTAMNT) AS INTEGER) || '|' || MIN(SQNCLINE) || '|' || "
                           "MAX(SQNCLINE) FROM GL10001"),
              "100219033|100219033|500.0|48500.0");
    EXPECT_EQ(ledger_value("SELECT ACTINDX || '|' || CAST(DEBITAMT AS INTEGER) || '|' || "
                           "CAST(ORDBTAMT AS INTEGER) || '|' || CAST(CRDTAMNT AS INTEGER) || '|' "
                           "|| ORMSTRID || '|' || ORMSTRNM || '|' || INTERID FROM GL10001 WHERE "
                           "ORMSTRID = '1010000001' AND ACTINDX = 510506"),
              "510506|1750905|1750905|0|1010000001||LIBRO");
    EXPECT_EQ(ledger_value("SELECT CUSTVNDR || '|' || TERCTYPE || '|' || TRXDATE || '|' || "
                           "ACTINDX || '|' || YEAR1 FROM IF10001 WHERE CUSTVNDR = '1010000001' "
                           "AND ACTINDX = 510506"),
              "1010000001|2|20261231|510506|2026");
    EXPECT_EQ(ledger_value("SELECT CAST(CRDTAMNT AS INTEGER) || '|' || CAST(DEBITAMT AS INTEGER) "
                           "FROM GL10001 WHERE ORMSTRID = '1010000001' AND ACTINDX = 250505 "
                           "ORDER BY CRDTAMNT DESC"),
              "3442635|0");
    EXPECT_EQ(ledger_value("SELECT CAST(DEBITAMT AS INTEGER) FROM GL10001 WHERE ORMSTRID = "
                           "'1010000001' AND ACTINDX = 250505 AND DEBITAMT > 0"),
              "140072");
    // Her line's multidimensional-analysis rows (its cost centre 100, the group of
    // "Tosk:GP_GROUPID"); the line on 250505 has_ledger_export_test no cost centre and none.
    EXPECT_EQ(ledger_value("SELECT D.DTASERIES || '|' || D.DTAREF || '|' || D.ACTINDX || '|' || "
                           "D.GROUPID || '|' || CAST(D.GROUPAMT AS INTEGER) || '|' || C.CODEID || "
                           "'|' || CAST(C.CODEAMT AS INTEGER) FROM GL10001 L JOIN DTA10100 D ON "
                           "D.JRNENTRY = L.JRNENTRY AND D.SEQNUMBR = L.SQNCLINE JOIN DTA10200 C "
                           "ON C.JRNENTRY = L.JRNENTRY AND C.SEQNUMBR = L.SQNCLINE WHERE "
                           "L.ORMSTRID = '1010000001' AND L.ACTINDX = 510506"),
              "2|000000N|510506|C-COSTO|1750905|100|1750905");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM DTA10100 WHERE ACTINDX = 250505"), "0");
    // No payable: no payables batch.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM SY00500 WHERE BCHSOURC = 'PM_Trxent'"), "0");
    // Exported again under the same ledger batch (the unattended run replaces its native
    // batch): the ledger refuses the batch it holds and receives nothing.
    const Outcome second = export_("--libro gp --version-gp 18 --verbose");
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_TRUE(has_ledger_export_test(second.out, "Lote NOM202612 Ya esxiste")) << second.out;
    EXPECT_TRUE(
        has_ledger_export_test(second.out, "Resultado: Proceso Terminado con Errores (Error)"))
        << second.out;
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM GL10000"), "1");
    EXPECT_EQ(ledger_value("SELECT NJRNLENT FROM GL40000"), "2");
    // New batch numbers make a second batch with the next journal number.
    const Outcome third = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NATIV --lote-contable NOM202612B --lote-cxp CXP202612B --libro gp "
        "--version-gp 18");
    EXPECT_EQ(third.status, 0) << third.out;
    EXPECT_EQ(ledger_value("SELECT JRNENTRY FROM GL10000 WHERE BACHNUMB = 'NOM202612B'"), "2");
    EXPECT_EQ(value("SELECT INDRELACIONES || '|' || CNSPUC_GP FROM PUC WHERE CUENTA = '510506'"),
              "1|510506");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PUC WHERE INDRELACIONES = '1' AND CNSPUC_GP = CUENTA"),
              "61");
    EXPECT_EQ(value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE IN ('Tosk:GP_GROUPID', "
                    "'Tosk:CnsAG102FCTI', 'Tosk:CodChequera', 'Tosk:MnjCntAnl')"),
              "4");
    // The stored mode is neither read nor changed by the run.
    EXPECT_EQ(value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:VerGP' AND DATO = '18'"),
              "0");

    // A ledger with rows is left as it is.
    const Outcome again = ledger();
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_ledger_export_test(again.out, "ya tiene filas: queda como estaba"))
        << again.out;
}

// December's voucher NOM exported with the analytic switch on, as the README shows: the
// stand-in made with its analytic set-up, the office's choices set in the parameters.
TEST_F(LedgerExport, DemoDecemberWithItsAnalyticRows) {
    const Outcome made = nomina(
        "--user ana demo-ledger --libro gp --version-gp 18 --base-libro gp-cia.db "
        "--base-sistema gp-dyn.db --analitica");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has_ledger_export_test(made.out,
                                       "Contabilidad analítica: dimensión 1 CCOSTO con 2 códigos "
                                       "de centro de costo; clase 4 con 42 cuentas de gasto"))
        << made.out;
    EXPECT_EQ(ledger_value("SELECT GROUP_CONCAT(AATRXDIMCODEID || ':' || AATRXDIMCODE, ' ') "
                           "FROM (SELECT * FROM AAG00401 ORDER BY AATRXDIMCODEID)"),
              "1:100 2:200");
    EXPECT_EQ(ledger_value("SELECT AATRXDIM || '|' || AATRXDIMDESCR2 || '|' || AAORDER FROM "
                           "AAG00400"),
              "CCOSTO|Ccosto|1");
    // Every expense account, and only those, in the class of the dimension.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG00200 WHERE AAACCTCLASSID = 4"),
              ledger_value("SELECT COUNT(*) FROM GL00100 WHERE SUBSTR(ACTNUMBR_1, 1, 1) IN "
                           "('5', '6', '7')"));
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG00200 WHERE ACTINDX = 250505"), "0");
    EXPECT_EQ(value("SELECT AATRXDIMID FROM TRC WHERE COMPANIA = 'PRINCIPAL' AND INDICE = "
                    "'Ccosto'"),
              "1");

    ASSERT_EQ(nomina("param tosk:secuenciamch --valor 500").status, 0);
    for (const char* key : {"Tosk:MnjCntAnl", "Tosk:UsarCCoGP"}) {
        ASSERT_EQ(nomina(std::string("param ") + key + " --default N --type Alfanumerica").status,
                  0);
    }
    // The office's two choices, the statement the README sends with `nomina sql --write`
    // (which takes a database file only), here through a connection of either engine.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE IN ('Tosk:MnjCntAnl', "
                   "'Tosk:UsarCCoGP')"))
            << rt::driver_message();
    }
    const Outcome o = export_();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(
        has_ledger_export_test(o.out, "Resultado: Proceso Terminado Satisfactoriamente (ok)"))
        << o.out;
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM GL10001"), "97");
    // The entry's header under the first number of the company's series 10000.
    EXPECT_EQ(ledger_value("SELECT AAGLWORKHDRID || '|' || JRNENTRY || '|' || GLPOSTDT || '|' "
                           "|| AATRXTYPE FROM AAG10000"),
              "1|1|20261231|1");
    rt::Connection dyn;
    ASSERT_TRUE(dyn.open(folder_ + "/gp-dyn.db"));
    EXPECT_EQ(testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 10000", dyn),
              "1");
    // Every line has its distribution and assignment; Ana Gómez's expense line its code.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10001"), "97");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10002 WHERE AAGLWORKASSIGNID = 1 AND "
                           "AAASSIGNEDPERCENT = 10000"),
              "97");
    const std::string line = ledger_value(
        "SELECT A.AAGLWORKDISTID FROM AAG10001 A JOIN GL10001 L ON A.ACTINDX = L.ACTINDX AND "
        "A.DEBITAMT = L.DEBITAMT WHERE L.ORMSTRID = '1010000001' AND L.ACTINDX = 510506");
    EXPECT_EQ(ledger_value("SELECT ACTINDX || '|' || CAST(DEBITAMT AS INTEGER) || '|' || "
                           "CAST(ORDBTAMT AS INTEGER) || '|' || AABROWSETYPE || '|' || "
                           "AACOPYSTATUS FROM AAG10001 WHERE AAGLWORKDISTID = " +
                           line),
              "510506|1750905|1750905|1|8");
    EXPECT_EQ(ledger_value("SELECT AAGLWORKASSIGNID || '|' || AAASSIGNEDPERCENT || '|' || "
                           "CAST(DEBITAMT AS INTEGER) FROM AAG10002 WHERE AAGLWORKDISTID = " +
                           line),
              "1|10000|1750905");
    EXPECT_EQ(ledger_value("SELECT GROUP_CONCAT(AATRXDIMID || ':' || AATRXCODEID) FROM AAG10003 "
                           "WHERE AAGLWORKDISTID = " +
                           line),
              "1:1");
    // The lines on 250505, outside the class, have no code row.
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10003 C JOIN AAG10001 A ON "
                           "A.AAGLWORKDISTID = C.AAGLWORKDISTID WHERE A.ACTINDX = 250505"),
              "0");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10001 WHERE ACTINDX = 250505"),
              ledger_value("SELECT COUNT(*) FROM GL10001 WHERE ACTINDX = 250505"));
    // The multidimensional-analysis rows are written as without the switch.
    EXPECT_EQ(ledger_value("SELECT CAST(D.GROUPAMT AS INTEGER) || '|' || C.CODEID FROM GL10001 L "
                           "JOIN DTA10100 D ON D.JRNENTRY = L.JRNENTRY AND D.SEQNUMBR = "
                           "L.SQNCLINE JOIN DTA10200 C ON C.JRNENTRY = L.JRNENTRY AND "
                           "C.SEQNUMBR = L.SQNCLINE WHERE L.ORMSTRID = '1010000001' AND "
                           "L.ACTINDX = 510506"),
              "1750905|100");
    // Exported again under the same ledger batch: refused and undone, the series as it was.
    const Outcome again = export_();
    EXPECT_EQ(again.status, 1) << again.out;
    EXPECT_EQ(testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 10000", dyn),
              "1");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10000"), "1");
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM AAG10003"), "55");
}

TEST_F(LedgerExport, BadRequestsAreRefusedAndWriteNothing) {
    ASSERT_EQ(ledger().status, 0);
    {
        std::ofstream junk(folder_ + "/no-es-base.db");
        junk << "esto no es una base de datos, solo texto que ocupa más de cien bytes para que "
                "el motor lea su cabecera y la rechace por no serlo";
    }
    const std::pair<std::string, const char*> cases[] = {
        {"--libro gp --version-gp 11", "--version-gp debe ser"},
        {"--libro gp", "--libro \"Por versiones\" requiere --version-gp"},
        {"--libro sap --version-gp 18", "--libro solo admite \"Por versiones\""},
        {"--libro gp --version-gp 18 --fecha-cierre 2026-02-30", "--fecha-cierre debe ser"},
        {"--libro ax --version-gp 18",
         "--version-gp va con --libro \"Por versiones\", no con --libro \"Por diarios\""},
        // The ledgers taken as the office names them, in any case.
        {"--libro \"Por versiones\"", "--libro \"Por versiones\" requiere --version-gp"},
        {"--libro \"POR VERSIONES\" --version-gp 11", "--version-gp debe ser"},
        {"--libro \"por diarios\" --version-gp 18", "no con --libro \"Por diarios\""},
        {"--libro \"Por movimientos\" --version-gp 18", "no con --libro \"Por movimientos\""},
    };
    for (const auto& [extra, says] : cases) {
        const Outcome o = export_(extra);
        EXPECT_EQ(o.status, 2) << extra << "\n" << o.out;
        EXPECT_TRUE(has_ledger_export_test(o.out, says)) << extra << "\n" << o.out;
    }
    const std::string chart = value("SELECT COUNT(*) FROM PUC WHERE INDRELACIONES = '1'");
    const Outcome bad = nomina(
        "--user ana demo-ledger --libro gp --version-gp 18 --base-libro no-es-base.db "
        "--base-sistema gp-dyn2.db");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_TRUE(
        has_ledger_export_test(bad.out,
                               "no se pudo crear la contabilidad externa no-es-base.db: no es una "
                               "base de datos"))
        << bad.out;
    // The stand-in's refusals name the ledger as the office does, whichever name it was given,
    // and nothing is made.
    const std::pair<std::string, const char*> stand_ins[] = {
        {"--libro ax --base-libro ax.db --base-sistema otra.db",
         "--libro \"Por diarios\" no lleva --version-gp ni --base-sistema"},
        {"--libro \"Por movimientos\" --base-libro psl.db --version-gp 18",
         "--libro \"Por movimientos\" no lleva --version-gp ni --base-sistema"},
        {"--libro \"por diarios\" --base-libro ax.db --analitica",
         "--libro \"Por diarios\" no lleva --analitica"},
        {"--libro gp --version-gp 18 --base-libro gp-cia2.db",
         "--libro \"Por versiones\" requiere --version-gp y --base-sistema"},
        {"--libro sap --base-libro sap.db", "--libro solo admite \"Por versiones\""},
    };
    for (const auto& [extra, says] : stand_ins) {
        const Outcome o = nomina("--user ana demo-ledger " + extra);
        EXPECT_EQ(o.status, 2) << extra << "\n" << o.out;
        EXPECT_TRUE(has_ledger_export_test(o.out, says)) << extra << "\n" << o.out;
        EXPECT_FALSE(has_ledger_export_test(o.out, "--libro ax") ||
                     has_ledger_export_test(o.out, "--libro gp") ||
                     has_ledger_export_test(o.out, "--libro psl"))
            << extra << "\n"
            << o.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PUC WHERE INDRELACIONES = '1'"), chart);
}

// The stand-in ledger's files appear whole or not at all: a run that fails leaves neither file
// nor any temporary (the company's file is not made when the system's cannot be); what a
// killed run left beside them (its temporary and the engine's journal files, by a process that
// is gone) the next run removes, and it makes the ledger whole.
TEST_F(LedgerExport, AStandInLedgerIsMadeWholeOrNotAtAll) {
    const auto partial = [&] {
        long n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            n += e.path().filename().string().find(".parcial") != std::string::npos;
        return n;
    };
    const Outcome failed = nomina(
        "--user ana demo-ledger --libro gp --version-gp 18 --base-libro gp-cia.db "
        "--base-sistema no-hay/gp-dyn.db");
    EXPECT_EQ(failed.status, 2) << failed.out;
    EXPECT_TRUE(has_ledger_export_test(failed.out, "no se pudo crear la contabilidad externa"))
        << failed.out;
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/gp-cia.db"));
    EXPECT_EQ(partial(), 0);

    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::string name;
    for (const char* c = host; *c; ++c)
        name += ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))
                    ? *c
                    : '_';
    const std::string killed =
        folder_ + "/.gp-cia.db." + name + "-" + std::to_string(child) + ".abcdefgh.parcial";
    for (const char* end : {"", "-wal", "-shm"}) std::ofstream(killed + end) << "a medias";
    ASSERT_EQ(partial(), 3);

    const Outcome made = ledger();
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(
        has_ledger_export_test(made.out, "Contabilidad externa por versiones, versión 18 creada"))
        << made.out;
    EXPECT_EQ(partial(), 0);
    EXPECT_NE(ledger_value("SELECT COUNT(*) FROM GL00100"), "0");
    EXPECT_EQ(ledger_value("PRAGMA integrity_check"), "ok");
}

// The first export held by the test right after it took the company's lock, until the
// second has been seen: the second is refused by that lock and writes nothing; the first then
// completes.
TEST_F(LedgerExport, TwoExportsAtOnceOneRefusedByTheCompanysLock) {
    ASSERT_EQ(ledger().status, 0);
    testkit::Hold hold(dir_.path(), "BLOQUEO Demla:WinPlanoMCN");
    Outcome first;
    std::thread a([&] {
        first = testkit::run_command(
            "cd " + testkit::shell_word(folder_) + " && " + hold.env() + NOMINA_BIN + " --trace " +
            dir_.file("trace.txt") + " --db " + testkit::shell_word(db_) +
            " --user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
            "--politica NATIV --lote-contable NOM202612 --lote-cxp CXP202612 --libro gp "
            "--version-gp 18");
    });
    const bool held = hold.wait_held();
    const Outcome second = held ? export_() : Outcome{};
    hold.release();
    a.join();
    ASSERT_TRUE(held) << first.out;
    EXPECT_EQ(second.status, 4) << second.out;
    EXPECT_TRUE(has_ledger_export_test(second.out, "la exportación contable, la tiene "))
        << second.out;
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_ledger_export_test(first.out, "Proceso Terminado Satisfactoriamente"))
        << first.out;
    auto exported_once = [&] {
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "1");
        EXPECT_EQ(value("SELECT COUNT(*) FROM PUC WHERE CNSPUC_GP = CUENTA"), "61");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM SY00500 WHERE BCHSOURC = 'GL_Normal'"), "1");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM GL10000"), "1");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM GL10001"), value("SELECT COUNT(*) FROM MCH"));
    };
    exported_once();
    // The later of the two, for certain: refused by the ledger, the reason on the screen in
    // the office's words, nothing written twice.
    const Outcome later = export_();
    EXPECT_EQ(later.status, 1) << later.out;
    EXPECT_TRUE(has_ledger_export_test(later.out,
                                       "El lote contable NOM202612 ya está en el libro externo de "
                                       "la compañía: no se envió otra vez; bórrelo en ese libro o "
                                       "exporte con otro lote\n"))
        << later.out;
    // Its trace lines stay in the trace file.
    EXPECT_FALSE(has_ledger_export_test(later.out, "Traza")) << later.out;
    EXPECT_FALSE(has_ledger_export_test(later.out, "CrearLote")) << later.out;
    const std::string traced = testkit::read_file(dir_.file("trace.txt"));
    EXPECT_TRUE(has_ledger_export_test(traced, "Lote NOM202612 Ya esxiste")) << traced;
    EXPECT_TRUE(has_ledger_export_test(traced, "En Metodo CrearLote() = False")) << traced;
    EXPECT_TRUE(has_ledger_export_test(later.out, "Fallas contadas en la exportación: 2"))
        << later.out;
    exported_once();
}

// A connection text with a password: never shown on the standard output, in the JSON
// document or in the trace; an ODBC text is refused with its password masked.
TEST_F(LedgerExport, APasswordIsShownNowhere) {
    {
        std::ofstream ini(folder_ + "/WEP.INI");
        ini << "[GREATPLAINS]\nCIA=host=/tmp/sin-servidor-gp dbname=gp user=u password=secreta\n"
               "DYNAMICS=Driver=FreeTDS;Server=gp;UID=sa;PWD=otra\n";
    }
    const Outcome o = export_("--libro gp --version-gp 18 --json");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Errores al Abrir Conexion a BD de GreatPlains"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "\"conexion_sistema\"")) << o.out;
    EXPECT_FALSE(has_ledger_export_test(o.out, "secreta")) << o.out;
    EXPECT_FALSE(has_ledger_export_test(o.out, "otra")) << o.out;
    std::ifstream trace(dir_.file("trace.txt"));
    const std::string text((std::istreambuf_iterator<char>(trace)), {});
    EXPECT_FALSE(has_ledger_export_test(text, "secreta"));
    EXPECT_FALSE(has_ledger_export_test(text, "PWD=otra"));
}

}  // namespace

// The AX ledger: its stand-in made and named in WEP.INI [AX], December's NOM voucher sent
// to its journal staging tables by native mode 5, the sequences moved on.
TEST_F(LedgerExport, DemoDecemberIntoTheAxLedger) {
    const Outcome made = nomina("--user ana demo-ledger --libro ax --base-libro ax.db");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has_ledger_export_test(made.out, "Contabilidad externa por diarios creada: ax.db"))
        << made.out;
    EXPECT_TRUE(has_ledger_export_test(made.out, "WEP.INI [AX] COMPANIA escrito")) << made.out;
    auto ax_value = [&](const std::string& sql) {
        rt::Connection c;
        if (!c.open(folder_ + "/ax.db")) return std::string("?");
        return testkit::query_value(sql, c);
    };
    EXPECT_EQ(ax_value("SELECT COUNT(*) FROM NUMBERSEQUENCETABLE WHERE DATAAREAID = 'kv' AND "
                       "NEXTREC = 1 AND HIGHEST = 999999 AND FORMAT = '######'"),
              "3");
    const Outcome o = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NATIV --libro ax");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out, "Contabilidad externa por diarios (SRCEXPAX)"))
        << o.out;
    EXPECT_TRUE(
        has_ledger_export_test(o.out, "Resultado: Proceso Terminado Satisfactoriamente (Ok)"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out,
                                       "Filas de QELTA.KOVRAXLEDGERJOURNALTABLE: 0 antes, "
                                       "1 después (1 de la corrida)"))
        << o.out;
    EXPECT_TRUE(has_ledger_export_test(o.out,
                                       "Números tomados de las secuencias: Cont_4 000001 "
                                       "NOMINA 000001"))
        << o.out;
    EXPECT_EQ(ax_value("SELECT JOURNALNUM || '|' || NAME || '|' || JOURNALNAME || '|' || "
                       "VOUCHERSERIES || '|' || POSTEDDATE || '|' || CURRENCYCODE || '|' || "
                       "EXCHRATE || '|' || DATAAREAID || '|' || RECID FROM "
                       "KOVRAXLEDGERJOURNALTABLE"),
              "000001|NOM|NOM|NOMINA|20261231|COP|100.0|kv|1");
    // One line per native line, each of voucher 000001 of "NOMINA".
    EXPECT_EQ(ax_value("SELECT COUNT(*) FROM KOVRAXLEDGERJOURNALTRANS"),
              value("SELECT COUNT(*) FROM MCH"));
    EXPECT_EQ(ax_value("SELECT COUNT(*) FROM KOVRAXLEDGERJOURNALTRANS WHERE VOUCHER = '000001' "
                       "AND JOURNALNUM = '000001' AND LINENUM = 2"),
              value("SELECT COUNT(*) FROM MCH"));
    EXPECT_EQ(ax_value("SELECT CAST(SUM(AMOUNTCURDEBIT) AS INTEGER) || '|' || "
                       "CAST(SUM(AMOUNTCURCREDIT) AS INTEGER) FROM KOVRAXLEDGERJOURNALTRANS"),
              "100219033|100219033");
    // Ana Gómez's line on 510506.
    EXPECT_EQ(ax_value("SELECT ACCOUNTNUM || '|' || CAST(AMOUNTCURDEBIT AS INTEGER) || '|' || "
                       "CAST(AMOUNTCURCREDIT AS INTEGER) || '|' || DIMENSION4_ || '|' || "
                       "LINENUM || '|' || ACCOUNTTYPE FROM KOVRAXLEDGERJOURNALTRANS WHERE "
                       "DIMENSION3_ = '1010000001' AND ACCOUNTNUM = '510506'"),
              "510506|1750905|0|100|2.0|0");
    EXPECT_EQ(ax_value("SELECT NUMBERSEQUENCE || '=' || NEXTREC FROM NUMBERSEQUENCETABLE ORDER "
                       "BY NUMBERSEQUENCE"),
              "Cont_4=2");
    EXPECT_EQ(ax_value("SELECT NEXTREC FROM NUMBERSEQUENCETABLE WHERE NUMBERSEQUENCE = 'NOMINA'"),
              "2");
    // The stand-in made again leaves its sequences as they are.
    const Outcome again = nomina("--user ana demo-ledger --libro ax --base-libro ax.db");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_ledger_export_test(again.out, "ya tiene secuencias: queda como estaba"))
        << again.out;
    // A ledger that cannot be opened fails the command.
    ASSERT_EQ(::unlink((folder_ + "/ax.db").c_str()), 0);
    const Outcome missing = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NATIV --libro ax");
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_TRUE(has_ledger_export_test(
        missing.out, "Errores al Abrir Conexion a BD de AXAPTA. Se Cancela Exportacion (Error)"))
        << missing.out;
}
