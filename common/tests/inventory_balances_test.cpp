// The monthly article balances at average cost kept in step with the movements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/inventory.h"
#include "common/params.h"
#include "common/tests/inventory_kit.h"
#include "data/schema.h"
#include "data/tables/trc.h"
#include "data/tables/trr.h"
#include "data/tables/vsv.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using inventory_kit::balances;
using inventory_kit::Movement;
using inventory_kit::movement;
using inventory_kit::recorded;

// Each test starts from the H cost kind, warehouse 01, March 2024, the six movement types and
// article A1. Tests then add movements to MVM, run SALDOART or SALDOARTAB and compare the SAI rows
// as text, so a changed column order or number format breaks the expectations too.
class InventoryBalancesTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        inventory_kit::context();
        inventory_kit::types();
        inventory_kit::article("A1");
    }
    // The UPDATE changes a row that is already there and adds none, so LEERVSV is called for the
    // key first. A failed ASSERT here leaves this helper, not the test that called it.
    void set_param(const char* key, const char* value) {
        LEERVSV(key, 0, "prueba", "Alfanumerica", "");
        ASSERT_TRUE(testkit::query(std::string("UPDATE VSV SET DATO = ") + FNSQLFMT(value) +
                                   " WHERE IDVARIABLE = " + FNSQLFMT(key))
                        .empty());
    }
    // Ordered by day and then by number, so movements of the same day come out in the order they
    // were added.
    std::string costs_of_movements() {
        return testkit::query_joined(
            "SELECT TRANS, COSTO, COSTO_TOTAL FROM MVM ORDER BY F_TRANS, CNSMVM", "{} {} {}", "; ");
    }
};

// The shared rules seen through the monthly balance a sequence of movements leaves.
TEST_F(InventoryBalancesTest, RunningAverageAndItsEdges) {
    // In the expected text EXIST is the month's net movement, not the stock at its end: the next
    // month opens at Q_INICIAL plus EXIST. A row "202403 10.0 10.0 ..." is therefore followed by
    // an April that opens at 20.
    struct Case {
        const char* name;
        std::function<void(InventoryBalancesTest&)> setup;
        std::vector<Movement> movements;
        std::string expected;        // the article's balances
        std::string movement_costs;  // "" when not checked
    };
    // Traced: after 5 in at 10 and 5 out at 8, a value of 10 is left on no units. Carrying it into
    // the entry of 2 at 30 would give 70 / 2 = 35, while the expected 30 shows it dropped. For
    // January, (4 x 7 + 4 x 9) / 8 = 8. With adjustments alone March keeps COSTO 0.0, yet April
    // opens at 10.
    const std::vector<Case> cases = {
        {"an entry and a re-priced exit",
         {},
         {{"EC", "2024", "03", 1, 10, 10}, {"SD", "2024", "03", 5, 4, 0}},
         "202403 0.0 6.0 0.0 10.0; 202404 6.0 0.0 10.0 0.0",
         "EC 10.0 100.0; SD 10.0 40.0"},
        {"an exit to exactly 0 starts a fresh average",
         {},
         {{"EC", "2024", "03", 1, 5, 10},
          {"SX", "2024", "03", 2, 5, 8},
          {"EC", "2024", "03", 3, 2, 30}},
         "202403 0.0 2.0 0.0 30.0; 202404 2.0 0.0 30.0 0.0",
         ""},
        {"another cost kind closes at the opening cost",
         [](InventoryBalancesTest&) {
             // February is recorded while the cost kind is still H, which gives March an opening
             // cost of 10.
             recorded("A1", {"EC", "2024", "02", 1, 10, 10});
             // Under H the entry of 10 at 20 would close March at (100 + 200) / 20 = 15. Under U
             // the expected close stays at 10.
             GLO.TIPO_COSTO = "U";
         },
         {{"EC", "2024", "03", 1, 10, 20}},
         "202402 0.0 10.0 0.0 10.0; 202403 10.0 10.0 10.0 10.0; 202404 20.0 0.0 10.0 0.0",
         ""},
        {"month 01 opens from December of the year before",
         {},
         {{"EC", "2025", "12", 1, 4, 7}, {"EC", "2026", "01", 1, 4, 9}},
         "202512 0.0 4.0 0.0 7.0; 202601 4.0 4.0 7.0 8.0; 202602 8.0 0.0 8.0 0.0",
         ""},
        {"December opens January of the next year",
         {},
         {{"EC", "2024", "12", 1, 3, 5}},
         "202412 0.0 3.0 0.0 5.0; 202501 3.0 0.0 5.0 0.0",
         ""},
        {"quantity adjustments alone leave the cost as it was",
         {},
         {{"EC", "2024", "02", 1, 5, 10},
          {"AJ", "2024", "03", 1, 2, 0},
          {"AS", "2024", "03", 2, 1, 0}},
         "202402 0.0 5.0 0.0 10.0; 202403 5.0 1.0 10.0 0.0; 202404 6.0 0.0 10.0 0.0",
         ""},
        {"the cost filter admits the two codes it lists",
         [](InventoryBalancesTest& t) { t.set_param("SAI:Trans_Costo", "SX,EC"); },
         {{"EC", "2024", "03", 1, 10, 10},
          {"AJ", "2024", "03", 2, 5, 0},
          {"CO", "2024", "03", 3, 1, 50},
          {"SX", "2024", "03", 4, 2, 10}},
         "202403 0.0 13.0 0.0 10.0; 202404 13.0 0.0 10.0 0.0",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // VSV is emptied as well, so a cost filter set by one case does not reach the next.
        for (const char* t : {"SAI", "MVM", "VSV"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + t).empty());
        }
        // This has to come before the setup, which may choose another cost kind for its own case.
        GLO.TIPO_COSTO = "H";
        if (c.setup) c.setup(*this);
        // The balance is brought up to date after every single movement, so the expected text is
        // the result of a running average and not of one pass over the month.
        for (const Movement& m : c.movements) recorded("A1", m);
        EXPECT_EQ(balances(), c.expected);
        // Costs are compared just for the case that gives them: there the exit was added at cost 0
        // and must come back as 4 x 10 = 40.
        if (!std::string(c.movement_costs).empty()) {
            EXPECT_EQ(costs_of_movements(), c.movement_costs);
        }
        EXPECT_EQ(rt::failure_count(), 0);
    }
}

