// The integrated-return line form driven headless: its declarative table against the
// record, the check boxes and the integral-salary option, view mode, delete without window,
// the carried fields, narrow pictures, the history recall per thread, rights and a closed
// period.
#include "selfassessment/registers/windows/integrated_line_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/threads.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// Remembers the latest screen text of each control under the window's key and the control's name,
// as in "Beno2:FrmMUA ?MUA:ING". A later display overwrites it, so after a run the map holds what
// was shown last.
struct Watching : rt::ScriptedDriver {
    std::map<std::string, std::string> shown;
    void displayed(rt::Window& w) override {
        for (const rt::Control& c : w.controls()) shown[w.key() + " " + c.name] = c.screen;
        rt::ScriptedDriver::displayed(w);
    }
};

// Tests add a line with line(), bring it into the shared MUA record with load(), drive the form
// with run() and check the database with stored(). The form works on the record, so load() has to
// come before a change, a view or a delete.
struct LineForm : testkit::DbTest {
    std::shared_ptr<Watching> d = std::make_shared<Watching>();
    std::int32_t cnscat = 0;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        rt::set_driver(d);
        rt::set_ui(d);
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:FrmMUA", true, true, true, false));
        GLO.USUARIO = "PRUEBAS";
        ASSERT_TRUE(MUA.open());
        ASSERT_TRUE(CAT.open());
        // The lines hang from the calendar of December 2026, type I; its number comes from the
        // demo company's data and is looked up, not assumed.
        cnscat = std::stoi(testkit::query_value(
            "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'"));
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // A line of December's calendar with the fields the form does not show; its id.
    std::int32_t line(const char* employee, const std::map<std::string, std::string>& set = {}) {
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202612";
        MUA.EMPLEADO = employee;
        MUA.DIAS_SALUD = 30;
        MUA.CNSCAT = cnscat;
        MUA.TIPO_PLANILLA_CAT = "I";
        MUA.ANO_CAT = "2026";
        MUA.MES_CAT = "12";
        MUA.ACT_ECON = "1234";
        MUA.CNSVORN = 77;
        // Applied after the defaults, so a test can replace any of them, such as TIPO_REG "02"
        // with "01".
        for (const auto& [f, v] : set) MUA.set_field_text(f, v);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; a failed
        // add is reported and the test goes on.
        EXPECT_TRUE(MUA.add()) << rt::driver_message();
        // The id is read from the record after the add, as no number was given to it.
        return MUA.CNSMUA;
    }
    // The record is cleared first so that only the id takes part in the key; false means there is
    // no such line.
    static bool load(std::int32_t id) {
        MUA.clear();
        MUA.CNSMUA = id;
        return MUA.get(MUA.MUALLAVE0);
    }
    // Reads the table and not the record in memory, so it shows what was really written. Null and
    // empty both come back as "", and numbers as text.
    static std::string stored(std::int32_t id, const std::string& field) {
        return testkit::query_value("SELECT COALESCE(CAST(" + field + " AS VARCHAR(200))" +
                                    ", '') FROM MUA WHERE CNSMUA = " + std::to_string(id));
    }
    // Script and request must be in place before the call, because the form runs to its end inside
    // it; the response is read straight afterwards.
    int run(int request, std::vector<Act> acts) {
        d->script("Beno2:FrmMUA", std::move(acts));
        rt::global_request() = request;
        BENO2::FRMMUA();
        return rt::global_response();
    }
    bool logged(const std::string& start) const {
        // The match is the whole line or a start followed by a space, so a search for "?MUA:ING"
        // does not accept a control with a longer name that begins the same way.
        for (const std::string& l : d->log())
            if (l == start || l.rfind(start + " ", 0) == 0) return true;
        return false;
    }
};

