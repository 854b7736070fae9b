// An office's own company on nomina alone: Colombia's holidays of a year against the
// official lists, a year opened by command, and the first day of a company of three (the
// README's sample files) from init to its first fortnight and pay slip, on SQLite and on a
// server; an employee no contribution grouping names is a failure that names him.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/output.h"
#include "host/tests/office_company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"
#include "year/year.h"

namespace {

using Outcome = testkit::CommandResult;

TEST(Holidays, EachYearHasTheEighteenOfTheOfficialList) {
    struct Year {
        long year;
        std::vector<const char*> days;  // month-day, as the official calendar lists them
    } years[] = {
        {2025,
         {"01-01", "01-06", "03-24", "04-17", "04-18", "05-01", "06-02", "06-23", "06-30", "06-30",
          "07-20", "08-07", "08-18", "10-13", "11-03", "11-17", "12-08", "12-25"}},
        {2026,
         {"01-01", "01-12", "03-23", "04-02", "04-03", "05-01", "05-18", "06-08", "06-15", "06-29",
          "07-20", "08-07", "08-17", "10-12", "11-02", "11-16", "12-08", "12-25"}},
        {2027,
         {"01-01", "01-11", "03-22", "03-25", "03-26", "05-01", "05-10", "05-31", "06-07", "07-05",
          "07-20", "08-07", "08-16", "10-18", "11-01", "11-15", "12-08", "12-25"}},
    };
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        const std::vector<year::Holiday> got = year::holidays(y.year);
        ASSERT_EQ(got.size(), 18u);
        for (std::size_t i = 0; i < got.size(); ++i) {
            char day[8];
            std::snprintf(day, sizeof day, "%02ld-%02ld", rt::month_of(got[i].date),
                          rt::day_of(got[i].date));
            EXPECT_EQ(std::string(day), y.days[i]) << got[i].name;
        }
    }
    // Easter Sundays the holy week and the moved feasts follow.
    EXPECT_EQ(year::easter_sunday(2025), rt::make_date(4, 20, 2025));
    EXPECT_EQ(year::easter_sunday(2026), rt::make_date(4, 5, 2026));
    EXPECT_EQ(year::easter_sunday(2027), rt::make_date(3, 28, 2027));
}

// The README's sample files of the company of three beside it, or another company's folder
// of docs/import.
std::string office_sample(const std::string& type, const std::string& company = "oficina") {
    std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/" + company + "/" + type + ".csv";
}

class Office : public OfficeCompanyTest {
  protected:
    Office() : OfficeCompanyTest("empresa.db") {}
    // The office's first day up to its year opened: the database, the company's files, 2027.
    void first_day(const std::vector<std::string>& types) {
        Outcome r = nomina("init");
        ASSERT_EQ(r.status, 0) << r.out;
        // The system user who made the database administers its rights and gives the office's
        // user (here the default one, NOMINA) its role.
        r = nomina("rights --user NOMINA --rol administrador");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("import clases-nomina " + office_sample("NOM") + " --reemplazar");
        ASSERT_EQ(r.status, 0) << r.out;
        for (const std::string& t : types) {
            r = nomina("import " + t + " " + office_sample(t));
            ASSERT_EQ(r.status, 0) << t << "\n" << r.out;
        }
        r = nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("periodos de nómina (CPR): 24"), std::string::npos) << r.out;
        // The yearly settings go on into the new year: no health on unpaid leave days.
        EXPECT_EQ(value("SELECT DATO FROM VSVV WHERE IDVARIABLE = 'Autol:SLNSalud' AND ANO = "
                        "'2027'"),
                  "0");
        EXPECT_EQ(value("SELECT COUNT(*) FROM VSVV WHERE ANO = '2027'"),
                  value("SELECT COUNT(*) FROM VSVV WHERE ANO = '2026'"));
    }

    // The bakery of docs/import/panaderia through its whole January 2027, from init to the
    // export of its books to CSV: each run by its command line and how it ended; the steps
    // `second_fortnight` (an import of its novelties) before the second fortnight's payroll.
    std::vector<std::pair<std::string, Outcome>> bakery_month(
        const std::vector<std::string>& second_fortnight = {}) {
        const std::string folder = testkit::shell_word(dir_.path());
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + office_sample("NOM", "panaderia") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + office_sample(t, "panaderia"));
        // Its work centre's class II with the bakery's activity.
        steps.push_back("import CTR " + office_sample("CTR", "panaderia") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        for (const char* period : {"1", "2"}) {
            if (std::string(period) == "2")
                steps.insert(steps.end(), second_fortnight.begin(), second_fortnight.end());
            steps.push_back(std::string("payroll --anio 2027 --mes 1 --periodo ") + period);
            steps.push_back(
                std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes "
                            "1 --periodo ") +
                period);
        }
        for (const std::string& step :
             {std::string("self-assessment --anio 2027 --mes 1"),
              std::string("integrated-return --anio 2027 --mes 1"),
              "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt --carpeta " +
                  folder,
              "pila-review --anio 2027 --mes 1 --archivo " + dir_.file("pila-202701.txt"),
              std::string("post --anio-contable 2027 --mes-contable 01"),
              std::string("post provisions --anio-contable 2027 --mes-contable 01"),
              std::string("post contributions --anio-contable 2027 --mes-contable 01"),
              std::string("post pila --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 "
                          "--comprobante AUT --comprobante-parafiscales PAR"),
              "export --politica CSV --anio-contable 2027 --mes-contable 01 --carpeta " + folder,
              std::string("posting-review --anio-contable 2027 --mes-contable 01")}) {
            steps.push_back(step);
        }
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step : steps) runs.emplace_back(step, nomina(step));
        return runs;
    }
    // The PILA file's detail of an identity document ("CC1023456789"), empty when none.
    std::string pila_detail(const std::string& document) {
        for (std::string line : testkit::read_lines(dir_.file("pila-202701.txt"))) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (rt::sub(line, 1, 2) == "02" && rt::clip(rt::sub(line, 8, 18)) == document)
                return line;
        }
        return {};
    }
};

