// The settlement and novelty posting windows and the period dialog, driven without a screen:
// the frame (rights, Alt+F11, Alt+F12), the run rule, the voucher, calendar and currency
// look-ups, the period list and its buttons, the progress, and the posting they start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mnd.h"
#include "data/tables/nvn.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/fortnight.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kSettlementKey = "demla:WicContLQE";
constexpr const char* kNoveltyKey = "demla:WicContNVN";
constexpr const char* kPeriodKey = "Tosk:FrmQCN";
constexpr const char* kPayrollKey = "demla:WicContMLQ";

class PostingWindows : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        // December's payroll movement, which the windows open on and post.
        ASSERT_TRUE(testkit::pay_demo_first_fortnight());
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(false);
        for (const char* key : {kSettlementKey, kNoveltyKey, kPeriodKey, kPayrollKey, "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        GLO.QCN.free();
        testkit::query("DELETE FROM LQD");
        testkit::query("DELETE FROM LQE");
        testkit::query("DELETE FROM NVN");
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        DbTest::TearDown();
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // E008's approved settlement of 11 December with one line of concept 0001.
    void settlement() {
        rt::OpenedHere lqe(LQE), lqd(LQD);
        LQE.clear();
        LQE.EMPLEADO = "E008";
        LQE.F_RETIRO = rt::make_date(12, 11, 2026);
        LQE.F_LIQ = LQE.F_RETIRO;
        LQE.FECHACTABLE = LQE.F_RETIRO;
        LQE.ESTADO = "2";
        ASSERT_TRUE(LQE.add()) << rt::driver_message();
        LQD.clear();
        LQD.CNS_LQE = LQE.CNS;
        LQD.EMPLEADO = "E008";
        LQD.F_RETIRO = LQE.F_RETIRO;
        LQD.CONCEPTO = "0001";
        LQD.VALOR = 1000;
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
    std::string mcn(const char* sql) const { return testkit::query_joined(sql, "{}", " "); }
};

TEST_F(PostingWindows, TheSettlementWindowPostsOnceItsRunRuleHolds) {
    settlement();
    driver->script(kSettlementKey, {
                                       // The window opens filled: its voucher emptied.
                                       Act::type("?loc:comprobante", ""),
                                       Act::press("?Button4"),
                                       Act::type("?loc:comprobante", "LIQ"),
                                       Act::type("?glo:ano_a", "2026"),
                                       Act::press("?Button4"),
                                   });
    DEMLA::WICCONTLQE("");
    // Aceptar is always there to press: before the rule holds it says what is missing and
    // posts nothing.
    EXPECT_EQ(seen("rechaza demla:WicContLQE ?Button4"), 0);
    EXPECT_EQ(seen("mensaje Indique el comprobante, el periodo contable y las fechas Desde y "
                   "Hasta antes de Aceptar / Contabilización de liquidaciones definitivas"),
              1);
    // The year brought the open month and its calendar dates; the run posted and closed.
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "12");
    EXPECT_EQ(DEMLA::last_settlement_posting().written, 2);
    EXPECT_NE(DEMLA::last_settlement_posting().selection.find("'20261201' AND '20261231'"),
              std::string::npos)
        << DEMLA::last_settlement_posting().selection;
    EXPECT_EQ(mcn("SELECT DISTINCT COMPROBANTE FROM MCN"), "LIQ");
    const auto bar = driver->progress_values(kSettlementKey);
    ASSERT_FALSE(bar.empty());
    EXPECT_NE(std::find(bar.begin(), bar.end(), 1000), bar.end());
    EXPECT_EQ(seen("cierra demla:WicContLQE"), 1);
    EXPECT_EQ(seen("sin respuesta"), 0);
}

TEST_F(PostingWindows, TheSettlementWindowsVoucherAndCalendarLookups) {
    settlement();
    // A voucher not in CBT opens the voucher browse; the row chosen is the voucher. Then the
    // calendar button: the row chosen gives the year and the month.
    driver->script("XOBEC:BRWCBT", {Act::select("?Browse:1", 2), Act::press("?Select")});
    driver->script("FRN2:BRWCPC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kSettlementKey, {
                                       Act::type("?loc:comprobante", "XYZ"),
                                       Act::press("?CallLookup"),
                                       Act::press("?Close"),
                                   });
    DEMLA::WICCONTLQE("");
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 1);
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 1);
    EXPECT_EQ(TOSK::MOD.ANO_A.clip(), "2025");
    EXPECT_FALSE(TOSK::MOD.MES_M.blank());
    EXPECT_EQ(mcn("SELECT COUNT(*) FROM MCN"), "0");  // closed: nothing ran

    // A cancelled voucher browse keeps what was typed; the run posts with it.
    driver->clear_log();
    TOSK::MOD.ANO_A = "";
    driver->script("XOBEC:BRWCBT", {Act::press("?Close")});
    driver->script(kSettlementKey, {
                                       Act::type("?loc:comprobante", "XYZ"),
                                       Act::type("?glo:ano_a", "2026"),
                                       Act::press("?Button4"),
                                   });
    DEMLA::WICCONTLQE("");
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 1);
    EXPECT_EQ(mcn("SELECT DISTINCT COMPROBANTE FROM MCN"), "XYZ");
}

