// nomina close-payroll on the demo database, on the engine of the test database (SQLite, or
// the server NOMINA_TEST_PG names): closing a fortnight accumulates its movement and marks
// its calendar row closed, a closed period is not computed again until it is reopened, and
// the closing and a run of the period keep each other out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_close_payroll_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

const char* const kFirst =
    "TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' AND PERIODO = '1'";

class ClosePayroll : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, {"demo"},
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
    Outcome payroll(const char* period) {
        return nomina(std::string("payroll --ano 2026 --mes 12 --periodo ") + period);
    }
    Outcome close(const std::string& extra = {}) {
        return nomina(
            "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
            "--periodo 1 " +
            extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    std::string rows(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, "{}|{}|{}|{}|{}", "\n", c);
    }
    std::string state() { return value(std::string("SELECT ESTADO FROM CPR WHERE ") + kFirst); }
    long accumulations() {
        return std::stol(value(std::string("SELECT COUNT(*) FROM ACU WHERE ") + kFirst));
    }
    // The period's movement that counts, or its accumulations, summed per employee and
    // concept: value, hours and quantity to the cent, in one form.
    std::string sums(const char* table, const char* counted) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        std::string out;
        for (const testkit::Row& r :
             testkit::query(std::string("SELECT EMPLEADO, CONCEPTO, SUM(VALOR), SUM(HORAS), "
                                        "SUM(CANTIDAD) FROM ") +
                                table + " WHERE " + kFirst + counted +
                                " GROUP BY EMPLEADO, CONCEPTO ORDER BY EMPLEADO, CONCEPTO",
                            c)) {
            out += r[0].str() + "|" + r[1].str();
            for (std::size_t i = 2; i < 5; ++i) {
                const double v =
                    r[i].type == rt::kCellInteger ? static_cast<double>(r[i].integer) : r[i].real;
                out += "|" + std::to_string(std::llround(v * 100));
            }
            out += "\n";
        }
        return out;
    }
    std::string movement_sums() { return sums("MLQ", " AND ESTADO <> '1'"); }
    std::string accumulated_sums() { return sums("ACU", ""); }

    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(ClosePayroll, CloseRefuseRecomputeReopenAndCloseAgain) {
    ASSERT_EQ(payroll("1").status, 0);
    const std::string movement = movement_sums();
    ASSERT_FALSE(movement.empty());
    const std::string movement_rows =
        value(std::string("SELECT COUNT(*) FROM MLQ WHERE ") + kFirst);
    struct Step {
        const char* what;
        std::function<Outcome()> run;
        int status;
        const char* says;
        const char* state_after;
        bool accumulated_after;
    };
    const Step steps[] = {
        {"close", [&] { return close(); }, 0, "periodo cerrado (estado \"1\")", "1", true},
        {"close again", [&] { return close(); }, 2, "ya está cerrado", "1", true},
        {"compute the closed period", [&] { return payroll("1"); }, 2, "está cerrado", "1", true},
        {"reopen", [&] { return close("--reabrir"); }, 0, "periodo abierto", "", false},
        {"reopen an open period", [&] { return close("--reabrir"); }, 2, "no está cerrado", "",
         false},
        {"compute", [&] { return payroll("1"); }, 0, "liquidación terminada", "", false},
        {"close once more", [&] { return close(); }, 0, "acumulados escritos: ", "1", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const Outcome o = s.run();
        EXPECT_EQ(o.status, s.status) << o.out;
        EXPECT_TRUE(has_close_payroll_test(o.out, s.says)) << o.out;
        EXPECT_EQ(state(), s.state_after);
        // The accumulation is the period's movement, employee by employee and concept by
        // concept; a refused step leaves both as they were.
        if (s.accumulated_after) {
            EXPECT_EQ(accumulated_sums(), movement);
        } else {
            EXPECT_EQ(accumulations(), 0);
        }
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM MLQ WHERE ") + kFirst), movement_rows);
    }
    // The closing's stamp, the dates and hours per day the month's readers take.
    EXPECT_NE(value(std::string("SELECT F_CIERRE FROM CPR WHERE ") + kFirst), "");
    EXPECT_EQ(rows(std::string("SELECT EMPLEADO, CONCEPTO, HRS_DIA, F_P, VALOR FROM ACU WHERE ") +
                   kFirst + " AND EMPLEADO = 'E001' AND CONCEPTO = '0001'"),
              "E001|0001|7.0|20261215|875453.0");
    // The second fortnight is not touched by any of it.
    EXPECT_EQ(value("SELECT ESTADO FROM CPR WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = "
                    "'12' AND PERIODO = '2'"),
              "");
}

// November's second fortnight was closed with accumulations no closing of the system wrote
// (the demo's): reopening it removes none of them, and closing it again is refused while
// they are there, since they would count twice.
TEST_F(ClosePayroll, ReopeningRemovesOnlyWhatAClosingWrote) {
    const std::string november =
        "FROM ACU WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '11' AND PERIODO = '2'";
    const std::string before = value("SELECT COUNT(*) " + november);
    ASSERT_NE(before, "0");
    const Outcome reopened = nomina("close-payroll --ano 2026 --mes 11 --periodo 2 --reabrir");
    EXPECT_EQ(reopened.status, 0) << reopened.out;
    EXPECT_TRUE(has_close_payroll_test(reopened.out, "acumulados del periodo borrados: 0"))
        << reopened.out;
    EXPECT_EQ(value("SELECT COUNT(*) " + november), before);
    const Outcome closed = nomina("close-payroll --ano 2026 --mes 11 --periodo 2");
    EXPECT_EQ(closed.status, 2) << closed.out;
    EXPECT_TRUE(has_close_payroll_test(closed.out, "se contarían dos veces")) << closed.out;
    EXPECT_EQ(value("SELECT ESTADO FROM CPR WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = "
                    "'11' AND PERIODO = '2'"),
              "");
    EXPECT_EQ(value("SELECT COUNT(*) " + november), before);
}

// An accumulation the database refuses, among others written with it on a server: the
// closing says which failure stopped it and leaves the period as it was, whatever rows went
// before it; with the refusal gone it closes in full.
TEST_F(ClosePayroll, ARefusedAccumulationUndoesTheWholeClosing) {
    ASSERT_EQ(payroll("1").status, 0);
    const std::string movement = movement_sums();
    // An employee half way through the period's rows, so that rows go before and after his.
    const long employees =
        std::stol(value(std::string("SELECT COUNT(DISTINCT EMPLEADO) FROM MLQ WHERE ") + kFirst));
    const std::string refused =
        value(std::string("SELECT DISTINCT EMPLEADO FROM MLQ WHERE ") + kFirst +
              " ORDER BY EMPLEADO LIMIT 1 OFFSET " + std::to_string(employees / 2));
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    ASSERT_TRUE(testkit::refuse_writes("ACU", "INSERT", "acumulado rechazado",
                                       "NEW.EMPLEADO = '" + refused + "'"));
    const Outcome o = close();
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_close_payroll_test(o.out, "no se pudo escribir un acumulado del periodo: "))
        << o.out;
    EXPECT_TRUE(has_close_payroll_test(o.out, "acumulado rechazado")) << o.out;
    EXPECT_FALSE(has_close_payroll_test(o.out, "periodo cerrado")) << o.out;
    EXPECT_EQ(state(), "");
    EXPECT_EQ(accumulations(), 0);
    EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ACUC WHERE ") + kFirst), "0");

    ASSERT_TRUE(testkit::allow_writes("ACU"));
    const Outcome again = close();
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(state(), "1");
    EXPECT_EQ(accumulated_sums(), movement);
    // Each row the closing wrote is kept with the period once.
    EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ACUC WHERE ") + kFirst +
                    " AND CNSACU IN (SELECT CNSACU FROM ACU WHERE " + kFirst + ")"),
              std::to_string(accumulations()));
}

