// The classified self-assessment report: the heading routine's values and descriptions, the
// summaries' split between employer and worker, the field-name reader, and the report
// with its groups, page totals and summaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/field_names.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/esv.h"
#include "data/tables/lnv.h"
#include "data/tables/nom.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/classified.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/tests/pdf_reading.h"
#include "testkit/testkit.h"

namespace {

// By default an entry counts as chosen; a cns of 0 makes it one the heading routine passes over.
// The range and prompt members keep their defaults.
QclEntry entry(const std::string& name, const std::string& column, int cns = 1) {
    QclEntry q;
    q.CNS = cns;
    q.CLASIFICA = name;
    q.CAMPO = column;
    return q;
}

// Sets up the database and the shared record buffers that the heading routine reads. Tests that
// call BENO2::DISRMPTO directly take the employee and contribution from the EMP and AMA buffers,
// so a test changes its input by assigning those fields; only the report test stores such rows.
struct Classified : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    testkit::TempDir out;
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        for (rt::Table* t :
             std::initializer_list<rt::Table*>{&AMA, &EMP, &DTR, &DTS, &NOM, &SER, &ESV, &LNV})
            ASSERT_TRUE(t->open());
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "beno2:Aut600Cla", false, false, false, false));
        // The "A1D7" row under Depto is a decoy: a lookup by the joined value instead of by the
        // field's own code would find it and show its text in place of "Ventas".
        for (const auto& [index, code, text] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"Area", "A1", "Administrativa"},
                 {"Depto", "D7", "Ventas"},
                 {"Depto", "A1D7", "Departamento por el valor unido"},
                 {"ClaseEmpleado", "C", "Clase C"},
                 {"Ccosto", "100", "Administración"}}) {
            DTR.clear();
            DTR.INDICE = index;
            // Depto comes twice in the list, so its index row is added only when the read finds
            // none. INDICE is assigned again after a failed read, so the add does not depend on
            // what the read left in the buffer.
            if (!DTR.get(DTR.DTRLLAVE)) {
                DTR.INDICE = index;
                ASSERT_TRUE(DTR.add());
            }
            DTS.clear();
            DTS.INDICE = index;
            DTS.CODIGO = code;
            DTS.DESCRIPCION = text;
            ASSERT_TRUE(DTS.add());
        }
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "02";
        NOM.DESCRIPCION = "Quincenal";
        ASSERT_TRUE(NOM.add());
        for (const auto& [code, tipo] : std::vector<std::pair<std::string, std::string>>{
                 {"SA", "S"}, {"PE", "P"}, {"RP", "R"}}) {
            SER.clear();
            SER.SERVICIO = code;
            SER.TIPO = tipo;
            SER.DESCRIPCION = code;
            ASSERT_TRUE(SER.add());
        }
        // EMP and AMA are filled but not added: these values live in the buffers alone.
        EMP.clear();
        EMP.EMPLEADO = "E1";
        EMP.DOCTO_IDENT = "100";
        EMP.AREA = "A1";
        EMP.DPTO = "D7";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "02";
        EMP.CLASE_EMP = "C";
        EMP.CCOSTO = "100";
        AMA.clear();
        AMA.EMP_SS = "EPS1";
        AMA.SUCURSAL = "B1";
        AMA.SERVICIO = "SA";
        AMA.COTIZ_OBL = 1003;
        AMA.TARIFA = 125;
        WEP.TMPFILE = out.file("clasificado");
        GLO.ANO = "2026";
        GLO.MES = "12";
        // These queues are globals that outlive a test and TearDown does not empty them, so each
        // test has to start by freeing them.
        GLO.QCL.free();
        QIRNA::MOD.QRS.free();
        QIRNA::MOD.QRA.free();
        QIRNA::MOD.CVTLNV = "0";
    }
    // The report leaves WEP.LANDSCAPE at 1, which would carry over into the next test.
    void TearDown() override {
        WEP.LANDSCAPE = 0;
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // Replaces the whole queue, keeping the given order. The order matters: headings join their
    // parts in it, so Area before Depto gives "A1D7".
    static void queue(const std::vector<QclEntry>& entries) {
        GLO.QCL.free();
        for (const auto& q : entries) {
            GLO.QCL.buffer = q;
            GLO.QCL.add();
        }
    }
};

