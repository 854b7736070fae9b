// What the office records after a fortnight computed an employee is never lost: the logistics
// company's L03 (docs/import/logistica) raised on the 8th of a fortnight already computed
// leaves it to be computed again, and it does not close until it is; then it pays the raise
// from its day; once the fortnight is closed, a raise dated inside it is refused. And a severance
// consolidation after a retirement, which would leave the settlement without the severance of his
// last months, is refused in either order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/logistics_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class ComputedPeriodChanges : public LogisticsCompanyTest {
  protected:
    std::string written(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return testkit::shell_word(path);
    }
    // What L03's first fortnight paid by its basic salary: "hours value".
    std::string basic() {
        return joined(
            "SELECT CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) FROM MLQ WHERE "
            "EMPLEADO = 'L03' AND ANO = '2027' AND MES = '01' AND PERIODO = '1' AND "
            "CONCEPTO = '0001'",
            "{} {}");
    }
};

TEST_P(ComputedPeriodChanges, ARaiseInsideAComputedFortnightIsComputedAgainBeforeItCloses) {
    first_day();
    run("payroll " + fortnight("1"));
    const std::string before = basic();
    EXPECT_EQ(before, "105 1250000");
    run("import salarios " + written("raise.csv",
                                     "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n"
                                     "L03;2027-01-08;2800000;03;01;COP\n"));
    const Outcome refused = nomina(closing("1"));
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no se cerró: se liquidó antes de registrar el salario de L03 "
                               "(salario desde el 08/01/2027): no le paga esos días con él; "
                               "liquídelo de nuevo (nomina payroll) y ciérrelo después"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2027' AND MES = '01' AND PERIODO = "
                    "'1' AND ESTADO = '1'"),
              "0");
    // Computed again, it pays the raise from the 8th: 7 days at $ 2.500.000, 8 at $ 2.800.000.
    run("payroll " + fortnight("1"));
    EXPECT_EQ(basic(), "105 1330000");
    run(closing("1"));
    // A raise dated inside the closed fortnight would change what it paid: refused, naming the
    // fortnight and what to do, and nothing written.
    const Outcome closed =
        nomina("import salarios " + written("late.csv",
                                            "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;"
                                            "MONEDA\nL03;2027-01-12;2900000;03;01;COP\n"));
    EXPECT_EQ(closed.status, 1) << closed.out;
    EXPECT_NE(closed.out.find("línea 2, campo F_AUMENTO: el salario del 2027-01-12 cae en el "
                              "periodo cerrado 2027-01-1 de la nómina 01/01: un periodo cerrado "
                              "no recibe cambios; féchelo el primer día del periodo abierto y "
                              "pague la diferencia de los días cerrados con una novedad"),
              std::string::npos)
        << closed.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM HSL WHERE EMPLEADO = 'L03' AND F_AUMENTO = '20270112'"),
              "0");
    // A raise recorded before the fortnight is computed marks nothing.
    run("import salarios " + written("raise2.csv",
                                     "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n"
                                     "L03;2027-01-20;3000000;03;01;COP\n"));
    run("payroll " + fortnight("2"));
    run(closing("2"));
}

TEST_P(ComputedPeriodChanges, NoConsolidationComesAfterARetirement) {
    first_day();
    const std::string consolidation =
        "EMPLEADO;F_LIQ;ESTADO;SAL_PRO_CES;TIEMPO;DIAS_AUSE;CES_CON;CES_PAG;INT_CON;INT_PAG\n"
        "L01;2027-12-31;2;1900000;360;0;1900000;0;228000;0\n";
    // Retired first: the consolidation after his last day is refused.
    run("retire --empleado L01 --fecha 2027-01-20 --motivo 04");
    const Outcome after = nomina("import cesantias " + written("ces.csv", consolidation));
    EXPECT_EQ(after.status, 1) << after.out;
    EXPECT_NE(after.out.find("línea 2, campo F_LIQ: la consolidación del 2027-12-31 es posterior "
                             "al retiro de L01 el 2027-01-20: la liquidación definitiva paga sus "
                             "cesantías hasta el retiro"),
              std::string::npos)
        << after.out;
    // Recorded first, the retirement before it is refused.
    const std::string other =
        "EMPLEADO;F_LIQ;ESTADO;SAL_PRO_CES;TIEMPO;DIAS_AUSE;CES_CON;CES_PAG;INT_CON;INT_PAG\n"
        "L02;2027-12-31;2;6000000;360;0;6000000;0;720000;0\n";
    run("import cesantias " + written("ces2.csv", other));
    const Outcome retired = nomina("retire --empleado L02 --fecha 2027-01-20 --motivo 01");
    EXPECT_NE(retired.status, 0) << retired.out;
    EXPECT_NE(retired.out.find("las cesantías de L02 tienen una consolidación del 2027-12-31, "
                               "posterior al retiro del 2027-01-20"),
              std::string::npos)
        << retired.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'L02'"), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, ComputedPeriodChanges, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
