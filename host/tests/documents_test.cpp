// nomina words, merge-field and certificate on the demo company: the texts an office prints
// on certificates and cheques, and what it is told when its input is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_documents_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class DocumentCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testkit::TempDir();
        db_ = dir_->file("docs.db");
        ASSERT_EQ(run("demo").status, 0);
        // The first fortnight of December paid: the movement a document's line reads.
        ASSERT_EQ(run("payroll --anio 2026 --mes 12 --periodo 1").status, 0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static Outcome run(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db_ + " " + args);
    }
    static testkit::TempDir* dir_;
    static std::string db_;
};
testkit::TempDir* DocumentCommands::dir_ = nullptr;
std::string DocumentCommands::db_;

TEST_F(DocumentCommands, TheLabourCertificateOfTheDemosEmployees) {
    Outcome e001 = run("certificate --empleado E001 --fecha 2026-12-17");
    ASSERT_EQ(e001.status, 0) << e001.out;
    EXPECT_TRUE(has_documents_test(
        e001.out,
        "Que la señora Ana Gómez, identificada con cédula de ciudadanía No. "
        "1.010.000.001 de Bogotá D.C., labora en esta empresa desde el primero (1) de "
        "febrero de 2022, con contrato a Término indefinido, en el cargo de Auxiliar "
        "administrativa, con un salario básico mensual de UN MILLÓN SETECIENTOS "
        "CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE ($1,750,905.00)."))
        << e001.out;
    EXPECT_TRUE(has_documents_test(
        e001.out, "Se expide a solicitud del interesado el diecisiete (17) de diciembre de 2026."))
        << e001.out;

    Outcome e002 = run("certificate --empleado E002 --fecha 2026-12-17");
    EXPECT_TRUE(has_documents_test(
        e002.out,
        "Que el señor Bernardo Ruiz, identificado con cédula de ciudadanía No. "
        "1.010.000.002 de Medellín, labora en esta empresa desde el primero (1) de junio "
        "de 2020, con contrato a Término indefinido, en el cargo de Vendedor, con un "
        "salario básico mensual de TRES MILLONES DOSCIENTOS MIL PESOS M/CTE "
        "($3,200,000.00)."))
        << e002.out;
    EXPECT_TRUE(has_documents_test(run("certificate --empleado E003 --fecha 2026-12-17").out,
                                   "DOCE MILLONES DE PESOS M/CTE ($12,000,000.00)"));
    // E006 was raised on 10 December.
    EXPECT_TRUE(has_documents_test(run("certificate --empleado E006 --fecha 2026-12-17").out,
                                   "DOS MILLONES TRESCIENTOS MIL PESOS M/CTE ($2,300,000.00)"));
}

TEST_F(DocumentCommands, ATemplatesUnknownFieldIsListedAndFailsTheRun) {
    const std::string tpl = dir_->file("carta.txt");
    std::ofstream(tpl) << "Señor(a) «EMP.NombreApellido», teléfono «EMP.Telefonox». ««x\n";
    Outcome r = run("certificate --empleado E001 --plantilla " + tpl);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has_documents_test(r.out,
                                   "Señor(a) Ana Gómez, teléfono A QUIEN (Tabla) EMP Telefonox No "
                                   "encontrado en la Base de Datos. «x"))
        << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Campos no encontrados:\n  «EMP.Telefonox»")) << r.out;

    // The document replaces a symbolic link at its name, never the file it points at.
    const std::string target = dir_->file("otro.txt");
    std::ofstream(target) << "intacto";
    const std::string out = dir_->file("cert.txt");
    std::filesystem::create_symlink(target, out);
    Outcome w = run("certificate --empleado E001 --salida " + out);
    EXPECT_EQ(w.status, 0) << w.out;
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_EQ(testkit::read_file(target), "intacto");
    EXPECT_TRUE(has_documents_test(testkit::read_file(out), "Ana Gómez"));
}

