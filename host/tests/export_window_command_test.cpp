// nomina export through the export window's unattended run, on the demo database after
// December's payroll and posting: the demo's native batch refused a second time, removed
// from the employer's ledger through its procedures and exported again; one fortnight by
// payroll period; bad requests refused before anything is written; and an export and a
// removal of the same batch at once, beside a financial document's voucher.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "data/tables/mcn.h"
#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_export_window_command_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// An export of keys already exported, refused.
constexpr const char* kNative =
    "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV --lote-contable "
    "NOM202612";

class ExportThroughTheWindow : public ::testing::Test {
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
        folder_ = dir_.file("demo-run");
        ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        if (!c.open(db_)) return "sin base: " + rt::driver_message();
        return testkit::query_value(sql, c);
    }
    std::string joined(const std::string& sql) {
        rt::Connection c;
        if (!c.open(db_)) return "sin base: " + rt::driver_message();
        return testkit::query_joined(sql, "{}", "|", c);
    }
    std::string csv(const std::string& extra) {
        return "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
               "--politica CSV --carpeta " +
               testkit::shell_word(folder_) + " " + extra;
    }
    // The ledger's lines and the batch's own, as accounts, sides and values.
    std::string ledger() {
        return joined(
            "SELECT L.CUENTA || ' ' || A.TIPO || ' ' || CAST(A.VALOR AS INTEGER) FROM "
            "LIBRO_ASIENTO A, LIBRO_CUENTA L WHERE L.INDICE = CAST(A.INDICE_CUENTA AS INTEGER) "
            "ORDER BY 1");
    }
    testkit::TempDir dir_;
    std::string db_, schema_, folder_;
};

TEST_F(ExportThroughTheWindow, TheDemosBatchRefusedRemovedAndExportedAgain) {
    const Outcome first = nomina(kNative);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_export_window_command_test(first.out, "Exportación hecha el ")) << first.out;
    EXPECT_TRUE(
        has_export_window_command_test(first.out, "Lote MCN202612 (demla:ExpMCNMCNMCN202612)"))
        << first.out;
    const std::string lines = value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'");
    EXPECT_EQ(lines, "97");
    const std::string before = ledger();
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);

    const Outcome again = nomina(kNative);
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(has_export_window_command_test(again.out, kDemoDecemberAlreadyExported))
        << again.out;
    EXPECT_TRUE(has_export_window_command_test(again.out, "Exportación anterior: 97 filas"))
        << again.out;

    // Without --confirmar the first question is declined: the batch stays.
    const Outcome kept = nomina(std::string(kNative) + " --extraer");
    EXPECT_NE(kept.status, 0);
    EXPECT_TRUE(
        has_export_window_command_test(kept.out, "La contabilización ya existe y no se borró"))
        << kept.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), lines);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);

    const Outcome removed = nomina(std::string(kNative) + " --extraer --confirmar");
    ASSERT_EQ(removed.status, 0) << removed.out;
    // The ledger's two removal procedures counted; their calls and the removal's trace heading
    // stay in the trace.
    EXPECT_TRUE(has_export_window_command_test(
        removed.out, "Procedimientos de borrado llamados: 2, fallidos: 0\n"))
        << removed.out;
    EXPECT_FALSE(has_export_window_command_test(removed.out, "CALL ")) << removed.out;
    EXPECT_TRUE(has_export_window_command_test(
        removed.out, "Borrado: 97 líneas de comprobante, 1 comprobantes, 0 cuentas"))
        << removed.out;
    EXPECT_FALSE(has_export_window_command_test(removed.out, "Para El Borrado")) << removed.out;
    EXPECT_TRUE(has_export_window_command_test(testkit::read_file(dir_.file("trace.txt")),
                                               "Para El Borrado de la Exportacion Contable "));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP WHERE DETALLE = 'demla:ExpMCNMCNMCN202612'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LOTE = 'NOM202612'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_COMPROBANTE WHERE LOTE = 'NOM202612'"), "0");

    // Exported again: the same ledger rows (new batch numbers, same accounts, sides, values).
    const Outcome rerun = nomina(kNative);
    ASSERT_EQ(rerun.status, 0) << rerun.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), lines);
    EXPECT_EQ(ledger(), before);
}

