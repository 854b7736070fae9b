// nomina demo-ledger --libro psl and nomina export --libro psl on the demo database after
// December's payroll and posting: the movement table made and named in WEP.INI, the voucher
// NOM written into it as a header row and one row per line, written again by a second
// export, bad requests refused, and a run that cannot connect reported as failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool psl_says(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PslLedger : public ::testing::Test {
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
    Outcome ledger() { return nomina("--user ana demo-ledger --libro psl --base-libro psl.db"); }
    Outcome export_(const std::string& extra = "--libro psl") {
        return nomina(
            "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
            "--politica NATIV " +
            extra);
    }
    std::string psl_value(const std::string& sql) {
        rt::Connection c;
        if (!c.open(folder_ + "/psl.db")) return "?";
        return testkit::query_value(sql, c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_, folder_;
};

TEST_F(PslLedger, DemoDecemberIntoTheMovementTable) {
    const Outcome made = ledger();
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(psl_says(made.out, "Contabilidad externa por movimientos creada: psl.db"))
        << made.out;
    EXPECT_TRUE(psl_says(made.out, "WEP.INI [PSL] COMPANIA escrito")) << made.out;
    {
        std::ifstream ini(folder_ + "/WEP.INI");
        const std::string text((std::istreambuf_iterator<char>(ini)), {});
        EXPECT_TRUE(psl_says(text, "[PSL]")) << text;
        EXPECT_TRUE(psl_says(text, "psl.db")) << text;
    }
    const Outcome o = export_();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(psl_says(o.out, "Comprobante NOM 000001: 97 líneas")) << o.out;
    EXPECT_TRUE(psl_says(o.out, "Contabilidad externa por movimientos\n  Conexión: psl.db"))
        << o.out;
    EXPECT_TRUE(psl_says(o.out, "Filas de CO_MOVIMENTRA: 0 antes, 98 después (98 de la corrida)"))
        << o.out;
    EXPECT_TRUE(psl_says(o.out, "Resultado: Proceso Terminado Satisfactoriamente (Ok)")) << o.out;
    // The header: the voucher's number, source, period and date.
    EXPECT_EQ(psl_value("SELECT CAST(MENCOMPROBANTE AS INTEGER) || '|' || MENFUENTE || '|' || "
                        "MENPERIODO || '|' || MENANO || '|' || MENFECHCONT || '|' || MENFECHTRAN "
                        "|| '|' || MENCOMPANIA FROM CO_MOVIMENTRA WHERE MENSECULINE = 0"),
              "1|NOM|12|2026|31/12/2026|31/12/2026|01");
    // One row per native line, numbered from 1, the sides adding up to the voucher's.
    EXPECT_EQ(psl_value("SELECT COUNT(*) || '|' || MIN(MENSECULINE) || '|' || MAX(MENSECULINE) "
                        "|| '|' || CAST(SUM(CASE WHEN MENOPERACION = '1' THEN MENVALOMONELOCA "
                        "ELSE 0 END) AS INTEGER) || '|' || CAST(SUM(CASE WHEN MENOPERACION = "
                        "'2' THEN MENVALOMONELOCA ELSE 0 END) AS INTEGER) FROM CO_MOVIMENTRA "
                        "WHERE MENSECULINE > 0"),
              "97|1|97|100219033|100219033");
    // Ana Gómez's line on 510506: her two fortnights, a debit, her cost centre.
    EXPECT_EQ(psl_value("SELECT CAST(MENVALOMONELOCA * 100 AS INTEGER) || '|' || MENOPERACION "
                        "|| '|' || MENCODIELEM1 || '|' || MENCODIMONEEXTR || '|' || MENPREFIJO "
                        "FROM CO_MOVIMENTRA WHERE MENCUENTA = '510506' AND MENCODIELEM3 = "
                        "'1010000001'"),
              "175090500|1|100|COP|0");

    // Exported again: the host's unattended run replaces its native batch, and PSL, which
    // keeps no batch, receives the rows again.
    const Outcome again = export_();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(
        psl_says(again.out, "Filas de CO_MOVIMENTRA: 98 antes, 196 después (98 de la corrida)"))
        << again.out;
}

TEST_F(PslLedger, BadRequestsAreRefusedAndAFailedRunExitsNonZero) {
    const std::pair<std::string, const char*> cases[] = {
        {"--libro psl --version-gp 18",
         "--version-gp va con --libro \"Por versiones\", no con --libro \"Por movimientos\""},
        {"--libro sap", "--libro solo admite \"Por versiones\""},
    };
    for (const auto& [extra, says] : cases) {
        const Outcome o = export_(extra);
        EXPECT_EQ(o.status, 2) << extra << "\n" << o.out;
        EXPECT_TRUE(psl_says(o.out, says)) << extra << "\n" << o.out;
    }
    const Outcome bad =
        nomina("--user ana demo-ledger --libro psl --base-libro psl.db --base-sistema otra.db");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_TRUE(
        psl_says(bad.out, "--libro \"Por movimientos\" no lleva --version-gp ni --base-sistema"))
        << bad.out;

    // No ledger named anywhere: the native batch is written, the exporter cannot connect.
    const Outcome o = export_();
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(psl_says(o.out,
                         "Resultado: Errores al Obtener String de Conexion a BD de PSL. Se "
                         "Cancela Exportacion (Error)"))
        << o.out;
    // A ledger without its table: the opening fails.
    {
        std::ofstream ini(folder_ + "/WEP.INI");
        ini << "[PSL]\nCOMPANIA=vacia.db\n";
    }
    {
        rt::Connection made;
        ASSERT_TRUE(made.open(folder_ + "/vacia.db"));
    }
    const Outcome unopened = export_();
    EXPECT_EQ(unopened.status, 1) << unopened.out;
    EXPECT_TRUE(psl_says(unopened.out,
                         "Errores al Abrir Conexion a BD de PSL. Se Cancela Exportacion (Error)"))
        << unopened.out;
}

}  // namespace
