// nomina authorize-payments and nomina payment-report on the demo database, on the engine of
// the test database: December's first-fortnight transfers authorised, one marked not to be
// paid and listed by the report, bad requests refused before anything is written, and runs
// at once under the lock of the period's payments (the payments posting takes it too).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "legal/process_locks.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// Each test builds and drops a database of its own, since the tests change payment states that the
// others count from the starting figures.
class AuthorizePayments : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: a fortnight is closed before the next one is computed, and the
        // treasury steps run last because they record the transfers of payrolls and settlements
        // that must already exist.
        std::vector<std::string> steps = {"demo",
                                          "payroll --ano 2026 --mes 12 --periodo 1",
                                          "close-payroll --ano 2026 --mes 12 --periodo 1",
                                          "payroll --ano 2026 --mes 12 --periodo 2",
                                          "settlement --date 2026-12-17",
                                          "treasury payments --ano 2026 --mes 12 --periodo 1",
                                          "treasury payments --ano 2026 --mes 12 --periodo 2"};
        // These rights go to the one user that authorize() and report() run as. The other user in
        // the refusal cases gets none here, which is what those cases rely on.
        for (const char* right :
             {"Tosk:Autorizaciones", "Tosk:AutorizacionesNP", "Tosk:WinAutoriza", "Tosk:WinNoPagos",
              "Tosk:WINCLACHQ", "TOSK:FrmQCL", "Tosk:WinRptAutoriza", "Tosk:RptAutoriza",
              "demla:WicContCHQ"})
            steps.push_back(std::string("--user ana rights --grant ") + right);
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, steps,
                                          dir_.file("trace.txt"));
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, so TearDown has to
        // cope with a database that was never made.
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        // The settlement's number is read back instead of being fixed here. Its payment is the one
        // transfer of the first fortnight that starts in state 1.
        const std::string settlement = value("SELECT MAX(CNS) FROM LQE WHERE EMPLEADO = 'E008'");
        ASSERT_EQ(nomina("treasury payments --liquidacion " + settlement).status, 0);
    }
    void TearDown() override {
        // With an empty schema_ the && stops before opening anything and there is no schema to
        // drop. The connection is closed on both paths.
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // The command runs from the temporary folder, so a bare name given to --archivo lands where
    // the test reads it through dir_. The text in args reaches the shell as it is, so values with
    // spaces must bring their own quotes.
    Outcome nomina(const std::string& args) {
        return testkit::run_command("cd " + testkit::shell_word(dir_.path()) + " && " +
                                    std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    // Selects one fortnight of December 2026 by transfer. The text in extra goes last, after the
    // period, so a test adds options without repeating the selection.
    Outcome authorize(const std::string& period = "1", const std::string& extra = {}) {
        return nomina(
            "--user ana authorize-payments --tipo transferencia --tipo-nomina 01 "
            "--clase-nomina 01 --ano 2026 --mes 12 --periodo " +
            period + " " + extra);
    }
    // Takes the same selection as authorize(), so its line counts and totals can be compared
    // directly with what an authorisation has just left.
    Outcome report(const std::string& period = "1", const std::string& extra = {}) {
        return nomina(
            "--user ana payment-report --tipo transferencia --tipo-nomina 01 "
            "--clase-nomina 01 --ano 2026 --mes 12 --periodo " +
            period + " " + extra);
    }
    // Opens a new connection for each query, apart from the commands' own processes, so it reads
    // what they left in the database and not state held by the test.
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Per state of the period's transfers: how many and their sum.
    std::string states(const std::string& period = "1") {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        // Gives "state:count:sum" groups separated by spaces, in order of state. A blank state
        // leaves nothing before the first colon: ":10:28776131" is ten transfers without a state.
        // Only PERIODO is filtered, not the year or month.
        return testkit::query_joined(
            "SELECT ESTADO, COUNT(*), CAST(SUM(VALOR) AS INTEGER) FROM CHQT WHERE PERIODO = '" +
                period + "' GROUP BY ESTADO ORDER BY ESTADO",
            "{}:{}:{}", " ", c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(AuthorizePayments, TheFirstFortnightAuthorisedAndOneTransferNotPaid) {
    // Ten payroll transfers with no state yet (Carla Pérez's net in two) and Hugo Mejía's
    // settlement, authorised when the treasury recorded it.
    EXPECT_EQ(states(), ":10:28776131 1:1:19612056");
    const Outcome first = authorize();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has(first.out, "E001  Gómez Ana  $ 1.121.283  estado (sin estado) -> 1"))
        << first.out;
    // The settlement already in state 1 is loaded again with the ten: 28,776,131 + 19,612,056 =
    // 48,388,187. The sum is the same before and after, because authorising changes states and not
    // amounts.
    EXPECT_TRUE(has(first.out, "Pagos cargados: 11; total $ 48.388.187")) << first.out;
    EXPECT_TRUE(has(first.out, "Proceso finalizado")) << first.out;
    EXPECT_EQ(states(), "1:11:48388187");
    EXPECT_EQ(states("2"), ":11:47216418");  // the other fortnight untouched

    const Outcome np = authorize("1", "--no-pagar E009");
    ASSERT_EQ(np.status, 0) << np.out;
    EXPECT_TRUE(has(np.out, "E009  Vargas Inés  $ 1.240.921  estado 1 -> 2")) << np.out;
    // Marking one employee moves only that transfer: 48,388,187 - 1,240,921 = 47,147,266 stays in
    // state 1 across the other ten.
    EXPECT_EQ(states(), "1:10:47147266 2:1:1240921");

    // The two reports split the fortnight between them: one line in state 2 here, and the ten in
    // state 1 in the next report.
    const Outcome listed = report("1", "--no-autorizados");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed.out, "Líneas: 1; total $ 1.240.921")) << listed.out;
    EXPECT_TRUE(has(listed.out, "E009")) << listed.out;
    const Outcome authorised = report("1", "--archivo autorizados.txt");
    ASSERT_EQ(authorised.status, 0) << authorised.out;
    EXPECT_TRUE(has(authorised.out, "Líneas: 10; total $ 47.147.266")) << authorised.out;
    EXPECT_TRUE(has(authorised.out, "Impreso en: autorizados.txt")) << authorised.out;
    EXPECT_NE(testkit::read_file(dir_.file("autorizados.txt")).find("Valor Total"),
              std::string::npos);

    // The same marking again gives the same states (her transfer is no longer offered).
    ASSERT_EQ(authorize("1", "--no-pagar E009").status, 0);
    EXPECT_EQ(states(), "1:10:47147266 2:1:1240921");
    // A posted transfer is never authorised again.
    rt::Connection c;
    ASSERT_TRUE(c.open(db_));
    // State 9 is set directly, without running the posting, so the test controls exactly which
    // transfer counts as posted.
    testkit::query("UPDATE CHQT SET ESTADO = '9' WHERE EMPLEADO = 'E001' AND PERIODO = '1'", c);
    const Outcome again = authorize();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "Pagos ya contabilizados (estado 9), no cargados: 1")) << again.out;
    // Without --no-pagar the transfer in state 2 returns to 1, while the posted one keeps its 9:
    // 47,147,266 - 1,121,283 + 1,240,921 = 47,266,904.
    EXPECT_EQ(states(), "1:10:47266904 9:1:1121283");  // Inés Vargas authorised again
}

