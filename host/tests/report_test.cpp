// nomina report on the demo company: December's self-assessment by administrator, branch and
// service and by employee, its text pages and its PDF, and the input it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The lines' words joined by one blank (the PDF's reading and the text pages space words
// differently).
std::vector<std::string> word_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string joined;
        for (std::string w; words >> w;) joined += (joined.empty() ? "" : " ") + w;
        if (!joined.empty()) lines.push_back(joined);
    }
    return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// A line that begins with these words (the text page cuts the widest lines at its edge).
bool has_line_starting(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

struct ReportCommand : ::testing::Test {
    static inline testkit::TempDir* dir = nullptr;
    static inline std::string db;
    // The demo company with December self-assessed, and the report's rights granted to the
    // user the tests run as: made once and copied.
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        db = dir->file("informe.db");
        std::vector<std::string> rights;
        for (const char* k : {"Beno2:Aut600", "Beno2:WinCla", "Beno2:FrmQCL", "beno2:Aut600r",
                              "beno2:Aut601r", "beno2:Aut600Cla"})
            rights.push_back(std::string("rights --grant ") + k);
        ASSERT_TRUE(
            testkit::made_test_file(db, NOMINA_BIN, self_assessed_demo(rights), db + ".trace.txt"))
            << rt::driver_message();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    std::string report(const std::string& args) {
        return "report --db " + db + " --anio 2026 --mes 12 --informe autoliquidacion " + args;
    }
};

TEST_F(ReportCommand, BadInputIsRefusedAndWritesNothing) {
    const std::string base = dir->file("malo");
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--tipo anual", "--tipo anual: debe ser global"},
        {"--entidad-desde 230301",
         "los rangos de entidad, sucursal y servicio son del tipo entidad"},
        {"--tipo entidad --documento-desde 1", "el rango de documentos es del tipo documento"},
        {"--destino Impresora", "--destino Impresora: debe ser Pantalla"},
        {"--tipo documento --documento-desde 2 --documento-hasta 1",
         "Rangos seleccionados Invertidos"},
        {"--tipo clasificado --clasificacion Ccosto",
         "cada --clasificacion lleva su --codigo-desde"},
        {"--tipo clasificado --clasificacion Centro --from 1 --to 2",
         "--clasificacion Centro: no es un campo de la clasificación del informe"},
        {"--clasificacion Ccosto --from 1 --to 2", "--clasificacion es del tipo clasificado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(report(c.args + " --archivo " + base));
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        EXPECT_FALSE(std::filesystem::exists(base + ".pdf"));
    }
    // A user without the rights: the missing ones named.
    const Outcome o = nomina(report("--user ana --archivo " + base));
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("no tiene derecho a Beno2:Aut600, Beno2:WinCla, Beno2:FrmQCL, "
                         "beno2:Aut600r"),
              std::string::npos)
        << o.out;
    EXPECT_FALSE(std::filesystem::exists(base + ".pdf"));
}

// The global report: each group's footers and blocks, the total of employees, the PDF with
// the same pages and words; a second run gives the same. The demo's correction calendar of
// December does not print the report twice (33 employees).
TEST_F(ReportCommand, DecembersGlobalReportByAdministrator) {
    const std::string base = dir->file("global");
    const Outcome first = nomina(report("--texto --archivo " + base));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = word_lines(first.out);
    for (const char* line : {
             "GRAN TOTAL 230301PRINCI 8.180.900",
             "Total Servicio ....... 11 57.301.810 49.471.359 7.885.900 295.000",
             "Total Sucursal ....... 11 57.301.810 49.471.359 7.885.900 295.000",
             "Total Administradora ....... 11 57.301.810 49.471.359 7.885.900 295.000",
             "Total Servicio ....... 11 57.301.810 48.362.874 253.100 0",
             "Fondo Salud EPS005PRINCI",
             "Valor Cotización EPS005PRINCI 3.459.200",
             "Total EPS005PRINCI 3.459.200",
             "Total Administradora ....... 11 57.301.810 49.471.359 3.459.200 0",
             "Total de Empleados : 33",
         })
        EXPECT_TRUE(has_line(lines, line)) << line << "\n" << first.out;
    // The pension block comes before 230301's footers, the health block before EPS005's.
    const auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(at("GRAN TOTAL 230301PRINCI 8.180.900"),
              at("Total Servicio ....... 11 57.301.810 49.471.359 7.885.900 295.000"));
    EXPECT_LT(at("Total EPS005PRINCI 3.459.200"),
              at("Total Servicio ....... 11 57.301.810 49.471.359 3.459.200 0"));
    EXPECT_NE(first.out.find("PDF: " + base + ".pdf"), std::string::npos) << first.out;
    const Outcome info = testkit::run_command("pdfinfo " + base + ".pdf");
    const std::string pages = first.out.substr(first.out.find("Páginas: ") + 10, 2);
    EXPECT_NE(info.out.find("Pages:           " + std::to_string(std::stoi(pages))),
              std::string::npos)
        << info.out;
    const Outcome text = testkit::run_command("pdftotext -layout " + base + ".pdf -");
    const auto pdf_lines = word_lines(text.out);
    EXPECT_TRUE(has_line(pdf_lines, "GRAN TOTAL 230301PRINCI 8.180.900")) << text.out;
    EXPECT_TRUE(has_line(pdf_lines, "Total de Empleados : 33")) << text.out;
    EXPECT_TRUE(has_line(pdf_lines, "Valor Cotización EPS005PRINCI 3.459.200")) << text.out;
    EXPECT_NE(text.out.find("Sistema - Quintara"), std::string::npos);

    const Outcome second = nomina(report("--texto --archivo " + base));
    ASSERT_EQ(second.status, 0) << second.out;
    const Outcome again = testkit::run_command("pdftotext -layout " + base + ".pdf -");
    // Only the time of the header may differ.
    const auto without_time = [](std::vector<std::string> v) {
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const std::string& l) { return l.find("Hora :") != l.npos; }),
                v.end());
        return v;
    };
    EXPECT_EQ(without_time(word_lines(again.out)), without_time(pdf_lines));
    EXPECT_EQ(without_time(word_lines(second.out)), without_time(lines));
}

