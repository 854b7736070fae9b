// The self-assessment's windows on the demo company, driven headless as a person would:
// rights and frame, the main window and its period, the process window with its scopes,
// switches and parameters, its unattended start, the selection lists, the employee list,
// the message viewer, and one employee's novelties, records and integrated-return lines.
#include "selfassessment/computation/windows/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/sct.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/registers.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

const char* const kWindowsTestKeys[] = {
    "Beno2:autoliquidacion", "Beno2:WinLQ",     "Beno2:TagESS",   "Qirna:TagSUC",
    "Beno2:TagESU",          "Beno2:TagESV",    "beno2:TagEMP",   "beno2:SlcMAU",
    "beno2:BrwNvsEMP",       "beno2:FrmNVSemp", "Beno2:SlcNPS",   "Beno2:SlcAMAemp",
    "Beno2:FrmAMA",          "Qirna:SlcMUAemp", "Beno2:Liquidar", "Qirna:WinClaEmp",
    "Qirna:FrmQclEmp"};

// The scripted driver that also keeps what each control showed at the last Display.
struct WindowsTestWatching : rt::ScriptedDriver {
    std::map<std::string, std::string> shown;  // "KEY ?CONTROL" -> its screen text
    void displayed(rt::Window& w) override {
        for (const rt::Control& c : w.controls()) shown[w.key() + " " + c.name] = c.screen;
        rt::ScriptedDriver::displayed(w);
    }
};

struct SelfAssessmentWindows : testkit::DbTest {
    std::shared_ptr<WindowsTestWatching> d = std::make_shared<WindowsTestWatching>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        rt::set_driver(d);
        rt::set_ui(d);
        for (const char* k : kWindowsTestKeys)
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, true, true, true, false));
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        // The module as a process starts it: no run, closing or selection of an earlier test.
        QIRNA::MOD = QIRNA::QirnaModule{};
        GLO.QCL.free();
        WEP.FILTRADO = "";
        WEP.QWEPSGA.free();
        calendar("I");
    }
    void TearDown() override {
        set_web_host(false);
        GLO.QCL.free();
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    // The December calendar of a form type into CAT's buffer and the module.
    void calendar(const char* type) {
        CAT.open();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = type;
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE));
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        QIRNA::MOD.GIN.TIPO_PLANILLA = type;
    }
    void employee(const char* code) {
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    std::string value(const std::string& sql) { return testkit::query_value(sql); }
    long records(const std::string& where = "1 = 1") {
        return rt::to_long(
            value("SELECT COUNT(*) FROM AMA WHERE ANO = '2026' AND MES = '12' AND "
                  "CNSCAT = " +
                  std::to_string(QIRNA::MOD.CNSCAT) + " AND " + where));
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : d->log())
            if (l == line) return true;
        return false;
    }
    bool logged_start(const std::string& start) const { return d->count_of(start) > 0; }
    // The rows a list showed at its window's last Display, each "a | b | c".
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
    static std::vector<std::string> cells(const std::string& row) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = row.find(" | ", start);
            out.push_back(row.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos) return out;
            start = bar + 3;
        }
    }
    void request(const std::string& scope, const std::string& filter,
                 const std::string& year = "2026", const std::string& month = "12",
                 std::int32_t cat = -1) {
        BENO2::WinlqRequest r;
        r.ANO = year;
        r.MES = month;
        r.TIPO_LIQ = scope;
        r.BOR_AMA = "0";
        r.MNJ_CREE = "1";
        r.CLASIFICA = "0";
        r.CNSCAT = std::to_string(cat < 0 ? QIRNA::MOD.CNSCAT : cat);
        WEP.FILTRADO = filter;
        set_web_host(true);
        BENO2::WINLQ(r.text());
        set_web_host(false);
    }
};

// ---- Rights and the frame ----------------------------------------------------------------

