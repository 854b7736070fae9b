// The bakery of docs/import/panaderia, an office's own company brought in by its files, at its
// self-assessment's month end: a closing of a month with nothing in it while an earlier month
// is open is refused and writes nothing; the closing of January then closes it; and its
// magnetic media are made, the work-risk administrator its branch's. On both engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class OfficeClosing : public OfficeCompanyTest {
  protected:
    OfficeClosing() : OfficeCompanyTest("panaderia.db") {}
    static std::string sample(const std::string& type) {
        const std::string readme = NOMINA_README;
        return readme.substr(0, readme.rfind('/')) + "/docs/import/panaderia/" + type + ".csv";
    }
    // Its first day, its first fortnight and January's self-assessment.
    void january() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + sample("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + sample(t));
        steps.push_back("import CTR " + sample("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        steps.push_back("payroll --anio 2027 --mes 1 --periodo 1");
        steps.push_back("self-assessment --anio 2027 --mes 1");
        for (const std::string& step : steps) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    std::string calendars() {
        return joined(
            "SELECT MES, ESTADO FROM CAT WHERE ANO = '2027' AND MES IN ('01', '02') AND "
            "TIPO_PLANILLA = 'I' ORDER BY MES",
            "{} {}");
    }
    std::string affiliations() {
        return joined(
            "SELECT EMPLEADO, SERVICIO, SAL_ANT, SAL_REP, F_VIGENCIA FROM ESE ORDER BY "
            "EMPLEADO, SERVICIO",
            "{} {} {} {} {}");
    }
};

TEST_P(OfficeClosing, AnEmptyMonthIsNotClosedWhileAnEarlierOneIsOpen) {
    january();
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = affiliations(), open = calendars();
    ASSERT_EQ(open, "01 |02 ");
    // February: no record, January open. Refused, naming both; nothing written.
    const Outcome february = nomina("close-period --anio 2027 --mes 02");
    EXPECT_NE(february.status, 0) << february.out;
    EXPECT_NE(february.out.find("El período de autoliquidación 2027/02 no tiene registros de "
                                "autoliquidación y el período 2027/01 sigue abierto: cierre "
                                "primero 2027/01"),
              std::string::npos)
        << february.out;
    EXPECT_NE(february.out.find("El período 2027/02 no se cerró"), std::string::npos)
        << february.out;
    EXPECT_EQ(calendars(), open);
    EXPECT_EQ(affiliations(), before);
    // January, with its records, closes; February may follow.
    const Outcome closed = nomina("close-period --anio 2027 --mes 01");
    EXPECT_EQ(closed.status, 0) << closed.out;
    EXPECT_NE(closed.out.find("Calendario 2027/01: cerrado"), std::string::npos) << closed.out;
    EXPECT_EQ(calendars(), "01 1|02 ");
}

TEST_P(OfficeClosing, ItsMagneticMediaNameItsBranchsRiskAdministrator) {
    january();
    ASSERT_FALSE(HasFatalFailure());
    // Its self-assessment's parameters name no work-risk administrator: the branch's is taken.
    ASSERT_EQ(value("SELECT ARP FROM PSS"), "");
    ASSERT_EQ(value("SELECT ARP FROM SUC WHERE SUCURSAL = 'PRINCIPAL'"), "14-28");
    const Outcome media = nomina("magnetic-media --anio 2027 --mes 01");
    EXPECT_EQ(media.status, 0) << media.out;
    EXPECT_EQ(media.out.find("no Ubicada"), std::string::npos) << media.out;
    EXPECT_NE(media.out.find("Entidad 14-28 sucursal PRINCIPAL: archivo "), std::string::npos)
        << media.out;
    EXPECT_NE(media.out.find("Fallas reportadas: 0"), std::string::npos) << media.out;
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeClosing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
