// The electronic payroll documents sent to a stand-in of the tax authority's service on
// loopback, on both engines: the stand-in checks each package (its SOAP message and security
// header, the zip with the signed document) and answers as the service does. One document
// accepted, one rejected with the service's messages shown and kept, one whose sending timed
// out taken up again (the same document, never a second one), and a note replacing the
// accepted one with its predecessor's number and CUNE.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "electronic/sending.h"
#include "electronic/tests/service_stand_in.h"
#include "host/tests/office_company.h"
#include "testkit/hold.h"
#include "testkit/testkit.h"

namespace electronic_sending_test {

using Outcome = testkit::CommandResult;

std::string source_file(const std::string& path) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/" + path;
}

using service_stand_in::StandIn;

class ElectronicSending : public OfficeCompanyTest {
  protected:
    ElectronicSending() : OfficeCompanyTest("empresa.db") {}
    Outcome run(const std::string& step, int status = 0) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, status) << step << "\n" << r.out;
        return r;
    }
    // The office's January closed, its documents made and signed, the service's address set.
    void made(const std::string& address) {
        std::ifstream in(source_file("docs/import/oficina/EMP.csv"));
        std::ostringstream emp;
        std::string line;
        const char* contracts[] = {"TP_CONTR", "TF", "TI", "TI"};
        for (int i = 0; std::getline(in, line); ++i)
            emp << line << ";" << (i < 4 ? contracts[i] : "") << "\n";
        std::ofstream(dir_.file("EMP.csv")) << emp.str();
        run("init");
        run("rights --user NOMINA --rol administrador");
        run("import clases-nomina " + source_file("docs/import/oficina/NOM.csv") + " --reemplazar");
        run("import empleados " + dir_.file("EMP.csv"));
        for (const char* t : {"HSL", "ESE", "OGR"})
            run(std::string("import ") + t + " " +
                source_file(std::string("docs/import/oficina/") + t + ".csv"));
        run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const char* period : {"1", "2"}) {
            run(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
            run(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + period);
        }
        const std::string key = dir_.file("k.pem"), cert = dir_.file("c.pem"),
                          p12 = dir_.file("empresa.p12"), secret = dir_.file("clave.txt");
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
            " -days 2 -subj '/CN=Taller Los Andes SAS/C=CO' 2>/dev/null && openssl pkcs12 "
            "-export -inkey " +
            key + " -in " + cert + " -out " + p12 + " -passout pass:Ande5-Secreta 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
        std::ofstream(secret) << "Ande5-Secreta\n";
        ::chmod(secret.c_str(), 0600);
        const std::string pin = dir_.file("pin.txt");
        std::ofstream(pin) << "75315\n";
        ::chmod(pin.c_str(), 0600);
        for (const std::string& kv :
             {std::string("NomElec:RangoHasta 1000"),
              std::string("NomElec:SoftwareId 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0"),
              "NomElec:ArchivoPin " + pin, std::string("NomElec:Departamento 11"),
              std::string("NomElec:Municipio 11001"),
              std::string("NomElec:Direccion 'Calle 10 # 5-20'"), "NomElec:Certificado " + p12,
              "NomElec:ClaveCertificado " + secret, "NomElec:Url " + address,
              std::string("NomElec:SetPruebas set-123"), std::string("NomElec:Espera 1")}) {
            const std::size_t space = kv.find(' ');
            run("param " + kv.substr(0, space) + " --valor " + kv.substr(space + 1));
        }
        run("electronic-payroll make --anio 2027 --mes 1");
    }
    std::string states() {
        return joined("SELECT NUMERO, ESTADO, TRACK_ID FROM NEL ORDER BY CONSECUTIVO", "{} {} {}");
    }
};

