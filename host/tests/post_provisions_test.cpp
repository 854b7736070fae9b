// nomina post provisions and contributions on the demo database, on the engine of the test
// database: the month's run and its final message, bad input refused before anything is
// read, a run of the same kind and month held elsewhere refused at once, and a run killed
// while it writes its lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "demo/conceptvars.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_post_provisions_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PostProvisions : public ::testing::Test {
  protected:
    // The first fortnight of December paid: the month's payroll lines the runs read.
    void SetUp() override { start({"payroll --ano 2026 --mes 12 --periodo 1"}); }
    // The demo company with ana's right, then `stages`, copied from one made once.
    void start(std::vector<std::string> stages) {
        stages.insert(stages.begin(), {"demo", "--user ana rights --grant Demla:PrvCCO_SM"});
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, stages,
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome post(const std::string& order, const std::string& extra = {}) {
        return nomina("--user ana post " + order + " --ano-contable 2026 --mes-contable 12 " +
                      extra);
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

// A month without movement (the fortnight's lines taken away) generates nothing, which is a
// failure.
TEST_F(PostProvisions, TheMonthRunsBothFortnightsAndSaysNothingWasGenerated) {
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'", c);
    }
    for (const char* order : {"provisions", "contributions"}) {
        const Outcome o = post(order);
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_TRUE(has_post_provisions_test(o.out, "Proceso de Provisiones No generado Revise"))
            << o.out;
    }
}

TEST_F(PostProvisions, BadInputIsRefusedWithNothingWritten) {
    const std::vector<std::string> cases = {
        "--user ana post provisions --ano-contable 2026 --mes-contable 00",
        "--user ana post provisions --ano-contable 2026 --mes-contable 12 "
        "--comprobante-filtro NOEXISTE",
        "--user ana post provisions --ano-contable 2026 --mes-contable 12 "
        "--clasificacion Color --from A --to B",
        "--user eva post provisions --ano-contable 2026 --mes-contable 12",
    };
    for (const std::string& c : cases) {
        const Outcome o = nomina(c);
        EXPECT_NE(o.status, 0) << c << "\n" << o.out;
        EXPECT_TRUE(has_post_provisions_test(o.out, "nomina: ")) << c << "\n" << o.out;
    }
}

TEST_F(PostProvisions, ARunOfTheSameKindAndMonthHeldElsewhereRefusesAtOnce) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    data::RunLock other;
    ASSERT_EQ(
        other.take_units(c, "Demla:PrvCCO_SM", "Contabilización de Provisiones PRINCIPAL 2026-12",
                         "luis", "SELECT 'PRINCIPAL' AS UNIDAD"),
        data::RunLock::Outcome::Taken)
        << other.why();
    const Outcome o = post("provisions");
    EXPECT_EQ(o.status, 4) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, ", la tiene luis en ")) << o.out;
    // The contributions of the month are another scope: they run.
    EXPECT_EQ(post("contributions").status, 0);
}

// The provisions and contributions read the month's payroll lines: while a payroll of one of
// its fortnights still runs (holding its employees) both are refused at once, naming it, and
// write nothing; the month's other fortnight alone runs beside it.
TEST_F(PostProvisions, APayrollOfTheMonthStillRunningRefusesThemAtOnceNamingIt) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    data::RunLock payroll;
    ASSERT_EQ(payroll.take(c, "O_lqd", data::payroll_scope("01", "01", "2026", "12", "2"), "luis",
                           "EMP.EMPLEADO <> ''"),
              data::RunLock::Outcome::Taken)
        << payroll.why();
    const std::string lines = "SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12'";
    const std::string before = testkit::query_value(lines, c);
    for (const char* order : {"provisions", "contributions"}) {
        SCOPED_TRACE(order);
        const Outcome o = post(order);
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_post_provisions_test(
            o.out,
            "la nómina de diciembre de 2026, 2.ª quincena, la tiene luis en la liquidación de "
            "nómina desde las "))
            << o.out;
        EXPECT_EQ(testkit::query_value(lines, c), before);
    }
    const Outcome first = post("provisions", "--periodo 1");
    EXPECT_FALSE(has_post_provisions_test(first.out, "O_lqd")) << first.out;
    EXPECT_NE(first.status, 4) << first.out;
}

}  // namespace