TEST_F(DocumentCommands, WordsAndOneMergeField) {
    const struct {
        const char* args;
        const char* text;
    } cases[] = {
        {"words --valor 1750905.50",
         "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE CON CINCUENTA "
         "CENTAVOS\n"},
        {"words --cheque 1750905",
         "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS CON 00 CTVS.\n"},
        {"words --fecha 2026-12-21 --estilo DA",
         "veintiuno (21) de diciembre de dos mil veintiséis (2026)\n"},
        {"words --fecha 21/12/2026 --abreviatura 3", "21.dic.2026\n"},
        {"words --dia-semana 2026-12-17 --estilo C", "Jueves\n"},
        {"merge-field --empleado E002 --tabla HSL --campo SlrMes1 --opcion LETRAS",
         "TRES MILLONES DOSCIENTOS MIL PESOS M/CTE\n"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(r.out.starts_with(c.text)) << c.args << "\n" << r.out;
    }
    Outcome j = run("merge-field --empleado E001 --tabla EMP --campo Nada --json");
    ASSERT_EQ(j.status, 0) << j.out;
    const auto doc = nlohmann::json::parse(j.out.substr(0, j.out.rfind('}') + 1));
    EXPECT_EQ(doc["encontrado"], false);
    EXPECT_TRUE(doc["lineas"].empty());
}

TEST_F(DocumentCommands, BadInputIsRefusedInSpanish) {
    const std::string tpl = dir_->file("abierta.txt");
    std::ofstream(tpl) << "Nombre: «EMP.Nombre sin cerrar\n";
    const std::string latin1 = dir_->file("latin1.txt");
    std::ofstream(latin1) << "Se\xf1or «EMP.Nombre»\n";
    const std::string order = std::string(NOMINA_TEMPLATES_DIR) + "/orden-de-pago.txt";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"certificate --empleado E999", "E999"},
        {"certificate --empleado E001 --fecha 2026-13-40", "no es una fecha"},
        {"words --fecha 31/02/2026", "no es una fecha"},
        {"words --fecha 2026-12-17 --abreviatura -1", "--abreviatura"},
        {"certificate --empleado E001 --plantilla " + dir_->file("no-existe.txt"),
         "no se puede leer la plantilla"},
        {"certificate --empleado E001 --plantilla " + latin1, "no es texto UTF-8"},
        {"certificate --empleado E001 --plantilla " + tpl, "campo sin cerrar"},
        {"words --valor 12x", "--valor: '12x' no es un valor en pesos"},
        {"words --valor inf", "--valor: 'inf' no es un valor en pesos"},
        {"words --valor 1e7", "--valor: '1e7' no es un valor en pesos"},
        {"words --valor 1750905,505", "--valor"},
        {"words --cheque 1750905,50", "--cheque"},
        {"words --cheque -5", "--cheque: '-5' no es un valor en pesos"},
        {"words --cheque 9223372036854775808000", "--cheque"},
        {"words --cheque 2147483648", "--cheque"},
        {"words --valor 1 --cheque 1", "una y solo una"},
        {"document --plantilla " + order + " --empleado E001 --proceso PS-1",
         "--proceso y --candidato se indican juntos"},
        {"document --plantilla " + order + " --empleado E001 --referencia 1",
         "necesitan --candidato o --solicitante"},
        {"document --plantilla " + order + " --empleado E001 --asignatura MAT",
         "--asignatura necesita --contrato-horas"},
        {"document --plantilla " + order +
             " --empleado E001 --contrato-horas H1 --asignatura MAT --pago-horas x",
         "no es un número"},
        {"document --plantilla " + order + " --empleado E001 --solicitante 999", "no existe"},
        {"document --plantilla " + order + " --empleado E001 --politica NOHAY",
         "la política NOHAY no existe"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(has_documents_test(r.out, c.says)) << c.args << "\n" << r.out;
    }
}

TEST_F(DocumentCommands, TheShippedLoanReceiptAndVacationNotice) {
    const std::string receipt = std::string(NOMINA_TEMPLATES_DIR) + "/recibo-prestamo.txt";
    Outcome r = run("document --plantilla " + receipt +
                    " --empleado E010 --prestamo LI-E010-001 "
                    "--recibo E010-26122401");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "RECIBO DE PAGO DE PRÉSTAMO No. 26122401")) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Fecha límite de pago: 31.12.2026")) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Cuota de capital:    100,000.00")) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "$100,000 (CIEN MIL PESOS M/CTE)")) << r.out;
    // The coupon line as nomina barcode prints it.
    EXPECT_TRUE(
        has_documents_test(r.out, "\n(415)7709990000016(8020)26122401(3900)00100000(96)20261231\n"))
        << r.out;
    Outcome b = run("barcode --referencia 26122401 --valor 00100000 --fecha 20261231");
    EXPECT_TRUE(
        has_documents_test(b.out,
                           "Línea legible: (415)7709990000016(8020)26122401(3900)00100000(96)"
                           "20261231"));
    // The receipt alone names its loan.
    Outcome alone =
        run("document --plantilla " + receipt + " --empleado E010 --recibo E010-26122401");
    EXPECT_EQ(alone.status, 0) << alone.out;
    EXPECT_TRUE(has_documents_test(alone.out, "Préstamo: LI-E010-001")) << alone.out;

    Outcome v = run("document --plantilla " + std::string(NOMINA_TEMPLATES_DIR) +
                    "/aviso-vacaciones.txt --empleado E007 --vacacion 2026");
    ASSERT_EQ(v.status, 0) << v.out;
    EXPECT_TRUE(has_documents_test(v.out, "a partir del 14 de diciembre de 2026")) << v.out;
    EXPECT_TRUE(has_documents_test(v.out, "su último día de vacaciones es el 21.12.2026")) << v.out;
    EXPECT_TRUE(has_documents_test(v.out, "regresa a sus labores el 22 de diciembre de 2026"))
        << v.out;
}

