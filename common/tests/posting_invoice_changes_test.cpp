// An invoice's changes carried to its unpaid payment orders: the number on their open items,
// their open lines from the invoice's items of the same instalment, their bank movements
// made again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#include "common/posting.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cpb.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "testkit/testkit.h"

namespace {

// Sets up invoice F1 with two items and payment orders whose rows deliberately disagree with it,
// then runs FN_CHGFCT through carry() and reads what was brought into line. order() writes an
// order with the old number FV-VIEJO and two lines on account 999999, in the state the test gives.
// make_movement() builds an order's bank movement from those old lines, so it has to run before
// carry(). items(), lines() and movement_lines() return the rows as text, in which an old value
// left standing is easy to see.
class InvoiceChangesTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        GLO.CIAUSR = "PRINCIPAL";
        GLO.IDSEDE = "";
        GLO.USUARIO = "PRUEBAS";
        GLO.FCIERRE = rt::make_date(12, 31, 2026);
        // Bank, branch and account match those on the order's item. The accounting code 11100507
        // is the account of the credit line that closes each bank movement.
        ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = "07";
            BCT.SUCURSAL = "001";
            BCT.CTA_BCO = "C07";
            BCT.COD_CONTABLE = "11100507";
        }));
        ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [] {
            CPB.CPTBCO = "11100507";
            CPB.IND_APLICA = "4";
        }));
        // CHQ is the payment form written on each order's item.
        ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [] {
            FPF.FORMAPAGO = "CHQ";
            FPF.EGRESOBCO = "C";
            FPF.CPTBCO = "CPTCHQ";
        }));
        ASSERT_TRUE(demo::upsert(FCT, FCT.FCTLLAVE0, [] {
            FCT.CNSFCT = "F1";
            FCT.COMPANIA = "PRINCIPAL";
            FCT.N_FACTURA = "FV-NUEVO";
            FCT.CLASE = "P";
        }));
        // The two items differ in account, cost centre and detail, so a line that took the values
        // of the wrong item would show in the text.
        item(1, "220505", "CC1");
        item(2, "220510", "CC2");
    }
    static void item(std::int16_t n, const std::string& account, const std::string& cost_centre) {
        ASSERT_TRUE(demo::upsert(FCTI, FCTI.FCTILLAVE, [&] {
            FCTI.CNSFCT = "F1";
            FCTI.N_CUOTA = n;
            FCTI.IMPUTACION = account;
            FCTI.DB_CR = "CR";
            FCTI.CXP_CXC = "1";
            FCTI.CCOSTO = cost_centre;
            FCTI.IDTERCERO = "T55";
            FCTI.DETALLE = "ITEM " + std::to_string(n);
        }));
    }
    // The state goes on the order's item and on both of its lines. In these tests an empty state
    // marks what is still open, and "2" marks rows that must stay as they are.
    static void order(const std::string& number, const std::string& state) {
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.CNSCIG = number;
            CIG.CLASE = "P";
            CIG.N_ORDEN = "OP-" + number;
            CIG.FECHA = rt::make_date(12, 18, 2026);
            CIG.IDTERCERO = "T55";
            CIG.VALOR = 100;
        }));
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [&] {
            CIGD.CNSCIG = number;
            CIGD.CNSFCT = "F1";
            CIGD.N_FACTURA = "FV-VIEJO";
            CIGD.FORMAPAGO = "CHQ";
            CIGD.BANCO = "07";
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "C07";
            CIGD.VALOR = 100;
            CIGD.ESTADO = state;
        }));
        for (int n : {1, 2}) {
            // The account 999999 belongs to neither item of the invoice, and cost centre, third
            // party and detail are not given, so an untouched line is recognised by its account
            // and its blanks.
            ASSERT_TRUE(testkit::query("INSERT INTO CIGH (CNSCIG, CNSFCT, N_CUOTA, IMPUTACION, "
                                       "DB_CR, CXP_CXC, ESTADO, VALOR) VALUES ('" +
                                       number + "', 'F1', " + std::to_string(n) +
                                       ", '999999', 'CR', '1', '" + state + "', 50)")
                            .empty());
        }
    }
    static std::string items() {
        return testkit::query_joined("SELECT CNSCIG, N_FACTURA FROM CIGD ORDER BY CNSCIG", "{}:{}",
                                     " ");
    }
    // Empty columns keep their separators, so an untouched line ends in three spaces, as in "O2/1
    // 999999   ". The expected texts need those spaces.
    static std::string lines() {
        return testkit::query_joined(
            "SELECT CNSCIG, N_CUOTA, IMPUTACION, CCOSTO, IDTERCERO, DETALLE FROM CIGH ORDER BY "
            "CNSCIG, N_CUOTA",
            "{}/{} {} {} {} {}", "; ");
    }
    // Finds the movement through the order's number in TABLACNS. An order without a movement gives
    // an empty text.
    static std::string movement_lines(const std::string& order) {
        return testkit::query_joined(
            "SELECT ITEM, CONCEPTO, DB_CR, VALOR FROM MBCD WHERE CNSMBC = (SELECT CNSMBC FROM MBC "
            "WHERE TABLACNS = '" +
                order + "') ORDER BY ITEM",
            "{} {} {} {}", "; ");
    }
    // Only the order's key is set in the cleared buffer before the call. A result of 0 is success.
    static std::uint8_t make_movement(const std::string& order) {
        CIG.clear();
        CIG.CNSCIG = order;
        return CREAR_MBC("", 0);
    }
    // The invoice is read into its buffer first, so FN_CHGFCT starts from the stored row with the
    // number FV-NUEVO. The check is an EXPECT because a function that returns a value cannot hold
    // an ASSERT.
    static std::uint8_t carry() {
        FCT.clear();
        FCT.CNSFCT = "F1";
        EXPECT_TRUE(FCT.get(FCT.FCTLLAVE0));
        return FN_CHGFCT();
    }
};

