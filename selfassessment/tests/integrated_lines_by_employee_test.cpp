// One employee's integrated-return lines of the period driven headless: which lines are
// listed, the columns of the self-assessment record that opened each line and its marks by
// the kind of service, the buttons by the rights flags, and an insert primed with the
// employee.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/window.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// Keeps a copy of each control as it stood at its latest display, so a test can read a button's
// state after the window has closed. Keys join window and control, as in "Beno2:SlcMUA ?Insert",
// which keeps the list's controls apart from the form's. Entries stay from one run to the next
// until a new display overwrites them.
struct IntegratedLinesByEmployeeTestWatching : rt::ScriptedDriver {
    std::map<std::string, rt::Control> last;
    void displayed(rt::Window& w) override {
        for (const rt::Control& c : w.controls()) last[w.key() + " " + c.name] = c;
        rt::ScriptedDriver::displayed(w);
    }
};

// SLCMUA is called without arguments, so the fixture sets up what it works from as shared state:
// the user, year and month in GLO and the current employee in EMP. Each test then adds its own
// lines.
struct LinesByEmployee : testkit::DbTest {
    std::shared_ptr<IntegratedLinesByEmployeeTestWatching> d =
        std::make_shared<IntegratedLinesByEmployeeTestWatching>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        rt::set_driver(d);
        rt::set_ui(d);
        rights(true, true, true, true, false);
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        ASSERT_TRUE(MUA.open());
        ASSERT_TRUE(AMA.open());
        ASSERT_TRUE(EMP.open());
        // The demo's own lines go first, so that row counts depend only on what a test adds.
        ASSERT_TRUE(testkit::query("DELETE FROM MUA").empty());
        // Leaves E001 as the current EMP record, the employee whose lines the tests expect to see.
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // Sets the same rights on the list and on its form. With flags false all four grants are
    // false, whatever the other arguments say.
    static void rights(bool flags, bool add, bool change, bool remove, bool view_only) {
        for (const char* k : {"Beno2:SlcMUA", "Beno2:FrmMUA"}) {
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, flags && add, flags && change,
                                    flags && remove, flags && view_only));
        }
    }
    // Adds one line with fixed entity and branch, so lines differ by employee, period and service.
    // The SENA amount is half of ccf: 100 gives 50, which keeps the two pairs of fund columns
    // distinguishable.
    static void line(const char* employee, const char* period, const char* service,
                     double ccf = 0) {
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.EMPLEADO = employee;
        MUA.PER_APO = period;
        MUA.EMP_SS = "ENT001";
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.SERVICIO = service;
        MUA.APOR_CCF = ccf;
        MUA.APOR_SENA = ccf / 2;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    // The record that matches line("E001", "202612", service): same entity, branch and service,
    // with the period split into year and month. The twelve characters of novedad are what marks()
    // later looks for in the row.
    static void record(const char* service, const char* novedad) {
        AMA.clear();
        AMA.ANO = "2026";
        AMA.MES = "12";
        AMA.EMPLEADO = "E001";
        AMA.EMP_SS = "ENT001";
        AMA.SUCURSAL = "PRINCIPAL";
        AMA.SERVICIO = service;
        AMA.NOVEDAD = novedad;
        AMA.COTIZ_OBL = 1234;
        AMA.TARIFA = 12.5;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
    }
    // Returns the rows of the list's last completed display. Row entries come before their
    // "muestra" entry in the log, so rows gather in current and move to last when that entry
    // arrives. With no display logged the result is empty.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> last, current;
        const std::string head = "fila Beno2:SlcMUA ?Browse:1 | ";
        for (const std::string& l : d->log()) {
            if (l.rfind(head, 0) == 0) {
                std::vector<std::string> cells;
                // The added separator closes the last cell, so "a | b" yields both "a" and "b",
                // and an empty last cell still counts as a column.
                std::string rest = l.substr(head.size()) + " | ";
                for (std::size_t at; (at = rest.find(" | ")) != std::string::npos;) {
                    cells.push_back(rt::trim(rest.substr(0, at)));
                    rest = rest.substr(at + 3);
                }
                current.push_back(cells);
            }
            if (l == "muestra Beno2:SlcMUA") {
                last = current;
                current.clear();
            }
        }
        return last;
    }
    // Queues the acts with a closing press at the end and runs the list. Any script for the form
    // must be queued before this call, since the window runs within it.
    void run(std::vector<Act> acts) {
        acts.push_back(Act::press("?Close"));
        d->script("Beno2:SlcMUA", acts);
        // Clears the request so that one left by an earlier run does not reach this one.
        rt::global_request() = 0;
        BENO2::SLCMUA();
    }
    // Joins the twelve mark columns, 23 to 34, with "_" for an empty one, so a shifted mark shows
    // up in a single comparison.
    static std::string marks(const std::vector<std::string>& row) {
        std::string m;
        for (std::size_t i = 23; i < 35; ++i) m += row.at(i).empty() ? "_" : row.at(i);
        return m;
    }
};