TEST_F(SelfAssessmentWindows, EachWindowOpensOnlyWithItsRightAndAsksItsSecurityQuestion) {
    employee("E003");
    const struct {
        const char* key;
        const char* caption;
        std::function<void()> open;
    } windows[] = {
        {"Beno2:autoliquidacion", "Autoliquidación", [] { BENO2::AUTOLIQUIDACION(); }},
        {"Beno2:WinLQ", "Proceso de Autoliquidación", [] { BENO2::WINLQ(""); }},
        {"Beno2:TagESS", "Autoliquidación por Entidades Administradoras", [] { BENO2::TAGESS(); }},
        {"Qirna:TagSUC", "Autoliquidación por Sucursal", [] { QIRNA::TAGSUC(); }},
        {"Beno2:TagESU", "Autoliquidación por Empresa Sucursal", [] { BENO2::TAGESU(); }},
        {"Beno2:TagESV", "Autoliquidación Por Empresa Sucursal Servicio", [] { BENO2::TAGESV(); }},
        {"beno2:TagEMP", "Autoliquidación por Empleado Ver 2018", [] { BENO2::TAGEMP(); }},
        {"beno2:SlcMAU", "Mensajes de Autoliquidación", [] { BENO2::SLCMAU(); }},
        {"beno2:BrwNvsEMP", "Novedades por Empleado", [] { BENO2::BRWNVSEMP(); }},
        {"Beno2:SlcAMAemp", "Consulta de Autoliquidación por Empleado", [] { BENO2::SLCAMAEMP(); }},
        {"Qirna:SlcMUAemp", "Consulta de la planilla integrada por empleado",
         [] { QIRNA::SLCMUAEMP(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.key);
        ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", w.key));
        d->clear_log();
        w.open();
        EXPECT_EQ(d->count_of("abre"), 0);  // a refused user sees nothing open
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", w.key, true, true, true, false));
        d->clear_log();
        d->question_answers = {false};
        d->script(w.key, {Act::key_press(rt::kAltF12), Act::key_press(rt::kAltF11)});
        w.open();
        EXPECT_TRUE(logged_start("abre " + std::string(w.key) + " " + w.caption))
            << d->log().size();
        EXPECT_EQ(d->count_of(std::string("pregunta Define Seguridad en QIRNA| para el "
                                          "Procedimiento :| ? ") +
                              w.key),
                  1);
        EXPECT_EQ(WEP.PROCESO.clip(), std::string(w.key));
    }
}

TEST_F(SelfAssessmentWindows, ControlSecurityHidesOrDisablesTheProcessWindowsButtons) {
    const struct {
        const char* control;
        const char* security;
    } cases[] = {{"?Ok", "1"}, {"?Ok", "1D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.security);
        ASSERT_TRUE(db().exec("DELETE FROM SCT"));
        SCT.open();
        SCT.clear();
        SCT.APLICACION = "NOMINA";
        SCT.PROCESO = "BENO2:WINLQ";
        SCT.CONTROL = c.control;
        SCT.GRUPO = "";
        SCT.SEGURIDAD = c.security;
        ASSERT_TRUE(SCT.add());
        d->clear_log();
        d->script("Beno2:WinLQ", {Act::press("?Ok"), Act::press("?Cancel")});
        BENO2::WINLQ("");
        EXPECT_EQ(d->count_of("rechaza Beno2:WinLQ ?Ok"), 1);
        EXPECT_EQ(records(), 0);
    }
}

// ---- The main window -----------------------------------------------------------------------

TEST_F(SelfAssessmentWindows, TheMainWindowsPeriodAndItsButtons) {
    // An open period of the return type: its dates, the five buttons enabled; "Autoliquidar"
    // opens the process window on its calendar.
    d->script("Beno2:autoliquidacion", {Act::press("?OkButton"), Act::press("?Close")});
    d->script("Beno2:WinLQ", {Act::press("?Cancel")});
    GLO.ANO = "";
    GLO.MES = "";
    BENO2::AUTOLIQUIDACION();
    EXPECT_EQ(GLO.ANO.clip(), "2026");
    EXPECT_EQ(GLO.MES.clip(), "12");
    EXPECT_EQ(QIRNA::MOD.GIN.TIPO_PLANILLA.clip(), "I");
    EXPECT_TRUE(logged_start("abre Beno2:WinLQ"));

    // The magnetic media on a thread of its own, with its stack asked for.
    d->clear_log();
    d->script("Beno2:autoliquidacion", {Act::press("?Button6"), Act::press("?Close")});
    BENO2::AUTOLIQUIDACION();
    rt::wait_all_threads();
    EXPECT_TRUE(trace_has("Beno2:Aut505"));
    bool stack = false;
    for (int n = 2; n < 64; ++n) stack = stack || rt::thread_stack_asked(n) == 25000;
    EXPECT_TRUE(stack);

    // A change of the return type alone reloads nothing; a year typed without its calendar
    // row opens the period list, and leaving it returns to the year.
    d->clear_log();
    d->script("Beno2:autoliquidacion",
              {Act::type("?GIN:TIPO_PLANILLA", "N Correciones"), Act::type("?GLO:ANO", "2030"),
               Act::press("?OkButton"), Act::press("?Close")});
    BENO2::AUTOLIQUIDACION();
    EXPECT_EQ(QIRNA::MOD.GIN.TIPO_PLANILLA.clip(), "N");
    EXPECT_TRUE(logged_start("abre BENO1:BRWCAT"));
    EXPECT_EQ(GLO.ANO.clip(), "2030");
    EXPECT_EQ(d->count_of("abre Beno2:WinLQ"), 1);  // the period's dates still in CAT

    // Open periods only of another return type: the message, buttons disabled.
    ASSERT_TRUE(db().exec("UPDATE CAT SET ESTADO = '1' WHERE TIPO_PLANILLA = 'I'"));
    d->clear_log();
    d->script("Beno2:autoliquidacion", {Act::press("?OkButton"), Act::press("?Close")});
    BENO2::AUTOLIQUIDACION();
    EXPECT_EQ(d->count_of("mensaje revise Periodos de Autoliquidacion"), 1);
    EXPECT_EQ(d->count_of("rechaza Beno2:autoliquidacion ?OkButton"), 1);

    // A period without its end date keeps the buttons disabled.
    ASSERT_TRUE(db().exec("UPDATE CAT SET ESTADO = '', F_FIN = NULL WHERE TIPO_PLANILLA = 'I'"));
    d->clear_log();
    d->script("Beno2:autoliquidacion", {Act::press("?Button7"), Act::press("?Close")});
    BENO2::AUTOLIQUIDACION();
    EXPECT_EQ(d->count_of("rechaza Beno2:autoliquidacion ?Button7"), 1);
}

TEST_F(SelfAssessmentWindows, TheClosingRunsAndTheMainWindowCloses) {
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut506", true, true, true, false));
    d->script("Beno2:autoliquidacion", {Act::press("?Button7"), Act::press("?Close")});
    d->script("Beno2:Aut506", {Act::press("?Button2")});
    BENO2::AUTOLIQUIDACION();
    EXPECT_EQ(value("SELECT ESTADO FROM CAT WHERE TIPO_PLANILLA = 'I'"), "1");
    EXPECT_EQ(d->count_of("cierra Beno2:autoliquidacion completado"), 1);
    EXPECT_EQ(d->count_of("rechaza Beno2:autoliquidacion ?Close"), 0);  // never reached
}

// ---- The process window --------------------------------------------------------------------

TEST_F(SelfAssessmentWindows, TheScopeRulesOfTheProcessWindow) {
    const struct {
        const char* scope;
        bool active_shown, classified_shown, delete_shown;
    } cases[] = {
        {"Beneficiario", true, false, false},
        {"Todos", false, true, true},
        {"Sucursal", false, true, false},
        {"Empresa Sucursal", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        d->clear_log();
        // The switches ticked first; "Beneficiario" clears them, leaving "Todos" clears
        // "Borrar Toda AMA ".
        d->script("Beno2:WinLQ",
                  {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::type("?GLO:BOR_AMA", "1"),
                   Act::type("?LOC:CLASIFICA", "1"), Act::type("?GLO:TIPO_LIQ", c.scope),
                   Act::press("?GLO:SINRET"), Act::press("?LOC:CLASIFICA"),
                   Act::press("?GLO:BOR_AMA"), Act::press("?Cancel")});
        BENO2::WINLQ("");
        EXPECT_EQ(d->count_of("rechaza Beno2:WinLQ ?GLO:SINRET"), c.active_shown ? 0 : 1);
        EXPECT_EQ(d->count_of("rechaza Beno2:WinLQ ?LOC:CLASIFICA"), c.classified_shown ? 0 : 1);
        EXPECT_EQ(d->count_of("rechaza Beno2:WinLQ ?GLO:BOR_AMA"), c.delete_shown ? 0 : 1);
        EXPECT_EQ(QIRNA::MOD.BOR_AMA, std::string(c.scope) == "Todos" ? 1 : 0);
        EXPECT_EQ(QIRNA::MOD.TIPO_LIQ.clip(), std::string(c.scope));
    }
}

TEST_F(SelfAssessmentWindows, ACompanyByStructureOpensByBranchAndClassified) {
    GLO.TRCINDICECIA = "CIA";
    d->script("Beno2:WinLQ", {Act::press("?Ok"), Act::press("?Cancel")});
    BENO2::WINLQ("");
    GLO.TRCINDICECIA = "";
    EXPECT_EQ(QIRNA::MOD.TIPO_LIQ.clip(), "Sucursal");
    EXPECT_EQ(d->shown["Beno2:WinLQ ?LOC:CLASIFICA"], "1");
    // Classified at once: the classification window asked, cancelled, nothing run.
    EXPECT_EQ(d->count_of("mensaje Proceso Cancelado "), 1);
    EXPECT_EQ(d->count_of("abre Qirna:TagSUC"), 0);
}

TEST_F(SelfAssessmentWindows, ARunThatAnotherHoldsIsRefusedFromTheLists) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::RunLock lock;
    ASSERT_EQ(lock.take(other, "Beno2:Liquidar",
                        "Beno2:Liquidar 2026-12 calendario " + std::to_string(QIRNA::MOD.CNSCAT),
                        "ana", "EMP.EMPLEADO = 'E003'"),
              data::RunLock::Outcome::Taken)
        << lock.why();
    d->script("Beno2:TagESV",
              {Act::double_click("?Browse:1", 1), Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGESV();
    EXPECT_TRUE(
        logged_start("mensaje AUTOLIQUIDACION NO REALIZADA: otra autoliquidación de "
                     "2026/12 está en curso con 1 de sus empleados (usuario ana"));
    EXPECT_EQ(records(), 0);
    // Other employees go on: a beneficiary run of E001.
    request("Beneficiario", "E001");
    EXPECT_EQ(records(), 3);
    lock.release();
}

// The person's Cancel while the run rewrites the month's records: what it deleted and wrote is
// undone, every earlier record left as it was, and the window ends cancelled.
TEST_F(SelfAssessmentWindows, ACancelledRunLeavesTheMonthsRecordsAsTheyWere) {
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::press("?Ok")});
    BENO2::WINLQ("");
    ASSERT_EQ(records(), 33);
    // Marked, so that a record rewritten would show.
    ASSERT_TRUE(db().exec("UPDATE AMA SET IBC = 7 WHERE MES = '12'"));
    d->clear_log();
    // Cancel pressed as the run comes to its second row of the selection (of three: one per
    // administrator).
    d->cancel_after("Beno2:WinLQ", 2);
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::press("?Ok")});
    BENO2::WINLQ("");
    EXPECT_TRUE(QIRNA::MOD.run.cancelled);
    EXPECT_EQ(QIRNA::MOD.run.created, 0);
    EXPECT_EQ(records(), 33);
    EXPECT_EQ(records("IBC = 7"), 33);
    EXPECT_EQ(d->count_of("cierra Beno2:WinLQ cancelado"), 1);
}

TEST_F(SelfAssessmentWindows, TodosRunsEveryRowAndAClassificationNarrowsOrCancels) {
    // Without classification: every ESV row, all employees, the window closes.
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::press("?Ok")});
    BENO2::WINLQ("");
    EXPECT_EQ(records(), 33);
    EXPECT_EQ(d->count_of("cierra Beno2:WinLQ completado"), 1);
    EXPECT_EQ(QIRNA::MOD.QLA.records(), 0);

    // A cancelled classification: the message, nothing run, the window stays open.
    ASSERT_TRUE(db().exec("DELETE FROM AMA WHERE MES = '12'"));
    d->clear_log();
    d->script("Beno2:WinLQ",
              {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::type("?LOC:CLASIFICA", "1"),
               Act::type("?GLO:BOR_AMA", "1"), Act::press("?Ok"), Act::press("?Cancel")});
    BENO2::WINLQ("");
    EXPECT_EQ(d->count_of("mensaje Proceso Cancelado "), 1);
    EXPECT_EQ(QIRNA::MOD.BOR_AMA, 0);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(d->count_of("cierra Beno2:WinLQ cancelado"), 1);

    // Completed without ranges: "No indicó la clasificación " and all employees.
    d->script("Qirna:WinClaEmp", {Act::press("?Continuar")});
    d->clear_log();
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::type("?LOC:CLASIFICA", "1"),
                              Act::press("?Ok")});
    BENO2::WINLQ("");
    EXPECT_EQ(d->count_of("mensaje No indicó la clasificación "), 1);
    EXPECT_EQ(records(), 33);

    // A range of cost centre 100: its five employees' fifteen records are rebuilt.
    const auto cc = QIRNA::classification_script(QIRNA::ClassificationWindow::Employees,
                                                 {{"Ccosto", "100", "100"}});
    d->script(cc.window_key, cc.window_acts);
    d->script(cc.form_key, cc.form_acts);
    ASSERT_TRUE(db().exec("UPDATE AMA SET IBC = 7 WHERE MES = '12'"));
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::type("?LOC:CLASIFICA", "1"),
                              Act::press("?Ok")});
    BENO2::WINLQ("");
    EXPECT_EQ(records("IBC = 7"), 18);
    EXPECT_EQ(records(), 33);
    EXPECT_TRUE(GLO.FILTRADO.blank());  // blank again once the press is done
}

