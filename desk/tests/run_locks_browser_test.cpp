// A company of 4,000 employees at the desk in a real browser: while the payroll clerk's payroll
// of a fortnight runs, the accountant's posting window is refused, naming that payroll, and
// posts nothing; then the clerk's payroll of the next fortnight and the accountant's posting of
// the first run at once, each right. The payroll is held at its lock by the test kit's hold
// point, never by timing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "desk/tests/browser.h"
#include "desk/tests/clerk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/testkit.h"

namespace {

using desk_browser::Child;
using desk_browser::Clerk;

const std::string kLocksBin = NOMINA_BIN;

std::string run_nomina(const std::string& args, const std::string& input = "") {
    const auto r = testkit::run_command(kLocksBin + " " + args + " 2>&1", input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string locks_value(const std::string& db, const std::string& sql) {
    rt::Connection c;
    EXPECT_TRUE(c.open(db)) << rt::driver_message();
    return testkit::query_value(sql, c);
}

// The number after `label` in `text` ("líneas escritas 66184"); -1 when it is not there.
long number_after(const std::string& text, const std::string& label) {
    const std::regex re(label + " ([0-9]+)");
    std::smatch m;
    return std::regex_search(text, m, re) ? std::stol(m[1]) : -1;
}

TEST(DeskBrowserLocks, APayrollRunningKeepsThePostingWindowOutThenBothGoOnTheirOwnPeriods) {
    if (access("/usr/bin/chromium", X_OK) != 0 || access("/usr/bin/chromedriver", X_OK) != 0) {
        GTEST_SKIP() << "chromium o chromium-driver no están instalados (scripts/setup los "
                        "instala)";
    }
    testkit::TempDir dir;
    const std::string db = dir.file("empresa.db");
    const std::string on = " --db " + testkit::shell_word(db);
    run_nomina("demo --employees 4000" + on);
    // The first fortnight paid once already, so that the accountant's window opens on the
    // month of its movement: the clerk computes it again below.
    run_nomina("payroll --anio 2026 --mes 12 --periodo 1" + on);
    run_nomina("rights --usuario marta --rol nomina" + on);
    run_nomina("rights --usuario carlos --rol contabilidad" + on);
    run_nomina("desk-user --usuario marta" + on, "clave-de-marta\n");
    run_nomina("desk-user --usuario carlos" + on, "clave-de-carlos\n");

    // Every payroll the desk starts stops once its run lock is taken, until the test lets it go.
    testkit::Hold payroll_held(dir.path(), "BLOQUEO O_lqd");
    payroll_held.put_in_environment();
    Child server;
    ASSERT_TRUE(server.start({kLocksBin, "desk", "--db", db, "--puerto", "0"}));
    for (const char* name : {"NOMINA_TEST_HOLD", "NOMINA_TEST_HOLD_AT", "NOMINA_TEST_HOLD_INSIDE"})
        unsetenv(name);
    const std::string first = server.line();
    const auto at = first.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << first;
    const int port = std::stoi(first.substr(at + 10));
    const std::filesystem::path shots = std::filesystem::path(NOMINA_SCREENSHOT_DIR) / "cuatro-mil";
    std::filesystem::create_directories(shots);
    auto december_lines = [&db](const char* period) {
        return locks_value(db, std::string("SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = "
                                           "'12' AND PERIODO_N = '") +
                                   period + "'");
    };

    Clerk marta(port, shots), carlos(port, shots);
    std::string why;
    ASSERT_TRUE(marta.sign_in("marta", why)) << why;
    ASSERT_TRUE(carlos.sign_in("carlos", why)) << why;

    // The clerk's payroll of the first fortnight, on it by itself, holds its lock.
    EXPECT_EQ(marta.form_value("payroll", "--periodo"), "1");
    ASSERT_TRUE(marta.start_form("01-nomina-q1", "payroll", {}));
    ASSERT_TRUE(payroll_held.wait_held());

    // The accountant's window on December, its periods registered, Aceptar: refused, naming
    // the payroll and its clerk, and nothing posted.
    ASSERT_TRUE(carlos.open("contabilizacion-nomina"));
    EXPECT_EQ(carlos.shown("?glo:ano_a") + "-" + carlos.shown("?glo:mes_m"), "2026-12");
    EXPECT_TRUE(carlos.press("?Button6")) << "sin Registro Global";
    EXPECT_TRUE(carlos.press("?OkButton")) << "sin Aceptar";
    EXPECT_TRUE(carlos.press("?Cancel"));
    const std::string refused = carlos.ended("02-contabilizacion-rechazada");
    EXPECT_TRUE(holds(refused,
                      "Contabilización no realizada: la nómina de diciembre de 2026, "
                      "1.ª quincena, la tiene marta en la liquidación de nómina desde las "))
        << refused;
    EXPECT_TRUE(holds(refused, "Ventana cerrada: proceso no realizado")) << refused;
    EXPECT_EQ(december_lines("1"), "0");
    // As the posting's form is, by its command.
    const std::string form_refused = carlos.form("03-contabilizacion-formulario", "post", {});
    EXPECT_TRUE(holds(form_refused, "(estado 4)")) << form_refused;
    EXPECT_TRUE(holds(form_refused, " en la liquidación de nómina desde las ")) << form_refused;

    // The payroll let go ends whole.
    payroll_held.release();
    const std::string paid = marta.ended("01-nomina-q1");
    EXPECT_TRUE(holds(paid, "terminó bien (estado 0)")) << paid;
    const long computed = number_after(paid, "empleados liquidados:");
    EXPECT_GT(computed, 3000) << paid;

    // Then at once: the clerk's payroll of the second fortnight, held at its lock, and the
    // accountant's posting of the first alone (the second taken off its list). Each goes on.
    payroll_held.rearm();
    EXPECT_EQ(marta.form_value("payroll", "--periodo"), "1");
    ASSERT_TRUE(marta.start_form("04-nomina-q2", "payroll", {{"--periodo", "2"}}));
    ASSERT_TRUE(payroll_held.wait_held());
    ASSERT_TRUE(carlos.open("contabilizacion-nomina"));
    EXPECT_TRUE(carlos.press("?Button6"));
    EXPECT_TRUE(carlos.choose("?List:QCN", 2)) << "sin la segunda quincena en la lista";
    EXPECT_TRUE(carlos.press("?Button7")) << "sin Borrar Nomina";
    EXPECT_TRUE(carlos.press("?OkButton"));
    EXPECT_TRUE(carlos.press("?Cancel"));
    const std::string posted = carlos.ended("05-contabilizacion-q1");
    EXPECT_TRUE(holds(posted, "Ventana cerrada: completada")) << posted;
    EXPECT_FALSE(holds(posted, "2026-12-2")) << posted;
    const long written =
        number_after(posted,
                     "Periodo 01/01 de diciembre de 2026, 1.ª quincena: OK Procesado, líneas "
                     "anteriores borradas 0, líneas escritas");
    EXPECT_GT(written, computed) << posted;
    EXPECT_EQ(december_lines("1"), std::to_string(written));
    EXPECT_TRUE(holds(posted, "cuadrado")) << posted;
    EXPECT_FALSE(holds(posted, "descuadrado")) << posted;
    EXPECT_TRUE(holds(posted, "Fallas contadas en la contabilización: 0")) << posted;
    // The second fortnight's payroll, let go, ends whole beside it.
    payroll_held.release();
    const std::string second = marta.ended("04-nomina-q2");
    EXPECT_TRUE(holds(second, "terminó bien (estado 0)")) << second;
    EXPECT_EQ(locks_value(db,
                          "SELECT COUNT(DISTINCT EMPLEADO) FROM MLQ WHERE ANO = '2026' AND MES "
                          "= '12' AND PERIODO = '2'"),
              std::to_string(number_after(second, "empleados liquidados:")));

    // The first fortnight's posting by its command gives what the window wrote.
    const std::string again =
        carlos.form("06-contabilizacion-comando", "post", {{"--periodo", "1"}});
    EXPECT_TRUE(holds(again, "terminó bien (estado 0)")) << again;
    EXPECT_TRUE(holds(again,
                      "Periodo 01/01 de diciembre de 2026, 1.ª quincena: OK Procesado, líneas "
                      "anteriores borradas " +
                          std::to_string(written) + ", líneas escritas " + std::to_string(written)))
        << again;
    marta.browser().quit();
    carlos.browser().quit();
    // The desk's last line counts the refused posting window apart: the desk itself failed
    // at nothing, so it ends 0.
    EXPECT_EQ(server.stop(), 0) << server.rest;
    EXPECT_TRUE(holds(server.rest, "fallas de las ventanas, cada una dicha en su página: 1"))
        << server.rest;
    EXPECT_TRUE(holds(server.rest, "Fallas reportadas: 0")) << server.rest;
}

}  // namespace
