// The cheque and transfer posting on the demo company with payments of its own: the lines of
// each payment, the earlier posting replaced, a refused line undoing its payment, the
// transfers-only form, the bank movement in its modes and the period list windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/bcu.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/tables/fpf.h"
#include "data/tables/ipf.h"
#include "data/tables/ipfr.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/payments/contchq.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// Fixture for the posting tests. A test adds payments with transfer() and cheque(), changes
// settings with parameter(), runs the posting through post() and reads the result back from MCN
// with lines(). SetUp leaves one known state: the payment and posting tables empty, one payroll
// period chosen, and two bank accounts with different ledgers, so the ledger on a credit line
// tells which account it was posted to.
class PaymentPosting : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        // With the web host on, the tests post again over an earlier posting without preparing an
        // answer. The test of the question turns it off first.
        set_web_host(true);
        // Emptied so that a bare COUNT(*) in a test counts only what that test posted; rows left
        // here would also change the payments and the deleted counts.
        for (const char* t : {"CHQ", "CHQT", "MCN", "MBC", "MBCD"})
            testkit::query(std::string("DELETE FROM ") + t);
        // "S" lets the ordinary form take the transfers along with the cheques; with "N" they are
        // left out. The two vouchers differ so that EGR lines sort before TRF lines in lines().
        parameter("Demla:ContCHQT", "S");
        parameter("Cmpbte:Chq", "EGR");
        parameter("Cmpbte:ChqT", "TRF");
        // A second account of bank 07, whose cheques start at 17.
        rt::OpenedHere bct(BCT), bcu(BCU);
        BCT.clear();
        BCT.BANCO = "07";
        BCT.SUCURSAL = "001";
        // Its ledger is 111010, while payments on 0700123456 are credited to 11100501.
        BCT.CTA_BCO = "0700999999";
        BCT.TERCERO = "900000099";
        BCT.COD_CONTABLE = "111010";
        BCT.CONSECUTIVO = 17;
        ASSERT_TRUE(BCT.add()) << rt::driver_message();
        // Branch 002 has a ledger here and its cheque in the tests carries no account, so a credit
        // on 110505 can only have come from the branch.
        BCU.clear();
        BCU.BANCO = "07";
        BCU.SUCURSAL = "002";
        BCU.COD_CONTABLE = "110505";
        ASSERT_TRUE(BCU.add()) << rt::driver_message();
        // Zero means the single period held in GLO is posted; 1 means the periods listed in
        // GLO.QCN. ANO_A and MES_M are the accounting month, kept apart from the payroll period in
        // GLO.ANO, GLO.MES and GLO.PRD, although both are December 2026 here.
        TOSK::MOD.SLCMULTNOM = 0;
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
    }
    // Called again with the same key in the middle of a test to change a setting. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Adds one transfer on bank 07, branch 001. The defaults give an authorised payment (state
    // "1") of the first fortnight with cost centre 100. The same employee may be added repeatedly:
    // one test adds thirty transfers for E001, and each is posted as a payment of its own.
    void transfer(const char* employee, double value, const char* account = "0700123456",
                  const char* state = "1", const char* period = "1", const char* centre = "100") {
        rt::OpenedHere chqt(CHQT);
        CHQT.clear();
        CHQT.TIPO_NOM = "01";
        CHQT.CLASE_NOM = "01";
        CHQT.ANO = "2026";
        CHQT.MES = "12";
        CHQT.PERIODO = period;
        CHQT.EMPLEADO = employee;
        CHQT.BANCO_G = "07";
        CHQT.SUCURSAL_G = "001";
        CHQT.CTA_BCO_G = account;
        CHQT.VALOR = value;
        CHQT.ESTADO = state;
        CHQT.CCOSTO = centre;
        // The arguments are month, day, year. The payment date is the 15th for either fortnight,
        // so the day 31 on the posted lines cannot come from it.
        CHQT.FCH_TRANS_DATE = rt::make_date(12, 15, 2026);
        ASSERT_TRUE(CHQT.add()) << rt::driver_message();
    }
    // Unlike transfer(), a cheque here is always of period 1 and cost centre 200, and it carries a
    // number, which lines() shows last. A blank account makes the posting fall back on the ledger
    // of the branch.
    void cheque(const char* employee, double value, const char* number, const char* state = "1",
                const char* branch = "001", const char* account = "0700123456") {
        rt::OpenedHere chq(CHQ);
        CHQ.clear();
        CHQ.TIPO_NOM = "01";
        CHQ.CLASE_NOM = "01";
        CHQ.ANO = "2026";
        CHQ.MES = "12";
        CHQ.PERIODO = "1";
        CHQ.EMPLEADO = employee;
        CHQ.BANCO = "07";
        CHQ.SUCURSAL = branch;
        CHQ.CTA_BCO = account;
        CHQ.N_CHEQUE = number;
        CHQ.VALOR = value;
        CHQ.ESTADO = state;
        CHQ.CCOSTO = "200";
        CHQ.FCH_TRANS_DATE = rt::make_date(12, 15, 2026);
        ASSERT_TRUE(CHQ.add()) << rt::driver_message();
    }
    // Runs one whole posting as a user would: opens a fresh window, fills it and accepts. The
    // result comes back by reference, so the tests read it before they post again.
    const DEMLA::PaymentPosting& post(bool transfers_only = false, bool approved = false,
                                      const char* debit = "250505") {
        DEMLA::PaymentWindow w(transfers_only);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(w.open());
        // Filled after open(), which loads the window's own starting values, such as the vouchers
        // from the parameters.
        w.debit_account = debit;
        w.only_approved = approved;
        w.accept();
        return DEMLA::last_payment_posting();
    }
    // The sort makes the text comparable whatever the order of writing: CR comes before DB for
    // each employee. A transfer has no cheque number, so its line ends in a blank, as in "TRF E001
    // 250505 DB 100.0 ".
    static std::string lines() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO, VALOR, N_CHEQUE FROM MCN "
            "ORDER BY COMPROBANTE, EMPLEADO, TIPO, VALOR",
            "{} {} {} {} {} {}", "; ");
    }
    // The bank movement of the run: "Ruxo:TpNativa" `mode`, imputations 250505 for both kinds.
    void bank_movement(const char* mode) {
        // The switch for the whole movement. With "0" the posting writes its lines but leaves the
        // movements of an earlier run as they are.
        parameter("Tosk:NativaMCH", "1");
        parameter("Ruxo:TpNativa", mode);
        parameter("Chq:FormaPago", "CHQ");
        parameter("Chqt:FormaPago", "TRF");
        parameter("Chq:Imputacion", "250505");
        parameter("ChqT:Imputacion", "250505");
        rt::OpenedHere ipf(IPF), ipfr(IPFR);
        // The debit imputation and the ledgers of both bank accounts, since the detail lines of a
        // movement name one or the other as their concept. These rows are added, not replaced, so
        // a test calls this helper once and afterwards changes only the mode.
        for (const char* code : {"250505", "11100501", "111010"}) {
            IPF.clear();
            IPF.COMPANIA = demo::kDemoCompany;
            IPF.IMPUTACION = code;
            ASSERT_TRUE(IPF.add()) << rt::driver_message();
        }
        // Only 250505 is tied to the cost centre index. That is why in mode C the debits show a
        // cost centre and the credit on 111010 shows none.
        IPFR.clear();
        IPFR.COMPANIA = demo::kDemoCompany;
        IPFR.IMPUTACION = "250505";
        IPFR.INDICE = "Ccosto";
        ASSERT_TRUE(IPFR.add()) << rt::driver_message();
    }
};

