// The desk's rights as an office grants them, on its own new company: each role opens the
// command forms and windows of its stage and no other, a refusal names the right and the role
// that gives it, the administrator's role opens everything; the desk's runs trace into the
// database's trace file; a file sent to a form runs only when written whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desk/commands.h"
#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "electronic/tests/service_stand_in.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

const std::string kBin = NOMINA_BIN;

using desk_browser::RunningDesk;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string nomina(const std::string& args, const std::string& input = "") {
    const auto r = testkit::run_command(kBin + " " + args + " 2>&1", input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

std::string office_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/" + type + ".csv";
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using desk_http::sign_in;
using desk_http::Signed;

// The ids of the menu's command forms and windows: "orden-payroll", "autoliquidacion".
std::set<std::string> menu_ids(httplib::Client& c, const Signed& s) {
    std::set<std::string> ids;
    auto menu = c.Get("/", httplib::Headers{{"Cookie", s.cookie}});
    if (!menu) return ids;
    static const std::regex id("id=\"abrir-([a-z0-9-]+)\"");
    for (auto m = std::sregex_iterator(menu->body.begin(), menu->body.end(), id);
         m != std::sregex_iterator(); ++m)
        ids.insert((*m)[1].str());
    return ids;
}

// An office's own company on a new database: init, its files, the year 2027 opened; the
// payroll clerk with the payroll, social-security and documents roles, the accountant with
// accounting, the treasurer with treasury, the head of the office with the administrator's.
struct Office {
    testkit::TempDir dir;
    std::string schema, db;
    explicit Office(bool on_file) {
        if (on_file) {
            db = dir.file("empresa.db");
        } else {
            db = testkit::open_test_database(dir.file("empresa.db"), schema);
            EXPECT_FALSE(db.empty()) << rt::driver_message();
            rt::process_connection().close();
        }
        // The trace in the office's folder: a server database's default is the working folder.
        std::string on = " --db " + testkit::shell_word(db) + " --trace " +
                         testkit::shell_word(dir.file("empresa.db.trace.txt"));
        nomina("init" + on);
        // The system user who made it gives the head of the office the administrator's
        // role; the head sets the company up.
        nomina("rights --usuario jefe --rol administrador" + on);
        const std::string roles_on = on;
        on += " --usuario jefe";
        nomina("import clases-nomina " + office_file("NOM") + " --reemplazar" + on);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            nomina(std::string("import ") + t + " " + office_file(t) + on);
        nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000" +
            on);
        for (const auto& [user, roles] : users())
            for (const std::string& role : roles)
                nomina("rights --usuario " + user + " --rol " + role + roles_on);
        for (const auto& [user, roles] : users())
            nomina("desk-user --usuario " + user + roles_on, "clave-de-" + user + "\n");
    }
    ~Office() {
        if (!schema.empty() && rt::process_connection().open(db))
            testkit::drop_test_database(schema);
        rt::process_connection().close();
    }
    static const std::vector<std::pair<std::string, std::vector<std::string>>>& users() {
        static const std::vector<std::pair<std::string, std::vector<std::string>>> all = {
            {"marta", {"nomina", "seguridad-social", "documentos"}},
            {"carlos", {"contabilidad"}},
            {"tomas", {"tesoreria"}},
            {"jefe", {"administrador"}},
        };
        return all;
    }
};

TEST(DeskRoles, EachRoleOpensItsStagesFormsAndWindowsAndARefusalNamesTheRoleThatGivesIt) {
    Office office(false);
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    std::map<std::string, Signed> signed_in;
    for (const auto& [user, roles] : Office::users()) {
        signed_in[user] = sign_in(c, user, "clave-de-" + user);
        ASSERT_FALSE(signed_in[user].token.empty()) << user;
    }
    // The administrator's menu holds every form and window of the desk.
    const std::set<std::string> every = menu_ids(c, signed_in["jefe"]);
    for (const char* id : {"orden-payroll",
                           "orden-close-payroll",
                           "orden-settlement",
                           "orden-import",
                           "orden-open-year",
                           "orden-self-assessment",
                           "orden-integrated-return",
                           "orden-pila",
                           "orden-post",
                           "orden-post-settlements",
                           "orden-export",
                           "orden-treasury",
                           "orden-payslip",
                           "autoliquidacion",
                           "novedades-autoliquidacion",
                           "consultas-autoliquidacion",
                           "generacion-planilla",
                           "exportacion-pila",
                           "contabilizacion-nomina",
                           "exportacion-contable",
                           "tesoreria"})
        EXPECT_TRUE(every.count(id)) << id;

    // What each role's menu must hold: the month's work of its stage.
    const std::map<std::string, std::vector<std::string>> own = {
        {"marta",
         {"orden-payroll", "orden-close-payroll", "orden-settlement", "orden-import",
          "orden-open-year", "orden-payslip", "orden-self-assessment", "orden-integrated-return",
          "orden-pila", "autoliquidacion", "novedades-autoliquidacion", "consultas-autoliquidacion",
          "cierre-autoliquidacion", "generacion-planilla", "exportacion-pila", "revision-planilla",
          "clasificacion-planilla", "empleados", "nomina-electronica"}},
        {"carlos",
         {"orden-post", "orden-post-settlements", "orden-export", "orden-posting-review",
          "contabilizacion-nomina", "contabilizacion-definitivas", "contabilizacion-pila",
          "exportacion-contable", "controles-contabilizacion", "informes-legales", "provisiones",
          "parafiscales"}},
        {"tomas", {"orden-treasury"}},
    };
    std::set<std::string> reached;
    for (const auto& [user, ids] : own) {
        SCOPED_TRACE(user);
        const std::set<std::string> menu = menu_ids(c, signed_in[user]);
        for (const std::string& id : ids) EXPECT_TRUE(menu.count(id)) << id;
        reached.insert(menu.begin(), menu.end());
        // Every command form of the desk: opened when in the role's menu, else refused with
        // the right and the role that gives it.
        for (const std::string& id : every) {
            if (id.rfind("orden-", 0) != 0) continue;
            auto page = c.Get("/orden/" + id, {{"Cookie", signed_in[user].cookie}});
            ASSERT_TRUE(page) << id;
            if (menu.count(id)) {
                EXPECT_EQ(page->status, 200) << id << "\n" << page->body;
                continue;
            }
            EXPECT_EQ(page->status, 403) << id;
            EXPECT_TRUE(has(page->body, "El usuario " + user + " no tiene derecho a ")) << id;
            // The role that gives it, or the roles when more than one does.
            EXPECT_TRUE(has(page->body, " (rol ") || has(page->body, " (roles ")) << id << "\n"
                                                                                  << page->body;
        }
    }
    // The forms of the month are each some role's (the administrator's own aside).
    for (const char* id : {"orden-payroll", "orden-import", "orden-open-year", "orden-pila",
                           "orden-post", "orden-export", "orden-treasury", "orden-payslip"})
        EXPECT_TRUE(reached.count(id)) << id;

    // The refusal names what the form or window does and the role that gives it; the right's
    // key is the trace's, never the page's.
    auto payroll = c.Get("/orden/orden-payroll", {{"Cookie", signed_in["carlos"].cookie}});
    ASSERT_TRUE(payroll);
    EXPECT_TRUE(has(payroll->body,
                    "El usuario carlos no tiene derecho a «Liquidar la nómina del periodo» (rol "
                    "nomina)"))
        << payroll->body;
    auto post = c.Get("/orden/orden-post", {{"Cookie", signed_in["marta"].cookie}});
    ASSERT_TRUE(post);
    EXPECT_TRUE(
        has(post->body,
            "El usuario marta no tiene derecho a «Contabilizar la nómina» (rol contabilidad)"))
        << post->body;
    auto window = c.Post("/abrir/contabilizacion-nomina", {{"Cookie", signed_in["marta"].cookie}},
                         httplib::Params{{"token", signed_in["marta"].token}});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->status, 403);
    EXPECT_TRUE(has(window->body, "«Contabilización de la nómina» (rol contabilidad)"))
        << window->body;
    for (const auto* body : {&payroll->body, &post->body, &window->body})
        for (const char* key : {"Nomina:LiquidarNomina", "demla:WicContMLQ"})
            EXPECT_FALSE(has(*body, key)) << key;
    EXPECT_EQ(desk.stop(), 0);
}