TEST_F(SelfAssessmentWindows, TheParameterListShowsTheRunsParametersWithTheirMarks) {
    d->script("Beno2:WinLQ", {Act::press("?Cancel")});
    BENO2::WINLQ("");
    const std::vector<std::string> rows = rows_shown("Beno2:WinLQ", "?List");
    ASSERT_FALSE(rows.empty());
    // The trace switches come first; every row names one of the three processes.
    bool debug_first = rows.front().find("Autol") != std::string::npos;
    EXPECT_TRUE(debug_first) << rows.front();
    for (const std::string& r : rows) {
        const std::string u = rt::upper(r);
        EXPECT_TRUE(u.find("BENO2:WINLQ") != std::string::npos ||
                    u.find("BENO2:LIQUIDAR") != std::string::npos ||
                    u.find("AUTO5") != std::string::npos)
            << r;
    }
    // A value changed from its default carries the mark.
    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Tosk:Aplica_CREE'"));
    GLO.QVSV.free();
    d->clear_log();
    d->script("Beno2:WinLQ", {Act::press("?Cancel")});
    BENO2::WINLQ("");
    bool marked = false;
    for (const std::string& r : rows_shown("Beno2:WinLQ", "?List"))
        if (r.rfind("* | Tosk:Aplica_CREE", 0) == 0) marked = true;
    EXPECT_TRUE(marked);
}

// ---- The unattended start -----------------------------------------------------------------

