// The return line form and the clean-up window: the form's requests, the contract number
// from the line's own employee, Ctrl+H per thread; the clean-up window from a line of a
// written file to its employee's records, a line past the end, rights trimming the lists,
// and the window started by the export window on its own thread; the review window of the
// period's lines and the generation controls.
#include "integrated/registers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "fixture.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/win_ctl_mua.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/registers/controlesmua.h"
#include "integrated/registers/ctlgenmua.h"
#include "integrated/startup.h"
#include "runtime/form.h"
#include "runtime/threads.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;
using tosk4_test::Company;

// The separator goes before each part but the first, and a blank part still gets its own: {"02",
// "", "S1"} with " " gives "02  S1". The double spaces in the expected rows below are such blank
// cells.
std::string join(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? between : "") + parts[i];
    return out;
}

constexpr const char* kForm = "tosk4:FrmMUA";
constexpr const char* kCleanUp = "tosk4:controlesMUA";

// Leaves two December lines: E1's with a blank contract and E2's with "C-E2". The employees' own
// contracts are "K-E1" and "K-E2", so the text found in a line later tells which source it came
// from.
struct ReturnRegisters : Company {
    void SetUp() override {
        Company::SetUp();
        rt::set_ui(driver);
        // The four flags are add, change, remove and view, in that order, as the rights test
        // further down passes them. Here the first three are granted and view is not.
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kForm, true, true, true, false));
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kCleanUp, true, true, true, false));
        for (const char* e : {"E1", "E2"}) employee(e);
        ASSERT_TRUE(
            db().exec("UPDATE EMP SET NROCONTRATO = 'K-' || EMPLEADO, NOMBRE = 'Nombre ' "
                      "|| EMPLEADO"));
        line("E1", "");
        line("E2", "C-E2");
    }
    void TearDown() override {
        // The interface is detached before the base fixture is torn down, so nothing can reach
        // this test's driver through it afterwards.
        rt::set_ui(nullptr);
        Company::TearDown();
    }
    // The period changes PER_APO alone: a line written for 202611 still carries December's CNSCAT,
    // so only PER_APO tells the two periods apart. The assertion is fatal to this helper but does
    // not stop the test that called it.
    void line(const std::string& e, const std::string& contract, const char* period = "202612") {
        ASSERT_TRUE(db().exec(
            "INSERT INTO MUA (PER_APO, CNSCAT, SUCURSAL, COD_SUCURSAL, EMPLEADO, TIPO_REG, "
            "NROCONTRATO, TIPO_COTIZANTE) VALUES ('" +
            std::string(period) + "', " + std::to_string(december) + ", 'S1', 'S1', '" + e +
            "', '02', '" + contract + "', '01')"))
            << rt::driver_message();
    }
    // The line of an employee into MUA's buffer.
    void load(const std::string& e) {
        MUA.open();
        ASSERT_TRUE(MUA.send_sql("SELECT * FROM MUA WHERE EMPLEADO = '" + e + "'"));
        ASSERT_TRUE(MUA.next());
        // Reading to the end moves past the wanted row, so the query is sent again and its first
        // row is left in the buffer. There is no ORDER BY: the tests that call this have one line
        // per employee, which makes that row certain.
        while (MUA.next()) {
        }
        MUA.send_sql("SELECT * FROM MUA WHERE EMPLEADO = '" + e + "'");
        MUA.next();
    }
    std::string value(const std::string& sql) { return testkit::query_value(sql); }
    // The form takes no arguments: the request and the response travel through the runtime's
    // globals, and the record is whatever MUA's buffer holds. A change, view or delete therefore
    // needs load() first.
    int form(int request) {
        rt::global_request() = request;
        TOSK4::FRMMUA();
        return rt::global_response();
    }
};

