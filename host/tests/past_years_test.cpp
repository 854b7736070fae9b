// The legal values of the years before those an office computes, which a database made by
// init carries so that an employee's salary history is read against its own year: a salary
// history of 2012 or 2022 checked against that year's minimum wage, on SQLite and on a
// server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class PastYears : public OfficeCompanyTest {
  protected:
    PastYears() : OfficeCompanyTest("historia.db") {}
    Outcome import(const std::string& type, const std::string& text,
                   const std::string& extra = {}) {
        const std::string path = dir_.file(type + ".csv");
        std::ofstream(path) << text;
        return nomina("import " + type + " " + path + extra);
    }
};

TEST_P(PastYears, InitCarriesTheMinimumWageTransportAndUvtOfEveryYearSinceTwoThousand) {
    const Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    // Every year from 2000 has its minimum wage and transport subsidy; the tax value unit
    // exists from 2006 and has no row before.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT ANO) FROM ESSO WHERE SERVICIO = 'SALARIOS' AND "
                    "VALOR1 > 0 AND ANO BETWEEN '2000' AND '2026'"),
              "27");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT ANO) FROM ESSO WHERE SERVICIO = 'SUBTRANSP' AND "
                    "VALOR1 > 0 AND ANO BETWEEN '2000' AND '2026'"),
              "27");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT ANO) FROM ESSO WHERE SERVICIO = 'UVT' AND VALOR1 > 0 "
                    "AND ANO BETWEEN '2006' AND '2026'"),
              "21");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESSO WHERE SERVICIO = 'UVT' AND ANO < '2006'"), "0");
    // A few years as their decrees and resolutions give them; each year's wage above the
    // year before's.
    EXPECT_EQ(joined("SELECT ANO, SERVICIO, CAST(VALOR1 AS INTEGER) FROM ESSO WHERE ANO IN "
                     "('2000', '2006', '2015', '2023') AND SERVICIO IN ('SALARIOS', "
                     "'SUBTRANSP', 'UVT') ORDER BY ANO, SERVICIO",
                     "{} {} {}"),
              "2000 SALARIOS 260100|2000 SUBTRANSP 26413|2006 SALARIOS 408000|"
              "2006 SUBTRANSP 47700|2006 UVT 20000|2015 SALARIOS 644350|2015 SUBTRANSP 74000|"
              "2015 UVT 28279|2023 SALARIOS 1160000|2023 SUBTRANSP 140606|2023 UVT 42412");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESSO a JOIN ESSO b ON b.SERVICIO = a.SERVICIO AND "
                    "CAST(b.ANO AS INTEGER) = CAST(a.ANO AS INTEGER) + 1 WHERE a.SERVICIO IN "
                    "('SALARIOS', 'SUBTRANSP', 'UVT') AND NOT b.VALOR1 > a.VALOR1"),
              "0");
    // They are known, not opened: the system years are still those the office computes.
    EXPECT_EQ(value("SELECT MIN(ANO) FROM VSY"), "2024");
}

TEST_P(PastYears, AnIntegralSalaryHistoryIsCheckedAgainstTheMinimumWageOfItsOwnYear) {
    for (const std::string step :
         {"init", "rights --user NOMINA --rol administrador",
          "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
          "54000"}) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    Outcome r = import("empleados",
                       "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;"
                       "F_INGRESO;F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;"
                       "REL_LABORAL\n"
                       "L04;Lucía;Herrera;52111222;C;01;01;1998-02-02;1998-02-02;PRINCIPAL;01;"
                       "11001;11001;INT\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string head = "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;TPSALARIO\n";
    const struct {
        const char* what;
        const char* row;
        const char* fault;  // empty: the row goes in
    } cases[] = {
        // 13 x 1,000,000 of 2022; marked or not, the same refusal, never that the employee is
        // not integral.
        {"12,000,000 of 2022 marked integral", "L04;2022-03-01;12000000;01;01;I",
         "el salario integral de L04 desde 2022-03-01, $ 12.000.000 al mes, es menor que trece "
         "salarios mínimos de 2022 ($ 13.000.000 con el mínimo de $ 1.000.000"},
        {"12,000,000 of 2022 unmarked", "L04;2022-03-01;12000000;01;01;",
         "es menor que trece salarios mínimos de 2022 ($ 13.000.000"},
        {"one peso below 13 x 566,700 of 2012", "L04;2012-01-01;7367099;01;01;",
         "es menor que trece salarios mínimos de 2012 ($ 7.367.100 con el mínimo de $ 566.700"},
        {"a year the legal values do not reach", "L04;1999-06-01;20000000;01;01;I",
         "no se puede comparar con trece salarios mínimos: el sistema no tiene el salario "
         "mínimo de 1999"},
        {"the floor of 2022", "L04;2022-03-01;13000000;01;01;I", ""},
        {"the floor of 2012, unmarked", "L04;2012-01-01;7367100;01;01;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r = import("salarios", head + c.row + "\n", " --validar");
        if (*c.fault == '\0') {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("no lo es"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("REL_SALIN en blanco"), std::string::npos) << r.out;
    }
    // The history of both years goes in, and the employee with it.
    r = import("salarios", head +
                               "L04;2012-01-01;7367100;01;01;I\nL04;2022-03-01;13000000;01;01;I\n" +
                               "L04;2027-01-01;26000000;03;01;I\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM HSL WHERE EMPLEADO = 'L04'"), "3");
}

INSTANTIATE_TEST_SUITE_P(Engines, PastYears, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
