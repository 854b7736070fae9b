// The closing of the self-assessment on the office of docs/import/oficina with a rehire: Andrés
// Felipe Cárdenas worked there before under another code and the same document, and his old
// affiliations are still kept. January's raise reaches his own affiliations, never the old
// employment's. On both engines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class RehireClosing : public OfficeCompanyTest {
  protected:
    RehireClosing() : OfficeCompanyTest("reingreso.db") {}
    static std::string office_file(const std::string& type) {
        const std::string readme = NOMINA_README;
        return readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/" + type + ".csv";
    }
    void run(const std::string& step) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    void import(const std::string& type, const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        run("import " + type + " " + path);
    }
    // Each affiliation's employee, service, reported salary and its date.
    std::string affiliations() {
        return joined(
            "SELECT EMPLEADO, SERVICIO, CAST(SAL_REP AS INTEGER), F_VIGENCIA FROM ESE "
            "WHERE EMPLEADO IN ('T02', 'T90') ORDER BY EMPLEADO, SERVICIO",
            "{} {} {} {}");
    }
};

TEST_P(RehireClosing, TheRaiseOfARehireReachesHisOwnAffiliationsNotHisFormerOnes) {
    run("init");
    run("rights --user NOMINA --rol administrador");
    run("import clases-nomina " + office_file("NOM") + " --reemplazar");
    for (const char* t : {"SUC", "ESV"}) run(std::string("import ") + t + " " + office_file(t));
    // His former employment goes in first, as it did in the office's own history.
    import("EMP", "EMP-anterior.csv",
           "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;F_RETIRO;ESTADO\n"
           "T90;Andrés Felipe;Cárdenas;80333444;01;01;2019-02-01;2023-12-31;R\n");
    import("HSL", "HSL-anterior.csv",
           "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nT90;2023-01-01;2500000;01\n");
    import("ESE", "ESE-anterior.csv",
           "EMPLEADO;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;CODIGO_CT\n"
           "T90;EPS010;PRINCIPAL;SA;1;\nT90;25-14;PRINCIPAL;PE;1;\nT90;14-28;PRINCIPAL;RP;1;1\n");
    for (const char* t : {"EMP", "HSL", "ESE", "OGR"})
        run(std::string("import ") + t + " " + office_file(t));
    run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    import("HSL", "HSL-aumento.csv",
           "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nT02;2027-01-16;4000000;01\n");
    if (HasFatalFailure()) return;
    const std::string before = affiliations();
    EXPECT_EQ(before,
              "T02 PE 3500000 |T02 RP 3500000 |T02 SA 3500000 |"
              "T90 PE 2500000 |T90 RP 2500000 |T90 SA 2500000 ");

    for (const char* p : {"1", "2"}) {
        run(std::string("payroll --anio 2027 --mes 1 --periodo ") + p);
        run(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + p);
    }
    run("self-assessment --anio 2027 --mes 1");
    if (HasFatalFailure()) return;
    const Outcome closed = nomina("close-period --anio 2027 --mes 1");
    ASSERT_EQ(closed.status, 0) << closed.out;
    EXPECT_NE(closed.out.find("Afiliaciones actualizadas: 3"), std::string::npos) << closed.out;
    EXPECT_EQ(affiliations(),
              "T02 PE 4000000 20270116|T02 RP 4000000 20270116|T02 SA 4000000 20270116|"
              "T90 PE 2500000 |T90 RP 2500000 |T90 SA 2500000 ");
}

INSTANTIATE_TEST_SUITE_P(Engines, RehireClosing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