TEST_F(ReturnRegisters, TheFormChangesDeletesShowsAndRefusesAnInsert) {
    struct Case {
        int request;
        std::vector<Act> acts;
        int response;
        const char* caption;
        const char* salud;  // IBC_SALUD of E1's line after ("-": the line is gone)
    };
    // The order matters, as the three cases work on the same line of E1: the view must leave
    // IBC_SALUD at 0, the change then stores 1500000, and the delete comes last because no line
    // remains after it.
    const Case cases[] = {
        {rt::kViewRecord,
         {Act::type("?MUA:IBC_SALUD", "5"), Act::type("?MUA:ING", "1"), Act::press("?OK")},
         rt::kRequestCancelled,
         "Vista del Registro",
         "0"},
        {rt::kChangeRecord,
         {Act::type("?MUA:IBC_SALUD", "1500000"), Act::type("?MUA:TIPO_COTIZANTE:2", "12"),
          Act::press("?OK")},
         rt::kRequestCompleted,
         "Cambio de la línea del empleado E1",
         "1500000"},
        {rt::kDeleteRecord,
         {Act::press("?OK")},
         rt::kRequestCompleted,
         "Borrado de la línea del empleado E1",
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A fresh driver per case starts with an empty log, so a count of 1 means this case alone.
        // Both the driver and the interface must point to the new one.
        driver = std::make_shared<rt::ScriptedDriver>();
        rt::set_driver(driver);
        rt::set_ui(driver);
        driver->script(kForm, c.acts);
        load("E1");
        EXPECT_EQ(form(c.request), c.response);
        EXPECT_EQ(driver->count_of(std::string("abre ") + kForm + " " + c.caption), 1)
            << join(driver->log(), "\n");
        const std::string salud =
            value("SELECT CAST(IBC_SALUD AS INTEGER) FROM MUA WHERE EMPLEADO = 'E1'");
        // An empty text is read as "the line is gone", while a stored zero comes back as "0". This
        // keeps the view's untouched line distinct from the deleted one.
        EXPECT_EQ(salud.empty() ? "-" : salud, c.salud);
    }
    // The view refused the typed entry; the change wrote the second copy of the field.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MUA"), "1");
    // An insert opens nothing: error 23 through the module's error manager.
    driver = std::make_shared<rt::ScriptedDriver>();
    rt::set_driver(driver);
    rt::set_ui(driver);
    // The error manager's counter runs on across calls, so the check is on the difference of one
    // and not on an absolute count.
    const long reports = TOSK4::errors_in_use().reports();
    EXPECT_EQ(form(rt::kInsertRecord), rt::kRequestCancelled);
    EXPECT_EQ(TOSK4::errors_in_use().reports(), reports + 1);
    EXPECT_NE(TOSK4::errors_in_use().last().find("Error 23"), std::string::npos);
    // The bare prefix "abre " matches the opening entry of whichever window, so zero proves that
    // no window at all was opened by the insert.
    EXPECT_EQ(driver->count_of("abre "), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MUA"), "1");
}

TEST_F(ReturnRegisters, TheFormRefusesEntriesInViewAndKeepsTheTwoCopiesOfTheContributorType) {
    // No button follows the typed entry: the script simply runs out, and the form still has to end
    // and answer cancelled.
    driver->script(kForm, {Act::type("?MUA:IBC_SALUD", "5")});
    load("E2");
    EXPECT_EQ(form(rt::kViewRecord), rt::kRequestCancelled);
    EXPECT_EQ(driver->count_of("rechaza tosk4:FrmMUA ?MUA:IBC_SALUD"), 1);
    // The line was created with type "01". Typing "12" in the control with suffix ":2" and finding
    // it in the column shows that both controls serve one field.
    driver->script(kForm, {Act::type("?MUA:TIPO_COTIZANTE:2", "12"), Act::press("?OK")});
    load("E2");
    EXPECT_EQ(form(rt::kChangeRecord), rt::kRequestCompleted);
    EXPECT_EQ(value("SELECT TIPO_COTIZANTE FROM MUA WHERE EMPLEADO = 'E2'"), "12");
}

TEST_F(ReturnRegisters, ABlankContractIsTheLinesOwnEmployeesNeverTheOneTheCallerLoaded) {
    // The caller's EMP buffer holds E2; E1's line has no contract, E2's keeps its own.
    EMP.open();
    // Clearing first keeps remains of an earlier record out of the key; then the key field is
    // filled and the record is fetched by that key.
    EMP.clear();
    EMP.EMPLEADO = "E2";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    for (const char* e : {"E1", "E2"}) {
        driver->script(kForm, {Act::press("?OK")});
        load(e);
        EXPECT_EQ(form(rt::kChangeRecord), rt::kRequestCompleted);
    }
    // "K-E2" here would mean the contract came from the record the caller had loaded. E2's line is
    // the opposite case: its employee has "K-E2", but a contract already present is not replaced.
    // The last check shows that the caller's EMP record survives both forms.
    EXPECT_EQ(value("SELECT NROCONTRATO FROM MUA WHERE EMPLEADO = 'E1'"), "K-E1");
    EXPECT_EQ(value("SELECT NROCONTRATO FROM MUA WHERE EMPLEADO = 'E2'"), "C-E2");
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E2");
}

TEST_F(ReturnRegisters, CtrlHOnANewThreadIsBlankThenTheSavedValue) {
    // On a thread of its own: Ctrl+H before any save recalls a blank (E1's 5 becomes 0);
    // once 777 was saved, Ctrl+H recalls it into E2's line.
    const auto change = [this](const std::string& e, std::vector<Act> acts) {
        driver->script(kForm, std::move(acts));
        load(e);
        // The request is set after load() and just before the call, so that nothing run in between
        // can alter it.
        rt::global_request() = rt::kChangeRecord;
        TOSK4::FRMMUA();
    };
    const int t = rt::START(
        [&](const std::vector<std::string>&) {
            change("E1",
                   {Act::type("?MUA:IBC_ARP", "5"), Act::key_press(rt::kCtrlH), Act::press("?OK")});
            // Read at once from the buffer of this thread, because the next change stores 777 in
            // the same line and the blank could no longer be seen in the table.
            const std::string blank = MUA.IBC_ARP == 0 ? "0" : "no";
            change("E1", {Act::type("?MUA:IBC_ARP", "777"), Act::press("?OK")});
            change("E2",
                   {Act::type("?MUA:IBC_ARP", "5"), Act::key_press(rt::kCtrlH), Act::press("?OK")});
            EXPECT_EQ(blank, "0");
            // The calls to load() opened MUA on this thread, so it is closed here before the
            // thread ends.
            MUA.close();
        },
        25000);
    // The thread's body captures this test's locals by reference and the checks below read what it
    // wrote, so it must have finished before the test goes on.
    rt::wait_thread(t);
    EXPECT_EQ(value("SELECT CAST(IBC_ARP AS INTEGER) FROM MUA WHERE EMPLEADO = 'E1'"), "777");
    EXPECT_EQ(value("SELECT CAST(IBC_ARP AS INTEGER) FROM MUA WHERE EMPLEADO = 'E2'"), "777");
    // This thread's forms saved nothing yet: its Ctrl+H is blank.
    change("E2", {Act::type("?MUA:IBC_ARP", "9"), Act::key_press(rt::kCtrlH), Act::press("?OK")});
    // E2's line held 777 from the other thread and 9 was typed over it. A stored 0 can come from
    // neither, so the recall really was this thread's own blank.
    EXPECT_EQ(value("SELECT CAST(IBC_ARP AS INTEGER) FROM MUA WHERE EMPLEADO = 'E2'"), "0");
}

// A written file of active contributors: the header, E1's detail, a detail of a document
// nobody holds.
struct CleanUp : ReturnRegisters {
    std::string path;
    void SetUp() override {
        ReturnRegisters::SetUp();
        path = dir_.file("pila.txt");
        // The document starts after nine characters and takes sixteen, so "DE1" is padded to that
        // width. The zeros fill the rest, for a detail of 9 + 16 + 600 = 625 characters.
        const auto detail = [](const std::string& doc) {
            return "0200001CC" + rt::fit_fixed(doc, 16) + std::string(600, '0');
        };
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole file is on disk before a window opens it. Binary mode keeps each "\r\n" exactly as
        // written.
        std::ofstream(path, std::ios::binary) << "01" + std::string(357, 'H') + "\r\n" +
                                                     detail("DE1") + "\r\n" + detail("X999") +
                                                     "\r\n";
        row("E1", "S1", "SA");
        row("E1", "S2", "PE");
        row("E2", "S1", "SA");
        // A November line of the same employee. The lists must leave it out, which is why E1's
        // case below expects one line and not two.
        line("E1", "", "202611");
        TOSK4::VAR.ARHC = path;
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
    }
    // The number of rows comes from the window's own records and the text from the list control,
    // whose rows count from 1. Both must hold the same rows for the result to make sense.
    std::vector<std::string> rows(TOSK4::TableRows& l) {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= l.rows.size(); ++i)
            out.push_back(join(l.control->list.row(i), " "));
        return out;
    }
};

TEST_F(CleanUp, FromALineToItsEmployeesRecordsOfThePeriod) {
    struct Case {
        const char* what;
        long line;
        const char* month;
        // "-" stands for the file written by the fixture, since its path is not known when the
        // table is built; an empty text means no file was chosen.
        std::string file;
        const char* employee;
        std::size_t ama, mua;
        const char* message;
    };
    const Case cases[] = {
        {"the header", 1, "12", "-", "", 0, 0, ""},
        {"E1's detail", 2, "12", "-", "E1", 2, 1, ""},
        {"a document nobody holds", 3, "12", "-", "", 0, 0, ""},
        {"a month typed 5", 2, "5", "-", "E1", 0, 0, ""},
        {"past the end", 9, "12", "-", "", 0, 0, "mensaje La línea 9 no existe en el archivo"},
        {"no file", 2, "12", "", "", 0, 0, "mensaje Archivo No existe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver = std::make_shared<rt::ScriptedDriver>();
        rt::set_driver(driver);
        rt::set_ui(driver);
        // Both values are set again for each case, before the window is built, so that month "5"
        // or the empty file name does not carry over to the next case.
        TOSK4::VAR.MES_M = c.month;
        TOSK4::VAR.ARHC = c.file == "-" ? path : c.file;
        driver->script(kCleanUp,
                       {Act::type("?LOC:LINEA", std::to_string(c.line)), Act::press("?Close")});
        TOSK4::Controlesmua w;
        w.Run();
        EXPECT_EQ(w.EMPLEADO.clip(), c.employee);
        EXPECT_EQ(w.AMA_ROWS.rows.size(), c.ama);
        EXPECT_EQ(w.MUA_ROWS.rows.size(), c.mua);
        // The results tab is shown only when the line led to an employee. Month "5" still shows
        // it, with both lists empty, because the employee comes from the file and not from the
        // period.
        EXPECT_EQ(w.control("?Tab:Resultados")->hidden, std::string(c.employee).empty());
        if (*c.message) {
            EXPECT_EQ(driver->count_of(c.message), 1);
        }
        if (c.ama == 2) {
            EXPECT_EQ(w.DOCUMENTO.clip(), "DE1");
            // The rows are not in the order they were inserted: SA of S1 was written first, yet
            // the AFP1 row of S2 is listed before it.
            EXPECT_EQ(rows(w.AMA_ROWS), (std::vector<std::string>{"2026 12 E1 AFP1 S2 PE DE1",
                                                                  "2026 12 E1 EPS1 S1 SA DE1"}));
            EXPECT_EQ(rows(w.MUA_ROWS),
                      (std::vector<std::string>{"02  S1  202612  E1 Apellido E1 Nombre E1"}));
        }
    }
}

TEST_F(CleanUp, ALineChangedThroughTheFormIsSeenChangedInTheList) {
    // Two scripts work together: pressing the change button opens the form, which then follows its
    // own script, and control returns here for the close. The row must be selected before the
    // button is pressed.
    driver->script(kCleanUp, {Act::type("?LOC:LINEA", "2"), Act::select("?Browse:2", 1),
                              Act::press("?Change:2"), Act::press("?Close")});
    driver->script(kForm, {Act::type("?MUA:COD_ARP", "ARL9"), Act::press("?OK")});
    TOSK4::Controlesmua w;
    w.Run();
    // Fatal on purpose: the next check indexes the first row, which must exist.
    ASSERT_EQ(w.MUA_ROWS.rows.size(), 1u);
    EXPECT_EQ(rows(w.MUA_ROWS)[0], "02  S1 ARL9 202612  E1 Apellido E1 Nombre E1");
    // The period is needed in the condition because E1 also has a November line. Saving through
    // the form filled in the blank contract as well, although only COD_ARP was typed.
    EXPECT_EQ(value("SELECT NROCONTRATO FROM MUA WHERE EMPLEADO = 'E1' AND PER_APO = '202612'"),
              "K-E1");
}

TEST_F(CleanUp, RightsTrimTheListsActionsAndPopUps) {
    struct Case {
        bool add, change, remove, view;
        // The comparison is ordered, so names must be listed in the order in which the loop below
        // visits the buttons.
        std::vector<std::string> hidden;
        bool popup;
    };
    const Case cases[] = {
        {true, true, true, false, {}, true},
        {true, false, false, false, {"?Change", "?Delete", "?Change:2", "?Delete:2"}, false},
        // No right at all: every button stays, the forms get the view request.
        {false, false, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden.size());
        // The right from the previous case, or from the fixture, is removed first so that the new
        // flags alone are in force.
        ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", kCleanUp));
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kCleanUp, c.add, c.change, c.remove, c.view));
        driver = std::make_shared<rt::ScriptedDriver>();
        rt::set_driver(driver);
        rt::set_ui(driver);
        driver->script(kCleanUp, {Act::press("?Close")});
        TOSK4::Controlesmua w;
        w.Run();
        std::vector<std::string> hidden;
        for (const char* b :
             {"?Insert", "?Change", "?Delete", "?Insert:2", "?Change:2", "?Delete:2"}) {
            if (w.control(b)->hidden) hidden.emplace_back(b);
        }
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_EQ(w.control("?Browse:1")->popup, c.popup);
        EXPECT_EQ(w.control("?Browse:2")->popup, c.popup);
        // This holds even with no right at all: the button stays and the list still allows the
        // action, but what it opens is a form that only views.
        EXPECT_EQ(w.MUA_ROWS.may_change, c.hidden.empty());
    }
    // With no right the form opens to view only: nothing changes.
    driver->script(kCleanUp, {Act::type("?LOC:LINEA", "2"), Act::select("?Browse:2", 1),
                              Act::press("?Change:2"), Act::press("?Close")});
    // The rights of the last case, all false, are still in force here, and its driver is reused.
    // The form is given a real entry and an OK, so an unchanged COD_ARP shows that the view
    // request blocked them.
    driver->script(kForm, {Act::type("?MUA:COD_ARP", "ARL9"), Act::press("?OK")});
    TOSK4::Controlesmua w;
    w.Run();
    EXPECT_EQ(driver->count_of("abre tosk4:FrmMUA Vista del Registro"), 1);
    EXPECT_EQ(value("SELECT COD_ARP FROM MUA WHERE EMPLEADO = 'E1' AND PER_APO = '202612'"), "");
}

