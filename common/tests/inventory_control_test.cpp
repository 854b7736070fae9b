// An article's balances, batch balances and monthly totals by type rebuilt month by month up
// to its closing date.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/inventory/movement_view.h"
#include "common/params.h"
#include "common/tests/inventory_kit.h"
#include "data/tables/artl.h"
#include "data/tables/mtra.h"
#include "data/tables/sail.h"
#include "demo/company.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using inventory_kit::balances;
using inventory_kit::Movement;
using inventory_kit::movement;

// The tests call XOCONTROLARTICULOS with a movement in MVM's buffer, which names the article to
// rebuild, and with the period in GLO. The helpers store what the rebuild starts from: the
// article's last transaction, closed balances and old totals by type.
class InventoryControlTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        inventory_kit::context();
        inventory_kit::types();
        inventory_kit::article("A1");
    }
    // There is no WHERE, so every article in ART gets the date.
    void last_transaction(rt::Date d) {
        ASSERT_TRUE(testkit::query("UPDATE ART SET F_ULTTRANS = " + FNSQLFMT(d)).empty());
    }
    // The closing stock is q_inicial plus exist: December stored with 2 and 3 at cost 10 makes
    // January open with 5 at 10.
    void balance(const char* year, const char* month, double q_inicial, double exist,
                 double costo_i, double costo) {
        ASSERT_TRUE(demo::upsert(SAI, SAI.SAILLAVE0, [&] {
            SAI.COMPANIA = "PRINCIPAL";
            SAI.BODEGA = "01";
            SAI.ANO = year;
            SAI.MES = month;
            SAI.ARTICULO = "A1";
            SAI.Q_INICIAL = q_inicial;
            SAI.EXIST = exist;
            SAI.COSTO_I = costo_i;
            SAI.COSTO = costo;
        }));
    }
    // Stores a quantity under batch "UNICO", the name that also holds the whole article's total. A
    // rebuild has to replace, keep or delete these rows.
    void totals(const char* month, const char* trans, double q) {
        ASSERT_TRUE(demo::upsert(MTRA, MTRA.MTRALLAVE, [&] {
            MTRA.COMPANIA = "PRINCIPAL";
            MTRA.BODEGA = "01";
            MTRA.ANO = "2024";
            MTRA.MES = month;
            MTRA.TRANS = trans;
            MTRA.ARTICULO = "A1";
            MTRA.LOTENROINTERNO = "UNICO";
            MTRA.CANTIDAD = q;
        }));
    }
    std::string mtra() {
        return testkit::query_joined(
            "SELECT MES, TRANS, LOTENROINTERNO, CANTIDAD, COSTO_TOTAL FROM MTRA ORDER BY MES, "
            "TRANS, "
            "LOTENROINTERNO",
            "{} {} {} {} {}", "; ");
    }
};

