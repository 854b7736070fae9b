// The standard configuration's files (reference/standard/) and what init makes of them, on
// SQLite and on a server: `nomina export` of a fresh init database gives each file back row
// for row (a file that no longer loads fails init, and this test with it); init keeps an
// office's own rows, and `init --comparar` tells where the database parts from the files (the
// program's own or a later version's in a folder) without writing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/reference/reference.h"
#include "testkit/testkit.h"

namespace standard_files_test {

using Outcome = testkit::CommandResult;

// The folder of the standard files in the source tree.
std::string source_folder() {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/reference/standard";
}

// A file's lines after the source lines that begin with "#", without CR line ends.
std::vector<std::string> data_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (out.empty() && !line.empty() && line.front() == '#') continue;
        out.push_back(!line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1)
                                                           : line);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

class StandardFiles : public OfficeCompanyTest {
  protected:
    StandardFiles() : OfficeCompanyTest("empresa.db") {}
    std::string written(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_P(StandardFiles, ExportOfAFreshInitGivesEachFileBackRowForRow) {
    const Outcome init = nomina("init");
    ASSERT_EQ(init.status, 0) << init.out;
    ASSERT_FALSE(reference::standard_types().empty());
    for (const char* type : reference::standard_types()) {
        SCOPED_TRACE(type);
        const std::string source = source_folder() + "/" + type + ".csv";
        // Each file names its source in law before its header.
        const std::vector<std::string> lines = testkit::read_lines(source);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("# ", 0), 0u) << lines.front();
        const std::string exported = dir_.file(std::string(type) + ".csv");
        const Outcome e = nomina(std::string("export ") + type + " " + exported);
        ASSERT_EQ(e.status, 0) << e.out;
        EXPECT_EQ(data_lines(testkit::read_lines(exported)), data_lines(lines));
    }
    // No file of the folder is left out of what init loads.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(source_folder()))
        files += entry.path().extension() == ".csv";
    EXPECT_EQ(files, reference::standard_types().size());
}

TEST_P(StandardFiles, InitKeepsTheOfficesRowsAndComparingTellsWhereTheyPartWritingNothing) {
    ASSERT_EQ(nomina("init").status, 0);
    // The office pays Sunday work from July 2026 at 95 % (above the law's 90 %) and adds an
    // absence type of its own.
    Outcome r =
        nomina("import recargos-ley " +
               written("rlg.csv", "CLAVE;F_DESDE;VALOR\nRDF;2026-07-01;95\n") + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("import tipos-ausencia " +
               written("apt.csv",
                       "AUSENCIA;DESCRIPCION;FORMA_PAGO;CONCEPTO;HOR_DIA;HOR_BAS\n"
                       "DO;Donación de sangre;S;0001;7;7\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    // And sends the bonus 0050 to the electronic payroll's salary bonuses.
    r = nomina("import conceptos-nomina-electronica " +
               written("nelc.csv", "CONCEPTO;GRUPO;DESCRIPCION\n0050;BonificacionS;\n") +
               " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    // init again: its rows stay as the office left them.
    r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM RLG WHERE CLAVE = 'RDF' AND F_DESDE = '20260701' AND "
                    "VALOR = 95"),
              "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM APT WHERE AUSENCIA = 'DO'"), "1");

    // Against the program's own files: the changed rows and the office's own, nothing else.
    r = nomina("init --comparar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(": 3 diferencias; no se escribió nada"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  NELC 0050: GRUPO es 'BonificacionNS' en el archivo y 'BonificacionS' "
                         "en la base de datos"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  RLG RDF 2026-07-01: VALOR es '90' en el archivo y '95' en la base "
                         "de datos"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  APT DO: es de la base de datos (de la oficina), no del archivo"),
              std::string::npos)
        << r.out;

    // A later version of the files in a folder: the law's next row is one the database lacks,
    // and comparing writes none of it.
    const std::string later = dir_.file("later");
    std::filesystem::create_directory(later);
    std::ofstream(later + "/RLG.csv", std::ios::binary)
        << "# Recargos de una versión posterior\n"
           "CLAVE;F_DESDE;VALOR;DESCRIPCION;FUENTE\n"
           "RDF;2026-07-01;90;Trabajo en domingo o festivo;Ley 2466 de 2025\n"
           "RDF;2030-07-01;110;Trabajo en domingo o festivo;Una ley posterior\n";
    r = nomina("init --comparar --carpeta " + later);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("  RLG RDF 2030-07-01: está en el archivo y no en la base de datos"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM RLG WHERE F_DESDE = '20300701'"), "0");

    // A folder without any of the files is refused.
    const std::string empty = dir_.file("empty");
    std::filesystem::create_directory(empty);
    r = nomina("init --comparar --carpeta " + empty);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("no tiene ningún archivo de la configuración estándar"), std::string::npos)
        << r.out;
}

// A database made before a figure of the law was a row of the files: init again adds the
// law's dated values it lacks and keeps its own, so its withholding has its caps.
TEST_P(StandardFiles, InitAgainAddsTheLawsDatedValuesAnEarlierDatabaseLacks) {
    ASSERT_EQ(nomina("init").status, 0);
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("DELETE FROM RLG WHERE CLAVE = 'RTF_TOPE'")) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE RLG SET VALOR = 95 WHERE CLAVE = 'RDF' AND F_DESDE = "
                   "'20260701'"))
            << rt::driver_message();
    }
    const Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("se conserva como está"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(nuevas: 2)"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM RLG WHERE CLAVE = 'RTF_TOPE'"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM RLG WHERE CLAVE = 'RDF' AND F_DESDE = '20260701' AND "
                    "VALOR = 95"),
              "1");
}

