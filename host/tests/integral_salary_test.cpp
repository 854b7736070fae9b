// An office's own small company with an integral salary, on SQLite and on a server: the
// integral salary marked once (the employee's labour relation) and refused at import when
// the marks disagree or the salary is below thirteen minimum wages, its contributions on
// 70 % through the payroll, the pay slip and the self-assessment; and an employee whose
// contributor type is missing left out of nothing in silence.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The company's files: a baker on a salary of his own and a manager on an integral salary
// of 26,000,000 a month (13 minimum wages of 2027 are 24,700,000).
const char* const kClass =
    "TIPO_NOM;CLASE_NOM;DESCRIPCION;NIT;RAZON_SOCIAL\n"
    "01;01;Nómina quincenal;900765432;Hornos del Valle S.A.S.\n";
const char* const kEmployees =
    "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
    "F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;"
    "BANCO;CTA_BCO;IND_P_LIQ;REL_LABORAL\n"
    "H01;Jorge Iván;Mejía;71222333;C;01;01;2025-02-01;2025-02-01;PRINCIPAL;01;11001;11001;CF24;"
    "1;TRF;1007;20011112221;1;\n"
    "H04;Claudia;Salazar;52444555;C;01;01;2023-05-02;2023-05-02;PRINCIPAL;01;11001;11001;CF24;"
    "1;TRF;1051;45011112224;1;INT\n";
const char* const kSalaries =
    "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA;TPSALARIO\n"
    "H01;2027-01-01;2000000;03;01;COP;N\n"
    "H04;2027-01-01;26000000;03;01;COP;I\n";
const char* const kAffiliations =
    "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;CODIGO_CT;SAL_INT\n"
    "H01;71222333;EPS037;PRINCIPAL;SA;1;2000000;;N\n"
    "H01;71222333;230301;PRINCIPAL;PE;1;2000000;;N\n"
    "H01;71222333;14-28;PRINCIPAL;RP;1;2000000;1;N\n"
    "H04;52444555;EPS010;PRINCIPAL;SA;1;26000000;;S\n"
    "H04;52444555;25-14;PRINCIPAL;PE;1;26000000;;S\n"
    "H04;52444555;14-28;PRINCIPAL;RP;1;26000000;1;S\n";
const char* const kGroupings =
    "OFICIO;AGRUPACION;DATO;DESCRIPCION\n"
    "H01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "H04;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n";
const char* const kBranches =
    "SUCURSAL;NIT;DV;NOMBRE_SUC;ARP;CIUDAD;DPTO;COD_PILA;NOMBRE_PILA;DESCRIPCION\n"
    "PRINCIPAL;900765432;6;Hornos del Valle S.A.S.;14-28;11001;11;01;PRINCIPAL;Planta\n";
const char* const kBranchEntities =
    "EMP_SS;SUCURSAL;SERVICIO;APORTE;APORTE_TR;CODIGO\n"
    "EPS010;PRINCIPAL;SA;125;320;EPS010\n"
    "EPS037;PRINCIPAL;SA;125;320;EPS037\n"
    "25-14;PRINCIPAL;PE;160;250;25-14\n"
    "230301;PRINCIPAL;PE;160;250;230301\n"
    "14-28;PRINCIPAL;RP;5.22;0;14-28\n";

