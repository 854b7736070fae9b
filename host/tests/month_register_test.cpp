// A hardware store's January 2027 on both engines, every record from its files: a vacation
// over both fortnights, an unpaid leave, a six-day incapacity, a hire on the 1st and a
// retirement on the 20th reach the self-assessment and the PILA file with their marks,
// dates, days and bases as docs/office-first-day.md works them, the same on a second run; the
// register's own file with the administrators' codes, and each line it refuses; the review of
// a file that lacks what the records say, naming each employee and record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/tests/office_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// NOMINA_README holds the path of the readme. Cutting it at its last slash leaves the folder, so
// the store's files are found whatever directory the test is started from.
std::string store_file(const std::string& name) {
    std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/ferreteria/" + name;
}

class Store : public OfficeCompanyTest {
  protected:
    Store() : OfficeCompanyTest("ferreteria.db") {}

    // ASSERT_EQ only returns from this function, not from its caller. That is why january() asks
    // HasFatalFailure() after its steps: without the question, later commands would run on a
    // company that is only half loaded.
    void run(const std::string& step) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    // The store's month from init to both fortnights paid and closed, every record from its
    // files.
    void january() {
        for (const std::string& step :
             {std::string("init"), std::string("rights --user NOMINA --rol administrador"),
              "import clases-nomina " + store_file("NOM.csv") + " --reemplazar"}) {
            run(step);
            if (HasFatalFailure()) return;
        }
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"}) {
            run(std::string("import ") + t + " " + store_file(std::string(t) + ".csv"));
            if (HasFatalFailure()) return;
        }
        run("import CTR " + store_file("CTR.csv") + " --reemplazar");
        run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        // The vacation names the fortnight that pays it: the year's calendar is there first.
        for (const char* t : {"VAC", "APE", "INE"}) {
            run(std::string("import ") + t + " " + store_file(std::string(t) + ".csv"));
            if (HasFatalFailure()) return;
        }
        // The first fortnight is paid and closed before the second is paid. The failure check
        // comes after both commands, so a payroll that fails is still followed by its close, and
        // the first message printed is the one to read.
        for (const char* period : {"1", "2"}) {
            run(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
            run(std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes "
                            "1 --periodo ") +
                period);
            if (HasFatalFailure()) return;
        }
    }
    // The month declared: self-assessment, integrated return and the branch's PILA file.
    Outcome declared(const std::string& file) {
        // The checks here are EXPECT, not ASSERT, because gtest's ASSERT macros need a function
        // that returns void. A failed step is therefore reported and the next ones still run. The
        // self-assessment's outcome is the one kept and returned, since its output carries the
        // counts of register rows written, unchanged and removed.
        Outcome sa = nomina("self-assessment --anio 2027 --mes 1");
        EXPECT_EQ(sa.status, 0) << sa.out;
        for (const std::string& step :
             {std::string("integrated-return --anio 2027 --mes 1"),
              "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo " + file + " --carpeta " +
                  testkit::shell_word(dir_.path())}) {
            const Outcome r = nomina(step);
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        }
        return sa;
    }
    // The exit status is left to the caller, because the tests expect 0 for a file that agrees
    // with the records and 1 for one that does not.
    Outcome review(const std::string& file) {
        return nomina("pila-review --archivo " + testkit::shell_word(dir_.file(file)));
    }
    // Rows come out in a fixed order, so two engines or two runs compare as one string. The casts
    // leave the amounts as whole numbers, and ORIGEN comes last to show where a row came from: N
    // on the rows the records give.
    std::string register_rows() {
        return joined(
            "SELECT EMPLEADO, SERVICIO, EMP_SS, COD_NOVEDAD, F_INI, DIAS, CAST(SALARIO AS "
            "INTEGER), CAST(VALOR AS INTEGER), ORIGEN FROM NVS WHERE ANO = '2027' AND MES = '01' "
            "ORDER BY EMPLEADO, SERVICIO, COD_NOVEDAD, ORIGEN",
            "{} {} {} {} {} {} {} {} {}");
    }
};

