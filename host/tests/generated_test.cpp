// nomina demo --employees: the demo company with generated employees, and the payroll run
// of a whole generated company.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/nomina_command.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class GeneratedCompany : public ::testing::Test {
  protected:
    std::string make(const std::string& name, long employees) {
        std::string db = dir_.file(name);
        Outcome o = nomina("demo --db " + db + " --employees " + std::to_string(employees));
        EXPECT_EQ(o.status, 0) << o.out;
        return db;
    }
    std::string query(const std::string& db, const std::string& sql) {
        Outcome o = nomina("sql --db " + db + " " + testkit::shell_word(sql));
        EXPECT_EQ(o.status, 0) << o.out;
        return o.out;
    }
    // The single value a query answers (the line after the header).
    double number(const std::string& db, const std::string& sql) {
        std::istringstream lines(query(db, sql));
        std::string header, value;
        std::getline(lines, header);
        std::getline(lines, value);
        return value.empty() ? 0 : std::stod(value);
    }
    testkit::TempDir dir_;
};

// Each generated employee copies one of the eleven in turn, so thirty-three employees hold
// three times the eleven's rows of every kind: salaries, novelties, loans, absences,
// incapacities, vacations, affiliations, concept variables of the employee and union
// membership. Neither holds payroll movement: that is what a run writes.
TEST_F(GeneratedCompany, ThirtyThreeEmployeesHoldEveryRowOfTheElevenThreeTimes) {
    const std::string ten = make("eleven.db", 11);
    const std::string thirty = make("thirty-three.db", 33);
    const char* counts[] = {
        "SELECT COUNT(*) FROM EMP",
        "SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'",
        "SELECT COUNT(*) FROM EMP WHERE F_INGRESO > '20261201'",
        "SELECT COUNT(*) FROM HSL",
        "SELECT COUNT(*) FROM HSL WHERE TPSALARIO = 'I'",
        "SELECT COUNT(*) FROM NVN",
        "SELECT COUNT(*) FROM MSP",
        "SELECT COUNT(*) FROM APE",
        "SELECT COUNT(*) FROM INE",
        "SELECT COUNT(*) FROM VAC",
        "SELECT COUNT(*) FROM ESE",
        "SELECT COUNT(*) FROM ACU",
        "SELECT COUNT(*) FROM CVR WHERE RELACION = 'EM'",
        "SELECT COUNT(*) FROM OGR",
    };
    for (const char* sql : counts) {
        const double base = number(ten, sql);
        EXPECT_GT(base, 0) << sql;
        EXPECT_EQ(number(thirty, sql), 3 * base) << sql;
    }
    EXPECT_EQ(number(ten, "SELECT COUNT(*) FROM MLQ"), 0);
    EXPECT_EQ(number(thirty, "SELECT COUNT(*) FROM MLQ"), 0);
    // The copies have codes, documents and loan numbers of their own, and each points at
    // its own salary row in force.
    EXPECT_EQ(number(thirty, "SELECT COUNT(DISTINCT DOCTO_IDENT) FROM EMP"), 33);
    // The demo's two loans (E008's and E010's), E009's savings account and E007's three
    // deposits in the vacation fund, three times; E002's garnishment order three times; a
    // novelty's loan, savings or order number is its own employee's.
    EXPECT_EQ(number(thirty, "SELECT COUNT(DISTINCT N_PRESTAMO) FROM MSP"), 6);
    EXPECT_EQ(number(thirty, "SELECT COUNT(DISTINCT N_AHORRO) FROM AHE"), 12);
    EXPECT_EQ(number(thirty, "SELECT COUNT(DISTINCT CNSEBE) FROM EBE"), 3);
    EXPECT_EQ(number(thirty,
                     "SELECT COUNT(*) FROM NVN WHERE N_PRESTAMO <> '' AND N_PRESTAMO "
                     "NOT IN (SELECT N_PRESTAMO FROM MSP WHERE MSP.EMPLEADO = "
                     "NVN.EMPLEADO) AND N_PRESTAMO NOT IN (SELECT N_AHORRO FROM AHE WHERE "
                     "AHE.EMPLEADO = NVN.EMPLEADO) AND N_PRESTAMO NOT IN (SELECT CAST(CNSEBE "
                     "AS TEXT) FROM EBE WHERE EBE.EMPLEADO = NVN.EMPLEADO)"),
              0);
    EXPECT_EQ(number(thirty,
                     "SELECT COUNT(*) FROM EMP WHERE CNSHSL NOT IN (SELECT CNSHSL FROM "
                     "HSL WHERE HSL.EMPLEADO = EMP.EMPLEADO AND HSL.F_AUMENTO = "
                     "EMP.F_ULT_SALAR)"),
              0);
    EXPECT_EQ(query(thirty,
                    "SELECT EMPLEADO FROM EMP WHERE EMPLEADO IN ('E012', 'E033') "
                    "ORDER BY EMPLEADO"),
              "EMPLEADO\nE012\nE033\n");
    // Salaries spread around the originals', never below the year's minimum wage.
    EXPECT_GT(number(thirty, "SELECT COUNT(DISTINCT SALARIO) FROM HSL"),
              number(ten, "SELECT COUNT(DISTINCT SALARIO) FROM HSL"));
    EXPECT_EQ(number(thirty,
                     "SELECT COUNT(*) FROM HSL WHERE F_AUMENTO >= '20260101' AND "
                     "SALARIO < 1750905 / 2"),
              0);
}