TEST_P(Office, TheFirstFortnightOfACompanyOfThreeIsPaidAsWorkedByHand) {
    first_day({"EMP", "HSL", "ESE", "OGR"});
    if (HasFatalFailure()) return;
    Outcome r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << r.out;
    // docs/office-first-day.md works each figure.
    struct Line {
        const char* employee;
        const char* concept_code;
        const char* value;
    } lines[] = {
        {"T01", "0001", "950000"}, {"T01", "0020", "135000"},  {"T01", "1001", "38000"},
        {"T01", "1002", "38000"},  {"T01", "0600", "114000"},  {"T02", "0001", "1750000"},
        {"T02", "0020", "135000"}, {"T02", "1001", "70000"},   {"T02", "1002", "70000"},
        {"T02", "0600", "210000"}, {"T03", "0001", "4500000"}, {"T03", "1001", "180000"},
        {"T03", "1002", "180000"}, {"T03", "0601", "45000"},   {"T03", "1100", "96188"},
        {"T03", "0600", "540000"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(std::string(l.employee) + " " + l.concept_code);
        EXPECT_EQ(
            value(std::string("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MLQ WHERE EMPLEADO = '") +
                  l.employee + "' AND CONCEPTO = '" + l.concept_code +
                  "' AND ANO = '2027' AND MES = '01' AND PERIODO = '1'"),
            l.value);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2027'"),
              std::to_string(std::size(lines)));
    // The first fortnight has no transport subsidy above two minimum wages, and no fund
    // below four.
    Outcome slip = nomina("payslip --anio 2027 --mes 1 --periodo 1 --empleado T03");
    EXPECT_EQ(slip.status, 0) << slip.out;
    for (const char* text : {"Restrepo", "$ 4.500.000", "$ 96.188", "$ 45.000"}) {
        EXPECT_NE(slip.out.find(text), std::string::npos) << text << "\n" << slip.out;
    }
    // Opened once: the second opening names what is there and writes nothing.
    r = nomina(
        "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
        "--uvt 54000");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("el año 2027 ya está abierto: no se escribió nada; ya tiene"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("calendario de nómina 01/01 (CPR): 24 periodos"), std::string::npos)
        << r.out;
    // Refused, and counted: the last line never says nothing failed.
    EXPECT_NE(r.out.find("Fallas reportadas: 1"), std::string::npos) << r.out;
}

TEST_P(Office, TheFirstMonthsSelfAssessmentAndPilaFileAreDeclaredAsWorkedByHand) {
    first_day({"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"});
    if (HasFatalFailure()) return;
    // The company's activity on the standard class I it is affiliated by.
    Outcome r = nomina("import clases-riesgo " + office_sample("CTR"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no se cambia sin --reemplazar"), std::string::npos) << r.out;
    r = nomina("import CTR " + office_sample("CTR") + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* step :
         {"payroll --anio 2027 --mes 1 --periodo 1",
          "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2"}) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    r = nomina("self-assessment --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Fallas de la autoliquidación: 0"), std::string::npos) << r.out;
    // docs/office-first-day.md works each record: "employee service days base contribution
    // fund".
    rt::Connection c;
    ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, SERVICIO, EMP_SS, DIAS_COT, "
                                    "CAST(IBC AS INTEGER), CAST(COTIZ_OBL AS INTEGER), "
                                    "CAST(FONDO_SOLI AS INTEGER) FROM AMA WHERE ANO = '2027' AND "
                                    "MES = '01' ORDER BY EMPLEADO, SERVICIO",
                                    "{} {} {} {} {} {} {}", "|", c),
              "T01 PE 230301 30 1900000 304000 0|T01 RP 14-28 30 1900000 10000 0|"
              "T01 SA EPS037 30 1900000 76000 0|"
              "T02 PE 25-14 30 3500000 560000 0|T02 RP 14-28 30 3500000 18300 0|"
              "T02 SA EPS010 30 3500000 140000 0|"
              "T03 PE 230201 30 9000000 1440000 90000|T03 RP 14-28 30 9000000 47000 0|"
              "T03 SA EPS005 30 9000000 360000 0");
    c.close();

    // The return's lines and the PILA file of the branch: the family fund's 4 % on the same
    // bases, SENA and ICBF exonerated.
    r = nomina("integrated-return --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Líneas de la planilla de la selección: 3"), std::string::npos) << r.out;
    r = nomina(
        "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt "
        "--carpeta " +
        testkit::shell_word(dir_.path()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Encabezado: 3 empleados, total nómina $ 14.400.000"), std::string::npos)
        << r.out;
    const std::vector<std::string> l = file_lines("pila-202701.txt");
    ASSERT_EQ(l.size(), 4u);
    // The header names the company and counts its three employees and their fund bases.
    EXPECT_EQ(rt::sub(l[0], 1, 30), "0100001Taller Los Andes S.A.S.");
    EXPECT_EQ(rt::sub(l[0], 339, 17), "00003000014400000");
    const struct {
        long pos, len;
        std::string t01, t02, t03;
    } fields[] = {
        {1, 7, "0200001", "0200002", "0200003"},
        {8, 18, "CC52111222        ", "CC80333444        ", "CC43555666        "},
        {154, 30, "230301      EPS037      CCF24 ", "25-14       EPS010      CCF24 ",
         "230201      EPS005      CCF24 "},
        {184, 8, "30303030", "30303030", "30303030"},
        {192, 10, "001900000 ", "003500000 ", "009000000 "},
        {202, 36, "001900000001900000001900000001900000", "003500000003500000003500000003500000",
         "009000000009000000009000000009000000"},
        {238, 16, "0.16000000304000", "0.16000000560000", "0.16000001440000"},
        {281, 18, std::string(18, '0'), std::string(18, '0'), "000045000000045000"},
        {299, 34, "0000000000.04000000076000000000000", "0000000000.04000000140000000000000",
         "0000000000.04000000360000000000000"},
        {381, 27, "0.0052200000000001000010000", "0.0052200000000001000018300",
         "0.0052200000000001000047000"},
        {408, 16, "0.04000000076000", "0.04000000140000", "0.04000000360000"},
        {424, 32, "0.000000000000000.00000000000000", "0.000000000000000.00000000000000",
         "0.000000000000000.00000000000000"},
        {506, 9, "S14-28 1 ", "S14-28 1 ", "S14-28 1 "},
        // The work centre's activity: its class, its CIIU and the two digits of the table.
        {687, 7, "1821101", "1821101", "1821101"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(l[1], f.pos, f.len), f.t01);
        EXPECT_EQ(rt::sub(l[2], f.pos, f.len), f.t02);
        EXPECT_EQ(rt::sub(l[3], f.pos, f.len), f.t03);
    }
}

// The office's administrators' rows name no account and no file format: the standard
// configuration gives both, so the return's posting and the magnetic media of January work
// from init; an administrator left without its format writes nothing and fails the run.
TEST_P(Office, AnOwnCompanysReturnPostingAndMagneticMediaWorkFromTheStandardConfiguration) {
    first_day({"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"});
    if (HasFatalFailure()) return;
    for (const std::string& step :
         {std::string("import CTR ") + office_sample("CTR") + " --reemplazar",
          std::string("payroll --anio 2027 --mes 1 --periodo 1"),
          std::string(
              "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1"),
          std::string("payroll --anio 2027 --mes 1 --periodo 2"),
          std::string("self-assessment --anio 2027 --mes 1"),
          std::string("integrated-return --anio 2027 --mes 1"),
          std::string("post --anio-contable 2027 --mes-contable 01")}) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    Outcome r = nomina(
        "post pila --anio-contable 2027 --mes-contable 01 --anio 2027 --mes 01 --comprobante AUT "
        "--comprobante-parafiscales PAR");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Fallas contadas: 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no generada"), std::string::npos) << r.out;
    // The payroll of both fortnights posted the employer's pension and health the return
    // declares, so they post no difference; the risks, which no payroll posts, by the rules of
    // 0610 as the return declares them, 0,522 % of each base rounded up to the hundred:
    // 1.900.000 gives 9.918, $ 10.000; 3.500.000 gives 18.270, $ 18.300; 9.000.000 gives
    // 46.980, $ 47.000.
    for (const char* entry :
         {"T01 RP 14-28: 2 líneas, débitos $ 10.000", "T02 RP 14-28: 2 líneas, débitos $ 18.300",
          "T03 RP 14-28: 2 líneas, débitos $ 47.000"})
        EXPECT_NE(r.out.find(std::string("  ") + entry), std::string::npos) << entry << "\n"
                                                                            << r.out;
    EXPECT_EQ(value("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE COMPROBANTE = 'AUT' AND "
                    "COD_CONTABLE = '237006' AND TIPO = 'CR'"),
              "75300");

    // One file per administrator and branch, its code the stem of its name, in the system's
    // own layout: EPS037's one record of T01 (base $ 1.900.000, health $ 76.000) and its
    // totals line.
    r = nomina("magnetic-media --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Archivos generados: 7"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Entidad 14-28 sucursal PRINCIPAL: archivo 14-282701.PRI, 3 registros"),
              std::string::npos)
        << r.out;
    const std::vector<std::string> eps037 = file_lines("EPS0372701.PRI");
    ASSERT_EQ(eps037.size(), 2u);
    EXPECT_EQ(rt::sub(eps037[0], 1, 22), "C 52111222            ");
    EXPECT_EQ(eps037[1], "T00000001000000001900000000000000076000");

    // An administrator whose format's library is not installed: its file is not written, and
    // the run says so and fails.
    const std::string format = dir_.file("ESS-formato.csv");
    std::ofstream(format) << "EMP_SS;DESCRIPCION;FMT_ARCH\nEPS037;Nueva EPS;NOHAY\n";
    ASSERT_EQ(nomina("import entidades " + format + " --reemplazar").status, 0);
    r = nomina("magnetic-media --anio 2027 --mes 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Entidad EPS037 sucursal PRINCIPAL: 1 registro sin archivo: la "
                         "administradora no tiene formato de medio magnético"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Archivos generados: 6"), std::string::npos) << r.out;
}

TEST_P(Office, AnEmployeeOfEnvigadoComesInOnTheReferenceListsAloneAndHisPilaLineCarriesTheirCodes) {
    // The company of three's own rows, but no municipality, fund or administrator typed:
    // Envigado, Comfenalco Antioquia, Nueva EPS, Porvenir and Positiva come from init.
    first_day({});
    if (HasFatalFailure()) return;
    const struct {
        const char* type;
        const char* text;
    } files[] = {
        {"EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
         "F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;"
         "FORMAPAGO;BANCO;CTA_BCO;IND_P_LIQ\n"
         "V01;Juan Camilo;Zapata;71222333;C;01;01;2025-06-01;2025-06-01;PRINCIPAL;01;05266;05266;"
         "CF03;1;TRF;1007;30012345678;1\n"},
        {"HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n"
         "V01;2027-01-01;2000000;03;01;COP\n"},
        {"SUC",
         "SUCURSAL;NIT;DV;NOMBRE_SUC;ARP;CIUDAD;DPTO;COD_PILA;NOMBRE_PILA;DESCRIPCION\n"
         "PRINCIPAL;901234567;7;Taller Los Andes S.A.S.;14-23;05266;05;01;PRINCIPAL;Sede\n"},
        {"ESV",
         "EMP_SS;SUCURSAL;SERVICIO;APORTE;APORTE_TR;CODIGO\n"
         "EPS037;PRINCIPAL;SA;125;320;EPS037\n230301;PRINCIPAL;PE;160;250;230301\n"
         "14-23;PRINCIPAL;RP;5.22;0;14-23\n"},
        {"ESE",
         "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;CODIGO_CT\n"
         "V01;71222333;EPS037;PRINCIPAL;SA;1;2000000;\n"
         "V01;71222333;230301;PRINCIPAL;PE;1;2000000;\n"
         "V01;71222333;14-23;PRINCIPAL;RP;1;2000000;1\n"},
        {"OGR",
         "OFICIO;AGRUPACION;DATO;DESCRIPCION\nV01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad "
         "social\n"},
    };
    for (const auto& f : files) {
        const std::string file = dir_.file(std::string(f.type) + ".csv");
        std::ofstream(file) << f.text;
        const Outcome r = nomina(std::string("import ") + f.type + " " + file);
        ASSERT_EQ(r.status, 0) << f.type << "\n" << r.out;
    }
    Outcome r = nomina("import CTR " + office_sample("CTR") + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* step :
         {"payroll --anio 2027 --mes 1 --periodo 1",
          "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2", "self-assessment --anio 2027 --mes 1",
          "integrated-return --anio 2027 --mes 1"}) {
        r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined("SELECT SERVICIO, EMP_SS, DIAS_COT, CAST(IBC AS INTEGER) FROM "
                                    "AMA WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = 'V01' "
                                    "ORDER BY SERVICIO",
                                    "{} {} {} {}", "|", c),
              "PE 230301 30 2000000|RP 14-23 30 2000000|SA EPS037 30 2000000");
    c.close();
    r = nomina(
        "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-202701.txt "
        "--carpeta " +
        testkit::shell_word(dir_.path()));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> l = file_lines("pila-202701.txt");
    ASSERT_EQ(l.size(), 2u);
    // The header's risk administrator, the worker's place of work in Envigado, his pension,
    // health and fund codes and his risk administrator with its class.
    EXPECT_EQ(rt::sub(l[0], 1, 7), "0100001");
    const struct {
        long pos, len;
        const char* text;
    } fields[] = {
        {1, 25, "0200001CC71222333        "},
        {30, 7, "  05266"},
        {154, 30, "230301      EPS037      CCF03 "},
        {506, 9, "S14-23 1 "},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(l[1], f.pos, f.len), f.text);
    }
    EXPECT_NE(l[0].find("14-23 "), std::string::npos) << l[0];
}

TEST_P(Office, AnEmployeeNoContributionGroupingNamesIsAFailureThatNamesHim) {
    // The company's groupings never come in: no employee is in SEGURIDAD_SOCIAL.
    first_day({"EMP", "HSL", "ESE"});
    if (HasFatalFailure()) return;
    Outcome r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* who : {"T01", "T02", "T03"}) {
        EXPECT_NE(r.out.find(std::string("empleado ") + who +
                             ", concepto 1001: aporte no liquidado: ninguna fila de la "
                             "agrupación SEGURIDAD_SOCIAL (OGR) nombra al empleado"),
                  std::string::npos)
            << who << "\n"
            << r.out;
    }
    EXPECT_NE(r.out.find("aportes sin liquidar o sin entidad (fallas): "), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Fallas reportadas: 0"), std::string::npos) << r.out;
}

TEST_P(Office, AContributionWithoutAnAffiliationToItsServiceIsAFailureThatNamesHim) {
    // Andrés Felipe Cárdenas's affiliations never come in: no entity would receive his
    // health and pension.
    first_day({"EMP", "HSL", "OGR"});
    if (HasFatalFailure()) return;
    std::string lines;
    for (const std::string& line : {std::string("EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO"),
                                    std::string("T01;52111222;EPS037;PRINCIPAL;SA"),
                                    std::string("T01;52111222;230301;PRINCIPAL;PE"),
                                    std::string("T03;43555666;EPS005;PRINCIPAL;SA"),
                                    std::string("T03;43555666;230201;PRINCIPAL;PE")}) {
        lines += line + "\n";
    }
    const std::string file = dir_.file("ese.csv");
    std::ofstream(file) << lines;
    Outcome r = nomina("import afiliaciones " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* text :
         {"empleado T02, concepto 1001: aporte no liquidado: el empleado no tiene afiliación "
          "(ESE) al servicio SA",
          "empleado T02, concepto 1002: aporte no liquidado: el empleado no tiene afiliación "
          "(ESE) al servicio PE"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("empleado T01"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("empleado T03"), std::string::npos) << r.out;
}

TEST_P(Office, AYearIsOpenedOnlyWithValuesThatArePesos) {
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    // Opening a year is the payroll role's; the office's user holds the administrator's.
    r = nomina("rights --user NOMINA --rol administrador");
    ASSERT_EQ(r.status, 0) << r.out;
    const struct {
        const char* options;
        const char* why;
    } bad[] = {
        {"--anio 2027 --salario-minimo -5 --auxilio-transporte 1 --uvt 1",
         "no es un valor en pesos"},
        {"--anio 2027 --salario-minimo 1,900,000 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: '1,900,000' no es un valor en pesos"},
        {"--anio 2027 --salario-minimo 1900000 --auxilio-transporte x --uvt 1",
         "--auxilio-transporte: 'x' no es un valor en pesos"},
        {"--anio 2027 --salario-minimo inf --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: 'inf' no es un valor en pesos"},
        {"--anio 2027 --salario-minimo 1900000 --auxilio-transporte nan --uvt 1",
         "--auxilio-transporte: 'nan' no es un valor en pesos"},
        {"--anio 2027 --salario-minimo 1e7 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: '1e7' no es un valor en pesos"},
        {"--anio 2027 --salario-minimo 9223372036854775808000 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: '9223372036854775808000' tiene demasiadas cifras"},
        {"--anio 2027 --salario-minimo 100000000 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: $ 100.000.000 no es un valor posible (debe ser menor que $ "
         "100.000.000)"},
        {"--anio 2027 --salario-minimo 1900000,005 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: '1900000,005' no es un valor en pesos enteros (sin centavos)"},
        {"--anio 2027 --salario-minimo 1900000 --auxilio-transporte 1 --uvt 0",
         "--uvt: el valor debe ser mayor que cero"},
        {"--anio 2027 --salario-minimo 1900000 --auxilio-transporte 0,00 --uvt 1",
         "--auxilio-transporte: el valor debe ser mayor que cero"},
        {"--anio 2027 --salario-minimo 0 --auxilio-transporte 1 --uvt 1",
         "--salario-minimo: el valor debe ser mayor que cero"},
        {"--anio 0001 --salario-minimo 1900000 --auxilio-transporte 1 --uvt 1",
         "--anio debe ser un año de 1900 a 2200: \"0001\""},
        {"--anio 1899 --salario-minimo 1900000 --auxilio-transporte 1 --uvt 1",
         "--anio debe ser un año de 1900 a 2200"},
        {"--anio 9999 --salario-minimo 1900000 --auxilio-transporte 1 --uvt 1",
         "--anio debe ser un año de 1900 a 2200"},
    };
    for (const auto& b : bad) {
        r = nomina(std::string("open-year ") + b.options);
        EXPECT_EQ(r.status, 2) << b.options << "\n" << r.out;
        EXPECT_NE(r.out.find(b.why), std::string::npos) << b.options << "\n" << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2027'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM DNH"), "0");
    // A payroll of the year not opened says how to open it.
    r = nomina("rights --user NOMINA --rol administrador");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(
        r.out.find("el periodo «enero de 2027, 1.ª quincena» de la nómina 01/01 no está en el "
                   "calendario de nómina: "
                   "el año 2027 no está abierto; ábralo con nomina open-year --anio 2027"),
        std::string::npos)
        << r.out;
    // A year whose legal values are there keeps them: another minimum wage refuses the
    // opening, and its calendars, written before, are undone with it.
    r = nomina(
        "open-year --anio 2026 --salario-minimo '$ 1.800.000' --auxilio-transporte 249.095 "
        "--uvt 52374");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("el año 2026 ya tiene SALARIOS $ 1.750.905 en ESSO (no $ 1.800.000): "
                         "open-year no cambia un valor legal ya escrito; no se escribió nada"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Fallas reportadas: 1"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CAT"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM DNH"), "0");
}

TEST_P(Office, InitLoadsTheReferenceDataOnceAndKeepsWhatTheOfficeChanged) {
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    // The clerk reads a short line per list, its counts as an office writes them; where each
    // file comes from goes to the trace. The standard configuration has no people.
    for (const char* line : {"  CIU (municipios): 1.370 filas (nuevas: 1.370)\n",
                             "  DEP (departamentos): 281 filas (nuevas: 281)\n",
                             "  PAIS (países): 249 filas (nuevas: 249)\n",
                             "  CCF (cajas de compensación familiar): 43 filas (nuevas: 43)\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("DIVIPOLA"), std::string::npos) << r.out;
    const std::string trace = testkit::read_file(dir_.file("t.txt"));
    for (const char* line :
         {"Datos de referencia CIU: Municipios y áreas no municipalizadas de Colombia",
          "Datos de referencia CCF: Las 43 cajas de compensación familiar"}) {
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    // The whole lists, the same on both engines: DIVIPOLA's and a place abroad of each other
    // country.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU"), "1370");
    EXPECT_EQ(value("SELECT COUNT(*) FROM DEP"), "281");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCF"), "43");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESS"), "62");
    EXPECT_EQ(value("SELECT C.NOMBRE || ', ' || D.NOMBRE || ', ' || P.NOMBRE FROM CIU C JOIN DEP D "
                    "ON D.DPTO = C.DPTO JOIN PAIS P ON P.PAIS = D.PAIS WHERE C.CIUDAD = '05266'"),
              "Envigado, Antioquia, Colombia");
    EXPECT_EQ(value("SELECT IDTERCERO || ' ' || NIT || '-' || DV || ' ' || CIU_UBC FROM CCF WHERE "
                    "CDG_CCF = 'CF03'"),
              "CCF03 890900842-6 05001");
    EXPECT_NE(r.out.find("Configuración estándar escrita"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT NOMBRE FROM CIU WHERE CIUDAD = '11001'"), "Bogotá D.C.");
    EXPECT_EQ(
        value("SELECT IDEN_ADM || '-' || DV || ' ' || CODIGO FROM ESS WHERE EMP_SS = 'EPS037'"),
        "900156264-2 EPS037");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM OGR"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CVR WHERE RELACION = 'EM'"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPT WHERE CONCEPTO IN ('0001', '0020', '1001', '1002', "
                    "'0601', '1100')"),
              "6");
    EXPECT_EQ(value("SELECT NIT || RAZON_SOCIAL FROM NOM WHERE TIPO_NOM = '01'"), "");
    const std::string concepts = value("SELECT COUNT(*) FROM CPT");
    // The office renames a municipality; init again adds nothing and keeps its name.
    const std::string file = dir_.file("ciu.csv");
    std::ofstream(file) << "CIUDAD;NOMBRE;DPTO\n11001;Bogotá, Distrito Capital;11\n";
    // Importing is the payroll role's; the office's user holds the administrator's.
    r = nomina("rights --user NOMINA --rol administrador");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("import municipios " + file + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("  CIU (municipios): 1.370 filas (nuevas: 0)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ya tiene " + concepts + " conceptos; se conserva como está"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT NOMBRE FROM CIU WHERE CIUDAD = '11001'"), "Bogotá, Distrito Capital");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU"), "1370");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPT"), concepts);
}

TEST_P(Office, ABakerysWholeJanuaryIsPaidDeclaredPostedAndExportedAsWorkedByHand) {
    const auto runs = bakery_month();
    for (const auto& [step, r] : runs) {
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    // docs/office-first-day.md works each figure of the minimum wage (P01) and of the
    // ordinary salary of 4,800,000 (P02): the same lines each fortnight, no transport subsidy
    // above two minimum wages, no fund below four, no withholding on P02's taxable income of
    // 61 UVT.
    rt::Connection c;
    ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO, PERIODO, CONCEPTO, CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = "
                  "'2027' AND MES = '01' AND EMPLEADO IN ('P01', 'P02') ORDER BY EMPLEADO, "
                  "PERIODO, CONCEPTO",
                  "{} {} {} {}", "|", c),
              "P01 1 0001 950000|P01 1 0020 135000|P01 1 0600 114000|P01 1 1001 38000|"
              "P01 1 1002 38000|P01 2 0001 950000|P01 2 0020 135000|P01 2 0600 114000|"
              "P01 2 1001 38000|P01 2 1002 38000|"
              "P02 1 0001 2400000|P02 1 0600 288000|P02 1 1001 96000|P02 1 1002 96000|"
              "P02 2 0001 2400000|P02 2 0600 288000|P02 2 1001 96000|P02 2 1002 96000");
    // The self-assessment: pension 16 %, health 4 % (the employer's 8.5 % exonerated below ten
    // minimum wages), risk class II 1.044 % rounded up to the hundred.
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, SERVICIO, EMP_SS, DIAS_COT, "
                                    "CAST(IBC AS INTEGER), CAST(COTIZ_OBL AS INTEGER), "
                                    "CAST(FONDO_SOLI AS INTEGER) FROM AMA WHERE ANO = '2027' AND "
                                    "MES = '01' AND EMPLEADO IN ('P01', 'P02') ORDER BY EMPLEADO, "
                                    "SERVICIO",
                                    "{} {} {} {} {} {} {}", "|", c),
              "P01 PE 230301 30 1900000 304000 0|P01 RP 14-28 30 1900000 19900 0|"
              "P01 SA EPS037 30 1900000 76000 0|"
              "P02 PE 25-14 30 4800000 768000 0|P02 RP 14-28 30 4800000 50200 0|"
              "P02 SA EPS010 30 4800000 192000 0");
    // Their PILA details: administrators, days, salary, bases, pension, fund, health, risk,
    // family fund, SENA and ICBF, exoneration and the work centre's activity.
    const std::string p01 = pila_detail("CC1023456789"), p02 = pila_detail("CC79456123");
    ASSERT_FALSE(p01.empty());
    ASSERT_FALSE(p02.empty());
    const struct {
        long pos, len;
        std::string p01, p02;
    } fields[] = {
        {26, 4, "0100", "0100"},
        {154, 30, "230301      EPS037      CCF24 ", "25-14       EPS010      CCF24 "},
        {184, 8, "30303030", "30303030"},
        {192, 10, "001900000 ", "004800000 "},
        {202, 36, "001900000001900000001900000001900000", "004800000004800000004800000004800000"},
        {238, 16, "0.16000000304000", "0.16000000768000"},
        {281, 18, std::string(18, '0'), std::string(18, '0')},
        {299, 34, "0000000000.04000000076000000000000", "0000000000.04000000192000000000000"},
        {381, 27, "0.0104400000000002000019900", "0.0104400000000002000050200"},
        {408, 16, "0.04000000076000", "0.04000000192000"},
        {424, 32, "0.000000000000000.00000000000000", "0.000000000000000.00000000000000"},
        {506, 9, "S14-28 2 ", "S14-28 2 "},
        {687, 7, "2108101", "2108101"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(p01, f.pos, f.len), f.p01);
        EXPECT_EQ(rt::sub(p02, f.pos, f.len), f.p02);
    }
    // Their books: the month's salary, transport and employer's pension on the expenses; what
    // is paid and what was withheld on salaries payable, the employee the third party; health
    // and pension payable to each one's administrator by its NIT; the provisions of severance
    // (8.33 % of salary and transport), its interest (1 %), the service bonus (8.33 %) and the
    // vacations (4.17 % of the salary); the family fund's 4 %; the risk the return declares.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO, NIT, "
                  "CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2027' AND MES = '01' AND "
                  "EMPLEADO IN ('P01', 'P02') GROUP BY COMPROBANTE, EMPLEADO, COD_CONTABLE, "
                  "TIPO, NIT ORDER BY COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO",
                  "{} {} {} {} {} {}", "|", c),
              "AUT P01 237006 CR 800256161 19900|AUT P01 510568 DB 1023456789 19900|"
              "AUT P02 237006 CR 800256161 50200|AUT P02 510568 DB 79456123 50200|"
              "NOM P01 237005 CR 900156264 76000|NOM P01 238030 CR 800144331 304000|"
              "NOM P01 250505 CR 1023456789 2170000|NOM P01 250505 DB 1023456789 152000|"
              "NOM P01 510506 DB 1023456789 1900000|NOM P01 510527 DB 1023456789 270000|"
              "NOM P01 510570 DB 1023456789 228000|"
              "NOM P02 237005 CR 800088702 192000|NOM P02 238030 CR 900336004 768000|"
              "NOM P02 250505 CR 79456123 4800000|NOM P02 250505 DB 79456123 384000|"
              "NOM P02 510506 DB 79456123 4800000|NOM P02 510570 DB 79456123 576000|"
              "PRF P01 237010 CR 1023456789 76000|PRF P01 510572 DB 1023456789 76000|"
              "PRF P02 237010 CR 79456123 192000|PRF P02 510572 DB 79456123 192000|"
              "PRV P01 261005 CR 1023456789 180761|PRV P01 261010 CR 1023456789 21700|"
              "PRV P01 261015 CR 1023456789 79230|PRV P01 261020 CR 1023456789 180761|"
              "PRV P01 510530 DB 1023456789 180761|PRV P01 510533 DB 1023456789 21700|"
              "PRV P01 510536 DB 1023456789 180761|PRV P01 510539 DB 1023456789 79230|"
              "PRV P02 261005 CR 79456123 399840|PRV P02 261010 CR 79456123 48000|"
              "PRV P02 261015 CR 79456123 200160|PRV P02 261020 CR 79456123 399840|"
              "PRV P02 510530 DB 79456123 399840|PRV P02 510533 DB 79456123 48000|"
              "PRV P02 510536 DB 79456123 399840|PRV P02 510539 DB 79456123 200160");
    // Each fortnight's pay slip shows the base its own deductions were taken on, 4 % of it
    // each: the second's half of the month's base too, though its line settles the month.
    for (const char* period : {"1", "2"}) {
        for (const auto& [employee, base] :
             {std::pair{"P01", "$ 950.000"}, std::pair{"P02", "$ 2.400.000"}}) {
            SCOPED_TRACE(std::string(employee) + " fortnight " + period);
            const Outcome slip = nomina(std::string("payslip --anio 2027 --mes 1 --periodo ") +
                                        period + " --empleado " + employee);
            ASSERT_EQ(slip.status, 0) << slip.out;
            const auto at = slip.out.find("Base de aportes del periodo (salud y pensión)");
            ASSERT_NE(at, std::string::npos) << slip.out;
            EXPECT_TRUE(rt::clip(slip.out.substr(at, slip.out.find('\n', at) - at))
                            .ends_with(std::string(" ") + base))
                << slip.out;
        }
    }
    // Every voucher of the month balanced, and each of the month's postings there.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT COMPROBANTE, CASE WHEN ROUND(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE "
                  "0 END), 2) = ROUND(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE 0 END), 2) THEN "
                  "'cuadrado' ELSE 'descuadrado' END FROM MCN WHERE ANO = '2027' AND MES = '01' "
                  "GROUP BY COMPROBANTE ORDER BY COMPROBANTE",
                  "{} {}", "|", c),
              "AUT cuadrado|NOM cuadrado|PRF cuadrado|PRV cuadrado");
    // The CSV export carries the whole movement: its debits and credits are the month's.
    double debits = 0, credits = 0;
    long lines = 0;
    for (const std::string& line : testkit::read_lines(dir_.file("contabilidad.csv"))) {
        if (line.empty()) continue;
        ++lines;
        const std::size_t last = line.rfind(','), side = line.rfind(',', last - 1);
        const double v = std::stod(line.substr(last + 1));
        (line.substr(side + 1, last - side - 1) == "DB" ? debits : credits) += v;
    }
    EXPECT_GT(lines, 0);
    const std::string month = testkit::query_value(
        "SELECT CAST(ROUND(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE 0 END), "
        "0) AS INTEGER) || ' ' || CAST(ROUND(SUM(CASE WHEN TIPO = 'CR' THEN "
        "VALOR ELSE 0 END), 0) AS INTEGER) FROM MCN WHERE ANO = '2027' AND "
        "MES = '01'",
        c);
    EXPECT_EQ(std::to_string(std::llround(debits)) + " " + std::to_string(std::llround(credits)),
              month);
    // And so do the totals the export shows.
    const Outcome& exported = runs[runs.size() - 2].second;
    for (const auto& [side, total] :
         {std::pair{"Débitos", debits}, std::pair{"Créditos", credits}}) {
        EXPECT_NE(exported.out.find(std::string(side) +
                                    " de los grupos escritos: " + host::money(std::round(total))),
                  std::string::npos)
            << exported.out;
    }
}

