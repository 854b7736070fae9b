// The novelty report: its window's range checks and classification choice, the report's
// statement over the three joined columns and the code range, its groups and sums, the
// export line of the destination "Archivo" and the preview's export of every line.
#include "selfassessment/reports/novelty_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/esv.h"
#include "data/weplo.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/classified.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/tests/pdf_reading.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using rt::Act;

struct NoveltyReport : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    testkit::TempDir out;

    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        for (const char* key : {"beno2:Aut610r", "Qirna:WinClaEmp", "Qirna:FrmQclEmp"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", key, false, false, false, false));
        // A right to add: the window's lookups choose rows (none would only show them).
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Beno2:Aut610", true, false, false, false));
        WEP.TMPFILE = out.file("novedades");
        GLO.ANO = "2026";
        GLO.MES = "12";
        QIRNA::MOD = QIRNA::QirnaModule{};
        GLO.QCL.free();
        exec(
            "INSERT INTO SNV (COD_NOVEDAD, DESCRIPCION) VALUES ('ING', 'Ingreso'), "
            "('RET', 'Retiro'), ('IGE', 'Incapacidad general'), ('LMA', 'Licencia de "
            "maternidad'), ('VAC', 'Vacaciones')");
        exec(
            "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('01', 'Salud Uno'), "
            "('02', 'Pensiones Dos')");
        exec(
            "INSERT INTO SUC (SUCURSAL, NOMBRE_SUC, NIT, DV, TIPO_NIT) VALUES "
            "('BOG', 'Bogota', '900100200', '7', 'N'), ('MED', 'Medellin', '900100300', '1', "
            "'N')");
        exec("INSERT INTO SER (SERVICIO, DESCRIPCION) VALUES ('1', 'Salud'), ('2', 'Pension')");
        exec(
            "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('01', 'BOG', '1'), "
            "('01', 'MED', '2'), ('02', 'BOG', '1')");
        exec(
            "INSERT INTO EMP (EMPLEADO, DOCTO_IDENT, APELLIDO, NOMBRE, DPTO) VALUES "
            "('E1', 'D1', 'Alba', 'Ana', 'V1'), ('E2', 'D2', 'Baez', 'Beto', 'C2'), "
            "('E3', 'D3', 'Cano', 'Cata', 'V1')");
        exec("INSERT INTO DTR (INDICE) VALUES ('Depto')");
        exec(
            "INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Depto', 'V1', 'Ventas'), "
            "('Depto', 'C2', 'Compras')");
        novelty("01", "BOG", "1", "D1", "ING", 100);
        novelty("01", "BOG", "1", "D2", "VAC", 200);
        novelty("01", "BOG", "1", "D3", "IGE", 300, "IG00123456");
        novelty("01", "MED", "2", "D1", "RET", 400);
        novelty("02", "BOG", "1", "D2", "LMA", 500, "", "LM9876543210");
        // No employee has this document.
        novelty("02", "BOG", "1", "D9", "VAC", 600);
        novelty("01", "BOG", "1", "D1", "ING", 999, "", "", "11");
    }
    void TearDown() override {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    void exec(const std::string& sql) { ASSERT_TRUE(db().exec(sql)) << sql; }
    void novelty(const char* entity, const char* branch, const char* service, const char* doc,
                 const char* code, double value, const char* illness = "",
                 const char* maternity = "", const char* month = "12") {
        exec(std::string("INSERT INTO NVS (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, DOCTO_IDENT, "
                         "EMPLEADO, COD_NOVEDAD, F_INI, DIAS, VALOR, N_INCEG, N_LICMAT) VALUES "
                         "('2026', '") +
             month + "', '" + entity + "', '" + branch + "', '" + service + "', '" + doc + "', '" +
             (doc[1] == '9' ? "" : "E") + (doc[1] == '9' ? "" : doc + 1) + "', '" + code +
             "', '20261205', 5, " + std::to_string(value) + ", '" + illness + "', '" + maternity +
             "')");
    }
    static void ranges(const char* e, const char* b, const char* s, const char* eh, const char* bh,
                       const char* sh, const char* from = "", const char* to = "ZZZ") {
        QIRNA::QirnaModule& m = QIRNA::MOD;
        m.EMP_SS = e;
        m.SUCURSAL = b;
        m.SERVICIO = s;
        m.EMP_SS_H = eh;
        m.SUCURSAL_H = bh;
        m.SERVICIO_H = sh;
        m.COD_NOVEDAD_D = from;
        m.COD_NOVEDAD_H = to;
    }
    // The report printed to "Archivo": its export lines.
    std::vector<std::string> report_lines() {
        d->answer("O_GETDEV", "Archivo");
        d->script("beno2:Aut610r", {Act::press("?Close")});
        EXPECT_EQ(BENO2::AUT610R(), rt::kRequestCompleted);
        std::vector<std::string> lines;
        std::string all = testkit::read_file(QIRNA::report_export_file());
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            lines.push_back(all.substr(at, end - at));
            at = end == std::string::npos ? all.size() : end + 1;
        }
        return lines;
    }
    std::string pages() const {
        std::string all;
        for (const auto& p : QIRNA::MOD.report.pages) all += p;
        return all;
    }
    // The lines of the pages as their words joined by one blank.
    std::vector<std::string> page_lines() const {
        std::vector<std::string> lines;
        for (const auto& words : pdf_reading::line_words(pages())) {
            std::string l;
            for (const auto& w : words) l += (l.empty() ? "" : " ") + w;
            lines.push_back(l);
        }
        return lines;
    }
    bool printed(const std::string& line) const {
        const auto lines = page_lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// The lower bound "01BOG1" against the three columns joined: every row between the bounds in
// that joined order, whatever its administrator; the novelty code range; another month never.
TEST_F(NoveltyReport, TheRangesCompareTheJoinedColumnsAndTheCodes) {
    struct Case {
        const char *e, *b, *s, *eh, *bh, *sh, *from, *to;
        std::vector<std::string> documents;
    } cases[] = {
        {"01", "BOG", "1", "02", "BOG", "1", "", "ZZZ", {"D1", "D2", "D3", "D1", "D2", "D9"}},
        // 01MED2 lies after 01BOG1 and before 01MED3: the other branch's row alone.
        {"01", "MED", "1", "01", "MED", "3", "", "ZZZ", {"D1"}},
        {"01", "BOG", "1", "01", "BOG", "1", "", "ZZZ", {"D1", "D2", "D3"}},
        // IGE .. LMA takes ING in between.
        {"01", "BOG", "1", "02", "BOG", "1", "IGE", "LMA", {"D1", "D3", "D2"}},
        {"02", "", "", "01", "", "", "", "ZZZ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.e) + c.b + c.s + ".." + c.eh + c.bh + c.sh);
        ranges(c.e, c.b, c.s, c.eh, c.bh, c.sh, c.from, c.to);
        std::vector<std::string> documents;
        for (const std::string& l : report_lines()) {
            if (l.empty()) continue;
            std::vector<std::string> fields;
            for (std::size_t at = 0, comma; (comma = l.find(',', at)) != std::string::npos;
                 at = comma + 1)
                fields.push_back(l.substr(at, comma - at));
            ASSERT_EQ(fields.size(), 9u) << l;
            documents.push_back(fields[2]);
        }
        EXPECT_EQ(documents, c.documents);
    }
}

// The export line: maternity number, description, document, name, code, date, days, value,
// illness number, each followed by a comma; the name blank for a document no employee has.
TEST_F(NoveltyReport, TheExportLineAndTheGroupsWithTheirSums) {
    ranges("01", "BOG", "1", "02", "BOG", "1");
    const std::vector<std::string> lines = report_lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2],
              ",Incapacidad general,D3,Cano Cata,IGE,05.12.2026,000000000000005,000000000300.00,"
              "IG00123456,");
    EXPECT_EQ(lines[4],
              "LM9876543210,Licencia de maternidad,D2,Baez Beto,LMA,05.12.2026,000000000000005,"
              "000000000500.00,,");
    EXPECT_EQ(lines[5], ",Vacaciones,D9,,VAC,05.12.2026,000000000000005,000000000600.00,,");
    // Each service, branch and administrator with its sum; no grand total.
    EXPECT_TRUE(printed("Adminitradora : 01 Salud Uno")) << pages();
    EXPECT_TRUE(printed("Sucursal : BOG Bogota 900100200 7 N")) << pages();
    EXPECT_TRUE(printed("Total Servicio ....... 600,00")) << pages();
    EXPECT_TRUE(printed("Total Servicio ....... 400,00")) << pages();
    EXPECT_TRUE(printed("Total Sucursal ....... 600,00")) << pages();
    EXPECT_TRUE(printed("Total Administradora ....... 1.000,00")) << pages();
    EXPECT_TRUE(printed("Total Administradora ....... 1.100,00")) << pages();
    EXPECT_TRUE(printed("E3 Cano Cata IGE Incapacidad general 05/12/2026 5 300,00 IG00123"))
        << pages();
    // Unclassified: one group a service, headed ": ".
    EXPECT_TRUE(printed(":")) << pages();
}

// "Informe": classification cancelled (nothing printed, the window open), completed
// without a field (printed unclassified), classified by department (the heading with the
// field, the code and its description; the lines by department, surname, document), and
// unclassified after a classification (blank headings).
TEST_F(NoveltyReport, TheWindowsClassificationChoices) {
    ranges("01", "BOG", "1", "01", "BOG", "1");
    d->answer("O_GETDEV", "Pantalla");
    // A report closes the window; one not printed leaves it open for "Cancelar".
    const auto run = [&](std::vector<Act> acts, bool printed_report = true) {
        if (!printed_report) acts.push_back(Act::press("?Cancelar"));
        d->script("Beno2:Aut610", acts);
        d->script("beno2:Aut610r", {Act::press("?Close")});
        QIRNA::MOD.report = QIRNA::ReportRecord{};
        return BENO2::AUT610();
    };
    // Cancelled: the queue emptied, the box, no report, the window still open.
    d->script("Qirna:WinClaEmp", {Act::press("?Cancelar")});
    d->clear_log();
    EXPECT_EQ(run({Act::type("?GLO:CLASIFICAMG", "1"), Act::press("?Informe")}, false),
              rt::kRequestCancelled);
    EXPECT_EQ(d->count_of("mensaje Proceso Cancelado  /  proceso no Continuado "), 1);
    EXPECT_FALSE(QIRNA::MOD.report.opened);
    EXPECT_EQ(GLO.QCL.records(), 0);
    // Completed without a field: the box, then the report unclassified.
    d->script("Qirna:WinClaEmp", {Act::press("?Continuar")});
    d->clear_log();
    EXPECT_EQ(run({Act::type("?GLO:CLASIFICAMG", "1"), Act::press("?Informe")}),
              rt::kRequestCompleted);
    EXPECT_EQ(d->count_of("mensaje No indicó la clasificación  /  Se imprimen sin selección "), 1);
    EXPECT_TRUE(QIRNA::MOD.report.completed);
    // By department: V1's heading before Alba and Cano, C2's before Baez.
    GLO.QCL.free();
    const auto s =
        QIRNA::classification_script(QIRNA::ClassificationWindow::Employees, {{"Depto", "A", "Z"}});
    d->script(s.window_key, s.window_acts);
    d->script(s.form_key, s.form_acts);
    EXPECT_EQ(run({Act::type("?GLO:CLASIFICAMG", "1"), Act::press("?Informe")}),
              rt::kRequestCompleted);
    const std::vector<std::string> lines = page_lines();
    const auto at = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1L;
    };
    EXPECT_TRUE(printed("Departamento: C2 Compras")) << pages();
    EXPECT_TRUE(printed("Departamento: V1 Ventas")) << pages();
    EXPECT_LT(at("Departamento: C2"), at("E2 Baez Beto"));
    EXPECT_LT(at("E2 Baez Beto"), at("Departamento: V1"));
    EXPECT_LT(at("Departamento: V1"), at("E1 Alba Ana"));
    EXPECT_LT(at("E1 Alba Ana"), at("E3 Cano Cata"));
    EXPECT_TRUE(printed("Total por Baez Beto 200,00")) << pages();
    EXPECT_TRUE(printed("Total por Cano Cata 400,00")) << pages();
    // Then unclassified: the queue the classification left is not used.
    EXPECT_GT(GLO.QCL.records(), 0);
    EXPECT_EQ(run({Act::type("?GLO:CLASIFICAMG", "0"), Act::press("?Informe")}),
              rt::kRequestCompleted);
    EXPECT_FALSE(printed("Departamento: V1 Ventas")) << pages();
    EXPECT_TRUE(printed("Total por Cano Cata 600,00")) << pages();
}