TEST_F(ExportThroughTheWindow, OneFortnightByPayrollPeriodAndTheMonthsFilesAsBefore) {
    const Outcome month = nomina(csv("--archivo mes.csv"));
    ASSERT_EQ(month.status, 0) << month.out;
    const Outcome fortnight = nomina(csv(
        "--archivo quincena.csv --nomina --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
        "--periodo 1"));
    ASSERT_EQ(fortnight.status, 0) << fortnight.out;
    std::vector<std::string> first_half;
    for (const std::string& l : lines_of(folder_ + "/mes.csv")) {
        if (has_export_window_command_test(l, ",20261215,")) first_half.push_back(l);
    }
    const std::vector<std::string> lines = lines_of(folder_ + "/quincena.csv");
    EXPECT_EQ(lines, first_half);
    ASSERT_FALSE(lines.empty());
    long anas = 0;
    for (const std::string& l : lines) {
        EXPECT_FALSE(has_export_window_command_test(l, ",20261231,")) << l;
        if (has_export_window_command_test(l, ",1010000001,")) ++anas;
    }
    // Her six groups on her own third party (the other two go to the funds').
    EXPECT_EQ(anas, 6);
    // Without --periodo every period of the accounting month: the whole month.
    const Outcome all = nomina(csv("--archivo todos.csv --nomina"));
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_EQ(lines_of(folder_ + "/todos.csv"), lines_of(folder_ + "/mes.csv"));
}

TEST_F(ExportThroughTheWindow, BadRequestsAreRefusedAndWriteNothing) {
    ASSERT_EQ(nomina(kNative).status, 0);
    const std::string batch = value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'");
    struct Case {
        std::string args, says;
    };
    const std::vector<Case> cases = {
        {csv("--archivo x.csv --rango Otro"),
         "--rango debe ser Área, Departamento, \"Centro de costo\""},
        {csv("--archivo x.csv --rango Area"), "--rango Area necesita --desde"},
        // The range's classification taken as the office writes it, too.
        {csv("--archivo x.csv --rango Área"), "--rango Área necesita --desde"},
        {csv("--archivo x.csv --rango \"centro de costo\""),
         "--rango centro de costo necesita --desde"},
        {csv("--archivo x.csv --dia 32"), "--dia debe ser un día de 1 a 31"},
        {csv("--archivo x.csv --nomina --periodo 3"), "no está en el calendario de nómina"},
        {"--user ana export --ano-contable 2026 --mes-contable 12 --politica CSV,ZZZ --archivo "
         "x.csv --carpeta " +
             testkit::shell_word(folder_),
         "Política no definida ZZZ"},
        {"--user pedro export --ano-contable 2026 --mes-contable 12 --politica CSV --carpeta " +
             testkit::shell_word(folder_),
         "no tiene derecho a Demla:WinPlanoMCN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_export_window_command_test(o.out, c.says)) << o.out;
    }
    struct stat st {};
    EXPECT_NE(::stat((folder_ + "/x.csv").c_str(), &st), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), batch);
}