// The commands the help lists under each stage of the month: "Nómina" -> payroll, ...
std::map<std::string, std::vector<std::string>> commands_by_stage() {
    std::map<std::string, std::vector<std::string>> out;
    const std::string help = testkit::run_command(kBin + " --ayuda 2>&1", "").out;
    static const std::regex heading("^([^ -][^:]*):$");
    static const std::regex command("^  ([a-z][a-z0-9-]*)( {2,}.*)?$");
    std::istringstream lines(help);
    std::string line, stage;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, heading)) {
            stage = m[1];
        } else if (!stage.empty() && std::regex_match(line, m, command)) {
            out[stage].push_back(m[1]);
        }
    }
    return out;
}

TEST(DeskForms, EveryCommandOfTheMonthIsAFormOfItsStagesRole) {
    const auto stages = commands_by_stage();
    // Whose menu holds a stage's forms: the clerk's roles, the accountant's, the treasurer's.
    const std::map<std::string, std::string> clerk_of = {
        {"Nómina", "marta"},          {"Liquidación definitiva", "marta"},
        {"Autoliquidación", "marta"}, {"Planilla integrada", "marta"},
        {"Contabilidad", "carlos"},   {"Tesorería", "tomas"},
        {"Documentos", "marta"},      {"Administración", "jefe"}};
    // No step of the month: a value another module's document takes, a module's tree (the
    // desk's menus are it), an outside library by name (the legal menu's window), the
    // financial documents' accounting and the articles' inventory; and the administration's
    // commands but the company's files and the year's opening.
    const std::set<std::string> no_form = {"words",       "merge-field", "barcode",  "menu",
                                           "run-library", "accounting",  "inventory"};
    const std::set<std::string> administration = {"import", "export", "open-year"};
    ASSERT_EQ(stages.count("Administración"), 1u) << "the help's stages were not read";
    for (const auto& [stage, user] : clerk_of)
        EXPECT_TRUE(stages.count(stage)) << stage << " is no stage of the help";

    Office office(true);
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    std::map<std::string, Signed> signed_in;
    std::map<std::string, std::set<std::string>> menus;
    for (const auto& [user, roles] : Office::users()) {
        signed_in[user] = sign_in(c, user, "clave-de-" + user);
        ASSERT_FALSE(signed_in[user].token.empty()) << user;
        menus[user] = menu_ids(c, signed_in[user]);
    }
    std::size_t forms = 0;
    for (const auto& [stage, commands] : stages) {
        const auto clerk = clerk_of.find(stage);
        if (clerk == clerk_of.end()) continue;
        for (const std::string& name : commands) {
            const bool month = stage == "Administración" ? administration.count(name) > 0
                                                         : no_form.count(name) == 0;
            const std::string id = "orden-" + name;
            SCOPED_TRACE(stage + ": " + name);
            EXPECT_EQ(menus["jefe"].count(id), month ? 1u : 0u)
                << (month ? "a command of the month without its form"
                          : "a form of a command that is no step of the month");
            if (!month) continue;
            // Its stage's role opens it, ready to run.
            EXPECT_EQ(menus[clerk->second].count(id), 1u) << clerk->second;
            auto page = c.Get("/orden/" + id, {{"Cookie", signed_in[clerk->second].cookie}});
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 200) << page->body;
            EXPECT_TRUE(has(page->body, "id=\"ejecutar\"")) << page->body;
            ++forms;
        }
    }
    std::printf("Órdenes del mes con su formulario: %zu\n", forms);
    // The files a command reads are sent from the browser: the company's CSV files, the
    // employees' and novelties' flat files and the PILA file of any name.
    const struct {
        const char* id;
        bool csv;
    } imports[] = {{"orden-import", true},
                   {"orden-import-employees", false},
                   {"orden-import-novelties", false},
                   {"orden-pila-review", false},
                   {"orden-pila-payments", false}};
    for (const auto& [id, csv] : imports) {
        auto page = c.Get(std::string("/orden/") + id, {{"Cookie", signed_in["marta"].cookie}});
        ASSERT_TRUE(page) << id;
        EXPECT_TRUE(has(page->body, "type=\"file\"")) << id << "\n" << page->body;
        EXPECT_EQ(has(page->body, "accept=\".csv,text/csv\""), csv) << id << "\n" << page->body;
    }
    EXPECT_EQ(desk.stop(), 0);
}

