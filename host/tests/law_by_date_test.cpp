// The law of each period's own date on an office's own company (the bakery of
// docs/import/panaderia and four employees of its own) on SQLite and on a server: the hours of
// the month of 2025, mid-2026 and 2027, the night start on either side of 25 December 2025,
// holiday work on a Saturday that is no holiday, commissions' Sundays over the days worked,
// the transport subsidy against the month's salary with its commissions, voluntary pension
// under and over its limits, the withholding's caps by the period's date, SENA and ICBF in
// the month's accrual, the
// school-stage apprentice without vacations, a novelty without a cost centre. Every figure
// is worked by hand in docs/month-edges/law-by-date.md.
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
namespace law_by_date_test {

using Outcome = testkit::CommandResult;

std::string bakery_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/panaderia/" + type + ".csv";
}

// The bakery's employees and four more: a guard of the operations' cost centre on
// 2,300,000 since 2024, a salesman on the minimum wage with commissions, and two employees on
// 10,000,000 who save in voluntary pension, each in an area of its own that a run can take
// alone. The bakery's occupation groupings without the
// one that named its integral employee for SENA and ICBF: the law names him.
const char* const kEmployees =
    "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;F_ANTIGUEDAD;"
    "DIVISION;TIPO_COTIZANTE;REL_LABORAL;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;BANCO;"
    "CTA_BCO;IND_P_LIQ;CCOSTO;AREA\n"
    "L01;Wilson;Barrios;72111001;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20011110001;1;OPER;L01\n"
    "L02;Sonia;Mejía;52111002;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20011110002;1;;L02\n"
    "L03;Ricardo;Páez;79111003;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20011110003;1;;L03\n"
    "L04;Adriana;Lozano;52111004;C;01;01;2024-01-02;2024-01-02;PRINCIPAL;01;;11001;11001;CF24;1;"
    "TRF;1007;20011110004;1;;L04\n";
const char* const kSalaries =
    "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
    "L01;2024-01-02;2300000;;01;01;COP\n"
    "L02;2027-01-01;1900000;;03;01;COP\n"
    "L03;2024-01-02;10000000;;01;01;COP\n"
    "L04;2024-01-02;10000000;;01;01;COP\n";
const char* const kAffiliations =
    "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;SAL_INT;CODIGO_CT\n"
    "L01;72111001;EPS010;PRINCIPAL;SA;1;2300000;;\n"
    "L01;72111001;25-14;PRINCIPAL;PE;1;2300000;;\n"
    "L01;72111001;14-28;PRINCIPAL;RP;1;2300000;;2\n"
    "L02;52111002;EPS010;PRINCIPAL;SA;1;1900000;;\n"
    "L02;52111002;25-14;PRINCIPAL;PE;1;1900000;;\n"
    "L02;52111002;14-28;PRINCIPAL;RP;1;1900000;;2\n"
    "L03;79111003;EPS010;PRINCIPAL;SA;1;10000000;;\n"
    "L03;79111003;25-14;PRINCIPAL;PE;1;10000000;;\n"
    "L03;79111003;14-28;PRINCIPAL;RP;1;10000000;;2\n"
    "L04;52111004;EPS010;PRINCIPAL;SA;1;10000000;;\n"
    "L04;52111004;25-14;PRINCIPAL;PE;1;10000000;;\n"
    "L04;52111004;14-28;PRINCIPAL;RP;1;10000000;;2\n";
const char* const kGroupings =
    "OFICIO;AGRUPACION;DATO;DESCRIPCION\n"
    "P01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P03;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "P04;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "L01;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "L02;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "L03;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n"
    "L04;SEGURIDAD_SOCIAL;S;Afiliado a seguridad social\n";
