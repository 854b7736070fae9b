// The price of each day's work on an office's own company (the bakery of docs/import/panaderia
// and employees of its own) on SQLite and on a server: a hire in February's second fortnight
// paid the days the commercial month gives it and declared alike; each hour priced by the
// week, the surcharges and the salary in force on its own day, within one fortnight; a raise
// with an unpaid leave declared as paid; severance after a raise on the salaries' average; the
// law's hours and surcharges as the floor of what a configuration pays; garnishments together
// against the law's shares. Every figure is worked by hand in docs/month-edges/hour-prices.md.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace hour_prices_test {

using Outcome = testkit::CommandResult;

std::string bakery_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/panaderia/" + type + ".csv";
}

// The bakery's employees and their own: two hires of February 2027's second fortnight (the
// 16th and the 28th), a baker on 2,310,000 since 2024 whose hours cross the law's dates, one
// raised on 10 January 2027, and one on 4,750,000 whose overtime meets the office's own
// settings; each in an area of its own that a run can take alone.
const char* const kEmployees =
    "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;F_ANTIGUEDAD;"
    "DIVISION;TIPO_COTIZANTE;REL_LABORAL;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;BANCO;"
    "CTA_BCO;IND_P_LIQ;AREA\n"
    "F16;Camila;Rojas;52222016;C;01;01;2027-02-16;2027-02-16;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220016;;F16\n"
    "F28;Andrés;Mora;79222028;C;01;01;2027-02-28;2027-02-28;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220028;;F28\n"
    "J01;Hernán;Castro;79222001;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220001;1;J01\n"
    "R01;Diana;Parra;52222002;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220002;1;R01\n"
    "A01;Mauricio;Vega;79222003;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220003;1;A01\n"
    "A02;Lucía;Ortiz;52222004;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220004;1;A02\n"
    "G01;Jairo;Peña;79222005;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220005;1;G01\n"
    "G02;Nelly;Suárez;52222006;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220006;1;G02\n"
    "G03;Óscar;Díaz;79222007;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220007;1;G03\n"
    "G04;Rubén;Ángel;79222010;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220010;1;G04\n"
    "G05;Marta;Muñoz;52222011;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220011;1;G05\n"
    "S01;Rosa;Cárdenas;52222008;C;01;01;2027-01-01;2027-01-01;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220008;;S01\n"
    "U01;Jorge;Lara;79222009;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20022220009;1;U01\n";
const char* const kSalaries =
    "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
    "F16;2027-02-16;2100000;;01;01;COP\n"
    "F28;2027-02-28;2400000;;01;01;COP\n"
    "J01;2024-01-02;2310000;;01;01;COP\n"
    "R01;2024-01-02;2160000;;01;01;COP\n"
    "R01;2027-01-10;2400000;;03;01;COP\n"
    "A01;2024-01-02;4750000;;01;01;COP\n"
    "A02;2024-01-02;4750000;;01;01;COP\n"
    "G01;2024-01-02;3000000;;01;01;COP\n"
    "G02;2024-01-02;3000000;;01;01;COP\n"
    "G03;2024-01-02;3000000;;01;01;COP\n"
    "G04;2024-01-02;3000000;;01;01;COP\n"
    "G05;2024-01-02;3000000;;01;01;COP\n"
    "S01;2027-01-01;2160000;;01;01;COP\n"
    "S01;2027-02-01;2400000;;03;01;COP\n"
    "U01;2024-01-02;2100000;;01;01;COP\n"
    "U01;2027-01-16;2400000;;03;01;COP\n";
