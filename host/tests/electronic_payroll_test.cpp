// The electronic payroll support documents of an office's own company on both engines: its
// January 2027 paid and closed, each employee's document made once with the payroll's
// totals, numbered without gaps from the office's range, checked against the payroll; an
// employee the document cannot carry named with the field and the rule; two makes at once;
// the demo company's December.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "electronic/colombia_time.h"
#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace electronic_payroll_test {

using Outcome = testkit::CommandResult;

std::string source_file(const std::string& path) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/" + path;
}

// The concepts that pay the employee nothing, left out of the document.
const char* const kLeftOut =
    "('0590', '0600', '0610', '0800', '0801', '0802', '0803', '0830', '0831', '0832', '0833', "
    "'0834', '0835')";

// Rows "employee earned deducted" of several sources, added up by employee.
std::string summed(const std::vector<std::string>& sources) {
    std::map<std::string, std::pair<long long, long long>> by;
    for (const std::string& rows : sources) {
        std::istringstream in(rows);
        std::string row;
        while (std::getline(in, row, '|')) {
            std::istringstream fields(row);
            std::string employee;
            long long earned = 0, deducted = 0;
            if (!(fields >> employee >> earned >> deducted)) continue;
            by[employee].first += earned;
            by[employee].second += deducted;
        }
    }
    std::string out;
    for (const auto& [employee, t] : by)
        out += (out.empty() ? "" : "|") + employee + " " + std::to_string(t.first) + " " +
               std::to_string(t.second);
    return out;
}

class ElectronicPayroll : public OfficeCompanyTest {
  protected:
    ElectronicPayroll() : OfficeCompanyTest("empresa.db") {}

    Outcome run(const std::string& step, int status = 0) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, status) << step << "\n" << r.out;
        return r;
    }
    // The office's employees with their contract types (`t03` the third one's, blank for
    // none).
    std::string employees(const std::string& t03) {
        std::ifstream in(source_file("docs/import/oficina/EMP.csv"));
        std::ostringstream out;
        std::string line;
        const std::vector<std::string> contracts = {"TP_CONTR", "TF", "TI", t03};
        for (std::size_t i = 0; std::getline(in, line); ++i)
            out << line << ";" << (i < contracts.size() ? contracts[i] : "") << "\n";
        const std::string file = dir_.file("EMP-" + t03 + ".csv");
        std::ofstream(file) << out.str();
        return file;
    }
    // The office's January from init to both fortnights closed, its third employee's contract
    // type left blank (stored as TI, indefinite).
    void january(bool close_second = true) {
        run("init");
        run("rights --user NOMINA --rol administrador");
        run("import clases-nomina " + source_file("docs/import/oficina/NOM.csv") + " --reemplazar");
        run("import empleados " + employees(""));
        for (const char* t : {"HSL", "ESE", "OGR"})
            run(std::string("import ") + t + " " +
                source_file(std::string("docs/import/oficina/") + t + ".csv"));
        run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const char* period : {"1", "2"}) {
            run(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
            if (period[0] == '2' && !close_second) return;
            run(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + period);
        }
    }
    // What the office sets once: its range, its software, its place.
    void settings(const std::string& last = "1000") {
        // The software's PIN in a file its owner alone reads, as the office keeps it.
        const std::string pin = dir_.file("pin.txt");
        std::ofstream(pin) << "75315\n";
        ::chmod(pin.c_str(), 0600);
        for (const std::string& kv :
             {std::string("NomElec:Prefijo NE"), std::string("NomElec:RangoDesde 1"),
              "NomElec:RangoHasta " + last,
              std::string("NomElec:SoftwareId 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0"),
              "NomElec:ArchivoPin " + pin, std::string("NomElec:Departamento 11"),
              std::string("NomElec:Municipio 11001"),
              std::string("NomElec:Direccion 'Calle 10 # 5-20'")}) {
            const std::size_t space = kv.find(' ');
            run("param " + kv.substr(0, space) + " --valor " + kv.substr(space + 1));
        }
    }
    // "employee number earned deducted total" of each kept document.
    std::string documents() {
        return joined(
            "SELECT EMPLEADO, NUMERO, CAST(DEVENGADO AS INTEGER), CAST(DEDUCIDO AS "
            "INTEGER), CAST(TOTAL AS INTEGER), ESTADO FROM NEL ORDER BY CONSECUTIVO",
            "{} {} {} {} {} {}");
    }
    // The same totals from the month's payroll lines, employee by employee.
    std::string payroll_totals(const std::string& year, const std::string& month) {
        return joined(
            "SELECT EMPLEADO, CAST(SUM(CASE WHEN TIPO_C = '1' THEN VALOR ELSE 0 END) "
            "AS INTEGER), CAST(SUM(CASE WHEN TIPO_C = '2' THEN VALOR ELSE 0 END) AS "
            "INTEGER) FROM MLQ WHERE ANO = '" +
                year + "' AND MES = '" + month +
                "' AND ESTADO NOT IN ('1', '2') AND TIPO_C IN ('1', '2') AND CONCEPTO "
                "NOT IN " +
                kLeftOut + " GROUP BY EMPLEADO ORDER BY EMPLEADO",
            "{} {} {}");
    }
    std::string kept_totals() {
        return joined(
            "SELECT EMPLEADO, CAST(DEVENGADO AS INTEGER), CAST(DEDUCIDO AS INTEGER) "
            "FROM NEL WHERE SECUENCIA = 0 ORDER BY EMPLEADO",
            "{} {} {}");
    }
};

