// The minimal company of docs/import/minima on SQLite and on a server: files that carry only
// the columns the tables call required, every other one left to its blank. Its January (both
// fortnights, the self-assessment, the integrated return) pays and declares each employee
// as the figures worked by hand in docs/importing.md («Una compañía mínima»), and as a twin
// of him whose files are the company written in full, as `export` writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

std::string minimal_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/minima/" + type + ".csv";
}

// A file exported of the company with its employees renamed M to F: the same people written
// in full, for a twin company in the same database.
std::string twin(const std::string& exported) {
    std::string out;
    std::size_t from = 0;
    bool header = true;
    while (from < exported.size()) {
        std::size_t end = exported.find('\n', from);
        if (end == std::string::npos) end = exported.size();
        std::string line = exported.substr(from, end - from);
        if (!header && line.size() > 1 && line[0] == 'M') line[0] = 'F';
        header = false;
        out += line + "\n";
        from = end + 1;
    }
    return out;
}

class MinimalCompany : public OfficeCompanyTest {
  protected:
    MinimalCompany() : OfficeCompanyTest("minima.db") {}
    void run(const std::string& step) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    std::string lines(const std::string& employee) {
        return joined(
            "SELECT PERIODO || ' ' || CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS "
            "INTEGER) FROM MLQ WHERE EMPLEADO = '" +
                employee + "' ORDER BY PERIODO, CONCEPTO, VALOR",
            "{}");
    }
};

TEST_P(MinimalCompany, AMonthOfOnlyTheRequiredColumnsIsTheMonthOfTheCompanyWrittenInFull) {
    run("init");
    run("rights --user NOMINA --rol administrador");
    run("import clases-nomina " + minimal_file("NOM") + " --reemplazar");
    for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
        run(std::string("import ") + t + " " + minimal_file(t));
    if (HasFatalFailure()) return;
    // The same employees written in full: every column as `export` writes it.
    for (const char* t : {"EMP", "HSL", "ESE", "OGR"}) {
        const Outcome e = nomina(std::string("export ") + t);
        ASSERT_EQ(e.status, 0) << e.out;
        const std::string path = dir_.file(std::string("completo-") + t + ".csv");
        std::ofstream(path, std::ios::binary) << twin(e.out.substr(0, e.out.find("Fallas")));
        run(std::string("import ") + t + " " + path);
    }
    run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    for (const char* p : {"1", "2"}) {
        run(std::string("payroll --anio 2027 --mes 1 --periodo ") + p);
        run(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + p);
    }
    run("self-assessment --anio 2027 --mes 1");
    run("integrated-return --anio 2027 --mes 1");
    if (HasFatalFailure()) return;

    // Worked by hand: Rosa's $ 2.400.000 pays $ 1.200.000 and the subsidy's $ 135.000 each
    // fortnight, 4 % of health and of pension; Jorge, hired on the 16th on the minimum wage,
    // his second fortnight's $ 950.000 and $ 135.000.
    EXPECT_EQ(joined("SELECT EMPLEADO || ' ' || PERIODO || ' ' || CAST(SUM(CASE WHEN CONCEPTO "
                     "IN ('0001', '0020') THEN VALOR ELSE 0 END) AS INTEGER) FROM MLQ WHERE "
                     "EMPLEADO LIKE 'M%' GROUP BY EMPLEADO, PERIODO ORDER BY EMPLEADO, PERIODO",
                     "{}"),
              "M01 1 1335000|M01 2 1335000|M02 2 1085000");
    EXPECT_FALSE(lines("M01").empty());
    EXPECT_EQ(lines("M01"), lines("F01"));
    EXPECT_EQ(lines("M02"), lines("F02"));
    // The month declared: Rosa's 30 days on $ 2.400.000, Jorge's 15 on $ 950.000 with his
    // hire's mark; each twin the same.
    const auto declared = [this](const std::string& employee) {
        return joined(
            "SELECT SERVICIO || ' ' || CAST(DIAS_PENS AS INTEGER) || ' ' || "
            "CAST(IBC_PENSION AS INTEGER) || ' ' || CAST(IBC_SALUD AS INTEGER) || ' ' || ING "
            "FROM MUA WHERE EMPLEADO = '" +
                employee + "' ORDER BY SERVICIO",
            "{}");
    };
    EXPECT_EQ(declared("M01"), "PE 30 2400000 2400000 ");
    EXPECT_EQ(declared("M02"), "PE 15 950000 950000 X");
    EXPECT_EQ(declared("M01"), declared("F01"));
    EXPECT_EQ(declared("M02"), declared("F02"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MinimalCompany, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
