// An office's coded values at import and who its payroll leaves out, on both engines: a file
// with a value its field does not take is refused with the line, the field, the value and the
// values allowed, nothing written; an employee written active as "A" is active; and a run's
// summary names every employee of the company it did not pay, with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

std::string office_sample(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/" + type + ".csv";
}

class ImportCodes : public OfficeCompanyTest {
  protected:
    ImportCodes() : OfficeCompanyTest("empresa.db") {}
    // The company of three of docs/import/oficina on an init database, its year opened.
    void first_day() {
        for (const std::string& step :
             {std::string("init"), std::string("rights --user NOMINA --rol administrador"),
              "import clases-nomina " + office_sample("NOM") + " --reemplazar",
              "import EMP " + office_sample("EMP"), "import HSL " + office_sample("HSL"),
              "import ESE " + office_sample("ESE"), "import OGR " + office_sample("OGR"),
              std::string("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
                          "270000 --uvt 54000")}) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    Outcome import(const std::string& type, const std::string& text) {
        return nomina("import " + type + " " + file(type + ".csv", text));
    }
    // A table as `export` writes it to a file.
    std::string exported(const std::string& type) {
        const std::string path = dir_.file(type + "-exportado.csv");
        const Outcome e = nomina("export " + type + " " + path);
        EXPECT_EQ(e.status, 0) << e.out;
        return testkit::read_file(path);
    }
};

TEST_P(ImportCodes, AValueItsFieldDoesNotTakeIsRefusedWithTheValuesAllowedAndNothingWritten) {
    first_day();
    if (HasFatalFailure()) return;
    // Each file's first data line is good and its second names the value, so a fault names
    // line 3; each fault lists what the field takes.
    const std::string employees =
        "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;";
    const struct Case {
        const char* name;
        const char* type;
        std::string text;
        std::string fault;
    } cases[] = {
        {"the employee's state", "EMP",
         employees + "ESTADO\nT10;Ana;Ruiz;8844948;01;01;2027-01-01;\nT11;Eva;Gil;8844949;01;01;"
                     "2027-01-01;X\n",
         "línea 3, campo ESTADO: 'X' no es un valor de ESTADO: A activo (se guarda en blanco, como "
         "lo lee la nómina), R retirado"},
        {"a sex", "EMP",
         employees + "SEXO\nT10;Ana;Ruiz;8844948;01;01;2027-01-01;F\nT11;Eva;Gil;8844949;01;01;"
                     "2027-01-01;H\n",
         "línea 3, campo SEXO: 'H' no es un valor de SEXO: F mujer, M hombre"},
        {"a contract type", "EMP",
         employees + "TP_CONTR\nT10;Ana;Ruiz;8844948;01;01;2027-01-01;TI\nT11;Eva;Gil;8844949;01;"
                     "01;2027-01-01;IN\n",
         "línea 3, campo TP_CONTR: 'IN' no existe en CTB (TP_CONTR): los valores son AP "
         "Aprendizaje, OC Ocasional, accidental o transitorio, OL Obra o labor, TF Término fijo, "
         "TI Término indefinido"},
        {"a payroll class", "EMP",
         employees + "CIUDAD\nT10;Ana;Ruiz;8844948;01;01;2027-01-01;11001\nT11;Eva;Gil;8844949;01;"
                     "09;2027-01-01;11001\n",
         "línea 3, campo CLASE_NOM: '09' no es una clase de la nómina 01 (NOM): los valores son 01 "
         "Nómina quincenal"},
        {"a yes-or-no switch of an affiliation", "ESE",
         "EMPLEADO;SERVICIO;EMP_SS;SAL_INT\nT01;SA;EPS037;N\nT02;SA;EPS037;Y\n",
         "línea 3, campo SAL_INT: 'Y' no es un valor de SAL_INT: S salario integral, N salario "
         "ordinario"},
        {"a retirement reason", "LQE",
         "EMPLEADO;F_RETIRO;MOT_RETIRO\nT01;2027-01-10;03\nT02;2027-01-10;99\n",
         "línea 3, campo MOT_RETIRO: '99' no existe en MTR (MOT_RETIRO): los valores son 01 "
         "Despido sin justa causa, 02 Despido con justa causa, 03 Renuncia voluntaria, 04"},
        {"a retirement's just cause", "LQE",
         "EMPLEADO;F_RETIRO;MOT_RETIRO;JUSTA_CAUSA\nT01;2027-01-10;03;N\nT02;2027-01-10;02;Y\n",
         "línea 3, campo JUSTA_CAUSA: 'Y' no es un valor de JUSTA_CAUSA: S con justa causa, N sin "
         "justa causa"},
        {"a loan class", "MSP",
         "N_PRESTAMO;EMPLEADO;CLASE_PRE;VALOR\nP1;T01;LI;100000\nP2;T02;XX;100000\n",
         "línea 3, campo CLASE_PRE: 'XX' no existe en CMP (CLASE_PRE): los valores son CA "
         "Calamidad doméstica, ED Educación, LI Libre inversión, VI Vivienda"},
        {"a vacation's state", "VAC", "EMPLEADO;ANO;CNS;ESTADO\nT01;2027;1;1\nT02;2027;1;P\n",
         "línea 3, campo ESTADO: 'P' no es un valor de ESTADO: 1 por pagar"},
        {"a contract type's switch", "CTB",
         "TP_CONTR;DESCRIPCION;FIJO\nTX;Temporal;S\nTY;Por horas;X\n",
         "línea 3, campo FIJO: 'X' no es un valor de FIJO: S término fijo, N no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = exported(c.type);
        const Outcome r = import(c.type, c.text);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
        EXPECT_EQ(exported(c.type), before);
    }
}

TEST_P(ImportCodes, AnEmployeeWrittenActiveAsAIsActiveAndACodeIsKeptAsTheSystemSpellsIt) {
    first_day();
    if (HasFatalFailure()) return;
    const Outcome r =
        import("EMP",
               "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;ESTADO;SEXO\n"
               "T10;Ana;Ruiz;8844948;01;01;2027-01-01;A;f\n"
               "T11;Eva;Gil;8844949;01;01;2027-01-01;a;F\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(joined("SELECT EMPLEADO, ESTADO, SEXO FROM EMP WHERE EMPLEADO IN ('T10', 'T11') "
                     "ORDER BY EMPLEADO",
                     "{}:{}:{}"),
              "T10::F|T11::F");
    // Exported blank, the file goes back in unchanged.
    const Outcome again = nomina("import EMP " + file("again.csv", exported("EMP")));
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("nuevas: 0, cambiadas: 0"), std::string::npos) << again.out;
}

