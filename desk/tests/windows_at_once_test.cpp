// Several users at the desk at once, each in his own window of the same process: the desk
// never dies of it, and each run ends whole, as it would alone. On an office's own company
// (docs/import/oficina) in January 2027, on the engine of the test database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <barrier>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

const std::string kBin = NOMINA_BIN;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string nomina(const std::string& args, const std::string& input = "") {
    const auto r = testkit::run_command(kBin + " " + args + " 2>&1", input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

std::string office_file(const std::string& type) {
    return std::string(NOMINA_DOCS_DIR) + "/import/oficina/" + type + ".csv";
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

// The office's company with January 2027's payroll computed, three accountants with the
// accounting role and their desk passwords.
struct Office {
    testkit::TempDir dir;
    std::string schema, db;
    std::string on;
    static constexpr const char* kAccountants[] = {"carlos", "camila", "cesar"};
    Office() {
        db = testkit::open_test_database(dir.file("empresa.db"), schema);
        EXPECT_FALSE(db.empty()) << rt::driver_message();
        rt::process_connection().close();
        on = " --db " + testkit::shell_word(db) + " --trace " +
             testkit::shell_word(dir.file("empresa.db.trace.txt"));
        nomina("init" + on);
        nomina("rights --usuario jefe --rol administrador" + on);
        const std::string jefe = on + " --usuario jefe";
        nomina("import clases-nomina " + office_file("NOM") + " --reemplazar" + jefe);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            nomina(std::string("import ") + t + " " + office_file(t) + jefe);
        nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000" +
            jefe);
        for (const char* period : {"1", "2"})
            nomina(std::string("payroll --anio 2027 --mes 1 --periodo ") + period + jefe);
        for (const char* user : kAccountants) {
            nomina(std::string("rights --usuario ") + user + " --rol contabilidad" + on);
            nomina(std::string("desk-user --usuario ") + user + on,
                   std::string("clave-de-") + user + "\n");
        }
    }
    ~Office() {
        if (!schema.empty() && rt::process_connection().open(db))
            testkit::drop_test_database(schema);
        rt::process_connection().close();
    }
    std::string rows(const std::string& sql) const { return rows_of(db, sql); }
};

// The desk started in the background in `folder`, its first line read for its port.
struct RunningDesk {
    desk_browser::Child child;
    int port = 0;
    bool start(const std::vector<std::string>& argv, const std::string& folder) {
        child.folder = folder;
        if (!child.start(argv)) return false;
        const std::string line = child.line();
        const auto p = line.find("127.0.0.1:");
        port = p == std::string::npos ? 0 : std::stoi(line.substr(p + 10));
        return port > 0;
    }
    int stop() { return child.stop(); }
};

// Three accountants post January's payroll from their windows at the same moment: the desk
// lives on, every window ends, and January holds one posting of both fortnights, each
// fortnight's lines dated at its end.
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
    EXPECT_EQ(desk.stop(), 0) << desk.child.rest;
    for (std::size_t i = 0; i < ended.size(); ++i) {
        SCOPED_TRACE(Office::kAccountants[i]);
        EXPECT_TRUE(has(ended[i], "id=\"fin\"")) << ended[i];
        EXPECT_TRUE(has(ended[i], "Ventana cerrada: completada")) << ended[i];
    }
    // One posting of each fortnight, dated at its end.
    EXPECT_EQ(office.rows("SELECT PERIODO_N, F_TRANS, COUNT(DISTINCT DOCTO_REF) FROM MCN "
                          "WHERE ANO = '2027' AND MES = '01' GROUP BY PERIODO_N, F_TRANS "
                          "ORDER BY PERIODO_N"),
              "1 20270115 1|2 20270131 1");
}

}  // namespace
