// The generation window driven without a screen: the calendar lookup from the year, the
// branch list and its buttons, the re-generation of one employee, the parameters' list,
// rights, Alt+F11 and Alt+F12; and the database owner read from WEP.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "fixture.h"
#include "runtime/desktop.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;
using tosk4_test::Company;

constexpr const char* kKey = "tosk4:wingenMUA_17";

struct Window : Company {
    TOSK4::Wingenmua17 w;
    void SetUp() override {
        Company::SetUp();
        rt::set_ui(driver);
        for (const char* e : {"E1", "E2"}) employee(e);
        row("E1", "S1", "SA");
        row("E1", "S2", "SA");
        row("E2", "S1", "PE");
        set_web_host(false);
    }
    long messages(const std::string& text) { return driver->count_of("mensaje " + text); }
};

TEST_F(Window, CalendarLookupBranchMarksAndTheRunOverTheMarked) {
    driver->script("BENO1:BRWCAT",
                   {Act::press("?Close"), Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey, {
                             Act::type("?GLO:ANO_A", ""),      // the month it opened on emptied
                             Act::type("?GLO:ANO_A", "2026"),  // not found: lookup cancelled
                             Act::press("?CallLookup"),        // chosen: December
                             Act::type("?GLO:ANO_A", "2026"),  // found directly now
                             Act::press("?BUTTON4"),
                             Act::press("?BUTTON4"),  // twice: no mark again
                             Act::press("?BUTTON6"),  // nothing marked: refused
                             Act::press("?BUTTON4"),
                             Act::press("?BUTTON3"),  // every mark cleared
                             Act::press("?BUTTON6"),  // refused again
                             Act::press("?BUTTON4"),
                             Act::press("?BUTTON6"),  // both branches: the run
                         });
    EXPECT_EQ(w.Run(), rt::kRequestCompleted);
    EXPECT_EQ(driver->count_of("abre BENO1:BRWCAT"), 2);
    EXPECT_EQ(TOSK4::VAR.ANO_A.str(), "2026");
    EXPECT_EQ(TOSK4::VAR.MES_M.str(), "12");
    EXPECT_EQ(TOSK4::VAR.CNSCAT, december);
    ASSERT_EQ(w.LQSUC.records(), 2);
    EXPECT_EQ(w.LQSUC.entries()[0].SUCURSAL.clip(), "S1");
    EXPECT_EQ(w.LQSUC.entries()[1].DESCRIPCION.clip(), "Sucursal S2");
    // The run took both marks and cleared them.
    EXPECT_EQ(w.LQSUC.entries()[0].MARK + w.LQSUC.entries()[1].MARK, 0);
    EXPECT_EQ(messages("No se eligió ninguna sucursal "), 2);
    EXPECT_EQ(messages("Proceso terminado Satisfactoriamente"), 1);
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA; E1 S2 ADDAMA SA; E2 S1 ADDAMA PE");
    EXPECT_EQ(w.control("?BUTTON7")->text, "Todos");
    EXPECT_FALSE(w.control("?Tab:Sucursales")->hidden);
    // The trace, headed at the run's start, is opened at its end.
    ASSERT_EQ(rt::opened_files().size(), 1u);
    EXPECT_EQ(rt::opened_files()[0], rt::trace_path());
}

// The window opens on the month the self-assessment works next, its branches listed, whatever
// an earlier window left in the module's period.
TEST_F(Window, OpensOnTheSelfAssessmentsNextMonthWithItsBranches) {
    TOSK4::VAR.ANO_A = "2025";
    TOSK4::VAR.MES_M = "01";
    TOSK4::VAR.CNSCAT = 0;
    driver->script(kKey, {Act::press("?CANCELBUTTON")});
    w.Run();
    EXPECT_EQ(TOSK4::VAR.ANO_A.str() + "/" + TOSK4::VAR.MES_M.str(), "2026/12");
    EXPECT_EQ(TOSK4::VAR.CNSCAT, december);
    ASSERT_EQ(w.LQSUC.records(), 2);
    EXPECT_EQ(w.LQSUC.entries()[0].SUCURSAL.clip(), "S1");
    EXPECT_EQ(driver->count_of("abre BENO1:BRWCAT"), 0);
}

// The window takes the lock its command takes: beside another generation of the same month
// and employees it is refused naming that run, and writes no line.
TEST_F(Window, ARunBesideAnotherOfTheSameEmployeesIsRefusedNamingItAndWritesNothing) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::RunLock holder;
    ASSERT_EQ(holder.take(other, "tosk4:wingenMUA_17", "MUA 202612 CAT " + std::to_string(december),
                          "luis", "EMP.EMPLEADO = 'E1'"),
              data::RunLock::Outcome::Taken)
        << holder.why();
    driver->script(kKey,
                   {Act::press("?BUTTON4"), Act::press("?BUTTON6"), Act::press("?CANCELBUTTON")});
    w.Run();
    const std::string refusal = TOSK4::module_state().refusal;
    EXPECT_EQ(refusal.rfind("otra generación del periodo 2026/12 y el calendario " +
                                std::to_string(december) +
                                " está en curso con 1 de sus empleados (usuario luis, ",
                            0),
              0u)
        << refusal;
    EXPECT_EQ(messages("PLANILLA NO GENERADA: " + refusal), 1);
    EXPECT_EQ(line_count(), 0);
    // The other run gone, the same press generates.
    holder.release();
    other.close();
    TOSK4::Wingenmua17 again;
    driver->script(kKey,
                   {Act::press("?BUTTON4"), Act::press("?BUTTON6"), Act::press("?CANCELBUTTON")});
    again.Run();
    EXPECT_TRUE(TOSK4::module_state().refusal.empty());
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA; E1 S2 ADDAMA SA; E2 S1 ADDAMA PE");
}

