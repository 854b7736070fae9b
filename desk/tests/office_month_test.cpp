// The bakery of docs/import/panaderia through its whole January 2027 from the desk, in a real
// browser: its first day (init, its files, the year opened) from the command line, then the
// payroll clerk with the payroll, social-security and documents roles and the accountant with
// the accounting role alone do the month from their menus. Each step's page is kept as a
// screenshot in the build tree (desk/tests/capturas/panaderia).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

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
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using desk_browser::base64_decode;
using desk_browser::Browser;
using desk_browser::Child;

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

// A user at the desk in the browser: his menu's forms and windows, what each run showed, and
// the files offered to his session.
class Clerk {
  public:
    Clerk(int port, const std::filesystem::path& shots)
        : port_(port), site_("http://127.0.0.1:" + std::to_string(port)), shots_(shots) {}
    bool sign_in(const std::string& user, std::string& why) {
        if (!b_.start(why)) return false;
        b_.go(site_ + "/");
        b_.type(b_.find("#usuario"), user);
        b_.type(b_.find("#clave"), "clave-de-" + user);
        b_.click(b_.find("#entrar"));
        if (b_.find("#salir").empty() && b_.find("[id^='abrir-']").empty()) {
            why = user + " no entró al escritorio: " + b_.source();
            return false;
        }
        cookie_ = "nomina_escritorio=" + b_.cookie("nomina_escritorio");
        return true;
    }
    // A command's form from the menu: its fields typed or chosen, Ejecutar, and what the run
    // ended saying (its #fin and its lines); the files it offers are kept by name.
    std::string form(const std::string& shot, const std::string& id,
                     const std::vector<std::pair<std::string, std::string>>& fields) {
        if (!open("orden-" + id)) return "sin orden-" + id + " en el menú";
        if (b_.find("#ejecutar").empty()) return "sin el formulario de " + id;
        for (const auto& [name, value] : fields) {
            if (!fill("o:" + name, value)) return name + " no está en el formulario de " + id;
        }
        keep(shot + "-formulario");
        b_.click(b_.find("#ejecutar"));
        return ended(shot);
    }
    // A window from the menu.
    bool open(const std::string& entry) {
        b_.go(site_ + "/");
        const std::string e = b_.find("#abrir-" + entry);
        if (e.empty()) return false;
        b_.click(e);
        return true;
    }
    // A field of the page typed, chosen in its list, or a file given to it.
    bool fill(const std::string& name, const std::string& value) {
        const std::string file = b_.find("input[type='file'][name='" + name + "']", 200);
        if (!file.empty()) {
            b_.attach(file, value);
            return true;
        }
        const std::string box = b_.find("input[name='" + name + "']", 300);
        if (!box.empty()) {
            b_.type(box, value);
            return true;
        }
        const std::string choice =
            b_.find("select[name='" + name + "'] option[value='" + value + "']", 1000);
        if (choice.empty()) return false;
        b_.click(choice);
        return true;
    }
    // A button of the window, by its control's name, pressed once the window waits for the
    // person; then the page as the window left it (waiting again, or closed).
    bool press(const std::string& control) {
        return click_once("button[name='pulsar'][value='" + control + "']");
    }
    // A row of the window's list chosen, by the list's name and the row's number.
    bool choose(const std::string& list, int row) {
        return click_once("button.fila[value='" + list + "|" + std::to_string(row) + "']");
    }
    // The value a field of the window shows.
    std::string shown(const std::string& name) {
        const std::string field = b_.find("[name='c:" + name + "']", 2000);
        if (field.empty()) return {};
        nlohmann::json v = b_.property(field, "value");
        return v.is_string() ? v.get<std::string>() : std::string();
    }
    // What the run or window ended saying, its page kept; the files it offers kept by name.
    std::string ended(const std::string& shot) {
        const std::string end = b_.find("#fin", 240000);
        keep(shot);
        if (end.empty()) return "no terminó: " + b_.text(b_.find("body", 0));
        static const std::regex offered(
            "href=\\\\?\"(/(?:descarga/[0-9a-f]+/[^\"\\\\]+|ventana/[0-9a-f]+/archivo/"
            "[0-9]+))\\\\?\"[^>]*>([^<]+)</a>");
        const std::string source = b_.source();
        for (std::sregex_iterator m(source.begin(), source.end(), offered), e; m != e; ++m)
            links_[(*m)[2]] = (*m)[1];
        const std::string result = b_.find("#resultado", 0);
        return b_.text(end) + "\n" + (result.empty() ? std::string() : b_.text(result));
    }
    void keep(const std::string& shot) {
        std::ofstream(shots_ / (shot + ".png"), std::ios::binary) << base64_decode(b_.screenshot());
    }
    // A file the session was offered, fetched with its own cookie; empty when none.
    std::string download(const std::string& name) {
        if (!links_.count(name)) return {};
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        auto r = c.Get(links_[name].c_str(), {{"Cookie", cookie_}});
        return r && r->status == 200 ? r->body : std::string();
    }
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        for (const auto& [name, link] : links_) names.push_back(name);
        return names;
    }
    Browser& browser() { return b_; }

  private:
    // The window's state as its page polls it: its version, whether it waits for the person,
    // whether it has closed.
    nlohmann::json state() {
        const std::string url = b_.url();
        const auto at = url.find("/ventana/");
        if (at == std::string::npos) return nlohmann::json::object();
        std::string id = url.substr(at + 9);
        id = id.substr(0, id.find_first_of("/?#"));
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        auto r = c.Get(("/ventana/" + id + "/estado").c_str(), {{"Cookie", cookie_}});
        if (!r || r->status != 200) return nlohmann::json::object();
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json::object() : j;
    }
    bool click_once(const std::string& css) {
        if (!settle(page_version() - 1)) return false;
        const std::string button = b_.find(css, 2000);
        if (button.empty()) return false;
        const long before = state().value("version", -1L);
        b_.click(button);
        return settle(before);
    }
    // The version of the window the page shows.
    long page_version() {
        const std::string main = b_.find("main#ventana", 2000);
        if (main.empty()) return -1;
        nlohmann::json v = b_.attribute(main, "data-version");
        return v.is_string() ? std::stol(v.get<std::string>()) : -1;
    }
    // Waits until the window has moved past `version` and waits for the person again, or has
    // closed; the page is then shown as it is (what was typed in it kept when it is the one
    // shown already).
    bool settle(long version) {
        for (int i = 0; i < 2400; ++i) {
            const nlohmann::json j = state();
            if (j.empty()) return false;  // no window's page
            if (j.value("terminada", false) ||
                (j.value("esperando", false) && j.value("version", -1L) > version)) {
                if (j.value("version", -1L) != page_version()) b_.go(b_.url());
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    int port_;
    std::string site_;
    std::filesystem::path shots_;
    Browser b_;
    std::string cookie_;
    std::map<std::string, std::string> links_;
};

// What a finished run of a form must say: it ended well and counted no failure.
void ended_well(const std::string& step, const std::string& said) {
    EXPECT_TRUE(has(said, "terminó bien (estado 0)")) << step << "\n" << said;
    EXPECT_TRUE(has(said, "Fallas reportadas: 0")) << step << "\n" << said;
}
// And a window, closed by its own button once its process ran: no failure counted.
void window_ended_well(const std::string& step, const std::string& said) {
    EXPECT_TRUE(has(said, "Ventana cerrada")) << step << "\n" << said;
    EXPECT_TRUE(has(said, "Fallas reportadas: 0")) << step << "\n" << said;
}

TEST(DeskBrowserMonth, ABakerysJanuaryIsDoneFromTheDeskByItsClerkAndItsAccountant) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    Bakery bakery;
    Child server;
    ASSERT_TRUE(server.start(
        {kBin, "desk", "--db", bakery.db, "--puerto", "0", "--anio", "2027", "--mes", "01"}));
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

    // The first fortnight paid and closed.
    std::string said = marta.form("01-nomina-q1", "payroll", with({{"--periodo", "1"}}));
    ended_well("nómina de la primera quincena", said);
    EXPECT_TRUE(has(said, "empleados liquidados: 4")) << said;
    EXPECT_EQ(payroll_lines("1"), fortnight);
    said =
        marta.form("02-cierre-q1", "close-payroll",
                   with({{"--tipo-nomina", "01"}, {"--clase-nomina", "01"}, {"--periodo", "1"}}));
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
    said = marta.form("04-nomina-q2", "payroll", with({{"--periodo", "2"}}));
    ended_well("nómina de la segunda quincena", said);
    EXPECT_TRUE(has(said, "empleados liquidados: 4")) << said;
    EXPECT_EQ(bakery.rows("SELECT CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = "
                          "'01' AND PERIODO = '2' AND EMPLEADO = 'P01' AND CONCEPTO = '0030'"),
              "45238");
    // Its health and pension of 4 % and the employer's 12 % on the fortnight's 995,238.
    EXPECT_EQ(payroll_lines("2"),
              "P01 0001 950000|P01 0020 135000|P01 0030 45238|P01 0600 119429|P01 1001 39810|"
              "P01 1002 39810|P02 0001 2400000|P02 0600 288000|P02 1001 96000|P02 1002 96000");
    said =
        marta.form("05-cierre-q2", "close-payroll",
                   with({{"--tipo-nomina", "01"}, {"--clase-nomina", "01"}, {"--periodo", "2"}}));
    ended_well("cierre de la segunda quincena", said);
    EXPECT_EQ(closed("2"), "1");

    // The pay slips of the second fortnight, as one PDF.
    said = marta.form("06-desprendibles", "payslip",
                      with({{"--periodo", "2"}, {"--pdf", "desprendibles-202701-2.pdf"}}));
    ended_well("desprendibles", said);
    EXPECT_EQ(marta.download("desprendibles-202701-2.pdf").substr(0, 5), "%PDF-");

    // The self-assessment from its window: "Autoliquidar" on the desk's period, by company
    // (its default), every administrator marked and processed. Its ticked "Maneja Cree" box
    // gives the company's exoneration: P02's health at 4 %, not 12.5 %.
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
    window_ended_well("autoliquidación", said);
    // Eleven affiliations, the school-stage apprentice's health and occupational risks among
    // them.
    EXPECT_TRUE(has(said, "afiliaciones 11")) << said;
    EXPECT_TRUE(has(said, "Registros creados 11, borrados 0")) << said;
    EXPECT_EQ(bakery.rows("SELECT EMPLEADO, SERVICIO, EMP_SS, DIAS_COT, CAST(IBC AS INTEGER), "
                          "CAST(COTIZ_OBL AS INTEGER) FROM AMA WHERE ANO = '2027' AND MES = '01' "
                          "AND EMPLEADO = 'P02' ORDER BY SERVICIO"),
              "P02 PE 25-14 30 4800000 768000|P02 RP 14-28 30 4800000 50200|"
              "P02 SA EPS010 30 4800000 192000");

    // A window's period: the year and month typed, the calendar chosen in its list.
    auto period = [&marta](const std::string& window) {
        marta.fill("c:?GLO:ANO_A", "2027");
        marta.fill("c:?GLO:MES_M", "01");
        EXPECT_TRUE(marta.press("?CallLookup")) << window;
        EXPECT_TRUE(marta.choose("?Browse:1", 1)) << window << ": sin la lista de calendarios";
        EXPECT_TRUE(marta.press("?Select")) << window;
        EXPECT_EQ(marta.shown("?GLO:ANO_A") + "-" + marta.shown("?GLO:MES_M"), "2027-01") << window;
    };

    // The integrated return from its window: every branch of the period generated.
    ASSERT_TRUE(marta.open("generacion-planilla"));
    period("generación de la planilla");
    marta.keep("08-planilla-ventana");
    EXPECT_TRUE(marta.press("?BUTTON7")) << "sin Todos";
    EXPECT_TRUE(marta.press("?CANCELBUTTON"));
    said = marta.ended("08-planilla");
    window_ended_well("planilla integrada", said);
    EXPECT_TRUE(has(said, "Filas de autoliquidación procesadas: 11 de 11")) << said;
    EXPECT_TRUE(has(said, "Líneas del MUA borradas: 0, escritas: 4")) << said;
    EXPECT_EQ(bakery.rows("SELECT COUNT(*) FROM MUA WHERE PER_APO = '202701'"), "4");

    // The PILA file from its window: the period, the branch chosen in its list, the file's
    // name, Procesar; the file offered to the session.
    ASSERT_TRUE(marta.open("exportacion-pila"));
    period("archivo PILA");
    EXPECT_TRUE(marta.press("?Button12")) << "sin la sucursal";
    EXPECT_TRUE(marta.choose("?Browse:1", 1)) << "sin la lista de sucursales";
    EXPECT_TRUE(marta.press("?Select"));
    EXPECT_EQ(marta.shown("?LOC:SUCURSAL_"), "PRINCIPAL");
    marta.fill("c:?GLO:ARHC", "pila-202701.txt");
    marta.keep("09-pila-ventana");
    EXPECT_TRUE(marta.press("?Button10")) << "sin Procesar";
    EXPECT_TRUE(marta.press("?Close"));
    said = marta.ended("09-pila");
    window_ended_well("archivo PILA", said);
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
    const struct {
        const char* shot;
        const char* form;
        std::vector<std::pair<std::string, std::string>> fields;
    } postings[] = {
        {"10-contabilizacion", "post", books},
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
    EXPECT_EQ(server.stop(), 0) << server.rest;
}

}  // namespace