TEST_F(InventoryBalancesTest, DimensionsFollowTheLinksOfTheTransactionType) {
    ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [] {
        TRC.COMPANIA = "PRINCIPAL";
        TRC.INDICE = "SUBGRUPO";
    }));
    ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [] {
        TRC.COMPANIA = "PRINCIPAL";
        TRC.INDICE = "CCOSTO";
    }));
    // The company has links for SUBGRUPO and CCOSTO, but EC itself is tied to SUBGRUPO alone. That
    // difference is what makes the cost centre C1 drop out of the balance.
    ASSERT_TRUE(demo::upsert(TRR, TRR.TRRLLAVE, [] {
        TRR.COMPANIA = "PRINCIPAL";
        TRR.TRANS = "EC";
        TRR.INDICE = "SUBGRUPO";
    }));
    movement("A1", {"EC", "2024", "03", 1, 2, 10, "L1", "C1"});
    // The kit's Movement has no group fields, so they are set in the buffer that movement() leaves
    // behind and stored with put() before the balance is made.
    MVM.GRUPO = "G1";
    MVM.SUBGRUPO = "S1";
    ASSERT_TRUE(MVM.put());
    SALDOART(1);
    // "GRUPO" is found inside "SUBGRUPO": both stay, the cost centre goes.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT ANO, MES, GRUPO, SUBGRUPO, CCOSTO, LOTENROINTERNO, EXIST FROM SAI "
                  "ORDER BY ANO, MES",
                  "{}{} [{}] [{}] [{}] [{}] {}", "; "),
              "202403 [G1] [S1] [] [L1] 0.0; 202404 [G1] [S1] [] [L1] 0.0");
    // A type without links keeps the article's balance alone.
    ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
    ASSERT_TRUE(testkit::query("DELETE FROM MVM").empty());
    // SX has no TRR row, so neither its batch L1 nor its cost centre C1 may reach the balance.
    movement("A1", {"SX", "2024", "03", 1, 2, 10, "L1", "C1"});
    SALDOART(1);
    EXPECT_EQ(testkit::query_joined("SELECT CCOSTO, LOTENROINTERNO FROM SAI WHERE MES = '03'",
                                    "[{}] [{}]"),
              "[] []");
}

