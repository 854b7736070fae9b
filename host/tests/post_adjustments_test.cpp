// nomina post adjustments and nomina post reversal on the demo database, on the engine of
// the test database: the December adjustment in voucher AJU, Carla Pérez's posted basic
// salary reversed and spread over her template in voucher DIS, bad input refused before
// anything is written, and the locks that keep two runs apart.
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

// The match is an exact substring, so accents, punctuation and spacing in the expected text count.
bool has_post_adjustments_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// There is no trailing space, so an option appended to it has to bring its own, as " --json" does
// below.
constexpr const char* kAdjustments =
    "--user ana post adjustments --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
    "--periodo 1 --ano-contable 2026 --mes-contable 12";
// NOM is the voucher whose lines are reversed and DIS the one that receives the reversal and the
// distribution; NOM itself keeps its lines.
constexpr const char* kReversal =
    "--user ana post reversal --ano-contable 2026 --mes-contable 12 --comprobante NOM "
    "--comprobante-final DIS";

class PostAdjustments : public ::testing::Test {
  protected:
    // schema_ goes in empty, and TearDown later reads it to decide whether there is a schema to
    // drop. The three rights go to ana; eva gets none here, and the refusals in the bad input test
    // depend on that.
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN,
                                          {"demo", "--user ana rights --grant demla:WicContAJE",
                                           "--user ana rights --grant demla:WicContRev_Dis_MLQ",
                                           "--user ana rights --grant demla:WicContMLQ"},
                                          dir_.file("trace.txt"));
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    // Dropping the schema needs the process connection open on this test's database. With an empty
    // schema_ the condition stops before opening anything, and the close runs either way.
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // The command line passes through a shell, so the database name is quoted as one word, while
    // args is appended raw and splits at its spaces.
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    // The order matters: period 1 is calculated and closed before period 2 is calculated, and the
    // posting comes last, over both. That posting writes the NOM lines the reversal reads. The
    // function returns void because ASSERT_EQ requires it.
    void payroll() {
        ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
        ASSERT_EQ(nomina("close-payroll --ano 2026 --mes 12 --periodo 1").status, 0);
        ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 2").status, 0);
        ASSERT_EQ(nomina("--user ana post --ano-contable 2026 --mes-contable 12").status, 0);
    }
    // Each call opens its own connection, so it reads what the finished commands left in the
    // database. The check is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    std::string joined(const std::string& sql, const char* format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, format, "\n", c);
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(PostAdjustments, TheDemosAdjustmentAndCarlaPerezsReversal) {
    const Outcome a = nomina(kAdjustments);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_TRUE(
        has_post_adjustments_test(a.out,
                                  "Ajustes AJTE0101: OK Procesado, líneas anteriores borradas 0, "
                                  "líneas escritas 2"))
        << a.out;
    EXPECT_TRUE(has_post_adjustments_test(
        a.out, "Comprobante AJU: débitos $ 10.000, créditos $ 10.000, cuadrado"))
        << a.out;
    // CR sorts before DB. The credit line has an empty CCOSTO, hence its two spaces in a row, and
    // the cast keeps decimals out of the compared text.
    EXPECT_EQ(joined("SELECT COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER), CCOSTO, IDTERCERO, NIT, "
                     "DOCTO_REF, TIPO_PPR FROM MCN WHERE COMPROBANTE = 'AJU' ORDER BY TIPO",
                     "{} {} {} {} {} {} {} {}"),
              "250505 CR 10000  E009 1010000009 AJTE0101 A\n"
              "520545 DB 10000 200 E009 1010000009 AJTE0101 A");
    // A second run replaces the first: it deletes the 2 lines and writes 2 again, so the count
    // stays at 2 instead of growing to 4.
    const Outcome again = nomina(kAdjustments + std::string(" --json"));
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_adjustments_test(again.out, "\"borradas\": 2")) << again.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'AJU'"), "2");

    // The adjustments above ran without a posted payroll; the reversal below needs one.
    payroll();
    // Run 0 finds nothing to delete. Run 1 deletes, for each fortnight, the 2 reversal and 4
    // distribution lines of run 0, which gives the 6.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome r = nomina(kReversal);
        ASSERT_EQ(r.status, 0) << r.out;
        for (const char* period :
             {"diciembre de 2026, 1.ª quincena", "diciembre de 2026, 2.ª quincena"}) {
            EXPECT_TRUE(has_post_adjustments_test(
                r.out, std::string(period) +
                           ": OK Procesado, líneas anteriores "
                           "borradas " +
                           (run == 0 ? "0" : "6") +
                           ", líneas de reversión 2, líneas de distribución 4"))
                << r.out;
        }
        // The period 1 lines checked below add up to this: debits 6,000,000 + 4,200,000 +
        // 1,800,000 and the same in credits.
        EXPECT_TRUE(has_post_adjustments_test(
            r.out, "  Comprobante DIS: débitos $ 12.000.000, créditos $ 12.000.000, cuadrado"))
            << r.out;
    }
    // The reversal swaps the sides of the posted salary at rate 0. The distribution then posts it
    // again by the template's rates: 70 % of 6,000,000 is 4,200,000 for cost centre 100, and 30 %
    // is 1,800,000 for 200. The 250505 credits are split by the same rates but carry no cost
    // centre. Descending DOCUMENTO puts Rev_ ahead of Dis_.
    EXPECT_EQ(joined("SELECT DOCUMENTO, COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER), CCOSTO, "
                     "CAST(TASA AS INTEGER), EMPLEADO FROM MCN WHERE COMPROBANTE = 'DIS' AND "
                     "PERIODO_N = '1' ORDER BY DOCUMENTO DESC, COD_CONTABLE, TIPO, CCOSTO",
                     "{} {} {} {} {} {} {}"),
              "Rev_0101 250505 DB 6000000  0 E003\n"
              "Rev_0101 510506 CR 6000000 100 0 E003\n"
              "Dis_0101 250505 CR 4200000  70 E003\n"
              "Dis_0101 250505 CR 1800000  30 E003\n"
              "Dis_0101 510506 DB 4200000 100 70 E003\n"
              "Dis_0101 510506 DB 1800000 200 30 E003");
    // Two fortnights of 6 lines each, still 12 after two runs.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'DIS'"), "12");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT DOCTO_REF) FROM MCN WHERE COMPROBANTE = 'DIS'"), "1");
    // The payroll posting's own lines are untouched.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'NOM'"), "416");
}