TEST_F(PaymentPosting, EachPaymentBecomesACreditOnItsBankAndADebit) {
    // Rounds the lines to whole amounts: 1234.5 becomes 1235 and 1234.4 becomes 1234, one value on
    // each side of the half.
    parameter("Tosk:CHQMCNRound", "S");
    transfer("E001", 1234.5);
    transfer("E002", 1234.4, "0700123456", "");  // not authorised: posted unless asked
    transfer("E004", 0);                         // nothing to pay
    transfer("E006", 500, "0799999999");         // a bank account the company lacks
    cheque("E007", 800, "C-1");
    cheque("E009", 900, "C-2", "9");             // never posted
    cheque("E010", 700, "C-3", "1", "002", "");  // no account: the branch's ledger
    // The failure count runs on from whatever came before, so the tests compare differences and
    // not totals.
    const long before = rt::failure_count();
    const DEMLA::PaymentPosting& run = post();
    EXPECT_TRUE(run.ran);
    // E001, E002, E007 and E010 are posted, with a credit and a debit each, hence 8 lines. The
    // zero transfer and the cheque in state 9 are dropped without a failure; only E006 adds one.
    EXPECT_EQ(run.payments, 4);
    EXPECT_EQ(run.written, 8);
    EXPECT_EQ(lines(),
              "EGR E007 11100501 CR 800.0 C-1; EGR E007 250505 DB 800.0 C-1; "
              "EGR E010 110505 CR 700.0 C-3; EGR E010 250505 DB 700.0 C-3; "
              "TRF E001 11100501 CR 1235.0 ; TRF E001 250505 DB 1235.0 ; "
              "TRF E002 11100501 CR 1234.0 ; TRF E002 250505 DB 1234.0 ");
    EXPECT_TRUE(
        trace_has(" empleado E006 Banco 07 Sucursal 001 Cuenta 0799999999 NO ENCONTRADDO CHQT"));
    EXPECT_EQ(rt::failure_count() - before, 1) << "the transfer left out is counted";
    // Every line carries the posting's mark and the accounting day.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Cheques' AND "
                                   "DOCUMENTO = 'Cheques' AND ANO = '2026' AND MES = '12' AND "
                                   "DIA = '31' AND PERIODO_N = '1' AND TIPO_PPR = 'C'"),
              "8");

    // Only the authorised ones; a blank debit account writes the credits alone; the
    // transfers switched off.
    const DEMLA::PaymentPosting& approved = post(false, true, "");
    // The eight lines of the first run go before the new ones are written. E002 is not authorised
    // and drops out, which leaves three payments, and without a debit account each has one line.
    EXPECT_EQ(approved.deleted, 8);
    EXPECT_EQ(lines(),
              "EGR E007 11100501 CR 800.0 C-1; EGR E010 110505 CR 700.0 C-3; "
              "TRF E001 11100501 CR 1235.0 ");
    parameter("Demla:ContCHQT", "N");
    post();
    // The rerun also removes the TRF line of the posting before it, so switching the transfers off
    // leaves none behind.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'TRF'"), "0");
}

// Follows which third party reaches each side. E001 points to E002, and both his lines carry E002
// in place of the one typed in the window. For E004 the value X999 is not used: the credit keeps
// E004 and the debit takes 900000001 in both columns. E006, left unchanged, keeps himself in
// IDTERCERO of the debit and only NIT takes 900000001.
TEST_F(PaymentPosting, TheThirdPartyOfTheLines) {
    testkit::query("UPDATE EMP SET IDEMPLEADOOR = 'E002' WHERE EMPLEADO = 'E001'");
    testkit::query("UPDATE EMP SET IDEMPLEADOOR = 'X999' WHERE EMPLEADO = 'E004'");
    // Set before the window is opened, because this mode is what the check of
    // third_party_visible() depends on here.
    parameter("Ruxo:TpNativa", "A");
    transfer("E001", 100);
    transfer("E004", 200);
    transfer("E006", 300);
    DEMLA::PaymentWindow w;
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.third_party_visible());
    w.debit_third_party = "900000001";
    w.reconcile_transfers = true;
    w.accept();
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, TIPO, IDTERCERO, NIT FROM MCN ORDER BY "
                                    "EMPLEADO, TIPO",
                                    "{} {} {} {}", "; "),
              "E001 CR E002 E002; E001 DB E002 E002; "
              "E004 CR E004 E004; E004 DB 900000001 900000001; "
              "E006 CR E006 E006; E006 DB E006 900000001");
}

