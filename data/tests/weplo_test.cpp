// The window frame over the rights tables: the procedure right, the security of controls,
// the help and security keys.
#include "data/weplo.h"

#include <gtest/gtest.h>

#include "data/globals.h"
#include "data/tables/gus.h"
#include "data/tables/sct.h"
#include "runtime/errors.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

// A minimal window whose Init leaves the decision to frame.open, handing it the window, its key,
// the two controls subject to security and the change flag. When open answers false, Run returns
// kRequestCancelled and the driver records no opening.
struct Closing : rt::Window {
    weplo::Frame frame;
    // Read when Init runs, so a test sets it before Run; true stands for changing a record, false
    // for inserting one.
    bool change = false;
    Closing() : rt::Window("Beno2:Aut506", "Cierre del Período") {
        add(rt::ControlKind::Button, "?Button2", "Aceptar");
        add(rt::ControlKind::Button, "?Cancel", "Cancelar");
    }
    bool Init() override {
        return frame.open(*this, "QIRNA", key(), {"?Button2", "?Cancel"}, change);
    }
};

struct Frame : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        // The request list outlives a single test, and the key test compares it whole, so
        // leftovers would break that comparison.
        clear_weplo_requests();
        WEP.GRUPO = "NOMINA";
        WEP.CNFOPCION = "5.1";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    // Adds one SCT row for a control of the window, under the upper-cased key that lookups use. A
    // failed ASSERT_TRUE here returns from this helper only; the calling test goes on.
    void secure(const char* control, const char* value, const char* group = "NOMINA") {
        SCT.open();
        SCT.clear();
        SCT.APLICACION = "NOMINA";
        SCT.PROCESO = "BENO2:AUT506";
        SCT.CONTROL = control;
        SCT.GRUPO = group;
        SCT.SEGURIDAD = value;
        ASSERT_TRUE(SCT.add()) << rt::driver_message();
    }
};

TEST_F(Frame, TheRightIsTheUsersForTheUpperCasedKeyWithItsFlags) {
    Closing none;
    EXPECT_EQ(none.Run(), rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("abre"), 0);  // no right: nothing opens
    EXPECT_EQ(rt::failure_count(), 0);

    // The first flag sets A_ADI and the third A_BOR, so this grant gives 1 + 1 = 2 here and in
    // rights_sum, while the other two stay 0.
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", true, false, true, false));
    EXPECT_EQ(testkit::query_value("SELECT PROCESO FROM DPU"), "BENO2:AUT506");
    EXPECT_TRUE(O_VERIFI("PRUEBAS", "NOMINA", "beno2:aut506"));
    EXPECT_EQ(WEP.A_ADI + WEP.A_BOR, 2);
    EXPECT_EQ(WEP.A_MOD + WEP.A_VERONLY, 0);
    EXPECT_FALSE(O_VERIFI("OTRO", "NOMINA", "Beno2:Aut506"));
    EXPECT_FALSE(O_VERIFI("PRUEBAS", "TOSK", "Beno2:Aut506"));

    Closing w;
    d->script("Beno2:Aut506", {rt::Act::close()});
    w.Run();
    EXPECT_EQ(d->count_of("abre Beno2:Aut506"), 1);
    EXPECT_EQ(w.frame.rights_sum, 2);
    // WEP.PROCESO keeps the key as the window spells it, although DPU stores it in upper case.
    EXPECT_EQ(WEP.PROCESO.clip(), "Beno2:Aut506");

    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "BENO2:AUT506"));
    EXPECT_FALSE(O_VERIFI("PRUEBAS", "NOMINA", "Beno2:Aut506"));
}

TEST_F(Frame, ARightThatCannotBeReadOpensNothingAndIsCounted) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", true, true, true, true));
    // Without the table the read fails instead of finding no row: the window stays closed either
    // way, but only the failure is counted.
    ASSERT_TRUE(db().exec("DROP TABLE DPU"));
    Closing w;
    EXPECT_EQ(w.Run(), rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("abre"), 0);
    EXPECT_EQ(rt::failure_count(), 1);
}

