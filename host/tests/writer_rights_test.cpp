// What a system user who holds nothing can do to an office's database: none of the commands
// that write runs for him (the console's writes, a parameter he would create, the demo company
// over the office's among them), and a process whose user the system cannot name is refused
// before anything, whatever $USER says. Run as other users of the system: needs root,
// setpriv and the user nobody.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

// Its helpers named apart: the tests of a program build in one unit.
namespace writer_rights {
namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool can_run_as_others() {
    return geteuid() == 0 && getpwnam("nobody") != nullptr &&
           ::access("/usr/bin/setpriv", X_OK) == 0;
}

// The commands of the program's help, by their words ("payroll", "post").
std::set<std::string> help_commands() {
    const testkit::CommandResult help = testkit::run_command(std::string(NOMINA_BIN) + " --ayuda");
    std::set<std::string> words;
    std::istringstream lines(help.out);
    bool listed = false;
    for (std::string line; std::getline(lines, line);) {
        // The commands come after the shared options, two blanks in, a word of letters.
        if (line.rfind("Nómina:", 0) == 0) listed = true;
        if (!listed || line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ' ||
            line[2] == '-')
            continue;
        words.insert(line.substr(2, line.find(' ', 2) - 2));
    }
    return words;
}

// The kinds a command runs as, from its help ("settlements" of post): the words two blanks
// in before the options shared by every command.
std::vector<std::string> help_kinds(const std::string& command) {
    const testkit::CommandResult help =
        testkit::run_command(std::string(NOMINA_BIN) + " " + command + " --ayuda");
    std::vector<std::string> kinds;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Opciones de todas las órdenes", 0) == 0) break;
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] >= 'a' && line[2] <= 'z')
            kinds.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return kinds;
}

// The import's types, from the list its help gives: "EMP (empleados), HSL (salarios), ...".
std::vector<std::string> import_types() {
    const testkit::CommandResult help =
        testkit::run_command(std::string(NOMINA_BIN) + " import --ayuda");
    std::string text = help.out.substr(0, help.out.find("Uso:"));
    for (char& ch : text)
        if (ch == '\n') ch = ' ';
    std::vector<std::string> types;
    for (auto open = text.find(" ("); open != std::string::npos; open = text.find(" (", open + 1)) {
        auto start = open;
        while (start > 0 && std::isupper(static_cast<unsigned char>(text[start - 1]))) --start;
        // A type is followed by its word in lower case: "EMP (empleados)".
        if (start < open && open + 2 < text.size() &&
            std::islower(static_cast<unsigned char>(text[open + 2])))
            types.push_back(text.substr(start, open - start));
    }
    return types;
}

class WriterRights : public OfficeCompanyTest {
  protected:
    WriterRights() : OfficeCompanyTest("empresa.db") {}
    void SetUp() override {
        if (!can_run_as_others())
            GTEST_SKIP() << "needs root, the user nobody and setpriv to run as another user";
        OfficeCompanyTest::SetUp();
        if (IsSkipped()) return;
        ::chmod(dir_.path().c_str(), 0777);
    }
    // The command as the system user nobody, who holds no role and no right.
    testkit::CommandResult as_nobody(const std::string& args) {
        open_up();
        const struct passwd* p = getpwnam("nobody");
        const testkit::CommandResult r = testkit::run_command(
            "cd " + testkit::shell_word(dir_.path()) +
            " && setpriv --reuid=" + std::to_string(p->pw_uid) +
            " --regid=" + std::to_string(p->pw_gid) + " --clear-groups " + NOMINA_BIN +
            " --trace " + dir_.file("t.txt") + " " + args + " --db " + db_ + " 2>&1");
        open_up();
        return r;
    }
    void open_up() {
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
    }
    // Every table's row count: what a command that wrote nothing leaves as it was.
    std::string fingerprint() {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo_)) << rt::driver_message();
        const std::string tables = testkit::query_joined(
            c.postgres() ? "SELECT UPPER(table_name) FROM information_schema.tables WHERE "
                           "table_schema = current_schema() ORDER BY 1"
                         : "SELECT UPPER(name) FROM sqlite_master WHERE type = 'table' AND name "
                           "NOT LIKE 'sqlite%' ORDER BY 1",
            "{}", "|", c);
        std::string out;
        std::istringstream names(tables);
        for (std::string t; std::getline(names, t, '|');)
            out += t + "=" + testkit::query_value("SELECT COUNT(*) FROM " + t, c) + " ";
        return out;
    }
};

