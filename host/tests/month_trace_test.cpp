// A month's stages trace what an office or a developer reads: what a run did and found, its
// failures and notices; the lines that repeat every line written or every code looked up
// wait for the run's debug switch. A month of 4,000 employees grew its trace by 93 MB, 59 MB
// of it the payroll's posting, five lines after each of its lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/tests/nomina_command.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

TEST(MonthTrace, EachStageTracesWhatItDidNotEachLineItWrote) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    constexpr long kEmployees = 33;
    ASSERT_TRUE(testkit::made_test_file(
        db, NOMINA_BIN,
        {"demo --empleados " + std::to_string(kEmployees), "rights --grant demla:WicContMLQ",
         "rights --grant Demla:PrvCCO_SM", "rights --grant demla:WicContMUA"}))
        << testkit::read_file(db + ".out");
    const std::string folder = testkit::shell_word(dir.path());
    const struct {
        const char* stage;
        std::string args;
    } stages[] = {
        {"payroll", "payroll --anio 2026 --mes 12 --periodo 1"},
        {"close",
         "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 "
         "--periodo 1"},
        {"second fortnight", "payroll --anio 2026 --mes 12 --periodo 2"},
        {"post", "post --anio-contable 2026 --mes-contable 12"},
        {"provisions", "post provisions --anio-contable 2026 --mes-contable 12"},
        {"contributions", "post contributions --anio-contable 2026 --mes-contable 12"},
        {"self-assessment", "self-assessment --anio 2026 --mes 12"},
        {"integrated return", "integrated-return --anio 2026 --mes 12"},
        {"pila",
         "pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila.txt --carpeta " + folder},
        {"post pila",
         "post pila --anio-contable 2026 --mes-contable 12 --anio 2026 --mes 12 "
         "--comprobante AUT --comprobante-parafiscales PAR"},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.stage);
        // Each stage's lines in a file of their own.
        const std::string trace = dir.file("trace.txt");
        std::remove(trace.c_str());
        const testkit::CommandResult r =
            nomina("--db " + db + " --archivo-traza " + trace + " " + s.args);
        ASSERT_EQ(r.status, 0) << r.out;
        const std::vector<std::string> lines = testkit::read_lines(trace);
        // A few lines an employee (a payroll's time, a notice) and the run's own: the posting
        // wrote some two hundred an employee, the provisions thirty, the PILA file seven.
        EXPECT_LE(lines.size(), static_cast<std::size_t>(5 * kEmployees + 60))
            << lines.size() << " líneas; la primera: " << (lines.empty() ? "" : lines.front());
    }
}

}  // namespace