// The export to the company's own ledger (native mode 1) that the company's chart or an
// account's structure refuses: the screen names the account and the line in the office's
// words, once, with no trace line; the trace file keeps the trace's lines and its heading
// names the user and the company. Nothing is written; the failure is counted.
TEST_F(ExportThroughTheWindow, ARefusedLineIsNamedInWordsAndItsTraceStaysInTheFile) {
    ASSERT_EQ(nomina("param Tosk:NativaMCH --valor 1").status, 0);
    // The company's chart holds every account the month posted.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(
            "INSERT INTO CUE (COMPANIA, CUENTA) SELECT DISTINCT 'PRINCIPAL', COD_CONTABLE FROM "
            "MCN WHERE ANO = '2026' AND MES = '12' AND COD_CONTABLE NOT IN (SELECT CUENTA FROM "
            "CUE WHERE COMPANIA = 'PRINCIPAL')",
            c);
    }
    struct Case {
        const char* name;
        std::string before, after;  // what the case changes, and sets back
        std::string shown;          // the screen's line
        std::string traced;         // the trace's own line
    } cases[] = {
        {"cuenta fuera del plan", "DELETE FROM CUE WHERE CUENTA = '520595'",
         "INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('PRINCIPAL', '520595')",
         "La cuenta 520595 no está en el plan de cuentas de la compañía PRINCIPAL: agréguela a "
         "ese plan, o corrija la cuenta de los conceptos que se contabilizan en ella y vuelva a "
         "contabilizar el mes\n",
         " CUENTA 520595 NO EXISTENTE EN PLAN DE CUENTA - REVISE"},
        {"centro de costo que falta",
         "INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('PRINCIPAL', '237045', 'Ccosto')",
         "DELETE FROM CUI WHERE CUENTA = '237045' AND INDICE = 'Ccosto'",
         "La cuenta 237045 pide el centro de costo y su línea del tercero 1010000007 no lo "
         "tiene: asígnelo y vuelva a contabilizar el mes, o quite el centro de costo de la "
         "estructura de la cuenta\n",
         "ERROR INDICES_FALT PARA LA CUENTA 237045 NO CARGO EL INDICE CCOSTO - REVISE"},
        {"sucursal que falta",
         "INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('PRINCIPAL', '510506', 'Sucursal')",
         "DELETE FROM CUI WHERE CUENTA = '510506' AND INDICE = 'Sucursal'",
         "La cuenta 510506 pide la sucursal y una de sus líneas no la tiene: "
         "asígnela y vuelva a contabilizar el mes, o quite la sucursal de la estructura de la "
         "cuenta\n",
         "ERROR INDICES_FALT PARA LA CUENTA 510506 NO CARGO EL INDICE SUCURSAL - REVISE"},
    };
    const std::string trace = dir_.file("trace.txt");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            rt::Connection c;
            ASSERT_TRUE(c.open(db_)) << rt::driver_message();
            testkit::query(k.before, c);
        }
        const std::size_t from = testkit::read_file(trace).size();
        const Outcome o = nomina(kNative);
        EXPECT_EQ(o.status, 1) << o.out;
        const auto at = o.out.find(k.shown);
        EXPECT_NE(at, std::string::npos) << o.out;
        EXPECT_EQ(o.out.find(k.shown, at + 1), std::string::npos) << o.out;
        EXPECT_TRUE(has_export_window_command_test(o.out, "Exportación no generada\n")) << o.out;
        EXPECT_TRUE(has_export_window_command_test(o.out, "Proceso Terminado con Errores\n"))
            << o.out;
        EXPECT_TRUE(has_export_window_command_test(o.out, "Fallas contadas en la exportación: 1"))
            << o.out;
        // No trace line, statement or legacy text on the screen.
        for (const char* never : {"Traza", "SELECT ", "REVISE", "Exportacion No Generada"})
            EXPECT_FALSE(has_export_window_command_test(o.out, never)) << never << "\n" << o.out;
        const std::string traced = testkit::read_file(trace).substr(from);
        EXPECT_TRUE(has_export_window_command_test(traced, k.traced)) << traced;
        EXPECT_TRUE(
            has_export_window_command_test(traced, " Exportacion No Generada  SELECT * FROM MCN "))
            << traced;
        EXPECT_TRUE(has_export_window_command_test(
            traced, "        El Usuario ana De la Empresa PRINCIPAL"))
            << traced;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), "0");
        {
            rt::Connection c;
            ASSERT_TRUE(c.open(db_)) << rt::driver_message();
            testkit::query(k.after, c);
        }
    }
    // A script reads the same words in the JSON document.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(cases[0].before, c);
    }
    const Outcome json = nomina(std::string(kNative) + " --json 2>/dev/null");
    EXPECT_EQ(json.status, 1) << json.out;
    const auto doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    EXPECT_EQ(doc["problemas"],
              nlohmann::json::array({cases[0].shown.substr(0, cases[0].shown.size() - 1)}))
        << json.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(cases[0].after, c);
    }
    // Set back, the same export goes to the ledger.
    const Outcome o = nomina(kNative);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), "0");
}

