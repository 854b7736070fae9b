// The desk served by `nomina desk` on the demo company, on the engine of the test database
// (SQLite, or the server NOMINA_TEST_PG names): the sign-in and its refusals, the menu under
// the rights, two users at once, and the closing of December 2026 and the employees' browse
// with its query form driven from a real browser.
#include "desk/desk.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <semaphore>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/tables/ofi.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "desk/registry.h"
#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "desk/tests/page_reading.h"
#include "desk/tests/window_openings.h"
#include "integrated/flatfile.h"
#include "integrated/generation/summary.h"
#include "integrated/tosk4.h"
#include "legal/export/expmcn.h"
#include "legal/export/files.h"
#include "runtime/errors.h"
#include "runtime/process.h"
#include "runtime/replacement_file.h"
#include "runtime/report.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using desk_browser::base64_decode;
using desk_browser::Browser;
using desk_browser::Child;

const std::string kBin = NOMINA_BIN;

int port_of(const std::string& line) {
    const auto p = line.find("127.0.0.1:");
    return p == std::string::npos ? 0 : std::stoi(line.substr(p + 10));
}

// The SQLite file itself, whatever the engine of the tests: the browser's tests run once,
// in the SQLite pass (their program marks them, and the server pass leaves them out).
struct OnFile {};

// A new database of the test's engine (an SQLite file, or a schema of its own on the
// server): what --db takes; dropped when the test ends.
struct TestDb {
    std::string db, schema;
    explicit TestDb(const std::string& file) {
        db = testkit::open_test_database(file, schema);
        EXPECT_FALSE(db.empty()) << rt::driver_message();
        rt::process_connection().close();
    }
    TestDb(const std::string& file, OnFile) : db(file) {
        EXPECT_TRUE(rt::process_connection().open(file)) << rt::driver_message();
        rt::process_connection().close();
    }
    ~TestDb() {
        if (!schema.empty() && rt::process_connection().open(db)) {
            testkit::drop_test_database(schema);
        }
        rt::process_connection().close();
    }
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;
};

struct Desk {
    Desk() : base(dir.file("demo.db")) {}
    explicit Desk(OnFile f) : base(dir.file("demo.db"), f) {}
    testkit::TempDir dir;
    TestDb base;
    std::string db = base.db;
    Child server;  // stopped before the database is dropped
    int port = 0;
};
Desk* g_desk = nullptr;

// The rows of a statement on the database, each row's cells joined by "|".
std::vector<std::string> rows_of(const std::string& db, const std::string& sql) {
    rt::Connection c;
    EXPECT_TRUE(c.open(db)) << rt::driver_message();
    std::vector<std::string> out;
    for (const testkit::Row& r : testkit::query(sql, c)) {
        std::string line;
        for (const testkit::Cell& cell : r) line += (line.empty() ? "" : "|") + cell.str();
        out.push_back(line);
    }
    return out;
}
// The cells of a statement's first row, without their trailing blanks (none when it has no row).
std::vector<std::string> first_row_cells(const std::string& db, const std::string& sql) {
    rt::Connection c;
    EXPECT_TRUE(c.open(db)) << rt::driver_message();
    std::vector<std::string> cells;
    const auto rows = testkit::query(sql, c);
    if (rows.empty()) return cells;
    for (const testkit::Cell& cell : rows.front()) {
        std::string text = cell.str();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        cells.push_back(text);
    }
    return cells;
}
// The one value a statement gives.
std::string value_of(const std::string& db, const std::string& sql) {
    const auto rows = rows_of(db, sql);
    return rows.empty() ? std::string() : rows.front();
}

std::string run(const std::string& args, const std::string& input = "") {
    auto r = testkit::run_command(kBin + " " + args, input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DeskTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        g_desk = new Desk;
        start_desk(*g_desk);
    }
    static void TearDownTestSuite() {
        if (g_desk) {
            EXPECT_EQ(g_desk->server.stop(), 0) << g_desk->server.rest;
        }
        delete g_desk;
        g_desk = nullptr;
    }
    // The demo company with the users and rights the tests sign in with, and the desk
    // serving it.
    static void start_desk(Desk& desk, const std::vector<std::string>& more = {}) {
        const std::string db = testkit::shell_word(desk.db);
        run("demo --db " + db);
        run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
        run("desk-user --db " + db + " --user luis", "clave-de-luis\n");
        run("desk-user --db " + db + " --user \"x' OR '1'='1\"", "clave-de-otro\n");
        run("desk-user --db " + db + " --user marta", "clave-de-marta\n");
        for (const char* user : {"ana", "marta"}) {
            run("rights --db " + db + " --user " + user + " --grant Beno2:Aut506");
            run("rights --db " + db + " --user " + user + " --grant FRN2:SLCEMP");
        }
        std::vector<std::string> argv = {kBin, "desk",        "--db", desk.db,  "--port",
                                         "0",  "--abandoned", "3",    "--user", "ana"};
        argv.insert(argv.end(), more.begin(), more.end());
        ASSERT_TRUE(desk.server.start(argv));
        desk.port = port_of(desk.server.line());
        ASSERT_GT(desk.port, 0);
    }
    static httplib::Client client(const Desk& desk = *g_desk) {
        httplib::Client c("127.0.0.1", desk.port);
        c.set_read_timeout(15, 0);
        return c;
    }
    static std::string query(const std::string& sql, const Desk& desk = *g_desk) {
        return value_of(desk.db, sql);
    }
    static std::string closed_calendars(const Desk& desk = *g_desk) {
        return query(
            "SELECT COUNT(*) FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
            "TIPO_PLANILLA = 'I' AND ESTADO = '1'",
            desk);
    }
};

using desk_http::sign_in;
using desk_http::Signed;

TEST_F(DeskTest, SignInSetsAStrictCookieAndTheMenuFollowsTheRights) {
    auto c = client();
    auto r = c.Post("/entrar", httplib::Params{{"usuario", "ana"}, {"clave", "clave-de-ana"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    const std::string set = r->get_header_value("Set-Cookie");
    EXPECT_NE(set.find("HttpOnly"), std::string::npos);
    EXPECT_NE(set.find("SameSite=Strict"), std::string::npos);
    const std::string cookie = set.substr(0, set.find(';'));
    auto menu = c.Get("/", httplib::Headers{{"Cookie", cookie}});
    ASSERT_TRUE(menu);
    EXPECT_NE(menu->body.find("abrir-cierre-autoliquidacion"), std::string::npos);

    Signed luis = sign_in(c, "luis", "clave-de-luis");
    ASSERT_FALSE(luis.token.empty());
    auto other = c.Get("/", httplib::Headers{{"Cookie", luis.cookie}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body.find("abrir-cierre-autoliquidacion"), std::string::npos);
    EXPECT_NE(other->body.find("sin-derechos"), std::string::npos);

    // Asked for directly, the closing is refused and nothing runs.
    auto direct = c.Post("/abrir/cierre-autoliquidacion", httplib::Headers{{"Cookie", luis.cookie}},
                         httplib::Params{{"token", luis.token}, {"ano", "2026"}, {"mes", "12"}});
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->status, 403);
    EXPECT_EQ(closed_calendars(), "0");

    // Signed out, the cookie no longer opens the menu.
    auto out = c.Post("/salir", httplib::Headers{{"Cookie", luis.cookie}},
                      httplib::Params{{"token", luis.token}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 303);
    auto after = c.Get("/", httplib::Headers{{"Cookie", luis.cookie}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 303);
    EXPECT_EQ(after->get_header_value("Location"), "/entrar");
}

TEST_F(DeskTest, RefusalsRunAndWriteNothing) {
    auto c = client();
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_EQ(ana.token.size(), 64u);
    const std::string rights_before = query("SELECT COUNT(*) FROM DPU");
    const std::string forged = "nomina_escritorio=" + std::string(64, 'a');
    const std::string open = "/abrir/cierre-autoliquidacion";
    const httplib::Params period{{"ano", "2026"}, {"mes", "12"}};
    auto with_token = [&](const std::string& token) {
        httplib::Params p = period;
        p.emplace("token", token);
        return p;
    };
    struct Case {
        const char* what;
        std::function<httplib::Result()> request;
        int status;
    };
    const std::vector<Case> cases = {
        {"sin cookie", [&] { return c.Post(open.c_str(), with_token(ana.token)); }, 403},
        {"cookie falsa",
         [&] {
             return c.Post(open.c_str(), {{"Cookie", forged}}, with_token(ana.token));
         },
         403},
        {"sin token",
         [&] {
             return c.Post(open.c_str(), {{"Cookie", ana.cookie}}, period);
         },
         403},
        {"token ajeno",
         [&] {
             return c.Post(open.c_str(), {{"Cookie", ana.cookie}},
                           with_token(std::string(64, 'b')));
         },
         403},
        {"ventana ajena",
         [&] {
             return c.Get(("/ventana/" + std::string(32, 'c')).c_str(), {{"Cookie", ana.cookie}});
         },
         403},
        {"usuario con SQL",
         [&] {
             return c.Post("/entrar",
                           httplib::Params{{"usuario", "ana' OR '1'='1"}, {"clave", "x"}});
         },
         403},
        {"campo muy largo",
         [&] {
             return c.Post("/entrar",
                           httplib::Params{{"usuario", std::string(40000, 'a')}, {"clave", "x"}});
         },
         413},
        {"ruta con ..", [&] { return c.Get("/estatico/../../etc/passwd"); }, 400},
        {"archivo desconocido", [&] { return c.Get("/estatico/desk.cpp"); }, 404},
    };
    for (const Case& k : cases) {
        auto r = k.request();
        ASSERT_TRUE(r) << k.what;
        EXPECT_EQ(r->status, k.status) << k.what;
        EXPECT_EQ(r->get_header_value("Set-Cookie"), "") << k.what;
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM DPU"), rights_before);
    EXPECT_EQ(closed_calendars(), "0");
}

TEST_F(DeskTest, FiveFailedSignInsLockTheUser) {
    auto c = client();
    for (int i = 0; i < 4; ++i) {
        auto r = c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "mala"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403);
        EXPECT_NE(r->body.find("no válidos"), std::string::npos);
    }
    auto fifth = c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "mala"}});
    ASSERT_TRUE(fifth);
    EXPECT_NE(fifth->body.find("bloqueado"), std::string::npos);
    // Locked: the right password is refused too.
    auto good =
        c.Post("/entrar", httplib::Params{{"usuario", "x' OR '1'='1"}, {"clave", "clave-de-otro"}});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 403);
    EXPECT_EQ(good->get_header_value("Set-Cookie"), "");
    // No password is kept: only its hash.
    EXPECT_EQ(query("SELECT COUNT(*) FROM DSU WHERE CLAVE LIKE '%clave-de%'"), "0");
}

TEST_F(DeskTest, AWindowNobodyLooksAtEndsCancelledWithNothingWritten) {
    auto c = client();
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_FALSE(ana.token.empty());
    auto r = c.Post("/abrir/cierre-autoliquidacion", {{"Cookie", ana.cookie}},
                    httplib::Params{{"token", ana.token}, {"ano", "2026"}, {"mes", "12"}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 303);
    const std::string page = r->get_header_value("Location");
    // The tab is gone: nobody asks for the page for longer than the desk waits (3 s).
    std::string body;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (i < 35) continue;
        auto w = c.Get(page.c_str(), {{"Cookie", ana.cookie}});
        ASSERT_TRUE(w);
        body = w->body;
        if (body.find("id=\"fin\"") != std::string::npos) break;
    }
    EXPECT_NE(body.find("Ventana cerrada: cancelada"), std::string::npos) << body;
    EXPECT_EQ(closed_calendars(), "0");
}

// A window opened from the menu: its page's address.
std::string open_window(httplib::Client& c, const Signed& s, const std::string& entry,
                        httplib::Params params = {}) {
    params.emplace("token", s.token);
    auto r = c.Post(("/abrir/" + entry).c_str(), {{"Cookie", s.cookie}}, params);
    if (!r || r->status != 303) return {};
    return r->get_header_value("Location");
}
std::string page_of(httplib::Client& c, const Signed& s, const std::string& page) {
    auto r = c.Get(page.c_str(), {{"Cookie", s.cookie}});
    return r ? r->body : std::string();
}
// An act on the window, then its page.
std::string act(httplib::Client& c, const Signed& s, const std::string& page,
                httplib::Params params) {
    params.emplace("token", s.token);
    auto r = c.Post(page.c_str(), {{"Cookie", s.cookie}}, params);
    if (!r) return {};
    return page_of(c, s, page);
}
// The page once its window has closed (the closing works a moment after its button).
std::string finished_page(httplib::Client& c, const Signed& s, const std::string& page) {
    std::string body;
    for (int i = 0; i < 200; ++i) {
        body = page_of(c, s, page);
        if (body.find("id=\"fin\"") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return body;
}
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(DeskTest, TwoUsersAtOnceKeepTheirOwnWindowsAndOneClosingOfAMonth) {
    // A desk of its own: the month it closes stays open for the suite's other tests.
    Desk own;
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    auto c = client(own);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    Signed marta = sign_in(c, "marta", "clave-de-marta");
    ASSERT_FALSE(ana.token.empty());
    ASSERT_FALSE(marta.token.empty());

    // Each browses the employees and picks a different row: each window's buffer is its own.
    const std::string ana_list = open_window(c, ana, "empleados");
    const std::string marta_list = open_window(c, marta, "empleados");
    ASSERT_FALSE(ana_list.empty());
    ASSERT_FALSE(marta_list.empty());
    EXPECT_NE(ana_list, marta_list);
    EXPECT_TRUE(has(act(c, ana, ana_list, {{"fila", "?Browse:1|2"}}), "aria-selected"));
    EXPECT_TRUE(has(act(c, marta, marta_list, {{"fila", "?Browse:1|5"}}), "aria-selected"));
    // Neither may look at or act on the other's window.
    auto peek = c.Get(ana_list.c_str(), {{"Cookie", marta.cookie}});
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->status, 403);
    auto meddle = c.Post(ana_list.c_str(), {{"Cookie", marta.cookie}},
                         httplib::Params{{"token", marta.token}, {"pulsar", "?Select"}});
    ASSERT_TRUE(meddle);
    EXPECT_EQ(meddle->status, 403);
    act(c, marta, marta_list, {{"pulsar", "?Select"}});
    act(c, ana, ana_list, {{"pulsar", "?Select"}});
    const std::string second =
        query("SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO LIMIT 1 OFFSET 1", own);
    const std::string fifth =
        query("SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO LIMIT 1 OFFSET 4", own);
    const std::string ana_done = finished_page(c, ana, ana_list);
    const std::string marta_done = finished_page(c, marta, marta_list);
    EXPECT_TRUE(has(ana_done, "Empleado elegido: " + second + " ")) << ana_done;
    EXPECT_TRUE(has(marta_done, "Empleado elegido: " + fifth + " ")) << marta_done;

    // The closing of December: ana's window holds the month; marta's is refused with the
    // holder named, and nothing of hers runs.
    const httplib::Params december{{"ano", "2026"}, {"mes", "12"}};
    const std::string ana_closing = open_window(c, ana, "cierre-autoliquidacion", december);
    ASSERT_FALSE(ana_closing.empty());
    ASSERT_TRUE(has(page_of(c, ana, ana_closing), "?Button2"));
    const std::string marta_closing = open_window(c, marta, "cierre-autoliquidacion", december);
    const std::string refused = finished_page(c, marta, marta_closing);
    EXPECT_TRUE(has(refused, "El cierre del período 2026/12 ya está en curso (usuario ana"))
        << refused;
    EXPECT_TRUE(has(refused, "Ventana cerrada: cancelada")) << refused;
    EXPECT_EQ(closed_calendars(own), "0");
    // ana's closing goes on, asks, and closes the month once answered.
    const std::string asked = act(c, ana, ana_closing, {{"pulsar", "?Button2"}});
    EXPECT_TRUE(has(asked, "¿Cierra el período de autoliquidación 2026/12?")) << asked;
    EXPECT_EQ(closed_calendars(own), "0");
    act(c, ana, ana_closing, {{"respuesta", "si"}});
    const std::string closed = finished_page(c, ana, ana_closing);
    EXPECT_TRUE(has(closed, "Calendario 2026/12: cerrado")) << closed;
    EXPECT_EQ(closed_calendars(own), "1");
    EXPECT_EQ(own.server.stop(), 0);
}

TEST_F(DeskTest, AQuestionWaitsForItsAnswerAndTakesNoOtherAct) {
    auto c = client();
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string security = query("SELECT COUNT(*) FROM SCT");
    const std::string page =
        open_window(c, ana, "cierre-autoliquidacion", {{"ano", "2026"}, {"mes", "12"}});
    ASSERT_FALSE(page.empty());
    const std::string asked = act(c, ana, page, {{"tecla", "alt-f12"}});
    EXPECT_TRUE(has(asked, "id=\"pregunta\"")) << asked;
    EXPECT_TRUE(has(asked, "Define Seguridad en QIRNA")) << asked;
    EXPECT_TRUE(has(asked, "id=\"respuesta-si\">Sí<")) << asked;
    EXPECT_TRUE(has(asked, "id=\"respuesta-no\">No<")) << asked;
    // While it asks, the window's own buttons and a made-up answer are refused.
    for (const httplib::Params& p :
         {httplib::Params{{"pulsar", "?Button2"}}, httplib::Params{{"respuesta", "tal-vez"}}}) {
        httplib::Params with = p;
        with.emplace("token", ana.token);
        auto r = c.Post(page.c_str(), {{"Cookie", ana.cookie}}, with);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 409);
    }
    // Esc answers with the last button (No): the window waits again, nothing written.
    const std::string back = act(c, ana, page, {{"tecla", "esc"}});
    EXPECT_FALSE(has(back, "id=\"pregunta\"")) << back;
    EXPECT_TRUE(has(back, "?Button2")) << back;
    EXPECT_TRUE(has(back, "(No)")) << back;
    act(c, ana, page, {{"pulsar", "?Cancel"}});
    EXPECT_TRUE(has(finished_page(c, ana, page), "Ventana cerrada: cancelada"));
    EXPECT_EQ(query("SELECT COUNT(*) FROM SCT"), security);
    EXPECT_EQ(closed_calendars(), "0");
}

// The visible text of an HTML fragment: its tags dropped, its entities left.
std::string text_of(const std::string& html) {
    std::string out;
    bool in_tag = false;
    for (char ch : html) {
        if (ch == '<') in_tag = true;
        if (!in_tag) out += ch;
        if (ch == '>') in_tag = false;
    }
    return out;
}

// What the office would not read on a page: an accelerator's "&" left in a caption, a list
// headed by a field's name; empty when none.
std::string unreadable(const std::string& page) {
    static const std::regex entity("&(amp|lt|gt|quot|#39|nbsp);");
    const std::string text = std::regex_replace(text_of(page), entity, "");
    if (const auto amp = text.find('&'); amp != std::string::npos) {
        return "un \"&\" en \"" + text.substr(amp > 30 ? amp - 30 : 0, 60) + "\"";
    }
    static const std::regex heading("<th>(.*?)</th>");
    static const std::regex field("[A-Z][A-Z0-9]*([_:][A-Z0-9]+)*");
    for (std::sregex_iterator m(page.begin(), page.end(), heading), end; m != end; ++m) {
        const std::string h = text_of((*m)[1]);
        if (h.size() >= 4 && std::regex_match(h, field)) return "la columna \"" + h + "\"";
    }
    return {};
}

TEST_F(DeskTest, AnAdministratorOpensEveryEntryOfEveryMenu) {
    // A desk of its own: the refusals of the menu's rows are counted as its failures.
    Desk own;
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string db = testkit::shell_word(own.db);
    run("desk-user --db " + db + " --user admin", "clave-de-admin\n");
    // The administrator's role alone: every menu row, the legal menu's included.
    run("rights --db " + db + " --user admin --rol administrador");
    auto c = client(own);
    Signed admin = sign_in(c, "admin", "clave-de-admin");
    ASSERT_FALSE(admin.token.empty());
    auto menu = c.Get("/", {{"Cookie", admin.cookie}});
    ASSERT_TRUE(menu);
    EXPECT_EQ(unreadable(menu->body), "");
    EXPECT_TRUE(has(menu->body, "id=\"compania\"")) << menu->body;
    std::size_t reached = 0;
    for (const desk::Entry& e : desk::entries()) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(has(menu->body, "id=\"abrir-" + e.id + "\"")) << "no está en el menú";
        httplib::Params period;
        if (e.period) period = {{"ano", "2026"}, {"mes", "12"}};
        const std::string page = open_window(c, admin, e.id, period);
        ASSERT_FALSE(page.empty()) << "no abrió";
        auto r = c.Get(page.c_str(), {{"Cookie", admin.cookie}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_FALSE(has(r->body, "<li class=\"error\">")) << r->body;
        EXPECT_TRUE(has(r->body, "id=\"compania\""));
        EXPECT_EQ(unreadable(r->body), "") << r->body;
        if (has(r->body, "<h2 class=\"titulo\">")) {
            ++reached;
        } else {
            ADD_FAILURE() << "sin ventana: " << text_of(r->body);
        }
        // Closed as Esc closes it, so that the next entry finds its period free.
        act(c, admin, page, {{"cerrar", "1"}});
        finished_page(c, admin, page);
    }
    std::printf("Ventanas de los menús alcanzadas: %zu de %zu\n", reached, desk::entries().size());
    EXPECT_EQ(reached, desk::entries().size());

    // The legal-and-accounting menu's own rows, each chosen once: a row that starts a window
    // gives it a page of its own, read as the others and closed.
    const std::string legal = open_window(c, admin, "informes-legales");
    ASSERT_FALSE(legal.empty());
    std::string tree = act(c, admin, legal, {{"pulsar", "?BUTTON7"}});
    static const std::regex row("name=\"fila\" value=\"\\?TREE\\|([0-9]+)\">([^<]*)</button>");
    std::vector<std::string> rows;
    std::map<std::string, std::string> captions;
    for (std::sregex_iterator m(tree.begin(), tree.end(), row), e; m != e; ++m) {
        rows.push_back((*m)[1]);
        captions[(*m)[1]] = (*m)[2];
    }
    ASSERT_GT(rows.size(), 20u) << tree;
    std::size_t started = 0, refusals = 0;
    std::set<std::string> visited, titles;
    static const std::regex title("<title>([^<]*) - nomina</title>");
    static const std::regex other("<a href=\"(/ventana/[0-9a-f]+)\">");
    for (const std::string& n : rows) {
        SCOPED_TRACE("fila " + n);
        act(c, admin, legal, {{"pulsar", "?BUTTON7"}});
        const std::string after = act(c, admin, legal, {{"elegir", "?TREE|" + n}});
        EXPECT_EQ(unreadable(after), "");
        // The windows the row started, each read once, as their pages list them.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::string now = page_of(c, admin, legal);
        for (std::sregex_iterator m(now.begin(), now.end(), other), e; m != e; ++m) {
            const std::string child = (*m)[1];
            if (!visited.insert(child).second) continue;
            const std::string shown = page_of(c, admin, child);
            ++started;
            // Listed under the row chosen, and no other row's window under the same name.
            std::smatch t;
            ASSERT_TRUE(std::regex_search(shown, t, title)) << shown;
            EXPECT_TRUE(has(t[1].str(), captions[n])) << t[1].str() << " / " << captions[n];
            EXPECT_TRUE(titles.insert(t[1].str()).second) << "dos ventanas " << t[1].str();
            // A row may refuse with its reason (a red notice, a failure the desk counts).
            if (has(shown, "<li class=\"error\">")) ++refusals;
            EXPECT_EQ(unreadable(shown), "") << shown;
            // A question the window asks is answered No; then it is closed.
            if (has(shown, "id=\"pregunta\"")) act(c, admin, child, {{"tecla", "esc"}});
            act(c, admin, child, {{"cerrar", "1"}});
            EXPECT_TRUE(has(finished_page(c, admin, child), "id=\"fin\""));
        }
    }
    std::printf("Filas del menú de informes legales: %zu, ventanas abiertas desde ellas: %zu\n",
                rows.size(), started);
    EXPECT_GT(started, 5u);
    act(c, admin, legal, {{"cerrar", "1"}});
    // Each refusal was said on its page: the desk itself failed at nothing, and its last
    // lines say how many its windows told.
    EXPECT_EQ(own.server.stop(), 0) << own.server.rest;
    EXPECT_TRUE(has(own.server.rest, "Fallas reportadas: 0 ")) << own.server.rest;
    if (refusals > 0) {
        EXPECT_TRUE(
            has(own.server.rest, "cada una dicha en su página: " + std::to_string(refusals) + ")"))
            << own.server.rest;
    }
    EXPECT_EQ(closed_calendars(own), "0");
}

// The legal and accounting menu's tree: its rows by their levels, each once (no flat list
// of the same rows beside it), its root open at first, a folder opened by its sign; and the
// provisions by cost centre, three folders down the tree, an item of the menu themselves.
TEST_F(DeskTest, TheLegalTreeShowsItsLevelsEachRowOnceAndAFolderOpensByItsSign) {
    Desk own;
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string db = testkit::shell_word(own.db);
    run("desk-user --db " + db + " --user contador", "clave-de-contador\n");
    run("rights --db " + db + " --user contador --rol contabilidad");
    auto c = client(own);
    const Signed s = sign_in(c, "contador", "clave-de-contador");
    ASSERT_FALSE(s.token.empty());
    const std::string menu = page_of(c, s, "/");
    EXPECT_TRUE(has(menu, "id=\"abrir-provisiones\"")) << menu;
    const std::string page = open_window(c, s, "informes-legales");
    ASSERT_FALSE(page.empty());
    const std::string tree = page_of(c, s, page);
    EXPECT_FALSE(has(tree, "id=\"?LIST2\"")) << tree;
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(tree, ">Provisiones</button>"), 1u) << tree;
    EXPECT_EQ(count(tree, ">Informes Legales</button>"), 1u) << tree;
    // The root open, its folders one level in, each closed with its sign.
    EXPECT_TRUE(has(tree,
                    "aria-expanded=\"true\">▾</button> <button type=\"submit\" "
                    "class=\"fila\" name=\"fila\" value=\"?TREE|1\">Informes Legales"))
        << tree;
    static const std::regex provisions(
        "data-nivel=\"2\"><button type=\"submit\" class=\"nodo\" name=\"nodo\" "
        "value=\"(\\?TREE\\|[0-9]+)\" aria-expanded=\"false\">▸</button> <button "
        "type=\"submit\" class=\"fila\" name=\"fila\" value=\"\\?TREE\\|[0-9]+\">Provisiones<");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(tree, m, provisions)) << tree;
    EXPECT_FALSE(has(tree, ">Por Concepto</button>")) << "under a closed folder";
    const std::string opened = act(c, s, page, {{"nodo", m[1].str()}});
    EXPECT_TRUE(has(opened, "data-nivel=\"3\"")) << opened;
    EXPECT_EQ(count(opened, ">Por Concepto</button>"), 1u) << opened;
    EXPECT_EQ(count(opened, ">Por Centro de Costo</button>"), 1u) << opened;
    act(c, s, page, {{"cerrar", "1"}});
    EXPECT_EQ(own.server.stop(), 0);
}

