// Each file is imported under the right of the stage whose data it holds: the accountant
// brings in his own chart of accounts and posting rules, the social security clerk the
// administrators and branches, the payroll clerk the employees, the administrator alone the
// law's surcharges; by their roles alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/nomina_command.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

TEST(ImportRights, EachFileAsksTheRightOfItsStage) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("t.txt");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"init"}, trace));
    auto run = [&](const std::string& args) {
        return nomina("--trace " + trace + " --db " + db + " " + args + " 2>&1");
    };
    for (const char* role : {"nomina", "seguridad-social", "contabilidad"}) {
        const testkit::CommandResult r =
            run(std::string("rights --usuario con-") + role + " --rol " + role);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    auto file = [&](const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path) << text;
        return path;
    };
    const std::string readme = NOMINA_README;
    const std::string office = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
    const struct Case {
        const char* type;
        std::string path;
        const char* role;   // the stage's role, which takes it
        const char* right;  // what the others lack
    } cases[] = {
        {"cuentas", file("puc.csv", "CUENTA;NOMCUENTA\n720506;Sueldos (costo)\n"), "contabilidad",
         "Nomina:ImportarContabilidad"},
        {"reglas-contables",
         file("ccu.csv",
              "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO\n"
              "0001;NOM;L;N;;D;510506;E\n"),
         "contabilidad", "Nomina:ImportarContabilidad"},
        {"terceros", file("pro.csv", "IDTERCERO;NIT;DV;RAZON_SOCIAL\nSIND;900000001;2;Sindicato\n"),
         "contabilidad", "Nomina:ImportarContabilidad"},
        {"entidades", file("ess.csv", "EMP_SS;DESCRIPCION\nEPSX;EPS propia\n"), "seguridad-social",
         "Nomina:ImportarSeguridadSocial"},
        {"clases-riesgo", office + "CTR.csv", "seguridad-social", "Nomina:ImportarSeguridadSocial"},
        {"empleados", office + "EMP.csv", "nomina", "Nomina:Importar"},
        // The law's surcharges are no stage's: the administrator's role alone changes them.
        {"recargos-ley", file("rlg.csv", "CLAVE;F_DESDE;VALOR\nHED;2030-01-01;30\n"),
         "administrador", "Nomina:ConfiguracionEstandar"},
        // So are the tables of the configuration taken as their declarations lay them out.
        {"provisiones", file("ppr.csv", "TIPO;CODIGO;PORC_SU\nV;0804;1\n"), "administrador",
         "Nomina:ConfiguracionEstandar"},
    };
    for (const Case& c : cases) {
        for (const char* role : {"nomina", "seguridad-social", "contabilidad"}) {
            SCOPED_TRACE(std::string(c.type) + " by " + role);
            const testkit::CommandResult r = run(std::string("import ") + c.type + " " + c.path +
                                                 " --validar --usuario con-" + role);
            if (std::string(role) == c.role) {
                EXPECT_EQ(r.out.find("no tiene derecho"), std::string::npos) << r.out;
            } else {
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_NE(
                    r.out.find(std::string("no tiene derecho a ") + c.right + " (rol " + c.role),
                    std::string::npos)
                    << r.out;
            }
        }
    }
    // The accountant writes his chart and then his rule on it; a company's file goes out
    // under the right it comes in by.
    EXPECT_EQ(run("import cuentas " + dir.file("puc.csv") + " --usuario con-contabilidad").status,
              0);
    EXPECT_EQ(run("export PUC --usuario con-contabilidad").status, 0);
    EXPECT_EQ(run("export PUC --usuario con-nomina").status, 1);
}

}  // namespace
