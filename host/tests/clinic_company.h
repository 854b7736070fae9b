// The clinic of docs/import/clinica (seven employees, January 2027) on an `init` database of
// its own, on SQLite and on the test server: the steps of its first day.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/office_company.h"

class ClinicCompanyTest : public OfficeCompanyTest {
  public:
    // A file of docs/import/clinica.
    static std::string clinic_file(const std::string& type) {
        const std::string readme = NOMINA_README;
        return readme.substr(0, readme.rfind('/')) + "/docs/import/clinica/" + type + ".csv";
    }

  protected:
    ClinicCompanyTest() : OfficeCompanyTest("clinica.db") {}

    // From init to the company's own files and 2027 opened with the values the office tests
    // invent; the month's records (kClinicMonthFiles) go in after.
    static std::vector<std::string> company_steps() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + clinic_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + clinic_file(t));
        steps.push_back("import CTR " + clinic_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        return steps;
    }

    // The month's records: orders, loans, novelties, incapacity, absence and vacation.
    static constexpr const char* kClinicMonthFiles[] = {"EBE", "MSP", "NVN", "INE", "APE", "VAC"};
};
