// nomina post settlements on the demo database, on the engine of the test database: Hugo
// Mejía's approved settlement posted in voucher LIQ and balanced, a second posting
// replacing the first, a settlement not yet approved left out, bad requests refused before
// anything is written, and postings at once keeping to their own lines.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_post_settlements_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PostSettlements : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17",
             "--user ana rights --grant demla:WicContLQE",
             "--user ana rights --grant demla:WicContMLQ"},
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
    // The office approves the settlement (the user running the tests made the demo and holds
    // the administrator's role).
    void approve() {
        const Outcome o = nomina("settlement --aprobar --empleado E008");
        ASSERT_EQ(o.status, 0) << o.out;
    }
    Outcome post(const std::string& extra = {}) {
        return nomina("--user ana post settlements --ano-contable 2026 --mes-contable 12 " + extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // A statement on the test's database, whichever its engine.
    bool exec(const std::string& sql) {
        rt::Connection c;
        return c.open(db_) && c.exec(sql);
    }
    // Lines, debits and credits of the settlement posting of 2026/12.
    std::string posting() {
        return value(
            "SELECT COUNT(*) || ' ' || CAST(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 END) AS "
            "INTEGER) || ' ' || CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE 0 END) AS INTEGER) "
            "FROM MCN WHERE ANO = '2026' AND MES = '12' AND COMPROBANTE = 'LIQ' AND DOCTO_REF = "
            "'Definitv'");
    }
    std::string payroll_posting() {
        return value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'NOM' AND DOCTO_REF = '0101'");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(PostSettlements, HugoMejiasSettlementIsPostedBalancedOnceApproved) {
    // Not approved yet: nothing to do, which the run says and is no failure.
    const Outcome before = post();
    EXPECT_EQ(before.status, 0) << before.out;
    EXPECT_TRUE(has_post_settlements_test(before.out, "Nada que hacer: ")) << before.out;
    EXPECT_TRUE(has_post_settlements_test(before.out, "Fallas contadas en la contabilización: 0"))
        << before.out;
    EXPECT_TRUE(has_post_settlements_test(
        before.out, "ninguna liquidación aprobada en 2026/12 (del 2026-12-01 al 2026-12-31)"))
        << before.out;
    EXPECT_FALSE(has_post_settlements_test(before.out, "generda")) << before.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");

    approve();
    const Outcome first = post("--json");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_post_settlements_test(first.out, "Liquidación 1 del empleado E008: 24 líneas"))
        << first.out;
    EXPECT_TRUE(
        has_post_settlements_test(first.out,
                                  "Comprobante LIQ: débitos $ 20.610.056, créditos $ 20.610.056, "
                                  "cuadrado"))
        << first.out;
    EXPECT_TRUE(has_post_settlements_test(first.out, "\"escritas\": 24")) << first.out;
    EXPECT_EQ(posting(), "24 20610056 20610056");
    EXPECT_EQ(value("SELECT DISTINCT DIA || ' ' || PERIODO_N || ' ' || TIPO_PPR FROM MCN"),
              "01 01 D");
    EXPECT_EQ(value("SELECT CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) AS "
                    "INTEGER) FROM MCN WHERE COD_CONTABLE = '250505'"),
              "19612056");
    EXPECT_EQ(value("SELECT COD_CONTABLE || ' ' || CCOSTO || ' ' || NIT FROM MCN WHERE CONCEPTO = "
                    "'0420' AND TIPO = 'DB'"),
              "520560 200 1010000008");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE NIT <> '1010000008'"), "3");

    const Outcome again = post();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(
        has_post_settlements_test(again.out, "Líneas anteriores borradas 24, líneas escritas 24"))
        << again.out;
    EXPECT_EQ(posting(), "24 20610056 20610056");

    // nomina post: the payroll, then the month's approved settlements.
    const Outcome month = nomina("--user ana post --ano-contable 2026 --mes-contable 12");
    ASSERT_EQ(month.status, 0) << month.out;
    EXPECT_TRUE(
        has_post_settlements_test(month.out, "diciembre de 2026, 1.ª quincena: OK Procesado"))
        << month.out;
    EXPECT_TRUE(has_post_settlements_test(month.out, "Liquidación 1 del empleado E008: 24 líneas"))
        << month.out;
    EXPECT_EQ(posting(), "24 20610056 20610056");
    EXPECT_EQ(payroll_posting(), "416");
}

// The office approves a computed settlement by command, and takes the approval back while it
// is not posted; what cannot be approved is refused with its reason and changes nothing.
TEST_F(PostSettlements, ASettlementIsApprovedAndDisapprovedByCommand) {
    auto state = [this] { return value("SELECT ESTADO FROM LQE WHERE EMPLEADO = 'E008'"); };
    const std::string computed = state();
    ASSERT_NE(computed, "2");
    // A header with no lines (not computed) of another employee.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(
            "INSERT INTO LQE (CNS, EMPLEADO, ESTADO, F_RETIRO) VALUES (90, 'E002', "
            "'1', '20261215')",
            c);
    }
    struct Case {
        const char* args;
        int status;
        const char* says;
    } refusals[] = {
        {"--user ana settlement --aprobar --empleado E008", 1,
         "no tiene derecho a Nomina:AprobarLiquidacion (rol nomina)"},
        {"settlement --desaprobar --empleado E008", 1, "no tiene una liquidación aprobada"},
        {"settlement --aprobar --empleado E001", 1, "no tiene una liquidación pendiente"},
        {"settlement --aprobar --empleado E002", 1, "no está calculada (no tiene líneas)"},
        {"settlement --aprobar", 2, "--aprobar necesita --empleado"},
        {"settlement --aprobar --desaprobar --empleado E008", 2, "--aprobar o --desaprobar"},
    };
    for (const Case& k : refusals) {
        const Outcome o = nomina(k.args);
        EXPECT_EQ(o.status, k.status) << k.args << "\n" << o.out;
        EXPECT_TRUE(has_post_settlements_test(o.out, k.says)) << k.args << "\n" << o.out;
        EXPECT_EQ(state(), computed) << k.args;
    }
    // Held by a settlement run: refused at once, as a lock.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock run;
        ASSERT_EQ(
            run.take_units(c, "Ldfnw", "Liquidación definitiva", "luis", "SELECT 'E008' AS UNIDAD"),
            data::RunLock::Outcome::Taken)
            << run.why();
        const Outcome held = nomina("settlement --aprobar --empleado E008");
        EXPECT_EQ(held.status, 4) << held.out;
        EXPECT_TRUE(has_post_settlements_test(held.out, "usuario luis")) << held.out;
        EXPECT_EQ(state(), computed);
    }
    const Outcome approved = nomina("settlement --aprobar --empleado E008");
    ASSERT_EQ(approved.status, 0) << approved.out;
    EXPECT_TRUE(
        has_post_settlements_test(approved.out, "Liquidación aprobada: la liquidación 1 de E008"))
        << approved.out;
    EXPECT_EQ(state(), "2");
    EXPECT_TRUE(has_post_settlements_test(nomina("settlement --aprobar --empleado E008").out,
                                          "ya estaba aprobada"));
    // The older spelling of the option still works.
    const Outcome back = nomina("settlement --desaprobar --employee E008");
    ASSERT_EQ(back.status, 0) << back.out;
    EXPECT_EQ(state(), "1");
    approve();
    ASSERT_EQ(post().status, 0);
    // Posted, its approval stays.
    const Outcome late = nomina("settlement --desaprobar --empleado E008");
    EXPECT_EQ(late.status, 1) << late.out;
    EXPECT_TRUE(has_post_settlements_test(late.out, "ya está contabilizada")) << late.out;
    EXPECT_EQ(state(), "2");
}

