// The provision posting's window driven without a screen: which buttons show in each state,
// the periods registered and removed, the removal of earlier vouchers with its question, and
// a run started from "&Generación"; also the loads as the run's summary gives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/posting/kernel.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/fortnight.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kProvisionWindowTestKey = "Demla:PrvCCO_SM";

class ProvisionWindow : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    std::filesystem::path previous_folder_;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        // On a server a relative folder of the distribution INI is the current one: the
        // test's own.
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        // December's payroll movement, which the windows open on and post.
        ASSERT_TRUE(testkit::pay_demo_first_fortnight());
        GLO.CIAUSR = demo::kDemoCompany;
        for (const char* key : {kProvisionWindowTestKey, "Tosk:FrmQCN"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        GLO.TIPPRV = "V";
        GLO.DSCPRV = "Procesos de Provisiones por C.Costo";
        GLO.QCN.free();
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        if (!previous_folder_.empty()) std::filesystem::current_path(previous_folder_);
        DbTest::TearDown();
    }
    // The month's periods as "Registro Global" finds them: those of a payroll that exists.
    long month_periods() const {
        return static_cast<long>(rt::to_number(testkit::query_value(
            "SELECT COUNT(*) FROM CPR WHERE ANO = '2026' AND MES = '12' AND EXISTS (SELECT 1 "
            "FROM NOM WHERE NOM.TIPO_NOM = CPR.TIPO_NOM AND NOM.CLASE_NOM = CPR.CLASE_NOM)")));
    }
    long prv_lines() const {
        return static_cast<long>(rt::to_number(testkit::query_value(
            "SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12' AND COMPROBANTE = "
            "'PRV'")));
    }
    // A posting of the month already in MCN: the web start posts it.
    void earlier_posting() {
        set_web_host(true);
        GLO.QCN.free();
        ASSERT_TRUE(posting::register_month_periods("2026", "12"));
        DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
        set_web_host(false);
        GLO.DSCPRV = "Procesos de Provisiones por C.Costo";
        GLO.QCN.free();
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        driver->clear_log();
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
    static std::vector<Act> the_month() {
        return {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026")};
    }
};

// The buttons by the state the window is in: the voucher mode with and without its filter,
// the INI filter asked for and missing, no accounting month, an empty period list.
TEST_F(ProvisionWindow, TheButtonsFollowTheStateOfTheWindow) {
    struct Case {
        const char* mode;
        const char* filter;
        bool by_ini;
        const char* ini;
        const char* year;
        bool periods;
        // filter fields, "Registro Global" and "Registrar Nomina", "Borrar Nomina", runs
        bool voucher, registers, removes, runs;
    };
    const std::vector<Case> cases = {
        {"", "", false, "", "2026", true, false, true, true, true},
        {"F", "", false, "", "2026", true, true, false, false, false},
        {"F", "PRV", false, "", "2026", true, true, true, true, true},
        {"P", "", false, "", "2026", true, true, false, false, false},
        {"P", "PRV", false, "", "2026", true, true, true, true, true},
        {"S", "", false, "", "2026", true, false, true, true, true},
        {"", "", true, "", "2026", true, false, false, false, false},
        {"", "", true, "MLQ:CCOSTO", "2026", true, false, true, true, true},
        {"", "", false, "", "", true, false, false, false, false},
        {"", "", false, "", "2026", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "|" + c.filter + "|" + c.ini + "|" + c.year);
        DEMLA::PrvCcoSm p;
        p.TpCbte = c.mode;
        p.COMPROBANTE_FILTRO = c.filter;
        p.DISTINI = c.by_ini ? 1 : 0;
        p.INIDISTRIBUIR = c.ini;
        TOSK::MOD.ANO_A = c.year;
        TOSK::MOD.MES_M = "12";
        GLO.QCN.free();
        if (c.periods) {
            ASSERT_TRUE(posting::register_month_periods("2026", "12"));
        }
        const auto b = p.ESTADO_BOTONES();
        EXPECT_EQ(b.voucher_filter, c.voucher);
        EXPECT_EQ(b.register_global, c.registers);
        EXPECT_EQ(b.register_payroll, c.registers);
        EXPECT_EQ(b.remove_payroll, c.removes);
        EXPECT_EQ(b.generate, c.runs);
        EXPECT_EQ(b.report, c.runs);
    }
}

// "Registro Global" twice lists the month's periods once; "&Generación" is refused until
// there are periods, then posts the month and the window stays open until "Salir".
TEST_F(ProvisionWindow, TheMonthRegisteredTwiceAndPostedFromTheWindow) {
    // The month it opened on emptied first.
    std::vector<Act> acts = {Act::type("?glo:ano_a", ""), Act::press("?Button6")};
    for (Act& a : the_month()) acts.push_back(a);
    acts.push_back(Act::press("?Button6"));
    acts.push_back(Act::press("?Button6"));
    acts.push_back(Act::press("?BtnGenerar"));
    acts.push_back(Act::press("?Close"));
    driver->script(kProvisionWindowTestKey, acts);
    DEMLA::PRVCCO_SM(" ", " ");
    EXPECT_EQ(seen("rechaza Demla:PrvCCO_SM ?Button6"), 1);
    EXPECT_EQ(GLO.QCN.records(), month_periods());
    EXPECT_GT(month_periods(), 1);
    const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.periods.size(), static_cast<std::size_t>(month_periods()));
    EXPECT_EQ(run.written, prv_lines());
    EXPECT_GT(run.written, 0);
    EXPECT_EQ(seen("cierra Demla:PrvCCO_SM"), 1);
    EXPECT_EQ(seen("sin respuesta"), 0);
    // The options were read once, at opening.
    EXPECT_EQ(run.options.size(), 54u);
}

// "Borrar Nomina" of each period in turn: the last one empties the list and hides the run
// buttons, so "&Generación" is refused and nothing is written.
TEST_F(ProvisionWindow, RemovingTheLastPeriodHidesTheRunButtons) {
    std::vector<Act> acts = the_month();
    acts.push_back(Act::press("?Button6"));
    for (long i = 0; i < month_periods(); ++i) {
        acts.push_back(Act::select("?List:QCN", 1));
        acts.push_back(Act::press("?Button8"));
    }
    acts.push_back(Act::press("?Button8"));
    acts.push_back(Act::press("?BtnGenerar"));
    acts.push_back(Act::press("?Close"));
    driver->script(kProvisionWindowTestKey, acts);
    DEMLA::PRVCCO_SM(" ", " ");
    EXPECT_EQ(GLO.QCN.records(), 0);
    EXPECT_EQ(seen("rechaza Demla:PrvCCO_SM ?Button8"), 1);
    EXPECT_EQ(seen("rechaza Demla:PrvCCO_SM ?BtnGenerar"), 1);
    EXPECT_EQ(prv_lines(), 0);
}

// "Borrar todos los Comprobantes ?": without the month it says so; with it each voucher of
// the provision rules holding lines is asked for, No keeps them, OK deletes them.
TEST_F(ProvisionWindow, TheRemovalOfEarlierVouchersAsksForEach) {
    earlier_posting();
    const long posted = prv_lines();
    ASSERT_GT(posted, 0);
    // The month it opened on emptied first.
    std::vector<Act> acts = {Act::type("?glo:ano_a", ""), Act::type("?LOC:BORRAR", "1")};
    for (Act& a : the_month()) acts.push_back(a);
    acts.push_back(Act::type("?LOC:BORRAR", "1"));
    acts.push_back(Act::type("?LOC:BORRAR", "1"));
    acts.push_back(Act::press("?Close"));
    driver->script(kProvisionWindowTestKey, acts);
    driver->question_answers = {false, true};
    DEMLA::PRVCCO_SM(" ", " ");
    EXPECT_EQ(seen("mensaje Año o Mes no definido para borrar - Revise"), 1);
    EXPECT_EQ(seen("pregunta Borra Toda la Contabilización Para el comprobante PRV - Continua?"),
              2);
    EXPECT_EQ(seen("mensaje La contabilización ya existe y no se borró"), 1);
    // The contributions' voucher is not a provision rule's: never asked for.
    EXPECT_EQ(seen("pregunta Borra Toda la Contabilización Para el comprobante PRF"), 0);
    EXPECT_EQ(prv_lines(), 0);
}

// A run over an earlier posting asks before replacing it: No leaves it whole and the run
// generates nothing; OK replaces it with the same lines.
TEST_F(ProvisionWindow, TheEarlierPostingIsReplacedOnlyWhenTheUserAgrees) {
    earlier_posting();
    const long posted = prv_lines();
    const std::string before =
        testkit::query_value("SELECT MIN(CNSMCN) FROM MCN WHERE COMPROBANTE = 'PRV'");
    for (bool agree : {false, true}) {
        std::vector<Act> acts = the_month();
        acts.push_back(Act::press("?Button6"));
        acts.push_back(Act::press("?BtnGenerar"));
        acts.push_back(Act::press("?Close"));
        driver->script(kProvisionWindowTestKey, acts);
        driver->question_answers = {agree};
        DEMLA::PRVCCO_SM(" ", " ");
        EXPECT_EQ(prv_lines(), posted);
        const std::string first =
            testkit::query_value("SELECT MIN(CNSMCN) FROM MCN WHERE COMPROBANTE = 'PRV'");
        const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
        if (agree) {
            EXPECT_NE(first, before);
            EXPECT_EQ(run.deleted, posted);
            EXPECT_EQ(run.written, posted);
        } else {
            EXPECT_EQ(first, before);
            EXPECT_EQ(run.written, 0);
            EXPECT_EQ(run.final_message,
                      "Proceso de Procesos de Provisiones por C.Costo No "
                      "generado Revise");
        }
    }
    EXPECT_EQ(seen("pregunta Borra Contabilización - Continua?"), 2);
}

// "Informe" writes nothing: every period reads "OK Informe" and the report ran for each.
TEST_F(ProvisionWindow, TheReportButtonWritesNothing) {
    std::vector<Act> acts = the_month();
    acts.push_back(Act::press("?Button6"));
    acts.push_back(Act::press("?Button7"));
    acts.push_back(Act::press("?Close"));
    driver->script(kProvisionWindowTestKey, acts);
    const std::size_t reports = TOSKR::report_calls().size();
    DEMLA::PRVCCO_SM(" ", " ");
    const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
    ASSERT_FALSE(run.periods.empty());
    for (const auto& p : run.periods) EXPECT_EQ(p.status, "OK Informe");
    EXPECT_EQ(TOSKR::report_calls().size() - reports, run.periods.size());
    EXPECT_EQ(prv_lines(), 0);
}

// Without the right the window does not open.
TEST_F(ProvisionWindow, WithoutTheRightTheWindowDoesNotOpen) {
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kProvisionWindowTestKey));
    driver->script(kProvisionWindowTestKey, {Act::press("?Close")});
    DEMLA::PRVCCO_SM(" ", " ");
    EXPECT_FALSE(DEMLA::last_provision_run().ran);
    EXPECT_EQ(seen("abre Demla:PrvCCO_SM"), 0);
}

}  // namespace
