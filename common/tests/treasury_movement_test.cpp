// The bank movement of a payment order: the movement made from the order's items and lines,
// its earlier movements removed, the bank balances, and the posting's variant.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "common/params.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/chqc.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cpb.h"
#include "data/tables/fpf.h"
#include "data/tables/mbc.h"
#include "data/tables/sbc.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

// Prepares one payment order, O1, that the tests pay, pay again and break. The members are public
// because the case table's lambdas call item() and line() through a BankMovementTest reference,
// which a test class derived from it could not do if they were protected.
class BankMovementTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        GLO.CIAUSR = "PRINCIPAL";
        GLO.IDSEDE = "";
        GLO.USUARIO = "PRUEBAS";
        GLO.FCIERRE = rt::make_date(12, 31, 2026);
        // The accounting account is built from the bank's code, so bank 07 gives 11100507 and bank
        // 13 gives 11100513. The expected bank lines name the account this way.
        for (const char* bank : {"07", "13"}) {
            const std::string b = bank;
            ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [&] {
                BCT.BANCO = b;
                BCT.SUCURSAL = "001";
                BCT.CTA_BCO = "C" + b;
                BCT.COD_CONTABLE = "111005" + b;
            }));
            ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [&] {
                CPB.CPTBCO = "111005" + b;
                CPB.IND_APLICA = "4";
            }));
        }
        // Two forms share kind "O" and differ in the deposit flag, "0" for OTR and "1" for OTC,
        // which decides whether a receipt moves the bank. The forms' own concepts, such as CPTCHQ,
        // appear in none of the expected lines.
        for (const auto& [form, kind, deposit] :
             {std::tuple{"CHQ", "C", ""}, std::tuple{"TRF", "T", ""}, std::tuple{"OTR", "O", "0"},
              std::tuple{"OTC", "O", "1"}}) {
            const std::string f = form, k = kind, d = deposit;
            ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [&] {
                FPF.FORMAPAGO = f;
                FPF.EGRESOBCO = k;
                FPF.INDCONSG = d;
                FPF.CPTBCO = "CPT" + f;
            }));
        }
        ASSERT_TRUE(demo::upsert(SBC, SBC.SBCLLAVE, [&] {
            SBC.COMPANIA = "PRINCIPAL";
            SBC.ANO = "2026";
            SBC.MES = "12";
            SBC.BANCO = "07";
            SBC.SUCURSAL = "001";
            SBC.CTA_BCO = "C07";
            SBC.SALDO = 5000;
        }));
        order("O1", "P", 960);
        item("O1", "F1", "CHQ", "07", 960);
        line("O1", "F1", "220505", "CR", "1");
        line("O1", "F1", "236525", "CR", "");  // a withholding: no movement line
    }
    void order(const std::string& number, const std::string& klass, double value) {
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.CNSCIG = number;
            CIG.CLASE = klass;
            CIG.N_ORDEN = "OP-" + number;
            CIG.FECHA = rt::make_date(12, 18, 2026);
            CIG.IDTERCERO = "900000055";
            CIG.VALOR = value;
            CIG.N_CBTE = "CE000001";
        }));
    }
    // Stores an item with a voucher number such as V-O1, which marks it as already posted. A test
    // that wants an order that was never posted has to blank that column itself.
    void item(const std::string& number, const std::string& invoice, const std::string& form,
              const std::string& bank, double value) {
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [&] {
            CIGD.CNSCIG = number;
            CIGD.CNSFCT = invoice;
            CIGD.N_FACTURA = "N" + invoice;
            CIGD.FORMAPAGO = form;
            CIGD.BANCO = bank;
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "C" + bank;
            CIGD.VALOR = value;
            CIGD.MCPCNS = "V-" + number;
        }));
    }
    // A payable flag of "1" makes the line count for the movement; a blank one leaves it out. Each
    // line is stored with value 1, while the movement lines show 960, the item's value. Section
    // and branch have different texts so that swapped columns would show.
    void line(const std::string& number, const std::string& invoice, const std::string& account,
              const std::string& side, const std::string& payable) {
        ASSERT_TRUE(testkit::query("INSERT INTO CIGH (CNSCIG, CNSFCT, IMPUTACION, DB_CR, CXP_CXC, "
                                   "SECCION, SUCURSAL, VALOR) VALUES ('" +
                                   number + "', '" + invoice + "', '" + account + "', '" + side +
                                   "', '" + payable + "', 'SEC9', 'SUC9', 1)")
                        .empty());
    }
    // The read with defaults comes before the UPDATE, which would change nothing if the key had no
    // row yet.
    static void parameter(const std::string& key, const std::string& value) {
        LEERVSV(key, 0, "prueba", "Numerica", "0");
        ASSERT_TRUE(
            testkit::query("UPDATE VSV SET DATO = '" + value + "' WHERE IDVARIABLE = '" + key + "'")
                .empty());
    }
    // Gives the procedure just the order's number in a cleared record, so the rest has to come
    // from the database. The second argument asks for a regeneration, which makes nothing when the
    // order has no movement yet.
    std::uint8_t make(const std::string& number, std::uint8_t regenerate = 0) {
        CIG.clear();
        CIG.CNSCIG = number;
        return CREAR_MBC("", regenerate);
    }
    static std::string headers() {
        return testkit::query_joined(
            "SELECT CNSMBC, BANCO, CTA_BCO, DB_CR, VALOR, VR_GASTO, TABLA, TABLACNS, FORMAPAGO, "
            "ANO, MES, DIA FROM MBC ORDER BY CNSMBC",
            "{} {}/{} {} {} ({}) {}:{} {} {}{}{}", "; ");
    }
    // The last column is the item's voucher number. It is blank on lines made by the general
    // procedure, hence the space that ends each expected entry.
    static std::string lines() {
        return testkit::query_joined(
            "SELECT ITEM, CONCEPTO, DB_CR, VALOR, SECCION, SUCCIA, MCPCNS FROM MBCD ORDER BY "
            "CNSMBC, ITEM",
            "{} {} {} {} {}/{} {}", "; ");
    }
    static std::string money_out() {
        return testkit::query_value(
            "SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12' AND CTA_BCO = 'C07'");
    }
    static std::string number_of(const std::string& order) {
        return testkit::query_value("SELECT CNSMBC FROM MBC WHERE TABLACNS = '" + order + "'");
    }
};

