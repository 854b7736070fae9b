// The reports and queries hub, the chooser of the queries with its branch, and the runner of
// a chosen program library (a "ut*.so" of the trusted folders, built by the tests).
#include "selfassessment/reports/queries_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/chosen_program.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// Adds one hook to the scripted driver, so that a test can look at a window's controls while it is
// on display, which the log alone does not give. The hook runs before the base class handles the
// display.
struct QueriesMenuTestHooked : rt::ScriptedDriver {
    std::function<void(rt::Window&)> on_display;
    void displayed(rt::Window& w) override {
        // A test that sets no hook leaves the function empty, and calling an empty std::function
        // throws, hence the check.
        if (on_display) on_display(w);
        rt::ScriptedDriver::displayed(w);
    }
};

// Each test starts with period 2026/12, one branch (B01) in SUC, no program run yet and a fresh
// module state. Windows beyond the four granted in SetUp need their right granted by the test that
// opens them.
struct QueriesMenu : testkit::DbTest {
    std::shared_ptr<QueriesMenuTestHooked> d = std::make_shared<QueriesMenuTestHooked>();
    const std::string plugins = NOMINA_QIRNA_PLUGIN_DIR;

    void SetUp() override {
        DbTest::SetUp();
        // The same object is both driver and user interface, so window events, messages and file
        // dialogs can all be checked in one log.
        rt::set_driver(d);
        rt::set_ui(d);
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        // The module state is global: without this reset, a branch typed in one test would still
        // be there in the next.
        QIRNA::MOD = QIRNA::QirnaModule{};
        for (const char* k : {"aut650", "Beno2:Slcliq", "Beno2:WinSlc", "BENO1:BRWSUC"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, false, false, false, false));
        rt::set_library_folder(plugins);
        ::unsetenv("NOMINA_UTPRUEBA_RAN");
        ASSERT_TRUE(db().exec("INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('B01', 'Norte')"));
        // The period is only put in CAT's buffer; no record is inserted. The program library reads
        // the buffer directly, so 17 is a number it can get from nowhere else.
        CAT.open();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        CAT.CNSCAT = 17;
    }
    void TearDown() override {
        // The library folder and the driver are global too. Both are put back before the base
        // class takes down its part, so nothing later keeps using this fixture's driver.
        rt::set_library_folder("");
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    long logged(const std::string& start) const { return d->count_of(start); }
    // An unset variable gives a null pointer, which must not reach std::string, so it becomes "".
    // The library's own text contains separators and is therefore not empty: "" means that it did
    // not run.
    static std::string ran() {
        const char* v = std::getenv("NOMINA_UTPRUEBA_RAN");
        return v ? v : "";
    }
};

TEST_F(QueriesMenu, TheProgramRunnerChecksInOrderAndCallsOnlyATrustedLibrary) {
    namespace fs = std::filesystem;
    // A copy of the library outside the trusted folders.
    const std::string outside = (fs::path(trace_path_).parent_path() / "utprueba.so").string();
    // A copy left in the same place by an earlier run would make copy_file throw without the
    // overwrite option.
    fs::copy_file(plugins + "/utprueba.so", outside, fs::copy_options::overwrite_existing);
    // The refusals go from missing data to unacceptable paths. The pointer taken from "outside"
    // stays valid because that string outlives the loop.
    const struct {
        const char *name, *location, *procedure, *said;
    } refused[] = {
        {"sin ubicacion", "", "prueba",
         "mensaje Indique la ubicación y el nombre de la biblioteca del programa / Revise"},
        {"sin nombre", "utprueba.so", "", "mensaje Indique nombre del dll / Revise"},
        {"no existe", "utnoesta.so", "prueba", "mensaje Error ejecutando dll  No Ubicado 0 / "},
        {"fuera de las carpetas", outside.c_str(), "prueba",
         "mensaje Error ejecutando dll  No Ubicado 0 / "},
        {"con ..", nullptr, "prueba", "mensaje Error ejecutando dll  No Ubicado 0 / "},
        {"otro nombre", "libprueba.so", "prueba", "mensaje Error ejecutando dll  No Ubicado 0 / "},
    };
    // This path is declared after the table, so its case there carries a null location, which the
    // loop replaces with this one.
    const std::string dotted = plugins + "/../qirna_plugins/utprueba.so";
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The log is emptied for each case because several share the same message, and the count
        // of exactly 1 must belong to the current one.
        d->clear_log();
        const std::string location = r.location ? r.location : dotted;
        // A refusal leaves the window open, so the script has to close it. The accepted run
        // further down has no such press.
        d->script("aut650", {Act::type("?LOC:DLL", location), Act::type("?LOC:NOMDLL", r.procedure),
                             Act::press("?Button2"), Act::press("?Close")});
        AUT650();
        EXPECT_EQ(logged(r.said), 1);
        EXPECT_EQ(ran(), "");
    }
    // Directly in the folder, the path comes back as the bare file name; one folder deeper, it
    // comes back empty, which means refused.
    EXPECT_EQ(QIRNA::program_library(plugins + "/utprueba.so"), "utprueba.so");
    EXPECT_EQ(QIRNA::program_library(plugins + "/sub/utprueba.so"), "");

