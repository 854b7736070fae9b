// The annulment and the reversal of a payment order: what the order paid given back to its
// invoices, items and notes, the cash fund unlinked, and nothing changed when the order is
// refused or a step fails.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/params.h"
#include "common/posting.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cign.h"
#include "data/tables/cpc.h"
#include "data/tables/facj.h"
#include "data/tables/faf.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mbc.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "demo/rows.h"
#include "posting_kit.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace {

class AnnulmentTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        GLO.TP_APLICACION = "1";
        rows();
    }
    void TearDown() override {
        GLO.TP_APLICACION = "";
        PostingTest::TearDown();
    }

    // Order O1 of 1,000 pays invoice F1: its item 1 (900 of 1,000 paid) and the
    // withholding item 2 the order made (100, credit).
    static void rows() {
        order();
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [] {
            CIGD.CNSCIG = "O1";
            CIGD.CNSFCT = "F1";
            CIGD.N_FACTURA = "FAC-1";
            CIGD.VALOR = 1000;
            CIGD.ESTADO = "1";
        }));
        line(1, "220505", "DB", 900);
        line(2, "236540", "CR", 100);
        invoice(1000, 900, 900);
        item(1, "DB", 1000, 900);
        item(2, "CR", 100, 100, "R");
    }
    // The fixture's rows as they were at the start, for the next case of a table.
    static void fresh() {
        for (const char* t : {"CIG", "CIGD", "CIGH", "CIGN", "FCT", "FCTI", "NDC", "NDCH", "FAF",
                              "FACJ", "MBC", "CPC"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + t).empty());
        }
        rows();
    }

    static void order(double value = 1000, const char* type = "", const char* number = "",
                      const char* year = "", const char* month = "") {
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.CNSCIG = "O1";
            CIG.COMPANIA = "PRINCIPAL";
            CIG.N_ORDEN = "77";
            CIG.VALOR = value;
            CIG.ESTADO = "1";
            CIG.COMPROBANTE = type;
            CIG.DOCUMENTO = number;
            CIG.ANOCNT = year;
            CIG.MESCNT = month;
        }));
    }
    static void line(std::int16_t n, const char* account, const char* side, double value,
                     const char* note = "", std::int16_t note_line = 0) {
        // CIGH's key is not unique: each line is added as a new row.
        rt::OpenedHere cigh(CIGH);
        CIGH.clear();
        CIGH.CNSCIG = "O1";
        CIGH.CNSFCT = "F1";
        CIGH.N_CUOTA = n;
        CIGH.IMPUTACION = account;
        CIGH.DB_CR = side;
        CIGH.VALOR = value;
        CIGH.ESTADO = "1";
        CIGH.NDCCNS = note;
        CIGH.N_NDCH = note_line;
        ASSERT_TRUE(CIGH.add()) << rt::driver_message();
    }
    static void invoice(double value, double total, double paid) {
        ASSERT_TRUE(demo::upsert(FCT, FCT.FCTLLAVE0, [&] {
            FCT.CNSFCT = "F1";
            FCT.COMPANIA = "PRINCIPAL";
            FCT.N_FACTURA = "FAC-1";
            FCT.VR_FACTURA = value;
            FCT.VR_TOTAL = total;
            FCT.ACUM_PAG = paid;
        }));
    }
    static void item(std::int16_t n, const char* side, double total, double paid,
                     const char* note = "", const char* movement = "") {
        ASSERT_TRUE(demo::upsert(FCTI, FCTI.FCTILLAVE, [&] {
            FCTI.CNSFCT = "F1";
            FCTI.N_CUOTA = n;
            FCTI.DB_CR = side;
            FCTI.VR_TOTAL = total;
            FCTI.ACUM_PAG = paid;
            FCTI.N_NOTA = note;
            FCTI.CNSCIG = "O1";
            FCTI.CXP_CXC = "1";
            FCTI.CNSMBC = movement;
        }));
    }
    // Note N1 applied 100 to the order through its line 1.
    static void note(const char* applied_to_invoice = "0", const char* follows = "0") {
        ASSERT_TRUE(demo::upsert(NDC, NDC.NDCLLAVE, [] {
            NDC.NDCCNS = "N1";
            NDC.N_NOTA = "NC-1";
            NDC.VR_APLICADO = 100;
        }));
        ASSERT_TRUE(demo::upsert(NDCH, NDCH.NDCHLLAVE, [&] {
            NDCH.NDCCNS = "N1";
            NDCH.N_CUOTA = 1;
            NDCH.IMPUTACION = "220505";
            NDCH.CNSFCT = "F1";
            NDCH.N_FACTURA = "FAC-1";
            NDCH.ESTADO = "1";
            NDCH.VR_APLICA = 100;
            NDCH.N_APLICA = 1;
            NDCH.CNSCIG = "O1";
            NDCH.IND_FCT = applied_to_invoice;
            NDCH.IND_NDC = follows;
        }));
    }
    static void parameter(const std::string& key, const std::string& value) {
        LEERVSV(key, 0, "prueba", "Numerica", "0");
        ASSERT_TRUE(
            testkit::query("UPDATE VSV SET DATO = '" + value + "' WHERE IDVARIABLE = '" + key + "'")
                .empty());
    }
    static std::string states() {
        return testkit::query_value("SELECT ESTADO FROM CIG WHERE CNSCIG = 'O1'") + "/" +
               testkit::query_joined("SELECT ESTADO FROM CIGD ORDER BY CNSFCT", "{}", ",") + "/" +
               testkit::query_joined("SELECT ESTADO FROM CIGH ORDER BY N_CUOTA", "{}", ",");
    }
    // The invoice (value, total, paid) and its items (number side total paid order).
    static std::string invoice_state() {
        return testkit::query_joined("SELECT VR_FACTURA, VR_TOTAL, ACUM_PAG FROM FCT", "{} {} {}",
                                     ",") +
               " | " +
               testkit::query_joined(
                   "SELECT N_CUOTA, VR_TOTAL, ACUM_PAG, CNSCIG FROM FCTI ORDER BY N_CUOTA",
                   "{}:{}/{}/{}", ",");
    }
    long boxes_with(const std::string& text) const {
        long n = 0;
        for (const auto& e : ui_->events) n += e.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    static std::uint8_t revert(const char* state) {
        CIG.clear();
        CIG.CNSCIG = "O1";
        CIG.get(CIG.CIGLLAVE0);
        return REVCIG(state);
    }
};

