// The lookup library's start-up (once, chaining GUNT, BRAM and KRIP in that order) and
// the window that runs an outside process by name: who may open it, what "Aceptar" runs
// and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/gunt.h"
#include "data/schema.h"
#include "data/tables/plt.h"
#include "data/weplo.h"
#include "lookup/toska.h"
#include "runtime/callbyname.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

#ifndef NOMINA_PROCESS_DIR
#error "NOMINA_PROCESS_DIR must name the folder that holds PRUEB.so"
#endif

namespace {

TEST(LookupStartup, InitRunsOnceAndChainsInOrderAsKillDoes) {
    TOSKA::reset_for_tests();
    // A shut-down before any start-up still runs once, in the start-up's order.
    TOSKA::KILL();
    EXPECT_EQ(TOSKA::chained_calls(),
              (std::vector<std::string>{"GUNT:KILL", "BRAM:KILL", "KRIP:KILL"}));
    TOSKA::KILL();
    EXPECT_EQ(TOSKA::chained_calls().size(), 3u);

    rt::ErrorManager host_errors, other_errors;
    rt::IniFile host_ini, other_ini;
    TOSKA::INIT(&host_errors, &host_ini);
    TOSKA::INIT(&other_errors, &other_ini);  // the second module's call changes nothing
    EXPECT_EQ(&TOSKA::errors_in_use(), &host_errors);
    EXPECT_EQ(&TOSKA::ini_in_use(), &host_ini);
    // The calls are recorded one after another, so the three of the early shut-down stay in front.
    // The second INIT, with its other manager and file, adds nothing: six entries in all.
    EXPECT_EQ(TOSKA::chained_calls(),
              (std::vector<std::string>{"GUNT:KILL", "BRAM:KILL", "KRIP:KILL", "GUNT:INIT",
                                        "BRAM:INIT", "KRIP:INIT"}));
    EXPECT_EQ(TOSKA::own_ini().path(), "TOSKa.INI");
    // Every table reports through the manager the host gave.
    EXPECT_EQ(PLT.errors(), &host_errors);
    // The manager and the file are locals of this test. The library and the tables hold pointers
    // to them, so these are taken back before the locals go out of scope.
    TOSKA::reset_for_tests();
    for (rt::Table* t : data::all_tables()) t->set_errors(nullptr);
    EXPECT_EQ(&TOSKA::errors_in_use(), &TOSKA::own_errors());
}

TEST(LookupStartup, ProceduresWithoutArgumentsAreFoundByName) {
    EXPECT_EQ(rt::find_procedure("Bafu:WinSlcDll"), &BAFU::WINSLCDLL);
    EXPECT_EQ(rt::find_procedure("TOSKA:KILL"), &TOSKA::KILL);
}

constexpr const char* kKey = "BAFU:WINSLCDLL";

// The scripted driver stands in for a user: a test gives the acts for each window by key, calls
// the procedure and then reads the log. The runtime and the test share the driver, so the log can
// still be read after the call.
struct Launcher : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        rt::set_library_folder(NOMINA_PROCESS_DIR);
        ::unsetenv("NOMINA_PRUEB_RAN");
        // The last two codes are on the list like the others, so when they are refused it is for
        // the separator in the name and not for being unlisted. PRUEB is the code whose library
        // lies in the folder; FALTA is listed without one.
        for (const char* code : {"PRUEB", "FALTA", "OTRA", "..\\ab", "a/b"}) policy(code);
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "bafu:winSlcDLL", true, true, true, false));
    }
    void TearDown() override {
        rt::set_library_folder("");
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    void policy(const char* code) {
        PLT.open();
        PLT.clear();
        PLT.POLITICA = code;
        ASSERT_TRUE(PLT.add()) << rt::driver_message();
    }
    // The library is not linked to the test, so the environment variable it sets is the sign that
    // it ran. An unset variable reads as an empty text, since a string cannot be built from a null
    // pointer.
    static std::string ran() {
        const char* v = std::getenv("NOMINA_PRUEB_RAN");
        return v ? v : "";
    }
    bool has(const std::string& line) const {
        for (const auto& l : d->log()) {
            if (l == line) return true;
        }
        return false;
    }
};

TEST_F(Launcher, AUserWithoutTheRightSeesNothingOpen) {
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "bafu:winSlcDLL"));
    // The script would type a code that can run and accept it if the window opened, so both checks
    // below pass only when the missing right stops the procedure first.
    d->script(kKey, {rt::Act::type("?loc:dll", "PRUEB"), rt::Act::press("?Button2")});
    BAFU::WINSLCDLL();
    EXPECT_EQ(d->count_of("abre"), 0);
    EXPECT_EQ(ran(), "");
}