TEST_P(ElectronicPayroll, EachEmployeesMonthIsMadeOnceWithThePayrollsTotalsNumberedWithoutGaps) {
    january(false);
    if (HasFatalFailure()) return;
    // Nothing before the office sets its range and software, nor of a month still open.
    Outcome r = run("electronic-payroll make --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("el rango de numeración no está fijado"), std::string::npos) << r.out;
    settings();
    r = run("electronic-payroll make --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("el mes tiene periodos sin cerrar (01/01 2027-01-2)"), std::string::npos)
        << r.out;
    run("close-payroll --anio 2027 --mes 1 --periodo 2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), "0");

    // The third employee has no contract type, as a database an older import wrote keeps a
    // blank one (an import now stores it as TI): named with its field, the others made.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE EMP SET TP_CONTR = '' WHERE EMPLEADO = 'T03'"))
            << rt::driver_message();
    }
    r = run("electronic-payroll make --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T03, campo TipoContrato: lista de tipos de contrato"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Documentos hechos: 2; ya hechos antes: 0; con fallas: 1"),
              std::string::npos)
        << r.out;
    // Worked by hand: T01 the minimum wage (30 days of $ 1.900.000, the subsidy's
    // $ 270.000; health and pension 4 % each, $ 76.000), T02 $ 3.500.000 with the subsidy
    // (below two minimum wages; 4 % each, $ 140.000).
    EXPECT_EQ(documents(), "T01 NE1 2170000 152000 2018000 H|T02 NE2 3770000 280000 3490000 H");

    // The office gives the contract type: the third is made with the next number, the two
    // made are left as they are.
    run("import empleados " + employees("TI") + " --reemplazar");
    r = run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos hechos: 1; ya hechos antes: 2; con fallas: 0"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(joined("SELECT NUMERO FROM NEL ORDER BY CONSECUTIVO", "{}"), "NE1|NE2|NE3");
    // Every document's totals are the payroll's, employee by employee.
    EXPECT_EQ(kept_totals(), payroll_totals("2027", "01"));
    // The CUNE kept is the document's, and the QR text leads to it in the test set.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE LENGTH(CUNE) = 96 AND XML LIKE '%CUNE=\"' "
                    "|| CUNE || '\"%' AND QR LIKE '%catalogo-vpfe-hab.dian.gov.co%' || CUNE"),
              "3");

    // The checks pass, and say so; --json gives each document with its state.
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 3; sin fallas: 3; fallas: 0"), std::string::npos)
        << r.out;
    r = run("electronic-payroll state --anio 2027 --mes 1 --json");
    EXPECT_NE(r.out.find("\"numero\": \"NE3\""), std::string::npos) << r.out;
    // T03 by hand: $ 9.000.000 less health and pension $ 360.000 each, the solidarity fund's
    // 1 % $ 90.000 and the withholding (docs/office-first-day.md: $ 192.375 a month, each
    // fortnight's half to the peso, $ 96.188 twice): $ 7.997.624.
    EXPECT_NE(r.out.find("Documentos: 3; hecho 3; total $ 13.505.624"), std::string::npos) << r.out;
    // The printable representation: a page a document with its figures and its QR code.
    const std::string pdf = dir_.file("nomina-electronica.pdf");
    r = run("electronic-payroll state --anio 2027 --mes 1 --empleado T01 --pdf " + pdf);
    EXPECT_NE(r.out.find("Representación impresa: 1 documento en"), std::string::npos) << r.out;
    const Outcome page = testkit::run_command("pdftotext -layout " + pdf + " -");
    for (const char* part : {"DOCUMENTO SOPORTE DE PAGO DE NÓMINA ELECTRÓNICA", "Número NE1",
                             "Luz Marina Ospina", "documento 52111222", "Neto del documento",
                             "$ 2.018.000", "Estado: hecho (set de pruebas)"})
        EXPECT_NE(page.out.find(part), std::string::npos) << part << "\n" << page.out;
}

