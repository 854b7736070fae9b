// The accounting's process windows take the run locks their commands take: beside another
// run of the same scope (a payroll still computing the period, another posting of the month)
// they are refused naming it and write nothing; otherwise they end with what they posted, as
// their commands print it, "Nada que hacer" with the reason where they posted nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/fortnight.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kPayrollPostingKey = "demla:WicContMLQ";
constexpr const char* kProvisionsKey = "Demla:PrvCCO_SM";

class WindowRunLocks : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    rt::Connection other_;  // another run's, as another process would hold it

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        // December's payroll movement, which the windows open on and post.
        ASSERT_TRUE(testkit::pay_demo_first_fortnight());
        GLO.CIAUSR = demo::kDemoCompany;
        for (const char* key : {kPayrollPostingKey, kProvisionsKey, "Tosk:FrmQCN", "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        GLO.QCN.free();
        ASSERT_TRUE(other_.open(db_path_)) << rt::driver_message();
    }
    void TearDown() override {
        other_.close();
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        DbTest::TearDown();
    }
    long lines() const {
        return static_cast<long>(rt::to_number(
            testkit::query_value("SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12'")));
    }
    // The outcome the windows reported, one text.
    std::string outcome() const {
        std::string all;
        for (const std::string& l : driver->outcomes()) all += l + "\n";
        return all;
    }
    bool said(const std::string& part) const { return outcome().find(part) != std::string::npos; }
};

// The window opens on December (the payroll's month with results), registers its periods and
// posts: refused while the payroll of the first fortnight runs, named; posted once it ends.
TEST_F(WindowRunLocks, ThePayrollPostingWindowBesideAPayrollOfItsPeriod) {
    data::RunLock payroll;
    ASSERT_EQ(payroll.take(other_, "O_lqd", "01/01 2026-12-1", "marta", "EMP.EMPLEADO <> ''"),
              data::RunLock::Outcome::Taken)
        << payroll.why();
    const std::vector<Act> post = {Act::press("?Button6"), Act::press("?OkButton"),
                                   Act::press("?Cancel")};
    driver->script(kPayrollPostingKey, post);
    DEMLA::WICCONTMLQ("");
    EXPECT_EQ(TOSK::MOD.ANO_A.clip() + "/" + TOSK::MOD.MES_M.clip(), "2026/12");
    EXPECT_FALSE(DEMLA::last_posting().ran);
    EXPECT_TRUE(
        said("Contabilización no realizada: la nómina de diciembre de 2026, 1.ª quincena, la "
             "tiene marta en la liquidación de nómina desde las "))
        << outcome();
    EXPECT_EQ(
        driver->count_of("mensaje CONTABILIZACION NO REALIZADA: la nómina de diciembre de 2026"),
        1);
    EXPECT_EQ(lines(), 0);

    // The payroll ended: the same presses post, and the window says what.
    payroll.release();
    driver->clear_log();
    driver->script(kPayrollPostingKey, post);
    DEMLA::WICCONTMLQ("");
    ASSERT_TRUE(DEMLA::last_posting().ran);
    EXPECT_GT(lines(), 0);
    EXPECT_TRUE(said("Contabilización de nómina en el periodo contable 2026/12\n")) << outcome();
    EXPECT_TRUE(
        said("Periodo 01/01 de diciembre de 2026, 1.ª quincena: OK Procesado, líneas anteriores "
             "borradas 0, "
             "líneas escritas " +
             std::to_string(DEMLA::last_posting().periods.at(0).written)))
        << outcome();
    EXPECT_TRUE(said("  Comprobante NOM: débitos $ ")) << outcome();
    EXPECT_TRUE(said(", cuadrado\n")) << outcome();
    // The second fortnight has no payroll yet: said so, not posted as if done.
    EXPECT_TRUE(
        said("Periodo 01/01 de diciembre de 2026, 2.ª quincena: OK Procesado, líneas anteriores "
             "borradas 0, "
             "líneas escritas 0\n  Nada que hacer: el periodo no tiene movimiento que "
             "contabilizar\n"))
        << outcome();
    EXPECT_TRUE(said("Fallas contadas en la contabilización: 0\n")) << outcome();
}

// A month whose periods have no payroll posts nothing and says so: not "completed" as if done.
TEST_F(WindowRunLocks, APostingOfPeriodsWithoutPayrollIsNothingToDo) {
    testkit::query("DELETE FROM MLQ");
    driver->script(kPayrollPostingKey,
                   {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026"),
                    Act::press("?Button6"), Act::press("?OkButton"), Act::press("?Cancel")});
    DEMLA::WICCONTMLQ("");
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(
        said("Nada que hacer: ningún periodo de nómina de 2026/12 tiene movimiento "
             "liquidado que contabilizar\n"))
        << outcome();
}

// The provisions' window holds its month as `nomina post provisions` does.
TEST_F(WindowRunLocks, TheProvisionsWindowBesideAnotherRunOfTheMonth) {
    GLO.TIPPRV = "V";
    GLO.DSCPRV = "Procesos de Provisiones por C.Costo";
    data::RunLock other;
    ASSERT_EQ(other.take_units(other_, kProvisionsKey,
                               "Contabilización de Provisiones " + GLO.CIAUSR.clip() + " 2026-12",
                               "luis", "SELECT '" + GLO.CIAUSR.clip() + "' AS UNIDAD"),
              data::RunLock::Outcome::Taken)
        << other.why();
    const std::vector<Act> run = {Act::press("?Button6"), Act::press("?BtnGenerar"),
                                  Act::press("?Close")};
    driver->script(kProvisionsKey, run);
    DEMLA::PRVCCO_SM(" ", " ");
    EXPECT_FALSE(DEMLA::last_provision_run().ran);
    EXPECT_TRUE(
        said("Proceso no realizado: la contabilización de provisiones de diciembre de 2026, la "
             "tiene luis en la contabilización de provisiones desde las "))
        << outcome();
    EXPECT_EQ(lines(), 0);

    other.release();
    driver->clear_log();
    driver->script(kProvisionsKey, run);
    DEMLA::PRVCCO_SM(" ", " ");
    const DEMLA::ProvisionRun& r = DEMLA::last_provision_run();
    ASSERT_TRUE(r.ran);
    EXPECT_GT(r.written, 0);
    EXPECT_EQ(lines(), r.written);
    EXPECT_TRUE(said("Provisiones por centro de costo de 2026/12\n")) << outcome();
    EXPECT_TRUE(said("Líneas escritas: " + std::to_string(r.written) + "\n")) << outcome();
    // A period's warning says what to review.
    EXPECT_TRUE(said("procesado; revise las ")) << outcome();
    EXPECT_TRUE(said("Fallas contadas: ")) << outcome();
}

}  // namespace
