// nomina export on the demo database after December's payroll and posting, on the engine of
// the test database: the demo's December laid out by policy NOMPLANO, bad requests refused
// before anything is touched, the company's export lock, and the demo's December through
// the order and break of policy CSV with a line builder of the test.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/plt.h"
#include "demo/params.h"
#include "host/tests/nomina_command.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_tests_export_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// The names in a folder (hidden ones too).
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
    }
    return names;
}

// An export of keys already exported, refused.
class ExportCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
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
        DEMLA::set_line_builder({});
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome export_(const std::string& extra = {}) {
        return nomina(
            "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
            "--politica CSV --archivo contabilidad-202612.csv --carpeta " +
            testkit::shell_word(folder_) + " " + extra);
    }
    void sql(const std::string& statement) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(statement, c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_, folder_;
};

TEST_F(ExportCommand, DemoDecemberLaidOutByPolicyNomplano) {
    const Outcome csv = export_();
    ASSERT_EQ(csv.status, 0) << csv.out;
    EXPECT_TRUE(has_tests_export_test(csv.out, "Política CSV: Interfaz contable CSV")) << csv.out;
    const std::string nomplano_args =
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NOMPLANO --archivo nomplano-202612.txt --carpeta " +
        testkit::shell_word(folder_);
    const Outcome o = nomina(nomplano_args);
    ASSERT_EQ(o.status, 0) << o.out;
    const std::string file = folder_ + "/nomplano-202612.txt";
    std::vector<std::string> lines = testkit::read_lines(file);
    for (std::string& l : lines) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    // One line per group, as many as the CSV policy's file of the same voucher.
    EXPECT_EQ(lines.size(), testkit::read_lines(folder_ + "/contabilidad-202612.csv").size());
    ASSERT_FALSE(lines.empty());
    // Ana Gómez's debit on 510506 and her credit on 250505 of the first fortnight.
    auto holds = [&](const std::string& wanted) {
        for (const std::string& l : lines) {
            if (l == wanted) return true;
        }
        return false;
    };
    EXPECT_TRUE(holds("NOM 15.12.2026    5105061010000001  100   D000000875453.0000E001  *"));
    EXPECT_TRUE(holds("NOM 15.12.2026    2505051010000001        C000001191319.0000E001  *"));
    // The values of the file are the posted movement's.
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    double db = 0, cr = 0;
    for (const std::string& l : lines) {
        ASSERT_EQ(l.size(), 67u) << l;
        (l[42] == 'D' ? db : cr) += rt::to_number(l.substr(43, 17));
    }
    const std::string posted_db = testkit::query_value(
        "SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
        "COMPROBANTE = 'NOM' AND TIPO = 'DB'");
    const std::string posted_cr = testkit::query_value(
        "SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
        "COMPROBANTE = 'NOM' AND TIPO = 'CR'");
    EXPECT_EQ(rt::num_text(rt::round_to(db, 1)), posted_db);
    EXPECT_EQ(rt::num_text(rt::round_to(cr, 1)), posted_cr);
    rt::process_connection().close();
    // A second export writes the same bytes.
    const std::string first = testkit::read_file(file);
    ASSERT_EQ(nomina(nomplano_args).status, 0);
    EXPECT_EQ(testkit::read_file(file), first);
    // The same as one JSON document.
    const Outcome j = export_("--json");
    EXPECT_EQ(j.status, 0) << j.out;
    EXPECT_TRUE(has_tests_export_test(j.out, "\"politica\"")) << j.out;
    EXPECT_TRUE(has_tests_export_test(j.out, "\"generada\"")) << j.out;
    // The data export of the import stays what it was.
    const Outcome data = nomina("export EMP");
    EXPECT_EQ(data.status, 0) << data.out;
    const Outcome both = nomina("export EMP --politica CSV");
    EXPECT_EQ(both.status, 2) << both.out;
}