// An export and a removal of the same batch at once, beside the posting of an invoice whose
// voucher shares MCP and MCH: one after the other or the second refused naming the holder;
// the invoice's voucher as it was.
TEST_F(ExportThroughTheWindow, AnExportAndARemovalOfTheSameBatchAtOnce) {
    const std::string invoice =
        "accounting post invoice --factura FCT-FV-2002 --modo N --ano 2026 --mes 12";
    ASSERT_EQ(nomina(invoice).status, 0);
    const std::string invoice_voucher =
        "SELECT H.CUENTA || ' ' || H.TIPO || ' ' || CAST(H.VALOR AS INTEGER) FROM MCH H, MCP P "
        "WHERE H.MCPCNS = P.MCPCNS AND P.COMPROBANTE = 'CP' ORDER BY H.CUENTA";
    const std::string voucher_before = joined(invoice_voucher);
    ASSERT_EQ(voucher_before, "170520 DB 1200000|220505 CR 1200000");
    ASSERT_EQ(nomina(kNative).status, 0);
    for (int round = 0; round < 2; ++round) {
        std::vector<Outcome> outcomes(2);
        std::thread a([&] { outcomes[0] = nomina(kNative); });
        std::thread b(
            [&] { outcomes[1] = nomina(std::string(kNative) + " --extraer --confirmar"); });
        a.join();
        b.join();
        for (const Outcome& o : outcomes) {
            if (o.status == 0) continue;
            // The holder may be ending as the second one looks at it: its name is then blank.
            EXPECT_TRUE(has_export_window_command_test(
                            o.out, "EXPORTACION NO REALIZADA: la exportación contable") ||
                        has_export_window_command_test(o.out, kDemoDecemberAlreadyExported))
                << o.out;
        }
        // The batch whole or not at all, here and in the ledger.
        const std::string lines = value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'");
        EXPECT_TRUE(lines == "97" || lines == "0") << lines;
        EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);
        EXPECT_EQ(joined(invoice_voucher), voucher_before);
        if (lines == "0") {
            ASSERT_EQ(nomina(kNative).status, 0);
        }
    }
}

// Two native exports of different months: each its own batch, neither removing the other's.
TEST_F(ExportThroughTheWindow, TwoNativeExportsOfDifferentMonths) {
    // November gets December's movement, as if it had been posted.
    {
        ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
        rt::OpenedHere mcn(MCN);
        std::vector<rt::RecordSnapshot> rows;
        ASSERT_TRUE(MCN.send_sql("SELECT * FROM MCN WHERE ANO = '2026' AND MES = '12'"));
        while (MCN.next()) rows.push_back(MCN.snapshot());
        rt::clear_error();
        ASSERT_FALSE(rows.empty());
        rt::Transaction t;
        for (const rt::RecordSnapshot& r : rows) {
            MCN.restore(r);
            MCN.CNSMCN = 0;
            MCN.MES = "11";
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
        ASSERT_TRUE(t.commit());
        rt::process_connection().close();
    }
    ASSERT_EQ(value("SELECT COUNT(*) FROM CPC WHERE ANO = '2026' AND MES = '11'"), "1");
    const std::string december = kNative;
    const std::string november =
        "--user ana export --ano-contable 2026 --mes-contable 11 --politica NATIV "
        "--lote-contable NOM202611";
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = nomina(december); });
    std::thread b([&] { outcomes[1] = nomina(november); });
    a.join();
    b.join();
    // One company's exports take turns: a second one at once is refused naming the holder,
    // and runs afterwards.
    const std::string* again[] = {&december, &november};
    for (int i = 0; i < 2; ++i) {
        if (outcomes[i].status == 0) continue;
        EXPECT_EQ(outcomes[i].status, 4) << outcomes[i].out;
        EXPECT_TRUE(has_export_window_command_test(
            outcomes[i].out, "EXPORTACION NO REALIZADA: la exportación contable"))
            << outcomes[i].out;
        const Outcome rerun = nomina(*again[i]);
        ASSERT_EQ(rerun.status, 0) << rerun.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE CNSTABLA = 'MCN202612'"), "97");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE CNSTABLA = 'MCN202611'"), "97");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LOTE = 'NOM202612'"), "97");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LOTE = 'NOM202611'"), "97");
    // Removing November's leaves December's whole.
    ASSERT_EQ(nomina(november + " --extraer --confirmar").status, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE CNSTABLA = 'MCN202611'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE CNSTABLA = 'MCN202612'"), "97");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LOTE = 'NOM202612'"), "97");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LOTE = 'NOM202611'"), "0");
}