const char* const kAffiliations =
    "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;SAL_INT;CODIGO_CT\n"
    "F16;52222016;EPS010;PRINCIPAL;SA;1;2100000;;\n"
    "F16;52222016;25-14;PRINCIPAL;PE;1;2100000;;\n"
    "F16;52222016;14-28;PRINCIPAL;RP;1;2100000;;2\n"
    "F28;79222028;EPS010;PRINCIPAL;SA;1;2400000;;\n"
    "F28;79222028;25-14;PRINCIPAL;PE;1;2400000;;\n"
    "F28;79222028;14-28;PRINCIPAL;RP;1;2400000;;2\n"
    "J01;79222001;EPS010;PRINCIPAL;SA;1;2310000;;\n"
    "J01;79222001;25-14;PRINCIPAL;PE;1;2310000;;\n"
    "J01;79222001;14-28;PRINCIPAL;RP;1;2310000;;2\n"
    "R01;52222002;EPS010;PRINCIPAL;SA;1;2400000;;\n"
    "R01;52222002;25-14;PRINCIPAL;PE;1;2400000;;\n"
    "R01;52222002;14-28;PRINCIPAL;RP;1;2400000;;2\n"
    "A01;79222003;EPS010;PRINCIPAL;SA;1;4750000;;\n"
    "A01;79222003;25-14;PRINCIPAL;PE;1;4750000;;\n"
    "A01;79222003;14-28;PRINCIPAL;RP;1;4750000;;2\n"
    "A02;52222004;EPS010;PRINCIPAL;SA;1;4750000;;\n"
    "A02;52222004;25-14;PRINCIPAL;PE;1;4750000;;\n"
    "A02;52222004;14-28;PRINCIPAL;RP;1;4750000;;2\n"
    "G01;79222005;EPS010;PRINCIPAL;SA;1;3000000;;\n"
    "G01;79222005;25-14;PRINCIPAL;PE;1;3000000;;\n"
    "G01;79222005;14-28;PRINCIPAL;RP;1;3000000;;2\n"
    "G02;52222006;EPS010;PRINCIPAL;SA;1;3000000;;\n"
    "G02;52222006;25-14;PRINCIPAL;PE;1;3000000;;\n"
    "G02;52222006;14-28;PRINCIPAL;RP;1;3000000;;2\n"
    "G03;79222007;EPS010;PRINCIPAL;SA;1;3000000;;\n"
    "G03;79222007;25-14;PRINCIPAL;PE;1;3000000;;\n"
    "G03;79222007;14-28;PRINCIPAL;RP;1;3000000;;2\n"
    "G04;79222010;EPS010;PRINCIPAL;SA;1;3000000;;\n"
    "G04;79222010;25-14;PRINCIPAL;PE;1;3000000;;\n"
    "G04;79222010;14-28;PRINCIPAL;RP;1;3000000;;2\n"
    "G05;52222011;EPS010;PRINCIPAL;SA;1;3000000;;\n"
    "G05;52222011;25-14;PRINCIPAL;PE;1;3000000;;\n"
    "G05;52222011;14-28;PRINCIPAL;RP;1;3000000;;2\n"
    "S01;52222008;EPS010;PRINCIPAL;SA;1;2160000;;\n"
    "S01;52222008;25-14;PRINCIPAL;PE;1;2160000;;\n"
    "S01;52222008;14-28;PRINCIPAL;RP;1;2160000;;2\n"
    "U01;79222009;EPS010;PRINCIPAL;SA;1;2100000;;\n"
    "U01;79222009;25-14;PRINCIPAL;PE;1;2100000;;\n"
    "U01;79222009;14-28;PRINCIPAL;RP;1;2100000;;2\n";
const char* const kGroupings =
    "OFICIO;AGRUPACION;DATO;DESCRIPCION\n"
    "P01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P03;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P04;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "F16;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "F28;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "J01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "R01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "A01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "A02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "G01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "G02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "G03;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "G04;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "G05;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "S01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "U01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n";