TEST_F(Classified, TheHeadingOfEachChoice) {
    // The expected strings are joined differently: field names by commas, with "EMP.AREA" turned
    // into "EMP:AREA"; values with nothing between them, A1 and D7 giving "A1D7"; descriptions by
    // commas.
    struct Case {
        std::vector<QclEntry> entries;
        std::string fields, value, descriptions;
        std::string heading;  // the group's heading, in the office's words
    } cases[] = {
        // Each field's description from its own code.
        {{entry("Area", "EMP.AREA"), entry("Depto", "EMP.DPTO")},
         "EMP:AREA,EMP:DPTO",
         "A1D7",
         "Administrativa,Ventas",
         "Área, Departamento A1D7 Administrativa,Ventas"},
        {{entry("Nomina", "EMP.TIPO_NOM,EMP.CLASE_NOM")},
         "EMP:TIPO_NOM,EMP:CLASE_NOM",
         "0102",
         "Quincenal",
         "Nómina 0102 Quincenal"},
        {{entry("Ccosto", "EMP.CCOSTO")},
         "EMP:CCOSTO",
         "100",
         "Administración",
         "Centro de costo 100 Administración"},
        // A name the office has no words for, as it is.
        {{entry("clasEempleado", "EMP.CLASE_EMP")},
         "EMP:CLASE_EMP",
         "C",
         "Clase C",
         "clasEempleado C Clase C"},
        // An unchosen entry adds nothing.
        {{entry("Area", "EMP.AREA", 0), entry("Depto", "EMP.DPTO")},
         "EMP:DPTO",
         "D7",
         "Ventas",
         "Departamento D7 Ventas"},
        // The last entry "Docto Identidad": one group; the summaries keep the value.
        {{entry("Area", "EMP.AREA"), entry("Docto Identidad", "EMP.DOCTO_IDENT", 0)},
         "EMP:AREA",
         "",
         "Administrativa",
         "Área Administrativa"},
        // Nothing chosen: blank headings and no summary.
        {{entry("Area", "EMP.AREA", 0)}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Emptied for each case so that the record count below speaks of this case alone.
        QIRNA::MOD.QRS.free();
        queue(c.entries);
        BENO2::DISRMPTO();
        EXPECT_EQ(GLO.CAMRPMTO.str(), c.fields);
        EXPECT_EQ(GLO.RPMTO.str(), c.value);
        EXPECT_EQ(GLO.DESCPMTO.str(), c.descriptions);
        EXPECT_EQ(BENO2::group_heading(), c.heading);
        // STRING99 holds only the first twenty characters: the payroll's 26-character list ends as
        // "EMP:TIPO_NOM,EMP:CLA", while the 17 characters of "EMP:AREA,EMP:DPTO" fit whole.
        EXPECT_EQ(GLO.STRING99.str(), rt::first_chars(c.fields, 20));
        EXPECT_EQ(QIRNA::MOD.QRS.records(), c.fields.empty() ? 0u : 1u);
    }
    // Holds because the last case chooses nothing; a case with a chosen entry put after it would
    // leave one row here.
    EXPECT_EQ(QIRNA::MOD.QRS.entries().size(), 0u);
}

TEST_F(Classified, TheSummariesSplitEachContributionBetweenEmployerAndWorker) {
    // The setting goes to ESV.APORTE and the worker's share to ESV.APORTE_TR, in thousandths. With
    // 1003 and 250 the worker owes 250.75, rounded to 251, and the employer the remaining 752. In
    // the exonerated case 125 * 320 / 1000 is 40, the record's own rate, so the worker carries all
    // 1003.
    struct Case {
        std::string service;
        double rate, setting, worker_share, contribution;
        std::string kind;
        double worker, employer;
    } cases[] = {
        // At the full rate, the worker's share of the setting.
        {"SA", 125, 125, 250, 1003, "Salud", 251, 752},
        // An exonerated employer: the record's 40 is the worker's 4 %.
        {"SA", 40, 125, 320, 1003, "Salud", 1003, 0},
        {"PE", 160, 160, 250, 1000, "Pensión", 250, 750},
        // No setting: the employer pays the whole; a record without rate takes the share.
        {"RP", 5.22, 0, 0, 500, "Riesgos", 0, 500},
        {"RP", 0, 0, 100, 500, "Riesgos", 50, 450},
    };
    queue({entry("Area", "EMP.AREA")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service + " " + std::to_string(c.rate));
        QIRNA::MOD.QRS.free();
        QIRNA::MOD.QRA.free();
        // The cases reuse the same entity and branch, and the first two the same service, so the
        // former setting must go before the next is stored. It would also spoil the case that
        // needs none.
        ESV.send_sql("DELETE FROM ESV");
        // A share without a setting still gets a row; only the case with both at zero runs with no
        // ESV record.
        if (c.setting > 0 || c.worker_share > 0) {
            ESV.clear();
            ESV.EMP_SS = "EPS1";
            ESV.SUCURSAL = "B1";
            ESV.SERVICIO = c.service;
            ESV.APORTE = c.setting;
            ESV.APORTE_TR = c.worker_share;
            ASSERT_TRUE(ESV.add());
        }
        AMA.SERVICIO = c.service;
        AMA.TARIFA = c.rate;
        AMA.COTIZ_OBL = c.contribution;
        BENO2::DISRMPTO();
        // Stops the test here if there is no row, since the next line takes the first one
        // unchecked.
        ASSERT_EQ(QIRNA::MOD.QRA.records(), 1u);
        const QIRNA::QraEntry& a = QIRNA::MOD.QRA.entries()[0];
        EXPECT_EQ(a.SERVICIO.str(), c.kind);
        EXPECT_EQ(a.APORT_TRAB, c.worker);
        EXPECT_EQ(a.APOR_EMP, c.employer);
        // The QRS row keeps the contribution undivided, in the column of its kind, and the other
        // two stay at zero.
        const QIRNA::QrsEntry& s = QIRNA::MOD.QRS.entries()[0];
        EXPECT_EQ(s.SALUD, c.kind == "Salud" ? c.contribution : 0);
        EXPECT_EQ(s.PENSION, c.kind == "Pensión" ? c.contribution : 0);
        EXPECT_EQ(s.RIESGOS, c.kind == "Riesgos" ? c.contribution : 0);
    }
}

// The contribution's sum kept as text reads back as the sum of the numbers.
TEST_F(Classified, TheContributionSumKeptAsTextLosesNoDigit) {
    queue({entry("Area", "EMP.AREA")});
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
        AMA.COTIZ_OBL = 0.1 + i * 1.37;
        sum += AMA.COTIZ_OBL;
        BENO2::DISRMPTO();
    }
    // Compared exactly, not within a tolerance: both sums add the same numbers in the same order,
    // so any digit dropped in one of the thousand steps would show. All calls share area A1 and so
    // land in the first row.
    EXPECT_EQ(rt::to_number(QIRNA::MOD.QRS.entries()[0].COTIZ_OBL.str()), sum);
}