TEST_F(LinesByEmployee, OnlyTheEmployeesLinesOfThePeriodWithTheirRecordsMarks) {
    // The record always holds ABCDEFGHIJKL; the service decides where the marks land. For RP the
    // third column stays blank, C to K move one place right and L is not shown. For PE the F is
    // left out, G to L move one place left and the last column is blank.
    const struct {
        const char* name;
        const char* service;  // of the line and of its record
        bool with_record;
        const char* marks;
    } cases[] = {
        {"a risks service", "RP", true, "AB_CDEFGHIJK"},
        {"a pension service", "PE", true, "ABCDEGHIJKL_"},
        {"a health service", "SA", true, "ABCDEFGHIJKL"},
        {"a service missing in SER", "ZZ", true, "ABCDEFGHIJKL"},
        {"no record", "SA", false, "____________"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testkit::query("DELETE FROM MUA").empty());
        ASSERT_TRUE(testkit::query("DELETE FROM AMA").empty());
        // Only this line matches both employee and period; the next two each miss on one of them
        // and must not be listed.
        line("E001", "202612", c.service, 100);
        line("E001", "202611", c.service);
        line("E002", "202612", c.service);
        if (c.with_record) record(c.service, "ABCDEFGHIJKL");
        d->clear_log();
        run({});
        const auto listed = rows();
        ASSERT_EQ(listed.size(), 1u) << c.name;
        const auto& r = listed[0];
        ASSERT_EQ(r.size(), 44u) << c.name << ": thirty-nine shown, five carried";
        EXPECT_EQ(marks(r), c.marks) << c.name;
        EXPECT_EQ(r[16], r[18]) << "the two contributions to the fund";
        EXPECT_EQ(r[17], r[19]) << "the two contributions to SENA";
        // As the office reads them: amounts in pesos, the period named, rates as percentages.
        EXPECT_EQ(r[16], "$ 100");
        EXPECT_EQ(r[36], "diciembre de 2026") << c.name << ": the period, whatever the record";
        EXPECT_EQ(r[8], c.with_record ? "$ 1.234" : "") << c.name;
        EXPECT_EQ(r[37], c.with_record ? "E001" : "") << c.name;
        // The stored 12.5 is in thousandths: 12.5 / 1000 is 1.25 %.
        EXPECT_EQ(r[38], c.with_record ? "1,25 %" : "") << c.name << ": kept in thousandths";
        EXPECT_EQ(r[40], "E001") << "carried employee";
        EXPECT_EQ(r[41], "202612") << "carried period";
    }
}

TEST_F(LinesByEmployee, ButtonsFollowTheRightsFlags) {
    line("E001", "202612", "SA");
    // Only the view-only right hides the buttons and the popup; having no flags at all leaves them
    // in place.
    const struct {
        const char* name;
        bool flags, add, change, remove, view_only;
        bool shown, popup;
    } cases[] = {
        {"every right", true, true, true, true, false, true, true},
        {"view only", true, false, false, false, true, false, false},
        {"no flags", false, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        rights(c.flags, c.add, c.change, c.remove, c.view_only);
        d->clear_log();
        run({});
        for (const char* b : {"?Insert", "?Change", "?Delete"})
            EXPECT_EQ(!d->last[std::string("Beno2:SlcMUA ") + b].hidden, c.shown) << c.name << b;
        EXPECT_EQ(d->last["Beno2:SlcMUA ?Browse:1"].popup, c.popup) << c.name;
    }
    // Without flags each button opens the form in view mode.
    rights(false, false, false, false, false);
    // The form gets full rights back, so the view mode checked below can only come from the list's
    // missing flags.
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:FrmMUA", true, true, true, false));
    d->clear_log();
    d->script("Beno2:FrmMUA", {Act::type("?MUA:TIPO_REG", "01"), Act::press("?OK")});
    run({Act::select("?Browse:1", 1), Act::press("?Change")});
    // Indexing a control that was never displayed would give an empty name, so a matching name
    // proves the form was shown.
    EXPECT_EQ(d->last["Beno2:FrmMUA ?OK"].name, "?OK") << "the form opened";
    EXPECT_EQ(d->count_of("rechaza Beno2:FrmMUA ?MUA:TIPO_REG"), 1) << "in view mode";
    // Still the "02" that line() stored, so the typed "01" never reached the table.
    EXPECT_EQ(testkit::query_value("SELECT TIPO_REG FROM MUA"), "02");
}

TEST_F(LinesByEmployee, AnInsertIsPrimedWithTheEmployeeAndTheListReadAgain) {
    line("E001", "202612", "SA");
    // The script types the period but no employee, so the new line counts for E001 below only if
    // the form was primed with it.
    d->script("Beno2:FrmMUA", {Act::type("?MUA:PER_APO", "202612"), Act::press("?OK")});
    run({Act::press("?Insert")});
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE EMPLEADO = 'E001' AND "
                                   "PER_APO = '202612'"),
              "2");
    // The display before the insert had one row; rows() takes the last display, which must show
    // both.
    EXPECT_EQ(rows().size(), 2u) << "the list read again";
}

}  // namespace
