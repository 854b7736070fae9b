// The demo company on the reference lists' real codes: its administrators and family fund
// are the rows init loads, the same as the lists have them when the demo is made alone, and
// an employee exported from the demo imports into a database made by init alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo/affiliations.h"
#include "demo/company.h"
#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "setup/import/csv.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The row of reference/<file>.csv whose first field is `code`, by its header's names.
struct ReferenceRow {
    std::vector<std::string> header, values;
    std::string operator[](const std::string& name) const {
        for (std::size_t i = 0; i < header.size() && i < values.size(); ++i)
            if (header[i] == name) return values[i];
        return "(no column " + name + ")";
    }
};
ReferenceRow reference_row(const std::string& file, const std::string& code) {
    const std::string readme = NOMINA_README;
    std::ifstream in(readme.substr(0, readme.rfind('/')) + "/reference/" + file + ".csv",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const import::CsvFile csv = import::read_csv(text.str());
    ReferenceRow row;
    if (csv.records.empty()) return row;
    row.header = csv.records.front().values;
    for (std::size_t i = 1; i < csv.records.size(); ++i)
        if (!csv.records[i].values.empty() && csv.records[i].values.front() == code)
            row.values = csv.records[i].values;
    return row;
}

class DemoReferenceRows : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
};

// Made without init (as the tests make it), the demo writes its administrators and fund
// itself: each with the name, NIT and check digit its reference list gives it.
TEST_F(DemoReferenceRows, TheDemoAloneWritesItsAdministratorsAndFundAsTheListsHaveThem) {
    demo::Summary made;
    ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
    const struct {
        const char* file;
        const char* code;
        const char* sql;  // the row's columns as the list names them, joined by "|"
        std::vector<const char*> columns;
    } cases[] = {
        {"ESS",
         demo::kHealthAdministrator,
         "SELECT DESCRIPCION, NOMBRE, IDEN_ADM, DV, CODIGO FROM ESS WHERE EMP_SS = ",
         {"DESCRIPCION", "NOMBRE", "IDEN_ADM", "DV", "CODIGO"}},
        {"ESS",
         demo::kPensionAdministrator,
         "SELECT DESCRIPCION, NOMBRE, IDEN_ADM, DV, CODIGO FROM ESS WHERE EMP_SS = ",
         {"DESCRIPCION", "NOMBRE", "IDEN_ADM", "DV", "CODIGO"}},
        {"ESS",
         demo::kRiskAdministrator,
         "SELECT DESCRIPCION, NOMBRE, IDEN_ADM, DV, CODIGO FROM ESS WHERE EMP_SS = ",
         {"DESCRIPCION", "NOMBRE", "IDEN_ADM", "DV", "CODIGO"}},
        {"CCF",
         demo::kFamilyFund,
         "SELECT DSC_CCF, CAST(PORC_CCF AS INTEGER), IDTERCERO, CIU_UBC, NIT, DV FROM CCF "
         "WHERE CDG_CCF = ",
         {"DSC_CCF", "PORC_CCF", "IDTERCERO", "CIU_UBC", "NIT", "DV"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.code);
        const ReferenceRow listed = reference_row(c.file, c.code);
        ASSERT_FALSE(listed.values.empty()) << "not in reference/" << c.file << ".csv";
        std::string expected;
        for (const char* column : c.columns) {
            if (!expected.empty()) expected += "|";
            expected += listed[column];
        }
        const std::string format = [&] {
            std::string f;
            for (std::size_t i = 0; i < c.columns.size(); ++i) f += i ? "|{}" : "{}";
            return f;
        }();
        EXPECT_EQ(testkit::query_joined(std::string(c.sql) + "'" + c.code + "'", format, ";"),
                  expected);
    }
    // The PILA file's fund code is the fund's own, and every employee is in it.
    EXPECT_EQ(testkit::query_joined("SELECT DISTINCT CDG_CCF FROM EMP", "{}", ";"),
              demo::kFamilyFund);
    EXPECT_EQ(testkit::query_joined("SELECT DISTINCT EMP_SS FROM ESE ORDER BY 1", "{}", ";"),
              "14-28;230301;EPS005");
}

class DemoEmployee : public OfficeCompanyTest {
  protected:
    DemoEmployee() : OfficeCompanyTest("oficina.db") {}
    Outcome on_demo(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("d.txt") +
                                    " " + args + " --db " + dir_.file("demo.db") + " 2>&1");
    }
};

