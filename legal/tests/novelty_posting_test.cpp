// The novelty posting run on the demo company with novelties and rules of its own: the
// periods posted and not, the earlier novelty posting replaced by the period it was written
// with, garnishments by claimant, the deferred account, the transaction date, another
// currency, the account that stops the run and the external library.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/ebm.h"
#include "data/tables/nvn.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

// Every test starts with the demo company, no novelties and one pair of "V" rules for concept
// 0030. A test then adds novelties, rules or parameters, calls post() and reads the result in
// three places: the returned run, the MCN rows and the trace.
class NoveltyPosting : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    // A fatal failure in here makes googletest skip the test body, so no test runs on a half-built
    // company.
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContNVN", true,
                                true, true, false));
        // Counts and totals over MCN are compared exactly, so only the novelties a test adds
        // itself may be there to post.
        testkit::query("DELETE FROM NVN");
        // Overtime novelties post to 510515 / 250505; a payroll rule of another concept.
        rule("0030", "510515", "D", "V");
        // With the debit rule above, one novelty of 0030 gives two lines of equal value: 50000
        // becomes 510515 DB and 250505 CR.
        rule("0030", "250505", "C", "V");
        rule("0020", "510527", "D", "N");
    }
    // The ASSERT inside returns from this helper only. When called from a test body, a failed
    // insert marks the test as failed but the body goes on.
    void rule(const char* concept_code, const char* account, const char* side, const char* kind,
              const char* deferred = "") {
        rt::OpenedHere ccu(CCU);
        // CCU is a shared record, so without the clear a field not set below would keep the value
        // of the previous rule.
        CCU.clear();
        CCU.CONCEPTO = concept_code;
        CCU.CUENTA = account;
        CCU.TIPO = side;
        CCU.IND_TERCERO = "E";
        CCU.COMPROBANTE = "NOV";
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = kind;
        CCU.IND_CCO = "No";
        CCU.CUENTA_DIF = deferred;
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    // Adds one novelty of payroll 01/01 for December 2026. The defaults describe the plain case:
    // period 1, the blank operation that gets posted, and no garnishment.
    void novelty(const char* employee, const char* concept_code, double value,
                 const char* period = "1", const char* operation = "",
                 const char* garnishment = "") {
        rt::OpenedHere nvn(NVN);
        NVN.clear();
        NVN.TIPO_NOM = "01";
        NVN.CLASE_NOM = "01";
        NVN.ANO = "2026";
        NVN.MES = "12";
        NVN.PERIODO = period;
        NVN.EMPLEADO = employee;
        NVN.CONCEPTO = concept_code;
        NVN.VALOR = value;
        NVN.HORAS = 2;
        NVN.OPERACION = operation;
        NVN.N_PRESTAMO = garnishment;
        // The month comes first: this is 9 December 2026, deliberately different from the day 15
        // that the period gives, so a test can tell which of the two dates a line took.
        NVN.F_P_LIQ = rt::make_date(12, 9, 2026);
        NVN.CCOSTO = "100";
        ASSERT_TRUE(NVN.add()) << rt::driver_message();
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // The window driven as the batch host does: both periods, "Registro Global", "Aceptar".
    const DEMLA::PostingRun& post(const char* post_month = "12", bool external = false,
                                  double rate = 0) {
        DEMLA::NoveltyWindow w;
        EXPECT_TRUE(w.open());
        // The order matters: the periods are entered before register_global(), and the accept
        // button is offered only once that has been called.
        EXPECT_TRUE(w.accept_accounting_period("2026", "12"));
        EXPECT_TRUE(w.accept_posting_period("2026", post_month));
        EXPECT_TRUE(w.register_global());
        w.external_library = external;
        // A rate of 0 means a run without another currency. A test that passes a rate first sets
        // Demla:ContOtrmnd to "S", which is what makes the window offer the choice.
        if (rate > 0) {
            w.other_currency = true;
            w.rate = rate;
            w.currency = "USD";
        }
        EXPECT_TRUE(w.refresh().accept);
        // The outcome is not checked here because some tests expect a run that is declined or
        // stopped; they judge it by the status of each period.
        w.accept();
        // The result is that of the last posting, so the tests finish reading one run before they
        // call post() again.
        return DEMLA::last_novelty_posting();
    }
    // Returns one text line per MCN row. The order is fixed down to the value, so the expected
    // strings do not depend on insertion order; for one employee CR comes before DB.
    std::string lines(const std::string& where = "1 = 1") {
        return testkit::query_joined(
            "SELECT PERIODO_N, COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER), IDTERCERO, MES FROM "
            "MCN WHERE " +
                where + " ORDER BY MES, PERIODO_N, EMPLEADO, TIPO, COD_CONTABLE, VALOR",
            "{} {} {} {} {} {}", "\n");
    }
};

TEST_F(NoveltyPosting, EachPeriodPostsItsNoveltiesOfBlankOperation) {
    novelty("E001", "0030", 50000);
    novelty("E002", "0030", 7000, "1", "2");  // pending: listed, not posted
    novelty("E002", "0020", 9000);            // only a payroll rule: never posted here
    const DEMLA::PostingRun& run = post();
    // Both periods are in the run although only period 1 has novelties.
    ASSERT_EQ(run.periods.size(), 2u);
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    // Only the 50000 novelty counts, with its debit and its credit.
    EXPECT_EQ(run.periods[0].written, 2);
    EXPECT_EQ(run.periods[1].status, "OK Procesado");  // no novelties
    EXPECT_EQ(run.periods[1].written, 0);
    EXPECT_TRUE(trace_has("        PERIODO DE NOMINA SIN MOVIMIENTO"));
    EXPECT_EQ(lines(), "1 250505 CR 50000 E001 12\n1 510515 DB 50000 E001 12");
    // The reference is "NV-" plus type 01 and class 01. The description ends in the same 0101 and
    // then year 2026, month 12 and period 1 run together. The date is 15 December, not the
    // novelty's own 9 December.
    EXPECT_EQ(testkit::query_value("SELECT DOCTO_REF || ' ' || TIPO_PPR || ' ' || "
                                   "COMPROBANTE || ' ' || DIA || ' ' || F_TRANS || ' ' || "
                                   "CAST(BASE AS INTEGER) || ' ' || DESCRIPCION FROM MCN WHERE "
                                   "TIPO = 'DB'"),
              "NV-0101 N NOV 15 20261215 0 Horas extras y recargos (administración) 0101 "
              "2026121");
    EXPECT_TRUE(trace_has(" CARGADNOM_ LOC:GRBDISDNOM N PARA EL EMPLEADO "));
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(NoveltyPosting, ARerunReplacesTheLinesOfItsOwnPeriodToPost) {
    novelty("E001", "0030", 50000);
    // The payroll posting's lines of the same payroll period are not the novelties'.
    testkit::query(
        "INSERT INTO MCN (TIPO_NOM, CLASE_NOM, ANO, MES, ANO_N, MES_N, PERIODO_N, "
        "DOCTO_REF, VALOR, TIPO) VALUES ('01', '01', '2026', '12', '2026', '12', '1', "
        "'0101', 5, 'DB')");
    post();
    const DEMLA::PostingRun& again = post();
    EXPECT_EQ(again.periods[0].deleted, 2);
    EXPECT_EQ(again.periods[0].written, 2);
    // Two novelty lines plus the payroll line inserted above. Deleting by payroll period alone
    // would have taken that one too and left 2.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE MES = '12'"), "3");
    // Another period to post keeps both postings, even with the same accounting period.
    const DEMLA::PostingRun& january = post("11");
    // The posting month is 11 here, while the earlier lines carry 12, so nothing matches for
    // deletion and the NV-0101 lines grow from 2 to 4.
    EXPECT_EQ(january.periods[0].deleted, 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'NV-0101'"), "4");
    // Declined, the period is not posted and says so.
    ui_->question_answers = {false};
    const DEMLA::PostingRun& declined = post();
    EXPECT_EQ(declined.periods[0].status, "No Procesado");
    // Still 4: a declined run neither removes the earlier lines nor adds new ones.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'NV-0101'"), "4");
}

TEST_F(NoveltyPosting, AGarnishmentIsPostedOncePerClaimant) {
    // Removes the 0030 pair from the set-up, leaving the two rules below as the only ones of kind
    // "V".
    testkit::query("DELETE FROM CCU WHERE IDF_PRV = 'V'");
    rule("1400", "250505", "D", "V");
    rule("1400", "237025", "C", "V");
    // Gives the credit a fixed third party, so the result shows whether a line went to this NIT or
    // to a claimant.
    testkit::query("UPDATE CCU SET IND_TERCERO = 'T', NIT = '900100004' WHERE CUENTA = '237025'");
    novelty("E001", "1400", 90000, "1", "", "EMB1");
    {
        rt::OpenedHere ebm(EBM);
        // The three shares add up to the novelty's 90000, and the rows repeat its payroll period,
        // employee, concept and garnishment EMB1.
        for (auto [who, value] :
             {std::pair{"C1", 40000.0}, std::pair{"C2", 30000.0}, std::pair{"C3", 20000.0}}) {
            EBM.clear();
            EBM.TIPO_NOM = "01";
            EBM.CLASE_NOM = "01";
            EBM.ANO = "2026";
            EBM.MES = "12";
            EBM.PERIODO = "1";
            EBM.EMPLEADO = "E001";
            EBM.CONCEPTO = "1400";
            EBM.EMBARGO = "EMB1";
            EBM.IDDEMANDANTE = who;
            EBM.VALOR = value;
            ASSERT_TRUE(EBM.add()) << rt::driver_message();
        }
    }
    parameter("Tosk:MLQDistrbEBM", "S");
    post();
    // Employee, side and account are equal in these rows, so the value decides the order and C3
    // with 20000 comes first.
    EXPECT_EQ(lines("TIPO = 'CR'"),
              "1 237025 CR 20000 C3 12\n1 237025 CR 30000 C2 12\n1 237025 CR 40000 C1 12");
    // The novelty carries 2 hours, yet the hours of its posted lines add up to zero.
    EXPECT_EQ(testkit::query_value("SELECT SUM(HORAS) FROM MCN"), "0.0");
    parameter("Tosk:MLQDistrbEBM", "N");
    post();
    // With "N" the rerun replaces the three claimant lines by a single one for the full 90000,
    // under the rule's NIT.
    EXPECT_EQ(lines("TIPO = 'CR'"), "1 237025 CR 90000 900100004 12");
}

TEST_F(NoveltyPosting, TheLinesFollowThePeriodAndTheirParameters) {
    novelty("E001", "0030", 250000);
    // A deferring period posts the rule's deferred account without substitution.
    testkit::query(
        "UPDATE CCU SET CUENTA_DIF = '261099' WHERE CONCEPTO = '0030' AND TIPO = 'D' "
        "AND IDF_PRV = 'V'");
    testkit::query(
        "UPDATE CPR SET CON_PER_10 = 'X' WHERE ANO = '2026' AND MES = '12' AND "
        "PERIODO = '1'");
    parameter("TOSK:FTRANS0101", "F");
    parameter("Demla:ContOtrmnd", "S");
    post("12", false, 100);
    // The deferred account replaces 510515, "F" gives the novelty's own date of 9 December, and
    // 250000 at a rate of 100 is 2500 USD.
    EXPECT_EQ(testkit::query_value("SELECT COD_CONTABLE || ' ' || F_TRANS || ' ' || "
                                   "CAST(VLROTRAMND AS INTEGER) || ' ' || CAST(TASA AS INTEGER) "
                                   "|| ' ' || MONEDA FROM MCN WHERE TIPO = 'DB'"),
              "261099 20261209 2500 100 USD");
    // Only the period's mark is cleared; the rule keeps 261099. The return to 510515 below shows
    // that the deferred account needs both.
    testkit::query("UPDATE CPR SET CON_PER_10 = '' WHERE ANO = '2026' AND MES = '12'");
    parameter("TOSK:FTRANS0101", "P");
    post();
    EXPECT_EQ(
        testkit::query_value("SELECT COD_CONTABLE || ' ' || F_TRANS FROM MCN WHERE TIPO = 'DB'"),
        "510515 20261215");
}

TEST_F(NoveltyPosting, AnAccountMarkedZZZZStopsTheRunAndTheExternalLibraryPostsNothing) {
    novelty("E001", "0030", 50000);
    // Gives the second period something to post, so its absence from the run comes from the stop
    // and not from a lack of novelties.
    novelty("E001", "0030", 60000, "2");
    testkit::query(
        "UPDATE CCU SET CUENTA = '25ZZZZ' WHERE CONCEPTO = '0030' AND TIPO = 'C' AND "
        "IDF_PRV = 'V'");
    // The test compares the failure count before and after the run, so only an increase matters.
    const long before = rt::failure_count();
    const DEMLA::PostingRun& stopped = post();
    ASSERT_EQ(stopped.periods.size(), 1u);  // the second period is never reached
    EXPECT_EQ(stopped.periods[0].status, "No Procesado");
    EXPECT_GT(rt::failure_count(), before);
    // The debit rule still has a valid account, but no line of it remains either.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");

    testkit::query("UPDATE CCU SET CUENTA = '250505' WHERE CUENTA = '25ZZZZ'");
    post();
    // Two periods with one novelty each, at two lines per novelty.
    ASSERT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4");
    const DEMLA::PostingRun& outside = post("12", true);
    EXPECT_EQ(outside.periods[0].status, "OK Procesado");
    // The external library also leaves out the deletion, so the 4 lines of the previous run
    // survive.
    EXPECT_EQ(outside.periods[0].deleted, 0);
    EXPECT_EQ(outside.periods[0].written, 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4");

    // A line the database refuses is traced and counted, always.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe", "NEW.TIPO = 'CR'"));
    const long before_refused = rt::failure_count();
    const DEMLA::PostingRun& refused = post();
    // Only credits are refused, so the debit of period 1 is written and counted while its credit
    // is not.
    EXPECT_EQ(refused.periods[0].written, 1);
    EXPECT_GT(rt::failure_count(), before_refused);
    EXPECT_TRUE(trace_has(" ERROR ADD MCN "));
    // The checks since the refusal are all EXPECTs, so this line is reached even when one of them
    // fails.
    ASSERT_TRUE(testkit::allow_writes("MCN"));
}

// Drives the window directly and never accepts, so nothing is posted; refresh() is asked again
// after each entry to see which buttons it allows.
TEST_F(NoveltyPosting, TheWindowShowsItsButtonsByWhatIsEntered) {
    DEMLA::NoveltyWindow w;
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.caption, "Proceso de Contabilización de Novedades");
    // The year lives in shared module state, not in the window, so it is blanked here to see the
    // button without one.
    TOSK::MOD.ANO_A = "";
    EXPECT_FALSE(w.refresh().register_global);
    EXPECT_FALSE(w.accept_accounting_period("2031", "01"));
    ASSERT_TRUE(w.accept_accounting_period("2026", "12"));
    EXPECT_TRUE(w.refresh().register_global);
    EXPECT_FALSE(w.refresh().accept);  // no period yet
    ASSERT_TRUE(w.register_global());
    EXPECT_TRUE(w.refresh().remove_payroll);
    EXPECT_TRUE(w.refresh().accept);
    parameter("Demla:ContOtrmnd", "S");
    // The window is opened again after the parameter changes, and the period and register_global()
    // are repeated before the other currency is looked for.
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.accept_accounting_period("2026", "12"));
    ASSERT_TRUE(w.register_global());
    EXPECT_TRUE(w.refresh().other_currency);
    w.other_currency = true;
    EXPECT_TRUE(w.refresh().rate_controls);
    EXPECT_FALSE(w.refresh().accept);  // the rate and the currency are wanted
    w.rate = 100;
    w.currency = "USD";
    EXPECT_TRUE(w.refresh().accept);
}

}  // namespace