// Four hours of P01's daytime overtime in the second fortnight, a payroll novelty and no
// social-security one: the self-assessment declares the base the payroll deducted on, the
// salary with the overtime (labour code art. 127), and the PILA file says so.
TEST_P(Office, ABakerysOvertimeIsDeclaredOnTheBaseThePayrollDeductedOn) {
    // The sample file's first novelty as the template of the line.
    const std::string readme = NOMINA_README;
    const std::vector<std::string> sample =
        testkit::read_lines(readme.substr(0, readme.rfind('/')) + "/docs/import/NVN.csv");
    ASSERT_GE(sample.size(), 2u);
    const std::map<std::string, std::string> overtime = {{"ANO", "2027"},
                                                         {"MES", "01"},
                                                         {"PERIODO", "2"},
                                                         {"EMPLEADO", "P01"},
                                                         {"CONCEPTO", "0030"},
                                                         {"CANTIDAD", "4"},
                                                         {"HORAS", "4"},
                                                         {"VALOR", "0"},
                                                         {"F_P_LIQ", "2027-01-20"},
                                                         {"F_NOVEDAD", "2027-01-20"},
                                                         {"CCOSTO", ""}};
    std::istringstream names(sample[0]), values(sample[1]);
    std::string line;
    for (std::string name, v; std::getline(names, name, ';');) {
        if (!std::getline(values, v, ';')) v.clear();
        const auto o = overtime.find(name);
        line += (line.empty() ? "" : ";") + (o == overtime.end() ? v : o->second);
    }
    const std::string file = dir_.file("novedades-q2.csv");
    std::ofstream(file) << sample[0] << "\n" << line << "\n";
    const auto runs = bakery_month({"import NVN " + file});
    for (const auto& [step, r] : runs) {
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
    // 1,900,000 / 210 hours x 1.25 x 4 = 45,238; health and pension 4 % each on the
    // fortnight's 995,238.
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = "
                                    "'2027' AND MES = '01' AND PERIODO = '2' AND EMPLEADO = "
                                    "'P01' AND CONCEPTO IN ('0030', '1001', '1002') ORDER BY "
                                    "CONCEPTO",
                                    "{} {}", "|", c),
              "0030 45238|1001 39810|1002 39810");
    // The month's base is 1,945,238 on every service, the overtime its transitory variation
    // with its mark; health 4 % (77,809.52), pension 16 % (311,238.08) and risk 1.044 %
    // (20,308.28) up to the hundred.
    EXPECT_EQ(testkit::query_joined("SELECT SERVICIO, DIAS_COT, CAST(IBC AS INTEGER), "
                                    "CAST(COTIZ_OBL AS INTEGER), CAST(VALOR_VST AS INTEGER), "
                                    "CAST(SAL_BAS AS INTEGER) FROM AMA WHERE ANO = '2027' AND "
                                    "MES = '01' AND EMPLEADO = 'P01' ORDER BY SERVICIO",
                                    "{} {} {} {} {} {}", "|", c),
              "PE 30 1945238 311300 45238 1900000|RP 30 1945238 20400 45238 1900000|"
              "SA 30 1945238 77900 45238 1900000");
    // What the payroll deducted from him is the employee's 4 % of the declared base, to the
    // peso, on health and on pension.
    const double ibc = std::stod(
        value("SELECT IBC FROM AMA WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = 'P01' AND "
              "SERVICIO = 'SA'"));
    for (const char* code : {"1001", "1002"}) {
        EXPECT_EQ(testkit::query_value("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MLQ WHERE ANO = "
                                       "'2027' AND MES = '01' AND EMPLEADO = 'P01' AND "
                                       "CONCEPTO = '" +
                                           std::string(code) + "'",
                                       c),
                  std::to_string(std::llround(ibc * 0.04)))
            << code;
    }
    // The others as without the overtime.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE ANO = '2027' AND MES = '01' AND "
                                   "EMPLEADO <> 'P01' AND VALOR_VST <> 0",
                                   c),
              "0");
    // The integrated return's line and the PILA file carry the same bases and contributions.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT CAST(IBC_PENSION AS INTEGER), CAST(IBC_SALUD AS INTEGER), "
                  "CAST(IBC_ARP AS INTEGER), CAST(IBC_CCF AS INTEGER), CAST(COTIZ_PENSION AS "
                  "INTEGER), CAST(COTIZ_SALUD AS INTEGER), CAST(COTIZ_ARP AS INTEGER), VST FROM "
                  "MUA WHERE EMPLEADO = 'P01'",
                  "{} {} {} {} {} {} {} {}", "|", c),
              "1945238 1945238 1945238 1945238 311300 77900 20400 X");
    const std::string p01 = pila_detail("CC1023456789");
    ASSERT_FALSE(p01.empty());
    const struct {
        long pos, len;
        std::string text;
    } fields[] = {
        {145, 1, "X"},  // the transitory variation
        {192, 10, "001900000 "},
        {202, 36, "001945238001945238001945238001945238"},
        {238, 16, "0.16000000311300"},
        {299, 34, "0000000000.04000000077900000000000"},
        {381, 27, "0.0104400000000002000020400"},
        {408, 16, "0.04000000077900"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(p01, f.pos, f.len), f.text);
    }
}