// The range entries: the administrator "from" fills a blank "to" with its three values; a
// novelty code "from" becomes the "to", a later "to" widens it; a code SNV lacks opens the
// codes' lookup, whose choice replaces it.
TEST_F(NoveltyReport, TheRangeEntriesCopyTheirLowerBounds) {
    d->script("BENO1:BRWSNV", {Act::select("?Browse:1", 5), Act::press("?Select")});
    d->script("Beno2:Aut610", {Act::type("?GLO:EMP_SS", "01"),
                               Act::type("?GLO:COD_NOVEDAD_D", "IGE"), Act::press("?Cancelar")});
    ESV.clear();
    ESV.SUCURSAL = "BOG";
    ESV.SERVICIO = "1";
    BENO2::AUT610();
    const QIRNA::QirnaModule& m = QIRNA::MOD;
    EXPECT_EQ(m.EMP_SS_H.str() + m.SUCURSAL_H.str() + m.SERVICIO_H.str(), "01BOG1");
    EXPECT_EQ(m.COD_NOVEDAD_H.str(), "IGE");
    d->script("Beno2:Aut610", {Act::type("?GLO:COD_NOVEDAD_H", "XYZ"), Act::press("?Cancelar")});
    BENO2::AUT610();
    EXPECT_EQ(d->count_of("abre BENO1:BRWSNV"), 1);
    EXPECT_EQ(m.COD_NOVEDAD_D.str(), "IGE");
    EXPECT_EQ(m.COD_NOVEDAD_H.str(), "VAC");  // the lookup's fifth code in its order
}