// Two makes at once on one month: each employee's document once, each number once, none
// skipped.
TEST_P(ElectronicPayroll, TwoMakesAtOnceGiveEachNumberOnce) {
    january();
    if (HasFatalFailure()) return;
    settings();
    run("import empleados " + employees("TI") + " --reemplazar");
    Outcome a, b;
    std::thread first([&] { a = nomina("electronic-payroll make --anio 2027 --mes 1"); });
    std::thread second([&] { b = nomina("electronic-payroll make --anio 2027 --mes 1"); });
    first.join();
    second.join();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(
        joined("SELECT EMPLEADO, COUNT(*) FROM NEL GROUP BY EMPLEADO ORDER BY EMPLEADO", "{} {}"),
        "T01 1|T02 1|T03 1");
    EXPECT_EQ(joined("SELECT CONSECUTIVO FROM NEL ORDER BY CONSECUTIVO", "{}"), "1|2|3");
}

// A range used up stops the numbering there: the employee is named, no number reused, and
// a new range goes on from the last one.
TEST_P(ElectronicPayroll, ARangeUsedUpStopsAndANewOneGoesOn) {
    january();
    if (HasFatalFailure()) return;
    settings("2");
    run("import empleados " + employees("TI") + " --reemplazar");
    const Outcome r = run("electronic-payroll make --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T03: el rango de numeración NE 1 a 2 está agotado"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), "2");
    run("param NomElec:RangoHasta --valor 10");
    run("electronic-payroll make --anio 2027 --mes 1 --empleado T03");
    EXPECT_EQ(value("SELECT NUMERO FROM NEL WHERE EMPLEADO = 'T03'"), "NE3");
}

// The company's certificate signs each document as it is made: the check verifies every
// signature, and the password is nowhere the office's runs write (the database, the trace,
// the screen).
TEST_P(ElectronicPayroll, EachDocumentIsSignedWithTheCompanysCertificateAndItsPasswordKept) {
    january();
    if (HasFatalFailure()) return;
    settings();
    run("import empleados " + employees("TI") + " --reemplazar");
    const std::string key = dir_.file("k.pem"), cert = dir_.file("c.pem"),
                      p12 = dir_.file("empresa.p12"), secret = dir_.file("clave.txt");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
        " -days 2 -subj '/CN=Taller Los Andes SAS/C=CO' 2>/dev/null && openssl pkcs12 -export "
        "-inkey " +
        key + " -in " + cert + " -out " + p12 + " -passout pass:Ande5-Secreta 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ofstream(secret) << "Ande5-Secreta\n";
    run("param NomElec:Certificado --valor " + p12);
    run("param NomElec:ClaveCertificado --valor " + secret);
    // A password file others may read is refused before anything is made.
    ::chmod(secret.c_str(), 0644);
    Outcome r = run("electronic-payroll make --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("lo pueden leer otros usuarios"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), "0");
    ::chmod(secret.c_str(), 0600);
    r = run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%<ds:Signature%' AND XML LIKE "
                    "'%politicadefirmav2.pdf%'"),
              "3");
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 3; sin fallas: 3; fallas: 0"), std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%Ande5-Secreta%' OR MENSAJES LIKE "
                    "'%Ande5-Secreta%'"),
              "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM VSV WHERE DATO LIKE '%Ande5-Secreta%'"), "0");
    EXPECT_EQ(testkit::read_file(dir_.file("t.txt")).find("Ande5-Secreta"), std::string::npos);
    EXPECT_EQ(r.out.find("Ande5-Secreta"), std::string::npos);
}

