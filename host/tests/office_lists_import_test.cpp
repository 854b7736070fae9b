// An office's own lists by import, on both engines: its employees' memberships of associations
// (the union, the employees' fund), its jobs and the accounts its employees' net is split
// into. A membership names an employee and a concept the company has and a share of at most
// the whole base, its end not before its start, and the union's concept then deducts its
// members' share in the second fortnight; an account takes a value, a share of at most the
// net or the rest, another's account its holder. A bad row is refused with its line and
// nothing is written; the export gives the rows back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace office_lists_import_test {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class OfficeListsImport : public OfficeCompanyTest {
  protected:
    OfficeListsImport() : OfficeCompanyTest("empresa.db") {}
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
    testkit::CommandResult import(const std::string& text,
                                  const std::string& type = "afiliaciones-asociaciones") {
        const std::string file = dir_.file(type + ".csv");
        std::ofstream(file) << text;
        return nomina("import " + type + " " + file);
    }
};

TEST_P(OfficeListsImport, AMembershipOfTheUnionIsTakenAndItsConceptDeductsTheMembersShare) {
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

TEST_P(OfficeListsImport, AJobAndTheAccountsOfAnEmployeesNetAreTakenAndABadOneRefused) {
    make_office();
    const struct {
        const char* type;
        const char* text;
        const char* fault;  // null: taken
    } cases[] = {
        {"oficios", "OFICIO;DESCRIPCION\nCON;\n", "campo DESCRIPCION: no puede estar en blanco"},
        {"oficios", "OFICIO;DESCRIPCION\nCON;Contador\n", nullptr},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nX99;1;1007;123;P;50\n",
         "campo EMPLEADO: 'X99' no existe en EMP"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;;P;50\n",
         "campo CTA_BCO: no puede estar en blanco"},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;P;120\n",
         "campo VALOR: '120' no es una parte del neto"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;V;0\n",
         "campo VALOR: la cuenta de valor fijo (TIPOVLR V) necesita su valor"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;X;1\n",
         "campo TIPOVLR: 'X' no es un valor de TIPOVLR"},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;PROP_CTA;TIPOVLR;VALOR\nT01;1;1007;123;0;P;50\n",
         "campo IDTERCERO: la cuenta es de otro (PROP_CTA 0): falta su titular"},
        // Half of Luz Marina Ospina's net to her savings account, the rest to her current one.
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPO_CTA;TIPOVLR;VALOR\nT01;1;1007;123;A;P;50\n"
         "T01;2;1051;456;C;;\n",
         nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const testkit::CommandResult r = import(k.text, k.type);
        if (!k.fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
    EXPECT_EQ(value("SELECT DESCRIPCION FROM OFI WHERE OFICIO = 'CON'"), "Contador");
    EXPECT_EQ(joined("SELECT PRIORIDAD || ' ' || BANCO || ' ' || CTA_BCO || ' ' || TIPO_CTA || ' ' "
                     "|| TIPOVLR || CAST(VALOR AS INTEGER) FROM EMPT WHERE EMPLEADO = 'T01' ORDER "
                     "BY PRIORIDAD",
                     "{}"),
              "1 1007 123 A P50|2 1051 456 C 0");
    const std::string exported = dir_.file("cuentas.csv");
    const testkit::CommandResult r = nomina("export cuentas-empleado " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "EMPLEADO;PRIORIDAD;BANCO;SUCURSAL;CTA_BCO;TIPO_CTA;PROP_CTA;IDTERCERO;TIPOVLR;"
              "FUENTEPORC;VALOR");
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeListsImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace office_lists_import_test