TEST_F(PostingWindows, TheFrameOfBothWindows) {
    clear_weplo_requests();
    driver->script(kSettlementKey,
                   {Act::key_press(rt::kAltF11), Act::key_press(rt::kAltF12), Act::close()});
    driver->script(kNoveltyKey,
                   {Act::key_press(rt::kAltF11), Act::key_press(rt::kAltF12), Act::close()});
    DEMLA::WICCONTLQE("");
    DEMLA::WICCONTNVN();
    const auto asked = weplo_requests();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], "O_TRAERTF demla_WicContLQE");
    EXPECT_EQ(asked[1].rfind("WEP045 NOMINA demla:WicContLQE", 0), 0u) << asked[1];
    EXPECT_EQ(asked[2], "O_TRAERTF demla_WicContNVN");
    EXPECT_EQ(asked[3].rfind("WEP045 NOMINA demla:WicContNVN", 0), 0u) << asked[3];
    // Without the right neither window opens.
    driver->clear_log();
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kSettlementKey));
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kNoveltyKey));
    DEMLA::WICCONTLQE("");
    DEMLA::WICCONTNVN();
    EXPECT_EQ(seen("abre "), 0);
}

// Concept 0030's two rules on the novelties' voucher and E001's novelty of 5,000 in the
// second fortnight of December 2026.
void novelty_rules_and_december_line() {
    {
        rt::OpenedHere ccu(CCU), nvn(NVN);
        for (const char* side : {"D", "C"}) {
            CCU.clear();
            CCU.CONCEPTO = "0030";
            CCU.CUENTA = side[0] == 'D' ? "510515" : "250505";
            CCU.TIPO = side;
            CCU.IND_TERCERO = "E";
            CCU.COMPROBANTE = "NOV";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "V";
            CCU.IND_CCO = "No";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
        NVN.clear();
        NVN.TIPO_NOM = "01";
        NVN.CLASE_NOM = "01";
        NVN.ANO = "2026";
        NVN.MES = "12";
        NVN.PERIODO = "2";
        NVN.EMPLEADO = "E001";
        NVN.CONCEPTO = "0030";
        NVN.VALOR = 5000;
        NVN.F_P_LIQ = rt::make_date(12, 20, 2026);
        ASSERT_TRUE(NVN.add()) << rt::driver_message();
    }
}

TEST_F(PostingWindows, TheNoveltyWindowsPeriodsListAndRun) {
    novelty_rules_and_december_line();
    driver->script("FRN2:BRWCPC", {Act::press("?Close")});
    driver->script(kNoveltyKey, {
                                    Act::press("?Button6"),  // hidden: no period yet
                                    Act::type("?glo:mes_m", "01"),
                                    Act::type("?glo:ano_a", "2031"),  // not in CPC: the browse
                                    Act::type("?glo:mes_m", "12"),
                                    Act::type("?glo:ano_a", "2026"),
                                    Act::press("?OkButton"),  // hidden: no period listed
                                    Act::press("?Button6"),   // "Registro Global"
                                    Act::select("?List:QCN", 1),
                                    Act::press("?Button7"),  // the first fortnight leaves
                                    Act::type("?LOC:MES", "12"),
                                    Act::type("?LOC:ANO", "2026"),
                                    Act::press("?OkButton"),
                                    Act::press("?Cancel"),
                                });
    DEMLA::WICCONTNVN();
    EXPECT_EQ(seen("rechaza demla:WicContNVN ?Button6"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContNVN ?OkButton"), 1);
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 1);
    const DEMLA::PostingRun& run = DEMLA::last_novelty_posting();
    ASSERT_EQ(run.periods.size(), 1u);
    EXPECT_EQ(run.periods[0].period, "2");
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    EXPECT_EQ(run.periods[0].written, 2);
    EXPECT_EQ(mcn("SELECT DISTINCT DOCTO_REF FROM MCN"), "NV-0101");
    // The window stayed open after the run until "Salir", and showed the rules' progress.
    EXPECT_EQ(seen("cierra demla:WicContNVN"), 1);
    EXPECT_EQ(seen("sin respuesta"), 0);
    const auto bar = driver->progress_values(kNoveltyKey);
    EXPECT_NE(std::find(bar.begin(), bar.end(), 100), bar.end());
}

// A driver that, while the window waits on its question to replace an earlier posting, lets
// the test do what another person does meanwhile.
class NoveltyQuestionDriver : public rt::ScriptedDriver {
  public:
    std::function<void()> while_asked;
    rt::Button on_message(std::string_view text, std::string_view caption, rt::Icon icon,
                          rt::Buttons set, rt::Button default_button) override {
        if (while_asked && icon == rt::Icon::Question) while_asked();
        return rt::ScriptedDriver::on_message(text, caption, icon, set, default_button);
    }
};

// The novelties' posting asks to replace the earlier one before it writes anything: while
// the person has not answered, another's writing goes on at once, and the answer given, the
// earlier lines are replaced once.
TEST_F(PostingWindows, TheNoveltyPostingAsksAboutTheEarlierOneHoldingNothingAnotherNeeds) {
    novelty_rules_and_december_line();
    const std::vector<Act> post = {
        Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026"), Act::press("?Button6"),
        Act::select("?List:QCN", 1),   Act::press("?Button7"),          Act::type("?LOC:MES", "12"),
        Act::type("?LOC:ANO", "2026"), Act::press("?OkButton"),         Act::press("?Cancel"),
    };
    driver->script("FRN2:BRWCPC", {Act::press("?Close")});
    driver->script(kNoveltyKey, post);
    DEMLA::WICCONTNVN();
    ASSERT_EQ(mcn("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'NV-0101'"), "2");
    GLO.QCN.free();

    auto asking = std::make_shared<NoveltyQuestionDriver>();
    long asked = 0;
    asking->while_asked = [&] {
        ++asked;
        // Another person's run locks and writes, on a connection of its own.
        rt::Connection other;
        ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
        EXPECT_TRUE(other.exec("INSERT INTO MAU (CNSRUN, RECORD) VALUES (7, 'de otra persona')"))
            << rt::driver_message();
        other.close();
    };
    rt::set_driver(asking);
    rt::set_ui(asking);
    asking->script("FRN2:BRWCPC", {Act::press("?Close")});
    asking->script(kNoveltyKey, post);
    DEMLA::WICCONTNVN();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MAU WHERE RECORD = 'de otra persona'"),
              "1");
    const DEMLA::PostingRun& run = DEMLA::last_novelty_posting();
    ASSERT_EQ(run.periods.size(), 1u);
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    EXPECT_EQ(run.periods[0].deleted, 2);
    EXPECT_EQ(mcn("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'NV-0101'"), "2");
}

TEST_F(PostingWindows, TheNoveltyWindowsCurrencyGroup) {
    parameter("Demla:ContOtrmnd", "S");
    {
        rt::OpenedHere mnd(MND);
        MND.clear();
        MND.MONEDA = "USD";
        MND.DESCRIPCION = "Dólar";
        ASSERT_TRUE(MND.add()) << rt::driver_message();
    }
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    driver->script("FRN2:BRWMND", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kNoveltyKey, {
                                    Act::type("?Loc:TasaCam", "100"),  // hidden: refused
                                    Act::press("?Button6"),
                                    Act::type("?LOC:OTRMND", "1"),
                                    Act::press("?OkButton"),  // the rate and currency wanted
                                    Act::type("?Loc:TasaCam", "100"),
                                    Act::type("?Loc:MndDes", "EUR"),  // not in MND: the browse
                                    Act::press("?Cancel"),
                                });
    DEMLA::WICCONTNVN();
    EXPECT_EQ(seen("rechaza demla:WicContNVN ?Loc:TasaCam"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContNVN ?OkButton"), 1);
    EXPECT_EQ(seen("abre FRN2:BRWMND"), 1);
    // The window's model is gone with the window; the browse's row is what it took.
    EXPECT_EQ(seen("cierra FRN2:BRWMND"), 1);
}

TEST_F(PostingWindows, ThePayrollWindowsReadinessAndItsRun) {
    testkit::query("DELETE FROM MLQ WHERE NOT (PERIODO = '1' AND EMPLEADO = 'E001')");
    driver->script(kPayrollKey, {
                                    // The month it opened on emptied.
                                    Act::type("?glo:ano_a", ""),
                                    Act::press("?Button6"),  // no period yet: hidden
                                    Act::type("?glo:mes_m", "12"),
                                    Act::type("?glo:ano_a", "2026"),
                                    Act::press("?Button6"),  // "Registro Global"
                                    Act::press("?Button6"),  // again: no repeats
                                    Act::type("?LOC:MNJCBTE", "1-.Filtrar"),
                                    Act::press("?OkButton"),  // handling 1 wants the voucher
                                    Act::type("?LOC:COMPROBANTE", "NOM"),
                                    Act::type("?LOC:DebugMLQMCN", "1"),
                                    Act::select("?List:QCN", 2),
                                    Act::press("?Button7"),  // the second fortnight leaves
                                    Act::press("?OkButton"),
                                    Act::type("?glo:ano_a", "2025"),  // a new year: list empty
                                    Act::press("?OkButton"),
                                    Act::press("?Cancel"),
                                });
    DEMLA::WICCONTMLQ("");
    EXPECT_EQ(seen("rechaza demla:WicContMLQ ?Button6"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContMLQ ?OkButton"), 2);
    EXPECT_EQ(GLO.QCN.records(), 0);
    const DEMLA::PostingRun& run = DEMLA::last_posting();
    ASSERT_EQ(run.periods.size(), 1u);
    EXPECT_EQ(run.periods[0].period, "1");
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    EXPECT_GT(run.periods[0].written, 0);
    EXPECT_EQ(mcn("SELECT DISTINCT COMPROBANTE FROM MCN"), "NOM");
    // The switch of the tab "Visualizacion" traced this run.
    EXPECT_TRUE(trace_has(" FILTRADO CCU "));
    EXPECT_EQ(seen("sin respuesta"), 0);
}

TEST_F(PostingWindows, ThePeriodDialog) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    struct Case {
        const char* what;
        std::vector<Act> acts;
        long entries;      // GLO.QCN's entries after the dialog
        const char* told;  // a message shown, or ""
    };
    const std::vector<Case> cases = {
        {"the second fortnight",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:PRD", "2"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")},
         1,
         ""},
        {"the first one, listed before it",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:PRD", "1"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")},
         2,
         ""},
        {"the same period again",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:PRD", "1"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton"), Act::press("?Cancel")},
         2,
         "Este Periodo ya existe "},
        {"no payroll",
         {Act::type("?GLO:TIPO_NOM", ""), Act::press("?OkButton"), Act::press("?Cancel")},
         2,
         "No Indico la Nómina"},
        {"a period of November, outside the accounting month: warned, still added",
         {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "11"), Act::type("?GLO:PRD", "2"),
          Act::type("?GLO:ANO", "2026"), Act::press("?OkButton")},
         3,
         "El periodo de nómina es de noviembre de 2026, no del mes contable: diciembre de 2026"},
    };
    for (const Case& c : cases) {
        driver->clear_log();
        driver->script(kPeriodKey, c.acts);
        TOSK::FRMQCN();
        EXPECT_EQ(GLO.QCN.records(), c.entries) << c.what;
        if (*c.told) {
            EXPECT_EQ(seen(std::string("mensaje ") + c.told), 1) << c.what;
        }
        EXPECT_EQ(seen("sin respuesta"), 0) << c.what;
        // The year and month start at the accounting period's.
        EXPECT_EQ(seen("abre Tosk:FrmQCN"), 1) << c.what;
    }
    // Whatever the order of the additions, the list is in key order.
    ASSERT_EQ(GLO.QCN.records(), 3);
    EXPECT_EQ(GLO.QCN.entry(1).MES.clip() + GLO.QCN.entry(1).PERIODO.clip(), "112");
    EXPECT_EQ(GLO.QCN.entry(2).MES.clip() + GLO.QCN.entry(2).PERIODO.clip(), "121");
    EXPECT_EQ(GLO.QCN.entry(3).MES.clip() + GLO.QCN.entry(3).PERIODO.clip(), "122");
    // A period the calendar lacks, typed by hand (its browse closed): refused, nothing added.
    driver->clear_log();
    driver->script("NOM:SLCCPRN", {Act::press("?Close")});
    driver->script(kPeriodKey, {Act::type("?GLO:TIPO_NOM", "01"), Act::type("?GLO:MES", "12"),
                                Act::type("?GLO:PRD", "9"), Act::type("?GLO:ANO", "2026"),
                                Act::press("?OkButton"), Act::press("?Cancel")});
    TOSK::FRMQCN();
    EXPECT_EQ(seen("mensaje Periodo no definido / Revise"), 1);
    EXPECT_EQ(GLO.QCN.records(), 3);
    // Blanking the year blanks the month and the period.
    GLO.MES = "12";
    GLO.PRD = "1";
    driver->script(kPeriodKey, {Act::type("?GLO:ANO", ""), Act::press("?Cancel")});
    TOSK::FRMQCN();
    EXPECT_TRUE(GLO.MES.blank());
    EXPECT_TRUE(GLO.PRD.blank());
    EXPECT_EQ(GLO.QCN.records(), 3);
}

}  // namespace