TEST_F(InventoryBalancesTest, ChangesAndDeletionsOfAMovement) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    // Describes the movement as it was before the change. SALDOART finds the new values in MVM's
    // buffer and needs the old article, quantity and side from here to take them back out.
    auto previous_of = [](const char* article, double q) {
        PctMovementGroup p;
        p.TRANS = "EC";
        p.ARTICULO = article;
        p.VALOR = q;
        p.TIPO = "DB";
        return p;
    };
    const std::vector<Case> cases = {
        {"a deletion without a balance writes nothing",
         [] {
             // movement() adds the row without calling SALDOART, so there is no SAI row for the
             // deletion to reduce.
             movement("A1", {"EC", "2024", "03", 1, 5, 10});
             SALDOART(3);
         },
         ""},
        {"a change on the same balance reverses the old quantity",
         [&] {
             // The balance holds 5 when the row becomes 8. Taking out the old 5 and adding 8
             // leaves 8; without the reversal it would be 13.
             recorded("A1", {"EC", "2024", "03", 1, 5, 10});
             MVM.Q_MVMES = 8;
             MVM.COSTO_TOTAL = 80;
             ASSERT_TRUE(MVM.put());
             SALDOART(2, previous_of("A1", 5));
         },
         "A1 202403 0.0 8.0 0.0 10.0; A1 202404 8.0 0.0 10.0 0.0"},
        {"a change to another article moves both balances",
         [&] {
             // A1 gives back its 5 units and keeps rows of zeros, while A2 receives the 5 at 10.
             recorded("A1", {"EC", "2024", "03", 1, 5, 10});
             MVM.ARTICULO = "A2";
             ASSERT_TRUE(MVM.put());
             SALDOART(2, previous_of("A1", 5));
         },
         "A1 202403 0.0 0.0 0.0 0.0; A1 202404 0.0 0.0 0.0 0.0; A2 202403 0.0 5.0 0.0 10.0; "
         "A2 202404 5.0 0.0 10.0 0.0"},
        {"a deleted movement leaves its month empty",
         [] {
             // The row is removed first, and SALDOART then works from what is still in MVM's
             // buffer. The balance rows are set to zero, not deleted.
             recorded("A1", {"EC", "2024", "03", 1, 5, 10});
             ASSERT_TRUE(MVM.remove());
             SALDOART(3);
         },
         "A1 202403 0.0 0.0 0.0 0.0; A1 202404 0.0 0.0 0.0 0.0"},
        {"an action other than 1 to 3 writes nothing",
         [] {
             movement("A1", {"EC", "2024", "03", 1, 5, 10});
             SALDOART(4);
         },
         ""},
    };
    // The case that changes the article moves its balance to A2, so A2 has to exist before the
    // loop.
    inventory_kit::article("A2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MVM").empty());
        c.act();
        EXPECT_EQ(
            testkit::query_joined("SELECT ARTICULO, ANO, MES, Q_INICIAL, EXIST, COSTO_I, COSTO "
                                  "FROM SAI ORDER BY ARTICULO, ANO, MES",
                                  "{} {}{} {} {} {} {}", "; "),
            c.expected);
    }
}

TEST_F(InventoryBalancesTest, ARefusedStatementStopsTheCallAndUndoesIt) {
    recorded("A1", {"EC", "2024", "03", 1, 5, 10});
    const std::string before = balances();
    // Added before the refusal is set up, and it writes to MVM, so the failure can come from
    // SALDOART's own update of SAI.
    movement("A1", {"EC", "2024", "03", 2, 5, 20});
    // UPDATE is the statement to refuse because March and April already have rows from the first
    // movement.
    ASSERT_TRUE(testkit::refuse_writes("SAI", "UPDATE", "disco lleno"));
    SALDOART(1);
    ASSERT_TRUE(testkit::allow_writes("SAI"));
    EXPECT_EQ(balances(), before);
    EXPECT_GE(rt::failure_count(), 1);
    ASSERT_FALSE(ui_->events.empty());
    // The last thing shown to the user must be a stop whose text names the table.
    EXPECT_EQ(ui_->events.back().kind, rt::UiEvent::Stop);
    EXPECT_NE(ui_->events.back().text.find("SAI "), std::string::npos);
}