TEST_P(ElectronicSending, AcceptedRejectedTimedOutAndResumedThenANoteReplacesTheAccepted) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    service.answer("NE1", StandIn::Answer::Accept);
    service.answer("NE2", StandIn::Answer::Reject);
    service.answer("NE3", StandIn::Answer::SlowOnce);

    Outcome r = run("electronic-payroll send --anio 2027 --mes 1", 1);
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
    // The rejection's messages on the screen, each failure naming the employee.
    EXPECT_NE(r.out.find("empleado T02, documento NE2 rechazado: Validación contiene errores en "
                         "campos mandatorios.\nRegla: NIE024, Rechazo: el NIT del empleador no "
                         "está habilitado\nRegla: NIE199"),
              std::string::npos)
        << r.out;
    // No answer: sent, to be asked for by its CUNE before it is sent again.
    EXPECT_NE(r.out.find("empleado T03, documento NE3 enviado: el servicio no respondió"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(states(), "NE1 A track-NE1|NE2 R track-NE2|NE3 E ");
    // The messages are kept with the document.
    EXPECT_EQ(value("SELECT MENSAJES FROM NEL WHERE NUMERO = 'NE2'"),
              "Validación contiene errores en campos mandatorios.\nRegla: NIE024, Rechazo: el NIT "
              "del empleador no está habilitado\nRegla: NIE199, Rechazo: la fecha de pago no "
              "corresponde");

    // A rejected document is no document to adjust: the sending makes it again.
    r = run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T02", 1);
    EXPECT_NE(r.out.find("está rechazado: solo un documento aceptado se ajusta (corregida la "
                         "causa del rechazo, el envío lo hace de nuevo con su número"),
              std::string::npos)
        << r.out;

    // The office has its NIT enabled before the authority (the rejection's cause, outside
    // the document). The next send takes up the one that timed out, the same document, and
    // makes the rejected one again with its number and sends it; the accepted one is not
    // sent again. Two sends at once: one sends, the other is refused by its lock (or finds
    // nothing left), and nothing is sent or made again twice.
    service.answer("NE2", StandIn::Answer::Accept);
    Outcome a, b;
    std::thread first([&] { a = nomina("electronic-payroll send --anio 2027 --mes 1"); });
    std::thread second([&] { b = nomina("electronic-payroll send --anio 2027 --mes 1"); });
    first.join();
    second.join();
    EXPECT_TRUE(a.status == 0 || a.status == 4) << a.out;
    EXPECT_TRUE(b.status == 0 || b.status == 4) << b.out;
    EXPECT_TRUE(a.status == 0 || b.status == 0) << a.out << b.out;
    EXPECT_EQ(states(), "NE1 A track-NE1|NE2 A track-NE2|NE3 A track-NE3");
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE3", "NE2", "NE3"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), "3");
    const std::string both = a.out + b.out;
    const std::string remade = "; 1 rechazado hecho de nuevo y enviado otra vez";
    EXPECT_NE(both.find(remade), std::string::npos) << both;
    EXPECT_EQ(both.find(remade, both.find(remade) + 1), std::string::npos) << both;
    // The service's answer now; the rejection kept in the document's history.
    EXPECT_EQ(value("SELECT MENSAJES FROM NEL WHERE NUMERO = 'NE2'"), "Procesado Correctamente.");
    const std::string history = value("SELECT HISTORIAL FROM NEL WHERE NUMERO = 'NE2'");
    EXPECT_EQ(history.rfind("Hecho el 2027-", 0), 0u) << history;
    EXPECT_NE(history.find("…, rechazado: Validación contiene errores en campos mandatorios.\n"
                           "Regla: NIE024, Rechazo: el NIT del empleador no está habilitado"),
              std::string::npos)
        << history;
    r = run("electronic-payroll state --anio 2027 --mes 1 --empleado T02");
    EXPECT_NE(r.out.find("NE2  documento  aceptado  $ "), std::string::npos) << r.out;
    // Said with the office's dates: "Hecho el 31/01/2027 a las 10:15".
    static const std::regex said(
        "Procesado Correctamente\\.\nRechazos anteriores: Hecho el [0-9]{2}/[0-9]{2}/2027 a las "
        "[0-9]{2}:[0-9]{2} con");
    EXPECT_TRUE(std::regex_search(r.out, said)) << r.out;

    // The accepted one is replaced by a note naming its number and CUNE, signed and sent as
    // the documents are.
    r = run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01");
    EXPECT_NE(r.out.find("Nota de ajuste NE4 (reemplaza NE1) del empleado T01"), std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL n JOIN NEL p ON p.NUMERO = n.NUMERO_PRED AND "
                    "p.CUNE = n.CUNE_PRED WHERE n.NUMERO = 'NE4' AND n.TIPO_XML = '103' AND "
                    "n.TIPO_NOTA = '1' AND n.SECUENCIA = 1 AND n.XML LIKE "
                    "'%<ReemplazandoPredecesor NumeroPred=\"NE1\" CUNEPred=\"' || p.CUNE || '\"%' "
                    "AND n.XML LIKE '%<ds:Signature%'"),
              "1");
    service.answer("NE4", StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT ESTADO FROM NEL WHERE NUMERO = 'NE4'"), "A");
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 4; sin fallas: 4"), std::string::npos) << r.out;
    r = run("electronic-payroll state --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("T01  NE4  reemplaza NE1  aceptado"), std::string::npos) << r.out;

    // A deleting note refers to the last of the chain, carries no amounts, and ends it.
    r = run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01 --eliminar");
    EXPECT_NE(r.out.find("Nota de ajuste NE5 (elimina NE4) del empleado T01"), std::string::npos)
        << r.out;
    EXPECT_EQ(joined("SELECT NUMERO_PRED, TIPO_NOTA, CAST(TOTAL AS INTEGER) FROM NEL WHERE "
                     "NUMERO = 'NE5' AND XML LIKE '%<Eliminar><EliminandoPredecesor%' AND XML NOT "
                     "LIKE '%<Trabajador%'",
                     "{} {} {}"),
              "NE4 2 0");
    service.answer("NE5", StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1");
    r = run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01", 1);
    EXPECT_NE(r.out.find("ya fue eliminado por la nota NE5"), std::string::npos) << r.out;
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

// The office reopens the second fortnight of an accepted month and pays overtime it had left
// out: the check names the document the payroll no longer gives (its CUNE and its earnings),
// a second make writes no second document, and the note that replaces it carries the
// payroll's new figures and passes the check.
TEST_P(ElectronicSending, APayrollRerunAfterAcceptanceIsCorrectedByAReplacingNote) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    for (const char* n : {"NE1", "NE2", "NE3", "NE4"}) service.answer(n, StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE ESTADO = 'A'"), "3");
    run("close-payroll --anio 2027 --mes 1 --periodo 2 --reabrir");
    std::ifstream in(source_file("docs/import/NVN.csv"));
    std::string header;
    std::getline(in, header);
    std::ofstream(dir_.file("NVN.csv"))
        << header << "\n"
        << "01;01;2027;01;2;T02;0030;4;4;0;;;2027-01-20;2027-01-20;;;;;;;;;;;;;;;;;;;;;;;;;;;;0;;;"
           "0;0;;;0;0;0;0;0;0;0;0;0;;;0;0;\n";
    run("import novedades " + dir_.file("NVN.csv"));
    run("payroll --anio 2027 --mes 1 --periodo 2");
    run("close-payroll --anio 2027 --mes 1 --periodo 2");
    Outcome r = run("electronic-payroll check --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T02, campo CUNE: el CUNE recalculado"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("empleado T02, campo DevengadosTotal"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("empleado T01, campo"), std::string::npos) << r.out;
    r = run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos hechos: 0; ya hechos antes: 3"), std::string::npos) << r.out;
    run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T02");
    // The note's totals are the payroll's of the month now.
    EXPECT_EQ(joined("SELECT CAST(DEVENGADO AS INTEGER), CAST(DEDUCIDO AS INTEGER) FROM NEL "
                     "WHERE NUMERO = 'NE4'",
                     "{} {}"),
              joined("SELECT CAST(SUM(CASE WHEN TIPO_C = '1' THEN VALOR ELSE 0 END) AS INTEGER), "
                     "CAST(SUM(CASE WHEN TIPO_C = '2' THEN VALOR ELSE 0 END) AS INTEGER) FROM MLQ "
                     "WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = 'T02' AND ESTADO NOT IN "
                     "('1', '2') AND TIPO_C IN ('1', '2') AND CONCEPTO NOT IN ('0590', '0600')",
                     "{} {}"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE NUMERO = 'NE4' AND XML LIKE '%<HED "
                    "Cantidad=\"4\" Porcentaje=\"25.00\"%'"),
              "1");
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 4; sin fallas: 4"), std::string::npos) << r.out;
    run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT ESTADO FROM NEL WHERE NUMERO = 'NE4'"), "A");
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

// The service rejects T02's document; the office corrects the cause in the month's data and
// sends again: while the data still fails a rule nothing is made again or sent (the failure
// named); once corrected (the second fortnight re-run with the overtime it had left out), the
// same number carries the payroll's new figures with a new CUNE, is accepted, and passes the
// check; no number is given for it, the earlier rejection stays in its history.
TEST_P(ElectronicSending, ARejectedDocumentCorrectedInTheMonthsDataIsMadeAgainWithItsNumber) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    service.answer("NE1", StandIn::Answer::Accept);
    service.answer("NE2", StandIn::Answer::Reject);
    service.answer("NE3", StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1", 1);
    EXPECT_EQ(states(), "NE1 A track-NE1|NE2 R track-NE2|NE3 A track-NE3");
    const std::string rejected_cune = value("SELECT CUNE FROM NEL WHERE NUMERO = 'NE2'");

    // A setting that breaks a rule of the document: the rejected one is not made again.
    run("param NomElec:Departamento --valor 05");
    Outcome r = run("electronic-payroll send --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T02, documento NE2 rechazado: no se hizo de nuevo: empleado "
                         "T02, campo MunicipioCiudad del empleador"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE3"}));
    EXPECT_EQ(value("SELECT CUNE FROM NEL WHERE NUMERO = 'NE2' AND ESTADO = 'R'"), rejected_cune);
    run("param NomElec:Departamento --valor 11");

    run("close-payroll --anio 2027 --mes 1 --periodo 2 --reabrir");
    std::ifstream in(source_file("docs/import/NVN.csv"));
    std::string header;
    std::getline(in, header);
    std::ofstream(dir_.file("NVN.csv"))
        << header << "\n"
        << "01;01;2027;01;2;T02;0030;4;4;0;;;2027-01-20;2027-01-20;;;;;;;;;;;;;;;;;;;;;;;;;;;;0;;;"
           "0;0;;;0;0;0;0;0;0;0;0;0;;;0;0;\n";
    run("import novedades " + dir_.file("NVN.csv"));
    run("payroll --anio 2027 --mes 1 --periodo 2");
    run("close-payroll --anio 2027 --mes 1 --periodo 2");
    service.answer("NE2", StandIn::Answer::Accept);
    r = run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos enviados o consultados: 1; aceptado 1; 1 rechazado hecho de "
                         "nuevo y enviado otra vez"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(states(), "NE1 A track-NE1|NE2 A track-NE2|NE3 A track-NE3");
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE3", "NE2"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = 'T02' AND SECUENCIA = 0 AND "
                    "CONSECUTIVO = 2 AND CUNE <> '" +
                    rejected_cune +
                    "' AND XML LIKE '%<HED Cantidad=\"4\" Porcentaje=\"25.00\"%' AND XML LIKE "
                    "'%CUNE=\"' || CUNE || '\"%' AND HISTORIAL LIKE '%rechazado: Validación%'"),
              "1");
    // Its totals are the payroll's of the month now.
    EXPECT_EQ(joined("SELECT CAST(DEVENGADO AS INTEGER), CAST(DEDUCIDO AS INTEGER) FROM NEL "
                     "WHERE NUMERO = 'NE2'",
                     "{} {}"),
              joined("SELECT CAST(SUM(CASE WHEN TIPO_C = '1' THEN VALOR ELSE 0 END) AS INTEGER), "
                     "CAST(SUM(CASE WHEN TIPO_C = '2' THEN VALOR ELSE 0 END) AS INTEGER) FROM MLQ "
                     "WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = 'T02' AND ESTADO NOT IN "
                     "('1', '2') AND TIPO_C IN ('1', '2') AND CONCEPTO NOT IN ('0590', '0600')",
                     "{} {}"));
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 3; sin fallas: 3"), std::string::npos) << r.out;
    // The next number of the range is still the one after the last given.
    run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01");
    EXPECT_EQ(value("SELECT MAX(CONSECUTIVO) FROM NEL"), "4");
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

// A note the service rejects is made again with its number and sent again, still naming the
// accepted document it adjusts (number, CUNE and date), a replacing note and then a deleting
// one.
TEST_P(ElectronicSending, ARejectedNoteIsMadeAgainWithItsNumberAndSentAgain) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    for (const char* n : {"NE1", "NE2", "NE3"}) service.answer(n, StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1");
    const struct {
        const char *option, *number, *predecessor, *xml;
    } rounds[] = {{"", "NE4", "NE1", "<ReemplazandoPredecesor NumeroPred=\"NE1\""},
                  {" --eliminar", "NE5", "NE4", "<EliminandoPredecesor NumeroPred=\"NE4\""}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(std::string("nota") + round.option);
        run(std::string("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01") +
            round.option);
        service.answer(round.number, StandIn::Answer::Reject);
        run("electronic-payroll send --anio 2027 --mes 1", 1);
        const std::string n = round.number;
        EXPECT_EQ(value("SELECT ESTADO FROM NEL WHERE NUMERO = '" + n + "'"), "R");
        const std::string rejected_time =
            value("SELECT HORA_GEN FROM NEL WHERE NUMERO = '" + n + "'");
        service.answer(round.number, StandIn::Answer::Accept);
        const Outcome r = run("electronic-payroll send --anio 2027 --mes 1");
        EXPECT_NE(r.out.find("1 rechazado hecho de nuevo y enviado otra vez"), std::string::npos)
            << r.out;
        EXPECT_EQ(
            value("SELECT COUNT(*) FROM NEL n JOIN NEL p ON p.NUMERO = n.NUMERO_PRED AND "
                  "p.CUNE = n.CUNE_PRED WHERE n.NUMERO = '" +
                  n + "' AND n.NUMERO_PRED = '" + round.predecessor +
                  "' AND n.ESTADO = 'A' AND n.TIPO_XML = '103' AND n.XML LIKE '%" + round.xml +
                  "%' AND n.XML LIKE '%FechaGenPred=\"' || p.FECHA_GEN || '\"%' AND "
                  "n.XML LIKE '%CUNE=\"' || n.CUNE || '\"%' AND n.HISTORIAL LIKE '%' || '" +
                  rejected_time + "' || '%rechazado: Validación%'"),
            "1");
    }
    EXPECT_EQ(joined("SELECT COUNT(*), MAX(CONSECUTIVO) FROM NEL", "{} {}"), "5 5");
    const Outcome r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 5; sin fallas: 5"), std::string::npos) << r.out;
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

// Two notes of one employee's accepted document at once make one note, the other refused by
// the first one's lock or finding the document already adjusted, and no number twice.
TEST_P(ElectronicSending, TwoNotesAtOnceOfOneEmployeeMakeOneNoteAndNoNumberTwice) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    const auto at_once = [this](const std::string& one, const std::string& other) {
        Outcome a, b;
        std::thread first([&] { a = nomina(one); });
        std::thread second([&] { b = nomina(other); });
        first.join();
        second.join();
        return std::pair{a, b};
    };
    const std::string numbering =
        "SELECT COUNT(*), COUNT(DISTINCT NUMERO), MIN(CONSECUTIVO), MAX(CONSECUTIVO) FROM NEL";
    for (const char* n : {"NE1", "NE2", "NE3", "NE4", "NE5", "NE6"})
        service.answer(n, StandIn::Answer::Accept);
    run("electronic-payroll send --anio 2027 --mes 1");

    // Each round: two notes of T01 at once, of the kinds given; then the one made is sent.
    const struct {
        const char *one, *other;
        int documents;
    } rounds[] = {{"", "", 4}, {"", " --eliminar", 5}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(std::string("nota") + round.one + " y nota" + round.other);
        const std::string adjust = "electronic-payroll adjust --anio 2027 --mes 1 --empleado T01";
        auto [x, y] = at_once(adjust + round.one, adjust + round.other);
        // One note made; the other refused by the lock (4) or by the note it finds (1).
        EXPECT_EQ((x.status == 0) + (y.status == 0), 1) << x.out << "\n" << y.out;
        for (const Outcome* o : {&x, &y})
            EXPECT_TRUE(o->status == 0 || o->status == 4 || o->status == 1) << o->out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), std::to_string(round.documents));
        EXPECT_EQ(joined(numbering, "{} {} {} {}"), std::to_string(round.documents) + " " +
                                                        std::to_string(round.documents) + " 1 " +
                                                        std::to_string(round.documents));
        // The chain of T01: each note after the one before, naming it.
        EXPECT_EQ(value("SELECT COUNT(*) FROM NEL n JOIN NEL p ON p.EMPLEADO = n.EMPLEADO AND "
                        "p.ANO = n.ANO AND p.MES = n.MES AND p.SECUENCIA = n.SECUENCIA - 1 AND "
                        "p.NUMERO = n.NUMERO_PRED WHERE n.EMPLEADO = 'T01' AND n.SECUENCIA > 0"),
                  std::to_string(round.documents - 3));
        run("electronic-payroll send --anio 2027 --mes 1");
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE ESTADO <> 'A'"), "0");
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

// The service's troubles: an answer lost after the service took the document (asked for by
// its CUNE at the next sending, never sent again); HTTP 503 twice, a page that is no XML and
// the service's own fault (HTTP 500) each posted again after a pause, within the run, and
// accepted, never left made without a word nor rejected; a document the service's records
// did not show yet sent again and answered with rule 90 (already received), which is no
// rejection: its state asked by its CUNE.
TEST_P(ElectronicSending, ALostAnswerIsAskedForByItsCuneAndTheServicesErrorsAreRetried) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    run("param NomElec:Pausa --valor 0.1");
    service.answer("NE1", StandIn::Answer::LostOnce);
    service.answer("NE2", StandIn::Answer::Unavailable);
    service.answer("NE3", StandIn::Answer::FaultOnce);
    Outcome r = run("electronic-payroll send --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T01, documento NE1 enviado: el servicio no respondió"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("se pregunta por su CUNE en el próximo envío"), std::string::npos)
        << r.out;
    EXPECT_EQ(states(), "NE1 E |NE2 A track-NE2|NE3 A track-NE3");
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE2", "NE2", "NE3", "NE3"}));
    // The next sending asks for NE1 by its CUNE and finds it accepted: nothing sent again.
    r = run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(states(), "NE1 A |NE2 A track-NE2|NE3 A track-NE3");
    EXPECT_EQ(service.asked(),
              std::vector<std::string>{value("SELECT CUNE FROM NEL WHERE NUMERO = 'NE1'")});
    EXPECT_EQ(service.sent().size(), 6u);
    EXPECT_EQ(value("SELECT MENSAJES FROM NEL WHERE NUMERO = 'NE1'"), "Procesado Correctamente.");

    // Notes of T01 and T02: a page that is no XML once; the records behind, then rule 90.
    run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T01");
    run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T02");
    service.answer("NE4", StandIn::Answer::LostLate);
    service.answer("NE5", StandIn::Answer::NotXml);
    r = run("electronic-payroll send --anio 2027 --mes 1", 1);
    EXPECT_EQ(joined("SELECT NUMERO, ESTADO FROM NEL WHERE CONSECUTIVO > 3 ORDER BY CONSECUTIVO",
                     "{} {}"),
              "NE4 E|NE5 A");
    r = run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT ESTADO FROM NEL WHERE NUMERO = 'NE4'"), "A");
    EXPECT_EQ(value("SELECT MENSAJES FROM NEL WHERE NUMERO = 'NE4'"), "Procesado Correctamente.");
    // Asked for by its CUNE before it went again, and after the rule 90.
    const std::string ne4 = value("SELECT CUNE FROM NEL WHERE NUMERO = 'NE4'");
    const std::vector<std::string> asked = service.asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), ne4), 2) << asked.size();
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 5; sin fallas: 5"), std::string::npos) << r.out;
}

// A sending killed after the service took the document and before its answer was kept: the
// next sending asks for it by its CUNE and keeps the service's state, never sending it again.
TEST_P(ElectronicSending, ASendingKilledAfterThePostingIsAskedForByItsCune) {
    StandIn service;
    made(service.address());
    if (HasFatalFailure()) return;
    for (const char* n : {"NE1", "NE2", "NE3"}) service.answer(n, StandIn::Answer::Accept);
    testkit::Hold hold(dir_.path(), "nómina electrónica: documento NE1 enviado", true);
    const std::string command = hold.env() + NOMINA_BIN + " --trace " + dir_.file("t.txt") +
                                " electronic-payroll send --anio 2027 --mes 1 --db " + db_;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool held = hold.wait_held();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    hold.release();
    ASSERT_TRUE(held) << "the sending never reached the service";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the sending ended before it was killed";
    // Marked sent before it went, no key kept: the service holds it.
    EXPECT_EQ(states(), "NE1 E |NE2 H |NE3 H ");
    EXPECT_EQ(service.sent(), std::vector<std::string>{"NE1"});
    run("electronic-payroll send --anio 2027 --mes 1");
    EXPECT_EQ(states(), "NE1 A |NE2 A track-NE2|NE3 A track-NE3");
    EXPECT_EQ(service.sent(), (std::vector<std::string>{"NE1", "NE2", "NE3"}));
    EXPECT_EQ(service.asked(),
              std::vector<std::string>{value("SELECT CUNE FROM NEL WHERE NUMERO = 'NE1'")});
    EXPECT_EQ(service.faults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Engines, ElectronicSending, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace electronic_sending_test
