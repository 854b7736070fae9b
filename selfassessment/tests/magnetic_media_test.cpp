// The magnetic media: the pair list rebuilt from the administrator branch services, the
// window's start checks and buttons, and the generation of each pair through its format
// library (the demo's, found by name in the installation's library folder).
#include "selfassessment/media/magnetic_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/context/classification.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/weplo.h"
#include "runtime/browse.h"
#include "runtime/callbyname.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/media/branch_list.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// A driver that lets a test act between the window's steps.
struct Hooked : rt::ScriptedDriver {
    std::function<void(rt::Window&)> on_display;
    std::function<void(std::string_view)> on_text;
    void displayed(rt::Window& w) override {
        if (on_display) on_display(w);
        rt::ScriptedDriver::displayed(w);
    }
    void on_notice(std::string_view text, std::string_view caption, rt::Icon icon) override {
        if (on_text) on_text(text);
        rt::ScriptedDriver::on_notice(text, caption, icon);
    }
};

struct MagneticMedia : testkit::DbTest {
    std::shared_ptr<Hooked> d = std::make_shared<Hooked>();

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        QIRNA::MOD = QIRNA::QirnaModule{};
        QIRNA::generated_pairs().clear();
        GLO.QCL.free();
        for (const char* k : {"Beno2:Aut505", "Qirna:WinClaAMA", "Qirna:FrmQclEmp"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, false, false, false, false));
        exec("INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('B01', 'Norte'), ('B02', 'Sur')");
        exec(
            "INSERT INTO ESS (EMP_SS, DESCRIPCION, CODIGO, FMT_ARCH, NOMB_ARCH, IDEN_ADM, DV) "
            "VALUES ('EPS1', 'Salud Uno', 'EPS1', 'PLDEMO', 'SALUD', '900100001', '1'), "
            "('AFP1', 'Pensiones Uno', 'AFP1', 'NOESTA', 'PENS', '900100002', '2'), "
            "('ARL1', 'Riesgos Uno', '14-23', 'PLDEMO', 'RIESG', '900100003', '3')");
        exec("INSERT INTO PSS (ARP) VALUES ('ARL1')");
        exec(
            "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO) VALUES "
            "('E1', 'D1', 'EPS1', 'B01', 'SA')");
        // The risk administrator's pair has three services and no record.
        exec(
            "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS1', 'B01', 'SA'), "
            "('AFP1', 'B01', 'PE'), ('ARL1', 'B02', 'R1'), ('ARL1', 'B02', 'R2'), "
            "('ARL1', 'B02', 'R3')");
        record("EPS1", "D1", 1000000, 40000);
        record("EPS1", "D2", 2000000, 80000);
        record("AFP1", "D1", 1000000, 160000);
    }
    void TearDown() override {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    void exec(const std::string& sql) { ASSERT_TRUE(db().exec(sql)) << sql; }
    void record(const char* entity, const char* document, double base, double contribution,
                const char* month = "12") {
        exec(std::string("INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, "
                         "DOCTO_IDENT, TIPO_ID, APELL_NOMB, DIAS_COT, IBC, COTIZ_OBL, CCOSTO) "
                         "VALUES ('2026', '") +
             month + "', '" + entity + "', 'B01', 'SA', '" + document + "', '" + document +
             "', 'C', 'Persona " + document + "', 30, " + std::to_string(base) + ", " +
             std::to_string(contribution) + ", '" + (document[1] == '1' ? "100" : "200") + "')");
    }
    std::string value(const std::string& sql) { return testkit::query_value(sql); }
    std::string pairs() {
        return testkit::query_joined("SELECT EMP_SS, SUCURSAL FROM ESU ORDER BY 1, 2", "{}/{}",
                                     " ");
    }
    const QIRNA::GeneratedPair* pair(const std::string& entity) {
        for (const auto& p : QIRNA::generated_pairs())
            if (p.entity == entity) return &p;
        return nullptr;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string medium(const std::string& name) {
        return testkit::read_file(
            (std::filesystem::path(rt::trace_path()).parent_path() / name).string());
    }
    // The rows the list showed at its last Display, each "a | b | c".
    std::vector<std::string> rows_shown() {
        std::vector<std::string> last, current;
        const std::string head = "fila Beno2:Aut505 ?Browse:1 | ";
        for (const std::string& l : d->log()) {
            if (l.rfind(head, 0) == 0) current.push_back(l.substr(head.size()));
            if (l == "muestra Beno2:Aut505") {
                last = current;
                current.clear();
            }
        }
        return last;
    }
    long logged(const std::string& start) const { return d->count_of(start); }
};

TEST(MagneticMediaFileName, StemYearMonthAndBranchCutAtTwentyFive) {
    const struct {
        const char *stem, *year, *month, *branch, *name;
    } cases[] = {
        {"PLANO", "2008", "03", "01250", "PLANO0803.012"},
        {"AFP001", "2026", "12", "PRINCIPAL", "AFP0012612.PRI"},
        {"EPS", "2026", "3", "B1", "EPS263.B1"},  // the month as stored, no zero added
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "2026", "12", "B01", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"ABCDEFGHIJKLMNOPQRSTUV", "2026", "12", "B01", "ABCDEFGHIJKLMNOPQRSTUV261"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QIRNA::magnetic_media_file_name(c.stem, c.year, c.month, c.branch), c.name)
            << c.stem;
    }
}

