// Hires and vacations of an office's own company (docs/import/ips) on an init database, on
// SQLite and on a server: a hire's first payroll and a vacation's pay period decided from what
// the payroll has already paid, whatever the office left blank in IND_P_LIQ and INDPER and
// whichever period runs first; each fortnight pays its own days, and nothing twice. Every
// figure as docs/month-edges/hires-and-vacations.md works it by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace hires_and_vacations_test {

using Outcome = testkit::CommandResult;

// A file of the company's folder of docs/import.
std::string company_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/ips/" + type + ".csv";
}

// One employee's payroll lines of one period: "concept value", with the hours of the lines
// paid by the day (the basic salary, the vacation).
struct Lines {
    const char* employee;
    const char* month;
    const char* period;
    const char* lines;
};

// The lines every period of the month pays an employee of 2,100,000 who works it whole, and
// the integral salary of 30,000,000 with its withholding.
constexpr const char* kWholeFortnight =
    "0001 1050000 105|0020 135000|0600 126000|1001 42000|1002 42000";
constexpr const char* kIntegralFortnight =
    "0001 15000000 105|0600 1260000|0601 105000|1001 420000|1002 420000|1100 2706975";

// January in order, each fortnight closed before the next: the hires of the 1st, 13th, 16th
// and 31st with IND_P_LIQ blank; the vacations with INDPER blank within the first fortnight,
// across both, across January and February, and recorded for February; the integral salary's
// vacation.
const Lines kJanuary[] = {
    {"H01", "01", "1", kWholeFortnight},
    {"H01", "01", "2", kWholeFortnight},
    // From the 13th: 3 days, then the second fortnight's own 15, never 13-31 again.
    {"H13", "01", "1", "0001 210000 21|0020 27000|0600 25200|1001 8400|1002 8400"},
    {"H13", "01", "2", kWholeFortnight},
    {"H16", "01", "2", kWholeFortnight},
    // The 31st: its one day.
    {"H31", "01", "2", "0001 70000 7|0020 9000|0600 8400|1001 2800|1002 2800"},
    // 4-15 January: 12 calendar days of vacation, 3 of basic; the second fortnight whole.
    {"V01", "01", "1",
     "0001 210000 21|0020 27000|0140 840000 84|0600 126000|1001 42000|1002 42000"},
    {"V01", "01", "2", kWholeFortnight},
    // 12-28 January, paid on leaving: 17 days; 11 of basic, then the 29th and 30th.
    {"V02", "01", "1",
     "0001 770000 77|0020 99000|0140 1190000 119|0600 235200|1001 78400|1002 78400"},
    {"V02", "01", "2", "0001 140000 14|0020 18000|0600 16800|1001 5600|1002 5600"},
    // 25 January to 10 February, paid on leaving: 17 days; 9 of basic (16-24).
    {"V03", "01", "1", kWholeFortnight},
    {"V03", "01", "2",
     "0001 630000 63|0020 81000|0140 1190000 119|0600 218400|1001 72800|1002 72800"},
    // 1-7 February: nothing of it in January.
    {"V04", "01", "1", kWholeFortnight},
    {"V04", "01", "2", kWholeFortnight},
    // 4-11 January at the integral salary's day: 8 days of vacation, 7 of basic.
    {"I01", "01", "1",
     "0001 7000000 49|0140 8000000 56|0600 1260000|0601 105000|1001 420000|1002 420000|1100 "
     "2706975"},
    {"I01", "01", "2", kIntegralFortnight},
};

