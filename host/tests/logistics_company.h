// The logistics company of docs/import/logistica (three employees in Cali who leave in
// January 2027) on an `init` database of its own, on SQLite and on the test server: its
// first day and the commands of its January fortnights.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

class LogisticsCompanyTest : public OfficeCompanyTest {
  protected:
    LogisticsCompanyTest() : OfficeCompanyTest("logistica.db") {}

    // A file of docs/import/logistica.
    static std::string logistics_file(const std::string& type) {
        std::string readme = NOMINA_README;
        return readme.substr(0, readme.rfind('/')) + "/docs/import/logistica/" + type + ".csv";
    }

    // The company's first day: the database, its files (its severance and vacation history
    // among them) and 2027 opened with the invented values of the year.
    void first_day() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + logistics_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV", "CES", "VAC"})
            steps.push_back(std::string("import ") + t + " " + logistics_file(t));
        steps.push_back("import CTR " + logistics_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const std::string& step : steps) {
            const testkit::CommandResult r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    // A command that must end with `status` (and, when 0, without failures).
    void run(const std::string& step, int status = 0) {
        const testkit::CommandResult r = nomina(step);
        ASSERT_EQ(r.status, status) << step << "\n" << r.out;
        if (status == 0) {
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
    static std::string fortnight(const char* period) {
        return std::string("--anio 2027 --mes 1 --periodo ") + period;
    }
    static std::string closing(const char* period) {
        return std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 ") + fortnight(period);
    }
};