TEST_F(BankMovementTest, AnOrderPaidByChequeAndMadeAgain) {
    // A regeneration of an order that never had a movement makes nothing.
    EXPECT_EQ(make("O1", 1), 0);
    // A result of 0 therefore does not prove that a movement exists.
    EXPECT_EQ(headers(), "");

    ASSERT_EQ(make("O1"), 0);
    // The movement's number is generated and cannot be written into the test, so it is looked up
    // by the order it belongs to and reused in the texts below.
    const std::string n = number_of("O1");
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(headers(), n + " 07/C07 CR 960.0 (960.0) CIG:O1 CHQ 20261218");
    // The payable line reversed, the withholding's number skipped, the bank line after the
    // highest line made; section and branch each in its own column.
    EXPECT_EQ(lines(), "0001 220505 DB 960.0 SEC9/SUC9 ; 0002 11100507 CR 960.0 / ");
    // The item keeps the table and number of its movement, which ties the two together for later
    // calls.
    EXPECT_EQ(testkit::query_joined("SELECT TABLA, TABLACNS FROM CIGD", "{}:{}"), "MBC:" + n);
    EXPECT_EQ(money_out(), "960.0");
    EXPECT_TRUE(GLO.ANO.blank());
    EXPECT_TRUE(GLO.MES.blank());

    // Made again (also as a regeneration now that it has one): the earlier movement out of
    // the balances and replaced under its own number, counted once.
    // The order was never posted (no voucher on its item): nothing is posted again.
    ASSERT_TRUE(testkit::query("UPDATE CIGD SET MCPCNS = ''").empty());
    // Both ways of making it again must give the same end state. Were the earlier movement not
    // taken out first, the outgoing money would reach 1920.0 after the first pass.
    for (int regenerate : {0, 1}) {
        ASSERT_EQ(make("O1", static_cast<std::uint8_t>(regenerate)), 0);
        EXPECT_EQ(number_of("O1"), n);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "1");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBCD"), "2");
        EXPECT_EQ(money_out(), "960.0");
    }
}