// With every fortnight of the calendar closed and the next year not opened, the payroll's
// form says so instead of opening on a closed fortnight without a word.
TEST(DeskForms, ThePayrollFormSaysSoWhenEveryFortnightIsClosed) {
    Office office(true);
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    ASSERT_FALSE(marta.token.empty());
    const std::string said = "Todos los periodos de nómina del calendario están cerrados";
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "cerrados" : "abiertos");
        if (closed) {
            rt::Connection db;
            ASSERT_TRUE(db.open(office.db)) << rt::driver_message();
            testkit::query("UPDATE CPR SET ESTADO = '1'", db);
        }
        auto page = c.Get("/orden/orden-payroll", {{"Cookie", marta.cookie}});
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << page->body;
        EXPECT_EQ(has(page->body, said), closed) << page->body;
    }
    EXPECT_EQ(desk.stop(), 0);
}

// Before any payroll is paid, the forms that work on a paid fortnight or a posted month (the
// pay slips, the export) say there is none and what comes first, rather than open on a
// period with nothing in it.
TEST(DeskForms, TheFormsOfAPaidPeriodSaySoWhenNothingIsPaidYet) {
    Office office(true);
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    const Signed carlos = sign_in(c, "carlos", "clave-de-carlos");
    ASSERT_FALSE(marta.token.empty());
    ASSERT_FALSE(carlos.token.empty());
    const std::string unpaid =
        "Ningún periodo de nómina tiene liquidación todavía: liquide la nómina primero";
    const std::string unposted =
        "Ningún mes tiene contabilización todavía: contabilice la nómina primero";
    const struct {
        const Signed* who;
        const char* form;
        const std::string& said;
    } forms[] = {{&marta, "orden-payslip", unpaid}, {&carlos, "orden-export", unposted}};
    for (const auto& f : forms) {
        auto page = c.Get(std::string("/orden/") + f.form, {{"Cookie", f.who->cookie}});
        ASSERT_TRUE(page) << f.form;
        EXPECT_EQ(page->status, 200) << f.form << "\n" << page->body;
        EXPECT_TRUE(has(page->body, f.said)) << f.form << "\n" << page->body;
    }
    // The posting opens on the payroll's first month, its first work.
    auto post = c.Get("/orden/orden-post", {{"Cookie", carlos.cookie}});
    ASSERT_TRUE(post);
    EXPECT_FALSE(has(post->body, "todavía")) << post->body;
    EXPECT_EQ(desk.stop(), 0);
}