// February's first fortnight after January: no January vacation paid again; V03 back on the
// 11th (5 days of basic); V04's vacation of 7 days and 8 of basic.
const Lines kFebruary[] = {
    {"H01", "02", "1", kWholeFortnight},
    {"H13", "02", "1", kWholeFortnight},
    {"H16", "02", "1", kWholeFortnight},
    {"H31", "02", "1", kWholeFortnight},
    {"V01", "02", "1", kWholeFortnight},
    {"V02", "02", "1", kWholeFortnight},
    {"V03", "02", "1", "0001 350000 35|0020 45000|0600 42000|1001 14000|1002 14000"},
    {"V04", "02", "1",
     "0001 560000 56|0020 72000|0140 490000 49|0600 126000|1001 42000|1002 42000"},
    {"I01", "02", "1", kIntegralFortnight},
};

class HiresAndVacations : public OfficeCompanyTest {
  protected:
    HiresAndVacations() : OfficeCompanyTest("ips.db") {}

    // From init to the vacations recorded: the company's files and 2027 opened with the values
    // the office tests invent.
    // `employees` in place of the company's own file of employees when given.
    void set_up_company(const std::string& employees = {}) {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + company_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"}) {
            const bool own = std::string(t) == "EMP" && !employees.empty();
            steps.push_back(std::string("import ") + t + " " + (own ? employees : company_file(t)));
        }
        steps.push_back("import CTR " + company_file("CTR") + " --reemplazar");
        steps.push_back(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt "
            "54000");
        steps.push_back("import VAC " + company_file("VAC"));
        for (const std::string& step : steps) done(step);
    }
    // A command that must end with status 0 and no failure.
    void done(const std::string& step) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    void pay(const char* month, const char* period) {
        done(std::string("payroll --anio 2027 --mes ") + month + " --periodo " + period);
    }
    void close(const char* month, const char* period) {
        done(std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes ") +
             month + " --periodo " + period);
    }
    std::string lines_of(const std::string& employee, const std::string& month,
                         const std::string& period) {
        return joined(
            "SELECT CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) || CASE WHEN "
            "CONCEPTO IN ('0001', '0140') THEN ' ' || CAST(ROUND(HORAS, 0) AS INTEGER) "
            "ELSE '' END FROM MLQ WHERE ANO = '2027' AND MES = '" +
                month + "' AND PERIODO = '" + period + "' AND EMPLEADO = '" + employee +
                "' ORDER BY CONCEPTO",
            "{}");
    }
    template <std::size_t N>
    void expect_lines(const Lines (&cases)[N]) {
        for (const Lines& c : cases) {
            EXPECT_EQ(lines_of(c.employee, c.month, c.period), c.lines)
                << c.employee << " " << c.month << "-" << c.period;
        }
    }
    // The employees a period paid nothing, in order.
    std::string unpaid_in(const char* month, const char* period) {
        return joined(std::string("SELECT EMPLEADO FROM EMP WHERE EMPLEADO NOT IN (SELECT "
                                  "EMPLEADO FROM MLQ WHERE ANO = '2027' AND MES = '") +
                          month + "' AND PERIODO = '" + period + "') ORDER BY EMPLEADO",
                      "{}");
    }
    // Each vacation with the period the payroll wrote on it.
    std::string vacation_periods() {
        return joined(
            "SELECT EMPLEADO || ' ' || INDPER || ' ' || ANOP || '-' || MESP || '-' || "
            "PRDP FROM VAC ORDER BY EMPLEADO",
            "{}");
    }
};