TEST_F(ExportCommand, DemoDecemberDescribedInWordsByPolicyNomdetal) {
    ASSERT_EQ(export_().status, 0);
    const Outcome o = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NOMDETAL --archivo nomdetal-202612.txt --carpeta " +
        testkit::shell_word(folder_));
    ASSERT_EQ(o.status, 0) << o.out;
    std::vector<std::string> lines = testkit::read_lines(folder_ + "/nomdetal-202612.txt");
    for (std::string& l : lines) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    // One line per group of the driver's order and break, as in the CSV policy's file.
    EXPECT_EQ(lines.size(), testkit::read_lines(folder_ + "/contabilidad-202612.csv").size());
    // Ana Gómez's group of the first fortnight on 510506: the voucher's description with the
    // fortnight and month in 30 characters, her surname and name in 20, the check digit of an
    // employee's document, the process name and the payroll type and class. The ledger's file
    // is written one byte a character, as its widths count.
    const std::string ana =
        "N\xF3mina 1Q DICIEMBRE 2026      G\xF3mez Ana           0NOMDICIE300101";
    long ana_lines = 0, second = 0;
    for (const std::string& l : lines) {
        if (l == ana) ++ana_lines;
        if (l.rfind("N\xF3mina 2Q DICIEMBRE 2026", 0) == 0) ++second;
        EXPECT_TRUE(l.empty() || l.back() != ' ') << "[" << l << "]";
    }
    // Her groups of the fortnight all describe her the same way.
    EXPECT_GE(ana_lines, 1) << testkit::read_file(folder_ + "/nomdetal-202612.txt");
    EXPECT_GT(second, 0);
}

TEST_F(ExportCommand, DemoDecemberByConceptThroughPolicyNomctas) {
    ASSERT_EQ(export_().status, 0);
    const Outcome o = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica NOMCTAS --archivo nomctas-202612.txt --carpeta " +
        testkit::shell_word(folder_));
    ASSERT_EQ(o.status, 0) << o.out;
    std::vector<std::string> lines = testkit::read_lines(folder_ + "/nomctas-202612.txt");
    for (std::string& l : lines) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    EXPECT_EQ(lines.size(), testkit::read_lines(folder_ + "/contabilidad-202612.csv").size());
    // Ana Gómez's debit group of the first fortnight on 510506 begins with her basic salary:
    // the account's first four characters, the concept's description in 20 (one byte a
    // character in the file), December in letters, no sign for a debit, her cost centre.
    const std::string ana = "5105Salario b\xE1sico      DICIEMBRE  100";
    EXPECT_EQ(ana.size(), 38u);
    // Her credit group on 250505 has no cost centre: the sign of a credit, then "0".
    const std::string credit = "2505Salario b\xE1sico      DICIEMBRE -0";
    long debits = 0, credits = 0;
    for (const std::string& l : lines) {
        if (l == ana) ++debits;
        if (l == credit) ++credits;
        EXPECT_TRUE(l.empty() || l.back() != ' ') << "[" << l << "]";
    }
    EXPECT_GE(debits, 1) << testkit::read_file(folder_ + "/nomctas-202612.txt");
    EXPECT_GE(credits, 1) << testkit::read_file(folder_ + "/nomctas-202612.txt");
}

TEST_F(ExportCommand, BadRequestsAreRefusedAndTouchNothing) {
    sql("INSERT INTO PLT (POLITICA, PRIMARIO, TIPO, ROMPIMIENTO) VALUES ('SINORD', 'MCN', "
        "'Exportacion', 'MCN:TIPO')");
    sql("INSERT INTO PLT (POLITICA, PRIMARIO, TIPO, ORDEN) VALUES ('SINROM', 'MCN', "
        "'Exportacion', 'MCN:TIPO')");
    const std::string base =
        "--user ana export --ano-contable 2026 --carpeta " + testkit::shell_word(folder_) + " ";
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {base + "--mes-contable 13 --politica CSV", "--mes-contable"},
        {"--user ana export --ano-contable 2024 --mes-contable 12 --politica CSV --carpeta " +
             testkit::shell_word(folder_),
         "no está en el calendario contable"},
        {base + "--mes-contable 12 --politica XX", "Política no definida XX"},
        {base + "--mes-contable 12 --politica SINORD", "Orden no Definido en Politica SINORD"},
        {base + "--mes-contable 12 --politica SINROM",
         "Rompimiento no Definido en Politica SINROM"},
        {base + "--mes-contable 12 --politica CSV --comprobante XX", "el comprobante XX no existe"},
        {base + "--mes-contable 12 --politica CSV --archivo ../x.csv", "--archivo"},
        {base + "--mes-contable 12 --politica CSV --archivo a/b.csv", "--archivo"},
        {"--user ana export --ano-contable 2026 --mes-contable 12 --politica CSV --carpeta " +
             testkit::shell_word(dir_.file("no-existe")),
         "no existe"},
        {"--user eva export --ano-contable 2026 --mes-contable 12 --politica CSV --carpeta " +
             testkit::shell_word(folder_),
         "no tiene derecho a Demla:WinPlanoMCN (rol contabilidad)"},
    };
    for (const Case& c : cases) {
        const Outcome o = nomina(c.args);
        EXPECT_NE(o.status, 0) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_tests_export_test(o.out, c.says)) << c.args << "\n" << o.out;
    }
    EXPECT_TRUE(names_in(folder_).empty());
}