namespace {

// The month's payroll run and Hugo Mejía's settlement approved: the December provisions and
// contributions as docs/demo-company.md gives them.
class PostProvisionsOfTheMonth : public PostProvisions {
  protected:
    void SetUp() override {
        start({"payroll --ano 2026 --mes 12 --periodo 1",
               "close-payroll --ano 2026 --mes 12 --periodo 1",
               "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17"});
        if (HasFatalFailure()) return;
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query("UPDATE LQE SET ESTADO = '2' WHERE EMPLEADO = 'E008'", c);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Lines, debits and credits of a voucher of 2026/12.
    std::string posting(const char* voucher) {
        return value(
            "SELECT COUNT(*) || ' ' || CAST(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 END) AS "
            "INTEGER) || ' ' || CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE 0 END) AS INTEGER) "
            "FROM MCN WHERE ANO = '2026' AND MES = '12' AND COMPROBANTE = '" +
            std::string(voucher) + "'");
    }
    // The employee's lines of a parameter code: "account cost-centre base value" each, in
    // account order.
    std::vector<std::string> lines(const char* employee, const char* code) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        const std::string sql =
            "SELECT COD_CONTABLE || ' ' || COALESCE(CCOSTO, '') || ' ' || CAST(BASE AS INTEGER) || "
            "' ' || "
            "CAST(VALOR AS INTEGER) FROM MCN WHERE EMPLEADO = '" +
            std::string(employee) + "' AND CODIGO_PPR = '" + code +
            "' ORDER BY TIPO DESC, COD_CONTABLE";
        std::vector<std::string> out;
        for (const auto& row : testkit::query(sql, c))
            out.push_back(row.empty() ? "" : row[0].str());
        return out;
    }
};

TEST_F(PostProvisionsOfTheMonth, TheDecemberProvisionsArePostedBalancedAndReplacedByARerun) {
    const Outcome o = post("provisions");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_provisions_test(
        o.out, "Periodo 01/01 de diciembre de 2026, 1.ª quincena: procesado; revise las "))
        << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "Líneas escritas: 85")) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "Comprobante PRV: 85 líneas")) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "cuadrado")) << o.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
    // The bases are the month's lines by cost centre, each value the group's base at the
    // percentage, the last centre taking the rest.
    EXPECT_EQ(lines("E001", "0800"),
              (std::vector<std::string>{"510530 100 2000000 166600", "261005  2000000 166600"}));
    EXPECT_EQ(lines("E001", "0803"),
              (std::vector<std::string>{"510539 100 1750905 73013", "261015  1750905 73013"}));
    // Bernardo Ruiz's every salary item in the benefits' base, his Sundays on commissions
    // (0103, 182,000) among them; his piece work (0032, 152,000) in the vacations' ordinary
    // salary.
    EXPECT_EQ(lines("E002", "0800"),
              (std::vector<std::string>{"510530 100 76190 6347", "520530 200 5297000 441240",
                                        "261005  5373190 447587"}));
    EXPECT_EQ(lines("E002", "0801"),
              (std::vector<std::string>{"510533 100 76190 762", "520533 200 5297000 52970",
                                        "261010  5373190 53732"}));
    EXPECT_EQ(lines("E002", "0802"),
              (std::vector<std::string>{"510536 100 76190 6347", "520536 200 5297000 441240",
                                        "261020  5373190 447587"}));
    EXPECT_EQ(lines("E002", "0803"),
              (std::vector<std::string>{"520539 200 4990000 208083", "261015  4990000 208083"}));
    // Hugo Mejía's approved settlement lines of the first fortnight are his base.
    EXPECT_EQ(lines("E008", "0800"),
              (std::vector<std::string>{"520530 200 1081335 90075", "261005  1081335 90075"}));
    // The integral salary gets only the vacation provision, on its whole pay.
    EXPECT_EQ(lines("E004", "0800"), std::vector<std::string>{});
    EXPECT_EQ(lines("E004", "0803"), (std::vector<std::string>{"510539 100 25000000 1042500",
                                                               "261015  25000000 1042500"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'PRV' AND (TIPO_PPR <> 'V' OR "
                    "ANO_N <> '2026' OR MES_N <> '12' OR PERIODO_N <> '12' OR DOCTO_REF NOT IN "
                    "('V0800', 'V0801', 'V0802', 'V0803') OR F_TRANS <> '20261231')"),
              "0");
    // Run again, the posting is replaced.
    const Outcome again = post("provisions");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(
        has_post_provisions_test(again.out, "Líneas de la contabilización anterior borradas: 85"))
        << again.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
}

TEST_F(PostProvisionsOfTheMonth, TheContributionsPostOnTheirOwnRulesAndTheIntegralSalarysFactor) {
    const Outcome o = post("contributions");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "Grupos de oficio (1): AP10 S E004")) << o.out;
    EXPECT_EQ(posting("PRF"), "27 2813367 2813367");
    EXPECT_EQ(lines("E001", "0830"),
              (std::vector<std::string>{"510572 100 1750905 70036", "237010  1750905 70036"}));
    // Bernardo Ruiz's family fund on every salary item, his commissions with their rest days
    // (Ley 21 de 1982, art. 17) and not the non-salary excess.
    EXPECT_EQ(lines("E002", "0830"),
              (std::vector<std::string>{"510572 100 76190 3048", "520572 200 5047905 201916",
                                        "237010  5124095 204964"}));
    // The integral salary contributes on its 70 %, and alone to ICBF and SENA.
    EXPECT_EQ(lines("E004", "0830"),
              (std::vector<std::string>{"510572 100 17500000 700000", "237010  17500000 700000"}));
    EXPECT_EQ(lines("E004", "0831"),
              (std::vector<std::string>{"510575 100 17500000 525000", "237010  17500000 525000"}));
    EXPECT_EQ(lines("E004", "0832"),
              (std::vector<std::string>{"510578 100 17500000 350000", "237010  17500000 350000"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE CODIGO_PPR IN ('0831', '0832') AND "
                    "EMPLEADO <> 'E004'"),
              "0");
    // The provisions of the month are another posting: both stand.
    ASSERT_EQ(post("provisions").status, 0);
    EXPECT_EQ(posting("PRF"), "27 2813367 2813367");
}