TEST_P(HiresAndVacations, EachPeriodPaysItsOwnDaysWhateverTheOfficeLeftBlank) {
    set_up_company();
    if (HasFailure()) return;
    pay("1", "1");
    close("1", "1");
    pay("1", "2");
    close("1", "2");
    pay("2", "1");
    expect_lines(kJanuary);
    expect_lines(kFebruary);
    // The hires of the 16th and 31st have nothing in the first fortnight.
    EXPECT_EQ(unpaid_in("01", "1"), "H16|H31");
    EXPECT_EQ(unpaid_in("01", "2"), "");
    // The period that paid each vacation, the one of its departure, written for every later run.
    EXPECT_EQ(vacation_periods(),
              "I01 1 2027-01-1|V01 1 2027-01-1|V02 1 2027-01-1|V03 1 2027-01-2|V04 1 2027-02-1");
    // January's self-assessment, "employee service days base contribution marks": each hire
    // from his day (H13 on her 18 days, H31 on his one); each vacation on its days of January
    // (V03's February days left to February, none of V04's), risks on the days worked alone;
    // I01's on his 70 %, his health whole (not exonerated).
    done("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(joined("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || DIAS_COT || ' ' || "
                     "CAST(IBC AS INTEGER) || ' ' || CAST(COTIZ_OBL AS INTEGER) || ' ' || "
                     "TRIM(REPLACE(NOVEDAD_V, ' ', '')) FROM AMA WHERE ANO = '2027' AND MES = '01' "
                     "ORDER BY EMPLEADO, SERVICIO",
                     "{}"),
              "H01 PE 30 2100000 336000 ING|H01 RP 30 2100000 11000 ING|"
              "H01 SA 30 2100000 84000 ING|H13 PE 18 1260000 201600 ING|"
              "H13 RP 18 1260000 6600 ING|H13 SA 18 1260000 50400 ING|"
              "H16 PE 15 1050000 168000 ING|H16 RP 15 1050000 5500 ING|"
              "H16 SA 15 1050000 42000 ING|H31 PE 1 70000 11200 ING|H31 RP 1 70000 400 ING|"
              "H31 SA 1 70000 2800 ING|I01 PE 30 21000000 3360000 VAC|"
              "I01 RP 22 15400000 80400 VAC|I01 SA 30 21000000 2625000 VAC|"
              "V01 PE 30 2100000 336000 VAC|V01 RP 18 1260000 6600 VAC|"
              "V01 SA 30 2100000 84000 VAC|V02 PE 30 2100000 336000 VAC|"
              "V02 RP 13 910000 4800 VAC|V02 SA 30 2100000 84000 VAC|"
              "V03 PE 30 2170000 347200 VAC|V03 RP 24 1680000 8800 VAC|"
              "V03 SA 30 2170000 86800 VAC|V04 PE 30 2100000 336000 |V04 RP 30 2100000 11000 |"
              "V04 SA 30 2100000 84000 ");
}

// A vacation granted before the first year of service (V01 hired in June 2026, on vacation
// from 4 January) is paid once as a vacation: the basic salary pays only the days worked, as
// for a veteran.
TEST_P(HiresAndVacations, AVacationBeforeTheFirstYearOfServiceIsPaidOnce) {
    std::string employees = testkit::read_file(company_file("EMP"));
    const std::string veteran = "\nV01;";
    const std::size_t at = employees.find(veteran);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = employees.find('\n', at + 1);
    std::string row = employees.substr(at, end - at);
    for (std::size_t d = row.find("2024-03-01"); d != std::string::npos; d = row.find("2024-03-01"))
        row.replace(d, 10, "2026-06-01");
    employees.replace(at, end - at, row);
    const std::string path = dir_.file("EMP-junio.csv");
    std::ofstream(path, std::ios::binary) << employees;
    set_up_company(path);
    if (HasFailure()) return;
    ASSERT_EQ(value("SELECT F_ANTIGUEDAD FROM EMP WHERE EMPLEADO = 'V01'").substr(0, 4), "2026");
    pay("1", "1");
    EXPECT_EQ(lines_of("V01", "01", "1"),
              "0001 210000 21|0020 27000|0140 840000 84|0600 126000|1001 42000|1002 42000");
}