    // Chosen in the dialog from a trusted folder, the name typed in small letters: called in
    // capitals on this thread, and the window closes.
    d->clear_log();
    // The answer is given beforehand, for the file dialog that ?LookupFile opens.
    d->answer("archivo", plugins + "/utprueba.so");
    d->script("aut650", {Act::press("?LookupFile"), Act::type("?LOC:NOMDLL", "prueba "),
                         Act::press("?Button2")});
    AUT650();
    EXPECT_EQ(logged("dialogo archivo Buscar Programa abrir Programas (ut*.so)"), 1);
    // Traced through PRUEBA: GLO.ANO gives "2026", CAT's year, month and number give "2026/12/17",
    // and thread number 1 ends it. The value shows that the library shares this program's globals
    // and was not run on another thread.
    EXPECT_EQ(ran(), "2026|2026/12/17|1");
    // The script has no press of ?Close, so this closing is the window's own doing, and it did not
    // ask for an action beyond the script.
    EXPECT_EQ(logged("cierra aut650"), 1);
    EXPECT_EQ(logged("sin respuesta aut650"), 0);
}

TEST_F(QueriesMenu, TheChooserNeedsABranchOnlyByBranchAndKeepsItOtherwise) {
    for (const char* k : {"Beno2:Aut051c", "Beno2:Aut052c", "Beno2:Aut053c"}) {
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, false, false, false, false));
        // Beno2:Aut053c opens twice in this test, by branch and then as General, and its script is
        // set only here, so it needs more than one ?Close.
        d->script(k, std::vector<Act>(4, Act::press("?Close")));
    }
    bool branch_disabled = false;
    // The dash differs from both values expected later, "B01" and "", so a month window that did
    // not open cannot pass for one that opened without a branch.
    std::string branch_when_month_opened = "-";
    // Each display overwrites the flag, so it holds the state at the chooser's last display. The
    // hook refers to locals of this test, so no window may be displayed through it once the body
    // ends.
    d->on_display = [&](rt::Window& w) {
        if (w.key() == "Beno2:WinSlc") branch_disabled = w.control("?GLO:SUCURSAL")->disabled;
        if (w.key() == "Beno2:Aut053c") branch_when_month_opened = QIRNA::MOD.SUCURSAL.clip();
    };
    // By branch without one: the message, nothing opens; then typed and accepted.
    d->script("Beno2:WinSlc", {Act::type("?LOC:TPCONSULTA", "Sucursal"), Act::press("?Button2"),
                               Act::type("?GLO:SUCURSAL", "B01"), Act::press("?Button2"),
                               Act::type("?LOC:TPCONSULTA", "Empleado"), Act::press("?Button2"),
                               Act::type("?LOC:TPCONSULTA", "Administradora"),
                               Act::press("?Button2"), Act::press("?Close")});
    BENO2::WINSLC();
    // ?Button2 is pressed twice under "Sucursal": first with the branch blank, which gives this
    // message, then with B01, which gives the single opening of Beno2:Aut053c.
    EXPECT_EQ(logged("mensaje Debe indicar la sucursal / Atención"), 1);
    EXPECT_EQ(logged("abre Beno2:Aut053c"), 1);  // once, with the branch
    EXPECT_EQ(branch_when_month_opened, "B01");
    EXPECT_EQ(logged("abre Beno2:Aut051c"), 1);
    EXPECT_EQ(logged("abre Beno2:Aut052c"), 1);
    // Switching away disabled the branch's controls and kept what was typed.
    EXPECT_TRUE(branch_disabled);
    EXPECT_EQ(QIRNA::MOD.SUCURSAL.clip(), "B01");

    // A branch SUC lacks opens the branch lookup; General empties what was typed.
    d->clear_log();
    // NORTE is the name of the branch, not its code B01, so the code lookup fails and the list of
    // branches opens.
    d->script("Beno2:WinSlc", {Act::type("?LOC:TPCONSULTA", "Sucursal"),
                               Act::type("?GLO:SUCURSAL", "NORTE"), Act::press("?Close")});
    d->script("BENO1:BRWSUC", {Act::press("?Close")});
    BENO2::WINSLC();
    EXPECT_EQ(logged("abre BENO1:BRWSUC"), 1);
    // No query type is typed here, so ?Button2 acts on the one the chooser opens with.
    d->script("Beno2:WinSlc", {Act::press("?Button2"), Act::press("?Close")});
    BENO2::WINSLC();
    EXPECT_TRUE(branch_disabled);  // "General" at opening
    EXPECT_EQ(QIRNA::MOD.SUCURSAL.clip(), "");
    // The value was "B01" after the first part, so an empty one also proves that the month window
    // opened again.
    EXPECT_EQ(branch_when_month_opened, "");
}