TEST_F(GeneratedCompany, TheSameCountMakesTheSameCompanyAndASecondMakingIsRefused) {
    const std::string a = make("a.db", 44);
    const std::string b = make("b.db", 44);
    const std::string rows =
        "SELECT E.EMPLEADO, E.NOMBRE, E.APELLIDO, E.DOCTO_IDENT, H.F_AUMENTO, H.SALARIO FROM "
        "EMP E JOIN HSL H ON H.EMPLEADO = E.EMPLEADO ORDER BY E.EMPLEADO, H.F_AUMENTO";
    EXPECT_EQ(query(a, rows), query(b, rows));
    // Made again over a company, with other employees: refused, and the company is as it
    // was (a second making would add its loans and novelties again).
    Outcome o = nomina("demo --db " + a + " --employees 20");
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_EQ(query(a, rows), query(b, rows));
    // Fewer than the demo's eleven, or no number, is refused, in Spanish.
    for (const auto& [employees, said] : std::initializer_list<std::pair<const char*, const char*>>{
             {"5", "5 está fuera del rango de 11 a 999999"},
             {"10", "10 está fuera del rango de 11 a 999999"},
             {"once", "'once' no es un número entero"}}) {
        Outcome refused = nomina("demo --db " + a + " --employees " + employees);
        EXPECT_EQ(refused.status, 2) << refused.out;
        EXPECT_NE(refused.out.find(said), std::string::npos) << refused.out;
    }
}

// A whole generated company computed in one run: no failure, every employee of the payroll
// either computed or passed over with its reason (those retired in the period among them),
// and the net pay of all equals the period's movement by sign. 121 employees are every
// first name of the eleven with every surname (the run goes by surname), each original
// copied ten times over; a thousand wrote no other concept, message or reason.
TEST_F(GeneratedCompany, ElevenTimesElevenEmployeesComputeWithoutFailures) {
    const std::string db = make("eleven-times-eleven.db", 121);
    Outcome run = nomina("payroll --db " + db + " --ano 2026 --mes 12 --periodo 1 --json");
    ASSERT_EQ(run.status, 0) << run.out.substr(0, 4000);
    EXPECT_NE(run.out.find("Fallas reportadas: 0"), std::string::npos);
    EXPECT_NE(run.out.find("liquidación terminada"), std::string::npos);

    // The summary's figures and the passed-over employees with their reasons.
    auto figure = [&](const std::string& label) {
        std::size_t at = run.out.find(label);
        if (at == std::string::npos) return -1L;
        return std::stol(run.out.substr(at + label.size()));
    };
    const long selected = figure("empleados seleccionados: ");
    const long computed = figure("empleados liquidados: ");
    const long passed = figure("empleados no liquidados: ");
    std::set<std::string> seen;
    double net = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    E", 0) == 0) {
            std::size_t colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            EXPECT_GT(line.size(), colon + 2) << "passed over without a reason: " << line;
            EXPECT_TRUE(seen.insert(line.substr(4, colon - 4)).second) << line;
        }
    }
    // The document comes after the summary, the last line after it.
    const std::size_t begin = run.out.find("\n{\n"), end = run.out.rfind("\n}\n");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end);
    const nlohmann::json doc = nlohmann::json::parse(run.out.substr(begin, end + 2 - begin));
    for (const nlohmann::json& e : doc.at("empleados")) {
        const std::string c = e.at("codigo");
        EXPECT_TRUE(seen.insert(c).second) << "computed twice or also passed over: " << c;
        net += e.at("neto").get<double>();
    }
    EXPECT_EQ(computed + passed, selected);
    EXPECT_EQ(static_cast<long>(seen.size()), selected);
    EXPECT_EQ(computed, 99);  // the copies of the eleven but the hire after the period and the
                              // retirement without novelties
    // Every active employee of the payroll is in the run, and every one retired in the
    // period or after it; only those retired before are not.
    EXPECT_EQ(number(db,
                     "SELECT COUNT(*) FROM EMP WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' "
                     "AND (ESTADO = '' OR F_RETIRO >= '20261201')"),
              selected);

    const double movement = number(
        db,
        "SELECT SUM(CASE WHEN TIPO_C = '1' THEN VALOR WHEN TIPO_C = '2' THEN -VALOR ELSE 0 "
        "END) FROM MLQ WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = "
        "'12' AND PERIODO = '1' AND ESTADO NOT IN ('1', '2')");
    EXPECT_GT(net, 0);
    EXPECT_NEAR(net, movement, 0.005 * static_cast<double>(computed));
    // The movement names no employee outside the computed ones.
    EXPECT_EQ(number(db,
                     "SELECT COUNT(DISTINCT EMPLEADO) FROM MLQ WHERE ANO = '2026' AND MES "
                     "= '12' AND PERIODO = '1'"),
              computed);
}

}  // namespace
