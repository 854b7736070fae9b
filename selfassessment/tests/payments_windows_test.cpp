// The current account's windows on the demo company, driven headless as a person would: the
// chooser, the billing of closed periods, the authorisation and its payment form, the line
// form with its row and account lookups, and two users on one payment row at once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/cat.h"
#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/pgd.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/window.h"
#include "selfassessment/payments/windows.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

const char* const kKeys[] = {"Beno2:SlcPagos",    "Beno2:Pagos",      "Beno2:FrmPagos",
                             "Beno2:Facturacion", "Beno2:FrmDetalle", "Beno2:SlcPGD"};

// The scripted driver that keeps what each control showed at the last Display, and runs a
// step of its own when a window of a key asks for its next act the n-th time.
struct PaymentsWindowsTestWatching : rt::ScriptedDriver {
    std::map<std::string, std::string> shown;  // "KEY ?CONTROL" -> its screen text
    std::map<std::string, rt::Control> last;   // "KEY ?CONTROL" -> the control at Display
    std::string hook_key;
    int hook_at = 0, asked = 0;
    std::function<void()> hook;
    void displayed(rt::Window& w) override {
        for (const rt::Control& c : w.controls()) {
            shown[w.key() + " " + c.name] = c.screen;
            last[w.key() + " " + c.name] = c;
        }
        rt::ScriptedDriver::displayed(w);
    }
    std::optional<Act> next_act(rt::Window& w) override {
        if (hook && w.key() == hook_key && ++asked == hook_at) hook();
        return rt::ScriptedDriver::next_act(w);
    }
};

// Each thread acts through its own driver, as each user at their own screen.
thread_local std::shared_ptr<PaymentsWindowsTestWatching> t_driver;
struct PerThread : rt::DriverPort {
    void displayed(rt::Window& w) override { t_driver->displayed(w); }
    void list_shown(rt::Window& w, const rt::Control& c,
                    const std::vector<std::string>& cells) override {
        t_driver->list_shown(w, c, cells);
    }
    void opened(rt::Window& w) override { t_driver->opened(w); }
    void closed(rt::Window& w) override { t_driver->closed(w); }
    void refused(rt::Window& w, const Act& a) override { t_driver->refused(w, a); }
    void unanswered(rt::Window& w) override { t_driver->unanswered(w); }
    std::optional<Act> next_act(rt::Window& w) override { return t_driver->next_act(w); }
};