// docs/office-first-day.md, «Las novedades de enero de la ferretería», works each figure.
TEST_P(Store, JanuarysRecordsAreDeclaredWithTheirMarksDatesDaysAndBasesAsWorkedByHand) {
    january();
    if (HasFatalFailure()) return;
    const Outcome sa = declared("pila-202701.txt");
    // Fifteen rows are five employees with one novelty each, written on three services: PE, RP and
    // SA. The vacation's value is 2,400,000 / 30 x 14 = 1,120,000. The unpaid leave has a value of
    // 0, and the retirement's row keeps the whole salary of 6,000,000 although its base is
    // 6,000,000 / 30 x 20 = 4,000,000.
    EXPECT_NE(sa.out.find("Novedades de los registros de la nómina: 5 de 5 empleados (filas "
                          "escritas 15, sin cambios 0, quitadas 0; ya declaradas en el registro "
                          "por la oficina 0)"),
              std::string::npos)
        << sa.out;
    // The register the records give: each novelty on the employee's three services.
    EXPECT_EQ(register_rows(),
              "F01 PE 230301 VAC 20270112 14 2400000 1120000 N|"
              "F01 RP 14-23 VAC 20270112 14 2400000 1120000 N|"
              "F01 SA EPS002 VAC 20270112 14 2400000 1120000 N|"
              "F02 PE 25-14 SLN 20270118 3 1900000 0 N|F02 RP 14-23 SLN 20270118 3 1900000 0 N|"
              "F02 SA EPS037 SLN 20270118 3 1900000 0 N|"
              "F03 PE 230201 IGE 20270105 6 3000000 400000 N|"
              "F03 RP 14-23 IGE 20270105 6 3000000 400000 N|"
              "F03 SA EPS005 IGE 20270105 6 3000000 400000 N|"
              "F04 PE 231001 ING 20270101 30 4500000 4500000 N|"
              "F04 RP 14-23 ING 20270101 30 4500000 4500000 N|"
              "F04 SA EPS010 ING 20270101 30 4500000 4500000 N|"
              "F05 PE 230301 RET 20270120 20 6000000 6000000 N|"
              "F05 RP 14-23 RET 20270120 20 6000000 6000000 N|"
              "F05 SA EPS002 RET 20270120 20 6000000 6000000 N");
    // The records: "employee service days base contribution marks".
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), CAST(COTIZ_OBL "
                     "AS INTEGER), NOVEDAD_V FROM AMA WHERE ANO = '2027' AND MES = '01' ORDER BY "
                     "EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {}"),
              "F01 PE 30 2400000 384000 VAC|F01 RP 16 1280000 6700 VAC|"
              "F01 SA 30 2400000 96000 VAC|"
              "F02 PE 30 1900000 273600 SLN|F02 RP 27 1710000 9000 SLN|"
              "F02 SA 30 1900000 68400 SLN|"
              "F03 PE 30 2800000 448000 IGE|F03 RP 24 2400000 12600 IGE|"
              "F03 SA 30 2800000 112000 IGE|"
              "F04 PE 30 4500000 720000 ING|F04 RP 30 4500000 23500 ING|"
              "F04 SA 30 4500000 180000 ING|"
              "F05 PE 20 4000000 640000 RET|F05 RP 20 4000000 20900 RET|"
              "F05 SA 20 4000000 160000 RET");

    // The file: one detail per interval, in the order of the return's lines.
    const TOSK4::PilaReview file = TOSK4::review_pila_file(dir_.file("pila-202701.txt"));
    // Fatal, because the totals and details below mean nothing for a file that could not be read.
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.employees, 5);
    // The total follows the last of the four bases in the details: 1,280,000 + 1,120,000 +
    // 1,710,000 + 190,000 + 2,400,000 + 0 + 4,500,000 + 4,000,000 = 15,200,000. The incapacity's
    // interval has 0 there; adding up the pension bases instead would give 15,600,000.
    EXPECT_EQ(file.payroll, 15200000);
    const std::vector<std::string> details = pila_details("pila-202701.txt");
    // A novelty inside the month splits the employee into two details whose days add up to 30: 16
    // + 14, 27 + 3 and 24 + 6. The entry and the retirement need one detail each. The parts also
    // add up to the return's line: F01's pension is 204,800 + 179,200 = 384,000. The vacation's
    // interval pays nothing to RP, and the leave's interval keeps a base of 1,900,000 / 30 x 3 =
    // 190,000 but has no contributions.
    const std::vector<std::string> expected = {
        "52987654 16/16/16/16 001280000/001280000/001280000/001280000 "
        "000204800/000051200/000006700/000051200",
        "52987654 VAC=X 2027-01-12 2027-01-25 14/14/14/14 "
        "001120000/001120000/001120000/001120000 000179200/000044800/000000000/000044800",
        "16789012 27/27/27/27 001710000/001710000/001710000/001710000 "
        "000273600/000068400/000009000/000068400",
        "16789012 SLN=X 2027-01-18 2027-01-20 03/03/03/03 "
        "000190000/000190000/000190000/000190000 000000000/000000000/000000000/000000000",
        "94321876 24/24/24/24 002400000/002400000/002400000/002400000 "
        "000384000/000096000/000012600/000096000",
        "94321876 IGE=X 2027-01-05 2027-01-10 06/06/06/06 "
        "000400000/000400000/000400000/000000000 000064000/000016000/000000000/000000000",
        "1144556677 ING=X 2027-01-01 30/30/30/30 004500000/004500000/004500000/004500000 "
        "000720000/000180000/000023500/000180000",
        "14678901 RET=X 2027-01-20 20/20/20/20 004000000/004000000/004000000/004000000 "
        "000640000/000160000/000020900/000160000",
    };
    // Comparing the whole vectors fixes the number and the order of the details as well as their
    // contents.
    EXPECT_EQ(details, expected);
    Outcome r = review("pila-202701.txt");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Novedades de los registros de 2027/01, sucursal PRINCIPAL: 5 revisadas, "
                         "todas en el archivo"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Verificaciones: todas correctas"), std::string::npos) << r.out;

    // The same month again: the register as it was, the same file byte by byte.
    const std::string ids = joined("SELECT CNSNVS FROM NVS ORDER BY CNSNVS", "{}");
    // The second run writes under another name, so the first file is still there to be compared
    // with it.
    const Outcome again = declared("pila-202701-otra-vez.txt");
    EXPECT_NE(again.out.find("(filas escritas 0, sin cambios 15, quitadas 0;"), std::string::npos)
        << again.out;
    // Equal counts would not notice rows that were deleted and inserted again. Equal row ids show
    // that the fifteen rows were left in place.
    EXPECT_EQ(joined("SELECT CNSNVS FROM NVS ORDER BY CNSNVS", "{}"), ids);
    EXPECT_EQ(testkit::read_file(dir_.file("pila-202701-otra-vez.txt")),
              testkit::read_file(dir_.file("pila-202701.txt")));
}