TEST_F(BankMovementTest, LinesItemsAndPaymentForms) {
    struct Case {
        const char* name;
        // Receives the fixture so that a case can add items and lines to O1 on top of the restored
        // starting state.
        std::function<void(BankMovementTest&)> arrange;
        std::uint8_t result;
        const char* headers;
        const char* lines;
        // Looked for in the whole trace, earlier cases included, so a new case needs a text that
        // no case before it writes.
        const char* trace;
    };
    // In the first case the two payable lines are reversed into a debit and a credit of 960, which
    // cancel out, so no bank line follows. Its second line is 0003 because 0002 belongs to the
    // withholding, which is skipped but keeps its number.
    const Case cases[] = {
        {"lines that net to nothing: no bank line, the header counted",
         [](BankMovementTest& t) { t.line("O1", "F1", "220510", "DB", "1"); }, 0,
         "CR 960.0 (960.0)", "0001 220505 DB 960.0 SEC9/SUC9 ; 0003 220510 CR 960.0 SEC9/SUC9 ",
         ""},
        {"two banks: the bank line on the first, the header on the last item's",
         [](BankMovementTest& t) {
             // The bank line is for 960 + 40 = 1000 on the first item's bank, 07. The header takes
             // its account from the last item, 13, and its value from the order, which is still
             // 960.
             t.item("O1", "F2", "TRF", "13", 40);
             t.line("O1", "F2", "220505", "CR", "1");
         },
         0, "13/C13 CR 960.0 (960.0)",
         "0001 220505 DB 960.0 SEC9/SUC9 ; 0003 220505 DB 40.0 SEC9/SUC9 ; "
         "0004 11100507 CR 1000.0 / ",
         ""},
        {"rounding: the values whole, the spent value as it was",
         [](BankMovementTest&) {
             // 1234.5 becomes 1235 in the header and in both lines; just the spent value keeps the
             // half.
             parameter("CIG:RoundCIG", "1");
             ASSERT_TRUE(testkit::query("UPDATE CIG SET VALOR = 1234.5").empty());
             ASSERT_TRUE(testkit::query("UPDATE CIGD SET VALOR = 1234.5").empty());
         },
         0, "CR 1235.0 (1234.5)", "0001 220505 DB 1235.0 SEC9/SUC9 ; 0002 11100507 CR 1235.0 / ",
         ""},
        {"a receipt paid by another form not deposited: no movement",
         [](BankMovementTest&) {
             ASSERT_TRUE(testkit::query("UPDATE CIG SET CLASE = 'R'").empty());
             ASSERT_TRUE(testkit::query("UPDATE CIGD SET FORMAPAGO = 'OTR'").empty());
         },
         1, "", "", "AUTORIZACION DE ORDEN OP-O1 NO REALIZADA"},
        {"a receipt of another form deposited: a debit movement",
         [](BankMovementTest&) {
             // The deposit flag is what separates this case from the one before it. The header
             // turns to the debit side because the order is a receipt, while the lines stay as
             // they are for a payment.
             ASSERT_TRUE(testkit::query("UPDATE CIG SET CLASE = 'R'").empty());
             ASSERT_TRUE(testkit::query("UPDATE CIGD SET FORMAPAGO = 'OTC'").empty());
         },
         0, "DB 960.0 (960.0)", "0001 220505 DB 960.0 SEC9/SUC9 ; 0002 11100507 CR 960.0 / ", ""},
        {"a lower-case class: an order for the form, a receipt for the side",
         [](BankMovementTest&) {
             // The two decisions read the class differently: the one about the payment form
             // accepts "p" as "P", but the one about the side does not and falls to debit.
             ASSERT_TRUE(testkit::query("UPDATE CIG SET CLASE = 'p'").empty());
         },
         0, "DB 960.0 (960.0)", "0001 220505 DB 960.0 SEC9/SUC9 ; 0002 11100507 CR 960.0 / ", ""},
        {"a payment form that does not exist",
         [](BankMovementTest&) {
             ASSERT_TRUE(testkit::query("UPDATE CIGD SET FORMAPAGO = 'XXX'").empty());
         },
         1, "", "", "ERROR FORMA DE PAGO XXX NO DEFINIDA"},
        {"a bank account without its accounting account",
         [](BankMovementTest&) {
             // The failure comes late, at the bank line. The header and the payable line already
             // written stay in the tables even though the result is 1.
             ASSERT_TRUE(testkit::query("UPDATE BCT SET COD_CONTABLE = ''").empty());
         },
         1, "CR 960.0 (960.0)", "0001 220505 DB 960.0 SEC9/SUC9 ",
         "ERROR AL CREAR MOVIMIENTO DE BANCOS, CUENTA CONTABLE NO DEFINIDA PARA BANCO 07, "
         "SUCURSAL 001 Y CUENTA C07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testkit::query("DELETE FROM MBC").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM MBCD").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM CIGD WHERE CNSFCT <> 'F1'").empty());
        // Together with the deletion above, this brings O1 back to the one item and two lines of
        // SetUp. The balances are not reset because this test does not read them.
        ASSERT_TRUE(testkit::query("DELETE FROM CIGH WHERE IMPUTACION = '220510' OR CNSFCT <> "
                                   "'F1'")
                        .empty());
        // Blanking the link makes the item look as if it had no movement, matching the tables
        // emptied above.
        ASSERT_TRUE(testkit::query("UPDATE CIGD SET TABLA = '', TABLACNS = '', VALOR = 960, "
                                   "FORMAPAGO = 'CHQ'")
                        .empty());
        ASSERT_TRUE(testkit::query("UPDATE CIG SET CLASE = 'P', VALOR = 960").empty());
        ASSERT_TRUE(testkit::query("UPDATE BCT SET COD_CONTABLE = '111005' || BANCO").empty());
        parameter("CIG:RoundCIG", "0");
        c.arrange(*this);
        EXPECT_EQ(make("O1"), c.result);
        std::string shown = testkit::query_joined(
            "SELECT BANCO, CTA_BCO, DB_CR, VALOR, VR_GASTO FROM MBC", "{}/{} {} {} ({})");
        const std::string wanted = c.headers;
        // A case that expects no slash does not care about the bank, so the bank is cut off first:
        // "07/C07 CR 960.0 (960.0)" becomes "CR 960.0 (960.0)". When a case expects no header, a
        // stored one still leaves text here and fails the comparison.
        if (wanted.find('/') == std::string::npos && !shown.empty()) {
            shown = shown.substr(shown.find(' ') + 1);
        }
        EXPECT_EQ(shown, wanted);
        EXPECT_EQ(lines(), c.lines);
        if (*c.trace) {
            EXPECT_TRUE(trace_has(c.trace));
        }
    }
}