// A vacation recorded without its programmed departure (F_SAL_P blank) is taken from its
// dates: the basic salary pays only the days worked, never the whole fortnight beside it.
TEST_P(HiresAndVacations, AVacationWithoutItsProgrammedDepartureIsTakenFromItsDates) {
    set_up_company();
    if (HasFailure()) return;
    const std::string path = dir_.file("vac.csv");
    std::ofstream(path, std::ios::binary)
        << "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;F_SAL_R;F_REG_R;ESTADO\n"
           "V01;2026;1;;10;2027-01-04;2027-01-16;1\n"
           "V02;2026;1;;15;2027-01-12;2027-01-29;1\n";
    done("import VAC " + path + " --reemplazar");
    pay("1", "1");
    EXPECT_EQ(lines_of("V01", "01", "1"),
              "0001 210000 21|0020 27000|0140 840000 84|0600 126000|1001 42000|1002 42000");
    EXPECT_EQ(lines_of("V02", "01", "1"),
              "0001 770000 77|0020 99000|0140 1190000 119|0600 235200|1001 78400|1002 78400");
}

// A vacation recorded after its fortnight computed the employee leaves it to be computed
// again: it does not close until it is, and then pays the vacation and takes its days off the
// basic salary.
TEST_P(HiresAndVacations, AVacationRecordedAfterItsFortnightComputedIsComputedAgain) {
    set_up_company();
    if (HasFailure()) return;
    pay("1", "1");
    EXPECT_EQ(lines_of("V04", "01", "1"), kWholeFortnight);
    // V04 takes a week of January besides her February one.
    const std::string path = dir_.file("vac.csv");
    std::ofstream(path, std::ios::binary)
        << "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;F_SAL_R;F_REG_R;ESTADO\n"
           "V04;2026;2;2027-01-11;6;2027-01-11;2027-01-18;1\n";
    done("import VAC " + path);
    const Outcome refused =
        nomina("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no se cerró: se liquidó antes de registrar la vacación de V04 "
                               "(salida del 11/01/2027): no la paga ni descuenta sus días del "
                               "básico; liquídelo de nuevo (nomina payroll) y ciérrelo después"),
              std::string::npos)
        << refused.out;
    pay("1", "1");
    EXPECT_EQ(lines_of("V04", "01", "1"),
              "0001 700000 70|0020 90000|0140 490000 49|0600 142800|1001 47600|1002 47600");
    close("1", "1");
}

TEST_P(HiresAndVacations, PeriodsRunOutOfOrderEachPayTheirOwnDays) {
    set_up_company();
    if (HasFailure()) return;
    // The second fortnight before the first, and March with February never run.
    pay("1", "2");
    pay("1", "1");
    pay("3", "1");
    expect_lines(kJanuary);
    for (const char* e : {"H01", "H13", "H16", "H31", "V01", "V02", "V03", "V04"})
        EXPECT_EQ(lines_of(e, "03", "1"), kWholeFortnight) << e;
    EXPECT_EQ(lines_of("I01", "03", "1"), kIntegralFortnight);
}