TEST_F(SelfAssessmentWindows, UnattendedRequestsAndTheirTraceLines) {
    const std::int32_t normal = QIRNA::MOD.CNSCAT;
    // Calendars the refusals need: equal dates, reversed, of another year.
    const auto add_calendar = [&](const char* month, rt::Date from, rt::Date to) {
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = month;
        CAT.TIPO_PLANILLA = "I";
        CAT.F_INI = from;
        CAT.F_FIN = to;
        EXPECT_TRUE(CAT.add()) << rt::driver_message();
        return CAT.CNSCAT;
    };
    const std::int32_t equal =
        add_calendar("07", rt::make_date(7, 1, 2026), rt::make_date(7, 1, 2026));
    const std::int32_t reversed =
        add_calendar("08", rt::make_date(8, 31, 2026), rt::make_date(8, 1, 2026));
    const std::int32_t other_year =
        add_calendar("06", rt::make_date(6, 1, 2025), rt::make_date(6, 30, 2025));
    const struct {
        const char* scope;
        const char* filter;
        const char* year;
        const char* month;
        std::int32_t calendar;
        long rows;  // QLA rows the run got; -1: refused
        const char* line;
    } cases[] = {
        {"Todos", "", "2026", "12", normal, 3, " beno2:WinLQ Recibe de web glo:tipo_liq Todos"},
        {"Sucursal", "'PRINCIPAL'", "2026", "12", normal, 3,
         " LOC:FILTRADO SELECT * FROM ESV  WHERE  ESV.SUCURSAL IN ('PRINCIPAL')"},
        {"Empresa", "EPS005SAPRINCIPAL", "2026", "12", normal, 1,
         " ANTES beno2:liquidar  glo:tipo_liq Empresa records(qla) 1"},
        {"Empresa Sucursal Servicio", "230301pePRINCIPAL,14-28rpPRINCIPAL", "2026", "12", normal, 2,
         " ANTES beno2:liquidar"},
        {"Beneficiario", "E003", "2026", "12", normal, 3,
         " ANTES beno2:liquidar  glo:tipo_liq Beneficiario records(qla) 3"},
        {"Empresa", "", "2026", "12", normal, -1,
         " fILTRO DE SUCURSALES NO INDICADO  Proceso no continuado"},
        {"Todos", "", "", "12", normal, -1, " no encontrado ano,mes 12"},
        {"Todos", "", "2026", "", normal, -1, " no encontrado ano,mes 2026"},
        {"Todos", "", "2026", "12", 999999, -1,
         " calendario de autoliquidacion NO encontrado para el ano,mes 202612"},
        {"Todos", "", "2026", "07", equal, -1,
         " calendario de autoliquidacion FECHAS Trocadas para el ano,mes 202607 CAT:F_Ini "
         "01.07.2026 CAT:F_FIN 01.07.2026"},
        {"Todos", "", "2026", "08", reversed, -1, " calendario de autoliquidacion FECHAS Trocadas"},
        {"Todos", "", "2026", "06", other_year, -1,
         " calendario de autoliquidacion ANO DE CAT:F_Ini 01.06.2025 nO CORRESPODE AL GLO:ANO "
         "2026"},
        // SQL text in the branch filter is a value: it selects nothing.
        {"Sucursal", "'01') OR ('1'='1", "2026", "12", normal, -1,
         " COLA DE SUCURSALES NO CREADA POR glo:tipo_liq Sucursal Proceso no continuado"},
        {"Empresa", "NADA", "2026", "12", normal, -1,
         " COLA DE SUCURSALES NO CREADA POR glo:tipo_liq Empresa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " [" + c.filter + "] " + c.year + "/" + c.month);
        const std::size_t from = trace().size();
        QIRNA::MOD.run = QIRNA::RunRecord{};
        request(c.scope, c.filter, c.year, c.month, c.calendar);
        EXPECT_EQ(trace_count(c.line, from), 1);
        EXPECT_EQ(QIRNA::MOD.run.rows, c.rows < 0 ? 0 : c.rows);
        EXPECT_EQ(trace_count(" ANTES beno2:liquidar", from), c.rows < 0 ? 0 : 1);
        EXPECT_EQ(d->count_of("abre"), 0);  // never a window
    }
    EXPECT_EQ(records("EMPLEADO = 'E003'"), 3);
}

TEST_F(SelfAssessmentWindows, ACorrectionFormLoadsTheNormalReturnItCorrects) {
    // The normal return first, for everyone.
    request("Todos", "");
    ASSERT_EQ(records(), 33);
    calendar("N");
    std::size_t from = trace().size();
    request("Todos", "");
    EXPECT_EQ(trace_count(" FIN CAT_PLANILLAN GLO:ANOI 2026 GLO:MESI 12", from), 1);
    EXPECT_EQ(trace_count(" FIN CARGAR_AMA RECORDS(QAMA) 33", from), 1);
    // A blank employee condition leaves the restriction out: no "WHERE )".
    EXPECT_EQ(trace_count("WHERE )", from), 0);
    EXPECT_EQ(records(), 33);
    EXPECT_EQ(
        trace_count(" GLO:CNSCATI " + value("SELECT CNSCAT FROM CAT WHERE TIPO_PLANILLA = 'I'") +
                        " GLO:TIPOPLAI I",
                    from),
        1);
    // A classified correction loads only its employees' corrected records.
    QIRNA::MOD.QAMA.free();
    GLO.QCL.free();
    GLO.QCL.buffer = QclEntry{};
    GLO.QCL.buffer.CNS = 1;
    GLO.QCL.buffer.CAMPO = "CCOSTO";
    GLO.QCL.buffer.DESDE = "100";
    GLO.QCL.buffer.HASTA = "100";
    GLO.QCL.add();
    BENO2::WinlqRequest r = BENO2::WinlqRequest::parse("");
    r.ANO = "2026";
    r.MES = "12";
    r.TIPO_LIQ = "Todos";
    r.CLASIFICA = "1";
    r.CNSCAT = std::to_string(QIRNA::MOD.CNSCAT);
    from = trace().size();
    set_web_host(true);
    BENO2::WINLQ(r.text());
    set_web_host(false);
    EXPECT_EQ(trace_count(" FIN CARGAR_AMA RECORDS(QAMA) 15", from), 1);
    EXPECT_GE(trace_count("EMP.CCOSTO >= '100' AND EMP.CCOSTO <= '100'", from), 2);

    // A correction form whose month has no normal calendar: told, and the run goes on.
    ASSERT_TRUE(db().exec("UPDATE CAT SET TIPO_PLANILLA = 'A' WHERE TIPO_PLANILLA = 'I'"));
    GLO.QCL.free();
    from = trace().size();
    QIRNA::MOD.CNSCATI = 0;
    request("Todos", "");
    EXPECT_EQ(trace_count(" No existe CAT para el periodo 202612 del tipo Normail I Revise", from),
              1);
    EXPECT_EQ(trace_count(" ANTES beno2:liquidar", from), 1);
}

TEST_F(SelfAssessmentWindows, TheRequestTakesFiftyNineCharacters) {
    const BENO2::WinlqRequest r = BENO2::WinlqRequest::parse(
        "202612Empresa Sucursal Servicio     011" + std::string("42") + std::string(18, ' '));
    EXPECT_EQ(r.ANO.clip(), "2026");
    EXPECT_EQ(r.MES.clip(), "12");
    EXPECT_EQ(r.TIPO_LIQ.clip(), "Empresa Sucursal Servicio");
    EXPECT_EQ(r.BOR_AMA.clip(), "0");
    EXPECT_EQ(r.MNJ_CREE.clip(), "1");
    EXPECT_EQ(r.CLASIFICA.clip(), "1");
    EXPECT_EQ(r.CNSCAT.clip(), "42");
    EXPECT_EQ(r.text().size(), 59u);
}

TEST_F(SelfAssessmentWindows, AClassificationRangeIsLiteralsOnEmployeeColumnsOnly) {
    rt::Queue<QclEntry> q;
    q.buffer.CNS = 1;
    q.buffer.CAMPO = "EMP.CCOSTO";
    q.buffer.DESDE = "1' OR '1'='1";
    q.buffer.HASTA = "";
    q.add();
    q.buffer = QclEntry{};
    q.buffer.CNS = 1;
    q.buffer.CAMPO = "1=1) OR (EMP.AREA";  // no column of EMP: left out
    q.buffer.DESDE = "A";
    q.add();
    // A range the person gave no priority is not chosen.
    q.buffer = QclEntry{};
    q.buffer.CAMPO = "EMP.DPTO";
    q.buffer.DESDE = "01";
    q.add();
    EXPECT_EQ(QIRNA::classification_filter(q), " EMP.CCOSTO >= '1'' OR ''1''=''1'");
    // The payroll's type and class compared written together, not left out.
    q.buffer = QclEntry{};
    q.buffer.CNS = 2;
    q.buffer.CAMPO = "EMP.TIPO_NOM,EMP.CLASE_NOM";
    q.buffer.DESDE = "0101";
    q.buffer.HASTA = "0101";
    q.add();
    const std::string joined = "EMP.TIPO_NOM " + data::concat_operator() + " EMP.CLASE_NOM";
    EXPECT_EQ(QIRNA::classification_filter(q), " EMP.CCOSTO >= '1'' OR ''1''=''1' AND " + joined +
                                                   " >= '0101' AND " + joined + " <= '0101'");
    // On the demo only the employees of payroll 01/01 match.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE " + joined + " = '0101'"),
              value("SELECT COUNT(*) FROM EMP WHERE TIPO_NOM = '01' AND CLASE_NOM = '01'"));
}

