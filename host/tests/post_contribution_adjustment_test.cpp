// nomina post contribution-adjustment on the demo company's December, on the engine of the
// test database: no employee entered and left, so nothing is deleted or written; bad input
// refused; a run of the month's contributions held elsewhere refuses it; and an employee with
// an entry and a retirement gets his provision line replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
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

bool has_post_contribution_adjustment_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PostContributionAdjustment : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "--user ana rights --grant Demla:PrvCCO_SM",
             "--user ana rights --grant Tosk:AjusPrvCCO", "payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2",
             "--user ana post contributions --ano-contable 2026 --mes-contable 12"},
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
    Outcome adjust(const std::string& extra = {}, const std::string& user = "ana") {
        return nomina("--user " + user +
                      " post contribution-adjustment --ano-contable 2026 --mes-contable 12 " +
                      extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    void exec(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(sql, c);
    }
    // Lines, debits and credits of the contributions' voucher of 2026/12.
    std::string posting() {
        return value(
            "SELECT COUNT(*) || ' ' || CAST(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 END) AS "
            "INTEGER) || ' ' || CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE 0 END) AS INTEGER) "
            "FROM MCN WHERE ANO = '2026' AND MES = '12' AND COMPROBANTE = 'PRF'");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

// December has no employee who entered and left: the parameters load and the run ends with
// its trace line, nothing deleted or written; the contributions stay as they were.
TEST_F(PostContributionAdjustment, TheDemosDecemberFindsNoDoubleLine) {
    const std::string before = posting();
    const Outcome o = adjust();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "0830 0831 0832")) << o.out;
    // What was done, not the trace line as a reason (that stays in the trace file).
    EXPECT_TRUE(has_post_contribution_adjustment_test(
        o.out,
        "Ningún empleado ingresó y se retiró en el mes: no hay aportes de doble línea que "
        "ajustar"))
        << o.out;
    EXPECT_FALSE(has_post_contribution_adjustment_test(o.out, "Empleados no Cargados")) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "Líneas borradas: 0")) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "Líneas escritas: 0")) << o.out;
    EXPECT_EQ(posting(), before);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJUDOBLEL'"), "0");
}

// A check that ends the run says why in the office's words, once; its trace line stays in the
// trace file.
TEST_F(PostContributionAdjustment, ACheckThatEndsTheRunIsSaidInWordsItsTraceLineInTheFile) {
    const std::string before = posting();
    exec("UPDATE PPR SET AGRUPA_SU = 'NADA' WHERE TIPO = 'P'");
    const Outcome o = adjust();
    const std::string reason =
        "Las agrupaciones de conceptos de la base de los aportes parafiscales no tienen "
        "conceptos: revise esas agrupaciones\n";
    const auto at = o.out.find(reason);
    EXPECT_NE(at, std::string::npos) << o.out;
    EXPECT_EQ(o.out.find(reason, at + 1), std::string::npos) << o.out;
    EXPECT_FALSE(has_post_contribution_adjustment_test(o.out, "Traza")) << o.out;
    EXPECT_FALSE(has_post_contribution_adjustment_test(o.out, "Demla:PrvCCO")) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(
        testkit::read_file(dir_.file("trace.txt")),
        "Para el Proceso Demla:PrvCCO - revise agrupaciones Atención"));
    EXPECT_EQ(posting(), before);
}

TEST_F(PostContributionAdjustment, BadInputIsRefusedWithNothingWritten) {
    const std::string before = posting();
    const std::vector<std::string> cases = {
        "--user ana post contribution-adjustment --ano-contable 2031 --mes-contable 12",
        "--user ana post contribution-adjustment --ano-contable 2026 --mes-contable 13",
        "--user ana post contribution-adjustment --ano-contable 2026 --mes-contable 12 --tipo X",
        "--user eva post contribution-adjustment --ano-contable 2026 --mes-contable 12",
    };
    for (const std::string& c : cases) {
        const Outcome o = nomina(c);
        EXPECT_NE(o.status, 0) << c << "\n" << o.out;
        EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "nomina: ")) << c << "\n" << o.out;
        EXPECT_EQ(posting(), before) << c;
    }
}