TEST_F(PaymentPosting, TheEarlierPostingIsReplacedOnlyWhenTheUserAgrees) {
    transfer("E001", 100);
    post();
    transfer("E002", 200);
    // Off the web host the posting asks before it deletes, and the answers are taken from
    // question_answers.
    set_web_host(false);
    ui_->question_answers = {false};
    const DEMLA::PaymentPosting& kept = post();
    // A "no" stops the run before anything is written: E002, added since, is not posted, and the
    // two lines of E001 stay.
    EXPECT_FALSE(kept.ran);
    EXPECT_EQ(kept.refusal, "La contabilización ya existe y no se borró");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
    ui_->question_answers = {true};
    const DEMLA::PaymentPosting& replaced = post();
    // The two lines of E001 go, and four are written, as E002 is now included.
    EXPECT_EQ(replaced.deleted, 2);
    EXPECT_EQ(replaced.written, 4);
    // Several periods: one question for all of them.
    transfer("E004", 300, "0700123456", "1", "2");
    TOSK::MOD.SLCMULTNOM = 1;
    GLO.QCN.free();
    for (const char* period : {"1", "2"}) {
        QcnEntry& b = GLO.QCN.buffer;
        // Starts the entry from blanks so that nothing of the last period added carries over into
        // the next. add_posting_period() takes its values from this buffer.
        b = QcnEntry{};
        b.TIPO_NOM = "01";
        b.CLASE_NOM = "01";
        b.ANO = "2026";
        b.MES = "12";
        b.PERIODO = period;
        data::add_posting_period();
    }
    // Kept before the window is used, to compare after a run that goes through periods 1 and 2.
    const std::string period = GLO.PRD.clip();
    DEMLA::PaymentWindow w;
    ASSERT_TRUE(w.open());  // the window empties the list: listed again
    EXPECT_FALSE(w.accept_visible()) << "no period listed";
    // The same two periods again, since open() dropped the first listing. The accept button can be
    // seen only once the list has something in it.
    for (const char* period : {"1", "2"}) {
        QcnEntry& b = GLO.QCN.buffer;
        b = QcnEntry{};
        b.TIPO_NOM = "01";
        b.CLASE_NOM = "01";
        b.ANO = "2026";
        b.MES = "12";
        b.PERIODO = period;
        data::add_posting_period();
    }
    EXPECT_TRUE(w.accept_visible());
    w.debit_account = "250505";
    const long asked = ui_->count(rt::UiEvent::Question);
    ui_->question_answers = {true};
    w.accept();
    // Both periods are posted in this run, yet the question comes once; asking per period would
    // give 2, and the single prepared answer would not cover it.
    EXPECT_EQ(ui_->count(rt::UiEvent::Question) - asked, 1);
    // Two lines each for E001 and E002 in the first fortnight and for E004 in the second.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "6");
    // The run leaves the payroll period the window was on as it was.
    EXPECT_EQ(GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + GLO.ANO.clip() + GLO.MES.clip() +
                  GLO.PRD.clip(),
              "0101202612" + period);
    // No payment at all: the earlier posting deleted and nothing in its place, a failure
    // told in red.
    testkit::query("DELETE FROM CHQT");
    // Back to the period in GLO alone. The two lines of E004 belong to the second fortnight and
    // are outside this run, so the deleted count is 4 and not 6.
    TOSK::MOD.SLCMULTNOM = 0;  // the first fortnight alone, whose four lines go
    const long before = rt::failure_count();
    const long red = ui_->count(rt::UiEvent::Notice);
    const DEMLA::PaymentPosting& none = post();
    EXPECT_EQ(none.written, 0);
    EXPECT_EQ(none.deleted, 4);
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_TRUE(
        trace_has(" Contabilización de pagos no generada: se borró la anterior (4 "
                  "líneas) y no se escribió ninguna línea en su lugar"));
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice) - red, 1);
    // Reads the last event, so the red notice must also be the final thing the run shows.
    EXPECT_EQ(ui_->events.back().icon, rt::Icon::Hand) << ui_->events.back().text;
    // This text is kept for a run that found nothing to delete and nothing to write. Here four
    // lines were deleted, so it must be empty; the run below is the case that fills it.
    EXPECT_TRUE(DEMLA::payment_posting_nothing(none).empty());
    // Posted again with nothing there: nothing to do, no failure, nothing said in a window.
    const long after = rt::failure_count();
    const long notices = ui_->count(rt::UiEvent::Notice);
    const DEMLA::PaymentPosting& nothing = post();
    EXPECT_EQ(nothing.deleted, 0);
    EXPECT_EQ(rt::failure_count(), after);
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), notices);
    EXPECT_TRUE(nothing.notices.empty());
    EXPECT_FALSE(DEMLA::payment_posting_nothing(nothing).empty());
}