TEST_F(QueriesMenu, EachHubButtonOpensItsWindowAndTheHubShowsAgain) {
    d->script("Beno2:Slcliq",
              {Act::press("?Button4"), Act::press("?Button6"), Act::press("?Cancel")});
    d->script("Beno2:WinSlc", {Act::press("?Close")});
    d->script("aut650", {Act::press("?Close")});
    BENO2::SLCLIQ();
    EXPECT_EQ(logged("abre Beno2:WinSlc"), 1);
    EXPECT_EQ(logged("abre aut650"), 1);
    // One display at the opening and one after returning from each of the two windows; extra
    // redraws are allowed.
    EXPECT_GE(logged("muestra Beno2:Slcliq"), 3);
    // The period shown is CAT's buffer as the main window left it.
    EXPECT_EQ(logged("sin respuesta"), 0);
}

TEST_F(QueriesMenu, TheMonthsListOfEveryBranchOrOneAndItsWholeExport) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut053c", false, false, false, false));
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "beno2:BrwNvsEMP", false, false, false, false));
    // The rows go in as E2, E1, E3, so a list showing D1 D2 D3 was really sorted. The November row
    // repeats E1 and would show as a second D1 if the month were ignored. No employee is inserted.
    ASSERT_TRUE(db().exec(
        "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('EPS1', 'Salud Uno');"
        "INSERT INTO SER (SERVICIO, DESCRIPCION) VALUES ('SA', 'Salud');"
        "INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, DOCTO_IDENT, IBC, "
        "COTIZ_OBL) VALUES ('2026', '12', 'EPS1', 'B01', 'SA', 'E2', 'D2', 200, 20), "
        "('2026', '12', 'EPS1', 'B01', 'SA', 'E1', 'D1', 100, 10), "
        "('2026', '12', 'EPS1', 'B02', 'SA', 'E3', 'D3', 300, 30), "
        "('2026', '11', 'EPS1', 'B01', 'SA', 'E1', 'D1', 900, 90)"));
    // The log has a display's rows first and its "muestra" line after them. Rows therefore gather
    // in "current" and become "last" at that line, so the final display wins. Two characters are
    // enough for the documents used here.
    const auto rows_shown = [this] {
        std::vector<std::string> last, current;
        const std::string head = "fila Beno2:Aut053c ?Browse:1 | ";
        for (const std::string& l : d->log()) {
            if (l.rfind(head, 0) == 0) current.push_back(l.substr(head.size(), 2));
            if (l == "muestra Beno2:Aut053c") {
                last = current;
                current.clear();
            }
        }
        std::string joined;
        for (const auto& r : last) joined += (joined.empty() ? "" : " ") + r;
        return joined;
    };
    // Every branch, in the employees' order, each shown by his identity document; November
    // never listed.
    d->script("Beno2:Aut053c", {Act::press("?Close")});
    BENO2::AUT053C();
    EXPECT_EQ(rows_shown(), "D1 D2 D3");
    // One branch, typed in small letters with blanks after.
    d->clear_log();
    // The lookup has to ignore case and trailing blanks for this to match B02, whose only row is
    // D3.
    QIRNA::MOD.SUCURSAL = "b02  ";
    d->script("Beno2:Aut053c", {Act::press("?Close")});
    BENO2::AUT053C();
    EXPECT_EQ(rows_shown(), "D3");

    // The export: every row of the month of the branch, its fifteen headings.
    QIRNA::MOD.SUCURSAL = "";
    // Requests pile up across exports, so they are cleared for the comparison below to see this
    // one alone.
    clear_weplo_requests();
    const std::string file = (std::filesystem::path(trace_path_).parent_path() / "mes").string();
    // The path is given without an extension; the request and the file read below show that ".txt"
    // is added.
    d->answer("WINEXPEXCEL", "ASCII;" + file);
    d->script("Beno2:Aut053c", {Act::press("?EvoExportar"), Act::press("?Close")});
    BENO2::AUT053C();
    // Three rows are the three of December, from both branches; the November one would make it
    // four.
    EXPECT_EQ(weplo_requests(),
              std::vector<std::string>{"WINEXPEXCEL ASCII " + file + ".txt 3 filas"});
    const std::string text = testkit::read_file(file + ".txt");
    // Only the first line is compared, and exactly: a heading moved, renamed or separated by
    // anything but a tab fails.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Documento Identidad\tTipo de Identificación\tApellidos y Nombres\tvector de "
              "novedades\tDías Cotizados\tSalario Básico de Ingreso\tIngreso Base "
              "Cotización\tCotización Obligatoria\tAño Proceso\tMes Proceso\tEntidad "
              "Administradora\tDescripción Entidad\tSucursal\tServicio\tDescripción Servicio");
    // The text is in ESS, not in AMA, so finding it shows that the entity's description was looked
    // up from EPS1.
    EXPECT_NE(text.find("Salud Uno"), std::string::npos) << text;

    // The novelties of a record whose document no employee has: an empty list.
    d->clear_log();
    d->script("Beno2:Aut053c",
              {Act::select("?Browse:1", 1), Act::press("?Button3"), Act::press("?Close")});
    d->script("beno2:BrwNvsEMP", {Act::press("?Close")});
    BENO2::AUT053C();
    EXPECT_EQ(logged("abre beno2:BrwNvsEMP"), 1);
    EXPECT_EQ(logged("fila beno2:BrwNvsEMP"), 0);
}