TEST_F(PostSettlements, AMonthWithoutApprovedSettlementsPostsOnlyThePayroll) {
    const Outcome o = nomina("--user ana post --ano-contable 2026 --mes-contable 12");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(
        has_post_settlements_test(o.out, "ninguna aprobada en 2026/12; no se contabiliza ninguna"))
        << o.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv'"), "0");
}

TEST_F(PostSettlements, BadRequestsAreRefusedAndWriteNothing) {
    approve();
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--desde 2026-12-20 --hasta 2026-12-01", 2, "es posterior a --hasta"},
        {"--desde 2026-12-32", 2, "--desde debe ser una fecha AAAA-MM-DD"},
        {"--hasta 17/12/2026", 2, "--hasta debe ser una fecha AAAA-MM-DD"},
        {"--fecha otra", 2, "--fecha debe ser liquidacion, retiro o contable"},
        {"--comprobante XX", 2, "el comprobante XX no existe"},
        {"--clasificacion Color --from 1 --to 2", 2, "--clasificacion Color no es una"},
        {"--from 1 --to 2", 2, "necesitan --clasificacion"},
        {"--mes-contable 13", 2, "--mes-contable"},
    };
    for (const Case& c : cases) {
        const Outcome o = post(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_post_settlements_test(o.out, c.says)) << c.args << "\n" << o.out;
    }
    const Outcome eva = nomina("--user eva post settlements --ano-contable 2026 --mes-contable 12");
    EXPECT_NE(eva.status, 0) << eva.out;
    EXPECT_TRUE(has_post_settlements_test(eva.out, "rights --rol contabilidad")) << eva.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");

    // A classification and a date mode of their own: one that takes no settlement finds
    // nothing to post, which is said and is no failure.
    const Outcome other = post("--clasificacion Ccosto --from 100 --to 100");
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_TRUE(has_post_settlements_test(
        other.out, "Nada que hacer: las liquidaciones aprobadas no tienen líneas que contabilizar"))
        << other.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
    const Outcome sales = post(
        "--clasificacion Ccosto --from 200 --to 200 --fecha retiro "
        "--desde 2026-12-11 --hasta 2026-12-11");
    EXPECT_EQ(sales.status, 0) << sales.out;
    EXPECT_EQ(posting(), "24 20610056 20610056");
    EXPECT_EQ(value("SELECT DISTINCT DIA FROM MCN"), "11");
    // Posted again under the same classification it replaces the whole earlier posting, its
    // credit lines without a cost centre too: the books stay balanced, nothing twice.
    const Outcome again = post(
        "--clasificacion Ccosto --from 200 --to 200 --fecha retiro "
        "--desde 2026-12-11 --hasta 2026-12-11");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_settlements_test(again.out, "Líneas anteriores borradas 24")) << again.out;
    EXPECT_EQ(posting(), "24 20610056 20610056");
}