TEST_F(Frame, ControlSecurityHidesOrDisablesForTheUsersGroup) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", false, false, false, false));
    struct Case {
        const char* value;
        bool change;
        bool hidden, disabled;
    };
    // "1" hides and "1D" disables, both tried on insert. "2X" disables on change but does nothing
    // on insert, while "2" and an empty value leave the button alone on change.
    const Case cases[] = {
        {"1", false, true, false},   {"1D", false, false, true}, {"2X", true, false, true},
        {"2X", false, false, false}, {"2", true, false, false},  {"", true, false, false},
    };
    for (const Case& c : cases) {
        // Clears the previous case's rows, so that only this case's value applies to ?Button2.
        ASSERT_TRUE(db().exec("DELETE FROM SCT"));
        secure("?Button2", c.value);
        secure("?Cancel", "1", "OTRO");  // another group's security changes nothing here
        Closing w;
        w.change = c.change;
        d->script("Beno2:Aut506", {rt::Act::press("?Button2"), rt::Act::close()});
        w.Run();
        const rt::Control* b = w.control("?Button2");
        SCOPED_TRACE(std::string(c.value) + (c.change ? " change" : " insert"));
        EXPECT_EQ(b->hidden, c.hidden);
        EXPECT_EQ(b->disabled, c.disabled);
        EXPECT_EQ(b->action, !c.hidden);  // a hidden button loses its action
        EXPECT_FALSE(w.control("?Cancel")->hidden);
    }
}

TEST_F(Frame, WithoutSecuredControlsNothingIsAskedAndAFailedReadHidesAll) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", false, false, false, false));
    EXPECT_EQ(LEERSPR("NOMINA", "Beno2:Aut506"), "0");
    {
        Closing w;
        d->script("Beno2:Aut506", {rt::Act::close()});
        w.Run();
        EXPECT_FALSE(w.control("?Button2")->hidden);
    }
    secure("?Button2", "1D");
    // The answer turns from "0" to "1" once a control is secured, and the lower-case key finds the
    // upper-case row.
    EXPECT_EQ(LEERSPR("NOMINA", "beno2:aut506"), "1");
    // The secured procedure's table loses the column the security is read by.
    ASSERT_TRUE(db().exec("ALTER TABLE SCT RENAME COLUMN SEGURIDAD TO OTRA"));
    Closing w;
    d->script("Beno2:Aut506", {rt::Act::close()});
    w.Run();
    // ?Button2 was only to be disabled and ?Cancel had no row, yet a failed read hides both.
    EXPECT_TRUE(w.control("?Button2")->hidden);
    EXPECT_TRUE(w.control("?Cancel")->hidden);
    EXPECT_GE(rt::failure_count(), 1);
}

TEST_F(Frame, AltF11OpensTheHelpDocumentAndAltF12AsksForTheSecurityEditor) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", true, false, false, false));
    // One Yes for each of the two Alt+F12 presses below.
    ui_->question_answers = {true, true};
    {
        Closing w;
        d->script("Beno2:Aut506", {rt::Act::key_press(rt::kAltF11), rt::Act::key_press(rt::kAltF12),
                                   rt::Act::close()});
        w.Run();
    }
    ASSERT_FALSE(ui_->events.empty());
    // Alt+F11 was pressed first, so this being the first event shows that the help key raised no
    // message.
    EXPECT_EQ(ui_->events[0].text,
              "Define Seguridad en QIRNA| para el Procedimiento :| ? Beno2:Aut506");
    // The caption joins the application name given to open with the WEP.CNFOPCION set in SetUp.
    EXPECT_EQ(ui_->events[0].caption, "QIRNA VERSION 5.1");
    EXPECT_EQ(ui_->events[0].buttons, rt::Buttons::YesNo);
    // The help document's name takes the key with its colon turned into an underscore. The Yes
    // adds no WEP045 entry, since the user has no right to that procedure yet.
    EXPECT_EQ(weplo_requests(), std::vector<std::string>{"O_TRAERTF Beno2_Aut506"});
    EXPECT_EQ(WEP.A_ADI, 1);

    // With the editor's right, Yes opens it with the secured controls.
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "WEP045", false, false, false, false));
    clear_weplo_requests();
    {
        Closing w;
        d->script("Beno2:Aut506", {rt::Act::key_press(rt::kAltF12), rt::Act::close()});
        w.Run();
    }
    EXPECT_EQ(weplo_requests(),
              std::vector<std::string>{"WEP045 NOMINA Beno2:Aut506 ?Button2 ?Cancel"});
    // Checking WEP045's right, whose flags are all false, must not overwrite those of the open
    // window, or this would be 0.
    EXPECT_EQ(WEP.A_ADI, 1);  // the window's flags stay
}

TEST_F(Frame, TheUsersGroupComesFromGus) {
    GUS.open();
    GUS.clear();
    GUS.USUARIO = "PRUEBAS";
    GUS.GRUPO = "CONTABLE";
    ASSERT_TRUE(GUS.add());
    load_user_group("PRUEBAS");
    EXPECT_EQ(WEP.GRUPO.clip(), "CONTABLE");
    // A user without a GUS row gets a blank group, not the CONTABLE left by the previous load.
    load_user_group("NADIE");
    EXPECT_TRUE(WEP.GRUPO.blank());
}

}  // namespace