// Four states of one month: the register not fed from the records and the leaver refused; his
// retirement typed by hand and the other four novelties missed by the review; the register fed
// from the records again and the review passing; and a copy of that file with one date changed.
TEST_P(Store, AFileWithoutWhatTheRecordsSayFailsItsReviewNamingEachEmployeeAndRecord) {
    january();
    if (HasFatalFailure()) return;
    // The office keeps its register by hand and has typed nothing yet: the leaver is declared
    // for the whole month, which the contract's guard refuses before any file is written.
    run("param Autol:NovDesdeRegistros --valor N");
    // The self-assessment itself succeeds with the leaver at 30 days. The refusal comes from the
    // two commands after it, the integrated return and the PILA file.
    const Outcome sa = nomina("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(sa.status, 0) << sa.out;
    // With the setting at N the summary line is not printed at all, and the count below shows that
    // no row was written.
    EXPECT_EQ(sa.out.find("Novedades de los registros de la nómina"), std::string::npos) << sa.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "0");
    const char* const leaver =
        "empleado F05: 30 días declarados de pensión, salud y riesgos laborales, más que los 20 "
        "días de su contrato en el mes (del 01/01/2027 al 20/01/2027)";
    // declared() would report these refusals as failures, so the two commands are run by hand. The
    // second is tried although the first was refused, which shows that the PILA command gives the
    // same reason itself.
    for (const std::string& step :
         {std::string("integrated-return --anio 2027 --mes 1"),
          "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-a-mano.txt --carpeta " +
              testkit::shell_word(dir_.path())}) {
        const Outcome refused = nomina(step);
        EXPECT_EQ(refused.status, 1) << step << "\n" << refused.out;
        EXPECT_NE(refused.out.find(leaver), std::string::npos) << step << "\n" << refused.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pila-a-mano.txt")));
    // The office types the leaver's retirement on his three services: the file is written
    // still without the other four novelties, and its review names each.
    const std::string typed = dir_.file("NVS-retiro.csv");
    // The stream is a temporary, destroyed at the end of this statement. The file is thus flushed
    // and closed before the import reads it.
    std::ofstream(typed, std::ios::binary)
        << "ANO;MES;TIPO_PLANILLA;EMPLEADO;EMP_SS;SUCURSAL;SERVICIO;COD_NOVEDAD;F_INI;DIAS;VALOR\n"
           "2027;01;I;F05;EPS002;PRINCIPAL;SA;RET;2027-01-20;20;6000000\n"
           "2027;01;I;F05;230301;PRINCIPAL;PE;RET;2027-01-20;20;6000000\n"
           "2027;01;I;F05;14-23;PRINCIPAL;RP;RET;2027-01-20;20;6000000\n";
    run("import NVS " + typed);
    // The three typed rows bring F05 down to his 20 days, so the return and the file now go
    // through. The setting is still N, so the records add nothing for the other four.
    declared("pila-a-mano.txt");
    Outcome r = review("pila-a-mano.txt");
    EXPECT_EQ(r.status, 1) << r.out;
    // Each message gives the employee, the document, the record with its dates and the missing
    // mark. They are searched one by one, so the order in which the review prints them is not
    // fixed here.
    for (const char* failed :
         {"el empleado F04 (Suárez Natalia), documento 1144556677, ingresó el 2027-01-01 "
          "(F_INGRESO de su registro de empleado) y ningún detalle suyo lleva la marca ING",
          "el empleado F01 (Moreno Diana Patricia), documento 52987654, tiene vacaciones "
          "(vacaciones 2026/1 del 2027-01-12 al 2027-01-25, 14 días del mes) y ningún detalle "
          "suyo lleva la marca VAC X",
          "el empleado F02 (Pineda Luis Alberto), documento 16789012, tiene licencia no "
          "remunerada o suspensión (ausencia LN LNR-2027-01 del 2027-01-18 al 2027-01-20, 3 "
          "días del mes) y ningún detalle suyo lleva la marca SLN",
          "el empleado F03 (Vélez Carlos Andrés), documento 94321876, tiene incapacidad por "
          "enfermedad general (incapacidad EG EG-2027-01 del 2027-01-05 al 2027-01-10, 6 días "
          "del mes) y ningún detalle suyo lleva la marca IGE"}) {
        EXPECT_NE(r.out.find(std::string("Verificación fallida: ") + failed), std::string::npos)
            << failed << "\n"
            << r.out;
    }
    // Five are reviewed and four fail: F05's typed retirement agrees with his record and counts as
    // found.
    EXPECT_NE(r.out.find("Novedades de los registros de 2027/01, sucursal PRINCIPAL: 5 revisadas, "
                         "4 sin su marca o sus días"),
              std::string::npos)
        << r.out;
    // Kept from the records again, the file passes; one whose leaver's line says another
    // day is told so.
    run("param Autol:NovDesdeRegistros --valor S");
    declared("pila-202701.txt");
    std::string bytes = testkit::read_file(dir_.file("pila-202701.txt"));
    // The search starts at the leaver's document because the same date appears earlier in the
    // file, as the end of F02's leave. If the document is missing, the inner search gives npos,
    // the outer one then finds nothing, and the assertion below stops the test.
    const std::size_t at = bytes.find("2027-01-20", bytes.find("14678901"));
    ASSERT_NE(at, std::string::npos);
    // The new date has the same ten characters as the old one, so the fields after it stay at
    // their positions and the date is the only difference the review can report.
    bytes.replace(at, 10, "2027-01-19");
    std::ofstream(dir_.file("pila-otro-dia.txt"), std::ios::binary) << bytes;
    r = review("pila-otro-dia.txt");
    EXPECT_EQ(r.status, 1) << r.out;
    // The mark is present with the wrong day, so the message names both dates instead of saying
    // that the mark is missing.
    EXPECT_NE(r.out.find("el empleado F05 (Ortiz Jaime), documento 14678901, se retiró el "
                         "2027-01-20 (F_RETIRO de su registro de empleado) y su detalle lleva la "
                         "marca RET con la fecha 2027-01-19"),
              std::string::npos)
        << r.out;
    r = review("pila-202701.txt");
    EXPECT_EQ(r.status, 0) << r.out;
}

// Three steps: the office's file is imported into an empty register, the month is declared over
// it, and then a file with nine bad lines and one good one shows which lines are refused and why.
TEST_P(Store, TheRegistersOwnFileComesInWithTheAdministratorsCodesAndIsNeverCountedTwice) {
    january();
    if (HasFatalFailure()) return;
    // The office's register of its own: the new buyer's entry on her three administrators and
    // a voluntary pension contribution (docs/importing.md, the file of docs/import/ferreteria).
    Outcome r = nomina("import-novelties --anio 2027 --mes 1 --archivo " + store_file("NVS.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Líneas leídas: 4\nNovedades agregadas: 4\nLíneas rechazadas: 0\n"),
              std::string::npos)
        << r.out;
    // The rows carry the administrators' codes in EMP_SS: the entry takes one row on each of F04's
    // three services, while the voluntary contribution is a single row on F03's pension.
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, EMP_SS, COD_NOVEDAD, F_INI, DIAS, CAST(VALOR AS "
                     "INTEGER) FROM NVS ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {} {}"),
              "F03 PE 230201 AVP 20270101 30 200000|F04 PE 231001 ING 20270101 30 4500000|"
              "F04 RP 14-23 ING 20270101 30 4500000|F04 SA EPS010 ING 20270101 30 4500000");
    // Her entry is the office's row: the records give it again, and it is declared once.
    const Outcome sa = declared("pila-202701.txt");
    // Twelve rows are the other four employees on three services. The 1 counts F04's entry as one
    // novelty, although it takes three rows in the register.
    EXPECT_NE(sa.out.find("(filas escritas 12, sin cambios 0, quitadas 0; ya declaradas en el "
                          "registro por la oficina 1)"),
              std::string::npos)
        << sa.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'F04'"), "3");
    // The voluntary 200,000 appears only on F03's pension line. His bases are the same as without
    // it, 2,800,000 and 2,400,000 for RP.
    EXPECT_EQ(joined("SELECT SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), CAST(VALOR_AVP AS INTEGER) "
                     "FROM AMA WHERE EMPLEADO IN ('F03', 'F04') ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {}"),
              "PE 30 2800000 200000|RP 24 2400000 0|SA 30 2800000 0|"
              "PE 30 4500000 0|RP 30 4500000 0|SA 30 4500000 0");
    r = review("pila-202701.txt");
    EXPECT_EQ(r.status, 0) << r.out;

    // Each line refused with its reason; the lines taken are written, the refused are not.
    const auto line = [](const std::string& short_entity, const std::string& branch,
                         const std::string& service, const std::string& document,
                         const std::string& code, const std::string& start,
                         const std::string& entity) {
        // Builds a fixed-width line: positions 1-2 the short entity, 3-14 the branch, 15-16 the
        // service, 17-28 the document, 29-31 the novelty, 32-39 and 40-47 the dates, two figures
        // of ten digits, and 68-73 the entity. resize() pads with blanks but also cuts, so a
        // branch longer than 12 characters would lose its end.
        std::string l = short_entity;
        l.resize(2, ' ');
        l += branch;
        l.resize(14, ' ');
        l += service + document;
        l.resize(28, ' ');
        l += code + start + "31012027" + "0002400000" + "0000100000" + entity;
        return l;
    };
    // Every case departs from the good line added below in what its reason names, so no other
    // check should refuse it first. The first case also fixes an order: "EP" does not exist, as
    // the third case shows, yet with both entities given the conflict is what gets reported.
    const struct {
        std::string line, reason;
    } refused[] = {
        {line("EP", "PRINCIPAL", "SA", "52987654", "AVP", "01012027", "EPS002"),
         "la línea da dos entidades, \"EP\" (posiciones 1-2) y \"EPS002\" (posiciones 68-73): "
         "deje en blanco las posiciones 1-2"},
        {line("", "PRINCIPAL", "SA", "52987654", "AVP", "01012027", "EPS999"),
         "la entidad \"EPS999\" no existe"},
        {line("EP", "PRINCIPAL", "SA", "52987654", "AVP", "01012027", ""),
         "la entidad \"EP\" no existe"},
        {line("", "NORTE", "SA", "52987654", "AVP", "01012027", "EPS002"),
         "la sucursal \"NORTE\" no existe"},
        {line("", "PRINCIPAL", "PE", "52987654", "AVP", "01012027", "EPS002"),
         "la entidad EPS002 no tiene la sucursal PRINCIPAL con el servicio PE"},
        {line("", "PRINCIPAL", "SA", "52987654", "XYZ", "01012027", "EPS002"),
         "la novedad \"XYZ\" no existe"},
        {line("", "PRINCIPAL", "SA", "52987654", "VCT", "01012027", "EPS002"),
         "la novedad VCT no está permitida para el servicio SA"},
        {line("", "PRINCIPAL", "SA", "99999999", "AVP", "01012027", "EPS002"),
         "el documento 99999999 no tiene afiliación al servicio SA"},
        {line("", "PRINCIPAL", "SA", "52987654", "AVP", "31022027", "EPS002"),
         "la fecha de inicio \"31022027\" no es una fecha DDMMAAAA"},
    };
    std::string text;
    for (const auto& k : refused) text += k.line + "\r\n";
    // One good line among them, its voluntary contribution to her health.
    text += line("", "PRINCIPAL", "SA", "52987654", "AVP", "01012027", "EPS002") + "\r\n";
    // Binary mode keeps the "\r\n" endings exactly as built on any platform.
    std::ofstream(dir_.file("rechazos.txt"), std::ios::binary) << text;
    // Taken now because the register already holds the office's four rows and the twelve from the
    // records. The check after the import needs the difference, not a fixed total.
    const std::string before = value("SELECT COUNT(*) FROM NVS");
    r = nomina("import-novelties --anio 2027 --mes 1 --archivo " +
               testkit::shell_word(dir_.file("rechazos.txt")));
    // One refused line is enough for status 1, even though the good line was written.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Líneas leídas: 10\nNovedades agregadas: 1\nLíneas rechazadas: 9\n"),
              std::string::npos)
        << r.out;
    // The refused lines were put first in the file, in array order, so case i is line i + 1. The
    // good line is the tenth.
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const std::string said = "  línea " + std::to_string(i + 1) + ": " + refused[i].reason;
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), std::to_string(std::stol(before) + 1));
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'F01' AND COD_NOVEDAD = 'AVP' AND "
                    "EMP_SS = 'EPS002'"),
              "1");
}