// The garnishment orders of 2025 (standing: no novelty names them): one court order of a
// fifth; two of a fifth each; a court order of a fifth beside alimony of 30 %, of 40 % and of
// half the salary, each court order registered before its alimony.
const char* const kOrders =
    "EMPLEADO;EMBARGO;CONCEPTO;RESOLUCION;F_RESOLUCION;F_INI;VALOR;FORMA_D;SLD_MXM;PAG_ACM;"
    "ESTADO;JUZGADO;POR_MAX;NRO_PROCESO\n"
    "G01;EJ1;1400;Auto 0101;2024-12-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 1 Civil "
    "Mun.;20;2024-00101\n"
    "G02;EJ2A;1400;Auto 0201;2024-11-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 2 Civil "
    "Mun.;20;2024-00201\n"
    "G02;EJ2B;1400;Auto 0202;2024-12-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 4 Civil "
    "Mun.;20;2024-00202\n"
    "G03;EJ3;1400;Auto 0301;2024-12-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 5 Civil "
    "Mun.;20;2024-00301\n"
    "G03;AL3;1401;Sentencia 0302;2024-12-10;2025-01-01;20000000;D;20000000;0;A;Juzgado 1 de "
    "Familia;30;2024-00302\n"
    "G04;EJ4;1400;Auto 0401;2024-12-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 6 Civil "
    "Mun.;20;2024-00401\n"
    "G04;AL4;1401;Sentencia 0402;2024-12-10;2025-01-01;20000000;D;20000000;0;A;Juzgado 2 de "
    "Familia;40;2024-00402\n"
    "G05;EJ5;1400;Auto 0501;2024-12-10;2025-01-01;5000000;D;5000000;0;A;Juzgado 7 Civil "
    "Mun.;20;2024-00501\n"
    "G05;AL5;1401;Sentencia 0502;2024-12-10;2025-01-01;20000000;D;20000000;0;A;Juzgado 3 de "
    "Familia;50;2024-00502\n";
// The hours of each case: the baker's daytime overtime on 14 and 15 July 2026 (the week of 44
// and of 42 hours), his Sunday work of 28 June and of 5 July (the Sunday rate of 80
// and of 90 %), his night surcharge by its schedule on 24 and 26 December 2025 (the
// night from 21:00 and from 19:00); the raised employee's overtime on 8 and 12 January 2027;
// ten hours of daytime overtime of A01 and A02 on 5 January 2027.
const char* const kNovelties =
    "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;F_P_LIQ;F_NOVEDAD;"
    "FECHA_INICIO;FECHA_FINAL;NUMERO\n"
    "01;01;2026;07;1;J01;0030;2;2;0;2026-07-14;2026-07-14;;;1\n"
    "01;01;2026;07;1;J01;0030;2;2;0;2026-07-15;2026-07-15;;;2\n"
    "01;01;2026;06;2;J01;0031;4;4;0;2026-06-28;2026-06-28;;;3\n"
    "01;01;2026;07;1;J01;0031;4;4;0;2026-07-05;2026-07-05;;;4\n"
    "01;01;2025;12;2;J01;0033;0;0;0;2025-12-24;2025-12-24;2025-12-24 19:00:00;"
    "2025-12-24 23:00:00;5\n"
    "01;01;2025;12;2;J01;0033;0;0;0;2025-12-26;2025-12-26;2025-12-26 19:00:00;"
    "2025-12-26 23:00:00;6\n"
    "01;01;2027;01;1;R01;0030;5;5;0;2027-01-08;2027-01-08;;;7\n"
    "01;01;2027;01;1;R01;0030;5;5;0;2027-01-12;2027-01-12;;;8\n"
    "01;01;2027;01;1;A01;0030;10;10;0;2027-01-05;2027-01-05;;;9\n"
    "01;01;2027;01;1;A02;0030;10;10;0;2027-01-05;2027-01-05;;;10\n";

class HourPrices : public OfficeCompanyTest {
  protected:
    HourPrices() : OfficeCompanyTest("precios.db") {}

