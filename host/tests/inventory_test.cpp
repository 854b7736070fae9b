// nomina inventory on the demo company: the overalls' balance, existence and cost, the
// control up to the closing date and the consumption it makes readable, movements added,
// changed and deleted, bad input refused, and two processes recording one article at once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs the inventory commands as separate processes against a private copy of the demo company,
// then checks both what they print and the rows they leave. SetUp makes the database, the tests
// build command lines and read tables through the helpers here, and TearDown drops what was made.
// SAI is read as one balance row per article and month, with EXIST as the month's net movement, so
// a month's final stock is Q_INICIAL plus EXIST. The tests with overlapping processes rely on
// costs chosen so that the right average is 2,000 however the movements interleave.
class Inventory : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, {"demo"},
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    // The schema is dropped over the process connection, so the close has to come last. An empty
    // schema_ means there is none to drop, as when SetUp stopped before getting one.
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // Only builds the text, so a test can append redirections or join two commands in one shell
    // line; nomina() runs the same text at once.
    std::string command(const std::string& args) const {
        return std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") + " --db " +
               testkit::shell_word(db_) + " " + args;
    }
    Outcome nomina(const std::string& args) const { return testkit::run_command(command(args)); }
    // Opens a new connection at each call, so it reads what the finished commands have committed.
    // Rows are joined with "; " and a table is compared as one string.
    std::string joined(const std::string& sql, const char* format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, format, "; ", c);
    }
    // Every one of the boots' movements recorded, the balance at the average of their costs:
    // a first unit at 2,000, then pairs at 1,000 and 3,000.
    void expect_every_boot_landed(int movements) {
        // With 21 movements the costs add up to 2,000 + 10 x 1,000 + 10 x 3,000 = 42,000, and
        // 42,000 / 21 = 2,000. Losing one unit of 3,000 would give 39,000 / 20 = 1,950. Losing a
        // whole pair would leave the average at 2,000, which is why the units are compared too.
        const std::string units = std::to_string(movements);
        // The year keeps out the row of January 2027, which carries December's balance forward and
        // would add a second row to the result.
        EXPECT_EQ(joined("SELECT Q_INICIAL, EXIST, COSTO FROM SAI WHERE ARTICULO = 'DOT-BOTAS' "
                         "AND ANO = '2026'",
                         "{} {} {}"),
                  "0.0 " + units + ".0 2000.0");
        EXPECT_EQ(joined("SELECT COUNT(*) FROM MVM WHERE ARTICULO = 'DOT-BOTAS'", "{}"), units);
    }
    // Both months in one string, so comparing it before and after a command shows a change in any
    // balance or cost.
    std::string overalls() {
        return joined(
            "SELECT ANO, MES, Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI WHERE ARTICULO = "
            "'DOT-OVEROL' ORDER BY ANO, MES",
            "{}{} {} {} {} {}");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

// A plain substring search. Expected texts that end in a newline also fix the end of the figure,
// so "cantidad 7" does not match 70.
bool has_inventory_test(const Outcome& o, const std::string& text) {
    return o.out.find(text) != std::string::npos;
}

TEST_F(Inventory, TheDemoOverallsAtAverageCost) {
    const std::string recorded = overalls();
    // December starts at 0 and moves 20; January opens with those 20 at 46,750 and has no movement
    // of its own, hence its EXIST of 0.
    EXPECT_EQ(recorded, "202612 0.0 20.0 0.0 46750.0; 202701 20.0 0.0 46750.0 0.0");
    const Outcome cost =
        nomina("inventory existence --articulo DOT-OVEROL --ano 2026 --mes 12 --costo");
    ASSERT_EQ(cost.status, 0) << cost.out;
    EXPECT_TRUE(has_inventory_test(cost, "Existencia de DOT-OVEROL en 2026-12: 20\n")) << cost.out;
    EXPECT_TRUE(has_inventory_test(cost, "Costo unitario: 46.750\n")) << cost.out;
    // Standard error is discarded so that only standard output reaches the JSON parser. The JSON
    // carries the cost as the number 46750, where the text above prints 46.750.
    const Outcome json = testkit::run_command(
        command("inventory existence --articulo DOT-OVEROL --ano 2026 --mes 12 --costo --json") +
        " 2>/dev/null");
    ASSERT_EQ(json.status, 0) << json.out;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_DOUBLE_EQ(doc["existencia"].get<double>(), 20);
    EXPECT_DOUBLE_EQ(doc["costo"].get<double>(), 46750);

    const std::string consumption =
        "inventory consumption --articulo DOT-OVEROL --agrupacion CONS --desde 202612 --hasta "
        "202612 --cantidad";
    // Before the control has run the consumption is 0, although the exit of 7 is already among the
    // movements; the same query gives 7 inside the loop.
    EXPECT_TRUE(has_inventory_test(nomina(consumption), "cantidad 0\n"));
    // The second pass shows that the control can be repeated: totals added again instead of
    // replaced would read 54 and 14, not 27 and 7.
    for (int run = 0; run < 2; ++run) {
        const Outcome control = nomina("inventory control --articulo DOT-OVEROL");
        ASSERT_EQ(control.status, 0) << control.out;
        EXPECT_TRUE(has_inventory_test(control, "Fecha de cierre: 31.01.2027")) << control.out;
        EXPECT_TRUE(has_inventory_test(control,
                                       "Saldo 2026-12 DOT-OVEROL: inicial 0, movido 20, final 20, "
                                       "costo inicial 0, costo 46.750"))
            << control.out;
        EXPECT_EQ(overalls(), recorded);
        // The totals agree with the balance: 27 in less 7 out leaves 20, and 1,250,000 - 315,000 =
        // 935,000, which over 20 units is 46,750.
        EXPECT_EQ(joined("SELECT MES, TRANS, CANTIDAD, COSTO_TOTAL FROM MTRA ORDER BY MES, TRANS",
                         "{} {} {} {}"),
                  "12 EC 27.0 1250000.0; 12 SD 7.0 315000.0");
        const Outcome used = nomina(consumption);
        ASSERT_EQ(used.status, 0) << used.out;
        EXPECT_TRUE(has_inventory_test(used, "cantidad 7\n")) << used.out;
    }
    // Without --cantidad the same query answers with the cost, the 315,000 of the 7 units that
    // went out.
    EXPECT_TRUE(has_inventory_test(
        nomina("inventory consumption --articulo DOT-OVEROL --agrupacion CONS --desde "
               "202612 --hasta 202612"),
        "costo 315.000\n"));
    const Outcome transit = nomina(
        "inventory transit --articulo DOT-BOTAS --ano 2026 --mes 12 --cantidad 4 --operacion 0");
    ASSERT_EQ(transit.status, 0) << transit.out;
    EXPECT_TRUE(has_inventory_test(transit, "En tránsito de DOT-BOTAS en 2026-12: 4\n"))
        << transit.out;
    const Outcome pending = nomina("inventory pending --articulo DOT-BOTAS --requisiciones");
    ASSERT_EQ(pending.status, 0) << pending.out;
    EXPECT_TRUE(has_inventory_test(pending, "Pedido en requisiciones de DOT-BOTAS: 0\n"))
        << pending.out;
    // Every movement of the month balanced again: the same balances.
    const Outcome rebalance = nomina("inventory rebalance --bodega 01 --ano 2026 --mes 12");
    ASSERT_EQ(rebalance.status, 0) << rebalance.out;
    EXPECT_TRUE(has_inventory_test(rebalance, "Movimientos balanceados: 3")) << rebalance.out;
    EXPECT_EQ(overalls(), recorded);
    const Outcome parts = nomina("inventory tree --articulo DOT-OVEROL");
    ASSERT_EQ(parts.status, 0) << parts.out;
    EXPECT_TRUE(has_inventory_test(parts, "Composición de DOT-OVEROL: 0 nodos")) << parts.out;
    const Outcome tree = nomina("inventory tree");
    ASSERT_EQ(tree.status, 0) << tree.out;
    EXPECT_TRUE(has_inventory_test(tree, "Árbol de la estructura")) << tree.out;
}

TEST_F(Inventory, AMovementAddedChangedAndDeleted) {
    const Outcome added = testkit::run_command(
        command("inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 5 --costo 80000 "
                "--fecha 2026-12-10 --documento OC-2026-0110 --json") +
        " 2>/dev/null");
    ASSERT_EQ(added.status, 0) << added.out;
    const auto doc = nlohmann::json::parse(added.out);
    // The movement's number, by which the later steps change and delete this same entry.
    const int number = doc["cnsmvm"].get<int>();
    ASSERT_GT(number, 0);
    EXPECT_DOUBLE_EQ(doc["saldos"][0]["q_final"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(doc["saldos"][0]["costo"].get<double>(), 80000);
    // The exit names no cost, and the 3 units left keep the average of 80,000.
    const Outcome exit =
        nomina("inventory movement --articulo DOT-BOTAS --tipo SD --cantidad 2 --fecha 2026-12-18");
    ASSERT_EQ(exit.status, 0) << exit.out;
    EXPECT_TRUE(
        has_inventory_test(exit, "inicial 0, movido 3, final 3, costo inicial 0, costo 80.000"))
        << exit.out;
    // The new quantity replaces the old one and the month is worked out again: 9 in less 2 out is
    // 7.
    const Outcome changed =
        nomina("inventory movement --cambiar " + std::to_string(number) + " --cantidad 9");
    ASSERT_EQ(changed.status, 0) << changed.out;
    EXPECT_TRUE(has_inventory_test(changed, "movido 7, final 7")) << changed.out;
    // With the entry gone only the exit of 2 remains, so the balance goes below zero and the
    // deletion is still accepted.
    const Outcome removed = nomina("inventory movement --borrar " + std::to_string(number));
    ASSERT_EQ(removed.status, 0) << removed.out;
    EXPECT_TRUE(has_inventory_test(removed, "movido -2, final -2")) << removed.out;
    // The negative balance is carried forward: January opens at -2.
    EXPECT_EQ(joined("SELECT MES, Q_INICIAL, EXIST FROM SAI WHERE ARTICULO = 'DOT-BOTAS' ORDER BY "
                     "ANO, MES",
                     "{} {} {}"),
              "12 0.0 -2.0; 01 -2.0 0.0");
}

TEST_F(Inventory, BadInputIsRefusedAndWritesNothing) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Beside unknown codes, the cases cover values that a number parser may well accept, such as
    // 1e300 and inf, a quantity of 0, and a range whose end is before its start.
    const Case cases[] = {
        {"movement --articulo NADA --tipo EC --cantidad 1 --fecha 2026-12-01",
         "el artículo NADA no existe"},
        {"movement --articulo DOT-BOTAS --tipo ZZ --cantidad 1 --fecha 2026-12-01",
         "el tipo de transacción ZZ no existe"},
        {"movement --articulo DOT-BOTAS --tipo EC --cantidad x --fecha 2026-12-01",
         "--cantidad: 'x' no es una cantidad"},
        {"movement --articulo DOT-BOTAS --tipo EC --cantidad 1e300 --fecha 2026-12-01",
         "--cantidad: '1e300' no es una cantidad"},
        {"movement --articulo DOT-BOTAS --tipo EC --cantidad 1 --costo inf --fecha 2026-12-01",
         "--costo: 'inf' no es un costo unitario"},
        {"movement --articulo DOT-BOTAS --tipo EC --cantidad 0 --fecha 2026-12-01",
         "--cantidad debe ser un número distinto de 0"},
        {"movement --cambiar 999 --cantidad 2", "el movimiento 999 no existe"},
        {"movement --borrar 999", "el movimiento 999 no existe"},
        {"consumption --articulo DOT-OVEROL --agrupacion CONS --desde 202612 --hasta 202611",
         "--desde 202612 es posterior a --hasta 202611"},
        {"transit --articulo DOT-OVEROL --ano 2026 --mes 12 --cantidad 1 --operacion 4",
         "--operacion debe ser 0, 1, 2 o 3"},
        {"existence --articulo NADA --ano 2026 --mes 12", "el artículo NADA no existe"},
    };
    // Counts movements and balances together, since a movement may also create a month's balance
    // row. It is compared after each case, so a refusal that wrote a row is tied to its own
    // arguments.
    const std::string counts = "SELECT (SELECT COUNT(*) FROM MVM), (SELECT COUNT(*) FROM SAI)";
    const std::string before = joined(counts, "{} {}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(std::string("inventory ") + c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_inventory_test(o, c.message)) << o.out;
        EXPECT_EQ(joined(counts, "{} {}"), before);
    }
}

// Two processes record movements of the boots at once: every unit lands and the average is
// that of all of them.
TEST_F(Inventory, TwoProcessesRecordingOneArticleAtOnce) {
    // A failure is reported as text because the shell's bare wait returns 0 whatever its
    // background jobs returned. Normal output is thrown away, so FALLO stands out.
    auto one = [&](const char* cost, int day) {
        return command(std::string("inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 1 "
                                   "--costo ") +
                       cost + " --fecha 2026-12-" + std::to_string(day)) +
               " > /dev/null || echo FALLO $?";
    };
    // The month's balance row, so that a test's transaction can hold it.
    const Outcome first = testkit::run_command(one("2000", 9));
    ASSERT_EQ(first.out.find("FALLO"), std::string::npos) << first.out;
    // Rounds of two programs started together. In the first ones the balance row is held
    // while both start: each has read the balance before it may write it, where a process
    // that does not wait for the other's movement to commit writes a balance without it.
    constexpr int kRounds = 10, kHeld = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Declared inside the loop, so each round starts with a fresh connection, opened only in
        // the held rounds.
        rt::Connection hold;
        if (round < kHeld) {
            ASSERT_TRUE(hold.open(db_) && hold.begin()) << rt::driver_message();
            // Sets EXIST to itself: no value changes, but the transaction keeps the row locked
            // until it ends.
            ASSERT_TRUE(
                hold.exec("UPDATE SAI SET EXIST = EXIST WHERE ARTICULO = 'DOT-BOTAS' AND ANO = "
                          "'2026' AND MES = '12'"))
                << rt::driver_message();
        }
        Outcome o;
        // The shell line returns only when both programs have ended, and in a held round they need
        // the lock this test holds. It therefore runs in a thread of its own, leaving this one
        // free to let go. The fatal assertions come before the thread starts, because returning
        // with it unjoined would end the whole test program.
        std::thread both([&] {
            o = testkit::run_command("{ " + one("1000", 10) + "; } & { " + one("3000", 11) +
                                     "; } & wait");
        });
        if (round < kHeld) {
            // On a server until both wait on a lock, within the time a lock is waited for; SQLite
            // shows no waiters.
            const std::string waiting =
                "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                "wait_event_type = 'Lock' AND "
                "(query ILIKE '%sai%' OR query ILIKE '%advisory%')";
            // At most 80 waits of 100 ms, about 8 seconds. With SQLite, where the server
            // database's name is empty, the loop stops after 15 of them, 1.5 seconds.
            for (int wait = 0; wait < 80; ++wait) {
                if (testkit::server_database().empty()
                        ? wait >= 15
                        : rt::to_long(testkit::query_value(waiting, hold)) >= 2)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // Must come before the join: the programs cannot finish while the row is held, and
            // joining first would leave each side waiting for the other.
            hold.rollback();
        }
        // The thread writes o, so it is read only after the join.
        both.join();
        EXPECT_EQ(o.status, 0);
        // This is the check that notices a failed program; the status above is only that of the
        // shell's wait.
        EXPECT_EQ(o.out.find("FALLO"), std::string::npos) << o.out;
    }
    // Two units per round and the first one: 2 x 10 + 1 = 21.
    expect_every_boot_landed(2 * kRounds + 1);
}

// An import of movements and the command record movements of the boots at once: the
// import's rows wait for the command's, and the other way round, so every unit lands and
// the average is that of all of them.
TEST_F(Inventory, AnImportOfMovementsBesideTheCommandOnOneArticle) {
    // The first unit at 2,000, which the average expected at the end counts on.
    const Outcome first = nomina(
        "inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 1 --costo 2000 --fecha "
        "2026-12-09");
    ASSERT_EQ(first.status, 0) << first.out;
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string file = dir_.file("movimientos-" + std::to_string(round) + ".csv");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the import opens it. File and document number both carry the round, keeping each
        // import distinct.
        std::ofstream(file) << "COMPANIA;BODEGA;DOCTO;ARTICULO;TRANS;F_TRANS;Q_MVMES;COSTO\n"
                            << "PRINCIPAL;01;IMP-" << round << ";DOT-BOTAS;EC;2026-12-10;1;1000\n";
        // Here nothing holds the row, so how far the two overlap is left to chance in each of the
        // six rounds.
        const Outcome o = testkit::run_command(
            "{ " + command("import movimientos-inventario " + testkit::shell_word(file)) +
            " > /dev/null || echo FALLO $?; } & { " +
            command("inventory movement --articulo DOT-BOTAS --tipo EC --cantidad 1 --costo 3000 "
                    "--fecha 2026-12-11") +
            " > /dev/null || echo FALLO $?; } & wait");
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out.find("FALLO"), std::string::npos) << o.out;
    }
    // 13 movements: 2,000 + 6 x 1,000 + 6 x 3,000 = 26,000, and 26,000 / 13 = 2,000.
    expect_every_boot_landed(2 * kRounds + 1);
}

}  // namespace