TEST_F(AnnulmentTest, TheAnnulmentGivesBackWhatTheOrderPaid) {
    struct Case {
        const char* name;
        const char* keep_withholdings;
        const char* invoice;
    };
    const Case cases[] = {
        // The withholding item the order made is deleted; the invoice is its debit item.
        {"withholding deleted", "0", "1000.0 1000.0 0.0 | 1:1000.0/0.0/"},
        // Kept, it stays and takes its credit off the value.
        {"withholding kept", "1", "900.0 900.0 0.0 | 1:1000.0/0.0/,2:100.0/0.0/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        parameter("FCTI:NoBorrarRET", c.keep_withholdings);
        const long failures = rt::failure_count();
        O_ANULACIG("O1", "N");
        EXPECT_EQ(rt::failure_count(), failures) << testing::PrintToString(trace());
        EXPECT_EQ(states(), "A/A/A,A");
        EXPECT_EQ(invoice_state(), c.invoice);
    }
}

TEST_F(AnnulmentTest, TheNotesAreReleasedAndTheirShareGivenBack) {
    // The note's 100 over the order's 1,000: each line gives back a tenth more.
    note();
    item(1, "DB", 1000, 990);
    item(2, "CR", 100, 110, "R");
    O_ANULACIG("O1", "N");
    EXPECT_EQ(testkit::query_value("SELECT VR_APLICADO FROM NDC"), "0.0");
    EXPECT_EQ(testkit::query_joined("SELECT CNSFCT, N_FACTURA, ESTADO, VR_APLICA, N_APLICA, CNSCIG "
                                    "FROM NDCH",
                                    "[{}|{}|{}|{}|{}|{}]", ","),
              "[|||0.0|0|]");
    EXPECT_EQ(invoice_state(), "1000.0 1000.0 0.0 | 1:1000.0/0.0/");

    // A remainder under half a unit is no debt left; more than half stays as it is.
    struct Case {
        double paid;
        const char* left;
    };
    for (const Case c : {Case{900.4, "0.0"}, Case{900.6, "0.6"}, Case{899.6, "0.0"}}) {
        SCOPED_TRACE(c.paid);
        fresh();
        item(1, "DB", 1000, c.paid);
        O_ANULACIG("O1", "N");
        EXPECT_EQ(testkit::query_value("SELECT ACUM_PAG FROM FCTI WHERE N_CUOTA = 1"), c.left);
    }
}

TEST_F(AnnulmentTest, ACashFundLosesTheInvoicesOfTheOrder) {
    ASSERT_TRUE(demo::upsert(FACJ, FACJ.FACJLLAVE, [] {
        FACJ.CNSFACJ = 5;
        FACJ.VR_TOTAL = 1000;
    }));
    ASSERT_TRUE(demo::upsert(FAF, FAF.FAFLLAVE, [] {
        FAF.CNSFACJ = 5;
        FAF.CNSFCT = "F1";
        FAF.VALOR = 300.7;
    }));
    // "N": the fund is never read.
    O_ANULACIG("O1", "N");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FAF"), "1");
    EXPECT_EQ(testkit::query_value("SELECT VR_TOTAL FROM FACJ"), "1000.0");

    fresh();
    ASSERT_TRUE(demo::upsert(FACJ, FACJ.FACJLLAVE, [] {
        FACJ.CNSFACJ = 5;
        FACJ.VR_TOTAL = 1000;
    }));
    ASSERT_TRUE(demo::upsert(FAF, FAF.FAFLLAVE, [] {
        FAF.CNSFACJ = 5;
        FAF.CNSFCT = "F1";
        FAF.VALOR = 300.7;
    }));
    O_ANULACIG("O1", "5");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM FAF"), "0");
    EXPECT_EQ(testkit::query_value("SELECT VR_TOTAL FROM FACJ"), "700.0");  // whole units

    // A fund key that is no number changes nothing and is reported.
    const long failures = rt::failure_count();
    O_ANULACIG("O1", "5 OR 1=1");
    EXPECT_EQ(rt::failure_count(), failures + 1);
    EXPECT_TRUE(trace_has("CAJA MENOR 5 OR 1=1 NO VALIDA"));
}

TEST_F(AnnulmentTest, AnOrderOfNoValueIsMarkedAndChangesNoInvoice) {
    order(0);
    note();
    const std::string before = invoice_state();
    O_ANULACIG("O1", "N");
    EXPECT_EQ(states(), "A/A/A,A");
    EXPECT_EQ(testkit::query_value("SELECT VR_APLICADO FROM NDC"), "0.0");
    EXPECT_EQ(invoice_state(), before);
}

TEST_F(AnnulmentTest, RefusedOrFailedOrdersChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> given;
        const char* trace;
    };
    const Case cases[] = {
        {"posted in a closed period",
         [] {
             order(1000, "CE", "000001", "2026", "11");
             ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [] {
                 CPC.COMPANIA = "PRINCIPAL";
                 CPC.ANO = "2026";
                 CPC.MES = "11";
                 CPC.CERRADO = 1;
             }));
         },
         "ORDEN 77 EN PERIODO CONTABLE 202611 CERRADO: NO SE ANULA"},
        // A line applies a note line that does not exist: the marks made before it undone.
        {"a note line missing", [] { line(3, "220505", "DB", 0, "N9", 4); }, "NDCH "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.given();
        const std::string before = states() + " " + invoice_state();
        const long failures = rt::failure_count();
        O_ANULACIG("O1", "N");
        EXPECT_EQ(states() + " " + invoice_state(), before);
        EXPECT_GT(rt::failure_count(), failures);
        EXPECT_TRUE(trace_has(c.trace)) << testing::PrintToString(trace());
    }
}