TEST_F(AuthorizePayments, BadRequestsAreRefusedBeforeAnythingIsWritten) {
    // Status 2 is expected for a request that cannot be met as written, and 1 for a user without
    // the right. The text in said need only appear somewhere in the output.
    struct Case {
        std::string args;
        int status;
        const char* said;
    };
    // Leaves out --periodo, which each case adds, and ends in a space so that the next option can
    // be appended directly.
    const std::string period = "--tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 ";
    const std::vector<Case> cases = {
        {"--user ana authorize-payments --tipo cheque --tipo-nomina 01 --clase-nomina 01 --ano "
         "2026 --mes 11 --periodo 1",
         2, "no hay cheques por autorizar"},
        {"--user ana authorize-payments --tipo transferencia --tipo-nomina 01 --clase-nomina 01 "
         "--ano 2031 --mes 12 --periodo 1",
         2, "no está en el calendario de nómina"},
        {"--user ana authorize-payments --tipo transferencia " + period +
             "--periodo 1 --archivo-transferencia 1 --fecha 2026-02-30",
         2, "--fecha no es una fecha AAAA-MM-DD válida"},
        {"--user ana authorize-payments --tipo transferencia " + period +
             "--periodo 1 --no-pagar E099",
         2, "el empleado E099 no tiene transferencias en la selección"},
        {"--user ana authorize-payments --tipo transferencia " + period +
             "--periodo 1 --clasificacion Banco --from 1 --to 2",
         2, "la clasificación \"Banco\" no es un campo de los pagos"},
        // The fields named as the office names them, the employee's class too.
        {"--user ana authorize-payments --tipo transferencia " + period +
             "--periodo 1 --clasificacion Banco --from 1 --to 2",
         2, "Nivel, \"Clase de empleado\", División"},
        // Taken so, or by its former name: the refusal that follows is the period's.
        {"--user ana authorize-payments --tipo cheque --tipo-nomina 01 --clase-nomina 01 --ano "
         "2026 --mes 11 --periodo 1 --clasificacion \"Clase de empleado\" --from A --to Z",
         2, "no hay cheques por autorizar"},
        {"--user ana authorize-payments --tipo cheque --tipo-nomina 01 --clase-nomina 01 --ano "
         "2026 --mes 11 --periodo 1 --clasificacion ClaseEmpleado --from A --to Z",
         2, "no hay cheques por autorizar"},
        {"--user ana authorize-payments --tipo giro " + period + "--periodo 1", 2,
         "--tipo debe ser cheque o transferencia"},
        {"--user luis authorize-payments --tipo transferencia " + period + "--periodo 1", 1,
         "no tiene derecho a Tosk:Autorizaciones"},
        {"--user luis payment-report --tipo transferencia " + period + "--periodo 1", 1,
         "no tiene derecho a Tosk:WinRptAutoriza"},
        {"--user ana payment-report --tipo transferencia " + period +
             "--periodo 1 --archivo ../fuera.txt",
         2, "--archivo es solo un nombre de archivo"},
    };
    for (const Case& c : cases) {
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has(o.out, c.said)) << c.args << "\n" << o.out;
    }
    // Checked once after all the cases: they share one database, so a write by any of them to the
    // first fortnight's states or amounts would show here.
    EXPECT_EQ(states(), ":10:28776131 1:1:19612056");
}