TEST_P(HiresAndVacations, AHireImportedAfterHisFirstFortnightClosedIsPaidItsDaysOnce) {
    set_up_company();
    if (HasFailure()) return;
    pay("1", "1");
    close("1", "1");
    // A nurse hired on the 13th, and a veteran of 2024 the former system paid to December,
    // both recorded after the first fortnight closed without them.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;CLASE_DOCTO;TIPO_NOM;CLASE_NOM;F_INGRESO;"
         "F_ANTIGUEDAD;DIVISION;TIPO_COTIZANTE;CIUDAD;CIUDAD_TRABAJA;CDG_CCF;PROCEDIMTO;FORMAPAGO;"
         "BANCO;CTA_BCO;IND_P_LIQ\n"
         "L13;Rosa Elena;Quintero;1060708090;C;01;01;2027-01-13;2027-01-13;PRINCIPAL;01;11001;"
         "11001;CF24;1;TRF;1007;20011112230;\n"
         "V05;Jairo Andrés;Mora;79567890;C;01;01;2024-03-01;2024-03-01;PRINCIPAL;01;11001;"
         "11001;CF24;1;TRF;1007;20011112231;\n"},
        {"HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
         "L13;2027-01-13;2100000;;01;01;COP\n"
         "V05;2024-03-01;2100000;;01;01;COP\n"},
        {"ESE",
         "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;SAL_INT;CODIGO_CT\n"
         "L13;1060708090;EPS037;PRINCIPAL;SA;1;2100000;;\n"
         "L13;1060708090;230301;PRINCIPAL;PE;1;2100000;;\n"
         "L13;1060708090;14-28;PRINCIPAL;RP;1;2100000;;1\n"
         "V05;79567890;EPS037;PRINCIPAL;SA;1;2100000;;\n"
         "V05;79567890;230301;PRINCIPAL;PE;1;2100000;;\n"
         "V05;79567890;14-28;PRINCIPAL;RP;1;2100000;;1\n"},
        {"OGR",
         "OFICIO;AGRUPACION;DATO;DESCRIPCION\nL13;SEGURIDAD_SOCIAL;S;Afiliada\n"
         "V05;SEGURIDAD_SOCIAL;S;Afiliado\n"}};
    for (const auto& [type, text] : files) {
        const std::string path = dir_.file(std::string(type) + "-L13.csv");
        std::ofstream(path, std::ios::binary) << text;
        done(std::string("import ") + type + " " + path);
    }
    pay("1", "2");
    // The closed fortnight never paid her 13-15: the second pays them with its own 15 days,
    // 18 days; the month after, her fortnight.
    EXPECT_EQ(lines_of("L13", "01", "2"),
              "0001 1260000 126|0020 162000|0600 151200|1001 50400|1002 50400");
    // The veteran's 1-15 and 16-30, never a day of 2024 to 2026: 30 days, 210 hours.
    EXPECT_EQ(lines_of("V05", "01", "2"),
              "0001 2100000 210|0020 270000|0600 252000|1001 84000|1002 84000");
    close("1", "2");
    pay("2", "1");
    EXPECT_EQ(lines_of("L13", "02", "1"), kWholeFortnight);
    EXPECT_EQ(lines_of("V05", "02", "1"), kWholeFortnight);
}

// The office's files as they may come: IND_P_LIQ written every way on hires and veterans
// alike, and 2026 brought from the former system as history. The mark is the payroll's own,
// decided from what it paid: a hire is paid from his day, a veteran from the first period of
// the payroll, and no month of the history is paid again.
TEST_P(HiresAndVacations, NoMarkNorHistoryPaysADayBeforeTheHireOrTheFirstPayroll) {
    const std::vector<std::pair<std::string, std::string>> marks = {
        {"H01", "1"}, {"H13", "1"}, {"H16", "1"}, {"H31", "0"}, {"V01", ""},
        {"V02", "0"}, {"V03", "1"}, {"V04", ""},  {"I01", ""}};
    std::string employees = testkit::read_file(company_file("EMP"));
    for (const auto& [code, mark] : marks) {
        const std::size_t at = employees.find("\n" + code + ";");
        ASSERT_NE(at, std::string::npos) << code;
        const std::size_t end = employees.find('\n', at + 1);
        const std::size_t last = employees.rfind(';', end);
        employees.replace(last + 1, end - last - 1, mark);
    }
    const std::string path = dir_.file("EMP-marcas.csv");
    std::ofstream(path, std::ios::binary) << employees;
    set_up_company(path);
    if (HasFailure()) return;
    // November and December 2026 as the former system paid them: closed months of history.
    std::string history = "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;CANTIDAD;HORAS;VALOR\n";
    for (const char* code : {"V01", "V02", "V03", "V04", "I01"}) {
        const std::string salary = std::string(code) == "I01" ? "30000000" : "2100000";
        for (const char* month : {"11", "12"})
            history += std::string(code) + ";0001;2026;" + month + ";1;30;210;" + salary + "\n";
    }
    const std::string acu = dir_.file("ACU-2026.csv");
    std::ofstream(acu, std::ios::binary) << history;
    done("import historia " + acu);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPR WHERE ANO = '2026' AND ESTADO <> ''"), "2");
    pay("1", "1");
    for (const Lines& c : kJanuary) {
        if (std::string(c.period) != "1") continue;
        EXPECT_EQ(lines_of(c.employee, c.month, c.period), c.lines) << c.employee;
    }
    EXPECT_EQ(unpaid_in("01", "1"), "H16|H31");
    close("1", "1");
    pay("1", "2");
    expect_lines(kJanuary);
    // The history is read, never paid: nothing of 2026 is in the payroll's results.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2026'"), "0");
}