TEST_F(PaymentPosting, ARefusedLineUndoesItsPaymentAndAFailedRunLeavesTheEarlierOne) {
    transfer("E001", 100);
    transfer("E002", 200);
    post();
    // The debit of E002 refused: his credit goes with it, E001's two lines stay.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe",
                                       "NEW.EMPLEADO = 'E002' AND NEW.TIPO = 'DB'"));
    const long before = rt::failure_count();
    const DEMLA::PaymentPosting& run = post();
    // The four earlier lines were deleted first and then E001 was written again, so a refusal does
    // not bring back the old lines of E002: he ends with none.
    EXPECT_EQ(run.payments, 1);
    EXPECT_EQ(run.written, 2);
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_EQ(lines(), "TRF E001 11100501 CR 100.0 ; TRF E001 250505 DB 100.0 ");
    // The refusal holds for every later insert until it is lifted, and the next post() must
    // restore all four lines for the second half of the test.
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    post();
    // A deletion the database refuses stops the run: the earlier posting stands whole.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "DELETE", "no se borra", "OLD.EMPLEADO = 'E002'"));
    // The new value makes a half-done replacement visible. Only the lines of E002 refuse deletion,
    // so if those of E001 were lost or rewritten, lines() would show nothing or 999 for him in
    // place of 100.
    testkit::query("UPDATE CHQT SET VALOR = 999 WHERE EMPLEADO = 'E001'");
    const DEMLA::PaymentPosting& failed = post();
    EXPECT_TRUE(failed.rolled_back);
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    EXPECT_EQ(lines(),
              "TRF E001 11100501 CR 100.0 ; TRF E001 250505 DB 100.0 ; "
              "TRF E002 11100501 CR 200.0 ; TRF E002 250505 DB 200.0 ");
}

// Many payments, written a block at a time on a server: a refused line undoes its payment
// alone, and the trace tells what happened in the order it happened.
TEST_F(PaymentPosting, ARefusedLineAmongManyPaymentsUndoesItsOwnAlone) {
    // The refused and the missing payment stand between 30 good ones before and 40 after, so an
    // undo that reached too far would show in the counts on either side.
    for (int i = 0; i < 30; ++i) transfer("E001", 10 + i);
    transfer("E002", 200);
    transfer("E006", 500, "0799999999");  // a bank account the company lacks
    for (int i = 0; i < 40; ++i) transfer("E007", 100 + i);
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe",
                                       "NEW.EMPLEADO = 'E002' AND NEW.TIPO = 'DB'"));
    const long before = rt::failure_count();
    const DEMLA::PaymentPosting& run = post();
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    EXPECT_FALSE(run.rolled_back);
    // 30 of E001 and 40 of E007, two lines each, make 140. The two failures are the refused debit
    // of E002 and the unknown account of E006.
    EXPECT_EQ(run.payments, 70);
    EXPECT_EQ(run.written, 140);
    EXPECT_EQ(rt::failure_count() - before, 2);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E002'"), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E001'"), "60");
    // The values run from 100 to 139: 40 times 100 plus 0 + 1 + ... + 39 = 780 gives 4780, so no
    // payment was lost or written twice.
    EXPECT_EQ(testkit::query_value("SELECT SUM(VALOR) FROM MCN WHERE EMPLEADO = 'E007' AND "
                                   "TIPO = 'DB'"),
              "4780.0");
    const std::vector<std::string> traced = trace();
    // The size of the trace stands for "not found"; the two ASSERT_LT checks rule it out before
    // the positions are compared.
    std::size_t refused = traced.size(), missing = traced.size();
    for (std::size_t i = 0; i < traced.size(); ++i) {
        if (traced[i].find("ERROR AL CREAR MCN del empleado E002 cuenta 250505 DB") !=
            std::string::npos)
            refused = i;
        if (traced[i].find(" empleado E006 Banco 07") != std::string::npos) missing = i;
    }
    ASSERT_LT(refused, traced.size());
    ASSERT_LT(missing, traced.size());
    // E002 was added before E006, so his refusal must be traced first, even when it comes to light
    // only as a block is written.
    EXPECT_LT(refused, missing);
}

TEST_F(PaymentPosting, TheTransfersOnlyFormKeepsTheChequeLines) {
    // With a common voucher the code EGR no longer tells a cheque line from a transfer line, so
    // the deletion must go by something else.
    parameter("Cmpbte:ChqT", "EGR");   // one voucher for both kinds
    parameter("Demla:ContCHQT", "N");  // switches nothing in this form
    cheque("E007", 800, "C-1");
    transfer("E001", 100);
    post();
    EXPECT_EQ(lines(), "EGR E007 11100501 CR 800.0 C-1; EGR E007 250505 DB 800.0 C-1");
    const DEMLA::PaymentPosting& run = post(true);
    // The run before left only cheque lines, two of them under the same voucher and period. A
    // deletion by voucher and period alone would count 2 here.
    EXPECT_EQ(run.deleted, 0) << "the cheque lines are not the transfers'";
    EXPECT_EQ(lines(),
              "EGR E001 11100501 CR 100.0 ; EGR E001 250505 DB 100.0 ; "
              "EGR E007 11100501 CR 800.0 C-1; EGR E007 250505 DB 800.0 C-1");
    EXPECT_EQ(testkit::query_value("SELECT MAX(CNSVORN) FROM MCN WHERE EMPLEADO = 'E001'"), "0");
    const DEMLA::PaymentPosting& again = post(true);
    // Now the form finds its own two lines and replaces just those, so the total stays at two for
    // the cheque and two for the transfer.
    EXPECT_EQ(again.deleted, 2);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4");
}