// The consultations the export window opens, printed by `nomina export --consultar` with the
// export's options: the payables of the batch an export of these choices writes, with their
// instalments, days and names; the native vouchers of the demo's batch; the payroll
// movement of a voucher; and the refusals.
class ExportConsultations : public ExportThroughTheWindow {
  protected:
    void add_payables() {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        // The batch of December without a voucher: identity PRINCIPAL202612, blank voucher
        // key; one payable of another batch beside it.
        const char* statements[] = {
            "DELETE FROM FCT",
            "DELETE FROM FCTI",
            "INSERT INTO FUN (FUNCIONARIO, NOMBRES, APELLIDOS) VALUES ('V01', 'Ana', 'Gómez')",
            "INSERT INTO FCT (CNSFCT, COMPANIA, CLASE, IDTERCERO, N_FACTURA, F_FACTURA, "
            "F_VENCE, VR_TOTAL, VR_FACTURA, ACUM_PAG, VENDEDOR, IDAFILIADO, EMPLEADO) VALUES "
            "('C-1', 'PRINCIPAL', 'P', '900200001', 'NOM-1', '20261201', '20261210', 1000, "
            "1000, 250, 'V01', 'PRINCIPAL202612', ''), "
            "('C-2', 'PRINCIPAL', 'P', '900200002', 'NOM-2', '20261201', '20261225', 400, 400, "
            "0, 'V77', 'PRINCIPAL202612', ''), "
            "('C-3', 'PRINCIPAL', 'P', '900200003', 'OTRO', '20261201', '20261201', 9, 9, 0, "
            "'', 'PRINCIPAL202611', '')",
            "INSERT INTO FCTI (CNSFCT, N_CUOTA, IMPUTACION, F_P_C, VR_TOTAL, ACUM_PAG, DB_CR) "
            "VALUES ('C-1', 1, 'X', '20261210', 600, 250, 'CR'), ('C-1', 2, 'X', '20261225', "
            "400, 0, 'CR')",
        };
        for (const char* sql : statements) {
            testkit::query(sql, c);
            ASSERT_EQ(rt::error_code(), rt::kNoError) << sql << " " << rt::driver_message();
        }
    }
    static constexpr const char* kConsult =
        "--user ana export --ano-contable 2026 --mes-contable 12 ";
    void grant(const char* key) {
        ASSERT_EQ(nomina(std::string("--user ana rights --grant ") + key).status, 0);
    }
};