// The SENA apprentice in the school stage (P04, contributor type 19, a support of 75 % of the
// minimum wage) and the integral salary of 30,000,000 (P03, contributions on its 70 %) of
// the same month, worked by hand in docs/office-first-day.md.
TEST_P(Office, ABakerysApprenticeAndIntegralSalaryAreDeclaredAsTheLawGives) {
    const auto runs = bakery_month();
    for (const auto& [step, r] : runs) EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
    // The apprentice pays neither health nor pension; the integral salary pays 4 % each and the
    // fund's 1 % on 21,000,000, and its withholding on 454.72 UVT of the month.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO, PERIODO, CONCEPTO, CAST(VALOR AS INTEGER) FROM MLQ WHERE ANO = "
                  "'2027' AND MES = '01' AND EMPLEADO IN ('P03', 'P04') ORDER BY EMPLEADO, "
                  "PERIODO, CONCEPTO",
                  "{} {} {} {}", "|", c),
              "P03 1 0001 15000000|P03 1 0600 1260000|P03 1 0601 105000|P03 1 1001 420000|"
              "P03 1 1002 420000|P03 1 1100 2706975|"
              "P03 2 0001 15000000|P03 2 0600 1260000|P03 2 0601 105000|P03 2 1001 420000|"
              "P03 2 1002 420000|P03 2 1100 2706975|"
              "P04 1 0001 712500|P04 1 0020 135000|P04 2 0001 712500|P04 2 0020 135000");
    // The apprentice's health is 12.5 % of one minimum wage, paid by the employer, and her
    // risk class II on the same minimum wage, with no pension in the school stage; the
    // integral salary's 70 % in every service, its health 12.5 % above ten minimum wages.
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, SERVICIO, EMP_SS, DIAS_COT, "
                                    "CAST(IBC AS INTEGER), CAST(COTIZ_OBL AS INTEGER), "
                                    "CAST(FONDO_SOLI AS INTEGER) FROM AMA WHERE ANO = '2027' AND "
                                    "MES = '01' AND EMPLEADO IN ('P03', 'P04') ORDER BY EMPLEADO, "
                                    "SERVICIO",
                                    "{} {} {} {} {} {} {}", "|", c),
              "P03 PE 230201 30 21000000 3360000 210000|P03 RP 14-28 30 21000000 219300 0|"
              "P03 SA EPS005 30 21000000 2625000 0|P04 RP 14-28 30 1900000 19900 0|"
              "P04 SA EPS037 30 1900000 237500 0");
    // Four employees in the file, their fund bases 1,900,000 + 4,800,000 + 21,000,000 and
    // none for the apprentice.
    const Outcome* pila = nullptr;
    for (const auto& [step, r] : runs) {
        if (step.rfind("pila --", 0) == 0) pila = &r;
    }
    ASSERT_NE(pila, nullptr);
    EXPECT_NE(pila->out.find("Encabezado: 4 empleados"), std::string::npos) << pila->out;
    const std::string p03 = pila_detail("CC51789456"), p04 = pila_detail("CC1001234567");
    ASSERT_FALSE(p03.empty());
    EXPECT_FALSE(p04.empty());
    const struct {
        long pos, len;
        std::string p03, p04;
    } fields[] = {
        {26, 4, "0100", "1900"},
        // The apprentice's salary declared as one minimum wage, her health's base (the
        // standard configuration's "Autol:SalAprendiz" M), not her support of 1,425,000.
        {192, 10, "030000000X", "001900000 "},
        {211, 9, "021000000", "001900000"},
        {238, 16, "0.16000003360000", "0.00000000000000"},
        {281, 18, "000105000000105000", std::string(18, '0')},
        {299, 34, "0000000000.12500002625000000000000", "0000000000.12500000237500000000000"},
        {399, 9, "000219300", "000019900"},
        {408, 16, "0.04000000840000", "0.00000000000000"},
        {424, 32, "0.020000004200000.03000000630000", "0.000000000000000.00000000000000"},
        {506, 1, "N", ""},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        EXPECT_EQ(rt::sub(p03, f.pos, f.len), f.p03);
        if (!p04.empty() && !f.p04.empty()) {
            EXPECT_EQ(rt::sub(p04, f.pos, f.len), f.p04);
        }
    }
    // The books: the integral salary on salaries, its withholding to the tax office's NIT, its
    // vacations' provision alone (4.17 % of the whole salary) and the parafiscal contributions
    // of ten minimum wages or more; the apprentice's health paid by the employer.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT COMPROBANTE, EMPLEADO, COD_CONTABLE, TIPO, NIT, "
                  "CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE ANO = '2027' AND MES = '01' AND "
                  "EMPLEADO = 'P03' AND COD_CONTABLE IN ('236505', '510506', '510539', '510569', "
                  "'510572', '510575', '510578') GROUP BY COMPROBANTE, EMPLEADO, COD_CONTABLE, "
                  "TIPO, NIT ORDER BY COMPROBANTE, COD_CONTABLE",
                  "{} {} {} {} {} {}", "|", c),
              "AUT P03 510569 DB 51789456 1785000|NOM P03 236505 CR 800197268 5413950|"
              "NOM P03 510506 DB 51789456 30000000|PRF P03 510572 DB 51789456 840000|"
              "PRF P03 510575 DB 51789456 630000|PRF P03 510578 DB 51789456 420000|"
              "PRV P03 510539 DB 51789456 1251000");
    // The school-stage apprentice (type 19) earns no severance, interest, service bonus or
    // vacations and pays no family fund: no provision and no parafiscal contribution.
    EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, COD_CONTABLE, TIPO, CAST(SUM(VALOR) AS "
                                    "INTEGER) FROM MCN WHERE ANO = '2027' AND MES = '01' AND "
                                    "EMPLEADO = 'P04' AND COMPROBANTE IN ('PRV', 'PRF') GROUP BY "
                                    "COMPROBANTE, COD_CONTABLE, TIPO ORDER BY COMPROBANTE, "
                                    "COD_CONTABLE",
                                    "{} {} {} {}", "|", c),
              "");
    // The apprentice's health and her risk, both the employer's, on the return's voucher.
    EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, COD_CONTABLE, CAST(SUM(VALOR) AS INTEGER) "
                                    "FROM MCN WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = "
                                    "'P04' AND COD_CONTABLE IN ('510568', '510569') GROUP BY "
                                    "COMPROBANTE, COD_CONTABLE ORDER BY COD_CONTABLE",
                                    "{} {} {}", "|", c),
              "AUT 510568 19900|AUT 510569 237500");
}