// The same balances whether the caller hands in the rows or not; a balance per cost centre
// or one for all; a batch's balance found again.
TEST_F(InventoryBalancesTest, BalancesOfAWarehouseAndPeriod) {
    // Balances the March movements one by one, either with TRA and SAI rows handed over in queues
    // or with empty queues. The trc queue stays empty in both runs.
    auto rebalance = [](bool queues) {
        RowQueue tra, trc, sai, none;
        if (queues) {
            rt::OpenedHere t(TRA), a(SAI);
            EXPECT_TRUE(TRA.send_sql("SELECT * FROM TRA"));
            while (TRA.next()) {
                tra.buffer = TRA.snapshot();
                tra.add();
            }
            EXPECT_TRUE(SAI.send_sql("SELECT * FROM SAI"));
            while (SAI.next()) {
                sai.buffer = SAI.snapshot();
                sai.add();
            }
        }
        rt::OpenedHere m(MVM);
        // The March rows are read to the end before the first balance is made, because restore()
        // then puts each of them into the same MVM buffer the reading loop uses.
        std::vector<rt::RecordSnapshot> rows;
        EXPECT_TRUE(MVM.send_sql("SELECT * FROM MVM WHERE MES = '03' ORDER BY CNSMVM"));
        while (MVM.next()) rows.push_back(MVM.snapshot());
        for (const auto& r : rows) {
            MVM.restore(r);
            SALDOARTAB(1, {}, tra, trc, sai, none, 0, "01", "2024", "03");
        }
    };
    auto setup = [] {
        for (const char* t : {"SAI", "MVM"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + t).empty());
        }
        // recorded() also opens March at 10 units costing 10, in the row without a cost centre.
        // The March movements below are just added, so their balances are left to rebalance().
        recorded("A1", {"EC", "2024", "02", 1, 10, 10});
        movement("A1", {"EC", "2024", "03", 1, 10, 20, "", "C1"});
        movement("A1", {"SD", "2024", "03", 2, 5, 0, "", "C2"});
        movement("A1", {"AJ", "2024", "03", 3, 1, 0});
    };
    // Movements of these types keep their balances per cost centre.
    ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [] {
        TRC.COMPANIA = "PRINCIPAL";
        TRC.INDICE = "CCOSTO";
    }));
    for (const char* t : {"EC", "SD", "AJ"}) {
        ASSERT_TRUE(demo::upsert(TRR, TRR.TRRLLAVE, [&] {
            TRR.COMPANIA = "PRINCIPAL";
            TRR.TRANS = t;
            TRR.INDICE = "CCOSTO";
        }));
    }
    setup();
    rebalance(false);
    const std::string read_here = testkit::query_joined(
        "SELECT MES, CCOSTO, Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI ORDER BY MES, CCOSTO",
        "{} [{}] {} {} {} {}", "; ");
    // Each cost centre has its own March row: C1 takes the entry of 10 at 20, C2 goes to -5 with
    // no stock to price it, and the adjustment joins the 10 opened from February.
    EXPECT_EQ(read_here,
              "02 [] 0.0 10.0 0.0 10.0; 03 [] 10.0 1.0 10.0 10.0; 03 [C1] 0.0 10.0 0.0 20.0; "
              "03 [C2] 0.0 -5.0 0.0 0.0");
    setup();
    rebalance(true);
    EXPECT_EQ(testkit::query_joined("SELECT MES, CCOSTO, Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI "
                                    "ORDER BY MES, CCOSTO",
                                    "{} [{}] {} {} {} {}", "; "),
              read_here);

    // One balance for every cost centre.
    setup();
    // setup() does not empty VSV, so this setting stays in force for the rest of the test.
    set_param("SAI:Saldos_Costo", "N");
    rebalance(false);
    // The three movements now share one row: 10 - 5 + 1 = 6 net units. The entry sets the average
    // at (100 + 200) / 20 = 15, and the exit and the adjustment leave it there.
    EXPECT_EQ(testkit::query_joined("SELECT MES, Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI "
                                    "WHERE MES = '03' AND CCOSTO = ''",
                                    "{} {} {} {} {}", "; "),
              "03 10.0 6.0 10.0 15.0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAI WHERE MES = '03'"), "1");

    // A batch's balance is created with its batch and found again by the next movement.
    ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
    ASSERT_TRUE(testkit::query("DELETE FROM MVM").empty());
    ASSERT_TRUE(demo::upsert(TRR, TRR.TRRLLAVE, [] {
        TRR.COMPANIA = "PRINCIPAL";
        TRR.TRANS = "EC";
        TRR.INDICE = "LOTE";
    }));
    ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [] {
        TRC.COMPANIA = "PRINCIPAL";
        TRC.INDICE = "LOTE";
    }));
    // Both entries name batch L7. One row of 8 at (40 + 80) / 8 = 15 shows the second found the
    // first's balance; otherwise there would be two rows of 4.
    movement("A1", {"EC", "2024", "03", 1, 4, 10, "L7"});
    movement("A1", {"EC", "2024", "03", 2, 4, 20, "L7"});
    // Set before rebalance() so that the trace checked below is written.
    set_param("Voke1:WinBalance", "1");
    rebalance(false);
    EXPECT_EQ(
        testkit::query_joined("SELECT LOTENROINTERNO, EXIST, COSTO FROM SAI", "{} {} {}", "; "),
        "L7 8.0 15.0");
    EXPECT_TRUE(trace_has(" PRUN0ACCION 1"));
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(InventoryBalancesTest, AMonthWithoutMovementsEndsAtZeroAndIsTraced) {
    set_param("Voke1:WinBalance", "1");
    movement("A1", {"EC", "2024", "03", 1, 4, 10});
    // No movement is left in March, but MVM's buffer is still what the call below works from.
    ASSERT_TRUE(MVM.remove());
    RowQueue none;
    SALDOARTAB(1, {}, none, none, none, none, 0, "01", "2024", "03");
    // Unlike SALDOART in the tests above, this call leaves a row for March alone and opens no
    // April.
    EXPECT_EQ(balances(), "202403 0.0 0.0 0.0 0.0");
    EXPECT_TRUE(trace_has(" MODIFICANDO SAI CON EXISTENCIA Y COSTO EN CERO"));
    // A deletion without a balance writes nothing.
    ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
    SALDOARTAB(3, {}, none, none, none, none, 0, "01", "2024", "03");
    EXPECT_EQ(balances(), "");
}