TEST_F(ExportCommand, AnExportOfTheCompanyHoldsItsLock) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    {
        data::RunLock held;
        ASSERT_EQ(held.take_units(c, "OtraExportacion", "Exportación contable PRINCIPAL", "eva",
                                  "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << held.why();
        const Outcome o = export_();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_tests_export_test(o.out, "la exportación contable, la tiene ") &&
                    has_tests_export_test(o.out, " en otro proceso desde las "))
            << o.out;
    }
    EXPECT_EQ(export_().status, 0);  // the lock gone, the run goes on
}

TEST_F(ExportCommand, TwoExportsAtOnceAndOneBesideAPostingOfAnotherMonth) {
    // Two at once: one after the other, or the second refused at once naming the holder.
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = export_(); });
    std::thread b([&] { outcomes[1] = export_(); });
    a.join();
    b.join();
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
        if (o.status == 4) {
            EXPECT_TRUE(has_tests_export_test(o.out, " en la exportación contable desde las "))
                << o.out;
        }
    }
    // A posting of January holds its own period, not the company's export.
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    data::RunLock posting;
    ASSERT_EQ(posting.take_units(c, "demla:WicContMLQ", "Contabilización PRINCIPAL 2027-01", "eva",
                                 "SELECT 'PRINCIPAL' AS UNIDAD"),
              data::RunLock::Outcome::Taken)
        << posting.why();
    const Outcome o = export_();
    EXPECT_EQ(o.status, 0) << o.out;
}