// The demo company's December, its own concepts mapped by the office's file: every
// employee's document, the final settlement's with it, the totals the payroll's.
TEST_P(ElectronicPayroll, TheDemoCompanysDecemberWithItsSettlement) {
    run("init");
    run("demo");
    for (const char* period : {"1", "2"}) {
        run(std::string("payroll --anio 2026 --mes 12 --periodo ") + period);
        run(std::string("close-payroll --anio 2026 --mes 12 --periodo ") + period);
    }
    run("settlement --fecha 2026-12-17");
    run("settlement --aprobar --empleado E008");
    settings();
    // The demo's own concepts go nowhere until the office maps them.
    Outcome r = run("electronic-payroll make --anio 2026 --mes 12", 1);
    EXPECT_NE(r.out.find("empleado E001, concepto 0100: ningún grupo del documento lo recibe"),
              std::string::npos)
        << r.out;
    run("import conceptos-nomina-electronica " + source_file("docs/import/NELC.csv"));
    r = run("electronic-payroll make --anio 2026 --mes 12");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL"), "11");
    // The settled employee's document carries the settlement's severance with the month.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = 'E008' AND XML LIKE "
                    "'%<Cesantias Pago=%' AND XML LIKE '%FechaRetiro=\"2026-12-11\"%'"),
              "1");
    // The payroll's totals plus the approved settlement's lines.
    const std::string settled = joined(
        "SELECT LQD.EMPLEADO, CAST(SUM(CASE WHEN CPT.TIPO = '1' THEN LQD.VALOR - "
        "LQD.VALOR_RELIQ ELSE 0 END) AS INTEGER), CAST(SUM(CASE WHEN CPT.TIPO = '2' THEN "
        "LQD.VALOR - LQD.VALOR_RELIQ ELSE 0 END) AS INTEGER) FROM LQD JOIN LQE ON LQE.CNS = "
        "LQD.CNS_LQE JOIN CPT ON CPT.CONCEPTO = LQD.CONCEPTO WHERE LQE.ESTADO = '2' GROUP "
        "BY LQD.EMPLEADO",
        "{} {} {}");
    EXPECT_EQ(settled.rfind("E008 ", 0), 0u) << settled;
    EXPECT_EQ(kept_totals(), summed({payroll_totals("2026", "12"), settled}));
    // The union's members pay 1 % of the fortnight's basic salary (their memberships): the
    // document carries that share beside the payroll's due, never 0.00.
    for (const char* member : {"E002", "E007"}) {
        SCOPED_TRACE(member);
        const double due = std::atof(
            value(std::string("SELECT SUM(VALOR) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND "
                              "CONCEPTO = '1300' AND EMPLEADO = '") +
                  member + "'")
                .c_str());
        ASSERT_GT(due, 0);
        char shown[64];
        std::snprintf(shown, sizeof shown, "<Sindicato Porcentaje=\"1.00\" Deduccion=\"%.2f\"",
                      due);
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = '") + member +
                        "' AND XML LIKE '%" + shown + "%'"),
                  "1");
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%<Sindicato Porcentaje=\"0.00\"%'"),
              "0");
    // TiempoLaborado in commercial time: E001 from 1 February 2022, E008 to his retirement.
    EXPECT_EQ(joined("SELECT EMPLEADO, CASE WHEN XML LIKE '%TiempoLaborado=\"1770\"%' THEN 1770 "
                     "WHEN XML LIKE '%TiempoLaborado=\"2059\"%' THEN 2059 ELSE 0 END FROM NEL "
                     "WHERE EMPLEADO IN ('E001', 'E008') ORDER BY EMPLEADO",
                     "{} {}"),
              "E001 1770|E008 2059");
    // The service bonus counts the semester's days worked (NIE117): E001's whole semester,
    // E005's 10 days, E010's 178, the settled E008's 161.
    for (const auto& [employee, days] : {std::pair{"E001", "180"}, std::pair{"E005", "10"},
                                         std::pair{"E008", "161"}, std::pair{"E010", "178"}})
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = '") + employee +
                        "' AND XML LIKE '%<Primas Cantidad=\"" + days + "\"%'"),
                  "1")
            << employee;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%<Primas Cantidad=\"15\"%'"), "0");
    // The unpaid leaves as LicenciaNR, their days and dates (E010's two days from the 9th,
    // E011's one of the 16th); E009's incapacity with the dates of its novelty.
    for (const auto& [employee, part] :
         {std::pair{"E010",
                    "<LicenciaNR FechaInicio=\"2026-12-09\" FechaFin=\"2026-12-10\" "
                    "Cantidad=\"2\"/>"},
          std::pair{"E011",
                    "<LicenciaNR FechaInicio=\"2026-12-16\" FechaFin=\"2026-12-16\" "
                    "Cantidad=\"1\"/>"},
          std::pair{"E009",
                    "<Incapacidad FechaInicio=\"2026-12-03\" FechaFin=\"2026-12-05\" "
                    "Cantidad=\"3\" Tipo=\"1\""}})
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = '") + employee +
                        "' AND XML LIKE '%" + part + "%'"),
                  "1")
            << employee << " " << part;
    // E002's judicial garnishment in EmbargoFiscal (NIE181), none in OtrasDeducciones.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = 'E002' AND XML LIKE "
                    "'%<EmbargoFiscal>%'"),
              "1");
    // The settlement's health and pension carry their percentages, never 0.00 %.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = 'E008' AND XML LIKE '%<Salud "
                    "Porcentaje=\"4.00\"%' AND XML LIKE '%<FondoPension Porcentaje=\"4.00\"%'"),
              "1");
    r = run("electronic-payroll check --anio 2026 --mes 12");
    EXPECT_NE(r.out.find("Documentos revisados: 11; sin fallas: 11; fallas: 0"), std::string::npos)
        << r.out;
}

