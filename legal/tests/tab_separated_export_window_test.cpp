// The window of the special export driven without a screen: the right, the parameters it
// opens with (the voucher field only with its parameter), the payroll fields of the check,
// "Generar" shown only when the month, the file (and the payroll period) are given, a run
// whose trace is emptied or shown, the look-ups of the typed values and the menu's row.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/mcn.h"
#include "data/tables/puc.h"
#include "data/weplo.h"
#include "demo/params.h"
#include "legal/export/tab_separated.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kSpecialWindowTestKey = "Demla:WinPlano";

class TabSeparatedExportWindow : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        DbTest::SetUp();
        GLO.CIAUSR = "01";
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kSpecialWindowTestKey,
                                true, true, true, false));
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        rt::reset_desktop_records();
        file_ = dir_.path() + "/especial.txt";
        {
            rt::OpenedHere cpc(CPC);
            CPC.clear();
            CPC.COMPANIA = "01";
            CPC.ANO = "2024";
            CPC.MES = "05";
            CPC.FECHAINI = rt::make_date(5, 1, 2024);
            CPC.FECHAFIN = rt::make_date(5, 31, 2024);
            ASSERT_TRUE(CPC.add()) << rt::driver_message();
        }
        {
            rt::OpenedHere cbt(CBT);
            CBT.clear();
            CBT.COMPANIA = "01";
            CBT.COMPROBANTE = "NOM";
            ASSERT_TRUE(CBT.add()) << rt::driver_message();
        }
        {
            rt::OpenedHere puc(PUC);
            PUC.clear();
            PUC.CUENTA = "999999";
            ASSERT_TRUE(PUC.add()) << rt::driver_message();
        }
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        DbTest::TearDown();
    }
    void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    void movement(const char* account, const char* side, double value) {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.COMPROBANTE = "NOM";
        MCN.ANO = "2024";
        MCN.MES = "05";
        MCN.F_TRANS = rt::make_date(5, 31, 2024);
        MCN.COD_CONTABLE = account;
        MCN.TIPO = side;
        MCN.VALOR = value;
        MCN.NIT = "1010";
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void open(std::vector<Act> acts) {
        acts.push_back(Act::press("?Cancel"));
        driver->script(kSpecialWindowTestKey, std::move(acts));
        DEMLA::WINPLANO();
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
    std::vector<Act> the_month() const {
        return {Act::type("?glo:mes_m", "05"), Act::type("?glo:ano_a", "2024"),
                Act::type("?GLO:OUPUT", file_)};
    }
    std::string file_;
};

TEST_F(TabSeparatedExportWindow, WithoutTheRightNothingOpens) {
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kSpecialWindowTestKey));
    open({});
    EXPECT_EQ(seen("abre Demla:WinPlano"), 0);
    EXPECT_FALSE(DEMLA::last_special_window().opened);
}

TEST_F(TabSeparatedExportWindow, OpensWithItsParametersAndShowsGenerarWhenReady) {
    struct Case {
        const char* voucher_parameter;
        const char* voucher;  // GLO:CBTE after opening
        bool voucher_shown;
    };
    for (const Case& c : {Case{"", "", false}, Case{"NOM", "NOM", true}}) {
        parameter("Tosk:ExpCbanteFilEsp", c.voucher_parameter);
        parameter("Tosk:Concepto", "NOMINA");
        TOSK::MOD.NOMINA = 1;
        TOSK::MOD.BORRA = "N";
        TOSK::MOD.ANO_A = "2023";
        driver->clear_log();
        // Generar is refused until the month and the file are given; the payroll check asks
        // for the payroll period too, and unchecking it clears its fields.
        open({Act::press("?OkButton"), Act::type("?glo:mes_m", "05"),
              Act::type("?glo:ano_a", "2024"), Act::press("?OkButton"),
              Act::type("?GLO:OUPUT", file_), Act::type("?GLO:NOMINA", "1"),
              Act::press("?OkButton"), Act::type("?GLO:CLASE_NOM", "01"),
              Act::type("?GLO:NOMINA", "0")});
        EXPECT_TRUE(DEMLA::last_special_window().opened) << c.voucher_parameter;
        EXPECT_EQ(TOSK::MOD.CBTE.str(), c.voucher);
        EXPECT_EQ(TOSK::MOD.CPTO_FCT.str(), "NOMINA");
        EXPECT_EQ(TOSK::MOD.BORRA.str(), "S");
        EXPECT_EQ(TOSK::MOD.NOMINA, 0);
        EXPECT_EQ(GLO.CLASE_NOM.str(), "");
        EXPECT_EQ(seen("rechaza Demla:WinPlano ?OkButton"), 3) << c.voucher_parameter;
        EXPECT_EQ(seen("rechaza Demla:WinPlano ?GLO:CBTE"), 0);
        EXPECT_FALSE(DEMLA::last_special_window().exported);
    }
    // A voucher typed where its field is hidden is refused.
    parameter("Tosk:ExpCbanteFilEsp", "");
    driver->clear_log();
    open({Act::type("?GLO:CBTE", "NOM")});
    EXPECT_EQ(seen("rechaza Demla:WinPlano ?GLO:CBTE"), 1);
}

