// nomina integrated-lines on the demo company after December's self-assessment and return:
// E006's lines with the record that opened each, and bad input refused.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/nomina_command.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

TEST(IntegratedLines, AnEmployeesLinesWithTheirRecordsAndBadInput) {
    testkit::TempDir dir;
    const std::string db = " --db " + dir.file("lineas.db");
    for (const char* step :
         {"demo", "self-assessment --ano 2026 --mes 12", "integrated-return --ano 2026 --mes 12"}) {
        Outcome o = nomina(step + db);
        ASSERT_EQ(o.status, 0) << step << "\n" << o.out;
    }
    const std::string lines = "integrated-lines" + db + " --ano 2026 --mes 12 --empleado ";
    Outcome refused = nomina(lines + "E006 --user luis");
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Beno2:SlcMUA"), std::string::npos)
        << refused.out;

    ASSERT_EQ(nomina("rights --grant Beno2:SlcMUA" + db).status, 0);
    Outcome listed = nomina(lines + "E006");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_NE(listed.out.find("Líneas de la planilla integrada de E006"), std::string::npos)
        << listed.out;
    // In the office's words: the headings, the amounts in pesos, the rates as percentages and
    // the period named.
    for (const char* cell :
         {"de E006 ", ", diciembre de 2026: ", "Periodo diciembre de 2026; Empleado E006",
          "Variación permanente de salario X", "Aporte a la caja de compensación $ 88.400",
          "Tarifa de pensión 16 %", "Tarifa de la cotización 16 %"}) {
        EXPECT_NE(listed.out.find(cell), std::string::npos) << cell << "\n" << listed.out;
    }
    // The employee's code is not called his identity document.
    EXPECT_EQ(listed.out.find("Documento Identidad E006"), std::string::npos) << listed.out;
    Outcome json = nomina(lines + "E006 --json");
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_NE(json.out.find("\"columna\": \"Tarifa de la cotización\""), std::string::npos)
        << json.out;
    // Nothing as the system keeps it: no field's abbreviation, no comma-grouped amount.
    for (const char* kept : {"IBC PENSION", "88,400", "Año Proceso"}) {
        EXPECT_EQ(listed.out.find(kept), std::string::npos) << kept << "\n" << listed.out;
        EXPECT_EQ(json.out.find(kept), std::string::npos) << kept << "\n" << json.out;
    }

    Outcome missing = nomina(lines + "E999");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find("el empleado E999 no existe"), std::string::npos) << missing.out;
}

}  // namespace