// Two processes work on the same month and database at the same time, each limited to one
// employee. Neither may remove or repeat the other's rows.
TEST_P(Store, TwoRunsAtOnceOverTheirOwnEmployeesEachKeepTheirRowsOnce) {
    january();
    if (HasFatalFailure()) return;
    Outcome a, b;
    std::thread ta([&] {
        a = nomina(
            "self-assessment --anio 2027 --mes 1 --alcance Beneficiario "
            "--empleado F01");
    });
    std::thread tb([&] {
        b = nomina(
            "self-assessment --anio 2027 --mes 1 --alcance Beneficiario "
            "--empleado F05");
    });
    // Both joins must come before a and b are read, since the threads write them through
    // references. A std::thread destroyed without being joined would also end the program.
    ta.join();
    tb.join();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_NE(a.out.find("Novedades de los registros de la nómina: 1 de 1 empleado (filas escritas "
                         "3,"),
              std::string::npos)
        << a.out;
    // Three rows each: one novelty on three services, for F01 and for F05 alike.
    EXPECT_EQ(
        joined("SELECT EMPLEADO, COUNT(*) FROM NVS GROUP BY EMPLEADO ORDER BY EMPLEADO", "{} {}"),
        "F01 3|F05 3");
    // The whole company then: theirs as they were, the others' written.
    const Outcome all = nomina("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(all.status, 0) << all.out;
    // Nine new rows are F02, F03 and F04 on three services; the six unchanged are those the two
    // parallel runs left.
    EXPECT_NE(all.out.find("(filas escritas 9, sin cambios 6, quitadas 0;"), std::string::npos)
        << all.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "15");
}

// The parameter is a bool, false for SQLite and true for the server, and the lambda turns it into
// the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Store, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