TEST_F(DocumentCommands, TheShippedPaymentOrderAndAJobDescription) {
    const std::string order = std::string(NOMINA_TEMPLATES_DIR) + "/orden-de-pago.txt";
    Outcome r = run("document --plantilla " + order + " --empleado E001 --orden CIG-OP-0001");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(
        has_documents_test(r.out, "Páguese a: Salud Ocupacional Demo S.A.S. (NIT 900000055)"))
        << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Fecha de pago: 18 de Diciembre de 2026")) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Valor: $960,000.00")) << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "La suma de: NOVECIENTOS SESENTA MIL PESOS CON 00 CTVS."))
        << r.out;
    EXPECT_TRUE(has_documents_test(r.out, "Cuenta de pago: 0700123456")) << r.out;
    // Without the order its fields are listed as missing.
    Outcome none = run("document --plantilla " + order + " --empleado E001");
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_TRUE(has_documents_test(none.out, "«CIG.FechaPago» (falta --orden)")) << none.out;
    Outcome unknown =
        run("document --plantilla " + order + " --empleado E001 --orden CIG-NO-EXISTE");
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_TRUE(has_documents_test(unknown.out, "la orden de pago CIG-NO-EXISTE no existe"))
        << unknown.out;

    // The administrative assistant's duties, one display line of at most 65 characters a
    // line of the document.
    const std::string tpl = dir_->file("cargo.txt");
    std::ofstream(tpl) << "CARGO: «OFI.Descripcion» («IDD.DESCRIPCION»)\n«OID.TEXTO»\nFIN\n";
    Outcome d =
        run("document --plantilla " + tpl + " --empleado E001 --oficio AUX --indicador FUN");
    ASSERT_EQ(d.status, 0) << d.out;
    EXPECT_TRUE(has_documents_test(d.out, "CARGO: Auxiliar administrativa (Funciones)\n")) << d.out;
    const std::size_t start = d.out.find("\n") + 1;
    const std::size_t end = d.out.find("\nFIN\n");
    ASSERT_NE(end, std::string::npos) << d.out;
    std::string lines = d.out.substr(start, end - start);
    long count = 0;
    for (std::size_t pos = 0; pos <= lines.size(); ++count) {
        const std::size_t nl = std::min(lines.find('\n', pos), lines.size());
        const std::string line = lines.substr(pos, nl - pos);
        EXPECT_LE(rt::char_count(line), 65u) << line;
        EXPECT_FALSE(line.empty());
        pos = nl + 1;
    }
    EXPECT_GE(count, 6) << lines;
    EXPECT_TRUE(has_documents_test(lines, "Recibir, radicar y distribuir la correspondencia"))
        << lines;
    EXPECT_TRUE(has_documents_test(lines, "de las afiliaciones del personal.")) << lines;

    Outcome dues = run("merge-field --empleado E007 --tabla ASE --campo PORCENT --opcion " +
                       testkit::shell_word("SINT&1300"));
    ASSERT_EQ(dues.status, 0) << dues.out;
    EXPECT_TRUE(has_documents_test(dues.out, "1.00\n")) << dues.out;
}