TEST_F(PaymentPosting, TheBankMovementByMode) {
    // One mode with what it must leave in MBC (the headers) and MBCD (the details). Both texts are
    // compared with sorted queries, so the expected rows are in the order of the sort, not of the
    // writing.
    struct Case {
        const char* mode;
        long headers;
        const char* movement;  // headers: account, number, value, reference
        const char* details;   // item, concept, side, value, cost centre
    };
    const std::vector<Case> cases = {
        {"", 0, "", ""},
        {"X", 0, "", ""},
        // Each payment with a cost centre makes a group of its own.
        {"B", 4,
         "0700123456  234.0 01012026121; 0700123456  300.0 01012026121; "
         "0700123456  1000.0 01012026121; 0700999999  700.0 01012026121",
         "0001 250505 DB 234.0 ; 0001 250505 DB 300.0 ; 0001 250505 DB 700.0 ; "
         "0001 250505 DB 1000.0 ; 0002 11100501 CR 234.0 ; 0002 11100501 CR 300.0 ; "
         "0002 111010 CR 700.0 ; 0002 11100501 CR 1000.0 "},
        // One header for the run on the first group's account, one debit per group with its
        // cost centre (the imputation's index), the credit on the last group's account.
        {"C", 1, "0700123456 00000017 2234.0 01012026121",
         "0001 250505 DB 1234.0 100; 0002 250505 DB 300.0 200; 0003 250505 DB 700.0 200; "
         "0004 111010 CR 2234.0 "},
    };
    // The movement holds whole amounts: 1000.25 and 234.25 appear as 1000 and 234 in mode B, and
    // as one debit of 1234 in mode C. There the groups follow account and cost centre: 1234 on the
    // first account with 100, 300 on it with 200, and 700 on the second account with 200, together
    // 2234. The reference 01012026121 is type 01, class 01, year 2026, month 12 and period 1.
    transfer("E001", 1000.25);
    transfer("E002", 234.25);
    transfer("E004", 300, "0700123456", "1", "1", "200");
    transfer("E006", 700, "0700999999", "1", "1", "200");
    bank_movement("B");
    // The cases share the tables, so each also checks that the movements of the mode before are
    // replaced: the four headers of B must be gone when C leaves one. C has to stay last, because
    // the checks after the loop read its single header and the consecutive it used.
    for (const Case& c : cases) {
        parameter("Ruxo:TpNativa", c.mode);
        // Both accounts go back to 17 before every mode, so that the number 00000017 expected from
        // mode C does not depend on the modes run earlier.
        testkit::query("UPDATE BCT SET CONSECUTIVO = 17 WHERE CTA_BCO = '0700999999'");
        testkit::query("UPDATE BCT SET CONSECUTIVO = 17 WHERE CTA_BCO = '0700123456'");
        const DEMLA::PaymentPosting& run = post();
        EXPECT_EQ(run.movements_built, c.headers) << c.mode;
        EXPECT_EQ(testkit::query_joined("SELECT CTA_BCO, N_CHEQUE, VALOR, REFERENCIA1 FROM MBC "
                                        "ORDER BY CTA_BCO, VALOR",
                                        "{} {} {} {}", "; "),
                  c.movement)
            << c.mode;
        EXPECT_EQ(testkit::query_joined("SELECT ITEM, CONCEPTO, DB_CR, VALOR, CCOSTO FROM MBCD "
                                        "ORDER BY ITEM, DB_CR, VALOR",
                                        "{} {} {} {} {}", "; "),
                  c.details)
            << c.mode;
    }
    // The consecutive used is the one before the increase.
    EXPECT_EQ(testkit::query_value("SELECT CONSECUTIVO FROM BCT WHERE CTA_BCO = '0700123456'"),
              "18");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC WHERE OBSERVACION = 'CREADO EN "
                                   "TOSKWCCONTCHQ' AND IND_BENEF = '1' AND NOM_BENEFICIARIO LIKE "
                                   "'Nominas del 01.12.2026 al 15.12.2026%'"),
              "1");
    // Switched off: the earlier movement neither rebuilt nor deleted.
    parameter("Tosk:NativaMCH", "0");
    post();
    // The header counted is still the one mode C built; the run writes its lines again but does
    // not touch it.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "1");
}

TEST_F(PaymentPosting, AHeaderNotMadeLeavesItsGroupOut) {
    transfer("E001", 100);
    // On the other account, so the two payments make separate groups and one can fail alone.
    transfer("E006", 700, "0700999999");
    bank_movement("B");
    // The second account's header is refused: its group is left out whole, traced, counted.
    ASSERT_TRUE(
        testkit::refuse_writes("MBC", "INSERT", "no se escribe", "NEW.CTA_BCO = '0700999999'"));
    const long before = rt::failure_count();
    const DEMLA::PaymentPosting& run = post();
    ASSERT_TRUE(testkit::allow_writes("MBC"));
    // Only the group on 0700123456 is built. The join below starts from the details, so it shows
    // its debit and credit and nothing from the refused group.
    EXPECT_EQ(run.movements_built, 1);
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_TRUE(trace_has("ERROR AL CREAR MIVIMIENTO BANCARIO (MBC) "));
    EXPECT_EQ(testkit::query_joined("SELECT M.CTA_BCO, D.CONCEPTO, D.VALOR FROM MBCD D JOIN MBC M "
                                    "ON M.CNSMBC = D.CNSMBC ORDER BY D.ITEM",
                                    "{} {} {}", "; "),
              "0700123456 250505 100.0; 0700123456 11100501 100.0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4") << "the lines stand";
    // A missing imputation: no header for any group, each said.
    parameter("ChqT:Imputacion", "");
    post();
    // The header left by the run before is deleted as well, although nothing can be built in its
    // place.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MBC"), "0");
    EXPECT_TRUE(trace_has(" Imputacion No definida en Variables de Usuario para 0"));
}