TEST_P(Office, AnOfficeMapsItsOwnChartOfAccountsAndEachBadRowIsRefusedWithItsLine) {
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    // The standard books as init wrote them: the chart, the vouchers, the rules.
    EXPECT_NE(r.out.find("  PUC (plan de cuentas): 59 filas (nuevas: 59)"), std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT CUENTA || ' ' || TIPO || ' ' || IND_TERCERO || ' ' || NIT FROM CCU "
                    "WHERE CONCEPTO = '1100' AND COMPROBANTE = 'NOM' ORDER BY TIPO"),
              "236505 C T 800197268");
    auto counts = [&] {
        return value(
            "SELECT (SELECT COUNT(*) FROM PUC) || ' ' || (SELECT COUNT(*) FROM PRO) || "
            "' ' || (SELECT COUNT(*) FROM CCO) || ' ' || (SELECT COUNT(*) FROM CBT) || ' "
            "' || (SELECT COUNT(*) FROM CCU)");
    };
    const std::string before = counts();
    EXPECT_EQ(before, "59 0 0 7 154");
    struct Case {
        const char* type;
        const char* text;
        std::vector<std::string> faults;
    } cases[] = {
        {"cuentas",
         "CUENTA;NOMCUENTA\n51A506;Sueldos\n0505;Sin clase\n",
         {"línea 2, campo CUENTA: '51A506' no es una cuenta del PUC: solo dígitos, el primero la "
          "clase (1 a 9)",
          "línea 3, campo CUENTA: '0505' no es una cuenta del PUC"}},
        {"cuentas",
         "CUENTA;NOMCUENTA\n720506;\n",
         {"línea 2, campo NOMCUENTA: no puede estar en blanco"}},
        {"terceros",
         "IDTERCERO;NIT;DV;RAZON_SOCIAL;CIUDAD\nSIND;900.123.456;1;Sindicato;11001\n"
         "FONDO;900123457;x;Fondo de empleados;11001\n",
         {"línea 2, campo NIT: '900.123.456' no es un NIT: solo dígitos",
          "línea 3, campo DV: 'x' no es un dígito de verificación"}},
        {"terceros",
         "IDTERCERO;NIT;RAZON_SOCIAL;CIUDAD\nFONDO;900123457;Fondo;99999\n",
         {"línea 2, campo CIUDAD: '99999' no existe en CIU"}},
        {"comprobantes",
         "COMPANIA;COMPROBANTE;DESCRIPCION\nPRINCIPAL;EGR;\n",
         {"línea 2, campo DESCRIPCION: no puede estar en blanco"}},
        {"reglas-contables",
         "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;NIT\n"
         "0001;NOM;L;N;;X;510506;E;\n"
         "1300;NOM;L;N;;C;237035;T;\n"
         "0001;ZZZ;L;N;;D;510506;E;\n"
         "0020;NOM;L;N;;D;510527;;\n",
         {"línea 2, campo TIPO: el lado 'X' no existe: D (débito) o C (crédito)",
          "línea 3, campo NIT: la regla de tercero T necesita su NIT",
          "línea 4, campo COMPROBANTE: el comprobante 'ZZZ' no existe (CBT)",
          "línea 5, campo NIT: la regla de tercero en blanco necesita su NIT"}},
        {"reglas-contables",
         "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO\n"
         "0001;NOM;L;N;;D;999999;E\n"
         "9999;NOM;L;N;;D;510506;E\n",
         {"línea 2, campo CUENTA: '999999' no existe en PUC",
          "línea 3, campo CONCEPTO: '9999' no existe en CPT"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const std::string file = dir_.file(std::string(k.type) + ".csv");
        std::ofstream(file) << k.text;
        r = nomina(std::string("import ") + k.type + " " + file + " --reemplazar");
        EXPECT_EQ(r.status, 1) << r.out;
        for (const std::string& f : k.faults) {
            EXPECT_NE(r.out.find(".csv: " + f), std::string::npos) << f << "\n" << r.out;
        }
        EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
    }
    EXPECT_EQ(counts(), before);
    // The office posts its plant's salaries to production cost: the account first, then the
    // rule of the salary's debit, found by its key and changed, not added beside it.
    const std::string chart = dir_.file("plan.csv");
    std::ofstream(chart) << "CUENTA;NOMCUENTA\n720506;Sueldos (costo de producción)\n";
    r = nomina("import cuentas " + chart);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string rules = dir_.file("reglas.csv");
    std::ofstream(rules)
        << "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;"
           "IND_CCO;ESTRUCTURA;IND_APLICA\n0001;NOM;L;N;;D;720506;E;Movimiento;"
           "CCOSTO;1\n";
    r = nomina("import reglas-contables " + rules);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--reemplazar"), std::string::npos) << r.out;
    r = nomina("import reglas-contables " + rules + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT CUENTA FROM CCU WHERE CONCEPTO = '0001' AND COMPROBANTE = 'NOM' AND "
                    "TIPO = 'D'"),
              "720506");
    EXPECT_EQ(counts(), "60 0 0 7 154");
    // Written back, the rules go in again unchanged.
    const std::string all = dir_.file("todas.csv");
    r = nomina("export reglas-contables " + all);
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("import reglas-contables " + all);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("154 filas (nuevas: 0, cambiadas: 0, sin cambios: 154)"),
              std::string::npos)
        << r.out;
}

