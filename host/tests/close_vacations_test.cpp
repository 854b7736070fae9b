// nomina close-vacations on the demo database, on the engine of the test database: the
// month without a grouping, a month whose payments close balances, bad input refused with
// nothing written, and a closing of the same month held elsewhere refused at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_close_vacations_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// Each test gets its own database, and the command under test runs through the nomina binary, so
// test and command share state only through that database. Work done here before a command must
// therefore be stored before the command starts.
class CloseVacations : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN,
                                          {"demo", "--user ana rights --grant Tosk:WicCierreECSE",
                                           "--user ana rights --grant Tosk:FrmQCN"},
                                          dir_.file("trace.txt"));
        // A failure here skips the test body, but TearDown still runs, with schema_ possibly still
        // empty.
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        // The empty check covers a setup that stopped early. The drop goes through the process
        // connection, so that connection is opened on the test database first and closed last, on
        // both paths.
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        // db_ is quoted as a single shell word, while args goes in as written so that it can carry
        // several options.
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome close(const std::string& extra = {}) {
        return nomina("--user ana close-vacations --ano-contable 2026 --mes-contable 12 " + extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // compile in a function that returns a string.
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    void run(const std::string& sql) {
        rt::Connection c;
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(sql, c);
    }
    // Two open balances of Ana (100, then 80) and a payment of 150 in the second fortnight.
    void balances_and_payment() {
        // This row ties concept 9901 to VACPAG but selects nothing by itself. The parameter
        // Tosk:AgrupacionECSE has to name VACPAG, which is why the same data can also serve the
        // test without a grouping.
        run("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('VACPAG', '9901')");
        for (const char* b : {"('E001', '2026', '11', '0510', '20261130', 100, '01', '01')",
                              "('E001', '2026', '12', '0510', '20261215', 80, '01', '01')"}) {
            run(std::string("INSERT INTO ECSE (EMPLEADO, ANO, MES, CONCEPTO, F_CONS, VLRAPRACT, "
                            "TIPO_NOM, CLASE_NOM) VALUES ") +
                b);
        }
        // 150 is more than either balance alone (100 and 80) but less than their sum of 180, so
        // applying it must touch both rows and leaves 30 open.
        run("INSERT INTO MLQ (EMPLEADO, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, CONCEPTO, VALOR) "
            "VALUES ('E001', '01', '01', '2026', '12', '2', '9901', 150)");
    }
    std::string paid() {
        // Joins the total paid and the number of rows paid in period 2, as in "150 2". The cast
        // keeps decimals out of the text compared. With no such row the SUM is NULL, and so is the
        // joined text, not "0 0".
        return value(
            "SELECT CAST(SUM(VLRPAGACU) AS INTEGER) || ' ' || COUNT(*) FROM ECSE WHERE "
            "PRD_PAG = '2'");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

// Without "Tosk:AgrupacionECSE" both fortnights are processed and nothing is read or
// written.
TEST_F(CloseVacations, WithoutAGroupingBothFortnightsAreProcessed) {
    balances_and_payment();
    const Outcome o = close();
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_close_vacations_test(
        o.out, "Periodo 01/01 de diciembre de 2026, 1.ª quincena: procesado"))
        << o.out;
    EXPECT_TRUE(has_close_vacations_test(
        o.out, "Periodo 01/01 de diciembre de 2026, 2.ª quincena: procesado"))
        << o.out;
    EXPECT_TRUE(has_close_vacations_test(o.out, "sin agrupación, nada que aplicar")) << o.out;
    // The balances and the payment do exist here, so a count of 0 comes from the missing grouping
    // and not from missing data.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ECSE WHERE VLRPAGACU <> 0"), "0");
}

TEST_F(CloseVacations, ThePaymentsOfTheGroupingCloseTheBalancesOnce) {
    balances_and_payment();
    // Must come before the closing; without it the run would take the path that has nothing to
    // apply.
    ASSERT_EQ(nomina("param Tosk:AgrupacionECSE --valor VACPAG").status, 0);
    const Outcome o = close();
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_close_vacations_test(
        o.out,
        "Periodo 01/01 de diciembre de 2026, 2.ª quincena: procesado; empleados 1, saldos 2"))
        << o.out;
    EXPECT_EQ(paid(), "150 2");
    // The one period again: already closed, nothing applied twice.
    const Outcome again =
        close("--tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 2");
    // Repeating a closed period is not an error: the status stays 0 and only the message tells the
    // difference.
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_close_vacations_test(
        again.out, "Periodo 01/01 de diciembre de 2026, 2.ª quincena: no procesado (ya cerrado"))
        << again.out;
    EXPECT_FALSE(has_close_vacations_test(again.out, "2026-12-1")) << again.out;
    EXPECT_EQ(paid(), "150 2");
}