// Each command that writes, run by a user who holds nothing: refused, none ends 0, and every
// table keeps its rows. Every command of the help is either here or among those that write
// nothing, so that a new one cannot be left out.
TEST_P(WriterRights, NoCommandThatWritesRunsForAUserHoldingNothing) {
    const std::string readme = NOMINA_README;
    const std::string employees =
        readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/EMP.csv";
    const std::string flat = dir_.file("plano.txt");
    std::ofstream(flat) << "x\n";
    std::ofstream(dir_.file("carta.txt")) << "Señor empleado:\n";
    // The build's outside process that does nothing, in its folder beside the program's.
    const std::string bin = NOMINA_BIN;
    const std::string libraries = bin.substr(0, bin.rfind("/bin/")) + "/tosk-processes";
    // The office's company and its year, set up by the user who made the database.
    const std::string folder = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
    ASSERT_EQ(nomina("init").status, 0);
    // The demo company over the office's database, before its company is there.
    const testkit::CommandResult demo = as_nobody("demo");
    EXPECT_EQ(demo.status, 1) << demo.out;
    EXPECT_TRUE(has(demo.out, "no tiene derecho")) << demo.out;
    ASSERT_EQ(nomina("import clases-nomina " + folder + "NOM.csv --reemplazar").status, 0);
    for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
        ASSERT_EQ(nomina(std::string("import ") + t + " " + folder + t + ".csv").status, 0) << t;
    ASSERT_EQ(nomina("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
                     "--uvt 54000")
                  .status,
              0);
    const struct {
        const char* words;
        std::string args;
    } writers[] = {
        {"payroll", "payroll --anio 2027 --mes 01 --periodo 1"},
        {"close-payroll", "close-payroll --anio 2027 --mes 01 --periodo 1"},
        {"payslip", "payslip --anio 2027 --mes 01 --periodo 1"},
        {"electronic-payroll", "electronic-payroll make --anio 2027 --mes 01"},
        {"electronic-payroll", "electronic-payroll check --anio 2027 --mes 01"},
        {"electronic-payroll", "electronic-payroll state --anio 2027 --mes 01"},
        {"electronic-payroll", "electronic-payroll send --anio 2027 --mes 01"},
        {"electronic-payroll", "electronic-payroll adjust --anio 2027 --mes 01 --empleado T01"},
        {"settlement", "settlement"},
        {"retire", "retire --empleado E001 --fecha 2027-01-20 --motivo 02"},
        {"settlement-statement",
         "settlement-statement --empleado E001 --pdf " + dir_.file("liquidacion.pdf")},
        {"self-assessment", "self-assessment --anio 2027 --mes 01"},
        {"import-employees", "import-employees --archivo " + flat},
        {"import-novelties", "import-novelties --anio 2027 --mes 01 --archivo " + flat},
        {"transfer-administrator",
         "transfer-administrator --anio 2027 --mes 01 --anterior EPS005 --nueva EPS010 "
         "--servicio SA"},
        {"change-risk-administrator",
         "change-risk-administrator --anio 2027 --mes 01 --anterior 14-28 --nueva 14-23 "
         "--servicio RP --fecha-vigencia 2027-01-01"},
        {"change-rates", "change-rates --servicio RP --tarifa 5.22"},
        {"report", "report --anio 2027 --mes 01 --informe autoliquidacion"},
        {"export-self-assessment", "export-self-assessment --anio 2027 --mes 01"},
        {"close-period", "close-period --anio 2027 --mes 01"},
        {"magnetic-media", "magnetic-media --anio 2027 --mes 01"},
        {"payments", "payments --anio 2027 --mes 01"},
        {"integrated-return", "integrated-return --anio 2027 --mes 01"},
        {"integrated-lines", "integrated-lines --empleado E001 --anio 2027 --mes 01"},
        {"pila", "pila --anio 2027 --mes 01 --sucursal PRINCIPAL --archivo pila.txt"},
        {"pila-payments", "pila-payments --archivo " + flat + " --linea 1 --eps EPS005"},
        {"pila-review", "pila-review --anio 2027 --mes 01 --linea 1 --archivo " + flat},
        {"post", "post --anio-contable 2027 --mes-contable 01"},
        {"post", "post settlements --anio-contable 2027 --mes-contable 01"},
        {"post", "post novelties --anio-contable 2027 --mes-contable 01"},
        {"post", "post provisions --anio-contable 2027 --mes-contable 01"},
        {"post", "post contributions --anio-contable 2027 --mes-contable 01"},
        {"post",
         "post pila --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 --comprobante AUT "
         "--comprobante-parafiscales PAR"},
        {"post", "post adjustments --anio-contable 2027 --mes-contable 01 --periodo 1"},
        {"post",
         "post reversal --anio-contable 2027 --mes-contable 01 --comprobante NOM "
         "--comprobante-final REV"},
        {"post", "post contribution-adjustment --anio-contable 2027 --mes-contable 01"},
        {"post",
         "post payments --anio-contable 2027 --mes-contable 01 --comprobante CE "
         "--cuenta-debito 250505"},
        {"posting-review", "posting-review --anio-contable 2027 --mes-contable 01"},
        {"accounting", "accounting number --comprobante CE --anio 2027 --mes 01"},
        {"accounting", "accounting consecutive --documento CE"},
        {"accounting", "accounting disbursement --clase P"},
        {"accounting", "accounting post note --nota 1"},
        {"accounting", "accounting invoice-entries --archivo " + flat},
        {"accounting", "accounting invoice-changes --factura 1"},
        {"accounting", "accounting annul-order --orden 1"},
        {"accounting", "accounting revert-order --orden 1"},
        {"export-special",
         "export-special --anio-contable 2027 --mes-contable 01 --archivo especial.txt"},
        {"close-vacations", "close-vacations --anio-contable 2027 --mes-contable 01"},
        {"run-library",
         "run-library NADA --anio-contable 2027 --mes-contable 01 "
         "--carpeta-bibliotecas " +
             libraries},
        {"treasury", "treasury payments --anio 2027 --mes 01 --periodo 1"},
        {"treasury", "treasury annul --movimiento 1 --comprobante CE --documento 1"},
        {"treasury", "treasury pay-orders --ordenes 1,2"},
        {"treasury", "treasury bank-movement --orden 1"},
        {"treasury", "treasury batch --crear --anio 2027 --mes 01 --periodo 1"},
        {"treasury", "treasury batch-order --lote 1 --orden 1"},
        {"authorize-payments", "authorize-payments --tipo transferencia --anio 2027 --mes 01"},
        {"payment-report", "payment-report --tipo transferencia --anio 2027 --mes 01"},
        {"inventory",
         "inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 2 --fecha 2027-01-15"},
        {"inventory", "inventory control --articulo DOT-BOTAS"},
        {"inventory", "inventory rebalance --anio 2027 --mes 01"},
        {"certificate", "certificate --empleado E001 --fecha 2027-01-15"},
        {"document", "document --plantilla " + dir_.file("carta.txt") + " --empleado E001"},
        {"init", "init"},
        {"open-year",
         "open-year --anio 2028 --salario-minimo 2000000 --auxilio-transporte 280000 --uvt 56000"},
        {"import", "import EMP " + employees},
        {"export", "export EMP " + dir_.file("EMP.csv")},
        {"export", "export --politica CSV --ano-contable 2027 --mes-contable 01"},
        {"param", "param Liq:DeLaOficina --por-omision S"},
        {"param", "param Liq:Nueva"},
        {"param", "param Liq:Debug --valor 1"},
        {"sql",
         "sql --escribir \"INSERT INTO URO (USUARIO, APLICACION, ROL) VALUES ('nobody', "
         "'NOMINA', 'administrador')\""},
        {"rights", "rights --rol administrador"},
        {"export-employees", "export-employees --carpeta " + dir_.file("xml")},
    };
    // What writes nothing a user without rights may not read anyway: texts worked out from
    // the options alone, a menu's tree, the console read-only, the rights listed, the user's
    // own desk password, the desk (each window and form checks its own rights), and the demo
    // ledger, a database of its own named in the folder's settings.
    const std::set<std::string> no_writes = {"words",       "merge-field", "barcode",   "menu",
                                             "sql",         "rights",      "desk-user", "desk",
                                             "demo-ledger", "param"};
    // The kinds of a command that only read: a split worked out, balances, a voucher shown,
    // what an article holds.
    const std::set<std::string> kinds_that_read = {
        "treasury split",     "treasury balances",        "accounting balances",
        "accounting voucher", "accounting deferred-days", "inventory existence",
        "inventory tree",     "inventory consumption",    "inventory transit",
        "inventory pending"};
    std::set<std::string> covered(no_writes), kinds_covered(kinds_that_read);
    covered.insert("demo");
    const std::string before = fingerprint();
    const auto refused = [this](const std::string& args) {
        SCOPED_TRACE(args);
        const testkit::CommandResult r = as_nobody(args);
        EXPECT_NE(r.status, 0) << r.out;
        // Refused for the right, not for the options or the data; on a server the console is
        // refused to everyone (psql is the server's).
        if (GetParam() && args.rfind("sql ", 0) == 0) return;
        EXPECT_TRUE(has(r.out, "derecho")) << r.out;
    };
    for (const auto& w : writers) {
        covered.insert(w.words);
        kinds_covered.insert(w.args.substr(0, w.args.find(' ', w.args.find(' ') + 1)));
        refused(w.args);
    }
    // Every type of file the import takes, each under its stage's right.
    const std::vector<std::string> types = import_types();
    EXPECT_GT(types.size(), 30u);
    for (const std::string& type : types) {
        const std::string sample = folder + type + ".csv";
        refused("import " + type + " " + (std::filesystem::exists(sample) ? sample : flat));
    }
    EXPECT_EQ(fingerprint(), before);
    for (const std::string& command : help_commands()) {
        EXPECT_TRUE(covered.count(command)) << command << " no está en la tabla de esta prueba";
        for (const std::string& kind : help_kinds(command))
            EXPECT_TRUE(kinds_covered.count(command + " " + kind))
                << command << " " << kind << " no está en la tabla de esta prueba";
    }
    // The console's reads (on a file: a server's are psql's) and a parameter that is there
    // stay his.
    if (!GetParam()) {
        EXPECT_EQ(as_nobody("sql \"SELECT COUNT(*) FROM EMP\"").status, 0);
    }
    ASSERT_EQ(nomina("param Liq:Debug").status, 0);
    EXPECT_EQ(as_nobody("param Liq:Debug").status, 0);
}