TEST_P(Office, TwoInitsAndTwoOpeningsAtOnceWriteTheBooksAndTheAccountingYearOnce) {
    auto both = [&](const std::string& args) {
        Outcome a, b;
        std::thread ta([&] { a = nomina(args); });
        std::thread tb([&] { b = nomina(args); });
        ta.join();
        tb.join();
        return std::pair{a, b};
    };
    auto [a, b] = both("init");
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(value("SELECT (SELECT COUNT(*) FROM PUC) || ' ' || (SELECT COUNT(*) FROM CBT) || ' "
                    "' || (SELECT COUNT(*) FROM CCU)"),
              "59 7 154");
    auto [c, d] = both(
        "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    // One opens the year; the other finds it open, refused and counted.
    EXPECT_EQ(c.status + d.status, 2) << c.out << "\n" << d.out;
    const Outcome& refused = c.status == 2 ? c : d;
    EXPECT_NE(refused.out.find("el año 2027 ya está abierto"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("Fallas reportadas: 1"), std::string::npos) << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) || ' ' || MIN(MES) || ' ' || MAX(MES) || ' ' || SUM(CERRADO) "
                    "FROM CPC WHERE COMPANIA = 'PRINCIPAL' AND ANO = '2027'"),
              "12 01 12 0");
}