TEST_F(MagneticMedia, ThePairListIsRebuiltWithOrWithoutTheRecordsCheck) {
    exec("INSERT INTO ESU (EMP_SS, SUCURSAL) VALUES ('OLD', 'GONE')");
    // Every pair of ESV once; the old pair gone.
    EXPECT_EQ(QIRNA::rebuild_branch_list(false), 3);
    EXPECT_EQ(pairs(), "AFP1/B01 ARL1/B02 EPS1/B01");
    EXPECT_EQ(GLO.TREG, 0);
    // Only the pairs with records of the period: the three services of the risk pair
    // probed, the pair never listed; it still counts as a candidate each time it is met.
    EXPECT_EQ(QIRNA::rebuild_branch_list(true), 5);
    EXPECT_EQ(pairs(), "AFP1/B01 EPS1/B01");
    // Another period: no pair has records.
    GLO.MES = "11";
    EXPECT_EQ(QIRNA::rebuild_branch_list(true), 5);
    EXPECT_EQ(pairs(), "");
}

TEST_F(MagneticMedia, TheStartChecksCloseTheWindowAfterTheRebuildOrBeforeIt) {
    // No affiliation: the message, the list rebuilt all the same, the window shut at once.
    exec("DELETE FROM ESE");
    exec("INSERT INTO ESU (EMP_SS, SUCURSAL) VALUES ('OLD', 'GONE')");
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    EXPECT_EQ(logged("mensaje No hay empleados para procesar / Atención"), 1);
    EXPECT_EQ(pairs(), "AFP1/B01 ARL1/B02 EPS1/B01");
    EXPECT_TRUE(QIRNA::generated_pairs().empty());

    // No branch: ESU untouched, nothing opens.
    d->clear_log();
    exec("INSERT INTO ESU (EMP_SS, SUCURSAL) VALUES ('OLD', 'GONE')");
    exec("DELETE FROM SUC");
    BENO2::AUT505({});
    EXPECT_EQ(logged("mensaje No hay sucursales para procesar"), 1);
    EXPECT_EQ(logged("abre Beno2:Aut505"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESU WHERE EMP_SS = 'OLD'"), "1");
}

TEST_F(MagneticMedia, TodosGeneratesEveryPairThroughItsLibraryOrSaysWhyNot) {
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    ASSERT_EQ(QIRNA::generated_pairs().size(), 3u);
    // The list: administrator, its name, format, NIT and digit, branch and its name.
    const std::vector<std::string> rows = rows_shown();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "0 | EPS1 | Salud Uno | PLDEMO | 900100001 | 1 | B01 | Norte");

    // A library that is not there: said after the prompt, nothing called.
    const QIRNA::GeneratedPair* afp = pair("AFP1");
    ASSERT_NE(afp, nullptr);
    EXPECT_EQ(afp->records, 1);
    EXPECT_EQ(afp->file, "PENS2612.B01");
    EXPECT_FALSE(afp->called);
    EXPECT_TRUE(has(afp->trace, "Formato dll no encontrado NOESTA Para Empresa AFP1 Sucursal B01"));
    EXPECT_EQ(logged("mensaje No se generó el archivo PENS2612.B01 de AFP1 sucursal B01: la "
                     "administradora no tiene formato de medio magnético, o su biblioteca no está "
                     "instalada / Medios magnéticos"),
              1);

    // A pair without records: the line with the year only, no prompt, no call.
    const QIRNA::GeneratedPair* arl = pair("ARL1");
    ASSERT_NE(arl, nullptr);
    EXPECT_EQ(arl->records, 0);
    EXPECT_FALSE(arl->called);
    EXPECT_TRUE(
        has(arl->trace,
            " No existen Afiliados - Revise AMA Periodo 2026 Para Empresa ARL1 Sucursal B02"));
    EXPECT_EQ(logged("mensaje No se generó el archivo RIESG"), 0);
    EXPECT_EQ(logged("mensaje Archivo RIESG"), 0);

    // The demo's library: its file beside the trace, a line a record and the sums; the risk
    // administrator's code and name handed over in GLO.STRING; the trace shown.
    const QIRNA::GeneratedPair* eps = pair("EPS1");
    ASSERT_NE(eps, nullptr);
    EXPECT_TRUE(eps->called);
    EXPECT_TRUE(eps->handed);
    EXPECT_EQ(logged("mensaje Archivo SALUD2612.B01 de EPS1 sucursal B01 generado con 2 registros "
                     "/ Medios magnéticos"),
              1);
    EXPECT_TRUE(has(eps->trace, " Archivo SALUD2612.B01 generado con 2 registros"));
    const std::string file = medium("SALUD2612.B01");
    EXPECT_NE(file.find("C D1                  Persona D1                              SA30"
                        "000001000000000000040000000000000000"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("T00000002000000003000000000000000120000"), std::string::npos) << file;
    EXPECT_EQ(GLO.STRING.str().substr(0, 32), rt::fit_fixed("14Riesgos Uno", 32));
    EXPECT_EQ(rt::opened_files().back(), rt::trace_path());
    EXPECT_EQ(GLO.TREG, 0);
}

// The window reads the month's records as its command does: never while a self-assessment of
// the month rewrites them (told, naming the run, no pair generated); that run ended, it
// generates.
TEST_F(MagneticMedia, ASelfAssessmentRewritingTheMonthsRecordsKeepsTheMediaOut) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::MonthRecordsLock writing;
    ASSERT_EQ(writing.take(other, data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar", "2026",
                           "12", "luis"),
              data::RunLock::Outcome::Taken)
        << writing.why();
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    EXPECT_TRUE(QIRNA::generated_pairs().empty());
    bool told = false;
    for (const std::string& l : d->log())
        told |=
            l.rfind(
                "mensaje MEDIOS MAGNETICOS NO GENERADOS: la generación de los medios magnéticos no "
                "se hace mientras la autoliquidación de 2026/12 está en curso (",
                0) == 0 &&
            l.find("luis") != std::string::npos;
    EXPECT_TRUE(told) << testing::PrintToString(d->log());
    writing.release();
    other.close();
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    EXPECT_EQ(QIRNA::generated_pairs().size(), 3u);
}

TEST_F(MagneticMedia, AFormatThatNamesAPathIsNeverLoaded) {
    for (const char* format : {"../x", "a/b", ""}) {
        SCOPED_TRACE(format);
        QIRNA::generated_pairs().clear();
        exec(std::string("UPDATE ESS SET FMT_ARCH = '") + format + "' WHERE EMP_SS = 'EPS1'");
        d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
        BENO2::AUT505({});
        const QIRNA::GeneratedPair* eps = pair("EPS1");
        ASSERT_NE(eps, nullptr);
        EXPECT_FALSE(eps->called);
        EXPECT_TRUE(has(eps->trace,
                        std::string("Formato dll no encontrado ") + format + " Para Empresa EPS1"));
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::path(rt::trace_path()).parent_path() / "SALUD2612.B01", ec));
    }
}