TEST_F(AnnulmentTest, APostedOrderIsAnnulledNamingItsVoucherOnce) {
    order(1000, "CE", "000001", "2026", "12");
    O_ANULACIG("O1", "N");
    EXPECT_EQ(states(), "A/A/A,A");
    EXPECT_TRUE(trace_has("ORDEN 77 CONTABILIZADA EN EL COMPROBANTE CE 000001"));
    EXPECT_EQ(boxes_with("comprobante CE 000001"), 1);
    const std::string after = invoice_state();

    // Annulled again: nothing is given back twice.
    const long failures = rt::failure_count();
    O_ANULACIG("O1", "N");
    EXPECT_EQ(invoice_state(), after);
    EXPECT_EQ(rt::failure_count(), failures);
    EXPECT_EQ(boxes_with("ya está en el estado \"A\""), 1);
}

TEST_F(AnnulmentTest, TwoAnnulmentsAtOnceGiveBackOnce) {
    auto run = [this] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        O_ANULACIG("O1", "N");
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    item(1, "DB", 1000, 1900);  // what a second give-back would show
    {
        std::thread a(run), b(run);
        a.join();
        b.join();
    }
    EXPECT_EQ(states(), "A/A/A,A");
    EXPECT_EQ(invoice_state(), "1000.0 1000.0 1000.0 | 1:1000.0/1000.0/");
}

