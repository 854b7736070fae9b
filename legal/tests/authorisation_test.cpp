// The payment authorisation driven headless: the loader's checks and statement (the period,
// the transfer file, the classification, the mode "NP"), the windows writing exactly the
// loaded rows by their identity in one transaction, never a posted row, a refused write
// undoing the run; the entry windows (one per process); the report with its bands, pages,
// devices and export.
#include "legal/authorisation/authorisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/weplo.h"
#include "legal/tests/review_fixture.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// The tests brace-initialise this by position, so the order of the fields matters. {"E001", 100}
// alone gives a pay of period 1 in area 01, with no state and no transfer file.
struct Pay {
    const char* employee;
    double value;
    const char* state = "";
    const char* period = "1";
    const char* file = "";
    const char* area = "01";
};

// Fixture of the window tests: one scripted driver stands both as the driver and as the user
// interface, and the payment tables start empty. The tests pass their input to the loader through
// the process-wide GLO and TOSK::MOD, so SetUp has to put those back to a known state.
class Authorisation : public review_fixture::Review {
  protected:
    // Shared ownership, because the same object is handed to both rt::set_driver and rt::set_ui
    // while the tests go on reading its log.
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        Review::SetUp();
        set_web_host(false);
        // One grant for each window or report key the tests open. A grant that fails ends SetUp
        // here, and the test body is then not run.
        for (const char* key :
             {"Tosk:Autorizaciones", "Tosk:WinAutoriza", "Tosk:WinNoPagos", "Tosk:WINCLACHQ",
              "TOSK:FrmQCL", "Tosk:WinRptAutoriza", "Tosk:RptAutoriza"})
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        rt::set_driver(driver);
        rt::set_ui(driver);
        // The expectations list the whole of CHQT, and the cheque cases count on an empty CHQ, so
        // no row of the base fixture may stay.
        testkit::query("DELETE FROM CHQT");
        testkit::query("DELETE FROM CHQ");
        // The same period that transfer() writes by default; a pay made without other arguments is
        // therefore one the loader finds.
        period("01", "01", "2026", "12", "1");
        // The transfer-file flag and the loaded queue live as long as the process. A flag left at
        // 1 by another test would make the loader read by file and not by period.
        TOSK::MOD.G_PRAVEX = 0;
        TOSK::MOD.QATZ.free();
    }
    // The scripted driver is taken out and the base fixture's interface put back before the base
    // tears down, so nothing of the base's own teardown reaches this test's script.
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        Review::TearDown();
    }
    // Sets the five fields the loader filters by, all of them text: payroll type, class, year,
    // month and period.
    static void period(const char* t, const char* c, const char* y, const char* m, const char* p) {
        GLO.TIPO_NOM = t;
        GLO.CLASE_NOM = c;
        GLO.ANO = y;
        GLO.MES = m;
        GLO.PRD = p;
    }
    // Adds one transfer row through the table object and returns its identity. Type, class, year
    // and month are fixed; the rest comes from the Pay. EXPECT is used because the ASSERT macros
    // cannot stand in a function that returns a value.
    static std::int32_t transfer(const Pay& p) {
        rt::OpenedHere t(CHQT);
        // The table object keeps its field values between rows, so without the clear a field not
        // set here could carry over from the row before.
        CHQT.clear();
        CHQT.TIPO_NOM = "01";
        CHQT.CLASE_NOM = "01";
        CHQT.ANO = "2026";
        CHQT.MES = "12";
        CHQT.PERIODO = p.period;
        CHQT.EMPLEADO = p.employee;
        CHQT.VALOR = p.value;
        CHQT.ESTADO = p.state;
        CHQT.N_TRANS = p.file;
        CHQT.AREA = p.area;
        EXPECT_TRUE(CHQT.add()) << rt::driver_message();
        return CHQT.CNSCHQT;
    }
    // The whole of CHQT as one text in order of identity, each row as employee/period:state. An
    // unmarked E001 of period 1 reads "E001/1:", and an authorised one "E001/1:1".
    static std::string states() {
        return testkit::query_joined("SELECT EMPLEADO, PERIODO, ESTADO FROM CHQT ORDER BY CNSCHQT",
                                     "{}/{}:{}", " ");
    }
    // How many times the driver logged this line since its log was last cleared; the log also
    // holds refused input ("rechaza"), opened windows ("abre") and list rows ("fila").
    long seen(const std::string& line) const { return driver->count_of(line); }
    // The loader, its classification continued without a field unless `classified`.
    std::int32_t load(const char* mode = "", const char* type = "Transferencia",
                      const char* report = "", bool classified = false) {
        // A test that passes `classified` has scripted the classification window itself, or
        // expects the loader to stop before that window. The result is 0 when rows were loaded and
        // 1 when the loader stopped.
        if (!classified) driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
        return O_TOSK::GRABACOLAATZ(mode, type, report, TOSK::MOD.G_PRAVEX, TOSK::MOD.F_PRAVEX,
                                    TOSK::MOD.N_PRAVEX.clip());
    }
};

