// The adjustment posting's window driven without a screen: the readiness check, the payroll
// type filling its class, and the check box of the payroll's rules; and the reversal's
// window, which wants both vouchers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/context/posting.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/adjustments/contaje.h"
#include "legal/reversal/contrev.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// The same text keys the granted right, the driver's script and the driver's log lines, so all
// three must use it.
constexpr const char* kKey = "demla:WicContAJE";

// Runs the real windows from a script. A test queues its acts, calls the window's procedure, which
// returns once the window has ended, and then reads the driver's log and the lines in MCN.
class AdjustmentWindow : public testkit::DbTest {
  protected:
    // One object serves as both window driver and user interface, so it plays the acts and also
    // answers the questions the posting asks.
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        // Outside the web host a posting that finds earlier lines asks before deleting them, so a
        // test that posts twice must queue an answer.
        set_web_host(false);
        // Without this right the window does not open and the script would never be played.
        ASSERT_TRUE(
            grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kKey, true, true, true, false));
        rt::set_driver(driver);
        rt::set_ui(driver);
        period();
    }
    void TearDown() override {
        // The base fixture's own interface goes back before its teardown, so nothing later reaches
        // this test's driver.
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        DbTest::TearDown();
    }
    // The demo's adjustment period and December's accounting period.
    void period() {
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
    }
    // The log is cleared first, so counts cover this opening alone. Scripts already queued for
    // look-up windows stay in place.
    void open(std::vector<Act> acts) {
        driver->clear_log();
        driver->script(kKey, std::move(acts));
        DEMLA::WICCONTAJE("");
    }
    long refused(const char* control) const {
        return driver->count_of(std::string("rechaza ") + kKey + " " + control);
    }
    // The reference is "AJTE" followed by payroll type 01 and class 01. Ordering by account puts
    // 250505 before 520545 whatever the order of writing.
    std::string lines() {
        return testkit::query_joined(
            "SELECT COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER) FROM MCN WHERE DOCTO_REF = "
            "'AJTE0101' ORDER BY COD_CONTABLE",
            "{} {} {}", ", ");
    }
};