// The demo company's month on a fresh init: every parameter a stage reads is a row of the
// standard files, so no stage adds one, and comparing with the files finds after the month
// what it found before it (the demo's own settings); an office's change of one rate is then
// one line more.
TEST_P(StandardFiles, AMonthOnAFreshInitCreatesNoParameterAndAddsNoDifference) {
    ASSERT_EQ(nomina("init").status, 0);
    Outcome r = nomina("demo");
    ASSERT_EQ(r.status, 0) << r.out;
    const Outcome before = nomina("init --comparar");
    ASSERT_EQ(before.status, 0) << before.out;
    const std::string folder = testkit::shell_word(dir_.path());
    // The demo's month as scripts/demo runs it on its database: payroll, postings, exports,
    // settlement, returns, payments, treasury, closings and the electronic documents.
    const struct {
        const char* args;
        int status;  // -1: any (the electronic documents stop on the demo's missing PIN)
    } stages[] = {
        {"payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1", 0},
        {"close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1", 0},
        {"payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 2", 0},
        {"post --anio-contable 2026 --mes-contable 12", 0},
        {"export --anio-contable 2026 --mes-contable 12 --comprobante NOM --politica CSV "
         "--archivo contabilidad.csv --carpeta ",
         0},
        {"export --anio-contable 2026 --mes-contable 12 --comprobante NOM --politica FIJO "
         "--archivo contabilidad.txt --carpeta ",
         0},
        {"export --anio-contable 2026 --mes-contable 12 --politica NATIV --lote-contable "
         "NOM202612",
         0},
        {"post adjustments --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1 "
         "--anio-contable 2026 --mes-contable 12",
         0},
        {"post reversal --anio-contable 2026 --mes-contable 12 --comprobante NOM "
         "--comprobante-final DIS",
         0},
        {"settlement --fecha 2026-12-17", 0},
        {"settlement --aprobar --empleado E008", 0},
        {"post settlements --anio-contable 2026 --mes-contable 12", 0},
        {"post novelties --anio-contable 2026 --mes-contable 12", 0},
        {"post provisions --anio-contable 2026 --mes-contable 12", 0},
        {"post contributions --anio-contable 2026 --mes-contable 12", 0},
        {"self-assessment --anio 2026 --mes 12", 0},
        {"integrated-return --anio 2026 --mes 12", 0},
        {"post contribution-adjustment --anio-contable 2026 --mes-contable 12", 0},
        {"close-vacations --anio-contable 2026 --mes-contable 12", 0},
        {"pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila.txt --carpeta ", 0},
        {"post pila --anio-contable 2026 --mes-contable 12 --anio 2026 --mes 12 --comprobante AUT "
         "--comprobante-parafiscales PAR",
         0},
        {"payments --anio 2026 --mes 12 --autorizar --entidad 230301 --sucursal PRINCIPAL "
         "--servicio PE --fecha-pago 2027-01-05 --forma-pago Cheque --caja BCO01",
         0},
        {"magnetic-media --anio 2026 --mes 12", 0},
        {"export-self-assessment --anio 2026 --mes 12 --carpeta ", 0},
        {"close-period --anio 2026 --mes 12 --sucursal PRINCIPAL", 0},
        {"treasury payments --anio 2026 --mes 12 --periodo 1", 0},
        {"treasury payments --anio 2026 --mes 12 --periodo 2", 0},
        {"authorize-payments --tipo transferencia --tipo-nomina 01 --clase-nomina 01 --anio 2026 "
         "--mes 12 --periodo 2",
         0},
        {"post payments --anio-contable 2026 --mes-contable 12 --comprobante EGR --cuenta-debito "
         "250505",
         0},
        {"posting-review --anio-contable 2026 --mes-contable 12", -1},
        {"close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 2", 0},
        {"electronic-payroll make --anio 2026 --mes 12", -1},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.args);
        const std::string last = value("SELECT MAX(CNSVSV) FROM VSV");
        std::string args = stage.args;
        if (args.back() == ' ') args += folder;
        r = nomina(args);
        if (stage.status >= 0) {
            ASSERT_EQ(r.status, stage.status) << r.out;
        }
        EXPECT_EQ(
            joined("SELECT IDVARIABLE FROM VSV WHERE CNSVSV > " + last + " ORDER BY IDVARIABLE",
                   "{}"),
            "");
    }
    const Outcome after = nomina("init --comparar");
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_EQ(after.out, before.out);

    // The office pays the non-salary share up to 30 % instead of the law's 40 %.
    r = nomina("param Autol:PorcNS --valor 3000");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("init --comparar");
    ASSERT_EQ(r.status, 0) << r.out;
    // Its difference lines (the ones under a file's heading) are those before and that one.
    auto differences = [](const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("  ", 0) == 0) lines.push_back(line);
        return lines;
    };
    std::vector<std::string> expected = differences(before.out);
    expected.push_back(
        "  VSV Autol:PorcNS No No: DATO es '4000' en el archivo y '3000' en la base de datos");
    std::vector<std::string> found = differences(r.out);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << r.out;
}