TEST_P(Office, ADemoOnANewFileIsInitsDatabaseWithTheDemoCompany) {
    Outcome r = nomina("demo");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Configuración estándar escrita"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Compañía de demostración creada"), std::string::npos) << r.out;
    // The same rows as init and then demo on another file.
    const std::string other = dir_.file("init-demo.db");
    for (const char* step : {"init", "demo"}) {
        const Outcome o = testkit::run_command(std::string(NOMINA_BIN) + " --trace " +
                                               dir_.file("t2.txt") + " " + step + " --db " + other);
        ASSERT_EQ(o.status, 0) << step << "\n" << o.out;
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(other)) << rt::driver_message();
    for (const char* table :
         {"CIU", "CCF", "ESS", "BCO", "DCT", "TNM", "CPT", "PUC", "CBT", "CCU", "EMP", "CPR"}) {
        SCOPED_TRACE(table);
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        EXPECT_EQ(value(sql), testkit::query_value(sql, c));
    }
    // Again on it changes nothing.
    r = nomina("demo");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ya tiene su compañía"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Datos de referencia"), std::string::npos) << r.out;
}

TEST_P(Office, ALaterYearsListReplacesItsFileByImportAndEachFaultNamesItsFileLine) {
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    // Next year's DIVIPOLA as reference/ would keep it: its source line, Bogotá renamed and a
    // new municipality.
    std::string readme = NOMINA_README;
    std::string later;
    for (std::string line :
         testkit::read_lines(readme.substr(0, readme.rfind('/')) + "/reference/CIU.csv")) {
        if (line == "11001;Bogotá D.C.;11") line = "11001;Bogotá, Distrito Capital;11";
        later += line + "\n";
    }
    later += "27086;Belén de Bajirá;27\n";
    const std::string file = dir_.file("CIU.csv");
    std::ofstream(file) << later;
    r = nomina("import municipios " + file);
    EXPECT_EQ(r.status, 1) << r.out;
    // The source lines count: Bogotá is the file's line 152.
    EXPECT_NE(r.out.find("línea 152: la fila CIUDAD=11001 ya existe y el archivo la cambia "
                         "(NOMBRE): no se cambia sin --reemplazar"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU"), "1370");
    r = nomina("import municipios " + file + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("1.371 filas (nuevas: 1, cambiadas: 1, sin cambios: 1.369)"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT NOMBRE || ' ' || DPTO FROM CIU WHERE CIUDAD = '27086'"),
              "Belén de Bajirá 27");
    EXPECT_EQ(value("SELECT NOMBRE FROM CIU WHERE CIUDAD = '11001'"), "Bogotá, Distrito Capital");
    // A municipality of a department that is not there is refused with its line.
    std::ofstream(file) << "# Lista de prueba, 2027\nCIUDAD;NOMBRE;DPTO\n05001;Medellín;05\n"
                           "98001;Ninguno;98\n";
    r = nomina("import municipios " + file + " --reemplazar");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("línea 4, campo DPTO: '98' no existe en DEP (DPTO)"), std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU WHERE CIUDAD = '98001'"), "0");
}

TEST_P(Office, TwoInitsAtOnceBothEndDoneAndLoadEachListOnce) {
    const std::string run =
        std::string(NOMINA_BIN) + " --trace " + dir_.file("t.txt") + " init --db " + db_;
    const Outcome r =
        testkit::run_command("( " + run + " > " + dir_.file("a.txt") + " 2>&1; echo $? >> " +
                             dir_.file("a.txt") + " ) & ( " + run + " > " + dir_.file("b.txt") +
                             " 2>&1; echo $? >> " + dir_.file("b.txt") + " ) & wait");
    ASSERT_EQ(r.status, 0) << r.out;
    long added = 0;
    for (const char* name : {"a.txt", "b.txt"}) {
        const std::vector<std::string> lines = testkit::read_lines(dir_.file(name));
        ASSERT_FALSE(lines.empty());
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        EXPECT_EQ(lines.back(), "0") << all;
        EXPECT_EQ(all.find("no se cargaron"), std::string::npos) << all;
        const std::string line = "  CIU (municipios): 1.370 filas (nuevas: ";
        const std::size_t at = all.find(line);
        ASSERT_NE(at, std::string::npos) << all;
        std::string count =
            all.substr(at + line.size(), all.find(')', at + line.size()) - at - line.size());
        std::erase(count, '.');
        added += std::stol(count);
    }
    // One of them wrote each place; the other found it there.
    EXPECT_EQ(added, 1370);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CIU"), "1370");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CCF"), "43");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESS"), "62");
}

INSTANTIATE_TEST_SUITE_P(Engines, Office, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