// The document's clock is Colombia's on a machine whose zone is another (fourteen hours
// ahead of UTC here): FechaGen, HoraGen, the CUNE over them and the signature's SigningTime
// are Colombia's date and time of the moment the document is made.
TEST_P(ElectronicPayroll, TheDocumentsTimeIsColombiasWhateverTheMachinesZone) {
    january();
    if (HasFatalFailure()) return;
    settings();
    run("import empleados " + employees("TI") + " --reemplazar");
    const std::string key = dir_.file("k.pem"), cert = dir_.file("c.pem"),
                      p12 = dir_.file("empresa.p12"), secret = dir_.file("clave.txt");
    ASSERT_EQ(
        std::system(("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
                     " -days 2 -subj '/CN=Taller Los Andes SAS/C=CO' 2>/dev/null && "
                     "openssl pkcs12 -export -inkey " +
                     key + " -in " + cert + " -out " + p12 +
                     " -passout pass:Ande5-Secreta 2>/dev/null")
                        .c_str()),
        0);
    std::ofstream(secret) << "Ande5-Secreta\n";
    ::chmod(secret.c_str(), 0600);
    run("param NomElec:Certificado --valor " + p12);
    run("param NomElec:ClaveCertificado --valor " + secret);
    const electronic::ColombiaTime before = electronic::colombia_now();
    const Outcome r = testkit::run_command(
        "TZ=XYZ-14 " + std::string(NOMINA_BIN) + " --trace " + dir_.file("t.txt") +
        " electronic-payroll make --anio 2027 --mes 1 --db " + db_ + " 2>&1");
    const electronic::ColombiaTime after = electronic::colombia_now();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string rows =
        joined("SELECT FECHA_GEN, HORA_GEN FROM NEL ORDER BY CONSECUTIVO", "{} {}");
    for (const std::string& row : {rows.substr(0, rows.find('|'))}) {
        const std::string date = row.substr(0, row.find(' ')), time = row.substr(row.find(' ') + 1);
        EXPECT_TRUE(date == before.date || date == after.date) << row << " " << before.date;
        if (before.date == after.date) {
            EXPECT_LE(before.time, time) << row;
            EXPECT_LE(time, after.time) << row;
        }
        EXPECT_EQ(time.substr(8), "-05:00") << row;
    }
    // The signature's time is the document's, and the CUNE is over that time.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%<xades:SigningTime>' || FECHA_GEN "
                    "|| 'T' || HORA_GEN || '</xades:SigningTime>%' AND XML LIKE '%FechaGen=\"' || "
                    "FECHA_GEN || '\" HoraGen=\"' || HORA_GEN || '\"%'"),
              "3");
    const Outcome c = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(c.out.find("Documentos revisados: 3; sin fallas: 3"), std::string::npos) << c.out;
}