TEST_F(Authorisation, TheLoaderStopsWithItsMessages) {
    transfer({"E001", 100});
    // Each of the five period fields is needed.
    for (int blank = 0; blank < 5; ++blank) {
        // Each pass blanks exactly one field and leaves the other four valid, and a matching row
        // exists, so only the blank field can be what stops the loader.
        period(blank == 0 ? "" : "01", blank == 1 ? "" : "01", blank == 2 ? "" : "2026",
               blank == 3 ? "" : "12", blank == 4 ? "" : "1");
        EXPECT_EQ(load("", "Transferencia", "", true), 1);
    }
    // One message for each of the five passes.
    EXPECT_EQ(seen("mensaje Por favor ingrese DATOS DE LA PANTALLA / Datos incompletos"), 5);
    period("01", "01", "2026", "12", "1");
    // The classification closed without "Continuar".
    driver->script("Tosk:WINCLACHQ", {Act::close()});
    EXPECT_EQ(load("", "Transferencia", "", true), 1);
    EXPECT_EQ(seen("mensaje Proceso No Continuado EN CLASIFICACION / Atención"), 1);
    // A classification that was not continued must leave no field behind, or the next load would
    // be narrowed by it.
    EXPECT_EQ(GLO.QCL.records(), 0);
    // No rows: the statement on the clipboard and in the message.
    EXPECT_EQ(load("", "Cheque"), 1);
    // Compared character by character, double blanks included. The E001 transfer does not count
    // here: "Cheque" reads CHQ, which SetUp emptied.
    const std::string sql =
        "SELECT * FROM CHQ WHERE  TIPO_NOM = '01' AND  CLASE_NOM = '01' AND  ANO = '2026' AND  "
        "MES   = '12' AND  PERIODO = '1' ORDER BY TIPO_NOM,CLASE_NOM,ANO,MES,PERIODO";
    EXPECT_EQ(rt::clipboard(), sql);
    EXPECT_EQ(seen("mensaje No hay cheques de la nómina 01/01, diciembre de 2026, 1.ª quincena con "
                   "los datos de la pantalla / No existen datos - Revise Cheque"),
              1);
    // After seven stopped loads the one row still has its empty state.
    EXPECT_EQ(states(), "E001/1:");
}

TEST_F(Authorisation, AutorizarWritesTheLoadedRowsAndNeverAPostedOne) {
    transfer({"E001", 100, ""});
    transfer({"E002", 200, "1"});
    transfer({"E003", 300, "2"});
    transfer({"E003", 50, "9"});       // posted: not loaded, not changed
    transfer({"E004", 400, "", "2"});  // another period
    driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    ASSERT_EQ(load(), 0);
    // The list shows the employee's name beside the code, and the value padded on the left to its
    // column.
    EXPECT_EQ(seen("fila Tosk:WinAutoriza ?List | E002 | Ruiz Bernardo |         200"), 1);
    const TOSK::AuthorisationRun& run = TOSK::last_authorisation();
    // Of the five rows, the posted one and the one of period 2 stay out.
    ASSERT_EQ(run.rows.size(), 3u);
    // Counts posted rows of the chosen period. E004 is out because of its period and is not part
    // of this figure.
    EXPECT_EQ(run.posted_left_out, 1);
    EXPECT_EQ(seen("mensaje 1 pago(s) ya contabilizado(s) (estado 9) no se cargan para autorizar "
                   "/ Atención"),
              1);
    // E002 was already at "1" and is written again all the same, so the figure counts loaded rows
    // and not changed ones.
    EXPECT_EQ(run.written, 3);
    EXPECT_EQ(seen("mensaje Proceso finalizado / Atención"), 1);
    // E003 has two rows in the same period and only the loaded one changes. An update by employee
    // and period, without the row's identity, would have overwritten the posted 9.
    EXPECT_EQ(states(), "E001/1:1 E002/1:1 E003/1:1 E003/1:9 E004/2:");
    EXPECT_EQ(TOSK::MOD.QATZ.records(), 0);  // emptied when the window closed
}