TEST_F(InvoiceChangesTest, NothingUnpaidChangesNothing) {
    // The only order is in state "2", so there is no open item to carry anything to.
    order("O1", "2");
    const std::string before = items() + " | " + lines();
    EXPECT_EQ(carry(), 0);
    EXPECT_EQ(items() + " | " + lines(), before);
    // Nothing to carry: not even the parameters are read.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = "
                                   "'CIG:NRO_EGRESO'"),
              "0");
}

TEST_F(InvoiceChangesTest, OpenItemsTakeTheNumberAndEachLineItsOwnItem) {
    // One open order and one in state "2" on the same invoice: the first must change and the
    // second must not, within a single call.
    order("O1", "");
    order("O2", "2");
    EXPECT_EQ(carry(), 0) << testing::PrintToString(trace());
    EXPECT_EQ(items(), "O1:FV-NUEVO O2:FV-VIEJO");
    EXPECT_EQ(lines(),
              "O1/1 220505 CC1 T55 ITEM 1; O1/2 220510 CC2 T55 ITEM 2; O2/1 999999   ; O2/2 "
              "999999   ");
    // Without a movement on its first item the order's movement is left alone.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "0");
}

TEST_F(InvoiceChangesTest, AnOrderWithAMovementHasItMadeAgain) {
    order("O1", "");
    // Made before the change, so its debit lines still carry 999999. This is the movement that
    // carry() has to replace.
    ASSERT_EQ(make_movement("O1"), 0) << testing::PrintToString(trace());
    ASSERT_EQ(movement_lines("O1"),
              "0001 999999 DB 100.0; 0002 999999 DB 100.0; 0003 11100507 CR "
              "200.0");
    EXPECT_EQ(carry(), 0) << testing::PrintToString(trace());
    // The debits move to 220505 and 220510, while the amounts and the bank's credit line stay as
    // they were. The count of one below shows that the movement was replaced and not added to.
    EXPECT_EQ(movement_lines("O1"),
              "0001 220505 DB 100.0; 0002 220510 DB 100.0; 0003 11100507 CR "
              "200.0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "1");
}

TEST_F(InvoiceChangesTest, AFailedMovementStopsTheOrdersAfterIt) {
    // Each of the three orders gets its movement first, so an old account in a movement afterwards
    // means that it was not made again.
    for (const char* o : {"O1", "O2", "O3"}) {
        order(o, "");
        ASSERT_EQ(make_movement(o), 0) << testing::PrintToString(trace());
        // A movement's number is the clock's hundredths: one each.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string second = testkit::query_value("SELECT CNSMBC FROM MBC WHERE TABLACNS = 'O2'");
    // The refusal is tied to the number of O2's present movement, so it strikes only if the
    // movement made again keeps that number. The movements of O1 and O3 can be written freely.
    ASSERT_TRUE(
        testkit::refuse_writes("MBCD", "INSERT", "rechazada", "NEW.CNSMBC = '" + second + "'"));
    EXPECT_EQ(carry(), 1);
    EXPECT_TRUE(trace_has("ERROR AL ACTUALIZAR MOVIMIENTO BANCARIO (MBC), FUNCIÓN Crear_MBC()"))
        << testing::PrintToString(trace());
    // O1 comes before the failure and keeps its new lines: the failure of O2 does not undo the
    // order already finished.
    EXPECT_EQ(movement_lines("O1"),
              "0001 220505 DB 100.0; 0002 220510 DB 100.0; 0003 11100507 CR "
              "200.0");
    // O3 still has 999999 although nothing blocked its own movement, which shows that the run
    // ended at O2 and did not skip past it.
    EXPECT_EQ(movement_lines("O3"),
              "0001 999999 DB 100.0; 0002 999999 DB 100.0; 0003 11100507 CR "
              "200.0");
}

}  // namespace