class IntegralOffice : public OfficeCompanyTest {
  protected:
    IntegralOffice() : OfficeCompanyTest("hornos.db") {}
    void exec(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec(sql)) << rt::driver_message();
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path) << text;
        return path;
    }
    Outcome import(const std::string& type, const std::string& text,
                   const std::string& extra = {}) {
        return nomina("import " + type + " " + file(type + ".csv", text) + extra);
    }
    // The database, the company's class, the year 2027 opened and the employees.
    void company() {
        Outcome r = nomina("init");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("rights --user NOMINA --rol administrador");
        ASSERT_EQ(r.status, 0) << r.out;
        r = import("clases-nomina", kClass, " --reemplazar");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000");
        ASSERT_EQ(r.status, 0) << r.out;
        r = import("empleados", kEmployees);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // The rest of the company's files, and both fortnights of January paid and closed.
    void january() {
        for (const auto& [type, text] :
             {std::pair{"salarios", kSalaries}, std::pair{"afiliaciones", kAffiliations},
              std::pair{"agrupaciones", kGroupings}, std::pair{"sucursales", kBranches},
              std::pair{"entidades-sucursal", kBranchEntities}}) {
            const Outcome r = import(type, text);
            ASSERT_EQ(r.status, 0) << type << "\n" << r.out;
        }
        // The work centre's class with its economic activity, seven digits in the PILA file.
        const Outcome r = import("clases-riesgo",
                                 "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO;CODIGOCIIU;CODIGOADIC\n"
                                 "1;Riesgo clase I: administración y oficinas;5.22;1;8211;01\n",
                                 " --reemplazar");
        ASSERT_EQ(r.status, 0) << r.out;
    }
};

TEST_P(IntegralOffice, MarksThatDisagreeOrASalaryBelowThirteenMinimumWagesAreRefused) {
    company();
    if (HasFatalFailure()) return;
    const std::string salaries = "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;TPSALARIO\n";
    const std::string affiliations =
        "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_REP;SAL_INT\n";
    const struct {
        const char* what;
        const char* type;
        std::string text;
        const char* fault;
    } cases[] = {
        {"an integral salary row of an ordinary employee", "salarios",
         salaries + "H01;2027-01-01;30000000;03;01;I\n",
         "línea 2, campo TPSALARIO: dice salario integral (I) y el empleado H01 no lo es: "
         "EMP.REL_LABORAL ''; el salario integral es REL_LABORAL 'INT' (REL_SALIN del año "
         "2027): marque los dos o ninguno"},
        {"an ordinary salary row of an integral employee", "salarios",
         salaries + "H04;2027-01-01;26000000;03;01;N\n",
         "línea 2, campo TPSALARIO: dice salario ordinario (N) y el empleado H04 es de salario "
         "integral (EMP.REL_LABORAL 'INT')"},
        // 13 x 1,900,000 = 24,700,000: one peso less is refused, unmarked rows too.
        {"an integral salary one peso below the floor", "salarios",
         salaries + "H04;2027-01-01;24699999;03;01;\n",
         "línea 2, campo SALARIO_MES: el salario integral de H04 desde 2027-01-01, $ 24.699.999 "
         "al mes, es menor que trece salarios mínimos de 2027 ($ 24.700.000 con el mínimo de "
         "$ 1.900.000: diez salarios y el 30 % de factor prestacional, art. 132 CST)"},
        {"an integral affiliation of an ordinary employee", "afiliaciones",
         affiliations + "H01;71222333;EPS037;PRINCIPAL;SA;2000000;S\n",
         "línea 2, campo SAL_INT: dice salario integral (S) y el empleado H01 no lo es"},
        {"an ordinary affiliation of an integral employee", "afiliaciones",
         affiliations + "H04;52444555;EPS010;PRINCIPAL;SA;26000000;N\n",
         "línea 2, campo SAL_INT: dice salario no integral (N) y el empleado H04 es de salario "
         "integral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = import(c.type, c.text);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM HSL"), "0");
        EXPECT_EQ(value("SELECT COUNT(*) FROM ESE"), "0");
    }
    // The floor itself passes; a blank mark is stored as the employee's.
    Outcome r = import("salarios", salaries + "H04;2027-01-01;24700000;03;01;\n" +
                                       "H01;2027-01-01;2000000;03;01;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    r = import("afiliaciones", affiliations + "H04;52444555;EPS010;PRINCIPAL;SA;24700000;S\n" +
                                   "H01;71222333;EPS037;PRINCIPAL;SA;2000000;\n");
    ASSERT_EQ(r.status, 0) << r.out;

    // The employee's mark changed against what is in: refused, naming both, nothing changed.
    const struct {
        const char* what;
        std::string from, to;
        const char* fault;
    } changes[] = {
        {"the ordinary employee made integral below the floor", "1;\nH04", "1;INT\nH04",
         "línea 2, campo REL_LABORAL: el salario integral de H01 desde 2027-01-01, $ 2.000.000 "
         "al mes, es menor que trece salarios mínimos de 2027"},
        {"the integral employee made ordinary", "1;INT\n", "1;\n",
         "línea 3, campo REL_LABORAL: EMP.REL_LABORAL '' no es de salario integral y su "
         "historia salarial (HSL) del 2027-01-01 dice TPSALARIO I (integral)"},
    };
    const std::string employees = kEmployees;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        std::string text = employees;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        r = import("empleados", text, " --reemplazar");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
    }
    EXPECT_EQ(joined("SELECT EMPLEADO, REL_LABORAL FROM EMP ORDER BY EMPLEADO", "{}={}"),
              "H01=|H04=INT");
}