// A form asks every right its command checks: the payments' list needs two, and a user
// holding one of them is refused the form naming the other, as the command would refuse him.
TEST(DeskForms, AFormAsksEveryRightItsCommandChecks) {
    Office office(true);
    const std::string on = " --db " + testkit::shell_word(office.db) + " --trace " +
                           testkit::shell_word(office.dir.file("empresa.db.trace.txt"));
    nomina("rights --usuario luisa --otorgar Beno2:Pagos" + on);
    nomina("desk-user --usuario luisa" + on, "clave-de-luisa\n");
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    Signed luisa = sign_in(c, "luisa", "clave-de-luisa");
    ASSERT_FALSE(luisa.token.empty());
    EXPECT_EQ(menu_ids(c, luisa).count("orden-payments"), 0u);
    auto page = c.Get("/orden/orden-payments", {{"Cookie", luisa.cookie}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
    EXPECT_TRUE(has(page->body,
                    "no tiene derecho a «Listar la cuenta corriente con las "
                    "administradoras del mes»"))
        << page->body;
    EXPECT_TRUE(has(page->body, "seguridad-social")) << page->body;

    // With the other right too the form opens, ready to run.
    nomina("rights --usuario luisa --otorgar Beno2:SlcPagos" + on);
    EXPECT_EQ(menu_ids(c, luisa).count("orden-payments"), 1u);
    page = c.Get("/orden/orden-payments", {{"Cookie", luisa.cookie}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200) << page->body;
    EXPECT_EQ(desk.stop(), 0);
}

// The page of a window, once it has closed (its closing works a moment after its act).
std::string closed_window(httplib::Client& c, const Signed& s, const std::string& page) {
    std::string body;
    for (int i = 0; i < 200; ++i) {
        auto r = c.Get(page, {{"Cookie", s.cookie}});
        body = r ? r->body : std::string();
        if (has(body, "id=\"fin\"")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return body;
}

TEST(DeskWindows, TheProcessWindowsEndWithWhatTheyMadeOrWhyNothing) {
    Office office(false);
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    ASSERT_FALSE(marta.token.empty());
    struct Case {
        const char* entry;
        std::vector<std::string> told;
    } cases[] = {
        // Closed before its run: it says nothing was computed.
        {"autoliquidacion", {"No se liquidó ninguna autoliquidación", "Fallas reportadas: "}},
        // Nothing generated yet: no line, and no file from lines that are not there.
        {"generacion-planilla",
         {"No se generó ninguna línea de la planilla integrada", "Fallas reportadas: "}},
        {"exportacion-pila", {"Archivo PILA no escrito: ", "Fallas reportadas: "}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        auto opened = c.Post(std::string("/abrir/") + k.entry, {{"Cookie", marta.cookie}},
                             httplib::Params{{"token", marta.token}});
        ASSERT_TRUE(opened);
        ASSERT_EQ(opened->status, 303) << opened->body;
        const std::string page = opened->get_header_value("Location");
        c.Post(page, {{"Cookie", marta.cookie}},
               httplib::Params{{"token", marta.token}, {"cerrar", "1"}});
        const std::string body = closed_window(c, marta, page);
        for (const std::string& t : k.told) EXPECT_TRUE(has(body, t)) << t << "\n" << body;
        EXPECT_FALSE(has(body, "Satisfactoriamente")) << body;
        EXPECT_FALSE(has(body, "id=\"archivos\"")) << body;
    }
    EXPECT_EQ(desk.stop(), 0);
}

// The accounting export's window on the demo's December posted, to the company's own ledger
// (native mode 1) with an account missing from the company's chart: the window ends saying the
// failure as its command says it, naming the account, with no trace line; the trace's heading
// of the window's run names the accountant and the company.
TEST(DeskWindows, TheExportWindowsFailureReadsAsItsCommandAndItsTraceNamesTheUser) {
    testkit::TempDir dir;
    std::string schema;
    const std::string trace = dir.file("demo.trace.txt");
    const std::string db = testkit::made_test_database(
        dir.file("demo.db"), schema, kBin,
        {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
         "close-payroll --ano 2026 --mes 12 --periodo 1", "payroll --ano 2026 --mes 12 --periodo 2",
         "rights --usuario carlos --rol contabilidad",
         "--user carlos post --ano-contable 2026 --mes-contable 12",
         "param Tosk:NativaMCH --valor 1",
         // The company's chart holds every account the month posted but 520595.
         testkit::statement_step(
             "INSERT INTO CUE (COMPANIA, CUENTA) SELECT DISTINCT 'PRINCIPAL', COD_CONTABLE FROM "
             "MCN WHERE ANO = '2026' AND MES = '12' AND COD_CONTABLE <> '520595' AND "
             "COD_CONTABLE NOT IN (SELECT CUENTA FROM CUE WHERE COMPANIA = 'PRINCIPAL')"),
         testkit::statement_step("DELETE FROM CUE WHERE CUENTA = '520595'")},
        trace);
    ASSERT_FALSE(db.empty()) << rt::driver_message();
    struct Dropped {
        std::string schema, db;
        ~Dropped() {
            if (!schema.empty() && rt::process_connection().open(db))
                testkit::drop_test_database(schema);
            rt::process_connection().close();
        }
    } dropped{schema, db};
    const std::string on =
        " --db " + testkit::shell_word(db) + " --trace " + testkit::shell_word(trace);
    nomina("desk-user --usuario carlos" + on, "clave-de-carlos\n");
    const std::string failure =
        "La cuenta 520595 no está en el plan de cuentas de la compañía PRINCIPAL: agréguela a "
        "ese plan, o corrija la cuenta de los conceptos que se contabilizan en ella y vuelva a "
        "contabilizar el mes";
    const testkit::CommandResult command = testkit::run_command(
        kBin + on +
        " --usuario carlos export --anio-contable 2026 --mes-contable 12 --politica "
        "NATIV 2>&1");
    EXPECT_EQ(command.status, 1) << command.out;
    EXPECT_TRUE(has(command.out, failure + "\n")) << command.out;

    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "--trace", trace, "desk", "--db", db, "--puerto", "0", "--usuario", "NOMINA"},
        dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    desk_http::Window w(desk.port, sign_in(c, "carlos", "clave-de-carlos"));
    const std::size_t from = file_text(trace).size();
    ASSERT_TRUE(w.open("exportacion-contable", "2026", "12")) << w.body();
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"?glo:ano_a", "2026"}, {"?glo:mes_m", "12"}, {"?GLO:Archivo", "NATIV"}})
        ASSERT_TRUE(w.press("", {{field, value}})) << field;
    ASSERT_TRUE(w.press("?OkButton")) << w.body();
    while (w.go_on()) {
    }
    if (!w.finished()) w.press("?Cancel");
    if (!w.finished()) w.close();
    const std::string said = closed_window(c, sign_in(c, "carlos", "clave-de-carlos"), w.address());
    EXPECT_TRUE(has(said, failure)) << said;
    EXPECT_TRUE(has(command.out, "Exportación no generada\n")) << command.out;
    EXPECT_TRUE(has(said, "Exportación no generada")) << said;
    for (const char* never : {"Traza", "REVISE", "SELECT ", "Exportacion No Generada"})
        EXPECT_FALSE(has(said, never)) << never << "\n" << said;
    EXPECT_EQ(desk.stop(), 0);
    const std::string traced = file_text(trace).substr(from);
    EXPECT_TRUE(has(traced, "        El Usuario carlos De la Empresa PRINCIPAL\n")) << traced;
    EXPECT_TRUE(has(traced, " CUENTA 520595 NO EXISTENTE EN PLAN DE CUENTA - REVISE")) << traced;
}

// The electronic payroll's window on the office's closed January, by the payroll clerk's
// role: its buttons make the month's documents, list each one's state with the month's counts
// and totals under them (the command's own), refuse a note of a document not accepted, make
// one of an accepted one, check the month, and hand the printable representation over as a
// download; closed, it ends with the month's counts and totals. The accountant is refused it.
TEST(DeskWindows, TheElectronicPayrollWindowRunsTheMonthsDocumentsAndEndsWithTheirCounts) {
    Office office(false);
    const std::string on = " --db " + testkit::shell_word(office.db) + " --trace " +
                           testkit::shell_word(office.dir.file("empresa.db.trace.txt")) +
                           " --usuario jefe";
    for (const char* period : {"1", "2"}) {
        nomina(std::string("payroll --anio 2027 --mes 1 --periodo ") + period + on);
        nomina(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + period + on);
    }
    // The software's PIN in a file its owner alone reads.
    const std::string pin = office.dir.file("pin.txt");
    std::ofstream(pin) << "75315\n";
    ::chmod(pin.c_str(), 0600);
    for (const std::string& kv :
         {std::string("NomElec:RangoHasta 1000"),
          std::string("NomElec:SoftwareId 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0"),
          "NomElec:ArchivoPin " + pin, std::string("NomElec:Departamento 11"),
          std::string("NomElec:Municipio 11001"), std::string("NomElec:Direccion Calle")}) {
        const std::string k(kv);
        const std::size_t space = k.find(' ');
        nomina("param " + k.substr(0, space) + " --valor " + k.substr(space + 1) + on);
    }
    {
        // The office's employees with their contracts, as the document asks.
        rt::Connection db;
        ASSERT_TRUE(db.open(office.db)) << rt::driver_message();
        testkit::query("UPDATE EMP SET TP_CONTR = 'TI'", db);
    }
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    const Signed carlos = sign_in(c, "carlos", "clave-de-carlos");
    auto refused = c.Post("/abrir/nomina-electronica", {{"Cookie", carlos.cookie}},
                          httplib::Params{{"token", carlos.token}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_TRUE(has(refused->body, "no tiene derecho a «Nómina electrónica» (rol nomina)"))
        << refused->body;

    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    desk_http::Window w(desk.port, marta);
    ASSERT_TRUE(w.open("nomina-electronica"));
    // It opens on the month last paid.
    std::string page = w.body();
    EXPECT_TRUE(has(page, "value=\"2027\"") && has(page, "value=\"01\"")) << page;
    EXPECT_TRUE(has(page, "Documentos: 0")) << page;

    ASSERT_TRUE(w.press("?Hacer"));
    page = w.body();
    EXPECT_TRUE(has(page, "Documentos hechos: 3; ya hechos antes: 0; con fallas: 0")) << page;
    // The list and the counts under it are the month's as the command gives them.
    const std::string state = nomina("electronic-payroll state --anio 2027 --mes 1" + on);
    const std::size_t total_at = state.find("; total $ ");
    ASSERT_NE(total_at, std::string::npos) << state;
    const std::string total = state.substr(total_at + 2, state.find('\n', total_at) - total_at - 2);
    EXPECT_TRUE(has(page, "Documentos: 3 (notas de ajuste 0); hecho 3")) << page;
    EXPECT_TRUE(has(page, ", " + total + "</output>")) << total << "\n" << page;
    for (const char* number : {"NE1", "NE2", "NE3"}) EXPECT_TRUE(has(page, number)) << number;

    // A note: of one employee, of an accepted document only.
    const struct {
        const char* employee;
        bool accepted_first;
        const char* told;
    } notes[] = {
        {"", false, "Indique el empleado: la nota de ajuste es del documento de un empleado"},
        {"T01", false,
         "el documento NE1 del empleado T01 está hecho: solo un documento "
         "aceptado se ajusta"},
        {"T01", true, "Nota de ajuste NE4 (reemplaza NE1) del empleado T01"},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(n.told);
        if (n.accepted_first) {
            rt::Connection db;
            ASSERT_TRUE(db.open(office.db)) << rt::driver_message();
            testkit::query("UPDATE NEL SET ESTADO = 'A' WHERE NUMERO = 'NE1'", db);
        }
        ASSERT_TRUE(w.press("?Ajustar", {{"?Empleado", n.employee}}));
        page = w.body();
        EXPECT_TRUE(has(page, n.told)) << page;
    }
    EXPECT_TRUE(has(page, "nota: reemplaza NE1")) << page;
    EXPECT_TRUE(has(page, "Documentos: 4 (notas de ajuste 1); aceptado 1; hecho 3")) << page;

    ASSERT_TRUE(w.press("?Revisar", {{"?Empleado", ""}}));
    page = w.body();
    EXPECT_TRUE(has(page, "Documentos revisados: 4; sin fallas: 4; fallas: 0")) << page;
    ASSERT_TRUE(w.press("?Estado"));
    page = w.body();
    EXPECT_TRUE(has(page, "Estado de los documentos de enero de 2027: 4 documentos")) << page;

    // The printable representation, offered to the session.
    ASSERT_TRUE(w.press("?Imprimir"));
    page = w.body();
    EXPECT_TRUE(has(page,
                    "Representación impresa: 4 documentos en "
                    "documentos-soporte-2027-01.pdf ("))
        << page;
    ASSERT_TRUE(w.press("?Close"));
    page = w.body();
    EXPECT_TRUE(has(page, "Documentos: 4 (notas de ajuste 1); aceptado 1; hecho 3")) << page;
    EXPECT_TRUE(has(page, "Devengado $ ")) << page;
    // The PDF is the session's download once the window closed.
    static const std::regex link("href=\"(/ventana/[^\"]+/archivo/[0-9]+)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page, m, link)) << page;
    auto pdf = c.Get(m[1].str(), {{"Cookie", marta.cookie}});
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->status, 200);
    EXPECT_EQ(pdf->body.rfind("%PDF", 0), 0u);

    // The command's own forms open on the month paid too, the state's with its PDF.
    auto form = c.Get("/orden/orden-electronic-payroll-state", {{"Cookie", marta.cookie}});
    ASSERT_TRUE(form);
    EXPECT_TRUE(has(form->body, "value=\"2027\"")) << form->body;
    EXPECT_TRUE(has(form->body, "<option value=\"01\" selected>")) << form->body;
    EXPECT_TRUE(has(form->body, "value=\"documentos-soporte.pdf\"")) << form->body;
    EXPECT_EQ(desk.stop(), 0);
}

// The electronic payroll's window sends the office's closed January to the stand-in of the
// tax authority's service on loopback: its making and its sending move its bar employee by
// employee, as its command counts them; the service accepts two documents and rejects one,
// whose messages the window shows, naming the employee, and its list keeps.
TEST(DeskWindows, TheElectronicPayrollWindowSendsTheMonthAndShowsARejectionsMessages) {
    service_stand_in::StandIn service;
    service.answer("NE1", service_stand_in::StandIn::Answer::Accept);
    service.answer("NE2", service_stand_in::StandIn::Answer::Reject);
    service.answer("NE3", service_stand_in::StandIn::Answer::Accept);
    Office office(false);
    const std::string on = " --db " + testkit::shell_word(office.db) + " --trace " +
                           testkit::shell_word(office.dir.file("empresa.db.trace.txt")) +
                           " --usuario jefe";
    for (const char* period : {"1", "2"}) {
        nomina(std::string("payroll --anio 2027 --mes 1 --periodo ") + period + on);
        nomina(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + period + on);
    }
    // The company's certificate, made by the test, its password in a file of the office's.
    const std::string key = office.dir.file("k.pem"), cert = office.dir.file("c.pem"),
                      p12 = office.dir.file("empresa.p12"), secret = office.dir.file("clave.txt");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
        " -days 2 -subj '/CN=Oficina SAS/C=CO' 2>/dev/null && openssl "
        "pkcs12 -export -inkey " +
        key + " -in " + cert + " -out " + p12 + " -passout pass:Clave-Oficina 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ofstream(secret) << "Clave-Oficina\n";
    ::chmod(secret.c_str(), 0600);
    const std::string pin = office.dir.file("pin.txt");
    std::ofstream(pin) << "75315\n";
    ::chmod(pin.c_str(), 0600);
    for (const std::string& kv :
         {std::string("NomElec:RangoHasta 1000"),
          std::string("NomElec:SoftwareId 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0"),
          "NomElec:ArchivoPin " + pin, std::string("NomElec:Departamento 11"),
          std::string("NomElec:Municipio 11001"), std::string("NomElec:Direccion Calle"),
          "NomElec:Certificado " + p12, "NomElec:ClaveCertificado " + secret,
          "NomElec:Url " + service.address(), std::string("NomElec:SetPruebas set-123"),
          std::string("NomElec:Espera 1")}) {
        const std::size_t space = kv.find(' ');
        nomina("param " + kv.substr(0, space) + " --valor " + kv.substr(space + 1) + on);
    }
    {
        rt::Connection db;
        ASSERT_TRUE(db.open(office.db)) << rt::driver_message();
        testkit::query("UPDATE EMP SET TP_CONTR = 'TI'", db);
    }
    RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    desk_http::Window w(desk.port, marta);
    ASSERT_TRUE(w.open("nomina-electronica"));
    ASSERT_TRUE(w.press("?Hacer"));
    std::string page = w.body();
    EXPECT_TRUE(has(page, "Documentos hechos: 3; ya hechos antes: 0; con fallas: 0")) << page;
    ASSERT_TRUE(w.press("?Enviar"));
    page = w.body();
    EXPECT_TRUE(has(page, "Documentos enviados o consultados: 3; aceptado 2; rechazado 1")) << page;
    for (const char* told : {"empleado T02, documento NE2 rechazado: Validación contiene errores "
                             "en campos mandatorios.",
                             "Regla: NIE024, Rechazo: el NIT del empleador no está habilitado",
                             "Regla: NIE199, Rechazo: la fecha de pago no corresponde"})
        EXPECT_TRUE(has(page, told)) << told << "\n" << page;
    EXPECT_TRUE(has(page, "Documentos: 3 (notas de ajuste 0); aceptado 2; rechazado 1")) << page;
    EXPECT_TRUE(has(page, "Fallas reportadas: 1")) << page;
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE3"}));
    {
        rt::Connection db;
        ASSERT_TRUE(db.open(office.db)) << rt::driver_message();
        std::string states;
        for (const testkit::Row& r :
             testkit::query("SELECT TRIM(NUMERO), TRIM(ESTADO) FROM NEL ORDER BY CONSECUTIVO", db))
            states += (states.empty() ? "" : "|") + r.at(0).str() + " " + r.at(1).str();
        EXPECT_EQ(states, "NE1 A|NE2 R|NE3 A");
    }
    ASSERT_TRUE(w.press("?Close"));
    page = w.body();
    // Its bar at each of the three employees of the making, full at its end, then the same
    // for the sending; the sending's rejection counted as its command counts it.
    EXPECT_TRUE(has(page, "Avance: 0 % 33 % 66 % 100 % 0 % 33 % 66 % 100 %")) << page;
    EXPECT_TRUE(has(page, "Ventana cerrada: terminada con fallas")) << page;
    EXPECT_EQ(desk.stop(), 0);
}

// A run of the desk on a database named from the desk's folder, as the README starts it:
// its lines reach the database's trace file, beside the desk's own.
TEST(DeskRuns, ARunTracesIntoTheDatabasesTraceFileWhenTheDatabaseIsNamedRelatively) {
    Office office(true);
    const std::string trace = office.dir.file("empresa.db.trace.txt");
    const std::string earlier = file_text(trace);
    RunningDesk desk;
    ASSERT_TRUE(
        desk.start({kBin, "desk", "--db", "empresa.db", "--puerto", "0"}, office.dir.path()));
    httplib::Client c("127.0.0.1", desk.port);
    c.set_read_timeout(30, 0);
    const Signed marta = sign_in(c, "marta", "clave-de-marta");
    ASSERT_FALSE(marta.token.empty());
    auto sent = c.Post("/orden/orden-import", {{"Cookie", marta.cookie}},
                       httplib::MultipartFormDataItems{{"token", marta.token, "", ""},
                                                       {"o:TIPO", "EMP", "", ""},
                                                       {"o:--validar", "1", "", ""},
                                                       {"o:ARCHIVO", file_text(office_file("EMP")),
                                                        "empleados.csv", "text/csv"}});
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 303) << sent->body;
    std::string page;
    for (int i = 0; i < 300 && !has(page, "id=\"fin\""); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto r = c.Get(sent->get_header_value("Location"), {{"Cookie", marta.cookie}});
        if (r) page = r->body;
    }
    EXPECT_TRUE(has(page, "terminó bien (estado 0)")) << page;
    // The run's lines name the file as it was sent; the name it takes in the run's folder
    // is the trace's alone.
    EXPECT_TRUE(has(page, "El archivo empleados.csv (empleados, 3 filas)")) << page;
    EXPECT_FALSE(has(page, "archivo-recibido")) << page;
    // The run's folder is kept while its session lasts, and removed when it ends.
    const std::string run = sent->get_header_value("Location");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("nomina-escritorio-" + run.substr(run.rfind('/') + 1));
    EXPECT_TRUE(std::filesystem::exists(folder)) << folder;
    auto out =
        c.Post("/salir", {{"Cookie", marta.cookie}}, httplib::Params{{"token", marta.token}});
    ASSERT_TRUE(out);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_EQ(desk.stop(), 0);
    const std::string after = file_text(trace);
    // Every earlier line kept, the desk's line of the run and the run's own heading after.
    ASSERT_EQ(after.rfind(earlier, 0), 0u);
    const std::string added = after.substr(earlier.size());
    EXPECT_TRUE(has(added, "el usuario marta ejecuta nomina import")) << added;
    EXPECT_TRUE(has(added, "archivo-recibido.csv")) << added;
}

// A form whose command writes into the file sent (the PILA file's payments): the file comes
// back as a download under the name it was sent with when the run changed it, and not at
// all when the run left it as it was; a name that could reach outside the run's folder or a
// settings file comes back under a plain name of its own.
TEST(DeskUploads, AFileTheCommandWritesIntoComesBackOnlyWhenTheRunChangedIt) {
    testkit::TempDir dir;
    // The command: it adds a line to its --archivo when given --cambiar.
    const std::string program = dir.file("orden");
    std::ofstream(program) << "#!/bin/sh\n"
                              "for a; do case \"$a\" in --archivo=*) f=\"${a#--archivo=}\";; "
                              "--cambiar) c=1;; esac; done\n"
                              "[ -n \"$c\" ] && printf 'pagos\\n' >> \"$f\"\n"
                              "echo listo\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    desk::CommandForm form;
    form.id = "orden-pagos";
    form.command = {"pagos"};
    form.title = "Pagos en el archivo";
    desk::FormField file;
    file.option = "--archivo";
    file.label = "Archivo";
    file.upload = true;
    file.returned = true;
    desk::FormField change;
    change.option = "--cambiar";
    change.label = "Cambiar";
    change.flag = true;
    form.fields = {file, change};
    desk::CommandHooks hooks;
    hooks.program = program;
    hooks.database = dir.file("empresa.db");
    hooks.session = [](const httplib::Request&) {
        return std::optional<desk::CommandHooks::Who>({"sesion", "marta", "clave"});
    };
    hooks.granted = [](const std::string&, const std::string&) { return true; };
    hooks.trace_line = [](const std::string&) {};
    httplib::Server http;
    desk::add_command_routes(http, {form}, hooks);
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&http] { http.listen_after_bind(); });
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(30, 0);

    const struct Case {
        const char* sent;
        bool change;
        const char* back;  // empty: nothing offered
    } cases[] = {
        {"pila-202701.txt", true, "pila-202701.txt"},
        {"pila-202701.txt", false, ""},
        {"../../../tmp/pila.txt", true, "pila.txt"},
        {".oculto", true, "archivo-modificado.txt"},
        {"WEP.INI", true, "archivo-modificado.txt"},
        {"pila 2027;rm.txt", true, "archivo-modificado.txt"},
    };
    const std::string bytes = "01encabezado\r\n02detalle\r\n";
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.sent) + (k.change ? " cambiado" : " igual"));
        httplib::MultipartFormDataItems items = {{"token", "clave", "", ""},
                                                 {"o:--archivo", bytes, k.sent, "text/plain"}};
        if (k.change) items.push_back({"o:--cambiar", "1", "", ""});
        auto posted = c.Post("/orden/orden-pagos", items);
        ASSERT_TRUE(posted);
        ASSERT_EQ(posted->status, 303) << posted->body;
        const std::string run = posted->get_header_value("Location");
        std::string page;
        for (int i = 0; i < 300 && !has(page, "id=\"fin\""); ++i) {
            if (i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            auto r = c.Get(run);
            page = r ? r->body : std::string();
        }
        ASSERT_TRUE(has(page, "id=\"fin\"")) << page;
        const std::string id = run.substr(run.rfind('/') + 1);
        if (std::string(k.back).empty()) {
            EXPECT_FALSE(has(page, "/descarga/")) << page;
            continue;
        }
        // The one download, the file as the command left it.
        EXPECT_TRUE(has(page, "href=\"/descarga/" + id + "/" + k.back + "\"")) << page;
        EXPECT_FALSE(has(page, "archivo-recibido")) << page;
        auto got = c.Get("/descarga/" + id + "/" + k.back);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200);
        EXPECT_EQ(got->body, bytes + "pagos\n");
    }
    desk::end_command_runs();
    http.stop();
    serving.join();
}