// The window reads the month's self-assessment records as its command does: never while a
// self-assessment of the month rewrites them; that run ended, the same press generates.
TEST_F(Window, ASelfAssessmentRewritingTheMonthsRecordsKeepsItOut) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::MonthRecordsLock writing;
    ASSERT_EQ(writing.take(other, data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar", "2026",
                           "12", "luis"),
              data::RunLock::Outcome::Taken)
        << writing.why();
    driver->script(kKey,
                   {Act::press("?BUTTON4"), Act::press("?BUTTON6"), Act::press("?CANCELBUTTON")});
    w.Run();
    const std::string refusal = TOSK4::module_state().refusal;
    EXPECT_EQ(refusal.rfind("la planilla integrada no se hace mientras la autoliquidación de "
                            "2026/12 está en curso (",
                            0),
              0u)
        << refusal;
    EXPECT_NE(refusal.find("luis"), std::string::npos) << refusal;
    EXPECT_EQ(messages("PLANILLA NO GENERADA: " + refusal), 1);
    EXPECT_EQ(line_count(), 0);
    writing.release();
    other.close();
    TOSK4::Wingenmua17 again;
    driver->script(kKey,
                   {Act::press("?BUTTON4"), Act::press("?BUTTON6"), Act::press("?CANCELBUTTON")});
    again.Run();
    EXPECT_TRUE(TOSK4::module_state().refusal.empty());
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA; E1 S2 ADDAMA SA; E2 S1 ADDAMA PE");
}

TEST_F(Window, TheRunKeepsEveryEarlierTraceLineUnderAHeadingOfItsOwn) {
    // Lines another user's run and the command line wrote before the window opened.
    const std::vector<std::string> earlier = {" Nomina: liquidación de ana del periodo 1",
                                              " Escritorio 08:00:00: entra el usuario luis"};
    for (const std::string& l : earlier) rt::append_trace_line(l);
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey,
                   {Act::press("?CallLookup"), Act::press("?BUTTON4"), Act::press("?BUTTON6")});
    EXPECT_EQ(w.Run(), rt::kRequestCompleted);
    rt::trace_file_size();  // what is held is written
    std::ifstream in(rt::trace_path());
    std::vector<std::string> file;
    for (std::string l; std::getline(in, l);) file.push_back(l);
    ASSERT_GE(file.size(), earlier.size() + 1);
    EXPECT_EQ(file[0], earlier[0]);
    EXPECT_EQ(file[1], earlier[1]);
    const std::string heading = "==== tosk4:wingenMUA_17: usuario " + WEP.USUARIO.clip() + ", ";
    bool headed = false;
    for (std::size_t i = earlier.size(); i < file.size(); ++i)
        headed = headed || file[i].rfind(heading, 0) == 0;
    EXPECT_TRUE(headed) << testing::PrintToString(file);
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA; E1 S2 ADDAMA SA; E2 S1 ADDAMA PE");
}