// The demo's December through the order and break of policy CSV: one group per voucher,
// day, employee, account and side.
TEST_F(ExportCommand, DemoDecemberGroupsThroughPolicyCsv) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    rt::set_trace_path(dir_.file("trace-in-process.txt"));
    WEP.PROCESO_WEB = "Vorn.exe";
    GLO.CIAUSR = "PRINCIPAL";
    struct Group {
        std::string day, employee, account, side, nit;
        double value;
    };
    std::vector<Group> groups;
    DEMLA::set_line_builder([&](DEMLA::ExportRun& r) {
        groups.push_back({rt::clip(r.rgt("DIA")), rt::clip(r.rgt("EMPLEADO")),
                          rt::clip(r.rgt("COD_CONTABLE")), rt::clip(r.rgt("TIPO")),
                          rt::clip(r.rgt("NIT")), r.W_VALOR});
        r.ARC_R = groups.back().account + ";" + groups.back().side;
    });
    {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = "CSV";
        ASSERT_TRUE(PLT.get(PLT.PLTLLAVE));
        TOSK::MOD.ARCHIVO = "CSV";
        TOSK::MOD.COMPROBANTE = "NOM";
        TOSK::MOD.ORDEN = PLT.ORDEN.clip();
        TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
        TOSK::MOD.OUPUT = folder_ + "/contabilidad.csv";
        TOSK::MOD.BORRA = "S";
        TOSK::MOD.FILTRO = "MCN:ANO = '2026' AND MCN:MES = '12' AND MCN:COMPROBANTE = 'NOM'";
        GLO.FILTRADO = TOSK::MOD.FILTRO.clip();
        DEMLA::EXPMCN();
    }
    const DEMLA::ExportOutcome& run = DEMLA::last_export();
    EXPECT_EQ(run.failures, 0);
    const std::string posted_db = testkit::query_value(
        "SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
        "COMPROBANTE = 'NOM' AND TIPO = 'DB'");
    const std::string posted_cr = testkit::query_value(
        "SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
        "COMPROBANTE = 'NOM' AND TIPO = 'CR'");
    double db = 0, cr = 0;
    for (const Group& g : groups) (g.side == "DB" ? db : cr) += g.value;
    EXPECT_EQ(rt::num_text(rt::round_to(db, 1)), posted_db);
    EXPECT_EQ(rt::num_text(rt::round_to(cr, 1)), posted_cr);
    EXPECT_EQ(posted_db, posted_cr);
    // No two groups share voucher, day, employee, account and side.
    std::map<std::string, int> seen;
    for (const Group& g : groups) ++seen[g.day + "|" + g.employee + "|" + g.account + "|" + g.side];
    for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key;
    // Ana Gómez's first fortnight, one group after another.
    const std::string ana = testkit::query_value(
        "SELECT EMPLEADO FROM EMP WHERE NOMBRE = 'Ana' AND APELLIDO = 'Gómez'");
    std::string hers;
    double her_db = 0, her_cr = 0;
    for (const Group& g : groups) {
        if (g.employee != ana || g.day != "15") continue;
        hers += g.account + " " + g.side + " " + rt::num_text(rt::round_to(g.value, 1)) + "|";
        (g.side == "DB" ? her_db : her_cr) += g.value;
    }
    EXPECT_EQ(hers,
              "237005 CR 35018|238030 CR 140072|250505 CR 1191319|250505 DB 70036|"
              "510506 DB 875453|510527 DB 124548|510545 DB 191318|510570 DB 105054|");
    EXPECT_EQ(rt::round_to(her_db, 1), 1366409);
    EXPECT_EQ(rt::round_to(her_cr, 1), 1366409);
    // The file is in place with one line per group.
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(run.files[0].lines, static_cast<long>(groups.size()));
}

}  // namespace

namespace {

std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ExportCommand, DemoDecemberInTheLedgersCsvAndFixedWidthFiles) {
    ASSERT_EQ(export_().status, 0);
    const auto csv = file_lines(folder_ + "/contabilidad-202612.csv");
    ASSERT_GE(csv.size(), 8u);
    const std::vector<std::string> hers(csv.begin(), csv.begin() + 8);
    EXPECT_EQ(hers, (std::vector<std::string>{
                        "NOM,20261215,237005,,800251440,CR,35018.00",
                        "NOM,20261215,238030,,800144331,CR,140072.00",
                        "NOM,20261215,250505,,1010000001,CR,1191319.00",
                        "NOM,20261215,250505,,1010000001,DB,70036.00",
                        "NOM,20261215,510506,100,1010000001,DB,875453.00",
                        "NOM,20261215,510527,100,1010000001,DB,124548.00",
                        "NOM,20261215,510545,100,1010000001,DB,191318.00",
                        "NOM,20261215,510570,100,1010000001,DB,105054.00",
                    }));
    ASSERT_EQ(nomina("--user ana export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
                     "--politica FIJO --archivo contabilidad-202612.txt --carpeta " +
                     testkit::shell_word(folder_))
                  .status,
              0);
    const auto fixed = file_lines(folder_ + "/contabilidad-202612.txt");
    ASSERT_EQ(fixed.size(), csv.size());
    EXPECT_EQ(fixed[0], "NOM  20261215237005         800251440      CR000000035018.0000");
    EXPECT_EQ(fixed[4], "NOM  20261215510506    100  1010000001     DB000000875453.0000");
    for (const std::string& l : fixed) EXPECT_EQ(l.size(), 62u) << l;
}

