// The novelties menu on the demo company: its period, its messages and its buttons.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/sql.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/registers.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

// The scripted driver that also keeps the state of each control at the last Display.
struct TestsMenuTestWatching : rt::ScriptedDriver {
    // Filled only when a window is displayed, so after a clear an empty map means that nothing
    // opened.
    std::map<std::string, std::string> state;  // "?CONTROL" -> "oculto", "inactivo" or ""
    void displayed(rt::Window& w) override {
        // Hidden wins over disabled: a control that is both reads "oculto".
        for (const rt::Control& c : w.controls())
            state[c.name] = c.hidden ? "oculto" : c.disabled ? "inactivo" : "";
        rt::ScriptedDriver::displayed(w);
    }
};

struct NoveltiesMenu : testkit::DbTest {
    std::shared_ptr<TestsMenuTestWatching> d = std::make_shared<TestsMenuTestWatching>();
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        rt::set_driver(d);
        rt::set_ui(d);
        // The right is granted on the demo company's data, so it has to follow use_demo_company.
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "Beno2:NovedadesAUT", true, true, true, false));
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    // Compares whole log lines, so the expected text must include the "mensaje " prefix and any
    // caption after " / ".
    bool logged(const std::string& line) const {
        for (const std::string& l : d->log())
            if (l == line) return true;
        return false;
    }
};

TEST_F(NoveltiesMenu, PeriodMessagesAndButtons) {
    // A message does not by itself mean the menu stays shut: a closed period warns and still
    // opens, while missing parameters or a missing calendar stop it. Missing dates give no message
    // but disable the dated buttons.
    const struct {
        const char* name;
        const char* setup;    // a statement on the demo before the menu opens
        const char* message;  // a message shown, "" for none
        bool opens;
        const char* dated;  // the state of the four register buttons
        const char* benef;  // the beneficiaries button
    } cases[] = {
        {"normal", "", "", true, "", ""},
        {"sin parámetros", "DELETE FROM PSS",
         "mensaje Diligencie parámetros de Autoliquidación / Revise PSS", false, "", ""},
        {"período cerrado", "UPDATE CAT SET ESTADO = '1' WHERE TIPO_PLANILLA = 'I'",
         "mensaje revise Periodos de Autoliquidacion", true, "", ""},
        {"sin calendario", "DELETE FROM CAT WHERE TIPO_PLANILLA = 'I'",
         "mensaje Periodo de Autoliquidacion no ubicado / Revise", false, "", ""},
        {"sin fechas", "UPDATE CAT SET F_INI = NULL WHERE TIPO_PLANILLA = 'I'", "", true,
         "inactivo", ""},
        {"beneficiarios ocultos", "UPDATE PSS SET OCULTA_BENEF = 'S'", "", true, "", "oculto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's change undone after it.
        rt::Transaction tx(db());
        // The case's statement runs inside this transaction and is rolled back at the end of the
        // loop, so each case starts from the same demo data. The menu therefore has to run before
        // the rollback.
        ASSERT_TRUE(tx.active());
        if (*c.setup) {
            ASSERT_TRUE(db().exec(c.setup));
        }
        d->clear_log();
        // Without this, controls kept from the previous case would make a menu that did not open
        // look opened.
        d->state.clear();
        GLO.ANO = "2026";
        GLO.MES = "12";
        d->script("Beno2:NovedadesAUT", {rt::Act::press("?Salir")});
        BENO2::NOVEDADESAUT();
        if (*c.message) {
            EXPECT_TRUE(logged(c.message)) << testing::PrintToString(d->log());
        }
        // Whether the menu opened is judged by whether any control was recorded at a display.
        EXPECT_EQ(!d->state.empty(), c.opens) << testing::PrintToString(d->log());
        if (c.opens) {
            EXPECT_EQ(d->state["?ImpEmp"], c.dated);
            EXPECT_EQ(d->state["?RegNvs"], c.dated);
            // Expected active in every case that opens, even without dates.
            EXPECT_EQ(d->state["?WinArp"], "");
            // The beneficiaries button follows the dated buttons unless the case names a state of
            // its own: without dates it is "inactivo", while OCULTA_BENEF = 'S' gives "oculto"
            // although the others stay active.
            EXPECT_EQ(d->state["?Benef"], std::string(c.benef).empty() ? c.dated : c.benef);
        }
        tx.rollback();
    }
}

}  // namespace
