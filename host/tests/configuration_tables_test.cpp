// The configuration tables an office changes as files in the layout of the table's own
// declaration (parameters, range tables, the withholding's parameters, provisions, export
// policies): every field but the identity, the key one of the table's keys, the standard
// configuration's right; on an office's own database made by init, on SQLite and on a server,
// a file is checked whole with the line of each fault, a change goes in only when asked, and
// `init --comparar` tells the office's rows from the standard files'.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/roles.h"
#include "data/schema.h"
#include "host/tests/office_company.h"
#include "runtime/table.h"
#include "setup/import/import.h"
#include "testkit/testkit.h"

namespace configuration_tables_test {

using Outcome = testkit::CommandResult;

TEST(ConfigurationTables, ALayoutIsTheTablesOwnDeclaration) {
    const struct Case {
        const char* name;  // as the office writes it
        const char* table;
        std::vector<std::string> key;
    } cases[] = {
        {"parametros", "VSV", {"IDVARIABLE", "RELACION", "ARGUMENTO"}},
        {"tablas-rangos", "TIM", {"CLASE_TIMP", "LIMITE_INF", "LIMITE_SUP"}},
        // The withholding's parameters declare no key but their identity: the table's class.
        {"parametros-retencion", "PRF", {"CLASE_TIMP"}},
        {"provisiones", "PPR", {"TIPO", "CODIGO"}},
        {"politicas-exportacion", "PLT", {"POLITICA"}},
        {"campos-exportacion", "PLX", {"POLITICA", "CNS"}},
        // Two brackets of a class may start on the same limit: the upper one is of the key.
        {"tablas-antiguedad", "TAG", {"CLASE_ANTG", "LIMITE_INF", "LIMITE_SUP"}},
        {"columnas-novedades", "NPS", {"SERVICIO", "COD_NOVEDAD"}},
        {"codigos-estructura-compania", "DTX", {"COMPANIA", "INDICE", "CODIGO"}},
        {"dias-clases-nomina", "CNM", {"CLASE_NOM"}},
        // The settings of one row have no key: the file's row is the table's.
        {"opciones-liquidacion", "VLD", {}},
        {"opciones-cesantias", "PCE", {}},
        {"opciones-autoliquidacion", "PSS", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const import::Layout* l = import::layout(c.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l, import::layout(c.table));
        EXPECT_TRUE(l->from_definition);
        EXPECT_EQ(std::vector<std::string>(l->key.begin(), l->key.end()), c.key);
        EXPECT_STREQ(import::import_right(*l), data::kStandardConfigurationKey);
        // Every declared field in the table's order, the identity left out.
        const rt::Table* t = data::table_by_name(c.table);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> fields;
        for (const rt::Field& f : t->fields())
            if (!f.identity) fields.push_back(f.name);
        EXPECT_EQ(import::columns(*l), fields);
    }
}

class ConfigurationTables : public OfficeCompanyTest {
  protected:
    ConfigurationTables() : OfficeCompanyTest("empresa.db") {}
    std::string written(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string provisions() {
        return joined("SELECT TIPO, CODIGO, PORC_SU, DESCRIPCION FROM PPR ORDER BY TIPO, CODIGO",
                      "{};{};{};{}");
    }
};

TEST_P(ConfigurationTables, AFileIsCheckedWholeWithTheLineOfEachFaultAndNothingIsWritten) {
    ASSERT_EQ(nomina("init").status, 0);
    const std::string before = provisions();
    ASSERT_NE(before.find("V;0803;4.17;Provisión vacaciones"), std::string::npos) << before;
    const std::string bad = written("ppr.csv",
                                    "TIPO;CODIGO;PORC_SU;DESCRIPCION\n"
                                    "V;0804;1;Provisión propia\n"
                                    "V;0805;abc;Otra\n"
                                    "V;0806;-1;Negativa\n"
                                    "X;0807;1;De un tipo que no hay\n"
                                    "V;08080;1;Un código largo\n");
    const Outcome r = nomina("import provisiones " + bad);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* fault : {
             "línea 3, campo PORC_SU: 'abc' no es un número",
             "línea 4, campo PORC_SU: '-1' es negativo",
             "línea 5, campo TIPO: 'X' no es un valor de TIPO: V una provisión de prestaciones, "
             "P un aporte parafiscal",
             "línea 6, campo CODIGO: '08080' tiene 5 caracteres y el campo admite 4",
         }) {
        EXPECT_NE(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("tiene 4 fallas: no se escribió nada"), std::string::npos) << r.out;
    // A file without a column of the key says which.
    const Outcome no_key = nomina("import provisiones " + written("k.csv", "TIPO;PORC_SU\nV;1\n"));
    EXPECT_EQ(no_key.status, 1);
    EXPECT_NE(no_key.out.find("línea 1, campo CODIGO: falta la columna obligatoria"),
              std::string::npos)
        << no_key.out;
    EXPECT_EQ(provisions(), before);
}

TEST_P(ConfigurationTables, AnOfficesChangeGoesInWhenAskedAndComparingTellsItFromTheStandard) {
    ASSERT_EQ(nomina("init").status, 0);
    // The office provisions its vacations at 4.5 %: a standard row changes only when asked, and
    // the columns the file lacks keep their values.
    const std::string change = written("ppr.csv", "TIPO;CODIGO;PORC_SU\nV;0803;4.5\n");
    const Outcome refused = nomina("import provisiones " + change);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("ya existe y el archivo la cambia (PORC_SU): no se cambia sin "
                               "--reemplazar"),
              std::string::npos)
        << refused.out;
    const Outcome replaced = nomina("import provisiones " + change + " --reemplazar");
    ASSERT_EQ(replaced.status, 0) << replaced.out;
    EXPECT_NE(provisions().find("V;0803;4.5;Provisión vacaciones"), std::string::npos);
    // And a range table of its own beside the standard ones.
    const Outcome own = nomina("import tablas-rangos " +
                               written("tim.csv",
                                       "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;CAMPO_IMP_01\n"
                                       "Z1;0;100;5;TARIFA\n"));
    ASSERT_EQ(own.status, 0) << own.out;
    const Outcome exported = nomina("export TIM " + dir_.file("TIM.csv"));
    ASSERT_EQ(exported.status, 0) << exported.out;
    const std::vector<std::string> lines = file_lines("TIM.csv");
    EXPECT_EQ(lines.front(),
              "CLASE_TIMP;LIMITE_INF;LIMITE_SUP;VAR_IMP_01;VAR_IMP_02;VAR_IMP_03;VAR_IMP_04;"
              "CAMPO_IMP_01;CAMPO_IMP_02;CAMPO_IMP_03;CAMPO_IMP_04");
    EXPECT_EQ(lines.back(), "Z1;0;100;5;0;0;0;TARIFA;;;");
    // Init again keeps both; comparing tells them from the standard files.
    ASSERT_EQ(nomina("init").status, 0);
    EXPECT_NE(provisions().find("V;0803;4.5;"), std::string::npos);
    const Outcome compared = nomina("init --comparar");
    EXPECT_NE(compared.out.find("2 diferencias; no se escribió nada"), std::string::npos)
        << compared.out;
    EXPECT_NE(compared.out.find("PPR V 0803: PORC_SU es '4.17' en el archivo y '4.5' en la base "
                                "de datos"),
              std::string::npos)
        << compared.out;
    EXPECT_NE(compared.out.find("TIM Z1 0 100: es de la base de datos (de la oficina)"),
              std::string::npos)
        << compared.out;
}

// A fresh database names no company: its main branch waits for the office's NIT and name,
// which come in by the structure codes' file.
TEST_P(ConfigurationTables, TheMainBranchOfAFreshDatabaseIsTheOfficesToName) {
    ASSERT_EQ(nomina("init").status, 0);
    const std::string branch =
        "SELECT NIT || ';' || RAZON_SOCIAL FROM DTS WHERE INDICE = "
        "'Division' AND CODIGO = 'PRINCIPAL'";
    EXPECT_EQ(value(branch), ";");
    EXPECT_EQ(value("SELECT COUNT(*) FROM DTS WHERE RAZON_SOCIAL LIKE '%Demo%'"), "0");
    const Outcome own = nomina(
        "import codigos-estructura " +
        written("dts.csv",
                "INDICE;CODIGO;DESCRIPCION;NIT;RAZON_SOCIAL\n"
                "Division;PRINCIPAL;Sede principal;830123456;Ferretería El Tornillo S.A.S.\n") +
        " --reemplazar");
    ASSERT_EQ(own.status, 0) << own.out;
    EXPECT_EQ(value(branch), "830123456;Ferretería El Tornillo S.A.S.");
}

// A table of one row takes a file of one row, changed only when asked and never doubled; a
// yearly parameter's value of another year names its parameter by its key, and points at it.
TEST_P(ConfigurationTables, ASettingsRowIsTheTablesOnlyOneAndAYearsValueFindsItsParameter) {
    ASSERT_EQ(nomina("init").status, 0);
    const std::string settings =
        "SELECT COUNT(*) || ';' || MIN(NOVED_ING) || ';' || "
        "CAST(MIN(TOPE_SALMAX) AS INTEGER) FROM PSS";
    ASSERT_EQ(value(settings), "1;ING;25");
    const struct Case {
        const char* what;
        const char* text;
        const char* extra;
        int status;
        const char* said;
        const char* after;
    } cases[] = {
        {"two rows", "NOVED_ING;TOPE_SALMAX\nING;20\nING;21\n", "--reemplazar", 1,
         "línea 3: la tabla guarda una sola fila y el archivo ya la trae en la línea 2",
         "1;ING;25"},
        {"a change unasked", "TOPE_SALMAX\n20\n", "", 1,
         "ya existe y el archivo la cambia (TOPE_SALMAX): no se cambia sin --reemplazar",
         "1;ING;25"},
        {"a change asked", "TOPE_SALMAX\n20\n", "--reemplazar", 0, "", "1;ING;20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r =
            nomina("import opciones-autoliquidacion " + written("pss.csv", c.text) + " " + c.extra);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_EQ(value(settings), c.after);
    }
    // A year's value: an unknown parameter is refused, a known one's new year points at it.
    const Outcome unknown =
        nomina("import parametros-anio " + written("vsvv.csv",
                                                   "IDVARIABLE;ANO;DATO\nAutol:NoHay;2027;1\n"
                                                   "Autol:SLNSalud;27;1\n"));
    EXPECT_EQ(unknown.status, 1) << unknown.out;
    for (const char* fault : {"línea 2, campo IDVARIABLE: 'Autol:NoHay' no es un parámetro",
                              "línea 3, campo ANO: '27' no es un año AAAA"})
        EXPECT_NE(unknown.out.find(fault), std::string::npos) << fault << "\n" << unknown.out;
    const Outcome year =
        nomina("import parametros-anio " +
               written("vsvv.csv", "IDVARIABLE;ANO;DATO\nautol:slnsalud;2027;0.5\n"));
    ASSERT_EQ(year.status, 0) << year.out;
    EXPECT_EQ(value("SELECT VSV.IDVARIABLE || ';' || VSVV.DATO FROM VSVV JOIN VSV ON "
                    "VSV.CNSVSV = VSVV.CNSVSV WHERE VSVV.ANO = '2027'"),
              "Autol:SLNSalud;0.5");
    EXPECT_EQ(value("SELECT COUNT(*) FROM VSVV JOIN VSV ON VSV.CNSVSV = VSVV.CNSVSV WHERE "
                    "VSV.IDVARIABLE = 'Autol:SLNSalud'"),
              "2");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConfigurationTables, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace configuration_tables_test