// The operations' cost centre posts to the production costs (7205..).
const char* const kAccounts =
    "CUENTA;NOMCUENTA;CNSPUC_GP\n"
    "720506;Sueldos;720506\n720512;Jornales;720512\n720515;Horas extras y recargos;720515\n"
    "720518;Comisiones;720518\n720524;Incapacidades;720524\n720527;Auxilio de transporte;720527\n"
    "720530;Cesantías;720530\n720533;Intereses sobre cesantías;720533\n"
    "720536;Prima de servicios;720536\n720539;Vacaciones;720539\n"
    "720542;Primas extralegales;720542\n720545;Auxilios;720545\n720548;Bonificaciones;720548\n"
    "720560;Indemnizaciones laborales;720560\n720568;Aportes ARL;720568\n"
    "720569;Aportes EPS;720569\n720570;Aportes a fondos de pensiones;720570\n"
    "720572;Aportes a cajas;720572\n720575;Aportes al ICBF;720575\n"
    "720578;Aportes al SENA;720578\n720595;Otros gastos de personal;720595\n";
const char* const kCostCentres = "CCOSTO;DESCRIPCION;COD_CONTABLE\nOPER;Operación;72\n";
// The novelties of each case, none with a cost centre: the guard's ten hours of daytime
// overtime in a period of 2025, of June and August 2026 and of 2027, his night surcharge by its
// schedule on 24 and 26 December 2025, holiday work on Sundays 7 and 14 February 2027 (the import
// refuses a Saturday: the test moves the first to Saturday 13 as an older database has it); the
// salesman's commissions of January's and February's fortnights; the voluntary pension of
// 250,000 and of 4,000,000.
const char* const kNovelties =
    "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;F_P_LIQ;F_NOVEDAD;"
    "FECHA_INICIO;FECHA_FINAL;NUMERO\n"
    "01;01;2025;03;1;L01;0030;10;10;0;2025-03-05;2025-03-05;;;1\n"
    "01;01;2026;06;1;L01;0030;10;10;0;2026-06-03;2026-06-03;;;2\n"
    "01;01;2026;08;1;L01;0030;10;10;0;2026-08-04;2026-08-04;;;11\n"
    "01;01;2027;01;1;L01;0030;10;10;0;2027-01-05;2027-01-05;;;3\n"
    "01;01;2025;12;2;L01;0033;0;0;0;2025-12-24;2025-12-24;2025-12-24 19:00:00;"
    "2025-12-24 23:00:00;4\n"
    "01;01;2025;12;2;L01;0033;0;0;0;2025-12-26;2025-12-26;2025-12-26 19:00:00;"
    "2025-12-26 23:00:00;5\n"
    "01;01;2027;02;1;L01;0031;8;8;0;2027-02-07;2027-02-07;;;6\n"
    "01;01;2027;02;1;L01;0031;8;8;0;2027-02-14;2027-02-14;;;7\n"
    "01;01;2027;02;1;L02;0101;0;0;1200000;2027-02-01;2027-02-01;;;8\n"
    "01;01;2027;02;1;L03;1003;0;0;250000;2027-02-01;2027-02-01;;;9\n"
    "01;01;2027;02;1;L04;1003;0;0;4000000;2027-02-01;2027-02-01;;;10\n"
    "01;01;2027;01;1;L02;0101;0;0;2000000;2027-01-15;2027-01-15;;;11\n"
    "01;01;2027;02;2;L02;0101;0;0;1000000;2027-02-26;2027-02-26;;;12\n";