TEST_F(ClosePayroll, TheSummaryInJson) {
    ASSERT_EQ(payroll("1").status, 0);
    const Outcome o = close("--json");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_close_payroll_test(o.out, "\"accion\": \"cierre\"")) << o.out;
    EXPECT_TRUE(has_close_payroll_test(o.out, "\"estado\": \"cerrado\"")) << o.out;
    EXPECT_TRUE(has_close_payroll_test(
        o.out, "\"acumulados_escritos\": " + std::to_string(accumulations())))
        << o.out;
    const Outcome r = close("--reabrir --json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_close_payroll_test(r.out, "\"accion\": \"reapertura\"")) << r.out;
    EXPECT_TRUE(has_close_payroll_test(r.out, "\"estado\": \"abierto\"")) << r.out;
}

TEST_F(ClosePayroll, BadInputWritesNothing) {
    ASSERT_EQ(payroll("1").status, 0);
    const struct {
        const char* what;
        std::string args;
        const char* says;
    } cases[] = {
        {"a period the calendar lacks", "close-payroll --ano 2026 --mes 12 --periodo 3",
         "no está en el calendario"},
        {"an unknown payroll type",
         "close-payroll --tipo-nomina 77 --ano 2026 --mes 12 --periodo 1",
         "no está en el calendario"},
        {"a year without calendar", "close-payroll --ano 2031 --mes 12 --periodo 1",
         "no está en el calendario"},
        {"month 13", "close-payroll --ano 2026 --mes 13 --periodo 1",
         "--mes debe ser un mes de 01 a 12"},
        {"a period that is no number", "close-payroll --ano 2026 --mes 12 --periodo x",
         "--periodo debe ser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_close_payroll_test(o.out, c.says)) << o.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM ACU WHERE ANO = '2026' AND MES = '12'"), "0");
        EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ESTADO <> '' AND ANO = '2026' AND MES = "
                        "'12'"),
                  "0");
    }
}