// A raise from the 16th, as the office imports it: the month's self-assessment marks it
// (VSP) and the month's closing carries it into each of the employee's affiliations, fixed
// salaries as the file of affiliations writes them.
TEST_P(HiresAndVacations, TheClosingCarriesARaiseFromTheSixteenthIntoEachAffiliation) {
    set_up_company();
    if (HasFailure()) return;
    const std::string raise = dir_.file("HSL-V04.csv");
    std::ofstream(raise, std::ios::binary)
        << "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
           "V04;2027-01-16;2400000;;03;01;COP\n";
    done("import HSL " + raise);
    pay("1", "1");
    close("1", "1");
    pay("1", "2");
    close("1", "2");
    done("self-assessment --anio 2027 --mes 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA WHERE ANO = '2027' AND MES = '01' AND EMPLEADO = "
                    "'V04' AND NOVEDAD_V LIKE '%VSP%'"),
              "3");
    const Outcome r = nomina("close-period --anio 2027 --mes 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Afiliaciones actualizadas: 3"), std::string::npos) << r.out;
    EXPECT_EQ(joined("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || CAST(SAL_ANT AS INTEGER) || ' ' "
                     "|| CAST(SAL_REP AS INTEGER) || ' ' || F_VIGENCIA FROM ESE WHERE SAL_ANT <> 0 "
                     "ORDER BY EMPLEADO, SERVICIO",
                     "{}"),
              "V04 PE 2100000 2400000 20270116|V04 RP 2100000 2400000 20270116|"
              "V04 SA 2100000 2400000 20270116");
}

// A vacation paid in January for days of February is declared in February at what it paid
// for each day, not at the salary of the affiliation after a raise: V03's 25 January to 10
// February paid 1.190.000 for 17 days (70.000 a day); raised to 3.000.000 from 1 February, with
// her affiliations' salary changed, February's 10 days of vacation are 700.000 (1.000.000 at
// the new salary), on the self-assessment and on the integrated return's vacation line.
TEST_P(HiresAndVacations, AVacationAcrossTwoMonthsIsDeclaredAtWhatItPaidAfterARaise) {
    set_up_company();
    if (HasFailure()) return;
    pay("1", "1");
    close("1", "1");
    pay("1", "2");
    close("1", "2");
    // January declared before February's raise reaches the affiliations, as the office does.
    done("self-assessment --anio 2027 --mes 1");
    done("integrated-return --anio 2027 --mes 1");
    const std::vector<std::pair<const char*, std::string>> raise = {
        {"HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TPSALARIO;COD_MOTIVO;TIPO_NOM;MONEDA\n"
         "V03;2027-02-01;3000000;;02;01;COP\n"},
        {"ESE",
         "EMPLEADO;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;SAL_FIJO;SAL_REP;SAL_INT;CODIGO_CT\n"
         "V03;52345678;EPS037;PRINCIPAL;SA;1;3000000;;\n"
         "V03;52345678;230301;PRINCIPAL;PE;1;3000000;;\n"
         "V03;52345678;14-28;PRINCIPAL;RP;1;3000000;;1\n"}};
    for (const auto& [type, text] : raise) {
        const std::string path = dir_.file(std::string(type) + "-V03.csv");
        std::ofstream(path, std::ios::binary) << text;
        done(std::string("import ") + type + " " + path + " --reemplazar");
    }
    pay("2", "1");
    close("2", "1");
    pay("2", "2");
    close("2", "2");
    done("self-assessment --anio 2027 --mes 2");
    // Each day at 70.000: January's 6 days with the 7 it paid (the 31st within them) and
    // February's 10.
    EXPECT_EQ(joined("SELECT MES || ' ' || SERVICIO || ' ' || CAST(VALOR_VAC AS INTEGER) FROM AMA "
                     "WHERE EMPLEADO = 'V03' AND ANO = '2027' AND SERVICIO IN ('SA', 'PE') "
                     "ORDER BY MES, SERVICIO",
                     "{}"),
              "01 PE 490000|01 SA 490000|02 PE 700000|02 SA 700000");
    done("integrated-return --anio 2027 --mes 2");
    EXPECT_EQ(joined("SELECT DIAS_PENS || ' ' || CAST(IBC_PENSION AS INTEGER) FROM MUA WHERE "
                     "EMPLEADO = 'V03' AND PER_APO = '202702' AND VAC = 'X'",
                     "{}"),
              "10 700000");
    // The family fund's base is what each month paid (art. 17 de la Ley 21 de 1982): January
    // its 24 days worked and the whole vacation on its vacation line; February its 20 days
    // worked at the new salary, and nothing again of the vacation January paid.
    EXPECT_EQ(joined("SELECT PER_APO || ' ' || VAC || ' ' || DIAS_CCF || ' ' || "
                     "CAST(IBC_CCF AS INTEGER) || ' ' || CAST(APOR_CCF AS INTEGER) FROM MUA WHERE "
                     "EMPLEADO = 'V03' ORDER BY PER_APO, VAC",
                     "{}"),
              "202701  24 1680000 67200|202701 X 6 1190000 47600|202702  20 2000000 80000|"
              "202702 X 0 0 0");
}