struct PaymentWindows : testkit::DbTest {
    std::shared_ptr<PaymentsWindowsTestWatching> d =
        std::make_shared<PaymentsWindowsTestWatching>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        t_driver = d;
        rt::set_driver(std::make_shared<PerThread>());
        rt::set_ui(d);
        rights(true);
        GLO.USUARIO = "PRUEBAS";
        WEP.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        for (rt::Table* t : std::initializer_list<rt::Table*>{&CAT, &CCS, &CCH, &PGD})
            ASSERT_TRUE(t->open()) << t->name();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE));
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        t_driver.reset();
        DbTest::TearDown();
    }
    static void rights(bool flags, bool add = true, bool change = true, bool remove = true,
                       bool view_only = false) {
        for (const char* k : kKeys) {
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, flags && add, flags && change,
                                    flags && remove, flags && view_only));
        }
    }
    // 230301 PE's lines replaced by 001 "+", 900 "-" and 003, a row not in PGD.
    static void three_lines() {
        ASSERT_TRUE(testkit::query("DELETE FROM CCH WHERE EMP_SS = '230301'").empty());
        const struct {
            const char* row;
            double invoiced, liquidated, payable;
        } lines[] = {{"001", 100, 90, 80}, {"900", 30, 20, 10}, {"003", 50, 50, 50}};
        for (const auto& l : lines) {
            CCH.clear();
            CCH.ANO = "2026";
            CCH.MES = "12";
            CCH.EMP_SS = "230301";
            CCH.SUCURSAL = "PRINCIPAL";
            CCH.SERVICIO = "PE";
            CCH.RENGLON = l.row;
            CCH.VLR_FACT = l.invoiced;
            CCH.VLR_LIQ = l.liquidated;
            CCH.VLR_PAG = l.payable;
            ASSERT_TRUE(CCH.add()) << rt::driver_message();
        }
    }
    static void close_december() {
        ASSERT_TRUE(testkit::query("UPDATE CAT SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12'")
                        .empty());
    }
    // "FACT LIQ PAG F_PAGO FORM_PAGO CAJA" of 230301 PE.
    static std::string afp_row() {
        return testkit::query_value(
            "SELECT CAST(VLR_FACT AS INTEGER) || ' ' || CAST(VLR_LIQ AS INTEGER) || ' ' || "
            "CAST(VLR_PAG AS INTEGER) || ' ' || COALESCE(F_PAGO, '') || ' ' || "
            "COALESCE(FORM_PAGO, '') || ' ' || COALESCE(CAJA, '') FROM CCS WHERE EMP_SS = "
            "'230301'");
    }
    static std::string afp_lines() {
        return testkit::query_value("SELECT COUNT(*) FROM CCH WHERE EMP_SS = '230301'");
    }
    std::vector<std::string> rows_shown(const std::string& key, const std::string& list) {
        std::vector<std::string> last, current;
        const std::string head = "fila " + key + " " + list + " | ";
        for (const std::string& l : d->log()) {
            if (l.rfind(head, 0) == 0) current.push_back(l.substr(head.size()));
            if (l == "muestra " + key) {
                last = current;
                current.clear();
            }
        }
        return last;
    }
    // A line of the log, or one it starts ("abre KEY" of "abre KEY caption").
    bool logged(const std::string& line) const {
        for (const std::string& l : d->log())
            if (l == line || l.rfind(line + " ", 0) == 0) return true;
        return false;
    }
    // The billing on December (closed), its 230301 PE row selected, then `acts`.
    void billing(std::vector<Act> acts) {
        std::vector<Act> all = {Act::select("?Browse:2", 2)};
        all.insert(all.end(), acts.begin(), acts.end());
        all.push_back(Act::press("?Close"));
        d->script("Beno2:Facturacion", all);
        BENO2::FACTURACION();
    }
    // `acts` as another user at their own screen: a connection, a driver and a session of
    // their own on the calling thread.
    void another_user(const std::function<void()>& acts) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        t_driver = std::make_shared<PaymentsWindowsTestWatching>();
        GLO.ANO = "2026";
        GLO.MES = "12";
        WEP.USUARIO = "PRUEBAS";
        acts();
        // What the other user's windows said (a refused write shows there).
        for (const std::string& l : t_driver->log()) {
            if (l.rfind("mensaje ", 0) == 0 || l.rfind("sin respuesta ", 0) == 0 ||
                l.rfind("rechaza ", 0) == 0)
                ADD_FAILURE() << l;
        }
        for (rt::Table* t : data::all_tables()) t->close();
        t_driver.reset();
        rt::use_connection(nullptr);
    }
    // A line of row 001 paying `value` added to 230301 PE through the authorisation.
    static void add_line_through_pagos(const char* value) {
        t_driver->script("Beno2:FrmDetalle", {Act::type("?CCH:RENGLON", "001"),
                                              Act::type("?CCH:VLR_PAG", value), Act::press("?OK")});
        t_driver->script("Beno2:Pagos", {Act::select("?Browse:1", 2), Act::press("?Insert"),
                                         Act::press("?Close")});
        BENO2::PAGOS();
    }
    void payments(std::vector<Act> acts) {
        std::vector<Act> all = {Act::select("?Browse:1", 2)};
        all.insert(all.end(), acts.begin(), acts.end());
        all.push_back(Act::press("?Close"));
        d->script("Beno2:Pagos", all);
        BENO2::PAGOS();
    }
};

