// The per-period runner of outside process libraries: when "Aceptar" is offered, the
// calendars checked at the run, the trace headed after its earlier lines, and opened only when the
// library the launcher ran wrote to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/plt.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/runner/winejecdll.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/desktop.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

#ifndef NOMINA_RUNNER_DIR
#error "NOMINA_RUNNER_DIR must name the folder that holds TRAZA.so and NADA.so"
#endif

namespace {

using rt::Act;

// Both tests drive the windows through the scripted driver, which is global to the runtime while a
// test runs. SetUp prepares the demo company, the rights, the PLT rows and an open period. A test
// then scripts the acts for each window, calls WINEJECDLL and reads the driver's log, the trace
// and the list of opened files.
class Runner : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(false);
        // The run passes through two windows, the period window and the launcher it opens, so the
        // user is granted a right on each.
        for (const char* key : {"Demla:WinEjecDLL", "bafu:winSlcDLL"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::OpenedHere plt(PLT);
        // These codes are the names the second test types into "?loc:dll".
        for (const char* code : {"TRAZA", "NADA"}) {
            PLT.clear();
            PLT.POLITICA = code;
            ASSERT_TRUE(PLT.add()) << rt::driver_message();
        }
        // The folder and the environment variable are set before any window runs. The last
        // argument of setenv is 1, so a trace path left by an earlier test is overwritten.
        rt::set_library_folder(NOMINA_RUNNER_DIR);
        ::setenv("NOMINA_RUNNER_TRACE", rt::trace_path().c_str(), 1);
        rt::set_driver(driver);
        rt::reset_desktop_records();
        // Year 2026, month 12, period 1 is the starting point that each case changes in one
        // respect.
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
    }
    // The driver and the folder are global settings, so they are put back before the base class
    // tears down.
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_library_folder("");
        DbTest::TearDown();
    }
    // Counts log lines that contain the text. A line holding it twice counts once.
    long seen(const std::string& text) const {
        long n = 0;
        for (const std::string& l : driver->log())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Runner, AceptarIsOfferedOnlyForAPeriodOfTheCalendar) {
    struct Case {
        const char* what;
        const char* month_a;  // GLO.MES_M at opening
        const char* period;   // GLO.PRD at opening
        std::vector<Act> acts;
        bool offered;
    };
    // In the last row the period is valid at opening and becomes 7 by typing. The button is still
    // offered, because this check belongs to the opening; the next test covers what the run does
    // with such a period.
    const std::vector<Case> cases = {
        {"everything in place", "12", "1", {}, true},
        {"no accounting month", "", "1", {}, false},
        {"a period the calendar lacks", "12", "7", {}, false},
        {"the period changed by hand after the check",
         "12",
         "1",
         {Act::type("?GLO:PRD", "7")},
         true},
    };
    for (const Case& c : cases) {
        TOSK::MOD.MES_M = c.month_a;
        GLO.PRD = c.period;
        std::vector<Act> acts = c.acts;
        // The press is scripted even where the button should be missing: the driver then logs a
        // "rechaza" line, which is what the check below looks for.
        acts.push_back(Act::press("?OKBUTTON"));
        // Pressed, "Aceptar" ends the window; refused, "Cancelar" does.
        if (!c.offered) acts.push_back(Act::press("?CANCEL"));
        // Without this the refusals of earlier cases would be counted again.
        driver->clear_log();
        driver->script("Demla:WinEjecDLL", acts);
        if (c.offered) driver->script("bafu:winSlcDLL", {Act::press("?Close")});
        DEMLA::WINEJECDLL();
        EXPECT_EQ(seen("rechaza Demla:WinEjecDLL ?OKBUTTON") == 0, c.offered) << c.what;
        EXPECT_EQ(seen("sin respuesta"), 0) << c.what;
    }
}

TEST_F(Runner, TheRunChecksBothCalendarsAndShowsTheTraceOnlyWhenItGrew) {
    struct Case {
        const char* what;
        std::vector<Act> acts;           // before "Aceptar"
        std::vector<Act> launcher;       // the launcher's window
        std::vector<std::string> trace;  // after the two header lines
        bool opened;
    };
    // The expected month text is the year followed by the month as typed: 2026 and 13 give 202613.
    const std::vector<Case> cases = {
        {"a period changed by hand",
         {Act::type("?GLO:PRD", "7")},
         {},
         {"CALENDARIO de proceso NO UBICADO"},
         false},
        {"an accounting month not in the calendar",
         {Act::type("?GLO:MES_M", "13")},
         {},
         {"CALENDARIO CONTABLE NO UBICADO 202613 COMPANIA PRINCIPAL"},
         false},
        {"a library that writes nothing",
         {},
         {Act::type("?loc:dll", "NADA"), Act::press("?Button2")},
         {},
         false},
        {"a library that writes a line",
         {},
         {Act::type("?loc:dll", "TRAZA"), Act::press("?Button2")},
         {" TRAZA: el proceso externo escribio una linea"},
         true},
        {"the launcher cancelled", {}, {Act::press("?Close")}, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<Act> acts = c.acts;
        acts.push_back(Act::press("?OKBUTTON"));
        driver->clear_log();
        driver->script("Demla:WinEjecDLL", acts);
        driver->script("bafu:winSlcDLL", c.launcher);
        // Opened files are counted per case, so the records start empty each time.
        rt::reset_desktop_records();
        // The earlier runs' lines stay: this run's begin after them, under its own heading.
        const std::size_t earlier = trace().size();
        DEMLA::WINEJECDLL();
        std::vector<std::string> lines = trace();
        // Also protects the access to lines[0] below, which needs at least one new line.
        ASSERT_GT(lines.size(), earlier) << c.what;
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(earlier));
        // rfind with position 0 is a "starts with" test; the rest of the heading varies with the
        // run.
        EXPECT_EQ(lines[0].rfind("==== Demla:WinEjecDLL: usuario ", 0), 0u) << lines[0];
        // With the heading gone, two header lines remain, and then the case's own lines from index
        // 2.
        lines.erase(lines.begin());
        if (!c.trace.empty()) {
            // Fatal on purpose of indexing: for TRAZA the size must be 2 + 1 = 3 before lines[2]
            // is read.
            ASSERT_EQ(lines.size(), 2 + c.trace.size()) << c.what;
            EXPECT_EQ(
                lines[0].rfind("Para el Proceso WinEjecDLL - Ejecucion de Dlls por Periodos ", 0),
                0u)
                << c.what;
            for (std::size_t i = 0; i < c.trace.size(); ++i) EXPECT_EQ(lines[2 + i], c.trace[i]);
        } else {
            EXPECT_EQ(lines.size(), 2u) << c.what << ": the header alone";
        }
        EXPECT_EQ(rt::opened_files().size(), c.opened ? 1u : 0u) << c.what;
        EXPECT_EQ(seen("sin respuesta"), 0) << c.what;
        // The acts type straight into these globals, so a 7 or a 13 would otherwise reach the next
        // case.
        GLO.PRD = "1";
        TOSK::MOD.MES_M = "12";
    }
}

}  // namespace
