// The self-assessment reports by administrator, branch and service and by employee: their
// statements, the health fund's and pension's blocks, the novelty letters, the department
// exclusion, the order of the bands on paper, the export lines, one pass whatever the
// calendar holds, and the PDF beside the text pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/lnv.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/vsv.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/by_administrator.h"
#include "selfassessment/reports/by_employee.h"
#include "selfassessment/tests/pdf_reading.h"
#include "testkit/testkit.h"

namespace {

// Feeds rows into AMA, runs a report under a scripted driver and compares the text of its pages,
// export file and PDF with the expected words. Record describes one such row and Reports::add
// stores it; run closes the preview and hands back all pages as one text, from which lines_with
// and words_of pick the lines to check. Settings travel through the shared globals GLO, WEP and
// QIRNA::MOD: SetUp gives the starting values, and a test changes them just before a run. Tests
// fill Record by position, so its field order must stay.
struct Record {
    std::string admin, branch, service, document;
    double contribution = 0, solidarity = 0, salary = 1000;
    std::string codes = "", novelty = "";
};

// One scripted driver serves as both driver and user interface, so the answers, the scripted key
// presses and the log of a test all sit in `d`.
struct Reports : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    testkit::TempDir out;
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        for (rt::Table* t :
             std::initializer_list<rt::Table*>{&AMA, &CAT, &SER, &ESS, &SUC, &LNV, &EMP})
            ASSERT_TRUE(t->open());
        for (const char* key : {"beno2:Aut600r", "beno2:Aut601r"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", key, false, false, false, false));
        // One service per kind: S prints the health fund block, P the grand total block, R
        // neither. The health share starts at 0, and tests that need a fund figure call service
        // again with their own share.
        service("SA", "S", 0, "Salud");
        service("PE", "P", 0, "Pension");
        service("RP", "R", 0, "Riesgos");
        calendar("I");
        WEP.TMPFILE = out.file("informe");
        WEP.LOGO = "";
        WEP.LANDSCAPE = 0;
        WEP.NCOPIAS = 1;
        GLO.ANO = "2026";
        GLO.MES = "12";
        QIRNA::MOD.TPINF_AUT = "G";
        QIRNA::MOD.CVTLNV = "0";
        // "Pantalla" is the starting answer; tests that read the export file change it to
        // "Archivo" before the run.
        d->answer("O_GETDEV", "Pantalla");
    }
    void TearDown() override {
        // Detached before the base class tears down, so that nothing after this line reaches the
        // driver of a finished test.
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // Adds the service or, when its key is found, updates it, so a test can change the share of
    // one that SetUp created. The fields are assigned again after the lookup, so what is saved
    // does not depend on what get left in the buffer. The found branch does not assign the name. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    static void service(const std::string& code, const std::string& tipo, double share,
                        const std::string& name) {
        SER.clear();
        SER.SERVICIO = code;
        SER.TIPO = tipo;
        SER.PORC_FONDO = share;
        SER.DESCRIPCION = name;
        if (!SER.get(SER.SERLLAVE)) {
            SER.TIPO = tipo;
            SER.PORC_FONDO = share;
            SER.DESCRIPCION = name;
            ASSERT_TRUE(SER.add());
        } else {
            SER.TIPO = tipo;
            SER.PORC_FONDO = share;
            ASSERT_TRUE(SER.put());
        }
    }
    // Adds without looking first, unlike service: each form type is added once per test, "I" by
    // SetUp and "N" by the test that needs a second calendar.
    static void calendar(const std::string& form) {
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = form;
        ASSERT_TRUE(CAT.add());
    }
    // The employee code and name derive from the document: "D1" gives "ED1" and "Persona D1", the
    // words the tests look for on paper. The salary fills both the basic salary and the IBC.
    static void add(const Record& r) {
        AMA.clear();
        AMA.ANO = "2026";
        AMA.MES = "12";
        AMA.EMP_SS = r.admin;
        AMA.SUCURSAL = r.branch;
        AMA.SERVICIO = r.service;
        AMA.DOCTO_IDENT = r.document;
        AMA.EMPLEADO = "E" + r.document;
        AMA.APELL_NOMB = "Persona " + r.document;
        AMA.COTIZ_OBL = r.contribution;
        AMA.FONDO_SOLI = r.solidarity;
        AMA.SAL_BAS = r.salary;
        AMA.IBC = r.salary;
        AMA.DIAS_COT = 30;
        // Kept per thousand: 40 prints as "4 %" and is exported as 40.00.
        AMA.TARIFA = 40;
        AMA.NOVEDAD_V = r.codes;
        AMA.NOVEDAD = r.novelty;
        ASSERT_TRUE(AMA.add());
    }
    // The report run with the preview closed; its pages' text, one after the other.
    template <class R>
    std::string run(std::unique_ptr<R>& r) {
        // A new report replaces the one the caller held, and the caller keeps it afterwards to ask
        // for its pages, statement or failure.
        r = std::make_unique<R>();
        // Scripted before the run, because the preview opens inside run() and needs its Close
        // waiting.
        d->script(r->kind.key, {rt::Act::press("?Close")});
        r->run();
        std::string all;
        for (const auto& f : r->report.page_files()) all += testkit::read_file(f);
        return all;
    }
    std::string run_by_administrator() {
        std::unique_ptr<BENO2::Aut600r> r;
        return run(r);
    }
};

// The lines holding `text`, in order.
std::vector<std::string> lines_with(const std::string& all, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(all);
    for (std::string l; std::getline(in, l);)
        if (l.find(text) != std::string::npos) found.push_back(rt::clip(l));
    return found;
}

// The words of the lines holding `text`, joined by one blank.
std::vector<std::string> words_of(const std::string& all, const std::string& text) {
    std::vector<std::string> found;
    // Comparing words instead of raw lines keeps the tests free of column padding: a search for
    // "Fondo Salud" matches however many blanks the page puts between the two words.
    for (const auto& words : pdf_reading::line_words(all)) {
        std::string line;
        for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

// The expected funds follow two sums: 1.5 is a percentage, 800 x 1.5 / 100 = 12, while 12.5 is a
// divisor, 800 / 12.5 = 64. In each case fund and value add up to the printed total. A share of 0
// prints no fund figure at all, and the value is then the whole total.
TEST_F(Reports, TheHealthFundBlockOfAGroup) {
    struct Case {
        double share;
        std::vector<double> contributions;
        std::string fund, value, total;
    } cases[] = {
        {1.5, {500, 300}, "12", "788", "800"},
        {12.5, {500, 300}, "64", "736", "800"},
        // Six tenths round the total up; the value comes from the rounded total.
        {0, {400.3, 400.3}, "", "801", "801"},
        // One row: its own label.
        {1.5, {800}, "12", "788", "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Rows of the case before would join the same EPS1B1SA group, and the documents are
        // numbered from D1 again.
        AMA.send_sql("DELETE FROM AMA");
        service("SA", "S", c.share, "Salud");
        int n = 0;
        for (double v : c.contributions) add({"EPS1", "B1", "SA", "D" + std::to_string(++n), v});
        const std::string all = run_by_administrator();
        // The separating blank goes with the figure, since words_of leaves none at the end of a
        // line.
        const std::string fund = c.fund.empty() ? "" : " " + c.fund;
        EXPECT_EQ(words_of(all, "Fondo Salud"),
                  std::vector<std::string>{"Fondo Salud EPS1B1SA ..." + fund});
        EXPECT_EQ(words_of(all, "Valor Cotización"),
                  std::vector<std::string>{"Valor Cotización EPS1B1SA ... " + c.value});
        EXPECT_EQ(words_of(all, "Total EPS1"),
                  std::vector<std::string>{"Total EPS1B1SA ... " + c.total});
    }
}

// The fund's share of a finished group is its own service's, not the next row's.
TEST_F(Reports, TheFundOfAFinishedGroupUsesItsOwnServiceAndBlocksPrintBeforeTheFooters) {
    // Equal contributions with different shares: were the first group computed with the next row's
    // share, it would show 64 instead of 12.
    service("SA", "S", 1.5, "Salud");
    service("SB", "S", 12.5, "Salud B");
    add({"EPS1", "B1", "SA", "D1", 800});
    add({"EPS1", "B1", "SB", "D1", 800});
    add({"PEN1", "B1", "PE", "D1", 1000, 50});
    add({"PEN1", "B1", "PE", "D2", 2000, 0});
    // Stored last but expected first on paper, so the report's order cannot be the order of
    // insertion.
    add({"ARL1", "B1", "RP", "D1", 70});
    const std::string all = run_by_administrator();
    EXPECT_EQ(
        words_of(all, "Fondo Salud"),
        (std::vector<std::string>{"Fondo Salud EPS1B1SA ... 12", "Fondo Salud EPS1B1SB ... 64"}));
    // Contributions and solidarity together: 1000 + 50 + 2000 + 0 = 3050.
    EXPECT_EQ(words_of(all, "GRAN TOTAL"),
              std::vector<std::string>{"GRAN TOTAL PEN1B1PE ... 3.050"});
    // The order on paper: ARL1 (no block), then EPS1's first group's block before its
    // footers, its second group's block, the pension block after the last line and before
    // the last footers.
    std::vector<std::string> order;
    for (const auto& words : pdf_reading::line_words(all)) {
        const std::string first = words[0] + (words.size() > 1 ? " " + words[1] : "");
        if (words[0] == "ED1" || words[0] == "ED2")
            order.push_back("linea");
        else if (first == "Adminitradora :")
            order.push_back("Adminitradora " + words[2]);
        else if (first == "Fondo Salud" || first == "GRAN TOTAL" || first == "Total Servicio" ||
                 first == "Total Administradora")
            order.push_back(first);
    }
    // The heading shows two characters of the administrator, ARL1 as "AR". EPS1 is headed twice,
    // once per service, but closed by one administrator total after its second service.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Adminitradora AR", "linea", "Total Servicio", "Total Administradora",
                         "Adminitradora EP", "linea", "Fondo Salud", "Total Servicio",
                         "Adminitradora EP", "linea", "Fondo Salud", "Total Servicio",
                         "Total Administradora", "Adminitradora PE", "linea", "linea", "GRAN TOTAL",
                         "Total Servicio", "Total Administradora"}))
        << all;
    // A risk service has its lines and footers and no block.
    EXPECT_EQ(lines_with(all, "RP ....").size(), 0u);
    // Counts detail lines, not people: D1 has four rows and D2 one.
    EXPECT_EQ(words_of(all, "Total de Empleados")[0], "Total de Empleados : 5");
}

TEST_F(Reports, TheDepartmentExclusionAndTheJoinedRange) {
    // The employee codes match those add derives, "ED1" and "ED2", with D1 in department DI and D2
    // in VE.
    for (const char* e : {"D1", "D2"}) {
        EMP.clear();
        EMP.EMPLEADO = std::string("E") + e;
        EMP.DOCTO_IDENT = e;
        EMP.DPTO = std::string(e) == "D1" ? "DI" : "VE";
        ASSERT_TRUE(EMP.add());
    }
    add({"A1", "B1", "RP", "D1", 70});
    add({"A1", "B1", "RP", "D2", 80});
    add({"A1", "B2", "RP", "D2", 90});
    struct Case {
        std::string switch_, department, kind;
        std::vector<std::string> lower, upper;
        long lines;
    } cases[] = {
        {"s", "DI", "G", {}, {}, 2},  // D1 of department DI left out
        {"S", "", "G", {}, {}, 3},    // a blank department leaves nobody out
        {"N", "DI", "G", {}, {}, 3},
        // B2 lies inside B1..B2, but "A1B2RP" is after "A1B2R": left out.
        {"N", "DI", "E", {"A1", "B1", "RP"}, {"A1", "B2", "R"}, 2},
        {"N", "DI", "E", {"A1", "B1", "RP"}, {"A1", "B2", "RP"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switch_ + "/" + c.department + "/" + c.kind);
        // LEERVSV brings the named parameter into VSV's buffer, so each value and its put must
        // follow their own read; otherwise the value would land on the other parameter.
        LEERVSV("Fc025:Mnj_Contrat");
        VSV.DATO = c.switch_;
        ASSERT_TRUE(VSV.put());
        LEERVSV("Fc025:Cod_DP_DI");
        VSV.DATO = c.department;
        ASSERT_TRUE(VSV.put());
        QIRNA::MOD.TPINF_AUT = c.kind;
        // Only the "E" cases carry bounds, and they set all six; the "G" cases leave the globals
        // alone.
        if (!c.lower.empty()) {
            QIRNA::MOD.EMP_SS = c.lower[0];
            QIRNA::MOD.SUCURSAL = c.lower[1];
            QIRNA::MOD.SERVICIO = c.lower[2];
            QIRNA::MOD.EMP_SS_H = c.upper[0];
            QIRNA::MOD.SUCURSAL_H = c.upper[1];
            QIRNA::MOD.SERVICIO_H = c.upper[2];
        }
        const std::string all = run_by_administrator();
        // The footer is a running count, so the last one holds the report's total.
        EXPECT_EQ(words_of(all, "Total de Empleados").back(),
                  "Total de Empleados : " + std::to_string(c.lines));
    }
}

// The parameters are created with their descriptions and defaults on the first run.
// The upper bounds keep two and twelve characters, whatever is given.
TEST_F(Reports, TheRangeGlobalsCutAtTheirWidths) {
    // No report runs here: the cut happens on assignment. The lower bound is wider, and the same
    // "ARL001" keeps its six characters there.
    QIRNA::MOD.EMP_SS_H = "ARL001";
    QIRNA::MOD.SUCURSAL_H = "PRINCIPAL-NORTE";
    QIRNA::MOD.EMP_SS = "ARL001";
    EXPECT_EQ(QIRNA::MOD.EMP_SS_H.str(), "AR");
    EXPECT_EQ(QIRNA::MOD.SUCURSAL_H.str(), "PRINCIPAL-NO");
    EXPECT_EQ(QIRNA::MOD.EMP_SS.str(), "ARL001");
}

TEST_F(Reports, TheNamedParametersAreCreatedWithTheirDefaults) {
    run_by_administrator();
    struct Case {
        const char *key, *description, *value;
    } cases[] = {{"Fc025:Mnj_Contrat", "Maneja contratos directos Directo", "N"},
                 {"Fc025:Cod_CC_DI", "Codigo Centro Costo Directo", "01"},
                 {"Fc025:Cod_DP_DI", "Codigo Departamento Directo", "DI"}};
    for (const Case& c : cases) {
        // Finding the parameter also loads it into VSV, which the next checks read; ASSERT keeps
        // them from reading an earlier row.
        ASSERT_TRUE(find_named_parameter(c.key)) << c.key;
        EXPECT_EQ(VSV.DESCRIPCION.clip(), c.description);
        EXPECT_EQ(VSV.DATO.clip(), c.value);
        EXPECT_EQ(VSV.TP_VARIABLE.clip(), "Alfanumerica");
    }
}

TEST_F(Reports, NoveltyLettersAndTheExportLine) {
    for (const auto& [code, letter] :
         std::vector<std::pair<std::string, std::string>>{{"001", "A"}, {"010", "B"}}) {
        // A letter belongs to a service, a code and an administrator together. The record's codes
        // are read in threes: "001999010" is 001, 999 and 010, giving A, a blank and B.
        LNV.clear();
        LNV.SERVICIO = "PE";
        LNV.COD_NOVEDAD = code;
        LNV.EMP_SS = "PEN1";
        LNV.LETRA = letter;
        ASSERT_TRUE(LNV.add());
    }
    // Positions 1 and 3 have a letter; position 2's code has no row.
    add({"PEN1", "B1", "PE", "D1", 1000, 50, 1000, "001999010", "ING RET"});
    // "1" prints the letters found in LNV; "0", set further down, prints the stored text "ING RET"
    // for the same record.
    QIRNA::MOD.CVTLNV = "1";
    d->answer("O_GETDEV", "Archivo");
    std::string all = run_by_administrator();
    EXPECT_EQ(words_of(all, "Persona D1"),
              std::vector<std::string>{"ED1 Persona D1 A B 30 1.000 1.000 1.000 50 4 %"});
    const auto line = testkit::read_lines(QIRNA::report_export_file());
    ASSERT_EQ(line.size(), 1u);
    // Numbers are zero-filled to fifteen characters, decimals included. The rate stays per
    // thousand here, 40.00 against "4 %" on paper, and the health captions are present even on a
    // pension line.
    EXPECT_EQ(line[0],
              "000000000001000,ED1,,Persona D1,A B,000000000000030,000000000001000,"
              "000000000040.00,000000000001000,000000000000050,000000000001.00,"
              "000000000000.00,000000000000000,,,000000000000000,Fondo Salud,"
              "Valor Cotización,000000000000000,,Total,GRAN TOTAL,PEN1B1PE ...,"
              "000000000001000,");
    QIRNA::MOD.CVTLNV = "0";
    d->answer("O_GETDEV", "Pantalla");
    all = run_by_administrator();
    EXPECT_EQ(words_of(all, "Persona D1"),
              std::vector<std::string>{"ED1 Persona D1 ING RET 30 1.000 1.000 1.000 50 4 %"});
}

// Each page's footer counts the detail lines printed up to its end; a correction calendar
// beside the normal one does not print the report twice.
TEST_F(Reports, EachPageCountsItsLinesSoFarAndTheReportPrintsOnce) {
    calendar("N");
    // Enough rows to pass one page. Starting at D101 keeps every document three digits long, so
    // text order and number order agree.
    for (int i = 1; i <= 60; ++i) add({"ARL1", "B1", "RP", "D" + std::to_string(100 + i), 10});
    std::unique_ptr<BENO2::Aut600r> r;
    const std::string all = run(r);
    ASSERT_GE(r->report.pages(), 2);
    long before = 0;
    for (const auto& f : r->report.page_files()) {
        const std::string page = testkit::read_file(f);
        const auto lines = static_cast<long>(lines_with(page, "Persona D").size());
        const auto total = words_of(page, "Total de Empleados");
        ASSERT_EQ(total.size(), 1u);
        // With 40 lines on a first page and 20 on a second, the footers would read 40 and 60.
        EXPECT_EQ(total[0], "Total de Empleados : " + std::to_string(before + lines));
        before += lines;
    }
    // Sixty and not 120: the second calendar adds no second pass.
    EXPECT_EQ(before, 60);
    // The PDF has the same pages.
    ASSERT_TRUE(r->pdf_written());
    EXPECT_EQ(pdf_reading::pages(QIRNA::report_pdf_file()), r->report.pages());
    const std::string last = pdf_reading::text(QIRNA::report_pdf_file(), r->report.pages());
    EXPECT_EQ(words_of(last, "Total de Empleados"),
              std::vector<std::string>{"Total de Empleados : 60"});
}

// A statement the database refuses stops the report: counted, marked failed.
TEST_F(Reports, ARefusedStatementStopsTheReport) {
    add({"ARL1", "B1", "RP", "D1", 10});
    const std::string kept = GLO.DRIVERPEGAR.str();
    // This text enters the statement built for kind "E", which the database then refuses. The old
    // value is put back before the checks, as the global outlives this test.
    GLO.DRIVERPEGAR = "+*+";
    QIRNA::MOD.TPINF_AUT = "E";
    std::unique_ptr<BENO2::Aut600r> r;
    run(r);
    GLO.DRIVERPEGAR = kept;
    EXPECT_TRUE(r->failed());
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_EQ(r->records(), 1);
}

TEST_F(Reports, ByEmployeeTheHealthSplitAndThePensionTotalPerEmployee) {
    // The 605 splits into a fund of 50 and a value of 555; the pension total below is 1000 + 40 =
    // 1040.
    add({"EPS1", "B1", "SA", "D1", 605});
    add({"PEN1", "B1", "PE", "D1", 1000, 40});
    add({"ARL1", "B1", "RP", "D2", 10, 0, 1000, "", "ING"});
    QIRNA::MOD.DESDE = "D1";
    QIRNA::MOD.HASTA = "D2";
    QIRNA::MOD.CVTLNV = "1";
    d->answer("O_GETDEV", "Archivo");
    std::unique_ptr<BENO2::Aut601r> r;
    const std::string all = run(r);
    EXPECT_EQ(words_of(all, "Fondo Salud"),
              (std::vector<std::string>{"Fondo Salud 50,00 Valor Cotización 555,00 Total 605,00",
                                        // D2 has neither record: zeros, whatever D1 had.
                                        "Fondo Salud 0,00 Valor Cotización 0,00 Total 0,00"}));
    EXPECT_EQ(words_of(all, "Gran Total"),
              (std::vector<std::string>{"Gran Total 1.040,00", "Gran Total 0,00"}));
    EXPECT_EQ(d->count_of("abre beno2:Aut601r Vista Previa (maximizada)"), 1);
    // The export line holds the stored novelty text though letters print.
    const auto lines = testkit::read_lines(QIRNA::report_export_file());
    // One line per record, not per employee: D1 has two, and D2's single record comes last.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              ",ING,000000000000030,000000000001000,000000000001000,000000000040.00,"
              "000000000000010,000000000000000,ARL1,B1,,Riesgos,RP,");

    // Blank bounds: a quoted blank each, no record.
    QIRNA::MOD.DESDE = "";
    QIRNA::MOD.HASTA = "";
    d->answer("O_GETDEV", "Pantalla");
    const std::string none = run(r);
    EXPECT_TRUE(lines_with(none, "Fondo Salud").empty());
    // Each bound the engine's literal of a blank text.
    const std::string blank = FNSQLFMT(std::string_view());
    EXPECT_NE(
        r->statement().find("AMA.DOCTO_IDENT  >= " + blank + " AND AMA.DOCTO_IDENT <= " + blank),
        std::string::npos)
        << r->statement();
}

}  // namespace