TEST(DeskUploads, AFileNotWrittenWholeIsRefusedSayingWhy) {
    testkit::TempDir dir;
    const std::string bytes(64 * 1024, 'x');
    std::string why;
    // A disk that takes nothing more.
    EXPECT_FALSE(desk::write_whole("/dev/full", bytes, why));
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_TRUE(desk::write_whole(dir.file("entero.csv"), bytes, why)) << why;
    EXPECT_EQ(file_text(dir.file("entero.csv")), bytes);
}

}  // namespace

namespace {

// What a raw request gets back from the desk on 127.0.0.1:`port`: the status line, or empty
// when the desk closed the connection without one. The client stops writing after the
// request's bytes, cutting it there, and waits for the answer.
std::string raw_answer(int port, const std::string& request) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return {};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    // A signal (the end of a run's child) breaks a wait, never the request or its answer.
    std::size_t sent = 0;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        while (sent < request.size()) {
            const ssize_t n = ::send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
    }
    if (sent == request.size()) {
        // A request cut short waits for the rest until the desk gives up on it.
        timeval limit{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(s, buf, sizeof buf, 0);
            if (n > 0) {
                got.append(buf, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
    }
    ::close(s);
    return got.substr(0, got.find("\r\n"));
}

}  // namespace

// The upload route with what reaches it cut: a body shorter than it says, a file part whose
// end never came, a file the disk takes only in part. None runs the command, none leaves a
// folder, and the same file sent whole runs it once.
TEST(DeskUploads, AnUploadCutOnItsWayOrOnTheDiskRunsNothing) {
    testkit::TempDir dir;
    const std::string ran = dir.file("corridas.txt");
    const std::string program = dir.file("orden");
    std::ofstream(program) << "#!/bin/sh\necho corrida >> " << testkit::shell_word(ran)
                           << "\necho listo\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    desk::CommandForm form;
    form.id = "orden-importar";
    form.command = {"import"};
    form.title = "Importar";
    desk::FormField file;
    file.option = "ARCHIVO";
    file.label = "Archivo";
    file.upload = true;
    file.positional = true;
    file.required = true;
    form.fields = {file};
    desk::CommandHooks hooks;
    hooks.program = program;
    hooks.database = dir.file("empresa.db");
    hooks.session = [](const httplib::Request&) {
        return std::optional<desk::CommandHooks::Who>({"sesion", "marta", "clave"});
    };
    hooks.granted = [](const std::string&, const std::string&) { return true; };
    hooks.trace_line = [](const std::string&) {};
    // The runs' folders go to a folder of the test's own, to be counted.
    const std::string runs = dir.file("corridas");
    std::filesystem::create_directory(runs);
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string kept_tmpdir = tmpdir ? tmpdir : "";
    setenv("TMPDIR", runs.c_str(), 1);
    httplib::Server http;
    // A request cut short is given up a second after its last byte.
    http.set_read_timeout(1, 0);
    desk::add_command_routes(http, {form}, hooks);
    const int port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&http] { http.listen_after_bind(); });
    auto folders = [&runs] {
        long n = 0;
        for (const auto& e : std::filesystem::directory_iterator(runs)) n += e.is_directory();
        return n;
    };