TEST_F(PaymentPosting, AcceptIsShownOnlyWithEverythingInPlace) {
    DEMLA::PaymentWindow w;
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.voucher, "EGR");
    EXPECT_EQ(w.transfer_voucher, "TRF");
    EXPECT_TRUE(w.accept_visible());
    // One change that must hide the accept button. The changes act on the window itself or on the
    // session values, so they are stored as functions.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"no voucher", [&] { w.voucher = ""; }},
        {"no transfer voucher", [&] { w.transfer_voucher = ""; }},
        {"no accounting month", [] { TOSK::MOD.MES_M = ""; }},
        {"an accounting month not in the calendar", [] { TOSK::MOD.ANO_A = "2031"; }},
        {"no period", [] { GLO.PRD = ""; }},
        {"a period not in the payroll calendar", [] { GLO.PRD = "7"; }},
        {"several payrolls with an empty list", [] { TOSK::MOD.SLCMULTNOM = 1; }},
    };
    for (const Case& c : cases) {
        // The state is saved before each change and put back after it, so a hidden button can be
        // blamed on that one change. The window is restored by assignment because the functions
        // hold a reference to w.
        const DEMLA::PaymentWindow kept = w;
        const std::string year = TOSK::MOD.ANO_A.clip(), month = TOSK::MOD.MES_M.clip();
        const std::string period = GLO.PRD.clip();
        c.change();
        EXPECT_FALSE(w.accept_visible()) << c.what;
        w = kept;
        TOSK::MOD.ANO_A = year;
        TOSK::MOD.MES_M = month;
        GLO.PRD = period;
        TOSK::MOD.SLCMULTNOM = 0;
    }
    // A blank transfer voucher parameter gives the cheque voucher.
    parameter("Cmpbte:ChqT", "");
    // A fresh window, because the vouchers are read from the parameters when it opens; w would
    // still show TRF.
    DEMLA::PaymentWindow other;
    ASSERT_TRUE(other.open());
    EXPECT_EQ(other.transfer_voucher, "EGR");
}

// Adds a scripted driver to the payment fixture. A test stores the actions for a window under its
// name and then calls the window's procedure, which plays them. The period in GLO and the list
// GLO.QCN start empty here, so what a window finds in them was put there by the test.
class PeriodListWindows : public PaymentPosting {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        PaymentPosting::SetUp();
        set_web_host(false);
        // The list window and its dialog each need their own right for the current user and
        // application; tests that open another window grant that one themselves.
        for (const char* key : {"Tosk:SelNom", "Tosk:WinSlcNom"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::set_driver(driver);
        // Undoes the period chosen by the base SetUp. Without this the "no payroll" case would
        // find 01 already filled in.
        GLO.QCN.free();
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
    }
    void TearDown() override {
        // The driver is installed globally, so it is taken out before the base class tears down
        // and does not reach the next test.
        rt::set_driver(nullptr);
        PaymentPosting::TearDown();
    }
    // Counts the events whose text is exactly this one, trailing blanks included. The events of
    // earlier calls are still there, so callers subtract the count they took before.
    long told(const std::string& text) const {
        long n = 0;
        for (const rt::UiEvent& e : ui_->events)
            if (e.text == text) ++n;
        return n;
    }
    // Gives each listed period as month, period and first day, in list order, as in "12-1
    // 01.12.2026; 12-2 16.12.2026; ".
    std::string listed() const {
        std::string s;
        for (const QcnEntry& e : GLO.QCN.entries())
            s += e.MES.clip() + "-" + e.PERIODO.clip() + " " +
                 rt::format_date(e.F_INICIAL, "@d6.") + "; ";
        return s;
    }
};

// The cases build on one another: the list is not emptied between them, so the order of the table
// matters. The second fortnight is added before the first to show that the list sorts itself, and
// the repeated one needs the first already listed.
TEST_F(PeriodListWindows, TheDialogAddsOnePeriodOfTheCalendar) {
    struct Case {
        const char* what;
        // A refused OK leaves the dialog open, so those scripts end with Cancel; an accepted one
        // closes it and needs nothing more.
        std::vector<Act> acts;
        const char* message;  // shown, or ""
        const char* list;     // GLO.QCN afterwards
    };
    const std::vector<Case> cases = {
        {"no payroll", {Act::press("?OkButton"), Act::press("?Cancel")}, "No Indico la Nómina", ""},
        {"no period",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::press("?OkButton"), Act::press("?Cancel")},
         "No Indico el Periodo ",
         ""},
        {"the second fortnight",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "12"), Act::type("?GLO:PRD", "2"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")},
         "",
         "12-2 16.12.2026; "},
        {"the first, listed before it",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "12"), Act::type("?GLO:PRD", "1"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")},
         "",
         "12-1 01.12.2026; 12-2 16.12.2026; "},
        {"the same again",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "12"), Act::type("?GLO:PRD", "1"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton"), Act::press("?Cancel")},
         "Este Periodo ya existe ",
         "12-1 01.12.2026; 12-2 16.12.2026; "},
    };
    for (const Case& c : cases) {
        driver->script("Tosk:SelNom", c.acts);
        // An empty message means no text is expected and nothing is counted for the case.
        const long before = *c.message ? told(c.message) : 0;
        TOSK::SELNOM();
        if (*c.message) {
            EXPECT_EQ(told(c.message) - before, 1) << c.what;
        }
        EXPECT_EQ(listed(), c.list) << c.what;
    }
    // A month and period typed by hand that the calendar lacks: refused, nothing added.
    GLO.MES = "12";
    GLO.PRD = "1";
    GLO.ANO = "2026";
    // Period 9 is the value the dialog opens with; its script types nothing and only presses OK.
    GLO.PRD = "9";
    driver->script("Tosk:SelNom", {Act::press("?OkButton"), Act::press("?Cancel")});
    TOSK::SELNOM();
    EXPECT_EQ(told("Periodo no definido"), 1);
    EXPECT_EQ(GLO.QCN.records(), 2);
}

