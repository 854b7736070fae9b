// nomina words, merge-field and certificate on the demo company: the texts an office prints
// on certificates and cheques, and what it is told when its input is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class DocumentCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testkit::TempDir();
        db_ = dir_->file("docs.db");
        ASSERT_EQ(run("demo").status, 0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static Outcome run(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db_ + " " + args);
    }
    static testkit::TempDir* dir_;
    static std::string db_;
};
testkit::TempDir* DocumentCommands::dir_ = nullptr;
std::string DocumentCommands::db_;

TEST_F(DocumentCommands, TheLabourCertificateOfTheDemosEmployees) {
    Outcome e001 = run("certificate --empleado E001 --fecha 2026-12-17");
    ASSERT_EQ(e001.status, 0) << e001.out;
    EXPECT_TRUE(has(e001.out,
                    "Que la señora Ana Gómez, identificada con cédula de ciudadanía No. "
                    "1.010.000.001 de Bogotá D.C., labora en esta empresa desde el primero (1) de "
                    "febrero de 2022, con contrato a Término indefinido, en el cargo de Auxiliar "
                    "administrativa, con un salario básico mensual de UN MILLÓN SETECIENTOS "
                    "CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE ($1,750,905.00)."))
        << e001.out;
    EXPECT_TRUE(has(
        e001.out, "Se expide a solicitud del interesado el diecisiete (17) de diciembre de 2026."))
        << e001.out;

    Outcome e002 = run("certificate --empleado E002 --fecha 2026-12-17");
    EXPECT_TRUE(
        has(e002.out,
            "Que el señor Bernardo Ruiz, identificado con cédula de ciudadanía No. "
            "1.010.000.002 de Medellín, labora en esta empresa desde el primero (1) de junio "
            "de 2020, con contrato a Término indefinido, en el cargo de Vendedor, con un "
            "salario básico mensual de TRES MILLONES DOSCIENTOS MIL PESOS M/CTE "
            "($3,200,000.00)."))
        << e002.out;
    EXPECT_TRUE(has(run("certificate --empleado E003 --fecha 2026-12-17").out,
                    "DOCE MILLONES DE PESOS M/CTE ($12,000,000.00)"));
    // E006 was raised on 10 December.
    EXPECT_TRUE(has(run("certificate --empleado E006 --fecha 2026-12-17").out,
                    "DOS MILLONES TRESCIENTOS MIL PESOS M/CTE ($2,300,000.00)"));
}

TEST_F(DocumentCommands, ATemplatesUnknownFieldIsListedAndFailsTheRun) {
    const std::string tpl = dir_->file("carta.txt");
    std::ofstream(tpl) << "Señor(a) «EMP.NombreApellido», teléfono «EMP.Telefonox». ««x\n";
    Outcome r = run("certificate --empleado E001 --plantilla " + tpl);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out,
                    "Señor(a) Ana Gómez, teléfono A QUIEN (Tabla) EMP Telefonox No "
                    "encontrado en la Base de Datos. «x"))
        << r.out;
    EXPECT_TRUE(has(r.out, "Campos no encontrados:\n  «EMP.Telefonox»")) << r.out;

    // The document replaces a symbolic link at its name, never the file it points at.
    const std::string target = dir_->file("otro.txt");
    std::ofstream(target) << "intacto";
    const std::string out = dir_->file("cert.txt");
    std::filesystem::create_symlink(target, out);
    Outcome w = run("certificate --empleado E001 --salida " + out);
    EXPECT_EQ(w.status, 0) << w.out;
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_EQ(testkit::read_file(target), "intacto");
    EXPECT_TRUE(has(testkit::read_file(out), "Ana Gómez"));
}

TEST_F(DocumentCommands, WordsAndOneMergeField) {
    const struct {
        const char* args;
        const char* text;
    } cases[] = {
        {"words --valor 1750905.50",
         "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE CON CINCUENTA "
         "CENTAVOS\n"},
        {"words --cheque 1750905",
         "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS CON 00 CTVS.\n"},
        {"words --fecha 2026-12-21 --estilo DA",
         "veintiuno (21) de diciembre de dos mil veintiséis (2026)\n"},
        {"words --fecha 21/12/2026 --abreviatura 3", "21.dic.2026\n"},
        {"words --dia-semana 2026-12-17 --estilo C", "Jueves\n"},
        {"merge-field --empleado E002 --tabla HSL --campo SlrMes1 --opcion LETRAS",
         "TRES MILLONES DOSCIENTOS MIL PESOS M/CTE\n"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(r.out.starts_with(c.text)) << c.args << "\n" << r.out;
    }
    Outcome j = run("merge-field --empleado E001 --tabla EMP --campo Nada --json");
    ASSERT_EQ(j.status, 0) << j.out;
    const auto doc = nlohmann::json::parse(j.out.substr(0, j.out.rfind('}') + 1));
    EXPECT_EQ(doc["encontrado"], false);
    EXPECT_TRUE(doc["lineas"].empty());
}

TEST_F(DocumentCommands, BadInputIsRefusedInSpanish) {
    const std::string tpl = dir_->file("abierta.txt");
    std::ofstream(tpl) << "Nombre: «EMP.Nombre sin cerrar\n";
    const std::string latin1 = dir_->file("latin1.txt");
    std::ofstream(latin1) << "Se\xf1or «EMP.Nombre»\n";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"certificate --empleado E999", "E999"},
        {"certificate --empleado E001 --fecha 2026-13-40", "no es una fecha"},
        {"words --fecha 31/02/2026", "no es una fecha"},
        {"words --fecha 2026-12-17 --abreviatura -1", "--abreviatura"},
        {"certificate --empleado E001 --plantilla " + dir_->file("no-existe.txt"),
         "no se puede leer la plantilla"},
        {"certificate --empleado E001 --plantilla " + latin1, "no es texto UTF-8"},
        {"certificate --empleado E001 --plantilla " + tpl, "campo sin cerrar"},
        {"words --valor 12x", "no es un número"},
        {"words --valor 1 --cheque 1", "una y solo una"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.says)) << c.args << "\n" << r.out;
    }
}

}  // namespace