TEST_F(CleanUp, StartedByTheExportWindowOnItsOwnThreadWhileTheExportWindowGoesOn) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "tosk4:WinexpMUA_17", true, true, true, false));
    set_web_host(false);
    driver->script(kCleanUp, {Act::type("?LOC:LINEA", "2"), Act::press("?Close")});
    // Month and year are typed before the button is pressed, since the window it starts takes them
    // over.
    driver->script("tosk4:WinexpMUA_17",
                   {Act::type("?GLO:MES_M", "12"), Act::type("?GLO:ANO_A", "2026"),
                    Act::press("?BtnControles"), Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    // A value above 1 shows that a separate thread was started, and the wait below needs a valid
    // number.
    ASSERT_GT(w.CONTROLES_THREAD, 1);
    // The export window may close while the other is still running, so the log is read only after
    // that thread has ended.
    rt::wait_thread(w.CONTROLES_THREAD);
    EXPECT_EQ(driver->count_of("abre tosk4:controlesMUA"), 1);
    // It took the export window's period and file: E1's December line listed.
    EXPECT_GE(driver->count_of("fila tosk4:controlesMUA ?Browse:2 | 02"), 1)
        << join(driver->log(), "\n");
}

// The review window and the generation controls over December's rows.
struct Controls : ReturnRegisters {
    void SetUp() override {
        ReturnRegisters::SetUp();
        for (const char* key : {"Tosk4:WIN_CTL_MUA", "tosk4:CtlGenMUA"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", key, true, true, true, false));
        line("E1", "", "202611");
        row("E1", "S1", "SA");
        row("E1", "S2", "PE");
        row("E2", "S1", "SA");
        row("E2", "S1", "RP", calendar("2026", "12", "", "N"));
        // Two movements are of type "P", one per employee and with different concepts, so the
        // concept shows whose movement is listed. November is inserted before December in CPC, and
        // the period lookup test picks the first row.
        for (const char* sql : {
                 "INSERT INTO CPT (CONCEPTO, DESCRIPCION) VALUES ('0701', 'Aporte caja')",
                 "INSERT INTO CPT (CONCEPTO, DESCRIPCION) VALUES ('0702', 'Aporte SENA')",
                 "INSERT INTO MCN (COMPROBANTE, ANO, MES, TIPO_PPR, EMPLEADO, CONCEPTO, BASE, "
                 "VALOR) VALUES ('PRF', '2026', '12', 'P', 'E1', '0701', 1000, 40)",
                 "INSERT INTO MCN (COMPROBANTE, ANO, MES, TIPO_PPR, EMPLEADO, CONCEPTO, BASE, "
                 "VALOR) VALUES ('PRF', '2026', '12', 'P', 'E2', '0702', 2000, 40)",
                 "INSERT INTO MCN (COMPROBANTE, ANO, MES, TIPO_PPR, EMPLEADO, CONCEPTO, BASE, "
                 "VALOR) VALUES ('NOM', '2026', '12', 'N', 'E1', '0701', 1, 1)",
                 "INSERT INTO CPC (COMPANIA, ANO, MES) VALUES ('01', '2026', '11')",
                 "INSERT INTO CPC (COMPANIA, ANO, MES) VALUES ('01', '2026', '12')",
             }) {
            ASSERT_TRUE(db().exec(sql)) << sql << " " << rt::driver_message();
        }
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
        TOSK4::VAR.CNSCAT = december;
    }
    static std::vector<std::string> rows(rt::Control& list) {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= list.list.count(); ++i) {
            std::vector<std::string> cells = list.list.row(i);
            // Keeps at most the first ten cells; the minimum stops a shorter row from being padded
            // with blanks, which would add separators to the joined text.
            cells.resize(std::min<std::size_t>(cells.size(), 10));
            out.push_back(join(cells, " "));
        }
        return out;
    }
};

TEST_F(Controls, TheReviewListsThePeriodsLinesWithNamesLocatesAndChangesThroughTheForm) {
    driver->script("Tosk4:WIN_CTL_MUA", {Act::type("?MUA:EMPLEADO", "E2"), Act::press("?Change"),
                                         Act::press("?Button7"), Act::press("?Close")});
    // One script serves two openings of the form: the entry and first OK belong to the change, and
    // the second OK closes the view opened by "?Button7".
    driver->script(kForm,
                   {Act::type("?MUA:COD_ARP", "ARL9"), Act::press("?OK"), Act::press("?OK")});
    TOSK4::WinCtlMua w;
    w.Run();
    EXPECT_EQ(
        rows(*w.control("?Browse:1")),
        (std::vector<std::string>{"02  S1  diciembre de 2026  E1 Apellido E1 Nombre E1 DE1",
                                  "02  S1 ARL9 diciembre de 2026  E2 Apellido E2 Nombre E2 DE2"}));
    // Rows count from 1, so 2 is E2's line: typing the employee moved the selection there, and it
    // stayed after both forms were closed.
    EXPECT_EQ(w.control("?Browse:1")->selected, 2u);
    EXPECT_EQ(value("SELECT COD_ARP FROM MUA WHERE EMPLEADO = 'E2'"), "ARL9");
    // "&Ver" opens the form to view, whatever the rights.
    EXPECT_EQ(driver->count_of("abre tosk4:FrmMUA Vista del Registro"), 1);
}

TEST_F(Controls, TheReviewsPeriodLookupReadsTheListOfThePeriodPicked) {
    driver->script("FRN2:BRWCPC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script("Tosk4:WIN_CTL_MUA", {Act::press("?CallLookup:3"), Act::press("?Close")});
    TOSK4::WinCtlMua w;
    w.Run();
    // The lookup writes the picked month into the shared period, and the list is read again from
    // it: E1's November line replaces the two of December.
    EXPECT_EQ(TOSK4::VAR.MES_M.str(), "11");
    EXPECT_EQ(
        rows(*w.control("?Browse:1")),
        (std::vector<std::string>{"02  S1  noviembre de 2026  E1 Apellido E1 Nombre E1 DE1"}));
    // An empty period: no line.
    TOSK4::VAR.ANO_A = "";
    TOSK4::VAR.MES_M = "";
    driver->script("Tosk4:WIN_CTL_MUA", {Act::press("?Close")});
    // A second window is built so that the empty period is in force from its opening, with nothing
    // left from the first one.
    TOSK4::WinCtlMua empty;
    empty.Run();
    EXPECT_EQ(empty.row_count(), 0u);
}

TEST_F(Controls, TheControlsOfThePeriodThenOfOneEmployee) {
    // The typed employee takes effect when "?Button3" is pressed. The test of the changed line
    // below leaves that press out and still sees both employees.
    driver->script("tosk4:CtlGenMUA",
                   {Act::type("?LOC:EMPLEADO", "E2"), Act::press("?Button3"), Act::close()});
    TOSK4::Ctlgenmua w;
    w.Run();
    EXPECT_EQ(rows(*w.control("?Browse:1")),
              (std::vector<std::string>{"2026 12 E2 EPS1 S1 SA DE2"}));
    EXPECT_EQ(rows(*w.control("?Browse:2")).size(), 1u);
    // Only the first 18 characters are compared, that is the blank cell, the concept and its
    // description, so the check does not depend on how the amounts are formatted.
    EXPECT_EQ(rows(*w.control("?Browse:2"))[0].substr(0, 18), " 0702 Aporte SENA ");
    EXPECT_EQ(rows(*w.control("?Browse:3")),
              (std::vector<std::string>{" S1  diciembre de 2026  E2 Apellido E2 Nombre E2"}));

    // Opening: every row of the period and calendar, of provision type "P", every line.
    driver->script("tosk4:CtlGenMUA", {Act::close()});
    TOSK4::Ctlgenmua all;
    all.Run();
    EXPECT_EQ(rows(*all.control("?Browse:1")),
              (std::vector<std::string>{"2026 12 E1 AFP1 S2 PE DE1", "2026 12 E1 EPS1 S1 SA DE1",
                                        "2026 12 E2 EPS1 S1 SA DE2"}));
    const auto mcn = rows(*all.control("?Browse:2"));
    // Three movements exist for the month; the one of type "N" is left out. The check is fatal
    // because both rows are indexed next.
    ASSERT_EQ(mcn.size(), 2u);
    EXPECT_EQ(mcn[0].substr(0, 18), " 0701 Aporte caja ");
    EXPECT_EQ(mcn[1].substr(0, 18), " 0702 Aporte SENA ");
    EXPECT_EQ(rows(*all.control("?Browse:3")),
              (std::vector<std::string>{" S1  diciembre de 2026  E1 Apellido E1 Nombre E1",
                                        " S1  diciembre de 2026  E2 Apellido E2 Nombre E2"}));
}

TEST_F(Controls, ALineChangedFromTheControlsKeepsItsOwnEmployeesContract) {
    // E2 typed (EMP's buffer now holds E2) but not applied: E1's line is still listed first.
    driver->script("tosk4:CtlGenMUA",
                   {Act::type("?LOC:EMPLEADO", "E2"), Act::select("?Browse:3", 1),
                    Act::press("?Change"), Act::close()});
    driver->script(kForm, {Act::press("?OK")});
    TOSK4::Ctlgenmua w;
    w.Run();
    // The selected line is E1's while EMP holds E2, so a contract taken from that buffer would be
    // "K-E2".
    EXPECT_EQ(value("SELECT NROCONTRATO FROM MUA WHERE EMPLEADO = 'E1' AND PER_APO = '202612'"),
              "K-E1");
    EXPECT_EQ(rows(*w.control("?Browse:3")).size(), 2u);
}

TEST_F(Controls, AFilterTheDatabaseRefusesShowsNoRow) {
    // Renaming the table makes the query on it fail while the window's other two lists can still
    // be read.
    ASSERT_TRUE(db().exec("ALTER TABLE MCN RENAME TO MCN_APARTE"));
    driver->script("tosk4:CtlGenMUA", {Act::close()});
    TOSK4::Ctlgenmua w;
    w.Run();
    // The name is restored before the checks, so the table is back in place whatever they find.
    ASSERT_TRUE(db().exec("ALTER TABLE MCN_APARTE RENAME TO MCN"));
    EXPECT_EQ(rows(*w.control("?Browse:2")).size(), 0u);
    // One stop message for the one failed list; the three rows and two lines checked next show
    // that the failure did not spread to the other lists.
    EXPECT_EQ(driver->count_of("alto "), 1);
    EXPECT_EQ(rows(*w.control("?Browse:1")).size(), 3u);
    EXPECT_EQ(rows(*w.control("?Browse:3")).size(), 2u);
}

}  // namespace