// A classification is taken as the office writes it (its accents, "Centro de costo" for the
// cost centre, any case) and as the command line always took it: each spelling of the cost
// centre posts the same lines; the other classifications are known under either spelling.
TEST_F(PostSettlements, AClassificationIsTakenAsTheOfficeWritesItAndAsItWasKept) {
    approve();
    for (const char* given : {"Ccosto", "\"Centro de costo\"", "\"CENTRO DE COSTO\"", "ccosto"}) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(exec("DELETE FROM MCN")) << rt::driver_message();
        const Outcome o = post(std::string("--clasificacion ") + given +
                               " --from 200 --to 200 --fecha retiro --desde 2026-12-11 "
                               "--hasta 2026-12-11");
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_EQ(posting(), "24 20610056 20610056");
    }
    for (const char* given : {"Área", "Area", "AREA", "Ubicación", "Ubicacion",
                              "\"Relación Laboral\"", "\"Relacion Laboral\""}) {
        const Outcome o = post(std::string("--clasificacion ") + given + " --from 1 --to 1");
        EXPECT_FALSE(has_post_settlements_test(o.out, "no es una clasificación")) << given << "\n"
                                                                                  << o.out;
        EXPECT_NE(o.status, 2) << given << "\n" << o.out;
    }
    // A word neither spelling knows is refused, naming the office's words.
    const Outcome zone = post("--clasificacion Zona --from 1 --to 1");
    EXPECT_EQ(zone.status, 2) << zone.out;
    EXPECT_TRUE(has_post_settlements_test(zone.out, "Área, Dpto, Oficio, \"Centro de costo\""))
        << zone.out;
}