// The person's Cancel while the generation writes: the lines it deleted and wrote are undone,
// the earlier generation's left row for row as they were, and the window ends cancelled.
TEST_F(Window, ACancelledGenerationLeavesTheEarlierLinesAsTheyWere) {
    // A generation that ran closes its window by itself.
    driver->script(kKey, {Act::press("?BUTTON4"), Act::press("?BUTTON6")});
    w.Run();
    const std::string rows =
        "SELECT CNSMUA, EMPLEADO, SUCURSAL, CAMPO1, SERVICIO FROM MUA ORDER BY CNSMUA";
    const std::string before = testkit::query_joined(rows, "{} {} {} {} {}", "; ");
    ASSERT_EQ(line_count(), 3) << before;
    // Cancel pressed once the run reaches its second row of the selection.
    driver->cancel_after(kKey, 2);
    TOSK4::Wingenmua17 again;
    driver->script(kKey, {Act::press("?BUTTON4"), Act::press("?BUTTON6")});
    EXPECT_EQ(again.Run(), rt::kRequestCancelled);
    EXPECT_TRUE(TOSK4::module_state().cancelled);
    EXPECT_FALSE(TOSK4::module_state().completed);
    EXPECT_EQ(TOSK4::module_state().written, 0);
    EXPECT_EQ(testkit::query_joined(rows, "{} {} {} {} {}", "; "), before);
    EXPECT_EQ(messages("Generación cancelada: se deshizo lo que escribió"), 1);
}

TEST_F(Window, AllBranchesAndTheReliquidationOfOneEmployee) {
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey, {
                             Act::press("?CallLookup"), Act::type("?LOC:INDRELIQUIDA", "1"),
                             Act::type("?LOC:EMPLEADORLQ", "E2"),
                             Act::press("?BUTTON6"),  // hidden now: refused
                             Act::press("?BUTTON7"),  // "Reliquida"
                         });
    ASSERT_TRUE(
        db().exec("INSERT INTO MUA (PER_APO, CNSCAT, SUCURSAL, EMPLEADO) VALUES "
                  "('202612', " +
                  std::to_string(december) + ", 'S2', 'E1')"));
    EXPECT_EQ(w.Run(), rt::kRequestCompleted);
    EXPECT_EQ(w.control("?BUTTON7")->text, "Reliquida");
    for (const char* b : {"?BUTTON3", "?BUTTON4", "?BUTTON6"}) EXPECT_TRUE(w.control(b)->hidden);
    EXPECT_FALSE(w.control("?LOC:EMPLEADORLQ")->hidden);
    EXPECT_EQ(driver->count_of("rechaza tosk4:wingenMUA_17 ?BUTTON6"), 1);
    // Only E2's branch is listed, and only E2's line is written; E1's stays.
    ASSERT_EQ(w.LQSUC.records(), 1);
    EXPECT_EQ(w.LQSUC.entries()[0].SUCURSAL.clip(), "S1");
    EXPECT_EQ(lines(), "E1 S2  ; E2 S1 ADDAMA PE");
}

// "Clasificado ?": the run asks the self-assessment fields' window for its condition first;
// its employees alone are generated, and a cancelled window generates nothing.
TEST_F(Window, AClassifiedRunThroughTheSelfAssessmentFieldsWindow) {
    for (const char* k : {"Tosk4:WinClaAMA", "Tosk4:FrmQCLAMA"})
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, true, true, true, false));
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey, {Act::press("?CallLookup"), Act::type("?LOC:CLASIFICADO", "1"),
                          Act::press("?BUTTON7")});
    // "Empleado" from E2 to E2.
    driver->script("Tosk4:WinClaAMA",
                   {Act::select("?List", 1), Act::press("?Indicar"), Act::press("?Continuar")});
    driver->script("Tosk4:FrmQCLAMA", {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "E2"),
                                       Act::type("?QCL:HASTA", "E2"), Act::press("?Aceptar")});
    ASSERT_TRUE(
        db().exec("INSERT INTO MUA (PER_APO, CNSCAT, SUCURSAL, EMPLEADO) VALUES ('202612', " +
                  std::to_string(december) + ", 'S2', 'E1')"));
    w.Run();
    EXPECT_EQ(GLO.FILTRADO.clip(), "AMA.EMPLEADO >=  'E2' AND AMA.EMPLEADO <= 'E2'");
    // E2's line written; E1's earlier line left as it was.
    EXPECT_EQ(lines(), "E1 S2  ; E2 S1 ADDAMA PE");
    EXPECT_EQ(messages("Proceso terminado Satisfactoriamente"), 1);
    // The window cancelled: nothing generated, the rows of the window let go.
    ASSERT_TRUE(db().exec("DELETE FROM MUA"));
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kKey, {Act::press("?CallLookup"), Act::type("?LOC:CLASIFICADO", "1"),
                          Act::press("?BUTTON7"), Act::press("?CANCELBUTTON")});
    driver->script("Tosk4:WinClaAMA", {Act::press("?Cancelar")});
    TOSK4::Wingenmua17 again;
    again.Run();
    EXPECT_EQ(driver->count_of("abre Tosk4:WinClaAMA"), 2);
    EXPECT_EQ(messages("Proceso Cancelado de generacion "), 1);
    EXPECT_EQ(messages("Proceso terminado Satisfactoriamente"), 1);
    EXPECT_EQ(line_count(), 0);
    EXPECT_EQ(GLO.QCL.records(), 0);
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
}

