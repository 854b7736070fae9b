// What the office reads on the screen of the integrated return, the PILA file and the
// export on the demo's December: progress, the summary and the failures, never the trace
// lines the runs write to the trace file (--mostrar-traza copies those).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool starts_with_one_of(const std::string& line, const std::vector<std::string>& starts) {
    for (const std::string& s : starts)
        if (line.rfind(s, 0) == 0) return true;
    return false;
}

TEST(ScreenLines, TheMonthsFilesShowProgressSummaryAndFailuresOnly) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("trace.txt");
    ASSERT_TRUE(testkit::made_test_file(
        db, NOMINA_BIN,
        {"demo", "payroll --anio 2026 --mes 12 --periodo 1",
         "close-payroll --anio 2026 --mes 12 --periodo 1",
         "payroll --anio 2026 --mes 12 --periodo 2", "self-assessment --anio 2026 --mes 12",
         "post --anio-contable 2026 --mes-contable 12"},
        trace))
        << rt::driver_message();
    auto nomina = [&](const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + trace + " --db " + db +
                                    " " + args);
    };
    struct Case {
        std::string args;
        std::vector<std::string> starts;  // how every line of the screen begins
    } cases[] = {
        {"integrated-return --anio 2026 --mes 12",
         {"Planilla integrada del periodo 2026/12, calendario 1 (planilla I), sucursales: "
          "PRINCIPAL",
          "Avance: ", "Filas de autoliquidación procesadas: 33 de 33",
          "Líneas de la planilla borradas: 0, escritas: 15", "  E0",
          "Líneas de la planilla de la selección: 15",
          "Guarda del contrato de 2026/12: ninguna línea pasa el contrato de su empleado",
          "Fallas reportadas: 0 (traza: "}},
        {"pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila.txt --carpeta " +
             dir.path(),
         {"Archivo PILA del periodo 2026/12, calendario 1, sucursal PRINCIPAL, planilla E: ",
          "Archivo escrito: ", "  registros 01: 1 de 359 caracteres",
          "  registros 02: 15 de 693 caracteres", "Encabezado: 11 empleados, total nómina $ ",
          "Líneas de la planilla seleccionadas: 15; registros de corrección reemplazados: 0; "
          "añadidos: 15",
          "Fallas de la exportación: 0", "Fallas reportadas: 0 (traza: "}},
        {"export --anio-contable 2026 --mes-contable 12 --comprobante NOM --politica CSV "
         "--archivo c.csv --carpeta " +
             dir.path(),
         {"Política CSV: Interfaz contable CSV", "Periodo contable 2026/12, comprobante NOM",
          "Exportación hecha el ", "Archivo " + dir.path() + "/c.csv: 196 líneas",
          "Débitos de los grupos escritos: $ ", "Créditos de los grupos escritos: $ ",
          "Fallas contadas en la exportación: 0", "Fallas reportadas: 0 (traza: "}},
    };
    for (const Case& k : cases) {
        const testkit::CommandResult r = nomina(k.args);
        ASSERT_EQ(r.status, 0) << k.args << "\n" << r.out;
        for (const std::string& line : text_lines(r.out)) {
            EXPECT_TRUE(starts_with_one_of(line, k.starts)) << k.args << ": " << line;
            EXPECT_EQ(line.find("Traza"), std::string::npos) << k.args << ": " << line;
        }
        // Every summary line is there.
        for (const std::string& s : k.starts)
            EXPECT_NE(r.out.find(s), std::string::npos) << k.args << ": " << s << "\n" << r.out;
    }
    // The export's heading says when, by whom and for which company it ran; the trace keeps
    // the window's own heading with the company named.
    const testkit::CommandResult exported = nomina(
        "--usuario NOMINA export --anio-contable 2026 --mes-contable 12 --comprobante NOM "
        "--politica CSV --archivo d.csv --carpeta " +
        dir.path());
    ASSERT_EQ(exported.status, 0) << exported.out;
    EXPECT_NE(exported.out.find("Exportación hecha el " + rt::format_date(rt::today(), "@D6") +
                                " por el usuario NOMINA, compañía PRINCIPAL\n"),
              std::string::npos)
        << exported.out;
    EXPECT_EQ(exported.out.find("Exportacion"), std::string::npos) << exported.out;
    EXPECT_NE(testkit::read_file(trace).find("El Usuario NOMINA De la Empresa PRINCIPAL"),
              std::string::npos);
    // With --mostrar-traza the run's trace lines follow, marked.
    const testkit::CommandResult verbose = nomina(
        "--mostrar-traza pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila.txt "
        "--carpeta " +
        dir.path());
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("\nTraza: "), std::string::npos) << verbose.out;
}

// The self-assessment's magnetic media and its closing on the demo's December: the files
// written and the affiliations changed, never the format library's or the closing's trace.
TEST(ScreenLines, TheMagneticMediaAndTheClosingShowNoTraceLines) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("trace.txt");
    ASSERT_TRUE(testkit::made_test_file(
        db, NOMINA_BIN,
        {"demo", "payroll --anio 2026 --mes 12 --periodo 1",
         "payroll --anio 2026 --mes 12 --periodo 2", "self-assessment --anio 2026 --mes 12"},
        trace))
        << rt::driver_message();
    struct Case {
        std::string args;
        std::vector<std::string> starts;  // how every line of the screen begins
    } cases[] = {
        {"magnetic-media --anio 2026 --mes 12",
         {"Medios magnéticos del período 2026/12",
          "Entidad 230301 sucursal PRINCIPAL: archivo 2303012612.PRI, 11 registros",
          "Entidad 14-28 sucursal PRINCIPAL: archivo 14-282612.PRI, 11 registros",
          "Entidad EPS005 sucursal PRINCIPAL: archivo EPS0052612.PRI, 11 registros",
          "Archivos generados: 3", "Mensaje: ", "Fallas reportadas: 0 (traza: "}},
        {"close-period --anio 2026 --mes 12",
         {"Cierre del período de autoliquidación 2026/12 (calendario 1)",
          "Progreso: ", "Empleados revisados: 11", "Afiliaciones actualizadas: 3", "  E006 ",
          "Mensaje: ", "Calendario 2026/12: cerrado", "Fallas reportadas: 0 (traza: "}},
    };
    for (const Case& k : cases) {
        const testkit::CommandResult r = testkit::run_command(
            "cd " + testkit::shell_word(dir.path()) + " && " + std::string(NOMINA_BIN) +
            " --trace " + trace + " --db " + db + " " + k.args);
        ASSERT_EQ(r.status, 0) << k.args << "\n" << r.out;
        for (const std::string& line : text_lines(r.out)) {
            EXPECT_TRUE(starts_with_one_of(line, k.starts)) << k.args << ": " << line;
            EXPECT_EQ(line.find("Traza"), std::string::npos) << k.args << ": " << line;
        }
        for (const std::string& s : k.starts)
            EXPECT_NE(r.out.find(s), std::string::npos) << k.args << ": " << s << "\n" << r.out;
    }
    // What the screen leaves out is in the trace file.
    EXPECT_NE(testkit::read_file(trace).find("Archivo EPS0052612.PRI generado con 11 registros"),
              std::string::npos);
}

}  // namespace