TEST_F(DeskTest, AWindowStartedOnAThreadOfItsOwnGetsAPageOfItsOwn) {
    const std::string db = testkit::shell_word(g_desk->db);
    for (const char* key : {"Beno2:autoliquidacion", "Beno2:Aut505"}) {
        run("rights --db " + db + " --user marta --grant " + key);
    }
    auto c = client();
    Signed marta = sign_in(c, "marta", "clave-de-marta");
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string main = open_window(c, marta, "autoliquidacion");
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(has(page_of(c, marta, main), "?Button6")) << page_of(c, marta, main);
    // The magnetic media window runs on its own thread: the main window's page links to it.
    std::string listed;
    act(c, marta, main, {{"pulsar", "?Button6"}});
    for (int i = 0; i < 50 && !has(listed, "id=\"otras\""); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        listed = page_of(c, marta, main);
    }
    static const std::regex link("<a href=\"(/ventana/[0-9a-f]+)\">");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(listed, m, link)) << listed;
    const std::string child = m[1];
    const std::string shown = page_of(c, marta, child);
    EXPECT_TRUE(has(shown, "<h2 class=\"titulo\">")) << shown;
    EXPECT_TRUE(has(shown, "id=\"otras\"")) << "el menú principal sigue abierto";
    // Nobody else sees it.
    auto peek = c.Get(child.c_str(), {{"Cookie", ana.cookie}});
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->status, 403);
    act(c, marta, child, {{"cerrar", "1"}});
    EXPECT_TRUE(has(finished_page(c, marta, child), "id=\"fin\""));
    act(c, marta, main, {{"pulsar", "?Close"}});
    EXPECT_TRUE(has(finished_page(c, marta, main), "id=\"fin\""));
}

// A report on the screen opened two windows below a menu's window (the incapacities' report
// of each administrator marked, each asking its destination): once its preview is closed the
// page shows the window under it, never the preview gone; every window closes and the next
// one the person opens opens at once.
TEST_F(DeskTest, AReportsPreviewTwoWindowsDownClosesAndTheWindowUnderItShows) {
    // A desk of its own: its user holds the social security's role alone.
    Desk own;
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    run("rights --db " + testkit::shell_word(own.db) + " --user luis --rol seguridad-social");
    auto c = client(own);
    Signed ana = sign_in(c, "luis", "clave-de-luis");
    const std::string page = open_window(c, ana, "consultas-autoliquidacion");
    ASSERT_FALSE(page.empty());
    page_of(c, ana, page);
    const std::string kinds = act(c, ana, page, {{"pulsar", "?Button7"}});
    ASSERT_TRUE(has(kinds, "Relación de Incapacidades")) << text_of(kinds);
    const std::string pairs = act(c, ana, page, {{"pulsar", "?Aceptar"}});
    ASSERT_TRUE(has(pairs, "Selección de Administradoras y Sucursales")) << text_of(pairs);
    // Every pair marked, then processed: one report each.
    act(c, ana, page, {{"pulsar", "?Invertir"}});
    std::string now = act(c, ana, page, {{"pulsar", "?Procesar"}});
    std::size_t previews = 0;
    for (int i = 0; i < 20 && has(now, "<p>Destino del informe<br></p>"); ++i) {
        now = act(c, ana, page, {{"dialogo", "Pantalla"}, {"respuesta", "aceptar"}});
        ASSERT_TRUE(has(now, "<h2 class=\"titulo\">Vista Previa</h2>")) << now;
        ++previews;
        now = act(c, ana, page, {{"pulsar", "?Close"}});
        EXPECT_FALSE(has(now, "<h2 class=\"titulo\">Vista Previa</h2>"))
            << "la vista previa cerrada sigue en la página: " << now;
    }
    EXPECT_GT(previews, 1u) << now;
    EXPECT_TRUE(has(now, "<h2 class=\"titulo\">Selección de Administradoras y Sucursales</h2>"))
        << now;
    // Its three windows closed one after the other, as the person closes each.
    for (int i = 0; i < 3; ++i) now = act(c, ana, page, {{"cerrar", "1"}});
    EXPECT_TRUE(has(finished_page(c, ana, page), "id=\"fin\""));
    const std::string next = open_window(c, ana, "consultas-autoliquidacion");
    ASSERT_FALSE(next.empty());
    const std::string shown = page_of(c, ana, next);
    EXPECT_TRUE(has(shown, "?Button7")) << shown;
    act(c, ana, next, {{"cerrar", "1"}});
    EXPECT_TRUE(has(finished_page(c, ana, next), "id=\"fin\""));
}