// The office's road: the company's NIT written with its check digit (as import takes it and
// the pay slip prints it) is the document's NIT and DV; the PIN, kept in
// its file, is never in the trace nor on the screen, and the old parameter refuses it; a
// document made and not sent is made again with its number when the payroll changes, and the
// summary adds only what the run made; an employee paid by cheque is paid by cheque (20).
TEST_P(ElectronicPayroll, TheOfficesRoadFromTheNitToADocumentMadeAgain) {
    january();
    if (HasFatalFailure()) return;
    settings();
    // The PIN: never a parameter, never in the trace.
    Outcome r = run("param NomElec:SoftwarePin --valor 75315", 2);
    EXPECT_NE(r.out.find("el PIN del software no se guarda en un parámetro"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("75315"), std::string::npos) << r.out;
    // Its file, readable by others, is refused before anything is made or checked.
    ::chmod(dir_.file("pin.txt").c_str(), 0644);
    for (const char* step : {"make", "check"}) {
        r = run(std::string("electronic-payroll ") + step + " --anio 2027 --mes 1", 1);
        EXPECT_NE(r.out.find("el archivo que guarda el PIN del software"), std::string::npos)
            << r.out;
    }
    ::chmod(dir_.file("pin.txt").c_str(), 0600);
    // T03 paid by cheque.
    std::ofstream(dir_.file("FPF.csv")) << "FORMAPAGO;DESCRIPCION;EGRESOBCO\n"
                                           "TRF;Transferencia bancaria;T\nCHQ;Cheque;C\n";
    run("import FPF " + dir_.file("FPF.csv"));
    std::string emp = testkit::read_file(employees("TI"));
    const std::size_t t03 = emp.find("\nT03;");
    emp.replace(emp.find(";TRF;", t03), 5, ";CHQ;");
    std::ofstream(dir_.file("EMP-cheque.csv")) << emp;
    run("import empleados " + dir_.file("EMP-cheque.csv") + " --reemplazar");
    // The NIT with its check digit: the document takes both.
    const std::string nom = testkit::read_file(source_file("docs/import/oficina/NOM.csv"));
    std::string with = nom;
    with.replace(with.find("901234567"), 9, "901234567-7");
    std::ofstream(dir_.file("NOM-dv.csv")) << with;
    run("import clases-nomina " + dir_.file("NOM-dv.csv") + " --reemplazar");
    run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE XML LIKE '%<Empleador RazonSocial=\"Taller "
                    "Los Andes S.A.S.\" NIT=\"901234567\" DV=\"7\"%'"),
              "3");
    // One surname: SegundoApellido kept, empty.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = 'T01' AND XML LIKE "
                    "'%PrimerApellido=\"Ospina\" SegundoApellido=\"\"%'"),
              "1");
    EXPECT_EQ(joined("SELECT EMPLEADO, CASE WHEN XML LIKE '%Metodo=\"20\"%' THEN 'cheque' WHEN "
                     "XML LIKE '%Metodo=\"42\"%' THEN 'consignación' ELSE 'otro' END FROM NEL "
                     "ORDER BY EMPLEADO",
                     "{} {}"),
              "T01 consignación|T02 consignación|T03 cheque");
    const std::string t02 = value("SELECT CUNE FROM NEL WHERE EMPLEADO = 'T02'");
    // The second fortnight re-run with overtime left out before: the documents are not sent
    // yet, so T02's is made again with its number; the others stay as they were.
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
    r = run("electronic-payroll check --anio 2027 --mes 1", 1);
    EXPECT_NE(r.out.find("empleado T02, campo CUNE: el CUNE recalculado"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("el documento no se ha enviado, make lo hace de nuevo"), std::string::npos)
        << r.out;
    r = run("electronic-payroll adjust --anio 2027 --mes 1 --empleado T02", 1);
    EXPECT_NE(r.out.find("no se ha enviado: make lo hace de nuevo"), std::string::npos) << r.out;
    r = run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos hechos: 1; ya hechos antes: 2; con fallas: 0\nDe ellos, "
                         "hechos de nuevo con la nómina de hoy (sin enviar, con su número): 1"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(joined("SELECT NUMERO FROM NEL ORDER BY CONSECUTIVO", "{}"), "NE1|NE2|NE3");
    EXPECT_NE(value("SELECT CUNE FROM NEL WHERE EMPLEADO = 'T02'"), t02);
    EXPECT_EQ(kept_totals(), payroll_totals("2027", "01"));
    // The summary's totals are T02's alone, made now.
    const std::string t02_total =
        value("SELECT CAST(TOTAL AS INTEGER) FROM NEL WHERE EMPLEADO = 'T02'");
    const std::string shown = r.out.substr(r.out.find("total $ ") + 8);
    std::string digits;
    for (const char ch : shown.substr(0, shown.find('\n')))
        if (ch >= '0' && ch <= '9') digits += ch;
    EXPECT_EQ(digits, t02_total) << r.out;
    r = run("electronic-payroll make --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos hechos: 0; ya hechos antes: 3; con fallas: 0\nDevengado $ 0, "
                         "deducido $ 0, total $ 0"),
              std::string::npos)
        << r.out;
    r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("Documentos revisados: 3; sin fallas: 3"), std::string::npos) << r.out;
    r = run("electronic-payroll state --anio 2027 --mes 1 --json");
    EXPECT_EQ(r.out.find("75315"), std::string::npos) << r.out;
    EXPECT_EQ(testkit::read_file(dir_.file("t.txt")).find("75315"), std::string::npos);
}

