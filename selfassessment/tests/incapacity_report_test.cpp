// The incapacity report: the kinds and what each novelty prints (origin marks, certificate,
// certificate type), the line of the destination "Archivo", the page totals, and the pairs'
// list with its start checks, "Todos" and "Procesar Marcados".
#include "selfassessment/reports/incapacity_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/esu.h"
#include "data/weplo.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/tests/pdf_reading.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

// A driver whose destination dialog is cancelled the first `cancelled` times.
struct DeviceDriver : rt::ScriptedDriver {
    // Counts down: each destination dialog uses one up, so with 1 the first dialog is cancelled
    // and the next gets its prepared answer.
    int cancelled = 0;
    int cancels_seen = 0;
    std::optional<std::string> dialog_answer(std::string_view what,
                                             std::string_view title) override {
        // Only the destination dialog can be cancelled here; the empty optional is the cancel, and
        // other questions go on to the base driver's answers.
        if (what == "O_GETDEV" && cancelled > 0) {
            --cancelled;
            ++cancels_seen;
            return std::nullopt;
        }
        return rt::ScriptedDriver::dialog_answer(what, title);
    }
};

// Every test starts from the same three entity and branch pairs and nine novelties. The reports
// run through the real procedures, and the tests read back what each run recorded in the global
// list of runs.
struct IncapacityReport : testkit::DbTest {
    // Shared with the runtime, so a test can still add scripts and read the log while the windows
    // run.
    std::shared_ptr<DeviceDriver> d = std::make_shared<DeviceDriver>();
    testkit::TempDir out;

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        // One right for each procedure the tests open: the kind window, the pairs' list and the
        // report itself.
        for (const char* key : {"aut670", "Beno2:Aut6701", "oincapac"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", key, false, false, false, false));
        WEP.TMPFILE = out.file("incapacidades");
        // The period matches the default month of novelty(); a row stored under another month must
        // stay out of the reports.
        GLO.ANO = "2026";
        GLO.MES = "12";
        // The module's state and the list of runs are global and outlive a test, so they are
        // emptied here; otherwise the counts of runs would include those of an earlier test.
        QIRNA::MOD = QIRNA::QirnaModule{};
        QIRNA::incapacity_report_runs().clear();
        // B02 points to city 99999 and department 99, which get no row in CIU or DEP, so its
        // header has no names to find.
        exec(
            "INSERT INTO SUC (SUCURSAL, NIT, DV, DESCRIPCION, DIRECCION, TELEFONO, CIUDAD, "
            "DPTO) VALUES ('B01', '900100200', '7', 'Sede Norte', 'Calle 1', '6015550000', "
            "'11001', '11'), ('B02', '900100300', '1', 'Sede Sur', '', '', '99999', '99')");
        exec("INSERT INTO CIU (CIUDAD, NOMBRE) VALUES ('11001', 'Bogota')");
        exec("INSERT INTO DEP (DPTO, NOMBRE) VALUES ('11', 'Cundinamarca')");
        exec(
            "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('EPS1', 'Salud Uno'), "
            "('ARL1', 'Riesgos Uno'), ('AFP1', 'Pensiones Uno')");
        // These three rows are the pairs' list: AFP1 with B02, ARL1 with B01 and EPS1 with B01.
        exec(
            "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS1', 'B01', 'SA'), "
            "('ARL1', 'B01', 'RP'), ('AFP1', 'B02', 'PE')");
        exec(
            "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO) VALUES "
            "('E1', 'D1', 'EPS1', 'B01', 'SA')");
        exec("INSERT INTO PSS (ARP) VALUES ('ARL1')");
        // D9 is left out on purpose, as one novelty below belongs to a document without an
        // employee.
        exec(
            "INSERT INTO EMP (EMPLEADO, DOCTO_IDENT, CLASE_DOCTO, APELLIDO, NOMBRE) VALUES "
            "('E1', 'D1', 'C', 'Alba', 'Ana'), ('E2', 'D2', 'C', 'Baez', 'Beto')");
        // Each value is different, so a printed line can be traced to its row. Of EPS1's seven
        // rows five are reported: 500 has a blank type and 900 is of month 11.
        novelty("EPS1", "B01", "D1", "S", "1", "IG00123456", "", 100);
        novelty("EPS1", "B01", "D2", "M", "P", "", "LM76543210", 200);
        novelty("EPS1", "B01", "D1", "R", "H", "RR1", "", 300);
        novelty("EPS1", "B01", "D2", "X", "Z", "IG9", "LM9", 400);
        novelty("EPS1", "B01", "D1", "S", "", "", "", 500);  // no incapacity
        novelty("EPS1", "B01", "D9", "S", "1", "IG7", "", 600);
        novelty("ARL1", "B01", "D1", "R", "1", "", "", 700);
        novelty("AFP1", "B02", "D2", "S", "1", "", "", 800);
        novelty("EPS1", "B01", "D1", "S", "1", "", "", 900, "11");
    }
    // The driver is detached before the base class takes the database down, so the runtime does
    // not keep it for the next test.
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // with the failure recorded.
    void exec(const std::string& sql) { ASSERT_TRUE(db().exec(sql)) << sql; }
    void novelty(const char* entity, const char* branch, const char* doc, const char* origin,
                 const char* type, const char* illness, const char* maternity, double value,
                 const char* month = "12") {
        // The employee is "E" plus the document without its first letter, so "D1" gives "E1" and
        // "D9" gives "E9". Texts go into the SQL unescaped and must hold no quotes.
        exec(std::string("INSERT INTO NVS (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, DOCTO_IDENT, "
                         "EMPLEADO, COD_NOVEDAD, DIAS, SALARIO, VALOR, N_INCEG, N_LICMAT, "
                         "TIPO_I, ORIGEN_I, SERIE_I, COD_ENF) VALUES ('2026', '") +
             month + "', '" + entity + "', '" + branch + "', 'SA', '" + doc + "', 'E" + (doc + 1) +
             "', 'IGE', 5, 1234567.89, " + std::to_string(value) + ", '" + illness + "', '" +
             maternity + "', '" + type + "', '" + origin + "', '', 'A09')");
    }
    // The report of one pair to "Archivo".
    const QIRNA::IncapacityReportRun& report(const char* entity, const char* branch,
                                             const char* kind) {
        // The report takes its pair from the ESU record and its kind from the module, so both are
        // set before the call; clearing first drops fields left by the previous pair.
        ESU.clear();
        ESU.EMP_SS = entity;
        ESU.SUCURSAL = branch;
        QIRNA::MOD.ORI_INC = kind;
        d->answer("O_GETDEV", "Archivo");
        d->script("oincapac", {Act::press("?Close")});
        OINCAPAC();
        // The reference points into the global list of runs, so it must not be used after that
        // list is cleared.
        return QIRNA::incapacity_report_runs().back();
    }
};

// Certificates are cut to seven characters, "IG00123456" to "IG00123". Origin S prints the illness
// number and M the maternity one; R prints none, even for the row that holds "RR1".
TEST_F(IncapacityReport, EachKindListsItsNoveltiesWithTheirMarksAndCertificates) {
    // Days, salary and value are each filled with zeros to fifteen characters; the salary
    // 1234567.89 becomes "000001234567.89".
    const std::string tail = ",000000000000005,000001234567.89,";
    struct Case {
        const char* kind;
        std::vector<std::string> lines;
        std::string marks;  // the origin line of the first page's header
    } cases[] = {
        // In the order of origin and document; an origin of none of the three: no mark, no
        // certificate; a document no employee has: blank type, surname and name.
        {"Todas",
         {"C,E2,Baez,Beto,2,,LM76543,A09" + tail + "000000000200.00,",
          "C,E1,Alba,Ana,3,,,A09" + tail + "000000000300.00,",
          "C,E1,Alba,Ana,1,,IG00123,A09" + tail + "000000000100.00,",
          ",E9,,,1,,IG7,A09" + tail + "000000000600.00,",
          "C,E2,Baez,Beto,1,,,A09" + tail + "000000000400.00,"},
         "Maternidad X"},
        {"Salud",
         {"C,E1,Alba,Ana,1,,IG00123,A09" + tail + "000000000100.00,",
          ",E9,,,1,,IG7,A09" + tail + "000000000600.00,"},
         "Salud y Provisional X"},
        {"Riesgos",
         {"C,E1,Alba,Ana,3,,,A09" + tail + "000000000300.00,"},
         "Riesgos Profesionales X"},
        {"Maternidad",
         {"C,E2,Baez,Beto,2,,LM76543,A09" + tail + "000000000200.00,"},
         "Maternidad X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QIRNA::IncapacityReportRun& r = report("EPS1", "B01", c.kind);
        // Comparing the whole list checks order and count too, so a row of another month or kind
        // would fail here.
        EXPECT_EQ(r.export_lines, c.lines);
        ASSERT_FALSE(r.report.pages.empty());
        // The header marks follow the first novelty on the page, which is why "Todas", whose first
        // line is of origin M, expects the maternity mark.
        EXPECT_NE(r.report.pages[0].find(c.marks), std::string::npos) << r.report.pages[0];
        EXPECT_NE(r.report.pages[0].find("Bogota"), std::string::npos);
        EXPECT_NE(r.report.pages[0].find("Cundinamarca"), std::string::npos);
    }
    // The branch's city and department missing: blank, the line still printed.
    const QIRNA::IncapacityReportRun& r = report("AFP1", "B02", "Todas");
    // Only the novelty of 800 belongs to this pair; the size is asserted before the first page is
    // read.
    ASSERT_EQ(r.export_lines.size(), 1u);
    EXPECT_EQ(r.report.pages[0].find("Bogota"), std::string::npos);
    EXPECT_NE(r.report.pages[0].find("Sede Sur"), std::string::npos);
}

// Three pages: each footer's page total and the running total of every page so far.
TEST_F(IncapacityReport, ThePageFooterTotals) {
    // With the row of 700 from SetUp these make 81 lines, enough to reach a third page.
    for (int i = 0; i < 80; ++i) novelty("ARL1", "B01", "D2", "R", "1", "", "", 10);
    const QIRNA::IncapacityReportRun& r = report("ARL1", "B01", "Riesgos");
    ASSERT_EQ(r.report.pages.size(), 3u);
    // A figure as the page writes it: thousands after dots, decimals after a comma.
    const auto figure = [](const std::string& shown) {
        // The order matters: "1.234,50" loses its dots first and then gets a decimal point, giving
        // 1234.50. The other way round the decimal point would be removed as well.
        return rt::to_number(rt::replace_all(rt::replace_all(shown, ".", ""), ",", "."));
    };
    double running = 0;
    for (const std::string& page : r.report.pages) {
        double on_page = 0;
        std::string page_total, all_total;
        for (const auto& words : pdf_reading::line_words(page)) {
            // A detail line is known by the document class "C" as its first word and a decimal
            // comma in its last, which is the value.
            if (words.size() > 1 && (words[0] == "C") &&
                words.back().find(',') != std::string::npos)
                on_page += figure(words.back());
            // The two totals are told apart by their second word and their word count, the figure
            // being the last word.
            if (words.size() == 4 && words[0] == "Total" && words[1] == "Esta")
                page_total = words[3];
            if (words.size() == 5 && words[0] == "Total" && words[1] == "Todas")
                all_total = words[4];
        }
        // Added before the comparison, because the printed running total already includes its own
        // page.
        running += on_page;
        // The page total is compared as text, so its picture is checked too, while the running
        // total is compared as a number. Whole amounts keep the sums exact.
        EXPECT_EQ(page_total, rt::office_text(rt::num_text(on_page), "@n13.2"));
        EXPECT_EQ(figure(all_total), running);
    }
    // 80 novelties of 10 and one of 700; this also proves that the loop recognised every detail
    // line.
    EXPECT_EQ(running, 1500);
}

TEST_F(IncapacityReport, TheStartChecksKeepThePairsListClosed) {
    struct Case {
        const char* empty;
        std::string message;
    } cases[] = {{"ESE", "No hay empleados para procesar / Atención"},
                 {"SUC", "No hay sucursales para procesar / Atención"},
                 {"ESV", "No hay Administradoras sucursales Servicios / Atención"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.empty);
        // The fixture is rebuilt in each round to bring back the rows the previous round deleted,
        // so that just one table is empty at a time.
        testkit::DbTest::TearDown();
        SetUp();
        exec(std::string("DELETE FROM ") + c.empty);
        d->clear_log();
        // These presses are there in case the list opens; the checks below expect that it is never
        // shown and that no report runs.
        d->script("Beno2:Aut6701", {Act::press("?Todos"), Act::press("?Salir")});
        BENO2::AUT6701();
        EXPECT_EQ(d->count_of("mensaje " + c.message), 1);
        EXPECT_TRUE(QIRNA::incapacity_report_runs().empty());
        EXPECT_EQ(d->count_of("muestra Beno2:Aut6701"), 0);
    }
}

// "Todos": every pair, in the database's order; "Procesar Marcados" goes on after a pair
// whose destination dialog was cancelled, and the list comes back unmarked.
TEST_F(IncapacityReport, TheKindWindowAndThePairsList) {
    d->answer("O_GETDEV", "Pantalla");
    d->script("aut670", {Act::type("?GLO:ORI_INC", "Riesgos"), Act::press("?Aceptar"),
                         Act::press("?Cancelar")});
    d->script("Beno2:Aut6701",
              {Act::double_click("?Browse:1", 2), Act::press("?Todos"), Act::press("?Salir")});
    // One close for each of the three report windows.
    d->script("oincapac", std::vector<Act>(3, Act::press("?Close")));
    AUT670();
    // A reference to the global list, so it also shows the runs added after the clear further
    // down.
    const auto& runs = QIRNA::incapacity_report_runs();
    ASSERT_EQ(runs.size(), 3u);
    std::vector<std::string> done;
    for (const auto& r : runs) done.push_back(r.entity + " " + std::to_string(r.lines.size()));
    std::sort(done.begin(), done.end());
    // EPS1's risk novelty, ARL1's, none of AFP1's.
    EXPECT_EQ(done, (std::vector<std::string>{"AFP1 0", "ARL1 1", "EPS1 1"}));
    EXPECT_EQ(GLO.TREG, 0);
    // The kind is "Todas" again at the next opening.
    QIRNA::incapacity_report_runs().clear();
    // The first marked pair, AFP1, meets the cancelled dialog and the second, EPS1, gets the
    // answer "Pantalla" given above.
    d->cancelled = 1;
    d->clear_log();
    d->script("aut670", {Act::press("?Aceptar"), Act::press("?Cancelar")});
    // Rows 1 and 3 are marked and row 2, ARL1, is not, so two runs are expected instead of three.
    d->script("Beno2:Aut6701",
              {Act::double_click("?Browse:1", 1), Act::double_click("?Browse:1", 3),
               Act::press("?Procesar"), Act::press("?Salir")});
    // A single close is enough, since the cancelled pair opens no report window.
    d->script("oincapac", {Act::press("?Close")});
    AUT670();
    EXPECT_EQ(QIRNA::MOD.ORI_INC.str(), "Todas");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].report.opened);
    EXPECT_EQ(runs[0].entity, "AFP1");  // the list by administrator: AFP1, ARL1, EPS1
    EXPECT_TRUE(runs[1].report.opened);
    EXPECT_EQ(runs[1].entity, "EPS1");
    EXPECT_EQ(runs[1].lines.size(), 5u);
    // The last display of the list: every row unmarked.
    long marked = 0;
    // The first column of a logged row is its mark, 1 or 0. Counting the marked ones proves that
    // the double clicks took effect before the final rows are checked.
    for (const std::string& l : d->log())
        if (l.rfind("fila Beno2:Aut6701 ?Browse:1 | 1", 0) == 0) ++marked;
    EXPECT_EQ(d->cancels_seen, 1);
    const std::vector<std::string> log = d->log();
    std::vector<std::string> last;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind("fila Beno2:Aut6701 ?Browse:1 | ", 0) == 0) last.push_back(log[i]);
    // Needed before the loop below, where size() - 3 would wrap round to a huge index with fewer
    // rows.
    ASSERT_GE(last.size(), 3u);
    // The list has three rows, so the last three logged are its final display.
    for (std::size_t i = last.size() - 3; i < last.size(); ++i)
        EXPECT_EQ(last[i].rfind("fila Beno2:Aut6701 ?Browse:1 | 0", 0), 0u) << last[i];
    EXPECT_GE(marked, 1);
}

}  // namespace