// A process whose user number has no name (a container's bare number) is refused before
// anything, exit 1 and saying so: never taken for $USER (the demo's NOMINA administers its
// rights), nor for the user --usuario names, nor for NOMINA when $USER is empty.
TEST(NamelessUser, IsRefusedBeforeAnythingWhateverUserOrUsuarioSay) {
    if (geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run as a user number with no name";
    uid_t nameless = 54321;
    while (getpwuid(nameless) != nullptr) ++nameless;
    testkit::TempDir dir;
    const std::string db = dir.file("demo.db"), trace = dir.file("t.txt");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, trace)) << rt::driver_message();
    ::chmod(dir.path().c_str(), 0777);
    const auto open_up = [&dir] {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            ::chmod(e.path().c_str(), 0666);
    };
    open_up();
    const auto payroll_rows = [&db] {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        return testkit::query_value("SELECT COUNT(*) FROM MLQ", c);
    };
    const std::string before = payroll_rows();
    for (const char* run : {"USER=NOMINA", "USER=", "USER=NOMINA --usuario NOMINA", "USER=root"}) {
        SCOPED_TRACE(run);
        const std::string words(run);
        const std::string env = words.substr(0, words.find(' '));
        const std::string more = words.size() > env.size() ? words.substr(env.size()) : "";
        const testkit::CommandResult r = testkit::run_command(
            "cd " + testkit::shell_word(dir.path()) + " && env " + env +
            " setpriv --reuid=" + std::to_string(nameless) +
            " --regid=" + std::to_string(nameless) + " --clear-groups " + NOMINA_BIN + " --db " +
            db + " --trace " + trace + more + " payroll --anio 2026 --mes 12 --periodo 1 2>&1");
        open_up();
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(
            has(r.out, "el sistema no da el nombre del usuario número " + std::to_string(nameless)))
            << r.out;
    }
    EXPECT_EQ(payroll_rows(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, WriterRights, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
}  // namespace writer_rights