TEST_F(Authorisation, TheMarksOfTheLoadedRows) {
    transfer({"E001", 100, ""});
    transfer({"E002", 200, "1"});
    transfer({"E003", 300, "2"});
    driver->script("Tosk:WinAutoriza", {Act::close()});
    ASSERT_EQ(load(), 0);
    std::vector<int> marks;
    // `before` is the state the row had when it was loaded. Only "1" counts as a mark here; the
    // "2" of E003 gives 0 just as the empty state does.
    for (const auto& r : TOSK::last_authorisation().rows) marks.push_back(r.before == "1");
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 0}));
    // Closed without the button: nothing written.
    EXPECT_EQ(states(), "E001/1: E002/1:1 E003/1:2");
}

TEST_F(Authorisation, TheNotPaidMarkingOfTwoEmployees) {
    transfer({"E001", 100, "1"});
    transfer({"E002", 200, "1"});
    transfer({"E003", 300, "1"});
    transfer({"E003", 30, "2"});  // already not to pay: not offered
    transfer({"E004", 400, ""});  // not authorised: not offered, not written
    // The clicks are on list positions, not on employees. Three rows are offered, E001, E002 and
    // the 300 of E003, so positions 1 and 3 mark E001 and E003.
    driver->script("Tosk:WinNoPagos", {Act::double_click("?List", 1), Act::double_click("?List", 3),
                                       Act::press("?Procesar")});
    ASSERT_EQ(load("np"), 0);
    // The restriction to authorised rows is part of the statement itself, which is why the rows
    // with "2" and with no state are not in the list at all.
    EXPECT_NE(TOSK::last_authorisation().statement.find(" AND  ESTADO =  '1'"), std::string::npos);
    EXPECT_EQ(seen("abre Tosk:WinNoPagos No Autorizaciones/No Pagos de Transferencias"), 1);
    // E002 was offered but not clicked and keeps its "1"; the second E003 row keeps the "2" it had
    // before.
    EXPECT_EQ(states(), "E001/1:2 E002/1:1 E003/1:2 E003/1:2 E004/1:");
}

TEST_F(Authorisation, TheTransferFileReplacesThePeriod) {
    // The file's identity is its number followed by month and day in two digits each: "1" and 15
    // March give "1" + "03" + "15". The year does not enter into it.
    EXPECT_EQ(TOSK::transfer_file_id("1", rt::make_date(3, 15, 2026)), "10315");
    EXPECT_EQ(TOSK::transfer_file_id("12", rt::make_date(1, 5, 2027)), "120105");
    transfer({"E001", 100, "", "1", "10315"});
    transfer({"E002", 200, "", "2", "10315"});  // another period, same file
    transfer({"E003", 300, "", "1", "20315"});
    // With the flag set, number and date together name the file: "1" on 15 March gives 10315, the
    // value two of the three rows carry.
    TOSK::MOD.G_PRAVEX = 1;
    TOSK::MOD.N_PRAVEX = "1";
    TOSK::MOD.F_PRAVEX = rt::make_date(3, 15, 2026);
    driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    ASSERT_EQ(load(), 0);
    // No condition on type, class, year, month or period is left, so E002 of period 2 is loaded
    // too, although GLO still says period 1.
    EXPECT_EQ(TOSK::last_authorisation().statement,
              " SELECT * FROM CHQT WHERE  N_TRANS = '10315' ORDER BY TIPO_NOM,CLASE_NOM,ANO,MES,"
              "PERIODO");
    EXPECT_EQ(states(), "E001/1:1 E002/2:1 E003/1:");
    // Cheques ignore the flag.
    EXPECT_EQ(load("", "Cheque"), 1);
    // The load returns 1 because CHQ is empty, but its statement was built before that and shows
    // the period in use again.
    EXPECT_NE(TOSK::last_authorisation().statement.find("PERIODO = '1'"), std::string::npos);
}

