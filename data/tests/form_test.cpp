// Update forms over a table: the request and response, priming, a refused write, delete
// after its confirmation, view mode, the rights sum and Ctrl+H's history per thread.
#include "runtime/form.h"

#include <gtest/gtest.h>

#include <string>

#include "data/tables/ser.h"
#include "runtime/dates.h"
#include "runtime/threads.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

// Runs one update form over SER with scripted acts in place of a user, then checks the response,
// the driver's log and the rows left in the table. The fixture installs one scripted driver and
// stores a single row, SA. The form's entries are bound to the fields of SER, so the record buffer
// is shared state: a test that changes or deletes loads its row there before the form runs. The
// acts are queued under the form's window name and the request goes into global state, both before
// Run, and the outcome is read from global state afterwards.
struct ServiceForm : rt::UpdateForm {
    bool refuse_priming = false;
    ServiceForm() : rt::UpdateForm("Test:FrmSer", "Servicio", SER) {
        auto& code = add(rt::ControlKind::Entry, "?SER:SERVICIO");
        code.var = rt::bind_var(SER.SERVICIO);
        auto& text = add(rt::ControlKind::Entry, "?SER:DESCRIPCION");
        text.var = rt::bind_var(SER.DESCRIPCION);
        // Ten characters against the 32 of the fixture's description, so a form that wrote the
        // screen text back would visibly cut the stored one.
        text.picture = "@s10";
        auto& kind = add(rt::ControlKind::Entry, "?SER:TIPO");
        kind.var = rt::bind_var(SER.TIPO);
    }
    // A new service is primed with the day of the month.
    bool PrimeRecord() override {
        if (refuse_priming) return false;
        SER.DESCRIPCION = rt::format_number(static_cast<double>(rt::day_of(rt::today())), "@N02");
        return true;
    }
};

struct Forms : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        SER.open();
        SER.clear();
        SER.SERVICIO = "SA";
        SER.DESCRIPCION = "Salud y bienestar del trabajador";
        ASSERT_TRUE(SER.add());
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    // The request is set before the form is built, and the refusal flag between construction and
    // Run. The response is read while the form still exists.
    int run(int request, std::vector<rt::Act> acts, bool refuse_priming = false) {
        d->script("Test:FrmSer", std::move(acts));
        rt::global_request() = request;
        ServiceForm f;
        f.refuse_priming = refuse_priming;
        f.Run();
        return rt::global_response();
    }
    // One string for the whole table in key order, such as "PE=05;SA=Salud y bienestar del
    // trabajador" on the fifth of a month; an empty table gives "".
    std::string rows() {
        return testkit::query_joined("SELECT SERVICIO, DESCRIPCION FROM SER ORDER BY SERVICIO",
                                     "{}={}", ";");
    }
};

TEST_F(Forms, InsertIsPrimedAndAPrimingRefusedOpensNothing) {
    const std::string day = rt::format_number(static_cast<double>(rt::day_of(rt::today())), "@N02");
    EXPECT_EQ(run(rt::kInsertRecord, {rt::Act::type("?SER:SERVICIO", "PE"), rt::Act::press("?OK")}),
              rt::kRequestCompleted);
    EXPECT_EQ(rows(), "PE=" + day + ";SA=Salud y bienestar del trabajador");
    // Without this the count of openings below would also cover the insert that has just
    // completed.
    d->clear_log();
    EXPECT_EQ(run(rt::kInsertRecord, {rt::Act::press("?OK")}, true), rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("abre"), 0);
}

TEST_F(Forms, AChangeKeepsWhatWasNotTypedAndADuplicateKeyKeepsTheFormOpen) {
    SER.clear();
    SER.SERVICIO = "SA";
    ASSERT_TRUE(SER.get(SER.SERLLAVE));
    // The description is wider than its picture: untouched, it is written back whole.
    EXPECT_EQ(run(rt::kChangeRecord, {rt::Act::type("?SER:TIPO", "S"), rt::Act::press("?OK")}),
              rt::kRequestCompleted);
    EXPECT_EQ(rows(), "SA=Salud y bienestar del trabajador");
    EXPECT_EQ(testkit::query_value("SELECT TIPO FROM SER"), "S");

    // The key SA is taken, so OK cannot save and the acts go on to Cancel, which gives the
    // response.
    EXPECT_EQ(run(rt::kInsertRecord, {rt::Act::type("?SER:SERVICIO", "SA"), rt::Act::press("?OK"),
                                      rt::Act::press("?Cancel")}),
              rt::kRequestCancelled);
    // The log was not cleared after the change above, so a count of one also shows that the change
    // raised no message.
    EXPECT_EQ(d->count_of("mensaje "), 1);
    EXPECT_EQ(d->count_of("cierra Test:FrmSer cancelado"), 1);  // open until Cancel
}