TEST_F(ExportConsultations, ThePayablesOfTheBatchWithTheirInstalmentsDaysAndNames) {
    add_payables();
    grant("Tosk:SlcContabiliza");
    grant("Tosk:SlcFCT");
    const Outcome j = nomina(std::string(kConsult) +
                             "--consultar compromisos --fecha 2026-12-20 --json 2>/dev/null");
    ASSERT_EQ(j.status, 0) << j.out;
    const auto doc = nlohmann::json::parse(j.out);
    EXPECT_EQ(doc["ventana"], "Tosk:SlcFCT");
    EXPECT_EQ(doc["titulo"], "Compromisos Financieros");
    EXPECT_EQ(doc["fecha_referencia"], "2026-12-20");
    ASSERT_EQ(doc["filas"].size(), 2u) << j.out;  // the other batch's payable is left out
    const auto& first = doc["filas"][0];
    const auto& second = doc["filas"][1];
    // Invoice, balance, days past due and before it.
    EXPECT_EQ(first["celdas"][1], "NOM-1");
    EXPECT_EQ(first["celdas"][6], "750.00");
    EXPECT_EQ(first["celdas"][7], "10");
    EXPECT_EQ(first["celdas"][8], "0");
    EXPECT_EQ(second["celdas"][7], "0");
    EXPECT_EQ(second["celdas"][8], "5");
    // The overdue one's "-" cell in red on yellow; the other without colours.
    ASSERT_EQ(first["colores"].size(), 1u);
    EXPECT_EQ(first["colores"][0]["columna"], 8);
    EXPECT_EQ(first["colores"][0]["texto"], 255);
    EXPECT_EQ(first["colores"][0]["fondo"], 65535);
    EXPECT_TRUE(second["colores"].empty());
    // Its instalments: number, balance, days before and after.
    ASSERT_EQ(first["cuotas"].size(), 2u);
    EXPECT_EQ(first["cuotas"][0][1], "1");
    EXPECT_EQ(first["cuotas"][0][6], "350.00");
    EXPECT_EQ(first["cuotas"][0][8], "10");
    EXPECT_EQ(first["cuotas"][1][9], "5");
    EXPECT_TRUE(second["cuotas"].empty());
    // The seller's name; one not on the staff is blank.
    EXPECT_EQ(first["campos"]["vendedor"], "Ana Gómez");
    EXPECT_EQ(second["campos"]["vendedor"], "");
    // The same as text for the office.
    const Outcome text =
        nomina(std::string(kConsult) + "--consultar compromisos --fecha 2026-12-20");
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_TRUE(has_export_window_command_test(text.out, "[\"-\" en rojo sobre amarillo]"))
        << text.out;
    EXPECT_TRUE(has_export_window_command_test(text.out, "Vendedor: Ana Gómez")) << text.out;
    EXPECT_TRUE(has_export_window_command_test(text.out, "Filas: 2")) << text.out;
}

TEST_F(ExportConsultations, TheNativeVouchersOfTheDemosBatchAndThePayrollMovement) {
    grant("Tosk:SlcContabiliza");
    grant("Tosk:SlcMCP");
    grant("Tosk:SlcMCN");
    ASSERT_EQ(nomina(kNative).status, 0);
    const Outcome v = nomina(std::string(kConsult) + "--consultar comprobantes --json 2>/dev/null");
    ASSERT_EQ(v.status, 0) << v.out;
    const auto vouchers = nlohmann::json::parse(v.out);
    ASSERT_EQ(vouchers["filas"].size(), 1u) << v.out;
    EXPECT_EQ(vouchers["filas"][0]["celdas"][0], "NOM");
    EXPECT_EQ(std::to_string(vouchers["filas"][0]["lineas"].size()),
              value("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"));
    // The month's movement of voucher NOM, one row per line.
    const Outcome m = nomina(std::string(kConsult) +
                             "--comprobante NOM --consultar movimiento --json 2>/dev/null");
    ASSERT_EQ(m.status, 0) << m.out;
    const auto movement = nlohmann::json::parse(m.out);
    EXPECT_EQ(std::to_string(movement["filas"].size()),
              value("SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
                    "COMPROBANTE = 'NOM'"));
    EXPECT_EQ(movement["columnas"][4], "Débitos");
}

TEST_F(ExportConsultations, ABadConsultationOrAMissingRightIsRefused) {
    struct Case {
        std::string args, says;
    };
    const std::vector<Case> cases = {
        {"--consultar otra", "--consultar debe ser movimiento, comprobantes o compromisos"},
        {"--consultar compromisos", "no tiene derecho a Tosk:SlcContabiliza"},
        {"--consultar compromisos --fecha 2026-02-30", "--fecha va con --consultar"},
        {"--consultar movimiento --extraer", "--consultar solo muestra una consulta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(std::string(kConsult) + c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_export_window_command_test(o.out, c.says)) << o.out;
    }
    grant("Tosk:SlcContabiliza");
    const Outcome o = nomina(std::string(kConsult) + "--consultar compromisos");
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_TRUE(has_export_window_command_test(o.out, "no tiene derecho a Tosk:SlcFCT")) << o.out;
}

}  // namespace