TEST(LineFormTable, EveryFieldOfTheLineInRecordOrderOnItsTab) {
    const auto& fields = BENO2::integrated_line_fields();
    ASSERT_EQ(fields.size(), 169u);
    EXPECT_STREQ(fields.front().field, "CNSMUA");
    EXPECT_STREQ(fields.back().field, "SUBDIVISION");
    std::size_t last_index = 0;
    int last_tab = 1;
    std::map<int, int> per_tab;
    for (const BENO2::LineField& f : fields) {
        const rt::Field* field = MUA.field(f.field);
        ASSERT_NE(field, nullptr) << f.field;
        // The field's address less the start of the record's field list gives its position there.
        const std::size_t index = static_cast<std::size_t>(field - MUA.fields().data());
        // The first field is exempt, since last_index starts at 0 and the first position can be 0
        // as well.
        EXPECT_TRUE(&f == &fields.front() || index > last_index) << f.field << " in record order";
        last_index = index;
        // The tab may stay or go up by one, so the fields of a tab are together and no tab is
        // skipped.
        EXPECT_TRUE(f.tab == last_tab || f.tab == last_tab + 1) << f.field;
        last_tab = f.tab;
        ++per_tab[f.tab];
        // A text's stored width is the record's.
        const std::string stored = f.stored;
        // For a stored type such as "text 10" the part after the fifth character, "10", must equal
        // the record's width; other types are not compared.
        if (stored.rfind("text ", 0) == 0) {
            EXPECT_EQ(std::to_string(field->width), stored.substr(5)) << f.field;
        }
    }
    // Only tabs that hold a field are counted here, so an empty tab would show as a smaller
    // number.
    EXPECT_EQ(per_tab.size(), 16u);
    EXPECT_EQ(per_tab[2], 21) << "fifteen check boxes and six entries";
    EXPECT_STREQ(BENO2::integrated_line_tabs().front(), "&1) General");
    EXPECT_STREQ(BENO2::integrated_line_tabs().back(), "&16) General (continuación 15)");
}

// A field the employee's lines list shows is prompted by the list's heading for it.
TEST(LineFormTable, AFieldTheListShowsIsPromptedByItsHeading) {
    const auto& headings = BENO2::integrated_lines_headings();
    const struct {
        const char* field;
        const char* prompt;
    } cases[] = {
        {"IBC_PENSION", "Base de pensión:"},
        {"DIAS_PENS", "Días de pensión:"},
        {"PORC_ARP", "Tarifa de riesgos laborales:"},
        {"APOR_ICBF", "Aporte al ICBF:"},
        {"CNSMUA", "Número de la línea:"},                  // a column the list carries, not shown
        {"FINI_IGE", "Inicio de la incapacidad general:"},  // not in the list: its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto f = std::find_if(
            BENO2::integrated_line_fields().begin(), BENO2::integrated_line_fields().end(),
            [&c](const BENO2::LineField& l) { return std::string(l.field) == c.field; });
        // The iterator is used on the next line, so a field missing from the table has to stop the
        // test here.
        ASSERT_NE(f, BENO2::integrated_line_fields().end());
        // The prompt is the heading with a colon added: "Base de pensión" becomes "Base de
        // pensión:".
        EXPECT_EQ(BENO2::integrated_line_prompt(*f), c.prompt);
    }
    // Fixes two positions of the headings, so that a shifted column is noticed here too.
    EXPECT_EQ(headings[0], "Base de pensión");
    EXPECT_EQ(headings[4], "Días de pensión");
}

// Marks and option as the line holds them: shown, kept unless clicked, stored by a click.
TEST_F(LineForm, ChecksAndOptionShowAndKeepTheirValues) {
    // Only "X" ticks a box or shows "Si". A mark of "1" or "S" is displayed as "0" yet stays in
    // the table until the control is used; then the form writes "X" or blank.
    const struct {
        const char* name;
        const char* field;
        const char* held;
        std::vector<Act> acts;
        const char* shown;
        const char* after;
    } cases[] = {
        {"a mark", "ING", "X", {}, "1", "X"},
        {"a mark of \"1\"", "ING", "1", {}, "0", "1"},
        {"a mark of \"S\"", "RET", "S", {}, "0", "S"},
        {"\"S\" cleared by a click", "RET", "S", {Act::type("?MUA:RET", "0")}, "0", ""},
        {"a mark ticked", "VAC", "", {Act::type("?MUA:VAC", "1")}, "1", "X"},
        {"integral salary", "SAL_INT", "X", {}, "Si", "X"},
        {"no integral salary", "SAL_INT", "", {}, "No", ""},
        {"another value", "SAL_INT", "S", {}, "S", "S"},
        {"another value, No picked", "SAL_INT", "S", {Act::type("?MUA:SAL_INT", "No")}, "No", ""},
        {"Si picked", "SAL_INT", "", {Act::type("?MUA:SAL_INT", "Si")}, "Si", "X"},
    };
    // Each case gets its own new line, so no value passes from one to the next.
    for (const auto& c : cases) {
        const std::int32_t id = line("E001", {{c.field, c.held}});
        ASSERT_TRUE(load(id));
        std::vector<Act> acts = c.acts;
        // The case's own actions come first and then OK, so even a case without actions goes
        // through a save.
        acts.push_back(Act::press("?OK"));
        EXPECT_EQ(run(rt::kChangeRecord, acts), rt::kRequestCompleted) << c.name;
        // The screen text and the stored text are checked apart, because they differ on purpose: a
        // held "1" shows "0" and is still "1" after OK.
        EXPECT_EQ(d->shown[std::string("Beno2:FrmMUA ?MUA:") + c.field], c.shown) << c.name;
        EXPECT_EQ(stored(id, c.field), c.after) << c.name;
    }
}