TEST_F(ExportCommand, DemoDecemberReachesItsOwnLedgerThroughItsProcedures) {
    const std::string native =
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612";
    const Outcome o = nomina(native);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_tests_export_test(o.out, "Comprobante NOM 000001: ")) << o.out;
    EXPECT_TRUE(has_tests_export_test(o.out, "fallidos: 0")) << o.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    auto value = [&](const std::string& sql) { return testkit::query_value(sql, c); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_EQ(value("SELECT DOCUMENTO FROM MCP"), "000001");
    EXPECT_EQ(value("SELECT LOTE FROM MCP"), "Nomina");
    const std::string posted = value(
        "SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2026' AND MES = '12' AND "
        "TIPO = 'DB'");
    EXPECT_EQ(value("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCH WHERE TIPO = 'DB'"), posted);
    EXPECT_EQ(value("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCH WHERE TIPO = 'CR'"), posted);
    // Ana Gómez's two fortnights on 510506 in cost centre 100 (875,453 and 875,452): one line.
    EXPECT_EQ(value("SELECT CAST(VALOR AS INTEGER) FROM MCH WHERE CUENTA = '510506' AND "
                    "IDTERCERO = '1010000001' AND CCOSTO = '100' AND TIPO = 'DB'"),
              "1750905");
    // The ledger: one voucher, one line per MCH line, numbered by 16384, with the account's
    // index the account procedure gave it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_COMPROBANTE"), "1");
    EXPECT_EQ(value("SELECT CAST(DEBITOS AS INTEGER) FROM LIBRO_COMPROBANTE"), posted);
    EXPECT_EQ(value("SELECT CAST(CREDITOS AS INTEGER) FROM LIBRO_COMPROBANTE"), posted);
    const std::string lines = value("SELECT COUNT(*) FROM MCH");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);
    EXPECT_EQ(value("SELECT MIN(LINEA) FROM LIBRO_ASIENTO"), "16384");
    EXPECT_EQ(value("SELECT CAST(MAX(LINEA) / 16384 AS INTEGER) FROM LIBRO_ASIENTO"), lines);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO A, MCH H, LIBRO_CUENTA L WHERE "
                    "A.ASIENTO = H.NROASIENTO AND L.CUENTA = H.CUENTA AND "
                    "L.INDICE = CAST(A.INDICE_CUENTA AS INTEGER)"),
              lines);
    // A second export of the same keys is refused and changes nothing.
    const Outcome again = nomina(native);
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(has_tests_export_test(again.out, kDemoDecemberAlreadyExported)) << again.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);
    // The flat files of the voucher NOM still go as before.
    ASSERT_EQ(export_().status, 0);
    EXPECT_EQ(file_lines(folder_ + "/contabilidad-202612.csv")[0],
              "NOM,20261215,237005,,800251440,CR,35018.00");
}

// The voucher's calls go in one transaction: the line the ledger refuses is the only thing
// missing from it (its call's failure told, the run ending 1), the header and every other line
// land, on both engines.
TEST_F(ExportCommand, ALineTheLedgerRefusesIsTheOnlyOneMissingFromItsVoucher) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    const bool server = c.postgres();
    ASSERT_TRUE(c.exec(server ? "CREATE FUNCTION rechaza_linea() RETURNS trigger LANGUAGE "
                                "plpgsql AS $f$ BEGIN IF NEW.LINEA = 32768 THEN RAISE EXCEPTION "
                                "'linea rechazada'; END IF; RETURN NEW; END $f$"
                              : "CREATE TRIGGER rechaza_linea BEFORE INSERT ON LIBRO_ASIENTO "
                                "WHEN NEW.LINEA = 32768 BEGIN SELECT RAISE(ABORT, 'linea "
                                "rechazada'); END"))
        << rt::driver_message();
    if (server) {
        ASSERT_TRUE(
            c.exec("CREATE TRIGGER rechaza_linea BEFORE INSERT ON LIBRO_ASIENTO FOR EACH "
                   "ROW EXECUTE FUNCTION rechaza_linea()"))
            << rt::driver_message();
    }
    const Outcome o = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_tests_export_test(o.out, "fallidos: 1")) << o.out;
    // The plain screen keeps no list of the calls, yet names the one that failed.
    EXPECT_TRUE(has_tests_export_test(o.out, "  Falló SINC_MCH: ")) << o.out;
    auto value = [&](const std::string& statement) { return testkit::query_value(statement, c); };
    const long lines = std::stol(value("SELECT COUNT(*) FROM MCH"));
    ASSERT_GT(lines, 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_COMPROBANTE"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), std::to_string(lines - 1));
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO WHERE LINEA = 32768"), "0");
    EXPECT_EQ(value("SELECT CAST(MAX(LINEA) / 16384 AS INTEGER) FROM LIBRO_ASIENTO"),
              std::to_string(lines));
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find("Error EN sp SINC_MCH POR "),
              std::string::npos);
}