// The month's export reads its records as its command does: never while a self-assessment of
// the month rewrites them (told, naming the run, and no file); that run ended, it exports.
TEST_F(QueriesMenu, ASelfAssessmentRewritingTheMonthsRecordsKeepsTheExportOut) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut053c", false, false, false, false));
    ASSERT_TRUE(
        db().exec("INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, DOCTO_IDENT, "
                  "IBC, COTIZ_OBL) VALUES ('2026', '12', 'EPS1', 'B01', 'SA', 'E1', 'D1', 100, "
                  "10)"));
    // The lock is held over a second connection, as another user's session would hold it, while
    // the window works on the test's own.
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    // Declared after the connection it uses, so if an assertion ends the test early the lock is
    // destroyed first.
    data::MonthRecordsLock writing;
    ASSERT_EQ(writing.take(other, data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar", "2026",
                           "12", "luis"),
              data::RunLock::Outcome::Taken)
        << writing.why();
    const std::string file = (std::filesystem::path(trace_path_).parent_path() / "mes").string();
    // Runs one whole export and returns what was requested; an empty list means that the export
    // did not get that far. Both logs are cleared first, so the two calls do not mix.
    const auto exported = [&] {
        clear_weplo_requests();
        d->clear_log();
        d->answer("WINEXPEXCEL", "ASCII;" + file);
        d->script("Beno2:Aut053c", {Act::press("?EvoExportar"), Act::press("?Close")});
        BENO2::AUT053C();
        return weplo_requests();
    };
    EXPECT_TRUE(exported().empty());
    bool told = false;
    // The part in parentheses is not compared in full: the message must start with the fixed text
    // and mention "luis", the name given when the lock was taken.
    for (const std::string& l : d->log())
        told |= l.rfind(
                    "mensaje la exportación de la autoliquidación no se hace mientras la "
                    "autoliquidación de 2026/12 está en curso (",
                    0) == 0 &&
                l.find("luis") != std::string::npos;
    EXPECT_TRUE(told) << testing::PrintToString(d->log());
    // This has to be checked before the second export, which writes that very file.
    EXPECT_FALSE(std::filesystem::exists(file + ".txt"));
    // The lock is given up while its connection is still open; closing comes after.
    writing.release();
    other.close();
    EXPECT_EQ(exported(), std::vector<std::string>{"WINEXPEXCEL ASCII " + file + ".txt 1 filas"});
}