TEST_F(AuthorizePayments, AClassificationLeavesTheOthersAsTheyWere) {
    // Employees E001 to E003 only: Ana Gómez, Bernardo Ruiz and Carla Pérez's two transfers.
    const Outcome o = authorize("1", "--clasificacion Empleado --from E001 --to E003");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has(o.out, "Pagos cargados: 4; total $ 8.948.624")) << o.out;
    // Both ends of the range count. The four transfers join the settlement in state 1, 19,612,056
    // + 8,948,624 = 28,560,680, and six remain without a state.
    EXPECT_EQ(states(), ":6:19827507 1:5:28560680");
}

TEST_F(AuthorizePayments, TheLockOfThePeriodsPayments) {
    // Held by another run: the authorisation, the report and the payments posting refused
    // at once, naming the holder; the other fortnight goes on.
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    GLO.CIAUSR = "PRINCIPAL";
    data::RunLock held;
    // The scope repeats the type, class, year, month and period that authorize() sends by default,
    // so the commands compete for this same lock. The name "otra" is the holder that their
    // refusals must show. If the lock were not taken, the checks below would prove nothing, hence
    // the ASSERT.
    ASSERT_EQ(held.take_units(c, "Tosk:Autorizaciones",
                              DEMLA::payments_lock_scope("01", "01", "2026", "12", "1"), "otra",
                              "SELECT 'PRINCIPAL' AS UNIDAD"),
              data::RunLock::Outcome::Taken);
    // The three commands run one after another while the list is built, all with the lock held.
    // The posting names no fortnight, only the month, and is still refused because one fortnight
    // of that month is held.
    for (const Outcome& o : {authorize(), report(),
                             nomina("--user ana post payments --ano-contable 2026 --mes-contable "
                                    "12 --comprobante EGR --cuenta-debito 250505")}) {
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has(o.out, " en la autorización de pagos desde las ")) << o.out;
        EXPECT_TRUE(has(o.out, ", los tiene otra en ")) << o.out;
    }
    EXPECT_EQ(states(), ":10:28776131 1:1:19612056");
    // Unchanged states alone would not show that the posting stopped in time, so the ledger is
    // checked for entries of its voucher as well.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'EGR'"), "0");
    // Runs while the first fortnight is still held: the period is part of the lock's scope, so
    // this one is free.
    const Outcome other = authorize("2");
    EXPECT_EQ(other.status, 0) << other.out;
    // Must come before the threads below; with the lock still held both runs would be refused and
    // none would finish.
    held.release();

    // Two authorisations of the same period at once: one in turn or refused, never mixed.
    {
        // Sized before the threads start, so each writes its own element without moving the
        // other's. The results are read only after both joins.
        std::vector<Outcome> outcomes(2);
        std::thread a([&] { outcomes[0] = authorize("1"); });
        std::thread b([&] { outcomes[1] = authorize("1"); });
        a.join();
        b.join();
        int done = 0;
        for (const Outcome& o : outcomes) {
            EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
            if (o.status == 0) ++done;
            if (o.status == 4) {
                EXPECT_TRUE(has(o.out, "; espere a que termine")) << o.out;
            }
        }
        // Both may end in 0 if the second starts after the first has released the lock, but both
        // being refused would mean that nobody held it. The final states are the same either way,
        // as authorising state 1 again leaves it at 1.
        EXPECT_GE(done, 1);
        EXPECT_EQ(states(), "1:11:48388187");
    }
    // An authorisation beside the posting of the same payments: one at a time.
    {
        Outcome auth, post;
        std::thread a([&] { auth = authorize("1"); });
        std::thread b([&] {
            post = nomina(
                "--user ana post payments --ano-contable 2026 --mes-contable 12 "
                "--comprobante EGR --cuenta-debito 250505");
        });
        a.join();
        b.join();
        EXPECT_TRUE(auth.status == 0 || auth.status == 4) << auth.out;
        EXPECT_TRUE(post.status == 0 || post.status == 4) << post.out;
        // Either may be refused, but not both. The states are not compared here because they
        // depend on which of the two got through.
        EXPECT_TRUE(auth.status == 0 || post.status == 0) << auth.out << post.out;
    }
    // Two periods side by side.
    {
        // Different periods have different scopes, so a refusal with 4 is not accepted here. The
        // first fortnight must end in 0 whether or not the posting above went through.
        Outcome one, two;
        std::thread a([&] { one = authorize("1"); });
        std::thread b([&] { two = authorize("2"); });
        a.join();
        b.join();
        EXPECT_EQ(one.status, 0) << one.out;
        EXPECT_EQ(two.status, 0) << two.out;
    }
}

}  // namespace