TEST_F(PostSettlements, APostingOfTheSameDayAndVoucherHeldElsewhereRefusesAtOnce) {
    approve();
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock other;
        ASSERT_EQ(other.take_units(c, "demla:WicContLQE",
                                   "Contabilización de liquidaciones PRINCIPAL 2026-12-01 LIQ",
                                   "luis", "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        const Outcome o = post();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_post_settlements_test(
            o.out, " en la contabilización de liquidaciones definitivas desde las "))
            << o.out;
        EXPECT_TRUE(has_post_settlements_test(o.out, ", la tiene luis en ")) << o.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
        // Another day is another scope.
        EXPECT_EQ(post("--desde 2026-12-02 --hasta 2026-12-31").status, 0);
    }
    EXPECT_EQ(post().status, 0);
}

TEST_F(PostSettlements, PostingsAtOnceNeverDoubleOrLoseALine) {
    approve();
    // Two postings of the same day and voucher: one waits out the other or is refused.
    {
        std::vector<Outcome> outcomes(2);
        std::thread a([&] { outcomes[0] = post(); });
        std::thread b([&] { outcomes[1] = post(); });
        a.join();
        b.join();
        int done = 0;
        for (const Outcome& o : outcomes) {
            EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
            if (o.status == 0) ++done;
            if (o.status == 4) {
                EXPECT_TRUE(has_post_settlements_test(o.out, "; espere a que termine")) << o.out;
            }
        }
        EXPECT_GE(done, 1);
        EXPECT_EQ(posting(), "24 20610056 20610056");
    }
    // The settlements beside the payroll of the same month: both whole, side by side.
    {
        Outcome payroll, settlements;
        std::thread a([&] {
            payroll = nomina(
                "--user ana post --ano-contable 2026 --mes-contable 12 --ano 2026 "
                "--mes 12 --periodo 2");
        });
        std::thread b([&] { settlements = post(); });
        a.join();
        b.join();
        EXPECT_EQ(payroll.status, 0) << payroll.out;
        EXPECT_EQ(settlements.status, 0) << settlements.out;
        EXPECT_EQ(posting(), "24 20610056 20610056");
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = '0101' AND PERIODO_N = '2'"),
                  "234");
    }
}

// One employee's settlement without a date is computed on his retirement (Friday 11
// December), never on the machine's day: the same lines as with that date given.
TEST_F(PostSettlements, OneSettlementWithoutADateIsComputedOnItsRetirement) {
    const auto lines = [this] {
        return value(
            "SELECT COUNT(*) || ' ' || CAST(SUM(LQD.VALOR) AS INTEGER) FROM LQD INNER JOIN LQE ON "
            "LQE.CNS = LQD.CNS_LQE WHERE LQE.EMPLEADO = 'E008'");
    };
    const Outcome by_default = nomina("settlement --empleado E008");
    ASSERT_EQ(by_default.status, 0) << by_default.out;
    EXPECT_TRUE(has_post_settlements_test(by_default.out,
                                          "Liquidación definitiva de una liquidación, fecha "
                                          "11/12/2026,"))
        << by_default.out;
    const std::string on_default = lines();
    const Outcome dated = nomina("settlement --empleado E008 --fecha 2026-12-11");
    ASSERT_EQ(dated.status, 0) << dated.out;
    EXPECT_EQ(lines(), on_default);
}

}  // namespace