// No payroll is posted here, so MCN starts empty and a single count at the end covers all the
// cases.
TEST_F(PostAdjustments, BadInputIsRefusedWithNothingWritten) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const std::string a = "--user ana post adjustments --tipo-nomina 01 --clase-nomina 01 ";
    const std::string r = "--user ana post reversal --ano-contable 2026 --mes-contable 12 ";
    // Status 2 goes with bad arguments and 1 with a missing right. The trailing space in "necesita
    // --comprobante " keeps that text from matching a message about --comprobante-final.
    const Case cases[] = {
        {a + "--ano 2026 --mes 12 --periodo 7 --ano-contable 2026 --mes-contable 12", 2,
         "no está en el calendario de nómina"},
        {a + "--ano 2026 --mes 12 --periodo 1 --ano-contable 2031 --mes-contable 12", 2,
         "el periodo contable 2031/12 no está en el calendario contable"},
        {a + "--ano 2026 --mes 12 --periodo 1 --ano-contable 2026 --mes-contable 13", 2,
         "--mes-contable"},
        {a + "--ano 2026 --mes 12 --periodo 1 --ano-contable 2026 --mes-contable 12 --normal", 2,
         "CntNormal:AJE"},
        {"--user eva post adjustments --ano 2026 --mes 12 --periodo 1 --ano-contable 2026 "
         "--mes-contable 12",
         1, "no tiene derecho a demla:WicContAJE (rol contabilidad)"},
        {r + "--comprobante NOM", 2, "necesita --comprobante-final"},
        {r + "--comprobante NOM --comprobante-final XX", 2, "el comprobante XX no existe"},
        {r + "--comprobante-final DIS", 2, "necesita --comprobante "},
        {"--user ana post reversal --ano-contable 2031 --mes-contable 12 --comprobante NOM "
         "--comprobante-final DIS",
         2, "el periodo contable 2031/12 no está en el calendario contable"},
        {"--user eva post reversal --ano-contable 2026 --mes-contable 12 --comprobante NOM "
         "--comprobante-final DIS",
         1, "no tiene derecho a demla:WicContRev_Dis_MLQ (rol contabilidad)"},
    };
    for (const Case& c : cases) {
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_post_adjustments_test(o.out, c.says)) << c.args << "\n" << o.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
}