TEST_F(Authorisation, AClassificationLeavesAnEmployeeOut) {
    // The two rows differ in employee, value and area; a range on the area is enough to tell them
    // apart.
    transfer({"E001", 100, "", "1", "", "01"});
    transfer({"E002", 200, "", "1", "", "02"});
    // "Area" (the fourth field) from 01 to 01; the lookups of the structure cancelled.
    driver->script("Tosk:WINCLACHQ",
                   {Act::select("?List", 4), Act::press("?Indicar"), Act::press("?Continuar")});
    // The order number 1 and the range 01 to 01 of the chosen field. The range becomes the two
    // AREA conditions of the statement.
    driver->script("TOSK:FrmQCL", {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "01"),
                                   Act::type("?QCL:HASTA", "01"), Act::press("?Aceptar")});
    // Four closing acts for each lookup window, enough for a lookup that opens more than once
    // while the range is typed.
    driver->script("XOBE0:BRWDTS", std::vector<Act>(4, Act::close()));
    driver->script("XOBE0:BRWDTX", std::vector<Act>(4, Act::close()));
    driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    ASSERT_EQ(load("", "Transferencia", "", true), 0);
    // The classified field has two effects: its range goes before ORDER BY, and its name is added
    // at the end of the sort.
    EXPECT_NE(TOSK::last_authorisation().statement.find(
                  " AND AREA >= '01' AND AREA <= '01' ORDER BY TIPO_NOM,CLASE_NOM,ANO,MES,"
                  "PERIODO,AREA"),
              std::string::npos);
    EXPECT_EQ(states(), "E001/1:1 E002/1:");
}

TEST_F(Authorisation, ARefusedWriteRollsTheWindowsRunBack) {
    transfer({"E001", 100, ""});
    transfer({"E002", 200, ""});
    // The database refuses updates of CHQT for E002 only, so the write of E001 goes through first
    // and there is something to undo.
    ASSERT_TRUE(testkit::refuse_writes("CHQT", "UPDATE", "no se escribe", "NEW.EMPLEADO = 'E002'"));
    driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    // The failure counter runs for the whole process, so the test compares its growth and not its
    // value.
    const long failures = rt::failure_count();
    // Still 0: the loading itself succeeded. What went wrong in the window is told by the run's
    // `failed` and `rolled_back`.
    ASSERT_EQ(load(), 0);
    const TOSK::AuthorisationRun& run = TOSK::last_authorisation();
    EXPECT_EQ(run.failed, 1);
    EXPECT_TRUE(run.rolled_back);
    EXPECT_EQ(rt::failure_count() - failures, 1);
    EXPECT_TRUE(trace_has("ERROR AL GRABAR EL ESTADO del pago"));
    EXPECT_EQ(seen("mensaje No se escribió ningún pago: 1 escritura(s) rechazada(s); revise el "
                   "archivo de trazas / Atención"),
              1);
    EXPECT_EQ(states(), "E001/1: E002/1:");  // E001's write undone with it
    // The refusal was set in the database, so it is lifted again before the test ends.
    ASSERT_TRUE(testkit::allow_writes("CHQT"));
}