TEST_F(Forms, DeleteIsCompletedOnlyWhenTheRowIsRemoved) {
    SER.clear();
    SER.SERVICIO = "SA";
    ASSERT_TRUE(SER.get(SER.SERLLAVE));
    // The user answers no: the row stays and the form needs the second act, Cancel, to end.
    d->question_answers = {false};
    EXPECT_EQ(run(rt::kDeleteRecord, {rt::Act::press("?OK"), rt::Act::press("?Cancel")}),
              rt::kRequestCancelled);
    EXPECT_EQ(rows(), "SA=Salud y bienestar del trabajador");
    // Now the answer is yes but the database refuses the delete, so agreeing alone must not report
    // completion. The row loaded at the start serves all three runs, with no new read between
    // them.
    ASSERT_TRUE(testkit::refuse_writes("SER", "DELETE", "en uso"));
    d->question_answers = {true};
    EXPECT_EQ(run(rt::kDeleteRecord, {rt::Act::press("?OK"), rt::Act::press("?Cancel")}),
              rt::kRequestCancelled);
    EXPECT_EQ(rows(), "SA=Salud y bienestar del trabajador");
    ASSERT_TRUE(testkit::allow_writes("SER"));
    d->question_answers = {true};
    EXPECT_EQ(run(rt::kDeleteRecord, {rt::Act::press("?OK")}), rt::kRequestCompleted);
    EXPECT_EQ(rows(), "");
}

TEST_F(Forms, ViewModeStoresNothingAndARightsSumOfZeroOpensInView) {
    SER.clear();
    SER.SERVICIO = "SA";
    ASSERT_TRUE(SER.get(SER.SERLLAVE));
    d->script("Test:FrmSer", {rt::Act::type("?SER:TIPO", "X"), rt::Act::press("?OK")});
    // The helper `run` is not used here because it sets the global request itself; this call
    // passes the request along with the rights sum and the view flag.
    const int r = rt::run_with_request(0, false, rt::kChangeRecord, [] {
        ServiceForm f;
        f.Run();
        // Checked inside the callback, since the form is gone once it returns.
        EXPECT_EQ(f.status[1], "Consultando Registro");
    });
    EXPECT_EQ(r, rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("rechaza Test:FrmSer ?SER:TIPO"), 1);
    EXPECT_EQ(testkit::query_value("SELECT TIPO FROM SER"), "");
    // From a window in view mode nothing starts.
    bool started = false;
    EXPECT_EQ(rt::run_with_request(4, true, rt::kChangeRecord, [&] { started = true; }),
              rt::kRequestCancelled);
    EXPECT_FALSE(started);
}

TEST_F(Forms, CtrlHRecallsTheLastSavedRowOfTheThread) {
    rt::UiLockHolder host;
    EXPECT_EQ(run(rt::kInsertRecord, {rt::Act::type("?SER:SERVICIO", "PE"),
                                      rt::Act::type("?SER:TIPO", "P"), rt::Act::press("?OK")}),
              rt::kRequestCompleted);
    // On a new thread the history is blank; after its own save it is that row.
    std::string first, second;
    const int n = rt::START(
        [&](const std::vector<std::string>&) {
            // Copies what the entry shows when a key event arrives. Each form is scripted with a
            // single Ctrl+H, so each string tells what that recall left on screen.
            struct Recall : ServiceForm {
                std::string* seen;
                explicit Recall(std::string* s) : seen(s) {}
                void TakeWindowEvent(const rt::Event& e) override {
                    if (e.kind == rt::Event::Key) *seen = control("?SER:TIPO")->screen;
                }
            };
            SER.open();
            rt::global_request() = rt::kInsertRecord;
            d->script("Test:FrmSer", {rt::Act::type("?SER:SERVICIO", "RP")});
            {
                Recall f(&first);
                f.focus("?SER:TIPO");
                d->script("Test:FrmSer", {rt::Act::key_press(rt::kCtrlH),
                                          rt::Act::type("?SER:TIPO", "R"), rt::Act::press("?OK")});
                f.Run();
            }
            rt::global_request() = rt::kInsertRecord;
            // The second insert on this thread finds the row f saved with type R, and not the P
            // saved by the test's own thread.
            Recall g(&second);
            g.focus("?SER:TIPO");
            d->script("Test:FrmSer", {rt::Act::type("?SER:SERVICIO", "SF"),
                                      rt::Act::key_press(rt::kCtrlH), rt::Act::press("?OK")});
            g.Run();
        },
        10000);
    // Both strings are captured by reference and written by the other thread, so they may be read
    // only after it ends.
    rt::wait_thread(n);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "R");
}

}  // namespace