TEST_F(MagneticMedia, ALibraryThatWritesNothingTracesOnlyItsHeadingAndOpensNothing) {
    rt::set_library_folder(NOMINA_QIRNA_PLUGIN_DIR);
    ::unsetenv("NOMINA_SILENT_RAN");
    exec("UPDATE ESS SET FMT_ARCH = 'SILENT' WHERE EMP_SS = 'EPS1'");
    const std::size_t opened = rt::opened_files().size();
    d->script("Beno2:Aut505",
              {Act::double_click("?Browse:1", 3), Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::AUT505({});
    rt::set_library_folder("");
    ASSERT_EQ(QIRNA::generated_pairs().size(), 1u);
    EXPECT_TRUE(QIRNA::generated_pairs()[0].called);
    EXPECT_NE(std::getenv("NOMINA_SILENT_RAN"), nullptr);
    EXPECT_TRUE(QIRNA::generated_pairs()[0].trace.empty());
    // The run's heading alone: its section line and the two lines naming the process and
    // the user; the trace not opened.
    const std::vector<std::string> lines = trace();
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("==== Beno2:Aut505: usuario ", 0), 0u) << lines[0];
    EXPECT_EQ(rt::opened_files().size(), opened);
}

TEST_F(MagneticMedia, ClassifiedEachPairAsksItsOwnClassification) {
    // The three openings: nothing chosen, cancelled, a cost centre chosen.
    const QIRNA::ClassificationScript cs = QIRNA::classification_script(
        QIRNA::ClassificationWindow::Records, {{"Centro Costo", "100", "100"}});
    std::vector<Act> window{Act::press("?Continuar"), Act::press("?Cancelar")};
    window.insert(window.end(), cs.window_acts.begin(), cs.window_acts.end());
    d->script(cs.window_key, window);
    d->script(cs.form_key, cs.form_acts);
    d->script("Beno2:Aut505",
              {Act::type("?GLO:CLASIFICAMG", "1"), Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    EXPECT_EQ(logged("abre " + cs.window_key), 3);
    EXPECT_EQ(logged("mensaje No indicó la clasificación  /  Se generan sin selección "), 1);
    EXPECT_EQ(logged("mensaje Proceso Cancelado de generacion  /  proceso no Continuado "), 1);
    ASSERT_EQ(QIRNA::generated_pairs().size(), 3u);
    EXPECT_FALSE(pair("AFP1")->skipped);  // nothing chosen: generated unclassified
    EXPECT_TRUE(pair("ARL1")->skipped);
    // The library took the classification: only the record of cost centre 100.
    EXPECT_TRUE(has(pair("EPS1")->trace, " Archivo SALUD2612.B01 generado con 1 registros"));
    EXPECT_EQ(QIRNA::MOD.CLASIFICAMG, 1);  // kept for the process
}

TEST_F(MagneticMedia, ProcesarMarcadosKeepsTheMarkOfAPairDeletedMeanwhile) {
    // The first row marked; its pair deleted before the process.
    bool gone = false;
    d->on_display = [&](rt::Window& w) {
        auto* list = dynamic_cast<rt::BrowseWindow*>(&w);
        if (gone || !list || w.key() != "Beno2:Aut505" || list->marks().empty() ||
            !list->marks()[0])
            return;
        gone = rt::thread_connection().exec("DELETE FROM ESU WHERE EMP_SS = 'AFP1'");
    };
    d->script("Beno2:Aut505", {Act::double_click("?Browse:1", 1), Act::double_click("?Browse:1", 3),
                               Act::press("?Procesar"), Act::press("?Salir")});
    BENO2::AUT505({});
    ASSERT_TRUE(gone);
    ASSERT_EQ(QIRNA::generated_pairs().size(), 1u);
    EXPECT_EQ(QIRNA::generated_pairs()[0].entity, "EPS1");
    const std::vector<std::string> rows = rows_shown();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 8), "1 | AFP1");
    EXPECT_EQ(rows[2].substr(0, 8), "0 | EPS1");
}

TEST_F(MagneticMedia, TheDestinationDatabaseIsCountedOnlyUnderAPlainName) {
    QIRNA::generated_pairs().clear();
    exec("INSERT INTO VSV (IDVARIABLE, DATO) VALUES ('Autol:BDDestino', 'x; DROP TABLE AMA')");
    exec("UPDATE VSV SET DATO = 'x; DROP TABLE AMA' WHERE IDVARIABLE = 'Autol:BDDestino'");
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    const QIRNA::GeneratedPair* eps = pair("EPS1");
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->records, 2);  // the local records
    EXPECT_TRUE(has(eps->trace, "Autol:BDDestino no es un nombre de base de datos valido"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA"), "3");

    // A database of that plain name: its records are counted.
    const std::string name = "destino_mm";
    const std::string table = " (ANO TEXT, MES TEXT, EMP_SS TEXT, SUCURSAL TEXT, EMPLEADO TEXT)";
    const std::string rows =
        " VALUES ('2026', '12', 'EPS1', 'B01', 'X1'), ('2026', '12', "
        "'EPS1', 'B01', 'X2'), ('2026', '12', 'EPS1', 'B01', 'X3')";
    if (db().postgres()) {
        exec("CREATE SCHEMA " + name + "; CREATE TABLE " + name + ".AMA" + table +
             "; INSERT INTO " + name + ".AMA" + rows);
    } else {
        rt::Connection other;
        ASSERT_TRUE(other.open(
            (std::filesystem::path(db().path()).parent_path() / (name + ".db")).string()));
        ASSERT_TRUE(other.exec("CREATE TABLE AMA" + table + "; INSERT INTO AMA" + rows));
        other.close();
    }
    exec("UPDATE VSV SET DATO = '" + name + "' WHERE IDVARIABLE = 'Autol:BDDestino'");
    QIRNA::generated_pairs().clear();
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    BENO2::AUT505({});
    eps = pair("EPS1");
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->records, 3);
    if (db().postgres()) exec("DROP SCHEMA " + name + " CASCADE");
}

TEST_F(MagneticMedia, TheMainWindowStartsItOnItsOwnThreadAndThePeriodIsReadPerPair) {
    exec(
        "INSERT INTO CAT (ANO, MES, TIPO_PLANILLA, F_INI, F_FIN) VALUES ('2026', '12', 'I', "
        "'20261201', '20261231')");
    ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:autoliquidacion", true, true, true, false));
    // The period changed while the first pair's notice is shown: the later pairs take it.
    d->on_text = [](std::string_view text) {
        if (text.find("de AFP1 sucursal B01") != std::string_view::npos) GLO.MES = "11";
    };
    d->script("Beno2:autoliquidacion", {Act::press("?Button6"), Act::press("?Close")});
    d->script("Beno2:Aut505", {Act::press("?Todos"), Act::press("?Salir")});
    {
        // As the host runs a window: under the UI lock, which the window's thread takes in
        // turn while the main window waits.
        rt::UiLockHolder held;
        BENO2::AUTOLIQUIDACION();
    }
    rt::wait_all_threads();
    ASSERT_EQ(QIRNA::generated_pairs().size(), 3u);
    EXPECT_EQ(pair("AFP1")->records, 1);
    EXPECT_EQ(pair("EPS1")->records, 0);
    bool stack = false;
    for (int n = 2; n < 64; ++n) stack = stack || rt::thread_stack_asked(n) == 25000;
    EXPECT_TRUE(stack);
}

}  // namespace