TEST_F(PeriodListWindows, TheListDeletesTheHighlightedPeriod) {
    // Added as 2 and then 1, but the list keeps period 1 first, so highlighting row 1 and deleting
    // must leave period 2.
    for (const char* period : {"2", "1"}) {
        QcnEntry& b = GLO.QCN.buffer;
        b = QcnEntry{};
        b.TIPO_NOM = "01";
        b.CLASE_NOM = "01";
        b.ANO = "2026";
        b.MES = "12";
        b.PERIODO = period;
        data::add_posting_period();
    }
    driver->script("Tosk:WinSlcNom",
                   {Act::select("?List:QCN", 1), Act::press("?Borrar"), Act::press("?Close")});
    TOSK::WINSLCNOM();
    ASSERT_EQ(GLO.QCN.records(), 1);
    EXPECT_EQ(GLO.QCN.entry(1).PERIODO.clip(), "2");
    // Nothing highlighted: nothing deleted.
    driver->script("Tosk:WinSlcNom", {Act::press("?Borrar"), Act::press("?Close")});
    TOSK::WINSLCNOM();
    // The same period 2 is still there: without a highlighted row the button must not fall back on
    // the first one.
    EXPECT_EQ(GLO.QCN.records(), 1);
}

}  // namespace

namespace {

TEST_F(PeriodListWindows, TheWindowPostsThePeriodsListedInIt) {
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContCHQ", true,
                            true, true, false));
    transfer("E001", 100);
    transfer("E002", 200, "0700123456", "1", "2");
    // Several payrolls: the month's periods the window offers taken out, and both fortnights
    // listed through the list window and its dialog.
    ASSERT_TRUE(posting::register_month_periods("2026", "12"));
    std::vector<Act> list;
    // The list is filled here only to learn how many periods the window will offer. The script
    // then deletes row 1 that many times, since the next period moves up to row 1 after each
    // deletion.
    for (long i = GLO.QCN.records(); i > 0; --i) {
        list.push_back(Act::select("?List:QCN", 1));
        list.push_back(Act::press("?Borrar"));
    }
    // Emptied again so that the window builds its own list and the script does not work on this
    // copy.
    GLO.QCN.free();
    // Each press opens the period dialog once, so two presses add two periods.
    for (const Act& a :
         {Act::press("?Seleccionar"), Act::press("?Seleccionar"), Act::press("?Close")})
        list.push_back(a);
    driver->script("demla:WicContCHQ",
                   {Act::type("?GLO:SLCMULTNOM", "1"), Act::press("?Seleccionar"),
                    Act::type("?LOC:CUENTADB", "250505"), Act::press("?OkButton")});
    driver->script("Tosk:WinSlcNom", list);
    // One script serves both openings of the dialog: the first ends at its OK with period 1, and
    // the second carries on from there with period 2.
    driver->script("Tosk:SelNom", {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "12"),
                                   Act::type("?GLO:PRD", "1"), Act::type("?GLO:ANO", "2026"),
                                   Act::press("?OkButton"), Act::type("?GLO:TIPO_NOM", "01"),
                                   Act::type("?GLO:MES", "12"), Act::type("?GLO:PRD", "2"),
                                   Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")});
    DEMLA::WICCONTCHQ();
    EXPECT_EQ(lines(),
              "TRF E001 11100501 CR 100.0 ; TRF E001 250505 DB 100.0 ; "
              "TRF E002 11100501 CR 200.0 ; TRF E002 250505 DB 200.0 ");
    // The driver logs a line starting with "sin respuesta" when a window gets no scripted answer,
    // so one found here means the scripts and the windows fell out of step.
    for (const std::string& l : driver->log())
        EXPECT_EQ(l.rfind("sin respuesta", 0), std::string::npos) << l;
}