// The rows a list showed at its window's last Display, the first cell of each.
std::string first_cells(const rt::ScriptedDriver& d, const std::string& key,
                        const std::string& list) {
    // "current" gathers the rows logged since the previous display and "last" keeps those of the
    // latest complete one. A display without rows therefore gives "", not the rows of the one
    // before.
    std::vector<std::string> last, current;
    const std::string head = "fila " + key + " " + list + " | ";
    for (const std::string& l : d.log()) {
        if (l.rfind(head, 0) == 0) {
            const std::string cells = l.substr(head.size());
            // The cell ends at the next separator; in a row of one cell find returns npos and the
            // whole text is taken.
            current.push_back(cells.substr(0, cells.find(" | ")));
        }
        if (l == "muestra " + key) {
            last = current;
            current.clear();
        }
    }
    std::string joined;
    for (const auto& r : last) joined += (joined.empty() ? "" : " ") + r;
    return joined;
}

TEST_F(QueriesMenu, TheEmployeesQueryFollowsTheSelectionByTheEmployeesCode) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut051c", false, false, false, false));
    // The employees' codes are not their documents, as in the demo.
    ASSERT_TRUE(db().exec(
        "INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, DOCTO_IDENT) VALUES "
        "('E1', 'Alba', 'Ana', '1010'), ('E2', 'Bravo', 'Beto', '2020');"
        "INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, DOCTO_IDENT) VALUES "
        "('2026', '12', 'EPS1', 'B01', 'SA', 'E1', '1010'), "
        "('2026', '12', 'AFP1', 'B01', 'PE', 'E1', '1010'), "
        "('2026', '12', 'EPS1', 'B01', 'SA', 'E2', '2020'), "
        "('2026', '11', 'EPS1', 'B01', 'SA', 'E2', '2020')"));
    // Nothing is selected, so the list follows the employee the window opens on. Alba's rows were
    // inserted EPS1 first, yet AFP1 is expected first.
    d->script("Beno2:Aut051c", {Act::press("?Close")});
    BENO2::AUT051C();
    EXPECT_EQ(first_cells(*d, "Beno2:Aut051c", "?List"), "AFP1 EPS1");  // Alba's two
    d->clear_log();
    // Row 2 is Bravo. He has EPS1 in November as well, so a list that ignored the month would show
    // "EPS1 EPS1".
    d->script("Beno2:Aut051c", {Act::select("?Browse:1", 2), Act::press("?Close")});
    BENO2::AUT051C();
    EXPECT_EQ(first_cells(*d, "Beno2:Aut051c", "?List"), "EPS1");  // Bravo's December one
}

TEST_F(QueriesMenu, TheAdministratorsQueryReloadsOnAnAcceptAndAClickMovesTheServiceOnly) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut052c", false, false, false, false));
    // ESV gives the upper list its two rows, PE as row 1 and SA as row 2, which are the numbers
    // the clicks below use. In AMA, PE has E2 alone, while SA has E1 and E3.
    ASSERT_TRUE(db().exec(
        "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS1', 'B01', 'PE'), "
        "('EPS1', 'B01', 'SA');"
        "INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, DOCTO_IDENT) VALUES "
        "('2026', '12', 'EPS1', 'B01', 'PE', 'E2', '2020'), "
        "('2026', '12', 'EPS1', 'B01', 'SA', 'E1', '1010'), "
        "('2026', '12', 'EPS1', 'B01', 'SA', 'E3', '0303')"));
    // Each case gives the actions and the employee codes expected at the last display. In the SA
    // case the documents 0303 and 1010 put E3 before E1, the reverse of code order.
    const struct {
        const char* name;
        std::vector<Act> acts;
        const char* shown;
    } cases[] = {
        {"nada aceptado", {}, ""},
        {"doble clic en PE", {Act::double_click("?Browse:1", 1)}, "E2"},
        // The condition of PE kept, the service range SA: nothing meets both.
        {"clic simple en SA", {Act::double_click("?Browse:1", 1), Act::select("?Browse:1", 2)}, ""},
        {"doble clic en SA", {Act::double_click("?Browse:1", 2)}, "E3 E1"},  // by document
        {"entidad escrita", {Act::type("?ESV:EMP_SS", "EPS1")}, "E2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->clear_log();
        // The case is const, so the closing press is added to a copy; every case needs it, even
        // the one without actions.
        std::vector<Act> acts = c.acts;
        acts.push_back(Act::press("?Close"));
        d->script("Beno2:Aut052c", acts);
        BENO2::AUT052C();
        EXPECT_EQ(first_cells(*d, "Beno2:Aut052c", "?List"), c.shown);
    }
}

}  // namespace