// The invoiced total after each way of leaving the line form, from the three lines (100 "+",
// 30 "-", 50 of no row): 70, stored alone.
TEST_F(PaymentWindows, BillingRecomputesTheInvoicedTotalAfterEveryReturn) {
    close_december();
    three_lines();
    const struct {
        const char* name;
        std::vector<Act> form;
        const char* button;
    } cases[] = {
        {"cancelled", {Act::press("?Cancel")}, "?Change:3"},
        {"changed in nothing", {Act::press("?OK")}, "?Change:3"},
        {"an insert cancelled", {Act::press("?Cancel")}, "?Insert:3"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testkit::query("UPDATE CCS SET VLR_FACT = 5, VLR_LIQ = 6 WHERE EMP_SS = "
                                   "'230301'")
                        .empty());
        d->script("Beno2:FrmDetalle", c.form);
        billing({Act::select("?Browse:3", 1), Act::press(c.button)});
        EXPECT_EQ(afp_row().substr(0, 5), "70 6 ") << c.name << ": only the invoiced total";
        EXPECT_EQ(afp_lines(), "3") << c.name;
    }
    // The list of payment rows shows the new total, its descriptions cut to 15.
    const std::vector<std::string> rows = rows_shown("Beno2:Facturacion", "?Browse:2");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[1].find(" $70.00 |"), std::string::npos) << "[" << rows[1] << "]";
}

TEST_F(PaymentWindows, BillingListsOnlyClosedPeriodsAndCutsDescriptions) {
    d->script("Beno2:Facturacion", {Act::press("?Close")});
    BENO2::FACTURACION();
    EXPECT_TRUE(rows_shown("Beno2:Facturacion", "?Browse:1").empty()) << "December is open";
    EXPECT_TRUE(rows_shown("Beno2:Facturacion", "?Browse:2").empty());

    close_december();
    ASSERT_TRUE(testkit::query("UPDATE PGD SET DESCRIPCION = 'Aportes obligatorios del mes' "
                               "WHERE RENGLON = '001'")
                    .empty());
    d->clear_log();
    d->script("Beno2:Facturacion", {Act::press("?Close")});
    BENO2::FACTURACION();
    const auto periods = rows_shown("Beno2:Facturacion", "?Browse:1");
    ASSERT_EQ(periods.size(), 2u) << "both December forms, now closed";
    EXPECT_EQ(periods[0].substr(0, 9), "2026 | 12");
    const auto payment_rows = rows_shown("Beno2:Facturacion", "?Browse:2");
    ASSERT_EQ(payment_rows.size(), 3u);
    // The first payment row's lines: 14-28 RP's one row of mandatory contributions.
    const auto lines = rows_shown("Beno2:Facturacion", "?Browse:3");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 24), "001 | Aportes obligat | ") << "cut to 15";
}

TEST_F(PaymentWindows, DeletingTheLastLineGivesZero) {
    close_december();
    three_lines();
    for (int i = 0; i < 3; ++i) {
        d->script("Beno2:FrmDetalle", {Act::press("?OK")});
        billing({Act::select("?Browse:3", 1), Act::press("?Delete:3")});
    }
    EXPECT_EQ(afp_lines(), "0");
    EXPECT_EQ(afp_row().substr(0, 2), "0 ");
}