// A row the database refuses undoes the run: the earlier posting stays whole, the failure is
// counted and the exit says so.
TEST_F(PostProvisionsOfTheMonth, ARefusedLineUndoesTheRunAndKeepsTheEarlierPosting) {
    ASSERT_EQ(post("provisions").status, 0);
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "fila rechazada", "NEW.EMPLEADO = 'E007'"));
    rt::process_connection().close();
    const Outcome o = post("provisions");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "Proceso deshecho")) << o.out;
    EXPECT_TRUE(has_post_provisions_test(o.out, "Líneas escritas: 0")) << o.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
}

// A provision code whose concept names a grouping in "Prv:Agrupa": the grouping's value of
// the accounting month is added to the base of each of its stored-rule lines.
TEST_F(PostProvisionsOfTheMonth, TheMonthsGroupingAddedToTheBaseOfEachRuleLine) {
    ASSERT_EQ(post("provisions").status, 0);
    const std::vector<std::string> plain = lines("E001", "0803");
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    ASSERT_TRUE(demo::put_concept_variable({"0803", "NO", "NO", "Prv:Agrupa", "PRES"}))
        << rt::driver_message();
    rt::process_connection().close();
    const Outcome o = post("provisions");
    ASSERT_EQ(o.status, 0) << o.out;
    // E001's grouping PRES of December is 2,000,002, at 4.17 % on the vacation provision.
    EXPECT_EQ(lines("E001", "0803"),
              (std::vector<std::string>{"510539 100 3750907 156413", "261015  3750907 156413"}));
}