// Two connections record movements of one article at once: no unit is lost and the
// average is right.
TEST_F(InventoryBalancesTest, TwoConnectionsRecordingOneArticleAtOnce) {
    constexpr int kEach = 150;
    recorded("A1", {"EC", "2024", "03", 1, 10, 100});
    // The parameter is read once here, before the threads start, so neither of them is the first
    // to ask for it.
    LEERVSV("SAI:Trans_Costo", 0, "Transacción para Calculo de Costo", "Alfanumerica", "");
    auto record = [&](int side) {
        // Each thread has its own connection, local to this function.
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        for (int n = 0; n < kEach; ++n) {
            rt::Transaction tx(c);
            // Both sides lock the same name, so one reads and rewrites the balance while the other
            // waits for the commit. Without it both could start from the same EXIST and one unit
            // would be lost.
            ASSERT_TRUE(c.lock_in_transaction("SAI PRINCIPAL 01 A1"));
            movement("A1", {"EC", "2024", "03", 2 + side, 1, side == 0 ? 40.0 : 60.0});
            SALDOART(1);
            ASSERT_TRUE(tx.commit());
        }
        // The tables are closed and the connection is unset while it still exists, since it is
        // destroyed when this function ends.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    std::thread first(record, 0), second(record, 1);
    // Both threads must have ended before the balance is read, and a std::thread destroyed without
    // being joined ends the program.
    first.join();
    second.join();
    // 10 at 100, 150 at 40 and 150 at 60: 310 units for 16,000.
    EXPECT_EQ(testkit::query_joined("SELECT Q_INICIAL, EXIST FROM SAI WHERE MES = '03'", "{} {}"),
              "0.0 310.0");
    // The average is recalculated on each of the 300 entries, so tiny rounding differences can add
    // up and the comparison needs a tolerance.
    EXPECT_NEAR(std::stod(testkit::query_value("SELECT COSTO FROM SAI WHERE MES = '03'")),
                16000.0 / 310, 1e-9);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