TEST_F(Classified, TheFieldNameReader) {
    // Names are joined by "&", not by the comma of the heading's list, and their case does not
    // matter. One unreadable part blanks the whole result: "EMP:AREA&" gives nothing rather than
    // "A1".
    struct Case {
        std::string names, value;
    } cases[] = {{"EMP:AREA&EMP:DPTO", "A1D7"},
                 {"emp:area", "A1"},
                 {"AMA:EMP_SS&EMP:DPTO", "EPS1D7"},
                 {"EMP:AREA,EMP:DPTO", ""},
                 {"EMP:NO_SUCH_FIELD", ""},
                 {"XYZ:AREA", ""},
                 {"EMP:AREA&", ""}};
    for (const Case& c : cases) EXPECT_EQ(data::field_names_value(c.names), c.value) << c.names;
}

// The report: each row's AMA and its EMP, a group per value with its total line, the
// page footers' running totals, the summaries after the last group; landscape paper.
TEST_F(Classified, TheReportGroupsSumsAndSummarises) {
    // Only health has a setting. Its worker part, 125 * 320 / 1000 = 40, equals the rate given to
    // the rows below, which makes them exonerated.
    ESV.clear();
    ESV.EMP_SS = "EPS1";
    ESV.SUCURSAL = "B1";
    ESV.SERVICIO = "SA";
    ESV.APORTE = 125;
    ESV.APORTE_TR = 320;
    ASSERT_TRUE(ESV.add());
    // The document is "D" plus the code, matching the DOCTO_IDENT of the AMA rows, on which the
    // report joins. A failed ASSERT_TRUE leaves only this lambda, not the test.
    const auto employee = [](const std::string& code, const std::string& area) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.DOCTO_IDENT = "D" + code;
        EMP.AREA = area;
        ASSERT_TRUE(EMP.add());
    };
    employee("E1", "A1");
    employee("E2", "B2");
    // Thirty rows go to E1 and ten to E2, with services alternating, so area A1 gets fifteen
    // health and fifteen pension rows.
    for (int i = 0; i < 40; ++i) {
        AMA.clear();
        AMA.ANO = "2026";
        AMA.MES = "12";
        AMA.EMP_SS = "EPS1";
        AMA.SUCURSAL = "B1";
        AMA.SERVICIO = i % 2 ? "SA" : "PE";
        AMA.EMPLEADO = i < 30 ? "E1" : "E2";
        AMA.DOCTO_IDENT = i < 30 ? "DE1" : "DE2";
        AMA.APELL_NOMB = "Persona " + std::to_string(i);
        AMA.COTIZ_OBL = 100;
        AMA.TARIFA = 40;
        AMA.SAL_BAS = 1000;
        // The same column name in both tables: each reaches its own buffer.
        AMA.AREA = "ZZ";
        ASSERT_TRUE(AMA.add());
    }
    queue({entry("Area", "EMP.AREA")});
    // The equality of documents is the join; without it each AMA row would pair with both
    // employees.
    GLO.FILTRADO = "AMA.ANO = '2026' AND AMA.MES = '12' AND AMA.DOCTO_IDENT = EMP.DOCTO_IDENT";
    // EMP.AREA sorts ahead of the document so that the rows of a group come together.
    GLO.ORDEN = "AMA.ANO,AMA.MES,EMP.AREA,AMA.DOCTO_IDENT,AMA.EMP_SS,AMA.SUCURSAL,AMA.SERVICIO";
    d->answer("O_GETDEV", "Pantalla");
    d->script("beno2:Aut600Cla", {rt::Act::press("?Close")});
    EXPECT_EQ(BENO2::AUT600CLA(), rt::kRequestCompleted);
    EXPECT_EQ(WEP.LANDSCAPE, 1);
    const QIRNA::ReportRecord& r = QIRNA::MOD.report;
    // The comparison of the first two footers below needs two pages.
    ASSERT_GE(r.pages.size(), 2u);
    std::string all;
    for (const auto& p : r.pages) all += p;
    const auto lines = pdf_reading::line_words(all);
    std::vector<std::string> joined;
    // Words are rejoined with single spaces, so the checks compare whole lines whatever the column
    // spacing on the page.
    for (const auto& words : lines) {
        std::string l;
        for (const auto& w : words) l += (l.empty() ? "" : " ") + w;
        joined.push_back(l);
    }
    const auto has = [&](const std::string& l) {
        return std::find(joined.begin(), joined.end(), l) != joined.end();
    };
    EXPECT_TRUE(has("Área A1 Administrativa")) << all;
    // Thirty rows of 1000 salary and 100 contribution, with a dot for thousands.
    EXPECT_TRUE(has("Total Por A1 ....... 30 30.000 0 3.000 0")) << all;
    EXPECT_TRUE(has("Total Por B2 ....... 10 10.000 0 1.000 0")) << all;
    EXPECT_TRUE(has("RESUMEN GENERAL")) << all;
    EXPECT_TRUE(has("RESUMEN GENERAL POR SERVICIO")) << all;
    // Page 2's footer holds pages 1 and 2.
    const auto page_total = [](const std::string& page) {
        // The fourth word is the row count. std::stol stops at a dot, so this reads counts below a
        // thousand only; a page without the line gives -1 and fails the check that follows.
        for (const auto& words : pdf_reading::line_words(page))
            if (words.size() > 3 && words[0] == "Total" && words[1] == "General")
                return std::stol(words[3]);
        return -1L;
    };
    for (const auto& p : r.pages) EXPECT_GE(page_total(p), 1);
    // The last footer must have counted all forty rows.
    EXPECT_EQ(page_total(r.pages.back()), 40);
    EXPECT_LT(page_total(r.pages[0]), page_total(r.pages[1]));
    // The health rows: exonerated, the worker's whole contribution.
    bool found = false;
    for (const auto& e : QIRNA::MOD.QRA.entries()) {
        // Fifteen health rows of 100 make the 1500; the pension rows are summed under their own
        // kind.
        if (e.CAMPO.str() == "A1" && e.SERVICIO.str() == "Salud") {
            found = true;
            EXPECT_EQ(e.APORT_TRAB, 1500);
            EXPECT_EQ(e.APOR_EMP, 0);
        }
    }
    // Without this the test would pass when no such row exists.
    EXPECT_TRUE(found);
    ASSERT_TRUE(r.pdf);
    // With -singlefile the image is named p.png, with no page number. At 50 dots per inch, 550 and
    // 700 pixels are 11 and 14 inches.
    const auto png = testkit::run_command("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " +
                                          QIRNA::report_pdf_file() + " " + out.file("p"));
    ASSERT_EQ(png.status, 0);
    EXPECT_EQ(pdf_reading::png_size(out.file("p.png")), (std::pair<int, int>{550, 700}));
}

}  // namespace