TEST_F(BankMovementTest, AFailedRemovalMakesNothing) {
    if (rt::is_server_database(db_path_)) GTEST_SKIP() << "the refusal is a trigger of SQLite";
    ASSERT_EQ(make("O1"), 0);
    const std::string before = headers() + " | " + lines();
    // The trigger refuses the deletion of any movement, so the second call fails at the point
    // where it removes the earlier one.
    ASSERT_TRUE(testkit::query("CREATE TRIGGER keep_mbc BEFORE DELETE ON MBC BEGIN SELECT "
                               "RAISE(ABORT, 'rechazado'); END")
                    .empty());
    EXPECT_EQ(make("O1"), 1);
    // The earlier movement, its lines and its balance as they were; nothing new made.
    EXPECT_EQ(headers() + " | " + lines(), before);
    // Shows that the balance was left in step with the movement: 0.0 would mean it had been taken
    // out and not put back, 1920.0 that it had been counted twice.
    EXPECT_EQ(money_out(), "960.0");
    EXPECT_TRUE(trace_has("ERROR EN SENTENCIA SQL DELETE FROM MBC WHERE MBC.TABLACNS = 'O1'"));
}

TEST_F(BankMovementTest, TheMovementOfAPostedOrder) {
    // The posting group tells the procedure which payment record to use, passed as text in its
    // record number; the other fields keep their defaults.
    auto group = [](const std::string& record) {
        DtoPostingGroup g;
        g.TABLACNS = record;
        return g;
    };
    // No group: payment record 0, which does not exist; nothing is touched.
    CIG.clear();
    CIG.CNSCIG = "O1";
    EXPECT_EQ(CREAR_MBC1(), 1);
    EXPECT_TRUE(trace_has("ERROR CREAR_MBC1 REGISTRO CHQT NO ENCONTRADO  LOC:ERROR 0"));
    EXPECT_EQ(headers(), "");

    // The movement made by the general procedure, then by the posting's: the earlier one out
    // of the balances, the new one under the order's number, not yet in them.
    ASSERT_EQ(make("O1"), 0);
    ASSERT_EQ(money_out(), "960.0");
    ASSERT_TRUE(testkit::query("UPDATE CIGD SET TABLA = '', TABLACNS = ''").empty());
    ASSERT_TRUE(demo::upsert(CHQT, CHQT.CHQTLLAVE, [] {
        CHQT.CNSCHQT = 0;
        CHQT.FORMAPAGO = "TRF";
        CHQT.EMPLEADO = "900000055";
    }));
    // The record number is read back instead of being assumed to be the 0 set above. The highest
    // one is the right one because this test stores a single payment record.
    const std::string record = testkit::query_value("SELECT MAX(CNSCHQT) FROM CHQT");
    CHQC.clear();
    CIG.clear();
    CIG.CNSCIG = "O1";
    const DtoPostingGroup g = group(record);
    EXPECT_EQ(CREAR_MBC1("", 0, &g), 0);
    // The movement is numbered O1, after the order, and has the payment record's form TRF although
    // the item says CHQ.
    EXPECT_EQ(headers(), "O1 07/C07 CR 960.0 (960.0) CIG:O1 TRF 20261218");
    EXPECT_EQ(lines(), "0001 220505 DB 960.0 SEC9/SUC9 V-O1; 0002 11100507 CR 960.0 / ");
    // The earlier 960 has left the balance and the new movement has not entered it. Its payable
    // line also carries the item's voucher V-O1, which the general procedure leaves blank.
    EXPECT_EQ(money_out(), "0.0");
    // Dated by the order when no cheque batch is current, by the batch when one is.
    EXPECT_EQ(testkit::query_value("SELECT FECHA FROM MBC"),
              testkit::query_value("SELECT FECHA FROM CIG"));
    // This batch exists in memory alone and is not stored; being the current record is enough for
    // its date to be used.
    CHQC.clear();
    CHQC.CNSCHQC = 7;
    CHQC.FECHA = rt::make_date(12, 22, 2026);
    CIG.clear();
    CIG.CNSCIG = "O1";
    EXPECT_EQ(CREAR_MBC1("", 0, &g), 0);
    // The batch's date replaces the full date column, while the day column keeps the order's 18.
    EXPECT_EQ(testkit::query_value("SELECT DIA FROM MBC"), "18");
    EXPECT_NE(testkit::query_value("SELECT FECHA FROM MBC"),
              testkit::query_value("SELECT FECHA FROM CIG"));
    // Without this the batch would remain current and date the next movement as well.
    CHQC.clear();

    // No line could be made: the header stays, the authorisation fails.
    ASSERT_TRUE(testkit::query("UPDATE CIGH SET CXP_CXC = ''").empty());
    CIG.clear();
    CIG.CNSCIG = "O1";
    EXPECT_EQ(CREAR_MBC1("", 0, &g), 1);
    EXPECT_TRUE(trace_has("ERROR CREAR_MBC1 AUTORIZACION DE ORDEN OP-O1 NO REALIZADA LOC:ERROR 0"));
    // One header means that the call replaced the earlier movement before it failed for want of
    // lines, and that it did not undo its own header.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "1");
}

}  // namespace