// The preview's "Exportacion": every printed line, twenty columns, a workbook read back.
TEST_F(NoveltyReport, ThePreviewExportsEveryLine) {
    for (int i = 0; i < 29; ++i) novelty("02", "BOG", "1", "D1", "VAC", 10 + i);
    ranges("01", "BOG", "1", "02", "BOG", "1");
    std::error_code ec;
    const auto kept = std::filesystem::current_path(ec);
    std::filesystem::current_path(out.file(""), ec);
    d->answer("O_GETDEV", "Pantalla");
    d->answer("WINEXPEXCEL", "EXCEL");
    d->script("beno2:Aut610r", {Act::press("?Export"), Act::press("?Close")});
    EXPECT_EQ(BENO2::AUT610R(), rt::kRequestCompleted);
    std::filesystem::current_path(kept, ec);
    const testkit::Workbook book = testkit::read_workbook(out.file("beno2_Aut610r.xlsx"));
    ASSERT_TRUE(book.read);
    EXPECT_EQ(book.sheet, "Report the VSV");  // the file as it always was
    EXPECT_EQ(d->count_of("dialogo WINEXPEXCEL Exportación de novedades"), 1);
    ASSERT_EQ(book.rows.size(), 36u);  // the headings and 35 lines
    ASSERT_EQ(book.rows[0].size(), 20u);
    EXPECT_EQ(book.rows[0][0].text, "ENTIDAD ADMINISTRADORA");
    EXPECT_EQ(book.rows[0][19].text, "NRO. LICENCIA MATERNIDAD");
    EXPECT_EQ(book.rows[1][11].text, "D1");
    EXPECT_EQ(book.rows[1][12].text, "Alba Ana");
    EXPECT_EQ(book.rows[1][17].kind, 'n');
    EXPECT_EQ(book.rows[1][17].text, "100");
    EXPECT_EQ(book.rows[1][15].kind, 'n');  // the start as a date
    EXPECT_EQ(book.rows[3][18].text, "IG00123456");
}

}  // namespace