// The reversal reads the payroll posting's lines: a posting of the month keeps it out, and it
// keeps a posting out; two reversals of the month never run at once.
TEST_F(PostAdjustments, TheLocksKeepTheReversalApartFromThePostingAndFromItself) {
    payroll();
    const struct {
        const char* process;
        const char* words;
    } holders[] = {{"demla:WicContMLQ", "la contabilización de la nómina"},
                   {"demla:WicContRev_Dis_MLQ", "la reversión y distribución de la nómina"}};
    // held is declared after c, so it is destroyed first at the end of each pass. The second
    // holder and the runs after the loop count on the lock being gone by then.
    for (const auto& [holder, words] : holders) {
        SCOPED_TRACE(holder);
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock held;
        // Both holders take the same scope text, for unit PRINCIPAL and month 2026-12, under
        // different process names. Either one must therefore stop both commands below, which makes
        // four refusals.
        ASSERT_EQ(held.take_units(c, holder, "Contabilización PRINCIPAL 2026-12", "ana",
                                  "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << held.why();
        for (const std::string& args :
             {std::string(kReversal),
              std::string("--user ana post --ano-contable 2026 --mes-contable 12")}) {
            const Outcome o = nomina(args);
            EXPECT_EQ(o.status, 4) << args << "\n" << o.out;
            EXPECT_TRUE(has_post_adjustments_test(
                o.out, std::string("la contabilización de la nómina de diciembre de 2026, la tiene "
                                   "ana en ") +
                           words + " desde las "))
                << o.out;
        }
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'DIS'"), "0");

    // Two reversals started together: one waits out the other or is refused; one set.
    std::vector<Outcome> outcomes(2);
    // The vector already has its two elements and each thread writes its own, so no mutex is
    // needed; the joins come before any read.
    std::thread first([&] { outcomes[0] = nomina(kReversal); });
    std::thread second([&] { outcomes[1] = nomina(kReversal); });
    first.join();
    second.join();
    int done = 0;
    for (const Outcome& o : outcomes) {
        // Timing decides whether the runs overlap, so both statuses are accepted, but at least one
        // run has to finish.
        EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
        if (o.status == 0) ++done;
        if (o.status == 4) {
            EXPECT_TRUE(has_post_adjustments_test(o.out, "; espere a que termine")) << o.out;
        }
    }
    EXPECT_GE(done, 1);
    // If both runs complete, the later one replaces the earlier one's lines, so the total is 12
    // and not 24.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'DIS'"), "12");

    // Two adjustment postings of one period: never both at once, one set.
    std::thread third([&] { outcomes[0] = nomina(kAdjustments); });
    std::thread fourth([&] { outcomes[1] = nomina(kAdjustments); });
    third.join();
    fourth.join();
    for (const Outcome& o : outcomes) EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
    // Nothing wrote AJU earlier in this test, so finding 2 lines also proves that at least one of
    // the two runs got through.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'AJU'"), "2");
}

}  // namespace