// The demo made on a new file keeps init's administrators, funds and places (a real code
// is never renamed); Ana Gómez's data, salary and affiliations exported from it then come
// into a database made by init alone, nothing typed first, and export from there the same.
TEST_P(DemoEmployee, ExportedFromTheDemoSheImportsIntoADatabaseMadeByInitAlone) {
    Outcome r = on_demo("demo");
    ASSERT_EQ(r.status, 0) << r.out;
    {
        rt::Connection demo_db;
        ASSERT_TRUE(demo_db.open(dir_.file("demo.db"))) << rt::driver_message();
        // No place is the demo's own: abroad too, its employees' places are init's.
        EXPECT_EQ(testkit::query_joined("SELECT (SELECT COUNT(*) FROM ESS), (SELECT COUNT(*) "
                                        "FROM CCF), (SELECT COUNT(*) FROM CIU)",
                                        "{} {} {}", ";", demo_db),
                  "62 43 1370");
        EXPECT_EQ(
            testkit::query_value("SELECT DESCRIPCION FROM ESS WHERE EMP_SS = 'EPS001'", demo_db),
            "Aliansalud EPS");
        EXPECT_EQ(testkit::query_value("SELECT DSC_CCF FROM CCF WHERE CDG_CCF = 'CF24'", demo_db),
                  "Compensar");
    }
    // Each file's header and Ana Gómez's lines.
    std::vector<std::string> hers;
    for (const char* type : {"EMP", "HSL", "ESE"}) {
        const std::string all = dir_.file(std::string("demo-") + type + ".csv");
        r = on_demo(std::string("export ") + type + " " + all);
        ASSERT_EQ(r.status, 0) << type << "\n" << r.out;
        const std::vector<std::string> lines = testkit::read_lines(all);
        ASSERT_FALSE(lines.empty()) << type;
        std::string text = lines.front() + "\n";
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].rfind("E001;", 0) == 0) text += lines[i] + "\n";
        hers.push_back(text);
        std::ofstream(dir_.file(std::string(type) + ".csv"), std::ios::binary) << text;
    }
    EXPECT_EQ(std::count(hers[2].begin(), hers[2].end(), '\n'), 4) << hers[2];

    r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("rights --user NOMINA --rol administrador");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* type : {"EMP", "HSL", "ESE"}) {
        r = nomina(std::string("import ") + type + " " + dir_.file(std::string(type) + ".csv"));
        EXPECT_EQ(r.status, 0) << type << "\n" << r.out;
    }
    EXPECT_EQ(
        joined("SELECT SERVICIO, EMP_SS FROM ESE WHERE EMPLEADO = 'E001' ORDER BY 1", "{} {}"),
        "PE 230301|RP 14-28|SA EPS005");
    EXPECT_EQ(joined("SELECT CDG_CCF, CIUDAD, CIUDAD_TRABAJA FROM EMP WHERE EMPLEADO = 'E001'",
                     "{} {} {}"),
              "CF24 11001 11001");
    // The lists as init loaded them: the import added none of their rows.
    EXPECT_EQ(value("SELECT (SELECT COUNT(*) FROM ESS) || ' ' || (SELECT COUNT(*) FROM CCF) || "
                    "' ' || (SELECT COUNT(*) FROM CIU)"),
              "62 43 1370");
    for (std::size_t i = 0; i < 3; ++i) {
        const char* type = i == 0 ? "EMP" : i == 1 ? "HSL" : "ESE";
        const std::string again = dir_.file(std::string("again-") + type + ".csv");
        r = nomina(std::string("export ") + type + " " + again);
        ASSERT_EQ(r.status, 0) << type << "\n" << r.out;
        std::string text;
        for (const std::string& l : testkit::read_lines(again)) text += l + "\n";
        EXPECT_EQ(text, hers[i]) << type;
    }
}

// The demo's eleven employees, those born or living abroad among them, exported from the
// demo come into a database made by init alone (their places abroad are the lists' own, a
// country each) and export from there the same files.
TEST_P(DemoEmployee, TheDemosElevenEmployeesComeIntoADatabaseMadeByInitAndExportTheSame) {
    Outcome r = on_demo("demo");
    ASSERT_EQ(r.status, 0) << r.out;
    const char* const types[] = {"EMP", "HSL", "ESE"};
    std::vector<std::string> exported;
    for (const char* type : types) {
        const std::string file = dir_.file(std::string(type) + ".csv");
        r = on_demo(std::string("export ") + type + " " + file);
        ASSERT_EQ(r.status, 0) << type << "\n" << r.out;
        exported.push_back(testkit::read_file(file));
    }
    for (const std::string step : {"init", "rights --user NOMINA --rol administrador"}) {
        r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    for (const char* type : types) {
        r = nomina(std::string("import ") + type + " " + dir_.file(std::string(type) + ".csv"));
        EXPECT_EQ(r.status, 0) << type << "\n" << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) || ' ' || MIN(EMPLEADO) || ' ' || MAX(EMPLEADO) FROM EMP"),
              "11 E001 E011");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT EMPLEADO) FROM HSL"), "11");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT EMPLEADO) FROM ESE"), "11");
    // Carla Pérez born in Venezuela and David Torres living in Spain: foreign countries of
    // the lists, no place added to them.
    EXPECT_EQ(joined("SELECT E.EMPLEADO, C.CIUDAD, P.PAIS, P.NOMBRE, P.IDLOCAL FROM EMP E JOIN CIU "
                     "C ON C.CIUDAD = CASE WHEN E.EMPLEADO = 'E003' THEN E.CIUDAD_N ELSE E.CIUDAD "
                     "END JOIN DEP D ON D.DPTO = C.DPTO JOIN PAIS P ON P.PAIS = D.PAIS WHERE "
                     "E.EMPLEADO IN ('E003', 'E004') ORDER BY E.EMPLEADO",
                     "{} {} {} {} {}"),
              "E003 VE000 VE Venezuela 0|E004 ES000 ES España 0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU"), "1370");
    for (std::size_t i = 0; i < std::size(types); ++i) {
        const std::string again = dir_.file(std::string("again-") + types[i] + ".csv");
        r = nomina(std::string("export ") + types[i] + " " + again);
        ASSERT_EQ(r.status, 0) << types[i] << "\n" << r.out;
        EXPECT_EQ(testkit::read_file(again), exported[i]) << types[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoEmployee, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