TEST_P(IntegralOffice, AnIntegralSalaryContributesOnItsSeventyPercent) {
    company();
    if (HasFatalFailure()) return;
    january();
    if (HasFatalFailure()) return;
    Outcome r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << r.out;
    // H04's fortnight: half of 26,000,000 is 13,000,000, its 70 % 9,100,000; health and
    // pension 4 % of it, 364,000 each; the solidarity fund 1 % (9,100,000 projected to the
    // month is 18,200,000, 9.6 minimum wages), 91,000; the employer's pension 12 %,
    // 1,092,000. H01: 1,000,000, health and pension 40,000 each, transport 135,000.
    const struct {
        const char* employee;
        const char* concept_code;
        const char* value;
        const char* base;
    } lines[] = {
        {"H01", "0001", "1000000", "2000000"},   {"H01", "0020", "135000", "270000"},
        {"H01", "1001", "40000", "1000000"},     {"H01", "1002", "40000", "1000000"},
        {"H04", "0001", "13000000", "26000000"}, {"H04", "1001", "364000", "9100000"},
        {"H04", "1002", "364000", "9100000"},    {"H04", "0601", "91000", "9100000"},
        {"H04", "0600", "1092000", "9100000"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(std::string(l.employee) + " " + l.concept_code);
        EXPECT_EQ(
            value(std::string("SELECT CAST(SUM(VALOR) AS INTEGER) || '/' || "
                              "CAST(ROUND(MAX(BASE), 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = '") +
                  l.employee + "' AND CONCEPTO = '" + l.concept_code +
                  "' AND ANO = '2027' AND MES = '01' AND PERIODO = '1'"),
            std::string(l.value) + "/" + l.base);
    }
    // The slip's contribution base is health's and pension's, not the withholding's.
    const std::string pdf = dir_.file("slip.pdf");
    const Outcome slip =
        nomina("payslip --anio 2027 --mes 1 --periodo 1 --empleado H04 --pdf " + pdf);
    EXPECT_EQ(slip.status, 0) << slip.out;
    const Outcome page = testkit::run_command("pdftotext -layout " + pdf + " -");
    for (const std::string& text : {slip.out, page.out}) {
        const auto at = text.find("Base de aportes del periodo (salud y pensión)");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string line = rt::clip(text.substr(at, text.find('\n', at) - at));
        EXPECT_TRUE(line.ends_with(" $ 9.100.000")) << line;
    }
    for (const char* step :
         {"close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2", "self-assessment --anio 2027 --mes 1"}) {
        r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("Fallas de la autoliquidación: 0"), std::string::npos) << r.out;
    // The month of H04 on 70 % of 26,000,000, 18,200,000 for every service, each record with
    // the whole salary: health 12.5 % (an integral salary is not exonerated), 2,275,000;
    // pension 16 %, 2,912,000, and the fund's 1 %, 182,000; risk 0.522 %, 95,004 rounded up
    // to the hundred, 95,100. H01's 2,000,000: health 4 %, pension 16 %, risk 10,440 to 10,500.
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, DIAS_COT, CAST(SALARIO AS INTEGER), "
                     "CAST(IBC AS INTEGER), CAST(COTIZ_OBL AS INTEGER), "
                     "CAST(FONDO_SOLI AS INTEGER) FROM AMA WHERE ANO = '2027' AND MES = '01' "
                     "ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {} {}"),
              "H01 PE 30 2000000 2000000 320000 0|H01 RP 30 2000000 2000000 10500 0|"
              "H01 SA 30 2000000 2000000 80000 0|"
              "H04 PE 30 26000000 18200000 2912000 182000|"
              "H04 RP 30 26000000 18200000 95100 0|"
              "H04 SA 30 26000000 18200000 2275000 0");
    // The return's line on the same 70 %: the family fund's 4 %, 728,000, SENA's 2 %, 364,000,
    // and ICBF's 3 %, 546,000 (no exoneration for an integral salary); the PILA file's detail
    // carries the whole salary marked integral and the four bases of 70 %.
    r = nomina("integrated-return --anio 2027 --mes 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("días pen/sal/rie/caja 30/30/30/30 IBC $ 18.200.000/$ 18.200.000/"
                         "$ 18.200.000/$ 18.200.000 aportes pen/sal/rie/caja/sena/icbf "
                         "$ 2.912.000/$ 2.275.000/$ 95.100/$ 728.000/$ 364.000/$ 546.000"),
              std::string::npos)
        << r.out;
    r = nomina("pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila.txt --carpeta " +
               testkit::shell_word(dir_.path()));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> file = testkit::read_lines(dir_.file("pila.txt"));
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(rt::sub(file[2], 8, 18), "CC52444555        ");
    EXPECT_EQ(rt::sub(file[2], 192, 10), "026000000X");
    EXPECT_EQ(rt::sub(file[2], 202, 36), "018200000018200000018200000018200000");
}