// The month's contributions held by another run (a posting or another adjustment): refused
// at once, naming the holder; the provisions of the month are another scope.
TEST_F(PostContributionAdjustment, ARunOfTheMonthsContributionsHeldElsewhereRefusesIt) {
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock other;
        ASSERT_EQ(other.take_units(c, "Demla:PrvCCO_SM",
                                   "Contabilización de Parafiscales PRINCIPAL 2026-12", "luis",
                                   "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        const Outcome o = adjust();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, ", la tiene luis en ")) << o.out;
        const Outcome posting_too =
            nomina("--user ana post contributions --ano-contable 2026 --mes-contable 12");
        EXPECT_EQ(posting_too.status, 4) << posting_too.out;
        EXPECT_EQ(adjust("--tipo V").status, 0);
    }
    EXPECT_EQ(adjust().status, 0);
}

// Two processes at once: while the month's contributions posting holds the month (held by
// the test right after it took its lock, until the adjustment has been seen), an adjustment
// of the same month is refused at once naming the posting as the holder; the posting then
// completes.
TEST_F(PostContributionAdjustment, BesideARunningContributionsPostingItIsRefused) {
    const std::string before = posting();
    testkit::Hold hold(dir_.path(), "BLOQUEO Demla:PrvCCO_SM");
    Outcome first;
    std::thread posting_run([&] {
        first =
            testkit::run_command(hold.env() + NOMINA_BIN + " --trace " + dir_.file("posting.txt") +
                                 " --db " + testkit::shell_word(db_) +
                                 " --user ana post contributions --ano-contable 2026 "
                                 "--mes-contable 12");
    });
    const bool held = hold.wait_held();
    const Outcome second = held ? adjust() : Outcome{};
    hold.release();
    posting_run.join();
    ASSERT_TRUE(held) << first.out;
    EXPECT_EQ(second.status, 4) << second.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(
        second.out, " en la contabilización de provisiones desde las "))
        << second.out;
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(posting(), before);
}

// Bernardo Ruiz (E002) entered and left in December: his line of the return and his
// novelties make two pieces, and his compensation fund's provision line of the month is
// replaced by the recomputed total; a second run replaces the first's lines.
TEST_F(PostContributionAdjustment, AnEmployeeWithAnEntryAndARetirementIsReplaced) {
    exec(
        "INSERT INTO PPR (TIPO, CODIGO, DESCRIPCION, AGRUPA_SU, CUENTA, CTA_CRZ, TIPO_TR, "
        "COMPROBANTE, TIPO_CCF, CDG_CCF) VALUES ('P', '0840', 'Caja tramos', 'IBCP', '510572', "
        "'237010', 'D', 'PRF', 3, 'CF24')");
    exec(
        "INSERT INTO MCN (ANO, MES, EMPLEADO, O_COMPRA, DOCTO_REF, TIPO_PPR, CODIGO_PPR, "
        "COMPROBANTE, COD_CONTABLE, TIPO, VALOR) VALUES ('2026', '12', 'E002', 'PRF', 'P0840', "
        "'P', '0840', 'PRF', '510572', 'DB', 40000)");
    exec(
        "INSERT INTO MUA (EMPLEADO, ING, RET, TIPO_REG, PER_APO, COD_CCF, DIAS_ARP, IBC_CCF, "
        "PORC_CCF, PORC_SENA, PORC_ICBF, APOR_CCF) VALUES ('E002', 'X', 'X', '02', '202612', "
        "'CF24', 22, 2469134, 0.04, 0.02, 0.03, 98900)");
    for (const char* n : {"('RET', '20261210', 10)", "('ING', '20261211', 12)"})
        exec(std::string("INSERT INTO NVS (ANO, MES, SERVICIO, DOCTO_IDENT, EMPLEADO, "
                         "COD_NOVEDAD, F_INI, DIAS) VALUES ('2026', '12', 'SA', '1010000002', "
                         "'E002', ") +
             std::string(n).substr(1, std::string(n).size() - 1));
    const Outcome o = adjust();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "Empleados trabajados (1): E002"))
        << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "Líneas borradas: 1")) << o.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(o.out, "Líneas escritas: 2")) << o.out;
    const std::string lines =
        "SELECT COD_CONTABLE || ' ' || TIPO || ' ' || CAST(VALOR AS INTEGER) || ' ' || CAST(BASE "
        "AS INTEGER) FROM MCN WHERE EMPLEADO = 'E002' AND CODIGO_PPR = '0840' ORDER BY TIPO DESC";
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    const std::string written = testkit::query_joined(lines, "{}", "; ", c);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJUDOBLEL'"), "2");
    const Outcome again = adjust();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_contribution_adjustment_test(again.out, "Líneas borradas: 2"))
        << again.out;
    EXPECT_EQ(testkit::query_joined(lines, "{}", "; ", c), written);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJUDOBLEL'"), "2");
    // Pieces of 1,122,000 and 1,347,000 at 4 %: 44,900 and 53,900.
    EXPECT_EQ(written, "510572 DB 98800 2469000; 237010 CR 98800 2469000");
}

}  // namespace