TEST_F(LineForm, AChangeKeepsTheCarriedFieldsAndUneditedWideValues) {
    // A text of 100 characters that nobody edits, to prove that saving does not shorten it.
    const std::int32_t id = line("E001", {{"NOMBRE_BEN", std::string(100, 'N')}});
    ASSERT_TRUE(load(id));
    // One other field is really edited, so the record is written and the untouched ones have a
    // chance to be damaged.
    EXPECT_EQ(run(rt::kChangeRecord, {Act::type("?MUA:TIPO_REG", "01"), Act::press("?OK")}),
              rt::kRequestCompleted);
    EXPECT_EQ(d->shown["Beno2:FrmMUA ?MUA:PER_APO"], "2026") << "@s4";
    EXPECT_EQ(stored(id, "TIPO_REG"), "01");
    EXPECT_EQ(stored(id, "PER_APO"), "202612") << "never cut by its picture";
    EXPECT_EQ(stored(id, "NOMBRE_BEN"), std::string(100, 'N'));
    // Fields that line() filled and the form does not edit: calendar number, type, year, month,
    // activity and CNSVORN, joined in one text for a single comparison.
    EXPECT_EQ(testkit::query_value("SELECT CNSCAT || ' ' || TIPO_PLANILLA_CAT || ' ' || ANO_CAT "
                                   "|| ' ' || MES_CAT || ' ' || ACT_ECON || ' ' || CNSVORN FROM "
                                   "MUA WHERE CNSMUA = " +
                                   std::to_string(id)),
              std::to_string(cnscat) + " I 2026 12 1234 77");
    // A control that was never displayed has no entry in the map, and reading it gives an empty
    // text.
    EXPECT_EQ(d->shown["Beno2:FrmMUA ?MUA:CNSCAT"], "") << "not on the form";
}

TEST_F(LineForm, ViewModeWritesNothing) {
    // Both ways out are tried, since OK would save in the other modes.
    for (const char* leave : {"?OK", "?Cancel"}) {
        const std::int32_t id = line("E001");
        ASSERT_TRUE(load(id));
        // The log gathers everything since it was last cleared, so the second round would
        // otherwise find the lines of the first.
        d->clear_log();
        run(rt::kViewRecord,
            {Act::type("?MUA:TIPO_REG", "01"), Act::type("?MUA:ING", "1"), Act::press(leave)});
        EXPECT_TRUE(logged("rechaza Beno2:FrmMUA ?MUA:TIPO_REG")) << leave;
        // The two controls behave differently: the entry rejects the typing, while the check box
        // accepts the click and only the table stays as it was.
        EXPECT_FALSE(logged("rechaza Beno2:FrmMUA ?MUA:ING")) << "the box reacts on screen";
        EXPECT_EQ(stored(id, "ING"), "") << leave;
        EXPECT_EQ(stored(id, "TIPO_REG"), "02") << leave;
        // Even OK answers "cancelled", so the caller does not take the line as changed.
        EXPECT_EQ(rt::global_response(), rt::kRequestCancelled) << leave;
        EXPECT_EQ(d->shown["Beno2:FrmMUA ?MUA:TIPO_REG"], "02");
    }
}