// A policy's rule narrows the severance settlements the severance fields read; its first
// row with a rule is the one applied. The rows are taken away again for the other tests.
TEST_F(DocumentCommands, APolicyNarrowsTheSeveranceFields) {
    const auto sql = [](const std::string& statement) {
        return run("sql --write " + testkit::shell_word(statement));
    };
    ASSERT_EQ(sql("INSERT INTO CES (EMPLEADO, F_LIQ, CES_CON) VALUES ('E001', '20250105', 1000), "
                  "('E001', '20260105', 2000)")
                  .status,
              0);
    ASSERT_EQ(sql("INSERT INTO PLX (POLITICA, CNS, NOM_CAMPO, REGLA) VALUES "
                  "('CESDOC', 1, 'A', ''), ('CESDOC', 2, 'B', 'CES_CON > 1500')")
                  .status,
              0);
    const std::string tpl = dir_->file("cesantias.txt");
    std::ofstream(tpl) << "Cesantias: «CES.Ces_Con»\n";
    Outcome all = run("document --plantilla " + tpl + " --empleado E001");
    Outcome ruled = run("document --plantilla " + tpl + " --empleado E001 --politica CESDOC");
    sql("DELETE FROM CES WHERE EMPLEADO = 'E001'");
    sql("DELETE FROM PLX WHERE POLITICA = 'CESDOC'");
    EXPECT_TRUE(has_documents_test(all.out, "Cesantias: $1,000\n")) << all.out;
    EXPECT_TRUE(has_documents_test(ruled.out, "Cesantias: $2,000\n")) << ruled.out;
}

// The records of recruitment, training, hourly contracts and dated documents, named by the
// document command's options; the rows are taken away again for the other tests.
TEST_F(DocumentCommands, TheRecordsOfRecruitmentTrainingAndHourlyContracts) {
    const auto sql = [](const std::string& statement) {
        return run("sql --write " + testkit::shell_word(statement)).status;
    };
    const char* rows[] = {
        "INSERT INTO SOL (DOCTO_IDENT, APELLIDO, NOMBRE, SEXO) VALUES ('52000111', 'Rojas', "
        "'Lina', 'F')",
        "INSERT INTO SSL (CNSPSL, DOCTO_IDENT, PNTJE_TOTAL) VALUES ('PS-1', '52000111', 87.5)",
        "INSERT INTO PSL (CNSPSL, CARGO) VALUES ('PS-1', 'AUX')",
        "INSERT INTO SPV (DOCTO_IDENT, CNSPSL, ETAPA) VALUES ('52000111', 'PS-1', 'ENTREV')",
        "INSERT INTO SPE (ETAPA, DESCRIPCION) VALUES ('ENTREV', 'Entrevista')",
        "INSERT INTO EXL (DOCTO_IDENT, CNSEXL, CARGO, MESES) VALUES ('52000111', '1', 'AUX', 18)",
        "INSERT INTO RFP (DOCTO_IDENT, NRO_REF, NOMBRE, TIPO) VALUES ('52000111', '2', 'Pedro "
        "Díaz', 'PE')",
        "INSERT INTO EHC (CURSO, CNSPCR, DOCTO_IDENT, CNSCURN, CALIFICACION) VALUES ('EXCEL', "
        "'2026-1', '1010000001', 'C-7', 4.5)",
        "INSERT INTO PCR (CURSO, CNSPCR, F_INICIO) VALUES ('EXCEL', '2026-1', '20261102')",
        "INSERT INTO EMPH (EMPLEADO, CNSEMPH, DESCRIPCION) VALUES ('E001', 'H-1', 'Cátedra')",
        "INSERT INTO EMPM (EMPLEADO, CNSEMPH, ASIGNATRURA, VALOR, HORAS) VALUES ('E001', 'H-1', "
        "'MAT', 20000, 10)",
        "INSERT INTO EMPP (EMPLEADO, CNSEMPH, ASIGNATURA, CNSEMPP, VALOR) VALUES ('E001', 'H-1', "
        "'MAT', 3, 150000)",
        "INSERT INTO DCPT (CNSDCPT, VALOR) VALUES ('D-9', 999.6)",
    };
    for (const char* r : rows) ASSERT_EQ(sql(r), 0) << r;
    const std::string tpl = dir_->file("seleccion.txt");
    std::ofstream(tpl) << "«SOL.Trato» «SOL.NombreApellido»; puntaje «SSL.PNTJE_TOTAL»; cargo "
                          "«PSL.CARGO»; etapa «SPE.DESCRIPCION»; meses «EXL.MESES»; "
                          "referencia «RFP.NOMBRE» («RFP.TIPO»)\n"
                          "Curso: nota «EHC.CALIFICACION», desde «EHC.FECHAREAL»\n"
                          "Contrato «EMPH.DESCRIPCION» «EMPH.VALORTOT»; saldo «EMPM.SALDO»; pago "
                          "«EMPP.VALOR»; documento «DCPT.VALOR»\n";
    Outcome r = run("document --plantilla " + tpl +
                    " --empleado E001 --solicitante 52000111 --proceso PS-1 --candidato 52000111 "
                    "--experiencia 1 --referencia 2 --curso C-7 --contrato-horas H-1 "
                    "--asignatura MAT --pago-horas 3 --documento-valor D-9");
    for (const char* t : {"SOL", "SSL", "PSL", "SPV", "SPE", "EXL", "RFP", "EHC", "PCR", "EMPH",
                          "EMPM", "EMPP", "DCPT"}) {
        sql(std::string("DELETE FROM ") + t);
    }
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_documents_test(
        r.out,
        "Señora Lina Rojas; puntaje 88.00; cargo AUX; etapa Entrevista; meses 18.00; "
        "referencia Pedro Díaz (Personal)\n"
        "Curso: nota 4.50, desde 02.11.2026\n"
        "Contrato Cátedra $200,000.00; saldo $200,000.00; pago $150,000.00; "
        "documento $1,000\n"))
        << r.out;
}