// An inserted line: the payment row's five fields read-only, "Debito", the row number's
// defaults for a blank account and side only, and a blank row number filling nothing.
TEST_F(PaymentWindows, TheLineFormPrimesAndDefaultsFromTheRowNumber) {
    close_december();
    ASSERT_TRUE(testkit::query("DELETE FROM CCH WHERE EMP_SS = '230301'").empty());
    const struct {
        const char* name;
        std::vector<Act> form;
        const char* stored;  // RENGLON CTA_CONT NATURA_CONT
    } cases[] = {
        {"a row chosen fills a blank account and keeps the side",
         {Act::type("?CCH:RENGLON", "001"), Act::press("?OK")},
         "001 238030 Debito"},
        {"typed values stay",
         {Act::type("?CCH:CTA_CONT", ""), Act::type("?CCH:NATURA_CONT", "Credito"),
          Act::type("?CCH:RENGLON", "001"), Act::press("?OK")},
         "001 238030 Credito"},
        {"a blank row number fills nothing",
         {Act::type("?CCH:NATURA_CONT", ""), Act::type("?CCH:RENGLON", ""), Act::press("?OK")},
         "  "},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testkit::query("DELETE FROM CCH WHERE EMP_SS = '230301'").empty());
        // The PGD buffer holds another row, as a list or lookup would leave it.
        PGD.clear();
        PGD.SERVICIO = "PE";
        PGD.RENGLON = "001";
        ASSERT_TRUE(PGD.get(PGD.PGDLLAVE));
        d->script("Beno2:FrmDetalle", c.form);
        billing({Act::press("?Insert:3")});
        EXPECT_EQ(testkit::query_value("SELECT COALESCE(RENGLON, '') || ' ' || "
                                       "COALESCE(CTA_CONT, '') || ' ' || "
                                       "COALESCE(NATURA_CONT, '') FROM CCH WHERE EMP_SS = "
                                       "'230301'"),
                  c.stored)
            << c.name;
        EXPECT_EQ(testkit::query_value("SELECT ANO || MES || EMP_SS || SUCURSAL || SERVICIO "
                                       "FROM CCH WHERE EMP_SS = '230301'"),
                  "202612230301PRINCIPALPE")
            << c.name;
    }
    EXPECT_EQ(d->shown["Beno2:FrmDetalle ?CCH:EMP_SS"], "23") << "@s2 over the code";
    d->clear_log();
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:ANO", "2025"), Act::press("?Cancel")});
    billing({Act::press("?Insert:3")});
    EXPECT_TRUE(logged("rechaza Beno2:FrmDetalle ?CCH:ANO")) << "the key fields are read-only";
    EXPECT_EQ(d->shown["Beno2:FrmDetalle ?CCH:NATURA_CONT"], "Debito");
    EXPECT_EQ(d->last["Beno2:FrmDetalle ?CCH:ANO"].read_only, true);
}

TEST_F(PaymentWindows, UnknownRowNumberAndAccountOpenTheirLookups) {
    close_december();
    ASSERT_TRUE(testkit::query("DELETE FROM CCH WHERE EMP_SS = '230301'").empty());
    // A row not in PGD: the lookup opens; chosen, its number and account come in.
    d->script("Beno2:SlcPGD", {Act::select("?Browse:1", 2), Act::press("?Select")});
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:RENGLON", "7"), Act::press("?OK")});
    billing({Act::press("?Insert:3")});
    EXPECT_TRUE(logged("abre Beno2:SlcPGD"));
    EXPECT_EQ(testkit::query_value("SELECT RENGLON FROM CCH WHERE EMP_SS = '230301'"), "002");
    const auto rows = rows_shown("Beno2:SlcPGD", "?Browse:1");
    EXPECT_EQ(rows.size(), 3u) << "only PE's rows";

    // An account not in the chart: the chart's lookup; cancelled, the focus goes back and
    // nothing is copied.
    d->clear_log();
    d->script("XOBE0:BRWPUC", {Act::press("?Close")});
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:CTA_CRZ", "999999"), Act::press("?Cancel")});
    billing({Act::select("?Browse:3", 1), Act::press("?Change:3")});
    EXPECT_TRUE(logged("abre XOBE0:BRWPUC"));
    EXPECT_EQ(testkit::query_value("SELECT COALESCE(CTA_CRZ, '') FROM CCH WHERE EMP_SS = "
                                   "'230301'"),
              "");
    // Chosen, the account is copied.
    d->clear_log();
    d->script("XOBE0:BRWPUC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:CTA_CRZ", "999999"), Act::press("?OK")});
    billing({Act::select("?Browse:3", 1), Act::press("?Change:3")});
    EXPECT_EQ(testkit::query_value("SELECT CTA_CRZ FROM CCH WHERE EMP_SS = '230301'"),
              testkit::query_value("SELECT MIN(CUENTA) FROM PUC"));
}