// The absences company's January (docs/import/ausencias): an incapacity of general illness
// paid in two parts carries each part's own dates, the employer's first two days and the
// health administrator's after them (never the employer's dates on both); an unpaid leave is
// a LicenciaNR with its days and dates; every document passes the check.
TEST_P(ElectronicPayroll, TheAbsencesCompanysIncapacityPartsAndUnpaidLeaves) {
    const std::string folder = source_file("docs/import/ausencias/");
    run("init");
    run("rights --user NOMINA --rol administrador");
    run("import clases-nomina " + folder + "NOM.csv --reemplazar");
    for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
        run(std::string("import ") + t + " " + folder + t + ".csv");
    run("import CTR " + folder + "CTR.csv --reemplazar");
    run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    run("import INE " + folder + "INE.csv");
    run("import APE " + folder + "APE.csv");
    for (const char* period : {"1", "2"}) {
        run(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
        run(std::string("close-payroll --anio 2027 --mes 1 --periodo ") + period);
    }
    if (HasFatalFailure()) return;
    settings();
    run("electronic-payroll make --anio 2027 --mes 1");
    // E01: ill from 1 to 15 January; E19 from the 5th, the administrator's day the 7th.
    for (const auto& [employee, part] :
         {std::pair{"E01",
                    "<Incapacidad FechaInicio=\"2027-01-03\" FechaFin=\"2027-01-15\" "
                    "Cantidad=\"13\" Tipo=\"1\""},
          std::pair{"E01",
                    "<Incapacidad FechaInicio=\"2027-01-01\" FechaFin=\"2027-01-02\" "
                    "Cantidad=\"2\" Tipo=\"1\""},
          std::pair{"E19",
                    "<Incapacidad FechaInicio=\"2027-01-07\" FechaFin=\"2027-01-07\" "
                    "Cantidad=\"1\" Tipo=\"1\""},
          std::pair{"E12",
                    "<LicenciaNR FechaInicio=\"2027-01-27\" FechaFin=\"2027-01-31\" "
                    "Cantidad=\"5\"/>"}})
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM NEL WHERE EMPLEADO = '") + employee +
                        "' AND XML LIKE '%" + part + "%'"),
                  "1")
            << employee << " " << part;
    const Outcome r = run("electronic-payroll check --anio 2027 --mes 1");
    EXPECT_NE(r.out.find("sin fallas: 23; fallas: 0"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Engines, ElectronicPayroll, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace electronic_payroll_test