// The integrated return's posting weighs each month's return against what that month's payroll
// took: V03's vacation of 25 January to 10 February, paid by January's second fortnight at
// 70.000 a day, had January's payroll take pension (16 %) and health (4 %) on its 10 days of
// February (112.000 and 28.000), which February's return declares. They count in February:
// January's posting owes V03 nothing back, and February's expenses nothing again. January's
// return declares the 31st the vacation paid (490.000 on its 6 days), as January's payroll took
// on it.
TEST_P(HiresAndVacations, AVacationAcrossTwoMonthsIsPostedInTheMonthOfItsDays) {
    set_up_company();
    if (HasFailure()) return;
    const std::string pila = " --comprobante AUT --comprobante-parafiscales PAR";
    const auto month = [&](const char* m) {
        pay(m, "1");
        close(m, "1");
        pay(m, "2");
        close(m, "2");
        done(std::string("self-assessment --anio 2027 --mes ") + m);
        done(std::string("integrated-return --anio 2027 --mes ") + m);
        done(std::string("post pila --anio-contable 2027 --mes-contable ") + m +
             " --anio 2027 --mes " + m + pila);
    };
    month("1");
    month("2");
    // "month service base contribution employer's share posted".
    EXPECT_EQ(joined("SELECT MES || ' ' || SERVICIO || ' ' || CAST(IBC AS INTEGER) || ' ' || "
                     "CAST(COTIZ_OBL AS INTEGER) || ' ' || CAST(COTIZ_EMPR AS INTEGER) FROM AMA "
                     "WHERE EMPLEADO = 'V03' AND ANO = '2027' AND SERVICIO IN ('SA', 'PE') "
                     "ORDER BY MES, SERVICIO",
                     "{}"),
              "01 PE 2170000 347200 0|01 SA 2170000 86800 0|02 PE 2100000 336000 0|"
              "02 SA 2100000 84000 0");
    EXPECT_EQ(joined("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'PILA' AND EMPLEADO = 'V03' AND "
                     "CONCEPTO IN ('0600', '1001', '1002')",
                     "{}"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, HiresAndVacations, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace hires_and_vacations_test