    std::string written(const std::string& name, const char* text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string payroll(const std::string& year, const std::string& month,
                               const std::string& period, const std::string& employee = "") {
        std::string step = "payroll --anio " + year + " --mes " + month + " --periodo " + period;
        if (!employee.empty())
            step +=
                " --clasificacion Area --codigo-desde " + employee + " --codigo-hasta " + employee;
        return step;
    }
    static std::string closing(const std::string& year, const std::string& month,
                               const std::string& period) {
        return "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio " + year + " --mes " +
               month + " --periodo " + period;
    }
    // A command that must end with status 0 and no failure.
    void done(const std::string& step) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    // From init to every case's records: the bakery's files and its own employees', 2025 to
    // 2027 opened with their legal values.
    void set_up_company() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + bakery_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + bakery_file(t));
        steps.push_back("import EMP " + written("emp.csv", kEmployees));
        steps.push_back("import HSL " + written("hsl.csv", kSalaries));
        steps.push_back("import ESE " + written("ese.csv", kAffiliations));
        steps.push_back("import OGR " + written("ogr.csv", kGroupings));
        steps.push_back("import CTR " + bakery_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2025 --salario-minimo 1423500 --auxilio-transporte 200000 --uvt "
            "49799");
        steps.push_back(
            "open-year --anio 2026 --salario-minimo 1750905 --auxilio-transporte 249095 --uvt "
            "52374");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        steps.push_back("import NVN " + written("nvn.csv", kNovelties));
        steps.push_back("import EBE " + written("ebe.csv", kOrders));
        for (const std::string& step : steps) done(step);
    }
    // The lines of an employee's concepts in a period: concept, hours and value to the peso.
    std::string lines(const std::string& employee, const std::string& year,
                      const std::string& month, const std::string& period,
                      const std::string& concepts) {
        return joined(
            "SELECT CONCEPTO || ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) || ' ' || "
            "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = '" +
                employee + "' AND ANO = '" + year + "' AND MES = '" + month + "' AND PERIODO = '" +
                period + "' AND CONCEPTO IN (" + concepts + ") ORDER BY CONCEPTO, VALOR",
            "{}");
    }
};

// A hire in February's second fortnight is paid from the day he starts to the commercial
// month's 30th: the 16th his fortnight's 15 days, the 28th the 28th and the two days that
// complete February; the month's return declares the same days on the same base.
TEST_P(HourPrices, AFebruaryHireIsPaidAndDeclaredTheCommercialMonthsDays) {
    set_up_company();
    if (HasFailure()) return;
    for (const std::string& step :
         {payroll("2027", "2", "1"), closing("2027", "2", "1"), payroll("2027", "2", "2"),
          closing("2027", "2", "2"), std::string("self-assessment --anio 2027 --mes 2"),
          std::string("integrated-return --anio 2027 --mes 2"),
          "pila --anio 2027 --mes 2 --sucursal PRINCIPAL --archivo pila-02.txt --carpeta " +
              testkit::shell_word(dir_.path())})
        done(step);
    if (HasFailure()) return;
    // 2,100,000 a month: 15 days of 70,000, 105 hours; its transport subsidy of 15 days.
    EXPECT_EQ(lines("F16", "2027", "02", "2", "'0001', '0020'"),
              "0001 105 1050000|0020 105 135000");
    // 2,400,000 a month: 3 days of 80,000, 21 hours; 3 days of subsidy.
    EXPECT_EQ(lines("F28", "2027", "02", "2", "'0001', '0020'"), "0001 21 240000|0020 21 27000");
    // The month's PILA: the same days and bases, the hire marked from its day.
    std::vector<std::string> hires;
    for (const std::string& d : pila_details("pila-02.txt"))
        if (d.rfind("52222016 ", 0) == 0 || d.rfind("79222028 ", 0) == 0) hires.push_back(d);
    ASSERT_EQ(hires.size(), 2u) << testing::PrintToString(hires);
    // The hire marked, no transitory variation: the days' base is the salary of the days.
    EXPECT_EQ(hires[0],
              "52222016 ING=X 2027-02-16 15/15/15/15 "
              "001050000/001050000/001050000/001050000 "
              "000168000/000042000/000011000/000042000");
    EXPECT_EQ(hires[1],
              "79222028 ING=X 2027-02-28 03/03/03/03 "
              "000240000/000240000/000240000/000240000 "
              "000038400/000009600/000002600/000009600");
}