TEST_F(Authorisation, TheTransferFileControlsFollowTheType) {
    transfer({"E001", 100, "", "1", "10315"});
    // A transfer file left chosen by an earlier run: with "Cheque" its controls are hidden and
    // the cheques are read by period.
    TOSK::MOD.G_PRAVEX = 1;
    // File 1 of 15 March, the one the E001 row belongs to. Were the file used with "Cheque", the
    // statement would show N_TRANS and not the period.
    TOSK::MOD.N_PRAVEX = "1";
    TOSK::MOD.F_PRAVEX = rt::make_date(3, 15, 2026);
    driver->script("Tosk:Autorizaciones",
                   {Act::type("?GLO:G_PRAVEX", "0"), Act::press("?Continuar")});
    driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
    TOSK::AUTORIZACIONES("");
    // Typing into a control that is hidden is logged as refused, and the value does not arrive:
    // the flag is still 1 for the second run below.
    EXPECT_EQ(seen("rechaza Tosk:Autorizaciones ?GLO:G_PRAVEX"), 1);
    EXPECT_NE(TOSK::last_authorisation().statement.find("FROM CHQ WHERE  TIPO_NOM = '01'"),
              std::string::npos);
    // With "Transferencia" the file's controls show, and the file replaces the period.
    driver->clear_log();
    // The type has to be typed first, because choosing "Transferencia" is what shows the file's
    // controls. The flag need not be typed, being still set.
    driver->script("Tosk:Autorizaciones",
                   {Act::type("?LOC:TIPO", "Transferencia"), Act::type("?GLO:N_PRAVEX", "1"),
                    Act::press("?Continuar")});
    driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
    driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    TOSK::AUTORIZACIONES("");
    EXPECT_EQ(seen("rechaza Tosk:Autorizaciones ?GLO:N_PRAVEX"), 0);
    EXPECT_NE(TOSK::last_authorisation().statement.find("N_TRANS = '10315'"), std::string::npos);
    EXPECT_EQ(states(), "E001/1:1");
    // Put back by hand, since the flag is process-wide.
    TOSK::MOD.G_PRAVEX = 0;
}

// A driver that, inside the classification of a running authorisation, tries to open the
// report window as a second thread of the process would.
struct SecondWindowDriver : rt::ScriptedDriver {
    // `tried` is set before the report window is asked for. That call may come back into next_act,
    // and without the flag it would try again from inside itself.
    bool tried = false, refused = false;
    // Called whenever a window wants its next act. The extra attempt is made once, in the
    // classification window, and the scripted act is then returned as usual, so the first run goes
    // on undisturbed.
    std::optional<Act> next_act(rt::Window& w) override {
        if (!tried && w.key() == "Tosk:WINCLACHQ") {
            tried = true;
            TOSK::WINRPTAUTORIZA();
            refused = TOSK::last_authorisation().refused_busy;
        }
        return rt::ScriptedDriver::next_act(w);
    }
};

TEST_F(Authorisation, TheEntryWindowRunsTheLoaderAndOnlyOneOpensAtATime) {
    transfer({"E001", 100, ""});
    // Mode "np" in lower case; the title names "Cheque" as the window opened.
    driver->script("Tosk:Autorizaciones",
                   {Act::type("?LOC:TIPO", "Transferencia"), Act::press("?Continuar")});
    driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
    // The only row has no state and this mode asks for state "1", so the loader finds nothing.
    TOSK::AUTORIZACIONES("np");
    EXPECT_EQ(seen("abre Tosk:Autorizaciones  Indicar No pagos de Cheque"), 1);
    // Nothing authorised: no rows, and the window adds its message.
    EXPECT_EQ(seen("mensaje Por favor Revise mensajes / Atención"), 1);

    // A fresh driver with a log of its own, so the counts below do not include the windows of the
    // first half.
    auto second = std::make_shared<SecondWindowDriver>();
    rt::set_driver(second);
    rt::set_ui(second);
    second->script("Tosk:Autorizaciones",
                   {Act::type("?LOC:TIPO", "Transferencia"), Act::press("?Continuar")});
    second->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
    second->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
    TOSK::AUTORIZACIONES("");
    EXPECT_TRUE(second->tried);
    EXPECT_TRUE(second->refused);
    EXPECT_EQ(second->count_of("mensaje Ya hay una autorización de pagos o un informe de "
                               "autorizados abierto en este programa"),
              1);
    // The refusal comes before the report window opens, not after it.
    EXPECT_EQ(second->count_of("abre Tosk:WinRptAutoriza"), 0);
    // The first went on to its end.
    EXPECT_EQ(states(), "E001/1:1");
    rt::set_driver(driver);
    rt::set_ui(driver);
}

}  // namespace