TEST_F(AnnulmentTest, TheReversalGivesBackAndZeroesTheBankMovement) {
    // Item 1 was paid through bank movement M1; line 3 applies line 1 of note N1, whose
    // applied amount follows its lines.
    auto given = [] {
        ASSERT_TRUE(demo::upsert(MBC, MBC.MBCLLAVE0, [] {
            MBC.CNSMBC = "M1";
            MBC.VALOR = 900;
        }));
        ASSERT_TRUE(demo::upsert(CIGN, CIGN.CIGNLLAVE, [] {
            CIGN.CNSCIG = "O1";
            CIGN.CNSFCT = "F1";
            CIGN.ESTADO = "1";
        }));
        item(1, "DB", 1000, 900.5, "", "M1");
        note("1", "1");
        line(3, "220505", "DB", 0, "N1", 1);
    };
    struct Case {
        const char* name;
        const char* rounding;
        const char* invoice;
    };
    const Case cases[] = {
        // The invoice's paid amount less what the order paid on it (CIGD 1,000); its value
        // the items that count, the withholding deleted.
        {"as computed", "0", "1000.0 1000.0 -100.0 | 1:1000.0/0.5/O1"},
        {"in whole units", "1", "1000.0 1000.0 -100.0 | 1:1000.0/1.0/O1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        given();
        parameter("CIG:RoundCIG", c.rounding);
        EXPECT_EQ(revert("0"), 0) << testing::PrintToString(trace());
        EXPECT_EQ(states(), "0/0/0,0,0");
        EXPECT_EQ(testkit::query_value("SELECT ESTADO FROM CIGN"), "0");
        EXPECT_EQ(invoice_state(), c.invoice);
        EXPECT_EQ(testkit::query_value("SELECT VALOR FROM MBC"), "0.0");
        EXPECT_EQ(testkit::query_value("SELECT VR_APLICADO FROM NDC"), "0.0");
        EXPECT_EQ(testkit::query_value("SELECT CNSCIG || '/' || IND_FCT FROM NDCH"), "XXX/0");
        EXPECT_EQ(CIG.ESTADO.clip(), "0");  // the buffer holds the order as stored
    }
    // The same state again: nothing given back twice.
    const std::string after = invoice_state();
    EXPECT_EQ(revert("0"), 0);
    EXPECT_EQ(invoice_state(), after);
}

TEST_F(AnnulmentTest, TheReversalRefusesOrDoesNothing) {
    const std::string before = states() + " " + invoice_state();
    // Another application type: nothing, and no failure.
    GLO.TP_APLICACION = "2";
    EXPECT_EQ(revert("0"), 0);
    EXPECT_EQ(states() + " " + invoice_state(), before);
    GLO.TP_APLICACION = "1";
    // No order in the buffer.
    CIG.clear();
    EXPECT_EQ(REVCIG("0"), 1);
    EXPECT_TRUE(trace_has("CONSECUTIVO ORDEN NO DEFINIDO"));
    // An item the order names is missing: every change undone.
    ASSERT_TRUE(testkit::query("DELETE FROM FCTI WHERE N_CUOTA = 1").empty());
    const std::string without = states() + " " + invoice_state();
    EXPECT_EQ(revert("0"), 1);
    EXPECT_EQ(states() + " " + invoice_state(), without);
    EXPECT_TRUE(trace_has("IMPUTACION 220505 DE LA FACTURA FAC-1 NO ENCONTRADO"));
    // An annulled order is not reverted: its payment was given back already.
    fresh();
    O_ANULACIG("O1", "N");
    const std::string annulled = states() + " " + invoice_state();
    EXPECT_EQ(revert("0"), 1);
    EXPECT_EQ(states() + " " + invoice_state(), annulled);
    EXPECT_TRUE(trace_has("ORDEN 77 ANULADA: NO SE REVIERTE"));
}

}  // namespace