// Every hour is priced by the law in force on its own day, within one fortnight: the week of
// 44 hours to 14 July 2026 and of 42 from the 15th (Ley 2101 de 2021, art. 3); the night from
// 21:00 on 24 December 2025 and from 19:00 on the 26th (Ley 2466 de 2025). The Sunday rate
// changes on 1 July 2026, a fortnight's first day: 80 % on Sunday 28 June, 90 % on the 5th.
TEST_P(HourPrices, EachHourIsPricedByTheLawOfItsOwnDay) {
    set_up_company();
    if (HasFailure()) return;
    done(payroll("2026", "7", "1", "J01"));
    done(payroll("2026", "6", "2", "J01"));
    done(payroll("2025", "12", "2", "J01"));
    if (HasFailure()) return;
    struct Case {
        const char* what;
        const char* month;
        const char* period;
        const char* concepts;
        const char* lines;
    };
    const Case cases[] = {
        // 2,310,000 / 220 = 10,500 an hour to the 14th, / 210 = 11,000 from the 15th; the
        // fortnight's basic on the hours of its first day.
        {"la semana de 44 y de 42 horas", "07", "1", "'0001', '0030'",
         "0001 110 1155000|0030 2 26250|0030 2 27500"},
        // 4 hours at 10,500 x 1.80 and x 1.90.
        {"el domingo al 80 %", "06", "2", "'0031'", "0031 4 75600"},
        {"el domingo al 90 %", "07", "1", "'0031'", "0031 4 79800"},
        // 2 and 4 hours of 19:00-23:00 at 35 % of 10,500.
        {"la noche desde las 21 y desde las 19", "12", "2", "'0033'", "0033 2 7350|0033 4 14700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines("J01", c.month == std::string("12") ? "2025" : "2026", c.month, c.period,
                        c.concepts),
                  c.lines);
    }
}

// Overtime before a raise is paid at the salary it was worked at: the 8th at 2,160,000, the
// 12th at 2,400,000 from the 10th (art. 127 CST: the salary remunerates the service).
TEST_P(HourPrices, OvertimeBeforeARaiseIsPaidAtTheSalaryOfItsDay) {
    set_up_company();
    if (HasFailure()) return;
    done(payroll("2027", "1", "1", "R01"));
    if (HasFailure()) return;
    // 5 x 2,160,000 / 210 x 1.25 = 64,286; 5 x 2,400,000 / 210 x 1.25 = 71,429.
    EXPECT_EQ(lines("R01", "2027", "01", "1", "'0030'"), "0030 5 64286|0030 5 71429");
}

// The law is the floor of what an hour is paid: a row of the month's hours above the law's
// (230 for 2027, as an older database may hold it) prices on the law's 210; a concept's own
// factor above the law's surcharge (175 for one employee, as an agreement pays) is paid, and
// only to him.
TEST_P(HourPrices, TheLawIsTheFloorOfTheHoursAndTheFactor) {
    set_up_company();
    if (HasFailure()) return;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("INSERT INTO RLG (CLAVE, F_DESDE, VALOR, DESCRIPCION, FUENTE) VALUES "
                   "('HORAS_MES', '" +
                   rt::sql_date_text(rt::make_date(1, 1, 2027)) +
                   "', 230, 'Horas del mes de la oficina', 'La oficina')"))
            << rt::driver_message();
    }
    done("import variables-concepto " +
         written("cvr.csv",
                 "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO;DESCRIPCION\n"
                 "0030;EM;A02;MnjOFact;Alfanumerica;S;Factor de la convención\n"
                 "0030;EM;A02;FactorAdc;Numerica;175;Hora extra de la convención\n"));
    done(payroll("2027", "1", "1", "A01"));
    done(payroll("2027", "1", "1", "A02"));
    if (HasFailure()) return;
    // 10 x 4,750,000 / 210 x 1.25 = 282,738 (not / 230: 258,152); x 1.75 = 395,833.
    EXPECT_EQ(lines("A01", "2027", "01", "1", "'0001', '0030'"), "0001 105 2375000|0030 10 282738");
    EXPECT_EQ(lines("A02", "2027", "01", "1", "'0001', '0030'"), "0001 105 2375000|0030 10 395833");
}