TEST_F(ClosePayroll, ARunOfThePeriodHoldingItsLockKeepsTheClosingOut) {
    ASSERT_EQ(payroll("1").status, 0);
    {
        // A run of the fortnight (this test) holds some of its employees.
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock run;
        ASSERT_EQ(run.take(c, "O_lqd", "01/01 2026-12-1", "ana", "EMP.CCOSTO = '100'"),
                  data::RunLock::Outcome::Taken)
            << run.why();
        const Outcome o = close();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_close_payroll_test(
            o.out, "de sus empleados los tiene ana en la liquidación de nómina desde las "))
            << o.out;
        EXPECT_EQ(state(), "");
        EXPECT_EQ(accumulations(), 0);
        // The other fortnight is not held.
        EXPECT_EQ(nomina("close-payroll --ano 2026 --mes 12 --periodo 2").status, 0);
        EXPECT_EQ(nomina("close-payroll --ano 2026 --mes 12 --periodo 2 --reabrir").status, 0);
    }
    // With the run gone, the closing goes through.
    EXPECT_EQ(close().status, 0);
    EXPECT_EQ(state(), "1");
}

TEST_F(ClosePayroll, TwoClosingsAtOnceCloseOnce) {
    ASSERT_EQ(payroll("1").status, 0);
    const std::string movement = movement_sums();
    Outcome first, second;
    std::thread a([&] { first = close(); });
    std::thread b([&] { second = close(); });
    a.join();
    b.join();
    // One closes; the other is refused by the lock (4) or, when the first had ended, by the
    // period's state (2).
    EXPECT_TRUE((first.status == 0 && (second.status == 2 || second.status == 4)) ||
                (second.status == 0 && (first.status == 2 || first.status == 4)))
        << first.out << second.out;
    EXPECT_EQ(state(), "1");
    EXPECT_EQ(accumulated_sums(), movement);
    EXPECT_EQ(value("SELECT COUNT(*) FROM BLQ"), "0");
}

}  // namespace