namespace {

// Adds to the window tests a working folder of its own and the settings a printed report needs,
// with report() to run one report from its entry window to its closed preview.
class AuthorisationReport : public Authorisation {
  protected:
    std::string cwd_;
    void SetUp() override {
        Authorisation::SetUp();
        std::error_code ec;
        cwd_ = std::filesystem::current_path(ec).string();
        // The export is read back from the test's folder, so that folder has to be the current one
        // while a report runs.
        std::filesystem::current_path(dir_.path(), ec);
        // The base name of everything printed to disk: the print file is "rpt", its pages are
        // rpt001.txt and so on, and their list is rpt.lst.
        WEP.TMPFILE = dir_.file("rpt");
        WEP.DESTINO = "";
        GLO.EMPRESA = "Empresa Demo";
    }
    void TearDown() override {
        std::error_code ec;
        // Left before the base fixture tears down, so the process does not stand in the test's
        // folder at that time.
        std::filesystem::current_path(cwd_, ec);
        Authorisation::TearDown();
    }
    // The report of the kind through its window, on the device; the preview's acts.
    void report(const char* kind, const char* device, std::vector<Act> preview = {}) {
        driver->answer("O_GETDEV", device);
        driver->script("Tosk:WinRptAutoriza",
                       {Act::type("?LOC:TIPO", "Transferencia"), Act::type("?LOC:TIPODATO", kind),
                        Act::press("?Continuar")});
        driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
        // The caller gives only the acts before the closing; the list is taken by value, so adding
        // to it does not touch the caller's.
        preview.push_back(Act::press("?Close"));
        driver->script("Tosk:RptAutoriza", preview);
        TOSK::WINRPTAUTORIZA();
    }
    // Read as binary so that line ends are compared as written. A file that cannot be opened gives
    // an empty text, which the searches in the tests then report.
    static std::string text_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AuthorisationReport, TheBandsWithTheTotalPrintedOnce) {
    // The two authorised values add up to 3549789; E003 is marked not to be paid and E004 has no
    // state, so neither may enter the total.
    transfer({"E001", 1121283, "1"});
    transfer({"E002", 2428506, "1"});
    transfer({"E003", 300, "2"});
    transfer({"E004", 400, ""});
    // No "Rpt:Logo" row, then two: the queue is printed once either way.
    testkit::query("DELETE FROM VSV WHERE UPPER(IDVARIABLE) = 'RPT:LOGO'");
    GLO.USUARIO = "MARIA.LOPEZ";  // printed on the right of the heading
    // The first pass runs without a logo row and adds two at its end; the second repeats the same
    // checks with them. Lines or a total printed once per logo would show in the counts.
    for (int logos = 0; logos < 2; ++logos) {
        report("Autorizados", "Pantalla");
        const TOSK::AuthorisationReport& r = TOSK::last_authorisation_report();
        ASSERT_TRUE(r.opened);
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(r.lines, 2);
        EXPECT_EQ(r.total, 3549789);
        const std::string& page = r.pages[0];
        for (const char* text : {"Empresa Demo", "Pagina     1 de     1", "Sistema - Quintara",
                                 "Nómina 01/01 de diciembre de 2026, 1.ª quincena",
                                 "Identificación", "Nombre", "Valor", "E001", "Gómez Ana",
                                 "1.121.283", "E002", "2.428.506", "Valor Total", "3.549.789"})
            EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
        // The payroll on a line of its own, the user's name whole on the line above it.
        for (std::size_t at = 0, end = 0; at < page.size(); at = end + 1) {
            // Cuts the page into lines by hand; a last line without a line end is taken up to the
            // end of the page.
            end = page.find('\n', at);
            if (end == std::string::npos) end = page.size();
            const std::string l = page.substr(at, end - at);
            if (l.find("Nómina") != std::string::npos) {
                EXPECT_EQ(l.find(GLO.USUARIO.clip()), std::string::npos) << l;
            }
        }
        EXPECT_NE(page.find(GLO.USUARIO.clip()), std::string::npos) << page;
        // The office's figures and dates, and no program's key.
        for (const char* kept : {"Ref -", "Tosk:", "1,121,283", "3,549,789", "Período"})
            EXPECT_EQ(page.find(kept), std::string::npos) << kept << "\n" << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("Fecha : +[0-9]{2}/[0-9]{2}/[0-9]{4}")))
            << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("Hora : +[0-9]{2}:[0-9]{2}:[0-9]{2}")))
            << page;
        EXPECT_EQ(page.find("E003"), std::string::npos);
        if (logos == 0) {
            // Two rows whose keys differ in case, for the second pass.
            testkit::query(
                "INSERT INTO VSV (IDVARIABLE, RELACION, DATO) VALUES ('Rpt:Logo', "
                "'1', 'a')");
            testkit::query(
                "INSERT INTO VSV (IDVARIABLE, RELACION, DATO) VALUES ('RPT:LOGO', "
                "'2', 'b')");
        }
    }
    // "No Autorizados": the rows marked not to be paid.
    report("No Autorizados", "Pantalla");
    // Only E003 with its 300; the unmarked E004 is not counted as not authorised.
    EXPECT_EQ(TOSK::last_authorisation_report().lines, 1);
    EXPECT_EQ(TOSK::last_authorisation_report().total, 300);
    // The title is set as the window opens, before the type is typed, and so says "Cheque" for a
    // transfer report. At least one, because the log holds the openings of all three reports.
    EXPECT_GE(driver->count_of("abre Tosk:WinRptAutoriza  Informe de Autorizaciones Cheque"), 1);
}

