// A company that books its plant's payroll to production cost (7205..) and its office's to
// administration expense (5105..) with the one set of standard rules: each cost centre it
// brings in carries its account's part, and the expense rules take it from the line's cost
// centre; a line without a cost centre keeps the rule's account.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

std::string office_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/" + type + ".csv";
}

class CostCentrePosting : public OfficeCompanyTest {
  protected:
    CostCentrePosting() : OfficeCompanyTest("empresa.db") {}
};

TEST_P(CostCentrePosting, EachCostCentrePostsItsExpensesToItsOwnAccounts) {
    auto run = [&](const std::string& args) {
        const testkit::CommandResult r = nomina(args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
        return r;
    };
    run("init");
    run("rights --user NOMINA --rol administrador");
    run("import clases-nomina " + office_file("NOM") + " --reemplazar");
    // The office's three employees: the plant's, the office's and one without a cost centre.
    {
        std::ifstream in(office_file("EMP"));
        std::ostringstream out;
        std::string line;
        const char* centres[] = {"", "300", "100", ""};
        for (int i = 0; std::getline(in, line); ++i)
            out << line << ";" << (i == 0 ? "CCOSTO" : centres[i < 4 ? i : 0]) << "\n";
        std::ofstream(dir_.file("EMP.csv")) << out.str();
    }
    run("import empleados " + dir_.file("EMP.csv"));
    for (const char* t : {"HSL", "ESE", "OGR"})
        run(std::string("import ") + t + " " + office_file(t));
    // Its cost centres with their account's part, and the plant's cost accounts.
    std::ofstream(dir_.file("CCO.csv")) << "CCOSTO;DESCRIPCION;COD_CONTABLE\n"
                                           "300;Planta de producción;72\n"
                                           "100;Administración;51\n";
    run("import centros-costo " + dir_.file("CCO.csv"));
    EXPECT_EQ(value("SELECT COD_CONTABLE || ' ' || DESCRIPCION FROM DTX WHERE INDICE = 'Ccosto' "
                    "AND CODIGO = '300' AND COMPANIA = 'PRINCIPAL'"),
              "72 Planta de producción");
    std::ofstream(dir_.file("PUC.csv")) << "CUENTA;NOMCUENTA\n"
                                           "720506;Sueldos (costo de producción)\n"
                                           "720527;Auxilio de transporte (costo de producción)\n"
                                           "720570;Aportes a fondos de pensiones (costo)\n";
    run("import cuentas " + dir_.file("PUC.csv"));
    run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
        "54000");
    run("payroll --anio 2027 --mes 1 --periodo 1");
    run("post --anio-contable 2027 --mes-contable 01");
    // The salary's debit of each: the plant's to cost, the office's and the one without a
    // cost centre to administration expense; the liability the same for all.
    EXPECT_EQ(joined("SELECT EMPLEADO, COD_CONTABLE, TIPO, CAST(SUM(VALOR) AS INTEGER) FROM MCN "
                     "WHERE ANO = '2027' AND MES = '01' AND CONCEPTO = '0001' GROUP BY EMPLEADO, "
                     "COD_CONTABLE, TIPO ORDER BY EMPLEADO, TIPO",
                     "{} {} {} {}"),
              "T01 250505 CR 950000|T01 720506 DB 950000|T02 250505 CR 1750000|"
              "T02 510506 DB 1750000|T03 250505 CR 4500000|T03 510506 DB 4500000");
    // Every line's account is in the chart.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE ANO = '2027' AND NOT EXISTS (SELECT 1 FROM "
                    "PUC WHERE PUC.CUENTA = MCN.COD_CONTABLE)"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, CostCentrePosting, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
