// nomina export-self-assessment on the demo company after December's self-assessment: the
// month's records of every branch or of one, through the query of the month's export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

Outcome nomina(const std::string& args) {
    return testkit::run_command(std::string(NOMINA_BIN) + " " + args);
}

struct ExportSelfAssessmentCommand : ::testing::Test {
    testkit::TempDir dir;
    std::string db = dir.file("consulta.db");
    std::string period = "export-self-assessment --db " + db + " --ano 2026 --mes 12";
    std::string command = period + " --carpeta " + dir.file("");
    void SetUp() override {
        ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
            << rt::driver_message();
        ASSERT_EQ(nomina("self-assessment --db " + db + " --ano 2026 --mes 12").status, 0);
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
        {"sin derechos", "", "no tiene derecho a Beno2:WinSlc, Beno2:Aut053c"},
        {"formato desconocido", " --formato PDF", "--formato PDF: debe ser EXCEL"},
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
        EXPECT_FALSE(exists("Beno2_Aut053c.csv"));
        if (std::string(r.name) == "sin derechos") {
            grant("Beno2:WinSlc");
            grant("Beno2:Aut053c");
        }
    }
    // Every branch: the heading line and the month's 33 records.
    Outcome all = nomina(command);
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_NE(all.out.find("Filas: 33"), std::string::npos) << all.out;
    const auto lines = testkit::read_lines(dir.file("Beno2_Aut053c.csv"));
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0].substr(0, 43), "Documento Identidad,Tipo de Identificación");
    EXPECT_EQ(lines[1].substr(0, 5), "E001,");
    // PRINCIPAL, the demo's one branch: the same rows; a second run, the same file.
    const std::string first = testkit::read_file(dir.file("Beno2_Aut053c.csv"));
    Outcome one = nomina(command + " --sucursal PRINCIPAL");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(testkit::read_file(dir.file("Beno2_Aut053c.csv")), first);
    // A branch of no record: the headings only.
    ASSERT_EQ(nomina("sql --db " + db +
                     " --write \"INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('B02', 'Sur')\"")
                  .status,
              0);
    Outcome none = nomina(command + " --sucursal B02 --formato ASCII");
    ASSERT_EQ(none.status, 0) << none.out;
    EXPECT_NE(none.out.find("Filas: 0"), std::string::npos) << none.out;
    EXPECT_EQ(testkit::read_lines(dir.file("Beno2_Aut053c.txt")).size(), 1u);
}

}  // namespace