// An account whose index the ledger refuses: each of its lines' index calls fails and is
// told, undoing only itself; the line still lands, with the index the chart had for the account
// (its own code in the demo), as every other line with the index its call gave, on both
// engines.
TEST_F(ExportCommand, AnAccountTheLedgerRefusesFailsOnlyItsOwnIndexCalls) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    const bool server = c.postgres();
    ASSERT_TRUE(c.exec(server ? "CREATE FUNCTION rechaza_cuenta() RETURNS trigger LANGUAGE "
                                "plpgsql AS $f$ BEGIN IF NEW.CUENTA = '510506' THEN RAISE "
                                "EXCEPTION 'cuenta rechazada'; END IF; RETURN NEW; END $f$"
                              : "CREATE TRIGGER rechaza_cuenta BEFORE INSERT ON LIBRO_CUENTA "
                                "WHEN NEW.CUENTA = '510506' BEGIN SELECT RAISE(ABORT, 'cuenta "
                                "rechazada'); END"))
        << rt::driver_message();
    if (server) {
        ASSERT_TRUE(
            c.exec("CREATE TRIGGER rechaza_cuenta BEFORE INSERT ON LIBRO_CUENTA FOR EACH "
                   "ROW EXECUTE FUNCTION rechaza_cuenta()"))
            << rt::driver_message();
    }
    const Outcome o = nomina(
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612");
    EXPECT_EQ(o.status, 1) << o.out;
    auto value = [&](const std::string& statement) { return testkit::query_value(statement, c); };
    const std::string refused = value("SELECT COUNT(*) FROM MCH WHERE CUENTA = '510506'");
    ASSERT_NE(refused, "0");
    EXPECT_TRUE(has_tests_export_test(o.out, "fallidos: " + refused)) << o.out;
    EXPECT_TRUE(has_tests_export_test(o.out, "  Falló ACT_PUC: ")) << o.out;
    const std::string lines = value("SELECT COUNT(*) FROM MCH");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO"), lines);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_CUENTA WHERE CUENTA = '510506'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO A, MCH H WHERE A.ASIENTO = "
                    "H.NROASIENTO AND H.CUENTA = '510506' AND A.INDICE_CUENTA = '510506'"),
              refused);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LIBRO_ASIENTO A, MCH H, LIBRO_CUENTA L WHERE "
                    "A.ASIENTO = H.NROASIENTO AND L.CUENTA = H.CUENTA AND "
                    "L.INDICE = CAST(A.INDICE_CUENTA AS INTEGER)"),
              std::to_string(std::stol(lines) - std::stol(refused)));
}