// Each case spoils one value of an otherwise complete period, so a refusal can come only from that
// value.
TEST_F(AdjustmentWindow, AceptarOnlyWhenThePeriodsAreGivenAndInTheCalendar) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and change only
        // globals.
        void (*change)();
    };
    const Case cases[] = {
        {"no payroll type", [] { GLO.TIPO_NOM = ""; }},
        {"no class", [] { GLO.CLASE_NOM = ""; }},
        {"no year", [] { GLO.ANO = ""; }},
        {"no month", [] { GLO.MES = ""; }},
        {"no period", [] { GLO.PRD = ""; }},
        {"no accounting year", [] { TOSK::MOD.ANO_A = ""; }},
        {"no accounting month", [] { TOSK::MOD.MES_M = ""; }},
        {"a period not in the calendar", [] { GLO.PRD = "7"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals keep the previous case's change, so the full period is restored before the
        // next one.
        period();
        c.change();
        // The refused press leaves the window open; "?Cancel" ends it.
        open({Act::press("?OkButton"), Act::press("?Cancel")});
        EXPECT_EQ(refused("?OkButton"), 1);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
    }
    // Ready: "Aceptar" posts once and closes the window.
    period();
    // No cancel follows, since an accepted press closes the window itself.
    open({Act::press("?OkButton")});
    EXPECT_EQ(refused("?OkButton"), 0);
    EXPECT_EQ(driver->count_of(std::string("cierra ") + kKey + " completado"), 1);
    EXPECT_EQ(lines(), "250505 CR 10000, 520545 DB 10000");
}

TEST_F(AdjustmentWindow, ThePayrollTypeFillsItsClass) {
    GLO.CLASE_NOM = "";
    // The first press is refused for want of a class. Typing the type, even with the value it
    // already had, fills the class, and the second press posts.
    open({Act::press("?OkButton"), Act::type("?GLO:TIPO_NOM", "01"), Act::press("?OkButton")});
    EXPECT_EQ(refused("?OkButton"), 1);  // before the type was accepted
    EXPECT_EQ(GLO.CLASE_NOM.clip(), "01");
    EXPECT_EQ(lines(), "250505 CR 10000, 520545 DB 10000");
}

TEST_F(AdjustmentWindow, ThePayrollRulesCheckBoxByItsParameter) {
    // "N" (the default): the check box is hidden and the adjustment rules apply.
    open({Act::press("?LOC:USANOM"), Act::press("?OkButton")});
    EXPECT_EQ(refused("?LOC:USANOM"), 1);
    EXPECT_EQ(lines(), "250505 CR 10000, 520545 DB 10000");
    // "S": shown and ticked; the payroll's rules post on the side opposite to theirs.
    demo::ParameterRow p;
    p.key = "CntNormal:AJE";
    p.value = "S";
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    // The first opening left its lines in MCN. Answering no would keep them and end the run
    // unprocessed.
    driver->question_answers = {true};  // the earlier posting replaced
    open({Act::press("?OkButton")});
    EXPECT_EQ(refused("?LOC:USANOM"), 0);
    // Same accounts and value with the sides exchanged: 520545 goes from DB 10000 to CR 10000.
    EXPECT_EQ(lines(), "250505 DB 10000, 520545 CR 10000");
}

// A typed value not found opens its look-up: cancelled, the focus stays and nothing
// changes; chosen, the row gives the value and what follows it.
TEST_F(AdjustmentWindow, TheLookUpsOpenForAValueNotFound) {
    // The look-ups open while the main window is running, so their scripts must be queued before
    // it.
    driver->script("NOM:SLCNOM", {Act::press("?Close")});
    driver->script("FRN2:BRWCPC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    open(
        {Act::type("?GLO:TIPO_NOM", "99"), Act::type("?glo:ano_a", "2031"), Act::press("?Cancel")});
    EXPECT_EQ(driver->count_of("abre NOM:SLCNOM"), 1);
    // Cancelling keeps the typed 99 and leaves the class as it was.
    EXPECT_EQ(GLO.TIPO_NOM.clip(), "99");
    EXPECT_EQ(GLO.CLASE_NOM.clip(), "01");
    EXPECT_EQ(driver->count_of("abre FRN2:BRWCPC"), 1);
    // The chosen calendar row replaces the typed 2031 with its own year and also supplies the
    // month.
    EXPECT_EQ(TOSK::MOD.ANO_A.clip(), "2025");
    EXPECT_FALSE(TOSK::MOD.MES_M.blank());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
}

using ReversalWindow = AdjustmentWindow;

TEST_F(ReversalWindow, AceptarWantsBothVouchersAndAPeriod) {
    constexpr const char* kReversal = "demla:WicContRev_Dis_MLQ";
    ASSERT_TRUE(
        grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kReversal, true, true, true, false));
    // The one line to reverse: a debit of 1000 for E003 at cost centre 100, in the first period of
    // December.
    testkit::query(
        "INSERT INTO MCN (COMPANIA, COMPROBANTE, COD_CONTABLE, TIPO, VALOR, "
        "TIPO_NOM, CLASE_NOM, ANO_N, MES_N, PERIODO_N, ANO, MES, DOCTO_REF, "
        "EMPLEADO, CONCEPTO, CCOSTO) VALUES ('PRINCIPAL', 'NOM', '510506', 'DB', "
        "1000, '01', '01', '2026', '12', '1', '2026', '12', '0101', 'E003', '0001', "
        "'100')");
    // Scripted directly because open() runs only the adjustment window.
    driver->clear_log();
    driver->script(kReversal, {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026"),
                               Act::type("?loc:comprobante", "NOM"),
                               Act::press("?OkButton"),  // no final voucher, no period
                               Act::type("?loc:comprobanteFin", "DIS"),
                               Act::press("?Button6"),  // both fortnights
                               Act::press("?OkButton"), Act::press("?Cancel")});
    DEMLA::WICCONTREV_DIS_MLQ("");
    EXPECT_EQ(driver->count_of(std::string("rechaza ") + kReversal + " ?OkButton"), 1);
    const auto& run = DEMLA::last_reversal_posting();
    // Both fortnights were asked for, so there are two periods. The assertion stops the test
    // before the indexing below if there are none.
    ASSERT_EQ(run.periods.size(), 2u);
    EXPECT_EQ(run.reversed[0], 1);
    EXPECT_EQ(run.shares[0], 2);
    // The debit of 1000 is credited back whole at centre 100, then debited again in two shares,
    // 700 at 100 and 300 at 200, which add up to 1000.
    EXPECT_EQ(testkit::query_joined("SELECT COD_CONTABLE, TIPO, CAST(VALOR AS INTEGER), CCOSTO "
                                    "FROM MCN WHERE COMPROBANTE = 'DIS' ORDER BY CNSMCN",
                                    "{} {} {} {}", ", "),
              "510506 CR 1000 100, 510506 DB 700 100, 510506 DB 300 200");
}

// The frame of both windows: Alt+F11 the help document, Alt+F12 the security editor; without
// the right neither window opens.
TEST_F(ReversalWindow, TheFrameOfBothWindows) {
    constexpr const char* kReversal = "demla:WicContRev_Dis_MLQ";
    // The security editor is a window with a right of its own, needed for Alt+F12 to get through.
    for (const char* key : {kReversal, "WEP045"}) {
        ASSERT_TRUE(
            grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true, true, false));
    }
    clear_weplo_requests();
    for (const char* key : {kKey, kReversal}) {
        driver->script(key,
                       {Act::key_press(rt::kAltF11), Act::key_press(rt::kAltF12), Act::close()});
    }
    DEMLA::WICCONTAJE("");
    DEMLA::WICCONTREV_DIS_MLQ("");
    const auto asked = weplo_requests();
    // Two windows with two keys each give four requests, in the order pressed.
    ASSERT_EQ(asked.size(), 4u);
    // The help request carries the window's key with an underscore in place of the colon.
    EXPECT_EQ(asked[0], "O_TRAERTF demla_WicContAJE");
    // A result of 0 from rfind at position 0 means the text starts this way; what follows is left
    // unchecked.
    EXPECT_EQ(asked[1].rfind("WEP045 NOMINA demla:WicContAJE", 0), 0u) << asked[1];
    EXPECT_EQ(asked[2], "O_TRAERTF demla_WicContRev_Dis_MLQ");
    EXPECT_EQ(asked[3].rfind("WEP045 NOMINA demla:WicContRev_Dis_MLQ", 0), 0u) << asked[3];
    driver->clear_log();
    for (const char* key : {kKey, kReversal})
        ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key));
    DEMLA::WICCONTAJE("");
    DEMLA::WICCONTREV_DIS_MLQ("");
    // The bare prefix matches the opening of any window, so neither one may appear.
    EXPECT_EQ(driver->count_of("abre "), 0);
}

}  // namespace