TEST_F(TabSeparatedExportWindow, GenerarRunsTheExportAndShowsTheTraceOnlyWhenItGrew) {
    movement("510506", "DB", 100);
    movement("250505", "CR", 100);
    std::vector<Act> acts = the_month();
    acts.push_back(Act::press("?OkButton"));
    // Lines written and nothing traced after the header: the trace keeps the heading, not shown.
    open(acts);
    ASSERT_TRUE(DEMLA::last_special_window().exported);
    ASSERT_EQ(DEMLA::last_special_window().lines.size(), 2u);
    EXPECT_EQ(DEMLA::last_special_window().lines[0].rfind("Para la Exportacion ", 0), 0u);
    EXPECT_NE(DEMLA::last_special_window().lines[0].find(trace_date(rt::today())),
              std::string::npos);
    EXPECT_EQ(DEMLA::last_special_window().lines[1].rfind("        El Usuario ", 0), 0u);
    EXPECT_EQ(DEMLA::last_special_export().lines.size(), 2u);
    const std::vector<std::string> lines = trace();
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("==== Demla:WinPlano: usuario ", 0), 0u) << lines[0];
    EXPECT_TRUE(rt::opened_files().empty());

    // A voucher without rows: the export traces it, and the trace is shown.
    parameter("Tosk:ExpCbanteFilEsp", "NOM");
    {
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = "01";
        CBT.COMPROBANTE = "VAC";
        ASSERT_TRUE(CBT.add()) << rt::driver_message();
    }
    acts = the_month();
    acts.push_back(Act::type("?GLO:CBTE", "VAC"));
    acts.push_back(Act::press("?OkButton"));
    open(acts);
    EXPECT_TRUE(DEMLA::last_special_export().lines.empty());
    EXPECT_GT(trace().size(), lines.size());
    ASSERT_EQ(rt::opened_files().size(), 1u);
    EXPECT_EQ(rt::opened_files().back(), rt::trace_path());
}

TEST_F(TabSeparatedExportWindow, TypedValuesAreLookedUp) {
    std::vector<Act> acts = the_month();
    // A bridge account of the chart is kept; an accounting period missing from the calendar
    // opens its selection, which the driver leaves unanswered: the focus goes back.
    acts.push_back(Act::type("?GLO:CTA_PUENTE", "999999"));
    acts.push_back(Act::type("?glo:ano_a", "2031"));
    open(acts);
    EXPECT_EQ(TOSK::MOD.CTA_PUENTE.str(), "999999");
    EXPECT_EQ(TOSK::MOD.ANO_A.str(), "2031");
    EXPECT_GT(seen("abre FRN2:BRWCPC") + seen("sin respuesta"), 0)
        << testing::PrintToString(driver->log());
}

TEST_F(TabSeparatedExportWindow, AnAccountChosenIsCutToItsSixteenCharacters) {
    {
        rt::OpenedHere puc(PUC);
        PUC.clear();
        PUC.CUENTA = "11100501020304050607";
        ASSERT_TRUE(PUC.add()) << rt::driver_message();
    }
    // The chart's browse in account order: the long account comes before 999999.
    driver->script("XOBE0:BRWPUC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    open({Act::press("?CallLookup:9")});
    EXPECT_EQ(TOSK::MOD.CTA_CONTRA.str(), "1110050102030405");
    EXPECT_EQ(seen("abre XOBE0:BRWPUC"), 1);
}

}  // namespace