TEST_F(Launcher, AcceptRunsOnlyAListedPlainNameFromTheLibraryFolder) {
    struct Case {
        const char* what;
        std::vector<rt::Act> acts;
        const char* message;  // the message shown; empty: none
        bool runs;
    };
    // A refused code is all a case gives, and the awaited line is put together around it: FALTA
    // becomes "mensaje Error de Ejecución del DLL : 0FALTA / No encontrado". The blank entry is
    // the one case that gives its whole message.
    const std::string missing = "mensaje Error de Ejecución del DLL : 0";
    const Case cases[] = {
        {"a blank entry",
         {rt::Act::press("?Button2"), rt::Act::close()},
         "mensaje Debe Indicar Proceso ",
         false},
        {"a listed code whose library is in the folder",
         {rt::Act::type("?loc:dll", "PRUEB"), rt::Act::press("?Button2")},
         "",
         true},
        {"a listed code whose library is missing",
         {rt::Act::type("?loc:dll", "FALTA"), rt::Act::press("?Button2"), rt::Act::close()},
         "FALTA",
         false},
        // The look-up is cancelled, the entry keeps the typed code, "Aceptar" refuses it.
        {"an unlisted code after a cancelled look-up",
         {rt::Act::type("?loc:dll", "ZZZ"), rt::Act::press("?Button2"), rt::Act::close()},
         "ZZZ",
         false},
        {"a listed code that names a path",
         {rt::Act::type("?loc:dll", "..\\ab"), rt::Act::press("?Button2"), rt::Act::close()},
         "..\\ab",
         false},
        {"a listed code with a folder separator",
         {rt::Act::type("?loc:dll", "a/b"), rt::Act::press("?Button2"), rt::Act::close()},
         "a/b",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the variable serve all the cases, so both are emptied before each; otherwise
        // the messages of one case would be counted in the next.
        d->clear_log();
        ::unsetenv("NOMINA_PRUEB_RAN");
        d->script(kKey, c.acts);
        d->script("KRIPO:BRWPLT", {rt::Act::close()});
        BAFU::WINSLCDLL();
        EXPECT_EQ(d->count_of("abre bafu:winSlcDLL"), 1) << testing::PrintToString(d->log());
        EXPECT_EQ(ran(), c.runs ? "PRUEB 1" : "") << testing::PrintToString(d->log());
        // A call closes the window; a refusal leaves it open for the script's close.
        EXPECT_EQ(d->count_of("cierra bafu:winSlcDLL completado"), c.runs ? 1 : 0)
            << testing::PrintToString(d->log());
        if (c.runs) {
            EXPECT_EQ(d->count_of("mensaje"), 0) << testing::PrintToString(d->log());
            EXPECT_EQ(BAFU::last_call_result(), 0);
        } else if (std::string(c.message).rfind("mensaje", 0) == 0) {
            EXPECT_TRUE(has(c.message)) << testing::PrintToString(d->log());
        } else {
            EXPECT_TRUE(has(missing + c.message + " / No encontrado"))
                << testing::PrintToString(d->log());
        }
        // The window stays open after a refusal: the script's close ends it.
        EXPECT_EQ(d->count_of("sin respuesta"), 0) << testing::PrintToString(d->log());
        // Only the last ran; each call of the library counts on.
        if (c.runs) ::unsetenv("NOMINA_PRUEB_RAN");
    }
}

TEST_F(Launcher, ACodePickedInTheLookupIsRun) {
    // "..." shows the policies in code order; the last, PRUEB, is picked.
    d->script(kKey, {rt::Act::press("?CallLookup"), rt::Act::press("?Button2")});
    // With case ignored the five codes sort as ..\ab, a/b, FALTA, OTRA, PRUEB, which makes PRUEB
    // row 5. A policy added to SetUp that sorts before it moves this number.
    d->script("KRIPO:BRWPLT", {rt::Act::select("?Browse:1", 5), rt::Act::press("?Select")});
    BAFU::WINSLCDLL();
    EXPECT_EQ(d->count_of("abre KRIPO:BRWPLT"), 1) << testing::PrintToString(d->log());
    // The library counts its own calls and an earlier test may already have raised the number, so
    // only the start of the text is compared.
    EXPECT_EQ(ran().rfind("PRUEB ", 0), 0u) << testing::PrintToString(d->log());
    EXPECT_EQ(d->count_of("mensaje"), 0) << testing::PrintToString(d->log());
}

TEST_F(Launcher, TypingAnUnlistedCodeOpensTheLookup) {
    // The look-up button is not pressed here: entering an unlisted code opens the list by itself.
    // Nothing runs, because the window is closed without accepting.
    d->script(kKey, {rt::Act::type("?loc:dll", "NADA"), rt::Act::close()});
    d->script("KRIPO:BRWPLT", {rt::Act::close()});
    BAFU::WINSLCDLL();
    EXPECT_EQ(d->count_of("abre KRIPO:BRWPLT"), 1) << testing::PrintToString(d->log());
    EXPECT_EQ(ran(), "");
}

TEST_F(Launcher, AltF12AsksWithTheModulesNames) {
    WEP.CNFOPCION = "1.0";
    d->script(kKey,
              {rt::Act::key_press(rt::kAltF12), rt::Act::key_press(rt::kAltF11), rt::Act::close()});
    clear_weplo_requests();
    BAFU::WINSLCDLL();
    EXPECT_EQ(d->count_of("pregunta Define Seguridad en TOSKa| para el Procedimiento :| ? "
                          "bafu:winSlcDLL"),
              1)
        << testing::PrintToString(d->log());
    // The question shows the procedure's name with its colon, while the request carries it with an
    // underscore.
    const auto requests = weplo_requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "O_TRAERTF bafu_winSlcDLL"),
              requests.end())
        << testing::PrintToString(requests);
}

}  // namespace