// The native batch groups by third party too: the employees' fund FONDEMO (900100003) gets
// its 40,000 of each fortnight on 237045, 80,000, and Inés Vargas her own 50,000 and 19,000
// of the 15th, 69,000. A policy whose break leaves the third party out would join them
// under the first row's: the export refuses it and sends no batch.
TEST_F(ExportCommand, TheNativeBatchKeepsEachLinesThirdParty) {
    const std::string native =
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612";
    const std::string fund =
        "SELECT IDTERCERO || ' ' || CAST(CAST(SUM(VALOR) AS INTEGER) AS VARCHAR(20)) FROM MCH "
        "WHERE CUENTA = '237045' AND TIPO = 'CR' AND PROGRAMA = 'demla:ExpMCN' GROUP BY "
        "IDTERCERO ORDER BY IDTERCERO";
    auto joined = [&](const std::string& statement) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(statement, "{}", "|", c);
    };
    const Outcome o = nomina(native);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(joined(fund), "1010000009 69000|900100003 80000");
    // Each native line's third party is the one of every movement row it groups.
    EXPECT_EQ(joined("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), "97");

    sql("DELETE FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'");
    sql("DELETE FROM MCP WHERE LOTE = 'Nomina'");
    sql("DELETE FROM LIBRO_ASIENTO");
    sql("DELETE FROM LIBRO_COMPROBANTE");
    sql("UPDATE PLT SET ORDEN = 'MCN:COMPROBANTE,MCN:DIA,MCN:EMPLEADO,MCN:COD_CONTABLE,MCN:TIPO', "
        "ROMPIMIENTO = 'MCN:COMPROBANTE & MCN:DIA & MCN:EMPLEADO & MCN:COD_CONTABLE & "
        "MCN:TIPO' WHERE POLITICA = 'NATIV'");
    const Outcome refused = nomina(native);
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_TRUE(has_tests_export_test(refused.out,
                                      "La línea nativa de la cuenta 237045 agrupa terceros "
                                      "distintos (1010000009 y 900100003): agregue MCN:NIT al "
                                      "orden y al rompimiento de la política NATIV"))
        << refused.out;
    EXPECT_EQ(joined("SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'"), "0");
    EXPECT_EQ(joined("SELECT COUNT(*) FROM LIBRO_COMPROBANTE"), "0");
}

TEST_F(ExportCommand, TwoNativeExportsAtOnceWriteOneBatch) {
    const std::string native =
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612";
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = nomina(native); });
    std::thread b([&] { outcomes[1] = nomina(native); });
    a.join();
    b.join();
    int done = 0;
    for (const Outcome& o : outcomes) {
        if (o.status == 0) {
            ++done;
            continue;
        }
        // Refused at once naming the holder, or after it as an export already made.
        EXPECT_TRUE(has_tests_export_test(o.out, " en la exportación contable desde las ") ||
                    has_tests_export_test(o.out, kDemoDecemberAlreadyExported))
            << o.out;
    }
    EXPECT_EQ(done, 1);
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP", c), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_COMPROBANTE", c), "1");
}

// The native export beside the posting of a financial document, whose voucher shares MCP and
// MCH with the batch; then an export killed inside its batch, and its rerun.
TEST_F(ExportCommand, ANativeExportBesideAnInvoicePostingAndAKilledOne) {
    const std::string native =
        "--user ana export --ano-contable 2026 --mes-contable 12 --politica NATIV "
        "--lote-contable NOM202612";
    const std::string invoice =
        "accounting post invoice --factura FCT-FV-2002 --modo N --ano "
        "2026 --mes 12";
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = nomina(native); });
    std::thread b([&] { outcomes[1] = nomina(invoice); });
    a.join();
    b.join();
    EXPECT_EQ(outcomes[0].status, 0) << outcomes[0].out;
    EXPECT_EQ(outcomes[1].status, 0) << outcomes[1].out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    auto value = [&](const std::string& sql) { return testkit::query_value(sql, c); };
    const std::string batch_lines = "SELECT COUNT(*) FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'";
    const std::string invoice_voucher =
        "SELECT H.CUENTA || ' ' || H.TIPO || ' ' || CAST(H.VALOR AS INTEGER) FROM MCH H, MCP P "
        "WHERE H.MCPCNS = P.MCPCNS AND P.COMPROBANTE = 'CP' ORDER BY H.CUENTA";
    const std::string lines = value(batch_lines);
    EXPECT_EQ(lines, "97");
    // Each line under its own third party, on every engine: E009's credits of 237045 (50,000
    // and 19,000 of the 15th) under his, the employees' fund's 40,000 of each fortnight
    // under the fund's.
    EXPECT_EQ(testkit::query_joined("SELECT IDTERCERO, CAST(VALOR AS INTEGER) FROM MCH WHERE "
                                    "CUENTA = '237045' AND TIPO = 'CR' AND PROGRAMA = "
                                    "'demla:ExpMCN' ORDER BY IDTERCERO",
                                    "{} {}", "|", c),
              "1010000009 69000|900100003 80000");
    EXPECT_EQ(testkit::query_joined(invoice_voucher, "{}", "|", c),
              "170520 DB 1200000|220505 CR 1200000");
    EXPECT_EQ(value("SELECT EST_CONTAB FROM FCT WHERE CNSFCT = 'FCT-FV-2002'"), "C");

    // The earlier batch removed, as the export window does, and the ledger emptied.
    for (const char* statement : {"DELETE FROM MCH WHERE PROGRAMA = 'demla:ExpMCN'",
                                  "DELETE FROM MCP WHERE LOTE = 'Nomina'",
                                  "DELETE FROM LIBRO_ASIENTO", "DELETE FROM LIBRO_COMPROBANTE"}) {
        ASSERT_TRUE(testkit::query(statement, c).empty()) << statement;
    }
    // Each voucher line told in the trace, so the export can be held, and killed, with part of
    // its batch written: at its third voucher line.
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    demo::ParameterRow trace_switch;
    trace_switch.key = "Demla:ExpMCN";
    trace_switch.value = "1";
    ASSERT_TRUE(demo::put_parameter(trace_switch)) << rt::driver_message();
    rt::process_connection().close();
    testkit::Hold hold(dir_.path(), " GRABAR MCH,NRO# 3 ", true);
    const std::string command = hold.env() + NOMINA_BIN + " --trace " + dir_.file("trace.txt") +
                                " --db " + testkit::shell_word(db_) + " " + native;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool inside = hold.wait_held();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    hold.release();
    ASSERT_TRUE(inside) << "the export never reached its voucher lines";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the export ended before it was killed";
    rt::Connection after;
    ASSERT_TRUE(after.open(db_)) << rt::driver_message();
    // Nothing of the killed batch; the invoice's voucher as it was.
    EXPECT_EQ(testkit::query_value(batch_lines, after), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE LOTE = 'Nomina'", after), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_ASIENTO", after), "0");
    EXPECT_EQ(testkit::query_joined(invoice_voucher, "{}", "|", after),
              "170520 DB 1200000|220505 CR 1200000");
    // The rerun makes the whole batch.
    const Outcome rerun = nomina(native);
    EXPECT_EQ(rerun.status, 0) << rerun.out;
    EXPECT_EQ(testkit::query_value(batch_lines, after), lines);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_ASIENTO", after), lines);
}

}  // namespace