// A database made before the standard parameters file held the parameters that more than one
// stage reads: each stage that reads one creates it with the file's value, so whichever runs
// first, the payroll, the postings, the self-assessment and the integrated return read one
// value of each.
TEST_P(StandardFiles, AStageCreatesAParameterOtherStagesReadWithTheFilesValue) {
    ASSERT_EQ(nomina("init").status, 0);
    ASSERT_EQ(nomina("demo").status, 0);
    const std::string shared =
        "('AUTOL:REDONDEO', 'LIQ:CTROLRET', 'TOSK:PRFMCNROUND', 'TOSK:PRFMCNROUNDB')";
    std::map<std::string, std::string> in_file;
    for (const auto& r : reference::standard_rows("VSV", {"IDVARIABLE", "DATO"}))
        in_file[rt::upper(r[0])] = r[1];
    const struct {
        const char* args;
        std::vector<std::string> reads;  // the shared parameters it reads, by key
    } stages[] = {
        {"payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1",
         {"liq:CtrolRet"}},
        {"close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1", {}},
        {"payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 2",
         {"liq:CtrolRet"}},
        {"settlement --fecha 2026-12-17", {}},
        {"settlement --aprobar --empleado E008", {}},
        {"post settlements --anio-contable 2026 --mes-contable 12", {"liq:CtrolRet"}},
        {"post provisions --anio-contable 2026 --mes-contable 12",
         {"Autol:Redondeo", "liq:CtrolRet"}},
        {"post contributions --anio-contable 2026 --mes-contable 12",
         {"Autol:Redondeo", "liq:CtrolRet", "Tosk:PRFMCNRound", "Tosk:PRFMCNRoundB"}},
        {"self-assessment --anio 2026 --mes 12", {"Autol:Redondeo"}},
        {"integrated-return --anio 2026 --mes 12",
         {"Autol:Redondeo", "Tosk:PRFMCNRound", "Tosk:PRFMCNRoundB"}},
        {"post contribution-adjustment --anio-contable 2026 --mes-contable 12",
         {"Autol:Redondeo", "liq:CtrolRet", "Tosk:PRFMCNRound", "Tosk:PRFMCNRoundB"}},
        {"post pila --anio-contable 2026 --mes-contable 12 --anio 2026 --mes 12 --comprobante AUT "
         "--comprobante-parafiscales PAR",
         {"liq:CtrolRet"}},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.args);
        {
            rt::Connection c;
            ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
            ASSERT_TRUE(c.exec("DELETE FROM VSV WHERE UPPER(IDVARIABLE) IN " + shared))
                << rt::driver_message();
        }
        const Outcome r = nomina(stage.args);
        ASSERT_EQ(r.status, 0) << r.out;
        std::string expected;
        for (const std::string& key : stage.reads) {
            ASSERT_FALSE(in_file[rt::upper(key)].empty()) << key;
            expected += (expected.empty() ? "" : "|") + key + "=" + in_file[rt::upper(key)];
        }
        EXPECT_EQ(joined("SELECT IDVARIABLE || '=' || DATO FROM VSV WHERE UPPER(IDVARIABLE) IN " +
                             shared + " ORDER BY UPPER(IDVARIABLE)",
                         "{}"),
                  expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StandardFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace standard_files_test
