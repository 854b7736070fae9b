// The bakery of docs/import/panaderia through its whole January 2027 from the desk, in a real
// browser: its first day (init, its files, the year opened) from the command line, then the
// payroll clerk with the payroll, social-security and documents roles and the accountant with
// the accounting role alone do the month from their menus. Each step's page is kept as a
// screenshot in the build tree (desk/tests/capturas/panaderia).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desk/tests/browser.h"
#include "desk/tests/clerk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/hold.h"
#include "testkit/testkit.h"

namespace {

using desk_browser::Child;
using desk_browser::Clerk;

const std::string kBin = NOMINA_BIN;

std::string nomina(const std::string& args, const std::string& input = "") {
    const auto r = testkit::run_command(kBin + " " + args + " 2>&1", input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

std::string bakery_file(const std::string& type) {
    return std::string(NOMINA_DOCS_DIR) + "/import/panaderia/" + type + ".csv";
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The rows of a statement, each row's cells joined by " " and the rows by "|".
std::string rows_of(const std::string& db, const std::string& sql) {
    rt::Connection c;
    EXPECT_TRUE(c.open(db)) << rt::driver_message();
    std::string out;
    for (const testkit::Row& r : testkit::query(sql, c)) {
        std::string line;
        for (const testkit::Cell& cell : r) {
            std::string text = cell.str();
            while (!text.empty() && text.back() == ' ') text.pop_back();
            line += (line.empty() ? "" : " ") + text;
        }
        out += (out.empty() ? "" : "|") + line;
    }
    return out;
}

// The bakery's first day, as an office does it from the command line: the database, the
// head of the office with the administrator's role setting the company up and opening 2027,
// then its clerk and its accountant given their roles and their desk passwords.
struct Bakery {
    testkit::TempDir dir;
    std::string db = dir.file("panaderia.db");
    Bakery() {
        const std::string on = " --db " + testkit::shell_word(db);
        nomina("init" + on);
        nomina("rights --usuario jefe --rol administrador" + on);
        const std::string jefe = on + " --usuario jefe";
        nomina("import clases-nomina " + bakery_file("NOM") + " --reemplazar" + jefe);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            nomina(std::string("import ") + t + " " + bakery_file(t) + jefe);
        // Its work centre's class II with the bakery's activity.
        nomina("import CTR " + bakery_file("CTR") + " --reemplazar" + jefe);
        nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000" +
            jefe);
        for (const char* role : {"nomina", "seguridad-social", "documentos"})
            nomina(std::string("rights --usuario marta --rol ") + role + on);
        nomina("rights --usuario carlos --rol contabilidad" + on);
        nomina("desk-user --usuario marta" + on, "clave-de-marta\n");
        nomina("desk-user --usuario carlos" + on, "clave-de-carlos\n");
    }
    std::string rows(const std::string& sql) const { return rows_of(db, sql); }
};

// What a finished run of a form must say: it ended well and counted no failure.
void ended_well(const std::string& step, const std::string& said) {
    EXPECT_TRUE(has(said, "terminó bien (estado 0)")) << step << "\n" << said;
    EXPECT_TRUE(has(said, "Fallas reportadas: 0")) << step << "\n" << said;
}
// And a window, closed by its own button once its process ran to its end: done, never
// cancelled, its bar (where it shows one) full, no failure counted.
void window_ended_well(const std::string& step, const std::string& said, const std::string& bar) {
    EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << step << "\n" << said;
    EXPECT_TRUE(bar.empty() || (bar.size() >= 5 && bar.substr(bar.size() - 5) == "100 %"))
        << step << "\n"
        << bar;
    EXPECT_TRUE(has(said, "Fallas reportadas: 0")) << step << "\n" << said;
}

TEST(DeskBrowserMonth, ABakerysJanuaryIsDoneFromTheDeskByItsClerkAndItsAccountant) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    Bakery bakery;
    Child server;
    // No period given: each form and window opens on the one its stage works next.
    ASSERT_TRUE(server.start({kBin, "desk", "--db", bakery.db, "--puerto", "0"}));
    const std::string first = server.line();
    const auto at = first.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << first;
    const int port = std::stoi(first.substr(at + 10));
    const std::filesystem::path shots = std::filesystem::path(NOMINA_SCREENSHOT_DIR) / "panaderia";
    std::filesystem::create_directories(shots);

    const std::vector<std::pair<std::string, std::string>> january = {{"--anio", "2027"},
                                                                      {"--mes", "01"}};
    auto with = [&january](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.begin(), january.begin(), january.end());
        return more;
    };
    auto payroll_lines = [&bakery](const char* period) {
        return bakery.rows(
            std::string("SELECT EMPLEADO, CONCEPTO, CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = "
                        "'2027' AND MES = '01' AND PERIODO = '") +
            period + "' AND EMPLEADO IN ('P01', 'P02') ORDER BY EMPLEADO, CONCEPTO");
    };
    auto closed = [&bakery](const char* period) {
        return bakery.rows(
            std::string("SELECT ESTADO FROM CPR WHERE ANO = '2027' AND MES = '01' AND "
                        "TIPO_NOM = '01' AND CLASE_NOM = '01' AND PERIODO = '") +
            period + "'");
    };
    const std::string fortnight =
        "P01 0001 950000|P01 0020 135000|P01 0600 114000|P01 1001 38000|P01 1002 38000|"
        "P02 0001 2400000|P02 0600 288000|P02 1001 96000|P02 1002 96000";

    // ---- The payroll clerk: marta, with the payroll, social-security and documents roles.
    Clerk marta(port, shots);
    std::string why;
    ASSERT_TRUE(marta.sign_in("marta", why)) << why;

    // A form's period as it opens, by itself: "AAAA/MM-PERIODO".
    auto opens_on = [&marta](const std::string& form) {
        const std::string period = marta.form_value(form, "--periodo");
        return marta.form_value(form, "--anio") + "/" + marta.form_value(form, "--mes") +
               (period.empty() ? "" : "-" + period);
    };

    // The first fortnight paid and closed, each form on it by itself.
    EXPECT_EQ(opens_on("payroll"), "2027/01-1");
    std::string said = marta.form("01-nomina-q1", "payroll", {});
    ended_well("nómina de la primera quincena", said);
    EXPECT_TRUE(has(said, "empleados liquidados: 4")) << said;
    // The window names whom the run left out: nobody of the bakery's four.
    EXPECT_TRUE(has(said, "empleados no seleccionados: 0")) << said;
    EXPECT_EQ(payroll_lines("1"), fortnight);
    EXPECT_EQ(opens_on("close-payroll"), "2027/01-1");
    said = marta.form("02-cierre-q1", "close-payroll", {});
    ended_well("cierre de la primera quincena", said);
    EXPECT_EQ(closed("1"), "1");

    // Four hours of daytime overtime of P01 in the second fortnight, sent from a file.
    const std::string header = testkit::read_file(std::string(NOMINA_DOCS_DIR) + "/import/NVN.csv");
    const std::string novelties = bakery.dir.file("novedades-q2.csv");
    // The sample file's first novelty (four hours of concept 0030) as the template of the line.
    const std::map<std::string, std::string> overtime = {{"ANO", "2027"},
                                                         {"MES", "01"},
                                                         {"PERIODO", "2"},
                                                         {"EMPLEADO", "P01"},
                                                         {"CONCEPTO", "0030"},
                                                         {"CANTIDAD", "4"},
                                                         {"HORAS", "4"},
                                                         {"VALOR", "0"},
                                                         {"F_P_LIQ", "2027-01-20"},
                                                         {"F_NOVEDAD", "2027-01-20"},
                                                         {"CCOSTO", ""}};
    std::istringstream sample(header);
    std::string columns, template_line, line;
    std::getline(sample, columns);
    std::getline(sample, template_line);
    std::istringstream names(columns), values(template_line);
    for (std::string name, value; std::getline(names, name, ';');) {
        if (!std::getline(values, value, ';')) value.clear();
        const auto v = overtime.find(name);
        line += (line.empty() ? "" : ";") + (v == overtime.end() ? value : v->second);
    }
    std::ofstream(novelties) << columns << "\n" << line << "\n";
    said = marta.form("03-novedades", "import", {{"TIPO", "NVN"}, {"ARCHIVO", novelties}});
    ended_well("importación de novedades", said);
    EXPECT_EQ(bakery.rows("SELECT EMPLEADO, CONCEPTO, PERIODO, CAST(HORAS AS INTEGER) FROM NVN "
                          "WHERE ANO = '2027' AND MES = '01'"),
              "P01 0030 2 4");

    // The second fortnight paid with the overtime: the hour of the 210 of the month (42 a
    // week) at 125 %, 1,900,000 / 210 × 1.25 × 4 = $ 45.238; then closed.
    // The payroll's form now on the second fortnight, by itself.
    EXPECT_EQ(opens_on("payroll"), "2027/01-2");
    said = marta.form("04-nomina-q2", "payroll", {});
    ended_well("nómina de la segunda quincena", said);
    EXPECT_TRUE(has(said, "empleados liquidados: 4")) << said;
    EXPECT_EQ(bakery.rows("SELECT CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = "
                          "'01' AND PERIODO = '2' AND EMPLEADO = 'P01' AND CONCEPTO = '0030'"),
              "45238");
    // Its health and pension of 4 % and the employer's 12 % on the fortnight's 995,238.
    EXPECT_EQ(payroll_lines("2"),
              "P01 0001 950000|P01 0020 135000|P01 0030 45238|P01 0600 119429|P01 1001 39810|"
              "P01 1002 39810|P02 0001 2400000|P02 0600 288000|P02 1001 96000|P02 1002 96000");
    EXPECT_EQ(opens_on("close-payroll"), "2027/01-2");
    said = marta.form("05-cierre-q2", "close-payroll", {});
    ended_well("cierre de la segunda quincena", said);
    EXPECT_EQ(closed("2"), "1");
    // January closed: the payroll's next is February's first fortnight, the self-assessment's
    // still January.
    EXPECT_EQ(opens_on("payroll"), "2027/02-1");
    EXPECT_EQ(opens_on("self-assessment"), "2027/01");
    // The pay slips on the fortnight last paid, not on February's, which has no movement.
    EXPECT_EQ(opens_on("payslip"), "2027/01-2");

    // The pay slips of the second fortnight, as one PDF.
    said = marta.form("06-desprendibles", "payslip",
                      with({{"--periodo", "2"}, {"--pdf", "desprendibles-202701-2.pdf"}}));
    ended_well("desprendibles", said);
    EXPECT_EQ(marta.download("desprendibles-202701-2.pdf").substr(0, 5), "%PDF-");

    // The self-assessment from its window: "Autoliquidar" on the desk's period, by company
    // (its default), every administrator marked and processed. Its ticked "Maneja Cree" box
    // gives the company's exoneration: P02's health at 4 %, not 12.5 %.
    // Its command on a copy of the database as it is now, for the window's last lines.
    const std::string before_self_assessment = bakery.dir.file("antes-autoliquidacion.db");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(bakery.db)) << rt::driver_message();
        ASSERT_TRUE(c.exec("VACUUM INTO '" + before_self_assessment + "'")) << rt::driver_message();
    }
    const std::string self_assessed =
        nomina("self-assessment --db " + testkit::shell_word(before_self_assessment) +
               " --usuario marta --anio 2027 --mes 1");
    ASSERT_TRUE(marta.open("autoliquidacion"));
    EXPECT_TRUE(marta.press("?OkButton")) << "sin Autoliquidar";
    marta.keep("07-autoliquidacion-proceso");
    EXPECT_TRUE(marta.press("?Ok")) << "sin Aceptar en el proceso";
    EXPECT_TRUE(marta.press("?Invertir")) << "sin la lista de entidades";
    marta.keep("07-autoliquidacion-entidades");
    EXPECT_TRUE(marta.press("?Procesar"));
    EXPECT_TRUE(marta.press("?Salir"));
    EXPECT_TRUE(marta.press("?Close"));
    said = marta.ended("07-autoliquidacion");
    window_ended_well("autoliquidación", said, marta.progress());
    // Eleven affiliations, the school-stage apprentice's health and occupational risks among
    // them.
    EXPECT_TRUE(has(said, "afiliaciones 11")) << said;
    EXPECT_TRUE(has(said, "Registros creados 11, borrados 0")) << said;
    // The records created and deleted are the command's, and so is every employee left out.
    static const std::regex made("creados [0-9]+, borrados [0-9]+");
    std::smatch made_by_window, made_by_command;
    ASSERT_TRUE(std::regex_search(said, made_by_window, made)) << said;
    ASSERT_TRUE(std::regex_search(self_assessed, made_by_command, made)) << self_assessed;
    EXPECT_EQ(made_by_window.str(), made_by_command.str()) << self_assessed;
    EXPECT_EQ(has(said, "Empleados sin autoliquidar"),
              has(self_assessed, "Empleados sin autoliquidar"))
        << said << "\n"
        << self_assessed;
    EXPECT_EQ(bakery.rows("SELECT EMPLEADO, SERVICIO, EMP_SS, DIAS_COT, CAST(IBC AS INTEGER), "
                          "CAST(COTIZ_OBL AS INTEGER) FROM AMA WHERE ANO = '2027' AND MES = '01' "
                          "AND EMPLEADO = 'P02' ORDER BY SERVICIO"),
              "P02 PE 25-14 30 4800000 768000|P02 RP 14-28 30 4800000 50200|"
              "P02 SA EPS010 30 4800000 192000");

    // A window's period as it opens, by itself: the self-assessment's month.
    auto window_month = [&marta]() {
        return marta.shown("?GLO:ANO_A") + "-" + marta.shown("?GLO:MES_M");
    };

    // The integrated return from its window: every branch of the period generated.
    ASSERT_TRUE(marta.open("generacion-planilla"));
    EXPECT_EQ(window_month(), "2027-01") << "generación de la planilla";
    marta.keep("08-planilla-ventana");
    EXPECT_TRUE(marta.press("?BUTTON7")) << "sin Todos";
    EXPECT_TRUE(marta.press("?CANCELBUTTON"));
    said = marta.ended("08-planilla");
    window_ended_well("planilla integrada", said, marta.progress());
    EXPECT_TRUE(has(said, "Filas de autoliquidación procesadas: 11 de 11")) << said;
    EXPECT_TRUE(has(said, "Líneas de la planilla borradas: 0, escritas: 4")) << said;
    EXPECT_EQ(bakery.rows("SELECT COUNT(*) FROM MUA WHERE PER_APO = '202701'"), "4");

    // The PILA file from its window: the period, the branch chosen in its list, the file's
    // name, Procesar; the file offered to the session.
    ASSERT_TRUE(marta.open("exportacion-pila"));
    EXPECT_EQ(window_month(), "2027-01") << "archivo PILA";
    EXPECT_TRUE(marta.press("?Button12")) << "sin la sucursal";
    EXPECT_TRUE(marta.choose("?Browse:1", 1)) << "sin la lista de sucursales";
    EXPECT_TRUE(marta.press("?Select"));
    EXPECT_EQ(marta.shown("?LOC:SUCURSAL_"), "PRINCIPAL");
    marta.fill("c:?GLO:ARHC", "pila-202701.txt");
    marta.keep("09-pila-ventana");
    EXPECT_TRUE(marta.press("?Button10")) << "sin Procesar";
    EXPECT_TRUE(marta.press("?Close"));
    said = marta.ended("09-pila");
    window_ended_well("archivo PILA", said, marta.progress());
    EXPECT_TRUE(has(said, "Archivo escrito: pila-202701.txt (5 líneas)")) << said;
    EXPECT_TRUE(has(said, "Encabezado: 4 empleados")) << said;
    const std::string pila = marta.download("pila-202701.txt");
    ASSERT_FALSE(pila.empty()) << "sin el archivo PILA para descargar: " << said;
    // The same file from the command line, on a copy of the database as it is now.
    const std::string copy = bakery.dir.file("copia.db");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(bakery.db)) << rt::driver_message();
        ASSERT_TRUE(c.exec("VACUUM INTO '" + copy + "'")) << rt::driver_message();
    }
    nomina("pila --db " + testkit::shell_word(copy) +
           " --usuario marta --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-linea.txt "
           "--carpeta " +
           testkit::shell_word(bakery.dir.path()));
    const std::string expected = testkit::read_file(bakery.dir.file("pila-linea.txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(pila == expected) << "el archivo PILA del escritorio difiere del de nomina pila";
    // The generation's window said what its command says: the same rows walked and lines.
    const std::string generated = nomina("integrated-return --db " + testkit::shell_word(copy) +
                                         " --usuario marta --anio 2027 --mes 1");
    EXPECT_TRUE(has(generated, "Filas de autoliquidación procesadas: 11 de 11")) << generated;
    EXPECT_TRUE(has(generated, "Líneas de la planilla borradas: 4, escritas: 4")) << generated;
    // The return's review, on the month by itself, lists the lines its command wrote.
    ASSERT_TRUE(marta.open("revision-planilla"));
    EXPECT_EQ(window_month(), "2027-01") << "revisión de la planilla";
    EXPECT_TRUE(marta.press("?Close")) << "sin Salir en la revisión";
    said = marta.ended("09-revision-planilla");
    static const std::regex written("escritas: ([0-9]+)");
    std::smatch written_by_command;
    ASSERT_TRUE(std::regex_search(generated, written_by_command, written)) << generated;
    EXPECT_TRUE(has(said, "Revisión de la planilla integrada de 2027/01: " +
                              written_by_command[1].str() + " líneas"))
        << said;
    marta.browser().quit();

    // ---- The accountant: carlos, with the accounting role.
    Clerk carlos(port, shots);
    ASSERT_TRUE(carlos.sign_in("carlos", why)) << why;
    const std::vector<std::pair<std::string, std::string>> books = {{"--anio-contable", "2027"},
                                                                    {"--mes-contable", "01"}};
    auto books_with = [&books](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.begin(), books.begin(), books.end());
        return more;
    };
    // The payroll's posting from its window, on January by itself: its periods registered,
    // Aceptar; it ends with what it posted, each line as the command prints it.
    ASSERT_TRUE(carlos.open("contabilizacion-nomina"));
    EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
    EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
    EXPECT_TRUE(carlos.press("?OkButton")) << "sin Aceptar";
    EXPECT_TRUE(carlos.press("?Cancel"));
    const std::string posted = carlos.ended("10-contabilizacion-ventana");
    EXPECT_TRUE(has(posted, "Ventana cerrada: completada")) << posted;
    EXPECT_TRUE(has(posted, "Fallas contadas en la contabilización: 0")) << posted;
    EXPECT_TRUE(has(posted, "Contabilización de nómina en el periodo contable 2027/01")) << posted;
    // The form opens on the same month by itself; run again it replaces the window's posting
    // (the lines it wrote counted as deleted) and prints the same periods and vouchers.
    EXPECT_EQ(carlos.form_value("post", "--anio-contable") + "-" +
                  carlos.form_value("post", "--mes-contable"),
              "2027-01");
    const std::string by_form = carlos.form("10-contabilizacion", "post", {});
    ended_well("post", by_form);
    static const std::regex deleted("borradas [0-9]+");
    const std::string form_lines = std::regex_replace(by_form, deleted, "borradas N");
    std::istringstream window_lines(std::regex_replace(posted, deleted, "borradas N"));
    long compared = 0;
    for (std::string l; std::getline(window_lines, l);) {
        if (l.rfind("Periodo 01/01 de enero de 2027", 0) != 0 && l.rfind("  Comprobante ", 0) != 0)
            continue;
        ++compared;
        EXPECT_TRUE(has(form_lines, l)) << l << "\n" << by_form;
    }
    EXPECT_EQ(compared, 4) << posted;

    // A copy of the database as it is now, for a window's command.
    auto copy_now = [&bakery](const std::string& name) {
        const std::string path = bakery.dir.file(name);
        rt::Connection c;
        EXPECT_TRUE(c.open(bakery.db)) << rt::driver_message();
        EXPECT_TRUE(c.exec("VACUUM INTO '" + path + "'")) << rt::driver_message();
        return path;
    };
    // Every summary line of the command (its periods, counts, vouchers and failures) among
    // the window's last lines; how many were compared.
    auto same_lines = [](const std::string& command, const std::string& window,
                         const std::vector<std::string>& starts) {
        long compared = 0;
        std::istringstream lines(command);
        for (std::string l; std::getline(lines, l);) {
            l = rt::trim(l);
            bool summary = false;
            for (const std::string& start : starts) summary |= l.rfind(start, 0) == 0;
            if (!summary) continue;
            ++compared;
            EXPECT_TRUE(has(window, l)) << l << "\n" << window;
        }
        return compared;
    };
    // The provisions from their window, on the month it opens on by itself: its last lines
    // are the command's on a copy.
    {
        const std::string copy = copy_now("antes-provisiones.db");
        const std::string command =
            nomina("post provisions --db " + testkit::shell_word(copy) +
                   " --usuario carlos --anio-contable 2027 --mes-contable 01");
        ASSERT_TRUE(carlos.open("provisiones"));
        EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
        EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
        EXPECT_TRUE(carlos.press("?BtnGenerar")) << "sin Generar";
        EXPECT_TRUE(carlos.press("?Close"));
        const std::string said = carlos.ended("11-provisiones-ventana");
        // Done, its failures counted as its command counts them (compared below).
        EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << said;
        EXPECT_GE(same_lines(command, said,
                             {"Periodo ", "Líneas escritas", "Líneas de la contabilización",
                              "Comprobante ", "Fallas contadas"}),
                  4)
            << command;
    }
    // The payroll contributions (family fund, ICBF, SENA) from the same window: its last
    // lines are those of their command on a copy.
    {
        const std::string copy = copy_now("antes-parafiscales.db");
        const std::string command =
            nomina("post contributions --db " + testkit::shell_word(copy) +
                   " --usuario carlos --anio-contable 2027 --mes-contable 01");
        ASSERT_TRUE(carlos.open("parafiscales"));
        EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
        EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
        EXPECT_TRUE(carlos.press("?BtnGenerar")) << "sin Generar";
        EXPECT_TRUE(carlos.press("?Close"));
        const std::string said = carlos.ended("12-parafiscales-ventana");
        EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << said;
        EXPECT_GE(same_lines(command, said,
                             {"Periodo ", "Líneas escritas", "Líneas de la contabilización",
                              "Comprobante ", "Fallas contadas"}),
                  4)
            << command;
    }
    // The PILA's posting from its window, on the month it opens on and its return's month,
    // the vouchers typed: its last lines are the command's on a copy.
    {
        const std::string copy = copy_now("antes-contabilizacion-pila.db");
        const std::string command =
            nomina("post pila --db " + testkit::shell_word(copy) +
                   " --usuario carlos --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 "
                   "--comprobante AUT --comprobante-parafiscales PAR");
        ASSERT_TRUE(carlos.open("contabilizacion-pila"));
        EXPECT_EQ(carlos.shown("?GLO:ANO_A") + "-" + carlos.shown("?GLO:MES_M"), "2027-01");
        EXPECT_EQ(carlos.shown("?GLO:ANO") + "-" + carlos.shown("?GLO:MES"), "2027-01");
        EXPECT_TRUE(carlos.fill("c:?LOC:COMPROBANTE", "AUT"));
        EXPECT_TRUE(carlos.fill("c:?LOC:COMPROBANTEPRF", "PAR"));
        EXPECT_TRUE(carlos.press("?Ok")) << "sin Aceptar";
        carlos.press("?Cancel");
        const std::string said = carlos.ended("13-contabilizacion-pila-ventana");
        EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << said;
        EXPECT_GE(same_lines(command, said, {"Líneas ", "Comprobante ", "Fallas contadas"}), 2)
            << command;
    }

    // The export from its window, on the month it opens on by itself (the one last posted),
    // its policy and file typed: its last lines are the command's on a copy.
    {
        const std::string copy = copy_now("antes-exportacion.db");
        testkit::TempDir elsewhere;
        const std::string command =
            nomina("export --db " + testkit::shell_word(copy) +
                   " --usuario carlos --anio-contable 2027 --mes-contable 01 --politica CSV "
                   "--archivo contabilidad-ventana.csv --carpeta " +
                   testkit::shell_word(elsewhere.path()));
        ASSERT_TRUE(carlos.open("exportacion-contable"));
        EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
        EXPECT_TRUE(carlos.fill("c:?GLO:Archivo", "CSV"));
        EXPECT_TRUE(carlos.fill("c:?GLO:OUPUT", "contabilidad-ventana.csv"));
        EXPECT_TRUE(carlos.press("?OkButton")) << "sin Generar";
        // Its questions (the file of an earlier export replaced) answered as the command's.
        for (int i = 0; i < 3 && !carlos.asked().empty(); ++i)
            if (!carlos.answer("si")) carlos.answer("aceptar");
        carlos.press("?Cancel");
        const std::string said = carlos.ended("14-exportacion-ventana");
        EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << said;
        // The file named as the window names it, wherever the command put its own.
        const std::regex folder("Archivo [^\n]*/contabilidad-ventana.csv");
        EXPECT_GE(
            same_lines(std::regex_replace(command, folder, "Archivo contabilidad-ventana.csv"),
                       said, {"Archivo ", "Débitos ", "Créditos "}),
            3)
            << command;
    }

    const struct {
        const char* shot;
        const char* form;
        std::vector<std::pair<std::string, std::string>> fields;
    } postings[] = {
        {"11-provisiones", "post-provisions", books},
        {"12-parafiscales", "post-contributions", books},
        {"13-contabilizacion-pila", "post-pila",
         books_with({{"--anio", "2027"},
                     {"--mes", "01"},
                     {"--comprobante", "AUT"},
                     {"--comprobante-parafiscales", "PAR"}})},
        {"14-exportacion", "export",
         books_with({{"--politica", "CSV"}, {"--archivo", "contabilidad-202701.csv"}})},
        {"15-revision", "posting-review", books},
    };
    for (const auto& p : postings) {
        said = carlos.form(p.shot, p.form, p.fields);
        ended_well(p.form, said);
    }
    // The posting controls from their window, on the month by itself: its vouchers, sums and
    // totals are those of the review's command on a copy.
    {
        const std::string copy = copy_now("antes-controles.db");
        const std::string command =
            nomina("posting-review --db " + testkit::shell_word(copy) +
                   " --usuario carlos --anio-contable 2027 --mes-contable 01");
        ASSERT_TRUE(carlos.open("controles-contabilizacion"));
        EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
        EXPECT_TRUE(carlos.press("?Button7")) << "sin Iniciar";
        EXPECT_TRUE(carlos.press("?Cancel"));
        const std::string said = carlos.ended("15-controles-ventana");
        EXPECT_GE(same_lines(command, said,
                             {"Comprobantes contabilizados", "AUT ", "NOM ", "PAR ", "PRF ", "PRV ",
                              "Totales:"}),
                  7)
            << command;
    }
    // Every voucher of the month balanced, each posting there; the family fund's rounding of
    // the overtime's contribution, which the return takes to the next hundred, in PAR.
    EXPECT_EQ(bakery.rows("SELECT COMPROBANTE, CASE WHEN ROUND(SUM(CASE WHEN TIPO = 'DB' THEN "
                          "VALOR ELSE 0 END), 2) = ROUND(SUM(CASE WHEN TIPO = 'CR' THEN VALOR "
                          "ELSE 0 END), 2) THEN 'cuadrado' ELSE 'descuadrado' END FROM MCN WHERE "
                          "ANO = '2027' AND MES = '01' GROUP BY COMPROBANTE ORDER BY COMPROBANTE"),
              "AUT cuadrado|NOM cuadrado|PAR cuadrado|PRF cuadrado|PRV cuadrado");
    // The overtime on its expense account, P01 the third party.
    EXPECT_EQ(bakery.rows("SELECT COD_CONTABLE, TIPO, CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE "
                          "ANO = '2027' AND MES = '01' AND COMPROBANTE = 'NOM' AND EMPLEADO = "
                          "'P01' AND COD_CONTABLE = '510515' GROUP BY COD_CONTABLE, TIPO"),
              "510515 DB 45238");
    // The export downloaded: its lines carry the month's debits and credits.
    const std::string csv = carlos.download("contabilidad-202701.csv");
    ASSERT_FALSE(csv.empty()) << "sin la exportación para descargar";
    double debits = 0, credits = 0;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t last = line.rfind(','), side = line.rfind(',', last - 1);
        const double v = std::stod(line.substr(last + 1));
        (line.substr(side + 1, last - side - 1) == "DB" ? debits : credits) += v;
    }
    EXPECT_EQ(std::to_string(std::llround(debits)) + " " + std::to_string(std::llround(credits)),
              bakery.rows("SELECT CAST(ROUND(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 END), "
                          "0) AS INTEGER) || ' ' || CAST(ROUND(SUM(CASE WHEN TIPO = 'CR' THEN "
                          "VALOR ELSE 0 END), 0) AS INTEGER) FROM MCN WHERE ANO = '2027' AND "
                          "MES = '01'"));
    carlos.browser().quit();

    // ---- marta closes the self-assessment: the menu offers January, the month it works next.
    Clerk marta_again(port, shots);
    ASSERT_TRUE(marta_again.sign_in("marta", why)) << why;
    EXPECT_EQ(marta_again.menu_value("cierre-autoliquidacion", "ano") + "/" +
                  marta_again.menu_value("cierre-autoliquidacion", "mes"),
              "2027/01");
    const std::string calendars =
        "SELECT MES, ESTADO FROM CAT WHERE ANO = '2027' AND MES IN "
        "('01', '02') AND TIPO_PLANILLA = 'I' ORDER BY MES";
    ASSERT_EQ(bakery.rows(calendars), "01 |02 ");
    // February, with nothing in it while January is open: refused, nothing written.
    ASSERT_TRUE(marta_again.open_on("cierre-autoliquidacion", "02"));
    EXPECT_TRUE(marta_again.press("?Button2"));
    said = marta_again.ended("16-cierre-febrero");
    EXPECT_TRUE(has(said,
                    "El período de autoliquidación 2027/02 no tiene registros de "
                    "autoliquidación y el período 2027/01 sigue abierto"))
        << said;
    EXPECT_EQ(bakery.rows(calendars), "01 |02 ");
    // The closing's command, on a copy of the database as it is now, for the window's lines.
    const std::string before_closing = bakery.dir.file("antes-del-cierre.db");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(bakery.db)) << rt::driver_message();
        ASSERT_TRUE(c.exec("VACUUM INTO '" + before_closing + "'")) << rt::driver_message();
    }
    const std::string by_command =
        nomina("close-period --db " + testkit::shell_word(before_closing) +
               " --usuario marta --anio 2027 --mes 1");
    // January: asked first, naming the month and what it holds; closed once answered.
    ASSERT_TRUE(marta_again.open_on("cierre-autoliquidacion", ""));
    EXPECT_TRUE(marta_again.press("?Button2"));
    const std::string question = marta_again.asked();
    EXPECT_TRUE(has(question,
                    "¿Cierra el período de autoliquidación 2027/01? Tiene 11 registros "
                    "de autoliquidación de 4 empleados y 4 líneas de la planilla "
                    "integrada"))
        << question;
    marta_again.keep("17-cierre-pregunta");
    EXPECT_TRUE(marta_again.answer("si"));
    said = marta_again.ended("17-cierre-enero");
    EXPECT_TRUE(has(said, "Ventana cerrada: completada")) << said;
    EXPECT_TRUE(has(said, "Calendario 2027/01: cerrado")) << said;
    // Its last lines are the command's: the employees read, the affiliations changed, the
    // calendar's state.
    long closing_lines = 0;
    std::istringstream closing_said(said);
    for (std::string l; std::getline(closing_said, l);) {
        if (l.rfind("Empleados revisados: ", 0) != 0 &&
            l.rfind("Afiliaciones actualizadas: ", 0) != 0 && l.rfind("Calendario ", 0) != 0)
            continue;
        ++closing_lines;
        EXPECT_TRUE(has(by_command, l)) << l << "\n" << by_command;
    }
    EXPECT_EQ(closing_lines, 3) << said;
    EXPECT_EQ(bakery.rows(calendars), "01 1|02 ");
    // The self-assessment's next month is February now: its forms and windows open on it.
    EXPECT_EQ(marta_again.form_value("self-assessment", "--mes"), "02");
    ASSERT_TRUE(marta_again.open("generacion-planilla"));
    EXPECT_EQ(marta_again.shown("?GLO:ANO_A") + "-" + marta_again.shown("?GLO:MES_M"), "2027-02");
    marta_again.browser().quit();
    // The month's one failure (February's closing refused) was its window's, told on its
    // page: the desk stopped with Ctrl+C ends well, and says what its windows told.
    EXPECT_EQ(server.stop(), 0) << server.rest;
    EXPECT_TRUE(has(server.rest, "Fallas reportadas: 0")) << server.rest;
    EXPECT_TRUE(has(server.rest, "cada una dicha en su página: 1)")) << server.rest;
}