TEST_F(InventoryControlTest, TheClosingDateIsTheMonthAfterTheLastTransaction) {
    // The closing date is the last day of the month after the later of two dates, the article's
    // last transaction and the movement's. With June 5 and a March movement it is July 31, and
    // each month from March to July gets a row.
    struct Case {
        rt::Date last;
        rt::Date closing;
        std::string months;
    };
    const std::vector<Case> cases = {
        {rt::make_date(1, 20, 2024), rt::make_date(4, 30, 2024), "202403 202404"},
        {rt::make_date(6, 5, 2024), rt::make_date(7, 31, 2024),
         "202403 202404 202405 202406 202407"},
        {rt::no_date, rt::make_date(4, 30, 2024), "202403 202404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        // Rows left from a case with a later closing date would show up as extra months in the
        // next one.
        ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MVM").empty());
        last_transaction(c.last);
        // movement() leaves its row in MVM's buffer, where the control looks for it.
        movement("A1", {"EC", "2024", "03", 2, 4, 10});
        XOCONTROLARTICULOS(1);
        EXPECT_EQ(GLO.FCIERRE, c.closing);
        EXPECT_EQ(testkit::query_joined("SELECT ANO, MES FROM SAI ORDER BY ANO, MES", "{}{}"),
                  c.months);
    }
    // The month after March carries its 4 units at 10; the article's last transaction is
    // the movement's day when later.
    EXPECT_EQ(testkit::query_joined("SELECT Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI WHERE MES = "
                                    "'04'",
                                    "{} {} {} {}"),
              "4.0 0.0 10.0 0.0");
    // This reads what the last case left. It began without a date, so the movement's day, March 2,
    // was stored.
    EXPECT_EQ(testkit::query_value("SELECT F_ULTTRANS FROM ART"), "20240302");
}

TEST_F(InventoryControlTest, MonthsRebuiltFromTheClosingOfTheMonthBefore) {
    struct Case {
        const char* name;
        std::function<void(InventoryControlTest&)> setup;
        std::vector<Movement> movements;  // the first is the caller's
        std::string expected;
    };
    // Traced: January opens with 5 at 10 and takes 5 at 16, so (50 + 80) / 10 = 13. In the second
    // case 4 leave at the opening cost of 7, and the 6 left plus 6 at 12 give (42 + 72) / 12 =
    // 9.5.
    const std::vector<Case> cases = {
        {"January opens from December of the year before",
         [](InventoryControlTest& t) {
             // The period moves to January here, which is why the loop calls context() again
             // before each setup.
             GLO.ANO = "2024";
             GLO.MES = "01";
             t.balance("2023", "12", 2, 3, 8, 10);
         },
         {{"EC", "2024", "01", 5, 5, 16}},
         "202312 2.0 3.0 8.0 10.0; 202401 5.0 5.0 10.0 13.0; 202402 10.0 0.0 13.0 0.0"},
        {"an exit re-priced at the average of the month before's closing",
         [](InventoryControlTest& t) { t.balance("2024", "02", 0, 10, 0, 7); },
         {{"SD", "2024", "03", 5, 4, 0}, {"EC", "2024", "03", 6, 6, 12}},
         "202402 0.0 10.0 0.0 7.0; 202403 10.0 2.0 7.0 9.5; 202404 12.0 0.0 9.5 0.0"},
        {"a quantity exit alone leaves the cost as stored",
         [](InventoryControlTest& t) {
             // March is stored with cost 9 although it opens at 7. A quantity exit does not price
             // anything, so the 9 must survive and be April's opening cost.
             t.balance("2024", "02", 0, 10, 0, 7);
             t.balance("2024", "03", 10, 0, 7, 9);
         },
         {{"AS", "2024", "03", 5, 5, 0}},
         "202402 0.0 10.0 0.0 7.0; 202403 10.0 -5.0 7.0 9.0; 202404 5.0 0.0 9.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"SAI", "MVM", "MTRA"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + t).empty());
        }
        inventory_kit::context();
        // A control stores the movement's day as the article's last transaction, so the date is
        // cleared to keep one case from lengthening the months of the next.
        last_transaction(rt::no_date);
        c.setup(*this);
        // Zero means no movement has been added yet; the loop keeps the number of the first one.
        std::int32_t caller = 0;
        for (const Movement& m : c.movements) {
            const std::int32_t n = movement("A1", m);
            if (caller == 0) caller = n;
        }
        // The buffer holds the last movement added, so the first is read again by its number to be
        // the caller's.
        MVM.clear();
        MVM.CNSMVM = caller;
        ASSERT_TRUE(MVM.get(MVM.MVMLLAVE0));
        XOCONTROLARTICULOS(2);
        EXPECT_EQ(balances(), c.expected);
        EXPECT_EQ(rt::failure_count(), 0);
    }
}

TEST_F(InventoryControlTest, BatchesAndMonthlyTotalsByType) {
    ASSERT_TRUE(demo::upsert(ARTL, ARTL.ARTLLLAVE, [] {
        ARTL.COMPANIA = "PRINCIPAL";
        ARTL.BODEGA = "01";
        ARTL.ARTICULO = "A1";
        ARTL.LOTENROINTERNO = "L1";
    }));
    ASSERT_TRUE(demo::upsert(ARTL, ARTL.ARTLLLAVE, [] {
        ARTL.COMPANIA = "PRINCIPAL";
        ARTL.BODEGA = "01";
        ARTL.ARTICULO = "A1";
        ARTL.LOTENROINTERNO = "L2";
    }));
    // L1 closed February at 5 units costing 4; it does not move in March.
    ASSERT_TRUE(demo::upsert(SAIL, SAIL.SAILLLAVE, [] {
        SAIL.COMPANIA = "PRINCIPAL";
        SAIL.BODEGA = "01";
        SAIL.ANO = "2024";
        SAIL.MES = "02";
        SAIL.ARTICULO = "A1";
        SAIL.LOTENROINTERNO = "L1";
        SAIL.Q_INICIAL = 3;
        SAIL.EXIST = 2;
        SAIL.COSTO = 4;
    }));
    // Three old totals with different fates: AJ has movements in March that cancel out, CO has
    // none in a month that does have movements, and EC lies in April, where nothing moves.
    totals("03", "AJ", 9);
    totals("03", "CO", 1);
    totals("04", "EC", 3);
    const std::int32_t caller = movement("A1", {"EC", "2024", "03", 1, 6, 10, "L2"});
    // The kit leaves the batch costs unset, so the 6 units at 10 are stored here for L2's average
    // to start from.
    MVM.COSTOLOTE = 10;
    MVM.COSTOTOTLOTE = 60;
    ASSERT_TRUE(MVM.put());
    movement("A1", {"SD", "2024", "03", 2, 2, 0, "L2"});
    // The two adjustments name no batch and add up to 2 - 2 = 0, so they change neither L2 nor the
    // article's stock.
    movement("A1", {"AJ", "2024", "03", 3, 2, 0});
    movement("A1", {"AJ", "2024", "03", 4, -2, 0});
    MVM.clear();
    MVM.CNSMVM = caller;
    ASSERT_TRUE(MVM.get(MVM.MVMLLAVE0));
    XOCONTROLARTICULOS(1);
    // L1 has no March movement but still gets its rows: it opens at 3 + 2 = 5 costing 4 in March
    // and again in April. L2 ends March with 6 - 2 = 4 at 10.
    EXPECT_EQ(testkit::query_joined("SELECT MES, LOTENROINTERNO, Q_INICIAL, EXIST, COSTO_I, COSTO "
                                    "FROM SAIL ORDER BY MES, LOTENROINTERNO",
                                    "{} {} {} {} {} {}", "; "),
              "02 L1 3.0 2.0 0.0 4.0; 03 L1 5.0 0.0 4.0 0.0; 03 L2 0.0 4.0 0.0 10.0; "
              "04 L1 5.0 0.0 4.0 0.0; 04 L2 4.0 0.0 10.0 0.0");
    // The exit re-priced in the batch too.
    EXPECT_EQ(testkit::query_joined("SELECT COSTO, COSTO_TOTAL, COSTOLOTE, COSTOTOTLOTE FROM MVM "
                                    "WHERE TRANS = 'SD'",
                                    "{} {} {} {}"),
              "10.0 20.0 10.0 20.0");
    // AJ nets to 0 (its row goes), CO without movements stays, April without movements
    // loses its rows.
    EXPECT_EQ(mtra(),
              "03 CO UNICO 1.0 0.0; 03 EC L2 6.0 60.0; 03 EC UNICO 6.0 60.0; 03 SD L2 2.0 20.0; "
              "03 SD UNICO 2.0 20.0");
    EXPECT_EQ(balances(), "202403 0.0 4.0 0.0 10.0; 202404 4.0 0.0 10.0 0.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(InventoryControlTest, TheCallersMovementGetsItsQuantity) {
    // A2 has the control indicator "N", so the rebuild must write no balance for it.
    inventory_kit::article("A2", "N");
    struct Case {
        const char* article;
        std::string balances;
    };
    for (const Case& c :
         {Case{"A1", "202403 0.0 9.0 0.0 10.0; 202404 9.0 0.0 10.0 0.0"}, Case{"A2", ""}}) {
        SCOPED_TRACE(c.article);
        ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MVM").empty());
        const std::int32_t caller = movement(c.article, {"EC", "2024", "03", 1, 5, 10});
        movement(c.article, {"EC", "2024", "03", 2, 4, 10});
        // The buffer holds the second movement, so the first is read back to be the caller's.
        MVM.clear();
        MVM.CNSMVM = caller;
        ASSERT_TRUE(MVM.get(MVM.MVMLLAVE0));
        XOCONTROLARTICULOS(1);
        EXPECT_EQ(balances(c.article), c.balances);
        // Of the two movements just the caller's gets CANTIDAD, and it gets it for A2 as well,
        // where no balance is written.
        EXPECT_EQ(testkit::query_joined("SELECT CANTIDAD FROM MVM ORDER BY CNSMVM", "{}"),
                  "5.0 0.0");
        // The control must leave MVM's buffer on the movement it was called with.
        EXPECT_EQ(MVM.CNSMVM, caller);
    }
}

TEST_F(InventoryControlTest, VisualisePromptsAnsweredEndUndoTheCall) {
    // Called first so that the row exists for the UPDATE that turns the prompts on.
    LEERVSV("ControlArticulos01", 0, "Visualizar OControlArticulos", "Numerica", "");
    ASSERT_TRUE(testkit::query("UPDATE VSV SET DATO = '1' WHERE IDVARIABLE = 'ControlArticulos01'")
                    .empty());
    movement("A1", {"EC", "2024", "03", 1, 5, 10});
    ui_->stop_answer = rt::StopAnswer::Continue;
    XOCONTROLARTICULOS(1);
    // Counted before the second call, whose prompts would be added to it.
    const long shown = ui_->count(rt::UiEvent::Stop);
    EXPECT_GT(shown, 5);
    EXPECT_EQ(rt::failure_count(), 0);
    // With SAI empty, a row left behind by the interrupted call would show in the last check.
    ASSERT_TRUE(testkit::query("DELETE FROM SAI").empty());
    ui_->stop_answer = rt::StopAnswer::End;
    // Answering End throws rt::Halt out of the call, and the empty balance afterwards shows that
    // nothing it had written was kept.
    EXPECT_THROW(XOCONTROLARTICULOS(1), rt::Halt);
    EXPECT_EQ(balances(), "");
}

TEST_F(InventoryControlTest, ARefusedViewFilterGoesToTheErrorManager) {
    rt::ErrorManager errors;
    rt::set_table_errors(&errors);
    inventory::MovementView view;
    const std::string article = "A1";
    view.bind("LOC:ARTICULO", &article);
    // Accepted although the name is written in another case than the bound one, so names match
    // without regard to case.
    EXPECT_TRUE(view.set_filter("MVM:ARTICULO = LOC:articulo"));
    // Refused for MVM:NADA, which is not a field; the next one is refused for comparing with ">".
    // These two make up the two reports counted below.
    EXPECT_FALSE(view.set_filter("MVM:ARTICULO = LOC:ARTICULO AND MVM:NADA = LOC:ARTICULO"));
    EXPECT_FALSE(view.set_filter("MVM:ARTICULO > LOC:ARTICULO"));
    // errors is local to this test, so it is unset here and not left behind for later table
    // errors.
    rt::set_table_errors(nullptr);
    EXPECT_EQ(errors.reports(), 2);
    EXPECT_NE(errors.last().find("Error 43"), std::string::npos);
}

// The demo's overalls: December's balance as recorded, rebuilt the same by the control,
// with December's totals by type; a second control changes nothing.
TEST_F(InventoryControlTest, TheDemoOveralls) {
    demo::Summary summary;
    ASSERT_TRUE(demo::make_company(summary));
    GLO.ANO = "2026";
    GLO.MES = "12";
    const std::string recorded = balances("DOT-OVEROL");
    // This agrees with December's totals below: 27 in for 1,250,000 less 7 out for 315,000 leaves
    // 20 units worth 935,000, or 46,750 each.
    EXPECT_EQ(recorded, "202612 0.0 20.0 0.0 46750.0; 202701 20.0 0.0 46750.0 0.0");
    rt::OpenedHere mvm(MVM);
    // Newest first, so the movement the control starts from is the article's last one.
    ASSERT_TRUE(
        MVM.send_sql("SELECT * FROM MVM WHERE ARTICULO = 'DOT-OVEROL' ORDER BY F_TRANS DESC"));
    ASSERT_TRUE(MVM.next());
    XOCONTROLARTICULOS(1);
    EXPECT_EQ(GLO.FCIERRE, rt::make_date(1, 31, 2027));
    EXPECT_EQ(balances("DOT-OVEROL"), recorded);
    const std::string totals = testkit::query_joined(
        "SELECT MES, TRANS, CANTIDAD, COSTO_TOTAL FROM MTRA ORDER BY MES, TRANS", "{} {} {} {}",
        "; ");
    // The exits leave at 315,000 / 7 = 45,000 each.
    EXPECT_EQ(totals, "12 EC 27.0 1250000.0; 12 SD 7.0 315000.0");
    EXPECT_DOUBLE_EQ(OCONSUMO("01", "DOT-OVEROL", "CONS", "2026", "12", "2026", "12", "UNICO", "C"),
                     7);
    // The query is run again to put a movement back in the buffer before the second control.
    ASSERT_TRUE(
        MVM.send_sql("SELECT * FROM MVM WHERE ARTICULO = 'DOT-OVEROL' ORDER BY F_TRANS DESC"));
    ASSERT_TRUE(MVM.next());
    XOCONTROLARTICULOS(1);
    EXPECT_EQ(balances("DOT-OVEROL"), recorded);
    EXPECT_EQ(
        testkit::query_joined("SELECT MES, TRANS, CANTIDAD, COSTO_TOTAL FROM MTRA ORDER BY MES, "
                              "TRANS",
                              "{} {} {} {}", "; "),
        totals);
    InventoryPctoGroup pcto;
    // VERCOSTO takes no warehouse, so it is set in GLO. The call returns the 20 units in stock and
    // hands back the average cost in pcto.
    GLO.BODEGA = "01";
    EXPECT_DOUBLE_EQ(VERCOSTO("DOT-OVEROL", "2026", "12", pcto), 20);
    EXPECT_DOUBLE_EQ(pcto.COSTO, 46750);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