// The garnishments against arts. 154 to 156 CST in the first fortnight of March 2025 (230
// hours a month): a basic of 1,500,000 (115 hours) of which the minimum wage's share,
// 1,423,500 x 115 / 230 = 711,750, is not garnishable; a fifth of the excess, 157,650, for
// the court orders together; alimony first, up to half the salary, and the court orders
// beside it no further than that half, 750,000.
TEST_P(HourPrices, TheGarnishmentsTakeWhatTheLawLetsThemTogether) {
    set_up_company();
    if (HasFailure()) return;
    std::vector<std::pair<std::string, Outcome>> runs;
    for (const char* e : {"G01", "G02", "G03", "G04", "G05"}) {
        const std::string step = payroll("2025", "3", "1", e);
        runs.emplace_back(step, nomina(step));
    }
    for (const auto& [step, r] : runs) {
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    if (HasFailure()) return;
    struct Case {
        const char* what;
        const char* employee;
        const char* lines;
    };
    const Case cases[] = {
        {"una orden de la quinta parte", "G01", "1400 0 157650"},
        // The first order registered takes the fifth; the second, what it left: nothing.
        {"dos órdenes de la quinta parte", "G02", "1400 0 157650"},
        // The court order its fifth, alimony 30 % of 1,500,000: 607,650, under half.
        {"la orden judicial y la de alimentos", "G03", "1400 0 157650|1401 0 450000"},
        // Alimony 40 %, 600,000: the court order's fifth shortened to the 150,000 left of half.
        {"los alimentos cerca de la mitad", "G04", "1400 0 150000|1401 0 600000"},
        // Alimony half the salary: nothing is left for the court order.
        {"los alimentos de la mitad", "G05", "1401 0 750000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(c.employee, "2025", "03", "1", "'1400', '1401'"), c.lines);
    }
    // The second order of G02 is named on the screen: it took nothing, and why.
    EXPECT_NE(runs[1].second.out.find("el embargo de la orden EJ2B (concepto 1400)"),
              std::string::npos)
        << runs[1].second.out;
    // So is G05's court order, which alimony left nothing.
    EXPECT_NE(
        runs[4].second.out.find("aviso: empleado G05: el embargo de la orden EJ5 (concepto "
                                "1400) no se pagó: los embargos ya descontados toman el 50 %"),
        std::string::npos)
        << runs[4].second.out;
}

// An order kept from before the import checked it against the law (30 % where art. 155 CST
// lets a fifth) is deducted at the law's share, and the failure it counts is named on the
// screen with its employee, concept, day and why, not in the trace file alone.
TEST_P(HourPrices, ACountedFailureIsNamedOnTheScreen) {
    set_up_company();
    if (HasFailure()) return;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE EBE SET POR_MAX = 30 WHERE EMBARGO = 'EJ1'"))
            << rt::driver_message();
    }
    const Outcome r = nomina(payroll("2025", "3", "1", "G01"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Fallas reportadas: 1"), std::string::npos) << r.out;
    EXPECT_EQ(lines("G01", "2025", "03", "1", "'1400'"), "1400 0 157650");
    EXPECT_NE(r.out.find("otras fallas de la liquidación: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nomina: empleado G01, concepto 1400, 01/03/2025: la orden EJ1 pide el "
                         "30 %, más del 20 % que permite la ley; se descuenta el 20 %"),
              std::string::npos)
        << r.out;
}

// A settlement after a raise in its last three months takes for severance the average of
// the salaries of the time served, under a year (art. 253 CST): S01, hired on 1 January 2027
// on 2,160,000, raised to 2,400,000 on 1 February, retires on 28 February.
TEST_P(HourPrices, ASettlementAfterARaiseAveragesTheSalariesForSeverance) {
    set_up_company();
    if (HasFailure()) return;
    for (const auto& [m, p] : std::vector<std::pair<const char*, const char*>>{
             {"1", "1"}, {"1", "2"}, {"2", "1"}, {"2", "2"}}) {
        done(payroll("2027", m, p, "S01"));
        done(closing("2027", m, p));
    }
    done("retire --empleado S01 --fecha 2027-02-28 --motivo 03");
    done("settlement --fecha 2027-02-28 --empleado S01");
    if (HasFailure()) return;
    // (30 x 2,160,000 + 30 x 2,400,000) / 60 = 2,280,000, with the transport subsidy of
    // 270,000: 2,550,000 x 60 / 360 = 425,000 (on the last salary, 445,000); its interest at
    // 12 % a year for 60 days, 8,500.
    EXPECT_EQ(joined("SELECT D.CONCEPTO, CAST(ROUND(D.VALOR) AS INTEGER) FROM LQD D JOIN LQE E "
                     "ON E.CNS = D.CNS_LQE WHERE E.EMPLEADO = 'S01' AND D.CONCEPTO IN ('0400', "
                     "'0401') ORDER BY D.CONCEPTO",
                     "{} {}"),
              "0400 425000|0401 8500");
}

// A raise and an unpaid leave in one month: the return declares the days worked at the salary
// in force on each of them, as the payroll paid them (art. 18 de la Ley 100 de 1993), and the
// family fund on the same base as the pension.
TEST_P(HourPrices, ARaiseAndAnUnpaidLeaveAreDeclaredAsPaid) {
    set_up_company();
    if (HasFailure()) return;
    done("import APE " + written("ape.csv",
                                 "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;FINIR;HRS_DIA\n"
                                 "LN-U01;U01;LN;2027-01-05;21;2027-01-05;7\n"));
    for (const char* p : {"1", "2"}) {
        done(payroll("2027", "1", p, "U01"));
        done(closing("2027", "1", p));
    }
    for (const std::string& step :
         {std::string("self-assessment --anio 2027 --mes 1"),
          std::string("integrated-return --anio 2027 --mes 1"),
          "pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila-01.txt --carpeta " +
              testkit::shell_word(dir_.path())})
        done(step);
    if (HasFailure()) return;
    // 12 days at 70,000 and 15 at 80,000: 2,040,000.
    EXPECT_EQ(lines("U01", "2027", "01", "1", "'0001'"), "0001 84 840000");
    EXPECT_EQ(lines("U01", "2027", "01", "2", "'0001'"), "0001 105 1200000");
    std::vector<std::string> details;
    for (const std::string& d : pila_details("pila-01.txt"))
        if (d.rfind("79222009 ", 0) == 0) details.push_back(d);
    // The days worked on what they were paid, the family fund on the pension's base; the
    // leave's 3 days at the salary of their days (3 x 70,000), without contributions.
    ASSERT_EQ(details.size(), 2u) << testing::PrintToString(details);
    EXPECT_EQ(details[0],
              "79222009 27/27/27/27 002040000/002040000/002040000/002040000 "
              "000326400/000081600/000021300/000081600");
    EXPECT_EQ(details[1],
              "79222009 SLN=X 2027-01-05 2027-01-07 03/03/03/03 "
              "000210000/000210000/000210000/000210000 "
              "000000000/000000000/000000000/000000000");
}

INSTANTIATE_TEST_SUITE_P(Engines, HourPrices, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace hour_prices_test