TEST_F(AuthorisationReport, PagesDevicesAndTheExport) {
    // Two employees take turns over 60 pays. Each pay is a line of its own, with no grouping by
    // employee, and 60 lines need a second page.
    for (int i = 0; i < 60; ++i) transfer({i % 2 ? "E001" : "E002", 100.0 + i, "1"});
    // "disco" is not "Disco": no print file.
    report("Autorizados", "disco", {Act::press("?Print")});
    const TOSK::AuthorisationReport& r = TOSK::last_authorisation_report();
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_NE(r.pages[0].find("Pagina     1 de     2"), std::string::npos);
    EXPECT_NE(r.pages[1].find("Pagina     2 de     2"), std::string::npos);
    // The total belongs after the last line, so it is on the last page.
    EXPECT_NE(r.pages[1].find("Valor Total"), std::string::npos);
    EXPECT_EQ(r.lines, 60);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("rpt")));
    // "Disco": printed to the temporary file.
    report("Autorizados", "Disco", {Act::press("?Print")});
    EXPECT_NE(text_of(dir_.file("rpt")).find("Pagina     2 de     2"), std::string::npos);
    // "MetaFile": the pages copied, numbered, and their list headed by the layout line.
    report("Autorizados", "metafile");
    EXPECT_TRUE(std::filesystem::exists(dir_.file("rpt001.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("rpt002.txt")));
    // The list has the layout line first and then one page file per line, in page order, each line
    // ended.
    EXPECT_EQ(
        text_of(dir_.file("rpt.lst")),
        "#REPORT,AT(344,1563,7781,8688),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,7771,198)\n" +
            dir_.file("rpt001.txt") + "\n" + dir_.file("rpt002.txt") + "\n");
    // "Email": the list sent with the company and the report's key.
    WEP.COMPANIA = "PRINCIPAL";
    // Earlier requests are dropped so that the search below sees just those of this report.
    clear_weplo_requests();
    report("Autorizados", "EMAIL");
    const auto asked = weplo_requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(),
                        "O_ENVIARMAIL PRINCIPAL Tosk:RptAutoriza " + dir_.file("rpt.lst")),
              asked.end());
    // The preview's "Exportacion": the three columns of every line.
    driver->answer("WINEXPEXCEL", "ASCII");
    report("Autorizados", "Pantalla", {Act::press("?Export")});
    // The file is named after the report's key, with the colon replaced by an underscore.
    const std::string exported = text_of(dir_.file("Tosk_RptAutoriza.txt"));
    EXPECT_NE(exported.find("Empleado\tNombre\tValor"), std::string::npos) << exported;
    EXPECT_NE(exported.find("E002\tRuiz Bernardo\t"), std::string::npos) << exported;
}

}  // namespace
