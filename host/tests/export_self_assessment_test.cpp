// nomina export-self-assessment on the demo company after December's self-assessment: the
// month's records of every branch or of one, through the query of the month's export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using Outcome = testkit::CommandResult;

struct ExportSelfAssessmentCommand : ::testing::Test {
    testkit::TempDir dir;
    std::string db = dir.file("consulta.db");
    std::string period = "export-self-assessment --db " + db + " --ano 2026 --mes 12";
    std::string command = period + " --carpeta " + dir.file("");
    void SetUp() override {
        ASSERT_TRUE(
            testkit::made_test_file(db, NOMINA_BIN, self_assessed_demo(), db + ".trace.txt"))
            << rt::driver_message();
    }
    void grant(const char* key) {
        ASSERT_EQ(nomina("rights --db " + db + " --grant " + key).status, 0);
    }
    bool exists(const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists(dir.file(name), ec);
    }
};

TEST_F(ExportSelfAssessmentCommand, TheMonthOfEveryBranchOrOneAndBadInputRefused) {
    const struct {
        const char* name;
        std::string options;
        const char* said;
    } refusals[] = {
        // A clerk without the rights (the demo's own users hold every right).
        {"sin derechos", " --user luis", "no tiene derecho a Beno2:WinSlc, Beno2:Aut053c"},
        {"formato desconocido", " --formato PDF", "--formato PDF: debe ser hoja de cálculo"},
        {"sucursal desconocida", " --sucursal NORTE", "--sucursal NORTE: no es una sucursal"},
        {"carpeta que no existe", "", "no existe o no es una carpeta"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const bool folder = std::string(r.name) == "carpeta que no existe";
        Outcome o =
            nomina((folder ? period + " --carpeta " + dir.file("no-esta") : command) + r.options);
        EXPECT_NE(o.status, 0) << o.out;
        EXPECT_NE(o.out.find(r.said), std::string::npos) << o.out;
        EXPECT_FALSE(exists("Beno2_Aut053c.xlsx"));
        if (std::string(r.name) == "sin derechos") {
            grant("Beno2:WinSlc");
            grant("Beno2:Aut053c");
        }
    }
    // Every branch: a workbook of the headings and the month's 33 records; the amounts as
    // numbers, the documents as text.
    Outcome all = nomina(command);
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_NE(all.out.find("Archivo: " + dir.file("Beno2_Aut053c.xlsx")), std::string::npos)
        << all.out;
    EXPECT_NE(all.out.find("Filas: 33"), std::string::npos) << all.out;
    const testkit::Workbook book = testkit::read_workbook(dir.file("Beno2_Aut053c.xlsx"));
    ASSERT_TRUE(book.read);
    EXPECT_EQ(book.sheet, "Autoliquidación por Empleado");
    ASSERT_EQ(book.rows.size(), 34u);
    const std::vector<std::string> headings{"Documento Identidad",
                                            "Tipo de Identificación",
                                            "Apellidos y Nombres",
                                            "vector de novedades",
                                            "Días Cotizados",
                                            "Salario Básico de Ingreso",
                                            "Ingreso Base Cotización",
                                            "Cotización Obligatoria",
                                            "Año Proceso",
                                            "Mes Proceso",
                                            "Entidad Administradora",
                                            "Descripción Entidad",
                                            "Sucursal",
                                            "Servicio",
                                            "Descripción Servicio"};
    ASSERT_EQ(book.rows[0].size(), headings.size());
    for (std::size_t k = 0; k < headings.size(); ++k) EXPECT_EQ(book.rows[0][k].text, headings[k]);
    double bases = 0, contributions = 0;
    for (std::size_t r = 1; r < book.rows.size(); ++r) {
        ASSERT_GE(book.rows[r].size(), 8u);
        EXPECT_EQ(book.rows[r][0].kind, 's');
        EXPECT_EQ(book.rows[r][6].kind, 'n');
        EXPECT_EQ(book.rows[r][7].kind, 'n');
        bases += std::stod(book.rows[r][6].text);
        contributions += std::stod(book.rows[r][7].text);
    }
    // The employee by his identity document and its type as the PILA files name it, never
    // his code nor the class the database keeps ("C").
    EXPECT_EQ(book.rows[1][0].text, "1010000001");
    for (std::size_t r = 1; r < book.rows.size(); ++r) {
        EXPECT_EQ(book.rows[r][0].text.rfind("10100000", 0), 0u) << book.rows[r][0].text;
        EXPECT_EQ(book.rows[r][1].text, "CC") << r;
    }
    EXPECT_EQ(book.rows[1][6].format, "#,##0");
    EXPECT_DOUBLE_EQ(contributions, 11598200);
    EXPECT_DOUBLE_EQ(bases, 147305592);
    // PRINCIPAL, the demo's one branch: the same cells; a second run, the same cells.
    Outcome one = nomina(command + " --sucursal PRINCIPAL");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(testkit::read_workbook(dir.file("Beno2_Aut053c.xlsx")).text(), book.text());
    // A branch of no record: the headings only.
    ASSERT_EQ(nomina("sql --db " + db +
                     " --write \"INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('B02', 'Sur')\"")
                  .status,
              0);
    Outcome none = nomina(command + " --sucursal B02 --formato ASCII");
    ASSERT_EQ(none.status, 0) << none.out;
    EXPECT_NE(none.out.find("Filas: 0"), std::string::npos) << none.out;
    EXPECT_EQ(testkit::read_lines(dir.file("Beno2_Aut053c.txt")).size(), 1u);

    // The workbook and the document are taken as the office names them, in any case and with
    // or without the accent, and by the names the command line always took: the same file.
    const struct {
        const char* given;
        const char* file;
    } formats[] = {{"\"Hoja de cálculo\"", "Beno2_Aut053c.xlsx"},
                   {"\"HOJA DE CALCULO\"", "Beno2_Aut053c.xlsx"},
                   {"EXCEL", "Beno2_Aut053c.xlsx"},
                   {"excel", "Beno2_Aut053c.xlsx"},
                   {"Documento", "Beno2_Aut053c.html"},
                   {"WORD", "Beno2_Aut053c.html"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.given);
        std::error_code ec;
        std::filesystem::remove(dir.file(f.file), ec);
        Outcome o = nomina(command + " --formato " + f.given);
        ASSERT_EQ(o.status, 0) << o.out;
        EXPECT_NE(o.out.find("Archivo: " + dir.file(f.file)), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("Filas: 33"), std::string::npos) << o.out;
        if (std::string(f.file).find(".xlsx") != std::string::npos) {
            EXPECT_EQ(testkit::read_workbook(dir.file(f.file)).text(), book.text());
        }
    }
}

}  // namespace