    const std::string bytes = "EMPLEADO;NOMBRE\n" + std::string(32 * 1024, 'x') + "\n";
    const std::string boundary = "----corte";
    const std::string head_part =
        "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nclave\r\n"
        "--" +
        boundary +
        "\r\nContent-Disposition: form-data; name=\"o:ARCHIVO\"; "
        "filename=\"e.csv\"\r\nContent-Type: text/csv\r\n\r\n";
    const std::string whole = head_part + bytes + "\r\n--" + boundary + "--\r\n";
    auto request = [&](const std::string& body, std::size_t length) {
        return "POST /orden/orden-importar HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
               "Content-Type: multipart/form-data; boundary=" +
               boundary + "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + body;
    };
    // The connection cut halfway through the file: the body is shorter than it says.
    const std::string cut = whole.substr(0, head_part.size() + bytes.size() / 2);
    EXPECT_EQ(raw_answer(port, request(cut, whole.size())).find(" 303 "), std::string::npos);
    // A body of the length it says whose file part never ends.
    const std::string unended = head_part + bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(raw_answer(port, request(unended, unended.size())).find(" 303 "), std::string::npos);
    // A disk that takes the first kilobyte of the file only: refused with its reason.
    {
        signal(SIGXFSZ, SIG_IGN);
        rlimit kept{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
        rlimit small = kept;
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string answer = raw_answer(port, request(whole, whole.size()));
        setrlimit(RLIMIT_FSIZE, &kept);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_NE(answer.find(" 507 "), std::string::npos) << answer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(ran)) << file_text(ran);
    EXPECT_EQ(folders(), 0);
    // Sent whole, the same file runs the command once.
    const std::string sent_whole = raw_answer(port, request(whole, whole.size()));
    EXPECT_NE(sent_whole.find(" 303 "), std::string::npos) << sent_whole;
    for (int i = 0; i < 100 && !std::filesystem::exists(ran); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(file_text(ran), "corrida\n");
    EXPECT_EQ(folders(), 1);
    desk::end_command_runs();
    http.stop();
    serving.join();
    if (tmpdir) {
        setenv("TMPDIR", kept_tmpdir.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}