TEST_F(LineForm, ADeleteShowsNoWindowAndAnswersWhetherTheLineWent) {
    const std::int32_t id = line("E001");
    ASSERT_TRUE(load(id));
    // No actions are scripted, because this request has to finish without a window.
    EXPECT_EQ(run(rt::kDeleteRecord, {}), rt::kRequestCompleted);
    EXPECT_FALSE(logged("abre Beno2:FrmMUA"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE CNSMUA = " + std::to_string(id)),
              "0");
    // The same line again: it is not there to delete.
    EXPECT_EQ(run(rt::kDeleteRecord, {}), rt::kRequestCancelled);
}

// A line whose calendar is closed is shown but never written; without the right nothing
// opens.
TEST_F(LineForm, AClosedPeriodAndARefusedRightWriteNothing) {
    const std::int32_t id = line("E001");
    // An UPDATE returns no rows, so an empty result is the expected one. State "1" closes the
    // calendar under the line.
    ASSERT_TRUE(
        testkit::query("UPDATE CAT SET ESTADO = '1' WHERE CNSCAT = " + std::to_string(cnscat))
            .empty());
    ASSERT_TRUE(load(id));
    // OK is refused with a message and the form stays open, so the script needs Cancel to leave
    // it.
    EXPECT_EQ(run(rt::kChangeRecord,
                  {Act::type("?MUA:TIPO_REG", "01"), Act::press("?OK"), Act::press("?Cancel")}),
              rt::kRequestCancelled);
    EXPECT_TRUE(logged("mensaje Periodo de Autoliquidacion cerrado"));
    EXPECT_EQ(stored(id, "TIPO_REG"), "02");
    // Loaded again because the refused change typed into the same record; the delete must start
    // from the stored line.
    ASSERT_TRUE(load(id));
    EXPECT_EQ(run(rt::kDeleteRecord, {}), rt::kRequestCancelled);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE CNSMUA = " + std::to_string(id)),
              "1");

    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "Beno2:FrmMUA"));
    // Counted before the attempt, to compare the whole table afterwards whatever lines were there.
    const std::string lines = testkit::query_value("SELECT COUNT(*) FROM MUA");
    // The change above did open the window, and its log line would make the check for an unopened
    // window fail.
    d->clear_log();
    // These actions would add a line if the form opened, so an unchanged count shows that the
    // right was checked first.
    EXPECT_EQ(run(rt::kInsertRecord, {Act::type("?MUA:EMPLEADO", "E009"), Act::press("?OK")}),
              rt::kRequestCancelled);
    EXPECT_FALSE(logged("abre Beno2:FrmMUA"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA"), lines);
}

// Ctrl+H on a new thread: blank or zero before any line; after an insert, the field of that
// line on the next line opened.
TEST_F(LineForm, CtrlHRecallsTheLastLineOfTheThread) {
    // Added directly and not through the form, so it does not count as a last line to recall.
    const std::int32_t other = line("E002", {{"TIPO_REG", "01"}});
    std::string before_text, before_number;
    // The lambda works on the test's own variables by reference, so the test must wait for the
    // thread before it reads them or ends.
    const int n = rt::START(
        [&](const std::vector<std::string>&) {
            // The table is opened and closed inside the thread, apart from the opening made in
            // SetUp.
            MUA.open();
            MUA.clear();
            MUA.PER_APO = "202612";
            // With no earlier line Ctrl+H replaces "zz" with blank and 9 with 0. EMPLEADO is typed
            // and not recalled, so "E777" is what this line leaves for the next one.
            run(rt::kInsertRecord, {Act::type("?MUA:TIPO_REG", "zz"), Act::key_press(rt::kCtrlH),
                                    Act::type("?MUA:DIAS_SALUD", "9"), Act::key_press(rt::kCtrlH),
                                    Act::type("?MUA:EMPLEADO", "E777"), Act::press("?OK")});
            // After the insert the record still holds the new line, so its id leads to the stored
            // values.
            before_text = stored(MUA.CNSMUA, "TIPO_REG");
            before_number = stored(MUA.CNSMUA, "DIAS_SALUD");
            load(other);
            // "X" is only there to be replaced; if Ctrl+H did nothing, it would be what gets
            // stored.
            run(rt::kChangeRecord,
                {Act::type("?MUA:EMPLEADO", "X"), Act::key_press(rt::kCtrlH), Act::press("?OK")});
            MUA.close();
        },
        10000);
    rt::wait_thread(n);
    EXPECT_EQ(before_text, "");
    EXPECT_EQ(before_number, "0");
    EXPECT_EQ(stored(other, "EMPLEADO"), "E777") << "the line added before, field by field";
    // The earlier line had a blank TIPO_REG, so "01" proves that only the field where the key was
    // pressed is recalled.
    EXPECT_EQ(stored(other, "TIPO_REG"), "01");
}

}  // namespace