// A period's month written with one digit, as an office writes it, is the calendar's month:
// the novelty is kept as "01" and the fortnight pays it (kept as "1", no payroll found it).
TEST_P(ImportCodes, ANoveltysMonthOfOneDigitIsTheCalendarsAndItsFortnightPaysIt) {
    first_day();
    if (HasFatalFailure()) return;
    Outcome r =
        import("NVN",
               "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;HORAS;F_NOVEDAD;NUMERO\n"
               "01;01;2027;1;1;T01;0030;2;2027-01-05;1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT MES FROM NVN WHERE EMPLEADO = 'T01' AND CONCEPTO = '0030'"), "01");
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT CAST(HORAS AS INTEGER) FROM MLQ WHERE ANO = '2027' AND MES = '01' "
                    "AND PERIODO = '1' AND EMPLEADO = 'T01' AND CONCEPTO = '0030'"),
              "2");
}

TEST_P(ImportCodes, ARunsSummaryNamesEachEmployeeItLeftOutAndWhy) {
    first_day();
    if (HasFatalFailure()) return;
    // A second class of the payroll, and four more employees: one retired in November, one
    // of the second class, one whose state an older database left as 'I', one without salary.
    Outcome r = import("NOM", "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;02;Nómina de dirección\n");
    ASSERT_EQ(r.status, 0) << r.out;
    r = import("EMP",
               "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;F_RETIRO;ESTADO\n"
               "T05;Luis;Roa;8844853;01;01;2025-01-01;2026-11-30;R\n"
               "T06;Eva;Gil;8844854;01;02;2026-01-01;;\n"
               "T07;Juan;Paz;8844855;01;01;2026-01-01;;\n"
               "T08;Ana;Ruiz;8844856;01;01;2026-01-01;;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE EMP SET ESTADO = 'I' WHERE EMPLEADO = 'T07'"))
            << rt::driver_message();
    }
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_NE(r.status, 2) << r.out;
    for (const char* text : {
             "  empleados liquidados: 3\n",
             "    T08: sin salario definido\n",
             "  empleados no seleccionados: 3 (retirados 1, inactivos 1, de otra nómina 1)\n"
             "    T05 Roa Luis: retirado el 30/11/2026: su liquidación definitiva le paga lo "
             "que falte\n"
             "    T07 Paz Juan: inactivo: su estado (EMP.ESTADO) es 'I'; la nómina liquida a "
             "los de estado en blanco (activos)\n"
             "    T06 Gil Eva: es de la nómina 01/02\n",
         }) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
}

// The help of `retire` lists the reasons as the standard configuration's table holds them,
// each code with its own description.
TEST(RetireHelp, ListsTheReasonsOfTheStandardTable) {
    testkit::TempDir dir;
    const std::string db = dir.file("empresa.db");
    const Outcome init = testkit::run_command(std::string(NOMINA_BIN) + " --trace " +
                                              dir.file("t.txt") + " init --db " + db + " 2>&1");
    ASSERT_EQ(init.status, 0) << init.out;
    const Outcome help = testkit::run_command(std::string(NOMINA_BIN) + " retire --ayuda 2>&1");
    // The help's words, each run of blanks and line breaks taken as one blank.
    std::string words;
    for (const char c : help.out) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (words.empty() || words.back() == ' ')) continue;
        words += blank ? ' ' : c;
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(db)) << rt::driver_message();
    const std::string reasons = testkit::query_joined(
        "SELECT MOT_RETIRO, DESCRIPCION FROM MTR ORDER BY MOT_RETIRO", "{} {}", "|", c);
    ASSERT_NE(reasons.find("02 Despido con justa causa|03 Renuncia voluntaria"), std::string::npos)
        << reasons;
    std::size_t from = 0;
    while (from <= reasons.size()) {
        const std::size_t bar = reasons.find('|', from);
        const std::string reason = reasons.substr(from, bar - from);
        EXPECT_NE(words.find(reason), std::string::npos) << reason << "\n" << help.out;
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportCodes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