// The destinations of the pages copied as images and of the report sent by mail are taken by
// the office's words, in any case, and by the words the command line always took; each run
// names its destination by the office's word and copies the same pages with their list.
TEST_F(ReportCommand, TheImagesAndMailDestinationsAreTakenByTheOfficesWordsAndByTheFormerOnes) {
    const struct {
        const char* given;
        const char* named;
    } cases[] = {{"Imagen", "Imagen"},   {"IMAGEN", "Imagen"}, {"imagen", "Imagen"},
                 {"MetaFile", "Imagen"}, {"Correo", "Correo"}, {"Email", "Correo"}};
    std::string pages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string base = dir->file(std::string("imagenes-") + c.given);
        const Outcome o =
            nomina(report(std::string("--destino ") + c.given + " --archivo " + base));
        ASSERT_EQ(o.status, 0) << o.out;
        EXPECT_NE(o.out.find(std::string(", destino ") + c.named + "\n"), std::string::npos)
            << o.out;
        EXPECT_NE(o.out.find("Lista de páginas: "), std::string::npos) << o.out;
        const std::string count = o.out.substr(o.out.find("Páginas: "), 14);
        if (pages.empty()) pages = count;
        EXPECT_EQ(count, pages) << o.out;
    }
}

TEST_F(ReportCommand, DecembersReportByEmployee) {
    struct Case {
        std::string document, fund, pension;
    } cases[] = {
        {"1010000007", "Fondo Salud 9.342,00 Valor Cotización 102.758,00 Total 112.100,00",
         "Gran Total 448.100,00"},
        {"1010000004", "Fondo Salud 182.292,00 Valor Cotización 2.005.208,00 Total 2.187.500,00",
         "Gran Total 2.975.000,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const Outcome o = nomina(report(
            "--tipo documento --documento-desde " + c.document + " --documento-hasta " +
            c.document + " --texto --destino Archivo " + "--archivo " + dir->file("empleado")));
        ASSERT_EQ(o.status, 0) << o.out;
        const auto lines = word_lines(o.out);
        EXPECT_TRUE(has_line(lines, c.fund)) << o.out;
        EXPECT_TRUE(has_line(lines, c.pension)) << o.out;
        EXPECT_NE(o.out.find("Exportación: " + dir->file("empleado") + ".csv"), std::string::npos);
        EXPECT_EQ(testkit::read_lines(dir->file("empleado") + ".csv").size(), 3u);
    }
}

// The classified report through the classification window: cost centres 100 to 200, each
// group's lines and totals, the summaries per value and per value and service, in the text
// pages and in the PDF.
TEST_F(ReportCommand, DecembersReportClassifiedByCostCentre) {
    const std::string base = dir->file("clasificado");
    const Outcome o =
        nomina(report("--tipo clasificado --clasificacion Ccosto --from 100 --to "
                      "200 --texto --archivo " +
                      base));
    ASSERT_EQ(o.status, 0) << o.out;
    const Outcome text = testkit::run_command("pdftotext -layout " + base + ".pdf -");
    for (const auto& lines : {word_lines(o.out), word_lines(text.out)}) {
        for (const char* line : {
                 "Centro de costo 100 Administración",
                 "Total Por 100 ....... 15 129.905.430 106.542.039 8.807.600 295.000",
                 "Centro de costo 200 Ventas",
                 "Total Por 200 ....... 18 42.000.000 40.763.553 2.790.600 0",
                 "RESUMEN GENERAL",
                 "129.905.430 106.542.039 8.807.600 2.915.100 5.709.800 182.700 295.000",
                 "42.000.000 40.763.553 2.790.600 544.100 2.176.100 70.400 0",
                 "RESUMEN GENERAL POR SERVICIO",
                 "43.301.810 35.801.811 2.915.100 1.487.500 1.427.600 Salud",
                 "43.301.810 35.801.811 5.709.800 4.282.350 1.427.450 Pensión",
                 "43.301.810 34.938.417 182.700 182.700 0 Riesgos",
                 "14.000.000 13.669.548 544.100 0 544.100 Salud",
                 "14.000.000 13.669.548 2.176.100 1.632.075 544.025 Pensión",
                 "14.000.000 13.424.457 70.400 70.400 0 Riesgos",
                 "Total General ...... 33 171.905.430 147.305.592 11.598.200 295.000",
             })
            EXPECT_TRUE(has_line_starting(lines, line)) << line << "\n" << o.out;
    }
    // The PDF has the three text pages.
    const Outcome info = testkit::run_command("pdfinfo " + base + ".pdf");
    EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;

    // Only cost centre 100: its group alone.
    const Outcome one =
        nomina(report("--tipo clasificado --clasificacion ccosto --from 100 --to "
                      "100 --texto --archivo " +
                      base));
    ASSERT_EQ(one.status, 0) << one.out;
    const auto lines = word_lines(one.out);
    EXPECT_TRUE(has_line_starting(lines, "Total Por 100 ....... 15")) << one.out;
    EXPECT_FALSE(has_line_starting(lines, "Centro de costo 200")) << one.out;
    EXPECT_TRUE(has_line_starting(lines, "Total General ...... 15")) << one.out;
}

}  // namespace
