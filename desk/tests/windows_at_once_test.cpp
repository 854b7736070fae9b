// Several users at the desk at once, each in his own window of the same process: the desk
// never dies of it, and each run ends whole, as it would alone. On an office's own company
// (docs/import/oficina) in January 2027, on the engine of the test database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <barrier>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/run_lock.h"
#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "desk/tests/office_desk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/testkit.h"

// Its helpers named apart: the tests of a program build in one unit.
namespace windows_at_once {
namespace {

const std::string kBin = NOMINA_BIN;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A refusal that tells to wait for the holder: its run to end, or its person's answer first.
bool told_to_wait(const std::string& text) {
    return has(text, "espere a que termine") ||
           has(text, "espere a que la responda y el proceso termine");
}

using office_desk::nomina;
using office_desk::office_file;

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

// The office's company with January 2027's payroll computed, three accountants with the
// accounting role and their desk passwords.
struct Office : office_desk::OfficeCompany {
    static constexpr const char* kAccountants[] = {"carlos", "camila", "cesar"};
    static constexpr const char* kClerks[] = {"marta", "mario", "maria"};
    Office() {
        for (const char* period : {"1", "2"})
            nomina(std::string("payroll --anio 2027 --mes 1 --periodo ") + period + jefe);
        for (const char* user : kAccountants) {
            for (const char* role : {"contabilidad", "tesoreria"})
                nomina(std::string("rights --usuario ") + user + " --rol " + role + on);
            nomina(std::string("desk-user --usuario ") + user + on,
                   std::string("clave-de-") + user + "\n");
        }
        for (const char* user : kClerks) {
            for (const char* role : {"nomina", "seguridad-social"})
                nomina(std::string("rights --usuario ") + user + " --rol " + role + on);
            nomina(std::string("desk-user --usuario ") + user + on,
                   std::string("clave-de-") + user + "\n");
        }
    }
    // The rest of the month the windows work on: its self-assessment and integrated return,
    // and the payments of its first fortnight.
    void whole_month() {
        // Its work centre's risk class and activity, as its PILA file declares them.
        nomina("import CTR " + office_file("CTR") + " --reemplazar" + jefe);
        nomina("self-assessment --anio 2027 --mes 01" + jefe);
        nomina("integrated-return --anio 2027 --mes 01" + jefe);
        nomina("treasury payments --anio 2027 --mes 01 --periodo 1" + jefe);
        // The vouchers the PILA's and the payments' postings take, as the office sets them.
        nomina("param Cmpbte:Auto --por-omision AUT" + jefe);
        nomina("param Cmpbte:Chq --por-omision NOM" + jefe);
        nomina("param Cmpbte:ChqT --por-omision NOM" + jefe);
    }
    std::string rows(const std::string& sql) const { return rows_of(db, sql); }
};

using desk_browser::RunningDesk;

// Three accountants post January's payroll from their windows at the same moment: the desk
// lives on, every window ends (posted, or refused by the one posting), and January holds one
// posting of both fortnights, each fortnight's lines dated at its end.
TEST(DeskAtOnce, ThreeAccountantsPostTheMonthFromTheirWindowsAtOnce) {
    Office office;
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    std::vector<std::string> ended(std::size(Office::kAccountants));
    std::barrier all_ready(static_cast<std::ptrdiff_t>(ended.size()));
    std::vector<std::thread> people;
    for (std::size_t i = 0; i < ended.size(); ++i) {
        people.emplace_back([&, i] {
            const std::string user = Office::kAccountants[i];
            httplib::Client c("127.0.0.1", desk.port);
            desk_http::Window w(desk.port, desk_http::sign_in(c, user, "clave-de-" + user));
            std::string step = "abrir";
            bool ready = w.open("contabilizacion-nomina") && (step = "mes", true) &&
                         w.press("", {{"?glo:mes_m", "01"}}) && (step = "ano", true) &&
                         w.press("", {{"?glo:ano_a", "2027"}}) && (step = "b6", true) &&
                         w.press("?Button6");
            all_ready.arrive_and_wait();
            if (!ready) {
                ended[i] = "no llegó a Aceptar: " + step + " " + w.body();
                return;
            }
            w.press("?OkButton");
            // An earlier posting of the month, another's, is replaced.
            while (w.go_on()) {
            }
            w.press("?Cancel");
            ended[i] = w.finished() ? w.body() : "no terminó: " + w.body();
        });
    }
    for (std::thread& t : people) t.join();
    // The desk ended as it was asked to, never killed (a window refused counts a failure).
    const int status = desk.stop();
    EXPECT_TRUE(status == 0 || status == 1) << status << "\n" << desk.child.rest;
    EXPECT_TRUE(has(desk.child.rest, "Escritorio cerrado")) << desk.child.rest;
    // Each window ended: its posting completed, or refused at once by the one that holds the
    // month, naming it; at least one completed.
    int completed = 0;
    for (std::size_t i = 0; i < ended.size(); ++i) {
        SCOPED_TRACE(Office::kAccountants[i]);
        EXPECT_TRUE(has(ended[i], "id=\"fin\"")) << ended[i];
        const bool done = has(ended[i], "Ventana cerrada: completada");
        completed += done ? 1 : 0;
        EXPECT_TRUE(done || (has(ended[i], " en la contabilización de la nómina desde las ") &&
                             told_to_wait(ended[i])))
            << ended[i];
    }
    EXPECT_GE(completed, 1);
    // One posting of each fortnight, dated at its end.
    EXPECT_EQ(office.rows("SELECT PERIODO_N, F_TRANS, COUNT(DISTINCT DOCTO_REF) FROM MCN "
                          "WHERE ANO = '2027' AND MES = '01' GROUP BY PERIODO_N, F_TRANS "
                          "ORDER BY PERIODO_N"),
              "1 20270115 1|2 20270131 1");
}

// What a window ended with: its result as its page shows it, the run numbers apart (each
// run takes the next).
std::string result_of(const std::string& page) {
    const std::string open = "id=\"resultado\">";
    const auto at = page.find(open);
    if (at == std::string::npos) {
        // A window refused before its run says why in its messages.
        const std::string list = "class=\"mensajes\"";
        const auto m = page.find(list);
        if (m == std::string::npos) return "sin resultado: " + page;
        return page.substr(m, page.find("</ul>", m) - m);
    }
    std::string text = page.substr(at + open.size(), page.find("</pre>", at) - at - open.size());
    for (auto p = text.find("Corrida "); p != std::string::npos; p = text.find("Corrida ", p + 1)) {
        auto e = p + 8;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
        text.replace(p + 8, e - p - 8, "N");
    }
    return text;
}

// A process window of the desk as its user works it, from its opening to its closing: false
// at the first act the window did not take.
struct ProcessWindow {
    const char* entry;
    bool accountants;  // the accountants' (else the payroll clerks')
    bool period;       // opened on the desk's period, January 2027
    std::function<bool(desk_http::Window&)> work;
    const char* written;  // what its run leaves in the database, as a statement reads it
};

// The month's accounting movement, voucher by voucher, payroll period, date and side.
constexpr const char* kPosted =
    "SELECT COMPROBANTE, PERIODO_N, F_TRANS, TIPO, COUNT(*), CAST(ROUND(SUM(VALOR)) AS INTEGER) "
    "FROM MCN WHERE ANO = '2027' AND MES = '01' GROUP BY COMPROBANTE, PERIODO_N, F_TRANS, TIPO "
    "ORDER BY COMPROBANTE, PERIODO_N, F_TRANS, TIPO";

// The calendar of January 2027 chosen in a window's look-up.
bool january(desk_http::Window& w) {
    return w.press("?CallLookup", {{"?GLO:ANO_A", "2027"}, {"?GLO:MES_M", "01"}}) &&
           w.choose("?Browse:1", 1) && w.press("?Select");
}

// Each field typed apart, in this order, so that each is accepted knowing the ones before.
bool typed(desk_http::Window& w, const std::vector<std::pair<std::string, std::string>>& fields) {
    for (const auto& f : fields)
        if (!w.press("", {f})) return false;
    return true;
}

const std::vector<ProcessWindow>& process_windows() {
    static const std::vector<ProcessWindow> all = {
        {"autoliquidacion", false, false,
         [](desk_http::Window& w) {
             // A notice after the run (another's run holding the month) read and taken.
             return w.press("?OkButton") && w.press("?Ok") && w.press("?Invertir") &&
                    w.press("?Procesar") && (w.go_on(), true) && w.press("?Salir") &&
                    w.press("?Close");
         },
         "SELECT EMPLEADO, SERVICIO, CAST(IBC AS INTEGER), CAST(COTIZ_OBL AS INTEGER) FROM AMA "
         "WHERE ANO = '2027' AND MES = '01' ORDER BY EMPLEADO, SERVICIO"},
        {"generacion-planilla", false, false,
         [](desk_http::Window& w) {
             return january(w) && w.press("?BUTTON7") && (w.go_on(), true) &&
                    w.press("?CANCELBUTTON");
         },
         "SELECT EMPLEADO, CAST(IBC_SALUD AS INTEGER) FROM MUA WHERE PER_APO = '202701' ORDER BY "
         "EMPLEADO"},
        {"exportacion-pila", false, false,
         [](desk_http::Window& w) {
             return january(w) && w.press("?Button12") && w.choose("?Browse:1", 1) &&
                    w.press("?Select") &&
                    w.press("?Button10", {{"?GLO:ARHC", "pila-202701.txt"}}) && w.press("?Close");
         },
         "SELECT COUNT(*) FROM MUAR"},
        {"contabilizacion-nomina", true, false,
         [](desk_http::Window& w) {
             if (!typed(w, {{"?glo:mes_m", "01"}, {"?glo:ano_a", "2027"}}) ||
                 !w.press("?Button6") || !w.press("?OkButton"))
                 return false;
             while (w.go_on()) {
             }
             return w.press("?Cancel");
         },
         kPosted},
        {"provisiones", true, false,
         [](desk_http::Window& w) {
             if (!typed(w, {{"?glo:mes_m", "01"}, {"?glo:ano_a", "2027"}}) ||
                 !w.press("?Button6") || !w.press("?BtnGenerar"))
                 return false;
             // An earlier posting of the month's provisions, another's, is replaced.
             while (w.go_on()) {
             }
             return w.press("?Close");
         },
         kPosted},
        {"contabilizacion-definitivas", true, false,
         [](desk_http::Window& w) {
             return typed(w, {{"?loc:comprobante", "LIQ"},
                              {"?glo:mes_m", "01"},
                              {"?glo:ano_a", "2027"}}) &&
                    w.press("?Button4");
         },
         kPosted},
        {"contabilizacion-pila", true, false,
         [](desk_http::Window& w) {
             if (!typed(w, {{"?LOC:COMPROBANTE", "AUT"},
                            {"?LOC:COMPROBANTEPRF", "PAR"},
                            {"?GLO:MES_M", "01"},
                            {"?GLO:ANO_A", "2027"},
                            {"?GLO:MES", "01"},
                            {"?GLO:ANO", "2027"}}) ||
                 !w.press("?Ok"))
                 return false;
             while (w.go_on()) {
             }
             return true;
         },
         kPosted},
        {"exportacion-contable", true, false,
         [](desk_http::Window& w) {
             if (!typed(w,
                        {{"?glo:mes_m", "01"}, {"?glo:ano_a", "2027"}, {"?GLO:Archivo", "CSV"}}) ||
                 !w.press("?OkButton"))
                 return false;
             while (w.go_on()) {
             }
             return w.press("?Cancel");
         },
         kPosted},
        {"tesoreria", true, false,
         [](desk_http::Window& w) {
             return typed(w, {{"?GLO:CLASE_NOM", "01"},
                              {"?GLO:TIPO_NOM", "01"},
                              {"?GLO:MES", "01"},
                              {"?GLO:PRD", "1"},
                              {"?GLO:ANO", "2027"},
                              {"?LOC:COMPROBANTE", "NOM"},
                              {"?LOC:CBATE_CHQT", "NOM"},
                              {"?glo:mes_m", "01"},
                              {"?glo:ano_a", "2027"},
                              {"?LOC:CUENTADB", "111005"}}) &&
                    w.press("?OkButton");
         },
         kPosted},
        {"cierre-autoliquidacion", false, true,
         // It asks first, naming the month and what it holds.
         [](desk_http::Window& w) { return w.press("?Button2") && w.go_on(); },
         "SELECT ESTADO FROM CAT WHERE ANO = '2027' AND MES = '01' AND TIPO_PLANILLA = 'I'"},
    };
    return all;
}

// One user's run of the window: what it ended with, or where it stopped.
std::string worked(int port, const std::string& user, const ProcessWindow& pw,
                   std::barrier<>* opened = nullptr) {
    httplib::Client c("127.0.0.1", port);
    desk_http::Window w(port, desk_http::sign_in(c, user, "clave-de-" + user));
    const bool open = pw.period ? w.open(pw.entry, "2027", "01") : w.open(pw.entry);
    if (opened) opened->arrive_and_wait();
    if (!open) return "no se abrió: " + w.body();
    const bool done = pw.work(w);
    // A window that waits for the person still is left as a closed tab leaves it.
    if (!w.finished()) w.close();
    if (!w.finished()) return (done ? "no terminó: " : "no tomó un paso: ") + w.body();
    // A run refused by another's lock that said so in a notice only.
    if (told_to_wait(w.asked())) return w.asked() + result_of(w.body());
    return result_of(w.body());
}

// Each process window of the desk, worked by three users at the same moment in one desk: it
// never dies, and each of the three runs ends as one alone ends, or is refused at once by
// the one that holds what it needs (a closing or a self-assessment of the same month), named.
TEST(DeskAtOnce, EachProcessWindowThreeTimesAtOnceEndsEachRunWhole) {
    Office office;
    office.whole_month();
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    for (const ProcessWindow& pw : process_windows()) {
        SCOPED_TRACE(pw.entry);
        const auto& users = pw.accountants ? Office::kAccountants : Office::kClerks;
        // Alone, twice: the first run, and what a run after it ends with (a month closed
        // once is refused the second time).
        const std::string alone = worked(desk.port, users[0], pw);
        const std::string written = office.rows(pw.written);
        const std::string again = worked(desk.port, users[0], pw);
        if (has(alone, "sin resultado") || has(alone, "no se abri") || has(alone, "no tom") ||
            has(alone, "no termin")) {
            ADD_FAILURE() << alone;
            break;
        }
        std::vector<std::string> ended(std::size(users));
        std::barrier opened(static_cast<std::ptrdiff_t>(ended.size()));
        std::vector<std::thread> people;
        for (std::size_t i = 0; i < ended.size(); ++i)
            people.emplace_back([&, i] { ended[i] = worked(desk.port, users[i], pw, &opened); });
        for (std::thread& t : people) t.join();
        for (std::size_t i = 0; i < ended.size(); ++i) {
            SCOPED_TRACE(users[i]);
            // Or refused at once by the run that holds the month, naming its user.
            bool named = false;
            for (const char* user : users)
                named = named || has(ended[i], std::string("usuario ") + user + ",") ||
                        has(ended[i], std::string("tiene ") + user + " en ");
            const bool refused = told_to_wait(ended[i]) && named;
            EXPECT_TRUE(ended[i] == alone || ended[i] == again || refused)
                << ended[i] << "\n-- solo:\n"
                << alone;
        }
        // What the three left is what one leaves.
        EXPECT_EQ(office.rows(pw.written), written);
    }
    // The desk ended as it was asked to, never killed by what its windows did.
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
    EXPECT_TRUE(has(desk.child.rest, "Escritorio cerrado")) << desk.child.rest;
}

// How long `act` takes, in seconds.
template <typename Act>
double seconds_of(Act act) {
    const auto from = std::chrono::steady_clock::now();
    act();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// What a signed-in clerk does while someone else's run may go on, each answer timed: her
// sign-in, her menu, a window of hers opened until it waits for her, and the payroll of the
// first fortnight from its form until its run's page ends.
struct ClerkTimes {
    double sign_in = 0, menu = 0, window = 0, refusal = 0;
    std::string refused;  // what the payroll's run ended saying
};
ClerkTimes clerk_times(int port, const std::string& user, const std::string& year = "2027",
                       const std::string& month = "01") {
    ClerkTimes t;
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(120, 0);
    desk_http::Signed s;
    t.sign_in = seconds_of([&] { s = desk_http::sign_in(c, user, "clave-de-" + user); });
    EXPECT_FALSE(s.token.empty()) << user << " no entró";
    t.menu = seconds_of([&] {
        auto r = c.Get("/", {{"Cookie", s.cookie}});
        EXPECT_TRUE(r && r->status == 200);
    });
    desk_http::Window w(port, s);
    w.poll_every(std::chrono::milliseconds(5));
    t.window = seconds_of([&] { EXPECT_TRUE(w.open("empleados")) << w.body(); });
    w.close();
    t.refusal = seconds_of([&] {
        auto r = c.Post(
            "/orden/orden-payroll", {{"Cookie", s.cookie}},
            httplib::Params{
                {"token", s.token}, {"o:--anio", year}, {"o:--mes", month}, {"o:--periodo", "1"}});
        if (!r || r->status != 303) {
            t.refused = "la orden no empezó";
            return;
        }
        const std::string run = r->get_header_value("Location");
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             std::chrono::steady_clock::now() < until;) {
            auto page = c.Get(run.c_str(), {{"Cookie", s.cookie}});
            if (page && has(page->body, "id=\"fin\"")) {
                t.refused = page->body;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        t.refused = "la orden no terminó";
    });
    // Signed out: the session's window ends with it.
    c.Post("/salir", {{"Cookie", s.cookie}}, httplib::Params{{"token", s.token}});
    return t;
}

// The same, three times: each answer's middle time (one slow answer of a busy machine aside).
ClerkTimes middle_times(int port, const std::string& user, const std::string& year = "2027",
                        const std::string& month = "01") {
    std::vector<ClerkTimes> runs;
    for (int i = 0; i < 3; ++i) runs.push_back(clerk_times(port, user, year, month));
    auto middle = [&runs](double ClerkTimes::*field) {
        std::vector<double> v;
        for (const ClerkTimes& t : runs) v.push_back(t.*field);
        std::sort(v.begin(), v.end());
        return v[1];
    };
    ClerkTimes m;
    m.sign_in = middle(&ClerkTimes::sign_in);
    m.menu = middle(&ClerkTimes::menu);
    m.window = middle(&ClerkTimes::window);
    m.refusal = middle(&ClerkTimes::refusal);
    m.refused = runs.back().refused;
    return m;
}

// Process windows opened and left by their own button with nothing done (the posting's
// «Borrar Nómina» pressed with no row chosen among them) end saying so, never «completada»,
// and leave the books as they were.
TEST(DeskAtOnce, AWindowLeftWithNothingDoneSaysSo) {
    Office office;
    office.whole_month();
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    const std::string before = office.rows(kPosted);
    const struct {
        const char* entry;
        const char* user;
        std::function<bool(desk_http::Window&)> leave;
    } cases[] = {
        {"contabilizacion-nomina", "carlos",
         [](desk_http::Window& w) { return w.press("?Cancel"); }},
        {"contabilizacion-nomina", "carlos",
         [](desk_http::Window& w) {
             return typed(w, {{"?glo:mes_m", "01"}, {"?glo:ano_a", "2027"}}) &&
                    w.press("?Button6") && w.press("?Button7") && w.press("?Cancel");
         }},
        {"provisiones", "carlos", [](desk_http::Window& w) { return w.press("?Close"); }},
        {"nomina-electronica", "marta", [](desk_http::Window& w) { return w.press("?Close"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        httplib::Client client("127.0.0.1", desk.port);
        desk_http::Window w(desk.port,
                            desk_http::sign_in(client, c.user, std::string("clave-de-") + c.user));
        ASSERT_TRUE(w.open(c.entry)) << w.body();
        EXPECT_TRUE(c.leave(w)) << w.body();
        ASSERT_TRUE(w.finished()) << w.body();
        const std::string page = w.body();
        EXPECT_TRUE(has(page, "Ventana cerrada: sin cambios")) << page;
        EXPECT_FALSE(has(page, "completada")) << page;
    }
    EXPECT_EQ(office.rows(kPosted), before);
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

// The desk's window processes still running (not yet waited for ones left out).
int window_processes(pid_t desk) {
    int n = 0;
    for (const auto& d : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(d.path() / "status");
        std::string line, state;
        pid_t parent = -1;
        while (std::getline(status, line)) {
            if (line.rfind("State:", 0) == 0) state = line;
            if (line.rfind("PPid:", 0) == 0) parent = std::atoi(line.c_str() + 5);
        }
        if (parent == desk && state.find("zombie") == std::string::npos) ++n;
    }
    return n;
}

// The windows a person opens one after another go to one process of the session; a window
// opened beside one still open, to a process of its own.
TEST(DeskAtOnce, WindowsOpenedOneAfterAnotherShareTheSessionsProcess) {
    Office office;
    office.whole_month();
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    httplib::Client client("127.0.0.1", desk.port);
    const desk_http::Signed carlos = desk_http::sign_in(client, "carlos", "clave-de-carlos");
    for (const char* entry : {"provisiones", "contabilizacion-nomina"}) {
        SCOPED_TRACE(entry);
        desk_http::Window w(desk.port, carlos);
        ASSERT_TRUE(w.open(entry)) << w.body();
        EXPECT_EQ(window_processes(desk.child.pid), 1);
        ASSERT_TRUE(w.press(std::string(entry) == "provisiones" ? "?Close" : "?Cancel"))
            << w.body();
        ASSERT_TRUE(w.finished()) << w.body();
    }
    desk_http::Window posting(desk.port, carlos);
    ASSERT_TRUE(posting.open("contabilizacion-nomina")) << posting.body();
    // The process that took the three windows lists the open one once on the menu (it was
    // once a line per window the process had taken, and a request to it for each line).
    {
        auto menu = client.Get("/", {{"Cookie", carlos.cookie}});
        ASSERT_TRUE(menu);
        std::size_t listed = 0;
        const std::string link = "href=\"" + posting.address() + "\"";
        for (auto at = menu->body.find(link); at != std::string::npos;
             at = menu->body.find(link, at + 1))
            ++listed;
        EXPECT_EQ(listed, 1u) << menu->body;
    }
    desk_http::Window beside(desk.port, carlos);
    ASSERT_TRUE(beside.open("provisiones")) << beside.body();
    EXPECT_EQ(window_processes(desk.child.pid), 2);
    EXPECT_TRUE(beside.press("?Close")) << beside.body();
    EXPECT_TRUE(posting.press("?Cancel")) << posting.body();
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

// Beside a payroll of January's second fortnight still computing (its run lock held by another
// process), each window that reads the month's payroll lines is refused at once in its page,
// naming that payroll and its clerk, and writes nothing.
TEST(DeskAtOnce, EachWindowThatReadsTheMonthsPayrollIsRefusedBesideAPayrollOfTheMonth) {
    Office office;
    office.whole_month();
    nomina("post --anio-contable 2027 --mes-contable 01" + office.jefe);
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path()));
    rt::Connection other;
    ASSERT_TRUE(other.open(office.db)) << rt::driver_message();
    data::RunLock payroll;
    ASSERT_EQ(payroll.take(other, "O_lqd", data::payroll_scope("01", "01", "2027", "01", "2"),
                           "luis", "EMP.EMPLEADO <> ''"),
              data::RunLock::Outcome::Taken)
        << payroll.why();
    std::vector<ProcessWindow> windows;
    for (const ProcessWindow& pw : process_windows()) {
        const std::string entry = pw.entry;
        if (entry != "tesoreria" && entry != "cierre-autoliquidacion" &&
            entry != "contabilizacion-definitivas")
            windows.push_back(pw);
    }
    windows.push_back({"nomina-electronica", false, false,
                       [](desk_http::Window& w) {
                           return typed(w, {{"?Anio", "2027"}, {"?Mes", "1"}}) &&
                                  w.press("?Hacer") && w.press("?Close");
                       },
                       "SELECT COUNT(*) FROM NEL"});
    for (const ProcessWindow& pw : windows) {
        SCOPED_TRACE(pw.entry);
        const std::string before = office.rows(pw.written);
        const std::string ended = worked(desk.port, pw.accountants ? "carlos" : "marta", pw);
        EXPECT_TRUE(has(ended,
                        "la nómina de enero de 2027, 2.ª quincena, la tiene luis en la "
                        "liquidación de nómina desde las "))
            << ended;
        EXPECT_FALSE(has(ended, "(lectura)")) << ended;
        EXPECT_EQ(office.rows(pw.written), before);
    }
    payroll.release();
    other.close();
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

// One accountant's posting of January goes on in his window (held by the test kit once it has
// taken its locks, letting the other windows go as a run does between two of its rows) while a
// clerk signs in, reads her menu, opens a window and runs the payroll of a fortnight the
// posting reads: each answers within a few times what the same pages take with nothing running,
// and the payroll is refused at once, naming the posting and its accountant, as it is beside
// the same lock held by another process.
TEST(DeskAtOnce, ARunInOneWindowKeepsNoOtherUsersPageWaitingAndItsLocksRefuseAtOnce) {
    Office office;
    // Held once it holds the month and the first fortnight it reads.
    testkit::Hold posting_held(
        office.dir.path(),
        "BLOQUEO demla:WicContMLQ " +
            data::reading_scope(data::payroll_scope("01", "01", "2027", "01", "1")),
        true);
    posting_held.put_in_environment();
    RunningDesk desk;
    const bool started = desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path());
    for (const char* name : {"NOMINA_TEST_HOLD", "NOMINA_TEST_HOLD_AT", "NOMINA_TEST_HOLD_INSIDE"})
        unsetenv(name);
    ASSERT_TRUE(started);
    const std::string names_posting = "la contabilización de la nómina está en curso con ";

    // With nothing running in the desk: the fortnight's employees held by a posting in another
    // process.
    ClerkTimes quiet;
    {
        rt::Connection other;
        ASSERT_TRUE(other.open(office.db)) << rt::driver_message();
        data::RunLock elsewhere;
        ASSERT_EQ(
            elsewhere.take(other, "demla:WicContMLQ",
                           data::reading_scope(data::payroll_scope("01", "01", "2027", "01", "1")),
                           "carlos", "EMP.EMPLEADO <> ''"),
            data::RunLock::Outcome::Taken)
            << elsewhere.why();
        quiet = middle_times(desk.port, "marta");
    }
    EXPECT_TRUE(has(quiet.refused, "(estado 4)")) << quiet.refused;
    EXPECT_TRUE(has(quiet.refused, names_posting)) << quiet.refused;

    // carlos's posting of the month, its periods registered, under way.
    httplib::Client c("127.0.0.1", desk.port);
    desk_http::Window posting(desk.port, desk_http::sign_in(c, "carlos", "clave-de-carlos"));
    ASSERT_TRUE(posting.open("contabilizacion-nomina"));
    ASSERT_TRUE(posting.press("", {{"?glo:mes_m", "01"}}));
    ASSERT_TRUE(posting.press("", {{"?glo:ano_a", "2027"}}));
    ASSERT_TRUE(posting.press("?Button6"));
    ASSERT_TRUE(posting.press_now("?OkButton"));
    ASSERT_TRUE(posting_held.wait_held());

    const ClerkTimes busy = middle_times(desk.port, "mario");
    EXPECT_TRUE(has(busy.refused, "(estado 4)")) << busy.refused;
    EXPECT_TRUE(has(busy.refused, names_posting)) << busy.refused;
    EXPECT_TRUE(has(busy.refused, "usuario carlos")) << busy.refused;
    // Within some times the same page alone (a held run would make it wait for the run's
    // length: the test kit's minute).
    constexpr double kTimes = 20;
    EXPECT_LE(busy.sign_in, kTimes * quiet.sign_in) << busy.sign_in << " / " << quiet.sign_in;
    EXPECT_LE(busy.menu, kTimes * quiet.menu) << busy.menu << " / " << quiet.menu;
    EXPECT_LE(busy.window, kTimes * quiet.window) << busy.window << " / " << quiet.window;
    EXPECT_LE(busy.refusal, kTimes * quiet.refusal) << busy.refusal << " / " << quiet.refusal;

    // The posting let go ends whole.
    posting_held.release();
    for (int i = 0; i < 600 && !posting.finished(); ++i) {
        if (posting.asking()) {
            posting.go_on();
            continue;
        }
        if (posting.waits()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(office.rows("SELECT COUNT(*) FROM MCN WHERE ANO = '2027' AND MES = '01'"), "0");
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

// The pipes and sockets a process holds open from its descriptor `from` on, by their kernel
// numbers ("socket:[123]", "pipe:[456]"): what two processes can hold the same of.
std::set<std::string> ends_of(pid_t pid, int from = 0) {
    std::set<std::string> out;
    std::error_code ec;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : std::filesystem::directory_iterator(fds, ec)) {
        if (std::stoi(e.path().filename().string()) < from) continue;
        const std::string to = std::filesystem::read_symlink(e.path(), ec).string();
        if (!ec && (to.rfind("socket:", 0) == 0 || to.rfind("pipe:", 0) == 0)) out.insert(to);
    }
    return out;
}

// The children of a process whose command line holds `word`.
std::vector<pid_t> children_running(pid_t parent, const std::string& word) {
    std::vector<pid_t> out;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(parent) + "/task";
    for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(t.path() / "children");
        for (pid_t child = 0; in >> child;) {
            std::ifstream cmd("/proc/" + std::to_string(child) + "/cmdline");
            const std::string line((std::istreambuf_iterator<char>(cmd)),
                                   std::istreambuf_iterator<char>());
            if (has(line, word)) out.push_back(child);
        }
    }
    return out;
}

// A command run the desk starts holds none of the desk's sockets and pipes (its listening
// socket, its connections, its own output, the other runs' pipes) past its input, output and
// errors: the run held once it holds its lock, its descriptors read beside the desk's.
TEST(DeskAtOnce, ACommandRunStartedByTheDeskHoldsNoneOfItsSocketsOrPipes) {
    Office office;
    testkit::Hold payroll_held(office.dir.path(), "BLOQUEO O_lqd");
    payroll_held.put_in_environment();
    RunningDesk desk;
    const bool started = desk.start(
        {kBin, "desk", "--db", office.db, "--puerto", "0", "--anio", "2027", "--mes", "01"},
        office.dir.path());
    for (const char* name : {"NOMINA_TEST_HOLD", "NOMINA_TEST_HOLD_AT", "NOMINA_TEST_HOLD_INSIDE"})
        unsetenv(name);
    ASSERT_TRUE(started);
    httplib::Client c("127.0.0.1", desk.port);
    const desk_http::Signed s = desk_http::sign_in(c, "marta", "clave-de-marta");
    ASSERT_FALSE(s.token.empty());
    auto r = c.Post(
        "/orden/orden-payroll", {{"Cookie", s.cookie}},
        httplib::Params{
            {"token", s.token}, {"o:--anio", "2027"}, {"o:--mes", "01"}, {"o:--periodo", "2"}});
    ASSERT_TRUE(r && r->status == 303);
    ASSERT_TRUE(payroll_held.wait_held());
    const std::vector<pid_t> runs = children_running(desk.child.pid, "payroll");
    ASSERT_EQ(runs.size(), 1u);
    const std::set<std::string> desks = ends_of(desk.child.pid);
    EXPECT_TRUE(std::any_of(desks.begin(), desks.end(),
                            [](const std::string& e) { return has(e, "socket:"); }));
    for (const std::string& end : ends_of(runs[0], 3))
        EXPECT_EQ(desks.count(end), 0u) << end << " del escritorio abierto en la orden";
    payroll_held.release();
    const std::string run = r->get_header_value("Location");
    std::string page;
    for (int i = 0; i < 1200 && !has(page, "id=\"fin\""); ++i) {
        auto got = c.Get(run.c_str(), {{"Cookie", s.cookie}});
        page = got ? got->body : "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(has(page, "(estado 0)")) << page;
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

// The demo company grown to several thousand employees, December 2026's two fortnights paid,
// an accountant and a payroll clerk with their desk passwords; on the engine of the test
// database.
struct LargeCompany {
    static constexpr long kEmployees = 12000;
    testkit::TempDir dir;
    std::string schema, db, on;
    LargeCompany() {
        db = testkit::open_test_database(dir.file("empresa.db"), schema);
        EXPECT_FALSE(db.empty()) << rt::driver_message();
        rt::process_connection().close();
        on = " --db " + testkit::shell_word(db) + " --trace " +
             testkit::shell_word(dir.file("empresa.db.trace.txt"));
        nomina("demo --empleados " + std::to_string(kEmployees) + on);
        for (const char* period : {"1", "2"})
            nomina(std::string("payroll --anio 2026 --mes 12 --periodo ") + period + on);
        for (const auto& [user, role] :
             {std::pair{"carlos", "contabilidad"}, {"mario", "nomina"}}) {
            nomina(std::string("rights --usuario ") + user + " --rol " + role + on);
            nomina(std::string("desk-user --usuario ") + user + on,
                   std::string("clave-de-") + user + "\n");
        }
    }
    ~LargeCompany() {
        if (!schema.empty() && rt::process_connection().open(db))
            testkit::drop_test_database(schema);
        rt::process_connection().close();
    }
    LargeCompany(const LargeCompany&) = delete;
    LargeCompany& operator=(const LargeCompany&) = delete;
    std::string rows(const std::string& sql) const { return rows_of(db, sql); }
};

// One accountant's posting of December for the whole company runs in his window (really
// running, on a processor of its own) while a clerk signs in, reads her menu, opens a window
// and runs the payroll of a fortnight the posting reads: each answers within a few times what
// the same pages take with nothing running, the payroll refused at once naming the posting,
// and the posting ends whole.
TEST(DeskAtOnce, ALongPostingRunsWhileAnotherUserSignsInOpensAWindowAndIsRefused) {
    LargeCompany company;
    RunningDesk desk;
    ASSERT_TRUE(desk.start(
        {kBin, "desk", "--db", company.db, "--puerto", "0", "--anio", "2026", "--mes", "12"},
        company.dir.path()));
    const std::string names_posting = "la contabilización de la nómina está en curso con ";
    const std::string first =
        data::reading_scope(data::payroll_scope("01", "01", "2026", "12", "1"));

    // With nothing running in the desk: the fortnight held by a posting's lock in this process.
    ClerkTimes quiet;
    {
        rt::Connection other;
        ASSERT_TRUE(other.open(company.db)) << rt::driver_message();
        data::RunLock elsewhere;
        ASSERT_EQ(elsewhere.take(other, "demla:WicContMLQ", first, "carlos", "EMP.EMPLEADO <> ''"),
                  data::RunLock::Outcome::Taken)
            << elsewhere.why();
        quiet = middle_times(desk.port, "mario", "2026", "12");
    }
    EXPECT_TRUE(has(quiet.refused, names_posting)) << quiet.refused;

    // carlos's posting of the month, under way once it holds the first fortnight.
    httplib::Client c("127.0.0.1", desk.port);
    desk_http::Window posting(desk.port, desk_http::sign_in(c, "carlos", "clave-de-carlos"));
    ASSERT_TRUE(posting.open("contabilizacion-nomina"));
    ASSERT_TRUE(posting.press("", {{"?glo:mes_m", "12"}}));
    ASSERT_TRUE(posting.press("", {{"?glo:ano_a", "2026"}}));
    ASSERT_TRUE(posting.press("?Button6"));
    ASSERT_TRUE(posting.press_now("?OkButton"));
    const std::string held =
        "SELECT COUNT(*) FROM BLQ WHERE PROCESO = 'demla:WicContMLQ' AND ALCANCE = '" + first + "'";
    for (int i = 0; i < 6000 && company.rows(held) == "0" && !posting.finished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(company.rows(held), "0") << "la contabilización no empezó";

    const ClerkTimes busy = clerk_times(desk.port, "mario", "2026", "12");
    // What was measured was beside the posting: it still runs.
    EXPECT_FALSE(posting.finished() || posting.waits())
        << "la contabilización terminó antes que las medidas";
    // Refused by the posting's lock (a server), or on SQLite by the database the posting
    // writes in one transaction from its window: either names it and its accountant.
    EXPECT_TRUE(has(busy.refused, "(estado 4)")) << busy.refused;
    EXPECT_TRUE((has(busy.refused, names_posting) && has(busy.refused, "usuario carlos")) ||
                has(busy.refused,
                    "la tiene carlos en la contabilización de la nómina de "
                    "diciembre de 2026"))
        << busy.refused;
    // Within a few times the same page alone: a run of the desk's process would make it wait
    // for its turns, a run holding a lock of the desk for the run's length.
    constexpr double kTimes = 5;
    EXPECT_LE(busy.sign_in, kTimes * quiet.sign_in) << busy.sign_in << " / " << quiet.sign_in;
    EXPECT_LE(busy.menu, kTimes * quiet.menu) << busy.menu << " / " << quiet.menu;
    EXPECT_LE(busy.window, kTimes * quiet.window) << busy.window << " / " << quiet.window;
    // On SQLite the refusal is the database's, which waits about a second for a run that
    // writes in one transaction before it names it (runtime/sql.cpp): that wait is allowed.
    const double whole_run_wait = testkit::server_database().empty() ? 2.0 : 0.0;
    EXPECT_LE(busy.refusal, kTimes * quiet.refusal + whole_run_wait)
        << busy.refusal << " / " << quiet.refusal;
    // The posting ends whole: both fortnights' lines written.
    for (int i = 0; i < 3000 && !posting.finished(); ++i) {
        if (posting.asking()) {
            posting.go_on();
            continue;
        }
        if (posting.waits()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(
        company.rows("SELECT COUNT(DISTINCT PERIODO_N) FROM MCN WHERE ANO = '2026' AND MES = '12'"),
        "2");
    EXPECT_NE(desk.stop(), -1) << desk.child.rest;
}

}  // namespace
}  // namespace windows_at_once