// A run killed while it writes (held by the test inside E007's first line, after the
// earlier posting's deletion and the lines before his) leaves the earlier posting whole, and
// the next run replaces it.
TEST_F(PostProvisionsOfTheMonth, AKilledRunLeavesTheEarlierPostingWhole) {
    ASSERT_EQ(post("provisions").status, 0);
    const std::string lines_of = "SELECT CNSMCN FROM MCN WHERE COMPROBANTE = 'PRV' ORDER BY CNSMCN";
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    const std::string before = testkit::query_joined(lines_of, "{}", ";", c);
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::Hold hold(dir_.path(), "");
    ASSERT_TRUE(hold.in_writes(db_, "MCN", "INSERT", "NEW.EMPLEADO = 'E007'"));
    rt::process_connection().close();

    const std::string command = hold.env() + NOMINA_BIN + " --trace " + dir_.file("trace.txt") +
                                " --db " + testkit::shell_word(db_) +
                                " --user ana post provisions --ano-contable 2026 "
                                "--mes-contable 12 >" +
                                testkit::shell_word(dir_.file("killed.out")) + " 2>&1";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool held = hold.wait_held();
    int status = 0;
    const bool running = waitpid(child, &status, WNOHANG) == 0;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    hold.release();
    ASSERT_TRUE(held) << testkit::read_file(dir_.file("killed.out"));
    ASSERT_TRUE(running && WIFSIGNALED(status)) << "the run ended before it was killed";

    EXPECT_EQ(testkit::query_joined(lines_of, "{}", ";", c), before);
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::query(testkit::by_engine("DROP TRIGGER IF EXISTS after_mcn_insert",
                                      "DROP TRIGGER IF EXISTS after_mcn_insert ON MCN"));
    rt::process_connection().close();
    const Outcome again = post("provisions");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(
        has_post_provisions_test(again.out, "Líneas de la contabilización anterior borradas: 85"))
        << again.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
}

// With --interactive the window is driven: the month's periods registered and "&Generación"
// pressed; the earlier posting's question goes to the terminal, "n" keeps it, "a" replaces
// it. One period goes through "Registrar Nomina".
TEST_F(PostProvisionsOfTheMonth, TheWindowDrivenWithItsQuestionOnTheTerminal) {
    const std::string base = std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                             " --db " + testkit::shell_word(db_) +
                             " --interactive --user ana post provisions --ano-contable 2026 "
                             "--mes-contable 12";
    const Outcome first = testkit::run_command(base);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_post_provisions_test(first.out, "Líneas escritas: 85")) << first.out;
    EXPECT_FALSE(has_post_provisions_test(first.out, "Ventana sin respuesta")) << first.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
    const std::string before = value("SELECT MIN(CNSMCN) FROM MCN WHERE COMPROBANTE = 'PRV'");
    const Outcome no = testkit::run_command(base, "n\n");
    EXPECT_NE(no.status, 0) << no.out;
    EXPECT_TRUE(has_post_provisions_test(no.out, "Borra Contabilización - Continua?")) << no.out;
    EXPECT_TRUE(has_post_provisions_test(no.out, "La contabilización ya existe y no se borró"))
        << no.out;
    EXPECT_EQ(value("SELECT MIN(CNSMCN) FROM MCN WHERE COMPROBANTE = 'PRV'"), before);
    const Outcome yes = testkit::run_command(base, "a\n");
    EXPECT_EQ(yes.status, 0) << yes.out;
    EXPECT_TRUE(
        has_post_provisions_test(yes.out, "Líneas de la contabilización anterior borradas: 85"))
        << yes.out;
    EXPECT_EQ(posting("PRV"), "85 8113494 8113494");
    // The second fortnight alone, registered through "Registrar Nomina".
    ASSERT_EQ(nomina("--user ana rights --grant Tosk:FrmQCN").status, 0);
    const Outcome one = testkit::run_command(
        std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") + " --db " +
            testkit::shell_word(db_) +
            " --interactive --user ana post contributions --ano-contable 2026 --mes-contable 12 "
            "--ano 2026 --mes 12 --periodo 2",
        "a\n");
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_TRUE(
        has_post_provisions_test(one.out, "Periodo 01/01 de diciembre de 2026, 2.ª quincena"))
        << one.out;
    EXPECT_FALSE(
        has_post_provisions_test(one.out, "Periodo 01/01 de diciembre de 2026, 1.ª quincena:"))
        << one.out;
    EXPECT_FALSE(has_post_provisions_test(one.out, "Ventana sin respuesta")) << one.out;
    EXPECT_FALSE(has_post_provisions_test(one.out, "Acción no disponible")) << one.out;
    // Without the right to the period dialog no period is registered: the window closes
    // without a run, which the exit says.
    ASSERT_EQ(nomina("--user ana rights --revoke Tosk:FrmQCN").status, 0);
    const Outcome refused = testkit::run_command(
        std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") + " --db " +
        testkit::shell_word(db_) +
        " --interactive --user ana post contributions --ano-contable 2026 --mes-contable 12 "
        "--ano 2026 --mes 12 --periodo 2");
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_TRUE(has_post_provisions_test(refused.out, "la ventana se cerró sin generar"))
        << refused.out;
}

}  // namespace
