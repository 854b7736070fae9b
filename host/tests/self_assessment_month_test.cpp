// The month's self-assessment records and the commands that read them, on the engine of the
// test database: while a self-assessment of the month runs, the integrated return, the PILA
// file, the reports, the exports and the closing are refused naming it (and it is refused
// while one of them reads); after a self-assessment that did not end (killed), they refuse
// the month until a whole run of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;
using Side = data::MonthRecordsLock::Side;

class SelfAssessmentMonth : public ::testing::Test {
  protected:
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // The demo company (of `employees` employees, the demo's own when 0) after December's
    // payroll and self-assessment.
    void make(int employees = 0) {
        db_ = testkit::made_test_database(
            dir_.file("month.db"), schema_, NOMINA_BIN,
            {employees ? "demo --employees " + std::to_string(employees) : std::string("demo"),
             "payroll --ano 2026 --mes 12 --periodo 1", "payroll --ano 2026 --mes 12 --periodo 2",
             "self-assessment --ano 2026 --mes 12", "rights --grant Beno2:Aut505",
             "rights --grant Beno2:Aut600", "rights --grant Beno2:WinCla",
             "rights --grant Beno2:FrmQCL", "rights --grant beno2:Aut600r",
             "rights --grant Beno2:WinSlc", "rights --grant Beno2:Aut053c"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args + " 2>&1");
    }
    long count(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        const std::string v = testkit::query_value(sql, c);
        return v.empty() ? -1 : std::stol(v);
    }
    // The month's readers, each as the office types it.
    std::vector<std::string> readers() {
        return {"integrated-return --ano 2026 --mes 12",
                "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila.txt --carpeta " +
                    dir_.path(),
                "report --anio 2026 --mes 12 --informe autoliquidacion --archivo " +
                    dir_.file("informe"),
                "export-self-assessment --ano 2026 --mes 12 --carpeta " + dir_.path(),
                "magnetic-media --ano 2026 --mes 12",
                "close-period --ano 2026 --mes 12"};
    }

    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(SelfAssessmentMonth, WhileASelfAssessmentRunsItsReadersAreRefusedNamingItAndTheReverse) {
    make();
    if (HasFatalFailure()) return;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    {
        // A self-assessment of December (this test) holds the month's records.
        data::MonthRecordsLock running;
        ASSERT_EQ(running.take(c, Side::Writer, "Beno2:Liquidar", "2026", "12", "ana"),
                  data::RunLock::Outcome::Taken)
            << running.why();
        for (const std::string& reader : readers()) {
            Outcome r = nomina(reader);
            EXPECT_EQ(r.status, 4) << reader << "\n" << r.out;
            EXPECT_NE(r.out.find(" no se hace mientras la autoliquidación de 2026/12 está en curso "
                                 "(usuario ana, equipo "),
                      std::string::npos)
                << reader << "\n"
                << r.out;
            EXPECT_NE(r.out.find(", desde las "), std::string::npos) << reader << "\n" << r.out;
            // The last line says the run was refused, not merely how many failures it had.
            const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
            EXPECT_EQ(last.rfind("Ejecución rechazada: otra ejecución en curso tiene lo que esta "
                                 "necesita; no se hizo nada",
                                 0),
                      0u)
                << reader << "\n"
                << r.out;
        }
        EXPECT_FALSE(std::filesystem::exists(dir_.file("pila.txt")));
        EXPECT_EQ(count("SELECT COUNT(*) FROM MUA"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CAT WHERE ANO = '2026' AND MES = '12' AND ESTADO "
                        "<> ''"),
                  0);
    }
    {
        // A reader holds them: the self-assessment waits outside, another reader goes in.
        data::MonthRecordsLock reading;
        ASSERT_EQ(reading.take(c, Side::Reader, "tosk4:WinexpMUA_17", "2026", "12", "luis"),
                  data::RunLock::Outcome::Taken)
            << reading.why();
        Outcome refused = nomina("self-assessment --ano 2026 --mes 12");
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("AUTOLIQUIDACION NO REALIZADA: el archivo plano PILA (usuario "
                                   "luis, equipo "),
                  std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find(" lee los registros de autoliquidación de 2026/12; espere a que "
                                   "termine"),
                  std::string::npos)
            << refused.out;
        Outcome side_by_side = nomina("integrated-return --ano 2026 --mes 12");
        EXPECT_EQ(side_by_side.status, 0) << side_by_side.out;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AMAI"), 0);
}

TEST_F(SelfAssessmentMonth, ASelfAssessmentKilledLeavesTheMonthRefusedUntilAWholeRun) {
    make(200);
    if (HasFatalFailure()) return;
    Outcome whole = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(whole.status, 0) << whole.out;
    const char* pension = "SELECT CAST(SUM(COTIZ_PENSION) AS BIGINT) FROM MUA";
    const long lines = count("SELECT COUNT(*) FROM MUA"), paid = count(pension);
    const char* records = "SELECT COUNT(*) FROM AMA WHERE ANO = '2026' AND MES = '12'";
    const long before = count(records);
    ASSERT_GT(before, 400);

    // A self-assessment killed once it has deleted the month's records and written some:
    // held by the test inside the write of its twenty-first record of the month.
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::Hold hold(dir_.path(), "");
    ASSERT_TRUE(hold.in_writes(
        db_, "AMA", "INSERT", "(SELECT COUNT(*) FROM AMA WHERE ANO = '2026' AND MES = '12') > 20"));
    rt::process_connection().close();
    const std::string pid_file = dir_.file("sa.pid");
    Outcome killed;
    std::thread run([&] {
        killed = testkit::run_command(
            "bash -c " +
            testkit::shell_word(hold.env() + NOMINA_BIN + " --trace " + dir_.file("trace.txt") +
                                " --db " + testkit::shell_word(db_) +
                                " self-assessment --ano 2026 --mes 12 >" + dir_.file("sa.out") +
                                " 2>&1 & echo $! >" + pid_file + "; wait $!"));
    });
    const bool cut = hold.wait_held();
    if (cut) {
        // The shell wrote the number before the run could reach its records.
        long pid = 0;
        std::ifstream(pid_file) >> pid;
        EXPECT_GT(pid, 0);
        if (pid > 0) {
            EXPECT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
        }
    }
    run.join();
    hold.release();
    ASSERT_TRUE(cut) << "the self-assessment ended before it could be killed";
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::query(testkit::by_engine("DROP TRIGGER IF EXISTS after_ama_insert",
                                      "DROP TRIGGER IF EXISTS after_ama_insert ON AMA"));
    rt::process_connection().close();
    EXPECT_NE(killed.status, 0);
    EXPECT_LT(count(records), before);
    EXPECT_GT(count("SELECT COUNT(*) FROM AMAI"), 0);

    // The return and the PILA file refuse the month, and say what to do.
    for (const std::string& reader : {readers()[0], readers()[1]}) {
        Outcome r = nomina(reader);
        EXPECT_EQ(r.status, 1) << reader << "\n" << r.out;
        EXPECT_NE(r.out.find("nomina: la autoliquidación de 2026/12 no terminó: ejecútela de "
                             "nuevo"),
                  std::string::npos)
            << reader << "\n"
            << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pila.txt")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MUA"), lines);

    // A whole run clears it, and the return is the one a whole run gives.
    Outcome again = nomina("self-assessment --ano 2026 --mes 12");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(count(records), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AMAI"), 0);
    Outcome mended = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(mended.status, 0) << mended.out;
    EXPECT_EQ(count("SELECT COUNT(*) FROM MUA"), lines);
    EXPECT_EQ(count(pension), paid);
}

}  // namespace
