// The current account's payment rows: their totals from the lines by the sign of each
// line's row, each stored alone by the row's key, and two users on one row at once.
#include "selfassessment/payments/current_account.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "data/schema.h"
#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/pgd.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace {

// Checks that the payment row's stored totals follow its lines and that each store touches only
// its own fields. Tests add lines to CCH, load one CCS row into the buffer with select_row(), call
// a store function, then compare the database through stored(). The buffer and the stored row can
// differ on purpose, so the order matters: a store works on whichever row select_row() last
// loaded. SetUp gives the rows 001 and 002 opposite signs and leaves a second payment row, EPS005,
// that must not change.
struct CurrentAccount : testkit::DbTest {
    std::shared_ptr<rt::ScriptedUi> ui = std::make_shared<rt::ScriptedUi>();

    void SetUp() override {
        DbTest::SetUp();
        // The scripted UI keeps the boxes as events, which the failed write test counts.
        rt::set_ui(ui);
        for (rt::Table* t : std::initializer_list<rt::Table*>{&CCS, &CCH, &PGD}) {
            ASSERT_TRUE(t->open()) << t->name();
        }
        row("001", "+");
        row("002", "-");
        payment_row("230301", "PE");
        payment_row("EPS005", "SA");
    }
    void TearDown() override {
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    void row(const char* number, const char* sign) {
        PGD.clear();
        PGD.SERVICIO = "PE";
        PGD.RENGLON = number;
        PGD.SIGNO = sign;
        ASSERT_TRUE(PGD.add()) << rt::driver_message();
    }
    void payment_row(const char* entity, const char* service) {
        CCS.clear();
        CCS.ANO = "2026";
        CCS.MES = "12";
        CCS.EMP_SS = entity;
        CCS.SUCURSAL = "PRINCIPAL";
        CCS.SERVICIO = service;
        // Three different amounts, so a total that was left alone, or written into the wrong
        // field, shows in the text of stored(): "5 6 7 20270104 T BCO01" before any store.
        CCS.VLR_FACT = 5;
        CCS.VLR_LIQ = 6;
        CCS.VLR_PAG = 7;
        CCS.CAJA = "BCO01";
        CCS.FORM_PAGO = "T";
        CCS.F_PAGO = rt::make_date(1, 4, 2027);
        ASSERT_TRUE(CCS.add()) << rt::driver_message();
    }
    // Adds the line only; the totals in CCS stay as they were until a store function runs. The
    // same number may be added repeatedly, as the two-user test does.
    static void line(const char* number, double invoiced, double liquidated, double payable,
                     const char* entity = "230301", const char* month = "12") {
        CCH.clear();
        CCH.ANO = "2026";
        CCH.MES = month;
        CCH.EMP_SS = entity;
        CCH.SUCURSAL = "PRINCIPAL";
        CCH.SERVICIO = "PE";
        CCH.RENGLON = number;
        CCH.VLR_FACT = invoiced;
        CCH.VLR_LIQ = liquidated;
        CCH.VLR_PAG = payable;
        ASSERT_TRUE(CCH.add()) << rt::driver_message();
    }
    // The 230301 row in CCS's buffer, as a list leaves it (its other fields as read then).
    static void select_row() {
        CCS.clear();
        CCS.ANO = "2026";
        CCS.MES = "12";
        CCS.EMP_SS = "230301";
        CCS.SUCURSAL = "PRINCIPAL";
        CCS.SERVICIO = "PE";
        ASSERT_TRUE(CCS.get(CCS.CCSLLAVE1));
    }
    // Reads by SQL and not from CCS's buffer, so a value changed only in memory cannot pass for a
    // stored one. The entity alone picks the row because SetUp gives each entity a single one.
    static std::string stored(const char* entity = "230301") {
        return testkit::query_value(
            std::string("SELECT CAST(VLR_FACT AS INTEGER) || ' ' || CAST(VLR_LIQ AS INTEGER) || "
                        "' ' || CAST(VLR_PAG AS INTEGER) || ' ' || F_PAGO || ' ' || FORM_PAGO || "
                        "' ' || CAJA FROM CCS WHERE EMP_SS = '") +
            entity + "'");
    }
};

TEST_F(CurrentAccount, TheTotalsByTheSignOfEachLinesRow) {
    line("001", 100, 90, 80);
    line("002", 30, 20, 10);
    line("003", 50, 50, 50);                  // a row the service lacks: in no total
    line("001", 1000, 1000, 1000, "EPS005");  // another payment row's
    // Same entity and row number but November: the month must keep it out of December's totals.
    line("001", 1000, 1000, 1000, "230301", "11");
    select_row();
    // Invoiced is 100 - 30 = 70, with the 50 of row 003 ignored; the 6 and 7 must survive this
    // call.
    ASSERT_TRUE(BENO2::store_invoiced_total());
    EXPECT_DOUBLE_EQ(CCS.VLR_FACT, 70);
    EXPECT_EQ(stored(), "70 6 7 20270104 T BCO01") << "the invoiced total alone";
    // Liquidated is 90 - 20 = 70, but payable stays at the 80 of row 001: the 10 of row 002 is not
    // taken off it.
    ASSERT_TRUE(BENO2::store_paid_totals());
    // A deduction lowers the liquidated total only.
    EXPECT_EQ(stored(), "70 70 80 20270104 T BCO01");
    EXPECT_EQ(stored("EPS005"), "5 6 7 20270104 T BCO01");

    // Every line gone: the totals 0.
    ASSERT_TRUE(testkit::query("DELETE FROM CCH").empty());
    // With no lines the sums must be written as 0, not skipped, or the old 70 and 80 would remain.
    ASSERT_TRUE(BENO2::store_paid_totals());
    ASSERT_TRUE(BENO2::store_invoiced_total());
    EXPECT_EQ(stored(), "0 0 0 20270104 T BCO01");
}

TEST_F(CurrentAccount, EachWriteKeepsWhatOthersStoredMeanwhile) {
    line("001", 100, 90, 80);
    select_row();
    // Another window stores the payment and the invoiced total after this buffer was read.
    ASSERT_TRUE(testkit::query("UPDATE CCS SET VLR_FACT = 999, F_PAGO = '20270105', "
                               "FORM_PAGO = 'C', CAJA = 'CAJA2' WHERE EMP_SS = '230301'")
                    .empty());
    // The buffer still holds invoiced 5 and the old payment, so writing the whole record back here
    // would undo the 999 and the payment just stored.
    ASSERT_TRUE(BENO2::store_paid_totals());
    EXPECT_EQ(stored(), "999 90 80 20270105 C CAJA2");
    // The payment stores its three fields alone, the buffer's stale totals left out.
    CCS.F_PAGO = rt::make_date(1, 6, 2027);
    CCS.FORM_PAGO = "E";
    CCS.CAJA = "BCO02";
    // A marker value: if the payment stored more than its own fields, this 1 would replace the
    // 999.
    CCS.VLR_FACT = 1;
    ASSERT_TRUE(BENO2::store_payment());
    EXPECT_EQ(stored(), "999 90 80 20270106 E BCO02");
}

TEST_F(CurrentAccount, AFailedWriteIsTracedCountedAndShown) {
    line("001", 100, 90, 80);
    select_row();
    ASSERT_TRUE(testkit::refuse_writes("CCS", "UPDATE", "disco lleno"));
    // Starts the count from zero so that the 2 expected below comes from the two refused stores
    // alone.
    rt::reset_failure_count();
    EXPECT_FALSE(BENO2::store_paid_totals());
    EXPECT_FALSE(BENO2::store_payment());
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_EQ(trace_count("No se pudo guardar los totales liquidado y a pagar de la cuenta "
                          "corriente 2026/12 230301 PRINCIPAL PE: "),
              1);
    EXPECT_EQ(trace_count("No se pudo guardar el pago de la cuenta corriente "), 1);
    ASSERT_EQ(ui->events.size(), 2u) << "both shown";
    EXPECT_EQ(ui->events[0].caption, "Atención");
    ASSERT_TRUE(testkit::allow_writes("CCS"));
    EXPECT_EQ(stored(), "5 6 7 20270104 T BCO01") << "nothing half stored";
}

TEST_F(CurrentAccount, TwoUsersAddingLinesToOneRowAtOnce) {
    constexpr int kEach = 40;
    auto add_lines = [&] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        // Each pass adds its line before summing, so whichever recompute runs last must see all 80
        // lines. If a sum could be taken before the other user's line and stored after his total,
        // the row could end below 80.
        for (int n = 0; n < kEach; ++n) {
            line("001", 1, 1, 1);  // the line form's store, then the window's recompute
            select_row();
            ASSERT_TRUE(BENO2::store_paid_totals());
        }
        // The connection is local to this lambda, so the tables are closed and the thread's
        // pointer to it dropped before it is destroyed.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    std::thread first(add_lines), second(add_lines);
    first.join();
    second.join();
    EXPECT_EQ(stored(), "5 80 80 20270104 T BCO01") << "every line of both counted";
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(CurrentAccount, ARecomputeWaitsForTheLineAnotherUserIsStoring) {
    line("001", 100, 90, 80);
    // Another user's line stored, its transaction still open, the row locked.
    auto other = std::make_unique<rt::Transaction>();
    ASSERT_TRUE(other->active());
    line("001", 10, 10, 10);
    // Changes no value; it is there to hold the row's lock until the commit.
    ASSERT_TRUE(testkit::query("UPDATE CCS SET CAJA = CAJA WHERE EMP_SS = '230301'").empty());
    bool stored_totals = false;
    std::thread recompute([&] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        select_row();
        stored_totals = BENO2::store_paid_totals();
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    });
    // Gives the other thread time to reach the locked row. A slower thread would only start after
    // the commit and get the same totals, so the delay cannot make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(other->commit());
    other.reset();
    // stored_totals is written by the thread, so it is read only after the join.
    recompute.join();
    EXPECT_TRUE(stored_totals);
    // 90 + 10 liquidated and 80 + 10 payable; a sum taken without waiting would give 90 and 80.
    EXPECT_EQ(stored(), "5 100 90 20270104 T BCO01") << "the other user's line counted";
}

// Built straight on DbTest, without the rows CurrentAccount adds, so that CCS holds only what the
// demo company writes.
struct CurrentAccountDemo : testkit::DbTest {};

TEST_F(CurrentAccountDemo, DecembersPaymentRowsAreTheSumsOfTheirLines) {
    // The second run meets the rows of the first and must succeed without adding lines or doubling
    // totals.
    for (int twice = 0; twice < 2; ++twice) {
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
    }
    EXPECT_EQ(testkit::query_joined("SELECT EMP_SS, SERVICIO, CAST(VLR_FACT AS INTEGER), "
                                    "CAST(VLR_LIQ AS INTEGER), CAST(VLR_PAG AS INTEGER) FROM CCS "
                                    "WHERE ANO = '2026' AND MES = '12' ORDER BY EMP_SS",
                                    "{} {} {} {} {}", "; "),
              "14-28 RP 253100 253100 253100; 230301 PE 8180900 8180900 8180900; "
              "EPS005 SA 3459200 3459200 3459200");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CCH"), "4") << "never added twice";
    for (const auto& [entity, service] :
         {std::pair{"230301", "PE"}, {"14-28", "RP"}, {"EPS005", "SA"}}) {
        // Sums the lines afresh from the key passed in, with no row selected first, and must agree
        // with what the demo stored.
        const BENO2::AccountTotals t =
            BENO2::account_totals("2026", "12", entity, "PRINCIPAL", service);
        EXPECT_EQ(rt::num_text(t.invoiced) + " " + rt::num_text(t.liquidated) + " " +
                      rt::num_text(t.payable),
                  testkit::query_value(std::string("SELECT CAST(VLR_FACT AS INTEGER) || ' ' || "
                                                   "CAST(VLR_LIQ AS INTEGER) || ' ' || "
                                                   "CAST(VLR_PAG AS INTEGER) FROM CCS WHERE "
                                                   "EMP_SS = '") +
                                       entity + "'"))
            << entity;
    }
}

}  // namespace