TEST_F(DocumentCommands, AMovementLineOfThePeriod) {
    const std::string tpl = dir_->file("linea.txt");
    std::ofstream(tpl) << "Salario básico: «MLQ.VALOR» («MLQ.VALOR|LETRAS»)\n"
                          "Periodo: «CPR.DESCRIPCION» «CPR.MES»\n";
    Outcome r = run("document --plantilla " + tpl +
                    " --empleado E001 --linea-concepto 0001 --anio 2026 --mes 12 --periodo 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_documents_test(r.out,
                                   "Salario básico: 875,453.00 (OCHOCIENTOS SETENTA Y CINCO MIL "
                                   "CUATROCIENTOS CINCUENTA Y TRES)"))
        << r.out;
    EXPECT_TRUE(has_documents_test(r.out, " 12\n")) << r.out;
    // A field whose record was not named prints the engine's answer and fails the run.
    const std::string loan = dir_->file("prestamo.txt");
    std::ofstream(loan) << "Recibo «PMCC.NRO_RECIBO»; «PMCC.Nada»\n";
    Outcome m = run("document --plantilla " + loan + " --empleado E001");
    EXPECT_EQ(m.status, 1) << m.out;
    EXPECT_TRUE(has_documents_test(m.out, "Recibo ; A QUIEN (Tabla) PMCC Nada No encontrado"))
        << m.out;
    EXPECT_TRUE(has_documents_test(m.out,
                                   "Campos no encontrados:\n  «PMCC.NRO_RECIBO» (falta --recibo)\n"
                                   "  «PMCC.Nada»"))
        << m.out;
}

TEST_F(DocumentCommands, ADocumentsRecordsMustBeTheEmployees) {
    const std::string tpl = dir_->file("nombre.txt");
    std::ofstream(tpl) << "«EMP.Empleado»\n";
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--empleado E010 --prestamo LI-X-999", "el préstamo LI-X-999 no existe"},
        {"--empleado E001 --prestamo LI-E010-001", "el préstamo LI-E010-001 es de otro empleado"},
        {"--empleado E010 --recibo 99999999", "el recibo 99999999 no existe"},
        {"--empleado E001 --recibo E010-26122401", "el recibo E010-26122401 es de otro empleado"},
        {"--empleado E010 --prestamo LI-E008-001 --recibo E010-26122401",
         "el recibo E010-26122401 no es del préstamo LI-E008-001"},
        {"--empleado E001 --vacacion 2026", "no tiene vacaciones del año 2026"},
        {"--empleado E001 --vacacion 26", "no es un año"},
        {"--empleado E001 --solicitud S-1", "la solicitud S-1 no existe"},
        {"--empleado E001 --garantia G-1", "la garantía G-1 no existe"},
        {"--empleado E001 --linea-concepto 9999 --anio 2026 --mes 12 --periodo 1",
         "no tiene el concepto 9999"},
    };
    for (const auto& c : cases) {
        Outcome r = run("document --plantilla " + tpl + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_TRUE(has_documents_test(r.out, c.says)) << c.args << "\n" << r.out;
    }
}

}  // namespace