// Two accountants and the payroll clerk of the bakery at the desk at once, each with his role
// alone. A posting cancelled while it writes leaves the books as they were; a posting waiting
// on its question holds nothing the other accountant's posting waits for: that one is refused
// at once, naming it; the provisions beside the clerk's payroll still running are refused,
// naming that payroll. The runs are held at their locks by
// the test kit's hold point, never by timing.
TEST(DeskBrowserMonth, TwoAccountantsAndTheClerkAtOnceAreToldAtOnceAndACancelUndoes) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    Bakery bakery;
    const std::string on = " --db " + testkit::shell_word(bakery.db);
    nomina("rights --usuario ana --rol contabilidad" + on);
    nomina("desk-user --usuario ana" + on, "clave-de-ana\n");
    // The first fortnight paid, closed and posted by the head of the office.
    const std::string jefe = on + " --usuario jefe";
    const std::string first = " --anio 2027 --mes 01 --periodo 1";
    nomina("payroll" + first + jefe);
    nomina("close-payroll" + first + jefe);
    nomina("post" + first + jefe);
    const std::string books =
        "SELECT CNSMCN, COMPROBANTE, COD_CONTABLE, EMPLEADO, TIPO, CAST(VALOR AS INTEGER), "
        "PERIODO_N FROM MCN ORDER BY CNSMCN";
    const std::string posted_before = bakery.rows(books);
    ASSERT_FALSE(posted_before.empty());

    // A posting and a payroll stop once right after they take their lock, until the test lets
    // them go. Each window runs in a process of its own: a hold at every lock would stop the
    // provisions' window too, at its own lock beside the held payroll.
    testkit::Hold held(bakery.dir.path(), "BLOQUEO demla:WicContMLQ|BLOQUEO O_lqd");
    held.put_in_environment();
    Child server;
    ASSERT_TRUE(server.start({kBin, "desk", "--db", bakery.db, "--puerto", "0"}));
    for (const char* name : {"NOMINA_TEST_HOLD", "NOMINA_TEST_HOLD_AT", "NOMINA_TEST_HOLD_INSIDE"})
        unsetenv(name);
    const std::string line = server.line();
    const auto at = line.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    const int port = std::stoi(line.substr(at + 10));
    const std::filesystem::path shots =
        std::filesystem::path(NOMINA_SCREENSHOT_DIR) / "panaderia-a-la-vez";
    std::filesystem::create_directories(shots);
    Clerk marta(port, shots), carlos(port, shots), ana(port, shots);
    std::string why;
    ASSERT_TRUE(marta.sign_in("marta", why)) << why;
    ASSERT_TRUE(carlos.sign_in("carlos", why)) << why;
    ASSERT_TRUE(ana.sign_in("ana", why)) << why;

    // carlos's posting of January, Salir pressed while it runs: asked whether it replaces the
    // earlier posting, he goes on; it stops at its next line, undoes what it wrote and says
    // so; the books are as they were.
    ASSERT_TRUE(carlos.open("contabilizacion-nomina"));
    EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2027-01");
    EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
    ASSERT_TRUE(carlos.press_now("?OkButton")) << "sin Aceptar";
    ASSERT_TRUE(held.wait_held());
    ASSERT_TRUE(carlos.cancel_run("?Cancel")) << "sin Salir mientras corre";
    held.release();
    EXPECT_TRUE(has(carlos.asked(), "Borra")) << carlos.asked();
    EXPECT_TRUE(carlos.answer("aceptar"));
    const std::string cancelled = carlos.ended("01-contabilizacion-cancelada");
    EXPECT_TRUE(has(cancelled,
                    "Contabilización cancelada: se deshizo lo que escribió; la "
                    "contabilización anterior queda como estaba"))
        << cancelled;
    EXPECT_TRUE(has(cancelled, "Ventana cerrada: cancelada")) << cancelled;
    EXPECT_EQ(bakery.rows(books), posted_before);

    // carlos posts the first fortnight alone (the second, not paid yet, off the list) and waits
    // on his question; ana's posting of the same month is refused at once, naming his, in the
    // office's words.
    ASSERT_TRUE(carlos.open("contabilizacion-nomina"));
    EXPECT_TRUE(carlos.press("?Button6"));
    EXPECT_TRUE(carlos.choose("?List:QCN", 2)) << "sin la segunda quincena en la lista";
    EXPECT_TRUE(carlos.press("?Button7")) << "sin Borrar Nomina";
    EXPECT_TRUE(carlos.press("?OkButton"));
    EXPECT_TRUE(has(carlos.asked(), "Borra")) << carlos.asked();
    ASSERT_TRUE(ana.open("contabilizacion-nomina"));
    EXPECT_TRUE(ana.press("?Button6"));
    EXPECT_TRUE(ana.choose("?List:QCN", 2));
    EXPECT_TRUE(ana.press("?Button7"));
    EXPECT_TRUE(ana.press("?OkButton"));
    ana.press("?Cancel");
    const std::string refused = ana.ended("02-contabilizacion-de-ana");
    EXPECT_TRUE(has(refused, "Contabilización no realizada: la contabilización de la nómina de "))
        << refused;
    EXPECT_TRUE(has(refused, ", la tiene carlos en la contabilización de la nómina desde las "))
        << refused;
    EXPECT_FALSE(has(refused, "database")) << refused;
    EXPECT_TRUE(has(refused, "Ventana cerrada: proceso no realizado")) << refused;
    // carlos answers: his posting replaces the earlier one, line for line.
    EXPECT_TRUE(carlos.answer("aceptar"));
    carlos.press("?Cancel");
    const std::string posted = carlos.ended("03-contabilizacion-de-carlos");
    EXPECT_TRUE(has(posted, "Ventana cerrada: completada")) << posted;
    EXPECT_TRUE(has(posted, "Fallas contadas en la contabilización: 0")) << posted;
    const auto lines_before = std::count(posted_before.begin(), posted_before.end(), '|') + 1;
    EXPECT_EQ(bakery.rows("SELECT COUNT(*) FROM MCN WHERE PERIODO_N = '1'"),
              std::to_string(lines_before));

    // marta's payroll of the second fortnight, held once it has its lock.
    held.rearm();
    EXPECT_EQ(marta.form_value("payroll", "--periodo"), "2");
    ASSERT_TRUE(marta.start_form("04-nomina-q2", "payroll", {}));
    ASSERT_TRUE(held.wait_held());
    const std::string payroll_named =
        "la nómina de enero de 2027, 2.ª quincena, la tiene marta en la liquidación de nómina "
        "desde las ";
    // The provisions of January read both fortnights: refused, naming her payroll, nothing
    // written.
    ASSERT_TRUE(carlos.open("provisiones"));
    carlos.fill("c:?glo:mes_m", "01");
    carlos.fill("c:?glo:ano_a", "2027");
    EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
    EXPECT_TRUE(carlos.press("?BtnGenerar")) << "sin Generar";
    carlos.press("?Close");
    const std::string provisions = carlos.ended("05-provisiones-rechazadas");
    EXPECT_TRUE(has(provisions, payroll_named)) << provisions;
    EXPECT_FALSE(has(provisions, "Ventana cerrada: completada")) << provisions;
    EXPECT_EQ(bakery.rows("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'PRV'"), "0");

    // marta's payroll, let go, ends whole.
    held.release();
    const std::string paid = marta.ended("04-nomina-q2");
    EXPECT_TRUE(has(paid, "terminó bien (estado 0)")) << paid;
    marta.browser().quit();
    carlos.browser().quit();
    ana.browser().quit();
    EXPECT_EQ(server.stop(), 0) << server.rest;
}

}  // namespace