TEST_F(Window, TodosWithAnEmptyListIsRefused) {
    // January 2027 has a calendar and no self-assessment rows: no branch to list.
    calendar("2027", "01");
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 2), Act::press("?Select")});
    driver->script(kKey, {Act::press("?CallLookup"), Act::press("?BUTTON7")});
    w.Run();
    EXPECT_EQ(messages("No se eligió ninguna sucursal "), 1);
    EXPECT_EQ(line_count(), 0);
}

TEST_F(Window, RightsRefusedOpensNothing) {
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", kKey));
    EXPECT_EQ(w.Run(), rt::kRequestCancelled);
    EXPECT_EQ(driver->count_of("abre "), 0);
}

TEST_F(Window, HelpAndSecurityKeys) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "WEP045", true, true, true, false));
    clear_weplo_requests();
    driver->script(kKey, {Act::key_press(rt::kAltF11), Act::key_press(rt::kAltF12), Act::close()});
    w.Run();
    const auto asked = weplo_requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "O_TRAERTF tosk4_wingenMUA_17");
    EXPECT_EQ(asked[1].rfind("WEP045 NOMINA tosk4:wingenMUA_17", 0), 0u) << asked[1];
}

TEST_F(Window, ParameterListDebugAndVisualizarFirstByTheProcessKey) {
    const auto entry = [](const char* key, const char* description, const char* processes) {
        QvsvEntry e;
        e.IDVARIABLE = key;
        e.DESCRIPCION = description;
        e.PROCESO = processes;
        return e;
    };
    GLO.QVSV.free();
    for (const QvsvEntry& e : {
             entry("B:Otra", "otra", "tosk4:wingenMUA_17"),
             entry("A:Nivel", "Para Visualizar detalle", "x,tosk4:wingenMUA_17"),
             entry("Z:mydebug", "traza", "y,TOSK4:WINGENMUA_17"),
             entry("C:Pegada", "pegada", "tosk4:wingenMUA_17,z"),
             entry("D:Ajena", "ajena", "otro:proceso"),
         }) {
        GLO.QVSV.buffer = e;
        GLO.QVSV.add();
    }
    WEP.PROCESO = kKey;
    w.LLENAR_QVSV();
    std::string listed;
    for (const auto& e : w.LQVSV.entries()) {
        listed += e.IDVARIABLE.clip() + "/" + std::to_string(e.PRIORIDAD) + " ";
    }
    EXPECT_EQ(listed, "A:Nivel/0 Z:mydebug/0 B:Otra/9 ");
    GLO.QVSV.free();
}

// ---- The database owner ----

struct Owner : testkit::DbTest {
    std::filesystem::path was = std::filesystem::current_path();
    void SetUp() override {
        DbTest::SetUp();
        std::filesystem::current_path(dir_.path());
        GLO.CIAUSR = "01";
    }
    void TearDown() override {
        std::filesystem::current_path(was);
        DbTest::TearDown();
    }
};

TEST_F(Owner, ReadFromTheCompanysSectionNeverTraced) {
    // No file: an empty answer, and the empty key written for the administrator.
    EXPECT_EQ(TOSK4::SRC_CMB_DB(), "");
    rt::IniFile ini;
    ini.init("WEP.INI");
    EXPECT_TRUE(ini.has_key("EXPMUA01", "OWNER"));
    EXPECT_EQ(trace_count(" EXPMUA01"), 1);

    // A value: returned, the file untouched; the company code clipped first.
    ASSERT_TRUE(ini.update("EXPMUA01", "OWNER", "nomina_externa"));
    const auto stamp = std::filesystem::last_write_time("WEP.INI");
    GLO.CIAUSR = "01  ";
    EXPECT_EQ(TOSK4::SRC_CMB_DB(), "nomina_externa");
    EXPECT_EQ(std::filesystem::last_write_time("WEP.INI"), stamp);
    EXPECT_EQ(trace_count(" EXPMUA01"), 2);
    EXPECT_FALSE(trace_has("nomina_externa"));

    // What is not an identifier is refused: the tables stay where they are.
    for (const char* bad : {"host=db user=x password=y", "1esquema", "a.b", "x;DROP"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(ini.update("EXPMUA01", "OWNER", bad));
        const std::size_t from = trace().size();
        EXPECT_EQ(TOSK4::SRC_CMB_DB(), "");
        EXPECT_EQ(trace_count("OWNER rechazado", from), 1);
        EXPECT_EQ(trace().size(), from + 1);
        EXPECT_FALSE(trace_has(bad));
    }
}

}  // namespace