TEST_P(IntegralOffice, AnIntegralSalaryBelowTheYearsFloorIsAFailureOfPayrollAndSelfAssessment) {
    // Brought in before 2027 is opened: 24,000,000 passes 2026's thirteen minimum wages
    // (22,761,765) and is below 2027's 24,700,000.
    Outcome r = nomina("init");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina("rights --user NOMINA --rol administrador");
    ASSERT_EQ(r.status, 0) << r.out;
    r = import("clases-nomina", kClass, " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    r = import("empleados", kEmployees);
    ASSERT_EQ(r.status, 0) << r.out;
    std::string salaries = kSalaries;
    salaries.replace(salaries.find("26000000"), 8, "24000000");
    r = import("salarios", salaries);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& [type, text] :
         {std::pair{"afiliaciones", kAffiliations}, std::pair{"agrupaciones", kGroupings},
          std::pair{"sucursales", kBranches}, std::pair{"entidades-sucursal", kBranchEntities}}) {
        r = import(type, text);
        ASSERT_EQ(r.status, 0) << type << "\n" << r.out;
    }
    r = nomina(
        "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
        "--uvt 54000");
    ASSERT_EQ(r.status, 0) << r.out;
    // Computed all the same, and a failure that names her.
    r = nomina("payroll --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("salarios integrales menores que trece salarios mínimos (fallas): 1"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("empleado H04: salario integral de $ 24.000.000 al mes, menor que trece "
                         "salarios mínimos ($ 24.700.000 con el mínimo de $ 1.900.000"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("empleado H01"), std::string::npos) << r.out;
    EXPECT_EQ(value("SELECT CAST(VALOR AS INTEGER) FROM MLQ WHERE EMPLEADO = 'H04' AND "
                    "CONCEPTO = '1001'"),
              "336000");
    r = nomina("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Empleados autoliquidados con fallas: 1\n  H04 Salazar Claudia: su "
                         "salario integral de $ 24.000.000 al mes es menor que trece salarios "
                         "mínimos ($ 24.700.000, art. 132 CST)"),
              std::string::npos)
        << r.out;
}

