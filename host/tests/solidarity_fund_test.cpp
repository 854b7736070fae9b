// The solidarity fund's bands at their edges, the payroll's deduction and the self-assessment's
// declaration alike (art. 27 de la Ley 100 de 1993, modificado por el art. 8 de la Ley 797 de
// 2003): 1 % from 4 minimum wages, 1,2 % from 16, 1,8 % from 19 up to 20 included, and 2 %
// above 20, on an init company of its own (docs/import/ips), on SQLite and on a server; the
// figures as docs/month-edges/law-by-date.md works them by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace solidarity_fund_test {

using Outcome = testkit::CommandResult;

std::string company_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/ips/" + type + ".csv";
}

class SolidarityFund : public OfficeCompanyTest {
  protected:
    SolidarityFund() : OfficeCompanyTest("ips.db") {}
    void done(const std::string& step) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
};

TEST_P(SolidarityFund, TheSelfAssessmentTakesThePayrollsBandsAtTwentyMinimumWages) {
    std::vector<std::string> steps = {
        "init", "rights --user NOMINA --rol administrador",
        "import clases-nomina " + company_file("NOM") + " --reemplazar"};
    for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
        steps.push_back(std::string("import ") + t + " " + company_file(t));
    steps.push_back("import CTR " + company_file("CTR") + " --reemplazar");
    steps.push_back(
        "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    // Salaries at the bands' edges with the minimum wage of 1.900.000: 14,74, exactly 16,
    // exactly 20 and a peso above 20 minimum wages.
    const std::string salaries = dir_.file("HSL-fund.csv");
    std::ofstream(salaries, std::ios::binary)
        << "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
           "V02;2027-01-01;28000000;;03;01;COP\n"
           "V01;2027-01-01;30400000;;03;01;COP\n"
           "H01;2027-01-01;38000000;;01;01;COP\n"
           "V04;2027-01-01;38000001;;03;01;COP\n";
    steps.push_back("import HSL " + salaries + " --reemplazar");
    steps.push_back("payroll --anio 2027 --mes 1 --periodo 1");
    steps.push_back(
        "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 "
        "--periodo 1");
    steps.push_back("payroll --anio 2027 --mes 1 --periodo 2");
    steps.push_back("self-assessment --anio 2027 --mes 1");
    for (const std::string& step : steps) {
        done(step);
        if (HasFailure()) return;
    }
    const struct Case {
        const char* employee;
        const char* fortnights;  // the payroll's 0601 of each fortnight
        const char* declared;    // the month's base, fund, solidarity and subsistence subaccounts
    } cases[] = {
        // 1 %: 140.000 a fortnight; the subaccounts half and half.
        {"V02", "140000|140000", "28000000 280000 140000 140000"},
        // 16 included is 1,2 %: 182.400 a fortnight; 0,5 % to solidarity, the rest subsistence.
        {"V01", "182400|182400", "30400000 364800 152000 212800"},
        // 20 included is still 1,8 %: 342.000 a fortnight, 684.000 the month (2 % before).
        {"H01", "342000|342000", "38000000 684000 190000 494000"},
        // Above 20, 2 %: 760.000,02, each subaccount to the next hundred.
        {"V04", "380000|380000", "38000001 760100 190000 570100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined("SELECT CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE CONCEPTO = "
                         "'0601' AND ANO = '2027' AND MES = '01' AND EMPLEADO = '" +
                             std::string(c.employee) + "' ORDER BY PERIODO",
                         "{}"),
                  c.fortnights)
            << c.employee;
        EXPECT_EQ(joined("SELECT CAST(IBC AS INTEGER) || ' ' || CAST(FONDO_SOLI AS INTEGER) || ' "
                         "' || CAST(SUBCTA_SOLIDARIDAD AS INTEGER) || ' ' || "
                         "CAST(SUBCTA_SUBSISTENCIA AS INTEGER) FROM AMA WHERE SERVICIO = 'PE' "
                         "AND ANO = '2027' AND MES = '01' AND EMPLEADO = '" +
                             std::string(c.employee) + "'",
                         "{}"),
                  c.declared)
            << c.employee;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SolidarityFund, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace solidarity_fund_test