// ---- The selection lists -------------------------------------------------------------------

TEST_F(SelfAssessmentWindows, MarksOfTheEntityListAndEachRowOncePerPress) {
    // A second branch with the health entity's service, and an entity of voluntary
    // contributions, which is never listed.
    ASSERT_TRUE(db().exec("INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('NORTE', 'Norte')"));
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES "
                  "('EPS005', 'NORTE', 'SA', 125)"));
    ASSERT_TRUE(
        db().exec("INSERT INTO ESS (EMP_SS, DESCRIPCION, INDAPV) VALUES ('AVP01', "
                  "'Voluntarias', '1')"));
    // Marked, then inverted twice: as it was.
    d->script("Beno2:TagESS", {Act::double_click("?Browse:1", 1), Act::press("?Invertir"),
                               Act::press("?Invertir"), Act::press("?Salir")});
    BENO2::TAGESS();
    std::vector<std::string> rows = rows_shown("Beno2:TagESS", "?Browse:1");
    // 14-28, 230301, EPS005 and EPS010 (of the novelties before the system): never the
    // voluntary one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].substr(0, 10), "1 | 14-28 ");
    EXPECT_EQ(rows[1].substr(0, 10), "0 | 230301");
    EXPECT_EQ(rows[2].substr(0, 10), "0 | EPS005");
    EXPECT_EQ(rows[3].substr(0, 10), "0 | EPS010");
    // Cleared: a press runs nothing; the health entity marked: its rows of both branches in
    // one run, each once, and unmarked after.
    QIRNA::MOD.run = QIRNA::RunRecord{};
    d->clear_log();
    d->script("Beno2:TagESS",
              {Act::double_click("?Browse:1", 1), Act::press("?DesMarcar"), Act::press("?Procesar"),
               Act::double_click("?Browse:1", 3), Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGESS();
    EXPECT_EQ(QIRNA::MOD.run.rows, 2);
    EXPECT_EQ(records("SERVICIO = 'SA'"), 11);
    EXPECT_EQ(records("SERVICIO <> 'SA'"), 0);
    EXPECT_EQ(QIRNA::MOD.QLA.records(), 0);
    for (const std::string& r : rows_shown("Beno2:TagESS", "?Browse:1")) EXPECT_EQ(r[0], '0') << r;
}

TEST_F(SelfAssessmentWindows, TheBranchAndPairListsCheckAndRebuild) {
    ASSERT_TRUE(db().exec("INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('NORTE', 'Norte')"));
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES "
                  "('EPS005', 'NORTE', 'SA', 125)"));
    // Two branches marked: the services of both in one run.
    d->script("Qirna:TagSUC", {Act::double_click("?Browse:1", 1), Act::double_click("?Browse:1", 2),
                               Act::press("?Procesar"), Act::press("?Salir")});
    QIRNA::TAGSUC();
    EXPECT_EQ(QIRNA::MOD.run.rows, 4);
    EXPECT_EQ(records(), 33);

    // ESU holds one row per pair of ESV at each opening: the new pair shown, a removed one not.
    ASSERT_TRUE(db().exec("INSERT INTO ESU (EMP_SS, SUCURSAL) VALUES ('OLD', 'GONE')"));
    d->clear_log();
    d->script("Beno2:TagESU", {Act::press("?Salir")});
    BENO2::TAGESU();
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESU"), "4");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESU WHERE EMP_SS = 'OLD'"), "0");
    ASSERT_TRUE(db().exec("DELETE FROM ESV WHERE SUCURSAL = 'NORTE'"));
    d->script("Beno2:TagESU", {Act::press("?Salir")});
    BENO2::TAGESU();
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESU WHERE SUCURSAL = 'NORTE'"), "0");

    // The risk administrator of the parameters is no entity: neither list opens.
    ASSERT_TRUE(db().exec("UPDATE PSS SET ARP = 'NOESTA'"));
    d->clear_log();
    QIRNA::TAGSUC();
    BENO2::TAGESU();
    EXPECT_EQ(d->count_of("mensaje Administradora de Riesgos no Ubicada NOESTA"), 2);
    EXPECT_EQ(d->count_of("abre"), 0);
}

