// An office's employees' memberships of associations (the union, the employees' fund) by
// import, on both engines: a membership names an employee and a concept the company has and a
// share of at most the whole base, its end not before its start; a bad row is refused with its
// line and nothing is written; the union's concept then deducts its members' share in the
// second fortnight, and the export gives the rows back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace membership_import_test {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class MembershipImport : public OfficeCompanyTest {
  protected:
    MembershipImport() : OfficeCompanyTest("empresa.db") {}
    // The office's company of docs/import/oficina, its year 2027 open.
    void make_office() {
        const std::string readme = NOMINA_README;
        const std::string folder = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
        ASSERT_EQ(nomina("init").status, 0);
        ASSERT_EQ(nomina("import clases-nomina " + folder + "NOM.csv --reemplazar").status, 0);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            ASSERT_EQ(nomina(std::string("import ") + t + " " + folder + t + ".csv").status, 0);
        ASSERT_EQ(nomina("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
                         "270000 --uvt 54000")
                      .status,
                  0);
    }
    testkit::CommandResult import(const std::string& text) {
        const std::string file = dir_.file("ase.csv");
        std::ofstream(file) << text;
        return nomina("import afiliaciones-asociaciones " + file);
    }
};

TEST_P(MembershipImport, AMembershipOfTheUnionIsTakenAndItsConceptDeductsTheMembersShare) {
    make_office();
    const std::string heading =
        "EMPLEADO;ASOCIACION;CONCEPTO;PORCENT;VR_FIJO;FECHA_INI_DATE;FECHA_FIN_DATE\n";
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"X99;SINT;1300;1;0;;", "campo EMPLEADO: 'X99' no existe en EMP"},
        {"T01;SINT;9999;1;0;;", "campo CONCEPTO: '9999' no existe en CPT"},
        {"T01;SINT;1300;150;0;;", "campo PORCENT: '150' no es una parte de la base"},
        {"T01;SINT;1300;-1;0;;", "campo PORCENT: '-1' es negativo"},
        {"T01;FEMP;1320;0;-80000;;", "campo VR_FIJO: '-80000' es negativo"},
        {"T01;SINT;1300;1;0;2027-02-01;2027-01-31",
         "campo FECHA_FIN_DATE: la afiliación termina antes de empezar"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.row);
        const testkit::CommandResult r = import(heading + k.row + "\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ASE"), "0");

    // Luz Marina Ospina (T01, 1,900,000 a month) joins the union from January 2027.
    testkit::CommandResult r = import(heading + "T01;SINT;1300;1;0;2027-01-01;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(nomina("payroll --anio 2027 --mes 01 --periodo 1").status, 0);
    ASSERT_EQ(nomina("payroll --anio 2027 --mes 01 --periodo 2").status, 0);
    // The dues only in the second fortnight: 1 % of its basic salary, 950,000.
    const std::string dues =
        "SELECT PERIODO || ' ' || CAST(VALOR AS INTEGER) FROM MLQ WHERE EMPLEADO = '";
    EXPECT_EQ(joined(dues + "T01' AND CONCEPTO = '1300' AND ANO = '2027' AND MES = '01' ORDER BY "
                            "PERIODO",
                     "{}"),
              "2 9500");
    // No one else is a member.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '1300' AND EMPLEADO <> 'T01'"), "0");

    const std::string exported = dir_.file("exportado.csv");
    r = nomina("export afiliaciones-asociaciones " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(has(lines[1], "T01;SINT;1300;1;0")) << lines[1];
    EXPECT_TRUE(has(lines[1], "2027-01-01")) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Engines, MembershipImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace membership_import_test