// Each medium the magnetic media window writes is the session's download while the window is
// still open, told in the office's words.
TEST_F(DeskTest, TheMagneticMediaWindowOffersEachFileAsItIsWritten) {
    Desk own;  // its self-assessment stays out of the suite's company
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string db = testkit::shell_word(own.db);
    run("self-assessment --db " + db + " --ano 2026 --mes 12");
    for (const char* key : {"Beno2:autoliquidacion", "Beno2:Aut505"})
        run("rights --db " + db + " --user marta --grant " + key);
    auto c = client(own);
    Signed marta = sign_in(c, "marta", "clave-de-marta");
    const std::string main = open_window(c, marta, "autoliquidacion");
    ASSERT_FALSE(main.empty());
    page_of(c, marta, main);
    act(c, marta, main, {{"pulsar", "?Button6"}});
    std::string listed;
    for (int i = 0; i < 50 && !has(listed, "id=\"otras\""); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        listed = page_of(c, marta, main);
    }
    static const std::regex link("<a href=\"(/ventana/[0-9a-f]+)\">");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(listed, m, link)) << listed;
    const std::string child = m[1];
    page_of(c, marta, child);
    act(c, marta, child, {{"pulsar", "?Todos"}});
    static const std::regex offered(
        R"re(<a href="(/ventana/[0-9a-f]+/archivo/[0-9]+)" download="([^"]+\.PRI)">)re");
    std::string generated;
    for (int i = 0; i < 100 && !std::regex_search(generated, offered); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        generated = page_of(c, marta, child);
    }
    std::smatch f;
    ASSERT_TRUE(std::regex_search(generated, f, offered)) << generated;
    EXPECT_FALSE(has(generated, "id=\"fin\"")) << generated;
    EXPECT_TRUE(has(generated, "Medios magnéticos: Archivo " + f[2].str())) << generated;
    EXPECT_FALSE(has(generated, "iskette")) << generated;
    auto file = c.Get(f[1].str().c_str(), {{"Cookie", marta.cookie}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_TRUE(has(file->body, "\nT")) << "sin su línea de totales";
    // Nothing beside the database.
    std::error_code ec;
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(own.db).parent_path() / f[2].str(), ec));
    act(c, marta, child, {{"cerrar", "1"}});
    act(c, marta, main, {{"pulsar", "?Close"}});
    finished_page(c, marta, main);
    EXPECT_EQ(own.server.stop(), 0);
}

TEST_F(DeskTest, AUserWithOneRightSeesOnlyItsEntries) {
    const std::string db = testkit::shell_word(g_desk->db);
    run("desk-user --db " + db + " --user pedro", "clave-de-pedro\n");
    run("rights --db " + db + " --user pedro --grant tosk4:WinexpMUA_17");
    auto c = client();
    Signed pedro = sign_in(c, "pedro", "clave-de-pedro");
    auto menu = c.Get("/", {{"Cookie", pedro.cookie}});
    ASSERT_TRUE(menu);
    static const std::regex entry("id=\"abrir-([a-z0-9-]+)\"");
    std::vector<std::string> shown;
    for (std::sregex_iterator m(menu->body.begin(), menu->body.end(), entry), e; m != e; ++m)
        shown.push_back((*m)[1]);
    // The PILA file's window and its command's form: both under that one right.
    EXPECT_EQ(shown, (std::vector<std::string>{"exportacion-pila", "orden-pila"})) << menu->body;
    for (const char* other : {"empleados", "cierre-autoliquidacion", "informes-legales"}) {
        auto r = c.Post(("/abrir/" + std::string(other)).c_str(), {{"Cookie", pedro.cookie}},
                        httplib::Params{{"token", pedro.token}, {"ano", "2026"}, {"mes", "12"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << other;
    }
}

TEST_F(DeskTest, ABrowsesDeleteWritesThroughItsFormUnderTheDeleteRight) {
    Desk own;  // the novelty it deletes stays in the suite's company
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string db = testkit::shell_word(own.db);
    run("rights --db " + db + " --user ana --grant Beno2:NovedadesAUT");
    run("rights --db " + db + " --user ana --grant Beno2:BrwNVS --add --change --delete");
    run("rights --db " + db + " --user ana --grant beno2:FrmNVS --add --change --delete");
    run("rights --db " + db + " --user marta --grant Beno2:NovedadesAUT");
    run("rights --db " + db + " --user marta --grant Beno2:BrwNVS --add --change");
    const std::string novelties = "SELECT COUNT(*) FROM NVS";
    const std::string before = query(novelties, own);
    auto c = client(own);
    // The list of novelties, reached as the menu's button reaches it; its first row chosen.
    auto list_of = [&](const Signed& s) {
        const std::string menu = open_window(c, s, "novedades-autoliquidacion");
        const std::string list = act(c, s, menu, {{"pulsar", "?RegNvs"}});
        EXPECT_TRUE(has(list, "?Browse:1|1")) << list;
        act(c, s, menu, {{"fila", "?Browse:1|1"}});
        return menu;
    };
    Signed marta = sign_in(c, "marta", "clave-de-marta");
    const std::string hers = list_of(marta);
    const std::string refused = act(c, marta, hers, {{"pulsar", "?Delete"}});
    EXPECT_TRUE(has(refused, "no tiene ese derecho")) << text_of(refused);
    EXPECT_EQ(query(novelties, own), before);
    act(c, marta, hers, {{"tecla", "esc"}});

    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string page = list_of(ana);
    const std::string form = act(c, ana, page, {{"pulsar", "?Delete"}});
    ASSERT_TRUE(has(form, "value=\"?OK\"")) << text_of(form);
    std::string after = act(c, ana, page, {{"pulsar", "?OK"}});
    // The form asks before it deletes; Yes deletes.
    ASSERT_TRUE(has(after, "id=\"respuesta-si\"")) << text_of(after);
    after = act(c, ana, page, {{"respuesta", "si"}});
    for (int i = 0; i < 50 && query(novelties, own) == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(std::stol(query(novelties, own)), std::stol(before) - 1) << text_of(after);
    act(c, ana, page, {{"tecla", "esc"}});
    act(c, ana, page, {{"tecla", "esc"}});
    EXPECT_EQ(own.server.stop(), 0) << own.server.rest;
}

// The row of a list page whose cells hold every one of `cells`: its number, 0 when none.
long row_holding(const std::string& page, const std::vector<std::string>& cells) {
    static const std::regex row("<tr[^>]*>(.*?)</tr>");
    static const std::regex number("value=\"\\?Browse:1\\|([0-9]+)\"");
    for (std::sregex_iterator m(page.begin(), page.end(), row), e; m != e; ++m) {
        const std::string html = (*m)[1];
        std::smatch n;
        if (!std::regex_search(html, n, number)) continue;
        const std::string text = text_of(html);
        bool all = true;
        for (const std::string& c : cells) all &= has(text, c);
        if (all) return std::stol(n[1]);
    }
    return 0;
}

TEST_F(DeskTest, ABrowsesInsertAndChangeWriteThroughItsFormUnderTheirRights) {
    Desk own;  // the novelties it adds and changes stay out of the suite's company
    start_desk(own);
    ASSERT_FALSE(HasFatalFailure());
    const std::string db = testkit::shell_word(own.db);
    for (const char* user : {"ana", "marta", "luis"})
        run("rights --db " + db + " --user " + user + " --grant Beno2:NovedadesAUT");
    run("rights --db " + db + " --user ana --grant Beno2:BrwNVS --add --change");
    run("rights --db " + db + " --user ana --grant beno2:FrmNVS --add --change");
    run("rights --db " + db + " --user ana --grant Beno2:SlcNPS");
    // Marta may only delete; Luis may add on the list but not open its form.
    run("rights --db " + db + " --user marta --grant Beno2:BrwNVS --delete");
    run("rights --db " + db + " --user luis --grant Beno2:BrwNVS --add --change");
    // An affiliation of the demo and a novelty code of its service.
    const std::vector<std::string> ese = first_row_cells(
        own.db,
        "SELECT ESE.EMPLEADO, ESE.SERVICIO, ESE.EMP_SS, NPS.COD_NOVEDAD FROM ESE, NPS WHERE "
        "NPS.SERVICIO = ESE.SERVICIO ORDER BY ESE.EMPLEADO, ESE.SERVICIO, NPS.COD_NOVEDAD");
    ASSERT_EQ(ese.size(), 4u);
    const std::string employee = ese[0], service = ese[1], entity = ese[2], code = ese[3];
    const std::string novelties = "SELECT COUNT(*) FROM NVS";
    const std::string before = query(novelties, own);
    auto c = client(own);
    auto list_of = [&](const Signed& s) {
        const std::string menu = open_window(c, s, "novedades-autoliquidacion");
        const std::string list = act(c, s, menu, {{"pulsar", "?RegNvs"}});
        EXPECT_TRUE(has(list, "?Browse:1|1")) << text_of(list);
        return menu;
    };
    auto close_all = [&](const Signed& s, const std::string& page) {
        for (int i = 0; i < 4 && !has(page_of(c, s, page), "id=\"fin\""); ++i)
            act(c, s, page, {{"tecla", "esc"}});
        EXPECT_TRUE(has(finished_page(c, s, page), "id=\"fin\""));
    };

    // Without the add and change flags the buttons are refused, and say why.
    Signed marta = sign_in(c, "marta", "clave-de-marta");
    const std::string hers = list_of(marta);
    act(c, marta, hers, {{"fila", "?Browse:1|1"}});
    for (const char* button : {"?Insert", "?Change"}) {
        const std::string refused = act(c, marta, hers, {{"pulsar", button}});
        EXPECT_TRUE(has(refused, "no tiene ese derecho")) << button << text_of(refused);
    }
    close_all(marta, hers);
    // A list whose form the user may not open says which right is missing.
    Signed luis = sign_in(c, "luis", "clave-de-luis");
    const std::string his = list_of(luis);
    const std::string no_form = act(c, luis, his, {{"pulsar", "?Insert"}});
    EXPECT_TRUE(has(no_form, "no tiene derecho a abrirla (el rol seguridad-social se lo daría)"))
        << text_of(no_form);
    EXPECT_FALSE(has(no_form, "FrmNVS")) << "la clave del derecho queda en la traza";
    EXPECT_TRUE(has(no_form, "?Browse:1|1")) << "la lista sigue abierta";
    close_all(luis, his);
    EXPECT_EQ(query(novelties, own), before);

    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string page = list_of(ana);
    std::string form = act(c, ana, page, {{"pulsar", "?Insert"}});
    ASSERT_TRUE(has(form, "name=\"c:?NVS:EMPLEADO\"")) << text_of(form);
    EXPECT_TRUE(has(form, "Insertando")) << text_of(form);
    // Accepted with no employee: the form says what is missing and stays open.
    form = act(c, ana, page, {{"pulsar", "?OK"}});
    EXPECT_TRUE(has(form, "Indique el Documento de Identidad del Afiliado")) << text_of(form);
    EXPECT_TRUE(has(form, "name=\"c:?NVS:EMPLEADO\""));
    // A code the service does not have is refused with its reason, its list not opened: the
    // fields typed after it are kept, the "Aceptar" pressed after it is not pressed.
    form = act(c, ana, page,
               {{"c:?NVS:EMPLEADO", employee},
                {"c:?NVS:SERVICIO", service},
                {"c:?NVS:COD_NOVEDAD", "ZZZ"},
                {"c:?NVS:DIAS", "3"},
                {"pulsar", "?OK"}});
    EXPECT_TRUE(has(form, "«ZZZ» no existe en «Consultar Novedades por Servicio»"))
        << text_of(form);
    EXPECT_TRUE(has(form, "lo que se pulsó después")) << text_of(form);
    EXPECT_TRUE(std::regex_search(form, std::regex("name=\"c:\\?NVS:DIAS\" value=\"3")))
        << text_of(form);
    EXPECT_EQ(query(novelties, own), before);
    // A number field takes what every amount reader takes: one that is no number its picture
    // shows is refused with the field's name, nothing written and the window kept.
    for (const char* bad : {"1e300", "inf", "2,5", "12.34.567"}) {
        auto refused = c.Post(page.c_str(), {{"Cookie", ana.cookie}},
                              httplib::Params{{"token", ana.token},
                                              {"c:?NVS:COD_NOVEDAD", code},
                                              {"c:?NVS:DIAS", bad},
                                              {"pulsar", "?OK"}});
        ASSERT_TRUE(refused) << bad;
        EXPECT_EQ(refused->status, 422) << bad;
        EXPECT_TRUE(has(refused->body, "Número de Días: &#39;" + std::string(bad) + "&#39; no es"))
            << text_of(refused->body);
        EXPECT_TRUE(has(refused->body, "Volver a la ventana")) << refused->body;
    }
    EXPECT_EQ(query(novelties, own), before);
    EXPECT_TRUE(
        std::regex_search(page_of(c, ana, page), std::regex("name=\"c:\\?NVS:DIAS\" value=\"3")));
    // The form has the employee's affiliation and takes a known code.
    ASSERT_TRUE(has(form, "name=\"c:?NVS:COD_NOVEDAD\"")) << text_of(form);
    form =
        act(c, ana, page, {{"c:?NVS:COD_NOVEDAD", code}, {"c:?NVS:DIAS", "3"}, {"pulsar", "?OK"}});
    for (int i = 0; i < 50 && query(novelties, own) == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(std::stol(query(novelties, own)), std::stol(before) + 1) << text_of(form);
    const std::string added = "SELECT EMP_SS, DIAS, ANO, MES FROM NVS WHERE EMPLEADO = '" +
                              employee + "' AND SERVICIO = '" + service + "' AND COD_NOVEDAD = '" +
                              code + "'";
    const auto row = rows_of(own.db, added);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_TRUE(has(row.front(), entity)) << row.front();
    EXPECT_TRUE(has(row.front(), "|3|2026|12")) << row.front();

    // The new row changed through the same form: its days, the employee kept.
    const std::string list = page_of(c, ana, page);
    const long n = row_holding(list, {employee, code});
    ASSERT_GT(n, 0) << text_of(list);
    act(c, ana, page, {{"fila", "?Browse:1|" + std::to_string(n)}});
    form = act(c, ana, page, {{"pulsar", "?Change"}});
    ASSERT_TRUE(has(form, "Cambiando")) << text_of(form);
    EXPECT_TRUE(std::regex_search(form, std::regex("id=\"\\?NVS:EMPLEADO\" disabled")))
        << "el empleado no se cambia";
    form = act(c, ana, page, {{"c:?NVS:DIAS", "7"}, {"pulsar", "?OK"}});
    std::vector<std::string> changed;
    for (int i = 0; i < 50; ++i) {
        changed = rows_of(own.db, added);
        if (changed.size() == 1 && has(changed.front(), "|7|")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(has(changed.front(), "|7|2026|12")) << changed.front() << text_of(form);
    EXPECT_EQ(std::stol(query(novelties, own)), std::stol(before) + 1);
    close_all(ana, page);
    EXPECT_EQ(own.server.stop(), 0) << own.server.rest;
}

TEST_F(DeskTest, AUserWithoutRightsIsToldWhatWouldGiveHimAMenu) {
    auto c = client();
    Signed luis = sign_in(c, "luis", "clave-de-luis");
    auto menu = c.Get("/", {{"Cookie", luis.cookie}});
    ASSERT_TRUE(menu);
    // Whom to ask, never a command line.
    EXPECT_FALSE(has(menu->body, "nomina rights")) << menu->body;
    EXPECT_TRUE(has(menu->body, "pídaselo al administrador de los derechos")) << menu->body;
    // The standard roles give every entry's right: the page names the first that would.
    EXPECT_TRUE(has(menu->body, "le daría acceso")) << menu->body;
    // Each entry asked for directly is refused, its window never opened.
    for (const desk::Entry& e : desk::entries()) {
        auto r = c.Post(("/abrir/" + e.id).c_str(), {{"Cookie", luis.cookie}},
                        httplib::Params{{"token", luis.token}, {"ano", "2026"}, {"mes", "12"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << e.id;
    }
}

// A command's form posted: the run's page once it ended (its address in `run`).
std::string run_form(httplib::Client& c, const Signed& s, const std::string& form,
                     httplib::Params params, std::string* run = nullptr) {
    params.emplace("token", s.token);
    auto r = c.Post(("/orden/" + form).c_str(), {{"Cookie", s.cookie}}, params);
    if (!r || r->status != 303) return r ? "rechazada " + std::to_string(r->status) + r->body : "";
    const std::string page = r->get_header_value("Location");
    if (run) *run = page;
    std::string body;
    for (int i = 0; i < 1200; ++i) {
        body = page_of(c, s, page);
        if (has(body, "id=\"fin\"")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return body;
}
// The address of a file the run offers.
std::string download_of(const std::string& page, const std::string& name) {
    const std::string end = "/" + name + "\"";
    const auto at = page.find(end);
    if (at == std::string::npos) return {};
    const auto from = page.rfind("/descarga/", at);
    return page.substr(from, at + end.size() - 1 - from);
}

TEST(DeskCommands, TheMonthsCommandsRunFromTheirFormsAndThePilaFileIsTheCommandLines) {
    Desk d;
    const std::string db = testkit::shell_word(d.db);
    run("demo --db " + db);
    run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
    run("desk-user --db " + db + " --user luis", "clave-de-luis\n");
    // The same company in a second database, for the same work from the command line.
    TestDb copy_db(d.dir.file("copia.db"));
    const std::string copy = testkit::shell_word(copy_db.db);
    run("demo --db " + copy);
    for (const std::string& base : {db, copy}) {
        for (const char* key : {"O_lqd", "Nomina:CierreNomina", "Ldfnw", "Beno2:Liquidar",
                                "Beno2:WinLQ", "tosk4:wingenMUA_17", "tosk4:WinexpMUA_17",
                                "demla:WicContMLQ", "demla:WicContLQE", "Nomina:Importar"}) {
            run("rights --db " + base + " --user ana --grant " + key);
        }
        // The month's commands check their own rights too: the payroll's role gives them.
        run("rights --db " + base + " --user ana --rol nomina");
        // And the social security's, for the month's export of the self-assessment.
        run("rights --db " + base + " --user ana --rol seguridad-social");
    }
    ASSERT_TRUE(d.server.start({kBin, "desk", "--db", d.db, "--port", "0", "--ano", "2026", "--mes",
                                "12", "--user", "ana"}));
    d.port = port_of(d.server.line());
    ASSERT_GT(d.port, 0);
    httplib::Client c("127.0.0.1", d.port);
    c.set_read_timeout(30, 0);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_FALSE(ana.token.empty());
    // The menu lists the forms under their stages, each built from its command's options.
    auto menu = c.Get("/", {{"Cookie", ana.cookie}});
    ASSERT_TRUE(menu);
    EXPECT_TRUE(has(menu->body, "id=\"abrir-orden-pila\"")) << menu->body;
    EXPECT_TRUE(has(menu->body, "id=\"abrir-orden-post\"")) << menu->body;
    EXPECT_TRUE(has(menu->body, "id=\"abrir-orden-post-settlements\"")) << menu->body;
    auto form = c.Get("/orden/orden-pila", {{"Cookie", ana.cookie}});
    ASSERT_TRUE(form);
    EXPECT_TRUE(has(form->body, "name=\"o:--sucursal\"")) << form->body;
    // The month a list of the twelve, at the desk's own.
    EXPECT_TRUE(
        has(form->body, "name=\"o:--mes\"><option value=\"\"></option><option value=\"01\">"))
        << form->body;
    EXPECT_TRUE(has(form->body, "<option value=\"12\" selected>12 - diciembre</option>"))
        << form->body;
    EXPECT_FALSE(has(form->body, "o:--carpeta")) << "la carpeta es la de la corrida";
    EXPECT_FALSE(has(form->body, "o:--json"));

    const httplib::Params december{{"o:--anio", "2026"}, {"o:--mes", "12"}};
    auto with = [&december](httplib::Params more) {
        for (const auto& p : december) more.emplace(p.first, p.second);
        return more;
    };
    // A value the command refuses is refused as the command line refuses it (status 2), the
    // option named by its field.
    const std::string bad = run_form(c, ana, "orden-pila",
                                     with({{"o:--sucursal", "PRINCIPAL"},
                                           {"o:--archivo", "pila.txt"},
                                           {"o:--tipo-planilla", "Q"}}));
    EXPECT_TRUE(has(bad, "«Tipo de planilla» debe ser E, K, Y, B, N, A o J")) << bad;
    EXPECT_TRUE(has(bad, "(estado 2)")) << bad;
    // A path out of the run's folder never reaches the command.
    auto out = c.Post("/orden/orden-pila", {{"Cookie", ana.cookie}},
                      httplib::Params{{"token", ana.token},
                                      {"o:--archivo", "../../fuera.txt"},
                                      {"o:--sucursal", "PRINCIPAL"}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 400);

    struct Step {
        const char* form;
        httplib::Params params;
        const char* command_line;
    };
    const std::vector<Step> steps = {
        {"orden-payroll", with({{"o:--periodo", "1"}}), "payroll --ano 2026 --mes 12 --periodo 1"},
        {"orden-close-payroll", with({{"o:--periodo", "1"}}),
         "close-payroll --ano 2026 --mes 12 --periodo 1"},
        {"orden-payroll", with({{"o:--periodo", "2"}}), "payroll --ano 2026 --mes 12 --periodo 2"},
        {"orden-settlement", with({{"o:--fecha", "2026-12-17"}}), "settlement --fecha 2026-12-17"},
        {"orden-self-assessment", december, "self-assessment --ano 2026 --mes 12"},
        {"orden-integrated-return", december, "integrated-return --ano 2026 --mes 12"},
    };
    for (const Step& step : steps) {
        const std::string page = run_form(c, ana, step.form, step.params);
        EXPECT_TRUE(has(page, "terminó bien (estado 0)")) << step.form << "\n" << page;
        run(std::string(step.command_line) + " --db " + copy + " --user ana");
    }
    std::string pila_run;
    const std::string pila = run_form(
        c, ana, "orden-pila",
        with({{"o:--sucursal", "PRINCIPAL"}, {"o:--archivo", "pila-202612.txt"}}), &pila_run);
    EXPECT_TRUE(has(pila, "terminó bien (estado 0)")) << pila;
    const std::string link = download_of(pila, "pila-202612.txt");
    ASSERT_FALSE(link.empty()) << pila;
    // The settings file the command keeps beside it is no download.
    EXPECT_FALSE(has(pila, "WEP.INI")) << pila;
    auto file = c.Get(link.c_str(), {{"Cookie", ana.cookie}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_TRUE(has(file->get_header_value("Content-Disposition"), "attachment"));
    run("pila --db " + copy +
        " --user ana --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo "
        "pila-202612.txt --carpeta " +
        testkit::shell_word(d.dir.path()));
    const std::string expected = file_text(d.dir.file("pila-202612.txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(file->body == expected) << "el archivo del escritorio difiere del de nomina pila";

    // The month's self-assessment exported: the run's line and its link say what the file
    // holds; the browser saves it under the name the command gives it.
    const std::string exported = run_form(c, ana, "orden-export-self-assessment", december);
    EXPECT_TRUE(has(exported, "terminó bien (estado 0)")) << exported;
    EXPECT_TRUE(has(exported, "Archivo: Autoliquidación por empleado (hoja de cálculo)\n"))
        << exported;
    EXPECT_TRUE(has(exported,
                    "download=\"Beno2_Aut053c.xlsx\">Autoliquidación por empleado "
                    "(hoja de cálculo)</a>"))
        << exported;
    EXPECT_FALSE(has(exported, ">Beno2_Aut053c") || has(exported, "./Beno2")) << exported;
    auto workbook =
        c.Get(download_of(exported, "Beno2_Aut053c.xlsx").c_str(), {{"Cookie", ana.cookie}});
    ASSERT_TRUE(workbook);
    EXPECT_EQ(workbook->status, 200);
    EXPECT_TRUE(
        has(workbook->get_header_value("Content-Disposition"), "filename=\"Beno2_Aut053c.xlsx\""));
    EXPECT_EQ(workbook->body.substr(0, 2), "PK");
    // The magnetic media from its form: each file written in the run's folder, the session's
    // download, none beside the database.
    const std::string media = run_form(c, ana, "orden-magnetic-media", december);
    EXPECT_TRUE(has(media, "terminó bien (estado 0)")) << media;
    const std::string medium = download_of(media, "EPS0052612.PRI");
    ASSERT_FALSE(medium.empty()) << media;
    auto medium_file = c.Get(medium.c_str(), {{"Cookie", ana.cookie}});
    ASSERT_TRUE(medium_file);
    EXPECT_EQ(medium_file->status, 200);
    EXPECT_TRUE(has(medium_file->body, "\nT")) << "sin su línea de totales";
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(d.db).parent_path() / "EPS0052612.PRI"));

    // Another session, even of the same user, sees neither the run nor its file; nor does
    // a user without the right open the form.
    Signed other = sign_in(c, "ana", "clave-de-ana");
    Signed luis = sign_in(c, "luis", "clave-de-luis");
    for (const Signed* s : {&other, &luis}) {
        for (const std::string& path : {pila_run, link}) {
            auto r = c.Get(path.c_str(), {{"Cookie", s->cookie}});
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 403) << path;
        }
    }
    auto refused = c.Get("/orden/orden-pila", {{"Cookie", luis.cookie}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    auto unsigned_file = c.Get(link.c_str());
    ASSERT_TRUE(unsigned_file);
    EXPECT_EQ(unsigned_file->status, 403);

    // The import takes the CSV file sent from the page and reads it as any file it is given.
    run("export EMP " + testkit::shell_word(d.dir.file("empleados.csv")) + " --db " + copy);
    const std::string employees = file_text(d.dir.file("empleados.csv"));
    ASSERT_FALSE(employees.empty());
    auto send = [&](const std::string& content, const std::string& token) {
        return c.Post(
            "/orden/orden-import", {{"Cookie", ana.cookie}},
            httplib::MultipartFormDataItems{{"token", token, "", ""},
                                            {"o:TIPO", "EMP", "", ""},
                                            {"o:--validar", "1", "", ""},
                                            {"o:ARCHIVO", content, "empleados.csv", "text/csv"}});
    };
    auto sent = send(employees, ana.token);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 303) << sent->body;
    std::string checked;
    for (int i = 0; i < 300 && !has(checked, "id=\"fin\""); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        checked = page_of(c, ana, sent->get_header_value("Location"));
    }
    EXPECT_TRUE(has(checked, "terminó bien (estado 0)")) << checked;
    EXPECT_FALSE(has(checked, "archivo-recibido.csv\" download"))
        << "el archivo recibido no se ofrece";
    // Without the form's token nothing runs; a file over the limit is refused, and so is any
    // other request longer than a form.
    auto forged = send(employees, std::string(64, 'b'));
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    auto big = send(std::string(5 << 20, 'x'), ana.token);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto long_form =
        c.Post("/orden/orden-pila", {{"Cookie", ana.cookie}},
               httplib::Params{{"token", ana.token}, {"o:--sucursal", std::string(20000, 'P')}});
    ASSERT_TRUE(long_form);
    EXPECT_EQ(long_form->status, 413);
    EXPECT_EQ(d.server.stop(), 0);
}

// The desk closes a payroll period through the command's own form: a fortnight that pays an
// employee past the hire on his master row is refused there as on the command line, named, and
// stays open.
TEST(DeskCommands, APayrollPeriodPaidPastAContractIsNotClosedFromItsForm) {
    Desk d;
    const std::string db = testkit::shell_word(d.db);
    run("demo --db " + db);
    run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
    run("rights --db " + db + " --user ana --rol nomina");
    ASSERT_TRUE(d.server.start({kBin, "desk", "--db", d.db, "--port", "0", "--ano", "2026", "--mes",
                                "12", "--user", "ana"}));
    d.port = port_of(d.server.line());
    ASSERT_GT(d.port, 0);
    httplib::Client c("127.0.0.1", d.port);
    c.set_read_timeout(30, 0);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_FALSE(ana.token.empty());
    const httplib::Params first{{"o:--anio", "2026"}, {"o:--mes", "12"}, {"o:--periodo", "1"}};
    std::string page = run_form(c, ana, "orden-payroll", first);
    ASSERT_TRUE(has(page, "terminó bien (estado 0)")) << page;
    {
        rt::Connection conn;
        ASSERT_TRUE(conn.open(d.db)) << rt::driver_message();
        ASSERT_TRUE(conn.exec("UPDATE EMP SET F_INGRESO = '20261205' WHERE EMPLEADO = 'E001'"))
            << rt::driver_message();
    }
    page = run_form(c, ana, "orden-close-payroll", first);
    EXPECT_FALSE(has(page, "terminó bien")) << page;
    EXPECT_TRUE(has(page, "no se cerró: 2 pagos pasan el contrato de sus empleados")) << page;
    EXPECT_TRUE(has(page, "empleado E001, concepto 0001: 15 días de salario básico pagados"))
        << page;
    EXPECT_EQ(rows_of(d.db,
                      "SELECT ESTADO FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' "
                      "AND ANO = '2026' AND MES = '12' AND PERIODO = '1'"),
              std::vector<std::string>{""});
    EXPECT_EQ(d.server.stop(), 0);
}

// ---- In a real browser ----------------------------------------------------------------

std::vector<std::string> affiliations(const std::string& db) {
    return rows_of(db,
                   "SELECT EMPLEADO, EMP_SS, SUCURSAL, SERVICIO, SAL_ANT, SAL_REP, F_VIGENCIA "
                   "FROM ESE ORDER BY EMPLEADO, EMP_SS, SERVICIO");
}

TEST(DeskBrowser, TheClosingOfDecemberFromTheMenu) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    Desk d{OnFile{}};
    const std::string db = testkit::shell_word(d.db);
    run("demo --db " + db);
    run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
    run("rights --db " + db + " --user ana --grant Beno2:Aut506");
    run("rights --db " + db + " --user ana --grant FRN2:SLCEMP");
    // The same company in a second database, for the closing from the command line.
    TestDb copy_db(d.dir.file("copia.db"), OnFile{});
    const std::string copy = copy_db.db;
    run("demo --db " + testkit::shell_word(copy));
    run("rights --db " + testkit::shell_word(copy) + " --user ana --grant Beno2:Aut506");
    ASSERT_TRUE(d.server.start({kBin, "desk", "--db", d.db, "--port", "0", "--ano", "2026", "--mes",
                                "12", "--user", "ana"}));
    d.port = port_of(d.server.line());
    ASSERT_GT(d.port, 0);
    const std::string site = "http://127.0.0.1:" + std::to_string(d.port);

    Browser b;
    std::string why;
    ASSERT_TRUE(b.start(why)) << why;
    b.go(site + "/");
    std::string user = b.find("#usuario");
    ASSERT_FALSE(user.empty()) << b.last_error_;
    b.type(user, "ana");
    b.type(b.find("#clave"), "clave-de-ana");
    b.click(b.find("#entrar"));
    const std::string open = b.find("#abrir-cierre-autoliquidacion");
    ASSERT_FALSE(open.empty()) << "sin la entrada del cierre en el menú";
    b.click(open);
    const std::string accept = b.find("button[value='?Button2']");
    ASSERT_FALSE(accept.empty()) << "sin la ventana del cierre";
    EXPECT_EQ(b.text(b.find("h2.titulo")), "Cierre del Período");
    std::ofstream(d.dir.file("ventana.png"), std::ios::binary) << base64_decode(b.screenshot());
    // Alt+F12 asks whether to define the window's security: the question is in the page
    // with its buttons, and No leaves the window as it was.
    b.keys({"\uE00A", "\uE03C"});
    const std::string no = b.find("#respuesta-no");
    ASSERT_FALSE(no.empty()) << "sin la pregunta en la página";
    EXPECT_NE(b.text(b.find("#pregunta")).find("Define Seguridad en QIRNA"), std::string::npos);
    EXPECT_FALSE(b.find("#respuesta-si", 0).empty());
    b.click(no);
    std::string again;
    for (int i = 0; i < 100 && again.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (b.find("#pregunta", 0).empty()) again = b.find("button[value='?Button2']", 0);
    }
    ASSERT_FALSE(again.empty()) << "la ventana no volvió tras la respuesta";
    b.click(again);
    // Aceptar asks first, naming the month and what it holds.
    const std::string yes = b.find("#respuesta-si");
    ASSERT_FALSE(yes.empty()) << "el cierre no preguntó";
    const std::string asked = b.text(b.find("#pregunta"));
    EXPECT_NE(asked.find("¿Cierra el período de autoliquidación 2026/12? Tiene "),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find(" registros de autoliquidación de "), std::string::npos) << asked;
    b.click(yes);
    const std::string result = b.find("#resultado", 20000);
    ASSERT_FALSE(result.empty()) << "el cierre no terminó";
    const std::string text = b.text(result);
    EXPECT_NE(text.find("Afiliaciones actualizadas: 3"), std::string::npos) << text;
    EXPECT_NE(text.find("E006 230301 PRINCIPAL servicio PE: $ 2.000.000 -> $ 2.300.000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("E006 EPS005 PRINCIPAL servicio SA: $ 2.000.000 -> $ 2.300.000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Calendario 2026/12: cerrado"), std::string::npos) << text;
    EXPECT_NE(b.text(b.find("#fin")).find("completada"), std::string::npos);
    // The bar moved: several values, ending full.
    const std::string progress = b.text(b.find("#progreso"));
    EXPECT_NE(progress.find(" 100 %"), std::string::npos) << progress;
    EXPECT_FALSE(b.find("#progreso progress[value='100']", 0).empty());
    EXPECT_GE(std::count(progress.begin(), progress.end(), '%'), 3) << progress;
    const std::string shot = base64_decode(b.screenshot());
    EXPECT_EQ(shot.substr(1, 3), "PNG");
    if (const char* keep = std::getenv("NOMINA_DESK_SCREENSHOT")) {
        std::ofstream(keep, std::ios::binary) << shot;
    }

    // The employees' browse: a heading sorts, a row is chosen, the query form refuses a
    // wrong date with its own message and Esc cancels it with nothing changed.
    b.go(site + "/");
    const std::string browse = b.find("#abrir-empleados");
    ASSERT_FALSE(browse.empty()) << "sin la consulta de empleados en el menú";
    b.click(browse);
    ASSERT_FALSE(b.find("button[value='?Select']").empty()) << "sin la ventana de empleados";
    auto first_column = [&b] {
        std::vector<std::string> codes;
        std::istringstream rows(b.text(b.find("table.lista tbody")));
        for (std::string line; std::getline(rows, line);) {
            if (!line.empty()) codes.push_back(line.substr(0, line.find(' ')));
        }
        return codes;
    };
    auto listed = [&d](const std::string& sql) { return rows_of(d.db, sql); };
    const auto by_code = listed("SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO");
    const auto by_surname = listed("SELECT EMPLEADO FROM EMP ORDER BY APELLIDO");
    ASSERT_GE(by_code.size(), 5u);
    ASSERT_NE(by_code, by_surname) << "la compañía de prueba debe ordenar distinto";
    EXPECT_EQ(first_column(), by_code);
    b.click(b.find("button[name='columna'][value='?Browse:1|2']"));
    std::vector<std::string> sorted;
    for (int i = 0; i < 100 && sorted != by_surname; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sorted = first_column();
    }
    EXPECT_EQ(sorted, by_surname);
    b.click(b.find("button.fila[value='?Browse:1|3']"));
    const std::string chosen = b.find("tr.elegida");
    ASSERT_FALSE(chosen.empty()) << "la fila no quedó elegida";
    EXPECT_EQ(b.text(chosen).substr(0, by_surname[2].size()), by_surname[2]);
    b.click(b.find("button[value='?Query']"));
    const std::string date = b.find("input[name='c:?QBE:Ingreso (dd/mm/aaaa)']");
    ASSERT_FALSE(date.empty()) << "sin el formulario de búsqueda";
    EXPECT_EQ(b.text(b.find("h2.titulo")), "Buscar");
    b.type(date, "31/02/2026");
    b.click(b.find("button[value='?OK']"));
    const std::string said = b.find("ul.mensajes");
    ASSERT_FALSE(said.empty()) << "sin el mensaje de la fecha errada";
    EXPECT_NE(b.text(said).find("Un valor de la consulta no es del tipo de su campo: El valor "
                                "\"31/02/2026\" de Ingreso (dd/mm/aaaa) no es una fecha válida"),
              std::string::npos)
        << b.text(said);
    // Still the form, with what was typed; Esc cancels it and the list is as it was.
    b.escape(b.find("input[name='c:?QBE:Ingreso (dd/mm/aaaa)']"));
    std::string title;
    for (int i = 0; i < 100 && title != "Seleccionar"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        title = b.text(b.find("h2.titulo", 1000));
    }
    EXPECT_EQ(title, "Seleccionar");
    EXPECT_EQ(first_column(), by_surname);
    b.click(b.find("button[value='?Select']"));
    const std::string picked = b.find("#resultado", 20000);
    ASSERT_FALSE(picked.empty()) << "la consulta no terminó";
    EXPECT_NE(b.text(picked).find("Empleado elegido: " + by_surname[2] + " "), std::string::npos)
        << b.text(picked);
    EXPECT_NE(b.text(b.find("#fin")).find("completada"), std::string::npos);

    b.quit();
    EXPECT_EQ(d.server.stop(), 0);

    // The same closing from the command line on a copy gives the same rows.
    run("close-period --db " + testkit::shell_word(copy) + " --user ana --ano 2026 --mes 12");
    EXPECT_EQ(affiliations(d.db), affiliations(copy));
}

// A novelty added from the browser: the list reached from the novelties' menu, Insert, the
// form's fields typed in their order and Accept; the row is in the database.
TEST(DeskBrowser, ANoveltyAddedThroughTheListsForm) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    Desk d{OnFile{}};
    const std::string db = testkit::shell_word(d.db);
    run("demo --db " + db);
    run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
    run("rights --db " + db + " --user ana --grant Beno2:NovedadesAUT");
    run("rights --db " + db + " --user ana --grant Beno2:BrwNVS --add --change");
    run("rights --db " + db + " --user ana --grant beno2:FrmNVS --add --change");
    const std::vector<std::string> ese = first_row_cells(
        d.db,
        "SELECT ESE.EMPLEADO, ESE.SERVICIO, NPS.COD_NOVEDAD FROM ESE, NPS WHERE NPS.SERVICIO = "
        "ESE.SERVICIO ORDER BY ESE.EMPLEADO, ESE.SERVICIO, NPS.COD_NOVEDAD");
    ASSERT_EQ(ese.size(), 3u);
    const std::string count = "SELECT COUNT(*) FROM NVS WHERE EMPLEADO = '" + ese[0] +
                              "' AND SERVICIO = '" + ese[1] + "' AND COD_NOVEDAD = '" + ese[2] +
                              "' AND DIAS = 4";
    ASSERT_EQ(value_of(d.db, count), "0");
    ASSERT_TRUE(d.server.start({kBin, "desk", "--db", d.db, "--port", "0", "--ano", "2026", "--mes",
                                "12", "--user", "ana"}));
    d.port = port_of(d.server.line());
    ASSERT_GT(d.port, 0);
    Browser b;
    std::string why;
    ASSERT_TRUE(b.start(why)) << why;
    b.go("http://127.0.0.1:" + std::to_string(d.port) + "/");
    b.type(b.find("#usuario"), "ana");
    b.type(b.find("#clave"), "clave-de-ana");
    b.click(b.find("#entrar"));
    const std::string open = b.find("#abrir-novedades-autoliquidacion");
    ASSERT_FALSE(open.empty()) << "sin las novedades en el menú";
    b.click(open);
    b.click(b.find("button[value='?RegNvs']"));
    const std::string insert = b.find("button[value='?Insert']");
    ASSERT_FALSE(insert.empty()) << "sin la lista de novedades";
    b.click(insert);
    const std::string employee = b.find("input[name='c:?NVS:EMPLEADO']");
    ASSERT_FALSE(employee.empty()) << "sin el formulario de la novedad";
    b.type(b.find("input[name='c:?NVS:SERVICIO']"), ese[1]);
    // Each field found as it is typed: the page may have been drawn again meanwhile.
    b.type(b.find("input[name='c:?NVS:EMPLEADO']"), ese[0]);
    b.type(b.find("input[name='c:?NVS:COD_NOVEDAD']"), ese[2]);
    b.type(b.find("input[name='c:?NVS:DIAS']"), "4");
    const std::filesystem::path shots = NOMINA_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);
    std::ofstream(shots / "novedad-insertar.png", std::ios::binary)
        << base64_decode(b.screenshot());
    b.click(b.find("button[value='?OK']"));
    std::string added;
    for (int i = 0; i < 100 && added != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        added = value_of(d.db, count);
    }
    EXPECT_EQ(added, "1");
    // Back on the list, which shows it.
    EXPECT_FALSE(b.find("button[value='?Insert']").empty());
    b.quit();
    EXPECT_EQ(d.server.stop(), 0) << d.server.rest;
}

// The demo's December from the desk alone: each stage's form filled in the browser, the
// PILA file, the accounting export and the pay slips downloaded; the same stages from the
// command line on a copy give the same PILA file byte for byte. Each page is kept as a
// screenshot in the build tree (desk/tests/capturas).
TEST(DeskBrowser, TheDemosDecemberFromTheDeskAlone) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    // On SQLite files of its own: the browser tests run once, in the SQLite pass.
    Desk d{OnFile{}};
    const std::string db = testkit::shell_word(d.db);
    run("demo --db " + db);
    run("desk-user --db " + db + " --user ana", "clave-de-ana\n");
    TestDb copy_db(d.dir.file("copia.db"), OnFile{});
    const std::string copy = testkit::shell_word(copy_db.db);
    run("demo --db " + copy);
    for (const std::string& base : {db, copy}) {
        for (const char* key :
             {"O_lqd", "Nomina:CierreNomina", "Ldfnw", "Beno2:Liquidar", "Beno2:WinLQ",
              "tosk4:wingenMUA_17", "tosk4:WinexpMUA_17", "demla:WicContMLQ", "Nomina:Exportar",
              "Demla:WinPlanoMCN", "Nomina:Desprendible"}) {
            run("rights --db " + base + " --user ana --grant " + key);
        }
        // The month's commands check their own rights too: the payroll's role gives them.
        run("rights --db " + base + " --user ana --rol nomina");
    }
    ASSERT_TRUE(d.server.start({kBin, "desk", "--db", d.db, "--port", "0", "--ano", "2026", "--mes",
                                "12", "--user", "ana"}));
    d.port = port_of(d.server.line());
    ASSERT_GT(d.port, 0);
    const std::string site = "http://127.0.0.1:" + std::to_string(d.port);
    const std::filesystem::path shots = NOMINA_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);

    Browser b;
    std::string why;
    ASSERT_TRUE(b.start(why)) << why;
    b.go(site + "/");
    b.type(b.find("#usuario"), "ana");
    b.type(b.find("#clave"), "clave-de-ana");
    b.click(b.find("#entrar"));
    ASSERT_FALSE(b.find("#abrir-orden-payroll").empty()) << "sin la nómina en el menú";

    struct Stage {
        const char* name;  // the screenshot's
        const char* form;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* command_line;  // the same on the copy; none: nothing to compare
    };
    const std::vector<Stage> stages = {
        {"01-nomina-q1", "orden-payroll", {{"--periodo", "1"}}, "payroll --periodo 1"},
        {"02-cierre-q1", "orden-close-payroll", {{"--periodo", "1"}}, "close-payroll --periodo 1"},
        {"03-nomina-q2", "orden-payroll", {{"--periodo", "2"}}, "payroll --periodo 2"},
        {"04-liquidacion",
         "orden-settlement",
         {{"--fecha", "2026-12-17"}},
         "settlement --fecha 2026-12-17"},
        {"05-autoliquidacion", "orden-self-assessment", {}, "self-assessment"},
        {"06-planilla", "orden-integrated-return", {}, "integrated-return"},
        {"07-pila",
         "orden-pila",
         {{"--sucursal", "PRINCIPAL"}, {"--archivo", "pila-202612.txt"}},
         nullptr},
        {"08-contabilizacion",
         "orden-post",
         {{"--anio-contable", "2026"}, {"--mes-contable", "12"}},
         "post --anio-contable 2026 --mes-contable 12"},
        {"09-exportacion",
         "orden-export",
         {{"--anio-contable", "2026"},
          {"--mes-contable", "12"},
          {"--comprobante", "NOM"},
          {"--politica", "CSV"},
          {"--archivo", "contabilidad-202612.csv"}},
         nullptr},
        {"10-desprendibles",
         "orden-payslip",
         {{"--periodo", "2"}, {"--pdf", "desprendibles.pdf"}},
         nullptr},
    };
    std::map<std::string, std::string> links;  // a downloaded file's name: its address
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.name);
        b.go(site + "/");
        const std::string open = b.find("#abrir-" + std::string(st.form));
        ASSERT_FALSE(open.empty()) << "sin " << st.form << " en el menú";
        b.click(open);
        ASSERT_FALSE(b.find("#ejecutar").empty()) << "sin el formulario";
        for (const auto& [option, value] : st.fields) {
            // Typed in its box, or chosen in its list of known values.
            const std::string field = b.find("input[name='o:" + option + "']", 500);
            if (!field.empty()) {
                b.type(field, value);
                continue;
            }
            const std::string choice =
                b.find("select[name='o:" + option + "'] option[value='" + value + "']", 2000);
            ASSERT_FALSE(choice.empty()) << option << " no está en el formulario";
            b.click(choice);
        }
        std::ofstream(shots / (std::string(st.name) + "-formulario.png"), std::ios::binary)
            << base64_decode(b.screenshot());
        b.click(b.find("#ejecutar"));
        const std::string end = b.find("#fin", 120000);
        ASSERT_FALSE(end.empty()) << "la orden no terminó";
        std::ofstream(shots / (std::string(st.name) + ".png"), std::ios::binary)
            << base64_decode(b.screenshot());
        EXPECT_NE(b.text(end).find("terminó bien"), std::string::npos)
            << b.text(end) << "\n"
            << b.text(b.find("#resultado", 0));
        // The files the run offers: their addresses, from the page.
        static const std::regex offered("/descarga/[0-9a-f]+/([^\"\\\\]+)");
        const std::string source = b.source();
        for (std::sregex_iterator m(source.begin(), source.end(), offered), e; m != e; ++m) {
            links[(*m)[1]] = (*m)[0];
        }
        if (st.command_line) {
            run(std::string(st.command_line) + " --db " + copy + " --user ana --ano 2026 --mes 12");
        }
    }
    // The files, fetched with the browser's own session.
    const std::string cookie = "nomina_escritorio=" + b.cookie("nomina_escritorio");
    ASSERT_GT(cookie.size(), 20u);
    b.go(site + "/");
    b.quit();
    httplib::Client c("127.0.0.1", d.port);
    c.set_read_timeout(30, 0);
    auto fetch = [&](const std::string& name) -> std::string {
        if (!links.count(name)) {
            ADD_FAILURE() << "sin " << name << " para descargar";
            return {};
        }
        auto r = c.Get(links[name].c_str(), {{"Cookie", cookie}});
        if (!r || r->status != 200) {
            ADD_FAILURE() << name << ": la descarga falló";
            return {};
        }
        return r->body;
    };
    const std::string pila = fetch("pila-202612.txt");
    run("pila --db " + copy +
        " --user ana --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo "
        "pila-202612.txt --carpeta " +
        testkit::shell_word(d.dir.path()));
    const std::string expected = file_text(d.dir.file("pila-202612.txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(pila == expected) << "el archivo PILA del escritorio difiere del de nomina pila";
    const std::string csv = fetch("contabilidad-202612.csv");
    EXPECT_FALSE(csv.empty());
    const std::string pdf = fetch("desprendibles.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(d.server.stop(), 0);
}

// ---- In this process: a process window whose tab was closed ----------------------------

// A process over the services writing a job title for each, in one transaction for the whole
// run that is committed only when the run completes; slow enough to be left half-way.
// A point in a window's thread where it waits until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool held = false, open = false;
    void hold_here() {
        std::unique_lock lock(mutex);
        held = true;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
    }
    bool wait_held() {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::minutes(1), [this] { return held; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
};

// A process of twenty rows, each a row written in the run's transaction; it waits at the
// gate after its first.
struct HeldProcess : rt::ProcessWindow {
    std::atomic<int>& taken;
    Gate& gate;
    HeldProcess(std::atomic<int>& counter, Gate& g)
        : rt::ProcessWindow("Prueba:Proceso", "Proceso de prueba", SER,
                            "SELECT * FROM SER ORDER BY SERVICIO", 20),
          taken(counter),
          gate(g) {}
    bool TakeRecord() override {
        OFI.clear();
        OFI.OFICIO = "P" + SER.SERVICIO.clip();
        OFI.DESCRIPCION = "procesado";
        if (!OFI.add()) return false;
        if (++taken == 1) gate.hold_here();
        return true;
    }
};

class DeskProcess : public testkit::DbTest {};

// The test works in a folder until it ends, then back in the one it was in.
struct WorkingIn {
    std::filesystem::path earlier = std::filesystem::current_path();
    explicit WorkingIn(const std::filesystem::path& folder) {
        std::filesystem::current_path(folder);
    }
    ~WorkingIn() {
        std::error_code ec;
        std::filesystem::current_path(earlier, ec);
    }
};

// A desk of the test's own serving its windows on a thread, with ana and luis signed in, each
// holding the test window's right: two users' windows at once.
struct TwoUsersDesk {
    desk::Server server;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
    Signed ana, luis;
    TwoUsersDesk(const std::string& right, desk::Settings settings) : server(std::move(settings)) {
        std::string why;
        for (const char* user : {"ana", "luis"}) {
            EXPECT_TRUE(desk::set_password(user, std::string("clave-de-") + user, why)) << why;
            EXPECT_TRUE(grant_right(user, WEP.APLICACION.str(), right, false, false, false, false));
        }
        EXPECT_TRUE(server.bind(why)) << why;
        serving = std::thread([this] { server.serve(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        client->set_read_timeout(15, 0);
        ana = sign_in(*client, "ana", "clave-de-ana");
        luis = sign_in(*client, "luis", "clave-de-luis");
    }
    void stop() {
        server.stop();
        if (serving.joinable()) serving.join();
    }
    ~TwoUsersDesk() { stop(); }
};

TEST_F(DeskProcess, AClosedTabEndsTheProcessCancelledWithItsTransactionUndone) {
    SER.open();
    for (int i = 0; i < 20; ++i) {
        SER.clear();
        SER.SERVICIO = std::string(1, static_cast<char>('A' + i)) + "1";
        ASSERT_TRUE(SER.add()) << rt::driver_message();
    }
    SER.close();
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Proceso", false, false, false, false));
    std::atomic<int> taken{0};
    Gate gate;
    std::binary_semaphore ended{0};  // the process's run is over
    desk::Settings settings;
    settings.port = 0;
    settings.abandoned_seconds = 1;
    settings.more_entries.push_back(
        {"proceso-prueba", "Prueba:Proceso", "Proceso de prueba", false,
         [&taken, &gate, &ended](const std::string&, const std::string&) {
             rt::OpenedHere ser(SER), ofi(OFI);
             rt::Transaction tx;
             HeldProcess w(taken, gate);
             const int answer = w.Run();
             if (answer == rt::kRequestCompleted) tx.commit();
             ended.release();
             return std::vector<std::string>{answer == rt::kRequestCompleted ? "Procesado"
                                                                             : "Cancelado"};
         },
         "Otros", "HeldProcess"});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string page = open_window(c, ana, "proceso-prueba");
    // The tab is closed at once: the page's last request is the one that opened it.
    const auto last_asked = std::chrono::steady_clock::now();
    // The process holds its first row while nobody asks for the page past the timeout.
    ASSERT_TRUE(gate.wait_held());
    std::this_thread::sleep_until(last_asked + std::chrono::seconds(settings.abandoned_seconds) +
                                  std::chrono::milliseconds(200));
    gate.release();
    // The page is asked for only once the process is over: asking earlier is the person back.
    ASSERT_TRUE(ended.try_acquire_for(std::chrono::minutes(1)));
    const std::string body = finished_page(c, ana, page);
    server.stop();
    serving.join();
    EXPECT_FALSE(page.empty());
    EXPECT_TRUE(has(body, "Ventana cerrada: cancelada")) << body;
    EXPECT_TRUE(has(body, "Cancelado")) << body;
    // Cancelled at the next row: the first one taken, undone with the transaction.
    EXPECT_EQ(taken.load(), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM OFI"), "0");
}

TEST_F(DeskProcess, DateAndFileDialogsAreAnsweredInThePage) {
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Dialogos", false, false, false, false));
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back(
        {"dialogos", "Prueba:Dialogos", "Diálogos de prueba", false,
         [](const std::string&, const std::string&) {
             const rt::Date date = O_CALENDAR(rt::make_date(12, 1, 2026));
             const auto file = rt::driver().dialog_answer("WINEXPEXCEL", "Empleados");
             return std::vector<std::string>{"Fecha: " + rt::format_date(date, "@D6"),
                                             "Exportación: " + file.value_or("cancelada")};
         },
         "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string page = open_window(c, ana, "dialogos");
    const std::string date = page_of(c, ana, page);
    const std::string file =
        act(c, ana, page, {{"respuesta", "aceptar"}, {"dialogo", "24/12/2026"}});
    // The export's answer is its format only: a path typed in the page never reaches it.
    act(c, ana, page, {{"respuesta", "aceptar"}, {"dialogo", "EXCEL;/tmp/fuera"}});
    const std::string done = finished_page(c, ana, page);
    server.stop();
    serving.join();
    EXPECT_TRUE(has(date, "id=\"dialogo\"")) << date;
    EXPECT_TRUE(has(date, "placeholder=\"dd/mm/aaaa\"")) << date;
    EXPECT_TRUE(has(date, "id=\"respuesta-cancelar\">Cancelar<")) << date;
    EXPECT_TRUE(has(file, "Formato de la exportación")) << file;
    EXPECT_TRUE(has(done, "Fecha: 24/12/2026")) << done;
    EXPECT_TRUE(has(done, "Exportación: EXCEL\n")) << done;
}

// Two users' windows at once, one whose run fails and one whose run does not: each window's
// result counts its own run's failures, never the other's, and the desk's last line counts
// them all.
TEST_F(DeskProcess, TwoWindowsAtOnceCountEachItsOwnRunsFailures) {
    desk::Settings settings;
    settings.port = 0;
    // The run waits on the person's answer; "fallar" makes it fail twice.
    settings.more_entries.push_back(
        {"fallas", "Prueba:Fallas", "Fallas de prueba", false,
         [](const std::string&, const std::string&) {
             const long before = rt::failure_count();
             const auto said = rt::driver().dialog_answer("Respuesta", "Fallas");
             if (said.value_or("") == "fallar") {
                 rt::count_failure();
                 rt::count_failure();
             }
             // Its process said to have run to its end, its failures last, as a command says.
             const std::vector<std::string> lines = {"Fallas reportadas: " +
                                                     std::to_string(rt::failure_count() - before)};
             rt::report_outcome(lines);
             return lines;
         },
         "Otros", ""});
    TwoUsersDesk d("Prueba:Fallas", settings);
    ASSERT_FALSE(HasFailure());
    httplib::Client& c = *d.client;
    const Signed& ana = d.ana;
    const Signed& luis = d.luis;
    // Both runs begun and waiting before either goes on.
    const std::string hers = open_window(c, ana, "fallas");
    const std::string his = open_window(c, luis, "fallas");
    EXPECT_TRUE(has(page_of(c, ana, hers), "id=\"dialogo\""));
    EXPECT_TRUE(has(page_of(c, luis, his), "id=\"dialogo\""));
    act(c, luis, his, {{"respuesta", "aceptar"}, {"dialogo", "fallar"}});
    const std::string failed = finished_page(c, luis, his);
    act(c, ana, hers, {{"respuesta", "aceptar"}, {"dialogo", "seguir"}});
    const std::string clean = finished_page(c, ana, hers);
    d.stop();
    EXPECT_TRUE(has(failed, "Fallas reportadas: 2\n")) << failed;
    EXPECT_TRUE(has(clean, "Fallas reportadas: 0\n")) << clean;
    // A run that counted failures ends as its command would, never "completada".
    EXPECT_TRUE(has(failed, "Ventana cerrada: terminada con fallas")) << failed;
    EXPECT_FALSE(has(failed, "completada")) << failed;
    EXPECT_TRUE(has(clean, "Ventana cerrada: completada")) << clean;
}

// Two users' windows at once, each writing its own number of lines between its start and
// its summary: each summary counts its own run's generation, PILA lines and exported lines,
// never the other's, and the process-wide outcome is left as it was.
TEST_F(DeskProcess, TwoWindowsAtOnceSummariseEachItsOwnRun) {
    TOSK4::module_state().reset();
    TOSK4::pila_outcome().reset();
    DEMLA::current_outcome() = DEMLA::ExportOutcome{};
    desk::Settings settings;
    settings.port = 0;
    // Emptied at the start as the real windows do, the lines written one at a time as their
    // libraries do, read after a second answer, when the other run has written its own.
    settings.more_entries.push_back(
        {"salidas", "Prueba:Salidas", "Salidas de prueba", false,
         [](const std::string&, const std::string&) {
             TOSK4::module_state().reset();
             TOSK4::pila_outcome().reset();
             DEMLA::current_outcome() = DEMLA::ExportOutcome{};
             const long n =
                 std::stol(rt::driver().dialog_answer("Lineas", "Salidas").value_or("0"));
             for (long i = 0; i < n; ++i) {
                 ++TOSK4::module_state().written;
                 TOSK4::pila_outcome().lines.emplace_back("02", 693);
                 ++DEMLA::current_outcome().lines;
             }
             (void)rt::driver().dialog_answer("Resumen", "Salidas");
             std::vector<std::string> out = TOSK4::generation_summary();
             out.push_back("Lineas PILA: " + std::to_string(TOSK4::pila_outcome().lines.size()));
             out.push_back("Lineas exportadas: " + std::to_string(DEMLA::last_export().lines));
             return out;
         },
         "Otros", ""});
    TwoUsersDesk d("Prueba:Salidas", settings);
    ASSERT_FALSE(HasFailure());
    httplib::Client& c = *d.client;
    const Signed& ana = d.ana;
    const Signed& luis = d.luis;
    const auto asked = [&c](const Signed& s, const std::string& page, const std::string& what) {
        std::string body;
        for (int i = 0; i < 200 && !has(body = page_of(c, s, page), what); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return body;
    };
    const std::string hers = open_window(c, ana, "salidas");
    const std::string his = open_window(c, luis, "salidas");
    ASSERT_TRUE(has(asked(ana, hers, "Lineas"), "id=\"dialogo\""));
    ASSERT_TRUE(has(asked(luis, his, "Lineas"), "id=\"dialogo\""));
    // Both have written before either reads.
    act(c, ana, hers, {{"respuesta", "aceptar"}, {"dialogo", "3"}});
    ASSERT_TRUE(has(asked(ana, hers, "Resumen"), "id=\"dialogo\""));
    act(c, luis, his, {{"respuesta", "aceptar"}, {"dialogo", "5"}});
    ASSERT_TRUE(has(asked(luis, his, "Resumen"), "id=\"dialogo\""));
    act(c, ana, hers, {{"respuesta", "aceptar"}, {"dialogo", ""}});
    const std::string three = finished_page(c, ana, hers);
    act(c, luis, his, {{"respuesta", "aceptar"}, {"dialogo", ""}});
    const std::string five = finished_page(c, luis, his);
    d.stop();
    for (const auto& [page, n] : {std::pair{three, "3"}, std::pair{five, "5"}}) {
        EXPECT_TRUE(has(page, std::string("escritas: ") + n)) << page;
        EXPECT_TRUE(has(page, std::string("Lineas PILA: ") + n + "\n")) << page;
        EXPECT_TRUE(has(page, std::string("Lineas exportadas: ") + n + "\n")) << page;
    }
    EXPECT_EQ(TOSK4::module_state().written, 0);
    EXPECT_TRUE(TOSK4::pila_outcome().lines.empty());
    EXPECT_EQ(DEMLA::last_export().lines, 0);
}

// What a window writes for the person and the settings it keeps: the export goes to the
// session that ran the window as a download, each window its own file even when two export
// under one name at once; the settings file (WEP.INI) is read and written in the window's own
// folder and never offered; neither is left in the desk's folder.
TEST_F(DeskProcess, FilesAWindowWritesGoToItsSessionNeverTheDesksFolder) {
    namespace fs = std::filesystem;
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Archivos", false, false, false, false));
    static std::atomic<int> opened{0};
    opened = 0;
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back(
        {"archivos", "Prueba:Archivos", "Archivos de prueba", false,
         [](const std::string&, const std::string&) {
             const std::string mark = "ventana " + std::to_string(opened++);
             const std::string owner = TOSK4::SRC_CMB_DB();
             weplo::export_list("Prueba:Archivos", "Empleados", {{"Nombre", "@s20", 40}}, {{mark}},
                                0);
             return std::vector<std::string>{"Exportado: " + mark, "Dueño: " + owner};
         },
         "Otros", ""});
    // The desk's folder one of the test's own, so that no other test's settings meet it there.
    testkit::TempDir own_folder;
    const WorkingIn in_own_folder(own_folder.path());
    const fs::path desk_folder = fs::current_path();
    const auto left_in_desk = [&desk_folder] {
        std::vector<std::string> left;
        std::error_code ec;
        if (fs::exists(desk_folder / "Prueba_Archivos.txt", ec)) left.push_back("export");
        return left;
    };
    ASSERT_TRUE(left_in_desk().empty());
    // The office's own settings beside the desk: read by the window, never written there.
    const std::string office_ini =
        "[EXPMUA" + GLO.CIAUSR.clip() + "]\nOWNER=ESQUEMA_PILA\n[OTRA]\nCLAVE=1\n";
    const auto read_ini = [&desk_folder] {
        std::ifstream ini(desk_folder / "WEP.INI", std::ios::binary);
        std::stringstream text;
        text << ini.rdbuf();
        return text.str();
    };
    const bool had_ini = fs::exists(desk_folder / "WEP.INI");
    const std::string before = read_ini();
    {
        std::ofstream ini(desk_folder / "WEP.INI", std::ios::binary);
        ini << office_ini;
    }
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    // Two sessions of the office's clerk, each window waiting on its export's format.
    const std::vector<Signed> sessions = {sign_in(c, "ana", "clave-de-ana"),
                                          sign_in(c, "ana", "clave-de-ana")};
    std::vector<std::string> pages;
    for (const Signed& s : sessions) {
        pages.push_back(open_window(c, s, "archivos"));
        page_of(c, s, pages.back());
    }
    for (std::size_t i = 0; i < sessions.size(); ++i)
        act(c, sessions[i], pages[i], {{"respuesta", "aceptar"}, {"dialogo", "ASCII"}});
    static const std::regex offered(
        R"re(<a href="(/ventana/[0-9a-f]+/archivo/[0-9]+)" download="([^"]+)">)re");
    std::set<std::string> contents;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const std::string done = finished_page(c, sessions[i], pages[i]);
        EXPECT_TRUE(has(done, "Exportado: ventana ")) << done;
        EXPECT_TRUE(has(done, "Dueño: ESQUEMA_PILA")) << done;
        EXPECT_FALSE(has(done, "WEP.INI")) << "los ajustes no se ofrecen\n" << done;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(done, m, offered)) << "sin descarga\n" << done;
        EXPECT_EQ(m[2].str(), "Prueba_Archivos.txt");
        auto file = c.Get(m[1].str().c_str(), {{"Cookie", sessions[i].cookie}});
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 200);
        EXPECT_TRUE(has(file->body, "ventana ")) << file->body;
        contents.insert(file->body);
        // The other session cannot take it.
        auto foreign = c.Get(m[1].str().c_str(), {{"Cookie", sessions[1 - i].cookie}});
        ASSERT_TRUE(foreign);
        EXPECT_EQ(foreign->status, 403);
    }
    server.stop();
    serving.join();
    EXPECT_EQ(contents.size(), 2u) << "one window's export taken by the other";
    EXPECT_EQ(left_in_desk(), std::vector<std::string>{});
    EXPECT_EQ(read_ini(), office_ini);
    if (had_ini) {
        std::ofstream ini(desk_folder / "WEP.INI", std::ios::binary);
        ini << before;
    } else {
        std::error_code ec;
        fs::remove(desk_folder / "WEP.INI", ec);
    }
}

// A process window's bar counts what its run counts (four employees here): its page ends at
// 100 % with the shares it went through, never the raw count read as a percentage.
TEST_F(DeskProcess, AProcessWindowsBarEndsFullWhateverItCountsTo) {
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Avance", false, false, false, false));
    struct Counting : rt::Window {
        std::int32_t done = 0;
        Counting() : rt::Window("Prueba:Avance", "Avance de prueba") {
            auto& bar = add(rt::ControlKind::Progress, "?AVANCE");
            bar.var = rt::bind_var(done);
            bar.high = 4;
            add(rt::ControlKind::Button, "?Procesar", "Procesar");
        }
        void TakeAccepted(rt::Control&) override {
            for (done = 1; done <= 4; ++done) Display();
            close(rt::kRequestCompleted);
        }
    };
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back({"avance", "Prueba:Avance", "Avance de prueba", false,
                                     [](const std::string&, const std::string&) {
                                         Counting w;
                                         w.Run();
                                         return std::vector<std::string>{"Empleados: 4"};
                                     },
                                     "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    const Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string page = open_window(c, ana, "avance");
    page_of(c, ana, page);
    act(c, ana, page, {{"pulsar", "?Procesar"}});
    const std::string done = finished_page(c, ana, page);
    server.stop();
    serving.join();
    EXPECT_TRUE(has(done, "Avance: 0 % 25 % 50 % 75 % 100 %</span>")) << done;
    EXPECT_TRUE(has(done, "<progress max=\"100\" value=\"100\">")) << done;
    EXPECT_TRUE(has(done, "Empleados: 4")) << done;
}

// However its window last set its bar, a run done to its end shows it full, one that found
// nothing to do too, with the window left unchanged and no failure; one that failed leaves
// the bar where it stopped.
TEST_F(DeskProcess, ARunsBarEndsFullWhenItIsDoneAndWhereItStoppedWhenItFails) {
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Avance", false, false, false, false));
    struct Case {
        const char* name;
        std::vector<std::string> reported;  // what its process says (none: it says nothing)
        bool whole;
        const char* closing;
        const char* bar;
    };
    static const Case cases[] = {
        {"done and said so",
         {"Empleados: 3", "Fallas contadas: 0"},
         true,
         "completada",
         "Avance: 0 % 25 % 50 % 75 % 100 %</span>"},
        {"nothing to do",
         {"Nada que hacer: el periodo no tiene movimiento", "Fallas contadas: 0"},
         true,
         "sin cambios",
         "Avance: 0 % 25 % 50 % 75 % 100 %</span>"},
        {"nothing to do, not run whole",
         {"Nada que hacer: no se eligió ninguna sucursal", "Fallas contadas: 0"},
         false,
         "sin cambios",
         "Avance: 0 % 25 % 50 % 75 % 100 %</span>"},
        {"failed",
         {"Empleados: 3", "Fallas contadas: 1"},
         true,
         "terminada con fallas",
         "Avance: 0 % 25 % 50 % 75 %</span>"},
        {"nothing to do with a failure",
         {"Nada que hacer: el periodo no tiene movimiento", "Fallas contadas: 1"},
         true,
         "terminada con fallas",
         "Avance: 0 % 25 % 50 % 75 %</span>"},
        {"not done",
         {"Proceso no realizado: no se pulsó Generación"},
         false,
         "proceso no realizado",
         "Avance: 0 % 25 % 50 % 75 %</span>"},
    };
    static const Case* current = nullptr;
    struct Counting : rt::Window {
        std::int32_t done = 0;
        Counting() : rt::Window("Prueba:Avance", "Avance de prueba") {
            auto& bar = add(rt::ControlKind::Progress, "?AVANCE");
            bar.var = rt::bind_var(done);
            bar.high = 4;
            add(rt::ControlKind::Button, "?Procesar", "Procesar");
        }
        void TakeAccepted(rt::Control&) override {
            for (done = 1; done <= 3; ++done) Display();
            if (!current->reported.empty()) rt::report_outcome(current->reported, current->whole);
            close(rt::kRequestCompleted);
        }
    };
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back({"avance", "Prueba:Avance", "Avance de prueba", false,
                                     [](const std::string&, const std::string&) {
                                         Counting w;
                                         w.Run();
                                         return std::vector<std::string>{"Ventana completada"};
                                     },
                                     "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    const Signed ana = sign_in(c, "ana", "clave-de-ana");
    for (const Case& k : cases) {
        current = &k;
        const std::string page = open_window(c, ana, "avance");
        page_of(c, ana, page);
        act(c, ana, page, {{"pulsar", "?Procesar"}});
        const std::string done = finished_page(c, ana, page);
        EXPECT_TRUE(has(done, std::string("Ventana cerrada: ") + k.closing + "</p>"))
            << k.name << "\n"
            << done;
        EXPECT_TRUE(has(done, k.bar)) << k.name << "\n" << done;
        for (const std::string& line : k.reported) EXPECT_TRUE(has(done, line)) << k.name;
    }
    server.stop();
    serving.join();
}

// A process window's way out pressed while its process runs cancels the run, whatever the
// window calls it (Cancelar, Salir, Cerrar): the run stops at its next row and says so.
TEST_F(DeskProcess, AnyWayOutOfAProcessWindowCancelsItsRun) {
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Salida", false, false, false, false));
    static std::atomic<bool> running{false};
    struct Long : rt::Window {
        bool cancelled = false;
        explicit Long(const std::string& out) : rt::Window("Prueba:Salida", "Proceso largo") {
            add(rt::ControlKind::Button, "?Procesar", "Procesar");
            add(rt::ControlKind::Button, out, "Salir");
        }
        void TakeAccepted(rt::Control& c) override {
            if (c.name != "?Procesar") return close(rt::kRequestCancelled);
            running = true;
            // At most a minute of rows, each asking for the person's Cancel.
            for (long n = 1; n < 3000 && !cancelled; ++n) {
                cancelled = rt::process_cancel_asked(n);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            running = false;
        }
    };
    static std::string out;
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back({"salida", "Prueba:Salida", "Proceso largo", false,
                                     [](const std::string&, const std::string&) {
                                         Long w(out);
                                         w.Run();
                                         return std::vector<std::string>{
                                             w.cancelled ? "Proceso cancelado" : "Proceso entero"};
                                     },
                                     "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    const Signed ana = sign_in(c, "ana", "clave-de-ana");
    for (const char* way : {"?Salir", "?Close", "?Cancel"}) {
        SCOPED_TRACE(way);
        out = way;
        const std::string page = open_window(c, ana, "salida");
        page_of(c, ana, page);
        act(c, ana, page, {{"pulsar", "?Procesar"}});
        for (int i = 0; i < 100 && !running; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(running);
        act(c, ana, page, {{"pulsar", way}});
        const std::string done = finished_page(c, ana, page);
        EXPECT_TRUE(has(done, "Proceso cancelado")) << done;
    }
    server.stop();
    serving.join();
}

// A window another window starts on a thread of its own (as the legal menu starts each of
// its rows) finds what its starter wrote for the person, and what it writes itself is its
// session's to download, as the starter's is.
TEST_F(DeskProcess, AWindowStartedByAnotherSharesItsFilesAndItsSession) {
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Hija", false, false, false, false));
    static std::atomic<bool> found{false};
    found = false;
    const auto write_for_person = [](const std::string& name, const std::string& text) {
        std::string why;
        const std::string path = rt::person_file(name);
        return rt::write_whole_file(path, text, why) && rt::hand_file(path, "Prueba");
    };
    static std::function<bool(const std::string&, const std::string&)> write;
    write = write_for_person;
    desk::Settings settings;
    settings.port = 0;
    settings.more_entries.push_back(
        {"hija", "Prueba:Hija", "Ventana que abre otra", false,
         [](const std::string&, const std::string&) {
             write("del-padre.txt", "escrito por la primera");
             const int n = rt::START(
                 [](const std::vector<std::string>&) {
                     std::error_code ec;
                     found = std::filesystem::is_regular_file(rt::person_file("del-padre.txt"), ec);
                     write("de-la-hija.txt", "escrito por la segunda");
                     rt::notice("Archivo escrito", "Prueba", rt::Icon::Asterisk);
                 },
                 25000, {}, "Otra ventana de prueba");
             rt::wait_thread(n);
             return std::vector<std::string>{"Hecho"};
         },
         "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    const Signed ana = sign_in(c, "ana", "clave-de-ana");
    const std::string done = finished_page(c, ana, open_window(c, ana, "hija"));
    EXPECT_TRUE(found) << "la segunda ventana no halló el archivo de la primera";
    static const std::regex child(R"re(<a href="(/ventana/[0-9a-f]+)">([^<]*)</a>)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(done, m, child)) << done;
    EXPECT_TRUE(has(m[2].str(), "Otra ventana de prueba")) << m[2].str();
    const std::string second = page_of(c, ana, m[1].str());
    static const std::regex offered(
        R"re(<a href="(/ventana/[0-9a-f]+/archivo/[0-9]+)" download="de-la-hija.txt">de-la-hija.txt</a>)re");
    std::smatch f;
    ASSERT_TRUE(std::regex_search(second, f, offered)) << second;
    auto file = c.Get(f[1].str().c_str(), {{"Cookie", ana.cookie}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, "escrito por la segunda");
    // Another session of the same clerk cannot take it.
    const Signed other = sign_in(c, "ana", "clave-de-ana");
    auto foreign = c.Get(f[1].str().c_str(), {{"Cookie", other.cookie}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    server.stop();
    serving.join();
}

// Every way a window's process writes a file for the person ends in a download of the
// session that ran it: the legal exports' flat files, a report's file, a report printed to
// disk. A writer that names a file of the desk's own folder instead is refused before it
// writes, and says so: nothing is ever left there.
TEST_F(DeskProcess, EveryWriterOfAWindowOffersItsFileAndNoneIsLeftInTheDesksFolder) {
    namespace fs = std::filesystem;
    std::string why;
    ASSERT_TRUE(desk::set_password("ana", "clave-de-ana", why)) << why;
    ASSERT_TRUE(
        grant_right("ana", WEP.APLICACION.str(), "Prueba:Escritores", false, false, false, false));
    testkit::TempDir own_folder, pages_folder;
    const WorkingIn in_own_folder(own_folder.path());
    const fs::path desk_folder = fs::current_path();
    static std::string page_file;
    page_file = pages_folder.file("pagina-1.txt");
    {
        std::ofstream page(page_file, std::ios::binary);
        page << "pagina impresa\n";
    }
    using Run = std::function<std::vector<std::string>(const std::string&, const std::string&)>;
    struct Case {
        const char* entry;
        const char* offered;  // the download's name; empty: refused, nothing written
        const char* holds;    // what the file holds
        Run run;
    };
    const std::vector<Case> cases = {
        {"exportacion-legal", "plano-legal.txt", "LINEA DEL PLANO",
         [](const std::string&, const std::string&) {
             DEMLA::ExportFiles f;
             const bool ok = f.empty(DEMLA::ExportFiles::ARC, "plano-legal.txt") &&
                             f.open(DEMLA::ExportFiles::ARC, "plano-legal.txt") &&
                             f.add(DEMLA::ExportFiles::ARC, "LINEA DEL PLANO") && f.commit();
             return std::vector<std::string>{ok ? "Exportado" : "Falló: " + f.why()};
         }},
        {"informe-archivo", "informe.txt", "linea del informe",
         [](const std::string&, const std::string&) {
             rt::ReportLines lines;
             if (!lines.open("informe.txt")) return std::vector<std::string>{lines.error()};
             lines.line("linea del informe");
             lines.finish("Prueba:Escritores");
             return std::vector<std::string>{"Informe escrito"};
         }},
        {"informe-disco", "impreso.prn", "pagina impresa",
         [](const std::string&, const std::string&) {
             rt::ReportPrinter printer;
             printer.to_file = true;
             printer.file = "impreso.prn";
             return std::vector<std::string>{
                 rt::print_pages(printer, {page_file}) ? "Impreso" : "No se imprimió"};
         }},
        {"archivo-suelto", "", "",
         [](const std::string&, const std::string&) {
             std::string why;
             rt::write_whole_file("suelto.txt", "lo que no debe quedar", why);
             return std::vector<std::string>{"Rechazado: " + why};
         }},
    };
    desk::Settings settings;
    settings.port = 0;
    for (const Case& k : cases)
        settings.more_entries.push_back(
            {k.entry, "Prueba:Escritores", k.entry, false, k.run, "Otros", ""});
    desk::Server server(settings);
    ASSERT_TRUE(server.bind(why)) << why;
    std::thread serving([&server] { server.serve(); });
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(15, 0);
    const Signed ana = sign_in(c, "ana", "clave-de-ana");
    static const std::regex offered(
        R"re(<a href="(/ventana/[0-9a-f]+/archivo/[0-9]+)" download="([^"]+)">)re");
    for (const Case& k : cases) {
        const std::string done = finished_page(c, ana, open_window(c, ana, k.entry));
        std::smatch m;
        const bool offers = std::regex_search(done, m, offered);
        if (!*k.offered) {
            EXPECT_FALSE(offers) << k.entry << "\n" << done;
            EXPECT_TRUE(has(done, "no se escribe suelto.txt en la carpeta del escritorio"))
                << k.entry << "\n"
                << done;
            continue;
        }
        ASSERT_TRUE(offers) << k.entry << ": sin descarga\n" << done;
        EXPECT_EQ(m[2].str(), k.offered) << k.entry;
        auto file = c.Get(m[1].str().c_str(), {{"Cookie", ana.cookie}});
        ASSERT_TRUE(file) << k.entry;
        EXPECT_EQ(file->status, 200) << k.entry;
        EXPECT_TRUE(has(file->body, k.holds)) << k.entry << ": " << file->body;
    }
    server.stop();
    serving.join();
    std::vector<std::string> left;
    for (const auto& f : fs::directory_iterator(desk_folder))
        if (f.path().extension() != ".db" &&
            f.path().filename().string().find("trace") == std::string::npos)
            left.push_back(f.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "archivos en la carpeta del escritorio";
}

}  // namespace

namespace {

// A sign-in or a form posted from another site's page, or a request under a name that is
// not the desk's, is refused before any password is checked: five foreign posts lock nobody
// out. The failed sign-ins of one client address, whatever the users, stop its sign-ins.
TEST_F(DeskTest, ForeignPagesAndNamesAreRefusedAndLockNobodyOut) {
    auto c = client();
    const std::string own = "http://127.0.0.1:" + std::to_string(g_desk->port);
    const httplib::Params wrong{{"usuario", "ana"}, {"clave", "mala"}};
    struct Case {
        const char* what;
        httplib::Headers headers;
    };
    const std::vector<Case> foreign = {
        {"otro origen", {{"Origin", "http://malo.example"}}},
        {"otro origen con el puerto",
         {{"Origin", "http://localhost.malo.example:" + std::to_string(g_desk->port)}}},
        {"origen nulo", {{"Origin", "null"}}},
        {"otro sitio", {{"Sec-Fetch-Site", "cross-site"}}},
        {"sitio hermano", {{"Sec-Fetch-Site", "same-site"}, {"Origin", own}}},
        {"otro nombre", {{"Host", "malo.example:" + std::to_string(g_desk->port)}}},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& k : foreign) {
            auto r = c.Post("/entrar", k.headers, wrong);
            ASSERT_TRUE(r) << k.what;
            EXPECT_EQ(r->status, 403) << k.what;
            EXPECT_NE(r->body.find("Solicitud rechazada"), std::string::npos) << k.what;
        }
    }
    // Under another name not even a page is served (a name made to point at the desk).
    auto page = c.Get("/entrar", httplib::Headers{{"Host", "malo.example"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
    // None of them counted: ana is not locked, and signs in from her own page.
    auto good =
        c.Post("/entrar", httplib::Headers{{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}},
               httplib::Params{{"usuario", "ana"}, {"clave", "clave-de-ana"}});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 303);
    Signed ana = sign_in(c, "ana", "clave-de-ana");
    ASSERT_FALSE(ana.token.empty());
    // A form of hers posted from another site's page: refused, nothing runs.
    auto forged =
        c.Post("/abrir/cierre-autoliquidacion",
               httplib::Headers{{"Cookie", ana.cookie}, {"Origin", "http://malo.example"}},
               httplib::Params{{"token", ana.token}, {"ano", "2026"}, {"mes", "12"}});
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    EXPECT_EQ(closed_calendars(), "0");
    EXPECT_EQ(query("SELECT COUNT(*) FROM DSU WHERE USUARIO = 'ana' AND BLOQUEO <> 0"), "0");
}

// Whether the machine's own name leads to 127.0.0.1.
bool machine_name_is_loopback(std::string& name) {
    char machine[256] = {};
    if (gethostname(machine, sizeof machine - 1) != 0) return false;
    name = machine;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(machine, nullptr, &hints, &found) != 0) return false;
    bool loopback = false;
    for (const addrinfo* i = found; i; i = i->ai_next) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ai_addr);
        loopback |= ntohl(in->sin_addr.s_addr) == INADDR_LOOPBACK;
    }
    freeaddrinfo(found);
    return loopback;
}

TEST_F(DeskTest, TheNamesGivenAndTheMachinesOwnReachTheDeskAndNoOther) {
    Desk desk;
    start_desk(desk, {"--nombre", "Escritorio.Oficina.example"});
    ASSERT_FALSE(HasFatalFailure());
    auto c = client(desk);
    const std::string p = ":" + std::to_string(desk.port);
    std::string machine;
    const bool machine_leads = machine_name_is_loopback(machine);
    struct Case {
        std::string host;
        int status;
    };
    const std::vector<Case> cases = {
        {"escritorio.oficina.example" + p, 200},
        {"ESCRITORIO.oficina.EXAMPLE" + p, 200},
        {"127.0.0.1" + p, 200},
        {"localhost" + p, 200},
        // The machine's own name when it leads to the address the desk listens on.
        {machine + p, machine_leads ? 200 : 403},
        {"escritorio.oficina.example:" + std::to_string(desk.port + 1), 403},
        {"escritorio.oficina.example", 403},
        {"otro.oficina.example" + p, 403},
        {"escritorio.oficina.example.malo.example" + p, 403},
        {"malo.example" + p + "@escritorio.oficina.example" + p, 403},
    };
    for (const Case& k : cases) {
        auto r = c.Get("/entrar", httplib::Headers{{"Host", k.host}});
        ASSERT_TRUE(r) << k.host;
        EXPECT_EQ(r->status, k.status) << k.host;
    }
    // Under a given name the whole sign-in works, its form posted from its own page.
    const std::string name = "escritorio.oficina.example" + p;
    auto in =
        c.Post("/entrar",
               httplib::Headers{
                   {"Host", name}, {"Origin", "http://" + name}, {"Sec-Fetch-Site", "same-origin"}},
               httplib::Params{{"usuario", "ana"}, {"clave", "clave-de-ana"}});
    ASSERT_TRUE(in);
    EXPECT_EQ(in->status, 303);
    // The desk says at its start the names it answers to.
    EXPECT_EQ(desk.server.stop(), 0);
    EXPECT_TRUE(has(desk.server.rest, "http://escritorio.oficina.example" + p + "/"))
        << desk.server.rest;
}

TEST_F(DeskTest, FailedSignInsFromOneAddressStopItsSignIns) {
    // A desk of its own: this one's address ends blocked.
    Desk desk;
    start_desk(desk);
    if (HasFatalFailure()) return;
    auto c = client(desk);
    // Thirty tries at thirty users (none locked by its own count).
    for (int i = 0; i < 30; ++i) {
        auto r = c.Post("/entrar", httplib::Params{{"usuario", "nadie" + std::to_string(i)},
                                                   {"clave", "mala"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << i;
    }
    // Then even the right password is refused, at once and without a session.
    auto r = c.Post("/entrar", httplib::Params{{"usuario", "ana"}, {"clave", "clave-de-ana"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
    EXPECT_NE(r->body.find("Demasiados intentos fallidos desde este equipo"), std::string::npos);
    EXPECT_EQ(r->get_header_value("Set-Cookie"), "");
    // The user herself was never locked.
    EXPECT_EQ(query("SELECT COUNT(*) FROM DSU WHERE USUARIO = 'ana' AND BLOQUEO <> 0", desk), "0");
    EXPECT_EQ(desk.server.stop(), 0);
}

}  // namespace

// The notices of a window's page (or the text of a refusal's page), one after the other.
std::string notices_of(const std::string& page) {
    std::string out;
    for (const char* open : {"<li class=\"", "<p class=\"mensajes\""}) {
        for (std::size_t at = page.find(open); at != std::string::npos;
             at = page.find(open, at + 1)) {
            const std::size_t end = page.find(open[1] == 'l' ? "</li>" : "</p>", at);
            out += " [" + text_of(page.substr(at, end == std::string::npos ? 300 : end - at)) + "]";
            if (std::string(open).find("li") != std::string::npos)
                out.insert(out.size() - 1,
                           " (" + page.substr(at + 11, page.find('"', at + 11) - at - 11) + ")");
        }
    }
    return out;
}

// A command's form as it opens, pressed "Ejecutar" without typing: its fields' values as the
// page holds them; none when a field it needs is empty or it asks for a file (a person types
// or sends one first).
std::optional<httplib::Params> form_as_shown(const std::string& page) {
    if (has(page, "type=\"file\"")) return std::nullopt;
    httplib::Params out;
    static const std::regex text(
        "<input type=\"text\" value=\"([^\"]*)\"[^>]*name=\"(o:[^\"]+)\"([^>]*)>");
    static const std::regex check(
        "<input type=\"checkbox\" value=\"1\"[^>]*name=\"(o:[^\"]+)\"([^>]*)>");
    static const std::regex choice("<select[^>]*name=\"(o:[^\"]+)\"([^>]*)>(.*?)</select>");
    static const std::regex selected("<option value=\"([^\"]*)\" selected>");
    for (std::sregex_iterator m(page.begin(), page.end(), text), e; m != e; ++m) {
        if ((*m)[1].length() == 0 && has((*m)[3].str(), " required")) return std::nullopt;
        out.emplace((*m)[2], (*m)[1]);
    }
    for (std::sregex_iterator m(page.begin(), page.end(), check), e; m != e; ++m)
        if (has((*m)[2].str(), " checked")) out.emplace((*m)[1], "1");
    for (std::sregex_iterator m(page.begin(), page.end(), choice), e; m != e; ++m) {
        const std::string options = (*m)[3];
        std::smatch v;
        const std::string value = std::regex_search(options, v, selected) ? v[1].str() : "";
        if (value.empty() && has((*m)[2].str(), " required")) return std::nullopt;
        out.emplace((*m)[1], value);
    }
    return out;
}

// What the crawl of each role's menu found: the pages that would not read as the office reads
// them, and, apart, the refusals of a right inside the role's own menu.
struct Crawl {
    std::vector<std::string> faults, refusals;
    std::string summary;
    std::set<std::string> classes;    // the window classes the desk opened, as it traced them
    std::set<std::string> forms_run;  // the forms run, by their command ("payroll")
};

// Each role of an office's own company (not the demo), its user holding that role alone,
// goes through its whole menu: every form opened, every window opened and each of its
// buttons pressed once, every window those open read, and each window's page at its end. A
// page must read as the office reads it (page_reading.h): no error page or red notice, no
// English, field name, technical key or control's name, numbers and dates in the system's
// pictures, the machinery only before the administrator and folded; and a press must change
// what the page shows.
Crawl crawl_every_role() {
    Crawl out;
    Desk d;
    const std::string db = testkit::shell_word(d.db);
    const std::string docs = NOMINA_DOCS_DIR;
    auto sample = [&docs](const std::string& type) {
        return docs + "/import/oficina/" + type + ".csv";
    };
    run("init --db " + db);
    run("rights --db " + db + " --user NOMINA --rol administrador");
    run("import --db " + db + " clases-nomina " + sample("NOM") + " --reemplazar");
    // What the office adds to the sample as its own files: a file of the test's folder, its
    // columns' line first.
    const auto office_file = [&d](const std::string& name, const std::string& lines) {
        const std::string path = d.dir.file(name);
        std::ofstream(path) << lines;
        return testkit::shell_word(path);
    };
    // Its one cost centre, the sample's employees in it: the standard chart asks the cost
    // centre of the salaries' account, which its own ledger checks.
    run("import --db " + db + " centros-costo " +
        office_file("cco.csv", "CCOSTO;DESCRIPCION\n100;Administración\n"));
    {
        std::ifstream in(sample("EMP"));
        std::string employees;
        for (std::string line; std::getline(in, line);)
            employees += line + (employees.empty() ? ";CCOSTO\n" : ";100\n");
        run("import --db " + db + " EMP " + office_file("emp.csv", employees));
    }
    for (const char* type : {"HSL", "ESE", "OGR", "SUC", "ESV"})
        run("import --db " + db + " " + type + " " + sample(type));
    // A second health administrator at the branch that none of its employees is affiliated
    // to: the self-assessment says it made nothing for it, a warning of its run.
    run("import --db " + db + " entidades-sucursal " +
        office_file("esv-sin-afiliados.csv",
                    "EMP_SS;SUCURSAL;SERVICIO;APORTE;APORTE_TR;CODIGO\n"
                    "EPS008;PRINCIPAL;SA;125;320;EPS008\n"));
    // The economic activity of its work centre, which the PILA file's lines carry.
    run("import --db " + db + " clases-riesgo " + sample("CTR") + " --reemplazar");
    run("open-year --db " + db +
        " --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    // January done up to its integrated return, so that the windows have rows to show.
    for (const char* step :
         {"payroll --anio 2027 --mes 1 --periodo 1",
          "close-payroll --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2",
          "close-payroll --anio 2027 --mes 1 --periodo 2", "self-assessment --anio 2027 --mes 1",
          "integrated-return --anio 2027 --mes 1",
          // The first fortnight's payments by transfer, to be authorised.
          "treasury payments --ano 2027 --mes 1 --periodo 1",
          // January posted, for the export to its own ledger.
          "post --anio-contable 2027 --mes-contable 1"})
        run(std::string(step) + " --db " + db);
    // January's contributions to T01's health and pension administrators as the outside
    // process brings them, to be authorised: the rows of each service's payment, the
    // payments and their lines.
    run("import --db " + db + " renglones-pago " +
        office_file("pgd.csv",
                    "SERVICIO;RENGLON;DESCRIPCION;SIGNO;COD_NOVEDAD;CTA_CONT;NATURA_CONT\n"
                    "SA;001;Aportes obligatorios;'+;;;\n"
                    "SA;900;Saldo a favor;'-;;;\n"
                    "PE;001;Aportes obligatorios;'+;;;\n"
                    "PE;900;Saldo a favor;'-;;;\n"));
    run("import --db " + db + " pagos-administradoras " +
        office_file("ccs.csv",
                    "ANO;MES;EMP_SS;SUCURSAL;SERVICIO;VLR_FACT;VLR_LIQ;VLR_PAG;CAJA;FORM_PAGO;"
                    "F_PAGO\n"
                    "2027;01;EPS037;PRINCIPAL;SA;237500;237500;237500;;;\n"
                    "2027;01;230301;PRINCIPAL;PE;304000;304000;304000;;;\n"));
    run("import --db " + db + " detalle-pagos " +
        office_file("cch.csv",
                    "EMPLEADO;EMP_SS;ANO;MES;VALOR;SUCURSAL;SERVICIO;RENGLON;VLR_FACT;VLR_LIQ;"
                    "VLR_PAG;DOCUMENTO;CTA_CONT;NATURA_CONT;CTA_CRZ\n"
                    ";EPS037;2027;01;0;PRINCIPAL;SA;001;237500;237500;237500;;;;\n"
                    ";230301;2027;01;0;PRINCIPAL;PE;001;304000;304000;304000;;;;\n"));
    // The accounting exported by several policies at once: the two the office groups under
    // the standard CSV, chosen together when the export names CSV (its setting
    // "Tosk:ContEspUNO" at "P", set only around the window's path below).
    run("import --db " + db + " politicas-exportacion " +
        office_file("plt.csv",
                    "POLITICA;DESCRIPCION;PTHDOC;INT_WORD;PRIORIDAD;FILTRO;ORDEN;ROMPIMIENTO;"
                    "INSTRUCCION;FILTRO_EXPORTACION;PRIMARIO;TIPO;DEBITOS;CREDITOS\n"
                    "CSVDEB;Interfaz CSV de los débitos;debitos.csv;0;1;;MCN:COMPROBANTE,MCN:DIA,"
                    "MCN:COD_CONTABLE;MCN:COMPROBANTE & MCN:DIA & MCN:COD_CONTABLE;CSV;;MCN;"
                    "Exportacion;;\n"
                    "CSVCRE;Interfaz CSV de los créditos;creditos.csv;0;2;;MCN:COMPROBANTE,MCN:DIA,"
                    "MCN:COD_CONTABLE;MCN:COMPROBANTE & MCN:DIA & MCN:COD_CONTABLE;CSV;;MCN;"
                    "Exportacion;;\n"));
    // Its own ledger's policy and fields, the demo's NATIV, and the standard chart's accounts
    // as its own: the export to that ledger (native mode 1, "Tosk:NativaMCH" set only
    // around the window's path below) checks each line's account there.
    const auto demo_policy = [&docs, &office_file](const std::string& type) {
        std::ifstream in(docs + "/demo-company/" + type + ".csv");
        std::string rows;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("POLITICA;", 0) == 0 || line.rfind("NATIV;", 0) == 0)
                rows += line + "\n";
        return office_file("nativ-" + type + ".csv", rows);
    };
    run("import --db " + db + " politicas-exportacion " + demo_policy("PLT"));
    run("import --db " + db + " campos-exportacion " + demo_policy("PLX"));
    {
        std::ifstream in(std::string(NOMINA_SOURCE_DIR) + "/reference/standard/PUC.csv");
        std::string chart = "COMPANIA;CUENTA;DESCRIPCION\n";
        for (std::string line; std::getline(in, line);) {
            const std::size_t name = line.find(';');
            if (line.empty() || line[0] == '#' || line.rfind("CUENTA;", 0) == 0) continue;
            chart += "PRINCIPAL;" + line.substr(0, line.find(';', name + 1)) + "\n";
        }
        run("import --db " + db + " cuentas-compañía " + office_file("cue.csv", chart));
    }
    // The company exports its accounting its special way, posts its novelties and
    // distributes its payroll by concept, as its administrator sets them: the legal tree shows
    // those rows too.
    const auto set_param = [&db](const std::string& key, const std::string& description,
                                 const std::string& value) {
        run("param --db " + db + " " + key + " --descripcion " + testkit::shell_word(description) +
            " --por-omision N --valor " + value);
    };
    set_param("TOSK:ExpMCNEsp", "Proceso de Exportación Especial", "S");
    set_param("Tosk:NVNContab", "Contabilizar novedades", "S");
    set_param("Tosk:MLQDistrbCPT", "Distribuir mLQ Por conceptos", "S");
    const std::vector<std::string> roles = {"nomina",       "seguridad-social", "documentos",
                                            "contabilidad", "tesoreria",        "administrador"};
    for (const std::string& role : roles) {
        const std::string user = "u-" + role;
        run("desk-user --db " + db + " --user " + user, "clave-de-" + user + "\n");
        run("rights --db " + db + " --user " + user + " --rol " + role);
    }
    // The files the windows' buttons write (a saved query's INI file) stay in the test's
    // folder.
    d.server.folder = d.dir.path();
    // What a window writes for the person goes to its session, never to that folder: the
    // files there before the desk, with the settings, are all it may hold after.
    const auto desk_files = [&d] {
        std::set<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(d.dir.path()))
            names.insert(f.path().filename().string());
        return names;
    };
    const std::set<std::string> before_desk = desk_files();
    // The desk's trace names the class of each window it opens.
    const std::string trace = d.dir.file("escritorio.trace.txt");
    if (!d.server.start({kBin, "--trace", trace, "desk", "--db", d.db, "--puerto", "0",
                         "--ventana-abandonada", "5", "--usuario", "NOMINA"})) {
        out.faults.push_back("el escritorio no arrancó");
        return out;
    }
    d.port = port_of(d.server.line());
    httplib::Client c("127.0.0.1", d.port);
    c.set_read_timeout(30, 0);
    std::set<std::string> said;  // each role's faults, each told once
    // The lookups («...») of a window its presses' budget left, each pressed once in the whole
    // crawl, by the window's caption and the button.
    std::set<std::string> looked_up;
    std::set<std::string> paths_gone;  // the paths below, each once in the crawl
    // NOMINA_CRAWL_PAGES names a folder to keep each page read in, to look at.
    auto keep_page = [](const std::string& role, const std::string& where,
                        const std::string& page) {
        if (const char* kept = std::getenv("NOMINA_CRAWL_PAGES")) {
            static int n = 0;
            std::ofstream(std::string(kept) + "/" + std::to_string(++n) + ".html")
                << "<!-- " << role << " | " << where << " -->\n"
                << page;
        }
    };
    // Each role's session and the forms it could run as they open, for the runs after the
    // reading (so that what the runs write leaves every role's reading as it was).
    struct Ready {
        std::string role;
        Signed s;
        std::vector<std::string> forms;
    };
    std::vector<Ready> ready;
    bool by_branch_read = false;
    for (const std::string& role : roles) {
        const bool administrator = role == "administrador";
        const Signed s = sign_in(c, "u-" + role, "clave-de-u-" + role);
        if (s.token.empty()) {
            out.faults.push_back(role + ": no entró");
            continue;
        }
        const std::string menu = page_of(c, s, "/");
        std::vector<std::string> forms, windows;
        static const std::regex form_link("href=\"/orden/([a-z0-9-]+)\"");
        static const std::regex window_button("action=\"/abrir/([a-z0-9-]+)\"");
        for (std::sregex_iterator m(menu.begin(), menu.end(), form_link), e; m != e; ++m)
            forms.push_back((*m)[1]);
        for (std::sregex_iterator m(menu.begin(), menu.end(), window_button), e; m != e; ++m)
            windows.push_back((*m)[1]);
        std::set<std::string> reached;
        std::size_t pressed = 0;
        std::string buttons_pressed;  // per window, its buttons and those of what they open
        std::size_t pages = 0, faulty = 0;
        bool failing = false;  // the pages of runs made to fail or cancelled: their red is theirs
        // Every check of a page as the role's user reads it; a refusal of a right is noted
        // apart. A fault seen again on another visit of the same page is told once.
        auto read = [&](const std::string& where, const std::string& page) {
            keep_page(role, where, page);
            ++pages;
            bool any = false;
            auto fault = [&](const std::string& what) {
                any = true;
                if (said.insert(role + ": " + what).second)
                    out.faults.push_back(role + ", " + where + ": " + what);
            };
            const bool refused = has(page, "no tiene derecho");
            if (refused) out.refusals.push_back(role + ", " + where + ": " + notices_of(page));
            if (page.empty()) fault("sin página");
            if (has(page, "Solicitud rechazada") && !refused) fault("error: " + notices_of(page));
            for (const std::string& f : page_reading::faults_of(page, administrator, failing))
                fault(f);
            if (has(page, "en la carpeta del escritorio"))
                fault("escribe en la carpeta del escritorio: " + notices_of(page));
            if (any) ++faulty;
            static const std::regex caption("<h2 class=\"titulo\">([^<]*)</h2>");
            std::smatch m;
            if (std::regex_search(page, m, caption)) reached.insert(m[1]);
        };
        ready.push_back({role, s, {}});
        for (const std::string& f : forms) {
            auto r = c.Get(("/orden/" + f).c_str(), {{"Cookie", s.cookie}});
            read("orden " + f, r ? r->body : std::string());
            if (r && form_as_shown(r->body)) ready.back().forms.push_back(f);
            // January closed, the payroll's forms start at its open period: February's
            // first fortnight; the pay slips at the fortnight last paid, January's second.
            static const std::regex year(
                "value=\"2027\" maxlength=\"256\" id=\"campo-[0-9]+\" name=\"o:--anio\"");
            if (r && (f == "orden-payroll" || f == "orden-close-payroll") &&
                !(std::regex_search(r->body, year) &&
                  has(r->body, "<option value=\"02\" selected>") &&
                  has(r->body, "<option value=\"1\" selected>")))
                out.faults.push_back(role + ", orden " + f +
                                     ": no empieza en el periodo abierto 2027-02-1");
            if (r && f == "orden-payslip" &&
                !(std::regex_search(r->body, year) &&
                  has(r->body, "<option value=\"01\" selected>") &&
                  has(r->body, "<option value=\"2\" selected>")))
                out.faults.push_back(role + ", orden " + f +
                                     ": no empieza en la quincena pagada 2027-01-2");
        }
        // The buttons a person can press: a disabled one is none of them.
        static const std::regex button("name=\"pulsar\" value=\"([^\"]+)\"([^>]*)>");
        auto buttons_of = [](const std::string& page) {
            std::vector<std::string> out;
            for (std::sregex_iterator m(page.begin(), page.end(), button), e; m != e; ++m)
                if (!has((*m)[2].str(), " disabled")) out.push_back((*m)[1]);
            return out;
        };
        // A process window's other choices: each option of its lists other than the one it
        // shows, and each box it shows unchecked.
        auto choices_of = [](const std::string& page) {
            static const std::regex choice("<select name=\"(c:[^\"]+)\"([^>]*)>(.*?)</select>");
            static const std::regex option("<option value=\"([^\"]*)\"( selected)?>");
            static const std::regex box(
                "<input type=\"checkbox\" name=\"(c:[^\"]+)\" value=\"1\"([^>]*)>");
            std::vector<std::pair<std::string, std::string>> others;
            for (std::sregex_iterator m(page.begin(), page.end(), choice), e; m != e; ++m) {
                if (has((*m)[2].str(), " disabled")) continue;
                const std::string options = (*m)[3];
                for (std::sregex_iterator o(options.begin(), options.end(), option), f; o != f; ++o)
                    if (!(*o)[2].matched) others.emplace_back((*m)[1], (*o)[1]);
            }
            for (std::sregex_iterator m(page.begin(), page.end(), box), e; m != e; ++m)
                if (!has((*m)[2].str(), " checked") && !has((*m)[2].str(), " disabled"))
                    others.emplace_back((*m)[1], "1");
            return others;
        };
        // The empty fields of a period a window shows (its year, month and fortnight, the
        // accounting's year and month) and of the payroll it is of, typed as a person types
        // January 2027 of the office's fortnightly payroll.
        auto periods_of = [](const std::string& page) {
            static const std::regex field(
                "<input type=\"text\" name=\"(c:[^\"]+)\" value=\"\"([^>]*)>");
            httplib::Params typed;
            for (std::sregex_iterator m(page.begin(), page.end(), field), e; m != e; ++m) {
                if (has((*m)[2].str(), " disabled") || has((*m)[2].str(), " readonly")) continue;
                std::string name = (*m)[1];
                for (char& ch : name)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                const std::string last = name.substr(name.rfind(':') + 1);
                const std::string value = last == "ANO" || last == "ANO_A"            ? "2027"
                                          : last == "MES" || last == "MES_M"          ? "01"
                                          : last == "PRD" || last == "PERIODO"        ? "1"
                                          : last == "TIPO_NOM" || last == "CLASE_NOM" ? "01"
                                                                                      : "";
                if (!value.empty()) typed.emplace((*m)[1], value);
            }
            return typed;
        };
        // A press whose page shows afterwards just what it showed before did nothing the
        // person can see: no change, no notice, no other window.
        auto press = [&](const std::string& where, const std::string& page,
                         const std::string& name) {
            const std::string before = page_of(c, s, page);
            const std::string after = act(c, s, page, {{"pulsar", name}});
            ++pressed;
            if (!after.empty() && page_reading::view_of(before) == page_reading::view_of(after)) {
                ++pages;
                ++faulty;
                if (said.insert(role + ": " + where + " sin efecto").second)
                    out.faults.push_back(role + ", " + where +
                                         ": el botón no cambió nada de lo que se ve");
            }
        };
        static const std::regex other("<a href=\"(/ventana/[0-9a-f]+)\">");
        // A window's page, its question answered No, the windows it started read and closed.
        std::set<std::string> seen;
        auto settle = [&](const std::string& where, const std::string& page) {
            std::string now = page_of(c, s, page);
            read(where, now);
            // A report's destination asked: on the screen, so that the report is read too.
            if (has(now, "id=\"pregunta\"") && has(now, "<p>Destino del informe<br></p>")) {
                now = act(c, s, page, {{"dialogo", "Pantalla"}, {"respuesta", "aceptar"}});
                read(where + ", en pantalla", now);
            }
            if (has(now, "id=\"pregunta\"")) now = act(c, s, page, {{"tecla", "esc"}});
            for (std::sregex_iterator m(now.begin(), now.end(), other), e; m != e; ++m) {
                const std::string child = (*m)[1];
                if (!seen.insert(child).second) continue;
                const std::string shown = page_of(c, s, child);
                read(where + " > otra ventana", shown);
                if (has(shown, "id=\"pregunta\"")) act(c, s, child, {{"tecla", "esc"}});
                act(c, s, child, {{"cerrar", "1"}});
            }
            return now;
        };
        // The window closed, and what its page says at its end read too: each window the
        // page shows closed in its turn, each question it asks on the way answered No.
        auto close = [&](const std::string& where, const std::string& page) {
            for (int i = 0; i < 12; ++i) {
                const std::string now = page_of(c, s, page);
                if (has(now, "id=\"fin\"")) return read(where + ", al cerrarse", now);
                if (has(now, "id=\"pregunta\"")) act(c, s, page, {{"tecla", "esc"}});
                act(c, s, page, {{"cerrar", "1"}});
            }
            read(where + ", al cerrarse", finished_page(c, s, page));
        };
        static const std::regex caption("<h2 class=\"titulo\">([^<]*)</h2>");
        auto caption_of = [](const std::string& page) {
            std::smatch m;
            return std::regex_search(page, m, caption) ? m[1].str() : std::string();
        };
        // The first row of each list the window shows, chosen as a person clicks it: each
        // button is pressed again on it.
        static const std::regex first_row("name=\"fila\" value=\"([^\"|]+)\\|1\"");
        auto lists_of = [](const std::string& page) {
            std::vector<std::string> out;
            // A tree's rows are opened apart (below).
            for (std::sregex_iterator m(page.begin(), page.end(), first_row), e; m != e; ++m)
                if ((*m)[1] != "?TREE" &&
                    std::find(out.begin(), out.end(), (*m)[1].str()) == out.end())
                    out.push_back((*m)[1]);
            return out;
        };
        auto choose_rows = [&](const std::string& page, const std::vector<std::string>& lists) {
            for (const std::string& l : lists) act(c, s, page, {{"fila", l + "|1"}});
        };
        auto is_lookup = [](const std::string& page, const std::string& b) {
            return has(page, "value=\"" + b + "\" id=\"" + b + "\">...</button>");
        };
        // Back on the page's window of that caption, the windows it shows over it left with
        // Esc (three at most): its page; empty once it has gone.
        auto back_to = [&](const std::string& page, const std::string& caption) {
            std::string now = page_of(c, s, page);
            for (int i = 0; i < 3 && !has(now, "id=\"fin\"") && caption_of(now) != caption; ++i)
                now = act(c, s, page, {{"tecla", "esc"}});
            return !has(now, "id=\"fin\"") && caption_of(now) == caption ? now : std::string();
        };
        // The lookups of the window the page shows, each not yet pressed in the crawl pressed
        // once, what it opens read, then left with Esc: a form's code fields' lists.
        auto lookups_once = [&](const std::string& where, const std::string& page,
                                const std::string& shown) {
            auto back = [&] { return back_to(page, shown); };
            const std::string at_first = back();
            if (shown.empty() || at_first.empty()) return;
            for (const std::string& b : buttons_of(at_first)) {
                if (!is_lookup(at_first, b) || !looked_up.insert(shown + "|" + b).second) continue;
                if (back().empty()) return;
                ++pressed;
                act(c, s, page, {{"pulsar", b}});
                settle(where + ", botón " + b, page);
            }
            back();
        };
        // The window a page shows now gone through where it stands: the first row of each
        // of its lists chosen, then each of its buttons but its way out pressed on it, one
        // after the other while it shows (at most `budget` presses), each page read.
        // A window a press opens on the page is gone through the same way, `depth` levels down.
        // `parent`: the window under it, back on the page once this one has closed.
        std::function<void(const std::string&, const std::string&, std::size_t, int,
                           const std::string&)>
            press_in_place = [&](const std::string& where, const std::string& page,
                                 std::size_t budget, int depth, const std::string& parent) {
                const std::string at_first = page_of(c, s, page);
                const std::string shown = caption_of(at_first);
                // Its own buttons first, the lookups of its fields («...») after them.
                std::vector<std::string> ordered, lookups;
                for (const std::string& b : buttons_of(at_first))
                    (is_lookup(at_first, b) ? lookups : ordered).push_back(b);
                ordered.insert(ordered.end(), lookups.begin(), lookups.end());
                for (const std::string& b : ordered) {
                    if (rt::cancels_window(b) || budget == 0) continue;
                    std::string now = page_of(c, s, page);
                    // The windows the last press opened on the page (a lookup) left with Esc;
                    // back under this one, it has closed.
                    for (int i = 0; i < 3 && !has(now, "id=\"fin\"") && caption_of(now) != shown;
                         ++i) {
                        if (!parent.empty() && caption_of(now) == parent) return;
                        now = act(c, s, page, {{"tecla", "esc"}});
                    }
                    if (has(now, "id=\"fin\"") || caption_of(now) != shown) break;
                    // Its empty period typed first, as a person does before pressing.
                    if (const httplib::Params period = periods_of(now); !period.empty())
                        now = act(c, s, page, period);
                    choose_rows(page, lists_of(now));
                    --budget;
                    ++pressed;
                    act(c, s, page, {{"pulsar", b}});
                    const std::string after = settle(where + ", botón " + b, page);
                    const std::string opened = caption_of(after);
                    if (!opened.empty() && opened != shown && !has(after, "id=\"fin\"")) {
                        if (depth > 0)
                            press_in_place(where + ", botón " + b + ", en «" + opened + "»", page,
                                           3, depth - 1, shown);
                        else
                            lookups_once(where + ", botón " + b + ", en «" + opened + "»", page,
                                         opened);
                    }
                }
                // The lookups the budget left, once in the crawl.
                if (budget == 0) lookups_once(where, page, shown);
            };
        const httplib::Params january{{"ano", "2027"}, {"mes", "01"}};
        for (const std::string& w : windows) {
            const std::string page = open_window(c, s, w, january);
            if (page.empty()) {
                out.faults.push_back(role + ", ventana " + w + ": no abrió");
                continue;
            }
            const std::string first = settle("ventana " + w, page);
            const std::vector<std::string> buttons = buttons_of(first);
            close("ventana " + w, page);
            // Each button on the window opened again, so that each press is seen alone; a
            // window the press opens on the same page has each of its buttons pressed too.
            std::string list = "  " + caption_of(first) + ":";
            // Another window the page shows now than the one it showed first.
            auto other_window = [&](const std::string& now) {
                const std::string opened = caption_of(now);
                return !opened.empty() && opened != caption_of(first) && !has(now, "id=\"fin\"");
            };
            const auto first_choices = choices_of(first);
            std::size_t deeper = 0;  // the presses a window's deeper paths take
            const std::vector<std::string> lists = lists_of(first);
            for (const std::string& b : buttons) {
                list += " " + b;
                const std::string again = open_window(c, s, w, january);
                if (again.empty()) continue;
                const std::string where = "ventana " + w + ", botón " + b;
                press(where, again, b);
                const std::string now = settle(where, again);
                const std::string opened = caption_of(now);
                std::vector<std::string> inner;
                if (!opened.empty() && opened != caption_of(first) && !has(now, "id=\"fin\""))
                    inner = buttons_of(now);
                close(where, again);
                // What the press shows on the window itself that it did not show before (a
                // list and the boxes beside it): its first rows chosen, then each box ticked
                // and each other option taken alone, what that opens gone through in place
                // (five boxes and what each opens, at most).
                if (!other_window(now) && !has(now, "id=\"fin\"")) {
                    for (const auto& choice : choices_of(now)) {
                        if (deeper >= 15 || std::find(first_choices.begin(), first_choices.end(),
                                                      choice) != first_choices.end())
                            continue;
                        const std::string more = open_window(c, s, w, january);
                        if (more.empty()) continue;
                        ++deeper;
                        ++pressed;
                        const std::string inside =
                            where + ", " + choice.first.substr(2) + " en «" + choice.second + "»";
                        page_of(c, s, more);
                        act(c, s, more, {{"pulsar", b}});
                        choose_rows(more, lists_of(page_of(c, s, more)));
                        act(c, s, more, {{choice.first, choice.second}});
                        if (other_window(settle(inside, more))) {
                            deeper += 2;
                            press_in_place(inside, more, 2, 0, caption_of(first));
                        }
                        close(inside, more);
                    }
                }
                if (!lists.empty()) {
                    const std::string chosen = open_window(c, s, w, january);
                    if (!chosen.empty()) {
                        page_of(c, s, chosen);
                        choose_rows(chosen, lists);
                        const std::string on_row = where + ", con una fila elegida";
                        press(on_row, chosen, b);
                        const std::string shown = settle(on_row, chosen);
                        // What the press opened on the row has its first rows chosen too, and
                        // its buttons pressed on them.
                        if (other_window(shown)) {
                            for (const std::string& l : lists_of(shown))
                                read(on_row + ", fila de «" + caption_of(shown) + "»",
                                     act(c, s, chosen, {{"fila", l + "|1"}}));
                            if (deeper < 12) {
                                deeper += 3;
                                press_in_place(on_row + ", en «" + caption_of(shown) + "»", chosen,
                                               3, 0, caption_of(first));
                            }
                        }
                        close(on_row, chosen);
                    }
                }
                if (inner.empty()) continue;
                list += " (" + opened + ":";
                for (const std::string& b2 : inner) {
                    list += " " + b2;
                    const std::string third = open_window(c, s, w, january);
                    if (third.empty()) continue;
                    page_of(c, s, third);
                    act(c, s, third, {{"pulsar", b}});
                    const std::string inside = where + ", botón " + b2;
                    press(inside, third, b2);
                    if (const std::string deep = settle(inside, third);
                        caption_of(deep) != opened && other_window(deep))
                        press_in_place(inside + ", en «" + caption_of(deep) + "»", third, 3, 1,
                                       opened);
                    close(inside, third);
                }
                // Its lists' first rows chosen, then its buttons pressed on them.
                if (!lists_of(now).empty() && deeper < 12) {
                    const std::string third = open_window(c, s, w, january);
                    if (!third.empty()) {
                        deeper += 3;
                        page_of(c, s, third);
                        act(c, s, third, {{"pulsar", b}});
                        const std::string inside = where + ", en «" + opened + "» con una fila";
                        press_in_place(inside, third, 3, 0, caption_of(first));
                        close(inside, third);
                    }
                }
                // The other choices of the window the press opened, with its buttons but its
                // way out (at most six presses); the window a choice opens (the list of a scope)
                // gone through with each of its buttons, and what those open one level down.
                std::size_t inner_presses = 0;
                for (const auto& [field, value] : choices_of(now))
                    for (const std::string& b2 : inner) {
                        if (rt::cancels_window(b2) || inner_presses >= 6) continue;
                        const std::string third = open_window(c, s, w, january);
                        if (third.empty()) continue;
                        ++inner_presses;
                        ++pressed;
                        const std::string inside =
                            where + ", " + field.substr(2) + " en «" + value + "», botón " + b2;
                        page_of(c, s, third);
                        act(c, s, third, {{"pulsar", b}});
                        act(c, s, third, {{field, value}, {"pulsar", b2}});
                        if (const std::string deep = settle(inside, third);
                            caption_of(deep) != opened && other_window(deep))
                            press_in_place(inside + ", en «" + caption_of(deep) + "»", third, 8, 1,
                                           opened);
                        close(inside, third);
                    }
                list += ")";
            }
            // A window's other choices: each option of its lists other than the one it opens
            // on, and each box it opens unchecked, taken with each of its buttons but its way
            // out (at most six presses a window).
            {
                const auto& others = first_choices;
                std::size_t presses = 0;
                for (const auto& [field, value] : others) {
                    for (const std::string& b : buttons) {
                        if (rt::cancels_window(b) || presses >= 6) continue;
                        const std::string again = open_window(c, s, w, january);
                        if (again.empty()) continue;
                        ++presses;
                        ++pressed;
                        const std::string where = "ventana " + w + ", " + field.substr(2) +
                                                  " en «" + value + "», botón " + b;
                        page_of(c, s, again);
                        act(c, s, again, {{field, value}, {"pulsar", b}});
                        if (other_window(settle(where, again)))
                            press_in_place(where, again, 3, 0, caption_of(first));
                        close(where, again);
                    }
                }
            }
            // A window whose period is typed by the person: January typed in its empty fields,
            // then each of its buttons but its way out pressed (at most six), what that opens
            // gone through in place.
            const httplib::Params period = periods_of(first);
            std::size_t period_presses = 0;
            if (!period.empty())
                for (const std::string& b : buttons) {
                    if (rt::cancels_window(b) || period_presses >= 6) continue;
                    const std::string again = open_window(c, s, w, january);
                    if (again.empty()) continue;
                    ++period_presses;
                    ++pressed;
                    const std::string where = "ventana " + w + ", con su período, botón " + b;
                    page_of(c, s, again);
                    act(c, s, again, period);
                    act(c, s, again, {{"pulsar", b}});
                    if (other_window(settle(where, again)))
                        press_in_place(where, again, 3, 0, caption_of(first));
                    close(where, again);
                }
            // The closing of a company that closes its period branch by branch, as its
            // administrator sets it: its window read and left, the parameter set back after.
            if (w == "cierre-autoliquidacion" && !by_branch_read) {
                by_branch_read = true;
                set_param("GOSSA:GenMuaSuc", "Generacion del MUA por sucursal", "S");
                const std::string branch = open_window(c, s, w, january);
                if (!branch.empty()) {
                    const std::string where = "ventana " + w + " por sucursal";
                    settle(where, branch);
                    close(where, branch);
                }
                set_param("GOSSA:GenMuaSuc", "Generacion del MUA por sucursal", "N");
            }
            buttons_pressed += list + "\n";
        }
        // The paths a window's presses one by one never take, each a sequence of acts on
        // one window as a person does them, every page on the way read: a file written and
        // then the buttons that read it, a row chosen and the button that takes it, a box
        // ticked on a run that leaves warnings. An act {"volver", caption} goes back with Esc
        // to the window of that caption. Each path once in the crawl, by the first role whose
        // menu has its window; a setting it needs set around it and set back.
        struct Path {
            std::string window, what;
            std::vector<httplib::Params> acts;
            std::vector<std::array<std::string, 4>> settings;  // key, description, on, off
        };
        const std::vector<Path> paths = {
            {"exportacion-pila",
             "el archivo escrito y sus pagos",
             {{{"pulsar", "?Button12"}},
              {{"fila", "?Browse:1|1"}},
              {{"pulsar", "?Select"}},
              {{"c:?GLO:ARHC", "pila-enero"}, {"pulsar", "?Button10"}},
              {{"pulsar", "?BtnPagos"}},
              {{"volver", "Autoliquidación Integrada - Exportación plano PILA Ver 2023"}},
              {{"pulsar", "?BtnPagos:2"}}},
             {}},
            {"autoliquidacion",
             "los pagos autorizados",
             {{{"pulsar", "?Button5"}},
              {{"pulsar", "?Button3"}},
              {{"fila", "?Browse:1|1"}},
              {{"pulsar", "?Autoriza"}},
              {{"volver", "Autorizar Pagos"}},
              {{"fila", "?Browse:2|1"}},
              {{"pulsar", "?Change:2"}},
              {{"pulsar", "?CallLookup"}}},
             {}},
            {"autoliquidacion",
             "la corrida con sus advertencias",
             {{{"pulsar", "?OkButton"}},
              {{"c:?GLO:TIPO_LIQ", "Todos"}, {"c:?GLO:MUESTRAMAU", "1"}, {"pulsar", "?Ok"}}},
             {}},
            {"controles-contabilizacion",
             "las reglas de un concepto",
             {{{"pulsar", "?Button7"}},
              {{"fila", "?List:QCBT|1"}},
              {{"c:?LOC:VERICPT", "1"}},
              {{"fila", "?List:QCPT|1"}},
              {{"c:?LOC:CPT", "1"}}},
             {}},
            {"exportacion-contable",
             "varias políticas",
             {{{"pulsar", "?CallLookup:3"}},
              {{"fila", "?Browse:1|1"}},
              {{"pulsar", "?Select"}},
              {{"pulsar", "?Button3"}}},
             {{"Tosk:ContEspUNO", "Contabilizacion Especial SISTEMA UNO", "P", "N"}}},
            {"exportacion-contable",
             "al libro propio y su consulta",
             {{{"c:?GLO:Archivo", "NATIV"}, {"pulsar", "?OkButton"}},
              {{"pulsar", "?Button10"}},
              {{"pulsar", "?MovNativo"}},
              {{"volver", "Consulta Movimientos Contables"}},
              {{"pulsar", "?CxP"}},
              {{"volver", "Consulta Movimientos Contables"}},
              {{"pulsar", "?MovNomina"}}},
             {{"Tosk:NativaMCH", "Exportación nativa", "1", "0"}}},
        };
        std::size_t paths_taken = 0;
        for (const Path& path : paths) {
            if (std::find(windows.begin(), windows.end(), path.window) == windows.end() ||
                !paths_gone.insert(path.window + "|" + path.what).second)
                continue;
            ++paths_taken;
            for (const auto& [key, description, on, off] : path.settings)
                set_param(key, description, on);
            const std::string page = open_window(c, s, path.window, january);
            if (page.empty())
                out.faults.push_back(role + ", ventana " + path.window + ": no abrió");
            std::string where = "ventana " + path.window + ", " + path.what;
            if (!page.empty()) settle(where, page);
            for (const httplib::Params& a :
                 page.empty() ? std::vector<httplib::Params>{} : path.acts) {
                if (const auto back = a.find("volver"); back != a.end()) {
                    back_to(page, back->second);
                    continue;
                }
                for (const auto& [name, value] : a)
                    where += ", " + (name == "pulsar" ? "botón " + value
                                     : name == "fila" ? "fila " + value
                                                      : name.substr(2) + " en «" + value + "»");
                ++pressed;
                act(c, s, page, a);
                settle(where, page);
            }
            if (!page.empty()) close(where, page);
            for (const auto& [key, description, on, off] : path.settings)
                set_param(key, description, off);
        }
        // Each process window (one that shows a bar) again on a month with nothing done, each
        // of its buttons pressed and at once its Cancel (Esc): what a failure and a Cancel say,
        // read as the office reads it (its failure may be said in red).
        std::size_t failed_runs = 0;
        const httplib::Params june{{"ano", "2027"}, {"mes", "06"}};
        failing = true;
        for (const std::string& w : windows) {
            const std::string page = open_window(c, s, w, june);
            if (page.empty()) continue;
            const std::string first = settle("ventana " + w + " en junio", page);
            const std::vector<std::string> buttons =
                has(first, "<progress") ? buttons_of(first) : std::vector<std::string>{};
            close("ventana " + w + " en junio", page);
            for (const std::string& b : buttons) {
                const std::string again = open_window(c, s, w, june);
                if (again.empty()) continue;
                ++failed_runs;
                const std::string where = "ventana " + w + " en junio, botón " + b;
                page_of(c, s, again);
                act(c, s, again, {{"pulsar", b}});
                settle(where, again);
                act(c, s, again, {{"tecla", "esc"}});
                settle(where + ", cancelada", again);
                close(where + ", cancelada", again);
            }
        }
        failing = false;
        // The legal tree's rows, each chosen once on the tree as its button shows it: the
        // windows a row starts read and closed, as any other window's.
        std::size_t tree_rows = 0;
        if (std::find(windows.begin(), windows.end(), "informes-legales") != windows.end()) {
            const std::string legal = open_window(c, s, "informes-legales", january);
            const std::string tree = act(c, s, legal, {{"pulsar", "?BUTTON7"}});
            static const std::regex row(
                "name=\"fila\" value=\"\\?TREE\\|([0-9]+)\">([^<]*)</button>");
            std::vector<std::pair<std::string, std::string>> rows;
            for (std::sregex_iterator m(tree.begin(), tree.end(), row), e; m != e; ++m)
                rows.emplace_back((*m)[1], (*m)[2]);
            if (rows.empty()) out.faults.push_back(role + ": el árbol legal no mostró filas");
            // The tree's own window is never another one its rows' windows lead to.
            seen.insert(legal);
            // The window a row starts, its address; empty when it starts none.
            auto row_window = [&](const std::string& n) {
                act(c, s, legal, {{"pulsar", "?BUTTON7"}});
                act(c, s, legal, {{"elegir", "?TREE|" + n}});
                // A row's window starts on a thread of its own: the page lists it soon after.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const std::string now = page_of(c, s, legal);
                for (std::sregex_iterator m(now.begin(), now.end(), other), e; m != e; ++m)
                    if (!seen.count((*m)[1])) return (*m)[1].str();
                return std::string();
            };
            for (const auto& [n, caption] : rows) {
                ++tree_rows;
                const std::string where = "árbol legal, fila «" + caption + "»";
                const std::string started = row_window(n);
                // Its window gone through where it stands, then again on each of its other
                // choices (two at most).
                const auto others = started.empty() ? decltype(choices_of(legal)){}
                                                    : choices_of(page_of(c, s, started));
                if (!started.empty()) press_in_place(where + " > otra ventana", started, 3, 2, {});
                settle(where, legal);
                for (std::size_t k = 0; k < others.size() && k < 2; ++k) {
                    const std::string again = row_window(n);
                    if (again.empty()) break;
                    act(c, s, again, {{others[k].first, others[k].second}});
                    press_in_place(where + " > otra ventana, " + others[k].first.substr(2) +
                                       " en «" + others[k].second + "»",
                                   again, 3, 2, {});
                    settle(where, legal);
                }
            }
            close("árbol legal", legal);
        }
        out.summary +=
            "Rol " + role + ": " + std::to_string(paths_taken) + " recorridos, " +
            std::to_string(tree_rows) + " filas del árbol legal, " + std::to_string(failed_runs) +
            " procesos en un mes sin nada, cancelados, " + std::to_string(forms.size()) +
            " órdenes, " + std::to_string(windows.size()) + " ventanas del menú, " +
            std::to_string(pressed) + " botones pulsados, " + std::to_string(pages) +
            " páginas leídas (" + std::to_string(faulty) + " con faltas); ventanas alcanzadas:";
        for (const std::string& r : reached) out.summary += " «" + r + "»";
        out.summary += "\n" + buttons_pressed;
        if (forms.empty() && windows.empty()) out.faults.push_back(role + ": menú vacío");
    }
    // Each form that needs nothing typed run once, by the first role that has it, and its
    // run's page read by that role's user.
    std::set<std::string> run_already;
    for (const Ready& r : ready) {
        const bool administrator = r.role == "administrador";
        std::size_t runs = 0;
        for (const std::string& f : r.forms) {
            // The administrator runs the first of his forms again: his run's page holds the
            // technical details, folded.
            const bool again = administrator && runs == 0 && f == r.forms.front();
            if (!run_already.insert(f).second && !again) continue;
            out.forms_run.insert(f.substr(6));
            // Opened again as a person does before pressing "Ejecutar": on the period it
            // opens on now, after the runs before it.
            auto opened = c.Get(("/orden/" + f).c_str(), {{"Cookie", r.s.cookie}});
            const auto params = opened ? form_as_shown(opened->body) : std::nullopt;
            if (!params) continue;
            ++runs;
            const std::string page = run_form(c, r.s, f, *params);
            keep_page(r.role, "orden " + f + " ejecutada", page);
            for (const std::string& fault : page_reading::faults_of(page, administrator))
                if (said.insert(r.role + ": " + fault).second)
                    out.faults.push_back(r.role + ", orden " + f + " ejecutada: " + fault);
            if (has(page, "en la carpeta del escritorio"))
                out.faults.push_back(r.role + ", orden " + f +
                                     ": escribe en la carpeta del escritorio");
            // Every run names its trace file: the administrator finds it under the run.
            if (administrator && !has(page, "<summary>Detalles técnicos</summary>"))
                out.faults.push_back(r.role + ", orden " + f +
                                     ": sin los detalles técnicos de la corrida");
        }
        out.summary +=
            "Rol " + r.role + ": " + std::to_string(runs) + " órdenes ejecutadas como se abren\n";
    }
    d.server.stop();
    {
        std::ifstream in(trace);
        static const std::regex opened(R"re( abierta \(clase ([A-Za-z0-9_:]+)\))re");
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, opened)) out.classes.insert(m[1]);
    }
    for (const std::string& name : desk_files()) {
        std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : name;
        for (char& ch : end) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The settings, and the database's trace the desk's runs append to (its audit trail).
        const bool trace = name.size() >= 10 && name.substr(name.size() - 10) == ".trace.txt";
        if (!before_desk.count(name) && end != ".INI" && !trace)
            out.faults.push_back("archivo dejado en la carpeta del escritorio: " + name);
    }
    return out;
}

const Crawl& crawl() {
    static const Crawl found = crawl_every_role();
    return found;
}

// The faults the desk is known to show still, one a line in desk/tests/crawl-pending.txt
// (a part of the fault's line, "(«Autoliquidacion»)"; "#" opens a comment): each to be
// fixed and its line taken out, never one added for a new page.
std::vector<std::string> pending_faults() {
    std::vector<std::string> out;
    std::ifstream in(std::string(NOMINA_SOURCE_DIR) + "/desk/tests/crawl-pending.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

TEST(DeskCrawl, EveryPageOfEachRolesMenuReadsAsTheOfficeReadsIt) {
    const Crawl& found = crawl();
    std::printf("%s", found.summary.c_str());
    const std::vector<std::string> pending = pending_faults();
    std::set<std::string> seen;
    std::string list;
    std::size_t faults = 0, known = 0;
    for (const std::string& f : found.faults) {
        const auto p = std::find_if(pending.begin(), pending.end(),
                                    [&f](const std::string& k) { return has(f, k); });
        if (p != pending.end()) {
            seen.insert(*p);
            ++known;
            continue;
        }
        ++faults;
        list += "\n  " + f;
    }
    std::printf("Faltas conocidas por corregir: %zu (%zu líneas de crawl-pending.txt)\n", known,
                pending.size());
    EXPECT_EQ(faults, 0u) << faults << " páginas mal leídas:" << list;
    // A fault fixed leaves the list: told here (a window a press opens late may be read on
    // one crawl and not the next, so that a line not seen is no failure).
    for (const std::string& k : pending)
        if (!seen.count(k))
            std::printf("Ya no se ve (quítese de crawl-pending.txt): %s\n", k.c_str());
}

// The window classes no crawl reaches yet, one a line in desk/tests/crawl-unreached.txt:
// the class as its sources name it, then why ("QIRNA::Winlq: ..."); "#" opens a comment.
std::map<std::string, std::string> unreached_classes() {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(NOMINA_SOURCE_DIR) + "/desk/tests/crawl-unreached.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(": ");
        out[line.substr(0, colon)] = colon == std::string::npos ? "" : line.substr(colon + 2);
    }
    return out;
}

// Every window class of the sources is opened by the crawl at least once, or listed with the
// reason it is not yet: a class reached is reached through the class its window is made of
// (and so its bases), or through a form of the desk the crawl ran whose command opens it. The
// host's own windows are the desk's driven headless (their bases are the desk's).
TEST(DeskCrawl, EveryWindowClassIsReachedByTheCrawl) {
    const Crawl& found = crawl();
    const openings::Sources src(NOMINA_SOURCE_DIR, {"tests", ".git", "bench", "testkit"});
    const std::set<int> windows = src.derived_from("Window");
    ASSERT_GT(windows.size(), 80u) << "the sources' windows were not found";
    ASSERT_FALSE(found.classes.empty()) << "the desk's trace named no window's class";
    std::set<int> reached;
    auto reach = [&](int w) {
        reached.insert(w);
        for (int b : src.bases_of(w)) reached.insert(b);
    };
    for (int w : windows) {
        const std::string& full = src.nodes()[w].full;
        for (const std::string& c : found.classes)
            if (c == full ||
                (c.size() > full.size() + 2 &&
                 c.compare(c.size() - full.size() - 2, std::string::npos, "::" + full) == 0))
                reach(w);
    }
    for (const desk::Reached& r : desk::reached_windows()) {
        if (r.opened_by.rfind("orden ", 0) != 0 || !found.forms_run.count(r.opened_by.substr(6)))
            continue;
        for (int c : src.classes_named(r.window_class))
            if (windows.count(c)) reach(c);
    }
    const std::map<std::string, std::string> pending = unreached_classes();
    std::set<std::string> classes;
    std::string unreached, listed_but_reached;
    std::size_t counted = 0;
    for (int w : windows) {
        const auto& n = src.nodes()[w];
        if (n.file.rfind("host/", 0) == 0) continue;
        ++counted;
        classes.insert(n.full);
        const bool listed = pending.count(n.full) > 0;
        if (reached.count(w) && listed) listed_but_reached += "\n  " + n.full;
        if (!reached.count(w) && !listed) unreached += "\n  " + n.full + " (" + n.file + ")";
    }
    EXPECT_TRUE(unreached.empty())
        << "clases de ventana que ninguna crawl alcanza (alcáncense, o dígase por qué en "
           "crawl-unreached.txt):"
        << unreached;
    EXPECT_TRUE(listed_but_reached.empty())
        << "alcanzadas ya (quítense de crawl-unreached.txt):" << listed_but_reached;
    for (const auto& [name, why] : pending) {
        EXPECT_TRUE(classes.count(name)) << name << ": no es una clase de ventana";
        EXPECT_FALSE(why.empty()) << name << ": sin su razón en crawl-unreached.txt";
    }
    std::size_t hit = 0;
    for (int w : reached) hit += src.nodes()[w].file.rfind("host/", 0) != 0 && windows.count(w);
    std::printf("Clases de ventana alcanzadas por la crawl: %zu de %zu (%zu en espera)\n", hit,
                counted, pending.size());
}

// Kept apart from the reading: a refusal of a right inside a role's own menu.
TEST(DeskCrawl, NothingInsideARolesMenuIsRefusedForARightTheRoleLacks) {
    const Crawl& found = crawl();
    std::string list;
    for (const std::string& r : found.refusals) list += "\n  " + r;
    EXPECT_TRUE(found.refusals.empty()) << found.refusals.size() << " negativas:" << list;
}