TEST_F(SelfAssessmentWindows, TheEntityBranchServiceListRunsTheRowsMarked) {
    d->script("Beno2:TagESV",
              {Act::double_click("?Browse:1", 2), Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGESV();
    EXPECT_EQ(QIRNA::MOD.run.rows, 1);
    EXPECT_EQ(records(), 11);
    // Each row's rate, kept per thousand, as a percentage.
    bool pension = false;
    for (const std::string& r : rows_shown("Beno2:TagESV", "?Browse:1")) {
        const std::vector<std::string> row = cells(r);
        ASSERT_EQ(row.size(), 5u) << r;
        EXPECT_EQ(row[4].substr(row[4].size() - 2), " %") << r;
        pension |= row[1] == "230301" && row[4] == "16 %";
    }
    EXPECT_TRUE(pension);
}

// ---- The employee list ---------------------------------------------------------------------

TEST_F(SelfAssessmentWindows, TheEmployeeListsSelectionRows) {
    // E003 twice affiliated to the same entity, branch and service once cut to QLA's
    // widths; a novelty of a combination he is not affiliated to adds its own row.
    ASSERT_TRUE(
        db().exec("INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, "
                  "SAL_REP) SELECT EMPLEADO, 'X' || DOCTO_IDENT, 'EPS0059', SUCURSAL, "
                  "SERVICIO, SAL_REP FROM ESE WHERE EMPLEADO = 'E003' AND SERVICIO = 'SA'"));
    NVS.open();
    NVS.clear();
    NVS.ANO = "2026";
    NVS.MES = "12";
    NVS.EMPLEADO = "E003";
    NVS.EMP_SS = "EPS009";
    NVS.SUCURSAL = "PRINCIPAL";
    NVS.SERVICIO = "SA";
    NVS.COD_NOVEDAD = "VST";
    NVS.CNSCAT = QIRNA::MOD.CNSCAT;
    ASSERT_TRUE(NVS.add());
    d->script("beno2:TagEMP",
              {Act::double_click("?Browse:1", 1), Act::press("?Invertir"), Act::press("?DesMarcar"),
               Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGEMP();
    EXPECT_TRUE(logged_start("mensaje No marcado "));
    EXPECT_EQ(QIRNA::MOD.run.rows, 0);

    // E003 alone: his three affiliations, the duplicate cut to one row, and the novelty.
    std::size_t row = 0;
    {
        const auto rows = rows_shown("beno2:TagEMP", "?Browse:1");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].find("E003") != std::string::npos) row = i + 1;
    }
    ASSERT_NE(row, 0u);
    d->clear_log();
    d->script("beno2:TagEMP", {Act::double_click("?Browse:1", static_cast<long>(row)),
                               Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGEMP();
    EXPECT_EQ(QIRNA::MOD.run.rows, 4);
    const auto& computed = QIRNA::MOD.run.computed;
    for (const char* row : {"230301/PRINCIPAL/PE", "14-28/PRINCIPAL/RP", "EPS005/PRINCIPAL/SA"})
        EXPECT_NE(std::find(computed.begin(), computed.end(), row), computed.end()) << row;
    EXPECT_EQ(GLO.TREG, 0);
    EXPECT_EQ(QIRNA::MOD.QLA.records(), 0);
    for (const std::string& r : rows_shown("beno2:TagEMP", "?Browse:1")) EXPECT_EQ(r[0], '0') << r;

    // Only active personnel: the retired employee is not listed.
    QIRNA::MOD.SINRET = 1;
    d->clear_log();
    d->script("beno2:TagEMP", {Act::press("?Salir")});
    BENO2::TAGEMP();
    for (const std::string& r : rows_shown("beno2:TagEMP", "?Browse:1"))
        EXPECT_EQ(r.find("E008"), std::string::npos) << r;
}

TEST_F(SelfAssessmentWindows, ADataAccessConditionTheDatabaseRefusesListsNobody) {
    WEP.QWEPSGA.buffer = AccessEntry{};
    WEP.QWEPSGA.buffer.ESTRUCTURA = "CLASEEMPLEADO";  // a column EMP does not have
    WEP.QWEPSGA.buffer.MODULO = "NOMINA";
    WEP.QWEPSGA.buffer.DATO = "A";
    WEP.QWEPSGA.add();
    d->script("beno2:TagEMP", {Act::double_click("?Browse:1", 1), Act::press("?Invertir"),
                               Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::TAGEMP();
    EXPECT_TRUE(logged_start("alto "));  // says why
    EXPECT_EQ(rows_shown("beno2:TagEMP", "?Browse:1").size(), 0u);
    EXPECT_EQ(QIRNA::MOD.run.rows, 0);
    EXPECT_EQ(records(), 0);
}

// ---- The message viewer --------------------------------------------------------------------

TEST_F(SelfAssessmentWindows, TheMessageViewerShowsTheRunsLinesAndSearches) {
    // A branch service of an administrator without affiliations gives the run's one line.
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES "
                  "('EPS002', 'PRINCIPAL', 'SA', 125)"));
    ASSERT_TRUE(db().exec("INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('EPS002', 'Otra')"));
    QIRNA::MOD.MUESTRAMAU = 1;
    d->answer("Buscar", "eps002");
    d->script("beno2:SlcMAU",
              {Act::press("?ASCIISearch"), Act::press("?ASCIISearch"), Act::press("?Close")});
    d->script("Beno2:WinLQ", {Act::type("?GLO:TIPO_LIQ", "Todos"), Act::press("?Ok")});
    BENO2::WINLQ("");
    const auto lines = QIRNA::run_messages(QIRNA::MOD.run.CNSRUN);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("EPS002"), std::string::npos);
    EXPECT_TRUE(logged_start("abre beno2:SlcMAU Mensajes de Autoliquidación"));
    // Found on the first line, then not again after it: the message, the line kept.
    EXPECT_EQ(d->count_of("mensaje No se encontró \"eps002\""), 1);

    rt::Control viewer;
    viewer.kind = rt::ControlKind::TextViewer;
    viewer.screen = "uno\nDOS tres\ncuatro dos\ncinco";
    EXPECT_EQ(rt::search_text(viewer, "dos", 0), 2u);
    EXPECT_EQ(rt::search_text(viewer, "dos", 3), 3u);
    EXPECT_EQ(rt::search_text(viewer, "seis", 1), 0u);
    EXPECT_EQ(viewer.selected, 3u);
}

// ---- One employee's registers --------------------------------------------------------------

TEST_F(SelfAssessmentWindows, ARowKeptFromTheRecordsBecomesTheOfficesOnceChangedInItsForm) {
    employee("E003");
    ASSERT_TRUE(db().exec(
        "INSERT INTO NVS (ANO, MES, CNSCAT, TIPO_PLANILLA, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, "
        "DOCTO_IDENT, COD_NOVEDAD, F_INI, DIAS, ORIGEN) VALUES ('2026', '12', " +
        std::to_string(QIRNA::MOD.CNSCAT) +
        ", 'I', 'EPS005', 'PRINCIPAL', 'SA', 'E003', '1010000003', 'VAC', '20261214', 8, 'N')"));
    d->script("beno2:BrwNvsEMP",
              {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
    d->script("beno2:FrmNVSemp", {Act::type("?NVS:DIAS", "6"), Act::press("?OK")});
    BENO2::BRWNVSEMP();
    // The row is the office's now: a run of the self-assessment keeps it as it is.
    EXPECT_EQ(value("SELECT DIAS || '/' || ORIGEN FROM NVS WHERE EMPLEADO = 'E003'"), "6/");
}

TEST_F(SelfAssessmentWindows, AnEmployeesNoveltyIsStampedWithThePeriodAndComputed) {
    employee("E003");
    // Insert: the entry, retirement, transfer and permanent-change codes hidden from the
    // code list; the affiliation checked; the novelty carries the period's calendar.
    d->script("beno2:BrwNvsEMP", {Act::press("?Insert"), Act::press("?Close")});
    // The entity typed without its branch and service: the entity settings' list picks them.
    d->script("beno2:FrmNVSemp",
              {Act::type("?NVS:EMP_SS", "EPS005"), Act::press("?CallLookup:2"),
               Act::type("?NVS:DIAS", "3"), Act::type("?NVS:VALOR", "150000"), Act::press("?OK")});
    d->script("BENO1:BRWESV", {Act::select("?Browse:1", 3), Act::press("?Select")});
    // 17, ARP, AVP, IGE, ...: the incapacity chosen.
    d->script("Beno2:SlcNPS", {Act::select("?Browse:1", 4), Act::press("?Select")});
    BENO2::BRWNVSEMP();
    for (const std::string& r : rows_shown("Beno2:SlcNPS", "?Browse:1")) {
        for (const char* hidden : {"ING", "RET", "TDA", "VSP"})
            EXPECT_NE(r.substr(0, r.find(' ')), hidden) << r;
    }
    EXPECT_FALSE(rows_shown("Beno2:SlcNPS", "?Browse:1").empty());
    EXPECT_TRUE(QIRNA::MOD.MODO_NVS.blank());
    const std::string cat = std::to_string(QIRNA::MOD.CNSCAT);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E003' AND CNSCAT = " + cat +
                    " AND TIPO_PLANILLA = 'I' AND EMP_SS = 'EPS005' AND DIAS = 3"),
              "1");

    // A code typed by hand that the service has is taken without the list.
    d->clear_log();
    d->script("beno2:BrwNvsEMP", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVSemp",
              {Act::type("?NVS:SUCURSAL", "PRINCIPAL"), Act::type("?NVS:SERVICIO", "PE"),
               Act::type("?NVS:EMP_SS", "230301"), Act::type("?NVS:COD_NOVEDAD", "VST"),
               Act::press("?OK")});
    BENO2::BRWNVSEMP();
    EXPECT_EQ(d->count_of("abre Beno2:SlcNPS"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E003' AND COD_NOVEDAD = 'VST'"),
              "1");

    // Cancel after "&Insertar": nothing added, the flag blank.
    d->clear_log();
    d->script("beno2:BrwNvsEMP", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVSemp", {Act::press("?Cancel")});
    BENO2::BRWNVSEMP();
    EXPECT_TRUE(QIRNA::MOD.MODO_NVS.blank());

    // A change to a service he is not affiliated to is accepted, its salary kept.
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS005', "
                  "'PRINCIPAL', 'YY')"));
    ASSERT_TRUE(
        db().exec("UPDATE NVS SET SALARIO = 123 WHERE EMPLEADO = 'E003' AND COD_NOVEDAD "
                  "= 'VST'"));
    d->clear_log();
    d->script("beno2:BrwNvsEMP",
              {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
    d->script("beno2:FrmNVSemp",
              {Act::type("?NVS:SERVICIO", "YY"), Act::type("?NVS:SUCURSAL", "PRINCIPAL"),
               Act::type("?NVS:EMP_SS", "EPS005"), Act::press("?OK")});
    BENO2::BRWNVSEMP();
    EXPECT_EQ(d->count_of("mensaje Empleado no matriculado en servicio"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E003' AND SERVICIO = 'YY'"), "1");
    ASSERT_TRUE(db().exec("DELETE FROM NVS WHERE SERVICIO = 'YY'"));

    // An administrator branch service the employee is not affiliated to: refused on insert.
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS005', "
                  "'PRINCIPAL', 'XX')"));
    d->clear_log();
    d->script("beno2:BrwNvsEMP", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVSemp",
              {Act::type("?NVS:SUCURSAL", "PRINCIPAL"), Act::type("?NVS:SERVICIO", "XX"),
               Act::type("?NVS:EMP_SS", "EPS005"), Act::press("?OK"), Act::press("?Cancel")});
    BENO2::BRWNVSEMP();
    EXPECT_GE(d->count_of("mensaje Empleado no matriculado en servicio"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE SERVICIO = 'XX'"), "0");

    // The next run computes the novelty: E003's health record counts its incapacity days.
    request("Beneficiario", "E003");
    EXPECT_EQ(records("EMPLEADO = 'E003'"), 3);
    EXPECT_NE(value("SELECT NOVEDAD FROM AMA WHERE EMPLEADO = 'E003' AND SERVICIO = 'SA' AND "
                    "CNSCAT = " +
                    cat),
              value("SELECT NOVEDAD FROM AMA WHERE EMPLEADO = 'E001' AND SERVICIO = 'SA' AND "
                    "CNSCAT = " +
                    cat));
}

TEST_F(SelfAssessmentWindows, TheRecordsNoveltyColumnsByServiceKind) {
    const struct {
        const char* novedad;
        const char* kind;
        std::vector<int> marked;  // columns showing "X", from 1
    } cases[] = {
        {"XX          ", "R", {1, 2}}, {"  X         ", "R", {4}},    {"           X", "R", {}},
        {"     X     X", "P", {11}},   {"X    X      ", "S", {1, 6}}, {"  X         ", "S", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "[" + c.novedad + "]");
        const auto cols = BENO2::novelty_columns(c.novedad, c.kind);
        for (int i = 1; i <= 12; ++i) {
            const bool want = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            EXPECT_EQ(cols[static_cast<std::size_t>(i - 1)], want ? "X" : "") << i;
        }
    }
}

TEST_F(SelfAssessmentWindows, TheRecordFormWarnsKeepsAndRefusesAClosedPeriod) {
    request("Beneficiario", "E003");
    employee("E003");
    // The list spreads each row's marks by its service; a filled row's identity stays.
    ASSERT_TRUE(
        db().exec("UPDATE AMA SET NOVEDAD = '  X         ', APELL_NOMB = 'Guardado' "
                  "WHERE EMPLEADO = 'E003'"));
    d->script("Beno2:SlcAMAemp",
              {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
    d->script("Beno2:FrmAMA", {Act::type("?AMA:DIAS_COT", "29"), Act::press("?OK")});
    BENO2::SLCAMAEMP();
    EXPECT_EQ(value("SELECT APELL_NOMB FROM AMA WHERE EMPLEADO = 'E003' AND DIAS_COT = 29"),
              "Guardado");
    const auto rows = rows_shown("Beno2:SlcAMAemp", "?Browse:1");
    ASSERT_EQ(rows.size(), 3u);
    // 14-28 (risks): column 3 blank, the mark under column 4; 230301 (pension), after it:
    // position 3 under column 3; EPS005 (health): column 3.
    const auto rp = cells(rows[0]), pe = cells(rows[1]), sa = cells(rows[2]);
    ASSERT_GE(rp.size(), 23u);
    EXPECT_EQ(pe[0], "230301");
    EXPECT_EQ(pe[13], "X");
    EXPECT_EQ(rp[13], "");
    EXPECT_EQ(rp[14], "X");
    EXPECT_EQ(sa[13], "X");

    // An insert without affiliation: the warning, and the row is saved.
    d->clear_log();
    d->script("Beno2:SlcAMAemp", {Act::press("?Insert"), Act::press("?Close")});
    d->script("Beno2:FrmAMA",
              {Act::type("?AMA:ANO", "2026"), Act::type("?AMA:MES", "12"),
               Act::type("?AMA:SERVICIO", "XX"), Act::type("?AMA:SUCURSAL", "PRINCIPAL"),
               Act::type("?AMA:EMP_SS", "EPS005"), Act::press("?OK")});
    ASSERT_TRUE(
        db().exec("INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS005', "
                  "'PRINCIPAL', 'XX')"));
    BENO2::SLCAMAEMP();
    EXPECT_EQ(d->count_of("mensaje Empleado no matriculado en servicio"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA WHERE EMPLEADO = 'E003' AND SERVICIO = 'XX'"), "1");

    // A closed period: the change refused with the main window's message.
    ASSERT_TRUE(db().exec("UPDATE CAT SET ESTADO = '1'"));
    d->clear_log();
    d->script("Beno2:SlcAMAemp",
              {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
    d->script("Beno2:FrmAMA",
              {Act::type("?AMA:DIAS_COT", "5"), Act::press("?OK"), Act::press("?Cancel")});
    BENO2::SLCAMAEMP();
    EXPECT_EQ(d->count_of("mensaje Seleccione Periodos de Autoliquidacion"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA WHERE DIAS_COT = 5"), "0");
    EXPECT_NE(rt::find_procedure("BENO2:FRMAMA"), nullptr);
}

// The employee's records in the office's words: the novelty columns headed by what each
// mark is, the rate kept per thousand as a percentage; the form shows and takes the rate so,
// and what it shows, typed again, saves the same value.
TEST_F(SelfAssessmentWindows, TheRecordsRateIsAPercentageThatRoundTripsThroughTheForm) {
    request("Beneficiario", "E003");
    employee("E003");
    d->script("Beno2:SlcAMAemp", {Act::press("?Close")});
    BENO2::SLCAMAEMP();
    auto rows = rows_shown("Beno2:SlcAMAemp", "?Browse:1");
    ASSERT_EQ(rows.size(), 3u);
    // 14-28 (risks class I), 230301 (pension), EPS005 (health, the worker's share).
    EXPECT_EQ(cells(rows[0]).back(), "0,522 %");
    EXPECT_EQ(cells(rows[1]).back(), "16 %");
    EXPECT_EQ(cells(rows[2]).back(), "4 %");
    const auto& headings = BENO2::novelty_column_headings();
    EXPECT_STREQ(headings[2], "Traslado desde otra administradora");
    EXPECT_STREQ(headings[7], "Incapacidad por enfermedad general");
    const std::string risk =
        value("SELECT CNSAMA FROM AMA WHERE EMPLEADO = 'E003' AND EMP_SS = '14-28'");
    const auto stored_is = [&](const char* per_thousand) {
        return value("SELECT COUNT(*) FROM AMA WHERE CNSAMA = " + risk +
                     " AND TARIFA = " + per_thousand) == "1";
    };
    const auto change = [&](const std::vector<Act>& form) {
        d->clear_log();
        d->script("Beno2:SlcAMAemp",
                  {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
        d->script("Beno2:FrmAMA", form);
        BENO2::SLCAMAEMP();
    };
    const struct {
        const char* typed;
        const char* per_thousand;  // as kept
        const char* shown;         // in the form and the list
    } cases[] = {
        {"0,5225", "5.225", "0,5225 %"},  // three decimals per thousand
        {"0.522", "5.22", "0,522 %"},     // the decimal point of a rate's three decimals
        {"1,044 %", "10.44", "1,044 %"},  // risk class II, the sign typed too
        {"16", "160", "16 %"},           {"0", "0", "0 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        change({Act::type("?AMA:TARIFA", c.typed), Act::press("?OK")});
        EXPECT_TRUE(stored_is(c.per_thousand));
        EXPECT_EQ(cells(rows_shown("Beno2:SlcAMAemp", "?Browse:1")[0]).back(), c.shown);
        change({Act::press("?Cancel")});
        const std::string shown = rt::trim(d->shown["Beno2:FrmAMA ?AMA:TARIFA"]);
        EXPECT_EQ(shown, c.shown);
        // What the form showed, typed again, keeps the value exactly.
        change({Act::type("?AMA:TARIFA", shown), Act::press("?OK")});
        EXPECT_TRUE(stored_is(c.per_thousand));
    }
    // What is no rate is refused with why, the form open and the record as it was; a second
    // «Aceptar» saves the rate the field went back to.
    for (const char* wrong : {"abc", "-1", "150 %", "1e3"}) {
        SCOPED_TRACE(wrong);
        change({Act::type("?AMA:TARIFA", wrong), Act::press("?OK"), Act::press("?Cancel")});
        EXPECT_EQ(d->count_of("mensaje '"), 1);
        EXPECT_TRUE(stored_is("0"));
    }
    change({Act::type("?AMA:TARIFA", "0,522"), Act::type("?AMA:DIAS_COT", "28"),
            Act::type("?AMA:TARIFA", "x"), Act::press("?OK"), Act::press("?OK")});
    EXPECT_EQ(d->count_of("mensaje '"), 1);
    EXPECT_TRUE(stored_is("0"));
    EXPECT_EQ(value("SELECT DIAS_COT FROM AMA WHERE CNSAMA = " + risk), "28");
    // The work centre's rate is a percentage too, and it may be negative.
    change({Act::type("?AMA:TARIFA_CT", "-0,5"), Act::press("?OK")});
    EXPECT_EQ(value("SELECT TARIFA_CT FROM AMA WHERE CNSAMA = " + risk), "-5.0");
}

TEST_F(SelfAssessmentWindows, TheIntegratedReturnLinesOfTheEmployeeAndTheirTotals) {
    employee("E003");
    const auto line = [&](const char* type, const char* period, const char* who, double ibc) {
        MUA.open();
        MUA.clear();
        MUA.TIPO_REG = type;
        MUA.PER_APO = period;
        MUA.EMPLEADO = who;
        MUA.DIAS_SALUD = 30;
        MUA.IBC_SALUD = ibc;
        MUA.COTIZ_SALUD = ibc * 0.04;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    };
    line("02", "202612", "E003", 1000000);
    line("2", "202612", "E003", 500000);
    line("01", "202612", "E003", 9);  // another type
    line("02", "202611", "E003", 9);  // another period
    line("02", "202612", "E001", 9);  // another employee
    d->script("Qirna:SlcMUAemp", {Act::press("?Close")});
    QIRNA::SLCMUAEMP();
    const auto rows = rows_shown("Qirna:SlcMUAemp", "?Browse:1");
    ASSERT_EQ(rows.size(), 2u);
    // In the office's words: headed as the employee's lines list heads the fields, the
    // amounts in pesos, the period said; the line's type and number the administrator's.
    const auto shown = cells(rows[0]);
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[1], "30");
    EXPECT_EQ(shown[5], "$ 1.000.000");
    EXPECT_EQ(shown[9], "$ 40.000");
    EXPECT_EQ(shown[13], "diciembre de 2026");
    // The totals of the listed lines only, in pesos.
    const auto total = [&](const char* name) {
        return rt::office_text(
            rt::value_of_screen(d->shown[std::string("Qirna:SlcMUAemp ") + name], "@N$-15"),
            "@N$-15");
    };
    EXPECT_EQ(total("?TOT:IBC_SALUD"), "$ 1.500.000");
    EXPECT_EQ(total("?TOT:COTIZ_SALUD"), "$ 60.000");
    EXPECT_EQ(rt::trim(d->shown["Qirna:SlcMUAemp ?TOT:DIAS_SALUD"]), "60");

    // A user whose data access excludes the employee sees no line.
    WEP.QWEPSGA.buffer = AccessEntry{};
    WEP.QWEPSGA.buffer.ESTRUCTURA = "EMPLEADO";
    WEP.QWEPSGA.buffer.MODULO = "NOMINA";
    WEP.QWEPSGA.buffer.DATO = "E003";
    WEP.QWEPSGA.buffer.EXCLUYE = 1;
    WEP.QWEPSGA.add();
    d->clear_log();
    d->script("Qirna:SlcMUAemp", {Act::press("?Close")});
    QIRNA::SLCMUAEMP();
    EXPECT_EQ(rows_shown("Qirna:SlcMUAemp", "?Browse:1").size(), 0u);
}

}  // namespace