// Several payrolls, as the session left them or chosen in the window: the window offers the
// periods of the accounting month it posts, as its command posts them, and follows another
// month; its list is the person's to change.
TEST_F(PeriodListWindows, SeveralPayrollsOfferTheAccountingMonthsPeriods) {
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContCHQ", true,
                            true, true, false));
    transfer("E001", 100);
    transfer("E002", 200, "0700123456", "1", "2");
    // Unlike the fixture's listed(), which it hides here, this one includes the payroll type,
    // class and year, as a month's periods may cover more than one payroll.
    const auto listed = [] {
        std::string out;
        for (const QcnEntry& e : GLO.QCN.entries())
            out += e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + " " + e.ANO.clip() + e.MES.clip() +
                   "/" + e.PERIODO.clip() + "; ";
        return out;
    };
    // The expected list comes from the same registration the posting uses instead of being written
    // out, so the test does not depend on which other payrolls the demo company has.
    const std::string december = [&] {
        GLO.QCN.free();
        EXPECT_TRUE(posting::register_month_periods("2026", "12"));
        return listed();
    }();
    ASSERT_NE(december.find("0101 202612/1; 0101 202612/2; "), std::string::npos) << december;
    // Opened with several payrolls: both fortnights posted with nothing chosen.
    TOSK::MOD.SLCMULTNOM = 1;
    // Left empty, so the periods posted can only be those the window filled in by itself.
    GLO.QCN.free();
    driver->script("demla:WicContCHQ",
                   {Act::type("?LOC:CUENTADB", "250505"), Act::press("?OkButton")});
    DEMLA::WICCONTCHQ();
    EXPECT_EQ(lines(),
              "TRF E001 11100501 CR 100.0 ; TRF E001 250505 DB 100.0 ; "
              "TRF E002 11100501 CR 200.0 ; TRF E002 250505 DB 200.0 ");
    // Chosen in the window: the month's periods; another month, its own.
    TOSK::MOD.SLCMULTNOM = 0;
    GLO.QCN.free();
    // Cancelled after the choice: the list must be filled by the change of the field itself, not
    // by accepting the window.
    driver->script("demla:WicContCHQ", {Act::type("?GLO:SLCMULTNOM", "1"), Act::press("?Cancel")});
    DEMLA::WICCONTCHQ();
    EXPECT_EQ(listed(), december);
    const std::string november = [&] {
        GLO.QCN.free();
        EXPECT_TRUE(posting::register_month_periods("2026", "11"));
        return listed();
    }();
    // If both months gave the same list, the check after changing the month would prove nothing.
    ASSERT_NE(november, december);
    // SLCMULTNOM is still 1 from the window before and the list still holds December, so typing
    // the month must replace the list and not add to it.
    driver->script("demla:WicContCHQ", {Act::type("?glo:mes_m", "11"), Act::press("?Cancel")});
    DEMLA::WICCONTCHQ();
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "11");
    EXPECT_EQ(listed(), november);
    // A period taken out of the list stays out while the month stays.
    driver->script("demla:WicContCHQ", {Act::type("?glo:mes_m", "12"), Act::press("?Seleccionar"),
                                        Act::press("?Cancel")});
    driver->script("Tosk:WinSlcNom",
                   {Act::select("?List:QCN", 1), Act::press("?Borrar"), Act::press("?Close")});
    DEMLA::WICCONTCHQ();
    // Everything after the first "; " is the December list without its first entry: "0101
    // 202612/1; 0101 202612/2; " would become "0101 202612/2; ". If the window filled the list
    // again on the way back from the list window, that entry would return.
    EXPECT_EQ(listed(), december.substr(december.find("; ") + 2));
    for (const std::string& l : driver->log())
        EXPECT_EQ(l.rfind("sin respuesta", 0), std::string::npos) << l;
}

}  // namespace

namespace {

TEST_F(PaymentPosting, ModesEAndACarryTheirThirdPartyAndTheMovementKey) {
    transfer("E001", 100);
    bank_movement("E");
    // Cleared and added again so that cost centre 100, the default of transfer(), has exactly one
    // row and one third party to take, 800100100.
    testkit::query("DELETE FROM DTS WHERE INDICE = 'Ccosto' AND CODIGO = '100'");
    testkit::query("INSERT INTO DTS (INDICE, CODIGO, NIT) VALUES ('Ccosto', '100', '800100100')");
    post();
    EXPECT_EQ(testkit::query_joined("SELECT BENEFICIARIO, CCOSTO, TABLA, COMPROBANTE FROM MBC",
                                    "{} {} {} {}"),
              "800100100   TRF")
        << "the header's structure filtered by the bank concept's imputation, which has none";
    // In mode E the third party of the cost centre goes on both detail lines as well as on the
    // header.
    EXPECT_EQ(
        testkit::query_joined("SELECT ITEM, IDTERCERO FROM MBCD ORDER BY ITEM", "{} {}", "; "),
        "0001 800100100; 0002 800100100");
    parameter("Ruxo:TpNativa", "A");
    const DEMLA::PaymentPosting& run = post();
    // The movement of mode E is found and replaced although the mode has changed since.
    EXPECT_EQ(run.movements_deleted, 1);
    // The key joins MCN, the year and month twice (accounting and payroll, both 202612 here),
    // period 1, type 01, class 01 and the vouchers EGR and TRF.
    EXPECT_EQ(testkit::query_joined("SELECT BENEFICIARIO, TABLA, TABLACNS FROM MBC", "{} {} {}"),
              "900000099 CHQ MCN20261220261210101EGRTRF");
}

TEST_F(PaymentPosting, ByPaymentDateAnEarlierPostingOfAnyAccountingMonthIsReplaced) {
    transfer("E001", 100);
    post();
    // The same payroll period posted under January: the December lines are found only when
    // the posting goes by the payments' dates.
    TOSK::MOD.ANO_A = "2027";
    TOSK::MOD.MES_M = "01";
    EXPECT_EQ(post().deleted, 0);
    // Two lines under December and two under January for one payment, which is why the next run,
    // going by date, deletes 4 and leaves 2.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4");
    parameter("Tosk:CHQPorFecha", "S");
    EXPECT_EQ(post().deleted, 4);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
}

}  // namespace

namespace {

TEST_F(PeriodListWindows, AnOutsideLibraryRunsInsteadOfThePosting) {
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "bafu:winSlcDLL", true, true,
                            true, false));
    transfer("E001", 100);
    // The fixture blanked the period, and this test fills the window directly instead of through a
    // script, so a valid one is put back for the posting to have something it could post.
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    driver->script("bafu:winSlcDLL", {Act::press("?Close")});
    DEMLA::PaymentWindow w;
    ASSERT_TRUE(w.open());
    w.debit_account = "250505";
    w.external_library = true;
    w.accept();
    // The transfer of E001 would give two lines, so none means the posting itself did not run.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
    // The driver's log has a line starting with "abre" and the window's name when one is opened;
    // exactly one shows that the library window took the posting's place once.
    long opened = 0;
    for (const std::string& l : driver->log())
        if (l.rfind("abre bafu:winSlcDLL", 0) == 0) ++opened;
    EXPECT_EQ(opened, 1);
    // Nothing beyond the header: the trace keeps the run's heading alone and is not opened.
    const std::vector<std::string> lines = trace();
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("==== demla:WicContCHQ: usuario ", 0), 0u) << lines[0];
    // A trace holding only its heading tells the user nothing, so no file may have been opened to
    // show it.
    EXPECT_TRUE(rt::opened_files().empty());
}

}  // namespace