TEST_P(IntegralOffice, AnEmployeeWithoutAContributorTypeOfTcotIsLeftOutOfNothingInSilence) {
    company();
    if (HasFatalFailure()) return;
    january();
    if (HasFatalFailure()) return;
    // The work centre's activity, which the file's detail carries.
    Outcome r = import("clases-riesgo",
                       "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO;CODIGOCIIU;CODIGOADIC\n"
                       "1;Riesgo clase I: panadería;5.22;1;1081;01\n",
                       " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* step :
         {"payroll --anio 2027 --mes 1 --periodo 1",
          "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2"}) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    // The baker's contributor type is one TCOT does not hold (a row the office removed).
    exec("UPDATE EMP SET TIPO_COTIZANTE = '99' WHERE EMPLEADO = 'H01'");
    const std::string reason =
        "su tipo de cotizante 99 no está en la tabla de tipos de cotizante (TCOT)";
    r = nomina("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(
        r.out.find("Empleados autoliquidados con fallas: 1\n  H01 Mejía Jorge Iván: " + reason),
        std::string::npos)
        << r.out;
    // The return writes his line, and says that no PILA file can carry it.
    r = nomina("integrated-return --anio 2027 --mes 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Empleados con líneas que el archivo PILA no puede llevar (fallas): 1\n"
                         "  H01 Mejía Jorge Iván: " +
                         reason),
              std::string::npos)
        << r.out;
    const std::string lines = r.out;
    r = nomina("pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila.txt --carpeta " +
               testkit::shell_word(dir_.path()));
    EXPECT_EQ(r.status, 1) << lines << r.out;
    EXPECT_NE(r.out.find("Encabezado: 1 empleados"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Empleados con líneas de la planilla integrada que el archivo no lleva "
                         "(fallas): 1"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("empleado H01 (Mejía Jorge Iván): " + reason), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Fallas de la exportación: 0"), std::string::npos) << r.out;
    // A script reads him in the document too.
    r = nomina(
        "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-json.txt --json "
        "--carpeta " +
        testkit::shell_word(dir_.path()));
    EXPECT_EQ(r.status, 1) << r.out;
    const auto listed = r.out.find("\"sin_llevar\": [");
    EXPECT_NE(listed, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"empleado\": \"H01\"", listed), std::string::npos) << r.out;
    // The file read back against the branch's lines of the return: his record is missing.
    r = nomina("pila-review --archivo " + testkit::shell_word(dir_.file("pila.txt")));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Planilla integrada de 2027/01, sucursal PRINCIPAL: faltan en el "
                         "archivo 1 empleado"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Verificación fallida: el empleado H01 (Mejía Jorge Iván), documento "
                         "71222333, tiene líneas de la planilla integrada de 2027/01 en la "
                         "sucursal PRINCIPAL y el archivo no lo lleva: " +
                         reason),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Verificaciones: todas correctas"), std::string::npos) << r.out;
}

// The posting carries every employee the posted periods paid. Only the demo company has books
// to post to today; an employee record removed after his fortnight was paid is one that no
// line can carry.
TEST(PostingLeftOut, AnEmployeeThePeriodPaidAndNoLineCarriesIsAFailureNamingHim) {
    testkit::TempDir dir;
    std::string schema;
    const std::string db =
        testkit::made_test_database(dir.file("n.db"), schema, NOMINA_BIN,
                                    {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
                                     "--user ana rights --grant demla:WicContMLQ"},
                                    dir.file("trace.txt"));
    ASSERT_FALSE(db.empty()) << rt::driver_message();
    const auto post = [&] {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir.file("t.txt") +
                                    " --db " + testkit::shell_word(db) +
                                    " --user ana post --ano-contable 2026 --mes-contable 12 2>&1");
    };
    Outcome r = post();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("sin contabilizar"), std::string::npos) << r.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        ASSERT_TRUE(c.exec("DELETE FROM EMP WHERE EMPLEADO = 'E001'")) << rt::driver_message();
    }
    r = post();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Empleado sin contabilizar (falla) en el periodo 01/01 2026-12-1: E001: "
                         "su movimiento del periodo (conceptos 0001"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("no dejó ninguna línea en la contabilización: el empleado no está en "
                         "EMP"),
              std::string::npos)
        << r.out;
    if (!schema.empty() && rt::process_connection().open(db)) testkit::drop_test_database(schema);
    rt::process_connection().close();
}

INSTANTIATE_TEST_SUITE_P(Engines, IntegralOffice, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