TEST_F(CloseVacations, BadInputIsRefusedWithNothingWritten) {
    balances_and_payment();
    // With the grouping set, a December run let through by mistake would pay balances, and the
    // final count would show it.
    ASSERT_EQ(nomina("param Tosk:AgrupacionECSE --valor VACPAG").status, 0);
    // Each entry breaks one thing: a year outside the calendar, month 13, a two-digit year, a user
    // without the right, period 7. Entries 0 and 3 are used again by index below, so keep their
    // places.
    const std::vector<std::string> cases = {
        "--user ana close-vacations --ano-contable 2030 --mes-contable 12",
        "--user ana close-vacations --ano-contable 2026 --mes-contable 13",
        "--user ana close-vacations --ano-contable 26 --mes-contable 12",
        "--user eva close-vacations --ano-contable 2026 --mes-contable 12",
        "--user ana close-vacations --ano-contable 2026 --mes-contable 12 --tipo-nomina 01 "
        "--clase-nomina 01 --ano 2026 --mes 12 --periodo 7",
    };
    for (const std::string& c : cases) {
        const Outcome o = nomina(c);
        EXPECT_NE(o.status, 0) << c << "\n" << o.out;
        EXPECT_TRUE(has_close_vacations_test(o.out, "nomina: ")) << c << "\n" << o.out;
    }
    EXPECT_TRUE(
        has_close_vacations_test(nomina(cases[0]).out, "no está en el calendario contable"));
    EXPECT_TRUE(
        has_close_vacations_test(nomina(cases[3]).out, "no tiene derecho a Tosk:WicCierreECSE"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ECSE WHERE VLRPAGACU <> 0"), "0");
}

// A closing of the same month held by another process: refused at once, naming the holder;
// another month is another scope.
TEST_F(CloseVacations, AClosingOfTheSameMonthHeldElsewhereRefusesAtOnce) {
    balances_and_payment();
    ASSERT_EQ(nomina("param Tosk:AgrupacionECSE --valor VACPAG").status, 0);
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    // Declared after the connection it is taken on, so it is destroyed first if an assertion ends
    // the test early.
    data::RunLock other;
    // The unit must match the one the command asks for, here 2026, 12 and PRINCIPAL run together;
    // with another text the two closings would not collide.
    ASSERT_EQ(other.take_units(c, "Tosk:WicCierreECSE",
                               "Cierre de Consolidado Vacaciones PRINCIPAL 2026-12", "luis",
                               "SELECT 'ECSE202612PRINCIPAL' AS UNIDAD"),
              data::RunLock::Outcome::Taken)
        << other.why();
    const Outcome o = close();
    EXPECT_EQ(o.status, 4) << o.out;
    EXPECT_TRUE(has_close_vacations_test(o.out, "CIERRE NO REALIZADO")) << o.out;
    EXPECT_TRUE(has_close_vacations_test(o.out, "luis")) << o.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM ECSE WHERE VLRPAGACU <> 0"), "0");
    // Run while the December lock is still held, so its success shows that the lock covers one
    // month only.
    const Outcome november =
        nomina("--user ana close-vacations --ano-contable 2026 --mes-contable 11");
    EXPECT_EQ(november.status, 0) << november.out;
    other.release();
    // The same command now succeeds and pays the full 150, so neither the refused attempt nor
    // November's closing used up the payment.
    EXPECT_EQ(close().status, 0);
    EXPECT_EQ(paid(), "150 2");
}

}  // namespace