TEST_F(PaymentWindows, ButtonsFollowTheRightsFlags) {
    close_december();
    const struct {
        const char* name;
        bool flags, add, change, remove;
        bool insert_shown, change_shown, delete_shown, popup;
    } cases[] = {
        {"every right", true, true, true, true, true, true, true, true},
        {"view only", true, false, false, false, false, false, false, false},
        {"change only", true, false, true, false, false, true, false, false},
        {"no flags", false, false, false, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        rights(c.flags, c.add, c.change, c.remove, !c.add && !c.change && !c.remove);
        d->shown.clear();
        d->script("Beno2:Facturacion", {Act::press("?Close")});
        BENO2::FACTURACION();
        EXPECT_EQ(!d->last["Beno2:Facturacion ?Insert:3"].hidden, c.insert_shown) << c.name;
        EXPECT_EQ(!d->last["Beno2:Facturacion ?Change:3"].hidden, c.change_shown) << c.name;
        EXPECT_EQ(!d->last["Beno2:Facturacion ?Delete:3"].hidden, c.delete_shown) << c.name;
        EXPECT_EQ(d->last["Beno2:Facturacion ?Browse:3"].popup, c.popup) << c.name;
    }
    // Without flags the line form opens in view mode: nothing typed, nothing stored.
    d->clear_log();
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:DOCUMENTO", "X1"), Act::press("?OK")});
    billing({Act::select("?Browse:3", 1), Act::press("?Change:3")});
    EXPECT_TRUE(logged("rechaza Beno2:FrmDetalle ?CCH:DOCUMENTO"));
    EXPECT_EQ(d->shown["Beno2:FrmDetalle ?CCH:DOCUMENTO"], "");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CCH WHERE DOCUMENTO = 'X1'"), "0");
    // A hidden button does nothing.
    rights(true, false, false, false, true);
    d->clear_log();
    billing({Act::press("?Change:3")});
    EXPECT_FALSE(logged("abre Beno2:FrmDetalle"));
}

// The authorisation's totals from the three lines: liquidated 90 - 20, payable 80 (the
// deduction's payment never counts); every line gone gives 0 and 0, the invoiced untouched.
TEST_F(PaymentWindows, AuthorisationRecomputesLiquidatedAndPayable) {
    three_lines();
    ASSERT_TRUE(testkit::query("UPDATE CCS SET VLR_FACT = 5 WHERE EMP_SS = '230301'").empty());
    d->script("Beno2:FrmDetalle", {Act::press("?Cancel")});
    payments({Act::select("?Browse:2", 1), Act::press("?Change:2")});
    EXPECT_EQ(afp_row().substr(0, 9), "5 70 80  ");
    const auto lines = rows_shown("Beno2:Pagos", "?Browse:2");
    EXPECT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        d->script("Beno2:FrmDetalle", {Act::press("?OK")});
        payments({Act::select("?Browse:2", 1), Act::press("?Delete")});
    }
    EXPECT_EQ(afp_row().substr(0, 6), "5 0 0 ");
}

TEST_F(PaymentWindows, AuthoriseStoresOnlyThePayment) {
    ASSERT_TRUE(testkit::query("UPDATE CCS SET VLR_FACT = 1, VLR_LIQ = 2, VLR_PAG = 3 WHERE "
                               "EMP_SS = '230301'")
                    .empty());
    d->script("Beno2:FrmPagos",
              {Act::type("?CCS:VLR_FACT", "9"), Act::type("?CCS:EMP_SS", "ZZ"),
               Act::type("?CCS:F_PAGO", "05/01/2027"), Act::type("?CCS:FORM_PAGO", "Efectivo"),
               Act::type("?CCS:CAJA", "BCO01"), Act::press("?OK")});
    payments({Act::press("?Autoriza")});
    EXPECT_TRUE(logged("rechaza Beno2:FrmPagos ?CCS:VLR_FACT"));
    EXPECT_TRUE(logged("rechaza Beno2:FrmPagos ?CCS:EMP_SS"));
    EXPECT_EQ(afp_row(), "1 2 3 20270105 E BCO01");
}