class LawByDate : public OfficeCompanyTest {
  protected:
    LawByDate() : OfficeCompanyTest("panaderia.db") {}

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
    // From init to every case's records: the bakery's files and the four employees', the
    // operations' accounts and cost centre, 2025 to 2027 opened with their legal values.
    std::vector<std::pair<std::string, Outcome>> company() {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + bakery_file("NOM") + " --reemplazar",
            "import cuentas " + written("puc.csv", kAccounts),
            "import centros-costo " + written("cco.csv", kCostCentres)};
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
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step : steps) runs.emplace_back(step, nomina(step));
        return runs;
    }
    static void each_ends_done(const std::vector<std::pair<std::string, Outcome>>& runs) {
        for (const auto& [step, r] : runs) {
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
    std::string lines_of(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo_)) << rt::driver_message();
        return testkit::query_joined(sql, "{}", "|", c);
    }
    // The payroll lines of an employee in a period: concept, hours and value to the peso.
    std::string period_lines(const std::string& employee, const std::string& year,
                             const std::string& month, const std::string& period) {
        return lines_of(
            "SELECT CONCEPTO || ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) || ' ' || "
            "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = '" +
            employee + "' AND ANO = '" + year + "' AND MES = '" + month + "' AND PERIODO = '" +
            period + "' ORDER BY CONCEPTO, VALOR");
    }
};