namespace {

// A write of another process beside the native export waits for one of the commits the
// voucher's calls make as they go (a tenth of a second of calls at most), not for the whole
// voucher: with each ledger line slowed down, so that the voucher takes longer than that,
// the export is held by the test at the first such commit, the other process's row lands
// while the voucher is still being passed, and every line of the voucher lands all the same.
TEST_F(ExportCommand, AnotherProcessWritesWhileAVoucherIsPassed) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    demo::ParameterRow trace_switch;
    trace_switch.key = "Demla:ExpMCN";
    trace_switch.value = "1";
    ASSERT_TRUE(demo::put_parameter(trace_switch)) << rt::driver_message();
    testkit::query("CREATE TABLE LENTO (N INTEGER)");
    ASSERT_TRUE(testkit::after_writes("LIBRO_ASIENTO", "INSERT",
                                      "INSERT INTO LENTO SELECT COUNT(*) FROM MCN A, MCN B, "
                                      "(SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) C"));
    rt::process_connection().close();
    // Armed at the voucher's first line, which it passes holding the write lock: held where
    // it first lets the lock go.
    testkit::Hold hold(dir_.path(), "STORE MCH ");
    const std::string command = hold.env() + NOMINA_BIN + " --trace " + dir_.file("trace.txt") +
                                " --db " + testkit::shell_word(db_) +
                                " --user ana export --ano-contable 2026 --mes-contable 12 "
                                "--politica NATIV --lote-contable NOM202612";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool held = hold.wait_held();
    rt::Connection other;
    ASSERT_TRUE(other.open(db_)) << rt::driver_message();
    bool wrote = false;
    {
        rt::Transaction t(other);
        wrote = t.active() && other.exec("INSERT INTO LENTO (N) VALUES (-1)") && t.commit();
    }
    const std::string landed = testkit::query_value("SELECT COUNT(*) FROM LIBRO_ASIENTO", other);
    hold.release();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(held);
    EXPECT_TRUE(wrote) << rt::driver_message();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string lines = testkit::query_value(
        "SELECT COUNT(*) FROM MCH WHERE PROGRAMA = "
        "'demla:ExpMCN'",
        other);
    EXPECT_EQ(lines, "97");
    // The other process's row went in while the voucher's lines were still going.
    EXPECT_GT(std::stol(landed), 0);
    EXPECT_LT(std::stol(landed), std::stol(lines));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LIBRO_ASIENTO", other), lines);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LENTO WHERE N = -1", other), "1");
}

}  // namespace