TEST_F(PaymentWindows, APeriodWithoutRowsShowsEmptyListsAndAuthorisesNothing) {
    GLO.MES = "11";
    d->script("Beno2:Pagos",
              {Act::press("?Autoriza"), Act::press("?Insert"), Act::press("?Close")});
    BENO2::PAGOS();
    EXPECT_TRUE(rows_shown("Beno2:Pagos", "?Browse:1").empty());
    EXPECT_TRUE(rows_shown("Beno2:Pagos", "?Browse:2").empty());
    EXPECT_FALSE(logged("abre Beno2:FrmPagos")) << "no row selected: nothing opens";
    EXPECT_FALSE(logged("abre Beno2:FrmDetalle"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CCS WHERE MES = '11'"), "0");
}

TEST_F(PaymentWindows, TheChooserStaysOpenUntilSalir) {
    d->script("Beno2:SlcPagos",
              {Act::press("?Button2"), Act::press("?Button3"), Act::press("?Cancel")});
    d->script("Beno2:Facturacion", {Act::press("?Close")});
    d->script("Beno2:Pagos", {Act::press("?Close")});
    BENO2::SLCPAGOS();
    EXPECT_TRUE(logged("cierra Beno2:Facturacion"));
    EXPECT_TRUE(logged("cierra Beno2:Pagos"));
    EXPECT_EQ(d->count_of("cierra Beno2:SlcPagos"), 1) << "closed once, by Salir";
    EXPECT_EQ(d->shown["Beno2:SlcPagos ?CAT:MES"], "12");
    EXPECT_FALSE(logged("sin respuesta Beno2:SlcPagos"));
}

TEST_F(PaymentWindows, ARefusedRightOpensNothing) {
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "Beno2:FrmPagos"));
    payments({Act::press("?Autoriza")});
    EXPECT_FALSE(logged("abre Beno2:FrmPagos"));
    EXPECT_EQ(afp_row().substr(afp_row().size() - 2), "  ") << "no payment data stored";
}

// Two users on 230301 PE at once, each with their own connection and screen: the other adds
// a line through the line form and recomputes while this one's line is typed and not yet
// stored; afterwards both lines are there and the totals are the sums of all the lines.
// (The users' windows open one after the other: the session's rights flags are the
// process's, as each user's own process has them.)
TEST_F(PaymentWindows, TwoUsersAddingLinesThroughTheLineForm) {
    const std::string paid_before =
        testkit::query_value("SELECT CAST(VLR_PAG AS INTEGER) FROM CCS WHERE EMP_SS = '230301'");
    d->hook_key = "Beno2:FrmDetalle";
    d->hook_at = 3;  // before "Aceptar"
    d->hook = [&] {
        std::thread other([&] { another_user([&] { add_line_through_pagos("10"); }); });
        other.join();
    };
    d->script("Beno2:FrmDetalle", {Act::type("?CCH:RENGLON", "001"), Act::type("?CCH:VLR_PAG", "1"),
                                   Act::press("?OK")});
    payments({Act::press("?Insert")});
    for (const std::string& l : d->log()) {
        if (l.rfind("mensaje ", 0) == 0 || l.rfind("rechaza ", 0) == 0) ADD_FAILURE() << l;
    }
    EXPECT_EQ(afp_lines(), "4");
    EXPECT_EQ(testkit::query_value("SELECT CAST(VLR_PAG AS INTEGER) FROM CCS WHERE EMP_SS = "
                                   "'230301'"),
              std::to_string(std::stol(paid_before) + 11));
    EXPECT_EQ(rt::failure_count(), 0);
}

// One user authorises the row while another adds a line and recomputes its totals between
// the form's opening and its "Aceptar": neither's values are lost.
TEST_F(PaymentWindows, AuthorisingWhileAnotherUserRecomputes) {
    d->hook_key = "Beno2:FrmPagos";
    d->hook_at = 4;  // before "Aceptar"
    d->hook = [&] {
        std::thread other([&] { another_user([&] { add_line_through_pagos("100"); }); });
        other.join();
    };
    d->script("Beno2:FrmPagos",
              {Act::type("?CCS:F_PAGO", "05/01/2027"), Act::type("?CCS:FORM_PAGO", "Cheque"),
               Act::type("?CCS:CAJA", "BCO01"), Act::press("?OK")});
    payments({Act::press("?Autoriza")});
    EXPECT_EQ(afp_row(), "8180900 8180900 8181000 20270105 C BCO01");
}

}  // namespace