TEST_P(LawByDate, EachPeriodIsPaidByTheLawInForceOnItsDate) {
    each_ends_done(company());
    if (HasFailure()) return;
    // One employee's run in each period a case needs; the holiday work on a Saturday is the
    // one run that fails.
    std::vector<std::pair<std::string, Outcome>> runs;
    for (const std::string& step :
         {payroll("2025", "3", "1", "L01"), payroll("2026", "6", "1", "L01"),
          payroll("2026", "8", "1", "L01"), payroll("2025", "12", "2", "L01"),
          payroll("2027", "2", "1", "L02"), payroll("2027", "2", "1", "L03"),
          payroll("2027", "2", "1", "L04")}) {
        runs.emplace_back(step, nomina(step));
    }
    each_ends_done(runs);

    // The hours of the month of each period's first day (230, 220 and 210: Ley 2101 de 2021),
    // from the dated rows of the law's surcharges alone (the payroll type holds 210 with no
    // date): the fortnight's basic salary over 115, 110 and 105 hours, the daytime overtime at
    // 125 % of an hour of 2,300,000 over them.
    struct Case {
        const char* what;
        std::string employee, year, month, period, lines;
    };
    const Case cases[] = {
        {"marzo de 2025, 230 horas", "L01", "2025", "03", "1", "0001 115 1150000|0030 10 125000"},
        {"junio de 2026, 220 horas", "L01", "2026", "06", "1", "0001 110 1150000|0030 10 130682"},
        // From 15 July 2026, 42 hours a week: 2,300,000 / 210 = 10,952.38 an hour.
        {"agosto de 2026, 210 horas", "L01", "2026", "08", "1", "0001 105 1150000|0030 10 136905"},
        // The night from 21:00 on 24 December 2025, from 19:00 on the 26th (Ley 2466 de 2025):
        // two and four hours of 19:00-23:00 at 35 % of an hour of 2,300,000 / 220.
        {"diciembre de 2025, la noche", "L01", "2025", "12", "2",
         "0001 110 1150000|0033 2 7318|0033 4 14636"},
        // The commissions' two Sundays at their average over the 13 days worked (art. 176
        // CST): 1,200,000 / 91 hours x 14.
        {"comisiones", "L02", "2027", "02", "1", "0001 105 950000|0101 0 1200000|0103 14 184615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the lines of the case: the transport subsidy and the contributions are others'.
        std::string mine;
        const std::string lines = period_lines(c.employee, c.year, c.month, c.period);
        for (std::string_view rest = lines; !rest.empty();) {
            const std::size_t bar = rest.find('|');
            const std::string line(rest.substr(0, bar));
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
            const std::string code = line.substr(0, 4);
            if (code == "0001" || code == "0030" || code == "0033" || code == "0101" ||
                code == "0103")
                mine += (mine.empty() ? "" : "|") + line;
        }
        EXPECT_EQ(mine, c.lines);
    }
    // Voluntary pension, projected to the month with the fortnight's income: 500,000 under
    // every limit, and 8,000,000 cut to 30 % of the income (arts. 126-1 and 126-4 ET) and the
    // exempt income then to 40 % of the net income (art. 336 ET), taken off once: the
    // withholding of a month of 119.44 and of 101.11 UVT, half of it in the fortnight.
    EXPECT_EQ(lines_of("SELECT EMPLEADO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) "
                       "FROM MLQ WHERE ANO = '2027' AND MES = '02' AND PERIODO = '1' AND "
                       "CONCEPTO = '1100' ORDER BY EMPLEADO"),
              "L03 125400|L04 31350");
}

// Two concepts of the catalogue no other case reports, each paid as its siblings are: night
// overtime on a Sunday (0038) at the night overtime's 75 % and the Sunday's 90 % of its date
// together, and a saving in an AFC account (1004) exempt with the voluntary pension under the
// same 30 % (arts. 126-1 and 126-4 ET).
TEST_P(LawByDate, SundayNightOvertimeAndAnAfcSavingArePaidAsTheirSiblings) {
    auto runs = company();
    for (const std::string& step :
         {"import NVN " +
              written("nvn-edges.csv",
                      "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;VALOR;"
                      "F_P_LIQ;F_NOVEDAD;NUMERO\n"
                      "01;01;2027;02;1;L01;0038;2;2;0;2027-02-14;2027-02-14;21\n"
                      "01;01;2027;02;1;L03;1004;0;0;250000;2027-02-01;2027-02-01;22\n"),
          payroll("2027", "2", "1", "L01"), payroll("2027", "2", "1", "L03")}) {
        runs.emplace_back(step, nomina(step));
    }
    each_ends_done(runs);
    // 2 hours of 2,300,000 / 210 = 10,952.38 at 1 + 0.75 + 0.90 = 2.65: 58,047.62.
    EXPECT_EQ(lines_of("SELECT CONCEPTO || ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) || ' ' || "
                       "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = 'L01' AND "
                       "ANO = '2027' AND MES = '02' AND CONCEPTO = '0038'"),
              "0038 2 58048");
    // L03's 250,000 of voluntary pension and 250,000 in the AFC account, 1,000,000 projected to
    // the month: net income 9,100,000, less 1,000,000 exempt and 25 % of the 8,100,000 left
    // (2,025,000), within the 40 % (3,640,000): a base of 6,075,000 = 112.5 UVT, (112.5 - 95) x
    // 19 % = 3.325 UVT = 179,550 for the month, half of it in the fortnight.
    EXPECT_EQ(lines_of("SELECT CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ "
                       "WHERE EMPLEADO = 'L03' AND ANO = '2027' AND MES = '02' AND PERIODO = '1' "
                       "AND CONCEPTO IN ('1003', '1004', '1100') ORDER BY CONCEPTO"),
              "1003 250000|1004 250000|1100 89775");
}

// The transport subsidy is owed up to two minimum wages of salary, commissions included
// (Ley 15 de 1959, art. 2; art. 127 CST): 3,800,000 in 2027 against the salesman's basic
// 1,900,000 and the commissions the month has paid or reported when each fortnight is computed.
TEST_P(LawByDate, TheTransportSubsidyWeighsTheMonthsCommissions) {
    each_ends_done(company());
    if (HasFailure()) return;
    std::vector<std::pair<std::string, Outcome>> runs;
    for (const std::string& step : {payroll("2027", "1", "1", "L02"), closing("2027", "1", "1"),
                                    payroll("2027", "1", "2", "L02"), closing("2027", "1", "2"),
                                    payroll("2027", "2", "1", "L02"), closing("2027", "2", "1"),
                                    payroll("2027", "2", "2", "L02")}) {
        runs.emplace_back(step, nomina(step));
    }
    each_ends_done(runs);
    // January: 2,000,000 of commissions in the first fortnight put the month at 3,900,000,
    // no subsidy in either fortnight. February: 1,200,000 in the first leave it at 3,100,000,
    // half the month's subsidy paid; the second's 1,000,000 take the month to 4,100,000, and
    // the second fortnight pays none (what the first paid is not deducted back).
    EXPECT_EQ(lines_of("SELECT MES || '-' || PERIODO || ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) "
                       "|| ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = "
                       "'L02' AND ANO = '2027' AND CONCEPTO = '0020' ORDER BY MES, PERIODO"),
              "02-1 105 135000");
    // The commissions themselves are paid in full.
    EXPECT_EQ(lines_of("SELECT MES || '-' || PERIODO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) "
                       "FROM MLQ WHERE EMPLEADO = 'L02' AND ANO = '2027' AND CONCEPTO = '0101' "
                       "ORDER BY MES, PERIODO"),
              "01-1 2000000|02-1 1200000|02-2 1000000");
}

// The withholding's caps are the rows of the law in force on the period's first day: a later
// law (here one that would lower the global cap of art. 336 ET to 600 UVT a year) does not
// reach a period that starts before it, and reaches the one it is in force for.
TEST_P(LawByDate, TheWithholdingsCapsAreThoseOfThePeriodsDate) {
    each_ends_done(company());
    if (HasFailure()) return;
    // A later law's cap, as a release with the law's new figures brings it: the import weighs
    // a cap against the law's figures the program knows, and takes no other.
    const auto cap_from = [&](const char* day) {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec(std::string("INSERT INTO RLG (CLAVE, F_DESDE, VALOR, DESCRIPCION, "
                                       "FUENTE) VALUES ('RTF_TOPE', '") +
                           day +
                           "', 600, 'Retención: tope de exentas y deducciones, UVT al año', "
                           "'Una ley posterior')"))
            << rt::driver_message();
    };
    const std::string withheld =
        "SELECT CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = 'L04' AND ANO = "
        "'2027' AND MES = '02' AND PERIODO = '1' AND CONCEPTO = '1100'";
    // From the 2nd: the fortnight of the 1st keeps 1,340 UVT, the 40 % binds (31,350).
    std::vector<std::pair<std::string, Outcome>> runs;
    cap_from("20270202");
    const std::string step = payroll("2027", "2", "1", "L04");
    runs.emplace_back(step, nomina(step));
    each_ends_done(runs);
    EXPECT_EQ(lines_of(withheld), "31350");
    // From the 1st: 600 / 12 = 50 UVT, 2,700,000, under the 40 % (3,640,000): a base of
    // 9,100,000 - 2,700,000 = 6,400,000 = 118.52 UVT, (118.52 - 95) x 19 % = 4.4685 UVT =
    // 241,300 for the month, half of it in the fortnight.
    runs.clear();
    cap_from("20270201");
    runs.emplace_back(step, nomina(step));
    each_ends_done(runs);
    // The import takes no such cap: the law's is 1,340 UVT on those days.
    const Outcome refused =
        nomina("import recargos-ley " +
               written("rlg.csv",
                       "CLAVE;F_DESDE;VALOR;DESCRIPCION;FUENTE\nRTF_TOPE;2027-03-01;600;"
                       "Retención: tope de exentas y deducciones, UVT al año;Una ley "
                       "posterior\n"));
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("campo VALOR: '600' está por debajo de la ley: 1340 UVT"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(lines_of(withheld), "120650");
}

TEST_P(LawByDate, HolidayWorkOnASaturdayIsAFailureThatNamesItAndTheSundayIsPaid) {
    each_ends_done(company());
    if (HasFailure()) return;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE NVN SET F_NOVEDAD = '20270213', F_P_LIQ = '20270213' WHERE "
                   "EMPLEADO = 'L01' AND CONCEPTO = '0031' AND F_NOVEDAD = '20270207'"))
            << rt::driver_message();
    }
    const Outcome r = nomina(payroll("2027", "2", "1", "L01"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(lines_of("SELECT CONCEPTO || ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) || ' ' || "
                       "CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = 'L01' AND "
                       "ANO = '2027' AND MES = '02' AND CONCEPTO = '0031'"),
              "0031 8 166476");
    // The screen names it with the employee, the concept, the day and why, as a failure.
    EXPECT_NE(r.out.find("registros del periodo sin pagar (fallas): 1"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("empleado L01: la novedad del concepto 0031 del 13/02/2027 no se pagó: "
                         "ese día (sábado) no es domingo ni festivo del calendario del año y el "
                         "concepto paga trabajo dominical o festivo"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Fallas reportadas: 1"), std::string::npos) << r.out;
    // The trace names the employee, the concept and the day.
    std::string trace;
    for (const std::string& line : testkit::read_lines(dir_.file("t.txt"))) trace += line + "\n";
    EXPECT_NE(trace.find("Empleado L01 concepto 0031: la novedad del 13/02/2027 no se pagó: ese "
                         "día (sábado) no es domingo ni festivo"),
              std::string::npos)
        << trace;
}

TEST_P(LawByDate, TheMonthsBooksCarryTheCostCentreSenaAndIcbfAndNoApprenticeVacations) {
    each_ends_done(company());
    if (HasFailure()) return;
    std::vector<std::pair<std::string, Outcome>> runs;
    for (const std::string& step :
         {payroll("2027", "1", "1"), closing("2027", "1", "1"), payroll("2027", "1", "2"),
          closing("2027", "1", "2"), std::string("post --anio-contable 2027 --mes-contable 01"),
          std::string("post provisions --anio-contable 2027 --mes-contable 01"),
          std::string("post contributions --anio-contable 2027 --mes-contable 01")}) {
        runs.emplace_back(step, nomina(step));
    }
    each_ends_done(runs);
    // The guard's overtime sent without a cost centre is his operations' centre's: every
    // expense of his month on the production costs, the employer's pension on the overtime too
    // (12 % of 2,436,905).
    EXPECT_EQ(lines_of("SELECT COD_CONTABLE || ' ' || TIPO || ' ' || "
                       "CAST(ROUND(SUM(VALOR), 0) AS INTEGER) FROM MCN WHERE ANO = "
                       "'2027' AND MES = '01' AND COMPROBANTE = 'NOM' AND EMPLEADO = 'L01' AND "
                       "TIPO = 'DB' AND COD_CONTABLE NOT LIKE '2%' GROUP BY COD_CONTABLE, TIPO "
                       "ORDER BY COD_CONTABLE"),
              "720506 DB 2300000|720515 DB 136905|720527 DB 270000|720570 DB 292429");
    // SENA and ICBF accrued for the integral salary alone (ten minimum wages or more, art.
    // 114-1 ET), on its 70 %, none for 4,800,000; the school-stage apprentice earns no
    // vacations, the others 4.17 % of their salary.
    EXPECT_EQ(lines_of("SELECT COMPROBANTE || ' ' || EMPLEADO || ' ' || COD_CONTABLE || ' ' || "
                       "CAST(ROUND(SUM(VALOR), 0) AS INTEGER) FROM MCN WHERE ANO = '2027' AND MES "
                       "= '01' AND COMPROBANTE IN ('PRV', 'PRF') AND TIPO = 'DB' AND EMPLEADO IN "
                       "('P02', 'P03', 'P04') AND COD_CONTABLE IN ('510539', '510575', '510578') "
                       "GROUP BY COMPROBANTE, EMPLEADO, COD_CONTABLE ORDER BY COMPROBANTE, "
                       "EMPLEADO, COD_CONTABLE"),
              "PRF P03 510575 630000|PRF P03 510578 420000|PRV P02 510539 200160|"
              "PRV P03 510539 1251000");
}

INSTANTIATE_TEST_SUITE_P(Engines, LawByDate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace law_by_date_test
